// The castle's named places: what the map writes over the rooms the player has seen.
#pragma once

struct Area {
  const char* name;        // in the player's language through tr("map", name)
  int x0, y0, x1, y1;      // the cells it covers, corners included
};
extern const Area areas[];
extern const int AREACOUNT;
