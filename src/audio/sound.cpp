// Start-up and shutdown of the sound library, the sound tables, and the one-shot effects.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "audio/audio.h"
#include "audio/captions.h"
#include "audio/readaloud.h"
#include "gfx/datadir.h"
#include "gfx/page.h"

FMOD_SYSTEM* fmod_system = nullptr;
unsigned int version = 0;
FMOD_SOUND* fmod_sound[SOUNDCOUNT] = {};
FMOD_CHANNEL* sound_channel[SOUNDCOUNT] = {};
FMOD_SOUND* fmod_effect[EFFECTCOUNT] = {};
FMOD_CHANNEL* effect_channel[EFFECTCOUNT] = {};
// Effects whose file was still arriving at start-up (in a browser page), made when first played.
static bool effectlate[EFFECTCOUNT] = {};
FMOD_SOUND* fmod_walk[2] = {};
FMOD_CHANNEL* effect_walkchannel = nullptr;

const char* const sound_path[] = {
  "data/sound/ambientscream.ogg",  // 0 the prisoner's cries, loops
  "data/sound/clocktick.ogg",      // 1 loops
  "data/sound/dooropen.wav",       // 2 once
  "data/sound/caseopen.wav",       // 3 once
  "data/sound/ambientscream.ogg",  // 4 once
};
static_assert(sizeof sound_path / sizeof sound_path[0] == SOUNDCOUNT, "one path per positioned sound");

const char* const effect_path[] = {
  "data/sound/0.ogg",
  "data/sound/1.ogg",
  "data/sound/2.ogg",
  "data/sound/3.ogg",
  "data/sound/4.ogg",
  "data/sound/5.ogg",
  "data/sound/6.ogg",
  "data/sound/7.ogg",
  "data/sound/8.ogg",
  "data/sound/9.ogg",
  "data/sound/10.ogg",
  "data/sound/11.ogg",
  "data/sound/12.ogg",
  "data/sound/13.ogg",
  "data/sound/14.ogg",
  "data/sound/15.ogg",
  "data/sound/16.ogg",
  "data/sound/17.ogg",
  "data/sound/18.ogg",
  "data/sound/19.ogg",
  "data/sound/20.ogg",
  "data/sound/21.ogg",
  "data/sound/22.ogg",
  "data/sound/23.ogg",
  "data/sound/24.ogg",
  "data/sound/25.ogg",
  "data/sound/26.ogg",
  "data/sound/27.ogg",
  "data/sound/28.ogg",
  "data/sound/29.ogg",
  "data/sound/30.ogg",
  "data/sound/31.ogg",
  "data/sound/32.ogg",
  "data/sound/33.ogg",
  "data/sound/34.ogg",
  "data/sound/35.ogg",
  "data/sound/36.ogg",
  "data/sound/37.ogg",
  "data/sound/38.ogg",
  "data/sound/39.ogg",
  "data/sound/40.ogg",
  "data/sound/41.ogg",
  "data/sound/42.ogg",
  "data/sound/43.ogg",
  "data/sound/scream.ogg",
};
static_assert(sizeof effect_path / sizeof effect_path[0] == EFFECTCOUNT, "one path per effect");

const char* const walk_path[] = {
  "data/sound/steps1.ogg",  // Jeff
  "data/sound/steps2.ogg",  // Orlena
};

static const FMOD_MODE POSITIONED = FMOD_3D | FMOD_SOFTWARE;                     // 0x50, loaded whole
static const FMOD_MODE EFFECT = FMOD_2D | FMOD_SOFTWARE | FMOD_CREATESTREAM;     // 0xC8, streamed
static const FMOD_MODE FOOTSTEPS = FMOD_2D | FMOD_SOFTWARE;                      // 0x48, loaded whole
static const unsigned int OLDESTVERSION = 0x41807;
// The scream is the loudest moment of the prisoner's chamber: over his cries, and over the words
// read aloud there.
static const float SCREAMVOLUME = 2.4f;

void ERRCHECK(int result) {
  if (result == FMOD_OK) return;
  printf("FMOD error! (%d) %s\n", result, FMOD_ErrorString(FMOD_RESULT(result)));
  exit(-1);
}

// Makes effect n's sound. In a browser page the music may still be arriving: that effect is made
// when it is first played.
static void createeffect(int n) {
  FMOD_System_CreateSound(fmod_system, gfx::dataPath(effect_path[n]).c_str(), EFFECT, nullptr, &fmod_effect[n]);
  FMOD_Sound_SetMode(fmod_effect[n], n == 0 ? FMOD_LOOP_NORMAL : FMOD_LOOP_OFF);  // 0: the title music
}

void init_sound() {
  ERRCHECK(FMOD_System_Create(&fmod_system));
  ERRCHECK(FMOD_System_GetVersion(fmod_system, &version));
  if (version < OLDESTVERSION)
    printf("Error!  You are using an old version of FMOD %08x.  This program requires %08x\n", version, OLDESTVERSION);

  FMOD_CAPS caps = 0;
  FMOD_SPEAKERMODE speakermode = FMOD_SPEAKERMODE_STEREO;
  ERRCHECK(FMOD_System_GetDriverCaps(fmod_system, 0, &caps, nullptr, nullptr, &speakermode));
  ERRCHECK(FMOD_System_SetSpeakerMode(fmod_system, speakermode));
  if (caps & FMOD_CAPS_HARDWARE_EMULATED)  // an emulated driver needs larger mixing buffers
    ERRCHECK(FMOD_System_SetDSPBufferSize(fmod_system, 1024, 10));

  char name[256];
  ERRCHECK(FMOD_System_GetDriverInfo(fmod_system, 0, name, 256, nullptr));
  if (strstr(name, "SigmaTel"))  // these crackle at their default format
    ERRCHECK(FMOD_System_SetSoftwareFormat(fmod_system, 48000, FMOD_SOUND_FORMAT_PCMFLOAT, 0, 0,
                                           FMOD_DSP_RESAMPLER_LINEAR));

  FMOD_RESULT result = FMOD_System_Init(fmod_system, 100, FMOD_INIT_NORMAL, nullptr);
  if (result == FMOD_ERR_OUTPUT_CREATEBUFFER) {  // the control panel's speaker mode is beyond the card
    ERRCHECK(FMOD_System_SetSpeakerMode(fmod_system, FMOD_SPEAKERMODE_STEREO));
    ERRCHECK(FMOD_System_Init(fmod_system, 100, FMOD_INIT_NORMAL, nullptr));
  }
  ERRCHECK(FMOD_System_Set3DSettings(fmod_system, 1.0f, 0.5f, 1.0f));
  initvolumegroups();

  for (int n = 0; n < EFFECTCOUNT; n++) {
    effect_channel[n] = nullptr;
    fmod_effect[n] = nullptr;
    effectlate[n] = gfx::dataArriving(gfx::dataPath(effect_path[n]));
    if (!effectlate[n]) createeffect(n);
  }
  effect_walkchannel = nullptr;
  for (int p = 0; p < 2; p++) {
    FMOD_System_CreateSound(fmod_system, gfx::dataPath(walk_path[p]).c_str(), FOOTSTEPS, nullptr, &fmod_walk[p]);
    FMOD_Sound_SetMode(fmod_walk[p], FMOD_LOOP_NORMAL);
  }
  for (int i = 0; i < SOUNDCOUNT; i++) {
    sound_channel[i] = nullptr;
    FMOD_System_CreateSound(fmod_system, gfx::dataPath(sound_path[i]).c_str(), POSITIONED, nullptr, &fmod_sound[i]);
    FMOD_Sound_Set3DMinMaxDistance(fmod_sound[i], 0.5f, 10000.0f);
    FMOD_Sound_SetMode(fmod_sound[i], i <= 1 ? FMOD_LOOP_NORMAL : FMOD_LOOP_OFF);
    FMOD_System_PlaySound(fmod_system, FMOD_CHANNEL_FREE, fmod_sound[i], true, &sound_channel[i]);
    joinvolumegroup(sound_channel[i], VOLUME_EFFECTS);
  }

  listenerpos = {0, 0, 0};
  vel = {0, 0, 0};
  forward = {1, 0, 0};
  up = {0, 0, 1};
  FMOD_System_Set3DListenerAttributes(fmod_system, 0, &listenerpos, &vel, &forward, &up);

  sound_boxopen(false);
  oldreverb[0] = REVERB_PLAIN;  // recorded only: the library keeps its own default until a change
  oldreverb[1] = REVERB_ROOM;
  set_player(0);
}

void play_effect(int n) {
  if (effectlate[n]) {
    gfx::waitForData(gfx::dataPath(effect_path[n]));  // late is better than never heard
    effectlate[n] = false;
    createeffect(n);
  }
  // Started paused, so that it is in its group before the first sample is heard.
  FMOD_System_PlaySound(fmod_system, FMOD_CHANNEL_FREE, fmod_effect[n], true, &effect_channel[n]);
  joinvolumegroup(effect_channel[n], n == CUE_SCREAM ? VOLUME_EFFECTS : VOLUME_MUSIC);
  if (n == CUE_SCREAM) FMOD_Channel_SetVolume(effect_channel[n], SCREAMVOLUME);
  FMOD_Channel_SetPaused(effect_channel[n], false);
  captionstart(FAMILY_EFFECT, n);
}

void stop_effect(int n) {
  FMOD_Channel_Stop(effect_channel[n]);
  captionstop(FAMILY_EFFECT, n);
}

void stopchannels() {
  for (int n = 0; n < EFFECTCOUNT; n++) FMOD_Channel_Stop(effect_channel[n]);
  for (int i = 0; i < SOUNDCOUNT; i++) FMOD_Channel_Stop(sound_channel[i]);
  FMOD_Channel_SetPaused(effect_walkchannel, true);
  readaloud_stop();
  captionstopall();
}

void release_sound() {
  readaloud_end();
  for (int i = 0; i < SOUNDCOUNT; i++) FMOD_Sound_Release(fmod_sound[i]);
  FMOD_System_Close(fmod_system);
  FMOD_System_Release(fmod_system);
}
