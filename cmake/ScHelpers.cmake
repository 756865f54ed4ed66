# Small helpers that keep each folder's CMakeLists.txt short.

# Warnings and defines shared by every target of the project.
add_library(sc_options INTERFACE)
target_compile_options(sc_options INTERFACE -Wall -Wextra)
# Bounds checks of the standard library stay on in every build: cheap, and they turn a stray
# index into a clear abort instead of corrupted data.
target_compile_definitions(sc_options INTERFACE _GLIBCXX_ASSERTIONS)
target_compile_definitions(sc_options INTERFACE
    QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII QT_NO_URL_CAST_FROM_STRING
    QT_USE_QSTRINGBUILDER QT_NO_KEYWORDS)

# The program's libraries are static by default (the installed program); the test build makes
# them shared, so that each test program links them instead of carrying a copy of its own.
option(SC_SHARED_LIBS "Build the program's libraries as shared libraries" OFF)

# The program's own sources (src/, tools/) build without warnings: each is an error there.
add_library(sc_senza_avvisi INTERFACE)
target_compile_options(sc_senza_avvisi INTERFACE -Werror)

# sc_add_library(name [FOLDER folder] [RECURSE] [HEADERS h ...] SOURCES ... LIBS ...): one
# library of the program.
# With FOLDER (a folder of src/), the library's headers are staged under
# build/include/<name>/<folder>/ and that folder, not src/, is on its include path and on the
# path of what links it: a source sees its own library's headers and those of the libraries
# it declares (LIBS, and theirs), so an include against the declared direction fails to
# compile. The headers are the folder's *.h (RECURSE: its subfolders' too), or those listed
# in HEADERS (relative to the folder) when a folder gives two libraries.
function(sc_add_library name)
    cmake_parse_arguments(ARG "RECURSE" "FOLDER" "SOURCES;HEADERS;LIBS" ${ARGN})
    if(SC_SHARED_LIBS)
        add_library(${name} SHARED ${ARG_SOURCES})
        # A library that uses another without declaring it fails to link.
        target_link_options(${name} PRIVATE -Wl,--no-undefined)
        # No <name>_EXPORTS macro: nothing uses it, and it would make the libraries' compile
        # flags differ, so that the shared precompiled header could not serve them.
        set_target_properties(${name} PROPERTIES DEFINE_SYMBOL "")
    else()
        add_library(${name} STATIC ${ARG_SOURCES})
    endif()
    target_link_libraries(${name} PUBLIC sc_options ${ARG_LIBS})
    target_link_libraries(${name} PRIVATE sc_senza_avvisi)
    # One precompiled header for every library (sc_pch, src/CMakeLists.txt), built once.
    if(name STREQUAL "sc_pch")
        target_precompile_headers(${name} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch_core.h)
    else()
        target_precompile_headers(${name} REUSE_FROM sc_pch)
    endif()
    if(NOT ARG_FOLDER)
        return()
    endif()
    # A library of src/: one of the order of docs/architecture.md (sc_scrivi_dipendenze).
    set_property(GLOBAL APPEND PROPERTY SC_LIBRERIE_ORDINATE ${name})
    set(origine ${PROJECT_SOURCE_DIR}/src/${ARG_FOLDER})
    set_target_properties(${name} PROPERTIES SC_CARTELLA src/${ARG_FOLDER})
    set(stadio ${CMAKE_BINARY_DIR}/include/${name})
    if(ARG_HEADERS)
        set(intestazioni ${ARG_HEADERS})
    elseif(ARG_RECURSE)
        file(GLOB_RECURSE intestazioni RELATIVE ${origine} CONFIGURE_DEPENDS ${origine}/*.h)
    else()
        file(GLOB intestazioni RELATIVE ${origine} CONFIGURE_DEPENDS ${origine}/*.h)
    endif()
    # Staged anew at every configuration, so that a header moved away is gone from here too.
    file(REMOVE_RECURSE ${stadio})
    foreach(intestazione ${intestazioni})
        if(NOT EXISTS ${origine}/${intestazione})
            message(FATAL_ERROR "${name}: no header ${origine}/${intestazione}")
        endif()
        get_filename_component(cartella ${stadio}/${ARG_FOLDER}/${intestazione} DIRECTORY)
        file(MAKE_DIRECTORY ${cartella})
        file(CREATE_LINK ${origine}/${intestazione} ${stadio}/${ARG_FOLDER}/${intestazione}
             SYMBOLIC)
        set_property(TARGET ${name} APPEND PROPERTY SC_INTESTAZIONI ${ARG_FOLDER}/${intestazione})
    endforeach()
    target_include_directories(${name} PUBLIC ${stadio})
endfunction()

option(SC_TEST_UNITY "Compile each test program's files in batches (unity build)" OFF)

# sc_prima_dei_test(target): tests/support/vbtest.h first in every file of a test program, so
# that QString prints the same way in all of them (gtest needs that); it comes within the
# tests' precompiled header (sc_pch_test, tests/support), built once for every test program.
function(sc_prima_dei_test name)
    if(CMAKE_DISABLE_PRECOMPILE_HEADERS)
        target_compile_options(${name} PRIVATE -include ${PROJECT_SOURCE_DIR}/tests/support/vbtest.h)
    else()
        target_precompile_headers(${name} REUSE_FROM sc_pch_test)
    endif()
endfunction()

# sc_test_da_solo(file ...): test files left out of the batches (their file-local helpers share
# names with those of another file of the same program).
function(sc_test_da_solo)
    set_source_files_properties(${ARGN} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

# sc_add_test(name SOURCES ... LIBS ...): a GoogleTest executable registered with CTest.
# Tests run on Qt's offscreen platform, in a private temporary folder.
function(sc_add_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    target_link_libraries(${name} PRIVATE sc_options sc_runtime ${ARG_LIBS} GTest::gtest GTest::gmock)
    sc_prima_dei_test(${name})
    # The files of a test program compiled a batch at a time: the templates they share (Qt's,
    # GoogleTest's, the fixtures') are instantiated once a batch instead of once a file.
    set_target_properties(${name} PROPERTIES UNITY_BUILD ${SC_TEST_UNITY}
                                             UNITY_BUILD_BATCH_SIZE 8)
    if(SC_TEST_UNITY)
        # A batch includes its files, so GCC takes each for a header and warns that a test class
        # derives from its file's anonymous-namespace fixture: true of a header, not of these.
        target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
    endif()
    if(NOT "sc_testmain_gui" IN_LIST ARG_LIBS AND NOT "sc_testmain" IN_LIST ARG_LIBS
       AND NOT "sc_testmain_programma" IN_LIST ARG_LIBS AND NOT "sc_testmain_x" IN_LIST ARG_LIBS)
        target_link_libraries(${name} PRIVATE sc_testmain)
    endif()
    # A test's name leaves out the printed value of its parameter: some are pointers' bytes,
    # which would name the test differently in every build.
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES)
    # The environment is set by a file that CTest reads after the discovered tests: passed to
    # gtest_discover_tests, the list would be split into separate properties.
    set(_sc_env "QT_QPA_PLATFORM=offscreen;SC_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data")
    set(_sc_env_file "${CMAKE_CURRENT_BINARY_DIR}/${name}_environment.cmake")
    file(WRITE "${_sc_env_file}"
        "if(DEFINED ${name}_TESTS)\n"
        "  set_tests_properties(\${${name}_TESTS} PROPERTIES ENVIRONMENT [==[${_sc_env}]==])\n"
        "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${_sc_env_file}")
endfunction()

# sc_test_on_postgres(name): runs the tests of an executable made by sc_add_test a second time,
# as "postgres.<test>", with SC_TEST_DB=postgres: its TestDb databases live on the PostgreSQL
# test server that test.sh starts (skipped, with the reason, when there is none).
function(sc_test_on_postgres name)
    gtest_discover_tests(${name} TEST_PREFIX "postgres." TEST_LIST ${name}_PG_TESTS
                         DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES)
    set(_sc_env "QT_QPA_PLATFORM=offscreen;SC_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data;SC_TEST_DB=postgres")
    set(_sc_env_file "${CMAKE_CURRENT_BINARY_DIR}/${name}_pg_environment.cmake")
    file(WRITE "${_sc_env_file}"
        "if(DEFINED ${name}_PG_TESTS)\n"
        "  set_tests_properties(\${${name}_PG_TESTS} PROPERTIES ENVIRONMENT [==[${_sc_env}]==])\n"
        "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${_sc_env_file}")
endfunction()

# sc_add_subfolders(name ...): adds each named subfolder, in order. A name without a folder
# holding a CMakeLists.txt stops the configuration: a misspelt folder must not drop code from
# the build unnoticed.
macro(sc_add_subfolders)
    foreach(_sc_sub ${ARGN})
        if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${_sc_sub}/CMakeLists.txt)
            message(FATAL_ERROR "sc_add_subfolders: no folder ${CMAKE_CURRENT_SOURCE_DIR}/${_sc_sub} "
                                "with a CMakeLists.txt")
        endif()
        add_subdirectory(${_sc_sub})
    endforeach()
endmacro()

# sc_scrivi_dipendenze(file intestazioni): writes the libraries of src/ (and the program, which
# src/app adds to SC_LIBRERIE_ORDINATE), each with its folder and those of them that it links,
# one line "library folder: dependency ..." each, Qt6::Widgets among the dependencies when the
# library links it itself; and the headers each stages, one line "library: header ..." each.
# For the checks of the tables in docs/architecture.md and README.md
# (cmake/ControlloArchitettura.cmake). An umbrella target counts as the libraries it stands
# for. Called once every target has its links.
function(sc_scrivi_dipendenze file intestazioni)
    get_property(librerie GLOBAL PROPERTY SC_LIBRERIE_ORDINATE)
    set(testo "")
    set(testo_intestazioni "")
    foreach(libreria IN LISTS librerie)
        get_target_property(da_vedere ${libreria} LINK_LIBRARIES)
        set(usate)
        set(viste)
        while(da_vedere)
            list(POP_FRONT da_vedere usata)
            string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" usata "${usata}")
            if(usata IN_LIST viste OR NOT TARGET ${usata})
                continue()
            endif()
            list(APPEND viste ${usata})
            if(usata IN_LIST librerie OR usata STREQUAL "Qt6::Widgets")
                list(APPEND usate ${usata})
                continue()
            endif()
            # Through an umbrella target or a package's target (Qt6::PrintSupport brings
            # Qt Widgets along).
            get_target_property(tipo ${usata} TYPE)
            get_target_property(importata ${usata} IMPORTED)
            if(tipo STREQUAL "INTERFACE_LIBRARY" OR importata)
                get_target_property(dentro ${usata} INTERFACE_LINK_LIBRARIES)
                if(dentro)
                    list(APPEND da_vedere ${dentro})
                endif()
            endif()
        endwhile()
        list(JOIN usate " " usate)
        get_target_property(cartella ${libreria} SC_CARTELLA)
        string(APPEND testo "${libreria} ${cartella}: ${usate}\n")
        get_target_property(proprie ${libreria} SC_INTESTAZIONI)
        if(NOT proprie)
            set(proprie)
        endif()
        list(JOIN proprie " " proprie)
        string(APPEND testo_intestazioni "${libreria}: ${proprie}\n")
    endforeach()
    file(WRITE ${file} "${testo}")
    file(WRITE ${intestazioni} "${testo_intestazioni}")
endfunction()

# sc_scrivi_bersagli(file): writes every target that the project's folders define, one line
# "target folder" each (the folder relative to the project), for the checks of the tables.
function(sc_scrivi_bersagli file)
    set(testo "")
    set(cartelle ${PROJECT_SOURCE_DIR})
    while(cartelle)
        list(POP_FRONT cartelle cartella)
        get_property(sotto DIRECTORY ${cartella} PROPERTY SUBDIRECTORIES)
        list(APPEND cartelle ${sotto})
        get_property(bersagli DIRECTORY ${cartella} PROPERTY BUILDSYSTEM_TARGETS)
        file(RELATIVE_PATH relativa ${PROJECT_SOURCE_DIR} ${cartella})
        foreach(bersaglio IN LISTS bersagli)
            string(APPEND testo "${bersaglio} ${relativa}\n")
        endforeach()
    endwhile()
    file(WRITE ${file} "${testo}")
endfunction()
