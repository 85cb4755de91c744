// Reading the files a player or a bug report may hand us: bounded in size and line length,
// never blocking on a FIFO or a device, and reporting bad lines without flooding stderr.
#pragma once
#include <cstddef>
#include <iosfwd>
#include <string>
#include <vector>

namespace gfx {

enum ReadResult {
  READ_OK,
  READ_MISSING,      // no such file: usually fine, the caller decides
  READ_NOT_REGULAR,  // a FIFO, device, socket or folder: never read, it could block or never end
  READ_TOO_LARGE,    // over the caller's cap
  READ_FAILED,       // could not be opened or read for another reason
};

// The whole of a regular file of at most limit bytes into bytes. Opened without blocking,
// so a FIFO with no writer returns at once. On anything but READ_OK, bytes is empty and why
// is one phrase for a message ("is a FIFO", "is over 65536 bytes", "Permission denied").
ReadResult readSmallFile(const std::string& path, size_t limit, std::string& bytes, std::string& why);

// A file's lines: ended by "\n" or "\r\n"; a last line without an end counts too. A line
// longer than maxline keeps only its first maxline bytes and is marked toolong.
struct TextLine {
  int number;  // from 1
  std::string text;
  bool toolong;
};
std::vector<TextLine> splitLines(const std::string& bytes, size_t maxline);

// Names the first few lines not understood as "file:N: not understood, skipped: text", then
// one line "file: N more lines not understood" when finished.
class LineReport {
 public:
  static const int NAMED = 10;
  LineReport(std::ostream& out, std::string file);
  ~LineReport();  // finishes, if finish was not called
  void notUnderstood(const TextLine& line);
  void finish();
  int count() const { return count_; }

 private:
  std::ostream& out_;
  std::string file_;
  int count_ = 0;
  bool finished_ = false;
};

}  // namespace gfx
