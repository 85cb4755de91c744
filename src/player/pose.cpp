// The player pose and the wrap of headings.
#include "player/player.h"

#include <cmath>

// At the end of the hedge lane, looking west along it.
double posX = 9.5, posY = 65.5;
double dirX = -1, dirY = 0;
double planeX = 0, planeY = 0.66;
double realdir = 0;

void resetplayer() {
  posX = 9.5; posY = 65.5;
  dirX = -1; dirY = 0;
  planeX = 0; planeY = 0.66;
  realdir = 0;
}

void standat(double x, double y, double heading) {
  posX = x;
  posY = y;
  realdir = radfix(heading);
  dirX = -std::cos(heading);
  dirY = -std::sin(heading);
  planeX = -0.66 * std::sin(heading);
  planeY = 0.66 * std::cos(heading);
}

double radfix(double a) {
  while (a < 0) a += FULLTURN;
  while (a > FULLTURN) a -= FULLTURN;
  return a;
}
