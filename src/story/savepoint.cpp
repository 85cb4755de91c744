// A chapter's save point, kept by the hook the program plugs in.
#include "story/savepoint.h"

void (*savehook)(int state) = nullptr;

void savechapter(int state) {
  if (savehook) savehook(state);
}
