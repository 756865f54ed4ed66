# The check of the order of the libraries (cmake/ControlloArchitettura.cmake) on the real table
# and on copies made wrong one way each: every wrong copy must give its fault.
#
#   cmake -DDOCUMENTO=docs/architecture.md -DDIPENDENZE=<build>/dipendenze_librerie.txt \
#         -DCARTELLA=<scratch folder> -P tests/docs/ControlloArchitettura_prova.cmake

cmake_minimum_required(VERSION 3.25)

include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/ControlloArchitettura.cmake)

file(READ ${DOCUMENTO} originale)
file(MAKE_DIRECTORY ${CARTELLA})
set(fallimenti)

sc_controlla_architettura(${DOCUMENTO} ${DIPENDENZE} errori)
if(errori)
    list(APPEND fallimenti "the real table: ${errori}")
endif()

# Each case: a name, the text to replace in the table, its replacement, the fault expected.
function(caso nome da a atteso)
    string(FIND "${originale}" "${da}" dove)
    if(dove EQUAL -1)
        set(fallimenti ${fallimenti} "${nome}: the table has no \"${da}\"" PARENT_SCOPE)
        return()
    endif()
    string(REPLACE "${da}" "${a}" sbagliato "${originale}")
    set(copia ${CARTELLA}/${nome}.md)
    file(WRITE ${copia} "${sbagliato}")
    sc_controlla_architettura(${copia} ${DIPENDENZE} errori)
    if(NOT errori MATCHES "${atteso}")
        set(fallimenti ${fallimenti} "${nome}: expected \"${atteso}\", got \"${errori}\""
            PARENT_SCOPE)
    endif()
endfunction()

# Two rows swapped: the posting above the warehouse library it links.
string(REGEX MATCH "\n\\| `sc_warehouse` \\|[^\n]*" riga_magazzino "${originale}")
string(REGEX MATCH "\n\\| `sc_updates` \\|[^\n]*" riga_aggiornamenti "${originale}")
caso(updates_before_warehouse "${riga_magazzino}${riga_aggiornamenti}"
     "${riga_aggiornamenti}${riga_magazzino}"
     "sc_updates links sc_warehouse, which the table lists after it")
caso(a_library_that_is_no_target "| `sc_footer` |" "| `sc_footer`, `sc_piede` |"
     "sc_piede is in the table but is no library of the build")
caso(a_library_left_out "${riga_aggiornamenti}" ""
     "sc_updates is a library of the build missing from the table")
caso(the_program_first "| `sc_runtime` |" "| `stampafatture`, `sc_runtime` |"
     "stampafatture links sc_windows, which the table lists after it")
caso(no_table "Order, lowest first" "Order" "no table of libraries")

if(fallimenti)
    list(JOIN fallimenti "\n  " testo)
    message(FATAL_ERROR "The check of the order of the libraries:\n  ${testo}")
endif()
message(STATUS "The check of the order of the libraries refuses every wrong table")
