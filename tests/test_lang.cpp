// The player's language: the catalogs match the code and are complete, every translated box
// fits and every letter is in the font, and the game chooses its language as a player expects.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "gfx/datadir.h"
#include "gfx/gfx.h"
#include "lang/lang.h"
#include "testutil.h"

namespace {

namespace fs = std::filesystem;

// Both strings are held unescaped, so joining them with the byte 0x04 gives the key the message
// has in a .mo file.
struct PotMessage { std::string context, text; };

// The template's messages, in order: enough of the format for the file langbuild writes.
std::vector<PotMessage> potmessages() {
  std::vector<PotMessage> out;
  std::istringstream in(filetext("po/orlena.pot"));
  std::string line, *into = nullptr;
  PotMessage m;
  // Adds what lies between the first and last quote of a line to v. Because it appends, a string
  // spread over several quoted lines comes out whole.
  auto take = [](const std::string& l, std::string& v) {
    for (size_t i = l.find('"') + 1; i < l.rfind('"'); i++) {
      if (l[i] == '\\') {
        const char e = l[++i];
        v += e == 'n' ? '\n' : e;
      } else {
        v += l[i];
      }
    }
  };
  while (std::getline(in, line)) {
    // rfind with position 0 tests whether the line starts with the word. Both strings are cleared
    // here and nowhere else in the loop, so each message needs its msgctxt line first.
    if (line.rfind("msgctxt ", 0) == 0) {
      m = {};
      take(line, m.context);
      into = &m.context;
    } else if (line.rfind("msgid ", 0) == 0) {
      take(line, m.text);
      into = &m.text;
    } else if (line.rfind("msgstr", 0) == 0) {
      // At msgstr the message is complete. The header entry has an empty msgid and is dropped, and
      // clearing into makes the loop skip the quoted lines that follow.
      if (!m.text.empty()) out.push_back(m);
      into = nullptr;
    } else if (!line.empty() && line[0] == '"' && into) {
      take(line, *into);
    }
  }
  return out;
}

std::vector<std::string> catalogs() {
  std::vector<std::string> codes;
  for (const fs::directory_entry& e : fs::directory_iterator("po"))
    if (e.path().extension() == ".po") codes.push_back(e.path().stem().string());
  // A directory is listed in no fixed order. Sorting makes the failures come in the same order on
  // each run.
  std::sort(codes.begin(), codes.end());
  return codes;
}

// True if the glyph has at least one pixel set in its 8 by 8 grid. The unsigned parameter keeps
// bytes above 127 from becoming negative indexes.
bool drawn(unsigned char c) {
  for (int y = 0; y < 8; y++)
    for (int x = 0; x < 8; x++)
      if (gfx::font[c][y][x]) return true;
  return false;
}

TEST(Lang, TheCommittedTemplateAndCatalogsAreWhatLangbuildMakes) {
  const std::string out = scratchdir("langbuild");
  const std::string cmd = toolpath("langbuild") + " '" + out + "' >/dev/null";
  // The tool writes into a scratch folder, so the committed files stay as they are while both sets
  // are compared byte for byte. EXPECT_TRUE on the comparison keeps a mismatch from printing two
  // whole files.
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  EXPECT_TRUE(filetext(fs::path(out) / "po/orlena.pot") == filetext("po/orlena.pot"))
      << "po/orlena.pot is stale: run langbuild from the repository root and commit the result";
  for (const std::string& code : catalogs())
    EXPECT_TRUE(filetext(fs::path(out) / "data/lang" / (code + ".mo")) ==
                filetext("data/lang/" + code + ".mo"))
        << "data/lang/" << code << ".mo does not match po/" << code << ".po: run langbuild";
}

TEST(Lang, EveryCatalogPassesMsgfmtCheck) {
  const std::vector<std::string> codes = catalogs();
  // Naming the two languages makes an empty po folder fail here. The loop below would otherwise
  // run no times and pass.
  EXPECT_NE(std::find(codes.begin(), codes.end(), "de"), codes.end()) << "no German catalog";
  EXPECT_NE(std::find(codes.begin(), codes.end(), "fr"), codes.end()) << "no French catalog";
  for (const std::string& code : catalogs()) {
    const std::string cmd = "msgfmt --check -o /dev/null po/" + code + ".po";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
  }
}

// Every message translated, every box within its three lines of 37 letters, every word in the
// prompt bar or a caption within the screen, and every letter one the font draws.
TEST(Lang, EveryCatalogIsCompleteAndFitsInTheFontsOwnLetters) {
  const std::vector<PotMessage> messages = potmessages();
  ASSERT_GT(messages.size(), 200u);  // the boxes of the story, at least
  for (const std::string& code : catalogs()) {
    const std::map<std::string, std::string> mo = readmo(filetext("data/lang/" + code + ".mo"));
    for (const PotMessage& m : messages) {
      const std::string where = code + " [" + m.context + "] \"" + m.text + "\"";
      // Gettext stores a message with a context under the context, the byte 0x04 and the text,
      // joined in that order.
      auto it = mo.find(m.context + '\x04' + m.text);
      if (it == mo.end() || it->second.empty()) {
        ADD_FAILURE() << where << ": not translated";
        continue;
      }
      const std::string& t = it->second;
      // A context that starts with a digit marks a box, which may take several lines. Others, such
      // as "label", must fit on one. The cast is needed because isdigit is undefined for negative
      // values.
      const bool box = std::isdigit((unsigned char)m.context[0]);
      const std::vector<std::string> lines = wraptext(t, BOXWIDTH);
      if (box) {
        EXPECT_LE(lines.size(), size_t(BOXLINES)) << where << ": more than three lines: " << t;
      } else {
        EXPECT_EQ(lines.size(), 1u) << where << ": one line only: " << t;
      }
      // Wrapping leaves a single word wider than the box uncut, so the count of lines alone would
      // not catch it.
      for (const std::string& l : lines)
        EXPECT_LE(letters(l), size_t(BOXWIDTH)) << where << ": a line too long: " << l;
      bool missing = false;
      const std::string bytes = fontbytes(t, &missing);
      EXPECT_FALSE(missing) << where << ": a letter the font does not have: " << t;
      for (unsigned char c : bytes)
        if (c != ' ' && c != '\n' && c != 0xFF) {
          EXPECT_TRUE(drawn(c)) << where << ": glyph " << int(c);
        }
    }
  }
}

TEST(Lang, TheFontsBytesAndUtf8) {
  struct Case { const char* utf8; const char* bytes; bool missing; };
  // Some strings are split in two because a hex escape runs on through every hex digit: "\xABah"
  // would take the a of "ah" into the number. The curly apostrophe, the dots and the œ are spelled
  // out in plain letters and do not count as missing. A letter without a byte, or a cut sequence,
  // gives one question mark and sets the flag.
  const Case cases[] = {
      {"plain", "plain", false},
      {"T\xC3\xBCr \xC3\xA9t\xC3\xA9 \xC3\x9F", "T\x81r \x82t\x82 \xE1", false},  // Tür été ß
      {"\xC2\xAB" "ah\xC2\xBB", "\xAE" "ah\xAF", false},                            // «ah»
      {"c\xE2\x80\x99" "est\xE2\x80\xA6", "c'est...", false},                     // c’est…
      {"\xC5\x93il", "oeil", false},                                          // œil
      {"\xC3\x80 la", "? la", true},                                           // À: not in the font
      {"\xE2\x82", "?", true},                                                  // a cut sequence
  };
  for (const Case& c : cases) {
    bool missing = false;
    EXPECT_EQ(fontbytes(c.utf8, &missing), c.bytes) << c.utf8;
    EXPECT_EQ(missing, c.missing) << c.utf8;
  }
  // The way back is exact just for letters with a byte of their own, as all of these have. An
  // ellipsis would return as three dots.
  const std::string german = "Gr\xC3\xBC\xC3\x9F" "e aus K\xC3\xB6ln, \xC3\x84rger";
  EXPECT_EQ(utf8text(fontbytes(german)), german);  // read aloud gets back what was written
  EXPECT_EQ(lowered("NEUES SPIEL \xC3\x89T\xC3\x89"), "neues spiel \xC3\xA9t\xC3\xA9");
}

TEST(Lang, WrapsAtSpacesLikeTheEnglishLines) {
  struct Case { const char* text; size_t width; std::vector<std::string> lines; };
  // The width is inclusive: "one two" has exactly 7 letters and stays on one line at width 7. The
  // accented row has 7 letters but 10 bytes, so counting bytes would break it.
  const Case cases[] = {
      {"one two three", 7, {"one two", "three"}},
      {"one two three", 13, {"one two three"}},
      {"a\nb c", 9, {"a", "b c"}},                 // the translator's own break holds
      {"\xC3\xA9\xC3\xA9\xC3\xA9 abc", 7, {"\xC3\xA9\xC3\xA9\xC3\xA9 abc"}},  // letters, not bytes
      {"toolongword x", 4, {"toolongword", "x"}},  // left too long for the fit test to find
  };
  for (const Case& c : cases) EXPECT_EQ(wraptext(c.text, c.width), c.lines) << c.text;
}

TEST(Lang, ChoosesTheSettingThenTheEnvironmentThenEnglish) {
  const std::vector<std::string> have = {"de", "fr"};
  struct Case {
    const char *setting, *language, *lcall, *lcmessages, *lang, *want;
  };
  // A null pointer stands for a variable that is not set, and the last row shows that an empty one
  // counts the same. In "it:fr:de" there is no catalog for it, so fr is taken before LANG is
  // looked at. Region, encoding and modifier are ignored, so de_AT.UTF-8@euro gives de.
  const Case cases[] = {
      {"", nullptr, nullptr, nullptr, nullptr, "en"},
      {"fr", "de", nullptr, nullptr, "de_DE.UTF-8", "fr"},          // the setting wins
      {"en", nullptr, nullptr, nullptr, "de_DE.UTF-8", "en"},
      {"it", nullptr, nullptr, nullptr, "fr_FR.UTF-8", "fr"},       // no catalog: as if unset
      {"", "it:fr:de", nullptr, nullptr, "de_DE.UTF-8", "fr"},      // LANGUAGE is a list
      {"", nullptr, "de_AT.UTF-8@euro", "fr_FR", "fr_FR", "de"},    // LC_ALL over the rest
      {"", nullptr, nullptr, "fr_CH", "de_DE", "fr"},
      {"", nullptr, "C", nullptr, "de_DE.UTF-8", "de"},             // C names no language
      {"", nullptr, nullptr, nullptr, "en_GB.UTF-8", "en"},
      {"", "en:de", nullptr, nullptr, "de_DE", "en"},               // English names itself
      {"", "fr-CA:de", nullptr, nullptr, nullptr, "fr"},            // a browser's list
      {"", "", "", "", "", "en"},
  };
  // The printed variables are checked for null first, since a null char pointer may not be
  // streamed.
  for (const Case& c : cases)
    EXPECT_EQ(chooselanguage(c.setting, c.language, c.lcall, c.lcmessages, c.lang, have), c.want)
        << "setting '" << c.setting << "' LANGUAGE " << (c.language ? c.language : "-") << " LANG "
        << (c.lang ? c.lang : "-");
}

// A catalog that lacks a message shows the English for it, and says so once.
TEST(Lang, AMissingMessageFallsBackToEnglishOnce) {
  const std::string saved = gfx::datadir;
  const fs::path dir = scratchdir("langdata");
  fs::create_directories(dir / "lang");
  // The length 15 is label (5), the separator (1) and Open Door (9). The stream is a temporary
  // that closes at the end of the statement, so the catalog is on disk before it is loaded.
  std::ofstream(dir / "lang/xx.mo", std::ios::binary)
      << writemo({{std::string("label\x04Open Door", 15), "T\xC3\xBCr \xC3\xB6" "ffnen"}});
  std::ofstream(dir / "lang/yy.mo", std::ios::binary) << "not a catalog";
  gfx::datadir = dir.string();

  testing::internal::CaptureStderr();
  // A damaged catalog and an absent one are both refused, and the game stays in English. The good
  // one is loaded last, so the lookups below run against it.
  EXPECT_FALSE(loadlanguage("yy"));
  EXPECT_EQ(languagecode(), "en");
  EXPECT_FALSE(loadlanguage("zz"));
  ASSERT_TRUE(loadlanguage("xx"));
  EXPECT_EQ(trfont("label", "Open Door"), "T\x81r \x94" "ffnen");
  // The same missing message is asked for twice on purpose: the search of the captured output
  // below must find it once.
  EXPECT_EQ(tr("label", "Examine Bookcase"), "Examine Bookcase");
  EXPECT_EQ(tr("label", "Examine Bookcase"), "Examine Bookcase");
  EXPECT_EQ(boxtext(211, {"None of my keys", "will turn."}),
            (std::vector<std::string>{"None of my keys", "will turn."}));
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("yy is damaged"), std::string::npos) << err;
  EXPECT_NE(err.find("no catalog for the language zz"), std::string::npos) << err;
  size_t first = err.find("Examine Bookcase");
  EXPECT_NE(first, std::string::npos) << err;
  // Searching again from one past the first hit finds a second report if there is one.
  EXPECT_EQ(err.find("Examine Bookcase", first + 1), std::string::npos) << "said twice:\n" << err;
  EXPECT_NE(err.find("None of my keys"), std::string::npos) << err;

  resetlanguage();
  gfx::datadir = saved;
  // The catalog translated this message, so getting the English back shows that the reset really
  // dropped it.
  EXPECT_EQ(tr("label", "Open Door"), "Open Door");
}

}  // namespace
