#!/bin/sh
# Installs what the game, its tests and its fuzz run need on Debian 12 or 13, choosing the
# package names of the release it runs on. Does nothing when all is present.
set -e
# One package a line; a name that differs between releases is set in the case below.
PKGS="
cmake
g++
make
pkg-config
libsdl2-dev
libpng-dev
libgtest-dev
googletest
libopenal-dev
libopenal1
libsndfile1-dev
libespeak-ng1
libespeak-ng-dev
imagemagick
clang
gettext
dpkg-dev
appstream
desktop-file-utils
"
VERSION_CODENAME=""
[ -r /etc/os-release ] && . /etc/os-release
case "$VERSION_CODENAME" in
  bookworm) CLANG_RT=libclang-rt-14-dev ;;
  trixie) CLANG_RT=libclang-rt-19-dev ;;
  *)
    # clang's own version names the runtime package, whatever the release.
    CLANG_RT="libclang-rt-$(apt-cache depends clang 2>/dev/null | sed -n 's/.*Depends: clang-\([0-9]*\)$/\1/p' | head -n1)-dev"
    echo "install-deps: release '${VERSION_CODENAME:-unknown}' is not Debian 12 or 13; trying $CLANG_RT" >&2
    ;;
esac
PKGS="$PKGS $CLANG_RT"
missing=""
installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }
for p in $PKGS; do
  installed "$p" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO=sudo
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends $missing
