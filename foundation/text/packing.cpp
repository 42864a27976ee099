#include "foundation/text/packing.h"

#include <algorithm>

namespace korvel {

void CHRWRD(std::span<std::int32_t> words, std::string_view text, int nwords) {
  if (nwords < 1) return;
  const std::size_t count = std::min(static_cast<std::size_t>(nwords), words.size());
  for (std::size_t w = 0; w < count; ++w) {
    std::uint32_t word = 0;
    for (std::size_t b = 0; b < 4; ++b) {
      const std::size_t i = w * 4 + b;
      const unsigned char c = i < text.size() ? static_cast<unsigned char>(text[i]) : ' ';
      word = (word << 8) | (c & 0x7Fu);
    }
    words[w] = static_cast<std::int32_t>(word);
  }
}

void WRDCHR(std::span<char> text, std::span<const std::int32_t> words, int nwords) {
  std::fill(text.begin(), text.end(), ' ');
  if (nwords < 1) return;
  const std::size_t count = std::min({static_cast<std::size_t>(nwords), words.size(), (text.size() + 3) / 4});
  for (std::size_t w = 0; w < count; ++w) {
    const auto word = static_cast<std::uint32_t>(words[w]);
    for (std::size_t b = 0; b < 4; ++b) {
      const std::size_t i = w * 4 + b;
      if (i >= text.size()) break;
      text[i] = static_cast<char>((word >> (24 - 8 * b)) & 0xFFu);
    }
  }
}

}  // namespace korvel
