// Keys, actions and their bindings, and the gamepad, through the real input handlers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>

#include "gfx/gfx.h"
#include "player/player.h"
#include "render/render.h"
#include "shell/settings.h"
#include "story/game.h"
#include "story/history.h"
#include "world/world.h"

namespace {

class Input : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    // The headless window never has the focus, without which SDL keeps a pad's input back.
    setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
    gfx::screen(320, 240, false, "t");
  }
  void SetUp() override {
    gfx::resetBindings();
    gfx::flushEvents();
    gfx::releaseKeys();
    gfx::readKeys();
    gfx::forgetPresses();
  }
  void TearDown() override {
    gfx::resetBindings();
    gfx::releaseKeys();
  }
};

TEST_F(Input, KeyNames) {
  struct Case { const char* name; int key; };
  const Case cases[] = {{"up", gfx::KEY_UP},         {"w", gfx::KEY_W},
                        {"return", gfx::KEY_RETURN}, {"enter", gfx::KEY_RETURN},
                        {"space", gfx::KEY_SPACE},   {"z", gfx::KEY_Z},
                        {"0", gfx::KEY_0},           {"pad_south", gfx::KEY_PAD_SOUTH},
                        {"pad_north", gfx::KEY_PAD_NORTH},
                        {"Up", -1},                  {"", -1},
                        {"f13", -1}};
  for (const Case& c : cases) EXPECT_EQ(gfx::keyFromName(c.name), c.key) << c.name;
  // Every key has a name of its own that reads back as that key.
  for (int k = 0; k < gfx::KEY_COUNT; k++) EXPECT_EQ(gfx::keyFromName(gfx::keyName(k)), k) << k;
  EXPECT_EQ(gfx::keyName(-1), "unknown");
  EXPECT_EQ(gfx::actionFromName("use"), gfx::ACTION_USE);
  EXPECT_EQ(gfx::actionFromName("history"), gfx::ACTION_HISTORY);
  EXPECT_EQ(gfx::actionFromName("jump"), -1);
}

TEST_F(Input, AKeyBelongsToOneActionUntilReset) {
  EXPECT_EQ(gfx::actionOfKey(gfx::KEY_W), -1);
  gfx::bindKey(gfx::ACTION_FORWARD, gfx::KEY_W);
  gfx::bindKey(gfx::ACTION_FORWARD, gfx::KEY_SPACE);  // taken from use
  EXPECT_EQ(gfx::actionOfKey(gfx::KEY_W), gfx::ACTION_FORWARD);
  EXPECT_EQ(gfx::actionOfKey(gfx::KEY_SPACE), gfx::ACTION_FORWARD);
  EXPECT_EQ(gfx::actionOfKey(gfx::KEY_UP), gfx::ACTION_FORWARD) << "the default stays";
  gfx::setKeyHeld(gfx::KEY_SPACE, true);
  gfx::readKeys();
  EXPECT_TRUE(gfx::actionDown(gfx::ACTION_FORWARD));
  EXPECT_FALSE(gfx::actionDown(gfx::ACTION_USE));
  gfx::unbindKey(gfx::KEY_UP);
  EXPECT_EQ(gfx::actionOfKey(gfx::KEY_UP), -1);
  gfx::resetBindings();
  EXPECT_EQ(gfx::actionOfKey(gfx::KEY_W), -1);
  EXPECT_EQ(gfx::actionOfKey(gfx::KEY_UP), gfx::ACTION_FORWARD);
  EXPECT_TRUE(gfx::actionDown(gfx::ACTION_USE));
}

// As "keyPressed(z) || keyPressed(space)": a press of z leaves space's memory alone, so
// space held with it is reported by the next call once z is let go.
TEST_F(Input, ActionPressedStopsAtTheFirstKeyThatReports) {
  gfx::setKeyHeld(gfx::KEY_Z, true);
  gfx::setKeyHeld(gfx::KEY_SPACE, true);
  gfx::readKeys();
  EXPECT_TRUE(gfx::actionPressed(gfx::ACTION_USE));
  EXPECT_TRUE(gfx::actionPressed(gfx::ACTION_USE));  // z reported, space now
  EXPECT_FALSE(gfx::actionPressed(gfx::ACTION_USE));
  gfx::setKeyHeld(gfx::KEY_Z, false);
  EXPECT_FALSE(gfx::actionPressed(gfx::ACTION_USE));
  gfx::setKeyHeld(gfx::KEY_Z, true);
  EXPECT_TRUE(gfx::actionPressed(gfx::ACTION_USE));
}

// Pad events through the platform's queue become pad keys, and the pad keys default actions.
TEST_F(Input, GamepadEventsPressPadKeys) {
  struct Case {
    const char* name;
    std::function<void()> push;
    int key;     // the pad key reported down, or -1 for none
    int action;  // its action
  };
  auto button = [](int key, bool down) { return [=] { gfx::pushPadButton(key, down); }; };
  const Case cases[] = {
      {"d-pad up", button(gfx::KEY_PAD_UP, true), gfx::KEY_PAD_UP, gfx::ACTION_FORWARD},
      {"d-pad up let go", button(gfx::KEY_PAD_UP, false), -1, -1},
      {"d-pad left", button(gfx::KEY_PAD_LEFT, true), gfx::KEY_PAD_LEFT, gfx::ACTION_LEFT},
      {"d-pad down with left", button(gfx::KEY_PAD_DOWN, true), gfx::KEY_PAD_DOWN,
       gfx::ACTION_BACK},
      {"d-pad left let go", button(gfx::KEY_PAD_LEFT, false), -1, -1},
      {"d-pad down let go", button(gfx::KEY_PAD_DOWN, false), -1, -1},
      {"stick pushed up", [] { gfx::pushPadAxis(1, -30000); }, gfx::KEY_PAD_UP,
       gfx::ACTION_FORWARD},
      {"stick nearly centred", [] { gfx::pushPadAxis(1, -8000); }, -1, -1},
      {"stick right", [] { gfx::pushPadAxis(0, 20000); }, gfx::KEY_PAD_RIGHT,
       gfx::ACTION_RIGHT},
      {"stick centred", [] { gfx::pushPadAxis(0, 0); }, -1, -1},
      {"south button", button(gfx::KEY_PAD_SOUTH, true), gfx::KEY_PAD_SOUTH, gfx::ACTION_USE},
      {"south let go", button(gfx::KEY_PAD_SOUTH, false), -1, -1},
      {"east button", button(gfx::KEY_PAD_EAST, true), gfx::KEY_PAD_EAST, gfx::ACTION_ESCAPE},
      {"start button", button(gfx::KEY_PAD_START, true), gfx::KEY_PAD_START,
       gfx::ACTION_ESCAPE},
      {"back button", button(gfx::KEY_PAD_BACK, true), gfx::KEY_PAD_BACK, gfx::ACTION_MAP},
      {"north button", button(gfx::KEY_PAD_NORTH, true), gfx::KEY_PAD_NORTH,
       gfx::ACTION_HISTORY},
      {"west button: no action by default", button(gfx::KEY_PAD_WEST, true), gfx::KEY_PAD_WEST,
       -1},
      {"guide button: no action by default", button(gfx::KEY_PAD_GUIDE, true),
       gfx::KEY_PAD_GUIDE, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.push();
    int key = -1;
    gfx::EventKind ev = gfx::nextEvent(key);
    if (c.key < 0) {
      EXPECT_EQ(ev, gfx::EV_OTHER);
      continue;
    }
    ASSERT_EQ(ev, gfx::EV_KEYDOWN);
    EXPECT_EQ(key, c.key);
    EXPECT_TRUE(gfx::keyDown(key));
    EXPECT_EQ(gfx::actionOfKey(key), c.action);
  }
  EXPECT_FALSE(gfx::keyDown(gfx::KEY_PAD_UP));
  EXPECT_FALSE(gfx::keyDown(gfx::KEY_PAD_SOUTH));
  // East and Start are held: the frame's quit check sees Escape until both are let go.
  gfx::pushPadAxis(0, 100);
  EXPECT_TRUE(gfx::done(true, false));
  gfx::pushPadButton(gfx::KEY_PAD_START, false);
  EXPECT_TRUE(gfx::done(true, false));
  gfx::pushPadButton(gfx::KEY_PAD_EAST, false);
  EXPECT_FALSE(gfx::done(true, false));
  // A pad pulled out lets go of what it held.
  gfx::pushPadButton(gfx::KEY_PAD_SOUTH, true);
  gfx::flushEvents();
  ASSERT_TRUE(gfx::keyDown(gfx::KEY_PAD_SOUTH));
  gfx::pushPadGone();
  gfx::flushEvents();
  for (int k = gfx::KEY_PAD_UP; k < gfx::KEY_COUNT; k++) EXPECT_FALSE(gfx::keyDown(k)) << k;
}

// A pad plugged in during play, through the platform's own virtual pad: its buttons by place
// and its stick press pad keys, a second pad waits while the first drives, and the pad pulled
// out lets go of what it held.
TEST_F(Input, APadPluggedInDuringPlayDrivesUntilItIsPulledOut) {
  auto pressed = [] {  // the pad keys pressed by what is in the queue now
    std::vector<int> keys;
    int key = -1;
    for (gfx::EventKind ev; (ev = gfx::nextEvent(key)) != gfx::EV_NONE;)
      if (ev == gfx::EV_KEYDOWN && key >= gfx::KEY_PAD_UP) keys.push_back(key);
    return keys;
  };
  const int first = gfx::attachTestPad();
  ASSERT_GE(first, 0) << "no virtual pad on this platform";
  pressed();
  struct Case { const char* name; int button; int axis, value; std::vector<int> keys; };
  const Case cases[] = {
      {"south", gfx::KEY_PAD_SOUTH, -1, 0, {gfx::KEY_PAD_SOUTH}},
      {"east", gfx::KEY_PAD_EAST, -1, 0, {gfx::KEY_PAD_EAST}},
      {"west", gfx::KEY_PAD_WEST, -1, 0, {gfx::KEY_PAD_WEST}},
      {"north", gfx::KEY_PAD_NORTH, -1, 0, {gfx::KEY_PAD_NORTH}},
      {"back", gfx::KEY_PAD_BACK, -1, 0, {gfx::KEY_PAD_BACK}},
      {"start", gfx::KEY_PAD_START, -1, 0, {gfx::KEY_PAD_START}},
      {"guide", gfx::KEY_PAD_GUIDE, -1, 0, {gfx::KEY_PAD_GUIDE}},
      {"d-pad left", gfx::KEY_PAD_LEFT, -1, 0, {gfx::KEY_PAD_LEFT}},
      {"stick up", -1, 1, -30000, {gfx::KEY_PAD_UP}},
      {"stick right", -1, 0, 32767, {gfx::KEY_PAD_RIGHT}},
      {"stick barely off centre", -1, 0, 9000, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.button >= 0) gfx::testPadButton(first, c.button, true);
    else gfx::testPadAxis(first, c.axis, c.value);
    EXPECT_EQ(pressed(), c.keys);
    for (int k : c.keys) EXPECT_TRUE(gfx::keyDown(k));
    if (c.button >= 0) gfx::testPadButton(first, c.button, false);
    else gfx::testPadAxis(first, c.axis, 0);
    EXPECT_EQ(pressed(), std::vector<int>{});
    // SDL holds a guide button down for at least a quarter second, so the system sees it.
    if (c.button == gfx::KEY_PAD_GUIDE) {
      gfx::delay(300);
      pressed();
    }
    for (int k : c.keys) EXPECT_FALSE(gfx::keyDown(k)) << "let go";
  }

  const int second = gfx::attachTestPad();
  ASSERT_GE(second, 0);
  pressed();
  gfx::testPadButton(second, gfx::KEY_PAD_SOUTH, true);
  EXPECT_EQ(pressed(), std::vector<int>{}) << "the second pad waits while the first drives";
  gfx::testPadButton(second, gfx::KEY_PAD_SOUTH, false);
  pressed();

  gfx::testPadButton(first, gfx::KEY_PAD_SOUTH, true);
  gfx::testPadAxis(first, 1, 32767);
  std::vector<int> both = pressed();
  std::sort(both.begin(), both.end());
  EXPECT_EQ(both, (std::vector<int>{gfx::KEY_PAD_DOWN, gfx::KEY_PAD_SOUTH}));
  gfx::detachTestPad(first);
  pressed();
  EXPECT_FALSE(gfx::keyDown(gfx::KEY_PAD_SOUTH)) << "the pad pulled out lets go";
  EXPECT_FALSE(gfx::keyDown(gfx::KEY_PAD_DOWN));

  gfx::testPadButton(second, gfx::KEY_PAD_NORTH, true);
  EXPECT_EQ(pressed(), std::vector<int>{gfx::KEY_PAD_NORTH}) << "the pad left drives now";
  gfx::testPadButton(second, gfx::KEY_PAD_NORTH, false);
  gfx::detachTestPad(second);
  pressed();
  EXPECT_FALSE(gfx::keyDown(gfx::KEY_PAD_NORTH));
}

// A held key's repeats are not presses: a held Escape is one Escape, a held Down one step.
TEST_F(Input, AKeysAutoRepeatIsNeverANewPress) {
  gfx::pushKeyDown(gfx::KEY_DOWN);
  for (int i = 0; i < 5; i++) gfx::pushKeyRepeat(gfx::KEY_DOWN);
  gfx::pushKeyUp(gfx::KEY_DOWN);
  int downs = 0, key = -1;
  for (gfx::EventKind ev; (ev = gfx::nextEvent(key)) != gfx::EV_NONE;)
    downs += ev == gfx::EV_KEYDOWN;
  EXPECT_EQ(downs, 1);
}

// Each key_* setting binds its key to its action and to no other: the key leaves the action
// it had, and the action keeps its other keys. No setting keeps the defaults.
TEST_F(Input, SettingKeysBindToTheirActionOnly) {
  struct Case {
    const char* line;
    int key;     // the key the line names
    int action;  // the only action it does afterwards
    int kept;    // another key that still does that action, or -1
  };
  const Case cases[] = {
      {"", gfx::KEY_H, gfx::ACTION_HISTORY, gfx::KEY_PAD_NORTH},
      {"", gfx::KEY_TAB, gfx::ACTION_MAP, gfx::KEY_PAD_BACK},
      {"key_forward = w", gfx::KEY_W, gfx::ACTION_FORWARD, gfx::KEY_UP},
      {"key_back = s", gfx::KEY_S, gfx::ACTION_BACK, gfx::KEY_DOWN},
      {"key_left = a", gfx::KEY_A, gfx::ACTION_LEFT, gfx::KEY_LEFT},
      {"key_right = d", gfx::KEY_D, gfx::ACTION_RIGHT, gfx::KEY_RIGHT},
      {"key_act = e", gfx::KEY_E, gfx::ACTION_USE, gfx::KEY_Z},
      {"key_escape = q", gfx::KEY_Q, gfx::ACTION_ESCAPE, gfx::KEY_ESCAPE},
      {"key_map = m", gfx::KEY_M, gfx::ACTION_MAP, gfx::KEY_TAB},
      {"key_history = return", gfx::KEY_RETURN, gfx::ACTION_HISTORY, gfx::KEY_H},
      {"key_map = h", gfx::KEY_H, gfx::ACTION_MAP, gfx::KEY_TAB},  // h leaves the history
      {"key_history = tab", gfx::KEY_TAB, gfx::ACTION_HISTORY, gfx::KEY_H},  // tab leaves the map
      {"key_history = space", gfx::KEY_SPACE, gfx::ACTION_HISTORY, gfx::KEY_PAD_NORTH},
      {"key_map = pad_north", gfx::KEY_PAD_NORTH, gfx::ACTION_MAP, gfx::KEY_PAD_BACK},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    settings = Settings();
    std::ostringstream report;
    ASSERT_TRUE(parsesettings(c.line, "settings.ini", settings, report));
    gfx::resetBindings();
    bindsettingkeys();
    for (int key : {c.key, c.kept}) {
      SCOPED_TRACE(gfx::keyName(key));
      gfx::releaseKeys();
      gfx::setKeyHeld(key, true);
      gfx::readKeys();
      for (int a = 0; a < gfx::ACTION_COUNT; a++)
        EXPECT_EQ(gfx::actionDown(gfx::Action(a)), a == c.action) << "action " << a;
    }
  }
  settings = Settings();
}

// The pad's north button opens the history while walking and closes it on its next press,
// as H does; holding it across the frames does neither twice.
TEST_F(Input, PadNorthOpensAndClosesTheHistory) {
  game = gameclass();
  game.gamemode = MODE_WALK;
  game.state = 0;
  rendermode = 0;
  historyopen = false;
  auto north = [](bool down) {
    gfx::pushPadButton(gfx::KEY_PAD_NORTH, down);
    gfx::flushEvents();
    gfx::readKeys();
  };
  EXPECT_FALSE(openhistory()) << "nothing pressed";
  north(true);
  EXPECT_TRUE(openhistory());
  ASSERT_TRUE(historyopen);
  historyframe();
  EXPECT_TRUE(historyopen) << "the press that opened it does not close it";
  north(false);
  historyframe();
  EXPECT_TRUE(historyopen);
  north(true);
  historyframe();
  EXPECT_FALSE(historyopen);
  EXPECT_FALSE(openhistory()) << "the press that closed it does not open it again";
  north(false);
  clearhistory();
}

// One frame of free walking from (10.5, 10.5) facing west in an open field.
double walkedwest(std::function<void()> hold) {
  std::memset(worldMap, 0, sizeof worldMap);
  std::memset(floorMap, 0, sizeof floorMap);
  game.numobjects = 0;
  posX = posY = 10.5;
  dirX = -1; dirY = 0; planeX = 0; planeY = 0.66; realdir = 0;
  foldTime = 1000;
  ftime = 1100;
  gfx::releaseKeys();
  hold();
  gameinput();
  return 10.5 - posX;
}

TEST_F(Input, BoundKeysAndThePadWalkAsTheArrowKeys) {
  double arrow = walkedwest([] { gfx::setKeyHeld(gfx::KEY_UP, true); });
  ASSERT_GT(arrow, 0.3);
  EXPECT_EQ(walkedwest([] { gfx::setKeyHeld(gfx::KEY_W, true); }), 0) << "w is not bound yet";
  gfx::bindKey(gfx::ACTION_FORWARD, gfx::KEY_W);
  EXPECT_EQ(walkedwest([] { gfx::setKeyHeld(gfx::KEY_W, true); }), arrow);
  EXPECT_EQ(walkedwest([] { gfx::pushPadButton(gfx::KEY_PAD_UP, true); gfx::flushEvents(); }), arrow);
  gfx::pushPadButton(gfx::KEY_PAD_UP, false);
  EXPECT_EQ(walkedwest([] { gfx::pushPadAxis(1, 32767); gfx::flushEvents(); }), -arrow);
  gfx::pushPadAxis(1, 0);
  gfx::flushEvents();
}

TEST_F(Input, BoundKeysAndThePadAnswerTextBoxes) {
  const int AFTER = 4500;
  auto openquestion = [&] {
    game = gameclass();
    game.gamemode = 1;
    rendermode = 0;
    optiondelay = 0;
    game.state = AFTER - 1;
    game.settextbox("Go in?", 0, 4, 180, true);
    game.nostate = 4600;
  };
  gfx::bindKey(gfx::ACTION_USE, gfx::KEY_RETURN);
  gfx::bindKey(gfx::ACTION_BACK, gfx::KEY_S);
  struct Case { const char* name; int move, confirm; int state; };
  const Case cases[] = {
      {"return confirms yes", -1, gfx::KEY_RETURN, AFTER},
      {"s moves to no, return confirms", gfx::KEY_S, gfx::KEY_RETURN, 4600},
      {"pad down moves to no, south confirms", gfx::KEY_PAD_DOWN, gfx::KEY_PAD_SOUTH, 4600},
      {"an unbound key does nothing", gfx::KEY_D, gfx::KEY_X, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    openquestion();
    gfx::releaseKeys();
    if (c.move >= 0) gfx::setKeyHeld(c.move, true);
    textboxinput();
    gfx::releaseKeys();
    gfx::setKeyHeld(c.confirm, true);
    textboxinput();
    gfx::releaseKeys();
    textboxinput();
    EXPECT_EQ(game.state, c.state);
  }
}

// Only src/gfx sees SDL: no other source names its headers, types or key numbers.
TEST(Seam, NothingOutsideGfxSeesSdl) {
  namespace fs = std::filesystem;
  const std::string sdl = "SDL";
  const std::regex leak("#\\s*include\\s*[<\"]" + sdl + "|" + sdl + "K_|" + sdl +
                        "_(Event|Surface|GetKeyState|PushEvent|PollEvent|Init)\\b|\\bUint8\\b");
  int files = 0;
  for (const char* dir : {"src", "tests", "tools"})
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(ORLENA_SOURCE_DIR) / dir)) {
      fs::path p = entry.path();
      std::string ext = p.extension().string();
      if (ext != ".cpp" && ext != ".h" && ext != ".inc") continue;
      std::string rel = fs::relative(p, ORLENA_SOURCE_DIR).generic_string();
      if (rel.rfind("src/gfx/", 0) == 0) continue;
      files++;
      std::ifstream in(p);
      std::string line;
      for (int n = 1; std::getline(in, line); n++)
        EXPECT_FALSE(std::regex_search(line, leak)) << rel << ":" << n << ": " << line;
    }
  EXPECT_GT(files, 10) << "the source tree was not found";
  std::ifstream header(fs::path(ORLENA_SOURCE_DIR) / "src/gfx/gfx.h");
  std::stringstream text;
  text << header.rdbuf();
  EXPECT_EQ(text.str().find(sdl + "_"), std::string::npos) << "gfx.h names an SDL type";
  EXPECT_EQ(text.str().find("std::map"), std::string::npos);
}

}  // namespace
