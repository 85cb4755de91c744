// Free walking: the stop distance, sliding, water, held key pairs, turning and the object probes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "gfx/gfx.h"
#include "player/player.h"
#include "render/render.h"
#include "story/game.h"
#include "world/world.h"

namespace {

const int UP = gfx::KEY_UP, DOWN = gfx::KEY_DOWN, RIGHT = gfx::KEY_RIGHT, LEFT = gfx::KEY_LEFT;
const int Z = gfx::KEY_Z, SPACE = gfx::KEY_SPACE;
const double FRAME = 1000.0 / 30;  // ms
const double STEP = 4.0 * FRAME / 1000;  // units walked per frame at 30 fps

class Walking : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    gfx::screen(320, 240, false, "t");
  }

  void SetUp() override {
    std::memset(worldMap, 0, sizeof worldMap);
    std::memset(floorMap, 0, sizeof floorMap);
    release();
    gfx::forgetPresses();
    game.numobjects = 0;
    game.prompttime = 0;
    game.promptstate = 0;
    game.state = 0;
    pose(10.5, 10.5, 0);
    foldTime = 1000;
    ftime = 1000 + FRAME;
  }
  void pose(double x, double y, double heading) { standat(x, y, heading); }
  void release() {
    gfx::releaseKeys();
  }
  // One frame of free walking with these keys held.
  void frame(std::initializer_list<int> held) {
    release();
    for (int k : held) gfx::setKeyHeld(k, true);
    gameinput();
  }
  void walk(int frames, std::initializer_list<int> held) {
    for (int i = 0; i < frames; i++) frame(held);
  }
};

// Walking west at a column of cells at x = 5 (its face at x = 6).
TEST_F(Walking, StopsTwoToThreeStepsShortOfWhatBlocks) {
  struct Case { const char* name; int wall, floor; bool blocks; };
  const Case cases[] = {
      {"wall", 1, 0, true},
      {"lake water", 0, 38, true},
      {"negative wall value", -1, 0, true},
      {"black impassible floor", 0, 109, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    for (int y = 0; y < MAPSIZE; y++) {
      worldMap[5][y] = c.wall;
      floorMap[5][y] = c.floor;
    }
    worldMap[2][10] = 1;  // something to stop at for the floor that lets the player through
    walk(60, {UP});
    EXPECT_DOUBLE_EQ(posY, 10.5);
    if (c.blocks) {
      double gap = posX - 6;
      EXPECT_GE(gap, 2 * STEP);
      EXPECT_LE(gap, 3 * STEP);
    } else {
      EXPECT_LT(posX, 5.0);
    }
    double held = posX;
    walk(5, {UP});  // pushing on changes nothing
    EXPECT_DOUBLE_EQ(posX, held);
  }
}

// Heading north-west against a wall row at y = 8: the x part goes on, the y part stops.
TEST_F(Walking, SlidesAlongAWallThatBlocksOneAxis) {
  for (int x = 0; x < MAPSIZE; x++) worldMap[x][8] = 1;
  pose(30.5, 10.5, HALFTURN / 4);
  walk(30, {UP});
  EXPECT_GE(posY - 9, 2 * STEP * std::sin(HALFTURN / 4) - 1e-9);
  EXPECT_LE(posY - 9, 3 * STEP * std::sin(HALFTURN / 4) + 1e-9);
  EXPECT_NEAR(posX, 30.5 - 30 * STEP * std::cos(HALFTURN / 4), 1e-9);
}

TEST_F(Walking, BackwardsWalksAgainstTheFacing) {
  walk(3, {DOWN});
  EXPECT_NEAR(posX, 10.5 + 3 * STEP, 1e-9);
  EXPECT_DOUBLE_EQ(posY, 10.5);
}

TEST_F(Walking, HeldPairsCancel) {
  walk(10, {UP, DOWN});
  EXPECT_NEAR(posX, 10.5, 1e-9);
  EXPECT_NEAR(posY, 10.5, 1e-9);
  walk(10, {RIGHT, LEFT});
  EXPECT_NEAR(std::remainder(realdir, FULLTURN), 0, 1e-9);
  EXPECT_NEAR(dirX, -1, 1e-9);
  EXPECT_NEAR(dirY, 0, 1e-9);
}

TEST_F(Walking, TurnsAtTwoRadiansPerSecond) {
  const double r = 2 * FRAME / 1000;
  struct Case { int key; double heading; };
  for (Case c : {Case{LEFT, r}, Case{RIGHT, FULLTURN - r}}) {
    SetUp();
    frame({c.key});
    EXPECT_NEAR(realdir, c.heading, 1e-12);
    // Left turns the facing from -x toward -y, right toward +y.
    EXPECT_NEAR(dirX, -std::cos(r), 1e-12);
    EXPECT_NEAR(dirY, c.key == LEFT ? -std::sin(r) : std::sin(r), 1e-12);
    EXPECT_NEAR(dirX * planeX + dirY * planeY, 0, 1e-12);
  }
}

TEST_F(Walking, SlowFramesWalkFurther) {
  ftime = foldTime + 100;  // 10 fps: 0.4 units a frame
  frame({UP});
  EXPECT_NEAR(posX, 10.1, 1e-9);
}

// Facing west from the middle of cell (10, 10): probes at 10.5, 10, 9.5, 9 and 8.5.
TEST_F(Walking, ObjectsWithinTwoCellsShowThePrompt) {
  struct Case { int x; bool seen; };
  for (Case c : {Case{10, true}, Case{9, true}, Case{8, true}, Case{7, false}, Case{11, false}}) {
    SCOPED_TRACE(c.x);
    SetUp();
    game.addobject(c.x, 10, 300, "Read Book");
    frame({});
    EXPECT_EQ(game.prompttime, c.seen ? 2 : 0);
    EXPECT_EQ(game.promptstate, c.seen ? 300 : 0);
  }
}

TEST_F(Walking, FarthestObjectWins) {
  game.addobject(8, 10, 22, "far");
  game.addobject(9, 10, 11, "near");
  frame({});
  EXPECT_EQ(game.promptstate, 22);
  EXPECT_EQ(game.prompttext, "far");
}

// The prompt outlives the object by one frame, so a press just after turning away still acts.
TEST_F(Walking, ActionKeyStartsTheObjectState) {
  struct Case { const char* name; int key; bool stays; int framesaway; int state; };
  const Case cases[] = {
      {"z in front", Z, true, 0, 300},
      {"space in front", SPACE, true, 0, 300},
      {"z in the frame after turning away", Z, false, 0, 300},
      {"z one frame later", Z, false, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    game.addobject(9, 10, 300, "Read Book");
    frame({});
    if (!c.stays) game.numobjects = 0;
    walk(c.framesaway, {});
    frame({c.key});
    EXPECT_EQ(game.state, c.state);
  }
}

TEST_F(Walking, TurningAwayThenPressingStillActs) {
  game.addobject(9, 10, 300, "Read Book");
  ftime = foldTime + 785;  // one long frame turns a quarter
  frame({LEFT});
  ASSERT_LT(dirY, -0.99);
  ftime = foldTime + FRAME;
  frame({Z});
  EXPECT_EQ(game.state, 300);
}

TEST_F(Walking, NoPromptNoAction) {
  frame({Z});
  EXPECT_EQ(game.state, 0);
  // Still held when an object comes into reach: that press was already used up.
  game.addobject(9, 10, 300, "Read Book");
  frame({Z});
  EXPECT_EQ(game.state, 0);
  frame({});
  frame({Z});
  EXPECT_EQ(game.state, 300);
}

TEST(Heading, RadfixWrapsIntoOneTurn) {
  struct Case { double in, out; };
  const Case cases[] = {
      {0, 0},
      {FULLTURN, FULLTURN},
      {1.0, 1.0},
      {-0.5, FULLTURN - 0.5},
      {FULLTURN + 0.5, 0.5},
      {-2 * FULLTURN - 1, FULLTURN - 1},
      {3 * FULLTURN + 2, 2},
  };
  for (const Case& c : cases) EXPECT_NEAR(radfix(c.in), c.out, 1e-9) << c.in;
}

}  // namespace
