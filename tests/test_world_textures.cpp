// Texture loading: the printed numbers, the first failure stops it, wrong sizes are refused.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "gfx/gfx.h"
#include "testutil.h"
#include "world/textures.h"

namespace {

// One flat colour per file: red carries the number of the first texture that names it.
std::vector<unsigned char> flat(unsigned long size, int n) {
  std::vector<unsigned char> rgba(size * size * 4);
  for (size_t i = 0; i < rgba.size(); i += 4) {
    rgba[i] = (unsigned char)n;
    rgba[i + 1] = 10;
    rgba[i + 2] = 20;
    rgba[i + 3] = 255;
  }
  return rgba;
}

std::string numbers(int from, int to) {
  std::string s;
  for (int i = from; i <= to; i++) s += std::to_string(i) + "\n";
  return s;
}

// A scratch folder holding a complete set of textures; loading runs from inside it.
class TextureLoad : public ::testing::Test {
 protected:
  std::string dir;
  void SetUp() override { prepare(); }
  void prepare() {
    dir = scratchdir("world_textures");
    std::filesystem::create_directories(dir + "/data/graphics");
    for (auto& t : texture) t.clear();
    for (auto& w : wall) w.set(0, 0);
    std::set<std::string> written;
    for (int i = 0; i < texturecount; i++)
      if (written.insert(texturenames[i]).second) {
        ASSERT_FALSE(gfx::savePNG(path(i), flat(32, i), 32, 32));
      }
  }
  std::string path(int n) { return dir + "/" + texturenames[n]; }
  // Returns what loadtextures printed; failed receives its result.
  std::string load(bool& failed) {
    char old[4096];
    EXPECT_NE(getcwd(old, sizeof old), nullptr);
    EXPECT_EQ(chdir(dir.c_str()), 0);
    testing::internal::CaptureStdout();
    failed = loadtextures();
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(chdir(old), 0);
    return out;
  }
};

TEST_F(TextureLoad, AllPresentPrintsEveryNumberAndFillsTheWalls) {
  bool failed = true;
  EXPECT_EQ(load(failed), numbers(0, 108));
  EXPECT_FALSE(failed);
  ASSERT_EQ(texture[57].size(), 1024u);
  EXPECT_EQ(texture[57][31 * 32 + 31], 0xFF390A14u);  // red 57, green 10, blue 20
  EXPECT_EQ(texture[108][0], texture[6][0]);          // same file as 6
  EXPECT_EQ(texture[77][0] >> 16 & 0xFF, 32u);        // same file as 32
  EXPECT_TRUE(texture[109].empty());
  for (int i = 0; i < blockcount; i++) {
    EXPECT_EQ(wall[i].s(0), blocks[i].xtex);
    EXPECT_EQ(wall[i].s(1), blocks[i].ytex);
  }
  // The locked treasury door shows its lock on the x faces only.
  EXPECT_EQ(wall[54].s(0), 99);
  EXPECT_EQ(wall[54].s(1), 68);
  EXPECT_EQ(wall[69].s(0), 0);
}

TEST_F(TextureLoad, FirstBadTextureStopsLoading) {
  struct Case { const char* name; int bad; unsigned long size; bool remove; };
  const Case cases[] = {
      {"missing file", 57, 32, true},
      {"16 x 16 image", 3, 16, false},
      {"32 x 16 is no texture either", 90, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prepare();
    std::string file = path(c.bad);
    if (c.remove) {
      std::filesystem::remove(file);
    } else if (c.size) {
      ASSERT_FALSE(gfx::savePNG(file, flat(c.size, c.bad), c.size, c.size));
    } else {
      std::vector<unsigned char> rgba(32 * 16 * 4, 255);
      ASSERT_FALSE(gfx::savePNG(file, rgba, 32, 16));
    }
    bool failed = false;
    EXPECT_EQ(load(failed), numbers(0, c.bad) + "error loading images\n");
    EXPECT_TRUE(failed);
    EXPECT_EQ(texture[c.bad - 1].size(), 1024u);
    EXPECT_TRUE(texture[c.bad].empty());
    EXPECT_TRUE(texture[c.bad + 1].empty());
    EXPECT_EQ(wall[0].s(0), 0);  // nothing is built on a half-loaded table
  }
}

// Every number a block, floor or ceiling names is a loaded texture, and the file list
// repeats only where it means to.
TEST(TextureTables, EveryNamedTextureIsLoaded) {
  for (int i = 0; i < blockcount; i++) {
    SCOPED_TRACE(blocks[i].name);
    EXPECT_GE(blocks[i].xtex, 0);
    EXPECT_LT(blocks[i].xtex, texturecount);
    EXPECT_GE(blocks[i].ytex, 0);
    EXPECT_LT(blocks[i].ytex, texturecount);
  }
  for (const tiledata& t : floorindices) EXPECT_LT(t.tex, texturecount) << t.name;
  for (const tiledata& t : ceilingindices) EXPECT_LT(t.tex, texturecount) << t.name;
  EXPECT_EQ(floorindices[9].tex + 1, 38) << floorindices[9].name;
  std::set<std::string> files;
  for (const char* n : texturenames) {
    EXPECT_EQ(std::string(n).rfind("data/graphics/", 0), 0u) << n;
    files.insert(n);
  }
  EXPECT_EQ(files.size(), (size_t)texturecount - 2);
  EXPECT_STREQ(texturenames[6], texturenames[108]);
  EXPECT_STREQ(texturenames[32], texturenames[77]);
}

}  // namespace
