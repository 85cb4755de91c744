// The instruments of the score: each adds one note (or one event) to a buffer.
#pragma once
#include "dsp.h"

// One note: start and held length in seconds, pitch as a MIDI number, loudness 0..1, pan -1..1.
struct Note {
  double t, dur, midi, vel, pan;
};

void organ(Buf& b, const Note& n, Rng& rng);
void strings(Buf& b, const Note& n, Rng& rng, double bright, double trem);  // trem: bow strokes per second, 0 = legato
void violin(Buf& b, const Note& n, Rng& rng);
void flute(Buf& b, const Note& n, Rng& rng);
void choir(Buf& b, const Note& n, Rng& rng, bool oo);
void brass(Buf& b, const Note& n, Rng& rng);
void bell(Buf& b, const Note& n, Rng& rng, double decay);  // decay: seconds of the hum partial
void celesta(Buf& b, const Note& n, Rng& rng);
void harp(Buf& b, const Note& n, Rng& rng);  // plucked string, rings on past dur
void pizz(Buf& b, const Note& n, Rng& rng);
void timpani(Buf& b, const Note& n, Rng& rng);
void timproll(Buf& b, const Note& n, Rng& rng, double v0, double v1);  // crescendo from v0 to v1
void drone(Buf& b, const Note& n, Rng& rng);

void wind(Buf& b, double t, double dur, double level, Rng& rng);
void rain(Buf& b, double t, double dur, double level, Rng& rng);
void thunder(Buf& b, double t, double level, Rng& rng);
void heartbeat(Buf& b, double t, double level);
