#!/bin/sh
# Writes small seed files for each fuzz target into OUT/<target>/, cut from the game's own data.
# sh fuzz/seeds.sh OUT
set -e
cd "$(dirname "$0")/.."
out=${1:?usage: sh fuzz/seeds.sh OUT}
rm -rf "$out"
mkdir -p "$out/map" "$out/png" "$out/save" "$out/base64" "$out/sound" "$out/settings" "$out/replay"

# Maps: the real file's first rows, and an 8 by 8 corner of each of its three grids.
head -c 2048 data/maps/level1.map > "$out/map/start"
awk 'NR == 1 { w = $1 } { for (i = 1; i <= NF; i++) t[n++] = $i }
     END {
       print "8 8"; at = 2
       for (g = 0; g < 3; g++) {
         for (r = 0; r < 8; r++) { line = ""; for (c = 0; c < 8; c++) line = line t[at + r * w + c] " "; print line }
         at += w * w
         if (g < 2) { print t[at]; at++ }
       }
     }' data/maps/level1.map > "$out/map/corner"

# Pictures: the five smallest textures.
ls -S data/graphics/*.png | tail -n 5 | while read -r f; do cp "$f" "$out/png/"; done

# Save files: a state, and some that are not.
printf "0" > "$out/save/zero"
printf '200\n' > "$out/save/state"
printf -- '-7 junk' > "$out/save/negative"

# Base64: the start of the built-in font, and a small texture encoded.
sed -n 's/^ *"\(.*\)".*/\1/p' src/gfx/fontdata.inc | head -n 4 | tr -d '\n' > "$out/base64/font"
base64 "$(ls -S data/graphics/*.png | tail -n 1)" > "$out/base64/texture"

# Sounds: the head of each kind of file the game plays, a few kilobytes each.
head -c 4096 data/sound/dooropen.wav > "$out/sound/door.wav"
head -c 6144 data/sound/clocktick.ogg > "$out/sound/tick.ogg"
head -c 6144 data/sound/0.ogg > "$out/sound/title.ogg"

# Settings: every setting once, with comments, CRLF and a line not understood.
printf '# mine\ncaptions = on\r\ntext_speed = fast\nscale=3\nfullscreen = off\nread_aloud = on\nlanguage = 0\nkey_forward = w\nkey_history = pad_north\nvolume = 3\n' > "$out/settings/all"
printf 'scale = 4\nscale = 9\n; old\n' > "$out/settings/twice"

# Recordings: one of each version, one with CRLF line ends, and one cut in the middle of a line.
cp tests/fixtures/shortgame-v1.rec "$out/replay/version1"
printf 'orlena-input\nversion 2\nstart 0\n0 0 1 key down up\n3 120 0 held up z\n9 130 2 button pad_south down\n9 130 3 axis 1 -30000\n12 200 0 padgone\n' > "$out/replay/version2"
printf 'orlena-input\r\nversion 2\r\nstart 0\r\n0 0 1 key down up\r\n' > "$out/replay/crlf"
printf 'orlena-input\nversion 2\nstart 0\n0 0 0 key down z\n0 0 1 key do' > "$out/replay/cut"
