// The one game-state object: script state, triggers, objects, prompt and text box.
#pragma once
#include <string>
#include <utility>
#include <vector>
#include "gfx/gfx.h"

const int MAXTRIGGERS = 1000;
const int MAXOBJECTS = 1000;
const int MAXLINES = 20;

// Who has the input (`gamemode`).
enum GameMode { MODE_WALK = 0, MODE_TEXT = 1, MODE_LOCKED = 2, MODE_END = 3 };
// Kinds of text box (`textboxtype`); the story opens only the typed, yes/no and single kinds.
enum BoxKind { BOX_NONE = 0, BOX_TIMED = 1, BOX_TYPED = 2, BOX_SHOWN = 3, BOX_YESNO = 4, BOX_SINGLE = 5 };
// Who speaks a text box (`speaker`); each has the box colour of `getcol`.
enum Speaker { SPEAKER_JEFF, SPEAKER_EMILY, SPEAKER_ORLENA, SPEAKER_LORD, SPEAKER_PRISONER };
// The castle's doors, in the order of door strings and the door table.
enum DoorNumber {
  DOOR_FRONT, DOOR_LIBRARY, DOOR_BEDROOM, DOOR_TREASURY, DOOR_TORTURE, DOOR_ARMORY,
  DOOR_GARDEN, DOOR_GATE, DOOR_KINGDOM, DOOR_LAKE, DOOR_FINAL
};

// How fast a typed box reveals its letters; normal, one a frame, is the game's own pace.
enum TypingPace { PACE_SLOW, PACE_NORMAL, PACE_FAST, PACE_INSTANT };
extern int typingpace;  // from the text_speed setting, at start-up and on the settings screen
extern bool boxwaitingmark;  // the box_waiting_mark setting: a finished typed box blinks a mark

class triggertileclass {
 public:
  triggertileclass() : x(0), y(0), state(0) {}
  int x, y, state;
  std::string label;  // as the chapter names it; an object's prompt shows it in the language of the moment
};

class gameclass {
 public:
  gameclass();

  int state;
  int statedelay;
  int nextstate;
  triggertileclass trigger[MAXTRIGGERS];
  triggertileclass object[MAXOBJECTS];
  int numtriggers;
  int numobjects;
  int gamemode;
  int nostate;
  int prompttime;
  int promptstate;
  std::string prompttext;
  int textboxtype;
  int textcount;
  int textduration;
  int speaker;
  bool texttyping;
  int choice;
  int jittercount;
  std::string textline[MAXLINES];
  int numlines;
  bool textboxon;
  int textframes;  // frames the open box has counted, for the slow pace's every other frame

  // Triggers.
  void addtrigger(int x, int y, int state);
  void removetrigger(int state);
  void removetriggers(int from, int to);
  void removetriggerat(int index);
  void copytrigger(int to, int from);
  void checktrigger(int x, int y);

  // Objects.
  void addobject(int x, int y, int state, const std::string& label);
  void removeobject(int state);
  void removeobjectat(int index);
  void removeobjectatpos(int x, int y);
  void copyobject(int to, int from);
  void checkobject(int x, int y);

  // Colours of text, pulsed by d = qglow / 4.
  gfx::ColorRGB getcol(int d);
  gfx::ColorRGB gettextcol(int d);
  gfx::ColorRGB getyescol(int d);
  gfx::ColorRGB getnocol(int d);

  // Text boxes.
  void settextbox(const std::string& text, int speaker, int type, int duration, bool setmode);
  void addline(const std::string& text);
  void removetextbox();

  // Doors.
  std::pair<int, int> getDoor(int door);
  int doorTile(int door, bool locked);
  void placeDoors(const std::string& doors);
  void opendoor(int door);

  void orlenapos();
  // One script step; called once per frame by gamelogic.
  void updatestate();
};

extern gameclass game;
// Text colours raised for reading: every speaker at least 7:1 on the box, without the pulse.
// Set from the settings; off by default.
extern bool highcontrast;
// Each box and the history name their speaker; set from the settings, off by default.
extern bool speakernames;
std::string speakername(int speaker);  // in the font's bytes; empty for no one
// The colour of a speaker's lines, as getcol gives it for the open box's speaker.
gfx::ColorRGB voicecolour(int speaker, int d);
extern int optiondelay;

// A new game state, no history and no save hook, as at start-up; part of the program-wide reset.
void resetstory();
void resettextbox();  // the text boxes' globals, for resetstory

// Free-walking input: the object probes, the walk, the action key on a prompt; called by the
// frame loop in gamemode 0.
void gameinput();
// Text-box input; called by the frame loop in gamemode 1.
void textboxinput();
// Overlays drawn by the frame after the banners.
void drawtextbox();
// The yes/no box with `choice` (0 yes, 1 no) highlighted; the story's boxes ask one line.
void drawquestion(const std::vector<std::string>& question, const std::string& yes,
                  const std::string& no, int choice);
// Letters a typed box would add this frame at `pace`, on the box's `frame`-th count from 1.
int typingstep(int pace, int frame);
// Letters of the open typed box shown now: its count, or every letter at the instant pace.
int shownletters();
void drawprompt();
// The captions of the sounds heard now, below the prompt bar; drawn only with captions on.
void drawcaptions();
