// The save file: one number, the story state the latest chapter began at.
#include "shell/shell.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "gfx/files.h"
#include "shell/paths.h"

int continuestate = 0;

// A save is one number; anything larger is not one, and is not worth reading.
static const size_t SAVEMAX = 64 * 1024;

// The states at which a chapter begins and saves: the only progress a save can hold.
static const int savepoints[] = {
    200,   // first day
    400,   // first night
    700,   // second day
    1100,  // second night
    1300,  // third day
    1500,  // third night
    1700,  // fourth day
    2100,  // fourth night
    2400,  // fifth day
};

bool issavepoint(int state) {
  for (int s : savepoints)
    if (s == state) return true;
  return false;
}

std::optional<int> parsesave(const std::string& bytes) {
  std::istringstream in(bytes);
  int value = 0;
  if (!(in >> value)) return 0;  // no number, or one past 32 bits: no progress
  if (value > 1 && !issavepoint(value)) return std::nullopt;
  return value;
}

bool writedurably(const std::string& path, const std::string& bytes, std::string& why) {
  std::string temp = path + ".tmp";
  auto fail = [&](const char* step) {
    why = std::string(step) + ": " + std::strerror(errno);
    return false;
  };
  int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fail("create");
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      int saved = errno;
      close(fd);
      unlink(temp.c_str());
      errno = saved;
      return fail("write");
    }
    done += size_t(n);
  }
  // Flushed before the rename, so the new name never points at unwritten blocks.
  if (fsync(fd) != 0 || close(fd) != 0) {
    int saved = errno;
    unlink(temp.c_str());
    errno = saved;
    return fail("flush");
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    int saved = errno;
    unlink(temp.c_str());
    errno = saved;
    return fail("rename");
  }
  // The rename itself lives in the folder; syncing it makes the new save survive a power cut.
  std::string folder = std::filesystem::path(path).parent_path().string();
  int dirfd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirfd >= 0) {
    fsync(dirfd);
    close(dirfd);
  }
  return true;
}

void savestate(int s) {
  std::cout << "SAVING AT STATE " << s << std::endl;
  continuestate = s;
  std::string why;
  if (savefile.empty()) {
    static bool told = false;
    if (!told)
      std::cerr << "orlena: no HOME or XDG_DATA_HOME to keep the save in; playing on without saving"
                << std::endl;
    told = true;
    return;
  }
  std::error_code ec;
  const std::filesystem::path folder = std::filesystem::path(savefile).parent_path();
  if (savefolderismine) std::filesystem::create_directories(folder, ec);
  // The folder's own failure is the cause worth naming, not the missing file it leads to.
  if (ec) {
    why = "could not make " + folder.string() + ": " + ec.message();
  } else if (writedurably(savefile, std::to_string(s), why)) {
    saveseen();
    return;
  }
  std::cerr << "orlena: could not write the save file " << savefile << " (" << why
            << "); playing on without saving" << std::endl;
}

static std::string scratchfolder;

void usescratchsave() {
  removescratchsave();
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/orlena-replay-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (!mkdtemp(name.data())) {
    std::cerr << "orlena: no scratch folder for the replay's save (" << std::strerror(errno)
              << "); the replay does not save" << std::endl;
    savefile = "/nonexistent/orlena-replay/save.dat";
    savefolderismine = false;
    return;
  }
  scratchfolder = name.data();
  const std::string save = scratchfolder + "/save.dat";
  std::error_code ec;
  for (const std::string& from : {savefile, seenlocation(savefile)}) {
    const std::string to = from == savefile ? save : seenlocation(save);
    std::filesystem::copy_file(from, to, ec);  // a player with no save: none to copy
  }
  savefile = save;
  savefolderismine = false;
}

void removescratchsave() {
  if (scratchfolder.empty()) return;
  std::error_code ec;
  std::filesystem::remove_all(scratchfolder, ec);
  scratchfolder.clear();
}

void loadcontinue() {
  continuestate = 0;
  std::string bytes, why;
  gfx::ReadResult got = gfx::readSmallFile(savefile, SAVEMAX, bytes, why);
  if (got == gfx::READ_OK) {
    std::optional<int> state = parsesave(bytes);
    if (state)
      continuestate = *state;
    else
      std::cerr << "orlena: the save file " << savefile
                << " holds a state at which no chapter begins; it was not understood" << std::endl;
  } else if (got != gfx::READ_MISSING) {
    std::cerr << "orlena: the save file " << savefile << " " << why << "; not read" << std::endl;
  }
  std::cout << "CONTINUESTATE\n\n\n\n" << continuestate << "\n\n\n\n";
  std::cout.flush();
}
