// Fuzz target: a sound file through our sound library, loaded whole (positioned twice, so the
// second shares the first's samples, and flat) and streamed looping, each played for a moment.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "scratch.h"
#include "soundlib/soundlib.h"

namespace {
FMOD_SYSTEM* sys = nullptr;
const ScratchFile* file = nullptr;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SoundlibTestDevice device = {"fuzz", FMOD_CAPS_NONE, FMOD_SPEAKERMODE_STEREO, 2, 0};
  soundlib_use_test_device(&device);
  if (FMOD_System_Create(&sys) != FMOD_OK || FMOD_System_Init(sys, 8, FMOD_INIT_NORMAL, nullptr) != FMOD_OK)
    abort();
  static const ScratchFile scratch("sound");
  file = &scratch;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
  file->write(data, size);
  const FMOD_MODE modes[] = {FMOD_3D | FMOD_SOFTWARE, FMOD_3D | FMOD_SOFTWARE, FMOD_2D | FMOD_SOFTWARE,
                             FMOD_2D | FMOD_SOFTWARE | FMOD_CREATESTREAM};
  std::vector<FMOD_SOUND*> sounds;
  for (FMOD_MODE mode : modes) {
    FMOD_SOUND* s = nullptr;
    if (FMOD_System_CreateSound(sys, file->path.c_str(), mode, nullptr, &s) != FMOD_OK) continue;
    FMOD_Sound_SetMode(s, FMOD_LOOP_NORMAL);
    FMOD_CHANNEL* ch = nullptr;
    FMOD_System_PlaySound(sys, FMOD_CHANNEL_FREE, s, false, &ch);
    sounds.push_back(s);
  }
  std::vector<float> out(4096 * 2);
  soundlib_render(sys, out.data(), 4096);
  for (FMOD_SOUND* s : sounds) FMOD_Sound_Release(s);
  return 0;
}
