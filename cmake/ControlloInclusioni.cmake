# No include by a relative path ("#include "../…"") in src/, tools/ or tests/: it would reach a
# header round the staged include folders of the libraries (sc_add_library), so that an include
# against the order of the layers would compile.
#
#   cmake -DSORGENTI=<project folder> -P cmake/ControlloInclusioni.cmake

cmake_minimum_required(VERSION 3.25)

if(NOT SORGENTI)
    message(FATAL_ERROR "usage: cmake -DSORGENTI=<project folder> -P ${CMAKE_CURRENT_LIST_FILE}")
endif()
set(trovate)
foreach(cartella src tools tests)
    file(GLOB_RECURSE file_sorgenti ${SORGENTI}/${cartella}/*.h ${SORGENTI}/${cartella}/*.cpp
         ${SORGENTI}/${cartella}/*.in)
    foreach(sorgente IN LISTS file_sorgenti)
        file(STRINGS ${sorgente} righe REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]\\.\\./")
        foreach(riga IN LISTS righe)
            file(RELATIVE_PATH nome ${SORGENTI} ${sorgente})
            list(APPEND trovate "${nome}: ${riga}")
        endforeach()
    endforeach()
endforeach()
if(trovate)
    list(JOIN trovate "\n  " testo)
    message(FATAL_ERROR "Includes by a relative path (include by the path from src/ or tests/):\n"
                        "  ${testo}")
endif()
message(STATUS "No include by a relative path")
