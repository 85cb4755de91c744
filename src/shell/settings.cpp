// The settings table, reading the settings file and writing it back.
#include "shell/settings.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <vector>

#include "gfx/files.h"
#include "gfx/gfx.h"
#include "shell/pairs.h"
#include "shell/shell.h"

// Holds the player's settings as value indexes and key names, and translates them to and from the
// text of the settings file through one table. loadsettings fills settings from the defaults and
// then the file, and keeps the text and values it read in filetext and filesettings; savesettings
// compares against those, so that only changed settings are rewritten. A table row with a list of
// values is a choice and a row without one is a key, and the parsing, lookup and rewriting code
// branches on that. bindsettingkeys relies on settings being loaded first.
Settings settings;

namespace {

const char* const onoff[] = {"off", "on", nullptr};
// The index in this list is what gets stored, so the order must follow TextSpeed: "normal" is at
// 1, the value of TEXT_NORMAL.
const char* const speeds[] = {"slow", "normal", "fast", "instant", nullptr};
const char* const rates[] = {"slow", "normal", "fast", "faster", nullptr};
const char* const levels[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", nullptr};
// In the order of Leaving, for the same reason.
const char* const leavings[] = {"escape", "ask", nullptr};
// The leading "0" only fills a place, so that index and multiple are equal: "3" is at index 3 and
// means a 960 x 720 window. firstvalue keeps the 0 from being accepted.
const char* const scales[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", nullptr};  // from 1
const char* const languages[] = {"auto", "en", "de", "fr", nullptr};  // auto: as the desktop is

}  // namespace

// A new setting is a field in Settings and a line here; the screen shows the rows in this order.
const SettingRow settingtable[] = {
    {"text_speed",  "Text speed",    speeds, &Settings::text_speed, -1},
    {"captions",    "Captions",      onoff,  &Settings::captions,   -1},
    {"read_aloud",  "Read aloud",    onoff,  &Settings::read_aloud, -1},
    {"read_aloud_rate", "Reading pace", rates, &Settings::read_aloud_rate, -1},
    {"volume_master",  "Volume",         levels, &Settings::volume_master,  -1},
    {"volume_music",   "Music volume",   levels, &Settings::volume_music,   -1},
    {"volume_effects", "Effects volume", levels, &Settings::volume_effects, -1},
    {"volume_voices",  "Voices volume",  levels, &Settings::volume_voices,  -1},
    {"duck_music",     "Music under voices", onoff, &Settings::duck_music, -1},
    {"fullscreen",  "Full screen",   onoff,  &Settings::fullscreen, -1},
    {"scale",       "Window scale",  scales, &Settings::scale,      -1},
    {"high_contrast", "High contrast", onoff, &Settings::high_contrast, -1},
    {"speaker_names", "Speaker names", onoff, &Settings::speaker_names, -1},
    {"chapter_titles", "Chapter titles", onoff, &Settings::chapter_titles, -1},
    {"leaving",     "Leaving",       leavings, &Settings::leaving,  -1},
    {"language",    "Language",      languages, &Settings::language, -1},
    {"map_marks",   "Map marks",     onoff,  &Settings::map_marks,  -1},
    {"box_waiting_mark", "Box waiting mark", onoff, &Settings::box_waiting_mark, -1},
    {"key_forward", "Key forward",   nullptr, nullptr, KEY_FORWARD},
    {"key_back",    "Key back",      nullptr, nullptr, KEY_BACK},
    {"key_left",    "Key left",      nullptr, nullptr, KEY_LEFT},
    {"key_right",   "Key right",     nullptr, nullptr, KEY_RIGHT},
    {"key_act",     "Key act",       nullptr, nullptr, KEY_ACT},
    {"key_escape",  "Key escape",    nullptr, nullptr, KEY_ESCAPE},
    {"key_map",     "Key map",       nullptr, nullptr, KEY_MAP},
    {"key_history", "Key history",   nullptr, nullptr, KEY_HISTORY},
};
const int SETTINGCOUNT = int(sizeof settingtable / sizeof settingtable[0]);

// Each key setting's action in gfx, and the action's first built-in key: the value written
// for a key put back to its default.
constexpr struct { KeyAction from; gfx::Action to; const char* builtin; } KEYACTIONS[] = {
    {KEY_FORWARD, gfx::ACTION_FORWARD, "up"},
    {KEY_BACK, gfx::ACTION_BACK, "down"},
    {KEY_LEFT, gfx::ACTION_LEFT, "left"},
    {KEY_RIGHT, gfx::ACTION_RIGHT, "right"},
    {KEY_ACT, gfx::ACTION_USE, "z"},
    {KEY_ESCAPE, gfx::ACTION_ESCAPE, "escape"},
    {KEY_MAP, gfx::ACTION_MAP, "tab"},
    {KEY_HISTORY, gfx::ACTION_HISTORY, "h"},
};
// settingvalue and gfxaction index KEYACTIONS directly by KeyAction, so a misplaced row would give
// a key the wrong action and a missing one could be read past the end.
static_assert(rowsinorder(KEYACTIONS) && std::size(KEYACTIONS) == KEYACTIONCOUNT, "a row for each KeyAction, in order");

namespace {

std::string trimmed(const std::string& s) {
  // The kept text is the half-open range from a to b; a blank string ends with a equal to b and
  // gives an empty result. The casts matter because isspace is undefined for negative char values.
  size_t a = 0, b = s.size();
  while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) a++;
  while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) b--;
  return s.substr(a, b - a);
}

// Writes to out only once v is recognised, so a bad value leaves the earlier one standing. Choice
// names must match exactly, case included; "scale = 0" is refused because the search starts at
// index 1.
bool readvalue(const SettingRow& row, const std::string& v, Settings& out) {
  if (!row.values) {
    if (gfx::keyFromName(v) < 0) return false;
    out.keys[row.key] = v;
    return true;
  }
  for (int i = firstvalue(row); row.values[i]; i++)
    if (v == row.values[i]) {
      out.*row.choice = i;
      return true;
    }
  return false;
}

// The name and value of a "name = value" line; false for any other line.
bool splitline(const std::string& line, std::string& name, std::string& value) {
  std::string t = trimmed(line);
  if (t.empty() || t[0] == '#' || t[0] == ';') return false;
  // Only the first equals sign splits the line, so any later one belongs to the value.
  size_t eq = t.find('=');
  if (eq == std::string::npos) return false;
  name = trimmed(t.substr(0, eq));
  value = trimmed(t.substr(eq + 1));
  return true;
}

// What loadsettings read, so that a write changes only what the player changed since.
std::string filetext;
Settings filesettings;
// Why a file that is there was not read; such a file is never written over.
std::string notread;

}  // namespace

const SettingRow* settingrow(const std::string& name) {
  for (const SettingRow& row : settingtable)
    if (name == row.name) return &row;
  return nullptr;
}

std::string settingvalue(const SettingRow& row, const Settings& s) {
  if (row.values) return row.values[s.*row.choice];
  // A key left at its default is given its built-in name, so for key_forward an empty entry and
  // "up" compare as the same value in rewritesettings.
  return s.keys[row.key].empty() ? KEYACTIONS[row.key].builtin : s.keys[row.key];
}

int firstvalue(const SettingRow& row) { return row.values == scales ? 1 : 0; }

// Counts up to the null, including the 0 that fills a place in scales: that row gives 9, so its
// choices run from 1 to 8. A key row has no list and gives 0.
int valuecount(const SettingRow& row) {
  int n = 0;
  while (row.values && row.values[n]) n++;
  return n;
}

bool parsesettings(const std::string& text, const std::string& file, Settings& out,
                   std::ostream& report) {
  gfx::LineReport bad(report, file);
  for (const gfx::TextLine& line : gfx::splitLines(text, SETTINGSLINEMAX)) {
    std::string t = trimmed(line.text);
    // An overlong line is not skipped even when it starts like a comment; it falls through to be
    // reported.
    if (!line.toolong && (t.empty() || t[0] == '#' || t[0] == ';')) continue;
    std::string name, value;
    const SettingRow* row = !line.toolong && splitline(t, name, value) ? settingrow(name) : nullptr;
    // Each good line overwrites what an earlier one set, so the last valid line of a name wins.
    if (!row || !readvalue(*row, value, out)) bad.notUnderstood(line);
  }
  bad.finish();
  return bad.count() == 0;
}

std::string rewritesettings(const std::string& text, const Settings& was, const Settings& now) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  std::string added;
  for (const SettingRow& row : settingtable) {
    std::string value = settingvalue(row, now);
    if (value == settingvalue(row, was)) continue;
    int last = -1;
    // The search runs to the end without stopping at a match, because a later line overrides an
    // earlier one when the file is read. With captions at indexes 0 and 4, the line at 4 is the
    // one changed.
    for (int i = 0; i < int(lines.size()); i++) {
      std::string name, old;
      if (splitline(lines[i], name, old) && name == row.name) last = i;
    }
    std::string line = std::string(row.name) + " = " + value;
    if (last < 0) {
      added += line + "\n";
    } else {
      // getline removes only the newline, so a line from a CRLF file still ends in a carriage
      // return, which is put back to keep its ending.
      bool crlf = !lines[last].empty() && lines[last].back() == '\r';
      lines[last] = line + (crlf ? "\r" : "");
    }
  }
  std::string out;
  for (const std::string& line : lines) out += line + "\n";
  // A file whose last line had no newline keeps it so; a name added after it starts a line.
  if (!text.empty() && text.back() != '\n' && added.empty()) out.pop_back();
  return out + added;
}

std::string settingspath(const char* xdgconfighome, const char* home) {
  // A relative XDG_CONFIG_HOME is passed over, as savelocation does with XDG_DATA_HOME.
  if (xdgconfighome && xdgconfighome[0] == '/') return std::string(xdgconfighome) + "/orlena/settings.ini";
  if (home && *home) return std::string(home) + "/.config/orlena/settings.ini";
  return "";
}

void loadsettings() {
  // The defaults go in first, so a name the file lacks or gives a bad value keeps its default.
  settings = Settings();
  filetext.clear();
  std::string path = settingspath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
  notread.clear();
  if (!path.empty()) {
    std::string why;
    gfx::ReadResult got = gfx::readSmallFile(path, SETTINGSMAX, filetext, why);
    if (got == gfx::READ_OK) {
      parsesettings(filetext, path, settings, std::cerr);
    } else if (got != gfx::READ_MISSING) {
      notread = why;
      std::cerr << "orlena: " << path << " " << why << "; not read, playing with the default settings"
                << std::endl;
    }
  }
  // Copied after parsing, and also when no file was read: the defaults are then the baseline, and
  // a later save writes only what differs from them.
  filesettings = settings;
}

bool savesettings(std::string& why) {
  std::string text = rewritesettings(filetext, filesettings, settings);
  // rewritesettings returns its input unchanged when no value differs, so this succeeds even
  // without a path to write to.
  if (text == filetext) return true;
  std::string path = settingspath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
  std::string step;
  if (path.empty()) {
    step = "no HOME or XDG_CONFIG_HOME";
  } else if (!notread.empty()) {
    step = "it " + notread + " and was not read";
  } else {
    std::error_code ec;
    // ec is not examined, because a folder that could not be made makes writedurably fail, and
    // that reason ends up in step.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    if (writedurably(path, text, step)) {
      // The baseline moves only after a successful write; after a failure the differences remain,
      // and the next call tries them again.
      filetext = text;
      filesettings = settings;
      return true;
    }
  }
  why = "Settings not saved: " + step;
  std::cerr << "orlena: could not write the settings file " << path << " (" << step
            << "); the settings stay for this run" << std::endl;
  return false;
}

// action must be from 0 to KEYACTIONCOUNT - 1, as it indexes the table directly.
gfx::Action gfxaction(int action) { return KEYACTIONS[action].to; }

void bindsettingkeys() {
  for (int i = 0; i < KEYACTIONCOUNT; i++)
    if (!settings.keys[i].empty()) gfx::bindKey(gfxaction(i), gfx::keyFromName(settings.keys[i]));
}
