// The score: the title theme, the end music and the short cues of the story.
#include <cstdlib>
#include "pieces.h"
#include "score.h"

namespace {
// Where each cue plays is listed in docs/cues.md; a row here is how it sounds.
// number bpm  chords                                             melody                                                                                    lead       pad       extras                              level
const Cue CUES[] = {
    {1,  66,  "Am:4 F:4 Dm:4 Esus4:2 E:2",                        "e5:1.5 d5:0.5 c5:1 b4:1 a4:2 c5:1 f5:1 e5:1.5 d5:0.5 a4:2 b4:2 g#4:2",                   VIOLIN,    STRINGS,  ARP | DRONE,                        0.8},
    {2,  72,  "F:3 Dm:3 Bbmaj7:3 Csus4:1.5 C:1.5",                "a4:1 c5:1 f5:1 e5:2 d5:1 d5:1.5 c5:0.5 a4:1 g4:3",                                       FLUTE,     STRINGS,  ARP,                                0.7},
    {3,  60,  "Dm:3 Eb/D:3 Dm:4",                                 "a4:1 g4:1 f4:1 e4:1.5 eb4:1.5 d4:4",                                                     VIOLIN,    CHOIROO,  TOLL | DRONE,                       0.8},
    {4,  76,  "Am:4 F:4 C:4 E:4",                                 "e5:1 a5:1 c6:2 b5:1 a5:1 f5:2 e5:1 g5:1 c6:1 b5:1 g#5:4",                                FLUTE,     STRINGS,  ARP,                                0.7},
    {5,  60,  "Em:2 C/E:2 Am/E:2 B7/D#:2",                        "b5:0.5 g5:0.5 e5:0.5 g5:0.5 c6:1 b5:0.5 a5:0.5 a5:1 e5:1 f#5:1 d#5:1",                   CELESTA,   STRINGS,  TREM,                               0.6},
    {6,  60,  "Am:2 Dm/A:2 E/G#:2 Am:2",                          "e5:1 c5:1 f5:1 d5:1 b4:1 g#4:1 a4:2",                                                    HARPLEAD,  STRINGS,  0,                                  0.7},
    {7,  84,  "Dm:4 Dm:4 Bb:4 A:4",                               "r:2 a5:1 r:1 r:2 f5:1 r:1 r:2 d6:1 r:1 r:2 c#6:2",                                       CELESTA,   NOPAD,    PIZZ | TREM | DRONE,                0.6},
    {8,  40,  "Dm:3 Dm:3 Dm:3",                                   "d4:3 d4:3 d4:3",                                                                         BELLLEAD,  CHOIROO,  DRONE,                              0.4},
    {9,  60,  "Cm:2 Ab/C:2 Fm/C:2 G:2 Cm:2",                      "g5:2 ab5:1 g5:1 f5:1 eb5:1 d5:2 c5:2",                                                   VIOLIN,    CHOIR,    TOLL,                               0.8},
    {10, 54,  "Dm:3 Gm/D:3 A7/C#:3 Dm:3",                         "f5:1.5 e5:0.5 d5:1 bb5:2 a5:1 g5:1 e5:1 c#5:1 d5:3",                                     VIOLIN,    ORGAN,    TOLL,                               0.7},
    {11, 60,  "Bbmaj7:2 Gm:2 A:4",                                "",                                                                                       NOLEAD,    ORGAN,    ARP,                                0.6},
    {12, 56,  "Dm:2 Gm:2 Dm/A:2 A7:2 Dm:4",                       "a4:2 bb4:2 a4:2 g4:1 c#5:1 d5:4",                                                        ORGANLEAD, ORGAN,    0,                                  0.6},
    {13, 56,  "Gm:3 Eb:3 Cm:3 D:3",                               "d5:2 c5:0.5 bb4:0.5 g5:2 f5:1 eb5:1.5 d5:0.5 c5:1 f#4:3",                                VIOLIN,    STRINGS,  CELLO,                              0.8},
    {14, 60,  "Bb:2 Gm:2 Eb:2 Fsus4:1 F:1 Bb:4",                  "d5:1 f5:1 d5:1 bb4:1 g4:1 bb4:1 c5:1 a4:1 bb4:4",                                        FLUTE,     ORGAN,    ARP,                                0.6},
    {15, 66,  "Gm:4 Eb:4 Cm:4 D:4",                               "d5:2 g5:2 bb5:2 g5:1 eb5:1 c5:2 eb5:1 g5:1 f#5:4",                                       FLUTE,     ORGAN,    ARP | TOLL,                         0.7},
    {16, 50,  "Dm:4 C:4 Dm:4",                                    "d4:1 f4:1 e4:1 d4:1 c4:2 e4:2 d4:4",                                                     CHOIRLEAD, CHOIROO,  DRONE,                              0.6},
    {17, 70,  "Fm:4 Db:4 Bbm:4 C:4",                              "c5:2 db5:2 f5:2 ab4:2 bb4:2 db5:2 e4:4",                                                 VIOLIN,    CHOIROO,  TREM | DRONE | TIMPEND,             0.8},
    {18, 52,  "Am:3 Dm/A:3 E/G#:3 Am:3",                          "e5:2 d5:1 f5:2 e5:1 d5:1 c5:1 b4:1 a4:3",                                                VIOLIN,    CHOIR,    CELLO,                              0.8},
    {19, 60,  "Em:4 C:4 Am:4 B:4",                                "b4:2 e5:2 g5:2 e5:1 c5:1 a4:2 c5:1 e5:1 d#5:4",                                          VIOLIN,    ORGAN,    TOLL | CELLO,                       0.7},
    {20, 54,  "C#m:4 C#m:4",                                      "",                                                                                       NOLEAD,    CHOIROO,  HEART | DRONE,                      0.4},
    {21, 60,  "Em:4 Cmaj7/E:4 Em:4",                              "",                                                                                       NOLEAD,    CHOIROO,  WIND | DRONE,                       0.4},
    {22, 80,  "Cm:2 Db/C:2 Cm:2 G:2",                             "",                                                                                       NOLEAD,    BRASSPAD, TREM | TIMPHIT,                     0.8},
    {23, 60,  "A:3 Dm:2",                                         "",                                                                                       NOLEAD,    BRASSPAD, TIMPEND,                            0.7},
    {24, 60,  "Bbm:3 Bdim:3",                                     "",                                                                                       NOLEAD,    STRINGS,  TREM,                               0.6},
    {25, 60,  "Fm:2 Db:2 Bbm:2 C:2",                              "c6:1 ab5:1 f5:1 db6:1 bb5:1 f5:1 e5:2",                                                  CELESTA,   STRINGS,  CHIME | TREM,                       0.6},
    {26, 54,  "C#m:4 D/C#:4 C#m:4",                               "",                                                                                       NOLEAD,    CHOIROO,  HEART | DRONE | TREM | WIND,        0.5},
    {27, 80,  "Dm:3 A7:3 Dm:3 A7:3",                              "a5:1 d6:1 f6:1 e6:2 c#6:1 d6:1 a5:1 f5:1 e5:3",                                          CELESTA,   NOPAD,    ARP,                                0.5},
    {28, 72,  "Dm:3 Bb:3 F:3 C:3 Gm:3 A:3",                       "a4:1 d5:1 f5:1 f5:2 d5:1 c5:1 f5:1 a5:1 g5:2 e5:1 d5:1 bb4:1 g4:1 a4:3",                 FLUTE,     STRINGS,  ARP,                                0.6},
    {29, 72,  "Bm:2 C/B:2 Bm:2 F#:2",                             "",                                                                                       NOLEAD,    BRASSPAD, TREM | TIMPHIT | CHIME,             0.7},
    {30, 60,  "Dm:2 A/C#:2 Dm/C:2 G/B:2 Gm/Bb:2 A:2",             "f5:2 e5:2 f5:2 d5:2 d5:2 c#5:2",                                                         VIOLIN,    STRINGS,  CELLO,                              0.7},
    {31, 60,  "Dm:2 Gm:2 A:2 Dm:2",                               "a5:1 f5:1 g5:1 d5:1 d5:1 g5:1 a5:1 f5:1",                                                BELLLEAD,  NOPAD,    TOLL,                               0.6},
    {32, 60,  "Dm:4 Dm:4 Dm:2",                                   "",                                                                                       NOLEAD,    NOPAD,    DRONE | STORM,                      0.6},
    {33, 50,  "Gm:4 Cm/G:4 D/F#:4 Gm:4",                          "d5:2 bb4:2 c5:2 eb5:2 d5:2 a4:2 bb4:4",                                                  CHOIRLEAD, ORGAN,    TOLL,                               0.6},
    {34, 60,  "Dsus2:2 Dm:2 Bbmaj7:2 Asus4:2 A:2",                "a5:1 e5:1 f5:2 d5:2 e5:2 c#5:2",                                                         CELESTA,   STRINGS,  0,                                  0.6},
    {35, 56,  "Dm:4 Eb:4 Dm:4 A:4",                               "d3:2 f3:1 a3:1 bb3:2 g3:2 f3:2 d3:2 c#3:4",                                              BRASSLEAD, STRINGS,  TIMPEND | DRONE,                    0.6},
    {36, 66,  "F:4 Am:4 Bbmaj7:4 C:4",                            "c6:1 a5:1 f5:2 e5:1 a5:1 c6:2 d6:2 bb5:2 g5:4",                                          CELESTA,   STRINGS,  ARP,                                0.5},
    {37, 60,  "Dm:2 C:2 Dm:2 Dm:2",                               "f4:1 e4:1 f4:1 d4:1 e4:1 c4:1 d4:2",                                                     CHOIRLEAD, ORGAN,    TOLL,                               0.6},
    {38, 84,  "Dm:3 Dm/C:3 Bbmaj7:3 A7:3 Dm:3 Gm:3 A7:3 Dm:3",    "a5:2 f5:1 e5:2 d5:1 d5:1 e5:1 f5:1 e5:3 a5:2 f5:1 bb5:2 g5:1 a5:1 g5:1 e5:1 d5:3",       CELESTA,   STRINGS,  PIZZ,                               0.5},
    {39, 132, "Dm:4 Bb:4 Gm:4 A:4 Dm:4 Eb:4 A:8",                 "d4:2 a3:2 f4:3 d4:1 bb3:2 g3:2 e4:2 c#4:2 d4:1 f4:1 a4:2 g4:2 eb4:2 e4:8",                BRASSLEAD, NOPAD,    TREM | TIMPHIT | STORM | CELLO | PIZZ, 0.8},
    {40, 60,  "Dm:1 Eb/D:4",                                      "",                                                                                       NOLEAD,    BRASSPAD, TIMPHIT,                            0.8},
    {41, 66,  "Am:4 Bb/A:4 Am:4 E:4",                             "r:3 e5:1 f5:3 e5:1 r:2 c5:1 b4:1 g#4:4",                                                 FLUTE,     NOPAD,    TREM | PIZZ | DRONE,                0.6},
    {42, 60,  "Dm:2 Bb:2 Gm:2 Dsus4:1 D:1",                       "",                                                                                       NOLEAD,    STRINGS,  ARP | CHIME,                        0.6},
};
// This guards only the number of rows. Their order matters as well, because cue() reads row n as
// CUES[n - 1], and that is tested at run time against the number stored in the row.
static_assert(sizeof(CUES) / sizeof(CUES[0]) == 42, "one row for each cue 1..42");

const ReverbSettings HALL = {0.82, 0.45, 1.8, 0.02, 1.3};

// The title theme and the end music share their first eight bars.
const char* THEME_A_CHORDS = "Dm:4 Bb:4 Gm:4 Asus4:2 A:2 Dm:4 F/C:4 Bb:4 A:4";
// Chords and tune both add up to 32 beats, eight bars of four, and must stay equal: the next
// section is placed at a fixed 8 * bar and does not wait for this one to end. The closing r:1 is
// silent but fills the last bar. The blank at the end of the first literal is needed, since C++
// glues the two together: without it c#5:1 and d5:2 would fuse into one token and the d5 would be
// lost.
const char* THEME_A_TUNE =
    "a4:2 d5:1 e5:1 f5:3 e5:0.5 d5:0.5 d5:1.5 bb4:0.5 g4:2 a4:3 c#5:1 "
    "d5:2 e5:1 f5:1 a5:2 g5:1 f5:1 f5:1.5 e5:0.5 d5:1 bb4:1 e5:3 r:1";
}  // namespace

// Renders one cue from its table row: play the score into a fresh buffer, filter it, add the hall,
// then cut it to length. n must be 1 to 42, because it indexes the table directly.
Buf cue(int n) {
  // A seed of its own for each cue, 1001 to 1042, means that a random draw added to one cue does
  // not shift the timing or the bowing of the others.
  Rng rng(uint64_t(1000 + n));
  const Cue& c = CUES[n - 1];
  // Stops the program if a row was moved or misnumbered; otherwise the wrong music would play
  // under number n without notice.
  if (c.number != n) std::abort();
  Buf b(30);
  // The start at 0.05 seconds leaves room for players who come in early. The tune strays at most
  // 0.014 seconds ahead and the accompaniment at most 0.012, its shared lean and own stray of
  // 0.006 each, so no note is pushed against the first sample.
  double len = playcue(b, c, rng, 0.05);
  highpass(b, 35);
  reverb(b, HALL);
  // the cues end in their own ways: cut short in the hall, dying away, or a long fade
  static const double FADES[3] = {0.25, 0.8, 1.6};
  // len leaves out the 0.05 seconds of lead-in, so about 0.95 seconds remain for the ring after
  // the last written beat. Cue 3 has 10 beats at 60 bpm, so len is 10, the cut comes at 11
  // seconds, and 3 % 3 picks the first fade, 0.25.
  trimtail(b, size_t((len + 1.0) * SR), FADES[n % 3]);
  return b;
}

// Lays two halves of eight bars into one buffer, 64 seconds in all, and folds what rings on past
// the end back to the start. All layers draw from the same rng, so swapping two of these calls
// changes the strays of the notes that follow, even where the written music stays the same.
Buf titletheme() {
  Rng rng(7);
  // All offsets below are counted in this bar, while the cues carry their own tempo of 60. The two
  // must be changed together, or the halves overlap or leave a gap.
  const double bar = 4.0;  // 60 bpm, four beats
  // The number 0 names no table row. In playcue it only sets the colour of the strings, 0.8 + 0.1
  // * (0 % 5), the most muted of its five shades.
  const Cue first = {0, 60, THEME_A_CHORDS, THEME_A_TUNE, VIOLIN, STRINGS, ARP | CELLO, 0.8};
  const Cue second = {0, 60, "Gm:4 Dm/F:4 Eb:4 A7:4 Bb:4 Gm6:4 Asus4:4 A:4",
                      "g5:2 bb5:1 a5:1 f5:2 d5:2 eb5:1.5 d5:0.5 c5:1 bb4:1 c#5:2 e5:1 g5:1 "
                      "f5:2 d5:1 bb4:1 e5:2 d5:1 bb4:1 d5:3 e5:1 c#5:4",
                      VIOLIN, STRINGS, CELLO | ARP, 0.8};
  Buf b(80);
  // Starts at exactly 0, without the lead-in of cue(), because a gap would be heard at each turn
  // of the loop. Early strays are held at the first sample instead, by breathe for the
  // accompaniment and by at() for the tune.
  playcue(b, first, rng, 0);
  playcue(b, second, rng, 8 * bar);
  // in the second half the organ and a distant choir join the strings
  const Cue organ2 = {0, 60, second.chords, nullptr, NOLEAD, ORGAN, 0, 0.55};
  const Cue choir2 = {0, 60, second.chords, second.melody, CHOIRLEAD, CHOIROO, 0, 0.5};
  playcue(b, organ2, rng, 8 * bar);
  playcue(b, choir2, rng, 8 * bar);
  // This bell belongs to no cue, so heard is called by hand to log its start. MIDI 50 and 55 are
  // d3 and g3, the roots of the chords that open the two halves. The length 4 has no effect, since
  // a bell rings by its decay argument, here 8 seconds.
  bell(b, heard(b, Note{0, 4, 50, 0.8, -0.2}), rng, 8.0);
  bell(b, heard(b, Note{8 * bar, 4, 55, 0.6, 0.2}), rng, 7.0);
  timproll(b, heard(b, Note{15 * bar + 2, 2, 45, 1, 0}), rng, 0.2, 0.8);
  timpani(b, heard(b, Note{16 * bar, 1, 45, 0.9, 0}), rng);  // lands on the first beat of the next time round
  highpass(b, 35);
  reverb(b, HALL);
  // Comes after the reverb so that the hall's tail is folded in too; folded earlier, the start of
  // the loop would lack the echo of its end. The length, 64 seconds, must stay a whole number of
  // bars for the beat to carry over the seam.
  foldloop(b, size_t(16 * bar * SR));
  return b;
}

// Three sections follow one another at 0, 32 and 64 seconds: the theme, a middle part and a close
// of four bars. The piece ends instead of looping, so its tail is trimmed, not folded.
Buf endmusic() {
  Rng rng(43);
  const double bar = 4.0;
  // The 0.6 quiets the string pad and its bass, not the tune or the harp: playcue gives the lead a
  // fixed 0.9 and the arpeggio a fixed 0.35.
  const Cue first = {0, 60, THEME_A_CHORDS, THEME_A_TUNE, FLUTE, STRINGS, ARP, 0.6};
  const Cue second = {0, 60, "F:4 C/E:4 Dm:4 Bb:4 Gm:4 C:4 F:4 A:4",
                      "c5:2 f5:1 g5:1 a5:2 g5:1 e5:1 f5:2 d5:1 a4:1 bb4:2 d5:1 f5:1 "
                      "g5:2 f5:1 d5:1 e5:2 g5:1 c6:1 a5:3 f5:1 e5:2 c#5:2",
                      VIOLIN, STRINGS, ARP | CELLO, 0.7};
  // the last bars turn to D major: Emily is alive
  const Cue last = {0, 60, "Gm:4 Asus4:2 A:2 D:8", "bb4:2 d5:1 g5:1 e5:2 c#5:2 d5:8", VIOLIN, STRINGS, CELLO | ARP | TIMPEND, 0.8};
  const Cue lastchoir = {0, 60, last.chords, last.melody, CHOIRLEAD, CHOIR, 0, 0.5};
  Buf b(100);
  playcue(b, first, rng, 0);
  playcue(b, second, rng, 8 * bar);
  const Cue organ2 = {0, 60, second.chords, nullptr, NOLEAD, ORGAN, 0, 0.45};
  playcue(b, organ2, rng, 8 * bar);
  // Its last chord, D, starts at beat 8, which is 72 seconds, so the TIMPEND roll fills 70 to 72
  // and lands together with the first of the three closing bells.
  playcue(b, last, rng, 16 * bar);
  playcue(b, lastchoir, rng, 16 * bar);
  bell(b, Note{0, 4, 50, 0.6, -0.2}, rng, 8.0);
  bell(b, Note{18 * bar, 4, 62, 0.7, -0.25}, rng, 8.0);
  bell(b, Note{18 * bar + 1, 4, 57, 0.6, 0.25}, rng, 8.0);
  bell(b, Note{18 * bar + 2, 4, 50, 0.8, 0}, rng, 9.0);
  highpass(b, 35);
  reverb(b, HALL);
  // 20 bars are 80 seconds, the 8 + 8 + 4 bars written above. A longer last chord needs a larger
  // number here, or its end is cut away.
  trimtail(b, size_t(20 * bar * SR));
  fadein(b, 0.008);  // the bell and the strings begin on the very first sample
  return b;
}
