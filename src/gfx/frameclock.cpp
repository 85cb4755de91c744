// The frame clock, ticked by the frame and read by walking and the fades.
#include "gfx/frameclock.h"

#include "gfx/gfx.h"

double frameclock::ftime = 0, frameclock::foldTime = 0;

void tickframeclock() {
  foldTime = ftime;
  ftime = (double)gfx::getTicks();
}

void resetframeclock() { ftime = foldTime = gfx::getTicks(); }
