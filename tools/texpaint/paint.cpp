/*
 * Draws shapes and character grids into a Pic and computes the noise that can vary a surface.
 * Shapes, paste and stamp write through Pic::set, which drops pixels outside the picture, so they
 * may overhang its edges; crop reads unchecked and must stay inside. The randomness comes from
 * hash3, which depends only on position and seed: vnoise blends its values, fbm sums vnoise, and
 * voronoi places points with it. No state is kept between calls, so painting order does not change
 * a picture.
 */
#include "paint.h"
#include <algorithm>
#include <cstdio>
#include <cstdlib>

Col ramp(const std::vector<Col>& stops, float t) {
  t = std::clamp(t, 0.0f, 1.0f) * float(stops.size() - 1);
  // Needs at least two stops. With three, t = 0.75 becomes 1.5, halfway between stops 1 and 2; the
  // min keeps t = 1 on the last pair instead of reading past the end.
  int i = std::min(int(t), int(stops.size()) - 2);
  return mix(stops[i], stops[i + 1], t - float(i));
}

void Pic::rect(int x0, int y0, int x1, int y1, Col c) {
  for (int y = y0; y <= y1; y++)
    for (int x = x0; x <= x1; x++) set(x, y, c);
}

void Pic::line(int x0, int y0, int x1, int y1, Col c) {
  int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1, err = dx + dy;
  for (;;) {
    set(x0, y0, c);
    if (x0 == x1 && y0 == y1) break;
    int e2 = 2 * err;
    // Both tests use the e2 taken before either step, so one pass can move diagonally: (0,0) to
    // (3,1) sets (0,0), (1,0), (2,1), (3,1).
    if (e2 >= dy) { err += dy; x0 += sx; }
    if (e2 <= dx) { err += dx; y0 += sy; }
  }
}

void Pic::disc(float cx, float cy, float r, Col c) {
  for (int y = int(cy - r - 1); y <= int(cy + r + 1); y++)
    for (int x = int(cx - r - 1); x <= int(cx + r + 1); x++) {
      // Distance is measured from the pixel's centre, so disc(16, 16, 1) sets the four pixels
      // around that corner.
      float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
      if (dx * dx + dy * dy <= r * r) set(x, y, c);
    }
}

Pic Pic::crop(int ox, int oy, int cw, int ch) const {
  Pic out(cw, ch);
  for (int y = 0; y < ch; y++)
    for (int x = 0; x < cw; x++) out.at(x, y) = get(ox + x, oy + y);
  return out;
}

void Pic::paste(const Pic& p, int ox, int oy) {
  for (int y = 0; y < p.h; y++)
    for (int x = 0; x < p.w; x++) set(ox + x, oy + y, p.get(x, y));
}

uint32_t hash3(int x, int y, uint32_t seed) {
  uint32_t h = seed * 0x27d4eb2dU ^ uint32_t(x) * 0x85ebca6bU ^ uint32_t(y) * 0xc2b2ae35U;
  h ^= h >> 16; h *= 0x7feb352dU; h ^= h >> 15; h *= 0x846ca68bU; h ^= h >> 16;
  return h;
}

static float smooth(float t) { return t * t * (3 - 2 * t); }

float vnoise(float x, float y, int px, int py, uint32_t seed) {
  int ix = int(std::floor(x)), iy = int(std::floor(y));
  float fx = smooth(x - ix), fy = smooth(y - iy);
  // C++ remainders keep the sign, so -1 % 8 is -1; adding the period and reducing again gives 7,
  // the column that joins on the left.
  auto v = [&](int a, int b) { return hashf(((a % px) + px) % px, ((b % py) + py) % py, seed); };
  float top = v(ix, iy) + (v(ix + 1, iy) - v(ix, iy)) * fx;
  float bot = v(ix, iy + 1) + (v(ix + 1, iy + 1) - v(ix, iy + 1)) * fx;
  return top + (bot - top) * fy;
}

float fbm(int x, int y, int w, int h, int cells, int octaves, uint32_t seed) {
  float sum = 0, amp = 1, total = 0;
  int cx = cells, cy = std::max(1, cells * h / w);
  for (int o = 0; o < octaves; o++) {
    // Cell counts and periods double together, so each octave still wraps at the picture's edges.
    // Dividing by the summed weights, 1.75 for three octaves, keeps the result within 0..1;
    // octaves must be at least 1.
    sum += amp * vnoise((x + 0.5f) * cx / w, (y + 0.5f) * cy / h, cx, cy, seed + 101u * o);
    total += amp;
    amp *= 0.5f; cx *= 2; cy *= 2;
  }
  return sum / total;
}

Cell voronoi(float x, float y, int w, int h, int cells, uint32_t seed) {
  int cy = std::max(1, cells * h / w);
  float sx = float(w) / cells, sy = float(h) / cy;
  float gx = x / sx, gy = y / sy;
  int ix = int(std::floor(gx)), iy = int(std::floor(gy));
  Cell best{1e9f, 1e9f, 0};
  for (int j = -2; j <= 2; j++)
    for (int i = -2; i <= 2; i++) {
      int a = ix + i, b = iy + j;
      // The wrapped cell picks the random offset and the id, while the unwrapped one gives the
      // position, so a point across the edge matches its twin and its distance in pixels stays
      // true.
      int wa = ((a % cells) + cells) % cells, wb = ((b % cy) + cy) % cy;
      float fx = a + 0.15f + 0.7f * hashf(wa, wb, seed), fy = b + 0.15f + 0.7f * hashf(wa, wb, seed + 7u);
      float dx = (fx - gx) * sx, dy = (fy - gy) * sy, d = std::sqrt(dx * dx + dy * dy);
      // The old nearest must move to d2 before d1 is overwritten.
      if (d < best.d1) { best.d2 = best.d1; best.d1 = d; best.id = wb * cells + wa; }
      else if (d < best.d2) best.d2 = d;
    }
  return best;
}

void stamp(Pic& p, const std::vector<std::string>& rows, const std::vector<Ink>& inks, int ox, int oy, bool mirror) {
  for (size_t r = 0; r < rows.size(); r++) {
    const std::string& row = rows[r];
    for (size_t c = 0; c < row.size(); c++) {
      char k = row[c];
      if (k == '.' || k == ' ') continue;
      const Ink* ink = nullptr;
      // There is no break, so the last ink with a matching key wins.
      for (const Ink& i : inks) if (i.key == k) ink = &i;
      if (!ink) { std::fprintf(stderr, "texpaint: no ink for '%c'\n", k); std::exit(2); }
      // Mirroring uses the row's own length, so rows need equal lengths to keep their columns
      // aligned.
      int x = mirror ? int(row.size()) - 1 - int(c) : int(c);
      p.set(ox + x, oy + int(r), ink->c);
    }
  }
}
