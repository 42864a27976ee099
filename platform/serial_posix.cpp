// Serial lines on POSIX terminals.
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "platform/serial.h"

namespace korvel::platform {

int SerialOpen(const std::string& path, int& err) {
  err = 0;
  const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    err = errno;
    return kInvalidSerialHandle;
  }
  termios mode{};
  if (!::isatty(fd) || ::tcgetattr(fd, &mode) != 0) {
    err = ENOTTY;
    ::close(fd);
    return kInvalidSerialHandle;
  }
  ::cfmakeraw(&mode);
  mode.c_cc[VMIN] = 1;
  mode.c_cc[VTIME] = 0;
  if (::tcsetattr(fd, TCSANOW, &mode) != 0) {
    err = errno;
    ::close(fd);
    return kInvalidSerialHandle;
  }
  return fd;
}

bool SerialWrite(int handle, const void* data, std::size_t size, int& err) {
  err = 0;
  const char* bytes = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = ::write(handle, bytes, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      err = errno;
      return false;
    }
    bytes += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

long SerialRead(int handle, void* data, std::size_t size, int timeoutMs, int& err) {
  err = 0;
  pollfd p{handle, POLLIN, 0};
  for (;;) {
    const int ready = ::poll(&p, 1, timeoutMs < 0 ? 0 : timeoutMs);
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) {
      err = errno;
      return -1;
    }
    if (ready == 0) return 0;
    break;
  }
  if ((p.revents & POLLIN) == 0) {
    err = EIO;  // hung up or failed without data
    return -1;
  }
  const ssize_t n = ::read(handle, data, size);
  if (n <= 0) {
    err = n == 0 ? EIO : errno;
    return -1;
  }
  return static_cast<long>(n);
}

void SerialClose(int handle) {
  if (handle >= 0) ::close(handle);
}

}  // namespace korvel::platform
