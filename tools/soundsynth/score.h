// Reading written music (note names, chord symbols) and playing it with the instruments.
#pragma once
#include <string>
#include <vector>
#include "voices.h"

// A MIDI number from a name such as "d4", "f#3" or "bb2" (middle C is c4).
int pitch(const std::string& name);

// One token of a written line "name:beats": its start and length in beats.
struct Timed {
  double beat, beats;
  std::string name;
};
// Splits "a4:2 r:1 d5:1" into timed tokens; "r" is a rest (kept, with an empty name).
std::vector<Timed> parseline(const std::string& line);

// A chord from its symbol ("Dm", "Bbmaj7", "A7/C#", "Esus4"): bass pitch class and tone pitch classes.
struct Chord {
  int bass;
  std::vector<int> tones;
};
Chord chordof(const std::string& symbol);

// The voice that carries a cue's tune.
enum Lead { NOLEAD, VIOLIN, FLUTE, CELESTA, CHOIRLEAD, BRASSLEAD, HARPLEAD, BELLLEAD, ORGANLEAD };
// The sustained harmony under it.
enum Pad { NOPAD, STRINGS, ORGAN, CHOIR, CHOIROO, BRASSPAD };
// Further layers, as bits.
enum Extra : unsigned {
  ARP = 1,        // harp arpeggios through each chord
  TOLL = 2,       // a low bell on the first and last chord
  DRONE = 4,      // the tonic held low under everything
  PIZZ = 8,       // plucked bass on every beat
  TREM = 16,      // high string tremolo on the chord
  TIMPEND = 32,   // timpani roll into the last chord
  TIMPHIT = 64,   // timpani stroke on every chord change
  GLITTER = 128,  // celesta arpeggio high up
  HEART = 256,    // a slow heartbeat
  WIND = 512,     // wind in the corridors
  STORM = 1024,   // thunder and rain
  CELLO = 2048,   // bowed bass line on the chord roots
  CHIME = 4096,   // a high bell on every chord change
};

// One short piece: tempo, chords and tune written as lines, and who plays what.
struct Cue {
  int number;
  double bpm;
  const char* chords;
  const char* melody;
  Lead lead;
  Pad pad;
  unsigned extras;
  double level;  // mix level of the pad against the lead
};

// Every note the score starts goes through here, so where it starts can be read back (b.onsets).
Note heard(Buf& b, const Note& n);

// Plays a cue into b starting at time t0 (seconds); returns its length in seconds without the tail.
double playcue(Buf& b, const Cue& c, Rng& rng, double t0);
// Plays a tune alone on a lead voice.
void playline(Buf& b, const std::string& line, Lead lead, double bpm, double t0, double vel, double pan, Rng& rng);
