// The fault seam of the raw file calls (see rawfile.h): shared by the POSIX
// and Windows implementations, so both file layers fail in the same way.
#include <cerrno>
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

namespace rawfile_detail {

int NextWriteFault() {
  RawFaults& f = Faults();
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
