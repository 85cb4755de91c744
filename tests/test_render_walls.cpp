// Wall slices, floors and ceilings, the backdrop, and the guards of the ray walk.
#include <cmath>
#include "test_render_fixture.h"

using Walls = RenderWorld;

// Texel of the pattern after the y face's extra halving, at full light.
static uint32_t patternyface(int tx, int ty) { return (tx * 4u) << 16 | (ty * 4u) << 8 | 0x20u; }

TEST_F(Walls, SliceRowsAndHeightForKnownDistances) {
  struct Case { double eyeX; double dist; int top, end; uint32_t colour; };
  const Case cases[] = {
      {8.5, 2.5, 72, 168, 0x808080},   // 96 rows, full light: the texel with its low bits cleared
      {7.5, 1.5, 40, 200, 0x808080},
      {6.5, 0.5, 0, 240, 0x808080},    // 480 rows clipped to the column
      {9.2, 3.2, 83, 157, 0x787878},   // odd height 75 draws 74 rows; light 3 / 3.2
      {12.0, 6.0, 100, 140, 0x404040}, // light 0.5
  };
  plainroom(1, 0x818181);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.eyeX);
    clearbuffer();
    face(c.eyeX, 10.5, -1, 0);
    gamerender();
    EXPECT_NEAR(ZBuffer[160], c.dist, 1e-9);
    for (int y = 0; y < SCREENH; y++) {
      uint32_t want = y >= c.top && y < c.end ? c.colour : UNTOUCHED;
      ASSERT_EQ(at(160, y), want) << "row " << y;
    }
  }
}

TEST_F(Walls, CalcHeight) {
  struct Case { double dist; int rows; };
  const Case cases[] = {{2.5, 96}, {1.0, 240}, {240.0, 1}, {241.0, 0}, {0.3, 800}};
  for (const Case& c : cases) EXPECT_EQ(calcHeight(160, c.dist), c.rows) << c.dist;
  // The eye on a face: no finite height, but the whole column must still be covered.
  EXPECT_GE(calcHeight(160, 0.0), SCREENH);
  EXPECT_GE(calcHeight(160, 1e-300), SCREENH);
}

TEST_F(Walls, TextureColumnFlipsByFaceAndRowsSpanTheTexture) {
  struct Case { const char* name; double x, y, dx, dy; int tu; bool yface; };
  const Case cases[] = {
      {"towards -x", 8.5, 10.25, -1, 0, 8, false},
      {"towards +x", 12.5, 10.25, 1, 0, 23, false},
      {"towards -y", 10.25, 8.5, 0, -1, 23, true},
      {"towards +y", 10.25, 12.5, 0, 1, 8, true},
  };
  // Slice of 96 rows from row 72: texture rows 0, 1, 16 and 31 at these screen rows.
  const int rows[][2] = {{72, 0}, {75, 1}, {120, 16}, {167, 31}};
  pattern(2);
  block(2, 2, 2);
  room(5, 5, 15, 15, 2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    face(c.x, c.y, c.dx, c.dy);
    gamerender();
    ASSERT_NEAR(ZBuffer[160], 2.5, 1e-9);
    for (auto& r : rows) {
      uint32_t want = c.yface ? patternyface(c.tu, r[1]) : patterntexel(c.tu, r[1]);
      EXPECT_EQ(at(160, r[0]), want) << "row " << r[0];
    }
  }
}

TEST_F(Walls, ViewIsSlightlyOffCentreToTheLeft) {
  // Column 0 looks along dir - plane, column 319 along dir + 0.99375 plane: on a face 4.5
  // ahead they meet y = 7.53 and 13.4514, texture columns 16 and 14 (15 if symmetric).
  pattern(2);
  block(2, 2, 2);
  room(5, 5, 30, 30, 2);
  shadows = 2;
  gamerender();
  EXPECT_EQ(at(0, 120), patterntexel(16, 16));
  EXPECT_EQ(at(319, 120), patterntexel(14, 16));
}

TEST_F(Walls, FacesPickTheirTextureAndLightFallsAsThreeOverDistance) {
  struct Case { double x, y, dx, dy; int shadows; float lighting; uint32_t want; };
  const Case cases[] = {
      {8.5, 10.5, -1, 0, 0, 1.0f, 0xC8C8C8},   // x face at 2.5 and 3: full light
      {9.0, 10.5, -1, 0, 0, 1.0f, 0xC8C8C8},
      {10.0, 10.5, -1, 0, 0, 1.0f, 0x969696},  // 4: 0.75
      {12.0, 10.5, -1, 0, 0, 1.0f, 0x646464},  // 6: 0.5
      {18.0, 10.5, -1, 0, 0, 1.0f, 0x323232},  // 12: 0.25
      {18.0, 10.5, -1, 0, 2, 1.0f, 0xC8C8C8},  // shadows 2: no falling off
      {8.5, 10.5, -1, 0, 0, 0.5f, 0x787878},   // half lighting at 2.5: 0.6
      {10.5, 8.5, 0, -1, 0, 1.0f, 0x006400},   // y face at 2.5: its own texture, halved again
      {10.5, 10.0, 0, -1, 0, 1.0f, 0x004B00},  // y face at 4
      {10.5, 22.0, 0, -1, 2, 1.0f, 0x00C800},  // shadows 2: y face like an x face, at 16
  };
  solid(3, 0xC8C8C8);
  solid(4, 0x00C800);
  block(3, 3, 4);
  room(5, 5, 30, 30, 3);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " shadows " << c.shadows
                                    << " lighting " << c.lighting);
    shadows = c.shadows;
    lighting = c.lighting;
    face(c.x, c.y, c.dx, c.dy);
    gamerender();
    EXPECT_EQ(at(160, 120), c.want);
  }
}

TEST_F(Walls, FloorAndCeilingBandsAndTheirLight) {
  plainroom(3, 0xC8C8C8);
  // Odd channels once halved, so a slightly wrong light shows after truncation.
  solid(6, 0xFEFEFE);
  solid(7, 0xFE80FE);
  floors(7);
  ceilings(8);
  face(12.0, 10.5, -1, 0);  // wall 6 ahead: rows 100..139
  struct Case { int row; uint32_t normal, full; };
  const Case cases[] = {
      {0, 0xFE80FE, 0xFE80FE},    // top ceiling row, distance 1: full light
      {24, 0xCB66CB, 0xFE80FE},   // ceiling at 1.25: light 0.8
      {90, 0x3F203F, 0xFE80FE},   // ceiling at 4: light 0.25
      {100, 0x646464, 0xC8C8C8},  // first wall row
      {139, 0x646464, 0xC8C8C8},  // last wall row
      {149, 0x3F3F3F, 0xFEFEFE},  // floor at 4
      {215, 0xCBCBCB, 0xFEFEFE},  // floor at 1.25
      {239, 0xFEFEFE, 0xFEFEFE},  // bottom floor row, distance 1
  };
  for (int s : {0, 2}) {
    SCOPED_TRACE(testing::Message() << "shadows " << s);
    shadows = s;
    clearbuffer();
    gamerender();
    for (const Case& c : cases) EXPECT_EQ(at(160, c.row), s == 2 ? c.full : c.normal) << c.row;
    // The three bands meet without gap or overlap.
    for (int y = 0; y < SCREENH; y++) {
      uint32_t p = at(160, y);
      bool ceiling = (p >> 16 & 0xFF) == (p & 0xFF) && (p >> 8 & 0xFF) < (p & 0xFF);
      bool grey = (p >> 16 & 0xFF) == (p >> 8 & 0xFF) && (p >> 8 & 0xFF) == (p & 0xFF);
      if (y < 100) EXPECT_TRUE(ceiling) << "row " << y;
      else EXPECT_TRUE(grey && p != UNTOUCHED) << "row " << y;
    }
  }
}

TEST_F(Walls, FloorAndCeilingSampleTheCellUnderEachRow) {
  // Row 239 and row 0 lie one unit along the ray: (7.5, 10.5) in column 160 and
  // (7.5, 9.84) in column 0, texels (16, 16) and (16, 26).
  plainroom(3, 0xC8C8C8);
  pattern(8);
  floors(9);
  ceilings(9);
  face(8.5, 10.5, -1, 0);
  gamerender();
  EXPECT_EQ(at(160, 239), patterntexel(16, 16));
  EXPECT_EQ(at(160, 0), patterntexel(16, 16));
  EXPECT_EQ(at(0, 239), patterntexel(16, 26));
  EXPECT_EQ(at(0, 0), patterntexel(16, 26));

  // No floor in cell (7, 10), no ceiling in (7, 9): those rows keep what the buffer held.
  floorMap[7][10] = 0;
  ceillingMap[7][9] = 0;
  clearbuffer();
  gamerender();
  EXPECT_EQ(at(160, 239), UNTOUCHED);
  EXPECT_EQ(at(160, 0), patterntexel(16, 16));
  EXPECT_EQ(at(0, 239), patterntexel(16, 26));
  EXPECT_EQ(at(0, 0), UNTOUCHED);
}

TEST_F(Walls, FullColumnWallLeavesNoFloorOrCeiling) {
  plainroom(3, 0xC8C8C8);
  solid(6, 0x00FF00);
  floors(7);
  ceilings(7);
  face(6.5, 10.5, -1, 0);
  gamerender();
  for (int y = 0; y < SCREENH; y++) ASSERT_EQ(at(160, y), 0xC8C8C8u) << y;
}

TEST_F(Walls, BackdropFillsTheBufferForTheNextFrame) {
  struct Case { int backdrop; uint32_t sky; };
  const Case cases[] = {{0, 0x000000}, {1, 0x85C0C5}, {2, 0xF5CFE4}};
  plainroom(3, 0xC8C8C8);
  face(8.5, 10.5, -1, 0);  // no floors or ceilings: the backdrop shows above and below
  for (const Case& c : cases) {
    SCOPED_TRACE(c.backdrop);
    backdrop = c.backdrop;
    gamerender();
    for (int x : {0, 160, 319}) {
      for (int y = 0; y < SCREENH; y++)
        ASSERT_EQ(at(x, y), y < 120 ? c.sky : 0u) << x << "," << y;
    }
    gamerender();  // the frame drawn over that backdrop
    EXPECT_EQ(shown(160, 10), c.sky);
    EXPECT_EQ(shown(160, 230), 0u);
    EXPECT_EQ(shown(160, 120), 0xC8C8C8u);
  }
}

TEST_F(Walls, OtherBackdropValuesKeepThePreviousFrame) {
  plainroom(3, 0xC8C8C8);
  backdrop = 5;
  face(8.5, 10.5, -1, 0);
  gamerender();
  face(12.0, 10.5, -1, 0);  // a shorter, darker slice now: rows 100..139
  gamerender();
  // Rows 72..99 keep the nearer wall of the frame before, row 10 what the buffer first held.
  EXPECT_EQ(at(160, 80), 0xC8C8C8u);
  EXPECT_EQ(at(160, 120), 0x646464u);
  EXPECT_EQ(at(160, 10), UNTOUCHED);
  gamerender();
  EXPECT_EQ(shown(160, 80), 0xC8C8C8u);
  EXPECT_EQ(shown(160, 120), 0x646464u);
}

TEST_F(Walls, GridCornerTieStepsAlongYFirst) {
  // A diagonal ray from a cell centre meets the corner (10, 10) with nextX equal to nextY.
  solid(10, 0xFF0000);  // x faces of the cell reached by the y step
  solid(11, 0x00FF00);  // its y faces
  solid(12, 0x0000FF);  // the cell reached by the x step
  block(10, 10, 11);
  block(11, 12, 12);
  room(5, 5, 30, 30, 11);
  worldMap[10][9] = 10;
  worldMap[9][10] = 11;
  const double s = std::sqrt(0.5);
  face(10.5, 10.5, -s, -s);
  ASSERT_EQ(dirX, dirY);
  gamerender();
  EXPECT_EQ(at(160, 120), 0x007E00u);  // y face of (10, 9): halved twice, doubled
  EXPECT_NEAR(ZBuffer[160], 0.5 / s, 1e-9);
}

TEST_F(Walls, UnusualWallValues) {
  struct Case { int value; double dist; uint32_t want; };
  const Case cases[] = {
      {0, 2.5, 0x808080},     // empty: the room wall behind
      {-1, 2.5, 0x808080},    // negative: rays pass through
      {2, 0.5, 0x808080},     // an ordinary block
      {70, 0.5, 0x0000C8},    // an unset record: texture 0
      {5000, 0.5, 0x0000C8},  // past the table: drawn like an unset record
      {3, 0.5, 0x000000},     // a block naming an empty texture slot: black
      {4, 0.5, 0x000000},     // a block naming no slot at all: black
  };
  solid(0, 0x0000C8);
  solid(1, 0x818181);
  block(1, 1, 1);
  block(2, 1, 1);
  block(3, 150, 150);
  block(4, -5, 300);
  room(5, 5, 30, 30, 1);
  face(8.5, 10.5, -1, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    worldMap[7][10] = c.value;
    gamerender();
    EXPECT_NEAR(ZBuffer[160], c.dist, 1e-9);
    EXPECT_EQ(at(160, 120), c.want);
  }
}

TEST_F(Walls, FloorAndCeilingValuesOutsideTheTable) {
  // 110..200 name empty slots, larger ones no slot: black. Zero and below: nothing stored.
  struct Case { int value; uint32_t want; };
  const Case cases[] = {{150, 0}, {200, 0}, {201, 0}, {1 << 30, 0}, {0, UNTOUCHED},
                        {-7, UNTOUCHED}};
  plainroom(3, 0xC8C8C8);
  face(8.5, 10.5, -1, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    floors(c.value);
    ceilings(c.value);
    clearbuffer();
    gamerender();
    EXPECT_EQ(at(160, 239), c.want);
    EXPECT_EQ(at(160, 0), c.want);
  }
}

TEST_F(Walls, RayLeavingTheGridStopsAtItsBorder) {
  // No walls at all: the border acts as a wall of texture 0 just outside the grid.
  struct Case { double x, y, dx, dy; double dist; int top, end; uint32_t colour; };
  const Case cases[] = {
      {10.5, 10.5, -1, 0, 10.5, 109, 131, 0x393939},  // 22 rows, light 3 / 10.5
      {198.5, 10.5, 1, 0, 1.5, 40, 200, 0xC8C8C8},
      {10.5, 0.5, 0, -1, 0.5, 0, 240, 0x646464},       // y face
      {10.5, 199.75, 0, 1, 0.25, 0, 240, 0x646464},
  };
  solid(0, 0xC8C8C8);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    clearbuffer();
    face(c.x, c.y, c.dx, c.dy);
    gamerender();
    EXPECT_NEAR(ZBuffer[160], c.dist, 1e-9);
    for (int y = 0; y < SCREENH; y++) {
      uint32_t want = y >= c.top && y < c.end ? c.colour : UNTOUCHED;
      ASSERT_EQ(at(160, y), want) << "row " << y;
    }
  }
  // With texture 0 not loaded the border is black; the floor still runs up to it.
  texture[0].clear();
  solid(6, 0xC8C8C8);
  floors(7);
  face(10.5, 10.5, -1, 0);
  gamerender();
  EXPECT_EQ(at(160, 120), 0u);
  EXPECT_EQ(at(160, 239), 0xC8C8C8u);
  EXPECT_NE(at(160, 132), UNTOUCHED);
}

TEST_F(Walls, EyeOnAWallFaceFillsTheView) {
  plainroom(1, 0x818181);
  solid(6, 0x00FF00);
  floors(7);
  face(6.0, 10.5, -1, 0);  // exactly on the face x = 6: perpendicular distance 0
  gamerender();
  EXPECT_EQ(ZBuffer[160], 0.0);
  for (int x : {0, 160, 319})
    for (int y = 0; y < SCREENH; y++) ASSERT_EQ(at(x, y), 0x808080u) << x << "," << y;
}
