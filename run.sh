#!/usr/bin/env bash
# Builds the program and runs its main job on the embedded default.
set -uo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
sc_install_deps || exit 1
sc_build build-run || exit 1
echo "Build complete. The main job (menu stand-in on the demo company) arrives with the start-up sequence."
