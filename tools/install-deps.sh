#!/bin/sh
# Installs what the game, its tests and its fuzz run need on Debian 12. Does nothing when all is present.
set -e
PKGS="cmake g++ make pkg-config libsdl1.2-dev libpng-dev libgtest-dev googletest \
libopenal-dev libopenal1 libsndfile1-dev libespeak-ng1 libespeak-ng-dev imagemagick clang libclang-rt-14-dev gettext dpkg-dev appstream desktop-file-utils"
missing=""
installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }
for p in $PKGS; do
  # SDL 1.2 over SDL 2 builds the same game; where it is already installed, it is not replaced.
  [ "$p" = libsdl1.2-dev ] && installed libsdl1.2-compat-dev && continue
  installed "$p" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO=sudo
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends $missing
