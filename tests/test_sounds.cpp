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
#include "../tools/mixmeter/meter.h"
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


double lufs(const Audio& a) { return meter::integrated(a.data.data(), a.frames, a.channels, a.rate); }

// Share of a file's energy that passes a fourth-order Butterworth filter, as a fraction.
double share(const Audio& a, bool highpass, double hz) {
  const double qs[2] = {0.5411961, 1.3065630};
  double total = 0, passed = 0;
  for (int c = 0; c < a.channels; ++c) {
    double w = 2 * M_PI * hz / a.rate, cs = std::cos(w);
    struct Bq { double b0, b1, b2, a1, a2, x1 = 0, x2 = 0, y1 = 0, y2 = 0; } f[2];
    for (int k = 0; k < 2; ++k) {
      double al = std::sin(w) / (2 * qs[k]), n = 1 + al, g = highpass ? (1 + cs) / 2 : (1 - cs) / 2;
      f[k] = Bq{g / n, (highpass ? -2 : 2) * g / n, g / n, -2 * cs / n, (1 - al) / n};
    }
    for (size_t i = 0; i < a.frames; ++i) {
      double x = a.at(i, c), y = x;
      for (Bq& q : f) {
        double o = q.b0 * y + q.b1 * q.x1 + q.b2 * q.x2 - q.a1 * q.y1 - q.a2 * q.y2;
        q.x2 = q.x1; q.x1 = y; q.y2 = q.y1; q.y1 = o;
        y = o;
      }
      total += x * x;
      passed += y * y;
    }
  }
  return total > 0 ? passed / total : 0;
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
    EXPECT_LE(meter::truepeak(a.data.data(), a.frames, a.channels), -1.0) << "true peak over -1 dBTP";
    EXPECT_GT(lufs(a), -30.0) << "too quiet";
  }
}

TEST(Sounds, MusicPlaysAtOneLoudness) {
  for (const File& f : allfiles()) {
    if (f.family != TITLE && f.family != CUE && f.family != END) continue;
    SCOPED_TRACE(f.name);
    Audio a = decode(datapath(f.name));
    ASSERT_TRUE(a.ok);
    EXPECT_NEAR(lufs(a), -26.0, 0.5);
  }
}

// The bookcase is wood, a hinge and an iron catch, not a rumble.
TEST(Sounds, BookcaseSoundsThroughTheMids) {
  Audio bookcase = decode(datapath("caseopen.wav"));
  ASSERT_TRUE(bookcase.ok);
  EXPECT_LT(share(bookcase, false, 200), 0.5) << "mostly rumble";
  EXPECT_GT(share(bookcase, true, 1000), 0.2) << "no hinge or catch to hear";
}

// What plays once begins from silence: its first millisecond stays under -40 dBFS.
TEST(Sounds, OneShotsStartWithoutAClick) {
  for (const File& f : allfiles()) {
    if (SHAPES[f.family].loops) continue;
    SCOPED_TRACE(f.name);
    Audio a = decode(datapath(f.name));
    ASSERT_TRUE(a.ok);
    double first = 0;
    for (size_t i = 0; i < size_t(a.rate / 1000); ++i)
      for (int c = 0; c < a.channels; ++c) first = std::max(first, double(std::fabs(a.at(i, c))));
    EXPECT_LT(first, 0.01);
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

// The title theme's note starts as the score schedules them, against its half-beat grid of 0.5 s.
// Players who all sit on the grid sound like a machine; ones who stray far sound lost.
TEST(Sounds, TitleThemeIsPlayedOffTheGrid) {
  std::string out = scratchdir("onsets") + "/onsets.txt";
  ASSERT_EQ(std::system((toolpath("soundsynth") + " --onsets > " + out).c_str()), 0);
  std::ifstream in(out);
  std::vector<double> starts;
  for (double t; in >> t;) starts.push_back(t);
  ASSERT_FALSE(starts.empty());
  size_t ongrid = 0;
  double furthest = 0;
  for (double t : starts) {
    double off = std::abs(t - 0.5 * std::round(t / 0.5));
    if (off <= 0.003) ++ongrid;
    furthest = std::max(furthest, off);
    EXPECT_GE(t, 0.0) << "a note before the loop's start would be lost from the loop";
  }
  double share = double(ongrid) / starts.size();
  EXPECT_LT(share, 0.70) << ongrid << " of " << starts.size() << " notes start within 3 ms of the grid";
  EXPECT_LE(furthest, 0.020) << "a note strays " << furthest * 1000 << " ms from the beat";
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
