// The fault seam of the raw file calls (see rawfile.h) and their count of
// writes per file: shared by the POSIX and Windows implementations, so both
// file layers fail in the same way.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/rawfile.h"

namespace korvel::platform {

namespace {

struct RawFaults {
  int writeCountdown = 0;  // the write that fails when this reaches 0; 0 = off
  int writeError = 0;
  int readCountdown = 0;  // the same for reads
  int readError = 0;
  int renameError = 0;  // 0 = renames go ahead
  bool discFull = false;
  int discFullCountdown = 0;  // the write from which on every write fails; 0 = off
  int killCountdown = 0;      // the write at which the process ends at once; 0 = off
  long long writes = 0;
  std::string fullPart;  // RawSetDiscFullForNames; empty = off
};

RawFaults& Faults() {
  static RawFaults faults;
  return faults;
}

// The files open through this layer, each with the count of the writes made
// to it, and the file of each handle (an index into `files`, -1 for none).
// Entries go when their file's last handle is closed; the list stays as long
// as the number of files open at once.
struct OpenFile {
  std::uint64_t device = 0, index = 0;
  long long writes = 0;
  int handles = 0;
};
struct OpenFiles {
  std::vector<OpenFile> files;
  std::vector<int> fileOfHandle;
  std::vector<bool> fullByName;    // by handle: opened by a name RawSetDiscFullForNames fails
  std::vector<std::string> names;  // by handle: the name it was opened by
  int lastFailedWrite = 0;
  std::string lastFailedPath;
};

// Never destroyed: the destructors of other static objects close their
// files at program exit, after a static list would have gone.
OpenFiles& Files() {
  static OpenFiles* const files = new OpenFiles;
  return *files;
}

int FileOf(int handle) {
  const std::vector<int>& of = Files().fileOfHandle;
  return handle >= 0 && static_cast<std::size_t>(handle) < of.size() ? of[static_cast<std::size_t>(handle)] : -1;
}

}  // namespace

void RawFailNthWrite(int n, int err) {
  Faults().writeCountdown = n > 0 ? n : 0;
  Faults().writeError = err;
}

void RawFailNthRead(int n, int err) {
  Faults().readCountdown = n > 0 ? n : 0;
  Faults().readError = err;
}

void RawFailRenames(int err) { Faults().renameError = err; }

void RawSetDiscFull(bool full) { Faults().discFull = full; }

void RawFaultsReset() { Faults() = RawFaults{}; }

void RawSetDiscFullForNames(const std::string& part) { Faults().fullPart = part; }

void RawSetDiscFullFrom(int n) { Faults().discFullCountdown = n > 0 ? n : 0; }

void RawKillAtWrite(int n) { Faults().killCountdown = n > 0 ? n : 0; }

long long RawWriteCount() { return Faults().writes; }

std::string RawWriteErrorText(int err) {
  // The plot and print files' messages say it shorter than the model's.
  if (err == ENOSPC) return "no space left on the disc";
  return WriteProblemText(err, "a write to it failed");
}

int RawLastFailedWrite(std::string& path) {
  path = Files().lastFailedPath;
  return Files().lastFailedWrite;
}

void RawForgetFailedWrite() {
  Files().lastFailedWrite = 0;
  Files().lastFailedPath.clear();
}

std::string ScratchFolderProblem() {
  const std::optional<std::string> folder = ScratchFolderSetting();
  if (!folder) return {};
  if (!PathExists(*folder)) return "it does not exist";
  if (!IsDirectory(*folder)) return "it is not a folder";
  std::string name;
  int err = 0;
  const int handle = RawOpenScratch(name, err);
  if (handle == kInvalidRawHandle) {
    if (err == EACCES || err == EPERM) return "it may not be written to (permission denied)";
#ifdef EROFS
    if (err == EROFS) return "it is on a read-only file system";
#endif
    return "a scratch file cannot be made in it (" + WriteProblemText(err, "the system refused") + ")";
  }
  // Nothing is written to it: a write here would count among the run's
  // writes. A disc that is full is named when a scratch file's write fails.
  int closed = 0;
  RawClose(handle, closed);
  return {};
}

long long RawFileWriteCount(int handle) {
  const int file = FileOf(handle);
  return file < 0 ? -1 : Files().files[static_cast<std::size_t>(file)].writes;
}

namespace rawfile_detail {

void NoteOpened(int handle, std::uint64_t device, std::uint64_t index) {
  if (handle < 0) return;
  NoteClosed(handle);  // a handle number the system gave again
  OpenFiles& f = Files();
  int file = -1;
  for (std::size_t i = 0; i < f.files.size(); ++i) {
    if (f.files[i].handles > 0 && f.files[i].device == device && f.files[i].index == index) file = static_cast<int>(i);
  }
  if (file < 0) {
    for (std::size_t i = 0; i < f.files.size() && file < 0; ++i) {
      if (f.files[i].handles == 0) file = static_cast<int>(i);
    }
    if (file < 0) {
      file = static_cast<int>(f.files.size());
      f.files.emplace_back();
    }
    f.files[static_cast<std::size_t>(file)] = OpenFile{device, index, 0, 0};
  }
  ++f.files[static_cast<std::size_t>(file)].handles;
  if (static_cast<std::size_t>(handle) >= f.fileOfHandle.size()) {
    f.fileOfHandle.resize(static_cast<std::size_t>(handle) + 1, -1);
  }
  f.fileOfHandle[static_cast<std::size_t>(handle)] = file;
}

void NoteClosed(int handle) {
  OpenFiles& f = Files();
  if (handle >= 0 && static_cast<std::size_t>(handle) < f.names.size())
    f.names[static_cast<std::size_t>(handle)].clear();
  const int file = FileOf(handle);
  if (file < 0) return;
  --f.files[static_cast<std::size_t>(file)].handles;
  f.fileOfHandle[static_cast<std::size_t>(handle)] = -1;
}

void NoteFileChanged(int handle) {
  const int file = FileOf(handle);
  if (file >= 0) ++Files().files[static_cast<std::size_t>(file)].writes;
}

void NoteName(int handle, const std::string& path) {
  if (handle < 0) return;
  std::vector<std::string>& names = Files().names;
  if (static_cast<std::size_t>(handle) >= names.size()) names.resize(static_cast<std::size_t>(handle) + 1);
  names[static_cast<std::size_t>(handle)] = path;
  std::vector<bool>& full = Files().fullByName;
  if (static_cast<std::size_t>(handle) >= full.size()) full.resize(static_cast<std::size_t>(handle) + 1, false);
  const auto lower = [](std::string text) {
    for (char& c : text)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
  };
  const std::string& part = Faults().fullPart;
  const std::size_t slash = path.find_last_of("/\\");
  const std::string name = lower(slash == std::string::npos ? path : path.substr(slash + 1));
  full[static_cast<std::size_t>(handle)] = !part.empty() && name.find(lower(part)) != std::string::npos;
}

int NextWriteFault(int handle) {
  RawFaults& f = Faults();
  ++f.writes;
  // A kill: nothing of this write reaches the file and nothing is wound up.
  if (f.killCountdown > 0 && --f.killCountdown == 0) std::_Exit(kRawKilledExitCode);
  if (f.discFullCountdown > 0 && --f.discFullCountdown == 0) f.discFull = true;
  if (f.writeCountdown > 0 && --f.writeCountdown == 0) return f.writeError != 0 ? f.writeError : EIO;
  const std::vector<bool>& byName = Files().fullByName;
  const bool fullByName = !f.fullPart.empty() && handle >= 0 && static_cast<std::size_t>(handle) < byName.size() &&
                          byName[static_cast<std::size_t>(handle)];
  return f.discFull || fullByName ? ENOSPC : 0;
}

void NoteWriteFailed(int handle, int err) {
  OpenFiles& f = Files();
  f.lastFailedWrite = err;
  f.lastFailedPath = handle >= 0 && static_cast<std::size_t>(handle) < f.names.size()
                         ? f.names[static_cast<std::size_t>(handle)]
                         : std::string();
}

int NextReadFault() {
  RawFaults& f = Faults();
  if (f.readCountdown > 0 && --f.readCountdown == 0) return f.readError != 0 ? f.readError : EIO;
  return 0;
}

bool ReadFaultArmed() { return Faults().readCountdown > 0; }

int NextRenameFault() { return Faults().renameError; }

}  // namespace rawfile_detail

bool RawReadView(const void* view, void* data, std::size_t size, std::int64_t offset, int& err) {
  if (const int fault = rawfile_detail::NextReadFault(); fault != 0) {
    err = fault;
    return false;
  }
  if (view == nullptr || offset < 0) {
    err = EINVAL;
    return false;
  }
  std::memcpy(data, static_cast<const char*>(view) + offset, size);
  err = 0;
  return true;
}

std::string WriteProblemText(int err, std::string_view unknown) {
  switch (err) {
    case ENOSPC: return "no space is left on the disc";
#ifdef EDQUOT
    case EDQUOT: return "the disc quota is used up";
#endif
    case EFBIG: return "the file would grow past the file-size limit";
    case EACCES:
    case EPERM: return "the system refused the write (permission denied)";
#ifdef EROFS
    case EROFS: return "it is on a read-only file system";
#endif
    case EIO: return "the disc reported an input/output error";
    case 0: return std::string(unknown);
    default: break;
  }
  return std::string(unknown) + " (system error " + std::to_string(err) + ")";
}

}  // namespace korvel::platform
