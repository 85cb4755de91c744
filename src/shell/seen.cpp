// The map's seen cells, kept in a file beside the save so that they last the whole game.
//
// The file is a line "orlena-seen 1 <checksum>" and the cells' bytes. A file that is missing,
// cut short, too long or whose bytes do not match the checksum is taken as nothing seen.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>

#include "gfx/files.h"
#include "render/render.h"
#include "shell/paths.h"
#include "shell/shell.h"

namespace {

const char* const HEADER = "orlena-seen 1 ";

uint32_t checksum(const std::string& bytes) {
  uint32_t h = 2166136261u;
  for (unsigned char c : bytes) h = (h ^ c) * 16777619u;
  return h;
}

std::string header(const std::string& cells) {
  char line[32];
  std::snprintf(line, sizeof line, "%08x\n", unsigned(checksum(cells)));
  return HEADER + std::string(line);
}

}  // namespace

std::string seenlocation(const std::string& save) {
  std::filesystem::path folder = std::filesystem::path(save).parent_path();
  return (folder / "seen.dat").string();
}

std::string seenfilebytes(const std::string& cells) { return header(cells) + cells; }

bool parseseen(const std::string& bytes, std::string& cells) {
  const size_t head = header(std::string()).size();
  if (bytes.size() != head + size_t(SEENBYTES)) return false;
  cells = bytes.substr(head);
  return bytes.compare(0, head, header(cells)) == 0;
}

void saveseen() {
  if (savefile.empty()) return;  // no place for a save: none for the seen cells either
  std::string why;
  const std::string path = seenlocation(savefile);
  if (!writedurably(path, seenfilebytes(seenbytes()), why))
    std::cerr << "orlena: could not keep the map's seen cells in " << path << " (" << why << ")"
              << std::endl;
}

void loadseen() {
  if (savefile.empty()) {
    clearseen();
    return;
  }
  std::string bytes, cells, why;
  // A missing file is a game with nothing seen yet; anything unreadable is the same, quietly:
  // the map is an aid, and the save beside it says what matters.
  if (gfx::readSmallFile(seenlocation(savefile), size_t(SEENBYTES) + 64, bytes, why) == gfx::READ_OK &&
      parseseen(bytes, cells))
    setseen(cells);
  else
    clearseen();
}
