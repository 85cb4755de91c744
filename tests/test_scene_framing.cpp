// Scenes that turn the player to a speaker frame that speaker however the player walked in:
// the bot comes at each trigger from every cell next to it, a little off the line, and the
// figure stands in the middle half of the view when the first box opens.
#include <gtest/gtest.h>

#include "playthrough_story.h"

namespace {

using namespace play;

const bool reported = reportto([](const std::string& m) { ADD_FAILURE() << m; });

struct Scene {
  const char* name;
  int start;          // the state the chapter is started from
  const char* road;   // the chapter of the story's road that leads there
  size_t goals;       // how many of its goals come before the walk onto the trigger
  int trigger;        // the state of the trigger
  int figure;         // the texture of the figure the scene turns to
};
const Scene scenes[] = {
    {"the meeting on the bridge", 1, "opening", 1, 100, 45},
    {"the door scene", 1, "opening", 3, 140, 45},
    {"the prisoner", 700, "second day", 8, 711, 51},
    {"the husband by the lake", 2600, "final room", 4, 2700, 50},
    {"the husband on the grounds", 2400, "fifth day", 6, 2500, 50},
};

const ChapterPlay& chapterof(const char* name) {
  for (const ChapterPlay& c : story())
    if (std::string(c.name) == name) return c;
  ADD_FAILURE() << "no chapter " << name;
  return story()[0];
}

// Plays from the chapter's start to just before the walk onto the trigger.
bool reach(Bot& bot, const Scene& s) {
  resetprogram();
  std::filesystem::remove("data/save.dat");
  std::filesystem::remove("data/seen.dat");
  startgame(s.start);
  const ChapterPlay& c = chapterof(s.road);
  for (size_t i = 0; i < s.goals; i++)
    if (!bot.run(c.goals[i], c.name)) return false;
  return true;
}

struct Start { Cell from, onto; };

// Cells next to the trigger that the player can stand on without having crossed it, each with
// the trigger cell it leads onto.
std::vector<Start> startsaround(int state) {
  auto istrigger = [state](int x, int y) {
    for (int i = 0; i < game.numtriggers; i++)
      if (game.trigger[i].x == x && game.trigger[i].y == y && game.trigger[i].state == state) return true;
    return false;
  };
  static bool seen[MAPSIZE][MAPSIZE];
  std::memset(seen, 0, sizeof seen);
  std::vector<Cell> todo = {{int(posX), int(posY)}};
  seen[todo[0].x][todo[0].y] = true;
  const int dx[4] = {1, -1, 0, 0}, dy[4] = {0, 0, 1, -1};
  std::vector<Start> starts;
  while (!todo.empty()) {
    Cell c = todo.back();
    todo.pop_back();
    for (int d = 0; d < 4; d++) {
      int x = c.x + dx[d], y = c.y + dy[d];
      if (x < 0 || y < 0 || x >= MAPSIZE || y >= MAPSIZE || !canmove(x, y)) continue;
      if (istrigger(x, y)) {
        starts.push_back({c, {x, y}});
        continue;
      }
      if (seen[x][y]) continue;
      seen[x][y] = true;
      todo.push_back({x, y});
    }
  }
  return starts;
}

// Where the figure's middle falls across the view, 0 the left edge and 1 the right.
double across(int figure) {
  for (int i = 0; i < numsprites; i++) {
    if (sprite[i].texnum != figure) continue;
    double sx = sprite[i].x - posX, sy = sprite[i].y - posY;
    double inverse = 1.0 / (planeX * dirY - dirX * planeY);
    double side = inverse * (dirY * sx - dirX * sy), depth = inverse * (-planeY * sx + planeX * sy);
    return depth > 0 ? 0.5 * (1 + side / depth) : -1;
  }
  return -2;
}

class SceneFraming : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { startprogram("framing"); }
};

TEST_F(SceneFraming, TheFigureIsInTheMiddleHalfFromEveryWayIn) {
  for (const Scene& s : scenes) {
    SCOPED_TRACE(s.name);
    Bot first;
    ASSERT_TRUE(reach(first, s));
    std::vector<Start> starts = startsaround(s.trigger);
    ASSERT_FALSE(starts.empty()) << "no way onto the trigger";
    std::printf("%s: %zu ways in\n", s.name, starts.size());
    for (const Start& st : starts)
      for (double off : {-0.3, 0.0, 0.3}) {
        std::string from = "from (" + std::to_string(st.from.x) + ", " + std::to_string(st.from.y) +
                           ") onto (" + std::to_string(st.onto.x) + ", " + std::to_string(st.onto.y) +
                           ") " + std::to_string(off).substr(0, 4) + " off the line";
        SCOPED_TRACE(from);
        Bot bot;
        ASSERT_TRUE(reach(bot, s));
        ASSERT_TRUE(bot.run(walk(st.from.x, st.from.y), s.road));
        // Stand in that cell, off its middle across the way in, and walk straight on.
        int ax = st.onto.x - st.from.x, ay = st.onto.y - st.from.y;
        moveto(st.from.x + 0.5 - ay * off, st.from.y + 0.5 + ax * off);
        changedir(-realdir);
        changedir(std::atan2(-(double)ay, -(double)ax));
        int f = 0;
        for (; f < 200 && game.gamemode == 0; f++) {
          bot.setkeys(true, false, false, false, false);
          bot.frame();
        }
        bot.release();
        ASSERT_NE(game.gamemode, 0) << "the scene never began; " << bot.where();
        for (f = 0; f < 600 && !(game.gamemode == 1 && game.textboxon); f++) bot.frame();
        ASSERT_TRUE(game.gamemode == 1 && game.textboxon) << "no box opened; " << bot.where();
        double a = across(s.figure);
        EXPECT_TRUE(a >= 0.25 && a <= 0.75) << "the figure's middle is at " << a << " of the view; "
                                            << bot.where();
      }
  }
}

}  // namespace
