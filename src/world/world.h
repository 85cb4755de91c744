// The three tile grids and the map file.
#pragma once
#include <string>

const int MAPSIZE = 200;
extern int worldMap[MAPSIZE][MAPSIZE];
extern int floorMap[MAPSIZE][MAPSIZE];
extern int ceillingMap[MAPSIZE][MAPSIZE];
extern int mapWidth, mapHeight;

// Reads "data/maps/" + name + ".map". Called when a game starts.
void loadmap(const std::string& name);
// Reads one map file by path; loadmap and the map tools call it. A header with a
// size outside 1..200 is refused with a message and nothing is changed.
void loadmapfile(const std::string& path);
// Walkable: no wall and no lake water. False outside the grids.
bool canmove(int x, int y);
