/*
 * Answers file, environment and stream queries with direct POSIX calls, turning system failures
 * into false or an empty optional. The path tests follow symbolic links, while removal takes away
 * the link itself. The working directory and the environment belong to the whole process, so a
 * change here affects later relative paths and lookups everywhere.
 */
#include "platform/files.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korvel::platform {

bool CurrentDirectoryInto(std::span<char> buffer) {
  if (buffer.empty()) return false;
  return getcwd(buffer.data(), buffer.size()) != nullptr;
}

bool ChangeDirectory(const std::string& path) { return !path.empty() && chdir(path.c_str()) == 0; }

bool PathExists(const std::string& path) {
  struct stat st;
  return !path.empty() && stat(path.c_str(), &st) == 0;
}

bool IsDirectory(const std::string& path) {
  struct stat st;
  return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsReadable(const std::string& path) { return !path.empty() && access(path.c_str(), R_OK) == 0; }

bool IsWritable(const std::string& path) {
  struct stat st;
  if (path.empty() || stat(path.c_str(), &st) != 0) return false;
  // access() grants root everything; a file without any write permission bit
  // counts as read-only for every user, as the read-only attribute does on
  // Windows.
  return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0 && access(path.c_str(), W_OK) == 0;
}

bool RemoveFile(const std::string& path) { return !path.empty() && unlink(path.c_str()) == 0; }

std::optional<std::string> ExecutablePath() {
  std::string buffer(256, '\0');
  for (;;) {
    // readlink adds no NUL and does not report truncation, so a result that fills the buffer may
    // be cut: 256 bytes read into 256 lead to another try with 512, and so on up to 65536.
    const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n < 0) return std::nullopt;
    if (static_cast<std::size_t>(n) < buffer.size()) {
      buffer.resize(static_cast<std::size_t>(n));
      return buffer;
    }
    if (buffer.size() >= 65536) return std::nullopt;
    buffer.resize(buffer.size() * 2);
  }
}

std::optional<std::string> GetEnvironment(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

std::optional<std::string> ScratchFolderSetting() {
  std::optional<std::string> dir = GetEnvironment("TMPDIR");
  if (dir && dir->empty()) dir.reset();
  return dir;
}

bool SetEnvironment(const std::string& name, const std::optional<std::string>& value) {
  if (name.empty()) return false;
  if (!value) return unsetenv(name.c_str()) == 0;
  // The 1 replaces an existing value; with 0 setenv would keep the old one and still report
  // success.
  return setenv(name.c_str(), value->c_str(), 1) == 0;
}

std::optional<std::string> SystemDirectory() { return std::nullopt; }
std::optional<std::string> WindowsDirectory() { return std::nullopt; }
std::optional<std::string> RawArguments() { return std::nullopt; }

void EnsureStandardStreams() {
  // The upward order matters: 0 is settled before 1 and 1 before 2, so that no lower number is
  // free when open runs.
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // open() takes the lowest free descriptor, which is this one.
    const int opened = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    // A lower descriptor that could not be filled earlier may come back here instead, and is
    // closed again.
    if (opened != fd && opened >= 0) close(opened);
  }
}

bool StandardInputIsTerminal() { return isatty(STDIN_FILENO) != 0; }

}  // namespace korvel::platform
