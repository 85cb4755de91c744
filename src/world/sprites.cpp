// The live sprite table. Sprites are picked by texture number, never by index.
#include "world/sprites.h"

#include <cstring>

spritedata sprite[MAXSPRITES];
int numsprites = 0;

void addsprite(double x, double y, int texnum) {
  // A full table drops the newcomer rather than write past its end.
  if (numsprites >= MAXSPRITES || numsprites < 0) return;
  // Every placement in the story is written with this one-cell offset in x.
  sprite[numsprites] = {x - 1, y, texnum};
  numsprites++;
}

void movesprite(double dx, double dy, int texnum) {
  for (int i = 0; i < numsprites; i++) {
    if (sprite[i].texnum != texnum) continue;
    sprite[i].x += dx;
    sprite[i].y += dy;
  }
}

double getspritex(int texnum) {
  for (int i = 0; i < numsprites; i++)
    if (sprite[i].texnum == texnum) return sprite[i].x;
  return -1.0;
}

double getspritey(int texnum) {
  for (int i = 0; i < numsprites; i++)
    if (sprite[i].texnum == texnum) return sprite[i].y;
  return -1.0;
}

static bool inside(int i) { return i >= 0 && i < MAXSPRITES; }

void copysprite(int to, int from) {
  if (inside(to) && inside(from)) sprite[to] = sprite[from];
}

void removespriteat(int index) {
  if (index < 0 || index >= numsprites) return;
  for (int i = index; i + 1 < numsprites; i++) sprite[i] = sprite[i + 1];
  numsprites--;
}

void removesprites(int texnum) {
  int i = 0;
  while (i < numsprites) {
    // The next record slides into i, so look at i again.
    if (sprite[i].texnum == texnum)
      removespriteat(i);
    else
      i++;
  }
}

void resetworld() {
  numsprites = 0;
  std::memset(sprite, 0, sizeof sprite);
}
