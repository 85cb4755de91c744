// The game's sounds: tables, effects, positioned sources, listener, reverb, footsteps.
#pragma once
#include "soundlib/soundlib.h"

const int SOUNDCOUNT = 5;
const int EFFECTCOUNT = 45;

enum ReverbType {
  REVERB_OFF, REVERB_PLAIN, REVERB_CAVE, REVERB_ROOM, REVERB_FOREST,
  REVERB_HALLWAY, REVERB_STONECORRIDOR, REVERB_STONEROOM, REVERB_PSYCHOTIC
};

void init_sound();
void play_effect(int n);
void stop_effect(int n);
void stopchannels();
void release_sound();
void ERRCHECK(int result);

void place_sound(int i, float x, float y);
void activate_sound(int i);
void deactivate_sound(int i);
void set_playerpos(float x, float y, float dx, float dy);
bool set_reverb(ReverbType type);
void sound_walk(bool walking);
void set_player(int p);

// The library's handles; null until init_sound, and null for a sound whose file is missing.
extern FMOD_SYSTEM* fmod_system;
extern unsigned int version;
extern FMOD_SOUND* fmod_sound[SOUNDCOUNT];
extern FMOD_CHANNEL* sound_channel[SOUNDCOUNT];
extern FMOD_SOUND* fmod_effect[EFFECTCOUNT];
extern FMOD_CHANNEL* effect_channel[EFFECTCOUNT];
extern FMOD_SOUND* fmod_walk[2];
extern FMOD_CHANNEL* effect_walkchannel;

extern const char* const sound_path[SOUNDCOUNT];
extern const char* const effect_path[EFFECTCOUNT];
extern const char* const walk_path[2];

const int REVERBCOUNT = 9;
extern const FMOD_REVERB_PROPERTIES reverbpreset[REVERBCOUNT];

// The listener as last handed to the library by set_playerpos.
extern FMOD_VECTOR listenerpos, forward, up, vel;
extern int player;        // active protagonist: 0 Jeff, 1 Orlena
extern int oldreverb[2];  // reverb last recorded while each protagonist was active
