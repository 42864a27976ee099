#include "foundation/text/packing.h"

#include <algorithm>

namespace korvel {

void CHRWRD(std::span<std::int32_t> words, std::string_view text, int nwords) {
  if (nwords < 1) return;
  const std::size_t count = std::min(static_cast<std::size_t>(nwords), words.size());
  // Words whose four characters are all in the text, then the word the text
  // ends in, filled with blanks, then words of blanks.
  const std::size_t whole = std::min(count, text.size() / 4);
  const auto* in = reinterpret_cast<const unsigned char*>(text.data());
  for (std::size_t w = 0; w < whole; ++w, in += 4) {
    const std::uint32_t word = (std::uint32_t{in[0]} << 24) | (std::uint32_t{in[1]} << 16) |
                               (std::uint32_t{in[2]} << 8) | std::uint32_t{in[3]};
    words[w] = static_cast<std::int32_t>(word & 0x7F7F7F7Fu);
  }
  std::size_t w = whole;
  if (w < count && 4 * w < text.size()) {
    std::uint32_t word = 0;
    for (std::size_t b = 0; b < 4; ++b) {
      const std::size_t i = w * 4 + b;
      const unsigned char c = i < text.size() ? static_cast<unsigned char>(text[i]) : ' ';
      word = (word << 8) | (c & 0x7Fu);
    }
    words[w++] = static_cast<std::int32_t>(word);
  }
  for (; w < count; ++w) words[w] = 0x20202020;
}

void WRDCHR(std::span<char> text, std::span<const std::int32_t> words, int nwords) {
  const std::size_t count =
      nwords < 1 ? 0 : std::min({static_cast<std::size_t>(nwords), words.size(), (text.size() + 3) / 4});
  // Whole words first, four characters each, then the part of a last word
  // that fits, then blanks to the end.
  const std::size_t whole = std::min(count, text.size() / 4);
  char* out = text.data();
  for (std::size_t w = 0; w < whole; ++w, out += 4) {
    const auto word = static_cast<std::uint32_t>(words[w]);
    out[0] = static_cast<char>(word >> 24);
    out[1] = static_cast<char>((word >> 16) & 0xFFu);
    out[2] = static_cast<char>((word >> 8) & 0xFFu);
    out[3] = static_cast<char>(word & 0xFFu);
  }
  std::size_t done = 4 * whole;
  if (whole < count) {
    const auto word = static_cast<std::uint32_t>(words[whole]);
    for (std::size_t b = 0; done < text.size(); ++b, ++done)
      text[done] = static_cast<char>((word >> (24 - 8 * b)) & 0xFFu);
  }
  std::fill(text.begin() + static_cast<std::ptrdiff_t>(done), text.end(), ' ');
}

}  // namespace korvel
