// The browser back end: the page's canvas, its keys and the Gamepad API, the clock.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <cstring>
#include <deque>
#include <vector>

#include "gfx/internal.h"

// The page's sleep (tools/web/sleep.js): a return to the browser until the time is up.
extern "C" void orlena_sleep(uint32_t ms);

// Shows the pixels on the page's canvas, whose bytes they already hold in its order. The
// ImageData lies over the program's memory, so the browser's own copy is the only one; it is
// made again when that memory grows and moves.
EM_JS(void, webshow, (const void* pixels, int width, int height), {
  const canvas = Module['canvas'];
  if (!canvas) return;  // node, with no page
  let shown = Module['orlenaShown'];
  if (!shown || shown.data.buffer !== HEAPU8.buffer || shown.data.byteOffset !== pixels) {
    const bytes = new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4);
    shown = new ImageData(bytes, width, height);
    Module['orlenaShown'] = shown;
    Module['orlenaContext'] = canvas.getContext('2d');
  }
  Module['orlenaContext'].putImageData(shown, 0, 0);
});

EM_JS(void, websize, (int width, int height), {
  const canvas = Module['canvas'];
  if (canvas.width !== width) canvas.width = width;
  if (canvas.height !== height) canvas.height = height;
});

EM_JS(int, webonpage, (), { return typeof document !== 'undefined' && !!Module['canvas']; });

EM_JS(void, webtitle, (const char* title), { document.title = UTF8ToString(title); });

namespace gfx {
namespace platform {

static const char* const CANVAS = "#screen";

// ---- Keys -------------------------------------------------------------------------------

// The browser's key codes (KeyboardEvent.keyCode); a modifier is told left from right by its
// location (1 left, 2 right). The page's own key events for the touch controls carry keyCode.
struct WebKey { unsigned long code, location; };
static const WebKey webkeys[KEY_PAD_UP] = {
  {38, 0}, {40, 0}, {37, 0}, {39, 0}, {32, 0}, {13, 0}, {27, 0}, {9, 0},
  {8, 0}, {16, 1}, {16, 2}, {17, 1}, {17, 2}, {18, 1}, {18, 2},
  {65, 0}, {66, 0}, {67, 0}, {68, 0}, {69, 0}, {70, 0}, {71, 0}, {72, 0}, {73, 0}, {74, 0},
  {75, 0}, {76, 0}, {77, 0}, {78, 0}, {79, 0}, {80, 0}, {81, 0}, {82, 0}, {83, 0}, {84, 0},
  {85, 0}, {86, 0}, {87, 0}, {88, 0}, {89, 0}, {90, 0},
  {48, 0}, {49, 0}, {50, 0}, {51, 0}, {52, 0}, {53, 0}, {54, 0}, {55, 0}, {56, 0}, {57, 0},
  {112, 0},
};
static_assert(sizeof(webkeys) / sizeof(webkeys[0]) == KEY_PAD_UP, "one code per keyboard key");

static int keyfromweb(unsigned long code, unsigned long location) {
  // A modifier of no stated side (a made-up event) is the left one.
  if ((code == 16 || code == 17 || code == 18) && location != 2) location = 1;
  for (int k = 0; k < KEY_PAD_UP; k++)
    if (webkeys[k].code == code && (webkeys[k].location == 0 || webkeys[k].location == location))
      return k;
  return KEY_UNKNOWN;
}

// The events waiting, each marked when it is a real key's: the real keys' held state changes
// as their events are taken, in order, so a key pressed and let go between two frames is
// still seen down for a moment.
struct Waiting {
  Event e;
  bool real;
};
static std::deque<Waiting> queue;

static void enqueue(const Event& e, bool real = false) { queue.push_back({e, real}); }

// The real keys as their events said; keyboard[] follows them key by key, only where they
// changed, so a key held through setKeyHeld stays held until the real key moves.
static uint8_t realheld[KEY_PAD_UP];
static uint8_t lastreal[KEY_PAD_UP];
static uint8_t comingheld[KEY_PAD_UP];  // as the events not yet taken leave them

static void followkeyboard() {
  for (int k = 0; k < KEY_PAD_UP; k++)
    if (realheld[k] != lastreal[k]) keyboard[k] = lastreal[k] = realheld[k];
}

static EM_BOOL onkey(int type, const EmscriptenKeyboardEvent* k, void*) {
  const bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
  const int key = keyfromweb(k->keyCode, k->location);
  // The keys that mean something to the browser (scrolling, leaving the canvas, help) are the
  // game's while the canvas has the focus; letters and digits are left to the page.
  const bool ours = key != KEY_UNKNOWN && (key < KEY_A || key == KEY_F1) &&
                    !k->ctrlKey && !k->metaKey;
  if (down && k->repeat) return ours;  // a held key's repeat is never a new press
  if (key != KEY_UNKNOWN) comingheld[key] = down;
  Event e;
  e.type = down ? EVENT_KEYDOWN : EVENT_KEYUP;
  e.key = key;
  e.down = down;
  enqueue(e, true);
  return ours;
}

// Keys held when the canvas loses the focus never see their release: they are let go here.
static EM_BOOL onblur(int, const EmscriptenFocusEvent*, void*) {
  for (int k = 0; k < KEY_PAD_UP; k++) {
    if (!comingheld[k]) continue;
    comingheld[k] = 0;
    Event e;
    e.type = EVENT_KEYUP;
    e.key = k;
    enqueue(e, true);
  }
  return false;
}

// ---- Pads -------------------------------------------------------------------------------

// The first pad connected drives the game. The Gamepad API's standard layout numbers its
// buttons by place: 0 south, 1 east, 2 west, 3 north, 8 Back, 9 Start, 12-15 the d-pad, 16
// the guide button.
static const struct { int button, padkey; } padbuttons[] = {
  {0, KEY_PAD_SOUTH}, {1, KEY_PAD_EAST}, {2, KEY_PAD_WEST}, {3, KEY_PAD_NORTH},
  {8, KEY_PAD_BACK}, {9, KEY_PAD_START}, {16, KEY_PAD_GUIDE},
  {12, KEY_PAD_UP}, {13, KEY_PAD_DOWN}, {14, KEY_PAD_LEFT}, {15, KEY_PAD_RIGHT},
};
static long padindex = -1;
static bool padheld[sizeof(padbuttons) / sizeof(padbuttons[0])];
static int padaxis[2];
static bool padsupported = true;

static void samplepad() {
  if (!padsupported) return;
  if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) {
    padsupported = false;
    return;
  }
  const int count = emscripten_get_num_gamepads();
  EmscriptenGamepadEvent g;
  const bool gone = padindex >= 0 &&
      (padindex >= count ||
       emscripten_get_gamepad_status(int(padindex), &g) != EMSCRIPTEN_RESULT_SUCCESS || !g.connected);
  if (gone) {
    padindex = -1;
    std::memset(padheld, 0, sizeof padheld);
    padaxis[0] = padaxis[1] = 0;
    Event e;
    e.type = EVENT_PADGONE;
    enqueue(e);
  }
  for (int i = 0; padindex < 0 && i < count; i++)
    if (emscripten_get_gamepad_status(i, &g) == EMSCRIPTEN_RESULT_SUCCESS && g.connected)
      padindex = i;
  if (padindex < 0) return;
  for (size_t b = 0; b < sizeof(padbuttons) / sizeof(padbuttons[0]); b++) {
    const int n = padbuttons[b].button;
    const bool down = n < g.numButtons && g.digitalButton[n];
    if (down == padheld[b]) continue;
    padheld[b] = down;
    Event e;
    e.type = EVENT_PADBUTTON;
    e.key = padbuttons[b].padkey;
    e.down = down;
    enqueue(e);
  }
  for (int a = 0; a < 2; a++) {
    const double v = a < g.numAxes ? g.axis[a] : 0;
    const int value = int(std::lround((v < -1 ? -1 : v > 1 ? 1 : v) * 32767));
    if (value == padaxis[a]) continue;
    padaxis[a] = value;
    Event e;
    e.type = EVENT_PADAXIS;
    e.axis = a;
    e.value = value;
    enqueue(e);
  }
}

// ---- The display ------------------------------------------------------------------------

static std::vector<uint32_t> pixels;
static double started = 0;

bool start(std::string&) {
  started = emscripten_get_now();
  return true;
}

bool openDisplay(bool, int, const std::string& title, std::string&) {
  // The page scales the canvas; its backing store is the picture's own size.
  pixels.assign(size_t(2 * w) * size_t(2 * h), 0xFF000000u);
  canvas.pixels = pixels.data();
  canvas.pitch = 2 * w;
  if (!webonpage()) return true;  // node runs the renderer's checks with no page
  websize(2 * w, 2 * h);
  webtitle(title.c_str());
  emscripten_set_keydown_callback(CANVAS, nullptr, true, onkey);
  emscripten_set_keyup_callback(CANVAS, nullptr, true, onkey);
  emscripten_set_blur_callback(CANVAS, nullptr, true, onblur);
  return true;
}

bool setFullscreen(bool, int) { return false; }  // the page already fills the browser's window

void present() {
  if (!pixels.empty()) webshow(pixels.data(), 2 * w, 2 * h);
}

void shownSize(int& width, int& height) {
  width = pixels.empty() ? 0 : 2 * w;
  height = pixels.empty() ? 0 : 2 * h;
}

uint32_t shownPixel(int x, int y) {
  if (pixels.empty() || x < 0 || y < 0 || x >= 2 * w || y >= 2 * h) return 0;
  return rgbOfCanvas(pixels[size_t(y) * size_t(2 * w) + size_t(x)]);
}

void displaySize(int& width, int& height) { width = height = 0; }
void setIntegerScale(bool) {}
void setVsync(bool) {}  // the browser paces its own frames
void setPresentPath(PresentPath) {}
PresentPath presentPath() { return PRESENT_SURFACE; }

// ---- Events -----------------------------------------------------------------------------

void pushEvent(const Event& e) { enqueue(e); }

// As the page's keys come: a repeat is dropped, and the held keys are the real keys' alone.
void pushKey(int key, bool down, bool repeat) {
  if (repeat) return;
  Event e;
  e.type = down ? EVENT_KEYDOWN : EVENT_KEYUP;
  e.key = key >= 0 && key < KEY_PAD_UP ? key : KEY_UNKNOWN;
  e.down = down;
  enqueue(e);
}

// No pad of our own making in the browser.
int attachTestPad() { return -1; }
void testPadButton(int, int, bool) {}
void testPadAxis(int, int, int) {}
void detachTestPad(int) {}

bool pollEvent(Event& e) {
  if (queue.empty()) samplepad();
  if (queue.empty()) {
    followkeyboard();
    return false;
  }
  const Waiting next = queue.front();
  queue.pop_front();
  if (next.real && next.e.key >= 0 && next.e.key < KEY_PAD_UP) realheld[next.e.key] = next.e.down;
  followkeyboard();
  e = next.e;
  return true;
}

void quit() {}

// ---- The clock --------------------------------------------------------------------------

uint32_t ticks() { return uint32_t(emscripten_get_now() - started); }
void sleep(uint32_t ms) { orlena_sleep(ms); }

}  // namespace platform
}  // namespace gfx
