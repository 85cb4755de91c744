// The opening played through frame by frame: the garden, Emily's walks, the door, the search.
#include "chapter_play.h"

namespace {

using namespace play;

// Reads every plain box until walking resumes with the script parked, a fade starts or the
// script reaches `stop`. Returns the frames run.
int play(int stop = -1) { return readscene(true, stop); }

// Stands the player on a cell; the next frame checks its trigger.
void standon(int x, int y) { moveto(x + 0.5, y + 0.5); }

class Opening : public Scene {
 protected:
  void SetUp() override {
    Scene::SetUp();
    game.state = 1;  // a new game
    game.gamemode = 2;
    backdrop = 1;
    changedir(1.0);
  }
};

TEST_F(Opening, TheLaneLeadsIntoTheGardenAndClosesBehind) {
  readframe(true);
  EXPECT_EQ(game.state, 130);
  EXPECT_DOUBLE_EQ(posX, 9.5);
  EXPECT_DOUBLE_EQ(posY, 65.5);
  EXPECT_NEAR(realdir, 0.0, 1e-9);
  EXPECT_EQ(worldMap[11][32], 8);
  EXPECT_EQ(worldMap[15][15], 47);
  EXPECT_EQ(objects(), std::vector<std::string>({
                           "15,15 114 Open Door", "11,12 115 Open Door", "13,6 116 Open Door",
                           "21,6 117 Open Door", "24,8 118 Open Gate", "28,13 119 Open Door",
                           "28,30 120 Open Door", "26,42 121 Open Door", "14,23 5 Open Door",
                           "19,23 6 Open Door"}));

  play();
  EXPECT_EQ(game.gamemode, 0);
  EXPECT_EQ(worldMap[10][65], 5);
  EXPECT_EQ(triggers(), std::vector<std::string>({"10,52 100", "11,52 100", "12,52 100",
                                                  "10,34 140", "11,34 140", "12,34 140",
                                                  "2,56 139"}));
  EXPECT_GT(numsprites, 0);  // the flower beds
  EXPECT_EQ(spritecount(45) + spritecount(46), 0);
}

// Emily is seen from the garden's entrance, but the meeting on the bridge never needs her
// sprite: either way one standing Emily waits at the door afterwards.
TEST_F(Opening, EmilyWaitsAtTheDoorWhetherOrNotSheWasSeenFirst) {
  for (bool seen : {true, false}) {
    SetUp();
    play();
    if (seen) {
      standon(2, 56);
      play();
      EXPECT_EQ(spritecount(45), 1);
      EXPECT_DOUBLE_EQ(getspritey(45), 50.5);
    }
    standon(11, 52);
    play();
    EXPECT_EQ(game.state, 0) << "seen " << seen;
    EXPECT_EQ(spritecount(45), 1) << "seen " << seen;
    EXPECT_EQ(spritecount(46), 0) << "seen " << seen;
    EXPECT_DOUBLE_EQ(getspritex(45), 11.5) << "seen " << seen;
    EXPECT_DOUBLE_EQ(getspritey(45), 33.6) << "seen " << seen;
    EXPECT_NEAR(realdir, (double)QUARTER, 1e-6) << "seen " << seen;
    std::vector<std::string> left = {"10,34 140", "11,34 140", "12,34 140"};
    if (!seen) left.push_back("2,56 139");
    EXPECT_EQ(triggers(), left) << "seen " << seen;
  }
}

struct WalkCase {
  int from, walking;  // state that starts the walk, state of the walk
  double x, y;        // where her sprite stands, as placed
  int texnum;
  int frames;         // dispatches of the walking state
  int gamemode;       // while she walks
};

// Her steps are not exact binary fractions; the frame counts pin the comparisons.
TEST_F(Opening, EmilysWalksLastTheirFrames) {
  const WalkCase cases[] = {
      {111, 112, 12.5, 50.5, 45, 68, 0},  // bridge to door, the player free to walk
      {148, 149, 12.5, 33.6, 45, 24, 2},  // door to the end of the hall
      {150, 150, 12.5, 25.4, 46, 11, 2},  // round the corner, from x 11.5 past 12.5
  };
  for (const WalkCase& c : cases) {
    SetUp();
    addsprite(c.x, c.y, c.texnum);
    game.state = c.from;
    game.gamemode = 2;
    for (int f = 0; game.state != c.walking && f < 100; f++) game.updatestate();
    ASSERT_EQ(game.state, c.walking) << "never reached from " << c.from;
    int frames = 0;
    while (game.state == c.walking && frames < 500) {
      game.updatestate();
      EXPECT_EQ(game.gamemode, c.gamemode) << "state " << c.walking;
      frames++;
    }
    EXPECT_EQ(frames, c.frames) << "state " << c.walking;
    EXPECT_EQ(spritecount(46), 1) << "state " << c.walking;
    EXPECT_EQ(spritecount(45), 0) << "state " << c.walking;
  }
}

TEST_F(Opening, TheFrontDoorOpensForHerAndShutsBehindHim) {
  play();
  standon(2, 56);
  play();
  standon(11, 52);
  play();
  standon(11, 34);
  play();
  EXPECT_EQ(game.gamemode, 0);
  EXPECT_EQ(worldMap[11][32], 0);
  EXPECT_EQ(spritecount(45) + spritecount(46), 0);
  EXPECT_EQ(triggers(), std::vector<std::string>({"11,30 5020"}));

  standon(11, 30);
  play();
  EXPECT_EQ(worldMap[11][32], 8);
  EXPECT_NEAR(realdir, (double)QUARTER, 1e-6);
  for (const std::string& o : objects()) EXPECT_NE(o.substr(0, 6), "11,32 ") << o;
  EXPECT_EQ(triggers(), std::vector<std::string>({"13,22 5030", "14,22 5030", "15,22 5030"}));
}

TEST_F(Opening, TheSearchEndsAtTheEmptyBed) {
  game.state = 5025;
  play();
  standon(14, 22);
  play();
  EXPECT_EQ(triggers(), std::vector<std::string>({"18,22 5040", "19,22 5040", "20,22 5040"}));
  standon(19, 22);
  play();
  EXPECT_TRUE(triggers().empty());
  EXPECT_EQ(objects(), std::vector<std::string>({"23,20 7 Examine Bed", "23,21 7 Examine Bed",
                                                 "22,20 7 Examine Bed", "22,21 7 Examine Bed"}));

  game.state = 7;  // the action key on the bed's prompt
  play();
  EXPECT_TRUE(objects().empty());
  EXPECT_EQ(game.state, 8);
  EXPECT_EQ(rendermode, 4);
  EXPECT_FALSE(fadein);

  game.state = 9;  // where the end of the fade sends the script
  rendermode = 3;
  readframe(true);
  EXPECT_EQ(game.state, 200);
}

}  // namespace
