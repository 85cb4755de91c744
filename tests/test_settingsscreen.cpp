// The settings screen: its rows and keys, rebinding, leaving with "ask first", and the screen
// opened from the title menu and in play by the real loops.
#include "chapter_play.h"

#include <filesystem>
#include <functional>
#include "audio/audio.h"
#include "audio/captions.h"
#include "gfx/datadir.h"
#include "gfx/frameclock.h"
#include "lang/lang.h"
#include "shell/settings.h"
#include "shell/settingsscreen.h"
#include "story/history.h"
#include "timedsteps.h"
#include "world/textures.h"

namespace {

using namespace play;
namespace fs = std::filesystem;

std::string readfile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// Each test starts from no settings file, in a config folder of its own.
class Screen : public Scene {
 protected:
  void SetUp() override {
    Scene::SetUp();
    config = fs::absolute(scratchdir(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    loadsettings();
    gfx::resetBindings();
    applysettings();
  }
  void TearDown() override {
    unsetenv("XDG_CONFIG_HOME");
    settings = Settings();
    gfx::resetBindings();
    applysettings();
    gfx::releaseKeys();
  }
  std::string file() { return readfile(config + "/orlena/settings.ini"); }
  std::string config;
};

// One frame of the open screen with exactly `key` held, after a frame with nothing held.
void screenframe(int key) {
  gfx::releaseKeys();
  settingsframe();
  gfx::setKeyHeld(key, true);
  settingsframe();
  gfx::releaseKeys();
}

int rownamed(const std::string& label) {
  for (int i = 0; i < settingsrowcount(); i++)
    if (settingsrowtext(i).compare(0, label.size() + 1, label + ":") == 0 || settingsrowtext(i) == label) return i;
  ADD_FAILURE() << "no row " << label;
  return 0;
}

TEST_F(Screen, UpDownChooseLeftRightAndActChange) {
  settingsopen = true;
  settingsrow = 0;
  EXPECT_EQ(settingsrowtext(0), "Text speed: normal");
  screenframe(gfx::KEY_DOWN);
  screenframe(gfx::KEY_DOWN);
  EXPECT_EQ(settingsrow, 2);
  screenframe(gfx::KEY_UP);
  screenframe(gfx::KEY_UP);
  screenframe(gfx::KEY_UP);
  EXPECT_EQ(settingsrow, settingsrowcount() - 1) << "Up from the top goes round to the bottom";
  screenframe(gfx::KEY_DOWN);
  EXPECT_EQ(settingsrow, 0);

  struct Case { int key; const char* want; };
  const Case cases[] = {
      {gfx::KEY_RIGHT, "fast"}, {gfx::KEY_RIGHT, "instant"}, {gfx::KEY_RIGHT, "instant"},  // stops at the end
      {gfx::KEY_LEFT, "fast"},  {gfx::KEY_Z, "instant"},     {gfx::KEY_Z, "slow"},        // act goes round
  };
  for (const Case& c : cases) {
    screenframe(c.key);
    EXPECT_EQ(settingsrowtext(0), std::string("Text speed: ") + c.want) << gfx::keyName(c.key);
  }
  EXPECT_EQ(typingpace, PACE_SLOW) << "a change applies at once";
  EXPECT_EQ(file(), "text_speed = slow\n");

  screenframe(gfx::KEY_DOWN);
  screenframe(gfx::KEY_SPACE);
  EXPECT_EQ(settingsrowtext(1), "Captions: on");
  EXPECT_TRUE(captionson);
  EXPECT_EQ(file(), "text_speed = slow\ncaptions = on\n");

  EXPECT_TRUE(settingsopen);
  screenframe(gfx::KEY_F1);
  EXPECT_FALSE(settingsopen) << "F1 closes";
  settingsopen = true;
  gfx::releaseKeys();
  settingsframe();
  gfx::setKeyHeld(gfx::KEY_ESCAPE, true);
  settingsframe();
  EXPECT_FALSE(settingsopen) << "and so does Escape";
  EXPECT_TRUE(settingsholdsescape()) << "the Escape that closed it does not also leave the game";
  gfx::releaseKeys();
  EXPECT_FALSE(settingsholdsescape());
}

// The volume rows reach the sound code's levels at once, and the file keeps them.
TEST_F(Screen, VolumesReachTheSoundAtOnce) {
  settingsopen = true;
  const struct { const char* row; VolumeGroup group; const char* name; } rows[] = {
      {"Volume", VOLUME_MASTER, "volume_master"},
      {"Music volume", VOLUME_MUSIC, "volume_music"},
      {"Effects volume", VOLUME_EFFECTS, "volume_effects"},
      {"Voices volume", VOLUME_VOICES, "volume_voices"},
  };
  std::string want;
  int level = 9;
  for (const auto& r : rows) {
    settingsrow = rownamed(r.row);
    EXPECT_EQ(getvolume(r.group), 10) << r.row;
    screenframe(gfx::KEY_RIGHT);
    EXPECT_EQ(getvolume(r.group), 10) << "10 is the most";
    for (int i = 0; i < 10 - level; i++) screenframe(gfx::KEY_LEFT);
    EXPECT_EQ(getvolume(r.group), level) << r.row;
    want += std::string(r.name) + " = " + std::to_string(level) + "\n";
    level -= 3;
  }
  EXPECT_EQ(file(), want);
  loadsettings();
  applysettings();
  EXPECT_EQ(getvolume(VOLUME_VOICES), 0) << "read back at the next start";
  for (const auto& r : rows) setvolume(r.group, 10);
}

// The window scale resizes an open window at once; in full screen it waits for the next window.
TEST_F(Screen, WindowScaleAppliesAtOnce) {
  ASSERT_FALSE(gfx::isFullscreen());
  settingsopen = true;
  settingsrow = rownamed("Window scale");
  EXPECT_EQ(settingsrowtext(settingsrow), "Window scale: 2");
  int w = 0, h = 0;
  gfx::shownSize(w, h);
  ASSERT_EQ(w, 640);
  const struct { int key, w, h; } steps[] = {{gfx::KEY_RIGHT, 960, 720}, {gfx::KEY_LEFT, 640, 480}, {gfx::KEY_LEFT, 320, 240}};
  for (const auto& st : steps) {
    screenframe(st.key);
    gfx::shownSize(w, h);
    EXPECT_EQ(w, st.w) << settingsrowtext(settingsrow);
    EXPECT_EQ(h, st.h) << settingsrowtext(settingsrow);
  }
  ASSERT_TRUE(gfx::toggleFullscreen());
  int fw = 0, fh = 0;
  gfx::shownSize(fw, fh);
  screenframe(gfx::KEY_RIGHT);  // scale 2, asked for in full screen
  gfx::shownSize(w, h);
  EXPECT_EQ(w, fw) << "full screen keeps the display's size";
  EXPECT_TRUE(gfx::isFullscreen());
  ASSERT_TRUE(gfx::toggleFullscreen());
  gfx::shownSize(w, h);
  EXPECT_EQ(w, 640) << "the window comes back at the scale chosen meanwhile";
  EXPECT_EQ(file(), "scale = 2\n");
}

// A language chosen on the screen shows at once in the words already on it, and in the prompt
// of an object placed before the change.
TEST_F(Screen, ALanguageChangeShowsInTheWordsAlreadyShown) {
  const std::string scratchdata = gfx::datadir;
  gfx::datadir = std::string(ORLENA_SOURCE_DIR) + "/data";  // the catalogs
  game.addobject(3, 4, 40, "Open Door");
  game.checkobject(3, 4);
  EXPECT_EQ(game.prompttext, "Open Door");
  settingsopen = true;
  settingsrow = rownamed("Language");
  screenframe(gfx::KEY_RIGHT);  // en
  screenframe(gfx::KEY_RIGHT);  // de
  ASSERT_EQ(languagecode(), "de");
  EXPECT_EQ(settingsrowtext(0), "Textgeschwindigkeit: normal");
  EXPECT_EQ(settingsrowtext(settingsrow), "Sprache: de");
  game.checkobject(3, 4);
  EXPECT_EQ(game.prompttext, fontbytes("Tür öffnen"));
  screenframe(gfx::KEY_LEFT);
  game.checkobject(3, 4);
  EXPECT_EQ(game.prompttext, "Open Door") << "and back";
  EXPECT_EQ(file(), "language = en\n");
  gfx::datadir = scratchdata;
}

TEST_F(Screen, OpensOnlyWhileWalkingFreely) {
  const struct {
    const char* name;
    std::function<void()> setup;
    bool opens;
  } cases[] = {
      {"walking", [] {}, true},
      {"a scene's box", [] { game.settextbox("Hush.", 1, BOX_TYPED, 180, true); }, false},
      {"a timed box over the walk", [] { game.settextbox("Hush.", 1, BOX_SHOWN, 180, false); }, false},
      {"a fade", [] { rendermode = RENDER_FADE; }, false},
  };
  for (const auto& c : cases) {
    Scene::SetUp();
    game.state = 0;
    game.gamemode = MODE_WALK;
    rendermode = 0;
    c.setup();
    for (int key : {int(gfx::KEY_F1), int(gfx::KEY_PAD_GUIDE)}) {
      gfx::releaseKeys();
      gfx::readKeys();
      gfx::keyPressed(key);
      gfx::setKeyHeld(key, true);
      EXPECT_EQ(opensettings(), c.opens) << c.name << " by " << gfx::keyName(key);
      EXPECT_EQ(settingsopen, c.opens) << c.name << " by " << gfx::keyName(key);
      settingsopen = false;
    }
    gfx::releaseKeys();
    rendermode = 0;
  }
}

TEST_F(Screen, ARowBindsTheKeyPressedAndTakesItFromItsAction) {
  std::vector<int> builtin;
  for (int k = 0; k < gfx::KEY_COUNT; k++) builtin.push_back(gfx::actionOfKey(k));
  settingsopen = true;
  settingsrow = rownamed("Key forward");
  EXPECT_EQ(settingsrowtext(settingsrow), "Key forward: up pad_up");
  screenframe(gfx::KEY_Z);
  EXPECT_TRUE(settingscapture);
  EXPECT_EQ(settingsrowtext(settingsrow), "Key forward: press a key");
  screenframe(gfx::KEY_W);
  EXPECT_FALSE(settingscapture);
  EXPECT_EQ(gfx::actionOfKey(gfx::KEY_W), gfx::ACTION_FORWARD);
  EXPECT_EQ(settingsrowtext(settingsrow), "Key forward: up w pad_up");

  // Space belongs to act: it leaves act, which keeps z and the pad's south button.
  settingsrow = rownamed("Key map");
  screenframe(gfx::KEY_Z);
  screenframe(gfx::KEY_SPACE);
  EXPECT_EQ(gfx::actionOfKey(gfx::KEY_SPACE), gfx::ACTION_MAP);
  EXPECT_EQ(settingsrowtext(rownamed("Key act")), "Key act: z pad_south");

  // A key another setting had bound: that setting lets it go.
  settingsrow = rownamed("Key history");
  screenframe(gfx::KEY_Z);
  screenframe(gfx::KEY_W);
  EXPECT_EQ(gfx::actionOfKey(gfx::KEY_W), gfx::ACTION_HISTORY);
  EXPECT_EQ(settingsrowtext(rownamed("Key forward")), "Key forward: up pad_up");
  EXPECT_EQ(file(), "key_forward = up\nkey_map = space\nkey_history = w\n");

  // A pad button binds as a key does; Escape leaves the row as it was.
  settingsrow = rownamed("Key back");
  screenframe(gfx::KEY_Z);
  screenframe(gfx::KEY_PAD_NORTH);
  EXPECT_EQ(gfx::actionOfKey(gfx::KEY_PAD_NORTH), gfx::ACTION_BACK);
  screenframe(gfx::KEY_Z);
  screenframe(gfx::KEY_ESCAPE);
  EXPECT_FALSE(settingscapture);
  EXPECT_TRUE(settingsopen) << "Escape answered the row, not the screen";
  EXPECT_EQ(settings.keys[KEY_BACK], "pad_north");

  settingsrow = rownamed("Keys: put the defaults back");
  screenframe(gfx::KEY_Z);
  for (int k = 0; k < gfx::KEY_COUNT; k++) EXPECT_EQ(gfx::actionOfKey(k), builtin[k]) << gfx::keyName(k);
  // Each line now names the action's own first key, which binds it where it already is.
  EXPECT_EQ(file(), "key_forward = up\nkey_map = tab\nkey_history = h\nkey_back = down\n");
  loadsettings();
  EXPECT_EQ(settings.keys[KEY_MAP], "tab") << "and reads back without a complaint";
}

// The real frame loop on the virtual clock, walking in the garden, with steps at set times.
using Timed = TimedStep;
std::vector<Timed> timed;
uint32_t timedstart;

void playwalking(std::vector<Timed> steps, int leaving = LEAVE_ESCAPE) {
  const std::string chapterdata = gfx::datadir;
  gfx::datadir = std::string(ORLENA_SOURCE_DIR) + "/data";  // the fixture works in a scratch folder
  ASSERT_FALSE(loadtextures());
  loadmap("level1");
  gfx::datadir = chapterdata;
  resetprogram();
  settings.leaving = leaving;
  game.state = 0;
  game.gamemode = MODE_WALK;
  rendermode = 0;
  backdrop = 1;
  changedir(-realdir);
  moveto(11.5, 45.5);
  gfx::useVirtualClock(true);
  timed = std::move(steps);
  timedstart = gfx::getTicks();
  runtimedsteps(timed, timedstart);
}

void tap(int key, bool down) {
  gfx::setKeyHeld(key, down);
  down ? gfx::pushKeyDown(key) : gfx::pushKeyUp(key);
}

// Asked first, Escape opens "Back to the title?" with NO chosen: act on NO plays on, Escape
// again is NO too, and YES leaves. Play waits meanwhile. Without asking, Escape leaves at once.
TEST_F(Screen, AskFirstBothWays) {
  uint32_t leftat = 0;
  double x0 = 0;
  playwalking({
      {200, [] { tap(gfx::KEY_ESCAPE, true); }, false},
      {300, [&] {
         tap(gfx::KEY_ESCAPE, false);
         EXPECT_TRUE(leaveasking);
         EXPECT_EQ(leavechoice, 1) << "NO first";
         x0 = posX;
         tap(gfx::KEY_UP, true);
       }, false},
      {600, [&] {
         tap(gfx::KEY_UP, false);
         EXPECT_EQ(posX, x0) << "play waits under the question";
         EXPECT_EQ(leavechoice, 0) << "Up moves the choice";
         tap(gfx::KEY_DOWN, true);
       }, false},
      {700, [] { tap(gfx::KEY_DOWN, false); EXPECT_EQ(leavechoice, 1); tap(gfx::KEY_Z, true); }, false},
      {800, [] { tap(gfx::KEY_Z, false); EXPECT_FALSE(leaveasking) << "NO plays on"; }, false},
      {900, [] { tap(gfx::KEY_ESCAPE, true); }, false},
      {1000, [] { tap(gfx::KEY_ESCAPE, false); EXPECT_TRUE(leaveasking); }, false},
      {1100, [] { tap(gfx::KEY_ESCAPE, true); }, false},
      {1200, [] { tap(gfx::KEY_ESCAPE, false); EXPECT_FALSE(leaveasking) << "Escape again is NO"; }, false},
      {1300, [] { tap(gfx::KEY_ESCAPE, true); }, false},
      {1400, [] { tap(gfx::KEY_ESCAPE, false); tap(gfx::KEY_UP, true); }, false},
      {1500, [] { tap(gfx::KEY_UP, false); tap(gfx::KEY_Z, true); }, false},
      {1600, [&] { leftat = gfx::getTicks() - timedstart; }, false},  // not reached when YES left
      {3000, [] { settings.leaving = LEAVE_ESCAPE; tap(gfx::KEY_ESCAPE, true); }, false},  // ends a failed run
  }, LEAVE_ASK);
  for (const Timed& s : timed)
    if (s.at < 1600) {
      EXPECT_TRUE(s.done) << s.at;
    }
  settings.leaving = LEAVE_ESCAPE;
  EXPECT_EQ(leftat, 0u) << "YES left the game";
  EXPECT_FALSE(leaveasking);

  bool stayed = false;
  playwalking({
      {200, [] { tap(gfx::KEY_ESCAPE, true); }, false},
      {300, [&] { stayed = true; }, false},
  });
  EXPECT_FALSE(stayed) << "one press of Escape leaves";
  EXPECT_FALSE(leaveasking);
}

// F1 opens the screen while walking, over the view; play waits; F1 closes it and the walk goes on.
TEST_F(Screen, F1InPlayPausesThePlay) {
  double x0 = 0, y0 = 0;
  bool opened = false, closed = false;
  playwalking({
      {200, [] { tap(gfx::KEY_F1, true); }, false},
      {300, [&] {
         tap(gfx::KEY_F1, false);
         opened = settingsopen;
         x0 = posX;
         y0 = posY;
         tap(gfx::KEY_UP, true);
       }, false},
      {800, [&] {
         tap(gfx::KEY_UP, false);
         EXPECT_EQ(posX, x0);
         EXPECT_EQ(posY, y0);
         EXPECT_EQ(settingsrow, settingsrowcount() - 1) << "Up moved the row, not the player";
         tap(gfx::KEY_F1, true);
       }, false},
      {900, [&] { tap(gfx::KEY_F1, false); closed = !settingsopen; tap(gfx::KEY_ESCAPE, true); }, false},
  });
  EXPECT_TRUE(opened);
  EXPECT_TRUE(closed);
}

}  // namespace
