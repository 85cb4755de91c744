// Fuzz target: the map file reader; whatever the file, the map size stays within the grids.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "scratch.h"
#include "world/world.h"

namespace {
std::string path;
void removefile() { unlink(path.c_str()); }
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  path = scratchpath("map");
  atexit(removefile);
  if (!freopen("/dev/null", "w", stdout)) abort();  // the reader's messages, once per input
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) abort();
  fwrite(data, 1, size, f);
  fclose(f);
  mapWidth = mapHeight = 1;
  loadmapfile(path);
  if (mapWidth < 1 || mapWidth > MAPSIZE || mapHeight < 1 || mapHeight > MAPSIZE) abort();
  return 0;
}
