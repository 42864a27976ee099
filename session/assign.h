// ASSIGN of K-factors and S-N curves to the elements of the model: the
// resulting stress concentration factors of each selected element
// (MEM.KFC), the S-N curve of every check position of each selected element
// (a new POS record, since a check-position record that elements refer to
// is never changed), and the default check-position record that every
// element of a handled type is given.
//
// The elements are those named in the dialogs' element name field: an
// element, a named element set, blank or " Current" (the current element
// selection) or "ALL".
#pragma once

#include <string_view>

namespace korvel {

// Callback of the "K-factors" and "Stress Type K-factors" dialogs. STATUS 0,
// or 1 after a reported refusal or interface error.
void KVMSCF(std::string_view ACTION, int& STATUS);

// Callback of the "SN Curve" and "SN Curve Sorted" dialogs. STATUS 0, or 1
// after a reported refusal or interface error.
void KVMSNC(std::string_view ACTION, int& STATUS);

// Gives every element of a handled type (20, 21, 24, 25, 26, 28, 30, 31, 32,
// 33) on the results file a new four-position check-position record (chord
// and brace side at each end) carrying the default S-N curve and the default
// fatigue safety factor. STATUS 0, or the status of a failed field
// resolution, record creation or element count.
void KVPOSA(int& STATUS);

// Back to the state of a fresh program run (tests).
void ResetAssignState();

}  // namespace korvel
