// Reading the settings file into the settings record.
#include "shell/settings.h"

#include "gfx/gfx.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

Settings settings;

namespace {

std::string trimmed(const std::string& s) {
  size_t a = 0, b = s.size();
  while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) a++;
  while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) b--;
  return s.substr(a, b - a);
}

bool onoff(const std::string& v, bool& out) {
  if (v == "on") out = true;
  else if (v == "off") out = false;
  else return false;
  return true;
}

// A language code such as "de"; whether it has a catalog is seen when the game chooses.
bool languagename(const std::string& v, std::string& out) {
  if (v.size() < 2 || v.size() > 3) return false;
  for (char c : v)
    if (c < 'a' || c > 'z') return false;
  out = v;
  return true;
}

bool speed(const std::string& v, TextSpeed& out) {
  static const struct { const char* name; TextSpeed speed; } speeds[] = {
      {"slow", TEXT_SLOW}, {"normal", TEXT_NORMAL}, {"fast", TEXT_FAST}, {"instant", TEXT_INSTANT},
  };
  for (auto& s : speeds)
    if (v == s.name) {
      out = s.speed;
      return true;
    }
  return false;
}

bool scale(const std::string& v, int& out) {
  if (v.empty() || v.size() > 1 || v[0] < '1' || v[0] > '8') return false;
  out = v[0] - '0';
  return true;
}

bool keyname(const std::string& v, std::string& out) {
  if (gfx::keyFromName(v) < 0) return false;
  out = v;
  return true;
}

// One row per setting: its name and how its value is read.
struct SettingRow {
  const char* name;
  bool (*apply)(Settings& s, const std::string& value);
};
const SettingRow settingtable[] = {
    {"captions",    [](Settings& s, const std::string& v) { return onoff(v, s.captions); }},
    {"fullscreen",  [](Settings& s, const std::string& v) { return onoff(v, s.fullscreen); }},
    {"scale",       [](Settings& s, const std::string& v) { return scale(v, s.scale); }},
    {"text_speed",  [](Settings& s, const std::string& v) { return speed(v, s.text_speed); }},
    {"read_aloud",  [](Settings& s, const std::string& v) { return onoff(v, s.read_aloud); }},
    {"language",    [](Settings& s, const std::string& v) { return languagename(v, s.language); }},
    {"key_forward", [](Settings& s, const std::string& v) { return keyname(v, s.keys[KEY_FORWARD]); }},
    {"key_back",    [](Settings& s, const std::string& v) { return keyname(v, s.keys[KEY_BACK]); }},
    {"key_left",    [](Settings& s, const std::string& v) { return keyname(v, s.keys[KEY_LEFT]); }},
    {"key_right",   [](Settings& s, const std::string& v) { return keyname(v, s.keys[KEY_RIGHT]); }},
    {"key_act",     [](Settings& s, const std::string& v) { return keyname(v, s.keys[KEY_ACT]); }},
    {"key_escape",  [](Settings& s, const std::string& v) { return keyname(v, s.keys[KEY_ESCAPE]); }},
    {"key_map",     [](Settings& s, const std::string& v) { return keyname(v, s.keys[KEY_MAP]); }},
    {"key_history", [](Settings& s, const std::string& v) { return keyname(v, s.keys[KEY_HISTORY]); }},
};

bool applyline(const std::string& line, Settings& out) {
  size_t eq = line.find('=');
  if (eq == std::string::npos) return false;
  std::string name = trimmed(line.substr(0, eq)), value = trimmed(line.substr(eq + 1));
  for (const SettingRow& row : settingtable)
    if (name == row.name) return row.apply(out, value);
  return false;
}

}  // namespace

bool parsesettings(const std::string& text, const std::string& file, Settings& out,
                   std::ostream& report) {
  std::istringstream in(text);
  std::string line;
  bool clean = true;
  for (int number = 1; std::getline(in, line); number++) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string t = trimmed(line);
    if (t.empty() || t[0] == '#' || t[0] == ';') continue;
    if (!applyline(t, out)) {
      report << file << ":" << number << ": not understood, skipped: " << line << std::endl;
      clean = false;
    }
  }
  return clean;
}

std::string settingspath(const char* xdgconfighome, const char* home) {
  if (xdgconfighome && xdgconfighome[0] == '/') return std::string(xdgconfighome) + "/orlena/settings.ini";
  if (home && *home) return std::string(home) + "/.config/orlena/settings.ini";
  return "";
}

void loadsettings() {
  settings = Settings();
  std::string path = settingspath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
  if (path.empty()) return;
  std::ifstream file(path, std::ios::binary);
  if (!file) return;
  std::stringstream text;
  text << file.rdbuf();
  parsesettings(text.str(), path, settings, std::cerr);
}

void bindsettingkeys() {
  static const gfx::Action actions[KEYACTIONCOUNT] = {
      gfx::ACTION_FORWARD, gfx::ACTION_BACK, gfx::ACTION_LEFT, gfx::ACTION_RIGHT, gfx::ACTION_USE, gfx::ACTION_ESCAPE,
      gfx::ACTION_MAP, gfx::ACTION_HISTORY,
  };
  for (int i = 0; i < KEYACTIONCOUNT; i++)
    if (!settings.keys[i].empty()) gfx::bindKey(actions[i], gfx::keyFromName(settings.keys[i]));
}
