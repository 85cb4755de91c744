// Input recorded from a short game and replayed: the same frames, states and save follow.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <algorithm>
#include <sstream>

#include "gfx/gfx.h"
#include "render/render.h"
#include "shell/shell.h"
#include "story/game.h"
#include "testutil.h"

namespace fs = std::filesystem;

namespace {

std::string readfile(const std::string& path) {
  std::ifstream f(path);
  std::stringstream s;
  s << f.rdbuf();
  return f ? s.str() : "(none)";
}

uint64_t screenhash() {
  uint64_t h = 1469598103934665603ull;
  for (int y = 0; y < 480; y += 2)
    for (int x = 0; x < 640; x += 2) h = (h ^ gfx::pixelAt(x, y)) * 1099511628211ull;
  return h;
}

// What one run of the program showed and left behind.
struct Outcome {
  std::vector<uint64_t> frames;  // the screen at every step of the clock
  std::vector<int> states;       // game.state, consecutive repeats folded
  std::string save;
  int status = -1;
};

Outcome* current = nullptr;
std::function<void(uint32_t)> player;  // the live player; empty while replaying
uint32_t lastticks = 0;

void hook(uint32_t ticks) {
  if (ticks == lastticks) return;
  lastticks = ticks;
  current->frames.push_back(screenhash());
  if (current->states.empty() || current->states.back() != game.state)
    current->states.push_back(game.state);
  if (player) player(ticks);
}

Outcome runprogram(std::function<void(uint32_t)> who) {
  Outcome run;
  resetprogram();
  std::fill(std::begin(buffer), std::end(buffer), 0u);  // a run starts from no earlier picture
  fs::remove("data/save.dat");
  current = &run;
  lastticks = 0;
  player = who;
  gfx::delayhook = hook;
  run.status = SDL_main(0, nullptr);
  gfx::delayhook = nullptr;
  gfx::stopInputFile();
  run.save = readfile("data/save.dat");
  return run;
}

// A player at the keyboard: the title menu, a new game, its text boxes read with z, a walk
// with the arrows and a turn, then Escape back to the title and Escape to quit.
struct Player {
  uint32_t start = 0;
  int frame = 0;
  bool z = false;
  void key(int k, bool down) {
    gfx::setKeyHeld(k, down);
    if (down) gfx::pushKeyDown(k); else gfx::pushKeyUp(k);
  }
  void operator()(uint32_t ticks) {
    if (!start) start = ticks;
    uint32_t t = ticks - start;
    if (t < 1700) return;  // the intro
    frame++;
    if (frame == 5) key(gfx::KEY_DOWN, true);
    if (frame == 6) key(gfx::KEY_DOWN, false);
    if (frame == 8) key(gfx::KEY_UP, true);
    if (frame == 9) key(gfx::KEY_UP, false);
    if (frame == 12) key(gfx::KEY_Z, true);  // START
    if (frame == 13) key(gfx::KEY_Z, false);
    if (frame < 20) return;
    if (game.gamemode == 1 && frame % 3 == 0) key(gfx::KEY_Z, z = !z);
    if (game.gamemode == 0 && frame < 1400) {
      if (z) key(gfx::KEY_Z, z = false);
      bool walking = frame % 90 < 60;
      if (walking != gfx::keyDown(gfx::KEY_UP)) key(gfx::KEY_UP, walking);
      bool turning = frame % 90 >= 75;
      if (turning != gfx::keyDown(gfx::KEY_LEFT)) key(gfx::KEY_LEFT, turning);
    }
    if (frame == 1400) {
      gfx::releaseKeys();
      key(gfx::KEY_ESCAPE, true);
    }
    if (frame == 1410) key(gfx::KEY_ESCAPE, false);
    if (frame == 1440) key(gfx::KEY_ESCAPE, true);  // quits from the title menu
  }
};

class Replay : public ::testing::Test {
 protected:
  // A scratch folder that sees the real data but keeps its own save file and recordings.
  static void SetUpTestSuite() {
    fs::path repo = ORLENA_SOURCE_DIR;
    fs::path dir = scratchdir("replay");
    fs::create_directories(dir / "data");
    for (const char* sub : {"maps", "graphics", "sound"})
      fs::create_directory_symlink(repo / "data" / sub, dir / "data" / sub);
    fs::current_path(dir);
  }
  void TearDown() override { gfx::stopInputFile(); }
};

TEST_F(Replay, AShortGamePlaysBackFrameForFrame) {
  ASSERT_EQ(gfx::startRecording("game.rec"), "");
  Player live;
  Outcome recorded = runprogram(std::ref(live));
  ASSERT_EQ(recorded.status, 0);
  for (int s : {130, 0}) EXPECT_NE(std::find(recorded.states.begin(), recorded.states.end(), s),
                                    recorded.states.end()) << "state " << s << " not reached";
  EXPECT_EQ(recorded.save, "1");

  gfx::releaseKeys();
  ASSERT_EQ(gfx::startReplay("game.rec"), "");
  Outcome replayed = runprogram(nullptr);
  EXPECT_FALSE(gfx::replayDiverged());
  EXPECT_EQ(replayed.status, 0);
  EXPECT_EQ(replayed.save, recorded.save);
  EXPECT_EQ(replayed.states, recorded.states);
  ASSERT_EQ(replayed.frames.size(), recorded.frames.size());
  for (size_t i = 0; i < recorded.frames.size(); i++)
    ASSERT_EQ(replayed.frames[i], recorded.frames[i]) << "frame " << i << " differs";
}

TEST_F(Replay, DamagedOrForeignFilesAreRefused) {
  const std::string head = "orlena-input\nversion 1\nstart 100\n";
  struct Case { const char* name; std::string text; bool good; };
  const Case cases[] = {
      {"a recording", head + "3 110 key down up\n5 120 held up z\n9 130 hat 4\n", true},
      {"only the header", head, true},
      {"another program's file", "P3\n2 2\n255\n", false},
      {"empty", "", false},
      {"a later version", "orlena-input\nversion 2\nstart 100\n", false},
      {"no start", "orlena-input\nversion 1\n3 110 quit\n", false},
      {"an unknown key", head + "3 110 key down f13\n", false},
      {"an unknown word", head + "3 110 jump\n", false},
      {"calls out of order", head + "5 110 quit\n3 120 quit\n", false},
      {"something after a line", head + "3 110 quit now\n", false},
      {"an axis out of range", head + "3 110 axis 0 40000\n", false},
      {"cut in the middle", head + "3 110 key down\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream("case.rec", std::ios::binary) << c.text;
    std::string error = gfx::startReplay("case.rec");
    gfx::stopInputFile();
    if (c.good) {
      EXPECT_EQ(error, "");
    } else {
      EXPECT_NE(error.find("case.rec"), std::string::npos) << "the line names the file: " << error;
      EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
    }
  }
  // The program refuses such a file before it opens anything, with the status of a bad option.
  char name[] = "orlena", option[] = "--replay", file[] = "case.rec";
  char* argv[] = {name, option, file, nullptr};
  EXPECT_EQ(SDL_main(3, argv), 2);
  EXPECT_FALSE(gfx::replaying());
  EXPECT_NE(gfx::startReplay("no-such.rec"), "");
  EXPECT_NE(gfx::startRecording("no-such-folder/x.rec"), "");
}

}  // namespace
