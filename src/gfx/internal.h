// What the gfx files share with each other and with nothing else.
#pragma once
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "gfx/gfx.h"

namespace gfx {

// The 640 x 480 picture everything draws on, 0xRRGGBB per pixel, rows `pitch` pixels apart.
// The back end owns the memory and may move it when the display changes.
struct Canvas {
  uint32_t* pixels = nullptr;
  int pitch = 0;
};
extern Canvas canvas;

// A colour as the canvas holds it, and back. Natively that is 0xRRGGBB itself. The browser's
// canvas takes its bytes red first, opaque (ORLENA_CANVAS_RGBA), so everything drawn there is
// written in that order once and the page shows the pixels as they are.
#ifdef ORLENA_CANVAS_RGBA
inline uint32_t canvasOfRGB(uint32_t rgb) {
  return 0xFF000000u | (rgb & 0xFF) << 16 | (rgb & 0xFF00) | (rgb >> 16 & 0xFF);
}
inline uint32_t rgbOfCanvas(uint32_t p) {
  return (p & 0xFF) << 16 | (p & 0xFF00) | (p >> 16 & 0xFF);
}
#else
inline uint32_t canvasOfRGB(uint32_t rgb) { return rgb; }
inline uint32_t rgbOfCanvas(uint32_t p) { return p & 0xFFFFFF; }
#endif

// One input event in the game's own terms. Key events carry a gfx key; pad events the pad key
// of the button pressed, or a stick's axis (0 x, 1 y) and value, or the old hat's bits.
enum EventType : uint8_t {
  EVENT_QUIT, EVENT_KEYDOWN, EVENT_KEYUP,
  EVENT_PADBUTTON,   // key, down
  EVENT_PADAXIS,     // axis, value
  EVENT_PADHAT,      // value: bits 1 up, 2 right, 4 down, 8 left
  EVENT_PADGONE,     // the pad that drives the game was removed: its buttons let go
  EVENT_OTHER,       // a window or mouse event: nothing to act on, but the title redraws
};
// Laid out without holes, so that a copy carries no stray bytes from the stack: the reset
// test compares a fresh program's globals with a reset one's byte for byte.
struct Event {
  EventType type = EVENT_OTHER;
  bool down = false;
  uint8_t unused[2] = {};
  int key = KEY_UNKNOWN;
  int axis = 0, value = 0;
};
static_assert(std::has_unique_object_representations_v<Event>, "an Event has no padding");

// The keyboard's held keys by gfx key; the back end writes a key's entry when the real key
// changes, and tests write it through setKeyHeld.
extern uint8_t keyboard[KEY_COUNT];

// The last event taken from the queue. Input and the frame wait share it, because the wait
// looks at whatever was taken last even when the queue is empty.
extern Event event;

// Every event leaves the queue through here, and every look at the held keys; a recording
// writes them down and a replay answers them from its file.
bool takeEvent(Event& e);
const uint8_t* heldKeys();
void countFrame();  // each shown picture; recordings place input by it
bool replayingVersion1();  // a replay of a file in the first version's format is running

// The pad's held buttons and directions follow its events. padEvent returns the pad key the
// event pressed, or KEY_UNKNOWN; takeEvent keeps that of the last event taken in padpressed.
int padEvent(const Event& e);
extern int padpressed;
void releasePad();

void setVirtualTicks(uint32_t ticks);

// No recording or replay, and nothing of either kept; part of resetInput.
void resetReplay();

// Where the picture sits on a shown surface of another size, and the pass that puts it there:
// each shown pixel is the nearest source pixel, rows that repeat are copied.
struct Scaler {
  Fit fit{0, 0, 0, 0};
  bool integer = false;       // whole multiples of the picture only, where one fits
  std::vector<int> column;    // per shown column of fit, the source column it shows
  // Where the picture is enlarged, eight shown columns take their pixels from at most eight
  // source columns in a row: per block of eight, the first of them and each column's step.
  int wideblocks = 0;
  std::vector<int32_t> blockstep;  // 8 per block
};
void placePicture(Scaler& s, int shownw, int shownh);
void scalePicture(const Scaler& s, const uint32_t* from, int frompitch, uint32_t* to, int topitch);

// ---- What each back end provides (one file per platform) --------------------------------

namespace platform {
// Video, input and timers up; false with the reason in `error`.
bool start(std::string& error);
// The first display; `canvas` is valid after it. False with the reason in `error`.
bool openDisplay(bool fullscreen, int windowscale, const std::string& title, std::string& error);
bool setFullscreen(bool on, int windowscale);  // false when refused; the old mode stays
void present();               // shows the canvas as it is now
void shownSize(int& width, int& height);
uint32_t shownPixel(int x, int y);
void displaySize(int& width, int& height);
void setIntegerScale(bool on);
void setVsync(bool on);
void setPresentPath(PresentPath path);
PresentPath presentPath();
bool pollEvent(Event& e);       // false when the queue is empty
void pushEvent(const Event& e); // into the same queue, for tests and tools
void pushKey(int key, bool down, bool repeat);  // as the keyboard sends it
int attachTestPad();
void testPadButton(int id, int padkey, bool down);
void testPadAxis(int id, int axis, int value);
void detachTestPad(int id);
void quit();
uint32_t ticks();
void sleep(uint32_t ms);
}  // namespace platform

}  // namespace gfx
