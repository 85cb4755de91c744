// The player's volumes and the ducking under voices, kept as channel groups of the sound library.
#include <initializer_list>

#include "audio/audio.h"

// How far music and effects step back under a voice, and how fast: slow enough not to pump.
static const float DUCKGAIN = 0.56f;  // -5 dB
static const float DUCKATTACK = 0.15f, DUCKRELEASE = 0.3f;

static int levels[VOLUMEGROUPCOUNT] = {10, 10, 10, 10};
static bool ducking = true;
static FMOD_CHANNELGROUP* groups[VOLUMEGROUPCOUNT] = {};
static FMOD_SYSTEM* groupsystem = nullptr;  // the system the groups belong to

float volumegain(int level) {
  if (level <= 0) return 0.0f;
  if (level >= 10) return 1.0f;
  float k = float(level) / 10.0f;
  return k * k;
}

static void applyducking() {
  float gain = ducking ? DUCKGAIN : 1.0f;
  for (VolumeGroup g : {VOLUME_MUSIC, VOLUME_EFFECTS})
    soundlib_group_duck(groups[g], groups[VOLUME_VOICES], gain, DUCKATTACK, DUCKRELEASE);
}

void initvolumegroups() {
  groupsystem = fmod_system;
  if (FMOD_System_GetMasterChannelGroup(fmod_system, &groups[VOLUME_MASTER]) != FMOD_OK) return;
  for (int g = VOLUME_MUSIC; g < VOLUMEGROUPCOUNT; g++) FMOD_System_CreateChannelGroup(fmod_system, nullptr, &groups[g]);
  for (int g = 0; g < VOLUMEGROUPCOUNT; g++) FMOD_ChannelGroup_SetVolume(groups[g], volumegain(levels[g]));
  applyducking();
}

// Start-up makes the groups; a system made some other way (a tool, a test) gets them on first use.
static void makegroups() {
  if (groupsystem != fmod_system) initvolumegroups();
}

void setvolume(VolumeGroup group, int level) {
  if (group < 0 || group >= VOLUMEGROUPCOUNT) return;
  levels[group] = level < 0 ? 0 : level > 10 ? 10 : level;
  if (!fmod_system) return;
  makegroups();
  FMOD_ChannelGroup_SetVolume(groups[group], volumegain(levels[group]));
}

int getvolume(VolumeGroup group) { return group >= 0 && group < VOLUMEGROUPCOUNT ? levels[group] : 10; }

void setmusicducking(bool on) {
  ducking = on;
  if (!fmod_system) return;
  makegroups();
  applyducking();
}

void joinvolumegroup(FMOD_CHANNEL* channel, VolumeGroup group) {
  if (!fmod_system || !channel) return;
  makegroups();
  FMOD_Channel_SetChannelGroup(channel, groups[group]);
}
