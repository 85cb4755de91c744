// The ray caster: walls, floors, ceilings, sprites and the screen effects.
#pragma once
#include <cstdint>

const int SCREENW = 320, SCREENH = 240;
extern uint32_t buffer[SCREENW * SCREENH];  // column-major: pixel (x, y) at x * 240 + y
extern double ZBuffer[SCREENW];
extern double ftime, foldTime;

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

// Draws, presents and shows one frame. Called by the frame loop.
void gamerender();
int calcHeight(int x, double wallDist);
void combSort(int* order, double* dist, int amount);
void do_fadeout();
void do_fadein();
void process_banners();  // banner step of gamelogic
void process_glow();     // pulse step of gamelogic
