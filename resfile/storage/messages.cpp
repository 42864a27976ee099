// The library's message entries. The library keeps no log file of its own:
// its message log is the print unit IW.
#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "resfile/storage/lines.h"
#include "resfile/storage/storage.h"

namespace korvel {

void CMSG00(std::string_view TEXT) {
  PrintIW(" ROUTINE CMSG00 CALLED:");
  PrintIW(" " + std::string(TEXT));
}

void MSGA00(std::string_view TEXT) {
  std::string text(TEXT.substr(0, std::min<std::size_t>(TEXT.size(), 120)));
  text.resize(120, ' ');
  PrintIW(" " + text);
  PrintIW(" ROUTINE MSGA00 CALLED:");
}

void CMSH00(std::int64_t N, std::span<const std::int64_t> WORDS) {
  std::array<char, 120> line;
  line.fill(' ');
  const std::int64_t wanted = N > 0 ? (N + 3) / 4 : 0;
  const auto words =
      static_cast<std::size_t>(std::min<std::int64_t>({wanted, static_cast<std::int64_t>(WORDS.size()), 30}));
  // A4 of a 64-bit word: its first four characters in memory order.
  for (std::size_t k = 0; k < words; ++k) std::memcpy(&line[4 * k], &WORDS[k], 4);
  CMSG00(std::string_view(line.data(), line.size()));
}

void MSGW00() { PrintIW(" DUMMY ROUTINE MSGW00 CALLED:"); }

void MLGW00(std::string_view LINE, std::int64_t N) {
  const auto n = static_cast<std::size_t>(std::clamp<std::int64_t>(N, 0, static_cast<std::int64_t>(LINE.size())));
  PrintIW(LINE.substr(0, n));
}

}  // namespace korvel
