// Output lines on the engine's print unit (see toolkit_lines.h).
#include "resfile/records/toolkit_lines.h"

#include "foundation/utility/units.h"
#include "resfile/storage/storage.h"

namespace korvel {

std::int32_t EngineUnitIW() {
  std::int64_t iw = 6;
  IDHS00("IW", iw, 2);
  return static_cast<std::int32_t>(iw);
}

void WriteIW(std::string_view line) { UnitWriteLine(EngineUnitIW(), line); }

void WriteIWBlank(int count) {
  for (int i = 0; i < count; ++i) WriteIW(std::string_view());
}

}  // namespace korvel
