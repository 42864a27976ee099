// KVPRRN: PRINT RUN, a short block for every executed fatigue run.
#pragma once

namespace korvel {

// Prints the runs in the order of their names to the current print device.
// STATUS 0; 1 when the model holds no transferred superelement.
void KVPRRN(int& STATUS);

}  // namespace korvel
