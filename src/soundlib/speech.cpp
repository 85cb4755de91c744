// The speech worker: one thread owns libespeak-ng; the game posts jobs, the mixer takes samples.
#include "soundlib/speech.h"

#include <cstdio>

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>

namespace {

// The few functions we call, resolved by name so the game starts without the library.
struct Espeak {
  decltype(&espeak_Initialize) initialize;
  decltype(&espeak_SetSynthCallback) setsynthcallback;
  decltype(&espeak_SetVoiceByName) setvoicebyname;
  decltype(&espeak_SetParameter) setparameter;
  decltype(&espeak_Synth) synth;
};
Espeak api;
void* handle = nullptr;
bool toldwhy = false;
int rate = 0;  // espeak_Initialize's answer: it runs once per process, as espeak_Terminate can hang

const size_t MAXQUEUED = size_t(SPEECHRATE) * 120;  // a box never says this much; bounds memory

// Everything below is shared between the game, the worker and the mixer, under this lock.
// Never destroyed, like the worker: nothing may tear them down under it at exit.
std::mutex& lock = *new std::mutex;
std::condition_variable& wake = *new std::condition_variable;  // for a job, or for the worker to finish
std::thread& worker = *new std::thread;  // never destroyed: the program may exit with it running
bool quit = false;
bool broken = false;             // the voice data would not load: nothing is said
unsigned job = 0;                // bumped by every say and cancel: an older job's samples are dropped
unsigned synthesised = 0;        // the last job the worker has finished with
unsigned working = 0;            // the job espeak_Synth is saying now
bool speaking = false;           // a job is posted and not yet all taken
std::string text;
SpeechVoice voice = {};
std::deque<short> queue;

void tell(const char* why) {
  if (toldwhy) return;
  toldwhy = true;
  std::fprintf(stderr, "orlena: read aloud is off: %s\n", why);
}

// Runs inside espeak_Synth on the worker: a nonzero result stops a job that has been replaced.
int synthcallback(short* wav, int samples, espeak_EVENT*) {
  std::lock_guard<std::mutex> g(lock);
  if (working != job) return 1;
  if (wav && samples > 0 && queue.size() < MAXQUEUED) queue.insert(queue.end(), wav, wav + samples);
  return 0;
}

void run() {
  if (!rate) rate = api.initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
  bool ok = rate == SPEECHRATE && api.setvoicebyname("en") == EE_OK;
  std::unique_lock<std::mutex> g(lock);
  if (!ok) {
    broken = true;
    tell("libespeak-ng found no voice data");
    synthesised = job;
    wake.notify_all();
    return;
  }
  api.setsynthcallback(synthcallback);
  while (!quit) {
    if (synthesised == job) {
      wake.wait(g);
      continue;
    }
    unsigned mine = working = job;
    std::string words = text;
    SpeechVoice v = voice;
    g.unlock();
    if (api.setvoicebyname(v.name) != EE_OK) api.setvoicebyname("en");
    api.setparameter(espeakPITCH, v.pitch, 0);
    api.setparameter(espeakRANGE, v.range, 0);
    api.setparameter(espeakRATE, v.rate, 0);
    api.synth(words.c_str(), words.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, nullptr);
    g.lock();
    if (mine == job) synthesised = mine;  // else a newer job waits, or a cancel has marked it done
    wake.notify_all();
  }
}

template <class F>
bool resolve(F& f, const char* name) {
  f = reinterpret_cast<F>(dlsym(handle, name));
  return f != nullptr;
}

}  // namespace

bool speech_open(const char* library) {
  if (worker.joinable()) return !broken;
  if (!handle) {
    handle = dlopen(library, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      const char* e = dlerror();
      tell(e ? e : library);
      return false;
    }
    if (!resolve(api.initialize, "espeak_Initialize") || !resolve(api.setsynthcallback, "espeak_SetSynthCallback") ||
        !resolve(api.setvoicebyname, "espeak_SetVoiceByName") || !resolve(api.setparameter, "espeak_SetParameter") ||
        !resolve(api.synth, "espeak_Synth")) {
      tell("libespeak-ng lacks a function it should have");
      dlclose(handle);
      handle = nullptr;
      return false;
    }
  }
  static bool atexitset = false;
  if (!atexitset) std::atexit(speech_close);  // before the libraries it uses are torn down
  atexitset = true;
  std::lock_guard<std::mutex> g(lock);
  quit = false;
  broken = false;
  synthesised = job;
  worker = std::thread(run);
  return true;
}

void speech_say(const std::string& words, const SpeechVoice& v) {
  std::lock_guard<std::mutex> g(lock);
  if (!worker.joinable() || broken) return;
  job++;
  text = words;
  voice = v;
  queue.clear();
  speaking = true;
  wake.notify_all();
}

void speech_cancel() {
  std::lock_guard<std::mutex> g(lock);
  job++;
  synthesised = job;  // nothing to do for this one
  queue.clear();
  speaking = false;
  wake.notify_all();
}

int speech_read(short* out, int frames) {
  std::lock_guard<std::mutex> g(lock);
  if (!speaking) return 0;
  int n = int(std::min(queue.size(), size_t(frames)));
  std::copy_n(queue.begin(), n, out);
  queue.erase(queue.begin(), queue.begin() + n);
  if (n == frames) return n;
  if (synthesised == job || broken) {  // all of it said
    speaking = false;
    return n;
  }
  std::fill(out + n, out + frames, short(0));  // the worker is behind: a moment of silence
  return frames;
}

void speech_drain() {
  std::unique_lock<std::mutex> g(lock);
  wake.wait(g, [] { return synthesised == job || broken || !worker.joinable(); });
}

void speech_close() {
  {
    std::lock_guard<std::mutex> g(lock);
    if (!worker.joinable()) return;
    quit = true;
    job++;  // a job under way stops at its next samples
    wake.notify_all();
  }
  worker.join();
  std::lock_guard<std::mutex> g(lock);
  queue.clear();
  speaking = false;
  synthesised = job;
}

#else  // The browser speaks by itself through the Web Speech API: no samples reach the mixer.
#include <emscripten.h>

namespace {

bool opened = false;

EM_JS(int, web_canspeak, (), {
  return typeof speechSynthesis !== 'undefined' && typeof SpeechSynthesisUtterance !== 'undefined';
});
// The utterance's pitch is 0..2 and its rate 0.1..10, both 1 for the voice's own.
EM_JS(void, web_say, (const char* words, const char* lang, double pitch, double rate), {
  speechSynthesis.cancel();
  const u = new SpeechSynthesisUtterance(UTF8ToString(words));
  u.lang = UTF8ToString(lang);
  u.pitch = Math.min(2, Math.max(0, pitch));
  u.rate = Math.min(10, Math.max(0.1, rate));
  speechSynthesis.speak(u);
});
EM_JS(void, web_cancel, (), { speechSynthesis.cancel(); });

}  // namespace

bool speech_open(const char*) {
  static bool told = false;
  if (!opened && web_canspeak()) opened = true;
  if (!opened && !told) std::fprintf(stderr, "orlena: read aloud is off: this browser cannot speak\n");
  told = true;
  return opened;
}
void speech_say(const std::string& words, const SpeechVoice& v) {
  // The voice's language is its name up to the variant ("de+m3"): the browser picks its voice.
  const std::string name = v.name ? v.name : "en";
  const std::string lang = name.substr(0, name.find('+'));
  if (opened) web_say(words.c_str(), lang.c_str(), v.pitch / 50.0, v.rate / 175.0);  // 50 and 175: a normal voice
}
void speech_cancel() {
  if (opened) web_cancel();
}
int speech_read(short*, int) { return 0; }
void speech_drain() {}  // the browser says it in its own time; there is nothing here to wait for
void speech_close() {
  speech_cancel();
  opened = false;
}

#endif
