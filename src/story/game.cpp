// The one game-state object: its trigger and object tables, text colours and the bedroom pose.
#include <cstdlib>
#include "audio/audio.h"
#include "player/player.h"
#include "lang/lang.h"
#include "story/game.h"
#include "story/history.h"
#include "story/savepoint.h"
#include "world/renew.h"

gameclass::gameclass()
    : state(1), statedelay(0), nextstate(0), numtriggers(0), numobjects(0), gamemode(0),
      nostate(0), prompttime(0), promptstate(0), textboxtype(BOX_NONE), textcount(0), textduration(0),
      speaker(0), texttyping(false), choice(0), jittercount(0), numlines(0), textboxon(false),
      textframes(0) {}

gameclass game;

bool highcontrast = false;

void resetstory() {
  renew(game);
  resettextbox();
  highcontrast = false;
  speakernames = false;
  chapterbegun = 0;
  chaptertitleframes = 0;
  clearhistory();
  renew(history);
  savehook = nullptr;
}

// Both tables share one shape: live records first, removal closes the gap in order.
static void removeat(triggertileclass* table, int& count, int index) {
  if (index < 0 || index >= count) return;
  for (int i = index; i < count - 1; i++) table[i] = table[i + 1];
  count--;
}

// Drops a record past the table's end rather than writing beyond it.
static void append(triggertileclass* table, int& count, int capacity, int x, int y, int state,
                   const std::string& label) {
  if (count < 0 || count >= capacity) return;
  triggertileclass& t = table[count];
  t.x = x;
  t.y = y;
  t.state = state;
  t.label = label;
  count++;
}

void gameclass::addtrigger(int x, int y, int s) {
  append(trigger, numtriggers, MAXTRIGGERS, x, y, s, "trigger");
}

void gameclass::removetrigger(int s) {
  for (int i = 0; i < numtriggers;) {
    if (trigger[i].state == s) removeat(trigger, numtriggers, i);
    else i++;
  }
}

void gameclass::removetriggers(int from, int to) {
  for (int i = 0; i < numtriggers;) {
    if (trigger[i].state >= from && trigger[i].state <= to) removeat(trigger, numtriggers, i);
    else i++;
  }
}

void gameclass::removetriggerat(int index) { removeat(trigger, numtriggers, index); }

void gameclass::copytrigger(int to, int from) {
  if (to < 0 || to >= MAXTRIGGERS || from < 0 || from >= MAXTRIGGERS) return;
  trigger[to] = trigger[from];
}

void gameclass::checktrigger(int x, int y) {
  for (int i = 0; i < numtriggers; i++)
    if (trigger[i].x == x && trigger[i].y == y) state = trigger[i].state;
}

void gameclass::addobject(int x, int y, int s, const std::string& label) {
  removeobjectatpos(x, y);
  append(object, numobjects, MAXOBJECTS, x, y, s, label);
}

void gameclass::removeobject(int s) {
  for (int i = 0; i < numobjects;) {
    if (object[i].state == s) removeat(object, numobjects, i);
    else i++;
  }
  prompttime = 0;  // the prompt of a vanished object must not linger
}

void gameclass::removeobjectat(int index) { removeat(object, numobjects, index); }

void gameclass::removeobjectatpos(int x, int y) {
  for (int i = 0; i < numobjects;) {
    if (object[i].x == x && object[i].y == y) removeat(object, numobjects, i);
    else i++;
  }
}

void gameclass::copyobject(int to, int from) {
  if (to < 0 || to >= MAXOBJECTS || from < 0 || from >= MAXOBJECTS) return;
  object[to] = object[from];
}

void gameclass::checkobject(int x, int y) {
  for (int i = 0; i < numobjects; i++) {
    if (object[i].x == x && object[i].y == y) {
      prompttime = 2;
      prompttext = trfont("label", object[i].label);  // in the language of now: it may change in play
      promptstate = object[i].state;
    }
  }
}

// Near to far, 0 to 2 units ahead in half units, from the pose before this frame's move:
// the farthest object wins.
static const int OBJECTPROBES = 5;

void gameinput() {
  if (game.prompttime > 0) game.prompttime--;
  for (int i = 0; i < OBJECTPROBES; i++)
    game.checkobject((int)(posX + i * 0.5 * dirX), (int)(posY + i * 0.5 * dirY));
  // The walk reads the keys first: a press is used up even when no prompt is showing.
  if (walk() && game.prompttime > 0) game.state = game.promptstate;
}

static gfx::ColorRGB rgb(int r, int g, int b) {
  gfx::ColorRGB c;
  c.r = r;
  c.g = g;
  c.b = b;
  return c;
}

gfx::ColorRGB gameclass::getcol(int d) { return voicecolour(speaker, d); }

gfx::ColorRGB voicecolour(int who, int d) {
  if (highcontrast) {
    // Each at least 7:1 on the box; the prisoner's flicker only dims him, never under 5:1.
    switch (who) {
      case SPEAKER_EMILY: return rgb(255, 160, 160);
      case SPEAKER_ORLENA: return rgb(160, 255, 160);
      case SPEAKER_LORD: return rgb(170, 170, 255);
      case SPEAKER_PRISONER: {
        const int g = 72 + rand() % 64;
        return rgb(255, g, g);
      }
      case 5: return rgb(255, 128, 255);
      default: return rgb(255, 255, 255);
    }
  }
  switch (who) {
    case SPEAKER_EMILY: return rgb(255 - d, 128, 128);
    case SPEAKER_ORLENA: return rgb(128, 255 - d, 128);
    case SPEAKER_LORD: return rgb(128, 128, 255 - d);
    case SPEAKER_PRISONER: return rgb(128 + rand() % 128 - d, 0, 0);  // the prisoner's voice flickers
    case 5: return rgb(255 - d, 64 - d, 255 - d);
    default: return rgb(255 - d, 255 - d, 255 - d);
  }
}

bool speakernames = false;

std::string speakername(int who) {
  switch (who) {
    case SPEAKER_JEFF: return trfont("speaker", "Jeff");
    case SPEAKER_EMILY: return trfont("speaker", "Emily");
    case SPEAKER_ORLENA: return trfont("speaker", "Orlena");
    case SPEAKER_LORD: return trfont("speaker", "The lord");
    case SPEAKER_PRISONER: return trfont("speaker", "The prisoner");
    default: return "";
  }
}

gfx::ColorRGB gameclass::gettextcol(int d) { return highcontrast ? rgb(210, 210, 255) : rgb(196 - d, 196 - d, 255 - d); }
gfx::ColorRGB gameclass::getyescol(int d) { return highcontrast ? rgb(255, 150, 150) : rgb(255 - d, 96 - d, 96 - d); }
gfx::ColorRGB gameclass::getnocol(int d) { return highcontrast ? rgb(180, 180, 180) : rgb(128 - d, 128 - d, 128 - d); }

void gameclass::orlenapos() {
  set_player(1);
  gamemode = MODE_TEXT;
  changedir(-realdir);
  moveto(23.5, 19.5);
}
