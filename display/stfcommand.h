// The stress-transfer-function command behind the dialog "Stress Transfer
// Function" (action codes "Dis+Str..."): it checks the selection of the
// dialog (origin, element or hot spots, points, components, wave
// directions) and writes one transfer function per combination as a curve
// of a viewer (VTF) file ("Pelvor") or draws them as a graph of the
// program's own ("Korvel"). It is called by name as KVDIST.
#pragma once

#include <string_view>

namespace korvel {

// The command: ACTION the dialog's action code; STATUS 0, 1 after a
// refusal or failure (said in a message).
void KVDIST(std::string_view ACTION, int& STATUS);

// Draws the last graph of transfer functions again, on the plot device
// when PLOT, else on the display device. Nothing is drawn (STATUS 0) when
// the last request wrote a file; STATUS 1 when the drawing module refused.
void KvStfGraphRedraw(bool PLOT, int& STATUS);

// Registers KVDIST by name and gives the component and stress-point lists
// the current element of the command.
void KvInstallStressTransfer();

// Back to the state at program start (tests).
void ResetStfCommandState();

}  // namespace korvel
