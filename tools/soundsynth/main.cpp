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
#include "cli.h"
#include "pieces.h"

namespace {
// How loud a family sits: peak ceiling, and the loudness of its busy parts (0 = peak only).
struct Level {
  double peakdb, loudnessdb;
};
const Level MUSIC = {-3.0, -20.0};
const Level EFFECT = {-3.0, 0};
const Level AMBIENT = {-9.0, 0};

struct Job {
  std::string file;
  int channels;  // 1 = mixed down to mono
  Level level;
  std::function<Buf()> make;
};

// The loudness of a sound while it is sounding: RMS over the louder half of its 50 ms blocks.
double loudness(const Buf& b) {
  const size_t block = SR / 20;
  std::vector<double> ms;
  for (size_t s = 0; s + block <= b.size(); s += block) {
    double sum = 0;
    for (size_t i = s; i < s + block; ++i) sum += 0.5 * (double(b.l[i]) * b.l[i] + double(b.r[i]) * b.r[i]);
    ms.push_back(sum / block);
  }
  if (ms.empty()) return 0;
  std::sort(ms.begin(), ms.end());
  double sum = 0;
  size_t from = ms.size() / 2;
  for (size_t i = from; i < ms.size(); ++i) sum += ms[i];
  return std::sqrt(sum / double(ms.size() - from));
}

// Holds the few plucks and strokes that stick out above the ceiling down to it: the gain dips
// 5 ms ahead of a peak and recovers over about 100 ms, so nothing is clipped or audibly pumped.
void limit(Buf& b, double ceiling) {
  size_t n = b.size(), ahead = SR / 200;
  std::vector<float> need(n, 1.f);
  for (size_t i = 0; i < n; ++i) {
    double p = std::max(std::abs(b.l[i]), std::abs(b.r[i]));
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

void normalise(Buf& b, const Level& lv) {
  double peak = 1e-9;
  for (size_t i = 0; i < b.size(); ++i) peak = std::max({peak, double(std::abs(b.l[i])), double(std::abs(b.r[i]))});
  // music is matched by loudness, the rest by its peak
  double g = lv.loudnessdb != 0 ? db(lv.loudnessdb) / std::max(loudness(b), 1e-9) : db(lv.peakdb) / peak;
  for (size_t i = 0; i < b.size(); ++i) {
    b.l[i] = float(b.l[i] * g);
    b.r[i] = float(b.r[i] * g);
  }
  if (peak * g > db(lv.peakdb)) limit(b, db(lv.peakdb));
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
  std::vector<float> frames(b.size() * size_t(channels));
  for (size_t i = 0; i < b.size(); ++i) {
    if (channels == 1) frames[i] = b.l[i];
    else {
      frames[2 * i] = b.l[i];
      frames[2 * i + 1] = b.r[i];
    }
  }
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

std::vector<Job> jobs() {
  std::vector<Job> j;
  j.push_back({"0.ogg", 2, MUSIC, titletheme});
  for (int n = 1; n <= 42; ++n) j.push_back({std::to_string(n) + ".ogg", 2, MUSIC, [n] { return cue(n); }});
  j.push_back({"43.ogg", 2, MUSIC, endmusic});
  j.push_back({"scream.ogg", 2, EFFECT, scream});
  j.push_back({"ambientscream.ogg", 1, AMBIENT, ambientscream});
  j.push_back({"clocktick.ogg", 1, AMBIENT, clocktick});
  j.push_back({"dooropen.wav", 1, EFFECT, dooropen});
  j.push_back({"caseopen.wav", 1, EFFECT, caseopen});
  j.push_back({"steps1.ogg", 1, EFFECT, [] { return steps(0); }});
  j.push_back({"steps2.ogg", 1, EFFECT, [] { return steps(1); }});
  return j;
}
}  // namespace

int main(int argc, char** argv) {
  const char* usage = "usage: soundsynth [outdir]   (default data/sound)\n";
  if (int status = checkoptions(argc, argv, usage); status >= 0) return status;
  if (argc > 2) return badusage(usage);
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
        normalise(b, all[i].level);
        if (!write(dir + "/" + all[i].file, b, all[i].channels, uint32_t(0x4F524C00u + i))) ok = false;
      }
    });
  for (auto& t : pool) t.join();
  return ok ? 0 : 1;
}
