// The superelement-tree walks and the stress-point decoding of the toolkit,
// written over a record source so that the damage checks stand on their own:
// GESLST, VKTHRC and VKTDPT feed them the records they read.
#pragma once

#include <functional>
#include <span>
#include <vector>

namespace korvel {

// Reads the "HIERARCH" record of reference `ref` into `record`, resized to
// the words delivered; returns the read status (0 or +kRecLongerThanBuffer delivered).
using HierarchySource = std::function<int(int ref, std::vector<float>& record)>;

// Statuses of the walks beyond those of the read.
inline constexpr int kWalkListFull = -2;       // LIST has no room for the next reference
inline constexpr int kWalkCycle = -3;          // a superelement lies below itself
inline constexpr int kWalkTooDeep = -4;        // more levels than the integer stack holds
inline constexpr int kWalkDamagedRecord = -5;  // sub-element count beyond the record's words

// Depth-first walk from IHA: every superelement whose fifth "HIERARCH" value
// is 1 is appended to LIST (at most its size). Returns 0 or the status that
// ended the walk (a read status, or one of the walk statuses above); NLIST
// holds the references found, 0 after a failure.
int WalkSuperelements(const HierarchySource& read, int IHA, std::span<int> LIST, int& NLIST);

// The path from the top superelement down to IHA: per level the position of
// the child among its parent's sub-elements (IOPT 0) or its reference. Ends
// at reference 1, at a parent without sub-elements, or where the child is not
// among them. Returns 0 or the status that ended it (NLIST 0 then).
int WalkHierarchyPath(const HierarchySource& read, int IHA, int IOPT, std::span<int> LIST, int& NLIST);

// Decodes a "RDPOINTS" record of NWG words (1-based values as delivered):
// V4, V5, V6, V9, the packed counts of value 7 and the points from value 10
// into IPT (dimensions N1 x N2 x the rest of its size, as the caller gives
// N1 and N2) and COORD (3 per point). N1, N2 in: IPT's first two dimensions;
// out, with N3, the counts of the record. Returns 0; -2 when the counts pass
// IPT's dimensions or the points COORD's columns; -3 when the record ends
// before its counts are read. Nothing beyond the arrays is written.
int DecodeStressPoints(std::span<const float> record, float& V4, float& V5, float& V6, float& V9, int& N1, int& N2,
                       int& N3, std::span<int> IPT, std::span<float> COORD);

}  // namespace korvel
