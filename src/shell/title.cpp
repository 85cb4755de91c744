// The intro credit screen and the title menu.
#include <cctype>
#include <string>

#include "audio/audio.h"
#include "gfx/gfx.h"
#include "shell/settingsscreen.h"
#include "shell/shell.h"

int selectcount = 2;

void drawintro() {
  gfx::drawRect(0, 0, 320, 240, gfx::RGB_Textbox);
  gfx::printcenter("The Orlena team", 100, gfx::RGB_White, -1, "");
  gfx::printcenter("present", 130, gfx::RGB_White, -1, "");
  gfx::redraw();
}

void introloop() {
  drawintro();
  gfx::waitFrame(gfx::getTime(), 1.5);
}

static std::string lowered(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Items of the menu from the top; the highlighted one is shown in upper case.
static void drawmenu(int selection) {
  static const char* const two[] = {"START", "QUIT"};
  static const char* const three[] = {"NEW GAME", "CONTINUE", "QUIT"};
  const char* const* items = selectcount == 3 ? three : two;
  for (int i = 0; i < selectcount; i++) {
    std::string item = i == selection ? items[i] : lowered(items[i]);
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
      if (key == gfx::KEY_F1) {
        settingsloop();
        shown = -1;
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
