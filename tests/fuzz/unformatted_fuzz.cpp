// An unformatted results file (.VKU) through the conversion road.
#include "tests/fuzz/sequential_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return korvel::fuzz::ConvertOne(data, size, false);
}
