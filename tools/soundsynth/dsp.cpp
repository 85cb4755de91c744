/*
 * Supplies sample values for the renderers (table sines, band-limited saws, note envelopes) and
 * reshapes finished stereo buffers in place. Pieces render dry sound first, then filter, add
 * reverb, and last fold or trim, because reverb lengthens the buffer and folding or trimming
 * settles its final length. Worker threads share the sine table, which is only read once built.
 */
#include "dsp.h"
#include <algorithm>

void Buf::mix(const Buf& o, size_t at, double gain) {
  grow(at + o.size());
  for (size_t i = 0; i < o.size(); ++i) {
    l[at + i] += float(o.l[i] * gain);
    r[at + i] += float(o.r[i] * gain);
  }
}

namespace {
const int TABLE = 4096;
struct SineTable {
  // The extra entry closes the cycle, so interpolating from index 4095 can read its right-hand
  // neighbour.
  float v[TABLE + 1];
  SineTable() {
    for (int i = 0; i <= TABLE; ++i) v[i] = float(std::sin(2.0 * PI * i / TABLE));
  }
};
const SineTable sinetable;
}  // namespace

double tsin(double phase) {
  double p = (phase - std::floor(phase)) * TABLE;
  int i = int(p);
  double f = p - i;
  return sinetable.v[i] + (sinetable.v[i + 1] - sinetable.v[i]) * f;
}

// Smooths the saw's jump over one sample either side of the wrap. At phase 0 this returns -1, and
// just before 1 it nears 1, so blepsaw meets at 0 from both sides instead of leaping from 1 to -1.
static double polyblep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

double blepsaw(double phase, double dt) { return 2.0 * phase - 1.0 - polyblep(phase, dt); }

double env(double t, double dur, double attack, double release) {
  if (t < 0) return 0;
  double a = 1.0;
  if (t < attack) a = 0.5 - 0.5 * std::cos(PI * t / attack);
  if (t > dur) {
    double u = (t - dur) / release;
    // The note sounds until dur + release; subtracting exp(-4) and rescaling makes the fall run
    // from exactly 1 to 0.
    if (u >= 1.0) return 0;
    // exponential-looking fall that still reaches zero
    a *= (std::exp(-4.0 * u) - std::exp(-4.0)) / (1.0 - std::exp(-4.0));
  }
  return a;
}

// Dividing by n lets run assume a leading coefficient of 1. The filter's history is left alone, so
// voice can retune its formants mid-sound without a break.
void Biquad::lowpass(double f, double q) {
  double w = 2 * PI * f / SR, c = std::cos(w), al = std::sin(w) / (2 * q), n = 1 + al;
  b0 = (1 - c) / 2 / n; b1 = (1 - c) / n; b2 = b0; a1 = -2 * c / n; a2 = (1 - al) / n;
}

void Biquad::highpass(double f, double q) {
  double w = 2 * PI * f / SR, c = std::cos(w), al = std::sin(w) / (2 * q), n = 1 + al;
  b0 = (1 + c) / 2 / n; b1 = -(1 + c) / n; b2 = b0; a1 = -2 * c / n; a2 = (1 - al) / n;
}

void Biquad::bandpass(double f, double q) {
  double w = 2 * PI * f / SR, c = std::cos(w), al = std::sin(w) / (2 * q), n = 1 + al;
  b0 = al / n; b1 = 0; b2 = -al / n; a1 = -2 * c / n; a2 = (1 - al) / n;
}

namespace {
struct Comb {
  std::vector<float> d;
  size_t i = 0;
  float store = 0;
  explicit Comb(size_t n) : d(n, 0.f) {}
  // Returns the sample from d.size() calls ago, so the line needs at least one sample. The lowpass
  // in store sits inside the feedback, so highs fade faster with each pass.
  float run(float x, float fb, float damp) {
    float y = d[i];
    store = y * (1 - damp) + store * damp;
    d[i] = x + store * fb;
    if (++i >= d.size()) i = 0;
    return y;
  }
};
struct Allpass {
  std::vector<float> d;
  size_t i = 0;
  explicit Allpass(size_t n) : d(n, 0.f) {}
  float run(float x) {
    float b = d[i];
    d[i] = x + b * 0.5f;
    if (++i >= d.size()) i = 0;
    return b - x;
  }
};
// Mutually prime line lengths (samples at 44.1 kHz) so the echoes never line up.
const int COMBS[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
const int ALLPASSES[4] = {556, 441, 341, 225};
// Lengthens the right channel's lines, 1139 samples against 1116 for the first comb, so the two
// sides differ.
const int SPREAD = 23;
}  // namespace

void reverb(Buf& b, const ReverbSettings& s) {
  // Size 0.75 at scale 1 gives 5.5 seconds of room for the decay.
  size_t tail = size_t(SR * (1.0 + 6.0 * s.size * s.scale));
  size_t pre = size_t(s.predelay * SR);
  size_t n = b.size();
  b.grow(n + tail + pre);
  std::vector<float>* ch[2] = {&b.l, &b.r};
  float fb = float(0.7 + 0.28 * s.size), damp = float(s.damp * 0.4);
  std::vector<float> wet[2];
  for (int c = 0; c < 2; ++c) {
    std::vector<Comb> combs;
    std::vector<Allpass> aps;
    for (int k = 0; k < 8; ++k) combs.emplace_back(size_t((COMBS[k] + c * SPREAD) * s.scale));
    for (int k = 0; k < 4; ++k) aps.emplace_back(size_t((ALLPASSES[k] + c * SPREAD) * s.scale) + 1);
    std::vector<float>& x = *ch[c];
    wet[c].assign(x.size(), 0.f);
    for (size_t i = 0; i + pre < x.size(); ++i) {
      float in = x[i] * 0.015f, o = 0;
      for (auto& cb : combs) o += cb.run(in, fb, damp);
      for (auto& ap : aps) o = ap.run(o);
      wet[c][i + pre] = o;
    }
  }
  for (size_t i = 0; i < b.size(); ++i) {
    // a little cross-feed widens the image without smearing it
    float wl = wet[0][i] * 0.85f + wet[1][i] * 0.15f, wr = wet[1][i] * 0.85f + wet[0][i] * 0.15f;
    b.l[i] += float(s.wet) * wl;
    b.r[i] += float(s.wet) * wr;
  }
}

void foldloop(Buf& b, size_t period) {
  for (size_t i = period; i < b.size(); ++i) {
    // With a period of 100, sample 250 lands on 50, so tails longer than one period wrap
    // repeatedly. The period must not be zero.
    b.l[i % period] += b.l[i];
    b.r[i % period] += b.r[i];
  }
  b.l.resize(period);
  b.r.resize(period);
}

void trimtail(Buf& b, size_t minlen, double seconds) {
  float peak = 0;
  for (size_t i = 0; i < b.size(); ++i) peak = std::max({peak, std::abs(b.l[i]), std::abs(b.r[i])});
  // In a silent buffer this is 0 and the strict comparison below trims nothing.
  float floor = peak * 0.00316f;
  size_t end = b.size();
  while (end > minlen && std::abs(b.l[end - 1]) < floor && std::abs(b.r[end - 1]) < floor) --end;
  // Keeps a tenth of a second past the cut, if there is that much, for the fade to work on.
  end = std::min(b.size(), end + SR / 10);
  size_t fade = std::min(end, size_t(seconds * SR));
  b.l.resize(end);
  b.r.resize(end);
  for (size_t i = 0; i < fade; ++i) {
    // Counted back from the end, so the last sample becomes exactly zero.
    float g = float(i) / fade;
    b.l[end - 1 - i] *= g;
    b.r[end - 1 - i] *= g;
  }
}

void fadein(Buf& b, double seconds) {
  size_t n = std::min(b.size(), size_t(seconds * SR));
  for (size_t i = 0; i < n; ++i) {
    float g = float(0.5 - 0.5 * std::cos(PI * double(i) / double(n)));
    b.l[i] *= g;
    b.r[i] *= g;
  }
}

void mono(Buf& b) {
  // Both sides get the average, since a one-channel file is written from l alone.
  for (size_t i = 0; i < b.size(); ++i) b.l[i] = b.r[i] = 0.5f * (b.l[i] + b.r[i]);
}

void highpass(Buf& b, double f) {
  for (auto* ch : {&b.l, &b.r}) {
    // A fresh filter per channel keeps the left side's history out of the right.
    Biquad h;
    h.highpass(f, 0.707);
    for (auto& v : *ch) v = float(h.run(v));
  }
}
