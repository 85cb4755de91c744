// Plays the story from a new game to the end screen with the play-through bot, as the
// play-through test does, and prints a line per chapter and then "played <chapters>; <N>
// frames". The browser check compares that last line with the native one: the same frames
// mean the story took the same course, and so do the same frames in every language. Exits 0
// only at the end screen with nothing failed.
// Usage: storyplay [--language CODE]   (run from the repository root, which holds data/)
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "cli.h"
#include "lang/lang.h"
#include "playthrough_story.h"

namespace {

using namespace play;

void report(const std::string& message) { std::fprintf(stderr, "storyplay: %s\n", message.c_str()); }

std::string joined(const std::vector<std::string>& v) {
  std::string s;
  for (const std::string& n : v) s += (s.empty() ? "" : "; ") + n;
  return s;
}

// What the save file holds at each change: every chapter that begins at a save point saves
// its own first state once, in story order, and the end saves 0.
std::vector<std::string> expectedsaves() {
  std::vector<std::string> saves;
  for (const ChapterPlay& c : story())
    if (c.save == c.first) saves.push_back(std::to_string(c.first));
  saves.push_back("0");
  return saves;
}

}  // namespace

int main(int argc, char** argv) {
  const char* usage =
      "usage: storyplay [--language CODE]   (run from the repository root; CODE as in data/lang)\n";
  if (int status = checkoptions(argc, argv, usage, {"--language"}); status >= 0) return status;
  std::string language = "en";
  if (argc == 3 && std::string(argv[1]) == "--language") language = argv[2];
  else if (argc > 1) return badusage(usage);
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  setenv("ALSOFT_DRIVERS", "null", 0);
  reportto(report);

  startprogram("storyplay");  // moves into a scratch folder of its own, so the save file is ours
  resetprogram();
  std::filesystem::remove("data/save.dat");
  if (!loadlanguage(language)) return 1;
  // Boxes show whole at once, so that the frames count the story's course and not the length of
  // its words: every language plays the same frames.
  typingpace = PACE_INSTANT;
  startgame(1);
  Bot bot;
  const std::vector<std::string> played = playstory(bot, [&](const ChapterPlay& c) {
    std::printf("%s: %ld frames\n", c.name, bot.frames);
    std::fflush(stdout);
  });
  long storyframes = bot.frames;  // counted as the play-through test counts them
  if (played.size() == story().size()) {
    // The end screen stays, the script parked past the last state, until the player leaves.
    for (int f = 0; f < 30; f++) bot.frame();
    if (game.gamemode != 3) fail("no end screen: gamemode " + std::to_string(game.gamemode));
    if (game.state != 2807) fail("the end screen's state is " + std::to_string(game.state) + ", not 2807");
    if (bot.saves != expectedsaves())
      fail("the save file held " + joined(bot.saves) + ", not " + joined(expectedsaves()));
  }
  std::printf("played %s; %ld frames\n", played.empty() ? "none" : joined(played).c_str(), storyframes);
  return failures == 0 ? 0 : 1;
}
