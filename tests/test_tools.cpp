// Every tool's command line: --help shows its usage, an unknown option is refused and touches nothing.
#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include "testutil.h"

namespace {

namespace fs = std::filesystem;

struct Outcome { int status; std::string out, err; bool touched; };

// Runs a tool in an empty folder; `touched` tells whether it left anything there.
Outcome run(const std::string& tool, const std::string& args) {
  fs::path dir = scratchdir("tools_" + tool);
  fs::path work = dir / "work";
  fs::create_directory(work);
  std::string cmd = "cd '" + work.string() + "' && '" + toolpath(tool) + "' " + args + " >'" +
                    (dir / "out").string() + "' 2>'" + (dir / "err").string() + "'";
  int raw = std::system(cmd.c_str());
  Outcome r{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, filetext(dir / "out"), filetext(dir / "err"), !fs::is_empty(work)};
  fs::remove_all(dir);
  return r;
}

// Every folder under tools/ that builds a program; each must be built under its folder's name.
std::vector<std::string> tools() {
  std::vector<std::string> names;
  for (const fs::directory_entry& e : fs::directory_iterator(fs::path(ORLENA_SOURCE_DIR) / "tools")) {
    if (filetext(e.path() / "CMakeLists.txt").find("add_executable(") == std::string::npos) continue;
    std::string name = e.path().filename().string();
    EXPECT_TRUE(fs::exists(toolpath(name))) << name << " is not built as " << toolpath(name);
    names.push_back(name);
  }
  EXPECT_FALSE(names.empty());
  return names;
}

TEST(Tools, HelpPrintsUsageAndDoesNothingElse) {
  for (const std::string& tool : tools()) {
    SCOPED_TRACE(tool);
    for (const char* help : {"--help", "-h"}) {
      Outcome r = run(tool, help);
      EXPECT_EQ(r.status, 0);
      EXPECT_EQ(r.out.rfind(std::string("usage: ") + tool, 0), 0u) << r.out;
      EXPECT_EQ(r.err, "");
      EXPECT_FALSE(r.touched);
    }
  }
}

TEST(Tools, UnknownOptionIsRefusedWithUsageOnStderr) {
  for (const std::string& tool : tools()) {
    SCOPED_TRACE(tool);
    for (const char* args : {"--frobnicate", "out --frobnicate", "-q"}) {
      SCOPED_TRACE(args);
      Outcome r = run(tool, args);
      EXPECT_EQ(r.status, 2);
      EXPECT_NE(r.err.find(std::string("usage: ") + tool), std::string::npos) << r.err;
      EXPECT_EQ(r.out, "");
      EXPECT_FALSE(r.touched);
    }
  }
}

}  // namespace
