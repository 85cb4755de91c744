// Screen effects: the dissolve fade, blackout, cinema bars and the pulse of the text colours.
#include "render/passes.h"

int rendermode = RENDER_NORMAL;
bool fadein = false;
float fadeblackness = 0;
int cutscenemode = 0;
int csbanners = 0;
int qglow = 0, qglowdir = 0;

void do_fadeout() {
  if (rendermode == RENDER_FADE) return;  // the script calls this every frame while it waits
  rendermode = RENDER_FADE;
  fadein = false;
  fadeblackness = 0.01f;
  backdrop = BACKDROP_BLACK;
}

void do_fadein() {
  if (rendermode == RENDER_FADE) return;
  rendermode = RENDER_FADE;
  fadein = true;
  fadeblackness = 1.0f;
  backdrop = BACKDROP_BLACK;
}

// Two seconds of frame time whatever the frame rate; the caller gives the script its cue.
FadeEnd fadestep() {
  if (rendermode != RENDER_FADE) return FADE_GOING;
  double dt = ftime - foldTime;
  if (!fadein) {
    fadeblackness = fadeblackness + 0.5 * dt / 1000;
    if (fadeblackness > 1.0) {
      rendermode = RENDER_BLACKOUT;
      return FADE_OUT_ENDED;
    }
  } else {
    fadeblackness = fadeblackness - 0.5 * dt / 1000;
    if (fadeblackness < 0) {
      rendermode = RENDER_NORMAL;
      return FADE_IN_ENDED;
    }
  }
  return FADE_GOING;
}

void drawscreeneffects() {
  if (rendermode == RENDER_BLACKOUT) gfx::cls(gfx::RGB_Black);
  if (csbanners > 0) {
    gfx::drawRect(0, 0, 319, csbanners, gfx::RGB_Black);
    gfx::drawRect(0, 239 - csbanners, 319, 239, gfx::RGB_Black);
  }
}

void process_banners(bool cutscene) {
  cutscenemode = cutscene ? 1 : 0;
  if (cutscenemode == 0) {
    if (csbanners > 0) {
      csbanners -= 4;
      if (csbanners < 0) csbanners = 0;
    }
  } else {
    if (csbanners <= 9) {
      csbanners += 4;
      if (csbanners > 10) csbanners = 10;
    }
  }
}

void process_glow() {
  if (qglowdir == 0) {
    qglow += 4;
    if (qglow > 254) { qglow = 255; qglowdir = 1; }
  } else {
    qglow -= 4;
    if (qglow < 0) { qglow = 0; qglowdir = 0; }
  }
}
