// The list-filling callback of the main program's shared dialog lists.
#include <algorithm>
#include <array>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "envfat/frame.h"
#include "foundation/messages/msg.h"
#include "foundation/numerics/constants.h"
#include "foundation/state/module_state.h"
#include "foundation/text/padded.h"
#include "frame/fields.h"
#include "frame/superelements.h"
#include "modeldir/records.h"
#include "qb/src/accessors.h"
#include "qb/src/jcon.h"
#include "qb/src/records.h"
#include "resfile/records/gres.h"
#include "session/engine_hooks.h"
#include "session/listfill.h"
#include "session/modelcheck.h"
#include "session/run_positions.h"
#include "session/run_settings.h"
#include "session/transfer_model.h"
#include "ui/xs.h"

namespace korvel {
namespace {

// Width of the blank-padded list keys, and also of the texts in several fixed lists.
constexpr int kKeyLength = 30;

// The reading cursors of the record types the thickness walk reads, put
// back as they were when it ends, while KEEP.
class KeptCursors {
 public:
  // With keep false nothing is marked as held, and the destructor then leaves the cursors alone.
  explicit KeptCursors(bool keep) {
    if (!keep) return;
    for (std::size_t k = 0; k < kTypes.size(); ++k) held_[k] = RecordCursor(kTypes[k], at_[k]);
  }
  ~KeptCursors() {
    // Runs on an exception too, so a thickness walk that ends in bad_alloc still gets its cursors
    // put back. Types for which RecordCursor answered false are not touched.
    for (std::size_t k = 0; k < kTypes.size(); ++k)
      if (held_[k]) SetRecordCursor(kTypes[k], at_[k]);
  }
  KeptCursors(const KeptCursors&) = delete;
  KeptCursors& operator=(const KeptCursors&) = delete;

 private:
  static constexpr std::array<std::string_view, 3> kTypes{"GELMNT1", "GELREF1", "GELTH"};
  std::array<RecordCursorWords, 3> at_{};
  std::array<bool, 3> held_{};
};

// One set of work data shared by the list fills. A fill leaves its results in the arrays and its
// length in count, so the values must be put in the data buffer before another fill reuses them.
struct ListFillState {
  int count = 0;  // entries of the list filled last
  // Work arrays, kept between calls and remade only when a call needs
  // another size.
  std::vector<int32_t> ints;
  std::vector<float> reals;
  std::vector<char> texts;
  std::set<std::string> refusedOnce;  // lists said to need the engine
  // While a fill's reads are only counted: the list is not built and
  // nothing is put in the data buffer.
  bool charging = false;
  bool waited = false;  // KvListFillWaited
};

ListFillState& State() { return ModuleState<ListFillState, Lifetime::Model, ResetLayer::Session>::Get(); }

template <typename T>
void Size(std::vector<T>& v, std::size_t n) {
  // A vector of the right size keeps its old contents, so callers must go by the delivered count
  // and not by the size. Otherwise the old block is given up before the new one is requested,
  // which avoids copying and holding both. If resize throws, the vector is left empty and the next
  // call tries again.
  if (v.size() != n) {
    v.clear();
    v.shrink_to_fit();
    v.resize(n);
  }
}

// Pads with blanks to 30 characters and cuts anything longer.
std::string Key(std::string_view ident) {
  std::string k(ident);
  k.resize(kKeyLength, ' ');
  return k;
}

// One call: its list key and the outcome of its data-buffer writes.
struct Call {
  std::string ident;
  // A reference to the caller's status, so a Call must not outlive it. Two Calls made for
  // different keys can report into the same status.
  int& STATUS;

  // A failed write sets 1, and a later good write does not clear it.
  void Check(int xs) {
    if (xs != 0) STATUS = 1;
  }
  void Undefined() {
    if (State().charging) return;
    int xs = 0;
    XSPUND(Key(ident), xs);
    Check(xs);
  }
  // Lays the values end to end in columns of equal width, cutting long ones and padding short
  // ones: "Hotspot" at width 30 is followed by 23 blanks.
  void Texts(const std::vector<std::string>& values, int length) {
    std::string all;
    for (const std::string& v : values) {
      std::string t = v.substr(0, static_cast<std::size_t>(length));
      t.resize(static_cast<std::size_t>(length), ' ');
      all += t;
    }
    TextsFlat(all, static_cast<int>(values.size()), length);
  }
  // The text must hold n columns of length characters with no separators, so entry k starts at k *
  // length.
  void TextsFlat(std::string_view all, int n, int length) {
    if (State().charging) return;
    int32_t nput = 0;
    int xs = 0;
    XSPTVC(Key(ident), all, n, nput, xs, length);
    Check(xs);
  }
  void Reals(std::span<const float> v, int n) {
    if (State().charging) return;
    int32_t nput = 0;
    int xs = 0;
    XSPRVC(Key(ident), v, n, nput, xs);
    Check(xs);
  }
  void Ints(std::span<const int32_t> v, int n) {
    if (State().charging) return;
    int32_t nput = 0;
    int xs = 0;
    XSPIVC(Key(ident), v, n, nput, xs);
    Check(xs);
  }
};

void SayAllocation() {
  MSGPUT(" ");
  MSGUSE(0);
  MSGPUT("Error in dynamic allocation of arrays. Subroutine");
  MSGADD(1, "Kvclst");
  MSGUSE(2);
}

// The list needs the fatigue engine, which this program does not hold.
void Refuse(std::string_view ident, int& STATUS) {
  // The status is set at each refusal, but the message appears once per list until the state is
  // reset, because insert reports whether the name was new.
  STATUS = 1;
  if (!State().refusedOnce.insert(std::string(ident)).second) return;
  MSGPUT("The list");
  MSGADD(1, ident);
  MSGADD(1, "needs the fatigue engine, which is not part of this program.");
  MSGUSE(1);
}

// Counts in whichever directory is current; a field that does not resolve counts as 0 records.
int RecordCount(std::string_view field) {
  const YxField f = YxResolve(field);
  int n = 0;
  if (f.ok) QBNREC(f.tab, n);
  return n;
}

// The records of FIELD's table in directory DIR.
int CountIn(int dir, std::string_view field) {
  int saved = 0, ierr = 0;
  RSCURD(saved);
  // The directory has to be selected before RecordCount resolves the field, and the caller's
  // directory is put back before returning.
  RSSELD(dir, ierr);
  const int n = RecordCount(field);
  RSSELD(saved, ierr);
  return n;
}

// ---- the environment lists ----

struct EnvList {
  std::string_view ident;
  std::string_view option;   // of KVFENV
  bool run;                  // the current run's environment
  std::string_view failure;  // appended to the KVGENV failure report
};

// Lists may share an option and differ in form: "WavDirUse" and "WavDirUseSRD" both use "WaU", but
// the ending "SRD" makes EnvironmentList deliver texts in place of numbers.
constexpr std::array<EnvList, 8> kEnvLists{{
    {"SeaStates", "Sea", false, "for sea states list"},
    {"SeaWavDir", "SeW", true, "for current run sea states list"},
    {"AngFrq", "Frq", false, "for angular frequncy list"},
    {"WavDir", "Wav", false, ""},
    {"WavDirUse", "WaU", false, ""},
    {"WavDirUseSRD", "WaU", false, ""},
    {"WavDirRun", "WaR", true, "for current run wave direction list"},
    {"WavDirRunSRD", "WaR", true, ""},
}};

// The pointer leads into the constant table, so it stays valid; null means the name is not an
// environment list.
const EnvList* EnvListOf(std::string_view ident) {
  for (const EnvList& e : kEnvLists) {
    if (e.ident == ident) return &e;
  }
  return nullptr;
}

bool HeldFrequencies() {
  KvListWaveEnvironment env;
  return KvListEngine().waveEnvironment != nullptr && KvListEngine().waveEnvironment(env) &&
         env.frequencyCount != nullptr && *env.frequencyCount > 0;
}

// The check before an environment list ("WavDir" has none): false when the
// call ends here (the list marked undefined, or the failure reported).
bool EnvironmentReady(const EnvList& e, int nrun, Call& c) {
  const KvListHooks& h = KvListEngine();
  // Both hooks are needed, one to assemble the environment and one to read it back. A missing one
  // refuses the list before any records are read.
  if (h.buildWaveEnvironment == nullptr || h.waveEnvironment == nullptr) {
    Refuse(e.ident, c.STATUS);
    return false;
  }
  const bool frequencies = e.ident == "AngFrq";
  if (!frequencies) {
    // Lists of the current run have nothing to show while the model has no runs.
    if (e.run && nrun == 0) {
      c.Undefined();
      return false;
    }
    int saved = 0, ierr = 0;
    RSCURD(saved);
    // The FWD records are read from directory 1, so the caller's directory is saved first and put
    // back after the walk.
    RSSELD(1, ierr);
    const YxField prb = YxResolve("FWD.PRB"), sta = YxResolve("FWD.STA");
    bool any = false, unassigned = false;
    if (prb.ok) {
      // The walk begins with JNOADR, and QBADAD hands back JNOADR when there are no more records.
      for (int iarec = JNOADR;;) {
        QBADAD(prb.tab, JALLNX, iarec);
        if (iarec == JNOADR) break;
        float p = 0.0f;
        QBFR1(JGET, prb.tab, iarec, prb.fld, p);
        // A direction without probability is passed over before its sea state is looked at, so a
        // missing assignment there does not matter.
        if (!(p > 0.0f)) continue;
        any = true;
        // Starts as blanks, so a sea state field that does not resolve counts as unassigned.
        std::string name(8, ' ');
        int n = 8;
        if (sta.ok) QBFC1(JGET, sta.tab, iarec, sta.fld, std::span<char>(name), n);
        const std::string_view t = PaddedTrim(name);
        if (t.empty() || t == "$NONE" || t == "NONE") unassigned = true;
      }
    }
    RSSELD(saved, ierr);
    // One used direction without a sea state is enough to leave the list undefined: with
    // probabilities 0.5, 0.5 and 0 and names "A", "NONE" and blank, the second direction decides
    // it.
    if (!any || unassigned) {
      c.Undefined();
      return false;
    }
  }
  // Frequencies already held make the build unnecessary, and the probability and sea state checks
  // above do not apply to them.
  if (frequencies && HeldFrequencies()) return true;
  const int status = h.buildWaveEnvironment(e.run ? "GET" : "NON", true);
  // For the frequency list a build that reports an error is still good enough if it left
  // frequencies behind.
  if (status == 0 || (frequencies && HeldFrequencies())) return true;
  MSGPUT("Error in Kvgenv called from Kvclst");
  if (!e.failure.empty()) MSGADD(1, e.failure);
  MSGUSE(2);
  return false;
}

// The model's wave directions, in degrees, as its FWD records hold them
// (every direction, in record order): what "WavDir" offers while no wave
// environment has been assembled yet (a model just transferred, no run and
// no other direction list filled), since the environment's directions are
// these same records. False when the model holds none.
bool ModelDirections(Call& c) {
  int saved = 0, ierr = 0;
  RSCURD(saved);
  RSSELD(1, ierr);
  std::vector<float> degrees;
  // A failed directory selection skips the walk, as the records would otherwise be read from
  // whichever directory is current. The angles are stored in radians.
  if (const YxField ang = YxResolve("FWD.ANG"); ierr == 0 && ang.ok) {
    for (int iarec = JNOADR;;) {
      QBADAD(ang.tab, JALLNX, iarec);
      if (iarec == JNOADR) break;
      float a = 0.0f;
      QBFR1(JGET, ang.tab, iarec, ang.fld, a);
      degrees.push_back(a * kSingleDegreesPerRadian);
    }
  }
  RSSELD(saved, ierr);
  // With no directions nothing is put and the status is untouched, so Dispatch goes on to
  // EnvironmentList.
  if (degrees.empty()) return false;
  c.STATUS = 0;
  c.Reals(degrees, static_cast<int>(degrees.size()));
  return true;
}

void EnvironmentList(const EnvList& e, Call& c) {
  ListFillState& s = State();
  KvListWaveEnvironment env;
  KvListEngine().waveEnvironment(env);
  int count = 0;
  if (e.option == "Sea" || e.option == "SeW") count = env.seaStateCount;
  else if (e.option == "Frq") count = env.frequencyCount != nullptr ? *env.frequencyCount : 0;
  else count = env.directionCount != nullptr ? *env.directionCount : 0;
  // One slot more than the count: 12 directions get 13 slots. KVFENV therefore always has room to
  // spare here, leaves no values out and does not cut the environment's count. It also keeps the
  // arrays from being empty when the count is 0.
  const std::size_t n = static_cast<std::size_t>(std::max(count, 0)) + 1;
  const bool sea = e.option == "Sea" || e.option == "SeW";
  try {
    // Sea states are whole numbers and go to ints, the other lists to reals. KVFENV is handed both
    // arrays, but its option decides which one it writes.
    if (sea) Size(s.ints, n);
    else Size(s.reals, n);
  } catch (const std::bad_alloc&) {
    SayAllocation();
    c.STATUS = 2;
    return;
  }
  int nign = 0;
  KVFENV(e.option, static_cast<int>(n), s.count, s.reals, s.ints, nign);
  c.STATUS = 0;
  if (sea) {
    c.Ints(s.ints, s.count);
    return;
  }
  const bool texts = e.ident.ends_with("SRD");
  if (!texts) {
    c.Reals(s.reals, s.count);
    return;
  }
  // KVLATC is called only when there are directions to turn into texts.
  if (s.count < 1) return;
  std::vector<char> names((static_cast<std::size_t>(s.count) + 1) * 8, ' ');
  int nout = s.count;
  int st = 0;
  // KVLATC gets the degrees just listed and fills names in columns of 8 characters; the number it
  // reports replaces the count.
  KVLATC(e.ident == "WavDirUseSRD" ? "WUS" : "WRS", s.count + 1, nout, names, 8, s.reals, {}, st);
  s.count = nout;
  c.TextsFlat(std::string_view(names.data(), static_cast<std::size_t>(nout) * 8), nout, 8);
}

// ---- the run lists ----

struct RunList {
  std::string_view ident, kind;
};
// KvRunListsChanged walks this table too, so a run list added here is covered there as well.
constexpr std::array<RunList, 7> kRunLists{{{"ExeRuns", "Exe"},
                                            {"SavedExeRuns", "SEx"},
                                            {"SavedLtrRuns", "SEr"},
                                            {"EleRuns", "Ele"},
                                            {"HotRuns", "Hot"},
                                            {"SavedEleRuns", "SEl"},
                                            {"SavedHotRuns", "SHo"}}};

void RunNames(std::string_view kind, int nrun, Call& c) {
  ListFillState& s = State();
  if (kind == "SEl" || kind == "SHo") {
    // When the long-term hook answers true, the saved element and hotspot lists ask KVLRNC for the
    // "SEt" and "SHt" kinds; the list keys stay the same.
    if (KvListEngine().longTermVtf != nullptr && KvListEngine().longTermVtf()) kind = kind == "SEl" ? "SEt" : "SHt";
  }
  // nrun is the record count KVCLST took from the run table; one spare entry of 8 characters keeps
  // the array from being empty.
  const std::size_t n = static_cast<std::size_t>(std::max(nrun, 0)) + 1;
  try {
    Size(s.texts, n * 8);
  } catch (const std::bad_alloc&) {
    SayAllocation();
    c.STATUS = 2;
    return;
  }
  int st = 0;
  KVLRNC(kind, static_cast<int>(n), s.count, s.texts, 8, st);
  if (s.count < 1) c.Undefined();
  else c.TextsFlat(std::string_view(s.texts.data(), static_cast<std::size_t>(s.count) * 8), s.count, 8);
}

// ---- the attribute lists ----

int Larger(int a, int b) { return std::max(std::max(a, b), 0); }

void Attributes(std::string_view option, int length, Call& c) {
  ListFillState& s = State();
  const KvModelState& m = KvModel();
  const int elements = CountIn(2, "MEM.TYP");
  int size = 0;
  // The S-N curve, weld-normal-line and hot-spot lists: the table's record
  // count decides first.
  const bool counted = option != "Typ" && option != "Mat" && option != "Thc";
  if (option == "Typ") {
    // The larger of the model's own count and the number of elements is used, so the list has room
    // even if each element has a type of its own.
    size = Larger(m.elementTypes, elements);
  } else if (option == "Mat") {
    size = Larger(m.materials, elements);
  } else if (option == "Thc") {
    std::int32_t count = 0, nref = 0, ierr = 0;
    std::array<std::int32_t, 3> used{};
    GNRC73("GELTH", count, used, nref, ierr);
    // If the count from GNRC73 failed, only the model's stored number is used.
    size = Larger(m.thicknesses, ierr == 0 ? count : 0);
  } else {
    // S-N curves are kept where the environment library keeps them (the
    // directory current now); an element may name a library curve that
    // has no record, so the elements bound the list too.
    const int records = option == "Snc"                        ? RecordCount("SNC.NAM")
                        : (option == "Wnl" || option == "AWn") ? CountIn(2, "WNL.NME")
                                                               : CountIn(2, "HOT.NME");
    // An empty table ends the call here, before any list is built or charged.
    if (records == 0) {
      c.Undefined();
      return;
    }
    size = option == "Snc" ? Larger(records, elements) : records;
  }
  // The list is given room for one entry more than the count found; only
  // the entries it delivers are made.
  const std::size_t n = static_cast<std::size_t>(size) + 1;
  int st = 0;
  s.count = 0;
  // While charging, KvAttributeCharge stands in for the list itself, and count stays 0. The sizes
  // above are still worked out, so their reads take place as in a real fill.
  if (s.charging) {
    KvAttributeCharge(option);
    return;
  }
  try {
    // Only a thickness fill that was waited for needs the cursors put back. The object lives
    // inside the try block, so they are restored before the catch runs.
    KeptCursors cursors(option == "Thc" && s.waited);
    KvAttributeList(option, static_cast<int>(n), length, s.texts, s.reals, s.ints, s.count, st);
  } catch (const std::bad_alloc&) {
    SayAllocation();
    c.STATUS = 2;
    return;
  }
  // For the lists whose table was counted, an empty result marks the list undefined, and a failure
  // with entries present puts nothing.
  if (counted) {
    if (s.count < 1) {
      c.Undefined();
      return;
    }
    if (st != 0) return;
  }
  if (option == "Thc") c.Reals(s.reals, s.count);
  else
    c.TextsFlat(std::string_view(s.texts.data(), static_cast<std::size_t>(s.count) * static_cast<std::size_t>(length)),
                s.count, length);
}

// ---- fixed and run-settings lists ----

// The ten long-term stress components' codes, three characters each.
constexpr std::string_view kLongTermCodes = "Sp1SeqSxxSyySzzSxySzxSyzSp2Sp3";

// Eight entries are fixed and up to two follow, static stress before the amplitude point. The
// fifth depends on the list: "LtrPrbPrtPar" gets "Return Period" and "LtrRtnPrtPar" gets
// "Probability Level".
std::vector<std::string> LongTermParameters(bool probability, bool vtf) {
  std::vector<std::string> v{"Max Stress",
                             "Min Stress",
                             "Stress Amplitude",
                             "StaDyn Factor",
                             probability ? "Return Period" : "Probability Level",
                             "Exceedance",
                             "Weibull Scale",
                             "Weibull Shape"};
  if (KvListEngine().staticStress != nullptr && KvListEngine().staticStress()) v.emplace_back("Static Stress");
  if (vtf) v.emplace_back("Max Amplitude Point");
  return v;
}

// The probability exponents and return periods: through the list hooks
// when installed, else in the engine's run areas (at most five of each).
constexpr int kMaxSettings = 5;

bool RunAreasHeld() { return KvEngine().runInt != nullptr && KvEngine().runReal != nullptr; }

bool Exponents(std::vector<int32_t>& v) {
  const KvListHooks& h = KvListEngine();
  // The hooks count only as a pair. Getter and setter make the same test, so values are read from
  // and written to the same place.
  if (h.probabilityExponents != nullptr && h.setProbabilityExponents != nullptr) {
    v = h.probabilityExponents();
    return true;
  }
  if (!RunAreasHeld()) return false;
  // The stored count is held to 0 through 5 before it is used as a loop limit.
  const int n = std::clamp<int>(RsInt(runint::kProbabilityCount), 0, kMaxSettings);
  v.clear();
  for (int k = 0; k < n; ++k) v.push_back(RsInt(runint::kProbabilityExponents + k));
  return true;
}

// Without hooks this writes to the run areas with no check of its own, so it may be called only
// after Exponents has returned true. More than five values are cut to the first five.
void SetExponents(std::span<const int32_t> v) {
  const KvListHooks& h = KvListEngine();
  if (h.probabilityExponents != nullptr && h.setProbabilityExponents != nullptr) return h.setProbabilityExponents(v);
  const int n = std::min<int>(static_cast<int>(v.size()), kMaxSettings);
  RsInt(runint::kProbabilityCount) = n;
  for (int k = 0; k < n; ++k) RsInt(runint::kProbabilityExponents + k) = v[static_cast<std::size_t>(k)];
}

bool Periods(std::vector<float>& v) {
  const KvListHooks& h = KvListEngine();
  if (h.returnPeriods != nullptr && h.setReturnPeriods != nullptr) {
    v = h.returnPeriods();
    return true;
  }
  // The number of periods lies in the integer area and the periods in the real area, so both areas
  // must be present.
  if (!RunAreasHeld()) return false;
  const int n = std::clamp<int>(RsInt(runint::kReturnPeriodCount), 0, kMaxSettings);
  v.clear();
  for (int k = 0; k < n; ++k) v.push_back(RsReal(runreal::kReturnPeriods + k));
  return true;
}

void SetPeriods(std::span<const float> v) {
  const KvListHooks& h = KvListEngine();
  if (h.returnPeriods != nullptr && h.setReturnPeriods != nullptr) return h.setReturnPeriods(v);
  const int n = std::min<int>(static_cast<int>(v.size()), kMaxSettings);
  RsInt(runint::kReturnPeriodCount) = n;
  for (int k = 0; k < n; ++k) RsReal(runreal::kReturnPeriods + k) = v[static_cast<std::size_t>(k)];
}

// The lists that need no model data; false for another code.
bool FixedOrSettings(std::string_view ident, Call& c) {
  ListFillState& s = State();
  const KvListHooks& h = KvListEngine();
  if (ident == "HotStrPnt") {
    s.count = 3;
    c.Texts({"Hotspot", "1t/2", "3t/2"}, kKeyLength);
  } else if (ident == "VtfStrRngPar") {
    s.count = 5;
    c.Texts({"Stress Range", "Return Period", "Exceedance", "Weibull Scale q", "Weibull Shape h"}, kKeyLength);
  } else if (ident == "LtrPrbPrtPar" || ident == "LtrRtnPrtPar" || ident == "LtrPrbVtfPar" || ident == "LtrRtnVtfPar") {
    const std::vector<std::string> v = LongTermParameters(ident.starts_with("LtrPrb"), ident.ends_with("VtfPar"));
    s.count = static_cast<int>(v.size());
    c.Texts(v, kKeyLength);
  } else if (ident == "UsrPrbExp") {
    std::vector<int32_t> v;
    if (!Exponents(v)) return Refuse(ident, c.STATUS), true;
    // An empty setting is replaced by five defaults, which are stored first so that the list and
    // the settings agree. Only then is "Prob" put as well; values already set leave it alone.
    const bool defaults = v.empty();
    if (defaults) {
      v = {2, 4, 6, 7, 8};
      SetExponents(v);
    }
    s.count = static_cast<int>(v.size());
    c.Ints(v, s.count);
    if (defaults) {
      Call prob{"Prob", c.STATUS};
      prob.Ints(v, s.count);
    }
  } else if (ident == "UsrRtnPrd") {
    std::vector<float> v;
    if (!Periods(v)) return Refuse(ident, c.STATUS), true;
    if (v.empty()) {
      v = {0.5f, 1.0f, 5.0f, 10.0f, 100.0f};
      SetPeriods(v);
    }
    s.count = static_cast<int>(v.size());
    c.Reals(v, s.count);
    // Unlike "Prob" for the exponents, "RetPrd" is put on each fill, whether the periods are
    // defaults or not.
    Call ret{"RetPrd", c.STATUS};
    ret.Reals(v, s.count);
  } else if (ident == "LngTrmStrInp") {
    if (h.setLongTermInput == nullptr) return Refuse(ident, c.STATUS), true;
    // The engine and the dialog list receive the same 30 characters, ten codes of three.
    h.setLongTermInput(kLongTermCodes);
    s.count = 10;
    c.TextsFlat(kLongTermCodes, 10, 3);
  } else if (ident == "LngTrmStrVtfRun" || ident == "LngTrmStrPrtRun" || ident == "LngTrmStrUse") {
    if (h.longTermComponents == nullptr) return Refuse(ident, c.STATUS), true;
    if (ident != "LngTrmStrUse") {
      if (h.currentRunRecord == nullptr || h.applyRunLongTerm == nullptr) return Refuse(ident, c.STATUS), true;
      int st = 0;
      // The run lists make this call first, before the components are fetched. "LngTrmStrUse"
      // needs neither it nor the two run hooks.
      KVLRUN("GET", st);
    }
    // Without a hook for the run's own components, the run lists fall back to the general ones.
    const bool ofRun = ident != "LngTrmStrUse" && h.runLongTermComponents != nullptr;
    const std::vector<std::string> v = ofRun ? h.runLongTermComponents() : h.longTermComponents();
    if (v.empty()) return true;
    s.count = static_cast<int>(v.size());
    c.Texts(v, 3);
  } else {
    return false;
  }
  return true;
}

void StressComponents(std::string_view ident, Call& c) {
  ListFillState& s = State();
  // Room for 24 names of 8 characters, matching the sizes passed to KVFTXT; a change to one must
  // be made in both.
  std::array<char, 24 * 8> names{};
  int n = s.count;
  int st = 0;
  KVFTXT("Str", 8, 24, n, names, st);
  s.count = n;
  c.STATUS = 0;
  // With no components, "ElStrCmp" becomes a list of length 0, while "HotStrCmp" is marked
  // undefined.
  if (n == 0) {
    if (ident == "ElStrCmp") c.TextsFlat("", 0, 8);
    else c.Undefined();
    return;
  }
  c.TextsFlat(std::string_view(names.data(), static_cast<std::size_t>(n) * 8), n, 8);
}

struct AttrList {
  std::string_view ident, option;
  int length;
};
// The length serves both for filling the texts and for putting them, so the columns match. It has
// no bearing on how "ElThc" is put, which goes out as numbers.
constexpr std::array<AttrList, 8> kAttrLists{{{"ElTyp", "Typ", 8},
                                              {"ElMat", "Mat", 8},
                                              {"ElThc", "Thc", 8},
                                              {"SnCrv", "Snc", 16},
                                              {"WNLine", "Wnl", 30},
                                              {"AllWNLine", "AWn", 30},
                                              {"HotLst", "Hot", 30},
                                              {"AllHot", "AHt", 30}}};

void Dispatch(std::string_view code, int nrun, Call& c) {
  // After these three run actions the list of executable runs is filled again, though the code
  // does not name a list.
  if (code == "Pri+Fcf+Upd" || code == "Del+Run+Upd" || code == "Dis+Fcr+Upd") {
    c.ident = "ExeRuns";
    RunNames("Exe", nrun, c);
    return;
  }
  if (code == "Pri+Add+Upd" || !code.ends_with("+Fil")) return;
  // Drops the four characters of "+Fil", so "ElTyp+Fil" looks up "ElTyp".
  const std::string_view ident = code.substr(0, code.size() - 4);
  c.ident = std::string(ident);
  if (const EnvList* e = EnvListOf(ident)) {
    // KVCLST does not run EnvironmentReady for "WavDir", so the hook has to be tested here before
    // it is called.
    if (ident == "WavDir" && (KvListEngine().waveEnvironment == nullptr)) return Refuse(ident, c.STATUS);
    if (ident == "WavDir") {
      KvListWaveEnvironment env;
      const bool held = KvListEngine().waveEnvironment(env) && env.directionCount != nullptr &&
                        *env.directionCount > 0 && !env.angles.empty();
      // The environment's directions come first; the model's records are tried only while none are
      // held. If those are missing too, EnvironmentList runs and KVFENV reports that no directions
      // were found.
      if (!held && ModelDirections(c)) return;
    }
    EnvironmentList(*e, c);
    return;
  }
  for (const RunList& r : kRunLists) {
    if (r.ident == ident) return RunNames(r.kind, nrun, c);
  }
  for (const AttrList& a : kAttrLists) {
    if (a.ident == ident) return Attributes(a.option, a.length, c);
  }
  if (ident == "RunHot") {
    const int nhot = CountIn(2, "HOT.NME");
    // The hotspot count comes first: without hotspots the list is undefined even when the engine
    // hook is missing.
    if (nhot == 0) return c.Undefined();
    if (KvListEngine().loadRun == nullptr) return Refuse(ident, c.STATUS);
    ListFillState& s = State();
    Size(s.texts, (static_cast<std::size_t>(nhot) + 1) * 30);
    int st = 0;
    s.count = 0;
    KVLATC("RHt", nhot + 1, s.count, s.texts, 30, s.reals, s.ints, st);
    if (s.count < 1) return c.Undefined();
    if (st != 0) return;
    c.TextsFlat(std::string_view(s.texts.data(), static_cast<std::size_t>(s.count) * 30), s.count, 30);
    return;
  }
  if (ident == "ElStrCmp" || ident == "HotStrCmp") return StressComponents(ident, c);
  if (ident == "ElStrPnt") {
    if (KvListEngine().stressPoints == nullptr) return Refuse(ident, c.STATUS);
    int st = 0;
    KVLSPT(st);
    c.STATUS = 0;
    return;
  }
  // A name not known there either is passed over in silence, with the status still 0.
  FixedOrSettings(ident, c);
}

}  // namespace

KvListHooks& KvListEngine() {
  // One table for the whole program, which ResetListFillState does not clear. Hooks are tested for
  // null at the point of use, and most lists that miss theirs are refused.
  static KvListHooks hooks;
  return hooks;
}

void KVCLST(std::string_view ACTION, int& STATUS) {
  STATUS = 0;
  int saved = 0, ierr = 0;
  RSCURD(saved);
  // Without an open model the call ends with status 0 and no list is touched.
  if (!KvModelDirectoryOpen()) return;
  // Directory 2 is current only for YXNSUP and the run count, and is left again before any of the
  // returns below.
  RSSELD(2, ierr);
  int st = 0;
  YXNSUP(st);
  const YxField nam = YxResolve("RUN.NAM");
  int nrun = 0;
  if (nam.ok) QBNREC(nam.tab, nrun);
  RSSELD(saved, ierr);
  if (st != 0) {
    STATUS = 1;
    return;
  }
  if (!nam.ok) return;
  const std::string_view code = PaddedTrim(ACTION);
  Call c{"", STATUS};
  if (code.ends_with("+Fil")) {
    // "WavDir" is left out because it can be answered from the model's records before any
    // environment exists.
    if (const EnvList* e = EnvListOf(code.substr(0, code.size() - 4)); e != nullptr && e->ident != "WavDir") {
      c.ident = std::string(e->ident);
      // False means the list is already dealt with, so Dispatch must not run; the directory is put
      // back first.
      if (!EnvironmentReady(*e, nrun, c)) {
        RSSELD(saved, ierr);
        return;
      }
    }
  }
  int zu = 0;
  // Dispatch works between this call and its "RESET", and Attributes counts the S-N curves in the
  // directory current at that time. The caller's directory is selected last, after the reset.
  ZUSDIR("ZU", zu);
  Dispatch(code, nrun, c);
  ZUSDIR("RESET", zu);
  RSSELD(saved, ierr);
}

// Answers 0 when the fill must be made now, 1 when it can wait, and 2 when a trial run met an
// error and the fill is to be made now.
int KvListFillMayWait(std::string_view ROUTINE, std::string_view ACTION, bool FIRST) {
  if (PaddedTrim(ROUTINE) != "KVCLST") return 0;
  const std::string_view code = PaddedTrim(ACTION);
  if (!code.ends_with("+Fil")) return 0;
  const std::string_view ident = code.substr(0, code.size() - 4);
  // The element lists whose first fill can be counted from the element
  // rows' marks.
  const auto a =
      std::find_if(kAttrLists.begin(), kAttrLists.end(), [&](const AttrList& l) { return l.ident == ident; });
  if (a == kAttrLists.end() || (a->option != "Typ" && a->option != "Mat" && a->option != "Snc" && a->option != "Thc"))
    return 0;
  // A refill counts nothing; the thickness walk's refill moves the results
  // file's reading cursors, and is made now.
  if (!FIRST) return a->option == "Thc" ? 0 : 1;
  // The trial needs an option that can be charged. With no model open the test is skipped for the
  // other options, as KVCLST then returns at once.
  if ((KvModelDirectoryOpen() || a->option == "Thc") && !KvAttributeChargeable(a->option)) return 0;
  ListFillState& s = State();
  int status = 0;
  // Runs the normal path with the flag up: the counts and checks happen, Attributes charges the
  // reads, and the Call methods put nothing. The flag must be down again before a real fill, or
  // that fill would leave its list unbuilt.
  s.charging = true;
  KVCLST(ACTION, status);
  s.charging = false;
  // A fill that would answer an error is made now, for its message.
  return status == 0 ? 1 : 2;
}

// The setting holds until the next call or a reset, and it matters only to the thickness list,
// whose cursors are then kept.
void KvListFillWaited(bool WAITED) { State().waited = WAITED; }

void KvRunListsChanged() {
  for (const RunList& r : kRunLists) {
    int st = 0;
    XSPINT(r.ident, 1, st);
  }
}

// Also forgets which lists were refused, so the engine message can appear again, and drops the
// work arrays.
void ResetListFillState() { ModuleState<ListFillState, Lifetime::Model, ResetLayer::Session>::Reset(); }

}  // namespace korvel
