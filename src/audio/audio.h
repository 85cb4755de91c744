// The game's sounds: tables, effects, positioned sources, listener, reverb, footsteps.
#pragma once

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
