// The player's settings, read once at start-up from $XDG_CONFIG_HOME/orlena/settings.ini.
#pragma once
#include <cstddef>
#include <iosfwd>
#include <string>

enum TextSpeed { TEXT_SLOW, TEXT_NORMAL, TEXT_FAST, TEXT_INSTANT };

// The actions a key can be bound to, in the order of the key_* settings.
enum KeyAction { KEY_FORWARD, KEY_BACK, KEY_LEFT, KEY_RIGHT, KEY_ACT, KEY_ESCAPE, KEY_MAP, KEY_HISTORY,
                 KEYACTIONCOUNT };

struct Settings {
  bool captions = false;
  bool fullscreen = true;
  int scale = 2;                        // a window is scale times 320 x 240
  TextSpeed text_speed = TEXT_NORMAL;
  bool read_aloud = false;
  std::string keys[KEYACTIONCOUNT];     // key names; empty keeps the built-in key
};
extern Settings settings;

// A settings file is a few dozen short lines; anything far past that is not one.
const size_t SETTINGSMAX = 64 * 1024;
const size_t SETTINGSLINEMAX = 1024;

// Lines "name = value"; blank lines and lines starting with # or ; are skipped. A line not
// understood is reported on report as "file:line: ... text" and skipped (the first ten named,
// then a count). Returns false when any was.
bool parsesettings(const std::string& text, const std::string& file, Settings& out,
                   std::ostream& report);
// $XDG_CONFIG_HOME/orlena/settings.ini, else ~/.config/orlena/settings.ini; empty without either.
std::string settingspath(const char* xdgconfighome, const char* home);
// Called by start-up: the defaults, then the file when there is one: a regular file of at
// most SETTINGSMAX bytes, else one line on stderr says why it was not read. Never written.
void loadsettings();
// Called by start-up after loadsettings: each key_* setting is bound to its action.
void bindsettingkeys();
