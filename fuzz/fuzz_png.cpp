// Fuzz target: PNG decoding; a decoded image must be as large as the size it reports.
#include <cstdlib>

#include "gfx/gfx.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
  std::vector<unsigned char> out;
  unsigned long width = 0, height = 0;
  if (gfx::decodePNG(out, width, height, data, size) == 0 && out.size() != size_t(width) * height * 4) abort();
  return 0;
}
