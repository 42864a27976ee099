// The writer of a run's fatigue results to the viewer (VTF) file, as the
// fatigue check and PRINT FATIGUE-RESULTS-VTF-FILE call it through the
// session's hooks. A run that writes its file as it goes hands over each
// checked element; at its end the model, the result set and the closing
// blocks are written in one go, so a run that fails leaves no half-written
// block in a file that is appended to.
#pragma once

#include "display/vtf.h"
#include "session/vtf_output.h"

namespace korvel {

// ICASE, IMODE, IPOS, ISER, LAST and ISTAT as KvVtfResultWriter describes.
// IMODE 1 starts a run (the elements that follow are kept), 3 writes the
// kept elements and closes the file, 0 writes a run named by PRINT from
// its usage-factor records.
void KVVTFF(int ICASE, int IMODE, int IPOS, int ISER, bool LAST, int& ISTAT);

// One checked element of the run being written (its values at every check
// point, mapped to its nodes by the check-point positions).
void KvVtfTakeElement(const KvVtfElementValues& element, int& STATUS);

// The writer whose block counters carry on from output to output.
VtfWriter& KvVtfFileWriter();

// Installs KVVTFF and KvVtfTakeElement in the session's hooks.
void KvInstallVtfOutput();

}  // namespace korvel
