// Where the game's files are read from: one folder, chosen once at start-up.
#pragma once
#include <string>

namespace gfx {

extern std::string datadir;  // "data" (relative to the working folder) unless start-up chose another

// Every file the game reads is opened through this. Tables name files by their place in the
// repository ("data/maps/level1.map"); the leading "data/" becomes the chosen data folder.
std::string dataPath(const std::string& name);

}  // namespace gfx
