// The history of what was said: what it keeps through a stretch of the story, when H opens
// it, and the frame loop pausing under it and closing it with Escape without leaving the game.
#include "chapter_play.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include "gfx/datadir.h"
#include "gfx/frameclock.h"
#include "story/history.h"
#include "timedsteps.h"
#include "world/textures.h"

namespace {

using namespace play;

struct Said {
  int speaker;
  std::string text;
  bool operator==(const Said& o) const { return speaker == o.speaker && text == o.text; }
};
std::ostream& operator<<(std::ostream& os, const Said& s) {
  return os << s.speaker << " \"" << s.text << "\"";
}

std::vector<Said> kept() {
  std::vector<Said> out;
  for (const HistoryLine& l : history) out.push_back({l.speaker, l.text});
  return out;
}

class History : public Scene {};

// The opening as far as Emily slipping in: Jeff's thoughts in the lane, then the two of them
// at the front door, every line in order with its speaker. A new chapter starts empty.
TEST_F(History, KeepsTheOpeningInOrderUntilTheNextChapter) {
  game.state = 1;
  game.gamemode = 2;
  backdrop = 1;
  ASSERT_GT(readscene(), 0);
  const std::vector<Said> lane = {
      {0, "So this is where he brought her."},
      {0, "Her letter said to come at dusk,"},
      {0, "and to tell no one in the village."},
      {0, "A year since the wedding, and not"},
      {0, "one word from her until now."},
      {0, "If her lord should find me here..."},
      {0, "No. She sent for me. I will go on."},
  };
  EXPECT_EQ(kept(), lane);

  stepon(11, 34);
  ASSERT_GT(readscene(), 0);
  std::vector<Said> door = lane;
  for (const Said& s : std::vector<Said>{
           {1, "Inside, the halls are dark. Keep"},
           {1, "quiet, and do not call my name."},
           {0, "Emily, wait. The necklace I gave"},
           {0, "you, the silver one... you do not"},
           {0, "wear it any more?"},
           {0, "Whatever he has done to you, I will"},
           {0, "not leave this place without you."},
           {1, "Inside. You will know everything."},
           {1, "Count to ten, then follow me in."},
       })
    door.push_back(s);
  EXPECT_EQ(kept(), door);

  game.state = 200;  // the first day begins
  readframe(true);
  EXPECT_TRUE(history.empty());
}

// A question keeps the answer chosen, each way.
TEST_F(History, AQuestionKeepsTheAnswerChosen) {
  for (bool yes : {true, false}) {
    SetUp();
    game.state = 215;  // Orlena at the bookcase on the first day
    game.gamemode = 0;
    readscene(yes);
    std::vector<Said> first = kept();
    first.resize(std::min<size_t>(first.size(), 4));  // yes goes on through the passage
    EXPECT_EQ(first, (std::vector<Said>{{2, "One book sits out from the others,"},
                                         {2, "its spine worn smooth by a hand."},
                                         {2, "Move the book?"},
                                         {2, yes ? "> YES" : "> NO"}}))
        << (yes ? "yes" : "no");
  }
}

// H opens the history only in free walking with nothing running.
TEST_F(History, OpensOnlyWhileWalkingFreely) {
  const struct {
    const char* name;
    std::function<void()> setup;
    bool opens;
  } cases[] = {
      {"walking", [] {}, true},
      {"a box waits", [] { game.settextbox("Hush.", 1, BOX_TYPED, 180, true); }, false},
      {"a timed box over the walk", [] { game.settextbox("Hush.", 1, BOX_SHOWN, 180, false); }, false},
      {"a scene holds the player", [] { game.gamemode = MODE_LOCKED; game.state = 149; }, false},
      {"a state runs while walking", [] { game.state = 139; }, false},
      {"a fade", [] { rendermode = RENDER_FADE; }, false},
      {"the end screen", [] { game.gamemode = MODE_END; }, false},
  };
  for (const auto& c : cases) {
    SetUp();
    game.state = 0;
    game.gamemode = MODE_WALK;
    rendermode = 0;
    c.setup();
    gfx::releaseKeys();
    gfx::readKeys();
    gfx::keyPressed(gfx::KEY_H);
    gfx::setKeyHeld(gfx::KEY_H, true);
    EXPECT_EQ(openhistory(), c.opens) << c.name;
    EXPECT_EQ(historyopen, c.opens) << c.name;
    historyopen = false;
    gfx::releaseKeys();
    rendermode = 0;
  }
}

// One frame of the open panel with exactly `key` held, after a frame with nothing held.
void panelframe(int key) {
  gfx::releaseKeys();
  historyframe();
  gfx::setKeyHeld(key, true);
  historyframe();
  gfx::releaseKeys();
}

// Up goes back through older lines as far as the oldest on the top row; Down comes back to
// the newest on the bottom row and no further; H closes.
TEST_F(History, ScrollsWithinItsLines) {
  for (int lines : {HISTORYROWS - 3, HISTORYROWS + 5}) {
    SetUp();
    for (int i = 0; i < lines; i++) history.push_back({"line " + std::to_string(i), i % 3});
    historyopen = true;
    historyscroll = 0;
    const int most = std::max(0, lines - HISTORYROWS);
    for (int i = 0; i < most + 3; i++) panelframe(gfx::KEY_UP);
    EXPECT_EQ(historyscroll, most) << lines << " lines";
    for (int i = 0; i < most + 3; i++) panelframe(gfx::KEY_DOWN);
    EXPECT_EQ(historyscroll, 0) << lines << " lines";
    panelframe(gfx::KEY_H);
    EXPECT_FALSE(historyopen);
  }
}

// The newest line stands on the bottom row of the panel in its speaker's colour, and the row
// above holds the line before it in the other speaker's.
TEST_F(History, DrawsTheNewestLineAtTheBottomInItsSpeakersColour) {
  const std::string block = "\xDB\xDB";
  history = {{block, 1}, {block, 2}};
  historyscroll = 0;
  qglow = 0;
  drawhistory();
  auto at = [](int row) { return gfx::pixelAt(2 * 160, 2 * (28 + 9 * row + 4)); };
  EXPECT_EQ(at(HISTORYROWS - 1), gfx::RGBtoINT(voicecolour(2, 0)));
  EXPECT_EQ(at(HISTORYROWS - 2), gfx::RGBtoINT(voicecolour(1, 0)));
  EXPECT_EQ(at(HISTORYROWS - 3), gfx::RGBtoINT(gfx::RGB_Textbox));
}

// The real frame loop on the virtual clock: H opens the panel while walking; under it Up
// scrolls instead of walking, a trigger under the player waits, the script does not step;
// Escape closes it and play goes on without leaving; the walk after it moves by one frame's
// time; a later Escape held leaves as always.
TEST_F(History, TheLoopPausesUnderItAndEscapeOnlyClosesIt) {
  const std::string chapterdata = gfx::datadir;
  gfx::datadir = std::string(ORLENA_SOURCE_DIR) + "/data";  // the fixture works in a scratch folder
  ASSERT_FALSE(loadtextures());
  loadmap("level1");
  gfx::datadir = chapterdata;
  resetprogram();
  game.state = 0;
  game.gamemode = MODE_WALK;
  rendermode = 0;
  backdrop = 1;
  changedir(-realdir);
  changedir(QUARTER);  // up the garden path towards the front door
  moveto(11.5, 45.5);
  for (int i = 0; i < 30; i++) history.push_back({"said " + std::to_string(i), 0});
  gfx::useVirtualClock(true);

  using Step = TimedStep;
  std::vector<Step> steps;
  const uint32_t started = gfx::getTicks();
  double x0 = 0, y0 = 0, walked = 0;
  int glow = 0;
  bool left = false;
  steps = {
      {200, [] { gfx::setKeyHeld(gfx::KEY_H, true); gfx::pushKeyDown(gfx::KEY_H); }, false},
      {400, [&] {
         EXPECT_TRUE(historyopen);
         gfx::setKeyHeld(gfx::KEY_H, false);
         gfx::pushKeyUp(gfx::KEY_H);
         x0 = posX;
         y0 = posY;
         glow = qglow;
         game.addtrigger(int(posX), int(posY), 4700);
         gfx::setKeyHeld(gfx::KEY_UP, true);
         gfx::pushKeyDown(gfx::KEY_UP);
       }, false},
      {2400, [&] {
         EXPECT_TRUE(historyopen);
         EXPECT_EQ(historyscroll, 1) << "one press scrolls one line";
         EXPECT_EQ(posX, x0);
         EXPECT_EQ(posY, y0);
         EXPECT_EQ(game.state, 0) << "the trigger waits";
         EXPECT_EQ(qglow, glow) << "the logic step waits";
         game.removetrigger(4700);
         gfx::setKeyHeld(gfx::KEY_UP, false);
         gfx::pushKeyUp(gfx::KEY_UP);
         gfx::setKeyHeld(gfx::KEY_ESCAPE, true);
         gfx::pushKeyDown(gfx::KEY_ESCAPE);
       }, false},
      {2700, [&] {  // Escape still held, events arriving: still playing
         EXPECT_FALSE(historyopen);
         gfx::pushKeyDown(gfx::KEY_LSHIFT);
       }, false},
      {2900, [&] {
         EXPECT_FALSE(historyopen);
         gfx::setKeyHeld(gfx::KEY_ESCAPE, false);
         gfx::pushKeyUp(gfx::KEY_ESCAPE);
         x0 = posX;
         y0 = posY;
         gfx::setKeyHeld(gfx::KEY_UP, true);
         gfx::pushKeyDown(gfx::KEY_UP);
       }, false},
      {3000, [&] {
         walked = std::hypot(posX - x0, posY - y0);
         gfx::setKeyHeld(gfx::KEY_UP, false);
         left = true;
         gfx::setKeyHeld(gfx::KEY_ESCAPE, true);
         gfx::pushKeyDown(gfx::KEY_ESCAPE);
       }, false},
  };
  runtimedsteps(steps, started);
  for (const Step& s : steps) EXPECT_TRUE(s.done) << s.at;
  EXPECT_TRUE(left) << "the loop ended before the last Escape";
  // A tenth of a second of walking at 4 units a second is under half a unit; the 2.5 s the
  // panel stood open, had the clock jumped, would add ten units.
  EXPECT_GT(walked, 0.0);
  EXPECT_LT(walked, 1.0);
}

}  // namespace
