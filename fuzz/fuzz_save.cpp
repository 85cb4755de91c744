// Fuzz target: the save file's parser; what it accepts is no progress or a state a chapter begins at.
#include <cstdlib>
#include <string>

#include "shell/shell.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
  std::optional<int> state = parsesave(std::string(reinterpret_cast<const char*>(data), size));
  if (state && *state > 1 && !issavepoint(*state)) abort();
  return 0;
}
