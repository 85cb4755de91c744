// Time: SDL's milliseconds or a virtual clock that only moves on delay().
#include "gfx/gfx.h"

#include <SDL.h>

#include "gfx/internal.h"

namespace gfx {

void (*delayhook)(uint32_t ticks) = nullptr;
static bool virtualclock = false;
static uint32_t virtualticks = 0;
static bool paced = false;
static uint32_t pacebase = 0, pacereal = 0;  // virtual and wall ticks when pacing began

uint32_t getTicks() {
  return virtualclock ? virtualticks : SDL_GetTicks();
}

double getTime() {
  return getTicks() / 1000.0;
}

void waitFrame(double oldTime, double frameDuration) {
  float time = getTime();
  while (time - oldTime < frameDuration) {
    time = getTime();
    takeEvent(event);
    if (event.type == SDL_QUIT) end();
    readKeys();
    if (actionDown(ACTION_ESCAPE)) end();
    delay(5);
  }
}

void delay(uint32_t ms) {
  if (!virtualclock) {
    SDL_Delay(ms);
    return;
  }
  virtualticks += ms;
  if (paced) {
    uint32_t due = pacereal + (virtualticks - pacebase);
    uint32_t now = SDL_GetTicks();
    if (int32_t(due - now) > 0) {
      SDL_Delay(due - now);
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
  pacereal = SDL_GetTicks();
}

void setVirtualTicks(uint32_t ticks) {
  virtualticks = ticks;
  pacebase = ticks;
  pacereal = SDL_GetTicks();
}

void useVirtualClock(bool on) {
  if (on && !virtualclock) virtualticks = SDL_GetTicks();
  virtualclock = on;
}

void advanceClock(uint32_t ms) {
  virtualticks += ms;
}

}  // namespace gfx
