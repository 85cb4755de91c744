// Free walking: the walking actions with collision, the footsteps, and the press of the
// action key.
#include "audio/audio.h"
#include "gfx/frameclock.h"
#include "gfx/gfx.h"
#include "player/player.h"
#include "world/world.h"

namespace {

const double WALKSPEED = 4.0;  // units per second
const double TURNSPEED = 2.0;  // radians per second

// One axis of a step: taken whole only if one, two and three steps along it are open.
// The three-step look-ahead is the player's only margin from the walls.
void stepx(double d) {
  int y = (int)posY;
  if (canmove((int)(posX + d), y) && canmove((int)(posX + 2 * d), y) &&
      canmove((int)(posX + 3 * d), y))
    posX += d;
}

void stepy(double d) {
  int x = (int)posX;
  if (canmove(x, (int)(posY + d)) && canmove(x, (int)(posY + 2 * d)) &&
      canmove(x, (int)(posY + 3 * d)))
    posY += d;
}

void tellear() { set_playerpos((float)posX, (float)posY, (float)dirX, (float)dirY); }

}  // namespace

bool walk() {
  double t = (ftime - foldTime) / 1000;
  double m = WALKSPEED * t, r = TURNSPEED * t;

  gfx::readKeys();
  bool moving = false;
  if (gfx::actionDown(gfx::ACTION_FORWARD)) {
    moving = true;
    stepx(m * dirX);
    stepy(m * dirY);
    tellear();
  }
  if (gfx::actionDown(gfx::ACTION_BACK)) {
    moving = true;
    stepx(-m * dirX);
    stepy(-m * dirY);
    tellear();
  }
  if (gfx::actionDown(gfx::ACTION_RIGHT)) {
    moving = true;
    changedir(-r);
  }
  if (gfx::actionDown(gfx::ACTION_LEFT)) {
    moving = true;
    changedir(r);
  }
  bool act = gfx::actionPressed(gfx::ACTION_USE);
  sound_walk(moving);
  return act;
}
