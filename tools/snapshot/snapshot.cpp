// Renders one frame of the castle from a given pose into a PNG, with no window.
// Usage: snapshot out.png x y angle [room ...] [--state N [--frames K]] [--backdrop B] [--map] [--settings]
//        snapshot out.png --title ITEMS
// (run from the repository root). --state runs the script from N, as a chapter's world
// set-up does, before the pose is taken, so the place is dressed as the story has it.
// --map looks once round from the pose and then shows the map of what was seen over the view.
// --settings shows the settings screen over the view, its first row highlighted.
// --title draws the title screen instead, with 2 items (START) or 3 (NEW GAME, CONTINUE).
// --box S then opens the box of state S, typed out, over the view; --language CODE shows the
// words in that language (a catalog in data/lang).
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "audio/audio.h"
#include "cli.h"
#include "lang/lang.h"
#include "gfx/gfx.h"
#include "player/player.h"
#include "render/render.h"
#include "shell/settingsscreen.h"
#include "shell/shell.h"
#include "story/game.h"
#include "story/savepoint.h"
#include "story/script.h"
#include "world/sprites.h"
#include "world/textures.h"
#include "world/world.h"

namespace {


bool number(const char* s, double& out) {
  char* end;
  out = std::strtod(s, &end);
  return end != s && *end == '\0' && std::isfinite(out);
}

bool whole(const char* s, int& out) {
  char* end;
  long v = std::strtol(s, &end, 10);
  if (end == s || *end != '\0' || v < 0 || v > 1000000) return false;
  out = int(v);
  return true;
}

// Steps the script from `state` as the frame loop would, until it rests at 0 with no box
// open or `frames` have passed. Boxes are dismissed as a reader would, questions with YES.
int runscript(int state, int frames) {
  game.state = state;
  game.gamemode = 0;
  int f = 0;
  for (; f < frames; f++) {
    if (game.textboxon) {
      game.removetextbox();
      game.state = game.nextstate;
    } else if (game.state == 0) {
      break;
    }
    game.updatestate();
  }
  return f;
}


// The title screen with its first item highlighted, as the game first shows it.
int titleshot(int argc, char** argv, const char* usage) {
  int items = 0;
  if (argc != 4 || !whole(argv[3], items) || items < 2 || items > 3) return badusage(usage);
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  gfx::screen(SCREENW, SCREENH, false, "Orlena snapshot");
  selectcount = items;
  drawtitle(0);
  if (gfx::saveScreen(argv[1])) {
    std::fprintf(stderr, "snapshot: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const char* usage =
      "usage: snapshot out.png x y angle [room ...] [--state N [--frames K]] [--backdrop B] [--map] [--settings]\n"
      "                [--box S] [--language CODE]\n"
      "       snapshot out.png --title ITEMS\n";
  if (int status = checkoptions(argc, argv, usage,
                                {"--state", "--frames", "--backdrop", "--map", "--settings", "--title", "--box",
                                 "--language"});
      status >= 0)
    return status;
  if (argc >= 3 && std::string(argv[2]) == "--title") return titleshot(argc, argv, usage);
  double x, y, a;
  int state = -1, frames = 600, sky = -1, box = -1;
  std::string language = "en";
  bool showmap = false, showsettings = false;
  std::vector<std::string> rooms;
  bool ok = argc >= 5 && number(argv[2], x) && number(argv[3], y) && number(argv[4], a);
  for (int i = 5; ok && i < argc; i++) {
    std::string arg = argv[i];
    if (arg == "--state")
      ok = i + 1 < argc && whole(argv[++i], state);
    else if (arg == "--frames")
      ok = i + 1 < argc && whole(argv[++i], frames);
    else if (arg == "--box")
      ok = i + 1 < argc && whole(argv[++i], box);
    else if (arg == "--language" && i + 1 < argc)
      language = argv[++i];
    else if (arg == "--map")
      showmap = true;
    else if (arg == "--settings")
      showsettings = true;
    else if (arg == "--backdrop")
      ok = i + 1 < argc && whole(argv[++i], sky) && sky <= 2;
    else
      rooms.push_back(arg);
  }
  if (!ok) return badusage(usage);
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  setenv("ALSOFT_DRIVERS", "null", 0);  // the script's sounds play, but nobody hears them
  gfx::screen(SCREENW, SCREENH, false, "Orlena snapshot");
  // Prints the texture numbers as the game does; the last one names a failure.
  if (loadtextures()) {
    std::fprintf(stderr, "snapshot: the textures under data/graphics/ did not load\n");
    return 1;
  }
  loadmap("level1");
  resetprogram();
  savehook = nullptr;  // a snapshot leaves the player's save file alone
  if (!loadlanguage(language)) return 1;
  if (state >= 0) {
    init_sound();  // the script places and starts sounds
    int ran = runscript(state, frames);
    std::printf("snapshot: script at state %d after %d frames\n", game.state, ran);
  }
  for (const std::string& room : rooms) addroom(room);
  standat(x, y, a);
  if (sky >= 0) backdrop = sky;
  rendermode = 0;
  if (box >= 0) {
    if (state < 0) init_sound();
    game.state = box;
    game.updatestate();
    game.textcount = 100000;  // every letter typed
    game.choice = 0;
  }
  // The first frame lays the backdrop into the buffer; the second shows it where the world is open.
  gamerender();
  gamerender();
  if (showmap) {
    clearseen();
    for (int step = 0; step < 36; step++) {
      standat(x, y, a + step * 6.2830386 / 36);
      gamerender();
    }
    standat(x, y, a);
    mapframe();
  }
  if (showsettings) {
    settingsrow = 0;
    drawsettings();
    gfx::redraw();
  }
  if (gfx::saveScreen(argv[1])) {
    std::fprintf(stderr, "snapshot: cannot write %s\n", argv[1]);
    return 1;
  }
  if (state >= 0) release_sound();
  return 0;
}
