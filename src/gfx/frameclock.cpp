// The frame clock, ticked by the frame and read by walking and the fades.
#include "gfx/frameclock.h"

#include <cstdint>

#include "gfx/gfx.h"

double frameclock::ftime = 0, frameclock::foldTime = 0;
static uint32_t lastticks = 0;  // the ticks at the last tick or reset
static double wraps = 0;        // times the millisecond clock wrapped past 2^32 since then

// The clock's own value, counted on past its wrap so that ftime - foldTime stays the frame's
// length there too.
void tickframeclock() {
  foldTime = ftime;
  const uint32_t now = gfx::getTicks();
  if (now < lastticks && lastticks - now > 0x80000000u) wraps += 1;
  lastticks = now;
  ftime = double(now) + wraps * 4294967296.0;
}

void resetframeclock() {
  lastticks = gfx::getTicks();
  wraps = 0;
  ftime = foldTime = lastticks;
}
