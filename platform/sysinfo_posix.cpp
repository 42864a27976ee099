// Host and process facts on POSIX systems.
#include "platform/sysinfo.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <pwd.h>
#include <string_view>
#include <sys/resource.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace korvel::platform {

LocalDateTime CurrentLocalDateTime() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

double ProcessCpuSeconds() {
  struct rusage usage {};
  if (getrusage(RUSAGE_SELF, &usage) != 0) return 0.0;
  const auto seconds = [](const timeval& tv) {
    return static_cast<double>(tv.tv_sec) + static_cast<double>(tv.tv_usec) * 1e-6;
  };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

std::int64_t ProcessId() { return static_cast<std::int64_t>(getpid()); }

std::string LoginName() {
  if (const passwd* pw = getpwuid(geteuid()); pw != nullptr && pw->pw_name != nullptr) {
    return pw->pw_name;
  }
  for (const char* var : {"LOGNAME", "USER"}) {
    if (const char* v = std::getenv(var); v != nullptr && *v != '\0') return v;
  }
  return {};
}

std::string ComputerName() {
  char name[HOST_NAME_MAX + 1] = {};
  if (gethostname(name, sizeof name - 1) != 0) return {};
  return name;
}

std::int32_t ProcessorType() {
  struct utsname u {};
  if (uname(&u) != 0) return 0;
  const std::string_view machine(u.machine);
  if (machine == "x86_64" || machine == "amd64") return 8664;
  if (machine == "i686" || machine == "i586") return 586;
  if (machine == "i486") return 486;
  if (machine == "i386") return 386;
  if (machine.starts_with("arm") || machine == "aarch64") return 2577;
  return 0;
}

std::string OperatingSystemVersion() {
  struct utsname u {};
  if (uname(&u) != 0) return {};
  return std::string(u.sysname) + " " + u.release;
}

std::vector<std::array<std::uint8_t, 6>> NetworkHardwareAddresses() {
  std::vector<std::array<std::uint8_t, 6>> result;
  std::error_code ec;
  std::vector<std::filesystem::path> adapters;
  for (const auto& entry : std::filesystem::directory_iterator("/sys/class/net", ec)) {
    adapters.push_back(entry.path());
  }
  std::sort(adapters.begin(), adapters.end());
  for (const auto& adapter : adapters) {
    std::ifstream in(adapter / "address");
    std::string text;
    if (!(in >> text)) continue;
    std::array<std::uint8_t, 6> mac{};
    unsigned b[6] = {};
    if (std::sscanf(text.c_str(), "%2x:%2x:%2x:%2x:%2x:%2x", &b[0], &b[1], &b[2], &b[3], &b[4], &b[5]) != 6) {
      continue;
    }
    bool allZero = true;
    for (int i = 0; i < 6; ++i) {
      mac[i] = static_cast<std::uint8_t>(b[i]);
      allZero = allZero && b[i] == 0;
    }
    if (!allZero) result.push_back(mac);  // the loopback adapter has none
  }
  return result;
}

}  // namespace korvel::platform
