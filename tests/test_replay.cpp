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
#include "player/player.h"
#include "playthrough_bot.h"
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
  std::vector<int> choices;      // the highlighted answer while a question is open, repeats folded
  std::string question;          // the last question asked
  std::string save;           // the player's save file afterwards
  int continued = -1;         // the state the last title menu read from the game's save
  int status = -1;
};

// The states from the game's first: the first game a test program plays shows state 1 at its
// first step, later ones a 0 before it. That is the program's start, not the recording's.
std::vector<int> fromfirst(std::vector<int> s) {
  if (!s.empty() && s.front() == 0) s.erase(s.begin());
  return s;
}

Outcome* current = nullptr;
std::function<void(uint32_t)> player;  // the live player; empty while replaying
uint32_t lastticks = 0;

void hook(uint32_t ticks) {
  if (ticks == lastticks) return;
  lastticks = ticks;
  current->frames.push_back(screenhash());
  if (current->states.empty() || current->states.back() != game.state)
    current->states.push_back(game.state);
  if (game.textboxon && game.textboxtype == BOX_YESNO &&
      (current->choices.empty() || current->choices.back() != game.choice))
    current->choices.push_back(game.choice);
  if (game.textboxon && game.textboxtype == BOX_YESNO) current->question = game.textline[0];
  if (player) player(ticks);
}

// Runs the program from a save file holding `save`, or from none when it is empty. Called
// after resetprogram and the start of the recording or replay, as start-up does them.
Outcome runprogram(std::function<void(uint32_t)> who, const std::string& save = "") {
  Outcome run;
  std::fill(std::begin(buffer), std::end(buffer), 0u);  // a run starts from no earlier picture
  fs::remove("data/save.dat");
  fs::remove("data/seen.dat");
  if (!save.empty()) std::ofstream("data/save.dat", std::ios::binary) << save;
  current = &run;
  lastticks = 0;
  player = who;
  gfx::delayhook = hook;
  run.status = SDL_main(0, nullptr);
  gfx::delayhook = nullptr;
  gfx::stopInputFile();
  run.save = readfile("data/save.dat");
  run.continued = continuestate;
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

void key(int k, bool down) {
  gfx::setKeyHeld(k, down);
  if (down) gfx::pushKeyDown(k); else gfx::pushKeyUp(k);
}

// A player who continues the first day from its save: CONTINUE on the title menu, the
// morning's boxes, the bedroom and library doors, the library bookcase, and its question
// answered YES after the choice is moved down to NO and back up; then Escape to the title
// and Escape to quit.
struct Continuer {
  struct Use { play::Cell at; const char* label; };
  const std::vector<Use> uses = {
      {{19, 23}, "Open Door"}, {{14, 23}, "Open Door"}, {{13, 18}, "Examine Bookcase"}};
  size_t next = 0;  // the object to use next
  uint32_t start = 0;
  int frame = 0, asked = 0, done = 0, zheld = 0;
  bool z = false;
  std::vector<play::Cell> route;
  size_t leg = 0;
  void hold(int k, bool down) {
    if (down != gfx::keyDown(k)) key(k, down);
  }
  // To a cell beside the object, then turning to it; true once on that cell.
  bool steer(play::Cell object) {
    if (route.empty()) {
      std::vector<play::Cell> beside;
      for (play::Cell c : {play::Cell{object.x + 1, object.y}, play::Cell{object.x - 1, object.y},
                           play::Cell{object.x, object.y + 1}, play::Cell{object.x, object.y - 1}})
        if (canmove(c.x, c.y)) beside.push_back(c);
      route = play::corners(play::findpath({int(posX), int(posY)}, beside));
      leg = 0;
    }
    while (leg < route.size() && std::hypot(route[leg].x + 0.5 - posX, route[leg].y + 0.5 - posY) < 0.2) leg++;
    bool there = !route.empty() && leg == route.size();
    play::Cell aim = there || route.empty() ? object : route[leg];
    double e = play::turnto(aim.x + 0.5, aim.y + 0.5);
    hold(gfx::KEY_UP, !there && !route.empty() && std::fabs(e) < 0.5);
    hold(gfx::KEY_LEFT, e > 0.06);
    hold(gfx::KEY_RIGHT, e < -0.06);
    return there;
  }
  void operator()(uint32_t ticks) {
    if (!start) start = ticks;
    if (ticks - start < 1700) return;  // the intro
    frame++;
    if (frame == 5) key(gfx::KEY_DOWN, true);  // from NEW GAME to CONTINUE
    if (frame == 6) key(gfx::KEY_DOWN, false);
    if (frame == 9) key(gfx::KEY_Z, true);
    if (frame == 10) key(gfx::KEY_Z, false);
    if (frame < 20) return;
    if (!done && (frame > 4000 || (asked > 0 && game.gamemode == MODE_WALK))) {
      done = frame;  // the question answered and its scene over, or the walk gone astray
      gfx::releaseKeys();
    }
    if (done) {
      if (frame == done + 1) key(gfx::KEY_ESCAPE, true);
      if (frame == done + 11) key(gfx::KEY_ESCAPE, false);
      if (frame == done + 41) key(gfx::KEY_ESCAPE, true);  // quits from the title menu
      return;
    }
    if (game.gamemode == MODE_TEXT && game.textboxon && game.textboxtype == BOX_YESNO) {
      if (z && asked == 0) key(gfx::KEY_Z, z = false);
      int step = asked++ / 8;  // a key every few frames, past the choice's repeat delay
      if (asked % 8 != 1) return;
      if (step == 1) key(gfx::KEY_DOWN, true);
      if (step == 2) key(gfx::KEY_DOWN, false);
      if (step == 3) key(gfx::KEY_UP, true);
      if (step == 4) key(gfx::KEY_UP, false);
      if (step == 5) key(gfx::KEY_Z, z = true);
      return;
    }
    if (game.gamemode == MODE_TEXT && frame % 3 == 0) key(gfx::KEY_Z, z = !z);
    if (game.gamemode != MODE_WALK || next == uses.size()) return;
    if (z) {  // held over a whole frame: the clock calls this twice a frame
      if (++zheld < 4) return;
      key(gfx::KEY_Z, z = false);
      zheld = 0;
      return;
    }
    const Use& u = uses[next];
    if (steer(u.at) && game.prompttime > 0 && game.prompttext == u.label) {
      hold(gfx::KEY_LEFT, false);
      hold(gfx::KEY_RIGHT, false);
      key(gfx::KEY_Z, z = true);
      next++;
      route.clear();
    }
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
  resetprogram();
  ASSERT_EQ(gfx::startRecording("game.rec"), "");
  Player live;
  Outcome recorded = runprogram(std::ref(live));
  ASSERT_EQ(recorded.status, 0);
  for (int s : {130, 0}) EXPECT_NE(std::find(recorded.states.begin(), recorded.states.end(), s),
                                    recorded.states.end()) << "state " << s << " not reached";
  EXPECT_EQ(recorded.save, "1");

  resetprogram();
  ASSERT_EQ(gfx::startReplay("game.rec"), "");
  fs::create_directory("tmp");
  setenv("TMPDIR", (fs::current_path() / "tmp").c_str(), 1);
  Outcome replayed = runprogram(nullptr);
  unsetenv("TMPDIR");
  EXPECT_FALSE(gfx::replayDiverged());
  EXPECT_EQ(replayed.status, 0);
  EXPECT_EQ(replayed.continued, recorded.continued) << "the replay's own save went as recorded";
  EXPECT_EQ(replayed.save, "(none)") << "the replay wrote the player's save";
  EXPECT_FALSE(fs::exists("data/seen.dat")) << "the replay wrote the player's map";
  EXPECT_TRUE(fs::is_empty("tmp")) << "the replay's scratch folder is left behind";
  EXPECT_EQ(replayed.states, recorded.states);
  ASSERT_EQ(replayed.frames.size(), recorded.frames.size());
  for (size_t i = 0; i < recorded.frames.size(); i++)
    ASSERT_EQ(replayed.frames[i], recorded.frames[i]) << "frame " << i << " differs";
}

// A loop that asks for input more often than the one recorded (here once more at every tick)
// still gets each input in the frame it came in: a replay is placed by frames, not by calls.
TEST_F(Replay, ALoopThatPollsMoreOftenStillPlaysFrameForFrame) {
  resetprogram();
  ASSERT_EQ(gfx::startRecording("polled.rec"), "");
  Player live;
  Outcome recorded = runprogram(std::ref(live));
  ASSERT_EQ(recorded.status, 0);
  resetprogram();
  ASSERT_EQ(gfx::startReplay("polled.rec"), "");
  Outcome replayed = runprogram([](uint32_t) { gfx::readKeys(); });
  EXPECT_EQ(replayed.status, 0);
  EXPECT_EQ(replayed.states, recorded.states);
  ASSERT_EQ(replayed.frames.size(), recorded.frames.size());
  for (size_t i = 0; i < recorded.frames.size(); i++)
    ASSERT_EQ(replayed.frames[i], recorded.frames[i]) << "frame " << i << " differs";
}

TEST_F(Replay, AContinuedDayWithAQuestionPlaysBackFrameForFrame) {
  resetprogram();
  ASSERT_EQ(gfx::startRecording("question.rec"), "");
  Continuer live;
  Outcome recorded = runprogram(std::ref(live), "200");
  ASSERT_EQ(recorded.status, 0);
  // A box parks the script at 0, so the states seen between boxes are the scenes' own.
  std::vector<int> want = {200, 210, 218};  // the morning, the castle set up, the bookcase moved
  auto from = recorded.states.begin();
  for (int s : want) {
    from = std::find(from, recorded.states.end(), s);
    ASSERT_NE(from, recorded.states.end()) << "state " << s << " not reached in order";
  }
  EXPECT_EQ(recorded.question, "Move the book?");
  EXPECT_EQ(recorded.choices, (std::vector<int>{0, 1, 0})) << "the choice moves down to NO and back";
  EXPECT_EQ(recorded.save, "200");

  resetprogram();
  ASSERT_EQ(gfx::startReplay("question.rec"), "");
  Outcome replayed = runprogram(nullptr, "200");
  EXPECT_FALSE(gfx::replayDiverged());
  EXPECT_EQ(replayed.status, 0);
  EXPECT_EQ(replayed.save, "200");
  EXPECT_EQ(replayed.continued, recorded.continued);
  EXPECT_EQ(replayed.states, recorded.states);
  EXPECT_EQ(replayed.choices, recorded.choices);
  EXPECT_EQ(replayed.question, recorded.question);
  ASSERT_EQ(replayed.frames.size(), recorded.frames.size());
  for (size_t i = 0; i < recorded.frames.size(); i++)
    ASSERT_EQ(replayed.frames[i], recorded.frames[i]) << "frame " << i << " differs";
}

// A recording the previous version of the game wrote (version 1: input placed by counting
// input calls, the clock started at the wall clock's ticks) of the short game above, as the
// player of AShortGamePlaysBackFrameForFrame played it, and the number of clock steps it took.
// The same player plays live first, for the states a game reaches today.
const char* const OLDRECORDING = ORLENA_SOURCE_DIR "/tests/fixtures/shortgame-v1.rec";
const size_t OLDFRAMES = 1750;

TEST_F(Replay, ARecordingOfThePreviousVersionPlaysFrameForFrame) {
  gfx::useVirtualClock(true);  // the player plays on the clock's steps
  Player live;
  Outcome played = runprogram(std::ref(live));
  ASSERT_EQ(played.status, 0);
  gfx::releaseKeys();
  ASSERT_EQ(gfx::startReplay(OLDRECORDING), "");
  Outcome replayed = runprogram(nullptr);
  EXPECT_FALSE(gfx::replayDiverged());
  EXPECT_EQ(replayed.status, 0);
  EXPECT_EQ(replayed.continued, played.continued);
  EXPECT_EQ(fromfirst(replayed.states), fromfirst(played.states));
  // As many steps as the game it was recorded from took: its intro kept the old wait's
  // rounding, three steps longer than a new recording's.
  EXPECT_EQ(replayed.frames.size(), OLDFRAMES);
}

// A recording with its clock moved so that the millisecond clock wraps at 2^32 in the intro,
// between two inputs of one picture (the title draws only when it changes), and in a walk:
// the waits, the order of the inputs and the walking speed cross the wrap as any other tick.
TEST_F(Replay, TheClockWrapsInTheMiddleOfARecording) {
  ASSERT_EQ(gfx::startRecording("unwrapped.rec"), "");
  Player live;
  Outcome recorded = runprogram(std::ref(live));
  ASSERT_EQ(recorded.status, 0);
  struct Line { unsigned long long frame; unsigned ticks; std::string rest; };
  std::vector<std::string> header;
  std::vector<Line> lines;
  std::ifstream in("unwrapped.rec");
  for (std::string text; std::getline(in, text);) {
    Line l = {0, 0, ""};
    int used = 0;
    if (header.size() < 3) header.push_back(text);
    else if (std::sscanf(text.c_str(), "%llu %u %n", &l.frame, &l.ticks, &used) == 2)
      lines.push_back({l.frame, l.ticks, text.substr(used)});
  }
  ASSERT_EQ(header[2], "start 0");
  uint32_t inframe = 0, walking = 0;  // the last tick before the wrap
  for (size_t i = 1; i < lines.size() && !inframe; i++)
    if (lines[i].frame == lines[i - 1].frame && lines[i].ticks > lines[i - 1].ticks)
      inframe = lines[i - 1].ticks;
  for (const Line& l : lines)
    if (l.rest == "key down up") walking = l.ticks + 200;
  ASSERT_GT(inframe, 0u) << "no picture took two inputs";
  struct Case { const char* name; uint32_t last; };
  for (const Case& c : {Case{"in the intro", 1000}, Case{"between two inputs of one frame", inframe},
                        Case{"in a walk", walking}}) {
    SCOPED_TRACE(c.name);
    const uint32_t shift = 0u - 1u - c.last;
    std::ofstream out("wrap.rec", std::ios::binary);
    out << header[0] << "\n" << header[1] << "\nstart " << shift << "\n";
    for (const Line& l : lines) out << l.frame << " " << uint32_t(l.ticks + shift) << " " << l.rest << "\n";
    out.close();
    gfx::releaseKeys();
    ASSERT_EQ(gfx::startReplay("wrap.rec"), "");
    Outcome replayed = runprogram(nullptr);
    EXPECT_FALSE(gfx::replayDiverged()) << "every input came at its own tick";
    EXPECT_EQ(replayed.status, 0);
    EXPECT_EQ(replayed.continued, recorded.continued);
    EXPECT_EQ(fromfirst(replayed.states), fromfirst(recorded.states));
    // Not the pictures: what blinks by the clock shows another phase when the clock starts
    // elsewhere.
    EXPECT_EQ(replayed.frames.size(), recorded.frames.size());
  }
}

TEST_F(Replay, DamagedOrForeignFilesAreRefused) {
  const std::string head = "orlena-input\nversion 2\nstart 0\n";
  const std::string old = "orlena-input\nversion 1\nstart 100\n";
  std::string longheld = "3 110 0 held";  // cut at the line cap, it would still read well
  for (int i = 0; i < 1400; i++) longheld += " up";
  struct Case { const char* name; std::string text; bool good; };
  const Case cases[] = {
      {"a recording", head + "0 0 1 key down up\n3 120 0 held up z\n9 130 2 button pad_south down\n"
                             "9 130 3 axis 1 -30000\n12 200 0 padgone\n12 205 0 other\n", true},
      {"the same with CRLF line ends",
       "orlena-input\r\nversion 2\r\nstart 0\r\n0 0 1 key down up\r\n3 120 0 held up z\r\n", true},
      {"version 1", old + "3 110 key down up\n5 120 held up z\n9 130 hat 4\n11 140 button 7 down\n",
       true},
      {"only the header", head, true},
      {"version 1, only the header", old, true},
      {"another program's file", "P3\n2 2\n255\n", false},
      {"empty", "", false},
      {"a later version", "orlena-input\nversion 3\nstart 100\n", false},
      {"a version with more after it", "orlena-input\nversion 2x\nstart 0\n", false},
      {"no start", "orlena-input\nversion 2\n3 110 0 quit\n", false},
      {"an unknown key", head + "3 110 0 key down f13\n", false},
      {"an unknown word", head + "3 110 0 jump\n", false},
      {"something after a line", head + "3 110 0 quit now\n", false},
      {"an axis out of range", head + "3 110 0 axis 0 40000\n", false},
      {"a line of version 1 in version 2", head + "3 110 quit\n", false},
      {"a button by number in version 2", head + "3 110 0 button 0 down\n", false},
      {"a button by name in version 1", old + "3 110 button pad_south down\n", false},
      {"a key that is not a pad's as a button", head + "3 110 0 button z down\n", false},
      {"a pad key among the held keys", head + "3 110 0 held pad_south\n", false},
      {"padgone in version 1", old + "3 110 padgone\n", false},
      {"a negative frame", head + "-3 110 0 quit\n", false},
      {"frames out of order", head + "5 110 0 quit\n3 120 0 quit\n", false},
      {"two lines at the same moment", head + "5 110 0 quit\n5 110 0 other\n", false},
      {"version 1: calls out of order", old + "5 110 quit\n3 120 quit\n", false},
      {"version 1: two lines for the same call", old + "5 110 quit\n5 110 other\n", false},
      {"a line longer than any the game writes", head + longheld + "\n", false},
      {"a whole line cut short", head + "3 110 0 key down\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream("case.rec", std::ios::binary) << c.text;
    std::string note;
    std::string error = gfx::startReplay("case.rec", &note);
    gfx::stopInputFile();
    EXPECT_EQ(note, "");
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

// A recording cut off while it was written (the game killed, the disk full) plays up to its
// last whole line and says where it stopped; the lines before the cut are all taken.
TEST_F(Replay, ARecordingCutMidLinePlaysToItsLastWholeLine) {
  const std::string head = "orlena-input\nversion 2\nstart 0\n";
  struct Case { const char* name; std::string tail; const char* note; };
  const Case cases[] = {
      {"cut inside a line", "0 0 0 key down z\n0 0 1 key do", "line 5; it plays up to line 4"},
      {"cut before the newline", "0 0 0 key down z\n0 0 1 held z", "line 5; it plays up to line 4"},
      {"cut in the first line", "0 0", "line 4; it plays up to line 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream("cut.rec", std::ios::binary) << head << c.tail;
    std::string note;
    ASSERT_EQ(gfx::startReplay("cut.rec", &note), "");
    EXPECT_NE(note.find("cut.rec"), std::string::npos) << note;
    EXPECT_NE(note.find(c.note), std::string::npos) << note;
    // What came before the cut is played: the z of line 4, and no held z after it.
    if (std::string(c.tail).find("key down z") != std::string::npos) {
      int key = -1;
      EXPECT_EQ(gfx::nextEvent(key), gfx::EV_KEYDOWN);
      EXPECT_EQ(key, gfx::KEY_Z);
    }
    gfx::readKeys();
    EXPECT_FALSE(gfx::keyDown(gfx::KEY_Z));
    EXPECT_FALSE(gfx::replaying()) << "nothing is left to play";
    gfx::stopInputFile();
  }
}

// A recording that cannot be written (here a full disk) says so once on stderr and the game
// goes on; the clock of a new recording starts at 0.
TEST_F(Replay, AWriteErrorIsSaidOnceAndPlayGoesOn) {
  ASSERT_EQ(gfx::startRecording("/dev/full"), "");
  EXPECT_EQ(gfx::getTicks(), 0u);
  testing::internal::CaptureStderr();
  for (int i = 0; i < 3; i++) {
    gfx::pushKeyDown(gfx::KEY_Z);
    gfx::flushEvents();
    gfx::delay(5);
  }
  std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("/dev/full"), std::string::npos) << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  int key = -1;
  gfx::pushKeyDown(gfx::KEY_X);
  EXPECT_EQ(gfx::nextEvent(key), gfx::EV_KEYDOWN) << "input still arrives";
  EXPECT_EQ(key, gfx::KEY_X);
  gfx::stopInputFile();
}

}  // namespace
