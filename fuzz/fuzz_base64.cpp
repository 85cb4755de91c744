// Fuzz target: base64 decoding, as the built-in font is read; six bits of input give at most six of output.
#include <cstdlib>
#include <string>

#include "gfx/gfx.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
  std::vector<unsigned char> out;
  gfx::decodeBase64(out, std::string(reinterpret_cast<const char*>(data), size));
  if (out.size() > size * 3 / 4) abort();
  return 0;
}
