// Sprites: sorted far to near, projected upright and cut against each column's wall.
#include "player/player.h"
#include "render/passes.h"
#include "world/sprites.h"

static int spriteOrder[MAXSPRITES];
static double spriteDistance[MAXSPRITES];

void combSort(int* order, double* dist, int amount) {
  int gap = amount;
  bool swapped = false;
  while (gap > 1 || swapped) {
    gap = (gap * 10) / 13;
    if (gap == 9 || gap == 10) gap = 11;
    if (gap < 1) gap = 1;
    swapped = false;
    for (int i = 0; i < amount - gap; i++) {
      int j = i + gap;
      if (dist[j] > dist[i]) {
        double td = dist[i]; dist[i] = dist[j]; dist[j] = td;
        int to = order[i]; order[i] = order[j]; order[j] = to;
        swapped = true;
      }
    }
  }
}

// Past this the centre column is so far off screen that no column of the sprite shows;
// clamping keeps the integer column maths from overflowing for a sprite almost level with the eye.
static const double FARCOLUMN = 1 << 24;

void drawsprites() {
  const int w = SCREENW, h = SCREENH;
  // The working arrays hold one table's worth; a count beyond it is not read past.
  int count = numsprites < 0 ? 0 : (numsprites > MAXSPRITES ? MAXSPRITES : numsprites);
  for (int i = 0; i < count; i++) {
    spriteOrder[i] = i;
    double dx = posX - sprite[i].x, dy = posY - sprite[i].y;
    spriteDistance[i] = dx * dx + dy * dy;
  }
  combSort(spriteOrder, spriteDistance, count);

  for (int i = 0; i < count; i++) {
    const spritedata& S = sprite[spriteOrder[i]];
    double sx = S.x - posX, sy = S.y - posY;
    double inverse = 1.0 / (planeX * dirY - dirX * planeY);
    double camSide = inverse * (dirY * sx - dirX * sy);
    double camDepth = inverse * (-planeY * sx + planeX * sy);
    if (!(camDepth > 0)) continue;  // behind the eye, or level with it

    double centre = (w / 2) * (1 + camSide / camDepth);
    if (!(centre > -FARCOLUMN)) centre = -FARCOLUMN;
    if (centre > FARCOLUMN) centre = FARCOLUMN;
    int centreCol = (int)centre;
    double size = h / camDepth;
    int sprH = size < MAXSLICE ? (int)size : MAXSLICE;
    int sprW = sprH;

    int rowFrom = (-sprH) / 2 + h / 2;
    if (rowFrom < 0) rowFrom = 0;
    int rowTo = sprH / 2 + h / 2;
    if (rowTo >= h) rowTo = h - 1;
    int left = (-sprW) / 2 + centreCol;
    int colFrom = left < 0 ? 0 : left;
    int colTo = sprW / 2 + centreCol;
    if (colTo >= w) colTo = w - 1;

    if (rowFrom >= rowTo) continue;  // no rows (and perhaps no height to divide by)
    const uint32_t* tex = texels(S.texnum);
    // Row y shows texel row (d0 + (y - rowFrom) * 256) / D, d0 >= 0, so texel row v ends before
    // row rowFrom + ceil(((v + 1) * D - d0) / 256): each texel fills or skips its run of rows.
    const int D = 8 * sprH;
    const int d0 = rowFrom * 256 - h * 128 + sprH * 128;
    const int first = d0 / D, last = (d0 + (rowTo - 1 - rowFrom) * 256) / D;
    // The runs are the same in every column of the sprite: found once, the empty ones left out
    // (a sprite shorter than its texture skips most texel rows).
    struct Run { int offset, from, to; };  // texel row v * 32, and the rows it fills
    Run runs[32];
    int nruns = 0;
    for (int v = first, y = rowFrom; v <= last; v++) {
      const long long end = rowFrom + ((long long)(v + 1) * D - d0 + 255) / 256;
      const int stop = end < rowTo ? int(end) : rowTo;
      if (stop > y) {
        runs[nruns++] = {v * 32, y, stop};
        y = stop;
      }
    }
    for (int c = colFrom; c < colTo; c++) {
      int tu = ((c - left) * 32) / sprW;
      if (!(c > 0 && c < w && ZBuffer[c] > camDepth)) continue;
      uint32_t* column = buffer + c * h;
      const uint32_t* texcolumn = tex + tu;
      for (int r = 0; r < nruns; r++) {
        const uint32_t colour = texcolumn[runs[r].offset];
        if (colour & 0xFFFFFF)  // pure black is see-through
          for (int y = runs[r].from; y < runs[r].to; y++) column[y] = colour;
      }
    }
  }
}
