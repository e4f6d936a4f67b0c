#!/usr/bin/env bash
# Builds the Debian package from an existing build folder, unpacks it into a
# temporary root and checks what it installs: the programs run and write a
# known table, a chart image with the true twilight, a year sheet, a settings
# check and a comparison (crepulo-cli's computing commands without loading
# Qt), the menu entry and the AppStream file validate, the icons are in the
# hicolor theme, and apt can satisfy the package's dependencies.
#   scripts/package-check.sh [BUILD_DIR]      default build/
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}

for tool in dpkg-deb appstreamcli desktop-file-validate pdfinfo pdftotext; do
    if ! command -v "$tool" >/dev/null; then
        echo "$tool missing: run scripts/setup.sh first" >&2
        exit 2
    fi
done

rm -f "$build"/crepulo_*.deb
cmake --build "$build" --target package >/dev/null
deb=$(ls "$build"/crepulo_*.deb)
echo "== $deb"
dpkg-deb --info "$deb" | grep -E "^ (Package|Version|Depends|Recommends):"

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"

fail() { echo "FAILED: $*" >&2; exit 1; }

for path in usr/bin/crepulo usr/bin/crepulo-cli usr/libexec/crepulo/crepulo-cli-paint \
            usr/share/applications/de.crepulo.Crepulo.desktop \
            usr/share/metainfo/de.crepulo.Crepulo.metainfo.xml \
            usr/share/icons/hicolor/16x16/apps/de.crepulo.Crepulo.png \
            usr/share/icons/hicolor/32x32/apps/de.crepulo.Crepulo.png \
            usr/share/icons/hicolor/48x48/apps/de.crepulo.Crepulo.png \
            usr/share/icons/hicolor/scalable/apps/de.crepulo.Crepulo.svg; do
    [ -e "$root/$path" ] || fail "the package lacks /$path"
done

# The browser page, when scripts/web-check.sh has put it into the build folder.
if [ -f "$build/crepulo.html" ]; then
    cmp -s "$build/crepulo.html" "$root/usr/share/crepulo/crepulo.html" \
        || fail "the package lacks /usr/share/crepulo/crepulo.html as built"
fi

[ "$("$root/usr/bin/crepulo" --version)" = "crepulo 1.0" ] || fail "crepulo --version"
[ "$("$root/usr/bin/crepulo-cli" --version)" = "crepulo-cli 1.0" ] || fail "crepulo-cli --version"

# The table of 21 June 2009 at the start-up place, byte for byte.
expected=$(printf 'Datum (Jahr-Monat-Tag)\tMorgend\344mmerung\tAbendd\344mmerung\r\n2009-06-21\t\t04:34\t\t22:40\r\n' | od -An -tx1)
actual=$("$root/usr/bin/crepulo-cli" table --year 2009 --month 6 --day 21 | od -An -tx1)
[ "$expected" = "$actual" ] || fail "the installed crepulo-cli wrote another table"
[ "$("$root/usr/bin/crepulo-cli" table --country Österreich --place Wien --year 2012 | wc -c)" = 9571 ] \
    || fail "the installed crepulo-cli wrote a leap-year table of another size"

# The chart and the year sheet paint in the installed helper.
cli=$root/usr/bin/crepulo-cli
"$cli" chart --year 2009 --true --output "$root/chart.png" || fail "the installed crepulo-cli chart --true"
[ "$(head -c 8 "$root/chart.png" | od -An -tx1)" = " 89 50 4e 47 0d 0a 1a 0a" ] \
    || fail "the installed crepulo-cli chart wrote no PNG image"
"$cli" sheet --year 2009 --output "$root/blatt.pdf" || fail "the installed crepulo-cli sheet"
grep -q '^Pages: *2$' <<<"$(pdfinfo "$root/blatt.pdf")" || fail "the installed crepulo-cli sheet wrote no two-page PDF"
fingerprint=$("$cli" table --year 2009 | sha256sum | cut -c1-16)
grep -q "SHA-256 der Textdatei: $fingerprint" <<<"$(pdftotext "$root/blatt.pdf" -)" \
    || fail "the installed crepulo-cli sheet does not carry the table's fingerprint"

# The settings check and the comparison with the true twilight.
"$cli" check --year 2009 --format json \
    | python3 -c 'import json, sys; sys.exit(json.load(sys.stdin) != {"findings": []})' \
    || fail "the installed crepulo-cli check found something for the start-up values"
grep -q '"kind": "truncation"' <<<"$("$cli" check --year 2009 --longitude 6.95 --latitude 51.5 --format json)" \
    || fail "the installed crepulo-cli check missed the dropped decimals"
[ "$("$cli" compare --longitude 6.95 --latitude 51.5 --year 2009 --month 6 --day 21 --format csv | tail -n 1)" \
  = $'2009-06-21,04:34,04:27:03,-7.0,22:40,22:40:57,1.0,2009-06-21T04:27:03+02:00,2009-06-21T22:40:57+02:00\r' ] \
    || fail "the installed crepulo-cli compare"

# The computing commands load no Qt library.
for command in "table --year 2009" "table --year 2009 --format ics" "check --year 2009" "compare --year 2009"; do
    # shellcheck disable=SC2086  # the words of the command
    loaded=$(LD_DEBUG=libs "$cli" $command 2>&1 >/dev/null)
    grep -q 'libc\.so' <<<"$loaded" || fail "the dynamic loader named no library of crepulo-cli $command"
    if grep -q 'libQt' <<<"$loaded"; then fail "the installed crepulo-cli $command loads Qt"; fi
done

# The desktop program starts and keeps running until it is stopped.
set +e
QT_QPA_PLATFORM=offscreen timeout 3 "$root/usr/bin/crepulo" >/dev/null 2>&1
status=$?
set -e
[ "$status" = 124 ] || fail "the installed crepulo ended by itself with status $status"

desktop-file-validate "$root/usr/share/applications/de.crepulo.Crepulo.desktop" | grep -v "hint:" || true
desktop-file-validate "$root/usr/share/applications/de.crepulo.Crepulo.desktop" >/dev/null \
    || fail "desktop entry"
appstreamcli validate --no-net "$root/usr/share/metainfo/de.crepulo.Crepulo.metainfo.xml" >/dev/null \
    || fail "AppStream metainfo"

# Every dependency must be a Debian package apt can install here.
apt-get install --simulate --no-install-recommends "$PWD/$deb" >/dev/null 2>&1 \
    || apt-get install --simulate --no-install-recommends "$PWD/$deb" || fail "dependencies cannot be satisfied"

echo "== Package check passed: installs, runs, validates"
