// Text boxes: opening and closing them, their input, and drawing them and the object prompt.
#include <climits>
#include <string>
#include <vector>
#include "audio/audio.h"
#include "render/render.h"
#include "story/game.h"
#include "story/history.h"
#include "world/renew.h"

int optiondelay = 0;
int typingpace = PACE_NORMAL;
bool boxwaitingmark = false;

// Working state of the typed reveal, kept between the lines of one frame's drawing.
int textdisplaypara = 0;
std::string tempstring, tempstring2;

void resettextbox() {
  optiondelay = 0;
  typingpace = PACE_NORMAL;
  textdisplaypara = 0;
  renew(tempstring);
  renew(tempstring2);
}

void gameclass::settextbox(const std::string& text, int who, int type, int duration,
                           bool setmode) {
  recordbox();  // a box replaced unread is still said
  if (setmode) gamemode = MODE_TEXT;
  choice = 0;
  textline[0] = text;
  numlines = 1;
  textboxon = true;
  textboxtype = type;
  if (type == BOX_TIMED || type == BOX_TYPED) {
    textcount = 0;
    textduration = duration;
  } else if (type == BOX_SHOWN) {
    textcount = duration;
  } else {
    textcount = 0;
  }
  textframes = 0;
  speaker = who;
  nextstate = state + 1;
  state = 0;
}

void gameclass::addline(const std::string& text) {
  if (numlines < 0 || numlines >= MAXLINES) return;  // a 21st line is dropped
  textline[numlines] = text;
  numlines++;
}

void gameclass::removetextbox() {
  recordbox();
  textboxtype = BOX_NONE;
  textboxon = false;
}

void textboxinput() {
  sound_walk(false);
  gfx::readKeys();

  if (gfx::actionDown(gfx::ACTION_USE) && game.textboxtype == BOX_TYPED && game.texttyping)
    game.textcount += 8;

  if (gfx::actionPressed(gfx::ACTION_USE) && game.textboxon) {
    if (game.textboxtype == BOX_YESNO) {
      game.removetextbox();
      if (game.choice == 0) {
        game.state = game.nextstate;
      } else {
        game.state = game.nostate;
        if (game.nostate == 0) game.gamemode = MODE_WALK;  // declining ends the scene
      }
    } else if (game.textboxtype == BOX_SINGLE) {
      game.removetextbox();
      game.state = game.nextstate;
    } else if (game.nextstate >= 0 && rendermode != RENDER_FADE && game.statedelay == 0 &&
               !game.texttyping) {
      game.removetextbox();
      game.state = game.nextstate;
    }
  }

  if (game.textboxtype == BOX_YESNO) {
    optiondelay--;
    if (optiondelay <= 0) {
      optiondelay = 0;
      if (gfx::actionPressed(gfx::ACTION_BACK) || gfx::actionPressed(gfx::ACTION_FORWARD)) {
        game.choice = (game.choice + 1) % 2;
        optiondelay = 3;
      }
    }
  }
}

int typingstep(int pace, int frame) {
  switch (pace) {
    case PACE_SLOW: return frame % 2;  // a letter every other frame, the first on frame 1
    case PACE_FAST: return 2;
    default: return 1;                 // normal, and instant, which shows all letters anyway
  }
}

int shownletters() {
  if (typingpace == PACE_INSTANT && game.textboxtype == BOX_TYPED) return INT_MAX;
  return game.textcount;
}

static void line(const std::string& text, int y, const gfx::ColorRGB& colour) {
  gfx::printcenter(text, y, colour, 0, text);
}

void drawquestion(const std::vector<std::string>& question, const std::string& yes,
                  const std::string& no, int choice) {
  // The answers keep their rows for a one-line question; more lines grow the box upward.
  const int n = 3, extra = 9 * (int(question.size()) - 1);
  const int d = qglow / 4;
  gfx::drawRect(10, 227 - 9 * n - extra, 310, 230, gfx::RGB_Textbox);
  gfx::drawRect(10, 217 - 9 * n - extra, 310, 220, gfx::RGB_Textbox);
  for (size_t i = 0; i < question.size(); i++)
    line(question[i], 220 - 9 * n - extra + 9 * int(i), game.gettextcol(d));
  if (choice == 0) {
    line("[ " + yes + " ]", 238 - 9 * n, game.getyescol(d));
    line(no, 247 - 9 * n, game.getnocol(d));
  } else {
    line(yes, 238 - 9 * n, game.getnocol(d));
    line("[ " + no + " ]", 247 - 9 * n, game.getyescol(d));
  }
}

// The speaker's name on a tab over the box's top left corner, in the speaker's colour.
static void nametag(int top) {
  const std::string name = speakername(game.speaker);
  if (!speakernames || name.empty()) return;
  gfx::drawRect(10, top - 11, 14 + 8 * int(name.size()), top, gfx::RGB_Textbox);
  const gfx::ColorRGB colour = voicecolour(game.speaker, qglow / 4);
  for (size_t k = 0; k < name.size(); k++)
    gfx::drawLetter(static_cast<unsigned char>(name[k]), 2 * (12 + 8 * int(k)), 2 * (top - 9), colour, true,
                    gfx::RGB_Textbox);
}

// A typed box that has finished and would close on the next key blinks a small mark at its
// lower right, half a second shown and half hidden.
static void drawwaitingmark() {
  if (game.texttyping || game.nextstate < 0 || game.statedelay != 0 || rendermode == RENDER_FADE)
    return;
  if ((game.textframes / 15) % 2 != 0) return;
  const gfx::ColorRGB c = game.gettextcol(qglow / 4);
  for (int r = 0; r < 3; r++) gfx::drawRect(302 + r, 225 + r, 306 - r, 225 + r, c);
}

void drawtextbox() {
  if (!game.textboxon) return;
  const int n = game.numlines;
  const int d = qglow / 4;
  if (game.textboxtype == BOX_TIMED || game.textboxtype == BOX_TYPED) {
    // A box opens before its first letter is typed: it shows from the frame that has one.
    size_t letters = 0;
    for (int i = 0; i < n; i++) letters += game.textline[i].size();
    if (shownletters() < 1 || letters == 0) {
      game.texttyping = letters > 0;
      return;
    }
  }
  gfx::drawRect(10, 227 - 9 * n, 310, 230, gfx::RGB_Textbox);
  nametag(game.textboxtype == BOX_YESNO ? 190 : game.textboxtype == BOX_SINGLE ? 217 - 9 * n : 227 - 9 * n);
  game.texttyping = false;
  int shown = 0;

  switch (game.textboxtype) {
    case BOX_TIMED:
    case BOX_TYPED:
      // One character at a time, each at its place in the whole centred line, so a
      // growing line never shifts.
      shown = shownletters();
      textdisplaypara = 0;
      for (int i = 0; i < n; i++) {
        tempstring = game.textline[i];
        for (size_t j = 0; j < tempstring.size(); j++) {
          textdisplaypara++;
          if (textdisplaypara <= shown) {
            tempstring2 = tempstring.substr(j, 1);
            const gfx::ColorRGB colour = game.getcol(d);  // a flickering voice: per letter
            if (j == 0) gfx::printcenter("", 230 - 9 * (n - i), colour, 0, tempstring);  // outline
            gfx::printletter(tempstring, j, 230 - 9 * (n - i), colour);
          } else {
            game.texttyping = true;
          }
        }
      }
      if (boxwaitingmark && game.textboxtype == BOX_TYPED) drawwaitingmark();
      break;
    case BOX_YESNO:
      drawquestion({game.textline[0]}, game.textline[1], game.textline[2], game.choice);
      break;
    case BOX_SINGLE:
      gfx::drawRect(10, 217 - 9 * n, 310, 220, gfx::RGB_Textbox);
      line(game.textline[0], 220 - 9 * n, game.gettextcol(d));
      line("[ " + game.textline[1] + " ]", 238 - 9 * n, game.getyescol(d));
      break;
    default:
      for (int i = 0; i < n; i++) line(game.textline[i], 230 - 9 * (n - i), game.getcol(d));
      break;
  }
}

void drawprompt() {
  if (game.prompttime <= 0 || game.gamemode != MODE_WALK) return;  // only while walking
  gfx::drawRect(10, 10, 310, 22, gfx::RGB_Textbox);
  line(game.prompttext, 13, game.gettextcol(qglow / 4));
}
