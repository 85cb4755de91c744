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
// Walkable: no wall and no lake water.
bool canmove(int x, int y);
