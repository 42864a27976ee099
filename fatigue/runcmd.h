// RUN FATIGUE-CHECK: the dialog callback, the environment pre-check and
// the run driver.
#pragma once

#include <string_view>

namespace korvel {

// Callback of Run > Fatigue Check. "Run+Fat+Upd" fills the dialog,
// "Run+Fat+Acc" validates the run and hands it to KVRUNF, "Run+Acc" does
// nothing; any other code gives a warning. STATUS 0, or 1 when the model is
// missing or an accepted attempt did not complete (its closing line says
// "Run attempt ... failed!!.").
void KVRUNC(std::string_view ACTION, int& STATUS);

// Pre-check of the wave environment in directory 1: the wave directions,
// their frequencies and wave statistics. REPORT false skips the messages
// of single directions and the two closing checks. STATUS 0, -1 when the
// environment cannot be used, 2 when its arrays cannot be allocated. Sets
// NFWDIR, NWADIR, NSEAST and the direction arrays of the engine state.
void KVENVP(bool REPORT, int& STATUS);

// The run driver: the run's settings from the settings store, refusal of
// every check type other than "STOCHASTIC", the wave environment, the run
// record, the selection and capacity checks, the header lines and the
// element or hot-spot check, then the save of the run areas. STATUS 1 when
// the run is refused or its check failed; unchanged otherwise.
void KVRUNF(int& STATUS);

}  // namespace korvel
