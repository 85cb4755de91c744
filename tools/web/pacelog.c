/* Preloaded into the native game by tools/web/pacing.sh: writes the time of every shown
   picture, in milliseconds of the wall clock (as `date +%s%3N`), one a line, to $ORLENA_PACELOG. It wraps
   each call by which SDL (1.2 or 2) shows a frame and passes it on unchanged. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static FILE* out;

static void stamp(void) {
  struct timespec t;
  if (!out) {
    const char* path = getenv("ORLENA_PACELOG");
    if (!path || !(out = fopen(path, "w"))) return;
    setvbuf(out, NULL, _IOLBF, 0);
  }
  clock_gettime(CLOCK_REALTIME, &t);
  fprintf(out, "%.3f\n", t.tv_sec * 1e3 + t.tv_nsec / 1e6);
}

#define PASS(ret, name, params, args)                          \
  ret name params {                                            \
    static ret (*real) params;                                 \
    if (!real) *(void**)&real = dlsym(RTLD_NEXT, #name);       \
    stamp();                                                   \
    return real args;                                          \
  }

PASS(void, SDL_UpdateRect, (void* s, int x, int y, unsigned w, unsigned h), (s, x, y, w, h))
PASS(int, SDL_Flip, (void* s), (s))
PASS(int, SDL_UpdateWindowSurface, (void* w), (w))
PASS(void, SDL_RenderPresent, (void* r), (r))
