// The renderer against its plain reference (render_oracle.h): every pixel of the buffer and of
// the screen, on poses of the real castle, on awkward poses, and on frames of the whole story.
#include "playthrough_story.h"
#include "render_oracle.h"
#include "render/passes.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <vector>

namespace {

using namespace play;

// The bot's failures are this test's.
const bool reported = reportto([](const std::string& m) { ADD_FAILURE() << m; });

std::vector<uint32_t> before;  // the buffer as the next frame will find it

void remember() { before.assign(buffer, buffer + SCREENW * SCREENH); }

// The frame gamerender() has just made against the oracle's frame from `before`. The screen
// effects and boxes are drawn again alone over a marker colour, and the pixels they cover are
// left out: what is compared on screen is the world and its doubling. (A box's colour may come
// from rand(), so it cannot be drawn twice alike; the text has its own test below.)
::testing::AssertionResult sameframe() {
  oracle::Frame f;
  f.buf = before;
  oracle::worldpass(f);
  std::vector<uint32_t> want = oracle::doubled(f.buf), got(640 * 480);
  for (int y = 0; y < 480; y++)
    for (int x = 0; x < 640; x++) got[y * 640 + x] = gfx::pixelAt(x, y);
  const uint32_t MARKER = 0x010203;
  gfx::cls(gfx::ColorRGB(1, 2, 3));
  drawscreeneffects();
  if (game.textboxon) drawtextbox();
  if (game.prompttime > 0 && game.gamemode == 0) drawprompt();
  for (int y = 0; y < 480; y++)
    for (int x = 0; x < 640; x++) {
      int i = y * 640 + x;
      want[i] = gfx::pixelAt(x, y) != MARKER ? got[i] : want[i] & 0xFFFFFF;
    }
  oracle::fillbackdrop(f);
  remember();

  for (int x = 0; x < SCREENW; x++)
    if (!(ZBuffer[x] == f.zbuf[x] || (std::isnan(ZBuffer[x]) && std::isnan(f.zbuf[x]))))
      return ::testing::AssertionFailure() << "wall distance of column " << x << ": " << ZBuffer[x]
                                           << " not " << f.zbuf[x];
  for (int i = 0; i < 640 * 480; i++)
    if (got[i] != want[i])
      return ::testing::AssertionFailure() << "screen pixel (" << i % 640 << ", " << i / 640
                                           << ") is " << std::hex << got[i] << " not " << want[i];
  for (int i = 0; i < SCREENW * SCREENH; i++)
    if (buffer[i] != f.buf[i])
      return ::testing::AssertionFailure() << "buffer pixel (" << i / SCREENH << ", " << i % SCREENH
                                           << ") is " << std::hex << buffer[i] << " not " << f.buf[i];
  return ::testing::AssertionSuccess();
}

class Oracle : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { startprogram("renderoracle"); }
  void SetUp() override {
    resetprogram();
    loadmap("level1");
    remember();
  }
};

struct Pose { double x, y, a; const char* room; };
const Pose POSES[] = {
  { 9.5, 65.5, 0.0,        "frontgarden"},
  {60.5, 13.5, 0.0,        "kingdom"},
  {25.5,  4.5, 0.0,        "garden"},
  {15.5, 20.5, 0.3,        "library"},
  {16.5, 15.5, 2.8,        "treasury"},
  { 6.5, 10.5, 0.0,        "torture"},
  {30.5, 18.5, 3.14159265, ""},
  {12.5, 40.5, 1.5707597,  "frontgarden"},
};

// The widest passes this build and processor have, and each narrower width down to the scalar.
std::vector<PassWidth> widths() {
  std::vector<PassWidth> w;
  for (int level = widestpasses(); level >= SCALARPASSES; level--) w.push_back(PassWidth(level));
  return w;
}

const char* widthname(PassWidth w) {
  const char* const names[] = {"scalar passes", "SSE2 passes", "AVX2 passes", "AVX-512 passes"};
  return names[w];
}

// Draws each pose at every width, the frame compared with the reference's after draw(pose).
template <size_t N, class Draw> void ateverywidth(const Pose (&poses)[N], Draw draw) {
  for (PassWidth wide : widths())
    for (const Pose& p : poses) {
      SCOPED_TRACE(testing::Message() << "(" << p.x << ", " << p.y << ") heading " << p.a
                                      << ", " << widthname(wide));
      passwidth = wide;
      numsprites = 0;
      draw(p);
      ASSERT_TRUE(sameframe());
    }
  passwidth = widestpasses();
}

void castleposes() {
  struct Look { float light; int shadows, backdrop, mode; float blackness; };
  const Look looks[] = {
    {1.0f, 0, 1, 0, 0}, {0.4f, 0, 0, 0, 0}, {1.0f, 2, 2, 0, 0}, {2.5f, 0, 9, 0, 0},
    {1.0f, 0, 1, 4, 0.3f}, {0.7f, 0, 0, 4, 0.9f}, {1.0f, 0, 1, 4, 0.01f},
    {1.0f, 0, 1, 4, 0.5f}, {1.0f, 0, 1, 4, 1.0f}, {1.0f, 0, 1, 4, 0.0f},
  };
  for (const Pose& p : POSES)
    for (const Look& l : looks) {
      SCOPED_TRACE(testing::Message() << p.room << " at (" << p.x << ", " << p.y << ") light "
                                      << l.light << " shadows " << l.shadows << " backdrop "
                                      << l.backdrop << " mode " << l.mode);
      numsprites = 0;
      if (*p.room) addroom(p.room);
      standat(p.x, p.y, p.a);
      lighting = l.light;
      shadows = l.shadows;
      backdrop = l.backdrop;
      for (int frame = 0; frame < 2; frame++) {
        rendermode = l.mode;
        fadein = false;
        fadeblackness = l.blackness;
        ftime = foldTime = gfx::getTicks();
        gamerender();
        ASSERT_TRUE(sameframe());
      }
    }
}

// Each place under each way of lighting and clearing, two frames each (the first lays the
// backdrop the second is drawn over), and a dissolve part-way.
TEST_F(Oracle, CastlePosesMatchPixelForPixel) {
  for (PassWidth wide : widths()) {
    SCOPED_TRACE(widthname(wide));
    passwidth = wide;
    castleposes();
  }
  passwidth = widestpasses();
}

// The cells each width of the passes marks seen are the ones the plain passes mark.
TEST_F(Oracle, EveryWidthSeesTheSameCells) {
  for (const Pose& p : POSES) {
    SCOPED_TRACE(testing::Message() << p.room << " at (" << p.x << ", " << p.y << ")");
    std::vector<std::vector<bool>> seen;
    for (PassWidth wide : widths()) {
      passwidth = wide;
      clearseen();
      standat(p.x, p.y, p.a);
      for (int mode : {0, 4}) {  // the dissolve's rows as well
        rendermode = mode;
        fadeblackness = 0.5f;
        drawview();
      }
      std::vector<bool> cells(MAPSIZE * MAPSIZE);
      for (int i = 0; i < MAPSIZE * MAPSIZE; i++) cells[i] = cellseen(i / MAPSIZE, i % MAPSIZE);
      seen.push_back(cells);
    }
    for (size_t w = 1; w < seen.size(); w++)
      EXPECT_TRUE(seen[w] == seen[0]) << widthname(widths()[w]) << " against " << widthname(widths()[0]);
    EXPECT_GT(std::count(seen[0].begin(), seen[0].end(), true), 0);
  }
  passwidth = widestpasses();
}

// Eyes pressed on a face, on a corner, off the grid, at its border, and sprites at the eye.
TEST_F(Oracle, AwkwardPosesMatchPixelForPixel) {
  const Pose poses[] = {
    {14.0 + 1e-9, 22.5, 0.0, ""}, {14.0 - 1e-12, 22.5, 3.14159265, ""}, {14.0, 23.0, 0.78, ""},
    {-5.0, 50.0, 3.14159265, ""}, {205.0, -3.0, 2.0, ""}, {0.5, 0.5, 0.8, ""},
    {199.5, 199.5, 4.0, ""}, {16.5, 15.5, 1.0, "treasury"}, {10.0, 10.0, 0.0, "torture"},
    {0.01, 199.99, 5.5, ""}, {199.99, 0.001, 2.4, ""},
  };
  ateverywidth(poses, [](const Pose& p) {
    if (*p.room) addroom(p.room);
    addsprite(p.x + 0.99 + 0.01 * std::cos(p.a), p.y - 0.01 * std::sin(p.a), 60);
    addsprite(p.x + 1 - 3 * std::cos(p.a + 0.6), p.y - 3 * std::sin(p.a + 0.6), 61);
    standat(p.x, p.y, p.a);
    backdrop = 9;
    gamerender();
  });
}

// An eye far off the grid sees the floors and ceilings of the border cells stretched to it.
TEST_F(Oracle, FarOffGridEyeSeesTheBorderFloors) {
  for (int i = 0; i < MAPSIZE; i++) {
    floorMap[0][i] = floorMap[MAPSIZE - 1][i] = floorMap[i][0] = 1 + i % 7;
    ceillingMap[0][i] = ceillingMap[i][MAPSIZE - 1] = 3 + i % 5;
  }
  const Pose poses[] = {
    {-2e4, 60.5, 3.0, ""}, {-3e5, 120.5, 3.3, ""}, {80.5, 3e5, 1.2, ""}, {2e6, -4e4, 0.4, ""},
  };
  ateverywidth(poses, [](const Pose& p) {
    standat(p.x, p.y, p.a);
    gamerender();
  });
}

// Text as the boxes print it: typed letters at their places, lines running off the screen at
// either side, lines at the bottom edge, characters past 127.
TEST_F(Oracle, PrintedTextMatchesPixelForPixel) {
  struct Case { std::string text; int y; int offset; std::string full; };
  const std::string wide(45, 'W'), high = "\x80\xA9\xFF abc";
  const Case cases[] = {
    {"The end", 115, 0, "The end"}, {"o", 200, 3, "Hello there"}, {"ORLENA", 50, -1, ""},
    {wide, 100, -1, ""}, {"W", 20, 44, wide}, {"bottom line", 236, -1, ""},
    {"top", -3, -1, ""}, {high, 120, -1, ""},
  };
  const gfx::ColorRGB colours[] = {gfx::RGB_White, gfx::ColorRGB(200, 17, 3)};
  for (const Case& c : cases)
    for (const gfx::ColorRGB& colour : colours) {
      SCOPED_TRACE(c.text + " at row " + std::to_string(c.y));
      gfx::cls(gfx::ColorRGB(40, 50, 60));
      std::vector<uint32_t> want(640 * 480, 0x28323C);
      gfx::printcenter(c.text, c.y, colour, c.offset, c.full);
      oracle::printcenter(want, c.text, c.y, gfx::RGBtoINT(colour), c.offset, c.full);
      int wrong = 0;
      for (int i = 0; i < 640 * 480; i++) wrong += gfx::pixelAt(i % 640, i / 640) != want[i];
      EXPECT_EQ(wrong, 0);
    }
}

// A typed box part-way and whole, for a steady voice and the flickering one, against the box
// drawn letter by letter as one centred line each, outline and all, for every letter.
TEST_F(Oracle, TypedBoxMatchesLetterByLetterPrinting) {
  const char* const lines[] = {"Orlena looks up at the dark windows,", "where a light moved.",
                               "Nobody was to be up there tonight, he had said, nobody at all."};
  for (int speaker : {1, 4})
    for (int count : {0, 1, 7, 40, 1000}) {
      SCOPED_TRACE(testing::Message() << "speaker " << speaker << ", " << count << " letters");
      game.settextbox(lines[0], speaker, 1, 0, true);
      for (int i = 1; i < 3; i++) game.addline(lines[i]);
      game.textcount = count;
      qglow = 36;
      gfx::cls(gfx::ColorRGB(40, 50, 60));
      srand(77);
      drawtextbox();

      std::vector<uint32_t> want(640 * 480, 0x28323C);
      const int n = game.numlines;
      if (count > 0)  // the box shows from its first letter
        for (int y = 2 * (227 - 9 * n); y < 2 * 230 + 2; y++)
          for (int x = 20; x < 622; x++) want[y * 640 + x] = 0x101010;
      srand(77);
      int shown = 0;
      for (int i = 0; i < n; i++)
        for (size_t j = 0; j < game.textline[i].size() && ++shown <= count; j++)
          oracle::printcenter(want, game.textline[i].substr(j, 1), 230 - 9 * (n - i),
                              gfx::RGBtoINT(game.getcol(qglow / 4)), int(j), game.textline[i]);
      int wrong = 0;
      for (int i = 0; i < 640 * 480; i++) wrong += gfx::pixelAt(i % 640, i / 640) != want[i];
      EXPECT_EQ(wrong, 0);
      EXPECT_EQ(game.texttyping, count < shown);
      game.removetextbox();
    }
}

// The whole story as the bot plays it, every eighth frame and every frame of a dissolve compared.
TEST_F(Oracle, FramesOfTheWholeStoryMatch) {
  static long frames = 0, compared = 0, dissolves = 0;
  static bool failed = false;
  std::filesystem::remove("data/save.dat");
  startgame(1);
  remember();
  afterrender = [] {
    if (!failed && (++frames % 8 == 0 || rendermode == 4)) {
      compared++;
      dissolves += rendermode == 4;
      ::testing::AssertionResult r = sameframe();
      if (!r) {
        failed = true;
        ADD_FAILURE() << "frame " << frames << ", state " << game.state << ": " << r.message();
      }
    } else {
      remember();
    }
  };
  Bot bot;
  for (const ChapterPlay& c : story())
    if (!failed && !playchapter(bot, c)) break;
  afterrender = nullptr;
  std::printf("compared %ld of %ld frames, %ld in dissolves\n", compared, frames, dissolves);
  EXPECT_GT(dissolves, 0) << "the story's fades were not seen";
}

}  // namespace
