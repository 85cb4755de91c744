// Program entry, the outer and frame loops, intro and title, the save file.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

const int FRAMES_PER_SECOND = 30;

class Timer {
 public:
  void start();
  void stop();
  void pause();
  void unpause();
  int32_t get_ticks();
  bool is_started();
  bool is_paused();
 private:
  int32_t startmark = 0, pausedmark = 0;
  bool pausedflag = false, startedflag = false;
};
extern Timer fps;

extern int continuestate;
void savestate(int s);
void loadcontinue();
// What a save's bytes say: the state to continue from (text that is no number reads as 0),
// or none for a number at which no chapter begins. Pure, for the loader and the fuzzer.
std::optional<int> parsesave(const std::string& bytes);
bool issavepoint(int state);
// Temporary file, fsync, rename over the old file, fsync of the folder: a cut never leaves
// a half-written file. False with why filled when any step fails; the old file then stays.
bool writedurably(const std::string& path, const std::string& bytes, std::string& why);

// The map's seen cells beside the save (seen.dat in the save's folder). saveseen writes them
// the durable way; loadseen reads them back, as nothing seen when the file is missing or damaged.
std::string seenlocation(const std::string& save);
void saveseen();
void loadseen();
// The file's bytes for `cells` (seenbytes' form), and back: false for a damaged file.
std::string seenfilebytes(const std::string& cells);
bool parseseen(const std::string& bytes, std::string& cells);
// A replay keeps its save and seen cells in a scratch folder of its own, begun as copies of the
// player's, so that it plays as recorded and never writes or removes the player's files.
void usescratchsave();
void removescratchsave();

void introloop();
void drawintro();  // the intro credit screen, drawn and presented; introloop draws it and waits
bool titleloop();
// The title screen with menu item `selection` highlighted, drawn and presented.
extern int selectcount;  // items on the title menu: 2 (START, QUIT) or 3 (NEW GAME, CONTINUE, QUIT)
void drawtitle(int selection);
// The title with the question asked before NEW GAME replaces a saved day; choice 1 is NO.
void drawtitlequestion(int selection, int choice);
// One frame of the title loop: draws only when `selection` is not what `shown` says is on
// screen (-1: nothing known), so an idle title presents nothing.
void titleframe(int selection, int& shown);
// Draws, presents and shows one frame of play. Called by the frame loop.
void gamerender();
// With chapter titles on, the chapter's name over the first two seconds of its opening.
void drawchaptertitle();
// Speaks what the frame just drew when reading aloud is on; called by gamerender and the end screen.
void readaloudframe();
void gamelogic();
// The map on Tab: it opens only while walking freely, and play waits while it shows.
extern bool mapshown;
bool mapallowed();
void mapframe();  // the view with the map over it, presented; no fade, input or script
// Leaving a game. Escape leaves at once unless the history or the settings screen holds it or
// the leaving setting asks first; then askleave opens "Back to the title?" on Escape, NO
// highlighted, and leaveframe runs it while play waits, true when YES was chosen.
extern bool leaveasking;
extern int leavechoice;  // 0 YES, 1 NO
bool escapeleaves();
bool askleave();
bool leaveframe();
void drawleave();
void framelooprun();   // one game's frame loop, until Escape or a quit request
// A game from a state, as the title starts it: the map read afresh, a new game's sky lit or a
// continue's screen dark until its fade, input locked until the script lets go.
void startgame(int state);
// Hands the settings to the layers that act on them (the typing pace...): at start-up and
// after each change on the settings screen.
void applysettings();
// Every global as a fresh program holds it before its first game: tests and tools play
// several games in one process. A new global is reset by its folder's reset function.
void resetprogram();
int SDL_main(int argc, char** argv);
