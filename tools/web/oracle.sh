#!/bin/sh
# The renderer as the browser build compiles it, against its plain reference pixel for pixel
# (tests/test_render_oracle.cpp), run by node, the same engine as Chromium's, on the
# repository's own files: sh tools/web/oracle.sh [gtest options].
set -e
cd "$(dirname "$0")/../.."
sh tools/web.sh --build-only >/dev/null
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
export NODE_OPTIONS="--no-experimental-fetch"
JOBS=$(nproc); [ "$JOBS" -gt 8 ] && JOBS=8
cmake --build build-web/game --target test_render_oracle -j"$JOBS" >/dev/null
LANGUAGE=en node build-web/game/test_render_oracle.js "$@"
