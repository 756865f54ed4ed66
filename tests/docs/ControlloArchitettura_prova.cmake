# The checks of the tables of the libraries (cmake/ControlloArchitettura.cmake) on the real
# tables and build, and on copies made wrong one way each: every wrong copy must give its fault.
#
#   cmake -DDOCUMENTO=docs/architecture.md -DLEGGIMI=README.md -DSORGENTI=<project folder> \
#         -DDIPENDENZE=<build>/dipendenze_librerie.txt \
#         -DINTESTAZIONI=<build>/intestazioni_librerie.txt \
#         -DBERSAGLI=<build>/bersagli_progetto.txt -DCARTELLA=<scratch folder> \
#         -P tests/docs/ControlloArchitettura_prova.cmake

cmake_minimum_required(VERSION 3.25)

include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/ControlloArchitettura.cmake)

set(ingressi DOCUMENTO LEGGIMI DIPENDENZE INTESTAZIONI BERSAGLI)
foreach(ingresso IN LISTS ingressi)
    file(READ ${${ingresso}} originale_${ingresso})
endforeach()
file(MAKE_DIRECTORY ${CARTELLA})
set(fallimenti)

sc_controlla_architettura(errori DOCUMENTO ${DOCUMENTO} LEGGIMI ${LEGGIMI}
                          DIPENDENZE ${DIPENDENZE} INTESTAZIONI ${INTESTAZIONI}
                          SORGENTI ${SORGENTI} BERSAGLI ${BERSAGLI})
if(errori)
    list(JOIN errori "\n    " testo)
    list(APPEND fallimenti "the real tables and build:\n    ${testo}")
endif()

# Each case: a name, the input made wrong, the text to replace in it, its replacement, the
# fault expected.
function(caso nome ingresso da a atteso)
    string(FIND "${originale_${ingresso}}" "${da}" dove)
    if(dove EQUAL -1)
        set(fallimenti ${fallimenti} "${nome}: ${ingresso} has no \"${da}\"" PARENT_SCOPE)
        return()
    endif()
    foreach(altro IN LISTS ingressi)
        set(file_${altro} ${${altro}})
    endforeach()
    get_filename_component(nome_file ${${ingresso}} NAME)
    set(file_${ingresso} ${CARTELLA}/${nome}/${nome_file})
    string(REPLACE "${da}" "${a}" sbagliato "${originale_${ingresso}}")
    file(WRITE ${file_${ingresso}} "${sbagliato}")
    sc_controlla_architettura(errori DOCUMENTO ${file_DOCUMENTO} LEGGIMI ${file_LEGGIMI}
                              DIPENDENZE ${file_DIPENDENZE} INTESTAZIONI ${file_INTESTAZIONI}
                              SORGENTI ${SORGENTI} BERSAGLI ${file_BERSAGLI})
    if(NOT errori MATCHES "${atteso}")
        set(fallimenti ${fallimenti} "${nome}: expected \"${atteso}\", got \"${errori}\""
            PARENT_SCOPE)
    endif()
endfunction()

# Two rows swapped: the posting above the warehouse library it links, in either table.
string(REGEX MATCH "\n\\| `sc_warehouse` \\|[^\n]*" riga_magazzino "${originale_DOCUMENTO}")
string(REGEX MATCH "\n\\| `sc_updates` \\|[^\n]*" riga_aggiornamenti "${originale_DOCUMENTO}")
caso(updates_before_warehouse DOCUMENTO "${riga_magazzino}${riga_aggiornamenti}"
     "${riga_aggiornamenti}${riga_magazzino}"
     "architecture.md: sc_updates links sc_warehouse, which the table lists after it")
string(REGEX MATCH "\n\\| `src/warehouse/` \\|[^\n]*" riga_magazzino_leggimi "${originale_LEGGIMI}")
string(REGEX MATCH "\n\\| `src/updates/` \\|[^\n]*" riga_aggiornamenti_leggimi
       "${originale_LEGGIMI}")
caso(readme_updates_before_warehouse LEGGIMI
     "${riga_magazzino_leggimi}${riga_aggiornamenti_leggimi}"
     "${riga_aggiornamenti_leggimi}${riga_magazzino_leggimi}"
     "README.md: sc_updates links sc_warehouse, which the table lists after it")
caso(a_library_that_is_no_target DOCUMENTO "| `sc_footer` |" "| `sc_footer`, `sc_piede` |"
     "architecture.md: sc_piede is in the table but is no library of the build")
caso(readme_a_library_that_is_no_target LEGGIMI "| `sc_footer` |" "| `sc_footer`, `sc_piede` |"
     "README.md: sc_piede is in the table but is no library of the build")
caso(a_library_left_out DOCUMENTO "${riga_aggiornamenti}" ""
     "sc_updates is a library of the build missing from the table")
caso(readme_a_library_left_out LEGGIMI "`sc_updates`, `sc_updates_ui`" "`sc_updates`"
     "README.md: sc_updates_ui is a library of the build missing from the table")
caso(the_program_first DOCUMENTO "| `sc_runtime` |" "| `stampafatture`, `sc_runtime` |"
     "stampafatture links sc_windows, which the table lists after it")
caso(a_wrong_folder DOCUMENTO "| `sc_footer` | `src/footer` |" "| `sc_footer` | `src/common` |"
     "architecture.md: sc_footer is in folder src/common, the build's is src/footer")
caso(readme_a_wrong_folder LEGGIMI "| `src/footer/` | `sc_footer` |"
     "| `src/warehouse/` | `sc_footer` |"
     "README.md: sc_footer is in folder src/warehouse, the build's is src/footer")
caso(no_table DOCUMENTO "Order, lowest first" "Order" "architecture.md: no table of libraries")
caso(readme_no_table LEGGIMI "## Layout" "## Folders" "README.md: no table of libraries")
# The windows' library above the engines.
string(REGEX MATCH "\n\\| `sc_ui_common` \\|[^\n]*" riga_finestre "${originale_DOCUMENTO}")
string(REGEX MATCH "\n\\| `sc_invoice_base` \\|[^\n]*" riga_base "${originale_DOCUMENTO}")
caso(windows_above_the_engines DOCUMENTO "${riga_base}" "${riga_finestre}${riga_base}"
     "sc_invoice_base comes after sc_ui_common but does not build on it")
caso(widgets_in_an_engine DIPENDENZE "\nsc_footer src/footer: " "\nsc_footer src/footer: Qt6::Widgets "
     "sc_footer links Qt Widgets, yet the table lists it before sc_ui_common")
# Window headers staged by an engine library.
caso(a_header_staged_twice INTESTAZIONI "\nsc_updates: "
     "\nsc_updates: updates/FinestreAggiornamentiSchermo.h "
     "updates/FinestreAggiornamentiSchermo.h is staged by both sc_updates and sc_updates_ui")
caso(a_window_header_in_an_engine INTESTAZIONI "\nsc_updates: "
     "\nsc_updates: updates/frmCreaDiba.h "
     "sc_updates stages updates/frmCreaDiba.h, which includes ui_common/FormContratto.h of sc_ui_common")
# The tools', tests' and benchmarks' targets, named outside src/.
caso(readme_a_misspelt_test_library LEGGIMI "`sc_testdemo`" "`sc_tesdemo`"
     "README.md: sc_tesdemo is in the table but is no target of the build")
caso(readme_a_benchmark_library_in_another_folder LEGGIMI "| `bench/` | `sc_benchazienda` |"
     "| `tools/` | `sc_benchazienda` |"
     "README.md: sc_benchazienda is in folder tools, the build's is bench")
caso(a_misspelt_tool_library DOCUMENTO "`sc_menustandin_finestra`" "`sc_menustandin_finestre`"
     "architecture.md: sc_menustandin_finestre is in the table but is no target of the build")
caso(a_misspelt_benchmark_library DOCUMENTO "(`sc_benchazienda`," "(`sc_benchaziende`,"
     "architecture.md: sc_benchaziende is in the table but is no target of the build")
caso(a_misspelt_umbrella_target DOCUMENTO "`sc_motori` (" "`sc_motore` ("
     "architecture.md: sc_motore is in the table but is no target of the build")
caso(a_target_gone_from_the_build BERSAGLI "\nsc_testdemo " "\nsc_testdemo_vecchio "
     "README.md: sc_testdemo is in the table but is no target of the build")

if(fallimenti)
    list(JOIN fallimenti "\n  " testo)
    message(FATAL_ERROR "The checks of the tables of the libraries:\n  ${testo}")
endif()
message(STATUS "The checks of the tables of the libraries refuse every wrong copy")
