// Display surface, drawing primitives and colours over SDL 1.2.
#include "gfx/gfx.h"

#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "gfx/internal.h"

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__EMSCRIPTEN__)
#include <immintrin.h>
#define ORLENA_WIDE_SCALE 1
#endif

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

// scr is the 640 x 480 surface everything draws on. When the shown surface has another size
// (full screen on a larger display, a window of another scale) scr is our own and redraw
// scales it onto the shown one, aspect kept, black around it.
static SDL_Surface* shown = nullptr;
static SDL_Surface* own = nullptr;
static int desktopw = 0, desktoph = 0;  // the display's size before any mode was set
static bool fullscreenon = false;
static int windowscale = 2;
static bool togglewanted = false;
static SDL_Rect fit;                    // where the picture sits on the shown surface
static std::vector<int> fitcolumn;      // per shown column of fit, the scr column it shows
// Where the picture is enlarged, eight shown columns take their pixels from at most eight scr
// columns in a row: per block of eight, the first of them and each column's step from it.
static int wideblocks = 0;              // blocks of eight shown columns done that way
static std::vector<int32_t> blockstep;  // 8 per block

// Alt+Enter is taken out of the queue here and acted on at the next redraw, between frames.
[[maybe_unused]] static int SDLCALL eventfilter(const SDL_Event* e) {
  if (e->type == SDL_KEYDOWN && e->key.keysym.sym == SDLK_RETURN && (e->key.keysym.mod & KMOD_ALT)) {
    togglewanted = true;
    return 0;
  }
  return 1;
}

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

static void placepicture() {
  const int pw = 2 * w;
  Fit f = fitPicture(shown->w, shown->h, 2 * w, 2 * h);
  fit.x = Sint16(f.x);
  fit.y = Sint16(f.y);
  fit.w = Uint16(f.w);
  fit.h = Uint16(f.h);
  fitcolumn.resize(fit.w);
  for (int i = 0; i < fit.w; i++) fitcolumn[i] = int(int64_t(i) * pw / fit.w);
  // A block reads eight scr pixels from its first column on, so it may not start in the last
  // seven columns of a row; the blocks stop at the first that would span more than eight.
  wideblocks = 0;
  blockstep.clear();
  for (int b = 0; 8 * b + 8 <= fit.w; b++) {
    const int first = fitcolumn[8 * b];
    if (first + 8 > pw || fitcolumn[8 * b + 7] - first > 7) break;
    for (int k = 0; k < 8; k++) blockstep.push_back(fitcolumn[8 * b + k] - first);
    wideblocks++;
  }
  SDL_FillRect(shown, nullptr, 0);
}

// Sets the mode for full screen or a window; scr keeps what it showed. False when SDL refused.
static bool setmode(bool fullscreen) {
  int sw = windowscale * w, sh = windowscale * h;
  Uint32 flags = SDL_HWSURFACE | SDL_HWPALETTE;
  if (fullscreen) {
    // Full screen at the display's own size. Asked for 640 x 480, SDL 2 draws for a window the
    // size of the display, but an X server without a window manager leaves the window at
    // 640 x 480, so only the bottom-left of an enlarged picture is seen.
    sw = desktopw > 0 ? desktopw : 2 * w;
    sh = desktoph > 0 ? desktoph : 2 * h;
    flags = SDL_SWSURFACE | SDL_FULLSCREEN;
  }
  std::vector<uint32_t> keep;
  if (scr && scr == shown) {  // the old shown surface goes away with the mode change
    keep.resize(size_t(2 * w) * 2 * h);
    for (int y = 0; y < 2 * h; y++)
      std::memcpy(&keep[size_t(y) * 2 * w], static_cast<uint8_t*>(scr->pixels) + y * scr->pitch, 8 * size_t(w));
  }
  SDL_Surface* s = SDL_SetVideoMode(sw, sh, 32, flags);
  if (!s) return false;
  shown = s;
  fullscreenon = fullscreen;
  if (s->w == 2 * w && s->h == 2 * h) {
    if (scr == own && own) {
      SDL_BlitSurface(own, nullptr, s, nullptr);
    }
    scr = s;
  } else {
    if (!own) own = SDL_CreateRGBSurface(SDL_SWSURFACE, 2 * w, 2 * h, 32, 0xFF0000, 0xFF00, 0xFF, 0);
    if (!own) return false;
    scr = own;
    placepicture();
  }
  if (!keep.empty())
    for (int y = 0; y < 2 * h; y++)
      std::memcpy(static_cast<uint8_t*>(scr->pixels) + y * scr->pitch, &keep[size_t(y) * 2 * w], 8 * size_t(w));
  if (fullscreen) lock();
  return true;
}

void shownSize(int& width, int& height) {
  width = shown ? shown->w : 0;
  height = shown ? shown->h : 0;
}

uint32_t shownPixelAt(int x, int y) {
  if (!shown || x < 0 || y < 0 || x >= shown->w || y >= shown->h) return 0;
  return static_cast<uint32_t*>(shown->pixels)[y * (shown->pitch / 4) + x] & 0xFFFFFF;
}

void displaySize(int& width, int& height) {
  width = desktopw;
  height = desktoph;
}

void setWindowScale(int n) {
  if (n >= 1) windowscale = n;
}

bool isFullscreen() { return fullscreenon; }

bool toggleFullscreen() {
#ifdef __EMSCRIPTEN__
  return false;  // the page already fills the browser's window
#endif
  if (setmode(!fullscreenon)) return true;
  setmode(fullscreenon);  // back to what worked
  return false;
}

void screen(int width, int height, bool fullscreen, const std::string& text) {
  w = width;
  h = height;
  // SDL's own sound is never opened (ours goes through OpenAL); its silent driver keeps a
  // machine without a sound device from failing the start for nothing.
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  if (SDL_Init(0xFFFF) < 0) {
    printf("Unable to init SDL: %s\n", SDL_GetError());
    SDL_Quit();
    std::exit(1);
  }
  std::atexit(SDL_Quit);
#ifdef __EMSCRIPTEN__
  // The page scales the canvas; the screen stays locked so its pixels are ours to write.
  scr = shown = SDL_SetVideoMode(2 * w, 2 * h, 32, SDL_SWSURFACE);
  if (scr) SDL_LockSurface(scr);
  if (!scr) {
#else
  // SDL 1.2's timers run a thread that wakes every millisecond; the game sets no timer, and
  // ticks and delays work without it.
  SDL_QuitSubSystem(SDL_INIT_TIMER);
  const SDL_VideoInfo* info = SDL_GetVideoInfo();
  if (info && desktopw == 0) {
    desktopw = info->current_w;
    desktoph = info->current_h;
  }
  if (!setmode(fullscreen)) {
#endif
    printf("Unable to set video: %s\n", SDL_GetError());
    SDL_Quit();
    std::exit(1);
  }
  SDL_WM_SetCaption(text.c_str(), nullptr);
  SDL_ShowCursor(SDL_DISABLE);
  openGamepad();
#ifndef __EMSCRIPTEN__
  SDL_SetEventFilter(eventfilter);  // in the browser the page fills the window; no Alt+Enter
#endif
}

void lock() {
  if (scr && SDL_MUSTLOCK(scr)) SDL_LockSurface(scr);
}

#ifdef __EMSCRIPTEN__
// Emscripten's SDL shows the locked screen on unlock, reading each pixel's bytes in canvas
// order (red first); ours hold 0xRRGGBB, so red and blue trade places around the copy. The
// page sets Module.screenIsReadOnly, so locking again keeps our pixels instead of the canvas's.
static void swapRedBlue() {
  uint32_t* p = static_cast<uint32_t*>(scr->pixels);
  for (size_t i = 0, n = size_t(scr->pitch / 4) * size_t(scr->h); i < n; i++)
    p[i] = ((p[i] & 0xFF) << 16) | (p[i] & 0xFF00) | ((p[i] >> 16) & 0xFF);
}

void redraw() {
  swapRedBlue();
  SDL_UnlockSurface(scr);
  SDL_LockSurface(scr);
  swapRedBlue();
}

uint32_t screenColour(uint8_t r, uint8_t g, uint8_t b) { return 65536u * r + 256u * g + b; }

// Emscripten's SDL fills on the canvas, not in the pixels we present.
void fillScreen(SDL_Rect* rect, uint32_t pixel) {
  int x0 = rect ? rect->x : 0, y0 = rect ? rect->y : 0;
  int x1 = rect ? x0 + rect->w : scr->w, y1 = rect ? y0 + rect->h : scr->h;
  if (x0 < 0) x0 = 0;
  if (y0 < 0) y0 = 0;
  if (x1 > scr->w) x1 = scr->w;
  if (y1 > scr->h) y1 = scr->h;
  for (int y = y0; y < y1; y++) {
    uint32_t* row = static_cast<uint32_t*>(scr->pixels) + size_t(y) * size_t(scr->pitch / 4);
    for (int x = x0; x < x1; x++) row[x] = pixel;
  }
}
#else
#if defined(ORLENA_WIDE_SCALE)
static const bool hasavx2 = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));

// One shown row's wide blocks: eight scr pixels loaded, spread over eight shown columns.
__attribute__((target("avx2"))) static int scaleblocks(const uint32_t* from, uint32_t* out) {
  for (int b = 0; b < wideblocks; b++) {
    const __m256i step = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(&blockstep[8 * b]));
    const __m256i pixels = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + fitcolumn[8 * b]));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 8 * b), _mm256_permutevar8x32_epi32(pixels, step));
  }
  return 8 * wideblocks;
}
#endif

// One pass from scr to the shown surface; a shown row that repeats the one above is copied.
static void presentscaled() {
  const int ph = 2 * h;
  int lastsource = -1;
  uint8_t* previous = nullptr;
  for (int j = 0; j < fit.h; j++) {
    int sy = int(int64_t(j) * ph / fit.h);
    uint8_t* to = static_cast<uint8_t*>(shown->pixels) + (fit.y + j) * shown->pitch + 4 * fit.x;
    if (sy == lastsource) {
      std::memcpy(to, previous, 4 * size_t(fit.w));
    } else {
      const uint32_t* from = reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(scr->pixels) + sy * scr->pitch);
      uint32_t* out = reinterpret_cast<uint32_t*>(to);
      int i = 0;
#if defined(ORLENA_WIDE_SCALE)
      if (hasavx2) i = scaleblocks(from, out);
#endif
      for (; i < fit.w; i++) out[i] = from[fitcolumn[i]];
    }
    lastsource = sy;
    previous = to;
  }
}

void redraw() {
  if (togglewanted) {
    togglewanted = false;
    toggleFullscreen();
  }
  if (shown != scr) presentscaled();
  SDL_UpdateRect(shown, 0, 0, 0, 0);
}

uint32_t screenColour(uint8_t r, uint8_t g, uint8_t b) { return SDL_MapRGB(scr->format, r, g, b); }

void fillScreen(SDL_Rect* rect, uint32_t pixel) { SDL_FillRect(scr, rect, pixel); }
#endif

void cls(const ColorRGB& colour) {
  fillScreen(nullptr, 65536 * colour.r + 256 * colour.g + colour.b);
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
  return screenColour(c.r, c.g, c.b);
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
  fillScreen(&rec, mapcolour(colour));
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
