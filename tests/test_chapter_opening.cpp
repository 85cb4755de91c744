// The opening played through frame by frame: the garden, Emily's walks, the door, the search.
#include <SDL.h>
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "gfx/gfx.h"
#include "player/player.h"
#include "render/render.h"
#include "story/game.h"
#include "story/script.h"
#include "world/sprites.h"
#include "world/world.h"

namespace {

void keys(const std::string& held) {
  int count = 0;
  Uint8* k = SDL_GetKeyState(&count);
  std::memset(k, 0, count);
  for (char c : held) {
    if (c == 'z') k[SDLK_z] = 1;
    if (c == 'd') k[SDLK_DOWN] = 1;
  }
}

// One press and release, through the real box input.
void press(const std::string& key) {
  keys(key);
  textboxinput();
  keys("");
  gfx::readKeys();
  gfx::keyPressed(SDLK_z);
  gfx::keyPressed(SDLK_DOWN);
}

// One frame as the loop runs it, with the player standing still.
void frame() {
  if (game.gamemode == 1) {
    if (game.textboxon && game.textboxtype == 2)
      press("z");
    else
      textboxinput();
  }
  game.updatestate();
  game.checktrigger(int(posX), int(posY));
}

// Frames, reading every plain box, until walking resumes with the script parked, a fade
// starts (the renderer would finish it), or the script reaches `stop`. Returns the frames run.
int play(int stop = -1) {
  for (int frames = 1; frames < 3000; frames++) {
    frame();
    if (game.state == stop) return frames;
    if (rendermode == 4) return frames;
    if (game.state == 0 && !game.textboxon && game.gamemode == 0) return frames;
  }
  ADD_FAILURE() << "the scene never ended; state " << game.state;
  return -1;
}

std::vector<std::string> triggers() {
  std::vector<std::string> r;
  for (int i = 0; i < game.numtriggers; i++)
    r.push_back(std::to_string(game.trigger[i].x) + "," + std::to_string(game.trigger[i].y) +
                " " + std::to_string(game.trigger[i].state));
  return r;
}

std::vector<std::string> objects() {
  std::vector<std::string> r;
  for (int i = 0; i < game.numobjects; i++)
    r.push_back(std::to_string(game.object[i].x) + "," + std::to_string(game.object[i].y) + " " +
                std::to_string(game.object[i].state) + " " + game.object[i].label);
  return r;
}

int spritecount(int texnum) {
  int n = 0;
  for (int i = 0; i < numsprites; i++) n += sprite[i].texnum == texnum;
  return n;
}

void stepon(int x, int y) { moveto(x + 0.5, y + 0.5); }

class Opening : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { gfx::screen(320, 240, false, "t"); }
  void SetUp() override {
    game = gameclass();
    game.state = 1;
    game.gamemode = 2;
    rendermode = 0;
    backdrop = 1;
    numsprites = 0;
    optiondelay = 0;
    for (int x = 0; x < MAPSIZE; x++)
      for (int y = 0; y < MAPSIZE; y++) worldMap[x][y] = 0;
    changedir(1.0);
    moveto(0.5, 0.5);  // clear of every trigger
    keys("");
  }
};

TEST_F(Opening, TheLaneLeadsIntoTheGardenAndClosesBehind) {
  frame();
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
      stepon(2, 56);
      play();
      EXPECT_EQ(spritecount(45), 1);
      EXPECT_DOUBLE_EQ(getspritey(45), 50.5);
    }
    stepon(11, 52);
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
    while (game.state != c.walking) game.updatestate();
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
  stepon(2, 56);
  play();
  stepon(11, 52);
  play();
  stepon(11, 34);
  play();
  EXPECT_EQ(game.gamemode, 0);
  EXPECT_EQ(worldMap[11][32], 0);
  EXPECT_EQ(spritecount(45) + spritecount(46), 0);
  EXPECT_EQ(triggers(), std::vector<std::string>({"11,30 5020"}));

  stepon(11, 30);
  play();
  EXPECT_EQ(worldMap[11][32], 8);
  EXPECT_NEAR(realdir, (double)QUARTER, 1e-6);
  for (const std::string& o : objects()) EXPECT_NE(o.substr(0, 6), "11,32 ") << o;
  EXPECT_EQ(triggers(), std::vector<std::string>({"13,22 5030", "14,22 5030", "15,22 5030"}));
}

TEST_F(Opening, TheSearchEndsAtTheEmptyBed) {
  game.state = 5025;
  play();
  stepon(14, 22);
  play();
  EXPECT_EQ(triggers(), std::vector<std::string>({"18,22 5040", "19,22 5040", "20,22 5040"}));
  stepon(19, 22);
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
  frame();
  EXPECT_EQ(game.state, 200);
}

}  // namespace
