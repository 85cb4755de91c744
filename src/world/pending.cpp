// PLACEHOLDER until the world module lands; its owner deletes this file.
#include "world/world.h"
#include "world/textures.h"
#include "world/sprites.h"
// Gives the world's grids, tables and functions empty data and minimal bodies, enough for callers
// to link. map.cpp, sprites.cpp and rooms.cpp define many of the same names, so one program can't
// link both sets.
int worldMap[MAPSIZE][MAPSIZE], floorMap[MAPSIZE][MAPSIZE], ceillingMap[MAPSIZE][MAPSIZE];
int mapWidth = 24, mapHeight = 24;
void loadmap(const std::string&) {}
// While the grids stay zeroed, a cell within bounds is walkable: 0 == 0 and 0 != 38.
bool canmove(int x, int y) { return worldMap[x][y] == 0 && floorMap[x][y] != 38; }
const char* const texturenames[texturecount] = {};
std::vector<uint32_t> texture[200];
const TextureBlock blocks[blockcount] = {};
wallclass wall[200];
const tiledata floorindices[floorindexcount] = {};
const tiledata ceilingindices[ceilingindexcount] = {};
bool loadtextures() { return false; }
spritedata sprite[MAXSPRITES];
int numsprites = 0;
void addsprite(double, double, int) {}
void movesprite(double, double, int) {}
// -1 is also the answer in sprites.cpp when no sprite has the texture.
double getspritex(int) { return -1; }
double getspritey(int) { return -1; }
void copysprite(int, int) {}
void removespriteat(int) {}
void removesprites(int) {}
void addflowerpatch(double, double) {}
void addtree(double, double, int) {}
void addroom(const std::string&) {}
