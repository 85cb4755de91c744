// The frame clock: when the frame being drawn and the one before it began, in milliseconds.
#pragma once

// Walking and the fades move by ftime - foldTime, so they keep their pace at any frame rate.
// Kept in a namespace because the C library has a function called ftime: as a plain global
// the name clashes with it wherever a runtime (the sanitizers' does) defines that function.
namespace frameclock {
extern double ftime, foldTime;
}
using frameclock::ftime;
using frameclock::foldTime;

// Moves the clock on to now; called once a frame, after the view is presented.
void tickframeclock();
// Both times at now, so the next frame moves nothing; part of the program-wide reset.
void resetframeclock();
