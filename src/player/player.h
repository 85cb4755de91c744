// The player pose, free walking and the moves and turns that scenes impose.
#pragma once

extern double posX, posY, dirX, dirY, planeX, planeY, realdir;
const double HALFTURN = 3.1415193;
const double FULLTURN = 6.2830386;

double radfix(double a);
// The pose set outright: at (x, y) facing heading, as a scene's turn leaves it; the ear is not told.
void standat(double x, double y, double heading);
// The start-up pose; part of the program-wide reset.
void resetplayer();
// One frame of free walking: arrow keys with collision and the footsteps. True when the
// action key was pressed; called by the story's walking input.
bool walk();
void moveto(double x, double y);
bool movex(double step, double target);  // true on arrival
bool movey(double step, double target);
void changedir(double a);
bool face(double target);                // true once the heading is target
