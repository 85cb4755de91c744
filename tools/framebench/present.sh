#!/bin/sh
# Times the present on a real display (Xvfb) in one run: this build's framebench in a 640x480
# window and full screen at 1920x1080, through the window surface and through SDL's renderer,
# and the last build on SDL 1.2 (OLD, by default the parent of the commit that brought in the
# SDL 2 back end) through classic SDL 1.2 and through sdl12-compat. Run from the repository
# root after the native build (build/, or $BUILD). Usage: tools/framebench/present.sh [OLD] [frames]
set -e
cd "$(dirname "$0")/../.."
ROOT=$(pwd)
FRAMES=${2:-300}
OLD=${1:-$(git log --diff-filter=A --format=%H -- src/gfx/platform_sdl2.cpp | tail -1)^}
COMPAT=/usr/lib/x86_64-linux-gnu/sdl12-compat

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO=sudo
missing=""
for p in xvfb libsdl1.2-dev libsdl1.2debian libsdl1.2-compat; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get install -y -q --no-install-recommends -o DPkg::Lock::Timeout=120 $missing
fi

# The old build's framebench, built once per revision.
OLDDIR=build-present/$(git rev-parse --short "$OLD")
if [ ! -x "$OLDDIR/build/tools/framebench/framebench" ]; then
  rm -rf "$OLDDIR"
  mkdir -p "$OLDDIR/src"
  git archive "$OLD" | tar -x -C "$OLDDIR/src"
  cmake -S "$OLDDIR/src" -B "$OLDDIR/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$OLDDIR/build" -j8 --target framebench >/dev/null
fi
BUILD=${BUILD:-build}
cmake --build "$BUILD" -j8 --target framebench >/dev/null

WORK=$(mktemp -d)
XVFB=""
cleanup() { [ -n "$XVFB" ] && kill "$XVFB" 2>/dev/null; rm -rf "$WORK"; }
trap cleanup EXIT INT TERM
D=:$(( 90 + $$ % 100 ))
Xvfb "$D" -screen 0 1920x1080x24 -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
XVFB=$!
sleep 1

# bench NAME LIBRARY-PATH BINARY ARGS...: the fill and present rows of one framebench run.
bench() {
  name=$1 lib=$2 bin=$3
  shift 3
  DISPLAY=$D SDL_VIDEODRIVER=x11 LD_LIBRARY_PATH=$lib "$bin" "$@" "$FRAMES" >"$WORK/out" 2>/dev/null
  grep -E "^(640x480x4 fill|  present|  of which: present)" "$WORK/out" | sed "s|^|$name: |"
}
NEW=$BUILD/tools/framebench/framebench
OLDBIN=$OLDDIR/build/tools/framebench/framebench
echo "row                                               median      min      max   ratio"
for mode in window full; do
  flag=""
  [ $mode = full ] && flag=--fullscreen
  bench "SDL 2 surface   $mode" "" $NEW $flag
  bench "SDL 2 texture   $mode" "" $NEW $flag --texture
  bench "classic SDL 1.2 $mode" "" "$OLDBIN" $flag
  bench "sdl12-compat    $mode" "$COMPAT" "$OLDBIN" $flag
done
