// Where a print went: the one message every print command ends with.
#include <cerrno>
#include <string>

#include "foundation/messages/msg.h"
#include "foundation/print/print.h"
#include "foundation/print/print_state.h"
#include "foundation/utility/units.h"
#include "platform/files.h"
#include "platform/rawfile.h"

namespace korvel {

using namespace print;

namespace {

// The folder part of PATH (up to its last separator), or "." for none.
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
}

// What a failed open of the print file at PATH (ERR its errno value, -1
// when unknown) means, in the user's words.
std::string OpenProblem(const std::string& path, int err) {
  const std::string folder = FolderOf(path);
  if (err == ENOENT || (!platform::PathExists(folder))) return "the folder " + folder + " does not exist";
  if (err == ENOTDIR || !platform::IsDirectory(folder)) return folder + " is not a folder";
  switch (err) {
    case EACCES:
    case EPERM: return "the system refused to make the file (permission denied)";
#ifdef EROFS
    case EROFS: return "the folder is on a read-only file system";
#endif
    case EISDIR: return "a folder of that name is there";
    case ENOSPC: return "no space left on the disc";
    case -1: return "the system refused to make the file";
    default: break;
  }
  return "the system refused to make the file (system error " + std::to_string(err) + ")";
}

// The selected device, or nullptr for none.
Device* Selected() {
  const State& s = S();
  if (s.selected < 1 || s.selected > s.ndevices) return nullptr;
  return &DeviceAt(s.selected);
}

}  // namespace

std::string PrintFilePath() {
  const Device* d = Selected();
  if (d == nullptr || !IsFileDevice(*d)) return {};
  // "[]" names the folder the program runs in.
  const std::string_view prefix = d->prefix.trimmed() == "[]" ? std::string_view() : d->prefix.trimmed();
  return platform::AbsoluteNormalPath(std::string(prefix) + std::string(d->file.trimmed()) +
                                      std::string(d->extension.trimmed()));
}

void PrintSayWhere(int& STATUS) {
  Device* d = Selected();
  if (d == nullptr || !IsFileDevice(*d)) return;
  const std::string path = PrintFilePath();
  if (d->open == 0) {
    if (d->openError == 0) return;
    const int err = d->openError;
    // Said once: the next print tries the file again.
    d->openError = 0;
    MSGPUT("Cannot open the print file");
    MSGPUT(path + ":");
    MSGPUT(OpenProblem(path, err) + ". Nothing was printed to it.");
    MSGUSE(2);
    STATUS = 1;
    return;
  }
  // A write of the print that the system refused (a full disc): the file
  // holds a cut print and goes, and the print is refused.
  if (UnitIsOpen(d->unit) && (UnitFlush(d->unit) != 0 || UnitWriteFailed(d->unit))) {
    const int err = UnitLastWriteError() != 0 ? UnitLastWriteError() : EIO;
    UnitClose(d->unit, true);
    d->open = 0;
    MSGPUT("Cannot write the print file");
    MSGPUT(path + ":");
    MSGPUT(platform::RawWriteErrorText(err) + ". The print file is removed: its prints are lost.");
    MSGUSE(2);
    STATUS = 1;
    return;
  }
  // A path longer than a message line is continued on the next lines
  // ("&" at the end of a line and the start of the next).
  MSGPUT("Written to file");
  MSGPUT(path);
  MSGUSE(0);
}

}  // namespace korvel
