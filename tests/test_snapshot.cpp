// The snapshot tool against a fixture castle: usage, the pose, room sprites in the picture,
// and the world a chapter's script builds.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "gfx/gfx.h"
#include "testutil.h"
#include "world/textures.h"

namespace {

const uint32_t WALLCOLOUR = 0xC86432;   // all channels even: an x face at full light keeps it
const uint32_t CLOCKCOLOUR = 0x10F020;  // sprites are drawn as they are
const uint32_t BOOKCOLOUR = 0x2060A0;   // wall value 40, the bookcase the first day puts back
const uint32_t OTHERCOLOUR = 0x404040;

std::vector<unsigned char> flat(uint32_t rgb) {
  std::vector<unsigned char> rgba(32 * 32 * 4);
  for (size_t i = 0; i < rgba.size(); i += 4) {
    rgba[i] = rgb >> 16 & 0xFF;
    rgba[i + 1] = rgb >> 8 & 0xFF;
    rgba[i + 2] = rgb & 0xFF;
    rgba[i + 3] = 255;
  }
  return rgba;
}

// A 16 x 24 walled yard with no floor or ceiling, and a wall across it along x = 7.
std::string yard() {
  const int W = 16, H = 24;
  std::string text = std::to_string(W) + " " + std::to_string(H) + "\n";
  for (int grid = 0; grid < 3; grid++) {
    for (int y = 0; y < H; y++) {
      for (int c = 0; c < W; c++) {
        int x = W - 1 - c;
        bool wall = x == 0 || x == W - 1 || y == 0 || y == H - 1 || x == 7;
        text += grid == 0 && wall ? "1 " : "0 ";
      }
      text += "\n";
    }
    if (grid < 2) text += "0\n";
  }
  return text;
}

class Snapshot : public ::testing::Test {
 protected:
  std::string dir;
  void SetUp() override {
    dir = scratchdir("snapshot");
    std::filesystem::create_directories(dir + "/data/graphics");
    std::filesystem::create_directories(dir + "/data/maps");
    std::set<std::string> written;
    for (int i = 0; i < texturecount; i++) {
      if (!written.insert(texturenames[i]).second) continue;
      uint32_t c = i == 1 ? WALLCOLOUR : i == 107 ? CLOCKCOLOUR
                 : i == blocks[40 - 1].xtex ? BOOKCOLOUR : OTHERCOLOUR;
      ASSERT_FALSE(gfx::savePNG(dir + "/" + texturenames[i], flat(c), 32, 32));
    }
    std::ofstream(dir + "/data/maps/level1.map") << yard();
  }
  int run(const std::string& args) {
    std::string cmd = "cd '" + dir + "' && '" + toolpath("snapshot") + "' " + args + " >out.txt 2>&1";
    return std::system(cmd.c_str());
  }
  // The colour at the centre of the picture the arguments give.
  void centre(const std::string& args, uint32_t want) {
    SCOPED_TRACE(args);
    std::filesystem::remove(dir + "/shot.png");
    ASSERT_EQ(run("shot.png " + args), 0);
    std::vector<uint32_t> pixels;
    unsigned long w = 0, h = 0;
    ASSERT_FALSE(gfx::loadImage(pixels, w, h, dir + "/shot.png"));
    ASSERT_EQ(w, 640u);
    ASSERT_EQ(h, 480u);
    uint32_t got = pixels[240 * 640 + 320] & 0xFFFFFF;
    EXPECT_EQ(got, want) << std::hex << got;
  }
};

TEST_F(Snapshot, NoArgumentsPrintsUsage) {
  EXPECT_NE(run(""), 0);
  std::ifstream out(dir + "/out.txt");
  std::string line;
  std::getline(out, line);
  EXPECT_EQ(line.rfind("usage: snapshot", 0), 0u) << line;
  EXPECT_NE(run("a.png 1 2 west"), 0);  // a heading must be a number
  EXPECT_FALSE(std::filesystem::exists(dir + "/a.png"));
}

// Standing at (10.5, 19) facing west: the wall face at x = 8 is 2.5 away, and the
// library clock stands at (9, 19) right on the line of sight.
TEST_F(Snapshot, ShowsThePoseAndTheRoomsAsked) {
  struct Case { const char* args; uint32_t centre; };
  const Case cases[] = {
      {"10.5 19 0", WALLCOLOUR},
      {"10.5 19 0 library", CLOCKCOLOUR},
      {"10.5 19 0 Library", WALLCOLOUR},
      // Facing east: the outer wall face at x = 15 is 4.5 away, so lit 3 / 4.5 of the way.
      {"10.5 19 3.1415193", 0x854221},
  };
  for (const Case& c : cases) centre(c.args, c.centre);
}

// The first day's set-up puts the bookcase block into (13, 18), open in the fixture: facing
// east from (10.5, 18.5) it stands 2.5 away in front of the outer wall.
TEST_F(Snapshot, StateRunsTheChaptersSetUp) {
  struct Case { const char* args; uint32_t centre; };
  const Case cases[] = {
      {"10.5 18.5 3.1415193", 0x854221},
      {"10.5 18.5 3.1415193 --state 210", BOOKCOLOUR},
      {"10.5 18.5 3.1415193 --state 210 --frames 0", 0x854221},  // no frame, no script
  };
  for (const Case& c : cases) centre(c.args, c.centre);
  EXPECT_NE(run("shot.png 10.5 18.5 0 --state"), 0);
  EXPECT_NE(run("shot.png 10.5 18.5 0 --backdrop 3"), 0);
}

// The title screen: the heading the same whatever the menu, the menu rows differing between
// START and NEW GAME / CONTINUE, and a menu the game never shows refused.
TEST_F(Snapshot, TitleShowsTheMenuAsked) {
  std::vector<uint32_t> pictures[2];
  for (int items = 2; items <= 3; items++) {
    std::string file = "title" + std::to_string(items) + ".png";
    ASSERT_EQ(run(file + " --title " + std::to_string(items)), 0);
    unsigned long w = 0, h = 0;
    ASSERT_FALSE(gfx::loadImage(pictures[items - 2], w, h, dir + "/" + file));
    ASSERT_EQ(w * h, 640u * 480u);
  }
  auto rowsdiffer = [&](int from, int to) {
    for (int i = from * 640; i < to * 640; i++)
      if ((pictures[0][i] ^ pictures[1][i]) & 0xFFFFFF) return true;
    return false;
  };
  EXPECT_FALSE(rowsdiffer(0, 190));
  EXPECT_TRUE(rowsdiffer(190, 300));
  for (const char* args : {"--title 1", "--title 4", "--title", "--title 3 extra"}) {
    SCOPED_TRACE(args);
    std::filesystem::remove(dir + "/bad.png");
    EXPECT_NE(run(std::string("bad.png ") + args), 0);
    EXPECT_FALSE(std::filesystem::exists(dir + "/bad.png"));
  }
}

}  // namespace
