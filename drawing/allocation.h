// The large arrays of the drawing module (the item store's key and pointer
// arrays and the sort's work arrays) are allocated through TryAllocate, and
// the pick picture buffer asks the same seam, so that running out of memory
// is reported and the display goes on, and so that tests can make a chosen
// allocation fail.
#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

namespace korvel::drawing {

// Where an allocation is made.
enum class Allocation { Store, Sort, PickPicture };

// Test seam: when set, asked before each allocation; true refuses it.
using AllocationRefusal = bool (*)(Allocation where, int64_t words);
void SetAllocationRefusal(AllocationRefusal refuse);
bool AllocationRefused(Allocation where, int64_t words);

// Makes V hold N elements (contents kept up to the smaller size). False,
// with V as it was, when the memory cannot be had or the seam refuses it.
template <typename T, typename A>
bool TryAllocate(std::vector<T, A>& v, int64_t n, Allocation where) {
  if (n < 0 || AllocationRefused(where, n)) return false;
  try {
    v.resize(static_cast<std::size_t>(n));
  } catch (const std::bad_alloc&) {
    return false;
  } catch (const std::length_error&) {
    return false;
  }
  return true;
}

}  // namespace korvel::drawing
