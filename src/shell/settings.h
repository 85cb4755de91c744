// The player's settings: read at start-up from $XDG_CONFIG_HOME/orlena/settings.ini, changed on
// the settings screen and written back to the same file.
#pragma once
#include <cstddef>
#include <iosfwd>
#include <string>

#include "gfx/gfx.h"

enum TextSpeed { TEXT_SLOW, TEXT_NORMAL, TEXT_FAST, TEXT_INSTANT };
enum Leaving { LEAVE_ESCAPE, LEAVE_ASK };  // Escape leaves a game at once, or asks first

// The actions a key can be bound to, in the order of the key_* settings.
enum KeyAction { KEY_FORWARD, KEY_BACK, KEY_LEFT, KEY_RIGHT, KEY_ACT, KEY_ESCAPE, KEY_MAP, KEY_HISTORY,
                 KEYACTIONCOUNT };

// A choice is the index of its value in its row's list of values (off/on: 0/1).
struct Settings {
  int captions = 0;
  int fullscreen = 1;
  int scale = 2;                        // a window is scale times 320 x 240
  int integer_scale = 0;                // whole multiples of the picture only, bars round it
  int vsync = 0;                        // frames shown in step with the display
  int text_speed = TEXT_NORMAL;
  int read_aloud = 0;
  int read_aloud_rate = 1;              // slow, normal, fast, faster
  int volume_master = 10;               // each 0..10; 10 is the mix as designed
  int volume_music = 10;
  int volume_effects = 10;
  int volume_voices = 10;
  int duck_music = 1;
  int leaving = LEAVE_ESCAPE;
  int high_contrast = 0;
  int speaker_names = 0;
  int chapter_titles = 0;
  int map_marks = 1;                    // glints on the map for the places that matter now
  int box_waiting_mark = 0;             // a finished box blinks a mark while it waits
  int language = 0;                     // 0 follows the environment, else a language's code
  std::string keys[KEYACTIONCOUNT];     // key names; empty keeps the built-in key
};
extern Settings settings;

// A settings file is a few dozen short lines; anything far past that is not one.
const size_t SETTINGSMAX = 64 * 1024;
const size_t SETTINGSLINEMAX = 1024;

// One row per setting: its name in the file, its row on the settings screen and its values.
// A choice row reads and writes the value names in `values` (null-ended) as the index in
// `choice`; a key row (values null) reads and writes the key name in keys[key].
struct SettingRow {
  const char* name;
  const char* label;           // on the settings screen
  const char* const* values;
  int Settings::*choice;
  int key;
};
extern const SettingRow settingtable[];
extern const int SETTINGCOUNT;
// The row named so, or null.
const SettingRow* settingrow(const std::string& name);
// The row's value in s as the file writes it.
std::string settingvalue(const SettingRow& row, const Settings& s);
// A choice row's values run from firstvalue to valuecount - 1 (a window scale starts at 1).
int firstvalue(const SettingRow& row);
int valuecount(const SettingRow& row);

// Lines "name = value"; blank lines and lines starting with # or ; are skipped. A line not
// understood is reported on report as "file:line: ... text" and skipped (the first ten named,
// then a count). Returns false when any was.
bool parsesettings(const std::string& text, const std::string& file, Settings& out,
                   std::ostream& report);
// The file's text with the lines of the names whose value differs between was and now given
// the value in now (the last line of a name, the one that counts), and the names not in the
// file at all added at the end. Comments, unknown lines and the order stay as they were.
std::string rewritesettings(const std::string& text, const Settings& was, const Settings& now);
// $XDG_CONFIG_HOME/orlena/settings.ini, else ~/.config/orlena/settings.ini; empty without either.
std::string settingspath(const char* xdgconfighome, const char* home);
// Called by start-up: the defaults, then the file when there is one: a regular file of at
// most SETTINGSMAX bytes, else one line on stderr says why it was not read.
void loadsettings();
// Writes the settings changed since they were loaded or last written, durably. When the file
// cannot be written, why is one line saying so (also on stderr) and the settings stay for the
// run. Nothing changed writes nothing.
bool savesettings(std::string& why);
// The gfx action a KeyAction names.
gfx::Action gfxaction(int action);
// Called by start-up after loadsettings: each key_* setting is bound to its action.
void bindsettingkeys();
