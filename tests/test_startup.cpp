// Start-up choices: the command line, where the data and the save are, and the settings file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "gfx/datadir.h"
#include "shell/options.h"
#include "shell/paths.h"
#include "shell/settings.h"
#include "shell/shell.h"
#include "testutil.h"

namespace fs = std::filesystem;

namespace {

// Builds the argument vector the way a program start would, with the program name in front. The
// pointers in argv lead into this function's own copy of args, so the name has to go in before
// they are gathered: a later insert could move the strings and leave them dangling. They last only
// for this call.
ParseResult parse(std::vector<std::string> args, Options& o, std::string& error) {
  args.insert(args.begin(), "orlena");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(&a[0]);
  return parseoptions(int(argv.size()), argv.data(), o, error);
}

TEST(CommandLine, OptionsAndTheirFaults) {
  // One command line with its expected result. The last three fields hold what Options should
  // contain afterwards and are compared only when the line parses. A scale of 0 means none was
  // given, since 0 typed as a value is refused.
  struct Case {
    std::vector<std::string> args;
    ParseResult want;
    std::string data;
    bool window;
    int scale;
  } cases[] = {
      {{}, PARSE_PLAY, "", false, 0},
      {{"--window"}, PARSE_PLAY, "", true, 0},
      {{"--data", "/srv/d", "--scale", "3"}, PARSE_PLAY, "/srv/d", false, 3},
      {{"--data=/srv/d", "--scale=1", "--window"}, PARSE_PLAY, "/srv/d", true, 1},
      {{"--help"}, PARSE_HELP, "", false, 0},
      {{"--window", "--version"}, PARSE_VERSION, "", true, 0},
      {{"--bogus"}, PARSE_BAD, "", false, 0},
      {{"window"}, PARSE_BAD, "", false, 0},
      {{"--data"}, PARSE_BAD, "", false, 0},            // value missing
      {{"--data="}, PARSE_BAD, "", false, 0},           // empty folder
      {{"--scale", "0"}, PARSE_BAD, "", false, 0},
      {{"--scale", "9"}, PARSE_BAD, "", false, 0},
      {{"--scale", "2x"}, PARSE_BAD, "", false, 0},
      {{"--window=yes"}, PARSE_BAD, "", false, 0},      // a flag takes no value
  };
  for (const Case& c : cases) {
    std::string joined;
    for (auto& a : c.args) joined += a + " ";
    Options o;
    std::string error;
    EXPECT_EQ(parse(c.args, o, error), c.want) << joined;
    // The message and the result must agree: an error text exists exactly when the line is bad, so
    // help and version leave it empty too.
    EXPECT_EQ(error.empty(), c.want != PARSE_BAD) << joined << error;
    // A bad line may stop halfway through filling in the options, so their contents are left
    // unchecked.
    if (c.want == PARSE_BAD) continue;
    EXPECT_EQ(o.data, c.data) << joined;
    EXPECT_EQ(o.window, c.window) << joined;
    EXPECT_EQ(o.scale, c.scale) << joined;
  }
  // A null argv with no arguments is how the tests call the entry.
  Options o;
  std::string error;
  EXPECT_EQ(parseoptions(0, nullptr, o, error), PARSE_PLAY);
}

TEST(CommandLine, UsageNamesEveryOptionAndVersionComesFromTheBuild) {
  std::string text = usage();
  for (const char* name : {"--data DIR", "--window", "--scale N", "--help", "--version"})
    EXPECT_NE(text.find(name), std::string::npos) << name;
  // The version is spelled out in full, newline included, so a new version number in the build
  // needs the same change here.
  EXPECT_EQ(versionline(), "orlena 1.0.0\n");
}

// Calls the real entry point inside the test process. Status 2 marks a bad command line, which
// keeps it apart from the 1 returned when no game data is found.
TEST(CommandLine, EntryExitsBeforeOpeningAnything) {
  struct { std::vector<std::string> args; int status; } cases[] = {
      {{"--help"}, 0}, {{"--version"}, 0}, {{"--nope"}, 2}, {{"--scale"}, 2},
  };
  for (auto& c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.begin(), "orlena");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(&a[0]);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_EQ(SDL_main(int(argv.size()), argv.data()), c.status) << args[1];
    std::string out = testing::internal::GetCapturedStdout();
    std::string err = testing::internal::GetCapturedStderr();
    // Help and version go to standard output; a bad command line puts the usage on stderr.
    EXPECT_EQ(out.find("usage:") != std::string::npos, args[1] == "--help") << args[1];
    // With the check on standard output this covers both streams: --help prints the usage on
    // stdout only, --nope and a bare --scale on stderr only, and --version on neither.
    EXPECT_EQ(err.find("usage:") != std::string::npos, c.status == 2) << args[1];
  }
}

// A scratch tree with folders that hold data or not; each case sets the environment itself.
class DataSearch : public ::testing::Test {
 protected:
  // Four folders get a maps/level1.map and so count as data; "empty" exists but has no map, which
  // shows that a folder's presence alone is not enough.
  void SetUp() override {
    // Must be read before the change of folder below, or TearDown would return to the scratch
    // tree.
    old = fs::current_path();
    dir = scratchdir("datasearch");
    for (const char* d : {"opt", "env", "here/data", "installed"}) fs::create_directories(dir + "/" + d + "/maps");
    fs::create_directories(dir + "/empty");
    for (const char* d : {"opt", "env", "here/data", "installed"})
      std::ofstream(dir + "/" + d + "/maps/level1.map") << "1 1 0 0 0 0 0";
    // From here the relative path "data" means here/data. The tests go on building paths from dir
    // after this move, so dir has to be absolute.
    fs::current_path(dir + "/here");
    for (const char* v : {"ORLENA_DATA", "XDG_DATA_HOME", "HOME"}) {
      const char* s = std::getenv(v);
      // Copied into a string because a later setenv may overwrite what getenv points to. An unset
      // variable is stored as "" too, and the had entry tells it from one set to nothing.
      saved.push_back(s ? s : "");
      had.push_back(s != nullptr);
    }
  }
  void TearDown() override {
    // Same names in the same order as in SetUp, since saved and had are matched to them by index
    // alone.
    const char* names[] = {"ORLENA_DATA", "XDG_DATA_HOME", "HOME"};
    for (int i = 0; i < 3; i++)
      had[i] ? setenv(names[i], saved[i].c_str(), 1) : unsetenv(names[i]);
    fs::current_path(old);
    // choosedata leaves its answer in these three globals, so they go back to the working-folder
    // values before another test reads them.
    gfx::datadir = "data";
    savefile = "data/save.dat";
    savefolderismine = false;
  }
  // An empty value removes the variable instead of setting it to "", so a blank in a case table
  // stands for a variable that is absent.
  static void env(const char* name, const std::string& value) {
    value.empty() ? unsetenv(name) : setenv(name, value.c_str(), 1);
  }
  fs::path old;
  std::string dir;
  std::vector<std::string> saved;
  std::vector<bool> had;
};

TEST_F(DataSearch, FirstPlaceHoldingTheMapWinsAndDecidesTheSave) {
  // The first three strings are the places offered to the search; xdg and home only steer where
  // the save goes. wantmine is false only for the row that saves beside the repository's data.
  struct Case {
    const char* name;
    std::string option, orlenadata, installed;
    bool removehere;
    std::string xdg, home;
    std::string wantdata, wantsave;
    bool wantmine;
  };
  std::string d = dir;
  // The order of the rows matters. Once a row has removehere set, here/data is gone for the rows
  // after it, so those that need the repository's data come first.
  Case cases[] = {
      {"option first",          d + "/opt", d + "/env", d + "/installed", false, "", d + "/home", d + "/opt", d + "/home/.local/share/orlena/save.dat", true},
      {"option empty of data",  d + "/empty", d + "/env", d + "/installed", false, "", d + "/home", d + "/env", d + "/home/.local/share/orlena/save.dat", true},
      {"environment next",      "", d + "/env", d + "/installed", false, d + "/xdg", d + "/home", d + "/env", d + "/xdg/orlena/save.dat", true},
      {"the repository's data", "", "", d + "/installed", false, "", d + "/home", "data", "data/save.dat", false},
      {"installed, XDG set",    "", "", d + "/installed", true, d + "/xdg", d + "/home", d + "/installed", d + "/xdg/orlena/save.dat", true},
      {"installed, home only",  "", "", d + "/installed", true, "", d + "/home", d + "/installed", d + "/home/.local/share/orlena/save.dat", true},
      {"relative XDG ignored",  "", "", d + "/installed", true, "rel", d + "/home", d + "/installed", d + "/home/.local/share/orlena/save.dat", true},
      {"./data is the installed data", "", "", d + "/installed", true, "", d + "/home", "data", d + "/home/.local/share/orlena/save.dat", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.removehere) fs::remove_all(dir + "/here/data");
    // The last row puts a link where the folder was, which works only after the removal above. The
    // search then finds "data" before the installed path, yet both are the same folder, so the
    // save still goes under home.
    if (std::string(c.name) == "./data is the installed data") fs::create_directory_symlink(dir + "/installed", dir + "/here/data");
    env("ORLENA_DATA", c.orlenadata);
    env("XDG_DATA_HOME", c.xdg);
    env("HOME", c.home);
    testing::internal::CaptureStderr();
    EXPECT_TRUE(choosedata(c.option, c.installed));
    // A successful search is silent, even in the row where the option's folder had to be passed
    // over.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(gfx::datadir, c.wantdata);
    EXPECT_EQ(savefile, c.wantsave);
    EXPECT_EQ(savefolderismine, c.wantmine);
    // The leading "data" of a path is swapped for the chosen folder: with d + "/opt" chosen,
    // data/maps/level1.map becomes d + "/opt/maps/level1.map".
    EXPECT_EQ(gfx::dataPath("data/maps/level1.map"), c.wantdata + "/maps/level1.map");
  }
}

TEST_F(DataSearch, NoPlaceHoldingTheMapNamesEveryPlaceLookedIn) {
  fs::remove_all(dir + "/here/data");
  env("ORLENA_DATA", dir + "/empty");
  testing::internal::CaptureStderr();
  // A marker value, so the last check can tell that a failed search left the folder name alone.
  gfx::datadir = "unchanged";
  EXPECT_FALSE(choosedata(dir + "/nothere", dir + "/alsonot"));
  std::string err = testing::internal::GetCapturedStderr();
  // All four places have to share a single line of the report.
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  for (std::string place : {dir + "/nothere", dir + "/empty", std::string("./data"), dir + "/alsonot"})
    EXPECT_NE(err.find(place), std::string::npos) << place << " in " << err;
  EXPECT_EQ(gfx::datadir, "unchanged");
}

TEST_F(DataSearch, TheWholeProgramStopsWithStatusOneWithoutData) {
  fs::remove_all(dir + "/here/data");
  env("ORLENA_DATA", "");
  // Named strings give argv writable characters that outlive the call. The command line itself is
  // valid, so the failure comes from the search for data and not from the parser.
  std::string a0 = "orlena", a1 = "--data", a2 = dir + "/empty";
  char* argv[] = {&a0[0], &a1[0], &a2[0]};
  testing::internal::CaptureStderr();
  EXPECT_EQ(SDL_main(3, argv), 1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("no game data"), std::string::npos);
}

TEST(SaveLocation, OnlyTheWorkingFolderDataHoldsTheSave) {
  // writable matters only for DATA_HERE: the other origins go to the per-user folder whatever it
  // says. An XDG path that is null, empty or relative falls back to home, and with no home either
  // the result is an empty string. The last row takes that whole route: not writable, "rel"
  // refused, home empty.
  struct { DataOrigin origin; bool writable; const char* xdg; const char* home; std::string want; } cases[] = {
      {DATA_HERE,        true,  "/x", "/h", "/d/save.dat"},
      {DATA_HERE,        false, "/x", "/h", "/x/orlena/save.dat"},
      {DATA_OPTION,      true,  "/x", "/h", "/x/orlena/save.dat"},
      {DATA_ENVIRONMENT, true,  nullptr, "/h", "/h/.local/share/orlena/save.dat"},
      {DATA_OPTION,      false, nullptr, "/h", "/h/.local/share/orlena/save.dat"},
      {DATA_INSTALLED,   true,  "/x", "/h", "/x/orlena/save.dat"},  // root may write there: still not
      {DATA_INSTALLED,   false, "", "/h", "/h/.local/share/orlena/save.dat"},
      {DATA_INSTALLED,   true,  nullptr, nullptr, ""},  // nowhere to go: no save, and it says so
      {DATA_HERE,        false, "rel", "", ""},
  };
  for (auto& c : cases)
    EXPECT_EQ(savelocation({"/d", c.origin}, c.writable, c.xdg, c.home), c.want) << c.origin << c.writable;
}

TEST(Settings, GoodLinesAreReadAndDefaultsStay) {
  Settings s;
  std::ostringstream report;
  // One text mixes the layouts that must be accepted: # and ; comments, a blank line, a carriage
  // return before the newline, and spaces around the line or the equals sign or none at all.
  EXPECT_TRUE(parsesettings("# mine\n\ncaptions = on\r\n  scale=3  \n; old\ntext_speed = instant\n"
                            "key_forward = w\nkey_act=e\nfullscreen = off\nscale = 4\nkey_map = m\n"
                            "key_history=pad_north\n",
                            "s.ini", s, report));
  EXPECT_EQ(report.str(), "");
  EXPECT_TRUE(s.captions);
  EXPECT_FALSE(s.fullscreen);
  EXPECT_EQ(s.scale, 4);  // the later line wins
  EXPECT_EQ(s.text_speed, TEXT_INSTANT);
  EXPECT_FALSE(s.read_aloud);
  EXPECT_EQ(s.keys[KEY_FORWARD], "w");
  EXPECT_EQ(s.keys[KEY_ACT], "e");
  EXPECT_EQ(s.keys[KEY_MAP], "m");
  EXPECT_EQ(s.keys[KEY_HISTORY], "pad_north");
  // A key the file does not mention stays an empty string.
  EXPECT_EQ(s.keys[KEY_BACK], "");

  Settings defaults;
  EXPECT_TRUE(parsesettings("", "s.ini", defaults, report));
  EXPECT_FALSE(defaults.captions);
  EXPECT_TRUE(defaults.fullscreen);
  EXPECT_EQ(defaults.scale, 2);
  EXPECT_EQ(defaults.text_speed, TEXT_NORMAL);
  EXPECT_FALSE(defaults.read_aloud);
}

TEST(Settings, EachBadLineIsNamedOnceAndSkipped) {
  Settings s;
  std::ostringstream report;
  // Eleven lines, of which only the sixth, read_aloud = on, is good. The scale is tried just below
  // and well above its range, and the key lines have an empty value and names that are not
  // accepted.
  EXPECT_FALSE(parsesettings("captions = yes\nscale = 0\nscale = 9\nvolume = 3\n[orlena]\nread_aloud = on\n"
                             "text_speed = quick\nkey_left =\nfullscreen\nkey_act = nosuchkey\n"
                             "key_history = H\n",
                             "/c/settings.ini", s, report));
  std::string r = report.str();
  for (const char* want : {"/c/settings.ini:1: ", "/c/settings.ini:2: ", "/c/settings.ini:3: ",
                           "/c/settings.ini:4: ", "/c/settings.ini:5: ", "/c/settings.ini:7: ",
                           "/c/settings.ini:8: ", "/c/settings.ini:9: ", "/c/settings.ini:10: ",
                           "/c/settings.ini:11: "})
    EXPECT_NE(r.find(want), std::string::npos) << want;
  EXPECT_EQ(r.find(":6: "), std::string::npos);
  EXPECT_NE(r.find("volume = 3"), std::string::npos);
  // Ten bad lines give ten lines of report, so none is reported twice.
  EXPECT_EQ(std::count(r.begin(), r.end(), '\n'), 10) << r;
  EXPECT_EQ(s.keys[KEY_ACT], "");
  EXPECT_EQ(s.keys[KEY_HISTORY], "");
  EXPECT_TRUE(s.read_aloud);  // good lines among bad ones still count
  EXPECT_FALSE(s.captions);
  // Both scale lines were refused, so the default of 2 is still there rather than a value forced
  // into range.
  EXPECT_EQ(s.scale, 2);
  EXPECT_EQ(s.text_speed, TEXT_NORMAL);
}

TEST(Settings, FileIsFoundPerUserAndNeverWritten) {
  EXPECT_EQ(settingspath("/x", "/h"), "/x/orlena/settings.ini");
  EXPECT_EQ(settingspath(nullptr, "/h"), "/h/.config/orlena/settings.ini");
  EXPECT_EQ(settingspath("rel", "/h"), "/h/.config/orlena/settings.ini");
  EXPECT_EQ(settingspath(nullptr, nullptr), "");

  std::string dir = scratchdir("settings");
  fs::create_directories(dir + "/orlena");
  std::string path = dir + "/orlena/settings.ini";
  std::string text = "fullscreen = off\nthis is not a setting\n";
  std::ofstream(path) << text;
  const char* old = std::getenv("XDG_CONFIG_HOME");
  // Copied before setenv replaces the variable, as the pointer from getenv may not survive that.
  std::string keep = old ? old : "";
  setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
  testing::internal::CaptureStderr();
  loadsettings();
  std::string err = testing::internal::GetCapturedStderr();
  // The first line takes effect although the second is faulty.
  EXPECT_FALSE(settings.fullscreen);
  EXPECT_NE(err.find(path + ":2: "), std::string::npos) << err;
  std::ifstream f(path);
  std::stringstream back;
  back << f.rdbuf();
  // Comparing the whole text shows that loading neither rewrote the file nor dropped the bad line.
  EXPECT_EQ(back.str(), text);

  fs::remove(path);
  // fullscreen was false after the first load, so this passes only if loading starts again from
  // the defaults. It also leaves the shared settings at their defaults for later tests.
  loadsettings();
  EXPECT_TRUE(settings.fullscreen) << "a missing file means the defaults";
  // The checks above are EXPECTs, which carry on after a failure, so the variable is put back even
  // then.
  old ? setenv("XDG_CONFIG_HOME", keep.c_str(), 1) : unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
