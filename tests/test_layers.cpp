// The folders under src/ form a stack: a file includes headers of its own folder and of the
// folders below it only, so a change low in the stack never needs one higher up.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Bottom to top; folders on one row may not include each other.
const std::vector<std::vector<std::string>> STACK = {
  {"gfx", "soundlib"},  // the platform: SDL and libpng, OpenAL Soft, libsndfile and libespeak-ng
  {"lang"},             // the player's language: catalogs and the font's letters
  {"world"},
  {"audio"},
  {"player"},
  {"render"},           // draws from the player's pose
  {"story"},
  {"shell"},            // composes the frame and runs the loops
};

int level(const std::string& folder) {
  for (size_t i = 0; i < STACK.size(); i++)
    for (const std::string& f : STACK[i])
      if (f == folder) return int(i);
  return -1;
}

bool allowed(const std::string& from, const std::string& to) {
  return from == to || (level(from) >= 0 && level(to) >= 0 && level(to) < level(from));
}

TEST(Layers, TheRuleAllowsOnlyDownwardIncludes) {
  struct Case { const char* from; const char* to; bool ok; };
  const Case cases[] = {
    {"story", "render", true},   {"render", "story", false}, {"player", "render", false},
    {"render", "player", true},  {"story", "shell", false},  {"shell", "gfx", true},
    {"gfx", "soundlib", false},  {"soundlib", "gfx", false}, {"world", "world", true},
    {"story", "nowhere", false}, {"nowhere", "gfx", false},
  };
  for (const Case& c : cases) EXPECT_EQ(allowed(c.from, c.to), c.ok) << c.from << " -> " << c.to;
}

TEST(Layers, EveryIncludeInTheSourceGoesDownTheStack) {
  const fs::path src = fs::path(ORLENA_SOURCE_DIR) / "src";
  const std::regex include(R"(^\s*#\s*include\s*"([^"/]+)/)");
  std::vector<std::string> wrong;
  int files = 0, includes = 0;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(src)) {
    if (!e.is_regular_file()) continue;
    const std::string folder = fs::relative(e.path(), src).begin()->string();
    if (level(folder) < 0) {
      wrong.push_back(folder + ": a folder with no place in the stack");
      continue;
    }
    files++;
    std::ifstream in(e.path());
    std::string line;
    for (int n = 1; std::getline(in, line); n++) {
      std::smatch m;
      if (!std::regex_search(line, m, include)) continue;
      includes++;
      if (!allowed(folder, m[1]))
        wrong.push_back(fs::relative(e.path(), src).string() + ":" + std::to_string(n) +
                        " includes " + m[1].str() + "/, which is not below " + folder + "/");
    }
  }
  ASSERT_GT(files, 0) << "no sources under " << src;
  ASSERT_GT(includes, 0) << "no folder includes read under " << src;
  std::string list;
  for (const std::string& w : wrong) list += "\n  " + w;
  EXPECT_TRUE(wrong.empty()) << "includes that go up or across the stack:" << list;
}

}  // namespace
