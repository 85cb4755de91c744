// The settings table and writing settings.ini back: what the player wrote stays.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "shell/settings.h"
#include "testutil.h"

namespace fs = std::filesystem;

namespace {

// Points XDG_CONFIG_HOME at dir for one test and puts it back after.
struct ConfigHome {
  // Stays empty both when the variable was unset and when it was set to nothing; had tells the two
  // apart, so the destructor knows whether to set or unset.
  std::string keep;
  bool had;
  explicit ConfigHome(const std::string& dir) {
    const char* old = std::getenv("XDG_CONFIG_HOME");
    had = old != nullptr;
    // Copied into a string because the pointer from getenv may no longer be valid once setenv has
    // run.
    keep = old ? old : "";
    setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
  }
  ~ConfigHome() { had ? setenv("XDG_CONFIG_HOME", keep.c_str(), 1) : unsetenv("XDG_CONFIG_HOME"); }
};

// Takes each row through the whole round trip: parse a line, format the value back, then write it
// into an empty file.
TEST(SettingsTable, EveryRowReadsWhatItWrites) {
  for (int i = 0; i < SETTINGCOUNT; i++) {
    const SettingRow& row = settingtable[i];
    // Compares addresses, not names: with a duplicate name, the lookup could return only one of
    // the two rows and the other would fail here.
    EXPECT_EQ(settingrow(row.name), &row) << row.name << " is named twice";
    std::vector<std::string> values;
    // A value is its own index into row.values, and the first valid one need not be 0.
    for (int v = firstvalue(row); v < valuecount(row); v++) values.push_back(row.values[v]);
    // Rows without a value list take free text, so two key names stand in, one from the keyboard
    // and one from the pad.
    if (!row.values) values = {"w", "pad_north"};
    for (const std::string& v : values) {
      Settings s;
      std::ostringstream report;
      EXPECT_TRUE(parsesettings(std::string(row.name) + " = " + v + "\n", "s.ini", s, report)) << report.str();
      EXPECT_EQ(settingvalue(row, s), v) << row.name;
      // Only a difference from the defaults produces a line: captions at off gives "", at on gives
      // "captions = on\n".
      EXPECT_EQ(rewritesettings("", Settings(), s), settingvalue(row, Settings()) == v
                                                        ? ""
                                                        : std::string(row.name) + " = " + v + "\n");
    }
  }
}

TEST(SettingsWrite, OnlyChangedNamesChange) {
  struct Case {
    const char* what;
    const char* text;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*change)(Settings&);
    const char* want;
  };
  const Case cases[] = {
      {"nothing changed writes the text as it was",
       "# mine\nvolume = 3\ncaptions = on\n", [](Settings&) {},
       "# mine\nvolume = 3\ncaptions = on\n"},
      {"a changed value changes its line alone, comments and unknown lines kept in order",
       "# my settings\n; old style\n\nvolume = 3\n  captions=on  \nwhat is this\nscale = 3\n",
       [](Settings& s) { s.captions = 0; },
       "# my settings\n; old style\n\nvolume = 3\ncaptions = off\nwhat is this\nscale = 3\n"},
      {"a new name goes at the end",
       "# mine\ncaptions = on\n", [](Settings& s) { s.text_speed = TEXT_FAST; },
       "# mine\ncaptions = on\ntext_speed = fast\n"},
      {"a name set twice: the last line, the one that counts, changes",
       "scale = 3\n# again\nscale = 4\n", [](Settings& s) { s.scale = 5; },
       "scale = 3\n# again\nscale = 5\n"},
      {"a line not understood is the name's line and gets the new value",
       "captions = yes\n", [](Settings& s) { s.captions = 1; }, "captions = on\n"},
      {"a commented-out name is a comment and stays",
       "# captions = on\n", [](Settings& s) { s.captions = 1; }, "# captions = on\ncaptions = on\n"},
      {"Windows line ends and a last line without one are kept",
       "scale = 3\r\nfullscreen = on", [](Settings& s) { s.scale = 4; },
       "scale = 4\r\nfullscreen = on"},
      {"a new name after a last line without its newline starts a line",
       "scale = 3", [](Settings& s) { s.read_aloud = 1; }, "scale = 3\nread_aloud = on\n"},
      {"a key",
       "key_act = e\n", [](Settings& s) { s.keys[KEY_ACT] = "return"; s.keys[KEY_MAP] = "m"; },
       "key_act = return\nkey_map = m\n"},
      {"put back to the default: the line says so rather than going",
       "captions = on\n", [](Settings& s) { s.captions = 0; }, "captions = off\n"},
  };
  for (const Case& c : cases) {
    Settings was;
    std::ostringstream report;
    // The result goes unchecked because some texts hold lines that are not understood. "captions =
    // yes" leaves captions at its default, so setting it to 1 still counts as a change.
    parsesettings(c.text, "s.ini", was, report);
    // Starting from a copy makes the case's own edit the only difference that rewritesettings can
    // find.
    Settings now = was;
    c.change(now);
    EXPECT_EQ(rewritesettings(c.text, was, now), c.want) << c.what;
  }
}

TEST(SettingsWrite, TheFileIsWrittenAndReadBack) {
  std::string dir = scratchdir("settingswrite");
  // Must come before loadsettings, which looks for the file under this folder.
  ConfigHome home(dir);
  std::string path = dir + "/orlena/settings.ini";
  std::string why;

  loadsettings();  // no file: nothing to write until something changes
  EXPECT_TRUE(savesettings(why));
  EXPECT_FALSE(fs::exists(path)) << "an unchanged game writes no settings file";

  settings.captions = 1;
  // The test never makes the orlena folder, so this first save has to create it.
  ASSERT_TRUE(savesettings(why)) << why;
  EXPECT_EQ(filetext(path), "captions = on\n");
  EXPECT_FALSE(fs::exists(path + ".tmp"));

  // The temporary stream closes at the end of the statement, so the text is on disk before
  // loadsettings reads it.
  std::ofstream(path) << "# kept\ncaptions = on\nsomething = else\n";
  loadsettings();
  settings.text_speed = TEXT_SLOW;
  ASSERT_TRUE(savesettings(why)) << why;
  EXPECT_EQ(filetext(path), "# kept\ncaptions = on\nsomething = else\ntext_speed = slow\n");
  settings.text_speed = TEXT_NORMAL;  // a second change in the same run rewrites the same line
  ASSERT_TRUE(savesettings(why)) << why;
  // Going back to normal, the default, keeps the line that the previous save added.
  EXPECT_EQ(filetext(path), "# kept\ncaptions = on\nsomething = else\ntext_speed = normal\n");
}

TEST(SettingsWrite, AFolderThatCannotBeWrittenSaysSoAndKeepsTheChoice) {
  std::string dir = scratchdir("settingsreadonly");
  std::vector<std::string> homes;
  // A regular file where the folder should be stops even root.
  std::ofstream(dir + "/file") << "x";
  homes.push_back(dir + "/file");
  // Root ignores permission bits, so the read-only folder would not make the save fail there.
  if (geteuid() != 0) {
    fs::create_directories(dir + "/ro/orlena");
    std::ofstream(dir + "/ro/orlena/settings.ini") << "captions = off\n";
    // The file can still be read, and its own write permission is untouched; what is blocked is
    // creating or renaming anything in the folder.
    fs::permissions(dir + "/ro/orlena", fs::perms::owner_read | fs::perms::owner_exec);
    homes.push_back(dir + "/ro");
  }
  for (const std::string& h : homes) {
    ConfigHome home(h);
    // Both homes load with captions off, so the next line is a real change. With nothing changed,
    // savesettings would succeed without writing.
    loadsettings();
    settings.captions = 1;
    std::string why;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(savesettings(why));
    // Ends the capture before the checks, so their own messages are not swallowed.
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(why.find("Settings not saved"), std::string::npos) << why;
    EXPECT_EQ(why.find('\n'), std::string::npos) << "one line on screen";
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_EQ(settings.captions, 1) << "the choice stays for the run";
  }
  if (geteuid() != 0) {
    EXPECT_EQ(filetext(dir + "/ro/orlena/settings.ini"), "captions = off\n");
    // Deleting the file needs write permission on its folder, so the scratch folder could not be
    // cleared without this.
    fs::permissions(dir + "/ro/orlena", fs::perms::owner_all);
  }
}

}  // namespace
