// Database file routines: the header, its checks and counts, and the page
// and word-range transfers (see dbfile.h for the layout).
#include "qb/src/dbfile.h"

#include <algorithm>
#include <array>
#include <span>
#include <vector>

#include "foundation/state/module_state.h"
#include "foundation/text/chars.h"
#include "qb/src/directory.h"
#include "qb/src/jcon.h"
#include "qb/src/pagefile.h"
#include "qb/src/qbint.h"

namespace korvel {
namespace {

using qb::Report;
using qb::W;

constexpr int kHeaderWords = 28;
constexpr int kEntryWords = 23;

// The words of the header by index (word - 1 of the layout in dbfile.h):
//   index  offset  meaning
enum HeaderWord : int {
  kHdCode = 0,              // 0    code word JCODEW
  kHdVersion = 1,           // 4    file format version
  kHdHeaderLength = 2,      // 8    header length in words
  kHdEntryLength = 3,       // 12   directory table entry length
  kHdTimesOpened = 4,       // 16   times opened
  kHdTimesClosed = 5,       // 20   times closed
  kHdPageLength = 6,        // 24   page length
  kHdReserved = 7,          // 28   three reserved words, 0
  kHdBytesPerInteger = 10,  // 40   the six parameters a file must match,
  kHdBytesPerReal = 11,     // 44   in this order
  kHdBytesPerDouble = 12,   // 48
  kHdAllocationUnit = 13,   // 52   allocation unit in words
  kHdTagBits = 14,          // 56   tag bits of a record address
  kHdPageWords = 15,        // 60   page length in words
  kHdDirectoryBlock = 16,   // 64   directory control block, its name, its text
  kHdDirectoryName = 17,    // 68
  kHdDirectoryText = 18,    // 72
  kHdTableBlock = 19,       // 76   table block, its name, its text
  kHdTableName = 20,        // 80
  kHdTableText = 21,        // 84
  kHdFieldBlock = 22,       // 88   field block
  kHdTableState = 23,       // 92   table state
  kHdRecordHead = 24,       // 96   record head
  kHdRecordTail = 25,       // 100  record tail
  kHdEntries = 26,          // 104  directory entries MXDIR
  kHdLastPage = 27,         // 108  last page of the file
};
static_assert(kHdLastPage + 1 == kHeaderWords);
constexpr int kLongestDirTable = 1 << 24;  // sanity bound on MXDIR read from a file

using Header = std::array<int32_t, kHeaderWords>;
using Page = std::array<int32_t, kPageWords>;

int HeaderPages(int64_t mxdir) { return static_cast<int>((kEntryWords * mxdir + kHeaderWords - 1) / kPageWords) + 1; }

int64_t FloorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

// "FORTRAN UNIT $$$" with the unit right-justified in characters 14 to 16.
Chars<16> UnitText(int unit) {
  Chars<16> text("FORTRAN UNIT $$$");
  qb::IntField(text.span(), 14, 16, unit);
  return text;
}

Header NewHeader(int mxdir, int pages) {
  Header h{};  // the reserved words stay 0
  h[kHdCode] = JCODEW;
  h[kHdVersion] = JQBVNO;
  h[kHdHeaderLength] = kHeaderWords;
  h[kHdEntryLength] = kEntryWords;
  h[kHdTimesOpened] = 1;
  h[kHdTimesClosed] = 0;
  h[kHdPageLength] = JLNPAG;
  h[kHdBytesPerInteger] = JNBYIN;
  h[kHdBytesPerReal] = JNBYRE;
  h[kHdBytesPerDouble] = JNBYDP;
  h[kHdAllocationUnit] = JNALLO;
  h[kHdTagBits] = JNGBTS;
  h[kHdPageWords] = JLNPAG;
  h[kHdDirectoryBlock] = 30;
  h[kHdDirectoryName] = 16;
  h[kHdDirectoryText] = 72;
  h[kHdTableBlock] = 29;
  h[kHdTableName] = 16;
  h[kHdTableText] = 72;
  h[kHdFieldBlock] = 31;
  h[kHdTableState] = 10;
  h[kHdRecordHead] = 5;
  h[kHdRecordTail] = 1;
  h[kHdEntries] = mxdir;
  h[kHdLastPage] = pages;
  return h;
}

// The header of a file opened OLD, its open counted, not yet written: it is
// written before the first write to the file, so that an open refused later
// (a directory that cannot be read) and a run that writes nothing leave the
// file as it was, byte for byte.
struct PendingHeaders {
  std::array<bool, 100> pending{};
  std::array<Header, 100> header{};
};

PendingHeaders& Pending() { return ModuleState<PendingHeaders, Lifetime::Program, ResetLayer::Database>::Get(); }

bool HasPending(int unit) { return unit >= 1 && unit <= 99 && Pending().pending[unit]; }

void DropPending(int unit) {
  if (unit >= 1 && unit <= 99) Pending().pending[unit] = false;
}

int WriteHeader(int unit, const Header& h);

// Writes the pending header of `unit`, if any, ahead of a write to it.
int WritePending(int unit) {
  if (!HasPending(unit)) return 0;
  Pending().pending[unit] = false;
  return WriteHeader(unit, Pending().header[unit]);
}

// A read of page 1 of a file with a pending header sees that header.
int OverlayPending(int unit, int64_t page, std::span<int32_t> words, int ios) {
  if (ios == 0 && page == 1 && HasPending(unit) && words.size() >= kHeaderWords) {
    std::copy(Pending().header[unit].begin(), Pending().header[unit].end(), words.begin());
  }
  return ios;
}

int ReadHeader(int unit, Header& h) {
  if (HasPending(unit)) {
    h = Pending().header[unit];
    return 0;
  }
  int ierr = 0;
  QBIGTW(unit, kPageWords, 1, 1, 1, kHeaderWords, h, ierr);
  return ierr;
}

int WriteHeader(int unit, const Header& h) {
  int ierr = 0;
  QBIPTW(unit, kPageWords, 1, 1, 1, kHeaderWords, h, ierr);
  return ierr;
}

// kIosFileShort when the file of UNIT ends before the saved control data of
// one of its directories, which every save writes, although the header H
// names that page as the file's (a larger extent is a damaged entry, which
// opening the directory reports); the I/O status when the directory table
// cannot be read; else 0. Pages past the end of the file that no directory
// uses are no damage: a page is taken before it is first written.
int CheckLength(int unit, const Header& h) {
  const int64_t pages = PageFilePages(unit);
  const int entries = h[kHdEntries];
  if (entries < 1 || h[kHdLastPage] <= pages) return 0;
  std::vector<int32_t> table(static_cast<std::size_t>(kHeaderWords + kEntryWords * int64_t{entries}));
  int ierr = 0;
  QBIGTW(unit, kPageWords, 1, 1, kHeaderWords + 1, static_cast<int>(table.size()), table, ierr);
  if (ierr != 0) return ierr;
  for (int d = 0; d < entries; ++d) {
    const int64_t first = table[static_cast<std::size_t>(kHeaderWords + kEntryWords * d)];
    const int64_t words = table[static_cast<std::size_t>(kHeaderWords + kEntryWords * d + 1)];
    const int64_t size = table[static_cast<std::size_t>(kHeaderWords + kEntryWords * d + 2)];
    if (first < 1 || words < 1) continue;
    const int64_t last = first + (words + kPageWords - 1) / kPageWords - 1;
    if (last > pages && last <= h[kHdLastPage]) return kIosFileShort;
    if (last > pages || words > qb::kMaxInt / 2 || size < 1) continue;
    // The used part of the directory's page map follows its control data
    // (the pages below its high-water mark): a data page that the map names
    // past the end is gone too.
    // (Element k of the word vector from page FIRST on goes to BUF(k).)
    std::array<int32_t, 5> control{};
    QBIGTW(unit, kPageWords, static_cast<int>(first), 1, 5, 5, control, ierr);
    if (ierr != 0) return ierr;
    const int32_t szdir = control[4];
    if (szdir < 1 || szdir > size) continue;
    const int64_t mapWords = (int64_t{szdir} - 1) / kPageWords + 1;
    if (first + (words + mapWords - 1) / kPageWords > pages) return kIosFileShort;
    std::vector<int32_t> saved(static_cast<std::size_t>(words + mapWords));
    QBIGTW(unit, kPageWords, static_cast<int>(first), 1, static_cast<int>(words + 1),
           static_cast<int>(words + mapWords), saved, ierr);
    if (ierr != 0) return ierr;
    for (int64_t k = words; k < words + mapWords; ++k) {
      const int32_t page = saved[static_cast<std::size_t>(k)];
      if (page > pages && page <= h[kHdLastPage]) return kIosFileShort;
    }
  }
  return 0;
}

// Opens an existing file: header checks, recount after an unclean end, the
// file's length against the header, and the open count. Returns IERR.
int OpenExisting(int unit, std::string_view name, int& mxdir) {
  mxdir = 0;
  int ierr = 0;
  QBIFOP(unit, "OLD", kPageWords, name, ierr);
  if (ierr != 0) return ierr;
  Header h{};
  auto refuse = [&](int status) {
    int ignored = 0;
    QBIFCL(unit, kPageWords, 0, "keep", ignored);
    return status;
  };
  if (const int ios = ReadHeader(unit, h); ios != 0) return refuse(ios);
  if (h[kHdCode] != JCODEW) {
    Report(QbStatus::kNotDatabaseFile, "QBDBFO", {}, name);
    return refuse(QbCode(QbStatus::kNotDatabaseFile));
  }
  if (h[kHdVersion] < qb::kOldestVersion) {
    Report(QbStatus::kFileNeedsConversion, "QBDBFO", {h[kHdVersion], JQBVNO}, name);
    return refuse(QbCode(QbStatus::kFileNeedsConversion));
  }
  const std::array<int32_t, 6> required{JNBYIN, JNBYRE, JNBYDP, JNALLO, JNGBTS, JLNPAG};
  if (!std::equal(required.begin(), required.end(), h.begin() + kHdBytesPerInteger)) {
    Report(QbStatus::kFileParameterMismatch, "QBDBFO",
           {h[kHdBytesPerInteger], h[kHdBytesPerReal], h[kHdBytesPerDouble], h[kHdAllocationUnit], h[kHdTagBits],
            h[kHdPageWords], required[0], required[1], required[2], required[3], required[4], required[5]},
           name);
    return refuse(QbCode(QbStatus::kFileParameterMismatch));
  }
  // Counts and sizes read from the file are checked before they are used.
  if (h[kHdEntries] < 0 || h[kHdEntries] > kLongestDirTable || h[kHdLastPage] < HeaderPages(h[kHdEntries]) ||
      h[kHdTimesOpened] < 0 || h[kHdTimesClosed] < 0) {
    Report(QbStatus::kNotDatabaseFile, "QBDBFO", {}, name);
    return refuse(QbCode(QbStatus::kNotDatabaseFile));
  }
  if (h[kHdTimesOpened] != h[kHdTimesClosed]) {
    Report(QbStatus::kFileNotClosed, "QBDBFO", {h[kHdTimesOpened], h[kHdTimesClosed]}, name);
    Page scratch{};
    int64_t last = h[kHdLastPage];
    while (last < qb::kMaxInt && PageFileRead(unit, last + 1, scratch) == kIosOk) ++last;
    h[kHdLastPage] = static_cast<int32_t>(last);
  }
  // A file cut short at a page boundary reads like a whole one: its length
  // is compared with the last page the header names before anything relies
  // on it.
  if (const int ios = CheckLength(unit, h); ios != 0) return refuse(ios);
  if (h[kHdTimesOpened] < qb::kMaxInt) ++h[kHdTimesOpened];
  if (unit >= 1 && unit <= 99) {
    Pending().header[unit] = h;
    Pending().pending[unit] = true;
  } else if (const int ios = WriteHeader(unit, h); ios != 0) {
    return refuse(ios);
  } else {
    PageFileCommit(unit);
  }
  mxdir = h[kHdEntries];
  return 0;
}

int CreateNew(int unit, int status, std::string_view name, int mxdir) {
  int ierr = 0;
  QBIFOP(unit, status == JSCR ? "SCRATCH" : "NEW    ", kPageWords, name, ierr);
  if (ierr != 0) return ierr;
  const int pages = HeaderPages(mxdir);
  // The zero pages of the directory table first, then page 1 with its
  // header in one write: a file cut off while it is made holds no first
  // page without its header (none at all, or a hole of zeros before the
  // table's pages).
  QBIFA1(unit, kPageWords, 2, pages - 1, ierr);
  if (ierr != 0) return ierr;
  Page first{};
  const Header header = NewHeader(mxdir, pages);
  std::copy(header.begin(), header.end(), first.begin());
  if (const int ios = PageFileWrite(unit, 1, first); ios != 0) {
    Report(QbStatus::kDiscAllocationFailed, "QBIFA1", {ios}, UnitText(unit));
    return ios;
  }
  // The header of a new file is written again before the file is of any
  // use (by its first directory and by its close, the close with a flushed
  // commit): this commit point is not flushed, and until that flushed one
  // the header's later writes stay in memory, so that the file on disc
  // holds this empty header (a run cut off opens as a database without
  // directories) until every page it will name is flushed.
  PageFileCommitUnflushed(unit);
  return 0;
}

// Counts the close of the file in its header and closes it (keep).
int CountCloseAndClose(int unit) {
  if (HasPending(unit)) {
    // Nothing was written since the open: neither count is written.
    DropPending(unit);
    int ierr = 0;
    QBIFCL(unit, kPageWords, 0, "keep", ierr);
    return ierr;
  }
  Header h{};
  int ierr = ReadHeader(unit, h);
  if (ierr == 0) {
    if (h[kHdTimesClosed] < qb::kMaxInt) ++h[kHdTimesClosed];
    ierr = WriteHeader(unit, h);
  }
  if (ierr != 0) return ierr;
  QBIFCL(unit, kPageWords, 0, "keep", ierr);
  return ierr;
}

bool PageAreaUsable() { return qb::Initialised(); }

// Slot holding an open directory of `unit`, 0 when none (slots in order).
int OpenSlotOf(int unit) {
  if (!PageAreaUsable()) return 0;
  for (int d = 1; d <= qb::Slots(); ++d) {
    if (qb::SlotWord(qb::Slot::kIDDIR, d) != 0 && qb::SlotWord(qb::Slot::kUNDIR, d) == unit) return d;
  }
  return 0;
}

int Transfer(bool write, int unit, int64_t page, std::span<int32_t, kPageWords> buf) {
  if (write) {
    if (const int ios = WritePending(unit); ios != 0) return ios;
    return PageFileWrite(unit, page, buf);
  }
  return OverlayPending(unit, page, buf, PageFileRead(unit, page, buf));
}

void TransferPages(bool write, int unit, int lrec, int first, int count, int64_t istart, int& ierr) {
  ierr = 0;
  if (count < 1) return;
  if (lrec != kPageWords || istart < 1 || !qb::InArea(istart + int64_t{count} * lrec - 1)) {
    ierr = kIosBadRecord;
    return;
  }
  if (write) {
    // The run's old contents go to the journal with one flush.
    const int64_t from = first;
    if ((ierr = PageFileJournalAhead(unit, {&from, 1}, {&count, 1})) != 0) return;
  }
  for (int i = 0; i < count; ++i) {
    std::span<int32_t> words = qb::Words(istart + int64_t{i} * lrec, lrec);
    ierr = Transfer(write, unit, int64_t{first} + i, std::span<int32_t, kPageWords>(words.data(), kPageWords));
    if (ierr != 0) return;
  }
}

void TransferWords(bool write, int unit, int lrec, int page0, int ioff, int k1, int k2, std::span<int32_t> buf,
                   int& ierr) {
  ierr = 0;
  if (k2 < k1) return;
  if (lrec != kPageWords || k1 < 1 || static_cast<int64_t>(buf.size()) < k2) {
    ierr = kIosBadRecord;
    return;
  }
  if (write) {
    ierr = WritePending(unit);
    if (ierr != 0) return;
  }
  const int64_t b = (int64_t{page0} - 1) * lrec;
  const int64_t firstPage = FloorDiv(k1 + b - ioff, lrec) + 1;
  const int64_t lastPage = FloorDiv(k2 + b - ioff, lrec) + 1;
  if (write) {
    const int pages = static_cast<int>(std::min<int64_t>(lastPage - firstPage + 1, qb::kMaxInt));
    if ((ierr = PageFileJournalAhead(unit, {&firstPage, 1}, {&pages, 1})) != 0) return;
  }
  // Read whole before any word of it is used (or cleared for a page past the
  // end): not cleared beforehand.
  for (int64_t p = firstPage; p <= lastPage; ++p) {
    const int64_t f = (p - 1) * lrec - b + ioff;
    if (f >= k1 && f + lrec - 1 <= k2) {
      ierr = Transfer(write, unit, p, std::span<int32_t, kPageWords>(buf.data() + (f - 1), kPageWords));
      if (ierr != 0) return;
      continue;
    }
    // Part of a page: the words of it alone (a page past the end is
    // written fresh, as zeros around them).
    const int64_t lo = std::max<int64_t>(k1, f);
    const int64_t hi = std::min<int64_t>(k2, f + lrec - 1);
    const std::span<int32_t> part = buf.subspan(static_cast<size_t>(lo - 1), static_cast<size_t>(hi - lo + 1));
    const int at = static_cast<int>(lo - f);
    if (write) {
      ierr = PageFileWriteWords(unit, p, at, part);
      if (ierr != 0) return;
      continue;
    }
    ierr = PageFileReadWords(unit, p, at, part);
    if (ierr != 0) return;
    if (p == 1 && HasPending(unit)) {
      for (int64_t e = lo; e <= hi && e - f < kHeaderWords; ++e) buf[e - 1] = Pending().header[unit][e - f];
    }
  }
}

}  // namespace

void QBIFOP(int unit, std::string_view status, int LREC, std::string_view NAME, int& IERR) {
  const std::string_view s = PaddedTrim(status);
  const PageFileStatus how = s == "OLD"       ? PageFileStatus::kOld
                             : s == "SCRATCH" ? PageFileStatus::kScratch
                                              : PageFileStatus::kNew;
  IERR = PageFileOpen(unit, PaddedTrim(NAME), how);
  if (PageAreaUsable() && unit >= 1 && unit <= 99) W(int64_t{W(qb::kUnitTableStart)} + unit) = 0;
  if (IERR != 0) Report(QbStatus::kFileOpenFailed, "QBIFOP", {IERR}, NAME);
}

void QBIFCL(int unit, int LREC, int unused, std::string_view status, int& IERR) {
  const bool remove = PaddedTrim(status) == "delete" || PaddedTrim(status) == "DELETE";
  DropPending(unit);
  const int ios = PageFileClose(unit, remove);
  IERR = 0;
  if (ios != 0) {
    IERR = -1;
    Report(QbStatus::kFileCloseFailed, "QBIFCL", {ios}, UnitText(unit));
  }
}

void QBIFA1(int unit, int LREC, int FIRST, int COUNT, int& IERR) {
  IERR = COUNT > 0 ? WritePending(unit) : 0;
  if (IERR != 0) {
    Report(QbStatus::kDiscAllocationFailed, "QBIFA1", {IERR}, UnitText(unit));
    return;
  }
  const Page zeros{};
  for (int i = 0; i < COUNT; ++i) {
    IERR = PageFileWrite(unit, int64_t{FIRST} + i, zeros);
    if (IERR != 0) {
      Report(QbStatus::kDiscAllocationFailed, "QBIFA1", {IERR}, UnitText(unit));
      return;
    }
  }
}

void QBIRDP(int unit, int LREC, int FIRST, int COUNT, int64_t ISTART, int& IERR) {
  TransferPages(false, unit, LREC, FIRST, COUNT, ISTART, IERR);
}

void QBIWRP(int unit, int LREC, int FIRST, int COUNT, int64_t ISTART, int& IERR) {
  TransferPages(true, unit, LREC, FIRST, COUNT, ISTART, IERR);
}

void QBIGTW(int unit, int LREC, int PAGE0, int IOFF, int K1, int K2, std::span<int32_t> BUF, int& IERR) {
  TransferWords(false, unit, LREC, PAGE0, IOFF, K1, K2, BUF, IERR);
}

void QBIPTW(int unit, int LREC, int PAGE0, int IOFF, int K1, int K2, std::span<const int32_t> BUF, int& IERR) {
  // The write path only reads BUF.
  TransferWords(true, unit, LREC, PAGE0, IOFF, K1, K2, std::span<int32_t>(const_cast<int32_t*>(BUF.data()), BUF.size()),
                IERR);
}

void QBIFAP(int unit, int COUNT, int FLAG, int& FIRST, int& IERR) {
  IERR = 0;
  int slot = 0;
  if (PageAreaUsable()) {
    for (int d = 1; d <= qb::Slots(); ++d) {
      if (qb::SlotWord(qb::Slot::kUNDIR, d) == unit && qb::SlotWord(qb::Slot::kLSTRC, d) > 0) {
        slot = d;
        break;
      }
    }
  }
  Header h{};
  int64_t last = 0;
  if (slot != 0) {
    last = qb::SlotWord(qb::Slot::kLSTRC, slot);
  } else {
    IERR = ReadHeader(unit, h);
    if (IERR != 0) {
      FIRST = 0;
      return;
    }
    last = h[kHdLastPage];
  }
  if (last + COUNT > qb::kMaxInt) {
    FIRST = 0;
    IERR = kIosBadRecord;
    return;
  }
  FIRST = static_cast<int>(last + 1);
  if ((FLAG & 1) != 0) {
    QBIFA1(unit, kPageWords, FIRST, COUNT, IERR);
    if (IERR != 0) {
      FIRST = 0;
      return;
    }
  }
  const int32_t newLast = FIRST + COUNT - 1;
  if (slot != 0) {
    for (int d = 1; d <= qb::Slots(); ++d) {
      if (qb::SlotWord(qb::Slot::kUNDIR, d) == unit) qb::SlotWord(qb::Slot::kLSTRC, d) = newLast;
    }
    return;
  }
  h[kHdLastPage] = newLast;
  IERR = WriteHeader(unit, h);
  if (IERR != 0) FIRST = 0;
}

void QBDBFO(int DBUNI, int STATUS, std::string_view NAME, int& MXDIR, int& IERR) {
  if (DBUNI < 1) {
    IERR = QbCode(QbStatus::kUnitNotPositive);
    Report(QbStatus::kUnitNotPositive, "QBDBFO", {DBUNI});
    return;
  }
  if (UnitConnectedToFile(DBUNI)) {
    IERR = -29;
    Report(QbStatus::kUnitInUse, "QBDBFO", {DBUNI});
    return;
  }
  IERR = 0;
  if (STATUS == JNEW && MXDIR < 1) {
    IERR = -26;
    Report(QbStatus::kEntryCountNotPositive, "QBDBFO", {MXDIR});
    return;
  }
  if (STATUS == JNEW || STATUS == JSCR) {
    IERR = CreateNew(DBUNI, STATUS, NAME, std::max(MXDIR, 0));
    return;
  }
  if (STATUS == JOLD) {
    IERR = OpenExisting(DBUNI, NAME, MXDIR);
    return;
  }
  IERR = -27;
  Report(QbStatus::kBadOpenStatus, "QBDBFO", {STATUS});
}

void QBDBFS(int DBUNI, int STATUS, int& IERR) {
  IERR = 0;
  if (DBUNI < 0 || (DBUNI == 0 && STATUS != 0)) {
    IERR = QbCode(QbStatus::kUnitNotPositive);
    Report(QbStatus::kUnitNotPositive, "QBDBFS", {DBUNI});
    return;
  }
  if (STATUS < 0 || STATUS == 4 || STATUS > 5) {
    IERR = -27;
    Report(QbStatus::kBadOpenStatus, "QBDBFS", {STATUS});
    return;
  }
  if (DBUNI == 0) {
    // The fatal stop and the end of a run: every open directory is saved and
    // closed, then every open database file is counted closed and closed.
    // A file one of whose directories could not be saved is left without a
    // commit, so that it opens again at its last good state: its later
    // directories are closed unsaved too, since their save would commit the
    // pages the failed save had written already.
    std::array<bool, 100> failed{};
    // The saves of all directories of a file are one commit: until the file
    // is closed its journal stays, so that a run stopped part-way through
    // the save opens at the state before it, never with some directories
    // saved and others not.
    for (int unit = 1; unit <= 99; ++unit) PageFileHoldCommits(unit, true);
    if (PageAreaUsable()) {
      for (int d = 1; d <= qb::Slots(); ++d) {
        if (qb::SlotWord(qb::Slot::kIDDIR, d) == 0) continue;
        int unit = qb::SlotWord(qb::Slot::kUNDIR, d);
        int iddir = qb::SlotWord(qb::Slot::kIDDIR, d);
        const int owner = unit;
        const bool fileFailed = owner >= 1 && owner <= 99 && failed[owner];
        int ierr = 0;
        QBDIRS(unit, iddir, unit > 0 && !fileFailed ? 0 : 3, ierr);
        if (ierr == 0) continue;
        if (IERR == 0) IERR = ierr;
        if (owner >= 1 && owner <= 99) failed[owner] = true;
        // The directory stays open after a failed save; close it unsaved.
        int ignored = 0;
        QBDIRS(unit, iddir, 3, ignored);
      }
    }
    for (int unit = 1; unit <= 99; ++unit) {
      if (!PageFileIsOpen(unit)) continue;
      if (failed[unit]) {
        DropPending(unit);
        PageFileAbandon(unit);
        continue;
      }
      const int ierr = CountCloseAndClose(unit);
      if (ierr == 0) continue;
      if (IERR == 0) IERR = ierr;
      // Nothing of a save that did not complete is committed.
      DropPending(unit);
      PageFileAbandon(unit);
    }
    return;
  }
  if (OpenSlotOf(DBUNI) == 0) {
    IERR = -65;
    Report(QbStatus::kNoDirectoryOnFile, "QBDBFS", {DBUNI});
    return;
  }
  if (STATUS == 2) {
    // Every directory of the file is saved and stays open.
    for (int d = 1; d <= qb::Slots(); ++d) {
      if (qb::SlotWord(qb::Slot::kIDDIR, d) == 0 || qb::SlotWord(qb::Slot::kUNDIR, d) != DBUNI) continue;
      int unit = DBUNI;
      int iddir = qb::SlotWord(qb::Slot::kIDDIR, d);
      QBDIRS(unit, iddir, 2, IERR);
      if (IERR != 0) return;
    }
    return;
  }
  for (int d = OpenSlotOf(DBUNI); d != 0; d = OpenSlotOf(DBUNI)) {
    int unit = DBUNI;
    int iddir = qb::SlotWord(qb::Slot::kIDDIR, d);
    QBDIRS(unit, iddir, STATUS, IERR);
    if (IERR != 0) return;
  }
  if (STATUS == 5) {
    QBIFCL(DBUNI, kPageWords, 0, "delete", IERR);
    return;
  }
  IERR = CountCloseAndClose(DBUNI);
}

void QbAbandonFiles() {
  Pending() = PendingHeaders{};
  PageFileAbandonAll();
}

void QbRollBackFiles() {
  Pending() = PendingHeaders{};
  PageFileRollBackAll();
}

void QbHoldCommits(int DBUNI, bool hold) { PageFileHoldCommits(DBUNI, hold); }

void ResetPendingHeaders() { ModuleState<PendingHeaders, Lifetime::Program, ResetLayer::Database>::Reset(); }

}  // namespace korvel
