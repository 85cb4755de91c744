// The game's audio on the sound library: start-up rules, effects, positioned sounds, listener, reverb cells,
// protagonists and footsteps, heard through the rendered mix of a headless device.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include "audio/audio.h"
#include "gfx/page.h"
#include "test_soundlib_util.h"
#include "testutil.h"

namespace {

// Every file of the sound tables, short and small. Effect 5 is long enough to be started twice while
// playing; the clock ticks for the first fifth of each half-second loop.
void write_game_sounds(const std::string& root) {
  std::string d = root + "/data/sound/";
  std::filesystem::create_directories(d);
  for (int n = 0; n <= 43; n++) write_tone(d + std::to_string(n) + ".ogg", n == 5 ? 2.0 : 0.3);
  write_tone(d + "scream.ogg", 0.3);
  write_tone(d + "steps1.ogg", 0.5);
  write_tone(d + "steps2.ogg", 0.5, 330);
  write_tone(d + "ambientscream.ogg", 1.0);
  write_tone(d + "clocktick.ogg", 0.5, 880, 0.5, 1, 0.2);
  write_tone(d + "dooropen.wav", 0.3);
  write_tone(d + "caseopen.wav", 0.3);
}

class Game : public ::testing::Test {
 protected:
  static std::string root;
  std::filesystem::path back;
  SoundlibTestDevice device = stereo_device();

  static void SetUpTestSuite() {
    root = scratchdir("audio_game");
    write_game_sounds(root);
  }
  void SetUp() override {
    back = std::filesystem::current_path();
    std::filesystem::current_path(root);
    soundlib_use_test_device(&device);
    player = 0;
    init_sound();
  }
  void TearDown() override {
    release_sound();
    std::filesystem::current_path(back);
    soundlib_use_test_device(nullptr);
  }
  Mix mix(double seconds) { return render(fmod_system, seconds); }
  SoundlibInfo info() { return info_of(fmod_system); }
  // The reverb in force is the preset of this type.
  void expect_reverb(ReverbType type) {
    SoundlibEaxReverb want = soundlib_reverb_to_eax(reverbpreset[type]), got = info().reverb;
    EXPECT_TRUE(info().reverbon);
    EXPECT_FLOAT_EQ(got.decaytime, want.decaytime) << "preset " << type;
    EXPECT_FLOAT_EQ(got.density, want.density) << "preset " << type;
    EXPECT_FLOAT_EQ(got.latereverbgain, want.latereverbgain) << "preset " << type;
  }
};
std::string Game::root;

TEST_F(Game, StartsWithEverythingLoadedAndSilent) {
  for (int i = 0; i < SOUNDCOUNT; i++) {
    EXPECT_NE(fmod_sound[i], nullptr) << sound_path[i];
    EXPECT_TRUE(soundlib_channel_alive(sound_channel[i])) << "positioned sound " << i << " waits paused";
  }
  for (int n = 0; n < EFFECTCOUNT; n++) {
    EXPECT_NE(fmod_effect[n], nullptr) << effect_path[n];
    EXPECT_EQ(effect_channel[n], nullptr);
  }
  EXPECT_NE(fmod_walk[0], nullptr);
  EXPECT_NE(fmod_walk[1], nullptr);
  std::set<std::string> whole(sound_path, sound_path + SOUNDCOUNT);
  whole.insert(walk_path, walk_path + 2);
  EXPECT_EQ(info().filesdecoded, int(whole.size())) << "each file loaded whole is decoded once";
  EXPECT_TRUE(soundlib_channel_alive(effect_walkchannel));
  EXPECT_GE(version, 0x41807u);
  EXPECT_LT(mix(0.2).rms(), SILENT);
  EXPECT_EQ(player, 0);
  EXPECT_EQ(oldreverb[0], REVERB_PLAIN);
  EXPECT_EQ(oldreverb[1], REVERB_ROOM);
  EXPECT_EQ(info().reverbchanges, 0);

  // The rest of the program's start-up sends no reverb: PLAIN is recorded, and so is the start cell's.
  place_sound(0, 33.5f, 51.5f);
  EXPECT_FALSE(set_reverb(REVERB_PLAIN));
  set_playerpos(9.5f, 65.5f, -1.0f, 0.0f);
  EXPECT_EQ(info().reverbchanges, 0);
  EXPECT_FALSE(info().reverbon);
  EXPECT_FLOAT_EQ(listenerpos.x, 9.5f);
  EXPECT_FLOAT_EQ(listenerpos.y, 65.5f);
  EXPECT_FLOAT_EQ(forward.x, 1.0f);
  EXPECT_FLOAT_EQ(forward.y, 0.0f);
  EXPECT_LT(mix(0.2).rms(), SILENT) << "sound 0 placed but not activated";
}

TEST_F(Game, EffectsLoopOrPlayOnce) {
  play_effect(0);
  play_effect(2);
  Mix m = mix(1.0);
  EXPECT_GT(m.rms(m.rate * 9 / 10, m.frames()), 0.1) << "effect 0 loops past its 0.3 s";
  EXPECT_TRUE(soundlib_channel_alive(effect_channel[0]));
  EXPECT_FALSE(soundlib_channel_alive(effect_channel[2])) << "effect 2 played once";
  stop_effect(0);
  EXPECT_LT(after_fade(mix(0.1)), SILENT);
  stop_effect(0);  // again, and one never started: nothing happens
  stop_effect(7);
}

// A browser page streams the music in while the game runs: an effect still arriving at start-up
// is made when the story first plays it, after waiting for its file, and is heard in full.
namespace late {
std::string file, away;
int asked = 0;
bool arriving(const std::string& path) {
  if (path != file) return false;
  if (++asked == 4) std::filesystem::rename(away, file);  // it arrives while the game waits
  return !std::filesystem::exists(file);
}
}  // namespace late

TEST_F(Game, AnEffectStillArrivingIsMadeWhenFirstPlayed) {
  release_sound();
  late::file = "data/sound/7.ogg";
  late::away = "7.ogg.coming";
  late::asked = 0;
  std::filesystem::rename(late::file, late::away);
  gfx::arrivinghook = late::arriving;
  init_sound();
  EXPECT_EQ(fmod_effect[7], nullptr) << "not made before its file is there";
  EXPECT_NE(fmod_effect[6], nullptr);
  EXPECT_NE(fmod_effect[8], nullptr);
  play_effect(7);
  gfx::arrivinghook = nullptr;
  ASSERT_TRUE(std::filesystem::exists(late::file));
  EXPECT_GE(late::asked, 4) << "played before it had arrived";
  EXPECT_NE(fmod_effect[7], nullptr);
  Mix m = mix(0.5);
  EXPECT_GT(m.rms(0, m.rate / 4), 0.1) << "heard from its start";
  EXPECT_LT(m.rms(m.rate * 4 / 10, m.frames()), SILENT) << "played once, as natively";
  play_effect(7);
  EXPECT_GT(mix(0.2).rms(), 0.1) << "and again, made only once";
}

TEST_F(Game, StopEffectStopsOnlyTheLatestStart) {
  play_effect(5);
  FMOD_CHANNEL* first = effect_channel[5];
  double one = mix(0.2).rms();
  play_effect(5);
  FMOD_CHANNEL* second = effect_channel[5];
  ASSERT_NE(first, second);
  stop_effect(5);
  EXPECT_FALSE(soundlib_channel_alive(second));
  EXPECT_TRUE(soundlib_channel_alive(first));
  EXPECT_NEAR(mix(0.2).rms(), one, 0.1 * one) << "the first start plays on";
  FMOD_Channel_Stop(first);
  EXPECT_LT(after_fade(mix(0.1)), SILENT);
}

// A sound along the camera plane, (dirY, -dirX) from the player, is on the right of the screen.
TEST_F(Game, PlacedSoundsAreHeardOnTheirSideOfTheScreen) {
  struct Heading {
    float dx, dy;
  };
  for (Heading h : {Heading{-1, 0}, Heading{1, 0}, Heading{0, 1}, Heading{0, -1}, Heading{0.8f, -0.6f}}) {
    set_playerpos(40.5f, 40.5f, h.dx, h.dy);
    for (int side : {1, -1}) {
      place_sound(0, 40.5f + side * 3 * h.dy, 40.5f - side * 3 * h.dx);
      activate_sound(0);
      Mix m = mix(0.2);
      double left = m.rms(0, 0, m.frames()), right = m.rms(1, 0, m.frames());
      if (side > 0)
        EXPECT_GT(right, 2 * left) << "right of heading (" << h.dx << ", " << h.dy << ")";
      else
        EXPECT_GT(left, 2 * right) << "left of heading (" << h.dx << ", " << h.dy << ")";
    }
  }
}

// The player's volumes act at once on what already plays, each on its own sounds; master on all.
TEST_F(Game, VolumesScaleTheirOwnSoundsAtOnce) {
  struct Case {
    VolumeGroup group;
    int level;
    double music, effects;  // what is left of each, as gains
  };
  const Case cases[] = {
    {VOLUME_MUSIC,   5,  0.25, 1.0},
    {VOLUME_MUSIC,   0,  0.0,  1.0},
    {VOLUME_EFFECTS, 3,  1.0,  0.09},
    {VOLUME_MASTER,  7,  0.49, 0.49},
    {VOLUME_VOICES,  0,  1.0,  1.0},
    {VOLUME_MUSIC,   12, 1.0,  1.0},  // beyond the scale: as 10
  };
  set_playerpos(40.5f, 40.5f, -1, 0);
  auto heard = [&]() {
    Mix m = mix(0.2);
    return m.rms(1024, m.frames());
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "group " << c.group << " at " << c.level);
    for (bool music : {true, false}) {
      if (music) {
        play_effect(0);  // the title theme loops
      } else {
        place_sound(0, 40.5f, 41.5f);
        activate_sound(0);
      }
      double before = heard();
      ASSERT_GT(before, 0.05);
      setvolume(c.group, c.level);
      EXPECT_EQ(getvolume(c.group), std::min(c.level, 10));
      double want = music ? c.music : c.effects;
      EXPECT_NEAR(heard() / before, want, 0.02 * want + 1e-3) << (music ? "music" : "effect");
      setvolume(c.group, 10);
      stopchannels();
      mix(SETTLESECONDS);
    }
  }
  setvolume(VOLUME_MUSIC, -3);
  EXPECT_EQ(getvolume(VOLUME_MUSIC), 0);
  setvolume(VOLUME_MUSIC, 10);
}

// A voice's endless tone, standing in for speech.
int voicetone(void*, short* out, int frames) {
  for (int i = 0; i < frames; i++) out[i] = short(8000 * ((i / 20) % 2 ? 1 : -1));
  return frames;
}

// Under a playing voice the music and the effects step back 5 dB, and come back after it; with
// ducking off they stay where they are.
TEST_F(Game, MusicAndEffectsStepBackUnderAVoice) {
  FMOD_CREATESOUNDEXINFO ex = {1, 22050, 1024, voicetone, nullptr};
  FMOD_SOUND* voice = nullptr;
  ASSERT_EQ(FMOD_System_CreateSound(fmod_system, nullptr, FMOD_2D | FMOD_OPENUSER, &ex, &voice), FMOD_OK);
  set_playerpos(40.5f, 40.5f, -1, 0);
  for (bool ducking : {true, false}) {
    SCOPED_TRACE(ducking ? "ducking on" : "ducking off");
    setmusicducking(ducking);
    for (bool music : {true, false}) {
      if (music) {
        play_effect(CUE_TITLE);
      } else {
        place_sound(SOUND_CLOCK, 41.5f, 40.5f);
        activate_sound(SOUND_CLOCK);
      }
      double before = mix(0.5).rms();
      FMOD_CHANNEL* v = nullptr;
      FMOD_System_PlaySound(fmod_system, FMOD_CHANNEL_FREE, voice, true, &v);
      joinvolumegroup(v, VOLUME_VOICES);
      FMOD_Channel_SetVolume(v, 0.0f);  // only what it does to the others is heard
      FMOD_Channel_SetPaused(v, false);
      mix(0.3);
      double under = mix(0.5).rms();
      EXPECT_NEAR(20 * std::log10(under / before), ducking ? -5.0 : 0.0, 0.3) << (music ? "music" : "effect");
      FMOD_Channel_Stop(v);
      mix(0.5);
      EXPECT_NEAR(mix(0.5).rms() / before, 1.0, 0.03) << "back after the voice";
      stopchannels();
      mix(SETTLESECONDS);
    }
  }
  setmusicducking(true);
  FMOD_Sound_Release(voice);
}

// While a box is open the prisoner's cries step back 12 dB, gliding over a quarter of a second, and
// come back once it closes; placed again under an open box they stay back.
TEST_F(Game, ThePrisonersCriesStepBackUnderABox) {
  set_playerpos(40.5f, 40.5f, -1, 0);
  place_sound(SOUND_PRISONER, 41.5f, 40.5f);
  activate_sound(SOUND_PRISONER);
  auto level = [&](Mix m, double from, double to) { return m.rms(int(from * m.rate), int(to * m.rate)); };
  double open = level(mix(0.3), 0.1, 0.3);
  ASSERT_GT(open, 0.01);
  sound_boxopen(true);
  Mix down = mix(0.6);
  EXPECT_GT(level(down, 0.0, 0.02), 0.8 * open) << "no step";
  EXPECT_NEAR(level(down, 0.3, 0.6) / open, 0.25, 0.02);
  place_sound(SOUND_PRISONER, 41.5f, 40.5f);
  activate_sound(SOUND_PRISONER);
  EXPECT_NEAR(after_fade(mix(0.3)) / open, 0.25, 0.02) << "placed again under the box";
  sound_boxopen(false);
  Mix up = mix(0.6);
  EXPECT_LT(level(up, 0.0, 0.02), 0.5 * open) << "no step";
  EXPECT_NEAR(level(up, 0.3, 0.6) / open, 1.0, 0.03);
}

TEST_F(Game, NearerIsLouder) {
  set_playerpos(40.5f, 40.5f, -1, 0);
  auto level = [&](float d) {
    place_sound(0, 40.5f, 40.5f + d);
    activate_sound(0);
    return after_fade(mix(0.2));  // past the fade of the playback it replaced
  };
  double near = level(1), far = level(4);
  EXPECT_GT(near, 0.05);
  EXPECT_NEAR(far / near, 0.25, 0.01);
}

TEST_F(Game, NeverPlacedSoundPlaysAtTheOrigin) {
  set_playerpos(0.4f, 0.0f, -1, 0);  // within the minimum distance of the origin
  activate_sound(4);
  double there = mix(0.2).rms();
  EXPECT_GT(there, 0.1);
  set_playerpos(5.0f, 0.0f, -1, 0);
  Mix m = mix(0.2);  // the mixer glides to a new gain over its first step
  EXPECT_NEAR(m.rms(1024, m.frames()) / there, 0.1, 0.01) << "0.5 / 5 units away";
}

TEST_F(Game, StoppedSoundsStaySilentUntilPlacedAgain) {
  set_playerpos(40.5f, 40.5f, -1, 0);
  place_sound(0, 41.5f, 40.5f);
  activate_sound(0);
  play_effect(3);
  sound_walk(true);
  EXPECT_GT(mix(0.1).rms(), 0.1);
  stopchannels();
  EXPECT_LT(after_fade(mix(0.1)), SILENT);
  activate_sound(0);
  EXPECT_LT(mix(0.1).rms(), SILENT) << "activating a stopped sound does nothing";
  sound_walk(true);
  EXPECT_GT(mix(0.1).rms(), 0.01) << "the footsteps were only paused";
  sound_walk(false);
  place_sound(0, 41.5f, 40.5f);
  EXPECT_LT(after_fade(mix(0.1)), SILENT) << "placed, still paused";
  activate_sound(0);
  EXPECT_GT(mix(0.1).rms(), 0.04) << "his cries sit at half volume";
  deactivate_sound(0);
  activate_sound(0);
  EXPECT_LT(after_fade(mix(0.1)), SILENT) << "deactivated is stopped too";
}

TEST_F(Game, FootstepsPlayAtAFifthAndRestartPausedOnSetPlayer) {
  play_effect(1);  // the same tone at full volume
  double full = mix(0.2).rms();
  stop_effect(1);
  sound_walk(true);
  EXPECT_NEAR(after_fade(mix(0.2)) / full, 0.2, 0.02);
  set_player(0);  // already active: no reverb, but the loop starts again, paused
  EXPECT_LT(after_fade(mix(0.1)), SILENT);
  EXPECT_TRUE(soundlib_channel_alive(effect_walkchannel));
  EXPECT_EQ(info().reverbchanges, 0);
  sound_walk(true);
  EXPECT_NEAR(mix(0.2).rms() / full, 0.2, 0.02);
}

TEST_F(Game, EveryPoseHandedOverIsOneListenerAndOneLibraryUpdate) {
  SoundlibInfo before = info();
  mix(0.2);  // time passing alone moves nothing
  EXPECT_EQ(info().listenerupdates, before.listenerupdates);
  EXPECT_EQ(info().updates, before.updates);
  set_playerpos(10.5f, 10.5f, -1, 0);
  set_playerpos(10.5f, 10.5f, 0, 1);  // a turn on the spot
  EXPECT_EQ(info().listenerupdates, before.listenerupdates + 2);
  EXPECT_EQ(info().updates, before.updates + 2);
  EXPECT_FLOAT_EQ(forward.x, 0.0f);
  EXPECT_FLOAT_EQ(forward.y, -1.0f);
  EXPECT_FLOAT_EQ(up.z, 1.0f);
}

// Walking over doorway cells: each step is the pose handed over, then what the reverb should be.
TEST_F(Game, ReverbCellsSwitchOnlyOnChange) {
  struct Step {
    float x, y;
    bool sends;
    ReverbType recorded;
  };
  const Step walk[] = {
    {11.5f, 33.5f, false, REVERB_PLAIN},    // PLAIN is recorded already
    {11.5f, 32.5f, true,  REVERB_HALLWAY},
    {11.9f, 32.1f, false, REVERB_HALLWAY},  // same cell again
    {12.5f, 32.5f, false, REVERB_HALLWAY},  // not a listed cell
    {11.5f, 33.2f, true,  REVERB_PLAIN},
    {11.5f, 33.7f, false, REVERB_PLAIN},    // staying there sends nothing more
    {26.5f, 42.5f, true,  REVERB_OFF},
    {28.5f, 30.5f, true,  REVERB_CAVE},
    { 5.5f, 10.5f, true,  REVERB_PSYCHOTIC},
    { 6.5f, 10.5f, true,  REVERB_STONEROOM},
    {27.5f, 30.5f, true,  REVERB_STONECORRIDOR},
  };
  for (const Step& s : walk) {
    int sent = info().reverbchanges;
    set_playerpos(s.x, s.y, -1, 0);
    EXPECT_EQ(info().reverbchanges - sent, s.sends ? 1 : 0) << "at " << s.x << ", " << s.y;
    EXPECT_EQ(oldreverb[0], s.recorded) << "at " << s.x << ", " << s.y;
    if (s.recorded == REVERB_OFF)
      EXPECT_FALSE(info().reverbon);
    else if (s.sends)
      expect_reverb(s.recorded);
  }
}

// Every doorway cell and the reverb it switches to, stepped onto from another reverb.
TEST_F(Game, EachReverbCellSwitchesToItsType) {
  struct Cell { int x, y; ReverbType type; };
  const Cell cells[] = {
    {11, 33, REVERB_PLAIN}, {21, 6, REVERB_PLAIN}, {9, 65, REVERB_PLAIN},
    {11, 32, REVERB_HALLWAY}, {14, 24, REVERB_HALLWAY},
    {19, 23, REVERB_ROOM}, {19, 21, REVERB_ROOM}, {23, 19, REVERB_ROOM},
    {14, 23, REVERB_ROOM}, {13, 18, REVERB_ROOM},
    {19, 24, REVERB_HALLWAY},
    {15, 15, REVERB_STONECORRIDOR}, {12, 12, REVERB_STONECORRIDOR}, {13, 7, REVERB_STONECORRIDOR},
    {21, 7, REVERB_STONECORRIDOR}, {27, 13, REVERB_STONECORRIDOR}, {27, 30, REVERB_STONECORRIDOR},
    {26, 41, REVERB_STONECORRIDOR}, {13, 17, REVERB_STONECORRIDOR},
    {16, 15, REVERB_STONEROOM}, {11, 12, REVERB_STONEROOM}, {13, 6, REVERB_STONEROOM},
    {6, 9, REVERB_STONEROOM}, {6, 10, REVERB_STONEROOM}, {6, 11, REVERB_STONEROOM},
    {28, 30, REVERB_CAVE},
    {5, 10, REVERB_PSYCHOTIC}, {28, 13, REVERB_PSYCHOTIC},
    {26, 42, REVERB_OFF},
  };
  for (const Cell& c : cells) {
    SCOPED_TRACE(testing::Message() << "cell " << c.x << ", " << c.y);
    for (float dx : {0.05f, 0.95f}) {  // anywhere inside the cell
      set_reverb(c.type == REVERB_FOREST ? REVERB_PLAIN : REVERB_FOREST);  // no cell has FOREST
      set_playerpos(c.x + dx, c.y + 1.0f - dx, -1, 0);
      EXPECT_EQ(oldreverb[0], c.type);
    }
  }
}

TEST_F(Game, ClockTicksFromItsRoomCellsAndStopsOnTheHallway) {
  set_reverb(REVERB_HALLWAY);
  set_playerpos(19.5f, 24.5f, -1, 0);  // hallway already: nothing
  EXPECT_LT(mix(0.5).rms(), SILENT);

  set_playerpos(19.5f, 23.5f, -1, 0);
  EXPECT_EQ(oldreverb[0], REVERB_ROOM);
  Mix m = mix(0.5);
  double tick = m.rms(0, m.rate / 10);
  EXPECT_GT(tick, 0.01) << "the clock ticks";
  EXPECT_GT(m.rms(0, 0, m.frames()), 2 * m.rms(1, 0, m.frames())) << "from (22.5, 18.5), on the left";

  // Another clock cell with ROOM recorded: no restart. The tick sounds in the first 0.1 s of each
  // 0.5 s loop; step on at 0.7 s, where a restart would tick at once and the running clock is quiet.
  mix(0.2);
  set_playerpos(19.5f, 21.5f, -1, 0);
  m = mix(0.5);
  EXPECT_LT(m.rms(0, m.rate / 4), 0.05 * tick) << "restarted";
  EXPECT_GT(m.rms(m.rate * 32 / 100, m.rate * 38 / 100), 0.5 * tick) << "ticks on in step";

  set_playerpos(19.5f, 24.5f, -1, 0);
  EXPECT_EQ(oldreverb[0], REVERB_HALLWAY);
  EXPECT_FALSE(soundlib_channel_alive(sound_channel[1]));
  m = mix(2.0);
  EXPECT_LT(m.rms(m.rate * 3 / 2, m.frames()), SILENT) << "the clock fell silent, once the hallway's echo died";

  // ROOM from a cell without the clock, then a clock cell: no change, so no clock.
  set_playerpos(14.5f, 23.5f, -1, 0);
  set_playerpos(19.5f, 23.5f, -1, 0);
  EXPECT_LT(mix(0.5).rms(), SILENT);
}

TEST_F(Game, SwitchingProtagonistLeavesRoomInForce) {
  set_reverb(REVERB_STONECORRIDOR);
  int sent = info().reverbchanges;
  set_player(1);
  EXPECT_EQ(player, 1);
  EXPECT_EQ(info().reverbchanges - sent, 1);
  expect_reverb(REVERB_ROOM);
  EXPECT_EQ(oldreverb[0], REVERB_ROOM) << "recorded in the outgoing protagonist's entry";
  EXPECT_EQ(oldreverb[1], REVERB_ROOM);
  set_playerpos(14.5f, 23.5f, -1, 0);  // a ROOM cell: Orlena has ROOM recorded
  EXPECT_EQ(info().reverbchanges - sent, 1);
  sound_walk(true);
  EXPECT_GT(mix(0.2).rms(), 0.01) << "Orlena's steps";

  set_player(0);
  EXPECT_EQ(player, 0);
  EXPECT_EQ(info().reverbchanges - sent, 1) << "ROOM both ways: nothing sent";
  expect_reverb(REVERB_ROOM);

  set_playerpos(28.5f, 30.5f, -1, 0);  // Jeff into the cave, then Orlena again
  set_player(1);
  EXPECT_EQ(info().reverbchanges - sent, 3);
  expect_reverb(REVERB_ROOM);
  EXPECT_EQ(oldreverb[0], REVERB_ROOM);
}

// A machine with none of the sound files: every handle stays null and everything goes on quietly.
TEST(GameWithoutSounds, EverythingIsHarmless) {
  std::string dir = scratchdir("audio_nosounds");
  auto back = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  SoundlibTestDevice device = stereo_device();
  soundlib_use_test_device(&device);
  player = 0;
  init_sound();
  for (int i = 0; i < SOUNDCOUNT; i++) EXPECT_EQ(fmod_sound[i], nullptr);
  for (int n = 0; n < EFFECTCOUNT; n++) EXPECT_EQ(fmod_effect[n], nullptr);
  EXPECT_EQ(fmod_walk[0], nullptr);
  play_effect(0);
  play_effect(44);
  stop_effect(0);
  place_sound(0, 33.5f, 51.5f);
  activate_sound(0);
  deactivate_sound(2);
  sound_walk(true);
  set_playerpos(19.5f, 23.5f, -1, 0);  // the clock cell, with no clock
  set_player(1);
  set_player(0);
  stopchannels();
  EXPECT_TRUE(info_of(fmod_system).initialized);
  EXPECT_EQ(info_of(fmod_system).channelsplaying, 0);
  EXPECT_LT(render(fmod_system, 0.1).rms(), SILENT);
  release_sound();
  std::filesystem::current_path(back);
  soundlib_use_test_device(nullptr);
}

// What the driver reports decides the start-up settings.
struct DriverCase {
  SoundlibTestDevice device;
  int samplerate;
  int dspnumbuffers;
  FMOD_SPEAKERMODE speakermode;
  const char* message;  // printed at start-up
};

TEST(GameStartup, FollowsTheDriver) {
  const DriverCase cases[] = {
    {{"Generic Audio", FMOD_CAPS_NONE, FMOD_SPEAKERMODE_STEREO, 2, 0}, 44100, 4, FMOD_SPEAKERMODE_STEREO, ""},
    {{"SigmaTel High Definition Audio", FMOD_CAPS_NONE, FMOD_SPEAKERMODE_STEREO, 2, 0}, 48000, 4,
     FMOD_SPEAKERMODE_STEREO, ""},
    {{"Realtek (SigmaTel)", FMOD_CAPS_NONE, FMOD_SPEAKERMODE_STEREO, 2, 0}, 48000, 4, FMOD_SPEAKERMODE_STEREO, ""},
    {{"sigmatel", FMOD_CAPS_NONE, FMOD_SPEAKERMODE_STEREO, 2, 0}, 44100, 4, FMOD_SPEAKERMODE_STEREO, ""},
    {{"Emulated", FMOD_CAPS_HARDWARE_EMULATED, FMOD_SPEAKERMODE_STEREO, 2, 0}, 44100, 10, FMOD_SPEAKERMODE_STEREO, ""},
    {{"Surround", FMOD_CAPS_NONE, FMOD_SPEAKERMODE_5POINT1, 6, 0}, 44100, 4, FMOD_SPEAKERMODE_5POINT1, ""},
    {{"Stereo only", FMOD_CAPS_NONE, FMOD_SPEAKERMODE_5POINT1, 2, 0}, 44100, 4, FMOD_SPEAKERMODE_STEREO, ""},
    {{"Old", FMOD_CAPS_NONE, FMOD_SPEAKERMODE_STEREO, 2, 0x41806}, 44100, 4, FMOD_SPEAKERMODE_STEREO,
     "Error!  You are using an old version of FMOD 00041806.  This program requires 00041807\n"},
    {{"Just new enough", FMOD_CAPS_NONE, FMOD_SPEAKERMODE_STEREO, 2, 0x41807}, 44100, 4, FMOD_SPEAKERMODE_STEREO, ""},
  };
  std::string dir = scratchdir("audio_drivers");
  auto back = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  for (const DriverCase& c : cases) {
    soundlib_use_test_device(&c.device);
    ::testing::internal::CaptureStdout();
    init_sound();
    std::string out = ::testing::internal::GetCapturedStdout();
    SoundlibInfo i = info_of(fmod_system);
    EXPECT_TRUE(i.initialized) << c.device.name;
    EXPECT_EQ(i.samplerate, c.samplerate) << c.device.name;
    EXPECT_EQ(i.dspnumbuffers, c.dspnumbuffers) << c.device.name;
    EXPECT_EQ(i.speakermode, c.speakermode) << c.device.name;
    EXPECT_EQ(out, c.message) << c.device.name;
    release_sound();
  }
  std::filesystem::current_path(back);
  soundlib_use_test_device(nullptr);
}

class GameDeath : public ::testing::Test {
 protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(GameDeath, ErrcheckPrintsAndExitsOnAnyFailure) {
  ERRCHECK(FMOD_OK);  // returns
  struct Case {
    int code;
    const char* pattern;
  };
  for (Case c : {Case{57, "^FMOD error! \\(57\\) The output buffer could not be created in this speaker mode\\.\n$"},
                 Case{5, "^FMOD error! \\(5\\) The sound file could not be found\\.\n$"},
                 Case{200, "^FMOD error! \\(200\\) Unknown error\\.\n$"}})
    EXPECT_EXIT(
        {
          fflush(stdout);
          dup2(2, 1);  // the message goes to standard output; let the death test see it
          ERRCHECK(c.code);
        },
        ::testing::ExitedWithCode(255), c.pattern);
}

TEST_F(GameDeath, StartupEndsWhenEvenStereoCannotOpen) {
  SoundlibTestDevice mono = {"Mono card", FMOD_CAPS_NONE, FMOD_SPEAKERMODE_5POINT1, 1, 0};
  EXPECT_EXIT(
      {
        soundlib_use_test_device(&mono);
        fflush(stdout);
        dup2(2, 1);
        init_sound();
      },
      ::testing::ExitedWithCode(255), "^FMOD error! \\(57\\) ");
}

}  // namespace
