// The game's mix measured: situations played by the real sound code on a loopback device, and their loudness.
#pragma once
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "audio/audio.h"
#include "audio/readaloud.h"
#include "meter.h"

namespace mix {

const float HERE_X = 40.5f, HERE_Y = 40.5f;  // open ground away from every reverb cell
const float FACE_X = -1.0f, FACE_Y = 0.0f;   // the player's start heading
const float BED_X = 23.5f, BED_Y = 19.5f;    // where the story lays Orlena in bed
const float CLOCK_X = 22.5f, CLOCK_Y = 18.5f;
const float PRISONER_X = 2.0f, PRISONER_Y = 10.0f;  // where the story places his cries
const float CHAMBER_X = 5.5f, CHAMBER_Y = 10.5f;    // the chamber's doorway cell, which switches its echo on
const float BESIDE = 1.6f;                          // where the player stands to talk to him

// A box of each voice as the story shows it (the prompt: a line of the walk), two lines read as one.
const char* const BOXWORDS[VOICECOUNT] = {
  "Emily! Emily, you are alive! Every night I was a step behind you.",
  "Jeff... you came. You truly came. He called me Orlena. He gave me his",
  "My lord? You have not slept at all. There is earth on your boots.",
  "I walked in my garden at first light. Come and find me beyond the gate.",
  "Light... it hurts... put it out... Years... I count the drops of water.",
  "The library door is locked. Perhaps a key lies somewhere in the castle.",
};

inline int outrate() {
  SoundlibInfo info;
  soundlib_info(fmod_system, &info);
  return info.samplerate;
}

// Renders seconds of the game's output, interleaved stereo.
inline std::vector<float> render(double seconds) {
  SoundlibInfo info;
  soundlib_info(fmod_system, &info);
  size_t frames = size_t(seconds * info.samplerate), done = 0, chunk = size_t(info.samplerate / 10);
  std::vector<float> out(frames * size_t(info.outputchannels));
  while (done < frames) {
    size_t n = std::min(chunk, frames - done);
    soundlib_render(fmod_system, out.data() + done * size_t(info.outputchannels), int(n));
    done += n;
  }
  return out;
}

// The sound system as the game starts it, on a stereo loopback device, for one situation.
struct Session {
  SoundlibTestDevice device = {"Mix Meter", FMOD_CAPS_NONE, FMOD_SPEAKERMODE_STEREO, 2, 0};
  Session() {
    soundlib_use_test_device(&device);
    player = 0;
    init_sound();
    set_playerpos(HERE_X, HERE_Y, FACE_X, FACE_Y);
  }
  ~Session() {
    release_sound();
    soundlib_use_test_device(nullptr);
  }
  double lufs(double seconds) {
    std::vector<float> out = render(seconds);
    return meter::integrated(out.data(), out.size() / 2, 2, outrate());
  }
  // Integrated, and the loudest 400 ms.
  void level(double seconds, double* lufs, double* loudest) {
    std::vector<float> out = render(seconds);
    *lufs = meter::integrated(out.data(), out.size() / 2, 2, outrate());
    *loudest = meter::momentarymax(out.data(), out.size() / 2, 2, outrate());
  }
};

// In the prisoner's chamber: through its doorway, which switches on its echo, then beside him.
inline void intochamber(float d) {
  float dx = PRISONER_X - CHAMBER_X, dy = PRISONER_Y - CHAMBER_Y, n = std::sqrt(dx * dx + dy * dy);
  set_playerpos(CHAMBER_X, CHAMBER_Y, dx / n, dy / n);
  if (d > 0) set_playerpos(PRISONER_X + d, PRISONER_Y, -1.0f, 0.0f);
}

// Effect n heard as the story plays it.
inline double effect(int n, double seconds) {
  Session s;
  play_effect(n);
  return s.lufs(seconds);
}

// Protagonist p walking on open ground.
inline double walking(int p, double seconds) {
  Session s;
  set_player(p);
  sound_walk(true);
  return s.lufs(seconds);
}

// Positioned sound i at distance d straight ahead of the player, under a reverb preset.
inline double ahead(int i, float d, ReverbType reverb, double seconds) {
  Session s;
  set_reverb(reverb);
  place_sound(i, HERE_X + d * FACE_X, HERE_Y + d * FACE_Y);
  activate_sound(i);
  return s.lufs(seconds);
}

// The clock as it ticks in the bedroom, heard from the bed.
inline double clockfrombed(double seconds) {
  Session s;
  set_reverb(REVERB_ROOM);
  set_playerpos(BED_X, BED_Y, FACE_X, FACE_Y);
  place_sound(1, CLOCK_X, CLOCK_Y);
  activate_sound(1);
  return s.lufs(seconds);
}

// How far the far ear sits under the near one (dB, K-weighted) for the prisoner's cries 3 units
// away, degrees to the player's right of straight ahead.
inline double balance(double degrees) {
  Session s;
  double a = degrees * M_PI / 180.0;
  float rx = FACE_Y, ry = -FACE_X;  // the player's right
  float x = HERE_X + 3.0f * float(std::cos(a) * FACE_X + std::sin(a) * rx);
  float y = HERE_Y + 3.0f * float(std::cos(a) * FACE_Y + std::sin(a) * ry);
  place_sound(0, x, y);
  activate_sound(0);
  std::vector<float> out = render(24.0);
  std::vector<float> left(out.size() / 2), right(out.size() / 2);
  for (size_t i = 0; i < left.size(); ++i) {
    left[i] = out[2 * i];
    right[i] = out[2 * i + 1];
  }
  double l = meter::integrated(left.data(), left.size(), 1, outrate());
  double r = meter::integrated(right.data(), right.size(), 1, outrate());
  return r - l;
}

// A box's line read aloud in a voice, as read_aloud = on plays it; silent without libespeak-ng.
inline double readaloud(int voice, double seconds) {
  Session s;
  if (!readaloud_start()) return meter::SILENCE;
  readaloud_hear(BOXWORDS[voice], voice, 1);
  speech_drain();
  return s.lufs(seconds);
}

// The prisoner's cries in his chamber, d units from him (0: from the doorway), with a box open or not.
inline void chamber(float d, bool box, double seconds, double* lufs, double* loudest) {
  Session s;
  intochamber(d);
  place_sound(SOUND_PRISONER, PRISONER_X, PRISONER_Y);
  activate_sound(SOUND_PRISONER);
  sound_boxopen(box);
  render(1.0);  // past the step back
  s.level(seconds, lufs, loudest);
}

// The scream, beside him, as the story plays it: his cries stop under the last box, then it sounds.
inline void chamberscream(double* lufs, double* loudest) {
  Session s;
  intochamber(BESIDE);
  place_sound(SOUND_PRISONER, PRISONER_X, PRISONER_Y);
  activate_sound(SOUND_PRISONER);
  deactivate_sound(SOUND_PRISONER);
  play_effect(CUE_SCREAM);
  s.level(4.5, lufs, loudest);
}

// A box read aloud beside the prisoner, in a voice, his cries stepped back under it: the voice alone.
inline void chambervoice(int voice, double* lufs, double* loudest) {
  Session s;
  intochamber(BESIDE);
  *lufs = *loudest = meter::SILENCE;
  if (!readaloud_start()) return;
  readaloud_hear(BOXWORDS[voice], voice, 1);
  speech_drain();
  s.level(8.0, lufs, loudest);
}

// The title theme over a stretch while a box is read aloud over it (the voice itself kept silent),
// or over the same stretch with no box: the duck is the difference.
inline double musicunder(bool box) {
  Session s;
  play_effect(CUE_TITLE);
  render(4.0);
  if (box) {
    if (!readaloud_start()) return meter::SILENCE;
    setvolume(VOLUME_VOICES, 0);
    readaloud_hear(BOXWORDS[VOICE_LORD], VOICE_LORD, 1);
    speech_drain();
  }
  render(0.5);  // past the attack
  double level = s.lufs(3.0);
  setvolume(VOLUME_VOICES, 10);
  return level;
}

// A sound file decoded whole, interleaved.
struct File {
  bool ok = false;
  int channels = 0, rate = 0;
  std::vector<float> samples;
  size_t frames() const { return channels ? samples.size() / size_t(channels) : 0; }
  double seconds() const { return rate ? double(frames()) / rate : 0; }
};
inline File readfile(const std::string& path) {
  File f;
  SF_INFO info = {};
  SNDFILE* s = sf_open(path.c_str(), SFM_READ, &info);
  if (!s) return f;
  f.channels = info.channels;
  f.rate = info.samplerate;
  f.samples.resize(size_t(info.frames) * size_t(info.channels));
  f.ok = sf_readf_float(s, f.samples.data(), info.frames) == info.frames;
  sf_close(s);
  return f;
}

// Every figure of the mix, in LUFS unless named otherwise.
struct Figures {
  double music = 0;                   // the title theme
  double quietestcue = 0, loudestcue = 0;
  int quietest = 0, loudest = 0;      // their effect numbers (0..43)
  double walk[2] = {0, 0};            // Jeff, Orlena
  double door = 0, clock = 0, prisoner3 = 0, prisoner8 = 0, scream = 0;
  double doorhallway = 0, doorcorridor = 0;  // 2 units ahead in those echoes
  // The chamber: his cries from the doorway and beside him, and beside him under a box (integrated
  // and loudest 400 ms); the scream there; the prisoner's and Orlena's voices there.
  double chamberdoor = 0, chamberdoorpeak = 0, chamberbeside = 0, chamberbesidepeak = 0;
  double chamberbox = 0, chamberboxpeak = 0, chamberscream = 0, chamberscreampeak = 0;
  double chamberspeech[VOICECOUNT] = {}, chamberspeechpeak[VOICECOUNT] = {};
  double unducked = 0, ducked = 0;    // the title theme over a stretch, and there under a voice
  double speech[VOICECOUNT] = {};     // a line read aloud in each voice
  double balance[3] = {0, 0, 0};      // far ear under near ear (dB) at 0, 45 and 90 degrees
  double truepeak = meter::SILENCE;   // the highest of all files, dBTP
  std::string peakfile;
};

// Measures everything; run from the repository root, where data/sound is.
inline Figures measure() {
  Figures f;
  f.music = effect(0, 64.0);
  f.quietestcue = 1e9;
  f.loudestcue = -1e9;
  for (int n = 0; n <= 43; ++n) {
    File file = readfile(effect_path[n]);
    double v = effect(n, file.seconds() + 0.5);
    if (v < f.quietestcue) {
      f.quietestcue = v;
      f.quietest = n;
    }
    if (v > f.loudestcue) {
      f.loudestcue = v;
      f.loudest = n;
    }
  }
  f.walk[0] = walking(0, 12.0);
  f.walk[1] = walking(1, 12.0);
  f.door = ahead(2, 2.0f, REVERB_PLAIN, 4.0);  // dry, as the prisoner below
  f.clock = clockfrombed(12.0);
  f.prisoner3 = ahead(0, 3.0f, REVERB_PLAIN, 24.0);  // dry: the start-up reverb, nothing sent
  f.prisoner8 = ahead(0, 8.0f, REVERB_PLAIN, 24.0);
  f.scream = effect(44, 5.0);
  for (int v = 0; v < VOICECOUNT; ++v) f.speech[v] = readaloud(v, 8.0);
  f.doorhallway = ahead(SOUND_DOOR, 2.0f, REVERB_HALLWAY, 4.0);
  f.doorcorridor = ahead(SOUND_DOOR, 2.0f, REVERB_STONECORRIDOR, 4.0);
  chamber(0.0f, false, 24.0, &f.chamberdoor, &f.chamberdoorpeak);
  chamber(BESIDE, false, 24.0, &f.chamberbeside, &f.chamberbesidepeak);
  chamber(BESIDE, true, 24.0, &f.chamberbox, &f.chamberboxpeak);
  chamberscream(&f.chamberscream, &f.chamberscreampeak);
  for (int v : {VOICE_PRISONER, VOICE_ORLENA}) chambervoice(v, &f.chamberspeech[v], &f.chamberspeechpeak[v]);
  f.unducked = musicunder(false);
  f.ducked = musicunder(true);
  const double angles[3] = {0, 45, 90};
  for (int k = 0; k < 3; ++k) f.balance[k] = balance(angles[k]);
  std::vector<std::string> files;
  for (int n = 0; n < EFFECTCOUNT; ++n) files.push_back(effect_path[n]);
  for (int i = 0; i < SOUNDCOUNT; ++i) files.push_back(sound_path[i]);
  for (int p = 0; p < 2; ++p) files.push_back(walk_path[p]);
  for (const std::string& name : files) {
    File file = readfile(name);
    double tp = file.ok ? meter::truepeak(file.samples.data(), file.frames(), file.channels) : meter::SILENCE;
    if (tp > f.truepeak) {
      f.truepeak = tp;
      f.peakfile = name;
    }
  }
  return f;
}

}  // namespace mix
