// Screen, keyboard, timing, font and image files: the one seam to SDL and libpng.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct SDL_Surface;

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
extern SDL_Surface* scr;               // the 640 x 480 display surface
extern uint8_t* inkeys;                // SDL's key state array, set by readKeys
extern std::map<int, bool> keypressed; // per key: this press was already reported

// Display.
void screen(int width, int height, bool fullscreen, const std::string& text);
void lock();
void redraw();
void cls(const ColorRGB& colour = RGB_Black);
void drawBuffer(const uint32_t* buffer);  // logical column-major buffer, shown doubled
void pset(int x, int y, const ColorRGB& colour);
bool horLine(int y, int x1, int x2, const ColorRGB& colour);
bool verLine(int x, int y1, int y2, const ColorRGB& colour);
bool drawRect(int x1, int y1, int x2, int y2, const ColorRGB& colour);
uint32_t pixelAt(int x, int y);  // physical pixel read back; tests and snapshots use it

// Colours.
uint32_t RGBtoINT(const ColorRGB& colour);
uint32_t dim(uint32_t pixel, float factor);

// Keyboard and events.
void readKeys();
bool keyDown(int key);
bool keyPressed(int key);
bool done(bool quit_if_esc = true, bool delay = true);
[[noreturn]] void end();
void flushEvents();                 // discards every pending event
enum EventKind { EV_NONE, EV_QUIT, EV_KEYDOWN, EV_OTHER };
EventKind nextEvent(int& key);      // takes one pending event; key is set for EV_KEYDOWN

// Timing. With the virtual clock on, ticks only move when delay() is called,
// so tests can run the real loops deterministically and fast.
uint32_t getTicks();
double getTime();
void waitFrame(double oldTime, double frameDuration);
void delay(uint32_t ms);
void useVirtualClock(bool on);
void advanceClock(uint32_t ms);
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
