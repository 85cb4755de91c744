// Following a scene state by state, answering its questions, and checking its boxes' shapes.
#pragma once
#include "chapter_play.h"

namespace play {

// Frames until the script reaches `stop` or (with no stop) walking resumes with the script
// parked; the states dispatched on the way.
inline std::vector<int> trace(int stop = -1) {
  std::vector<int> ran;
  until(stop, &ran);
  return ran;
}

// Frames until a question box is open; the states dispatched on the way.
inline std::vector<int> toquestion() {
  std::vector<int> ran;
  for (int frames = 1; frames < 5000; frames++) {
    frame(&ran);
    if (game.textboxon && (game.textboxtype == 4 || game.textboxtype == 5)) return ran;
  }
  ADD_FAILURE() << "no question; state " << game.state;
  return ran;
}

// Answers the open question through the box input: down to NO first when `yes` is false.
inline void answer(bool yes) {
  if (!yes) {
    optiondelay = 0;
    gfx::releaseKeys();
    gfx::setKeyHeld(gfx::KEY_DOWN, true);
    textboxinput();
    gfx::releaseKeys();
    gfx::readKeys();
    gfx::keyPressed(gfx::KEY_DOWN);
  }
  keys(true);
  textboxinput();
  release();
}

inline std::vector<int> range(int from, int to) {
  std::vector<int> r;
  for (int s = from; s <= to; s++) r.push_back(s);
  return r;
}

inline void append(std::vector<int>& to, const std::vector<int>& more) {
  to.insert(to.end(), more.begin(), more.end());
}

// One box as its row has it.
struct BoxCase {
  int state, speaker, lines;
  int mode;  // gamemode after the body, from 7: 1 where the box or the row takes the input
};

// Runs each body alone from gamemode 7 and checks the kind-2 box it opens.
inline void checkboxes(const std::vector<BoxCase>& cases) {
  for (const BoxCase& c : cases) {
    game = gameclass();
    game.state = c.state;
    game.gamemode = 7;
    rendermode = 3;
    numsprites = 0;
    ASSERT_NE(statebody(c.state), nullptr) << c.state;
    statebody(c.state)();
    EXPECT_TRUE(game.textboxon) << c.state;
    EXPECT_EQ(game.textboxtype, 2) << c.state;
    EXPECT_EQ(game.speaker, c.speaker) << c.state;
    EXPECT_EQ(game.numlines, c.lines) << c.state;
    EXPECT_EQ(game.gamemode, c.mode) << c.state;
  }
}

}  // namespace play
