// A bot player that plays chapters through the real frame loop on the virtual clock.
#pragma once
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <queue>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "audio/audio.h"
#include "gfx/gfx.h"
#include "lang/lang.h"
#include "player/player.h"
#include "render/render.h"
#include "shell/shell.h"
#include "story/game.h"
#include "story/script.h"
#include "world/sprites.h"
#include "world/textures.h"
#include "world/world.h"

namespace play {

namespace fs = std::filesystem;

const uint32_t FRAME_MS = 1000 / FRAMES_PER_SECOND;
const double PI = 3.14159265358979323846;

// ---- One goal of the bot, one table row each -------------------------------------------

enum GoalKind { WALK, USE, ANSWER, WAITFOR };

struct Goal {
  GoalKind kind;
  int x, y;           // WALK: the cell to reach; USE: the object's cell
  const char* label;  // USE: the prompt that must show before z
  bool yes;           // ANSWER
  int state;          // WAITFOR: the state to see
};

inline Goal walk(int x, int y) { return {WALK, x, y, "", false, 0}; }
inline Goal use(int x, int y, const char* label) { return {USE, x, y, label, false, 0}; }
inline Goal answer(bool yes) { return {ANSWER, 0, 0, "", yes, 0}; }
inline Goal waitfor(int state) { return {WAITFOR, 0, 0, "", false, state}; }

inline std::string describe(const Goal& g) {
  std::ostringstream s;
  switch (g.kind) {
    case WALK: s << "walk to (" << g.x << ", " << g.y << ")"; break;
    case USE: s << "use \"" << g.label << "\" at (" << g.x << ", " << g.y << ")"; break;
    case ANSWER: s << "answer " << (g.yes ? "YES" : "NO"); break;
    case WAITFOR: s << "wait for state " << g.state; break;
  }
  return s.str();
}

// ---- Failures -------------------------------------------------------------------------

// Where the bot's failures go: the tests make each a test failure, the film tool prints it.
inline void (*onfailure)(const std::string&) = nullptr;
inline int failures = 0;
inline void fail(const std::string& message) {
  failures++;
  if (onfailure) onfailure(message);
  else std::fprintf(stderr, "%s\n", message.c_str());
}
inline bool reportto(void (*report)(const std::string&)) {
  onfailure = report;
  return true;
}

// ---- The headless program ---------------------------------------------------------------

// A folder of this process under the build tree, removed when the program ends.
inline fs::path playfolder(const std::string& name) {
  static fs::path dir;
  dir = fs::path(ORLENA_BUILD_DIR) / "scratch" / (name + "-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::atexit([] {
    std::error_code ignored;
    fs::current_path(ORLENA_BUILD_DIR, ignored);
    fs::remove_all(dir, ignored);
  });
  return dir;
}

// Opens the screen and sound once, in a folder of our own so the save file is ours; a test
// program played alongside another names its own folder.
inline void startprogram(const char* folder = "playthrough") {
  static bool started = false;
  if (started) return;
  started = true;
  fs::path repo = fs::current_path();
  fs::path dir = playfolder(folder);
  fs::create_directories(dir / "data");
  for (const char* sub : {"maps", "graphics", "sound", "lang"})
    fs::create_directory_symlink(repo / "data" / sub, dir / "data" / sub);
  fs::current_path(dir);
  gfx::screen(320, 240, false, "t");
  gfx::useVirtualClock(true);
  init_sound();
  place_sound(0, 33.5f, 51.5f);
  set_reverb(REVERB_PLAIN);
  set_playerpos(9.5f, 65.5f, -1.0f, 0.0f);
  // Rendering is not what we check: a plain pattern stands in while pictures are missing.
  if (loadtextures()) {
    for (int i = 0; i < texturecount; i++) {
      texture[i].assign(32 * 32, 0);
      for (int t = 0; t < 32 * 32; t++)
        texture[i][t] = ((t / 32 + t % 32) % 2) ? 0xFF808080u : 0xFF404040u;
    }
    for (int i = 0; i < blockcount; i++) wall[i].set(blocks[i].xtex, blocks[i].ytex);
    std::printf("playthrough: textures missing, plain pattern used\n");
  }
}

inline std::string savefile() {
  std::ifstream f("data/save.dat");
  if (!f) return "(none)";
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// ---- Walking: a cheapest path over walkable cells, trigger cells avoided where possible ---

struct Cell { int x, y; bool operator==(const Cell& o) const { return x == o.x && y == o.y; } };

inline bool hastrigger(int x, int y) {
  for (int i = 0; i < game.numtriggers; i++)
    if (game.trigger[i].x == x && game.trigger[i].y == y) return true;
  return false;
}

// Path from `from` to the nearest of `targets`, both ends included; empty when none is reached.
inline std::vector<Cell> findpath(Cell from, const std::vector<Cell>& targets) {
  const int TRIGGERCOST = 60;  // a player walks round a trigger rather than through it
  static int cost[MAPSIZE][MAPSIZE];
  static Cell prev[MAPSIZE][MAPSIZE];
  static bool goal[MAPSIZE][MAPSIZE];
  for (int x = 0; x < MAPSIZE; x++)
    for (int y = 0; y < MAPSIZE; y++) { cost[x][y] = 1 << 30; goal[x][y] = false; }
  for (const Cell& t : targets) goal[t.x][t.y] = true;
  typedef std::pair<int, int> Entry;  // cost, x * MAPSIZE + y
  std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
  cost[from.x][from.y] = 0;
  open.push({0, from.x * MAPSIZE + from.y});
  while (!open.empty()) {
    Entry e = open.top();
    open.pop();
    int x = e.second / MAPSIZE, y = e.second % MAPSIZE;
    if (e.first > cost[x][y]) continue;
    if (goal[x][y]) {
      std::vector<Cell> path;
      for (Cell c = {x, y}; !(c == from); c = prev[c.x][c.y]) path.insert(path.begin(), c);
      path.insert(path.begin(), from);
      return path;
    }
    const int dx[4] = {1, -1, 0, 0}, dy[4] = {0, 0, 1, -1};
    for (int d = 0; d < 4; d++) {
      int nx = x + dx[d], ny = y + dy[d];
      if (nx < 0 || ny < 0 || nx >= MAPSIZE || ny >= MAPSIZE || !canmove(nx, ny)) continue;
      int c = e.first + 1 + (hastrigger(nx, ny) && !goal[nx][ny] ? TRIGGERCOST : 0);
      if (c < cost[nx][ny]) {
        cost[nx][ny] = c;
        prev[nx][ny] = {x, y};
        open.push({c, nx * MAPSIZE + ny});
      }
    }
  }
  return {};
}

// Waypoints at the cell centres where the path turns, and at its end.
inline std::vector<Cell> corners(const std::vector<Cell>& path) {
  std::vector<Cell> w;
  if (path.empty()) return w;
  w.push_back(path[0]);
  for (size_t i = 1; i + 1 < path.size(); i++) {
    int ax = path[i].x - path[i - 1].x, ay = path[i].y - path[i - 1].y;
    int bx = path[i + 1].x - path[i].x, by = path[i + 1].y - path[i].y;
    if (ax != bx || ay != by) w.push_back(path[i]);
  }
  if (path.size() > 1) w.push_back(path.back());
  return w;
}

inline double wrapangle(double a) {
  while (a > PI) a -= 2 * PI;
  while (a <= -PI) a += 2 * PI;
  return a;
}

// Angle to turn (positive = left) so the facing points at world point (tx, ty).
inline double turnto(double tx, double ty) {
  double want = std::atan2(-(ty - posY), -(tx - posX));
  double have = std::atan2(-dirY, -dirX);
  return wrapangle(want - have);
}

// ---- The bot ----------------------------------------------------------------------------

// Called after each rendered frame of the bot's, while set; lets a test look at the frames.
inline void (*afterrender)() = nullptr;

struct Bot {
  std::vector<int> seen;      // every value game.state took, consecutive repeats folded
  std::vector<std::string> saves;  // the save file each time it changed
  std::string lastsave;
  long frames = 0;
  size_t mark = 0;  // where in `seen` the frame that ended the last goal began
  std::string deafbox;  // the first box left waiting while walking, if any

  // Plan of the current walk.
  std::vector<Cell> route;
  size_t leg = 0;
  double lastx = 0, lasty = 0;
  int stuck = 0;
  int sweep = 0;  // frames spent turning on the spot looking for a prompt
  bool pressedz = false, presseddown = false;

  void note() {
    if (seen.empty() || seen.back() != game.state) seen.push_back(game.state);
  }

  void setkeys(bool up, bool left, bool right, bool z, bool down) {
    gfx::setKeyHeld(gfx::KEY_UP, up);
    gfx::setKeyHeld(gfx::KEY_LEFT, left);
    gfx::setKeyHeld(gfx::KEY_RIGHT, right);
    gfx::setKeyHeld(gfx::KEY_Z, z);
    gfx::setKeyHeld(gfx::KEY_DOWN, down);
    pressedz = z;
    presseddown = down;
  }
  void release() { setkeys(false, false, false, false, false); }
  // A fresh press needs a frame with the key up first.
  void tapz() { setkeys(false, false, false, !pressedz, false); }
  void tapdown() { setkeys(false, false, false, false, !presseddown); }

  // One frame as the program's frame loop runs it, paced on the virtual clock.
  void frame() {
    fps.start();
    if (game.gamemode == 3) {
      gfx::drawRect(0, 0, 320, 240, gfx::RGB_Textbox);
      gfx::printcenter("The end", 115, game.gettextcol(qglow / 4), 0, "The end");
      gfx::redraw();
    } else {
      gamerender();
      if (afterrender) afterrender();
    }
    note();  // a fade's end moves the state on here
    if (game.gamemode == 0)
      gameinput();
    else if (game.gamemode == 1)
      textboxinput();
    note();  // an object or a dismissed box sets it here
    gamelogic();
    note();  // the script and the triggers
    // Walking input never closes a box: one that waits for the key in mode 0 parks the story.
    if (game.textboxon && game.textboxtype == 2 && game.gamemode == 0 && deafbox.empty())
      deafbox = "\"" + game.textline[0] + "\" at " + where();
    if (fps.get_ticks() <= int(FRAME_MS) - 1) gfx::delay(FRAME_MS - fps.get_ticks());
    gfx::delay(0);
    frames++;
    std::string s = savefile();
    if (s != lastsave) {
      lastsave = s;
      if (s != "(none)") saves.push_back(s);
    }
  }

  std::string where() const {
    std::ostringstream s;
    s << "pos (" << posX << ", " << posY << ") cell (" << int(posX) << ", " << int(posY)
      << ") state " << game.state
      << (game.state != 0 && statebody(game.state) == nullptr ? " (no body)" : "")
      << " gamemode " << game.gamemode << " box " << (game.textboxon ? game.textboxtype : 0)
      << " prompt \""
      << (game.prompttime > 0 ? game.prompttext : "") << "\" last states";
    for (size_t i = seen.size() > 12 ? seen.size() - 12 : 0; i < seen.size(); i++)
      s << " " << seen[i];
    return s.str();
  }

  // Keys for an open box: read it quickly, dismiss it; questions only by an ANSWER goal.
  // Returns false when the box is a question that this goal did not expect.
  bool boxkeys(const Goal& g, bool& answered) {
    if (game.textboxtype == 4) {
      if (g.kind != ANSWER) return false;
      int want = g.yes ? 0 : 1;
      if (game.choice != want) {
        tapdown();
      } else {
        tapz();
        answered = pressedz;
      }
      return true;
    }
    if (game.textboxtype == 2 && game.texttyping)
      setkeys(false, false, false, true, false);  // held, the letters come faster
    else
      tapz();
    return true;
  }

  void plan(const std::vector<Cell>& targets) {
    route = corners(findpath({int(posX), int(posY)}, targets));
    leg = 0;
    stuck = 0;
  }

  // Walks along the route; true when standing near the centre of its last cell.
  bool steer() {
    while (leg < route.size()) {
      double cx = route[leg].x + 0.5, cy = route[leg].y + 0.5;
      if (std::hypot(cx - posX, cy - posY) < 0.2) { leg++; continue; }
      double e = turnto(cx, cy);
      bool left = e > 0.06, right = e < -0.06;
      setkeys(std::fabs(e) < 0.5, left, right, false, false);
      return false;
    }
    return true;
  }

  // Runs one goal to its end; fails the test with the goal and the pose past the budget.
  bool run(const Goal& g, const std::string& chapter, int budget = 4000) {
    route.clear();
    sweep = 0;
    size_t from = mark;  // the frame that ended the last goal may already hold our states
    bool answered = false, used = false;
    std::string trouble;
    int usedstate = -1;
    for (int f = 0; f < budget; f++) {
      // Decide the keys from what the last frame left.
      if (game.gamemode == 1 && game.textboxon) {
        if (!boxkeys(g, answered)) {
          fail(std::string(chapter) + ": goal \"" + describe(g) + "\" met a question it does not answer: \"" +
               game.textline[0] + "\"; " + where());
          return false;
        }
        route.clear();
      } else if (game.gamemode != 0 || g.kind == ANSWER || g.kind == WAITFOR) {
        release();
        route.clear();
      } else if (g.kind == WALK) {
        if (route.empty()) plan({{g.x, g.y}});
        // The world may not be set up yet: a chapter builds it a frame after walking resumes.
        trouble = route.empty() ? "no way there" : "";
        if (route.empty() || steer()) release();
      } else if (g.kind == USE) {
        trouble = usekeys(g, used, usedstate);
      }
      size_t framestart = seen.size();
      frame();
      bool reached = false;
      // Done?
      switch (g.kind) {
        case WALK:
          reached = int(posX) == g.x && int(posY) == g.y;
          break;
        case USE:
          for (size_t i = framestart; used && i < seen.size(); i++)
            reached = reached || seen[i] == usedstate;
          used = false;  // a press that was not taken is tried again
          break;
        case ANSWER:
          reached = answered && !(game.textboxon && game.textboxtype == 4);
          answered = false;
          break;
        case WAITFOR:
          for (size_t i = from; i < seen.size(); i++) reached = reached || seen[i] == g.state;
          break;
      }
      if (reached) {
        mark = framestart;
        return true;
      }
      // Replan a walk that makes no headway (a scene moved us, or a wall slide held us).
      if (game.gamemode == 0 && !route.empty()) {
        if (std::fabs(posX - lastx) + std::fabs(posY - lasty) < 1e-9 && gfx::keyDown(gfx::KEY_UP)) {
          if (++stuck > 30) route.clear();
        } else {
          stuck = 0;
        }
      }
      lastx = posX;
      lasty = posY;
    }
    fail(std::string(chapter) + ": goal \"" + describe(g) + "\" not reached in " + std::to_string(budget) +
         " frames" + (trouble.empty() ? "" : " (" + trouble + ")") + "; " + where());
    return false;
  }

  // USE: go to a walkable cell next to the object, face it, and press z on its prompt.
  // Returns what stands in the way, for the failure message.
  std::string usekeys(const Goal& g, bool& used, int& usedstate) {
    if (route.empty()) {
      std::vector<Cell> near;
      const int dx[8] = {1, -1, 0, 0, 1, 1, -1, -1}, dy[8] = {0, 0, 1, -1, 1, -1, 1, -1};
      for (int d = 0; d < 4; d++)
        if (canmove(g.x + dx[d], g.y + dy[d])) near.push_back({g.x + dx[d], g.y + dy[d]});
      if (near.empty())
        for (int d = 4; d < 8; d++)
          if (canmove(g.x + dx[d], g.y + dy[d])) near.push_back({g.x + dx[d], g.y + dy[d]});
      plan(near);
      if (route.empty()) {
        release();
        return "no way to a cell next to it";
      }
    }
    if (!steer()) return "";
    int wanted = -1;  // the state of the object on that cell: a neighbour may share its label
    for (int i = 0; i < game.numobjects; i++)
      if (game.object[i].x == g.x && game.object[i].y == g.y) wanted = game.object[i].state;
    std::string trouble = wanted < 0 ? "no object on that cell" : "its prompt never showed";
    bool shown = game.prompttime > 0 && game.prompttext == trfont("label", g.label) &&
                 game.promptstate == wanted;
    double e = turnto(g.x + 0.5, g.y + 0.5);
    if (shown && (std::fabs(e) < 0.3 || sweep > 0)) {
      if (pressedz) {
        release();
      } else {
        setkeys(false, false, false, true, false);
        used = true;
        usedstate = game.promptstate;
      }
      return "";
    }
    if (std::fabs(e) > 0.06 && sweep == 0) {
      setkeys(false, e > 0, e < 0, false, false);
      return trouble;
    }
    // Facing it with no prompt: turn on the spot until it shows; the budget ends the search.
    sweep++;
    setkeys(false, true, false, false, false);
    return trouble;
  }
};

// ---- A chapter: its goals and the states it must pass ------------------------------------

struct ChapterPlay {
  const char* name;
  int first;                     // its first state; the chapter runs when this has a body
  int save;                      // what the save file holds when it ends, -1 not checked
  std::vector<Goal> goals;
  std::vector<int> keystates;    // states it must pass, in this order
  std::vector<int> never = {};   // states this road must not reach
};

// Whether `want` appears in `seen` in order (other states may come between).
inline bool inorder(const std::vector<int>& seen, size_t from, const std::vector<int>& want,
                    std::string& missing) {
  size_t i = from;
  int last = -1;
  for (int s : want) {
    while (i < seen.size() && seen[i] != s) i++;
    if (i == seen.size()) {
      missing = std::to_string(s) + (last < 0 ? "" : " (after " + std::to_string(last) + ")");
      return false;
    }
    last = s;
  }
  return true;
}

// Plays one chapter's goals; checks its states and its save. False when it could not finish.
inline bool playchapter(Bot& bot, const ChapterPlay& c) {
  size_t from = bot.mark;
  for (const Goal& g : c.goals)
    if (!bot.run(g, c.name)) return false;
  if (std::getenv("PLAYTHROUGH_TRACE")) {  // the road taken, for reading a failure
    std::printf("%s:", c.name);
    for (size_t i = from; i < bot.seen.size(); i++)
      if (bot.seen[i] != 0) std::printf(" %d", bot.seen[i]);
    std::printf("\n");
  }
  int before = failures;
  std::string missing;
  if (!inorder(bot.seen, from, c.keystates, missing))
    fail(std::string(c.name) + ": state " + missing + " was not passed in order; " + bot.where());
  if (!bot.deafbox.empty())
    fail(std::string(c.name) + ": a box waits for a key that walking never reads: " + bot.deafbox);
  bot.deafbox.clear();
  for (int s : c.never)
    if (std::find(bot.seen.begin() + from, bot.seen.end(), s) != bot.seen.end())
      fail(std::string(c.name) + ": state " + std::to_string(s) + " should not be reached on this road");
  if (c.save >= 0 && bot.lastsave != std::to_string(c.save))
    fail(std::string(c.name) + ": the save file at its end is " + bot.lastsave + ", not " + std::to_string(c.save));
  return failures == before;
}

}  // namespace play
