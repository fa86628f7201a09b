#!/usr/bin/env bash
# Takes the pictures of the loans for docs/ on a virtual X display, at 1920x1080 and 1366x768: the
# editor with its panel of loans and purchase, and the loans screen.
#   scripts/loans_screenshots.sh [build folder]   (default build/tools)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build/tools}
cmake -S "$here" -B "$build" -G Ninja -DBRIVANTO_TOOLS=ON >/dev/null
cmake --build "$build" --target brivanto_loans_screenshots >/dev/null
. "$here/scripts/virtual_display.sh"
for size in 1920x1080 1366x768; do
    work=$(mktemp -d)
    server=""
    start_virtual_display "${size}x24" "$work"
    ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=xcb \
        "$build/scripts/loans_screenshots/brivanto_loans_screenshots" "$work"
    kill "$server"
    wait "$server" 2>/dev/null || true
    mkdir -p "$here/docs/screens-$size"
    cp "$work/loans_editor.png" "$work/loans.png" "$here/docs/screens-$size/"
    rm -rf "$work"
done
echo "pictures written to $here/docs/screens-1920x1080 and docs/screens-1366x768"
