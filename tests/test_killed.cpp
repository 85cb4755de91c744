// A game killed while it writes the save or the settings leaves the old file or the new one,
// whole: never an empty, cut or mixed file. Each writer runs in a child killed at a random
// moment, again and again.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <random>
#include <sstream>

#include "gfx/files.h"
#include "shell/paths.h"
#include "shell/settings.h"
#include "shell/shell.h"
#include "testutil.h"

namespace {

std::string contents(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

const int KILLS = 200;

TEST(Killed, MidWriteLeavesTheOldOrTheNewFileWhole) {
  std::string dir = scratchdir("killed");
  setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
  std::filesystem::create_directories(dir + "/orlena");
  const std::string settingsfile = dir + "/orlena/settings.ini";
  const std::string comment = "# the player's own words, kept through every write\n";
  struct Writer {
    const char* name;
    std::string path;
    std::string first;                          // the file before the first write
    std::function<void(int)> write;             // the n-th write, in the child
    std::function<bool(const std::string&)> whole;
  };
  const std::string savepath = dir + "/save.dat";
  Writer writers[] = {
      {"save", savepath, "200",
       [&](int n) {
         std::string why;
         writedurably(savepath, n % 2 ? "1300" : "2100", why);
       },
       [](const std::string& t) { return t == "200" || t == "1300" || t == "2100"; }},
      {"settings", settingsfile, comment + "captions = off\n",
       [&](int) {
         std::string why;
         settings.captions = !settings.captions;
         savesettings(why);
       },
       [&](const std::string& t) {
         return t == comment + "captions = off\n" || t == comment + "captions = on\n";
       }},
  };
  std::mt19937 random(12345);
  for (Writer& w : writers) {
    SCOPED_TRACE(w.name);
    std::ofstream(w.path) << w.first;
    int killedmidway = 0;
    for (int k = 0; k < KILLS; k++) {
      pid_t child = fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        loadsettings();
        for (int n = 0;; n++) w.write(n);
      }
      usleep(200 + random() % 3000);
      kill(child, SIGKILL);
      int status = 0;
      waitpid(child, &status, 0);
      ASSERT_TRUE(WIFSIGNALED(status));
      std::string text = contents(w.path);
      ASSERT_TRUE(w.whole(text)) << "after kill " << k << ": \"" << text << "\"";
      killedmidway += std::filesystem::exists(w.path + ".tmp");
      std::filesystem::remove(w.path + ".tmp");
    }
    // The kills must land inside writes, or the loop proves nothing.
    EXPECT_GT(killedmidway, KILLS / 10) << "kills that left a temporary file behind";
    std::cout << w.name << ": " << KILLS << " kills, " << killedmidway << " inside a write" << std::endl;
  }
  unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
