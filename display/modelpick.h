// The pick routine of the element-selection dialog (called by name as
// YCXMEM): a click on an element drawn in the model's 3-D display fills the
// dialog's element item with the element's name.
#pragma once

#include <string>
#include <string_view>

namespace korvel {

// ACTION must end in "Pck" (any case); STATUS 0, 1 for another action or a
// failing access to the pick's keys (said in a message). The element hit by
// the last pick (its MEM record address is the id it was drawn under) goes
// to "PickHitValue" (its name, left-adjusted) and "PickHitDesc" ("Member: "
// and the stored name); a pick that hits no element leaves both undefined.
void YCXMEM(std::string_view ACTION, int& STATUS);

// The name of the element at MEM record IAREC of the current directory, or
// blanks when IAREC is no such record or its session index is negative.
// KIND " " takes any element (the kinds "B" and "C" need fields the element
// table does not hold: they find none).
std::string YGMNAM(int IAREC, char KIND);

// Registers YCXMEM by name.
void KvRegisterModelPick();

}  // namespace korvel
