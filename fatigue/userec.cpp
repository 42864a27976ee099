// USE records of a run and the table of its highest usage factors.
#include "fatigue/userec.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "fatigue/engine.h"
#include "fatigue/runsettings.h"
#include "foundation/messages/msg.h"
#include "foundation/text/chars.h"
#include "foundation/text/padded.h"
#include "modeldir/records.h"
#include "frame/runset.h"
#include "qb/src/accessors.h"
#include "qb/src/dynarray.h"
#include "qb/src/fieldname.h"
#include "qb/src/jcon.h"
#include "qb/src/keysort.h"
#include "qb/src/records.h"
#include "qb/src/settings.h"
#include "qb/src/store.h"

namespace korvel {
namespace {

// Writes one USE record for each checked element or hot-spot point and, when the run ends, turns
// the records into a table of the highest usage factors. KVUSEW adds a record and raises the
// running maxima, both in the caller's accumulators and in the stored settings. KVRWST reads those
// settings to decide whether the records need ranking. If they do, StoreNormalisedKeys has to
// write the keys before FailureLines walks the key index. The USE table can hold records of
// several runs, so the walks compare USE.RUN with the run's own record number.
YxField Use(std::string_view letters) { return FatigueField(2, "USE." + std::string(letters)); }

template <std::size_t N>
void PutText(const YxField& f, int iarec, std::string_view text) {
  Chars<N> t(text);
  int n = static_cast<int>(N);
  QBFC1(JPUT, f.tab, iarec, f.fld, t.span(), n);
}
void PutReal(const YxField& f, int iarec, float v) { QBFR1(JPUT, f.tab, iarec, f.fld, v); }
void PutInt(const YxField& f, int iarec, int32_t v) { QBFI1(JPUT, f.tab, iarec, f.fld, v); }
void PutReals(const YxField& f, int iarec, std::span<float> v) {
  int n = static_cast<int>(v.size());
  QBFRA1(JPUT, f.tab, iarec, f.fld, v, n, n);
}

// The normalised key of VALUE against MAX: |trunc(value / max x 1e9)| in
// single precision, held within the integer range.
int32_t NormalisedKey(float value, float max) {
  if (max == 0.0f) return 0;
  const float scaled = std::trunc(value / max * 1.0e9f);
  const float magnitude = std::fabs(scaled);
  // The negated test also catches NaN, which compares false with everything. 2147483647.0f is
  // rounded to 2147483648 in single precision, so a value that passes the test fits the integer. A
  // usage of 0.5 against a maximum of 2 gives 250000000.
  if (!(magnitude < 2147483647.0f)) return 2147483647;
  return static_cast<int32_t>(magnitude);
}

// The point text of a USE.HTP value.
std::string_view PointText(int32_t htp) {
  switch (htp / 10000) {
    case 1: return "Hotspot ";
    case 2: return "Intp1t/2";
    case 3: return "Intp3t/2";
    default: return "";
  }
}

// One line of the table: the fields of PATTERN filled with the texts and
// the value in order.
void Line(std::string_view pattern, std::initializer_list<std::string_view> before, float value,
          std::initializer_list<std::string_view> after) {
  MSGPUT(pattern);
  for (std::string_view t : before) MSGCHR(t);
  MSGREA(value);
  for (std::string_view t : after) MSGCHR(t);
  MSGUSE(0);
}

// What the table shows of one USE record.
struct Shown {
  std::string name, point;
  float usage = 0;
};

// The element name is read first and is the whole answer for a member run. For hot spots it is
// replaced by the hot spot's own name when USE.HOT points at an existing HOT record; otherwise, as
// with the default hotRecord of -1, the element name stays.
Shown Read(int iarec, bool hotspots) {
  Shown s;
  Chars<8> mem;
  int n = 8;
  const YxField fm = Use("MEM"), fr = Use("REA");
  QBFC1(JGET, fm.tab, iarec, fm.fld, mem.span(), n);
  QBFR1(JGET, fr.tab, iarec, fr.fld, s.usage);
  Chars<8> left(mem.view());
  STRMOD(left.span(), "Left");
  s.name = std::string(left.view());
  if (!hotspots) return s;
  int32_t hot = -1, htp = 0;
  const YxField fh = Use("HOT"), fp = Use("HTP");
  QBFI1(JGET, fh.tab, iarec, fh.fld, hot);
  QBFI1(JGET, fp.tab, iarec, fp.fld, htp);
  s.point = std::string(PointText(htp));
  const YxField nme = FatigueField(2, "HOT.NME");
  int records = 0;
  if (nme.ok) QBNREC(nme.tab, records);
  if (records > 0 && hot > 0 && QBRECX(hot, nme.tab)) {
    Chars<12> name;
    int nc = 12;
    QBFC1(JGET, nme.tab, hot, nme.fld, name.span(), nc);
    STRMOD(name.span(), "Left");
    s.name = std::string(name.view());
  }
  return s;
}

// Stores in RUN.RWS of the run record the addresses of the run's USE
// records in the order they were written, so that the run's print can say how
// many elements or hot-spot points the run checked. A failed allocation of
// the list leaves the list empty; the results themselves stay as they are.
void StoreCheckedRecords(const YxField& run, int RUNREC) {
  const YxField rws = FatigueField(2, "RUN.RWS");
  if (!rws.ok || RUNREC < 1) return;
  std::vector<int32_t> records;
  for (int iarec = JNOADR;;) {
    QBADAD(run.tab, JALLNX, iarec);
    if (iarec == JNOADR) break;
    int32_t owner = 0;
    QBFI1(JGET, run.tab, iarec, run.fld, owner);
    if (owner == RUNREC) records.push_back(iarec);
  }
  // The old list is deleted before the test for an empty one, so a run without USE records ends up
  // with no list instead of an earlier one.
  DEDYDL(rws.tab, RUNREC, rws.fld);
  if (records.empty()) return;
  int n = static_cast<int>(records.size());
  DEDYIA(JPUT, rws.tab, RUNREC, rws.fld, 1, n, records);
}

}  // namespace

void KVUSEW(const UseRecordInput& in, UseAccumulators& acc) {
  ScopedDirectory dir(2);
  const YxField rea = Use("REA");
  if (!dir.ok() || !rea.ok) return;
  int iarec = JNOADR, st = 0;
  QBRECN(rea.tab, iarec, st);
  // The record must exist before anything is counted: when its creation fails, the accumulators
  // and the stored maxima stay unchanged.
  if (st != 0 || iarec < 1) return;
  float criterion = 0;
  KvRunSetting(settings::kDamageFailureCriterion, criterion);
  // Magnitudes are compared because a negative usage marks an exceeded Euler stress (see
  // FailureLines). The test is strict, so among equal magnitudes the earliest record stays the
  // worst one, and a usage of 0 does not set worstRecord.
  if (std::fabs(in.usage) > acc.maxUsage) {
    acc.maxUsage = std::fabs(in.usage);
    acc.worstRecord = iarec;
    float stored = 0;
    settings::kMaxFactor.get(stored);
    // The stored maximum is read back and changed here only upwards, since it may already hold
    // more than this accumulator.
    if (acc.maxUsage > stored) settings::kMaxFactor.set(acc.maxUsage);
  }
  if (in.usage >= criterion) ++acc.failures;
  if (std::fabs(in.seaUsage) > acc.maxSeaUsage) {
    acc.maxSeaUsage = std::fabs(in.seaUsage);
    float stored = 0;
    settings::kMaxSeaUsageFactor.get(stored);
    if (acc.maxSeaUsage > stored) settings::kMaxSeaUsageFactor.set(acc.maxSeaUsage);
  }
  if (PaddedTrim(in.kind) == "JOINT") PutText<8>(Use("JNT"), iarec, in.joint);
  PutText<8>(Use("MEM"), iarec, in.element);
  PutText<8>(Use("RES"), iarec, in.resultCase);
  PutReal(rea, iarec, in.usage);
  PutReal(Use("CYC"), iarec, in.cycles);
  PutInt(Use("POS"), iarec, in.position);
  // PutReals takes a span of writable floats while the input is const, so the arrays are copied
  // first, here and for k and t.
  std::array<float, 3> weibull = in.weibull;
  PutReals(Use("WBU"), iarec, weibull);
  Chars<8> kind(in.checkPoints.substr(0, std::min<std::size_t>(8, in.checkPoints.size())));
  // The cut to eight characters above has to come first: a name such as "MID-PLANE" matches
  // "MID-PLAN" only after it. For category 5 both kinds are stored as "STRS-PNT".
  if ((kind == "MID-PLAN" || kind == "MEMBRANE") && in.category == 5) kind = Chars<8>("STRS-PNT");
  PutText<8>(Use("FCP"), iarec, kind.view());
  PutInt(Use("SRF"), iarec, in.surface);
  PutInt(Use("RUN"), iarec, in.runRecord);
  PutInt(Use("HOT"), iarec, in.hotRecord);
  // Point 2 of hot spot number 37 is stored as 20037. PointText and KvUsageTiesInOrder split the
  // value by 10000 again, so the number must stay below 10000 or it would change the point.
  PutInt(Use("HTP"), iarec, in.point * 10000 + in.hotNumber);
  PutText<16>(Use("SNC"), iarec, in.snCurve);
  std::array<float, 3> k = in.kFactors;
  PutReals(Use("SCF"), iarec, k);
  std::array<float, 10> t = in.thickness;
  PutReals(Use("THC"), iarec, t);
  PutReal(Use("SSU"), iarec, in.seaUsage);
  // The normalised keys are computed at the end of a run that failed; until
  // then (and for good in a run that passed) they are 0, not what the new
  // record happened to hold.
  PutInt(Use("INT"), iarec, 0);
  PutInt(Use("SSI"), iarec, 0);
  PutReal(Use("SSC"), iarec, in.seaCycles);
  PutInt(Use("SSM"), iarec, in.seaState);
  PutInt(Use("SSP"), iarec, in.seaPosition);
}

namespace {

// The heading of the table of highest usage factors, with the failure
// criterion DFC.
void HighestUsageHeading(bool hotspots, float dfc) {
  if (hotspots) {
    MSGPUT(" ");
    MSGPUT("-------------------------------------------------------");
    MSGPUT("|       H I G H E S T  U S A G E  F A C T O R S       |");
    MSGPUT("|-----------------------------------------------------|");
    MSGPUT("|  **FAIL** = Usage Factor > $$.$$$                   |");
    MSGPUT("|.....................................................|");
    MSGPUT("|  Hotspot       Point         Usage     Conclusion   |");
    MSGPUT("|  Name                        Factor                 |");
    MSGPUT("|-----------------------------------------------------|");
  } else {
    MSGPUT(" ");
    MSGPUT("--------------------------------------------");
    MSGPUT("|  H I G H E S T  U S A G E  F A C T O R S  |");
    MSGPUT("|-------------------------------------------|");
    MSGPUT("|  **FAIL** = Usage Factor > $$.$$$         |");
    MSGPUT("|...........................................|");
    MSGPUT("|  Member          Usage       Conclusion   |");
    MSGPUT("|                  Factor                   |");
    MSGPUT("|-------------------------------------------|");
  }
  // The criterion fills the one "$$.$$$" field among the lines put above, so it has to be given
  // before MSGUSE issues them.
  MSGREA(dfc);
  MSGUSE(0);
}

// Gives the run's own USE records their normalised keys, wherever they
// stand in the table: runs deleted and made again leave records of several
// runs interleaved.
void StoreNormalisedKeys(const YxField& ikey, const YxField& run, const YxField& rea, const YxField& ssu,
                         const YxField& ssi, int RUNREC, float MAXU, float MAXSU) {
  // MEMBER is still OFF when this method returns; KVRWST sets it ON again before FailureLines
  // reads the index.
  YGUSEF("MEMBER", "OFF");
  for (int iarec = JNOADR;;) {
    QBADAD(ikey.tab, JALLPV, iarec);
    if (iarec == JNOADR) break;
    int32_t owner = 0;
    QBFI1(JGET, run.tab, iarec, run.fld, owner);
    if (owner != RUNREC) continue;
    float u = 0, su = 0;
    QBFR1(JGET, rea.tab, iarec, rea.fld, u);
    QBFR1(JGET, ssu.tab, iarec, ssu.fld, su);
    // A negative usage marks an exceeded Euler stress. Replaced by -2 * MAXU it gets the key
    // 2000000000, above the 1000000000 of a usage equal to MAXU, so such records come first in the
    // table.
    if (u < 0.0f) u = -2.0f * MAXU;
    int32_t key = NormalisedKey(u, MAXU), seaKey = NormalisedKey(su, MAXSU);
    QBFI1(JPUT, ikey.tab, iarec, ikey.fld, key);
    QBFI1(JPUT, ssi.tab, iarec, ssi.fld, seaKey);
  }
}

// The lines of the run's failed records, from the highest key down (equal
// keys by element or hot spot), and the record shown when none failed: the
// first, of a hot spot its own point. Returns the number of failures.
int FailureLines(const YxField& ikey, const YxField& run, int n, int RUNREC, bool hotspots, float mf, float dfc,
                 Shown& worst, std::string_view& conclusion) {
  int failures = 0;
  bool kept = false;
  std::vector<int32_t> records;
  // The index covers the records of every run in rising key order, so counting down from n meets
  // the highest key first. For that, n must be the record count of the whole table, not that of
  // the run.
  for (int k = n; k >= 1; --k) {
    int iarec = JNOADR;
    QBADIX(ikey.tab, ikey.fld, JNONE, k, iarec);
    if (iarec < 1) continue;
    int32_t owner = 0;
    QBFI1(JGET, run.tab, iarec, run.fld, owner);
    if (owner == RUNREC) records.push_back(iarec);
  }
  KvUsageTiesInOrder(records, "INT", hotspots);
  for (const int32_t iarec : records) {
    const Shown s = Read(iarec, hotspots);
    const std::string_view c = s.usage > dfc ? "**Fail**" : "  Pass  ";
    if (s.usage > dfc) {
      ++failures;
      if (hotspots) {
        // The layout follows the stored maximum mf, not the usage of the line, so the decimal
        // points of the table stay in one column. Above 9999.99 (99999.99 for members) the field
        // gives up four decimals for four more digits before the point.
        Line(mf > 9999.99f ? "|  $$$$$$$$   |  $$$$$$$$  |$$$$$$$$.$ |  $$$$$$$$$$  |"
                           : "|  $$$$$$$$   |  $$$$$$$$  |$$$$.$$$$$ |  $$$$$$$$$$  |",
             {s.name, s.point}, s.usage, {c});
      } else {
        Line(mf > 99999.99f ? "|  $$$$$$$$   | $$$$$$$$$.$ |  $$$$$$$$$$   |"
                            : "|  $$$$$$$$   | $$$$$.$$$$$ |  $$$$$$$$$$   |",
             {s.name}, s.usage, {c});
      }
    }
    // StoreNormalisedKeys changed the key but not USE.REA, so the usage read here still has its
    // sign and tells an Euler failure from a high usage.
    if (s.usage < 0.0f) {
      ++failures;
      MSGPUT(hotspots ? "   |  $$$$$$$$   |  $$$$$$$$  |** Euler stress exceeded *|"
                      : "|  $$$$$$$$   | ** Euler stress exceeded ** |");
      MSGCHR(s.name);
      if (hotspots) MSGCHR(s.point);
      MSGUSE(0);
    }
    const bool candidate = !hotspots || s.point == PointText(10000);
    if (!kept && candidate) {
      kept = true;
      worst = s;
      // c views a string literal, so the conclusion stays valid after the loop and after the
      // return.
      conclusion = c;
    }
  }
  return failures;
}

}  // namespace

// The sort values of the records are read before the sort, so the comparison needs no table
// access, and the result is written back into RECORDS. A field that does not resolve leaves its
// value at 0 or empty; records that tie on everything keep their given order through stable_sort.
void KvUsageTiesInOrder(std::vector<int32_t>& records, std::string_view letters, bool hotspots) {
  const YxField key = Use(letters), mem = Use("MEM"), htp = Use("HTP");
  struct Keyed {
    int32_t key = 0, number = 0, point = 0;
    std::string name;
    int32_t rec = 0;
  };
  std::vector<Keyed> keyed;
  keyed.reserve(records.size());
  for (const int32_t rec : records) {
    Keyed k;
    k.rec = rec;
    if (key.ok) QBFI1(JGET, key.tab, rec, key.fld, k.key);
    if (hotspots) {
      int32_t code = 0;
      if (htp.ok) QBFI1(JGET, htp.tab, rec, htp.fld, code);
      k.number = code % 10000;
      k.point = code / 10000;
    } else if (mem.ok) {
      Chars<8> name;
      int n = 8;
      QBFC1(JGET, mem.tab, rec, mem.fld, name.span(), n);
      k.name = std::string(PaddedTrim(name.view()));
    }
    keyed.push_back(std::move(k));
  }
  const auto digits = [](const std::string& t) {
    return !t.empty() && t.find_first_not_of("0123456789") == std::string::npos;
  };
  std::stable_sort(keyed.begin(), keyed.end(), [&](const Keyed& a, const Keyed& b) {
    if (a.key != b.key) return a.key > b.key;
    if (hotspots) return a.number != b.number ? a.number < b.number : a.point < b.point;
    if (digits(a.name) && digits(b.name) && a.name.size() != b.name.size()) return a.name.size() < b.name.size();
    return a.name < b.name;
  });
  for (std::size_t i = 0; i < keyed.size(); ++i) records[i] = keyed[i].rec;
}

namespace {

// The run's messages (RUN.MSG lines) after the table.
void RunMessages(const YxField& msg, int RUNREC) {
  int lines = 0;
  DEDYLA(msg.tab, RUNREC, msg.fld, lines);
  for (int i = 1; i <= lines; ++i) {
    Chars<60> text;
    int got = 1;
    DEDYAC(JGET, msg.tab, RUNREC, msg.fld, i, got, text.span(), 60);
    // A line that cannot be read ends the listing. The blank line is put after this test, so it
    // appears only when a first message follows it.
    if (got < 1) break;
    if (i == 1) MSGPUT(" ");
    MSGPUT(text.view());
    MSGUSE(0);
  }
}

// How the results of run RUNNAME are printed.
void PrintHint(const Chars<8>& runName) {
  // STRMOD shifts the name in place and runName is const, so a copy is adjusted. trimmed() then
  // drops the padding that would leave a gap in the printed command.
  Chars<8> name(runName.view());
  STRMOD(name.span(), "Left");
  MSGPUT(" ");
  MSGPUT("To print the results from the run");
  MSGADD(1, name.trimmed());
  MSGADD(0, ", use command:");
  MSGUSE(0);
  MSGPUT("PRINT FATIGUE-CHECK-RESULTS");
  MSGADD(1, name.trimmed());
  MSGADD(1, "and");
  MSGADD(1, "select sorting method.");
  MSGUSE(0);
}

}  // namespace

void KVRWST(std::string_view KIND, int RUNREC, int /*NFAIL*/, int IAMAX, float& MAXU, float& MAXSU, bool QUIET) {
  ScopedDirectory dir(2);
  const bool hotspots = PaddedTrim(KIND) == "HOTSPOTS";
  Chars<8> runName;
  Chars<16> checkType;
  KvRunSetting(settings::kRunName, runName.span());
  KvRunSetting(settings::kCheckType, checkType.span());
  float mf = 0, ms = 0, dfc = 0;
  settings::kMaxFactor.get(mf);
  // MAXU and MAXSU are raised before the field checks below, so the caller gets the stored maxima
  // even when this method returns early.
  if (mf > MAXU) MAXU = mf;
  settings::kMaxSeaUsageFactor.get(ms);
  if (ms > MAXSU) MAXSU = ms;
  KvRunSetting(settings::kDamageFailureCriterion, dfc);

  const YxField ikey = Use("INT"), run = Use("RUN"), ssu = Use("SSU"), ssi = Use("SSI"), rea = Use("REA");
  if (!dir.ok() || !ikey.ok || !run.ok) return;
  int n = 0;
  QBNREC(ikey.tab, n);
  // MAXU is the divisor of the keys. When no usage differs from zero, 100 stands in for it, and
  // the caller sees that 100 as well.
  if (MAXU == 0.0f) MAXU = 100.0f;

  HighestUsageHeading(hotspots, dfc);

  const YxField msg = FatigueField(2, "RUN.MSG"), nfl = FatigueField(2, "RUN.NFL");
  bool storeCount = true;
  int failures = 0;
  if (n == 0) {
    MSGPUT(" ");
    MSGPUT(hotspots ? "Each hotspot checked has zero damage and fatigue lifes are  "
                    : "Each element checked has zero damage and fatigue lifes are  ");
    MSGPUT("infinite. Are you sure your Wave/SN/Scf data are correct?");
    MSGUSE(0);
    YGUSEF("MEMBER", "ON");
    // An empty USE table leaves RUN.NFL as it was.
    storeCount = false;
  } else {
    Shown worst;
    std::string_view conclusion = "  Pass  ";
    // With a criterion of 1.0 and a stored maximum of 0.8 the ranking is skipped: the new records
    // keep the key 0 from KVUSEW, and the table shows the name of record IAMAX with 0.8. A maximum
    // equal to the criterion takes the other branch.
    if (dfc > mf) {
      if (IAMAX > 0) worst = Read(IAMAX, hotspots);
      worst.usage = mf;
    } else {
      StoreNormalisedKeys(ikey, run, rea, ssu, ssi, RUNREC, MAXU, MAXSU);
      YGUSEF("MEMBER", "ON");
      failures = FailureLines(ikey, run, n, RUNREC, hotspots, mf, dfc, worst, conclusion);
    }
    if (failures == 0) {
      if (hotspots)
        Line("|  $$$$$$$$   |  $$$$$$$$ | $.$$$$$$$$$ | $$$$$$$$$$  |", {worst.name, worst.point}, worst.usage,
             {conclusion});
      else Line("|  $$$$$$$$   | $.$$$$$$$$$ |  $$$$$$$$$$   |", {worst.name}, worst.usage, {conclusion});
    }
  }
  if (n != 0) {
    MSGPUT(hotspots ? "-------------------------------------------------------"
                    : "---------------------------------------------");
    MSGUSE(0);
    if (failures == 0) {
      MSGPUT(" ");
      MSGPUT(hotspots ? "All hotspots in the check have passed" : "All elements in the check have passed");
      MSGADD(1, "without fatigue failure");
      MSGUSE(0);
    }
  }
  // This comes before the QUIET return, so a quiet run gets its list of records too.
  StoreCheckedRecords(run, RUNREC);
  // The count is the one FailureLines took from the records, or 0 when the ranking was skipped.
  if (storeCount && !QUIET && nfl.ok && RUNREC > 0) {
    int32_t count = failures;
    QBFI1(JPUT, nfl.tab, RUNREC, nfl.fld, count);
  }
  if (msg.ok && RUNREC > 0) RunMessages(msg, RUNREC);
  if (QUIET) return;
  PrintHint(runName);
}

}  // namespace korvel
