// Internal layout of the database library's page area, shared by the
// library's own sources (not by its callers).
//
// The page area is one array of 32-bit words W(1..SIZIA). Its first words
// are the control table:
//
//   word  name    meaning
//   1     SIZIA   size of the page area in words
//   2     MXPAG   number of frames of 4096 words
//   3     NOPAG   frames in use
//   4     RBPAG   frame at which the next frame search starts
//   5     ACPAG   calls of the address translation (statistics)
//   6     FLPAG   of those, calls that brought pages in
//   7-10          start indexes of the frame arrays ALPAG FXPAG CDPAG TMPAG
//                 (entry m = 0..MXPAG-1 at start + m)
//   11    TIMEC   use clock, 1..2147483647, then 1 again
//   12    ICHCK   check level 1..5
//   13    IEUNI   unit for error messages
//   14    IDUNI   unit for dumps
//   15-19         mode words, all 0
//   20-26         secondary page store: slots (1), in use (0), five starts
//   27    MCDIR   directory slots
//   28    NODIR   directories open
//   29    CCDIR   slot of the current directory, 0 for none
//   30-35         OFDCT OFTAB OFFLD OFRCA OFDBA OFCMA of the current
//                 directory (kUndefined while none is current)
//   36-47         start indexes of the twelve directory slot arrays
//                 (entry d = 1..MCDIR at start + d; TXDIR 20 words a slot)
//   48            start index of the unit table (unit u at start + u)
//
// After word 48: the four frame arrays (MXPAG words each), five words of the
// secondary store, the slot arrays (31 x MCDIR words) and the unit table
// (99 words): 4n + 31m + 153 words in all.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/state/module_state.h"
#include "qb/src/statuses.h"

namespace korvel {
// Drops the page area (pagearea.h).
void QbResetPageArea();
}  // namespace korvel

namespace korvel::qb {

inline constexpr int32_t kUndefined = -2147483647;  // a word without value
inline constexpr int32_t kMaxInt = 2147483647;
inline constexpr int kPage = 4096;
inline constexpr int32_t kVersion = 941101;        // file format written
inline constexpr int32_t kOldestVersion = 870123;  // oldest file format read
inline constexpr int32_t kCodeWord = -13579;
inline constexpr int32_t kMaxDirectorySize = 268435456;  // 2^(8*4-3-1)

// Control table words.
// clang-format off
enum ControlWord : int {
  kSIZIA = 1, kMXPAG = 2, kNOPAG = 3, kRBPAG = 4, kACPAG = 5, kFLPAG = 6,
  kALPAGStart = 7, kFXPAGStart = 8, kCDPAGStart = 9, kTMPAGStart = 10,
  kTIMEC = 11, kICHCK = 12, kIEUNI = 13, kIDUNI = 14,
  kModeFirst = 15, kModeLast = 19, kSecondFirst = 20, kSecondLast = 26,
  kMCDIR = 27, kNODIR = 28, kCCDIR = 29,
  kOFDCT = 30, kOFTAB = 31, kOFFLD = 32, kOFRCA = 33, kOFDBA = 34, kOFCMA = 35,
  kSlotStartFirst = 36, kUnitTableStart = 48,
};
// clang-format on

// Directory slot arrays, in their order in the control table.
enum class Slot : int {
  kUNDIR = 0,
  kIDDIR,
  kDOSTA,
  kXXUNI,
  kPMDIR,
  kNEDIR,
  kTXDIR,
  kCMDIR,
  kDBDIR,
  kSZDDT,
  kMSDIR,
  kLSTRC,
};
inline constexpr int kSlotArrays = 12;
inline constexpr int kTextWordsDir = 20;  // 80 characters

// Directory control area, offsets from c.
enum DirWord : int {
  kDcMXTAB = 0,
  kDcMXFLD = 1,
  kDcIDTBC = 2,
  kDcIDFLC = 3,
  kDcSZDIR = 4,
  kDcIADEL = 5,
  kDcSDDIR = 6,
  kDcNDDIR = 7,
  kDcMXDEL = 8,
  kDcSZMIN = 9,
  kDcITIME = 10,
  kDcCTIME = 15,
  kDcWTIME = 20,
  kDcRTIME = 25,
  kDcHeader = 30,
};
inline constexpr int kTableWords = 29;
inline constexpr int kFieldWords = 31;
inline constexpr int kStateWords = 10;

// Words of a table definition (1-based, as the block's own numbering).
enum TableWord : int {
  kTbINIST = 1,
  kTbICODE = 2,
  kTbILTAB = 3,
  kTbIFFLD = 4,
  kTbIVFLD = 5,
  kTbNOKEY = 6,
  kTbIFKEY = 7,
  kTbNMTAB = 8,
  kTbTXTAB = 12,
};
// Words of a field definition.
enum FieldWord : int {
  kFdKDFLD = 1,
  kFdIOFLD = 2,
  kFdIPFLD = 3,
  kFdINFLD = 4,
  kFdIDTBF = 5,
  kFdLAFLD = 6,
  kFdLSFLD = 7,
  kFdIKTAB = 8,
  kFdLBLCK = 9,
  kFdNMFLD = 10,
  kFdTXFLD = 14,
};
// Words of a table state block (record access table).
enum StateWord : int {
  kStNOREC = 1,
  kStIAFST = 2,
  kStIALST = 3,
  kStSZREC = 4,
  kStNDREC = 5,
  kStNAREC = 6,
  kStISKEY = 7,
  kStNLEVL = 8,
  kStIATBL = 9,
  kStIATB2 = 10,
};

// Words of a record block and of a free block of the deleted-area list
// (1-based, as the block's own numbering): own address (minus it in a free
// block), previous and next (the table's record chain or the free list),
// table, block length, then the data words; the last word repeats the own
// address. The data words of an index block are its entries.
enum BlockWord : int {
  kBkIAREC = 1,
  kBkPREV = 2,
  kBkNEXT = 3,
  kBkIDTAB = 4,
  kBkLW = 5,
  kBkDATA = 6,
};

// --- the word array --------------------------------------------------------

// The words of the page area and their count (set by QBINIT; the array is
// never moved while the library is initialised).
struct AreaWords {
  int32_t* words = nullptr;  // words[0] is W(1)
  int64_t size = 0;
  // Advances whenever a frame is assigned or freed or the current directory
  // changes: a page-area index worked out under one epoch stays valid while
  // the epoch is the same (or while the frame that holds it is fixed).
  uint64_t epoch = 0;
  // Advances whenever a table or field is defined: what was worked out of
  // the field definitions under one count (and epoch) stays valid.
  uint64_t definitions = 0;
};
// The page area's words, in the module's state: its reset (QbResetPageArea)
// drops the area and lets the epoch go on counting. The accessors below take
// it once each.
inline AreaWords& Area() {
  return ModuleState<AreaWords, Lifetime::Program, ResetLayer::Database, QbResetPageArea>::Get();
}
// An index outside the area: a fault of the library itself. A checked build
// stops at an assertion; otherwise the fault is reported as damaged space
// (error -3: the fatal stop, which saves nothing over the file) and a
// scratch word is handed out, so that no memory outside the area is ever
// touched.
[[gnu::cold]] [[gnu::noinline]] int32_t& OutsideWord(int64_t i);

// Word i of the page area (1-based); an index outside the area goes to
// OutsideWord. Inline: every word access of the library passes here.
[[gnu::always_inline]] inline int32_t& W(int64_t i) {
  const AreaWords& a = Area();
  if (static_cast<uint64_t>(i - 1) >= static_cast<uint64_t>(a.size)) [[unlikely]]
    return OutsideWord(i);
  return a.words[i - 1];
}
// Word `w` of the block whose word 1 is W(p).
inline int32_t& Blk(int64_t p, BlockWord w) { return W(p + (w - 1)); }
// Entry k (0 the first) of the index block whose word 1 is W(p).
inline int32_t& IndexEntry(int64_t p, int64_t k) { return W(p + (kBkDATA - 1) + k); }
inline bool InArea(int64_t i) { return static_cast<uint64_t>(i - 1) < static_cast<uint64_t>(Area().size); }
inline bool Initialised() { return Area().size > 0; }
inline int64_t AreaSize() { return Area().size; }
// The words W(first) .. W(first + n - 1) as a span (the range must lie in
// the area).
std::span<int32_t> Words(int64_t first, int64_t n);
// Sets every word of WORDS to VALUE (sixteen words a step: new pages and
// page maps are long).
void FillWith(std::span<int32_t> words, int32_t value);

// Frame arrays, m = 0..MXPAG-1.
inline int32_t& AlPag(int64_t m) { return W(int64_t{W(kALPAGStart)} + m); }
inline int32_t& FxPag(int64_t m) { return W(int64_t{W(kFXPAGStart)} + m); }
inline int32_t& CdPag(int64_t m) { return W(int64_t{W(kCDPAGStart)} + m); }
inline int32_t& TmPag(int64_t m) { return W(int64_t{W(kTMPAGStart)} + m); }
// Directory slot word, d = 1..MCDIR (for kTXDIR the first of its 20 words).
inline int64_t SlotIndex(Slot a, int d) {
  const int64_t start = W(kSlotStartFirst + static_cast<int>(a));
  if (a == Slot::kTXDIR) return start + int64_t{kTextWordsDir} * (d - 1) + 1;
  return start + d;
}
inline int32_t& SlotWord(Slot a, int d) { return W(SlotIndex(a, d)); }
inline int Frames() { return W(kMXPAG); }
inline int Slots() { return W(kMCDIR); }
inline int CurrentSlot() { return W(kCCDIR); }

// Current directory's blocks (valid only with a current directory).
inline int64_t DirWordIndex(int k) { return int64_t{W(kOFDCT)} + k; }
inline int64_t TableIndex(int idtab, int k) { return int64_t{W(kOFTAB)} + 29LL * idtab + (k - 1); }
inline int64_t FieldIndex(int idfld, int k) { return int64_t{W(kOFFLD)} + 31LL * idfld + (k - 1); }
inline int64_t StateIndex(int idtab, int k) { return int64_t{W(kOFRCA)} + 10LL * idtab + (k - 1); }
inline int32_t& Dir(int k) { return W(DirWordIndex(k)); }
inline int32_t& Tab(int idtab, int k) { return W(TableIndex(idtab, k)); }
inline int32_t& Fld(int idfld, int k) { return W(FieldIndex(idfld, k)); }
inline int32_t& Rca(int idtab, int k) { return W(StateIndex(idtab, k)); }
// Number of directory pages of slot d: floor((MSDIR - 1) / 4096) + 1.
inline int PagesOfSlot(int d) {
  const int32_t msdir = SlotWord(Slot::kMSDIR, d);
  return msdir < 1 ? 0 : (msdir - 1) / kPage + 1;
}

// What the lookups of resident pages need of the current directory and the
// frame arrays, worked out once an epoch of the page area (and only trusted
// for the same words): the page count, the frame map and the frame arrays,
// all checked to lie in the area, and the bound of the page-area indexes
// that a frame of them holds. `usable` false: the full way. A reset leaves
// it trusted for no epoch (the area's epoch goes on counting over every
// reset, so nothing kept here would be trusted after one anyway).
struct PageCache {
  uint64_t epoch = ~uint64_t{0};
  const int32_t* words = nullptr;
  bool usable = false;
  uint64_t pages = 0;
  uint64_t limit = 0;  // an index I of a frame has I - 1 below it
  int32_t* map = nullptr;
  int32_t* fx = nullptr;
  int32_t* cd = nullptr;
  int32_t* tm = nullptr;
};
// Every change of the area's words marks its page changed; each mark
// counts here as well, and so does the opening and closing of a directory.
// A reader that keeps what it read of the records knows by an unchanged
// count that nothing has been written since (QbWriteCount). A mark made for
// the words of a block (a record, a dynamic-array chunk) also notes the
// block's address with the directory slot and the count, so that such a
// reader can read again only the records written since (QbWrittenSince);
// a directory opened or closed is noted with address 0 (everything in it
// changed). Marks of the index leaves and of moved frames change no
// record's fields and are counted only.
struct WriteCount {
  WriteCount() : notes() {}
  struct Note {
    uint64_t count;
    int slot;
    int address;
  };
  uint64_t n = 0;
  uint64_t since = 0;  // the notes hold every block address noted from this count on
  std::vector<Note> notes;
  // By slot, the count of the last opening or closing of its directory:
  // kept when the notes are dropped.
  std::vector<uint64_t> opened;
};
inline WriteCount& TheWriteCount() { return ModuleState<WriteCount, Lifetime::Program, ResetLayer::Database>::Get(); }
inline void NoteWrite() { ++TheWriteCount().n; }
// The notes are bounded: past the bound they are dropped, and a reader
// whose count is older than the oldest kept reads everything again.
void DropWriteNotes(WriteCount& w);
inline void NoteBlockWrite(int slot, int address) {
  WriteCount& w = TheWriteCount();
  ++w.n;
  if (address == 0 && slot >= 0) [[unlikely]] {
    if (w.opened.size() <= static_cast<std::size_t>(slot)) w.opened.resize(static_cast<std::size_t>(slot) + 1, 0);
    w.opened[static_cast<std::size_t>(slot)] = w.n;
  }
  if (!w.notes.empty() && w.notes.back().slot == slot && w.notes.back().address == address) {
    w.notes.back().count = w.n;
    return;
  }
  if (w.notes.size() >= 32768) [[unlikely]]
    DropWriteNotes(w);
  w.notes.push_back({w.n, slot, address});
}
// A block's words were changed in the current directory.
inline void NoteWrite(int address) { NoteBlockWrite(CurrentSlot(), address < 0 ? -address : address); }

inline PageCache& ThePageCache() { return ModuleState<PageCache, Lifetime::Program, ResetLayer::Database>::Get(); }
[[gnu::noinline]] void RefreshPageCache();
inline const PageCache& CurrentPages() {
  PageCache& c = ThePageCache();
  const AreaWords& a = Area();
  if (c.epoch != a.epoch || c.words != a.words) [[unlikely]]
    RefreshPageCache();
  return c;
}

// --- texts in words ----------------------------------------------------------

// Four characters a word, first character in the most significant byte,
// 7-bit, blank-padded (the stored text format of the library).
void PackText(std::span<int32_t> words, std::string_view text);
void UnpackText(std::span<char> text, std::span<const int32_t> words);
std::string UnpackString(std::span<const int32_t> words, size_t length);
// Words of a text of n characters.
inline int TextWords(int n) { return (n - 1) / 4 + 1; }

// --- small utilities ---------------------------------------------------------

// Writes `value` right-justified into text[first-1 .. last-1]; "*" fill when
// it does not fit.
void IntField(std::span<char> text, int first, int last, int64_t value);
// The 18-character stamp "DD-MON-YY HH:MM:SS" of now.
std::string StampNow();
// Writes the stamp of now into the five words at W(i).
void StampInto(int64_t i);

// Issues one line through the library's message path.
void IssueLine(std::string_view line, int severity);

// Errors reported through QBERRT with a list of parameters.
void Report(QbStatus ierr, std::string_view routine, std::initializer_list<int32_t> params, std::string_view text = {});

}  // namespace korvel::qb
