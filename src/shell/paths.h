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

// Installed data, or a data folder the game may not write, keeps the save per user:
// $XDG_DATA_HOME/orlena/save.dat, else ~/.local/share/orlena/save.dat. Otherwise the save sits
// beside the data as <data>/save.dat, as when playing from the repository.
std::string savelocation(const DataPlace& data, bool writable, const char* xdgdatahome,
                         const char* home);

// Chosen at start-up; savestate creates the save's folder when it lives per user.
extern std::string savefile;          // "data/save.dat" unless start-up chose another
extern bool savefolderismine;         // the save's folder may be created

// Called by start-up: sets gfx::datadir, savefile and savefolderismine from the first place
// that holds the data (the environment read here). False, after one line on stderr naming
// every place looked in, when none does.
bool choosedata(const std::string& option, const std::string& installed);
