// The second day and night played through: the chamber, the prisoner, the way out, the blood.
#include "chapter_trace.h"

namespace {

using namespace play;

// Speaker, line count and who takes the input, box by box, as the chapter's script has them.
TEST_F(Play, SecondDayBoxesFollowTheScript) {
  // Each row opens with the script state that shows the box, then keeps the order named above.
  // {800, 4, 2, 1} is speaker 4 with two lines, which agrees with the taunt tested further down,
  // where state 800 gives SPEAKER_PRISONER and numlines 2.
  checkboxes({
      {300, 2, 1, 1},  {301, 4, 1, 1},  {302, 2, 1, 1},  {303, 4, 2, 1},  {304, 2, 1, 1},
      {305, 4, 1, 1},  {306, 2, 1, 1},  {307, 4, 2, 1},  {308, 2, 2, 1},  {309, 4, 2, 1},
      {310, 4, 2, 1},  {311, 4, 2, 1},  {312, 2, 1, 1},  {700, 2, 2, 1},  {701, 3, 1, 1},
      {702, 2, 2, 1},  {703, 3, 2, 1},  {706, 2, 2, 1},  {708, 2, 2, 1},  {712, 2, 1, 1},
      {713, 2, 1, 7},  {800, 4, 2, 1},  {5004, 2, 1, 1}, {5005, 2, 2, 7}, {5006, 2, 2, 7},
      {5007, 2, 2, 7}, {5008, 2, 2, 7}, {5009, 2, 2, 7}, {1100, 3, 1, 1}, {1101, 2, 2, 1},
      {1102, 3, 1, 1}, {1103, 2, 1, 1}, {1104, 3, 2, 1}, {1105, 2, 1, 1}, {1112, 0, 2, 1},
      {1113, 0, 1, 7}, {1115, 0, 1, 1}, {1116, 0, 1, 7}, {1117, 0, 1, 7},
  });
}

TEST_F(Play, SecondDayStartsSavedInTheBedroomAndOpensTheChamber) {
  start(700);
  until();
  EXPECT_EQ(saved(), 700);
  expectbedside();
  EXPECT_EQ(backdrop, 1);
  EXPECT_EQ(rendermode, 0);

  // A row holds x, y, the worldMap value, the objects as state and prompt, then the trigger
  // states. So (13, 18) must be wall 40 with object 706, while (13, 17) next to it is open with
  // trigger 238. An empty list expects nothing of that kind on the cell.
  expectcells({
      {13, 18, 40, {"706 Open secret passage"}, {}},
      {13, 17, 0, {}, {238}},
      {13, 19, 0, {}, {}},
      {11, 12, 48, {"708 Open Door"}, {}},  // door 4 closed, with the day's own object
      {15, 15, 47, {"114 Open Door"}, {}},
      {14, 23, 8, {"5 Open Door"}, {}},
      {19, 23, 8, {"6 Open Door"}, {}},
      {11, 32, 8, {"411 Open Door"}, {}},
      {13, 6, 57, {"211 Open Door"}, {}},
      {21, 6, 58, {"211 Open Door"}, {}},
      {24, 8, 54, {"211 Open Door"}, {}},
      {5, 10, 0, {}, {711}},
      {6, 10, 0, {}, {711}},
      {2, 10, 0, {"300 Talk to Prisoner"}, {}},
      {13, 25, 0, {}, {}},  // no bed before the prisoner has spoken
      {15, 25, 0, {}, {}},
  });
  EXPECT_EQ(spritesof(51), std::vector<std::string>({"2.50,10.50"}));
  EXPECT_EQ(spritesof(61), std::vector<std::string>({"20.50,14.50"}));

  // The bed does nothing yet.
  stepon(13, 25);
  frame();
  EXPECT_EQ(game.state, 0);
  EXPECT_EQ(game.gamemode, 0);
}

// Everything up to the prisoner's last word, from the world set-up.
void talktoprisoner() {
  // The day's world must be built first, with object 300 still on (2, 10). changedir turns by an
  // amount, so -realdir brings any earlier heading to zero.
  moveto(3.5, 10.5);
  changedir(-realdir);  // facing -x: the probes reach (2, 10)
  act();
  ASSERT_EQ(game.state, 300);
  until();
}

TEST_F(Play, ThePassageAndTheChamberDoorOpenOnce) {
  // State 710 sets up the day's world without the morning's boxes. Its frame has to run before
  // anything is acted on, since it puts the objects on their cells.
  start(710);
  frame();
  moveto(13.5, 19.5);
  // QUARTER faces -y, so from (13.5, 19.5) the action reaches the shelf on (13, 18).
  turnto(QUARTER);
  act();
  EXPECT_EQ(game.state, 706);
  until();
  EXPECT_EQ(worldMap[13][18], 0);
  EXPECT_TRUE(objectsat(13, 18).empty());

  moveto(12.5, 12.5);
  changedir(-realdir);
  act();
  EXPECT_EQ(game.state, 708);
  until();
  EXPECT_EQ(worldMap[11][12], 0);
  EXPECT_TRUE(objectsat(11, 12).empty());
}

TEST_F(Play, AtTheChambersMouthSheTurnsToThePrisoner) {
  // Trigger 711 lies on both cells, and stepping on either must remove the pair. The second pass
  // therefore needs a freshly built world.
  for (int x : {5, 6}) {
    SCOPED_TRACE(x);
    start(710);
    frame();
    turnto(HALF);
    stepon(x, 10);
    EXPECT_EQ(game.state, 711);
    frame();
    EXPECT_EQ(game.gamemode, 2);
    EXPECT_TRUE(triggersat(5, 10).empty());
    EXPECT_TRUE(triggersat(6, 10).empty());
    // The limit of 500 frames turns an endless turn into a failed assertion instead of a hung
    // test. She starts at HALF, so reaching heading zero takes half a circle.
    for (int f = 0; game.state == 711 && f < 500; f++) frame();
    ASSERT_NE(game.state, 711) << "she never finishes turning";
    EXPECT_NEAR(realdir, 0.0, 1e-9);
    until();
    stepon(5, 10);
    frame();
    EXPECT_EQ(game.state, 0);
  }
}

TEST_F(Play, ThePrisonerSpeaksOnceThenOnlyTaunts) {
  start(710);
  frame();
  game.addtrigger(13, 19, 240);  // what stepping into the treasury leaves on the library cell
  talktoprisoner();
  EXPECT_EQ(objectsat(2, 10), std::vector<std::string>({"800 Talk to prisoner"}));
  // The whole list is compared, so the 240 planted above must be replaced by 5000, not joined by
  // it.
  EXPECT_EQ(triggersat(13, 19), std::vector<int>({5000}));
  EXPECT_EQ(triggersat(13, 25), std::vector<int>({720}));
  EXPECT_EQ(triggersat(15, 25), std::vector<int>({720}));

  for (int again = 0; again < 2; again++) {
    act();
    ASSERT_EQ(game.state, 800);
    // One frame puts the box up; speaker and line count have to be read here, before until() reads
    // past it.
    frame();
    EXPECT_EQ(game.speaker, SPEAKER_PRISONER);
    EXPECT_EQ(game.numlines, 2);
    until();
    EXPECT_EQ(objectsat(2, 10), std::vector<std::string>({"800 Talk to prisoner"}));
  }
}

// The way out after the prisoner: the passage shuts behind her with nothing to open it again.
TEST_F(Play, LeavingThePassageShutsItForGood) {
  start(710);
  frame();
  moveto(13.5, 19.5);
  turnto(QUARTER);
  act();
  until();
  ASSERT_EQ(worldMap[13][18], 0);
  talktoprisoner();

  // A relative turn of half a circle from wherever the talk left her. The heading of QUARTER
  // checked below is then the script's doing, and it faces her towards the closing shelf.
  changedir(HALF);
  stepon(13, 19);
  EXPECT_EQ(game.state, 5000);
  frame();
  EXPECT_EQ(game.gamemode, 2);
  until();
  EXPECT_DOUBLE_EQ(realdir, (double)QUARTER);
  // She is walked from row 19 to just past 20.5; the range leaves 0.15 for the last step's
  // overshoot.
  EXPECT_GT(posY, 20.5);
  EXPECT_LT(posY, 20.65);
  EXPECT_EQ(worldMap[13][18], 40);
  EXPECT_TRUE(objectsat(13, 18).empty());
  EXPECT_TRUE(triggersat(13, 19).empty());
}

TEST_F(Play, TheDayEndsInBedAndJeffWakesAmongTheGold) {
  start(710);
  frame();
  talktoprisoner();
  stepon(15, 25);
  EXPECT_EQ(game.state, 720);
  frame();
  EXPECT_TRUE(triggersat(13, 25).empty());
  EXPECT_EQ(backdrop, 0);
  // Stops as the script arrives at 1100, before that state has run. The next until() plays the
  // night's start, which is where the save comes from.
  until(1100);
  EXPECT_EQ(rendermode, 3);

  until();
  EXPECT_EQ(saved(), 1100);
  EXPECT_DOUBLE_EQ(posX, 19.5);
  EXPECT_DOUBLE_EQ(posY, 14.5);
  EXPECT_DOUBLE_EQ(realdir, (double)HALF);
  EXPECT_EQ(backdrop, 1);
  EXPECT_EQ(numsprites, 0);
}

TEST_F(Play, SecondNightDoorThenTheFirstBloodEndsIt) {
  start(1110);
  frame();
  const std::pair<int, int> blood[] = {{9, 8}, {7, 8}, {7, 11}, {6, 12}, {3, 10}, {2, 11}};
  for (auto b : blood)
    EXPECT_EQ(objectsat(b.first, b.second),
              std::vector<std::string>({"1115 Examine Bloody Floor"}));
  // Door and doorway are separate on this cell: object 115 answers the action key while wall 48
  // stands, and trigger 1112 fires once she can step through.
  EXPECT_EQ(objectsat(11, 12), std::vector<std::string>({"115 Open Door"}));
  EXPECT_EQ(worldMap[11][12], 48);
  EXPECT_EQ(triggersat(11, 12), std::vector<int>({1112}));
  for (auto c : {std::make_pair(13, 6), std::make_pair(21, 6), std::make_pair(24, 8)})
    EXPECT_EQ(objectsat(c.first, c.second), std::vector<std::string>({"411 Open Door"}));

  moveto(12.5, 12.5);
  changedir(-realdir);
  act();
  frame();
  EXPECT_EQ(worldMap[11][12], 0);
  stepon(11, 12);
  EXPECT_EQ(game.state, 1112);
  until();
  stepon(11, 12);
  frame();
  EXPECT_EQ(game.state, 0);

  moveto(9.5, 9.5);
  turnto(QUARTER);  // the probes reach (9, 8)
  act();
  EXPECT_EQ(game.state, 1115);
  // The prompt is still showing when the action is taken; running state 1115 for one frame must
  // clear it.
  EXPECT_GT(game.prompttime, 0);
  frame();
  EXPECT_EQ(game.prompttime, 0);
  until(1300);
  EXPECT_EQ(backdrop, 0);
  EXPECT_EQ(rendermode, 3);
  // Counts by state over the object list, so the stain just examined has to survive along with the
  // other five.
  int stains = 0;  // they stay where they are
  for (int i = 0; i < game.numobjects; i++) stains += game.object[i].state == 1115;
  EXPECT_EQ(stains, 6);
}

}  // namespace
