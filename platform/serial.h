// Serial lines: a plotter or another device on a terminal line, opened for
// reading and writing in raw mode (no echo, no line editing, no character
// translation). Reads wait a bounded time, so that a device that does not
// answer cannot hang the program. On Linux any terminal device serves (a
// pseudo-terminal stands in for a serial port in the tests); line speed,
// parity and framing stay as the system set them up.
#pragma once

#include <cstddef>
#include <string>

namespace korvel::platform {

inline constexpr int kInvalidSerialHandle = -1;

// Opens the line at PATH; a handle, or kInvalidSerialHandle with ERR set
// (ENOTTY when PATH is no terminal line, ENOSYS where lines are not built).
int SerialOpen(const std::string& path, int& err);

// Writes all SIZE bytes; false with ERR set on failure.
bool SerialWrite(int handle, const void* data, std::size_t size, int& err);

// Waits at most TIMEOUT_MS for input and reads what is there, at most SIZE
// bytes: the count read, 0 when nothing came in time, -1 with ERR set when
// the line failed or hung up.
long SerialRead(int handle, void* data, std::size_t size, int timeoutMs, int& err);

void SerialClose(int handle);

}  // namespace korvel::platform
