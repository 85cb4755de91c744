// The tile grids and the map file reader.
#include "world/world.h"

#include "gfx/datadir.h"

#include <cstdio>
#include <fstream>

int worldMap[MAPSIZE][MAPSIZE];
int floorMap[MAPSIZE][MAPSIZE];
int ceillingMap[MAPSIZE][MAPSIZE];
int mapWidth = 24, mapHeight = 24;

namespace {

// One integer; false at the end of the file or on a token that is no int32.
// The value is stored only on success, so a bad read leaves the cell as it was.
bool readint(std::ifstream& in, int& out) {
  int v;
  if (!(in >> v)) return false;
  out = v;
  return true;
}

// File rows run from x = W - 1 down to 0, so the picture in the file is mirrored.
bool readgrid(std::ifstream& in, int grid[MAPSIZE][MAPSIZE], int w, int h) {
  for (int r = 0; r < h; r++)
    for (int c = 0; c < w; c++)
      if (!readint(in, grid[w - 1 - c][r])) return false;
  return true;
}

}  // namespace

void loadmapfile(const std::string& path) {
  std::ifstream in(path);
  if (!in) {
    std::printf("error loading images\n");
    return;
  }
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
