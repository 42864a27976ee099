// The integer stack of the interface-file toolkit: 200 entries, one stack for
// the run, used by the depth-first walk of the superelement tree.
#pragma once

namespace korvel {

// Stores I on top. A full stack (depth 200) or a broken depth is an
// impossible state: an error line and the fatal system-error stop.
void IPUSH(int I);
// Takes the top entry into I; an empty stack is fatal as for IPUSH.
void IPOP(int& I);
// Empties the stack.
void IPINIT();
// True when the stack is empty.
bool IPEMPT();
// The depth and the room, for callers that must not overflow the stack.
int IPDEPTH();
inline constexpr int kIntegerStackSize = 200;

}  // namespace korvel
