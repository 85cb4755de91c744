// Reading aloud heard through the rendered mix: speech while a box or the prompt shows, silence once
// it goes, nothing when off or without the library, and voices that differ in pitch.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "audio/audio.h"
#include "audio/readaloud.h"
#include "gfx/gfx.h"
#include "shell/settings.h"
#include "shell/settingsscreen.h"
#include "shell/shell.h"
#include "story/game.h"
#include "test_soundlib_util.h"
#include "testutil.h"

namespace {

const double SPEAKING = 0.01;  // a hundred times the silence floor

// A user stream that gives a 440 Hz tone for a fixed number of frames, then ends.
struct Tone {
  int left;
  int at = 0;
};
int tone(void* user, short* out, int frames) {
  Tone* t = static_cast<Tone*>(user);
  int n = std::min(frames, t->left);
  for (int i = 0; i < n; i++, t->at++) out[i] = short(16000 * std::sin(2 * M_PI * 440.0 * t->at / 22050.0));
  t->left -= n;
  return n;
}

TEST(UserStream, PlaysWhatItsCallbackGivesAndEndsWhenItGivesLess) {
  std::string file = scratchdir("userstream") + "/tone.wav";
  ASSERT_TRUE(write_tone(file, 0.5, 440, 16000 / 32768.0));
  SoundlibTestDevice device = stereo_device();
  soundlib_use_test_device(&device);
  FMOD_SYSTEM* system = nullptr;
  ASSERT_EQ(FMOD_System_Create(&system), FMOD_OK);
  ASSERT_EQ(FMOD_System_Init(system, 8, FMOD_INIT_NORMAL, nullptr), FMOD_OK);
  Tone t{22050 / 2};  // half a second
  FMOD_CREATESOUNDEXINFO ex = {1, 22050, 512, tone, &t};
  FMOD_SOUND* sound = nullptr;
  ASSERT_EQ(FMOD_System_CreateSound(system, nullptr, FMOD_2D | FMOD_OPENUSER, &ex, &sound), FMOD_OK);
  FMOD_CREATESOUNDEXINFO noreader = {1, 22050, 512, nullptr, nullptr};
  FMOD_SOUND* bad = nullptr;
  EXPECT_EQ(FMOD_System_CreateSound(system, nullptr, FMOD_2D | FMOD_OPENUSER, &noreader, &bad), FMOD_ERR_INVALID_PARAM);
  FMOD_SOUND* stream = nullptr;  // the same tone from a file, as the effects play
  ASSERT_EQ(FMOD_System_CreateSound(system, file.c_str(), FMOD_2D | FMOD_CREATESTREAM, nullptr, &stream), FMOD_OK);
  FMOD_CHANNEL* channel = nullptr;
  ASSERT_EQ(FMOD_System_PlaySound(system, FMOD_CHANNEL_FREE, stream, false, &channel), FMOD_OK);
  Mix fromfile = render(system, 1.0);
  ASSERT_EQ(FMOD_System_PlaySound(system, FMOD_CHANNEL_FREE, sound, false, &channel), FMOD_OK);
  Mix m = render(system, 1.0);
  int half = m.rate / 2;
  double want = fromfile.rms(half / 10, half - half / 10);
  EXPECT_GT(want, SPEAKING);
  EXPECT_NEAR(m.rms(half / 10, half - half / 10), want, 0.05 * want) << "at the level of the same file";
  EXPECT_LT(m.rms(half + m.rate / 10, m.frames()), SILENT);
  EXPECT_FALSE(soundlib_channel_alive(channel)) << "the playback ends when the callback runs out";
  FMOD_System_Release(system);
  soundlib_use_test_device(nullptr);
}

// The fundamental of the loud, voiced stretches of a mix, by autocorrelation, as a median in Hz.
double fundamental(const Mix& m) {
  const int frame = 2048, hop = 1024;
  std::vector<double> mono(size_t(m.frames()));
  for (int i = 0; i < m.frames(); i++) mono[size_t(i)] = m.samples[size_t(i) * m.channels];
  double loudest = 0;
  for (int at = 0; at + frame <= m.frames(); at += hop) loudest = std::max(loudest, m.rms(0, at, at + frame));
  std::vector<double> found;
  int minlag = m.rate / 450, maxlag = m.rate / 60;
  for (int at = 0; at + frame + maxlag <= m.frames(); at += hop) {
    if (m.rms(0, at, at + frame) < 0.3 * loudest) continue;
    double energy = 0;
    for (int i = 0; i < frame; i++) energy += mono[size_t(at + i)] * mono[size_t(at + i)];
    double best = 0;
    int bestlag = 0;
    for (int lag = minlag; lag <= maxlag; lag++) {
      double r = 0, e2 = 0;
      for (int i = 0; i < frame; i++) {
        r += mono[size_t(at + i)] * mono[size_t(at + i + lag)];
        e2 += mono[size_t(at + i + lag)] * mono[size_t(at + i + lag)];
      }
      r /= std::sqrt(energy * e2) + 1e-12;
      if (r > best) best = r, bestlag = lag;
    }
    if (best > 0.6) found.push_back(double(m.rate) / bestlag);
  }
  if (found.empty()) return 0;
  std::nth_element(found.begin(), found.begin() + found.size() / 2, found.end());
  return found[found.size() / 2];
}

// The game's sound system on a headless device, with no sound files: only speech can be heard.
class ReadAloud : public ::testing::Test {
 protected:
  std::filesystem::path back;
  SoundlibTestDevice device = stereo_device();

  void SetUp() override {
    back = std::filesystem::current_path();
    std::filesystem::current_path(scratchdir("readaloud"));
    soundlib_use_test_device(&device);
    init_sound();
    game.removetextbox();
    game.prompttime = 0;
    game.gamemode = MODE_WALK;
  }
  void TearDown() override {
    release_sound();
    std::filesystem::current_path(back);
    soundlib_use_test_device(nullptr);
  }
  void openbox(const std::string& text, int speaker) {
    game.settextbox(text, speaker, BOX_TYPED, 180, true);
    readaloudframe();
  }
  void closebox() {
    game.removetextbox();
    readaloudframe();
  }
  // What is heard for the next seconds once the worker has caught up.
  Mix heard(double seconds) {
    speech_drain();
    return render(fmod_system, seconds);
  }
  int at(double seconds) { return int(seconds * info_of(fmod_system).samplerate); }
};

const char* const LONGLINE = "The castle is dark tonight, and Emily has not come home to us.";

TEST_F(ReadAloud, SpeaksWhileTheBoxShowsAndFallsSilentWhenItCloses) {
  ASSERT_TRUE(readaloud_start());
  openbox(LONGLINE, VOICE_EMILY);
  Mix talking = heard(1.5);
  EXPECT_GT(talking.rms(at(0.3), at(1.5)), SPEAKING);
  closebox();
  Mix after = render(fmod_system, 0.5);
  EXPECT_LT(after.rms(at(0.1), at(0.5)), SILENT);
  // Closed and opened again, the same box is read again.
  openbox(LONGLINE, VOICE_EMILY);
  EXPECT_GT(heard(1.5).rms(at(0.3), at(1.5)), SPEAKING);
}

TEST_F(ReadAloud, ANewBoxCutsTheOneBefore) {
  ASSERT_TRUE(readaloud_start());
  openbox(LONGLINE, VOICE_JEFF);
  EXPECT_GT(heard(0.8).rms(at(0.3), at(0.8)), SPEAKING);
  game.nextstate++;  // the next state's box, showing from the same frame on
  openbox("Yes.", VOICE_JEFF);
  Mix m = heard(3.0);
  EXPECT_GT(m.rms(0, at(1.0)), SPEAKING) << "the new box is read";
  EXPECT_LT(m.rms(at(1.5), at(3.0)), SILENT) << "and nothing of the long line is left after it";
}

TEST_F(ReadAloud, ThePromptIsReadWhileItShows) {
  ASSERT_TRUE(readaloud_start());
  game.prompttext = "Open door";
  game.prompttime = 2;
  game.promptstate = 40;
  readaloudframe();
  EXPECT_GT(heard(0.8).rms(at(0.1), at(0.8)), SPEAKING);
  game.prompttime = 0;
  readaloudframe();
  EXPECT_LT(render(fmod_system, 0.4).rms(at(0.1), at(0.4)), SILENT);
  // The prompt does not show while a box has the input, so nothing is read.
  game.prompttime = 2;
  game.gamemode = MODE_TEXT;
  readaloudframe();
  EXPECT_LT(heard(0.8).rms(), SILENT);
}

// Every two speakers at least two semitones apart, by the median pitch of the same line.
TEST_F(ReadAloud, SpeakersHaveVoicesOfDifferentPitch) {
  ASSERT_TRUE(readaloud_start());
  const char* const name[VOICECOUNT] = {"Jeff", "Emily", "Orlena", "the lord", "the prisoner", "the prompt"};
  double pitch[VOICECOUNT];
  for (int v = 0; v < VOICECOUNT; v++) {
    openbox(LONGLINE, v);
    pitch[v] = fundamental(heard(3.0));
    closebox();
    render(fmod_system, 0.1);
    std::printf("fundamental: %s %.0f Hz\n", name[v], pitch[v]);
    EXPECT_GT(pitch[v], 50.0) << name[v];
  }
  for (int a = 0; a < VOICECOUNT; a++)
    for (int b = a + 1; b < VOICECOUNT; b++)
      EXPECT_GE(std::fabs(12.0 * std::log2(pitch[a] / pitch[b])), 2.0) << name[a] << " and " << name[b];
  EXPECT_GT(pitch[VOICE_EMILY], 1.3 * pitch[VOICE_LORD]);
}

// The settings screen, the leave question and a story question say the highlighted item as it
// changes; each is then the one text being said, the one before cut (as a new box cuts, above).
TEST_F(ReadAloud, MenusAndQuestionsSayTheHighlightedItemAsItChanges) {
  ASSERT_TRUE(readaloud_start());
  gfx::screen(320, 240, false, "t");  // the screen and the questions draw as they go
  setenv("XDG_CONFIG_HOME", (std::filesystem::current_path() / "config").c_str(), 1);
  std::vector<std::string> said;
  auto note = [&] {
    if (said.empty() || said.back() != readaloud_heard()) said.push_back(readaloud_heard());
  };
  // A frame with nothing held, then one with the key held, as a press reaches each loop.
  auto press = [&](int key, const std::function<void()>& frame) {
    gfx::releaseKeys();
    frame();
    gfx::setKeyHeld(key, true);
    frame();
    gfx::releaseKeys();
    for (int i = 0; i < 4; i++) frame();  // and let go, past the question's repeat delay
    note();
  };

  settingsopen = true;
  settingsrow = 0;
  settingsframe();
  note();
  press(gfx::KEY_DOWN, settingsframe);
  press(gfx::KEY_RIGHT, settingsframe);
  press(gfx::KEY_LEFT, settingsframe);
  press(gfx::KEY_UP, settingsframe);
  settingsopen = false;

  settings.leaving = LEAVE_ASK;
  press(gfx::KEY_ESCAPE, [] {
    gfx::readKeys();
    if (!leaveasking) askleave();
  });
  press(gfx::KEY_UP, [] { leaveframe(); });
  press(gfx::KEY_DOWN, [] { leaveframe(); });
  press(gfx::KEY_Z, [] { if (leaveasking) leaveframe(); });
  EXPECT_FALSE(leaveasking) << "NO played on";
  readaloudframe();  // the walk again, with nothing to say
  note();
  settings.leaving = LEAVE_ESCAPE;

  auto question = [] {
    game.state = 40;  // the same state each time, so the same box
    game.settextbox("Open the door?", VOICE_ORLENA, BOX_YESNO, 180, true);
    game.addline("YES");
    game.addline("NO");
  };
  question();
  readaloudframe();
  note();
  auto answer = [] {
    textboxinput();
    readaloudframe();
  };
  press(gfx::KEY_DOWN, answer);
  press(gfx::KEY_UP, answer);
  closebox();
  note();
  question();  // asked again: said whole again, not as the answer it was left on
  readaloudframe();
  note();
  unsetenv("XDG_CONFIG_HOME");
  settings = Settings();
  applysettings();

  const std::vector<std::string> want = {
      "Text speed: normal", "Captions: off", "Captions: on", "Captions: off", "Text speed: normal",
      "Back to the title? no", "yes", "no", "",
      "Open the door?, YES, NO", "no", "yes", "", "Open the door?, YES, NO",
  };
  EXPECT_EQ(said, want);
}

// Each of these runs in a process of its own, so that nothing else there has loaded the library.
class ReadAloudAlone : public ReadAloud {
 protected:
  void SetUp() override {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ReadAloud::SetUp();
  }
};

bool loaded(const char* library) {
  void* h = dlopen(library, RTLD_LAZY | RTLD_NOLOAD);
  if (h) dlclose(h);
  return h != nullptr;
}

TEST_F(ReadAloudAlone, OffLoadsNothingAndSaysNothing) {
  EXPECT_EXIT(
      {
        openbox(LONGLINE, VOICE_EMILY);
        readaloudframe();
        bool silent = render(fmod_system, 1.0).rms() < SILENT;
        release_sound();
        std::exit(loaded("libespeak-ng.so.1") ? 1 : silent ? 0 : 2);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(ReadAloudAlone, AMissingLibraryIsNamedOnceAndTheGamePlaysOnSilently) {
  EXPECT_EXIT(
      {
        bool first = readaloud_start("libespeak-ng-missing.so.1");
        bool second = readaloud_start("libespeak-ng-missing.so.1");
        openbox(LONGLINE, VOICE_EMILY);
        bool silent = render(fmod_system, 1.0).rms() < SILENT;
        release_sound();
        std::exit(first || second || readaloud_on() ? 1 : silent ? 0 : 2);
      },
      ::testing::ExitedWithCode(0), "^orlena: read aloud is off: [^\n]*libespeak-ng-missing[^\n]*\n$");
}

TEST_F(ReadAloudAlone, MissingVoiceDataIsNamedOnceAndTheGamePlaysOnSilently) {
  std::string empty = scratchdir("novoices");
  EXPECT_EXIT(
      {
        setenv("ESPEAK_DATA_PATH", empty.c_str(), 1);
        ::testing::internal::CaptureStderr();
        readaloud_start();
        openbox(LONGLINE, VOICE_EMILY);
        bool silent = heard(1.0).rms() < SILENT;
        release_sound();  // a second start in the same run says nothing more
        init_sound();
        readaloud_start();
        openbox(LONGLINE, VOICE_JEFF);
        silent = silent && heard(1.0).rms() < SILENT;
        release_sound();
        std::string said = ::testing::internal::GetCapturedStderr();  // the library adds lines of its own
        const std::string ours = "orlena: read aloud is off: libespeak-ng found no voice data\n";
        size_t first = said.find(ours);
        bool once = first != std::string::npos && said.find(ours, first + 1) == std::string::npos;
        std::exit(!once ? 1 : silent ? 0 : 2);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
