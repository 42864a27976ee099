// Slot routines for the components of result records, and the static
// stresses of an element.
#include "fatigue/static.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "fatigue/engine.h"
#include "fatigue/principal.h"
#include "fatigue/runareas.h"
#include "fatigue/runsettings.h"
#include "fatigue/workarrays.h"
#include "foundation/messages/msg.h"
#include "foundation/text/chars.h"
#include "foundation/text/padded.h"
#include "hotspot/ckstress.h"
#include "hotspot/hsstress.h"
#include "modeldir/records.h"
#include "qb/src/settings.h"
#include "qb/src/store.h"
#include "resfile/records/gres.h"
#include "resfile/records/status.h"
#include "resfile/records/toolkit_read.h"
#include "session/run_positions.h"

namespace korvel {

// Derives the static stresses of an element at its check positions from the result file, with the
// slot routines that serve this work. KVSTAR finds the run's static case, builds one stress record
// from it or from its combination, scales it, and passes it through KVGLB and KVEXTR into STA and
// STC; KVSTCO then turns STC into STACMP. The run areas shared through FatigueState carry the
// switches, the case number and the position count, which the caller must set before KVSTAR. Once
// the static-stress switch is cleared there, later calls return without searching again.
void IXLOW7(std::span<const int> CODES, int N, int& COUNT, std::span<int> SLOTS, int& STATUS) {
  STATUS = 0;
  COUNT = 0;
  for (int i = 0; i < N; ++i) {
    if (CODES[i] < 7) {
      // Codes of 0 or below are kept and counted too, but ZERWRK passes over such slots. Codes 1,
      // 2, 4, 9 give slots 1, 2, 4, -1 and COUNT 3.
      SLOTS[i] = CODES[i];
      ++COUNT;
    } else {
      SLOTS[i] = -1;
    }
  }
}

void ZERWRK(std::span<const float> SOURCE, int C, int N, std::span<const int> SLOTS, int COMPLEX, int M,
            std::span<float> TARGET, int& STATUS) {
  if (C < 1 || M < 1) {
    STATUS = -1;
    return;
  }
  const int width = COMPLEX != 0 ? 2 : 1;
  // Clearing comes before the copy, so a slot that no item names ends as zero; values copied
  // before a -3 stop stay in TARGET.
  std::fill(TARGET.begin(), TARGET.begin() + static_cast<std::ptrdiff_t>(width) * M, 0.0f);
  STATUS = 0;
  for (int i = 0; i < N; ++i) {
    const int j = SLOTS[i];
    if (j <= 0) continue;
    if (j > M) {
      STATUS = -3;
      return;
    }
    // Complex items move as pairs: the second item with slot 4 goes from SOURCE words 2 and 3 to
    // TARGET words 6 and 7. Of two items with the same slot, the later one wins.
    for (int w = 0; w < width; ++w)
      TARGET[static_cast<size_t>(width * (j - 1) + w)] = SOURCE[static_cast<size_t>(width * i + w)];
  }
}

}  // namespace korvel

// --- static stresses -----------------------------------------------------------

namespace korvel {
namespace {

constexpr int kRecordWords = 210;

// Word K (from 0, the length word first) of a delivered record, rounded.
int WordInt(std::span<const float> rec, int k) {
  // Rounding keeps a stored 2.9999 as 3 where truncation would give 2. A word beyond the record
  // reads as 0.
  return k >= 0 && static_cast<size_t>(k) < rec.size() ? static_cast<int>(std::lround(rec[static_cast<size_t>(k)])) : 0;
}

constexpr int kOutsideTable = kRecReferenceOutsideTable, kNoRecord = kRecEmpty;

// The "RDRESREF" record of result case IRS; the record layer's status.
int ReadResultCase(int irs, std::vector<float>& rec) {
  rec.assign(kRecordWords, 0.0f);
  int32_t nwg = 0, ierr = 0;
  GRES73("RDRESREF", nwg, std::array<int32_t, 1>{irs}, 1, rec, kRecordWords, ierr);
  return ierr;
}

// A result case of the file is real when its complex flag is 0.
bool RealCase(std::span<const float> rec) { return WordInt(rec, 5) == 0; }

// The static value of each long-term component, by the rule of KVSTCO, for
// the component range of the run.
void ComponentRange(int& first, int& last) {
  RunAreas& a = FatigueState().areas;
  // First 1 with last 0 is the empty range: a loop from first to last then makes no pass.
  first = 1;
  last = 0;
  if (!a.L(runlog::kLongTerm)) return;
  const int count = std::clamp(a.I(runint::kLongTermComponents), 0, 10);
  // This switch wins over saved results: the first component whose trimmed code matches is the
  // whole range, and no match leaves the range empty.
  if (a.L(runlog::kVtfDuringRun)) {
    const std::string code(PaddedTrim(a.T(runtxt::kVtfCodes)));
    for (int c = 1; c <= count; ++c) {
      if (PaddedTrim(a.T(runtxt::kLongTermCodes + c - 1)) == code) {
        first = last = c;
        return;
      }
    }
    return;
  }
  if (a.L(runlog::kSaveResults)) last = count;
}

}  // namespace

int KvReadStressRecord(int IRS, int IELNO, std::vector<float>& RECORD) {
  // A buffer enlarged by an earlier call keeps its size, so reusing it can spare the second read
  // below.
  if (RECORD.size() < static_cast<size_t>(kRecordWords)) RECORD.assign(kRecordWords, 0.0f);
  const std::array<int32_t, 2> key{IRS, IELNO};
  int32_t nwg = 0, ierr = 0;
  GRES73("RVSTRESS", nwg, key, 2, RECORD, static_cast<int32_t>(RECORD.size()), ierr);
  if (ierr == kRecLongerThanBuffer) {
    // Cut: make room for the whole record as its length word gives it.
    const int length = WordInt(RECORD, 0);
    // The bounds keep a bad length word from sizing the allocation; the caller then gets the
    // status of the cut read. A length word of 1000 passes and gives room for 1001 words.
    if (length < 6 || length > kMaxStressWords) return ierr;
    RECORD.assign(static_cast<size_t>(length) + 1, 0.0f);
    GRES73("RVSTRESS", nwg, key, 2, RECORD, static_cast<int32_t>(RECORD.size()), ierr);
  }
  return ierr;
}

namespace {

// The run's static load case among the RDRESREF records into REF; false,
// with STATUS 1, when there are none, one cannot be read, or the case is
// not there or not real (the run then checks without static stresses).
bool FindStaticCase(std::vector<float>& ref, int& STATUS) {
  RunAreas& a = FatigueState().areas;
  int32_t nrec = 0, nref = 0, ierr = 0;
  std::array<int32_t, 3> iref{};
  GNRC73("RDRESREF", nrec, iref, nref, ierr);
  if (ierr != 0 || nrec < 1) {
    MSGPUT("No RDRESREF cards found on the interface file");
    MSGADD(0, ".");
    MSGPUT(" ");
    MSGUSE(2);
    STATUS = 1;
    return false;
  }
  // The result cases are keyed by their numbers; numbers the file skips
  // hold no record.
  int found = 0;
  // The larger bound reaches cases numbered above the record count: with 3 records and a first
  // reference value of 7, cases 1 to 7 are tried.
  const int last = std::max<int>(nrec, iref[0]);
  for (int i = 1; i <= last; ++i) {
    const int rst = ReadResultCase(i, ref);
    if (rst == kNoRecord || rst == kOutsideTable) continue;
    if (rst != 0) {
      MSGPUT("Error reading result case information from");
      MSGADD(1, "RDRESREF cards in subroutine Kvstar.");
      MSGPUT(" ");
      MSGUSE(2);
      STATUS = 1;
      return false;
    }
    // The match is on the number inside the record, not on its key. The break leaves that record
    // in ref, where KVSTAR reads its case numbers.
    if (WordInt(ref, 1) == a.I(runint::kStaticCase)) {
      found = i;
      break;
    }
  }
  if (found == 0 || !RealCase(ref)) {
    // KVSTOM reads this switch again after the call to learn whether static stresses still count.
    // The read failures above leave it set.
    a.L(runlog::kStaticStress) = false;
    STATUS = 1;
    return false;
  }
  return true;
}

// The static stress record of element IELNO in RESULTCASE: a combination
// of real cases term by term, else the case's own record; empty when none
// can be read.
std::vector<float> StaticRecord(int resultCase, int IELNO) {
  std::vector<float> sum, term;
  std::vector<float> cmb(kRecordWords, 0.0f);
  int32_t ncw = 0, cerr = 0;
  GRES73("RDRESCMB", ncw, std::array<int32_t, 1>{resultCase}, 1, cmb, kRecordWords, cerr);
  if (cerr == 0) {
    // Term k takes its case from word 4 + 3k and its factor from word 5 + 3k. The cap is 68 terms,
    // whose last factor is word 206, inside the 210 words.
    const int terms = std::clamp(WordInt(cmb, 3), 0, (kRecordWords - 4) / 3);
    std::vector<float> tref;
    for (int k = 0; k < terms; ++k) {
      const int rc = WordInt(cmb, 4 + 3 * k);
      const float factor = cmb[static_cast<size_t>(5 + 3 * k)];
      if (ReadResultCase(rc, tref) != 0 || !RealCase(tref)) continue;
      if (KvReadStressRecord(WordInt(tref, 1), IELNO, term) != 0) continue;
      const size_t words = static_cast<size_t>(std::clamp(WordInt(term, 0), 0, static_cast<int>(term.size())));
      // The first usable term sets the size of the sum and gives its five leading words, which
      // hold the length and the stress definition reference and so are neither summed nor scaled.
      if (sum.empty()) {
        sum.assign(words, 0.0f);
        std::copy(term.begin(), term.begin() + 5, sum.begin());
      }
      // Factors 1.2 and 0.5 on values 10 and 4 give 14. A later term that is longer adds just the
      // words that fit.
      for (size_t w = 5; w < std::min(words, sum.size()); ++w) sum[w] += factor * term[w];
    }
  } else if (KvReadStressRecord(resultCase, IELNO, term) == 0) {
    sum = term;
  }
  return sum;
}

}  // namespace

void KVSTAR(int IELNO, int ITYP, int NPT, int ICAT, int IHPNT, int ISURF, std::span<const float, 3> KFAC,
            std::span<const int32_t> IPNT, std::span<float> STA, std::span<float> STC, int& STATUS) {
  (void)ITYP;
  STATUS = 0;
  RunAreas& a = FatigueState().areas;
  Chars<12> kindText;
  KvRunSetting(settings::kFatigueCheckPoints, kindText.span());
  // The kinds compared below are eight characters long, so longer text has to be cut to match
  // them.
  const std::string kind(kindText.view().substr(0, 8));
  int saved = 0, st = 0;
  RSCURD(saved);
  RSSELD(2, st);
  // Each return goes through this restore; one that skipped it would leave selection 2 active for
  // the caller. A saved number of 0 or less is not selected again.
  auto back = [&] {
    int s2 = 0;
    if (saved > 0) RSSELD(saved, s2);
  };
  if (!a.L(runlog::kStaticStress)) return back();

  std::vector<float> ref;
  if (!FindStaticCase(ref, STATUS)) return back();
  const int external = WordInt(ref, 2), resultCase = WordInt(ref, 1);

  std::vector<float> sum = StaticRecord(resultCase, IELNO);
  // The static case is left out of the check, with what could not be read.
  auto unreadable = [&] {
    MSGPUT("Error when reading RVSTRESS record for");
    MSGADD(1, "load case");
    MSGADI(1, resultCase);
    MSGADD(1, "(external load case");
    MSGADI(1, external);
    MSGADD(0, "). Static stresses is not included in");
    MSGADD(1, "fatigue evaluation");
    MSGUSE(2);
    STATUS = 1;
    return back();
  };
  if (sum.size() < 6) {
    return unreadable();
  }
  const float factor = a.R(runreal::kStaticLoadFactor);
  const int length = std::clamp(WordInt(sum, 0), 5, static_cast<int>(sum.size()));
  // Scaling starts at word 5 because the leading words are not stresses: word 4 is still needed as
  // the definition reference.
  for (int w = 5; w < length; ++w) sum[static_cast<size_t>(w)] *= factor;

  // The six tensor components of each stress point.
  std::array<int32_t, 20> codes{};
  int32_t rdref = WordInt(sum, 4), ncodes = 0, vst = 0;
  VKTRRS("RDSTRESS", rdref, 20, codes, ncodes, vst);
  ncodes = std::clamp<int32_t>(ncodes, 0, 20);
  if (vst != 0 || ncodes < 1) {
    return unreadable();
  }
  std::array<int, 20> icodes{}, slots{};
  for (int c = 0; c < ncodes; ++c) icodes[static_cast<size_t>(c)] = codes[static_cast<size_t>(c)];
  int kept = 0, ist = 0;
  IXLOW7(icodes, ncodes, kept, slots, ist);
  std::array<int32_t, 20> map{};
  for (int c = 0; c < ncodes; ++c) map[static_cast<size_t>(c)] = slots[static_cast<size_t>(c)];
  // Dividing first gives the whole number of points, each then widened or narrowed to six
  // components: length 77 with 9 codes is 8 points, so 8 * 6 + 5 = 53.
  const int nfield = (length - 5) / ncodes * 6 + 5;
  const size_t room = static_cast<size_t>(std::max(nfield, 5 + 6 * 27)) + 1;
  std::vector<float> sext(room), sscf(room), slt(room), tmat(9 * 28), out(room), hout(12);
  int type = 0;
  const bool hotspots = kind == "HOTSPOTS";
  // A hot-spot point is located through its hot spot, the run's current record.
  const int hotRecord = hotspots ? a.I(runint::kCheckedRecord) : 0;
  // This is the path the wave load cases take. A static case has no direction or frequency, so
  // both are given as 1, with complex flag 0.
  KVGLB(true, type, 1, 1, ncodes, 0, std::span<const int32_t>(map.data(), static_cast<size_t>(ncodes)), kRecordWords,
        nfield, kind, IHPNT, hotRecord, KFAC, sum, sext, sscf, slt, tmat);

  const bool mean = ICAT == 2 && (kind == "MID-PLAN" || kind == "MEMBRANE");
  // The cap keeps the writes within stress blocks of six values for each of ten positions.
  const int npos = std::clamp(a.I(runint::kCheckPoints), 0, kStaticPositions);
  const std::array<int, 6> six{1, 2, 3, 4, 5, 6};
  // Called for the fatigue stresses and then perhaps for the component stresses; clearing both
  // buffers keeps the first set's values out of the second.
  auto place = [&](std::span<const float> set, std::span<float> target) {
    int face = ISURF, est = 0;
    std::fill(out.begin(), out.end(), 0.0f);
    std::fill(hout.begin(), hout.end(), 0.0f);
    KVEXTR(1, 1, 6, 0, kind, hotRecord, face, IHPNT, nfield, set, out, hout, est);
    for (int j = 1; j <= npos && static_cast<size_t>(j) <= IPNT.size(); ++j) {
      std::array<float, 6> v{};
      const int c = IPNT[static_cast<size_t>(j - 1)];
      auto at = [&](int point, int comp) {
        // Points count from 1 and components from 0, so point 3, component 2 is word 14. A point
        // outside the buffer gives 0.
        const size_t k = static_cast<size_t>(6 * (point - 1) + comp);
        return point >= 1 && k < out.size() ? out[k] : 0.0f;
      };
      for (int comp = 0; comp < 6; ++comp) {
        // A hot spot has one extrapolated tensor, used for each position. The mean pairs a point
        // with the one NPT / 2 further on: with NPT 8, point 3 is averaged with point 7.
        if (hotspots) v[static_cast<size_t>(comp)] = hout[static_cast<size_t>(comp)];
        else if (mean) v[static_cast<size_t>(comp)] = 0.5f * (at(c, comp) + at(c + NPT / 2, comp));
        else v[static_cast<size_t>(comp)] = at(c, comp);
      }
      int zst = 0;
      ZERWRK(v, 6, 6, six, 0, 6, target.subspan(static_cast<size_t>(6 * (j - 1)), 6), zst);
    }
  };
  place(sext, STA);
  if (a.L(runlog::kLongTerm) && (a.L(runlog::kVtfDuringRun) || a.L(runlog::kSaveResults))) {
    place(slt, STC);
    int cst = 0;
    // STC has to be filled first, as the component values are derived from it.
    KVSTCO(STC, cst);
  }
  back();
}

// The hot-spot path calls this directly too, with component stresses extrapolated from the two
// read-out points, so it relies on nothing local to KVSTAR.
void KVSTCO(std::span<const float> STC, int& STATUS) {
  STATUS = 0;
  RunAreas& a = FatigueState().areas;
  FatigueWorkArrays& w = FatigueWork();
  int first = 1, last = 0;
  ComponentRange(first, last);
  const int npos = std::clamp(a.I(runint::kCheckPoints), 0, kStaticPositions);
  for (int p = 1; p <= npos; ++p) {
    std::array<double, 6> t{};
    std::array<float, 6> f{};
    for (int k = 0; k < 6; ++k) {
      f[static_cast<size_t>(k)] = STC[static_cast<size_t>(6 * (p - 1) + k)];
      t[static_cast<size_t>(k)] = f[static_cast<size_t>(k)];
    }
    std::array<double, 3> sp{};
    Matrix3 dirs{};
    KVPRIN(t, sp, dirs);
    for (int c = first; c <= last; ++c) {
      const int code = a.I(runint::kLongTermNumbers + c - 1);
      // A code outside 1 to 10 stores this zero. Tensor codes start at 3, so code 5 takes f[2].
      float v = 0.0f;
      if (code == 1) v = static_cast<float>(sp[0]);
      else if (code == 2) v = EquivalentStress(f);
      else if (code >= 3 && code <= 8) v = f[static_cast<size_t>(code - 3)];
      else if (code == 9) v = static_cast<float>(sp[1]);
      else if (code == 10) v = static_cast<float>(sp[2]);
      // STACMP may be unallocated or smaller than the run's counts; values without a place in it
      // are dropped.
      if (w.STACMP.allocated && p <= w.STACMP.extent[0] && c <= w.STACMP.extent[1]) w.STACMP(p, c) = v;
    }
  }
}

}  // namespace korvel
