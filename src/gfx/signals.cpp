// Noting SIGTERM and SIGINT for the loops, and ending by them.
#include "gfx/signals.h"

#include <csignal>
#include <cstdlib>

#include "gfx/internal.h"

namespace gfx {

static volatile std::sig_atomic_t caught = 0;

static void note(int signal) { caught = signal; }

void catchStopSignals() {
  caught = 0;  // noting starts here
  struct sigaction action = {};
  action.sa_handler = note;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
}

int stopSignal() { return caught; }

void endBySignal() {
  int signal = caught ? caught : SIGTERM;
  platform::quit();
  std::signal(signal, SIG_DFL);
  std::raise(signal);
  std::_Exit(128 + signal);  // not reached: the default action ends the process
}

}  // namespace gfx
