// Process start with CreateProcess. The process handle is the ProcessHandle;
// the thread handle is closed at once.
#include "platform/process.h"

#include <windows.h>

namespace korvel::platform {

namespace {

// Quotes an argument for the Windows command-line convention when it holds
// white space or quotes (backslashes before a quote are doubled).
std::string QuoteArgument(const std::string& arg) {
  if (!arg.empty() && arg.find_first_of(" \t\n\v\"") == std::string::npos) return arg;
  std::string out = "\"";
  std::size_t slashes = 0;
  for (char c : arg) {
    if (c == '\\') {
      ++slashes;
      continue;
    }
    if (c == '"') out.append(slashes * 2 + 1, '\\');
    else out.append(slashes, '\\');
    slashes = 0;
    out += c;
  }
  out.append(slashes * 2, '\\');
  out += '"';
  return out;
}

}  // namespace

std::optional<ProcessHandle> StartProcess(const ProcessSpec& spec) {
  if (spec.program.empty()) return std::nullopt;
  std::string line = spec.commandLine;
  if (line.empty()) {
    for (std::size_t i = 0; i < spec.args.size(); ++i) {
      if (i > 0) line += ' ';
      line += QuoteArgument(spec.args[i]);
    }
  }
  std::vector<char> mutableLine(line.begin(), line.end());
  mutableLine.push_back('\0');

  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  if (spec.hideWindow) {
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
  }
  PROCESS_INFORMATION info{};
  const BOOL ok =
      CreateProcessA(spec.program.c_str(), mutableLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                     spec.workingDirectory.empty() ? nullptr : spec.workingDirectory.c_str(), &startup, &info);
  if (!ok) return std::nullopt;
  CloseHandle(info.hThread);
  return reinterpret_cast<ProcessHandle>(info.hProcess);
}

int WaitProcess(ProcessHandle process) {
  HANDLE h = reinterpret_cast<HANDLE>(process);
  // Waiting on the handle, not polling for STILL_ACTIVE, so a program that
  // ends with exit code 259 is not taken for one still running.
  DWORD code = 0;
  const bool ok = WaitForSingleObject(h, INFINITE) == WAIT_OBJECT_0 && GetExitCodeProcess(h, &code);
  CloseHandle(h);
  return ok ? static_cast<int>(code) : -1;
}

void ReleaseProcess(ProcessHandle process) { CloseHandle(reinterpret_cast<HANDLE>(process)); }

}  // namespace korvel::platform
