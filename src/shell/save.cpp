// The save file: one number, the story state the latest chapter began at.
#include "shell/shell.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

int continuestate = 0;

static const char* const SAVEFILE = "data/save.dat";

void savestate(int s) {
  std::cout << "SAVING AT STATE " << s << std::endl;
  continuestate = s;
  // Write beside the old file and rename over it, so a crash mid-write
  // never leaves a truncated save behind.
  std::string temp = std::string(SAVEFILE) + ".tmp";
  std::ofstream file(temp.c_str(), std::ios::out | std::ios::trunc);
  if (!file) return;
  file << s;
  file.close();
  if (!file || std::rename(temp.c_str(), SAVEFILE) != 0) std::remove(temp.c_str());
}

void loadcontinue() {
  continuestate = 0;
  std::ifstream file(SAVEFILE);
  int value = 0;
  if (file >> value) continuestate = value;
  file.close();
  std::cout << "CONTINUESTATE\n\n\n\n" << continuestate << "\n\n\n\n";
  std::cout.flush();
}
