// Scripted moves and turns: step counts, overshoot, the shorter way round, exact arrival.
#include <gtest/gtest.h>

#include <cmath>

#include "player/player.h"

namespace {

const double QUARTER = 1.5707597, HALF = 3.1415193, THREEQUARTERS = 4.7122788;

void startpose() {
  posX = 9.5;
  posY = 65.5;
  dirX = -1;
  dirY = 0;
  planeX = 0;
  planeY = 0.66;
  realdir = 0;
}

// The vectors agree with the heading: facing (-cos a, -sin a), plane 0.66 (-sin a, cos a).
// Each wrap of the heading lets them drift by the gap between the game's full turn and 2 pi.
const double WRAPDRIFT = 2 * M_PI - FULLTURN;
void expectfacing(double a, int wraps = 0) {
  double tol = 1e-6 + wraps * WRAPDRIFT;
  EXPECT_NEAR(dirX, -std::cos(a), tol);
  EXPECT_NEAR(dirY, -std::sin(a), tol);
  EXPECT_NEAR(planeX, -0.66 * std::sin(a), tol);
  EXPECT_NEAR(planeY, 0.66 * std::cos(a), tol);
}

TEST(ScriptedMove, StepsUntilTheTargetIsReachedOrPassed) {
  struct Case { const char* name; bool alongx; double start, step, target; int falsecalls; double end; };
  const Case cases[] = {
      {"x forward", true, 33.0, 0.15, 35.0, 13, 35.1},
      {"x back, already there", true, 21.5, -0.2, 21.5, 0, 21.3},
      {"x zero step at the target", true, 20.0, 0.0, 20.0, 0, 20.0},
      {"x zero step below the target", true, 19.0, 0.0, 20.0, 0, 19.0},
      {"y back", false, 25.2, -0.4, 23.0, 5, 22.8},
      {"y forward, target behind", false, 30.0, 0.1, 10.0, 0, 30.1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    startpose();
    double& axis = c.alongx ? posX : posY;
    double other = c.alongx ? posY : posX;
    axis = c.start;
    auto step = [&] { return c.alongx ? movex(c.step, c.target) : movey(c.step, c.target); };
    for (int i = 0; i < c.falsecalls; i++) ASSERT_FALSE(step()) << "call " << i + 1;
    EXPECT_TRUE(step());
    EXPECT_NEAR(axis, c.end, 1e-9);
    EXPECT_DOUBLE_EQ(c.alongx ? posY : posX, other);
  }
}

TEST(ScriptedMove, ZeroStepAboveTheTargetNeverArrives) {
  startpose();
  posX = 21.0;
  for (int i = 0; i < 100; i++) ASSERT_FALSE(movex(0, 20.0));
  EXPECT_DOUBLE_EQ(posX, 21.0);
}

TEST(ScriptedMove, MovetoPlacesWithoutTurning) {
  startpose();
  moveto(23.5, 19.5);
  EXPECT_DOUBLE_EQ(posX, 23.5);
  EXPECT_DOUBLE_EQ(posY, 19.5);
  expectfacing(0);
}

TEST(ScriptedTurn, ChangedirBackByTheHeadingGivesTheStartFacing) {
  for (double a : {0.3, QUARTER, HALF, THREEQUARTERS, 6.2}) {
    SCOPED_TRACE(a);
    startpose();
    changedir(a);
    EXPECT_NEAR(realdir, a, 1e-12);
    expectfacing(a);
    changedir(-realdir);
    EXPECT_NEAR(realdir, 0, 1e-12);
    expectfacing(0);
  }
}

// Counts the calls of face until it reports arrival.
int turnsto(double target, double& firststep) {
  double before = realdir;
  for (int call = 1; call <= 100; call++) {
    bool done = face(target);
    if (call == 1) firststep = std::remainder(realdir - before, FULLTURN);
    if (done) return call;
  }
  return -1;
}

TEST(ScriptedTurn, FaceTurnsTheShorterWayAndEndsExactly) {
  const double STEP = 0.1308966;
  struct Case { const char* name; double from, target; int calls; double firststep; int wraps; };
  const Case cases[] = {
      // Ten steps short, the eleventh lands within a step and snaps.
      {"0 to quarter", 0, QUARTER, 11, STEP, 0},
      {"0 to the script's single-precision quarter", 0, (double)1.5707597f, 11, STEP, 0},
      {"tie goes positive", 0, HALF, 23, STEP, 0},
      {"the script's single-precision half is a tie too", 0, (double)3.1415193f, 23, STEP, 0},
      {"a real difference is no tie", 0, HALF + 0.01, 23, -STEP, 1},
      {"three quarters to 0, through the wrap", THREEQUARTERS, 0, 13, STEP, 1},
      // The wrap leaves a hair more than a quarter turn to go, so one call more.
      {"0 to three quarters goes negative", 0, THREEQUARTERS, 12, -STEP, 1},
      {"half to quarter", HALF, QUARTER, 11, -STEP, 0},
      {"already there", QUARTER, QUARTER, 1, 0, 0},
      {"near enough snaps at once", 0, 0.19, 1, 0.19, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    startpose();
    changedir(c.from);
    double first = 0;
    EXPECT_EQ(turnsto(c.target, first), c.calls);
    EXPECT_NEAR(first, c.firststep, 1e-6);
    EXPECT_EQ(realdir, c.target);
    expectfacing(c.target, c.wraps);
    double again = 0;
    EXPECT_EQ(turnsto(c.target, again), 1);  // a second face is done at once
    EXPECT_EQ(again, 0);
  }
}

}  // namespace
