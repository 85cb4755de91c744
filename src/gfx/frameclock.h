// The frame clock: when the frame being drawn and the one before it began, in milliseconds.
#pragma once

// Walking and the fades move by ftime - foldTime, so they keep their pace at any frame rate.
extern double ftime, foldTime;

// Moves the clock on to now; called once a frame, after the view is presented.
void tickframeclock();
// Both times at now, so the next frame moves nothing; part of the program-wide reset.
void resetframeclock();
