// The real frame loop on the virtual clock, with test steps taken at set times after a start.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "gfx/gfx.h"
#include "shell/shell.h"

struct TimedStep { uint32_t at; std::function<void()> action; bool done; };

// Runs one game's frame loop; each step runs once, at the first wait `at` ms or more after
// `start`. Leaves the keys up and the wall clock back.
inline void runtimedsteps(std::vector<TimedStep>& steps, uint32_t start) {
  static std::vector<TimedStep>* running;
  static uint32_t from;
  running = &steps;
  from = start;
  gfx::delayhook = [](uint32_t ticks) {
    for (TimedStep& s : *running)
      if (!s.done && ticks - from >= s.at) {
        s.done = true;
        s.action();
      }
  };
  framelooprun();
  gfx::delayhook = nullptr;
  gfx::releaseKeys();
  gfx::useVirtualClock(false);
}
