// The fault seam of the raw file calls (see rawfile.h): shared by the POSIX
// and Windows implementations, so both file layers fail in the same way.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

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
  bool countWrites = false;   // the number of writes is told on standard error at exit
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

void RawFaultsFromEnvironment() {
#ifdef KORVEL_TEST_FAULT_ENVIRONMENT
  const std::optional<std::string> text = GetEnvironment("KORVEL_TEST_FAULTS");
  if (!text) return;
  RawFaults& f = Faults();
  // Items separated by commas: "nospace-from=N", "kill-at=N", "count".
  std::size_t from = 0;
  while (from <= text->size()) {
    const std::size_t end = std::min(text->find(',', from), text->size());
    const std::string item = text->substr(from, end - from);
    const std::size_t eq = item.find('=');
    const int n = eq == std::string::npos ? 0 : std::atoi(item.c_str() + eq + 1);
    if (item.rfind("nospace-from=", 0) == 0) f.discFullCountdown = n > 0 ? n : 0;
    if (item.rfind("kill-at=", 0) == 0) f.killCountdown = n > 0 ? n : 0;
    if (item == "count") f.countWrites = true;
    from = end + 1;
  }
  if (f.countWrites) {
    std::atexit([] { std::fprintf(stderr, "raw file writes: %lld\n", Faults().writes); });
  }
#endif
}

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
