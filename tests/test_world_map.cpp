// The map reader: mirrored columns, separators, short or broken files, bad sizes; walkability.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "testutil.h"
#include "world/world.h"

namespace {

// Checks the map reader by writing small map texts to a scratch folder, loading them, and
// comparing the three global grids, the two size globals and the captured standard output. The
// globals outlive each test, so SetUp clears them before every fixture test, and loops over cases
// call SetUp again for the same reason. load goes through write, which reuses one file name, so
// each text replaces the one before. The last test does without the fixture and asks canmove about
// cells it sets directly in the wall and floor grids.
class MapFile : public ::testing::Test {
 protected:
  std::string dir;
  void SetUp() override {
    std::memset(worldMap, 0, sizeof worldMap);
    std::memset(floorMap, 0, sizeof floorMap);
    std::memset(ceillingMap, 0, sizeof ceillingMap);
    // No text in these tests gives 24 as a size, so a 24 after a load means the old size was kept.
    mapWidth = mapHeight = 24;
    dir = scratchdir("world_map");
  }
  std::string write(const std::string& text) {
    std::string path = dir + "/fixture.map";
    // The temporary stream dies at the end of this statement, which flushes and closes the file
    // before anyone opens the path.
    std::ofstream(path) << text;
    return path;
  }
  // Loads and returns what the loader printed.
  std::string load(const std::string& text) {
    std::string path = write(text);
    testing::internal::CaptureStdout();
    loadmapfile(path);
    return testing::internal::GetCapturedStdout();
  }
};

// The worked example: a closed 3 x 3 room with grass and sky in its one open cell.
const char* const ROOM3 =
    "3 3\n1 1 5\n1 0 1\n1 1 1\n0\n1 1 1\n1 24 1\n1 1 1\n0\n6 6 6\n6 0 6\n6 6 6\n";

TEST_F(MapFile, WorkedExampleRoom) {
  EXPECT_EQ(load(ROOM3), "");
  EXPECT_EQ(mapWidth, 3);
  EXPECT_EQ(mapHeight, 3);
  // The 5 is column 2 of row 0, and 3 - 1 - 2 = 0 puts it at x 0; column 0 of the same row goes to
  // x 2.
  EXPECT_EQ(worldMap[0][0], 5);
  EXPECT_EQ(worldMap[2][0], 1);
  EXPECT_EQ(worldMap[1][1], 0);
  EXPECT_EQ(floorMap[1][1], 24);
  EXPECT_EQ(ceillingMap[1][1], 0);
  EXPECT_EQ(ceillingMap[0][2], 6);
}

// A 4 x 2 map with every value distinct shows both the mirroring of x and that rows are y.
TEST_F(MapFile, FileColumnCLandsAtXWidthMinusOneMinusC) {
  load("4 2\n"
       "11 12 13 14\n"
       "21 22 23 24\n"
       "9\n"
       "31 32 33 34\n"
       "41 42 43 44\n"
       "9\n"
       "51 52 53 54\n"
       "61 62 63 64\n");
  // The tens digit tells grid and row, the units digit the column counted from 1, so a wrong value
  // shows where it came from. For example, 34 is floor, row 0, column 3, expected at x = 4 - 1 - 3
  // = 0.
  struct { int x, y, wall, floor, ceiling; } cells[] = {
      {3, 0, 11, 31, 51},
      {2, 0, 12, 32, 52},
      {0, 0, 14, 34, 54},
      {3, 1, 21, 41, 61},
      {0, 1, 24, 44, 64},
  };
  for (const auto& c : cells) {
    SCOPED_TRACE("cell " + std::to_string(c.x) + "," + std::to_string(c.y));
    EXPECT_EQ(worldMap[c.x][c.y], c.wall);
    EXPECT_EQ(floorMap[c.x][c.y], c.floor);
    EXPECT_EQ(ceillingMap[c.x][c.y], c.ceiling);
  }
  // Nothing past the rectangle is written.
  EXPECT_EQ(worldMap[4][0], 0);
  EXPECT_EQ(worldMap[0][2], 0);
}

TEST_F(MapFile, SeparatorOfAnyValueIsSkipped) {
  for (const char* sep : {"0", "7", "-1", "2147483647"}) {
    SCOPED_TRACE(sep);
    SetUp();
    // At 2 x 1 each grid is one row of two values. Everything stands on a single line, so the
    // reader has to go by count and not by line breaks. A separator taken for a cell would push
    // the 5 out of floorMap[1][0].
    load(std::string("2 1  3 4 ") + sep + " 5 6 " + sep + " 7 8");
    EXPECT_EQ(worldMap[1][0], 3);
    EXPECT_EQ(worldMap[0][0], 4);
    EXPECT_EQ(floorMap[1][0], 5);
    EXPECT_EQ(floorMap[0][0], 6);
    EXPECT_EQ(ceillingMap[1][0], 7);
    EXPECT_EQ(ceillingMap[0][0], 8);
  }
}

TEST_F(MapFile, ReloadBringsBackAnOpenedDoorAndKeepsCellsOutside) {
  worldMap[10][10] = 42;  // outside the 3 x 3 rectangle: left alone
  load(ROOM3);
  worldMap[0][0] = 0;     // the script opened the door
  load(ROOM3);
  EXPECT_EQ(worldMap[0][0], 5);
  EXPECT_EQ(worldMap[10][10], 42);
}

TEST_F(MapFile, FullSizeMapFillsTheWholeGrid) {
  std::string text = "200 200\n";
  for (int grid = 0; grid < 3; grid++) {
    for (int r = 0; r < 200; r++) {
      // r * 3 + c % 3 runs from 0 to 199 * 3 + 2 = 599, so a step of 1000 per grid keeps the
      // values of the three grids apart.
      for (int c = 0; c < 200; c++) text += std::to_string(grid * 1000 + r * 3 + c % 3) + " ";
      text += "\n";
    }
    if (grid < 2) text += "0\n";
  }
  load(text);
  // Column c is x = 199 - c, so x = 0 is column 199 (199 % 3 = 1).
  EXPECT_EQ(worldMap[199][0], 0);
  EXPECT_EQ(worldMap[0][0], 1);
  EXPECT_EQ(worldMap[0][199], 199 * 3 + 1);
  // x 197 is column 2, so row 5 gives 5 * 3 + 2 on top of the floor's 1000.
  EXPECT_EQ(floorMap[197][5], 1000 + 15 + 2);
  EXPECT_EQ(ceillingMap[0][199], 2000 + 199 * 3 + 1);
}

// A short or broken file keeps every cell read so far and leaves the rest as it was.
TEST_F(MapFile, EarlyEndOrBadTokenStopsReadingThere) {
  // Walls 1 2 / 3 4 go to [1][0], [0][0] / [1][1], [0][1]; the first floor value to [1][0].
  struct Case { const char* name; const char* text; int w11, w01, f10; };
  // An expected 99 means the cell was never written. After the x in "1 2 x 4" the 4 must not slip
  // into a later cell, so both remaining walls stay 99. The number that overflows an int acts like
  // a word: it is neither clamped nor skipped.
  const Case cases[] = {
      {"ends inside the walls", "2 2  1 2 3", 3, 99, 99},
      {"ends at the separator", "2 2  1 2 3 4", 3, 4, 99},
      {"ends inside the floor", "2 2  1 2 3 4 0 5", 3, 4, 5},
      {"word among the walls", "2 2  1 2 x 4 0 5 6 7 8", 99, 99, 99},
      {"word as separator", "2 2  1 2 3 4 sep 5 6 7 8", 3, 4, 99},
      {"number too big for 32 bits", "2 2  1 2 99999999999 4 0 5 6 7 8", 99, 99, 99},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    // None of the texts holds the value 99, so it marks untouched cells better than the 0 from
    // SetUp, which could pass for a value read.
    for (int x = 0; x < 2; x++)
      for (int y = 0; y < 2; y++) worldMap[x][y] = floorMap[x][y] = 99;
    EXPECT_EQ(load(c.text), "");
    // The size comes from the header and stays in force even when the cells run out.
    EXPECT_EQ(mapWidth, 2);
    EXPECT_EQ(worldMap[1][0], 1);
    EXPECT_EQ(worldMap[0][0], 2);
    EXPECT_EQ(worldMap[1][1], c.w11);
    EXPECT_EQ(worldMap[0][1], c.w01);
    EXPECT_EQ(floorMap[1][0], c.f10);
    EXPECT_EQ(floorMap[0][1], 99);
  }
}

TEST_F(MapFile, SizeOutsideTheGridIsRefusedAndChangesNothing) {
  struct Case { const char* text; const char* message; };
  // 0 and 201 lie just past either end of what is accepted; other tests load a width of 200 and a
  // height of 1.
  const Case cases[] = {
      {"0 3 1 1 1", "bad map size 0 x 3\n"},
      {"201 3 1 1 1", "bad map size 201 x 3\n"},
      {"3 0 1 1 1", "bad map size 3 x 0\n"},
      {"3 201 1 1 1", "bad map size 3 x 201\n"},
      {"-5 -5 1 1 1", "bad map size -5 x -5\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    SetUp();
    // At width 3 the first wall value would land at x = 3 - 1 - 0 = 2, so the 7 is lost if cells
    // are read before the size is refused.
    worldMap[2][0] = 7;
    EXPECT_EQ(load(c.text), c.message);
    EXPECT_EQ(worldMap[2][0], 7);
    EXPECT_EQ(worldMap[0][0], 0);
    EXPECT_EQ(mapWidth, 24);
    EXPECT_EQ(mapHeight, 24);
  }
}

TEST_F(MapFile, MissingFileSaysSoAndKeepsTheOldMap) {
  load(ROOM3);
  testing::internal::CaptureStdout();
  // Called directly because load would first write a file; the room loaded above is the old map
  // that has to survive.
  loadmapfile(dir + "/nothere.map");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "error loading images\n");
  EXPECT_EQ(mapWidth, 3);
  EXPECT_EQ(worldMap[0][0], 5);
}

TEST_F(MapFile, LoadmapReadsFromTheDataFolder) {
  std::filesystem::create_directories(dir + "/data/maps");
  std::ofstream(dir + "/data/maps/tiny.map") << ROOM3;
  char old[4096];
  ASSERT_NE(getcwd(old, sizeof old), nullptr);
  // loadmap takes a bare name and finds data/maps/tiny.map relative to the working directory, so
  // the test has to stand in the scratch folder.
  ASSERT_EQ(chdir(dir.c_str()), 0);
  loadmap("tiny");
  // The working directory belongs to the whole process, so it is put back before the checks; later
  // tests may use relative paths.
  ASSERT_EQ(chdir(old), 0);
  EXPECT_EQ(mapWidth, 3);
  EXPECT_EQ(worldMap[0][0], 5);
}

TEST(Walkability, WallsWaterAndTheEdge) {
  std::memset(worldMap, 0, sizeof worldMap);
  std::memset(floorMap, 0, sizeof floorMap);
  struct Case { const char* name; int x, y, wall, floor; bool open; };
  // Any nonzero wall value closes a cell, including -1 and 150. Of the floors tried here only 38
  // does.
  const Case cases[] = {
      {"empty cell", 5, 5, 0, 0, true},
      {"grass", 5, 5, 0, 24, true},
      {"lake water", 5, 5, 0, 38, false},
      {"black impassible still walks", 5, 5, 0, 109, true},
      {"wall", 5, 5, 1, 0, false},
      {"wall value with no block", 5, 5, 150, 0, false},
      {"negative wall", 5, 5, -1, 0, false},
      {"last cell", 199, 199, 0, 0, true},
      {"left of the grid", -1, 5, 0, 0, false},
      {"above the grid", 5, -1, 0, 0, false},
      {"right of the grid", 200, 5, 0, 0, false},
      {"below the grid", 5, 200, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool inside = c.x >= 0 && c.x < MAPSIZE && c.y >= 0 && c.y < MAPSIZE;
    // Cells outside the grid can't be prepared, since the write itself would run past the arrays;
    // for them canmove has to answer from the coordinates alone.
    if (inside) {
      worldMap[c.x][c.y] = c.wall;
      floorMap[c.x][c.y] = c.floor;
    }
    EXPECT_EQ(canmove(c.x, c.y), c.open);
  }
}

}  // namespace
