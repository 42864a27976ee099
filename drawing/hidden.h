// The hidden-surface display: while it is on, the polygons and lines of the
// display being drawn are collected in the item store with depth keys and
// shaded grey; completing it draws them from the farthest to the nearest.
#pragma once

#include <cstdint>
#include <string_view>

namespace korvel {

// OPTION "ON" (trailing blanks ignored) switches the hidden display on with
// the fineness factor the square root of FINENESS (taken as at least
// 1e-20); any other text switches it off. STATUS 0 done, 1 refused because
// picking is on, -1 no memory (the hidden display stays as it was).
void SKBHID(std::string_view option, float fineness, int32_t& status);

// Sorts and draws the collected items, frees the store and switches the
// hidden display off. Nothing while it is off.
void SKEHID();

namespace drawing {

// The fineness factor: how finely members and curved faces are cut; 0
// until the hidden display is first switched on.
float FinenessFactor();

// Sorts the first COUNT keys of the item store ascending with their
// pointers (stable). False, after the message of LINE2 under "Cannot
// allocate enough memory for sorting.", when the work arrays cannot be had:
// the items then keep the order they were stored in.
bool SortItems(std::string_view line2);

void ResetHiddenState();

}  // namespace drawing
}  // namespace korvel
