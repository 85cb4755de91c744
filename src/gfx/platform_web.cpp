// The browser back end over Emscripten's SDL 1.2: the canvas, its keys and pad, the clock.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "gfx/internal.h"

// Emscripten's SDL keeps SDL 1.2's key state call but its headers no longer declare it.
extern "C" Uint8* SDL_GetKeyState(int* numkeys);

namespace gfx {
namespace platform {

// Emscripten's SDL numbers a key without a character as its SDL 2 scan code plus 1024.
enum WebSym {
  WEB_UP = 1106, WEB_DOWN = 1105, WEB_LEFT = 1104, WEB_RIGHT = 1103,
  WEB_LSHIFT = 1249, WEB_RSHIFT = 1253, WEB_LCTRL = 1248, WEB_RCTRL = 1252,
  WEB_LALT = 1250, WEB_RALT = 1254, WEB_F1 = 1082,
};

static const int syms[KEY_PAD_UP] = {
  WEB_UP, WEB_DOWN, WEB_LEFT, WEB_RIGHT, SDLK_SPACE, SDLK_RETURN, SDLK_ESCAPE, SDLK_TAB,
  SDLK_BACKSPACE, WEB_LSHIFT, WEB_RSHIFT, WEB_LCTRL, WEB_RCTRL, WEB_LALT, WEB_RALT,
  SDLK_a, SDLK_b, SDLK_c, SDLK_d, SDLK_e, SDLK_f, SDLK_g, SDLK_h, SDLK_i, SDLK_j, SDLK_k, SDLK_l,
  SDLK_m, SDLK_n, SDLK_o, SDLK_p, SDLK_q, SDLK_r, SDLK_s, SDLK_t, SDLK_u, SDLK_v, SDLK_w, SDLK_x,
  SDLK_y, SDLK_z,
  SDLK_0, SDLK_1, SDLK_2, SDLK_3, SDLK_4, SDLK_5, SDLK_6, SDLK_7, SDLK_8, SDLK_9, WEB_F1,
};
static_assert(sizeof(syms) / sizeof(syms[0]) == KEY_PAD_UP, "one sym per keyboard key");

static int keyfromsym(int sym) {
  for (int k = 0; k < KEY_PAD_UP; k++)
    if (syms[k] == sym) return k;
  return KEY_UNKNOWN;
}

// keyboard[] follows SDL's key state key by key, only where it changed, so a key held
// through setKeyHeld stays held until the real key moves.
static uint8_t lastsdl[KEY_PAD_UP];

static void followkeyboard() {
  int count = 0;
  const Uint8* state = SDL_GetKeyState(&count);
  // Emscripten's SDL leaves the count unset here; its state array holds every code below 2^16.
  if (count <= 0) count = 0x10000;
  for (int k = 0; k < KEY_PAD_UP; k++) {
    const uint8_t now = syms[k] < count ? state[syms[k]] : 0;
    if (now != lastsdl[k]) keyboard[k] = lastsdl[k] = now;
  }
}

// The browser's pad as SDL 1.2 numbers it: buttons 0, 1, 3, 6 and 7 are south, east, north,
// Back and Start.
static int padkeyofbutton(int button) {
  switch (button) {
    case 0: return KEY_PAD_SOUTH;
    case 1: return KEY_PAD_EAST;
    case 3: return KEY_PAD_NORTH;
    case 6: return KEY_PAD_BACK;
    case 7: return KEY_PAD_START;
    default: return KEY_UNKNOWN;
  }
}

static SDL_Surface* scr = nullptr;

bool start(std::string& error) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  if (SDL_Init(0xFFFF) < 0) {
    error = SDL_GetError();
    return false;
  }
  std::atexit(SDL_Quit);
  return true;
}

bool openDisplay(bool, int, const std::string& title, std::string& error) {
  // The page scales the canvas; the screen stays locked so its pixels are ours to write.
  scr = SDL_SetVideoMode(2 * w, 2 * h, 32, SDL_SWSURFACE);
  if (!scr) {
    error = SDL_GetError();
    return false;
  }
  SDL_LockSurface(scr);
  canvas.pixels = static_cast<uint32_t*>(scr->pixels);
  canvas.pitch = scr->pitch / 4;
  SDL_WM_SetCaption(title.c_str(), nullptr);
  SDL_ShowCursor(SDL_DISABLE);
  if (SDL_NumJoysticks() > 0 && SDL_JoystickOpen(0)) SDL_JoystickEventState(SDL_ENABLE);
  return true;
}

bool setFullscreen(bool, int) { return false; }  // the page already fills the browser's window

// Emscripten's SDL shows the locked screen on unlock, reading each pixel's bytes in canvas
// order (red first); ours hold 0xRRGGBB, so red and blue trade places around the copy. The
// page sets Module.screenIsReadOnly, so locking again keeps our pixels instead of the canvas's.
static void swapRedBlue() {
  uint32_t* p = static_cast<uint32_t*>(scr->pixels);
  for (size_t i = 0, n = size_t(scr->pitch / 4) * size_t(scr->h); i < n; i++)
    p[i] = ((p[i] & 0xFF) << 16) | (p[i] & 0xFF00) | ((p[i] >> 16) & 0xFF);
}

void present() {
  swapRedBlue();
  SDL_UnlockSurface(scr);
  SDL_LockSurface(scr);
  swapRedBlue();
}

void shownSize(int& width, int& height) {
  width = scr ? scr->w : 0;
  height = scr ? scr->h : 0;
}

uint32_t shownPixel(int x, int y) {
  if (!scr || x < 0 || y < 0 || x >= scr->w || y >= scr->h) return 0;
  return static_cast<uint32_t*>(scr->pixels)[y * (scr->pitch / 4) + x] & 0xFFFFFF;
}

void displaySize(int& width, int& height) { width = height = 0; }
void setIntegerScale(bool) {}
void setVsync(bool) {}  // the browser paces its own frames
void setPresentPath(PresentPath) {}
PresentPath presentPath() { return PRESENT_SURFACE; }

void pushEvent(const Event& e) {
  SDL_Event s{};
  s.type = SDL_USEREVENT;
  s.user.code = e.type;
  s.user.data1 = reinterpret_cast<void*>(intptr_t(e.key + 1) * 2 + intptr_t(e.down));
  s.user.data2 = reinterpret_cast<void*>(intptr_t(e.axis) * 65536 + intptr_t(e.value + 32768));
  SDL_PushEvent(&s);
}

void pushKey(int key, bool down, bool repeat) {
  if (repeat) return;  // Emscripten's SDL 1.2 sends no repeats
  SDL_Event s{};
  s.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  s.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  s.key.keysym.sym = SDLKey(key >= 0 && key < KEY_PAD_UP ? syms[key] : SDLK_UNKNOWN);
  SDL_PushEvent(&s);
}

// No pad of our own making in the browser.
int attachTestPad() { return -1; }
void testPadButton(int, int, bool) {}
void testPadAxis(int, int, int) {}
void detachTestPad(int) {}

static void translate(const SDL_Event& s, Event& e) {
  e = Event();
  switch (s.type) {
    case SDL_QUIT: e.type = EVENT_QUIT; break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      e.type = s.type == SDL_KEYDOWN ? EVENT_KEYDOWN : EVENT_KEYUP;
      e.key = keyfromsym(s.key.keysym.sym);
      e.down = s.type == SDL_KEYDOWN;
      break;
    case SDL_JOYHATMOTION:
      if (s.jhat.hat == 0) {
        e.type = EVENT_PADHAT;
        e.value = s.jhat.value;
      }
      break;
    case SDL_JOYAXISMOTION:
      e.type = EVENT_PADAXIS;
      e.axis = s.jaxis.axis;
      e.value = s.jaxis.value;
      break;
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
      if (padkeyofbutton(s.jbutton.button) != KEY_UNKNOWN) {
        e.type = EVENT_PADBUTTON;
        e.key = padkeyofbutton(s.jbutton.button);
        e.down = s.type == SDL_JOYBUTTONDOWN;
      }
      break;
    case SDL_USEREVENT: {
      const intptr_t a = reinterpret_cast<intptr_t>(s.user.data1);
      const intptr_t b = reinterpret_cast<intptr_t>(s.user.data2);
      e.type = EventType(s.user.code);
      e.key = int(a / 2) - 1;
      e.down = a & 1;
      e.axis = int(b / 65536);
      e.value = int(b % 65536) - 32768;
      break;
    }
    default: break;
  }
}

bool pollEvent(Event& e) {
  SDL_Event s;
  const bool got = SDL_PollEvent(&s);
  followkeyboard();
  if (got) translate(s, e);
  return got;
}

void quit() { SDL_Quit(); }

uint32_t ticks() { return SDL_GetTicks(); }
void sleep(uint32_t ms) { SDL_Delay(ms); }

}  // namespace platform
}  // namespace gfx
