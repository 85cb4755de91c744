// The data search and the save's place.
#include "shell/paths.h"

#include "gfx/datadir.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

// Tries candidate folders in order of preference, takes the first that holds the first level's
// map, and works out from that folder's origin and the environment where the save goes. choosedata
// drives it: dataplaces makes the list, holdsdata tests each entry, savelocation picks the save
// path, and the results land in gfx::datadir, savefile and savefolderismine. When no folder
// passes, those three keep their earlier values.
std::string savefile = "data/save.dat";
bool savefolderismine = false;

std::vector<DataPlace> dataplaces(const std::string& option, const char* environment,
                                  const std::string& installed) {
  std::vector<DataPlace> places;
  if (!option.empty()) places.push_back({option, DATA_OPTION});
  // A null pointer is an unset variable, so it is tested before its first character is read.
  if (environment && *environment) places.push_back({environment, DATA_ENVIRONMENT});
  places.push_back({"data", DATA_HERE});
  if (!installed.empty()) places.push_back({installed, DATA_INSTALLED});
  return places;
}

bool holdsdata(const std::string& dir) {
  struct stat st;
  return stat((dir + "/maps/level1.map").c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string savelocation(const DataPlace& data, bool writable, const char* xdgdatahome,
                         const char* home) {
  if (data.origin == DATA_HERE && writable) return data.dir + "/save.dat";
  // The base directory spec ignores a relative XDG_DATA_HOME.
  if (xdgdatahome && xdgdatahome[0] == '/') return std::string(xdgdatahome) + "/orlena/save.dat";
  if (home && *home) return std::string(home) + "/.local/share/orlena/save.dat";
  return "";
}

// Two names for one folder: ./data may be a link to the installed data.
static bool samefolder(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

std::string installeddata(const std::string& builtin) {
  char exe[4096];
  // readlink writes no terminating zero, so the path is built from the returned length n.
  ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n > 0) {
    std::string path(exe, size_t(n));
    size_t slash = path.rfind('/');
    // A program at /opt/games/orlena looks in /opt/games/../share/games/orlena.
    std::string beside = path.substr(0, slash == std::string::npos ? 0 : slash) + "/../share/games/orlena";
    if (slash != std::string::npos && holdsdata(beside)) return beside;
  }
  return builtin;
}

bool choosedata(const std::string& option, const std::string& installed) {
  std::vector<DataPlace> places = dataplaces(option, std::getenv("ORLENA_DATA"), installed);
  for (const DataPlace& place : places) {
    if (!holdsdata(place.dir)) continue;
    gfx::datadir = place.dir;
    DataPlace chosen = place;
    // A ./data that is really the installed folder counts as installed, so savelocation sends the
    // save to the user's own folder even when ./data is writable.
    if (chosen.origin == DATA_HERE && !installed.empty() && samefolder(chosen.dir, installed))
      chosen.origin = DATA_INSTALLED;
    bool writable = access(place.dir.c_str(), W_OK) == 0;
    savefile = savelocation(chosen, writable, std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    // False when the save sits in the data folder, which exists already; a per-user folder may
    // still have to be made.
    savefolderismine = savefile != place.dir + "/save.dat";
    return true;
  }
  std::string looked;
  for (const DataPlace& place : places)
    looked += (looked.empty() ? "" : ", ") + (place.origin == DATA_HERE ? "./" + place.dir : place.dir);
  std::fprintf(stderr, "orlena: no game data (maps/level1.map) found in %s\n", looked.c_str());
  return false;
}
