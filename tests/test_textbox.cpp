// Text boxes: their counters, the input that closes them, and what they draw on screen.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <utility>
#include <vector>
#include "gfx/gfx.h"
#include "render/render.h"
#include "story/game.h"

namespace {

// States with no body, so a dismissal shows only as the number it leaves behind.
const int AFTER = 4500, DECLINED = 4600;
const std::string BLOCK = "\xDB";  // a glyph that is ink over its whole cell

void keys(const std::string& held) {
  gfx::releaseKeys();
  for (char c : held) {
    if (c == 'z') gfx::setKeyHeld(gfx::KEY_Z, true);
    if (c == ' ') gfx::setKeyHeld(gfx::KEY_SPACE, true);
    if (c == 'u') gfx::setKeyHeld(gfx::KEY_UP, true);
    if (c == 'd') gfx::setKeyHeld(gfx::KEY_DOWN, true);
  }
}

// One game frame as the loop runs it for a box: draw, input, script step.
void frame(const std::string& held = "") {
  keys(held);
  drawtextbox();
  textboxinput();
  game.updatestate();
}

void openbox(int kind, const std::vector<std::string>& lines, int speaker = 0) {
  game.state = AFTER - 1;
  game.settextbox(lines[0], speaker, kind, 180, true);
  for (size_t i = 1; i < lines.size(); i++) game.addline(lines[i]);
}

class Textbox : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { gfx::screen(320, 240, false, "t"); }
  void SetUp() override {
    game = gameclass();
    game.state = 0;
    game.gamemode = 1;
    rendermode = 0;
    qglow = 0;
    optiondelay = 0;
    keys("");
    gfx::readKeys();
    gfx::forgetPresses();
    gfx::cls(gfx::RGB_Black);
  }
};

// --- Opening and counters -----------------------------------------------------------

struct OpenCase {
  int kind;
  bool setmode;
  int textcount, textduration, gamemode;
};

TEST_F(Textbox, OpeningSetsTheCounterOfItsKind) {
  const OpenCase cases[] = {
      {1, false, 0, 40, 2}, {2, true, 0, 40, 1}, {3, false, 40, 0, 2},
      {4, true, 0, 0, 1},   {5, false, 0, 0, 2},
  };
  for (const OpenCase& c : cases) {
    game = gameclass();
    game.state = 131;
    game.gamemode = 2;
    game.choice = 1;
    game.settextbox("Where is she?", 1, c.kind, 40, c.setmode);
    EXPECT_EQ(game.textcount, c.textcount) << "kind " << c.kind;
    EXPECT_EQ(game.textduration, c.textduration) << "kind " << c.kind;
    EXPECT_EQ(game.gamemode, c.gamemode) << "kind " << c.kind;
    EXPECT_EQ(game.choice, 0) << "kind " << c.kind;
    EXPECT_EQ(game.nextstate, 132) << "kind " << c.kind;
    EXPECT_EQ(game.state, 0) << "kind " << c.kind;
    EXPECT_EQ(game.numlines, 1) << "kind " << c.kind;
    EXPECT_EQ(game.speaker, 1) << "kind " << c.kind;
  }
}

struct CounterCase {
  int kind;
  int closesafter;  // frames; 0 for never
};

// Timed boxes close by themselves and leave the script where it was.
TEST_F(Textbox, TimedKindsCloseOnTheirOwn) {
  const CounterCase cases[] = {{1, 4}, {2, 0}, {3, 3}, {4, 0}, {5, 0}};
  for (const CounterCase& c : cases) {
    game = gameclass();
    game.state = 0;
    game.gamemode = 0;
    game.settextbox("Someone was here.", 0, c.kind, 3, false);
    for (int f = 1; f <= 20; f++) {
      game.updatestate();
      bool open = c.closesafter == 0 || f < c.closesafter;
      ASSERT_EQ(game.textboxon, open) << "kind " << c.kind << " frame " << f;
    }
    EXPECT_EQ(game.state, 0) << "kind " << c.kind;
    EXPECT_EQ(game.gamemode, 0) << "kind " << c.kind;
  }
}

// --- Closing a typed box ------------------------------------------------------------

struct PressCase {
  const char* name;
  std::vector<std::string> held;  // keys held in each frame
  std::vector<bool> open;         // whether the box is open after that frame
};

class TypedPress : public Textbox, public ::testing::WithParamInterface<PressCase> {};

// "Hello there" is 11 characters: a press in the first frame adds 8, so the last
// character shows in the fourth frame.
TEST_P(TypedPress, ClosesOnlyOnceFullyShown) {
  openbox(2, {"Hello there"});
  const PressCase& c = GetParam();
  for (size_t f = 0; f < c.held.size(); f++) {
    frame(c.held[f]);
    EXPECT_EQ(game.textboxon, c.open[f]) << "frame " << f + 1;
  }
  if (!c.open.back()) {
    EXPECT_EQ(game.state, AFTER);
    EXPECT_EQ(game.gamemode, 1);  // the next state decides what follows
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TypedPress,
    ::testing::Values(
        PressCase{"FirstPressAfterTyping", {"z", "", "", "z"}, {true, true, true, false}},
        PressCase{"SpaceAlsoCloses", {"", "", "", "", "", "", "", "", "", "", "", " "},
                  {true, true, true, true, true, true, true, true, true, true, true, false}},
        PressCase{"PressWhileTypingIgnored", {"z", "", "z"}, {true, true, true}},
        PressCase{"HeldKeyNeedsANewPress", {"z", "z", "z", "z", "z", "", "z"},
                  {true, true, true, true, true, true, false}}),
    [](const ::testing::TestParamInfo<PressCase>& i) { return std::string(i.param.name); });

TEST_F(Textbox, HoldingTheKeyRevealsNineCharactersAFrame) {
  openbox(2, {std::string(30, 'a')});
  for (int f = 1; f <= 3; f++) {
    frame("z");
    EXPECT_EQ(game.textcount, 9 * f);
    EXPECT_TRUE(game.texttyping);
  }
}

struct BlockedCase {
  const char* name;
  int rendermode, statedelay, nextstate;
};

// The press is lost, not kept for later: once the way is clear a new press is needed.
TEST_F(Textbox, PressDuringAFadeOrDelayIsLost) {
  const BlockedCase cases[] = {
      {"fade", 4, 0, AFTER}, {"delay", 0, 5, AFTER}, {"before the story starts", 0, 0, -1}};
  for (const BlockedCase& c : cases) {
    SetUp();
    openbox(2, {"Hi"});
    game.textcount = 10;
    game.nextstate = c.nextstate;
    rendermode = c.rendermode;
    game.statedelay = c.statedelay;
    frame("z");
    EXPECT_TRUE(game.textboxon) << c.name;
    rendermode = 0;
    game.statedelay = 0;
    game.nextstate = AFTER;
    frame("z");
    EXPECT_TRUE(game.textboxon) << c.name << ": a held key is not a new press";
    frame("");
    frame("z");
    EXPECT_FALSE(game.textboxon) << c.name;
    EXPECT_EQ(game.state, AFTER) << c.name;
  }
}

// --- Questions ----------------------------------------------------------------------

struct AnswerCase {
  const char* name;
  int kind, choice, nostate;
  const char* key;
  int state, gamemode;
};

TEST_F(Textbox, AnswersLeadWhereTheBoxSays) {
  const AnswerCase cases[] = {
      {"yes", 4, 0, DECLINED, "z", AFTER, 1},
      {"no", 4, 1, DECLINED, " ", DECLINED, 1},
      {"no ends the scene", 4, 1, 0, "z", 0, 0},
      {"single answer", 5, 0, 0, " ", AFTER, 1},
  };
  for (const AnswerCase& c : cases) {
    SetUp();
    openbox(c.kind, {"Take the necklace?", "YES", "NO"});
    game.nostate = c.nostate;
    game.choice = c.choice;
    game.statedelay = 3;  // questions take the key at any time
    rendermode = 4;
    keys(c.key);
    textboxinput();
    EXPECT_FALSE(game.textboxon) << c.name;
    EXPECT_EQ(game.state, c.state) << c.name;
    EXPECT_EQ(game.gamemode, c.gamemode) << c.name;
  }
}

struct ChoiceCase {
  const char* held;  // one letter a frame: d down, u up, . nothing
  const char* choice;
};

// After a move the choice rests for three frames; a press that ends in that rest is lost.
TEST_F(Textbox, ChoiceMovesAtMostEveryThirdFrame) {
  const ChoiceCase cases[] = {
      {"duuuuu", "111000"},      // up held from frame 2 moves it in frame 4
      {"du..u", "11110"},        // up let go during the rest needs a new press
      {"dddddddd", "11111111"},  // a held key does not repeat
      {".d..u", "01110"},        // the third frame after a move takes a press again
  };
  for (const ChoiceCase& c : cases) {
    SetUp();
    openbox(4, {"Move the book?", "YES", "NO"});
    for (int f = 0; c.held[f]; f++) {
      frame(c.held[f] == '.' ? "" : std::string(1, c.held[f]));
      EXPECT_EQ(game.choice, c.choice[f] - '0') << c.held << " frame " << f + 1;
    }
  }
}

// --- Drawing ------------------------------------------------------------------------

// Runs of physical rows in column x painted exactly in colour c.
std::vector<std::pair<int, int>> runs(int x, const gfx::ColorRGB& c) {
  std::vector<std::pair<int, int>> r;
  uint32_t want = gfx::RGBtoINT(c);
  for (int y = 0; y < 480; y++) {
    if (gfx::pixelAt(x, y) != want) continue;
    if (!r.empty() && r.back().second == y - 1) r.back().second = y;
    else r.push_back({y, y});
  }
  return r;
}

// The physical rows of one text line whose glyph tops are at logical row y.
std::pair<int, int> textrows(int y) { return {2 * y, 2 * y + 15}; }

const gfx::ColorRGB WHITE(255, 255, 255), TEXT(196, 196, 255), YES(255, 96, 96),
    NO(128, 128, 128);

struct Ink {
  gfx::ColorRGB colour;
  std::vector<int> rows;
};

struct DrawCase {
  const char* name;
  int kind, choice;
  std::vector<std::string> lines;
  int top;  // first logical row of the fill
  std::vector<Ink> ink;
};

class BoxDrawing : public Textbox, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(BoxDrawing, FillAndTextRows) {
  const DrawCase& c = GetParam();
  openbox(c.kind, c.lines);
  game.choice = c.choice;
  game.textcount = 1000;
  drawtextbox();
  // Logical column 12 lies inside the fill and clear of every short line.
  std::vector<std::pair<int, int>> fill = {{2 * c.top, 2 * 230 + 1}};
  EXPECT_EQ(runs(24, gfx::RGB_Textbox), fill);
  // Every line is centred over logical column 160.
  for (const Ink& k : c.ink) {
    std::vector<std::pair<int, int>> want;
    for (int y : k.rows) want.push_back(textrows(y));
    EXPECT_EQ(runs(320, k.colour), want) << "colour " << k.colour.r << "," << k.colour.g;
  }
  EXPECT_FALSE(game.texttyping);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BoxDrawing,
    ::testing::Values(
        DrawCase{"OneLine", 2, 0, {BLOCK}, 218, {{WHITE, {221}}}},
        DrawCase{"ThreeLines", 2, 0, {BLOCK, BLOCK, BLOCK}, 200, {{WHITE, {203, 212, 221}}}},
        DrawCase{"YesNoFirst", 4, 0, {BLOCK, BLOCK, BLOCK}, 190,
                 {{TEXT, {193}}, {YES, {211}}, {NO, {220}}}},
        DrawCase{"YesNoSecond", 4, 1, {BLOCK, BLOCK, BLOCK}, 190,
                 {{TEXT, {193}}, {NO, {211}}, {YES, {220}}}},
        DrawCase{"SingleAnswer", 5, 0, {BLOCK, BLOCK}, 199, {{TEXT, {202}}, {YES, {220}}}},
        DrawCase{"TimedAllAtOnce", 3, 0, {BLOCK, BLOCK}, 209, {{WHITE, {212, 221}}}}),
    [](const ::testing::TestParamInfo<DrawCase>& i) { return std::string(i.param.name); });

bool inked(int lx, int ly) { return gfx::pixelAt(2 * lx, 2 * ly + 8) == gfx::RGBtoINT(WHITE); }

TEST_F(Textbox, TypedLineGrowsInPlace) {
  // Four cells centred on 160 span logical columns 144 to 175.
  openbox(2, {BLOCK + BLOCK + BLOCK + BLOCK});
  game.textcount = 2;
  drawtextbox();
  EXPECT_TRUE(inked(144, 221));
  EXPECT_TRUE(inked(159, 221));
  EXPECT_FALSE(inked(160, 221));  // a line centred on its shown part would reach here
  EXPECT_FALSE(inked(175, 221));
  EXPECT_TRUE(game.texttyping);

  game.textcount = 4;
  drawtextbox();
  EXPECT_TRUE(inked(175, 221));
  EXPECT_FALSE(game.texttyping);
}

// The waiting mark's corner of the box, lower right: logical columns 300..309, rows 223..229.
int markpixels() {
  int n = 0;
  for (int y = 223; y < 230; y++)
    for (int x = 300; x < 310; x++) n += gfx::pixelAt(2 * x, 2 * y) != gfx::RGBtoINT(gfx::RGB_Textbox);
  return n;
}

// With box_waiting_mark on, a typed box blinks its mark once every letter shows and a key
// would close it; never while typing, waiting on the script, or with the setting off.
TEST_F(Textbox, AFinishedTypedBoxBlinksItsWaitingMark) {
  struct Case { const char* name; bool on; int kind; int letters; int delay; bool mark; };
  const Case cases[] = {
      {"finished and waiting", true, BOX_TYPED, 3, 0, true},
      {"still typing", true, BOX_TYPED, 2, 0, false},
      {"the script holds it", true, BOX_TYPED, 3, 20, false},
      {"a yes/no box", true, BOX_YESNO, 3, 0, false},
      {"the setting off", false, BOX_TYPED, 3, 0, false},
  };
  for (const Case& c : cases) {
    SetUp();
    boxwaitingmark = c.on;
    openbox(c.kind, {"abc"});
    if (c.kind == BOX_YESNO) { game.addline("YES"); game.addline("NO"); }
    game.textcount = c.letters;
    game.statedelay = c.delay;
    std::vector<bool> shown;
    for (int f = 0; f < 60; f++) {
      gfx::cls(gfx::RGB_Black);
      game.textframes = f;
      drawtextbox();
      shown.push_back(markpixels() > 3);
    }
    int on = 0, changes = 0;
    for (size_t i = 0; i < shown.size(); i++) {
      on += shown[i];
      changes += i > 0 && shown[i] != shown[i - 1];
    }
    if (c.mark) {
      EXPECT_EQ(on, 30) << c.name << ": shown half the time";
      EXPECT_EQ(changes, 3) << c.name << ": half a second on, half off";
      EXPECT_TRUE(shown[0]) << c.name;
    } else {
      EXPECT_EQ(on, 0) << c.name;
    }
  }
  boxwaitingmark = false;
}

TEST_F(Textbox, TypedBoxShowsFromItsFirstLetterAndSkipsEmptyLines) {
  openbox(2, {"", BLOCK});
  game.textcount = 0;
  drawtextbox();
  EXPECT_TRUE(runs(320, WHITE).empty());
  EXPECT_TRUE(runs(24, gfx::RGB_Textbox).empty());  // no empty box before the first letter
  EXPECT_TRUE(game.texttyping);

  game.textcount = 1;  // the empty first line holds no characters
  drawtextbox();
  EXPECT_EQ(runs(24, gfx::RGB_Textbox).size(), 1u);
  EXPECT_TRUE(inked(160, 221));
  EXPECT_FALSE(game.texttyping);
}

// Even straight after a box still typing its letters: a box with none shows nothing and the
// next press closes it.
TEST_F(Textbox, TypedBoxWithoutLettersIsNeverDrawnAndCanClose) {
  openbox(2, {"Hush, now."});
  frame();
  ASSERT_TRUE(game.texttyping);
  gfx::cls(gfx::RGB_Black);
  openbox(2, {"", ""});
  game.textcount = 5;
  drawtextbox();
  EXPECT_TRUE(runs(24, gfx::RGB_Textbox).empty());
  EXPECT_FALSE(game.texttyping);
  frame("z");
  EXPECT_FALSE(game.textboxon) << "the press closed it";
  EXPECT_EQ(game.state, AFTER);
}

TEST_F(Textbox, EachOfThePrisonersLettersHasItsOwnRed) {
  openbox(2, {std::string(10, '\xDB')}, 4);
  game.textcount = 10;
  drawtextbox();
  std::vector<int> reds;
  for (int k = 0; k < 10; k++) {
    uint32_t p = gfx::pixelAt(2 * (120 + 8 * k) + 4, 450);
    EXPECT_EQ(p & 0xFFFF, 0u);
    reds.push_back((int)(p >> 16));
    EXPECT_GE(reds.back(), 128);
  }
  bool differ = false;
  for (int r : reds) differ = differ || r != reds[0];
  EXPECT_TRUE(differ);
}

struct PromptCase {
  int gamemode, prompttime;
  bool drawn;
};

TEST_F(Textbox, PromptOnlyWhileWalking) {
  const PromptCase cases[] = {{0, 1, true}, {0, 2, true}, {0, 0, false}, {1, 2, false}, {2, 2, false}};
  for (const PromptCase& c : cases) {
    gfx::cls(gfx::RGB_Black);
    game.gamemode = c.gamemode;
    game.prompttime = c.prompttime;
    game.prompttext = BLOCK;
    drawprompt();
    std::vector<std::pair<int, int>> bar, text;
    if (c.drawn) {
      bar = {{20, 45}};
      text = {textrows(13)};
    }
    EXPECT_EQ(runs(24, gfx::RGB_Textbox), bar) << "mode " << c.gamemode;
    EXPECT_EQ(runs(320, TEXT), text) << "mode " << c.gamemode;
  }
}

}  // namespace
