#!/usr/bin/env bash
# Sets everything up and runs every test: a normal build in build/ and a build
# with AddressSanitizer and UndefinedBehaviorSanitizer in build-asan/.
set -euo pipefail
cd "$(dirname "$0")/.."
export QT_QPA_PLATFORM=offscreen
# One locale for everything, whatever the caller's (none, C, C.UTF-8,
# de_DE.UTF-8...): the tests set the locales they test themselves (the dialog
# tests the German one), and the Windows stage gives Wine an environment of its own.
unset LANGUAGE
export LC_ALL=C.UTF-8

echo "== Normal build (build/)"
scripts/setup.sh build
ctest --test-dir build -j2 --output-on-failure

# On a machine without a display, scripts/run.sh used to stop with status 1.
echo "== scripts/run.sh without a display: says so and prints the start-up table"
run_output=$(env -u DISPLAY -u WAYLAND_DISPLAY bash scripts/run.sh 2>&1) || {
    echo "FAILED: scripts/run.sh without a display ended with status $?" >&2
    exit 1
}
case $run_output in
    *"needs a display"*"Datum (Jahr-Monat-Tag)"$'\t'"Morgendämmerung"*) printf '%s\n' "$run_output" | sed -n '1,6p' ;;
    *) printf 'FAILED: scripts/run.sh without a display printed:\n%s\n' "$run_output" >&2; exit 1 ;;
esac

scripts/web-check.sh  # the browser page (build-web/): emscripten build, tests in Chromium; put into build/ for the package

echo "== Debian package: build, unpack into a temporary root, run the installed programs"
scripts/package-check.sh build

echo "== Windows cross build, tests under Wine, tables against the Linux build (build-windows/)"
scripts/windows-check.sh || {
    status=$?
    if [ "$status" -eq 3 ]; then echo "note: Wine not available, Windows tests not run"; else exit "$status"; fi
}

echo "== AddressSanitizer + UndefinedBehaviorSanitizer build (build-asan/)"
scripts/setup.sh build-asan -DCREPULO_SANITIZE=ON -DCREPULO_BENCH=OFF
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build-asan -j2 --output-on-failure

echo "== Fuzzing the record assembly (build-fuzz/)"
scripts/fuzz.sh 30

echo "== All test runs passed"
