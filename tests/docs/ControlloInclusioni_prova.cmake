# The check of the includes by a relative path (cmake/ControlloInclusioni.cmake) on a small tree
# of its own: each include with a ".." component, or of a header named alone in src/, is found,
# none of the others.
#
#   cmake -DCARTELLA=<scratch folder> -P tests/docs/ControlloInclusioni_prova.cmake

cmake_minimum_required(VERSION 3.25)

include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/ControlloInclusioni.cmake)

file(REMOVE_RECURSE ${CARTELLA})
set(relative
    "#include \"../updates/StatiLock.h\""
    "#include \"./../updates/StatiLock.h\""
    "#include \"common/../updates/StatiLock.h\""
    "  #  include <suite/..>"
    "#include <../suite/db/GestRecordset.h>"
    "#include \"frmCreaDiba.h\"")
set(permesse
    "#include \"updates/StatiLock.h\""
    "#include \"./StatiLock.h\""
    "#include \"common/..StatiLock.h\""
    "#include \"common/versione...h\""
    "// #include \"../updates/StatiLock.h\""
    "#include <QString>")
set(posizione 0)
foreach(riga IN LISTS relative permesse)
    file(WRITE ${CARTELLA}/src/common/caso${posizione}.cpp "${riga}\nint x;\n")
    math(EXPR posizione "${posizione} + 1")
endforeach()
# tools/ keeps its headers beside its sources, named alone.
file(WRITE ${CARTELLA}/tools/menu/HubInvio.cpp "#include \"HubInvio.h\"\n")
sc_inclusioni_relative(${CARTELLA} trovate)
list(LENGTH relative attese)
list(LENGTH trovate quante)
set(fallimenti)
foreach(riga IN LISTS relative)
    string(FIND "${trovate}" "${riga}" dove)
    if(dove EQUAL -1)
        list(APPEND fallimenti "not found: ${riga}")
    endif()
endforeach()
if(NOT quante EQUAL attese)
    list(APPEND fallimenti "found ${quante} includes, expected ${attese}: ${trovate}")
endif()
if(fallimenti)
    list(JOIN fallimenti "\n  " testo)
    message(FATAL_ERROR "The check of the includes by a relative path:\n  ${testo}")
endif()
message(STATUS "The check of the includes by a relative path finds every one")
