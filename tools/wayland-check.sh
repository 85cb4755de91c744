#!/bin/sh
# Starts the built game on a Wayland display and no X: weston's headless back end, WAYLAND_DISPLAY
# set, DISPLAY unset, SDL left to choose its video driver. Prints what the game said and the
# Wayland requests that show its window was made there, and saves weston's screenshot of it.
#
#   sh tools/wayland-check.sh [PNG]     (default build/wayland.png; needs build/orlena)
#
# weston is installed with apt-get when missing. The exit status is 0 when the game came up on
# Wayland (its window was made and it was still running after a few seconds).
set -e
cd "$(dirname "$0")/.."
tree=$(pwd)
png=${1:-$tree/build/wayland.png}
if ! command -v weston >/dev/null; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends weston
fi
run=$(mktemp -d "${TMPDIR:-/tmp}/orlena-wayland.XXXXXX")
chmod 700 "$run"
weston_pid=""; game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
  [ -n "$weston_pid" ] && kill "$weston_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$run"
}
trap cleanup EXIT
export XDG_RUNTIME_DIR="$run"
unset DISPLAY SDL_VIDEODRIVER
# --debug lets weston-screenshooter ask for the screen; pixman draws without a GPU.
weston --backend=headless-backend.so --use-pixman --width=1280 --height=960 --socket=orlena \
  --idle-time=0 --debug >"$run/weston.log" 2>&1 &
weston_pid=$!
for i in $(seq 100); do [ -S "$run/orlena" ] && break; sleep 0.1; done
[ -S "$run/orlena" ] || { cat "$run/weston.log"; echo "wayland-check: weston did not start"; exit 1; }
mkdir -p "$run/home"
(cd "$run/home" && HOME="$run/home" WAYLAND_DISPLAY=orlena WAYLAND_DEBUG=1 SDL_AUDIODRIVER=dummy \
  exec "$tree/build/orlena" --window --data "$tree/data" >"$run/game.out" 2>"$run/game.err") &
game_pid=$!
sleep 6
up=0
kill -0 "$game_pid" 2>/dev/null && up=1
echo "the game's output:"; sed -n 1,5p "$run/game.out"
echo "its Wayland requests for the window:"
grep -E 'xdg_toplevel@[0-9]+\.set_title|wl_compositor@[0-9]+\.create_surface|wl_shm@[0-9]+\.create_pool' \
  "$run/game.err" | sed 's/^\[[^]]*\] *//' | sort | uniq -c | head -n 6
if [ $up = 1 ]; then
  (cd "$run" && WAYLAND_DISPLAY=orlena weston-screenshooter >/dev/null 2>&1) || true
  shot=$(ls "$run"/wayland-screenshot*.png 2>/dev/null | head -n1)
  if [ -n "$shot" ]; then cp "$shot" "$png" && echo "screenshot: $png"; else echo "no screenshot"; fi
fi
grep -q 'set_title' "$run/game.err" && [ $up = 1 ] && { echo "wayland-check: the game is up on Wayland"; exit 0; }
tail -n 5 "$run/game.err"; echo "wayland-check: the game did not come up on Wayland"; exit 1
