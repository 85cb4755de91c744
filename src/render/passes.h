// What the passes of one frame hand each other: column hits, safe texel access, the pixel store.
#pragma once
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include "gfx/gfx.h"
#include "render/render.h"
#include "world/textures.h"
#include "world/world.h"

// Slice heights are capped so an eye pressed against a face cannot overflow the row maths;
// 2^22 rows is far beyond any screen and keeps d = y*256 + height*128 inside an int.
const int MAXSLICE = 1 << 22;

// One column's ray result, read by the floor and ceiling cast of the same column.
struct ColumnHit {
  int cellX, cellY;  // the wall cell met (may lie just outside the grid at its border)
  int axis;          // 0: entered across an x grid line, 1: across a y grid line
  double rayX, rayY;
  double hitFrac;    // where the ray met the face, in [0, 1)
  double wallDist;   // perpendicular distance
  int sliceEnd;      // first row below the wall slice
};

// Zeroed stand-in for a texture slot that holds no 32 by 32 image: it draws black.
extern const uint32_t blanktexture[1024];

inline const uint32_t* texels(int t) {
  const int slots = sizeof(texture) / sizeof(texture[0]);
  if (t < 0 || t >= slots || texture[t].size() < 1024) return blanktexture;
  return texture[t].data();
}

#if defined(__x86_64__) && defined(__GNUC__)
// How wide the passes that have wider versions go: the widest the processor has, asked once at
// start; the reference test steps it down to check the narrower versions too.
enum PassWidth { PLAINPASSES = 0, AVX2PASSES = 1, AVX512PASSES = 2 };
extern int widepasses;
inline bool hasavx2() { return widepasses >= AVX2PASSES; }
inline bool hasavx512() { return widepasses >= AVX512PASSES; }  // F, BW, DQ and VL
#endif

// The dissolve's own roll for pixel (x, y) this frame, 0..99: a hash of the pixel and the frame
// number, so no lock is taken per pixel and the story's rand() does not depend on the drawing.
extern uint32_t dissolveframe;  // advanced once per frame by drawview
inline int dissolveroll(int x, int y) {
  uint32_t v = uint32_t(x * SCREENH + y) + dissolveframe * 0x9E3779B9u;
  v ^= v >> 16; v *= 0x7FEB352Du;
  v ^= v >> 15; v *= 0x846CA68Bu;
  v ^= v >> 16;
  return int(((v >> 16) * 100) >> 16);
}

// The dissolve's withholding as whole numbers: roll < withheldbelow() exactly when
// roll < fadeblackness * 100, for every roll 0..99 (and no pixel for a broken share).
inline int withheldbelow() {
  const float share = fadeblackness * 100;
  if (!(share > 0)) return 0;
  if (share > 100) return 100;
  return int(std::ceil(share));
}

// gfx::dim's arithmetic, inline, for channels of at most 127 (the halved texels) and a factor
// in [0, 2]: each channel times the factor, truncated. f is the float factor widened to double.
inline uint32_t shade(uint32_t c, double f) {
  uint32_t r = uint32_t(int(double(c >> 16) * f)), g = uint32_t(int(double((c >> 8) & 0xFF) * f));
  return r << 16 | g << 8 | uint32_t(int(double(c & 0xFF) * f));
}

// shade's light as whole numbers: the factor 2L is a float, M * 2^-s with M below 2^24, and
// v * 2L is exact in a double for a channel v below 128, so shade gives (v * M) >> s; split as
// M = high * 2^16 + low it is (v * high + ((v * low) >> 16)) >> (s - 16), all in 16 bits.
struct WholeLight { uint16_t high, low; int shift; };
inline WholeLight wholelight(double factor) {
  int e = 0;
  const uint32_t M = uint32_t(std::ldexp(std::frexp(factor, &e), 24));
  const int shift = 24 - e - 16;  // at least 6, as 2L is at most 2
  return {uint16_t(M >> 16), uint16_t(M & 0xFFFF), shift < 16 ? shift : 16};
}

// Every wall, floor and ceiling pixel goes through here; the dissolve withholds a share of them.
inline void storepixel(int x, int y, uint32_t c, float L) {
  if (rendermode == 4 && dissolveroll(x, y) < fadeblackness * 100) return;
  buffer[x * SCREENH + y] = gfx::dim(c, 2 * L);
}

// One bit per grid cell, x * MAPSIZE + y: the cells this chapter's frames have drawn.
const int SEENWORDS = (MAPSIZE * MAPSIZE + 31) / 32;
extern uint32_t seenbits[SEENWORDS];
extern bool recordseen;  // false while the screen is blacked out: nothing drawn is seen
inline void markseenat(int i) { seenbits[i >> 5] |= 1u << (i & 31); }  // i = x * MAPSIZE + y
inline void markseen(int x, int y) { markseenat(x * MAPSIZE + y); }

// The passes of drawview, in frame order.
void worldpass();                                // frame.cpp: walls, floors, ceilings, sprites
// keep: for each row of the column, all ones where the dissolve withholds the pixel this frame
// (see withholdcolumn); null when no dissolve runs.
void withholdcolumn(int x, uint32_t* keep);      // frame.cpp: the dissolve's mask of column x
ColumnHit castwall(int x, const uint32_t* keep); // walls.cpp: slice of column x into buffer
void castfloors(const ColumnHit* hits,           // floors.cpp: floors and ceilings of columns
                const uint32_t (*keep)[SCREENH],  // x0 to x1 - 1, cast in bands of FLOORBAND
                int x0, int x1);
const int FLOORBAND = 16;
void preparefloors();                            // floors.cpp: per-frame tables, before castfloor
void drawsprites();                              // sprites.cpp
