// The castle doors: door strings, their objects, and the states those objects start.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "story/game.h"
#include "world/world.h"

namespace {

// Checks that a string with one letter per door sets each door's map cell and the object on it,
// and that the states those objects start then open the door or refuse. The tests share the
// globals game and worldMap, so SetUp makes a fresh game before each one and marks the eleven door
// cells. A test calls placeDoors, may add objects or run updatestate, and compares the cell and
// its exact object list, read through objectsat.
class Doors : public ::testing::Test {
 protected:
  void SetUp() override {
    game = gameclass();
    game.state = 0;
    for (int d = 0; d < 11; d++) {
      std::pair<int, int> c = game.getDoor(d);
      worldMap[c.first][c.second] = 99;  // marks a cell the door string never touched
    }
  }
};

// The objects on one cell, as "state label".
std::vector<std::string> objectsat(int x, int y) {
  // Objects come out in the order of game.object, and callers compare the whole list, so an extra
  // object fails a test too.
  std::vector<std::string> r;
  for (int i = 0; i < game.numobjects; i++)
    if (game.object[i].x == x && game.object[i].y == y)
      r.push_back(std::to_string(game.object[i].state) + " " + game.object[i].label);
  return r;
}

// door is the index of the letter checked, cell the worldMap value expected there (99 if the
// string must not touch it), and objects the complete list for that cell.
struct PlaceCase {
  const char* doors;
  int door, cell;
  std::vector<std::string> objects;
};

class PlaceDoors : public Doors, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(PlaceDoors, SetsCellAndObject) {
  const PlaceCase& c = GetParam();
  game.placeDoors(c.doors);
  std::pair<int, int> at = game.getDoor(c.door);
  EXPECT_EQ(worldMap[at.first][at.second], c.cell);
  EXPECT_EQ(objectsat(at.first, at.second), c.objects);
}

// Letter c closes a door, l locks it and o opens it. In lccllllocll index 7 is o, so that cell
// becomes 0 with no object, while the c at index 8 gives cell 51 and state 119. A closed door from
// 3 up starts state 111 plus its number; a locked one starts 411.
INSTANTIATE_TEST_SUITE_P(
    Strings, PlaceDoors,
    ::testing::Values(
        PlaceCase{"ccccccccccc", 0, 8, {}},  // the front door is opened by script
        PlaceCase{"ccccccccccc", 1, 8, {}},
        PlaceCase{"ccccccccccc", 3, 47, {"114 Open Door"}},
        PlaceCase{"ccccccccccc", 7, 54, {"118 Open Gate"}},
        PlaceCase{"ccccccccccc", 10, 53, {"121 Open Door"}},
        PlaceCase{"lccclllllll", 0, 8, {"411 Open Door"}},
        PlaceCase{"lccclllllll", 2, 8, {}},
        PlaceCase{"lccclllllll", 4, 56, {"411 Open Door"}},
        PlaceCase{"lccclllllll", 7, 54, {"411 Open Door"}},
        PlaceCase{"lccclllllll", 8, 59, {"411 Open Door"}},
        PlaceCase{"lccllllocll", 3, 55, {"411 Open Door"}},
        PlaceCase{"lccllllocll", 7, 0, {}},
        PlaceCase{"lccllllocll", 8, 51, {"119 Open Door"}},
        PlaceCase{"loooooocllc", 1, 0, {}},
        PlaceCase{"loooooocllc", 6, 0, {}},
        PlaceCase{"loooooocllc", 9, 60, {"411 Open Door"}},
        PlaceCase{"loooooocllc", 10, 53, {"121 Open Door"}},
        PlaceCase{"-----x-----", 5, 99, {}},
        PlaceCase{"ccc", 3, 99, {}}));  // a short string leaves the rest alone

// Door 3 stands at (15, 15), so closing it swaps state 221 there for its own 114; the object at
// (20, 14) is on another cell and stays.
TEST_F(Doors, ClosingReplacesAnotherObjectOnTheCell) {
  game.addobject(15, 15, 221, "Open Door");
  game.addobject(20, 14, 230, "Examine Necklace");
  game.placeDoors("???c???????");
  EXPECT_EQ(objectsat(15, 15), std::vector<std::string>({"114 Open Door"}));
  EXPECT_EQ(objectsat(20, 14), std::vector<std::string>({"230 Examine Necklace"}));
}

TEST_F(Doors, OpeningALockedDoorTakesItsObject) {
  game.placeDoors("lllllllllll");
  EXPECT_EQ(game.numobjects, 11);
  game.placeDoors("o?o????o???");
  EXPECT_EQ(game.numobjects, 8);
  EXPECT_TRUE(objectsat(11, 32).empty());
  EXPECT_TRUE(objectsat(24, 8).empty());
  EXPECT_EQ(worldMap[24][8], 0);
}

// Case matters: index 5 holds a capital L, yet door 5 at (13, 6) keeps its closed object 116 and
// is not locked.
TEST_F(Doors, UnknownLetterKeepsCellAndObjects) {
  game.placeDoors("ccccccccccc");
  game.addobject(11, 32, 5020, "Look Around");
  game.placeDoors("x?.C L-OO1 ");
  EXPECT_EQ(worldMap[11][32], 8);
  EXPECT_EQ(objectsat(11, 32), std::vector<std::string>({"5020 Look Around"}));
  EXPECT_EQ(objectsat(13, 6), std::vector<std::string>({"116 Open Door"}));
}

TEST_F(Doors, TilesOutsideTheTableAreEmpty) {
  EXPECT_EQ(game.doorTile(-1, false), 0);
  EXPECT_EQ(game.doorTile(11, true), 0);
  EXPECT_EQ(game.doorTile(4, false), 48);
  EXPECT_EQ(game.doorTile(4, true), 56);
  EXPECT_EQ(game.getDoor(3), std::make_pair(15, 15));
  EXPECT_EQ(game.getDoor(10), std::make_pair(26, 42));
}

// opendoor empties the cell but, unlike the letter o in placeDoors, leaves the object, so its
// caller must remove that separately.
TEST_F(Doors, OpeningTwiceLeavesTheCellEmptyAndTheObject) {
  game.placeDoors("ccccccccccc");
  game.opendoor(8);
  game.opendoor(8);
  EXPECT_EQ(worldMap[28][13], 0);
  EXPECT_EQ(objectsat(28, 13), std::vector<std::string>({"119 Open Door"}));
}

struct DoorStateCase {
  int state;
  int x, y;
  int after;  // state after the body
};

// A closed door's object opens it and lets the player walk on.
TEST_F(Doors, ClosedDoorObjectsOpenTheirDoor) {
  const DoorStateCase cases[] = {
      {5, 14, 23, 0},    {6, 19, 23, 0},    {114, 15, 15, 0},  {115, 11, 12, 0},
      {116, 13, 6, 0},   {117, 21, 6, 0},   {118, 24, 8, 0},   {119, 28, 13, 0},
      {120, 28, 30, 0},  {121, 26, 42, 2800},
  };
  for (const DoorStateCase& c : cases) {
    // Every case changes the shared game and map, and the fixture resets them just once per test.
    SetUp();
    game.placeDoors("ccccccccccc");
    // The letter c gives doors 0 to 2 no object, so those for states 5 and 6 are added by hand.
    game.addobject(14, 23, 5, "Open Door");
    game.addobject(19, 23, 6, "Open Door");
    const int before = game.numobjects;
    game.gamemode = 0;
    game.prompttime = 2;
    game.state = c.state;
    game.updatestate();
    EXPECT_EQ(worldMap[c.x][c.y], 0) << "state " << c.state;
    EXPECT_TRUE(objectsat(c.x, c.y).empty()) << "state " << c.state;
    EXPECT_EQ(game.numobjects, before - 1) << "state " << c.state;
    EXPECT_EQ(game.prompttime, 0) << "state " << c.state;
    EXPECT_EQ(game.state, c.after) << "state " << c.state;
    EXPECT_EQ(game.gamemode, 0) << "state " << c.state;
  }
}

TEST_F(Doors, LockedDoorSaysSoAndStaysLocked) {
  game.placeDoors("lllllllllll");
  game.gamemode = 0;
  game.state = 411;
  game.updatestate();
  EXPECT_EQ(game.gamemode, 1);
  EXPECT_TRUE(game.textboxon);
  EXPECT_EQ(game.textboxtype, 2);
  EXPECT_EQ(game.speaker, SPEAKER_JEFF);
  EXPECT_EQ(game.numlines, 1);
  EXPECT_EQ(game.nextstate, 412);

  // State 411 only shows the line; 412 ends the scene and leaves the door ready to be tried again.
  game.state = game.nextstate;
  game.updatestate();
  EXPECT_EQ(game.state, 0);
  EXPECT_EQ(game.gamemode, 0);
  EXPECT_EQ(worldMap[15][15], 55);
  EXPECT_EQ(objectsat(15, 15), std::vector<std::string>({"411 Open Door"}));
}

}  // namespace
