// Text vectors: copies, fixed-width fields, searches, matching and the natural sort.
#include <algorithm>
#include <cmath>

#include "foundation/text/str.h"
#include "foundation/text/str_match.h"

namespace korvel {

namespace {

std::size_t NonNegative(int n) { return n > 0 ? static_cast<std::size_t>(n) : 0; }

template <typename Number, typename Parse>
int NumberMatch(StrArg text, std::span<const std::string> vec, std::span<int> flags, Parse parse) {
  Number wanted{};
  if (!parse(text, wanted)) return 0;
  int count = 0;
  const std::size_t n = std::min(vec.size(), flags.size());
  for (std::size_t i = 0; i < n; ++i) {
    Number value{};
    if (parse(StrArg(vec[i]), value) && value == wanted) {
      flags[i] = 1;
      ++count;
    }
  }
  return count;
}

}  // namespace

StrVec PtrVecNew(int n) { return StrVec(NonNegative(n)); }

void StrVecFree(StrVec& vec) { StrVec().swap(vec); }

StrVec StrVecDup(std::span<const std::string> vec) { return StrVec(vec.begin(), vec.end()); }

std::size_t StrVecMaxLen(std::span<const std::string> vec) {
  std::size_t longest = 0;
  for (const std::string& s : vec) longest = std::max(longest, s.size());
  return longest;
}

StrVec StrVecFromFixed(StrArg text, std::span<const int> widths, int gap) {
  if (widths.empty() || text.is_null()) return {};
  const std::size_t g = NonNegative(gap);
  std::size_t total = widths.size() * g;
  for (int w : widths) total += NonNegative(w);
  std::string padded(text.view().substr(0, total));
  padded.resize(total, ' ');
  StrVec out;
  out.reserve(widths.size());
  std::size_t at = 0;
  for (int w : widths) {
    out.push_back(padded.substr(at, NonNegative(w)));
    at += NonNegative(w) + g;
  }
  return out;
}

std::optional<std::string> StrVecToFixed(std::span<const std::string> vec, std::span<const int> widths, int gap) {
  if (widths.empty()) return std::nullopt;
  const std::size_t g = NonNegative(gap);
  std::size_t total = (widths.size() - 1) * g;
  for (int w : widths) total += NonNegative(w);
  std::string out(total, ' ');
  std::size_t at = 0;
  for (std::size_t i = 0; i < widths.size(); ++i) {
    const std::size_t w = NonNegative(widths[i]);
    if (i < vec.size()) out.replace(at, std::min(w, vec[i].size()), vec[i], 0, w);
    at += w + g;
  }
  return out;
}

int StrVecFind(StrArg text, std::span<const std::string> vec) {
  for (std::size_t i = 0; i < vec.size(); ++i)
    if (StrEqual(text, vec[i])) return static_cast<int>(i);
  return -1;
}

int StrVecFindNoCase(StrArg text, std::span<const std::string> vec) {
  for (std::size_t i = 0; i < vec.size(); ++i)
    if (StrEqualNoCase(text, vec[i])) return static_cast<int>(i);
  return -1;
}

int StrVecWildMatch(StrArg pattern, std::span<const std::string> vec, std::span<int> flags, bool exactCase) {
  return str_detail::WildMatchAll(pattern, vec, flags, exactCase);
}

int StrVecAbbrevFind(std::span<const std::string> vec, StrArg input) { return str_detail::AbbrevFind(vec, input); }

int StrVecFloatMatch(StrArg text, std::span<const std::string> vec, std::span<int> flags) {
  return NumberMatch<float>(text, vec, flags, [](StrArg t, float& v) { return StrToFloat(t, v); });
}

int StrVecDoubleMatch(StrArg text, std::span<const std::string> vec, std::span<int> flags) {
  return NumberMatch<double>(text, vec, flags, [](StrArg t, double& v) { return StrToDouble(t, v); });
}

// Shell sort with the gaps 2^(k+1)-1, 2^k-1, ..., 3, 1 (k = floor(log2 n)),
// each gap an insertion sort by swapping while the later element sorts
// strictly before the earlier one. Elements that compare equal therefore keep
// the order this particular sort leaves them in, as callers see it.
void StrVecSortNatural(std::span<std::string> vec) {
  const std::size_t n = vec.size();
  if (n < 2) return;
  std::size_t k = 0;
  while ((std::size_t{2} << k) <= n) ++k;  // largest k with 2^k <= n
  for (std::size_t gap = (std::size_t{2} << k) - 1; gap >= 1; gap /= 2) {
    for (std::size_t i = gap; i < n; ++i)
      for (std::size_t j = i; j >= gap && StrCompareNatural(vec[j], vec[j - gap]) < 0; j -= gap)
        std::swap(vec[j], vec[j - gap]);
  }
}

}  // namespace korvel
