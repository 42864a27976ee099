// The frame of the environment and fatigue module ZUNLIB: its version
// routine, the registration of its command callbacks, the selection of the
// database directory that holds its tables, and the dispatching callbacks
// ASSIGN (with the rainflow options dialog of DEFINE), CREATE/CHANGE and
// DELETE.
//
// Action codes have the form command word, "+", object word, optionally
// "+" and a field word, then "+" and the event suffix ("Cre+SNC+Acc",
// "Ass+WSF+Sta+Fil"). Command words are three letters, so the object word
// stands in characters 5 to 7; the dispatchers look at nothing else.
#pragma once

#include <span>
#include <string_view>

namespace korvel {

// Name "ZUNLIB", description "Environment and Fatigue module", version
// "3.5-12", two blank spare texts and the date "15-APR-2011", each blank-
// padded to its area.
void VERSION_3(std::span<char> NAME, std::span<char> DESCRIPTION, std::span<char> VERSION, std::span<char> SPARE1,
               std::span<char> SPARE2, std::span<char> DATE);

// Registers the module's command callbacks by name (routine kind 1):
// "ZUCASS", "ZUCCRE", "ZUCDEL", "ZUCPRI", "ZUCLST". The display callback
// "ZUCDIS" draws through the drawing module, which sits above this library,
// so the program registers it from display/envdisplay.
void ZUREGC();

// The module's directory bracket. "ZU" saves the current directory and
// selects the module's (on first use of any option the module adopts the
// keyed store's directory; before the store's directory is installed that
// is a programming error and a fatal stop); "RESET" selects the saved
// directory again. Selection does not nest: a "ZU" while selected does
// nothing, the first "RESET" ends it. STATUS 0; -1 when the module's
// directory is not known at "ZU"; -2 for any other option ("INSTALL"
// included: the module always takes the keyed store's directory).
void ZUSDIR(std::string_view OPTION, int& STATUS);

// ASSIGN and the rainflow options dialog of DEFINE ("Def+RFC+Upd",
// "+RFC+Upd", "Def+RFC+Acc", "+RFC+Acc"); CREATE and CHANGE; DELETE. Each
// selects the module's directory around its work and hands a code to the
// sub-callback of its object word. STATUS 0 success; 1 an illegal code
// (message, severity 5 capped at the highest); a sub-callback's own nonzero
// status is passed back unchanged.
void ZUCASS(std::string_view ACTION, int& STATUS);
void ZUCCRE(std::string_view ACTION, int& STATUS);
void ZUCDEL(std::string_view ACTION, int& STATUS);

// Forgets the adopted directory and the bracket. The library's other
// modules register their own resets: ResetLayerState(ResetLayer::Environment)
// clears them all.
void ResetZuFrameState();

}  // namespace korvel
