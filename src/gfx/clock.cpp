// Time: the platform's milliseconds or a virtual clock that only moves on delay().
#include "gfx/gfx.h"

#include <cmath>

#include "gfx/internal.h"
#include "gfx/signals.h"

namespace gfx {

void (*delayhook)(uint32_t ticks) = nullptr;
static bool virtualclock = false;
static uint32_t virtualticks = 0;
static bool paced = false;
static uint32_t pacebase = 0, pacereal = 0;  // virtual and wall ticks when pacing began

uint32_t getTicks() {
  return virtualclock ? virtualticks : platform::ticks();
}

double getTime() {
  return getTicks() / 1000.0;
}

// In whole ticks, so the wait ends across the clock's wrap at 2^32 ms as anywhere else. The
// time compared is the one read before the last delay, as it always was. A stop signal ends
// the wait at once: the intro must not hold back a logout by its second and a half.
void waitFrame(double oldTime, double frameDuration) {
  const uint32_t since = uint32_t(int64_t(std::llround(oldTime * 1000.0)));
  const uint32_t wait = uint32_t(std::llround(frameDuration * 1000.0));
  // Recordings of version 1 were made when this wait kept the time in a float, which at the
  // wall clock's ticks they started from rounds to a quarter second or more: they replay
  // with the same rounding, or their intro would end a few ticks off.
  const bool asfloat = replayingVersion1();
  uint32_t time = getTicks();
  float oldstyle = float(getTime());
  while (!stopSignal() &&
         (asfloat ? oldstyle - oldTime < frameDuration : uint32_t(time - since) < wait)) {
    time = getTicks();
    oldstyle = float(getTime());
    takeEvent(event);
    if (event.type == EVENT_QUIT) end();
    readKeys();
    if (actionDown(ACTION_ESCAPE)) end();
    delay(5);
  }
}

void delay(uint32_t ms) {
  if (!virtualclock) {
    platform::sleep(ms);
    return;
  }
  virtualticks += ms;
  if (paced && !(replayFast() && replaying())) {
    uint32_t due = pacereal + (virtualticks - pacebase);
    uint32_t now = platform::ticks();
    if (int32_t(due - now) > 0) {
      platform::sleep(due - now);
    } else {  // behind, after a slow start or a slow frame: keep pace from here, no rush
      pacebase = virtualticks;
      pacereal = now;
    }
  }
  if (delayhook) delayhook(virtualticks);
}

void paceVirtualClock(bool on) {
  paced = on;
  pacebase = virtualticks;
  pacereal = platform::ticks();
}

void setVirtualTicks(uint32_t ticks) {
  virtualticks = ticks;
  pacebase = ticks;
  pacereal = platform::ticks();
}

void useVirtualClock(bool on) {
  if (on && !virtualclock) virtualticks = platform::ticks();
  virtualclock = on;
}

void advanceClock(uint32_t ms) {
  virtualticks += ms;
}

}  // namespace gfx
