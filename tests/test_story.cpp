// The game-state tables, the script engine, its vocabulary, and every line of the story.
#include <gtest/gtest.h>
#include <filesystem>
#include <vector>
#include "player/player.h"
#include "story/game.h"
#include "story/script.h"
#include "world/sprites.h"
#include "testutil.h"

namespace {

class Story : public ::testing::Test {
 protected:
  void SetUp() override {
    game = gameclass();
    game.state = 0;
    resetplayer();  // from the start pose: a test's turns would otherwise drift the next one's heading
  }
};

std::vector<int> triggerstates() {
  std::vector<int> s;
  for (int i = 0; i < game.numtriggers; i++) s.push_back(game.trigger[i].state);
  return s;
}

// --- Triggers -----------------------------------------------------------------------

struct RemovalCase {
  const char* name;
  void (*remove)();
  std::vector<int> left;
};

class TriggerRemoval : public ::testing::TestWithParam<RemovalCase> {};

// A run of matching records next to each other is where a careless scan skips one.
TEST_P(TriggerRemoval, KeepsSurvivorsInOrder) {
  game = gameclass();
  for (int s : {5, 20, 20, 49, 50, 20, 19}) game.addtrigger(s, s + 1, s);
  GetParam().remove();
  EXPECT_EQ(triggerstates(), GetParam().left);
  for (int i = 0; i < game.numtriggers; i++) {  // each survivor whole, not half of a neighbour
    EXPECT_EQ(game.trigger[i].x, game.trigger[i].state);
    EXPECT_EQ(game.trigger[i].y, game.trigger[i].state + 1);
    EXPECT_EQ(game.trigger[i].label, "trigger");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TriggerRemoval,
    ::testing::Values(
        RemovalCase{"OneState", [] { game.removetrigger(20); }, {5, 49, 50, 19}},
        RemovalCase{"RangeIncludesEnds", [] { game.removetriggers(20, 49); }, {5, 50, 19}},
        RemovalCase{"NoMatch", [] { game.removetrigger(99); }, {5, 20, 20, 49, 50, 20, 19}},
        RemovalCase{"FirstIndex", [] { game.removetriggerat(0); }, {20, 20, 49, 50, 20, 19}},
        RemovalCase{"MiddleIndex", [] { game.removetriggerat(3); }, {5, 20, 20, 50, 20, 19}},
        RemovalCase{"LastIndex", [] { game.removetriggerat(6); }, {5, 20, 20, 49, 50, 20}},
        RemovalCase{"EveryOne", [] { game.removetriggers(0, 100); }, {}}),
    [](const ::testing::TestParamInfo<RemovalCase>& i) { return std::string(i.param.name); });

TEST_F(Story, LastTriggerOnATileWinsAndStays) {
  game.addtrigger(13, 19, 240);
  game.addtrigger(4, 4, 7);
  game.addtrigger(13, 19, 260);
  game.checktrigger(13, 19);
  EXPECT_EQ(game.state, 260);
  EXPECT_EQ(game.numtriggers, 3);
  game.state = 0;
  game.checktrigger(13, 18);
  EXPECT_EQ(game.state, 0);
}

TEST_F(Story, RemovingTheOnlyRecordLeavesTablesUsable) {
  game.addtrigger(1, 1, 100);
  game.addobject(2, 2, 7, "Examine Bed");
  game.removetrigger(100);
  game.removeobjectat(0);
  EXPECT_EQ(game.numtriggers, 0);
  EXPECT_EQ(game.numobjects, 0);
  game.addtrigger(3, 3, 101);
  game.addobject(4, 4, 8, "Open Door");
  EXPECT_EQ(game.trigger[0].state, 101);
  EXPECT_EQ(game.object[0].label, "Open Door");
}

// Removal moves the later records down: each keeps its cell, state and label.
TEST_F(Story, ObjectRemovalKeepsEachSurvivorWhole) {
  game.addobject(1, 2, 3, "Take Shovel");
  game.addobject(5, 6, 7, "Dig");
  game.addobject(8, 9, 10, "Open Door");
  game.removeobject(3);
  ASSERT_EQ(game.numobjects, 2);
  const struct { int x, y, state; const char* label; } want[] = {{5, 6, 7, "Dig"}, {8, 9, 10, "Open Door"}};
  for (int i = 0; i < 2; i++) {
    EXPECT_EQ(game.object[i].x, want[i].x) << i;
    EXPECT_EQ(game.object[i].y, want[i].y) << i;
    EXPECT_EQ(game.object[i].state, want[i].state) << i;
    EXPECT_EQ(game.object[i].label, want[i].label) << i;
  }
}

// --- Objects ------------------------------------------------------------------------

// Only the object on that very tile goes: its neighbours in the same row and column stay.
TEST_F(Story, NewObjectReplacesTheOneOnItsTile) {
  game.addobject(15, 15, 114, "Open Door");
  game.addobject(20, 14, 230, "Examine Necklace");
  game.addobject(15, 16, 116, "Open Door");
  game.addobject(14, 15, 117, "Open Door");
  game.addobject(15, 15, 221, "Open Door");
  std::vector<int> states;
  for (int i = 0; i < game.numobjects; i++) states.push_back(game.object[i].state);
  EXPECT_EQ(states, (std::vector<int>{230, 116, 117, 221}));
}

TEST_F(Story, RemoveObjectHidesThePromptEvenWithoutAMatch) {
  game.addobject(2, 10, 300, "Talk to Prisoner");
  game.checkobject(2, 10);
  EXPECT_EQ(game.prompttime, 2);
  EXPECT_EQ(game.promptstate, 300);
  EXPECT_EQ(game.prompttext, "Talk to Prisoner");

  game.removeobject(999);
  EXPECT_EQ(game.prompttime, 0);
  EXPECT_EQ(game.numobjects, 1);

  game.prompttime = 2;
  game.removeobjectatpos(2, 10);  // the positional removal leaves the prompt to fade
  EXPECT_EQ(game.prompttime, 2);
  EXPECT_EQ(game.numobjects, 0);
}

// A probe that finds nothing leaves the prompt as it was, words and all, to fade in its time.
TEST_F(Story, CheckObjectLeavesThePromptAloneOnAnEmptyTile) {
  game.addobject(2, 10, 300, "Talk to Prisoner");
  game.addobject(5, 10, 5, "Open Door");
  game.checkobject(5, 10);
  game.prompttime = 1;
  game.checkobject(3, 10);
  EXPECT_EQ(game.prompttime, 1);
  EXPECT_EQ(game.promptstate, 5);
  EXPECT_EQ(game.prompttext, "Open Door");
}

// Full tables drop further records instead of running into the next field.
TEST_F(Story, FullTablesDropTheExtraRecord) {
  game.addobject(7, 7, 77, "Keep");
  for (int i = 0; i <= MAXTRIGGERS; i++) game.addtrigger(i, 0, i + 1);
  EXPECT_EQ(game.numtriggers, MAXTRIGGERS);
  EXPECT_EQ(game.trigger[MAXTRIGGERS - 1].state, MAXTRIGGERS);
  EXPECT_EQ(game.object[0].state, 77);
  EXPECT_EQ(game.object[0].label, "Keep");

  for (int i = 0; i <= MAXOBJECTS; i++) game.addobject(i + 10, 1, i, "Thing");
  EXPECT_EQ(game.numobjects, MAXOBJECTS);
  EXPECT_EQ(game.numtriggers, MAXTRIGGERS);

  game.settextbox("first", 0, 2, 180, false);
  for (int i = 1; i <= MAXLINES; i++) game.addline("more");
  EXPECT_EQ(game.numlines, MAXLINES);
}

// --- Colours and pose ---------------------------------------------------------------

struct ColourCase {
  int speaker;
  int r, g, b;
};

TEST_F(Story, SpeakerColoursPulseWithD) {
  const ColourCase cases[] = {
      {0, 245, 245, 245}, {1, 245, 128, 128}, {2, 128, 245, 128},
      {3, 128, 128, 245}, {5, 245, 54, 245},  {9, 245, 245, 245},
  };
  for (const ColourCase& c : cases) {
    game.speaker = c.speaker;
    gfx::ColorRGB col = game.getcol(10);
    EXPECT_EQ(col.r, c.r) << "speaker " << c.speaker;
    EXPECT_EQ(col.g, c.g) << "speaker " << c.speaker;
    EXPECT_EQ(col.b, c.b) << "speaker " << c.speaker;
  }
  gfx::ColorRGB t = game.gettextcol(63), y = game.getyescol(63), n = game.getnocol(63);
  EXPECT_EQ(std::vector<int>({t.r, t.g, t.b}), std::vector<int>({133, 133, 192}));
  EXPECT_EQ(std::vector<int>({y.r, y.g, y.b}), std::vector<int>({192, 33, 33}));
  EXPECT_EQ(std::vector<int>({n.r, n.g, n.b}), std::vector<int>({65, 65, 65}));
}

TEST_F(Story, ThePrisonersRedFlickers) {
  game.speaker = SPEAKER_PRISONER;
  bool changed = false;
  gfx::ColorRGB first = game.getcol(0);
  for (int i = 0; i < 50; i++) {
    gfx::ColorRGB c = game.getcol(0);
    EXPECT_GE(c.r, 128);
    EXPECT_LE(c.r, 255);
    EXPECT_EQ(c.g, 0);
    EXPECT_EQ(c.b, 0);
    changed = changed || c.r != first.r;
  }
  EXPECT_TRUE(changed);
}

TEST_F(Story, OrlenaWakesInTheBedroomFacingWest) {
  changedir(2.0);
  moveto(3.5, 3.5);
  game.orlenapos();
  EXPECT_EQ(game.gamemode, 1);
  EXPECT_DOUBLE_EQ(posX, 23.5);
  EXPECT_DOUBLE_EQ(posY, 19.5);
  EXPECT_NEAR(realdir, 0.0, 1e-9);
  EXPECT_NEAR(dirX, -1.0, 1e-9);
  EXPECT_NEAR(dirY, 0.0, 1e-9);
}

// --- Vocabulary ---------------------------------------------------------------------

struct SayCase {
  const char* name;
  void (*body)();
  int kind, speaker, gamemode, nostate;
  std::vector<std::string> lines;
};

TEST_F(Story, SpeechHelpersOpenTheBoxTheirRowNames) {
  const SayCase cases[] = {
      {"box", [] { box(3, "a", "b"); }, 2, 3, 2, -7, {"a", "b"}},
      {"boxm", [] { boxm(1, "c"); }, 2, 1, 1, -7, {"c"}},
      {"ask", [] { ask(2, "Move the book?", 0); }, 4, 2, 2, 0, {"Move the book?", "YES", "NO"}},
      {"askm", [] { askm(0, "Dig?", 236); }, 4, 0, 1, 236, {"Dig?", "YES", "NO"}},
      {"single", [] { single(2, "Go?"); }, 5, 2, 1, -7, {"Go?", "YES"}},
  };
  for (const SayCase& c : cases) {
    game = gameclass();
    game.state = 216;
    game.gamemode = 2;
    game.nostate = -7;
    game.choice = 1;
    c.body();
    EXPECT_TRUE(game.textboxon) << c.name;
    EXPECT_EQ(game.textboxtype, c.kind) << c.name;
    EXPECT_EQ(game.speaker, c.speaker) << c.name;
    EXPECT_EQ(game.gamemode, c.gamemode) << c.name;
    EXPECT_EQ(game.nostate, c.nostate) << c.name;
    EXPECT_EQ(game.state, 0) << c.name;
    EXPECT_EQ(game.nextstate, 217) << c.name;
    EXPECT_EQ(game.choice, 0) << c.name;
    EXPECT_EQ(game.textcount, 0) << c.name;
    ASSERT_EQ(game.numlines, (int)c.lines.size()) << c.name;
    for (int i = 0; i < game.numlines; i++) EXPECT_EQ(game.textline[i], c.lines[i]) << c.name;
  }
}

TEST_F(Story, FaceTakesNextOnTheFrameOfArrival) {
  changedir(-realdir);
  game.state = 101;
  int calls = 0;
  while (game.state == 101 && calls < 50) {
    faceq(QUARTER);
    calls++;
  }
  EXPECT_EQ(calls, 11);
  EXPECT_EQ(game.state, 102);
  EXPECT_DOUBLE_EQ(realdir, (double)QUARTER);
}

struct StepCase {
  const char* name;
  void (*step)();
  double start;
  int calls;
};

TEST_F(Story, StepsArriveAtOrPastTheirMark) {
  const StepCase cases[] = {
      // Marks sit between two steps so rounding cannot move the frame of arrival.
      {"x up", [] { stepx(0.15, 13.4); }, 12.0, 10},
      {"x down", [] { stepx(-0.15, 9.5); }, 10.0, 4},
      {"y up", [] { stepy(0.2, 12.5); }, 12.0, 3},
      {"walk back", [] { walkback(); }, 19.55, 10},
      {"move x", [] { movexq(0.2, 21.45); }, 20.5, 5},
  };
  for (const StepCase& c : cases) {
    moveto(c.start, c.start);
    game.state = 500;
    int calls = 0;
    while (game.state == 500 && calls < 100) {
      c.step();
      calls++;
    }
    EXPECT_EQ(calls, c.calls) << c.name;
    EXPECT_EQ(game.state, 501) << c.name;
  }
}

// After endscene and cleartables the walk is back, no state runs, and nothing is left to step
// on or face.
TEST_F(Story, AnEndedSceneWithClearedTablesLeavesNothingToMeet) {
  game.addtrigger(1, 1, 412);
  game.addobject(2, 1, 300, "Read Book");
  game.state = 145;
  game.gamemode = MODE_LOCKED;
  endscene();
  cleartables();
  EXPECT_EQ(game.gamemode, MODE_WALK);
  game.checktrigger(1, 1);
  EXPECT_EQ(game.state, 0) << "no trigger is left on (1, 1)";
  game.prompttime = 0;
  game.checkobject(2, 1);
  EXPECT_EQ(game.prompttime, 0) << "no object is left on (2, 1)";
  game.updatestate();
  EXPECT_EQ(game.gamemode, MODE_WALK);
}

// --- Engine -------------------------------------------------------------------------

// wait(n) from a state runs the next one n frames later. 412 ends a scene, which shows plainly
// when it has run.
TEST_F(Story, DelayOfNRunsTheStateNFramesLater) {
  game.state = 411;
  game.gamemode = 1;
  wait(10);
  for (int frame = 1; frame <= 10; frame++) {
    game.updatestate();
    EXPECT_EQ(game.gamemode, frame < 10 ? 1 : 0) << "frame " << frame;
  }
  EXPECT_EQ(game.statedelay, 0);
}

TEST_F(Story, AStateWithoutABodyDoesNothing) {
  for (int s : {0, 2, 2807, 4999, 100000, -3}) {
    game.state = s;
    game.gamemode = 2;
    game.updatestate();
    EXPECT_EQ(game.state, s);
    EXPECT_EQ(game.gamemode, 2);
    EXPECT_EQ(statebody(s), nullptr);
  }
}

TEST_F(Story, ADismissedBoxRunsTheNextState) {
  game.state = 411;
  game.updatestate();
  EXPECT_EQ(game.state, 0);
  EXPECT_EQ(game.nextstate, 412);
  EXPECT_EQ(game.gamemode, 1);
  game.state = game.nextstate;  // what dismissing the box does
  game.updatestate();
  EXPECT_EQ(game.state, 0);
  EXPECT_EQ(game.gamemode, 0);
}

// A body that moves the script on leaves the next body to the next frame: 1727 locks the
// input and goes on to 1728, which turns Orlena.
TEST_F(Story, OneBodyPerStep) {
  turnto(HALF);
  const double heading = realdir;
  game.state = 1727;
  game.updatestate();
  EXPECT_EQ(game.state, 1728);
  EXPECT_EQ(game.gamemode, MODE_LOCKED) << "1727 ran";
  EXPECT_EQ(realdir, heading) << "1728 ran in the same frame";
  game.updatestate();
  EXPECT_NE(realdir, heading) << "1728 runs on the next frame";
}

// --- The whole story ----------------------------------------------------------------

TEST(StoryTables, EveryStateHasOneBody) {
  std::vector<StateRow> rows = allstates();
  ASSERT_FALSE(rows.empty());
  for (size_t i = 0; i < rows.size(); i++) {
    EXPECT_GT(rows[i].state, 0);
    EXPECT_NE(rows[i].body, nullptr) << "state " << rows[i].state;
    if (i > 0) {
      EXPECT_NE(rows[i].state, rows[i - 1].state) << "state given twice";
    }
    EXPECT_EQ(statebody(rows[i].state), rows[i].body);
  }
}

// Each box must fit inside the 300-pixel box: 37 characters of 8 pixels.
TEST(StoryTables, EveryBoxFits) {
  // Some bodies save the game; keep that file out of the working tree.
  struct Sandbox {
    std::filesystem::path home = std::filesystem::current_path();
    Sandbox() {
      std::string dir = scratchdir("story_lines");
      std::filesystem::create_directories(dir + "/data");
      std::filesystem::current_path(dir);
    }
    ~Sandbox() { std::filesystem::current_path(home); }
  } sandbox;

  int boxes = 0;
  for (const StateRow& row : allstates()) {
    game = gameclass();
    game.state = row.state;
    numsprites = 0;  // rooms added by earlier bodies must not fill the sprite table
    row.body();
    if (!game.textboxon) continue;
    boxes++;
    std::string where = "state " + std::to_string(row.state);
    EXPECT_EQ(game.state, 0) << where;
    EXPECT_EQ(game.nextstate, row.state + 1) << where;
    for (int i = 0; i < game.numlines; i++) {
      EXPECT_FALSE(game.textline[i].empty()) << where << " line " << i;
      EXPECT_LE(game.textline[i].size(), 37u) << where << ": " << game.textline[i];
    }
    switch (game.textboxtype) {
      case 2:
        break;  // its line count is in the table of test_story_boxes
      case 4:
        ASSERT_EQ(game.numlines, 3) << where;
        EXPECT_EQ(game.textline[1], "YES") << where;
        EXPECT_EQ(game.textline[2], "NO") << where;
        break;
      case 5:
        ASSERT_EQ(game.numlines, 2) << where;
        EXPECT_EQ(game.textline[1], "YES") << where;
        break;
      default:
        ADD_FAILURE() << where << " opens a box of kind " << game.textboxtype;
    }
  }
  EXPECT_GT(boxes, 0);
}

}  // namespace
