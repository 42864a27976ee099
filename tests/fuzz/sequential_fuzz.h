// A formatted (.VKT) or unformatted (.VKU) results file brought through the
// conversion road into a scratch direct-access file, then read as a
// transfer reads it.
#pragma once

#include "tests/fuzz/fuzz_results.h"

namespace korvel::fuzz {

inline int ConvertOne(const std::uint8_t* data, std::size_t size, bool formatted) {
  const std::string path = PathOf(formatted ? "input.vkt" : "input.vku");
  WriteInput(path, data, size);
  if (Start()) {
    UnitOpenSpec spec;
    spec.status = UnitStatus::Old;
    spec.form = formatted ? UnitForm::Formatted : UnitForm::Unformatted;
    spec.readOnly = true;
    Chars<20> status("NEW");
    if (UnitOpen(kInputUnit, path, spec) == 0) {
      OPEN73(1, "", PathOf("scratch.scr"), "", status.span());
      if (status.trimmed() != "ERROR") {
        ResultsConversion c;
        c.inputUnit = kInputUnit;
        c.formatted = formatted;
        c.scratchFile = 1;
        const ConversionOutcome outcome = ConvertResultsFile(c);
        if (outcome.status >= 0) ReadGroups(size);
      }
    }
  }
  Stop();
  return 0;
}

}  // namespace korvel::fuzz
