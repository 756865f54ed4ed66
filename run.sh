#!/usr/bin/env bash
# The main job: builds the program, creates the demo company when it is missing and starts the
# menu stand-in on it; from the stand-in's window the user opens the program's windows.
#   ./run.sh [menu-standin options, e.g. --open FrmQuibelDir]
# The demo company goes to $SC_DEMO_DIR (default ./demo). Needs a graphical display; without
# one it still builds and writes the demo company, then says how to run under Xvfb and exits
# with 2.
set -uo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
sc_install_deps || exit 1
# Only what a user runs: the program, the menu stand-in and sc-demo (no tests, no benchmarks),
# and the company schema's SQLite and PostgreSQL forms (build-run/db/), which docs/postgresql.md
# points to.
SC_TARGETS="stampafatture menu-standin sc-demo sc_db_schema_forms" \
    sc_build build-run -DSC_BUILD_TESTS=OFF -DSC_BUILD_BENCH=OFF || exit 1

demo=$(realpath -m "${SC_DEMO_DIR:-./demo}")
# sc-demo makes a company appear whole or not at all; a folder holding only part of one (left by
# hand, or by an older sc-demo) is never started.
missing=()
files="azienda.db menu.db teldox.ini menu.ini segreti.ini"
# A company whose database is on a server (sc-demo --postgres, docs/postgresql.md) has no
# azienda.db: its menu.ini names the server's database.
grep -qi '^NomeDBAzie=ODBC;' "$demo/menu.ini" 2>/dev/null && files="${files#azienda.db }"
for f in $files; do
    [ -s "$demo/$f" ] || missing+=("$f")
done
if [ ! -e "$demo" ] || [ -z "$(ls -A "$demo" 2>/dev/null)" ]; then
    build-run/tools/demo/sc-demo --crea "$demo" </dev/null || exit 1
elif [ ${#missing[@]} -gt 0 ]; then
    echo "Incomplete company in $demo (missing: ${missing[*]}). To create it again:" >&2
    echo "    build-run/tools/demo/sc-demo --crea \"$demo\" --sovrascrivi" >&2
    exit 1
else
    echo "Demo company: $demo"
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    cat >&2 <<EOF
No graphical display (DISPLAY and WAYLAND_DISPLAY are empty): the menu stand-in cannot show
its window. Everything else is ready. To run on a virtual display (Debian package xvfb):
    xvfb-run -a ./run.sh
or, without anybody at the screen, open one window and close the program again:
    xvfb-run -a ./run.sh --open FrmQuibelDir --close-after-open --quit-when-closed
EOF
    exit 2
fi

# The stand-in starts the program of this build (build-run/src/app/stampafatture) unless its
# settings name another, with its hub folder ("CartellaHub", the company's "fe" folder) as the
# program's output folder, so that the hub hand-over finds the files the program writes; an
# SC_OUTPUT_DIR already set in the environment is kept instead.
echo "Starting the menu stand-in on $demo"
exec build-run/tools/menu/menu-standin --config "$demo" "$@" </dev/null
