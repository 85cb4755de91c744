// One frame of play composed from the layers below: view, fade cue, effects, box, prompt,
// captions and the chapter's title, then read aloud.
#include <vector>

#include "audio/captions.h"
#include "gfx/frameclock.h"
#include "gfx/gfx.h"
#include "render/render.h"
#include "shell/settings.h"
#include "shell/shell.h"
#include "story/game.h"
#include "story/savepoint.h"

void gamerender() {
  switch (fadestep()) {
    case FADE_OUT_ENDED:
      game.state += 1;
      game.statedelay = 30;  // the script waits on the black screen
      break;
    case FADE_IN_ENDED:
      game.state += 1;
      game.statedelay = 0;
      break;
    case FADE_GOING:
      break;
  }
  drawview();
  tickframeclock();
  drawscreeneffects();
  if (game.textboxon) drawtextbox();
  if (game.prompttime > 0 && game.gamemode == MODE_WALK) drawprompt();
  if (captionson) drawcaptions();
  drawchaptertitle();
  gfx::redraw();
  readaloudframe();
}

void drawchaptertitle() {
  if (chaptertitleframes <= 0) return;
  chaptertitleframes--;
  if (!settings.chapter_titles) return;
  const std::string name = chaptername(chapterbegun);
  gfx::printcenter(name, 115, game.gettextcol(qglow / 4), 0, name);
}

bool mapshown = false;

bool mapallowed() {
  return game.gamemode == MODE_WALK && !game.textboxon && rendermode != RENDER_FADE;
}

void mapframe() {
  drawview();
  tickframeclock();  // kept running, so the first step after the map is one frame's walk
  drawscreeneffects();
  // The glints: the cells where acting or stepping moves the story on now.
  std::vector<MapMark> marks;
  for (int i = 0; i < game.numtriggers && i < MAXTRIGGERS; i++)
    marks.push_back({game.trigger[i].x, game.trigger[i].y});
  for (int i = 0; i < game.numobjects && i < MAXOBJECTS; i++)
    marks.push_back({game.object[i].x, game.object[i].y});
  drawautomap(marks);
  gfx::redraw();
}
