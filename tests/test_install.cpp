// The installed game: the layout under a prefix, the desktop files that pass their
// validators, and icons that are what icongen draws.
#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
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
