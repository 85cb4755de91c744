// Full screen on a display of any size, windows of any scale, and switching between them.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "gfx/gfx.h"

namespace {

TEST(Display, PictureFitsAnyScreenWithItsAspectKept) {
  struct { int sw, sh, x, y, w, h; } cases[] = {
      { 640,  480,   0,  0,  640,  480},
      {1024,  768,   0,  0, 1024,  768},
      {1920, 1080, 240,  0, 1440, 1080},  // wide: bars left and right
      {1280, 1024,   0, 32, 1280,  960},  // tall: bars above and below
      { 800,  480,  80,  0,  640,  480},
      { 300,  400,   0, 87,  300,  225},
  };
  for (auto c : cases) {
    gfx::Fit f = gfx::fitPicture(c.sw, c.sh, 640, 480);
    EXPECT_EQ(f.x, c.x) << c.sw << "x" << c.sh;
    EXPECT_EQ(f.y, c.y) << c.sw << "x" << c.sh;
    EXPECT_EQ(f.w, c.w) << c.sw << "x" << c.sh;
    EXPECT_EQ(f.h, c.h) << c.sw << "x" << c.sh;
  }
}

// The shown surface's pixel at the place the game surface's pixel (x, y) lands.
uint32_t shownAt(int x, int y) {
  int sw, sh;
  gfx::shownSize(sw, sh);
  gfx::Fit f = gfx::fitPicture(sw, sh, 640, 480);
  int sx = f.x + int((x + 0.5) * f.w / 640), sy = f.y + int((y + 0.5) * f.h / 480);
  return gfx::shownPixelAt(sx, sy);
}

TEST(Display, FullScreenAndWindowsShowTheWholePictureAndSwitchingKeepsIt) {
  gfx::setWindowScale(3);
  gfx::screen(320, 240, true, "t");
  ASSERT_TRUE(gfx::isFullscreen());
  int dw, dh, sw, sh;
  gfx::displaySize(dw, dh);
  gfx::shownSize(sw, sh);
  // A display that names no size (SDL's headless driver) gets the picture's own size.
  if (dw == 0) {
    dw = 640;
    dh = 480;
  }
  EXPECT_EQ(sw, dw) << "full screen takes the display's own size";
  EXPECT_EQ(sh, dh);
  gfx::drawRect(0, 0, 320, 240, gfx::RGB_Blue);
  gfx::pset(0, 0, gfx::RGB_Red);
  gfx::drawRect(319, 239, 319, 239, gfx::RGB_Green);  // the bottom-right 2 x 2 corner
  gfx::redraw();
  struct { int x, y; uint32_t want; } corners[] = {{0, 0, 0xFF0000}, {639, 479, 0x00FF00}, {320, 240, 0x0000FF}};
  for (auto c : corners) EXPECT_EQ(shownAt(c.x, c.y), c.want) << c.x << "," << c.y;

  struct { int w, h; bool full; } steps[] = {{960, 720, false}, {0, 0, true}, {960, 720, false}};
  for (auto st : steps) {
    EXPECT_TRUE(gfx::toggleFullscreen());
    EXPECT_EQ(gfx::isFullscreen(), st.full);
    gfx::redraw();
    gfx::shownSize(sw, sh);
    EXPECT_EQ(sw, st.full ? dw : st.w);
    EXPECT_EQ(sh, st.full ? dh : st.h);
    for (auto c : corners) EXPECT_EQ(shownAt(c.x, c.y), c.want) << st.full << " " << c.x << "," << c.y;
    EXPECT_EQ(gfx::pixelAt(639, 479), 0x00FF00u) << "the game surface keeps its picture";
  }

  // Every pixel, at enlarging and shrinking scales: each shown pixel is the game pixel that its
  // place falls in, from a picture where no two pixels are alike.
  auto unique = [](int x, int y) { return uint32_t(x & 255) << 16 | uint32_t(y & 255) << 8 | (x >> 8) << 4 | (y >> 8); };
  for (int y = 0; y < 480; y++)
    for (int x = 0; x < 640; x++) gfx::pset(x, y, gfx::ColorRGB(uint8_t(x & 255), uint8_t(y & 255), uint8_t((x >> 8) << 4 | (y >> 8))));
  for (int scale : {3, 1, 5, 2}) {
    gfx::setWindowScale(scale);
    ASSERT_TRUE(gfx::toggleFullscreen());
    ASSERT_TRUE(gfx::toggleFullscreen());
    ASSERT_FALSE(gfx::isFullscreen());
    gfx::redraw();
    gfx::shownSize(sw, sh);
    ASSERT_EQ(sw, 320 * scale);
    gfx::Fit f = gfx::fitPicture(sw, sh, 640, 480);
    int wrong = 0;
    for (int j = 0; j < f.h; j++)
      for (int i = 0; i < f.w; i++)
        wrong += gfx::shownPixelAt(f.x + i, f.y + j) != unique(i * 640 / f.w, j * 480 / f.h);
    EXPECT_EQ(wrong, 0) << "at scale " << scale;
  }
}

}  // namespace

namespace {

// With no display to show on, the game says so and stops, where SDL would otherwise fall back
// on a driver that draws where nobody sees it and the game would run until killed. A driver
// asked for by name (as every test here asks for SDL's headless one) is still used.
TEST(Display, NoDisplayIsSaidAndEndsTheGame) {
  const std::string game = ORLENA_BUILD_DIR "/orlena";
  const std::string out = std::string(ORLENA_BUILD_DIR) + "/scratch-nodisplay.txt";
  struct Case { const char* name; const char* env; };
  const Case cases[] = {
      {"no DISPLAY and no driver named", "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER"},
      {"a DISPLAY nobody answers", "env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:97"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string cmd = std::string(c.env) + " SDL_AUDIODRIVER=dummy timeout 60 " + game +
                            " --window > " + out + " 2>/dev/null";
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << cmd;
    EXPECT_EQ(WEXITSTATUS(status), 1) << cmd;
    std::ifstream said(out);
    std::string line;
    std::getline(said, line);
    EXPECT_EQ(line, "Unable to init SDL: no display");
  }
}

}  // namespace
