// The game's sounds: tables, effects, positioned sources, listener, reverb, footsteps.
#pragma once
#include "soundlib/soundlib.h"

const int SOUNDCOUNT = 5;
const int EFFECTCOUNT = 45;

// The positioned sounds (rows of sound_path).
enum PlacedSound { SOUND_PRISONER = 0, SOUND_CLOCK = 1, SOUND_DOOR = 2, SOUND_BOOKCASE = 3, SOUND_SCREAMS = 4 };

// The effects, named for the scene that plays them (docs/cues.md); rows of effect_path.
enum Cue {
  CUE_TITLE = 0,         // the title menu's theme, looping
  CUE_GARDENNIGHT = 1,   // Jeff in the front garden, thinking of Emily
  CUE_EMILYLEADS = 2,    // Emily leads him to the castle
  CUE_EMILYINSIDE = 3,   // she slips in through the front door
  CUE_FIRSTMORNING = 4,  // Orlena's first morning
  CUE_TAKEN = 5,         // she takes the necklace
  CUE_LEFT = 6,          // she leaves it where it lies
  CUE_SEARCH = 7,        // Jeff searches the library
  CUE_MIDNIGHT = 8,
  CUE_PASSAGE = 9,       // the passage opens before Jeff
  CUE_NECKLACE = 10,     // Jeff takes the necklace he gave Emily
  CUE_FADING = 11,
  CUE_ORGAN = 12,
  CUE_REMORSE = 13,      // in bed with the necklace
  CUE_RETURNED = 14,     // the necklace back among the gold
  CUE_SECONDDAY = 15,
  CUE_CHANT = 16,
  CUE_BLOODTRAIL = 17,   // the open door and the trail of blood
  CUE_HANGED = 18,       // the prisoner hangs dead
  CUE_THIRDDAY = 19,
  CUE_HEARTBEAT = 20,
  CUE_WIND = 21,
  CUE_WARNING = 22,      // to bed with the dagger still out
  CUE_ALARM = 23,
  CUE_CREEPING = 24,
  CUE_KEY = 25,          // the key among the bones
  CUE_DARKCHAMBER = 26,  // Jeff wakes in the dark torture chamber
  CUE_LULLABY = 27,
  CUE_FOURTHDAY = 28,
  CUE_DAGGER = 29,       // the dagger, clean or bloody
  CUE_LAMENT = 30,
  CUE_CHIME = 31,
  CUE_STORM = 32,
  CUE_BURIED = 33,       // the prisoner buried under the flower bed
  CUE_SECRET = 34,       // a secret that weighs
  CUE_HUSBANDKNOWS = 35, // the fifth day: the husband knows
  CUE_DREAM = 36,
  CUE_DOOM = 37,
  CUE_FORGIVENESS = 38,  // her husband asks her forgiveness
  CUE_FLIGHT = 39,       // she flees into the storm
  CUE_MENACE = 40,
  CUE_ARMORY = 41,       // Jeff wakes in the armory
  CUE_CODA = 42,
  CUE_END = 43,          // the end screen
  CUE_SCREAM = 44,       // the prisoner dies
};

enum ReverbType {
  REVERB_OFF, REVERB_PLAIN, REVERB_CAVE, REVERB_ROOM, REVERB_FOREST,
  REVERB_HALLWAY, REVERB_STONECORRIDOR, REVERB_STONEROOM, REVERB_PSYCHOTIC
};

// The player's volumes, applied at once through the library's gains: master on the listener, the
// others on their channel group. Effects are the placed sounds, the footsteps and the scream; music
// is every other effect.
enum VolumeGroup { VOLUME_MASTER, VOLUME_MUSIC, VOLUME_EFFECTS, VOLUME_VOICES, VOLUMEGROUPCOUNT };
void setvolume(VolumeGroup group, int level);  // 0..10; 10 is the mix as designed (default)
int getvolume(VolumeGroup group);
void setmusicducking(bool on);  // on by default: music and effects step back while a voice speaks
// The gain a level stands for: 0 silent, 10 unity, squared between so each step sounds alike.
float volumegain(int level);
// Puts a channel in the group of its kind; the sound code calls it for every playback it starts.
void joinvolumegroup(FMOD_CHANNEL* channel, VolumeGroup group);
// Makes the groups of a new system, with the levels and ducking already chosen.
void initvolumegroups();

void init_sound();
void play_effect(int n);
void stop_effect(int n);
void stopchannels();
void release_sound();
void ERRCHECK(int result);

// A positioned sound still arriving at start-up (in a browser page) is waited for and made here;
// placing and starting one call it first.
void placedarrived(int i);
void place_sound(int i, float x, float y);
void activate_sound(int i);
void deactivate_sound(int i);
void set_playerpos(float x, float y, float dx, float dy);
bool set_reverb(ReverbType type);
// Each protagonist's remembered reverb as at start-up; part of the program-wide reset.
void resetreverb();
void sound_walk(bool walking);
// Whether a box is on screen, every frame: the prisoner's cries step back while one is.
void sound_boxopen(bool open);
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
