#!/bin/sh
# Builds the Debian package build-deb/orlena_<version>_amd64.deb for the Debian release it runs on
# (12 or 13: its dependencies are read from the libraries the program links there) and checks it
# with lintian.
set -e
cd "$(dirname "$0")/.."
./tools/install-deps.sh
if ! command -v lintian >/dev/null; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends lintian
fi
# Debian's usual hardening: fortified calls, stack protector, read-only relocations.
CFLAGS="-O2 -g -D_FORTIFY_SOURCE=2 -fstack-protector-strong" \
CXXFLAGS="-O2 -g -D_FORTIFY_SOURCE=2 -fstack-protector-strong" \
LDFLAGS="-Wl,-z,relro -Wl,-z,now" \
  cmake -S . -B build-deb -DCMAKE_BUILD_TYPE=None -DCMAKE_INSTALL_PREFIX=/usr \
  -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON
# Only what the package holds is built; the tests and tools are not part of it.
cmake --build build-deb -j"${JOBS:-$(nproc)}" --target orlena distfiles
(cd build-deb && cpack -G DEB)
if command -v lintian >/dev/null; then
  lintian --fail-on error build-deb/orlena_*_amd64.deb
fi
ls build-deb/orlena_*_amd64.deb
