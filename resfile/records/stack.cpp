// The toolkit's integer stack (see stack.h).
#include "resfile/records/stack.h"

#include <array>

#include "foundation/messages/msg.h"
#include "foundation/state/module_state.h"

namespace korvel {

namespace {

// Keeps a fixed array and its count in the module state; pushes and pops check the count before
// they touch the array, and emptying the stack only sets the count to zero.
struct IntegerStack {
  std::array<int, kIntegerStackSize> entries{};
  // Count of entries and index of the next free one: at depth 3 a push fills entries[3] and a pop
  // returns entries[2].
  int depth = 0;
};

IntegerStack& Stack() { return ModuleState<IntegerStack, Lifetime::Model, ResetLayer::Results>::Get(); }

// Must not return, since the callers index the array straight after their checks.
[[noreturn]] void StackStop(std::string_view routine, std::string_view line, int flag) {
  MSGPUT(line);
  MSGINT(flag);
  MSGUSE(2);
  MSGSYS(routine);
}

}  // namespace

void IPUSH(int I) {
  IntegerStack& s = Stack();
  if (s.depth < 0) StackStop("IPUSH", "ERROR RETURN FROM IPUSH, ERROR FLAG= $$$$$", -1);
  if (s.depth >= kIntegerStackSize) StackStop("IPUSH", "ERROR RETURN FROM IPUSH, ERROR FLAG= $$$$$", -2);
  s.entries[static_cast<std::size_t>(s.depth++)] = I;
}

void IPOP(int& I) {
  IntegerStack& s = Stack();
  if (s.depth < 1) StackStop("IPOP", "ERROR RETURN FROM IPOP, ERROR FLAG= $$$$$ ", -1);
  if (s.depth > kIntegerStackSize) StackStop("IPOP", "ERROR RETURN FROM IPOP, ERROR FLAG= $$$$$ ", -2);
  I = s.entries[static_cast<std::size_t>(--s.depth)];
}

void IPINIT() { Stack().depth = 0; }

bool IPEMPT() { return Stack().depth < 1; }

int IPDEPTH() { return Stack().depth; }

}  // namespace korvel
