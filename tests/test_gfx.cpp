// The screen layer: buffer presentation, primitives' bounds, keys, colours, text boxes.
#include <gtest/gtest.h>

#include "gfx/frameclock.h"
#include "gfx/gfx.h"

namespace {

class Screen : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { gfx::screen(320, 240, false, "test"); }
  void SetUp() override { gfx::cls(gfx::RGB_Black); }
  static uint32_t px(int x, int y) { return gfx::pixelAt(x, y); }
};

TEST_F(Screen, DrawBufferDoublesColumnMajorPixels) {
  static uint32_t buffer[320 * 240];
  buffer[0] = 0xFF0000;
  buffer[1] = 0x00FF00;  // logical row 1 of column 0
  buffer[240] = 0x0000FF;  // column 1, row 0
  buffer[319 * 240 + 239] = 0x123456;
  gfx::drawBuffer(buffer);
  for (int dx = 0; dx < 2; dx++)
    for (int dy = 0; dy < 2; dy++) {
      EXPECT_EQ(px(dx, dy), 0xFF0000u);
      EXPECT_EQ(px(dx, 2 + dy), 0x00FF00u);
      EXPECT_EQ(px(2 + dx, dy), 0x0000FFu);
      EXPECT_EQ(px(638 + dx, 478 + dy), 0x123456u);
    }
  EXPECT_EQ(px(4, 0), 0u);
}

// Every pixel lands on its own 2x2 square, by each way of doubling the processor has.
TEST_F(Screen, DrawBufferDoublesEveryPixelAtEveryWidth) {
  static uint32_t buffer[320 * 240];
  for (int i = 0; i < 320 * 240; i++) buffer[i] = uint32_t(i) * 2654435761u & 0xFFFFFF;
  const bool widest = gfx::wideDoubling;
  for (bool wide : {widest, false}) {
    SCOPED_TRACE(wide ? "wide" : "narrow");
    gfx::wideDoubling = wide;
    gfx::cls(gfx::RGB_Black);
    gfx::drawBuffer(buffer);
    for (int y = 0; y < 480; y++)
      for (int x = 0; x < 640; x++)
        ASSERT_EQ(px(x, y), buffer[(x / 2) * 240 + y / 2]) << x << "," << y;
  }
  gfx::wideDoubling = widest;
}

// A letter wholly on screen shows its glyph: the colour where a bit is set, else the
// background, or with none the pixel that was there; one at the edge is drawn the same.
TEST_F(Screen, LettersFollowTheirGlyphs) {
  const gfx::ColorRGB under(40, 50, 60);
  for (int n : {int('A'), int('g'), int('@'), 200}) {
    SCOPED_TRACE(int(n));
    gfx::cls(under);
    gfx::drawLetter((unsigned char)n, 100, 100, gfx::RGB_White, false, gfx::RGB_Textbox);
    gfx::drawLetter((unsigned char)n, 200, 100, gfx::ColorRGB(200, 17, 3), true, gfx::RGB_Textbox);
    gfx::drawLetter((unsigned char)n, 632, 100, gfx::RGB_White, false, gfx::RGB_Textbox);  // half off the right
    for (int y = 0; y < 16; y++)
      for (int x = 0; x < 16; x++) {
        const bool on = gfx::font[n][x / 2][y / 2];
        ASSERT_EQ(px(100 + x, 100 + y), on ? 0xFFFFFFu : 0x28323Cu) << x << "," << y;
        ASSERT_EQ(px(200 + x, 100 + y), on ? 0xC81103u : 0x101010u) << x << "," << y;
        if (632 + x < 640) {
          ASSERT_EQ(px(632 + x, 100 + y), on ? 0xFFFFFFu : 0x28323Cu) << x << "," << y;
        }
      }
  }
}

TEST_F(Screen, DrawRectBounds) {
  EXPECT_TRUE(gfx::drawRect(0, 0, 320, 240, gfx::RGB_White));
  EXPECT_EQ(px(0, 0), 0xFFFFFFu);
  EXPECT_EQ(px(639, 479), 0xFFFFFFu);

  gfx::cls(gfx::RGB_Black);
  EXPECT_TRUE(gfx::drawRect(0, 0, 319, 10, gfx::RGB_Red));
  EXPECT_EQ(px(300, 21), 0xFF0000u);
  EXPECT_EQ(px(300, 22), 0u);

  gfx::cls(gfx::RGB_Black);
  EXPECT_FALSE(gfx::drawRect(-1, 0, 10, 10, gfx::RGB_Red));
  EXPECT_FALSE(gfx::drawRect(0, 0, 10, 479, gfx::RGB_Red));
  EXPECT_EQ(px(0, 0), 0u);
}

TEST_F(Screen, LinesClipAndStayTwoPixelsThick) {
  EXPECT_TRUE(gfx::horLine(478, 0, 700, gfx::RGB_White));
  EXPECT_EQ(px(638, 478), 0xFFFFFFu);
  EXPECT_EQ(px(638, 479), 0xFFFFFFu);
  EXPECT_EQ(px(639, 478), 0u);  // an end past the screen becomes 638

  gfx::cls(gfx::RGB_Black);
  EXPECT_TRUE(gfx::horLine(10, 639, 0, gfx::RGB_White));  // swapped ends; 639 stays
  EXPECT_EQ(px(639, 10), 0xFFFFFFu);
  EXPECT_EQ(px(0, 11), 0xFFFFFFu);

  gfx::cls(gfx::RGB_Black);
  EXPECT_TRUE(gfx::verLine(639, 0, 600, gfx::RGB_White));  // x + 1 is off screen: skipped
  EXPECT_EQ(px(639, 0), 0xFFFFFFu);
  EXPECT_EQ(px(639, 478), 0xFFFFFFu);
  EXPECT_EQ(px(639, 479), 0u);  // an end past the screen becomes 478

  struct { int y, x1, x2; } rejected[] = {{-1, 0, 10}, {480, 0, 10}, {5, -20, -1}, {5, 640, 700}};
  for (auto r : rejected) EXPECT_FALSE(gfx::horLine(r.y, r.x1, r.x2, gfx::RGB_White));
  EXPECT_FALSE(gfx::verLine(640, 0, 10, gfx::RGB_White));
  gfx::pset(-1, 5, gfx::RGB_White);
  gfx::pset(640, 5, gfx::RGB_White);
}

TEST(Colour, DimAndPacking) {
  uint32_t p = gfx::RGBtoINT(gfx::ColorRGB(255, 128, 64));
  EXPECT_EQ(p, 0xFF8040u);
  struct { float factor; uint32_t want; } cases[] = {
      {0.5f, 0x7F4020}, {2.0f, 0xFFFF80}, {1.0f, 0xFF8040}, {0.0f, 0}, {-1.0f, 0}};
  for (auto c : cases) EXPECT_EQ(gfx::dim(p, c.factor), c.want) << c.factor;
  EXPECT_EQ(gfx::RGBtoINT(gfx::RGB_Textbox), 0x101010u);
  EXPECT_NE(gfx::RGBtoINT(gfx::RGB_Gray), gfx::RGBtoINT(gfx::RGB_Grey));
}

TEST_F(Screen, KeyPressedReportsOncePerPress) {
  gfx::setKeyHeld(gfx::KEY_Z, true);  // held since before the first question
  gfx::readKeys();
  EXPECT_TRUE(gfx::keyPressed(gfx::KEY_Z));
  EXPECT_FALSE(gfx::keyPressed(gfx::KEY_Z));
  EXPECT_FALSE(gfx::keyPressed(gfx::KEY_Z));
  EXPECT_TRUE(gfx::keyDown(gfx::KEY_Z));
  gfx::setKeyHeld(gfx::KEY_Z, false);
  EXPECT_FALSE(gfx::keyPressed(gfx::KEY_Z));
  gfx::setKeyHeld(gfx::KEY_Z, true);
  EXPECT_TRUE(gfx::keyPressed(gfx::KEY_Z));
  gfx::setKeyHeld(gfx::KEY_Z, false);
}

TEST_F(Screen, DoneNeedsAnEvent) {
  gfx::flushEvents();
  gfx::setKeyHeld(gfx::KEY_ESCAPE, true);
  EXPECT_FALSE(gfx::done(true, true));  // empty queue: the keyboard is not looked at

  gfx::pushKeyDown(gfx::KEY_A);
  gfx::setKeyHeld(gfx::KEY_ESCAPE, true);
  EXPECT_TRUE(gfx::done(true, false));
  gfx::pushKeyDown(gfx::KEY_A);
  gfx::setKeyHeld(gfx::KEY_ESCAPE, true);
  EXPECT_FALSE(gfx::done(false, false));  // Escape only counts when asked to

  gfx::setKeyHeld(gfx::KEY_ESCAPE, false);
  gfx::pushQuit();
  EXPECT_TRUE(gfx::done(false, false));
}

TEST(Clock, VirtualTicksMoveOnlyWhenDelayed) {
  gfx::useVirtualClock(true);
  uint32_t t0 = gfx::getTicks();
  gfx::delay(33);
  EXPECT_EQ(gfx::getTicks(), t0 + 33);
  EXPECT_DOUBLE_EQ(gfx::getTime(), (t0 + 33) / 1000.0);
  gfx::useVirtualClock(false);
}

// The walk and the fades step by ftime - foldTime: across the millisecond clock's wrap at 2^32
// that is still the frame's length, not minus 49 days.
TEST(Clock, TheFrameClockStepsAcrossTheWrap) {
  gfx::useVirtualClock(true);
  gfx::advanceClock(0u - 20u - gfx::getTicks());  // 20 ms before the wrap
  resetframeclock();
  for (uint32_t step : {15u, 30u, 33u}) {
    gfx::delay(step);
    tickframeclock();
    EXPECT_DOUBLE_EQ(ftime - foldTime, step) << "at tick " << gfx::getTicks();
  }
  gfx::useVirtualClock(false);
}

// The box of a line: the frame's outer edge and where its glyphs land.
struct BoxCase {
  const char* text;
  int y, offset;
  const char* full;
  int x0;         // logical column of the first cell
  int cells;      // width of the box in characters
  int firstcell;  // cell of the first character drawn
};

TEST_F(Screen, PrintcenterGeometry) {
  const BoxCase cases[] = {
      {"ORLENA", 50, -1, "", 136, 6, 0},
      {"The end", 115, 0, "The end", 132, 7, 0},
      {"abc", 60, 0, "abcde", 140, 5, 0},
      {"de", 60, 3, "abcde", 140, 5, 3},
  };
  for (const BoxCase& c : cases) {
    SCOPED_TRACE(c.text);
    gfx::cls(gfx::RGB_Black);
    gfx::printcenter(c.text, c.y, gfx::RGB_White, c.offset, c.full);
    int x1 = c.x0 + 8 * c.cells;
    // The frame: one logical pixel outside the text area, in the box colour.
    EXPECT_EQ(px(2 * (c.x0 - 1), 2 * c.y + 4), 0x101010u);
    EXPECT_EQ(px(2 * x1 + 1, 2 * c.y + 4), 0x101010u);
    EXPECT_EQ(px(2 * c.x0 + 4, 2 * (c.y - 1)), 0x101010u);
    EXPECT_EQ(px(2 * c.x0 + 4, 2 * (c.y + 8) + 1), 0x101010u);
    EXPECT_EQ(px(2 * (c.x0 - 2), 2 * c.y + 4), 0u);
    EXPECT_EQ(px(2 * x1 + 2, 2 * c.y + 4), 0u);
    // Drawn cells are opaque; cells no character covers stay unpainted.
    int drawn = int(strlen(c.text));
    for (int cell = 0; cell < c.cells; cell++) {
      bool painted = px(2 * (c.x0 + 8 * cell) + 15, 2 * c.y + 15) != 0;  // glyph column 7 is blank
      EXPECT_EQ(painted, cell >= c.firstcell && cell < c.firstcell + drawn) << "cell " << cell;
    }
  }
}

// An empty text draws its outline round no letters: two logical columns at the centre, and no
// other pixel anywhere.
TEST_F(Screen, EmptyTextDrawsOnlyAFrame) {
  gfx::printcenter("", 100, gfx::RGB_White, -1, "");
  EXPECT_EQ(px(318, 200), 0x101010u);  // outline at logical column 159
  EXPECT_EQ(px(320, 200), 0x101010u);  // and at 160
  int outside = 0, ink = 0;
  for (int y = 0; y < 480; y++)
    for (int x = 0; x < 640; x++) {
      const uint32_t p = px(x, y);
      if (p == 0) continue;
      ink += p != 0x101010u;
      outside += x < 318 || x > 321 || y < 198 || y > 217;
    }
  EXPECT_EQ(ink, 0) << "pixels of another colour than the outline";
  EXPECT_EQ(outside, 0) << "pixels outside columns 318 to 321, rows 198 to 217";
}

TEST_F(Screen, FullBlockAndSpaceGlyphs) {
  gfx::drawLetter(219, 100, 100, gfx::RGB_White, true, gfx::RGB_Textbox);
  gfx::drawLetter(32, 200, 100, gfx::RGB_White, true, gfx::RGB_Textbox);
  for (int y = 0; y < 16; y++)
    for (int x = 0; x < 16; x++) {
      EXPECT_EQ(px(100 + x, 100 + y), 0xFFFFFFu);
      EXPECT_EQ(px(200 + x, 100 + y), 0x101010u);
    }
  EXPECT_EQ(px(116, 100), 0u);
}

TEST(Base64, DecodesGroupsPaddingAndSkipsNoise) {
  struct { const char* in; std::string want; } cases[] = {
      {"TWFu", "Man"}, {"TWE=", "Ma"}, {"TQ==", "M"}, {"TW\nFu\r\nTWE=", "ManMa"}, {"", ""}};
  for (auto c : cases) {
    std::vector<unsigned char> out;
    gfx::decodeBase64(out, c.in);
    EXPECT_EQ(std::string(out.begin(), out.end()), c.want) << c.in;
  }
}

}  // namespace
