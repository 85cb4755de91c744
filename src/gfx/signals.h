// SIGTERM and SIGINT (a logout, systemd stopping us, Ctrl+C) end the game, not just the play.
#pragma once

namespace gfx {

// After the screen opens: SDL's own handlers, set up with it, turn these signals into a quit
// request, which during play only returns to the title. Ours only note the signal; the loops
// ask stopSignal where they ask for quit.
void catchStopSignals();
int stopSignal();  // the signal caught, or 0
// Shuts the platform down and ends the process by the same signal, so whoever sent it sees it worked.
[[noreturn]] void endBySignal();

}  // namespace gfx
