// Host and process facts on Windows. The adapter query is loaded from
// iphlpapi.dll at run time, so the program links without that library and
// simply reports no adapters where it is missing.
#include "platform/sysinfo.h"

#include <winsock2.h>
#include <windows.h>
#include <iphlpapi.h>
#include <lmcons.h>

#include <cstdio>
#include <vector>

namespace korvel::platform {

LocalDateTime CurrentLocalDateTime() {
  SYSTEMTIME st{};
  GetLocalTime(&st);
  return {st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond};
}

double ProcessCpuSeconds() {
  FILETIME created{}, exited{}, kernel{}, user{};
  if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) return 0.0;
  const auto ticks = [](const FILETIME& ft) {
    return (static_cast<unsigned long long>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
  };
  return static_cast<double>(ticks(kernel) + ticks(user)) * 1e-7;  // 100 ns units
}

std::int64_t ProcessId() { return static_cast<std::int64_t>(GetCurrentProcessId()); }

std::string LoginName() {
  char name[UNLEN + 1] = {};
  DWORD size = sizeof name;
  if (!GetUserNameA(name, &size)) return {};
  return name;
}

std::string ComputerName() {
  char name[MAX_COMPUTERNAME_LENGTH + 1] = {};
  DWORD size = sizeof name;
  if (!GetComputerNameA(name, &size)) return {};
  return name;
}

std::int32_t ProcessorType() {
  SYSTEM_INFO info{};
  GetNativeSystemInfo(&info);
  return static_cast<std::int32_t>(info.dwProcessorType);
}

std::string OperatingSystemVersion() {
  // RtlGetVersion reports the true version whatever the program's manifest says.
  using RtlGetVersionFn = LONG(WINAPI*)(OSVERSIONINFOW*);
  OSVERSIONINFOW v{};
  v.dwOSVersionInfoSize = sizeof v;
  HMODULE ntdll = GetModuleHandleA("ntdll.dll");
  auto fn = ntdll ? reinterpret_cast<RtlGetVersionFn>(reinterpret_cast<void*>(GetProcAddress(ntdll, "RtlGetVersion")))
                  : nullptr;
  if (fn == nullptr || fn(&v) != 0) return {};
  char text[64];
  if (v.dwPlatformId == VER_PLATFORM_WIN32_NT) {
    std::snprintf(text, sizeof text, "Win NT %lu.%lu [%lu]", v.dwMajorVersion, v.dwMinorVersion, v.dwBuildNumber);
  } else if (v.dwMajorVersion < 4) {
    std::snprintf(text, sizeof text, "Win32s %lu.%lu [%lu]", v.dwMajorVersion, v.dwMinorVersion, v.dwBuildNumber);
  } else {
    std::snprintf(text, sizeof text, "Win 95 %lu.%lu [%lu]", v.dwMajorVersion, v.dwMinorVersion,
                  (v.dwBuildNumber >> 16) & 0x7FFFu);
  }
  return text;
}

std::vector<std::array<std::uint8_t, 6>> NetworkHardwareAddresses() {
  std::vector<std::array<std::uint8_t, 6>> result;
  HMODULE lib = LoadLibraryA("iphlpapi.dll");
  if (lib == nullptr) return result;
  using GetAdaptersInfoFn = DWORD(WINAPI*)(PIP_ADAPTER_INFO, PULONG);
  auto fn = reinterpret_cast<GetAdaptersInfoFn>(reinterpret_cast<void*>(GetProcAddress(lib, "GetAdaptersInfo")));
  if (fn != nullptr) {
    ULONG size = 0;
    if (fn(nullptr, &size) == ERROR_BUFFER_OVERFLOW && size > 0) {
      std::vector<unsigned char> buffer(size);
      auto* info = reinterpret_cast<PIP_ADAPTER_INFO>(buffer.data());
      if (fn(info, &size) == NO_ERROR) {
        for (auto* a = info; a != nullptr; a = a->Next) {
          if (a->AddressLength != 6) continue;
          std::array<std::uint8_t, 6> mac{};
          for (int i = 0; i < 6; ++i) mac[i] = a->Address[i];
          result.push_back(mac);
        }
      }
    }
  }
  FreeLibrary(lib);
  return result;
}

}  // namespace korvel::platform
