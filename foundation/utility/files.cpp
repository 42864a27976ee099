// Files on numbered units over the unit layer (see files.h).
#include "foundation/utility/files.h"
#include "foundation/state/module_state.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include "foundation/text/chars.h"
#include "foundation/utility/endian.h"
#include "foundation/utility/install.h"
#include "foundation/utility/paths_text.h"
#include "foundation/utility/units.h"
#include "platform/files.h"
#include "platform/rawfile.h"
#include "platform/sysinfo.h"

namespace korvel {

namespace {

constexpr std::size_t kFullNameLength = 255;
constexpr std::size_t kMaxRenameName = 256;

struct FilesState {
  static constexpr bool kUsedAtExit = true;  // never destroyed: used at exit
  std::optional<std::string> scratchName;    // made once per process
};

FilesState& State() {
  return ModuleState<FilesState, Lifetime::Program, ResetLayer::Foundation, ResetFilesState>::Get();
}

// directory + name + extension through CONCA3, cut at `length` characters.
std::string Concat3(std::string_view a, std::string_view b, std::string_view c, std::size_t length) {
  std::string out(length, ' ');
  CONCA3(a, b, c, out);
  out.resize(PaddedLength(out));
  return out;
}

std::string Keyword(std::string_view text, std::size_t length) {
  std::string out(PaddedTrim(text.substr(0, std::min(text.size(), length))));
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

// Form keyword with an optional "=length"; false when it is not one we know.
bool ParseForm(std::string_view keyword, UnitForm& form, std::int64_t& recordLength) {
  std::string text = Keyword(keyword, 20);
  recordLength = 0;
  if (const std::size_t eq = text.find('='); eq != std::string::npos) {
    std::string digits = text.substr(eq + 1, 4);
    text.resize(eq);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    digits.erase(std::remove(digits.begin(), digits.end(), ' '), digits.end());
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      return false;
    }
    recordLength = std::stoll(digits);
  }
  if (text == "IEEE-UNFORMATTED") text = "UNFORMATTED";
  if (text == "FORMATTED" || text.empty()) {
    form = UnitForm::Formatted;
    return true;
  }
  if (text == "UNFORMATTED") {
    form = UnitForm::Unformatted;
    return true;
  }
  return false;
}

// Renames an existing file to its name with ".bak" appended; failures are
// not reported (the open that follows decides). When `unit` itself has that
// file open, the unit lets go of it first: the open that follows would
// disconnect it anyway, and Windows refuses to rename a file that is open,
// so the backup would fail and the new file could not be created.
void BackUp(std::int32_t unit, const std::string& fullName) {
  if (!FileExists(fullName)) return;
  if (UnitOfFile(fullName) == unit) UnitClose(unit);
  int ignored = 0;
  RENFIL(fullName, fullName + ".bak", ignored);
}

std::string RightAligned(long long value, std::size_t width) {
  std::string digits = std::to_string(value);
  if (digits.size() > width) return std::string(width, '*');
  return std::string(width - digits.size(), ' ') + digits;
}

}  // namespace

void OPNFIL(std::int32_t unit, std::string_view directory, std::string_view name, std::string_view extension,
            std::string_view statusKeyword, std::string_view formKeyword, int& status) {
  const std::string fullName = Concat3(directory, name, extension, kFullNameLength);
  UnitOpenSpec spec;
  if (!ParseForm(formKeyword, spec.form, spec.recordLength)) {
    status = kIoKeywordValueError;
    return;
  }
  const std::string keyword = Keyword(statusKeyword, 10);
  if (keyword == "OLD") {
    spec.status = UnitStatus::Old;
  } else if (keyword == "READ") {
    spec.status = UnitStatus::Old;
    spec.readOnly = true;
  } else if (keyword == "APPEND") {
    spec.status = UnitStatus::Old;
    spec.access = UnitAccess::Append;
  } else if (keyword == "NEW" || keyword == "PRINT") {
    spec.status = UnitStatus::New;
    BackUp(unit, fullName);
  } else if (keyword == "SCRATCH") {
    spec.status = UnitStatus::Scratch;
  } else if (keyword == "UNKNOWN") {
    spec.status = UnitStatus::Unknown;
  } else {
    status = kIoKeywordValueError;
    return;
  }
  status = UnitOpen(unit, fullName, spec);
}

void OPNPRT(std::int32_t unit, std::string_view directory, std::string_view name, std::string_view extension,
            std::string_view statusKeyword, int& status) {
  const bool isNew = Keyword(statusKeyword, 10) == "NEW";
  OPNFIL(unit, directory, name, extension, isNew ? "PRINT" : statusKeyword, "FORMATTED", status);
}

void OPNOLD(std::int32_t unit, std::string_view directory, std::string_view name, std::string_view extension,
            std::string_view statusKeyword, std::string_view formKeyword, int& status) {
  const bool isOld = Keyword(statusKeyword, 10) == "OLD";
  OPNFIL(unit, directory, name, extension, isOld ? "READ" : statusKeyword, formKeyword, status);
}

void CLSUNI(std::int32_t unit, int& status) { status = UnitClose(unit); }

void CLSFIL(std::int32_t unit, int& status) { status = UnitClose(unit); }

void OPNDAF(std::int32_t unit, std::string_view directory, std::string_view name, std::string_view extension,
            std::int32_t wordsPerRecord, std::string_view statusKeyword, std::string_view formKeyword, int& status) {
  const std::string fullName = Concat3(directory, name, extension, kFullNameLength);
  UnitOpenSpec spec;
  spec.access = UnitAccess::Direct;
  const std::string form = Keyword(formKeyword, 20);
  if (form == "UNFORMATTED") {
    spec.form = UnitForm::Unformatted;
    spec.recordLength = std::int64_t{wordsPerRecord} * 4;
  } else if (form == "FORMATTED") {
    spec.form = UnitForm::Formatted;
    spec.recordLength = wordsPerRecord;
  } else {
    status = kIoKeywordValueError;
    return;
  }
  if (wordsPerRecord < 1) {
    status = kIoKeywordValueError;
    return;
  }
  const std::string keyword = Keyword(statusKeyword, 10);
  if (keyword == "SCRATCH") {
    spec.status = UnitStatus::Scratch;
  } else if (keyword == "NEW") {
    spec.status = UnitStatus::New;
    BackUp(unit, fullName);
  } else if (keyword == "OLD") {
    spec.status = UnitStatus::Old;
  } else if (keyword == "UNKNOWN") {
    spec.status = UnitStatus::Unknown;
  } else if (keyword == "REPLACE") {
    spec.status = UnitStatus::Replace;
  } else {
    status = kIoKeywordValueError;
    return;
  }
  status = UnitOpen(unit, fullName, spec);
}

void RWDAF(std::string_view operation, std::int32_t unit, std::int32_t recordNumber, std::span<std::int32_t> buffer,
           std::int32_t numberOfWords, int& status) {
  const std::string op = Keyword(operation, operation.size());
  const bool write = op == "W";
  if (!write && op != "R") {
    status = -999;
    return;
  }
  if (numberOfWords < 1) {
    // No data moves; a read still tells whether the record exists.
    const std::int64_t records = UnitRecordCount(unit);
    status = (!write && records >= 0 && recordNumber > records) ? -3 : kIoOk;
    return;
  }
  if (buffer.size() < static_cast<std::size_t>(numberOfWords)) {
    status = kIoInvalidArgument;
    return;
  }
  const auto words = buffer.first(static_cast<std::size_t>(numberOfWords));
  if (write) {
    if constexpr (std::endian::native == std::endian::little) {
      status = UnitWriteDirect(unit, recordNumber, std::as_bytes(words));
    } else {
      std::vector<std::int32_t> le(words.begin(), words.end());
      WordsHostToLE(le);
      status = UnitWriteDirect(unit, recordNumber, std::as_bytes(std::span(le)));
    }
    return;
  }
  status = UnitReadDirect(unit, recordNumber, std::as_writable_bytes(words));
  WordsHostToLE(words);
  if (status == kIoEndOfFile) status = -3;
}

void CLSDAF(std::int32_t unit, int& status) { CLSUNI(unit, status); }

void RENFIL(std::string_view oldName, std::string_view newName, int& status) {
  const std::string_view from = PaddedTrim(oldName);
  const std::string_view to = PaddedTrim(newName);
  if (from.size() >= kMaxRenameName || to.size() >= kMaxRenameName) {
    status = -2;
    return;
  }
  const std::string oldPath = NativePath(from);
  const std::string newPath = NativePath(to);
  int err = 0;
  if (!platform::RawExists(oldPath, err)) {
    status = err == ENOENT ? 1 : 0;
    return;
  }
  // Renaming a file onto itself must not remove it first.
  if (platform::SameFile(oldPath, newPath)) {
    status = 0;
    return;
  }
  if (platform::RawExists(newPath, err)) platform::RawRemove(newPath, err);
  status = platform::RawRename(oldPath, newPath, err) ? 0 : -1;
}

void SCRNAM(std::span<char> name) {
  auto& st = State();
  if (!st.scratchName) {
    std::string dir;
    if (const std::optional<std::string> tmp = platform::ScratchFolderSetting(); tmp) {
      dir = std::string(PaddedTrim(*tmp));
    }
    if (!dir.empty()) dir += '\\';
    Chars<20> user;
    USRNAM(user);
    const std::string who = user.trimmed().empty() ? std::string("TMP") : user.str();
    // The whole process id: two runs at the same time never share a name.
    const std::string pid = std::to_string(platform::ProcessId());
    // A folder that leaves no room for the whole name is left out rather
    // than cut: a cut folder would put the scratch files where nobody said.
    if (dir.size() + who.size() + pid.size() > 80) {
      const std::string line = "Warning: TMPDIR (" + dir.substr(0, dir.size() - 1) +
                               ") is too long for the 80 characters of a scratch file name; scratch files go to "
                               "the current folder\n";
      std::fputs(line.c_str(), stderr);
      dir.clear();
    }
    st.scratchName = Concat3(dir, who, pid, 80);
  }
  PadInto(name, *st.scratchName);
}

void IOSTXT(int ioStatus, std::span<char> text) {
  std::fill(text.begin(), text.end(), ' ');
  const std::string number = RightAligned(ioStatus, 6);
  if (const std::string_view message = IoStatusMessage(ioStatus); !message.empty()) {
    PadInto(text, number + ":" + std::string(message));
    return;
  }
  PadInto(text, "OPERATING SYSTEM MESSAGE NO.:");
  if (text.size() >= 36) std::copy(number.begin(), number.end(), text.begin() + 30);
}

void ERRTXT(int errorNumber, std::span<char> text) {
  const char* message = std::strerror(errorNumber);
  const std::string_view m = message != nullptr ? message : "";
  const std::size_t n = std::min(m.size(), text.size());
  std::copy_n(m.data(), n, text.begin());
  std::fill(text.begin() + static_cast<std::ptrdiff_t>(n), text.end(), '\0');
}

void INTFLD(std::span<char> text, std::int32_t first, std::int32_t last, std::int32_t value) {
  if (first < 1 || last < first || static_cast<std::size_t>(last) > text.size()) return;
  const auto width = static_cast<std::size_t>(last - first + 1);
  const std::string field = RightAligned(value, width);
  std::copy(field.begin(), field.end(), text.begin() + (first - 1));
}

void ResetFilesState() { State().scratchName.reset(); }

}  // namespace korvel
