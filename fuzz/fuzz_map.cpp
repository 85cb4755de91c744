// Fuzz target: the map file reader; whatever the file, the map size stays within the grids.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "scratch.h"
#include "world/world.h"

namespace {
const ScratchFile* file = nullptr;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  static const ScratchFile scratch("map");
  file = &scratch;
  if (!freopen("/dev/null", "w", stdout)) abort();  // the reader's messages, once per input
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
  file->write(data, size);
  mapWidth = mapHeight = 1;
  loadmapfile(file->path);
  if (mapWidth < 1 || mapWidth > MAPSIZE || mapHeight < 1 || mapHeight > MAPSIZE) abort();
  return 0;
}
