// The first-person view of one frame: every pass in its fixed order.
#include "render/passes.h"

uint32_t buffer[SCREENW * SCREENH];
double ZBuffer[SCREENW];
float lighting = 1.0f;
int shadows = 0;
uint32_t dissolveframe = 0;

void worldpass() {
  for (int x = 0; x < SCREENW; x++) {
    ColumnHit hit = castwall(x);
    ZBuffer[x] = hit.wallDist;
    castfloor(x, hit);
  }
  drawsprites();
}

void drawview() {
  dissolveframe++;
  worldpass();
  gfx::drawBuffer(buffer);
  // Refilled now so that whatever the next frame does not store shows the backdrop.
  fillbackdrop();
}

void resetrender() {
  lighting = 1.0f; shadows = 0; dissolveframe = 0;
  rendermode = 0; backdrop = 1; fadein = false; fadeblackness = 0;
  cutscenemode = 0; csbanners = 0; qglow = 0; qglowdir = 0;
}
