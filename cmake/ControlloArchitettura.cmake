# The checks that keep the tables of the libraries true, in docs/architecture.md ("Order, lowest
# first") and in README.md ("Layout"):
# - every library of a table is a target of the build, every library of src/ is in both tables,
#   in the folder the build gives it, and each is listed after every library it links (in
#   README, which lists a folder's windows beside its engine, each library below the windows);
# - the windows come last: no library listed before `sc_ui_common` links Qt Widgets, and every
#   library listed after it builds on it (the `_ui` libraries, the windows, the program);
# - each header is staged by one library, and no library before `sc_ui_common` stages a header
#   that includes one of `sc_ui_common` or of a library after it (a window header);
# - the libraries and programs named outside src/ (README's rows of tools/, tests/, bench/, and
#   architecture.md's paragraph "Outside `src/`:" with its umbrella targets) are targets of the
#   build in the folders named (the configuration writes every target and its folder,
#   sc_scrivi_bersagli).
# The build writes the libraries, their folders and what each links into one file (one line
# "library folder: dependency ..." each), the headers each stages into another ("library:
# header ..."; sc_scrivi_dipendenze, ScHelpers.cmake).
#
#   cmake -DDOCUMENTO=docs/architecture.md -DLEGGIMI=README.md -DSORGENTI=<project folder> \
#         -DDIPENDENZE=<build>/dipendenze_librerie.txt \
#         -DINTESTAZIONI=<build>/intestazioni_librerie.txt \
#         -DBERSAGLI=<build>/bersagli_progetto.txt -P cmake/ControlloArchitettura.cmake
#
# Included, it gives sc_controlla_architettura(variable DOCUMENTO … LEGGIMI … DIPENDENZE …
# INTESTAZIONI … SORGENTI … BERSAGLI …), which sets the variable to the list of faults found
# (empty when there is none).

cmake_minimum_required(VERSION 3.25)

# The libraries of a table, in its order, from the first table after the line that matches
# `titolo`: the names in backquotes of cell `colonna_librerie` (1 is the first), each with the
# folder of cell `colonna_cartelle` (by position when the cell names as many folders, else its
# first), trailing "/" dropped. Sets `variabile` and `variabile`_cartella_<library>.
function(sc_librerie_della_tabella documento titolo colonna_librerie colonna_cartelle variabile)
    file(STRINGS ${documento} righe)
    set(nella_tabella FALSE)
    set(dopo_il_titolo FALSE)
    set(librerie)
    foreach(riga IN LISTS righe)
        if(riga MATCHES "${titolo}")
            set(dopo_il_titolo TRUE)
            continue()
        endif()
        if(NOT dopo_il_titolo)
            continue()
        endif()
        if(riga MATCHES "^\\|")
            set(nella_tabella TRUE)
            # The header and the separator name no library.
            string(REGEX MATCHALL "\\|[^|]*" celle "${riga}")
            list(GET celle ${colonna_librerie} cella)
            string(REGEX MATCHALL "`[A-Za-z0-9_-]+`" nomi "${cella}")
            list(GET celle ${colonna_cartelle} cella)
            string(REGEX MATCHALL "`[^`]+`" cartelle "${cella}")
            list(LENGTH nomi quanti_nomi)
            list(LENGTH cartelle quante_cartelle)
            set(posizione 0)
            foreach(nome IN LISTS nomi)
                string(REPLACE "`" "" nome "${nome}")
                list(APPEND librerie ${nome})
                set(cartella "")
                if(quante_cartelle EQUAL quanti_nomi)
                    list(GET cartelle ${posizione} cartella)
                elseif(quante_cartelle GREATER 0)
                    list(GET cartelle 0 cartella)
                endif()
                string(REGEX REPLACE "^`(.*[^/])/?`$" "\\1" cartella "${cartella}")
                set(${variabile}_cartella_${nome} "${cartella}" PARENT_SCOPE)
                math(EXPR posizione "${posizione} + 1")
            endforeach()
        elseif(nella_tabella)
            break()
        endif()
    endforeach()
    set(${variabile} ${librerie} PARENT_SCOPE)
endfunction()

# Appends to `errori` in the caller's scope the fault of a name that a document gives as a target
# of the build in the folder (empty: anywhere) when it is none there.
macro(sc_controlla_bersaglio documento nome cartella)
    string(REGEX REPLACE "/$" "" cartella_attesa "${cartella}")
    if(NOT "${nome}" IN_LIST progetto)
        list(APPEND errori "${documento}: ${nome} is in the table but is no target of the build")
    elseif(NOT cartella_attesa STREQUAL ""
           AND NOT progetto_cartella_${nome} STREQUAL cartella_attesa
           AND NOT progetto_cartella_${nome} MATCHES "^${cartella_attesa}/")
        string(CONCAT errore "${documento}: ${nome} is in folder ${cartella_attesa}, the "
               "build's is ${progetto_cartella_${nome}}")
        list(APPEND errori "${errore}")
    endif()
endmacro()

function(sc_controlla_architettura variabile)
    cmake_parse_arguments(ARG "" "DOCUMENTO;LEGGIMI;DIPENDENZE;INTESTAZIONI;SORGENTI;BERSAGLI" ""
                          ${ARGN})
    set(errori)

    # Every target of the project and its folder.
    file(STRINGS ${ARG_BERSAGLI} righe)
    set(progetto)
    foreach(riga IN LISTS righe)
        string(REGEX MATCH "^([^ ]+) (.*)$" trovata "${riga}")
        list(APPEND progetto ${CMAKE_MATCH_1})
        set(progetto_cartella_${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
    endforeach()

    file(STRINGS ${ARG_DIPENDENZE} righe)
    set(bersagli)
    foreach(riga IN LISTS righe)
        string(REGEX MATCH "^([^ :]+) ([^:]*):[ ]*(.*)$" trovata "${riga}")
        set(nome "${CMAKE_MATCH_1}")
        set(cartella_${nome} "${CMAKE_MATCH_2}")
        string(REPLACE " " ";" usate "${CMAKE_MATCH_3}")
        list(APPEND bersagli ${nome})
        set(usa_${nome} ${usate})
    endforeach()
    # What each library builds on, through the libraries it links.
    foreach(nome IN LISTS bersagli)
        set(sotto_${nome} ${usa_${nome}})
        set(da_vedere ${usa_${nome}})
        while(da_vedere)
            list(POP_FRONT da_vedere usata)
            foreach(altra IN LISTS usa_${usata})
                if(NOT altra IN_LIST sotto_${nome})
                    list(APPEND sotto_${nome} ${altra})
                    list(APPEND da_vedere ${altra})
                endif()
            endforeach()
        endwhile()
    endforeach()

    # Both tables: the libraries, their folders, the order their links allow.
    sc_librerie_della_tabella(${ARG_DOCUMENTO} "^Order, lowest first" 0 1 ordine)
    sc_librerie_della_tabella(${ARG_LEGGIMI} "^## Layout" 1 0 leggimi)
    foreach(tabella IN ITEMS ordine leggimi)
        if(tabella STREQUAL "ordine")
            set(documento ${ARG_DOCUMENTO})
        else()
            set(documento ${ARG_LEGGIMI})
        endif()
        get_filename_component(testo_documento ${documento} NAME)
        if(NOT ${tabella})
            list(APPEND errori "${testo_documento}: no table of libraries")
            continue()
        endif()
        foreach(nome IN LISTS ${tabella})
            if(NOT nome IN_LIST bersagli)
                # README's table names the tools', tests' and benchmarks' libraries and
                # programs too: each a target of the build in that folder.
                if(tabella STREQUAL "ordine" OR ${tabella}_cartella_${nome} MATCHES "^src/")
                    list(APPEND errori
                         "${testo_documento}: ${nome} is in the table but is no library of the build")
                else()
                    sc_controlla_bersaglio(${testo_documento} ${nome}
                                           "${${tabella}_cartella_${nome}}")
                endif()
            elseif(NOT ${tabella}_cartella_${nome} STREQUAL cartella_${nome})
                string(CONCAT errore "${testo_documento}: ${nome} is in folder "
                       "${${tabella}_cartella_${nome}}, the build's is ${cartella_${nome}}")
                list(APPEND errori "${errore}")
            endif()
        endforeach()
        foreach(nome IN LISTS bersagli)
            if(NOT nome IN_LIST ${tabella})
                list(APPEND errori
                     "${testo_documento}: ${nome} is a library of the build missing from the table")
            endif()
        endforeach()
        set(prima)
        foreach(nome IN LISTS ${tabella})
            # README lists a folder's windows beside its engine: there only the libraries
            # below the windows keep the order.
            if(tabella STREQUAL "leggimi" AND "sc_ui_common" IN_LIST sotto_${nome})
                continue()
            endif()
            foreach(usata IN LISTS usa_${nome})
                if(usata IN_LIST ${tabella} AND NOT usata IN_LIST prima)
                    list(APPEND errori
                         "${testo_documento}: ${nome} links ${usata}, which the table lists after it")
                endif()
            endforeach()
            list(APPEND prima ${nome})
        endforeach()
    endforeach()

    # The libraries and programs that architecture.md names outside src/, by folder
    # ("`tools/menu` (`sc_menustandin`, …)"), and the umbrella targets ("`sc_suite` (…)").
    file(READ ${ARG_DOCUMENTO} testo)
    string(FIND "${testo}" "Outside `src/`:" inizio)
    if(inizio EQUAL -1)
        list(APPEND errori "architecture.md: no paragraph of the libraries outside src/")
    else()
        string(SUBSTRING "${testo}" ${inizio} -1 testo)
        string(FIND "${testo}" "\n\n" fine)
        string(SUBSTRING "${testo}" 0 ${fine} testo)
        string(REGEX MATCHALL "`[^`]+` \\([^)]*\\)" gruppi "${testo}")
        foreach(gruppo IN LISTS gruppi)
            string(REGEX MATCH "^`([^`]+)` \\(([^)]*)\\)$" trovato "${gruppo}")
            set(cartella "${CMAKE_MATCH_1}")
            string(REGEX MATCHALL "`[A-Za-z0-9_-]+`" nomi "${CMAKE_MATCH_2}")
            if(NOT cartella MATCHES "/")
                # An umbrella target, wherever it is defined.
                set(nomi "`${cartella}`")
                set(cartella "")
            endif()
            foreach(nome IN LISTS nomi)
                string(REPLACE "`" "" nome "${nome}")
                sc_controlla_bersaglio(architecture.md ${nome} "${cartella}")
            endforeach()
        endforeach()
    endif()

    # The windows come last.
    set(finestre FALSE)
    set(motori)
    foreach(nome IN LISTS ordine)
        if(nome STREQUAL "sc_ui_common")
            set(finestre TRUE)
        elseif(finestre AND nome IN_LIST bersagli AND NOT "sc_ui_common" IN_LIST sotto_${nome})
            list(APPEND errori "${nome} comes after sc_ui_common but does not build on it")
        elseif(NOT finestre)
            list(APPEND motori ${nome})
            if("Qt6::Widgets" IN_LIST usa_${nome})
                list(APPEND errori
                     "${nome} links Qt Widgets, yet the table lists it before sc_ui_common")
            endif()
        endif()
    endforeach()
    if(NOT finestre)
        list(APPEND errori "sc_ui_common is missing from the table")
    endif()

    # The headers: each staged once, none of the windows' in an engine library.
    file(STRINGS ${ARG_INTESTAZIONI} righe)
    foreach(riga IN LISTS righe)
        string(REGEX MATCH "^([^ :]+):[ ]*(.*)$" trovata "${riga}")
        set(nome "${CMAKE_MATCH_1}")
        string(REPLACE " " ";" proprie "${CMAKE_MATCH_2}")
        foreach(intestazione IN LISTS proprie)
            string(MAKE_C_IDENTIFIER "${intestazione}" chiave)
            if(DEFINED di_${chiave})
                list(APPEND errori "${intestazione} is staged by both ${di_${chiave}} and ${nome}")
            else()
                set(di_${chiave} ${nome})
            endif()
        endforeach()
        set(intestazioni_${nome} ${proprie})
    endforeach()
    foreach(nome IN LISTS motori)
        foreach(intestazione IN LISTS intestazioni_${nome})
            file(STRINGS ${ARG_SORGENTI}/src/${intestazione} inclusioni
                 REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
            foreach(inclusione IN LISTS inclusioni)
                string(REGEX REPLACE ".*include[ \t]*\"([^\"]*)\".*" "\\1" inclusa "${inclusione}")
                string(MAKE_C_IDENTIFIER "${inclusa}" chiave)
                if(DEFINED di_${chiave} AND NOT di_${chiave} IN_LIST motori)
                    string(CONCAT errore "${nome} stages ${intestazione}, which includes "
                           "${inclusa} of ${di_${chiave}}: a window header")
                    list(APPEND errori "${errore}")
                endif()
            endforeach()
        endforeach()
    endforeach()

    set(${variabile} ${errori} PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    if(NOT DOCUMENTO OR NOT LEGGIMI OR NOT DIPENDENZE OR NOT INTESTAZIONI OR NOT SORGENTI
       OR NOT BERSAGLI)
        message(FATAL_ERROR "usage: cmake -DDOCUMENTO=<architecture.md> -DLEGGIMI=<README.md> "
                            "-DDIPENDENZE=<dipendenze_librerie.txt> "
                            "-DINTESTAZIONI=<intestazioni_librerie.txt> "
                            "-DSORGENTI=<project folder> "
                            "-DBERSAGLI=<bersagli_progetto.txt> -P ${CMAKE_CURRENT_LIST_FILE}")
    endif()
    sc_controlla_architettura(errori DOCUMENTO ${DOCUMENTO} LEGGIMI ${LEGGIMI}
                              DIPENDENZE ${DIPENDENZE} INTESTAZIONI ${INTESTAZIONI}
                              SORGENTI ${SORGENTI} BERSAGLI ${BERSAGLI})
    if(errori)
        list(JOIN errori "\n  " testo)
        message(FATAL_ERROR "The tables of the libraries are not the build's:\n  ${testo}")
    endif()
    message(STATUS "The tables of the libraries in ${DOCUMENTO} and ${LEGGIMI} are the build's")
endif()
