#!/usr/bin/env bash
# Whole-process times of crepulo-cli, measured with hyperfine in ONE run so that
# the figures stand side by side: a C program that does nothing (the floor), the
# start (table and --version for a year), and the outputs of a year: table
# --format ics, sheet (the year sheet as PDF, painted in crepulo-cli-paint),
# compare and check (the true twilight at a typed position) and chart --true,
# where the build has them. For each: the median wall time, the CPU time (user +
# system, mean of the runs) and the CPU time against the floor's. Then the
# shared libraries the table command loads, as the dynamic loader reports them:
# no Qt library may be among them.
#   bench/cli-process.sh [BUILD_DIR]          default build/
# RUNS sets the number of runs of each command (default 100); CREPULO_CLI names
# another crepulo-cli to measure (e.g. an older build).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cli=${CREPULO_CLI:-$build/cli/crepulo-cli}
trivial=$build/bench/crepulo_trivial_start
for program in "$cli" "$trivial"; do
    [ -x "$program" ] || { echo "$program missing: build $build first" >&2; exit 2; }
done
command -v hyperfine >/dev/null || { echo "hyperfine missing (Debian package hyperfine)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
place="--longitude 6.95 --latitude 51.5 --timezone 1"
commands=(
    -n "trivial C program" "$trivial"
    -n "table --year 2009" "$cli table --year 2009"
    -n "crepulo-cli --version" "$cli --version"
    -n "table --year 2009 --format ics" "$cli table --year 2009 --format ics"
)
if "$cli" sheet --help >/dev/null 2>&1; then
    commands+=(-n "sheet --year 2009" "$cli sheet --year 2009 --output $work/blatt.pdf")
fi
if "$cli" compare --help >/dev/null 2>&1; then
    commands+=(
        -n "compare --year 2009 (6.95 E, 51.5 N)" "$cli compare --year 2009 $place"
        -n "check --year 2009 (6.95 E, 51.5 N)" "$cli check --year 2009 $place"
        -n "chart --year 2009 --true" "$cli chart --year 2009 $place --true --output $work/grafik.png"
    )
fi
if ! hyperfine --style none --shell=none --warmup 10 --runs "${RUNS:-100}" --export-json "$work/times.json" \
        "${commands[@]}" >"$work/log" 2>&1; then
    cat "$work/log" >&2
    exit 1
fi

/usr/bin/python3 - "$work/times.json" <<'PY'
import json, sys
results = json.load(open(sys.argv[1]))["results"]
floor = results[0]["user"] + results[0]["system"]
print(f"{'command':40} {'wall ms, median':>16} {'cpu ms, mean':>13} {'cpu / trivial':>14}")
for r in results:
    cpu = r["user"] + r["system"]
    print(f"{r['command']:40} {r['median'] * 1e3:16.2f} {cpu * 1e3:13.2f} {cpu / floor:14.2f}")
PY

echo "Shared libraries loaded by: $cli table --year 2009"
loaded=$(LD_DEBUG=libs "$cli" table --year 2009 2>&1 >/dev/null)
sed -n 's/.*calling init: //p' <<<"$loaded" | sort -u
if grep -q 'libQt' <<<"$loaded"; then
    echo "a Qt library was loaded"
    exit 1
fi
echo "no Qt library loaded"
