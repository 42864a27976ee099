// The member set of a run and the key upkeep of the usage-factor table.
#pragma once

#include <string_view>

namespace korvel {

// Fills the member set named RUNSET (8 characters) with the members that
// NAME selects: "        ", " CURRENT" or " Current" the current member
// selection (the member slot's set), "     ALL" or "     All" every member
// whose session index is not negative, a member name that member, or the
// name of a member set that set's members. The set lives in the current
// directory; an existing set of that name is emptied first and reused (and
// left alone when it is itself the current selection). IERR 0, or -1 with
// a warning when the selection is undefined or NAME names nothing.
void YSMRUN(std::string_view NAME, std::string_view RUNSET, int& IERR);

// Switches the database's upkeep of the sorted key USE.INT off (SWITCH
// "OFF") or on again (any other SWITCH, which sorts the key anew). TYPE is
// the object type "MEMBER"; nothing is done while USE.INT is not defined.
void YGUSEF(std::string_view TYPE, std::string_view SWITCH);

}  // namespace korvel
