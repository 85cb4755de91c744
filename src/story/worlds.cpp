// Each chapter's world as its own set-up states build it, for the map tools and the map test.
#include "story/script.h"

const std::vector<ChapterWorld>& chapterworlds() {
  // The ending is built on the final room as its last scene leaves it, the final door gone.
  static const std::vector<ChapterWorld> table = {
      // name                  set-up states              x     y     heading
      {"opening",              {1, 136},                  9.5,  65.5, 0},
      {"opening, door shut",   {1, 136, 5023},            11.5, 30.5, HALF},
      {"first day",            {210},                     23.5, 19.5, 0},
      {"first night",          {410},                     19.5, 21.0, HALF},
      {"second day",           {710},                     23.5, 19.5, 0},
      {"second night",         {1110},                    19.5, 14.5, HALF},
      {"third day",            {1310},                    23.5, 19.5, 0},
      {"third night",          {1510},                    3.5,  10.5, HALF},
      {"fourth day",           {1710},                    23.5, 19.5, 0},
      {"fourth night",         {2115},                    12.5, 2.5,  0},
      {"fifth day",            {2410},                    23.5, 19.5, 0},
      {"final room",           {2620},                    23.5, 19.5, 0},
      {"ending",               {2620, 2732, 2750, 2751},  22.5, 8.5,  HALF},
  };
  return table;
}

void buildworld(const ChapterWorld& w) {
  cleartables();
  for (int s : w.states) {
    game.state = s;
    if (void (*body)() = statebody(s)) body();
  }
  game.state = 0;
  game.statedelay = 0;
}

std::vector<std::pair<int, int>> setupcells(const ChapterWorld& w, int state, bool objects) {
  buildworld(w);
  const triggertileclass* table = objects ? game.object : game.trigger;
  int count = objects ? game.numobjects : game.numtriggers;
  std::vector<std::pair<int, int>> cells;
  for (int i = 0; i < count; i++)
    if (table[i].state == state) cells.push_back({table[i].x, table[i].y});
  return cells;
}
