// Text to speech off the game's thread: libespeak-ng, loaded at run time, fills a queue of samples.
#pragma once
#include <string>

const int SPEECHRATE = 22050;  // what the synthesiser gives: 16-bit mono samples at this rate

// How a voice sounds: an espeak-ng voice or variant name and its pitch, pitch range and pace.
struct SpeechVoice {
  const char* name;
  int pitch;  // 0..100, 50 the voice's own
  int range;  // 0..100, 0 monotone
  int rate;   // words per minute, 80..450
};

// Loads the library by file name and starts the worker that synthesises. False when the library
// or one of its functions is missing, or in a build without threads; says why on stderr, once
// per run. Called by start-up only when reading aloud is asked for.
bool speech_open(const char* library);
// Drops whatever is being said and starts saying text. Never waits for the synthesis.
void speech_say(const std::string& text, const SpeechVoice& voice);
// Drops whatever is being said.
void speech_cancel();
// Takes up to frames samples of what is being said; gives silence while the worker is still
// behind, and fewer than frames once all of it has been taken. The reader of a sound library
// user stream: it only takes a short lock.
int speech_read(short* out, int frames);
// Waits until the worker has synthesised all it was asked to. For tests and tools, never a frame.
void speech_drain();
// Stops the worker; speech_open may start it again.
void speech_close();
