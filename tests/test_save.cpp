// The save file: what is read back from it, what is written, and what is printed.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "gfx/gfx.h"
#include "render/render.h"
#include "shell/paths.h"
#include "shell/shell.h"
#include "testutil.h"

namespace {

// Checks how the save number and the map's seen cells are read, written and reported, by calling
// the game's own functions on real files. Setup makes a scratch folder the working directory, so
// the relative data/ paths land there, and teardown goes back. A test puts bytes on disk, captures
// the output around a load or save, then compares the globals, the printed text and the file.
// Those globals outlive a test, so one that redirects savefile has to put it back itself.
class SaveFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // Taken before the folder changes, since teardown needs the original to return to.
    old = std::filesystem::current_path();
    std::string dir = scratchdir("save");
    std::filesystem::create_directory(dir + "/data");
    std::filesystem::current_path(dir);
  }
  void TearDown() override { std::filesystem::current_path(old); }
  // The temporary stream closes at the end of the statement, so the text is in the file before the
  // next load opens it.
  static void write(const std::string& text) { std::ofstream("data/save.dat") << text; }
  // Returns every byte, so a stray newline after the number would fail a comparison. A missing
  // file reads as an empty string.
  static std::string contents() {
    std::ifstream f("data/save.dat");
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
  std::filesystem::path old;
};

TEST_F(SaveFile, ReadsTheLeadingNumber) {
  // Leading white space and a sign are accepted and reading stops at the first other character:
  // "400 and more" gives 400. No number at all, or one too big, gives 0.
  struct { const char* text; int want; } cases[] = {
      {"400\n", 400},  {"400 and more", 400}, {"  1300", 1300}, {"\n\t2100", 2100},
      {"a", 0},        {"", 0},               {"-5", -5},       {"+700", 700},
      {"99999999999", 0},  // does not fit in 32 bits
  };
  for (auto c : cases) {
    write(c.text);
    // No case expects this value, so a load that left the global alone would fail.
    continuestate = 12345;
    testing::internal::CaptureStdout();
    loadcontinue();
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(continuestate, c.want) << c.text;
    EXPECT_EQ(out, "CONTINUESTATE\n\n\n\n" + std::to_string(c.want) + "\n\n\n\n");
  }
}

TEST_F(SaveFile, MissingFileMeansNoProgress) {
  // Not 0, so the load itself has to set the 0 expected below.
  continuestate = 7;
  testing::internal::CaptureStdout();
  loadcontinue();
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(continuestate, 0);
}

TEST_F(SaveFile, WritesJustTheNumber) {
  // Longer than the first number saved over it: writing "1" must not leave "1100" behind.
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
  // With its folder gone the file cannot be created, even by root.
  std::filesystem::remove_all("data");
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  savestate(700);
  testing::internal::GetCapturedStdout();
  EXPECT_NE(testing::internal::GetCapturedStderr().find("could not write"), std::string::npos);
  // The state is kept in memory although nothing reached the disk.
  EXPECT_EQ(continuestate, 700);
  EXPECT_FALSE(std::filesystem::exists("data/save.dat"));
}

TEST_F(SaveFile, OnlyAChapterStartCountsAsProgress) {
  // The flag tells a real 0 from a refused number: "0" and "5000" both end as 0, but only the
  // second draws a message. 2147483647 fits in 32 bits, so it is refused for not being a known
  // state, not for its size.
  struct { const char* text; int want; bool understood; } cases[] = {
      {"200", 200, true},   {"400", 400, true},     {"700", 700, true},   {"1100", 1100, true},
      {"1300", 1300, true}, {"1500", 1500, true},   {"1700", 1700, true}, {"2100", 2100, true},
      {"2400", 2400, true}, {"0", 0, true},         {"1", 1, true},       {"-5", -5, true},
      {"5000", 0, false},   {"401", 0, false},      {"2147483647", 0, false}, {"2", 0, false},
  };
  for (auto c : cases) {
    write(c.text);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    loadcontinue();
    std::string out = testing::internal::GetCapturedStdout();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(continuestate, c.want) << c.text;
    EXPECT_EQ(out, "CONTINUESTATE\n\n\n\n" + std::to_string(c.want) + "\n\n\n\n") << c.text;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), c.understood ? 0 : 1) << c.text << ": " << err;
    EXPECT_EQ(parsesave(c.text).has_value(), c.understood) << c.text;
  }
}

// A write that fails part way (the file size limit cuts it after one byte) keeps the old save.
TEST_F(SaveFile, FailedWriteLeavesTheOldSaveWhole) {
  write("2100");
  struct rlimit old;
  getrlimit(RLIMIT_FSIZE, &old);
  // The hard limit is copied unchanged, so the soft one can be raised again without privileges.
  struct rlimit tiny = old;
  tiny.rlim_cur = 1;
  // Going over the limit raises this signal, which by default kills the process. Ignored, it lets
  // the write return an error instead.
  signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tiny), 0);
  std::string why;
  bool written = writedurably("data/save.dat", "1300", why);
  // Lifted before the checks, because the limit holds for every file this process writes, a test
  // log included.
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, SIG_DFL);
  EXPECT_FALSE(written);
  EXPECT_NE(why.find("write"), std::string::npos) << why;
  EXPECT_EQ(contents(), "2100");
  EXPECT_FALSE(std::filesystem::exists("data/save.dat.tmp"));
}

TEST_F(SaveFile, PerUserSaveMakesItsFolder) {
  std::string keep = savefile;
  // None of the folders below the scratch folder is made here, so the save has to make the whole
  // chain.
  savefile = std::filesystem::current_path().string() + "/user/share/orlena/save.dat";
  savefolderismine = true;
  testing::internal::CaptureStdout();
  savestate(1500);
  testing::internal::GetCapturedStdout();
  std::ifstream f(savefile);
  std::string text;
  f >> text;
  EXPECT_EQ(text, "1500");
  // The checks above do not stop the test when they fail, so the globals are put back either way.
  savefile = keep;
  savefolderismine = false;
}

// When the per-user folder cannot be made, the message names that folder and its cause, not
// the save file's missing folder; with no place at all it says so once and plays on.
TEST_F(SaveFile, PerUserFolderThatCannotBeMadeIsNamed) {
  std::string keep = savefile;
  std::string here = std::filesystem::current_path().string();
  std::ofstream(here + "/share");  // a file where the data folder should be: even root cannot
  struct { std::string save; std::string want; } cases[] = {
      {here + "/share/orlena/save.dat", "could not make " + here + "/share/orlena: Not a directory"},
      {"", "no HOME or XDG_DATA_HOME"},
  };
  if (geteuid() != 0) {  // root may write into a read-only folder
    std::filesystem::create_directory(here + "/ro");
    std::filesystem::permissions(here + "/ro", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  }
  for (auto& c : cases) {
    SCOPED_TRACE(c.save);
    savefile = c.save;
    savefolderismine = true;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    // Saved twice, so that the case with no place can show that the second save adds no further
    // message.
    savestate(1500);
    savestate(1700);
    testing::internal::GetCapturedStdout();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(c.want), std::string::npos) << err;
    EXPECT_EQ(continuestate, 1700) << "play goes on";
    if (c.save.empty()) {
      EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << "said once: " << err;
      saveseen();  // as the loop does when a game ends
      EXPECT_FALSE(std::filesystem::exists("seen.dat")) << "no place for a save, none for the map";
    }
  }
  if (geteuid() != 0) {
    savefile = here + "/ro/orlena/save.dat";
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    savestate(1500);
    testing::internal::GetCapturedStdout();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("could not make " + here + "/ro/orlena: Permission denied"), std::string::npos) << err;
  }
  savefile = keep;
  savefolderismine = false;
}

// The map's seen cells go beside the save and come back whole; anything else reads as none.
TEST_F(SaveFile, SeenCellsComeBackAndADamagedFileIsNothingSeen) {
  auto markone = [] {
    std::string cells(SEENBYTES, '\0');
    // Cell (x, y) is bit x * 200 + y, eight to a byte from the lowest: 3 * 200 + 7 = 607, which is
    // byte 75, bit 7.
    cells[(3 * 200 + 7) / 8] = char(1 << ((3 * 200 + 7) % 8));  // cell (3, 7)
    cells[SEENBYTES - 1] = char(0x80);                          // cell (199, 199)
    setseen(cells);
  };
  markone();
  ASSERT_TRUE(cellseen(3, 7));
  saveseen();
  EXPECT_FALSE(std::filesystem::exists("data/seen.dat.tmp"));
  // Emptied in memory first, so the cells found below can only have come from the file.
  clearseen();
  loadseen();
  EXPECT_TRUE(cellseen(3, 7));
  EXPECT_TRUE(cellseen(199, 199));
  // Bit 608, the lowest of the next byte: a shift by one would show here.
  EXPECT_FALSE(cellseen(3, 8));
  std::ifstream in("data/seen.dat", std::ios::binary);
  std::stringstream whole;
  whole << in.rdbuf();
  const std::string good = whole.str();

  std::string flipped = good;
  // One bit changes and the length stays the same, so a check of the size alone would miss it.
  flipped[flipped.size() - 10] ^= 4;
  struct { const char* name; std::function<void()> make; } cases[] = {
      {"missing", [] { std::filesystem::remove("data/seen.dat"); }},
      {"empty", [] { std::ofstream("data/seen.dat"); }},
      {"cut by a byte", [&] { std::ofstream("data/seen.dat", std::ios::binary) << good.substr(0, good.size() - 1); }},
      {"a byte more", [&] { std::ofstream("data/seen.dat", std::ios::binary) << good << 'x'; }},
      {"a bit flipped", [&] { std::ofstream("data/seen.dat", std::ios::binary) << flipped; }},
      {"another version", [&] {
         std::string other = good;
         other[12] = '2';
         std::ofstream("data/seen.dat", std::ios::binary) << other;
       }},
      {"a folder", [] { std::filesystem::create_directory("data/seen.dat"); }},
      {"a FIFO", [] { mkfifo("data/seen.dat", 0644); }},
  };
  for (auto& c : cases) {
    // Also clears a folder or FIFO, which would get in the way of the next case's file.
    std::filesystem::remove_all("data/seen.dat");
    c.make();
    // Marked again so that a refused file must empty the cells, not just leave them as they were.
    markone();
    loadseen();  // a FIFO with no writer would hang a blocking open here
    EXPECT_FALSE(cellseen(3, 7)) << c.name;
    EXPECT_FALSE(cellseen(199, 199)) << c.name;
  }
  // The last case leaves a FIFO, and opening that for writing would wait for a reader.
  std::filesystem::remove_all("data/seen.dat");
  std::ofstream("data/seen.dat", std::ios::binary) << good;
  clearseen();
  loadseen();
  EXPECT_TRUE(cellseen(3, 7)) << "the good file again";
}

// A chapter's save point keeps the map as it stands beside the save.
TEST_F(SaveFile, EverySaveKeepsTheSeenCellsBesideIt) {
  std::string cells(SEENBYTES, '\0');
  cells[100] = 1;
  setseen(cells);
  testing::internal::CaptureStdout();
  // Nothing here calls saveseen: saving the state must write the cells by itself.
  savestate(700);
  testing::internal::GetCapturedStdout();
  std::ifstream in("data/seen.dat", std::ios::binary);
  std::stringstream whole;
  whole << in.rdbuf();
  std::string back;
  ASSERT_TRUE(parseseen(whole.str(), back));
  EXPECT_EQ(back, cells);
}

}  // namespace
