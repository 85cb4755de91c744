// Captions: one row for every sound, a caption shown while its sound is heard, and the lines
// drawn clear of the prompt bar and the text box, or not at all with the setting off.
#include <gtest/gtest.h>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>
#include "audio/audio.h"
#include "audio/captions.h"
#include "gfx/datadir.h"
#include "gfx/frameclock.h"
#include "gfx/gfx.h"
#include "player/player.h"
#include "render/render.h"
#include "shell/settings.h"
#include "shell/shell.h"
#include "story/game.h"
#include "world/textures.h"
#include "world/world.h"

namespace {

std::vector<std::string> now() {
  const char* lines[MAXCAPTIONS + 4];
  int n = captionsnow(lines, MAXCAPTIONS + 4);
  return std::vector<std::string>(lines, lines + n);
}

std::string caption(SoundFamily family, int number) {
  const CaptionRow* row = captionrow(family, number);
  return row && row->caption ? row->caption : "";
}

TEST(CaptionTable, OneShortRowForEverySound) {
  const struct { SoundFamily family; int count; } families[] = {
      {FAMILY_PLACED, SOUNDCOUNT}, {FAMILY_EFFECT, EFFECTCOUNT}, {FAMILY_STEPS, 2}};
  int total = 0;
  for (const auto& f : families) {
    for (int n = 0; n < f.count; n++) {
      int rows = 0;
      for (int i = 0; i < CAPTIONROWCOUNT; i++)
        rows += captiontable[i].family == f.family && captiontable[i].number == n;
      EXPECT_EQ(rows, 1) << "family " << f.family << " sound " << n;
    }
    total += f.count;
  }
  EXPECT_EQ(CAPTIONROWCOUNT, total);
  std::set<std::string> seen;
  for (int i = 0; i < CAPTIONROWCOUNT; i++) {
    const CaptionRow& row = captiontable[i];
    if (!row.caption) continue;
    std::string c = row.caption;
    EXPECT_LE((int)c.size(), CAPTIONWIDTH) << c;
    EXPECT_TRUE(c.front() == '[' && c.back() == ']') << c;
    EXPECT_GE(row.shownms, 0) << c;
    if (row.family == FAMILY_PLACED && row.shownms == 0) {
      EXPECT_GT(row.range, 0) << c << ": a loop";
    }
  }
  // What the story plays carries meaning: the clock, the prisoner, doors, the bookcase, the cues.
  for (int i : {SOUND_PRISONER, SOUND_CLOCK, SOUND_DOOR, SOUND_BOOKCASE})
    EXPECT_NE(caption(FAMILY_PLACED, i), "") << "placed " << i;
  for (int n = 0; n < EFFECTCOUNT; n++) EXPECT_NE(caption(FAMILY_EFFECT, n), "") << "effect " << n;
}

// Off without a settings file, on only when it says so.
TEST(CaptionSetting, OnlyCaptionsOnTurnsThemOn) {
  const struct { const char* line; bool on; } cases[] = {
      {"", false}, {"captions = on", true}, {"captions = off", false}};
  for (const auto& c : cases) {
    settings = Settings();
    std::ostringstream report;
    ASSERT_TRUE(parsesettings(c.line, "settings.ini", settings, report)) << c.line;
    captionson = !c.on;
    applysettings();
    EXPECT_EQ(captionson, c.on) << c.line;
  }
  settings = Settings();
  applysettings();
}

class Captions : public ::testing::Test {
 protected:
  void SetUp() override {
    resetcaptions();
    ftime = foldTime = 1000;
    set_playerpos(21.5f, 19.5f, -1.0f, 0.0f);  // in the bedroom, by the clock
  }
  void TearDown() override { resetcaptions(); }
};

// An effect's caption shows from its start for its time, and goes at once when it stops.
TEST_F(Captions, AnEffectIsCaptionedFromItsStartForItsTime) {
  const std::string scream = caption(FAMILY_EFFECT, CUE_SCREAM);
  const int shown = captionrow(FAMILY_EFFECT, CUE_SCREAM)->shownms;
  EXPECT_TRUE(now().empty());
  play_effect(CUE_SCREAM);
  EXPECT_EQ(now(), std::vector<std::string>{scream});
  ftime += shown - 1;
  EXPECT_EQ(now(), std::vector<std::string>{scream});
  ftime += 1;
  EXPECT_TRUE(now().empty());

  play_effect(CUE_SCREAM);
  stop_effect(CUE_SCREAM);
  EXPECT_TRUE(now().empty());
  play_effect(CUE_FLIGHT);
  stopchannels();
  EXPECT_TRUE(now().empty());
}

// The clock is captioned while it ticks and the player is in hearing range, never while it
// is only placed, and not after it was stopped until it is placed again.
TEST_F(Captions, ALoopIsCaptionedWhileItIsHeardNearby) {
  const std::string clock = caption(FAMILY_PLACED, SOUND_CLOCK);
  const float range = captionrow(FAMILY_PLACED, SOUND_CLOCK)->range;
  place_sound(SOUND_CLOCK, 22.5f, 18.5f);
  EXPECT_TRUE(now().empty()) << "placed paused";
  activate_sound(SOUND_CLOCK);
  EXPECT_EQ(now(), std::vector<std::string>{clock});
  ftime += 60000;
  EXPECT_EQ(now(), std::vector<std::string>{clock}) << "a loop stays as long as it sounds";
  set_playerpos(22.5f + range + 0.5f, 18.5f, -1.0f, 0.0f);
  EXPECT_TRUE(now().empty()) << "out of range";
  set_playerpos(22.5f + range - 0.5f, 18.5f, -1.0f, 0.0f);
  EXPECT_EQ(now(), std::vector<std::string>{clock}) << "back in range";
  deactivate_sound(SOUND_CLOCK);
  EXPECT_TRUE(now().empty());
  activate_sound(SOUND_CLOCK);
  EXPECT_TRUE(now().empty()) << "a stopped sound stays silent until placed again";
}

// More sounds than lines: the newest starts are the ones shown, oldest first.
TEST_F(Captions, TheNewestSoundsWinTheLines) {
  play_effect(CUE_STORM);
  place_sound(SOUND_DOOR, 21.0f, 19.0f);
  activate_sound(SOUND_DOOR);
  play_effect(CUE_SCREAM);
  const char* lines[MAXCAPTIONS];
  ASSERT_EQ(captionsnow(lines, MAXCAPTIONS), MAXCAPTIONS);
  EXPECT_EQ(std::string(lines[MAXCAPTIONS - 1]), caption(FAMILY_EFFECT, CUE_SCREAM));
  EXPECT_EQ(std::string(lines[MAXCAPTIONS - 2]), caption(FAMILY_PLACED, SOUND_DOOR));
}

// Whole frames through the real frame composer, in free walking with an object prompt and a
// three-line box shown over the walk.
class CaptionFrames : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    gfx::screen(320, 240, false, "t");
    ASSERT_FALSE(loadtextures());  // tests run from the repository root
    loadmap("level1");
  }
  void SetUp() override {
    resetprogram();
    backdrop = 1;
    rendermode = 0;
    game.state = 0;
    game.gamemode = MODE_WALK;
    changedir(-realdir);
    moveto(11.5, 45.5);
    game.prompttime = 2;
    game.prompttext = "Open Door";
    game.settextbox("\xDB\xDB\xDB", 0, BOX_SHOWN, 180, false);
    game.addline("\xDB\xDB\xDB");
    game.addline("\xDB\xDB\xDB");
  }
  void TearDown() override { resetprogram(); }
  static std::vector<uint32_t> frame() {
    gamerender();
    std::vector<uint32_t> shot;
    for (int y = 0; y < 480; y++)
      for (int x = 0; x < 640; x++) shot.push_back(gfx::pixelAt(x, y));
    return shot;
  }
};

TEST_F(CaptionFrames, DrawnClearOfPromptAndBoxAndNotAtAllWhenOff) {
  frame();  // the buffer is refilled with the sky after a frame: the first one has none
  const std::vector<uint32_t> silent = frame();
  play_effect(CUE_STORM);
  play_effect(CUE_SCREAM);
  EXPECT_TRUE(frame() == silent) << "captions off: the frame does not change";

  captionson = true;
  const std::vector<uint32_t> captioned = frame();
  const int boxtop = 227 - 9 * game.numlines;
  int changed = 0;
  for (int i = 0; i < 640 * 480; i++) {
    if (captioned[i] == silent[i]) continue;
    changed++;
    int x = (i % 640) / 2, y = (i / 640) / 2;
    bool inprompt = x >= 10 && x <= 310 && y >= 10 && y <= 22;
    bool inbox = x >= 10 && x <= 310 && y >= boxtop && y <= 230;
    ASSERT_FALSE(inprompt || inbox) << "a caption touches " << x << "," << y;
  }
  EXPECT_GT(changed, 0);
  // Both lines are there, in the text colour on the dark band.
  const uint32_t ink = gfx::RGBtoINT(game.gettextcol(qglow / 4));
  for (int line = 0; line < 2; line++) {
    int inked = 0;
    for (int y = 27 + 13 * line; y < 35 + 13 * line; y++)
      for (int x = 0; x < 320; x++) inked += gfx::pixelAt(2 * x, 2 * y) == ink;
    EXPECT_GT(inked, 20) << "line " << line;
  }
}

}  // namespace
