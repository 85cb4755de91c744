// The first-person view of one frame: every pass in its fixed order.
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define ORLENA_AVX2_MASK 1
#endif
#include "render/passes.h"

uint32_t buffer[SCREENW * SCREENH];
double ZBuffer[SCREENW];
float lighting = 1.0f;
int shadows = 0;
uint32_t dissolveframe = 0;
#if defined(ORLENA_AVX2_MASK)
static int widestpasses() {
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
      __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512vl"))
    return AVX512PASSES;
  return __builtin_cpu_supports("avx2") ? AVX2PASSES : PLAINPASSES;
}
int widepasses = widestpasses();
#endif

#if defined(__SSE2__)
// The low 32 bits of each lane's product, as SSE2 has no such multiply of its own.
static inline __m128i mullo32(__m128i a, __m128i b) {
  __m128i even = _mm_mul_epu32(a, b);
  __m128i odd = _mm_mul_epu32(_mm_srli_epi64(a, 32), _mm_srli_epi64(b, 32));
  return _mm_unpacklo_epi32(_mm_shuffle_epi32(even, _MM_SHUFFLE(0, 0, 2, 0)),
                            _mm_shuffle_epi32(odd, _MM_SHUFFLE(0, 0, 2, 0)));
}
#endif

#if defined(ORLENA_AVX2_MASK)
// The same mask eight rows at a time, on processors that have AVX2 (checked once at run time).
__attribute__((target("avx2"))) static void withholdcolumn8(int x, uint32_t* keep, int below) {
  static_assert(SCREENH % 8 == 0, "the column is hashed eight rows at a time");
  const __m256i k1 = _mm256_set1_epi32(0x7FEB352D), k2 = _mm256_set1_epi32(int(0x846CA68Bu));
  const __m256i hundred = _mm256_set1_epi32(100), limit = _mm256_set1_epi32(below);
  const __m256i v0 =
      _mm256_add_epi32(_mm256_set1_epi32(int(uint32_t(x * SCREENH) + dissolveframe * 0x9E3779B9u)),
                       _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
  for (int y = 0; y < SCREENH; y += 8) {
    __m256i v = _mm256_add_epi32(v0, _mm256_set1_epi32(y));
    v = _mm256_xor_si256(v, _mm256_srli_epi32(v, 16));
    v = _mm256_mullo_epi32(v, k1);
    v = _mm256_xor_si256(v, _mm256_srli_epi32(v, 15));
    v = _mm256_mullo_epi32(v, k2);
    v = _mm256_xor_si256(v, _mm256_srli_epi32(v, 16));
    __m256i roll = _mm256_mulhi_epu16(_mm256_srli_epi32(v, 16), hundred);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(keep + y), _mm256_cmpgt_epi32(limit, roll));
  }
}
#endif

// dissolveroll for four rows at a time: the same hash in 32-bit lanes, and the roll
// ((v >> 16) * 100) >> 16 as the high half of a 16-bit product.
void withholdcolumn(int x, uint32_t* keep) {
  const int below = withheldbelow();
#if defined(ORLENA_AVX2_MASK)
  if (hasavx2()) return withholdcolumn8(x, keep, below);
#endif
#if defined(__SSE2__)
  static_assert(SCREENH % 4 == 0, "the column is hashed four rows at a time");
  const __m128i k1 = _mm_set1_epi32(0x7FEB352D), k2 = _mm_set1_epi32(int(0x846CA68Bu));
  const __m128i hundred = _mm_set1_epi32(100), limit = _mm_set1_epi32(below);
  __m128i v0 = _mm_add_epi32(_mm_set1_epi32(int(uint32_t(x * SCREENH) + dissolveframe * 0x9E3779B9u)),
                             _mm_setr_epi32(0, 1, 2, 3));
  for (int y = 0; y < SCREENH; y += 4) {
    __m128i v = _mm_add_epi32(v0, _mm_set1_epi32(y));
    v = _mm_xor_si128(v, _mm_srli_epi32(v, 16));
    v = mullo32(v, k1);
    v = _mm_xor_si128(v, _mm_srli_epi32(v, 15));
    v = mullo32(v, k2);
    v = _mm_xor_si128(v, _mm_srli_epi32(v, 16));
    __m128i roll = _mm_mulhi_epu16(_mm_srli_epi32(v, 16), hundred);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(keep + y), _mm_cmpgt_epi32(limit, roll));
  }
#else
  for (int y = 0; y < SCREENH; y++) keep[y] = 0u - uint32_t(dissolveroll(x, y) < below);
#endif
}

// Walls, then floors and ceilings, one band of columns at a time: the passes store disjoint
// pixels (a column's floor starts below its slice, its ceiling ends above), so the order is
// free, and the band's columns and dissolve mask are still in the cache when its floors are cast.
void worldpass() {
  static uint32_t withheld[SCREENW][SCREENH];
  static ColumnHit hits[SCREENW];
  const bool dissolving = rendermode == 4;
  preparefloors();
  for (int x0 = 0; x0 < SCREENW; x0 += FLOORBAND) {
    const int x1 = x0 + FLOORBAND < SCREENW ? x0 + FLOORBAND : SCREENW;
    for (int x = x0; x < x1; x++) {
      if (dissolving) withholdcolumn(x, withheld[x]);
      hits[x] = castwall(x, dissolving ? withheld[x] : nullptr);
      ZBuffer[x] = hits[x].wallDist;
    }
    castfloors(hits, dissolving ? withheld : nullptr, x0, x1);
  }
  drawsprites();
}

void drawview() {
  dissolveframe++;
  recordseen = rendermode != RENDER_BLACKOUT;
  worldpass();
  gfx::drawBuffer(buffer);
  // Refilled now so that whatever the next frame does not store shows the backdrop.
  fillbackdrop();
}

void resetrender() {
  lighting = 1.0f; shadows = 0; dissolveframe = 0;
  rendermode = 0; backdrop = 1; fadein = false; fadeblackness = 0;
  cutscenemode = 0; csbanners = 0; qglow = 0; qglowdir = 0;
  clearseen();
  recordseen = true;
}
