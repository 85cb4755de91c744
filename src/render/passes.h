// What the passes of one frame hand each other: column hits, safe texel access, the pixel store.
#pragma once
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include "gfx/gfx.h"
#include "render/render.h"
#include "render/shading.h"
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

// How wide the passes go. Every width stores the same pixels and marks the same cells; each
// draws through the rules of render/shading.h, which says which widths a build has.
enum PassWidth { SCALARPASSES = 0, SSE2PASSES = 1, AVX2PASSES = 2, AVX512PASSES = 3 };
PassWidth widestpasses();  // the widest this build and processor have, asked of the processor
// The width every pass takes: widestpasses(), chosen once at start; the reference test and the
// benchmark narrow it to check and time the narrower ones.
extern PassWidth passwidth;

// The dissolve's own roll for pixel (x, y) this frame, 0..99: a hash of the pixel and the frame
// number, so no lock is taken per pixel and the story's rand() does not depend on the drawing.
extern uint32_t dissolveframe;  // advanced once per frame by drawview
inline int dissolveroll(int x, int y) {
  return int(dissolvehash(uint32_t(x * SCREENH + y), dissolveframe));
}

// The dissolve's withholding as whole numbers: roll < withheldbelow() exactly when
// roll < fadeblackness * 100, for every roll 0..99 (and no pixel for a broken share).
inline int withheldbelow() {
  const float share = fadeblackness * 100;
  if (!(share > 0)) return 0;
  if (share > 100) return 100;
  return int(std::ceil(share));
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
