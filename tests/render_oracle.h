// The renderer's pixel code in its plain form, kept as the reference the fast renderer must match.
// Same inputs as the real passes (the world grids, the pose, the sprites, the render globals),
// but every pixel through one shading call, floors by division, walls by division per row.
#pragma once
#include <cmath>
#include <cstdint>
#include <vector>

#include "gfx/gfx.h"
#include "player/player.h"
#include "render/passes.h"
#include "world/sprites.h"
#include "world/textures.h"
#include "world/world.h"

namespace oracle {

// Pixel (x, y) is buf[x * SCREENH + y]. The buffer starts black, but zbuf has no starting values:
// castwall's distances must be stored in it before drawsprites reads it.
struct Frame {
  std::vector<uint32_t> buf = std::vector<uint32_t>(SCREENW * SCREENH);  // column-major
  double zbuf[SCREENW];
};

// Scales each colour channel, cutting off fractions and clamping to 0..255. A channel of 200 gives
// 100 at factor 0.5 and 255 at factor 2. The top byte of the pixel is dropped.
inline uint32_t dim(uint32_t pixel, float factor) {
  int c[3] = {int((pixel / 65536) % 256), int((pixel / 256) % 256), int(pixel % 256)};
  for (int& v : c) {
    int s = int(double(v) * double(factor));
    v = s < 0 ? 0 : (s > 255 ? 255 : s);
  }
  return 65536 * c[0] + 256 * c[1] + c[2];
}

// During a fade, a pixel whose roll is below the threshold keeps its old content. Callers pass
// colours already halved, hence the factor 2 * L: at L = 1 a channel of 201 is halved to 100 and
// comes back as 200, and that lost bit is part of the expected result.
inline void store(Frame& f, int x, int y, uint32_t c, float L) {
  if (rendermode == 4 && dissolveroll(x, y) < fadeblackness * 100) return;
  f.buf[x * SCREENH + y] = dim(c, 2 * L);
}

// Limits the eye's cell to -2..MAPSIZE + 1 before the conversion, which is undefined for values
// too large for int. The negated test also catches NaN.
inline int eyecell(double p) {
  if (!(p > -2)) return -2;
  if (p > MAPSIZE + 1) return MAPSIZE + 1;
  return (int)p;
}

inline ColumnHit castwall(Frame& f, int x) {
  const int h = SCREENH;
  ColumnHit hit;
  double screenFrac = 2 * x / (double)SCREENW - 1;
  double rayX = dirX + planeX * screenFrac;
  double rayY = dirY + planeY * screenFrac;
  int cellX = eyecell(posX), cellY = eyecell(posY);
  // Ray length between two crossings of x grid lines, and below it the same for y. A ray of (1,
  // 0.75) gives 1.25 for x. A zero component gives infinity, so that axis normally loses the
  // comparison in the march.
  double crossX = std::sqrt(1 + (rayY * rayY) / (rayX * rayX));
  double crossY = std::sqrt(1 + (rayX * rayX) / (rayY * rayY));
  int incX, incY;
  double nextX, nextY;
  if (rayX < 0) { incX = -1; nextX = (posX - cellX) * crossX; }
  else          { incX = 1;  nextX = (cellX + 1 - posX) * crossX; }
  if (rayY < 0) { incY = -1; nextY = (posY - cellY) * crossY; }
  else          { incY = 1;  nextY = (cellY + 1 - posY) * crossY; }
  int axis = 0;
  bool border = false;
  for (;;) {
    if (nextX < nextY) { nextX += crossX; cellX += incX; axis = 0; }
    else               { nextY += crossY; cellY += incY; axis = 1; }
    // The bounds must be tested before worldMap is read; leaving the grid counts as a hit without
    // a block.
    if (cellX < 0 || cellX >= MAPSIZE || cellY < 0 || cellY >= MAPSIZE) { border = true; break; }
    if (worldMap[cellX][cellY] > 0) break;
  }
  double wallDist, hitFrac;
  if (axis == 0) {
    // Distance to the near face, counted in ray vectors and not in straight length. The integer
    // term (1 - incX) / 2 adds 1 only when moving left: from 2.5 into cell 1 with rayX -1, (1 -
    // 2.5 + 1) / -1 = 0.5.
    double along = (cellX - posX + (1 - incX) / 2) / rayX;
    wallDist = std::fabs(along);
    hitFrac = posY + along * rayY;
  } else {
    double along = (cellY - posY + (1 - incY) / 2) / rayY;
    wallDist = std::fabs(along);
    hitFrac = posX + along * rayX;
  }
  hitFrac -= std::floor(hitFrac);

  double rows = std::fabs(SCREENH / wallDist);
  // Capped before the conversion, since a wall distance of 0 makes rows infinite.
  int sliceHeight = rows < MAXSLICE ? (int)rows : MAXSLICE;
  int sliceTop = -sliceHeight / 2 + h / 2;
  int sliceEnd = sliceHeight / 2 + h / 2;
  if (sliceTop < 0) sliceTop = 0;
  if (sliceEnd > h) sliceEnd = h;

  int t = 0;
  if (!border) {
    int n = worldMap[cellX][cellY] - 1;
    const int records = sizeof(wall) / sizeof(wall[0]);
    if (n < records) t = wall[n].s(axis);
  }
  const uint32_t* tex = texels(t);
  double u = hitFrac * 32;
  // Rounding can bring hitFrac up to exactly 1, so u = 32 is held at 31; NaN ends up at 0.
  int tu = u >= 0 && u < 32 ? (int)u : (u >= 32 ? 31 : 0);
  if (axis == 0 && rayX > 0) tu = 31 - tu;
  if (axis == 1 && rayY < 0) tu = 31 - tu;

  float L = lighting * 3 / wallDist;
  if (!(L >= 0)) L = 0;
  if (L > 1 || shadows == 2) L = 1;
  bool yshade = axis == 1 && shadows != 2;
  for (int y = sliceTop; y < sliceEnd; y++) {
    // Row within the slice in 256ths, measured from its unclipped top. With h = 240, sliceHeight =
    // 120 and y = 90, d is 7680, and 7680 / 8 / 120 = 8: a quarter down the slice is texel row 8
    // of 32.
    int d = y * 256 - h * 128 + sliceHeight * 128;
    int tv = d / 8 / sliceHeight;
    uint32_t c = tex[tv * 32 + tu];
    // The mask removes the bit that the shift carries in from the neighbouring channel.
    if (yshade) c = (c >> 1) & 0x7F7F7F;
    c = (c >> 1) & 0x7F7F7F;
    store(f, x, y, c, L);
  }
  hit.cellX = cellX; hit.cellY = cellY; hit.axis = axis; hit.rayX = rayX; hit.rayY = rayY;
  hit.hitFrac = hitFrac; hit.wallDist = wallDist; hit.sliceEnd = sliceEnd;
  return hit;
}

inline int gridcell(double p) {
  if (!(p > 0)) return 0;
  if (p >= MAPSIZE - 1) return MAPSIZE - 1;
  return (int)p;
}

inline int texelcoord(double p) {
  double q = p * 32;
  if (!(q > -1e9 && q < 1e9)) return 0;
  // The mask wraps negative positions too: -0.25 gives -8, and -8 & 31 is 24.
  return (int)q & 31;
}

inline void castfloor(Frame& f, int x, const ColumnHit& hit) {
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
    // Starting below the slice keeps the divisor above zero. With h = 240 and y = 180 the distance
    // is 2; before a wall at 4 the weight is 0.5, halfway between the eye and the wall's foot.
    double rowDist = h / (2.0 * y - h);
    double weight = rowDist / hit.wallDist;
    double floorPX = weight * fx + (1 - weight) * posX;
    double floorPY = weight * fy + (1 - weight) * posY;
    int texel = texelcoord(floorPY) * 32 + texelcoord(floorPX);
    int cx = gridcell(floorPX), cy = gridcell(floorPY);
    float L = lighting / rowDist;
    if (!(L >= 0)) L = 0;
    if (L > 1 || shadows == 2) L = 1;
    int fl = floorMap[cx][cy];
    // Floor and ceiling share one texel and mirror each other: y = h writes rows h - 1 and 0. A
    // grid value of 0 leaves the backdrop.
    if (fl > 0) store(f, x, y - 1, (texels(fl - 1)[texel] >> 1) & 0x7F7F7F, L);
    int g = ceillingMap[cx][cy];
    if (g > 0) store(f, x, h - y, (texels(g - 1)[texel] >> 1) & 0x7F7F7F, L);
  }
}

inline void drawsprites(Frame& f) {
  const int w = SCREENW, h = SCREENH;
  static int order[MAXSPRITES];
  static double dist[MAXSPRITES];
  int count = numsprites < 0 ? 0 : (numsprites > MAXSPRITES ? MAXSPRITES : numsprites);
  for (int i = 0; i < count; i++) {
    order[i] = i;
    double dx = posX - sprite[i].x, dy = posY - sprite[i].y;
    dist[i] = dx * dx + dy * dy;
  }
  combSort(order, dist, count);
  for (int i = 0; i < count; i++) {
    const spritedata& S = sprite[order[i]];
    double sx = S.x - posX, sy = S.y - posY;
    double inverse = 1.0 / (planeX * dirY - dirX * planeY);
    double camSide = inverse * (dirY * sx - dirX * sy);
    double camDepth = inverse * (-planeY * sx + planeX * sy);
    // Skips sprites behind or level with the eye, and NaN, before the divisions by depth.
    if (!(camDepth > 0)) continue;
    const double FAR = 1 << 24;
    double centre = (w / 2) * (1 + camSide / camDepth);
    if (!(centre > -FAR)) centre = -FAR;
    if (centre > FAR) centre = FAR;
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
    const uint32_t* tex = texels(S.texnum);
    for (int c = colFrom; c < colTo; c++) {
      int tu = ((c - left) * 32) / sprW;
      if (!(c > 0 && c < w && f.zbuf[c] > camDepth)) continue;
      for (int y = rowFrom; y < rowTo; y++) {
        int d = y * 256 - h * 128 + sprH * 128;
        int tv = d / 8 / sprH;
        uint32_t colour = tex[tv * 32 + tu];
        // Black texels are transparent. Sprites bypass store, so neither light nor fade affects
        // them.
        if (colour & 0xFFFFFF) f.buf[c * h + y] = colour;
      }
    }
  }
}

// Walls, floors, ceilings and sprites over what the buffer held, as one frame draws them.
inline void worldpass(Frame& f) {
  for (int x = 0; x < SCREENW; x++) {
    ColumnHit hit = castwall(f, x);
    f.zbuf[x] = hit.wallDist;
    castfloor(f, x, hit);
  }
  drawsprites(f);
}

inline void fillbackdrop(Frame& f) {
  uint32_t sky;
  switch (backdrop) {
    case 0: sky = 0; break;
    case 1: sky = dim(0x85C0C5, 1.0f); break;
    case 2: sky = dim(0xF5CFE4, 1.0f); break;
    default: return;
  }
  for (int x = 0; x < SCREENW; x++)
    for (int y = 0; y < SCREENH; y++) f.buf[x * SCREENH + y] = y < SCREENH / 2 ? sky : 0;
}

// The 640 by 480 picture of a buffer, each pixel doubled both ways, row-major.
inline std::vector<uint32_t> doubled(const std::vector<uint32_t>& buf) {
  std::vector<uint32_t> s(640 * 480);
  for (int y = 0; y < 480; y++)
    for (int x = 0; x < 640; x++) s[y * 640 + x] = buf[(x / 2) * SCREENH + y / 2];
  return s;
}

// Text on a row-major 640 by 480 picture, one doubled font pixel at a time, clipped to it.
inline void put(std::vector<uint32_t>& s, int x, int y, uint32_t c) {
  if (x < 0 || y < 0 || x >= 640 || y >= 480) return;
  s[y * 640 + x] = c;
}

inline void letter(std::vector<uint32_t>& s, unsigned char n, int x, int y, uint32_t colour,
                   bool bg, uint32_t bgcolour) {
  for (int i = 0; i < 8; i++)
    for (int j = 0; j < 8; j++) {
      if (!gfx::font[n][j][i] && !bg) continue;
      uint32_t c = gfx::font[n][j][i] ? colour : bgcolour;
      for (int k = 0; k < 4; k++) put(s, x + 2 * j + k % 2, y + 2 * i + k / 2, c);
    }
}

inline void hline(std::vector<uint32_t>& s, int y, int x1, int x2, uint32_t c) {
  if (x2 < x1) std::swap(x1, x2);
  if (x2 < 0 || x1 >= 640 || y < 0 || y >= 480) return;
  if (x1 < 0) x1 = 0;
  if (x2 >= 640) x2 = 638;
  for (int row = y; row <= y + 1 && row < 480; row++)
    for (int x = x1; x <= x2; x++) s[row * 640 + x] = c;
}

inline void vline(std::vector<uint32_t>& s, int x, int y1, int y2, uint32_t c) {
  if (y2 < y1) std::swap(y1, y2);
  if (y2 < 0 || y1 >= 480 || x < 0 || x >= 640) return;
  if (y1 < 0) y1 = 0;
  if (y2 >= 480) y2 = 478;
  for (int col = x; col <= x + 1 && col < 640; col++)
    for (int y = y1; y <= y2; y++) s[y * 640 + col] = c;
}

inline void printcenter(std::vector<uint32_t>& s, const std::string& text, int y, uint32_t colour,
                        int offset, const std::string& fulltext) {
  const uint32_t box = 0x101010;
  // With an offset, box and position follow the full text, so a part of it lands where it will
  // finally stand. Ten characters start at 160 - 40 = 120, and offset 3 puts the first letter at
  // 144.
  int n = int(offset >= 0 ? fulltext.size() : text.size());
  int x0 = 160 - 4 * n;
  int x1 = x0 + 8 * n;
  hline(s, 2 * y - 2, 2 * x0 - 2, 2 * x1 + 1, box);
  hline(s, 2 * y + 16, 2 * x0 - 2, 2 * x1 + 1, box);
  vline(s, 2 * x0 - 2, 2 * y - 2, 2 * y + 17, box);
  vline(s, 2 * x1, 2 * y - 2, 2 * y + 17, box);
  int st = offset >= 0 ? offset : 0;
  for (size_t k = 0; k < text.size(); k++)
    letter(s, static_cast<unsigned char>(text[k]), 2 * (x0 + 8 * (int(k) + st)), 2 * y, colour,
           true, box);
}

}  // namespace oracle
