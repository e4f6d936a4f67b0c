#!/usr/bin/env bash
# Installs the Debian packages Crepulo needs (only those missing), then
# configures (once per build folder and arguments) and builds the project
# with CMake.
#   scripts/setup.sh [BUILD_DIR] [extra CMake arguments...]
#   scripts/setup.sh --packages-only    only the packages (and the German locale)
# BUILD_DIR defaults to build/ in the project folder.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-svg-dev libgl-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    fonts-liberation2 xvfb xauth locales
    # Not needed by the program: fonts that many machines have and that would
    # take "Helvetica" and the sans-serif default, so the tests always meet them.
    fonts-urw-base35 fonts-dejavu-core
    clang-14 libclang-rt-14-dev
    qt6-translations-l10n dpkg-dev appstream desktop-file-utils
    poppler-utils python3-icalendar python3-jsonschema
    liberfa-dev python3-ephem nlohmann-json3-dev
    # Not needed by the program: a compiler cache, so that a second build of
    # unchanged sources (the sanitizer build, another clone) costs nothing.
    ccache
)
source scripts/packages.sh
mapfile -t missing < <(missing_packages "${packages[@]}")
install_packages "${missing[@]}"

# A German locale, so that tests can show the program ignores the decimal comma.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
    localedef -i de_DE -f UTF-8 de_DE.UTF-8 || echo "note: no German locale could be made"
fi

[ "${1:-}" = --packages-only ] && exit 0

build_dir=${1:-build}
shift || true
scripts/configure.sh "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
cmake --build "$build_dir" -j2
