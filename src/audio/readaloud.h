// Reading the boxes and the prompt aloud: a voice per speaker, played as a stream of the sound library.
#pragma once
#include <string>

#include "soundlib/soundlib.h"
#include "soundlib/speech.h"

// The speakers' numbers (0 Jeff .. 4 the prisoner), then the voice that reads the prompt.
enum Voice { VOICE_JEFF, VOICE_EMILY, VOICE_ORLENA, VOICE_LORD, VOICE_PRISONER, VOICE_NARRATOR, VOICECOUNT };
struct VoiceRow {
  SpeechVoice speech;
  float volume;  // evens out the voices' loudness (tools/mixmeter measures them)
};
extern const VoiceRow voices[VOICECOUNT];

// Called by start-up after init_sound when the read_aloud setting is on: loads the synthesiser
// (libespeak-ng.so.1 unless told another file) and makes the stream. False, after one line on
// stderr, when it cannot; the game then plays on silently.
bool readaloud_start(const char* library = "libespeak-ng.so.1");
bool readaloud_on();
// The reading pace in percent of each voice's own rate; 100 unless the settings change it.
extern int readaloudrate;
// What should be heard now, once per frame: empty text stops the speech, the same text and tag
// as before lets it go on, anything else cuts it and starts saying text in the voice.
void readaloud_hear(const std::string& text, int voice, int tag);
const std::string& readaloud_heard();  // the text being said, empty when silent
// The language the voices speak ("en", "de", "fr"): espeak-ng's voice of that language, each
// speaker keeping the variant, pitch and pace of its row.
void readaloud_language(const std::string& code);
// Cuts the speech; the next readaloud_hear starts afresh. Called by stopchannels too.
void readaloud_stop();
// Before release_sound.
void readaloud_end();

extern FMOD_SOUND* speech_sound;
extern FMOD_CHANNEL* speech_channel;
