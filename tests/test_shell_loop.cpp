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

// Rows of the title where the question's words and its highlighted answer (in red) show.
bool lettered(int logicalrow, int firstcol, int lastcol) {
  int ink = 0;
  for (int y = 2 * logicalrow; y < 2 * logicalrow + 16; y++)
    for (int x = 2 * firstcol; x < 2 * lastcol; x++) ink += (gfx::pixelAt(x, y) & 0xFF) > 0xC0;
  return ink > 20;
}
bool questionshown() { return lettered(184, 100, 220) && lettered(193, 60, 260); }
bool answerhighlighted(int logicalrow) {
  int red = 0;
  for (int y = 2 * logicalrow; y < 2 * logicalrow + 16; y++)
    for (int x = 200; x < 440; x++) {
      uint32_t p = gfx::pixelAt(x, y);
      red += (p >> 16 & 0xFF) > 180 && (p >> 8 & 0xFF) < 120;
    }
  return red > 10;
}

// NEW GAME over a saved day asks first, NO highlighted; only YES starts again. With no save,
// or a save of the first state, START plays at once.
TEST_F(Program, NewGameOverASavedDayAsksFirst) {
  struct Case {
    const char* name;
    const char* save;     // "" for none
    std::vector<int> answer;  // keys pressed once the question shows
    bool asked, plays;
    const char* left;     // the save file afterwards
  };
  const Case cases[] = {
      {"z takes the default NO", "400", {gfx::KEY_Z}, true, false, "400"},
      {"Escape is NO", "1300", {gfx::KEY_ESCAPE}, true, false, "1300"},
      {"up then z is YES", "400", {gfx::KEY_UP, gfx::KEY_Z}, true, true, "1"},
      {"down twice and z is NO", "2400", {gfx::KEY_DOWN, gfx::KEY_DOWN, gfx::KEY_Z}, true, false, "2400"},
      {"no save", "", {}, false, true, "1"},
      {"a save of 1", "1", {}, false, true, "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    fs::remove("data/save.dat");
    if (*c.save) std::ofstream("data/save.dat") << c.save;
    std::ofstream("data/seen.dat") << "kept";  // only a game started again replaces it
    bool asked = false, noatfirst = false, played = false, backontitle = false;
    steps = {{1700, [] { press(gfx::KEY_Z); }},  // NEW GAME, or START
             {1800, [&] {
                asked = questionshown();
                noatfirst = answerhighlighted(220) && !answerhighlighted(211);
              }}};
    uint32_t at = 1900;
    for (int k : c.answer) steps.push_back({at += 100, [k] { press(k); }});
    steps.push_back({at + 600, [&] {
                       played = game.gamemode != MODE_END && !inked(50, 136, 184);
                       backontitle = inked(50, 136, 184) && !questionshown();
                       if (played) {
                         hold(gfx::KEY_ESCAPE, true);
                         press(gfx::KEY_ESCAPE);
                       }
                     }});
    steps.push_back({at + 900, [] {
                       hold(gfx::KEY_ESCAPE, false);
                       press(gfx::KEY_ESCAPE);  // quits from the title menu
                     }});
    EXPECT_EQ(SDL_main(0, nullptr), 0);
    EXPECT_EQ(asked, c.asked);
    if (c.asked) {
      EXPECT_TRUE(noatfirst) << "NO is the default";
    }
    EXPECT_EQ(played, c.plays);
    EXPECT_EQ(backontitle, !c.plays);
    std::ifstream f("data/save.dat");
    std::string text;
    f >> text;
    EXPECT_EQ(text, c.left);
    std::ifstream s("data/seen.dat");
    std::string seen;
    s >> seen;
    EXPECT_EQ(seen == "kept", !c.plays) << "the map's seen cells go only with the save";
  }
}

// A scale names a window's size, so asking for one opens a window.
TEST_F(Program, ScaleAloneOpensAWindow) {
  struct Case { std::vector<const char*> args; bool full; };
  const Case cases[] = {
      {{"orlena"}, true},
      {{"orlena", "--scale", "3"}, false},
      {{"orlena", "--scale=1"}, false},
      {{"orlena", "--window"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back());
    TearDown();
    SetUp();
    bool full = !c.full;
    steps = {{1700, [&] {
      full = gfx::isFullscreen();
      press(gfx::KEY_ESCAPE);
    }}};
    std::vector<char*> argv;
    for (const char* a : c.args) argv.push_back(const_cast<char*>(a));
    EXPECT_EQ(SDL_main(int(argv.size()), argv.data()), 0);
    EXPECT_EQ(full, c.full);
  }
}

int seencount() {
  int n = 0;
  for (int x = 0; x < 200; x++)
    for (int y = 0; y < 200; y++) n += cellseen(x, y);
  return n;
}

// The map of a continued day shows what an earlier run saw: the seen cells outlive the program.
TEST_F(Program, SeenCellsOutliveAQuit) {
  std::ofstream("data/save.dat") << 200;
  int seenbefore = 0;
  auto continueday = [] {
    press(gfx::KEY_DOWN);
    press(gfx::KEY_Z);  // CONTINUE
  };
  auto leave = [] {
    hold(gfx::KEY_ESCAPE, true);
    press(gfx::KEY_ESCAPE);
  };
  auto quit = [] {
    hold(gfx::KEY_ESCAPE, false);
    press(gfx::KEY_ESCAPE);
  };
  steps = {{1700, continueday}, {20000, [&] { seenbefore = seencount(); leave(); }}, {20300, quit}};
  for (uint32_t at = 2000; at < 20000; at += 100)  // the morning's boxes read as they come
    steps.push_back({at, [at] {
                       bool down = at % 200 == 0 && game.gamemode == MODE_TEXT;
                       hold(gfx::KEY_Z, down);
                       if (down) press(gfx::KEY_Z); else gfx::pushKeyUp(gfx::KEY_Z);
                     }});
  ASSERT_EQ(SDL_main(0, nullptr), 0);
  ASSERT_GT(seenbefore, 10) << "the morning showed the bedroom";
  ASSERT_TRUE(fs::exists("data/seen.dat"));

  resetprogram();
  EXPECT_EQ(seencount(), 0);
  int seenatonce = -1;
  started = gfx::getTicks();
  for (Step& s : steps) s.done = false;
  steps = {{1700, continueday}, {1800, [&] { seenatonce = seencount(); leave(); }}, {2100, quit}};
  ASSERT_EQ(SDL_main(0, nullptr), 0);
  EXPECT_GE(seenatonce, seenbefore) << "the map kept what the first run saw";
}

TEST_F(Program, ReadAloudFromTheSettingsSpeaksTheFirstBoxAndTheTitleCutsIt) {
  fs::create_directories("config/orlena");
  std::ofstream("config/orlena/settings.ini") << "read_aloud = on\n";
  setenv("XDG_CONFIG_HOME", (fs::current_path() / "config").c_str(), 1);
  bool boxshown = false, speaking = false;
  std::string heardontitle;
  steps = {{1900, [] { press(gfx::KEY_Z); }}};  // START
  for (uint32_t at = 2000; at < 12000; at += 50)
    steps.push_back({at, [&] {
                       if (boxshown || !game.textboxon || game.textframes < 1) return;  // drawn once
                       boxshown = true;
                       speaking = soundlib_channel_alive(speech_channel);
                     }});
  steps.push_back({12000, [] {
                     hold(gfx::KEY_ESCAPE, true);
                     press(gfx::KEY_ESCAPE);
                   }});
  steps.push_back({12300, [&] {
                     hold(gfx::KEY_ESCAPE, false);
                     heardontitle = readaloud_heard();
                     press(gfx::KEY_ESCAPE);
                   }});
  int status = SDL_main(0, nullptr);
  unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(status, 0);
  ASSERT_TRUE(boxshown) << "the opening shows a box within ten seconds";
  EXPECT_TRUE(speaking) << "the box is being read as it shows";
  EXPECT_EQ(heardontitle, "start") << "the title cuts the box and says its highlighted item";
}

// The screen's pixels in logical rows first..last and columns left..right, as 8-bit RGBA.
std::vector<unsigned char> shownrows(int first, int last, int left = 0, int right = 319) {
  std::vector<unsigned char> rgba;
  for (int y = 2 * first; y < 2 * last + 2; y++)
    for (int x = 2 * left; x < 2 * right + 2; x++) {
      const uint32_t p = gfx::pixelAt(x, y);
      rgba.insert(rgba.end(), {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p), 255});
    }
  return rgba;
}

// Whether the picture is the committed one, pixel for pixel; when not, it is written into the
// build folder for a look (and for copying over the committed one after a change meant).
void samepicture(const std::vector<unsigned char>& rgba, int width, int height, const std::string& name) {
  const fs::path committed = fs::path(ORLENA_SOURCE_DIR) / "tests/fixtures" / name;
  std::vector<uint32_t> want;
  unsigned long w = 0, h = 0;
  bool same = !gfx::loadImage(want, w, h, committed.string()) && w == unsigned(width) && h == unsigned(height) &&
              want.size() * 4 == rgba.size();
  for (size_t i = 0; same && i < want.size(); i++)
    same = (want[i] & 0xFFFFFFu) == (uint32_t(rgba[4 * i]) << 16 | uint32_t(rgba[4 * i + 1]) << 8 | rgba[4 * i + 2]);
  if (!same) {
    const std::string now = ORLENA_BUILD_DIR "/" + name;
    gfx::savePNG(now, rgba, width, height);
    ADD_FAILURE() << name << " differs from " << committed << "; the picture now is " << now;
  }
}

// With no settings file and no key but the game's own, the game is as designed: the title and
// the opening's first box (the box's rows: the view behind it is the renderer tests' part) are
// the committed pictures pixel for pixel, the output is the same lines and a new game saves "1".
TEST_F(Program, WithoutSettingsThePicturesOutputAndSaveAreAsDesigned) {
  fs::create_directories("config");
  setenv("XDG_CONFIG_HOME", (fs::current_path() / "config").c_str(), 1);  // empty: no settings file
  std::vector<unsigned char> title, box;
  uint32_t firstbox = 0;
  int boxtop = 0;
  steps = {{1700, [&] {
              title = shownrows(0, 239);
              press(gfx::KEY_Z);  // START
            }}};
  for (uint32_t at = 1750; at < 12000; at += 10)  // steps fire on every delay, so each frame
    steps.push_back({at, [&, at] {
                       if (firstbox || !game.textboxon || game.textframes < 30) return;
                       firstbox = at;
                       box = shownrows(boxtop = 227 - 9 * game.numlines, 230, 10, 309);  // a second typed
                       hold(gfx::KEY_ESCAPE, true);
                       press(gfx::KEY_ESCAPE);
                     }});
  steps.push_back({12100, [] {
                     hold(gfx::KEY_ESCAPE, false);
                     press(gfx::KEY_ESCAPE);  // quits from the title menu
                   }});
  resetprogram();  // as a fresh program: nothing left from the tests before
  testing::internal::CaptureStdout();
  int status = SDL_main(0, nullptr);
  const std::string out = testing::internal::GetCapturedStdout();
  unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(status, 0);
  samepicture(title, 640, 480, "title.png");
  ASSERT_NE(firstbox, 0u) << "the opening shows a box";
  samepicture(box, 2 * 300, 2 * (231 - boxtop), "firstbox.png");
  if (out != filetext(ORLENA_SOURCE_DIR "/tests/fixtures/nosettings.out")) {
    std::ofstream(ORLENA_BUILD_DIR "/nosettings.out", std::ios::binary) << out;
    ADD_FAILURE() << "the output differs from tests/fixtures/nosettings.out; it is now " ORLENA_BUILD_DIR "/nosettings.out";
  }
  EXPECT_EQ(filetext("data/save.dat"), "1");
  EXPECT_FALSE(fs::exists("config/orlena/settings.ini")) << "nothing written";
}

// With read aloud on, the title menu and its start-again question say the highlighted item as it
// moves, the question first with its own words; each cuts the one before.
TEST_F(Program, TheTitleSaysTheHighlightedItemAsItMoves) {
  fs::create_directories("config/orlena");
  std::ofstream("config/orlena/settings.ini") << "read_aloud = on\n";
  std::ofstream("data/save.dat") << "400";  // a saved day: NEW GAME asks first
  setenv("XDG_CONFIG_HOME", (fs::current_path() / "config").c_str(), 1);
  std::vector<std::string> said;
  const int keys[] = {gfx::KEY_DOWN, gfx::KEY_UP, gfx::KEY_Z, gfx::KEY_DOWN, gfx::KEY_DOWN, gfx::KEY_Z};
  uint32_t at = 1700;
  for (int key : keys)
    steps.push_back({at += 100, [&said, key] {
                       said.push_back(readaloud_heard());
                       press(key);
                     }});
  steps.push_back({at += 100, [&] {
                     said.push_back(readaloud_heard());
                     press(gfx::KEY_ESCAPE);  // quits
                   }});
  int status = SDL_main(0, nullptr);
  unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(status, 0);
  const std::vector<std::string> want = {
      "new game", "continue", "new game", "Start again? The saved day will be lost. no", "yes", "no", "new game",
  };
  EXPECT_EQ(said, want);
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
         opened = settingsopen && inked(30, 20, 100);  // the first row's label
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

// The frame timer: paused time does not count.
TEST(Timer, CountsOnlyWhileRunning) {
  gfx::useVirtualClock(true);
  Timer t;
  EXPECT_EQ(t.get_ticks(), 0);
  t.start();
  gfx::advanceClock(40);
  EXPECT_EQ(t.get_ticks(), 40);
  t.pause();
  gfx::advanceClock(100);
  EXPECT_EQ(t.get_ticks(), 40);
  EXPECT_TRUE(t.is_paused());
  t.unpause();
  gfx::advanceClock(5);
  EXPECT_EQ(t.get_ticks(), 45);
  t.stop();
  EXPECT_EQ(t.get_ticks(), 0);
  EXPECT_FALSE(t.is_started());
  gfx::useVirtualClock(false);
}

}  // namespace
