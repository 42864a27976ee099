// Conversions between the blank-padded texts of the computational code and
// the heap texts of the interface code.
#include <algorithm>
#include <new>

#include "foundation/callbyname/callbyname.h"
#include "foundation/text/chars.h"
#include "foundation/text/str_ascii.h"

namespace korvel {

int StrToPad(StrArg str, std::span<char> area) { return PadInto(area, str.view()) ? 1 : 0; }

std::optional<StrVec> PadVecToStrVec(int N, std::string_view array, int len) {
  if (N < 1 || len < 1) return std::nullopt;
  const auto n = static_cast<std::size_t>(N);
  const auto width = static_cast<std::size_t>(len);
  if (array.size() / width < n) return std::nullopt;
  try {
    StrVec out;
    out.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
      std::optional<std::string> text = PadToStr(array.substr(i * width, width));
      if (!text) return std::nullopt;
      out.push_back(std::move(*text));
    }
    return out;
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

int StrVecToPad(int N, std::span<const std::string> vec, int len, std::span<char> array) {
  if (N < 1 || len < 1) return 0;
  const auto width = static_cast<std::size_t>(len);
  int cut = 0;
  for (std::size_t i = 0; i < static_cast<std::size_t>(N) && (i + 1) * width <= array.size(); ++i) {
    const StrArg text = i < vec.size() ? StrArg(vec[i]) : StrArg();
    cut += StrToPad(text, array.subspan(i * width, width));
  }
  return cut;
}

void PadStrTrim(std::span<char> area, std::size_t n) {
  if (area.empty()) return;
  n = std::min(n, area.size() - 1);
  area[n] = '\0';
  while (n > 0 && str_detail::IsSpaceAscii(area[n - 1])) area[--n] = '\0';
}

}  // namespace korvel
