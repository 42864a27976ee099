#include "platform/textfile.h"

#include <cerrno>
#include <utility>

#include "platform/rawfile.h"

namespace korvel::platform {

namespace {
constexpr std::size_t kReadChunk = 4096;
}  // namespace

TextFile::TextFile(TextFile&& other) noexcept
    : handle_(std::exchange(other.handle_, -1)),
      position_(other.position_),
      buffer_(std::move(other.buffer_)),
      next_(other.next_),
      readError_(other.readError_) {}

TextFile& TextFile::operator=(TextFile&& other) noexcept {
  if (this != &other) {
    Close();
    handle_ = std::exchange(other.handle_, -1);
    position_ = other.position_;
    buffer_ = std::move(other.buffer_);
    next_ = other.next_;
    readError_ = other.readError_;
  }
  return *this;
}

TextFile::~TextFile() { Close(); }

bool TextFile::Open(const std::string& path, Mode mode, int& err) {
  Close();
  unsigned flags = kRawRead;
  if (mode == Mode::kReplace) flags |= kRawWrite | kRawCreate | kRawTruncate;
  if (mode == Mode::kAppend) flags |= kRawWrite | kRawCreate;
  err = 0;
  const int handle = RawOpen(path, flags, err);
  if (handle == kInvalidRawHandle) return false;
  handle_ = handle;
  position_ = 0;
  readError_ = 0;
  if (mode == Mode::kAppend) {
    const std::int64_t size = RawSize(handle_, err);
    if (size < 0) {
      Close();
      return false;
    }
    position_ = size;
  }
  buffer_.clear();
  next_ = 0;
  return true;
}

bool TextFile::Write(std::string_view text, int& err) {
  err = 0;
  if (handle_ < 0) {
    err = EBADF;
    return false;
  }
  if (text.empty()) return true;
  if (!RawWriteAt(handle_, text.data(), text.size(), position_, err)) return false;
  position_ += static_cast<std::int64_t>(text.size());
  return true;
}

int TextFile::GetChar() {
  // After a failed read the file reads as ended: nothing behind the gap is
  // taken as if it followed what came before.
  if (handle_ < 0 || readError_ != 0) return -1;
  if (next_ >= buffer_.size()) {
    buffer_.resize(kReadChunk);
    int err = 0;
    const std::int64_t got = RawReadAt(handle_, buffer_.data(), buffer_.size(), position_, err);
    if (got < 0) readError_ = err;
    buffer_.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    next_ = 0;
    if (buffer_.empty()) return -1;
    position_ += got;
  }
  return static_cast<unsigned char>(buffer_[next_++]);
}

std::optional<std::string> TextFile::ReadLine() {
  std::string line;
  int c = 0;
  while ((c = GetChar()) != -1) {
    line += static_cast<char>(c);
    if (c == '\n') break;
  }
  if (line.empty()) return std::nullopt;
  return line;
}

void TextFile::Rewind() {
  position_ = 0;
  buffer_.clear();
  next_ = 0;
}

bool TextFile::Close(int& err) {
  err = 0;
  if (handle_ < 0) return true;
  const int handle = std::exchange(handle_, -1);
  buffer_.clear();
  next_ = 0;
  return RawClose(handle, err);
}

void TextFile::Close() {
  int err = 0;
  Close(err);
}

std::optional<std::string> ReadWholeFile(const std::string& path, int& err) {
  TextFile file;
  if (!file.Open(path, TextFile::Mode::kRead, err)) return std::nullopt;
  std::string text;
  int c = 0;
  while ((c = file.GetChar()) != -1) text += static_cast<char>(c);
  return text;
}

}  // namespace korvel::platform
