// Floors and ceilings of each column, and the backdrop the next frame is drawn over.
#include <cmath>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define ORLENA_AVX2_ROWS 1
// GCC 12 takes the undefined vectors inside its own AVX-512 intrinsics for uninitialised values.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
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

// The same light as whole numbers (see wholelight).
static WholeLight rowlight[SCREENH + 1];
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
    rowlight[y] = wholelight(factor);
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

// The general column: every clamp taken per pixel, for an eye far off the grid or huge weights.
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
    if ((f > 0 || ceillingMap[cx][cy] > 0) && recordseen) markseenat(cx * MAPSIZE + cy);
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

// The texels of each floor or ceiling value, found without a branch: 0 stands for every value
// that draws nothing, 1..slots for the texture slots, slots + 1 for values past them
// (drawn black like any slot without an image). Refreshed each frame, as textures may reload.
const int SLOTS = sizeof(texture) / sizeof(texture[0]);
static const uint32_t* slottexels[SLOTS + 2];
// The same as byte offsets from blanktexture, for the gathers of the AVX-512 rows.
alignas(64) static long long slotoffsets[SLOTS + 2];
// And as texel offsets from blanktexture in 32 bits, for the AVX2 rows, whose gathers take
// eight such at once but only four 64-bit ones. slotsnear says every texture lies close
// enough for them (heap and static data nearly always do); if not, the plain rows are cast.
alignas(32) static int slotindex[SLOTS + 2];
static bool slotsnear = false;

static inline int slotof(int value) { return value <= 0 ? 0 : (value > SLOTS ? SLOTS + 1 : value); }

void preparefloors() {
  preparerows();
  slottexels[0] = blanktexture;
  for (int t = 0; t <= SLOTS; t++) slottexels[t + 1] = texels(t);
  slotsnear = true;
  for (int t = 0; t < SLOTS + 2; t++) {
    slotoffsets[t] = (long long)(intptr_t(slottexels[t]) - intptr_t(blanktexture));
    const long long e = slotoffsets[t] / 4;  // exact: both are arrays of uint32_t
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
  alignas(16) int from[BAND];
  int n, lastcell[BAND];
  const uint32_t *ftex[BAND], *gtex[BAND];
  bool hasf[BAND], hasg[BAND];
  uint32_t* column[BAND];
  const uint32_t* keep[BAND];
};

// Cells seen by a band's rows, gathered and marked after the band, out of the way of the row
// loop: a column marks at most once a row, on at most 120 rows.
static int bandseen[BAND * (SCREENH / 2)];

// Texel and cell of every band column on row y. With the eye, the wall point and the
// largest weight (the first row's: rowDist falls down the rows and division keeps that order)
// bounded, every floor point has |p * 32| < 1.1e7, so texelcoord's and gridcell's guards cannot
// fire: one conversion per axis serves texel and cell. Rows above a column's start are worked
// out too and not used (there the conversion may fail, which gives some texel): their cell is -1.
static void lookups(const Band& b, int y, int* texel, int* cell) {
  const double rd = rowdist[y];
#if defined(__SSE2__)
  // Two columns at a time, the same IEEE operations in the same order as one at a time.
  const __m128d rdv = _mm_set1_pd(rd), one = _mm_set1_pd(1.0), k32 = _mm_set1_pd(32.0);
  const __m128d eyeX = _mm_set1_pd(posX), eyeY = _mm_set1_pd(posY);
  const __m128i last = _mm_set1_epi32(MAPSIZE - 1), row = _mm_set1_epi32(y);
  for (int i = 0; i < b.n; i += 2) {
    __m128d w = _mm_div_pd(rdv, _mm_load_pd(b.wallDist + i)), rest = _mm_sub_pd(one, w);
    __m128d px = _mm_add_pd(_mm_mul_pd(w, _mm_load_pd(b.fx + i)), _mm_mul_pd(rest, eyeX));
    __m128d py = _mm_add_pd(_mm_mul_pd(w, _mm_load_pd(b.fy + i)), _mm_mul_pd(rest, eyeY));
    // tx0 tx1 ty0 ty1, then texel = ty % 32 * 32 + tx % 32 and cell = cellof(tx) * 200 + cellof(ty)
    __m128i t = _mm_unpacklo_epi64(_mm_cvttpd_epi32(_mm_mul_pd(px, k32)),
                                   _mm_cvttpd_epi32(_mm_mul_pd(py, k32)));
    __m128i u = _mm_and_si128(t, _mm_set1_epi32(31));
    __m128i tex = _mm_add_epi32(u, _mm_slli_epi32(_mm_srli_si128(u, 8), 5));
    __m128i c = _mm_andnot_si128(_mm_srai_epi32(t, 31), _mm_srai_epi32(t, 5));
    __m128i over = _mm_cmpgt_epi32(c, last);
    c = _mm_or_si128(_mm_andnot_si128(over, c), _mm_and_si128(over, last));
    __m128i at = _mm_add_epi32(_mm_madd_epi16(c, _mm_set1_epi32(MAPSIZE)), _mm_srli_si128(c, 8));
    const __m128i from = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(b.from + i));
    at = _mm_or_si128(at, _mm_cmpgt_epi32(from, row));  // -1 above the start
    _mm_storel_epi64(reinterpret_cast<__m128i*>(texel + i), tex);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(cell + i), at);
  }
#else
  const double eyeX = posX, eyeY = posY;
  for (int i = 0; i < b.n; i++) {
    texel[i] = 0;
    cell[i] = -1;
    if (y < b.from[i]) continue;  // above the start the conversion could overflow
    double weight = rd / b.wallDist[i];
    int tx = int((weight * b.fx[i] + (1 - weight) * eyeX) * 32);
    int ty = int((weight * b.fy[i] + (1 - weight) * eyeY) * 32);
    texel[i] = (ty & 31) * 32 + (tx & 31);
    cell[i] = cellof(tx) * MAPSIZE + cellof(ty);
  }
#endif
}

// Halves and shades n texels (n a multiple of 4 under SSE2) in place by row y's light.
static void shaderow(uint32_t* t, int n, int y) {
#if defined(__SSE2__)
  const WholeLight& l = rowlight[y];
  const __m128i high = _mm_set1_epi16(short(l.high)), low = _mm_set1_epi16(short(l.low));
  const __m128i shift = _mm_cvtsi32_si128(l.shift), zero = _mm_setzero_si128();
  for (int i = 0; i < n; i += 4) {
    __m128i* p = reinterpret_cast<__m128i*>(t + i);
    __m128i c = _mm_and_si128(_mm_srli_epi32(_mm_load_si128(p), 1), _mm_set1_epi32(0x7F7F7F));
    __m128i a = _mm_unpacklo_epi8(c, zero), b = _mm_unpackhi_epi8(c, zero);
    a = _mm_srl_epi16(_mm_add_epi16(_mm_mullo_epi16(a, high), _mm_mulhi_epu16(a, low)), shift);
    b = _mm_srl_epi16(_mm_add_epi16(_mm_mullo_epi16(b, high), _mm_mulhi_epu16(b, low)), shift);
    _mm_store_si128(p, _mm_packus_epi16(a, b));
  }
#else
  for (int i = 0; i < n; i++) t[i] = rowshade(rowlevel[y], t[i]);
#endif
}

template <bool Dissolving>
static void bandrows(Band& b, int top) {
  const int h = SCREENH;
  const int* floors = &floorMap[0][0];
  const int* ceilings = &ceillingMap[0][0];
  alignas(16) int texel[BAND], cell[BAND];
  alignas(16) uint32_t fl[BAND] = {}, ce[BAND] = {};
  const int shaded = (b.n + 3) & ~3;
  int* const seen = bandseen;
  int nseen = 0;
  const bool record = recordseen;
  for (int y = top; y <= h; y++) {
    lookups(b, y, texel, cell);
    for (int i = 0; i < b.n; i++) {
      // A cell is seen where a column's drawn rows enter it.
      if (cell[i] != b.lastcell[i]) {
        b.lastcell[i] = cell[i];
        int f = slotof(floors[cell[i]]), g = slotof(ceilings[cell[i]]);
        b.hasf[i] = f != 0;
        b.hasg[i] = g != 0;
        b.ftex[i] = slottexels[f];
        b.gtex[i] = slottexels[g];
        if (record && (f || g)) seen[nseen++] = cell[i];
      }
      fl[i] = b.ftex[i][texel[i]];
      ce[i] = b.gtex[i][texel[i]];
    }
    shaderow(fl, shaded, y);
    shaderow(ce, shaded, y);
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
  for (int k = 0; k < nseen; k++) markseenat(seen[k]);
}

#if defined(ORLENA_AVX2_ROWS)
// The whole band row at once on processors with AVX-512 (checked once at run time): the
// lookups of the sixteen columns as above, their texels gathered, shaded as shaderow does, and
// scattered into the columns, where a store mask stands for hasf, hasg and the dissolve's
// withholding. The band's columns are buffer + index, their dissolve masks keep + index.
#define ORLENA_AVX512 "avx512f,avx512bw,avx512dq,avx512vl"
__attribute__((target(ORLENA_AVX512))) static inline __m512i join(__m256i lo, __m256i hi) {
  return _mm512_inserti64x4(_mm512_castsi256_si512(lo), hi, 1);
}

// The row's halved texels shaded by its light, sixteen at a time.
__attribute__((target(ORLENA_AVX512))) static inline __m512i shade16(__m512i t, __m512i high,
                                                                      __m512i low, __m128i shift) {
  const __m512i c = _mm512_and_si512(_mm512_srli_epi32(t, 1), _mm512_set1_epi32(0x7F7F7F));
  const __m512i zero = _mm512_setzero_si512();
  __m512i a = _mm512_unpacklo_epi8(c, zero), b = _mm512_unpackhi_epi8(c, zero);
  a = _mm512_add_epi16(_mm512_mullo_epi16(a, high), _mm512_mulhi_epu16(a, low));
  b = _mm512_add_epi16(_mm512_mullo_epi16(b, high), _mm512_mulhi_epu16(b, low));
  return _mm512_packus_epi16(_mm512_srl_epi16(a, shift), _mm512_srl_epi16(b, shift));
}

template <bool Dissolving>
__attribute__((target(ORLENA_AVX512)))
static void bandrows16(Band& b, int top, const uint32_t* keep) {
  static_assert(BAND == 16, "a band is one vector of columns");
  const int h = SCREENH;
  const int* floors = &floorMap[0][0];
  const int* ceilings = &ceillingMap[0][0];
  const char* texbase = reinterpret_cast<const char*>(blanktexture);
  // Per column: its pixel index in buffer, and the byte offsets from blanktexture of the
  // texels of its floor and ceiling (gathered with 64-bit indices, as textures lie anywhere).
  alignas(64) int index[BAND];
  for (int i = 0; i < BAND; i++) index[i] = int(b.column[i] - buffer);
  const __m512i columns = _mm512_load_si512(index);
  __m512i lastcell = _mm512_set1_epi32(-1);
  __mmask16 hasf = 0, hasg = 0;
  int* const seen = bandseen;
  int nseen = 0;
  const bool record = recordseen;

  const __m512d one = _mm512_set1_pd(1.0), k32 = _mm512_set1_pd(32.0);
  const __m512d eyeX = _mm512_set1_pd(posX), eyeY = _mm512_set1_pd(posY);
  const __m512d wd0 = _mm512_load_pd(b.wallDist), wd1 = _mm512_load_pd(b.wallDist + 8);
  const __m512d fx0 = _mm512_load_pd(b.fx), fx1 = _mm512_load_pd(b.fx + 8);
  const __m512d fy0 = _mm512_load_pd(b.fy), fy1 = _mm512_load_pd(b.fy + 8);
  const __m512i from = _mm512_loadu_si512(b.from), k31 = _mm512_set1_epi32(31);
  const __m512i last = _mm512_set1_epi32(MAPSIZE - 1), size = _mm512_set1_epi32(MAPSIZE);
  __m512i f0 = _mm512_setzero_si512(), f1 = f0, g0 = f0, g1 = f0;
  for (int y = top; y <= h; y++) {
    const __m512d rdv = _mm512_set1_pd(rowdist[y]);
    const __m512d w0 = _mm512_div_pd(rdv, wd0), w1 = _mm512_div_pd(rdv, wd1);
    const __m512d r0 = _mm512_sub_pd(one, w0), r1 = _mm512_sub_pd(one, w1);
    const __m512d px0 = _mm512_add_pd(_mm512_mul_pd(w0, fx0), _mm512_mul_pd(r0, eyeX));
    const __m512d px1 = _mm512_add_pd(_mm512_mul_pd(w1, fx1), _mm512_mul_pd(r1, eyeX));
    const __m512d py0 = _mm512_add_pd(_mm512_mul_pd(w0, fy0), _mm512_mul_pd(r0, eyeY));
    const __m512d py1 = _mm512_add_pd(_mm512_mul_pd(w1, fy1), _mm512_mul_pd(r1, eyeY));
    const __m512i tx = join(_mm512_cvttpd_epi32(_mm512_mul_pd(px0, k32)),
                            _mm512_cvttpd_epi32(_mm512_mul_pd(px1, k32)));
    const __m512i ty = join(_mm512_cvttpd_epi32(_mm512_mul_pd(py0, k32)),
                            _mm512_cvttpd_epi32(_mm512_mul_pd(py1, k32)));
    const __m512i tex = _mm512_add_epi32(_mm512_and_si512(tx, k31),
                                         _mm512_slli_epi32(_mm512_and_si512(ty, k31), 5));
    // cellof: a negative coordinate is cell 0, one past the grid the last cell
    const __m512i zero = _mm512_setzero_si512();
    const __m512i cx = _mm512_min_epi32(_mm512_max_epi32(_mm512_srai_epi32(tx, 5), zero), last);
    const __m512i cy = _mm512_min_epi32(_mm512_max_epi32(_mm512_srai_epi32(ty, 5), zero), last);
    __m512i at = _mm512_add_epi32(_mm512_mullo_epi32(cx, size), cy);
    at = _mm512_mask_mov_epi32(at, _mm512_cmpgt_epi32_mask(from, _mm512_set1_epi32(y)),
                               _mm512_set1_epi32(-1));  // -1 above the start
    // The columns that entered a cell take its floor and ceiling, as slots (see slotof).
    if (const __mmask16 changed = _mm512_cmpneq_epi32_mask(at, lastcell)) {
      lastcell = at;
      const __m512i none = _mm512_setzero_si512(), past = _mm512_set1_epi32(SLOTS + 1);
      __m512i f = _mm512_mask_i32gather_epi32(none, changed, at, floors, 4);
      __m512i g = _mm512_mask_i32gather_epi32(none, changed, at, ceilings, 4);
      f = _mm512_min_epi32(_mm512_max_epi32(f, none), past);
      g = _mm512_min_epi32(_mm512_max_epi32(g, none), past);
      const __mmask16 drawsf = _mm512_test_epi32_mask(f, f), drawsg = _mm512_test_epi32_mask(g, g);
      hasf = (hasf & ~changed) | drawsf;
      hasg = (hasg & ~changed) | drawsg;
      const __mmask8 lo = __mmask8(changed), hi = __mmask8(changed >> 8);
      f0 = _mm512_mask_i32gather_epi64(f0, lo, _mm512_castsi512_si256(f), slotoffsets, 8);
      f1 = _mm512_mask_i32gather_epi64(f1, hi, _mm512_extracti64x4_epi64(f, 1), slotoffsets, 8);
      g0 = _mm512_mask_i32gather_epi64(g0, lo, _mm512_castsi512_si256(g), slotoffsets, 8);
      g1 = _mm512_mask_i32gather_epi64(g1, hi, _mm512_extracti64x4_epi64(g, 1), slotoffsets, 8);
      if (record) {
        const __mmask16 marks = drawsf | drawsg;
        _mm512_mask_compressstoreu_epi32(seen + nseen, marks, at);
        nseen += __builtin_popcount(marks);
      }
    }
    const WholeLight& l = rowlight[y];
    const __m512i high = _mm512_set1_epi16(short(l.high)), low = _mm512_set1_epi16(short(l.low));
    const __m128i shift = _mm_cvtsi32_si128(l.shift);
    const __m512i t0 = _mm512_slli_epi64(_mm512_cvtepi32_epi64(_mm512_castsi512_si256(tex)), 2);
    const __m512i t1 =
        _mm512_slli_epi64(_mm512_cvtepi32_epi64(_mm512_extracti64x4_epi64(tex, 1)), 2);
    if (hasf) {
      const __m512i fl = join(_mm512_i64gather_epi32(_mm512_add_epi64(f0, t0), texbase, 1),
                              _mm512_i64gather_epi32(_mm512_add_epi64(f1, t1), texbase, 1));
      const __m512i at = _mm512_add_epi32(columns, _mm512_set1_epi32(y - 1));
      __mmask16 store = hasf;
      if (Dissolving)
        store &= _mm512_testn_epi32_mask(_mm512_mask_i32gather_epi32(zero, hasf, at, keep, 4),
                                         _mm512_set1_epi32(-1));
      _mm512_mask_i32scatter_epi32(buffer, store, at, shade16(fl, high, low, shift), 4);
    }
    if (hasg) {
      const __m512i ce = join(_mm512_i64gather_epi32(_mm512_add_epi64(g0, t0), texbase, 1),
                              _mm512_i64gather_epi32(_mm512_add_epi64(g1, t1), texbase, 1));
      const __m512i at = _mm512_add_epi32(columns, _mm512_set1_epi32(h - y));
      __mmask16 store = hasg;
      if (Dissolving)
        store &= _mm512_testn_epi32_mask(_mm512_mask_i32gather_epi32(zero, hasg, at, keep, 4),
                                         _mm512_set1_epi32(-1));
      _mm512_mask_i32scatter_epi32(buffer, store, at, shade16(ce, high, low, shift), 4);
    }
  }
  for (int k = 0; k < nseen; k++) markseenat(seen[k]);
}

// The row's halved texels shaded by its light, eight at a time.
__attribute__((target("avx2"))) static inline __m256i shade8(__m256i t, __m256i high,
                                                             __m256i low, __m128i shift) {
  const __m256i c = _mm256_and_si256(_mm256_srli_epi32(t, 1), _mm256_set1_epi32(0x7F7F7F));
  const __m256i zero = _mm256_setzero_si256();
  __m256i a = _mm256_unpacklo_epi8(c, zero), b = _mm256_unpackhi_epi8(c, zero);
  a = _mm256_add_epi16(_mm256_mullo_epi16(a, high), _mm256_mulhi_epu16(a, low));
  b = _mm256_add_epi16(_mm256_mullo_epi16(b, high), _mm256_mulhi_epu16(b, low));
  return _mm256_packus_epi16(_mm256_srl_epi16(a, shift), _mm256_srl_epi16(b, shift));
}

// Pixel index[i] of buffer takes value[i] for each lane i of drawn, unless the dissolve
// withholds it (keep all ones): per pixel, as the scalar loads cost less here than gathers.
// A whole band's row (the usual case) goes without the bit loop's unpredictable exit.
template <bool Dissolving>
static inline void storelanes(const int* index, const uint32_t* value, unsigned drawn,
                              const uint32_t* keep) {
  auto store = [&](int i) {
    uint32_t& p = buffer[index[i]];
    p = Dissolving ? (p & keep[index[i]]) | (value[i] & ~keep[index[i]]) : value[i];
  };
  if (drawn == (1u << BAND) - 1) {
    for (int i = 0; i < BAND; i++) store(i);
    return;
  }
  for (; drawn; drawn &= drawn - 1) store(__builtin_ctz(drawn));
}

// A half's row of texels: gathered from each column's texture and shaded.
__attribute__((target("avx2"))) static inline __m256i texelrow8(__m256i base, __m256i tex,
                                                                __m256i high, __m256i low,
                                                                __m128i shift) {
  const int* texbase = reinterpret_cast<const int*>(blanktexture);
  return shade8(_mm256_i32gather_epi32(texbase, _mm256_add_epi32(base, tex), 4), high, low, shift);
}

// Lanes that are all ones, as bits.
__attribute__((target("avx2"))) static inline unsigned lanebits(__m256i m) {
  return unsigned(_mm256_movemask_ps(_mm256_castsi256_ps(m)));
}

// The whole band row on processors with AVX2 (checked once at run time), as bandrows16 does
// it, in two halves of eight columns: lanes are all ones where bandrows16 sets a mask bit.
// AVX2 cannot scatter, so each shaded row goes through memory to one store per column drawn.
template <bool Dissolving>
__attribute__((target("avx2")))
static void bandrows8(Band& b, int top, const uint32_t* keep) {
  static_assert(BAND == 16, "a band is two vectors of columns");
  const int h = SCREENH;
  const int* floors = &floorMap[0][0];
  const int* ceilings = &ceillingMap[0][0];
  alignas(32) int index[BAND];
  for (int i = 0; i < BAND; i++) index[i] = int(b.column[i] - buffer);
  __m256i columns[2], from[2], lastcell[2], hasf[2], hasg[2], fbase[2], gbase[2];
  for (int j = 0; j < 2; j++) {
    columns[j] = _mm256_load_si256(reinterpret_cast<const __m256i*>(index + 8 * j));
    from[j] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b.from + 8 * j));
    lastcell[j] = _mm256_set1_epi32(-1);
    hasf[j] = hasg[j] = fbase[j] = gbase[j] = _mm256_setzero_si256();
  }
  int* const seen = bandseen;
  int nseen = 0;
  const bool record = recordseen;

  const __m256d one = _mm256_set1_pd(1.0), k32 = _mm256_set1_pd(32.0);
  const __m256d eyeX = _mm256_set1_pd(posX), eyeY = _mm256_set1_pd(posY);
  const __m256i k31 = _mm256_set1_epi32(31), zero = _mm256_setzero_si256();
  const __m256i ones = _mm256_set1_epi32(-1), past = _mm256_set1_epi32(SLOTS + 1);
  const __m256i last = _mm256_set1_epi32(MAPSIZE - 1), size = _mm256_set1_epi32(MAPSIZE);
  alignas(32) int fat[BAND], gat[BAND], cells[BAND];
  alignas(32) uint32_t fl[BAND], ce[BAND];
  // Each row's weights are divided out a row ahead, so that its lookups do not wait on the
  // slow division (the first row's before the loop; the last row's is worked out twice).
  __m256d weight[4], ahead[4];
  for (int q = 0; q < 4; q++)
    ahead[q] = _mm256_div_pd(_mm256_set1_pd(rowdist[top]), _mm256_load_pd(b.wallDist + 4 * q));
  for (int y = top; y <= h; y++) {
    const __m256d rdv = _mm256_set1_pd(rowdist[y < h ? y + 1 : h]);
    for (int q = 0; q < 4; q++) {
      weight[q] = ahead[q];
      ahead[q] = _mm256_div_pd(rdv, _mm256_load_pd(b.wallDist + 4 * q));
    }
    const __m256i row = _mm256_set1_epi32(y);
    const WholeLight& l = rowlight[y];
    const __m256i high = _mm256_set1_epi16(short(l.high)), low = _mm256_set1_epi16(short(l.low));
    const __m128i shift = _mm_cvtsi32_si128(l.shift);
    const __m256i frow = _mm256_set1_epi32(y - 1), grow = _mm256_set1_epi32(h - y);
    unsigned drawsf = 0, drawsg = 0;
    for (int j = 0; j < 2; j++) {
      // Texel units of the floor point of four columns at a time, as in the other widths.
      __m128i tq[2][2];
      for (int k = 0; k < 2; k++) {
        const int q = 8 * j + 4 * k;
        const __m256d w = weight[q / 4];
        const __m256d rest = _mm256_sub_pd(one, w);
        const __m256d px = _mm256_add_pd(_mm256_mul_pd(w, _mm256_load_pd(b.fx + q)),
                                         _mm256_mul_pd(rest, eyeX));
        const __m256d py = _mm256_add_pd(_mm256_mul_pd(w, _mm256_load_pd(b.fy + q)),
                                         _mm256_mul_pd(rest, eyeY));
        tq[0][k] = _mm256_cvttpd_epi32(_mm256_mul_pd(px, k32));
        tq[1][k] = _mm256_cvttpd_epi32(_mm256_mul_pd(py, k32));
      }
      const __m256i tx = _mm256_set_m128i(tq[0][1], tq[0][0]);
      const __m256i ty = _mm256_set_m128i(tq[1][1], tq[1][0]);
      const __m256i tex = _mm256_add_epi32(_mm256_and_si256(tx, k31),
                                           _mm256_slli_epi32(_mm256_and_si256(ty, k31), 5));
      // cellof: a negative coordinate is cell 0, one past the grid the last cell
      const __m256i cx = _mm256_min_epi32(_mm256_max_epi32(_mm256_srai_epi32(tx, 5), zero), last);
      const __m256i cy = _mm256_min_epi32(_mm256_max_epi32(_mm256_srai_epi32(ty, 5), zero), last);
      __m256i at = _mm256_add_epi32(_mm256_mullo_epi32(cx, size), cy);
      at = _mm256_or_si256(at, _mm256_cmpgt_epi32(from[j], row));  // -1 above the start
      // The columns that entered a cell take its floor and ceiling, as slots (see slotof).
      const __m256i changed = _mm256_xor_si256(_mm256_cmpeq_epi32(at, lastcell[j]), ones);
      if (!_mm256_testz_si256(changed, changed)) {
        lastcell[j] = at;
        __m256i f = _mm256_mask_i32gather_epi32(zero, floors, at, changed, 4);
        __m256i g = _mm256_mask_i32gather_epi32(zero, ceilings, at, changed, 4);
        f = _mm256_min_epi32(_mm256_max_epi32(f, zero), past);
        g = _mm256_min_epi32(_mm256_max_epi32(g, zero), past);
        const __m256i newf = _mm256_xor_si256(_mm256_cmpeq_epi32(f, zero), ones);
        const __m256i newg = _mm256_xor_si256(_mm256_cmpeq_epi32(g, zero), ones);
        hasf[j] = _mm256_or_si256(_mm256_andnot_si256(changed, hasf[j]), newf);
        hasg[j] = _mm256_or_si256(_mm256_andnot_si256(changed, hasg[j]), newg);
        fbase[j] = _mm256_mask_i32gather_epi32(fbase[j], slotindex, f, changed, 4);
        gbase[j] = _mm256_mask_i32gather_epi32(gbase[j], slotindex, g, changed, 4);
        if (record) {
          unsigned marks = lanebits(_mm256_or_si256(newf, newg));
          _mm256_store_si256(reinterpret_cast<__m256i*>(cells), at);
          for (; marks; marks &= marks - 1) seen[nseen++] = cells[__builtin_ctz(marks)];
        }
      }
      const __m256i fi = _mm256_add_epi32(columns[j], frow);
      const __m256i gi = _mm256_add_epi32(columns[j], grow);
      _mm256_store_si256(reinterpret_cast<__m256i*>(fat + 8 * j), fi);
      _mm256_store_si256(reinterpret_cast<__m256i*>(gat + 8 * j), gi);
      _mm256_store_si256(reinterpret_cast<__m256i*>(fl + 8 * j),
                         texelrow8(fbase[j], tex, high, low, shift));
      _mm256_store_si256(reinterpret_cast<__m256i*>(ce + 8 * j),
                         texelrow8(gbase[j], tex, high, low, shift));
      drawsf |= lanebits(hasf[j]) << (8 * j);
      drawsg |= lanebits(hasg[j]) << (8 * j);
    }
    storelanes<Dissolving>(fat, fl, drawsf, keep);
    storelanes<Dissolving>(gat, ce, drawsg, keep);
  }
  for (int k = 0; k < nseen; k++) markseenat(seen[k]);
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
#if defined(ORLENA_AVX2_ROWS)
    if (hasavx512()) {
      while (b.n < BAND) addcolumn(b, 1, posX, posY, h + 1, buffer, nullptr);
      if (keep) bandrows16<true>(b, top, &keep[0][0]);
      else bandrows16<false>(b, top, nullptr);
      continue;
    }
    if (hasavx2() && slotsnear) {
      while (b.n < BAND) addcolumn(b, 1, posX, posY, h + 1, buffer, nullptr);
      if (keep) bandrows8<true>(b, top, &keep[0][0]);
      else bandrows8<false>(b, top, nullptr);
      continue;
    }
#endif
    while (b.n % 4) addcolumn(b, 1, posX, posY, h + 1, buffer, nullptr);
    if (keep) bandrows<true>(b, top);
    else bandrows<false>(b, top);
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
