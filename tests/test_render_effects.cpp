// Fades and their handshake with the script, the dissolve, blackout, cinema bars and the pulse.
#include <vector>
#include "render/shading.h"
#include "test_render_fixture.h"

class Effects : public RenderWorld {
 protected:
  void SetUp() override {
    RenderWorld::SetUp();
    // A lit room with floor and ceiling: every pixel of the view is stored in a normal frame.
    plainroom(1, 0xC8C8C8);
    solid(6, 0xC8C8C8);
    floors(7);
    ceilings(7);
    face(8.5, 10.5, -1, 0);
    game.state = 0;
    game.statedelay = 0;
  }
  void TearDown() override { gfx::useVirtualClock(false); }

  // Runs frames 33 ms apart on the virtual clock, calling start() each frame as a waiting
  // script state does, until the fade is over; returns how many frames it took.
  static int runfade(void (*start)()) {
    gfx::useVirtualClock(true);
    gamerender();
    gfx::advanceClock(33);
    gamerender();  // the frame time is now 33 ms
    start();
    int frames = 0;
    while (rendermode == 4 && frames < 500) {
      start();
      gfx::advanceClock(33);
      gamerender();
      frames++;
    }
    return frames;
  }
  static int untouched() {
    int n = 0;
    for (auto p : buffer) n += p == UNTOUCHED;
    return n;
  }
};

TEST_F(Effects, StartingAFadeSetsItsState) {
  do_fadeout();
  EXPECT_EQ(rendermode, 4);
  EXPECT_FALSE(fadein);
  EXPECT_EQ(fadeblackness, 0.01f);
  EXPECT_EQ(backdrop, 0);
  // While it runs, neither call changes anything.
  fadeblackness = 0.4f;
  backdrop = 2;
  do_fadein();
  do_fadeout();
  EXPECT_FALSE(fadein);
  EXPECT_EQ(fadeblackness, 0.4f);
  EXPECT_EQ(backdrop, 2);

  rendermode = 3;
  do_fadein();
  EXPECT_EQ(rendermode, 4);
  EXPECT_TRUE(fadein);
  EXPECT_EQ(fadeblackness, 1.0f);
  EXPECT_EQ(backdrop, 0);
}

TEST_F(Effects, FadeOutEndsBlackAndAdvancesTheScriptOnce) {
  game.state = 40;
  int frames = runfade(do_fadeout);
  // 0.01 upward by 0.0165 a frame passes 1 after about 60 frames: two seconds.
  EXPECT_GE(frames, 60);
  EXPECT_LE(frames, 61);
  EXPECT_EQ(rendermode, 3);
  EXPECT_EQ(game.state, 41);
  EXPECT_EQ(game.statedelay, 30);
  EXPECT_EQ(shown(160, 120), 0u);  // the completing frame is already blacked out
  for (int i = 0; i < 5; i++) {
    gfx::advanceClock(33);
    gamerender();
  }
  EXPECT_EQ(game.state, 41);
  EXPECT_EQ(rendermode, 3);
}

TEST_F(Effects, FadeInEndsOnTheWorldAndAdvancesTheScriptOnce) {
  rendermode = 3;
  game.state = 50;
  game.statedelay = 77;
  // Both starts are ignored while the fade-in runs.
  int frames = runfade([] { do_fadein(); do_fadeout(); });
  EXPECT_EQ(frames, 61);  // 1.0 downward by 0.0165 drops below 0 in the 61st frame
  EXPECT_EQ(rendermode, 0);
  EXPECT_EQ(game.state, 51);
  EXPECT_EQ(game.statedelay, 0);
  for (int i = 0; i < 5; i++) {
    gfx::advanceClock(33);
    gamerender();
  }
  EXPECT_EQ(game.state, 51);
}

TEST_F(Effects, OneLongFrameFinishesAFadeAndThatFrameIsDrawnAfterIt) {
  // The fade step comes first: a fade-in finished by it draws its frame whole.
  do_fadeout();
  rendermode = 3;
  do_fadein();
  backdrop = KEEPFRAME;
  game.state = 7;
  foldTime = 0;
  ftime = 5000;
  gamerender();
  EXPECT_EQ(rendermode, 0);
  EXPECT_EQ(game.state, 8);
  EXPECT_EQ(untouched(), 0);
}

TEST_F(Effects, DissolveWithholdsItsShareOfPixels) {
  struct Case { float blackness; double low, high; };
  const Case cases[] = {{0.0f, 0, 0}, {0.01f, 0.005, 0.015}, {0.5f, 0.47, 0.53}, {1.0f, 1, 1}};
  srand(12345);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.blackness);
    rendermode = 4;
    fadein = false;
    fadeblackness = c.blackness;
    ftime = foldTime = 0;  // no frame time: the share stays as set
    clearbuffer();
    gamerender();
    double share = untouched() / double(SCREENW * SCREENH);
    EXPECT_GE(share, c.low);
    EXPECT_LE(share, c.high);
  }
}

// The bound the mask is told by says "below" of exactly the hashes whose roll is below, for
// every share of the dissolve and every top half of a hash.
TEST(DissolveBound, AgreesWithTheRollForEveryShare) {
  for (int below = 0; below <= 100; below++)
    for (uint32_t top = 0; top < 65536; top++) {
      const bool rolled = ((top * 100u) >> 16) < uint32_t(below);
      const bool bounded = (uint64_t(top) << 16 | 0xFFFFu) < dissolvebound(below);
      const bool boundedlow = (uint64_t(top) << 16) < dissolvebound(below);
      ASSERT_EQ(bounded, rolled) << "share " << below << " top " << top;
      ASSERT_EQ(boundedlow, rolled) << "share " << below << " top " << top;
    }
}

TEST_F(Effects, DissolveShowsTheBackdropAndKeepsSpritesWhole) {
  solid(45, 0x00FF00);
  addsprite(6.4, 10.5, 45);
  backdrop = 1;
  gamerender();  // the buffer now holds the pale sky over black
  int spritepixels = 0;
  for (int y = 0; y < SCREENH; y++) spritepixels += shown(160, y) == 0x00FF00;
  ASSERT_GT(spritepixels, 0);

  rendermode = 4;
  fadein = false;
  fadeblackness = 1.0f;
  ftime = foldTime = 0;
  gamerender();
  int now = 0;
  for (int y = 0; y < SCREENH; y++) now += shown(160, y) == 0x00FF00;
  EXPECT_EQ(now, spritepixels);
  EXPECT_EQ(shown(20, 60), 0x85C0C5u);
  EXPECT_EQ(shown(20, 200), 0u);
}

TEST_F(Effects, BlackoutHidesTheWorldOnScreenOnly) {
  gamerender();
  EXPECT_EQ(shown(160, 120), 0xC8C8C8u);
  rendermode = 3;
  gamerender();
  for (int y : {0, 120, 239})
    for (int x : {0, 160, 319}) EXPECT_EQ(shown(x, y), 0u) << x << "," << y;
  EXPECT_EQ(at(160, 120), 0xC8C8C8u);  // the world was still drawn into the buffer
}

TEST_F(Effects, BannerStepGrowsAndShrinksOneStepPerFrame) {
  struct Step { int gamemode; int csbanners; int cutscenemode; };
  const Step steps[] = {{2, 4, 1}, {2, 8, 1}, {2, 10, 1}, {1, 10, 1}, {0, 6, 0}, {0, 2, 0},
                        {0, 0, 0}, {0, 0, 0}, {3, 4, 1}, {0, 0, 0}};
  for (const Step& s : steps) {
    process_banners(s.gamemode > 0);
    EXPECT_EQ(csbanners, s.csbanners);
    EXPECT_EQ(cutscenemode, s.cutscenemode);
  }
}

TEST_F(Effects, BannersCoverTheirRowsAtTopAndBottom) {
  // No floors or ceilings now: the untouched buffer shows wherever the bars are not.
  floors(0);
  ceilings(0);
  for (int bars : {0, 4, 8, 10}) {
    SCOPED_TRACE(bars);
    csbanners = bars;
    clearbuffer();
    gamerender();
    for (int x : {0, 160, 319}) {
      for (int y = 0; y < SCREENH; y++) {
        bool black = bars > 0 && (y <= bars || y >= 239 - bars);
        uint32_t p = gfx::pixelAt(2 * x + 1, 2 * y + 1);
        ASSERT_EQ(p == 0, black) << x << "," << y;
        ASSERT_EQ(shown(x, y), p);
      }
    }
  }
}

TEST_F(Effects, TextBoxAndPromptAreDrawnOverBlackoutAndBars) {
  rendermode = 3;
  csbanners = 10;
  game.textboxon = true;
  game.textboxtype = 3;
  game.numlines = 1;
  game.textline[0] = "";
  game.prompttime = 5;
  game.prompttext = "";
  game.gamemode = 0;
  gamerender();
  EXPECT_EQ(shown(12, 225), 0x101010u);  // the box, rows 218..230
  EXPECT_EQ(shown(12, 230), 0x101010u);  // over the bottom bar
  EXPECT_EQ(shown(12, 235), 0u);         // the bar below the box
  EXPECT_EQ(shown(5, 225), 0u);          // the blackout beside it
  EXPECT_EQ(shown(12, 15), 0x101010u);   // the prompt bar, rows 10..22
  game.gamemode = 1;                     // the prompt shows only while walking
  gamerender();
  EXPECT_EQ(shown(12, 15), 0u);
  game.textboxon = false;
  game.prompttime = 0;
  game.gamemode = 0;
}

TEST_F(Effects, PulseCycleTakes128FramesUpTo255) {
  std::vector<int> want;
  for (int v = 4; v <= 252; v += 4) want.push_back(v);
  want.push_back(255);
  for (int v = 251; v >= 3; v -= 4) want.push_back(v);
  want.push_back(0);
  ASSERT_EQ(want.size(), 128u);
  qglow = 0;
  qglowdir = 0;
  for (size_t i = 0; i < want.size(); i++) {
    process_glow();
    ASSERT_EQ(qglow, want[i]) << "frame " << i + 1;
  }
  EXPECT_EQ(qglowdir, 0);
  process_glow();
  EXPECT_EQ(qglow, 4);  // and round again
}

TEST_F(Effects, FrameTimesComeFromTheClock) {
  gfx::useVirtualClock(true);
  ftime = 123;
  uint32_t t0 = gfx::getTicks();
  gamerender();
  EXPECT_EQ(foldTime, 123.0);
  EXPECT_EQ(ftime, double(t0));
  gfx::advanceClock(40);
  gamerender();
  EXPECT_EQ(foldTime, double(t0));
  EXPECT_EQ(ftime, double(t0 + 40));
}
