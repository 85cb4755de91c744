// The first-person view of one frame: every pass in its fixed order.
#include "render/passes.h"

uint32_t buffer[SCREENW * SCREENH];
double ZBuffer[SCREENW];
float lighting = 1.0f;
int shadows = 0;
uint32_t dissolveframe = 0;

void withholdcolumn(int x, uint32_t* keep) {
  const int below = withheldbelow();
  for (int y = 0; y < SCREENH; y++) keep[y] = 0u - uint32_t(dissolveroll(x, y) < below);
}

// Walls first, then floors and ceilings over all columns: the passes store disjoint pixels
// (a column's floor starts below its slice, its ceiling ends above), so the order is free.
void worldpass() {
  static uint32_t withheld[SCREENW][SCREENH];
  static ColumnHit hits[SCREENW];
  const bool dissolving = rendermode == 4;
  preparefloors();
  for (int x = 0; x < SCREENW; x++) {
    if (dissolving) withholdcolumn(x, withheld[x]);
    hits[x] = castwall(x, dissolving ? withheld[x] : nullptr);
    ZBuffer[x] = hits[x].wallDist;
  }
  castfloors(hits, dissolving ? withheld : nullptr);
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
