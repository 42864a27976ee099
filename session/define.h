// The DEFINE callbacks of the main program that set what the next fatigue
// runs use: the fatigue constants of the model (keyed settings store), the
// run parameters (Weibull parameters, long-term levels and return periods,
// long-term stress components, wide-band correction, static load case) and
// the fatigue-results dump (run settings of the run areas).
#pragma once

#include <string_view>

namespace korvel {

// Fatigue constants: "Def+Def", "Def+Shl+Fat", "Def+Pre+Str" and "Def+Pfi"
// with "+Upd" (prefill) or "+Acc" (store), "Def+Pri+Acc", "Def+Uni+Acc".
// STATUS 0, or 1 after a reported refusal.
void KVSDEF(std::string_view ACTION, int& STATUS);

// Run parameters: the twelve codes "Def+Wei+Par", "Def+LTP+Par",
// "Def+LTR+Par", "Def+LTS+Par", "Def+Wid+Ban", "Def+Sta+Str" with "+Upd" or
// "+Acc". STATUS 0, or 1 after a reported refusal.
void KVDFPA(std::string_view ACTION, int& STATUS);

// Fatigue-results dump: "Def+Dmp+Upd" and "Def+Dmp+Acc". STATUS 0, or 1
// after a reported refusal.
void KVDUMP(std::string_view ACTION, int& STATUS);

// Back to the state of a fresh program run (tests).
void ResetDefineState();

}  // namespace korvel
