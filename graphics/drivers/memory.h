// The memory-array driver (device slot 1, device number 0, and every slot
// outside the table): it stores the picture commands the kernel hands it
// into the word array the kernel designates with inquiry 66, compressing
// positions that repeat a coordinate of the previous one. It draws nothing.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace korvel {

// Driver entry: 2 stores the pending command (DRMSTO), 4 answers the
// inquiry (DRMINQ); other codes do nothing.
void DRMEMA(int32_t& code);
// Inquiries 64 open, 65 device data, 66 designate the array, 69 used length.
void DRMINQ();
void DRMOPN();
void DRMDAT();
void DRMLIM();
void DRMUSE();
// Stores or skips the pending command; continues a command left
// half-copied when the array was full.
void DRMSTO();
// Copies the pending command into the staging buffer and the array until
// it is done or the array is full (then the device-full flag is set).
void DRMCPY();

// One command run decoded from a stored array: the command word and its
// argument words as the kernel sent them (positions with all three
// coordinates, the omission bits cleared).
struct MemoryRun {
  std::vector<int32_t> words;
};

// Decodes the words a memory array stored back into the command runs, in
// order. Stops at the first word it cannot size (a class the array never
// stores, a count beyond the words left) and says so in COMPLETE.
std::vector<MemoryRun> MemoryArrayRuns(std::span<const int32_t> stored, bool& complete);

// Back to the state before the first open (registered for reset).
void ResetMemoryArrayState();

}  // namespace korvel
