#!/bin/sh
# The frame pacing of the browser build against the native game, in one run: each starts a new
# game from the title and plays its opening for some seconds with no further key, and every
# shown picture's time is taken (natively under Xvfb by tools/web/pacelog.c preloaded, in
# headless Chromium at the canvas). Prints frames a second and the median, 10th and 90th
# percentile frame lengths of both, and the browser's ratio to the native figures.
# Usage: sh tools/web/pacing.sh [seconds]
set -e
cd "$(dirname "$0")/../.."
ROOT=$(pwd)
SECONDS_=${1:-12}
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO=sudo
JOBS=$(nproc); [ "$JOBS" -gt 8 ] && JOBS=8
missing=""
for p in xvfb xdotool gcc; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -n "$missing" ] && DEBIAN_FRONTEND=noninteractive $SUDO apt-get -o DPkg::Lock::Timeout=600 \
  install -y -q --no-install-recommends $missing
sh tools/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target orlena -j"$JOBS" >/dev/null
sh tools/web.sh --build-only >/dev/null
sh tools/web/npm.sh

WORK=$(mktemp -d)
PIDS=""
cleanup() { for p in $PIDS; do kill "$p" 2>/dev/null || true; done; rm -rf "$WORK"; }
trap cleanup EXIT INT TERM
gcc -shared -fPIC -O2 -o "$WORK/pacelog.so" tools/web/pacelog.c -ldl

# Native, in a window on a display of its own, on the data through a folder of its own so no
# save is found (START, as in a fresh browser) and none is left behind.
exec 3>"$WORK/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
PIDS="$!"
for _ in $(seq 50); do [ -s "$WORK/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$WORK/display")"
mkdir -p "$WORK/home" "$WORK/data"
for d in data/*/; do ln -s "$ROOT/$d" "$WORK/data/$(basename "$d")"; done
HOME="$WORK/home" XDG_DATA_HOME="$WORK/home/data" XDG_CONFIG_HOME="$WORK/home/config" \
  ORLENA_PACELOG="$WORK/native.txt" LD_PRELOAD="$WORK/pacelog.so" \
  build/orlena --window --data "$WORK/data" >/dev/null 2>&1 &
GAME=$!
PIDS="$PIDS $GAME"
sleep 4  # the intro, then the title
xdotool search --sync --name Orlena windowfocus --sync key z
date +%s%3N >"$WORK/pressed"
sleep "$SECONDS_"
kill "$GAME" 2>/dev/null || true

. tools/web/serving.sh
serve build-web/game
PIDS="$PIDS $SERVER"
cd tools/web/test
node pacing.mjs "$URL" "$SECONDS_" "$WORK/native.txt" "$(cat "$WORK/pressed")"
