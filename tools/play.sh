#!/bin/sh
# Builds the game and starts it from the repository root (it reads data/ from there).
set -e
cd "$(dirname "$0")/.."
./tools/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)" --target orlena
exec ./build/orlena
