// The settings screen: one row per setting, changed in place and written to settings.ini.
#include "shell/settingsscreen.h"

#include <algorithm>
#include <cctype>
#include <iostream>

#include "audio/audio.h"
#include "audio/readaloud.h"
#include "gfx/frameclock.h"
#include "gfx/gfx.h"
#include "gfx/page.h"
#include "gfx/signals.h"
#include "lang/lang.h"
#include "render/render.h"
#include "shell/settings.h"
#include "shell/shell.h"
#include "story/game.h"
#include "story/history.h"

bool settingsopen = false;
int settingsrow = 0;
bool settingscapture = false;
std::string settingsnotice;
static bool escapeheld = false;  // Escape closed the screen and has not been let go since

namespace {

const int SHOWNROWS = 19;  // rows on screen at once; the list scrolls past them
const size_t ROWWIDTH = 35;  // letters in a row, inside the box
const char* const DEFAULTKEYS = NC_("setting", "Keys: put the defaults back");

// The window's own options, which mean nothing where the game has no window of its own (a
// browser page gives the picture its place, full screen included).
int Settings::* const WINDOWROWS[] = {&Settings::fullscreen, &Settings::scale, &Settings::integer_scale,
                                      &Settings::vsync};

bool shown(const SettingRow& row) {
  if (gfx::ownWindow()) return true;
  return std::find(std::begin(WINDOWROWS), std::end(WINDOWROWS), row.choice) == std::end(WINDOWROWS);
}

// The screen's rows: the table's shown here, with the keys' defaults row after the last key row.
const SettingRow* rowat(int i, bool& defaults) {
  defaults = false;
  int n = 0;
  for (int t = 0; t < SETTINGCOUNT; t++) {
    if (!shown(settingtable[t])) continue;
    if (n++ == i) return &settingtable[t];
    bool lastkey = settingtable[t].key >= 0 && (t + 1 == SETTINGCOUNT || settingtable[t + 1].key < 0);
    if (lastkey && n++ == i) {
      defaults = true;
      return nullptr;
    }
  }
  return nullptr;
}

// The keys bound to the action now, by name.
std::string keysof(int action) {
  std::string names;
  for (int k = 0; k < gfx::KEY_COUNT; k++)
    if (gfx::actionOfKey(k) == gfxaction(action)) names += (names.empty() ? "" : " ") + gfx::keyName(k);
  return names.empty() ? tr("setting", "none") : names;
}

// What changing a setting does at once, beyond the record.
void apply(const SettingRow& row) {
  if (row.choice == &Settings::fullscreen && (settings.fullscreen != 0) != gfx::isFullscreen()) {
    gfx::toggleFullscreen();
    settings.fullscreen = gfx::isFullscreen();
  }
  if (row.choice == &Settings::scale) gfx::setWindowScale(settings.scale);
  if (row.choice == &Settings::read_aloud) {
    if (settings.read_aloud) readaloud_start();
    else readaloud_end();
  }
  applysettings();
}

void save() {
  std::string why;
  settingsnotice = savesettings(why) ? "" : why;
}

void change(int step) {
  bool defaults;
  const SettingRow* row = rowat(settingsrow, defaults);
  if (defaults) {
    if (step != 0) return;
    for (std::string& k : settings.keys) k.clear();
    gfx::resetBindings();
    save();
    return;
  }
  if (!row) return;
  if (row->key >= 0) {
    if (step != 0) return;
    settingscapture = true;
    for (int k = 0; k < gfx::KEY_COUNT; k++) gfx::keyPressed(k);  // keys held already are no answer
    return;
  }
  int v = settings.*row->choice, first = firstvalue(*row), count = valuecount(*row);
  if (step == 0) v = v + 1 < count ? v + 1 : first;  // act goes round
  else v = std::max(first, std::min(count - 1, v + step));
  if (v == settings.*row->choice) return;
  settings.*row->choice = v;
  apply(*row);
  save();
}

// The key pressed for the row waiting for one; Escape and F1 leave it as it was.
void capture() {
  for (int k = 0; k < gfx::KEY_COUNT; k++) {
    if (!gfx::keyPressed(k)) continue;
    settingscapture = false;
    if (k == gfx::KEY_ESCAPE || k == gfx::KEY_F1 || k == gfx::KEY_PAD_GUIDE) return;
    bool defaults;
    const SettingRow* row = rowat(settingsrow, defaults);
    // The key leaves the action whose setting held it; that action keeps its own keys.
    for (std::string& other : settings.keys)
      if (gfx::keyFromName(other) == k) other.clear();
    settings.keys[row->key] = gfx::keyName(k);
    gfx::resetBindings();
    bindsettingkeys();
    save();
    return;
  }
}


void close() {
  settingsopen = false;
  settingscapture = false;
  resetframeclock();  // the walk and fades measure from now, not from before the pause
}

}  // namespace

int settingsrowcount() {
  bool defaults;
  int n = 0;
  while (rowat(n, defaults) || defaults) n++;
  return n;
}

void settingsrowparts(int i, std::string& label, std::string& value) {
  bool defaults;
  const SettingRow* row = rowat(i, defaults);
  label = tr("setting", defaults ? DEFAULTKEYS : row ? row->label : "");
  value.clear();
  if (!row) return;
  if (row->key >= 0) {
    value = settingscapture && i == settingsrow ? tr("setting", "press a key") : keysof(row->key);
  } else {
    value = settingvalue(*row, settings);
    if (!value.empty() && std::isalpha(static_cast<unsigned char>(value[0])) && row->values != nullptr &&
        (std::string(row->name) != "language" || value == "auto"))
      value = tr("value", value);  // the file's word, in the player's language on the screen
  }
}

std::string settingsrowtext(int i) {
  std::string label, value;
  settingsrowparts(i, label, value);
  return value.empty() ? label : label + ": " + value;
}

bool settingsallowed() { return historyallowed(); }

// F1, or a pad's Guide button where the pad has one.
static bool togglepressed() {
  const bool f1 = gfx::keyPressed(gfx::KEY_F1);
  const bool guide = gfx::keyPressed(gfx::KEY_PAD_GUIDE);
  return f1 || guide;
}

bool opensettings() {
  bool pressed = togglepressed();
  if (!pressed || !settingsallowed()) return false;
  settingsopen = true;
  settingsrow = 0;
  settingscapture = false;
  settingsnotice.clear();
  sound_walk(false);
  drawsettings();
  gfx::redraw();
  return true;
}

void settingsframe() {
  gfx::readKeys();
  if (settingscapture) {
    capture();
  } else {
    bool byescape = gfx::actionPressed(gfx::ACTION_ESCAPE);
    if (togglepressed() || byescape) {
      escapeheld = byescape;
      close();
      return;
    }
    const int count = settingsrowcount();
    if (gfx::actionPressed(gfx::ACTION_FORWARD)) settingsrow = (settingsrow + count - 1) % count;
    if (gfx::actionPressed(gfx::ACTION_BACK)) settingsrow = (settingsrow + 1) % count;
    if (gfx::actionPressed(gfx::ACTION_LEFT)) change(-1);
    if (gfx::actionPressed(gfx::ACTION_RIGHT)) change(+1);
    if (gfx::actionPressed(gfx::ACTION_USE)) change(0);
  }
  drawsettings();
  gfx::redraw();
  readaloud_hear(settingsrowtext(settingsrow), VOICE_NARRATOR, 3);  // the row as it changes
}

void settingsloop() {
  settingsopen = true;
  settingsrow = 0;
  settingscapture = false;
  settingsnotice.clear();
  gfx::readKeys();
  togglepressed();  // the press that opened it
  while (settingsopen && !gfx::stopSignal()) {
    fps.start();
    if (gfx::done(false, true)) gfx::end();
    settingsframe();
    if (fps.get_ticks() <= 32) gfx::delay(uint32_t(33 - fps.get_ticks()));
  }
}

bool settingsholdsescape() {
  if (settingsopen) return true;
  if (escapeheld && gfx::actionDown(gfx::ACTION_ESCAPE)) return true;
  escapeheld = false;
  return false;
}

void drawsettings() {
  const int d = qglow / 4;
  gfx::drawRect(10, 10, 310, 230, gfx::RGB_Textbox);
  const std::string title = trfont("setting", "Settings");
  gfx::printcenter(title, 14, game.gettextcol(d), 0, title);
  const int count = settingsrowcount();
  int first = std::max(0, std::min(settingsrow - SHOWNROWS / 2, count - SHOWNROWS));
  for (int i = first; i < count && i < first + SHOWNROWS; i++) {
    // The label on the left and the value on the right of one line as wide as the box.
    std::string label, value;
    settingsrowparts(i, label, value);
    const size_t used = letters(label) + letters(value);
    std::string text = label + std::string(used < ROWWIDTH ? ROWWIDTH - used : 1, ' ') + value;
    if (value.empty()) text = label;
    text = fontbytes(i == settingsrow ? raised(text) : lowered(text));
    gfx::printcenter(text, 30 + 9 * (i - first), gfx::RGB_White, 0, text);
  }
  if (!settingsnotice.empty())
    gfx::printcenter(settingsnotice, 214, game.getyescol(d), 0, settingsnotice);
}
