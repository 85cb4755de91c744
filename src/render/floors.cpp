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

  for (int y = sliceEnd + 1; y <= h; y++) {
    double rowDist = h / (2.0 * y - h);
    double weight = rowDist / hit.wallDist;
    double floorPX = weight * fx + (1 - weight) * posX;
    double floorPY = weight * fy + (1 - weight) * posY;
    int texel = texelcoord(floorPY) * 32 + texelcoord(floorPX);
    int cx = gridcell(floorPX), cy = gridcell(floorPY);

    float L = lighting / rowDist;
    if (!(L >= 0)) L = 0;
    if (L > 1 || shadows == 2) L = 1;

    int f = floorMap[cx][cy];
    if (f > 0) storepixel(x, y - 1, (texels(f - 1)[texel] >> 1) & 0x7F7F7F, L);
    int g = ceillingMap[cx][cy];
    if (g > 0) storepixel(x, h - y, (texels(g - 1)[texel] >> 1) & 0x7F7F7F, L);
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
