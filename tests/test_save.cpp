// The save file: what is read back from it, what is written, and what is printed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "gfx/gfx.h"
#include "shell/shell.h"
#include "testutil.h"

namespace {

class SaveFile : public ::testing::Test {
 protected:
  void SetUp() override {
    old = std::filesystem::current_path();
    std::string dir = scratchdir("save");
    std::filesystem::create_directory(dir + "/data");
    std::filesystem::current_path(dir);
  }
  void TearDown() override { std::filesystem::current_path(old); }
  static void write(const std::string& text) { std::ofstream("data/save.dat") << text; }
  static std::string contents() {
    std::ifstream f("data/save.dat");
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
  std::filesystem::path old;
};

TEST_F(SaveFile, ReadsTheLeadingNumber) {
  struct { const char* text; int want; } cases[] = {
      {"400\n", 400},  {"400 and more", 400}, {"  1300", 1300}, {"\n\t2100", 2100},
      {"a", 0},        {"", 0},               {"-5", -5},       {"+700", 700},
      {"99999999999", 0},  // does not fit in 32 bits
  };
  for (auto c : cases) {
    write(c.text);
    continuestate = 12345;
    testing::internal::CaptureStdout();
    loadcontinue();
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(continuestate, c.want) << c.text;
    EXPECT_EQ(out, "CONTINUESTATE\n\n\n\n" + std::to_string(c.want) + "\n\n\n\n");
  }
}

TEST_F(SaveFile, MissingFileMeansNoProgress) {
  continuestate = 7;
  testing::internal::CaptureStdout();
  loadcontinue();
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(continuestate, 0);
}

TEST_F(SaveFile, WritesJustTheNumber) {
  write("2100");
  struct { int s; const char* file; } cases[] = {{1, "1"}, {1300, "1300"}, {0, "0"}, {-3, "-3"}};
  for (auto c : cases) {
    testing::internal::CaptureStdout();
    savestate(c.s);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "SAVING AT STATE " + std::to_string(c.s) + "\n");
    EXPECT_EQ(contents(), c.file);
    EXPECT_EQ(continuestate, c.s);
  }
  EXPECT_FALSE(std::filesystem::exists("data/save.dat.tmp"));
}

TEST_F(SaveFile, UnwritableFolderIsNotFatal) {
  std::filesystem::remove_all("data");
  testing::internal::CaptureStdout();
  savestate(700);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(continuestate, 700);
  EXPECT_FALSE(std::filesystem::exists("data/save.dat"));
}

TEST(Stopwatch, CountsOnlyWhileRunning) {
  gfx::useVirtualClock(true);
  Timer t;
  EXPECT_EQ(t.get_ticks(), 0);
  t.start();
  gfx::advanceClock(40);
  EXPECT_EQ(t.get_ticks(), 40);
  t.pause();
  gfx::advanceClock(100);
  EXPECT_EQ(t.get_ticks(), 40);
  EXPECT_TRUE(t.is_paused());
  t.unpause();
  gfx::advanceClock(5);
  EXPECT_EQ(t.get_ticks(), 45);
  t.stop();
  EXPECT_EQ(t.get_ticks(), 0);
  EXPECT_FALSE(t.is_started());
  gfx::useVirtualClock(false);
}

}  // namespace
