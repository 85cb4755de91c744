// Floors and ceilings of each column, and the backdrop the next frame is drawn over.
#include "player/player.h"
#include "render/passes.h"
#include "world/world.h"

int backdrop = 1;

// The floor point lies between the eye and the wall met, so it is on the grid already;
// the clamp only catches rounding onto the far border line and a pose off the grid.
static int gridcell(double p) {
  if (!(p > 0)) return 0;
  if (p >= MAPSIZE - 1) return MAPSIZE - 1;
  return (int)p;
}

// Texel coordinate of a world coordinate; the mask keeps it on the texture for any value.
static int texelcoord(double p) {
  double q = p * 32;
  if (!(q > -1e9 && q < 1e9)) return 0;
  return (int)q & 31;
}

// What each floor row needs that does not depend on the column: its distance, and its light as
// a table from a halved channel to its shaded value. Rebuilt when the light settings change.
// The tables are kept apart from the distances and at 128 bytes a row, so that all of them
// (15 KB) stay in the first-level cache beside the textures while the columns walk down them.
static double rowdist[SCREENH + 1];
static uint8_t rowlevel[SCREENH + 1][128];
static float rowslighting = -1;
static int rowsshadows = -1;

static void preparerows() {
  if (lighting == rowslighting && shadows == rowsshadows) return;
  const int h = SCREENH;
  for (int y = h / 2 + 1; y <= h; y++) {
    rowdist[y] = h / (2.0 * y - h);
    float L = lighting / rowdist[y];
    if (!(L >= 0)) L = 0;
    if (L > 1 || shadows == 2) L = 1;
    const double factor = double(2 * L);
    for (int v = 0; v < 128; v++) rowlevel[y][v] = uint8_t(int(double(v) * factor));
  }
  rowslighting = lighting;
  rowsshadows = shadows;
}

// A texel halved and shaded by a row's table.
static inline uint32_t rowshade(const uint8_t* level, uint32_t t) {
  uint32_t c = (t >> 1) & 0x7F7F7F;
  return uint32_t(level[c >> 16]) << 16 | uint32_t(level[(c >> 8) & 0xFF]) << 8 | level[c & 0xFF];
}

// Whole texel units of a floor coordinate, t = (int)(p * 32), give both of its lookups: the
// texel column t & 31 (as texelcoord) and the cell, clamped as gridcell does. For p >= 0,
// t >> 5 is floor(p) since p * 32 is exact; any t below 0 comes from p < 0, cell 0.
static inline int cellof(int t) {
  if (t < 0) return 0;
  t >>= 5;
  return t < MAPSIZE - 1 ? t : MAPSIZE - 1;
}

// The general column: every clamp taken per pixel, for poses off the grid or at huge weights.
static void guardedrows(uint32_t* column, int from, double fx, double fy, double wallDist,
                        const uint32_t* keep) {
  const int h = SCREENH;
  // The texels of the last floor and ceiling values met: neighbouring rows mostly share them.
  int lastf = 0, lastg = 0;
  const uint32_t *ftex = blanktexture, *gtex = blanktexture;
  const double eyeX = posX, eyeY = posY;
  for (int y = from; y <= h; y++) {
    const uint8_t* level = rowlevel[y];
    double weight = rowdist[y] / wallDist;
    double floorPX = weight * fx + (1 - weight) * eyeX;
    double floorPY = weight * fy + (1 - weight) * eyeY;
    int texel = texelcoord(floorPY) * 32 + texelcoord(floorPX);
    int cx = gridcell(floorPX), cy = gridcell(floorPY);
    int f = floorMap[cx][cy];
    if (f != lastf) { lastf = f; ftex = texels(f - 1); }
    if (f > 0) {
      uint32_t c = rowshade(level, ftex[texel]);
      column[y - 1] = (column[y - 1] & keep[y - 1]) | (c & ~keep[y - 1]);
    }
    int g = ceillingMap[cx][cy];
    if (g != lastg) { lastg = g; gtex = texels(g - 1); }
    if (g > 0) {
      uint32_t c = rowshade(level, gtex[texel]);
      column[h - y] = (column[h - y] & keep[h - y]) | (c & ~keep[h - y]);
    }
  }
}

// The common column. With the eye, the wall point and the largest weight (the first row's:
// rowDist falls down the rows and division keeps that order) bounded, every floor point has
// |p * 32| < 1.1e7, so texelcoord's and gridcell's guards cannot fire: one conversion per axis
// serves texel and cell, and the grids are read only when the cell changes.
// The texels of each floor or ceiling value, looked up per pixel without a branch: 0 stands for
// every value that draws nothing, 1..slots for the texture slots, slots + 1 for values past them
// (drawn black like any slot without an image). Refreshed each frame, as textures may reload.
const int SLOTS = sizeof(texture) / sizeof(texture[0]);
static const uint32_t* slottexels[SLOTS + 2];

static inline int slotof(int value) { return value <= 0 ? 0 : (value > SLOTS ? SLOTS + 1 : value); }

void preparefloors() {
  preparerows();
  slottexels[0] = blanktexture;
  for (int t = 0; t <= SLOTS; t++) slottexels[t + 1] = texels(t);
}

// One column's share of a band: where its floor starts, its wall point, and the textures of the
// last cell it met (neighbouring rows mostly share a cell).
struct BandColumn {
  double fx, fy, wallDist;
  int from, lastcell;
  const uint32_t *ftex, *gtex;
  uint32_t* column;
  const uint32_t* keep;
};

// The common columns, a band of them at a time, row by row: a row's shading table and the
// texels its neighbouring columns read stay in the first-level cache across the band. With
// the eye, the wall point and the largest weight (the first row's: rowDist falls down the rows
// and division keeps that order) bounded, every floor point has |p * 32| < 1.1e7, so
// texelcoord's and gridcell's guards cannot fire: one conversion per axis serves texel and cell.
template <bool Dissolving>
static void bandrows(BandColumn* band, int n, int top) {
  const int h = SCREENH;
  const int* floors = &floorMap[0][0];
  const int* ceilings = &ceillingMap[0][0];
  const double eyeX = posX, eyeY = posY;
  for (int y = top; y <= h; y++) {
    const uint8_t* level = rowlevel[y];
    const double rd = rowdist[y];
    for (int i = 0; i < n; i++) {
      BandColumn& b = band[i];
      if (y < b.from) continue;
      double weight = rd / b.wallDist;
      int tx = int((weight * b.fx + (1 - weight) * eyeX) * 32);
      int ty = int((weight * b.fy + (1 - weight) * eyeY) * 32);
      int texel = (ty & 31) * 32 + (tx & 31);
      int cell = cellof(tx) * MAPSIZE + cellof(ty);
      if (cell != b.lastcell) {
        b.lastcell = cell;
        int f = slotof(floors[cell]), g = slotof(ceilings[cell]);
        b.ftex = f ? slottexels[f] : nullptr;
        b.gtex = g ? slottexels[g] : nullptr;
      }
      uint32_t* column = b.column;
      if (b.ftex) {
        uint32_t c = rowshade(level, b.ftex[texel]);
        if (Dissolving) c = (column[y - 1] & b.keep[y - 1]) | (c & ~b.keep[y - 1]);
        column[y - 1] = c;
      }
      if (b.gtex) {
        uint32_t c = rowshade(level, b.gtex[texel]);
        if (Dissolving) c = (column[h - y] & b.keep[h - y]) | (c & ~b.keep[h - y]);
        column[h - y] = c;
      }
    }
  }
}

static const uint32_t nothingwithheld[SCREENH] = {};
const int BAND = 16;

void castfloors(const ColumnHit* hits, const uint32_t (*keep)[SCREENH]) {
  const int h = SCREENH;
  for (int x0 = 0; x0 < SCREENW; x0 += BAND) {
    BandColumn band[BAND];
    int n = 0, top = h + 1;
    for (int x = x0; x < x0 + BAND && x < SCREENW; x++) {
      const ColumnHit& hit = hits[x];
      double fx, fy;
      if (hit.axis == 0) {
        fx = hit.rayX > 0 ? hit.cellX : hit.cellX + 1;
        fy = hit.cellY + hit.hitFrac;
      } else {
        fx = hit.cellX + hit.hitFrac;
        fy = hit.rayY > 0 ? hit.cellY : hit.cellY + 1;
      }
      int sliceEnd = hit.sliceEnd;
      if (sliceEnd < 0) sliceEnd = h;
      const int from = sliceEnd + 1;
      if (from > h) continue;
      uint32_t* column = buffer + x * h;
      const double lim = 1e4, firstweight = rowdist[from] / hit.wallDist;
      const bool plain = std::fabs(fx) <= lim && std::fabs(fy) <= lim && std::fabs(posX) <= lim &&
                         std::fabs(posY) <= lim && firstweight >= 0 && firstweight <= 16;
      if (!plain) {
        guardedrows(column, from, fx, fy, hit.wallDist, keep ? keep[x] : nothingwithheld);
        continue;
      }
      band[n++] = {fx, fy, hit.wallDist, from, -1, nullptr, nullptr, column,
                   keep ? keep[x] : nullptr};
      if (from < top) top = from;
    }
    if (keep) bandrows<true>(band, n, top);
    else bandrows<false>(band, n, top);
  }
}

static void fillhalves(uint32_t sky) {
  for (int x = 0; x < SCREENW; x++) {
    uint32_t* column = buffer + x * SCREENH;
    for (int y = 0; y < SCREENH / 2; y++) column[y] = sky;
    for (int y = SCREENH / 2; y < SCREENH; y++) column[y] = 0;
  }
}

void fillbackdrop() {
  switch (backdrop) {
    case 0: fillhalves(0); break;
    case 1: fillhalves(gfx::dim(gfx::RGBtoINT(gfx::ColorRGB(133, 192, 197)), 1.0f)); break;  // pale sky
    case 2: fillhalves(gfx::dim(gfx::RGBtoINT(gfx::ColorRGB(245, 207, 228)), 1.0f)); break;  // pink sky
    default: break;  // the next frame is drawn over this one
  }
}
