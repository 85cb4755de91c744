// The story script: state tables of the chapters and the words a state body is written in.
#pragma once
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>
#include "story/game.h"

// One row of a chapter: the state number and the body run when the script reaches it.
struct StateRow {
  int state;
  void (*body)();
};

// A chapter's table, rows in number order. A chapter file defines it as
//   static const StateRow rows[] = {
//     {131, [] { box(SPEAKER_JEFF, "Emily said she would wait here."); }},
//     {135, [] { mode(2); play_effect(1); next(); }},
//   };
//   const Chapter openingstates = {rows, sizeof rows / sizeof rows[0]};
// (the extern below is what gives that const definition its outside linkage).
struct Chapter {
  const StateRow* rows;
  int count;
};

// Every chapter is named here so the linker keeps its file: an unreferenced object in the
// core library would be dropped, and with it the chapter. Until a chapter lands, the file
// src/story/pending_<chapter>.cpp stands in with an empty table; the chapter's author
// deletes that file when writing the real one.
extern const Chapter openingstates;      // 1, 7-9, 100-113, 130-151, 5020-5043 (5, 6 are doors)
extern const Chapter firstdaystates;     // 200-271
extern const Chapter firstnightstates;   // 400-450
extern const Chapter seconddaystates;    // 700-722, 300-313, 800-801, 5000-5010
extern const Chapter secondnightstates;  // 1100-1119
extern const Chapter thirddaystates;     // 1300-1371
extern const Chapter thirdnightstates;   // 1500-1535
extern const Chapter fourthdaystates;    // 1700-1852
extern const Chapter fourthnightstates;  // 2100-2142
extern const Chapter fifthdaystates;     // 2400-2513
extern const Chapter finalroomstates;    // 2600-2734
extern const Chapter endingstates;       // 2750-2753, 2800-2806
extern const Chapter doorstates;         // 5, 6, 114-121, 411, 412 (doors.cpp)

// The body of a state, or null when no chapter has one. Built on first use.
void (*statebody(int state))();
// Every row of every chapter, sorted by state; for tests that walk the whole story.
std::vector<StateRow> allstates();

// Facing angles of the script: the single-precision quarter turns of our half turn.
const float QUARTER = 1.5707597f;  // toward -y
const float HALF = 3.1415193f;     // toward +x
const float THREEQ = 4.7122788f;   // toward +y

// How a state moves the script on.
void next();          // state + 1, run next frame
void wait(int n);     // state + 1, run n frames later
void jump(int n);     // state = n
void jumpwait(int n, int frames);  // state = n, run that many frames later
void intoworld(int n);  // state = n and free walking: a chapter's opening hands over to its world
void endscene();      // state 0 and free walking
// A trigger's scene begins: its trigger is spent, the player is held, and it goes on next frame.
void cutscene();
void mode(int n);     // gamemode = n
void cleartables();   // no triggers, no objects
void emptyworld();    // no triggers, no objects, no sprites

// Speech. A box parks the script at 0 and resumes at this state + 1 when dismissed.
void say(int speaker, bool setmode, const std::vector<std::string>& lines);
// Box s/n: typed box that waits for the action key; the body passes its 1 to 3 lines.
template <class... L> void box(int speaker, const L&... lines) {
  static_assert(sizeof...(L) >= 1 && sizeof...(L) <= 3, "a box holds 1 to 3 lines");
  say(speaker, false, {std::string(lines)...});
}
// Box s/n*: the same, and the box takes the input.
template <class... L> void boxm(int speaker, const L&... lines) {
  static_assert(sizeof...(L) >= 1 && sizeof...(L) <= 3, "a box holds 1 to 3 lines");
  say(speaker, true, {std::string(lines)...});
}
// Ask s Q -> no: YES runs this state + 1, NO runs no (0 ends the scene).
void ask(int speaker, const std::string& question, int no);
// The same, and the box takes the input.
void askm(int speaker, const std::string& question, int no);
// Single s Q: a question whose one answer, YES, runs this state + 1; takes the input.
void single(int speaker, const std::string& question);

// Polling moves: called every frame, each takes Next on arrival.
void faceq(float angle);                 // Face a
void movexq(double step, double target); // Move x by step to target
void moveyq(double step, double target);
void stepx(double step, double target);  // Step x by step until past target (by step's sign)
void stepy(double step, double target);
void walkback();                         // back out of the passage: y + 0.1 until past 20.5

// Where the chapters put the player as they begin; the chapter worlds start there too.
struct Place { double x, y; float heading; };
const Place START_ARRIVAL = {9.5, 65.5, 0.0f};      // Jeff on the lane
const Place START_BEDSIDE = {23.5, 19.5, 0.0f};     // Orlena's bedside, where her days begin
const Place START_FIRSTNIGHT = {19.5, 21.0, HALF};  // Jeff in the bedroom
const Place START_SECONDNIGHT = {19.5, 14.5, HALF}; // in the treasury
const Place START_THIRDNIGHT = {3.5, 10.5, HALF};   // in the torture chamber
const Place START_FOURTHNIGHT = {12.5, 2.5, 0.0f};  // in the armory
const Place START_ENDING = {22.5, 8.5, HALF};       // in the north gallery by the gate

// Poses that several chapters share.
void turnto(float angle);  // face angle at once, whichever way the player faced before
void bedside();            // at Orlena's bedside facing 0, where her days begin
void morning();            // the same, and Orlena is the player

// Set-up that several chapters share.
void bedtriggers(int state);  // both bed cells share a state, so one removetrigger clears the pair
// The cells x0..x1 of row y share a state, so one removetrigger clears the row.
void triggerrow(int x0, int x1, int y, int state);
void halldoors();             // the hall's two door objects, states 5 and 6
void openhalldoors();         // the same, with both doorways standing open
void setdoor(int door, int block);  // the door's cell holds block
void shutdoor(int door);             // the door's cell holds its closed, unlocked block
void doorobject(int door, int state);  // an "Open Door" object on the door's cell
// An "Open Door" object on each cell, all of them leading to one state.
void doorobjects(int state, std::initializer_list<std::pair<int, int>> cells);

// A chapter's world as its set-up leaves it, for the map tools and the map test: the states
// that build it, run in order over the loaded grids, and where its player then stands.
struct ChapterWorld {
  const char* name;
  std::vector<int> states;
  double x, y, heading;
};
const std::vector<ChapterWorld>& chapterworlds();
// Empties the tables and runs each set-up state's body once; leaves the script idle.
void buildworld(const ChapterWorld& w);
// The cells that the world's set-up gives to the triggers (or the objects) of one state,
// in table order. Builds the world over the loaded grids as buildworld does.
std::vector<std::pair<int, int>> setupcells(const ChapterWorld& w, int state, bool objects);

// A scripted walk as the chapters write it: moves of the player along one axis by step until
// the target ('x', 'y'), and between them the blocks the scene writes ('w' x y value) and the
// triggers it arms ('a' x y). For the map test, which walks them from every start.
struct ScriptedMove { char kind; double step, target; int x, y, value; };
// The walk that states first..last make in the chapter's world, run in the script's own order
// (next, jumps, boxes read at once) without time or input, each move written down instead of
// walked. Leaves the world and the script as the run left them.
std::vector<ScriptedMove> scriptedmoves(const ChapterWorld& w, int first, int last);
// Set while scriptedmoves runs: the polling moves call it instead of moving.
extern void (*notemove)(char axis, double step, double target);

// Sounds that several chapters share.
void bookcasesound();                    // the library bookcase sliding
void doorsound(int door);                // the door opening or shutting, at its cell
void prisonersound();                    // the prisoner's cries from his alcove
