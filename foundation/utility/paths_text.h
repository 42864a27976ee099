// Small helpers on blank-padded texts and an insertion sort of integers, used
// throughout the computational code.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace korvel {

// Changes a to z into A to Z in place; other characters are unchanged.
void UPCASE(std::span<char> text);

// Blanks result, then writes first, second and third into it one after the
// other, each without its trailing blanks and NULs, as far as the result's
// length allows.
void CONCA3(std::string_view first, std::string_view second, std::string_view third, std::span<char> result);

// Length without trailing blanks and NULs (0 for an all-blank text).
int LENTRM(std::string_view text);

// Position (from 1) of the first character that is neither blank nor NUL;
// -1 when there is none or the text is empty.
int POSNBL(std::string_view text);

// Sorts the first count values in place by insertion, ascending or
// descending; equal values keep their order. With carry the first count
// companion values are permuted the same way (companion may be empty
// otherwise). A count below 2 does nothing.
void ISORTI(std::span<std::int32_t> values, std::span<std::int32_t> companion, std::int32_t count, bool ascending,
            bool carry);

}  // namespace korvel
