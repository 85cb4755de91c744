// The intro credit screen and the title menu.
#include <cctype>
#include <string>
#include <vector>

#include "audio/audio.h"
#include "audio/readaloud.h"
#include "gfx/gfx.h"
#include "gfx/signals.h"
#include "lang/lang.h"
#include "render/render.h"
#include "shell/settingsscreen.h"
#include "shell/shell.h"
#include "story/game.h"

int selectcount = 2;

void drawintro() {
  gfx::drawRect(0, 0, 320, 240, gfx::RGB_Textbox);
  gfx::printcenter(trfont("menu", "The Orlena team"), 100, gfx::RGB_White, -1, "");
  gfx::printcenter(trfont("menu", "present"), 130, gfx::RGB_White, -1, "");
  gfx::redraw();
}

void introloop() {
  drawintro();
  gfx::waitFrame(gfx::getTime(), 1.5);
}


// Item i of the menu from the top, in the player's language.
static std::string menuitem(int i) {
  static const char* const two[] = {NC_("menu", "START"), NC_("menu", "QUIT")};
  static const char* const three[] = {NC_("menu", "NEW GAME"), NC_("menu", "CONTINUE"),
                                      NC_("menu", "QUIT")};
  return tr("menu", (selectcount == 3 ? three : two)[i]);
}

// The highlighted one is shown in upper case.
static void drawmenu(int selection) {
  for (int i = 0; i < selectcount; i++) {
    const std::string word = menuitem(i);
    const std::string item = fontbytes(i == selection ? word : lowered(word));
    gfx::printcenter(item, 100 + 20 * i, gfx::RGB_White, -1, "");
  }
}

// Starting again over a saved day asks first; NO is highlighted so one key loses nothing.
static const char* const startagain[] = {NC_("menu", "Start again?"),
                                         NC_("menu", "The saved day will be lost.")};

// A new game from the first state: the save and the map's seen cells begin again.
static void newgame() {
  continuestate = 1;
  clearseen();
  savestate(1);
}

// What confirming the highlighted item does: play, quit, or ask before a saved day is lost.
enum Confirmed { CONFIRM_PLAY, CONFIRM_QUIT, CONFIRM_ASK };
static Confirmed confirm(int selection) {
  if (selection == selectcount - 1) return CONFIRM_QUIT;
  if (selectcount == 3 && selection == 0) return CONFIRM_ASK;
  fps.stop();
  stop_effect(0);
  if (selectcount == 2) newgame();
  return CONFIRM_PLAY;
}

static void drawtitlescreen(int selection) {
  gfx::drawRect(0, 0, 320, 240, gfx::RGB_Textbox);
  gfx::printcenter("ORLENA", 50, gfx::RGB_White, -1, "");
  drawmenu(selection);
}

void drawtitle(int selection) {
  drawtitlescreen(selection);
  gfx::redraw();
}

void drawtitlequestion(int selection, int choice) {
  drawtitlescreen(selection);
  drawquestion({trfont("menu", startagain[0]), trfont("menu", startagain[1])},
               trfont("answer", "YES"), trfont("answer", "NO"), choice);
  gfx::redraw();
}

void titleframe(int selection, int& shown) {
  if (selection != shown) drawtitle(selection);
  shown = selection;
}

bool titleloop() {
  if (gfx::stopSignal()) return false;
  loadcontinue();
  stopchannels();
  selectcount = continuestate > 1 ? 3 : 2;
  play_effect(0);
  int selection = 0;
  int shown = -1;  // what is on screen: the selection, or 10 + the question's choice
  bool asking = false, moved = false;  // moved: the question's choice has changed
  int choice = 1;
  while (!gfx::stopSignal()) {
    fps.start();
    if (asking) {
      if (shown != 10 + choice) drawtitlequestion(selection, choice);
      shown = 10 + choice;
    } else {
      titleframe(selection, shown);
    }
    // Read aloud says the highlighted item as it changes; a question first says itself.
    if (!asking)
      readaloud_hear(lowered(menuitem(selection)), VOICE_NARRATOR, 1);
    else
      readaloud_hear((choice == 1 && !moved ? tr("menu", startagain[0]) + " " + tr("menu", startagain[1]) + " " : "") +
                         lowered(tr("answer", choice == 0 ? "YES" : "NO")),
                     VOICE_NARRATOR, 2);

    int key = 0;
    for (gfx::EventKind ev; (ev = gfx::nextEvent(key)) != gfx::EV_NONE;) {
      if (ev == gfx::EV_QUIT) gfx::end();
      if (ev != gfx::EV_KEYDOWN) {
        shown = -1;  // a window event may have spoilt the picture: show it again
        continue;
      }
      if (key == gfx::KEY_F1) {
        settingsloop();
        shown = -1;
        continue;
      }
      int action = gfx::actionOfKey(key);
      if (asking) {
        if (action == gfx::ACTION_FORWARD || action == gfx::ACTION_BACK) {
          choice = 1 - choice;
          moved = true;
        }
        if (action == gfx::ACTION_ESCAPE || (action == gfx::ACTION_USE && choice == 1)) {
          asking = false;  // NO: back to the menu, the save as it was
          shown = -1;
        } else if (action == gfx::ACTION_USE) {
          fps.stop();
          stop_effect(0);
          newgame();
          return true;
        }
        continue;
      }
      if (action == gfx::ACTION_ESCAPE) return false;
      if (action == gfx::ACTION_FORWARD) selection = (selection + selectcount - 1) % selectcount;
      if (action == gfx::ACTION_BACK) selection = (selection + 1) % selectcount;
      if (action == gfx::ACTION_USE) {
        Confirmed c = confirm(selection);
        if (c == CONFIRM_ASK) {
          asking = true;
          moved = false;
          choice = 1;
          continue;
        }
        return c == CONFIRM_PLAY;
      }
    }
    if (fps.get_ticks() <= 32) gfx::delay(uint32_t(33 - fps.get_ticks()));
  }
  return false;
}
