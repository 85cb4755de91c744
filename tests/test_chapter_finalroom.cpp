// The final room and the ending played through: the lake, the last door, the dark, and Emily.
#include "chapter_trace.h"
#include "shell/shell.h"

namespace {

using namespace play;

TEST_F(Play, FinalRoomAndEndingBoxesFollowTheScript) {
  checkboxes({
      {2600, 3, 1, 1}, {2601, 3, 1, 1}, {2602, 2, 1, 1}, {2603, 3, 1, 1}, {2604, 2, 1, 1},
      {2605, 3, 2, 1}, {2606, 2, 1, 1}, {2607, 3, 2, 1}, {2608, 3, 2, 1}, {2701, 2, 1, 1},
      {2702, 3, 2, 1}, {2703, 2, 2, 1}, {2704, 3, 2, 1}, {2705, 2, 1, 1}, {2706, 2, 2, 1},
      {2707, 3, 2, 1}, {2708, 3, 2, 1}, {2710, 2, 2, 1}, {2711, 3, 1, 1}, {2713, 3, 1, 1},
      {2714, 3, 1, 1}, {2721, 2, 1, 1}, {2723, 3, 2, 1}, {2800, 0, 1, 1}, {2801, 1, 1, 1},
      {2802, 0, 2, 1}, {2803, 1, 2, 1}, {2804, 1, 1, 1}, {2805, 1, 2, 1},
  });
}

class FinalRoom : public Play {
 protected:
  void world() {
    start(2609);
    until();
  }
};

// No save point of its own: a continue after this starts the fifth day again.
TEST_F(FinalRoom, TheMorningAfterLeadsToTheLakeWithoutSaving) {
  savestate(2400);
  start(2600);
  changedir(2.0);
  until();
  EXPECT_EQ(saved(), 2400);
  expectbedside();
  EXPECT_EQ(backdrop, 0);
  EXPECT_EQ(game.gamemode, 0);

  expectcells({
      {13, 18, 0, {}, {}},
      {14, 23, 8, {"5 Open Door"}, {}},
      {19, 23, 8, {"6 Open Door"}, {}},
      {11, 32, 8, {"411 Open Door"}, {}},
      {24, 8, 0, {}, {}},
      {28, 13, 59, {"411 Open Door"}, {}},
      {28, 30, 52, {"120 Open Door"}, {2700}},
      {26, 42, 61, {"411 Open Door"}, {}},
  });
  EXPECT_EQ(game.numtriggers, 1);
  EXPECT_EQ(spritesof(50), std::vector<std::string>({"31.50,30.50"}));
}

// The door shuts behind her, and the screen stays black without a fade until Jeff's
// fade-in; then the ending's castle and Emily, and the end screen after her last words.
TEST_F(FinalRoom, SheWalksInTheDoorShutsAndJeffFindsEmily) {
  world();
  game.state = 120;  // the lake door's object
  until();
  EXPECT_EQ(worldMap[28][30], 0);
  changedir(-realdir);  // facing back up the corridor, so the turn takes a while
  stepon(28, 30);
  for (int f = 0; f < 5; f++) {
    frame();
    EXPECT_EQ(game.state, 2700) << f;
    EXPECT_EQ(game.gamemode, 0) << f;  // free to walk while she turns to him
  }
  EXPECT_TRUE(triggersat(28, 30).empty());
  std::vector<int> ran = toquestion();
  EXPECT_EQ(ran, range(2700, 2709));
  EXPECT_EQ(game.textboxtype, 5);
  EXPECT_EQ(game.textline[0], "Ask to see the final room?");
  EXPECT_NEAR(realdir, (double)HALF, 1e-6);
  answer(true);

  EXPECT_EQ(trace(2720), range(2710, 2719));
  EXPECT_NEAR(posX, 26.5, 0.1 + 1e-9);
  EXPECT_GE(posY, 40.5);
  EXPECT_LT(posY, 40.6);
  EXPECT_NEAR(realdir, (double)THREEQ, 1e-6);
  trace(2721);
  EXPECT_EQ(worldMap[26][42], 53);
  EXPECT_EQ(spritesof(50), std::vector<std::string>({"26.50,38.50"}));  // behind her
  trace(2728);
  EXPECT_EQ(worldMap[26][42], 0);
  trace(2733);
  EXPECT_GE(posY, 45.5);
  EXPECT_NEAR(realdir, (double)QUARTER, 1e-6);
  EXPECT_EQ(worldMap[26][42], 5);  // no door any more
  EXPECT_EQ(rendermode, 0);

  trace(2734);
  EXPECT_EQ(rendermode, 3);
  EXPECT_TRUE(spritesof(50).empty());
  int dark = 0;
  while (game.state != 2752 && dark < 1000) {
    frame();
    dark++;
    ASSERT_EQ(rendermode, 3) << "frame " << dark << " state " << game.state;
  }
  EXPECT_EQ(dark, 77);  // 2734's delay of 75, then 2750 and 2751 a frame each
  frame();
  EXPECT_EQ(rendermode, 4);
  EXPECT_TRUE(fadein);

  EXPECT_EQ(trace(), std::vector<int>{2753});
  EXPECT_DOUBLE_EQ(posX, 22.5);
  EXPECT_DOUBLE_EQ(posY, 8.5);
  EXPECT_NEAR(realdir, (double)HALF, 1e-6);
  EXPECT_EQ(player, 0);
  EXPECT_EQ(backdrop, 1);
  expectcells({
      {11, 32, 8, {"411 Open Door"}, {}},  {14, 23, 0, {}, {}},
      {19, 23, 0, {}, {}},                 {15, 15, 0, {}, {}},
      {11, 12, 0, {}, {}},                 {13, 6, 0, {}, {}},
      {21, 6, 0, {}, {}},                  {24, 8, 54, {"118 Open Gate"}, {}},
      {28, 13, 59, {"411 Open Door"}, {}}, {28, 30, 60, {"411 Open Door"}, {}},
      {26, 42, 53, {"121 Open Door"}, {}},
  });
  EXPECT_EQ(game.numtriggers, 0);
  EXPECT_EQ(numsprites, 1);
  EXPECT_EQ(spritesof(45), std::vector<std::string>({"26.50,43.50"}));

  savestate(2400);
  moveto(26.5, 41.5);
  game.state = 121;  // the final door's object
  EXPECT_EQ(trace(2807), (std::vector<int>{121, 2800, 2801, 2802, 2803, 2804, 2805, 2806}));
  EXPECT_EQ(worldMap[26][42], 0);
  EXPECT_EQ(game.gamemode, 3);
  EXPECT_EQ(saved(), 0);  // the title menu offers a fresh start
  for (int f = 0; f < 5; f++) frame();
  EXPECT_EQ(game.state, 2807);
  EXPECT_EQ(game.gamemode, 3);
}

}  // namespace
