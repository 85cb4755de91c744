// PLACEHOLDER until the player module lands; its owner deletes this file.
#include "player/player.h"
double posX = 9.5, posY = 65.5, dirX = -1, dirY = 0, planeX = 0, planeY = 0.66, realdir = 0;
double radfix(double a) { return a; }
void gameinput() {}
void moveto(double x, double y) { posX = x; posY = y; }
bool movex(double, double) { return true; }
bool movey(double, double) { return true; }
void changedir(double) {}
bool face(double) { return true; }
