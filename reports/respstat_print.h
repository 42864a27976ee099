// KVPRIF: the PRINT callback for the data of the response-statistics
// module: overviews, superelements and data sets, the module's limits, body
// matrices, response and cross spectra, response variables, second-order
// transfer functions, short-term responses, specific points and workability
// analyses. It fills the print dialogs' lists, resets their items when a
// dialog opens and prints the accepted choices.
#pragma once

#include <string_view>

namespace korvel {

// STATUS 0, or 1 for a failure or refused input. The directory current on
// entry is current again on every return.
void KVPRIF(std::string_view ACTION, int& STATUS);

}  // namespace korvel
