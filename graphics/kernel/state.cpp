// The kernel's state record, its defaults and the entry check that every
// public routine passes first.
#include "foundation/state/module_state.h"
#include "graphics/kernel/kernel.h"
#include "graphics/kernel/vrax.h"

namespace korvel {

void ResetGraphicsKernelState() { ModuleState<KernelState, Lifetime::Program, ResetLayer::Interface>::Reset(); }

void G1INIT() {
  KernelState& k = Kernel();
  const bool initialised = k.initialised;
  const bool input = k.inputInitialised;
  // Everything goes back to its default except the two initialisation flags, which are carried
  // across the assignment.
  k = KernelState{};
  k.initialised = initialised;
  k.inputInitialised = input;
  for (int c = 0; c < 128; ++c) k.charCodes[static_cast<std::size_t>(c)] = c;
  for (int a = 0; a < 3; ++a) {
    k.winMin[a] = 0.0f;
    k.winMax[a] = 1.0f;
    k.winWidth[a] = 1.0f;
    k.winCentre[a] = 0.5f;
    k.vpWidth[a] = 1.0f;
    k.vpCentre[a] = 0.5f;
  }
  // Elements 0, 5, 10 and 15 are the diagonal, which makes this the identity, and the identity is
  // its own inverse.
  for (int e = 0; e < 16; ++e) k.matrix[static_cast<std::size_t>(e)] = (e % 5 == 0) ? 1.0f : 0.0f;
  k.inverse = k.matrix;
  G1DEVT();
}

bool GraphicsEntryRequirement(int32_t requirement) {
  KernelState& k = Kernel();
  if (requirement < 0) return true;
  if (requirement == kNeedSegment) {
    if (k.segment != 0) return true;
    // The error is reported once. The flag then keeps later calls quiet until BGNPIC clears it,
    // yet each of them is still refused.
    if (k.segmentReport != 1) {
      G1ERR(82, 0);
      Kernel().segmentReport = 1;
    }
    return false;
  }
  if (k.currentIndex > 0) {
    if (requirement == kNeedDevice) return true;
  } else if (requirement != kNoSegment) {
    G1ERR(43, k.currentIndex);
    return false;
  }
  if (Kernel().segment == 0) return true;
  // An open segment is reported and closed, but the caller may go on, unlike with a missing device
  // or segment.
  G1ERR(72, Kernel().segment);
  G1ENDP();
  return true;
}

void VRAX() {
  KernelState& k = Kernel();
  // Both flags are cleared first so that the entry call already finds the kernel uninitialised.
  k.initialised = false;
  k.inputInitialised = false;
  G1ENTR(17, kNoRequirement);
}

}  // namespace korvel
