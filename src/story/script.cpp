// The script engine: one state body per frame, looked up from the chapter tables.
#include "story/script.h"
#include <algorithm>
#include <cmath>
#include "audio/audio.h"
#include "lang/lang.h"
#include "player/player.h"
#include "world/sprites.h"
#include "world/world.h"

namespace {

// Runs the story as a numbered state machine. Each frame updatestate advances the open box's
// counters, lets a delay run down, then calls the body found for game.state. A body works through
// the helpers below and picks its successor by changing game.state, which takes effect on the next
// call. A body that leaves the state alone runs again next frame, which is how turns and walks
// last until they arrive. State 0 runs nothing, so the script rests there until something such as
// a trigger sets another state.
const Chapter* const chapters[] = {
    &openingstates,    &firstdaystates,   &firstnightstates,  &seconddaystates,
    &secondnightstates, &thirddaystates,  &thirdnightstates,  &fourthdaystates,
    &fourthnightstates, &fifthdaystates,  &finalroomstates,   &endingstates,
    &doorstates,
};

// Indexed by state number; built on the first dispatch, when every chapter table is in place.
std::vector<void (*)()>& bodies() {
  static std::vector<void (*)()> table;
  static bool built = false;
  if (!built) {
    built = true;
    for (const StateRow& row : allstates()) {
      if (row.state < 0 || row.body == nullptr) continue;
      if (row.state >= (int)table.size()) table.resize(row.state + 1, nullptr);
      if (table[row.state] == nullptr) table[row.state] = row.body;  // first row wins
    }
  }
  return table;
}

}  // namespace

std::vector<StateRow> allstates() {
  std::vector<StateRow> rows;
  for (const Chapter* c : chapters)
    for (int i = 0; i < c->count; i++) rows.push_back(c->rows[i]);
  // The sort must be stable: rows with the same number stay in chapter order, so the earlier
  // chapter's body is the one bodies() keeps.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const StateRow& a, const StateRow& b) { return a.state < b.state; });
  return rows;
}

void (*statebody(int state))() {
  std::vector<void (*)()>& table = bodies();
  // State 0 is refused along with negatives, so a row numbered 0 would never run.
  if (state <= 0 || state >= (int)table.size()) return nullptr;
  return table[state];
}

void gameclass::updatestate() {
  // The open box's counters run in every frame, whatever the script is doing.
  if (textboxtype == BOX_TIMED || textboxtype == BOX_TYPED) {
    // A timed box's count is also its clock, so only the waiting kind follows the pace.
    textcount += textboxtype == BOX_TYPED ? typingstep(typingpace, ++textframes) : 1;
    if (textboxtype == BOX_TIMED && textcount > textduration) removetextbox();
  } else if (textboxtype == BOX_SHOWN) {
    textcount--;
    if (textcount <= 0) removetextbox();
  }

  // The count drops before the test, so wait(3) skips two frames and the next body runs on the
  // third. Delays of 0 and 1 both run it on the very next frame.
  statedelay--;
  if (statedelay <= 0) statedelay = 0;
  if (statedelay > 0) return;

  void (*body)() = statebody(state);
  if (body) body();
}

void next() { game.state++; }
void wait(int n) {
  game.state++;
  game.statedelay = n;
}
void jump(int n) { game.state = n; }
void jumpwait(int n, int frames) {
  jump(n);
  game.statedelay = frames;
}
void intoworld(int n) {
  jump(n);
  mode(MODE_WALK);
}
void endscene() {
  game.state = 0;
  game.gamemode = MODE_WALK;
}
void cutscene() {
  // The trigger carries the number of the state now running, so it must go before next() changes
  // that number.
  game.removetrigger(game.state);
  mode(MODE_LOCKED);
  next();
}
void mode(int n) { game.gamemode = n; }
void cleartables() {
  // Dropping the counts is enough: lookups stop at them, and later additions overwrite the old
  // records.
  game.numtriggers = 0;
  game.numobjects = 0;
}

void emptyworld() {
  cleartables();
  numsprites = 0;
}

void say(int speaker, bool setmode, const std::vector<std::string>& english) {
  // The text is looked up by the running state's number, so a body must call this before it jumps
  // elsewhere.
  const std::vector<std::string> lines = boxtext(game.state, english);
  game.settextbox(lines.empty() ? std::string() : lines[0], speaker, BOX_TYPED, 180, setmode);
  for (size_t i = 1; i < lines.size(); i++) game.addline(lines[i]);
}

static void question(int speaker, const std::string& q, int no, bool setmode) {
  game.settextbox(trfont(std::to_string(game.state), q), speaker, BOX_YESNO, 180, setmode);
  game.addline(trfont("answer", "YES"));
  game.addline(trfont("answer", "NO"));
  game.nostate = no;
}
void ask(int speaker, const std::string& q, int no) { question(speaker, q, no, false); }
void askm(int speaker, const std::string& q, int no) { question(speaker, q, no, true); }

void single(int speaker, const std::string& q) {
  game.settextbox(trfont(std::to_string(game.state), q), speaker, BOX_SINGLE, 180, true);
  game.addline(trfont("answer", "YES"));
}

void faceq(float angle) {
  if (face(angle)) next();
}
// While this is set, scripted walks report their axis, step and target and advance the state at
// once, without moving the player.
void (*notemove)(char axis, double step, double target) = nullptr;

// A walk written down by scriptedmoves rather than walked; it then goes on as on arrival.
static bool noted(char axis, double step, double target) {
  if (!notemove) return false;
  notemove(axis, step, target);
  next();
  return true;
}

void movexq(double step, double target) {
  if (noted('x', step, target)) return;
  if (movex(step, target)) next();
}
void moveyq(double step, double target) {
  if (noted('y', step, target)) return;
  if (movey(step, target)) next();
}

void stepx(double step, double target) {
  if (noted('x', step, target)) return;
  moveto(posX + step, posY);
  // The sign of the step decides which side of the target counts as arrival. The position is not
  // snapped back: from 3.0 in steps of 0.25 towards 3.6, the walk ends at 3.75.
  if (step > 0 ? posX >= target : posX <= target) {
    sound_walk(false);
    next();
  }
}
void stepy(double step, double target) {
  if (noted('y', step, target)) return;
  moveto(posX, posY + step);
  if (step > 0 ? posY >= target : posY <= target) {
    sound_walk(false);
    next();
  }
}
void walkback() {
  // The walk below ends strictly past 20.5, while other walks end on reaching their target, so the
  // next double above 20.5 expresses the same end.
  if (noted('y', 0.1, std::nextafter(20.5, 21.0))) return;  // past 20.5, as below
  moveto(posX, posY + 0.1);
  if (posY > 20.5) {
    sound_walk(false);
    next();
  }
}

void turnto(float angle) {
  // Turning back by the present heading first makes the given angle absolute rather than added to
  // it.
  changedir(-realdir);
  changedir(angle);
}
void bedside() {
  changedir(-realdir);
  moveto(START_BEDSIDE.x, START_BEDSIDE.y);
}
void morning() {
  bedside();
  set_player(1);
}

// Both cells share one state, so a single removetrigger clears the pair whichever one was stepped
// on.
void bedtriggers(int state) {
  game.addtrigger(13, 25, state);
  game.addtrigger(15, 25, state);
}
// Both ends are included; x0 greater than x1 adds nothing.
void triggerrow(int x0, int x1, int y, int state) {
  for (int x = x0; x <= x1; x++) game.addtrigger(x, y, state);
}
// Changes the block alone; the door's object must be added or removed separately. The number must
// be a real door, since getDoor answers cell 0, 0 for others.
void setdoor(int door, int block) {
  std::pair<int, int> c = game.getDoor(door);
  worldMap[c.first][c.second] = block;
}
void doorobject(int door, int state) {
  std::pair<int, int> c = game.getDoor(door);
  game.addobject(c.first, c.second, state, "Open Door");
}
void shutdoor(int door) { setdoor(door, game.doorTile(door, false)); }
void halldoors() {
  game.addobject(14, 23, 5, "Open Door");
  game.addobject(19, 23, 6, "Open Door");
}
// Leaves both doors closed but ready to open: states 5 and 6 lead to openhall for doors 1 and 2,
// which clears the block and removes the object.
void openhalldoors() {
  game.addobject(14, 23, 5, "Open Door");
  shutdoor(DOOR_LIBRARY);
  game.addobject(19, 23, 6, "Open Door");
  shutdoor(DOOR_BEDROOM);
}
// The objects share one state, so removeobject with that state takes them all away together.
void doorobjects(int state, std::initializer_list<std::pair<int, int>> cells) {
  for (const std::pair<int, int>& c : cells) game.addobject(c.first, c.second, state, "Open Door");
}

void bookcasesound() {
  place_sound(SOUND_BOOKCASE, BOOKCASECELL.x, BOOKCASECELL.y);
  activate_sound(SOUND_BOOKCASE);
}
void doorsound(int door) {
  std::pair<int, int> c = game.getDoor(door);
  place_sound(SOUND_DOOR, (float)c.first, (float)c.second);  // the cell's corner, as the map stores it
  activate_sound(SOUND_DOOR);
}
void prisonersound() {
  place_sound(SOUND_PRISONER, 2, 10);
  activate_sound(SOUND_PRISONER);
}
