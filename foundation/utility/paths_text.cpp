#include "foundation/utility/paths_text.h"

#include <algorithm>
#include <cassert>

#include "foundation/text/chars.h"

namespace korvel {

void UPCASE(std::span<char> text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
}

void CONCA3(std::string_view first, std::string_view second, std::string_view third, std::span<char> result) {
  std::fill(result.begin(), result.end(), ' ');
  std::size_t at = 0;
  for (std::string_view part : {first, second, third}) {
    const std::string_view text = PaddedTrim(part);
    const std::size_t n = std::min(text.size(), result.size() - at);
    std::copy_n(text.data(), n, result.data() + at);
    at += n;
  }
}

int LENTRM(std::string_view text) { return static_cast<int>(PaddedLength(text)); }

int POSNBL(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != ' ' && text[i] != '\0') return static_cast<int>(i) + 1;
  }
  return -1;
}

void ISORTI(std::span<std::int32_t> values, std::span<std::int32_t> companion, std::int32_t count, bool ascending,
            bool carry) {
  if (count < 2) return;
  const auto n = static_cast<std::size_t>(count);
  assert(n <= values.size() && (!carry || n <= companion.size()));
  // A later value moves in front of an earlier one only when strictly out of
  // order, so equal values keep their order.
  auto outOfOrder = [ascending](std::int32_t earlier, std::int32_t later) {
    return ascending ? later < earlier : later > earlier;
  };
  for (std::size_t i = 1; i < n; ++i) {
    const std::int32_t v = values[i];
    const std::int32_t c = carry ? companion[i] : 0;
    std::size_t j = i;
    while (j > 0 && outOfOrder(values[j - 1], v)) {
      values[j] = values[j - 1];
      if (carry) companion[j] = companion[j - 1];
      --j;
    }
    values[j] = v;
    if (carry) companion[j] = c;
  }
}

}  // namespace korvel
