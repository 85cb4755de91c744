// Draws level1 from above as the player sees it: walls by kind, doors, floors, open sky,
// sprites, story marks, north and the axes.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "cli.h"
#include "gfx/gfx.h"
#include "mapbuild/storyneeds.h"
#include "story/game.h"
#include "story/script.h"
#include "world/sprites.h"
#include "world/world.h"

namespace {

const int PX = 6;  // pixels per cell
struct RGB { unsigned char r, g, b; };

// Wall colours by block family; doors stand out in orange, the gate in red.
RGB wallcolour(int v) {
  if (v == 54) return {220, 40, 40};
  if (v == 8 || v == 9 || v == 40 || (v >= 47 && v <= 61)) return {255, 150, 20};
  if (v == 5) return {10, 10, 10};
  if (v == 6 || v == 7) return {150, 110, 70};
  if (v >= 10 && v <= 15) return {110, 60, 60};
  if (v == 16 || v == 17 || v == 41) return {100, 100, 120};
  if (v >= 18 && v <= 20) return {170, 140, 40};
  if (v == 21 || v == 42 || v == 30) return {30, 90, 30};
  if ((v >= 22 && v <= 29) || v == 37 || v == 38) return {120, 120, 100};
  if (v == 31 || v == 43) return {70, 80, 100};
  if (v == 32) return {160, 110, 140};
  if (v == 39) return {120, 70, 30};
  if (v == 44 || v == 45) return {200, 200, 230};
  if (v == 46) return {200, 70, 20};
  if (v == 69) return {240, 240, 120};
  if (v >= 33 && v <= 36) return {180, 120, 60};
  if (v >= 62 && v <= 68) return {180, 120, 60};
  return {90, 90, 90};
}

RGB floorcolour(int f) {
  switch (f) {
    case 24: return {90, 170, 70};
    case 25: return {190, 90, 150};
    case 33: return {190, 180, 150};
    case 35: return {120, 190, 90};
    case 36: return {150, 120, 80};
    case 38: return {40, 90, 200};
    case 78: return {180, 150, 110};
    case 83: return {210, 190, 90};
    case 84: case 85: return {140, 120, 110};
    case 86: return {160, 40, 40};
    case 19: return {150, 150, 160};
    case 95: case 96: case 97: case 98: return {230, 120, 60};
    default: return {200, 200, 200};
  }
}

struct Canvas {
  int w, h;
  std::vector<unsigned char> px;
  Canvas(int w, int h) : w(w), h(h), px(w * h * 4, 255) {}
  void set(int x, int y, RGB c) {
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    unsigned char* p = &px[(y * w + x) * 4];
    p[0] = c.r; p[1] = c.g; p[2] = c.b; p[3] = 255;
  }
  void box(double x0, double y0, double x1, double y1, RGB c) {
    for (int y = (int)y0; y < (int)y1; y++)
      for (int x = (int)x0; x < (int)x1; x++) set(x, y, c);
  }
  void frame(int x0, int y0, int x1, int y1, RGB c) {
    for (int x = x0; x < x1; x++) { set(x, y0, c); set(x, y1 - 1, c); }
    for (int y = y0; y < y1; y++) { set(x0, y, c); set(x1 - 1, y, c); }
  }
  // Left and right swapped: seen from above with y growing down the page, the game's x
  // grows to the left (its camera plane is the facing turned toward +y).
  void mirror() {
    for (int y = 0; y < h; y++)
      for (int x = 0; x < w / 2; x++)
        for (int k = 0; k < 4; k++) std::swap(px[(y * w + x) * 4 + k], px[(y * w + w - 1 - x) * 4 + k]);
  }
  // A letter of 3 by 5 cells of `size` pixels, from rows of '#' and '.'.
  void letter(const char* const rows[5], int x, int y, int size, RGB c) {
    for (int r = 0; r < 5; r++)
      for (int k = 0; k < 3; k++)
        if (rows[r][k] == '#') box(x + k * size, y + r * size, x + (k + 1) * size, y + (r + 1) * size, c);
  }
};

const char* const GLYPH_N[5] = {"#.#", "###", "###", "#.#", "#.#"};
const char* const GLYPH_X[5] = {"#.#", "#.#", ".#.", "#.#", "#.#"};
const char* const GLYPH_Y[5] = {"#.#", "#.#", ".#.", ".#.", ".#."};

// In the strip above the map: north up, and the axes from the right, where the lowest x
// lies: x to the left, y down.
const int STRIP = 56;  // pixels above the map for the labels

void compass(Canvas& cv) {
  const RGB c = {0, 0, 0};
  cv.box(10, 18, 12, 50, c);  // north arrow
  for (int i = 0; i < 5; i++) cv.box(11 - i, 18 + i, 12 + i, 19 + i, c);
  cv.letter(GLYPH_N, 6, 2, 3, c);
  int r = cv.w - 6;
  cv.box(r - 36, 6, r, 8, c);  // x axis, growing left
  for (int i = 0; i < 5; i++) cv.box(r - 36 + i, 7 - i, r - 35 + i, 8 + i, c);
  cv.letter(GLYPH_X, r - 50, 3, 3, c);
  cv.box(r - 2, 6, r, 42, c);  // y axis, growing down
  for (int i = 0; i < 5; i++) cv.box(r - 1 - i, 42 - i, r + i, 43 - i, c);
  cv.letter(GLYPH_Y, r - 16, 36, 3, c);
}

}  // namespace

int main(int argc, char** argv) {
  std::string out = "docs/map.png", only;
  const char* usage = "usage: mapview [-c chapter] [out.png]   (default docs/map.png; all chapters' marks)\n";
  if (int status = checkoptions(argc, argv, usage, {"-c"}); status >= 0) return status;
  int outs = 0;
  for (int i = 1; i < argc; i++) {
    std::string a = argv[i];
    if (a == "-c" && i + 1 < argc) only = argv[++i];
    else if (a == "-c" || ++outs > 1) return badusage(usage);
    else out = a;
  }
  loadmap("level1");

  // The drawn area: every cell that is not wall, with a cell of margin.
  int x0 = MAPSIZE, y0 = MAPSIZE, x1 = 0, y1 = 0;
  for (int x = 0; x < MAPSIZE; x++)
    for (int y = 0; y < MAPSIZE; y++)
      if (worldMap[x][y] == 0) {
        x0 = std::min(x0, x); y0 = std::min(y0, y); x1 = std::max(x1, x); y1 = std::max(y1, y);
      }
  x0 = std::max(0, x0 - 1); y0 = std::max(0, y0 - 1); x1 = std::min(MAPSIZE - 1, x1 + 2); y1 = std::min(MAPSIZE - 1, y1 + 2);
  Canvas cv((x1 - x0 + 1) * PX, (y1 - y0 + 1) * PX + STRIP);
  auto cx = [&](double x) { return (x - x0) * PX; };
  auto cy = [&](double y) { return (y - y0) * PX + STRIP; };

  for (int x = x0; x <= x1; x++)
    for (int y = y0; y <= y1; y++) {
      int v = worldMap[x][y];
      bool door = v == 8 || v == 40 || v == 54 || (v >= 47 && v <= 61);
      for (int d = 0; d < 11; d++) door |= game.getDoor(d) == std::make_pair(x, y);
      bool seen = false;  // solid rock that no open cell touches is drawn dark
      for (int nx = std::max(0, x - 1); nx <= std::min(MAPSIZE - 1, x + 1); nx++)
        for (int ny = std::max(0, y - 1); ny <= std::min(MAPSIZE - 1, y + 1); ny++) seen |= worldMap[nx][ny] == 0;
      if (v != 0) {
        cv.box(cx(x), cy(y), cx(x + 1), cy(y + 1), seen ? wallcolour(v) : RGB{45, 45, 45});
      } else {
        RGB f = floorcolour(floorMap[x][y]);
        cv.box(cx(x), cy(y), cx(x + 1), cy(y + 1), f);
        // Open sky: a pale dot in the corner; stormcloud a dark one.
        if (ceillingMap[x][y] == 0) cv.box(cx(x) + 1, cy(y) + 1, cx(x) + 2, cy(y) + 2, {235, 250, 255});
        if (ceillingMap[x][y] == 76) cv.box(cx(x) + 1, cy(y) + 1, cx(x) + 2, cy(y) + 2, {60, 60, 80});
      }
      if (door) cv.frame(cx(x), cy(y), cx(x + 1), cy(y + 1), {255, 60, 0});
    }

  // Sprites of the room sets, as small dots of their own colour.
  for (const char* set : {"frontgarden", "garden", "treasury", "torture", "kingdom"}) {
    numsprites = 0;
    addroom(set);
    for (int i = 0; i < numsprites; i++) {
      RGB c = sprite[i].texnum == 98 ? RGB{0, 80, 0} : sprite[i].texnum >= 52 && sprite[i].texnum <= 61 ? RGB{255, 230, 0}
            : sprite[i].texnum == 47 || sprite[i].texnum == 49 ? RGB{255, 255, 255} : RGB{0, 0, 0};
      int r = sprite[i].texnum == 98 ? 2 : 1;
      cv.box(cx(sprite[i].x) - r, cy(sprite[i].y) - r, cx(sprite[i].x) + r, cy(sprite[i].y) + r, c);
    }
  }

  // Story marks: triggers yellow squares, objects cyan frames, start poses magenta.
  using namespace storyneeds;
  // A row with no cells stands for the cells the chapter's own set-up gives its state.
  auto cellsof = [](const char* name, int state, const std::vector<Cell>& cells, bool objects) {
    if (!cells.empty()) return cells;
    std::vector<Cell> out;
    for (const ChapterWorld& ch : chapterworlds())
      if (std::string(ch.name) == name)
        for (auto [x, y] : setupcells(ch, state, objects)) out.push_back({x, y});
    return out;
  };
  for (const Trigger& t : triggers())
    if (only.empty() || only == t.chapter)
      for (Cell c : cellsof(t.chapter, t.state, t.cells, false)) cv.box(cx(c.x) + 2, cy(c.y) + 2, cx(c.x) + 4, cy(c.y) + 4, {255, 240, 0});
  for (const Object& o : objects())
    if (only.empty() || only == o.chapter)
      for (Cell c : cellsof(o.chapter, o.state, o.cells, true)) cv.frame(cx(c.x) + 1, cy(c.y) + 1, cx(c.x + 1) - 1, cy(c.y + 1) - 1, {0, 230, 255});
  for (const ChapterWorld& ch : chapterworlds())
    if (only.empty() || only == ch.name) cv.box(cx(ch.x) - 2, cy(ch.y) - 2, cx(ch.x) + 2, cy(ch.y) + 2, {255, 0, 255});

  cv.mirror();
  compass(cv);
  if (gfx::savePNG(out, cv.px, cv.w, cv.h)) {
    std::cerr << "mapview: cannot write " << out << "\n";
    return 1;
  }
  return 0;
}
