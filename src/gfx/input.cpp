// Keys, the gamepad, the event queue and the action bindings over SDL 1.2.
#include "gfx/gfx.h"

#include <SDL.h>
#include <cstdlib>
#include <cstring>

#include "gfx/internal.h"

namespace gfx {

SDL_Event event;
static uint8_t* inkeys = nullptr;  // set by readKeys: SDL's key state, or a replay's
static bool reported[KEY_COUNT];   // per key: this press was already reported

// ---- The key table: one row per gfx key, in the order of the enum ----------------------

struct KeyRow { Key key; int sdl; const char* name; };

#ifdef __EMSCRIPTEN__
// Emscripten's SDL numbers a key without a character as its SDL 2 scan code plus 1024.
enum WebSym {
  WEB_UP = 1106, WEB_DOWN = 1105, WEB_LEFT = 1104, WEB_RIGHT = 1103,
  WEB_LSHIFT = 1249, WEB_RSHIFT = 1253, WEB_LCTRL = 1248, WEB_RCTRL = 1252,
  WEB_LALT = 1250, WEB_RALT = 1254, WEB_F1 = 1082,
};
#define SYM(native, web) web
#else
#define SYM(native, web) native
#endif

constexpr KeyRow keytable[] = {
  {KEY_UP,        SYM(SDLK_UP, WEB_UP),         "up"},
  {KEY_DOWN,      SYM(SDLK_DOWN, WEB_DOWN),     "down"},
  {KEY_LEFT,      SYM(SDLK_LEFT, WEB_LEFT),     "left"},
  {KEY_RIGHT,     SYM(SDLK_RIGHT, WEB_RIGHT),   "right"},
  {KEY_SPACE,     SDLK_SPACE,     "space"},
  {KEY_RETURN,    SDLK_RETURN,    "return"},
  {KEY_ESCAPE,    SDLK_ESCAPE,    "escape"},
  {KEY_TAB,       SDLK_TAB,       "tab"},
  {KEY_BACKSPACE, SDLK_BACKSPACE, "backspace"},
  {KEY_LSHIFT,    SYM(SDLK_LSHIFT, WEB_LSHIFT), "lshift"},
  {KEY_RSHIFT,    SYM(SDLK_RSHIFT, WEB_RSHIFT), "rshift"},
  {KEY_LCTRL,     SYM(SDLK_LCTRL, WEB_LCTRL),   "lctrl"},
  {KEY_RCTRL,     SYM(SDLK_RCTRL, WEB_RCTRL),   "rctrl"},
  {KEY_LALT,      SYM(SDLK_LALT, WEB_LALT),     "lalt"},
  {KEY_RALT,      SYM(SDLK_RALT, WEB_RALT),     "ralt"},
  {KEY_A,         SDLK_a,         "a"},
  {KEY_B,         SDLK_b,         "b"},
  {KEY_C,         SDLK_c,         "c"},
  {KEY_D,         SDLK_d,         "d"},
  {KEY_E,         SDLK_e,         "e"},
  {KEY_F,         SDLK_f,         "f"},
  {KEY_G,         SDLK_g,         "g"},
  {KEY_H,         SDLK_h,         "h"},
  {KEY_I,         SDLK_i,         "i"},
  {KEY_J,         SDLK_j,         "j"},
  {KEY_K,         SDLK_k,         "k"},
  {KEY_L,         SDLK_l,         "l"},
  {KEY_M,         SDLK_m,         "m"},
  {KEY_N,         SDLK_n,         "n"},
  {KEY_O,         SDLK_o,         "o"},
  {KEY_P,         SDLK_p,         "p"},
  {KEY_Q,         SDLK_q,         "q"},
  {KEY_R,         SDLK_r,         "r"},
  {KEY_S,         SDLK_s,         "s"},
  {KEY_T,         SDLK_t,         "t"},
  {KEY_U,         SDLK_u,         "u"},
  {KEY_V,         SDLK_v,         "v"},
  {KEY_W,         SDLK_w,         "w"},
  {KEY_X,         SDLK_x,         "x"},
  {KEY_Y,         SDLK_y,         "y"},
  {KEY_Z,         SDLK_z,         "z"},
  {KEY_0,         SDLK_0,         "0"},
  {KEY_1,         SDLK_1,         "1"},
  {KEY_2,         SDLK_2,         "2"},
  {KEY_3,         SDLK_3,         "3"},
  {KEY_4,         SDLK_4,         "4"},
  {KEY_5,         SDLK_5,         "5"},
  {KEY_6,         SDLK_6,         "6"},
  {KEY_7,         SDLK_7,         "7"},
  {KEY_8,         SDLK_8,         "8"},
  {KEY_9,         SDLK_9,         "9"},
  {KEY_F1,        SYM(SDLK_F1, WEB_F1), "f1"},
  {KEY_PAD_UP,    SDLK_UNKNOWN,   "pad_up"},
  {KEY_PAD_DOWN,  SDLK_UNKNOWN,   "pad_down"},
  {KEY_PAD_LEFT,  SDLK_UNKNOWN,   "pad_left"},
  {KEY_PAD_RIGHT, SDLK_UNKNOWN,   "pad_right"},
  {KEY_PAD_SOUTH, SDLK_UNKNOWN,   "pad_south"},
  {KEY_PAD_EAST,  SDLK_UNKNOWN,   "pad_east"},
  {KEY_PAD_START, SDLK_UNKNOWN,   "pad_start"},
  {KEY_PAD_BACK,  SDLK_UNKNOWN,   "pad_back"},
  {KEY_PAD_NORTH, SDLK_UNKNOWN,   "pad_north"},
};
static_assert(sizeof(keytable) / sizeof(keytable[0]) == KEY_COUNT, "one row per key");

constexpr bool rowsinorder() {
  for (int i = 0; i < KEY_COUNT; i++)
    if (keytable[i].key != i) return false;
  return true;
}
static_assert(rowsinorder(), "row i holds key i");

static bool valid(int key) { return key >= 0 && key < KEY_COUNT; }
static bool padkey(int key) { return key >= KEY_PAD_UP && key < KEY_COUNT; }

int keyFromName(const std::string& name) {
  for (const KeyRow& row : keytable)
    if (name == row.name) return row.key;
  if (name == "enter") return KEY_RETURN;
  if (name == "esc") return KEY_ESCAPE;
  return KEY_UNKNOWN;
}

std::string keyName(int key) { return valid(key) ? keytable[key].name : "unknown"; }

int keyFromSdl(int sym) {
  if (sym == SDLK_UNKNOWN) return KEY_UNKNOWN;
  for (const KeyRow& row : keytable)
    if (row.sdl == sym) return row.key;
  return KEY_UNKNOWN;
}

int sdlFromKey(int key) { return valid(key) ? keytable[key].sdl : SDLK_UNKNOWN; }

// ---- The gamepad ----------------------------------------------------------------------

const int STICK_DEAD = 16384;  // half the stick's travel before it counts as a press
const int BUTTON_SOUTH = 0, BUTTON_EAST = 1, BUTTON_START = 7, BUTTON_BACK = 6, BUTTON_NORTH = 3;

static bool hatheld[4], stickheld[4];  // [0] up [1] down [2] left [3] right
static bool buttonheld[KEY_COUNT - KEY_PAD_SOUTH];  // in the order of the pad keys from south

static bool padheld(int key) {
  if (key <= KEY_PAD_RIGHT) return hatheld[key - KEY_PAD_UP] || stickheld[key - KEY_PAD_UP];
  return buttonheld[key - KEY_PAD_SOUTH];
}

void openGamepad() {
  if (SDL_NumJoysticks() <= 0) return;
  if (SDL_JoystickOpen(0)) SDL_JoystickEventState(SDL_ENABLE);
}

void releasePad() {
  std::memset(hatheld, 0, sizeof hatheld);
  std::memset(stickheld, 0, sizeof stickheld);
  std::memset(buttonheld, 0, sizeof buttonheld);
}

int padEvent(const SDL_Event& e) {
  bool before[KEY_COUNT - KEY_PAD_UP];
  for (int k = KEY_PAD_UP; k < KEY_COUNT; k++) before[k - KEY_PAD_UP] = padheld(k);
  if (e.type == SDL_JOYHATMOTION && e.jhat.hat == 0) {
    hatheld[0] = e.jhat.value & SDL_HAT_UP;
    hatheld[1] = e.jhat.value & SDL_HAT_DOWN;
    hatheld[2] = e.jhat.value & SDL_HAT_LEFT;
    hatheld[3] = e.jhat.value & SDL_HAT_RIGHT;
  } else if (e.type == SDL_JOYAXISMOTION && e.jaxis.axis <= 1) {
    bool* lowhigh = stickheld + (e.jaxis.axis == 0 ? 2 : 0);  // x: left, right; y: up, down
    lowhigh[0] = e.jaxis.value < -STICK_DEAD;
    lowhigh[1] = e.jaxis.value > STICK_DEAD;
  } else if (e.type == SDL_JOYBUTTONDOWN || e.type == SDL_JOYBUTTONUP) {
    bool down = e.type == SDL_JOYBUTTONDOWN;
    if (e.jbutton.button == BUTTON_SOUTH) buttonheld[0] = down;
    if (e.jbutton.button == BUTTON_EAST) buttonheld[1] = down;
    if (e.jbutton.button == BUTTON_START) buttonheld[2] = down;
    if (e.jbutton.button == BUTTON_BACK) buttonheld[3] = down;
    if (e.jbutton.button == BUTTON_NORTH) buttonheld[4] = down;
  } else {
    return KEY_UNKNOWN;
  }
  for (int k = KEY_PAD_UP; k < KEY_COUNT; k++)
    if (padheld(k) && !before[k - KEY_PAD_UP]) return k;
  return KEY_UNKNOWN;
}

// ---- Keys and events ------------------------------------------------------------------

void readKeys() {
  inkeys = heldKeys();
}

bool keyDown(int key) {
  if (!valid(key)) return false;
  if (padkey(key)) return padheld(key);
  return inkeys != nullptr && inkeys[keytable[key].sdl] != 0;
}

bool keyPressed(int key) {
  if (!valid(key)) return false;
  bool& was = reported[key];
  if (keyDown(key)) {
    if (was) return false;
    was = true;
    return true;
  }
  was = false;
  return false;
}

void forgetPresses() { std::memset(reported, 0, sizeof reported); }

bool done(bool quit_if_esc, bool delay) {
  if (delay) gfx::delay(5);
  if (!takeEvent(event)) return false;
  readKeys();
  if (quit_if_esc && actionDown(ACTION_ESCAPE)) return true;
  return event.type == SDL_QUIT;
}

void end() {
  SDL_Quit();
  std::exit(1);
}

void flushEvents() {
  while (takeEvent(event)) {
  }
}

EventKind nextEvent(int& key) {
  if (!takeEvent(event)) return EV_NONE;
  if (event.type == SDL_QUIT) return EV_QUIT;
  if (event.type == SDL_KEYDOWN) {
    key = keyFromSdl(event.key.keysym.sym);
    return EV_KEYDOWN;
  }
  if (padpressed != KEY_UNKNOWN) {
    key = padpressed;
    return EV_KEYDOWN;
  }
  return EV_OTHER;
}

// ---- Actions --------------------------------------------------------------------------

const int MAXBOUND = 8;  // keys per action

struct Binding { int keys[MAXBOUND]; int count; };

static const Binding defaults[ACTION_COUNT] = {
  {{KEY_UP, KEY_PAD_UP}, 2},                   // forward
  {{KEY_DOWN, KEY_PAD_DOWN}, 2},               // back
  {{KEY_LEFT, KEY_PAD_LEFT}, 2},               // left
  {{KEY_RIGHT, KEY_PAD_RIGHT}, 2},             // right
  {{KEY_Z, KEY_SPACE, KEY_PAD_SOUTH}, 3},      // use
  {{KEY_ESCAPE, KEY_PAD_EAST, KEY_PAD_START}, 3},  // escape
  {{KEY_TAB, KEY_PAD_BACK}, 2},                // map
  {{KEY_H, KEY_PAD_NORTH}, 2},                 // history
};
static const char* actionnames[ACTION_COUNT] = {"forward", "back", "left", "right", "use",
                                                "escape", "map", "history"};
static Binding bindings[ACTION_COUNT] = {defaults[0], defaults[1], defaults[2], defaults[3],
                                         defaults[4], defaults[5], defaults[6], defaults[7]};

int actionFromName(const std::string& name) {
  for (int a = 0; a < ACTION_COUNT; a++)
    if (name == actionnames[a]) return a;
  return -1;
}

bool actionDown(Action action) {
  const Binding& b = bindings[action];
  for (int i = 0; i < b.count; i++)
    if (keyDown(b.keys[i])) return true;
  return false;
}

// Stops at the first key that reports a press, as "keyPressed(z) || keyPressed(space)" did:
// the keys after it keep their memory for the next call.
bool actionPressed(Action action) {
  const Binding& b = bindings[action];
  for (int i = 0; i < b.count; i++)
    if (keyPressed(b.keys[i])) return true;
  return false;
}

int actionOfKey(int key) {
  for (int a = 0; a < ACTION_COUNT; a++)
    for (int i = 0; i < bindings[a].count; i++)
      if (bindings[a].keys[i] == key) return a;
  return -1;
}

void unbindKey(int key) {
  for (Binding& b : bindings) {
    int n = 0;
    for (int i = 0; i < b.count; i++)
      if (b.keys[i] != key) b.keys[n++] = b.keys[i];
    b.count = n;
  }
}

void bindKey(Action action, int key) {
  if (!valid(key) || action < 0 || action >= ACTION_COUNT) return;
  unbindKey(key);
  Binding& b = bindings[action];
  if (b.count < MAXBOUND) b.keys[b.count++] = key;
}

void resetBindings() {
  for (int a = 0; a < ACTION_COUNT; a++) bindings[a] = defaults[a];
}

// ---- Input without a keyboard or pad ----------------------------------------------------

void setKeyHeld(int key, bool held) {
  if (!valid(key)) return;
  if (padkey(key)) {
    if (key <= KEY_PAD_RIGHT) hatheld[key - KEY_PAD_UP] = held;
    else buttonheld[key - KEY_PAD_SOUTH] = held;
    return;
  }
  SDL_GetKeyState(nullptr)[keytable[key].sdl] = held ? 1 : 0;
}

void resetInput() {
  releaseKeys();
  forgetPresses();
  resetBindings();
  inkeys = nullptr;
  event = SDL_Event();
  resetReplay();
}

void releaseKeys() {
  int count = 0;
  uint8_t* k = SDL_GetKeyState(&count);
  std::memset(k, 0, count);
  releasePad();
}

static void pushkey(int key, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = SDLKey(sdlFromKey(key));
  SDL_PushEvent(&e);
}

void pushKeyDown(int key) { pushkey(key, true); }
void pushKeyUp(int key) { pushkey(key, false); }

void pushQuit() {
  SDL_Event e{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
}

void pushJoyAxis(int axis, int value) {
  SDL_Event e{};
  e.type = SDL_JOYAXISMOTION;
  e.jaxis.axis = uint8_t(axis);
  e.jaxis.value = int16_t(value);
  SDL_PushEvent(&e);
}

void pushJoyHat(int value) {
  SDL_Event e{};
  e.type = SDL_JOYHATMOTION;
  e.jhat.value = uint8_t(value);
  SDL_PushEvent(&e);
}

void pushJoyButton(int button, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
  e.jbutton.button = uint8_t(button);
  e.jbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
  SDL_PushEvent(&e);
}

}  // namespace gfx
