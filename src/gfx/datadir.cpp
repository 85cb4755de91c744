// The data folder and the one function that turns a data file's name into a path.
#include "gfx/datadir.h"

namespace gfx {

std::string datadir = "data";

std::string dataPath(const std::string& name) {
  static const std::string prefix = "data/";
  std::string rest = name.compare(0, prefix.size(), prefix) == 0 ? name.substr(prefix.size()) : name;
  if (datadir.empty() || datadir.back() == '/') return datadir + rest;
  return datadir + "/" + rest;
}

}  // namespace gfx
