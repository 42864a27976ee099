// Turning points, rainflow counting into full cycles, and Miner damage over
// the branches of an S-N curve; the module storage of the rainflow routines.
//
// The count keeps the unresolved turning points on a stack. The main pass
// pushes every turning point but the last and removes each closed cycle;
// ranges that hold the start point are not counted but move the start
// index up. The closing pass pushes the start points once more, as if the
// history began again, which closes the residue into full cycles: the
// result is the rainflow count of the history taken as periodic. The stack
// starts at 1000 reals and grows when a history leaves a longer residue (a
// history whose swings keep growing leaves one as long as itself).
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include <span>

#include "envfat/rainflow.h"
#include "envfat/rainflow_internal.h"
#include "foundation/messages/msg.h"
#include "foundation/state/module_state.h"

namespace korvel {
namespace rainflow {

constexpr std::int64_t kInitialStack = 1000;

RainflowState& State() {
  return ModuleState<RainflowState, Lifetime::Model, ResetLayer::Environment, ResetRainflowState>::Get();
}

bool WorkArray::allocate(std::int64_t n) {
  release();
  RainflowState& s = State();
  if (s.fail_countdown > 0 && --s.fail_countdown == 0) return false;
  if (n < 0) return false;
  data_.reset(new (std::nothrow) float[static_cast<std::size_t>(n == 0 ? 1 : n)]);
  if (!data_) return false;
  size_ = static_cast<std::size_t>(n);
  return true;
}

bool EnsureStack(std::int64_t n) {
  WorkArray& stack = State().stack;
  if (stack.ok() && static_cast<std::int64_t>(stack.size()) >= n) return true;
  std::int64_t size = stack.ok() ? static_cast<std::int64_t>(stack.size()) : kInitialStack;
  while (size < n) size *= 2;
  WorkArray grown;
  if (!grown.allocate(size)) return false;
  if (stack.ok()) std::memcpy(grown.data(), stack.data(), stack.size() * sizeof(float));
  stack = std::move(grown);
  return true;
}

std::span<float> AcquireWork(Work which, std::int64_t n) {
  WorkArray& array = State().work[static_cast<int>(which)];
  const std::int64_t length = n < 0 ? 0 : n;
  if (array.ok() && static_cast<std::int64_t>(array.size()) >= length)
    return array.span().first(static_cast<std::size_t>(length));
  if (!array.allocate(length)) return {};
  return array.span();
}

void ReleaseWork(Work which) {
  WorkArray& array = State().work[static_cast<int>(which)];
  if (static_cast<std::int64_t>(array.size()) > kKeptWorkLength) array.release();
}

namespace {

// The stack of one count: 1-based positions, top t, growing on push.
class CountStack {
 public:
  bool ready() { return EnsureStack(kInitialStack); }
  float& at(std::int64_t i) { return State().stack.data()[i - 1]; }
  // Room for position t; false when the stack cannot grow.
  bool room(std::int64_t t) { return t <= static_cast<std::int64_t>(State().stack.size()) || EnsureStack(t); }
};

// One step of either pass after a point was pushed: removes points that do
// not turn, counts closed cycles and (in the main pass) moves the start
// index past ranges that hold the start point.
struct Counter {
  CountStack& s;
  std::int64_t& t;
  std::int64_t& b;
  int& d;
  std::span<float> r;
  int& m;
  bool main_pass;

  // Returns false when the ranges have no room left.
  bool settle() {
    for (;;) {
      if (t <= b) return true;
      const float x = static_cast<float>(d) * (s.at(t) - s.at(t - 1));
      if (x <= 0.0f) {
        s.at(t - 1) = s.at(t);
        --t;
        d = -d;
        continue;
      }
      if (t < b + 2) return true;
      const float y = static_cast<float>(d) * (s.at(t - 2) - s.at(t - 1));
      if (y > x) return true;
      if (main_pass && t - 2 == b) {
        if (x > y) ++b;
        return true;
      }
      if (static_cast<std::size_t>(m) >= r.size()) return false;
      r[static_cast<std::size_t>(m)] = y;
      ++m;
      s.at(t - 2) = s.at(t);
      t -= 2;
    }
  }
};

void AllocationFailed(std::string_view routine) {
  MSGPUT(routine);
  MSGUSE(2);
}

}  // namespace
}  // namespace rainflow

void rfctrn(std::span<const float> X, int N, std::span<float> TP, int& NTP) {
  NTP = 0;
  for (int k = 1; k + 1 < N; ++k) {
    const float before = X[k - 1] - X[k];
    const float after = X[k + 1] - X[k];
    const bool turns = (before > 0.0f && after > 0.0f) || (before < 0.0f && after < 0.0f);
    if (turns) TP[static_cast<std::size_t>(NTP++)] = X[k];
  }
}

void rfccnt(std::span<const float> P, int N, std::span<float> R, int& M, int& STATUS) {
  using rainflow::CountStack;
  M = 0;
  STATUS = 0;
  if (N < 2) return;
  CountStack s;
  if (!s.ready()) {
    STATUS = 1;
    return;
  }
  int j = 1;  // 0-based position of the first point different from P(1)
  while (j < N && P[j] == P[0]) ++j;
  if (j >= N - 1) return;
  s.at(1) = P[0];
  s.at(2) = P[j];
  std::int64_t t = 2;
  std::int64_t b = 1;
  int d = s.at(2) > s.at(1) ? 1 : -1;
  rainflow::Counter counter{s, t, b, d, R, M, true};

  auto push = [&](float value) {
    if (!s.room(t + 1)) return false;
    ++t;
    s.at(t) = value;
    d = -d;
    return counter.settle();
  };
  for (int i = j + 1; i < N - 1; ++i) {
    if (!push(P[i])) {
      M = 0;
      STATUS = 1;
      return;
    }
  }
  counter.main_pass = false;
  const std::int64_t starts = b;
  for (std::int64_t k = 1; k <= starts; ++k) {
    if (!push(s.at(k))) {
      M = 0;
      STATUS = 1;
      return;
    }
  }
}

void rfcds1(std::span<const float> R, int M, BranchList BR, double& D1) {
  const double m1 = BR[kBranchSlope1];
  const float cut = BR[kBranchCutOff];
  double sum = 0.0;
  for (int i = 0; i < M; ++i)
    if (R[i] >= cut) sum += std::pow(static_cast<double>(R[i]), m1);
  D1 = sum / M;
}

void rfcds2(std::span<const float> R, int M, BranchList BR, double& D1, double& D2) {
  const double m1 = BR[kBranchSlope1];
  const double m2 = BR[kBranchSlope2];
  const float sa = BR[kBranchSa];
  const float cut = BR[kBranchCutOff];
  double sum1 = 0.0;
  double sum2 = 0.0;
  for (int i = 0; i < M; ++i) {
    const float r = R[i];
    if (r > sa) sum1 += std::pow(static_cast<double>(r), m1);
    else if (r >= cut) sum2 += std::pow(static_cast<double>(r), m2);
  }
  D1 = sum1 / M;
  D2 = sum2 / M;
}

void rfcds3(std::span<const float> R, int M, BranchList BR, double& D1, double& D2, double& D3) {
  const double m1 = BR[kBranchSlope1];
  const double m2 = BR[kBranchSlope2];
  const double m3 = BR[kBranchSlope3];
  const float sa = BR[kBranchSa];
  const float sb = BR[kBranchSb];
  const float cut = BR[kBranchCutOff];
  double sum1 = 0.0;
  double sum2 = 0.0;
  double sum3 = 0.0;
  for (int i = 0; i < M; ++i) {
    const float r = R[i];
    if (r > sa) sum1 += std::pow(static_cast<double>(r), m1);
    else if (r > sb) sum2 += std::pow(static_cast<double>(r), m2);
    else if (r >= cut) sum3 += std::pow(static_cast<double>(r), m3);
  }
  D1 = sum1 / M;
  D2 = sum2 / M;
  D3 = sum3 / M;
}

void rfcdam(std::span<const float> X, int N, float DT, int NBR, BranchList BR, float SCALE, float& DRATE, int& NRANGE,
            int IRANGE, std::span<float> RANGES, int& STATUS) {
  using rainflow::Work;
  STATUS = 0;
  // Both arrays go back at every return.
  struct Release {
    ~Release() {
      rainflow::ReleaseWork(Work::kTurningPoints);
      rainflow::ReleaseWork(Work::kRanges);
    }
  } release;
  const std::span<float> turning = rainflow::AcquireWork(Work::kTurningPoints, N);
  const std::span<float> ranges = turning.data() ? rainflow::AcquireWork(Work::kRanges, N) : std::span<float>{};
  if (turning.data() == nullptr || ranges.data() == nullptr) {
    rainflow::AllocationFailed("/rfcdam/ ERROR IN MEMORY ALLOCATION");
    STATUS = 1;
    return;
  }
  DRATE = 0.0f;
  if (N < 1) return;

  int ntp = 0;
  rfctrn(X, N, turning, ntp);
  int m = 0;
  int count_status = 0;
  rfccnt(turning.first(static_cast<std::size_t>(ntp)), ntp, ranges, m, count_status);
  if (count_status != 0) {
    rainflow::AllocationFailed("/rfcdam/ ERROR IN MEMORY ALLOCATION");
    STATUS = 1;
    return;
  }
  NRANGE = m;
  if (m < 1) return;

  const std::span<float> r = ranges.first(static_cast<std::size_t>(m));
  if (IRANGE == 1) {
    const std::size_t n = r.size() < RANGES.size() ? r.size() : RANGES.size();
    std::memcpy(RANGES.data(), r.data(), n * sizeof(float));
  }
  for (float& value : r) value *= SCALE;

  const float rate = static_cast<float>(m) / (static_cast<float>(N) * DT);
  double d1 = 0.0;
  double d2 = 0.0;
  double d3 = 0.0;
  double damage = 0.0;
  if (NBR == 1) {
    rfcds1(r, m, BR, d1);
    damage = d1 / std::pow(10.0, BR[kBranchLogA1]);
  } else if (NBR == 2) {
    rfcds2(r, m, BR, d1, d2);
    damage = d1 / std::pow(10.0, BR[kBranchLogA1]) + d2 / std::pow(10.0, BR[kBranchLogA2]);
  } else {
    rfcds3(r, m, BR, d1, d2, d3);
    damage = d1 / std::pow(10.0, BR[kBranchLogA1]) + d2 / std::pow(10.0, BR[kBranchLogA2]) +
             d3 / std::pow(10.0, BR[kBranchLogA3]);
  }
  DRATE = static_cast<float>(static_cast<double>(rate) * damage);
}

void RainflowFailNthAllocation(int n) { rainflow::State().fail_countdown = n < 0 ? 0 : n; }

void ResetRainflowState() {
  rainflow::RainflowState& s = rainflow::State();
  s.fail_countdown = 0;
  s.stack.release();
  for (rainflow::WorkArray& array : s.work) array.release();
}

}  // namespace korvel
