// Wave number by Newton's iteration on k0 / k - tanh(k H) = 0 (k0 the
// deep-water value), which converges monotonically from k0 upwards, and the
// abscissa conversion built on it.
#include "envfat/wavenum.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <utility>

#include "foundation/numerics/constants.h"
#include "foundation/state/module_state.h"
#include "qb/src/settings.h"
#include "qb/src/store.h"

namespace korvel {

namespace {

struct AbscissaState {
  bool have_gravity = false;
  float gravity = 9.81f;
  float last = 0.0f;  // the last converted value
};

AbscissaState& State() { return ModuleState<AbscissaState, Lifetime::Model, ResetLayer::Environment>::Get(); }

float Gravity() {
  AbscissaState& s = State();
  if (!s.have_gravity) {
    s.gravity = 9.81f;
    settings::kGravity.get(s.gravity);
    s.have_gravity = true;
  }
  return s.gravity;
}

}  // namespace

// The two early exits also protect the loop: W = 0 would make k0 zero and k0 / k undefined, and H
// must be positive for the tanh term to have a slope.
void ZUWNUM(float W, float& K, float G, float H, float TOL, int& ITER) {
  const float tole = std::max(TOL, 1e-5f);
  if (W == 0.0f || G <= 0.0f) {
    K = 0.0f;
    ITER = 1000;
    return;
  }
  const float k0 = W * W / G;
  // From k0 H = 20 on, tanh is 1 in single precision, so the deep-water value already solves the
  // equation.
  if (H <= 0.0f || k0 * H >= 20.0f) {
    K = k0;
    ITER = 0;
    return;
  }
  float k = k0;
  int iter = 0;
  while (true) {
    const float t = std::tanh(k * H);
    // The denominator is minus the derivative of k0 / k - tanh(k H). For k > 0 the function falls
    // and is convex, and at k0 it is positive, so the steps go upwards until rounding takes over;
    // hence the stop test below takes no absolute value.
    const float step = (k0 / k - t) / (H * (1.0f - t * t) + k0 / (k * k));
    k += step;
    ++iter;
    if (step / k <= tole || iter >= 200) break;
  }
  K = k;
  ITER = iter;
}

float ZUABSC(int MODE, float W, float DEPTH) {
  const float g = Gravity();
  float result = W;
  if (MODE == kAbscissaPeriod) {
    result = kSingleTwoPi / W;
  } else if (MODE == kAbscissaWaveLength) {
    float k = 0.0f;
    if (DEPTH <= 0.0f) {
      k = W * W / g;
    } else {
      int iter = 0;
      ZUWNUM(W, k, g, DEPTH, 0.0f, iter);
    }
    result = kSingleTwoPi / k;
  }
  State().last = result;
  return result;
}

void ZUABSA(int MODE, float DEPTH, int N, std::span<float> LIST, std::span<float> VAL) {
  if (MODE != kAbscissaPeriod && MODE != kAbscissaWaveLength) return;
  if (N < 1) return;
  assert(static_cast<int>(LIST.size()) >= N && static_cast<int>(VAL.size()) >= N);
  // Both ends of a pair are converted before they are written back crosswise. With N = 3, w1, w2,
  // w3 become T3, T2, T1; the middle element keeps its place and its VAL and is converted after
  // the loop.
  for (int i = 0; i < N / 2; ++i) {
    const int j = N - 1 - i;
    const float a = ZUABSC(MODE, LIST[i], DEPTH);
    const float b = ZUABSC(MODE, LIST[j], DEPTH);
    LIST[i] = b;
    LIST[j] = a;
    std::swap(VAL[i], VAL[j]);
  }
  if (N % 2 == 1) LIST[N / 2] = ZUABSC(MODE, LIST[N / 2], DEPTH);
}

void ResetAbscissaState() { ModuleState<AbscissaState, Lifetime::Model, ResetLayer::Environment>::Reset(); }

}  // namespace korvel
