// The parts of a member along its length: segment by segment or element by
// element, with their lengths and relative start positions.
#pragma once

#include <span>
#include <string_view>

namespace korvel {

// At most this many segments of a member are read.
inline constexpr int kYxMaxSegments = 150;

// The parts of member IAREC (record address in the member table): MODE
// "BY-SEG" its segments, "BY-ELE" its elements (consecutive segments of one
// element joined), "BY-ADR" its elements with IDS the record address of each
// element's own member record (-1 for none). N the number of parts; IDS,
// LENS, IDX (the entry of the first segment) N values each; RPOS N+1 values,
// the relative start of each part and 1.0 last. Segments without a positive
// length are left out. Any other MODE is a programming error and stops the
// program. The spans hold at least kYxMaxSegments (+1 for RPOS) values.
void GTELEN(int IAREC, std::string_view MODE, int& N, std::span<int> IDS, std::span<float> LENS, std::span<float> RPOS,
            std::span<int> IDX);

// EXT, the external element number of the internal element IEL of the
// current superelement. STATUS 0 found; -1 not found or a read error (EXT
// -1, reported); the count's status when the elements cannot be counted.
void GTEEXT(int IEL, int& EXT, int& STATUS);

}  // namespace korvel
