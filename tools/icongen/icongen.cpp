// icongen: the desktop icons, the red banner with the key, at every size a desktop asks for.
// Pixel art stays crisp at whole multiples of its 32 pixels; other sizes are area-averaged.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "gfx/gfx.h"

namespace {

const char* SOURCE = "data/graphics/castle_dec2.png";
const int SIZES[] = {16, 22, 24, 32, 48, 64, 128, 256};
const int BIG = 256;       // master size: the 32 pixels of art each drawn 8 by 8
const double RADIUS = 28;  // rounded corners of the master, in its pixels

struct Image {
  int size = 0;
  std::vector<double> px;  // premultiplied r, g, b, a in 0..1
};

// The art at 256 pixels with its corners rounded off.
Image master(const std::vector<uint32_t>& art) {
  Image m;
  m.size = BIG;
  m.px.assign(size_t(BIG) * BIG * 4, 0.0);
  for (int y = 0; y < BIG; y++)
    for (int x = 0; x < BIG; x++) {
      uint32_t c = art[size_t(y / 8) * 32 + x / 8];
      // Coverage of a quarter circle in each corner, 4 by 4 samples per pixel.
      double cover = 0;
      for (int sy = 0; sy < 4; sy++)
        for (int sx = 0; sx < 4; sx++) {
          double fx = x + (sx + 0.5) / 4, fy = y + (sy + 0.5) / 4;
          double cx = std::fmin(std::fmax(fx, RADIUS), BIG - RADIUS);
          double cy = std::fmin(std::fmax(fy, RADIUS), BIG - RADIUS);
          double dx = fx - cx, dy = fy - cy;
          if (dx * dx + dy * dy <= RADIUS * RADIUS) cover += 1.0 / 16;
        }
      double* o = &m.px[(size_t(y) * BIG + x) * 4];
      o[0] = (c >> 16 & 255) / 255.0 * cover;
      o[1] = (c >> 8 & 255) / 255.0 * cover;
      o[2] = (c & 255) / 255.0 * cover;
      o[3] = cover;
    }
  return m;
}

// Box filter from the master: each output pixel is the exact average of the area it covers.
Image shrink(const Image& m, int size) {
  Image out;
  out.size = size;
  out.px.assign(size_t(size) * size * 4, 0.0);
  double step = double(m.size) / size;
  for (int y = 0; y < size; y++)
    for (int x = 0; x < size; x++) {
      double y0 = y * step, y1 = y0 + step, x0 = x * step, x1 = x0 + step;
      double sum[4] = {0, 0, 0, 0};
      for (int sy = int(y0); sy < int(std::ceil(y1)); sy++) {
        double wy = std::fmin(y1, sy + 1.0) - std::fmax(y0, double(sy));
        for (int sx = int(x0); sx < int(std::ceil(x1)); sx++) {
          double w = wy * (std::fmin(x1, sx + 1.0) - std::fmax(x0, double(sx)));
          const double* p = &m.px[(size_t(sy) * m.size + sx) * 4];
          for (int k = 0; k < 4; k++) sum[k] += p[k] * w;
        }
      }
      double* o = &out.px[(size_t(y) * size + x) * 4];
      for (int k = 0; k < 4; k++) o[k] = sum[k] / (step * step);
    }
  return out;
}

bool write(const Image& img, const std::string& path) {
  std::vector<unsigned char> rgba(size_t(img.size) * img.size * 4);
  for (size_t i = 0; i < size_t(img.size) * img.size; i++) {
    const double* p = &img.px[i * 4];
    double a = p[3];
    for (int k = 0; k < 3; k++) {
      double v = a > 0 ? p[k] / a : 0;
      rgba[i * 4 + k] = (unsigned char)std::lround(std::fmin(1.0, v) * 255);
    }
    rgba[i * 4 + 3] = (unsigned char)std::lround(a * 255);
  }
  return gfx::savePNG(path, rgba, img.size, img.size);
}

void usage(FILE* f) {
  fprintf(f, "usage: icongen [OUTDIR]\n"
             "Draws OUTDIR/<N>x<N>/orlena.png for N in 16 22 24 32 48 64 128 256\n"
             "from %s (default OUTDIR: dist/icons). Run from the repository root.\n", SOURCE);
}

}  // namespace

int main(int argc, char** argv) {
  std::string outdir = "dist/icons";
  if (argc > 2) { usage(stderr); return 2; }
  if (argc == 2) {
    if (!strcmp(argv[1], "--help") || !strcmp(argv[1], "-h")) { usage(stdout); return 0; }
    if (argv[1][0] == '-') { usage(stderr); return 2; }
    outdir = argv[1];
  }
  std::vector<uint32_t> art;
  unsigned long w = 0, h = 0;
  if (gfx::loadImage(art, w, h, SOURCE) || w != 32 || h != 32) {
    fprintf(stderr, "icongen: cannot read %s as a 32x32 picture\n", SOURCE);
    return 1;
  }
  Image big = master(art);
  for (int size : SIZES) {
    std::string dir = outdir + "/" + std::to_string(size) + "x" + std::to_string(size);
    std::filesystem::create_directories(dir);
    if (write(size == BIG ? big : shrink(big, size), dir + "/orlena.png")) {
      fprintf(stderr, "icongen: cannot write %s/orlena.png\n", dir.c_str());
      return 1;
    }
  }
  return 0;
}
