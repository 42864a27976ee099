// CREATE and ASSIGN of weld normal lines: a named direction on the model,
// normal to a weld, given by two nodes or two points with the angle of its
// stress sector, and its assignment to elements, element sets and hot
// spots.
#pragma once

#include <string_view>

namespace korvel {

// The callback of the dialog "Weld Normal Line" of the Create menu.
void KVWLDC(std::string_view ACTION, int& STATUS);
// The callback of the dialog "Weld Normal Line" of the Assign menu.
void KVWLDA(std::string_view ACTION, int& STATUS);

void ResetWeldLineCommands();

}  // namespace korvel
