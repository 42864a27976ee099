// The page area: control table, frame allocation and replacement, address
// translation with page-in, page fixing and the current directory.
#include "qb/src/pagearea.h"

#include "foundation/state/module_state.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstring>
#include <vector>

#include "platform/bigmem.h"
#include "qb/src/dbfile.h"
#include "qb/src/dump.h"
#include "qb/src/jcon.h"
#include "qb/src/keycache.h"
#include "qb/src/pagefile.h"
#include "qb/src/qbint.h"

namespace korvel {
namespace {

using qb::AlPag;
using qb::CdPag;
using qb::FxPag;
using qb::kUndefined;
using qb::Report;
using qb::TmPag;
using qb::W;

// The words of the page area: zeroed memory from the system (large pages
// where it offers them, untouched until used), or the heap when it gives
// none.
class AreaWords {
 public:
  AreaWords() = default;
  AreaWords(const AreaWords&) = delete;
  AreaWords& operator=(const AreaWords&) = delete;
  ~AreaWords() { Free(); }
  void Assign(size_t n) {
    Free();
    big_ = static_cast<int32_t*>(platform::BigZeroedAlloc(n * sizeof(int32_t)));
    if (big_ != nullptr) {
      count_ = n;
    } else {
      heap_.assign(n, 0);
    }
  }
  void Free() {
    platform::BigFree(big_, count_ * sizeof(int32_t));
    big_ = nullptr;
    count_ = 0;
    heap_.clear();
    heap_.shrink_to_fit();
  }
  int32_t* data() { return big_ != nullptr ? big_ : heap_.data(); }
  size_t size() const { return big_ != nullptr ? count_ : heap_.size(); }

 private:
  int32_t* big_ = nullptr;
  size_t count_ = 0;
  std::vector<int32_t> heap_;
};

struct PageAreaState {
  AreaWords words;  // words[0] is W(1)
  // The directory page last mapped to each frame, as a hint that is
  // checked against the frame map before it is trusted (-1: none known).
  std::vector<int32_t> framePage;
  int32_t scratch = 0;            // target of an index outside the area
  bool reportingOutside = false;  // an outside index is being reported
};

PageAreaState& State() {
  return ModuleState<PageAreaState, Lifetime::Program, ResetLayer::Database, QbResetPageArea>::Get();
}

int64_t FrameOf(int64_t index) { return (index - 1) / kPageWords; }

void AdvanceClock() { W(qb::kTIMEC) = W(qb::kTIMEC) >= qb::kMaxInt ? 1 : W(qb::kTIMEC) + 1; }

void ClearFrame(int64_t m) {
  AlPag(m) = 0;
  FxPag(m) = 0;
  CdPag(m) = 0;
  TmPag(m) = 0;
}

// Frames of the group starting at frame m: m and the following frames that
// carry a negative stamp.
int64_t GroupLength(int64_t m) {
  int64_t k = 1;
  while (m + k < qb::Frames() && TmPag(m + k) < 0) ++k;
  return k;
}

// The directory page held by the group at frame m of the current directory:
// the page of the object's own address when the frame map agrees, else the
// page whose frame-map entry points at the frame; -1 when none does.
int64_t PageOfGroup(int64_t m) {
  const int64_t quick = qb::KnownPageOfGroup(m);
  if (quick >= 0) return quick;
  const int64_t loc = kPageWords * m + 1;
  const int npages = qb::PagesOfSlot(qb::CurrentSlot());
  std::vector<int32_t>& hint = State().framePage;
  for (int64_t q = 0; q < npages; ++q) {
    if (W(W(qb::kOFCMA) + q) == loc) {
      if (m >= 0 && m < static_cast<int64_t>(hint.size())) hint[static_cast<size_t>(m)] = static_cast<int32_t>(q);
      return q;
    }
  }
  return -1;
}

// Unfixed frames looked at when one frame must be taken over and none is
// free: the oldest of them goes.
constexpr int kCandidates = 32;

// One frame when every frame is in use: from RBPAG on, the oldest of the
// next kCandidates frames that start an unfixed group of a directory (a
// free frame met on the way is taken at once); -1 when there is none. The
// frames after RBPAG are the ones taken over longest ago, so a model that
// grows page by page past the size of the area costs a short look per new
// page instead of a pass over every frame, and the pages in use (touched
// since) are passed over.
int64_t FindOneFrame() {
  const int64_t frames = qb::Frames();
  int64_t i = W(qb::kRBPAG) < frames && W(qb::kRBPAG) >= 0 ? W(qb::kRBPAG) : 0;
  int64_t best = -1;
  int64_t bestAge = -1;
  int seen = 0;
  for (int64_t k = 0; k < frames; ++k, i = i + 1 == frames ? 0 : i + 1) {
    const int32_t owner = AlPag(i);
    if (owner == 0) return i;
    if (owner < 0 || FxPag(i) != 0 || TmPag(i) <= 0) continue;
    int64_t age = W(qb::kTIMEC) - TmPag(i);
    if (W(qb::kTIMEC) < TmPag(i)) age += qb::kMaxInt;
    if (age > bestAge) {
      bestAge = age;
      best = i;
    }
    if (++seen == kCandidates) break;
  }
  return best;
}

// Changed single-frame groups written together when one must be written,
// and the use-clock ticks a page must have been left alone to go along.
constexpr int kWriteBehind = 64;
constexpr int64_t kWriteBehindAge = 1024;

// Ticks of the use clock since frame m was last used.
int64_t Age(int64_t m) {
  int64_t age = W(qb::kTIMEC) - TmPag(m);
  if (W(qb::kTIMEC) < TmPag(m)) age += qb::kMaxInt;
  return age;
}

// Writes back the changed group of one frame m of directory `owner` (the
// current directory), page `page`, and with it the changed, unfixed
// single-frame groups of the same directory among the next kWriteBehind
// frames, which the frame search takes over next: all of them in file
// order, the others marked unchanged once written. Returns the status of
// frame m's own write (a failed write of another frame leaves it changed).
int WriteBack(int64_t m, int owner, int64_t page) {
  const int unit = qb::SlotWord(qb::Slot::kUNDIR, owner);
  const int64_t count = GroupLength(m);
  if (count != 1) {
    int ios = 0;
    QBIWRP(unit, kPageWords, W(W(qb::kOFDBA) + page), static_cast<int>(count), kPageWords * m + 1, ios);
    return ios;
  }
  struct Pending {
    int32_t filePage;
    int64_t frame;
  };
  std::array<Pending, kWriteBehind> batch;
  int n = 0;
  batch[n++] = {W(W(qb::kOFDBA) + page), m};
  const int64_t frames = qb::Frames();
  // Only pages left alone nearly as long as frame m go along: they are the
  // next to be taken over. A page written much earlier than its turn is
  // likely to be changed again before it is (under scattered changes to a
  // model larger than the area, about half of them were), and is then
  // written twice; the pages of a growing model, left alone in the order
  // they were made, still go together.
  const int64_t minAge = std::max<int64_t>(kWriteBehindAge, Age(m) - Age(m) / 8);
  int64_t i = m;
  for (int k = 1; k < kWriteBehind; ++k) {
    i = i + 1 == frames ? 0 : i + 1;
    if (i == m) break;
    if (AlPag(i) != owner || FxPag(i) != 0 || CdPag(i) != -1 || TmPag(i) <= 0) continue;
    if (Age(i) < minAge) continue;
    if (i + 1 < frames && TmPag(i + 1) < 0) continue;  // a group of several frames
    const int64_t p = PageOfGroup(i);
    if (p < 0) continue;
    const int32_t filePage = W(W(qb::kOFDBA) + p);
    if (filePage < 1) continue;
    batch[n++] = {filePage, i};
  }
  std::sort(batch.begin(), batch.begin() + n,
            [](const Pending& a, const Pending& b) { return a.filePage < b.filePage; });
  // The batch's old contents go to the journal with one flush; a failure
  // there is frame m's own (nothing of the batch is written).
  std::array<int64_t, kWriteBehind> firsts;
  std::array<int, kWriteBehind> ones;
  for (int k = 0; k < n; ++k) {
    firsts[static_cast<size_t>(k)] = batch[static_cast<size_t>(k)].filePage;
    ones[static_cast<size_t>(k)] = 1;
  }
  if (const int ios =
          PageFileJournalAhead(unit, {firsts.data(), static_cast<size_t>(n)}, {ones.data(), static_cast<size_t>(n)});
      ios != 0) {
    return ios;
  }
  int result = 0;
  for (int k = 0; k < n; ++k) {
    int ios = 0;
    QBIWRP(unit, kPageWords, batch[k].filePage, 1, kPageWords * batch[k].frame + 1, ios);
    if (batch[k].frame == m) {
      result = ios;
    } else if (ios == 0) {
      CdPag(batch[k].frame) = 1;
    }
  }
  return result;
}

// Finds n consecutive frames; returns the first or -1.
int64_t FindFrames(int n) {
  const int64_t frames = qb::Frames();
  if (n == 1 && W(qb::kNOPAG) >= frames) return FindOneFrame();
  int64_t i = 0;
  int64_t end = -1;
  bool endSet = false;
  if (W(qb::kRBPAG) < frames) {
    i = W(qb::kRBPAG);
  } else {
    end = frames - 1;
    endSet = true;
  }
  int64_t freeRun = 0;
  int64_t usable = 0;
  int64_t best = -1;
  int64_t bestAge = -1;
  for (;;) {
    const int32_t owner = AlPag(i);
    if (owner == 0) {
      ++freeRun;
      ++usable;
    } else if (owner > 0 && FxPag(i) == 0) {
      ++usable;
      freeRun = 0;
    } else {
      freeRun = 0;
      usable = 0;
      if (!endSet) {
        end = i - 1;
        endSet = true;
      }
    }
    if (freeRun >= n) return i - n + 1;
    if (usable >= n && TmPag(i - n + 1) > 0) {
      const int64_t stamp = TmPag(i - n + 1);
      int64_t age = W(qb::kTIMEC) - stamp;
      if (W(qb::kTIMEC) < stamp) age += qb::kMaxInt;
      if (age > bestAge) {
        bestAge = age;
        best = i - n + 1;
      }
    }
    if (endSet && i == end) break;
    if (++i == frames) {
      i = 0;
      freeRun = 0;
      usable = 0;
      if (!endSet || end < 0) {
        end = frames - 1;
        endSet = true;
      }
    }
  }
  return best;
}

}  // namespace

namespace qb {

int64_t KnownPageOfGroup(int64_t m) {
  const int64_t loc = kPageWords * m + 1;
  const int npages = qb::PagesOfSlot(qb::CurrentSlot());
  const int64_t address = W(loc) < 0 ? -int64_t{W(loc)} : W(loc);
  const int64_t p = address / 8 / kPageWords;
  if (p >= 0 && p < npages && W(W(qb::kOFCMA) + p) == loc) return p;
  // Record pages seldom start with a block of their own: the page last
  // mapped to the frame is checked before the whole map is searched.
  const std::vector<int32_t>& hint = State().framePage;
  if (m >= 0 && m < static_cast<int64_t>(hint.size())) {
    const int64_t h = hint[static_cast<size_t>(m)];
    if (h >= 0 && h < npages && W(W(qb::kOFCMA) + h) == loc) return h;
  }
  return -1;
}

void NoteFramePage(int64_t loc, int64_t page) {
  std::vector<int32_t>& hint = State().framePage;
  const int64_t m = FrameOf(loc);
  if (m >= 0 && m < static_cast<int64_t>(hint.size()) && page >= 0 && page <= kMaxInt) {
    hint[static_cast<size_t>(m)] = static_cast<int32_t>(page);
  }
}

int32_t& OutsideWord(int64_t i) {
  assert(false && "page-area index outside the area");
  PageAreaState& s = State();
  // The report (and the fatal dump it writes) reads words itself: a second
  // fault while it runs only gets the scratch word.
  if (!s.reportingOutside) {
    s.reportingOutside = true;
    const auto clamp = [](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, -kMaxInt, kMaxInt)); };
    Report(QbStatus::kAddressingError, "QBPAGE", {clamp(i), clamp(Area().size)});
    s.reportingOutside = false;
  }
  s.scratch = 0;
  return s.scratch;
}

void FillWith(std::span<int32_t> words, int32_t value) {
  typedef int32_t Four __attribute__((vector_size(16)));
  const Four four = {value, value, value, value};
  int32_t* const out = words.data();
  const size_t count = words.size();
  size_t k = 0;
  // Eight stores a step: the page maps filled are up to 65,536 words.
  for (; k + 32 <= count; k += 32) {
    std::memcpy(out + k, &four, sizeof four);
    std::memcpy(out + k + 4, &four, sizeof four);
    std::memcpy(out + k + 8, &four, sizeof four);
    std::memcpy(out + k + 12, &four, sizeof four);
    std::memcpy(out + k + 16, &four, sizeof four);
    std::memcpy(out + k + 20, &four, sizeof four);
    std::memcpy(out + k + 24, &four, sizeof four);
    std::memcpy(out + k + 28, &four, sizeof four);
  }
  for (; k + 4 <= count; k += 4) std::memcpy(out + k, &four, sizeof four);
  std::fill(out + k, out + count, value);
}

std::span<int32_t> Words(int64_t first, int64_t n) {
  if (n <= 0 || !InArea(first) || !InArea(first + n - 1)) return {};
  return {Area().words + (first - 1), static_cast<size_t>(n)};
}

}  // namespace qb

void QBINIT(int MCDIR, int NBYIN, int NBYRE, int NBYDP, int ICHCK, int IEUNI, int IDUNI, int64_t SIZIA) {
  if (NBYIN != JNBYIN) Report(QbStatus::kIntegerBytesMismatch, "QBINIT", {NBYIN, JNBYIN});
  if (NBYRE != JNBYRE) Report(QbStatus::kRealBytesMismatch, "QBINIT", {NBYRE, JNBYRE});
  if (NBYDP != JNBYDP) Report(QbStatus::kDoubleBytesMismatch, "QBINIT", {NBYDP, JNBYDP});
  if (MCDIR < 1) Report(QbStatus::kSlotCountNotPositive, "QBINIT", {MCDIR});
  if (SIZIA < 1) SIZIA = JSIZIA;
  const int64_t frames = SIZIA / kPageWords;
  const int64_t needed = 4 * frames + 31LL * MCDIR + 154;
  if (SIZIA < needed || SIZIA > qb::kMaxInt) {
    Report(QbStatus::kSlotCountTooLarge, "QBINIT",
           {MCDIR, static_cast<int32_t>(std::min<int64_t>(needed, qb::kMaxInt)),
            static_cast<int32_t>(std::min<int64_t>(SIZIA, qb::kMaxInt))});
    return;
  }
  PageAreaState& s = State();
  QbResetKeyCache();  // copies of the keys of the directories of a former area
  s.words.Assign(static_cast<size_t>(SIZIA));
  s.framePage.assign(static_cast<size_t>(frames), -1);
  qb::Area().words = s.words.data();
  qb::Area().size = static_cast<int64_t>(s.words.size());
  ++qb::Area().epoch;  // nothing worked out of a former area holds for this one
  const int n = static_cast<int>(frames);
  const int m = MCDIR;
  W(qb::kSIZIA) = static_cast<int32_t>(SIZIA);
  W(qb::kMXPAG) = n;
  W(qb::kALPAGStart) = 49;
  W(qb::kFXPAGStart) = 49 + n;
  W(qb::kCDPAGStart) = 49 + 2 * n;
  W(qb::kTMPAGStart) = 49 + 3 * n;
  W(qb::kTIMEC) = 1;
  W(qb::kICHCK) = std::clamp(ICHCK, 1, 5);
  W(qb::kIEUNI) = IEUNI;
  W(qb::kIDUNI) = IDUNI;
  W(qb::kSecondFirst) = 1;
  W(qb::kSecondFirst + 1) = 0;
  for (int k = 0; k < 5; ++k) W(qb::kSecondFirst + 2 + k) = 48 + 4 * n + k;
  W(qb::kMCDIR) = m;
  W(qb::kNODIR) = 0;
  const int slotStart = 53 + 4 * n;
  int at = slotStart;
  for (int a = 0; a < qb::kSlotArrays; ++a) {
    W(qb::kSlotStartFirst + a) = at;
    at += a == static_cast<int>(qb::Slot::kTXDIR) ? qb::kTextWordsDir * m : m;
  }
  W(qb::kUnitTableStart) = 4 * n + 31 * m + 54;
  QBISCD(0);
  int64_t loc = 0;
  int ierr = 0;
  QBIPAL(1, static_cast<int>((4 * frames + 31LL * m + 152) / kPageWords) + 1, -(m + 1), 1, 0, loc, ierr);
  if (loc != 1 || ierr != 0) Report(QbStatus::kAreaSetupFailed, "QBINIT", {});
}

void QBIPAL(int MODE, int N, int OWNER, int STATE, int PAGE, int64_t& LOC, int& IERR) {
  LOC = 0;
  IERR = 0;
  ++qb::Area().epoch;
  const int64_t first = N >= 1 && N <= qb::Frames() ? FindFrames(N) : -1;
  if (first < 0) {
    IERR = -10;
    if ((MODE & 1) != 0) {
      QbFullDump();
      Report(QbStatus::kNoFreePages, "QBIPAL",
             {static_cast<int32_t>(std::min<int64_t>(int64_t{N} * kPageWords, qb::kMaxInt))});
    }
    return;
  }
  const int64_t last = first + N - 1;
  W(qb::kRBPAG) = static_cast<int32_t>(last + 1);
  const int entry = qb::CurrentSlot();
  for (int64_t m = first; m <= last; ++m) {
    if (AlPag(m) != 0) {
      --W(qb::kNOPAG);
      if (TmPag(m) > 0 && AlPag(m) > 0) {
        const int owner = AlPag(m);
        QBISCD(owner);
        const int64_t p = PageOfGroup(m);
        if (p >= 0) {
          if (CdPag(m) == -1) {
            const int ios = WriteBack(m, owner, p);
            if (ios != 0) {
              // The frames already taken over no longer hold their old pages:
              // they become free; the group that failed stays as it was.
              ++W(qb::kNOPAG);
              for (int64_t k = first; k < m; ++k) ClearFrame(k);
              QBISCD(entry);
              IERR = ios;
              return;
            }
          }
          W(W(qb::kOFCMA) + p) = kUndefined;
        }
      }
    }
    AlPag(m) = OWNER;
    FxPag(m) = 0;
    CdPag(m) = STATE;
    TmPag(m) = m == first ? W(qb::kTIMEC) : -W(qb::kTIMEC);
  }
  for (int64_t m = last + 1; m < qb::Frames() && TmPag(m) < 0; ++m) {
    if (AlPag(m) != 0) --W(qb::kNOPAG);
    ClearFrame(m);
  }
  QBISCD(entry);
  W(qb::kNOPAG) += N;
  LOC = kPageWords * first + 1;
}

void QBIPFR(int COUNT, int OWNER, int64_t LOC) {
  ++qb::Area().epoch;
  if (COUNT > 0) {
    const int64_t f = FrameOf(LOC);
    for (int64_t m = f; m < f + COUNT && m < qb::Frames(); ++m) {
      if (m < 0) continue;
      if (AlPag(m) != 0) --W(qb::kNOPAG);
      ClearFrame(m);
    }
    return;
  }
  const int32_t who = OWNER < 0 ? -OWNER : OWNER;
  // The owners read in place where the area holds them all (every frame
  // is looked at).
  const int64_t frames = qb::Frames();
  const std::span<const int32_t> owners = frames >= 1 ? qb::Words(W(qb::kALPAGStart), frames) : std::span<int32_t>{};
  if (frames >= 1 && static_cast<int64_t>(owners.size()) == frames) {
    for (int64_t m = 0; m < frames; ++m) {
      const int32_t a = owners[static_cast<size_t>(m)];
      if (a != 0 && (a < 0 ? -a : a) == who) {
        --W(qb::kNOPAG);
        ClearFrame(m);
      }
    }
    return;
  }
  for (int64_t m = 0; m < qb::Frames(); ++m) {
    const int32_t owner = AlPag(m) < 0 ? -AlPag(m) : AlPag(m);
    if (AlPag(m) != 0 && owner == who) {
      --W(qb::kNOPAG);
      ClearFrame(m);
    }
  }
}

int64_t QBIPAD(int& IAREC, int NWORDS, int unused) {
  if (IAREC < 0) IAREC = -IAREC;
  const int d = qb::CurrentSlot();
  if (!qb::Initialised() || d < 1) return kUndefined;
  ++W(qb::kACPAG);
  const int64_t a = IAREC / 8;
  const int64_t p = a / kPageWords;
  const int64_t o = a % kPageWords;
  const int npages = qb::PagesOfSlot(d);
  if (p >= npages) return kUndefined;
  const int64_t mapped = W(W(qb::kOFCMA) + p);
  if (mapped >= 0) return mapped + o;
  // A block (at least its header and one data word) of up to a page lies
  // inside one page and a longer one starts a page, so no block runs over a
  // page's end from its last words: such an address (a damaged one) holds no
  // record. It is refused before its page is read, as the block length read
  // below would lie past the frames read for it (past the page area when
  // they are its last).
  if (o + qb::kBkDATA > kPageWords) return kUndefined;
  ++W(qb::kFLPAG);
  const int unit = qb::SlotWord(qb::Slot::kUNDIR, d);
  const int32_t filePage = W(W(qb::kOFDBA) + p);
  if (unit < 1 || filePage < 1) return kUndefined;
  int count = NWORDS <= 0 ? 1 : (NWORDS - 1) / kPageWords + 1;
  count = static_cast<int>(std::min<int64_t>(count, npages - p));
  for (int attempt = 0; attempt < 2; ++attempt) {
    int64_t loc = 0;
    int ierr = 0;
    QBIPAL(1, count, d, 1, 0, loc, ierr);
    if (ierr != 0 || loc == 0) return kUndefined;
    QBIRDP(unit, kPageWords, filePage, count, loc, ierr);
    if (ierr != 0 && count > 1) {
      // The estimate reached past the pages the file holds: take the first
      // page alone and let the object's length decide.
      QBIPFR(count - 1, d, loc + kPageWords);
      count = 1;
      QBIRDP(unit, kPageWords, filePage, 1, loc, ierr);
    }
    if (ierr != 0) {
      QBIPFR(count, d, loc);
      return kUndefined;
    }
    W(W(qb::kOFCMA) + p) = static_cast<int32_t>(loc);
    qb::NoteFramePage(loc, p);
    if (attempt == 1) return loc + o;
    const int32_t length = W(loc + o + 4);
    int needed = length < 1 ? 1 : (length - 1) / kPageWords + 1;
    needed = static_cast<int>(std::min<int64_t>(needed, npages - p));
    if (needed == count) return loc + o;
    if (needed < count) {
      QBIPFR(count - needed, d, loc + int64_t{needed} * kPageWords);
      return loc + o;
    }
    QBIPFR(count, d, loc);
    W(W(qb::kOFCMA) + p) = kUndefined;
    count = needed;
  }
  return kUndefined;
}

namespace qb {

void RefreshPageCache() {
  PageCache& c = ThePageCache();
  c = {};
  c.epoch = Area().epoch;
  c.words = Area().words;
  if (!Initialised()) return;
  int32_t* const w = Area().words;
  const int64_t size = Area().size;
  const auto in = [size](int64_t i) { return static_cast<uint64_t>(i - 1) < static_cast<uint64_t>(size); };
  const int d = w[kCCDIR - 1];
  const int64_t ms = int64_t{w[kSlotStartFirst + static_cast<int>(Slot::kMSDIR) - 1]} + d;
  if (d < 1 || !in(ms)) return;
  const int32_t msdir = w[ms - 1];
  const int64_t pages = msdir < 1 ? 0 : (msdir - 1) / kPageWords + 1;
  const int64_t map = w[kOFCMA - 1];
  const int64_t frames = w[kMXPAG - 1];
  const int64_t fx = w[kFXPAGStart - 1];
  const int64_t cd = w[kCDPAGStart - 1];
  const int64_t tm = w[kTMPAGStart - 1];
  const auto covers = [&](int64_t first, int64_t n) { return n < 1 || (in(first) && in(first + n - 1)); };
  if (frames < 1 || !covers(map, pages) || !covers(fx, frames) || !covers(cd, frames) || !covers(tm, frames)) return;
  c.usable = true;
  c.pages = static_cast<uint64_t>(pages);
  c.limit = static_cast<uint64_t>(std::min<int64_t>(size, frames * kPageWords));
  c.map = w + (map - 1);
  c.fx = w + (fx - 1);
  c.cd = w + (cd - 1);
  c.tm = w + (tm - 1);
}

void PageSlow(int JOP, int IAREC) {
  const int d = qb::CurrentSlot();
  int64_t mapped = kUndefined;
  const int64_t p = (IAREC < 0 ? -int64_t{IAREC} : IAREC) / 8 / kPageWords;
  if (qb::Initialised() && d >= 1 && p < qb::PagesOfSlot(d)) mapped = W(W(qb::kOFCMA) + p);
  if (mapped < 1) {
    if (qb::Initialised() && W(qb::kICHCK) >= 3) {
      const int64_t position = mapped + (IAREC / 8) % kPageWords;
      Report(QbStatus::kPageNotAvailable, "QBPAGE", {IAREC, static_cast<int32_t>(position / kPageWords)});
    }
    return;
  }
  const int64_t f = FrameOf(mapped);
  switch (JOP) {
    case JPF: ++FxPag(f); return;
    case JPRT:
      if (FxPag(f) > 0) --FxPag(f);
      break;
    case JPRDT:
      if (FxPag(f) > 0) --FxPag(f);
      CdPag(f) = -1;
      NoteWrite(IAREC);
      break;
    case JPDT:
      CdPag(f) = -1;
      NoteWrite(IAREC);
      break;
    case JPT: break;
    default: Report(QbStatus::kBadOpenStatus, "QBPAGE", {JOP}); return;
  }
  AdvanceClock();
  TmPag(f) = W(qb::kTIMEC);
}

}  // namespace qb

namespace qb {

SlotStates StatesOfSlot(int d) {
  const int32_t c = SlotWord(Slot::kCMDIR, d);
  const int64_t nt = W(c);
  const int64_t nf = W(int64_t{c} + 1);
  return {c, static_cast<int32_t>(c - 1 + 29 * nt + 31 * nf + 21)};
}

SlotOffsets OffsetsOfSlot(int d) {
  SlotOffsets o;
  const SlotStates s = StatesOfSlot(d);
  const int64_t nt = W(s.dct);
  o.dct = s.dct;
  o.tab = s.dct + 1;
  o.fld = static_cast<int32_t>(s.dct - 1 + 29 * nt);
  o.rca = s.rca;
  o.dba = static_cast<int32_t>(o.rca + 10 * nt + 10);
  o.cma = o.dba + PagesOfSlot(d);
  return o;
}

}  // namespace qb

void QBISCD(int d) {
  ++qb::Area().epoch;
  if (d < 1 || d > qb::Slots()) {
    W(qb::kCCDIR) = 0;
    for (int k = qb::kOFDCT; k <= qb::kOFCMA; ++k) W(k) = kUndefined;
    return;
  }
  const qb::SlotOffsets o = qb::OffsetsOfSlot(d);
  W(qb::kCCDIR) = d;
  W(qb::kOFDCT) = o.dct;
  W(qb::kOFTAB) = o.tab;
  W(qb::kOFFLD) = o.fld;
  W(qb::kOFRCA) = o.rca;
  W(qb::kOFDBA) = o.dba;
  W(qb::kOFCMA) = o.cma;
}

void QbResetPageArea() {
  // The epoch goes on counting, so that nothing worked out under an epoch
  // of the former area is trusted for the next one.
  const uint64_t epoch = qb::Area().epoch;
  qb::Area() = qb::AreaWords{};
  qb::Area().epoch = epoch + 1;
  State().words.Free();
  State().framePage.clear();
}

}  // namespace korvel
