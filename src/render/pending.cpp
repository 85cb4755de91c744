// PLACEHOLDER until the renderer lands; its owner deletes this file.
#include "render/render.h"
uint32_t buffer[SCREENW * SCREENH];
double ZBuffer[SCREENW];
double ftime, foldTime;
float lighting = 1.0f;
int shadows = 0, rendermode = 0, backdrop = 1;
bool fadein = false;
float fadeblackness = 0;
int cutscenemode = 0, csbanners = 0, qglow = 0, qglowdir = 0;
void gamerender() {}
int calcHeight(int, double) { return 0; }
void combSort(int*, double*, int) {}
void do_fadeout() {}
void do_fadein() {}
void process_banners() {}
void process_glow() {}
