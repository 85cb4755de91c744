// What the screen shows where one state meets the next: a game's first frame, a box's first.
#include "playthrough_story.h"
#include <gtest/gtest.h>

namespace {

using namespace play;

// The bot's failures are this test's.
const bool reported = reportto([](const std::string& m) { ADD_FAILURE() << m; });

class Seams : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { startprogram("seams"); }
};

TEST_F(Seams, FirstFrameOfANewGameShowsTheSky) {
  resetprogram();
  std::filesystem::remove("data/save.dat");
  for (uint32_t& p : buffer) p = 0x010203;  // whatever the buffer held before the game
  startgame(1);
  gamerender();
  const uint32_t sky = gfx::RGBtoINT(gfx::ColorRGB(133, 192, 197));
  int skies = 0, stale = 0;
  for (int y = 0; y < 480; y++)
    for (int x = 0; x < 640; x++) {
      uint32_t p = gfx::pixelAt(x, y);
      skies += y < 240 && p == sky;
      stale += p == 0x010203;
    }
  EXPECT_GT(skies, 640) << "the garden's open sky";
  EXPECT_EQ(stale, 0) << "pixels of the buffer from before the game";
}

// The opening chapter and the first day played through the real frame loop: every presented
// frame with a box on it has letters in the box.
TEST_F(Seams, NoFrameShowsAnEmptyBox) {
  resetprogram();
  std::filesystem::remove("data/save.dat");
  startgame(1);
  static int boxes = 0, empty = 0;
  static std::string first;
  afterrender = [] {
    if (!game.textboxon) return;
    const uint32_t fill = gfx::RGBtoINT(gfx::RGB_Textbox);
    // The box's bottom row runs the whole width in its fill colour.
    if (gfx::pixelAt(21, 461) != fill || gfx::pixelAt(619, 461) != fill) return;
    boxes++;
    const int top = 2 * (227 - 9 * game.numlines);
    int ink = 0;
    for (int y = top; y < 462; y++)
      for (int x = 20; x < 622; x++) ink += gfx::pixelAt(x, y) != fill;
    if (ink == 0 && empty++ == 0) first = "\"" + game.textline[0] + "\"";
  };
  Bot bot;
  const std::vector<ChapterPlay>& chapters = story();
  for (size_t i = 0; i < 2 && i < chapters.size(); i++)
    if (!playchapter(bot, chapters[i])) break;
  afterrender = nullptr;
  EXPECT_GT(boxes, 0) << "no box was seen";
  EXPECT_EQ(empty, 0) << "frames with an empty box, first at " << first;
}

}  // namespace
