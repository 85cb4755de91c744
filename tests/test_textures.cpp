// The 109 textures: made by texpaint, loadable by the game, tiling where they repeat,
// joining where they meet, and with sprites whose only transparent colour is pure black.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>
#include "gfx/gfx.h"
#include "testutil.h"
#include "world/textures.h"

namespace {

std::vector<char> bytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::vector<char>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

struct Tex {
  std::vector<uint32_t> px;
  unsigned long w = 0, h = 0;
  uint32_t at(int x, int y) const { return px[size_t(y) * w + x] & 0xFFFFFF; }
};

Tex load(int number) {
  Tex t;
  EXPECT_FALSE(gfx::loadImage(t.px, t.w, t.h, texturenames[number])) << number << " " << texturenames[number];
  return t;
}

int diff(uint32_t a, uint32_t b) {
  return std::abs(int(a >> 16 & 255) - int(b >> 16 & 255)) + std::abs(int(a >> 8 & 255) - int(b >> 8 & 255)) +
         std::abs(int(a & 255) - int(b & 255));
}

// Mean colour difference between column a of one picture and column b of another
// (rows instead of columns when `vertical`).
double linediff(const Tex& p, int a, const Tex& q, int b, bool vertical) {
  double sum = 0;
  for (int i = 0; i < 32; i++) sum += vertical ? diff(p.at(i, a), q.at(i, b)) : diff(p.at(a, i), q.at(b, i));
  return sum / 32;
}

// A join is hard when the step across it is well above the usual step between
// neighbouring lines inside the two pictures. Returns the step over that limit, or 0.
double seamexcess(const Tex& left, const Tex& right, bool vertical) {
  std::vector<double> inner;
  for (int i = 0; i < 31; i++) {
    inner.push_back(linediff(left, i, left, i + 1, vertical));
    inner.push_back(linediff(right, i, right, i + 1, vertical));
  }
  std::sort(inner.begin(), inner.end());
  double limit = inner[inner.size() * 3 / 4] * 1.5 + 12;
  double seam = linediff(left, 31, right, 0, vertical);
  return seam > limit ? seam - limit : 0;
}

bool black(uint32_t c) { return (c & 0xFFFFFF) == 0; }

}  // namespace

TEST(Textures, CommittedFilesMatchTheTool) {
  std::string dir = scratchdir("texpaint");
  std::string cmd = toolpath("texpaint") + " " + dir + " " + dir + "/sheet.png";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  std::set<std::string> files;
  for (int i = 0; i < texturecount; i++) files.insert(std::string(texturenames[i]).substr(std::string("data/graphics/").size()));
  EXPECT_EQ(files.size(), 107u);
  for (const std::string& f : files) {
    std::vector<char> made = bytes(dir + "/" + f), committed = bytes("data/graphics/" + f);
    ASSERT_FALSE(made.empty()) << f;
    EXPECT_TRUE(made == committed) << "data/graphics/" << f << " differs from what texpaint paints";
  }
  std::vector<char> sheet = bytes(dir + "/sheet.png");
  ASSERT_FALSE(sheet.empty());
  EXPECT_TRUE(sheet == bytes("docs/textures.png")) << "docs/textures.png differs from what texpaint paints";
}

TEST(Textures, ToolAndGameNameTheSameFiles) {
  std::string list = scratchdir("texpaint_list") + "/list.txt";
  ASSERT_EQ(std::system((toolpath("texpaint") + " -l > " + list).c_str()), 0);
  std::ifstream in(list);
  int number, rows = 0;
  std::string file;
  while (in >> number >> file) {
    ASSERT_LT(number, texturecount);
    EXPECT_EQ(number, rows);
    EXPECT_EQ("data/graphics/" + file, texturenames[number]) << number;
    rows++;
  }
  EXPECT_EQ(rows, texturecount);
}

TEST(Textures, EveryTextureLoadsAt32By32) {
  for (int i = 0; i < texturecount; i++) {
    Tex t = load(i);
    EXPECT_EQ(t.w, 32u) << texturenames[i];
    EXPECT_EQ(t.h, 32u) << texturenames[i];
    EXPECT_EQ(t.px.size(), 1024u) << texturenames[i];
  }
  Tex b = load(6);
  ASSERT_EQ(b.px.size(), 1024u);
  for (uint32_t c : b.px) ASSERT_TRUE(black(c)) << "black.png must be pure black";
}

// The seam measure itself: a picture that does not wrap is caught, one that wraps passes.
TEST(Textures, SeamMeasureCatchesAHardEdge) {
  Tex ramp, wave;
  ramp.w = ramp.h = wave.w = wave.h = 32;
  for (int y = 0; y < 32; y++)
    for (int x = 0; x < 32; x++) {
      int r = x * 7 + (x * 13 + y * 7) % 11;  // a left-to-right ramp with grain
      int v = 120 + int(60 * std::sin(x * 6.2831853 / 32)) + (x * 13 + y * 7) % 11;
      ramp.px.push_back(uint32_t(r) << 16 | uint32_t(r) << 8 | uint32_t(r));
      wave.px.push_back(uint32_t(v) << 16 | uint32_t(v) << 8 | uint32_t(v));
    }
  EXPECT_GT(seamexcess(ramp, ramp, false), 0);
  EXPECT_EQ(seamexcess(wave, wave, false), 0);
}

// Surfaces that repeat across neighbouring cells: walls meet themselves left to right,
// and floors, ceilings and plain masonry also top to bottom.
TEST(Textures, RepeatingSurfacesTile) {
  struct Case { int number; bool vertical; };
  const Case cases[] = {
    {0, true},  {1, true},  {5, true},  {7, false}, {8, false}, {11, true}, {12, true}, {13, true},
    {14, true}, {17, true}, {18, true}, {20, true}, {23, true}, {24, true}, {25, true}, {26, false},
    {27, true}, {28, false}, {29, true}, {32, true}, {33, true}, {34, true}, {35, true}, {36, true},
    {37, true}, {38, true}, {39, true}, {40, true}, {41, true}, {42, true}, {75, true}, {76, true},
    {78, true}, {79, true}, {80, false}, {81, false}, {82, true}, {83, true}, {84, true}, {85, true},
    {87, true}, {88, false},
  };
  for (const Case& c : cases) {
    Tex t = load(c.number);
    EXPECT_EQ(seamexcess(t, t, false), 0) << texturenames[c.number] << " left edge against right edge";
    if (c.vertical) {
      EXPECT_EQ(seamexcess(t, t, true), 0) << texturenames[c.number] << " top edge against bottom edge";
    }
  }
}

// Pictures that stand beside another: a decorated wall or door carries on the plain wall
// around it, a transition joins castle to hedge, and the bed and hearth pieces join up.
TEST(Textures, NeighboursJoin) {
  struct Join { int first, second; bool vertical; };  // first's right (bottom) edge meets second's left (top)
  const Join joins[] = {
    {1, 2, false},   {2, 1, false},   {1, 3, false},   {3, 1, false},   {1, 4, false},   {4, 1, false},
    {11, 12, false}, {12, 11, false}, {11, 13, false}, {13, 11, false}, {11, 14, false}, {14, 11, false},
    {11, 15, false}, {15, 11, false}, {11, 16, false}, {16, 11, false},
    {17, 19, false}, {19, 17, false}, {17, 86, false}, {86, 17, false},
    {20, 21, false}, {21, 20, false}, {20, 22, false}, {22, 20, false},
    {1, 9, false},   {9, 1, false},   {1, 10, false},  {10, 1, false},  {1, 68, false},  {68, 1, false},
    {11, 69, false}, {69, 11, false}, {17, 70, false}, {70, 17, false}, {1, 71, false},  {71, 1, false},
    {27, 72, false}, {72, 27, false}, {88, 73, false}, {73, 88, false}, {1, 74, false},  {74, 1, false},
    {1, 99, false},  {99, 1, false},  {11, 100, false}, {100, 11, false}, {17, 101, false}, {101, 17, false},
    {1, 102, false}, {102, 1, false}, {27, 103, false}, {103, 27, false}, {88, 104, false}, {104, 88, false},
    {1, 105, false}, {105, 1, false},
    {1, 30, false},  {30, 25, false}, {25, 31, false}, {31, 1, false},
    {1, 43, false},  {43, 33, false}, {33, 44, false}, {44, 1, false},
    {80, 81, false}, {81, 80, false}, {76, 93, false}, {93, 76, false},
    {90, 89, false}, {91, 92, false},
    {94, 95, false}, {96, 97, false}, {94, 96, true},  {95, 97, true},
  };
  for (const Join& j : joins) {
    Tex a = load(j.first), b = load(j.second);
    EXPECT_EQ(seamexcess(a, b, j.vertical), 0) << texturenames[j.first] << " against " << texturenames[j.second];
  }
}

// Sprites: transparent corners, a figure of some size, and no pure black inside a
// figure, where it would show as a hole.
TEST(Textures, SpritesStandOnPureBlack) {
  std::vector<int> sprites;
  for (int i = 45; i <= 67; i++) sprites.push_back(i);
  sprites.push_back(98);
  sprites.push_back(107);
  for (int n : sprites) {
    Tex t = load(n);
    ASSERT_EQ(t.px.size(), 1024u);
    for (int cy : {0, 1, 30, 31}) {
      for (int cx : {0, 1, 30, 31}) EXPECT_TRUE(black(t.at(cx, cy))) << texturenames[n] << " corner " << cx << "," << cy;
    }
    int figure = 0;
    for (int y = 0; y < 32; y++)
      for (int x = 0; x < 32; x++) {
        if (!black(t.at(x, y))) { figure++; continue; }
        bool enclosed = x > 0 && y > 0 && x < 31 && y < 31 && !black(t.at(x - 1, y)) && !black(t.at(x + 1, y)) &&
                        !black(t.at(x, y - 1)) && !black(t.at(x, y + 1));
        EXPECT_FALSE(enclosed) << texturenames[n] << " has a hole at " << x << "," << y;
      }
    EXPECT_GT(figure, 40) << texturenames[n] << " is nearly empty";
  }
}

// People stand on the floor: their lowest pixels reach the bottom rows of the square.
TEST(Textures, FiguresStandOnTheFloor) {
  for (int n : {45, 46, 50}) {
    Tex t = load(n);
    int lowest = -1, highest = 32;
    for (int y = 0; y < 32; y++)
      for (int x = 0; x < 32; x++)
        if (!black(t.at(x, y))) { lowest = std::max(lowest, y); highest = std::min(highest, y); }
    EXPECT_GE(lowest, 30) << texturenames[n];
    EXPECT_LE(highest, 4) << texturenames[n] << " should fill most of the height";
  }
}
