// Texts for the library's result codes.
#include "soundlib/soundlib.h"

namespace {

// Turns a result code into a fixed English sentence. FMOD_ErrorString searches a constant table of
// code and text pairs from the top, then falls back on one of two general sentences. Every pointer
// it returns is to a string literal, so a caller may keep it and must not free it. Nothing here
// changes at run time, so no lock is needed.
struct ErrorText {
  FMOD_RESULT code;
  const char* text;
};

const ErrorText errortexts[] = {
  {FMOD_OK,                      "No errors."},
  {FMOD_ERR_INVALID_HANDLE,      "The handle is null, stale or of another kind: its sound or channel is gone."},
  {FMOD_ERR_INVALID_PARAM,       "A parameter is out of range or missing."},
  {FMOD_ERR_UNINITIALIZED,       "The sound system has not been initialised."},
  {FMOD_ERR_INITIALIZED,         "The sound system is already initialised; this setting must come before."},
  {FMOD_ERR_FILE_NOTFOUND,       "The sound file could not be found."},
  {FMOD_ERR_FILE_BAD,            "The sound file holds no samples or could not be read."},
  {FMOD_ERR_FORMAT,              "The sound file is not in a format we can decode, or has more than two channels."},
  {FMOD_ERR_MEMORY,              "Not enough memory to hold the sound."},
  {FMOD_ERR_CHANNEL_ALLOC,       "Every channel is busy; no free channel to play on."},
  {FMOD_ERR_NEEDS3D,             "Positioning needs a sound created in 3D."},
  {FMOD_ERR_OUTPUT_INIT,         "No sound output could be opened."},
  {FMOD_ERR_INTERNAL,            "The mixer reported an internal error."},
  {FMOD_ERR_OUTPUT_CREATEBUFFER, "The output buffer could not be created in this speaker mode."},
};

const int LASTCODE = 88;  // codes up to here are ours; those we never return read as unused

}  // namespace

const char* FMOD_ErrorString(FMOD_RESULT result) {
  for (const ErrorText& e : errortexts)
    if (e.code == result) return e.text;
  // Reached only by codes without a row: 20 lies within 0 to 88 and reads as unused, while 89 and
  // -1 fall through to the last text.
  if (int(result) >= 0 && int(result) <= LASTCODE) return "An error code this library does not use.";
  return "Unknown error.";
}
