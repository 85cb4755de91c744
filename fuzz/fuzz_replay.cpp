// Fuzz target: reading an input recording; whatever it refuses is said in one line naming the file.
#include <cstdlib>
#include <string>

#include "gfx/gfx.h"
#include "scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
  static const ScratchFile file("replay");
  file.write(data, size);
  std::string note;
  const std::string error = gfx::startReplay(file.path, &note);
  gfx::stopInputFile();
  for (const std::string* line : {&error, static_cast<const std::string*>(&note)})
    if (line->find('\n') != std::string::npos ||
        (!line->empty() && line->find(file.path) == std::string::npos))
      abort();
  return 0;
}
