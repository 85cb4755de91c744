// What the gfx files share with each other and with nothing else.
#pragma once
#include <SDL.h>

#include <cstdint>

#ifdef __EMSCRIPTEN__
// Emscripten's SDL keeps SDL 1.2's key state call but its headers no longer declare it.
extern "C" Uint8* SDL_GetKeyState(int* numkeys);
#endif

namespace gfx {

extern SDL_Surface* scr;  // the 640 x 480 surface the game draws on

// The last event taken from SDL's queue. Input and the frame wait share it, because the
// wait looks at whatever was taken last even when the queue is empty.
extern SDL_Event event;

// Every event leaves the queue through here, and every look at the held keys; a recording
// writes them down and a replay answers them from its file.
bool takeEvent(SDL_Event& e);
uint8_t* heldKeys();

// Between gfx keys and SDL's.
int keyFromSdl(int sym);
int sdlFromKey(int key);

// The gamepad: opened with the screen when one is plugged in; its events update the pad
// keys. padEvent returns the pad key the event pressed, or KEY_UNKNOWN; takeEvent keeps
// that of the last event taken in padpressed.
void openGamepad();
int padEvent(const SDL_Event& e);
extern int padpressed;
void releasePad();

void setVirtualTicks(uint32_t ticks);

// No recording or replay, and nothing of either kept; part of resetInput.
void resetReplay();

// A colour as a pixel of the screen (0xRRGGBB), and a filled rectangle of the screen.
uint32_t screenColour(uint8_t r, uint8_t g, uint8_t b);
void fillScreen(SDL_Rect* rect, uint32_t pixel);

}  // namespace gfx
