// Serial lines on Windows: not built yet. Every open is refused, so that a
// plotter on a COM port is reported as missing instead of written to blindly.
#include <cerrno>

#include "platform/serial.h"

namespace korvel::platform {

int SerialOpen(const std::string&, int& err) {
  err = ENOSYS;
  return kInvalidSerialHandle;
}

bool SerialWrite(int, const void*, std::size_t, int& err) {
  err = ENOSYS;
  return false;
}

long SerialRead(int, void*, std::size_t, int, int& err) {
  err = ENOSYS;
  return -1;
}

void SerialClose(int) {}

}  // namespace korvel::platform
