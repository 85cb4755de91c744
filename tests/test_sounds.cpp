// The sound files: present, decodable, the right shape and level, seamless where they loop,
// and exactly what tools/soundsynth writes.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include "testutil.h"

namespace {

enum Family { TITLE, CUE, END, SCREAM, PRISONER, CLOCK, DOOR, BOOKCASE, STEPS };

struct Shape {
  int channels;  // 0 = mono or stereo
  double minsec, maxsec;
  bool loops;
};
// indexed by Family
const Shape SHAPES[] = {
    {0, 30, 120, true},    // TITLE: the menu loops it
    {0, 3, 25, false},     // CUE
    {0, 45, 120, false},   // END
    {0, 1, 5, false},      // SCREAM
    {1, 10, 60, true},     // PRISONER: positioned, looped
    {1, 1, 8, true},       // CLOCK: positioned, looped
    {1, 1, 5, false},      // DOOR
    {1, 1.5, 6, false},    // BOOKCASE
    {1, 2, 10, true},      // STEPS: looped under the walking
};

struct File {
  std::string name;
  Family family;
};

std::vector<File> allfiles() {
  std::vector<File> f = {{"0.ogg", TITLE}};
  for (int n = 1; n <= 42; ++n) f.push_back({std::to_string(n) + ".ogg", CUE});
  f.push_back({"43.ogg", END});
  f.push_back({"scream.ogg", SCREAM});
  f.push_back({"ambientscream.ogg", PRISONER});
  f.push_back({"clocktick.ogg", CLOCK});
  f.push_back({"dooropen.wav", DOOR});
  f.push_back({"caseopen.wav", BOOKCASE});
  f.push_back({"steps1.ogg", STEPS});
  f.push_back({"steps2.ogg", STEPS});
  return f;
}

struct Audio {
  bool ok = false;
  int channels = 0, rate = 0;
  size_t frames = 0;
  std::vector<float> data;  // interleaved
  float at(size_t i, int c) const { return data[i * size_t(channels) + size_t(c)]; }
  double seconds() const { return double(frames) / rate; }
};

Audio decode(const std::string& path) {
  Audio a;
  SF_INFO info = {};
  SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
  if (!f) return a;
  a.channels = info.channels;
  a.rate = info.samplerate;
  a.data.resize(size_t(info.frames) * size_t(info.channels));
  a.frames = size_t(sf_readf_float(f, a.data.data(), info.frames));
  sf_close(f);
  a.ok = a.frames == size_t(info.frames) && a.frames > 0;
  return a;
}

std::string datapath(const std::string& name) { return "data/sound/" + name; }

double peak(const Audio& a) {
  double p = 0;
  for (float v : a.data) p = std::max(p, double(std::fabs(v)));
  return p;
}

// Loudness while sounding: RMS over the louder half of the 50 ms blocks.
double loudnessdb(const Audio& a) {
  size_t block = size_t(a.rate / 20);
  std::vector<double> ms;
  for (size_t s = 0; s + block <= a.frames; s += block) {
    double sum = 0;
    for (size_t i = s; i < s + block; ++i)
      for (int c = 0; c < a.channels; ++c) sum += double(a.at(i, c)) * a.at(i, c);
    ms.push_back(sum / double(block * size_t(a.channels)));
  }
  std::sort(ms.begin(), ms.end());
  double sum = 0;
  for (size_t i = ms.size() / 2; i < ms.size(); ++i) sum += ms[i];
  return 10 * std::log10(sum / double(ms.size() - ms.size() / 2) + 1e-20);
}

// The step from the last sample back to the first, against the steepest step on either side
// of the seam. A click is a seam step well beyond anything the signal does around it.
bool seamless(const Audio& a, std::string* why) {
  const size_t W = 32;
  for (int c = 0; c < a.channels; ++c) {
    double jump = std::fabs(a.at(0, c) - a.at(a.frames - 1, c)), local = 0;
    for (size_t i = 1; i < W; ++i) {
      local = std::max(local, double(std::fabs(a.at(i, c) - a.at(i - 1, c))));
      local = std::max(local, double(std::fabs(a.at(a.frames - i, c) - a.at(a.frames - i - 1, c))));
    }
    if (jump > 2.0 * local + 0.003) {
      *why = "channel " + std::to_string(c) + ": seam step " + std::to_string(jump) + " against local " + std::to_string(local);
      return false;
    }
  }
  return true;
}

// Strikes in a loop: rises of the 5 ms envelope through 45% of its peak, at least 150 ms apart,
// counted around the loop so a strike across the seam counts once.
int strikes(const Audio& a) {
  std::vector<double> v(a.frames, 0.0), e(a.frames, 0.0);
  for (size_t i = 0; i < a.frames; ++i)
    for (int c = 0; c < a.channels; ++c) v[i] += std::fabs(a.at(i, c));
  size_t win = size_t(a.rate / 200);
  double run = 0;
  for (size_t k = 0; k < a.frames + win; ++k) {
    run += v[k % a.frames];
    if (k >= win) {
      run -= v[(k - win) % a.frames];
      e[(k - win / 2) % a.frames] = run;
    }
  }
  double thr = 0.45 * *std::max_element(e.begin(), e.end());
  size_t gap = size_t(a.rate * 0.15);
  // start in the quietest spot so the first strike is seen rising
  size_t start = size_t(std::min_element(e.begin(), e.end()) - e.begin());
  int count = 0;
  size_t since = gap;
  bool above = false;
  for (size_t k = 1; k <= a.frames; ++k) {
    bool now = e[(start + k) % a.frames] > thr;
    if (++since >= gap && now && !above) {
      ++count;
      since = 0;
    }
    above = now;
  }
  return count;
}

// One second of a tone of the given cycles and start phase (in cycles), drifting by `drift` over the second.
Audio tone(double cycles, double phase, double drift) {
  Audio a;
  a.ok = true;
  a.channels = 1;
  a.rate = 44100;
  a.frames = 44100;
  for (size_t i = 0; i < a.frames; ++i) {
    double u = double(i) / double(a.frames);
    a.data.push_back(float(0.5 * std::sin(2 * M_PI * (cycles * u + phase)) + drift * u));
  }
  return a;
}

TEST(Sounds, EveryFileIsThereWithItsShapeAndLevel) {
  for (const File& f : allfiles()) {
    SCOPED_TRACE(f.name);
    Audio a = decode(datapath(f.name));
    ASSERT_TRUE(a.ok) << "missing or undecodable";
    const Shape& s = SHAPES[f.family];
    EXPECT_TRUE(a.rate == 44100 || a.rate == 22050) << a.rate;
    if (s.channels) EXPECT_EQ(a.channels, s.channels);
    else EXPECT_TRUE(a.channels == 1 || a.channels == 2) << a.channels;
    EXPECT_GE(a.seconds(), s.minsec);
    EXPECT_LE(a.seconds(), s.maxsec);
    double p = peak(a);
    EXPECT_LT(p, 0.999) << "clips";
    // ambient loops sit under the scene; everything else near full scale
    if (f.family == PRISONER || f.family == CLOCK) {
      EXPECT_LT(20 * std::log10(p), -7.5);
      EXPECT_GT(20 * std::log10(p), -12.0);
    } else {
      EXPECT_GT(20 * std::log10(p), -12.0) << "too quiet";
    }
  }
}

TEST(Sounds, MusicPlaysAtOneLoudness) {
  for (const File& f : allfiles()) {
    if (f.family != TITLE && f.family != CUE && f.family != END) continue;
    SCOPED_TRACE(f.name);
    Audio a = decode(datapath(f.name));
    ASSERT_TRUE(a.ok);
    EXPECT_NEAR(loudnessdb(a), -20.0, 1.5);
  }
}

TEST(Sounds, SeamCheckTellsALoopFromAClick) {
  struct Case {
    double cycles, phase, drift;
    bool seamless;
  };
  const Case cases[] = {
      {10, 0, 0, true},       // whole cycles
      {3, 0.25, 0, true},     // whole cycles from the crest
      {100, 0, 0, true},      // steep but whole
      {10.25, 0, 0, false},   // ends on the crest, starts at zero
      {10.5, 0.25, 0, false}, // half a cycle short: crest to trough
      {100, 0, 0.05, false},  // a small step under a loud low tone
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.cycles << " cycles, phase " << c.phase << ", drift " << c.drift);
    std::string why;
    EXPECT_EQ(seamless(tone(c.cycles, c.phase, c.drift), &why), c.seamless) << why;
  }
}

TEST(Sounds, LoopsMeetWithoutAClick) {
  for (const File& f : allfiles()) {
    if (!SHAPES[f.family].loops) continue;
    SCOPED_TRACE(f.name);
    Audio a = decode(datapath(f.name));
    ASSERT_TRUE(a.ok);
    std::string why;
    EXPECT_TRUE(seamless(a, &why)) << why;
  }
}

TEST(Sounds, FootstepsAndClockKeepTheirPace) {
  struct Case {
    const char* name;
    double perssecond;
  };
  const Case cases[] = {{"steps1.ogg", 1.9}, {"steps2.ogg", 2.2}, {"clocktick.ogg", 1.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Audio a = decode(datapath(c.name));
    ASSERT_TRUE(a.ok);
    int n = strikes(a);
    EXPECT_NEAR(n / a.seconds(), c.perssecond, c.perssecond * 0.04) << n << " strikes in " << a.seconds() << " s";
  }
}

// The cue sheet gives every file's length in its last column: "| 12 | ... | 16.2 s |" for an
// effect, "| `clocktick.ogg` | ... | 2.0 s loop |" for the others.
TEST(Sounds, CueSheetLengthsMatchTheFiles) {
  std::ifstream in("docs/cues.md");
  ASSERT_TRUE(in.good());
  std::vector<std::string> seen;
  for (std::string line; std::getline(in, line);) {
    std::string name;
    if (line.rfind("| `", 0) == 0) name = line.substr(3, line.find('`', 3) - 3);
    else if (line.size() > 2 && line[0] == '|' && std::isdigit((unsigned char)line[2])) {
      int n = std::atoi(line.c_str() + 2);
      name = n == 44 ? "scream.ogg" : std::to_string(n) + ".ogg";
    } else continue;
    SCOPED_TRACE(line);
    size_t end = line.rfind('|'), start = line.rfind('|', end - 1);
    ASSERT_NE(start, std::string::npos);
    double stated = std::atof(line.c_str() + start + 1);
    Audio a = decode(datapath(name));
    ASSERT_TRUE(a.ok) << name;
    EXPECT_NEAR(a.seconds(), stated, 0.1) << name;
    seen.push_back(name);
  }
  for (const File& f : allfiles())
    EXPECT_NE(std::find(seen.begin(), seen.end(), f.name), seen.end()) << f.name << " missing from the cue sheet";
}

std::string bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(Sounds, SynthesiserWritesTheCommittedFiles) {
  std::string dir = scratchdir("sounds");
  ASSERT_EQ(std::system((toolpath("soundsynth") + " " + dir).c_str()), 0);
  for (const File& f : allfiles()) {
    SCOPED_TRACE(f.name);
    std::string made = bytes(dir + "/" + f.name), kept = bytes(datapath(f.name));
    ASSERT_FALSE(made.empty());
    EXPECT_TRUE(made == kept) << "data/sound differs from what tools/soundsynth writes: run it and commit";
  }
}

}  // namespace
