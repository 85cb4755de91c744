// The map on Tab: which cells the view records, which way the map turns, and play held under it.
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>
#include "story/savepoint.h"
#include "test_render_fixture.h"

namespace {

const uint32_t ROOMWALL = 0x5A5A5A, PILLAR = 0x20C040, GROUND = 0x808080;

class Automap : public RenderWorld {
 protected:
  void SetUp() override {
    RenderWorld::SetUp();
    clearseen();
    gfx::releaseKeys();
    gfx::forgetPresses();
    mapshown = false;
    game.state = 0;
    game.statedelay = 0;
    game.numtriggers = 0;
    game.numobjects = 0;
    plainroom(1, ROOMWALL);
  }
  static uint32_t screencolour(uint32_t c) {
    return gfx::RGBtoINT(gfx::ColorRGB(uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)));
  }
};

TEST_F(Automap, RecordsTheCellsAFrameDrawsAndKeepsThemAtAChapterStart) {
  solid(2, GROUND);
  floors(3);
  for (int y = 9; y <= 11; y++) floorMap[9][y] = 0;  // no floor and no ceiling: nothing drawn
  worldMap[7][10] = 1;                                // a pillar that hides what is behind it
  face(10.5, 10.5, -1, 0);
  drawview();
  EXPECT_TRUE(cellseen(5, 13)) << "the wall ahead";
  EXPECT_TRUE(cellseen(7, 10)) << "the pillar";
  EXPECT_TRUE(cellseen(8, 12)) << "floor ahead";
  EXPECT_FALSE(cellseen(9, 10)) << "a cell with nothing to draw";
  EXPECT_FALSE(cellseen(6, 10)) << "floor hidden behind the pillar";
  EXPECT_FALSE(cellseen(5, 10)) << "wall hidden behind the pillar";
  EXPECT_FALSE(cellseen(3, 13)) << "floor beyond the wall ahead";
  EXPECT_FALSE(cellseen(30, 10)) << "the wall behind";
  EXPECT_FALSE(cellseen(14, 10)) << "floor behind";
  EXPECT_FALSE(cellseen(5, 25)) << "a wall outside the field of view";

  // A narrow pillar far off: its columns share work with ones that see the far wall.
  clearseen();
  worldMap[21][11] = 1;
  face(28.5, 10.5, -1, 0);
  drawview();
  EXPECT_TRUE(cellseen(21, 11)) << "the far pillar";
  EXPECT_FALSE(cellseen(15, 12)) << "floor in the far pillar's shadow";

  void (*hook)(int) = savehook;
  savehook = nullptr;
  savechapter(200);
  savehook = hook;
  EXPECT_TRUE(cellseen(21, 11)) << "a new chapter keeps the map: it is the same castle";

  clearseen();
  rendermode = RENDER_BLACKOUT;  // drawn but hidden: not seen
  drawview();
  EXPECT_FALSE(cellseen(21, 11));
}

// The white pixels near the player's point on the map: the arrow.
struct Arrow {
  double tipx = 0, tipy = 0;  // the arrow pixel farthest from the player's point
  int pixels = 0;
};

// A pillar ahead and to one side, for each facing: in the view it is on that side of the
// screen; on the map (north up, as the castle's plan) the arrow's tip points the facing's way,
// and the pillar lies ahead of the arrow and on the same side of it as in the view.
TEST_F(Automap, TheArrowPointsTheWayFacedAndThePlayersLeftIsLeftOfIt) {
  struct Case { const char* name; double fx, fy; bool left; double screendx, screendy; };
  // On the plan north (-y) is up and x grows to the left.
  const Case cases[] = {
      {"south, pillar left", 0, 1, true, 0, 1},   {"south, pillar right", 0, 1, false, 0, 1},
      {"north, pillar left", 0, -1, true, 0, -1}, {"west (-x), pillar right", -1, 0, false, 1, 0},
      {"east (+x), pillar left", 1, 0, true, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    solid(2, PILLAR);
    block(2, 2, 2);
    // The view's left for a facing (fx, fy) is (-fy, fx).
    const double side = c.left ? 1 : -1;
    const int px = int(std::floor(10.5 + 2.5 * c.fx + 1.5 * side * -c.fy));
    const int py = int(std::floor(10.5 + 2.5 * c.fy + 1.5 * side * c.fx));
    worldMap[px][py] = 2;
    face(10.5, 10.5, c.fx, c.fy);
    drawview();
    int near = 0, nearleft = 0;
    for (int x = 0; x < SCREENW; x++)
      if (ZBuffer[x] < 4) { near++; nearleft += x < SCREENW / 2; }
    ASSERT_GT(near, 0) << "the pillar is in view";
    EXPECT_EQ(nearleft == near, c.left) << "the pillar's side of the view";
    EXPECT_EQ(nearleft == 0, !c.left) << "the pillar's side of the view";
    ASSERT_TRUE(cellseen(px, py));

    drawautomap();
    const MapView v = automapview();
    const double cx = v.screenx(posX), cy = v.screeny(posY);
    double sx = 0, sy = 0;
    int n = 0;
    Arrow arrow;
    double far = -1;
    double along0 = 99, along1 = -99, across = 0;
    for (int y = 10; y < 230; y++)  // the panel only: the view shows around it
      for (int x = 10; x < 310; x++) {
        uint32_t p = shown(x, y);
        if (p == screencolour(PILLAR)) { sx += x + 0.5; sy += y + 0.5; n++; }
        const double ox = x + 0.5 - cx, oy = y + 0.5 - cy;
        if (p == 0xFFFFFF && ox * ox + oy * oy < 14 * 14) {
          arrow.pixels++;
          if (ox * ox + oy * oy > far) { far = ox * ox + oy * oy; arrow.tipx = ox; arrow.tipy = oy; }
          const double a = ox * c.screendx + oy * c.screendy;
          along0 = std::min(along0, a);
          along1 = std::max(along1, a);
          across = std::max(across, std::fabs(ox * c.screendy - oy * c.screendx));
        }
      }
    ASSERT_GT(n, 0) << "the pillar is on the map";
    ASSERT_GT(arrow.pixels, 10);
    const double tiplen = std::sqrt(far);
    EXPECT_GT(tiplen, 7) << "a long arrow";
    EXPECT_LT(tiplen, 12) << "the arrow stays near the player";
    EXPECT_GT((arrow.tipx * c.screendx + arrow.tipy * c.screendy) / tiplen, 0.9)
        << "the tip points the way faced: tip at " << arrow.tipx << "," << arrow.tipy;
    EXPECT_GT(along1 - along0, 2.5 * (2 * across)) << "a narrow arrow, not a near-equal triangle";
    // Across the arrow's own way: negative is its left on a screen whose y grows down.
    const double ox = sx / n - cx, oy = sy / n - cy;
    EXPECT_GT(ox * c.screendx + oy * c.screendy, 0) << "the pillar is ahead of the arrow";
    EXPECT_EQ(c.screendx * oy - c.screendy * ox < 0, c.left) << "pillar at " << ox << "," << oy;
  }
}

// The places that matter now glint once their cells are seen: a trigger and an object in
// view do, one out of sight does not, and with map_marks off none does.
TEST_F(Automap, ActiveTriggersAndObjectsGlintOnceSeen) {
  floors(3);
  solid(3, GROUND);
  face(10.5, 10.5, -1, 0);
  drawview();
  ASSERT_TRUE(cellseen(7, 10));
  ASSERT_FALSE(cellseen(14, 10)) << "behind the player";
  const MapView v = automapview();
  auto glints = [&](int x, int y) {
    const int gx = int(v.screenx(x + 0.5)), gy = int(v.screeny(y + 0.5));
    int n = 0;
    for (int dy = -3; dy <= 3; dy++)
      for (int dx = -3; dx <= 3; dx++) n += shown(gx + dx, gy + dy) == screencolour(0xFFEC8C);
    return n >= 4;
  };
  struct Case { const char* name; bool marks; int x, y; bool glint; };
  const Case cases[] = {
      {"a seen trigger", true, 7, 10, true},
      {"a seen wall object", true, 5, 9, true},
      {"a trigger behind", true, 14, 10, false},
      {"map_marks off", false, 7, 10, false},
  };
  for (const Case& c : cases) {
    mapmarks = c.marks;
    drawautomap({{c.x, c.y}});
    EXPECT_EQ(glints(c.x, c.y), c.glint) << c.name;
  }
  mapmarks = true;
}

TEST_F(Automap, OpensOnlyWhileWalkingFreely) {
  struct Case { const char* name; int mode; bool box; int render; bool opens; };
  const Case cases[] = {
      {"walking", MODE_WALK, false, RENDER_NORMAL, true},
      {"walking on a black screen", MODE_WALK, false, RENDER_BLACKOUT, true},
      {"a box open while walking", MODE_WALK, true, RENDER_NORMAL, false},
      {"a box has the input", MODE_TEXT, true, RENDER_NORMAL, false},
      {"a scene runs", MODE_LOCKED, false, RENDER_NORMAL, false},
      {"a fade runs", MODE_WALK, false, RENDER_FADE, false},
      {"the end screen", MODE_END, false, RENDER_NORMAL, false},
  };
  for (const Case& c : cases) {
    game.gamemode = c.mode;
    game.textboxon = c.box;
    rendermode = c.render;
    EXPECT_EQ(mapallowed(), c.opens) << c.name;
  }
}

// The real frame loop on the virtual clock, walking forward with Up held all along. A Tab
// pressed in a scene opens nothing; Tab while walking holds the pose, the script's wait and
// the triggers until Tab again, and walking then goes on by one frame's step, not a jump.
TEST_F(Automap, PlayWaitsUnderTheMapUntilTabAgain) {
  floors(3);
  solid(2, GROUND);
  backdrop = BACKDROP_SKY;
  face(20.5, 10.5, -1, 0);
  game.gamemode = MODE_LOCKED;
  gfx::useVirtualClock(true);
  const uint32_t start = gfx::getTicks();
  ftime = foldTime = start;
  gfx::setKeyHeld(gfx::KEY_UP, true);

  auto tab = [](bool down) {
    gfx::setKeyHeld(gfx::KEY_TAB, down);
    if (down) gfx::pushKeyDown(gfx::KEY_TAB); else gfx::pushKeyUp(gfx::KEY_TAB);
  };
  struct Step { uint32_t at; std::function<void()> act; bool done; };
  static std::vector<Step> steps;
  static std::function<void()> everycall;
  double heldx = 0, firststep = -1;
  bool openedinscene = false, closed = false, pausebroken = false;
  int pausedcalls = 0;
  steps = {
      {100, [&] { tab(true); }, false},                      // in a scene
      {200, [&] { game.gamemode = MODE_WALK; }, false},       // still held as walking resumes
      {300, [&] { openedinscene = mapshown; tab(false); }, false},
      {400, [&] { tab(true); }, false},
      {500, [&] {
         tab(false);
         ASSERT_TRUE(mapshown);
         heldx = posX;
         game.statedelay = 40;  // a script waiting must wait on
         for (int x = 6; x <= 24; x++) game.addtrigger(x, 10, 99999);  // no body: a marker
       }, false},
      {1500, [&] { tab(true); }, false},
      {1600, [&] { tab(false); closed = true; }, false},
      {2000, [&] {
         gfx::setKeyHeld(gfx::KEY_ESCAPE, true);
         gfx::pushKeyDown(gfx::KEY_ESCAPE);
       }, false},
  };
  everycall = [&] {
    if (heldx != 0 && mapshown) {
      pausedcalls++;
      if (posX != heldx || game.state != 0 || game.statedelay != 40) pausebroken = true;
    }
    if (closed && !mapshown && firststep < 0 && posX != heldx) firststep = heldx - posX;
  };
  gfx::delayhook = [](uint32_t ticks) {
    for (Step& s : steps)
      if (!s.done && ticks >= s.at + 0) {
        s.done = true;
        s.act();
      }
    everycall();
  };
  for (Step& s : steps) s.at += start;
  framelooprun();
  gfx::delayhook = nullptr;
  gfx::useVirtualClock(false);
  gfx::releaseKeys();

  EXPECT_FALSE(openedinscene) << "a press during a scene opens nothing later";
  EXPECT_GT(pausedcalls, 20);
  EXPECT_FALSE(pausebroken) << "pose, script wait or triggers moved while the map showed";
  EXPECT_FALSE(mapshown) << "Tab again closed it";
  EXPECT_GT(firststep, 0) << "walking went on after the map";
  EXPECT_LT(firststep, 0.25) << "the first step after the map is one frame's";
  EXPECT_EQ(game.state, 99999) << "the triggers ran again";
}

}  // namespace
