// The sound library on OpenAL Soft: the rendered mix for position, distance, pause, streams; handles; devices.
#include <AL/alc.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <ostream>
#include <thread>

#include "test_soundlib_util.h"
#include "testutil.h"

namespace {

// Each test writes small tone files into its own scratch directory, plays them through the
// FMOD-style calls and measures the mix that render() pulls out of a test device, so results
// depend on rendered frames and not on wall-clock time. SetUp installs the test device before the
// system is created, and TearDown releases the system before removing that device. The helpers
// load a looping or one-shot sound, place the listener and start channels; the assertions then
// compare RMS levels over chosen stretches of the mix. Tests for device choice, process exit and
// error texts stand outside this fixture and make their own systems.
class Headless : public ::testing::Test {
 protected:
  std::string dir;
  FMOD_SYSTEM* sys = nullptr;

  void SetUp() override {
    dir = scratchdir(std::string("soundlib_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    SoundlibTestDevice d = stereo_device();
    soundlib_use_test_device(&d);
    // The test device has to be installed by now, because the system picks its output from here
    // on. The 3D settings are accepted after Init, unlike the speaker mode, buffer size and
    // format, which SettingsBelongBeforeInit shows being refused at that point.
    ASSERT_EQ(FMOD_System_Create(&sys), FMOD_OK);
    ASSERT_EQ(FMOD_System_Init(sys, 16, FMOD_INIT_NORMAL, nullptr), FMOD_OK);
    ASSERT_EQ(FMOD_System_Set3DSettings(sys, 1.0f, 0.5f, 1.0f), FMOD_OK);
  }
  void TearDown() override {
    // The system goes first, while its device is still installed. Clearing the device afterwards
    // keeps it from leaking into tests that want the real choice of output, such as Exit and
    // NoSoundCard.
    FMOD_System_Release(sys);
    soundlib_use_test_device(nullptr);
  }

  std::string fixture(const std::string& name, double seconds, double freq = 440, int channels = 1,
                      double amp = 0.5) {
    std::string path = dir + "/" + name;
    // EXPECT is used because an ASSERT cannot return out of a function that has a result. A failed
    // write is reported here with its path, and the test goes on to load whatever is there.
    EXPECT_TRUE(write_tone(path, seconds, freq, amp, channels)) << path;
    return path;
  }
  FMOD_SOUND* load(const std::string& path, FMOD_MODE mode, FMOD_MODE loop) {
    FMOD_SOUND* s = nullptr;
    EXPECT_EQ(FMOD_System_CreateSound(sys, path.c_str(), mode, nullptr, &s), FMOD_OK) << path;
    FMOD_Sound_SetMode(s, loop);
    // Sets the distances the 3D tests calculate with: full volume up to 0.5, then falling as 0.5 /
    // d. A source at distance 1 therefore plays at half level, which the thresholds in the reuse
    // and shared-file tests allow for.
    FMOD_Sound_Set3DMinMaxDistance(s, 0.5f, 10000.0f);
    return s;
  }
  // The listener as the game hands it over: forward is the negated facing.
  void listen(float x, float y, float dirx, float diry) {
    // Everything lies in the z = 0 plane with up along +z, so left and right follow from the
    // forward vector alone. Facing (-1, 0) is passed as forward (1, 0), which puts the listener's
    // right at (0, 1). The zero velocities leave no Doppler shift to disturb the tone.
    FMOD_VECTOR pos = {x, y, 0}, vel = {0, 0, 0}, fwd = {-dirx, -diry, 0}, up = {0, 0, 1};
    ASSERT_EQ(FMOD_System_Set3DListenerAttributes(sys, 0, &pos, &vel, &fwd, &up), FMOD_OK);
  }
  FMOD_CHANNEL* play_at(FMOD_SOUND* s, float x, float y) {
    FMOD_CHANNEL* ch = nullptr;
    // The channel starts paused, gets its position and is then released. Started unpaused, it
    // would be live before it had been placed.
    EXPECT_EQ(FMOD_System_PlaySound(sys, FMOD_CHANNEL_FREE, s, true, &ch), FMOD_OK);
    FMOD_VECTOR pos = {x, y, 0}, vel = {0, 0, 0};
    EXPECT_EQ(FMOD_Channel_Set3DAttributes(ch, &pos, &vel), FMOD_OK);
    EXPECT_EQ(FMOD_Channel_SetPaused(ch, false), FMOD_OK);
    return ch;
  }
  // For 2D sounds, which need no position and can start unpaused. A failed start is reported and
  // leaves the returned handle null, which later channel calls reject as invalid.
  FMOD_CHANNEL* play(FMOD_SOUND* s) {
    FMOD_CHANNEL* ch = nullptr;
    EXPECT_EQ(FMOD_System_PlaySound(sys, FMOD_CHANNEL_FREE, s, false, &ch), FMOD_OK);
    return ch;
  }
};

// Left and right of the ears must be left and right of the screen: the camera plane is (dirY, -dirX).
struct Heading {
  float dirx, diry;
  int filechannels;  // a stereo file played in 3D is folded to mono so it is positioned at all
};
// GoogleTest finds this overload by its argument type and prints the words in a failure message in
// place of the raw bytes of the struct. The other two PrintTo functions serve their parameter
// types the same way.
void PrintTo(const Heading& h, std::ostream* os) {
  *os << "facing (" << h.dirx << ", " << h.diry << "), " << h.filechannels << "-channel file";
}
class Sides : public Headless, public ::testing::WithParamInterface<Heading> {};

TEST_P(Sides, SourceAlongThePlaneIsHeardOnThatSide) {
  Heading h = GetParam();
  FMOD_SOUND* s = load(fixture("tone.wav", 0.5, 440, h.filechannels), FMOD_3D | FMOD_SOFTWARE, FMOD_LOOP_NORMAL);
  const float px = 20.5f, py = 30.5f;
  listen(px, py, h.dirx, h.diry);
  // The facing turned a quarter: (-1, 0) gives right (0, 1), and (0.6, 0.8) gives (0.8, -0.6). The
  // headings all have length 1, so the factor 2 below is also the distance from the listener.
  float rx = h.diry, ry = -h.dirx;  // the listener's right
  for (int side : {1, -1}) {
    FMOD_CHANNEL* ch = play_at(s, px + side * 2 * rx, py + side * 2 * ry);
    Mix m = render(sys, 0.2);
    // Output channel 0 is the left ear and 1 the right. The near ear must be more than twice as
    // loud, about 6 dB, so a swapped or centred picture fails on both sides.
    double left = m.rms(0, 0, m.frames()), right = m.rms(1, 0, m.frames());
    if (side > 0)
      EXPECT_GT(right, 2 * left) << "source on the right, left " << left << " right " << right;
    else
      EXPECT_GT(left, 2 * right) << "source on the left, left " << left << " right " << right;
    FMOD_Channel_Stop(ch);
  }
}

// A sound straight to one side still reaches the far ear, softer by about 10 dB at any distance.
TEST_P(Sides, FarEarHearsASideSoundSofter) {
  Heading h = GetParam();
  FMOD_SOUND* s = load(fixture("tone.wav", 0.5, 440, h.filechannels), FMOD_3D | FMOD_SOFTWARE, FMOD_LOOP_NORMAL);
  const float px = 20.5f, py = 30.5f;
  listen(px, py, h.dirx, h.diry);
  float rx = h.diry, ry = -h.dirx;
  // All three distances lie beyond the minimum of 0.5, so the overall level differs greatly
  // between them while the ratio between the ears must not. A sound panned fully to one side would
  // leave the far ear at zero, which the assertion before the logarithm catches.
  for (float d : {0.8f, 3.0f, 25.0f}) {
    FMOD_CHANNEL* ch = play_at(s, px + d * rx, py + d * ry);
    Mix m = render(sys, 0.2);
    double near = m.rms(1, 0, m.frames()), far = m.rms(0, 0, m.frames());
    ASSERT_GT(far, 0.0) << "silent in the far ear at " << d;
    // Converts the amplitude ratio to decibels. The accepted 8 to 12 dB means the near ear is
    // about 2.5 to 4 times as loud as the far one; a ratio of 3.16 is exactly 10 dB.
    double down = 20 * std::log10(near / far);
    EXPECT_GE(down, 8.0) << "at distance " << d;
    EXPECT_LE(down, 12.0) << "at distance " << d;
    FMOD_Channel_Stop(ch);
  }
}

INSTANTIATE_TEST_SUITE_P(Headings, Sides,
                         ::testing::Values(Heading{-1, 0, 1}, Heading{1, 0, 1}, Heading{0, 1, 1}, Heading{0, -1, 1},
                                           Heading{0.6f, 0.8f, 1}, Heading{-1, 0, 2}, Heading{0, 1, 2}));

// Inverse roll-off: full volume up to the minimum distance 0.5, then 0.5 / d.
TEST_F(Headless, LoudnessFallsAsMinDistanceOverDistance) {
  FMOD_SOUND* s = load(fixture("tone.wav", 0.5), FMOD_3D | FMOD_SOFTWARE, FMOD_LOOP_NORMAL);
  // Facing (-1, 0) makes forward +x, so sources at 50 + d are dead ahead. Both ears then get the
  // same share at each distance and the overall RMS shows the roll-off alone.
  listen(50, 50, -1, 0);
  auto level = [&](float d) {
    FMOD_CHANNEL* ch = play_at(s, 50 + d, 50);  // straight along the listener's forward
    double r = render(sys, 0.2).rms();
    FMOD_Channel_Stop(ch);
    render(sys, SETTLESECONDS);  // the next level starts from silence
    return r;
  };
  // The level at exactly the minimum distance is the reference for the rest, so the absolute
  // loudness of the fixture and of the panning cancels out.
  double full = level(0.5f);
  ASSERT_GT(full, 0.05);
  struct Case {
    float d;
    double gain;
  };
  // The first two distances are inside the minimum and must be no louder than the reference.
  // Beyond it the gain is 0.5 / d, for example 0.5 / 8 = 0.0625. The tolerance is 3 % of the gain
  // plus a small constant, which at 0.0625 comes to about 0.0039.
  for (Case c : {Case{0.1f, 1.0}, Case{0.3f, 1.0}, Case{1.0f, 0.5}, Case{2.0f, 0.25}, Case{8.0f, 0.0625}})
    EXPECT_NEAR(level(c.d) / full, c.gain, 0.03 * c.gain + 0.002) << "at distance " << c.d;
}

TEST_F(Headless, PausedChannelIsSilentAndResumes) {
  FMOD_SOUND* s = load(fixture("tone.wav", 0.5), FMOD_2D | FMOD_SOFTWARE, FMOD_LOOP_NORMAL);
  FMOD_CHANNEL* ch = nullptr;
  ASSERT_EQ(FMOD_System_PlaySound(sys, FMOD_CHANNEL_FREE, s, true, &ch), FMOD_OK);
  EXPECT_LT(render(sys, 0.1).rms(), SILENT) << "started paused";
  FMOD_Channel_SetPaused(ch, false);
  EXPECT_GT(render(sys, 0.1).rms(), 0.1);
  FMOD_Channel_SetPaused(ch, true);
  Mix m = render(sys, 0.1);
  // Skips the fade-out that follows a pause: 512 frames at 44100 Hz are about 11.6 ms, past the 10
  // ms limit on a fade. The first check in this test needs no such skip, because a channel started
  // paused has nothing to fade.
  EXPECT_LT(m.rms(512, m.frames()), SILENT) << "paused again";
  // A paused channel still owns its slot and its handle stays valid, so silence must not be taken
  // for the end of playback.
  EXPECT_TRUE(soundlib_channel_alive(ch));
  FMOD_Channel_SetPaused(ch, false);
  EXPECT_GT(render(sys, 0.1).rms(), 0.1) << "resumed";
}

// A user stream's endless tone, as the speech worker gives samples.
int endless(void* phase, short* out, int frames) {
  // The phase is counted in cycles and kept by the caller, so each block continues where the last
  // one stopped and no step appears between blocks. One frame at 22050 Hz advances a 440 Hz tone
  // by about 0.02 cycles. Returning the full frame count keeps the stream from ending.
  double& p = *static_cast<double*>(phase);
  for (int i = 0; i < frames; i++, p += 440.0 / 22050) out[i] = short(16000 * std::sin(2 * M_PI * p));
  return frames;
}

// Stops, restarts over a playing channel and pauses fade out over 5 to 10 ms; a resume fades in.
// Looked at in 1 ms windows around the call, against the steady level before it.
TEST_F(Headless, StopsPausesAndRestartsFadeInsteadOfClicking) {
  FMOD_SOUND* s = load(fixture("tone.wav", 0.5), FMOD_2D | FMOD_SOFTWARE, FMOD_LOOP_NORMAL);
  FMOD_SOUND* streamed = load(fixture("tone.ogg", 0.5), FMOD_2D | FMOD_SOFTWARE | FMOD_CREATESTREAM, FMOD_LOOP_NORMAL);
  double phase = 0;
  // The user sound keeps a pointer to the local phase and writes through it whenever it is fed, so
  // that variable must outlive its playbacks. The loop below stops each channel and renders the
  // settling time before moving on.
  FMOD_CREATESOUNDEXINFO ex = {1, 22050, 1024, endless, &phase};
  FMOD_SOUND* user = nullptr;
  ASSERT_EQ(FMOD_System_CreateSound(sys, nullptr, FMOD_2D | FMOD_OPENUSER, &ex, &user), FMOD_OK);
  enum Action { STOP, PAUSE, REUSE };
  struct Case {
    const char* what;
    FMOD_SOUND* sound;
    Action action;
  };
  // The same limits are applied to a decoded sound, a file stream and a callback stream, since
  // each can reach its end by a different route. The sound is steady and endless in all cases, so
  // a drop in level can come from the action alone.
  for (Case c : {Case{"stop", s, STOP}, Case{"stop, streamed", streamed, STOP}, Case{"pause", s, PAUSE},
                 Case{"restart paused over it", s, REUSE}, Case{"restart streamed", streamed, REUSE},
                 Case{"a voice cut by the next", user, REUSE}, Case{"a voice stopped", user, STOP}}) {
    SCOPED_TRACE(c.what);
    FMOD_CHANNEL* ch = play(c.sound);
    double steady = render(sys, 0.1).rms();
    ASSERT_GT(steady, 0.1);
    if (c.action == STOP) FMOD_Channel_Stop(ch);
    if (c.action == PAUSE) FMOD_Channel_SetPaused(ch, true);
    // The replacement starts paused and is silent, so what is heard afterwards is purely the tail
    // of the old playback. An audible restart would hide a cut.
    if (c.action == REUSE) FMOD_System_PlaySound(sys, FMOD_CHANNEL_REUSE, c.sound, true, &ch);
    Mix m = render(sys, 0.05);
    // One millisecond of frames, 44 at 44100 Hz. The checks below need a tail that is loud in the
    // first millisecond, still there in the fifth and gone after the tenth.
    int ms = m.rate / 1000;
    EXPECT_GT(m.rms(0, ms), 0.6 * steady) << "cut at once";
    EXPECT_GT(m.rms(4 * ms, 5 * ms), 0.02 * steady) << "over in less than 5 ms";
    // Each millisecond may be at most 5 % louder than the one before, so the fade has to run
    // steadily downwards. A level that dropped and came back would pass the end checks but fail
    // here.
    for (int k = 1; k < 8; k++) EXPECT_LE(m.rms(k * ms, (k + 1) * ms), m.rms((k - 1) * ms, k * ms) * 1.05) << k << " ms";
    EXPECT_LT(m.rms(10 * ms, m.frames()), SILENT) << "still heard after 10 ms";
    if (c.action == PAUSE) {
      // Resuming must ramp up too: under half the steady level in the first millisecond, and back
      // within 5 % of it after 10 ms.
      FMOD_Channel_SetPaused(ch, false);
      Mix back = render(sys, 0.05);
      EXPECT_LT(back.rms(0, ms), 0.5 * steady) << "resumed with a step";
      EXPECT_NEAR(back.rms(10 * ms, back.frames()), steady, 0.05 * steady) << "resumed";
    }
    // After the STOP cases this handle is already dead and the call just returns an error, which
    // is ignored. In the other cases it ends the paused or resumed channel so the next case begins
    // from silence.
    FMOD_Channel_Stop(ch);
    render(sys, SETTLESECONDS);
  }
}

// A group's volume scales its channels at once and leaves others alone; the master group scales all.
TEST_F(Headless, GroupVolumesScaleTheirChannels) {
  FMOD_SOUND* a = load(fixture("a.wav", 0.5, 440), FMOD_2D | FMOD_SOFTWARE, FMOD_LOOP_NORMAL);
  FMOD_SOUND* b = load(fixture("b.wav", 0.5, 660), FMOD_2D | FMOD_SOFTWARE, FMOD_LOOP_NORMAL);
  FMOD_CHANNELGROUP *group = nullptr, *master = nullptr;
  ASSERT_EQ(FMOD_System_CreateChannelGroup(sys, "group", &group), FMOD_OK);
  ASSERT_EQ(FMOD_System_GetMasterChannelGroup(sys, &master), FMOD_OK);
  // Two different frequencies are used so that their powers add: two equal tones together give
  // hypot(one, one), about 1.41 times one of them. With equal frequencies the sum would depend on
  // how the phases happened to line up.
  FMOD_CHANNEL* ina = play(a);
  ASSERT_EQ(FMOD_Channel_SetChannelGroup(ina, group), FMOD_OK);
  double one = render(sys, 0.2).rms();
  FMOD_CHANNEL* outb = play(b);
  double both = render(sys, 0.2).rms();
  FMOD_Channel_SetVolume(ina, 0.5f);
  struct Case {
    float groupvolume, mastervolume;
    double want;  // of both together
  };
  // The first tone is at half channel volume throughout. With the group at 0.5 it contributes
  // 0.25, so the pair gives hypot(0.25, 1), about 1.03 times one tone; with the master at 0.25 and
  // the group at 1 it is 0.25 * hypot(0.5, 1), about 0.28.
  for (Case c : {Case{0.0f, 1.0f, one}, Case{1.0f, 0.25f, 0.25 * std::hypot(0.5 * one, one)},
                 Case{0.5f, 1.0f, std::hypot(0.25 * one, one)}, Case{1.0f, 1.0f, std::hypot(0.5 * one, one)}}) {
    FMOD_ChannelGroup_SetVolume(group, c.groupvolume);
    FMOD_ChannelGroup_SetVolume(master, c.mastervolume);
    Mix m = render(sys, 0.2);
    // The first 1024 frames, about 23 ms, are left out so that the change from the previous
    // volumes does not count towards the new level.
    EXPECT_NEAR(m.rms(1024, m.frames()), c.want, 0.02 * c.want) << c.groupvolume << " " << c.mastervolume;
  }
  EXPECT_GT(both, 1.3 * one);
  float v = 0;
  EXPECT_EQ(FMOD_ChannelGroup_GetVolume(group, &v), FMOD_OK);
  EXPECT_FLOAT_EQ(v, 1.0f);
  // A new playback on the channel starts back in the master group; a released group frees its channels.
  FMOD_ChannelGroup_SetVolume(group, 0.0f);
  // The group is muted at this point, so a restart that stayed in it would leave just the second
  // tone. Getting the full level of both back also shows that the restart drops the channel's own
  // volume of 0.5 and begins at 1.
  FMOD_System_PlaySound(sys, FMOD_CHANNEL_REUSE, a, false, &ina);
  render(sys, SETTLESECONDS);
  EXPECT_NEAR(after_fade(render(sys, 0.2)), both, 0.02 * both) << "restarted outside the group";
  // Puts the channel back under the muted group, so that releasing the group has an audible
  // effect: its channels return to the master group and are heard again. The released handle is
  // refused from then on, and the master group cannot be released at all.
  FMOD_Channel_SetChannelGroup(ina, group);
  EXPECT_EQ(FMOD_ChannelGroup_Release(group), FMOD_OK);
  EXPECT_NEAR(after_fade(render(sys, 0.2)), both, 0.02 * both) << "group released";
  EXPECT_EQ(FMOD_ChannelGroup_SetVolume(group, 1.0f), FMOD_ERR_INVALID_HANDLE);
  EXPECT_EQ(FMOD_ChannelGroup_Release(master), FMOD_ERR_INVALID_PARAM);
  EXPECT_EQ(FMOD_Channel_SetChannelGroup(outb, group), FMOD_ERR_INVALID_HANDLE);
}

// Ducking: while the voice group plays, the ducked group comes down to its gain over the attack and
// back over the release, evenly in decibels; with nothing in the voice group it never moves.
TEST_F(Headless, AGroupDucksWhileAnotherPlays) {
  FMOD_SOUND* bed = load(fixture("bed.wav", 0.5, 440), FMOD_2D | FMOD_SOFTWARE, FMOD_LOOP_NORMAL);
  FMOD_SOUND* voice = load(fixture("voice.wav", 0.6, 0), FMOD_2D | FMOD_SOFTWARE, FMOD_LOOP_OFF);
  FMOD_CHANNELGROUP *music = nullptr, *voices = nullptr;
  FMOD_System_CreateChannelGroup(sys, "music", &music);
  FMOD_System_CreateChannelGroup(sys, "voices", &voices);
  // The ducked group comes first and the one that triggers it second, followed by the gain, the
  // attack and the release in seconds. A group cannot duck itself, as the next call checks.
  ASSERT_EQ(soundlib_group_duck(music, voices, 0.5f, 0.2f, 0.3f), FMOD_OK);
  EXPECT_EQ(soundlib_group_duck(music, music, 0.5f, 0.2f, 0.3f), FMOD_ERR_INVALID_PARAM);
  FMOD_CHANNEL* b = play(bed);
  FMOD_Channel_SetChannelGroup(b, music);
  double full = render(sys, 0.3).rms();
  FMOD_CHANNEL* v = nullptr;
  // Started paused so that it is in the voice group and at volume 0 before it plays. Ducking
  // follows whether a channel in the group is playing, not how loud it is, and the silent voice
  // leaves the bed as the whole of the measured mix.
  FMOD_System_PlaySound(sys, FMOD_CHANNEL_FREE, voice, true, &v);
  FMOD_Channel_SetChannelGroup(v, voices);
  FMOD_Channel_SetVolume(v, 0.0f);  // heard or not, a playing voice ducks
  FMOD_Channel_SetPaused(v, false);
  Mix m = render(sys, 1.2);
  int tenth = m.rate / 10;
  // Measures a 25 ms window beginning t seconds after the voice starts, short enough to catch the
  // gain partway through a ramp.
  auto at = [&](double t) { return m.rms(int(t * m.rate), int(t * m.rate) + tenth / 4); };
  EXPECT_NEAR(at(0.0), full, 0.05 * full) << "no step at the start";
  // The window from 0.09 to 0.115 s is centred near the middle of the 0.2 s attack. Half way in
  // decibels to a gain of 0.5 is the square root of 0.5, about 0.71; a ramp linear in amplitude
  // would give 0.75 there.
  EXPECT_NEAR(at(0.09), full * std::pow(0.5, 0.5), 0.06 * full) << "half way down in decibels";
  EXPECT_NEAR(at(0.35), 0.5 * full, 0.02 * full) << "ducked";
  // The voice lasts 0.6 s, so the 0.3 s release is half done at 0.75 s, about the centre of this
  // window. The last check at 1.0 s comes after the release has finished at 0.9 s.
  EXPECT_NEAR(at(0.74), full * std::pow(0.5, 0.5), 0.06 * full) << "half way back";
  EXPECT_NEAR(at(1.0), full, 0.02 * full) << "back once the voice ended";
  // A ducked gain of 1 switches the effect off, so a voice playing in the trigger group must now
  // leave the bed at full level.
  EXPECT_EQ(soundlib_group_duck(music, voices, 1.0f, 0.2f, 0.3f), FMOD_OK);
  FMOD_System_PlaySound(sys, FMOD_CHANNEL_FREE, voice, false, &v);
  FMOD_Channel_SetChannelGroup(v, voices);
  FMOD_Channel_SetVolume(v, 0.0f);
  EXPECT_NEAR(render(sys, 0.4).rms(), full, 0.02 * full) << "ducking off";
}

TEST_F(Headless, VolumeScalesTheChannel) {
  FMOD_SOUND* s = load(fixture("tone.wav", 0.5), FMOD_2D | FMOD_SOFTWARE, FMOD_LOOP_NORMAL);
  FMOD_CHANNEL* ch = play(s);
  double full = render(sys, 0.2).rms();
  FMOD_Channel_SetVolume(ch, 0.2f);
  Mix m = render(sys, 0.2);
  // The ratio to the level at volume 1 must be 0.2 itself, so channel volume is a plain amplitude
  // factor. The first 1024 frames are skipped while the change takes effect.
  EXPECT_NEAR(m.rms(1024, m.frames()) / full, 0.2, 0.01);
}

// A whole one-shot ends by itself; its handle then controls nothing, even once its slot plays something else.
TEST_F(Headless, EndedAndStoppedHandlesAreHarmless) {
  FMOD_SOUND* shortone = load(fixture("short.wav", 0.05), FMOD_2D | FMOD_SOFTWARE, FMOD_LOOP_OFF);
  FMOD_SOUND* loop = load(fixture("loop.wav", 0.3, 660), FMOD_2D | FMOD_SOFTWARE, FMOD_LOOP_NORMAL);
  FMOD_CHANNEL* ended = play(shortone);
  // The file lasts 0.05 s and 0.2 s are rendered, so it ends by itself. That gives one handle that
  // ran out and, below, one that was stopped by a call; both must be equally dead.
  render(sys, 0.2);
  EXPECT_FALSE(soundlib_channel_alive(ended));
  FMOD_CHANNEL* stopped = play(shortone);
  EXPECT_EQ(FMOD_Channel_Stop(stopped), FMOD_OK);
  EXPECT_EQ(FMOD_Channel_Stop(stopped), FMOD_ERR_INVALID_HANDLE) << "stopping twice";

  FMOD_CHANNEL* live = play(loop);  // takes a freed slot: the old handles must not reach it
  FMOD_VECTOR pos = {1, 2, 0};
  // The null needs its cast because a braced list must hold a single type for the loop to deduce
  // it. Each call has to return an error and leave the live channel alone: a pause, a zero volume
  // or a stop that got through would show in the checks after the loop.
  for (FMOD_CHANNEL* stale : {ended, stopped, (FMOD_CHANNEL*)nullptr}) {
    EXPECT_EQ(FMOD_Channel_SetPaused(stale, true), FMOD_ERR_INVALID_HANDLE);
    EXPECT_EQ(FMOD_Channel_SetVolume(stale, 0.0f), FMOD_ERR_INVALID_HANDLE);
    EXPECT_EQ(FMOD_Channel_Set3DAttributes(stale, &pos, &pos), FMOD_ERR_INVALID_HANDLE);
    EXPECT_EQ(FMOD_Channel_Stop(stale), FMOD_ERR_INVALID_HANDLE);
  }
  EXPECT_TRUE(soundlib_channel_alive(live));
  EXPECT_GT(render(sys, 0.1).rms(), 0.1) << "the live channel kept playing";
  EXPECT_EQ(info_of(sys).channelsplaying, 1);
}

TEST_F(Headless, ReuseRestartsTheSameChannel) {
  FMOD_SOUND* s = load(fixture("tone.wav", 0.5), FMOD_3D | FMOD_SOFTWARE, FMOD_LOOP_NORMAL);
  listen(0, 0, -1, 0);
  FMOD_CHANNEL* ch = play_at(s, 1, 0);
  EXPECT_GT(render(sys, 0.1).rms(), 0.05);
  FMOD_CHANNEL* kept = ch;
  // Reuse of a live channel ends its playback and starts the new one under the same handle, so a
  // caller can keep a single pointer for a repeating sound. The count of playing channels stays at
  // 1 even though the old sound is still fading out.
  ASSERT_EQ(FMOD_System_PlaySound(sys, FMOD_CHANNEL_REUSE, s, true, &ch), FMOD_OK);
  EXPECT_EQ(ch, kept) << "reuse keeps the handle";
  EXPECT_EQ(info_of(sys).channelsplaying, 1) << "the previous playback ended";
  EXPECT_LT(after_fade(render(sys, 0.1)), SILENT) << "restarted paused";

  FMOD_Channel_Stop(ch);
  FMOD_CHANNEL* stale = ch;
  // Once stopped, the handle passed in is dead, so reuse falls back to handing out another channel
  // through the same pointer. Callers must therefore read the handle back after each call and not
  // rely on it staying the same.
  ASSERT_EQ(FMOD_System_PlaySound(sys, FMOD_CHANNEL_REUSE, s, true, &ch), FMOD_OK);
  EXPECT_NE(ch, stale) << "a stopped channel cannot be reused: a new one is handed out";
  EXPECT_TRUE(soundlib_channel_alive(ch));
}

// Streams decode while playing from a few queued buffers; a gap would show as a silent stretch.
struct StreamCase {
  const char* file;
  double seconds;      // length of the file
  FMOD_MODE loop;
  double play;         // how long to render
};
void PrintTo(const StreamCase& c, std::ostream* os) { *os << c.file << (c.loop == FMOD_LOOP_NORMAL ? " looping" : ""); }
class Streams : public Headless, public ::testing::WithParamInterface<StreamCase> {};

TEST_P(Streams, PlayWithoutGapsThenEnd) {
  StreamCase c = GetParam();
  FMOD_SOUND* s = load(fixture(c.file, c.seconds), FMOD_2D | FMOD_SOFTWARE | FMOD_CREATESTREAM, c.loop);
  FMOD_CHANNEL* ch = play(s);
  Mix m = render(sys, c.play);
  // A looping file must be audible for the entire render, including the joins; loop.ogg at 0.25 s
  // goes round six times in 1.5 s. A one-shot is checked up to 20 ms before its end, so the final
  // edge of the file does not count as a gap.
  double audible = c.loop == FMOD_LOOP_NORMAL ? c.play : c.seconds - 0.02;
  int window = m.rate / 100;
  // Windows of 10 ms hold more than four periods of the 440 Hz tone, so the wave's own zero
  // crossings cannot look like a gap, while a missing buffer would.
  for (int at = 0; at + window <= int(audible * m.rate); at += window)
    ASSERT_GT(m.rms(at, at + window), 0.1) << "gap at " << double(at) / m.rate << " s";
  if (c.loop == FMOD_LOOP_NORMAL) {
    EXPECT_TRUE(soundlib_channel_alive(ch));
    FMOD_Channel_Stop(ch);
    EXPECT_LT(after_fade(render(sys, 0.1)), SILENT) << "stopped";
  } else {
    // Allows 50 ms after the nominal length before silence is required. For a 2 s file, the
    // stretch from 2.05 s to the end of the 2.5 s render must be silent and the channel must have
    // ended.
    int end = int((c.seconds + 0.05) * m.rate);
    EXPECT_LT(m.rms(end, m.frames()), SILENT) << "after its end";
    EXPECT_FALSE(soundlib_channel_alive(ch));
  }
}

INSTANTIATE_TEST_SUITE_P(Files, Streams,
                         ::testing::Values(StreamCase{"long.wav", 2.0, FMOD_LOOP_OFF, 2.5},
                                           StreamCase{"long.ogg", 2.0, FMOD_LOOP_OFF, 2.5},
                                           StreamCase{"stereo.ogg", 1.0, FMOD_LOOP_OFF, 1.3},
                                           StreamCase{"loop.ogg", 0.25, FMOD_LOOP_NORMAL, 1.5},
                                           StreamCase{"tiny.wav", 0.01, FMOD_LOOP_NORMAL, 0.5}));

// A stream whose feeding fell behind plays out its queue and stops; fed again, it carries on to its end.
TEST_F(Headless, StarvedStreamRecovers) {
  FMOD_SOUND* s = load(fixture("long.ogg", 2.0), FMOD_2D | FMOD_SOFTWARE | FMOD_CREATESTREAM, FMOD_LOOP_OFF);
  FMOD_CHANNEL* ch = play(s);
  Mix starved;
  // Room for one second of interleaved stereo: two floats for each frame.
  starved.samples.assign(size_t(FIXTURERATE) * 2, 0.0f);
  ASSERT_EQ(soundlib_render_starved(sys, starved.samples.data(), FIXTURERATE), FMOD_OK);
  // The start must be audible from buffers queued when playback began, and the stretch from 0.6 s
  // on must be silent, so the queue holds less than that. A stream that went on being fed would
  // still be heard there.
  EXPECT_GT(starved.rms(0, FIXTURERATE / 10), 0.1) << "the queue plays";
  EXPECT_LT(starved.rms(FIXTURERATE * 6 / 10, FIXTURERATE), SILENT) << "then runs dry";
  // Time spent dry does not use up the file. If the queue held q seconds, q + 1.5 of the 2 s have
  // played after this render and the channel is still alive; the last 0.5 s takes it past the end.
  Mix fed = render(sys, 1.5);
  EXPECT_GT(fed.rms(0, fed.rate / 10), 0.1) << "playing again once fed";
  EXPECT_GT(fed.rms(fed.rate, fed.rate * 11 / 10), 0.1) << "on to the rest of the file";
  EXPECT_TRUE(soundlib_channel_alive(ch));
  render(sys, 0.5);
  EXPECT_FALSE(soundlib_channel_alive(ch)) << "and ends after it";
}

// Quitting without releasing (the title screen's quit request) must end with the program's own status.
TEST(Exit, WithASystemRunning) {
  // The threadsafe style runs the test program afresh for the child process instead of going on
  // from a bare fork, which matters when threads may exist. The system is left unreleased on
  // purpose, so exit(1) runs the exit handlers with it still active and the status must survive
  // that.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        FMOD_SYSTEM* sys = nullptr;
        FMOD_System_Create(&sys);
        FMOD_System_Init(sys, 8, FMOD_INIT_NORMAL, nullptr);  // the real choice: a rendering worker runs
        exit(1);
      },
      ::testing::ExitedWithCode(1), "");
}

TEST_F(Headless, StreamsPlayTogetherAndStopApart) {
  FMOD_SOUND* s = load(fixture("long.ogg", 2.0), FMOD_2D | FMOD_SOFTWARE | FMOD_CREATESTREAM, FMOD_LOOP_OFF);
  FMOD_CHANNEL* first = play(s);
  double one = render(sys, 0.2).rms();
  // A second start of the same streamed sound needs a decoding position of its own. If the two
  // shared one, starting or stopping the second would disturb the first, whose level is compared
  // before and after.
  FMOD_CHANNEL* second = play(s);
  EXPECT_NE(first, second);
  FMOD_Channel_Stop(second);
  EXPECT_TRUE(soundlib_channel_alive(first));
  EXPECT_NEAR(render(sys, 0.2).rms(), one, 0.1 * one) << "the first start plays on";
}

TEST_F(Headless, UnreadableFilesGiveNullSounds) {
  std::string text = dir + "/notsound.wav";
  FILE* f = fopen(text.c_str(), "w");
  fputs("not a sound", f);
  fclose(f);
  struct Case {
    std::string path;
    FMOD_MODE mode;
    FMOD_RESULT result;
  };
  // More channels than OpenAL plays: three, and a kilobyte file of one frame in 500 channels
  // that once made every stream feed crawl.
  std::string three = fixture("three.wav", 0.1, 440, 3);
  std::string many = dir + "/many.wav";
  // One frame of 500 channels. The file is tiny, but its channel count alone must be enough to
  // have it refused.
  ASSERT_TRUE(write_tone(many, 1.0 / FIXTURERATE, 440, 0.5, 500));
  // An Ogg file whose Vorbis set-up is damaged: libsndfile fails to open it.
  std::string damaged = fixture("damaged.ogg", 0.1);
  {
    std::vector<char> bytes;
    FILE* in = fopen(damaged.c_str(), "rb");
    for (int ch; (ch = fgetc(in)) != EOF;) bytes.push_back(char(ch));
    fclose(in);
    ASSERT_GT(bytes.size(), 200u);
    // Changes each byte from 60 to 199 and leaves the start of the file alone, so it still begins
    // as an Ogg file and the failure comes later, in the set-up data. The size check above keeps
    // the loop inside the buffer.
    for (size_t i = 60; i < 200; i++) bytes[i] = char(bytes[i] ^ 0x5A);
    FILE* out = fopen(damaged.c_str(), "wb");
    fwrite(bytes.data(), 1, bytes.size(), out);
    fclose(out);
  }
  for (const Case& c : {Case{dir + "/missing.ogg", FMOD_3D, FMOD_ERR_FILE_NOTFOUND},
                        Case{dir + "/missing.ogg", FMOD_2D | FMOD_CREATESTREAM, FMOD_ERR_FILE_NOTFOUND},
                        Case{text, FMOD_2D, FMOD_ERR_FORMAT},
                        Case{text, FMOD_2D | FMOD_CREATESTREAM, FMOD_ERR_FORMAT},
                        Case{three, FMOD_2D, FMOD_ERR_FORMAT},
                        Case{three, FMOD_3D, FMOD_ERR_FORMAT},
                        Case{many, FMOD_2D | FMOD_CREATESTREAM, FMOD_ERR_FORMAT},
                        Case{damaged, FMOD_3D, FMOD_ERR_FORMAT},
                        Case{damaged, FMOD_2D | FMOD_CREATESTREAM, FMOD_ERR_FORMAT}}) {
    // Both pointers start out as a non-null value, so finding null afterwards proves that the
    // failed call wrote it. The null sound is then passed on to show that playing it or setting
    // its mode gives an error and not a crash, which lets a caller go on without a missing file.
    FMOD_SOUND* s = reinterpret_cast<FMOD_SOUND*>(1);
    EXPECT_EQ(FMOD_System_CreateSound(sys, c.path.c_str(), c.mode, nullptr, &s), c.result) << c.path;
    EXPECT_EQ(s, nullptr);
    FMOD_CHANNEL* ch = reinterpret_cast<FMOD_CHANNEL*>(1);
    EXPECT_NE(FMOD_System_PlaySound(sys, FMOD_CHANNEL_FREE, s, false, &ch), FMOD_OK);
    EXPECT_EQ(ch, nullptr);
    EXPECT_NE(FMOD_Sound_SetMode(s, FMOD_LOOP_NORMAL), FMOD_OK);
  }
}

// Whatever the sample type, a file plays at the level it holds: float and double files are not
// read as near-zero integers.
TEST_F(Headless, EverySampleTypePlaysAtItsLevel) {
  struct Case {
    const char* name;
    int format;
  };
  const Case reference = {"pcm16.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16};
  const Case cases[] = {
      {"pcm24.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24}, {"pcm32.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_32},
      {"u8.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_U8},    {"float.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT},
      {"double.wav", SF_FORMAT_WAV | SF_FORMAT_DOUBLE}, {"float.aiff", SF_FORMAT_AIFF | SF_FORMAT_FLOAT},
      {"vorbis.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS},
  };
  // The reference is measured again for each mode, so decoded files are compared with decoded and
  // streamed with streamed. Each level is taken alone: the sound is stopped, released and left to
  // settle before the next one is written and loaded.
  for (FMOD_MODE mode : {FMOD_2D | FMOD_SOFTWARE, FMOD_2D | FMOD_SOFTWARE | FMOD_CREATESTREAM}) {
    auto level = [&](const Case& c) {
      std::string path = dir + "/" + c.name;
      EXPECT_TRUE(write_tone(path, 0.5, 440, 0.5, 1, 1.0, c.format)) << c.name;
      FMOD_SOUND* s = load(path, mode, FMOD_LOOP_NORMAL);
      FMOD_CHANNEL* ch = play(s);
      double rms = render(sys, 0.2).rms();
      FMOD_Channel_Stop(ch);
      FMOD_Sound_Release(s);
      render(sys, SETTLESECONDS);
      return rms;
    };
    double want = level(reference);
    ASSERT_GT(want, 0.1);
    for (const Case& c : cases)
      EXPECT_NEAR(level(c), want, 0.02 * want) << c.name << (mode & FMOD_CREATESTREAM ? " streamed" : " whole");
  }
}

// Loading an unchanged file again shares its samples instead of decoding it again; a rewritten
// file is decoded afresh, and releasing one of the sharers leaves the other playing.
TEST_F(Headless, TheSameFileIsDecodedOnce) {
  std::string path = fixture("scream.ogg", 0.5);
  FMOD_SOUND* first = load(path, FMOD_3D | FMOD_SOFTWARE, FMOD_LOOP_NORMAL);
  // The loop mode differs between the two, so it belongs to the sound object and not to the shared
  // samples. The 2D load below does decode again, since a 3D sound is folded to mono and a flat
  // one is not.
  FMOD_SOUND* second = load(path, FMOD_3D | FMOD_SOFTWARE, FMOD_LOOP_OFF);
  EXPECT_NE(first, second);
  EXPECT_EQ(info_of(sys).filesdecoded, 1);
  load(path, FMOD_2D | FMOD_SOFTWARE, FMOD_LOOP_OFF);
  EXPECT_EQ(info_of(sys).filesdecoded, 2) << "played flat, the file keeps its own samples";

  EXPECT_EQ(FMOD_Sound_Release(first), FMOD_OK);
  listen(0, 0, -1, 0);
  play_at(second, 1, 0);
  EXPECT_GT(render(sys, 0.1).rms(), 0.05) << "the sharer still has its samples";

  // The same path now holds a longer file at amplitude 0.1 instead of 0.5, so its level is about a
  // fifth of the old one. At distance 1 that lies between 0.01 and 0.05, while the old samples
  // would measure above 0.05.
  ASSERT_TRUE(write_tone(path, 0.7, 440, 0.1));
  FMOD_SOUND* rewritten = load(path, FMOD_3D | FMOD_SOFTWARE, FMOD_LOOP_OFF);
  EXPECT_EQ(info_of(sys).filesdecoded, 3);
  FMOD_Sound_Release(second);
  render(sys, 0.5);
  // The comma operator starts the channel first and then takes the level of the render that
  // follows.
  double quiet = (play_at(rewritten, 1, 0), render(sys, 0.1).rms());
  EXPECT_GT(quiet, 0.01);
  EXPECT_LT(quiet, 0.05) << "the rewritten file's own, quieter samples";
}

TEST_F(Headless, ReleasingASoundStopsItsChannels) {
  FMOD_SOUND* s = load(fixture("tone.wav", 0.5), FMOD_2D | FMOD_SOFTWARE, FMOD_LOOP_NORMAL);
  FMOD_CHANNEL* ch = play(s);
  EXPECT_EQ(FMOD_Sound_Release(s), FMOD_OK);
  // Releasing a sound kills the handles of its channels too, so a caller holding one gets errors
  // and does not reach freed samples. A second release is refused in the same way as a second
  // stop.
  EXPECT_FALSE(soundlib_channel_alive(ch));
  EXPECT_LT(render(sys, 0.1).rms(), SILENT);
  EXPECT_EQ(FMOD_Sound_Release(s), FMOD_ERR_INVALID_HANDLE);
}

TEST_F(Headless, ChannelsRunOut) {
  FMOD_SOUND* s = load(fixture("tone.wav", 0.5), FMOD_2D | FMOD_SOFTWARE, FMOD_LOOP_NORMAL);
  FMOD_CHANNEL* ch = nullptr;
  // Fills the 16 channels the fixture asked for in Init. They are all paused, which shows that a
  // paused channel counts against the limit; the seventeenth start fails and does not take over
  // one of the others.
  for (int i = 0; i < 16; i++) ASSERT_EQ(FMOD_System_PlaySound(sys, FMOD_CHANNEL_FREE, s, true, &ch), FMOD_OK);
  EXPECT_EQ(FMOD_System_PlaySound(sys, FMOD_CHANNEL_FREE, s, true, &ch), FMOD_ERR_CHANNEL_ALLOC);
}

TEST_F(Headless, SettingsBelongBeforeInit) {
  EXPECT_EQ(FMOD_System_SetSpeakerMode(sys, FMOD_SPEAKERMODE_MONO), FMOD_ERR_INITIALIZED);
  EXPECT_EQ(FMOD_System_SetDSPBufferSize(sys, 512, 4), FMOD_ERR_INITIALIZED);
  EXPECT_EQ(FMOD_System_SetSoftwareFormat(sys, 22050, FMOD_SOUND_FORMAT_PCM16, 0, 0, FMOD_DSP_RESAMPLER_LINEAR),
            FMOD_ERR_INITIALIZED);
  EXPECT_EQ(FMOD_System_Init(sys, 16, FMOD_INIT_NORMAL, nullptr), FMOD_ERR_INITIALIZED);
  // The refused calls asked for mono and 22050 Hz. Reading back 44100 Hz and stereo shows that
  // they changed nothing besides returning an error.
  SoundlibInfo i = info_of(sys);
  EXPECT_EQ(i.samplerate, 44100);
  EXPECT_EQ(i.speakermode, FMOD_SPEAKERMODE_STEREO);
}

// What the driver queries report, and which speaker modes the output can be opened in.
struct DeviceCase {
  SoundlibTestDevice device;
  FMOD_SPEAKERMODE mode;
  FMOD_RESULT init;
  int outputchannels;
};
void PrintTo(const DeviceCase& c, std::ostream* os) { *os << c.device.name << " asked for mode " << c.mode; }
class Devices : public ::testing::TestWithParam<DeviceCase> {};

TEST_P(Devices, ReportAndOpen) {
  DeviceCase c = GetParam();
  soundlib_use_test_device(&c.device);
  FMOD_SYSTEM* sys = nullptr;
  ASSERT_EQ(FMOD_System_Create(&sys), FMOD_OK);
  // Starting values that differ from what the drivers in the table report, so a query that
  // returned FMOD_OK without writing its results would be noticed.
  FMOD_CAPS caps = 99;
  FMOD_SPEAKERMODE mode = FMOD_SPEAKERMODE_MONO;
  EXPECT_EQ(FMOD_System_GetDriverCaps(sys, 0, &caps, nullptr, nullptr, &mode), FMOD_OK);
  EXPECT_EQ(caps, c.device.caps);
  EXPECT_EQ(mode, c.device.speakermode);
  // Deliberately too short for the names in the table: seven characters and the terminator, so
  // "Headphones" comes back as "Headpho".
  char name[8];
  EXPECT_EQ(FMOD_System_GetDriverInfo(sys, 0, name, sizeof name, nullptr), FMOD_OK);
  EXPECT_EQ(std::string(name), std::string(c.device.name).substr(0, 7)) << "cut to the buffer, terminated";
  unsigned int version = 0;
  EXPECT_EQ(FMOD_System_GetVersion(sys, &version), FMOD_OK);
  // A device that gives no version of its own, marked by 0, gets the library's default number; the
  // old card's 0x41806 is passed through as it is.
  EXPECT_EQ(version, c.device.version ? c.device.version : 0x00043000u);
  EXPECT_EQ(FMOD_System_SetSpeakerMode(sys, c.mode), FMOD_OK);
  EXPECT_EQ(FMOD_System_Init(sys, 8, FMOD_INIT_NORMAL, nullptr), c.init);
  SoundlibInfo i = info_of(sys);
  EXPECT_EQ(i.initialized, c.init == FMOD_OK);
  if (c.init == FMOD_OK) {
    EXPECT_EQ(i.outputchannels, c.outputchannels);
    float out[64];
    // The length is given in frames and the buffer holds 64 floats, so the count is divided by the
    // channels: 32 frames in stereo, and 10 in six channels, which fill 60 floats.
    EXPECT_EQ(soundlib_render(sys, out, 64 / c.outputchannels), FMOD_OK);
  } else {
    FMOD_SOUND* s = nullptr;
    // After a failed Init the system still exists but refuses to create sounds. The file need not
    // exist, since the missing initialisation is what gets reported.
    EXPECT_EQ(FMOD_System_CreateSound(sys, "x.wav", FMOD_2D, nullptr, &s), FMOD_ERR_UNINITIALIZED);
  }
  FMOD_System_Release(sys);
  soundlib_use_test_device(nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Drivers, Devices,
    ::testing::Values(
        DeviceCase{{"Headphones", FMOD_CAPS_NONE, FMOD_SPEAKERMODE_STEREO, 2, 0}, FMOD_SPEAKERMODE_STEREO, FMOD_OK, 2},
        DeviceCase{{"Old card", FMOD_CAPS_HARDWARE_EMULATED, FMOD_SPEAKERMODE_STEREO, 2, 0x41806},
                   FMOD_SPEAKERMODE_MONO, FMOD_OK, 1},
        DeviceCase{{"Surround", FMOD_CAPS_NONE, FMOD_SPEAKERMODE_5POINT1, 6, 0}, FMOD_SPEAKERMODE_5POINT1, FMOD_OK, 6},
        DeviceCase{{"Small card", FMOD_CAPS_NONE, FMOD_SPEAKERMODE_5POINT1, 2, 0}, FMOD_SPEAKERMODE_5POINT1,
                   FMOD_ERR_OUTPUT_CREATEBUFFER, 0},
        DeviceCase{{"Small card", FMOD_CAPS_NONE, FMOD_SPEAKERMODE_7POINT1, 6, 0}, FMOD_SPEAKERMODE_7POINT1,
                   FMOD_ERR_OUTPUT_CREATEBUFFER, 0}));

// No sound card here: the library renders a loopback device itself, in real time.
TEST(NoSoundCard, FallsBackToALoopbackThatKeepsTime) {
  // Asks OpenAL itself for a default device. If one opens, the fallback would not be used and the
  // test has nothing to check, so it closes the device again and skips.
  ALCdevice* card = alcOpenDevice(nullptr);
  if (card) {
    alcCloseDevice(card);
    GTEST_SKIP() << "this machine has a sound device";
  }
  std::string dir = scratchdir("soundlib_nocard");
  ASSERT_TRUE(write_tone(dir + "/blip.wav", 0.2));
  ASSERT_TRUE(write_tone(dir + "/effect.ogg", 0.4));
  FMOD_SYSTEM* sys = nullptr;
  ASSERT_EQ(FMOD_System_Create(&sys), FMOD_OK);
  ASSERT_EQ(FMOD_System_Init(sys, 8, FMOD_INIT_NORMAL, nullptr), FMOD_OK);
  SoundlibInfo i = info_of(sys);
  EXPECT_TRUE(i.loopback);
  EXPECT_TRUE(i.autorendered);
  float out[16];
  // A caller may not pull frames from an output the library is already rendering, because the two
  // would take turns at the same mix.
  EXPECT_EQ(soundlib_render(sys, out, 8), FMOD_ERR_INVALID_PARAM) << "the library renders this one itself";

  FMOD_SOUND *blip = nullptr, *effect = nullptr;
  ASSERT_EQ(FMOD_System_CreateSound(sys, (dir + "/blip.wav").c_str(), FMOD_2D, nullptr, &blip), FMOD_OK);
  ASSERT_EQ(FMOD_System_CreateSound(sys, (dir + "/effect.ogg").c_str(), FMOD_2D | FMOD_CREATESTREAM, nullptr,
                                    &effect),
            FMOD_OK);
  FMOD_Sound_SetMode(blip, FMOD_LOOP_OFF);
  FMOD_Sound_SetMode(effect, FMOD_LOOP_OFF);
  FMOD_CHANNEL *a = nullptr, *b = nullptr;
  ASSERT_EQ(FMOD_System_PlaySound(sys, FMOD_CHANNEL_FREE, blip, false, &a), FMOD_OK);
  ASSERT_EQ(FMOD_System_PlaySound(sys, FMOD_CHANNEL_FREE, effect, false, &b), FMOD_OK);
  // The sounds last 0.2 and 0.4 s. Both must be alive after 0.1 s and over after a full second,
  // which fails if the loopback renders far too fast or stands still. The wide margins leave room
  // for a busy machine.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_TRUE(soundlib_channel_alive(a));
  EXPECT_TRUE(soundlib_channel_alive(b));
  std::this_thread::sleep_for(std::chrono::milliseconds(900));
  EXPECT_FALSE(soundlib_channel_alive(a)) << "the one-shot ended";
  EXPECT_FALSE(soundlib_channel_alive(b)) << "the stream played out";
  EXPECT_EQ(FMOD_System_Release(sys), FMOD_OK);
  EXPECT_EQ(FMOD_System_Update(sys), FMOD_ERR_INVALID_HANDLE) << "released";
}

TEST(ErrorStrings, EveryCodeHasText) {
  struct Case {
    int code;
    const char* text;
  };
  for (Case c : {Case{0, "No errors."}, Case{-1, "Unknown error."}, Case{89, "Unknown error."},
                 Case{100000, "Unknown error."}})
    EXPECT_STREQ(FMOD_ErrorString(FMOD_RESULT(c.code)), c.text) << c.code;
  std::string createbuffer = FMOD_ErrorString(FMOD_ERR_OUTPUT_CREATEBUFFER);
  EXPECT_NE(createbuffer.find("speaker mode"), std::string::npos) << createbuffer;
  // Codes 1 to 88 must each have a text of their own kind, neither empty nor one of the two
  // general ones. The table above covers both sides of that range, with 0 as success and -1 and 89
  // as the nearest unknown codes.
  for (int code = 1; code <= 88; code++) {
    std::string t = FMOD_ErrorString(FMOD_RESULT(code));
    EXPECT_FALSE(t.empty() || t == "No errors." || t == "Unknown error.") << code << ": " << t;
  }
}

}  // namespace
