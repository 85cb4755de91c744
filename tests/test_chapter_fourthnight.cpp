// The fourth night played through: Jeff's waking, the grave, the skeleton's key and the gate.
#include "chapter_trace.h"

namespace {

using namespace play;

TEST_F(Play, FourthNightBoxesFollowTheScript) {
  checkboxes({
      {2100, 3, 1, 1}, {2101, 2, 2, 1}, {2102, 3, 1, 1}, {2103, 3, 2, 1}, {2104, 2, 2, 1},
      {2105, 2, 1, 1}, {2106, 3, 1, 1}, {2107, 2, 1, 1}, {2108, 2, 1, 1}, {2109, 3, 1, 1},
      {2110, 2, 1, 1}, {2118, 0, 1, 1}, {2120, 0, 2, 1}, {2122, 0, 1, 1}, {2123, 0, 2, 1},
      {2132, 0, 2, 1}, {2133, 0, 1, 1}, {2134, 0, 2, 1}, {2136, 0, 1, 1}, {2137, 0, 2, 1},
      {2140, 0, 1, 1},
  });
}

class FourthNight : public Play {
 protected:
  // The night's world, as the end of the fade-in leaves it.
  void world() {
    start(2112);
    until();
  }
};

TEST_F(FourthNight, TheNightSavesAndWakesJeffInTheArmory) {
  start(2100);
  changedir(2.0);
  until();
  EXPECT_EQ(saved(), 2100);
  EXPECT_DOUBLE_EQ(posX, 12.5);
  EXPECT_DOUBLE_EQ(posY, 2.5);
  EXPECT_NEAR(realdir, 0.0, 1e-9);
  EXPECT_EQ(player, 0);
  EXPECT_EQ(backdrop, 1);
  EXPECT_EQ(game.gamemode, 0);

  expectcells({
      {13, 18, 0, {}, {}},  {14, 23, 0, {}, {}}, {19, 23, 0, {}, {}}, {11, 32, 8, {}, {}},
      {11, 12, 0, {}, {}},  {13, 6, 0, {}, {}},  {21, 6, 0, {}, {}},
      {24, 8, 0, {"411 Open Door"}, {}},  // locked until the key is found
      {25, 3, 0, {"2120 Examine Ground"}, {}},
      {29, 5, 0, {"2122 Take Shovel"}, {}},
      {21, 5, 0, {}, {2118}},
  });
  EXPECT_EQ(game.numobjects, 3);
  EXPECT_EQ(game.numtriggers, 1);
  EXPECT_EQ(floorMap[25][3], 25);
  EXPECT_EQ(spritesof(62).size(), 1u);
  EXPECT_TRUE(spritesof(65).empty());  // the body is under the bed

  stepon(21, 5);
  EXPECT_EQ(trace(), range(2118, 2119));
  EXPECT_TRUE(triggersat(21, 5).empty());
}

// The ground can only be looked at until the shovel is in hand; the skeleton is asked about
// again each time it is examined until Jeff takes the key, and only then does the gate open.
TEST_F(FourthNight, TheGraveGivesUpItsKeyOnlyWhenJeffDisturbsTheBones) {
  world();
  for (int look = 0; look < 2; look++) {
    game.state = 2120;
    EXPECT_EQ(trace(), range(2120, 2121));
    EXPECT_EQ(objectsat(25, 3), std::vector<std::string>{"2120 Examine Ground"});
  }

  game.state = 2122;
  EXPECT_EQ(trace(), range(2122, 2124));
  EXPECT_EQ(objectsat(25, 3), std::vector<std::string>{"2130 Dig"});
  EXPECT_TRUE(objectsat(29, 5).empty());
  EXPECT_TRUE(spritesof(62).empty());

  game.state = 2130;
  EXPECT_EQ(toquestion(), range(2130, 2135));
  EXPECT_EQ(floorMap[25][3], 109);
  EXPECT_EQ(game.textline[0], "Disturb the body?");
  for (int refusal = 0; refusal < 2; refusal++) {
    answer(false);
    EXPECT_EQ(game.state, 0) << refusal;
    EXPECT_EQ(game.gamemode, 0) << refusal;
    EXPECT_EQ(objectsat(25, 3), std::vector<std::string>{"2134 Examine Skeleton"});
    EXPECT_EQ(objectsat(24, 8), std::vector<std::string>{"411 Open Door"});
    game.state = 2134;  // the skeleton, used again
    EXPECT_EQ(toquestion(), range(2134, 2135));
  }
  answer(true);
  EXPECT_EQ(trace(), range(2136, 2138));
  EXPECT_TRUE(objectsat(25, 3).empty());
  EXPECT_EQ(objectsat(24, 8), std::vector<std::string>{"2140 Open Door"});

  game.state = 2140;
  EXPECT_EQ(trace(2400), range(2140, 2142));
  EXPECT_TRUE(objectsat(24, 8).empty());
  EXPECT_EQ(worldMap[24][8], 0);  // the key turns, but the night ends on the threshold
  EXPECT_EQ(backdrop, 0);
  frame();
  EXPECT_EQ(saved(), 2400);
}

}  // namespace
