// The ray caster: walls, floors, ceilings, sprites and the screen effects.
#pragma once
#include <cstdint>

const int SCREENW = 320, SCREENH = 240;
extern uint32_t buffer[SCREENW * SCREENH];  // column-major: pixel (x, y) at x * 240 + y
extern double ZBuffer[SCREENW];
extern double ftime, foldTime;

extern float lighting;
extern int shadows;
extern int rendermode;   // 0 normal, 3 blackout, 4 dissolve fade
extern int backdrop;     // 0 black, 1 pale sky, 2 pink sky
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
