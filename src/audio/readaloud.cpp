// The voices, and the one stream that plays whatever the speech worker has made.
#include "audio/readaloud.h"

#include "audio/audio.h"

FMOD_SOUND* speech_sound = nullptr;
FMOD_CHANNEL* speech_channel = nullptr;

// Each voice levelled to about 5 LU over the music, measured on boxes of the story; every two
// speakers at least two semitones apart (median pitch 75 to 245 Hz).
const VoiceRow voices[] = {
  // name      pitch range rate   volume
  {{"en+m3",    48,   50,   165}, 1.06f},  // Jeff
  {{"en+f2",    62,   60,   170}, 1.00f},  // Emily
  {{"en+f4",    52,   45,   155}, 0.91f},  // Orlena
  {{"en+m1",    22,   35,   140}, 1.32f},  // the lord
  {{"en+m7",     0,   70,   125}, 1.34f},  // the prisoner
  {{"en",       85,   40,   180}, 0.93f},  // the prompt
};
static_assert(sizeof voices / sizeof voices[0] == VOICECOUNT, "one row per voice");

static const int SPEECHPIECE = 1024;   // frames per queued piece: about 46 ms from a cut to silence

static bool started = false;
static std::string heardtext;
static int heardvoice = -1, heardtag = 0;

// Each voice's espeak-ng name in the language played: kept for the run, since the speech worker
// holds on to the name it was given.
static std::string voicenames[VOICECOUNT];

void readaloud_language(const std::string& code) {
  for (int v = 0; v < VOICECOUNT; v++) {
    const std::string name = voices[v].speech.name;  // "en+m3": the language, then the variant
    const size_t plus = name.find('+');
    voicenames[v] = (code.empty() ? "en" : code) + (plus == std::string::npos ? "" : name.substr(plus));
  }
}

static int readspeech(void*, short* out, int frames) { return speech_read(out, frames); }

bool readaloud_start(const char* library) {
  if (started) return true;
  if (!fmod_system || !speech_open(library)) return false;
  FMOD_CREATESOUNDEXINFO ex = {1, SPEECHRATE, SPEECHPIECE, readspeech, nullptr};
  if (FMOD_System_CreateSound(fmod_system, nullptr, FMOD_2D | FMOD_SOFTWARE | FMOD_OPENUSER, &ex, &speech_sound) !=
      FMOD_OK) {
    speech_close();
    return false;
  }
  started = true;
  return true;
}

bool readaloud_on() { return started; }

int readaloudrate = 100;

const std::string& readaloud_heard() { return heardtext; }

void readaloud_hear(const std::string& text, int voice, int tag) {
  if (!started) return;
  if (text.empty()) {
    if (!heardtext.empty()) readaloud_stop();
    return;
  }
  if (voice < 0 || voice >= VOICECOUNT) voice = VOICE_NARRATOR;
  if (text == heardtext && voice == heardvoice && tag == heardtag) return;
  heardtext = text;
  heardvoice = voice;
  heardtag = tag;
  SpeechVoice spoken = voices[voice].speech;
  spoken.rate = spoken.rate * readaloudrate / 100;
  if (!voicenames[voice].empty()) spoken.name = voicenames[voice].c_str();
  speech_say(text, spoken);
  // A new playback on the same channel drops what the old one had queued.
  FMOD_System_PlaySound(fmod_system, FMOD_CHANNEL_REUSE, speech_sound, true, &speech_channel);
  joinvolumegroup(speech_channel, VOLUME_VOICES);
  FMOD_Channel_SetVolume(speech_channel, voices[voice].volume);
  FMOD_Channel_SetPaused(speech_channel, false);
}

void readaloud_stop() {
  if (!started) return;
  heardtext.clear();
  heardvoice = -1;
  speech_cancel();
  FMOD_Channel_Stop(speech_channel);
}

void readaloud_end() {
  if (!started) return;
  readaloud_stop();
  speech_close();
  FMOD_Sound_Release(speech_sound);
  speech_sound = nullptr;
  speech_channel = nullptr;
  started = false;
}
