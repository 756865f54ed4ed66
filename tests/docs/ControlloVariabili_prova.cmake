# The check of the environment variables' table (cmake/ControlloVariabili.cmake) on the real
# document and on a copy without some rows: the copy must miss those rows' variables.
#
#   cmake -DDOCUMENTO=docs/architecture.md -DSORGENTI=<project folder> \
#         -DCARTELLA=<scratch folder> -P tests/docs/ControlloVariabili_prova.cmake

cmake_minimum_required(VERSION 3.25)

include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/ControlloVariabili.cmake)

set(fallimenti)
sc_variabili_non_documentate(${DOCUMENTO} ${SORGENTI} mancanti)
if(mancanti)
    list(APPEND fallimenti "the real table misses ${mancanti}")
endif()

file(READ ${DOCUMENTO} originale)
string(REGEX MATCH "\n\\| `SC_DRIVE_ROOT` \\|[^\n]*" riga "${originale}")
string(REGEX MATCH "\n\\| `SC_JOBS`[^\n]*" riga_script "${originale}")
# Variables not of ours: one the program reads, one a script reads.
string(REGEX MATCH "\n\\| `ODBCINI`[^\n]*" riga_odbc "${originale}")
string(REGEX MATCH "\n\\| `DISPLAY`[^\n]*" riga_schermo "${originale}")
if(NOT riga OR NOT riga_script OR NOT riga_odbc OR NOT riga_schermo)
    list(APPEND fallimenti "the table has no row of SC_DRIVE_ROOT, SC_JOBS, ODBCINI or DISPLAY")
else()
    string(REPLACE "${riga}" "" sbagliato "${originale}")
    string(REPLACE "${riga_script}" "" sbagliato "${sbagliato}")
    string(REPLACE "${riga_odbc}" "" sbagliato "${sbagliato}")
    string(REPLACE "${riga_schermo}" "" sbagliato "${sbagliato}")
    file(WRITE ${CARTELLA}/architecture.md "${sbagliato}")
    sc_variabili_non_documentate(${CARTELLA}/architecture.md ${SORGENTI} mancanti)
    foreach(attesa IN ITEMS SC_DRIVE_ROOT SC_JOBS SC_BUILD_TYPE SC_TARGETS ODBCINI ODBCSYSINI
                            DISPLAY WAYLAND_DISPLAY)
        if(NOT attesa IN_LIST mancanti)
            list(APPEND fallimenti "a table without ${attesa}: expected it missing, got ${mancanti}")
        endif()
    endforeach()
endif()

if(fallimenti)
    list(JOIN fallimenti "\n  " testo)
    message(FATAL_ERROR "The check of the environment variables' table:\n  ${testo}")
endif()
message(STATUS "The check of the environment variables' table finds a missing row")
