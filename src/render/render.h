// The ray caster: walls, floors, ceilings, sprites and the screen effects.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "gfx/frameclock.h"

const int SCREENW = 320, SCREENH = 240;
extern uint32_t buffer[SCREENW * SCREENH];  // column-major: pixel (x, y) at x * 240 + y
extern double ZBuffer[SCREENW];

extern float lighting;
extern int shadows;
enum RenderMode { RENDER_NORMAL = 0, RENDER_BLACKOUT = 3, RENDER_FADE = 4 };
enum Backdrop { BACKDROP_BLACK = 0, BACKDROP_SKY = 1, BACKDROP_PINK = 2 };
extern int rendermode;   // a RenderMode: normal, blackout or dissolve fade
extern int backdrop;     // a Backdrop: black, pale sky or pink sky
extern bool fadein;
extern float fadeblackness;
extern int cutscenemode;
extern int csbanners;
extern int qglow, qglowdir;

// How a frame's fade step left the dissolve; an ended fade is the script's cue.
enum FadeEnd { FADE_GOING, FADE_OUT_ENDED, FADE_IN_ENDED };

// The passes of a frame, in the order the frame loop's gamerender calls them.
FadeEnd fadestep();          // advances a running dissolve by the frame time
void drawview();             // walls, floors, ceilings and sprites, presented
void fillbackdrop();         // the buffer filled with the sky and ground of `backdrop`
void drawscreeneffects();    // blackout and banners, over the presented view
int calcHeight(int x, double wallDist);
void combSort(int* order, double* dist, int amount);
void do_fadeout();
void do_fadein();
void process_banners(bool cutscene);  // banner step of gamelogic
void process_glow();     // pulse step of gamelogic
// The cells the view has drawn since the map was last cleared (a chapter or a game began).
void clearseen();
bool cellseen(int x, int y);
// The seen cells as SEENBYTES bytes, cell i = x * MAPSIZE + y in bit i % 8 of byte i / 8, for
// keeping them between runs; setseen takes that form back (any other length clears).
const int SEENBYTES = 200 * 200 / 8;  // a bit for each cell of the grid
std::string seenbytes();
void setseen(const std::string& bytes);
// Where the map panel puts the grid: north (-y) up and x growing to the left, as the castle's
// plan is drawn; cells firstx.. and firsty.. from the panel's top right, `cell` pixels a cell.
// Recomputed from the seen cells and the pose when drawn.
struct MapView {
  int firstx, firsty, cellsx, cellsy, cell, left, top;
  double screenx(double wx) const;  // logical screen column of world x
  double screeny(double wy) const;  // logical screen row of world y
};
MapView automapview();
// A cell that matters now (an active trigger or object), glinting on the map once seen.
struct MapMark {
  int x, y;
};
extern bool mapmarks;  // the map_marks setting: glints shown; on by default
// The map panel, the names of the places seen, the glints, north's mark and the player's arrow,
// on the screen over the frame.
void drawautomap(const std::vector<MapMark>& marks = {});
// Sky, light, fades, banners and pulse as at start-up; part of the program-wide reset.
void resetrender();
