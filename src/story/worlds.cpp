// Each chapter's world as its own set-up states build it, for the map tools and the map test.
#include "story/script.h"

static ChapterWorld W(const char* name, std::vector<int> states, const Place& p) {
  return {name, std::move(states), p.x, p.y, p.heading};
}

const std::vector<ChapterWorld>& chapterworlds() {
  // The ending is built on the final room as its last scene leaves it, the final door gone.
  static const std::vector<ChapterWorld> table = {
      // name                  set-up states              where the player starts
      W("opening",             {1, 136},                  START_ARRIVAL),
      {"opening, door shut",   {1, 136, 5023},            11.5, 30.5, HALF},
      W("first day",           {210},                     START_BEDSIDE),
      W("first night",         {410},                     START_FIRSTNIGHT),
      W("second day",          {710},                     START_BEDSIDE),
      W("second night",        {1110},                    START_SECONDNIGHT),
      W("third day",           {1310},                    START_BEDSIDE),
      W("third night",         {1510},                    START_THIRDNIGHT),
      W("fourth day",          {1710},                    START_BEDSIDE),
      W("fourth night",        {2115},                    START_FOURTHNIGHT),
      W("fifth day",           {2410},                    START_BEDSIDE),
      W("final room",          {2620},                    START_BEDSIDE),
      W("ending",              {2620, 2732, 2750, 2751},  START_ENDING),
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
