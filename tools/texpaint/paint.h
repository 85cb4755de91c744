// Painting primitives for the texture painter: pictures, colours, seeded noise, pixel grids.
#pragma once
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

struct Col { int r = 0, g = 0, b = 0; };

inline int clamp255(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }
inline Col rgb(int r, int g, int b) { return Col{clamp255(r), clamp255(g), clamp255(b)}; }
inline Col mix(Col a, Col b, float t) {
  return rgb(int(std::lround(a.r + (b.r - a.r) * t)), int(std::lround(a.g + (b.g - a.g) * t)),
             int(std::lround(a.b + (b.b - a.b) * t)));
}
inline Col scale(Col a, float f) {
  return rgb(int(std::lround(a.r * f)), int(std::lround(a.g * f)), int(std::lround(a.b * f)));
}
inline Col add(Col a, int d) { return rgb(a.r + d, a.g + d, a.b + d); }
// Colour along a ramp of evenly spaced stops, t in 0..1.
Col ramp(const std::vector<Col>& stops, float t);

// A picture of w by h pixels; 32 by 32 for every texture, larger for joined sets.
struct Pic {
  int w = 32, h = 32;
  std::vector<Col> px;
  Pic(int width = 32, int height = 32, Col fill = Col{}) : w(width), h(height), px(size_t(width) * height, fill) {}
  Col& at(int x, int y) { return px[size_t(y) * w + x]; }
  Col get(int x, int y) const { return px[size_t(y) * w + x]; }
  // Wrapping access: surfaces that tile paint across their edges this way.
  Col& wrap(int x, int y) { return at(((x % w) + w) % w, ((y % h) + h) % h); }
  void set(int x, int y, Col c) { if (x >= 0 && y >= 0 && x < w && y < h) at(x, y) = c; }
  void blend(int x, int y, Col c, float t) { if (x >= 0 && y >= 0 && x < w && y < h) at(x, y) = mix(at(x, y), c, t); }
  void rect(int x0, int y0, int x1, int y1, Col c);  // inclusive corners
  void line(int x0, int y0, int x1, int y1, Col c);
  void disc(float cx, float cy, float r, Col c);
  // Cut out a 32 by 32 piece at (ox, oy).
  Pic crop(int ox, int oy, int cw = 32, int ch = 32) const;
  void paste(const Pic& p, int ox, int oy);
};

#include "rng.h"  // the generator shared by the tools

uint32_t hash3(int x, int y, uint32_t seed);
inline float hashf(int x, int y, uint32_t seed) { return float(hash3(x, y, seed) >> 8) / float(1 << 24); }

// Value noise that repeats every `period` lattice cells; with period dividing the
// picture size in cells it wraps at the picture's edges.
float vnoise(float x, float y, int periodX, int periodY, uint32_t seed);
// Fractal sum over octaves for a w by h picture, starting at `cells` lattice cells across.
float fbm(int x, int y, int w, int h, int cells, int octaves, uint32_t seed);
// Distances to the nearest and second nearest feature points of a wrapping cell pattern.
struct Cell { float d1, d2; int id; };
Cell voronoi(float x, float y, int w, int h, int cells, uint32_t seed);

// Hand-made pixel art: rows of characters, each looked up in a palette; '.' is left alone.
struct Ink { char key; Col c; };
void stamp(Pic& p, const std::vector<std::string>& rows, const std::vector<Ink>& inks, int ox = 0, int oy = 0, bool mirror = false);
