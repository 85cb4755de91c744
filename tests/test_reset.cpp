// The program-wide reset puts back what a fresh program holds, so one process can play
// several games as if each were the first.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "gfx/frameclock.h"
#include "gfx/gfx.h"
#include "player/player.h"
#include "render/passes.h"
#include "shell/shell.h"
#include "story/game.h"
#include "story/savepoint.h"
#include "world/sprites.h"

namespace {

using Values = std::vector<std::pair<std::string, double>>;

// The globals a game changes, by name.
Values globals() {
  return {
      {"posX", posX}, {"posY", posY}, {"dirX", dirX}, {"dirY", dirY}, {"planeX", planeX},
      {"planeY", planeY}, {"realdir", realdir}, {"numsprites", numsprites},
      {"rendermode", rendermode}, {"backdrop", backdrop}, {"shadows", shadows},
      {"lighting", lighting}, {"fadein", fadein}, {"fadeblackness", fadeblackness},
      {"cutscenemode", cutscenemode}, {"csbanners", csbanners}, {"qglow", qglow},
      {"qglowdir", qglowdir}, {"dissolveframe", double(dissolveframe)},
      {"optiondelay", optiondelay}, {"continuestate", continuestate},
      {"game.state", game.state}, {"game.statedelay", game.statedelay},
      {"game.numtriggers", game.numtriggers}, {"game.numobjects", game.numobjects},
      {"game.gamemode", game.gamemode}, {"game.prompttime", game.prompttime},
      {"game.textboxon", game.textboxon}, {"game.numlines", game.numlines},
  };
}

// Everything moved off its start-up value, as the end of a long game leaves it.
void playalong() {
  posX = 40.5; posY = 12.5; dirX = 0; dirY = 1; planeX = -0.66; planeY = 0; realdir = 1.5;
  addsprite(20, 20, 45);
  rendermode = 3; backdrop = 2; shadows = 2; lighting = 0.5f; fadein = true;
  fadeblackness = 0.7f; cutscenemode = 1; csbanners = 10; qglow = 100; qglowdir = 1;
  dissolveframe = 77;
  optiondelay = 9; continuestate = 2100;
  game.state = 2105; game.statedelay = 30; game.gamemode = 1; game.prompttime = 2;
  game.addtrigger(3, 4, 2110);
  game.addobject(5, 6, 2120, "DOOR");
  game.settextbox("Words", 1, 2, 0, true);
  gfx::useVirtualClock(true);
  ftime = 5; foldTime = 1;
  gfx::setKeyHeld(gfx::KEY_Z, true);
  gfx::readKeys();
  gfx::keyPressed(gfx::KEY_Z);
}

TEST(Reset, PutsBackWhatAFreshProgramHolds) {
  const Values fresh = globals();  // before anything in this process has run
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  gfx::screen(320, 240, false, "reset");
  playalong();
  const Values played = globals();
  resetprogram();
  const Values reset = globals();
  ASSERT_EQ(reset.size(), fresh.size());
  for (size_t i = 0; i < fresh.size(); i++) {
    EXPECT_NE(played[i].second, fresh[i].second) << played[i].first << " was not played along";
    EXPECT_EQ(reset[i].second, fresh[i].second) << reset[i].first;
  }
  // What SDL_main sets before the first game, as the reset does too.
  EXPECT_EQ(game.nextstate, -1);
  EXPECT_EQ(savehook, &savestate);
  // No key held, no press already reported, and a frame that moves nothing.
  gfx::readKeys();
  EXPECT_FALSE(gfx::keyDown(gfx::KEY_Z));
  gfx::setKeyHeld(gfx::KEY_Z, true);
  gfx::readKeys();
  EXPECT_TRUE(gfx::keyPressed(gfx::KEY_Z));
  EXPECT_EQ(ftime, foldTime);
  EXPECT_EQ(ftime, double(gfx::getTicks()));
}

}  // namespace
