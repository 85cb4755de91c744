#!/bin/sh
# Builds everything and runs the whole test suite headless.
set -e
cd "$(dirname "$0")/.."
./tools/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)"
SDL_VIDEODRIVER=dummy ctest --test-dir build --output-on-failure -j"$(nproc)"
