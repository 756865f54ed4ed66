#!/usr/bin/env bash
# Builds the project, runs every test and the format check. Exits non-zero on any failure.
set -uo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
sc_install_deps || exit 1
# ./test.sh --asan (or SC_ASAN=1): the whole suite built with the address, undefined-behaviour
# and leak sanitizers, in build-asan/.
build=build
# The program's libraries shared, so that the test programs link them instead of each carrying
# a copy of its own (the installed program, built by run.sh, stays static); each test program's
# files compiled in batches (SC_TEST_UNITY).
cmake_args=(-DSC_SHARED_LIBS=ON -DSC_TEST_UNITY=ON)
if [ "${1:-}" = "--asan" ] || [ -n "${SC_ASAN:-}" ]; then
    build=build-asan
    san="-fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all -fno-omit-frame-pointer"
    cmake_args+=(-DCMAKE_CXX_FLAGS="$san" -DCMAKE_EXE_LINKER_FLAGS="$san" -DCMAKE_SHARED_LINKER_FLAGS="$san")
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
else
    # Debug information in .dwo files beside the objects, compressed: the programs and libraries
    # carry none of it, so the tree is a fraction of the size and links are cheaper; a debugger
    # finds it there. (The sanitizers' reports read the debug information of the binaries, so
    # their build keeps it inside.) CI builds a fresh clone that nobody debugs: without debug
    # information its compiles take about a quarter less time.
    if [ -n "${CI:-}" ]; then
        cmake_args+=(-DCMAKE_CXX_FLAGS_DEBUG="-g0")
    else
        cmake_args+=(-DCMAKE_CXX_FLAGS_DEBUG="-g -gsplit-dwarf -gz")
    fi
fi
SC_BUILD_TYPE=Debug sc_build "$build" "${cmake_args[@]}" || exit 1

# A private PostgreSQL server for the tests that run on it (SC_TEST_PG_DSN), stopped at the end.
source scripts/pgtest.sh
trap sc_pg_stop EXIT
sc_pg_start || echo "No PostgreSQL test server: ${SC_TEST_PG_SKIP:-unknown reason}"

status=0
# A test that hangs (a modal window nobody closes) fails after SC_TEST_TIMEOUT seconds; a
# build that registered no tests is a failure, not a pass.
QT_QPA_PLATFORM=offscreen ctest --test-dir "$build" --output-on-failure -j"${SC_JOBS:-$(nproc)}" \
    --timeout "${SC_TEST_TIMEOUT:-300}" --no-tests=error || status=1

# Format check over the project's own C++ files.
mapfile -t sources < <(git ls-files '*.cpp' '*.h' 2>/dev/null || find src tests tools bench -name '*.cpp' -o -name '*.h')
if [ ${#sources[@]} -gt 0 ]; then
    if ! clang-format --dry-run --Werror "${sources[@]}" 2>/tmp/sc-format.$$; then
        echo "Format check failed (run clang-format -i on these files):"
        grep -oE '^[^ :]+:[0-9]+:[0-9]+: ' /tmp/sc-format.$$ | cut -d: -f1 | sort -u
        status=1
    else
        echo "Format check passed (${#sources[@]} files)."
    fi
    rm -f /tmp/sc-format.$$
fi
exit $status
