// Recording input to a file and playing it back, at the one door events and keys pass.
//
// The file is text: a magic line, a version line, the clock's ticks at the start, then one
// line per input call that saw something, in order:
//   <call> <ticks> key down|up <key name>     an event taken from the queue
//   <call> <ticks> quit | other
//   <call> <ticks> axis <axis> <value> | hat <value> | button <button> down|up
//   <call> <ticks> held [<key name>...]        the held keys changed at this readKeys
// <call> counts every takeEvent and heldKeys call since the start, so a replay answers the
// same call with the same input even when several come in one tick.
#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "gfx/gfx.h"
#include "gfx/internal.h"

namespace gfx {

static const char* MAGIC = "orlena-input";
static const int VERSION = 1;

int padpressed = KEY_UNKNOWN;

struct Entry {
  uint64_t call;
  uint32_t ticks;
  bool held;         // a held-keys line; else an event
  SDL_Event event;   // for an event
  std::vector<int> keys;  // for a held-keys line, SDL key numbers
  int line;
};

static FILE* recordfile = nullptr;
static std::vector<Entry> entries;
static size_t nextentry = 0;
static bool replayon = false, diverged = false;
static uint64_t calls = 0;
static uint8_t replaykeys[SDLK_LAST];
static std::vector<int> lastheld;  // the held keys last written to the recording

bool replaying() { return replayon; }
bool replayDiverged() { return diverged; }

void stopInputFile() {
  if (recordfile) std::fclose(recordfile);
  recordfile = nullptr;
  replayon = false;
}

void resetReplay() {
  stopInputFile();
  std::vector<Entry>().swap(entries);  // its memory too: a fresh program holds none
  std::vector<int>().swap(lastheld);
  nextentry = 0;
  diverged = false;
  calls = 0;
  std::memset(replaykeys, 0, sizeof replaykeys);
  padpressed = KEY_UNKNOWN;
}

std::string startRecording(const std::string& path) {
  stopInputFile();
  recordfile = std::fopen(path.c_str(), "w");
  if (!recordfile) return "cannot write the recording " + path;
  useVirtualClock(true);
  calls = 0;
  lastheld.clear();
  std::fprintf(recordfile, "%s\nversion %d\nstart %u\n", MAGIC, VERSION, getTicks());
  std::fflush(recordfile);
  return "";
}

static void writeevent(uint64_t call, const SDL_Event& e) {
  std::fprintf(recordfile, "%llu %u ", (unsigned long long)call, getTicks());
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      std::fprintf(recordfile, "key %s %s\n", e.type == SDL_KEYDOWN ? "down" : "up",
                   keyName(keyFromSdl(e.key.keysym.sym)).c_str());
      break;
    case SDL_QUIT: std::fprintf(recordfile, "quit\n"); break;
    case SDL_JOYAXISMOTION:
      std::fprintf(recordfile, "axis %d %d\n", e.jaxis.axis, e.jaxis.value);
      break;
    case SDL_JOYHATMOTION: std::fprintf(recordfile, "hat %d\n", e.jhat.value); break;
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
      std::fprintf(recordfile, "button %d %s\n", e.jbutton.button,
                   e.type == SDL_JOYBUTTONDOWN ? "down" : "up");
      break;
    default: std::fprintf(recordfile, "other\n"); break;
  }
  std::fflush(recordfile);
}

// One line of a recording into an entry; false when the line is not one we write.
static bool parseline(const std::string& text, Entry& out) {
  std::istringstream in(text);
  unsigned long long call;
  std::string what;
  if (!(in >> call >> out.ticks >> what)) return false;
  out.call = call;
  out.held = false;
  std::memset(&out.event, 0, sizeof out.event);
  SDL_Event& e = out.event;
  std::string word;
  int a = 0, b = 0;
  if (what == "key") {
    std::string name;
    if (!(in >> word >> name) || (word != "down" && word != "up")) return false;
    int key = keyFromName(name);
    if (key == KEY_UNKNOWN && name != "unknown") return false;
    e.type = word == "down" ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = SDLKey(sdlFromKey(key));
  } else if (what == "quit") {
    e.type = SDL_QUIT;
  } else if (what == "other") {
    e.type = SDL_USEREVENT;
  } else if (what == "axis") {
    if (!(in >> a >> b) || a < 0 || a > 255 || b < -32768 || b > 32767) return false;
    e.type = SDL_JOYAXISMOTION;
    e.jaxis.axis = uint8_t(a);
    e.jaxis.value = int16_t(b);
  } else if (what == "hat") {
    if (!(in >> a) || a < 0 || a > 15) return false;
    e.type = SDL_JOYHATMOTION;
    e.jhat.value = uint8_t(a);
  } else if (what == "button") {
    if (!(in >> a >> word) || a < 0 || a > 255 || (word != "down" && word != "up")) return false;
    e.type = word == "down" ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
    e.jbutton.button = uint8_t(a);
  } else if (what == "held") {
    out.held = true;
    while (in >> word) {
      int key = keyFromName(word);
      int sym = sdlFromKey(key);
      if (sym == SDLK_UNKNOWN) return false;
      out.keys.push_back(sym);
    }
    return true;
  } else {
    return false;
  }
  return !(in >> word);  // nothing may follow
}

std::string startReplay(const std::string& path) {
  stopInputFile();
  std::ifstream in(path);
  if (!in) return "cannot read the recording " + path;
  std::string line, word;
  std::vector<Entry> read;
  uint32_t start = 0;
  int version = 0;
  if (!std::getline(in, line) || line != MAGIC) return path + " is not an input recording";
  if (!std::getline(in, line) || std::sscanf(line.c_str(), "version %d", &version) != 1)
    return path + " is not an input recording";
  if (version != VERSION)
    return path + " is a recording of version " + std::to_string(version) + ", not " +
           std::to_string(VERSION);
  if (!std::getline(in, line) || std::sscanf(line.c_str(), "start %u", &start) != 1)
    return path + ": line 3 is damaged";
  for (int n = 4; std::getline(in, line); n++) {
    Entry e;
    e.line = n;
    if (!parseline(line, e) || !(read.empty() || e.call > read.back().call))
      return path + ": line " + std::to_string(n) + " is damaged";
    read.push_back(e);
  }
  entries.swap(read);
  nextentry = 0;
  calls = 0;
  diverged = false;
  std::memset(replaykeys, 0, sizeof replaykeys);
  releasePad();
  useVirtualClock(true);
  setVirtualTicks(start);
  replayon = !entries.empty();
  return "";
}

// The entry that answers this call, if any. Entries the game skipped mean it went another way.
static const Entry* replayentry(uint64_t call, bool held) {
  while (nextentry < entries.size() && entries[nextentry].call < call) {
    diverged = true;
    nextentry++;
  }
  if (nextentry >= entries.size()) {
    replayon = false;  // the recording ran out: live input from here on
    return nullptr;
  }
  const Entry& e = entries[nextentry];
  if (e.call != call) return nullptr;
  nextentry++;
  if (e.held != held || e.ticks != getTicks()) diverged = true;
  if (e.held != held) return nullptr;
  if (nextentry >= entries.size()) replayon = false;
  return &e;
}

bool takeEvent(SDL_Event& e) {
  uint64_t call = calls++;
  bool got;
  if (replayon) {
    SDL_Event live;
    while (SDL_PollEvent(&live)) {
    }  // the window stays responsive; what the player does now is not the recording
    const Entry* r = replayentry(call, false);
    got = r != nullptr;
    if (got) e = r->event;
  } else {
    got = SDL_PollEvent(&e);
    if (got && recordfile) writeevent(call, e);
  }
  padpressed = got ? padEvent(e) : KEY_UNKNOWN;
  return got;
}

uint8_t* heldKeys() {
  uint64_t call = calls++;
  if (replayon) {
    const Entry* r = replayentry(call, true);
    if (r) {
      std::memset(replaykeys, 0, sizeof replaykeys);
      for (int sym : r->keys) replaykeys[sym] = 1;
    }
    return replaykeys;
  }
  uint8_t* keys = SDL_GetKeyState(nullptr);
  if (recordfile) {
    std::vector<int> held;
    for (int k = 0; k < KEY_COUNT; k++) {
      int sym = sdlFromKey(k);
      if (sym != SDLK_UNKNOWN && keys[sym]) held.push_back(k);
    }
    if (held != lastheld) {
      std::fprintf(recordfile, "%llu %u held", (unsigned long long)call, getTicks());
      for (int k : held) std::fprintf(recordfile, " %s", keyName(k).c_str());
      std::fprintf(recordfile, "\n");
      std::fflush(recordfile);
      lastheld = held;
    }
  }
  return keys;
}

}  // namespace gfx
