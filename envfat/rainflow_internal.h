// Module storage of the rainflow routines and the work-array allocation
// that the test seam can fail, shared by the synthesis and the counting.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

namespace korvel::rainflow {

// A work array of single-precision reals, released when it goes out of
// scope. Empty when the allocation failed.
class WorkArray {
 public:
  bool ok() const { return data_ != nullptr; }
  std::span<float> span() const { return {data_.get(), size_}; }
  float* data() const { return data_.get(); }
  std::size_t size() const { return size_; }

  // Allocates n reals (uninitialised); false, and empty, when memory ran
  // out or the seam asks for a failure.
  bool allocate(std::int64_t n);
  void release() {
    data_.reset();
    size_ = 0;
  }

 private:
  std::unique_ptr<float[]> data_;
  std::size_t size_ = 0;
};

// The work arrays of one damage calculation: three of N + 2 reals for the
// synthesis, two of N for the count.
enum class Work { kSpectrumValues, kPhases, kHalfSpectrum, kTurningPoints, kRanges, kCount };

// Work arrays up to this many reals are kept from call to call (the
// default 2^14 steps need 16386), so that the fatigue run's many calls do
// not fetch fresh memory each time; longer ones are released after use.
inline constexpr std::int64_t kKeptWorkLength = (std::int64_t{1} << 16) + 2;

struct RainflowState {
  // Counting stack of rfccnt, reused by every call; 1-based positions are
  // kept at index position - 1.
  WorkArray stack;
  WorkArray work[static_cast<int>(Work::kCount)];
  // Test seam: the allocation that fails, counted down; 0 none.
  int fail_countdown = 0;
};

RainflowState& State();

// The work array `which` with room for n reals (its contents undefined);
// an empty span when memory ran out.
std::span<float> AcquireWork(Work which, std::int64_t n);

// Ends the use of a work array: a long one is released.
void ReleaseWork(Work which);

// The counting stack with room for at least n reals (grown by doubling);
// false when it could not be grown (the old stack and its contents stay).
bool EnsureStack(std::int64_t n);

}  // namespace korvel::rainflow
