// The player's language: its catalog of translations, and the font's own letters for its text.
#pragma once
#include <map>
#include <string>
#include <vector>

// No-op marks that let tools/langbuild find words kept in tables, translated where they are shown.
#define NC_(context, text) text

// English is the source: with no catalog loaded, tr gives back its own text.
// Loads data/lang/<code>.mo; false (and English) when it is missing or damaged.
bool loadlanguage(const std::string& code);
const std::string& languagecode();  // "en" unless a catalog is loaded
void resetlanguage();               // back to English

// The translation of text in context, as UTF-8; the text itself when English or when the
// catalog lacks it (said once on stderr per missing message).
std::string tr(const std::string& context, const std::string& text);
// The same, in the font's bytes, ready to draw.
std::string trfont(const std::string& context, const std::string& text);

// A box's lines in the chosen language, in the font's bytes: its English lines joined with
// "\n" are the message, its state the context. A translation is wrapped to the box.
const int BOXWIDTH = 37, BOXLINES = 3;
std::vector<std::string> boxtext(int state, const std::vector<std::string>& lines);

// Wraps UTF-8 text at spaces into lines of at most width letters; a "\n" always breaks.
// A word longer than the width stands alone on its line, too long, for the fit test to find.
std::vector<std::string> wraptext(const std::string& text, size_t width);
size_t letters(const std::string& utf8);  // code points
std::string lowered(const std::string& utf8);  // A-Z and the accented capitals of Latin-1
std::string raised(const std::string& utf8);   // a-z and the accented small letters of Latin-1

// UTF-8 and the font's bytes (the 8x8 font follows code page 437). A letter the font lacks
// becomes '?' and sets *missing when given.
std::string fontbytes(const std::string& utf8, bool* missing = nullptr);
std::string utf8text(const std::string& fontbytes);

// The language to play in: the setting when it names a catalog or "en"; else the first of
// LANGUAGE (a list split by ':'), LC_ALL, LC_MESSAGES, LANG that names one; else "en".
// available lists the codes with catalogs; "de_DE.UTF-8" and "fr-CA" name "de" and "fr".
std::string chooselanguage(const std::string& setting, const char* language, const char* lcall,
                           const char* lcmessages, const char* lang,
                           const std::vector<std::string>& available);
// The codes with a catalog in data/lang, in order.
std::vector<std::string> cataloglanguages();

// A .mo file's messages: "context\x04text" (or "text" with no context) to its translation.
// Empty on a file that is not one; used by the loader and the tools.
std::map<std::string, std::string> readmo(const std::string& bytes);
std::string writemo(const std::map<std::string, std::string>& messages);
