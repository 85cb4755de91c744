#!/bin/sh
# The frame benchmark (tools/framebench) built for the browser and run in headless Chromium:
# sh tools/web/bench.sh [frames]. Prints the same table as build/tools/framebench/framebench.
set -e
cd "$(dirname "$0")/../.."
ROOT=$(pwd)
sh tools/web.sh --build-only >/dev/null
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
export NODE_OPTIONS="--no-experimental-fetch"
JOBS=$(nproc); [ "$JOBS" -gt 8 ] && JOBS=8
cmake --build build-web/game --target framebench -j"$JOBS" >/dev/null
sh tools/web/npm.sh
. tools/web/serving.sh
serve --tests build-web/game
trap 'kill $SERVER 2>/dev/null' EXIT INT TERM
cd tools/web/test
node bench.mjs "${URL}bench.html?frames=${1:-300}"
