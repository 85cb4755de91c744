// Building blocks of the sound synthesiser: random numbers, buffers, oscillators, filters, reverb.
#pragma once
#include <cmath>
#include <cstdint>
#include <vector>

const int SR = 44100;
const double PI = 3.14159265358979323846;

#include "rng.h"  // the generator shared by the tools

// A stereo render target; mono files are mixed down at the end.
struct Buf {
  std::vector<float> l, r;
  std::vector<double> onsets;  // where the score started its notes, in seconds: how the music keeps time
  explicit Buf(double seconds = 0) : l(size_t(seconds * SR) + 1, 0.f), r(size_t(seconds * SR) + 1, 0.f) {}
  size_t size() const { return l.size(); }
  void grow(size_t n) {
    if (n > l.size()) { l.resize(n, 0.f); r.resize(n, 0.f); }
  }
  // Adds a sample at index i with equal-power pan (-1 left .. 1 right).
  void add(size_t i, double v, double pan) {
    if (i >= l.size()) grow(i + SR);
    double a = (pan + 1.0) * PI / 4.0;
    l[i] += float(v * std::cos(a) * 1.41421356);
    r[i] += float(v * std::sin(a) * 1.41421356);
  }
  void add2(size_t i, double vl, double vr) {
    if (i >= l.size()) grow(i + SR);
    l[i] += float(vl);
    r[i] += float(vr);
  }
  void mix(const Buf& o, size_t at, double gain);
};

inline double mtof(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }
inline double db(double d) { return std::pow(10.0, d / 20.0); }

// Fast sine from a table; phase in cycles.
double tsin(double phase);

// Band-limited sawtooth step (polyBLEP); phase in [0,1), dt = f / SR.
double blepsaw(double phase, double dt);

// Smooth attack-hold-release envelope at time t (seconds) of a note lasting dur.
double env(double t, double dur, double attack, double release);

// Biquad filter in direct form 1 (RBJ cookbook coefficients).
struct Biquad {
  double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  void lowpass(double f, double q);
  void highpass(double f, double q);
  void bandpass(double f, double q);  // 0 dB peak gain
  double run(double x) {
    double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1; x1 = x; y2 = y1; y1 = y;
    return y;
  }
};

// One-pole lowpass, cheap tone control.
struct OnePole {
  double a = 0, z = 0;
  void set(double f) { a = std::exp(-2.0 * PI * f / SR); }
  double run(double x) { return z = x + a * (z - x); }
};

// A Schroeder/Freeverb-style reverb: parallel damped combs into series allpasses.
struct ReverbSettings {
  double size;     // 0..1: decay of the combs
  double damp;     // 0..1: high-frequency loss per pass
  double wet;      // level of the reverb added to the dry signal
  double predelay; // seconds
  double scale;    // length of the delay lines relative to a middle-sized hall
};
void reverb(Buf& b, const ReverbSettings& s);

// Folds everything past `period` samples back over the start, so the file loops without a seam.
void foldloop(Buf& b, size_t period);

// Lets a sound ring out: cuts the tail where it has fallen 50 dB below the peak (never before
// minlen samples) and fades the last `fade` seconds.
void trimtail(Buf& b, size_t minlen, double fade = 0.25);

// Fades the first `seconds` in along a half cosine, so a sound that starts sounding does not click.
void fadein(Buf& b, double seconds);

// Mixes both sides into the middle, for the mono files.
void mono(Buf& b);

// Removes DC and rumble below f Hz in place.
void highpass(Buf& b, double f);
