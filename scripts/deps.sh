#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the program need, only those missing.
# Sourced by run.sh and test.sh.
sc_deps_packages=(
    cmake ninja-build g++ pkg-config clang-format
    qt6-base-dev libqt6sql6-sqlite libsqlite3-dev libgl-dev qt6-translations-l10n
    libgtest-dev libgmock-dev libbenchmark-dev
    libxml2-dev
    libqt6sql6-psql libpq-dev libqt6sql6-odbc unixodbc odbc-postgresql postgresql
    fonts-liberation2 fonts-dejavu-core fonts-dejavu-extra
    libcups2-dev poppler-utils cups-daemon cups-client
    libcurl4-openssl-dev libxlsxwriter-dev python3-aiosmtpd openssl unzip
    xvfb qt6-qpa-plugins libxcb1-dev
)

sc_install_deps()
{
    local missing=() p
    for p in "${sc_deps_packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing missing packages: ${missing[*]}"
    local sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        command -v sudo >/dev/null || { echo "root or sudo is needed to install: ${missing[*]}" >&2; return 1; }
        sudo="sudo -n"
    fi
    # Through env, so that sudo passes the variable on to apt-get.
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq </dev/null || return 1
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" </dev/null \
        || return 1
}

# Configures and builds into $1 (default ./build) with Ninja; further arguments go to cmake.
# SC_TARGETS names the targets to build (default: all of them).
sc_build()
{
    local dir=${1:-build}
    shift
    local launcher=() obiettivi=()
    # A compiler cache, when installed, makes rebuilds of several checkouts cheap; never required.
    command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    read -r -a obiettivi <<<"${SC_TARGETS:-}"
    [ ${#obiettivi[@]} -gt 0 ] && obiettivi=(--target "${obiettivi[@]}")
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=${SC_BUILD_TYPE:-RelWithDebInfo} "${launcher[@]}" "$@" \
        >/dev/null || return 1
    cmake --build "$dir" -j"${SC_JOBS:-$(nproc)}" "${obiettivi[@]}"
}
