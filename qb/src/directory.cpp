// Directories: slots, creation and opening, saving and closing, queries.
#include "qb/src/directory.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "foundation/state/module_state.h"
#include "foundation/text/chars.h"
#include "qb/src/dbfile.h"
#include "qb/src/errors.h"
#include "qb/src/jcon.h"
#include "qb/src/keycache.h"
#include "qb/src/pagearea.h"
#include "qb/src/pagefile.h"
#include "qb/src/qbint.h"
#include "qb/src/records_internal.h"

namespace korvel {
namespace {

using qb::kUndefined;
using qb::Report;
using qb::Slot;
using qb::SlotWord;
using qb::W;

constexpr int kHeaderWords = 28;
constexpr int kEntryWords = 23;

// A page map of slot d, one word for each of its directory pages, from
// the word that W(OFFSET) names (OFCMA: the pages' places in the page
// area; OFDBA: their file pages). Taken as one span, since a directory has
// many pages; empty when the area does not hold it.
std::span<int32_t> SlotPageMap(int64_t offset, int d) { return qb::Words(W(offset), qb::PagesOfSlot(d)); }

// Sets W(FIRST) .. W(FIRST + N - 1) to VALUE, as one span where the area
// holds them all (else word by word, as any word access).
void FillWords(int64_t first, int64_t n, int32_t value) {
  const std::span<int32_t> words = qb::Words(first, n);
  if (static_cast<int64_t>(words.size()) == n) {
    // The directory's page map is long: two words a page of its largest size.
    qb::FillWith(words, value);
    return;
  }
  for (int64_t k = 0; k < n; ++k) W(first + k) = value;
}
constexpr int32_t kDefaultMXTAB = 48;
constexpr int32_t kDefaultMXFLD = 144;
constexpr int32_t kDefaultMSDIR = 16777216;

int Npm(int32_t msdir) { return (msdir - 1) / kPageWords; }

// The file keeps, after a directory's control data, only the used part of
// its file page map: the entries of the pages below the high-water mark
// SZDIR (every page at or above it is without a file page). A directory of
// the largest size would otherwise carry 65,536 map words (16 pages) on the
// file from its creation on, whatever it holds. Files that keep the whole
// map read the same: the entries past the used part are all undefined.
int64_t SavedMapWords(int32_t szdir, int npm) {
  if (szdir <= 0) return 0;
  return std::min<int64_t>((int64_t{szdir} - 1) / kPageWords + 1, int64_t{npm} + 1);
}
int64_t PagesOfWords(int64_t words) { return words < 1 ? 1 : (words - 1) / kPageWords + 1; }

// The pages the file has from DBDIR on for each open directory's control
// data and map. A save whose used map has outgrown them writes the control
// data to pages appended at the end of the file instead (with room for
// growth) and the directory table names those; the pages left behind are
// not reused, as no space of the file is.
struct ControlPages {
  std::vector<int64_t> pages;  // by slot
};
int64_t& ReservedPages(int d) {
  auto& v = ModuleState<ControlPages, Lifetime::Program, ResetLayer::Database>::Get().pages;
  if (static_cast<int64_t>(v.size()) <= d) v.resize(static_cast<size_t>(d) + 1, 0);
  return v[static_cast<size_t>(d)];
}

int ReadHeaderWord(int unit, int word, int32_t& value) {
  std::array<int32_t, kHeaderWords> h{};
  int ierr = 0;
  QBIGTW(unit, kPageWords, 1, 1, 1, kHeaderWords, h, ierr);
  if (ierr == 0) value = h[word - 1];
  return ierr;
}

int WriteHeaderWord(int unit, int word, int32_t value) {
  std::array<int32_t, kHeaderWords> h{};
  h[word - 1] = value;
  int ierr = 0;
  QBIPTW(unit, kPageWords, 1, 1, word, word, h, ierr);
  return ierr;
}

// Last page of the file on `unit`: LSTRC of the first slot of that unit that
// holds one, else header word 28.
int LastPageOf(int unit, int32_t& last) {
  for (int d = 1; d <= qb::Slots(); ++d) {
    if (SlotWord(Slot::kUNDIR, d) == unit && SlotWord(Slot::kLSTRC, d) > 0) {
      last = SlotWord(Slot::kLSTRC, d);
      return 0;
    }
  }
  return ReadHeaderWord(unit, 28, last);
}

// Control data and file page map of the current directory, to or from the
// file from page DBDIR on.
int TransferControl(bool write, int unit, int dbdir, int64_t c, int64_t words) {
  int ierr = 0;
  std::span<int32_t> area = qb::Words(1, qb::AreaSize());
  const int k1 = static_cast<int>(c);
  const int k2 = static_cast<int>(c + words - 1);
  if (write) {
    QBIPTW(unit, kPageWords, dbdir, k1, k1, k2, area, ierr);
  } else {
    QBIGTW(unit, kPageWords, dbdir, k1, k1, k2, area, ierr);
  }
  return ierr;
}

void FillSlot(int d, int unit, int iddir, int status, int xxuni, int param, std::string_view text, int64_t c, int dbdir,
              int szddt, int msdir, int lstrc) {
  qb::KeyCacheDropSlot(d);
  qb::RegistryForget();
  qb::NoteBlockWrite(d, 0);
  SlotWord(Slot::kUNDIR, d) = unit;
  SlotWord(Slot::kIDDIR, d) = iddir;
  SlotWord(Slot::kDOSTA, d) = status;
  SlotWord(Slot::kXXUNI, d) = xxuni;
  SlotWord(Slot::kPMDIR, d) = param;
  SlotWord(Slot::kNEDIR, d) = 0;
  qb::PackText(qb::Words(qb::SlotIndex(Slot::kTXDIR, d), qb::kTextWordsDir), text);
  SlotWord(Slot::kCMDIR, d) = static_cast<int32_t>(c);
  SlotWord(Slot::kDBDIR, d) = dbdir;
  SlotWord(Slot::kSZDDT, d) = szddt;
  SlotWord(Slot::kMSDIR, d) = msdir;
  SlotWord(Slot::kLSTRC, d) = lstrc;
  ++qb::Area().epoch;  // the slot's size is another: what was worked out of it goes
}

std::string SlotText(int d) {
  return qb::UnpackString(qb::Words(qb::SlotIndex(Slot::kTXDIR, d), qb::kTextWordsDir), 80);
}

int ControlFrames(int64_t szddt, int npm) {
  return static_cast<int>((szddt + 2 * (int64_t{npm} + 1) - 1) / kPageWords) + 1;
}

// Most levels a key index with `b` entries a block can have: the lower
// levels of a deeper tree would already cover more positions than a table
// can hold records (a 32-bit count).
int MaxIndexLevels(int64_t b) {
  int levels = 1;
  for (int64_t span = 1; span <= qb::kMaxInt; span *= b) ++levels;
  return levels;
}

// Checks the record counts of the table state blocks and the level counts
// of the key indexes, which bound the loops of every lookup and walk, so
// that a damaged count is reported when the directory is opened. The
// blocks are found as QBISCD lays them out after the control words: table
// definitions, field definitions, then the state blocks. Returns 0 or
// kIosBadData.
int CheckCounts(int64_t c, int64_t nt, int64_t nf, int32_t size) {
  const int64_t fields = c - 1 + qb::kTableWords * nt;
  const int64_t states = fields + qb::kFieldWords * nf + 21;
  const auto state = [&](int64_t t, int k) { return W(states + qb::kStateWords * t + (k - 1)); };
  for (int64_t t = 1; t <= nt; ++t) {
    const int32_t records = state(t, qb::kStNOREC);
    if (records < 0 || records > size) return kIosBadData;
  }
  for (int64_t f = 1; f <= nf; ++f) {
    const int32_t iktab = W(fields + qb::kFieldWords * f + (qb::kFdIKTAB - 1));
    if (iktab < 1 || iktab > nt) continue;
    const int32_t b = W(fields + qb::kFieldWords * f + (qb::kFdLBLCK - 1));
    const int32_t levels = state(iktab, qb::kStNLEVL);
    if (levels < 0 || (b >= 2 && levels > MaxIndexLevels(b))) return kIosBadData;
  }
  return 0;
}

// Checks the control data just read for a directory: table and field slot
// counts that give the stored size, the counts that bound loops, and a file
// page map whose pages lie in the file. Returns 0 or kIosBadData.
int CheckControl(int64_t c, int32_t szddt, int npm, int32_t lastPage, int32_t size) {
  const int64_t nt = W(c + qb::kDcMXTAB);
  const int64_t nf = W(c + qb::kDcMXFLD);
  if (nt < 1 || nf < 1 || 39 * nt + 31 * nf + 30 != szddt) return kIosBadData;
  if (CheckCounts(c, nt, nf, size) != 0) return kIosBadData;
  for (int64_t p = 0; p <= npm; ++p) {
    const int32_t page = W(c + szddt + p);
    if (page != kUndefined && (page < 1 || page > lastPage)) return kIosBadData;
  }
  return 0;
}

void OpenExisting(int unit, int iddir, int status, int xxuni, int param, std::span<char> txdir, int& mxtab, int& mxfld,
                  int& msdir, int& ierr) {
  PadInto(txdir, "");
  mxtab = mxfld = msdir = 0;
  int slot = 0;
  QBIDRL(status, unit, iddir, slot, ierr);
  if (ierr != 0) return;
  const int d = -slot;
  Chars<80> text;
  int dbdir = 0;
  int szddt = 0;
  int size = 0;
  QBIDTE(1, unit, iddir, text.span(), dbdir, szddt, size, ierr);
  if (ierr != 0) return;
  int32_t last = 0;
  if ((ierr = LastPageOf(unit, last)) != 0) return;
  const std::string file = PageFileName(unit);
  // The entry is checked before anything is taken or read by it.
  if (size < 1 || size > qb::kMaxDirectorySize || size % kPageWords != 0 || szddt < 39 + 31 + 30 ||
      szddt > qb::kMaxInt / 2 || dbdir < 1 || dbdir + (int64_t{szddt} - 1) / kPageWords > last) {
    ierr = kIosBadData;
    Report(QbStatus::kFileReadFailed, "QBDIRO", {ierr}, file);
    return;
  }
  const int npm = Npm(size);
  int64_t c = 0;
  QBIPAL(1, ControlFrames(szddt, npm), -d, 1, 0, c, ierr);
  if (ierr != 0) return;
  // The control data first: its high-water mark tells how much of the map
  // the file holds.
  ierr = TransferControl(false, unit, dbdir, c, szddt);
  int64_t mapWords = 0;
  if (ierr == 0) {
    const int32_t szdir = W(c + qb::kDcSZDIR);
    mapWords = SavedMapWords(szdir, npm);
    if (szdir < 0 || szdir > size || dbdir + (int64_t{szddt} + mapWords - 1) / kPageWords > last) {
      ierr = kIosBadData;
      Report(QbStatus::kFileReadFailed, "QBDIRO", {ierr}, file);
    }
  }
  if (ierr == 0 && mapWords > 0) ierr = TransferControl(false, unit, dbdir, c, int64_t{szddt} + mapWords);
  for (int64_t p = mapWords; ierr == 0 && p <= npm; ++p) W(c + szddt + p) = kUndefined;
  if (ierr == 0 && CheckControl(c, szddt, npm, last, size) != 0) {
    ierr = kIosBadData;
    Report(QbStatus::kFileReadFailed, "QBDIRO", {ierr}, file);
  }
  if (ierr != 0) {
    // The frames are given back, so a failed open leaves nothing behind.
    QBIPFR(ControlFrames(szddt, npm), -d, c);
    return;
  }
  // The pages known to be the directory's: those its saved part fills.
  ReservedPages(d) = PagesOfWords(int64_t{szddt} + mapWords);
  for (int64_t p = 0; p <= npm; ++p) W(c + szddt + npm + 1 + p) = kUndefined;
  ++W(qb::kNODIR);
  FillSlot(d, unit, iddir, status, xxuni, param, text, c, dbdir, szddt, size, last);
  QBISCD(d);
  qb::StampInto(c + qb::kDcRTIME);
  ierr = TransferControl(true, unit, dbdir, c, qb::kDcHeader);
  if (ierr == 0) PageFileCommit(unit);
  mxtab = W(c);
  mxfld = W(c + qb::kDcMXFLD);
  PadInto(txdir, text.view());
  msdir = size;
}

void CreateNew(int unit, int iddir, int xxuni, int param, std::span<char> txdir, int& mxtab, int& mxfld, int& msdir,
               int& ierr) {
  int slot = 0;
  QBIDRL(JNEWRW, unit, iddir, slot, ierr);
  if (ierr != 0) return;
  const int d = -slot;
  if (mxtab <= 0) mxtab = kDefaultMXTAB;
  if (mxfld <= 0) mxfld = kDefaultMXFLD;
  if (msdir <= 0) msdir = kDefaultMSDIR;
  msdir = static_cast<int>((int64_t{msdir} + kPageWords - 1) / kPageWords * kPageWords);
  const int64_t szddt = 39LL * mxtab + 31LL * mxfld + 30;
  const int npm = Npm(msdir);
  int64_t c = 0;
  QBIPAL(1, ControlFrames(szddt, npm), -d, -1, 0, c, ierr);
  if (ierr != 0) return;
  int dbdir = 0;
  int lstrc = 0;
  // A new directory has no data pages: the file takes its control data
  // alone, and the map that grows with it has the rest of the last page.
  const int count = static_cast<int>(PagesOfWords(szddt));
  if (unit > 0) {
    QBIFAP(unit, count, 1, dbdir, ierr);
    if (ierr != 0 || dbdir == 0) {
      QBIPFR(ControlFrames(szddt, npm), -d, c);
      if (ierr == 0) ierr = kIosWriteFailed;
      return;
    }
    lstrc = dbdir + count - 1;
  }
  ++W(qb::kNODIR);
  const Chars<80> text(std::string_view(txdir.data(), txdir.size()));
  FillSlot(d, unit, iddir, JNEWRW, xxuni, param, text, c, dbdir, static_cast<int>(szddt), msdir, lstrc);
  ReservedPages(d) = count;
  QBISCD(d);
  FillWords(c, szddt, 0);
  FillWords(c + szddt, 2 * (int64_t{npm} + 1), kUndefined);
  W(c + qb::kDcMXTAB) = mxtab;
  W(c + qb::kDcMXFLD) = mxfld;
  W(c + qb::kDcIADEL) = -1;
  QBISCD(d);  // the block offsets follow from the slot counts just set
  if (unit <= 0) return;
  for (int k : {qb::kDcITIME, qb::kDcCTIME, qb::kDcWTIME, qb::kDcRTIME}) qb::StampInto(c + k);
  ierr = TransferControl(true, unit, dbdir, c, szddt);
  if (ierr != 0) return;
  int w2 = static_cast<int>(szddt);
  int w3 = msdir;
  Chars<80> entryText = text;
  QBIDTE(2, unit, iddir, entryText.span(), dbdir, w2, w3, ierr);
  if (ierr == 0) ierr = WriteHeaderWord(unit, 28, lstrc);
  if (ierr == 0) PageFileCommit(unit);
}

// Entries of a page map taken at once where a run of them is passed over.
constexpr int64_t kSkipRun = 64;

// Whether the kSkipRun words from WORDS on are all negative: their AND has
// the sign bit exactly then.
// Taken four words at a time (every save scans the whole map).
bool AllNegative(const int32_t* words) {
  typedef uint32_t Four __attribute__((vector_size(16)));
  Four all = {~uint32_t{0}, ~uint32_t{0}, ~uint32_t{0}, ~uint32_t{0}};
  for (int64_t k = 0; k < kSkipRun; k += 4) {
    Four v;
    std::memcpy(&v, words + k, sizeof v);
    all &= v;
  }
  return ((all[0] & all[1] & all[2] & all[3]) >> 31) != 0;
}

// Writes every changed group of slot d (the current directory) to its file
// pages in file order, and marks each group written unchanged. Returns the
// first failing I/O status (the groups not written stay changed). The old
// contents of the groups' pages, and of the page runs ALSOFIRST(k) ..
// ALSOFIRST(k) + ALSOCOUNT(k) - 1 that the save writes after them, go to
// the journal first with one flush for all of them.
int WriteChangedGroups(int d, int unit, std::span<const int64_t> alsoFirst, std::span<const int> alsoCount) {
  const int64_t frames = qb::Frames();
  // The directory page whose group starts at each frame, from a search of
  // the whole map: made only for a changed group whose page is not known
  // without it (KnownPageOfGroup; a frame is pointed at by one page at
  // most, so that both find the same page).
  std::vector<int64_t> pageOfFrame;
  const auto searched = [&](int64_t m) {
    if (pageOfFrame.empty()) {
      pageOfFrame.assign(static_cast<size_t>(frames), -1);
      const std::span<int32_t> map = SlotPageMap(qb::kOFCMA, d);
      const int64_t mapSize = static_cast<int64_t>(map.size());
      for (int64_t p = 0; p < mapSize; ++p) {
        // The map of a directory of the largest size has 65,536 entries and
        // few of them name a frame: a run of 64 entries that are all
        // negative (not in the area, as the undefined word) is passed over
        // as a whole.
        if (p % kSkipRun == 0 && p + kSkipRun <= mapSize && AllNegative(map.data() + p)) {
          p += kSkipRun - 1;
          continue;
        }
        const int64_t loc = map[static_cast<size_t>(p)];
        if (loc < 1 || (loc - 1) % kPageWords != 0 || (loc - 1) / kPageWords >= frames) continue;
        pageOfFrame[static_cast<size_t>((loc - 1) / kPageWords)] = p;
      }
    }
    return pageOfFrame[static_cast<size_t>(m)];
  };
  struct Group {
    int32_t filePage;
    int64_t frame;
    int count;
  };
  std::vector<Group> groups;
  // The frames' owners, read in place where the area holds them all.
  const std::span<const int32_t> owners = frames >= 1 ? qb::Words(W(qb::kALPAGStart), frames) : std::span<int32_t>{};
  const bool inPlace = static_cast<int64_t>(owners.size()) == frames;
  for (int64_t m = 0; m < frames; ++m) {
    if ((inPlace ? owners[static_cast<size_t>(m)] : qb::AlPag(m)) != d || qb::TmPag(m) <= 0 || qb::CdPag(m) != -1)
      continue;
    const int64_t known = qb::KnownPageOfGroup(m);
    const int64_t page = known >= 0 ? known : searched(m);
    if (page < 0) continue;
    int count = 1;
    while (m + count < frames && qb::TmPag(m + count) < 0) ++count;
    groups.push_back({W(W(qb::kOFDBA) + page), m, count});
  }
  std::sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) { return a.filePage < b.filePage; });
  std::vector<int64_t> firsts(alsoFirst.begin(), alsoFirst.end());
  std::vector<int> counts(alsoCount.begin(), alsoCount.end());
  for (const Group& g : groups) {
    firsts.push_back(g.filePage);
    counts.push_back(g.count);
  }
  if (const int ierr = PageFileJournalAhead(unit, firsts, counts); ierr != 0) return ierr;
  for (const Group& g : groups) {
    int ierr = 0;
    QBIWRP(unit, kPageWords, g.filePage, g.count, kPageWords * g.frame + 1, ierr);
    if (ierr != 0) return ierr;
    qb::CdPag(g.frame) = 1;
  }
  return 0;
}

// A directory closed without a save: the pages of it that the page area
// wrote out since the last commit point get their committed contents back,
// so that the file holds the directory as last saved.
int RestoreUnsavedPages(int d, int unit) {
  std::vector<int64_t> pages;
  for (const int32_t filePage : SlotPageMap(qb::kOFDBA, d)) {
    if (filePage >= 1) pages.push_back(filePage);
  }
  return PageFileRestore(unit, pages);
}

int SaveCurrent(int d) {
  const int unit = SlotWord(Slot::kUNDIR, d);
  const int64_t c = SlotWord(Slot::kCMDIR, d);
  const int szddt = SlotWord(Slot::kSZDDT, d);
  const int npm = Npm(SlotWord(Slot::kMSDIR, d));
  const int64_t words = szddt + SavedMapWords(W(c + qb::kDcSZDIR), npm);
  int64_t& reserved = ReservedPages(d);
  if (PagesOfWords(words) > reserved) {
    // The used map has outgrown the pages from DBDIR on: the control data
    // move to new pages at the end of the file, with a quarter more room.
    const int64_t pages = PagesOfWords(words) + PagesOfWords(words) / 4 + 1;
    int first = 0, ierr = 0;
    QBIFAP(unit, static_cast<int>(pages), 1, first, ierr);
    if (ierr != 0 || first == 0) return ierr != 0 ? ierr : kIosWriteFailed;
    SlotWord(Slot::kDBDIR, d) = first;
    reserved = pages;
  }
  const int dbdir = SlotWord(Slot::kDBDIR, d);
  // Leaves held in the key copies go out with the rest.
  if (!qb::KeyCacheSettleSlot(d)) return kIosWriteFailed;
  // After the groups: the control data and the used file page map from
  // page DBDIR on, and the header page with the directory table.
  const std::array<int64_t, 2> then{dbdir, 1};
  const std::array<int, 2> pages{static_cast<int>(PagesOfWords(words)), 1};
  if (int ierr = WriteChangedGroups(d, unit, then, pages); ierr != 0) return ierr;
  qb::StampInto(c + qb::kDcWTIME);
  if (int ierr = TransferControl(true, unit, dbdir, c, words); ierr != 0) return ierr;
  Chars<80> text(SlotText(d));
  int w1 = dbdir;
  int w2 = szddt;
  int w3 = SlotWord(Slot::kMSDIR, d);
  int ierr = 0;
  QBIDTE(2, unit, SlotWord(Slot::kIDDIR, d), text.span(), w1, w2, w3, ierr);
  if (ierr != 0) return ierr;
  if ((ierr = WriteHeaderWord(unit, 28, SlotWord(Slot::kLSTRC, d))) != 0) return ierr;
  return PageFileCommit(unit);
}

}  // namespace

void QBIDTE(int MODE, int DBUNI, int IDDIR, std::span<char> TEXT, int& W1, int& W2, int& W3, int& IERR) {
  int32_t mxdir = 0;
  IERR = ReadHeaderWord(DBUNI, 27, mxdir);
  if (IERR != 0) return;
  if (IDDIR < 1 || IDDIR > mxdir) {
    IERR = -62;
    return;
  }
  std::array<int32_t, kEntryWords> entry{};
  const int ioff = 1 - (kHeaderWords + kEntryWords * (IDDIR - 1));
  if (MODE == 1) {
    QBIGTW(DBUNI, kPageWords, 1, ioff, 1, kEntryWords, entry, IERR);
    if (IERR != 0) return;
    W1 = entry[0];
    W2 = entry[1];
    W3 = entry[2];
    qb::UnpackText(TEXT, std::span<const int32_t>(entry).subspan(3));
    return;
  }
  entry[0] = W1;
  entry[1] = W2;
  entry[2] = W3;
  qb::PackText(std::span<int32_t>(entry).subspan(3), std::string_view(TEXT.data(), TEXT.size()));
  QBIPTW(DBUNI, kPageWords, 1, ioff, 1, kEntryWords, entry, IERR);
}

void QBIDRL(int MODE, int DBUNI, int IDDIR, int& SLOT, int& IERR) {
  IERR = 0;
  SLOT = 0;
  const int mcdir = qb::Slots();
  if (MODE != 0 && W(qb::kNODIR) >= mcdir) {
    IERR = -64;
    Report(QbStatus::kTooManyDirectories, "QBIDRL", {DBUNI, IDDIR, mcdir});
    return;
  }
  int used = 0;
  int firstFree = 0;
  int lastUsed = 0;
  int found = 0;
  for (int d = 1; d <= mcdir && used < W(qb::kNODIR); ++d) {
    if (SlotWord(Slot::kIDDIR, d) == 0) {
      if (firstFree == 0) firstFree = d;
      continue;
    }
    ++used;
    lastUsed = d;
    if (SlotWord(Slot::kUNDIR, d) == DBUNI && SlotWord(Slot::kIDDIR, d) == IDDIR) {
      found = d;
      break;
    }
  }
  if (found != 0) {
    if (MODE == 0) {
      SLOT = found;
      return;
    }
    IERR = -66;
    Report(QbStatus::kDirectoryAlreadyOpen, "QBIDRL", {DBUNI, IDDIR});
    return;
  }
  if (MODE == 0) {
    IERR = -67;
    Report(QbStatus::kDirectoryNotOpen, "QBIDRL", {DBUNI, IDDIR});
    return;
  }
  int offer = firstFree;
  for (int d = lastUsed + 1; offer == 0 && d <= mcdir; ++d) {
    if (SlotWord(Slot::kIDDIR, d) == 0) offer = d;
  }
  if (DBUNI >= 1) {
    Chars<80> text;
    int dbdir = 0;
    int w2 = 0;
    int w3 = 0;
    QBIDTE(1, DBUNI, IDDIR, text.span(), dbdir, w2, w3, IERR);
    if (IERR == -62) {
      int32_t mxdir = 0;
      ReadHeaderWord(DBUNI, 27, mxdir);
      Report(QbStatus::kDirectoryIdOutOfRange, "QBIDRL", {DBUNI, IDDIR, IDDIR, mxdir});
      return;
    }
    if (IERR != 0) return;
    if (dbdir < 1 && (MODE == JOLDRW || MODE == JOLDR)) {
      IERR = -63;
      Report(QbStatus::kDirectoryNotDefined, "QBIDRL", {DBUNI, IDDIR});
      return;
    }
    if (dbdir >= 1 && MODE == JNEWRW) {
      IERR = -61;
      Report(QbStatus::kDirectoryExists, "QBIDRL", {DBUNI, IDDIR});
      return;
    }
  }
  SLOT = -offer;
}

void QBDIRO(int DBUNI, int IDDIR, int STATUS, int XXUNI, int PARAM, std::span<char> TXDIR, int& MXTAB, int& MXFLD,
            int& MSDIR, int& IERR) {
  IERR = 0;
  auto fail = [&](QbStatus ierr, std::initializer_list<int32_t> params) {
    IERR = QbCode(ierr);
    Report(ierr, "QBDIRO", params);
  };
  if (DBUNI < 0) return fail(QbStatus::kUnitNotPositive, {DBUNI});
  if (STATUS < JNEWRW || STATUS > JOLDR || (DBUNI == 0 && STATUS != JNEWRW))
    return fail(QbStatus::kBadOpenStatus, {STATUS});
  if (XXUNI < 0) return fail(QbStatus::kUnitNotPositive, {XXUNI});
  if (XXUNI > 0 && UnitConnectedToFile(XXUNI)) return fail(QbStatus::kUnitInUse, {XXUNI});
  if (PARAM != JCOMON && PARAM != JPARAM) return fail(QbStatus::kBadParameterMode, {PARAM});
  if (STATUS == JNEWRW && MSDIR > qb::kMaxDirectorySize)
    return fail(QbStatus::kDirectorySizeTooLarge, {MSDIR, JNBYIN, JNGBTS});
  if (STATUS == JNEWRW) {
    CreateNew(DBUNI, IDDIR, XXUNI, PARAM, TXDIR, MXTAB, MXFLD, MSDIR, IERR);
  } else {
    OpenExisting(DBUNI, IDDIR, STATUS, XXUNI, PARAM, TXDIR, MXTAB, MXFLD, MSDIR, IERR);
  }
}

void QBDIRU(int DBUNI, int IDDIR, int STATUS, int unused, int& IERR) {
  IERR = 0;
  if (DBUNI < 0) {
    IERR = QbCode(QbStatus::kUnitNotPositive);
    Report(QbStatus::kUnitNotPositive, "QBDIRU", {DBUNI});
    return;
  }
  if (STATUS != 0) {
    IERR = -27;
    Report(QbStatus::kBadOpenStatus, "QBDIRU", {STATUS});
    return;
  }
  int d = 0;
  QBIDRL(0, DBUNI, IDDIR, d, IERR);
  if (IERR != 0) return;
  const int errors = SlotWord(Slot::kNEDIR, d);
  if (errors <= 0) return;
  Report(QbStatus::kDescriptionErrorsClosed, "QBDIRU", {errors, DBUNI, IDDIR});
  int unit = DBUNI;
  int iddir = IDDIR;
  QBDIRS(unit, iddir, 3, IERR);
  if (IERR == 0) IERR = -60;
}

void QBDIRS(int& DBUNI, int& IDDIR, int MODE, int& IERR) {
  IERR = 0;
  if (MODE < 0 || MODE == 4 || MODE > 5) {
    IERR = -27;
    Report(QbStatus::kBadOpenStatus, "QBDIRS", {MODE});
    return;
  }
  if (DBUNI < 0 || (DBUNI == 0 && MODE <= 2)) {
    IERR = QbCode(QbStatus::kUnitNotPositive);
    Report(QbStatus::kUnitNotPositive, "QBDIRS", {DBUNI});
    return;
  }
  const int previous = qb::CurrentSlot();
  int d = 0;
  QBIDRL(0, DBUNI, IDDIR, d, IERR);
  if (IERR != 0) return;
  QBISCD(d);
  DBUNI = SlotWord(Slot::kUNDIR, d);
  IDDIR = SlotWord(Slot::kIDDIR, d);
  const int unit = DBUNI;
  const bool save = MODE <= 2 && unit > 0;
  const bool close = MODE != 2;
  if (save && (IERR = SaveCurrent(d)) != 0) return;
  if (close && !save && unit > 0 && (IERR = RestoreUnsavedPages(d, unit)) != 0) return;
  if (close) {
    qb::KeyCacheDropSlot(d);
    qb::RegistryForget();
    qb::NoteBlockWrite(d, 0);
    qb::FillWith(SlotPageMap(qb::kOFCMA, d), kUndefined);
    SlotWord(Slot::kIDDIR, d) = 0;
    SlotWord(Slot::kCMDIR, d) = 0;
    SlotWord(Slot::kDBDIR, d) = 0;
    SlotWord(Slot::kSZDDT, d) = 0;
    SlotWord(Slot::kMSDIR, d) = 0;
    SlotWord(Slot::kLSTRC, d) = 0;
    if (MODE != 0) SlotWord(Slot::kUNDIR, d) = 0;
    QBISCD(0);
    --W(qb::kNODIR);
    QBIPFR(0, d, 0);
  }
  if (MODE == 5 && unit > 0) {
    Chars<80> blank;
    int zero1 = 0;
    int zero2 = 0;
    int zero3 = 0;
    QBIDTE(2, unit, IDDIR, blank.span(), zero1, zero2, zero3, IERR);
    if (IERR != 0) return;
    PageFileCommit(unit);
  }
  if (previous >= 1 && SlotWord(Slot::kIDDIR, previous) != 0) QBISCD(previous);
}

void QBDIRC(int DBUNI, int IDDIR, int& IERR) {
  IERR = 0;
  if (DBUNI == 0 && IDDIR == 0) return;
  int d = 0;
  QBIDRL(0, DBUNI, IDDIR, d, IERR);
  if (IERR == 0) QBISCD(d);
}

void QBCURD(int& DBUNI, int& IDDIR) {
  const int d = qb::Initialised() ? qb::CurrentSlot() : 0;
  if (d < 1) {
    DBUNI = 0;
    IDDIR = 0;
    return;
  }
  DBUNI = SlotWord(Slot::kUNDIR, d);
  IDDIR = SlotWord(Slot::kIDDIR, d);
}

void QBDIRQ(std::span<char> TXDIR, std::span<char> ITIME, std::span<char> CTIME, std::span<char> WTIME,
            std::span<char> RTIME, int& MXTAB, int& MXFLD, int& MSDIR, int& SZDIR, int& SDDIR, int& NDDIR) {
  const int d = qb::Initialised() ? qb::CurrentSlot() : 0;
  if (d < 1) {
    Report(QbStatus::kNoCurrentDirectory, "QBDIRQ", {});
    return;
  }
  qb::UnpackText(TXDIR, qb::Words(qb::SlotIndex(Slot::kTXDIR, d), qb::kTextWordsDir));
  const int64_t c = W(qb::kOFDCT);
  qb::UnpackText(ITIME, qb::Words(c + qb::kDcITIME, 5));
  qb::UnpackText(CTIME, qb::Words(c + qb::kDcCTIME, 5));
  qb::UnpackText(WTIME, qb::Words(c + qb::kDcWTIME, 5));
  qb::UnpackText(RTIME, qb::Words(c + qb::kDcRTIME, 5));
  MXTAB = W(c + qb::kDcMXTAB);
  MXFLD = W(c + qb::kDcMXFLD);
  MSDIR = SlotWord(Slot::kMSDIR, d);
  SZDIR = W(c + qb::kDcSZDIR);
  SDDIR = W(c + qb::kDcSDDIR);
  NDDIR = W(c + qb::kDcNDDIR);
}

}  // namespace korvel
