#!/usr/bin/env bash
# Configures a build folder with CMake, once: a folder configured before with
# the same arguments is left as it is (CMake configures again by itself when a
# CMakeLists.txt changes), so that a second run of the test command spends no
# time configuring.
#   scripts/configure.sh BUILD_DIR [CMake arguments...]
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=$1
shift
configure=(cmake -S . -B "$build_dir" "$@")
stamp=$build_dir/configured-with.txt
if [ -f "$build_dir/CMakeCache.txt" ] && [ "$(cat "$stamp" 2>/dev/null)" = "${configure[*]}" ]; then
    exit 0
fi
rm -f "$stamp"
# Other arguments (another compiler above all) start from an empty cache:
# CMake keeps what it found before otherwise.
rm -rf "$build_dir/CMakeCache.txt" "$build_dir/CMakeFiles"
"${configure[@]}"
printf '%s\n' "${configure[*]}" >"$stamp"
