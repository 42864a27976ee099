// Facts about the running process and its host, for the utility module's
// dates, timing, user and installation routines. Each query is answered by
// the operating system's own call (sysinfo_posix.cpp, sysinfo_win32.cpp);
// a fact the system does not give comes back empty or 0.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace korvel::platform {

struct LocalDateTime {
  int year = 0;    // e.g. 2026
  int month = 0;   // 1 to 12
  int day = 0;     // 1 to 31
  int hour = 0;    // 0 to 23
  int minute = 0;  // 0 to 59
  int second = 0;  // 0 to 60
};

// The current local date and time.
LocalDateTime CurrentLocalDateTime();

// Processor time used by this process so far, in seconds (user plus system).
double ProcessCpuSeconds();

// The process id.
std::int64_t ProcessId();

// The login name of the user, empty when the system gives none.
std::string LoginName();

// The computer's name, empty when unavailable.
std::string ComputerName();

// The processor type number the system reports (Windows numbering: 386, 486,
// 586 for the x86 family, 8664 for x86-64, 2577 ARM, 0 unknown).
std::int32_t ProcessorType();

// The operating-system version as a short text ("Win NT 10.0 [19045]" on
// Windows, system name and release elsewhere).
std::string OperatingSystemVersion();

// The six-byte hardware addresses of the network adapters, in the order the
// system lists them; adapters without an address are left out.
std::vector<std::array<std::uint8_t, 6>> NetworkHardwareAddresses();

}  // namespace korvel::platform
