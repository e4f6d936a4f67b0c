#!/usr/bin/env bash
# Browser check: builds crepulo.html (the shared libraries compiled to
# WebAssembly with Debian's emscripten, one self-contained page) into
# build-web/, copies it into the Linux build folder for the Debian package,
# and tests it in Debian's Chromium, headless and offline, against the Linux
# build's crepulo-cli and the dialog layer's scenario table (node's test runner
# driving Chromium with playwright-core from the npm registry; no browser is
# downloaded).
#   scripts/web-check.sh [--packages-only | --build-only | --tests-only]
# --packages-only installs the packages and stops; --build-only stops before
# the tests in Chromium, with the page built and copied; --tests-only runs
# those tests alone, on what an earlier --build-only made, and builds nothing.
# Installs what it needs when it is missing (as root): the Debian packages
# emscripten, node-acorn and chromium (and nodejs with npm where no node is
# installed), and web/node_modules from web/package-lock.json.
# CREPULO_LINUX_BUILD names the Linux build folder (default build/); it is made
# with scripts/setup.sh when it holds no crepulo-cli yet.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build_dir=build-web
linux_build=${CREPULO_LINUX_BUILD:-build}
mode=${1:-all}
case $mode in
    all | --packages-only | --build-only | --tests-only) ;;
    *) echo "usage: $0 [--packages-only | --build-only | --tests-only]" >&2; exit 2 ;;
esac

# --- Packages -------------------------------------------------------------
packages=(emscripten node-acorn chromium)
command -v node >/dev/null && command -v npm >/dev/null || packages+=(nodejs npm)
source scripts/packages.sh
mapfile -t missing < <(missing_packages "${packages[@]}")
install_packages "${missing[@]}"
[ "$mode" = --packages-only ] && exit 0
# emscripten's JavaScript optimiser finds Debian's acorn here.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

page=$root/$build_dir/crepulo.html
scenarios=$root/$build_dir/scenarios.json
if [ "$mode" != --tests-only ]; then
    # npm writes node_modules/.package-lock.json at every install: older than the
    # committed lock file means the lock file changed since.
    if [ ! -f web/node_modules/.package-lock.json ] || [ web/package-lock.json -nt web/node_modules/.package-lock.json ]; then
        echo "== npm ci (web/)"
        # npm trusts the system's certificate store, as apt and every other client
        # here do, not only the authorities it brings along.
        cafile=/etc/ssl/certs/ca-certificates.crt
        if [ -z "${npm_config_cafile:-}" ] && [ -f "$cafile" ] && [ "$(npm config get cafile 2>/dev/null)" = null ]; then
            export npm_config_cafile=$cafile
        fi
        (cd web && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund)
    fi

    # --- Builds ---------------------------------------------------------------
    echo "== Linux crepulo-cli and the scenario table ($linux_build/)"
    if [ -x "$linux_build/cli/crepulo-cli" ]; then
        cmake --build "$linux_build" -j2 --target crepulo-cli dialog_scenarios_json
    else
        scripts/setup.sh "$linux_build"
    fi

    echo "== Browser page: build ($build_dir/)"
    emcmake cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCREPULO_WITH_QT=OFF \
        -DCREPULO_WITH_SKY=OFF -DCREPULO_BENCH=OFF -DBUILD_TESTING=OFF >/dev/null
    cmake --build "$build_dir" -j2
    # The scenarios that the layer, the Qt and the Windows dialog replay, for the page.
    "$linux_build/tests/dialog/dialog_scenarios_json" > "$scenarios.part"
    mv "$scenarios.part" "$scenarios"
    echo "crepulo.html: $(stat -c %s "$page") bytes"
    # The Debian package installs the page when the Linux build folder holds it.
    cp "$page" "$linux_build/crepulo.html"
fi
[ "$mode" = --build-only ] && exit 0

# --- Tests in Chromium ----------------------------------------------------
echo "== Tests in Chromium ($(/usr/bin/chromium --version 2>/dev/null || echo chromium))"
cd web
CREPULO_PAGE=$page CREPULO_CLI=$root/$linux_build/cli/crepulo-cli CREPULO_SCENARIOS=$scenarios node --test tests/
