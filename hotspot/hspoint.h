// The element type of a hot-spot point given by element coordinates: the
// application states of the hotspot dialog that show the coordinate fields
// of the element's family and its type label, or the note that the element
// cannot be used.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "foundation/text/chars.h"

namespace korvel {

// Number of application states the dialog knows: for the prefixes "Hot-",
// "1t2-", "3t2-" each of the 14 suffixes.
inline constexpr int kHotStateCount = 42;

using HotState = Chars<18>;

// For an action with "+Ele" at characters 8 to 11: finds external element
// ELEMENT (read from the dialog in MODE "Acc") in the results file, sets the
// point's two states in STATES (entries 1, 2 the hot spot, 3, 4 the t/2
// point, 5, 6 the 3t/2 point; the point chosen by "Ele+Hot", "Ele+1t2" or
// "Ele+3t2" in ACTION) and its element coordinate kind in KINDS, and sends
// the states to the dialog. STATUS 0, or the failing read's status
// (reported).
void KVHNCO(std::string_view ACTION, std::string_view MODE, int& ELEMENT, std::span<HotState, 6> STATES,
            std::span<Chars<8>, 3> KINDS, int& STATUS);

// LIST := the 42 state names, with the first entry equal to each non-blank
// name of STATES blanked.
void KVHLAB(std::span<const HotState> STATES, std::span<HotState, kHotStateCount> LIST);

}  // namespace korvel
