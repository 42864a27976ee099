// The command-file driver.
#include "graphics/drivers/cmdfile.h"

#include <array>
#include <bit>
#include <algorithm>
#include <cstddef>

#include "foundation/state/module_state.h"
#include "foundation/utility/units.h"
#include "graphics/kernel/gs.h"
#include "graphics/kernel/kernel.h"

namespace korvel {
namespace {

// Stores the kernel's command words in fixed-size records on a unit, and reads such a file back as
// separate commands. DRCMDF passes control to DRFINI, which prepares the buffer, to DRFINQ, whose
// open inquiry finds a name and opens the file, and to DRFSTO, which fills the buffer and writes
// it when full. They share one CommandFileState. DRFINI has to run before the open inquiry, since
// it puts dropZ back to 1 and would undo the choice made there. For reading, ReadCommandFile joins
// the records and SplitCommandWords cuts them into commands.
constexpr int32_t kZBit = 1024;
constexpr int32_t kNotUsable = 133;
constexpr int32_t kCloseCommand = 8 + 16 * 4 + 256 * 255;
constexpr const char* kPrompt = "Name of file where VRAX-F commands are to be stored:";

struct CommandFileState {
  std::array<int32_t, kCommandRecordWords + 1> record{};  // [1..280]
  // Index of the last word filled; 1 means that only the identifier is there.
  int32_t position = 1;
  int32_t dropZ = 1;
  int32_t mask = kZBit;
  std::string name;
  bool open = false;
  int32_t pendingError = 0;
};

void CloseCommandFile();

using Store = ModuleState<CommandFileState, Lifetime::Program, ResetLayer::Interface, ResetCommandFileState>;
CommandFileState& FState() { return Store::Get(); }

void WriteChars(int32_t descriptor, std::string_view text) {
  std::vector<int32_t> chars;
  // Going through unsigned char keeps bytes above 127 from becoming negative codes.
  for (const char c : text) chars.push_back(static_cast<unsigned char>(c));
  chars.push_back('\n');
  GsWriteChars(descriptor, chars.data(), static_cast<int32_t>(chars.size()));
}

// Writes all 280 words however few are filled, low byte first on any host, which puts the
// identifier's letters in reading order.
bool WriteRecord() {
  CommandFileState& f = FState();
  std::array<std::byte, kCommandRecordWords * 4> bytes{};
  for (int i = 0; i < kCommandRecordWords; ++i) {
    const uint32_t w = static_cast<uint32_t>(f.record[static_cast<std::size_t>(i + 1)]);
    for (int b = 0; b < 4; ++b)
      bytes[static_cast<std::size_t>(4 * i + b)] = static_cast<std::byte>((w >> (8 * b)) & 0xFF);
  }
  return UnitWriteRecord(kCommandFileUnit, bytes) == 0;
}

void OpenCommandFile() {
  CommandFileState& f = FState();
  KernelState& k = Kernel();
  k.params[6] = 9;
  // With this parameter at 1, positions keep their z word.
  if (k.params[9] == 1) f.dropZ = 0;
  int32_t ints[1] = {};
  float reals[1] = {};
  int32_t lengths[1] = {};
  std::string texts[1];
  G1GOPT(ints, 0, reals, 0, lengths, texts, 1);
  std::string name = texts[0];
  while (!name.empty() && (name.back() == ' ' || name.back() == '\0')) name.pop_back();
  // Without a name from the options the user is asked for one; an empty answer ends in the error
  // branch below.
  if (name.empty()) {
    WriteChars(1, kPrompt);
    int32_t chars[120] = {};
    const int32_t n = GsReadLine(0, chars, 120);
    for (int32_t i = 0; i < n; ++i) name += static_cast<char>(chars[i]);
    while (!name.empty() && (name.back() == ' ' || name.back() == '\r')) name.pop_back();
  }
  // The old file is on the same unit, so its last record has to be written and the unit closed
  // before the new open.
  if (f.open) CloseCommandFile();
  f.name = name;
  UnitOpenSpec spec;
  spec.status = UnitStatus::Unknown;
  spec.access = UnitAccess::Sequential;
  spec.form = UnitForm::Unformatted;
  if (name.empty() || UnitOpen(kCommandFileUnit, name, spec) != 0) {
    WriteChars(1, "Error when opening file");
    // The failure is only noted here; inquiry 67 hands it out once and clears it.
    f.pendingError = kNotUsable;
    return;
  }
  f.open = true;
}

void CloseCommandFile() {
  CommandFileState& f = FState();
  if (!f.open) return;
  // Words behind the last one stored may be left over from the record before. A reader has to stop
  // at the close command to avoid them.
  WriteRecord();  // errors of the final write and close are not reported
  UnitClose(kCommandFileUnit);
  f.open = false;
}

}  // namespace

void DRCMDF(int32_t& code) {
  switch (code) {
    case kDriverOpen: DRFINI(); return;
    case kDriverExecute: DRFSTO(); return;
    case kDriverInquiry: DRFINQ(); return;
    default: CloseCommandFile(); return;
  }
}

void DRFINI() {
  CommandFileState& f = FState();
  f.record.fill(0);
  f.record[1] = kCommandFileIdentifier;
  f.position = 1;
  f.dropZ = 1;
  f.mask = kZBit;
}

void DRFINQ() {
  KernelState& k = Kernel();
  // Only the low six bits select the inquiry, so 1 and 65 are the same.
  switch ((k.inquiry & 63) + 64) {
    case 64: OpenCommandFile(); return;
    case 65: {
      const float items[6] = {1.0f, 1.0f, 1.0f, 1.0f, std::bit_cast<float>(0x3B0039B3), 0.001f};
      // The caller's params[3] limits how many values are stored; zero or less stores none.
      const int32_t n = std::min(k.params[3], int32_t{6});
      for (int32_t i = 1; i <= n; ++i) k.reals[static_cast<std::size_t>(i)] = items[i - 1];
      return;
    }
    case 67:
      k.params[1] = FState().pendingError;
      FState().pendingError = 0;
      return;
    default: return;
  }
}

void DRFSTO() {
  CommandFileState& f = FState();
  KernelState& k = Kernel();
  // Without a file (the availability probe, a failed open) nothing is kept.
  if (!f.open) return;
  int32_t n = k.wordCount;
  int32_t first = k.words[0];
  // A position with the z bit clear has four words. Dropping the last and setting the bit tells
  // SplitCommandWords to expect three; the addition cannot carry, because the bit was clear.
  if (f.dropZ == 1 && (first & 15) == 5 && (first & f.mask) == 0) {
    n -= 1;
    first += f.mask;
  }
  for (int32_t i = 0; i < n; ++i) {
    ++f.position;
    f.record[static_cast<std::size_t>(f.position)] = i == 0 ? first : k.words[static_cast<std::size_t>(i)];
    if (f.position == kCommandRecordWords) {
      // The next word goes to index 2, so the identifier in word 1 stays for the following record.
      // A record thus holds 279 command words, and a command may run on into the next one.
      f.position = 1;
      if (!WriteRecord()) {
        // The rest of the command is dropped, but the file stays open.
        k.executeStatus = -1;
        return;
      }
    }
  }
}

// Returns the words of whole records, including what follows a close command; SplitCommandWords
// cuts that off. On an error, the words of the sound records before it are still returned.
std::vector<int32_t> ReadCommandFile(const std::string& path, std::string& error) {
  constexpr int32_t kUnit = 97;
  std::vector<int32_t> words;
  error.clear();
  UnitOpenSpec spec;
  spec.status = UnitStatus::Old;
  spec.form = UnitForm::Unformatted;
  spec.readOnly = true;
  if (UnitOpen(kUnit, path, spec) != 0) {
    error = "cannot open " + path;
    return words;
  }
  // The four spare bytes leave room for a record that is too long to show it by its length.
  std::vector<std::byte> data(static_cast<std::size_t>(kCommandRecordWords) * 4 + 4);
  for (int record = 1;; ++record) {
    std::size_t length = 0;
    const int status = UnitReadRecord(kUnit, data, &length);
    if (status == -1) break;
    if (status != 0 || length != static_cast<std::size_t>(kCommandRecordWords) * 4) {
      error = "record " + std::to_string(record) + " is not of 280 words";
      break;
    }
    std::array<int32_t, kCommandRecordWords> w{};
    for (std::size_t i = 0; i < w.size(); ++i) {
      uint32_t v = 0;
      for (int b = 0; b < 4; ++b) v |= static_cast<uint32_t>(data[4 * i + static_cast<std::size_t>(b)]) << (8 * b);
      w[i] = static_cast<int32_t>(v);
    }
    if (w[0] != kCommandFileIdentifier) {
      error = "record " + std::to_string(record) + " has no SVRA identifier";
      break;
    }
    words.insert(words.end(), w.begin() + 1, w.end());
  }
  UnitClose(kUnit);
  return words;
}

std::vector<std::vector<int32_t>> SplitCommandWords(std::span<const int32_t> words) {
  std::vector<std::vector<int32_t>> commands;
  std::size_t i = 0;
  while (i < words.size()) {
    const int32_t w = words[i];
    const int32_t kind = w & 15;
    // The unsigned shift keeps the count from being negative when the top bit of the word is set.
    const int32_t value = static_cast<int32_t>(static_cast<uint32_t>(w) >> 8);
    std::size_t length = 1;
    if (kind == 5) length = (w & kZBit) != 0 ? 3 : 4;
    if (kind == 4 || kind == 11) length = 1 + static_cast<std::size_t>(value);
    // Here the value counts half words, rounded up: 5 gives 1 + 3 = 4 words.
    if (kind == 7) length = 1 + (static_cast<std::size_t>(value) + 1) / 2;
    // A command cut short by the end of the words is left out, not returned in part.
    if (length > words.size() - i) break;
    commands.emplace_back(words.begin() + static_cast<std::ptrdiff_t>(i),
                          words.begin() + static_cast<std::ptrdiff_t>(i + length));
    i += length;
    // Only the first word of a command is compared, so an equal data word inside one does not end
    // the list.
    if (w == kCloseCommand) break;
  }
  return commands;
}

void ResetCommandFileState() {
  CommandFileState& f = FState();
  // Unlike CloseCommandFile, this closes the unit without writing the buffered record. The fresh
  // state has no identifier in word 1 until DRFINI runs again.
  if (f.open) UnitClose(kCommandFileUnit);
  f = CommandFileState{};
}

}  // namespace korvel
