// A chapter's save point, kept by the hook the program plugs in.
#include "story/savepoint.h"
#include "story/history.h"

#include "lang/lang.h"

void (*savehook)(int state) = nullptr;
int chapterbegun = 0;
int chaptertitleframes = 0;

std::string chaptername(int state) {
  static const struct { int state; const char* name; } names[] = {
      {200, NC_("chapter", "The first day")},     {400, NC_("chapter", "The first night")},
      {700, NC_("chapter", "The second day")},    {1100, NC_("chapter", "The second night")},
      {1300, NC_("chapter", "The third day")},    {1500, NC_("chapter", "The third night")},
      {1700, NC_("chapter", "The fourth day")},   {2100, NC_("chapter", "The fourth night")},
      {2400, NC_("chapter", "The fifth day")},
  };
  for (const auto& n : names)
    if (n.state == state) return trfont("chapter", n.name);
  return "";
}

void savechapter(int state) {
  clearhistory();  // each chapter's history starts empty; the map keeps what was seen
  chapterbegun = state;
  chaptertitleframes = CHAPTERTITLEFRAMES;
  if (savehook) savehook(state);
}
