// SIGTERM and SIGINT end the game at once, from the title or from play, by that signal.
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <thread>

#include "gfx/signals.h"
#include "test_render_fixture.h"
#include "testutil.h"

namespace {

// The real game, headless, started and waited on with a deadline.
struct Game {
  pid_t pid = -1;
  int out = -1;
  std::string seen;

  Game() {
    std::string dir = scratchdir("signals");
    int pipefd[2];
    if (pipe(pipefd) != 0) return;
    pid = fork();
    if (pid == 0) {
      dup2(pipefd[1], 1);
      close(pipefd[0]);
      if (chdir(dir.c_str()) != 0) _exit(127);
      setenv("HOME", dir.c_str(), 1);
      setenv("XDG_DATA_HOME", (dir + "/share").c_str(), 1);
      setenv("XDG_CONFIG_HOME", (dir + "/config").c_str(), 1);
      setenv("SDL_VIDEODRIVER", "dummy", 1);
      setenv("SDL_AUDIODRIVER", "dummy", 1);
      std::string program = ORLENA_BUILD_DIR "/orlena", data = ORLENA_SOURCE_DIR "/data";
      execl(program.c_str(), program.c_str(), "--window", "--data", data.c_str(), (char*)nullptr);
      _exit(127);
    }
    close(pipefd[1]);
    out = pipefd[0];
  }
  ~Game() {
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    if (out >= 0) close(out);
  }
  // Reads the game's stdout until it holds text; false after the deadline or at its end.
  bool waitfor(const std::string& text, int ms) {
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (seen.find(text) == std::string::npos) {
      int left = int(std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()).count());
      struct pollfd p = {out, POLLIN, 0};
      if (left <= 0 || poll(&p, 1, left) <= 0) return false;
      char chunk[4096];
      ssize_t n = read(out, chunk, sizeof chunk);
      if (n <= 0) return false;
      seen.append(chunk, size_t(n));
    }
    return true;
  }
  // The wait status once it ends, or -1 if it runs past the deadline.
  int end(int ms) {
    for (int waited = 0; waited < ms; waited += 10) {
      int status = 0;
      if (waitpid(pid, &status, WNOHANG) == pid) {
        pid = -1;
        return status;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;
  }
};

// SDL's own handler would make either signal a quit request, which on the title exits with 1.
TEST(StopSignals, EndTheGameOnTheTitleByThatSignal) {
  for (int sig : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(strsignal(sig));
    Game game;
    ASSERT_GT(game.pid, 0);
    ASSERT_TRUE(game.waitfor("CONTINUESTATE", 60000)) << "the title never came: " << game.seen;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // into the title's loop
    kill(game.pid, sig);
    int status = game.end(5000);
    ASSERT_NE(status, -1) << "still running 5 s after the signal";
    EXPECT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
    if (WIFSIGNALED(status)) {
      EXPECT_EQ(WTERMSIG(status), sig);
    }
  }
}

class PlayStop : public RenderWorld {};

// The intro's wait, as the game makes it before the title: a signal 200 ms in ends it there,
// not when its second and a half is up.
TEST_F(PlayStop, TheIntroWaitEndsAtTheSignal) {
  gfx::catchStopSignals();
  ASSERT_EQ(gfx::stopSignal(), 0);
  gfx::useVirtualClock(true);
  static uint32_t start, signalled;
  start = gfx::getTicks();
  signalled = 0;
  gfx::delayhook = [](uint32_t ticks) {
    if (!signalled && ticks >= start + 200) {
      signalled = ticks;
      raise(SIGINT);
    }
  };
  gfx::waitFrame(gfx::getTime(), 1.5);
  uint32_t ended = gfx::getTicks();
  gfx::delayhook = nullptr;
  gfx::useVirtualClock(false);
  EXPECT_EQ(gfx::stopSignal(), SIGINT);
  ASSERT_GT(signalled, 0u);
  EXPECT_LE(ended - signalled, 10u) << "ticks from the signal to the end of the wait";
}

// During play, in this process: the frame loop stops within a frame of the signal, and the
// title that would follow ends at once, before it plays or loads anything.
TEST_F(PlayStop, PlayEndsWithinAFrameOfTheSignal) {
  solid(1, 0x5A5A5A);
  solid(2, 0x808080);
  for (int x = 0; x < 24; x++)
    for (int y = 0; y < 24; y++) {
      worldMap[x][y] = x == 0 || y == 0 || x == 23 || y == 23;
      floorMap[x][y] = ceillingMap[x][y] = 2;
    }
  gfx::catchStopSignals();
  ASSERT_EQ(gfx::stopSignal(), 0);
  game.gamemode = MODE_WALK;
  gfx::useVirtualClock(true);
  static uint32_t start, signalled, fallback;
  start = gfx::getTicks();
  signalled = 0;
  fallback = start + 5000;
  gfx::delayhook = [](uint32_t ticks) {
    if (!signalled && ticks >= start + 500) {
      signalled = ticks;
      raise(SIGTERM);
    }
    if (ticks >= fallback) {  // so a missed signal fails the test instead of hanging it
      gfx::setKeyHeld(gfx::KEY_ESCAPE, true);
      gfx::pushKeyDown(gfx::KEY_ESCAPE);
    }
  };
  framelooprun();
  uint32_t ended = gfx::getTicks();
  gfx::delayhook = nullptr;
  gfx::releaseKeys();
  gfx::flushEvents();
  EXPECT_EQ(gfx::stopSignal(), SIGTERM);
  ASSERT_GT(signalled, 0u);
  EXPECT_LE(ended - signalled, 40u) << "ticks from the signal to the end of play";
  EXPECT_FALSE(titleloop());
  gfx::useVirtualClock(false);
}

}  // namespace
