// Texts packed into 32-bit words: four characters a word, the first in the
// most significant byte, each cut to 7 bits, blank-padded. The model
// database keeps every text so.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace korvel {

// Packs TEXT into exactly NWORDS words (positions beyond the text are
// blanks). Nothing happens for NWORDS below 1; never writes past WORDS.
void CHRWRD(std::span<std::int32_t> words, std::string_view text, int nwords);

// Unpacks into TEXT: blanks it, then fills it from at most
// (size + 3) / 4 of the NWORDS words, most significant byte first.
void WRDCHR(std::span<char> text, std::span<const std::int32_t> words, int nwords);

}  // namespace korvel
