#!/bin/sh
# Starts the built game on a Wayland display with no X for it: WAYLAND_DISPLAY set, DISPLAY
# unset, SDL left to choose its video driver. Prints what the game said and the Wayland requests
# that made its window, and saves weston's screenshot of it.
#
#   sh tools/wayland-check.sh [headless|nested] [PNG]
#
# headless: weston's headless back end. It offers no seat (no keyboard or pointer), and
#   SDL 2.26 crashes in SDL_Init on such a display, any SDL program alike.
# nested (default): weston as a window on its own Xvfb, which gives it a seat; only weston
#   talks to X.
# weston (and Xvfb for nested) are installed with apt-get when missing. Needs build/orlena.
# The exit status is 0 when the game came up on Wayland: its window made there and still
# running after a few seconds.
set -e
cd "$(dirname "$0")/.."
tree=$(pwd)
mode=${1:-nested}
png=${2:-$tree/build/wayland-$mode.png}
need=""
command -v weston >/dev/null || need="weston"
[ "$mode" = nested ] && ! command -v Xvfb >/dev/null && need="$need xvfb"
if [ -n "$need" ]; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends $need
fi
run=$(mktemp -d "${TMPDIR:-/tmp}/orlena-wayland.XXXXXX")
chmod 700 "$run"
pids=""
cleanup() {
  for p in $pids; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$run"
}
trap cleanup EXIT
export XDG_RUNTIME_DIR="$run"
unset SDL_VIDEODRIVER WAYLAND_DISPLAY
# --debug lets weston-screenshooter take the screen; pixman draws without a GPU.
common="--use-pixman --width=1280 --height=960 --socket=orlena --idle-time=0 --debug"
case $mode in
  headless)
    env -u DISPLAY weston --backend=headless-backend.so $common >"$run/weston.log" 2>&1 &
    pids="$!" ;;
  nested)
    for n in $(seq 90 120); do [ -e /tmp/.X11-unix/X$n ] || [ -e /tmp/.X$n-lock ] || break; done
    Xvfb :$n -screen 0 1400x1100x24 -nolisten tcp >"$run/xvfb.log" 2>&1 &
    pids="$!"
    for i in $(seq 50); do [ -e /tmp/.X11-unix/X$n ] && break; sleep 0.1; done
    DISPLAY=:$n weston --backend=x11-backend.so $common >"$run/weston.log" 2>&1 &
    pids="$! $pids" ;;
  *) echo "wayland-check: headless or nested, not $mode" >&2; exit 2 ;;
esac
for i in $(seq 100); do [ -S "$run/orlena" ] && break; sleep 0.1; done
[ -S "$run/orlena" ] || { cat "$run/weston.log"; echo "wayland-check: weston did not start"; exit 1; }
mkdir -p "$run/home"
(cd "$run/home" && exec env -u DISPLAY HOME="$run/home" WAYLAND_DISPLAY=orlena WAYLAND_DEBUG=1 \
  SDL_AUDIODRIVER=dummy "$tree/build/orlena" --window --data "$tree/data" \
  >"$run/game.out" 2>"$run/game.err") &
game=$!
pids="$game $pids"
sleep 6
up=0
kill -0 "$game" 2>/dev/null && up=1
status=""
[ $up = 0 ] && { wait "$game" && status=0 || status=$?; }
echo "the game's first lines:"; grep -v '^$' "$run/game.out" | head -n 3
[ -n "$status" ] && echo "the game ended, status $status"
echo "its Wayland requests for the window:"
grep -E 'xdg_toplevel@[0-9]+\.set_title|wl_surface@[0-9]+\.attach\(wl_buffer|wl_surface@[0-9]+\.commit' \
  "$run/game.err" | sed 's/^\[[^]]*\] *//; s/@[0-9]*/@/g' | sort | uniq -c || true
grep -v '^\[' "$run/game.err" | head -n 5
if [ $up = 1 ]; then
  (cd "$run" && WAYLAND_DISPLAY=orlena weston-screenshooter >/dev/null 2>&1) || true
  shot=$(ls "$run"/wayland-screenshot*.png 2>/dev/null | head -n1)
  if [ -n "$shot" ]; then cp "$shot" "$png" && echo "screenshot: $png"; else echo "no screenshot"; fi
  if grep -q 'set_title' "$run/game.err"; then echo "wayland-check: the game is up on Wayland"; exit 0; fi
fi
echo "wayland-check: the game did not come up on Wayland"
exit 1
