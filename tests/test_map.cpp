// The castle map against what the story needs: doors, reach, scripted walks, closure.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "../tools/mapbuild/storyneeds.h"
#include "story/game.h"
#include "story/script.h"
#include "testutil.h"
#include "world/sprites.h"
#include "world/world.h"

using namespace storyneeds;

namespace {

// Frames are padded to 33 ms, so a step is at least 0.133 and walking stops
// at least two steps short of a wall.
const double MARGIN = 0.27;

std::string at(Cell c) { return "(" + std::to_string(c.x) + ", " + std::to_string(c.y) + ")"; }
bool same(Cell a, Cell b) { return a.x == b.x && a.y == b.y; }
// Comes before each index into the grids in the searches below, as their neighbour cells can lie
// off the map.
bool inside(int x, int y) { return x >= 0 && y >= 0 && x < MAPSIZE && y < MAPSIZE; }

const ChapterWorld& chapter(const std::string& name) {
  for (const ChapterWorld& c : chapterworlds())
    if (name == c.name) return c;
  ADD_FAILURE() << "no chapter " << name;
  // The failure above does not stop the test, so a valid chapter must still be returned for the
  // reference to bind to.
  return chapterworlds()[0];
}

// The cells the player can get to, indexed [x][y]. Asking about a cell outside the grid answers
// false, so callers may probe past the edge.
struct Reach {
  std::vector<std::vector<bool>> cell = std::vector<std::vector<bool>>(MAPSIZE, std::vector<bool>(MAPSIZE));
  bool operator()(Cell c) const { return inside(c.x, c.y) && cell[c.x][c.y]; }
};

bool listed(const std::vector<Cell>& cells, int x, int y) {
  for (Cell c : cells)
    if (c.x == x && c.y == y) return true;
  return false;
}

// Walking moves one axis at a time, so the player goes from cell to 4-neighbour.
Reach flood(double sx, double sy, const std::vector<Cell>& blocked = {}) {
  Reach r;
  std::vector<Cell> todo = {{(int)sx, (int)sy}};
  // A start on a closed cell reaches nothing. Tests that expect to reach a place then fail,
  // instead of walking out of a wall.
  if (!canmove(todo[0].x, todo[0].y)) return r;
  r.cell[todo[0].x][todo[0].y] = true;
  while (!todo.empty()) {
    Cell c = todo.back();
    todo.pop_back();
    const int dx[4] = {1, -1, 0, 0}, dy[4] = {0, 0, 1, -1};
    for (int i = 0; i < 4; i++) {
      int x = c.x + dx[i], y = c.y + dy[i];
      // The bounds test must come first, because the others index the grids. Blocked cells act as
      // walls, though the start cell itself is not compared with them.
      if (!inside(x, y) || r.cell[x][y] || !canmove(x, y) || listed(blocked, x, y)) continue;
      // Marked when pushed, not when popped, so a cell enters the list once and the search must
      // end.
      r.cell[x][y] = true;
      todo.push_back({x, y});
    }
  }
  return r;
}

// A position in cells and a heading as a vector of length one.
struct Pose { double x, y, dx, dy; };

// Places the player can stand in a cell, kept off blocking neighbours, facing every 5 degrees.
std::vector<Pose> posesin(Cell c, int positions = 5, int headings = 72) {
  // A cell with x 5, closed to the west and open to the east, gives x from 5.27 to 5.99. Five
  // positions then stand at 5.27, 5.45, 5.63, 5.81 and 5.99. The limits depend on which neighbours
  // are open at the time of the call.
  double x0 = c.x + (canmove(c.x - 1, c.y) ? 0.01 : MARGIN), x1 = c.x + 1 - (canmove(c.x + 1, c.y) ? 0.01 : MARGIN);
  double y0 = c.y + (canmove(c.x, c.y - 1) ? 0.01 : MARGIN), y1 = c.y + 1 - (canmove(c.x, c.y + 1) ? 0.01 : MARGIN);
  std::vector<Pose> out;
  // Both ends of the range are included, so positions must be at least 2. The defaults give 5 x 5
  // x 72 = 1800 poses a cell.
  for (int i = 0; i < positions; i++)
    for (int j = 0; j < positions; j++)
      for (int k = 0; k < headings; k++) {
        // Angle 0 looks toward smaller x, hence the minus signs below. With one heading, just this
        // direction is made.
        double a = k * 2 * M_PI / headings;
        out.push_back({x0 + (x1 - x0) * i / (positions - 1), y0 + (y1 - y0) * j / (positions - 1),
                       -std::cos(a), -std::sin(a)});
      }
  return out;
}

// The five object probes; the farthest object met is the one the prompt offers.
Cell prompt(const Pose& p, const std::set<std::pair<int, int>>& objects) {
  Cell found = NONE;
  for (int i = 0; i < 5; i++) {
    // The probes lie 0, 0.5, 1, 1.5 and 2 cells ahead. From x 5.5 looking toward larger x they
    // fall in cells 5, 6, 6, 7 and 7, so an object in cell 7 replaces one in cell 6. Walls are not
    // looked at, so an object can be met through one.
    Cell c = {(int)(p.x + i * 0.5 * p.dx), (int)(p.y + i * 0.5 * p.dy)};
    if (objects.count({c.x, c.y})) found = c;
  }
  return found;
}

// What setup() found for one chapter. The reached cells and the objects are a snapshot, but
// facing() also goes by the map as it stands when called. Loading or changing the map afterwards
// can change its answers.
struct World {
  const ChapterWorld* ch;
  Reach reach;
  std::set<std::pair<int, int>> objects;

  std::vector<Pose> facing(Cell target) const {
    std::vector<Pose> out;
    // A probe goes at most 2 cells ahead, so poses that face the target lie within two cells of it
    // and a border of three misses none.
    for (int x = target.x - 3; x <= target.x + 3; x++)
      for (int y = target.y - 3; y <= target.y + 3; y++) {
        if (!reach({x, y})) continue;
        for (const Pose& p : posesin({x, y}))
          if (same(prompt(p, objects), target)) out.push_back(p);
      }
    return out;
  }
  bool faceable(Cell target) const { return !facing(target).empty(); }
};

// A chapter's world as a continued game sees it: the file, then the chapter's own set-up,
// then whatever the player can open on the way.
World setup(const ChapterWorld& c, const std::vector<Cell>& blocked = {}, double sx = -1, double sy = -1) {
  // Starts from the file each time, so that doors opened and cells written by an earlier chapter
  // or test do not carry over. buildworld() then works on a clean map with no sprites.
  loadmap("level1");
  numsprites = 0;
  for (int s : c.states) EXPECT_NE(statebody(s), nullptr) << c.name << " is set up by " << s << ", which has no body";
  buildworld(c);

  World w{&c, {}, {}};
  for (int i = 0; i < game.numobjects; i++) w.objects.insert({game.object[i].x, game.object[i].y});
  for (const Object& o : objects())  // the set-up's own are in game.object[] already
    if (std::string(o.chapter) == c.name)
      for (Cell cell : o.cells) w.objects.insert({cell.x, cell.y});

  std::vector<Opener> openers;
  for (const Opener& o : storyneeds::openers())
    if (std::string(o.chapter) == c.name) openers.push_back(o);
  for (int i = 0; i < game.numobjects; i++) {
    int s = game.object[i].state;
    // An object that the set-up left in one of these states opens the cell it stands on. It has to
    // be faced, not stepped on, and needs nothing else.
    if (s == 5 || s == 6 || (s >= 114 && s <= 121))
      openers.push_back({c.name, {game.object[i].x, game.object[i].y}, {game.object[i].x, game.object[i].y}, false, NONE});
  }
  // A negative sx means no start was given, and the chapter's own is used.
  if (sx < 0) { sx = c.x; sy = c.y; }
  std::vector<bool> used(openers.size());
  // One opening can bring the next within reach, so the flood is repeated until a pass opens
  // nothing. If the first opener gives way to a room holding the second, pass one opens the first,
  // pass two the second, and pass three ends it. That last pass also leaves reach matching the
  // final map. Each opener is used once, so the loop ends.
  for (bool changed = true; changed;) {
    changed = false;
    w.reach = flood(sx, sy, blocked);
    for (size_t i = 0; i < openers.size(); i++) {
      const Opener& o = openers[i];
      if (used[i]) continue;
      // A stepped opener needs its cell reached. Others must be faced, and where a second cell is
      // given in after, that one must be faceable too.
      bool go = o.stepped ? w.reach(o.at) : w.faceable(o.at) && (same(o.after, NONE) || w.faceable(o.after));
      if (!go) continue;
      used[i] = changed = true;
      worldMap[o.opens.x][o.opens.y] = 0;
    }
  }
  return w;
}

World setup(const std::string& name) { return setup(chapter(name)); }

// A row's cells, or with none the cells the chapter's own set-up gives its state.
std::vector<Cell> cellsof(const char* name, int state, const std::vector<Cell>& cells, bool objects) {
  if (!cells.empty()) return cells;
  // This reloads the map and so undoes a world that setup() has built. Callers must take the cells
  // first and build the world afterwards.
  loadmap("level1");
  std::vector<Cell> out;
  for (auto [x, y] : setupcells(chapter(name), state, objects)) out.push_back({x, y});
  EXPECT_FALSE(out.empty()) << name << " sets up no " << (objects ? "object" : "trigger") << " of state " << state;
  return out;
}

TEST(MapFile, HoldsTheValuesTheStoryLeavesAlone) {
  loadmap("level1");
  // The sizes stop the test if wrong, since the rows below index the map by fixed coordinates.
  ASSERT_EQ(mapWidth, 200);
  ASSERT_EQ(mapHeight, 200);
  struct Row { Cell c; int value; const char* why; };
  const Row rows[] = {
    {{13, 18}, 40, "secret bookcase: the opening and the second night set none"},
    {{24, 8}, 54, "the gate: days 3 and 4 and their nights set no doors"},
    {{21, 6}, 58, "garden door: the third day and night find it locked"},
    {{15, 15}, 0, "treasury door: left open since Jeff opened it on the second night"},
    {{28, 13}, 59, "kingdom door"},
    {{28, 30}, 60, "lake door"},
    {{26, 42}, 61, "final door"},
    {{11, 32}, 8, "front door"},
    {{14, 23}, 8, "library door"},
    {{19, 23}, 8, "bedroom door"},
    {{11, 12}, 48, "torture door"},
    {{13, 6}, 49, "armory door"},
    {{10, 65}, 0, "the way back, closed by the story"},
    {{11, 65}, 5, "behind the way back, so the view does not change when it closes"},
  };
  for (const Row& r : rows) EXPECT_EQ(worldMap[r.c.x][r.c.y], r.value) << at(r.c) << ": " << r.why;
}

TEST(MapFile, IsWrittenInTheMirroredOrder) {
  // The last integer of a row is x = 0: read the raw file and compare with the loader.
  std::ifstream in("data/maps/level1.map");
  ASSERT_TRUE(in.good());
  int w, h;
  in >> w >> h;
  // One vector is refilled by every row read, so after rows 0 to 18 it holds row 18.
  std::vector<int> row18(w);
  for (int r = 0; r <= 18; r++)
    for (int c = 0; c < w; c++) in >> row18[c];
  loadmap("level1");
  // With a width of 200, x = 13 is found at index 186 of the row. This cell is not zero, so a
  // reader with the order turned round is noticed.
  EXPECT_EQ(row18[w - 1 - 13], 40);
  for (int c = 0; c < w; c++) EXPECT_EQ(worldMap[w - 1 - c][18], row18[c]) << "column " << c;
}

// Rooms and the kinds they are built from.
struct Area {
  // The corners are inclusive, and rows that share a name together make one place of odd shape.
  // The entry lane, for example, is a column at x 2 joined to a row at y 65. The wall values are
  // those allowed beside the area's open cells.
  const char* name;
  int x0, y0, x1, y1;
  std::set<int> floors, ceilings, walls;
};
// Accepted beside every area, since a door is seen from the places on both sides of it.
const std::set<int> DOORS = {8, 9, 40, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61};
const Area AREAS[] = {
  {"entry lane", 2, 57, 2, 64, {33}, {0}, {42}},
  {"entry lane", 2, 65, 10, 65, {33}, {0}, {42, 5}},
  {"front garden", 2, 34, 19, 56, {24, 25, 33, 38}, {0}, {1, 2, 3, 4, 22, 24, 42}},
  {"porch", 11, 33, 11, 33, {33}, {0}, {1, 2, 3, 4, 8}},
  {"hall", 11, 26, 11, 32, {1, 33}, {6}, {1, 2, 3, 4, 6, 7, 8}},
  {"corridor", 11, 25, 19, 25, {78}, {6}, {1, 2, 3, 4, 6, 7}},  // the paving of the rooms it serves
  {"corridor", 14, 24, 14, 24, {78}, {6}, {1, 2, 3, 4, 8}},
  {"corridor", 19, 24, 19, 24, {78}, {6}, {1, 2, 3, 4, 8}},
  {"library", 9, 19, 16, 22, {78}, {6}, {39, 40, 32, 8}},
  {"library", 14, 23, 14, 23, {1}, {6}, {39}},
  {"bedroom", 18, 19, 23, 22, {78, 95, 96, 97, 98}, {79}, {32, 33, 44, 45, 46, 69, 8}},
  {"bedroom", 23, 18, 23, 18, {78}, {79}, {32, 69}},
  {"bedroom", 19, 23, 19, 23, {1}, {6}, {32, 33}},
  // Rough stone, not the public walls; the side doors' jambs show what lies behind them.
  {"secret passage", 13, 7, 13, 18, {1, 78}, {6}, {1, 2, 3, 4, 10, 11, 15, 20, 40, 49, 54}},
  {"secret passage", 12, 12, 12, 12, {1}, {6}, {1, 2, 3, 4, 10, 11, 15, 48}},
  {"secret passage", 14, 15, 14, 15, {1}, {6}, {1, 2, 3, 4, 10, 11, 20, 47}},
  {"north gallery", 14, 8, 24, 8, {1, 42}, {6, 41}, {1, 2, 3, 4, 10, 11, 54}},  // light stone
  {"north gallery", 21, 6, 21, 7, {1, 42}, {6, 41}, {1, 2, 3, 4, 58, 65}},
  {"treasury", 15, 13, 21, 16, {83, 1, 80, 86}, {6}, {18, 19, 20}},  // 80: the necklace's place, 86: the stain
  {"torture chamber", 2, 8, 11, 12, {84, 85, 86}, {6}, {10, 11, 12, 13, 14, 15, 48, 63}},
  {"armory", 9, 1, 13, 6, {19, 1}, {6}, {16, 17, 41, 49, 64}},
  {"back garden", 18, 1, 31, 5, {35, 25}, {0}, {30, 26, 27, 1, 58, 65}},
  {"east corridor", 25, 8, 27, 41, {36}, {6}, {2, 3, 4, 43, 54, 59, 60, 61}},  // boards, dark stone
  {"kingdom grounds", 28, 13, 28, 13, {1}, {6}, {1}},
  {"kingdom grounds", 29, 8, 86, 21, {24}, {76}, {21, 22, 66}},
  {"kingdom grounds", 34, 5, 86, 7, {24}, {76}, {21}},
  {"lake", 28, 30, 28, 30, {1}, {6}, {1, 43, 67}},
  {"lake", 29, 25, 44, 37, {36, 38}, {7}, {31, 43, 67}},
  {"final room", 26, 42, 26, 42, {1}, {6}, {1, 2, 3, 4, 68}},
  {"final room", 24, 43, 28, 47, {1}, {6}, {1, 2, 3, 4, 68}},
};

// The secret bookcase at (13, 18) opens like a door, so it is counted along with the eleven that
// the game lists.
bool doorcell(int x, int y) {
  for (int d = 0; d < 11; d++)
    if (game.getDoor(d) == std::make_pair(x, y)) return true;
  return x == 13 && y == 18;
}

TEST(MapFile, EveryAreaUsesItsOwnBlocksFloorsAndCeilings) {
  loadmap("level1");
  for (const Area& a : AREAS)
    for (int x = a.x0; x <= a.x1; x++)
      for (int y = a.y0; y <= a.y1; y++) {
        // Solid cells inside the rectangle are passed over, so it may be larger than the room. A
        // closed door is still checked for floor and ceiling, which show once it opens.
        if (worldMap[x][y] != 0 && !doorcell(x, y)) continue;
        std::string where = std::string(a.name) + " " + at({x, y});
        EXPECT_TRUE(a.floors.count(floorMap[x][y])) << where << " floor " << floorMap[x][y];
        EXPECT_TRUE(a.ceilings.count(ceillingMap[x][y])) << where << " ceiling " << ceillingMap[x][y];
        if (worldMap[x][y] != 0) continue;
        const int dx[4] = {1, -1, 0, 0}, dy[4] = {0, 0, 1, -1};
        for (int i = 0; i < 4; i++) {
          // No bounds test is needed: the areas in the table all keep at least one cell away from
          // the edge of the grid.
          int v = worldMap[x + dx[i]][y + dy[i]];
          if (v != 0 && !DOORS.count(v)) {
            EXPECT_TRUE(a.walls.count(v)) << where << " has wall " << v << " at " << at({x + dx[i], y + dy[i]});
          }
        }
      }
}

// The test before this one looks inside the listed rectangles. This one makes sure that no reached
// cell was left out of the list and so went unchecked.
TEST(MapFile, EveryPlaceThePlayerReachesBelongsToAnArea) {
  for (const ChapterWorld& c : chapterworlds()) {
    World w = setup(c);
    for (int x = 0; x < MAPSIZE; x++)
      for (int y = 0; y < MAPSIZE; y++) {
        if (!w.reach({x, y})) continue;
        bool found = false;
        for (const Area& a : AREAS) found |= x >= a.x0 && x <= a.x1 && y >= a.y0 && y <= a.y1;
        EXPECT_TRUE(found) << c.name << " reaches " << at({x, y}) << " outside every area";
      }
  }
}

TEST(MapFile, TheBedAndTheBookcasesAreWalls) {
  loadmap("level1");
  struct Row { Cell c; std::set<int> values; };
  const Row rows[] = {
    {{22, 20}, {44, 45}}, {{22, 21}, {44, 45}}, {{23, 20}, {44, 45}}, {{23, 21}, {44, 45}},
    {{16, 23}, {39}}, {{16, 18}, {39}}, {{15, 18}, {39}}, {{11, 18}, {39}}, {{10, 18}, {39}},
    {{11, 23}, {39}}, {{10, 23}, {39}}, {{8, 19}, {39}}, {{8, 20}, {39}}, {{8, 21}, {39}}, {{8, 22}, {39}},
    {{22, 18}, {69}},   // the clock shows on its x faces, toward the nook (23, 18)
    {{21, 23}, {46}},
  };
  for (const Row& r : rows) EXPECT_TRUE(r.values.count(worldMap[r.c.x][r.c.y])) << at(r.c) << " holds " << worldMap[r.c.x][r.c.y];
  // The nook must be open, as it is the place from which the clock's face at (22, 18) is seen.
  EXPECT_TRUE(canmove(23, 18));
  // Every door needs walls on both sides, or it separates nothing.
  for (int d = 0; d < 11; d++) {
    auto [x, y] = game.getDoor(d);
    // Two solid cells on opposite sides are enough, either along x or along y. A wall on one side
    // and another round the corner would leave a way past the door.
    bool alongx = worldMap[x - 1][y] != 0 && worldMap[x + 1][y] != 0;
    bool alongy = worldMap[x][y - 1] != 0 && worldMap[x][y + 1] != 0;
    EXPECT_TRUE(alongx || alongy) << "door " << d << " at " << at({x, y});
  }
}

TEST(Chapters, EveryTriggerCanBeSteppedOn) {
  for (const Trigger& t : triggers()) {
    // The order matters here: cellsof() may reload the map, which would shut the doors that
    // setup() opens.
    std::vector<Cell> cells = cellsof(t.chapter, t.state, t.cells, false);
    World w = setup(t.chapter);
    for (Cell c : cells) EXPECT_TRUE(w.reach(c)) << t.chapter << ": trigger " << t.state << " at " << at(c);
  }
}

TEST(Chapters, EveryObjectCanBeFacedWithinReach) {
  for (const Object& o : objects()) {
    std::vector<Cell> cells = cellsof(o.chapter, o.state, o.cells, true);
    World w = setup(o.chapter);
    // Objects may stand in solid cells, so the test is whether a reached cell has a pose that is
    // offered this object, not whether the object's own cell is reached.
    for (Cell c : cells) EXPECT_TRUE(w.faceable(c)) << o.chapter << ": object " << o.state << " at " << at(c);
  }
}

TEST(Chapters, PlacesOutOfTurnStayOutOfReach) {
  for (const Forbidden& f : forbidden()) {
    // By now the openers usable in this chapter have been used, so a cell still out of reach stays
    // so whatever the player opens first.
    World w = setup(f.chapter);
    for (Cell c : f.cells) EXPECT_FALSE(w.reach(c)) << f.chapter << " reaches " << at(c) << ": " << f.why;
  }
  // Being out of reach is not enough for things the player uses, because the probes look two cells
  // ahead and through walls.
  for (const Forbidden& f : unfaceable()) {
    World w = setup(f.chapter);
    for (Cell c : f.cells) EXPECT_FALSE(w.faceable(c)) << f.chapter << " can use " << at(c) << ": " << f.why;
  }
}

TEST(Chapters, TriggersTheStoryReliesOnCannotBeWalkedAround) {
  for (const Funnel& f : funnels()) {
    std::string what = std::to_string(f.state) + " " + f.what;
    std::vector<Cell> blocked;
    for (const Trigger& t : triggers())
      if (t.state == f.state && std::string(t.chapter) == f.chapter) blocked = cellsof(t.chapter, t.state, t.cells, false);
    ASSERT_FALSE(blocked.empty()) << f.chapter << ", " << what << ": no such trigger";
    // First the places beyond must be reachable with the trigger open to walk on. Without this, a
    // place cut off for some other reason would pass the second half for nothing.
    World open = setup(chapter(f.chapter), {}, f.x, f.y);
    for (Cell c : f.beyond) ASSERT_TRUE(open.reach(c)) << what << ": " << at(c) << " is never reached at all";
    // The same world is built again with the trigger's cells as walls. A place still reached has a
    // way round the trigger. Openers that lie behind it stay unused too, as the blocked cells
    // count in every flood of the set-up.
    World w = setup(chapter(f.chapter), blocked, f.x, f.y);
    for (Cell c : f.beyond) EXPECT_FALSE(w.reach(c)) << f.chapter << ", " << what << ": " << at(c) << " reached around it";
    for (Cell c : f.unfaceable) EXPECT_FALSE(w.faceable(c)) << f.chapter << ", " << what << ": " << at(c) << " faced around it";
  }
}

TEST(Chapters, StartPosesStandOnOpenCells) {
  for (const ChapterWorld& c : chapterworlds()) {
    World w = setup(c);
    EXPECT_TRUE(canmove((int)c.x, (int)c.y)) << c.name;
    // A pose on a cell line needs both cells open, or the eye sits on a wall face.
    if (c.y == std::floor(c.y)) {
      // A start at y 14.0 is cast to cell 14 but lies just as much on the edge of cell 13.
      EXPECT_TRUE(canmove((int)c.x, (int)c.y - 1)) << c.name;
    }
    if (c.x == std::floor(c.x)) {
      EXPECT_TRUE(canmove((int)c.x - 1, (int)c.y)) << c.name;
    }
  }
}

// Rays pass over empty cells and water alike: everything the player can see
// from a reached cell must end in walls well inside the grid.
TEST(Chapters, ReachedRegionIsClosed) {
  for (const ChapterWorld& c : chapterworlds()) {
    World w = setup(c);
    // Begins with the reached cells and spreads on over what can be seen from them, mainly water
    // that cannot be walked on.
    Reach seen;
    std::vector<Cell> todo;
    for (int x = 0; x < MAPSIZE; x++)
      for (int y = 0; y < MAPSIZE; y++)
        if (w.reach({x, y})) { todo.push_back({x, y}); seen.cell[x][y] = true; }
    ASSERT_FALSE(todo.empty()) << c.name;
    while (!todo.empty()) {
      Cell p = todo.back();
      todo.pop_back();
      // Stops the test before a cell on the edge is expanded, so the neighbours below always lie
      // inside the grid.
      ASSERT_TRUE(p.x > 0 && p.y > 0 && p.x < MAPSIZE - 1 && p.y < MAPSIZE - 1) << c.name << " sees the edge at " << at(p);
      EXPECT_GT(floorMap[p.x][p.y], 0) << c.name << ": no floor at " << at(p);
      // All eight neighbours count, unlike in walking, because a view can slip diagonally between
      // two walls.
      for (int dx = -1; dx <= 1; dx++)
        for (int dy = -1; dy <= 1; dy++) {
          int x = p.x + dx, y = p.y + dy;
          if (worldMap[x][y] > 0 || seen.cell[x][y]) continue;
          EXPECT_EQ(floorMap[x][y], 38) << c.name << ": " << at({x, y}) << " next to " << at(p) << " is neither wall, water nor reached";
          // Marked even if the check above failed, so a bad cell is reported once in a chapter and
          // the search goes on.
          seen.cell[x][y] = true;
          todo.push_back({x, y});
        }
    }
  }
}

// The scripted moves of Move and Step: one step, then the test against the target.
struct Walker {
  // Carries a point through a list of moves and keeps the first fault it meets. The cell it starts
  // in is excused from the list to avoid, since the trigger that began the walk may be there.
  double x, y;
  std::vector<Cell> avoid;
  Cell startcell;
  std::string fault;
  void visit() {
    Cell c = {(int)x, (int)y};
    if (!fault.empty()) return;
    if (!canmove(c.x, c.y)) fault = "crosses " + at(c);
    else if (!same(c, startcell) && listed(avoid, c.x, c.y)) fault = "steps on the trigger at " + at(c);
  }
  void run(const std::vector<Move>& moves) {
    for (const Move& m : moves) {
      // Kind w changes the map in the middle of a walk, such as opening a door before passing it.
      // Kind a adds a trigger that must not be stepped on from then on.
      if (m.kind == 'w') { worldMap[m.x][m.y] = m.value; continue; }
      if (m.kind == 'a') { avoid.push_back({m.x, m.y}); continue; }
      double& p = m.kind == 'x' ? x : y;
      // The limit ends a move whose step never brings it to the target.
      for (int n = 0; n < 1000; n++) {
        p += m.step;
        visit();
        // The test comes after the step, so a move already past its target still takes one, and
        // the end can overshoot. From 5.0 toward 6.0 in steps of 0.4 it stops at 6.2. Every stop
        // on the way has been visited.
        if (m.step > 0 ? p >= m.target : p <= m.target) break;
      }
    }
  }
};

TEST(ScriptedWalks, CrossOnlyWalkableCellsFromEveryStart) {
  for (const Walk& wk : walks()) {
    World w = setup(wk.chapter);
    std::vector<Pose> starts;
    // Kind f starts from each pose that faces an object, and kind c from a grid of 9 by 9 points
    // in one cell. Kind r takes 5 by 5 points in each reached cell from a given x onward. The last
    // two use one heading, as the walk does not depend on it.
    if (wk.start == 'f') starts = w.facing(wk.from);
    if (wk.start == 'c') starts = posesin(wk.from, 9, 1);
    if (wk.start == 'r') {
      for (int x = wk.from.x; x < MAPSIZE; x++)
        for (int y = 0; y < MAPSIZE; y++)
          if (w.reach({x, y}))
            for (const Pose& p : posesin({x, y}, 5, 1)) starts.push_back(p);
    }
    ASSERT_FALSE(starts.empty()) << wk.name << ": no pose starts it";
    // Walks write to the map, so its state after the set-up is kept to give each start the same
    // world.
    std::vector<int> saved;
    for (int x = 0; x < MAPSIZE; x++) saved.insert(saved.end(), worldMap[x], worldMap[x] + MAPSIZE);
    int faults = 0;
    for (const Pose& p : starts) {
      for (int x = 0; x < MAPSIZE; x++) std::copy(&saved[x * MAPSIZE], &saved[x * MAPSIZE] + MAPSIZE, worldMap[x]);
      // These writes must follow the restore, which would wipe them, and come before the walk that
      // needs them.
      for (const Write& b : wk.before) worldMap[b.x][b.y] = b.value;
      Walker walker{wk.setx > 0 ? wk.setx : p.x, p.y, wk.live, {(int)p.x, (int)p.y}, ""};
      walker.run(wk.moves);
      // The counter goes up for every fault but the first five are printed, so a broken walk does
      // not flood the output with thousands of starts.
      if (!walker.fault.empty() && faults++ < 5)
        ADD_FAILURE() << wk.name << " from (" << p.x << ", " << p.y << ") " << walker.fault;
    }
    EXPECT_EQ(faults, 0) << wk.name << ", of " << starts.size() << " starts";
  }
}

TEST(ScriptedWalks, DaggerCanOnlyBeTakenFromWestOfTheArmoryWall) {
  // One step east from x 13.85 or more would carry the walk south down column 14.
  World w = setup("third day");
  // The probes alone would allow more: from x 13.99 looking west, the last one lands at 11.99,
  // still in cell 11. With column 14 closed, the wall margin ends cell 13 at 13.73, and that keeps
  // the limit.
  for (const Pose& p : w.facing({11, 2})) EXPECT_LT(p.x, 13.85) << "(" << p.x << ", " << p.y << ")";
}

TEST(ScriptedWalks, EmilyWalksOnOpenCells) {
  for (const SpriteWalk& s : spritewalks()) {
    // Called for its effect on the map alone, and again for each walk, so the writes of one do not
    // leak into the next.
    setup("opening");
    for (const Write& wr : s.world) worldMap[wr.x][wr.y] = wr.value;
    double x = s.x, y = s.y;
    for (int n = 0; n < 1000; n++) {
      // Tested before the limit, so the place where the sprite stops is checked as well.
      ASSERT_EQ(worldMap[(int)x][(int)y], 0) << s.name << " at (" << x << ", " << y << ")";
      if (s.until == 'y' ? y < s.limit : x > s.limit) break;
      x += s.dx;
      y += s.dy;
    }
  }
}

// One full turn in the units of the turning step, about 48 steps of 0.1308966.
const double TURN = 6.2830386;

double wrap(double a) {
  while (a < 0) a += TURN;
  while (a > TURN) a -= TURN;
  return a;
}

// One call of the turn toward a heading; true on arrival.
bool facestep(double& dir, double target) {
  // Within one and a half steps of the target it snaps there, so it cannot swing back and forth
  // around it.
  if (std::fabs(dir - target) <= 0.19634496) { dir = target; return true; }
  double cw = wrap(dir - target), ccw = wrap(target - dir);
  // Turns the shorter way round. From 6.0 toward 0 the way down is 6.0 and the way up 0.283, so it
  // steps up: 6.131, then 6.262, then past the full turn to 0.110. That is within one step, so the
  // third call arrives.
  dir = wrap(dir + (ccw > cw ? -0.1308966 : 0.1308966));
  if (std::fabs(dir - target) <= 0.1308966) { dir = target; return true; }
  return false;
}

TEST(ScriptedWalks, ConfrontationAndFlightStayOnTheGrounds) {
  World w = setup("fifth day");
  const Trigger* fence = nullptr;
  for (const Trigger& t : triggers())
    if (t.state == 2500) fence = &t;
  ASSERT_NE(fence, nullptr);
  int starts = 0;
  for (Cell c : fence->cells)
    for (const Pose& p : posesin(c, 5, 24)) {
      starts++;
      // Undoes the minus signs of posesin() to get the heading's angle back. atan2 can give a
      // negative angle, which wrap() brings into the range that facestep() works in.
      double x = p.x, y = p.y, dir = wrap(std::atan2(-p.dy, -p.dx));
      // An ASSERT in a lambda leaves the lambda alone, so the walk goes on after a bad cell.
      auto check = [&](double cx, double cy) {
        ASSERT_TRUE(canmove((int)cx, (int)cy)) << "from (" << p.x << ", " << p.y << ") at (" << cx << ", " << cy << ")";
      };
      bool arrived = false;
      for (int f = 0; !arrived && f < 1000; f++) {  // 2501: pushed toward the husband while she turns
        // The pushes draw her to x 32 or more and to the middle of the row. From y 12.3 the first
        // frame gives 12.8; the second passes 13 and is set to 13.5 at once. She is pushed before
        // the turn, so the frame on which she arrives is checked too.
        if (x < 32) x += 0.5;
        if (y < 13) y += 0.5;
        if (y > 14) y -= 0.5;
        if (y > 13 && y < 14) y = 13.5;
        check(x, y);
        arrived = facestep(dir, 0);
      }
      ASSERT_TRUE(arrived) << "she never turns to face him";
      for (double target : {33.0, 34.0, 35.0})  // 2504, 2507, 2509: she backs away
        do { x += 0.15; check(x, y); } while (x < target);
      // 2511: the run, swaying by -0.05..+0.04 on the first frame and every fourth.
      double lo = y, hi = y;
      for (int frame = 0; x < 85.0; frame++) {
        if (frame % 4 == 0) { lo -= 0.05; hi += 0.04; }
        x += 0.4;
        // Each cell the band touches is tested at its middle, including those between the two
        // ends.
        for (int cy = (int)lo; cy <= (int)hi; cy++) check(x, cy + 0.5);
      }
    }
  EXPECT_GT(starts, 0);
}

TEST(Sprites, RoomSetsAndStoryFiguresStandOnOpenCells) {
  struct Row { const char* set; std::vector<Cell> area; int floor; };  // area: two corners
  const Row rows[] = {
    {"frontgarden", {{2, 34}, {19, 34}}, 25},
    {"garden", {{18, 1}, {31, 5}}, 0},
    {"treasury", {{16, 13}, {21, 16}}, 0},
    {"torture", {{2, 9}, {4, 11}}, 0},
    {"kingdom", {{29, 5}, {86, 21}}, 0},
  };
  loadmap("level1");
  for (const Row& r : rows) {
    // Clearing the count first means that the loop sees just the sprites of this room's set.
    numsprites = 0;
    addroom(r.set);
    ASSERT_GT(numsprites, 0) << r.set;
    for (int i = 0; i < numsprites; i++) {
      const spritedata& s = sprite[i];
      std::string where = std::string(r.set) + " sprite " + std::to_string(i) + " (" + std::to_string(s.x) + ", " + std::to_string(s.y) + ")";
      // A sprite on a cell line touches the cells on both sides.
      for (double ox : {-1e-9, 1e-9})
        for (double oy : {-1e-9, 1e-9}) {
          int x = (int)(s.x + ox), y = (int)(s.y + oy);
          EXPECT_EQ(worldMap[x][y], 0) << where;
          EXPECT_TRUE(x >= r.area[0].x && x <= r.area[1].x && y >= r.area[0].y && y <= r.area[1].y) << where;
          // Sprites with these two textures are the flowers, which must also stand on floor 25.
          if (s.texnum == 47 || s.texnum == 49) {
            EXPECT_EQ(floorMap[x][y], 25) << where << ": flowers off their bed";
          }
        }
    }
  }
  struct Figure { const char* who; double x, y; std::vector<Cell> area; };
  const Figure figures[] = {
    {"Emily in the garden", 12.5, 50.5, {{2, 34}, {19, 51}}},
    {"Emily at the porch", 12.5, 33.6, {{11, 33}, {11, 33}}},
    {"Emily in the final room", 27.5, 43.5, {{24, 43}, {28, 47}}},
    {"the husband on the grounds", 31.5, 13.5, {{29, 12}, {31, 14}}},
    {"the husband by the lake", 32.5, 30.5, {{29, 30}, {33, 30}}},
    {"the husband following", 27.5, 38.5, {{26, 31}, {26, 41}}},
    {"the dead prisoner", 3.5, 10.5, {{2, 9}, {4, 11}}},
    {"the dagger", 12.0, 2.0, {{9, 1}, {13, 5}}},
    {"the body in the garden", 25.5, 4.0, {{18, 1}, {31, 5}}},
    {"the necklace put back", 21.5, 14.5, {{16, 13}, {21, 16}}},
  };
  for (const Figure& f : figures) {
    numsprites = 0;
    // The checks read the position alone, so the texture number makes no difference. The position
    // is read back from the sprite list, so what is tested is what addsprite() stored.
    addsprite(f.x, f.y, 50);
    ASSERT_EQ(numsprites, 1);
    for (double ox : {-1e-9, 1e-9})
      for (double oy : {-1e-9, 1e-9}) {
        // The dagger at (12.0, 2.0) is tested in cells (11, 1), (11, 2), (12, 1) and (12, 2). A
        // figure in the middle of a cell gives the same cell four times.
        int x = (int)(sprite[0].x + ox), y = (int)(sprite[0].y + oy);
        EXPECT_EQ(worldMap[x][y], 0) << f.who;
        EXPECT_TRUE(x >= f.area[0].x && x <= f.area[1].x && y >= f.area[0].y && y <= f.area[1].y) << f.who << " at " << at({x, y});
      }
  }
  // Leaves no sprite behind for tests that run later in the same program.
  numsprites = 0;
}

TEST(MapBuild, CommittedMapIsWhatTheBuilderWrites) {
  std::string out = scratchdir("map") + "/level1.map";
  // The builder is given a path in a scratch folder, so the committed map is not overwritten
  // before it is compared.
  ASSERT_EQ(std::system((toolpath("mapbuild") + " " + out).c_str()), 0);
  std::ifstream a(out), b("data/maps/level1.map");
  // The extra brackets around the first iterator keep the line from being read as a function
  // declaration.
  std::string built((std::istreambuf_iterator<char>(a)), {}), committed((std::istreambuf_iterator<char>(b)), {});
  // Two files that could not be read would both be empty and compare equal, so an empty result
  // fails first.
  ASSERT_FALSE(built.empty());
  EXPECT_TRUE(built == committed) << "run build/tools/mapbuild/mapbuild from the repository root and commit data/maps/level1.map";
}

}  // namespace
