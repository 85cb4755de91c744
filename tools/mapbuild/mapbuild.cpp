// Builds the castle map file from the three text layers under tools/mapbuild/level1.
#include <cstdio>
#include "cli.h"
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

const int W = 200, H = 200;      // the whole grid, so no ray can leave the map
const int FILLER = 1;            // "castle walls" where the layers say nothing
const char* LAYERDIR = "tools/mapbuild/level1";

// The checks and fills below only ask whether a kind is WALL or not, so OPEN and DOOR cells go
// through the same rules.
enum Kind { OPEN, WALL, DOOR };

struct Entry { int value; Kind kind; };

// One text layer. Rows keep their own lengths, and at() gives ' ' for a cell past the end of a row
// or off the map, so callers need no bounds checks and a short row reads as blank cells.
struct Layer {
  std::string path;
  std::map<char, Entry> legend;
  std::vector<std::string> rows;
  char at(int x, int y) const {
    if (y < 0 || y >= (int)rows.size() || x < 0 || x >= (int)rows[y].size()) return ' ';
    return rows[y][x];
  }
};

// Ends the program at once. main opens the output only after its checks, so a layer that fails one
// leaves an existing map file as it was.
[[noreturn]] void fail(const std::string& where, const std::string& what) {
  std::cerr << "mapbuild: " << where << ": " << what << "\n";
  std::exit(1);
}

// Header lines until "legend"; legend lines "'c' value [kind] name" until "grid"; then rows.
Layer readlayer(const std::string& path, bool kinds) {
  std::ifstream in(path);
  if (!in) fail(path, "cannot open");
  Layer l;
  l.path = path;
  std::string line;
  int n = 0, section = 0;
  while (std::getline(in, line)) {
    n++;
    std::string where = path + ":" + std::to_string(n);
    // Tested before the keywords and the skipping of blank lines: inside the grid each line is a
    // row, even an empty one, which keeps the row index equal to y.
    if (section == 2) {
      while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
      l.rows.push_back(line);
      continue;
    }
    if (line == "legend") { section = 1; continue; }
    if (line == "grid") { section = 2; continue; }
    if (section == 0 || line.empty() || line.rfind("//", 0) == 0) continue;
    if (line.size() < 3 || line[0] != '\'' || line[2] != '\'') fail(where, "legend line must start with 'c'");
    // For "'#' 5 wall stone" this reads from after the closing quote: value 5, kind wall, and the
    // name is ignored. Without kinds, all text after the value is ignored.
    std::istringstream s(line.substr(3));
    Entry e{0, WALL};
    std::string kind;
    if (!(s >> e.value)) fail(where, "legend line needs a value");
    if (kinds) {
      s >> kind;
      if (kind == "open") e.kind = OPEN;
      else if (kind == "wall") e.kind = WALL;
      else if (kind == "door") e.kind = DOOR;
      else fail(where, "kind must be open, wall or door");
    }
    if (l.legend.count(line[1])) fail(where, std::string("'") + line[1] + "' is in the legend twice");
    l.legend[line[1]] = e;
  }
  if (section != 2) fail(path, "no grid section");
  if ((int)l.rows.size() > H) fail(path, "grid taller than the map");
  // main looks characters up with legend[], which would quietly insert a zero entry for an unknown
  // one; this check makes sure each non-blank cell has its entry.
  for (size_t y = 0; y < l.rows.size(); y++) {
    if ((int)l.rows[y].size() > W) fail(path, "row " + std::to_string(y) + " wider than the map");
    for (size_t x = 0; x < l.rows[y].size(); x++) {
      char c = l.rows[y][x];
      if (c != ' ' && !l.legend.count(c))
        fail(path, "cell (" + std::to_string(x) + ", " + std::to_string(y) + ") has '" + c + "', not in the legend");
    }
  }
  return l;
}

std::string cellname(int x, int y) {
  return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

// A wall takes the floor or ceiling of the room beside it. The renderer samples
// a wall's own cell at its foot when the wall is seen from the west or the north.
int neighbourvalue(const std::vector<std::vector<int>>& grid, const std::vector<std::vector<bool>>& given,
                   const std::vector<std::vector<Kind>>& kind, int x, int y) {
  // Tries west, north, east, south, and the first hit wins: between a 3 to the west and a 7 to the
  // east, the wall gets 3. Other walls are passed over, so values already filled in do not spread
  // and the scan order does not matter.
  const int dx[4] = {-1, 0, 1, 0}, dy[4] = {0, -1, 0, 1};
  for (int i = 0; i < 4; i++) {
    int nx = x + dx[i], ny = y + dy[i];
    if (nx < 0 || ny < 0 || nx >= W || ny >= H) continue;
    if (kind[nx][ny] != WALL && given[nx][ny]) return grid[nx][ny];
  }
  // No room touches this wall on its four sides; diagonal cells do not count.
  return 0;
}

void writegrid(std::ostream& out, const std::vector<std::vector<int>>& g) {
  for (int r = 0; r < H; r++) {
    // Each row is written mirrored: the first number is x = 199 and the last is x = 0. Rows run in
    // order of y.
    for (int c = 0; c < W; c++) out << (c ? " " : "") << g[W - 1 - c][r];
    out << "\n";
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::string out = "data/maps/level1.map";
  const char* usage = "usage: mapbuild [out.map]   (default data/maps/level1.map, run from the repository root)\n";
  if (int status = checkoptions(argc, argv, usage); status >= 0) return status;
  if (argc > 2) return badusage(usage);
  if (argc == 2) out = argv[1];

  std::string dir = LAYERDIR;
  Layer walls = readlayer(dir + "/walls.txt", true);
  Layer floors = readlayer(dir + "/floors.txt", false);
  Layer ceilings = readlayer(dir + "/ceilings.txt", false);

  std::vector<std::vector<int>> wm(W, std::vector<int>(H, FILLER)), fm(W, std::vector<int>(H, 0)),
      cm(W, std::vector<int>(H, 0));
  std::vector<std::vector<Kind>> kind(W, std::vector<Kind>(H, WALL));
  // Records which cells a layer filled, since a 0 in the grid may be a legend's own value or just
  // the default.
  std::vector<std::vector<bool>> fgiven(W, std::vector<bool>(H, false)), cgiven = fgiven;

  for (int y = 0; y < H; y++)
    for (int x = 0; x < W; x++) {
      char w = walls.at(x, y);
      if (w != ' ') {
        wm[x][y] = walls.legend[w].value;
        kind[x][y] = walls.legend[w].kind;
      }
      char f = floors.at(x, y), c = ceilings.at(x, y);
      if (f != ' ') { fm[x][y] = floors.legend[f].value; fgiven[x][y] = true; }
      if (c != ' ') { cm[x][y] = ceilings.legend[c].value; cgiven[x][y] = true; }
      if (w == ' ' && (f != ' ' || c != ' ')) fail(floors.path, "floor or ceiling on filler at " + cellname(x, y));
    }

  for (int y = 0; y < H; y++)
    for (int x = 0; x < W; x++) {
      // Doors are checked as well as open cells.
      if (kind[x][y] == WALL) continue;
      std::string at = cellname(x, y);
      if (!fgiven[x][y]) fail(floors.path, "no floor at " + at);
      if (!cgiven[x][y]) fail(ceilings.path, "no ceiling at " + at + " (use '-' for open sky)");
      if ((walls.at(x, y) == '~') != (fm[x][y] == 38)) fail(floors.path, "water in one layer only at " + at);
      if (x == 0 || y == 0 || x == W - 1 || y == H - 1) fail(walls.path, "open cell on the map's edge at " + at);
      // Diagonals count too: an open cell at (10, 10) needs a character in the walls layer at all
      // nine cells from (9, 9) to (11, 11).
      for (int ny = y - 1; ny <= y + 1; ny++)
        for (int nx = x - 1; nx <= x + 1; nx++)
          if (walls.at(nx, ny) == ' ') fail(walls.path, "filler can be seen from " + at + " at " + cellname(nx, ny));
    }

  for (int y = 0; y < H; y++)
    for (int x = 0; x < W; x++) {
      if (kind[x][y] != WALL) continue;
      // Runs after the pass above, which has made sure that each cell that is not a wall has a
      // floor and a ceiling. A value the layer gives for a wall is kept.
      if (!fgiven[x][y]) fm[x][y] = neighbourvalue(fm, fgiven, kind, x, y);
      if (!cgiven[x][y]) cm[x][y] = neighbourvalue(cm, cgiven, kind, x, y);
    }

  std::ofstream o(out);
  if (!o) fail(out, "cannot write");
  o << W << " " << H << "\n";
  writegrid(o, wm);
  o << "0\n";
  writegrid(o, fm);
  o << "0\n";
  writegrid(o, cm);
  // Flushing here brings out errors still held back by the buffer, which the destructor would not
  // report.
  if (!o.flush()) fail(out, "write failed");
  return 0;
}
