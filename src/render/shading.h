// The renderer's shading rules, each written once for any number of lanes: a plain value
// (uint32_t, int, double) for the scalar passes, or a vector of them for the wider ones. Every
// width calls these, so a change here changes every width alike; the reference test then says
// whether the change still draws the reference's pictures.
#pragma once
#include <cmath>
#include <cstdint>
#include <cstring>
// The SSE2 passes are built where the compiler has SSE2 (every x86-64, and the browser with
// its SIMD), the AVX2 and AVX-512 ones on x86-64 for the processors that have them (chosen at
// run time); the scalar ones everywhere.
#if defined(__SSE2__)
#define ORLENA_SSE2_PASSES 1
#include <emmintrin.h>
#endif
// Not under clang: up to version 14 it refuses the wide vectors the shared steps take even
// where they are inlined into a pass built for them; clang builds (the fuzzers) draw with SSE2.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define ORLENA_WIDE_PASSES 1
#include <immintrin.h>
#endif

#if defined(__GNUC__)
#pragma GCC diagnostic ignored "-Wpsabi"  // the vector steps are inlined, never called across
#endif
#define ORLENA_STEP __attribute__((always_inline)) inline

// Lanes of the wider passes, as the compiler's own vector types, so that the steps below read
// the same for one lane and for many.
template <int N> struct Lanes {
  typedef uint32_t u32 __attribute__((vector_size(4 * N)));
  typedef int32_t i32 __attribute__((vector_size(4 * N)));
  typedef double f64 __attribute__((vector_size(8 * N)));
};
template <> struct Lanes<1> { typedef uint32_t u32; typedef int32_t i32; typedef double f64; };

// The light factor 2L as whole numbers: 2L is a float, M * 2^-s with M below 2^24, and for a
// channel v below 128 v * 2L is exact in a double, so truncated it is (v * M) >> s. Split as
// M = high * 2^16 + low it is (v * high + ((v * low) >> 16)) >> (s - 16), all in 16 bits.
struct Light { uint16_t high, low; int shift; };
inline Light lightof(double factor) {
  int e = 0;
  const uint32_t M = uint32_t(std::ldexp(std::frexp(factor, &e), 24));
  const int shift = 24 - e - 16;  // at least 6, as 2L is at most 2
  return {uint16_t(M >> 16), uint16_t(M & 0xFFFF), shift < 16 ? shift : 16};
}

// The steps that are the processor's own instructions, per register: the high half of each
// 16-bit product, and a register of pixels spread to 16-bit channels and packed back (in
// whatever order the pair undoes).
inline uint32_t mulhigh(uint32_t v, uint16_t k) { return (v * k) >> 16; }
template <int N> struct Channels { typedef uint16_t u16 __attribute__((vector_size(2 * N))); };
#if defined(ORLENA_SSE2_PASSES)
typedef Channels<8>::u16 u16x8;
typedef Lanes<4>::u32 u32x4;
inline u16x8 mulhigh(u16x8 v, uint16_t k) {
  return u16x8(_mm_mulhi_epu16(__m128i(v), _mm_set1_epi16(short(k))));
}
inline void spread(u32x4 c, u16x8& a, u16x8& b) {
  a = u16x8(_mm_unpacklo_epi8(__m128i(c), _mm_setzero_si128()));
  b = u16x8(_mm_unpackhi_epi8(__m128i(c), _mm_setzero_si128()));
}
inline u32x4 pack(u16x8 a, u16x8 b) { return u32x4(_mm_packus_epi16(__m128i(a), __m128i(b))); }
#endif
#if defined(ORLENA_WIDE_PASSES)
// Not always_inline: they are inlined into the passes of their own width, not into lit.
typedef Channels<16>::u16 u16x16;
typedef Lanes<8>::u32 u32x8;
__attribute__((target("avx2"))) inline u16x16 mulhigh(u16x16 v, uint16_t k) {
  return u16x16(_mm256_mulhi_epu16(__m256i(v), _mm256_set1_epi16(short(k))));
}
__attribute__((target("avx2"))) inline void spread(u32x8 c, u16x16& a, u16x16& b) {
  a = u16x16(_mm256_unpacklo_epi8(__m256i(c), _mm256_setzero_si256()));
  b = u16x16(_mm256_unpackhi_epi8(__m256i(c), _mm256_setzero_si256()));
}
__attribute__((target("avx2"))) inline u32x8 pack(u16x16 a, u16x16 b) {
  return u32x8(_mm256_packus_epi16(__m256i(a), __m256i(b)));
}
typedef Channels<32>::u16 u16x32;
typedef Lanes<16>::u32 u32x16;
#define ORLENA_AVX512BW __attribute__((target("avx512f,avx512bw")))
ORLENA_AVX512BW inline u16x32 mulhigh(u16x32 v, uint16_t k) {
  return u16x32(_mm512_mulhi_epu16(__m512i(v), _mm512_set1_epi16(short(k))));
}
ORLENA_AVX512BW inline void spread(u32x16 c, u16x32& a, u16x32& b) {
  a = u16x32(_mm512_unpacklo_epi8(__m512i(c), _mm512_setzero_si512()));
  b = u16x32(_mm512_unpackhi_epi8(__m512i(c), _mm512_setzero_si512()));
}
ORLENA_AVX512BW inline u32x16 pack(u16x32 a, u16x32 b) {
  return u32x16(_mm512_packus_epi16(__m512i(a), __m512i(b)));
}
#endif

// One channel of a halved pixel (at most 127), or a lane of them, shaded by a light: the
// channel times the factor, truncated.
template <class W> ORLENA_STEP W lightchannel(W v, Light l) {
  return (v * l.high + mulhigh(v, l.low)) >> l.shift;
}

// A texel halved: each channel to at most 127, as every face and floor is drawn at half light.
template <class U> ORLENA_STEP U halved(U t) { return (t >> 1) & 0x7F7F7Fu; }

// A halved pixel, or N of them, shaded by a light, channel by channel.
template <class U> ORLENA_STEP U lit(U c, Light l) {
  if constexpr (sizeof(U) == sizeof(uint32_t)) {
    return lightchannel(c >> 16, l) << 16 | lightchannel((c >> 8) & 0xFFu, l) << 8 |
           lightchannel(c & 0xFFu, l);
  } else {
    typedef typename Channels<sizeof(U) / 2>::u16 W;  // a register of 16-bit channels
    W a, b;
    spread(c, a, b);
    return pack(lightchannel(a, l), lightchannel(b, l));
  }
}

// Whole texel units of a floor coordinate: the point weight of the way from the eye to the
// wall's foot, times 32, truncated. The multiply and add stay apart (no fused operation), as
// in the reference.
template <class I, class F> ORLENA_STEP I texelunits(F weight, F wallfoot, F eye) {
  const F p = (weight * wallfoot + (1.0 - weight) * eye) * 32.0;
  if constexpr (sizeof(F) == sizeof(double)) return I(p);
  else return __builtin_convertvector(p, I);
}

// The texel of a floor point from its units t = (int)(p * 32) on each axis.
template <class I> ORLENA_STEP I texelat(I tx, I ty) { return (ty & 31) * 32 + (tx & 31); }

// v held to 0..top, for one lane or many.
template <class I> ORLENA_STEP I clamped(I v, int top) {
  v = v < 0 ? I{} : v;
  return v > top ? I{} + top : v;
}

// The cell of a unit: for p >= 0, t >> 5 is floor(p), since p * 32 is exact; any t below 0
// comes from p < 0, cell 0; one past the grid is the last cell.
template <class I> ORLENA_STEP I cellunit(I t, int lastcell) { return clamped(I(t >> 5), lastcell); }

// The dissolve's hash of a pixel's index in the buffer and the frame, all 32 bits of it.
template <class U> ORLENA_STEP U dissolvemix(U v, uint32_t frame) {
  v = v + frame * 0x9E3779B9u;
  v ^= v >> 16; v *= 0x7FEB352Du;
  v ^= v >> 15; v *= 0x846CA68Bu;
  v ^= v >> 16;
  return v;
}

// The dissolve's roll of a pixel, 0..99: the hash's top 16 bits, scaled.
template <class U> ORLENA_STEP U dissolvehash(U v, uint32_t frame) {
  return ((dissolvemix(v, frame) >> 16) * 100u) >> 16;
}

// The hashes whose roll is below `below` (0..100) are those below this bound: with h the top
// 16 bits, (h * 100) >> 16 < below exactly when h * 100 < below * 65536, that is when h is
// below ceil(below * 65536 / 100). 2^32 stands for every hash.
inline uint64_t dissolvebound(int below) {
  return uint64_t((uint32_t(below) * 65536u + 99u) / 100u) << 16;
}
