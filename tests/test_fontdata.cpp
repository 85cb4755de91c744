// The embedded font: the committed data matches its tool, and the glyphs the game decodes are
// the hand-drawn ones, spaced and shaped for text.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "gfx/gfx.h"
#include "testutil.h"

namespace {

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void writeFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

int runFontgen(const std::string& glyphs, const std::string& out) {
  return std::system((toolpath("fontgen") + " " + glyphs + " " + out + " 2>/dev/null").c_str());
}

// The drawing as text: rows[n][y] is row y of glyph n.
std::vector<std::vector<std::string>> drawnGlyphs() {
  std::vector<std::vector<std::string>> rows;
  std::istringstream in(readFile("tools/fontgen/glyphs.txt"));
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("== ", 0) == 0) rows.emplace_back();
    else if (!rows.empty() && line.size() == 8) rows.back().push_back(line);
  }
  return rows;
}

bool rowInked(int n, int y) {
  for (int x = 0; x < 8; x++)
    if (gfx::font[n][x][y]) return true;
  return false;
}

// First and last glyph rows holding ink; {-1, -1} for a blank glyph.
std::pair<int, int> inkRows(int n) {
  int top = -1, bottom = -1;
  for (int y = 0; y < 8; y++)
    if (rowInked(n, y)) {
      if (top < 0) top = y;
      bottom = y;
    }
  return {top, bottom};
}

TEST(FontData, CommittedDataMatchesTool) {
  std::string out = scratchdir("fontgen") + "/fontdata.inc";
  ASSERT_EQ(runFontgen("tools/fontgen/glyphs.txt", out), 0);
  std::string made = readFile(out), committed = readFile("src/gfx/fontdata.inc");
  ASSERT_FALSE(made.empty());
  EXPECT_TRUE(made == committed) << "run fontgen from the repository root and commit the result";
}

TEST(FontData, ToolRejectsBrokenDrawings) {
  std::string good = readFile("tools/fontgen/glyphs.txt");
  size_t a = good.find("== 65 'A'\n");
  ASSERT_NE(a, std::string::npos);
  size_t aRow = a + 10;  // first row of 'A'
  struct Case { const char* what; std::string text; };
  std::vector<Case> cases = {
      {"'A' inks the spacing column", good.substr(0, aRow + 7) + "#" + good.substr(aRow + 8)},
      {"a row of 7 characters", good.substr(0, aRow) + good.substr(aRow + 1)},
      {"a stray character", good.substr(0, aRow) + "x" + good.substr(aRow + 1)},
      {"glyph 255 missing", good.substr(0, good.find("== 255"))},
      {"glyphs out of order", good.substr(0, a) + "== 66 'B'" + good.substr(a + 9)},
      {"glyph 32 inked", [&] {
         std::string t = good;
         t[t.find("== 32 ") + 12] = '#';
         return t;
       }()},
  };
  std::string dir = scratchdir("fontgen-broken");
  for (size_t i = 0; i < cases.size(); i++) {
    std::string in = dir + "/glyphs" + std::to_string(i) + ".txt";
    writeFile(in, cases[i].text);
    EXPECT_NE(runFontgen(in, dir + "/out.inc"), 0) << cases[i].what;
  }
}

TEST(FontData, DecodedFontIsTheDrawing) {
  auto rows = drawnGlyphs();
  ASSERT_EQ(rows.size(), 256u);
  int differences = 0;
  for (int n = 0; n < 256; n++) {
    ASSERT_EQ(rows[n].size(), 8u) << "glyph " << n;
    for (int y = 0; y < 8; y++)
      for (int x = 0; x < 8; x++)
        if (gfx::font[n][x][y] != (rows[n][y][x] == '#') && differences++ < 10)
          ADD_FAILURE() << "glyph " << n << " column " << x << " row " << y;
  }
  EXPECT_EQ(differences, 0);
}

TEST(FontData, BlankAndSolidCells) {
  for (int n : {0, 32, 255}) EXPECT_EQ(inkRows(n).first, -1) << "glyph " << n;
  for (int x = 0; x < 8; x++)
    for (int y = 0; y < 8; y++) EXPECT_TRUE(gfx::font[219][x][y]) << x << "," << y;
}

TEST(FontData, PrintableAsciiLeavesSpacingColumn) {
  for (int n = 33; n <= 126; n++) {
    if (n == '*' || n == '_') continue;
    for (int y = 0; y < 8; y++) EXPECT_FALSE(gfx::font[n][7][y]) << "'" << char(n) << "' row " << y;
  }
}

TEST(FontData, LettersSitOnOneBaseline) {
  struct Group { const char* letters; int top, bottom; };
  const Group groups[] = {
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", 0, 6},  // cap height 7, nothing below
      {"acemnorsuvwxz", 2, 6},               // x-height 5
      {"gpqy", 2, 7},                        // descenders take the bottom row
      {"bdhkl", 0, 6},                       // ascenders reach cap height
  };
  for (const Group& g : groups)
    for (const char* c = g.letters; *c; c++)
      EXPECT_EQ(inkRows(*c), std::make_pair(g.top, g.bottom)) << "'" << *c << "'";
}

TEST(FontData, RecognisableShapes) {
  // 'I' and '|': one column inked from top to bottom of the capitals.
  for (int n : {'I', '|'}) {
    bool stroke = false;
    for (int x = 0; x < 8; x++) {
      bool full = true;
      for (int y = 0; y < 7; y++) full = full && gfx::font[n][x][y];
      stroke = stroke || full;
    }
    EXPECT_TRUE(stroke) << "'" << char(n) << "'";
  }
  // '-' and '_': a single inked row, at mid height and at the bottom.
  struct Bar { int n, row, minLength; };
  for (const Bar& b : {Bar{'-', 3, 5}, Bar{'_', 7, 8}}) {
    EXPECT_EQ(inkRows(b.n), std::make_pair(b.row, b.row)) << "'" << char(b.n) << "'";
    int length = 0;
    for (int x = 0; x < 8; x++) length += gfx::font[b.n][x][b.row];
    EXPECT_GE(length, b.minLength) << "'" << char(b.n) << "'";
  }
  // 'O' is closed: ink on all four sides of its middle row and column, none in the centre.
  EXPECT_TRUE(gfx::font['O'][0][3] && gfx::font['O'][4][3]);
  EXPECT_TRUE(gfx::font['O'][2][0] && gfx::font['O'][2][6]);
  EXPECT_FALSE(gfx::font['O'][2][3]);
}

// Box-drawing lines meet the cell edge as nothing, a single line at 3 or a double at 2 and 4,
// so neighbouring cells join whatever their kinds.
TEST(FontData, BoxDrawingJoinsAcrossCells) {
  auto profile = [](int n, bool vertical, int at) {
    std::string p;
    for (int i = 0; i < 8; i++)
      p += (vertical ? gfx::font[n][at][i] : gfx::font[n][i][at]) ? '#' : '.';
    return p;
  };
  const std::string none = "........", single = "...#....", dbl = "..#.#...";
  for (int n = 179; n <= 218; n++) {
    bool reaches = false;
    for (auto [vertical, at] : {std::pair{false, 0}, {false, 7}, {true, 0}, {true, 7}}) {
      std::string p = profile(n, vertical, at);
      EXPECT_TRUE(p == none || p == single || p == dbl) << "glyph " << n << " edge " << p;
      reaches = reaches || p != none;
    }
    EXPECT_TRUE(reaches) << "glyph " << n;
  }
  // A horizontal run and a vertical run each continue straight through their own edges.
  EXPECT_EQ(profile(196, true, 0), single);
  EXPECT_EQ(profile(196, true, 7), single);
  EXPECT_EQ(profile(186, false, 0), dbl);
  EXPECT_EQ(profile(186, false, 7), dbl);
}

}  // namespace
