// Record lookup of the member model: a named member, section, joint,
// material or S-N curve found in the superelement's directory or among the
// common data, and positions along a member mapped to its segments.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace korvel {

// Finds the record of NAME in GROUP ("MEM", "SEC", "JNT", "MAT", "SNC"):
// members and joints in the current directory only, sections and materials
// there and then in directory 1, S-N curves in directory 1 only. DIRID the
// directory holding the record (the current one when not found), IAREC the
// record or -1. FLAG 0 found in the current directory, 1 found in directory
// 1, -1 found but hidden (its visibility field holds 1), -2 not found. The
// current directory is the same afterwards. Another GROUP is a programming
// error and stops the program.
void YGCADR(std::string_view GROUP, std::string_view NAME, int& DIRID, int& IAREC, int& FLAG);

// ISEG(1..N) = the segment (1-based, by MEM.LEN of member IAREC) at each
// position FRAC(1..N), given as a fraction of the member length (the sum
// of the absolute segment lengths). Fractions within 0.0001 of 0 or 1 give
// the first or the last segment; a position beyond the member's end leaves
// its ISEG as it was.
void GTMLEN(int IAREC, int N, std::span<const float> FRAC, std::span<int32_t> ISEG);

}  // namespace korvel
