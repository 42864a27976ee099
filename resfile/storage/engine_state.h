// Private to the storage engine: its one state object.
//
// All engine state is 64-bit signed words, kept the way the engine's routines
// address it so that their index arithmetic and printed traces stay exact:
//   - the parameter array, words 1 to 52 (IERR, IW, the trace switches, ...);
//   - the work area IBUF, whose header words 1 to 9 are parameter words 53 to
//     61 (LENGT, NEXT, ICP, NWR, NBUF, NMDF, NSF, NCDF, LCP) and whose word
//     10 on is the engine word table: A(k) = IBUF(k + 9). File packets,
//     catalogue entries, the hashing table and the buffers are ranges of it;
//   - the extended buffer area, addressed by IBUF indices from
//     kExtendedBase on (far beyond any work area), so the buffer routines
//     reach extended buffers by index like the main ones;
//   - named parameters of the second and third blocks, the transfer
//     variables of the trace, the CD control words and the byte-order modes.
// One accessor, EngineState(), reaches it; ResetStorageEngineState() puts it back
// to the state of a fresh program run.
#pragma once

#include <array>
#include <cassert>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/bigmem.h"

#include "resfile/storage/packet.h"
#include "resfile/storage/storage.h"

namespace korvel {

// Parameter words (1-based).
enum ParameterWord : std::int64_t {
  kParIERR = 1,
  kParIW = 2,
  kParMAXSUB = 3,
  kParNWORK = 4,
  kParNCDA = 5,
  kParRequestedMDF = 6,
  kParRequestedSF = 7,
  kParNIWORK = 8,
  kParIPSW01 = 11,  // IPSW01 .. IPSW09 are words 11 .. 19
  kParIPSWCD = 20,
  kParIPSWMD = 21,
  kParIPSWAL = 22,
  kParIPSWSA = 23,
};
inline constexpr std::size_t kParameterWords = 52;

// Header words of the work area (IBUF indices).
// Words of a pool buffer B, at IBUF(B + word). A chain's anchor (a file's
// packet, or the control packet for the free chain) has its two link words
// at the same places, so the chain walks treat anchors and buffers alike.
enum BufferWord : std::int64_t {
  kBfBackward = 7,  // backward link, towards the least recently used end
  kBfForward = 8,   // forward link, towards the most recently used end
  kBfAddress = 9,   // LAD, the file address of the block held
  kBfOwner = 10,    // 0 free, -INDX a clean block, +INDX a modified block of file INDX
  kBfStamp = 11,    // use stamp
  kBfData = 12,     // the first of the NWR data words
};

// Words of the control packet ICP, at IBUF(ICP + word).
enum ControlPacketWord : std::int64_t {
  kCpFreeLast = 7,       // the free chain's last buffer
  kCpFreeFirst = 8,      // the free chain's first buffer
  kCpFirstExtended = 9,  // the first buffer of the extended area, 0 for none
  kCpTableSize = 10,     // P, the number of hashing-table slots
  kCpHashTable = 12,     // slot 0 of the hashing table
};

enum WorkAreaHeader : std::int64_t {
  kHdLENGT = 1,
  kHdNEXT = 2,
  kHdICP = 3,
  kHdNWR = 4,
  kHdNBUF = 5,
  kHdNMDF = 6,
  kHdNSF = 7,
  kHdNCDF = 8,
  kHdLCP = 9,
};

// The static work area's usable words (LENGT's initial value). A larger
// LENGT set by name grows the work area with it.
inline constexpr std::int64_t kWorkAreaWords = 1000000;
// IBUF index of the first word of the extended buffer area.
inline constexpr std::int64_t kExtendedBase = std::int64_t{1} << 40;
// Entries of the byte-order mode table (MD-file numbers 1 to 100).
inline constexpr std::int64_t kSwapModeUnits = 100;

// The catalogue's open entry as the start steps call it (UNIT, BLOCK, MAXLEN):
// ICAS00 by default; tests put in their own to model existing files.
using CatalogueOpenEntry = std::int64_t (*)(std::int64_t& unit, std::int64_t& block, std::int64_t& maxLength);

// The words of the work area: zeroed memory from the system, whose pages
// are touched only when used, so that making the area and clearing it cost
// no pass over its megabytes. Indexed like a vector; copies are deep.
class WorkWords {
 public:
  WorkWords() = default;
  WorkWords(const WorkWords& other) { CopyOf(other); }
  WorkWords& operator=(const WorkWords& other) {
    if (this != &other) {
      WorkWords copy(other);
      Swap(copy);
    }
    return *this;
  }
  WorkWords(WorkWords&& other) noexcept { Swap(other); }
  WorkWords& operator=(WorkWords&& other) noexcept {
    Swap(other);
    return *this;
  }
  ~WorkWords() { platform::BigFree(words_, count_ * sizeof(std::int64_t)); }

  std::size_t size() const { return count_; }
  std::int64_t& operator[](std::size_t i) { return words_[i]; }
  const std::int64_t& operator[](std::size_t i) const { return words_[i]; }

  // N words, all zero.
  void AssignZeros(std::size_t n) {
    WorkWords fresh;
    fresh.Allocate(n);
    Swap(fresh);
  }
  // N words: the former ones kept, the new ones zero.
  void Grow(std::size_t n) {
    if (n <= count_) return;
    WorkWords fresh;
    fresh.Allocate(n);
    if (count_ > 0) std::memcpy(fresh.words_, words_, count_ * sizeof(std::int64_t));
    Swap(fresh);
  }
  // Words FIRST to FIRST + N - 1 (within the words) set to zero: fresh
  // zeroed pages with the words outside the range copied over.
  void Clear(std::size_t first, std::size_t n) {
    if (first >= count_) return;
    n = std::min(n, count_ - first);
    WorkWords fresh;
    fresh.Allocate(count_);
    std::memcpy(fresh.words_, words_, first * sizeof(std::int64_t));
    const std::size_t end = first + n;
    if (end < count_) std::memcpy(fresh.words_ + end, words_ + end, (count_ - end) * sizeof(std::int64_t));
    Swap(fresh);
  }

 private:
  void Allocate(std::size_t n) {
    words_ = n > 0 ? static_cast<std::int64_t*>(platform::BigZeroedAlloc(n * sizeof(std::int64_t))) : nullptr;
    if (n > 0 && words_ == nullptr) throw std::bad_alloc();
    count_ = n;
  }
  void CopyOf(const WorkWords& other) {
    Allocate(other.count_);
    if (count_ > 0) std::memcpy(words_, other.words_, count_ * sizeof(std::int64_t));
  }
  void Swap(WorkWords& other) noexcept {
    std::swap(words_, other.words_);
    std::swap(count_, other.count_);
  }
  std::int64_t* words_ = nullptr;
  std::size_t count_ = 0;
};

struct StorageEngine {
  // ---- configuration and parameters ----
  std::array<std::int64_t, kParameterWords + 1> par{};  // [0] unused
  // Second block.
  std::int64_t NWS = 64;
  std::int64_t DIRTRA = 16000;
  std::int64_t LENEXT = 0;
  std::int64_t NBYIN = 8;
  std::int64_t spare = 0;
  std::int64_t NIPRL = 1;
  std::int64_t LMASY = 0;
  std::int64_t LASY = 0;
  std::int64_t LZERO = -1;
  std::int64_t IZERO = 0;
  // Third block.
  std::int64_t MEMV = 0, MEMP = 0, MEMR = 0, MEMH = 0, MEMA = 0, FSAVE = 0;
  std::int64_t NSPI = 2;

  // ---- work area ----
  WorkWords ibuf;                      // IBUF(0 .. size - 1); index 0 unused
  std::vector<std::int64_t> extended;  // IBUF(kExtendedBase ..)
  bool bufferFirstCall = true;         // the extended area is asked for once a run
  std::int64_t extendedFirst = 0;      // E: first extended buffer slot, 0 for none
  std::int64_t extendedLast = 0;       // Z: last usable extended index

  // ---- buffer pool ----
  std::int64_t useCounter = 1;               // stamps of buffer use; smaller is older
  std::vector<std::int64_t> cleanCounts;     // buffers held clean, per file number
  std::vector<std::int64_t> modifiedCounts;  // buffers held modified, per file number
  std::int64_t packetBuffers = 0;            // main buffers given up for transfer-packet slots
  // The free chain's buffers not yet linked (see buffers.cpp): the next
  // main-area and extended-area slots and how many of each are left.
  std::int64_t unlinkedMain = 0, unlinkedMainLeft = 0;
  std::int64_t unlinkedExtended = 0, unlinkedExtendedLeft = 0;
  // The buffer last entered in the hashing table for each block (see
  // BlockKey in pool.cpp): a look-up whose slot several buffers share finds
  // its block here, checked against the buffer's own words, instead of
  // walking the file's chain. An entry of a buffer given up since fails
  // that check; the entries go when the pool is laid out.
  std::unordered_map<std::uint64_t, std::int64_t> blockBuffers;

  // ---- word transfers ----
  std::vector<std::int64_t> memoryArea;  // engine words of memory-resident MD-files
  std::vector<std::int64_t> staging;     // engine words on their way to a typed array

  // ---- initialisation counter and re-initialisation flag ----
  std::int32_t initCount = 0;
  std::int32_t reinitFlag = 0;

  // ---- transfer variables of the trace ----
  std::int64_t trINDX = 0, trN = 0, trIP = 0, trIA = 0, trLAD = 0, trIST = 0;
  std::int64_t traceKind = 0;
  std::int64_t traceLines = 0;

  // ---- CD control words ----
  std::int64_t cdArrays = 0;
  std::int64_t masterBlocks = 0;
  std::int64_t cdBlocks = 0;
  std::int64_t masterIndex = 0;  // MP
  std::int64_t cdIndex = 0;      // CP
  std::int64_t cdEntryLength = 4;
  std::int64_t cdEntries = 0;
  std::int64_t cdDirection = 2;
  std::int64_t currentBuffer = 0;
  std::int64_t cdBlockAddress = 0;                  // file address of the data block the last lookup found
  std::vector<std::vector<std::int64_t>> cdMemory;  // CD-arrays without CD files, [IA - 1]

  // ---- work areas and allocation ----
  std::vector<std::int64_t> integerWork;  // the shared scratch buffer (1024 words)
  std::vector<std::int64_t> realWork;     // the real work area of NWORK words
  bool warnedIAMS03 = false, warnedIAMD03 = false, warnedIAMI03 = false;

  // ---- byte order ----
  std::array<std::int64_t, kSwapModeUnits + 1> swapModes{};  // [0] unused
  std::vector<std::int32_t> swapFlags;                       // per descriptor, sized to what was opened

  // ---- seams ----
  CatalogueOpenEntry openEntry = nullptr;

  // ---- accessors ----
  std::int64_t& P(std::int64_t word) {
    assert(word >= 1 && word <= static_cast<std::int64_t>(kParameterWords));
    return par[static_cast<std::size_t>(word)];
  }
  // IBUF(i), 1-based, reaching the extended area from kExtendedBase on.
  std::int64_t& W(std::int64_t i) {
    if (i >= kExtendedBase) {
      assert(i - kExtendedBase < static_cast<std::int64_t>(extended.size()));
      return extended[static_cast<std::size_t>(i - kExtendedBase)];
    }
    assert(i >= 1 && i < static_cast<std::int64_t>(ibuf.size()));
    return ibuf[static_cast<std::size_t>(i)];
  }
  // Engine word table A(k) = IBUF(k + 9).
  std::int64_t& A(std::int64_t k) { return W(k + 9); }
  // Word j of the packet at INDX.
  std::int64_t& Pk(std::int64_t indx, std::int64_t j) { return W(indx + j); }
  // Word j of the packet of file F (MD-file, save file, master or CD-file).
  std::int64_t& FilePk(std::int64_t f, PacketOffset j) { return Pk(f * kPacketLength, j); }
  // Word w of the pool buffer (or chain anchor) at B.
  std::int64_t& Buf(std::int64_t b, BufferWord w) { return W(b + w); }
  // Word w of the control packet at ICP.
  std::int64_t& Cp(std::int64_t icp, ControlPacketWord w) { return W(icp + w); }
  // Slot s (0 the first) of the hashing table of the control packet at ICP.
  std::int64_t& HashSlot(std::int64_t icp, std::int64_t s) { return W(icp + kCpHashTable + s); }
  // Catalogue entry word E_k of identifier x.
  std::int64_t& E(std::int64_t x, std::int64_t k) { return A(x + k - 1); }

  std::int64_t& IERR() { return P(kParIERR); }
  std::int64_t IW() const { return par[kParIW]; }
  std::int64_t Switch(std::int64_t word) const { return par[static_cast<std::size_t>(word)]; }
  std::int64_t& H(std::int64_t header) { return ibuf[static_cast<std::size_t>(header)]; }

  // True when the seven words of the catalogue entry at identifier x lie in
  // the work area.
  bool HoldsEntry(std::int64_t x) const { return x >= 1 && x + 9 + 6 < static_cast<std::int64_t>(ibuf.size()); }
  // Makes sure IBUF(1 .. last) exists.
  void EnsureWorkArea(std::int64_t last) {
    if (last >= static_cast<std::int64_t>(ibuf.size()) && last < kExtendedBase) {
      ibuf.Grow(static_cast<std::size_t>(last) + 1);
    }
  }
  // Clears the area proper, words 10 to LENGT + 9.
  void ClearArea();
};

StorageEngine& EngineState();

// The three empty lines, the error-return line of a routine and
// "     ERROR FLAG =" with the flag in `width` columns.
void PrintErrorReturn(std::string_view routine, std::int64_t flag, int width = 3, bool blankBeforeFlag = true);

}  // namespace korvel
