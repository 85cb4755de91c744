// The command line: one table row per option, parsed before anything opens.
#pragma once
#include <string>

struct Options {
  std::string data;      // --data DIR: look here first for the game's data
  bool window = false;   // --window: a window instead of full screen
  int scale = 0;         // --scale N: the window is N times 320 x 240; 0 when not given
  std::string record;    // --record FILE: write every input to FILE
  std::string replay;    // --replay FILE: play the input in FILE back instead of reading it
  bool fast = false;     // --fast: the replay unpaced, for tests and tools
};

enum ParseResult { PARSE_PLAY, PARSE_HELP, PARSE_VERSION, PARSE_BAD };

// Reads argv[1..argc-1]; on PARSE_BAD, error names what was wrong. argv may be null when argc is 0.
ParseResult parseoptions(int argc, char** argv, Options& out, std::string& error);
std::string usage();      // the --help text, one line per option
std::string versionline();
