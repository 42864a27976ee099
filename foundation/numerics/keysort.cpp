// Least-significant-digit radix sort with radix 16 and selection ranking.
//
// Each KEYSRT pass is a stable counting sort on one hexadecimal digit, and
// passes alternate between the caller's arrays and the work arrays, two per
// round, so that no copy is needed after an even number of passes. Sorting
// stops as soon as no key has a higher non-zero digit; after an odd number of
// passes the work arrays are copied back.
#include "foundation/numerics/keysort.h"

#include <algorithm>
#include <array>
#include <vector>

namespace korvel {

namespace {

constexpr int kRadixBits = 4;
constexpr int kRadix = 1 << kRadixBits;

// Stable counting sort of n entries from (fromKeys, fromItems) into
// (toKeys, toItems) by the hexadecimal digit at bit position shift. Keys are
// known to be non-negative, so shifting is the same as dividing by 16^k.
// Returns true when some key has a non-zero digit above this one.
bool DigitPass(int n, int shift, const int32_t* fromKeys, const int32_t* fromItems,
               int32_t* toKeys, int32_t* toItems) {
  std::array<int, kRadix> start{};
  bool higher = false;
  for (int i = 0; i < n; ++i) {
    const uint32_t rest = static_cast<uint32_t>(fromKeys[i]) >> shift;
    ++start[rest & (kRadix - 1)];
    higher = higher || rest >= static_cast<uint32_t>(kRadix);
  }
  int next = 0;
  for (int& count : start) {
    const int c = count;
    count = next;
    next += c;
  }
  for (int i = 0; i < n; ++i) {
    const int at = start[(static_cast<uint32_t>(fromKeys[i]) >> shift) & (kRadix - 1)]++;
    toKeys[at] = fromKeys[i];
    toItems[at] = fromItems[i];
  }
  return higher;
}

}  // namespace

void KEYSRT(int N, int32_t* KEYS, int32_t* ITEMS, int32_t* WKEYS, int32_t* WITEMS, int& IERR) {
  IERR = 0;
  if (N < 1) return;
  // Every key is checked before anything moves, so a negative key leaves the
  // caller's arrays as they were.
  if (std::any_of(KEYS, KEYS + N, [](int32_t key) { return key < 0; })) {
    IERR = -1;
    return;
  }
  // A 31-bit key has at most eight hexadecimal digits: shifts 0, 4, ..., 28.
  for (int shift = 0; shift < 32; shift += 2 * kRadixBits) {
    if (!DigitPass(N, shift, KEYS, ITEMS, WKEYS, WITEMS)) {
      std::copy(WKEYS, WKEYS + N, KEYS);
      std::copy(WITEMS, WITEMS + N, ITEMS);
      return;
    }
    if (!DigitPass(N, shift + kRadixBits, WKEYS, WITEMS, KEYS, ITEMS)) return;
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

}  // namespace korvel
