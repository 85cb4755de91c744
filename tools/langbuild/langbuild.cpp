// langbuild: the words the game shows, gathered from the code into po/orlena.pot, and the
// translators' po/*.po files made into the catalogs the game reads (data/lang/*.mo).
//
// A box is one message: its lines joined with "\n", its context the state that opens it.
// Questions take their state too; object labels, answers, captions and menu words take the
// name of their kind. Words kept in tables are marked in the code with NC_(context, text).
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "audio/captions.h"
#include "cli.h"
#include "lang/lang.h"

namespace fs = std::filesystem;

namespace {

struct Message {
  std::string context, text, comment;
  std::vector<std::string> places;
};

struct Token {
  enum Kind { IDENT, NUMBER, STRING, PUNCT } kind;
  std::string text;
  int line;
};

std::string slurp(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// Enough of C++'s lexer for our sources: comments skipped, adjacent string literals joined.
std::vector<Token> lex(const std::string& s) {
  std::vector<Token> out;
  int line = 1;
  for (size_t i = 0; i < s.size();) {
    const char c = s[i];
    if (c == '\n') {
      line++;
      i++;
    } else if (std::isspace((unsigned char)c)) {
      i++;
    } else if (s.compare(i, 2, "//") == 0) {
      while (i < s.size() && s[i] != '\n') i++;
    } else if (s.compare(i, 2, "/*") == 0) {
      size_t e = s.find("*/", i + 2);
      for (size_t k = i; k < std::min(e, s.size()); k++) line += s[k] == '\n';
      i = e == std::string::npos ? s.size() : e + 2;
    } else if (c == '#') {  // preprocessor lines carry no words of ours
      while (i < s.size() && s[i] != '\n') i++;
    } else if (c == '"') {
      std::string v;
      i++;
      while (i < s.size() && s[i] != '"') {
        if (s[i] == '\\' && i + 1 < s.size()) {
          const char e = s[++i];
          v += e == 'n' ? '\n' : e == 't' ? '\t' : e;
        } else {
          v += s[i];
        }
        i++;
      }
      i++;
      if (!out.empty() && out.back().kind == Token::STRING) out.back().text += v;
      else out.push_back({Token::STRING, v, line});
    } else if (c == '\'') {
      size_t e = i + 1;
      while (e < s.size() && s[e] != '\'') e += s[e] == '\\' ? 2 : 1;
      i = e + 1;
    } else if (std::isalpha((unsigned char)c) || c == '_') {
      size_t e = i;
      while (e < s.size() && (std::isalnum((unsigned char)s[e]) || s[e] == '_')) e++;
      out.push_back({Token::IDENT, s.substr(i, e - i), line});
      i = e;
    } else if (std::isdigit((unsigned char)c)) {
      size_t e = i;
      while (e < s.size() && (std::isalnum((unsigned char)s[e]) || s[e] == '.')) e++;
      out.push_back({Token::NUMBER, s.substr(i, e - i), line});
      i = e;
    } else {
      out.push_back({Token::PUNCT, std::string(1, c), line});
      i++;
    }
  }
  return out;
}

const char* const SPEAKERS[][2] = {
    {"SPEAKER_JEFF", "Jeff"},   {"SPEAKER_EMILY", "Emily"},
    {"SPEAKER_ORLENA", "Orlena"}, {"SPEAKER_LORD", "the lord"},
    {"SPEAKER_PRISONER", "the prisoner"},
};

std::string speakername(const std::string& ident) {
  for (const auto& s : SPEAKERS)
    if (ident == s[0]) return s[1];
  return ident;
}

class Gatherer {
 public:
  std::vector<Message> messages;
  std::vector<std::string> problems;

  void add(const std::string& context, const std::string& text, const std::string& place,
           const std::string& comment = "") {
    for (Message& m : messages)
      if (m.context == context && m.text == text) {
        if (std::find(m.places.begin(), m.places.end(), place) == m.places.end())
          m.places.push_back(place);
        return;
      }
    messages.push_back({context, text, comment, {place}});
  }

  // The arguments of the call whose "(" is at i, each as its tokens at depth 1.
  static std::vector<std::vector<Token>> args(const std::vector<Token>& t, size_t i, size_t& end) {
    std::vector<std::vector<Token>> out(1);
    int depth = 0;
    for (end = i; end < t.size(); end++) {
      const Token& k = t[end];
      if (k.kind == Token::PUNCT && (k.text == "(" || k.text == "{" || k.text == "[")) {
        if (depth++ == 0) continue;
      } else if (k.kind == Token::PUNCT && (k.text == ")" || k.text == "}" || k.text == "]")) {
        if (--depth == 0) break;
      } else if (depth == 1 && k.kind == Token::PUNCT && k.text == ",") {
        out.emplace_back();
        continue;
      }
      out.back().push_back(k);
    }
    return out;
  }

  static bool literal(const std::vector<Token>& a, std::string& v) {
    if (a.size() != 1 || a[0].kind != Token::STRING) return false;
    v = a[0].text;
    return true;
  }

  void file(const fs::path& path, const std::string& shown) {
    const std::vector<Token> t = lex(slurp(path));
    int state = -1, statedepth = 0, depth = 0;
    for (size_t i = 0; i < t.size(); i++) {
      const Token& k = t[i];
      // Files, not lines: a message's template entry changes only when its words do.
      const std::string& place = shown;
      if (k.kind == Token::PUNCT && k.text == "{") {
        depth++;
        // a row of a chapter's table: {number, [] { ... }}
        if (i + 4 < t.size() && t[i + 1].kind == Token::NUMBER && t[i + 2].text == "," &&
            t[i + 3].text == "[" && t[i + 4].text == "]") {
          state = std::stoi(t[i + 1].text);
          statedepth = depth;
        }
        continue;
      }
      if (k.kind == Token::PUNCT && k.text == "}") {
        if (depth-- == statedepth) state = -1;
        continue;
      }
      if (k.kind != Token::IDENT || i + 1 >= t.size() || t[i + 1].text != "(") continue;
      if (i > 0 && t[i - 1].kind == Token::IDENT && t[i - 1].text != "return")
        continue;  // a declaration or definition, not a call
      size_t end;
      const std::string& f = k.text;
      if (f == "box" || f == "boxm") {
        std::vector<std::vector<Token>> a = args(t, i + 1, end);
        std::string joined, v;
        for (size_t n = 1; n < a.size(); n++) {
          if (!literal(a[n], v)) {
            problems.push_back(place + ": a box line that is not a plain string");
            joined.clear();
            break;
          }
          joined += (n > 1 ? "\n" : "") + v;
        }
        if (joined.empty()) continue;
        if (state < 0) {
          problems.push_back(place + ": a box outside a state's row");
          continue;
        }
        const std::string who = a[0].empty() ? "?" : speakername(a[0][0].text);
        add(std::to_string(state), joined, place,
            who + "; " + std::to_string(a.size() - 1) + " line(s) in English, at most 3 of " +
                std::to_string(BOXWIDTH) + " letters");
      } else if (f == "ask" || f == "askm" || f == "single") {
        std::vector<std::vector<Token>> a = args(t, i + 1, end);
        std::string v;
        if (a.size() < 2 || !literal(a[1], v)) continue;
        if (state < 0) {
          problems.push_back(place + ": a question outside a state's row");
          continue;
        }
        add(std::to_string(state), v, place,
            speakerName(a[0]) + " asks; one line of at most " + std::to_string(BOXWIDTH) +
                " letters, answered YES or NO");
      } else if (f == "addobject") {
        std::vector<std::vector<Token>> a = args(t, i + 1, end);
        std::string v;
        if (!a.empty() && literal(a.back(), v))
          add("label", v, place, "the prompt bar over a thing the player can act on; keep it short");
      } else if (f == "tr" || f == "trfont" || f == "NC_") {
        std::vector<std::vector<Token>> a = args(t, i + 1, end);
        std::string c, v;
        if (a.size() == 2 && literal(a[0], c) && literal(a[1], v)) add(c, v, place);
      }
    }
  }

  static std::string speakerName(const std::vector<Token>& a) {
    return a.empty() ? "?" : speakername(a[0].text);
  }
};

std::string quoted(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    if (c == '\n') out += "\\n";
    else out += c;
  }
  return out + "\"";
}

// A message's string in the .po form: one line, or "" and a line per "\n" when it has several.
std::string postring(const std::string& keyword, const std::string& s) {
  if (s.find('\n') == std::string::npos) return keyword + " " + quoted(s) + "\n";
  std::string out = keyword + " \"\"\n";
  size_t at = 0;
  while (at < s.size()) {
    size_t nl = s.find('\n', at);
    const std::string piece = nl == std::string::npos ? s.substr(at) : s.substr(at, nl - at + 1);
    out += quoted(piece) + "\n";
    at = nl == std::string::npos ? s.size() : nl + 1;
  }
  return out;
}

std::string pot(const std::vector<Message>& messages) {
  std::string out =
      "# The words of Orlena, for translators.\n"
      "# Made by tools/langbuild from the code; do not edit. Start a language with msginit.\n"
      "msgid \"\"\n"
      "msgstr \"\"\n"
      "\"Project-Id-Version: orlena\\n\"\n"
      "\"MIME-Version: 1.0\\n\"\n"
      "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
      "\"Content-Transfer-Encoding: 8bit\\n\"\n";
  for (const Message& m : messages) {
    out += "\n";
    if (!m.comment.empty()) out += "#. " + m.comment + "\n";
    std::string refs;
    for (const std::string& p : m.places) refs += " " + p;
    out += "#:" + refs + "\n";
    out += postring("msgctxt", m.context);
    out += postring("msgid", m.text);
    out += "msgstr \"\"\n";
  }
  return out;
}

// The messages of a .po file with a translation, fuzzy ones left out, as "context\x04text".
std::map<std::string, std::string> readpo(const std::string& text, std::string& error) {
  std::map<std::string, std::string> out;
  std::istringstream in(text);
  std::string line, field, ctx, id, str;
  bool fuzzy = false, hasctx = false;
  std::string* into = nullptr;
  auto flush = [&] {
    if (!id.empty() && !str.empty() && !fuzzy) out[hasctx ? ctx + '\x04' + id : id] = str;
    ctx.clear();
    id.clear();
    str.clear();
    hasctx = fuzzy = false;
    into = nullptr;
  };
  auto unquote = [&](const std::string& s, std::string& v) {
    size_t a = s.find('"'), b = s.rfind('"');
    if (a == std::string::npos || b <= a) return false;
    for (size_t i = a + 1; i < b; i++) {
      if (s[i] == '\\' && i + 1 < b) {
        const char e = s[++i];
        v += e == 'n' ? '\n' : e == 't' ? '\t' : e;
      } else {
        v += s[i];
      }
    }
    return true;
  };
  int n = 0;
  while (std::getline(in, line)) {
    n++;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("#,", 0) == 0) {
      if (into == &str) flush();
      if (line.find("fuzzy") != std::string::npos) fuzzy = true;
      continue;
    }
    if (line.empty() || line[0] == '#') {
      if (into == &str) flush();
      continue;
    }
    if (line.rfind("msgctxt", 0) == 0) {
      if (into == &str) flush();
      into = &ctx;
      hasctx = true;
    } else if (line.rfind("msgid", 0) == 0) {
      if (into == &str) flush();
      into = &id;
    } else if (line.rfind("msgstr", 0) == 0) {
      into = &str;
    } else if (line[0] != '"' || !into) {
      error = "line " + std::to_string(n) + " is not understood";
      return {};
    }
    if (!unquote(line, *into)) {
      error = "line " + std::to_string(n) + " has no string";
      return {};
    }
  }
  flush();
  return out;
}

bool write(const fs::path& p, const std::string& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream f(p, std::ios::binary);
  f << bytes;
  return bool(f);
}

}  // namespace

int main(int argc, char** argv) {
  const char* usage =
      "usage: langbuild [outdir]   writes outdir/po/orlena.pot from src/ and outdir/data/lang/*.mo\n"
      "                            from po/*.po; run from the repository root (outdir defaults to .)\n";
  if (int status = checkoptions(argc, argv, usage); status >= 0) return status;
  if (argc > 2) return badusage(usage);
  const fs::path out = argc > 1 ? argv[1] : ".";
  if (!fs::is_directory("src") || !fs::is_directory("po")) {
    std::fprintf(stderr, "langbuild: run it from the repository root (no src/ or po/ here)\n");
    return 1;
  }

  std::vector<fs::path> files;
  for (const auto& e : fs::recursive_directory_iterator("src"))
    if (e.is_regular_file() && e.path().extension() == ".cpp") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  Gatherer g;
  for (const fs::path& f : files) g.file(f, f.generic_string());
  for (int i = 0; i < CAPTIONROWCOUNT; i++)
    if (captiontable[i].caption) g.add("caption", captiontable[i].caption, "src/audio/captions.cpp");
  for (const std::string& p : g.problems) std::fprintf(stderr, "langbuild: %s\n", p.c_str());
  if (!g.problems.empty()) return 1;
  if (!write(out / "po" / "orlena.pot", pot(g.messages))) {
    std::fprintf(stderr, "langbuild: cannot write %s\n", (out / "po" / "orlena.pot").c_str());
    return 1;
  }

  std::vector<fs::path> pos;
  for (const auto& e : fs::directory_iterator("po"))
    if (e.path().extension() == ".po") pos.push_back(e.path());
  std::sort(pos.begin(), pos.end());
  for (const fs::path& p : pos) {
    std::string error;
    std::map<std::string, std::string> m = readpo(slurp(p), error);
    if (!error.empty()) {
      std::fprintf(stderr, "langbuild: %s: %s\n", p.c_str(), error.c_str());
      return 1;
    }
    const fs::path mo = out / "data" / "lang" / (p.stem().string() + ".mo");
    if (!write(mo, writemo(m))) {
      std::fprintf(stderr, "langbuild: cannot write %s\n", mo.c_str());
      return 1;
    }
  }
  std::printf("%zu messages in po/orlena.pot, %zu catalogs\n", g.messages.size(), pos.size());
  return 0;
}
