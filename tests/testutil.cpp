#include "testutil.h"
#include <cstdlib>
#include <filesystem>

std::string scratchdir(const std::string& name) {
  std::filesystem::path p = std::filesystem::path(ORLENA_BUILD_DIR) / "scratch" / name;
  std::filesystem::remove_all(p);
  std::filesystem::create_directories(p);
  return p.string();
}

std::string toolpath(const std::string& name) {
  return (std::filesystem::path(ORLENA_BUILD_DIR) / "tools" / name / name).string();
}
