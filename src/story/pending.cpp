// PLACEHOLDER until the story machinery lands; its owner deletes this file.
#include "story/game.h"
// Defines the story interface of game.h with bodies that do nothing, so callers link and the frame
// loop can call in without starting any scene. The game object begins in state 1, and no method
// here moves it on, fills a table or opens a box. Queries still have to answer, so they give a
// zero or a default colour. A program can link either this file or game.cpp, since both define the
// constructor and the game object.
gameclass::gameclass() : state(1), statedelay(0), nextstate(0), numtriggers(0), numobjects(0),
  gamemode(0), nostate(0), prompttime(0), promptstate(0), textboxtype(0), textcount(0),
  textduration(0), speaker(0), texttyping(false), choice(0), jittercount(0), numlines(0),
  textboxon(false) {}
gameclass game;
int optiondelay = 0;
void gameclass::addtrigger(int, int, int) {}
void gameclass::removetrigger(int) {}
void gameclass::removetriggers(int, int) {}
void gameclass::removetriggerat(int) {}
void gameclass::copytrigger(int, int) {}
void gameclass::checktrigger(int, int) {}
void gameclass::addobject(int, int, int, const std::string&) {}
void gameclass::removeobject(int) {}
void gameclass::removeobjectat(int) {}
void gameclass::removeobjectatpos(int, int) {}
void gameclass::copyobject(int, int) {}
void gameclass::checkobject(int, int) {}
gfx::ColorRGB gameclass::getcol(int) { return gfx::ColorRGB(); }
gfx::ColorRGB gameclass::gettextcol(int) { return gfx::ColorRGB(); }
gfx::ColorRGB gameclass::getyescol(int) { return gfx::ColorRGB(); }
gfx::ColorRGB gameclass::getnocol(int) { return gfx::ColorRGB(); }
void gameclass::settextbox(const std::string&, int, int, int, bool) {}
void gameclass::addline(const std::string&) {}
void gameclass::removetextbox() {}
// Cell 0, 0 is also what doors.cpp answers for a number outside its door table.
std::pair<int, int> gameclass::getDoor(int) { return {0, 0}; }
int gameclass::doorTile(int, bool) { return 0; }
void gameclass::placeDoors(const std::string&) {}
void gameclass::opendoor(int) {}
void gameclass::orlenapos() {}
void gameclass::updatestate() {}
void textboxinput() {}
void drawtextbox() {}
void drawprompt() {}
