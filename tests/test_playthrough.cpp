// The story played by a bot through the real frame loop, like a demo replayed: the states
// each chapter passes, the save file at every chapter start, and the end screen.
#include "playthrough_story.h"
#include <gtest/gtest.h>

namespace {

using namespace play;

// The bot's failures are this test's.
const bool reported = reportto([](const std::string& m) { ADD_FAILURE() << m; });

// The start of a game as the program makes it, from a fresh program with no save file.
void newgame(int state) {
  resetprogram();
  std::filesystem::remove("data/save.dat");
  std::filesystem::remove("data/seen.dat");  // a continued chapter would show an earlier map
  startgame(state);
}

bool written(int state) { return statebody(state) != nullptr; }

const int SAVEPOINTS[] = {200, 400, 700, 1100, 1300, 1500, 1700, 2100, 2400};

bool savepoint(int state) {
  for (int s : SAVEPOINTS)
    if (s == state) return true;
  return false;
}

std::string names(const std::vector<std::string>& v) {
  std::string s;
  for (const std::string& n : v) s += (s.empty() ? "" : "; ") + n;
  return s.empty() ? "none" : s;
}

class Playthrough : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { startprogram(); }
};

// A new game played from the garden to the end screen, every chapter in story order.
TEST_F(Playthrough, TheStoryFromANewGame) {
  newgame(1);
  Bot bot;
  const std::vector<std::string> ran = playstory(bot, [](const ChapterPlay&) {});
  ASSERT_EQ(ran.size(), story().size()) << "the bot's failure above says where the story stopped";
  std::printf("new game: played %s; %ld frames\n", names(ran).c_str(), bot.frames);

  // Each chapter start saves its own number, once, in story order, and the end saves 0.
  std::vector<std::string> expected;
  for (size_t i = 0; i < std::size(SAVEPOINTS) && i + 1 < ran.size(); i++)
    expected.push_back(std::to_string(SAVEPOINTS[i]));
  expected.push_back("0");
  // The end screen stays, the script parked past the last state, until the player leaves.
  for (int f = 0; f < 30; f++) bot.frame();
  EXPECT_EQ(game.gamemode, 3) << "the end screen";
  EXPECT_EQ(game.state, 2807);
  EXPECT_EQ(bot.saves, expected);
}

struct ContinueCase {
  int state;
  const char* road;  // a chapter of the story, or a side road from the same save point
};

const ChapterPlay* road(const std::string& name) {
  for (const std::vector<ChapterPlay>* list : {&story(), &sideroads()})
    for (const ChapterPlay& c : *list)
      if (name == c.name) return &c;
  return nullptr;
}

// Continuing from the title: each save point starts on a black screen and its chapter plays
// through to the next one. Where the new game already took the main road, another road is
// taken here; the fifth day goes on to the end, which has no save point of its own.
TEST_F(Playthrough, EverySavePointContinued) {
  const ContinueCase cases[] = {
      {200, "first day, refusing"},
      {400, "first night, every shelf"},
      {700, "second day, out and back"},
      {1100, "second night"},
      {1300, "third day, the dagger kept"},
      {1500, "third night"},
      {1700, "fourth day"},
      {2100, "fourth night, second thoughts"},
      {2400, "fifth day"},
  };
  std::vector<std::string> ran;
  for (const ContinueCase& cc : cases) {
    const ChapterPlay* first = road(cc.road);
    ASSERT_NE(first, nullptr) << cc.road;
    ASSERT_EQ(first->first, cc.state) << cc.road;
    ASSERT_TRUE(written(cc.state)) << cc.road << ": its save point has no body";
    newgame(cc.state);
    Bot bot;
    bool going = playchapter(bot, *first);
    ran.push_back(cc.road);
    // The chapters after the last save point follow on without one.
    bool after = false;
    for (const ChapterPlay& c : story()) {
      if (after && going && !savepoint(c.first)) {
        EXPECT_TRUE(written(c.first)) << c.name << ": its first state has no body";
        going = playchapter(bot, c);
        ran.push_back(c.name);
      }
      if (c.first == cc.state) after = true;
      if (after && c.first != cc.state && savepoint(c.first)) break;
    }
    if (!going) continue;
    ASSERT_FALSE(bot.saves.empty()) << cc.road << ": nothing saved";
    EXPECT_EQ(bot.saves.front(), std::to_string(cc.state)) << cc.road;
    if (bot.lastsave == "0") {
      EXPECT_EQ(game.gamemode, 3) << cc.road << ": the end screen";
    }
  }
  std::printf("continued: %s\n", names(ran).c_str());
}

}  // namespace
