// One frame of the first-person view: every pass in its fixed order.
#include "render/passes.h"
#include "story/game.h"

uint32_t buffer[SCREENW * SCREENH];
double ZBuffer[SCREENW];
double ftime = 0, foldTime = 0;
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

void gamerender() {
  fadestep();
  dissolveframe++;
  worldpass();
  gfx::drawBuffer(buffer);
  // Refilled now so that whatever the next frame does not store shows the backdrop.
  fillbackdrop();
  foldTime = ftime;
  ftime = (double)gfx::getTicks();
  drawscreeneffects();
  if (game.textboxon) drawtextbox();
  if (game.prompttime > 0 && game.gamemode == 0) drawprompt();
  gfx::redraw();
}
