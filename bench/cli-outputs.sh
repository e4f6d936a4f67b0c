#!/usr/bin/env bash
# Whole-process times of crepulo-cli's outputs for a year, measured with
# hyperfine in ONE run so that the figures stand side by side: a C program that
# does nothing (the floor), table (the text file), table --format ics, sheet
# (the year sheet as PDF, painted in crepulo-cli-paint), compare and check (the
# true twilight at a typed position) and chart --true. For each: the median
# wall time, the CPU time (user + system, mean of the runs) and the CPU time
# against the floor's.
#   bench/cli-outputs.sh [BUILD_DIR]          default build/
# RUNS sets the number of runs of each command (default 100).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cli=$build/cli/crepulo-cli
trivial=$build/bench/crepulo_trivial_start
for program in "$cli" "$trivial" "$build/cli/crepulo-cli-paint"; do
    [ -x "$program" ] || { echo "$program missing: build $build first" >&2; exit 2; }
done
command -v hyperfine >/dev/null || { echo "hyperfine missing (Debian package hyperfine)" >&2; exit 2; }
"$cli" compare --help >/dev/null 2>&1 || { echo "$cli has no compare command (built without sky/)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
place="--longitude 6.95 --latitude 51.5 --timezone 1"
if ! hyperfine --style none --shell=none --warmup 10 --runs "${RUNS:-100}" --export-json "$work/times.json" \
        -n "trivial C program" "$trivial" \
        -n "table --year 2009" "$cli table --year 2009" \
        -n "table --year 2009 --format ics" "$cli table --year 2009 --format ics" \
        -n "sheet --year 2009" "$cli sheet --year 2009 --output $work/blatt.pdf" \
        -n "compare --year 2009 (6.95 E, 51.5 N)" "$cli compare --year 2009 $place" \
        -n "check --year 2009 (6.95 E, 51.5 N)" "$cli check --year 2009 $place" \
        -n "chart --year 2009 --true" "$cli chart --year 2009 $place --true --output $work/grafik.png" \
        >"$work/log" 2>&1; then
    cat "$work/log" >&2
    exit 1
fi

/usr/bin/python3 - "$work/times.json" <<'PY'
import json, sys
results = json.load(open(sys.argv[1]))["results"]
floor = results[0]["user"] + results[0]["system"]
print(f"{'crepulo-cli ...':40} {'wall ms, median':>16} {'cpu ms, mean':>13} {'cpu / trivial':>14}")
for r in results:
    cpu = r["user"] + r["system"]
    print(f"{r['command']:40} {r['median'] * 1e3:16.2f} {cpu * 1e3:13.2f} {cpu / floor:14.2f}")
PY
