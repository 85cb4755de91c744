// The first-person view of one frame: every pass in its fixed order.
#include <cstring>
#include "render/passes.h"

uint32_t buffer[SCREENW * SCREENH];
double ZBuffer[SCREENW];
float lighting = 1.0f;
int shadows = 0;
uint32_t dissolveframe = 0;

PassWidth widestpasses() {
#if defined(ORLENA_WIDE_PASSES)
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
      __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512vl"))
    return AVX512PASSES;
  if (__builtin_cpu_supports("avx2")) return AVX2PASSES;
#endif
#if defined(ORLENA_SSE2_PASSES)
  return SSE2PASSES;
#else
  return SCALARPASSES;
#endif
}
PassWidth passwidth = widestpasses();

// The dissolve's mask of column x, N rows at a time: all ones where dissolveroll is below
// `below`, told from the whole hash against its bound, with no roll worked out.
template <int N> ORLENA_STEP void withholdrows(int x, uint32_t* keep, int below) {
  static_assert(SCREENH % N == 0, "the column is hashed N rows at a time");
  typedef typename Lanes<N>::u32 U;
  U index{};
  if constexpr (N > 1)
    for (int i = 0; i < N; i++) index[i] = uint32_t(i);
  index += uint32_t(x * SCREENH);
  const uint64_t bound = dissolvebound(below);
  if (bound > UINT32_MAX) {  // every roll is below 100
    for (int y = 0; y < SCREENH; y++) keep[y] = ~0u;
    return;
  }
  for (int y = 0; y < SCREENH; y += N, index += uint32_t(N)) {
    const U mix = dissolvemix(index, dissolveframe);
    U k;
    if constexpr (N == 1) k = 0u - uint32_t(mix < uint32_t(bound));
    else k = U(mix < uint32_t(bound));
    std::memcpy(keep + y, &k, sizeof k);
  }
}

#if defined(ORLENA_WIDE_PASSES)
__attribute__((target("avx2"))) static void withholdrows8(int x, uint32_t* keep, int below) {
  withholdrows<8>(x, keep, below);
}
__attribute__((target("avx512f,avx512bw,avx512dq,avx512vl")))
static void withholdrows16(int x, uint32_t* keep, int below) {
  withholdrows<16>(x, keep, below);
}
#endif

void withholdcolumn(int x, uint32_t* keep) {
  const int below = withheldbelow();
  switch (passwidth) {
#if defined(ORLENA_WIDE_PASSES)
    case AVX512PASSES: return withholdrows16(x, keep, below);
    case AVX2PASSES: return withholdrows8(x, keep, below);
#endif
#if defined(ORLENA_SSE2_PASSES)
    case SSE2PASSES: return withholdrows<4>(x, keep, below);
#endif
    default: return withholdrows<1>(x, keep, below);
  }
}

// Walls, then floors and ceilings, one band of columns at a time: the passes store disjoint
// pixels (a column's floor starts below its slice, its ceiling ends above), so the order is
// free, and the band's columns and dissolve mask are still in the cache when its floors are cast.
void worldpass() {
  static uint32_t withheld[SCREENW][SCREENH];
  static ColumnHit hits[SCREENW];
  const bool dissolving = rendermode == RENDER_FADE;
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
  rendermode = RENDER_NORMAL; backdrop = BACKDROP_SKY; fadein = false; fadeblackness = 0;
  cutscenemode = 0; csbanners = 0; qglow = 0; qglowdir = 0;
  clearseen();
  recordseen = true;
}
