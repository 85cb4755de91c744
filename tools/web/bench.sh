#!/bin/sh
# The frame benchmark (tools/framebench) built for the browser and run in headless Chromium:
# sh tools/web/bench.sh [frames]. Prints the same table as build/tools/framebench/framebench.
set -e
cd "$(dirname "$0")/../.."
sh tools/web.sh --build-only >/dev/null
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
export NODE_OPTIONS="--no-experimental-fetch"
cmake --build build-web/game --target framebench -j"$(nproc)" >/dev/null
(cd tools/web/test && npm ci --no-audit --no-fund --loglevel=error)
PORT=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -m http.server "$PORT" --bind 127.0.0.1 --directory build-web/game >/dev/null 2>&1 &
SERVER=$!
trap 'kill $SERVER 2>/dev/null' EXIT INT TERM
sleep 1
cd tools/web/test
node bench.mjs "http://127.0.0.1:$PORT/bench.html?frames=${1:-300}"
