// Drives the real program headless on the virtual clock: intro, title menu, a game, and back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

#include "audio/readaloud.h"
#include "gfx/gfx.h"
#include "render/render.h"
#include "shell/settingsscreen.h"
#include "shell/shell.h"
#include "story/game.h"
#include "testutil.h"

namespace fs = std::filesystem;

namespace {

struct Step {
  uint32_t at;  // ms after the program started
  std::function<void()> action;
  bool done = false;
};
std::vector<Step> steps;
uint32_t started = 0;

void hook(uint32_t ticks) {
  for (Step& s : steps)
    if (!s.done && ticks - started >= s.at) {
      s.done = true;
      s.action();
    }
}

void press(int key) { gfx::pushKeyDown(key); }

void hold(int key, bool down) { gfx::setKeyHeld(key, down); }

// A line of the title menu is drawn when its box has ink over the box colour.
bool inked(int logicalrow, int firstcol, int lastcol) {
  int ink = 0, box = 0;
  for (int y = 2 * logicalrow; y < 2 * logicalrow + 16; y++)
    for (int x = 2 * firstcol; x < 2 * lastcol; x++) {
      uint32_t p = gfx::pixelAt(x, y);
      ink += p == 0xFFFFFF;
      box += p == 0x101010;
    }
  return ink > 20 && box > 20;
}

// Runs the program in a scratch folder that sees the real data but keeps its own save file.
class Program : public ::testing::Test {
 protected:
  void SetUp() override {
    root = ORLENA_SOURCE_DIR;  // also right in a re-run death test, which starts elsewhere
    std::string dir = scratchdir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directory(dir + "/data");
    for (const char* sub : {"maps", "graphics", "sound"})
      fs::create_directory_symlink(root / "data" / sub, fs::path(dir) / "data" / sub);
    fs::current_path(dir);
    gfx::useVirtualClock(true);
    started = gfx::getTicks();
    gfx::delayhook = hook;
  }
  void TearDown() override {
    gfx::delayhook = nullptr;
    steps.clear();
    fs::current_path(root);
  }
  fs::path root;
};

TEST_F(Program, IntroTitleGameAndBack) {
  std::vector<std::string> seen;
  auto note = [&](const char* what) { return [&seen, what] { seen.push_back(what); }; };
  steps = {
      {1000, [&] {  // the intro holds the credits for 1.5 seconds
         EXPECT_TRUE(inked(100, 100, 220)) << "credit line";
         EXPECT_FALSE(inked(50, 136, 184)) << "no title yet";
       }},
      {1700, [&] {
         EXPECT_TRUE(inked(50, 136, 184)) << "ORLENA";
         EXPECT_TRUE(inked(100, 140, 180)) << "START";
         EXPECT_TRUE(inked(120, 144, 176)) << "quit";
         EXPECT_FALSE(inked(140, 140, 180)) << "two items only without a save";
         press(gfx::KEY_DOWN);
       }},
      {1800, [] { press(gfx::KEY_UP); }},
      {1900, [] { press(gfx::KEY_Z); }},  // START
      {2500, [&] {
         note("playing")();
         EXPECT_NE(game.gamemode, 3);
         EXPECT_EQ(continuestate, 1);
         std::ifstream f("data/save.dat");
         int saved = -1;
         f >> saved;
         EXPECT_EQ(saved, 1) << "a new game writes 1 at once";
         hold(gfx::KEY_ESCAPE, true);
         press(gfx::KEY_ESCAPE);
       }},
      {2700, [&] {
         hold(gfx::KEY_ESCAPE, false);
         note("title again")();
         EXPECT_TRUE(inked(100, 140, 180)) << "START offered again";
         press(gfx::KEY_ESCAPE);  // quits from the title menu
       }},
  };
  EXPECT_EQ(SDL_main(0, nullptr), 0);
  EXPECT_EQ(seen, (std::vector<std::string>{"playing", "title again"}));
  for (const Step& s : steps) EXPECT_TRUE(s.done) << s.at;
}

TEST_F(Program, SavedChapterOffersContinue) {
  std::ofstream("data/save.dat") << 400;
  steps = {
      {1700, [] {
         EXPECT_TRUE(inked(100, 128, 192)) << "NEW GAME";
         EXPECT_TRUE(inked(120, 128, 192)) << "continue";
         EXPECT_TRUE(inked(140, 144, 176)) << "quit";
         press(gfx::KEY_DOWN);
         press(gfx::KEY_Z);  // CONTINUE
       }},
      {2300, [] {
         EXPECT_EQ(continuestate, 400);
         EXPECT_EQ(backdrop, 0);
         hold(gfx::KEY_ESCAPE, true);
         press(gfx::KEY_ESCAPE);
       }},
      {2600, [] {
         hold(gfx::KEY_ESCAPE, false);
         press(gfx::KEY_ESCAPE);
       }},
  };
  EXPECT_EQ(SDL_main(0, nullptr), 0);
  std::ifstream f("data/save.dat");
  std::string text;
  f >> text;
  EXPECT_EQ(text, "400") << "continuing leaves the save alone";
}

TEST_F(Program, ReadAloudFromTheSettingsSpeaksTheFirstBoxAndTheTitleCutsIt) {
  fs::create_directories("config/orlena");
  std::ofstream("config/orlena/settings.ini") << "read_aloud = on\n";
  setenv("XDG_CONFIG_HOME", (fs::current_path() / "config").c_str(), 1);
  bool boxshown = false, speaking = false, spokenontitle = true;
  steps = {{1900, [] { press(gfx::KEY_Z); }}};  // START
  for (uint32_t at = 2000; at < 12000; at += 50)
    steps.push_back({at, [&] {
                       if (boxshown || !game.textboxon) return;
                       boxshown = true;
                       speaking = soundlib_channel_alive(speech_channel);
                     }});
  steps.push_back({12000, [] {
                     hold(gfx::KEY_ESCAPE, true);
                     press(gfx::KEY_ESCAPE);
                   }});
  steps.push_back({12300, [&] {
                     hold(gfx::KEY_ESCAPE, false);
                     spokenontitle = soundlib_channel_alive(speech_channel);
                     press(gfx::KEY_ESCAPE);
                   }});
  int status = SDL_main(0, nullptr);
  unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(status, 0);
  ASSERT_TRUE(boxshown) << "the opening shows a box within ten seconds";
  EXPECT_TRUE(speaking) << "the box is being read as it shows";
  EXPECT_FALSE(spokenontitle) << "the title menu silences the speech";
}

// F1 on the title opens the settings screen over it and F1 closes it back to the menu; a run
// that changes nothing writes no settings file, and one change writes just its line.
TEST_F(Program, F1OnTheTitleOpensTheSettings) {
  setenv("XDG_CONFIG_HOME", (fs::current_path() / "config").c_str(), 1);
  bool opened = false, closed = false;
  steps = {
      {1700, [] { hold(gfx::KEY_F1, true); press(gfx::KEY_F1); }},
      {1800, [&] {
         hold(gfx::KEY_F1, false);
         opened = settingsopen && inked(30, 100, 220);  // the first row
       }},
      {1850, [] { hold(gfx::KEY_F1, true); }},
      {1900, [&] {
         hold(gfx::KEY_F1, false);
         closed = !settingsopen && inked(100, 140, 180);  // START again
         EXPECT_FALSE(fs::exists("config/orlena/settings.ini"));
         hold(gfx::KEY_F1, true);
         press(gfx::KEY_F1);
       }},
      {2000, [] { hold(gfx::KEY_F1, false); hold(gfx::KEY_RIGHT, true); }},
      {2100, [] { hold(gfx::KEY_RIGHT, false); hold(gfx::KEY_ESCAPE, true); }},
      {2200, [] { hold(gfx::KEY_ESCAPE, false); press(gfx::KEY_ESCAPE); }},  // and quits
  };
  int status = SDL_main(0, nullptr);
  unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(opened);
  EXPECT_TRUE(closed);
  std::ifstream f("config/orlena/settings.ini");
  std::stringstream text;
  text << f.rdbuf();
  EXPECT_EQ(text.str(), "text_speed = fast\n");
}

// The program's own threads (sound, SDL) make a plain fork unsafe: re-run the test binary instead.
TEST_F(Program, QuitRequestOnTheTitleEndsWithStatusOne) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  steps = {{1700, [] {
              gfx::pushQuit();
            }}};
  EXPECT_EXIT(SDL_main(0, nullptr), ::testing::ExitedWithCode(1), "");
}

TEST_F(Program, EscapeDuringTheIntroEndsWithStatusOne) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  steps = {{500, [] {
              hold(gfx::KEY_ESCAPE, true);
              press(gfx::KEY_ESCAPE);
            }}};
  EXPECT_EXIT(SDL_main(0, nullptr), ::testing::ExitedWithCode(1), "");
}

}  // namespace
