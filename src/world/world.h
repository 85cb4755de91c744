// The three tile grids and the map file.
#pragma once
#include <cstddef>
#include <string>

const int MAPSIZE = 200;
extern int worldMap[MAPSIZE][MAPSIZE];
extern int floorMap[MAPSIZE][MAPSIZE];
extern int ceillingMap[MAPSIZE][MAPSIZE];
extern int mapWidth, mapHeight;

// Wall blocks the story writes into worldMap (numbers of the block table).
const int BLOCK_OPEN = 0;        // no wall: a doorway standing open
const int BLOCK_BLACK = 5;       // "black": a way closed for good
const int BLOCK_DOOR = 8;        // "door": the hall's wooden doors, shut
const int BLOCK_BOOKCASE2 = 40;  // "bookcase 2": the shelf that hides the passage, shut
// Floors the story writes into floorMap.
const int FLOOR_NONE = 0;         // no floor: the black backdrop shows through
const int FLOOR_FLOWERBED = 25;   // "flower bed"
const int FLOOR_BLACK = 109;      // "black impassible"

// Cells the story knows by name.
struct MapCell { int x, y; };
const MapCell BOOKCASECELL = {13, 18};   // the secret bookcase in the library's north wall
const MapCell FRONTDOORCELL = {11, 32};  // the castle's front door
const MapCell WAYBACKCELL = {10, 65};    // the hedge lane behind Jeff's start
const MapCell GRAVECELL = {25, 3};       // the flower bed in the back garden where the grave is dug
inline void setblock(MapCell c, int block) { worldMap[c.x][c.y] = block; }
inline void setfloor(MapCell c, int floor) { floorMap[c.x][c.y] = floor; }

// Reads "data/maps/" + name + ".map" from the data folder. Called when a game starts.
void loadmap(const std::string& name);
// A map of three full grids with three-digit tiles is about 480 KB, the game's own 244 KB; its
// longest line is a row of 200 tiles, under 500 bytes.
const size_t MAPFILEMAX = 1024 * 1024;
const size_t MAPLINEMAX = 4096;
// Reads one map file by path; loadmap and the map tools call it. A header with a
// size outside 1..200 is refused with a message and nothing is changed. A file that is no
// regular file or over MAPFILEMAX is not read; a line over MAPLINEMAX ends the reading there.
void loadmapfile(const std::string& path);
// Walkable: no wall and no lake water. False outside the grids.
bool canmove(int x, int y);
