// Sequential files on the raw file calls: the command files, the journal,
// the help file, the menu files and the other text files of the interface
// are read and written through this one class, so that they share the raw
// calls' fault seam (rawfile.h) with the numbered units.
//
// Paths are given in native form (the numbered units' NativePath turns both
// separators into the system's own).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace korvel::platform {

class TextFile {
 public:
  enum class Mode {
    kRead,     // an existing file, from its start
    kReplace,  // created, or cut to length 0
    kAppend,   // created when missing, written at its end
  };

  TextFile() = default;
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;
  TextFile(TextFile&& other) noexcept;
  TextFile& operator=(TextFile&& other) noexcept;
  ~TextFile();

  // Opens the file; false with `err` set (an errno value).
  bool Open(const std::string& path, Mode mode, int& err);
  bool IsOpen() const { return handle_ >= 0; }

  // Writes the text at the end of what was written; false with `err` set,
  // and nothing written, when the system (or the fault seam) refuses.
  bool Write(std::string_view text, int& err);

  // The next byte, or -1 at the end of the file or from a failed read on
  // (which ReadError then tells).
  int GetChar();
  // The errno of the read that failed since the file was opened; 0 for none.
  int ReadError() const { return readError_; }
  // One line with its line feed; none at the end of the file.
  std::optional<std::string> ReadLine();
  // Reading starts again at the file's beginning.
  void Rewind();

  // Closes the file (a no-op when it is not open); false with `err` set.
  bool Close(int& err);
  void Close();

 private:
  int handle_ = -1;
  std::int64_t position_ = 0;  // next byte to read or write
  std::string buffer_;         // read ahead
  std::size_t next_ = 0;       // first unread byte of buffer_
  int readError_ = 0;
};

// The whole file, or none with `err` set.
std::optional<std::string> ReadWholeFile(const std::string& path, int& err);

}  // namespace korvel::platform
