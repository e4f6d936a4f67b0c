#!/usr/bin/env bash
# Sets everything up, builds into build/ and starts the desktop program
# (build/app/crepulo). It needs a display (X11 or Wayland); on a machine
# without one, it says so and prints the program's start-up table through
# the command line (build/cli/crepulo-cli table) instead, and exits 0.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh build >/dev/null
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    {
        echo "The desktop program crepulo needs a display (X11 or Wayland), and neither DISPLAY nor"
        echo "WAYLAND_DISPLAY is set. Here is its start-up table from the command line instead"
        echo "(build/cli/crepulo-cli table; \"build/cli/crepulo-cli table --help\" shows its options):"
        echo
    } >&2
    # The table file is Windows-1252 with CR LF line ends; the terminal gets UTF-8 lines.
    build/cli/crepulo-cli table | iconv -f WINDOWS-1252 -t UTF-8 | tr -d '\r'
    exit 0
fi
exec build/app/crepulo "$@"
