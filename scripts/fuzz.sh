#!/usr/bin/env bash
# Fuzzes with libFuzzer, under the address and undefined-behaviour sanitizers, every target of
# fuzz/CMakeLists.txt: the parsers of outside text that have one (README's "Set-up" names them,
# and the readers of outside text that have none and are covered by their tests only).
#   scripts/fuzz.sh [seconds]     each target runs for that long (default 60)
#   scripts/fuzz.sh --bersagli    only lists the targets, on one line
# Builds with clang into build-fuzz/ (Debian's clang and libclang-rt-14-dev, installed when
# missing). New inputs that reach new code are kept in build-fuzz/corpus/<target>/ (the seeds in
# fuzz/corpus/, and db/schema/ for the schema parser, are only read); an input that crashes or
# breaks a target's check is saved as fuzz/crashes/<target>-<kind>-<hash>. Exits non-zero when
# any target found one.
set -uo pipefail
cd "$(dirname "$0")/.."
# The targets are those of fuzz/CMakeLists.txt (its list sc_fuzz_bersagli), so none is left out.
mapfile -t bersagli < <(awk '/^set\(sc_fuzz_bersagli/ { dentro = 1; sub(/^set\(sc_fuzz_bersagli/, "") }
    dentro { fine = sub(/\).*/, ""); for (i = 1; i <= NF; i++) print $i; if (fine) exit }' \
    fuzz/CMakeLists.txt)
if [ "${#bersagli[@]}" -eq 0 ]; then
    echo "fuzz/CMakeLists.txt: nessun bersaglio in sc_fuzz_bersagli" >&2
    exit 1
fi
if [ "${1:-}" = --bersagli ]; then
    echo "${bersagli[*]}"
    exit 0
fi

source scripts/deps.sh
sc_deps_packages+=(clang libclang-rt-14-dev)
sc_install_deps || exit 1

secondi=${1:-60}
case "$secondi" in ''|*[!0-9]*) echo "Uso: scripts/fuzz.sh [secondi]" >&2; exit 1 ;; esac

sanitizer="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ "${launcher[@]}" \
    -DCMAKE_CXX_FLAGS="$sanitizer -fsanitize=fuzzer-no-link" \
    -DCMAKE_EXE_LINKER_FLAGS="$sanitizer" \
    -DSC_BUILD_FUZZ=ON -DSC_BUILD_TESTS=OFF -DSC_BUILD_BENCH=OFF >/dev/null || exit 1

cmake --build build-fuzz -j"${SC_JOBS:-$(nproc)}" --target "${bersagli[@]/#/fuzz_}" || exit 1

mkdir -p fuzz/crashes
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export ASAN_OPTIONS=detect_leaks=1
stato=0
for b in "${bersagli[@]}"; do
    mkdir -p "build-fuzz/corpus/$b"
    semi=("fuzz/corpus/$b")
    [ "$b" = schema_ddl ] && semi+=(db/schema)
    echo "== fuzz_$b: ${secondi}s"
    if ! "build-fuzz/fuzz/fuzz_$b" "build-fuzz/corpus/$b" "${semi[@]}" \
        -max_total_time="$secondi" -max_len=65536 -timeout=20 -rss_limit_mb=4096 \
        -artifact_prefix="fuzz/crashes/$b-" -print_final_stats=1 2>"build-fuzz/fuzz_$b.log"; then
        echo "fuzz_$b: finding saved in fuzz/crashes/ (log: build-fuzz/fuzz_$b.log)"
        tail -n 30 "build-fuzz/fuzz_$b.log"
        stato=1
    else
        grep -E "stat::number_of_executed_units|stat::new_units_added" "build-fuzz/fuzz_$b.log" \
            | tr '\n' ' '
        echo
    fi
done
exit $stato
