// The memory-array driver.
#include "graphics/drivers/memory.h"

#include <algorithm>
#include <array>

#include "foundation/state/module_state.h"
#include "graphics/kernel/gs.h"
#include "graphics/kernel/kernel.h"

namespace korvel {
namespace {

constexpr int32_t kStaging = 50;
constexpr float kRealItems[6] = {1.0f, 1.0f, 10000.0f, 1.0f, 0.00001f, 1.0f};

struct MemoryState {
  int32_t mode = 0;     // 0: no array designated
  int32_t address = 0;  // base of the word array
  int32_t offset = 0;   // added to the kernel's indices
  int32_t end = 0;      // first array index that may not be written
  int32_t next = 0;     // array index of the next word
  int32_t wordsPerValue = 1;
  std::array<float, 3> last{};  // coordinates of the last stored position
  int32_t pendingSource = 0;    // 1-based source index of the next word; 0 none
  int32_t pendingLength = 0;
  int32_t pendingKind = 0;  // 0 the command as received, 1 the compressed copy
  std::array<int32_t, 4> compressed{};
  // The command being stored, kept so that a command cut off by a full
  // array goes on with its own words on a later call.
  std::array<int32_t, kCommandWords> whole{};
  std::array<int32_t, kStaging> staging{};
  int32_t staged = 0;
};

using Store = ModuleState<MemoryState, Lifetime::Program, ResetLayer::Interface>;
MemoryState& MState() { return Store::Get(); }

// Writes the staged words to the array where they belong and empties the
// staging buffer.
void WriteStaged() {
  MemoryState& m = MState();
  if (m.staged == 0) return;
  GsCopyWords(m.address, m.next - m.staged, m.staging.data(), m.staged, 1);
  m.staged = 0;
}

// After a class 1 or class 10 command: positions compare with the origin
// again and what is staged reaches the array.
void EndOfGroup() {
  MemoryState& m = MState();
  m.last = {0.0f, 0.0f, 0.0f};
  WriteStaged();
}

void StoreWhole() {
  MemoryState& m = MState();
  m.pendingKind = 0;
  const KernelState& k = Kernel();
  m.pendingLength = std::min(k.wordCount, kCommandWords);
  if (m.pendingLength < 1) return;
  std::copy_n(k.words.begin(), m.pendingLength, m.whole.begin());
  m.pendingSource = 1;
  DRMCPY();
}

void StoreCompressed() {
  MemoryState& m = MState();
  const KernelState& k = Kernel();
  int32_t word = k.words[0];
  int32_t n = 1;
  for (int i = 0; i < 3; ++i) {
    const int32_t bits = k.words[static_cast<std::size_t>(i + 1)];
    const float value = GetReal(bits);
    // A NaN never equals anything, so it is always stored.
    if (value != m.last[static_cast<std::size_t>(i)] || value != value) {
      m.compressed[static_cast<std::size_t>(n++)] = bits;
      m.last[static_cast<std::size_t>(i)] = value;
    } else {
      word += 256 << i;
    }
  }
  m.compressed[0] = word;
  m.pendingKind = 1;
  m.pendingLength = (n - 1) * m.wordsPerValue + 1;
  m.pendingSource = 1;
  DRMCPY();
}

}  // namespace

void DRMEMA(int32_t& code) {
  if (code == kDriverExecute) DRMSTO();
  if (code == kDriverInquiry) DRMINQ();
}

void DRMINQ() {
  switch (Kernel().inquiry & 127) {
    case 64: DRMOPN(); break;
    case 65: DRMDAT(); break;
    case 66: DRMLIM(); break;
    case 69: DRMUSE(); break;
    default: break;
  }
}

void DRMOPN() {
  MemoryState& m = MState();
  m = MemoryState{};
  KernelState& k = Kernel();
  k.params[4] = 1;
  k.params[5] = 0;
  k.params[6] = 1;
}

void DRMDAT() {
  KernelState& k = Kernel();
  k.words[8] = 1;
  k.words[16] = 5;
  const int32_t n = std::min(k.params[3], int32_t{6});
  for (int32_t i = 1; i <= n; ++i) k.reals[static_cast<std::size_t>(i)] = kRealItems[i - 1];
}

void DRMLIM() {
  MemoryState& m = MState();
  const KernelState& k = Kernel();
  const int32_t mode = k.params[4] & 7;
  const int32_t address = k.params[5];
  const int32_t offset = k.params[6];
  // Words still staged belong to the array designated so far.
  if (m.mode != 0) WriteStaged();
  // A command left half-copied continues only in the same array (the
  // kernel has made room at its end); a new array must not begin with the
  // tail of a command of another record.
  if (m.pendingSource != 0 && (mode == 0 || address != m.address || offset != m.offset)) m.pendingSource = 0;
  m.mode = mode;
  m.address = address;
  m.offset = offset;
  m.end = k.params[2] + offset;
  m.next = k.params[3] + offset;
  m.staged = 0;
}

void DRMUSE() {
  const MemoryState& m = MState();
  Kernel().params[1] = m.next - m.offset;
}

void DRMSTO() {
  MemoryState& m = MState();
  if (m.mode == 0) return;
  if (m.pendingSource != 0) {
    DRMCPY();
    return;
  }
  const int32_t word = Kernel().words[0];
  const int32_t kind = word & 15;
  const int32_t sub = (word & 255) / 16;
  switch (kind) {
    case 1:
      StoreWhole();
      if (m.pendingSource == 0) EndOfGroup();
      return;
    case 2:
    case 3:
    case 4:
    case 7:
    case 12: StoreWhole(); return;
    case 8:
      if (sub != 10) StoreWhole();
      return;
    case 11:
      if (sub == 0 || sub == 2 || sub == 3) StoreWhole();
      return;
    case 10: EndOfGroup(); return;
    case 5:
      if ((word >> 8) == 0 && sub < 12 && Kernel().wordCount >= 4) {
        StoreCompressed();
      } else {
        StoreWhole();
      }
      return;
    default: return;  // 0, 6, 9, 13, 14, 15
  }
}

void DRMCPY() {
  MemoryState& m = MState();
  KernelState& k = Kernel();
  while (m.pendingSource != 0) {
    if (m.next >= m.end || m.staged == kStaging) {
      WriteStaged();
      if (m.next >= m.end) {
        k.executeStatus = 1;
        return;
      }
    }
    const std::size_t source = static_cast<std::size_t>(m.pendingSource - 1);
    m.staging[static_cast<std::size_t>(m.staged++)] = m.pendingKind == 0 ? m.whole[source] : m.compressed[source];
    ++m.next;
    ++m.pendingSource;
    if (m.pendingSource > m.pendingLength) m.pendingSource = 0;
  }
}

std::vector<MemoryRun> MemoryArrayRuns(std::span<const int32_t> stored, bool& complete) {
  std::vector<MemoryRun> runs;
  std::array<int32_t, 3> last{PutReal(0.0f), PutReal(0.0f), PutReal(0.0f)};
  std::size_t i = 0;
  complete = true;
  while (i < stored.size()) {
    const int32_t word = stored[i];
    const int32_t kind = word & 15;
    const int32_t sub = (word & 255) / 16;
    MemoryRun run;
    if (kind == 5 && sub < 12) {
      run.words.push_back(word & ~0x700);
      std::size_t j = i + 1;
      for (int c = 0; c < 3; ++c) {
        if ((word & (256 << c)) == 0) {
          if (j >= stored.size()) {
            complete = false;
            return runs;
          }
          last[static_cast<std::size_t>(c)] = stored[j++];
        }
        run.words.push_back(last[static_cast<std::size_t>(c)]);
      }
      i = j;
      runs.push_back(std::move(run));
      continue;
    }
    int64_t args = 0;
    const int32_t value = word >> 8;
    switch (kind) {
      case 1:
      case 3:
      case 8:
      case 12: args = 0; break;
      case 4:
      case 11: args = value; break;
      case 7: args = (static_cast<int64_t>(value) + 1) / 2; break;
      default: complete = false; return runs;
    }
    if (args < 0 || static_cast<std::size_t>(args) > stored.size() - i - 1) {
      complete = false;
      return runs;
    }
    run.words.assign(stored.begin() + static_cast<std::ptrdiff_t>(i),
                     stored.begin() + static_cast<std::ptrdiff_t>(i + 1 + static_cast<std::size_t>(args)));
    i += 1 + static_cast<std::size_t>(args);
    if (kind == 1) last = {PutReal(0.0f), PutReal(0.0f), PutReal(0.0f)};
    runs.push_back(std::move(run));
  }
  return runs;
}

void ResetMemoryArrayState() { Store::Reset(); }

}  // namespace korvel
