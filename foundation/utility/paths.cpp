#include "foundation/utility/paths.h"

#include <array>
#include <cctype>
#include <cstring>
#include <vector>

#include "foundation/callbyname/callbyname.h"
#include "platform/dialog.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "platform/process.h"
#include "platform/profile.h"

namespace korvel {

namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

char Upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }
char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

std::string LowerCase(std::string text) {
  for (char& c : text) c = Lower(c);
  return text;
}

bool EqualIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Upper(a[i]) != Upper(b[i])) return false;
  }
  return true;
}

bool IsWhite(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

bool CanRun(const std::string& path) {
  return platform::PathExists(path) && !platform::IsDirectory(path) && platform::IsReadable(path);
}

// Program and version texts of the main program's version routine.
struct MainVersion {
  std::string program;
  std::string version;
};

// The main program's texts, from the version routine registered as VERSION_0
// (empty when none is registered).
MainVersion AskMainVersion() {
  return {RtnGetVersionText("VERSION_0", "PROGRAM").value_or(""),
          RtnGetVersionText("VERSION_0", "VERSION").value_or("")};
}

}  // namespace

int PathLastSep(const char* path) {
  if (path == nullptr) return -1;
  int last = -1;
  for (int i = 0; path[i] != '\0'; ++i) {
    if (IsSeparator(path[i])) last = i;
  }
  return last;
}

int PathExtPos(const char* path) {
  if (path == nullptr) return -1;
  const int start = PathLastSep(path) + 1;
  if (path[start] == '\0') return -1;
  const char* dot = std::strchr(path + start, '.');
  return dot == nullptr ? -1 : static_cast<int>(dot - path);
}

std::optional<std::string> PathDirPart(const char* path) {
  const int sep = PathLastSep(path);
  if (sep < 0) return std::nullopt;
  return std::string(path, static_cast<std::size_t>(sep) + 1);
}

std::optional<std::string> PathBaseName(const char* path) {
  if (path == nullptr) return std::nullopt;
  const std::string name(path + (PathLastSep(path) + 1));
  if (!name.empty() && name[0] == '.') return std::nullopt;
  return name.substr(0, name.find('.'));
}

int PathAccess(const char* path, const char* mode) {
  if (path == nullptr || *path == '\0') return 0;
  bool read = false;
  bool write = false;
  for (const char* m = mode; m != nullptr && *m != '\0'; ++m) {
    const char c = Upper(*m);
    if (c == 'R' || c == 'X') read = true;
    if (c == 'W') write = true;
  }
  const std::string p(path);
  if (!platform::PathExists(p)) return 0;
  if (read && !platform::IsReadable(p)) return 0;
  if (write && !platform::IsWritable(p)) return 0;
  return 1;
}

std::optional<std::string> PathCwd() {
  for (std::size_t size = 50; size <= 1000; size += 50) {
    std::vector<char> buffer(size, '\0');
    if (platform::CurrentDirectoryInto(buffer)) return std::string(buffer.data());
  }
  return std::nullopt;
}

std::optional<std::string> IniGetString(const char* section, const char* key, const char* iniFile) {
  if (section == nullptr || key == nullptr || iniFile == nullptr) return std::nullopt;
  static constexpr const char* kNotFound = "notfound";
  std::string value = platform::PrivateProfileString(section, key, kNotFound, iniFile, 255);
  if (value == kNotFound) return std::nullopt;
  return value;
}

std::optional<std::string> HomeDirFromIni() { return IniGetString("Vanto", "VANTO_HOME", "vanto.ini"); }

std::optional<std::string> HomeBinDir() {
  std::optional<std::string> home = HomeDirFromIni();
  if (!home) return std::nullopt;
  const bool slash = home->find('/') != std::string::npos;
  // One separator between home and bin even when the setting ends in one.
  if (!home->empty() && IsSeparator(home->back())) home->pop_back();
  return *home + (slash ? "/bin/" : "\\bin\\");
}

std::optional<std::string> ProgramPath(const char* name) {
  if (name == nullptr || *name == '\0') return std::nullopt;
  const std::string lower = LowerCase(name);
  std::vector<std::string> files = {lower + ".exe"};
  if (!platform::IsWindows()) files.push_back(lower);

  std::vector<std::string> dirs;
  if (auto self = platform::ExecutablePath()) {
    if (auto dir = PathDirPart(self->c_str())) dirs.push_back(*dir);
  }
  if (auto bin = HomeBinDir()) dirs.push_back(*bin);
  for (const std::string& dir : dirs) {
    for (const std::string& file : files) {
      const std::string path = dir + file;
      if (CanRun(path) && PathAccess(path.c_str(), "x") == 1) return path;
    }
  }
  return std::nullopt;
}

std::intptr_t SpawnProgram(const char* path, const char* arguments, int noWait) {
  if (path == nullptr || *path == '\0') return -1;
  platform::ProcessSpec spec;
  spec.program = path;
  spec.args = {path};
  spec.commandLine = std::string("\"") + path + "\"";
  if (arguments != nullptr) {
    spec.args.emplace_back(arguments);
    spec.commandLine += std::string(" ") + arguments;
  }
  const auto process = platform::StartProcess(spec);
  if (!process) return -1;
  if (noWait != 0) return *process;
  return platform::WaitProcess(*process);
}

std::intptr_t LaunchProgram(const char* title, const char* path, const char* arguments, int size, int noWait) {
  return SpawnProgram(path, arguments, noWait);
}

std::string StatusListArguments(const std::string& program, const std::string& version) {
  if (EqualIgnoringCase(program, "VANTO PILOTAN")) return {};
  std::string v = version.substr(0, version.find(' '));
  if (!v.empty() && v[0] == 'V') v.erase(0, 1);
  std::string text = "/program=" + program;
  if (!v.empty() && v[0] != 'D' && v[0] != 'M') text += "/version=" + v;
  return text;
}

void StatusListLaunch(int& status) {
  const MainVersion main = AskMainVersion();
  const std::string arguments = StatusListArguments(main.program, main.version);
  std::optional<std::string> path = ProgramPath("STATUS_MOTIF");
  if (!path) path = ProgramPath("status");
  if (!path) {
    status = 1;
    return;
  }
  const std::intptr_t process =
      LaunchProgram("Status List", path->c_str(), arguments.empty() ? nullptr : arguments.c_str(), 0, 1);
  if (process == -1) {
    status = 1;
    return;
  }
  platform::ReleaseProcess(process);
  status = 0;
}

MessageBoxContent MessageBoxFor(int kind, const char* text, int length) {
  MessageBoxContent box;
  std::size_t n = 0;
  if (text != nullptr) {
    while (n < static_cast<std::size_t>(length > 0 ? length : 0) && text[n] != '\0') ++n;
    while (n > 0 && IsWhite(text[n - 1])) --n;
    box.text.assign(text, n);
  }
  box.text += "\r\n";
  switch (kind) {
    case kBoxInformation:
      box.title = "Information";
      box.icon = MessageBoxIcon::kInformation;
      break;
    case kBoxWarning:
      box.title = "Warning";
      box.icon = MessageBoxIcon::kWarning;
      break;
    case kBoxError:
      box.title = "Error";
      box.icon = MessageBoxIcon::kError;
      box.beep = true;
      break;
    case kBoxHelp:
      box.title = "Help";
      box.icon = MessageBoxIcon::kQuestion;
      break;
    default: box.icon = MessageBoxIcon::kError; break;
  }
  return box;
}

void ShowMessageBox(int kind, const char* text, int length) {
  const MessageBoxContent box = MessageBoxFor(kind, text, length);
  if (box.beep) platform::Beep(440, 100);
  platform::BoxIcon icon = platform::BoxIcon::kError;
  switch (box.icon) {
    case MessageBoxIcon::kInformation: icon = platform::BoxIcon::kInformation; break;
    case MessageBoxIcon::kWarning: icon = platform::BoxIcon::kWarning; break;
    case MessageBoxIcon::kError: icon = platform::BoxIcon::kError; break;
    case MessageBoxIcon::kQuestion: icon = platform::BoxIcon::kQuestion; break;
  }
  platform::ShowBox(box.title, box.text, icon);
}

}  // namespace korvel
