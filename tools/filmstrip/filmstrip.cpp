// Plays the story from a new game with the play-through bot and saves the screen at the
// moments a reviewer wants to see: each text box once typed, each chapter's start, every
// 90th frame of walking (free, or a scene's with no box), each fade half-way, the end.
// Usage: filmstrip [out-folder]   (run from the repository root; default build-qa/film)
// Writes NNNNN-STATE-WHY.png (NNNNN the frame) and index.txt, one line per picture.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "cli.h"
#include "playthrough_story.h"

namespace {

namespace fs = std::filesystem;
using namespace play;

const int WALKEVERY = 90;

// What a frame was drawn from: the game as the frame before left it.
struct Seen {
  int state = -1, gamemode = 0, rendermode = 0;
  float fade = 0;
  bool box = false, typing = false;
  std::string text;
};

struct Film {
  fs::path dir;
  std::ofstream index;
  Bot* bot = nullptr;
  long lastframe = -1;
  long walking = 0;  // frames of walking, free or scripted, with no box open
  int pictures = 0;
  Seen before;
  std::string filmedbox;      // the box last filmed, so each is filmed once
  std::set<int> chapterstarts, filmedstarts;
  bool filmedend = false;
};

Film film;

Seen look() {
  Seen s;
  // A box sets the state to 0 while it waits; it is named by the state that opened it.
  s.state = game.state == 0 && game.textboxon ? game.nextstate - 1 : game.state;
  s.gamemode = game.gamemode;
  s.rendermode = rendermode;
  s.fade = fadeblackness;
  s.box = game.textboxon;
  size_t letters = 0;
  for (int i = 0; s.box && i < game.numlines && i < MAXLINES; i++) {
    s.text += (i ? " | " : "") + game.textline[i];
    letters += game.textline[i].size();
  }
  // Typed boxes show a letter per count; texttyping itself is only set once one is drawn.
  bool typed = game.textboxtype == 1 || game.textboxtype == 2;
  s.typing = typed && game.textcount < int(letters);
  return s;
}


void take(const char* why, const Seen& drawn) {
  char name[64];
  std::snprintf(name, sizeof name, "%05ld-%d-%s.png", film.bot->frames, drawn.state, why);
  if (gfx::saveScreen((film.dir / name).string())) std::fprintf(stderr, "filmstrip: cannot write %s\n", name);
  film.index << name << "  pos (" << posX << ", " << posY << ") dir (" << dirX << ", " << dirY
             << ") mode " << drawn.gamemode << " render " << drawn.rendermode << "  "
             << drawn.text << "\n";
  film.pictures++;
}

// Called on every delay of the virtual clock: the frame just shown is on the screen. The
// bot's frame delays twice; only the first call of a frame films.
void onframe(uint32_t) {
  if (film.bot == nullptr || film.bot->frames == film.lastframe) return;
  film.lastframe = film.bot->frames;
  const Seen& drawn = film.before;
  Seen now = look();
  if (!drawn.box) film.filmedbox.clear();
  if (drawn.gamemode == 3) {
    if (!film.filmedend) take("end", drawn);
    film.filmedend = true;
  } else if (drawn.box && !drawn.typing && drawn.text != film.filmedbox) {
    take("box", drawn);
    film.filmedbox = drawn.text;
  } else if (film.chapterstarts.count(drawn.state) && !film.filmedstarts.count(drawn.state)) {
    take("chapter", drawn);
    film.filmedstarts.insert(drawn.state);
  } else if (now.rendermode == 4 && drawn.rendermode == 4 &&
             (drawn.fade < 0.5f) != (now.fade < 0.5f)) {
    take("fade", now);
  } else if (!drawn.box && drawn.rendermode == 0 && ++film.walking % WALKEVERY == 0) {
    take(drawn.gamemode == 0 ? "walk" : "scene", drawn);  // scenes walk us without a box too
  }
  film.before = now;
}

}  // namespace

int main(int argc, char** argv) {
  const char* usage = "usage: filmstrip [out-folder]   (run from the repository root; default build-qa/film)\n";
  if (int status = checkoptions(argc, argv, usage); status >= 0) return status;
  if (argc > 2) return badusage(usage);
  film.dir = fs::absolute(argc > 1 ? argv[1] : "build-qa/film");
  fs::create_directories(film.dir);
  for (const fs::directory_entry& e : fs::directory_iterator(film.dir))
    if (e.path().extension() == ".png") fs::remove(e.path());
  film.index.open(film.dir / "index.txt");
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  setenv("ALSOFT_DRIVERS", "null", 0);
  for (const ChapterPlay& c : story()) film.chapterstarts.insert(c.first);

  startprogram();  // moves into a scratch folder of its own, so the save file is ours
  resetprogram();
  fs::remove("data/save.dat");
  startgame(1);
  Bot bot;
  film.bot = &bot;
  film.before = look();
  gfx::delayhook = onframe;
  bool going = true;
  for (const ChapterPlay& c : story()) {
    if (statebody(c.first) == nullptr) {
      std::printf("filmstrip: %s is not written; stopped\n", c.name);
      going = false;
      break;
    }
    if (!playchapter(bot, c)) {
      std::printf("filmstrip: the bot could not finish %s\n", c.name);
      going = false;
      break;
    }
  }
  for (int f = 0; going && f < 30; f++) bot.frame();  // the end screen
  gfx::delayhook = nullptr;
  std::printf("filmstrip: %d pictures of %ld frames in %s\n", film.pictures, bot.frames,
              film.dir.string().c_str());
  return going ? 0 : 1;
}
