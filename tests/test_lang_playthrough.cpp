// The whole story plays through in every language with a catalog, the same course as in English.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "testutil.h"

namespace {

namespace fs = std::filesystem;

// storyplay's lines: one per chapter and the last, "played ...; N frames". A word shown in
// English for want of its translation fails the language, the word named.
std::string play(const std::string& language) {
  const std::string cmd = toolpath("storyplay") + " --language " + language + " 2>&1";
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return "";
  char line[512];
  while (std::fgets(line, sizeof line, p)) {
    const std::string l = line;
    if (l.find("frames") != std::string::npos) out += l;
    EXPECT_EQ(l.find("showing the English"), std::string::npos) << l;
  }
  EXPECT_EQ(pclose(p), 0) << cmd;
  return out;
}

TEST(LangPlaythrough, EveryLanguagePlaysTheWholeStoryAsEnglishDoes) {
  const std::string english = play("en");
  ASSERT_NE(english.find("played opening;"), std::string::npos) << english;
  ASSERT_NE(english.find("; ending; "), std::string::npos) << english;
  int languages = 0;
  for (const fs::directory_entry& e : fs::directory_iterator("po")) {
    if (e.path().extension() != ".po") continue;
    languages++;
    const std::string code = e.path().stem().string();
    EXPECT_EQ(play(code), english) << "in " << code;
  }
  EXPECT_GE(languages, 2);  // German and French
}

}  // namespace
