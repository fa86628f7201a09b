#!/usr/bin/env bash
# Takes the pictures of the lookup on BoardGameGeek for docs/ (the search, the preview, the filled
# editor) offscreen, from the site's recorded answers served on 127.0.0.1:
#   scripts/lookup_screenshots.sh [build folder]   (default build/tools)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build/tools}
cmake -S "$here" -B "$build" -G Ninja -DBRIVANTO_TOOLS=ON -DBRIVANTO_TESTS=OFF >/dev/null
cmake --build "$build" --target brivanto_lookup_screenshots >/dev/null
QT_QPA_PLATFORM=offscreen "$build/scripts/lookup_screenshots/brivanto_lookup_screenshots" "$here/docs"
echo "pictures written to $here/docs"
