// Sound fixtures for the sound tests: tone files written with libsndfile, a headless system, mix analysis.
#pragma once
#include <sndfile.h>

#include <cmath>
#include <string>
#include <vector>

#include "soundlib/soundlib.h"

const int FIXTURERATE = 44100;

// A sine tone (or, with freq 0, deterministic noise) of the given length, written as WAV or Ogg Vorbis
// by the file's extension or in the given libsndfile format. Every channel carries the same signal;
// only the first duty part of it sounds.
inline bool write_tone(const std::string& path, double seconds, double freq = 440.0, double amp = 0.5,
                       int channels = 1, double duty = 1.0, int format = 0) {
  SF_INFO info = {};
  info.samplerate = FIXTURERATE;
  info.channels = channels;
  bool ogg = path.size() > 4 && path.substr(path.size() - 4) == ".ogg";
  info.format = format ? format : ogg ? (SF_FORMAT_OGG | SF_FORMAT_VORBIS) : (SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!f) return false;
  int frames = int(seconds * FIXTURERATE);
  std::vector<float> pcm(size_t(frames) * channels);
  unsigned seed = 12345;
  for (int i = 0; i < frames; i++) {
    double v;
    if (freq > 0) {
      v = amp * std::sin(2 * M_PI * freq * i / FIXTURERATE);
    } else {
      seed = seed * 1103515245u + 12345u;
      v = amp * (double((seed >> 8) & 0xFFFF) / 32768.0 - 1.0);
    }
    if (i >= duty * frames) v = 0;
    for (int c = 0; c < channels; c++) pcm[size_t(i) * channels + c] = float(v);
  }
  sf_writef_float(f, pcm.data(), frames);
  sf_close(f);
  return true;
}

// A mix pulled from a test-device system, with its channel count.
struct Mix {
  int channels = 2;
  int rate = FIXTURERATE;
  std::vector<float> samples;
  int frames() const { return int(samples.size()) / channels; }
  // Root mean square of one output channel over frames [from, to).
  double rms(int channel, int from, int to) const {
    double sum = 0;
    for (int i = from; i < to; i++) {
      double v = samples[size_t(i) * channels + channel];
      sum += v * v;
    }
    return to > from ? std::sqrt(sum / (to - from)) : 0.0;
  }
  double rms(int from, int to) const {
    double sum = 0;
    for (int c = 0; c < channels; c++) sum += rms(c, from, to) * rms(c, from, to);
    return std::sqrt(sum);
  }
  double rms() const { return rms(0, frames()); }
};

inline Mix render(FMOD_SYSTEM* system, double seconds) {
  SoundlibInfo info;
  soundlib_info(system, &info);
  Mix m;
  m.channels = info.outputchannels;
  m.rate = info.samplerate;
  int frames = int(seconds * info.samplerate);
  m.samples.assign(size_t(frames) * m.channels, 0.0f);
  soundlib_render(system, m.samples.data(), frames);
  return m;
}

inline SoundlibInfo info_of(FMOD_SYSTEM* system) {
  SoundlibInfo info;
  soundlib_info(system, &info);
  return info;
}

// The stereo test device used unless a test needs another.
inline SoundlibTestDevice stereo_device(const char* name = "Test Device") {
  return SoundlibTestDevice{name, FMOD_CAPS_NONE, FMOD_SPEAKERMODE_STEREO, 2, 0};
}

const double SILENT = 1e-4;  // below this a rendered stretch counts as silence

// A stop, a restart or a pause fades out over the library's fade; it is over by this long after.
const double SETTLESECONDS = 0.012;
inline int settled(const Mix& m) { return int(SETTLESECONDS * m.rate); }
// The level of what follows a stop's fade: silence is looked for there.
inline double after_fade(const Mix& m) { return m.rms(settled(m), m.frames()); }
