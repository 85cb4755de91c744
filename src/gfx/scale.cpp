// Our own scaler: the 640 x 480 picture onto a shown surface of another size, nearest pixel.
#include <cstring>

#include "gfx/internal.h"

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__EMSCRIPTEN__)
#include <immintrin.h>
#define ORLENA_WIDE_SCALE 1
#endif

namespace gfx {

void placePicture(Scaler& s, int shownw, int shownh) {
  const int pw = 2 * w, ph = 2 * h;
  s.fit = fitPicture(shownw, shownh, pw, ph);
  if (s.integer && s.fit.w >= pw) {
    const int k = s.fit.w / pw;  // the largest whole multiple that fits both ways
    s.fit = {(shownw - k * pw) / 2, (shownh - k * ph) / 2, k * pw, k * ph};
  }
  const Fit& f = s.fit;
  s.column.resize(size_t(f.w));
  for (int i = 0; i < f.w; i++) s.column[i] = int(int64_t(i) * pw / f.w);
  // A block reads eight source pixels from its first column on, so it may not start in the
  // last seven columns of a row; the blocks stop at the first that would span more than eight.
  s.wideblocks = 0;
  s.blockstep.clear();
  for (int b = 0; 8 * b + 8 <= f.w; b++) {
    const int first = s.column[8 * b];
    if (first + 8 > pw || s.column[8 * b + 7] - first > 7) break;
    for (int k = 0; k < 8; k++) s.blockstep.push_back(s.column[8 * b + k] - first);
    s.wideblocks++;
  }
}

#if defined(ORLENA_WIDE_SCALE)
static const bool hasavx2 = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));

// One shown row's wide blocks: eight source pixels loaded, spread over eight shown columns.
__attribute__((target("avx2"))) static int scaleblocks(const Scaler& s, const uint32_t* from,
                                                       uint32_t* out) {
  for (int b = 0; b < s.wideblocks; b++) {
    const __m256i step = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(&s.blockstep[8 * b]));
    const __m256i pixels =
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + s.column[8 * b]));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 8 * b),
                        _mm256_permutevar8x32_epi32(pixels, step));
  }
  return 8 * s.wideblocks;
}
#endif

// One pass over the fit; a shown row that repeats the one above is copied. The bars around
// the fit are the back end's to clear when the shown surface changes.
void scalePicture(const Scaler& s, const uint32_t* from, int frompitch, uint32_t* to,
                  int topitch) {
  const Fit& f = s.fit;
  const int ph = 2 * h;
  int lastsource = -1;
  const uint32_t* previous = nullptr;
  for (int j = 0; j < f.h; j++) {
    const int sy = int(int64_t(j) * ph / f.h);
    uint32_t* out = to + size_t(f.y + j) * size_t(topitch) + f.x;
    if (sy == lastsource) {
      std::memcpy(out, previous, 4 * size_t(f.w));
    } else {
      const uint32_t* row = from + size_t(sy) * size_t(frompitch);
      int i = 0;
#if defined(ORLENA_WIDE_SCALE)
      if (hasavx2) i = scaleblocks(s, row, out);
#endif
      for (; i < f.w; i++) out[i] = row[s.column[i]];
    }
    lastsource = sy;
    previous = out;
  }
}

}  // namespace gfx
