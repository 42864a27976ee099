// The dump print of a run's fatigue results (KVDMPR, KVPDMP) and the
// probability-of-exceedance helpers (KVEXLV, KVSRNG).
#pragma once

#include <string_view>

namespace korvel {

// The dump of the current element or hot-spot point of check-point kind
// CHKPT and element type ITYP, written while the run goes. ISTAT non-zero
// when a dump file cannot be closed or opened.
void KVDMPR(std::string_view CHKPT, int ITYP, int& ISTAT);

// The dump print of the stored results of the run named in the run areas,
// after a run whose results were saved. ISTAT 0 on success.
void KVPDMP(int& ISTAT);

}  // namespace korvel
