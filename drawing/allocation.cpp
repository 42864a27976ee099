/*
 * Keeps one program-wide function pointer that tests can set to refuse allocations; TryAllocate
 * asks AllocationRefused before it resizes, and with no function set nothing is refused.
 */
#include "drawing/allocation.h"

#include <cstdint>

#include "foundation/state/module_state.h"

namespace korvel::drawing {
namespace {

struct AllocationSeam {
  AllocationRefusal refuse = nullptr;
};
using Store = ModuleState<AllocationSeam, Lifetime::Program, ResetLayer::Interface>;

}  // namespace

void SetAllocationRefusal(AllocationRefusal refuse) { Store::Get().refuse = refuse; }

bool AllocationRefused(Allocation where, int64_t words) {
  const AllocationRefusal refuse = Store::Get().refuse;
  return refuse != nullptr && refuse(where, words);
}

}  // namespace korvel::drawing
