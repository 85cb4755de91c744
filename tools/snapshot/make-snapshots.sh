#!/bin/sh
# Renders the castle's main places into docs/snapshots/ with the snapshot tool: first bare
# with a room's sprites, then as a chapter's set-up state dresses them.
# Usage: tools/snapshot/make-snapshots.sh [build-dir]   (default: build)
set -e
cd "$(dirname "$0")/../.."
BUILD=${1:-build}
cmake --build "$BUILD" --target snapshot >/dev/null
SNAP="$BUILD/tools/snapshot/snapshot"
OUT=docs/snapshots
mkdir -p "$OUT"

# name               x     y     heading  rooms, or the chapter set-up state
while read -r name x y a rooms; do
  case "$name" in ''|'#'*) continue ;; esac
  # shellcheck disable=SC2086
  "$SNAP" "$OUT/$name.png" "$x" "$y" "$a" $rooms >/dev/null
  echo "$OUT/$name.png"
done <<'POSES'
frontgarden-start    9.5   65.5  0.0      frontgarden
frontgarden-door     12.5  40.5  1.5707597 frontgarden
library              15.5  20.5  0.3      library
treasury             16.5  15.5  2.8      treasury
torture              6.5   10.5  0.0      torture
backgarden           25.5  4.5   0.0      garden
kingdom              60.5  13.5  0.0      kingdom
treasury-thirdday    16.5  15.5  2.8      --state 1310
torture-secondday    8.5   10.5  0.0      --state 710
backgarden-fourthday 25.5  4.5   0.0      --state 1710
kingdom-fifthday     37.5  13.5  3.1415193 --state 2410
POSES
