// Least-significant-digit radix sort with radix 16 and selection ranking.
//
// KEYSRT reads the keys once up front: that pass refuses negative keys before
// anything moves, finds the largest key (whose hexadecimal digit count is the
// number of passes needed, so sorting stops as soon as no key has a higher
// non-zero digit) and counts every digit position at once. Each following
// pass is then a single stable scatter by one digit, alternating between the
// caller's arrays and the work arrays; after an odd number of passes the
// work arrays are copied back.
#include "foundation/numerics/keysort.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <numeric>
#include <vector>

namespace korvel {

namespace {

constexpr int kRadixBits = 4;
constexpr int kRadix = 1 << kRadixBits;
constexpr int kMaxDigits = 8;  // a non-negative 32-bit key has at most eight hexadecimal digits

using DigitCounts = std::array<std::array<int, kRadix>, kMaxDigits>;

inline int Digit(int32_t key, int d) {
  return static_cast<int>((static_cast<uint32_t>(key) >> (d * kRadixBits)) & (kRadix - 1));
}

// Counts every digit of every key; returns the number of digits of the
// largest key (at least one), or 0 when a key is negative.
int CountDigits(int n, const int32_t* keys, DigitCounts& counts) {
  for (auto& c : counts) c.fill(0);
  int32_t largest = 0;
  for (int i = 0; i < n; ++i) {
    const int32_t key = keys[i];
    if (key < 0) return 0;
    largest = std::max(largest, key);
    for (int d = 0; d < kMaxDigits; ++d) ++counts[d][Digit(key, d)];
  }
  int digits = 1;
  while (digits < kMaxDigits && (static_cast<uint32_t>(largest) >> (digits * kRadixBits)) != 0) ++digits;
  return digits;
}

// Stable scatter of n entries by digit d, with the digit's counts.
void ScatterPass(int n, int d, const std::array<int, kRadix>& count, const int32_t* fromKeys, const int32_t* fromItems,
                 int32_t* toKeys, int32_t* toItems) {
  std::array<int, kRadix> next{};
  int start = 0;
  for (int v = 0; v < kRadix; ++v) {
    next[v] = start;
    start += count[v];
  }
  for (int i = 0; i < n; ++i) {
    const int at = next[Digit(fromKeys[i], d)]++;
    toKeys[at] = fromKeys[i];
    toItems[at] = fromItems[i];
  }
}

}  // namespace

void KEYSRT(int N, int32_t* KEYS, int32_t* ITEMS, int32_t* WKEYS, int32_t* WITEMS, int& IERR) {
  IERR = 0;
  if (N < 1) return;
  DigitCounts counts;
  const int digits = CountDigits(N, KEYS, counts);
  if (digits == 0) {
    IERR = -1;
    return;
  }
  for (int d = 0; d < digits; ++d) {
    if (d % 2 == 0) {
      ScatterPass(N, d, counts[d], KEYS, ITEMS, WKEYS, WITEMS);
    } else {
      ScatterPass(N, d, counts[d], WKEYS, WITEMS, KEYS, ITEMS);
    }
  }
  if (digits % 2 == 1) {
    std::copy(WKEYS, WKEYS + N, KEYS);
    std::copy(WITEMS, WITEMS + N, ITEMS);
  }
}

void RVRANK(int N, const float* X, int32_t* IORD) {
  const int m = N < 0 ? -N : N;
  if (m == 0) return;
  std::vector<bool> taken(static_cast<std::size_t>(m), false);
  for (int k = 0; k < m; ++k) {
    int best = -1;
    for (int j = 0; j < m; ++j) {
      if (taken[static_cast<std::size_t>(j)]) continue;
      if (best < 0 || X[j] < X[best]) best = j;
    }
    taken[static_cast<std::size_t>(best)] = true;
    IORD[k] = best + 1;
  }
  if (N < 0) std::reverse(IORD, IORD + m);
}

void RVMAXV(int N, const float* X, int32_t* INDEX) {
  const int m = N < 0 ? -N : N;
  if (m == 0) return;
  std::iota(INDEX, INDEX + m, 1);
  if (N > 0) {
    std::stable_sort(INDEX, INDEX + m, [X](int32_t a, int32_t b) { return X[a - 1] < X[b - 1]; });
  } else {
    std::stable_sort(INDEX, INDEX + m, [X](int32_t a, int32_t b) { return X[a - 1] > X[b - 1]; });
  }
}

}  // namespace korvel
