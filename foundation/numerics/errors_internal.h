// Output and fatal end shared by the machine-constant and error-package
// sources of the numerical module. Not for use outside foundation/numerics.
#pragma once

#include <string_view>

namespace korvel::numerics_detail {

// Writes one formatted record on the error unit (unit 6).
void WriteErrorRecord(std::string_view record);

// Fatal wind-up, walkback and exit code 1.
[[noreturn]] void FatalEnd();

}  // namespace korvel::numerics_detail
