// Fuzz target: the settings file's reader and its write-back. Whatever the file, every choice
// read is one of its row's values, the report stays a few lines, and the text written back
// reads as the same settings.
#include <cstdlib>
#include <sstream>
#include <string>

#include "shell/settings.h"

namespace {

bool same(const Settings& a, const Settings& b) {
  for (int i = 0; i < SETTINGCOUNT; i++)
    if (settingvalue(settingtable[i], a) != settingvalue(settingtable[i], b)) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  Settings read;
  std::ostringstream report;
  parsesettings(text, "s.ini", read, report);
  for (int i = 0; i < SETTINGCOUNT; i++) {
    const SettingRow& row = settingtable[i];
    if (row.values) {
      int v = read.*row.choice;
      if (v < firstvalue(row) || v >= valuecount(row)) abort();
    } else if (!read.keys[row.key].empty() && gfx::keyFromName(read.keys[row.key]) < 0) {
      abort();
    }
  }
  // Ten lines named and one count, each a name, a number and at most a line's worth of text.
  const std::string r = report.str();
  size_t lines = 0;
  for (char c : r) lines += c == '\n';
  if (lines > 11 || r.size() > 11 * (SETTINGSLINEMAX + 64)) abort();

  Settings again;
  std::ostringstream ignored;
  parsesettings(rewritesettings(text, Settings(), read), "s.ini", again, ignored);
  if (!same(read, again)) abort();
  return 0;
}
