// The installed game: the layout under a prefix, the desktop files that pass their
// validators, and icons that are what icongen draws.
#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include "gfx/gfx.h"
#include "shell/shell.h"
#include "testutil.h"

namespace fs = std::filesystem;

namespace {

std::vector<char> bytes(const fs::path& path) {
  std::ifstream f(path, std::ios::binary);
  return std::vector<char>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

const int ICONSIZES[] = {16, 22, 24, 32, 48, 64, 128, 256};

// One install into a fresh folder for the whole file: it copies the 11 MB of data.
const fs::path& installed() {
  static fs::path root;
  if (root.empty()) {
    root = scratchdir("install");
    std::string cmd = "DESTDIR=" + root.string() + " cmake --install " ORLENA_BUILD_DIR
                      " --prefix /usr > " + (root / "log.txt").string() + " 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
  }
  return root;
}

}  // namespace

TEST(Icons, CommittedIconsAreWhatIcongenDraws) {
  std::string dir = scratchdir("icongen");
  std::string cmd = toolpath("icongen") + " " + dir;
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  for (int n : ICONSIZES) {
    std::string sub = std::to_string(n) + "x" + std::to_string(n) + "/orlena.png";
    std::vector<char> made = bytes(dir + "/" + sub);
    EXPECT_FALSE(made.empty()) << sub;
    EXPECT_TRUE(made == bytes("dist/icons/" + sub)) << "dist/icons/" << sub << " differs from what icongen draws";
  }
}

TEST(Install, PutsEveryPieceWhereADebianGameKeepsIt) {
  fs::path usr = installed() / "usr";
  const char* expected[] = {
      "games/orlena",
      "share/games/orlena/maps/level1.map",
      "share/games/orlena/graphics/castle_walls.png",
      "share/games/orlena/sound/ambientscream.ogg",
      "share/applications/orlena.desktop",
      "share/metainfo/org.orlena.orlena.metainfo.xml",
      "share/man/man6/orlena.6.gz",
      "share/doc/orlena/copyright",
      "share/doc/orlena/changelog.gz",
  };
  for (const char* f : expected) EXPECT_TRUE(fs::is_regular_file(usr / f)) << f;
  for (int n : ICONSIZES) {
    std::string s = std::to_string(n);
    EXPECT_TRUE(fs::is_regular_file(usr / ("share/icons/hicolor/" + s + "x" + s + "/apps/orlena.png"))) << n;
  }
  EXPECT_TRUE((fs::status(usr / "games/orlena").permissions() & fs::perms::others_exec) != fs::perms::none);
  // The save is written per user, never shipped.
  EXPECT_FALSE(fs::exists(usr / "share/games/orlena/save.dat"));
}

TEST(Install, DesktopEntryAndMetainfoPassTheirValidators) {
  fs::path share = installed() / "usr/share";
  std::string desktop = "desktop-file-validate " + (share / "applications/orlena.desktop").string();
  EXPECT_EQ(std::system(desktop.c_str()), 0) << desktop;
  std::string meta = "appstreamcli validate --no-net --pedantic " +
                     (share / "metainfo/org.orlena.orlena.metainfo.xml").string() + " > /dev/null";
  EXPECT_EQ(std::system(meta.c_str()), 0) << meta;
  // The manual page must at least read back as a manual page.
  std::string man = "zcat " + (share / "man/man6/orlena.6.gz").string() + " | grep -q '^.TH ORLENA 6'";
  EXPECT_EQ(std::system(man.c_str()), 0);
}

namespace {

// A short game at the keyboard: START, a few seconds of the opening, Escape held back to
// the title, Escape again to quit.
uint32_t firsttick = 0;
int playedframe = 0;
void shortgame(uint32_t ticks) {
  if (!firsttick) firsttick = ticks;
  if (ticks - firsttick < 1700) return;  // the intro
  playedframe++;
  auto key = [](int k, bool down) {
    gfx::setKeyHeld(k, down);
    if (down) gfx::pushKeyDown(k); else gfx::pushKeyUp(k);
  };
  if (playedframe == 5) key(gfx::KEY_Z, true);  // START
  if (playedframe == 6) key(gfx::KEY_Z, false);
  if (playedframe == 90) key(gfx::KEY_ESCAPE, true);
  if (playedframe == 100) key(gfx::KEY_ESCAPE, false);
  if (playedframe == 130) key(gfx::KEY_ESCAPE, true);  // quits from the title menu
}

}  // namespace

// The installed program, started from an unrelated folder, finds its data beside itself and
// keeps its save in the player's own data folder, never in the read-only install.
TEST(Install, InstalledGameFindsItsDataAndAReplayKeepsItsSaveToItself) {
  fs::path root = scratchdir("install_run");
  fs::path prefix = root / "prefix";
  std::string cmd = "cmake --install " ORLENA_BUILD_DIR " --prefix " + prefix.string() + " > " +
                    (root / "install.txt").string() + " 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;

  // Record the game in a folder that sees the repository's data, as a player would.
  fs::path here = fs::current_path();
  fs::path rec = root / "record";
  fs::create_directories(rec / "data");
  for (const char* sub : {"maps", "graphics", "sound"})
    fs::create_directory_symlink(here / "data" / sub, rec / "data" / sub);
  fs::current_path(rec);
  resetprogram();
  ASSERT_EQ(gfx::startRecording((root / "game.rec").string()), "");
  gfx::delayhook = shortgame;
  int status = SDL_main(0, nullptr);
  gfx::delayhook = nullptr;
  gfx::stopInputFile();
  gfx::releaseKeys();
  fs::current_path(here);
  ASSERT_EQ(status, 0);
  std::string recordedsave = filetext(rec / "data/save.dat");
  ASSERT_FALSE(recordedsave.empty()) << "the short game wrote no save";

  // Play it back through the installed binary from an empty folder, nothing else to go on.
  fs::path elsewhere = root / "elsewhere", userdata = root / "userdata";
  fs::create_directories(elsewhere);
  std::string run = "cd " + elsewhere.string() + " && env -u ORLENA_DATA XDG_DATA_HOME=" +
                    userdata.string() + " SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " +
                    (prefix / "games/orlena").string() + " --fast --replay " + (root / "game.rec").string() +
                    " > " + (root / "run.txt").string() + " 2>&1";
  EXPECT_EQ(std::system(run.c_str()), 0) << run << "\n" << filetext(root / "run.txt");
  // The replay saves as the recording did, but into a scratch place: never the player's.
  EXPECT_NE(filetext(root / "run.txt").find("SAVING AT STATE " + recordedsave), std::string::npos);
  EXPECT_FALSE(fs::exists(userdata / "orlena/save.dat")) << "the replay wrote the player's save";
  EXPECT_FALSE(fs::exists(prefix / "share/games/orlena/save.dat"));
  EXPECT_TRUE(fs::is_empty(elsewhere)) << "the game wrote into the working folder";
}
