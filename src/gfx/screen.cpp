// Display surface, drawing primitives and colours over SDL 1.2.
#include "gfx/gfx.h"

#include <SDL.h>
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
SDL_Surface* scr = nullptr;

void screen(int width, int height, bool fullscreen, const std::string& text) {
  w = width;
  h = height;
  if (SDL_Init(0xFFFF) < 0) {
    printf("Unable to init SDL: %s\n", SDL_GetError());
    SDL_Quit();
    std::exit(1);
  }
  std::atexit(SDL_Quit);
  if (fullscreen) {
    scr = SDL_SetVideoMode(640, 480, 32, SDL_SWSURFACE | SDL_FULLSCREEN);
    lock();
  } else {
    scr = SDL_SetVideoMode(640, 480, 32, SDL_HWSURFACE | SDL_HWPALETTE);
  }
  if (scr == nullptr) {
    printf("Unable to set video: %s\n", SDL_GetError());
    SDL_Quit();
    std::exit(1);
  }
  SDL_WM_SetCaption(text.c_str(), nullptr);
  SDL_ShowCursor(SDL_DISABLE);
  openGamepad();
}

void lock() {
  if (scr && SDL_MUSTLOCK(scr)) SDL_LockSurface(scr);
}

void redraw() {
  SDL_UpdateRect(scr, 0, 0, 0, 0);
}

void cls(const ColorRGB& colour) {
  SDL_FillRect(scr, nullptr, 65536 * colour.r + 256 * colour.g + colour.b);
}

void drawBuffer(const uint32_t* buffer) {
  // Eight rows at a time, so each column is read in runs, each pixel written as one 8-byte
  // pair; the second of each doubled row is a copy of the first.
  uint8_t* pixels = static_cast<uint8_t*>(scr->pixels);
  const size_t pitch = scr->pitch;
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

static uint32_t mapcolour(const ColorRGB& c) {
  return SDL_MapRGB(scr->format, c.r, c.g, c.b);
}

static void putpixel(int x, int y, uint32_t c) {
  static_cast<uint32_t*>(scr->pixels)[y * (scr->pitch / 4) + x] = c;
}

void pset(int x, int y, const ColorRGB& colour) {
  if (x < 0 || y < 0 || x >= 2 * w || y >= 2 * h) return;
  putpixel(x, y, mapcolour(colour));
}

uint32_t pixelAt(int x, int y) {
  if (!scr || x < 0 || y < 0 || x >= scr->w || y >= scr->h) return 0;
  return static_cast<uint32_t*>(scr->pixels)[y * (scr->pitch / 4) + x] & 0xFFFFFF;
}

bool saveScreen(const std::string& filename) {
  if (!scr) return true;
  std::vector<unsigned char> rgba(size_t(scr->w) * scr->h * 4);
  for (int y = 0; y < scr->h; y++)
    for (int x = 0; x < scr->w; x++) {
      uint32_t p = pixelAt(x, y);
      unsigned char* o = &rgba[(size_t(y) * scr->w + x) * 4];
      o[0] = p >> 16 & 0xFF;
      o[1] = p >> 8 & 0xFF;
      o[2] = p & 0xFF;
      o[3] = 255;
    }
  return savePNG(filename, rgba, scr->w, scr->h);
}

bool horLine(int y, int x1, int x2, const ColorRGB& colour) {
  if (x2 < x1) std::swap(x1, x2);
  if (x2 < 0 || x1 >= 2 * w || y < 0 || y >= 2 * h) return false;
  if (x1 < 0) x1 = 0;
  if (x2 >= 2 * w) x2 = 2 * w - 2;
  uint32_t c = mapcolour(colour);
  for (int row = y; row <= y + 1; row++) {
    if (row >= scr->h) continue;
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
    if (col >= scr->w) continue;
    for (int y = y1; y <= y2; y++) putpixel(col, y, c);
  }
  return true;
}

bool drawRect(int x1, int y1, int x2, int y2, const ColorRGB& colour) {
  if (x1 < 0 || x1 > 2 * w - 2 || x2 < 0 || x2 > 2 * w - 2) return false;
  if (y1 < 0 || y1 > 2 * h - 2 || y2 < 0 || y2 > 2 * h - 2) return false;
  SDL_Rect rec;
  rec.x = x1 * 2;
  rec.y = y1 * 2;
  rec.w = (x2 - x1) * 2 + 2;
  rec.h = (y2 - y1) * 2 + 2;
  SDL_FillRect(scr, &rec, mapcolour(colour));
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
