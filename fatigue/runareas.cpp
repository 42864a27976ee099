// The position map of the run areas and their save into and restore from a
// RUN record.
#include "fatigue/runareas.h"

#include <algorithm>
#include <new>

#include "fatigue/engine.h"
#include "fatigue/runsettings.h"
#include "foundation/messages/msg.h"
#include "foundation/text/chars.h"
#include "qb/src/accessors.h"
#include "qb/src/dynarray.h"
#include "qb/src/jcon.h"
#include "qb/src/records.h"
#include "qb/src/settings.h"
#include "qb/src/store.h"
#include "modeldir/records.h"
#include "session/run_positions.h"

namespace korvel {
namespace {

using enum RunArray;
using enum RunSlotUse;

// The stored layout, position by position.
constexpr RunAreaRange kLayout[] = {
    {Ints, 1, 1, 0, SummaryOnly, "Weibull-parameter print option (position 25)"},
    {Ints, 2, 2, 0, SummaryOnly, "number of checked elements (383) or hot spots of RUN.HOT (384)"},
    {Ints, 3, 3, 0, SummaryOnly, "first value of the viewer file's long-term component group (418)"},
    {Ints, 4, 4, 0, SummaryOnly, "418, the position of that group"},
    {Ints, 5, 5, 0, SummaryOnly, "1 when logical 16 is false, 0 when true"},
    {Ints, 6, 10, 0, SummaryOnly, "0"},
    {Ints, 11, 21, 0, Kept, "viewer-file output state (11 unit, 19 second unit, 21 number of labels)"},
    {Ints, 22, 22, 0, SavedOnly, "viewer wave-direction choice"},
    {Ints, 23, 23, 0, Kept, "number of RUN records when the areas were saved"},
    {Ints, 24, 24, 0, Kept, "a viewer-file block number"},
    {Ints, 25, 25, 0, Kept, "Weibull-parameter print option (RUN.WBL)"},
    {Ints, 26, 27, 0, Kept, "numbers of probability exponents and of return periods"},
    {Ints, 28, 32, 0, Kept, "the probability exponents (RUN.SPE)"},
    {Ints, 33, 63, 0, Kept, "element families: count, types, types present, family numbers"},
    {Ints, 64, 96, 0, Kept, "family number of each element type 1 to 33"},
    {Ints, 97, 296, 0, Kept, "node-order table, 20 per family"},
    {Ints, 297, 306, 0, Kept, "elements of each family present"},
    {Ints, 307, 316, 0, Kept, "static stresses, static-dynamic option, transfer-function display"},
    {Ints, 317, 327, 0, Kept, "database set-up words (318 page area, 323 page size)"},
    {Ints, 328, 336, 0, Kept, "result directories PCS PDS MM0 MM1 MM2 MM4 FS1 FS2, long-term"},
    {Ints, 337, 381, 0, Kept, "result-storage and capacity bookkeeping"},
    {Ints, 382, 396, 0, Kept, "current run: record, counts, element being checked, blocks"},
    {Ints, 397, 404, 0, Kept, "print layout words, long-term unit, directory and print options"},
    {Ints, 405, 428, 0, Kept, "long-term and viewer-file stress components"},
    {Ints, 429, 439, 0, Kept, "exceedance levels, dump and print file units"},
    {Reals, 1, 4, 0, Kept, "reals of the viewer-file dialog"},
    {Reals, 5, 9, 0, Kept, "long-term return periods in years"},
    {Reals, 10, 37, 0, Kept, "time keeping of the run (10 to 13 the start times)"},
    {Reals, 38, 42, 0, Kept, "static screening, static load factor, static-dynamic weights"},
    {Reals, 43, 43, 0, Kept, "design fatigue life: the key \"FATIGUE LIFE\" at the save"},
    {Reals, 44, 44, 0, Kept, "a real of the viewer-file dialog"},
    {Logicals, 1, 62, 0, Kept, "run, dump, viewer-file, family and long-term switches"},
    {Logicals, 63, 63, 0, Kept, "twentieth long-term print selection"},
    {Logicals, 64, 77, 0, Kept, "dump print selections 2 to 15"},
    {Logicals, 78, 78, 0, Kept, "first dump print selection (\"DefWblPar\")"},
    {Logicals, 79, 97, 0, Kept, "settings-dialog, long-term definition and output switches"},
    {Texts, 1, 3, 11, Kept, "program identification texts"},
    {Texts, 4, 5, 72, Kept, "start-up text, viewer-file text"},
    {Texts, 6, 6, 8, Kept, "viewer-file wave-direction choice"},
    {Texts, 7, 27, 20, Kept, "names of the element families present, viewer-file result labels"},
    {Texts, 28, 29, 72, Kept, "dump file texts"},
    {Texts, 30, 31, 8, Kept, "run kind, run name (right-adjusted)"},
    {Texts, 32, 32, 12, Kept, "name of the element or hot spot being checked"},
    {Texts, 33, 33, 3, Kept, "run phase, \"ANA\" or \"POS\""},
    {Texts, 34, 34, 13, Kept, "viewer-file run label"},
    {Texts, 35, 35, 8, Kept, "shell side"},
    {Texts, 36, 36, 72, Kept, "long-term print file text"},
    {Texts, 37, 37, 13, Kept, "long-term print text"},
    {Texts, 38, 38, 8, Kept, "long-term print text"},
    {Texts, 39, 48, 20, Kept, "long-term print selections"},
    {Texts, 49, 89, 3, Kept, "stress component codes of the long-term and viewer-file groups"},
    {Texts, 90, 90, 10, Kept, "not used elsewhere"},
};

// Field identifiers of RUN, in directory 2.
struct RunFields {
  // KVRESV resolves these afresh on each call. ok needs all seven, so one unresolved field stops
  // the whole save or restore instead of leaving a record half handled.
  YxField nam, irz, irs, rrs, lrs, trs, hot;
  bool ok = false;
};

RunFields ResolveRunFields() {
  RunFields f;
  f.nam = FatigueField(2, "RUN.NAM");
  f.irz = FatigueField(2, "RUN.IRZ");
  f.irs = FatigueField(2, "RUN.IRS");
  f.rrs = FatigueField(2, "RUN.RRS");
  f.lrs = FatigueField(2, "RUN.LRS");
  f.trs = FatigueField(2, "RUN.TRS");
  f.hot = FatigueField(2, "RUN.HOT");
  f.ok = f.nam.ok && f.irz.ok && f.irs.ok && f.rrs.ok && f.lrs.ok && f.trs.ok && f.hot.ok;
  return f;
}

// Calls FN for every position of ARRAY whose range passes KEEP.
template <typename Keep, typename Fn>
void ForEach(RunArray array, Keep keep, Fn fn) {
  // A linear walk of kLayout in table order. FN gets the 1-based position and its range, which the
  // text steps need for the width.
  for (const RunAreaRange& r : kLayout) {
    if (r.array != array || !keep(r)) continue;
    for (int p = r.first; p <= r.last; ++p) fn(p, r);
  }
}

// Positions marked SavedOnly, such as integer 22, pass here but not in Restored: they are written
// to the record, and a restore leaves their current value in the areas.
bool Saved(const RunAreaRange& r) { return r.use != SummaryOnly; }
bool Restored(const RunAreaRange& r) { return r.use == Kept; }

// Fills the areas from record iarec, one array after another through the shared buffer. Each
// buffer gets its default before the read, so a position the read does not fill takes that default
// and not a leftover of an earlier call.
void Restore(const RunFields& f, int iarec) {
  RunAreas& a = FatigueState().areas;
  std::vector<int32_t>& work = FatigueState().saveWork;
  int n = 0;
  // Entries 1 to 4 of sizes belong to integers, reals, logicals and texts. Entry 0 is not part of
  // the record, hence the offset of one.
  QBFIA1(JGET, f.irz.tab, iarec, f.irz.fld, std::span<int32_t>(a.sizes.data() + 1, 4), 4, n);
  std::fill(work.begin(), work.end(), 0);
  QBFIA1(JGET, f.irs.tab, iarec, f.irs.fld, work, kRunInts, n);
  // The summary integers 1 to 10 are read into the buffer with the rest but are not copied,
  // because Restored rejects their ranges.
  ForEach(Ints, Restored, [&](int p, const RunAreaRange&) { a.I(p) = work[static_cast<std::size_t>(p - 1)]; });

  std::array<float, kRunReals> reals{};
  QBFRA1(JGET, f.rrs.tab, iarec, f.rrs.fld, reals, kRunReals, n);
  ForEach(Reals, Restored, [&](int p, const RunAreaRange&) { a.R(p) = reals[static_cast<std::size_t>(p - 1)]; });

  // In the stored form 1 means false, so filling with 1 makes a logical that is not in the record
  // come back false.
  std::fill(work.begin(), work.end(), 1);
  QBFIA1(JGET, f.lrs.tab, iarec, f.lrs.fld, std::span<int32_t>(work.data(), kRunLogicals), kRunLogicals, n);
  // Any stored value other than 1 counts as true. Save writes 0 for true.
  ForEach(Logicals, Restored, [&](int p, const RunAreaRange&) { a.L(p) = work[static_cast<std::size_t>(p - 1)] != 1; });

  std::string texts(static_cast<std::size_t>(kRunTexts * kRunTextWidth), ' ');
  int nch = 0;
  QBFCA1(JGET, f.trs.tab, iarec, f.trs.fld, texts, kRunTexts, n, nch, kRunTextWidth);
  ForEach(Texts, Restored, [&](int p, const RunAreaRange& r) {
    // Text p starts at character (p - 1) * kRunTextWidth, whatever its own width. Only the first
    // r.width characters of the slot are taken: text 33, of width 3, yields at most three.
    const std::string_view slot(texts.data() + static_cast<std::ptrdiff_t>((p - 1) * kRunTextWidth),
                                static_cast<std::size_t>(kRunTextWidth));
    a.T(p) = std::string(PaddedTrim(slot.substr(0, static_cast<std::size_t>(r.width))));
  });
  QBFIA1(JGET, f.irz.tab, iarec, f.irz.fld, std::span<int32_t>(a.sizes.data() + 1, 4), 4, n);
}

// Writes the areas to record iarec. The buffer serves the integers first and the logicals
// afterwards, so the integers have to be put before it is refilled. Besides the record, this also
// updates the hot-spot count, the design life and the sizes in the areas themselves.
void Save(const RunFields& f, int iarec) {
  RunAreas& a = FatigueState().areas;
  std::vector<int32_t>& work = FatigueState().saveWork;
  std::fill(work.begin(), work.end(), 0);
  auto w = [&](int p) -> int32_t& { return work[static_cast<std::size_t>(p - 1)]; };
  // The summary values go straight into the buffer, as their positions are derived from other
  // areas. The later copy of the Saved ranges skips them and so does not overwrite them.
  w(runint::kSummaryWeibullPrint) = a.I(runint::kWeibullPrint);
  w(runint::kSummaryItemCount) = a.I(runint::kElementsInRun);
  if (PaddedTrim(a.T(runtxt::kRunKind)) == "HOTSPOT") {
    int n = 0;
    // The hot spots are counted in the current run's record when there is one, otherwise in the
    // record being written. The count must be in the areas before the integers are copied, so that
    // the record gets the new value.
    KVNREC(f.hot.tab, a.I(runint::kRunRecord) > 0 ? a.I(runint::kRunRecord) : iarec, f.hot.fld, n);
    a.I(runint::kHotSpotsInRun) = n;
    w(runint::kSummaryItemCount) = n;
  }
  w(runint::kSummaryLtVtfGroup) = a.I(runint::kLtVtfGroup);
  w(runint::kSummaryLtVtfGroupAt) = runint::kLtVtfGroup;
  w(runint::kSummaryLtDialogOff) = a.L(runlog::kLtDialogSwitch) ? 0 : 1;
  ForEach(Ints, Saved, [&](int p, const RunAreaRange&) { w(p) = a.I(p); });
  int n = kRunInts;
  QBFIA1(JPUT, f.irs.tab, iarec, f.irs.fld, work, kRunInts, n);

  std::array<float, kRunReals> reals{};
  // Starts from the value in the areas, so that value stands if the settings call leaves the
  // variable untouched. The result goes back to the areas before the reals are copied, which keeps
  // memory and record equal.
  float life = a.R(runreal::kDesignLife);
  KvRunSetting(settings::kFatigueLife, life);
  a.R(runreal::kDesignLife) = life;
  ForEach(Reals, Saved, [&](int p, const RunAreaRange&) { reals[static_cast<std::size_t>(p - 1)] = a.R(p); });
  a.sizes[2] = kRunRealsUsed;
  n = kRunReals;
  QBFRA1(JPUT, f.rrs.tab, iarec, f.rrs.fld, reals, kRunReals, n);

  // Everything starts as false (1) and only true switches are set to 0. With logical 3 true, the
  // third word becomes 0 and Restore reads it as true.
  std::fill(work.begin(), work.begin() + kRunLogicals, 1);
  ForEach(Logicals, Saved, [&](int p, const RunAreaRange&) {
    if (a.L(p)) w(p) = 0;
  });
  a.sizes[3] = kRunLogicalsUsed;
  n = kRunLogicals;
  QBFIA1(JPUT, f.lrs.tab, iarec, f.lrs.fld, std::span<int32_t>(work.data(), kRunLogicals), kRunLogicals, n);

  std::string texts(static_cast<std::size_t>(kRunTexts * kRunTextWidth), ' ');
  ForEach(Texts, Saved, [&](int p, const RunAreaRange& r) {
    // A text longer than its layout width is cut, not refused. A shorter one leaves the blanks of
    // its slot in place, so no length has to be stored.
    const std::string_view t = std::string_view(a.T(p)).substr(0, static_cast<std::size_t>(r.width));
    std::copy(t.begin(), t.end(), texts.begin() + static_cast<std::ptrdiff_t>((p - 1) * kRunTextWidth));
  });
  a.sizes[4] = kRunTextsUsed;
  n = kRunTexts;
  int nch = kRunTextWidth;
  QBFCA1(JPUT, f.trs.tab, iarec, f.trs.fld, texts, kRunTexts, n, nch, kRunTextWidth);

  // The sizes are put last, once all four entries are set. They hold the used counts, while the
  // arrays above are written at their full lengths.
  a.sizes[1] = kRunIntsUsed;
  n = 4;
  QBFIA1(JPUT, f.irz.tab, iarec, f.irz.fld, std::span<int32_t>(a.sizes.data() + 1, 4), 4, n);
}

}  // namespace

// The span refers to the constant table itself, so it stays valid for the whole program run and
// nothing is copied.
std::span<const RunAreaRange> RunAreaLayout() { return kLayout; }

// Both ends of a range are inclusive and the ranges of one array do not overlap, so the first
// match is the only one. A position outside the layout, such as integer 440 or text 0, gives
// nullptr.
const RunAreaRange* RunAreaRangeOf(RunArray array, int position) {
  for (const RunAreaRange& r : kLayout) {
    if (r.array == array && position >= r.first && position <= r.last) return &r;
  }
  return nullptr;
}

// Cuts to the layout width before trimming, the same limit Save applies, so a text set here is not
// shortened again when stored. "ANALYSIS" at position 33 becomes "ANA". A position without a range
// is cut at the full slot width.
void RunAreas::SetText(int p, std::string_view text) {
  const RunAreaRange* r = RunAreaRangeOf(Texts, p);
  const std::size_t width = r != nullptr ? static_cast<std::size_t>(r->width) : static_cast<std::size_t>(kRunTextWidth);
  T(p) = std::string(PaddedTrim(text.substr(0, std::min(width, text.size()))));
}

// Returns no status: with an unknown mode, an unresolved field, an empty RUN table or an address
// outside it, the areas stay as they were.
void KVRESV(std::string_view MODE, int IAREC) {
  const std::string_view mode = PaddedTrim(MODE);
  const bool put = mode == "PUT" || mode == "Put";
  const bool get = mode == "GET" || mode == "Get";
  int saved = 0, st = 0;
  RSCURD(saved);
  RSSELD(2, st);
  // The default RunFields has ok false, so a failed switch to directory 2 skips all table access
  // below and still reaches the directory reset at the end.
  const RunFields f = st == 0 ? ResolveRunFields() : RunFields{};
  int count = 0;
  if (f.ok) QBNREC(f.nam.tab, count);
  // A record address that is not one of RUN's records is never written.
  if (f.ok && count > 0 && (put || get) && QBRECX(IAREC, f.nam.tab)) {
    // Set before the branch so that a save stores the present number of RUN records.
    FatigueState().areas.I(runint::kRunCount) = count;
    std::vector<int32_t>& work = FatigueState().saveWork;
    bool allocated = true;
    try {
      // The buffer is kept between calls and sized for the integers. The logicals use its front
      // part, so kRunLogicals must not exceed kRunInts.
      if (work.size() != static_cast<std::size_t>(kRunInts)) work.assign(kRunInts, 0);
    } catch (const std::bad_alloc&) {
      work.clear();
      allocated = false;
      MSGPUT("/KVRESV/ ERROR IN MEMORY ALLOCATION");
      MSGPUT(" ");
      MSGUSE(2);
    }
    if (!allocated) {
      // Nothing is saved or restored.
    } else if (put) {
      Save(f, IAREC);
    } else {
      Restore(f, IAREC);
    }
  }
  // No branch above returns early, so the caller's directory is selected again after a skipped or
  // failed call too. Its status is dropped.
  if (saved > 0) RSSELD(saved, st);
}

void KVNREC(int IDTAB, int IAREC, int IDFLD, int& N) {
  int na = 0, namax = 0, ns = 0, nsmax = 0;
  DEDYNV(IDTAB, IAREC, IDFLD, na, namax, ns, nsmax);
  // A negative namax or a count below 1 both give 0, so callers get no negative count: na 12 with
  // namax 20 gives 12, na 12 with namax -1 gives 0.
  N = namax < 0 || na < 1 ? 0 : na;
}

}  // namespace korvel
