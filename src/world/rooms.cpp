// The decoration sets the story adds when it builds a scene: flowers, trees, furniture.
#include <string>

#include "world/sprites.h"

void addflowerpatch(double x, double y) {
  // Two kinds of flower on the diagonals of one bed cell.
  addsprite(x + 0.25, y + 0.25, 47);
  addsprite(x + 0.75, y + 0.25, 49);
  addsprite(x + 0.25, y + 0.75, 49);
  addsprite(x + 0.75, y + 0.75, 47);
}

void addtree(double x, double y, int texnum) {
  addsprite(x, y, texnum);
  addsprite(x + 3, y - 2, texnum);
  addsprite(x + 3, y + 2, texnum);
}

namespace {

struct placed { double x, y; int texnum; };

const placed treasury[] = {
    {20.5, 13.5, 52},
    {19.5, 13.5, 53},
    {18.5, 13.5, 54},
    {19.5, 14.5, 55},
    {18.5, 14.5, 56},
    {21.5, 15.5, 57},
    {21.5, 16.5, 58},
    {19.5, 16.5, 59},
    {21.5, 14.5, 61},  // the necklace
};

// Bed corners along y = 34, leaving the path at x 11..13 clear.
const double frontgardenbeds[] = {19, 18, 17, 16, 15, 14, 10, 9, 8, 7, 6, 5};

// Three sides of the back garden: the top row x 32..19 along y = 1, then these two columns.
struct corner { double x, y; };
const corner gardensides[] = {
    {32, 2}, {19, 2},
    {32, 3}, {19, 3},
    {32, 4}, {19, 4},
    {32, 5}, {19, 5},
};
const placed gardenthings[] = {
    {22.5, 4.0, 48},   // the fountain
    {30.5, 5.5, 62},   // the shovel
};

// Two avenues of tree groups that close in toward the castle at low x.
const double kingdomrowx[] = {84.5, 79.5, 74.5, 69.5, 64.5, 59.5, 54.5, 49.5};
const placed kingdommiddle[] = {
    {44.5, 8.5, 98},
    {40.5, 9.5, 98},
    {36.5, 9.5, 98},
    {40.5, 17.5, 98},
    {36.5, 17.5, 98},
    {44.5, 18.5, 98},
};

const placed torture[] = {
    {3.5, 10.5, 51},  // the hanging man
};
const placed library[] = {
    {10, 19, 107},  // the clock stands on a cell corner
};

template <size_t N> void addall(const placed (&set)[N]) {
  for (const placed& p : set) addsprite(p.x, p.y, p.texnum);
}

}  // namespace

void addroom(const std::string& name) {
  if (name == "treasury") {
    addall(treasury);
  } else if (name == "frontgarden") {
    for (double x : frontgardenbeds) addflowerpatch(x, 34);
  } else if (name == "garden") {
    for (int x = 32; x >= 19; x--) addflowerpatch(x, 1);
    for (const corner& c : gardensides) addflowerpatch(c.x, c.y);
    addall(gardenthings);
  } else if (name == "kingdom") {
    for (double x : kingdomrowx) addtree(x, 7.5, 98);
    for (const placed& p : kingdommiddle) addtree(p.x, p.y, p.texnum);
    for (double x : kingdomrowx) addtree(x, 19.5, 98);
  } else if (name == "torture") {
    addall(torture);
  } else if (name == "library") {
    addall(library);
  }
}
