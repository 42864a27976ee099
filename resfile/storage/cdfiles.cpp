// The master file and the CD-file: their two packets and one four-word
// entry per CD-array in the work area, or the small CD storage in memory
// when the master unit is negative.
//
// Entry of CD-array c at e = CP + 4 c (IBUF words e + 6 .. e + 9):
//   with CD files:   CD-file catalogue index, e, e (empty buffer chain), 0
//   in memory:       0, first location, number of locations, 0
#include <string>
#include <vector>

#include "resfile/storage/engine_state.h"
#include "resfile/storage/lines.h"
#include "resfile/storage/storage.h"

namespace korvel {

namespace {

// The capacity of the CD storage in memory, in locations.
constexpr std::int64_t kMemoryStorageEnd = 2;

// One-based lookup that gives 0 for an index outside the span, so a short or empty MCDFU reads as
// unit 0 and CDOP00 takes its branch without CD files.
std::int64_t Entry(std::span<const std::int64_t> a, std::int64_t i) {
  return i >= 1 && i <= static_cast<std::int64_t>(a.size()) ? a[static_cast<std::size_t>(i - 1)] : 0;
}

struct CdUnits {
  std::int64_t master;
  std::int64_t cd;
  std::int64_t ncda;
};

void OpenedLine(const CdUnits& u, std::int64_t nwr) {
  PrintIW(EngineLine("     MASTER-FILE AND CD-FILE OPENED ON UNITS")
              .I(u.master, 4)
              .T(" AND")
              .I(u.cd, 4)
              .T(" FOR")
              .I(u.ncda, 5)
              .T(" CD-ARRAYS")
              .T(" WITH BLOCKSIZE ")
              .I(nwr, 6));
}

// Leaves CODE in IERR, and a second call overwrites the first. CDOP00 does nothing while IERR is
// negative.
void CdopError(const CdUnits& u, std::int64_t code) {
  StorageEngine& e = EngineState();
  e.IERR() = code;
  PrintErrorReturn("CDOP00", code, 3, false);
  OpenedLine(u, e.H(kHdNWR));
}

void BlockSizeMismatch(const CdUnits& u) {
  PrintIW("     **** ERROR **** BLOCKSIZE ON MD-FILES DO NOT CORRESPOND TO MASTER FILE AND CD-FILE BLOCKSIZE");
  PrintIW("      OR MASTER FILE AND CD-FILE BLOCKSIZE DO NOT CORRESPOND");
  CdopError(u, -5);
}

// Previous and next both point at INDX itself, which is how an empty buffer chain is marked. The
// work area is grown first because the packet words are written straight after.
void WritePacket(StorageEngine& e, std::int64_t indx, std::int64_t block, std::int64_t maxLength,
                 std::int64_t catalogue) {
  e.EnsureWorkArea(indx + 9);
  e.Pk(indx, kPkBlock) = block;
  e.Pk(indx, kPkLimit) = maxLength;
  e.Pk(indx, kPkCatalogue) = catalogue;
  e.Pk(indx, kPkPrevious) = indx;
  e.Pk(indx, kPkNext) = indx;
  e.Pk(indx, kPkHighWater) = 0;
}

// The wanted size of CD-array j in the memory storage.
std::int64_t WantedSize(std::int64_t j, std::int64_t ncda) {
  // Sizes are wishes in locations; the caller cuts them to what is left. Numbers above NCDA also
  // get a size, since the caller goes on until the storage is used up.
  if (j == 1 || j == 6 || j == 12 || j == 41 || j == 42) return 150000;
  if (j == 3 || j == 4 || j == 51) return 400000;
  if (j == 5) return 500000;
  if (j > ncda) return 40000;
  return 10000;
}

// Deals the locations out in array order until none are left. With an end of 2, array 1 wants
// 150000 locations, is cut to 2 - 1 = 1, and next becomes 2, so the loop stops after one entry.
void MemoryStorage(StorageEngine& e, const CdUnits& u, std::int64_t base) {
  // With NCDF at 0, the transfer routines in cdarrays.cpp use their in-memory vectors and do not
  // go through IWRB01.
  e.H(kHdNCDF) = 0;
  e.cdIndex = base - 1;
  const bool trace = e.Switch(kParIPSWCD) >= 0;
  std::int64_t next = 1;
  std::int64_t entries = 0;
  std::int64_t at = e.cdIndex;
  for (std::int64_t j = 1; next < kMemoryStorageEnd; ++j) {
    at = e.cdIndex + 4 * j;
    e.H(kHdNEXT) += 4;
    std::int64_t size = WantedSize(j, u.ncda);
    if (next + size > kMemoryStorageEnd) size = kMemoryStorageEnd - next;
    e.EnsureWorkArea(at + 9);
    e.W(at + 6) = 0;
    e.W(at + 7) = next;
    e.W(at + 8) = size;
    e.W(at + 9) = 0;
    next += size;
    ++entries;
    if (trace) PrintIW(EngineLine("     CD-ARRAY").T(" INDX=").I(at, 8));
  }
  e.cdEntries = entries;
  // Fewer entries than arrays is an error: both codes are reported, and IERR ends as -7.
  if (entries < u.ncda) {
    CdopError(u, -6);
    PrintIW(
        EngineLine("     NOT SUFFICIENT SPACE FOR").I(u.ncda, 5).T(" CD-ARRAYS IN").I(1, 10).T(" LOCATIONS IN CDVMS."));
    CdopError(u, -7);
    return;
  }
  e.H(kHdNBUF) = (e.H(kHdLENGT) + 1 - at) / (e.H(kHdNWR) + 5);
  if (e.H(kHdNBUF) < 3) return CdopError(u, -2);
  if (trace) {
    PrintIW(EngineLine("     CD-STORAGE OPENED IN VIRTUAL MEMORY FOR")
                .I(u.ncda, 5)
                .T(" CD-ARRAYS IN")
                .I(e.H(kHdNBUF), 5)
                .T(" BUFFERS"));
  }
}

}  // namespace

// A negative NCDA asks for a restart: it is turned positive for the caller too, and the master
// file's first directory blocks are then not zeroed. NWR may come back changed to the block size
// found on the master file.
void CDOP00(std::int64_t& NCDA, std::int64_t& NWR, std::span<const std::int64_t> MCDFU) {
  StorageEngine& e = EngineState();
  if (e.IERR() < 0) return;
  const bool restart = NCDA < 0;
  if (restart) NCDA = -NCDA;
  e.cdArrays = NCDA;
  // Blocks 1 to NCDA of the master file are the first directory blocks, so the next one appended
  // goes at NCDA x NWR + 1.
  e.masterBlocks = NCDA;
  e.cdBlocks = 0;
  e.cdEntryLength = 4;
  e.cdDirection = 2;
  e.H(kHdNWR) = NWR;
  const CdUnits units{Entry(MCDFU, 1), Entry(MCDFU, 2), NCDA};

  bool fresh = false;
  std::int64_t base = 0;
  // NEXT at 0 means the work area is still unused: it is cleared and filled from word 1. Otherwise
  // the CD packets go behind the NMDF + NSF packets already counted.
  if (e.H(kHdNEXT) == 0) {
    e.H(kHdNEXT) = 1;
    e.ClearArea();
    base = 1;
    fresh = true;
  } else if (e.H(kHdNEXT) < 0) {
    return CdopError(units, -1);
  } else {
    base = (e.H(kHdNMDF) + e.H(kHdNSF)) * kPacketLength + 1;
  }
  if (units.master < 0) {
    MemoryStorage(e, units, base);
    e.cdBlocks = NCDA + 1;
    NWR = e.H(kHdNWR);
    return;
  }
  // Without both units only the room for two packets and the entries is set aside; nothing is
  // opened.
  if (units.master == 0 || units.cd == 0) {
    e.H(kHdNCDF) = 0;
    e.H(kHdNEXT) = base + 2 * kPacketLength + 4 * NCDA;
    return;
  }

  e.H(kHdNCDF) = 2;
  e.H(kHdNEXT) = base;
  const bool trace = e.Switch(kParIPSWCD) >= 0;
  const std::int64_t before = e.H(kHdNWR);
  std::int64_t masterCatalogue = units.master;
  std::int64_t block = before;
  std::int64_t masterLength = 0;
  if (e.openEntry(masterCatalogue, block, masterLength) < 0) return CdopError(units, -1);
  // openEntry may alter the block size it is handed. The new size is accepted only on a fresh work
  // area; otherwise it ends in error -5.
  if (block != before) {
    if (!fresh) return BlockSizeMismatch(units);
    if (trace) PrintIW(EngineLine("     BLOCKSIZE CHANGED FROM ").I(before, 6).T(" TO").I(block, 6));
    e.H(kHdNWR) = block;
    NWR = block;
  }
  const std::int64_t nwr = e.H(kHdNWR);
  e.H(kHdNEXT) += kPacketLength;
  e.masterIndex = e.H(kHdNEXT) - 1;
  WritePacket(e, e.masterIndex, nwr, masterLength, masterCatalogue);

  std::int64_t cdCatalogue = units.cd;
  std::int64_t cdBlock = nwr;
  std::int64_t cdLength = 0;
  if (e.openEntry(cdCatalogue, cdBlock, cdLength) < 0) return CdopError(units, -1);
  if (cdBlock != nwr) return BlockSizeMismatch(units);
  if (masterLength == kTapeLength || cdLength == kTapeLength) return CdopError(units, -4);

  e.cdIndex = e.masterIndex + kPacketLength;
  WritePacket(e, e.cdIndex, nwr, cdLength, cdCatalogue);
  e.H(kHdNEXT) += kPacketLength;
  for (std::int64_t c = 1; c <= NCDA; ++c) {
    const std::int64_t at = e.cdIndex + 4 * c;
    e.EnsureWorkArea(at + 9);
    e.W(at + 6) = cdCatalogue;
    e.W(at + 7) = at;
    e.W(at + 8) = at;
    // Both chain words hold the entry's own index, and the zero length below makes Transfer refuse
    // reads until something has been written.
    e.W(at + 9) = 0;
    e.H(kHdNEXT) += 4;
    if (trace) PrintIW(EngineLine("     CD-ARRAY").T(" INDX=").I(at, 8));
  }
  e.cdEntries = NCDA;

  // The master file must have room for one directory block per CD-array: 60 arrays with blocks of
  // 512 words need 30720 words.
  if (masterLength < NCDA * nwr) return CdopError(units, -3);
  // The first directory block of every CD-array starts as zeros; on a new
  // master file they are made by lengthening it, not written.
  if (!restart && SectorWriteZeros(masterCatalogue, NCDA * nwr, 0) <= 0) return CdopError(units, -7);
  e.Pk(e.masterIndex, kPkHighWater) = NCDA * nwr;
  // Each buffer costs a block plus 5 words, taken from what remains after the entries. With LENGT
  // 10000, NEXT 1001 and NWR 512 that is 9000 / 517 = 17 buffers; fewer than 3 is an error.
  e.H(kHdNBUF) = (e.H(kHdLENGT) - e.H(kHdNEXT) + 1) / (nwr + 5);
  if (e.H(kHdNBUF) <= 2) return CdopError(units, -2);
  if (trace) {
    OpenedLine(units, nwr);
    PrintEmptyLines(1);
  }
}

}  // namespace korvel
