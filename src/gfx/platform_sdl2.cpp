// The native back end over SDL 2: the window, its keys and pads, the clock.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "gfx/internal.h"

namespace gfx {
namespace platform {

// ---- Keys -------------------------------------------------------------------------------

static const SDL_Keycode keycodes[KEY_PAD_UP] = {
  SDLK_UP, SDLK_DOWN, SDLK_LEFT, SDLK_RIGHT, SDLK_SPACE, SDLK_RETURN, SDLK_ESCAPE, SDLK_TAB,
  SDLK_BACKSPACE, SDLK_LSHIFT, SDLK_RSHIFT, SDLK_LCTRL, SDLK_RCTRL, SDLK_LALT, SDLK_RALT,
  SDLK_a, SDLK_b, SDLK_c, SDLK_d, SDLK_e, SDLK_f, SDLK_g, SDLK_h, SDLK_i, SDLK_j, SDLK_k, SDLK_l,
  SDLK_m, SDLK_n, SDLK_o, SDLK_p, SDLK_q, SDLK_r, SDLK_s, SDLK_t, SDLK_u, SDLK_v, SDLK_w, SDLK_x,
  SDLK_y, SDLK_z,
  SDLK_0, SDLK_1, SDLK_2, SDLK_3, SDLK_4, SDLK_5, SDLK_6, SDLK_7, SDLK_8, SDLK_9, SDLK_F1,
};
static_assert(sizeof(keycodes) / sizeof(keycodes[0]) == KEY_PAD_UP, "one code per keyboard key");

static int keyfromcode(SDL_Keycode code) {
  for (int k = 0; k < KEY_PAD_UP; k++)
    if (keycodes[k] == code) return k;
  return KEY_UNKNOWN;
}

// SDL's own key state changes as events arrive; keyboard[] follows it key by key, only where
// it changed, so a key held through setKeyHeld stays held until the real key moves.
static uint8_t lastsdl[KEY_PAD_UP];

static void followkeyboard() {
  int count = 0;
  const Uint8* state = SDL_GetKeyboardState(&count);
  for (int k = 0; k < KEY_PAD_UP; k++) {
    const SDL_Scancode sc = SDL_GetScancodeFromKey(keycodes[k]);
    const uint8_t now = sc > SDL_SCANCODE_UNKNOWN && sc < count ? state[sc] : 0;
    if (now != lastsdl[k]) keyboard[k] = lastsdl[k] = now;
  }
}

// ---- Pads -------------------------------------------------------------------------------

static SDL_GameController* pad = nullptr;  // the pad that drives the game: the first connected
static SDL_JoystickID padid = -1;

static void openfirstpad() {
  for (int i = 0; i < SDL_NumJoysticks() && !pad; i++) {
    if (!SDL_IsGameController(i)) continue;
    pad = SDL_GameControllerOpen(i);
    if (pad) padid = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
  }
}

static int padkeyofbutton(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return KEY_PAD_SOUTH;
    case SDL_CONTROLLER_BUTTON_B: return KEY_PAD_EAST;
    case SDL_CONTROLLER_BUTTON_X: return KEY_PAD_WEST;
    case SDL_CONTROLLER_BUTTON_Y: return KEY_PAD_NORTH;
    case SDL_CONTROLLER_BUTTON_BACK: return KEY_PAD_BACK;
    case SDL_CONTROLLER_BUTTON_START: return KEY_PAD_START;
    case SDL_CONTROLLER_BUTTON_GUIDE: return KEY_PAD_GUIDE;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return KEY_PAD_UP;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return KEY_PAD_DOWN;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return KEY_PAD_LEFT;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return KEY_PAD_RIGHT;
    default: return KEY_UNKNOWN;
  }
}

// ---- The display ------------------------------------------------------------------------

static SDL_Window* window = nullptr;
static SDL_Surface* surface = nullptr;   // the window's surface, on the surface path
static SDL_Renderer* renderer = nullptr; // on the texture path
static SDL_Texture* texture = nullptr;
static std::vector<uint32_t> own;        // the canvas when it cannot be the shown surface itself
static Scaler scaler;
static int desktopw = 0, desktoph = 0;
static int windowscale = 2;
static bool fullscreenon = false, togglewanted = false;
static bool vsync = false;
static int placedw = -1, placedh = -1;   // the shown size the picture was last placed for
static PresentPath path = PRESENT_SURFACE;
static Uint32 usertype = 0;              // the event type pushEvent uses

static bool canvasisshown() { return surface && canvas.pixels == surface->pixels; }

// The picture into our own memory, where it survives the shown surface going away.
static void keepcanvas() {
  const int pw = 2 * w, ph = 2 * h;
  if (own.empty()) own.assign(size_t(pw) * ph, 0);
  if (canvas.pixels && canvas.pixels != own.data())
    for (int y = 0; y < ph; y++)
      std::memcpy(&own[size_t(y) * pw], canvas.pixels + size_t(y) * canvas.pitch, 4 * size_t(pw));
  canvas.pixels = own.data();
  canvas.pitch = pw;
}

static bool xrgb(const SDL_Surface* s) {
  return s->format->BytesPerPixel == 4 && s->format->Rmask == 0xFF0000 &&
         s->format->Gmask == 0xFF00 && s->format->Bmask == 0xFF;
}

// After the window changed size or path: where the picture goes and what the game draws on.
// A surface of the picture's own size and byte order is drawn on directly.
static bool bindsurface() {
  if (path == PRESENT_TEXTURE) {
    keepcanvas();
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer, &ow, &oh);
    placePicture(scaler, ow, oh);
    placedw = ow;
    placedh = oh;
    return true;
  }
  if (canvasisshown()) keepcanvas();  // the old surface goes when SDL makes the new one
  surface = SDL_GetWindowSurface(window);
  if (!surface) return false;
  placedw = surface->w;
  placedh = surface->h;
  if (surface->w == 2 * w && surface->h == 2 * h && xrgb(surface) && surface->pitch % 4 == 0) {
    uint32_t* to = static_cast<uint32_t*>(surface->pixels);
    const int pitch = surface->pitch / 4;
    if (canvas.pixels)
      for (int y = 0; y < 2 * h; y++)
        std::memcpy(to + size_t(y) * pitch, canvas.pixels + size_t(y) * canvas.pitch, 8 * size_t(w));
    canvas.pixels = to;
    canvas.pitch = pitch;
    return true;
  }
  keepcanvas();
  placePicture(scaler, surface->w, surface->h);
  SDL_FillRect(surface, nullptr, 0);
  return true;
}

static bool maketexturepath(std::string& error) {
  renderer = SDL_CreateRenderer(window, -1, vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
  if (!renderer) {
    error = SDL_GetError();
    return false;
  }
  texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                              2 * w, 2 * h);
  if (!texture) {
    error = SDL_GetError();
    return false;
  }
  return true;
}

bool start(std::string& error) {
  // SDL's own sound is never opened (ours goes through OpenAL).
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  // Without this, a poll can end at the mark SDL leaves at the end of each pump and report an
  // empty queue while events pushed after the mark wait behind it.
  SDL_SetHint(SDL_HINT_POLL_SENTINEL, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) < 0) {
    error = SDL_GetError();
    return false;
  }
  // With no display to be found SDL falls back on drivers that draw where nobody sees it, and
  // the game would run unseen until killed. Those are for tests and tools that ask for them.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  for (const char* unseen : {"offscreen", "dummy", "evdev"})
    if (driver && !SDL_strcmp(driver, unseen) && !(asked && *asked)) {
      error = "no display";
      SDL_Quit();
      return false;
    }
  // Under X the window surface is X's own image, ours to fill; SDL would otherwise back it with
  // a renderer of its own and copy each frame through it, several times slower under software
  // X. Wayland has no such image: there SDL's renderer is the only window surface there is,
  // and refusing it leaves no picture at all.
  if (driver && !SDL_strcmp(driver, "x11")) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  std::atexit(SDL_Quit);
  usertype = SDL_RegisterEvents(1);
  return true;
}

bool openDisplay(bool fullscreen, int scale, const std::string& title, std::string& error) {
  windowscale = scale;
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
    desktopw = mode.w;
    desktoph = mode.h;
  }
  const Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | (fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                            windowscale * w, windowscale * h, flags);
  if (!window) {
    error = SDL_GetError();
    return false;
  }
  // Vsync is the renderer's: a window surface has none.
  if (vsync) path = PRESENT_TEXTURE;
  if (path == PRESENT_TEXTURE && !maketexturepath(error)) return false;
  if (!bindsurface()) {
    error = SDL_GetError();
    return false;
  }
  fullscreenon = fullscreen;
  SDL_ShowCursor(SDL_DISABLE);
  SDL_StopTextInput();  // keys only: no text events between them
  openfirstpad();
  return true;
}

bool setFullscreen(bool on, int scale) {
  if (!window) return false;
  windowscale = scale;
  if (SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) return false;
  // Back in a window at the scale asked for; SDL puts it back where it was.
  if (!on) SDL_SetWindowSize(window, windowscale * w, windowscale * h);
  fullscreenon = on;
  return bindsurface();
}

void setIntegerScale(bool on) {
  scaler.integer = on;
  if (window) bindsurface();
}

void setVsync(bool on) {
  vsync = on;
  if (!window) return;
  if (renderer) {
    SDL_RenderSetVSync(renderer, on ? 1 : 0);
  } else if (on) {
    std::string error;
    keepcanvas();
    surface = nullptr;
#if SDL_VERSION_ATLEAST(2, 28, 0)
    SDL_DestroyWindowSurface(window);  // from 2.28 a renderer refuses a window with a surface
#endif
    path = PRESENT_TEXTURE;
    if (!maketexturepath(error)) std::fprintf(stderr, "orlena: no vsync: %s\n", error.c_str());
    bindsurface();
  }
}

void setPresentPath(PresentPath p) { path = p; }
PresentPath presentPath() { return path; }

// The window's or renderer's size differs from the one the picture was placed for.
static bool shownchanged() {
  int sw = 0, sh = 0;
  if (path == PRESENT_TEXTURE) SDL_GetRendererOutputSize(renderer, &sw, &sh);
  else SDL_GetWindowSize(window, &sw, &sh);
  return sw != placedw || sh != placedh;
}

static void drawtexture() {
  SDL_UpdateTexture(texture, nullptr, canvas.pixels, 4 * canvas.pitch);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  const SDL_Rect to = {scaler.fit.x, scaler.fit.y, scaler.fit.w, scaler.fit.h};
  SDL_RenderCopy(renderer, texture, nullptr, &to);
}

void present() {
  if (togglewanted) {
    togglewanted = false;
    toggleFullscreen();
  }
  if (!window) return;
  if (shownchanged()) bindsurface();
  if (path == PRESENT_TEXTURE) {
    drawtexture();
    SDL_RenderPresent(renderer);
    return;
  }
  if (!surface) return;
  if (!canvasisshown())
    scalePicture(scaler, canvas.pixels, canvas.pitch, static_cast<uint32_t*>(surface->pixels),
                 surface->pitch / 4);
  SDL_UpdateWindowSurface(window);
}

void shownSize(int& width, int& height) {
  width = height = 0;
  if (path == PRESENT_TEXTURE && renderer) SDL_GetRendererOutputSize(renderer, &width, &height);
  else if (surface) width = surface->w, height = surface->h;
}

uint32_t shownPixel(int x, int y) {
  int sw = 0, sh = 0;
  shownSize(sw, sh);
  if (x < 0 || y < 0 || x >= sw || y >= sh) return 0;
  if (path == PRESENT_TEXTURE) {
    // What the renderer draws, read before it is presented.
    drawtexture();
    uint32_t p = 0;
    const SDL_Rect one = {x, y, 1, 1};
    SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_RGB888, &p, 4);
    return p & 0xFFFFFF;
  }
  return static_cast<uint32_t*>(surface->pixels)[y * (surface->pitch / 4) + x] & 0xFFFFFF;
}

void displaySize(int& width, int& height) {
  width = desktopw;
  height = desktoph;
}

// ---- Events -----------------------------------------------------------------------------

void pushEvent(const Event& e) {
  SDL_Event s{};
  s.type = usertype;
  s.user.code = e.type;
  s.user.data1 = reinterpret_cast<void*>(intptr_t(e.key + 1) * 2 + intptr_t(e.down));
  s.user.data2 = reinterpret_cast<void*>(intptr_t(e.axis) << 32 | intptr_t(uint32_t(e.value)));
  SDL_PushEvent(&s);
}

void pushKey(int key, bool down, bool repeat) {
  SDL_Event s{};
  s.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  s.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  s.key.repeat = repeat ? 1 : 0;
  s.key.keysym.sym = key >= 0 && key < KEY_PAD_UP ? keycodes[key] : SDLK_UNKNOWN;
  s.key.keysym.scancode = SDL_GetScancodeFromKey(s.key.keysym.sym);
  if (window) s.key.windowID = SDL_GetWindowID(window);
  SDL_PushEvent(&s);
}

// SDL's virtual joystick, made as a game controller: SDL maps its buttons and axes in the
// order of SDL's own button and axis lists.
int attachTestPad() {
  const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER,
                                              SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
  if (index < 0) return -1;
  SDL_Joystick* joy = SDL_JoystickOpen(index);
  return joy ? SDL_JoystickInstanceID(joy) : -1;
}

static const SDL_GameControllerButton padbuttons[] = {
  SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_BUTTON_DPAD_LEFT,
  SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_B,
  SDL_CONTROLLER_BUTTON_START, SDL_CONTROLLER_BUTTON_BACK, SDL_CONTROLLER_BUTTON_Y,
  SDL_CONTROLLER_BUTTON_X, SDL_CONTROLLER_BUTTON_GUIDE,
};
static_assert(sizeof(padbuttons) / sizeof(padbuttons[0]) == KEY_COUNT - KEY_PAD_UP,
              "one button per pad key, in their order");

void testPadButton(int id, int padkey, bool down) {
  SDL_Joystick* joy = SDL_JoystickFromInstanceID(id);
  if (joy && padkey >= KEY_PAD_UP && padkey < KEY_COUNT)
    SDL_JoystickSetVirtualButton(joy, padbuttons[padkey - KEY_PAD_UP], down ? 1 : 0);
}

void testPadAxis(int id, int axis, int value) {
  SDL_Joystick* joy = SDL_JoystickFromInstanceID(id);
  if (joy && (axis == 0 || axis == 1))
    SDL_JoystickSetVirtualAxis(joy, axis == 0 ? SDL_CONTROLLER_AXIS_LEFTX : SDL_CONTROLLER_AXIS_LEFTY,
                               Sint16(value));
}

void detachTestPad(int id) {
  SDL_Joystick* joy = SDL_JoystickFromInstanceID(id);
  if (!joy) return;
  for (int i = 0; i < SDL_NumJoysticks(); i++)
    if (SDL_JoystickGetDeviceInstanceID(i) == id) {
      SDL_JoystickClose(joy);
      SDL_JoystickDetachVirtual(i);
      return;
    }
}

// One SDL event in the game's terms; false for those the game never sees.
static bool translate(const SDL_Event& s, Event& e) {
  e = Event();
  switch (s.type) {
    case SDL_QUIT: e.type = EVENT_QUIT; return true;
    case SDL_KEYDOWN:
      if (s.key.keysym.sym == SDLK_RETURN && (s.key.keysym.mod & KMOD_ALT)) {
        togglewanted = true;  // acted on at the next present, between frames
        return false;
      }
      if (s.key.repeat) return false;  // a held key's repeat is never a new press
      e.type = EVENT_KEYDOWN;
      e.key = keyfromcode(s.key.keysym.sym);
      e.down = true;
      return true;
    case SDL_KEYUP:
      e.type = EVENT_KEYUP;
      e.key = keyfromcode(s.key.keysym.sym);
      return true;
    case SDL_CONTROLLERDEVICEADDED:
      if (!pad) openfirstpad();
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (!pad || s.cdevice.which != padid) return true;
      SDL_GameControllerClose(pad);
      pad = nullptr;
      padid = -1;
      openfirstpad();  // another pad still plugged in drives from now on
      e.type = EVENT_PADGONE;
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (pad && s.cbutton.which == padid && padkeyofbutton(s.cbutton.button) != KEY_UNKNOWN) {
        e.type = EVENT_PADBUTTON;
        e.key = padkeyofbutton(s.cbutton.button);
        e.down = s.type == SDL_CONTROLLERBUTTONDOWN;
      }
      return true;
    case SDL_CONTROLLERAXISMOTION:
      if (pad && s.caxis.which == padid && s.caxis.axis <= SDL_CONTROLLER_AXIS_LEFTY) {
        e.type = EVENT_PADAXIS;
        e.axis = s.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX ? 0 : 1;
        e.value = s.caxis.value;
      }
      return true;
    case SDL_WINDOWEVENT:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
      return true;
    default:
      if (s.type == usertype) {
        e.type = EventType(s.user.code);
        e.key = int(reinterpret_cast<intptr_t>(s.user.data1) >> 1) - 1;
        e.down = reinterpret_cast<intptr_t>(s.user.data1) & 1;
        e.axis = int(reinterpret_cast<intptr_t>(s.user.data2) >> 32);
        e.value = int32_t(uint32_t(reinterpret_cast<intptr_t>(s.user.data2)));
        return true;
      }
      return false;  // raw joystick twins of the pad's events, text, devices, clipboard...
  }
}

bool pollEvent(Event& e) {
  SDL_Event s;
  for (;;) {
    const bool got = SDL_PollEvent(&s);
    followkeyboard();
    if (!got) return false;
    if (translate(s, e)) return true;
  }
}

void quit() { SDL_Quit(); }

// ---- The clock --------------------------------------------------------------------------

uint32_t ticks() { return SDL_GetTicks(); }
void sleep(uint32_t ms) { SDL_Delay(ms); }

}  // namespace platform
}  // namespace gfx
