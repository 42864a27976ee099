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

// An inheritable handle of PATH for a child's standard stream, shared for
// reading, writing and removal: a redirection that shared less (as the
// command processor's, which shares no writing) is refused with a sharing
// violation while any other handle of the file is open for writing.
HANDLE StreamHandle(const std::string& path, bool write) {
  SECURITY_ATTRIBUTES inherit{};
  inherit.nLength = sizeof inherit;
  inherit.bInheritHandle = TRUE;
  return CreateFileA(path.c_str(), write ? GENERIC_WRITE : GENERIC_READ,
                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherit,
                     write ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// The redirected standard streams of a child, closed in this process once
// the child has its copies.
struct Streams {
  HANDLE handles[3] = {INVALID_HANDLE_VALUE, INVALID_HANDLE_VALUE, INVALID_HANDLE_VALUE};
  Streams() = default;
  Streams(const Streams&) = delete;
  Streams& operator=(const Streams&) = delete;
  ~Streams() {
    for (HANDLE h : handles) {
      if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    }
  }
  // Opens the files the process description names, the other streams left to this
  // process's; false when one cannot be opened.
  bool Open(const ProcessSpec& spec) {
    const std::string* paths[3] = {&spec.standardInput, &spec.standardOutput, &spec.standardError};
    const DWORD own[3] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
    for (int i = 0; i < 3; ++i) {
      if (paths[i]->empty()) {
        given[i] = GetStdHandle(own[i]);
        continue;
      }
      handles[i] = StreamHandle(*paths[i], i > 0);
      if (handles[i] == INVALID_HANDLE_VALUE) return false;
      given[i] = handles[i];
      redirected = true;
    }
    return true;
  }
  bool redirected = false;
  HANDLE given[3] = {nullptr, nullptr, nullptr};
};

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

  Streams streams;
  if (!streams.Open(spec)) return std::nullopt;
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  if (spec.hideWindow) {
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
  }
  if (streams.redirected) {
    startup.dwFlags |= STARTF_USESTDHANDLES;
    startup.hStdInput = streams.given[0];
    startup.hStdOutput = streams.given[1];
    startup.hStdError = streams.given[2];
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

std::optional<int> WaitProcessFor(ProcessHandle process, double seconds) {
  HANDLE h = reinterpret_cast<HANDLE>(process);
  const double ms = seconds * 1000.0;
  const DWORD limit = ms <= 0.0 ? 0 : ms >= 4.0e9 ? INFINITE - 1 : static_cast<DWORD>(ms);
  const DWORD waited = WaitForSingleObject(h, limit);
  if (waited == WAIT_TIMEOUT) return std::nullopt;
  DWORD code = 0;
  const bool ok = waited == WAIT_OBJECT_0 && GetExitCodeProcess(h, &code);
  CloseHandle(h);
  return ok ? static_cast<int>(code) : -1;
}

void EndProcess(ProcessHandle process) {
  HANDLE h = reinterpret_cast<HANDLE>(process);
  TerminateProcess(h, 1);
  WaitForSingleObject(h, INFINITE);
  CloseHandle(h);
}

void ReleaseProcess(ProcessHandle process) { CloseHandle(reinterpret_cast<HANDLE>(process)); }

}  // namespace korvel::platform
