// Bounded, non-blocking reading of small text files.
#include "gfx/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ostream>

namespace gfx {

namespace {

// Called only once S_ISREG has failed, so the last return is the fallback for a type none of the
// tests knows.
const char* kindof(mode_t mode) {
  if (S_ISDIR(mode)) return "is a folder";
  if (S_ISFIFO(mode)) return "is a FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device";
  if (S_ISSOCK(mode)) return "is a socket";
  return "is not a regular file";
}

}  // namespace

ReadResult readSmallFile(const std::string& path, size_t limit, std::string& bytes, std::string& why) {
  bytes.clear();
  why.clear();
  // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer for ever.
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    why = std::strerror(errno);
    return errno == ENOENT ? READ_MISSING : READ_FAILED;
  }
  struct stat st;
  // Asks about the open descriptor, not the path, so the type and size belong to the very file
  // read below even if the path is replaced meanwhile.
  if (fstat(fd, &st) != 0) {
    why = std::strerror(errno);
    close(fd);
    return READ_FAILED;
  }
  if (!S_ISREG(st.st_mode)) {
    why = kindof(st.st_mode);
    close(fd);
    return READ_NOT_REGULAR;
  }
  std::string toolarge = "is over " + std::to_string(limit) + " bytes";
  if (st.st_size < 0 || uintmax_t(st.st_size) > limit) {
    why = toolarge;
    close(fd);
    return READ_TOO_LARGE;
  }
  // The size can change under us (or be reported as 0, as in /proc): read to the end, but
  // never past the cap. The buffer starts at the size reported, not at the cap.
  std::string buffer;
  size_t got = 0;
  for (;;) {
    if (got == buffer.size()) {
      // The buffer may hold limit + 1 bytes: getting that one extra byte proves the file is over
      // the cap.
      if (got > limit) break;
      // The spare byte lets the end be seen without growing again: 5000 bytes get a buffer of
      // 5001, and the next read returns 0.
      size_t grow = std::max<size_t>(size_t(st.st_size) + 1, 4096);
      buffer.resize(std::min(limit + 1, got + grow));
    }
    ssize_t n = read(fd, &buffer[got], buffer.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      why = std::strerror(errno);
      close(fd);
      return READ_FAILED;
    }
    if (n == 0) break;
    got += size_t(n);
  }
  close(fd);
  if (got > limit) {
    why = toolarge;
    return READ_TOO_LARGE;
  }
  buffer.resize(got);
  // The caller's string is filled only here, so every earlier return leaves it empty.
  bytes.swap(buffer);
  return READ_OK;
}

std::vector<TextLine> splitLines(const std::string& bytes, size_t maxline) {
  std::vector<TextLine> lines;
  size_t at = 0;
  for (int number = 1; at < bytes.size(); number++) {
    size_t end = bytes.find('\n', at);
    // Taken before end moves back over a '\r': for "a\r\nb", end is 2 and next 3, then end becomes
    // 1 and the line is "a".
    size_t next = end == std::string::npos ? bytes.size() : end + 1;
    if (end == std::string::npos) end = bytes.size();
    if (end > at && bytes[end - 1] == '\r') end--;
    size_t length = end - at;
    lines.push_back({number, bytes.substr(at, length < maxline ? length : maxline), length > maxline});
    at = next;
  }
  return lines;
}

// Only a reference to the stream is kept, so it must outlive the report, whose destructor may
// still write.
LineReport::LineReport(std::ostream& out, std::string file) : out_(out), file_(std::move(file)) {}

LineReport::~LineReport() { finish(); }

void LineReport::notUnderstood(const TextLine& line) {
  // Counting goes on past NAMED for finish: 13 bad lines give 10 named and "3 more".
  if (++count_ > NAMED) return;
  out_ << file_ << ":" << line.number << ": not understood, skipped: ";
  if (line.toolong)
    out_ << line.text.substr(0, 60) << "... (too long)";
  else
    out_ << line.text;
  out_ << std::endl;
}

void LineReport::finish() {
  // The destructor calls this again after an explicit finish; the flag keeps the summary from
  // appearing twice.
  if (finished_) return;
  finished_ = true;
  if (count_ > NAMED) out_ << file_ << ": " << count_ - NAMED << " more lines not understood" << std::endl;
}

}  // namespace gfx
