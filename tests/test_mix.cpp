// The committed sounds in the game's own mix: each situation's loudness against the music, and the ears.
#include <gtest/gtest.h>

#include "../tools/mixmeter/mix.h"

namespace {

TEST(Mix, WorldSoundsSitWithTheMusic) {
  mix::Figures f = mix::measure();
  EXPECT_LE(f.loudestcue - f.quietestcue, 2.0) << "cues " << f.quietest << " and " << f.loudest;
  for (double walk : f.walk) EXPECT_GE(walk, f.music - 12.0) << "footsteps lost under the music";
  struct Near {
    const char* what;
    double lufs;
  };
  for (Near n : {Near{"door 2 units ahead", f.door}, Near{"clock from the bed", f.clock},
                 Near{"prisoner 3 units away", f.prisoner3}}) {
    EXPECT_GE(n.lufs, f.music - 8.0) << n.what;
    EXPECT_LE(n.lufs, f.music + 8.0) << n.what;
  }
  EXPECT_LT(f.prisoner8, f.prisoner3) << "farther is softer";
  EXPECT_LE(f.scream, f.music + 4.0);
  EXPECT_GT(f.scream, f.music) << "the scream stands out";
  EXPECT_LE(f.truepeak, -1.0) << f.peakfile;
  EXPECT_NEAR(f.balance[0], 0.0, 0.5) << "straight ahead is in the middle";
  EXPECT_GE(f.balance[2], 8.0) << "at the side the far ear is softer";
  EXPECT_LE(f.balance[2], 12.0) << "at the side the far ear still hears it";
  EXPECT_GT(f.balance[1], f.balance[0]);
}

}  // namespace
