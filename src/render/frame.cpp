// The first-person view of one frame: every pass in its fixed order.
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include "render/passes.h"

uint32_t buffer[SCREENW * SCREENH];
double ZBuffer[SCREENW];
float lighting = 1.0f;
int shadows = 0;
uint32_t dissolveframe = 0;

#if defined(__SSE2__)
// The low 32 bits of each lane's product, as SSE2 has no such multiply of its own.
static inline __m128i mullo32(__m128i a, __m128i b) {
  __m128i even = _mm_mul_epu32(a, b);
  __m128i odd = _mm_mul_epu32(_mm_srli_epi64(a, 32), _mm_srli_epi64(b, 32));
  return _mm_unpacklo_epi32(_mm_shuffle_epi32(even, _MM_SHUFFLE(0, 0, 2, 0)),
                            _mm_shuffle_epi32(odd, _MM_SHUFFLE(0, 0, 2, 0)));
}
#endif

// dissolveroll for four rows at a time: the same hash in 32-bit lanes, and the roll
// ((v >> 16) * 100) >> 16 as the high half of a 16-bit product.
void withholdcolumn(int x, uint32_t* keep) {
  const int below = withheldbelow();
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

// Walls first, then floors and ceilings over all columns: the passes store disjoint pixels
// (a column's floor starts below its slice, its ceiling ends above), so the order is free.
void worldpass() {
  static uint32_t withheld[SCREENW][SCREENH];
  static ColumnHit hits[SCREENW];
  const bool dissolving = rendermode == 4;
  preparefloors();
  for (int x = 0; x < SCREENW; x++) {
    if (dissolving) withholdcolumn(x, withheld[x]);
    hits[x] = castwall(x, dissolving ? withheld[x] : nullptr);
    ZBuffer[x] = hits[x].wallDist;
  }
  castfloors(hits, dissolving ? withheld : nullptr);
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
}
