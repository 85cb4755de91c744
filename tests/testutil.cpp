#include "testutil.h"
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

namespace fs = std::filesystem;

// This run's scratch folder: the process id keeps two runs from one build tree apart.
fs::path runfolder() {
  static const fs::path dir = fs::path(ORLENA_BUILD_DIR) / "scratch" / ("run-" + std::to_string(getpid()));
  static bool registered = false;
  if (!registered) {
    registered = true;
    std::atexit([] {
      std::error_code ignored;
      fs::current_path(ORLENA_BUILD_DIR, ignored);  // a run may have moved into its folder
      fs::remove_all(dir, ignored);
    });
  }
  return dir;
}

}  // namespace

std::string scratchdir(const std::string& name) {
  fs::path p = runfolder() / name;
  fs::remove_all(p);
  fs::create_directories(p);
  return p.string();
}

std::string toolpath(const std::string& name) {
  return (fs::path(ORLENA_BUILD_DIR) / "tools" / name / name).string();
}

std::string filetext(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}
