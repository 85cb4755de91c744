// Program entry: start-up, the outer loop between title and game, the frame loop.
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <iostream>

#include "audio/audio.h"
#include "audio/captions.h"
#include "audio/readaloud.h"
#include "gfx/gfx.h"
#include "gfx/signals.h"
#include "lang/lang.h"
#include "player/player.h"
#include "render/render.h"
#include "shell/options.h"
#include "shell/pairs.h"
#include "shell/paths.h"
#include "shell/settings.h"
#include "shell/settingsscreen.h"
#include "shell/shell.h"
#include "story/game.h"
#include "story/history.h"
#include "story/savepoint.h"
#include "world/textures.h"
#include "world/world.h"

// One logic step: banners, pulse, script, then the trigger under the player.
void gamelogic() {
  process_banners(game.gamemode > MODE_WALK);
  process_glow();
  game.updatestate();
  game.checktrigger(int(posX), int(posY));
}

static void endscreen() {
  gfx::drawRect(0, 0, 320, 240, gfx::RGB_Textbox);
  const std::string end = trfont("menu", "The end");
  gfx::printcenter(end, 115, game.gettextcol(qglow / 4), 0, end);
  gfx::redraw();
  readaloudframe();
}

void framelooprun() {
  while (!gfx::stopSignal() && !gfx::done(escapeleaves(), true)) {
    fps.start();
    if (leaveasking) {
      if (leaveframe()) break;
    } else if (settingsopen) {
      settingsframe();
    } else if (historyopen) {
      historyframe();  // play waits: no input, no script step, no triggers
    } else if (mapshown) {
      mapframe();
      if (gfx::actionPressed(gfx::ACTION_MAP)) mapshown = false;
    } else {
      if (game.gamemode == MODE_END)
        endscreen();
      else
        gamerender();

      // Read in every mode, so a press during a scene is spent there and opens nothing later.
      const bool maprequest = gfx::actionPressed(gfx::ACTION_MAP);
      if (maprequest && mapallowed()) {
        mapshown = true;
        sound_walk(false);
      } else if (!openhistory() && !opensettings() && !askleave()) {
        if (game.gamemode == MODE_WALK)
          gameinput();
        else if (game.gamemode == MODE_TEXT)
          textboxinput();

        gamelogic();
      }
    }

    if (fps.get_ticks() <= 1000 / FRAMES_PER_SECOND - 1)
      gfx::delay(uint32_t(1000 / FRAMES_PER_SECOND - fps.get_ticks()));
    gfx::delay(0);
  }
}

void startgame(int state) {
  clearhistory();
  loadmap("level1");
  game.state = state;
  if (state == 1) {
    backdrop = BACKDROP_SKY;
    rendermode = RENDER_NORMAL;
  } else {
    backdrop = BACKDROP_BLACK;
    rendermode = RENDER_BLACKOUT;
  }
  game.gamemode = MODE_LOCKED;
  // The first frame is drawn over the buffer as it stands: it must already hold this sky.
  fillbackdrop();
  // A new game's map starts blank; a continued one shows what was seen before, all chapters.
  if (state == 1)
    clearseen();
  else
    loadseen();
  mapshown = false;
}

namespace {
// Each text speed's typing pace.
constexpr struct { TextSpeed from; TypingPace to; } PACES[] = {
    {TEXT_SLOW, PACE_SLOW},
    {TEXT_NORMAL, PACE_NORMAL},
    {TEXT_FAST, PACE_FAST},
    {TEXT_INSTANT, PACE_INSTANT},  // the last speed
};
static_assert(rowsinorder(PACES) && std::size(PACES) == TEXT_INSTANT + 1, "a row for each TextSpeed, in order");
}  // namespace

// The settings the layers below read for themselves.
void applysettings() {
  typingpace = PACES[settings.text_speed].to;
  captionson = settings.captions;
  highcontrast = settings.high_contrast;
  static const int ratepercent[] = {70, 100, 130, 160};  // by read_aloud_rate
  readaloudrate = ratepercent[settings.read_aloud_rate];
  setvolume(VOLUME_MASTER, settings.volume_master);
  setvolume(VOLUME_MUSIC, settings.volume_music);
  setvolume(VOLUME_EFFECTS, settings.volume_effects);
  setvolume(VOLUME_VOICES, settings.volume_voices);
  setmusicducking(settings.duck_music);
  speakernames = settings.speaker_names;
  mapmarks = settings.map_marks;
  boxwaitingmark = settings.box_waiting_mark;
  // Told to the display only once changed: with neither, it shows the picture as it always has.
  static int integerscale = 0, vsync = 0;
  if (settings.integer_scale != integerscale) gfx::setIntegerScale((integerscale = settings.integer_scale));
  if (settings.vsync != vsync) gfx::setVsync((vsync = settings.vsync));
  const std::string code =
      chooselanguage(settings.language ? settingvalue(*settingrow("language"), settings) : "",
                     std::getenv("LANGUAGE"), std::getenv("LC_ALL"),
                     std::getenv("LC_MESSAGES"), std::getenv("LANG"), cataloglanguages());
  loadlanguage(code);
  readaloud_language(languagecode());
}

#ifndef ORLENA_INSTALL_DATADIR
#define ORLENA_INSTALL_DATADIR ""
#endif

int SDL_main(int argc, char** argv) {
  Options options;
  std::string error;
  switch (parseoptions(argc, argv, options, error)) {
    case PARSE_HELP: std::fputs(usage().c_str(), stdout); return 0;
    case PARSE_VERSION: std::fputs(versionline().c_str(), stdout); return 0;
    case PARSE_BAD: std::fprintf(stderr, "orlena: %s\n%s", error.c_str(), usage().c_str()); return 2;
    case PARSE_PLAY: break;
  }
  if (!options.record.empty() && !options.replay.empty()) {
    std::fprintf(stderr, "orlena: --record and --replay cannot be used together\n");
    return 2;
  }
  // Both run the game on the virtual clock, kept at the wall clock's pace unless --fast.
  std::string replaynote;
  gfx::setReplayFast(options.fast);
  std::string inputerror = !options.replay.empty() ? gfx::startReplay(options.replay, &replaynote)
                           : !options.record.empty() ? gfx::startRecording(options.record)
                                                     : "";
  if (!inputerror.empty()) {
    std::fprintf(stderr, "orlena: %s\n", inputerror.c_str());
    return 2;
  }
  if (!replaynote.empty()) std::fprintf(stderr, "orlena: %s\n", replaynote.c_str());
  if (!options.record.empty() || !options.replay.empty()) gfx::paceVirtualClock(true);
  if (!choosedata(options.data, installeddata(ORLENA_INSTALL_DATADIR))) return 1;
  if (gfx::replaying()) usescratchsave();
  loadsettings();
  bindsettingkeys();
  applysettings();
  // A scale asks for a window of that size: it means nothing full screen.
  bool fullscreen = settings.fullscreen && !options.window && !options.scale;
  gfx::setWindowScale(options.scale ? options.scale : settings.scale);
  gfx::screen(320, 240, fullscreen, "Orlena");
  gfx::catchStopSignals();  // after the screen: SDL sets its own handlers as it opens
  gfx::redraw();
  // The intro shows first: the sounds and textures, needed only later, load while it stays up.
  drawintro();
  double introshown = gfx::getTime();
  init_sound();
  place_sound(0, 33.5f, 51.5f);
  set_reverb(REVERB_PLAIN);
  set_playerpos(float(posX), float(posY), float(dirX), float(dirY));
  if (settings.read_aloud) readaloud_start();
  if (loadtextures()) return 1;
  game.nextstate = -1;
  savehook = savestate;  // the chapters' save points write the save file
  gfx::flushEvents();
  gfx::waitFrame(introshown, 1.5);

  while (titleloop()) {
    if (continuestate == 0) continuestate = 1;
    startgame(continuestate);
    framelooprun();
    saveseen();  // what this game showed is on the map when it is continued
  }
  release_sound();
  removescratchsave();
  if (gfx::stopSignal()) gfx::endBySignal();
  return 0;
}
