// CHNK73: record areas of two-key data groups carved out of block-sized
// chunks, one chunk per first reference value (or band of values beyond
// 50), so that the records of one first reference value lie together.
#include <algorithm>

#include "resfile/records/header.h"
#include "resfile/records/status.h"
#include "resfile/records/toolkit_lines.h"
#include "resfile/records/writer.h"
#include "resfile/records/writer_internal.h"
#include "resfile/storage/engine_state.h"
#include "resfile/storage/storage.h"

namespace korvel {

namespace {

constexpr std::int64_t kChunkSlots = 50;

bool Failed(std::string_view name, std::int64_t file, std::int64_t nw, std::int32_t& IERR) {
  StorageEngine& e = EngineState();
  if (e.IERR() >= 0) return false;
  if (e.IERR() == -319) {
    IERR = -kRecWritingNotAllowed;
    e.IERR() = 0;
    WriterLine("     Writing is not allowed on this file.");
    return true;
  }
  IERR = -kRecRecordAllocationFailed;
  WriterLine(IWLine(" *** ERROR CHNK73, FLAG=").I(IERR, 6).T(" ZAV ERROR FLAG=").I(e.IERR(), 6).str());
  WriterLine(IWLine("     Error in allocation of result file record.").T(TypeName8(name)).I(file, 8).I(nw, 8).str());
  return true;
}

// A new chunk for slot c, cut to end with the last word of a block.
bool MakeChunk(std::int64_t c, std::int64_t file, std::string_view name, std::int32_t& IERR) {
  WriterState& w = Writers();
  std::int64_t f = file;
  const std::int64_t a = IAMS03(f, w.chunkSize);
  if (Failed(name, file, w.chunkSize, IERR)) return false;
  if (EngineState().IERR() > 0) EngineState().IERR() = 0;
  ChunkSlot& slot = w.chunks[c];
  slot.next = a;
  slot.free = w.chunkSize;
  const std::int64_t r = a % w.chunkSize;
  if (r > 1) {
    REMS03(file, a + w.chunkSize - (r - 1), r - 1);
    if (Failed(name, file, r - 1, IERR)) return false;
    if (EngineState().IERR() > 0) EngineState().IERR() = 0;
    slot.free = w.chunkSize - (r - 1);
  }
  return true;
}

}  // namespace

void ResetRecordWritersState() {
  Writers() = WriterState();
  SetHeaderAllocator(nullptr);
}

// The area CHNK73 would give a record of NW words with first reference
// value `ref` on IFILE when its chunk has room for it (nothing else to do
// but take the words); false when CHNK73 would do more. Nothing changes.
bool ChunkRoomAtHand(std::int64_t IFILE, std::int32_t ref, std::int64_t NW, std::int64_t& IADR) {
  const WriterState& w = Writers();
  // CHNK73 would start the chunking, allocate outside it, make a chunk or
  // give no area: none of that is at hand.
  if (IFILE <= 0 || (w.chunkName.empty() && w.chunkFile == 0) || IFILE != w.chunkFile) return false;
  const std::int64_t I = std::max<std::int32_t>(1, ref);
  if (I > w.highestRef || NW <= 0 || NW >= w.chunkSize) return false;
  const std::int64_t c = w.highestRef <= kChunkSlots ? I : (kChunkSlots * (I - 1)) / w.highestRef + 1;
  const std::int64_t n = ((NW - 1) / w.nspi) * w.nspi + w.nspi;
  if (w.chunks[c].free < n) return false;
  IADR = w.chunks[c].next;
  return true;
}

void CHNK73(std::string_view TYPNAM, std::span<const std::int32_t> IREF, std::int32_t /*NREF*/, std::int64_t IFILE,
            std::int64_t& IADR, std::int64_t NW, std::int32_t& IERR) {
  WriterState& w = Writers();
  IERR = 0;
  if (IFILE < 0) return;
  if (IFILE == 0) {
    if (w.chunkFile > 0) {
      const std::int64_t top = std::min(w.highestRef, kChunkSlots);
      for (std::int64_t c = 1; c <= top; ++c) {
        ChunkSlot& slot = w.chunks[c];
        if (slot.free > 0) REMS03(w.chunkFile, slot.next, slot.free);
        if (EngineState().IERR() > 0) EngineState().IERR() = 0;
        slot = ChunkSlot();
      }
      if (Failed(w.chunkName, w.chunkFile, 0, IERR)) return;
    }
    w.chunkName.clear();
    w.chunkFile = 0;
    w.highestRef = 0;
    return;
  }
  if (w.chunkName.empty() && w.chunkFile == 0) {
    w.chunkName = TypeName8(TYPNAM);
    w.chunkFile = IFILE;
    std::int64_t nwr = 0, nspi = 0;
    IDHS00("NWR", nwr, 2);
    IDHS00("NSPI", nspi, 2);
    w.nspi = nspi > 0 ? nspi : 1;
    w.chunkSize = std::max<std::int64_t>(1, nwr) * w.nspi;
    w.highestRef = 0;
    for (ChunkSlot& slot : w.chunks) slot = ChunkSlot();
  }
  if (IFILE != w.chunkFile) {
    if (NW > 0) {
      std::int64_t f = IFILE;
      const std::int64_t a = IAMS03(f, NW);
      if (Failed(TYPNAM, IFILE, NW, IERR)) return;
      if (EngineState().IERR() > 0) EngineState().IERR() = 0;
      IADR = a;
    }
    return;
  }
  const std::int64_t I = IREF.empty() ? 1 : std::max<std::int32_t>(1, IREF[0]);
  if (I > w.highestRef) {
    for (std::int64_t c = w.highestRef + 1; c <= std::min(I, kChunkSlots); ++c) {
      if (!MakeChunk(c, IFILE, TYPNAM, IERR)) return;
    }
    w.highestRef = I;
  }
  if (NW <= 0) return;
  if (NW >= w.chunkSize) {
    std::int64_t f = IFILE;
    const std::int64_t a = IAMS03(f, NW);
    if (Failed(TYPNAM, IFILE, NW, IERR)) return;
    if (EngineState().IERR() > 0) EngineState().IERR() = 0;
    IADR = a;
    return;
  }
  const std::int64_t c = w.highestRef <= kChunkSlots ? I : (kChunkSlots * (I - 1)) / w.highestRef + 1;
  const std::int64_t n = ((NW - 1) / w.nspi) * w.nspi + w.nspi;
  ChunkSlot& slot = w.chunks[c];
  while (slot.free < n) {
    if (!MakeChunk(c, IFILE, TYPNAM, IERR)) return;
  }
  IADR = slot.next;
  slot.next += n;
  slot.free -= n;
}

}  // namespace korvel
