#!/bin/sh
# Builds everything and runs the whole test suite headless. JOBS sets the parallel jobs
# (default: every processor).
set -e
cd "$(dirname "$0")/.."
./tools/install-deps.sh
jobs=${JOBS:-$(nproc)}
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$jobs"
SDL_VIDEODRIVER=dummy ctest --test-dir build --output-on-failure -j"$jobs"
