# Every environment variable that the sources or the scripts read is in the table "Environment
# variables" of docs/architecture.md, or named in the sentence above it (Qt's and CUPS's own):
# - every variable of ours ("SC_…") that a source or a script names;
# - every other variable that the program or the tools (src/, tools/) read through
#   qEnvironmentVariable…, qgetenv or getenv (the tests' saving and restoring of a variable they
#   change is no reading of it);
# - every variable in capitals that a script reads ("$NAME", "${NAME…"), but the shell's own.
#
#   cmake -DDOCUMENTO=docs/architecture.md -DSORGENTI=<project folder> \
#         -P cmake/ControlloVariabili.cmake
#
# Included, it gives sc_variabili_non_documentate(documento folder variable), which sets the
# variable to the names missing from the table.

cmake_minimum_required(VERSION 3.25)

# The matches of the pattern in the files, appended to the list `variabile`.
function(sc_nomi_nei_file file_letti modello variabile)
    set(nomi ${${variabile}})
    foreach(letto IN LISTS file_letti)
        file(STRINGS ${letto} righe REGEX "${modello}")
        foreach(riga IN LISTS righe)
            string(REGEX MATCHALL "${modello}" trovati "${riga}")
            list(APPEND nomi ${trovati})
        endforeach()
    endforeach()
    set(${variabile} ${nomi} PARENT_SCOPE)
endfunction()

function(sc_variabili_non_documentate documento radice variabile)
    file(GLOB_RECURSE sorgenti ${radice}/src/*.cpp ${radice}/src/*.h ${radice}/tools/*.cpp
         ${radice}/tools/*.h ${radice}/tests/*.cpp ${radice}/tests/*.h ${radice}/bench/*.cpp
         ${radice}/fuzz/*.cpp)
    file(GLOB copioni ${radice}/scripts/*.sh ${radice}/*.sh)
    file(GLOB_RECURSE programma ${radice}/src/*.cpp ${radice}/src/*.h ${radice}/tools/*.cpp
         ${radice}/tools/*.h)
    set(nomi)
    sc_nomi_nei_file("${sorgenti}" "\"SC_[A-Z0-9_]+\"" nomi)
    set(letture)
    sc_nomi_nei_file("${programma}"
                     "(qEnvironmentVariable[A-Za-z]*|qgetenv|getenv)\\([ ]*\"[A-Z][A-Z0-9_]*\"" letture)
    sc_nomi_nei_file("${copioni}" "\\$\\{?[A-Z][A-Z0-9_]*([^A-Za-z0-9_]|$)" letture)
    list(APPEND nomi ${letture})
    list(TRANSFORM nomi REPLACE "^[^A-Z]*([A-Z][A-Z0-9_]*)[^A-Z0-9_]*$" "\\1")
    list(TRANSFORM nomi REPLACE "^.*\"([A-Z][A-Z0-9_]*)\"$" "\\1")
    # The shell's own.
    list(REMOVE_ITEM nomi PWD HOME PATH)
    list(REMOVE_DUPLICATES nomi)
    list(SORT nomi)

    # The first column of the table after the title, and the names in backquotes of the text
    # above the table.
    file(STRINGS ${documento} righe)
    set(nella_sezione FALSE)
    set(nella_tabella FALSE)
    set(documentate)
    foreach(riga IN LISTS righe)
        if(riga STREQUAL "## Environment variables")
            set(nella_sezione TRUE)
        elseif(nella_sezione AND riga MATCHES "^## ")
            break()
        elseif(nella_sezione AND riga MATCHES "^\\|")
            set(nella_tabella TRUE)
            string(REGEX MATCH "^\\|[^|]*" cella "${riga}")
            string(REGEX MATCHALL "[A-Z][A-Z0-9_]+" trovati "${cella}")
            list(APPEND documentate ${trovati})
        elseif(nella_sezione AND NOT nella_tabella)
            string(REGEX MATCHALL "`[A-Z][A-Z0-9_]+`" trovati "${riga}")
            list(TRANSFORM trovati REPLACE "`" "")
            list(APPEND documentate ${trovati})
        endif()
    endforeach()
    set(mancanti)
    foreach(nome IN LISTS nomi)
        if(NOT nome IN_LIST documentate)
            list(APPEND mancanti ${nome})
        endif()
    endforeach()
    set(${variabile} ${mancanti} PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    if(NOT DOCUMENTO OR NOT SORGENTI)
        message(FATAL_ERROR "usage: cmake -DDOCUMENTO=<architecture.md> -DSORGENTI=<project "
                            "folder> -P ${CMAKE_CURRENT_LIST_FILE}")
    endif()
    sc_variabili_non_documentate(${DOCUMENTO} ${SORGENTI} mancanti)
    if(mancanti)
        list(JOIN mancanti ", " testo)
        message(FATAL_ERROR "Environment variables missing from the table of ${DOCUMENTO}: "
                            "${testo}")
    endif()
    message(STATUS "Every environment variable is in the table of ${DOCUMENTO}")
endif()
