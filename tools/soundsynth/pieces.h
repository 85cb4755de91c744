// Everything the game hears: the music (title, cues, end) and the sound effects.
#pragma once
#include "dsp.h"

// Effect n (1..42): a short cue from the cue table.
Buf cue(int n);
// Effect 0: the title theme, one seamless loop.
Buf titletheme();
// Effect 43: the end music.
Buf endmusic();
// Effect 44: the prisoner's death scream.
Buf scream();

// The positioned sounds and footsteps; all of them are mixed down to mono when written.
Buf ambientscream();  // seamless loop of the prisoner's distant cries and moans
Buf clocktick();      // seamless loop, one tick per second
Buf dooropen();
Buf caseopen();
Buf steps(int who);   // 0 Jeff's boots, 1 Orlena's lighter steps; seamless loops

// Length in samples of one footstep loop (8 steps at the protagonist's pace).
size_t stepsperiod(int who);
