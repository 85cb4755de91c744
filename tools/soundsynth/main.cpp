// soundsynth: writes every sound of the game into data/sound (or the folder given).
#include <sndfile.h>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>
#include "../mixmeter/meter.h"
#include "cli.h"
#include "pieces.h"

namespace {
// How loud a file is written: its integrated loudness (EBU R128) as a file. The positioned sounds
// and the footsteps are heard softer than written (distance, volume 0.2), so they are written
// louder; the figures aim at what tools/mixmeter measures in play, against music at -26 LUFS.
// The sharp ones (door, clock, steps) stop a little short where more gain would only flatten them.
struct Level {
  double lufs;
};
const Level MUSIC = {-26.0};
const Level SCREAM = {-23.0};      // in play music +3 LU: it stands out, it does not blast
const Level PRISONER = {-13.5};    // 3 units away about music -5 LU
const Level CLOCK = {-21.0};       // from the bed, in the bedroom's reverb, about music -6 LU
const Level THING = {-17.0};       // a door or the bookcase 2 units ahead, about music -6 LU
const Level STEPS = {-19.5};       // at the footsteps' volume 0.2, about music -9 LU
const double CEILING = -2.0;       // dBFS: the limiter's ceiling, under the -1 dBTP the files keep
const double TRUEPEAK = -1.2;      // dBTP: a written file over this is turned down and written again

struct Job {
  std::string file;
  int channels;  // 1 = mixed down to mono
  Level level;
  std::function<Buf()> make;
};

std::vector<float> interleaved(const Buf& b, int channels) {
  if (channels == 1) return b.l;
  std::vector<float> v(b.size() * 2);
  for (size_t i = 0; i < b.size(); ++i) {
    v[2 * i] = b.l[i];
    v[2 * i + 1] = b.r[i];
  }
  return v;
}

double lufs(const Buf& b, int channels) {
  std::vector<float> v = interleaved(b, channels);
  return meter::integrated(v.data(), b.size(), channels, SR);
}

// Holds the few plucks and strokes that stick out above the ceiling down to it: the gain dips
// 5 ms ahead of a peak and recovers over about 100 ms, so nothing is clipped or audibly pumped.
void limit(Buf& b, double ceiling) {
  size_t n = b.size(), ahead = SR / 200;
  std::vector<float> need(n, 1.f);
  // the true peaks, between the samples too: a decoder's reconstruction must stay under the ceiling
  std::vector<float> pl = meter::peaks(b.l.data(), n, 1, 0), pr = meter::peaks(b.r.data(), n, 1, 0);
  for (size_t i = 0; i < n; ++i) {
    double p = std::max(pl[i], pr[i]);
    if (p > ceiling) need[i] = float(ceiling / p);
  }
  // look ahead: at every sample, the least gain any sample of the next 5 ms asks for
  std::vector<float> want(n, 1.f);
  std::vector<size_t> q;  // indices with rising need, a sliding minimum
  size_t head = 0;
  for (size_t k = n + ahead; k-- > 0;) {
    if (k < n) {
      while (q.size() > head && need[q.back()] >= need[k]) q.pop_back();
      q.push_back(k);
    }
    while (q.size() > head && q[head] > k + ahead) ++head;
    if (k < n && q.size() > head) want[k] = need[q[head]];
  }
  double g = 1.0, rel = 1.0 - std::exp(-1.0 / (0.1 * SR)), att = 1.0 - std::exp(-1.0 / (0.001 * SR));
  std::vector<float> gain(n);
  for (size_t i = 0; i < n; ++i) {
    g += (want[i] < g ? att : rel) * (want[i] - g);
    gain[i] = float(std::min(g, double(want[i])));
  }
  for (size_t i = 0; i < n; ++i) {
    b.l[i] *= gain[i];
    b.r[i] *= gain[i];
  }
}

void scale(Buf& b, double g) {
  for (size_t i = 0; i < b.size(); ++i) {
    b.l[i] = float(b.l[i] * g);
    b.r[i] = float(b.r[i] * g);
  }
}

// Brings a sound to its loudness under the ceiling. Limiting takes loudness away from sharp sounds,
// so the gain climbs in half decibels until the limited sound reaches its level, or stops where
// more gain would only flatten it.
void normalise(Buf& b, int channels, const Level& lv) {
  const Buf raw = b;
  double g0 = db(lv.lufs - lufs(raw, channels)), best = -1e9;
  Buf kept = raw;
  for (int step = 0; step <= 24; ++step) {
    b = raw;
    scale(b, g0 * db(0.5 * step));
    limit(b, db(CEILING));
    double got = lufs(b, channels);
    if (got > best + 0.05) {
      best = got;
      kept = b;
    }
    if (got >= lv.lufs - 0.05) return;
  }
  b = kept;
}

// libsndfile gives every Ogg stream a serial number drawn from the clock; a fixed one
// (with the page checksums redone) makes the same sound give the same bytes every run.
uint32_t oggcrc(const unsigned char* p, size_t n) {
  static uint32_t table[256];
  if (!table[1])
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t r = i << 24;
      for (int k = 0; k < 8; ++k) r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
      table[i] = r;
    }
  uint32_t crc = 0;
  for (size_t i = 0; i < n; ++i) crc = (crc << 8) ^ table[((crc >> 24) & 0xFF) ^ p[i]];
  return crc;
}

bool fixserial(const std::string& path, uint32_t serial) {
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  size_t pos = 0;
  while (pos + 27 <= d.size()) {
    if (std::memcmp(&d[pos], "OggS", 4) != 0) return false;
    size_t segs = d[pos + 26], len = 27 + segs;
    if (pos + len > d.size()) return false;
    for (size_t i = 0; i < segs; ++i) len += d[pos + 27 + i];
    if (pos + len > d.size()) return false;
    for (int i = 0; i < 4; ++i) {
      d[pos + 14 + i] = (unsigned char)(serial >> (8 * i));
      d[pos + 22 + i] = 0;
    }
    uint32_t crc = oggcrc(&d[pos], len);
    for (int i = 0; i < 4; ++i) d[pos + 22 + i] = (unsigned char)(crc >> (8 * i));
    pos += len;
  }
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(d.data()), std::streamsize(d.size()));
  return pos == d.size() && bool(out);
}

bool write(const std::string& path, const Buf& b, int channels, uint32_t serial) {
  bool ogg = path.size() > 4 && path.compare(path.size() - 4, 4, ".ogg") == 0;
  SF_INFO info = {};
  info.samplerate = SR;
  info.channels = channels;
  info.format = ogg ? (SF_FORMAT_OGG | SF_FORMAT_VORBIS) : (SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!f) {
    std::printf("soundsynth: cannot write %s: %s\n", path.c_str(), sf_strerror(nullptr));
    return false;
  }
  if (ogg) {
    double quality = 0.35;
    sf_command(f, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof(quality));
  }
  std::vector<float> frames = interleaved(b, channels);
  // small blocks: the Vorbis encoder does not take minutes of audio in one call
  const size_t block = 4096;
  bool whole = true;
  for (size_t i = 0; i < b.size() && whole; i += block) {
    sf_count_t n = sf_count_t(std::min(block, b.size() - i));
    whole = sf_writef_float(f, frames.data() + i * size_t(channels), n) == n;
  }
  sf_close(f);
  if (!whole) return false;
  return !ogg || fixserial(path, serial);
}

// The true peak of a written file as a player's decoder reads it back.
double writtenpeak(const std::string& path) {
  SF_INFO info = {};
  SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
  if (!f) return 0;
  std::vector<float> v(size_t(info.frames) * size_t(info.channels));
  sf_count_t got = sf_readf_float(f, v.data(), info.frames);
  sf_close(f);
  return meter::truepeak(v.data(), size_t(got), info.channels);
}

// Writes a sound, and writes it again a little softer while encoding lifts a peak over the line.
bool writelevelled(const std::string& path, Buf& b, int channels, uint32_t serial) {
  for (int round = 0; round < 4; ++round) {
    if (!write(path, b, channels, serial)) return false;
    double over = writtenpeak(path) - TRUEPEAK;
    if (over <= 0) return true;
    scale(b, db(-over - 0.1));
  }
  std::printf("soundsynth: %s keeps peaking over %.1f dBTP\n", path.c_str(), TRUEPEAK);
  return false;
}

std::vector<Job> jobs() {
  std::vector<Job> j;
  j.push_back({"0.ogg", 2, MUSIC, titletheme});
  for (int n = 1; n <= 42; ++n) j.push_back({std::to_string(n) + ".ogg", 2, MUSIC, [n] { return cue(n); }});
  j.push_back({"43.ogg", 2, MUSIC, endmusic});
  j.push_back({"scream.ogg", 2, SCREAM, scream});
  j.push_back({"ambientscream.ogg", 1, PRISONER, ambientscream});
  j.push_back({"clocktick.ogg", 1, CLOCK, clocktick});
  j.push_back({"dooropen.wav", 1, THING, dooropen});
  j.push_back({"caseopen.wav", 1, THING, caseopen});
  j.push_back({"steps1.ogg", 1, STEPS, [] { return steps(0); }});
  j.push_back({"steps2.ogg", 1, STEPS, [] { return steps(1); }});
  return j;
}
}  // namespace

int main(int argc, char** argv) {
  const char* usage =
      "usage: soundsynth [outdir]   (default data/sound)\n"
      "       soundsynth --onsets   the title theme's note starts in seconds, one a line\n";
  if (int status = checkoptions(argc, argv, usage, {"--onsets"}); status >= 0) return status;
  if (argc > 2) return badusage(usage);
  if (argc == 2 && !std::strcmp(argv[1], "--onsets")) {
    // read from the score, not the sound: how far the players stray from the beat, exactly
    std::vector<double> at = titletheme().onsets;
    std::sort(at.begin(), at.end());
    for (double t : at) std::printf("%.6f\n", t);
    return 0;
  }
  std::string dir = argc > 1 ? argv[1] : "data/sound";
  std::vector<Job> all = jobs();
  std::atomic<size_t> next{0};
  std::atomic<bool> ok{true};
  unsigned workers = std::max(1u, std::min(std::thread::hardware_concurrency(), 16u));
  std::vector<std::thread> pool;
  for (unsigned w = 0; w < workers; ++w)
    pool.emplace_back([&] {
      for (size_t i; (i = next++) < all.size();) {
        Buf b = all[i].make();
        if (all[i].channels == 1) mono(b);  // so the level is set on what is written
        normalise(b, all[i].channels, all[i].level);
        if (!writelevelled(dir + "/" + all[i].file, b, all[i].channels, uint32_t(0x4F524C00u + i))) ok = false;
      }
    });
  for (auto& t : pool) t.join();
  return ok ? 0 : 1;
}
