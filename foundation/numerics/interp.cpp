// Linear table interpolation and interval search. Each linear formula is
// evaluated as slope first, then its product with the distance from the
// reference abscissa, then plus the reference ordinate, in single precision.
#include "foundation/numerics/interp.h"

#include "foundation/text/chars.h"

namespace korvel {

namespace {

// Slope of the table between nodes a and b: (y(b) - y(a)) / (x(b) - x(a)).
inline float Slope(const float* xtab, const float* ytab, int a, int b) {
  return (ytab[b] - ytab[a]) / (xtab[b] - xtab[a]);
}

// Straight line through (xref, yref) with the given slope, at x.
inline float Linear(float x, float xref, float yref, float slope) { return (x - xref) * slope + yref; }

inline bool FirstCharIs(std::string_view text, char upper, char lower) {
  return !text.empty() && (text[0] == upper || text[0] == lower);
}

}  // namespace

void TABINT(std::string_view CLOW, std::string_view CHIGH, int N, const float* XTAB, const float* YTAB, float X,
            float& Y, int& IFLAG) {
  if (N < 2) {
    IFLAG = -1;
    return;
  }
  if (X < XTAB[0]) {
    IFLAG = 1;
    if (!FirstCharIs(CLOW, 'L', 'l')) {
      Y = YTAB[0];
      return;
    }
    if (!(XTAB[0] < XTAB[1])) {
      IFLAG = -2;
      return;
    }
    Y = Linear(X, XTAB[0], YTAB[0], Slope(XTAB, YTAB, 0, 1));
    return;
  }
  for (int i = 1; i < N; ++i) {
    if (XTAB[i - 1] >= XTAB[i]) {
      IFLAG = -2;
      return;
    }
    if (XTAB[i] >= X) {
      Y = Linear(X, XTAB[i - 1], YTAB[i - 1], Slope(XTAB, YTAB, i - 1, i));
      IFLAG = 0;
      return;
    }
  }
  IFLAG = 2;
  if (FirstCharIs(CHIGH, 'C', 'c')) {
    Y = YTAB[N - 1];
    return;
  }
  Y = Linear(X, XTAB[N - 1], YTAB[N - 1], Slope(XTAB, YTAB, N - 2, N - 1));
}

int INTVAL(std::string_view TEXT, float X, int N, const float* B) {
  if (N < 1) return -1;
  const std::string_view text = PaddedTrim(TEXT);
  if (!TEXT.empty() && TEXT[0] == '[') {
    if (X < B[0]) return 0;
    for (int k = 1; k <= N; ++k) {
      if (B[k] > X) return k;
    }
    if (text == "[+" && X == B[N]) return N;
    return N + 1;
  }
  if (text != "]" && text != "+]") return -2;
  if (text == "+]" && X == B[0]) return 1;
  if (X <= B[0]) return 0;
  for (int k = 1; k <= N; ++k) {
    if (B[k] >= X) return k;
  }
  return N + 1;
}

}  // namespace korvel
