// Playing chapters of the story frame by frame through the real script, box and walking input.
#pragma once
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
#include "shell/shell.h"
#include "story/game.h"
#include "story/script.h"
#include "world/sprites.h"
#include "world/world.h"
#include "testutil.h"

namespace play {

inline void keys(bool z) {
  gfx::releaseKeys();
  if (z) gfx::setKeyHeld(gfx::KEY_Z, true);
}

// Lets go of the key and reads the release, so the next press counts as a new one.
inline void release() {
  keys(false);
  gfx::readKeys();
  gfx::keyPressed(gfx::KEY_Z);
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
// With `ran`, notes the state about to be dispatched (each state once per run of it).
inline void frame(std::vector<int>* ran = nullptr) {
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
  if (ran && game.state != 0 && game.statedelay <= 1 && (ran->empty() || ran->back() != game.state))
    ran->push_back(game.state);
  game.updatestate();
  game.checktrigger(int(posX), int(posY));
}

// Walking has resumed with the script parked and no box open.
inline bool parked() { return game.state == 0 && !game.textboxon && game.gamemode == 0; }

// Frames until the script reaches `stop`, or (with no stop) until walking resumes with the
// script parked, noting the states dispatched in `ran` when given. Returns the frames run, or
// -1 after a failure.
inline int until(int stop = -1, std::vector<int>* ran = nullptr) {
  for (int frames = 1; frames < 5000; frames++) {
    frame(ran);
    if (stop >= 0 && game.state == stop) return frames;
    if (stop < 0 && parked()) return frames;
  }
  ADD_FAILURE() << "never got there; state " << game.state;
  return -1;
}

// Holds exactly the named keys: 'z' the action key, 'd' down.
inline void hold(const std::string& held) {
  gfx::releaseKeys();
  for (char c : held) {
    if (c == 'z') gfx::setKeyHeld(gfx::KEY_Z, true);
    if (c == 'd') gfx::setKeyHeld(gfx::KEY_DOWN, true);
  }
}

// One press and release, through the real box input.
inline void press(const std::string& key) {
  hold(key);
  textboxinput();
  hold("");
  gfx::readKeys();
  gfx::keyPressed(gfx::KEY_Z);
  gfx::keyPressed(gfx::KEY_DOWN);
}

// One frame as the loop runs it, with the player standing still and no renderer: boxes are
// read at once and questions answered with `yes`. With `ran`, notes each state dispatched.
inline void readframe(bool yes, std::vector<int>* ran = nullptr) {
  if (game.gamemode == 1) {
    if (game.textboxon && game.textboxtype == 4) {
      // The cursor moves only once the input's repeat delay has run out.
      for (int tries = 0; !yes && game.choice == 0 && tries < 10; tries++) press("d");
      press("z");
    } else if (game.textboxon && game.textboxtype == 2) {
      press("z");
    } else {
      textboxinput();
    }
  }
  if (ran && game.state != 0 && (ran->empty() || ran->back() != game.state))
    ran->push_back(game.state);
  game.updatestate();
  game.checktrigger(int(posX), int(posY));
}

// Frames of `readframe` until walking resumes with the script parked, a fade starts (the
// renderer would finish it), or the script reaches `stop`. Returns the frames run, or -1.
inline int readscene(bool yes = true, int stop = -1, std::vector<int>* ran = nullptr) {
  for (int frames = 1; frames <= 3000; frames++) {
    readframe(yes, ran);
    if (game.state == stop) return frames;
    if (rendermode == 4) return frames;
    if (parked()) return frames;
  }
  ADD_FAILURE() << "the scene never ended; state " << game.state;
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

// "x,y state label" of every object, in table order.
inline std::vector<std::string> objects() {
  std::vector<std::string> r;
  for (int i = 0; i < game.numobjects; i++)
    r.push_back(std::to_string(game.object[i].x) + "," + std::to_string(game.object[i].y) + " " +
                std::to_string(game.object[i].state) + " " + game.object[i].label);
  return r;
}

// "x,y state" of every trigger, in table order.
inline std::vector<std::string> triggers() {
  std::vector<std::string> r;
  for (int i = 0; i < game.numtriggers; i++)
    r.push_back(std::to_string(game.trigger[i].x) + "," + std::to_string(game.trigger[i].y) +
                " " + std::to_string(game.trigger[i].state));
  return r;
}

// The state of the first object on a cell, 0 where there is none.
inline int objectat(int x, int y) {
  for (int i = 0; i < game.numobjects; i++)
    if (game.object[i].x == x && game.object[i].y == y) return game.object[i].state;
  return 0;
}

inline int spritecount(int texnum) {
  int n = 0;
  for (int i = 0; i < numsprites; i++) n += sprite[i].texnum == texnum;
  return n;
}

// Where a day begins: at Orlena's bedside, facing 0.
inline void expectbedside() {
  EXPECT_DOUBLE_EQ(posX, 23.5);
  EXPECT_DOUBLE_EQ(posY, 19.5);
  EXPECT_NEAR(realdir, 0.0, 1e-9);
}

// One cell as a set-up should leave it: its wall, its objects and its triggers.
struct Cell {
  int x, y, wall;
  std::vector<std::string> objects;
  std::vector<int> triggers;
};

inline void expectcells(const std::vector<Cell>& cells) {
  for (const Cell& c : cells) {
    std::string at = std::to_string(c.x) + "," + std::to_string(c.y);
    EXPECT_EQ(worldMap[c.x][c.y], c.wall) << at;
    EXPECT_EQ(objectsat(c.x, c.y), c.objects) << at;
    EXPECT_EQ(triggersat(c.x, c.y), c.triggers) << at;
  }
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
    resetprogram();
    game.state = state;
    game.gamemode = 2;  // how a continued game starts
    rendermode = 3;
    backdrop = 0;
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

// The same folder, for scenes read through with `readscene`: a fresh story with nothing
// running, the renderer idle and the player clear of every trigger.
class Scene : public Play {
 protected:
  void SetUp() override {
    resetprogram();
    for (int x = 0; x < MAPSIZE; x++)
      for (int y = 0; y < MAPSIZE; y++) worldMap[x][y] = 0;
    hold("");
    moveto(0.5, 0.5);
  }
};

}  // namespace play
