// PLACEHOLDER until the audio module lands; its owner deletes this file.
#include "audio/audio.h"
void init_sound() {}
void play_effect(int) {}
void stop_effect(int) {}
void stopchannels() {}
void release_sound() {}
void ERRCHECK(int) {}
void place_sound(int, float, float) {}
void activate_sound(int) {}
void deactivate_sound(int) {}
void set_playerpos(float, float, float, float) {}
bool set_reverb(ReverbType) { return false; }
void sound_walk(bool) {}
void set_player(int) {}
