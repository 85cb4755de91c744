// Free walking: arrow keys with collision, the object probes and the action key.
#include "audio/audio.h"
#include "gfx/gfx.h"
#include "player/player.h"
#include "render/render.h"
#include "story/game.h"
#include "world/world.h"

namespace {

const int KEY_SPACE = 32, KEY_Z = 122;
const int KEY_UP = 273, KEY_DOWN = 274, KEY_RIGHT = 275, KEY_LEFT = 276;
const double WALKSPEED = 4.0;  // units per second
const double TURNSPEED = 2.0;  // radians per second
const int OBJECTPROBES = 5;    // 0 to 2 units ahead in half units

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

void gameinput() {
  double t = (ftime - foldTime) / 1000;
  double m = WALKSPEED * t, r = TURNSPEED * t;

  if (game.prompttime > 0) game.prompttime--;
  // Near to far, from the pose before this frame's move: the farthest object wins.
  for (int i = 0; i < OBJECTPROBES; i++)
    game.checkobject((int)(posX + i * 0.5 * dirX), (int)(posY + i * 0.5 * dirY));

  gfx::readKeys();
  bool moving = false;
  if (gfx::keyDown(KEY_UP)) {
    moving = true;
    stepx(m * dirX);
    stepy(m * dirY);
    tellear();
  }
  if (gfx::keyDown(KEY_DOWN)) {
    moving = true;
    stepx(-m * dirX);
    stepy(-m * dirY);
    tellear();
  }
  if (gfx::keyDown(KEY_RIGHT)) {
    moving = true;
    changedir(-r);
  }
  if (gfx::keyDown(KEY_LEFT)) {
    moving = true;
    changedir(r);
  }
  // Keys first: a press is used up even when no prompt is showing.
  bool act = gfx::keyPressed(KEY_Z) || gfx::keyPressed(KEY_SPACE);
  if (act && game.prompttime > 0) game.state = game.promptstate;
  sound_walk(moving);
}
