// What the frame shows, read aloud: the open box in its speaker's voice, else the prompt.
#include <string>

#include "audio/audio.h"
#include "audio/readaloud.h"
#include "lang/lang.h"
#include "shell/shell.h"
#include "story/game.h"

namespace {

// The box's lines as one text; a question's answers as a list after it.
std::string boxwords() {
  bool question = game.textboxtype == BOX_YESNO || game.textboxtype == BOX_SINGLE;
  std::string words;
  for (int i = 0; i < game.numlines && i < MAXLINES; i++) {
    if (game.textline[i].empty()) continue;
    if (!words.empty()) words += question && i > 0 ? ", " : " ";
    words += game.textline[i];
  }
  return words;
}

// A box says its words; once a question's choice moves, the highlighted answer alone.
int asked = 0, firstchoice = 0;  // the box being said (0 none) and its question's first choice
bool moved = false;

void saybox(int tag) {
  if (tag != asked) {
    asked = tag;
    firstchoice = game.choice;
    moved = false;
  }
  if (game.textboxtype == BOX_YESNO && game.choice != firstchoice) moved = true;
  if (moved)
    readaloud_hear(lowered(utf8text(game.textline[1 + game.choice])), game.speaker, tag + 100000 * (1 + game.choice));
  else
    readaloud_hear(utf8text(boxwords()), game.speaker, tag);
}

}  // namespace

void readaloudframe() {
  sound_boxopen(game.textboxon && game.gamemode != MODE_END);
  if (!game.textboxon) asked = 0;  // the same question asked again is said whole again
  if (!readaloud_on()) return;
  if (game.gamemode == MODE_END)  // the end screen shows neither box nor prompt
    readaloud_hear("", VOICE_NARRATOR, 0);
  else if (game.textboxon)  // a box of the next state, even with the same words, is a new box
    saybox(game.nextstate * 8 + game.textboxtype);
  else if (game.prompttime > 0 && game.gamemode == MODE_WALK)
    readaloud_hear(utf8text(game.prompttext), VOICE_NARRATOR, -1 - game.promptstate);
  else
    readaloud_hear("", VOICE_NARRATOR, 0);
}
