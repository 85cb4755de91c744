// Casting one ray per column and drawing its textured, shaded wall slice.
#include <cmath>
#include <cstring>
#include "player/player.h"
#include "render/passes.h"
#if defined(ORLENA_SSE2_PASSES)
#include <emmintrin.h>
#endif
#include "world/world.h"

const uint32_t blanktexture[1024] = {};

int calcHeight(int x, double wallDist) {
  double rows = std::fabs(SCREENH / wallDist);
  // A zero (or vanishing) distance would overflow the conversion; the column is full anyway.
  if (!(rows < MAXSLICE)) return MAXSLICE;
  return (int)rows;
}

// Truncates an eye coordinate to its cell; a pose far off the grid is pulled to just
// outside it, where the first step meets the border.
static int eyecell(double p) {
  if (!(p > -2)) return -2;
  if (p > MAPSIZE + 1) return MAPSIZE + 1;
  return (int)p;
}

// Slices less high than this are drawn row by row, taller ones by runs of rows per texel.
const int SHORTSLICE = 128;

// Texel rows first to last of texture column tu, halved (twice on a shaded face) and shaded
// by the light into shaded[first..last], N rows at a time; rows either side of the range may
// be shaded too.
// N is 1 or 4.
template <int N> ORLENA_STEP void shadetexels(const uint32_t* tex, int tu, int first, int last,
                                              bool yshade, Light l, uint32_t* shaded) {
  typedef typename Lanes<N>::u32 U;
  for (int v = first & ~(N - 1); v <= last; v += N) {
    U c;
    if constexpr (N == 1) c = tex[v * 32 + tu];
    else c = U{tex[v * 32 + tu], tex[v * 32 + 32 + tu], tex[v * 32 + 64 + tu], tex[v * 32 + 96 + tu]};
    if (yshade) c = halved(c);
    c = lit(halved(c), l);
    std::memcpy(shaded + v, &c, sizeof c);
  }
}

ColumnHit castwall(int x, const uint32_t* keep) {
  const int h = SCREENH;
  ColumnHit hit;
  double screenFrac = 2 * x / (double)SCREENW - 1;
  double rayX = dirX + planeX * screenFrac;
  double rayY = dirY + planeY * screenFrac;
  int cellX = eyecell(posX), cellY = eyecell(posY);
  // A zero ray component gives an infinite step length, so that axis is never stepped.
  double crossX = std::sqrt(1 + (rayY * rayY) / (rayX * rayX));
  double crossY = std::sqrt(1 + (rayX * rayX) / (rayY * rayY));
  int incX, incY;
  double nextX, nextY;
  if (rayX < 0) { incX = -1; nextX = (posX - cellX) * crossX; }
  else          { incX = 1;  nextX = (cellX + 1 - posX) * crossX; }
  if (rayY < 0) { incY = -1; nextY = (posY - cellY) * crossY; }
  else          { incY = 1;  nextY = (cellY + 1 - posY) * crossY; }

  // Each step moves one index in a fixed direction, so the walk always reaches a wall or
  // the grid's edge. A ray leaving the grid stops there as if the cells beyond were walls
  // of the unset block (texture 0), so an open map still gets a closed horizon.
  int axis = 0;
  bool border = false;
  for (;;) {
    if (nextX < nextY) { nextX += crossX; cellX += incX; axis = 0; }
    else               { nextY += crossY; cellY += incY; axis = 1; }
    if (cellX < 0 || cellX >= MAPSIZE || cellY < 0 || cellY >= MAPSIZE) { border = true; break; }
    if (worldMap[cellX][cellY] > 0) break;
  }

  double wallDist, hitFrac;
  if (axis == 0) {
    double along = (cellX - posX + (1 - incX) / 2) / rayX;
    wallDist = std::fabs(along);
    hitFrac = posY + along * rayY;
  } else {
    double along = (cellY - posY + (1 - incY) / 2) / rayY;
    wallDist = std::fabs(along);
    hitFrac = posX + along * rayX;
  }
  hitFrac -= std::floor(hitFrac);

  int sliceHeight = calcHeight(x, wallDist);
  int sliceTop = -sliceHeight / 2 + h / 2;
  int sliceEnd = sliceHeight / 2 + h / 2;
  if (sliceTop < 0) sliceTop = 0;
  if (sliceEnd > h) sliceEnd = h;

  int t = 0;
  if (!border) {
    int n = worldMap[cellX][cellY] - 1;
    const int records = sizeof(wall) / sizeof(wall[0]);
    if (n < records) t = wall[n].s(axis);  // values past the table draw like the unset blocks
  }
  const uint32_t* tex = texels(t);
  if (recordseen && !border && sliceTop < sliceEnd) markseen(cellX, cellY);

  // hitFrac can round up to exactly 1.0 (and is NaN for a broken pose): keep tu on the texture.
  double u = hitFrac * 32;
  int tu = u >= 0 && u < 32 ? (int)u : (u >= 32 ? 31 : 0);
  if (axis == 0 && rayX > 0) tu = 31 - tu;
  if (axis == 1 && rayY < 0) tu = 31 - tu;

  float L = lighting * 3 / wallDist;
  if (!(L >= 0)) L = 0;
  if (L > 1 || shadows == 2) L = 1;
  bool yshade = axis == 1 && shadows != 2;

  // A slice shows at most the 32 texels of one texture column: shade those once, then fill
  // each texel's run of rows. Row y shows texel row (d + (y - sliceTop) * 256) / D, d >= 0 on
  // the slice, so texel row v ends before row sliceTop + ceil(((v + 1) * D - d) / 256).
  if (sliceTop < sliceEnd) {  // an empty slice may have no height to divide by
    alignas(16) uint32_t shaded[32];
    const int D = 8 * sliceHeight;
    const int d = sliceTop * 256 - h * 128 + sliceHeight * 128;
    const int first = d / D, last = (d + (sliceEnd - 1 - sliceTop) * 256) / D;
    const Light light = lightof(double(2 * L));
#if defined(ORLENA_SSE2_PASSES)
    if (passwidth >= SSE2PASSES) shadetexels<4>(tex, tu, first, last, yshade, light, shaded);
    else
#endif
      shadetexels<1>(tex, tu, first, last, yshade, light, shaded);
    uint32_t* column = buffer + x * h;
#if defined(ORLENA_SSE2_PASSES)
    const bool fourrows = passwidth >= SSE2PASSES;
#endif
    int y = sliceTop;
    // A far slice's runs are a row or two long, and a loop by runs would mostly guess its
    // exits wrong: row by row, the texel row stepped on exactly by the quotient and remainder
    // of 256 / D, where d = first * D + r.
    if (D < 8 * SHORTSLICE) {
      const int qstep = 256 / D, rstep = 256 % D;
      int v = first, r = d - first * D;
      for (; y < sliceEnd; y++) {
        const uint32_t c = shaded[v];
        if (keep) column[y] = (column[y] & keep[y]) | (c & ~keep[y]);
        else column[y] = c;
        r += rstep;
        const int carry = r >= D;
        r -= D & -carry;
        v += qstep + carry;
      }
    } else for (int v = first; v <= last; v++) {
      const long long need = (long long)(v + 1) * D - d;  // > 0, as v >= d / D
      const long long end = sliceTop + ((need + 255) >> 8);
      const int stop = end < sliceEnd ? int(end) : sliceEnd;
      const uint32_t c = shaded[v];
#if defined(ORLENA_SSE2_PASSES)
      // A run is stored four rows at a time, its last store running on into the next run,
      // which stores over it: one or two rounds a run, where the exit of a loop by rows was
      // guessed wrong. Never past the slice: below it the floor may draw nothing. Not under
      // the dissolve, whose blend would load the pixels of a store just made, half over them.
      if (!keep && fourrows && stop <= sliceEnd - 3) {
        const __m128i c4 = _mm_set1_epi32(int(c));
        for (; y < stop; y += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(column + y), c4);
        y = stop;
        continue;
      }
#endif
      // Under the dissolve a withheld pixel keeps what it held; chosen by a mask, not a branch.
      if (keep) for (; y < stop; y++) column[y] = (column[y] & keep[y]) | (c & ~keep[y]);
      else for (; y < stop; y++) column[y] = c;
    }
  }

  hit.cellX = cellX;
  hit.cellY = cellY;
  hit.axis = axis;
  hit.rayX = rayX;
  hit.rayY = rayY;
  hit.hitFrac = hitFrac;
  hit.wallDist = wallDist;
  hit.sliceEnd = sliceEnd;
  return hit;
}
