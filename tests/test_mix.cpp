// The committed sounds in the game's own mix, where the player stands: each situation's loudness
// against the music, with the echo of its cell, and the ears.
#include <gtest/gtest.h>

#include "../tools/mixmeter/mix.h"

namespace {

const mix::Figures& figures() {
  static const mix::Figures f = mix::measure();
  return f;
}

TEST(Mix, WorldSoundsSitWithTheMusic) {
  const mix::Figures& f = figures();
  EXPECT_LE(f.loudestcue - f.quietestcue, 2.0) << "cues " << f.quietest << " and " << f.loudest;
  for (double walk : f.walk) EXPECT_GE(walk, f.music - 12.0) << "footsteps lost under the music";
  struct Near {
    const char* what;
    double lufs;
  };
  for (Near n : {Near{"door 2 units ahead", f.door}, Near{"door in a hallway", f.doorhallway},
                 Near{"door in a stone corridor", f.doorcorridor}, Near{"clock from the bed", f.clock},
                 Near{"prisoner from the chamber's doorway", f.chamberdoor},
                 Near{"prisoner from beside him", f.chamberbeside}}) {
    EXPECT_GE(n.lufs, f.music - 8.0) << n.what;
    EXPECT_LE(n.lufs, f.music + 8.0) << n.what;
  }
  EXPECT_LT(f.prisoner8, f.prisoner3) << "farther is softer";
  EXPECT_LT(f.chamberdoor, f.chamberbeside) << "farther is softer in the chamber's echo too";
  EXPECT_LE(f.truepeak, -1.0) << f.peakfile;
  EXPECT_NEAR(f.balance[0], 0.0, 0.5) << "straight ahead is in the middle";
  EXPECT_GE(f.balance[2], 8.0) << "at the side the far ear is softer";
  EXPECT_LE(f.balance[2], 12.0) << "at the side the far ear still hears it";
  EXPECT_GT(f.balance[1], f.balance[0]);
}

// In the chamber his cries leave room for the words said there, and the scream tops it all.
TEST(Mix, TheChamberKeepsItsWordsAndItsScream) {
  const mix::Figures& f = figures();
  struct Moment {
    const char* what;
    double lufs, loudest;
  };
  for (double cries : {f.chamberdoorpeak, f.chamberbesidepeak, f.chamberboxpeak})
    EXPECT_LE(cries, f.music + 8.0) << "the loudest 400 ms of his cries";
  std::vector<Moment> others = {{"his cries from the doorway", f.chamberdoor, f.chamberdoorpeak},
                                {"his cries beside him", f.chamberbeside, f.chamberbesidepeak},
                                {"his cries under a box", f.chamberbox, f.chamberboxpeak}};
  for (int v : {VOICE_PRISONER, VOICE_ORLENA})
    if (f.chamberspeech[v] > meter::SILENCE)
      others.push_back({v == VOICE_PRISONER ? "his box read aloud" : "Orlena's box read aloud", f.chamberspeech[v],
                        f.chamberspeechpeak[v]});
  for (const Moment& m : others) {
    EXPECT_LE(m.lufs, f.music + 8.0) << m.what;
    EXPECT_LT(m.loudest, f.chamberscreampeak) << m.what << " against the scream";
    EXPECT_LT(m.lufs, f.chamberscream) << m.what << " against the scream";
  }
  EXPECT_LE(f.chamberbox, f.chamberbeside - 8.0) << "his cries step back under a box";
  for (int v : {VOICE_PRISONER, VOICE_ORLENA})
    if (f.chamberspeech[v] > meter::SILENCE) {
      EXPECT_GE(f.chamberspeech[v], f.chamberbox + 8.0) << "a box read aloud over his cries, voice " << v;
    }
}

// Read aloud: every voice about 5 LU over the music, and the music 4 to 6 dB down under it.
TEST(Mix, VoicesSitOverTheMusicAndTheMusicStepsBack) {
  const mix::Figures& f = figures();
  if (f.speech[0] <= meter::SILENCE) GTEST_SKIP() << "no libespeak-ng here";
  for (int v = 0; v < VOICECOUNT; ++v) EXPECT_NEAR(f.speech[v], f.music + 5.0, 2.0) << "voice " << v;
  EXPECT_GE(f.unducked - f.ducked, 4.0);
  EXPECT_LE(f.unducked - f.ducked, 6.0);
}

}  // namespace
