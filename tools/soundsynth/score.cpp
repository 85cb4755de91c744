/*
 * Turns written music into sound: text lines are cut into timed tokens, note names and chord
 * symbols become numbers, and each note is handed to a voice that adds it to the buffer. playcue
 * is the main path: it walks the chords, sets their tones in fixed registers, lays pad, bass and
 * extras chord by chord, then the layers that span the whole piece, and last the tune through
 * playline. All chance comes from the one Rng passed along by reference, so moving, adding or
 * skipping a layer changes the draws of what is played after it.
 */
#include "score.h"
#include <algorithm>
#include <cstdlib>
#include <cctype>
#include <sstream>

static const int LETTER[7] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g

// The name must not be empty and must start with a letter from a to g. "c#5" gives 0 + 1 and
// octave 5, so 6 * 12 + 1 = 73. The pitch class is not wrapped, which keeps "cb4" at 59, just
// below c4.
int pitch(const std::string& name) {
  int pc = LETTER[std::tolower(name[0]) - 'a'];
  size_t i = 1;
  while (i < name.size() && (name[i] == '#' || name[i] == 'b')) pc += name[i++] == '#' ? 1 : -1;
  int octave = std::atoi(name.c_str() + i);
  return (octave + 1) * 12 + pc;
}

// Each token starts where the one before it ended: "a4:2 r:1 d5:1" starts at beats 0, 2 and 3, the
// rest moving time on as a note does. A token without a colon lasts one beat.
std::vector<Timed> parseline(const std::string& line) {
  std::vector<Timed> out;
  std::istringstream in(line);
  std::string tok;
  double beat = 0;
  while (in >> tok) {
    size_t c = tok.find(':');
    double beats = c == std::string::npos ? 1.0 : std::atof(tok.c_str() + c + 1);
    std::string name = tok.substr(0, c);
    out.push_back({beat, beats, name == "r" ? "" : name});
    beat += beats;
  }
  return out;
}

namespace {
struct Quality {
  const char* name;
  std::vector<int> steps;
};
// The whole suffix must match, so the order of rows is free. The empty suffix is a major triad.
// Steps above 11, such as the ninth at 14, lose their octave in chordof.
const Quality QUALITIES[] = {
    {"maj7", {0, 4, 7, 11}},
    {"m7b5", {0, 3, 6, 10}},
    {"madd9", {0, 3, 7, 14}},
    {"add9", {0, 4, 7, 14}},
    {"dim7", {0, 3, 6, 9}},
    {"dim", {0, 3, 6}},
    {"aug", {0, 4, 8}},
    {"sus4", {0, 5, 7}},
    {"sus2", {0, 2, 7}},
    {"7b9", {0, 4, 7, 10, 13}},
    {"m7", {0, 3, 7, 10}},
    {"m6", {0, 3, 7, 9}},
    {"m", {0, 3, 7}},
    {"7", {0, 4, 7, 10}},
    {"", {0, 4, 7}},
};

// Leaves i on the first character after the root, where the suffix begins: "Bbm" gives 10 and i =
// 2.
int rootof(const std::string& s, size_t& i) {
  int pc = LETTER[std::tolower(s[0]) - 'a'];
  i = 1;
  // one accidental at most: "Bb" is B flat, "Bbm" B flat minor
  if (s.size() > 1 && (s[1] == '#' || s[1] == 'b')) pc += s[i++] == '#' ? 1 : -1;
  return (pc + 12) % 12;
}
}  // namespace

// "A7/C#" gives root 9 and tones 9, 1, 4, 7, with bass 1 instead of the root. A slash bass is not
// added to the tones, and tones[0] stays the root, on which the chime and the drone rely.
Chord chordof(const std::string& symbol) {
  size_t slash = symbol.find('/');
  std::string head = symbol.substr(0, slash);
  size_t i;
  int root = rootof(head, i);
  std::string q = head.substr(i);
  Chord c{root, {}};
  for (const Quality& k : QUALITIES)
    if (q == k.name) {
      for (int s : k.steps) c.tones.push_back((root + s) % 12);
      break;
    }
  if (c.tones.empty()) std::abort();  // a misspelt chord in the score
  if (slash != std::string::npos) {
    size_t j;
    c.bass = rootof(symbol.substr(slash + 1), j);
  }
  return c;
}

Note heard(Buf& b, const Note& n) {
  b.onsets.push_back(n.t);
  return n;
}

namespace {
// An accompanying player strays from the beat too, less than the tune and in his own way: a little
// early or late, softer or harder. Nothing starts before the first sample, so a loop's start stays put.
Note breathe(const Note& n, double lean, bool held, Rng& rng) {
  double late = rng.range(-0.006, 0.006);
  double press = rng.range(0.88, 1.06);
  // The length is then measured from this clamped start: a held chord written at 10 for 4 seconds
  // but begun at 10.01 lasts 3.99 and still ends at 14.
  double t = std::max(0.0, n.t + lean + late);
  // a held chord still lets go where it was written, so the next one takes over in time
  double dur = held ? n.dur - (t - n.t) : n.dur;
  return Note{t, dur, n.midi, n.vel * press, n.pan};
}


// The lowest pitch of class pc that is not below lo. For pc 2 and lo 55 it is 62. The added 12 is
// needed because % keeps the minus sign: -53 % 12 is -5, which becomes 7.
int inrange(int pc, int lo) { return lo + ((pc - lo) % 12 + 12) % 12; }

void leadnote(Buf& b, Lead lead, const Note& n, Rng& rng) {
  switch (lead) {
    case VIOLIN: violin(b, n, rng); break;
    case FLUTE: flute(b, n, rng); break;
    case CELESTA: celesta(b, n, rng); break;
    case CHOIRLEAD: choir(b, Note{n.t, n.dur, n.midi, n.vel * 1.3, n.pan}, rng, false); break;
    case BRASSLEAD: brass(b, n, rng); break;
    case HARPLEAD: harp(b, Note{n.t, n.dur, n.midi, n.vel * 2.0, n.pan}, rng); break;
    case BELLLEAD: bell(b, Note{n.t, n.dur, n.midi, n.vel * 0.8, n.pan}, rng, 4.0); break;
    case ORGANLEAD: organ(b, n, rng); break;
    case NOLEAD: break;
  }
}

void padnote(Buf& b, Pad pad, const Note& n, Rng& rng, double bright) {
  switch (pad) {
    case STRINGS: strings(b, n, rng, bright, 0); break;
    case ORGAN: organ(b, Note{n.t, n.dur, n.midi, n.vel * 0.55, n.pan}, rng); break;
    case CHOIR: choir(b, n, rng, false); break;
    case CHOIROO: choir(b, n, rng, true); break;
    case BRASSPAD: brass(b, Note{n.t, n.dur, n.midi, n.vel * 0.7, n.pan}, rng); break;
    case NOPAD: break;
  }
}
}  // namespace

void playline(Buf& b, const std::string& line, Lead lead, double bpm, double t0, double vel, double pan, Rng& rng) {
  double spb = 60.0 / bpm;
  for (const Timed& m : parseline(line)) {
    if (m.name.empty()) continue;
    // a player is never quite on the beat nor twice alike: a little early or late, softer or harder
    double late = rng.range(-0.014, 0.014);
    double press = rng.range(0.86, 1.08);
    // a slightly shortened note leaves room to breathe between notes
    leadnote(b, lead, heard(b, Note{t0 + m.beat * spb + late, m.beats * spb * 0.92, double(pitch(m.name)), vel * press, pan}), rng);
  }
}

double playcue(Buf& b, const Cue& c, Rng& rng, double t0) {
  double spb = 60.0 / c.bpm;
  std::vector<Timed> chords = parseline(c.chords);
  double total = chords.empty() ? 0 : (chords.back().beat + chords.back().beats) * spb;
  unsigned x = c.extras;
  for (size_t k = 0; k < chords.size(); ++k) {
    const Timed& ch = chords[k];
    Chord cd = chordof(ch.name);
    double t = t0 + ch.beat * spb, d = ch.beats * spb;
    bool last = k + 1 == chords.size();
    // The bass always falls in 38 to 49 and the chord tones in 55 to 66, so neighbouring chords
    // stay close together instead of leaping with their roots. Sorting then spreads them from left
    // to right, low to high.
    int bass = inrange(cd.bass, 38);
    std::vector<int> tones;
    for (int pc : cd.tones) tones.push_back(inrange(pc, 55));
    std::sort(tones.begin(), tones.end());
    double pl = c.level;
    // the players lean together into each chord, early or late, then each strays on his own
    double lean = rng.range(-0.006, 0.006);
    // each cue's strings have a colour of their own, from muted to bright
    double bright = 0.8 + 0.1 * (c.number % 5);
    for (size_t i = 0; i < tones.size(); ++i)
      padnote(b, c.pad, heard(b, breathe(Note{t, d, double(tones[i]), 0.42 * pl, -0.5 + i * 1.0 / tones.size()}, lean, true, rng)), rng, bright);
    // The organ is called directly, past the 0.55 that padnote applies to its chord tones, so the
    // bass stands out beneath them.
    if (c.pad == ORGAN) organ(b, heard(b, breathe(Note{t, d, double(bass), 0.35 * pl, 0}, lean, true, rng)), rng);
    else if (c.pad != NOPAD) padnote(b, c.pad, heard(b, breathe(Note{t, d, double(bass), 0.4 * pl, 0.1}, lean, true, rng)), rng, bright);
    if (x & CELLO) strings(b, heard(b, breathe(Note{t, d, double(bass), 0.55 * pl, -0.2}, lean, true, rng)), rng, 0.8, 0);
    if (x & TREM)
      for (size_t i = 0; i < tones.size(); ++i)
        strings(b, heard(b, breathe(Note{t, d, double(tones[i] + 12), 0.22, 0.4 - 0.8 * (i % 2)}, lean, true, rng)), rng, 1.3, 7.5);
    if (x & ARP) {
      std::vector<int> up;
      for (int base = 48; base < 77; base += 12)
        for (int pc : cd.tones) {
          int m = inrange(pc, base);
          if (m <= 76) up.push_back(m);
        }
      std::sort(up.begin(), up.end());
      up.erase(std::unique(up.begin(), up.end()), up.end());
      int steps = int(ch.beats * 2 + 0.5);
      for (int s = 0; s < steps; ++s) {
        // Runs up and down without striking the top or bottom twice. With 8 notes span is 14: step
        // 7 is the top, step 8 gives 14 - 8 = 6, and step 14 is the bottom again. A single note
        // would make span 0, hence the test before the modulo.
        int span = int(up.size()) * 2 - 2;
        int p = span > 0 ? s % span : 0;
        int idx = p < int(up.size()) ? p : span - p;
        harp(b, heard(b, breathe(Note{t + s * spb / 2, spb, double(up[size_t(idx)]), 0.35, -0.3 + 0.6 * idx / up.size()}, lean, false, rng)), rng);
      }
    }
    if (x & GLITTER) {
      int steps = int(ch.beats * 4 + 0.5);
      for (int s = 0; s < steps; ++s) {
        int m = inrange(cd.tones[size_t(s) % cd.tones.size()], 79) + (s / int(cd.tones.size())) % 2 * 12;
        celesta(b, heard(b, breathe(Note{t + s * spb / 4, spb / 4, double(m), 0.25 * (1 - 0.5 * s / steps), 0.5 - (s % 3) * 0.5}, lean, false, rng)), rng);
      }
    }
    if (x & PIZZ)
      for (int s = 0; s < int(ch.beats + 0.5); ++s)
        pizz(b, heard(b, breathe(Note{t + s * spb, spb, double(s % 2 ? inrange(cd.tones[cd.tones.size() > 2 ? 2 : 0], 45) : bass), 0.9, -0.1}, lean, false, rng)), rng);
    if (x & TIMPHIT) timpani(b, heard(b, breathe(Note{t, d, double(inrange(cd.bass, 41)), 0.7, 0.2}, lean, false, rng)), rng);
    if (x & CHIME) bell(b, heard(b, breathe(Note{t, d, double(inrange(cd.tones[0], 72)), 0.9, 0.3}, lean, false, rng)), rng, 3.0);
    if ((x & TOLL) && (k == 0 || last)) bell(b, heard(b, breathe(Note{t, d, double(inrange(cd.bass, 50)), 0.9, -0.15}, lean, false, rng)), rng, 7.0);
    if ((x & TIMPEND) && last) {
      // The roll takes two beats, at most 2 seconds, and ends where the last chord starts. It
      // reaches back under the chord before.
      double r = std::min(spb * 2, 2.0);
      timproll(b, heard(b, breathe(Note{t - r, r, double(inrange(cd.bass, 41)), 1.0, 0.1}, lean, false, rng)), rng, 0.25, 0.9);
      timpani(b, heard(b, breathe(Note{t, d, double(inrange(cd.bass, 41)), 1.0, 0.1}, lean, false, rng)), rng);
    }
  }
  if (!chords.empty()) {
    int tonic = inrange(chordof(chords[0].name).tones[0], 38);
    if (x & DRONE) drone(b, heard(b, breathe(Note{t0, total, double(tonic), 0.8, 0}, 0, true, rng)), rng);
    if (x & HEART)
      for (double t = 0.3; t < total; t += 60.0 / 54) heartbeat(b, t0 + t, 0.5);
    if (x & WIND) wind(b, t0, total + 2, 0.9, rng);
    if (x & STORM) {
      rain(b, t0, total + 2, 0.1, rng);
      thunder(b, t0 + 0.2, 0.25, rng);
      thunder(b, t0 + total * 0.55, 0.2, rng);
    }
  }
  // The null test must come first, since parseline would build a std::string from the pointer.
  if (c.melody && c.lead != NOLEAD) playline(b, c.melody, c.lead, c.bpm, t0, 0.9, 0.05, rng);
  return total;
}
