// The main program's settings of a new model.
#pragma once

namespace korvel {

// Writes the main program's default keys into the keyed store of a new
// model, the run area's long-term defaults, the environment library's
// defaults and built-in libraries, the display window, the handled element
// types, and sets the application state "Korvel". Goes through every step;
// STATUS is what the last one left.
void KVINCO(int& STATUS);

// The defaults routine of a new model under the name the frame-structure
// module knows it by: the same routine.
inline void KVDFLT(int& STATUS) { KVINCO(STATUS); }

}  // namespace korvel
