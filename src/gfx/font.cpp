// The built-in 8x8 font and centred text on dark boxes.
#include "gfx/gfx.h"

#include "gfx/fontdata.inc"  // fontpng_base64, made by tools/fontgen
#include "gfx/internal.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace gfx {

bool font[256][8][8];
// The same font as one byte per glyph row, bit x set where font[n][x][row] is: the prepared
// form whole letters are drawn from.
static uint8_t glyphrows[256][8];
GenerateFont generateFont;

void decodeBase64(std::vector<unsigned char>& out, const std::string& in) {
  unsigned int bits = 0;
  int count = 0;
  for (char ch : in) {
    int v;
    if (ch >= 'A' && ch <= 'Z') v = ch - 'A';
    else if (ch >= 'a' && ch <= 'z') v = ch - 'a' + 26;
    else if (ch >= '0' && ch <= '9') v = ch - '0' + 52;
    else if (ch == '+') v = 62;
    else if (ch == '/') v = 63;
    else if (ch == '=') break;  // padding: the bytes so far are all there is
    else continue;              // line breaks and anything else
    bits = (bits << 6) | unsigned(v);
    count += 6;
    if (count >= 8) {
      count -= 8;
      out.push_back(static_cast<unsigned char>((bits >> count) & 0xFF));
    }
  }
}

GenerateFont::GenerateFont() {
  std::vector<unsigned char> png, image;
  unsigned long width = 0, height = 0;
  decodeBase64(png, fontpng_base64);
  if (decodePNG(image, width, height, png) || width != 128 || height != 128) return;
  for (int n = 0; n < 256; n++)
    for (int y = 0; y < 8; y++)
      for (int x = 0; x < 8; x++) {
        size_t p = 128 * (8 * (n / 16) + y) + 8 * (n % 16) + x;
        font[n][x][y] = image[4 * p] != 0;
        if (font[n][x][y]) glyphrows[n][y] |= uint8_t(1 << x);
      }
}

void drawLetter(unsigned char n, int x, int y, const ColorRGB& colour, bool bg,
                const ColorRGB& bgcolour) {
  // A letter wholly on screen is written straight from its rows; one at an edge is clipped
  // pixel by pixel below.
  if (canvas.pixels && x >= 0 && y >= 0 && x + 16 <= 2 * w && y + 16 <= 2 * h) {
    const uint32_t fg = canvasOfRGB(RGBtoINT(colour));
    const uint32_t back = canvasOfRGB(RGBtoINT(bgcolour));
    const size_t pitch = size_t(canvas.pitch);
    uint32_t* row = canvas.pixels + size_t(y) * pitch + x;
#if defined(__SSE2__)
    // Four shown pixels (two of the glyph's) a register: a lane's bit chooses the letter's
    // colour, else the background or, with none, the pixel that was there.
    const __m128i pick[4] = {_mm_setr_epi32(1, 1, 2, 2), _mm_setr_epi32(4, 4, 8, 8),
                             _mm_setr_epi32(16, 16, 32, 32), _mm_setr_epi32(64, 64, 128, 128)};
    const __m128i fg4 = _mm_set1_epi32(int(fg)), back4 = _mm_set1_epi32(int(back));
    for (int i = 0; i < 8; i++, row += 2 * pitch) {
      const __m128i bits = _mm_set1_epi32(glyphrows[n][i]);
      for (int q = 0; q < 4; q++) {
        const __m128i on = _mm_cmpeq_epi32(_mm_and_si128(bits, pick[q]), pick[q]);
        for (uint32_t* p : {row + 4 * q, row + pitch + 4 * q}) {
          const __m128i under = bg ? back4 : _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
          const __m128i c = _mm_or_si128(_mm_and_si128(on, fg4), _mm_andnot_si128(on, under));
          _mm_storeu_si128(reinterpret_cast<__m128i*>(p), c);
        }
      }
    }
    return;
#endif
    for (int i = 0; i < 8; i++, row += 2 * pitch) {
      const unsigned bits = glyphrows[n][i];
      for (int j = 0; j < 8; j++) {
        if (!(bits >> j & 1) && !bg) continue;
        const uint32_t c = bits >> j & 1 ? fg : back;
        row[2 * j] = row[2 * j + 1] = row[pitch + 2 * j] = row[pitch + 2 * j + 1] = c;
      }
    }
    return;
  }
  if (!canvas.pixels || x + 16 <= 0 || y + 16 <= 0 || x >= 2 * w || y >= 2 * h) return;
  const uint32_t fg = canvasOfRGB(RGBtoINT(colour)), back = canvasOfRGB(RGBtoINT(bgcolour));
  for (int i = 0; i < 16; i++) {
    const int row = y + i;
    if (row < 0 || row >= 2 * h) continue;
    const unsigned bits = glyphrows[n][i / 2];
    uint32_t* pixels = canvas.pixels + size_t(row) * size_t(canvas.pitch);
    for (int k = 0; k < 16; k++) {
      const int column = x + k;
      const bool on = bits >> (k / 2) & 1;
      if (column >= 0 && column < 2 * w && (on || bg)) pixels[column] = on ? fg : back;
    }
  }
}

void printcenter(const std::string& text, int y, const ColorRGB& colour, int offset,
                 const std::string& fulltext) {
  int n = int(offset >= 0 ? fulltext.size() : text.size());
  int x0 = 160 - 4 * n;
  int x1 = x0 + 8 * n;
  // The outline sits one logical pixel outside the text area.
  horLine(2 * y - 2, 2 * x0 - 2, 2 * x1 + 1, RGB_Textbox);
  horLine(2 * y + 16, 2 * x0 - 2, 2 * x1 + 1, RGB_Textbox);
  verLine(2 * x0 - 2, 2 * y - 2, 2 * y + 17, RGB_Textbox);
  verLine(2 * x1, 2 * y - 2, 2 * y + 17, RGB_Textbox);
  int s = offset >= 0 ? offset : 0;
  for (size_t k = 0; k < text.size(); k++)
    drawLetter(static_cast<unsigned char>(text[k]), 2 * (x0 + 8 * (int(k) + s)), 2 * y, colour,
               true, RGB_Textbox);
}

}  // namespace gfx

namespace gfx {

void printletter(const std::string& fulltext, size_t j, int y, const ColorRGB& colour) {
  if (j >= fulltext.size()) return;
  int x0 = 160 - 4 * int(fulltext.size());
  drawLetter(static_cast<unsigned char>(fulltext[j]), 2 * (x0 + 8 * int(j)), 2 * y, colour, true,
             RGB_Textbox);
}

}  // namespace gfx
