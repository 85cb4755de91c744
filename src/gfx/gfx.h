// Screen, keyboard, pads, timing, font and image files: the one seam to the platform and libpng.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace gfx {

struct ColorRGB {
  int r, g, b;
  ColorRGB(uint8_t r, uint8_t g, uint8_t b);
  ColorRGB();
};

extern const ColorRGB RGB_Black, RGB_Red, RGB_Green, RGB_Blue, RGB_Cyan, RGB_Magenta,
    RGB_Yellow, RGB_White, RGB_Gray, RGB_Grey, RGB_Maroon, RGB_Darkgreen, RGB_Navy,
    RGB_Teal, RGB_Purple, RGB_Olive, RGB_Textbox;

extern int w, h;                       // logical screen size (320 x 240)

// Display.
void screen(int width, int height, bool fullscreen, const std::string& text);
void setWindowScale(int n);   // a window is n times the logical size (2 by default), at once if open
bool toggleFullscreen();      // window <-> full screen; redraw calls it on Alt+Enter
bool isFullscreen();
// Where a picture of picturew x pictureh sits, scaled as large as fits with its aspect kept,
// centred on a shown surface of shownw x shownh.
struct Fit { int x, y, w, h; };
Fit fitPicture(int shownw, int shownh, int picturew, int pictureh);
// The surface SDL shows (the display in full screen, else the window) and the display's own
// size as read before the first mode was set; tests read them back.
void shownSize(int& width, int& height);
uint32_t shownPixelAt(int x, int y);
void displaySize(int& width, int& height);
// How the picture is enlarged: off (the default) as large as fits; on, whole multiples only,
// where one fits, so every source pixel becomes a square of the same size.
void setIntegerScale(bool on);
// Presents wait for the display's vertical blank; off by default. Either may be set before
// or after screen().
void setVsync(bool on);
// The two ways to show a frame: our own scaler onto the window's surface, or a streaming
// texture that the platform's renderer stretches (a GPU does that for nothing).
enum PresentPath { PRESENT_SURFACE, PRESENT_TEXTURE };
void setPresentPath(PresentPath path);  // before screen(); the default is the surface
PresentPath presentPath();
void lock();
void redraw();
void cls(const ColorRGB& colour = RGB_Black);
void drawBuffer(const uint32_t* buffer);  // logical column-major buffer, shown doubled
// drawBuffer takes AVX2 registers where the processor has them; tests clear it to check the
// narrower way.
extern bool wideDoubling;
void pset(int x, int y, const ColorRGB& colour);
bool horLine(int y, int x1, int x2, const ColorRGB& colour);
bool verLine(int x, int y1, int y2, const ColorRGB& colour);
bool drawRect(int x1, int y1, int x2, int y2, const ColorRGB& colour);
uint32_t pixelAt(int x, int y);  // physical pixel read back; tests and snapshots use it

// Colours.
uint32_t RGBtoINT(const ColorRGB& colour);
uint32_t dim(uint32_t pixel, float factor);

// Keys: gfx's own numbers, the same on every platform. The pad keys are the gamepad's d-pad
// or left stick and its buttons by their place: south, east, west, north, Back, Start and the
// guide button in the middle.
enum Key {
  KEY_UNKNOWN = -1,
  KEY_UP, KEY_DOWN, KEY_LEFT, KEY_RIGHT, KEY_SPACE, KEY_RETURN, KEY_ESCAPE, KEY_TAB,
  KEY_BACKSPACE, KEY_LSHIFT, KEY_RSHIFT, KEY_LCTRL, KEY_RCTRL, KEY_LALT, KEY_RALT,
  KEY_A, KEY_B, KEY_C, KEY_D, KEY_E, KEY_F, KEY_G, KEY_H, KEY_I, KEY_J, KEY_K, KEY_L, KEY_M,
  KEY_N, KEY_O, KEY_P, KEY_Q, KEY_R, KEY_S, KEY_T, KEY_U, KEY_V, KEY_W, KEY_X, KEY_Y, KEY_Z,
  KEY_0, KEY_1, KEY_2, KEY_3, KEY_4, KEY_5, KEY_6, KEY_7, KEY_8, KEY_9, KEY_F1,
  KEY_PAD_UP, KEY_PAD_DOWN, KEY_PAD_LEFT, KEY_PAD_RIGHT, KEY_PAD_SOUTH, KEY_PAD_EAST,
  KEY_PAD_START, KEY_PAD_BACK, KEY_PAD_NORTH, KEY_PAD_WEST, KEY_PAD_GUIDE,
  KEY_COUNT
};
int keyFromName(const std::string& name);  // "up", "w", "return", "pad_south"...; -1 if unknown
std::string keyName(int key);              // the name keyFromName reads; "unknown" if none

// Keyboard and events.
void readKeys();
bool keyDown(int key);
bool keyPressed(int key);  // true once per press; each key remembers its own press
void forgetPresses();      // every key's press memory back to "not reported"
bool done(bool quit_if_esc = true, bool delay = true);
[[noreturn]] void end();
void flushEvents();                 // discards every pending event
enum EventKind { EV_NONE, EV_QUIT, EV_KEYDOWN, EV_OTHER };
EventKind nextEvent(int& key);      // takes one pending event; key is set for EV_KEYDOWN

// The game's controls. Each action has keys bound to it, in order; a key belongs to at
// most one action. Defaults: forward Up, back Down, left Left, right Right, use z and
// space, escape Escape, map Tab, history h, and the pad keys of the same direction, south
// for use, east and Start for escape, Back for the map, north for the history.
enum Action { ACTION_FORWARD, ACTION_BACK, ACTION_LEFT, ACTION_RIGHT, ACTION_USE,
              ACTION_ESCAPE, ACTION_MAP, ACTION_HISTORY, ACTION_COUNT };
int actionFromName(const std::string& name);  // "forward", "back", "left", "right", "use",
                                              // "escape", "map", "history"; -1 if unknown
bool actionDown(Action action);      // a key of the action is held
bool actionPressed(Action action);   // keyPressed over the action's keys, first press wins
int actionOfKey(int key);            // the action the key is bound to, or -1
void bindKey(Action action, int key);  // adds the key to the action, taking it from any other
void unbindKey(int key);
void resetBindings();                // the defaults above
// Keys, presses, pad, bindings and any recording or replay as at start-up; part of the
// program-wide reset.
void resetInput();

// For tests and tools that play without a keyboard or pad: hold or release a key in the
// state keyDown reads, and put events in the queue nextEvent and done take from.
void setKeyHeld(int key, bool held);
void releaseKeys();
void pushKeyDown(int key);
void pushKeyUp(int key);
void pushQuit();
void pushPadAxis(int axis, int value);   // the left stick: axis 0 x, 1 y; value -32768..32767
void pushPadButton(int padkey, bool down);  // a pad key: KEY_PAD_SOUTH, KEY_PAD_UP (d-pad)...
void pushPadGone();                      // the pad was unplugged
void pushKeyRepeat(int key);             // the repeat the system sends while a key is held
// A pad the platform makes itself, as if one were plugged in: attachTestPad returns its id,
// or -1 where the platform cannot. Its buttons and the left stick then move as a real pad's.
int attachTestPad();
void testPadButton(int id, int padkey, bool down);
void testPadAxis(int id, int axis, int value);  // axis 0 x, 1 y
void detachTestPad(int id);

// Recording and replaying input. A recording holds every event taken from the queue and
// every change of the held keys, each placed by the pictures shown so far and the clock's
// ticks. Both run the game on the virtual clock, from 0; the game is deterministic on it.
// Each returns an empty string on success, else one line saying what is wrong; a replay that
// plays only part of its file says so in `note`.
std::string startRecording(const std::string& path);
std::string startReplay(const std::string& path, std::string* note = nullptr);
void stopInputFile();   // ends a recording or replay; a replay that runs out ends itself
bool replaying();       // a replay is feeding input now
bool replayDiverged();  // the game asked for input at another time than when it was recorded
// A replay runs as fast as the machine allows instead of at the wall clock's pace; for tests
// and tools. Set before startReplay.
void setReplayFast(bool on);
bool replayFast();

// Timing. With the virtual clock on, ticks only move when delay() is called,
// so tests can run the real loops deterministically and fast.
uint32_t getTicks();
double getTime();
void waitFrame(double oldTime, double frameDuration);
void delay(uint32_t ms);
void useVirtualClock(bool on);
void advanceClock(uint32_t ms);
// With the virtual clock on, delay() also waits until the wall clock has caught up with it,
// so a person can play on it at the normal speed.
void paceVirtualClock(bool on);
// Called with the virtual time on every delay; lets a test feed input at chosen moments.
extern void (*delayhook)(uint32_t ticks);

// Font and text.
extern bool font[256][8][8];
class GenerateFont { public: GenerateFont(); };
extern GenerateFont generateFont;
void decodeBase64(std::vector<unsigned char>& out, const std::string& in);
void drawLetter(unsigned char n, int x, int y, const ColorRGB& colour, bool bg,
                const ColorRGB& bgcolour);
void printcenter(const std::string& text, int y, const ColorRGB& colour, int offset,
                 const std::string& fulltext);
// Letter j of `fulltext` as printcenter(letter, y, colour, j, fulltext) draws it, without the
// outline round the line: a typed line draws its outline once and then its letters.
void printletter(const std::string& fulltext, size_t j, int y, const ColorRGB& colour);

// Image files.
void loadFile(std::vector<unsigned char>& buffer, const std::string& filename);
int decodePNG(std::vector<unsigned char>& out, unsigned long& width, unsigned long& height,
              const unsigned char* in, size_t size);
int decodePNG(std::vector<unsigned char>& out, unsigned long& width, unsigned long& height,
              const std::vector<unsigned char>& in);
bool loadImage(std::vector<uint32_t>& out, unsigned long& width, unsigned long& height,
               const std::string& filename);
// Writes 8-bit RGBA pixels as a PNG; used by the snapshot and picture tools. True on failure.
bool savePNG(const std::string& filename, const std::vector<unsigned char>& rgba,
             unsigned long width, unsigned long height);
// Writes the whole display surface as it is now shown; the snapshot and film tools use it.
bool saveScreen(const std::string& filename);

}  // namespace gfx
