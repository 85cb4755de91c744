// The program-wide reset: each folder puts back its own globals, in one call.
#include "audio/audio.h"
#include "audio/captions.h"
#include "gfx/frameclock.h"
#include "gfx/gfx.h"
#include "player/player.h"
#include "render/render.h"
#include "shell/settings.h"
#include "shell/settingsscreen.h"
#include "shell/shell.h"
#include "story/game.h"
#include "story/savepoint.h"
#include "world/renew.h"
#include "world/sprites.h"

void resetprogram() {
  resetworld();
  resetplayer();
  resetrender();
  resetstory();
  resetcaptions();
  resetreverb();
  gfx::resetInput();
  renew(settings);
  continuestate = 0;
  mapshown = false;
  settingsopen = false;
  settingscapture = false;
  leaveasking = false;
  // As SDL_main sets them before the first game.
  game.nextstate = -1;
  savehook = savestate;
  resetframeclock();
}
