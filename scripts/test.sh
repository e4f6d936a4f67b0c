#!/usr/bin/env bash
# Sets everything up and runs every test: a normal build in build/ with its
# tests, the browser page in headless Chromium, the Debian package check, the Windows cross build with its tests
# under Wine, a build with AddressSanitizer and UndefinedBehaviorSanitizer in
# build-asan/ with its tests, and 30 seconds of fuzzing.
#
# The normal build's packages come first; the browser's and Windows' are
# installed in the background while the normal build compiles (the download
# and unpacking wait mostly on the network and the disk). Then three lanes run
# side by side, so that the browser and Wine, which mostly wait or use one
# core, run beside the tests, the sanitizer build and the fuzzer:
#   lane 1: the normal build's tests, the sanitizer build and its tests
#   lane 2: browser page build, package check, then the page's tests in
#           Chromium and fuzzing
#   lane 3: the Windows stage (and its self-test), once the page it puts into
#           its zip file is built
# Only lane 2 builds anything in build/ (the page copied in, a package), and
# before lane 3 starts (which builds the Linux crepulo-cli there when it is
# out of date); lane 1 only runs what is there. Each stage writes its output
# to build-logs/STAGE.log, printed whole when the stage ends with its time
# and the time since the start; a lane stops at its first failing stage, and
# the command fails when a stage failed.
set -euo pipefail
cd "$(dirname "$0")/.."
export QT_QPA_PLATFORM=offscreen
# One locale for everything, whatever the caller's (none, C, C.UTF-8,
# de_DE.UTF-8...): the tests set the locales they test themselves (the dialog
# tests the German one), and the Windows stage gives Wine an environment of its own.
unset LANGUAGE
export LC_ALL=C.UTF-8
# The compiler cache (CMakeLists.txt uses it where installed) also hits for a
# clone in another folder: paths below the project folder count relative to
# it, and the working folder that -g writes into the objects is not hashed.
export CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=1

log_dir=$PWD/build-logs
mkdir -p "$log_dir"

# --- Stages -----------------------------------------------------------------
# run_stage NAME TITLE COMMAND...: runs one stage with its output going into
# build-logs/NAME.log, and returns the stage's status. Alone (live=1) the
# output is shown as it comes; beside other stages the log is printed whole
# when the stage ends.
live=1
run_stage() {
    local name=$1 title=$2 status=0 start=$SECONDS
    shift 2
    if [ "$live" = 1 ]; then
        echo "== $title"
        "$@" 2>&1 </dev/null | tee "$log_dir/$name.log" || status=$?
    else
        "$@" >"$log_dir/$name.log" 2>&1 </dev/null || status=$?
    fi
    {
        if [ "$live" != 1 ]; then
            echo "== $title"
            cat "$log_dir/$name.log"
        fi
        if [ "$status" = 0 ]; then
            echo "-- $name passed in $((SECONDS - start)) s (at $SECONDS s)"
        else
            echo "-- $name FAILED with status $status after $((SECONDS - start)) s (at $SECONDS s; log: build-logs/$name.log)"
        fi
    } | print_whole
    return "$status"
}

# Writes what it reads to standard output in one go once its input ends, so
# that the logs of two lanes never interleave line by line.
print_whole() {
    local text
    text=$(cat; echo x)
    exec 9>>"$log_dir/.print-lock"
    flock 9
    printf '%s' "${text%x}"
    flock -u 9
}

# Stage functions run where "set -e" does not reach (their status is tested),
# so every step says itself what a failure means.
normal_build() {
    scripts/setup.sh build || return 1
    # On a machine without a display, scripts/run.sh used to stop with status 1.
    echo "-- scripts/run.sh without a display: says so and prints the start-up table"
    local run_output
    run_output=$(env -u DISPLAY -u WAYLAND_DISPLAY bash scripts/run.sh 2>&1) || {
        echo "FAILED: scripts/run.sh without a display ended with status $?"
        return 1
    }
    case $run_output in
        *"needs a display"*"Datum (Jahr-Monat-Tag)"$'\t'"Morgendämmerung"*) printf '%s\n' "$run_output" | sed -n '1,6p' ;;
        *) printf 'FAILED: scripts/run.sh without a display printed:\n%s\n' "$run_output"; return 1 ;;
    esac
}

normal_tests() { ctest --test-dir build -j2 --output-on-failure; }

# Compiled by Clang: the same sanitizers as GCC's, in about half of GCC's
# compile time (the build is made from nothing on a fresh machine), and its
# line tables are all the reports' stack traces need.
sanitizer_build() {
    scripts/setup.sh build-asan -DCREPULO_SANITIZE=ON -DCREPULO_BENCH=OFF -DCMAKE_CXX_COMPILER=clang++-14 \
        "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -gline-tables-only -DNDEBUG" || return 1
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
        ctest --test-dir build-asan -j2 --output-on-failure
}

package_check() { scripts/package-check.sh build; }

windows_stage() {
    local status=0
    CREPULO_LINUX_BUILD=build scripts/windows-check.sh || status=$?
    if [ "$status" = 3 ]; then
        echo "note: Wine not available, Windows tests not run"
        return 0
    fi
    [ "$status" = 0 ] || return "$status"
    # The stage's own comparison must notice a wrong table.
    echo "-- self-test: one place table planted wrong must fail the comparison"
    local self_test
    if self_test=$(CREPULO_LINUX_BUILD=build scripts/windows-check.sh --plant-wrong-table 2>&1); then
        printf '%s\nFAILED: the Windows check passed with a table planted wrong\n' "$self_test"
        return 1
    fi
    if ! grep -q '^DIFF  place table .* (planted wrong)' <<<"$self_test" \
        || ! grep -q '^FAILED: 1 of [0-9]* place tables differ' <<<"$self_test"; then
        printf '%s\nFAILED: the Windows check did not name the table planted wrong\n' "$self_test"
        return 1
    fi
    grep '^DIFF\|^FAILED' <<<"$self_test"
    echo "-- self-test passed: the planted table was found, and only it"
}

fuzzing() { scripts/fuzz.sh 30; }

# The browser page (build-web/): the emscripten build, which also puts the
# page into build/ for the package (so it runs before the package check), and
# the page's tests in Chromium.
web_build() { scripts/web-check.sh --build-only; }
web_tests() { scripts/web-check.sh --tests-only; }

# The packages of the browser and Windows stages, installed while the normal
# build runs. The stages wait for this to end (on a lock it holds) before
# they look for their packages themselves.
later_packages_lock=$log_dir/.later-packages.lock
later_packages() { scripts/web-check.sh --packages-only 7>&- && scripts/windows-check.sh --packages-only 7>&-; }
wait_for_later_packages() { flock "$later_packages_lock" true; }

lane1() {
    run_stage tests "Tests of the normal build (build/)" normal_tests || return 1
    run_stage sanitizer "AddressSanitizer + UndefinedBehaviorSanitizer build and its tests (build-asan/)" \
        sanitizer_build
}
lane2() {
    wait_for_later_packages
    run_stage web-build "Browser page: emscripten build (build-web/)" web_build || return 1
    run_stage package "Debian package: build, unpack into a temporary root, run the installed programs" \
        package_check || return 1
    lane3 &
    local lane3_pid=$! status=0
    run_stage web "Browser page: tests in headless Chromium" web_tests || status=1
    # The fuzzer uses one core for a fixed time: here, beside the sanitizer
    # build and Wine, rather than alone at the end.
    run_stage fuzz "Fuzzing the record assembly (build-fuzz/)" fuzzing || status=1
    wait "$lane3_pid" || status=1
    return "$status"
}
lane3() {
    run_stage windows "Windows cross build, tests under Wine, tables against the Linux build (build-windows/)" \
        windows_stage
}

# --- Run --------------------------------------------------------------------
run_stage packages "Packages of the normal build" scripts/setup.sh --packages-only || {
    echo "== FAILED after $SECONDS s: the packages of the normal build (log in build-logs/)" >&2
    exit 1
}
live=0
# The lock is taken here, before anything waits for it, and held by the
# background stage alone (its installers do not inherit it, so that nothing
# they might leave running could hold it).
exec 7>"$later_packages_lock"
flock 7
run_stage later-packages "Packages of the browser and Windows stages (while the normal build runs)" \
    later_packages &
later_packages_pid=$!
exec 7>&-

run_stage build "Normal build (build/), and scripts/run.sh without a display" normal_build || {
    wait "$later_packages_pid" || true
    echo "== FAILED after $SECONDS s: the normal build (log in build-logs/)" >&2
    exit 1
}

lane1 &
lane1_pid=$!
lane2 &
lane2_pid=$!
failed=""
wait "$lane1_pid" || failed+=" tests/sanitizer"
wait "$lane2_pid" || failed+=" browser/package/fuzzing/Windows"
wait "$later_packages_pid" || failed+=" packages"
if [ -n "$failed" ]; then
    echo "== FAILED after $SECONDS s:$failed (logs in build-logs/)" >&2
    exit 1
fi
echo "== All test runs passed in $SECONDS s"
