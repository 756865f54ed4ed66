# The check that keeps the order of the libraries in docs/architecture.md true: every library of
# its table ("Order, lowest first") is a target of the build, every library of src/ is in the
# table, and each is listed after every library it links. The build writes the libraries and
# what each links into a file (sc_scrivi_dipendenze, ScHelpers.cmake): one line
# "library: dependency ..." each.
#
#   cmake -DDOCUMENTO=docs/architecture.md -DDIPENDENZE=<build>/dipendenze_librerie.txt \
#         -P cmake/ControlloArchitettura.cmake
#
# Included, it gives sc_controlla_architettura(documento dipendenze variabile), which sets the
# variable to the list of faults found (empty when there is none).

cmake_minimum_required(VERSION 3.25)

# The libraries named in the first column of the table, in the order of the table.
function(sc_librerie_della_tabella documento variabile)
    file(STRINGS ${documento} righe)
    set(nella_tabella FALSE)
    set(dopo_il_titolo FALSE)
    set(librerie)
    foreach(riga IN LISTS righe)
        if(riga MATCHES "^Order, lowest first")
            set(dopo_il_titolo TRUE)
            continue()
        endif()
        if(NOT dopo_il_titolo)
            continue()
        endif()
        if(riga MATCHES "^\\|")
            set(nella_tabella TRUE)
            # The first cell; the header and the separator name no library.
            string(REGEX REPLACE "^\\|([^|]*)\\|.*" "\\1" cella "${riga}")
            string(REGEX MATCHALL "`[A-Za-z0-9_-]+`" nomi "${cella}")
            foreach(nome IN LISTS nomi)
                string(REPLACE "`" "" nome "${nome}")
                list(APPEND librerie ${nome})
            endforeach()
        elseif(nella_tabella)
            break()
        endif()
    endforeach()
    set(${variabile} ${librerie} PARENT_SCOPE)
endfunction()

function(sc_controlla_architettura documento dipendenze variabile)
    set(errori)
    sc_librerie_della_tabella(${documento} ordine)
    if(NOT ordine)
        list(APPEND errori "${documento}: no table of libraries after \"Order, lowest first\"")
    endif()
    file(STRINGS ${dipendenze} righe)
    set(bersagli)
    foreach(riga IN LISTS righe)
        string(REGEX MATCH "^[^:]+" nome "${riga}")
        string(REGEX REPLACE "^[^:]+:[ ]*" "" usate "${riga}")
        string(REPLACE " " ";" usate "${usate}")
        list(APPEND bersagli ${nome})
        set(usa_${nome} ${usate})
    endforeach()
    foreach(nome IN LISTS ordine)
        if(NOT nome IN_LIST bersagli)
            list(APPEND errori "${nome} is in the table but is no library of the build")
        endif()
    endforeach()
    foreach(nome IN LISTS bersagli)
        if(NOT nome IN_LIST ordine)
            list(APPEND errori "${nome} is a library of the build missing from the table")
        endif()
    endforeach()
    set(prima)
    foreach(nome IN LISTS ordine)
        foreach(usata IN LISTS usa_${nome})
            if(usata IN_LIST ordine AND NOT usata IN_LIST prima)
                list(APPEND errori "${nome} links ${usata}, which the table lists after it")
            endif()
        endforeach()
        list(APPEND prima ${nome})
    endforeach()
    set(${variabile} ${errori} PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    if(NOT DOCUMENTO OR NOT DIPENDENZE)
        message(FATAL_ERROR "usage: cmake -DDOCUMENTO=<architecture.md> "
                            "-DDIPENDENZE=<dipendenze_librerie.txt> -P ${CMAKE_CURRENT_LIST_FILE}")
    endif()
    sc_controlla_architettura(${DOCUMENTO} ${DIPENDENZE} errori)
    if(errori)
        list(JOIN errori "\n  " testo)
        message(FATAL_ERROR "The order of the libraries in ${DOCUMENTO} is not the build's:\n  "
                            "${testo}")
    endif()
    message(STATUS "The order of the libraries in ${DOCUMENTO} is one the build allows")
endif()
