// The fourth day played through: the set-up, the garden's light switch, the way in, the burial.
#include "chapter_trace.h"

namespace {

using namespace play;

TEST_F(Play, FourthDayBoxesFollowTheScript) {
  checkboxes({
      {1700, 3, 1, 1}, {1701, 2, 2, 1}, {1702, 3, 1, 1}, {1703, 2, 2, 1}, {1704, 3, 1, 1},
      {1715, 2, 1, 1}, {1716, 2, 2, 7}, {1725, 2, 2, 1}, {1726, 2, 2, 1}, {1772, 2, 2, 1},
      {1773, 2, 2, 7}, {1775, 2, 1, 7}, {1782, 2, 1, 7}, {1811, 2, 1, 1},
  });
}

class FourthDay : public Play {
 protected:
  // The world of the day, as the end of the morning's fade-in leaves it.
  void world() {
    start(1706);
    until();
  }
};

TEST_F(FourthDay, TheMorningSavesAndTheWorldOpensUnderAPinkSky) {
  start(1700);
  set_player(0);
  until();
  EXPECT_EQ(saved(), 1700);
  expectbedside();
  EXPECT_EQ(player, 1);
  EXPECT_EQ(backdrop, 2);
  EXPECT_EQ(game.gamemode, 0);

  expectcells({
      {13, 18, 40, {"1770 Investigage next room"}, {}},
      {14, 23, 8, {"5 Open Door"}, {}},
      {19, 23, 8, {"6 Open Door"}, {}},
      {11, 32, 8, {}, {}},
      {11, 12, 0, {}, {}},  // doors 4, 5 and 6 stand open
      {13, 6, 0, {}, {}},
      {21, 6, 0, {}, {}},
      {24, 8, 0, {"211 Open Door"}, {}},
      {2, 10, 0, {"1715 Examine Prisoner"}, {}},
      {29, 5, 0, {"1725 Bury prisoner with shovel"}, {}},
  });
  EXPECT_EQ(game.numobjects, 6);
  EXPECT_EQ(game.numtriggers, 0);  // the garden's triggers wait for the way in
  EXPECT_EQ(spritesof(65), std::vector<std::string>({"2.50,10.50"}));
  EXPECT_EQ(spritesof(67), std::vector<std::string>({"11.00,2.00"}));
  EXPECT_EQ(spritesof(62).size(), 1u);  // the garden's shovel
  EXPECT_EQ(spritesof(51).size(), 0u);  // no living prisoner
}

// The doorway sets the light in every script step while the player stands on it, and the
// step always ends parked at 0 with walking free.
TEST_F(FourthDay, TheGardenDoorwayIsALightSwitch) {
  world();
  game.addtrigger(21, 6, 1720);
  game.addtrigger(21, 7, 1721);
  shadows = 0;
  const struct {
    int y, shadows;
  } steps[] = {{6, 2}, {7, 0}, {6, 2}, {5, 2}, {8, 2}, {7, 0}};
  for (const auto& s : steps) {
    for (int f = 0; f < 4; f++) {
      moveto(21.5, s.y + 0.5);
      game.updatestate();
      if (f > 0) {
        EXPECT_EQ(shadows, s.shadows) << "row " << s.y;
        EXPECT_EQ(game.state, 0) << "row " << s.y;
        EXPECT_EQ(game.gamemode, 0) << "row " << s.y;
      }
      game.checktrigger(21, s.y);
    }
  }
  EXPECT_EQ(triggersat(21, 6), std::vector<int>{1720});
  EXPECT_EQ(triggersat(21, 7), std::vector<int>{1721});
}

TEST_F(FourthDay, TheBookcaseLeadsUpThePassageIntoTheGarden) {
  world();
  moveto(13.2, 19.5);
  game.state = 1770;
  EXPECT_EQ(trace(), range(1770, 1783));
  EXPECT_EQ(worldMap[13][18], 0);
  EXPECT_NEAR(posX, 21.5, 0.2 + 1e-9);
  EXPECT_LE(posY, 5.5);
  EXPECT_GT(posY, 5.3 - 1e-9);
  EXPECT_NEAR(realdir, (double)QUARTER, 1e-6);
  EXPECT_EQ(shadows, 2);
  EXPECT_TRUE(objectsat(13, 18).empty());
  EXPECT_EQ(triggersat(21, 6), std::vector<int>{1720});
  EXPECT_EQ(triggersat(21, 7), std::vector<int>{1721});
  EXPECT_EQ(triggersat(13, 17), std::vector<int>{238});
}

// The walk crosses the garden doorway twice; the switch must not cut into it either way.
TEST_F(FourthDay, TheBurialCarriesTheBodyToTheGardenAndFillsTheGrave) {
  world();
  game.addtrigger(21, 6, 1720);
  game.addtrigger(21, 7, 1721);
  changedir(HALF);
  moveto(28.5, 4.5);
  game.state = 1725;

  std::vector<int> ran = trace(1742);
  EXPECT_EQ(int(posX), 4);  // in the prisoner's alcove, under the body
  EXPECT_EQ(int(posY), 10);
  EXPECT_EQ(spritesof(65).size(), 1u);
  EXPECT_TRUE(objectsat(2, 10).empty());
  EXPECT_TRUE(triggersat(21, 6).empty());
  EXPECT_TRUE(triggersat(21, 7).empty());

  append(ran, trace(1801));
  EXPECT_EQ(floorMap[25][3], 25);
  EXPECT_TRUE(spritesof(62).empty());
  EXPECT_EQ(spritesof(65), std::vector<std::string>({"24.50,4.00"}));  // laid by the bed
  EXPECT_EQ(triggersat(21, 6), std::vector<int>{1720});
  EXPECT_EQ(triggersat(13, 17), std::vector<int>{238});
  EXPECT_EQ(shadows, 2);

  append(ran, trace(1802));
  EXPECT_EQ(floorMap[25][3], 0);  // the open hole

  append(ran, trace());
  std::vector<int> want = range(1725, 1766);
  append(want, range(1800, 1812));
  EXPECT_EQ(ran, want);
  EXPECT_EQ(floorMap[25][3], 25);
  EXPECT_TRUE(spritesof(65).empty());
  EXPECT_EQ(int(posX), 25);
  EXPECT_EQ(int(posY), 5);
  EXPECT_NEAR(realdir, (double)QUARTER, 1e-6);
  EXPECT_TRUE(objectsat(29, 5).empty());
  EXPECT_EQ(triggersat(13, 25), std::vector<int>{1850});
  EXPECT_EQ(triggersat(15, 25), std::vector<int>{1850});
}

TEST_F(FourthDay, BedEndsTheDayInTheDarkAndTheNightSaves) {
  world();
  game.addtrigger(13, 25, 1850);
  game.addtrigger(15, 25, 1850);
  stepon(15, 25);
  EXPECT_EQ(trace(2100), range(1850, 1852));
  EXPECT_TRUE(triggersat(13, 25).empty());
  EXPECT_EQ(backdrop, 0);
  frame();
  EXPECT_EQ(saved(), 2100);
}

}  // namespace
