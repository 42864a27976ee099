// Slot routines for the components of result records.
#include "fatigue/static.h"

#include <algorithm>

namespace korvel {

void IXLOW7(std::span<const int> CODES, int N, int& COUNT, std::span<int> SLOTS, int& STATUS) {
  STATUS = 0;
  COUNT = 0;
  for (int i = 0; i < N; ++i) {
    if (CODES[i] < 7) {
      SLOTS[i] = CODES[i];
      ++COUNT;
    } else {
      SLOTS[i] = -1;
    }
  }
}

void ZERWRK(std::span<const float> SOURCE, int C, int N, std::span<const int> SLOTS, int COMPLEX, int M,
            std::span<float> TARGET, int& STATUS) {
  if (C < 1 || M < 1) {
    STATUS = -1;
    return;
  }
  const int width = COMPLEX != 0 ? 2 : 1;
  std::fill(TARGET.begin(), TARGET.begin() + static_cast<std::ptrdiff_t>(width) * M, 0.0f);
  STATUS = 0;
  for (int i = 0; i < N; ++i) {
    const int j = SLOTS[i];
    if (j <= 0) continue;
    if (j > M) {
      STATUS = -3;
      return;
    }
    for (int w = 0; w < width; ++w)
      TARGET[static_cast<size_t>(width * (j - 1) + w)] = SOURCE[static_cast<size_t>(width * i + w)];
  }
}

}  // namespace korvel
