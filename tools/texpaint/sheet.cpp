/*
 * Turns pictures into PNG files and arranges many of them on one labelled sheet. contactsheet only
 * builds a Pic in memory, drawing labels through text and the glyph table, and the caller passes
 * the result to writepng like any other picture. The sheet borrows its entries' pictures, which
 * must outlive the call and be at least 32 by 32, because it reads that area without a bounds
 * check.
 */
#include "sheet.h"
#include <png.h>
#include <cstdio>
#include <cstring>

bool writepng(const std::string& path, const Pic& p) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return true;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // With no error handler given, libpng reports a later failure by jumping back to this setjmp,
  // which then returns nonzero, so one branch cleans up after both failed allocation and failed
  // writing. The file may be left incomplete.
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return true;
  }
  png_init_io(png, f);
  png_set_compression_level(png, 9);
  png_set_filter(png, 0, PNG_FILTER_NONE);
  png_set_IHDR(png, info, p.w, p.h, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<unsigned char> row(size_t(p.w) * 3);
  for (int y = 0; y < p.h; y++) {
    for (int x = 0; x < p.w; x++) {
      Col c = p.get(x, y);
      row[x * 3] = (unsigned char)c.r; row[x * 3 + 1] = (unsigned char)c.g; row[x * 3 + 2] = (unsigned char)c.b;
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Buffered bytes may reach the disk only at fclose, so its result counts as a write failure too.
  return std::fclose(f) != 0;
}

// A 3 by 5 font: each glyph is five rows of three bits, the high bit on the left.
struct Glyph { char ch; unsigned char rows[5]; };
static const Glyph glyphs[] = {
  {'0', {7, 5, 5, 5, 7}}, {'1', {2, 6, 2, 2, 7}}, {'2', {7, 1, 7, 4, 7}}, {'3', {7, 1, 3, 1, 7}},
  {'4', {5, 5, 7, 1, 1}}, {'5', {7, 4, 7, 1, 7}}, {'6', {7, 4, 7, 5, 7}}, {'7', {7, 1, 1, 2, 2}},
  {'8', {7, 5, 7, 5, 7}}, {'9', {7, 5, 7, 1, 7}},
  {'a', {2, 5, 7, 5, 5}}, {'b', {6, 5, 6, 5, 6}}, {'c', {3, 4, 4, 4, 3}}, {'d', {6, 5, 5, 5, 6}},
  {'e', {7, 4, 6, 4, 7}}, {'f', {7, 4, 6, 4, 4}}, {'g', {3, 4, 5, 5, 3}}, {'h', {5, 5, 7, 5, 5}},
  {'i', {7, 2, 2, 2, 7}}, {'j', {1, 1, 1, 5, 2}}, {'k', {5, 5, 6, 5, 5}}, {'l', {4, 4, 4, 4, 7}},
  {'m', {5, 7, 7, 5, 5}}, {'n', {6, 5, 5, 5, 5}}, {'o', {2, 5, 5, 5, 2}}, {'p', {6, 5, 6, 4, 4}},
  {'q', {2, 5, 5, 6, 3}}, {'r', {6, 5, 6, 5, 5}}, {'s', {3, 4, 2, 1, 6}}, {'t', {7, 2, 2, 2, 2}},
  {'u', {5, 5, 5, 5, 7}}, {'v', {5, 5, 5, 5, 2}}, {'w', {5, 5, 7, 7, 5}}, {'x', {5, 5, 2, 5, 5}},
  {'y', {5, 5, 2, 2, 2}}, {'z', {7, 1, 2, 4, 7}}, {'_', {0, 0, 0, 0, 7}}, {'.', {0, 0, 0, 0, 2}},
  {' ', {0, 0, 0, 0, 0}},
};

// The mask 4 >> b tests the left bit first: a row of 6 sets the left and middle pixels.
static void text(Pic& p, int x, int y, const std::string& s, Col c) {
  for (char ch : s) {
    for (const Glyph& g : glyphs)
      if (g.ch == ch)
        for (int r = 0; r < 5; r++)
          for (int b = 0; b < 3; b++)
            if (g.rows[r] & (4 >> b)) p.set(x + b, y + r, c);
    // The advance is three columns plus a gap, and it happens even for characters without a glyph,
    // such as capitals, which leave a blank.
    x += 4;
  }
}

Pic contactsheet(const std::vector<SheetEntry>& entries) {
  const int zoom = 4, cols = 10, pad = 6, label = 8;
  const int cw = 32 * zoom + pad * 2, ch = 32 * zoom + label + pad * 2;
  // Rounds up so that a part-filled last row gets space: 109 entries make (109 + 9) / 10 = 11
  // rows.
  int rows = int(entries.size() + cols - 1) / cols;
  Pic sheet(cols * cw, rows * ch, rgb(40, 38, 44));
  for (size_t i = 0; i < entries.size(); i++) {
    // Position follows the index, not the texture number. Index 27 is column 7, row 2, so with
    // cells of 140 by 148 its corner is (986, 302).
    int ox = int(i % cols) * cw + pad, oy = int(i / cols) * ch + pad;
    const SheetEntry& e = entries[i];
    std::string name = e.name;
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0) name.resize(name.size() - 4);
    text(sheet, ox, oy, std::to_string(e.number) + " " + name, rgb(230, 226, 210));
    // Integer division repeats each source pixel as a 4 by 4 block, with no smoothing.
    for (int y = 0; y < 32 * zoom; y++)
      for (int x = 0; x < 32 * zoom; x++) sheet.set(ox + x, oy + label + y, e.pic->get(x / zoom, y / zoom));
  }
  return sheet;
}
