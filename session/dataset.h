// The current data set or body: the "Data Set" dialog's callback. Directory
// 1 of the model database holds the common data ("COMMON"); directory D of
// 2 or more belongs to the (D - 1)-th superelement record in name order.
#pragma once

#include <string_view>

namespace korvel {

// Application callback of the "Data Set" dialog. Update puts the current
// name under "Name", fill puts every data set's and body's name there,
// accept makes the one named in "Name" current (its database directory and
// its superelement on the results file) and stores it under "BODY NAME".
// STATUS 0, or 1 when refused.
void KVSELF(std::string_view ACTION, int& STATUS);

}  // namespace korvel
