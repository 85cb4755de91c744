#!/bin/sh
# How long a first visit takes to show the title over a slow link (10 Mbit/s unless given):
# the build in build-web/game, and beside it in the same run any other build folders named
# (a copy of an older build, say), each served as a player gets it.
# Usage: sh tools/web/loadtime.sh [--mbit N] [--rounds N] [OTHERDIR...]
set -e
cd "$(dirname "$0")/../.."
ROOT=$(pwd)
MBIT=10
ROUNDS=3
while [ $# -gt 0 ]; do
  case "$1" in
    --mbit) MBIT=$2; shift 2 ;;
    --rounds) ROUNDS=$2; shift 2 ;;
    *) break ;;
  esac
done
JOBS=$(nproc); [ "$JOBS" -gt 8 ] && JOBS=8
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target snapshot -j"$JOBS" >/dev/null
sh tools/web.sh --build-only >/dev/null
sh tools/web/npm.sh
WORK=$(mktemp -d)
SERVERS=""
cleanup() { for p in $SERVERS; do kill "$p" 2>/dev/null || true; done; rm -rf "$WORK"; }
trap cleanup EXIT INT TERM
build/tools/snapshot/snapshot "$WORK/title2.png" --title 2
. tools/web/serving.sh
URLS=""
for dir in build-web/game "$@"; do
  serve "$dir"
  SERVERS="$SERVERS $SERVER"
  URLS="$URLS $URL"
done
cd tools/web/test
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
node loadtime.mjs "$MBIT" "$WORK/title2.png" "$ROUNDS" $URLS
