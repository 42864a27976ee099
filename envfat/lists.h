// Sorting and search of real lists shared by the direction, frequency and
// response-variable code. The sorts are exchange sorts: the lists are short
// (a few hundred entries at most) and the order in which equal values end up
// is part of the result, so the exchange rule is kept exactly.
//
// Lists are spans holding at least N entries; IDX receives 1-based input
// positions.
#pragma once

#include <cassert>
#include <cstdint>
#include <span>
#include <utility>

namespace korvel {

// First i (1-based) with abs(V - LIST(i)) <= TOL; -1 when there is none or
// N is below 1.
int ZUFTOL(float V, std::span<const float> LIST, int N, float TOL);

// Sorts V(1..N) in place, ascending for MODE 1 and descending for any other
// MODE (equal values are exchanged too when descending). IDX(i) is the
// input position of the value now at i.
void ZUSORT(int MODE, int N, std::span<float> V, std::span<int32_t> IDX);

namespace zusort_detail {

// The exchange rule: ascending swaps a greater earlier value, descending
// swaps whenever the later value is not smaller.
template <typename T>
bool Exchange(int MODE, const T& earlier, const T& later) {
  return MODE == 1 ? earlier > later : later >= earlier;
}

}  // namespace zusort_detail

// ZUSORT with two companion lists of any element type moved along with V.
template <typename A, typename B>
void ZUISRT(int MODE, int N, std::span<float> V, std::span<A> A1, std::span<B> A2, std::span<int32_t> IDX) {
  if (N < 1) return;
  assert(static_cast<int>(V.size()) >= N && static_cast<int>(A1.size()) >= N && static_cast<int>(A2.size()) >= N &&
         static_cast<int>(IDX.size()) >= N);
  for (int i = 0; i < N; ++i) IDX[i] = i + 1;
  for (int i = 0; i + 1 < N; ++i) {
    for (int j = i + 1; j < N; ++j) {
      if (!zusort_detail::Exchange(MODE, V[i], V[j])) continue;
      std::swap(V[i], V[j]);
      std::swap(A1[i], A1[j]);
      std::swap(A2[i], A2[j]);
      std::swap(IDX[i], IDX[j]);
    }
  }
}

// Sorts by V (ZUISRT with MODE), then within each run of neighbours whose V
// differ by at most TOL (by less than TOL for the last entry) sorts by A1
// with the same rule, moving A2 and IDX along; V keeps its order within a
// run. Nothing is merged or removed.
template <typename A, typename B>
void ZUMRGF(int MODE, float TOL, int N, std::span<float> V, std::span<A> A1, std::span<B> A2, std::span<int32_t> IDX) {
  ZUISRT(MODE, N, V, A1, A2, IDX);
  auto sort_group = [&](int first, int last) {  // 0-based, inclusive
    for (int i = first; i < last; ++i) {
      for (int j = i + 1; j <= last; ++j) {
        if (!zusort_detail::Exchange(MODE, A1[i], A1[j])) continue;
        std::swap(A1[i], A1[j]);
        std::swap(A2[i], A2[j]);
        std::swap(IDX[i], IDX[j]);
      }
    }
  };
  int start = 0;
  for (int i = 1; i < N; ++i) {
    const float diff = V[i] > V[i - 1] ? V[i] - V[i - 1] : V[i - 1] - V[i];
    const bool joins = i == N - 1 ? diff < TOL : diff <= TOL;
    if (joins) continue;
    if (i - 1 > start) sort_group(start, i - 1);
    start = i;
  }
  if (N - 1 > start) sort_group(start, N - 1);
}

}  // namespace korvel
