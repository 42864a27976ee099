// Numbered-unit output of the run frame (see run_units.h), on the unit table.
#include "foundation/utility/run_units.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "foundation/utility/units.h"

namespace korvel::runio {

// Wraps the unit table for the run frame and keeps no state of its own; a record's write status is
// dropped, while opens and closes hand theirs back.
void WriteRecord(int unit, std::string_view text) {
  UnitWriteLine(unit, text);
  // Standard output is buffered, unlike unit files, so console text is pushed out per record.
  if (UnitIsConsole(unit)) std::fflush(stdout);
}

int OpenNewPrintFile(int unit, const std::string& path) {
  // The file being replaced is kept as a backup with ".bak" appended.
  if (FileExists(path)) {
    std::error_code ec;
    const std::string native = NativePath(path);
    const std::string backup = native + ".bak";
    if (FileExists(backup)) std::filesystem::remove(backup, ec);
    // This resets ec, so a failed removal counts only if the rename fails too.
    std::filesystem::rename(native, backup, ec);
    if (ec) return kIoOpenFailure;
  }
  UnitOpenSpec spec;
  // New opens exclusively, so a file still under this name would fail the open.
  spec.status = UnitStatus::New;
  return UnitOpen(unit, path, spec);
}

int OpenReadFile(int unit, const std::string& path) {
  UnitOpenSpec spec;
  spec.status = UnitStatus::Old;
  spec.readOnly = true;
  return UnitOpen(unit, path, spec);
}

int CloseUnit(int unit) { return UnitClose(unit); }

// Unqualified, the call would find this function itself and recurse endlessly.
bool UnitIsOpen(int unit) { return korvel::UnitIsOpen(unit); }

bool UnitIsConsole(int unit) { return unit == kStandardOutputUnit && UnitName(unit).empty(); }

bool FileIsOpen(const std::string& path) { return UnitOfFile(path) >= 0; }

std::string IosText(int ios) {
  char number[16];
  std::snprintf(number, sizeof number, "%6d", ios);
  const std::string_view message = IoStatusMessage(ios);
  if (!message.empty()) return std::string(number) + ":" + std::string(message);
  std::string text = "OPERATING SYSTEM MESSAGE NO.:";
  // The label has 29 characters; padding leaves one blank before the number.
  text.resize(30, ' ');
  return text + number;
}

void CloseAllUnits() {
  UnitCloseAll();
  // UnitCloseAll visits only connected units, so an unconnected unit 6 is flushed here.
  std::fflush(stdout);
  std::fflush(stderr);
}

}  // namespace korvel::runio
