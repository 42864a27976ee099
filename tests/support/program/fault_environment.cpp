// The file faults of a whole program run, read from the environment: linked
// only into korvel_faulttest, the copy of the program that the file-fault
// tests run; the shipped korvel has no such reader and ignores the variable.
//
// KORVEL_TEST_FAULTS holds items separated by commas:
//   nospace-from=N  the N-th write and every later one fail with ENOSPC
//   nospace-for=P   every write to a file whose name (its path's last part)
//                   holds P, in letters of either case, fails with ENOSPC
//   kill-at=N       the process ends at once, without writing, at the N-th
//                   write (exit code kRawKilledExitCode)
//   count           the number of writes is told on standard error at exit,
//                   as "raw file writes: N"
// The faults are set when the program starts, before its entry runs, so
// that they count every write of the run.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/files.h"
#include "platform/rawfile.h"

namespace korvel::testing {
namespace {

void FaultsFromEnvironment() {
  const std::optional<std::string> text = platform::GetEnvironment("KORVEL_TEST_FAULTS");
  if (!text) return;
  bool count = false;
  std::size_t from = 0;
  while (from <= text->size()) {
    const std::size_t end = std::min(text->find(',', from), text->size());
    const std::string item = text->substr(from, end - from);
    const std::size_t eq = item.find('=');
    const int n = eq == std::string::npos ? 0 : std::atoi(item.c_str() + eq + 1);
    if (item.rfind("nospace-from=", 0) == 0) platform::RawSetDiscFullFrom(n);
    if (item.rfind("nospace-for=", 0) == 0) platform::RawSetDiscFullForNames(item.substr(eq + 1));
    if (item.rfind("kill-at=", 0) == 0) platform::RawKillAtWrite(n);
    if (item == "count") count = true;
    from = end + 1;
  }
  if (count) std::atexit([] { std::fprintf(stderr, "raw file writes: %lld\n", platform::RawWriteCount()); });
}

[[maybe_unused]] const bool kFaultsRead = [] {
  FaultsFromEnvironment();
  return true;
}();

}  // namespace
}  // namespace korvel::testing
