#!/usr/bin/env bash
# Whole-process start of crepulo-cli, measured with hyperfine against a C
# program that does nothing, in the same run: the CPU time (user + system) of a
# run of each (the mean of many runs) and their ratio. Then the shared libraries the table command
# loads, as the dynamic loader reports them (no Qt library among them).
#   bench/cli-start.sh [BUILD_DIR]          default build/
# CREPULO_CLI names another crepulo-cli to measure (e.g. an older build).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cli=${CREPULO_CLI:-$build/cli/crepulo-cli}
trivial=$build/bench/crepulo_trivial_start
for program in "$cli" "$trivial"; do
    [ -x "$program" ] || { echo "$program missing: build $build first" >&2; exit 2; }
done
command -v hyperfine >/dev/null || { echo "hyperfine missing (Debian package hyperfine)" >&2; exit 2; }

json=$(mktemp)
log=$(mktemp)
trap 'rm -f "$json" "$log"' EXIT
if ! hyperfine --style none --shell=none --warmup 30 --runs "${RUNS:-300}" --export-json "$json" \
        -n "trivial C program" "$trivial" \
        -n "crepulo-cli table --year 2009" "$cli table --year 2009" \
        -n "crepulo-cli --version" "$cli --version" >"$log" 2>&1; then
    cat "$log" >&2
    exit 1
fi

/usr/bin/python3 - "$json" <<'PY'
import json, sys
results = json.load(open(sys.argv[1]))["results"]
floor = results[0]["user"] + results[0]["system"]
print(f"{'command':32} {'cpu ms, mean':>13} {'wall ms, median':>16} {'cpu / trivial':>14}")
for r in results:
    cpu = r["user"] + r["system"]
    print(f"{r['command']:32} {cpu * 1e3:13.2f} {r['median'] * 1e3:16.2f} {cpu / floor:14.2f}")
PY

echo "Shared libraries loaded by: $cli table --year 2009"
LD_DEBUG=libs "$cli" table --year 2009 2>&1 >/dev/null | sed -n 's/.*calling init: //p' | sort -u
if LD_DEBUG=libs "$cli" table --year 2009 2>&1 >/dev/null | grep -q 'libQt'; then
    echo "a Qt library was loaded"
    exit 1
fi
echo "no Qt library loaded"
