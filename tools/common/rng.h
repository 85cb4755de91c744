// The tools' seeded random generator (splitmix64): the same seed gives the same data on every run.
#pragma once
#include <cstdint>

// Draw each number into a named variable before using it: C++ leaves the order of a call's
// arguments and of an operator's operands open, so two draws in one expression differ by compiler.
struct Rng {
  uint64_t s;
  explicit Rng(uint64_t seed) : s(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
  uint64_t next() {
    uint64_t z = (s += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  int pick(int lo, int hi) { return lo + int(next() % uint64_t(hi - lo + 1)); }  // lo..hi inclusive
  float unit() { return float(next() >> 40) / float(1 << 24); }                 // [0, 1), 24 bits
  bool chance(float p) { return unit() < p; }
  double uni() { return (next() >> 11) * (1.0 / 9007199254740992.0); }  // [0, 1), 53 bits
  double sym() { return uni() * 2.0 - 1.0; }                            // [-1, 1)
  double range(double a, double b) { return a + (b - a) * uni(); }
  double gauss() {  // sum of uniforms: close enough, and cheap
    double t = 0;
    for (int i = 0; i < 4; ++i) t += uni();
    return (t - 2.0) * 1.7320508;
  }
};
