// What the story asks of the castle map, chapter by chapter: shared by the map test and mapview.
#pragma once
#include <string>
#include <vector>

#include "story/script.h"

namespace storyneeds {

struct Cell { int x, y; };
struct Write { int x, y, value; };

// A cell that a scene opens once the player gets to it: `at` is an object to face
// (or a trigger to step on when `stepped`), `after` an object that must be used first.
// The chapters' own set-ups (chapterworlds in src/story) give each chapter's world; doors
// whose objects open them are found there, and these are the rest.
struct Opener { const char* chapter; Cell at; Cell opens; bool stepped; Cell after; };
const Cell NONE = {-1, -1};

inline const std::vector<Opener>& openers() {
  static const std::vector<Opener> table = {
    {"opening", {11, 34}, {11, 32}, true, NONE},  // 146 opens the front door after the talk at y 34
    {"first day", {13, 18}, {13, 18}, false, NONE},
    {"first night", {13, 18}, {13, 18}, false, {16, 23}},  // the book taken from (16, 23) goes back at (13, 18)
    {"second day", {13, 18}, {13, 18}, false, NONE},
    {"second day", {11, 12}, {11, 12}, false, NONE},
    {"third day", {13, 18}, {13, 18}, false, NONE},
    {"fourth day", {13, 18}, {13, 18}, false, NONE},  // the cut scene 1770 opens the bookcase
    {"fifth day", {13, 18}, {13, 18}, false, NONE},
  };
  return table;
}

// Triggers each chapter must let the player step on. No cells: the cells the chapter's own
// set-up gives the state (setupcells in src/story). Cells are written here only where a
// scene places the trigger after the set-up (the hall, the passage, the necklace, the
// beds, the garden door), or where the set-up also places cells that never fire.
struct Trigger { const char* chapter; int state; std::vector<Cell> cells; };
inline const std::vector<Trigger>& triggers() {
  static const std::vector<Trigger> table = {
    {"opening", 139, {}},
    {"opening", 100, {}},
    {"opening", 140, {}},
    {"opening", 5020, {{11, 30}}},
    {"opening, door shut", 5030, {{13, 22}, {14, 22}, {15, 22}}},
    {"opening, door shut", 5040, {{18, 22}, {19, 22}, {20, 22}}},
    {"first day", 226, {}},
    {"first day", 238, {{13, 17}}},
    {"first day", 240, {{13, 19}}},
    {"first day", 270, {{13, 25}, {15, 25}}},
    {"second day", 238, {}},
    {"second day", 711, {}},
    {"second day", 5000, {{13, 19}}},
    {"second day", 720, {{13, 25}, {15, 25}}},
    {"second night", 1112, {}},
    {"third day", 238, {}},
    {"third day", 1350, {}},
    {"third day", 1370, {{13, 25}, {15, 25}}},
    {"third night", 1520, {}},
    {"fourth day", 1720, {{21, 6}}},
    {"fourth day", 1721, {{21, 7}}},
    {"fourth day", 238, {{13, 17}}},
    {"fourth day", 1850, {{13, 25}, {15, 25}}},
    {"fourth night", 2118, {}},
    {"fifth day", 238, {}},
    // The set-up also puts (28, 11) and (28, 15) in the kingdom door's wall, where they never
    // fire; these fence the door.
    {"fifth day", 2500, {{32, 8}, {32, 9}, {32, 10}, {32, 11}, {32, 12}, {32, 13}, {32, 14}, {32, 15},
                         {32, 16}, {32, 17}, {29, 11}, {30, 11}, {31, 11}, {33, 11}, {34, 11},
                         {35, 11}, {36, 11}, {37, 11}, {29, 15}, {30, 15}, {31, 15}, {33, 15},
                         {34, 15}, {35, 15}, {36, 15}, {37, 15}}},
    {"final room", 2700, {}},
  };
  return table;
}

// Objects each chapter must let the player face within reach; no cells, as for triggers,
// means the set-up's own; cells are written only for objects a scene places later (the bed
// on the arrival night, the treasury door once the bookcase moves).
struct Object { const char* chapter; int state; std::vector<Cell> cells; };
inline const std::vector<Object>& objects() {
  static const std::vector<Object> table = {
    {"opening", 5, {}},
    {"opening, door shut", 6, {}},
    {"opening, door shut", 7, {{23, 20}, {23, 21}, {22, 20}, {22, 21}}},
    {"first day", 215, {}},
    {"first day", 230, {}},
    {"first day", 213, {}},
    {"first day", 211, {}},
    {"first day", 221, {{15, 15}}},
    {"first night", 415, {}},
    {"first night", 417, {}},
    {"first night", 431, {}},
    {"first night", 433, {}},
    {"first night", 435, {}},
    {"first night", 437, {}},
    {"first night", 439, {}},
    {"first night", 445, {}},
    {"second day", 708, {}},
    {"second day", 706, {}},
    {"second day", 300, {}},
    {"second night", 114, {}},
    {"second night", 1115, {}},
    {"third day", 245, {}},
    {"third day", 1320, {}},
    {"third day", 800, {}},
    {"third night", 1530, {}},
    {"fourth day", 1770, {}},
    {"fourth day", 1715, {}},
    {"fourth day", 1725, {}},
    {"fourth night", 2120, {}},
    {"fourth night", 2122, {}},
    {"fourth night", 411, {}},
    {"fifth day", 245, {}},
    {"fifth day", 119, {}},
    {"final room", 120, {}},
    {"ending", 118, {}},
    {"ending", 121, {}},
  };
  return table;
}

// Places a chapter must keep out of reach, or the story runs out of order.
struct Forbidden { const char* chapter; const char* why; std::vector<Cell> cells; };
inline const std::vector<Forbidden>& forbidden() {
  static const std::vector<Forbidden> table = {
    {"opening", "the passage and the doors beyond it", {{13, 17}, {14, 15}, {12, 12}, {13, 7}, {23, 8}, {26, 20}}},
    {"opening, door shut", "the garden, once the door has shut", {{11, 33}}},
    {"first day", "beyond doors 4 to 7", {{10, 12}, {13, 5}, {21, 5}, {25, 8}}},
    {"first night", "beyond doors 4 to 7", {{10, 12}, {13, 5}, {21, 5}, {25, 8}}},
    {"second day", "the armory, the garden, beyond the gate", {{13, 5}, {21, 5}, {25, 8}}},
    {"second night", "the library, the armory, the garden, beyond the gate", {{13, 19}, {13, 5}, {21, 5}, {25, 8}}},
    {"third day", "the garden, beyond the gate", {{21, 5}, {25, 8}}},
    {"third night", "the garden, beyond the gate", {{21, 5}, {25, 8}}},
    {"fourth day", "beyond the gate", {{25, 8}}},
    {"fourth night", "beyond the gate", {{25, 8}}},
    {"fifth day", "the lake, the final room and the locked rooms", {{29, 30}, {26, 43}, {16, 15}, {10, 12}, {13, 5}, {21, 5}}},
    {"final room", "the grounds, the final room", {{29, 13}, {26, 43}}},
    {"ending", "the grounds and the lake", {{29, 13}, {29, 30}}},
  };
  return table;
}

// Objects that must stay out of reach: the opening's door objects would jump ahead in the story.
inline const std::vector<Forbidden>& unfaceable() {
  static const std::vector<Forbidden> table = {
    {"opening", "the door objects beyond the bookcase",
     {{15, 15}, {11, 12}, {13, 6}, {21, 6}, {24, 8}, {28, 13}, {28, 30}, {26, 42}}},
    {"fourth night", "the kingdom, lake and final doors", {{28, 13}, {28, 30}, {26, 42}}},
  };
  return table;
}

// Triggers that must be stepped on: with the cells of the chapter's trigger of `state` blocked,
// the places beyond stay out of reach.
struct Funnel {
  const char* chapter; int state; const char* what; double x, y;  // where the player comes from
  std::vector<Cell> beyond, unfaceable;
};
inline const std::vector<Funnel>& funnels() {
  static const std::vector<Funnel> table = {
    {"opening", 139, "before the meeting", 9.5, 65.5, {{11, 53}, {11, 52}}, {}},
    {"opening", 100, "on the bridge", 9.5, 65.5, {{11, 51}, {11, 34}}, {}},
    {"opening", 140, "before the porch", 11.5, 40.5, {{11, 33}}, {}},
    {"opening", 5020, "in the hall", 11.5, 31.5, {{11, 25}, {14, 24}}, {}},
    {"first day", 270, "going to bed from the library", 14.5, 24.5, {{19, 24}, {11, 30}}, {}},
    {"first day", 270, "going to bed from the hall", 11.5, 28.5, {{14, 24}, {19, 24}}, {}},
    {"first day", 238, "inside the passage", 13.5, 19.5, {{13, 16}}, {}},
    {"first day", 240, "in front of the bookcase", 13.5, 16.5, {{12, 20}, {14, 24}}, {}},
    {"second day", 711, "before the prisoner", 12.5, 12.5, {{4, 10}}, {{2, 10}}},
    {"third day", 1350, "in the armory doorway", 13.5, 8.5, {{13, 5}}, {{11, 2}}},
    {"third night", 1520, "in the armory doorway", 3.5, 10.5, {{13, 5}}, {{11, 2}}},
    {"fourth night", 2118, "in the garden", 12.5, 2.5, {{22, 5}}, {{25, 3}, {29, 5}}},
    {"fifth day", 2500, "around the kingdom door", 27.5, 13.5, {{33, 13}, {40, 8}, {40, 17}}, {}},
  };
  return table;
}

// A scripted walk: moves of the player along one axis, and marks where the scene
// changes the world or arms triggers that later moves must not cross.
struct Move { char kind; double step, target; int x, y, value; };

// How a walk starts: from every pose that faces `from` (an object), from every
// position in cell `from`, or with x set to `setx` from a pose facing `from`. Its moves are
// the chapter's own, states first..last as the script runs them.
struct Walk {
  const char* name; const char* chapter;
  char start;  // 'f' faced object, 'c' any point of a cell, 'r' any point of the region reached from `from`
  Cell from; double setx;
  std::vector<Write> before;  // what the scene has opened by the time it walks
  std::vector<Cell> live;     // triggers lying in wait when it starts
  int first, last;
  std::vector<Move> moves;
};
inline const std::vector<Walk>& walks() {
  static const std::vector<Walk> table = [] {
    std::vector<Walk> t = {
      {"walk back (242, 262, 5002)", "first day", 'c', {13, 19}, 0, {{13, 18, 0}},
       {{13, 25}, {15, 25}, {13, 17}}, 242, 242, {}},
      {"dagger to the prisoner (1323-1339)", "third day", 'f', {11, 2}, 0, {},
       {{13, 17}}, 1323, 1339, {}},
      {"bookcase to the garden (1770-1780)", "fourth day", 'f', {13, 18}, 13.5, {{13, 18, 0}},
       {}, 1770, 1780, {}},
      {"the burial (1727-1808)", "fourth day", 'f', {29, 5}, 0, {{13, 18, 0}},
       {{13, 17}}, 1727, 1808, {}},
      {"to the final room (2712-2729)", "final room", 'r', {28, 30}, 0, {{28, 30, 0}},
       {}, 2712, 2729, {}},
    };
    for (Walk& w : t)
      for (const ChapterWorld& c : chapterworlds())
        if (std::string(c.name) == w.chapter)
          for (const ScriptedMove& m : scriptedmoves(c, w.first, w.last))
            w.moves.push_back({m.kind, m.step, m.target, m.x, m.y, m.value});
    return t;
  }();
  return table;
}

// Emily's walks: her sprite's stored positions, frame by frame, must stay on open cells.
struct SpriteWalk { const char* name; double x, y, dx, dy; char until; double limit; std::vector<Write> world; };
inline const std::vector<SpriteWalk>& spritewalks() {
  static const std::vector<SpriteWalk> table = {
    {"112 to the porch", 11.5, 50.5, 0, -0.25, 'y', 33.6, {}},
    {"149 through the front door", 11.5, 33.6, 0, -0.35, 'y', 25.5, {{11, 32, 0}}},
    {"150 into the corridor", 11.5, 25.2, 0.1, 0, 'X', 12.5, {{11, 32, 0}}},
  };
  return table;
}

}  // namespace storyneeds
