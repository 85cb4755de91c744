// Finding the game's data folder and choosing where the save file lives.
#pragma once
#include <string>
#include <vector>

enum DataOrigin { DATA_OPTION, DATA_ENVIRONMENT, DATA_HERE, DATA_INSTALLED };

struct DataPlace {
  std::string dir;
  DataOrigin origin;
};

// The places to look for the data, in order: --data, ORLENA_DATA, ./data, the installed folder.
// An empty option or variable adds no place.
std::vector<DataPlace> dataplaces(const std::string& option, const char* environment,
                                  const std::string& installed);
// A folder holds the game's data when its map is there.
bool holdsdata(const std::string& dir);

// The installed data: share/games/orlena beside the program's own games/ folder, so an
// install moved to another prefix still finds its data; else the prefix chosen at build time.
std::string installeddata(const std::string& builtin);

// The save sits beside the data (<data>/save.dat) only for the working folder's own data/, when
// the game may write there: playing from the repository. Any other data, installed above all,
// never holds a save, whoever runs the game: it is kept per user, in
// $XDG_DATA_HOME/orlena/save.dat, else ~/.local/share/orlena/save.dat; with neither, nowhere ("").
std::string savelocation(const DataPlace& data, bool writable, const char* xdgdatahome,
                         const char* home);

// Chosen at start-up; savestate creates the save's folder when it lives per user.
extern std::string savefile;          // "data/save.dat" unless start-up chose another; "" for none
extern bool savefolderismine;         // the save's folder may be created

// Called by start-up: sets gfx::datadir, savefile and savefolderismine from the first place
// that holds the data (the environment read here). False, after one line on stderr naming
// every place looked in, when none does.
bool choosedata(const std::string& option, const std::string& installed);
