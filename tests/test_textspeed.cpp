// The typing pace of text boxes: letters shown per frame at each text_speed, with and without
// the action key held, the default being the game's one letter a frame.
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include "gfx/gfx.h"
#include "render/render.h"
#include "shell/settings.h"
#include "shell/shell.h"
#include "story/game.h"

namespace {

const int LETTERS = 36;
const std::string BLOCK = "\xDB";  // a glyph that is ink over its whole cell
const int LINEY = 221;             // a one-line box's line

// Letters on screen now: a row through the line, in ink pixels, over a letter's width.
int lettersdrawn() {
  const uint32_t ink = gfx::RGBtoINT(gfx::RGB_White);
  int pixels = 0;
  for (int x = 0; x < 320; x++)
    if (gfx::pixelAt(2 * x, 2 * (LINEY + 4)) == ink) pixels++;
  return pixels / 8;
}

// Opens a one-line box of LETTERS blocks as a script step would, then runs frames as the
// frame loop does (draw, input, script step) and returns the letters drawn in each.
std::vector<int> reveal(int pace, bool held, int frames) {
  game = gameclass();
  game.gamemode = MODE_TEXT;
  game.state = 4499;
  qglow = 0;
  rendermode = 0;
  typingpace = pace;
  std::string text;
  for (int i = 0; i < LETTERS; i++) text += BLOCK;
  game.settextbox(text, 0, BOX_TYPED, 180, true);
  gfx::releaseKeys();
  gfx::forgetPresses();
  if (held) gfx::setKeyHeld(gfx::KEY_Z, true);
  std::vector<int> shown;
  for (int f = 0; f < frames; f++) {
    gfx::cls(gfx::RGB_Black);
    drawtextbox();
    shown.push_back(lettersdrawn());
    textboxinput();
    game.updatestate();
  }
  gfx::releaseKeys();
  typingpace = PACE_NORMAL;
  return shown;
}

struct PaceCase {
  const char* name;
  int pace;
  bool held;
  std::function<int(int)> rule;  // letters due on the n-th frame drawn (n from 1) before the cap
};

class TextSpeed : public ::testing::TestWithParam<PaceCase> {
 protected:
  static void SetUpTestSuite() { gfx::screen(320, 240, false, "t"); }
};

TEST_P(TextSpeed, RevealsAtItsPace) {
  const PaceCase& c = GetParam();
  std::vector<int> shown = reveal(c.pace, c.held, 50);
  for (int n = 1; n <= (int)shown.size(); n++)
    ASSERT_EQ(shown[n - 1], std::min(c.rule(n), LETTERS)) << c.name << " frame " << n;
}

// Normal is the rule the game has always had: the box opens empty, the count grows by one
// a frame, and a held action key adds eight more while letters are still hidden.
INSTANTIATE_TEST_SUITE_P(
    Paces, TextSpeed,
    ::testing::Values(
        PaceCase{"Normal", PACE_NORMAL, false, [](int n) { return n - 1; }},
        PaceCase{"NormalHeld", PACE_NORMAL, true, [](int n) { return 9 * (n - 1); }},
        PaceCase{"Slow", PACE_SLOW, false, [](int n) { return n / 2; }},
        PaceCase{"SlowHeld", PACE_SLOW, true, [](int n) { return 8 * (n - 1) + n / 2; }},
        PaceCase{"Fast", PACE_FAST, false, [](int n) { return 2 * (n - 1); }},
        PaceCase{"FastHeld", PACE_FAST, true, [](int n) { return 10 * (n - 1); }},
        PaceCase{"Instant", PACE_INSTANT, false, [](int) { return LETTERS; }}),
    [](const ::testing::TestParamInfo<PaceCase>& i) { return std::string(i.param.name); });

// Every text_speed value reaches the box's pace, and no settings file means today's pace.
TEST(TextSpeedSetting, EachValueSetsItsPace) {
  const struct { const char* line; int pace; } cases[] = {
      {"", PACE_NORMAL},
      {"text_speed = slow", PACE_SLOW},
      {"text_speed = normal", PACE_NORMAL},
      {"text_speed = fast", PACE_FAST},
      {"text_speed = instant", PACE_INSTANT},
  };
  for (const auto& c : cases) {
    settings = Settings();
    std::ostringstream report;
    ASSERT_TRUE(parsesettings(c.line, "settings.ini", settings, report)) << c.line;
    typingpace = -1;
    applysettings();
    EXPECT_EQ(typingpace, c.pace) << c.line;
  }
  settings = Settings();
  applysettings();
}

// An instant box can be closed on the first press: nothing is left typing.
TEST(TextSpeedInstant, ClosesOnTheFirstPress) {
  gfx::screen(320, 240, false, "t");
  reveal(PACE_INSTANT, false, 1);
  typingpace = PACE_INSTANT;
  drawtextbox();
  EXPECT_FALSE(game.texttyping);
  gfx::setKeyHeld(gfx::KEY_Z, true);
  textboxinput();
  EXPECT_FALSE(game.textboxon);
  EXPECT_EQ(game.state, 4500);
  gfx::releaseKeys();
  typingpace = PACE_NORMAL;
}

}  // namespace
