// Reading the settings file into the settings record.
#include "shell/settings.h"

#include "gfx/files.h"
#include "gfx/gfx.h"

#include <cctype>
#include <cstdlib>
#include <iostream>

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
  gfx::LineReport bad(report, file);
  for (const gfx::TextLine& line : gfx::splitLines(text, SETTINGSLINEMAX)) {
    std::string t = trimmed(line.text);
    if (!line.toolong && (t.empty() || t[0] == '#' || t[0] == ';')) continue;
    if (line.toolong || !applyline(t, out)) bad.notUnderstood(line);
  }
  bad.finish();
  return bad.count() == 0;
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
  std::string text, why;
  gfx::ReadResult got = gfx::readSmallFile(path, SETTINGSMAX, text, why);
  if (got == gfx::READ_MISSING) return;
  if (got != gfx::READ_OK) {
    std::cerr << "orlena: " << path << " " << why << "; not read, playing with the default settings"
              << std::endl;
    return;
  }
  parsesettings(text, path, settings, std::cerr);
}

void bindsettingkeys() {
  static const gfx::Action actions[KEYACTIONCOUNT] = {
      gfx::ACTION_FORWARD, gfx::ACTION_BACK, gfx::ACTION_LEFT, gfx::ACTION_RIGHT, gfx::ACTION_USE, gfx::ACTION_ESCAPE,
      gfx::ACTION_MAP, gfx::ACTION_HISTORY,
  };
  for (int i = 0; i < KEYACTIONCOUNT; i++)
    if (!settings.keys[i].empty()) gfx::bindKey(actions[i], gfx::keyFromName(settings.keys[i]));
}
