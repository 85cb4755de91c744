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
