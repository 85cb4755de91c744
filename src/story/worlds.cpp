// Each chapter's world as its own set-up states build it, for the map tools and the map test.
#include "story/script.h"
#include "story/game.h"
#include "world/world.h"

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

namespace {

// The world as the walk last saw it, so each move is preceded by what changed before it.
struct Notes {
  std::vector<ScriptedMove> moves;
  std::vector<int> blocks;
  int triggers = 0;

  void look() {
    blocks.assign(&worldMap[0][0], &worldMap[0][0] + MAPSIZE * MAPSIZE);
    triggers = game.numtriggers;
  }
  void changes() {
    for (int x = 0; x < MAPSIZE; x++)
      for (int y = 0; y < MAPSIZE; y++)
        if (worldMap[x][y] != blocks[x * MAPSIZE + y]) moves.push_back({'w', 0, 0, x, y, worldMap[x][y]});
    for (int i = triggers; i < game.numtriggers; i++)
      moves.push_back({'a', 0, 0, game.trigger[i].x, game.trigger[i].y, 0});
    look();
  }
};
Notes* notes = nullptr;

}  // namespace

std::vector<ScriptedMove> scriptedmoves(const ChapterWorld& w, int first, int last) {
  buildworld(w);
  Notes n;
  n.look();
  notes = &n;
  notemove = [](char axis, double step, double target) {
    notes->changes();
    notes->moves.push_back({axis, step, target, 0, 0, 0});
  };
  int s = first;
  for (int guard = 0; s >= first && s <= last && guard < 10000; guard++) {
    void (*body)() = statebody(s);
    if (!body) break;
    game.state = s;
    game.statedelay = 0;
    body();
    n.changes();
    if (game.state == 0) s = game.nextstate;      // a box, read at once
    else if (game.state != s) s = game.state;     // next, a wait or a jump
    else s++;                                     // a turn, done at once: it moves nobody
  }
  notemove = nullptr;
  notes = nullptr;
  game.state = 0;
  game.statedelay = 0;
  return n.moves;
}
