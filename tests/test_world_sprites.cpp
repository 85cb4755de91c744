// The sprite table: the x offset, selection by texture, removal, room sets and the cap.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "world/sprites.h"

namespace {

// Exercises the global sprite table, an array whose first numsprites records are live. Tests add
// records singly or through the patch, tree and room functions, then read the array itself or look
// positions up by texture number. Setting the count to 0 is enough to empty the table, and tests
// that go through several cases or rooms do so between them. Positions read back are stored ones,
// with x one lower than the value given to addsprite.
class Sprites : public ::testing::Test {
 protected:
  void SetUp() override { numsprites = 0; }
  std::vector<int> texnums() {
    std::vector<int> v;
    for (int i = 0; i < numsprites; i++) v.push_back(sprite[i].texnum);
    return v;
  }
};

TEST_F(Sprites, StoredOneCellWestAndFoundByTexture) {
  addsprite(12.5, 50.5, 46);
  EXPECT_EQ(numsprites, 1);
  EXPECT_DOUBLE_EQ(getspritex(46), 11.5);
  EXPECT_DOUBLE_EQ(getspritey(46), 50.5);
  // Texture 45 was never added, and -1 is the answer for a texture without a sprite.
  EXPECT_DOUBLE_EQ(getspritex(45), -1.0);
  EXPECT_DOUBLE_EQ(getspritey(45), -1.0);
}

TEST_F(Sprites, MoveShiftsEverySpriteOfTheTextureAndQueriesSeeTheFirst) {
  addsprite(5, 5, 47);
  addsprite(9, 9, 49);
  addsprite(7, 7, 47);
  // The first two arguments are steps, not a target. The first sprite was stored at x 4 and goes
  // to 5, the third from 6 to 7; the lookup below then answers 5, from the earlier record.
  movesprite(1, 0.5, 47);
  EXPECT_DOUBLE_EQ(sprite[0].x, 5);
  EXPECT_DOUBLE_EQ(sprite[0].y, 5.5);
  EXPECT_DOUBLE_EQ(sprite[2].x, 7);
  EXPECT_DOUBLE_EQ(sprite[2].y, 7.5);
  EXPECT_DOUBLE_EQ(sprite[1].x, 8);  // another texture stays put
  EXPECT_DOUBLE_EQ(getspritex(47), 5);
}

TEST_F(Sprites, RemovalClosesTheGapInOrder) {
  struct Case { const char* name; std::vector<int> before; int remove; std::vector<int> after; };
  // Adjacent matches catch a removal that steps over the record just moved into the gap.
  const Case cases[] = {
      {"a run in the middle", {1, 2, 3, 47, 47, 47, 4}, 47, {1, 2, 3, 4}},
      {"scattered", {47, 1, 47, 2, 47}, 47, {1, 2}},
      {"everything", {47, 47}, 47, {}},
      {"nothing matches", {1, 2}, 47, {1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    numsprites = 0;
    // The position is derived from the texture number, so each survivor can be checked on its own:
    // texture 4 must still have x 4 - 1 = 3 and y 8.
    for (int t : c.before) addsprite(t, 2 * t, t);
    removesprites(c.remove);
    EXPECT_EQ(texnums(), c.after);
    // Each survivor kept its own place, not half of a neighbour's.
    for (int i = 0; i < numsprites; i++) {
      EXPECT_DOUBLE_EQ(sprite[i].x, sprite[i].texnum - 1);
      EXPECT_DOUBLE_EQ(sprite[i].y, 2 * sprite[i].texnum);
    }
  }
}

TEST_F(Sprites, RemoveAtIndex) {
  for (int t : {1, 2, 3}) addsprite(0, 0, t);
  removespriteat(2);  // the last one: only the count drops
  EXPECT_EQ(texnums(), (std::vector<int>{1, 2}));
  removespriteat(0);
  EXPECT_EQ(texnums(), (std::vector<int>{2}));
  removespriteat(5);   // beyond the live records: ignored
  removespriteat(-1);
  EXPECT_EQ(texnums(), (std::vector<int>{2}));
}

TEST_F(Sprites, FullTableDropsNewcomers) {
  for (int i = 0; i < MAXSPRITES + 5; i++) addsprite(i, 0, i);
  EXPECT_EQ(numsprites, MAXSPRITES);
  // The last slot holds the last sprite that fitted, so the five extra ones were dropped and
  // overwrote nothing there.
  EXPECT_EQ(sprite[MAXSPRITES - 1].texnum, MAXSPRITES - 1);
  removespriteat(0);
  addsprite(1000, 0, 1000);  // room again after a removal
  EXPECT_EQ(sprite[MAXSPRITES - 1].texnum, 1000);
}

TEST_F(Sprites, FlowerPatchPutsTwoKindsOnTheDiagonals) {
  addflowerpatch(5, 34);
  // Stored x includes the shift: 5 + 0.25 - 1 = 4.25 and 5 + 0.75 - 1 = 4.75. The order matters
  // too, as the loop compares record by record.
  struct { double x, y; int texnum; } want[] = {
      {4.25, 34.25, 47}, {4.75, 34.25, 49}, {4.25, 34.75, 49}, {4.75, 34.75, 47}};
  ASSERT_EQ(numsprites, 4);
  for (int i = 0; i < 4; i++) {
    EXPECT_DOUBLE_EQ(sprite[i].x, want[i].x) << i;
    EXPECT_DOUBLE_EQ(sprite[i].y, want[i].y) << i;
    EXPECT_EQ(sprite[i].texnum, want[i].texnum) << i;
  }
}

TEST_F(Sprites, TreeIsAGroupOfThree) {
  addtree(44.5, 8.5, 98);
  ASSERT_EQ(numsprites, 3);
  // Shift included, both companions are stored 2 above the given x, at 44.5 + 2 = 46.5, and 2 to
  // either side of the given y, at 6.5 and 10.5.
  EXPECT_DOUBLE_EQ(sprite[1].x, 46.5);
  EXPECT_DOUBLE_EQ(sprite[1].y, 6.5);
  EXPECT_DOUBLE_EQ(sprite[2].x, 46.5);
  EXPECT_DOUBLE_EQ(sprite[2].y, 10.5);
}

TEST_F(Sprites, RoomSetsByExactName) {
  struct Case { const char* name; int count; };
  // Wrong case, a trailing space, an empty name and an unknown name each add nothing.
  const Case cases[] = {
      {"garden", 90},   {"frontgarden", 48}, {"kingdom", 66}, {"treasury", 9},
      {"torture", 1},   {"library", 1},      {"Garden", 0},   {"TREASURY", 0},
      {"garden ", 0},   {"", 0},             {"lake", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    numsprites = 0;
    addroom(c.name);
    EXPECT_EQ(numsprites, c.count);
  }
  numsprites = 0;
  addroom("treasury");
  addroom("treasury");
  EXPECT_EQ(numsprites, 18);  // not cleared in between: doubled
}

// The front garden beds line row 34 on both sides of the path to the door and leave the path
// (cells 10 to 12) clear: every cell from 4 to 9 and from 13 to 18 holds a bed.
TEST_F(Sprites, FrontGardenBedsLineTheRowAtY34) {
  addroom("frontgarden");
  std::set<int> cells;
  for (int i = 0; i < numsprites; i++) {
    EXPECT_EQ(int(sprite[i].y), 34) << i;
    // int() cuts 4.25 and 4.75 both to 4, and the set merges the flowers of one bed into one cell.
    // The 12 cells wanted, at four flowers each, agree with the count of 48 for this room.
    cells.insert(int(sprite[i].x));
  }
  std::set<int> want;
  for (int x = 4; x <= 18; x++)
    if (x < 10 || x > 12) want.insert(x);
  EXPECT_EQ(cells, want);
}

TEST_F(Sprites, RoomPiecesWhereTheStoryLooksForThem) {
  addroom("treasury");
  EXPECT_DOUBLE_EQ(getspritex(61), 20.5);  // the necklace
  EXPECT_DOUBLE_EQ(getspritey(61), 14.5);
  // addroom appends, so without this reset the treasury pieces would stay in the table and could
  // answer the next lookups.
  numsprites = 0;
  addroom("garden");
  EXPECT_DOUBLE_EQ(getspritex(48), 21.5);  // the fountain
  EXPECT_DOUBLE_EQ(getspritey(48), 4.0);
  EXPECT_DOUBLE_EQ(getspritex(62), 29.5);  // the shovel
  numsprites = 0;
  addroom("library");
  EXPECT_DOUBLE_EQ(getspritex(107), 9);
  EXPECT_DOUBLE_EQ(getspritey(107), 19);
  numsprites = 0;
  addroom("kingdom");
  for (int i = 0; i < numsprites; i++) EXPECT_EQ(sprite[i].texnum, 98);
  // With texture 98 on every record, the lookup can only show the first one added.
  EXPECT_DOUBLE_EQ(getspritex(98), 83.5);
}

}  // namespace
