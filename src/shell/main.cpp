// The platform's entry point: hands over to the game's own entry.
#include "shell/shell.h"

int main(int argc, char** argv) {
  return SDL_main(argc, argv);
}
