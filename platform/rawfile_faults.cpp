// The fault seam of the raw file calls (see rawfile.h): shared by the POSIX
// and Windows implementations, so both file layers fail in the same way.
#include <cerrno>
#include <cstdlib>
#include <cstring>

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
};

RawFaults& Faults() {
  static RawFaults faults;
  return faults;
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

void RawSetDiscFullFrom(int n) { Faults().discFullCountdown = n > 0 ? n : 0; }

void RawKillAtWrite(int n) { Faults().killCountdown = n > 0 ? n : 0; }

long long RawWriteCount() { return Faults().writes; }

namespace rawfile_detail {

int NextWriteFault() {
  RawFaults& f = Faults();
  ++f.writes;
  // A kill: nothing of this write reaches the file and nothing is wound up.
  if (f.killCountdown > 0 && --f.killCountdown == 0) std::_Exit(kRawKilledExitCode);
  if (f.discFullCountdown > 0 && --f.discFullCountdown == 0) f.discFull = true;
  if (f.writeCountdown > 0 && --f.writeCountdown == 0) return f.writeError != 0 ? f.writeError : EIO;
  return f.discFull ? ENOSPC : 0;
}

int NextReadFault() {
  RawFaults& f = Faults();
  if (f.readCountdown > 0 && --f.readCountdown == 0) return f.readError != 0 ? f.readError : EIO;
  return 0;
}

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

}  // namespace korvel::platform
