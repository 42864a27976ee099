/*
 * Serves the create, assign and delete dialogs for earthquake spectra and damping functions. Each
 * public routine trims its action code and either fills dialog fields, checks a name, or accepts
 * the entries; an unknown code is reported and gives STATUS 1. On accept, values go from the
 * dialog through checks into a FUN row (create) or an EQD row (assign), and the gets come before
 * the first write, so a failed get changes no table. The FUN type word links the steps: create
 * writes it, and the list and delete helpers select functions by its family prefix.
 */
#include "envfat/earthquake.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "envfat/funcmd.h"
#include "envfat/funtab.h"
#include "envfat/wavestat.h"
#include "foundation/messages/msg.h"
#include "foundation/text/chars.h"
#include "foundation/text/padded.h"
#include "qb/src/accessors.h"
#include "qb/src/dynarray.h"
#include "qb/src/fieldname.h"
#include "qb/src/jcon.h"
#include "qb/src/keylookup.h"
#include "qb/src/names.h"
#include "qb/src/records.h"
#include "ui/xs.h"

namespace korvel {
namespace {

// Capacity of the name lists in 8-character fields, so each list buffer takes 8000 characters.
constexpr int kMaxNames = 1000;
constexpr int kMaxPairs = 201;

using Fun = ZuFunIds;

// Warns when a function of any type is called NAME: true when one is.
bool NameTaken(std::string_view name, bool warn) {
  std::string names(kMaxNames * 8, ' ');
  int n = 0;
  ZUFLNA("FUN.NAM", " ", kMaxNames, n, names, 8);
  // ZULIDX gives -1 for an empty list as well as for no match, so a model without functions counts
  // the name as free.
  if (ZULIDX(name, names, n, 8) < 1) return false;
  if (warn) ZuReportFunctionExists(name, ZuFunTypeOf(ZuResolveFunIds(), ZuFindFun(name)));
  return true;
}

// Checks the name on its own and reports a clash to the user. GetHeader repeats the test on accept
// without the report, so a name that skipped this step is still refused.
void NameCheck(int& STATUS) {
  Chars<8> name;
  XSGTXT("Name", name.span(), STATUS);
  if (ZuFailed(STATUS)) return;
  if (NameTaken(name.view(), true)) STATUS = 1;
}

// A new row with room for one parameter: name, the three text lines and
// the scales written. JNOADR when it cannot be made.
int NewFunction(const Fun& f, std::string_view name, std::string_view descr) {
  const int iarec = ZuNewFunctionRow(f, name);
  if (iarec == JNOADR) return JNOADR;
  ZuWriteFunTexts(f, iarec, descr, "Angular frequency");
  return iarec;
}

// The pairs of "Freq" and "Value", the count of the second read.
bool GetPairs(std::vector<float>& x, std::vector<float>& y, int& STATUS) {
  x.assign(kMaxPairs, 0.0f);
  y.assign(kMaxPairs, 0.0f);
  int32_t nx = 0, ny = 0;
  XSGRVC("Freq", x, kMaxPairs, nx, STATUS);
  // A status of -3 counts as success here, and whatever the read delivered is used.
  if (STATUS == -3) STATUS = 0;
  if (ZuFailed(STATUS)) return false;
  XSGRVC("Value", y, kMaxPairs, ny, STATUS);
  if (STATUS == -3) STATUS = 0;
  if (ZuFailed(STATUS)) return false;
  // The clamp bounds the sizes below to 0 to 201 whatever count comes back; a negative count would
  // otherwise turn into a huge size_t.
  const int n = std::clamp(ny, 0, kMaxPairs);
  x.resize(static_cast<size_t>(n), 0.0f);
  y.resize(static_cast<size_t>(n));
  return true;
}

// Sorts the pairs by ascending frequency before storing them, so the dialog may give them in any
// order. The caller's vectors are reordered too, but their length stays the same and can still be
// used as the pair count.
void WritePairs(const Fun& f, int iarec, std::vector<float>& x, std::vector<float>& y) {
  const int n = static_cast<int>(x.size());
  std::vector<int32_t> perm(static_cast<size_t>(n));
  ZUSRTF(1, n, x, y, perm);
  int m = n;
  DEDYAR(JPUT, f.tab, iarec, f.frq, 1, m, x);
  // Set again so that the second put starts from the full count, whatever the first one left in m.
  m = n;
  DEDYAR(JPUT, f.tab, iarec, f.amp, 1, m, y);
}

// Gets the entries common to both create dialogs. On success type is the 1-based position of the
// choice in types; on false STATUS is the reason and the caller must stop.
bool GetHeader(Chars<8>& name, Chars<72>& descr, std::span<const std::string_view> types, int& type, int& STATUS) {
  XSGTXT("Name", name.span(), STATUS);
  if (ZuFailed(STATUS)) return false;
  if (NameTaken(name.view(), false)) {
    STATUS = 1;
    return false;
  }
  XSGTXT("Descr", descr.span(), STATUS);
  // A description left undefined is a blank one.
  if (STATUS == 1) STATUS = 0;
  if (ZuFailed(STATUS)) return false;
  Chars<20> choice;
  XSGALT("Type", choice.span(), STATUS);
  if (ZuFailed(STATUS)) return false;
  type = KEYMAT(choice.view(), types, static_cast<int>(types.size()));
  if (type >= 1) return true;
  STATUS = 1;
  return false;
}

void NoFrequencies(std::string_view what) {
  MSGPUT("No wave frequencies specified. The");
  MSGPUT("earthquake " + std::string(what) + " is not stored");
  MSGUSE(2);
}

void CreateSpectrum(int& STATUS) {
  static constexpr std::array<std::string_view, 3> kTypes{"Acceleration", "Displacement", "Velocity"};
  // Must stay in the order of kTypes, because the choice indexes this array: "Velocity" is type 3
  // and takes element 2, "EQU-SPC-VEL".
  static constexpr std::array<std::string_view, 3> kWords{"EQU-SPC-ACC", "EQU-SPC-DIS", "EQU-SPC-VEL"};
  Chars<8> name;
  Chars<72> descr;
  int type = 0;
  if (!GetHeader(name, descr, kTypes, type, STATUS)) return;
  std::vector<float> x, y;
  if (!GetPairs(x, y, STATUS)) return;
  // Tested before the row is made, so a refused spectrum leaves no empty function behind.
  if (x.empty()) {
    NoFrequencies("spectrum");
    STATUS = 1;
    return;
  }
  const Fun f = ZuResolveFunIds();
  const int iarec = NewFunction(f, name.view(), descr.view());
  if (iarec == JNOADR) {
    STATUS = 1;
    return;
  }
  WritePairs(f, iarec, x, y);
  // The function's single parameter holds the number of stored pairs, for example 12.0 for twelve
  // pairs.
  ZuWriteFunTypeAndPar(f, iarec, kWords[static_cast<size_t>(type - 1)], static_cast<float>(x.size()));
}

void CreateDamping(int& STATUS) {
  static constexpr std::array<std::string_view, 2> kTypes{"Constant", "Frequency Dependent"};
  Chars<8> name;
  Chars<72> descr;
  int type = 0;
  if (!GetHeader(name, descr, kTypes, type, STATUS)) return;
  // The values are got before the row is made, so that a failed get leaves
  // no half-written function behind.
  float coeff = 0.0f;
  std::vector<float> x, y;
  if (type == 1) {
    XSGREA("Coeff", coeff, STATUS);
    if (ZuFailed(STATUS)) return;
  } else if (!GetPairs(x, y, STATUS)) {
    return;
  }
  // The type must be tested as well, since a constant damping never fills x.
  if (type == 2 && x.empty()) {
    NoFrequencies("damping function");
    STATUS = 1;
    return;
  }
  const Fun f = ZuResolveFunIds();
  const int iarec = NewFunction(f, name.view(), descr.view());
  if (iarec == JNOADR) {
    STATUS = 1;
    return;
  }
  // For a constant the single parameter is the coefficient itself and no pairs are written; for
  // the frequency-dependent kind it is the pair count.
  if (type == 1) {
    ZuWriteFunTypeAndPar(f, iarec, "EQU-DMP-CON", coeff);
    return;
  }
  WritePairs(f, iarec, x, y);
  ZuWriteFunTypeAndPar(f, iarec, "EQU-DMP-FRQ", static_cast<float>(x.size()));
}

void PutFamily(std::string_view key, std::string_view family, int& STATUS) {
  std::string names(kMaxNames * 8, ' ');
  int n = 0;
  ZUFLNA("FUN.NAM", family, kMaxNames, n, names, 8);
  int nput = 0;
  // With no function of the family the dialog's list is not written and STATUS stays as it was.
  if (n == 0) return;
  // Only the filled part of the buffer is passed on: three names make 24 characters.
  XSPTVC(key, std::string_view(names).substr(0, static_cast<size_t>(8 * n)), n, nput, STATUS, 8);
  ZuFailed(STATUS);
}

void DeleteFamily(std::string_view family, int& STATUS) {
  std::string names(kMaxNames * 8, ' ');
  int32_t got = 0;
  XSGTVC("Name", names, kMaxNames, got, STATUS, 8);
  if (STATUS == -3) STATUS = 0;
  if (ZuFailed(STATUS)) return;
  const Fun f = ZuResolveFunIds();
  for (int i = 0; i < got; ++i) {
    const std::string name = names.substr(static_cast<size_t>(8 * i), 8);
    // Each name is looked up just before its own deletion, so no row number is carried across an
    // earlier one.
    const int iarec = ZuFindFun(name);
    // Only functions of the dialog's family: a name of another kind typed
    // in line mode is left alone.
    if (iarec == JNOADR || ZuFunTypeOf(f, iarec).substr(0, 7) != family) continue;
    QBDELR(f.tab, iarec);
  }
}

// Identifiers of the EQD table and its four columns. They may be used only when ok is true, which
// needs all four lookups to succeed.
struct Eqd {
  int tab = 0, nam = 0, dmp = 0, spc = 0, scl = 0;
  bool ok = false;
};

Eqd ResolveEqd() {
  Eqd e;
  int kind = 0, bad = 0;
  for (auto [name, id] :
       {std::pair{"EQD.NAM", &e.nam}, {"EQD.DMP", &e.dmp}, {"EQD.SPC", &e.spc}, {"EQD.SCL", &e.scl}}) {
    int ierr = 0;
    QBGTID(name, e.tab, *id, kind, ierr);
    bad += ierr != 0 ? 1 : 0;
  }
  e.ok = bad == 0;
  return e;
}

// Returns the row of a direction, or JNOADR. The column identifiers must be resolved, so callers
// test ok first.
int FindEqd(const Eqd& e, std::string_view direction) {
  int pos = 0, iarec = JNOADR;
  QBKCH1(e.tab, e.nam, Chars<JMXCKY>(direction), pos, iarec);
  return iarec;
}

void PutText(int tab, int iarec, int fld, std::string_view text) {
  Chars<8> t(text);
  int nch = 8;
  QBFC1(JPUT, tab, iarec, fld, t.span(), nch);
}

// The EQD row of DIRECTION, made when absent with the other name
// "UNDEFINE" and scale 1.0. JNOADR when it cannot be made.
int EqdRow(const Eqd& e, std::string_view direction) {
  int iarec = FindEqd(e, direction);
  if (iarec != JNOADR) return iarec;
  int status = 0;
  QBRECN(e.tab, iarec, status);
  if (status != 0) return JNOADR;
  // The direction is the key FindEqd searches by, so a later assignment to it finds this row
  // instead of making a second one.
  PutText(e.tab, iarec, e.nam, direction);
  PutText(e.tab, iarec, e.dmp, "UNDEFINE");
  PutText(e.tab, iarec, e.spc, "UNDEFINE");
  float one = 1.0f;
  QBFR1(JPUT, e.tab, iarec, e.scl, one);
  return iarec;
}

// Refuses an assignment when the model has no EQD table.
bool NoTable(const Eqd& e, int& STATUS) {
  if (e.ok) return false;
  MSGPUT("The model holds no earthquake direction data (table EQD)");
  MSGUSE(2);
  STATUS = 1;
  return true;
}

}  // namespace

void ZUCEQS(std::string_view ACTION, int& STATUS) {
  STATUS = 0;
  const std::string_view code = PaddedTrim(ACTION);
  if (code == "Cre+EqS+Upd") {
    // Each step runs only while STATUS is 0, so the status of the first failure is the one kept.
    XSPALT("Type", "Displacement", STATUS);
    if (STATUS == 0) XSPUND("Freq", STATUS);
    if (STATUS == 0) XSPUND("Value", STATUS);
    ZuFailed(STATUS);
  } else if (code == "Cre+EqS+Nam+Acc") {
    NameCheck(STATUS);
  } else if (code == "Cre+EqS+Acc") {
    CreateSpectrum(STATUS);
  } else {
    ZuIllegalAction("ZUCEQS", ACTION);
    STATUS = 1;
  }
}

void ZUCEQD(std::string_view ACTION, int& STATUS) {
  STATUS = 0;
  const std::string_view code = PaddedTrim(ACTION);
  if (code == "Cre+EqD+Upd") {
    XSPALT("Type", "Constant", STATUS);
    if (STATUS == 0) XSPUND("Freq", STATUS);
    if (STATUS == 0) XSPUND("Value", STATUS);
    ZuFailed(STATUS);
  } else if (code == "Cre+EqD+Nam+Acc") {
    NameCheck(STATUS);
  } else if (code == "Cre+EqD+Acc") {
    CreateDamping(STATUS);
  } else {
    ZuIllegalAction("ZUCEQD", ACTION);
    STATUS = 1;
  }
}

void ZUAEQS(std::string_view ACTION, int& STATUS) {
  STATUS = 0;
  const std::string_view code = PaddedTrim(ACTION);
  if (code == "Ass+EqS+Nam+Fil") {
    PutFamily("SpcNam", "EQU-SPC", STATUS);
    return;
  }
  // Unknown codes are turned away before the dialog or the table is touched.
  if (code != "Ass+EqS+Nam+Upd" && code != "Ass+EqS+Acc") {
    ZuIllegalAction("ZUAEQS", ACTION);
    STATUS = 1;
    return;
  }
  Chars<8> direction;
  XSGTXT("GloDir", direction.span(), STATUS);
  if (ZuFailed(STATUS)) return;
  const Eqd e = ResolveEqd();
  if (code == "Ass+EqS+Nam+Upd") {
    // A missing table or row is no error while the dialog is being filled: the scale shown is then
    // 1.0. Only the accept step refuses a missing table.
    const int iarec = e.ok ? FindEqd(e, direction.view()) : JNOADR;
    float scale = 1.0f;
    if (iarec != JNOADR) QBFR1(JGET, e.tab, iarec, e.scl, scale);
    XSPREA("Scale", scale, STATUS);
    ZuFailed(STATUS);
    return;
  }
  Chars<8> spectrum;
  float scale = 1.0f;
  XSGTXT("SpcNam", spectrum.span(), STATUS);
  if (ZuFailed(STATUS)) return;
  XSGREA("Scale", scale, STATUS);
  // The order matters: the missing table is reported only once the scale has been read
  // successfully.
  if (ZuFailed(STATUS) || NoTable(e, STATUS)) return;
  const int iarec = EqdRow(e, direction.view());
  if (iarec == JNOADR) {
    STATUS = 1;
    return;
  }
  // Only the spectrum and its scale change; a damping assigned earlier to this direction stays.
  PutText(e.tab, iarec, e.spc, spectrum.view());
  QBFR1(JPUT, e.tab, iarec, e.scl, scale);
}

void ZUAEQD(std::string_view ACTION, int& STATUS) {
  STATUS = 0;
  const std::string_view code = PaddedTrim(ACTION);
  if (code == "Ass+EqD+Nam+Fil") {
    PutFamily("DmpNam", "EQU-DMP", STATUS);
    return;
  }
  if (code != "Ass+EqD+Acc") {
    ZuIllegalAction("ZUAEQD", ACTION);
    STATUS = 1;
    return;
  }
  Chars<8> direction, damping;
  XSGTXT("GloDir", direction.span(), STATUS);
  if (ZuFailed(STATUS)) return;
  XSGTXT("DmpNam", damping.span(), STATUS);
  if (ZuFailed(STATUS)) return;
  const Eqd e = ResolveEqd();
  if (NoTable(e, STATUS)) return;
  const int iarec = EqdRow(e, direction.view());
  if (iarec == JNOADR) {
    STATUS = 1;
    return;
  }
  // Only the damping changes. In a row just made by EqdRow the spectrum is still "UNDEFINE" and
  // the scale 1.0.
  PutText(e.tab, iarec, e.dmp, damping.view());
}

void ZUDLQS(std::string_view ACTION, int& STATUS) {
  STATUS = 0;
  const std::string_view code = PaddedTrim(ACTION);
  if (code == "Del+EqS+Nam+Fil") {
    // The same key "Name" carries the offered list here and the chosen names that DeleteFamily
    // reads on accept.
    PutFamily("Name", "EQU-SPC", STATUS);
  } else if (code == "Del+EqS+Acc") {
    DeleteFamily("EQU-SPC", STATUS);
  } else {
    ZuIllegalAction("ZUDLQS", ACTION);
    STATUS = 1;
  }
}

void ZUDLQD(std::string_view ACTION, int& STATUS) {
  STATUS = 0;
  const std::string_view code = PaddedTrim(ACTION);
  if (code == "Del+EqD+Nam+Fil") {
    PutFamily("Name", "EQU-DMP", STATUS);
  } else if (code == "Del+EqD+Acc") {
    DeleteFamily("EQU-DMP", STATUS);
  } else {
    ZuIllegalAction("ZUDLQD", ACTION);
    STATUS = 1;
  }
}

// After pass i, position i holds its final value. Ascending, X = 3, 1, 2 becomes 1, 3, 2 and then
// 1, 2, 3, with IPERM ending as 2, 3, 1. The work grows with the square of N: 201 pairs take 20100
// comparisons. N of 0 or 1 makes no exchange.
void ZUSRTF(int IOPT, int N, std::span<float> X, std::span<float> Y, std::span<int32_t> IPERM) {
  for (int i = 0; i < N; ++i) IPERM[static_cast<size_t>(i)] = i + 1;
  for (int i = 0; i + 1 < N; ++i) {
    for (int j = i + 1; j < N; ++j) {
      const auto a = static_cast<size_t>(i), b = static_cast<size_t>(j);
      // Ascending order leaves two equal values alone when they are compared directly, yet an
      // exchange with a third can still reorder them: in 2, 2, 1 the first 2 ends up last.
      const bool exchange = IOPT == 1 ? X[b] < X[a] : X[b] >= X[a];
      if (!exchange) continue;
      std::swap(X[a], X[b]);
      std::swap(Y[a], Y[b]);
      std::swap(IPERM[a], IPERM[b]);
    }
  }
}

int ZULIDX(std::string_view WORD, std::string_view LIST, int N, int LEN) {
  const std::string_view word = PaddedTrim(WORD);
  for (int i = 0; i < N; ++i) {
    const size_t at = static_cast<size_t>(i) * static_cast<size_t>(LEN);
    // Stops when LIST holds fewer than N fields, since substr throws for a start beyond the end. A
    // last field shorter than LEN is still compared.
    if (at >= LIST.size()) break;
    // Both sides are compared without their padding: with LEN 8, "CD" matches a padded field at
    // offset 8 and gives position 2.
    if (PaddedTrim(LIST.substr(at, static_cast<size_t>(LEN))) == word) return i + 1;
  }
  return -1;
}

}  // namespace korvel
