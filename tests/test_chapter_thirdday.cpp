// The third day and night played through: the armory, the dagger walk, the bed, the red blade.
#include "chapter_trace.h"

namespace {

using namespace play;

TEST_F(Play, ThirdDayBoxesFollowTheScript) {
  // Columns are state, speaker, line count and who takes the input. The rows from 1520 on belong
  // to the night and have speaker 0, where the day's have 2, 3 or 4.
  checkboxes({
      {1300, 2, 1, 1}, {1301, 3, 1, 1}, {1302, 2, 1, 1}, {1303, 3, 2, 1}, {1320, 2, 2, 1},
      {1321, 2, 2, 7}, {1322, 2, 1, 7}, {1333, 4, 1, 1}, {1334, 2, 1, 1}, {1335, 2, 1, 1},
      {1336, 4, 1, 1}, {1340, 2, 2, 1}, {1350, 2, 1, 1}, {1351, 2, 1, 7}, {1352, 2, 2, 7},
      {1353, 2, 2, 7}, {1355, 2, 1, 1}, {1360, 2, 2, 1}, {1361, 2, 1, 7}, {1500, 3, 1, 1},
      {1501, 2, 1, 1}, {1502, 3, 1, 1}, {1503, 2, 1, 1}, {1504, 3, 1, 1}, {1505, 2, 1, 1},
      {1520, 0, 2, 1}, {1521, 0, 1, 7}, {1522, 0, 2, 7}, {1530, 0, 2, 1}, {1531, 0, 1, 7},
      {1532, 0, 2, 7}, {1533, 0, 1, 7},
  });
}

TEST_F(Play, ThirdDayStartsSavedWithTheArmoryOpen) {
  start(1300);
  until();
  EXPECT_EQ(saved(), 1300);
  expectbedside();
  // The armory's doorway (13, 6) is open but carries trigger 1350, and the dagger's object 1320
  // waits inside on (11, 2). The bed cells must be bare, because their triggers come only with the
  // killing.
  expectcells({
      {13, 18, 40, {"245 Open secret passage"}, {}},
      {13, 17, 0, {}, {238}},
      {14, 23, 8, {"5 Open Door"}, {}},
      {19, 23, 8, {"6 Open Door"}, {}},
      {11, 32, 8, {}, {}},
      {11, 12, 0, {}, {}},
      {13, 6, 0, {}, {1350}},
      {21, 6, 0, {"211 Open Door"}, {}},
      {24, 8, 0, {"211 Open Door"}, {}},
      {11, 2, 0, {"1320 Take Dagger and Kill Prisoner"}, {}},
      {2, 10, 0, {"800 Talk to Prisoner"}, {}},
      {13, 25, 0, {}, {}},
      {15, 25, 0, {}, {}},
  });
  EXPECT_EQ(spritesof(66), std::vector<std::string>({"11.00,2.00"}));
  EXPECT_EQ(spritesof(51), std::vector<std::string>({"2.50,10.50"}));
}

TEST_F(Play, TheArmorySpeaksOnlyOnTheFirstStep) {
  start(1310);
  frame();
  stepon(13, 6);
  EXPECT_EQ(game.state, 1350);
  until();
  EXPECT_TRUE(triggersat(13, 6).empty());
  // The second step needs its own frame: a trigger left behind would set the state, and the frame
  // would bring up its box.
  stepon(13, 6);
  frame();
  EXPECT_EQ(game.state, 0);
  EXPECT_FALSE(game.textboxon);
}

// The only way in is the doorway, whose remarks must be spent before the walk passes it.
void enterarmory() {
  stepon(13, 6);
  ASSERT_EQ(game.state, 1350);
  until();
}

// A standing place and a heading, the heading counted from zero, which faces -x.
struct Pose {
  double x, y;
  float facing;
};

// Every pose here has (11, 2) among its probes; the walk must find the same corridor from each.
TEST_F(Play, TheDaggerWalkReachesThePrisonerFromAnyPose) {
  // The dagger's cell is approached from all four sides. From (12.5, 2.5) heading 0 looks along -x
  // at it, while from (11.5, 1.2) THREEQ looks along +y. The x values 13.6 and 9.4 both stand 1.6
  // from the cell's edge.
  const Pose poses[] = {
      {12.5, 2.5, 0.0f},  {13.6, 2.5, 0.0f},  {11.5, 4.5, QUARTER},
      {10.5, 2.5, HALF},  {11.5, 1.2, THREEQ}, {9.4, 2.3, HALF},
  };
  for (const Pose& p : poses) {
    SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
    start(1310);
    frame();
    enterarmory();
    moveto(p.x, p.y);
    // The first turn cancels whatever heading the last scene left, so that the second, which is
    // relative too, ends exactly at p.facing.
    changedir(-realdir);
    changedir(p.facing);
    act();
    ASSERT_EQ(game.state, 1320);

    // Down column 13, west along row 12, up column 9, west along row 10.
    const struct { int state; bool alongx; int line; } legs[] = {
        {1326, false, 13}, {1328, true, 12}, {1330, false, 9}, {1332, true, 10}};
    // The state is noted before the frame and the position checked after it, so a position is
    // judged by the leg that produced it. On leg 1328 she moves along x, so int(posY) must stay 12
    // while posX changes.
    for (int frames = 0; game.state != 1333 && frames < 3000; frames++) {
      int s = game.state;
      frame();
      for (const auto& leg : legs)
        if (s == leg.state) {
          EXPECT_EQ(leg.alongx ? int(posY) : int(posX), leg.line) << "state " << s;
        }
    }
    ASSERT_EQ(game.state, 1333);
    // Walking west, she stops on reaching 3.5 or just under it, and the lower bound allows 0.15 of
    // overshoot. After the scene she has been moved back east, to 4.5 or slightly more.
    EXPECT_LE(posX, 3.5);
    EXPECT_GT(posX, 3.35);
    EXPECT_LE(posY, 10.5);
    EXPECT_GT(posY, 10.35);
    EXPECT_NEAR(realdir, 0.0, 1e-9);

    until();
    EXPECT_GE(posX, 4.5);
    EXPECT_LT(posX, 4.6);
    EXPECT_TRUE(spritesof(51).empty());
    EXPECT_EQ(spritesof(65), std::vector<std::string>({"2.50,10.50"}));
    EXPECT_TRUE(spritesof(66).empty());
    EXPECT_TRUE(objectsat(2, 10).empty());  // he cannot be spoken to again
    EXPECT_EQ(objectsat(11, 2), std::vector<std::string>({"1355 Return Dagger"}));
    EXPECT_EQ(triggersat(13, 25), std::vector<int>({1360}));
    EXPECT_EQ(triggersat(15, 25), std::vector<int>({1360}));
  }
}

TEST_F(Play, TheScreamWaitsSixtyFramesBeforeHeHangsStill) {
  // Starting in the middle of the scene skips the walk and the world's set-up, so the room with
  // its living prisoner, sprite 51, has to be added by hand.
  start(1337);
  game.gamemode = 1;
  addroom("torture");
  ASSERT_EQ(spritecount(51), 1) << "the prisoner as he was";
  // stillat stays at -1 until sprite 65 is first seen and is not overwritten after that. Its being
  // equal to frames shows the sprites change on the very frame that reaches 1339.
  int frames = 0, stillat = -1;
  while (game.state != 1339 && frames < 200) {
    frame();
    frames++;
    if (stillat < 0 && spritecount(65) > 0) stillat = frames;
  }
  EXPECT_EQ(frames, 61);  // 1337 now, 1338 sixty frames later, 1339 on the one after
  EXPECT_EQ(stillat, 61) << "he hangs still only once the scream's sixty frames are over";
  EXPECT_EQ(spritecount(51), 0);
  EXPECT_EQ(spritesof(65), std::vector<std::string>({"2.50,10.50"}));  // (3.5, 10.5), kept a cell west
  EXPECT_EQ(game.gamemode, 2);
}

// Everything from acting on the dagger to the end of the scene, standing in the armory.
void killprisoner() {
  // Needs the world of 1310 already built. The doorway comes first because its trigger must be
  // gone before the dagger walk crosses it.
  enterarmory();
  moveto(12.5, 2.5);
  changedir(-realdir);
  act();
  ASSERT_EQ(game.state, 1320);
  until();
}

TEST_F(Play, TheBedWarnsOnceThenWaitsForTheDaggerToGoBack) {
  start(1310);
  frame();
  killprisoner();

  // The bed's triggers change with the dagger: 1360 after the killing gives the warning, none
  // remain once it is read, and 1370 appears when the dagger is back. Stepping on 13 and then 15
  // shows that one warning spends both cells.
  stepon(13, 25);
  EXPECT_EQ(game.state, 1360);
  until();
  EXPECT_TRUE(triggersat(13, 25).empty());
  EXPECT_TRUE(triggersat(15, 25).empty());
  stepon(15, 25);
  frame();
  EXPECT_EQ(game.state, 0);

  // The same place and heading that took the dagger now give 1355, because the killing left a
  // different object on (11, 2).
  moveto(12.5, 2.5);
  changedir(-realdir);
  act();
  EXPECT_EQ(game.state, 1355);
  until();
  EXPECT_EQ(spritesof(67), std::vector<std::string>({"11.00,2.00"}));
  EXPECT_TRUE(objectsat(11, 2).empty());
  EXPECT_EQ(triggersat(13, 25), std::vector<int>({1370}));
  EXPECT_EQ(triggersat(15, 25), std::vector<int>({1370}));

  stepon(15, 25);
  EXPECT_EQ(game.state, 1370);
  until(1500);
  EXPECT_EQ(rendermode, 3);
  EXPECT_TRUE(triggersat(13, 25).empty());
}

TEST_F(Play, ThirdNightJeffWakesInTheChamberAndFindsTheBlade) {
  start(1500);
  until();
  EXPECT_EQ(saved(), 1500);
  EXPECT_DOUBLE_EQ(posX, 3.5);
  EXPECT_DOUBLE_EQ(posY, 10.5);
  EXPECT_DOUBLE_EQ(realdir, (double)HALF);
  EXPECT_EQ(backdrop, 0);  // the night stays black
  // The night reuses the day's cells with its own states: the doorway holds 1520 in place of 1350,
  // and the dagger's cell 1530 in place of 1320.
  expectcells({
      {13, 18, 0, {}, {}},
      {14, 23, 8, {"5 Open Door"}, {}},
      {19, 23, 8, {"6 Open Door"}, {}},
      {11, 32, 8, {}, {}},
      {13, 6, 0, {}, {1520}},
      {11, 12, 0, {}, {}},
      {21, 6, 0, {"411 Open Door"}, {}},
      {24, 8, 0, {"411 Open Door"}, {}},
      {11, 2, 0, {"1530 Examine Bloody Dagger"}, {}},
  });
  EXPECT_EQ(spritesof(67), std::vector<std::string>({"11.00,2.00"}));
  // The blade is the sole sprite, so the chamber he wakes in shows no prisoner, living or dead.
  EXPECT_EQ(numsprites, 1);

  stepon(13, 6);
  EXPECT_EQ(game.state, 1520);
  until();
  EXPECT_TRUE(triggersat(13, 6).empty());

  moveto(12.5, 2.5);
  changedir(-realdir);
  act();
  EXPECT_EQ(game.state, 1530);
  // Sprite and object must go on the first frame, before the boxes are read, so the blade cannot
  // be acted on twice.
  frame();
  EXPECT_TRUE(spritesof(67).empty());
  EXPECT_TRUE(objectsat(11, 2).empty());
  until(1700);
  EXPECT_EQ(game.gamemode, 1);
  EXPECT_EQ(backdrop, 0);
  EXPECT_EQ(rendermode, 3);
}

}  // namespace
