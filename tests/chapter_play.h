// Playing chapters of the story frame by frame through the real script, box and walking input.
#pragma once
#include <SDL.h>
#include <gtest/gtest.h>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include "audio/audio.h"
#include "gfx/gfx.h"
#include "player/player.h"
#include "render/render.h"
#include "story/game.h"
#include "story/script.h"
#include "world/sprites.h"
#include "world/world.h"
#include "testutil.h"

namespace play {

inline void keys(bool z) {
  int count = 0;
  Uint8* k = SDL_GetKeyState(&count);
  std::memset(k, 0, count);
  if (z) k[SDLK_z] = 1;
}

// Lets go of the key and reads the release, so the next press counts as a new one.
inline void release() {
  keys(false);
  gfx::readKeys();
  gfx::keyPressed(SDLK_z);
}

// One press of the action key in free walking: the object probes run from the current pose.
inline void act() {
  ftime = foldTime = 0;  // no time passes, so the press does not move the player
  keys(true);
  gameinput();
  release();
}

// One frame as the loop runs it, with the player standing still and every box read at once.
// A fade finishes in the frame after it starts, the way the renderer ends it two seconds later.
inline void frame() {
  if (rendermode == 4) {
    game.state += 1;
    game.statedelay = fadein ? 0 : 30;
    rendermode = fadein ? 0 : 3;
  }
  if (game.gamemode == 1 && game.textboxon) {
    keys(game.textboxtype == 2);
    textboxinput();
    release();
  }
  game.updatestate();
  game.checktrigger(int(posX), int(posY));
}

// Frames until the script reaches `stop`, or (with no stop) until walking resumes with the
// script parked. Returns the frames run, or -1 after a failure.
inline int until(int stop = -1) {
  for (int frames = 1; frames < 5000; frames++) {
    frame();
    if (stop >= 0 && game.state == stop) return frames;
    if (stop < 0 && game.state == 0 && !game.textboxon && game.gamemode == 0) return frames;
  }
  ADD_FAILURE() << "never got there; state " << game.state;
  return -1;
}

// Stands the player in the middle of a cell and runs the frame that checks its trigger.
inline void stepon(int x, int y) {
  moveto(x + 0.5, y + 0.5);
  sound_walk(false);
  game.checktrigger(x, y);
}

// "state label" of every object on one cell.
inline std::vector<std::string> objectsat(int x, int y) {
  std::vector<std::string> r;
  for (int i = 0; i < game.numobjects; i++)
    if (game.object[i].x == x && game.object[i].y == y)
      r.push_back(std::to_string(game.object[i].state) + " " + game.object[i].label);
  return r;
}

// States of the triggers on one cell, in the order they were added.
inline std::vector<int> triggersat(int x, int y) {
  std::vector<int> r;
  for (int i = 0; i < game.numtriggers; i++)
    if (game.trigger[i].x == x && game.trigger[i].y == y) r.push_back(game.trigger[i].state);
  return r;
}

// "x,y" of each sprite with a texture, as stored.
inline std::vector<std::string> spritesof(int texnum) {
  std::vector<std::string> r;
  for (int i = 0; i < numsprites; i++)
    if (sprite[i].texnum == texnum) {
      char buf[40];
      std::snprintf(buf, sizeof buf, "%.2f,%.2f", sprite[i].x, sprite[i].y);
      r.push_back(buf);
    }
  return r;
}

// A fresh story at a state, on an open empty grid; saves land in a scratch folder.
class Play : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    gfx::screen(320, 240, false, "t");
    home() = std::filesystem::current_path();
    // One folder per process, so the chapter tests may run side by side.
    std::string dir = scratchdir("chapter_play_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir + "/data");
    std::filesystem::current_path(dir);
  }
  static void TearDownTestSuite() { std::filesystem::current_path(home()); }
  static std::filesystem::path& home() {
    static std::filesystem::path p;
    return p;
  }

  void start(int state) {
    game = gameclass();
    game.state = state;
    game.gamemode = 2;  // how a continued game starts
    rendermode = 3;
    backdrop = 0;
    numsprites = 0;
    optiondelay = 0;
    for (int x = 0; x < MAPSIZE; x++)
      for (int y = 0; y < MAPSIZE; y++) worldMap[x][y] = 0;
    changedir(-realdir);
    changedir(1.0);
    moveto(0.5, 0.5);  // clear of every trigger
    release();
  }

  static int saved() {
    std::ifstream f("data/save.dat");
    int s = -1;
    f >> s;
    return s;
  }
};

}  // namespace play
