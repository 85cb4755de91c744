// The lines said in this chapter, kept as boxes close and shown on H while walking freely.
#pragma once
#include <string>
#include <vector>

struct HistoryLine {
  std::string text;
  int speaker;
  int box = 0;  // lines of one box share its number
};

const int HISTORYROWS = 22;        // lines the panel shows at once
const int HISTORYKEPT = 2000;      // the oldest lines go past this many

extern std::vector<HistoryLine> history;  // oldest first
extern bool historyopen;
extern int historyscroll;                 // lines scrolled back from the newest; 0 shows it

// The open box's lines join the history; a question's line is followed by "> " and the answer
// chosen. Called as a box closes or is replaced.
void recordbox();
// A chapter begins: nothing said yet, the panel closed.
void clearhistory();
// Free walking with no scene, no box and no fade running.
bool historyallowed();
// Called each frame of play before input; opens the panel when H is newly pressed and the
// history is allowed. True when it opened: that frame reads no input and runs no logic.
bool openhistory();
// One frame while the panel shows: H or Escape closes it, Up and Down scroll, then it is
// drawn over the last frame of play and shown. Play, the script and the frame clock wait.
void historyframe();
// The frame loop's Escape-held check stands aside while the panel is open, and after Escape
// closed it until the key is let go.
bool historyholdsescape();
void drawhistory();
// The panel's rows: the lines, and with speaker names on, each box after a blank row and its
// speaker's name (a blank row has speaker -1).
std::vector<HistoryLine> historyrows();
