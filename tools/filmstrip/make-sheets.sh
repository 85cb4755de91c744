#!/bin/sh
# Contact sheets of a filmstrip folder, 20 pictures (half size, named) to a sheet.
# Usage: tools/filmstrip/make-sheets.sh [film-folder]   (default: build-qa/film)
set -e
FILM=${1:-build-qa/film}
rm -f "$FILM"/sheet-*.png
ls "$FILM"/[0-9]*.png | split -l 20 - "$FILM/.sheet-"
n=0
for list in "$FILM"/.sheet-*; do
  n=$((n + 1))
  # shellcheck disable=SC2046
  montage -label '%t' -font DejaVu-Sans -pointsize 12 -background '#333' -fill white $(cat "$list") \
    -tile 4x5 -geometry 320x240+4+4 "$FILM/sheet-$(printf %02d $n).png"
  rm "$list"
done
echo "$n sheets in $FILM"
