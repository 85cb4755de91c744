// The live sprite table and the decoration sets of rooms.
#pragma once
#include <string>

const int MAXSPRITES = 500;
struct spritedata { double x, y; int texnum; };
extern spritedata sprite[MAXSPRITES];
extern int numsprites;

void addsprite(double x, double y, int texnum);  // stores x - 1
void movesprite(double dx, double dy, int texnum);
double getspritex(int texnum);
double getspritey(int texnum);
void copysprite(int to, int from);
void removespriteat(int index);
void removesprites(int texnum);
void addflowerpatch(double x, double y);
void addtree(double x, double y, int texnum);
void addroom(const std::string& name);
// The sprite table empty, as at start-up; the grids are read afresh by each game's loadmap.
void resetworld();
