// A chapter's save point, kept by the hook the program plugs in.
#include "story/savepoint.h"
#include "story/history.h"

void (*savehook)(int state) = nullptr;

void savechapter(int state) {
  clearhistory();  // each chapter's history starts empty; the map keeps what was seen
  if (savehook) savehook(state);
}
