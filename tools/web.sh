#!/bin/sh
# Builds the game for the browser into build-web/game/ and serves it on http://127.0.0.1:8000/.
# Installs what that needs first (Emscripten, Chromium for the test, a deb-src entry for the
# libraries' Debian sources). With --build-only it stops after the build.
set -e
cd "$(dirname "$0")/.."
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO=sudo
export DEBIAN_FRONTEND=noninteractive

PKGS="emscripten node-acorn chromium python3 cmake make dpkg-dev"
missing=""
for p in $PKGS; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends $missing
fi

# The libraries are built from Debian's own sources, which apt fetches only with a deb-src entry.
if ! apt-cache showsrc libpng1.6 2>/dev/null | grep -q '^Package:'; then
  SRC=/etc/apt/sources.list.d/orlena-src.sources
  printf '%s\n' "Types: deb-src" "URIs: http://deb.debian.org/debian" \
    "Suites: bookworm bookworm-updates" "Components: main" \
    "Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg" | $SUDO tee "$SRC" >/dev/null
  if ! $SUDO apt-get update -q; then
    $SUDO rm -f "$SRC"  # never leave apt with a source it refuses
    $SUDO apt-get update -q || true
    echo "web: could not add the Debian source entry" >&2
    exit 1
  fi
fi

sh tools/web/deps.sh

# Debian's emscripten needs its JavaScript helpers from there when node is not Debian's own;
# its generated JavaScript predates Node's built-in fetch, which cannot read local files.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
export NODE_OPTIONS="--no-experimental-fetch"
emcmake cmake -S . -B build-web/game -DCMAKE_BUILD_TYPE=Release \
  "-DCMAKE_CROSSCOMPILING_EMULATOR=$(command -v node);--no-experimental-fetch" >/dev/null
cmake --build build-web/game -j"$(nproc)"

[ "$1" = "--build-only" ] && exit 0
echo "web: the game is at http://127.0.0.1:8000/ (Ctrl+C stops the server)"
exec python3 -m http.server 8000 --bind 127.0.0.1 --directory build-web/game
