// Reverb presets, the doorway cells that switch them, and the reverb remembered per protagonist.
#include "audio/audio.h"

int player = 0;
int oldreverb[2] = {REVERB_PLAIN, REVERB_ROOM};

#define NOPAN {0.0f, 0.0f, 0.0f}
// Instance, Environment, EnvSize, EnvDiffusion, Room, RoomHF, RoomLF, DecayTime, DecayHFRatio, DecayLFRatio,
// Reflections, ReflectionsDelay, ReflectionsPan, Reverb, ReverbDelay, ReverbPan, EchoTime, EchoDepth,
// ModulationTime, ModulationDepth, AirAbsorptionHF, HFReference, LFReference, RoomRolloffFactor, Diffusion,
// Density, Flags
const FMOD_REVERB_PROPERTIES reverbpreset[] = {
  {0, -1,  7.5f, 1.0f,  -10000, -10000, 0, 1.0f,  1.0f,  1.0f, -2602, 0.007f, NOPAN,   200, 0.011f, NOPAN, 0.25f,  0.0f, 0.25f, 0.0f, -5.0f, 5000.0f, 250.0f, 0.0f,   0.0f,   0.0f, 0x33F},  // OFF
  {0, 19, 42.5f, 0.21f, -1000,  -2000,  0, 1.49f, 0.5f,  1.0f, -2466, 0.179f, NOPAN, -1926, 0.1f,   NOPAN, 0.25f,  1.0f, 0.25f, 0.0f, -5.0f, 5000.0f, 250.0f, 0.1f,  21.0f, 100.0f, 0x3F},   // PLAIN
  {0,  8, 14.6f, 1.0f,  -1000,  0,      0, 2.91f, 1.3f,  1.0f,  -602, 0.015f, NOPAN,  -302, 0.022f, NOPAN, 0.25f,  0.0f, 0.25f, 0.0f, -5.0f, 5000.0f, 250.0f, 0.1f, 100.0f, 100.0f, 0x1F},   // CAVE
  {0,  2,  1.9f, 1.0f,  -1000,  -454,   0, 0.4f,  0.83f, 1.0f, -1646, 0.002f, NOPAN,    53, 0.003f, NOPAN, 0.25f,  0.0f, 0.25f, 0.0f, -5.0f, 5000.0f, 250.0f, 0.3f, 100.0f, 100.0f, 0x3F},   // ROOM
  {0, 15, 38.0f, 0.3f,  -1000,  -3300,  0, 1.49f, 0.54f, 1.0f, -2560, 0.162f, NOPAN,  -229, 0.088f, NOPAN, 0.125f, 1.0f, 0.25f, 0.0f, -5.0f, 5000.0f, 250.0f, 0.1f,  79.0f, 100.0f, 0x3F},   // FOREST
  {0, 12,  1.8f, 1.0f,  -1000,  -300,   0, 1.49f, 0.59f, 1.0f, -1219, 0.007f, NOPAN,   441, 0.011f, NOPAN, 0.25f,  0.0f, 0.25f, 0.0f, -5.0f, 5000.0f, 250.0f, 0.1f, 100.0f, 100.0f, 0x3F},   // HALLWAY
  {0, 13, 13.5f, 1.0f,  -1000,  -237,   0, 2.7f,  0.79f, 1.0f, -1214, 0.013f, NOPAN,   395, 0.02f,  NOPAN, 0.25f,  0.0f, 0.25f, 0.0f, -5.0f, 5000.0f, 250.0f, 0.1f, 100.0f, 100.0f, 0x3F},   // STONECORRIDOR
  {0,  5, 11.6f, 1.0f,  -1000,  -300,   0, 2.31f, 0.64f, 1.0f,  -711, 0.012f, NOPAN,    83, 0.017f, NOPAN, 0.25f,  0.0f, 0.25f, 0.0f, -5.0f, 5000.0f, 250.0f, 0.1f, 100.0f, 100.0f, 0x3F},   // STONEROOM
  {0, 25,  1.0f, 0.5f,  -1000,  -151,   0, 7.56f, 0.91f, 1.0f,  -626, 0.02f,  NOPAN,   774, 0.03f,  NOPAN, 0.25f,  0.0f, 4.0f,  1.0f, -5.0f, 5000.0f, 250.0f, 0.2f, 100.0f, 100.0f, 0x1F},   // PSYCHOTIC
};
#undef NOPAN
// The room roll-off makes a placed sound's echo fall with distance too, so that nearer still sounds
// nearer where one reverb serves a whole area: measured, 0.1 takes 5 to 8.5 dB off from 3 to 8
// units in every room, and the chamber's dense echo needs 0.2 for 6.7 dB. The bedroom takes 0.3:
// there the echo of newer OpenAL Soft reverbs comes in from both sides, and would pull the clock
// across to the middle of the room.
static_assert(sizeof reverbpreset / sizeof reverbpreset[0] == REVERBCOUNT, "one preset per ReverbType");

void resetreverb() {
  player = 0;
  oldreverb[0] = REVERB_PLAIN;
  oldreverb[1] = REVERB_ROOM;
}

bool set_reverb(ReverbType type) {
  if (type == oldreverb[player]) return false;
  oldreverb[player] = type;
  FMOD_REVERB_PROPERTIES prop = reverbpreset[type];
  FMOD_System_SetReverbProperties(fmod_system, &prop);
  return true;
}
