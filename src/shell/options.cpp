// The option table and its parser.
#include "shell/options.h"

#include <cstdlib>
#include <cstring>

#ifndef ORLENA_VERSION
#define ORLENA_VERSION "unknown"
#endif

namespace {

// A handler takes the option's value (null for a flag) and returns false when it is unusable.
struct OptionRow {
  const char* name;
  const char* value;  // placeholder shown in the usage, or null for a flag
  const char* help;
  // Null for --help and --version, which parseoptions answers by name before it would call this;
  // any other row needs a handler.
  bool (*apply)(Options& o, const char* value);
};

// Takes a whole decimal number from 1 to most and leaves out untouched otherwise. An empty text
// stops strtol at its start, "4x" leaves a character over, and a number too big for long comes
// back as LONG_MAX, which the upper bound refuses.
bool positive(const char* text, int most, int& out) {
  char* end = nullptr;
  long n = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || n < 1 || n > most) return false;
  out = int(n);
  return true;
}

const OptionRow optiontable[] = {
    {"--data",    "DIR", "read the game's data from DIR first",          [](Options& o, const char* v) { o.data = v; return *v != '\0'; }},
    {"--window",  nullptr, "play in a window instead of full screen",    [](Options& o, const char*) { o.window = true; return true; }},
    {"--scale",   "N",   "make the window N times 320x240 (1 to 8)",     [](Options& o, const char* v) { return positive(v, 8, o.scale); }},
    {"--record",  "FILE", "write every key and pad input to FILE",       [](Options& o, const char* v) { o.record = v; return *v != '\0'; }},
    {"--replay",  "FILE", "play the input recorded in FILE back",        [](Options& o, const char* v) { o.replay = v; return *v != '\0'; }},
    {"--fast",    nullptr, "with --replay: as fast as the machine allows", [](Options& o, const char*) { o.fast = true; return true; }},
    {"--help",    nullptr, "show this help and exit",                    nullptr},
    {"--version", nullptr, "show the version and exit",                  nullptr},
};

}  // namespace

std::string versionline() { return std::string("orlena ") + ORLENA_VERSION + "\n"; }

std::string usage() {
  std::string text = "usage: orlena [options]\n";
  for (const OptionRow& row : optiontable) {
    std::string left = std::string("  ") + row.name + (row.value ? std::string(" ") + row.value : "");
    // Help texts line up at column 18: "  --data DIR" is 12 characters and gets 6 spaces. A left
    // part of 18 or more still gets one space.
    left.resize(left.size() < 18 ? 18 : left.size() + 1, ' ');
    text += left + row.help + "\n";
  }
  return text + "In the game F1 opens the settings, kept in $XDG_CONFIG_HOME/orlena/settings.ini.\n";
}

// Applies options from left to right, so a repeated one keeps its last value. On PARSE_BAD error
// is set, and out keeps whatever was applied before.
ParseResult parseoptions(int argc, char** argv, Options& out, std::string& error) {
  for (int i = 1; i < argc; i++) {
    std::string arg = argv[i];
    std::string name = arg, inlined;
    bool hasinline = false;
    size_t eq = arg.find('=');
    // Split at the first '=' only: "--data=a=b" gives the value "a=b".
    if (arg.compare(0, 2, "--") == 0 && eq != std::string::npos) {
      name = arg.substr(0, eq);
      inlined = arg.substr(eq + 1);
      hasinline = true;
    }
    const OptionRow* row = nullptr;
    for (const OptionRow& r : optiontable)
      if (name == r.name) row = &r;
    if (!row) {
      error = "unknown option " + arg;
      return PARSE_BAD;
    }
    // Returned at once, so arguments after it go unchecked.
    if (name == "--help") return PARSE_HELP;
    if (name == "--version") return PARSE_VERSION;
    const char* value = nullptr;
    if (row->value) {
      if (hasinline)
        value = inlined.c_str();
      else if (i + 1 < argc)
        value = argv[++i];
      else {
        error = name + " needs " + row->value;
        return PARSE_BAD;
      }
    } else if (hasinline) {
      error = name + " takes no value";
      return PARSE_BAD;
    }
    if (!row->apply(out, value)) {
      // A flag's value is null and cannot be appended here, so flag handlers must return true.
      error = "bad value for " + name + ": " + value;
      return PARSE_BAD;
    }
  }
  return PARSE_PLAY;
}
