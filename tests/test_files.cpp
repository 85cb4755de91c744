// Reading the files a player can hand the game: FIFOs, devices, folders, huge files, long
// lines and floods of bad lines must neither hang, nor take memory, nor flood stderr.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "gfx/files.h"
#include "shell/paths.h"
#include "shell/settings.h"
#include "shell/shell.h"
#include "testutil.h"
#include "world/world.h"

namespace fs = std::filesystem;

namespace {

// A reader that blocks fails the test instead of hanging it.
class Files : public ::testing::Test {
 protected:
  // An uncaught SIGALRM ends the whole test process, so a reader stuck on a FIFO cannot stall the
  // run past 30 seconds.
  void SetUp() override { alarm(30); }
  // Cancels the pending alarm, which could otherwise go off in a later test outside this fixture.
  void TearDown() override { alarm(0); }
};

// The kinds of file that are not a small regular file, made at path.
struct Hostile {
  // Also becomes part of a file name in the tests, so it must hold no slash.
  const char* name;
  std::function<void(const std::string& path)> make;
  const char* why;  // the cause the message names
  gfx::ReadResult result;
};
const Hostile hostiles[] = {
    {"FIFO with no writer", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }, "is a FIFO", gfx::READ_NOT_REGULAR},
    {"link to dev-zero", [](const std::string& p) { fs::create_symlink("/dev/zero", p); }, "is a device",
     gfx::READ_NOT_REGULAR},
    {"folder", [](const std::string& p) { fs::create_directory(p); }, "is a folder", gfx::READ_NOT_REGULAR},
    {"100 MB file", [](const std::string& p) {
       std::ofstream(p) << "x";
       // Growing the one-byte file to 100 * 2^20 = 104857600 bytes passes the size caps without
       // this test writing that much data.
       fs::resize_file(p, 100u << 20);
     }, "is over", gfx::READ_TOO_LARGE},
};

// With a cap of 100 bytes, a file of exactly 100 is taken, and one of 101 is refused outright, not
// cut to fit.
TEST_F(Files, ReaderTakesOnlySmallRegularFiles) {
  std::string dir = scratchdir("files");
  std::ofstream(dir + "/small") << "a = b\n";
  std::ofstream(dir + "/exact") << std::string(100, 'x');
  std::ofstream(dir + "/over") << std::string(101, 'x');
  struct Case { std::string path; gfx::ReadResult want; size_t size; };
  const Case cases[] = {
      {dir + "/small", gfx::READ_OK, 6},
      {dir + "/exact", gfx::READ_OK, 100},
      {dir + "/over", gfx::READ_TOO_LARGE, 0},
      {dir + "/nothere", gfx::READ_MISSING, 0},
      {"/proc/self/status", gfx::READ_OK, 0},     // claims 0 bytes, yet has some: read to its end
      {"/proc/self/maps", gfx::READ_TOO_LARGE, 0},  // ... but never past the cap
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // Starts non-empty to show that a refused read clears the caller's string and leaves no old
    // bytes in it.
    std::string bytes = "left over", why;
    EXPECT_EQ(gfx::readSmallFile(c.path, c.path.find("status") != std::string::npos ? 65536 : 100, bytes, why), c.want)
        << why;
    if (c.want != gfx::READ_OK) {
      EXPECT_EQ(bytes, "");
    }
    // A size of 0 means the length is not checked here, since that of /proc/self/status varies.
    if (c.size) {
      EXPECT_EQ(bytes.size(), c.size);
    }
    if (c.path.find("status") != std::string::npos) {
      EXPECT_NE(bytes.find("VmRSS"), std::string::npos);
    }
  }
  for (const Hostile& h : hostiles) {
    SCOPED_TRACE(h.name);
    std::string path = dir + "/" + h.name;
    h.make(path);
    std::string bytes, why;
    EXPECT_EQ(gfx::readSmallFile(path, 65536, bytes, why), h.result);
    EXPECT_NE(why.find(h.why), std::string::npos) << why;
    EXPECT_EQ(bytes, "");
  }
}

TEST_F(Files, LinesEndWithNewlineOrCrlfAndLongOnesAreCut) {
  struct Case { const char* name; std::string bytes; std::vector<std::string> texts; std::vector<bool> toolong; };
  const Case cases[] = {
      {"empty", "", {}, {}},
      {"no end", "a", {"a"}, {false}},
      {"one", "a\n", {"a"}, {false}},
      {"crlf", "a\r\nb\r\n", {"a", "b"}, {false, false}},
      {"blank lines kept", "a\n\n\nb", {"a", "", "", "b"}, {false, false, false, false}},
      {"lone cr stays", "a\rb\n", {"a\rb"}, {false}},
      {"at the cap", "12345678\n", {"12345678"}, {false}},
      {"cr not counted", "12345678\r\n", {"12345678"}, {false}},
      {"over the cap", "123456789\nok", {"12345678", "ok"}, {true, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<gfx::TextLine> lines = gfx::splitLines(c.bytes, 8);
    ASSERT_EQ(lines.size(), c.texts.size());
    for (size_t i = 0; i < lines.size(); i++) {
      EXPECT_EQ(lines[i].number, int(i + 1));
      EXPECT_EQ(lines[i].text, c.texts[i]);
      EXPECT_EQ(lines[i].toolong, c.toolong[i]);
    }
  }
}

// Settings, save, map and recordings read through the same reader; each must shrug off every
// hostile kind with one line naming the file and the cause, and go on with the defaults.
TEST_F(Files, HostileSettingsSaveMapAndRecordingAreNotRead) {
  std::string dir = scratchdir("hostile");
  std::string xdg = dir + "/config";
  fs::create_directories(xdg + "/orlena");
  setenv("XDG_CONFIG_HOME", xdg.c_str(), 1);
  std::string settingsfile = xdg + "/orlena/settings.ini";
  std::string keep = savefile;
  for (const Hostile& h : hostiles) {
    SCOPED_TRACE(h.name);
    // make needs a free path, and the settings file has the same name in every round. remove_all
    // takes away a link itself, not its target.
    fs::remove_all(settingsfile);
    h.make(settingsfile);
    // Set away from the default, so the check below can see the failed load put false back.
    settings.captions = true;
    testing::internal::CaptureStderr();
    loadsettings();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(settings.captions) << "the defaults";
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find(settingsfile + " " + h.why), std::string::npos) << err;
    // A change made in the game must not replace the file that could not be read.
    auto before = fs::symlink_status(settingsfile);
    // Only the 100 MB file is regular and has a size to compare; for the others the type check has
    // to do.
    uintmax_t size = fs::is_regular_file(before) ? fs::file_size(settingsfile) : 0;
    settings.captions = true;
    std::string why;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(savesettings(why));
    testing::internal::GetCapturedStderr();
    EXPECT_NE(why.find(h.why), std::string::npos) << why;
    EXPECT_EQ(fs::symlink_status(settingsfile).type(), before.type());
    if (size) {
      EXPECT_EQ(fs::file_size(settingsfile), size);
    }

    savefile = dir + "/save-" + h.name;
    h.make(savefile);
    // An unreadable save must reset this to 0, not leave the earlier 7 standing.
    continuestate = 7;
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    loadcontinue();
    testing::internal::GetCapturedStdout();
    err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(continuestate, 0);
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find(savefile + " " + h.why), std::string::npos) << err;

    std::string map = dir + "/map-" + h.name;
    h.make(map);
    // A marker to show that a refused map changes nothing; the map loader reports on stdout, where
    // the two loaders above use stderr.
    mapWidth = 7;
    testing::internal::CaptureStdout();
    loadmapfile(map);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(mapWidth, 7) << "the old map stays";
    EXPECT_NE(out.find(map + " " + h.why), std::string::npos) << out;
    EXPECT_NE(out.find("error loading images\n"), std::string::npos) << out;

    std::string recording = dir + "/rec-" + h.name;
    h.make(recording);
    err = gfx::startReplay(recording);
    EXPECT_FALSE(gfx::replaying());
    EXPECT_EQ(err.find('\n'), std::string::npos) << err;
    EXPECT_NE(err.find(recording + " " + h.why), std::string::npos) << err;
  }
  // savefile is a global and the environment belongs to the process, so neither may keep pointing
  // into the scratch folder.
  savefile = keep;
  unsetenv("XDG_CONFIG_HOME");
}

TEST_F(Files, BadSettingLinesAreNamedTenAtMostThenCounted) {
  auto repeat = [](const std::string& line, int n) {
    std::string s;
    for (int i = 0; i < n; i++) s += line;
    return s;
  };
  // named counts the bad lines reported one by one, last is the closing summary, or empty when
  // none is due, and captions tells whether that setting took effect.
  struct Case { const char* name; std::string text; int named; std::string last; bool captions; };
  const Case cases[] = {
      {"ten", repeat("volume = 3\n", 10), 10, "", false},
      {"eleven", "captions = on\n" + repeat("zzz\r\n", 11), 10, "s.ini: 1 more lines not understood\n", true},
      {"five thousand", repeat("volume = 3\n", 5000) + "captions = on\n", 10,
       "s.ini: 4990 more lines not understood\n", true},
      {"one long line", "captions = on\n" + std::string(5000, 'k') + "\n", 1, "", true},
      {"long line that would be good", "captions = on" + std::string(2000, ' ') + "\n", 1, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Settings s;
    std::ostringstream report;
    EXPECT_FALSE(parsesettings(c.text, "s.ini", s, report));
    std::string r = report.str();
    EXPECT_EQ(std::count(r.begin(), r.end(), '\n'), c.named + (c.last.empty() ? 0 : 1)) << r.substr(0, 400);
    EXPECT_LT(r.size(), 2000u) << "a flood of bad lines gives a few lines of report";
    if (!c.last.empty()) {
      EXPECT_EQ(r.substr(r.size() - c.last.size()), c.last);
    }
    EXPECT_EQ(s.captions, c.captions);
  }
}

TEST_F(Files, MapLinePastAnyMapsNeedStopsTheReadingThere) {
  std::string dir = scratchdir("longmap");
  std::string path = dir + "/long.map";
  // The first row is read; the second, padded past the cap, ends the map there.
  std::ofstream(path) << "2 2\n1 2\n3 4" << std::string(MAPLINEMAX, ' ') << "\n0\n5 6\n7 8\n";
  worldMap[1][1] = worldMap[0][1] = floorMap[1][0] = 99;
  testing::internal::CaptureStdout();
  loadmapfile(path);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find(path + ":3: a line over 4096 bytes"), std::string::npos) << out;
  EXPECT_EQ(worldMap[1][0], 1);
  EXPECT_EQ(worldMap[0][0], 2);
  EXPECT_EQ(worldMap[1][1], 99);
  EXPECT_EQ(floorMap[1][0], 99);
}

// Keeps headroom in the caps: the map must stay under half of the file cap and its longest line
// under a quarter of the line cap. The path is relative, so the test has to run from the folder
// that holds data.
TEST_F(Files, TheGameOwnMapFitsWellInsideTheCaps) {
  std::string bytes, why;
  // Stops the test on failure, since an empty string would pass all the checks below.
  ASSERT_EQ(gfx::readSmallFile("data/maps/level1.map", MAPFILEMAX, bytes, why), gfx::READ_OK) << why;
  size_t longest = 0;
  for (const gfx::TextLine& line : gfx::splitLines(bytes, MAPLINEMAX)) {
    EXPECT_FALSE(line.toolong) << line.number;
    longest = std::max(longest, line.text.size());
  }
  EXPECT_LT(bytes.size() * 2, MAPFILEMAX);
  EXPECT_LT(longest * 4, MAPLINEMAX);
}

}  // namespace
