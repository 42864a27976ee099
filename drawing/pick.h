// Interactive picking: while it is on, the polygons and lines of the display
// being drawn are collected with their pick identifiers; completing it
// replays them, nearest first, into the retained pick picture inside named
// parts that spell each identifier, and the hit under the cursor is turned
// back into the identifier.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace korvel {

// OPTION "ON" (trailing blanks ignored) switches picking on, any other text
// off. STATUS 0 done (also when nothing happens on a plot device), 1 refused
// because the hidden-surface display is on, -1 no memory.
void SKBPCK(std::string_view option, int32_t& status);

// Builds the pick picture from the collected items, frees the store and
// switches picking off. Nothing while picking is off.
void SKEPCK();

// After the user has pointed: FOUND 1 and ID the pick identifier of the
// object under the cursor, or FOUND 0 (ID unchanged). ENABLE must be above
// 0 for a hit to be returned; SPARE1 and SPARE2 are not used.
void SKGHIT(int32_t spare1, int32_t spare2, int32_t enable, int32_t& found, int32_t& id);

namespace drawing {

inline constexpr int32_t kPickPicture = 101;
inline constexpr int32_t kNameBase = 3999;

// The named parts spelling pick identifier P, outermost first: the outer
// name only when above 0, then the middle and the inner name.
std::vector<int32_t> PickNames(int32_t p);
// The same into NAMES; how many were written.
std::size_t PickNames(int32_t p, std::span<int32_t, 3> names);

// The pick identifier of hit path PATH (the picture, then the named parts
// from the outermost inwards), 0 for none.
int32_t PickIdentifier(std::span<const int32_t> path);

// The words of the pick picture buffer (empty when none), for tests.
int64_t PickBufferWords();

void ResetPickState();

}  // namespace drawing
}  // namespace korvel
