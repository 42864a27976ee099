// The DISPLAY command of the environment and fatigue library: its callback
// ZUCDIS (wave and earthquake spectra, S-N curves by name and sorted by
// library group, a wave spreading function, the wave statistics notice),
// the set-up of the library's graph display, the graphs it draws, and the
// plot/refresh callback ZUCPLO that repeats the library's last accepted
// display.
//
// The library itself sits below the drawing module, so these routines live
// here, above both, and the program registers ZUCDIS by name when it starts.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace korvel {

// The DISPLAY callback. STATUS 0 success; 1 failure or an illegal code. A
// failed accepted display stays a failure after its drawing is ended, and
// stores nothing, so a later plot or refresh repeats the last display that
// succeeded.
void ZUCDIS(std::string_view ACTION, int& STATUS);

// Repeats the last accepted display: ACTION "Plo+Acc" or "Fil+Plo+Acc" on
// the plot device, "Dis+Ref+Acc" on the screen. STATUS 0; 1 for another
// code, when no display has been performed, or when the repeat failed.
// "DISP DESTINA" has its value of the call back on every way out.
void ZUCPLO(std::string_view ACTION, int& STATUS);

// Makes (once) and initialises the displays "ZUNLIB GRAPH" and "ZUNLIB
// PHASE", reads the drawing settings and begins the drawing and the display
// "ZUNLIB GRAPH". STATUS 0; 1 when nothing was begun.
void ZUDIGR(int& STATUS);

// Draws the S-N curves NAMES (16 characters each) into the begun graph:
// cycles against stress on log-log axes, with the stochastic mean curve and
// a box of parameter values when a single curve is asked for. STATUS 0 all
// drawn; the number of names skipped; -1 nothing drawn.
void ZUDISN(std::span<const std::string> NAMES, int& STATUS);

// Draws the wave spectra NAMES (8 characters each) into the begun graph,
// against the abscissa the setting "ABSCISSA AXIS" chooses (2 period, 3
// wave length, else circular frequency), with a box of the parameters that
// all of them share. STATUS 0 all drawn; the number of names skipped (each
// said why); -1 nothing drawn or the graph not drawn.
void ZUDIWS(std::span<const std::string> NAMES, int& STATUS);

// Draws the earthquake spectra NAMES into the begun graph on log-log axes.
// STATUS as for ZUDIWS.
void ZUDIEQ(std::span<const std::string> NAMES, int& STATUS);

// Draws the spreading function NAME into the begun graph; SPACING (degrees)
// is the direction step of a cos-power function. STATUS 0 or -1.
void ZUDIWF(std::string_view NAME, float SPACING, int& STATUS);

// Registers ZUCDIS by name with the session's command callbacks.
void KvInstallEnvironmentDisplay();

// Forgets the created displays and the kept spacing (for tests).
void ResetEnvironmentDisplayState();

}  // namespace korvel
