// Deleting a fatigue run and every record it left.
#pragma once

#include <string_view>

namespace korvel {

// Deletes the fatigue run NAME (8 characters, right-adjusted): its USE
// records, its records in the 29 result directories (when it saved its
// results), the named set of its name, its ENV record and its RUN record.
// When it was the current run, the last remaining run becomes current (the
// run name blank when none is left). STATUS 1 when the model holds no
// superelement (warned), else 0. A run that does not exist or is not a
// fatigue run is left alone. The caller's directory is current afterwards.
void KVDRUN(std::string_view NAME, int& STATUS);

// Deletes the records of run record RUNREC from the 29 result
// directories. STATUS 0, or the status of a directory that could not be
// made current.
void KVDELR(int RUNREC, int& STATUS);

}  // namespace korvel
