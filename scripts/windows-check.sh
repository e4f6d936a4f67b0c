#!/usr/bin/env bash
# Windows check: cross-builds the Qt-free libraries, their tests, crepulo-cli and
# the desktop program crepulo.exe for 64-bit Windows with Debian's mingw-w64
# into build-windows/ (with the zip file to hand out), runs the tests under
# Wine (the dialog tests on an Xvfb of their own), and compares tables written
# by crepulo-cli.exe under Wine with those of the Linux build
# (build/cli/crepulo-cli) byte for byte.
#   scripts/windows-check.sh [--plant-wrong-table | --packages-only]
# Installs the Debian packages it needs when they are missing (as root).
# Exit status: 0 all passed; 1 a build, a test or a comparison failed;
# 3 Wine is not available (the cross build was made, nothing could be run).
# CREPULO_LINUX_BUILD names the Linux build folder (default build/); it is made
# with scripts/setup.sh when it holds no crepulo-cli yet.
#
# --plant-wrong-table is the check's test of itself: it runs only the sweep
# over the gazetteer's first places, with one Linux table changed by a byte
# after it was written, and must fail naming that table ("(planted wrong)").
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build_dir=build-windows
linux_build=${CREPULO_LINUX_BUILD:-build}
plant_wrong=0
packages_only=0
case "${1:-}" in
    "") ;;
    --plant-wrong-table) plant_wrong=1 ;;
    --packages-only) packages_only=1 ;;
    *) echo "usage: $0 [--plant-wrong-table | --packages-only]" >&2; exit 2 ;;
esac

# --- Packages -------------------------------------------------------------
build_packages=(
    cmake ninja-build
    g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev
    googletest ccache
)
wine_packages=(wine64 xvfb fonts-wine)

source scripts/packages.sh
mapfile -t missing < <(missing_packages "${build_packages[@]}" "${wine_packages[@]}")
if ! install_packages "${missing[@]}"; then
    # Wine may be the one that cannot be had: the cross build still can.
    mapfile -t missing < <(missing_packages "${build_packages[@]}")
    install_packages "${missing[@]}" || {
        echo "FAILED: the cross-build packages could not be installed: ${missing[*]}" >&2
        exit 1
    }
fi
[ $packages_only = 1 ] && exit 0

# --- Cross build ----------------------------------------------------------
echo "== Windows cross build ($build_dir/)"
# The zip takes the browser page when the browser check has built it (the test
# command runs that check first).
web_page=$root/build-web/crepulo.html
[ -f "$web_page" ] || web_page=""
# Optimised as RelWithDebInfo, without its debug information: GCC makes the
# same machine code either way (crepulo.exe is stripped when linked), and
# compiling and linking the tests without it take a third less time.
scripts/configure.sh "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -DNDEBUG" \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
    -DCREPULO_WITH_QT=OFF -DCREPULO_BENCH=OFF -DCREPULO_GTEST_FROM_SOURCE=ON -DCREPULO_WEB_PAGE="$web_page" >/dev/null
cmake --build "$build_dir" -j2

win_cli=$root/$build_dir/cli/crepulo-cli.exe
tests=(tests/core/core_tests.exe tests/locations/locations_tests.exe tests/schedule/schedule_tests.exe
       tests/cli/cli_option_tests.exe tests/net/net_core_tests.exe tests/dialog/dialog_tests.exe
       tests/chart/crepulo_chart_scene_tests.exe tests/win32/win32_net_tests.exe)
for t in "$win_cli" "${tests[@]/#/$root/$build_dir/}"; do
    [ -f "$t" ] || { echo "FAILED: $t was not built" >&2; exit 1; }
done

# --- Wine -----------------------------------------------------------------
# Debian 12 keeps wine64 and its server in /usr/lib/wine, off the PATH.
wine=$(command -v wine64 || true)
if [ -z "$wine" ] && [ -x /usr/lib/wine/wine64 ]; then wine=/usr/lib/wine/wine64; fi
wineserver=$(command -v wineserver || true)
if [ -z "$wineserver" ] && [ -x /usr/lib/wine/wineserver64 ]; then wineserver=/usr/lib/wine/wineserver64; fi
if [ -z "$wine" ]; then
    echo "Wine not available: the Windows build was made but its tests and tables were not checked."
    exit 3
fi

# Wine runs in an environment of its own, built here from nothing, so that
# nothing of the caller's reaches it. Above all the locale: Wine turns the Unix
# command line into the program's UTF-16 arguments, and Windows file names
# into Unix ones, through the code set of the Unix locale. Under no locale (a
# fresh root, a container) that code set is ASCII, and "Österreich" arrives as
# "C\x16sterreich", a file "Ä.txt" cannot be made. A real Windows hands the
# program UTF-16 directly; C.UTF-8 (always there on Debian) gives the same here.
# Also: a prefix and a home folder of our own inside the build folder (Wine
# writes menu and file-type folders into the home); no display, no Mono or
# Gecko installer, no menu entries, no debug chatter.
wine_prefix=$root/$build_dir/wine-prefix
wine_home=$root/$build_dir/wine-home
mkdir -p "$wine_home"
in_wine_home() {
    env -i PATH=/usr/local/bin:/usr/bin:/bin LC_ALL=C.UTF-8 \
        HOME="$wine_home" XDG_CONFIG_HOME="$wine_home/.config" XDG_DATA_HOME="$wine_home/.local/share" \
        XDG_CACHE_HOME="$wine_home/.cache" \
        WINEPREFIX="$wine_prefix" WINEARCH=win64 WINEDEBUG=-all \
        WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d" \
        ${SOURCE_DATE_EPOCH+SOURCE_DATE_EPOCH="$SOURCE_DATE_EPOCH"} "$@"  # a fixed creation time reaches Wine too
}

# Every Windows process starts with address space randomisation off
# (setarch -R, inherited by the server and every process Wine starts).
# Debian's wine64 has no preloader: the loader is a plain program at the fixed
# address 0x7d000000, and the kernel starts its heap at a random place up to
# 1 GiB above it. About one start in 1,500 that heap lies across 0x7ffe0000,
# where every Windows process must map the page of shared user data; the new
# process then dies before the program runs ("failed to map the shared user
# data: c0000018"). Started by cmd, that showed as "Can't recognize ... as an
# internal or external command" and a missing table. Without randomisation
# the heap starts right after the loader, far below that page, every time.
wine_cmd() { in_wine_home setarch -R "$@"; }

stop_wineserver() {
    if [ -n "$wineserver" ]; then wine_cmd "$wineserver" -k 2>/dev/null || true; fi
}
trap stop_wineserver EXIT

if [ ! -f "$wine_prefix/system.reg" ]; then
    echo "== Creating the Wine prefix ($build_dir/wine-prefix/)"
    wine_cmd timeout 300 "$wine" wineboot --init </dev/null >/dev/null 2>&1 || {
        echo "FAILED: the Wine prefix could not be created" >&2
        exit 1
    }
fi
# The dialogs' font "MS Shell Dlg" is Tahoma, on Windows as in Wine. Wine's
# own Tahoma (fonts-wine) is only found in the prefix's font folder; without
# it Wine takes whatever sans-serif face the machine has (Liberation Sans: 12
# pixels for 8 dialog units down instead of Windows' 13), and the dialog's
# size, its chart frame among it, would depend on the machine.
mkdir -p "$wine_prefix/drive_c/windows/Fonts"
for font in tahoma.ttf tahomabd.ttf; do
    if [ -f "/usr/share/wine/fonts/$font" ] && ! cmp -s "/usr/share/wine/fonts/$font" "$wine_prefix/drive_c/windows/Fonts/$font"; then
        cp "/usr/share/wine/fonts/$font" "$wine_prefix/drive_c/windows/Fonts/$font"
    fi
done
# No window manager runs on the dialog tests' X server. Wine lets a window
# manager frame its top-level windows by default, and whenever such a window
# is shown or hidden it waits up to two seconds for the manager's answer:
# with none, each dialog test spent two seconds waiting for nobody (124 s for
# 42 tests). Unmanaged, Wine draws the frames itself and waits for nothing;
# the dialogs and their client areas, which the tests read and grab, are the
# same.
if ! grep -q '^"Managed"="N"' "$wine_prefix/user.reg" 2>/dev/null; then
    wine_cmd timeout 120 "$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f </dev/null >/dev/null 2>&1 || {
        echo "FAILED: Wine's window setting could not be made" >&2
        exit 1
    }
fi
# One server for the whole check: every start joins it instead of a server
# (and Wine's own services) starting and stopping between two programs. It
# stays 30 s after the last program, should this script be killed; the server
# left from making the prefix (or an earlier run) is stopped first.
if [ -n "$wineserver" ]; then
    stop_wineserver
    wine_cmd "$wineserver" -p30 </dev/null
fi
# And one Windows program that lives as long as this script: a command
# interpreter waiting for input on a pipe that only closes when the script
# ends. Whenever the last Windows program ends, Wine stops its own services
# (plugplay, winedevice...), and the next program starts them again with its
# own standard error; on a busy machine one of them at times crashed while
# stopping, and "wine: Unhandled page fault ... starting debugger..." landed
# in the standard error of a program that had done everything right.
exec 8> >(wine_cmd "$wine" cmd.exe >/dev/null 2>&1)

# wine_run DIR OUT ERR PROGRAM ARGS...: runs a Windows program in DIR, its
# standard output into OUT and its standard error into ERR (both relative to
# DIR unless absolute), for at most
# $wine_timeout seconds, on the X display $wine_display if set; returns its status. Every Wine step goes through here.
# A start that did not happen (a failure status, but nothing on standard
# output and nothing on standard error except the Wine loader's own complaint)
# is tried again, three times in all, and noted in $retries_file. A program
# that ran is never run again, whatever it wrote.
wine_timeout=60
retries_file=$root/$build_dir/wine-start-retries.txt
: >"$retries_file"
wine_run() {
    local dir=$1 out=$2 err=$3 attempt status
    shift 3
    case $out in /*) ;; *) out=$dir/$out ;; esac
    case $err in /*) ;; *) err=$dir/$err ;; esac
    for attempt in 1 2 3; do
        status=0
        (cd "$dir" && wine_cmd ${wine_display:+env DISPLAY=":$wine_display"} timeout "$wine_timeout" "$wine" "$@" \
            >"$out" 2>"$err" </dev/null) || status=$?
        if [ "$status" = 0 ] || [ "$status" = 124 ] || [ -s "$out" ] \
            || grep -qv '^wine: \(failed\|could not\|cannot\)\|^wine client error' "$err"; then
            return "$status"
        fi
        echo "note: Wine did not start $(basename "$1") $(printf '%q ' "${@:2}")(attempt $attempt, status $status):" \
            "$(head -c 200 "$err")" | tee -a "$retries_file" >&2
    done
    return "$status"
}

failures=0

if [ $plant_wrong = 0 ]; then
    echo "== Tests under Wine"
    for t in "${tests[@]}"; do
        echo "-- $t"
        log=$root/$build_dir/$(basename "$t" .exe).log
        status=0
        wine_timeout=600 wine_run "$root/$build_dir" "$log" "$log.err" "$t" --gtest_brief=1 || status=$?
        cat "$log" "$log.err"
        if [ "$status" != 0 ]; then
            echo "FAILED: $t (status $status)" >&2
            failures=$((failures + 1))
        fi
    done
fi

# --- The Linux build: the tables and charts to compare with ---------------
echo "== Linux crepulo-cli ($linux_build/)"
if [ -x "$linux_build/cli/crepulo-cli" ]; then
    cmake --build "$linux_build" -j2 --target crepulo-cli
else
    scripts/setup.sh "$linux_build"
fi
linux_cli=$root/$linux_build/cli/crepulo-cli

# --- The desktop program crepulo.exe -------------------------------------
# Its imports (only DLLs every Windows has), its size, the zip file to hand
# out, and its dialog tests under Wine on an X server of their own (Xvfb).
desktop_program=$root/$build_dir/win32/crepulo.exe
desktop_zip=$root/$build_dir/crepulo-1.0-windows-x64.zip
system_dlls="advapi32 comctl32 comdlg32 gdi32 imm32 kernel32 msvcrt ole32 oleaut32 shell32 shlwapi user32 uxtheme version winmm ws2_32"

check_desktop_files() {
    local problem="" dll size entries
    [ -f "$desktop_program" ] || { echo "FAILED: $desktop_program was not built" >&2; return 1; }
    for dll in $(x86_64-w64-mingw32-objdump -p "$desktop_program" | sed -n 's/^[[:space:]]*DLL Name: //p' |
                 tr 'A-Z' 'a-z' | sed 's/\.dll$//'); do
        case " $system_dlls " in
            *" $dll "*) ;;
            *) problem+=" imports $dll.dll;" ;;
        esac
    done
    size=$(stat -c %s "$desktop_program")
    [ "$size" -lt 3145728 ] || problem+=" $size bytes (3 MB at most);"
    if [ -f "$desktop_zip" ]; then
        local wanted="crepulo-1.0-windows-x64/LIESMICH.txt crepulo-1.0-windows-x64/crepulo-cli.exe"
        wanted+=" crepulo-1.0-windows-x64/crepulo.exe "
        [ -n "$web_page" ] && wanted+="crepulo-1.0-windows-x64/crepulo.html "
        entries=$(cmake -E tar tf "$desktop_zip" | LC_ALL=C sort | tr '\n' ' ')
        [ "$entries" = "crepulo-1.0-windows-x64/ $wanted" ] || [ "$entries" = "$wanted" ] ||
            problem+=" the zip holds: $entries;"
        if [ -n "$web_page" ]; then
            rm -rf "$build_dir/zip-check" && mkdir "$build_dir/zip-check"
            (cd "$build_dir/zip-check" && cmake -E tar xf "$desktop_zip")
            cmp -s "$build_dir/zip-check/crepulo-1.0-windows-x64/crepulo.html" "$web_page" ||
                problem+=" its crepulo.html is not build-web/crepulo.html;"
        fi
    else
        problem+=" no $build_dir/crepulo-1.0-windows-x64.zip;"
    fi
    if [ -n "$problem" ]; then
        echo "FAILED: crepulo.exe:$problem" >&2
        return 1
    fi
    echo "same  crepulo.exe: $size bytes, imports only system DLLs; zip holds both programs," \
        "$([ -n "$web_page" ] && echo "crepulo.html, ")LIESMICH.txt"
}

# An X server for the dialog tests: the first free display, which Xvfb
# names on a pipe once it accepts clients. No fixed wait, a bounded one.
xvfb_pid=""
xvfb_display=""
start_xvfb() {
    local fifo=$root/$build_dir/xvfb-display
    rm -f "$fifo"
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
    xvfb_pid=$!
    if ! read -r -t 60 xvfb_display <"$fifo" || [ -z "$xvfb_display" ]; then
        rm -f "$fifo"
        echo "FAILED: Xvfb did not start" >&2
        return 1
    fi
    rm -f "$fifo"
}
stop_xvfb() {
    if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
}

# The Linux charts that the dialog tests compare the charts grabbed from the
# screen with: the tests name their cases (name and crepulo-cli arguments,
# separated by tabs), the Linux crepulo-cli draws each into chart-grab/NAME.png.
make_linux_charts() {
    local dir=$root/$build_dir/chart-grab fields
    rm -rf "$dir"
    mkdir -p "$dir"
    # On the tests' display: the first program that loads user32 sets up
    # Wine's desktop for every later one, which without a display has none.
    if ! wine_display=$xvfb_display wine_run "$root/$build_dir" "$dir/cases.txt" "$dir/cases.err" \
        tests/win32/win32_tests.exe --chart-cases || [ ! -s "$dir/cases.txt" ]; then
        echo "FAILED: tests/win32/win32_tests.exe --chart-cases: $(head -c 300 "$dir/cases.err")" >&2
        return 1
    fi
    while IFS=$'\t' read -r -a fields; do
        if ! "$linux_cli" chart "${fields[@]:1}" --output "$dir/${fields[0]}.png"; then
            echo "FAILED: the Linux chart ${fields[0]}: crepulo-cli chart ${fields[*]:1}" >&2
            return 1
        fi
    done < <(tr -d '\r' <"$dir/cases.txt")
    echo "-- $(wc -l <"$dir/cases.txt") Linux charts for the screen comparison in $build_dir/chart-grab/"
}

run_desktop_tests() {
    if ! command -v Xvfb >/dev/null; then
        echo "FAILED: no Xvfb (Debian package xvfb) for the dialog tests" >&2
        return 1
    fi
    start_xvfb || return 1
    make_linux_charts || { stop_xvfb; return 1; }
    echo "-- tests/win32/win32_tests.exe (display :$xvfb_display)"
    local status=0
    (cd "$build_dir" && wine_cmd env DISPLAY=":$xvfb_display" timeout 900 "$wine" tests/win32/win32_tests.exe \
        --gtest_brief=1 </dev/null) || status=1
    stop_xvfb
    [ $status = 0 ] || echo "FAILED: tests/win32/win32_tests.exe" >&2
    return $status
}

if [ $plant_wrong = 0 ]; then
    echo "== The desktop program crepulo.exe"
    trap 'stop_wineserver; stop_xvfb' EXIT
    check_desktop_files || failures=$((failures + 1))
    run_desktop_tests || failures=$((failures + 1))
fi

# --- Tables: Windows against Linux, byte for byte -------------------------
compare_dir=$root/$build_dir/compare
rm -rf "$compare_dir"
mkdir -p "$compare_dir/linux" "$compare_dir/windows"

# Runs both programs with the same arguments, each in its own folder (so that
# --output files land side by side), and compares exit status, standard
# output byte for byte and standard error up to Windows' CR LF line ends.
# Every further "--file NAME" after "--" names an output file to compare too.
case_number=0
compare() {
    local args=() files=() seen_separator=0 a
    for a in "$@"; do
        if [ "$a" = "--" ]; then seen_separator=1; continue; fi
        if [ $seen_separator = 1 ]; then files+=("$a"); else args+=("$a"); fi
    done
    case_number=$((case_number + 1))
    local n=$case_number status_l=0 status_w=0 problem=""
    (cd "$compare_dir/linux" && timeout 60 "$linux_cli" "${args[@]}" >"$n.out" 2>"$n.err" </dev/null) || status_l=$?
    wine_run "$compare_dir/windows" "$n.out" "$n.err" "$win_cli" "${args[@]}" || status_w=$?
    [ "$status_l" = "$status_w" ] || problem+=" exit status $status_l (Linux) / $status_w (Windows);"
    cmp -s "$compare_dir/linux/$n.out" "$compare_dir/windows/$n.out" || problem+=" standard output differs;"
    tr -d '\r' <"$compare_dir/windows/$n.err" >"$compare_dir/windows/$n.err.lf"
    cmp -s "$compare_dir/linux/$n.err" "$compare_dir/windows/$n.err.lf" || problem+=" standard error differs;"
    local f
    for f in "${files[@]}"; do
        if [ ! -f "$compare_dir/linux/$f" ] || [ ! -f "$compare_dir/windows/$f" ]; then
            problem+=" \"$f\" missing;"
        elif ! cmp -s "$compare_dir/linux/$f" "$compare_dir/windows/$f"; then
            problem+=" \"$f\" differs;"
        fi
    done
    if [ -z "$problem" ]; then
        printf 'same  #%-2s exit %s, %6s bytes: %s\n' "$n" "$status_l" \
            "$(wc -c <"$compare_dir/linux/$n.out")" "${args[*]}"
    else
        printf 'DIFF  #%-2s %s:%s\n' "$n" "${args[*]}" "$problem" >&2
        failures=$((failures + 1))
    fi
}

if [ $plant_wrong = 0 ]; then
echo "== Tables of crepulo-cli.exe under Wine against the Linux build"
compare table --year 2009
compare table --year 2012
compare table --year 1900 --no-summer-time
compare table --year 2099 --month 12
compare table --year 2012 --month 2
compare table --year 2009 --month 6 --day 21
compare table --country Österreich --place Wien --year 2009
compare table --country Österreich --place Wien --year 2009 --month 3 --day 29
compare table --longitude 13.4 --latitude 52.5 --timezone 1 --year 2012 --month 2 \
    --morning-offset -15 --not-before 06:30 --evening-offset 10 --not-after 21:00
compare table --longitude -9 --latitude 38 --timezone 0 --year 2010 --morning-offset 60 --evening-offset -60 \
    --not-before 07:00 --not-after 19:30
compare table --longitude 25 --latitude 70 --timezone 2 --year 2016
compare table --longitude -150 --latitude -45 --timezone -10 --year 2024 --no-summer-time
compare table --country Spanien --place 3 --year 2024 --output "Tabelle Österreich Ä.txt" -- "Tabelle Österreich Ä.txt"
compare places
compare places --country Österreich
compare places --country Deutschland
compare table --help
compare table --country Atlantis --year 2009
compare table --year 2009 --month 2 --day 30
compare table --year 2009 --output "kein Ordner/Tabelle.txt"
compare table --year 2009 --format csv
compare table --country Österreich --place Wien --year 2009 --month 3 --format json
compare table --longitude 13.4 --latitude 52.5 --timezone 1 --year 2012 --month 2 --format json
# A fixed DTSTAMP, so that both calendars can be compared byte for byte.
SOURCE_DATE_EPOCH=1714521600 compare table --year 2009 --month 10 --format ics

# Umlauts whatever the caller's locale: without a locale of its own for Wine
# the Windows program received "Österreich" mangled and could not make
# "Ä.txt" under no locale or LANG=C, as on a fresh machine. Each run below
# gives the caller another locale; the Windows program must not notice.
echo "== Umlauts in arguments and file names under every locale of the caller"
for caller_locale in none C C.UTF-8 de_DE.UTF-8; do
    if ! (
        unset LANG LANGUAGE
        for v in $(compgen -e); do case $v in LC_*) unset "$v" ;; esac; done
        if [ "$caller_locale" != none ]; then export LANG=$caller_locale; fi
        before=$failures
        echo "-- caller's locale: $caller_locale"
        compare places --country Österreich
        compare table --country Österreich --place Wien --year 2009 --output "Wien Österreich Ä.txt" \
            -- "Wien Österreich Ä.txt"
        [ "$failures" = "$before" ]
    ); then
        failures=$((failures + 1))
    fi
    case_number=$((case_number + 2))
done
fi

# Every place of the gazetteer once, each in another year between 1900 and
# 2099, every third without summer time: different solar arithmetic (sine,
# cosine, arc cosine of two C libraries) must never move a minute. Each table
# is its own start of crepulo-cli.exe, watched like every other Wine step (no
# command interpreter in between, which could only say "Can't recognize" when
# a start failed). Two starts run at a time: Wine's server serves two about
# twice as fast as one after the other. With --plant-wrong-table only the
# first places, and one Linux table changed after it was written.
echo "== Every place of the gazetteer, Windows against Linux"
sweep_dir=$compare_dir/sweep
mkdir -p "$sweep_dir/linux" "$sweep_dir/windows"
tables=0
planted=""
# sweep_table NUMBER NAME ARGS...: runs crepulo-cli.exe for one table and
# writes what is wrong with it, if anything, into NUMBER.problem.
sweep_table() {
    local number=$1 name=$2 status=0 problem=""
    shift 2
    wine_run "$sweep_dir/windows" "$sweep_dir/windows/$name.out" "$sweep_dir/windows/$name.err" \
        "$win_cli" "$@" || status=$?
    [ "$status" = 0 ] || problem+=" exit status $status;"
    [ -s "$sweep_dir/windows/$name.out" ] && problem+=" wrote to standard output;"
    [ -s "$sweep_dir/windows/$name.err" ] && problem+=" said: $(head -c 200 "$sweep_dir/windows/$name.err");"
    if [ ! -f "$sweep_dir/windows/$name" ]; then
        problem+=" no table written;"
    elif ! cmp -s "$sweep_dir/linux/$name" "$sweep_dir/windows/$name"; then
        problem+=" the table differs$([ "$name" = "$planted" ] && echo " (planted wrong)");"
    fi
    if [ -n "$problem" ]; then
        echo "DIFF  place table $name: $*:$problem" >"$sweep_dir/windows/$number.problem"
    fi
    return 0
}
# The tables being made, oldest first (a plain "wait" would also wait for the
# command interpreter that keeps Wine's services alive).
pending=()
for country in $("$linux_cli" places | cut -f1); do
    places=$("$linux_cli" places --country "$country" | wc -l)
    for ((place = 0; place < places; place++)); do
        [ $plant_wrong = 1 ] && [ $tables = 5 ] && break 2
        year=$((1900 + (tables * 37) % 200))
        summer=()
        [ $((tables % 3)) = 2 ] && summer=(--no-summer-time)
        args=(table --country "$country" --place "$place" --year "$year" "${summer[@]}" --output "$country-$place.txt")
        name=$country-$place.txt
        (cd "$sweep_dir/linux" && "$linux_cli" "${args[@]}")
        if [ $plant_wrong = 1 ] && [ $tables = 2 ]; then
            # The last digit of the first morning time (byte 71: after the
            # heading, the date and two tabs) another: a minute off.
            digit=$(dd if="$sweep_dir/linux/$name" bs=1 skip=71 count=1 status=none)
            printf '%s' "$([ "$digit" = 0 ] && echo 1 || echo 0)" |
                dd of="$sweep_dir/linux/$name" bs=1 seek=71 conv=notrunc status=none
            planted=$name
        fi
        if [ ${#pending[@]} = 2 ]; then
            wait "${pending[0]}" || true
            pending=("${pending[@]:1}")
        fi
        sweep_table "$tables" "$name" "${args[@]}" &
        pending+=($!)
        tables=$((tables + 1))
    done
done
for pid in "${pending[@]}"; do wait "$pid" || true; done
sweep_differences=0
for ((number = 0; number < tables; number++)); do
    if [ -f "$sweep_dir/windows/$number.problem" ]; then
        [ $sweep_differences -lt 10 ] && cat "$sweep_dir/windows/$number.problem" >&2
        sweep_differences=$((sweep_differences + 1))
    fi
done
if [ $sweep_differences -gt 0 ]; then
    echo "FAILED: $sweep_differences of $tables place tables differ" >&2
    failures=$((failures + 1))
else
    echo "same  all $tables place tables"
fi
case_number=$((case_number + tables))

retries=$(wc -l <"$retries_file")
echo "Wine starts tried again: $retries$([ "$retries" -gt 0 ] && echo " (see $build_dir/wine-start-retries.txt)")"
if [ "$failures" -gt 0 ]; then
    echo "== Windows check FAILED after $SECONDS s: $failures failure(s); outputs in $build_dir/compare/" >&2
    exit 1
fi
echo "== Windows check passed in $SECONDS s: tests under Wine and $case_number tables byte-identical to the Linux build"
