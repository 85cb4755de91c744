// Scratch files for the fuzz targets that read by path: in memory where the machine has /dev/shm.
#pragma once
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

// A new empty file (or, with folder set, folder) named for the target; aborts when none can be made.
inline std::string scratchpath(const char* target, bool folder = false) {
  std::string name = std::string(access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") + "/orlena-fuzz-" +
                     target + "-XXXXXX";
  if (folder) {
    if (!mkdtemp(&name[0])) abort();
  } else {
    int fd = mkstemp(&name[0]);
    if (fd < 0) abort();
    close(fd);
  }
  return name;
}

// A scratch file of one target's whole life: made at start, removed at exit, rewritten with
// each input for the readers that take a path.
struct ScratchFile {
  std::string path;
  explicit ScratchFile(const char* target) : path(scratchpath(target)) {}
  ~ScratchFile() { unlink(path.c_str()); }
  void write(const unsigned char* data, size_t size) const {
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) abort();
    fwrite(data, 1, size, f);
    fclose(f);
  }
};
