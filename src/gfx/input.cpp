// Keys, the gamepad's held buttons, the event queue and the action bindings.
#include "gfx/gfx.h"

#include <cstdlib>
#include <cstring>

#include "gfx/internal.h"

namespace gfx {

// done, flushEvents and nextEvent each take straight into this shared event, so a call to one of
// them overwrites what another left there.
Event event;
uint8_t keyboard[KEY_COUNT];
static const uint8_t* inkeys = nullptr;  // set by readKeys: the keyboard, or a replay's keys
static bool reported[KEY_COUNT];   // per key: this press was already reported

// ---- The key names: one row per gfx key, in the order of the enum ----------------------

struct KeyRow { Key key; const char* name; };

constexpr KeyRow keytable[] = {
  {KEY_UP, "up"},
  {KEY_DOWN, "down"},
  {KEY_LEFT, "left"},
  {KEY_RIGHT, "right"},
  {KEY_SPACE, "space"},
  {KEY_RETURN, "return"},
  {KEY_ESCAPE, "escape"},
  {KEY_TAB, "tab"},
  {KEY_BACKSPACE, "backspace"},
  {KEY_LSHIFT, "lshift"},
  {KEY_RSHIFT, "rshift"},
  {KEY_LCTRL, "lctrl"},
  {KEY_RCTRL, "rctrl"},
  {KEY_LALT, "lalt"},
  {KEY_RALT, "ralt"},
  {KEY_A, "a"},
  {KEY_B, "b"},
  {KEY_C, "c"},
  {KEY_D, "d"},
  {KEY_E, "e"},
  {KEY_F, "f"},
  {KEY_G, "g"},
  {KEY_H, "h"},
  {KEY_I, "i"},
  {KEY_J, "j"},
  {KEY_K, "k"},
  {KEY_L, "l"},
  {KEY_M, "m"},
  {KEY_N, "n"},
  {KEY_O, "o"},
  {KEY_P, "p"},
  {KEY_Q, "q"},
  {KEY_R, "r"},
  {KEY_S, "s"},
  {KEY_T, "t"},
  {KEY_U, "u"},
  {KEY_V, "v"},
  {KEY_W, "w"},
  {KEY_X, "x"},
  {KEY_Y, "y"},
  {KEY_Z, "z"},
  {KEY_0, "0"},
  {KEY_1, "1"},
  {KEY_2, "2"},
  {KEY_3, "3"},
  {KEY_4, "4"},
  {KEY_5, "5"},
  {KEY_6, "6"},
  {KEY_7, "7"},
  {KEY_8, "8"},
  {KEY_9, "9"},
  {KEY_F1, "f1"},
  {KEY_PAD_UP, "pad_up"},
  {KEY_PAD_DOWN, "pad_down"},
  {KEY_PAD_LEFT, "pad_left"},
  {KEY_PAD_RIGHT, "pad_right"},
  {KEY_PAD_SOUTH, "pad_south"},
  {KEY_PAD_EAST, "pad_east"},
  {KEY_PAD_START, "pad_start"},
  {KEY_PAD_BACK, "pad_back"},
  {KEY_PAD_NORTH, "pad_north"},
  {KEY_PAD_WEST, "pad_west"},
  {KEY_PAD_GUIDE, "pad_guide"},
};
static_assert(sizeof(keytable) / sizeof(keytable[0]) == KEY_COUNT, "one row per key");

// Checked at compile time, so that keyName can index keytable by the key itself instead of
// searching it.
constexpr bool rowsinorder() {
  for (int i = 0; i < KEY_COUNT; i++)
    if (keytable[i].key != i) return false;
  return true;
}
static_assert(rowsinorder(), "row i holds key i");

static bool valid(int key) { return key >= 0 && key < KEY_COUNT; }
static bool padkey(int key) { return key >= KEY_PAD_UP && key < KEY_COUNT; }

// Matching is exact and case-sensitive. "enter" and "esc" are accepted as second spellings, but
// keyName gives back "return" and "escape" for them.
int keyFromName(const std::string& name) {
  for (const KeyRow& row : keytable)
    if (name == row.name) return row.key;
  if (name == "enter") return KEY_RETURN;
  if (name == "esc") return KEY_ESCAPE;
  return KEY_UNKNOWN;
}

std::string keyName(int key) { return valid(key) ? keytable[key].name : "unknown"; }

// ---- The gamepad ----------------------------------------------------------------------

const int STICK_DEAD = 16384;  // half the stick's travel before it counts as a press

static bool hatheld[4], stickheld[4], dpadheld[4];  // [0] up [1] down [2] left [3] right
static bool buttonheld[KEY_COUNT - KEY_PAD_SOUTH];  // in the order of the pad keys from south

// Takes pad keys only; callers check the range first. A direction has three independent sources,
// so letting go of the stick does not release it while the hat or the directional buttons still
// hold it.
static bool padheld(int key) {
  if (key <= KEY_PAD_RIGHT) {
    const int d = key - KEY_PAD_UP;
    return hatheld[d] || stickheld[d] || dpadheld[d];
  }
  return buttonheld[key - KEY_PAD_SOUTH];
}

void releasePad() {
  std::memset(hatheld, 0, sizeof hatheld);
  std::memset(stickheld, 0, sizeof stickheld);
  std::memset(dpadheld, 0, sizeof dpadheld);
  std::memset(buttonheld, 0, sizeof buttonheld);
}

// Finds a press by comparing held states before and after the event, so a direction already held
// by another source is not pressed again.
int padEvent(const Event& e) {
  bool before[KEY_COUNT - KEY_PAD_UP];
  for (int k = KEY_PAD_UP; k < KEY_COUNT; k++) before[k - KEY_PAD_UP] = padheld(k);
  if (e.type == EVENT_PADHAT) {
    // The hat's bits run up, right, down, left, but the array runs up, down, left, right. A value
    // of 9 (1 + 8) therefore sets entries 0 and 2, up and left.
    hatheld[0] = e.value & 1;
    hatheld[1] = e.value & 4;
    hatheld[2] = e.value & 8;
    hatheld[3] = e.value & 2;
  } else if (e.type == EVENT_PADAXIS && (e.axis == 0 || e.axis == 1)) {
    bool* lowhigh = stickheld + (e.axis == 0 ? 2 : 0);  // x: left, right; y: up, down
    // Both ends of the axis are written on each event, so a jump from -20000 to 20000 releases one
    // side and presses the other at once. Exactly 16384 is still no press; 16385 is.
    lowhigh[0] = e.value < -STICK_DEAD;
    lowhigh[1] = e.value > STICK_DEAD;
  } else if (e.type == EVENT_PADBUTTON && padkey(e.key)) {
    if (e.key <= KEY_PAD_RIGHT) dpadheld[e.key - KEY_PAD_UP] = e.down;
    else buttonheld[e.key - KEY_PAD_SOUTH] = e.down;
  } else if (e.type == EVENT_PADGONE) {
    releasePad();
  } else {
    return KEY_UNKNOWN;
  }
  // One key at most is returned, the first in enum order: a hat going from centre to 3 holds up
  // and right but reports only up. After EVENT_PADGONE nothing is held, so nothing is found.
  for (int k = KEY_PAD_UP; k < KEY_COUNT; k++)
    if (padheld(k) && !before[k - KEY_PAD_UP]) return k;
  return KEY_UNKNOWN;
}

// ---- Keys and events ------------------------------------------------------------------

void readKeys() {
  // Only the pointer is kept, so later changes in the array it points to reach keyDown without
  // another call.
  inkeys = heldKeys();
}

// Pad keys bypass inkeys and read the pad state directly. Until readKeys has run, keyboard keys
// read as up.
bool keyDown(int key) {
  if (!valid(key)) return false;
  if (padkey(key)) return padheld(key);
  return inkeys != nullptr && inkeys[key] != 0;
}

// Reports a press once, then stays quiet until a call sees the key up. A release and new press
// between two calls go unnoticed, so this has to be polled regularly.
bool keyPressed(int key) {
  if (!valid(key)) return false;
  bool& was = reported[key];
  if (keyDown(key)) {
    if (was) return false;
    was = true;
    return true;
  }
  was = false;
  return false;
}

// A key still held after this counts as a new press at the next keyPressed.
void forgetPresses() { std::memset(reported, 0, sizeof reported); }

// Handles at most one event per call and returns false on an empty queue, so callers loop on it.
bool done(bool quit_if_esc, bool delay) {
  // The parameter hides the function of the same name, hence the qualifier.
  if (delay) gfx::delay(5);
  if (!takeEvent(event)) return false;
  readKeys();
  if (quit_if_esc && actionDown(ACTION_ESCAPE)) return true;
  // Escape's own press counts as held: where repeats are dropped it is the one event there is.
  if (quit_if_esc && event.type == EVENT_KEYDOWN && actionOfKey(event.key) == ACTION_ESCAPE)
    return true;
  return event.type == EVENT_QUIT;
}

void end() {
  platform::quit();
  std::exit(1);
}

// Whatever is queued is dropped, a quit request included.
void flushEvents() {
  while (takeEvent(event)) {
  }
}

// key is written only when EV_KEYDOWN is returned. It can then be KEY_UNKNOWN, for a keyboard key
// that has no gfx key.
EventKind nextEvent(int& key) {
  if (!takeEvent(event)) return EV_NONE;
  if (event.type == EVENT_QUIT) return EV_QUIT;
  if (event.type == EVENT_KEYDOWN) {
    key = event.key;
    return EV_KEYDOWN;
  }
  // A pad press is passed off as a key press, so callers handle both alike.
  if (padpressed != KEY_UNKNOWN) {
    key = padpressed;
    return EV_KEYDOWN;
  }
  return EV_OTHER;
}

// ---- Actions --------------------------------------------------------------------------

const int MAXBOUND = 8;  // keys per action

// Only the first count entries mean anything; those after them may hold old keys.
struct Binding { int keys[MAXBOUND]; int count; };

// Rows are indexed by Action. Unfilled slots are zero, which is KEY_UP, so each count must match
// its list.
static const Binding defaults[ACTION_COUNT] = {
  {{KEY_UP, KEY_PAD_UP}, 2},                   // forward
  {{KEY_DOWN, KEY_PAD_DOWN}, 2},               // back
  {{KEY_LEFT, KEY_PAD_LEFT}, 2},               // left
  {{KEY_RIGHT, KEY_PAD_RIGHT}, 2},             // right
  {{KEY_Z, KEY_SPACE, KEY_PAD_SOUTH}, 3},      // use
  {{KEY_ESCAPE, KEY_PAD_EAST, KEY_PAD_START}, 3},  // escape
  {{KEY_TAB, KEY_PAD_BACK}, 2},                // map
  {{KEY_H, KEY_PAD_NORTH}, 2},                 // history
};
// A new action needs a name here: a missing one would be a null pointer, which actionFromName
// would compare against.
static const char* actionnames[ACTION_COUNT] = {"forward", "back", "left", "right", "use",
                                                "escape", "map", "history"};
static Binding bindings[ACTION_COUNT] = {defaults[0], defaults[1], defaults[2], defaults[3],
                                         defaults[4], defaults[5], defaults[6], defaults[7]};

int actionFromName(const std::string& name) {
  for (int a = 0; a < ACTION_COUNT; a++)
    if (name == actionnames[a]) return a;
  return -1;
}

// The action is used as an index unchecked, so the -1 of actionFromName must not get here.
bool actionDown(Action action) {
  const Binding& b = bindings[action];
  for (int i = 0; i < b.count; i++)
    if (keyDown(b.keys[i])) return true;
  return false;
}

// Stops at the first key that reports a press, as "keyPressed(z) || keyPressed(space)" did:
// the keys after it keep their memory for the next call.
bool actionPressed(Action action) {
  const Binding& b = bindings[action];
  for (int i = 0; i < b.count; i++)
    if (keyPressed(b.keys[i])) return true;
  return false;
}

int actionOfKey(int key) {
  for (int a = 0; a < ACTION_COUNT; a++)
    for (int i = 0; i < bindings[a].count; i++)
      if (bindings[a].keys[i] == key) return a;
  return -1;
}

// Closes the gaps in place and keeps the order: Z, space, south without space becomes Z, south
// with a count of 2.
void unbindKey(int key) {
  for (Binding& b : bindings) {
    int n = 0;
    for (int i = 0; i < b.count; i++)
      if (b.keys[i] != key) b.keys[n++] = b.keys[i];
    b.count = n;
  }
}

// Unbinding first keeps a key on one action only, so actionOfKey has a single answer. Binding Z
// again to use moves it behind space and south.
void bindKey(Action action, int key) {
  if (!valid(key) || action < 0 || action >= ACTION_COUNT) return;
  unbindKey(key);
  Binding& b = bindings[action];
  if (b.count < MAXBOUND) b.keys[b.count++] = key;
}

void resetBindings() {
  for (int a = 0; a < ACTION_COUNT; a++) bindings[a] = defaults[a];
}

// ---- Input without a keyboard or pad ----------------------------------------------------

void setKeyHeld(int key, bool held) {
  if (!valid(key)) return;
  if (padkey(key)) {
    // Directions are written as the hat's, so the next hat event overwrites them.
    if (key <= KEY_PAD_RIGHT) hatheld[key - KEY_PAD_UP] = held;
    else buttonheld[key - KEY_PAD_SOUTH] = held;
    return;
  }
  keyboard[key] = held ? 1 : 0;
}

// With inkeys null, keyboard keys read as up until the next readKeys.
void resetInput() {
  releaseKeys();
  forgetPresses();
  resetBindings();
  inkeys = nullptr;
  event = Event();
  resetReplay();
}

void releaseKeys() {
  std::memset(keyboard, 0, sizeof keyboard);
  releasePad();
}

// This only queues the event; pad state stays as it is until the event is taken and reaches
// padEvent.
static void push(EventType type, int key, bool down, int axis = 0, int value = 0) {
  Event e;
  e.type = type;
  e.key = key;
  e.down = down;
  e.axis = axis;
  e.value = value;
  platform::pushEvent(e);
}

void pushKeyDown(int key) { platform::pushKey(key, true, false); }
void pushKeyUp(int key) { platform::pushKey(key, false, false); }
// The SDL back end drops repeats while translating, so there this yields no EVENT_KEYDOWN.
void pushKeyRepeat(int key) { platform::pushKey(key, true, true); }
int attachTestPad() { return platform::attachTestPad(); }
void testPadButton(int id, int padkey, bool down) { platform::testPadButton(id, padkey, down); }
void testPadAxis(int id, int axis, int value) { platform::testPadAxis(id, axis, value); }
void detachTestPad(int id) { platform::detachTestPad(id); }
void pushQuit() { push(EVENT_QUIT, KEY_UNKNOWN, false); }
void pushPadAxis(int axis, int value) { push(EVENT_PADAXIS, KEY_UNKNOWN, false, axis, value); }
void pushPadButton(int padkey, bool down) { push(EVENT_PADBUTTON, padkey, down); }
void pushPadGone() { push(EVENT_PADGONE, KEY_UNKNOWN, false); }

}  // namespace gfx
