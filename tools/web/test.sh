#!/bin/sh
# Builds the browser version and what the checks compare it with (the native snapshot and
# storyplay tools), serves it on a free local port and plays it in headless Chromium: against
# the native title screens, with held keys, the page's keyboard, touch, pads and offline, and then
# the whole story with the bot against the native run, and the renderer against its reference.
set -e
cd "$(dirname "$0")/../.."
ROOT=$(pwd)
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO=sudo
JOBS=$(nproc); [ "$JOBS" -gt 8 ] && JOBS=8

# The native side: its packages, and the two tools the checks compare with.
sh tools/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target snapshot storyplay -j"$JOBS" >/dev/null

sh tools/web.sh --build-only
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
export NODE_OPTIONS="--no-experimental-fetch"
cmake --build build-web/game --target storyplay -j"$JOBS" >/dev/null

# Chromium and npm only for the checks; playing needs neither.
missing=""
for p in chromium npm; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || command -v "$p" >/dev/null ||
    missing="$missing $p"
done
if [ -n "$missing" ]; then
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get -o DPkg::Lock::Timeout=600 install -y -q \
    --no-install-recommends $missing
fi
sh tools/web/npm.sh

WORK=$(mktemp -d)
SERVER=""
cleanup() { [ -n "$SERVER" ] && kill "$SERVER" 2>/dev/null; rm -rf "$WORK"; }
trap cleanup EXIT INT TERM

# The native title screens and the view a new game opens on, drawn by the same code.
build/tools/snapshot/snapshot "$WORK/title2.png" --title 2
build/tools/snapshot/snapshot "$WORK/title3.png" --title 3
build/tools/snapshot/snapshot "$WORK/opening.png" 9.5 65.5 0 --state 1 --frames 1 >/dev/null

. tools/web/serving.sh
serve --tests build-web/game
cd tools/web/test
node browser-test.mjs "$URL" "$WORK/title2.png" "$WORK/title3.png" "$WORK/opening.png"
node touch-test.mjs "$URL"
node pad-test.mjs "$URL"

# The whole story to its end screen with the bot, natively and then in the browser: the same
# last line, its chapters and its count of frames, means the story took the same course there.
cd "$ROOT"
build/tools/storyplay/storyplay >"$WORK/story.txt" 2>"$WORK/story.err" || {
  cat "$WORK/story.txt" "$WORK/story.err"; echo "web: the native storyplay failed" >&2; exit 1; }
cd tools/web/test
node storyplay.mjs "${URL}storyplay.html" "$(tail -n 1 "$WORK/story.txt")"

# The renderer as the browser build compiles it draws every pixel the reference draws.
cd "$ROOT"
sh tools/web/oracle.sh
