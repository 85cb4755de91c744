// Floors and ceilings of each column, and the backdrop the next frame is drawn over.
//
// How the widths relate: every width casts the same bands of FLOORBAND columns row by row and
// gives the same pixels and seen cells. The scalar rows (bandrows<1>) are the plain statement
// of the cast; the SSE2 rows (bandrows<4>) are the same loop with the lookups and the shading
// four lanes at a time; the AVX2 and AVX-512 rows (bandrows8, bandrows16) fetch the cells and
// texels of eight or sixteen lanes at once (AVX-512 by gathers, AVX2 lane by lane, which is
// cheaper than its gathers) and write each row into a row-major scratch band, turned into
// columns once.
// Columns a band cannot take (an eye far off the grid, huge weights) go through guardedrows.
//
// To change the shading: change its rule in render/shading.h (texelunits, texelat, cellunit,
// halved, lit), where every width takes it from, and the per-row tables in preparerows. Then
// run test_render_oracle, which draws every pose at every width against the reference renderer
// (tests/render_oracle.h), and change the reference in the same way if the picture is meant to
// change. Only what is not a rule (which cells and texels are fetched, how pixels are stored)
// is written per width.
#include <cmath>
#include <cstring>
#include "player/player.h"
#include "render/passes.h"
#include "world/world.h"
#if defined(ORLENA_WIDE_PASSES)
#include <immintrin.h>
// GCC 12 takes the undefined vectors inside its own AVX-512 intrinsics for uninitialised values.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

int backdrop = BACKDROP_SKY;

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

// What each floor row needs that does not depend on the column: its distance, and its light.
// Rebuilt when the light settings change.
static double rowdist[SCREENH + 1];
static Light rowlight[SCREENH + 1];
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
    rowlight[y] = lightof(double(2 * L));
  }
  rowslighting = lighting;
  rowsshadows = shadows;
}

// The general column: every clamp taken per pixel, for an eye far off the grid or huge weights.
static void guardedrows(uint32_t* column, int from, double fx, double fy, double wallDist,
                        const uint32_t* keep) {
  const int h = SCREENH;
  // The texels of the last floor and ceiling values met: neighbouring rows mostly share them.
  int lastf = 0, lastg = 0;
  const uint32_t *ftex = blanktexture, *gtex = blanktexture;
  const double eyeX = posX, eyeY = posY;
  for (int y = from; y <= h; y++) {
    double weight = rowdist[y] / wallDist;
    double floorPX = weight * fx + (1 - weight) * eyeX;
    double floorPY = weight * fy + (1 - weight) * eyeY;
    int texel = texelcoord(floorPY) * 32 + texelcoord(floorPX);
    int cx = gridcell(floorPX), cy = gridcell(floorPY);
    int f = floorMap[cx][cy];
    if ((f > 0 || ceillingMap[cx][cy] > 0) && recordseen) markseenat(cx * MAPSIZE + cy);
    if (f != lastf) { lastf = f; ftex = texels(f - 1); }
    if (f > 0) {
      uint32_t c = lit(halved(ftex[texel]), rowlight[y]);
      column[y - 1] = (column[y - 1] & keep[y - 1]) | (c & ~keep[y - 1]);
    }
    int g = ceillingMap[cx][cy];
    if (g != lastg) { lastg = g; gtex = texels(g - 1); }
    if (g > 0) {
      uint32_t c = lit(halved(gtex[texel]), rowlight[y]);
      column[h - y] = (column[h - y] & keep[h - y]) | (c & ~keep[h - y]);
    }
  }
}

// The texels of each floor or ceiling value, found without a branch: 0 stands for every value
// that draws nothing, 1..slots for the texture slots, slots + 1 for values past them
// (drawn black like any slot without an image). Refreshed each frame, as textures may reload.
const int SLOTS = sizeof(texture) / sizeof(texture[0]);
static const uint32_t* slottexels[SLOTS + 2];
// The same as texel offsets from blanktexture in 32 bits, for the lanes of the AVX2 and
// AVX-512 rows, which hold twice as many such at once as 64-bit ones. slotsnear says every
// texture lies close enough for them (heap and static data nearly always do); if not, the
// SSE2 rows are cast.
alignas(64) static int slotindex[SLOTS + 2];
static bool slotsnear = false;

template <class I> ORLENA_STEP I slotof(I value) { return clamped(value, SLOTS + 1); }

void preparefloors() {
  preparerows();
  slottexels[0] = blanktexture;
  for (int t = 0; t <= SLOTS; t++) slottexels[t + 1] = texels(t);
  slotsnear = true;
  for (int t = 0; t < SLOTS + 2; t++) {
    const long long offset = (long long)(intptr_t(slottexels[t]) - intptr_t(blanktexture));
    const long long e = offset / 4;  // exact: both are arrays of uint32_t
    if (e < INT32_MIN || e > INT32_MAX - 1023) slotsnear = false;
    else slotindex[t] = int(e);
  }
}

// A band of common columns, cast row by row. Each column keeps the textures of the last cell
// it met (neighbouring rows mostly share a cell); blanktexture stands in where a cell has no
// floor or ceiling, whose pixels are not stored. The band is padded to a multiple of four
// columns with columns that never start. Above its start a column is in no cell (-1) and
// draws nothing, so entering its first drawn cell is a change of cell like any other.
const int BAND = FLOORBAND;
struct Band {
  alignas(64) double wallDist[BAND], fx[BAND], fy[BAND];
  alignas(64) int from[BAND];
  int n, lastcell[BAND];
  int cast;  // the band's own columns, before the padding
  const uint32_t *ftex[BAND], *gtex[BAND];
  bool hasf[BAND], hasg[BAND];
  uint32_t* column[BAND];
  const uint32_t* keep[BAND];
};

// Cells seen by a band's rows, gathered and marked after the band, out of the way of the row
// loop: a column marks at most once a row, on at most 120 rows (and room for one whole
// vector's store past the last).
static int bandseen[BAND * (SCREENH / 2) + BAND];

// Marks the n cells seen, a word of the set at a time: neighbouring columns and rows mostly
// enter cells of one word, whose bits are gathered in a register and stored once.
static void markbandseen(const int* seen, int n) {
  int at = 0;
  uint32_t bits = 0;
  for (int k = 0; k < n; k++) {
    const int word = seen[k] >> 5;
    if (word != at) {
      seenbits[at] |= bits;
      at = word;
      bits = 0;
    }
    bits |= 1u << (seen[k] & 31);
  }
  seenbits[at] |= bits;
}

// Texel and cell of every band column on row y, N columns at a time (N doubles in the lanes).
// With the eye, the wall point and the largest weight (the first row's: rowDist falls down the
// rows and division keeps that order) bounded, every floor point has |p * 32| < 1.1e7, so
// texelcoord's and gridcell's guards cannot fire: one conversion per axis serves texel and
// cell. In lanes, rows above a column's start are worked out too and not used (there the
// conversion may fail, which gives some texel): their cell is -1. One lane at a time skips
// them, as the conversion would not be defined.
template <int N> ORLENA_STEP void lookups(const Band& b, int y, int* texel, int* cell) {
  typedef typename Lanes<N>::f64 F;
  typedef typename Lanes<N>::i32 I;
  const double rd = rowdist[y];
  for (int i = 0; i < b.n; i += N) {
    F wd, fx, fy;
    I from;
    std::memcpy(&wd, b.wallDist + i, sizeof wd);
    std::memcpy(&fx, b.fx + i, sizeof fx);
    std::memcpy(&fy, b.fy + i, sizeof fy);
    std::memcpy(&from, b.from + i, sizeof from);
    if constexpr (N == 1) {
      if (y < from) { texel[i] = 0; cell[i] = -1; continue; }
    }
    const F w = rd / wd;
    const I tx = texelunits<I>(w, fx, F{} + posX), ty = texelunits<I>(w, fy, F{} + posY);
    I at = cellunit(tx, MAPSIZE - 1) * MAPSIZE + cellunit(ty, MAPSIZE - 1);
    if constexpr (N > 1) at |= I(from > y);  // -1 above the start
    const I tex = texelat(tx, ty);
    std::memcpy(texel + i, &tex, sizeof tex);
    std::memcpy(cell + i, &at, sizeof at);
  }
}

// Halves and shades n texels (n a multiple of N) in place by row y's light.
template <int N> ORLENA_STEP void shaderow(uint32_t* t, int n, int y) {
  typedef typename Lanes<N>::u32 U;
  const Light l = rowlight[y];
  for (int i = 0; i < n; i += N) {
    U c;
    std::memcpy(&c, t + i, sizeof c);
    c = lit(halved(c), l);
    std::memcpy(t + i, &c, sizeof c);
  }
}

// The band row by row, N lanes at a time in the lookups and the shading, one column at a time
// in the fetches and stores.
template <int N, bool Dissolving> ORLENA_STEP void bandrowsof(Band& b, int top) {
  const int h = SCREENH;
  const int* floors = &floorMap[0][0];
  const int* ceilings = &ceillingMap[0][0];
  alignas(16) int texel[BAND], cell[BAND];
  alignas(16) uint32_t fl[BAND] = {}, ce[BAND] = {};
  const int shaded = (b.n + N - 1) / N * N;
  int* const seen = bandseen;
  int nseen = 0;
  const bool record = recordseen;
  for (int y = top; y <= h; y++) {
    lookups<N == 1 ? 1 : 4>(b, y, texel, cell);
    for (int i = 0; i < b.n; i++) {
      // A cell is seen where a column's drawn rows enter it.
      if (cell[i] != b.lastcell[i]) {
        b.lastcell[i] = cell[i];
        int f = cell[i] < 0 ? 0 : slotof(floors[cell[i]]);
        int g = cell[i] < 0 ? 0 : slotof(ceilings[cell[i]]);
        b.hasf[i] = f != 0;
        b.hasg[i] = g != 0;
        b.ftex[i] = slottexels[f];
        b.gtex[i] = slottexels[g];
        if (record && (f || g)) seen[nseen++] = cell[i];
      }
      fl[i] = b.ftex[i][texel[i]];
      ce[i] = b.gtex[i][texel[i]];
    }
    shaderow<N>(fl, shaded, y);
    shaderow<N>(ce, shaded, y);
    for (int i = 0; i < b.n; i++) {
      uint32_t* column = b.column[i];
      if (b.hasf[i]) {
        uint32_t c = fl[i];
        if (Dissolving) c = (column[y - 1] & b.keep[i][y - 1]) | (c & ~b.keep[i][y - 1]);
        column[y - 1] = c;
      }
      if (b.hasg[i]) {
        uint32_t c = ce[i];
        if (Dissolving) c = (column[h - y] & b.keep[i][h - y]) | (c & ~b.keep[i][h - y]);
        column[h - y] = c;
      }
    }
  }
  markbandseen(seen, nseen);
}

template <bool Dissolving> static void bandrows(Band& b, int top) { bandrowsof<1, Dissolving>(b, top); }
#if defined(ORLENA_SSE2_PASSES)
template <bool Dissolving> static void bandrows4(Band& b, int top) { bandrowsof<4, Dissolving>(b, top); }
#endif

#if defined(ORLENA_WIDE_PASSES)
// The wide rows store each band row whole into a row-major scratch band, rows SCRATCHTOP to h,
// a lane that draws nothing holding NOTDRAWN (no shaded pixel has its top bit), and turn it
// into the band's columns after the band, a square of lanes at a time: no scatter per row.
// The squares end at row h, so the first may start above the band's first row, at most 15
// rows (both stay inside the columns); those rows hold NOTDRAWN.
const uint32_t NOTDRAWN = 0xFF000000u;
const int SCRATCHTOP = SCREENH - 8 * 16 + 1;  // eight squares of 16 rows cover rows 121 to 240
alignas(64) static uint32_t scratchfloor[SCREENH - SCRATCHTOP + 1][BAND];
alignas(64) static uint32_t scratchceiling[SCREENH - SCRATCHTOP + 1][BAND];

// The top row of the squares of `side` rows that end at row h and cover rows top to h.
static inline int squarestop(int top, int side) {
  return SCREENH - (SCREENH - top + side) / side * side + 1;
}

#define ORLENA_AVX512 "avx512f,avx512bw,avx512dq,avx512vl"
// r[i] row i of a 16 by 16 square of lanes in, column i out.
__attribute__((target(ORLENA_AVX512))) static inline void transpose16(__m512i r[16]) {
  __m512i t[16];
  for (int i = 0; i < 8; i++) {
    t[2 * i] = _mm512_unpacklo_epi32(r[2 * i], r[2 * i + 1]);
    t[2 * i + 1] = _mm512_unpackhi_epi32(r[2 * i], r[2 * i + 1]);
  }
  for (int i = 0; i < 4; i++) {
    r[4 * i] = _mm512_unpacklo_epi64(t[4 * i], t[4 * i + 2]);
    r[4 * i + 1] = _mm512_unpackhi_epi64(t[4 * i], t[4 * i + 2]);
    r[4 * i + 2] = _mm512_unpacklo_epi64(t[4 * i + 1], t[4 * i + 3]);
    r[4 * i + 3] = _mm512_unpackhi_epi64(t[4 * i + 1], t[4 * i + 3]);
  }
  for (int i = 0; i < 4; i++) {
    t[i] = _mm512_shuffle_i32x4(r[i], r[4 + i], 0x88);
    t[4 + i] = _mm512_shuffle_i32x4(r[i], r[4 + i], 0xDD);
    t[8 + i] = _mm512_shuffle_i32x4(r[8 + i], r[12 + i], 0x88);
    t[12 + i] = _mm512_shuffle_i32x4(r[8 + i], r[12 + i], 0xDD);
  }
  for (int i = 0; i < 4; i++) {
    r[i] = _mm512_shuffle_i32x4(t[i], t[8 + i], 0x88);
    r[8 + i] = _mm512_shuffle_i32x4(t[i], t[8 + i], 0xDD);
    r[4 + i] = _mm512_shuffle_i32x4(t[4 + i], t[12 + i], 0x88);
    r[12 + i] = _mm512_shuffle_i32x4(t[4 + i], t[12 + i], 0xDD);
  }
}

// The scratch band into the columns: floor row y at pixel y - 1, ceiling row y at h - y, each
// lane stored unless it holds NOTDRAWN or the dissolve withholds its pixel.
template <bool Dissolving>
__attribute__((target(ORLENA_AVX512))) static void storesquares16(const Band& b, int top) {
  const int h = SCREENH;
  const __m512i reverse = _mm512_setr_epi32(15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
  for (int y0 = squarestop(top, 16); y0 <= h; y0 += 16) {
    for (int half = 0; half < 2; half++) {
      __m512i r[16];
      const uint32_t(*scratch)[BAND] = half ? scratchceiling : scratchfloor;
      for (int k = 0; k < 16; k++) r[k] = _mm512_load_si512(scratch[y0 - SCRATCHTOP + k]);
      transpose16(r);
      for (int i = 0; i < b.cast; i++) {
        __m512i v = r[i];
        int at = y0 - 1;
        if (half) { v = _mm512_permutexvar_epi32(reverse, v); at = h - (y0 + 15); }
        __mmask16 store = __mmask16(~_mm512_movepi32_mask(v));
        if (Dissolving) {
          const __m512i k = _mm512_loadu_si512(b.keep[i] + at);
          store &= _mm512_testn_epi32_mask(k, k);
        }
        _mm512_mask_storeu_epi32(b.column[i] + at, store, v);
      }
    }
  }
}

// The whole band row at once on processors with AVX-512 (checked once at run time): the
// lookups of the sixteen columns as above, their texels gathered and shaded, into the scratch
// band. The band's columns are buffer + index.
template <bool Dissolving>
__attribute__((target(ORLENA_AVX512)))
static void bandrows16(Band& b, int top) {
  static_assert(BAND == 16, "a band is one vector of columns");
  typedef Lanes<16>::i32 I;
  typedef Lanes<16>::u32 U;
  typedef Lanes<16>::f64 F;
  const int h = SCREENH;
  const int* floors = &floorMap[0][0];
  const int* ceilings = &ceillingMap[0][0];
  const int* texbase = reinterpret_cast<const int*>(blanktexture);
  // Per column: the texel offsets from blanktexture of the textures of its floor and ceiling.
  __m512i lastcell = _mm512_set1_epi32(-1);
  __mmask16 hasf = 0, hasg = 0;
  int* const seen = bandseen;
  int nseen = 0;
  const bool record = recordseen;
  const __m512i notdrawn = _mm512_set1_epi32(int(NOTDRAWN));
  for (int y = squarestop(top, 16); y < top; y++) {
    _mm512_store_si512(scratchfloor[y - SCRATCHTOP], notdrawn);
    _mm512_store_si512(scratchceiling[y - SCRATCHTOP], notdrawn);
  }

  F wd, fx, fy, eyeX, eyeY;
  std::memcpy(&wd, b.wallDist, sizeof wd);
  std::memcpy(&fx, b.fx, sizeof fx);
  std::memcpy(&fy, b.fy, sizeof fy);
  eyeX = F{} + posX;
  eyeY = F{} + posY;
  const __m512i from = _mm512_load_si512(b.from);
  __m512i fbase = _mm512_setzero_si512(), gbase = fbase;
  for (int y = top; y <= h; y++) {
    const F w = rowdist[y] / wd;
    const I tx = texelunits<I>(w, fx, eyeX), ty = texelunits<I>(w, fy, eyeY);
    const __m512i tex = __m512i(texelat(tx, ty));
    __m512i at = __m512i(cellunit(tx, MAPSIZE - 1) * MAPSIZE + cellunit(ty, MAPSIZE - 1));
    at = _mm512_mask_mov_epi32(at, _mm512_cmpgt_epi32_mask(from, _mm512_set1_epi32(y)),
                               _mm512_set1_epi32(-1));  // -1 above the start
    // The columns that entered a cell take its floor and ceiling, as slots.
    if (const __mmask16 changed = _mm512_cmpneq_epi32_mask(at, lastcell)) {
      lastcell = at;
      const __m512i none = _mm512_setzero_si512();
      const __mmask16 inside = changed & _mm512_cmpge_epi32_mask(at, none);
      const __m512i f = __m512i(slotof(I(_mm512_mask_i32gather_epi32(none, inside, at, floors, 4))));
      const __m512i g = __m512i(slotof(I(_mm512_mask_i32gather_epi32(none, inside, at, ceilings, 4))));
      const __mmask16 drawsf = _mm512_test_epi32_mask(f, f), drawsg = _mm512_test_epi32_mask(g, g);
      hasf = (hasf & ~changed) | drawsf;
      hasg = (hasg & ~changed) | drawsg;
      fbase = _mm512_mask_i32gather_epi32(fbase, changed, f, slotindex, 4);
      gbase = _mm512_mask_i32gather_epi32(gbase, changed, g, slotindex, 4);
      if (record) {
        const __mmask16 marks = drawsf | drawsg;
        _mm512_storeu_si512(seen + nseen, _mm512_maskz_compress_epi32(marks, at));
        nseen += __builtin_popcount(marks);
      }
    }
    const Light l = rowlight[y];
    __m512i fl = notdrawn, ce = notdrawn;
    if (hasf) {
      const U t = U(_mm512_i32gather_epi32(_mm512_add_epi32(fbase, tex), texbase, 4));
      fl = _mm512_mask_mov_epi32(notdrawn, hasf, __m512i(lit(halved(t), l)));
    }
    if (hasg) {
      const U t = U(_mm512_i32gather_epi32(_mm512_add_epi32(gbase, tex), texbase, 4));
      ce = _mm512_mask_mov_epi32(notdrawn, hasg, __m512i(lit(halved(t), l)));
    }
    _mm512_store_si512(scratchfloor[y - SCRATCHTOP], fl);
    _mm512_store_si512(scratchceiling[y - SCRATCHTOP], ce);
  }
  markbandseen(seen, nseen);
  storesquares16<Dissolving>(b, top);
}

// Eight lanes loaded one at a time. Eight plain loads cost less than an eight-lane gather on
// Skylake server parts, whose gathers are slow; a sixteen-lane gather still pays there.
__attribute__((target("avx2"))) static inline __m256i loads8(const int* base, __m256i index) {
  alignas(32) int i[8];
  _mm256_store_si256(reinterpret_cast<__m256i*>(i), index);
  __m128i lo = _mm_cvtsi32_si128(base[i[0]]), hi = _mm_cvtsi32_si128(base[i[4]]);
  lo = _mm_insert_epi32(lo, base[i[1]], 1);
  hi = _mm_insert_epi32(hi, base[i[5]], 1);
  lo = _mm_insert_epi32(lo, base[i[2]], 2);
  hi = _mm_insert_epi32(hi, base[i[6]], 2);
  lo = _mm_insert_epi32(lo, base[i[3]], 3);
  hi = _mm_insert_epi32(hi, base[i[7]], 3);
  return _mm256_set_m128i(hi, lo);
}

// For each mask of eight lanes, the lanes it holds in order, three bits each: AVX2 has no
// compressing store, so compress8 turns the lanes with a permutation instead.
struct LaneOrder { uint32_t of[256]; };
static constexpr LaneOrder laneorder = [] {
  LaneOrder t{};
  for (unsigned mask = 0; mask < 256; mask++)
    for (unsigned lane = 0, k = 0; lane < 8; lane++)
      if (mask >> lane & 1) t.of[mask] |= lane << (3 * k++);
  return t;
}();

// Stores the lanes of v that `mask` holds, in order, at `to` (eight ints are written), and
// says how many they are.
__attribute__((target("avx2"))) static inline int compress8(int* to, __m256i v, unsigned mask) {
  const __m256i order = _mm256_and_si256(
      _mm256_srlv_epi32(_mm256_set1_epi32(int(laneorder.of[mask])), _mm256_setr_epi32(0, 3, 6, 9, 12, 15, 18, 21)),
      _mm256_set1_epi32(7));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), _mm256_permutevar8x32_epi32(v, order));
  return __builtin_popcount(mask);
}

// r[i] row i of an 8 by 8 square of lanes in, column i out.
__attribute__((target("avx2"))) static inline void transpose8(__m256i r[8]) {
  __m256i t[8];
  for (int i = 0; i < 4; i++) {
    t[2 * i] = _mm256_unpacklo_epi32(r[2 * i], r[2 * i + 1]);
    t[2 * i + 1] = _mm256_unpackhi_epi32(r[2 * i], r[2 * i + 1]);
  }
  for (int i = 0; i < 2; i++) {
    r[4 * i] = _mm256_unpacklo_epi64(t[4 * i], t[4 * i + 2]);
    r[4 * i + 1] = _mm256_unpackhi_epi64(t[4 * i], t[4 * i + 2]);
    r[4 * i + 2] = _mm256_unpacklo_epi64(t[4 * i + 1], t[4 * i + 3]);
    r[4 * i + 3] = _mm256_unpackhi_epi64(t[4 * i + 1], t[4 * i + 3]);
  }
  for (int i = 0; i < 4; i++) {
    t[i] = _mm256_permute2x128_si256(r[i], r[4 + i], 0x20);
    t[4 + i] = _mm256_permute2x128_si256(r[i], r[4 + i], 0x31);
  }
  for (int i = 0; i < 8; i++) r[i] = t[i];
}

// As storesquares16 in squares of eight: a lane that stores nothing writes back the pixel
// it loaded (one of this band's own, in its wall slice or not drawn this frame).
template <bool Dissolving>
__attribute__((target("avx2"))) static void storesquares8(const Band& b, int top) {
  const int h = SCREENH;
  const __m256i reverse = _mm256_setr_epi32(7, 6, 5, 4, 3, 2, 1, 0);
  for (int y0 = squarestop(top, 8); y0 <= h; y0 += 8) {
    for (int half = 0; half < 2; half++) {
      const uint32_t(*scratch)[BAND] = half ? scratchceiling : scratchfloor;
      for (int j = 0; j < 2; j++) {
        __m256i r[8];
        for (int k = 0; k < 8; k++)
          r[k] = _mm256_load_si256(reinterpret_cast<const __m256i*>(scratch[y0 - SCRATCHTOP + k] + 8 * j));
        transpose8(r);
        for (int i = 8 * j; i < 8 * j + 8 && i < b.cast; i++) {
          __m256i v = r[i - 8 * j];
          int at = y0 - 1;
          if (half) { v = _mm256_permutevar8x32_epi32(v, reverse); at = h - (y0 + 7); }
          __m256i* p = reinterpret_cast<__m256i*>(b.column[i] + at);
          __m256i hold = v;  // the top bit: keep the pixel
          if (Dissolving)
            hold = _mm256_or_si256(hold, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b.keep[i] + at)));
          const __m256 old = _mm256_castsi256_ps(_mm256_loadu_si256(p));
          _mm256_storeu_si256(p, _mm256_castps_si256(_mm256_blendv_ps(_mm256_castsi256_ps(v), old,
                                                                        _mm256_castsi256_ps(hold))));
        }
      }
    }
  }
}

// The whole band row on processors with AVX2 (checked once at run time), as bandrows16 does
// it, in two halves of eight columns: lanes are all ones where bandrows16 sets a mask bit.
template <bool Dissolving>
__attribute__((target("avx2")))
static void bandrows8(Band& b, int top) {
  static_assert(BAND == 16, "a band is two vectors of columns");
  typedef Lanes<8>::i32 I;
  typedef Lanes<8>::u32 U;
  typedef Lanes<4>::f64 F;  // a quarter of the band: four columns' doubles fill a register
  typedef Lanes<4>::i32 Iq;
  const int h = SCREENH;
  const int* floors = &floorMap[0][0];
  const int* ceilings = &ceillingMap[0][0];
  __m256i from[2], lastcell[2], hasf[2], hasg[2], fbase[2], gbase[2];
  F fx[4], fy[4], wd[4];
  for (int j = 0; j < 2; j++) {
    from[j] = _mm256_load_si256(reinterpret_cast<const __m256i*>(b.from + 8 * j));
    lastcell[j] = _mm256_set1_epi32(-1);
    hasf[j] = hasg[j] = fbase[j] = gbase[j] = _mm256_setzero_si256();
  }
  for (int q = 0; q < 4; q++) {
    std::memcpy(&fx[q], b.fx + 4 * q, sizeof fx[q]);
    std::memcpy(&fy[q], b.fy + 4 * q, sizeof fy[q]);
    std::memcpy(&wd[q], b.wallDist + 4 * q, sizeof wd[q]);
  }
  int* const seen = bandseen;
  int nseen = 0;
  const bool record = recordseen;
  const F eyeX = F{} + posX, eyeY = F{} + posY;
  const __m256i zero = _mm256_setzero_si256(), ones = _mm256_set1_epi32(-1);
  const __m256i notdrawn = _mm256_set1_epi32(int(NOTDRAWN));
  const int* texbase = reinterpret_cast<const int*>(blanktexture);
  for (int y = squarestop(top, 8); y < top; y++)
    for (int j = 0; j < 2; j++) {
      _mm256_store_si256(reinterpret_cast<__m256i*>(scratchfloor[y - SCRATCHTOP] + 8 * j), notdrawn);
      _mm256_store_si256(reinterpret_cast<__m256i*>(scratchceiling[y - SCRATCHTOP] + 8 * j), notdrawn);
    }
  // Each row's weights are divided out a row ahead, so that its lookups do not wait on the
  // slow division (the first row's before the loop; the last row's is worked out twice).
  F weight[4], ahead[4];
  for (int q = 0; q < 4; q++) ahead[q] = rowdist[top] / wd[q];
  for (int y = top; y <= h; y++) {
    const double rd = rowdist[y < h ? y + 1 : h];
    for (int q = 0; q < 4; q++) {
      weight[q] = ahead[q];
      ahead[q] = rd / wd[q];
    }
    const __m256i row = _mm256_set1_epi32(y);
    const Light l = rowlight[y];
    for (int j = 0; j < 2; j++) {
      // Texel units of the floor point of four columns at a time.
      Iq t[2][2];
      for (int k = 0; k < 2; k++) {
        const int q = 2 * j + k;
        t[0][k] = texelunits<Iq>(weight[q], fx[q], eyeX);
        t[1][k] = texelunits<Iq>(weight[q], fy[q], eyeY);
      }
      const I tx = I(_mm256_set_m128i(__m128i(t[0][1]), __m128i(t[0][0])));
      const I ty = I(_mm256_set_m128i(__m128i(t[1][1]), __m128i(t[1][0])));
      const __m256i tex = __m256i(texelat(tx, ty));
      __m256i at = __m256i(cellunit(tx, MAPSIZE - 1) * MAPSIZE + cellunit(ty, MAPSIZE - 1));
      at = _mm256_or_si256(at, _mm256_cmpgt_epi32(from[j], row));  // -1 above the start
      // The columns that entered a cell take its floor and ceiling, as slots.
      const __m256i changed = _mm256_xor_si256(_mm256_cmpeq_epi32(at, lastcell[j]), ones);
      if (!_mm256_testz_si256(changed, changed)) {
        lastcell[j] = at;
        const __m256i inside = _mm256_andnot_si256(_mm256_srai_epi32(at, 31), changed);
        const __m256i onmap = _mm256_max_epi32(at, zero);  // a cell above the start reads cell 0
        const __m256i f = _mm256_and_si256(__m256i(slotof(I(loads8(floors, onmap)))), inside);
        const __m256i g = _mm256_and_si256(__m256i(slotof(I(loads8(ceilings, onmap)))), inside);
        const __m256i newf = _mm256_xor_si256(_mm256_cmpeq_epi32(f, zero), ones);
        const __m256i newg = _mm256_xor_si256(_mm256_cmpeq_epi32(g, zero), ones);
        hasf[j] = _mm256_or_si256(_mm256_andnot_si256(changed, hasf[j]), newf);
        hasg[j] = _mm256_or_si256(_mm256_andnot_si256(changed, hasg[j]), newg);
        fbase[j] = _mm256_blendv_epi8(fbase[j], loads8(slotindex, f), changed);
        gbase[j] = _mm256_blendv_epi8(gbase[j], loads8(slotindex, g), changed);
        if (record) {
          const unsigned marks = unsigned(_mm256_movemask_ps(_mm256_castsi256_ps(_mm256_or_si256(newf, newg))));
          nseen += compress8(seen + nseen, at, marks);
        }
      }
      __m256i fl = notdrawn, ce = notdrawn;
      if (!_mm256_testz_si256(hasf[j], hasf[j])) {
        const U t = U(loads8(texbase, _mm256_add_epi32(fbase[j], tex)));
        fl = _mm256_blendv_epi8(notdrawn, __m256i(lit(halved(t), l)), hasf[j]);
      }
      if (!_mm256_testz_si256(hasg[j], hasg[j])) {
        const U t = U(loads8(texbase, _mm256_add_epi32(gbase[j], tex)));
        ce = _mm256_blendv_epi8(notdrawn, __m256i(lit(halved(t), l)), hasg[j]);
      }
      _mm256_store_si256(reinterpret_cast<__m256i*>(scratchfloor[y - SCRATCHTOP] + 8 * j), fl);
      _mm256_store_si256(reinterpret_cast<__m256i*>(scratchceiling[y - SCRATCHTOP] + 8 * j), ce);
    }
  }
  markbandseen(seen, nseen);
  storesquares8<Dissolving>(b, top);
}
#endif

static const uint32_t nothingwithheld[SCREENH] = {};

static void addcolumn(Band& b, double wallDist, double fx, double fy, int from, uint32_t* column,
                      const uint32_t* keep) {
  const int i = b.n++;
  b.wallDist[i] = wallDist;
  b.fx[i] = fx;
  b.fy[i] = fy;
  b.from[i] = from;
  b.lastcell[i] = -1;
  b.hasf[i] = b.hasg[i] = false;
  b.ftex[i] = b.gtex[i] = blanktexture;
  b.column[i] = column;
  b.keep[i] = keep;
}

void castfloors(const ColumnHit* hits, const uint32_t (*keep)[SCREENH], int x0, int x1) {
  const int h = SCREENH;
  for (int b0 = x0; b0 < x1; b0 += BAND) {
    Band b;
    b.n = 0;
    int top = h + 1;
    for (int x = b0; x < b0 + BAND && x < x1; x++) {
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
      addcolumn(b, hit.wallDist, fx, fy, from, column, keep ? keep[x] : nullptr);
      if (from < top) top = from;
    }
    if (b.n == 0) continue;
    b.cast = b.n;
    switch (passwidth) {
#if defined(ORLENA_WIDE_PASSES)
      case AVX512PASSES:
        if (!slotsnear) break;
        while (b.n < BAND) addcolumn(b, 1, posX, posY, h + 1, buffer, nullptr);
        if (keep) bandrows16<true>(b, top);
        else bandrows16<false>(b, top);
        continue;
      case AVX2PASSES:
        if (!slotsnear) break;
        while (b.n < BAND) addcolumn(b, 1, posX, posY, h + 1, buffer, nullptr);
        if (keep) bandrows8<true>(b, top);
        else bandrows8<false>(b, top);
        continue;
#endif
      case SCALARPASSES:
        if (keep) bandrows<true>(b, top);
        else bandrows<false>(b, top);
        continue;
      default: break;
    }
#if defined(ORLENA_SSE2_PASSES)
    while (b.n % 4) addcolumn(b, 1, posX, posY, h + 1, buffer, nullptr);
    if (keep) bandrows4<true>(b, top);
    else bandrows4<false>(b, top);
#else
    if (keep) bandrows<true>(b, top);
    else bandrows<false>(b, top);
#endif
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
    case BACKDROP_BLACK: fillhalves(0); break;
    case BACKDROP_SKY: fillhalves(gfx::dim(gfx::RGBtoINT(gfx::ColorRGB(133, 192, 197)), 1.0f)); break;  // pale sky
    case BACKDROP_PINK: fillhalves(gfx::dim(gfx::RGBtoINT(gfx::ColorRGB(245, 207, 228)), 1.0f)); break;  // pink sky
    default: break;  // the next frame is drawn over this one
  }
}
