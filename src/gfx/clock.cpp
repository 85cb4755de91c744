// Time: SDL's milliseconds or a virtual clock that only moves on delay().
#include "gfx/gfx.h"

#include <SDL.h>

#include "gfx/internal.h"

namespace gfx {

void (*delayhook)(uint32_t ticks) = nullptr;
static bool virtualclock = false;
static uint32_t virtualticks = 0;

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
    SDL_PollEvent(&event);
    if (event.type == SDL_QUIT) end();
    readKeys();
    if (inkeys[SDLK_ESCAPE]) end();
    delay(5);
  }
}

void delay(uint32_t ms) {
  if (!virtualclock) {
    SDL_Delay(ms);
    return;
  }
  virtualticks += ms;
  if (delayhook) delayhook(virtualticks);
}

void useVirtualClock(bool on) {
  if (on && !virtualclock) virtualticks = SDL_GetTicks();
  virtualclock = on;
}

void advanceClock(uint32_t ms) {
  virtualticks += ms;
}

}  // namespace gfx
