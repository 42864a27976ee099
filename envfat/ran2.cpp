// Shuffled congruential generator of the environment library.
#include "envfat/ran2.h"

#include <array>
#include <cstdint>

#include "foundation/state/module_state.h"
#include "foundation/utility/run.h"
#include "foundation/utility/units.h"

namespace korvel {
namespace {

struct Ran2State {
  bool initialised = false;
  std::array<std::int32_t, kRan2TableSize> table{};
  std::int32_t iy = 0;  // last shuffled output
};

Ran2State& State() { return ModuleState<Ran2State, Lifetime::Model, ResetLayer::Environment>::Get(); }

// One congruential step on a value in [0, modulus): the product fits in 64
// bits for every such value, and the remainder stays in [0, modulus).
std::int32_t Step(std::int64_t value) {
  return static_cast<std::int32_t>((kRan2Multiplier * value + kRan2Increment) % kRan2Modulus);
}

// The remainder of a division rounded toward minus infinity, in [0, m).
std::int64_t FoldedRemainder(std::int64_t a, std::int64_t m) {
  const std::int64_t r = a % m;
  return r < 0 ? r + m : r;
}

[[noreturn]] void TableIndexOutOfRange() {
  int in = 0;
  int out = 0;
  IOUNIT(2, in, out);
  UnitWriteLine(out, " ** Fatal error in routine RAN2 **");
  PRGEXI(1);
}

}  // namespace

float RAN2(std::int32_t& IDUM) {
  Ran2State& s = State();
  if (IDUM < 0 || !s.initialised) {
    s.initialised = true;
    // IDUM is taken exactly (no 32-bit overflow near the integer limits),
    // and a negative remainder is folded up: a positive
    // IDUM larger than the increment on the first call of a run would
    // otherwise give negative table entries and an index below 1.
    std::int64_t value = FoldedRemainder(static_cast<std::int64_t>(kRan2Increment) - IDUM, kRan2Modulus);
    for (std::int32_t& entry : s.table) {
      value = Step(value);
      entry = static_cast<std::int32_t>(value);
    }
    value = Step(value);
    s.iy = static_cast<std::int32_t>(value);
    IDUM = s.iy;
  }
  const std::int64_t j = 1 + (static_cast<std::int64_t>(kRan2TableSize) * s.iy) / kRan2Modulus;
  if (j < 1 || j > kRan2TableSize) TableIndexOutOfRange();
  std::int32_t& entry = s.table[static_cast<std::size_t>(j - 1)];
  s.iy = entry;
  const float result = static_cast<float>(s.iy) * kRan2Scale;
  IDUM = Step(IDUM);
  entry = IDUM;
  return result;
}

std::int32_t Ran2LastInteger() { return State().iy; }

void ResetRan2State() { ModuleState<Ran2State, Lifetime::Model, ResetLayer::Environment>::Reset(); }

}  // namespace korvel
