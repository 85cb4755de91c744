// The tile grids and the map file reader.
#include "world/world.h"

#include "gfx/datadir.h"
#include "gfx/files.h"

#include <cstdio>
#include <sstream>

int worldMap[MAPSIZE][MAPSIZE];
int floorMap[MAPSIZE][MAPSIZE];
int ceillingMap[MAPSIZE][MAPSIZE];
int mapWidth = 24, mapHeight = 24;

namespace {

// One integer; false at the end of the file or on a token that is no int32.
// The value is stored only on success, so a bad read leaves the cell as it was.
bool readint(std::istream& in, int& out) {
  int v;
  if (!(in >> v)) return false;
  out = v;
  return true;
}

// File rows run from x = W - 1 down to 0, so the picture in the file is mirrored.
bool readgrid(std::istream& in, int grid[MAPSIZE][MAPSIZE], int w, int h) {
  for (int r = 0; r < h; r++)
    for (int c = 0; c < w; c++)
      if (!readint(in, grid[w - 1 - c][r])) return false;
  return true;
}

}  // namespace

void loadmapfile(const std::string& path) {
  std::string bytes, why;
  gfx::ReadResult got = gfx::readSmallFile(path, MAPFILEMAX, bytes, why);
  if (got != gfx::READ_OK) {
    if (got == gfx::READ_NOT_REGULAR || got == gfx::READ_TOO_LARGE)
      std::printf("the map %s %s\n", path.c_str(), why.c_str());
    std::printf("error loading images\n");
    return;
  }
  // A line past any a map can need stops the reading there, as a bad token does.
  for (size_t at = 0, number = 1; at < bytes.size(); number++) {
    size_t end = bytes.find('\n', at);
    if (end == std::string::npos) end = bytes.size();
    if (end - at > MAPLINEMAX) {
      std::printf("the map %s:%zu: a line over %zu bytes; the map stops there\n", path.c_str(), number,
                  MAPLINEMAX);
      bytes.resize(at);
      break;
    }
    at = end + 1;
  }
  std::istringstream in(bytes);
  int w, h;
  if (!(in >> w >> h)) return;
  if (w < 1 || w > MAPSIZE || h < 1 || h > MAPSIZE) {
    std::printf("bad map size %d x %d\n", w, h);
    return;
  }
  mapWidth = w;
  mapHeight = h;
  int separator;
  // An early end or a bad token stops here; what was read stays.
  if (!readgrid(in, worldMap, w, h) || !readint(in, separator)) return;
  if (!readgrid(in, floorMap, w, h) || !readint(in, separator)) return;
  readgrid(in, ceillingMap, w, h);
}

void loadmap(const std::string& name) { loadmapfile(gfx::dataPath("data/maps/" + name + ".map")); }

bool canmove(int x, int y) {
  if (x < 0 || x >= MAPSIZE || y < 0 || y >= MAPSIZE) return false;
  return worldMap[x][y] == 0 && floorMap[x][y] != 38;
}
