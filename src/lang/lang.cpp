// The catalog in use and the lookups of the words the game shows.
#include "lang/lang.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include "gfx/datadir.h"

namespace {

// "en" also means that no catalog is in use: the lookups then return their input at once. Another
// code is set only together with a catalog that has entries.
std::string code = "en";
std::map<std::string, std::string> catalog;
// Keeps a text that is looked up again and again from printing the same message each time.
std::set<std::string> reported;  // messages already said to be missing

const size_t MAXCATALOG = 4 << 20;  // ours are some 60 KB; anything far larger is not ours

// On failure out is left untouched. The size is checked after each chunk, so an oversized file is
// given up early instead of being read whole.
bool readfile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  char chunk[65536];
  // The last chunk is usually short, which makes read fail although bytes arrived; gcount keeps
  // those from being lost.
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
    s.write(chunk, in.gcount());
    if (size_t(s.tellp()) > MAXCATALOG) return false;
  }
  out = s.str();
  return true;
}

// Reads four bytes as little-endian, on any machine. Past the end it gives 0, so readmo can read
// its header fields before knowing that the file is long enough. The casts to uint8_t stop bytes
// from 0x80 up from extending their sign.
uint32_t word(const std::string& b, size_t at, bool swap) {
  if (at + 4 > b.size()) return 0;
  uint32_t v = uint8_t(b[at]) | uint8_t(b[at + 1]) << 8 | uint8_t(b[at + 2]) << 16 |
               uint32_t(uint8_t(b[at + 3])) << 24;
  // Reverses the bytes for a big-endian catalog: 0x12345678 becomes 0x78563412.
  if (swap) v = (v >> 24) | ((v >> 8) & 0xff00) | ((v << 8) & 0xff0000) | (v << 24);
  return v;
}

void putword(std::string& b, uint32_t v) {
  for (int i = 0; i < 4; i++) b += char((v >> (8 * i)) & 0xff);
}

// Code page 437's upper half, as Unicode code points.
const uint16_t UPPER[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8,
    0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2,
    0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1,
    0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD,
    0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562,
    0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534,
    0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560,
    0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393,
    0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6,
    0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0,
    0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};
static_assert(sizeof UPPER / sizeof UPPER[0] == 128, "one code point per upper byte");

// The next code point of s at i, moving i past it; a broken sequence reads as one U+FFFD.
uint32_t nextpoint(const std::string& s, size_t& i) {
  // The caller must make sure that i is inside s. At least this one byte is consumed on each call,
  // so loops over a string end even on broken input.
  const uint8_t c = uint8_t(s[i++]);
  if (c < 0x80) return c;
  // How many continuation bytes follow the lead byte; -1 marks a stray continuation byte, 0x80 to
  // 0xBF.
  int more = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
  if (more < 0) return 0xFFFD;
  // Keeps the lead byte's payload bits. For C3 A9 one byte follows, the mask is 0x1F and leaves 3,
  // and 3 << 6 | 0x29 gives 0xE9, the letter é.
  uint32_t cp = c & (0x3F >> more);
  for (int k = 0; k < more; k++) {
    // The offending byte is not consumed, so it is read afresh next time: C3 41 gives U+FFFD and
    // then A.
    if (i >= s.size() || (uint8_t(s[i]) & 0xC0) != 0x80) return 0xFFFD;
    cp = cp << 6 | (uint8_t(s[i++]) & 0x3F);
  }
  return cp;
}

// The reverse of nextpoint for code points of up to three bytes: 0xE9 goes out as C3 A9.
void putpoint(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    out += char(0xC0 | cp >> 6);
    out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xE0 | cp >> 12);
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
}

// Typographic marks a translator may type, as the nearest letters the font has.
struct Fold { uint32_t from; const char* to; };
const Fold FOLDS[] = {
    {0x2019, "'"}, {0x2018, "'"}, {0x201C, "\""}, {0x201D, "\""}, {0x201E, "\""},
    {0x2013, "-"}, {0x2014, "-"}, {0x2026, "..."}, {0x202F, " "}, {0x0153, "oe"},
};

std::string join(const std::vector<std::string>& lines) {
  std::string s;
  for (size_t i = 0; i < lines.size(); i++) s += (i ? "\n" : "") + lines[i];
  return s;
}

}  // namespace

// Parses a gettext catalog into a map. A wrong magic number or a string outside the file gives an
// empty map, which loadlanguage takes as damage; there is no partial result.
std::map<std::string, std::string> readmo(const std::string& b) {
  std::map<std::string, std::string> out;
  // Read without swapping: the two values it is compared with are the same number in both byte
  // orders, which tells how the rest must be read.
  const uint32_t magic = word(b, 0, false);
  bool swap;
  if (magic == 0x950412de) swap = false;
  else if (magic == 0xde120495) swap = true;
  else return out;
  const uint32_t n = word(b, 8, swap), orig = word(b, 12, swap), trans = word(b, 16, swap);
  // Each message needs two table entries of eight bytes, so a count above size / 16 can't be true.
  // Refusing it here keeps a damaged header from driving a huge loop.
  if (n > b.size() / 16) return {};
  for (uint32_t i = 0; i < n; i++) {
    const uint32_t ol = word(b, orig + 8 * i, swap), oo = word(b, orig + 8 * i + 4, swap);
    const uint32_t tl = word(b, trans + 8 * i, swap), to = word(b, trans + 8 * i + 4, swap);
    if (size_t(oo) + ol > b.size() || size_t(to) + tl > b.size()) return {};
    std::string key = b.substr(oo, ol), value = b.substr(to, tl);
    if (!key.empty()) out[key] = value;  // the empty msgid holds the catalog's header
  }
  return out;
}

// Lays out a 28-byte header, the table of keys, the table of translations, then the strings. With
// one message the tables start at 28 and 36 and the strings at 44. readmo can read the result
// back.
std::string writemo(const std::map<std::string, std::string>& messages) {
  // Keys in byte order, as readers that search by halves expect; no hash table.
  const uint32_t n = uint32_t(messages.size()), head = 28;
  const uint32_t orig = head, trans = orig + 8 * n;
  uint32_t at = trans + 8 * n;
  std::string tables, strings;
  std::string origt, transt;
  for (const auto& m : messages) {
    // Length, then offset. The length leaves out the closing zero byte, and the offset is taken
    // before the string is added, so the order of these lines matters.
    putword(origt, uint32_t(m.first.size()));
    putword(origt, at + uint32_t(strings.size()));
    strings += m.first;
    strings += '\0';
  }
  for (const auto& m : messages) {
    putword(transt, uint32_t(m.second.size()));
    putword(transt, at + uint32_t(strings.size()));
    strings += m.second;
    strings += '\0';
  }
  std::string b;
  putword(b, 0x950412de);
  putword(b, 0);
  putword(b, n);
  putword(b, orig);
  putword(b, trans);
  putword(b, 0);
  putword(b, at);
  return b + origt + transt + strings;
}

// Starts by dropping the language in use, so each failure below leaves the game in plain English.
// English itself needs no catalog and counts as success.
bool loadlanguage(const std::string& want) {
  resetlanguage();
  if (want == "en" || want.empty()) return true;
  std::string bytes;
  if (!readfile(gfx::dataPath("data/lang/" + want + ".mo"), bytes)) {
    std::fprintf(stderr, "orlena: no catalog for the language %s; playing in English\n",
                 want.c_str());
    return false;
  }
  std::map<std::string, std::string> m = readmo(bytes);
  if (m.empty()) {
    std::fprintf(stderr, "orlena: the catalog for %s is damaged; playing in English\n",
                 want.c_str());
    return false;
  }
  // Reached only once the catalog has proved usable; catalog and code change together.
  catalog.swap(m);
  code = want;
  return true;
}

const std::string& languagecode() { return code; }

// Forgetting the reported messages lets a language loaded later report its own gaps.
void resetlanguage() {
  code = "en";
  catalog.clear();
  reported.clear();
}

// Looks a text up under its context and falls back to the English given. Empty text returns early,
// since readmo drops the empty key.
std::string tr(const std::string& context, const std::string& text) {
  if (code == "en" || text.empty()) return text;
  // Gettext's own form for a message with a context: context, byte 4, text. The same English word
  // can so have a different translation in each context.
  const std::string key = context.empty() ? text : context + '\x04' + text;
  auto it = catalog.find(key);
  // An empty translation counts as missing, so an untranslated entry shows English and not a
  // blank.
  if (it != catalog.end() && !it->second.empty()) return it->second;
  if (reported.insert(key).second)
    std::fprintf(stderr, "orlena: no %s text for \"%s\" (%s); showing the English\n",
                 code.c_str(), text.c_str(), context.c_str());
  return text;
}

std::string trfont(const std::string& context, const std::string& text) {
  return fontbytes(tr(context, text));
}

// The whole box is one message, its lines joined by newlines and its state number as the context.
// If tr gives the English back, the original lines are returned with their own breaks, neither
// wrapped nor converted.
std::vector<std::string> boxtext(int state, const std::vector<std::string>& lines) {
  if (code == "en") return lines;
  const std::string english = join(lines);
  const std::string t = tr(std::to_string(state), english);
  if (t == english) return lines;
  std::vector<std::string> out = wraptext(t, BOXWIDTH);
  // Converted after wrapping, because wraptext counts letters in UTF-8 and the font's single bytes
  // would read as broken sequences.
  for (std::string& l : out) l = fontbytes(l);
  return out;
}

// Counts code points, not bytes, so é is one letter although it takes two bytes.
size_t letters(const std::string& s) {
  size_t n = 0;
  for (size_t i = 0; i < s.size();) {
    nextpoint(s, i);
    n++;
  }
  return n;
}

// Fills lines greedily, each newline in the text starting a new one. At width 10, "the old house"
// gives "the old" and "house", as 7 + 1 + 5 is over 10. A word longer than the width stands alone,
// uncut, and runs of spaces shrink to one.
std::vector<std::string> wraptext(const std::string& text, size_t width) {
  std::vector<std::string> out;
  std::istringstream paragraphs(text);
  std::string para;
  while (std::getline(paragraphs, para, '\n')) {
    std::istringstream words(para);
    std::string w, line;
    while (words >> w) {
      if (line.empty()) line = w;
      else if (letters(line) + 1 + letters(w) <= width) line += " " + w;
      else {
        out.push_back(line);
        line = w;
      }
    }
    // Runs for a blank paragraph too, so an empty line in the text stays an empty line.
    out.push_back(line);
  }
  // Empty text has no paragraph to read; callers still get one line.
  if (out.empty()) out.push_back("");
  return out;
}

// Turns UTF-8 into the font's single bytes. The flag is only ever set to true, so the caller
// starts it at false and can gather the answer over several strings.
std::string fontbytes(const std::string& s, bool* missing) {
  std::string out;
  for (size_t i = 0; i < s.size();) {
    const uint32_t cp = nextpoint(s, i);
    if (cp < 0x80) {
      out += char(cp);
      continue;
    }
    int found = -1;
    for (int k = 0; k < 128 && found < 0; k++)
      if (UPPER[k] == cp) found = k;
    if (found >= 0) {
      // The position in UPPER gives the byte: é is entry 2, so it becomes 0x82.
      out += char(0x80 + found);
      continue;
    }
    const char* fold = nullptr;
    for (const Fold& f : FOLDS)
      if (f.from == cp) fold = f.to;
    if (fold) {
      out += fold;
    } else {
      out += '?';
      if (missing) *missing = true;
    }
  }
  return out;
}

// The way back from fontbytes, one code point for each byte: 0x82 gives é again. Marks that were
// folded stay folded.
std::string utf8text(const std::string& bytes) {
  std::string out;
  for (unsigned char c : bytes) putpoint(out, c < 0x80 ? c : UPPER[c - 0x80]);
  return out;
}

static std::string codeof(const std::string& name) {
  // "de_DE.UTF-8@euro", "fr-CA", "de": the language is the letters before the region
  size_t end = 0;
  while (end < name.size() && std::isalpha((unsigned char)name[end])) end++;
  std::string c = name.substr(0, end);
  for (char& ch : c) ch = char(std::tolower((unsigned char)ch));
  return c;
}

// Takes the first source that names a language we have: the setting, the colon-separated list,
// then the three locale values in turn. With only fr available, a list of "it:fr" gives fr. An
// unknown name is passed over, and English is the last resort.
std::string chooselanguage(const std::string& setting, const char* language, const char* lcall,
                           const char* lcmessages, const char* lang,
                           const std::vector<std::string>& available) {
  auto known = [&](const std::string& c) {
    if (c == "en") return true;
    for (const std::string& a : available)
      if (a == c) return true;
    return false;
  };
  if (!setting.empty() && known(codeof(setting))) return codeof(setting);
  // English names itself: a player whose locale is en_GB is not handed a catalog further down.
  if (language && *language) {
    std::istringstream list(language);
    std::string item;
    while (std::getline(list, item, ':'))
      if (!item.empty() && known(codeof(item))) return codeof(item);
  }
  for (const char* v : {lcall, lcmessages, lang})
    if (v && *v && known(codeof(v))) return codeof(v);
  return "en";
}

std::vector<std::string> cataloglanguages() {
  std::vector<std::string> out;
  std::error_code err;
  // With the error code passed in, a directory that can't be opened gives no entries instead of an
  // exception, so the list is empty.
  for (const auto& e : std::filesystem::directory_iterator(gfx::dataPath("data/lang"), err)) {
    const std::filesystem::path p = e.path();
    if (p.extension() == ".mo") out.push_back(p.stem().string());
  }
  // Directories come in no set order; sorting keeps the list the same from run to run.
  std::sort(out.begin(), out.end());
  return out;
}

std::string lowered(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size();) {
    uint32_t cp = nextpoint(s, i);
    // In ASCII and Latin-1 a capital lies 32 below its small letter: É, 0xC9, becomes 0xE9. 0xD7
    // is the multiplication sign in the midst of the letters and must stay.
    if ((cp >= 'A' && cp <= 'Z') || (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7)) cp += 32;
    putpoint(out, cp);
  }
  return out;
}

std::string raised(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size();) {
    uint32_t cp = nextpoint(s, i);
    // The mirror of lowered, leaving out the division sign, 0xF7. ß, 0xDF, lies below the range
    // and stays as it is.
    if ((cp >= 'a' && cp <= 'z') || (cp >= 0xE0 && cp <= 0xFE && cp != 0xF7)) cp -= 32;
    putpoint(out, cp);
  }
  return out;
}
