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

// What each floor row needs that does not depend on the column: its distance and its light as
// a table from a halved channel to its shaded value. Rebuilt when the light settings change.
struct FloorRow { double rowDist; uint8_t level[128]; };
static FloorRow rows[SCREENH + 1];
static float rowslighting = -1;
static int rowsshadows = -1;

static void preparerows() {
  if (lighting == rowslighting && shadows == rowsshadows) return;
  const int h = SCREENH;
  for (int y = h / 2 + 1; y <= h; y++) {
    FloorRow& row = rows[y];
    row.rowDist = h / (2.0 * y - h);
    float L = lighting / row.rowDist;
    if (!(L >= 0)) L = 0;
    if (L > 1 || shadows == 2) L = 1;
    const double factor = double(2 * L);
    for (int v = 0; v < 128; v++) row.level[v] = uint8_t(int(double(v) * factor));
  }
  rowslighting = lighting;
  rowsshadows = shadows;
}

static inline uint32_t rowshade(const FloorRow& row, uint32_t c) {
  return uint32_t(row.level[c >> 16]) << 16 | uint32_t(row.level[(c >> 8) & 0xFF]) << 8 |
         row.level[c & 0xFF];
}

void castfloor(int x, const ColumnHit& hit) {
  const int h = SCREENH;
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
  preparerows();

  uint32_t* column = buffer + x * h;
  // The texels of the last floor and ceiling values met: neighbouring rows mostly share them.
  int lastf = 0, lastg = 0;
  const uint32_t *ftex = blanktexture, *gtex = blanktexture;
  // Under the dissolve a withheld pixel keeps what it held; chosen by a mask, not a branch.
  const bool dissolving = rendermode == 4;
  const int below = withheldbelow();
  const double wallDist = hit.wallDist, eyeX = posX, eyeY = posY;
  for (int y = sliceEnd + 1; y <= h; y++) {
    const FloorRow& row = rows[y];
    double weight = row.rowDist / wallDist;
    double floorPX = weight * fx + (1 - weight) * eyeX;
    double floorPY = weight * fy + (1 - weight) * eyeY;
    int texel = texelcoord(floorPY) * 32 + texelcoord(floorPX);
    int cx = gridcell(floorPX), cy = gridcell(floorPY);
    int f = floorMap[cx][cy];
    if (f != lastf) { lastf = f; ftex = texels(f - 1); }
    if (f > 0) {
      uint32_t c = rowshade(row, (ftex[texel] >> 1) & 0x7F7F7F);
      uint32_t keep = 0u - uint32_t(dissolving && dissolveroll(x, y - 1) < below);
      column[y - 1] = (column[y - 1] & keep) | (c & ~keep);
    }
    int g = ceillingMap[cx][cy];
    if (g != lastg) { lastg = g; gtex = texels(g - 1); }
    if (g > 0) {
      uint32_t c = rowshade(row, (gtex[texel] >> 1) & 0x7F7F7F);
      uint32_t keep = 0u - uint32_t(dissolving && dissolveroll(x, h - y) < below);
      column[h - y] = (column[h - y] & keep) | (c & ~keep);
    }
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
