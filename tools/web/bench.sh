#!/bin/sh
# The frame benchmark (tools/framebench) built for the browser and run in headless Chromium,
# and the native one on the plain scalar passes in the same run, for comparison:
# sh tools/web/bench.sh [--build DIR] [frames]. DIR is a browser build other than
# build-web/game (one configured with other options). Prints both tables, then the browser's
# heaviest rows as ratios to the native ones.
set -e
cd "$(dirname "$0")/../.."
ROOT=$(pwd)
WEB=build-web/game
if [ "$1" = "--build" ]; then
  WEB=$2
  shift 2
fi
FRAMES=${1:-300}
sh tools/web.sh --build-only >/dev/null
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
export NODE_OPTIONS="--no-experimental-fetch"
JOBS=$(nproc); [ "$JOBS" -gt 8 ] && JOBS=8
cmake --build "$WEB" --target framebench -j"$JOBS" >/dev/null
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target framebench -j"$JOBS" >/dev/null
sh tools/web/npm.sh
WORK=$(mktemp -d)
SERVER=""
cleanup() { [ -n "$SERVER" ] && kill "$SERVER" 2>/dev/null; rm -rf "$WORK"; }
trap cleanup EXIT INT TERM

echo "native, scalar passes:"
build/tools/framebench/framebench --scalar "$FRAMES" | tee "$WORK/native.txt"
. tools/web/serving.sh
serve --tests "$WEB"
echo "browser ($WEB):"
(cd tools/web/test && node bench.mjs "${URL}bench.html?frames=$FRAMES") | tee "$WORK/web.txt"

# The heaviest row of each kind, browser median over native median.
awk '
  function heavier(kind, ms) { if (!((FILENAME, kind) in worst) || ms > worst[FILENAME, kind]) worst[FILENAME, kind] = ms }
  NF >= 6 && $(NF) ~ /x$/ && $(NF - 1) ~ /x$/ {
    ms = $(NF - 4)
    if ($1 == "world:") heavier("world", ms)
    else if ($1 == "frame:") heavier("frame", ms)
    else if ($0 ~ /^dissolve: frame/) heavier("dissolve", ms)
    else if ($0 ~ /^text box frame/) heavier("textbox", ms)
    else if ($0 ~ /^title: drawn/) heavier("title", ms)
  }
  END {
    line = "browser/native scalar, heaviest rows:"
    n = split("world frame dissolve textbox title", order, " ")
    for (i = 1; i <= n; i++) {
      k = order[i]
      if (worst[ARGV[1], k] > 0) line = line sprintf("  %s %.2f", k, worst[ARGV[2], k] / worst[ARGV[1], k])
    }
    print line
  }' "$WORK/native.txt" "$WORK/web.txt"
