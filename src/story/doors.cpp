// The castle's eleven doors: their cells and blocks, door strings, and the states their objects start.
#include "lang/lang.h"
#include "story/script.h"
#include "world/world.h"

namespace {

struct DoorRow {
  int x, y;
  int closed, locked;  // wall blocks
  int openstate;       // state of the object of the closed door; 0 for none
  const char* label;
};

// Locked doors all share the object state 411, whatever their number.
const DoorRow doortable[] = {
    // x   y  closed locked state  label
    {11, 32,  8,  8,   0, nullptr},      // 0 front door
    {14, 23,  8,  9,   0, nullptr},      // 1 hall door, left
    {19, 23,  8,  9,   0, nullptr},      // 2 hall door, right
    {15, 15, 47, 55, 114, NC_("label", "Open Door")},  // 3 treasury
    {11, 12, 48, 56, 115, NC_("label", "Open Door")},  // 4 torture chamber
    {13,  6, 49, 57, 116, NC_("label", "Open Door")},  // 5 armory
    {21,  6, 50, 58, 117, NC_("label", "Open Door")},  // 6 garden
    {24,  8, 54, 54, 118, NC_("label", "Open Gate")},  // 7 half-way gate
    {28, 13, 51, 59, 119, NC_("label", "Open Door")},  // 8 kingdom
    {28, 30, 52, 60, 120, NC_("label", "Open Door")},  // 9 lake
    {26, 42, 53, 61, 121, NC_("label", "Open Door")},  // 10 final door
};
const int DOORCOUNT = 11;
static_assert(sizeof doortable / sizeof doortable[0] == DOORCOUNT, "one row per door");

bool isdoor(int door) { return door >= 0 && door < DOORCOUNT; }

}  // namespace

std::pair<int, int> gameclass::getDoor(int door) {
  if (!isdoor(door)) return {0, 0};
  return {doortable[door].x, doortable[door].y};
}

int gameclass::doorTile(int door, bool locked) {
  if (!isdoor(door)) return 0;
  return locked ? doortable[door].locked : doortable[door].closed;
}

void gameclass::placeDoors(const std::string& doors) {
  for (int i = 0; i < DOORCOUNT && i < (int)doors.size(); i++) {
    const DoorRow& d = doortable[i];
    switch (doors[i]) {
      case 'o':
        worldMap[d.x][d.y] = BLOCK_OPEN;
        removeobjectatpos(d.x, d.y);
        break;
      case 'c':
        worldMap[d.x][d.y] = doorTile(i, false);
        removeobjectatpos(d.x, d.y);
        if (d.openstate) addobject(d.x, d.y, d.openstate, d.label);
        break;
      case 'l':
        worldMap[d.x][d.y] = doorTile(i, true);
        addobject(d.x, d.y, 411, "Open Door");
        break;
      default:
        break;  // any other letter keeps the door as it is
    }
  }
}

void gameclass::opendoor(int door) {
  if (!isdoor(door)) return;
  const DoorRow& d = doortable[door];
  doorsound(door);
  worldMap[d.x][d.y] = BLOCK_OPEN;
}

namespace {

// A closed door's object: it vanishes and the door opens while the player walks on.
void opennext(int door, int then) {
  game.removeobject(111 + door);
  jump(then);
  game.opendoor(door);
}

// The hall doors carry objects of the story's own, states 5 and 6.
void openhall(int door) {
  std::pair<int, int> c = game.getDoor(door);
  worldMap[c.first][c.second] = BLOCK_OPEN;
  game.removeobject(4 + door);
  jump(0);
  doorsound(door);
}

const StateRow rows[] = {
    {5,   [] { openhall(1); }},
    {6,   [] { openhall(2); }},
    {114, [] { opennext(3, 0); }},
    {115, [] { opennext(4, 0); }},
    {116, [] { opennext(5, 0); }},
    {117, [] { opennext(6, 0); }},
    {118, [] { opennext(7, 0); }},
    {119, [] { opennext(8, 0); }},
    {120, [] { opennext(9, 0); }},
    {121, [] { opennext(10, 2800); }},  // the final door leads to the ending
    {411, [] { mode(1); box(SPEAKER_JEFF, "Locked. It will not move."); }},
    {412, [] { endscene(); }},
};

}  // namespace

const Chapter doorstates = {rows, sizeof rows / sizeof rows[0]};
