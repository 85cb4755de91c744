// Reverb: the game's presets through our I3DL2 to EAX mapping, clamping EFX accepts, and the tails heard.
#include <AL/efx-presets.h>
#include <gtest/gtest.h>

#include <functional>

#include "audio/audio.h"
#include "test_soundlib_util.h"
#include "testutil.h"

namespace {

// Checks the reverb at two levels: the pure conversion by soundlib_reverb_to_eax, and the values
// read back through info_of after a live system has taken the same preset. This helper compares
// the two property structs field by field, and the preset and clamp tests depend on that pairing
// to tell a mapping error from a refused value. The last two tests ignore parameters and measure
// rendered audio instead. They play noise through the fixture's headless stereo system and compare
// RMS levels over distance and over time.
void expect_same(const SoundlibEaxReverb& e, const EFXEAXREVERBPROPERTIES& r, const char* what) {
  // The tolerance has an absolute and a relative part, so one rule suits gains near zero and
  // frequencies in the thousands: 0.0002 at a value of 1, about 0.5 at 5000.
  auto near = [&](float a, float b, const char* field) {
    EXPECT_NEAR(a, b, 1e-4 + 1e-4 * std::fabs(b)) << what << " " << field;
  };
  near(e.density, r.flDensity, "density");
  near(e.diffusion, r.flDiffusion, "diffusion");
  near(e.gain, r.flGain, "gain");
  near(e.gainhf, r.flGainHF, "gainhf");
  near(e.gainlf, r.flGainLF, "gainlf");
  near(e.decaytime, r.flDecayTime, "decaytime");
  near(e.decayhfratio, r.flDecayHFRatio, "decayhfratio");
  near(e.decaylfratio, r.flDecayLFRatio, "decaylfratio");
  near(e.reflectionsgain, r.flReflectionsGain, "reflectionsgain");
  near(e.reflectionsdelay, r.flReflectionsDelay, "reflectionsdelay");
  near(e.latereverbgain, r.flLateReverbGain, "latereverbgain");
  near(e.latereverbdelay, r.flLateReverbDelay, "latereverbdelay");
  for (int i = 0; i < 3; i++) {
    near(e.reflectionspan[i], r.flReflectionsPan[i], "reflectionspan");
    near(e.latereverbpan[i], r.flLateReverbPan[i], "latereverbpan");
  }
  near(e.echotime, r.flEchoTime, "echotime");
  near(e.echodepth, r.flEchoDepth, "echodepth");
  near(e.modulationtime, r.flModulationTime, "modulationtime");
  near(e.modulationdepth, r.flModulationDepth, "modulationdepth");
  near(e.airabsorptiongainhf, r.flAirAbsorptionGainHF, "airabsorptiongainhf");
  near(e.hfreference, r.flHFReference, "hfreference");
  near(e.lfreference, r.flLFReference, "lfreference");
  near(e.roomrollofffactor, r.flRoomRolloffFactor, "roomrollofffactor");
  // An on/off integer, so it is compared exactly rather than through near.
  EXPECT_EQ(e.decayhflimit, r.iDecayHFLimit) << what << " decayhflimit";
}

// The standard environments, each with a room roll-off of the game's own.
struct PresetCase {
  // Doubles as the index into reverbpreset, so it picks the game preset that is compared with efx.
  ReverbType type;
  EFXEAXREVERBPROPERTIES efx;
  const char* name;
  // Written over the header's room roll-off before comparing; the other fields must match the
  // header as they are.
  float rolloff;
};
const PresetCase presets[] = {
  {REVERB_PLAIN,         EFX_REVERB_PRESET_PLAIN,         "PLAIN",         0.1f},
  {REVERB_CAVE,          EFX_REVERB_PRESET_CAVE,          "CAVE",          0.1f},
  {REVERB_ROOM,          EFX_REVERB_PRESET_ROOM,          "ROOM",          0.3f},
  {REVERB_FOREST,        EFX_REVERB_PRESET_FOREST,        "FOREST",        0.1f},
  {REVERB_HALLWAY,       EFX_REVERB_PRESET_HALLWAY,       "HALLWAY",       0.1f},
  {REVERB_STONECORRIDOR, EFX_REVERB_PRESET_STONECORRIDOR, "STONECORRIDOR", 0.1f},
  {REVERB_STONEROOM,     EFX_REVERB_PRESET_STONEROOM,     "STONEROOM",     0.1f},
  {REVERB_PSYCHOTIC,     EFX_REVERB_PRESET_PSYCHOTIC,     "PSYCHOTIC",     0.2f},
};

class Reverb : public ::testing::Test {
 protected:
  FMOD_SYSTEM* sys = nullptr;
  void SetUp() override {
    // The test device is put in place before the system is created and taken away only after its
    // release, so the system runs on it for its whole life.
    SoundlibTestDevice d = stereo_device();
    soundlib_use_test_device(&d);
    ASSERT_EQ(FMOD_System_Create(&sys), FMOD_OK);
    ASSERT_EQ(FMOD_System_Init(sys, 8, FMOD_INIT_NORMAL, nullptr), FMOD_OK);
  }
  void TearDown() override {
    FMOD_System_Release(sys);
    soundlib_use_test_device(nullptr);
  }
};

TEST_F(Reverb, PresetsAreTheStandardEnvironments) {
  // Iterates by value because the roll-off is patched into the case, while the table itself is
  // const.
  for (PresetCase c : presets) {
    c.efx.flRoomRolloffFactor = c.rolloff;
    expect_same(soundlib_reverb_to_eax(reverbpreset[c.type]), c.efx, c.name);
    // And EFX took every value: what the effect holds is the same.
    ASSERT_EQ(FMOD_System_SetReverbProperties(sys, &reverbpreset[c.type]), FMOD_OK);
    SoundlibInfo i = info_of(sys);
    EXPECT_TRUE(i.reverbon) << c.name;
    expect_same(i.reverb, c.efx, c.name);
  }
  // Runs with the last preset still active, so it proves that the off preset really switches the
  // reverb off.
  FMOD_System_SetReverbProperties(sys, &reverbpreset[REVERB_OFF]);
  EXPECT_FALSE(info_of(sys).reverbon);
}

// EFX refuses an out-of-range value and keeps the old one; clamped, the nearest allowed value lands.
struct ClampCase {
  const char* what;
  // Pushes one property out of range in a copy of the room preset.
  std::function<void(FMOD_REVERB_PROPERTIES&)> change;
  // Reads back the one converted field that the change should affect.
  std::function<float(const SoundlibEaxReverb&)> field;
  float expected;
};

TEST_F(Reverb, OutOfRangeValuesAreClampedNotRefused) {
  // Levels are in hundredths of a decibel and become linear gains: Reflections 1000 is
  // 10^(1000/2000), about 3.162, just over the 3.16 limit. AirAbsorptionHF -100 gives about 0.891,
  // just under the 0.892 floor.
  const ClampCase cases[] = {
    {"reflections +10 dB", [](FMOD_REVERB_PROPERTIES& p) { p.Reflections = 1000; },
     [](const SoundlibEaxReverb& e) { return e.reflectionsgain; }, 3.16f},
    {"late reverb +25 dB", [](FMOD_REVERB_PROPERTIES& p) { p.Reverb = 2500; },
     [](const SoundlibEaxReverb& e) { return e.latereverbgain; }, 10.0f},
    {"air absorption -1 dB", [](FMOD_REVERB_PROPERTIES& p) { p.AirAbsorptionHF = -100; },
     [](const SoundlibEaxReverb& e) { return e.airabsorptiongainhf; }, 0.892f},
    {"late delay 0.2 s", [](FMOD_REVERB_PROPERTIES& p) { p.ReverbDelay = 0.2f; },
     [](const SoundlibEaxReverb& e) { return e.latereverbdelay; }, 0.1f},
    {"reflections delay 0.5 s", [](FMOD_REVERB_PROPERTIES& p) { p.ReflectionsDelay = 0.5f; },
     [](const SoundlibEaxReverb& e) { return e.reflectionsdelay; }, 0.3f},
    {"decay 30 s", [](FMOD_REVERB_PROPERTIES& p) { p.DecayTime = 30; },
     [](const SoundlibEaxReverb& e) { return e.decaytime; }, 20.0f},
    {"huge room", [](FMOD_REVERB_PROPERTIES& p) { p.EnvSize = 100; },
     [](const SoundlibEaxReverb& e) { return e.density; }, 1.0f},
    {"echo 10 ms", [](FMOD_REVERB_PROPERTIES& p) { p.EchoTime = 0.01f; },
     [](const SoundlibEaxReverb& e) { return e.echotime; }, 0.075f},
    {"modulation 10 ms", [](FMOD_REVERB_PROPERTIES& p) { p.ModulationTime = 0.01f; },
     [](const SoundlibEaxReverb& e) { return e.modulationtime; }, 0.04f},
    {"HF reference 100 Hz", [](FMOD_REVERB_PROPERTIES& p) { p.HFReference = 100; },
     [](const SoundlibEaxReverb& e) { return e.hfreference; }, 1000.0f},
  };
  for (const ClampCase& c : cases) {
    // A different preset first, so a refused value would show as the old one.
    FMOD_System_SetReverbProperties(sys, &reverbpreset[REVERB_PSYCHOTIC]);
    // A copy, so the out-of-range value stays out of the shared preset table and out of the later
    // cases.
    FMOD_REVERB_PROPERTIES p = reverbpreset[REVERB_ROOM];
    c.change(p);
    EXPECT_FLOAT_EQ(c.field(soundlib_reverb_to_eax(p)), c.expected) << c.what;
    FMOD_System_SetReverbProperties(sys, &p);
    EXPECT_FLOAT_EQ(c.field(info_of(sys).reverb), c.expected) << c.what << ", as the effect holds it";
  }
}

// One reverb serves a whole area, so its echo must fall with distance too for nearer to sound
// nearer: a placed noise loop 8 units away is at least 4 dB under the same at 3 units, in every room.
TEST_F(Reverb, PlacedSoundsFallWithDistanceInEveryRoom) {
  std::string dir = scratchdir("soundlib_reverb_distance");
  ASSERT_TRUE(write_tone(dir + "/noise.wav", 1.0, 0, 0.3));
  FMOD_SOUND* noise = nullptr;
  ASSERT_EQ(FMOD_System_CreateSound(sys, (dir + "/noise.wav").c_str(), FMOD_3D | FMOD_SOFTWARE, nullptr, &noise),
            FMOD_OK);
  // The file lasts 1 second but each measurement renders 2.5, so the noise has to loop.
  FMOD_Sound_SetMode(noise, FMOD_LOOP_NORMAL);
  FMOD_Sound_Set3DMinMaxDistance(noise, 0.5f, 10000.0f);
  FMOD_System_Set3DSettings(sys, 1.0f, 0.5f, 1.0f);
  FMOD_VECTOR here = {40.5f, 40.5f, 0}, still = {0, 0, 0}, forward = {1, 0, 0}, up = {0, 0, 1};
  FMOD_System_Set3DListenerAttributes(sys, 0, &here, &still, &forward, &up);
  // Returns the steady level in dB of the noise placed d units straight behind the listener;
  // staying on that axis means only distance changes between calls.
  auto level = [&](float d) {
    FMOD_CHANNEL* ch = nullptr;
    // Started paused so that the position is set before any of it is rendered.
    FMOD_System_PlaySound(sys, FMOD_CHANNEL_FREE, noise, true, &ch);
    FMOD_VECTOR at = {40.5f - d, 40.5f, 0};
    FMOD_Channel_Set3DAttributes(ch, &at, &still);
    FMOD_Channel_SetPaused(ch, false);
    render(sys, 0.5);  // the echo builds up
    double db = 20 * std::log10(render(sys, 2.0).rms());
    // Without this the loop would keep playing into the next measurement.
    FMOD_Channel_Stop(ch);
    return db;
  };
  for (const PresetCase& c : presets) {
    FMOD_System_SetReverbProperties(sys, &reverbpreset[c.type]);
    double near = level(3.0f), far = level(8.0f);
    // Inverse distance alone would give 20*log10(8/3), about 8.5 dB; an echo of constant level
    // would shrink that gap. If both levels were silent the difference would be NaN, which fails
    // too.
    EXPECT_GE(near - far, 4.0) << c.name;
    FMOD_System_SetReverbProperties(sys, &reverbpreset[REVERB_OFF]);
    render(sys, 0.1);
  }
}

// A short burst, then how much of the reverb tail is left in a window after it.
TEST_F(Reverb, TailsFollowThePresetInForce) {
  std::string dir = scratchdir("soundlib_reverb_tail");
  ASSERT_TRUE(write_tone(dir + "/burst.wav", 0.05, 0, 0.5));
  FMOD_SOUND* burst = nullptr;
  ASSERT_EQ(FMOD_System_CreateSound(sys, (dir + "/burst.wav").c_str(), FMOD_2D, nullptr, &burst), FMOD_OK);
  FMOD_Sound_SetMode(burst, FMOD_LOOP_OFF);
  struct Tail {
    double early, late;  // 0.15..0.5 s and 0.6..1.2 s after the start
  };
  // Passing null keeps whatever reverb is in force. Calls share one system, so their order
  // matters.
  auto tail = [&](const FMOD_REVERB_PROPERTIES* preset) {
    if (preset) FMOD_System_SetReverbProperties(sys, preset);
    FMOD_CHANNEL* ch = nullptr;
    EXPECT_EQ(FMOD_System_PlaySound(sys, FMOD_CHANNEL_FREE, burst, false, &ch), FMOD_OK);
    Mix m = render(sys, 1.5);
    // The first 40 ms lie inside the 50 ms burst; this guards against a silent render passing the
    // checks for silence.
    EXPECT_GT(m.rms(0, m.rate / 25), 0.1) << "the burst itself";
    // Multiplies before dividing, since 15 / 100 alone is 0 in integers. At 44100 Hz the windows
    // are frames 6615 to 22050 and 26460 to 52920, inside the 66150 rendered; rms does no bounds
    // check.
    return Tail{m.rms(m.rate * 15 / 100, m.rate / 2), m.rms(m.rate * 6 / 10, m.rate * 12 / 10)};
  };
  // Must come first, before any preset has been set on this system.
  Tail initial = tail(nullptr);
  EXPECT_LT(initial.early, SILENT) << "no reverb until a preset is set";
  Tail cave = tail(&reverbpreset[REVERB_CAVE]);
  EXPECT_GT(cave.early, 0.01);
  EXPECT_GT(cave.late, 0.001);
  // The cave's 2.91 s decay outlasts the 1.5 s render, so switching off must also silence what is
  // still ringing.
  Tail off = tail(&reverbpreset[REVERB_OFF]);
  EXPECT_LT(off.early, SILENT);
  EXPECT_LT(off.late, SILENT);
  Tail again = tail(&reverbpreset[REVERB_CAVE]);
  EXPECT_NEAR(again.early, cave.early, 0.2 * cave.early) << "switched back on";
  Tail room = tail(&reverbpreset[REVERB_ROOM]);  // 0.4 s decay against the cave's 2.91 s
  EXPECT_GT(room.early, SILENT);
  // A 60 dB decay in 0.4 s leaves the room about 90 dB down at 0.6 s, the cave only about 12 dB.
  EXPECT_LT(room.late, 0.1 * cave.late);
}

}  // namespace
