#!/bin/sh
# Builds the game for the browser into build-web/game/ and serves its page on
# http://127.0.0.1:8000/ (another port with --port N). Installs what the build needs first
# (Emscripten, and a deb-src entry for the libraries' Debian sources). With --build-only it
# stops after the build. The browser checks (tools/web/test.sh) install Chromium themselves.
set -e
cd "$(dirname "$0")/.."
PORT=8000
BUILDONLY=""
while [ $# -gt 0 ]; do
  case "$1" in
    --build-only) BUILDONLY=1 ;;
    --port) [ -n "$2" ] || { echo "web: --port needs a number" >&2; exit 2; }; PORT=$2; shift ;;
    --port=*) PORT=${1#--port=} ;;
    *) echo "usage: sh tools/web.sh [--build-only] [--port N]" >&2; exit 2 ;;
  esac
  shift
done
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO=sudo
export DEBIAN_FRONTEND=noninteractive
# Another apt (an update in the background) may hold the lock for a while: wait for it.
APT="$SUDO apt-get -o DPkg::Lock::Timeout=600"

PKGS="emscripten node-acorn python3 cmake make dpkg-dev"
missing=""
for p in $PKGS; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
  $APT update -q
  $APT install -y -q --no-install-recommends $missing
fi

# The libraries are built from Debian's own sources, which apt fetches only with a deb-src entry.
if ! apt-cache showsrc libpng1.6 2>/dev/null | grep -q '^Package:'; then
  SRC=/etc/apt/sources.list.d/orlena-src.sources
  printf '%s\n' "Types: deb-src" "URIs: http://deb.debian.org/debian" \
    "Suites: bookworm bookworm-updates" "Components: main" \
    "Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg" | $SUDO tee "$SRC" >/dev/null
  if ! $APT update -q; then
    $SUDO rm -f "$SRC"  # never leave apt with a source it refuses
    $APT update -q || true
    echo "web: could not add the Debian source entry" >&2
    exit 1
  fi
fi

# At most 8 jobs: the machine is shared with other builds.
JOBS=$(nproc); [ "$JOBS" -gt 8 ] && JOBS=8
sh tools/web/deps.sh

# Debian's emscripten needs its JavaScript helpers from there when node is not Debian's own;
# its generated JavaScript predates Node's built-in fetch, which cannot read local files.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
export NODE_OPTIONS="--no-experimental-fetch"
emcmake cmake -S . -B build-web/game -DCMAKE_BUILD_TYPE=Release \
  "-DCMAKE_CROSSCOMPILING_EMULATOR=$(command -v node);--no-experimental-fetch" >/dev/null
cmake --build build-web/game -j"$JOBS"

[ -n "$BUILDONLY" ] && exit 0
exec python3 tools/web/serve.py --port "$PORT" build-web/game
