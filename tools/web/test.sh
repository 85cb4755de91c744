#!/bin/sh
# Builds the browser version, serves it on a free local port and plays it in headless
# Chromium against the native title screens, then plays the whole story there with the bot
# against the native run (run after tools/test.sh, which builds build/).
set -e
cd "$(dirname "$0")/../.."
ROOT=$(pwd)
sh tools/web.sh --build-only

command -v npm >/dev/null || {
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends npm; }
(cd tools/web/test && npm ci --no-audit --no-fund --loglevel=error)

WORK=$(mktemp -d)
SERVER=""
cleanup() { [ -n "$SERVER" ] && kill "$SERVER" 2>/dev/null; rm -rf "$WORK"; }
trap cleanup EXIT INT TERM

# The native title screens and the view a new game opens on, drawn by the same code.
cmake --build build --target snapshot >/dev/null
build/tools/snapshot/snapshot "$WORK/title2.png" --title 2
build/tools/snapshot/snapshot "$WORK/title3.png" --title 3
build/tools/snapshot/snapshot "$WORK/opening.png" 9.5 65.5 0 --state 1 --frames 1 >/dev/null

PORT=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -m http.server "$PORT" --bind 127.0.0.1 --directory build-web/game >"$WORK/server.log" 2>&1 &
SERVER=$!
python3 - "$PORT" <<'PY'
import socket, sys, time
for _ in range(100):
    try:
        socket.create_connection(("127.0.0.1", int(sys.argv[1])), 0.2).close()
        break
    except OSError:
        time.sleep(0.1)
PY
cd tools/web/test
node browser-test.mjs "http://127.0.0.1:$PORT/" "$WORK/title2.png" "$WORK/title3.png" "$WORK/opening.png"

# The whole story to its end screen with the bot, natively and then in the browser: the same
# last line, its chapters and its count of frames, means the story took the same course there.
cd "$ROOT"
cmake --build build --target storyplay >/dev/null
build/tools/storyplay/storyplay >"$WORK/story.txt" 2>"$WORK/story.err" || {
  cat "$WORK/story.txt" "$WORK/story.err"; echo "web: the native storyplay failed" >&2; exit 1; }
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
export NODE_OPTIONS="--no-experimental-fetch"
cmake --build build-web/game --target storyplay -j"$(nproc)" >/dev/null
cd tools/web/test
node storyplay.mjs "http://127.0.0.1:$PORT/storyplay.html" "$(tail -n 1 "$WORK/story.txt")"
