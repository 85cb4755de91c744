// The picture the game draws on, its drawing primitives and colours; the back end shows it.
#include "gfx/gfx.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "gfx/internal.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__EMSCRIPTEN__)
#include <immintrin.h>
#define ORLENA_WIDE_DOUBLING 1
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
// Not the same shade as RGB_Grey on the next line: this one is 128 in each channel, that one 192,
// so the two spellings can't be swapped.
const ColorRGB RGB_Gray     (128, 128, 128);
const ColorRGB RGB_Grey     (192, 192, 192);
const ColorRGB RGB_Maroon   (128,   0,   0);
const ColorRGB RGB_Darkgreen(  0, 128,   0);
const ColorRGB RGB_Navy     (  0,   0, 128);
const ColorRGB RGB_Teal     (  0, 128, 128);
const ColorRGB RGB_Purple   (128,   0, 128);
const ColorRGB RGB_Olive    (128, 128,   0);
const ColorRGB RGB_Textbox  ( 16,  16,  16);

// The game's logical size, set by screen. The canvas is twice that each way, which is why bounds
// in this file are written as 2 * w and 2 * h.
int w, h;
// The pitch counts pixels, not bytes: row y starts at pixels + y * pitch, and the pitch need not
// equal 2 * w, so rows must be stepped by it.
Canvas canvas;

// The picture's width and height must not be zero, as one of them divides. For 640 x 480 shown on
// 1920 x 1080, 1920 * 480 is at least 1080 * 640, so the height is the limit: the fit is 1440 x
// 1080 at x 240, y 0. On 600 x 800 the width is the limit, giving 600 x 450 at x 0, y 175. The
// products are taken in 64 bits so that large sizes can't overflow an int.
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
// Holds the mode last reached, not the one last asked for: it changes after the platform call has
// succeeded.
static bool fullscreenon = false;

void setWindowScale(int n) {
  if (n < 1) return;
  windowscale = n;
  // A window already open takes the size at once (made windowed again at the scale; before the
  // display is open this does nothing); full screen keeps it for when it goes back to a window.
  if (!fullscreenon) platform::setFullscreen(false, windowscale);
}

bool isFullscreen() { return fullscreenon; }

// On failure the flag stays as it was, so isFullscreen still tells the mode in use and the next
// call tries the same switch again.
bool toggleFullscreen() {
  if (!platform::setFullscreen(!fullscreenon, windowscale)) return false;
  fullscreenon = !fullscreenon;
  return true;
}

void setIntegerScale(bool on) { platform::setIntegerScale(on); }
void setVsync(bool on) { platform::setVsync(on); }
void setPresentPath(PresentPath path) { platform::setPresentPath(path); }
PresentPath presentPath() { return platform::presentPath(); }

// Sets the logical size before the platform starts, then opens the display. Either step failing
// prints the reason, shuts the platform down and ends the process, so a caller that gets control
// back has a display.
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

// A run of n pixels of one colour, four at a time where there are registers for it.
static void fillpixels(uint32_t* p, int n, uint32_t pixel) {
  // The index carries over from the wide loop to the plain one. For n = 10 the registers write 8
  // pixels and the last loop 2; without SSE2 the last loop writes them all. A count of zero or
  // less writes nothing.
  int i = 0;
#if defined(__SSE2__)
  const __m128i four = _mm_set1_epi32(int(pixel));
  for (; i + 4 <= n; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), four);
#endif
  for (; i < n; i++) p[i] = pixel;
}

// A filled rectangle of the canvas, clipped to it.
static void fillcanvas(int x0, int y0, int x1, int y1, uint32_t pixel) {
  // The upper corner is exclusive, so x1 may equal 2 * w. Clipping both ends lets callers pass
  // rectangles that hang over an edge.
  if (x0 < 0) x0 = 0;
  if (y0 < 0) y0 = 0;
  if (x1 > 2 * w) x1 = 2 * w;
  if (y1 > 2 * h) y1 = 2 * h;
  // Clipping can leave no width at all; the row loop takes care of an empty height by itself.
  if (x1 <= x0) return;
  for (int y = y0; y < y1; y++) {
    uint32_t* row = canvas.pixels + size_t(y) * size_t(canvas.pitch);
    fillpixels(row + x0, x1 - x0, pixel);
  }
}

void cls(const ColorRGB& colour) {
  fillcanvas(0, 0, 2 * w, 2 * h, canvasOfRGB(RGBtoINT(colour)));
}

// The doubling reads the column-major buffer in small squares and turns each into rows, so
// every canvas pixel is written once, with whole-register stores, and no row is read back.
#if defined(__SSE2__)
// Four pixels as the canvas holds them (canvasOfRGB).
static inline __m128i canvasof4(__m128i p) {
#if defined(ORLENA_CANVAS_RGBA)
  // Swaps red and blue, keeps green where it is and sets the top byte: 0x00112233 becomes
  // 0xFF332211.
  const __m128i green = _mm_set1_epi32(0xFF00), low = _mm_set1_epi32(0xFF);
  const __m128i opaque = _mm_set1_epi32(int(0xFF000000u));
  const __m128i redblue = _mm_or_si128(_mm_slli_epi32(_mm_and_si128(p, low), 16),
                                       _mm_and_si128(_mm_srli_epi32(p, 16), low));
  return _mm_or_si128(_mm_or_si128(_mm_and_si128(p, green), opaque), redblue);
#else
  return p;
#endif
}

// Four columns by four rows: each row of the square, every pixel twice, onto both canvas rows.
static void doublesquares4(const uint32_t* buffer, uint32_t* pixels, size_t pitch) {
  // Both w and h must be multiples of four, which drawBuffer checks; otherwise the last squares
  // would run past the buffer and the canvas.
  for (int y0 = 0; y0 < h; y0 += 4)
    for (int x0 = 0; x0 < w; x0 += 4) {
      // Columns lie one after another in the buffer, h pixels each, so the next pixel to the right
      // is h further on.
      const uint32_t* from = buffer + x0 * h + y0;
      const __m128i c0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
      const __m128i c1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + h));
      const __m128i c2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 2 * h));
      const __m128i c3 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 3 * h));
      // A 4 x 4 transpose. The first unpacks pair columns, so a holds rows 0 and 1 of columns 0
      // and 1, and b the same rows of columns 2 and 3; joining their halves gives whole rows in
      // rows[0] to rows[3].
      const __m128i a = _mm_unpacklo_epi32(c0, c1), b = _mm_unpacklo_epi32(c2, c3);
      const __m128i c = _mm_unpackhi_epi32(c0, c1), d = _mm_unpackhi_epi32(c2, c3);
      const __m128i rows[4] = {_mm_unpacklo_epi64(a, b), _mm_unpackhi_epi64(a, b),
                               _mm_unpacklo_epi64(c, d), _mm_unpackhi_epi64(c, d)};
      uint32_t* to = pixels + 2 * size_t(y0) * pitch + 2 * x0;
      // Each source row fills two canvas rows, hence the step of two pitches.
      for (int k = 0; k < 4; k++, to += 2 * pitch) {
        const __m128i row = canvasof4(rows[k]);
        // Unpacking a row with itself repeats each pixel: p0 p1 p2 p3 becomes p0 p0 p1 p1 on the
        // left and p2 p2 p3 p3 on the right.
        const __m128i left = _mm_unpacklo_epi32(row, row);
        const __m128i right = _mm_unpackhi_epi32(row, row);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to), left);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 4), right);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + pitch), left);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + pitch + 4), right);
      }
    }
}
#endif

#if defined(ORLENA_WIDE_DOUBLING)
// Set during static initialisation, where the compiler's processor data may not be ready yet, so
// __builtin_cpu_init has to come first. While this is false drawBuffer stays off the AVX2 code,
// which would be an illegal instruction on a processor without it.
bool wideDoubling = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));

// As doublesquares4, eight by eight.
__attribute__((target("avx2"))) static void doublesquares8(const uint32_t* buffer,
                                                            uint32_t* pixels, size_t pitch) {
  // Index lists for the doubling. The AVX2 unpacks work inside each 128-bit half, so they can't
  // repeat the first four pixels in order across a register; a permute with these lists can.
  const __m256i lefthalf = _mm256_setr_epi32(0, 0, 1, 1, 2, 2, 3, 3);
  const __m256i righthalf = _mm256_setr_epi32(4, 4, 5, 5, 6, 6, 7, 7);
  for (int y0 = 0; y0 < h; y0 += 8)
    for (int x0 = 0; x0 < w; x0 += 8) {
      __m256i r[8], t[8];
      for (int k = 0; k < 8; k++)
        r[k] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(buffer + (x0 + k) * h + y0));
      // Three steps turn eight columns into eight rows. This first one interleaves neighbouring
      // columns pixel by pixel, separately in each 128-bit half.
      for (int i = 0; i < 4; i++) {
        t[2 * i] = _mm256_unpacklo_epi32(r[2 * i], r[2 * i + 1]);
        t[2 * i + 1] = _mm256_unpackhi_epi32(r[2 * i], r[2 * i + 1]);
      }
      // Now r[0] to r[3] hold columns 0 to 3 and r[4] to r[7] columns 4 to 7. Each has two rows in
      // it, four apart: r[0] has row 0 in its low half and row 4 in its high half.
      for (int i = 0; i < 2; i++) {
        r[4 * i] = _mm256_unpacklo_epi64(t[4 * i], t[4 * i + 2]);
        r[4 * i + 1] = _mm256_unpackhi_epi64(t[4 * i], t[4 * i + 2]);
        r[4 * i + 2] = _mm256_unpacklo_epi64(t[4 * i + 1], t[4 * i + 3]);
        r[4 * i + 3] = _mm256_unpackhi_epi64(t[4 * i + 1], t[4 * i + 3]);
      }
      // Low halves joined make rows 0 to 3 (0x20), high halves rows 4 to 7 (0x31), so t[k] ends as
      // row k of the square.
      for (int i = 0; i < 4; i++) {
        t[i] = _mm256_permute2x128_si256(r[i], r[4 + i], 0x20);
        t[4 + i] = _mm256_permute2x128_si256(r[i], r[4 + i], 0x31);
      }
      uint32_t* to = pixels + 2 * size_t(y0) * pitch + 2 * x0;
      for (int k = 0; k < 8; k++, to += 2 * pitch) {
        const __m256i left = _mm256_permutevar8x32_epi32(t[k], lefthalf);
        const __m256i right = _mm256_permutevar8x32_epi32(t[k], righthalf);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), left);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + 8), right);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + pitch), left);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + pitch + 8), right);
      }
    }
}
#else
bool wideDoubling = false;
#endif

// Takes the widest path that the processor and the size allow. At 320 x 240 both sides divide by
// eight; a width of 324 would fall to the four-wide path, and a width of 322 to the plain loop,
// which works at any size.
void drawBuffer(const uint32_t* buffer) {
  const size_t pitch = size_t(canvas.pitch);
#if defined(ORLENA_WIDE_DOUBLING)
  if (wideDoubling && w % 8 == 0 && h % 8 == 0) return doublesquares8(buffer, canvas.pixels, pitch);
#endif
#if defined(__SSE2__)
  if (w % 4 == 0 && h % 4 == 0) return doublesquares4(buffer, canvas.pixels, pitch);
#endif
  for (int y = 0; y < h; y++) {
    uint32_t* row = canvas.pixels + 2 * size_t(y) * pitch;
    for (int x = 0; x < w; x++) row[2 * x] = row[2 * x + 1] = canvasOfRGB(buffer[x * h + y]);
    // The second canvas row is a copy of the first: 2 * w pixels of four bytes, so 8 * w bytes.
    std::memcpy(row + pitch, row, 8 * size_t(w));
  }
}

static uint32_t mapcolour(const ColorRGB& c) { return canvasOfRGB(RGBtoINT(c)); }

// Checks no bounds; callers clip first.
static void putpixel(int x, int y, uint32_t c) { canvas.pixels[y * canvas.pitch + x] = c; }

// Takes canvas coordinates, not logical ones, and ignores a point outside the canvas.
void pset(int x, int y, const ColorRGB& colour) {
  if (x < 0 || y < 0 || x >= 2 * w || y >= 2 * h) return;
  putpixel(x, y, mapcolour(colour));
}

// Gives the pixel back as 0xRRGGBB whatever order the canvas keeps. Outside the canvas, or before
// there is one, the answer is 0, which is also what black reads as.
uint32_t pixelAt(int x, int y) {
  if (!canvas.pixels || x < 0 || y < 0 || x >= 2 * w || y >= 2 * h) return 0;
  return rgbOfCanvas(canvas.pixels[y * canvas.pitch + x]);
}

bool saveScreen(const std::string& filename) {
  if (!canvas.pixels) return true;
  const int cw = 2 * w, ch = 2 * h;
  std::vector<unsigned char> rgba(size_t(cw) * ch * 4);
  for (int y = 0; y < ch; y++)
    for (int x = 0; x < cw; x++) {
      // Reading through pixelAt keeps the file's red, green, blue order independent of the canvas
      // format.
      uint32_t p = pixelAt(x, y);
      unsigned char* o = &rgba[(size_t(y) * cw + x) * 4];
      o[0] = p >> 16 & 0xFF;
      o[1] = p >> 8 & 0xFF;
      o[2] = p & 0xFF;
      o[3] = 255;
    }
  return savePNG(filename, rgba, cw, ch);
}

// Draws a line two canvas rows thick, y and y + 1, with both ends included and accepted in either
// order. False means that the line lies wholly off the canvas and nothing was drawn.
bool horLine(int y, int x1, int x2, const ColorRGB& colour) {
  if (x2 < x1) std::swap(x1, x2);
  if (x2 < 0 || x1 >= 2 * w || y < 0 || y >= 2 * h) return false;
  if (x1 < 0) x1 = 0;
  if (x2 >= 2 * w) x2 = 2 * w - 2;
  uint32_t c = mapcolour(colour);
  for (int row = y; row <= y + 1; row++) {
    // A line on the last canvas row has no second row to fill.
    if (row >= 2 * h) continue;
    fillpixels(canvas.pixels + size_t(row) * size_t(canvas.pitch) + x1, x2 - x1 + 1, c);
  }
  return true;
}

// The upright counterpart of horLine: columns x and x + 1, with the second one dropped at the
// right edge.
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
  // Corners are inclusive and doubled onto the canvas, while fillcanvas wants an exclusive end,
  // hence the + 2. Corners 1,1 and 2,2 fill canvas columns and rows 2 to 5.
  fillcanvas(2 * x1, 2 * y1, 2 * x2 + 2, 2 * y2 + 2, mapcolour(colour));
  return true;
}

// Packs as 0xRRGGBB: 255, 128, 0 gives 0xFF8000. The top byte stays zero.
uint32_t RGBtoINT(const ColorRGB& colour) {
  return 65536 * colour.r + 256 * colour.g + colour.b;
}

// Scales each channel by the factor, cutting fractions off and holding the result within 0 to 255,
// so one channel can't spill into the next. With 0.5, 0xFF8000 becomes 0x7F4000; with 2, a channel
// of 200 stops at 255. The top byte of the input is dropped.
uint32_t dim(uint32_t pixel, float factor) {
  int c[3] = {int((pixel / 65536) % 256), int((pixel / 256) % 256), int(pixel % 256)};
  for (int& v : c) {
    int s = int(double(v) * double(factor));
    v = s < 0 ? 0 : (s > 255 ? 255 : s);
  }
  return 65536 * c[0] + 256 * c[1] + c[2];
}

}  // namespace gfx
