// The record layer's one state object, its reset, and the word helpers that
// every reader of a direct-access results file shares: integer words put
// right on a byte-swapped file, and text items in either byte order.
#include <algorithm>
#include <array>
#include <cstring>

#include "foundation/state/module_state.h"
#include "resfile/records/generation.h"
#include "resfile/records/records.h"
#include "resfile/records/writer.h"
#include "resfile/storage/cio.h"
#include "resfile/storage/engine_state.h"
#include "resfile/storage/storage.h"

namespace korvel {

namespace {

// Holds the record layer's state in one module-state object and reads integers and text items from
// a results file through the storage engine. The input and output queries turn the current slot
// into its file number or type. Both readers settle integer width and byte order, fetch through
// MARS02 for 4-byte units or MARI02 for integer words, and check the engine's error flag after a
// fetch. The generation counter stands outside the state and goes up with each reset.
constexpr std::int64_t kMaxTextUnits = 21;

std::int64_t EngineFlag() { return EngineState().IERR(); }

}  // namespace

RecordLayerState& RecordsState() {
  return ModuleState<RecordLayerState, Lifetime::Model, ResetLayer::Results, ResetRecordLayerState>::Get();
}

namespace {
std::uint64_t& Generation() {
  static std::uint64_t generation = 0;  // outlives every reset of the state
  return generation;
}
}  // namespace

std::uint64_t RecordLayerGeneration() { return Generation(); }
void NoteRecordLayerChange() { ++Generation(); }

void ResetRecordLayerState() {
  NoteRecordLayerChange();
  RecordsState() = RecordLayerState();
  ResetRecordWritersState();
}

void RecordLayerState::ClearSlot(std::int64_t i) {
  for (int w = 1; w <= kDescriptorWords; ++w) S(i, w) = 0;
  Name(i) = "";
}

// Gives 0 when no input slot is selected; slot indices in use start at 1.
std::int64_t InputFile() {
  RecordLayerState& s = RecordsState();
  return s.IINP > 0 ? s.Slot(s.IINP).IFILE : 0;
}
std::int64_t OutputFile() {
  RecordLayerState& s = RecordsState();
  return s.IOUT > 0 ? s.Slot(s.IOUT).IFILE : 0;
}
std::string_view InputKind() {
  RecordLayerState& s = RecordsState();
  return s.IINP > 0 ? s.Slot(s.IINP).FTYPE.trimmed() : std::string_view();
}
std::string_view OutputKind() {
  RecordLayerState& s = RecordsState();
  return s.IOUT > 0 ? s.Slot(s.IOUT).FTYPE.trimmed() : std::string_view();
}

bool FileIsSwapped(std::int64_t IFILE) { return SWPM00(0, IFILE) > 0; }

// An engine answer of 1 or 2 wins. Otherwise the width declared for the file counts, but only a
// declared 1 gives 1; an undeclared file or a number out of range gives 2.
std::int64_t SinglesPerInteger(std::int64_t IFILE) {
  const std::int64_t engine = MDIP02(IFILE);
  if (engine == 1 || engine == 2) return engine;
  const std::int64_t declared =
      IFILE >= 1 && IFILE <= kMaxMdFiles ? RecordsState().declaredWidth[static_cast<std::size_t>(IFILE)] : 0;
  return declared == 1 ? 1 : 2;
}

// With N zero or below nothing is read and the result just reflects the engine's flag. An N larger
// than OUT fails before any read, with ADDR unchanged.
bool ReadIntegers(std::int64_t IFILE, std::int64_t& ADDR, std::int64_t N, std::span<std::int64_t> OUT) {
  if (N <= 0) return EngineFlag() >= 0;
  if (N > static_cast<std::int64_t>(OUT.size())) return false;
  const std::int64_t width = SinglesPerInteger(IFILE);
  if (width == 1 && MDIP02(IFILE) != 1) {
    // 4-byte integers the engine would read as 8-byte words: widen them here.
    std::array<std::int32_t, 300> narrow{};
    // 700 integers go as 300, 300 and 100. The loop does not change ADDR itself, so each round
    // relies on MARS02 having moved it past the previous one.
    for (std::int64_t done = 0; done < N;) {
      const std::int64_t n = std::min<std::int64_t>(300, N - done);
      MARS02(IFILE, ADDR, n, std::span<std::int32_t>(narrow).first(static_cast<std::size_t>(n)));
      if (EngineFlag() < 0) return false;
      for (std::int64_t i = 0; i < n; ++i)
        OUT[static_cast<std::size_t>(done + i)] = narrow[static_cast<std::size_t>(i)];
      done += n;
    }
    return true;
  }
  MARI02(IFILE, ADDR, N, OUT);
  if (EngineFlag() < 0) return false;
  if (FileIsSwapped(IFILE) && width == 2) {
    for (std::int64_t i = 0; i < N; ++i)
      OUT[static_cast<std::size_t>(i)] = SwappedWordValue(OUT[static_cast<std::size_t>(i)]);
  }
  return true;
}

// False means an engine error; a word that is no text header gives true with units and extent 0.
// The extent counts in the units of the read, the item's units in its own words: five words read
// as singles from a swapped file give units 5 and extent 10.
bool ReadTextItem(std::int64_t IFILE, std::int64_t ADDR, bool inSingles, std::span<char> NAME, std::int64_t& units,
                  std::int64_t& extent) {
  std::fill(NAME.begin(), NAME.end(), ' ');
  units = 0;
  extent = 0;
  const bool swapped = FileIsSwapped(IFILE);
  const bool singles = inSingles || SinglesPerInteger(IFILE) == 1;
  if (EngineFlag() < 0) return false;
  std::array<std::int64_t, kMaxTextUnits> words{};
  std::array<std::int32_t, 2 * kMaxTextUnits> units32{};
  std::int64_t header = 0;
  std::int64_t at = ADDR;
  // The header: one single natively, one 8-byte word on a swapped file.
  if (singles) {
    const std::int64_t n = swapped ? 2 : 1;
    MARS02(IFILE, at, n, std::span<std::int32_t>(units32).first(static_cast<std::size_t>(n)));
    if (EngineFlag() < 0) return false;
    if (swapped) {
      std::memcpy(words.data(), units32.data(), 8);
      header = SwappedWordValue(words[0]);
    } else {
      header = units32[0];
    }
  } else {
    MARI02(IFILE, at, 1, std::span<std::int64_t>(words).first(1));
    if (EngineFlag() < 0) return false;
    header = swapped ? SwappedWordValue(words[0]) : static_cast<std::int32_t>(words[0] & 0xFFFFFFFF);
  }
  // The low byte is the item's length in words, header included: 773 = 3 * 256 + 5 gives 5. The
  // upper limit also keeps the second read inside both buffers, at most 42 singles on a swapped
  // file.
  const std::int64_t nw = header % 256;
  if (header <= 0 || nw < 2 || nw > kMaxTextUnits) return true;
  // The whole item.
  at = ADDR;
  if (singles) {
    const std::int64_t n = swapped ? 2 * nw : nw;
    MARS02(IFILE, at, n, std::span<std::int32_t>(units32).first(static_cast<std::size_t>(n)));
    if (EngineFlag() < 0) return false;
    if (swapped) {
      std::memcpy(words.data(), units32.data(), static_cast<std::size_t>(8 * nw));
      CNVW02(IFILE, std::span<std::int64_t>(words).first(static_cast<std::size_t>(nw)));
      TextWordsOf(words, units32);
    }
    extent = n;
  } else {
    MARI02(IFILE, at, nw, std::span<std::int64_t>(words).first(static_cast<std::size_t>(nw)));
    if (EngineFlag() < 0) return false;
    if (swapped) CNVW02(IFILE, std::span<std::int64_t>(words).first(static_cast<std::size_t>(nw)));
    TextWordsOf(words, units32);
    extent = nw;
  }
  std::int64_t nchar = 0, ntw = 0;
  CNVT02(NAME, nchar, units32, ntw, 2);
  // An item without characters reports 0 units but keeps its extent, which tells it from a word
  // that is no text header.
  units = nchar > 0 ? nw : 0;
  return true;
}

}  // namespace korvel
