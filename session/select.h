// SELECT ELEMENTS and the current element selection. Element sets are named
// object sets of MEM records (8-character names, right-adjusted, so the set
// DEFAULT is " DEFAULT"); the current selection is the member slot shared
// with the frame-structure module (YsMemberSlot: selected set 0 all
// elements, -1 undefined, else the SET record).
#pragma once

#include <string_view>

namespace korvel {

// Application callback of the Select menu's element dialogs and of the
// Select buttons of the Assign dialogs. ACTION is searched for "+Fil" (fill
// the list "ElementSet"), "+Nam" (a set name was entered), "+Upd" (prefill)
// and "+Acc" (carry out a selection), in that order. STATUS 0; 1 when the
// model is missing or the user's input is refused; 2 when the working list
// cannot be made.
void KVSELE(std::string_view ACTION, int& STATUS);

// Makes a selection current for iteration with YSMKEY / YSMREL: NAME blank,
// " CURRENT" or " Current" the current selection (the set " DEFAULT" when
// none was made and it exists, else all elements), "ALL" or "All" every
// element, an element's name that one element, an element set's name that
// set (compared as 8 characters right-adjusted). IEL 0 to iterate, the
// element's record address for one element, -1 when there is nothing to
// iterate (reported).
void KVESEL(std::string_view NAME, int& IEL);

// The check kind ("ELEMENT" or "HOTSPOT") of the current run's settings: a
// hot-spot run does not need an element selection. Set by the run settings;
// "ELEMENT" at program start.
void KvSetRunCheckKind(std::string_view kind);

// Back to the state of a fresh program run (a new model file, tests).
void ResetKvSelectState();

}  // namespace korvel
