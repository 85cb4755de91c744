#!/bin/sh
# Builds the C libraries the game needs for the browser from Debian's own source packages,
# once: the result is kept in build-web/deps/prefix and reused while this file is unchanged.
# Upstream versions are pinned; the Debian revision is whatever bookworm carries now, with
# its patches applied.
set -e
cd "$(dirname "$0")/../.."
ROOT=$(pwd)
# Debian's emscripten finds its JavaScript helpers (acorn) there when node is not Debian's own.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
DEPS=$ROOT/build-web/deps
PREFIX=$DEPS/prefix
STAMP=$PREFIX/.built-from
SELF=$(sha256sum tools/web/deps.sh | cut -c1-16)
[ -f "$STAMP" ] && [ "$(cat "$STAMP")" = "$SELF" ] && exit 0

# package  upstream-version  unpacked-folder
PINS="zlib 1.2.13.dfsg zlib
libogg 1.3.5 ogg
libvorbis 1.3.7 vorbis
flac 1.4.2+ds flac
opus 1.3.1 opus
libpng1.6 1.6.39 png
libsndfile 1.2.0 sndfile"

rm -rf "$PREFIX"
mkdir -p "$DEPS/src" "$PREFIX"
cd "$DEPS/src"
echo "$PINS" | while read -r pkg version dir; do
  rm -rf "$dir/build-wasm"
  [ -d "$dir" ] && continue
  apt-get source -q --download-only "$pkg" >/dev/null 2>&1 || {
    echo "web: cannot fetch the source of $pkg (is a deb-src entry for bookworm main set up?)" >&2
    exit 1; }
  dsc=$(ls "${pkg}"_*.dsc | head -n1)
  case "$dsc" in
    "${pkg}_${version}-"*|"${pkg}_"*":${version}-"*) ;;
    *) echo "web: $pkg is $dsc, expected upstream version $version" >&2; exit 1 ;;
  esac
  dpkg-source --no-check -x "$dsc" "$dir" >/dev/null
done

# Emscripten's generated JavaScript predates Node's built-in fetch, which cannot read local files.
export NODE_OPTIONS="--no-experimental-fetch"
# Every library static, built for wasm with the same flags as the game.
CFLAGS="-O2"
common="-DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF -DCMAKE_INSTALL_PREFIX=$PREFIX \
  -DCMAKE_PREFIX_PATH=$PREFIX -DCMAKE_FIND_ROOT_PATH=$PREFIX -DCMAKE_C_FLAGS=$CFLAGS \
  -DCMAKE_POLICY_DEFAULT_CMP0074=NEW -DCMAKE_CROSSCOMPILING_EMULATOR=$(command -v node);--no-experimental-fetch"
build() {  # folder, extra cmake arguments
  dir=$1; shift
  echo "web: building $dir"
  emcmake cmake -S "$dir" -B "$dir/build-wasm" $common "$@" >"$dir.log" 2>&1 || { tail -30 "$dir.log"; exit 1; }
  cmake --build "$dir/build-wasm" -j"$(nproc)" >>"$dir.log" 2>&1 || { tail -30 "$dir.log"; exit 1; }
  cmake --install "$dir/build-wasm" >>"$dir.log" 2>&1 || { tail -30 "$dir.log"; exit 1; }
}
# Debian's zlib source drops the files its CMake build names; its own configure works.
echo "web: building zlib"
(cd zlib && CFLAGS="$CFLAGS" emconfigure ./configure --static --prefix="$PREFIX" >../zlib.log 2>&1 &&
  emmake make -j"$(nproc)" install >>../zlib.log 2>&1) || { tail -30 zlib.log; exit 1; }
build ogg -DINSTALL_DOCS=OFF
build vorbis
build flac -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_TESTING=OFF -DBUILD_DOCS=OFF \
  -DINSTALL_MANPAGES=OFF -DBUILD_CXXLIBS=OFF -DWITH_OGG=ON -DWITH_STACK_PROTECTOR=OFF
# Opus's release tarball lacks a file its CMake build includes; its configure is complete.
echo "web: building opus"
(cd opus && CFLAGS="$CFLAGS" emconfigure ./configure --prefix="$PREFIX" --disable-shared \
  --disable-extra-programs --disable-doc --disable-rtcd --disable-intrinsics \
  --disable-stack-protector >../opus.log 2>&1 &&
  emmake make -j"$(nproc)" install >>../opus.log 2>&1) || { tail -30 opus.log; exit 1; }
build png -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DZLIB_ROOT=$PREFIX
build sndfile -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_TESTING=OFF -DENABLE_CPACK=OFF \
  -DENABLE_EXTERNAL_LIBS=ON -DENABLE_MPEG=OFF -DENABLE_EXPERIMENTAL=OFF -DINSTALL_MANPAGES=OFF \
  -DINSTALL_PKGCONFIG_MODULE=ON
echo "$SELF" > "$STAMP"
echo "web: libraries built into $PREFIX"
