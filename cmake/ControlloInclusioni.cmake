# No include by a relative path in src/, tools/ or tests/: no ".." anywhere in an include's path
# ("../x.h", "./../x.h", "common/../updates/x.h"), and in src/ no header named alone
# ("frmCreaDiba.h"). Either would reach a header round the staged include folders of the
# libraries (sc_add_library), so that an include against the order of the layers would compile.
#
#   cmake -DSORGENTI=<project folder> -P cmake/ControlloInclusioni.cmake
#
# Included, it gives sc_inclusioni_relative(folder variable), which sets the variable to the
# includes by a relative path found under the folder's src/, tools/ and tests/.

cmake_minimum_required(VERSION 3.25)

function(sc_inclusioni_relative radice variabile)
    set(trovate)
    foreach(cartella src tools tests)
        file(GLOB_RECURSE file_sorgenti ${radice}/${cartella}/*.h ${radice}/${cartella}/*.cpp
             ${radice}/${cartella}/*.in)
        foreach(sorgente IN LISTS file_sorgenti)
            # ".." as a whole component: at the start or after "/", before "/" or the end.
            file(STRINGS ${sorgente} righe
                 REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]*/)?\\.\\.(/|[\">])")
            if(cartella STREQUAL "src")
                # A name alone is found beside the file first, round the staging too (an
                # engine would reach the window headers of its folder).
                file(STRINGS ${sorgente} sole REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"/]*\"")
                list(APPEND righe ${sole})
            endif()
            foreach(riga IN LISTS righe)
                file(RELATIVE_PATH nome ${radice} ${sorgente})
                list(APPEND trovate "${nome}: ${riga}")
            endforeach()
        endforeach()
    endforeach()
    set(${variabile} ${trovate} PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    if(NOT SORGENTI)
        message(FATAL_ERROR "usage: cmake -DSORGENTI=<project folder> -P ${CMAKE_CURRENT_LIST_FILE}")
    endif()
    sc_inclusioni_relative(${SORGENTI} trovate)
    if(trovate)
        list(JOIN trovate "\n  " testo)
        message(FATAL_ERROR "Includes by a relative path (include by the path from src/ or "
                            "tests/):\n  ${testo}")
    endif()
    message(STATUS "No include by a relative path")
endif()
