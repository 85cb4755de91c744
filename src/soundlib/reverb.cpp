// Reverb: I3DL2 environment records turned into the EAX reverb of one effect slot that every source feeds.
#include <algorithm>
#include <cmath>

#include "soundlib/internal.h"

#if SOUNDLIB_WEB
// No effects in the browser: every reverb cell plays dry.
namespace soundlib {
// Switches an environment reverb on or off and reports its settings. With effects available, a
// record is converted to clamped EAX values, these are written to the system's one effect object,
// and the effect is then attached to the slot. Reading goes back to the effect object, not to the
// record, so it shows what EFX accepted. In the browser, applying just clears the reverbon flag
// and reading gives an empty result. The AL calls act on the current context, and nothing here
// selects it, so the caller must do so first.
void apply_reverb(System* s, const FMOD_REVERB_PROPERTIES&) { s->reverbon = false; }
SoundlibEaxReverb read_reverb(System*) { return SoundlibEaxReverb{}; }
}  // namespace soundlib
#else

namespace {

// Level to linear amplitude: 2000 millibels are 20 dB, a factor of ten. So 0 gives 1.0, -2000
// gives 0.1 and -10000 gives 0.00001.
float millibels(float mb) { return std::pow(10.0f, mb / 2000.0f); }
float clamp(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }

}  // namespace

// EFX refuses an out-of-range value and keeps the old one, so every value is clamped here.
SoundlibEaxReverb soundlib_reverb_to_eax(const FMOD_REVERB_PROPERTIES& p) {
  // Fields that are levels in the record pass through millibels before the clamp; times, ratios
  // and frequencies are clamped as they are.
  SoundlibEaxReverb e;
  // Density grows with the cube of the environment size: a size of 2 gives 8 / 16 = 0.5, and from
  // about 2.52 upwards it stays at 1.
  e.density = clamp(std::min(p.EnvSize * p.EnvSize * p.EnvSize / 16.0f, 1.0f), AL_EAXREVERB_MIN_DENSITY,
                    AL_EAXREVERB_MAX_DENSITY);
  // Diffusion comes from EnvDiffusion and density from EnvSize; the record's own Diffusion and
  // Density fields are not read.
  e.diffusion = clamp(p.EnvDiffusion, AL_EAXREVERB_MIN_DIFFUSION, AL_EAXREVERB_MAX_DIFFUSION);
  // A Room of -1000 becomes 10^-0.5, about 0.316. The upper limit of this gain is 1, so a level
  // above 0 has no further effect.
  e.gain = clamp(millibels(float(p.Room)), AL_EAXREVERB_MIN_GAIN, AL_EAXREVERB_MAX_GAIN);
  e.gainhf = clamp(millibels(float(p.RoomHF)), AL_EAXREVERB_MIN_GAINHF, AL_EAXREVERB_MAX_GAINHF);
  e.gainlf = clamp(millibels(float(p.RoomLF)), AL_EAXREVERB_MIN_GAINLF, AL_EAXREVERB_MAX_GAINLF);
  e.decaytime = clamp(p.DecayTime, AL_EAXREVERB_MIN_DECAY_TIME, AL_EAXREVERB_MAX_DECAY_TIME);
  e.decayhfratio = clamp(p.DecayHFRatio, AL_EAXREVERB_MIN_DECAY_HFRATIO, AL_EAXREVERB_MAX_DECAY_HFRATIO);
  e.decaylfratio = clamp(p.DecayLFRatio, AL_EAXREVERB_MIN_DECAY_LFRATIO, AL_EAXREVERB_MAX_DECAY_LFRATIO);
  // Unlike the room gains, reflections may be amplified, but only up to 3.16: a level of 1000
  // converts to 3.162 and is cut to that limit.
  e.reflectionsgain = clamp(millibels(float(p.Reflections)), AL_EAXREVERB_MIN_REFLECTIONS_GAIN,
                            AL_EAXREVERB_MAX_REFLECTIONS_GAIN);
  e.reflectionsdelay = clamp(p.ReflectionsDelay, AL_EAXREVERB_MIN_REFLECTIONS_DELAY,
                             AL_EAXREVERB_MAX_REFLECTIONS_DELAY);
  e.latereverbgain = clamp(millibels(float(p.Reverb)), AL_EAXREVERB_MIN_LATE_REVERB_GAIN,
                           AL_EAXREVERB_MAX_LATE_REVERB_GAIN);
  e.latereverbdelay = clamp(p.ReverbDelay, AL_EAXREVERB_MIN_LATE_REVERB_DELAY, AL_EAXREVERB_MAX_LATE_REVERB_DELAY);
  // A pan vector longer than one is refused too.
  for (int side = 0; side < 2; side++) {
    const float* in = side ? p.ReverbPan : p.ReflectionsPan;
    float* out = side ? e.latereverbpan : e.reflectionspan;
    float len = std::sqrt(in[0] * in[0] + in[1] * in[1] + in[2] * in[2]);
    // Only vectors that are too long are scaled, which keeps their direction: (3, 0, 4) has length
    // 5 and becomes (0.6, 0, 0.8). Shorter ones keep their length, and a zero vector takes the
    // factor 1, so there is no division by zero.
    float k = len > 1.0f ? 1.0f / len : 1.0f;
    for (int i = 0; i < 3; i++) out[i] = in[i] * k;
  }
  e.echotime = clamp(p.EchoTime, AL_EAXREVERB_MIN_ECHO_TIME, AL_EAXREVERB_MAX_ECHO_TIME);
  e.echodepth = clamp(p.EchoDepth, AL_EAXREVERB_MIN_ECHO_DEPTH, AL_EAXREVERB_MAX_ECHO_DEPTH);
  e.modulationtime = clamp(p.ModulationTime, AL_EAXREVERB_MIN_MODULATION_TIME, AL_EAXREVERB_MAX_MODULATION_TIME);
  e.modulationdepth = clamp(p.ModulationDepth, AL_EAXREVERB_MIN_MODULATION_DEPTH,
                            AL_EAXREVERB_MAX_MODULATION_DEPTH);
  // This level is a float in the record already and is small: -5 millibels gives about 0.994.
  e.airabsorptiongainhf = clamp(millibels(p.AirAbsorptionHF), AL_EAXREVERB_MIN_AIR_ABSORPTION_GAINHF,
                                AL_EAXREVERB_MAX_AIR_ABSORPTION_GAINHF);
  e.hfreference = clamp(p.HFReference, AL_EAXREVERB_MIN_HFREFERENCE, AL_EAXREVERB_MAX_HFREFERENCE);
  e.lfreference = clamp(p.LFReference, AL_EAXREVERB_MIN_LFREFERENCE, AL_EAXREVERB_MAX_LFREFERENCE);
  e.roomrollofffactor = clamp(p.RoomRolloffFactor, AL_EAXREVERB_MIN_ROOM_ROLLOFF_FACTOR,
                              AL_EAXREVERB_MAX_ROOM_ROLLOFF_FACTOR);
  e.decayhflimit = (p.Flags & FMOD_REVERB_FLAGS_DECAYHFLIMIT) ? 1 : 0;
  return e;
}

namespace soundlib {

void apply_reverb(System* s, const FMOD_REVERB_PROPERTIES& prop) {
  // Any negative environment counts as off, and the rest of the record is ignored. Only the slot
  // is emptied: the effect object keeps its last values, so read_reverb still returns them while
  // reverbon is false.
  if (prop.Environment < 0) {
    alAuxiliaryEffectSloti(s->slot, AL_EFFECTSLOT_EFFECT, AL_EFFECT_NULL);
    s->reverbon = false;
    return;
  }
  SoundlibEaxReverb e = soundlib_reverb_to_eax(prop);
  ALuint fx = s->effect;
  // These calls change the effect object alone. The slot plays on with its earlier copy until the
  // attach below, so it takes all the new values in one step.
  alEffectf(fx, AL_EAXREVERB_DENSITY, e.density);
  alEffectf(fx, AL_EAXREVERB_DIFFUSION, e.diffusion);
  alEffectf(fx, AL_EAXREVERB_GAIN, e.gain);
  alEffectf(fx, AL_EAXREVERB_GAINHF, e.gainhf);
  alEffectf(fx, AL_EAXREVERB_GAINLF, e.gainlf);
  alEffectf(fx, AL_EAXREVERB_DECAY_TIME, e.decaytime);
  alEffectf(fx, AL_EAXREVERB_DECAY_HFRATIO, e.decayhfratio);
  alEffectf(fx, AL_EAXREVERB_DECAY_LFRATIO, e.decaylfratio);
  alEffectf(fx, AL_EAXREVERB_REFLECTIONS_GAIN, e.reflectionsgain);
  alEffectf(fx, AL_EAXREVERB_REFLECTIONS_DELAY, e.reflectionsdelay);
  alEffectfv(fx, AL_EAXREVERB_REFLECTIONS_PAN, e.reflectionspan);
  alEffectf(fx, AL_EAXREVERB_LATE_REVERB_GAIN, e.latereverbgain);
  alEffectf(fx, AL_EAXREVERB_LATE_REVERB_DELAY, e.latereverbdelay);
  alEffectfv(fx, AL_EAXREVERB_LATE_REVERB_PAN, e.latereverbpan);
  alEffectf(fx, AL_EAXREVERB_ECHO_TIME, e.echotime);
  alEffectf(fx, AL_EAXREVERB_ECHO_DEPTH, e.echodepth);
  alEffectf(fx, AL_EAXREVERB_MODULATION_TIME, e.modulationtime);
  alEffectf(fx, AL_EAXREVERB_MODULATION_DEPTH, e.modulationdepth);
  alEffectf(fx, AL_EAXREVERB_AIR_ABSORPTION_GAINHF, e.airabsorptiongainhf);
  alEffectf(fx, AL_EAXREVERB_HFREFERENCE, e.hfreference);
  alEffectf(fx, AL_EAXREVERB_LFREFERENCE, e.lfreference);
  alEffectf(fx, AL_EAXREVERB_ROOM_ROLLOFF_FACTOR, e.roomrollofffactor);
  // A boolean in EFX, so it is set through the integer call, not the float one.
  alEffecti(fx, AL_EAXREVERB_DECAY_HFLIMIT, e.decayhflimit);
  // The slot holds a copy of the effect: attach again so the change is heard.
  alAuxiliaryEffectSloti(s->slot, AL_EFFECTSLOT_EFFECT, ALint(fx));
  s->reverbon = true;
}

// Asks the effect object, not the slot, so the values are the last ones written even when the
// reverb has since been switched off.
SoundlibEaxReverb read_reverb(System* s) {
  // Zeroed first, because a query that fails leaves its target untouched and the field then reads
  // as 0.
  SoundlibEaxReverb e{};
  ALuint fx = s->effect;
  alGetEffectf(fx, AL_EAXREVERB_DENSITY, &e.density);
  alGetEffectf(fx, AL_EAXREVERB_DIFFUSION, &e.diffusion);
  alGetEffectf(fx, AL_EAXREVERB_GAIN, &e.gain);
  alGetEffectf(fx, AL_EAXREVERB_GAINHF, &e.gainhf);
  alGetEffectf(fx, AL_EAXREVERB_GAINLF, &e.gainlf);
  alGetEffectf(fx, AL_EAXREVERB_DECAY_TIME, &e.decaytime);
  alGetEffectf(fx, AL_EAXREVERB_DECAY_HFRATIO, &e.decayhfratio);
  alGetEffectf(fx, AL_EAXREVERB_DECAY_LFRATIO, &e.decaylfratio);
  alGetEffectf(fx, AL_EAXREVERB_REFLECTIONS_GAIN, &e.reflectionsgain);
  alGetEffectf(fx, AL_EAXREVERB_REFLECTIONS_DELAY, &e.reflectionsdelay);
  alGetEffectfv(fx, AL_EAXREVERB_REFLECTIONS_PAN, e.reflectionspan);
  alGetEffectf(fx, AL_EAXREVERB_LATE_REVERB_GAIN, &e.latereverbgain);
  alGetEffectf(fx, AL_EAXREVERB_LATE_REVERB_DELAY, &e.latereverbdelay);
  alGetEffectfv(fx, AL_EAXREVERB_LATE_REVERB_PAN, e.latereverbpan);
  alGetEffectf(fx, AL_EAXREVERB_ECHO_TIME, &e.echotime);
  alGetEffectf(fx, AL_EAXREVERB_ECHO_DEPTH, &e.echodepth);
  alGetEffectf(fx, AL_EAXREVERB_MODULATION_TIME, &e.modulationtime);
  alGetEffectf(fx, AL_EAXREVERB_MODULATION_DEPTH, &e.modulationdepth);
  alGetEffectf(fx, AL_EAXREVERB_AIR_ABSORPTION_GAINHF, &e.airabsorptiongainhf);
  alGetEffectf(fx, AL_EAXREVERB_HFREFERENCE, &e.hfreference);
  alGetEffectf(fx, AL_EAXREVERB_LFREFERENCE, &e.lfreference);
  alGetEffectf(fx, AL_EAXREVERB_ROOM_ROLLOFF_FACTOR, &e.roomrollofffactor);
  alGetEffecti(fx, AL_EAXREVERB_DECAY_HFLIMIT, &e.decayhflimit);
  return e;
}

}  // namespace soundlib

#endif
