// The command-file driver (device slot 9, device number 8): writes the
// kernel's command words unchanged, apart from the z coordinate of
// positions, into a sequential unformatted file of 280-word records whose
// first word holds "SVRA", so that a picture can be replayed later.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace korvel {

inline constexpr int32_t kCommandFileUnit = 8;
inline constexpr int32_t kCommandRecordWords = 280;
// The identifier word: the bytes "SVRA" in file order.
inline constexpr int32_t kCommandFileIdentifier = 'S' | ('V' << 8) | ('R' << 16) | ('A' << 24);

// Driver entry: 1 prepares the record buffer, 2 stores the pending command,
// 4 answers an inquiry; any other code writes the last record and closes
// the file.
void DRCMDF(int32_t& code);
void DRFINI();
void DRFINQ();
void DRFSTO();

// Reads a command file back: the command words of every record after its
// identifier, in order, up to and including the close command (8/4 with
// value 255). ERROR is empty when the file is sound, else says what is wrong
// (unreadable file, a record not of 280 words, a wrong identifier).
std::vector<int32_t> ReadCommandFile(const std::string& path, std::string& error);
// Splits command words read back into commands (a position without its z
// word when bit 10 is set); stops after the close command.
std::vector<std::vector<int32_t>> SplitCommandWords(std::span<const int32_t> words);

// Back to no file and the defaults (registered for reset).
void ResetCommandFileState();

}  // namespace korvel
