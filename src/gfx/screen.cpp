// The picture the game draws on, its drawing primitives and colours; the back end shows it.
#include "gfx/gfx.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "gfx/internal.h"

namespace gfx {

ColorRGB::ColorRGB(uint8_t r, uint8_t g, uint8_t b) : r(r), g(g), b(b) {}
ColorRGB::ColorRGB() : r(0), g(0), b(0) {}

const ColorRGB RGB_Black    (  0,   0,   0);
const ColorRGB RGB_Red      (255,   0,   0);
const ColorRGB RGB_Green    (  0, 255,   0);
const ColorRGB RGB_Blue     (  0,   0, 255);
const ColorRGB RGB_Cyan     (  0, 255, 255);
const ColorRGB RGB_Magenta  (255,   0, 255);
const ColorRGB RGB_Yellow   (255, 255,   0);
const ColorRGB RGB_White    (255, 255, 255);
const ColorRGB RGB_Gray     (128, 128, 128);
const ColorRGB RGB_Grey     (192, 192, 192);
const ColorRGB RGB_Maroon   (128,   0,   0);
const ColorRGB RGB_Darkgreen(  0, 128,   0);
const ColorRGB RGB_Navy     (  0,   0, 128);
const ColorRGB RGB_Teal     (  0, 128, 128);
const ColorRGB RGB_Purple   (128,   0, 128);
const ColorRGB RGB_Olive    (128, 128,   0);
const ColorRGB RGB_Textbox  ( 16,  16,  16);

int w, h;
Canvas canvas;

Fit fitPicture(int shownw, int shownh, int picturew, int pictureh) {
  Fit f;
  // As large as fits, the aspect kept: compare the two ratios without dividing.
  if (int64_t(shownw) * pictureh >= int64_t(shownh) * picturew) {
    f.h = shownh;
    f.w = int(int64_t(shownh) * picturew / pictureh);
  } else {
    f.w = shownw;
    f.h = int(int64_t(shownw) * pictureh / picturew);
  }
  f.x = (shownw - f.w) / 2;
  f.y = (shownh - f.h) / 2;
  return f;
}

void shownSize(int& width, int& height) { platform::shownSize(width, height); }
uint32_t shownPixelAt(int x, int y) { return platform::shownPixel(x, y); }
void displaySize(int& width, int& height) { platform::displaySize(width, height); }

static int windowscale = 2;
static bool fullscreenon = false;

void setWindowScale(int n) {
  if (n < 1) return;
  windowscale = n;
  // A window already open takes the size at once (made windowed again at the scale; before the
  // display is open this does nothing); full screen keeps it for when it goes back to a window.
  if (!fullscreenon) platform::setFullscreen(false, windowscale);
}

bool isFullscreen() { return fullscreenon; }

bool toggleFullscreen() {
  if (!platform::setFullscreen(!fullscreenon, windowscale)) return false;
  fullscreenon = !fullscreenon;
  return true;
}

void setIntegerScale(bool on) { platform::setIntegerScale(on); }
void setVsync(bool on) { platform::setVsync(on); }
void setPresentPath(PresentPath path) { platform::setPresentPath(path); }
PresentPath presentPath() { return platform::presentPath(); }

void screen(int width, int height, bool fullscreen, const std::string& text) {
  w = width;
  h = height;
  std::string error;
  if (!platform::start(error)) {
    printf("Unable to init SDL: %s\n", error.c_str());
    platform::quit();
    std::exit(1);
  }
  if (!platform::openDisplay(fullscreen, windowscale, text, error)) {
    printf("Unable to set video: %s\n", error.c_str());
    platform::quit();
    std::exit(1);
  }
  fullscreenon = fullscreen;
}

void lock() {}

void redraw() {
  countFrame();
  platform::present();
}

// A filled rectangle of the canvas, clipped to it.
static void fillcanvas(int x0, int y0, int x1, int y1, uint32_t pixel) {
  if (x0 < 0) x0 = 0;
  if (y0 < 0) y0 = 0;
  if (x1 > 2 * w) x1 = 2 * w;
  if (y1 > 2 * h) y1 = 2 * h;
  if (x1 <= x0) return;
  for (int y = y0; y < y1; y++) {
    uint32_t* row = canvas.pixels + size_t(y) * size_t(canvas.pitch);
    std::fill(row + x0, row + x1, pixel);
  }
}

void cls(const ColorRGB& colour) {
  fillcanvas(0, 0, 2 * w, 2 * h, RGBtoINT(colour));
}

void drawBuffer(const uint32_t* buffer) {
  // Eight rows at a time, so each column is read in runs, each pixel written as one 8-byte
  // pair; the second of each doubled row is a copy of the first.
  uint8_t* pixels = reinterpret_cast<uint8_t*>(canvas.pixels);
  const size_t pitch = 4 * size_t(canvas.pitch);
  for (int y0 = 0; y0 < h; y0 += 8) {
    const int rows = h - y0 < 8 ? h - y0 : 8;
    for (int x = 0; x < w; x++) {
      const uint32_t* from = buffer + x * h + y0;
      uint8_t* to = pixels + 2 * y0 * pitch + 8 * size_t(x);
      for (int r = 0; r < rows; r++) {
        uint64_t pair = from[r] * 0x100000001ull;
        std::memcpy(to + 2 * r * pitch, &pair, 8);
      }
    }
    for (int r = 0; r < rows; r++) {
      uint8_t* row0 = pixels + 2 * (y0 + r) * pitch;
      std::memcpy(row0 + pitch, row0, 8 * size_t(w));
    }
  }
}

static uint32_t mapcolour(const ColorRGB& c) { return RGBtoINT(c); }

static void putpixel(int x, int y, uint32_t c) { canvas.pixels[y * canvas.pitch + x] = c; }

void pset(int x, int y, const ColorRGB& colour) {
  if (x < 0 || y < 0 || x >= 2 * w || y >= 2 * h) return;
  putpixel(x, y, mapcolour(colour));
}

uint32_t pixelAt(int x, int y) {
  if (!canvas.pixels || x < 0 || y < 0 || x >= 2 * w || y >= 2 * h) return 0;
  return canvas.pixels[y * canvas.pitch + x] & 0xFFFFFF;
}

bool saveScreen(const std::string& filename) {
  if (!canvas.pixels) return true;
  const int cw = 2 * w, ch = 2 * h;
  std::vector<unsigned char> rgba(size_t(cw) * ch * 4);
  for (int y = 0; y < ch; y++)
    for (int x = 0; x < cw; x++) {
      uint32_t p = pixelAt(x, y);
      unsigned char* o = &rgba[(size_t(y) * cw + x) * 4];
      o[0] = p >> 16 & 0xFF;
      o[1] = p >> 8 & 0xFF;
      o[2] = p & 0xFF;
      o[3] = 255;
    }
  return savePNG(filename, rgba, cw, ch);
}

bool horLine(int y, int x1, int x2, const ColorRGB& colour) {
  if (x2 < x1) std::swap(x1, x2);
  if (x2 < 0 || x1 >= 2 * w || y < 0 || y >= 2 * h) return false;
  if (x1 < 0) x1 = 0;
  if (x2 >= 2 * w) x2 = 2 * w - 2;
  uint32_t c = mapcolour(colour);
  for (int row = y; row <= y + 1; row++) {
    if (row >= 2 * h) continue;
    for (int x = x1; x <= x2; x++) putpixel(x, row, c);
  }
  return true;
}

bool verLine(int x, int y1, int y2, const ColorRGB& colour) {
  if (y2 < y1) std::swap(y1, y2);
  if (y2 < 0 || y1 >= 2 * h || x < 0 || x >= 2 * w) return false;
  if (y1 < 0) y1 = 0;
  if (y2 >= 2 * h) y2 = 2 * h - 2;
  uint32_t c = mapcolour(colour);
  for (int col = x; col <= x + 1; col++) {
    if (col >= 2 * w) continue;
    for (int y = y1; y <= y2; y++) putpixel(col, y, c);
  }
  return true;
}

bool drawRect(int x1, int y1, int x2, int y2, const ColorRGB& colour) {
  if (x1 < 0 || x1 > 2 * w - 2 || x2 < 0 || x2 > 2 * w - 2) return false;
  if (y1 < 0 || y1 > 2 * h - 2 || y2 < 0 || y2 > 2 * h - 2) return false;
  // Corners in the wrong order make an empty rectangle.
  if (x2 < x1 || y2 < y1) return true;
  fillcanvas(2 * x1, 2 * y1, 2 * x2 + 2, 2 * y2 + 2, mapcolour(colour));
  return true;
}

uint32_t RGBtoINT(const ColorRGB& colour) {
  return 65536 * colour.r + 256 * colour.g + colour.b;
}

uint32_t dim(uint32_t pixel, float factor) {
  int c[3] = {int((pixel / 65536) % 256), int((pixel / 256) % 256), int(pixel % 256)};
  for (int& v : c) {
    int s = int(double(v) * double(factor));
    v = s < 0 ? 0 : (s > 255 ? 255 : s);
  }
  return 65536 * c[0] + 256 * c[1] + c[2];
}

}  // namespace gfx
