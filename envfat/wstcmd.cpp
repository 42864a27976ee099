/*
 * Serves the dialogs that create, change and delete wave statistics. ZUCWST and ZUDLWS get an
 * action code, pick the step it asks for and pass the data between the dialog buffer (XS calls)
 * and the tables WST and FUN (QB and DEDY calls). A change takes two calls in order: Load shows a
 * chosen record and keeps its address, number of sea states and input kind in WstCommandState, and
 * Accept later writes over that selection. An accept gets and checks the sea states before it
 * writes them, and ends by calling the "WSSNEW" routine for a new or rewritten scatter.
 */
#include "envfat/wstcmd.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "envfat/funtab.h"
#include "envfat/nint.h"
#include "envfat/valuecheck.h"
#include "envfat/wavestat.h"
#include "foundation/callbyname/callbyname.h"
#include "foundation/messages/msg.h"
#include "foundation/numerics/value_limits.h"
#include "foundation/state/module_state.h"
#include "foundation/text/chars.h"
#include "foundation/text/padded.h"
#include "qb/src/accessors.h"
#include "qb/src/checks.h"
#include "qb/src/dynarray.h"
#include "qb/src/jcon.h"
#include "qb/src/records.h"
#include "ui/xs.h"

namespace korvel {
namespace {

// Kinds in the order of the "Type" alternatives looked up on accept.
enum Kind { kScatter = 0, kIssc = 1, kNordenstrom = 2, kAllParam = 3 };
// The position in this list is the Kind: Accept takes the match of the dialog's "Type" less 1 as
// the enum value. The enum, this list, kTypeWords and the first four kStates must therefore keep
// one order.
constexpr std::array<std::string_view, 4> kKindAlternatives{"Scatter Diagram", "ISSC Scatter Diagram", "Nordenstrom",
                                                            "All Param Scatter"};
// The longest word, "ALL-PARAM-SCATTER", has 17 characters, which is why the type is written and
// read with length 17.
constexpr std::array<std::string_view, 4> kTypeWords{"SCATTER", "ISSC-SCATTER", "NORDENSTROM", "ALL-PARAM-SCATTER"};
// The second entry selects occurrences in InputKind. The words are also stored in WST.INP and
// compared there, so the spelling has to stay the same everywhere.
constexpr std::array<std::string_view, 2> kInputKinds{"Probability", "Occurence"};
constexpr std::array<std::string_view, 2> kTzDistributions{"Normal", "Log Normal"};
constexpr std::array<std::string_view, 1> kSpectrumKinds{"Ochi Hubble"};
// Application states; the kind's own is at the kind's index.
constexpr std::array<std::string_view, 6> kStates{"ScatDia", "IsscScat", "NordS", "AllParScat", "InpProb", "InpOccu"};
// The two input states follow the four kinds in kStates, so these indices move when a kind is
// added.
constexpr int kStateInpProb = 4;
constexpr int kStateInpOccu = 5;
constexpr std::string_view kOchiType = "WAV-SHA-OCHIHUBB";

// The dialog Idents of the two scatter kinds: input option, probability
// matrix, occurrence matrix.
struct ScatterIdents {
  std::string_view input;
  std::array<std::string_view, 3> prob;
  std::array<std::string_view, 3> occ;
  std::string_view shape;
};
// Indexed by Kind, which works because kScatter and kIssc are 0 and 1; the other kinds must not be
// used as an index here.
constexpr std::array<ScatterIdents, 2> kScatterIdents{{
    {"Input", {"ProHs", "ProTz", "Prob"}, {"OccHs", "OccTz", "Occur"}, "PDPM1"},
    {"IInput", {"IProHs", "IProT1", "IProb"}, {"IOccHs", "IOccT1", "IOccur"}, "PDIS"},
}};
// The order is fixed by GetCells and Load: first the Hs and Tz columns of the record, then the
// four values that go to the shape function, and last the probability column.
constexpr std::array<std::string_view, 7> kApsProb{"PHss", "PTps", "PShs", "PHsw", "PTpw", "PShw", "AProb"};
constexpr std::array<std::string_view, 7> kApsOcc{"OHss", "OTps", "OShs", "OHsw", "OTpw", "OShw", "AOcc"};
constexpr std::array<std::string_view, 5> kWeather{"Tv", "ProTv", "H0", "HcH0", "Gamma"};

// What Load remembers of a chosen record. JNOADR means that no statistics of the kind has been
// chosen; n decides on accept whether the record can be written over or has to be replaced.
struct Selection {
  int iarec = JNOADR;
  int n = 0;
};

// The selections and the input kind must survive from the call that loads a statistics to the call
// that accepts it, whereas the two state lists are filled anew at the start of each ZUCWST call.
struct WstCommandState {
  std::array<Selection, 4> selection;   // by kind, set by a choice in the CHANGE dialog
  Chars<8> carried;                     // spreading carried to the sea states of a grown diagram
  Chars<20> inputKind;                  // input kind of the statistics last chosen
  Chars<20> spectrumKind;               // spectrum kind of the all-parameter scatter last chosen
  std::array<Chars<18>, 6> set, clear;  // application-state lists of the current call
  bool justDeleted = false;             // DELETE: set by every completed accept
};

WstCommandState& State() { return ModuleState<WstCommandState, Lifetime::Model, ResetLayer::Environment>::Get(); }

// Takes one application state out of the list to be set and puts it into the list to be cleared.
// ZUCWST starts with the six states in the set list, so what is not moved here gets set.
void MoveState(int index) {
  WstCommandState& s = State();
  s.clear[static_cast<size_t>(index)] = kStates[static_cast<size_t>(index)];
  s.set[static_cast<size_t>(index)] = "";
}

// Joins each list into one text whose elements are 18 characters apart, the width of the entries.
// The positions keep their place, and a moved state leaves a blank element. The clear list is sent
// only if the set list went through.
void SendStates(int& STATUS) {
  WstCommandState& s = State();
  std::string set, clear;
  for (size_t i = 0; i < 6; ++i) {
    set += s.set[i].view();
    clear += s.clear[i].view();
  }
  int nput = 0;
  XSPTVC("SetAppState", set, 6, nput, STATUS, 18);
  if (STATUS != 0) return;
  XSPTVC("ClrAppState", clear, 6, nput, STATUS, 18);
}

// Names from the dialog come blank-padded, so they are trimmed before the comparison.
bool IsBuiltin(std::string_view name) {
  const std::string_view n = PaddedTrim(name);
  return n == "YTX-NA" || n == "YTX-WW";
}

void ReportBuiltin(std::string_view name) {
  MSGPUT(std::string(PaddedTrim(name)) + " scatter can not be changed.");
  MSGUSE(2);
}

void ReportNoCells() {
  MSGPUT("No cells in the diagram specified. The");
  MSGPUT("scatter diagram is not stored");
  MSGUSE(2);
}

// Occurrences that sum to zero give no probabilities: refused like an
// empty diagram, before anything is written.
void ReportZeroOccurrences() {
  MSGPUT("The occurrences of the diagram sum to zero. The");
  MSGPUT("scatter diagram is not stored");
  MSGUSE(2);
}

// Cuts longer text to LEN and pads shorter text with blanks, so a record written over in place
// keeps no rest of its old text.
void PutText(int tab, int iarec, int fld, std::string_view text, int len) {
  std::string padded(static_cast<size_t>(len), ' ');
  padded.replace(0, std::min<size_t>(text.size(), padded.size()),
                 text.substr(0, std::min<size_t>(text.size(), padded.size())));
  int nch = len;
  QBFC1(JPUT, tab, iarec, fld, std::span<char>(padded), nch);
}

std::string GetText(int tab, int iarec, int fld, int len) {
  std::string t(static_cast<size_t>(len), ' ');
  int nch = len;
  QBFC1(JGET, tab, iarec, fld, std::span<char>(t), nch);
  return t;
}

// Reads at most MAXN values; the result has the length actually got and is empty when the field
// holds none.
std::vector<float> ReadReals(int tab, int iarec, int fld, int maxn) {
  int n = 0;
  DEDYLA(tab, iarec, fld, n);
  n = std::min(n, maxn);
  std::vector<float> v(static_cast<size_t>(n));
  if (n > 0) DEDYAR(JGET, tab, iarec, fld, 1, n, v);
  v.resize(static_cast<size_t>(std::max(n, 0)));
  return v;
}

// The names lie 8 characters apart in one text and are returned with their trailing blanks, one
// string per sea state.
std::vector<std::string> ReadNames(int tab, int iarec, int fld) {
  int n = 0;
  DEDYLA(tab, iarec, fld, n);
  std::string all(static_cast<size_t>(8 * n), ' ');
  if (n > 0) DEDYAC(JGET, tab, iarec, fld, 1, n, std::span<char>(all), 8);
  std::vector<std::string> v;
  for (int i = 0; i < n; ++i) v.push_back(all.substr(static_cast<size_t>(8 * i), 8));
  return v;
}

// An empty list deletes the field's data rather than writing zero values. The list is taken by
// value, as the call needs a buffer it may write to.
void ReplaceReals(int tab, int iarec, int fld, std::vector<float> v) {
  int n = static_cast<int>(v.size());
  if (n == 0) {
    DEDYDL(tab, iarec, fld);
    return;
  }
  DEDYAR(5, tab, iarec, fld, 1, n, v);
}

// Brings the names to exactly 8 characters, cut or blank-padded, because the array is written as
// one text without separators.
void ReplaceNames(int tab, int iarec, int fld, const std::vector<std::string>& names) {
  std::string all;
  for (const std::string& s : names) {
    std::string e = s.substr(0, 8);
    e.resize(8, ' ');
    all += e;
  }
  int n = static_cast<int>(names.size());
  if (n == 0) {
    DEDYDL(tab, iarec, fld);
    return;
  }
  DEDYAC(5, tab, iarec, fld, 1, n, std::span<char>(all), 8);
}

// Asks for the stored length first, as it differs by kind: 3 values for the scatters, 215 for a
// Nordenstrom record.
std::vector<float> Par(int tab, int iarec, int fld) {
  int na = 0, namax = 0, ns = 0, nsmax = 0;
  QBFLDL(tab, iarec, fld, na, namax, ns, nsmax);
  std::vector<float> par(static_cast<size_t>(std::max(na, 0)));
  int nval = na;
  if (na > 0) QBFRA1(JGET, tab, iarec, fld, par, na, nval);
  return par;
}

// Creates an empty record with room for NPAR values in PAR. The address may be used only when
// STATUS is 0; the callers test that before the first write.
int NewWst(int npar, int& STATUS) {
  const WstFields f = ZuWstFields();
  const std::array<int32_t, 1> sizes{npar};
  const std::array<int32_t, 1> fields{f.par};
  int iarec = JNOADR;
  QBNEWV(f.tab, 1, sizes, fields, iarec, STATUS);
  return iarec;
}

void CallNewHook(std::string_view name) {
  Chars<8> n(name);
  int arg = 0;
  RTNCTA("WSSNEW", n.span(), arg);
}

// The vector is given the full room for the get and then cut to the number of values received.
// Values that ValuesUsable rejects are refused with STATUS 1, so they do not reach a record.
bool GetReals(std::string_view ident, std::vector<float>& v, int maxn, int& STATUS) {
  v.assign(static_cast<size_t>(maxn), 0.0f);
  int32_t got = 0;
  XSGRVC(ident, v, maxn, got, STATUS);
  // A vector cut to the room gives the buffer's warning and its first values.
  if (STATUS == -3) STATUS = 0;
  if (STATUS != 0) return false;
  v.resize(static_cast<size_t>(std::max(got, 0)));
  if (!ValuesUsable({{ident, v}})) {
    MSGPUT("The wave statistics are not stored");
    MSGUSE(2);
    STATUS = 1;
    return false;
  }
  return true;
}

bool GetInts(std::string_view ident, std::vector<int32_t>& v, int maxn, int& STATUS) {
  v.assign(static_cast<size_t>(maxn), 0);
  int32_t got = 0;
  XSGIVC(ident, v, maxn, got, STATUS);
  if (STATUS == -3) STATUS = 0;
  if (STATUS != 0) return false;
  v.resize(static_cast<size_t>(std::max(got, 0)));
  return true;
}

// An empty matrix column is a vector the buffer holds no values of.
bool GetColumn(std::string_view ident, std::vector<float>& v, int& STATUS) {
  if (XSTEST("IDENT", ident) == 0 || XSTEST("UND", ident) != 0) {
    v.clear();
    STATUS = 0;
    return true;
  }
  return GetReals(ident, v, kMaxSeaStates, STATUS);
}

bool GetCounts(std::string_view ident, std::vector<int32_t>& v, int& STATUS) {
  if (XSTEST("IDENT", ident) == 0 || XSTEST("UND", ident) != 0) {
    v.clear();
    STATUS = 0;
    return true;
  }
  return GetInts(ident, v, kMaxSeaStates, STATUS);
}

// The sea states of a scatter kind as the dialog hands them over.
struct Cells {
  std::vector<float> hs, tz, prb;
  std::array<std::vector<float>, 4> extra;  // all-parameter: swell shape, wind Hs, Tp, shape
  // The sum of the probabilities, or the number of occurrences. It becomes PAR(3), from which the
  // counts are recovered when the statistics is loaded again.
  float total = 0.0f;
  int n = 0;
};

// Gets the probability or occurrence matrix: COLS idents, the last the
// probability (real) or occurrence (integer) column. False on a failing
// get or a refusal (STATUS 1, message where one is due).
bool GetCells(std::span<const std::string_view> idents, bool occurrences, std::string_view totalText,
              std::string_view name, Cells& c, int& STATUS) {
  const size_t cols = idents.size();
  // One column for each ident but the last. With the 7 all-parameter idents, columns 0 and 1
  // become hs and tz and columns 2 to 5 the four extra ones; with 3 idents there are no extra
  // columns.
  std::vector<std::vector<float>> reals(cols - 1);
  for (size_t k = 0; k + 1 < cols; ++k) {
    if (!GetColumn(idents[k], reals[k], STATUS)) return false;
  }
  c.hs = reals[0];
  c.tz = reals[1];
  for (size_t k = 2; k + 1 < cols; ++k) c.extra[k - 2] = reals[k];
  if (occurrences) {
    std::vector<int32_t> counts;
    if (!GetCounts(idents[cols - 1], counts, STATUS)) return false;
    // The last column decides the number of sea states; the others are brought to its length at
    // the end.
    c.n = static_cast<int>(counts.size());
    // Summed in 64 bits, since 625 counts of 32 bits can exceed the 32-bit range.
    int64_t sum = 0;
    for (int32_t k : counts) sum += k;
    c.total = static_cast<float>(sum);
    if (c.n > 0 && sum == 0) {
      ReportZeroOccurrences();
      STATUS = 1;
      return false;
    }
    c.prb.clear();
    // Occurrences are kept as fractions of the total: the counts 30, 50 and 20 become 0.3, 0.5 and
    // 0.2 with total 100.
    for (int32_t k : counts) c.prb.push_back(static_cast<float>(k) / c.total);
  } else {
    if (!GetColumn(idents[cols - 1], c.prb, STATUS)) return false;
    c.n = static_cast<int>(c.prb.size());
    c.total = 0.0f;
    for (float p : c.prb) c.total += p;
    MSGPUT(totalText);
    MSGADD(1, PaddedTrim(name));
    MSGADD(1, "is: $$$$$$G$$$");
    MSGREA(c.total);
    MSGUSE(0);
    // Probabilities that add up to nothing describe no sea at all.
    if (c.n > 0 && !(c.total > 0.0f)) {
      ZuPutOutOfRange("The total probability", c.total, "it must be above 0. The");
      MSGPUT("scatter diagram is not stored");
      MSGUSE(2);
      STATUS = 1;
      return false;
    }
  }
  if (c.n == 0) {
    ReportNoCells();
    STATUS = 1;
    return false;
  }
  // Columns shorter than the last one got: the missing values are zero.
  c.hs.resize(static_cast<size_t>(c.n), 0.0f);
  c.tz.resize(static_cast<size_t>(c.n), 0.0f);
  for (auto& e : c.extra) e.resize(static_cast<size_t>(c.n), 0.0f);
  return true;
}

// Input kind of an accept: CREATE takes the dialog's option (kept as got in
// INPUT), CHANGE the kind of the statistics chosen.
bool InputKind(bool create, std::string_view option, Chars<20>& input, bool& occurrences, int& STATUS) {
  if (!create) {
    input = State().inputKind.view();
    occurrences = PaddedTrim(input.view()) == "Occurence";
    return true;
  }
  XSGALT(option, input.span(), STATUS);
  if (STATUS != 0) return false;
  // KEYMAT gives the position in the list counted from 1; a value below 1 is no known kind and
  // ends the accept.
  const int k = KEYMAT(input.view(), std::span<const std::string_view>(kInputKinds), 2);
  if (k < 1) {
    STATUS = 1;
    return false;
  }
  occurrences = k == 2;
  return true;
}

// Spreadings of the n sea states: "NONE" on CREATE; on CHANGE the old first
// spreading for a grown diagram, otherwise each sea state's old one.
std::vector<std::string> Spreadings(bool create, const Selection& old, int n) {
  // Reads the old record, so it has to be called before that record is deleted or written over. If
  // the old spreadings are A, B, C, a diagram of 5 sea states gets A five times, and one of 2 gets
  // A, B. An old record without spreadings leaves "NONE".
  std::vector<std::string> spr(static_cast<size_t>(n), "NONE");
  if (create) return spr;
  const WstFields f = ZuWstFields();
  const std::vector<std::string> before = ReadNames(f.tab, old.iarec, f.spr);
  if (before.empty()) return spr;
  State().carried = before[0];
  for (int i = 0; i < n; ++i) {
    if (i == 0) {
      spr[0] = before[0];
    } else if (old.n < n) {
      spr[static_cast<size_t>(i)] = std::string(State().carried.view());
    } else if (static_cast<size_t>(i) < before.size()) {
      spr[static_cast<size_t>(i)] = before[static_cast<size_t>(i)];
    }
  }
  return spr;
}

void ReportCountChanged(std::string_view name) {
  MSGPUT("The number of wave statistics data for");
  MSGADD(1, PaddedTrim(name));
  MSGADD(1, "has changed. Check assigned wave spreading.");
  MSGUSE(0);
}

// The order is that of WST.PAR: distinct Hs, distinct periods, total.
std::array<float, 3> ScatterPar(const Cells& c) {
  return {static_cast<float>(ZuDistinctCount(c.hs, c.n, kDistinctTolerance)),
          static_cast<float>(ZuDistinctCount(c.tz, c.n, kDistinctTolerance)), c.total};
}

// Writes the common fields of a scatter kind's record.
void WriteScatterRecord(int iarec, std::string_view name, std::string_view descr, Kind kind, std::string_view input,
                        std::string_view asp, const Cells& c) {
  // The shapes and spreadings are left to the callers: the two scatter kinds repeat one shape
  // name, while the all-parameter scatter has a function of its own for each sea state.
  const WstFields f = ZuWstFields();
  PutText(f.tab, iarec, f.nam, name, 8);
  PutText(f.tab, iarec, f.txt, descr, 72);
  PutText(f.tab, iarec, f.typ, kTypeWords[kind], 17);
  if (kind == kAllParam) PutText(f.tab, iarec, f.asp, asp, 20);
  PutText(f.tab, iarec, f.inp, input, 20);
  std::array<float, 3> par = ScatterPar(c);
  int nval = 3;
  QBFRA1(JPUT, f.tab, iarec, f.par, par, 3, nval);
  ReplaceReals(f.tab, iarec, f.hsi, c.hs);
  ReplaceReals(f.tab, iarec, f.tzi, c.tz);
  ReplaceReals(f.tab, iarec, f.prb, c.prb);
}

// Handles the Hs-Tz and the Hs-T1 scatter, which differ in their idents, type word and shape name.
// Input kind, cells and old spreadings are obtained before the record is created or touched, so a
// refusal leaves the database as it was.
void AcceptScatter(bool create, Kind kind, std::string_view name, std::string_view descr, int& STATUS) {
  const ScatterIdents& id = kScatterIdents[static_cast<size_t>(kind)];
  Chars<20> input;
  bool occ = false;
  if (!InputKind(create, id.input, input, occ, STATUS)) return;
  Cells c;
  if (!GetCells(occ ? std::span<const std::string_view>(id.occ) : std::span<const std::string_view>(id.prob), occ,
                "Total probability of scatter diagram", name, c, STATUS))
    return;
  Selection& sel = State().selection[static_cast<size_t>(kind)];
  // With the same number of sea states the old record keeps its address and its contents are
  // replaced. Any other number gets a new record.
  const bool inPlace = !create && sel.n == c.n;
  const std::vector<std::string> spr = Spreadings(create, sel, c.n);
  int iarec = inPlace ? sel.iarec : NewWst(3, STATUS);
  if (STATUS != 0) return;
  WriteScatterRecord(iarec, name, descr, kind, input.view(), "", c);
  const WstFields f = ZuWstFields();
  ReplaceNames(f.tab, iarec, f.spc, std::vector<std::string>(static_cast<size_t>(c.n), std::string(id.shape)));
  ReplaceNames(f.tab, iarec, f.spr, spr);
  if (!create && !inPlace) {
    // The old record goes only after the new one is complete. The selection then follows to the
    // new address and count, so a second accept in the same dialog does not use the deleted
    // record.
    QBDELR(f.tab, sel.iarec);
    sel = {iarec, c.n};
    ReportCountChanged(name);
  }
  CallNewHook(name);
}

// The next free "PDOH" number from START: names stay unique when shape
// functions of other scatters were deleted in between.
std::string OchiName(int& number) {
  // NUMBER is left at the number found. The next call starts there, finds it taken once the caller
  // has written the name to FUN, and moves on. Four digits after "PDOH" fill the 8 characters of a
  // name, so numbers up to 9999 fit.
  for (;; ++number) {
    int lout = 0;
    std::string name = "PDOH";
    Chars<4> digits;
    ITOCHR(number, "Left", digits.span(), 4, lout);
    name += digits.view();
    if (ZuFindFun(name) == JNOADR) return name;
  }
}

void AcceptAllParam(bool create, std::string_view name, std::string_view descr, int& STATUS) {
  Chars<20> asp;
  XSGALT("SpcTyp", asp.span(), STATUS);
  if (STATUS != 0) return;
  Chars<20> input;
  bool occ = false;
  if (!InputKind(create, "InpSpc", input, occ, STATUS)) return;
  if (KEYMAT(asp.view(), std::span<const std::string_view>(kSpectrumKinds), 1) < 1) {
    STATUS = 1;
    return;
  }
  Cells c;
  if (!GetCells(occ ? std::span<const std::string_view>(kApsOcc) : std::span<const std::string_view>(kApsProb), occ,
                "Total probability of all parameter scatter", name, c, STATUS))
    return;
  Selection& sel = State().selection[kAllParam];
  const bool inPlace = !create && sel.n == c.n;
  const WstFields f = ZuWstFields();
  const FunFields u = ZuFunFields();
  // Read before the record is written over, because the old names tell which functions to reuse or
  // delete.
  const std::vector<std::string> oldShapes = create ? std::vector<std::string>{} : ReadNames(f.tab, sel.iarec, f.spc);
  const std::vector<std::string> spr = Spreadings(create, sel, c.n);
  // When the number of sea states has changed, the old functions are not reused. They are removed
  // before the names are listed below, so their names are free again.
  if (!create && !inPlace) {
    for (const std::string& shape : oldShapes) {
      const int r = ZuFindFun(shape);
      if (r != JNOADR) QBDELR(u.tab, r);
    }
  }
  int iarec = inPlace ? sel.iarec : NewWst(3, STATUS);
  if (STATUS != 0) return;
  WriteScatterRecord(iarec, name, descr, kAllParam, input.view(), asp.view(), c);
  int n0 = 0;
  std::vector<char> names(1000 * 8, ' ');
  ZUFLNA("FUN.NAM", kOchiType, 1000, n0, names, 8);
  std::vector<std::string> shapes;
  // The search for a free name starts one above the number of functions present. With PDOH1 and
  // PDOH3 in FUN, n0 is 2, the search starts at PDOH3, finds it taken and gives PDOH4.
  int next = n0 + 1;
  for (int i = 0; i < c.n; ++i) {
    const int number = n0 + i + 1;
    std::string shape;
    int r = JNOADR;
    // In place, a sea state keeps its function if that still exists. If it has been deleted
    // meanwhile, r stays JNOADR and a new one is made below.
    if (inPlace && static_cast<size_t>(i) < oldShapes.size()) {
      shape = oldShapes[static_cast<size_t>(i)];
      r = ZuFindFun(shape);
    }
    if (r == JNOADR) {
      // The starting number only grows, so the search does not go back over numbers already tried
      // in this accept.
      next = std::max(next, number);
      shape = OchiName(next);
      const std::array<int32_t, 1> sizes{5};
      const std::array<int32_t, 1> fields{u.par};
      int st = 0;
      QBNEWV(u.tab, 1, sizes, fields, r, st);
      if (st != 0) {
        STATUS = st;
        return;
      }
    }
    // The four dialog values follow in positions 2 to 5 of the function's parameters; Load reads
    // them back from there.
    std::array<float, 5> par{static_cast<float>(number), c.extra[0][static_cast<size_t>(i)],
                             c.extra[1][static_cast<size_t>(i)], c.extra[2][static_cast<size_t>(i)],
                             c.extra[3][static_cast<size_t>(i)]};
    // The name must be in FUN before the next pass, or OchiName would hand out the same one again.
    PutText(u.tab, r, u.nam, shape, 8);
    int nval = 5;
    QBFRA1(JPUT, u.tab, r, u.par, par, 5, nval);
    PutText(u.tab, r, u.typ, kOchiType, 16);
    shapes.push_back(shape);
  }
  ReplaceNames(f.tab, iarec, f.spc, shapes);
  ReplaceNames(f.tab, iarec, f.spr, spr);
  if (!create && !inPlace) {
    QBDELR(f.tab, sel.iarec);
    sel = {iarec, c.n};
    ReportCountChanged(name);
  }
  CallNewHook(name);
}

// Fills the 215 parameters from the dialog and writes them as one block. All values are got before
// the record is created, so a failing get leaves nothing behind.
void AcceptNordenstrom(bool create, std::string_view name, std::string_view descr, int& STATUS) {
  std::vector<float> par(kNordenstromPars, 0.0f);
  par[0] = par[1] = par[2] = 1.0f;
  std::array<std::vector<float>, 5> rows;
  for (size_t k = 0; k < 5; ++k) {
    if (XSTEST("IDENT", kWeather[k]) == 0 || XSTEST("UND", kWeather[k]) != 0) {
      rows[k].clear();
      continue;
    }
    if (!GetReals(kWeather[k], rows[k], kMaxNordenstromRows, STATUS)) return;
  }
  // The last column, "Gamma", decides the number of weather rows. Shorter columns are filled up
  // with 0 and longer ones are cut.
  const int nr = static_cast<int>(rows[4].size());
  par[3] = static_cast<float>(nr);
  for (int k = 1; k <= nr; ++k) {
    for (size_t c = 0; c < 5; ++c) {
      const std::vector<float>& col = rows[c];
      // Row k takes five neighbouring places from PAR(11 + 5k) on: row 1 fills PAR(16) to PAR(20),
      // and row 20, the last possible one, ends at PAR(115). Load uses the same rule, so both must
      // change together.
      par[static_cast<size_t>(10 + 5 * k + static_cast<int>(c))] =
          static_cast<size_t>(k - 1) < col.size() ? col[static_cast<size_t>(k - 1)] : 0.0f;
    }
  }
  // INDEX counts from 1, as in PAR(..), and integers are kept as reals, since the record has a
  // single real array. The result tells whether the chain of gets below may go on.
  auto getInt = [&](std::string_view ident, int index) {
    int32_t v = 0;
    XSGINT(ident, v, STATUS);
    par[static_cast<size_t>(index - 1)] = static_cast<float>(v);
    return STATUS == 0;
  };
  auto getReal = [&](std::string_view ident, int index) {
    float v = 0.0f;
    XSGREA(ident, v, STATUS);
    par[static_cast<size_t>(index - 1)] = v;
    return STATUS == 0;
  };
  if (!getInt("NTz", 6)) return;
  Chars<20> dist;
  XSGALT("TzDis", dist.span(), STATUS);
  if (STATUS != 0) return;
  // Stored as 0 for "Normal" and 1 for "Log Normal", the list position less 1.
  par[6] = static_cast<float>(KEYMAT(dist.view(), std::span<const std::string_view>(kTzDistributions), 2) - 1);
  if (!getInt("NSD", 8) || !getReal("AT", 13) || !getReal("BT", 14) || !getReal("Cond", 15) || !getInt("NHs", 5) ||
      !getReal("MaxHs", 9) || !getReal("AH", 10) || !getReal("BH", 11) || !getReal("Steep", 12))
    return;
  const WstFields f = ZuWstFields();
  const Selection& sel = State().selection[kNordenstrom];
  std::string spr = "NONE";
  if (!create) {
    const std::vector<std::string> old = ReadNames(f.tab, sel.iarec, f.spr);
    if (!old.empty()) spr = old[0];
  }
  // The length of PAR is the same for every Nordenstrom record, so a change can write over the old
  // one in place. The selection stays valid and no changed count has to be reported.
  const int iarec = create ? NewWst(kNordenstromPars, STATUS) : sel.iarec;
  if (STATUS != 0) return;
  PutText(f.tab, iarec, f.nam, name, 8);
  PutText(f.tab, iarec, f.txt, descr, 72);
  PutText(f.tab, iarec, f.typ, kTypeWords[kNordenstrom], 17);
  int nval = kNordenstromPars;
  QBFRA1(JPUT, f.tab, iarec, f.par, par, kNordenstromPars, nval);
  ReplaceNames(f.tab, iarec, f.spc, {"PDPM1"});
  ReplaceNames(f.tab, iarec, f.spr, {spr});
  if (create) CallNewHook(name);
}

// Gets what the kinds have in common, checks it and passes on to the routine of the kind. The
// built-in diagrams are refused before anything else is read.
void Accept(std::string_view code, int& STATUS) {
  const bool create = code.substr(0, 3) == "Cre";
  Chars<8> name;
  XSGTV1("Name", 1, name.span(), STATUS);
  if (STATUS != 0) return;
  if (IsBuiltin(name.view())) {
    ReportBuiltin(name.view());
    STATUS = 1;
    return;
  }
  const bool exists = ZuFindWst(name.view()) != JNOADR;
  // A new name must be free and a changed one must exist; either refusal ends with STATUS 1 and no
  // message from here.
  if ((create && exists) || (code.substr(0, 3) == "Cha" && !exists)) {
    STATUS = 1;
    return;
  }
  Chars<72> descr;
  XSGTXT("Descr", descr.span(), STATUS);
  if (STATUS != 0) return;
  Chars<20> type;
  XSGALT("Type", type.span(), STATUS);
  if (STATUS != 0) return;
  const int k = KEYMAT(type.view(), std::span<const std::string_view>(kKindAlternatives), 4);
  if (k < 1) {
    STATUS = 1;
    return;
  }
  const Kind kind = static_cast<Kind>(k - 1);
  // A CHANGE writes over the statistics chosen in the dialog's name list.
  if (!create && State().selection[kind].iarec == JNOADR) {
    STATUS = 1;
    return;
  }
  switch (kind) {
    case kScatter:
    case kIssc: AcceptScatter(create, kind, name.view(), descr.view(), STATUS); break;
    case kNordenstrom: AcceptNordenstrom(create, name.view(), descr.view(), STATUS); break;
    case kAllParam: AcceptAllParam(create, name.view(), descr.view(), STATUS); break;
  }
  if (STATUS != 0) return;
  // The stored scatters refer to these two shapes by name. Making sure of both costs nothing when
  // they exist, because existing rows are left alone.
  ZuEnsureShape("PDPM1", "WAV-SHA-PM");
  ZuEnsureShape("PDIS", "WAV-SHA-ISSC");
}

// Puts the starting values of the create dialog and stops at the first failing put. Columns are
// made undefined rather than zero, since GetColumn and GetCounts take an undefined vector as
// empty.
void CreateDefaults(int& STATUS) {
  XSPALT("Type", "Scatter Diagram", STATUS);
  if (STATUS != 0) return;
  XSPALT("Input", "Probability", STATUS);
  if (STATUS != 0) return;
  for (std::string_view ident : {"ProHs", "ProTz", "Prob", "OccHs", "OccTz", "Occur", "IProHs", "IProT1", "IProb",
                                 "IOccHs", "IOccT1", "IOccur", "Tv", "ProTv", "H0", "HcH0", "Gamma"}) {
    XSPUND(ident, STATUS);
    if (STATUS != 0) return;
  }
  // The all-parameter matrices start empty too: a matrix that kept the
  // cells of the last diagram entered would add them, unseen in line mode,
  // to the next new diagram.
  for (const auto& idents : {kApsProb, kApsOcc}) {
    for (std::string_view ident : idents) {
      XSPUND(ident, STATUS);
      if (STATUS != 0) return;
    }
  }
  XSPINT("NTz", 20, STATUS);
  if (STATUS != 0) return;
  XSPALT("TzDis", "Normal", STATUS);
  if (STATUS != 0) return;
  XSPINT("NSD", 3, STATUS);
  if (STATUS != 0) return;
  // On accept these values become PAR(13), PAR(14) and PAR(15), and the heights below PAR(9) to
  // PAR(12).
  const std::array<std::pair<std::string_view, float>, 3> t{{{"AT", 2.83f}, {"BT", 0.44f}, {"Cond", 0.12f}}};
  for (const auto& [ident, v] : t) {
    XSPREA(ident, v, STATUS);
    if (STATUS != 0) return;
  }
  XSPINT("NHs", 11, STATUS);
  if (STATUS != 0) return;
  const std::array<std::pair<std::string_view, float>, 4> h{
      {{"MaxHs", 21.0f}, {"AH", 1.68f}, {"BH", 0.75f}, {"Steep", 0.143f}}};
  for (const auto& [ident, v] : h) {
    XSPREA(ident, v, STATUS);
    if (STATUS != 0) return;
  }
}

// Tells the user of a taken name as soon as it is entered; Accept tests it again, as it does not
// rely on this call.
void NameCheck(int& STATUS) {
  Chars<8> name;
  XSGTXT("Name", name.span(), STATUS);
  if (STATUS != 0) return;
  if (ZuFindWst(name.view()) == JNOADR) return;
  MSGPUT("Wave statistics $$$$$$$$$$$$ already exists");
  MSGCHR(name.view());
  MSGUSE(2);
  XSNTRY(1);
  STATUS = 1;
}

// Offers at most 1000 names, packed 8 characters apart in one buffer.
void FillNames(int& STATUS) {
  std::vector<char> names(1000 * 8, ' ');
  int n = 0;
  ZUFLNA("WST.NAM", " ", 1000, n, names, 8);
  int nput = 0;
  XSPTVC("Name", std::string_view(names.data(), static_cast<size_t>(8 * n)), n, nput, STATUS, 8);
}

// Puts the occurrences (or probabilities) of a scatter kind's sea states.
void PutMatrix(std::span<const std::string_view> idents, bool occ, const std::vector<std::vector<float>>& reals,
               const std::vector<float>& prb, float total, int& STATUS) {
  // IDENTS must have one entry more than REALS: the columns go to the first ones and the
  // probabilities or counts to the last.
  const int n = static_cast<int>(prb.size());
  int nput = 0;
  for (size_t k = 0; k < reals.size(); ++k) {
    XSPRVC(idents[k], reals[k], n, nput, STATUS);
    if (STATUS != 0) return;
  }
  if (occ) {
    std::vector<int32_t> counts;
    // The stored fraction times the total is close to the count but not exact in single precision,
    // so it is rounded: 7 of 30 is kept as about 0.23333 and comes back as 7.
    for (float p : prb) counts.push_back(ZuNint(p * total));
    XSPIVC(idents[reals.size()], counts, n, nput, STATUS);
  } else {
    XSPRVC(idents[reals.size()], prb, n, nput, STATUS);
  }
  if (STATUS != 0) return;
  // Clears the state of the input kind that is not shown; the one in use stays in the set list.
  MoveState(occ ? kStateInpProb : kStateInpOccu);
}

// Input kind of a chosen statistics, with the reading rule for a record
// that does not say.
bool ChosenInputKind(std::string_view stored, float total) {
  // Keeps the word of the record if it is one of the two. Otherwise the total decides, and the
  // word found is kept for the accept: a record without an input kind and with total 0.99 is
  // changed as "Probability". InputKind relies on this, because a change does not ask the dialog
  // for the option.
  Chars<20>& input = State().inputKind;
  input = stored;
  const bool occ = ZuOccurrenceInput(stored, total);
  const std::string_view t = PaddedTrim(stored);
  if (t != "Probability" && t != "Occurence") input = occ ? "Occurence" : "Probability";
  return occ;
}

// Fills the change dialog from the chosen record and remembers the selection. Built-in diagrams
// are turned away here, before a selection is made of them.
void Load(int& STATUS) {
  Chars<8> name;
  XSGTV1("Name", 1, name.span(), STATUS);
  if (STATUS != 0) return;
  const WstFields f = ZuWstFields();
  const int iarec = ZuFindWst(name.view());
  if (iarec == JNOADR) {
    MSGPUT("Wave statistics");
    MSGADD(1, PaddedTrim(name.view()));
    MSGADD(1, "does not exists");
    MSGUSE(2);
    XSNTRY(1);
    STATUS = 1;
    return;
  }
  const std::string descr = GetText(f.tab, iarec, f.txt, 72);
  const std::vector<float> par = Par(f.tab, iarec, f.par);
  const std::string type = GetText(f.tab, iarec, f.typ, 17);
  if (IsBuiltin(name.view())) {
    ReportBuiltin(name.view());
    STATUS = 1;
    return;
  }
  const std::string_view t = PaddedTrim(type);
  // The three other type words are tested by name, so a record of a different type is treated as
  // an all-parameter scatter.
  const Kind kind = t == "SCATTER"        ? kScatter
                    : t == "ISSC-SCATTER" ? kIssc
                    : t == "NORDENSTROM"  ? kNordenstrom
                                          : kAllParam;
  // Clears the states of the three other kinds, so that the one of this kind remains to be set.
  for (int k = 0; k < 4; ++k) {
    if (k != kind) MoveState(k);
  }
  const float total = par.size() >= 3 ? par[2] : 0.0f;
  bool occ = false;
  if (kind != kNordenstrom) occ = ChosenInputKind(GetText(f.tab, iarec, f.inp, 20), total);
  if (kind == kAllParam) {
    State().spectrumKind = std::string_view(GetText(f.tab, iarec, f.asp, 20));
    if (PaddedTrim(State().spectrumKind.view()) != "Ochi Hubble") State().spectrumKind = "Ochi Hubble";
  }
  XSPTXT("Name", name.view(), STATUS);
  if (STATUS != 0) return;
  XSPTXT("Descr", descr, STATUS);
  if (STATUS != 0) return;
  XSPALT("Type", kKindAlternatives[kind], STATUS);
  if (STATUS != 0) return;
  if (kind == kNordenstrom) {
    State().selection[kind] = {iarec, 0};
    auto p = [&](int i) { return static_cast<size_t>(i - 1) < par.size() ? par[static_cast<size_t>(i - 1)] : 0.0f; };
    // The stored row count is rounded and held within 0 to 20, the room the dialog columns have on
    // accept.
    const int nr = std::clamp(ZuNint(p(4)), 0, kMaxNordenstromRows);
    int nput = 0;
    for (size_t c = 0; c < 5; ++c) {
      std::vector<float> col;
      for (int k = 1; k <= nr; ++k) col.push_back(p(11 + 5 * k + static_cast<int>(c)));
      if (nr == 0) {
        XSPUND(kWeather[c], STATUS);
      } else {
        XSPRVC(kWeather[c], col, nr, nput, STATUS);
      }
      if (STATUS != 0) return;
    }
    XSPINT("NTz", ZuNint(p(6)), STATUS);
    if (STATUS == 0) XSPALT("TzDis", ZuNint(p(7)) == 1 ? "Log Normal" : "Normal", STATUS);
    if (STATUS == 0) XSPINT("NSD", ZuNint(p(8)), STATUS);
    if (STATUS == 0) XSPREA("AT", p(13), STATUS);
    if (STATUS == 0) XSPREA("BT", p(14), STATUS);
    if (STATUS == 0) XSPREA("Cond", p(15), STATUS);
    if (STATUS == 0) XSPINT("NHs", ZuNint(p(5)), STATUS);
    if (STATUS == 0) XSPREA("MaxHs", p(9), STATUS);
    if (STATUS == 0) XSPREA("AH", p(10), STATUS);
    if (STATUS == 0) XSPREA("BH", p(11), STATUS);
    if (STATUS == 0) XSPREA("Steep", p(12), STATUS);
    if (STATUS != 0) return;
  } else {
    std::vector<float> hs = ReadReals(f.tab, iarec, f.hsi, kMaxSeaStates);
    std::vector<float> tz = ReadReals(f.tab, iarec, f.tzi, kMaxSeaStates);
    std::vector<float> prb = ReadReals(f.tab, iarec, f.prb, kMaxSeaStates);
    // As on accept, the probabilities decide the number of sea states, and Hs and Tz are brought
    // to that length. This number is what Accept compares with the new one to choose between
    // writing in place and replacing.
    const int n = static_cast<int>(prb.size());
    hs.resize(static_cast<size_t>(n), 0.0f);
    tz.resize(static_cast<size_t>(n), 0.0f);
    State().selection[kind] = {iarec, n};
    std::vector<std::vector<float>> reals{hs, tz};
    std::span<const std::string_view> idents;
    if (kind == kAllParam) {
      const std::vector<std::string> shapes = ReadNames(f.tab, iarec, f.spc);
      std::array<std::vector<float>, 4> extra;
      for (int i = 0; i < n; ++i) {
        // Set to zero for each sea state, so one whose shape function is missing shows zeros and
        // not the values of the one before.
        std::array<float, 5> fp{};
        int npar = 5;
        Chars<16> ftyp;
        Chars<216> ftxt;
        std::array<int32_t, 2> scl{};
        int st = 0;
        if (static_cast<size_t>(i) < shapes.size() && ZuFindFun(shapes[static_cast<size_t>(i)]) != JNOADR)
          ZUAFUN("GET", shapes[static_cast<size_t>(i)], ftyp.span(), ftxt.span(), scl, npar, fp, st);
        // The first parameter is the function's number and is not shown; the next four are the
        // columns of the dialog.
        for (size_t k = 0; k < 4; ++k) extra[k].push_back(fp[k + 1]);
      }
      for (auto& e : extra) reals.push_back(e);
      idents = occ ? std::span<const std::string_view>(kApsOcc) : std::span<const std::string_view>(kApsProb);
    } else {
      const ScatterIdents& id = kScatterIdents[static_cast<size_t>(kind)];
      idents = occ ? std::span<const std::string_view>(id.occ) : std::span<const std::string_view>(id.prob);
    }
    PutMatrix(idents, occ, reals, prb, total, STATUS);
    if (STATUS != 0) return;
  }
  // Sent last, because PutMatrix still moves one of the input states for the scatter kinds.
  SendStates(STATUS);
}

bool Contains(std::string_view code, std::string_view part) { return code.find(part) != std::string_view::npos; }

}  // namespace

void ZUCWST(std::string_view ACTION, int& STATUS) {
  STATUS = 0;
  WstCommandState& s = State();
  // Starts with the six states to be set and none to be cleared. Load moves those that do not
  // apply and is the step that sends the lists.
  for (size_t i = 0; i < 6; ++i) {
    s.set[i] = kStates[i];
    s.clear[i] = "";
  }
  const std::string_view code = PaddedTrim(ACTION);
  // The exact codes must be tested before the general accept: "Cre+WSt+Nam+Acc" also contains
  // "Cre+WSt" and "Acc", and would otherwise store a statistics where only the name is to be
  // checked.
  if (code == "Cre+WSt+Upd") {
    CreateDefaults(STATUS);
  } else if (code == "Cha+WSt+Upd") {
  } else if (code == "Cha+WSt+Nam+Upd") {
    Load(STATUS);
  } else if (code == "Cre+WSt+Nam+Acc") {
    NameCheck(STATUS);
  } else if (code == "Cha+WSt+Nam+Fil") {
    FillNames(STATUS);
  } else if ((Contains(code, "Cre+WSt") || Contains(code, "Cha+WSt")) && Contains(code, "Acc")) {
    Accept(code, STATUS);
  } else {
    MSGPUT("Callback to S/R ZUCWST is illegal. Action code:");
    MSGPUT(ACTION);
    MSGUSE(5);
    STATUS = 1;
  }
}

// Clears the name field, fills the list of names or deletes the chosen statistics. The flag
// justDeleted links the last two: it is set by a deletion and used up by the next filling that
// finds no names.
void ZUDLWS(std::string_view ACTION, int& STATUS) {
  STATUS = 0;
  WstCommandState& s = State();
  const std::string_view code = PaddedTrim(ACTION);
  if (code == "Del+WaS+Upd") {
    XSPUND("Name", STATUS);
  } else if (code == "Del+WaS+Nam+Fil") {
    std::vector<char> names(1000 * 8, ' ');
    int n = 0;
    ZUFLNA("WST.NAM", " ", 1000, n, names, 8);
    if (n > 0) {
      int nput = 0;
      XSPTVC("Name", std::string_view(names.data(), static_cast<size_t>(8 * n)), n, nput, STATUS, 8);
      return;
    }
    XSPUND("Name", STATUS);
    // After the last statistics has been deleted an empty list is expected, so the message is left
    // out once. The next filling of an empty list reports it again.
    if (s.justDeleted) {
      s.justDeleted = false;
      STATUS = 0;
      return;
    }
    MSGPUT("No wave statistics exist,");
    MSGADD(1, "thus none can be deleted.");
    MSGUSE(1);
    STATUS = 1;
  } else if (code == "Del+WaS+Acc") {
    std::vector<char> names(1000 * 8, ' ');
    int32_t got = 0;
    XSGTVC("Name", names, 1000, got, STATUS, 8);
    if (STATUS != 0) {
      STATUS = 1;
      return;
    }
    const WstFields f = ZuWstFields();
    for (int i = 0; i < got; ++i) {
      Chars<8> name(std::string_view(names.data() + 8 * i, 8));
      const int iarec = ZuFindWst(name.view());
      // A name whose record no longer exists is passed over and the rest of the list is still
      // deleted.
      if (iarec == JNOADR) continue;
      // Called while the record still exists, since it can no longer be found by its name after
      // the next line.
      RTNCTX("WSSDEN", name.span());
      QBDELR(f.tab, iarec);
    }
    s.justDeleted = true;
  } else {
    MSGPUT("Callback to S/R ZUDLWS is illegal. Action code:");
    MSGPUT(ACTION);
    MSGUSE(5);
    STATUS = 1;
  }
}

// The kept selections are record addresses of one model and mean nothing in another, so they go
// back to JNOADR together with the rest of the state.
void ResetWstCommandState() { ModuleState<WstCommandState, Lifetime::Model, ResetLayer::Environment>::Reset(); }

}  // namespace korvel
