// The loudness meter of tools/mixmeter against signals of known loudness and peak.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "../tools/mixmeter/meter.h"

namespace {

// seconds of a sine of peak level dbfs (in every channel) at freq Hz, starting at phase (cycles).
std::vector<float> sine(double seconds, double freq, double dbfs, int channels, int rate, double phase = 0) {
  std::vector<float> v;
  double a = std::pow(10.0, dbfs / 20.0);
  for (size_t i = 0; i < size_t(seconds * rate); ++i)
    for (int c = 0; c < channels; ++c) v.push_back(float(a * std::sin(2 * M_PI * (freq * double(i) / rate + phase))));
  return v;
}

double lufs(const std::vector<float>& v, int channels, int rate) {
  return meter::integrated(v.data(), v.size() / size_t(channels), channels, rate);
}

TEST(Meter, SineOfKnownLevelReadsItsLoudness) {
  struct Case {
    int channels, rate;
    double dbfs, want;
  };
  // A 1 kHz sine in two channels reads its peak level; in one channel 3 dB less.
  const Case cases[] = {{2, 48000, -3.01, -3.01}, {2, 44100, -3.01, -3.01}, {2, 44100, -23.0, -23.0},
                        {1, 44100, 0.0, -3.01},   {1, 22050, -20.0, -23.01}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.channels << " channels at " << c.rate << " Hz, " << c.dbfs << " dBFS");
    EXPECT_NEAR(lufs(sine(5, 1000, c.dbfs, c.channels, c.rate), c.channels, c.rate), c.want, 0.05);
  }
}

TEST(Meter, WeightsLikeTheEar) {
  double mid = lufs(sine(5, 1000, -20, 1, 48000), 1, 48000);
  EXPECT_LT(lufs(sine(5, 20, -20, 1, 48000), 1, 48000), mid - 10) << "deep bass counts for little";
  double high = lufs(sine(5, 8000, -20, 1, 48000), 1, 48000) - mid;
  EXPECT_GT(high, 2.5) << "the head's presence boost";
  EXPECT_LT(high, 4.5);
}

TEST(Meter, GatesSilenceAndQuietPassages) {
  const int rate = 44100;
  std::vector<float> loud = sine(8, 1000, -20, 2, rate);
  double alone = lufs(loud, 2, rate);
  // blocks straddling the change still count a little of the tone: a tenth of a LU
  std::vector<float> withsilence = loud, withquiet = loud;
  withsilence.resize(loud.size() * 2, 0.0f);
  std::vector<float> quiet = sine(8, 1000, -40, 2, rate);
  withquiet.insert(withquiet.end(), quiet.begin(), quiet.end());
  EXPECT_NEAR(lufs(withsilence, 2, rate), alone, 0.15) << "silence is gated out";
  EXPECT_NEAR(lufs(withquiet, 2, rate), alone, 0.15) << "a passage 20 LU down is gated out";
  std::vector<float> near = loud;
  std::vector<float> minus6 = sine(8, 1000, -26, 2, rate);
  near.insert(near.end(), minus6.begin(), minus6.end());
  EXPECT_LT(lufs(near, 2, rate), alone - 2.0) << "a passage 6 LU down still counts";
  EXPECT_EQ(lufs(std::vector<float>(2 * rate * 4, 0.0f), 2, rate), meter::SILENCE);
}

TEST(Meter, TruePeakSeesPeaksBetweenSamples) {
  // A quarter of the rate, sampled 45 degrees off its crests: every sample sits 3 dB under the true peak.
  std::vector<float> between = sine(1, 11025, 0, 1, 44100, 0.125);
  double samplepeak = 0;
  for (float v : between) samplepeak = std::max(samplepeak, double(std::fabs(v)));
  EXPECT_NEAR(20 * std::log10(samplepeak), -3.01, 0.01);
  EXPECT_NEAR(meter::truepeak(between.data(), between.size(), 1), 0.0, 0.3);
  std::vector<float> low = sine(1, 1000, -6.02, 2, 44100);
  EXPECT_NEAR(meter::truepeak(low.data(), low.size() / 2, 2), -6.02, 0.05);
}

}  // namespace
