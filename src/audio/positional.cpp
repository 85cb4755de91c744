// Positioned sounds, the listener that follows the player, the reverb cells and the footsteps.
#include "audio/audio.h"
#include "audio/captions.h"

FMOD_VECTOR listenerpos = {0, 0, 0};
FMOD_VECTOR forward = {1, 0, 0};
FMOD_VECTOR up = {0, 0, 1};
FMOD_VECTOR vel = {0, 0, 0};

static const float WALKVOLUME = 0.2f;
// The prisoner's cries: at his side they would bury every word said there, so they sit lower, and
// step back further while a box is open (and so before the scream, which follows one).
static const float PRISONERVOLUME = 0.5f;
static const float PRISONERUNDERBOX = 0.25f;  // of PRISONERVOLUME: -12 dB
static const float STEPBACKSECONDS = 0.25f;
static bool boxopen = false;

static float prisonerlevel() { return PRISONERVOLUME * (boxopen ? PRISONERUNDERBOX : 1.0f); }
static const float CLOCKX = 22.5f, CLOCKY = 18.5f;

enum ClockAction { CLOCK_NONE, CLOCK_START, CLOCK_STOP };

struct ReverbCell {
  int x, y;
  ReverbType type;
  ClockAction clock;  // done only when the step changed the reverb
};

static const ReverbCell reverbcells[] = {
  {11, 33, REVERB_PLAIN,         CLOCK_NONE},
  {21,  6, REVERB_PLAIN,         CLOCK_NONE},
  { 9, 65, REVERB_PLAIN,         CLOCK_NONE},
  {11, 32, REVERB_HALLWAY,       CLOCK_NONE},
  {14, 24, REVERB_HALLWAY,       CLOCK_NONE},
  {19, 23, REVERB_ROOM,          CLOCK_START},
  {19, 21, REVERB_ROOM,          CLOCK_START},
  {23, 19, REVERB_ROOM,          CLOCK_START},
  {14, 23, REVERB_ROOM,          CLOCK_NONE},
  {13, 18, REVERB_ROOM,          CLOCK_NONE},
  {19, 24, REVERB_HALLWAY,       CLOCK_STOP},
  {15, 15, REVERB_STONECORRIDOR, CLOCK_NONE},
  {12, 12, REVERB_STONECORRIDOR, CLOCK_NONE},
  {13,  7, REVERB_STONECORRIDOR, CLOCK_NONE},
  {21,  7, REVERB_STONECORRIDOR, CLOCK_NONE},
  {27, 13, REVERB_STONECORRIDOR, CLOCK_NONE},
  {27, 30, REVERB_STONECORRIDOR, CLOCK_NONE},
  {26, 41, REVERB_STONECORRIDOR, CLOCK_NONE},
  {13, 17, REVERB_STONECORRIDOR, CLOCK_NONE},
  {16, 15, REVERB_STONEROOM,     CLOCK_NONE},
  {11, 12, REVERB_STONEROOM,     CLOCK_NONE},
  {13,  6, REVERB_STONEROOM,     CLOCK_NONE},
  { 6,  9, REVERB_STONEROOM,     CLOCK_NONE},
  { 6, 10, REVERB_STONEROOM,     CLOCK_NONE},
  { 6, 11, REVERB_STONEROOM,     CLOCK_NONE},
  {28, 30, REVERB_CAVE,          CLOCK_NONE},
  { 5, 10, REVERB_PSYCHOTIC,     CLOCK_NONE},
  {28, 13, REVERB_PSYCHOTIC,     CLOCK_NONE},
  {26, 42, REVERB_OFF,           CLOCK_NONE},
};
static const int REVERBCELLCOUNT = 29;
static_assert(sizeof reverbcells / sizeof reverbcells[0] == REVERBCELLCOUNT, "reverb cell table");

void place_sound(int i, float x, float y) {
  placedarrived(i);
  FMOD_System_PlaySound(fmod_system, FMOD_CHANNEL_REUSE, fmod_sound[i], true, &sound_channel[i]);
  joinvolumegroup(sound_channel[i], VOLUME_EFFECTS);
  FMOD_VECTOR pos = {x, y, 0};
  FMOD_VECTOR still = {0, 0, 0};
  FMOD_Channel_Set3DAttributes(sound_channel[i], &pos, &still);
  if (i == SOUND_PRISONER) FMOD_Channel_SetVolume(sound_channel[i], prisonerlevel());
  captionplace(i, x, y);
}

void activate_sound(int i) {
  placedarrived(i);
  FMOD_Channel_SetPaused(sound_channel[i], false);
  captionstart(FAMILY_PLACED, i);
}

void deactivate_sound(int i) {
  FMOD_Channel_Stop(sound_channel[i]);
  captionstop(FAMILY_PLACED, i);
}

void set_playerpos(float x, float y, float dx, float dy) {
  listenerpos.x = x;
  listenerpos.y = y;
  forward.x = -dx;  // the library's forward is the negated facing, so its right is the camera plane
  forward.y = -dy;
  FMOD_System_Set3DListenerAttributes(fmod_system, 0, &listenerpos, &vel, &forward, &up);
  FMOD_System_Update(fmod_system);

  int cx = int(x), cy = int(y);
  for (const ReverbCell& cell : reverbcells) {
    if (cell.x != cx || cell.y != cy) continue;
    if (set_reverb(cell.type)) {
      if (cell.clock == CLOCK_START) {
        place_sound(1, CLOCKX, CLOCKY);
        activate_sound(1);
      } else if (cell.clock == CLOCK_STOP) {
        deactivate_sound(1);
      }
    }
    break;
  }
}

void sound_boxopen(bool open) {
  if (open == boxopen) return;
  boxopen = open;
  soundlib_channel_ramp(sound_channel[SOUND_PRISONER], prisonerlevel(), STEPBACKSECONDS);
}

void sound_walk(bool walking) { FMOD_Channel_SetPaused(effect_walkchannel, !walking); }

void set_player(int p) {
  // player still names the outgoing protagonist here, so set_reverb records into its entry.
  if (p != player) set_reverb(p == 0 ? ReverbType(oldreverb[0]) : REVERB_ROOM);
  player = p;
  FMOD_Channel_Stop(effect_walkchannel);
  FMOD_System_PlaySound(fmod_system, FMOD_CHANNEL_FREE, fmod_walk[p], true, &effect_walkchannel);
  joinvolumegroup(effect_walkchannel, VOLUME_EFFECTS);
  FMOD_Channel_SetVolume(effect_walkchannel, WALKVOLUME);
}
