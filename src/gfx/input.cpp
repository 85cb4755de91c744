// Keyboard state and the event queue over SDL 1.2.
#include "gfx/gfx.h"

#include <SDL.h>
#include <cstdlib>

#include "gfx/internal.h"

namespace gfx {

uint8_t* inkeys = nullptr;
std::map<int, bool> keypressed;
SDL_Event event;

void readKeys() {
  inkeys = SDL_GetKeyState(nullptr);
}

bool keyDown(int key) {
  return inkeys != nullptr && inkeys[key] != 0;
}

bool keyPressed(int key) {
  bool& reported = keypressed[key];  // a new entry starts false
  if (keyDown(key)) {
    if (reported) return false;
    reported = true;
    return true;
  }
  reported = false;
  return false;
}

bool done(bool quit_if_esc, bool delay) {
  if (delay) gfx::delay(5);
  if (!SDL_PollEvent(&event)) return false;
  readKeys();
  if (quit_if_esc && inkeys[SDLK_ESCAPE]) return true;
  return event.type == SDL_QUIT;
}

void end() {
  SDL_Quit();
  std::exit(1);
}

void flushEvents() {
  while (SDL_PollEvent(&event)) {
  }
}

EventKind nextEvent(int& key) {
  if (!SDL_PollEvent(&event)) return EV_NONE;
  if (event.type == SDL_QUIT) return EV_QUIT;
  if (event.type == SDL_KEYDOWN) {
    key = event.key.keysym.sym;
    return EV_KEYDOWN;
  }
  return EV_OTHER;
}

}  // namespace gfx
