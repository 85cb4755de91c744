// The fifth day played through: the grounds beyond the gate, the confrontation and the flight.
#include <cmath>
#include <cstdlib>
#include "chapter_trace.h"

namespace {

using namespace play;

TEST_F(Play, FifthDayBoxesFollowTheScript) {
  checkboxes({
      {2400, 2, 1, 1}, {2401, 2, 1, 1}, {2402, 3, 2, 1}, {2403, 3, 1, 1}, {2502, 3, 1, 1},
      {2503, 3, 1, 1}, {2505, 2, 1, 1}, {2506, 3, 3, 1}, {2508, 2, 1, 1},
  });
}

class FifthDay : public Play {
 protected:
  void world() {
    start(2406);
    until();
  }
  // The thirty cells around the grounds, in the order the set-up adds them.
  static std::vector<std::pair<int, int>> ring() {
    std::vector<std::pair<int, int>> cells;
    for (int i = 0; i <= 9; i++) {
      cells.push_back({32, 8 + i});
      cells.push_back({28 + i, 11});
      cells.push_back({28 + i, 15});
    }
    return cells;
  }
};

TEST_F(FifthDay, TheDaySavesAndOpensTheWayToTheGrounds) {
  start(2400);
  changedir(2.0);
  set_player(0);
  until();
  EXPECT_EQ(saved(), 2400);
  expectbedside();
  EXPECT_EQ(player, 1);
  EXPECT_EQ(backdrop, 0);
  EXPECT_EQ(game.gamemode, 0);

  expectcells({
      {11, 32, 8, {"411 Open Door"}, {}},   {14, 23, 8, {"5 Open Door"}, {}},
      {19, 23, 8, {"6 Open Door"}, {}},     {15, 15, 55, {"411 Open Door"}, {}},
      {11, 12, 56, {"411 Open Door"}, {}},  {13, 6, 57, {"411 Open Door"}, {}},
      {21, 6, 58, {"411 Open Door"}, {}},   {24, 8, 0, {}, {}},  // the gate stands open
      {28, 13, 51, {"119 Open Door"}, {}},  {28, 30, 60, {"411 Open Door"}, {}},
      {26, 42, 61, {"411 Open Door"}, {}},  {13, 18, 40, {"245 Open secret passage"}, {}},
  });
  ASSERT_EQ(game.numtriggers, 31);
  EXPECT_EQ(game.trigger[0].x, 13);
  EXPECT_EQ(game.trigger[0].y, 17);
  EXPECT_EQ(game.trigger[0].state, 238);
  std::vector<std::pair<int, int>> cellsof2500;
  for (int i = 1; i < game.numtriggers; i++) {
    EXPECT_EQ(game.trigger[i].state, 2500);
    cellsof2500.push_back({game.trigger[i].x, game.trigger[i].y});
  }
  EXPECT_EQ(cellsof2500, ring());
  EXPECT_TRUE(spritesof(50).empty());
}

// Whichever cell she steps on first, he appears once and every cell of the ring goes.
TEST_F(FifthDay, AnyCellOfTheRingStartsTheConfrontationOnce) {
  for (auto [x, y] : ring()) {
    world();
    stepon(x, y);
    frame();
    EXPECT_EQ(game.state, 2501) << x << "," << y;
    EXPECT_EQ(triggersat(13, 17), std::vector<int>{238});
    EXPECT_EQ(game.numtriggers, 1) << x << "," << y;
    EXPECT_EQ(spritesof(50), std::vector<std::string>({"30.50,13.50"}));
  }
}

// One frame of 2501: the nudges toward him, and the band where she snaps to his row.
TEST_F(FifthDay, SheIsDrawnInFrontOfHim) {
  const struct {
    double x, y, wantx, wanty;
  } cases[] = {
      {29.5, 13.5, 30.0, 13.5}, {31.9, 13.5, 32.4, 13.5}, {32.0, 13.5, 32.0, 13.5},
      {33.0, 12.0, 33.0, 12.5}, {33.0, 12.9, 33.0, 13.5}, {33.0, 13.0, 33.0, 13.0},
      {33.0, 13.2, 33.0, 13.5}, {33.0, 13.9, 33.0, 13.5}, {33.0, 14.0, 33.0, 14.0},
      {33.0, 14.2, 33.0, 13.5}, {33.0, 14.6, 33.0, 14.1}, {33.0, 16.0, 33.0, 15.5},
  };
  for (const auto& c : cases) {
    world();
    game.removetrigger(2500);  // as the confrontation's first step leaves them
    changedir(HALF);  // facing away: the turn to him takes many frames
    posX = c.x;
    posY = c.y;
    game.state = 2501;
    frame();
    EXPECT_EQ(game.state, 2501);
    EXPECT_EQ(game.gamemode, 2);
    EXPECT_NEAR(posX, c.wantx, 1e-9) << c.x << "," << c.y;
    EXPECT_NEAR(posY, c.wanty, 1e-9) << c.x << "," << c.y;
  }
}

// The turn away takes half the frames of a scripted turn over the same angle.
TEST_F(FifthDay, SheTurnsAwayAtDoubleSpeed) {
  start(0);
  changedir(-realdir);
  int single = 0;
  while (!face(HALF) && single < 1000) single++;

  world();
  changedir(-realdir);
  moveto(35.0, 13.5);
  game.state = 2510;
  int twice = 0;
  while (game.state == 2510 && twice < 1000) {
    frame();
    twice++;
  }
  EXPECT_EQ(game.state, 2511);
  EXPECT_NEAR(realdir, (double)HALF, 1e-6);
  EXPECT_GT(single, 10);
  EXPECT_NEAR(twice, (single + 1) / 2.0, 1.0) << "single-speed frames " << single;
}

// She runs 0.4 a frame and sways on the first frame and every fourth after, by -0.05 to +0.04.
TEST_F(FifthDay, SheRunsSwayingIntoTheStorm) {
  for (unsigned seed : {1u, 7u, 12345u}) {
    world();
    srand(seed);
    turnto(HALF);
    moveto(35.0, 13.5);
    game.state = 2511;
    double lastx = posX, lasty = posY;
    bool swayed = false;
    for (int f = 0; game.state == 2511 && f < 1000; f++) {
      frame();
      if (game.state == 2511) {
        EXPECT_NEAR(posX - lastx, 0.4, 1e-9) << f;
      }
      double dy = posY - lasty;
      if (f % 4 == 0) {
        EXPECT_GE(dy, -0.05 - 1e-9) << "seed " << seed << " frame " << f;
        EXPECT_LE(dy, 0.04 + 1e-9) << "seed " << seed << " frame " << f;
        swayed = swayed || std::fabs(dy) > 1e-12;
      } else {
        EXPECT_EQ(dy, 0.0) << "seed " << seed << " frame " << f;
      }
      lastx = posX;
      lasty = posY;
    }
    EXPECT_TRUE(swayed) << seed;
    EXPECT_EQ(game.state, 2512);
    EXPECT_GE(posX, 85.0);
    EXPECT_LT(posX, 85.4);
  }
}

TEST_F(FifthDay, TheConfrontationEndsInFlightAndTheFinalRoom) {
  world();
  turnto(HALF);  // walking in from the kingdom door
  stepon(32, 13);
  EXPECT_EQ(trace(2600), range(2500, 2513));
  EXPECT_GE(posX, 85.0);
  EXPECT_NEAR(realdir, (double)HALF, 1e-6);
  EXPECT_EQ(game.gamemode, 1);
}

}  // namespace
