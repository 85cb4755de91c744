// Sprites: the far-to-near sort, projection, the wall depth test and transparency.
#include <algorithm>
#include <random>
#include <vector>
#include "test_render_fixture.h"

TEST(CombSort, OrdersFarthestFirstKeepingPairsTogether) {
  std::mt19937 rng(7);
  std::vector<std::vector<double>> cases = {
      {}, {5}, {1, 2}, {2, 1}, {3, 3, 3}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13},
      {4, 1, 4, 1, 4, 1, 4, 1, 4, 1, 4, 1, 4, 1}};
  std::vector<double> many(200);
  for (double& d : many) d = double(rng() % 1000) / 7;
  cases.push_back(many);
  for (const auto& dists : cases) {
    SCOPED_TRACE(dists.size());
    std::vector<double> dist = dists;
    std::vector<int> order(dist.size());
    for (size_t i = 0; i < order.size(); i++) order[i] = int(i) + 100;
    combSort(order.data(), dist.data(), int(dist.size()));
    std::vector<double> want = dists;
    std::sort(want.begin(), want.end(), [](double a, double b) { return a > b; });
    EXPECT_EQ(dist, want);
    std::vector<int> seen = order;
    std::sort(seen.begin(), seen.end());
    for (size_t i = 0; i < order.size(); i++) {
      EXPECT_EQ(seen[i], int(i) + 100);                   // a permutation of the entries
      EXPECT_EQ(dist[i], dists[size_t(order[i] - 100)]);  // each still with its own distance
    }
  }
}

// Only where every distance is equal: with others among them, a long gap can pass one equal
// distance over another, so the sort promises no order between equals.
TEST(CombSort, AllEqualDistancesLeaveTheOrderAlone) {
  double dist[] = {2, 2, 2, 2, 2};
  int order[] = {0, 1, 2, 3, 4};
  combSort(order, dist, 5);
  for (int i = 0; i < 5; i++) EXPECT_EQ(order[i], i);
}

using Sprites = RenderWorld;

TEST_F(Sprites, CutColumnByColumnAtANearerWallsEdge) {
  // A pillar at cell (7, 9) hides the left part of a sprite 4.1 ahead: its columns
  // 131..146 see the pillar (2.5 to 3.46 away), 147..188 the far wall at 8.5.
  solid(1, 0x808080);
  block(1, 1, 1);
  room(1, 1, 20, 20, 1);
  worldMap[7][9] = 1;
  solid(45, 0x00FF00);
  face(10.5, 10.2, -1, 0);
  addsprite(6.4, 10.2, 45);
  gamerender();
  ASSERT_LT(ZBuffer[146], 4.1);
  ASSERT_GT(ZBuffer[147], 4.1);
  for (int c = 125; c < 195; c++) {
    bool drawn = c >= 147 && c <= 188;
    EXPECT_EQ(at(c, 120) == 0x00FF00, drawn) << "column " << c;
  }
  // 58 rows square: 91..148.
  EXPECT_NE(at(160, 90), 0x00FF00u);
  EXPECT_EQ(at(160, 91), 0x00FF00u);
  EXPECT_EQ(at(160, 148), 0x00FF00u);
  EXPECT_NE(at(160, 149), 0x00FF00u);
}

TEST_F(Sprites, DepthTestIsStrictAndOnlyInFront) {
  // With a plane of 0.5 the projection is exact: a sprite as far as the wall (8.5) is hidden.
  struct Case { double x, y; bool drawn; };
  const Case cases[] = {
      {2.0, 10.5, false},   // exactly at the wall's distance
      {2.01, 10.5, true},   // just in front of it
      {12.5, 10.5, false},  // behind the eye
      {10.5, 12.0, false},  // level with the eye: depth 0
  };
  solid(1, 0x808080);
  block(1, 1, 1);
  room(1, 1, 20, 20, 1);
  solid(45, 0x00FF00);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    posX = 10.5; posY = 10.5; dirX = -1; dirY = 0; planeX = 0; planeY = 0.5;
    numsprites = 0;
    addsprite(c.x, c.y, 45);
    clearbuffer();
    gamerender();
    int green = 0;
    for (auto p : buffer) green += p == 0x00FF00;
    EXPECT_EQ(green > 0, c.drawn);
  }
}

TEST_F(Sprites, ScreenEdgesColumnZeroLastColumnAndLastRowStayUntouched) {
  // A sprite 0.49 ahead is 489 square: rows 0..238 and columns 1..318 drawn, texture
  // sampled from its unclipped left edge at column -84.
  plainroom(1, 0x808080);
  pattern(45);
  gamerender();
  std::vector<uint32_t> without(buffer, buffer + SCREENW * SCREENH);
  addsprite(10.01, 10.5, 45);
  clearbuffer();
  gamerender();
  for (int y = 0; y < SCREENH; y++) {
    ASSERT_EQ(at(0, y), without[y]) << y;
    ASSERT_EQ(at(319, y), without[319 * SCREENH + y]) << y;
  }
  for (int x = 0; x < SCREENW; x++) ASSERT_EQ(at(x, 239), without[x * SCREENH + 239]) << x;
  EXPECT_EQ(at(1, 0), patterntexel(5, 8));
  EXPECT_EQ(at(160, 120), patterntexel(15, 16));
  EXPECT_EQ(at(318, 238), patterntexel(26, 23));
}

TEST_F(Sprites, BlackTexelsAreSeeThroughWhateverTheirTopByte) {
  struct Case { uint32_t texel; bool drawn; };
  const Case cases[] = {{0x00000000, false}, {0xFF000000, false}, {0x7F000000, false},
                        {0x00000001, true},  {0xFF010203, true},  {0x00FFFFFF, true}};
  solid(1, 0x808080);
  block(1, 1, 1);
  room(1, 1, 20, 20, 1);
  gamerender();
  const uint32_t behind = at(160, 120);  // the far wall, 8.5 away
  ASSERT_EQ(behind, 0x2D2D2Du);
  addsprite(6.4, 10.5, 45);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.texel);
    solid(45, c.texel);
    gamerender();
    // Stored exactly as the texture holds it, top byte included.
    EXPECT_EQ(at(160, 120), c.drawn ? c.texel : behind);
  }
}

TEST_F(Sprites, NearerCoversFartherWhateverTheTableOrder) {
  solid(1, 0x808080);
  block(1, 1, 1);
  room(1, 1, 20, 20, 1);
  // The near sprite is green with a see-through left half; the far one red.
  texture[45].assign(1024, 0x00FF00);
  for (int ty = 0; ty < 32; ty++)
    for (int tx = 0; tx < 16; tx++) texture[45][ty * 32 + tx] = 0;
  solid(46, 0xFF0000);
  addsprite(6.4, 10.5, 45);  // 4.1 ahead, listed first
  addsprite(4.0, 10.5, 46);  // 6.5 ahead
  gamerender();
  EXPECT_EQ(at(170, 120), 0x00FF00u);  // right half of the near sprite
  EXPECT_EQ(at(150, 120), 0xFF0000u);  // the far one through its black half
}

TEST_F(Sprites, TooManySpritesAreNotReadPastTheTable) {
  solid(1, 0x808080);
  block(1, 1, 1);
  room(1, 1, 20, 20, 1);
  solid(45, 0x00FF00);
  for (int i = 0; i < MAXSPRITES; i++) sprite[i] = {6.4, 10.5, 45};
  numsprites = MAXSPRITES + 20;
  gamerender();
  EXPECT_EQ(at(160, 120), 0x00FF00u);
  numsprites = 0;
}
