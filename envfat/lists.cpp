// Search and sort of real lists; the templated sorts live in the header.
#include "envfat/lists.h"

#include <cmath>

namespace korvel {

int ZUFTOL(float V, std::span<const float> LIST, int N, float TOL) {
  for (int i = 0; i < N; ++i) {
    if (std::fabs(V - LIST[i]) <= TOL) return i + 1;
  }
  return -1;
}

void ZUSORT(int MODE, int N, std::span<float> V, std::span<int32_t> IDX) {
  if (N < 1) return;
  assert(static_cast<int>(V.size()) >= N && static_cast<int>(IDX.size()) >= N);
  for (int i = 0; i < N; ++i) IDX[i] = i + 1;
  for (int i = 0; i + 1 < N; ++i) {
    for (int j = i + 1; j < N; ++j) {
      if (!zusort_detail::Exchange(MODE, V[i], V[j])) continue;
      std::swap(V[i], V[j]);
      std::swap(IDX[i], IDX[j]);
    }
  }
}

}  // namespace korvel
