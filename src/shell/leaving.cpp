// Leaving a game for the title: at once on Escape, or after "Back to the title?" when asked.
#include <algorithm>

#include "audio/audio.h"
#include "audio/readaloud.h"
#include "gfx/frameclock.h"
#include "gfx/gfx.h"
#include "lang/lang.h"
#include "render/render.h"
#include "shell/settings.h"
#include "shell/settingsscreen.h"
#include "shell/shell.h"
#include "story/game.h"
#include "story/history.h"

bool leaveasking = false;
int leavechoice = 1;  // 0 YES, 1 NO

bool escapeleaves() {
  // Both are asked every frame: each lets go of its own held Escape.
  bool history = historyholdsescape(), screen = settingsholdsescape();
  return !history && !screen && settings.leaving == LEAVE_ESCAPE;
}

bool askleave() {
  if (settings.leaving != LEAVE_ASK || !gfx::actionPressed(gfx::ACTION_ESCAPE)) return false;
  leaveasking = true;
  leavechoice = 1;  // NO first: a slip of the finger keeps the game
  sound_walk(false);
  drawleave();
  gfx::redraw();
  readaloud_hear(tr("menu", "Back to the title?") + " " + lowered(tr("answer", "NO")), VOICE_NARRATOR, 4);
  return true;
}

bool leaveframe() {
  gfx::readKeys();
  if (gfx::actionPressed(gfx::ACTION_FORWARD) || gfx::actionPressed(gfx::ACTION_BACK)) leavechoice ^= 1;
  bool leave = false;
  if (gfx::actionPressed(gfx::ACTION_USE)) {
    leaveasking = false;
    leave = leavechoice == 0;
  } else if (gfx::actionPressed(gfx::ACTION_ESCAPE)) {
    leaveasking = false;  // Escape again is the same as NO
  }
  if (!leaveasking) {
    resetframeclock();
    return leave;
  }
  drawleave();
  gfx::redraw();
  readaloud_hear(lowered(tr("answer", leavechoice == 0 ? "YES" : "NO")), VOICE_NARRATOR, 4);
  return false;
}

void drawleave() {
  drawquestion({trfont("menu", "Back to the title?")}, trfont("answer", "YES"), trfont("answer", "NO"), leavechoice);  // drawn as the story's questions are
}
