// A direct-access results file (.VKB) opened through OPEN73, its first
// superelement selected and its data groups read.
#include "tests/fuzz/fuzz_results.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace korvel;
  const std::string path = fuzz::PathOf("input.vkb");
  fuzz::WriteInput(path, data, size);
  if (fuzz::Start()) {
    Chars<20> status("READ");
    OPEN73(1, "", path, "", status.span());
    if (status.trimmed() == "RESULTS") {
      std::int32_t top = 0, ierr = 0;
      CSEL73(top, ierr);
      if (ierr == 0) fuzz::ReadGroups(size);
    }
  }
  fuzz::Stop();
  return 0;
}
