/*
 * Answers questions about paths, folders, environment variables and the command line through the
 * ANSI Win32 calls. The path tests rest on one attribute query, which treats an empty path as
 * missing. Failure comes back as false or an empty optional, and the system's error code is not
 * passed on. The scratch folder choice builds on the environment lookup and the folder test, and
 * keeps a flag so that its warning appears once per process.
 */
#include "platform/files.h"

#include <cstdio>

#include <windows.h>

namespace korvel::platform {

namespace {

DWORD Attributes(const std::string& path) {
  return path.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesA(path.c_str());
}

// The text that a GetXxxDirectoryA-style call writes; none on failure.
template <typename Call>
std::optional<std::string> AskDirectory(Call call) {
  char buffer[MAX_PATH + 1];
  // On success the count leaves out the terminating null, so it is at most MAX_PATH; a larger
  // count is the size the call would have needed.
  const UINT n = call(buffer, MAX_PATH + 1);
  if (n == 0 || n > MAX_PATH) return std::nullopt;
  return std::string(buffer, n);
}

}  // namespace

bool CurrentDirectoryInto(std::span<char> buffer) {
  if (buffer.empty()) return false;
  const DWORD n = GetCurrentDirectoryA(static_cast<DWORD>(buffer.size()), buffer.data());
  // When the buffer is too small the call returns the size needed, null included, so a count not
  // below the buffer's size means no path was written.
  return n > 0 && n < buffer.size();
}

bool ChangeDirectory(const std::string& path) { return !path.empty() && SetCurrentDirectoryA(path.c_str()) != 0; }

bool PathExists(const std::string& path) { return Attributes(path) != INVALID_FILE_ATTRIBUTES; }

bool IsDirectory(const std::string& path) {
  const DWORD a = Attributes(path);
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool IsReadable(const std::string& path) {
  // CreateFileA without backup semantics refuses directories, so they are answered before the
  // open.
  if (IsDirectory(path)) return true;
  HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  CloseHandle(h);
  return true;
}

bool IsWritable(const std::string& path) {
  const DWORD a = Attributes(path);
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_READONLY) == 0;
}

bool RemoveFile(const std::string& path) { return !path.empty() && DeleteFileA(path.c_str()) != 0; }

std::optional<std::string> ExecutablePath() {
  std::string buffer(MAX_PATH, '\0');
  for (;;) {
    const DWORD n = GetModuleFileNameA(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0) return std::nullopt;
    // A cut path fills the buffer and returns its full size, so a smaller count proves the path is
    // whole.
    if (n < buffer.size()) {
      buffer.resize(n);
      return buffer;
    }
    // Doubling from 260 reaches 33280, past the longest path Windows allows, so a path still cut
    // there ends the search.
    if (buffer.size() >= 32768) return std::nullopt;
    buffer.resize(buffer.size() * 2);
  }
}

std::optional<std::string> ScratchFolderSetting() {
  std::optional<std::string> dir = GetEnvironment("TMPDIR");
  if (!dir || dir->empty()) return std::nullopt;
  if (IsDirectory(*dir)) return dir;
  char buffer[MAX_PATH + 1] = {};
  const DWORD n = GetTempPathA(sizeof buffer, buffer);
  // The count is checked before it is used as a length; without a usable temporary path the
  // working directory serves.
  std::string system = n > 0 && n <= MAX_PATH ? std::string(buffer, n) : std::string(".");
  while (system.size() > 1 && (system.back() == '\\' || system.back() == '/')) system.pop_back();
  static bool warned = false;
  if (!warned) {
    warned = true;
    const std::string line = "Warning: TMPDIR (" + *dir + ") is not a folder; scratch files go to " + system + "\n";
    std::fputs(line.c_str(), stderr);
  }
  return system;
}

std::optional<std::string> GetEnvironment(const std::string& name) {
  // Cleared first so that a not-found code left by an earlier call is not taken for this one's.
  SetLastError(0);
  const DWORD size = GetEnvironmentVariableA(name.c_str(), nullptr, 0);
  if (size == 0) {
    if (GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
    return std::string();
  }
  std::string value(size, '\0');
  const DWORD n = GetEnvironmentVariableA(name.c_str(), value.data(), size);
  // The first size counts the null and the second does not: "abc" gives 4, then 3. If the value
  // grew between the calls, the second returns a size that no longer fits, and the result is
  // empty.
  value.resize(n < size ? n : 0);
  return value;
}

bool SetEnvironment(const std::string& name, const std::optional<std::string>& value) {
  if (name.empty()) return false;
  return SetEnvironmentVariableA(name.c_str(), value ? value->c_str() : nullptr) != 0;
}

std::optional<std::string> SystemDirectory() { return AskDirectory(GetSystemDirectoryA); }
std::optional<std::string> WindowsDirectory() { return AskDirectory(GetWindowsDirectoryA); }

std::optional<std::string> RawArguments() {
  const char* line = GetCommandLineA();
  if (line == nullptr) return std::string();
  const char* p = line;
  // The program's name: quoted up to the next quote, else up to white space.
  if (*p == '"') {
    ++p;
    while (*p != '\0' && *p != '"') ++p;
    if (*p == '"') ++p;
  } else {
    while (*p != '\0' && *p != ' ' && *p != '\t') ++p;
  }
  while (*p == ' ' || *p == '\t') ++p;
  // The rest is handed on unsplit with its quotes kept: "C:\a b\x.exe" -v "in 1" gives -v "in 1".
  return std::string(p);
}

void EnsureStandardStreams() {}

bool StandardInputIsTerminal() {
  DWORD mode = 0;
  const HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
  // GetConsoleMode fails for a file or a pipe, which is how redirected input is told from a
  // console.
  return in != INVALID_HANDLE_VALUE && in != nullptr && GetConsoleMode(in, &mode) != 0;
}

}  // namespace korvel::platform
