// Builds the game's embedded 8x8 font: reads the hand-drawn glyphs.txt, checks it and writes
// the font sheet PNG as base64 into src/gfx/fontdata.inc.
// Usage: fontgen [glyphs.txt [fontdata.inc]]   (run from the repository root)
#include <png.h>
#include "cli.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

const int kGlyphs = 256, kCell = 8, kSheet = 128;  // 16 x 16 cells of 8 x 8 pixels
const size_t kLine = 76;                           // base64 characters per line

// A true cell is ink. A value-initialised Glyph{} is all false, so a new glyph starts out blank.
struct Glyph { bool ink[8][8]; };  // [row][column]

bool fail(const std::string& where, int line, const std::string& what) {
  std::cerr << where << ":" << line << ": " << what << "\n";
  return false;
}

// Reads 256 glyphs: a header "== <code> <name>" then 8 rows of '#' (ink) and '.' (blank).
bool readGlyphs(const std::string& path, std::vector<Glyph>& glyphs) {
  std::ifstream in(path);
  if (!in) return fail(path, 0, "cannot open");
  std::string line;
  // row counts the rows read of the current glyph, and 8 means none is open, so the first line of
  // the file is taken as a header.
  int lineno = 0, row = 8;
  while (std::getline(in, line)) {
    lineno++;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (row == 8) {
      if (line.empty()) continue;  // blank lines between glyphs are allowed
      int code = -1;
      // Only the code is parsed; the name after it is ignored. A line without the "== " prefix is
      // streamed whole, and the test below rejects it.
      std::istringstream header(line.substr(line.compare(0, 3, "== ") == 0 ? 3 : 0));
      if (line.compare(0, 3, "== ") != 0 || !(header >> code))
        return fail(path, lineno, "expected a header \"== <code> <name>\"");
      // Codes must run 0, 1, 2 and so on without gaps or repeats, which makes a glyph's index in
      // the vector equal to its code. The later checks and the sheet layout index by it.
      if (code != int(glyphs.size()))
        return fail(path, lineno, "glyph " + std::to_string(code) + " out of order, expected " +
                                      std::to_string(glyphs.size()));
      glyphs.push_back(Glyph{});
      row = 0;
      continue;
    }
    // Inside a glyph an empty line is an error too, since its size is 0.
    if (line.size() != 8 || line.find_first_not_of("#.") != std::string::npos)
      return fail(path, lineno, "a glyph row is 8 characters of '#' and '.'");
    for (int x = 0; x < 8; x++) glyphs.back().ink[row][x] = line[x] == '#';
    row++;
  }
  // Catches a file that ends in the middle of a glyph. An empty file passes here with row still 8
  // and is caught by the count below.
  if (row != 8) return fail(path, lineno, "last glyph has fewer than 8 rows");
  if (glyphs.size() != kGlyphs)
    return fail(path, lineno, "expected 256 glyphs, found " + std::to_string(glyphs.size()));
  return true;
}

bool blank(const Glyph& g) {
  for (auto& r : g.ink)
    for (bool b : r)
      if (b) return false;
  return true;
}

// The rules text drawing relies on: spacing column, blank and solid cells.
bool checkGlyphs(const std::string& path, const std::vector<Glyph>& glyphs) {
  // Needs all 256 glyphs, as it indexes up to 255. Most failures only clear ok, so one run can
  // report several bad glyphs.
  bool ok = true;
  for (int n = 33; n <= 126; n++) {
    if (n == '*' || n == '_') continue;  // these two may touch the next cell
    for (int y = 0; y < 8; y++)
      if (glyphs[n].ink[y][7]) {
        ok = fail(path, 0, "glyph " + std::to_string(n) + " inks column 7 in row " +
                               std::to_string(y) + "; it must stay free to space the text");
        // One message per glyph is enough.
        break;
      }
  }
  for (int n : {0, 32, 255})
    if (!blank(glyphs[n])) ok = fail(path, 0, "glyph " + std::to_string(n) + " must be blank");
  for (auto& r : glyphs[219].ink)
    for (bool b : r)
      if (!b) return fail(path, 0, "glyph 219 must be fully inked");
  return ok;
}

// libpng calls this repeatedly with successive pieces of the file; the io pointer is the vector
// given to png_set_write_fn.
void appendBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

// 1-bit indexed PNG, palette black / white, white = ink; glyph n at cell (n % 16, n / 16).
bool encodeSheet(const std::vector<Glyph>& glyphs, std::vector<unsigned char>& out) {
  std::vector<std::vector<unsigned char>> rows(kSheet, std::vector<unsigned char>(kSheet / 8));
  for (int n = 0; n < kGlyphs; n++)
    for (int y = 0; y < kCell; y++)
      for (int x = 0; x < kCell; x++)
        if (glyphs[n].ink[y][x]) {
          // Glyph 65 sits in cell (1, 4), so its top left pixel is (8, 32): bit 0x80 of byte 1 in
          // row 32.
          int px = kCell * (n % 16) + x, py = kCell * (n / 16) + y;
          rows[py][px / 8] |= 0x80 >> (px % 8);  // leftmost pixel in the high bit
        }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  // With no error handler given, libpng reports an error by jumping back to this setjmp, which
  // then returns non-zero. It must come before the writing calls below.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &out, appendBytes, nullptr);
  // Fixed settings so the same glyphs always give the same bytes.
  png_set_compression_level(png, 9);
  png_set_filter(png, 0, PNG_FILTER_NONE);
  png_set_IHDR(png, info, kSheet, kSheet, 1, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color palette[2] = {{0, 0, 0}, {255, 255, 255}};
  png_set_PLTE(png, info, palette, 2);
  // libpng keeps these row pointers without copying the pixels, so rows and pointers must both
  // outlive png_write_png.
  std::vector<png_bytep> pointers;
  for (auto& r : rows) pointers.push_back(r.data());
  png_set_rows(png, info, pointers.data());
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

// Each 3 bytes become 4 characters, and '=' fills the places of missing bytes: the single byte
// 0x4D gives indexes 19 and 16, hence "TQ==".
std::string base64(const std::vector<unsigned char>& in) {
  static const char* abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t i = 0; i < in.size(); i += 3) {
    unsigned v = unsigned(in[i]) << 16;
    if (i + 1 < in.size()) v |= unsigned(in[i + 1]) << 8;
    if (i + 2 < in.size()) v |= in[i + 2];
    out += abc[(v >> 18) & 63];
    out += abc[(v >> 12) & 63];
    out += i + 1 < in.size() ? abc[(v >> 6) & 63] : '=';
    out += i + 2 < in.size() ? abc[v & 63] : '=';
  }
  return out;
}

std::string incFile(const std::string& text) {
  std::string out = "// Generated by tools/fontgen from glyphs.txt; edit the glyphs there.\n";
  out += "static const char fontpng_base64[] =\n";
  // The compiler joins the adjacent literals into one string. The escaped \n stays in it, so a
  // decoder meets a newline after every piece of up to 76 characters.
  for (size_t i = 0; i < text.size(); i += kLine)
    out += "    \"" + text.substr(i, kLine) + "\\n\"\n";
  out += ";\n";
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  const char* usage = "usage: fontgen [glyphs.txt [fontdata.inc]]   (defaults tools/fontgen/glyphs.txt src/gfx/fontdata.inc)\n";
  if (int status = checkoptions(argc, argv, usage); status >= 0) return status;
  if (argc > 3) return badusage(usage);
  std::string input = argc > 1 ? argv[1] : "tools/fontgen/glyphs.txt";
  std::string output = argc > 2 ? argv[2] : "src/gfx/fontdata.inc";
  std::vector<Glyph> glyphs;
  // The order matters: checkGlyphs runs only once readGlyphs has proved the count.
  if (!readGlyphs(input, glyphs) || !checkGlyphs(input, glyphs)) return 1;
  std::vector<unsigned char> png;
  if (!encodeSheet(glyphs, png)) {
    std::cerr << "fontgen: PNG encoding failed\n";
    return 1;
  }
  // Opened only after everything above succeeded, so a bad glyph file leaves the previous output
  // untouched.
  std::ofstream out(output, std::ios::binary);
  out << incFile(base64(png));
  // A failed open or write leaves the stream in a failed state, so this one test after flushing
  // covers both.
  if (!out.flush()) {
    std::cerr << "fontgen: cannot write " << output << "\n";
    return 1;
  }
  return 0;
}
