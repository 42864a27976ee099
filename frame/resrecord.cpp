// Reading results-file records for the frame-structure module.
#include "frame/resrecord.h"

#include <array>
#include <cmath>

#include "resfile/records/gres.h"
#include "resfile/records/status.h"

namespace korvel {

int YxReadRecord(std::string_view TYPE, int REF, std::span<float> RECORD, int& NW) {
  const std::array<std::int32_t, 1> iref{REF};
  std::int32_t nw = 0, ierr = 0;
  // The room offered is the whole of RECORD. NW is set on failures too, and stays 0 if GRES73
  // leaves nw alone, so YxWordInt then gives 0 for each word.
  GRES73(TYPE, nw, iref, 1, RECORD, static_cast<std::int32_t>(RECORD.size()), ierr);
  NW = nw;
  return ierr;
}

bool YxRecordDelivered(int status) {
  return status == 0 || status == kRecMoreWithSameId || status == kRecLastWithSameId;
}

int YxWordInt(std::span<const float> RECORD, int NW, int W) {
  if (W < 1 || W > NW || static_cast<std::size_t>(W) > RECORD.size()) return 0;
  // Word 1 lies at index 0; 2.5 becomes 3 and -2.5 becomes -3.
  return static_cast<int>(std::lround(RECORD[static_cast<std::size_t>(W - 1)]));
}

}  // namespace korvel
