// A chapter's save point, kept by the hook the program plugs in.
#include "story/savepoint.h"
#include "render/render.h"
#include "story/history.h"

void (*savehook)(int state) = nullptr;

void savechapter(int state) {
  clearhistory();  // each chapter's history starts empty
  clearseen();     // and so does its map
  if (savehook) savehook(state);
}
