// The intro credit screen and the title menu.
#include <cctype>
#include <string>

#include "audio/audio.h"
#include "gfx/gfx.h"
#include "lang/lang.h"
#include "shell/shell.h"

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


// Items of the menu from the top; the highlighted one is shown in upper case.
static void drawmenu(int selection) {
  static const char* const two[] = {NC_("menu", "START"), NC_("menu", "QUIT")};
  static const char* const three[] = {NC_("menu", "NEW GAME"), NC_("menu", "CONTINUE"),
                                      NC_("menu", "QUIT")};
  const char* const* items = selectcount == 3 ? three : two;
  for (int i = 0; i < selectcount; i++) {
    const std::string word = tr("menu", items[i]);
    const std::string item = fontbytes(i == selection ? word : lowered(word));
    gfx::printcenter(item, 100 + 20 * i, gfx::RGB_White, -1, "");
  }
}

// What confirming the highlighted item does; true means play.
static bool confirm(int selection) {
  fps.stop();
  stop_effect(0);
  if (selectcount == 2) {
    if (selection == 1) return false;
    savestate(1);
    continuestate = 1;
    return true;
  }
  if (selection == 2) return false;
  if (selection == 0) {
    continuestate = 1;
    savestate(1);
  }
  return true;
}

void drawtitle(int selection) {
  gfx::drawRect(0, 0, 320, 240, gfx::RGB_Textbox);
  gfx::printcenter("ORLENA", 50, gfx::RGB_White, -1, "");
  drawmenu(selection);
  gfx::redraw();
}

void titleframe(int selection, int& shown) {
  if (selection != shown) drawtitle(selection);
  shown = selection;
}

bool titleloop() {
  loadcontinue();
  stopchannels();
  selectcount = continuestate > 1 ? 3 : 2;
  play_effect(0);
  int selection = 0;
  int shown = -1;  // the selection on screen; the picture depends on nothing else
  for (;;) {
    fps.start();
    titleframe(selection, shown);

    int key = 0;
    for (gfx::EventKind ev; (ev = gfx::nextEvent(key)) != gfx::EV_NONE;) {
      if (ev == gfx::EV_QUIT) gfx::end();
      if (ev != gfx::EV_KEYDOWN) {
        shown = -1;  // a window event may have spoilt the picture: show it again
        continue;
      }
      int action = gfx::actionOfKey(key);
      if (action == gfx::ACTION_ESCAPE) return false;
      if (action == gfx::ACTION_FORWARD) selection = (selection + selectcount - 1) % selectcount;
      if (action == gfx::ACTION_BACK) selection = (selection + 1) % selectcount;
      if (action == gfx::ACTION_USE) return confirm(selection);
    }
    if (fps.get_ticks() <= 32) gfx::delay(uint32_t(33 - fps.get_ticks()));
  }
}
