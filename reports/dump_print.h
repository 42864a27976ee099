// KVDUMR: the PRINT dialog "Fatigue Results Dump" that prints the dump of a
// run's stored fatigue results (through KVPDMP), and the installation of the
// long-term, dump and added-run print callbacks.
#pragma once

#include <string_view>

namespace korvel {

// Application callback of the dump print dialog. Updates keep the element
// or hot-spot items in step with the chosen run ("Pri+Dmp+Lst+Upd"), put
// " DEFAULT" into "MemNam" for the "Select" button, pass the "Show" button
// to KVPRIU and otherwise fill "MemNam"; "Pri+Dmp+Acc" makes the chosen run
// current and prints its dump. STATUS 0; 1 when the model has no results
// file data or superelements, the action is refused, or the dump print
// fails. The caller's database directory is current again on return.
void KVDUMR(std::string_view ACTION, int& STATUS);

// Forgets the first-update mark (reset).
void ResetDumpPrintDialog();

// Registers KVDUMR, KVDLTR and KVPRAD by name together with the other
// result-report callbacks when the program starts.
void KvInstallDumpAndLongTermPrints();

}  // namespace korvel
