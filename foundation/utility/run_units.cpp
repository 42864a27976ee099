// Minimal numbered-unit output for the run frame (see run_units.h).
#include "foundation/utility/run_units.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <system_error>

namespace korvel::runio {
namespace {

struct Connection {
  std::FILE* file = nullptr;
  std::string path;
  bool console = false;  // a standard stream, never closed
};

struct UnitTable {
  std::map<int, Connection> units;
};

UnitTable& Table() {
  static UnitTable table;
  return table;
}

Connection* Find(int unit) {
  auto& units = Table().units;
  auto it = units.find(unit);
  return it == units.end() ? nullptr : &it->second;
}

int ErrnoStatus() { return errno > 0 ? errno : 1; }

}  // namespace

void WriteRecord(int unit, std::string_view text) {
  std::FILE* out = nullptr;
  if (Connection* c = Find(unit)) out = c->file;
  else if (unit == 6) out = stdout;
  if (out == nullptr) return;
  std::fwrite(text.data(), 1, text.size(), out);
  std::fputc('\n', out);
  if (out == stdout) std::fflush(out);
}

int OpenNewPrintFile(int unit, const std::string& path) {
  std::error_code ec;
  if (std::filesystem::exists(path, ec)) {
    const std::string backup = path + ".bak";
    std::filesystem::remove(backup, ec);
    std::filesystem::rename(path, backup, ec);
    if (ec) return ec.value() > 0 ? ec.value() : 1;
  }
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return ErrnoStatus();
  CloseUnit(unit);
  Table().units[unit] = Connection{f, path, false};
  return 0;
}

int OpenReadFile(int unit, const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return ErrnoStatus();
  CloseUnit(unit);
  Table().units[unit] = Connection{f, path, false};
  return 0;
}

int CloseUnit(int unit) {
  auto& units = Table().units;
  auto it = units.find(unit);
  if (it == units.end()) return 0;
  int status = 0;
  if (!it->second.console && it->second.file != nullptr && std::fclose(it->second.file) != 0)
    status = ErrnoStatus();
  units.erase(it);
  return status;
}

bool UnitIsOpen(int unit) { return unit == 5 || unit == 6 || Find(unit) != nullptr; }

bool UnitIsConsole(int unit) {
  const Connection* c = Find(unit);
  return c == nullptr ? unit == 6 : c->console;
}

bool FileIsOpen(const std::string& path) {
  std::error_code ec;
  for (const auto& [unit, c] : Table().units) {
    if (c.path.empty()) continue;
    if (c.path == path || std::filesystem::equivalent(c.path, path, ec)) return true;
  }
  return false;
}

std::string IosText(int ios) {
  char text[80];
  std::snprintf(text, sizeof text, "%6d:%s", ios, ios > 0 ? std::strerror(ios) : "");
  return text;
}

void CloseAllUnits() {
  auto& units = Table().units;
  for (auto& [unit, c] : units)
    if (!c.console && c.file != nullptr) std::fclose(c.file);
  units.clear();
  std::fflush(stdout);
  std::fflush(stderr);
}

}  // namespace korvel::runio
