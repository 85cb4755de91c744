// The millisecond stopwatch that paces frames.
#include "gfx/gfx.h"
#include "shell/shell.h"

// Measures milliseconds from a start mark and holds the reading still while paused; a stopped
// timer reads 0.
Timer fps;

void Timer::start() {
  startedflag = true;
  pausedflag = false;
  startmark = int32_t(gfx::getTicks());
}

void Timer::stop() {
  startedflag = false;
  pausedflag = false;
}

void Timer::pause() {
  if (startedflag && !pausedflag) {
    pausedflag = true;
    pausedmark = int32_t(gfx::getTicks()) - startmark;
  }
}

void Timer::unpause() {
  if (pausedflag) {
    pausedflag = false;
    // Shifts the mark past the pause: started at 100, paused at 150, resumed at 400, it becomes
    // 350, so counting continues from 50.
    startmark = int32_t(gfx::getTicks()) - pausedmark;
    pausedmark = 0;
  }
}

int32_t Timer::get_ticks() {
  if (!startedflag) return 0;
  if (pausedflag) return pausedmark;
  return int32_t(gfx::getTicks()) - startmark;
}

bool Timer::is_started() { return startedflag; }
bool Timer::is_paused() { return pausedflag; }
