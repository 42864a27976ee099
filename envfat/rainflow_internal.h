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

struct RainflowState {
  // Counting stack of rfccnt, reused by every call; 1-based positions are
  // kept at index position - 1.
  WorkArray stack;
  // Test seam: the allocation that fails, counted down; 0 none.
  int fail_countdown = 0;
};

RainflowState& State();

// The counting stack with room for at least n reals (grown by doubling);
// false when it could not be grown (the old stack and its contents stay).
bool EnsureStack(std::int64_t n);

}  // namespace korvel::rainflow
