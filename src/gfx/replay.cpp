// Recording input to a file and playing it back, at the one door events and keys pass.
//
// The file is text: a magic line, a version line, the clock's ticks at the start, then one
// line per input call that saw something, in order:
//   <at> key down|up <key name>            an event taken from the queue
//   <at> quit | other | padgone
//   <at> axis <axis> <value>               the left stick
//   <at> button <pad key name> down|up
//   <at> held [<key name>...]              the held keys changed at this readKeys
// <at> is "<frame> <ticks> <n>": the pictures shown so far, the clock, and the input call's
// place among those of the same frame and tick. A replay answers input at the first call at
// or after that moment, so a loop that polls more or less often still gets each event in the
// frame it came in.
//
// Version 1 files placed input by <call>, a count of every input call since the start, and
// numbered the pad's buttons as one pad happened to; they play as before, by that count,
// which this game's loops still keep.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <vector>

#include "gfx/files.h"
#include "gfx/gfx.h"
#include "gfx/internal.h"

namespace gfx {

static const char* MAGIC = "orlena-input";
static const int VERSION = 2;

int padpressed = KEY_UNKNOWN;

// Where an input call falls: frame, ticks, and its place among the calls of that frame and
// tick. Version 1 files use only `frame`, for their call count. No holes, as in Event.
struct Moment {
  uint64_t frame = 0;
  uint64_t n = 0;
  uint32_t ticks = 0;
  uint32_t unused = 0;
  bool operator<(const Moment& o) const {
    if (frame != o.frame) return frame < o.frame;
    if (ticks != o.ticks) return int32_t(ticks - o.ticks) < 0;  // the clock may wrap
    return n < o.n;
  }
  bool operator==(const Moment& o) const {
    return frame == o.frame && ticks == o.ticks && n == o.n;
  }
};
static_assert(std::has_unique_object_representations_v<Moment>, "a Moment has no padding");

struct Entry {
  Moment at;
  bool held = false;       // a held-keys line; else an event
  Event event;             // for an event
  std::vector<int> keys;   // for a held-keys line
};

static FILE* recordfile = nullptr;
static std::vector<char> recordpath;  // with its 0; a vector, so the reset leaves no trace
static std::vector<Entry> entries;
static size_t nextentry = 0;
static bool replayon = false, diverged = false, oldfile = false, fast = false;
static uint64_t calls = 0, frames = 0;
static Moment last;     // the moment of the last input call, for counting n
static bool counted;    // there was a last input call since the count began
static uint8_t replaykeys[KEY_COUNT];
static std::vector<int> lastheld;  // the held keys last written to the recording

bool replaying() { return replayon; }
bool replayDiverged() { return diverged; }
bool replayingVersion1() { return replayon && oldfile; }
void setReplayFast(bool on) { fast = on; }
bool replayFast() { return fast; }

void countFrame() { frames++; }

// The moment of this input call: the same frame and tick as the last call count on.
static Moment now() {
  Moment m;
  m.frame = frames;
  m.ticks = getTicks();
  m.n = (counted && m.frame == last.frame && m.ticks == last.ticks) ? last.n + 1 : 0;
  last = m;
  counted = true;
  return m;
}

void stopInputFile() {
  if (recordfile) std::fclose(recordfile);
  recordfile = nullptr;
  replayon = false;
}

static void resetcount() {
  calls = 0;
  frames = 0;
  last = Moment();
  counted = false;
}

void resetReplay() {
  stopInputFile();
  std::vector<Entry>().swap(entries);  // its memory too: a fresh program holds none
  std::vector<int>().swap(lastheld);
  std::vector<char>().swap(recordpath);
  nextentry = 0;
  diverged = false;
  oldfile = false;
  fast = false;
  resetcount();
  std::memset(replaykeys, 0, sizeof replaykeys);
  padpressed = KEY_UNKNOWN;
}

std::string startRecording(const std::string& path) {
  stopInputFile();
  recordfile = std::fopen(path.c_str(), "w");
  if (!recordfile) return "cannot write the recording " + path;
  recordpath.assign(path.c_str(), path.c_str() + path.size() + 1);
  useVirtualClock(true);
  setVirtualTicks(0);
  resetcount();
  lastheld.clear();
  std::fprintf(recordfile, "%s\nversion %d\nstart %u\n", MAGIC, VERSION, getTicks());
  std::fflush(recordfile);
  return "";
}

// A failed write (a full disk, a lost device) ends the recording with one line; play goes on.
static void flushrecording() {
  if (std::fflush(recordfile) == 0 && !std::ferror(recordfile)) return;
  std::fprintf(stderr, "orlena: the recording %s could not be written (%s); it stops here\n",
               recordpath.data(), std::strerror(errno));
  std::fclose(recordfile);
  recordfile = nullptr;
}

static void writeat(const Moment& at) {
  std::fprintf(recordfile, "%llu %u %llu ", (unsigned long long)at.frame, at.ticks,
               (unsigned long long)at.n);
}

static void writeevent(const Moment& at, const Event& e) {
  writeat(at);
  switch (e.type) {
    case EVENT_KEYDOWN:
    case EVENT_KEYUP:
      std::fprintf(recordfile, "key %s %s\n", e.type == EVENT_KEYDOWN ? "down" : "up",
                   keyName(e.key).c_str());
      break;
    case EVENT_QUIT: std::fprintf(recordfile, "quit\n"); break;
    case EVENT_PADAXIS: std::fprintf(recordfile, "axis %d %d\n", e.axis, e.value); break;
    case EVENT_PADHAT: std::fprintf(recordfile, "hat %d\n", e.value); break;
    case EVENT_PADBUTTON:
      std::fprintf(recordfile, "button %s %s\n", keyName(e.key).c_str(), e.down ? "down" : "up");
      break;
    case EVENT_PADGONE: std::fprintf(recordfile, "padgone\n"); break;
    default: std::fprintf(recordfile, "other\n"); break;
  }
  flushrecording();
}

// The pad keys by the raw button numbers version 1 wrote.
static int oldbutton(int button) {
  switch (button) {
    case 0: return KEY_PAD_SOUTH;
    case 1: return KEY_PAD_EAST;
    case 3: return KEY_PAD_NORTH;
    case 6: return KEY_PAD_BACK;
    case 7: return KEY_PAD_START;
    default: return KEY_UNKNOWN;
  }
}

static bool padkeyname(const std::string& name, int& key) {
  key = keyFromName(name);
  return key >= KEY_PAD_UP && key < KEY_COUNT;
}

// One line of a recording into an entry; false when the line is not one we write.
static bool parseline(const std::string& text, int version, Entry& out) {
  std::istringstream in(text);
  unsigned long long first, n = 0;
  std::string what;
  if (text.empty() || text[0] < '0' || text[0] > '9') return false;
  if (!(in >> first >> out.at.ticks)) return false;
  if (version >= 2 && !(in >> n)) return false;
  if (!(in >> what)) return false;
  out.at.frame = first;
  out.at.n = n;
  out.held = false;
  Event& e = out.event;
  e = Event();
  std::string word;
  int a = 0, b = 0;
  if (what == "key") {
    std::string name;
    if (!(in >> word >> name) || (word != "down" && word != "up")) return false;
    int key = keyFromName(name);
    if (key == KEY_UNKNOWN && name != "unknown") return false;
    e.type = word == "down" ? EVENT_KEYDOWN : EVENT_KEYUP;
    e.key = key;
    e.down = word == "down";
  } else if (what == "quit") {
    e.type = EVENT_QUIT;
  } else if (what == "other") {
    e.type = EVENT_OTHER;
  } else if (what == "padgone" && version >= 2) {
    e.type = EVENT_PADGONE;
  } else if (what == "axis") {
    if (!(in >> a >> b) || a < 0 || a > 255 || b < -32768 || b > 32767) return false;
    e.type = EVENT_PADAXIS;
    e.axis = a;
    e.value = b;
  } else if (what == "hat") {
    if (!(in >> a) || a < 0 || a > 15) return false;
    e.type = EVENT_PADHAT;
    e.value = a;
  } else if (what == "button") {
    if (version >= 2) {
      if (!(in >> word) || !padkeyname(word, e.key)) return false;
    } else {
      if (!(in >> a) || a < 0 || a > 255) return false;
      e.key = oldbutton(a);
    }
    if (!(in >> word) || (word != "down" && word != "up")) return false;
    // A button version 1 knew no place for pressed nothing then, and presses nothing now.
    e.type = e.key == KEY_UNKNOWN ? EVENT_OTHER : EVENT_PADBUTTON;
    e.down = word == "down";
  } else if (what == "held") {
    out.held = true;
    while (in >> word) {
      int key = keyFromName(word);
      if (key == KEY_UNKNOWN || key >= KEY_PAD_UP) return false;
      out.keys.push_back(key);
    }
    return true;
  } else {
    return false;
  }
  return !(in >> word);  // nothing may follow
}

// A played game writes about 0.6 MB an hour (6 lines a second); the cap leaves room for a
// day of play and still refuses /dev/zero or a disk image named by mistake. The longest line
// is a held-keys line, well under the line cap even with every key held.
static const size_t RECORDINGMAX = size_t(16) << 20;
static const size_t RECORDINGLINEMAX = 4096;

std::string startReplay(const std::string& path, std::string* note) {
  stopInputFile();
  std::string bytes, why;
  ReadResult got = readSmallFile(path, RECORDINGMAX, bytes, why);
  if (got == READ_NOT_REGULAR || got == READ_TOO_LARGE)
    return "the recording " + path + " " + why + "; it is not read";
  if (got != READ_OK) return "cannot read the recording " + path;
  // CRLF line ends are read as LF ones: splitLines drops the CR.
  const std::vector<TextLine> lines = splitLines(bytes, RECORDINGLINEMAX);
  const bool endsinnewline = !bytes.empty() && bytes.back() == '\n';
  auto header = [&](size_t i) { return i < lines.size() ? lines[i].text : std::string(); };
  std::vector<Entry> read;
  unsigned start = 0;
  int version = 0;
  char extra = 0;
  if (lines.empty() || header(0) != MAGIC) return path + " is not an input recording";
  if (std::sscanf(header(1).c_str(), "version %d%c", &version, &extra) != 1)
    return path + " is not an input recording";
  if (version == 1) {
    oldfile = true;
  } else if (version == VERSION) {
    oldfile = false;
  } else {
    return path + " is a recording of version " + std::to_string(version) + ", which this " +
           "version of the game cannot play";
  }
  if (lines.size() < 3 || std::sscanf(header(2).c_str(), "start %u%c", &start, &extra) != 1)
    return path + ": line 3 is damaged";
  for (size_t i = 3; i < lines.size(); i++) {
    const int n = lines[i].number;
    if (i + 1 == lines.size() && !endsinnewline) {
      // Cut off while it was written: the lines before it are the recording.
      if (note)
        *note = path + " stops in the middle of line " + std::to_string(n) +
                "; it plays up to line " + std::to_string(n - 1);
      break;
    }
    Entry e;
    if (lines[i].toolong || !parseline(lines[i].text, version, e) ||
        !(read.empty() || read.back().at < e.at))
      return path + ": line " + std::to_string(n) + " is damaged";
    read.push_back(e);
  }
  entries.swap(read);
  nextentry = 0;
  resetcount();
  diverged = false;
  std::memset(replaykeys, 0, sizeof replaykeys);
  releasePad();
  useVirtualClock(true);
  setVirtualTicks(start);
  if (fast) paceVirtualClock(false);
  replayon = !entries.empty();
  return "";
}

// Version 1: the entry that answers this call, if any. Entries the game skipped mean it went
// another way.
static const Entry* oldentry(uint64_t call, bool held) {
  while (nextentry < entries.size() && entries[nextentry].at.frame < call) {
    diverged = true;
    nextentry++;
  }
  if (nextentry >= entries.size()) {
    replayon = false;  // the recording ran out: live input from here on
    return nullptr;
  }
  const Entry& e = entries[nextentry];
  if (e.at.frame != call) return nullptr;
  nextentry++;
  if (e.held != held || e.at.ticks != getTicks()) diverged = true;
  if (e.held != held) return nullptr;
  if (nextentry >= entries.size()) replayon = false;
  return &e;
}

// The entry that answers a call at `at`: the next one, once its moment has come. A held-keys
// line answers an event call and an event line a held-keys call only when the game now asks
// in another order than it did; both count as going another way, and the input still arrives.
static const Entry* dueentry(const Moment& at) {
  if (nextentry >= entries.size()) {
    replayon = false;
    return nullptr;
  }
  const Entry& e = entries[nextentry];
  if (at < e.at) return nullptr;
  if (!(e.at == at)) diverged = true;
  nextentry++;
  if (nextentry >= entries.size()) replayon = false;
  return &e;
}

static void applyheld(const Entry& e) {
  std::memset(replaykeys, 0, sizeof replaykeys);
  for (int k : e.keys) replaykeys[k] = 1;
}

bool takeEvent(Event& e) {
  uint64_t call = calls++;
  Moment at = now();
  bool got = false;
  if (replayon) {
    Event live;
    while (platform::pollEvent(live)) {
    }  // the window stays responsive; what the player does now is not the recording
    if (oldfile) {
      const Entry* r = oldentry(call, false);
      got = r != nullptr;
      if (got) e = r->event;
    } else {
      // Held keys due before the event are taken on the way: they were set before it came.
      while (const Entry* r = dueentry(at)) {
        if (r->held) {
          applyheld(*r);
          diverged = true;
          continue;
        }
        e = r->event;
        got = true;
        break;
      }
    }
  } else {
    got = platform::pollEvent(e);
    if (got && recordfile) writeevent(at, e);
  }
  padpressed = got ? padEvent(e) : KEY_UNKNOWN;
  return got;
}

const uint8_t* heldKeys() {
  uint64_t call = calls++;
  Moment at = now();
  if (replayon) {
    if (oldfile) {
      if (const Entry* r = oldentry(call, true)) applyheld(*r);
    } else {
      // Only held keys answer here; an event that is due waits for the next event call.
      if (nextentry < entries.size() && entries[nextentry].held)
        if (const Entry* r = dueentry(at)) applyheld(*r);
    }
    return replaykeys;
  }
  if (recordfile) {
    std::vector<int> held;
    for (int k = 0; k < KEY_PAD_UP; k++)
      if (keyboard[k]) held.push_back(k);
    if (held != lastheld) {
      writeat(at);
      std::fprintf(recordfile, "held");
      for (int k : held) std::fprintf(recordfile, " %s", keyName(k).c_str());
      std::fprintf(recordfile, "\n");
      flushrecording();
      lastheld = held;
    }
  }
  return keyboard;
}

}  // namespace gfx
