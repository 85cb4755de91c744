// The moves and turns that scenes impose: one step per call, true on arrival.
#include <cmath>

#include "audio/audio.h"
#include "player/player.h"

namespace {

// Built in single precision from the game's half turn, as the story's headings are;
// the quarter heading is then twelve steps, and the last one lands within tolerance.
const float HALFTURNF = 3.1415193f;
const double FACESTEP = HALFTURNF / 24;  // 7.5 degrees per call
const double FACENEAR = HALFTURNF / 16;  // close enough to snap without a step
// The script's single-precision half turn sits a hair off half our full turn; the two ways
// round from 0 must still count as equal, and ties turn the positive way.
const double TIE = 1e-6;

void tellear() { set_playerpos((float)posX, (float)posY, (float)dirX, (float)dirY); }

bool arrived(bool reached) {
  sound_walk(!reached);
  return reached;
}

// Back to heading 0, then out to the target, so the heading ends exactly on it.
void snap(double target) {
  changedir(-realdir);
  changedir(target);
}

}  // namespace

void moveto(double x, double y) {
  posX = x;
  posY = y;
  tellear();
  sound_walk(true);
}

bool movex(double step, double target) {
  posX += step;
  tellear();
  return arrived(step > 0 ? posX >= target : posX <= target);
}

bool movey(double step, double target) {
  posY += step;
  tellear();
  return arrived(step > 0 ? posY >= target : posY <= target);
}

void changedir(double a) {
  double c = std::cos(a), s = std::sin(a);
  double ox = dirX, px = planeX;
  dirX = ox * c - dirY * s;
  dirY = ox * s + dirY * c;
  planeX = px * c - planeY * s;
  planeY = px * s + planeY * c;
  tellear();
  realdir = radfix(realdir + a);
}

bool face(double target) {
  double cw = radfix(realdir - target);
  double ccw = radfix(target - realdir);
  // Plain differences, not wrapped: nearing 0 from below the full turn waits for the wrap.
  if (std::fabs(realdir - target) <= FACENEAR) {
    snap(target);
    return true;
  }
  changedir(ccw > cw + TIE ? -FACESTEP : FACESTEP);
  if (std::fabs(realdir - target) <= FACESTEP) {
    snap(target);
    sound_walk(false);
    return true;
  }
  sound_walk(true);
  return false;
}
