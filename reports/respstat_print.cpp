// KVPRIF: PRINT of the response-statistics module's data.
#include "reports/respstat_print.h"
#include "reports/report_common.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "envfat/funtab.h"
#include "envfat/lists.h"
#include "envfat/names.h"
#include "envfat/print_tables.h"
#include "envfat/wavedirs.h"
#include "foundation/messages/msg.h"
#include "foundation/text/chars.h"
#include "foundation/text/padded.h"
#include "modeldir/records.h"
#include "qb/src/settings.h"
#include "reports/resvar.h"
#include "respstat/accessors.h"
#include "respstat/print.h"
#include "respstat/startup.h"
#include "ui/xs.h"

namespace korvel {
namespace {

// The most names and values of the print dialogs' lists.
constexpr int kMax = 2000;
// Width of one name cell in the buffers exchanged with the record lists and the dialog; name i
// starts at i * kLen, so the third name starts at 144.
constexpr int kLen = 72;

// The settings one callback works with, read in KVPRIF and handed down unchanged: a multiple of 1
// takes the multi-body branches, and the tolerance decides which wave directions count as equal.
struct Context {
  int32_t multiple = 0;
  float tolerance = 0.1f;
};

// A failed item write or read: STATUS 1, the data buffer has reported it.
bool Ok(int st, int& STATUS) {
  // STATUS is only raised here, never cleared, so an earlier failure survives later successes.
  if (st != 0) STATUS = 1;
  return st == 0;
}

// The names of FIELD's records of TYPE (blank: all) in the current
// directory, 72 characters each.
std::vector<std::string> Names(std::string_view field, std::string_view type) {
  std::vector<char> buf(static_cast<std::size_t>(kMax) * kLen, ' ');
  int n = 0;
  LSTRVA(field, type, kMax, n, buf, kLen);
  std::vector<std::string> out;
  // The clamp keeps the loop inside the buffer of kMax cells whatever count comes back.
  for (int i = 0; i < std::clamp(n, 0, kMax); ++i)
    out.emplace_back(buf.data() + static_cast<std::size_t>(i) * kLen, kLen);
  return out;
}

bool PutNames(std::string_view ident, const std::vector<std::string>& names, int& STATUS) {
  std::string all;
  // Each name is brought to the full cell width again before joining, because a list may hold
  // shorter entries such as the "NONE" added to the spreading functions, and one short cell would
  // shift all names after it.
  for (const std::string& n : names) all += std::string(Chars<kLen>(n).view());
  int32_t nput = 0;
  int st = 0;
  XSPTVC(ident, all, static_cast<int32_t>(names.size()), nput, st, kLen);
  return Ok(st, STATUS);
}

// The numbers of the generated functions of TYPE, in list order.
std::vector<int32_t> Numbers(std::string_view type) {
  std::vector<int32_t> out;
  for (const std::string& name : Names("FUN.NAM", type)) {
    int number = 0, st = 0;
    RGENUM(name, number, st);
    // A name whose number cannot be read is left out of the list without failing the fill.
    if (st == 0) out.push_back(number);
  }
  return out;
}

bool PutInts(std::string_view ident, const std::vector<int32_t>& v, int& STATUS) {
  int32_t nput = 0;
  int st = 0;
  XSPIVC(ident, v, static_cast<int32_t>(v.size()), nput, st);
  return Ok(st, STATUS);
}

bool PutReals(std::string_view ident, std::span<const float> v, int& STATUS) {
  int32_t nput = 0;
  int st = 0;
  XSPRVC(ident, v, static_cast<int32_t>(v.size()), nput, st);
  return Ok(st, STATUS);
}

// Stops at the first item that fails; the items before it stay undefined.
bool Undefine(std::initializer_list<std::string_view> idents, int& STATUS) {
  for (std::string_view id : idents) {
    int st = 0;
    XSPUND(id, st);
    if (!Ok(st, STATUS)) return false;
  }
  return true;
}

bool Alternative(std::string_view ident, std::string_view text, int& STATUS) {
  int st = 0;
  XSPALT(ident, text, st);
  return Ok(st, STATUS);
}

// The wave directions of directory 1 in degrees.
void Directions(std::string_view ident, int& STATUS) {
  // The directory is switched for the rest of this function only and is restored on return.
  const ScopedDirectory common(1);
  std::vector<float> dirs(kMax);
  int n = 0, st = 0;
  ZUGDIR(kMax, n, dirs, st);
  PutReals(ident, std::span<const float>(dirs.data(), static_cast<std::size_t>(std::clamp(n, 0, kMax))), STATUS);
}

// A refused selection: the text and an empty line at severity 2, the dialog
// kept for a new try.
void Refuse(std::string_view text, int& STATUS) {
  MSGPUT(text);
  MSGPUT("");
  MSGUSE(2);
  XSNTRY(1);
  STATUS = 1;
}

// An undefined item gives an empty list with ok true, while a failed read gives ok false. Callers
// need both: the first is answered with Refuse, the second has already set STATUS.
std::vector<std::string> ReadNames(std::string_view ident, int& STATUS, bool& ok) {
  std::vector<std::string> out;
  ok = true;
  if (XSTEST("UND", ident) != 0) return out;
  std::vector<char> buf(static_cast<std::size_t>(kMax) * kLen, ' ');
  int32_t n = 0;
  int st = 0;
  XSGTVC(ident, buf, kMax, n, st, kLen);
  ok = Ok(st, STATUS);
  if (!ok) return out;
  for (int i = 0; i < std::clamp<int>(n, 0, kMax); ++i) {
    // Only the first 8 characters of each 72-character cell are kept as the name.
    out.emplace_back(std::string_view(buf.data() + static_cast<std::size_t>(i) * kLen, kLen).substr(0, 8));
  }
  return out;
}

// The dialog's getter is passed in, so integer and real lists share one reader (XSGIVC, XSGRVC).
// Empty lists and failures are told apart as in ReadNames.
template <typename T, typename Get>
std::vector<T> ReadVector(std::string_view ident, Get get, int& STATUS, bool& ok) {
  // Sized to the full capacity first because the getter writes into it, then cut to the count
  // read, or to nothing after a failure.
  std::vector<T> out(kMax);
  ok = true;
  if (XSTEST("UND", ident) != 0) return {};
  int32_t n = 0;
  int st = 0;
  get(ident, std::span<T>(out), kMax, n, st);
  ok = Ok(st, STATUS);
  out.resize(ok ? static_cast<std::size_t>(std::clamp<int32_t>(n, 0, kMax)) : 0);
  return out;
}

// ---- dialog opened, list fills ---------------------------------------------

void MatrixOpened(const Context& c, int& STATUS) {
  int st = 0;
  if (c.multiple == 1) {
    XSPVAL("Body", -1, st);
    if (!Ok(st, STATUS)) return;
    std::vector<std::string> bodies;
    {
      // Directory 1 is needed only for the reading; the block ends before the dialog is written,
      // so that happens in the directory current on entry.
      const ScopedDirectory common(1);
      bodies = Names("SUP.NAM", "");
    }
    // Only the first body is preselected, and an empty list leaves the item as it is.
    if (!bodies.empty() && !PutNames("Body", {bodies.front()}, STATUS)) return;
  } else {
    XSPVAL("Body", 0, st);
    if (!Ok(st, STATUS)) return;
  }
  if (Alternative("PreMod", "Full Matrix", STATUS)) Undefine({"Elem"}, STATUS);
}

void BodyList(const Context& c, int& STATUS) {
  std::vector<char> buf(static_cast<std::size_t>(kMax) * kLen, ' ');
  int n = 0;
  {
    const ScopedDirectory common(1);
    LSTRVA("SUP.NAM", "", kMax, n, buf, kLen);
  }
  if (c.multiple == 1) {
    int over = 0;
    // The buffer and its count go through the filter before they are offered, so the dialog gets
    // what FLTBOD leaves of them.
    FLTBOD(kMax, buf, kLen, n, over);
  }
  int32_t nput = 0, st = 0;
  XSPTVC("Body", std::string_view(buf.data(), static_cast<std::size_t>(std::clamp(n, 0, kMax)) * kLen), n, nput, st,
         kLen);
  Ok(st, STATUS);
}

void FrequencyList(const Context& c, std::string_view item, int& STATUS) {
  // Stays blank unless several bodies are in use; then the body chosen in the dialog supplies the
  // key.
  Chars<kLen> key;
  if (c.multiple == 1) {
    Chars<kLen> body;
    int st = 0;
    XSGTV1("Body", 1, body.span(), st);
    if (!Ok(st, STATUS)) return;
    Chars<kLen> b1, b2;
    LSTBOD(body.view(), key.span(), b1.span(), b2.span(), st);
  }
  // The item is the third part of the action code: "Pri+Mat+Pot+Fre+Fil" gives "Pot" and so asks
  // CHKMAT for "POTENTIA".
  const std::string_view kind = item == "AdM"   ? "ADDMASS"
                                : item == "Pot" ? "POTENTIA"
                                : item == "Tot" ? "DAMPING"
                                                : "VISCOUS";
  std::vector<float> freq(kMax);
  // Goes in as the capacity of the frequency list and comes back as the number found.
  int n = kMax, st = 0;
  CHKMAT(key.view(), Chars<8>(kind).view(), n, freq, st);
  if (st != 0) {
    STATUS = 1;
    return;
  }
  PutReals("Freq", std::span<const float>(freq.data(), static_cast<std::size_t>(std::clamp(n, 0, kMax))), STATUS);
}

// ---- accepted prints -------------------------------------------------------

// The ordinates of the one spectrum chosen in "SinNum", on the device the
// print settings select.
void SpectrumTable(bool cross, int& STATUS) {
  bool ok = true;
  const std::vector<int32_t> numbers = ReadVector<int32_t>("SinNum", XSGIVC, STATUS, ok);
  if (!ok) return;
  if (numbers.empty()) {
    return Refuse(cross ? "No response cross spectra selected" : "No response spectra selected", STATUS);
  }
  // ZUPRSP and RGENAM take 4 and 5 for cross and response spectra, whereas PRIRCS in SpectraPrint
  // takes 2 and 1 for the same choice; the two numberings must not be mixed.
  const int kind = cross ? 4 : 5;
  Chars<8> name;
  int st = 0;
  // Only the first number selected is used, since this print shows a single spectrum.
  RGENAM(kind, numbers.front(), name.span(), st);
  if (st != 0) {
    STATUS = 1;
    return;
  }
  // The function's read reports a missing spectrum; the print then ends
  // without a table.
  const bool exists = ZUEXIS("FUN.NAM", cross ? "RES-SPC-CROSS" : "RES-SPC-AUTO", name.view());
  int32_t dest = 1;
  settings::kPrintDestin.get(dest);
  ZUPRSP(kind, dest, name.view(), st);
  // A spectrum that does not exist counts as a failure even when the print returns zero, so no
  // print file is announced for it.
  if (st != 0 || !exists) STATUS = 1;
}

void SpectraPrint(bool cross, int& STATUS) {
  Chars<40> spec;
  int st = 0;
  XSGALT("Spec", spec.span(), st);
  if (!Ok(st, STATUS)) return;
  bool ok = true;
  // Any alternative other than the statistics goes to the ordinate table, which reads its
  // selection from "SinNum" instead of "RefNum".
  if (!(spec == "Spectrum Statistics")) return SpectrumTable(cross, STATUS);
  const std::vector<int32_t> numbers = ReadVector<int32_t>("RefNum", XSGIVC, STATUS, ok);
  if (!ok) return;
  if (numbers.empty()) {
    return Refuse(cross ? "No response cross spectra selected" : "No response spectra selected", STATUS);
  }
  const int kind = cross ? 2 : 1;
  int pst = 0;
  // PRIRCS is called in three steps: 1 once before the rows, 2 for each spectrum and 3 once at the
  // end.
  PRIRCS(1, kind, 0, pst);
  if (pst != 0) {
    STATUS = 1;
    return;
  }
  bool any = false;
  // The first failure stops the rows, but one printed spectrum is enough to finish. With three
  // numbers of which the second fails, the third is not tried, step 3 still runs and STATUS stays
  // 0; if the first fails, step 3 is skipped and STATUS is 1.
  for (const int32_t n : numbers) {
    pst = 0;
    PRIRCS(2, kind, n, pst);
    any = any || pst == 0;
    if (pst != 0) break;
  }
  if (!any) {
    STATUS = 1;
    return;
  }
  PRIRCS(3, kind, 0, pst);
}

void VariablesPrint(const Context& c, int& STATUS) {
  Chars<20> order;
  int st = 0;
  XSGALT("Order", order.span(), st);
  constexpr std::array<std::string_view, 2> kOrders{"First Order", "Second Order"};
  // Second order needs both a successful read and a match on the second keyword; otherwise the
  // print is first order.
  const bool second = st == 0 && KEYMAT(order.trimmed(), kOrders, 2) == 2;
  bool ok = true;
  // Each order has its own dialog items: "Name" and "WavDir" for the first, "Nam2", "WavDi1" and
  // "WavDi2" for the second.
  const std::vector<std::string> names = ReadNames(second ? "Nam2" : "Name", STATUS, ok);
  if (!ok) return;
  if (names.empty()) return Refuse("No response variables selected", STATUS);
  const std::vector<float> dirs = ReadVector<float>(second ? "WavDi1" : "WavDir", XSGRVC, STATUS, ok);
  if (!ok) return;
  if (dirs.empty()) return Refuse("No wave directions selected", STATUS);
  std::vector<float> dirs2;
  if (second) {
    dirs2 = ReadVector<float>("WavDi2", XSGRVC, STATUS, ok);
    if (!ok) return;
    if (dirs2.empty()) return Refuse("No wave directions selected", STATUS);
  }
  int pst = 0;
  if (second) {
    PRIRVA(1, "", 0.0f, 0.0f, 0.0f, pst);
  } else {
    KVPRVA(1, "", 0.0f, 0.0f, pst);
  }
  if (pst != 0) {
    STATUS = 1;
    return;
  }
  // Failure is assumed until a row has been printed; each successful row sets STATUS to 0.
  STATUS = 1;
  for (const std::string& name : names) {
    if (second) {
      // Every variable is printed for every pair of directions: 2 names with 3 first and 2 second
      // directions make 12 calls. Unlike first order, one failing call ends the whole print,
      // without the closing step.
      for (const float d1 : dirs) {
        for (const float d2 : dirs2) {
          pst = 0;
          PRIRVA(2, name, d1, d2, 0.0f, pst);
          if (pst != 0) {
            STATUS = 1;
            return;
          }
          STATUS = 0;
        }
      }
      continue;
    }
    std::vector<float> tdirs(kRsMaxRows), froudes(kRsMaxRows);
    // Both counts enter as capacities and return as the numbers of directions and Froude numbers
    // the variable has, so they are set anew for each name.
    int ndir = kRsMaxRows, nfr = kRsMaxRows, fst = 0;
    FNDTRC(name, ndir, tdirs, nfr, froudes, fst);
    // A variable without readable data is passed over; it fails the print only if no other
    // variable gives a row.
    if (fst != 0) continue;
    for (const float d : dirs) {
      // A result below 1 means that no direction of the variable lies within the tolerance of the
      // requested one. The user is told, and the remaining directions are still printed.
      if (ZUFTOL(d, tdirs, ndir, c.tolerance) < 1) {
        MSGPUT("Wave direction $$$$G$$$ is not");
        MSGREA(d);
        MSGADD(1, "available for response variable");
        MSGADD(1, "$$$$$$$$");
        MSGCHR(name);
        MSGPUT("");
        MSGUSE(1);
        continue;
      }
      // One row set per Froude number, so a direction with two of them gives two calls; a failing
      // call does not stop the others.
      for (int k = 0; k < nfr; ++k) {
        pst = 0;
        KVPRVA(2, name, d, froudes[static_cast<std::size_t>(k)], pst);
        if (pst == 0) STATUS = 0;
      }
    }
  }
  // The closing step is reached only when at least one row was printed.
  if (STATUS != 0) return;
  if (second) {
    PRIRVA(3, "", 0.0f, 0.0f, 0.0f, pst);
  } else {
    KVPRVA(3, "", 0.0f, 0.0f, pst);
  }
}

void PointsPrint(int& STATUS) {
  // Held for the whole print, since the names offered by the list fill come from directory 1 as
  // well.
  const ScopedDirectory common(1);
  bool ok = true;
  const std::vector<std::string> names = ReadNames("Name", STATUS, ok);
  if (!ok) return;
  if (names.empty()) return Refuse("No specific points selected", STATUS);
  int pst = 0;
  PRISPP(1, "", pst);
  if (pst != 0) {
    STATUS = 1;
    return;
  }
  bool any = false;
  // The same rule as for the spectra: stop at the first failure, but close the table if anything
  // was printed.
  for (const std::string& n : names) {
    pst = 0;
    PRISPP(2, n, pst);
    any = any || pst == 0;
    if (pst != 0) break;
  }
  if (!any) {
    STATUS = 1;
    return;
  }
  PRISPP(3, "", pst);
}

void WorkabilityPrint(int& STATUS) {
  bool ok = true;
  const std::vector<std::string> names = ReadNames("Name", STATUS, ok);
  if (!ok) return;
  if (names.empty()) return Refuse("No workability analysis selected", STATUS);
  // There is no opening or closing step here, and every analysis is tried even after a failure;
  // one success is enough for STATUS 0.
  STATUS = 1;
  for (const std::string& n : names) {
    int pst = 0;
    PRIWOR(n, pst);
    if (pst == 0) STATUS = 0;
  }
}

bool OneOf(std::string_view code, std::initializer_list<std::string_view> codes) {
  return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// A dialog opened: its items reset. False when CODE is no such code.
bool Opened(std::string_view code, const Context& c, int& STATUS) {
  // The result tells only that the code was recognised; whether the items could be set is told by
  // STATUS. Dispatch relies on this to avoid reporting a failed reset as an illegal code.
  if (OneOf(code, {"Pri+Mat+AdM+Upd", "Pri+Mat+Pot+Upd", "Pri+Mat+Tot+Upd"})) {
    MatrixOpened(c, STATUS);
    return true;
  }
  // Recognised but without any item to reset; without this line the code would end in the
  // illegal-action message.
  if (OneOf(code, {"Pri+Mat+AdM+Bdy+Upd", "Pri+Mat+Pot+Bdy+Upd", "Pri+Mat+Tot+Bdy+Upd"})) return true;
  if (OneOf(code, {"Pri+RCS+Upd", "Pri+RSp+Upd"})) {
    if (Alternative("Spec", "Spectrum Statistics", STATUS)) Undefine({"RefNum"}, STATUS);
    return true;
  }
  if (code == "Pri+RVa+Upd") {
    Undefine({"Name", "Nam2", "WavDir", "WavDi1", "WavDi2"}, STATUS);
    return true;
  }
  if (code == "Pri+2ST+Upd") {
    Undefine({"Prob"}, STATUS);
    return true;
  }
  if (code == "Pri+STR+Upd") {
    Undefine({"RefNum"}, STATUS);
    return true;
  }
  if (code == "Pri+STS+Upd") {
    // The chain stops at the first failure, so the items are undefined only after both defaults
    // have been set.
    if (Alternative("Dist", "Rayleigh", STATUS) && Alternative("Input", "Sea State Duration", STATUS)) {
      Undefine({"Level", "RefR", "Prob", "RefP", "Durat", "RefD"}, STATUS);
    }
    return true;
  }
  if (OneOf(code, {"Pri+SPP+Upd", "Pri+Wor+Upd"})) {
    Undefine({"Name"}, STATUS);
    return true;
  }
  return false;
}

// A list filled. False when CODE is no list fill.
bool Filled(std::string_view code, const Context& c, int& STATUS) {
  // The third part of the code, "MNm" in "Pri+RSp+MNm+Fil". The length test comes first because
  // substr throws when its start lies beyond the end.
  const std::string_view item = code.size() >= 11 ? code.substr(8, 3) : std::string_view();
  if (OneOf(code, {"Pri+Mat+AdM+Bdy+Fil", "Pri+Mat+Pot+Bdy+Fil", "Pri+Mat+Tot+Bdy+Fil"})) {
    BodyList(c, STATUS);
    return true;
  }
  if (OneOf(code, {"Pri+Mat+AdM+Ele+Fil", "Pri+Mat+Pot+Ele+Fil", "Pri+Mat+Tot+Ele+Fil"})) {
    std::vector<int32_t> elements;
    for (int r = 1; r <= 6; ++r) {
      // Row and column are packed into one number, 10 * row + column: 11 to 16 for row 1, up to 61
      // to 66 for row 6, 36 in all.
      for (int k = 1; k <= 6; ++k) elements.push_back(10 * r + k);
    }
    PutInts("Elem", elements, STATUS);
    return true;
  }
  if (OneOf(code, {"Pri+Mat+AdM+Fre+Fil", "Pri+Mat+Pot+Fre+Fil", "Pri+Mat+Tot+Fre+Fil"})) {
    FrequencyList(c, item, STATUS);
    return true;
  }
  // The cross spectra's dialog lists its own numbers, as the response
  // spectra's does.
  if (OneOf(code, {"Pri+RSp+MNm+Fil", "Pri+RSp+SNm+Fil", "Pri+RCS+MNm+Fil", "Pri+RCS+SNm+Fil"})) {
    const bool cross = code.substr(4, 3) == "RCS";
    PutInts(item == "MNm" ? "RefNum" : "SinNum", Numbers(cross ? "RES-SPC-CROSS" : "RES-SPC-AUTO"), STATUS);
    return true;
  }
  if (code == "Pri+RVa+Nam+Fil") {
    PutNames("Name", Names("TRC.NAM", ""), STATUS);
    return true;
  }
  if (code == "Pri+RVa+Na2+Fil") {
    PutNames("Nam2", Names("2TC.NAM", ""), STATUS);
    return true;
  }
  if (OneOf(code, {"Pri+RVa+Dir+Fil", "Pri+RVa+Di1+Fil", "Pri+RVa+Di2+Fil"})) {
    // The item name is built from the code: "Dir" gives "WavDir" and "Di1" gives "WavDi1", the
    // names VariablesPrint reads.
    Directions("Wav" + std::string(item), STATUS);
    return true;
  }
  if (code == "Pri+STR+Num+Fil") {
    PutInts("RefNum", Numbers("SHO-TRM-RESP"), STATUS);
    return true;
  }
  if (code == "Pri+2ST+For+Fil") {
    std::string all;
    // Each text of 17 characters is held in a cell of 20, which must equal the width given to
    // XSPTVC below.
    for (int k = 1; k <= 6; ++k) all += std::string(Chars<20>("EXCITATIONFORCE-" + std::to_string(k)).view());
    int32_t nput = 0;
    int st = 0;
    XSPTVC("Forc", all, 6, nput, st, 20);
    Ok(st, STATUS);
    return true;
  }
  if (code == "Pri+2ST+Spc+Fil" || code == "Pri+2ST+Spr+Fil") {
    const bool spreading = code == "Pri+2ST+Spr+Fil";
    std::vector<std::string> names;
    {
      const ScopedDirectory common(1);
      names = Names("FUN.NAM", spreading ? "WAV-SPR" : "WAV-SPC");
    }
    // Spreading alone gets the extra choice "NONE", and only while the list is below kMax entries.
    if (spreading && static_cast<int>(names.size()) < kMax) names.emplace_back("NONE");
    PutNames(spreading ? "WavSpr" : "WavSpc", names, STATUS);
    return true;
  }
  if (code == "Pri+2ST+Dir+Fil") {
    Directions("Dir", STATUS);
    return true;
  }
  if (OneOf(code, {"Pri+STS+RfR+Fil", "Pri+STS+RfP+Fil", "Pri+STS+RfD+Fil"})) {
    // The last letter of the third part picks the item: "RfP" gives "RefP", one of those undefined
    // when the dialog opens.
    PutInts("Ref" + std::string(code.substr(10, 1)), Numbers("RES-SPC-AUTO"), STATUS);
    return true;
  }
  if (code == "Pri+SPP+Nam+Fil") {
    std::vector<std::string> names;
    {
      const ScopedDirectory common(1);
      names = Names("SPP.NAM", "");
    }
    PutNames("Name", names, STATUS);
    return true;
  }
  if (code == "Pri+Wor+Nam+Fil") {
    // Read from the directory current on entry, unlike the specific points above.
    PutNames("Name", Names("WAC.NAM", ""), STATUS);
    return true;
  }
  return false;
}

void Dispatch(std::string_view code, const Context& c, int& STATUS) {
  // These families are matched on their first seven characters, before the exact codes, so
  // whatever follows does not matter for the choice.
  const std::string_view head = code.substr(0, std::min<std::size_t>(code.size(), 7));
  if (head == "Pri+Ovv") return PRIOVW(code.size() >= 11 ? code.substr(8, 3) : std::string_view());
  if (head == "Pri+Dat" || head == "Pri+Sup") return PRISUP(code.substr(4, 3));
  if (head == "Pri+Lim") return PRILIM();
  // Filled is asked only when Opened does not know the code, and a recognised code ends here even
  // if its work failed.
  if (Opened(code, c, STATUS) || Filled(code, c, STATUS)) return;
  // A print accepted; when done, the file it went to is named.
  bool printed = true;
  if (code == "Pri+RCS+Acc") SpectraPrint(true, STATUS);
  else if (code == "Pri+RSp+Acc") SpectraPrint(false, STATUS);
  else if (code == "Pri+RVa+Acc") VariablesPrint(c, STATUS);
  else if (code == "Pri+SPP+Acc") PointsPrint(STATUS);
  else if (code == "Pri+Wor+Acc") WorkabilityPrint(STATUS);
  else printed = false;
  if (printed) {
    // The file is named only after success; a refused or failed print has already set STATUS.
    if (STATUS == 0) ReportSayPrintFile(STATUS);
    return;
  }
  MSGPUT("Callback to S/R KVPRIF is illegal. Action code:");
  MSGPUT(code);
  MSGUSE(5);
  STATUS = 1;
}

}  // namespace

void KVPRIF(std::string_view ACTION, int& STATUS) {
  STATUS = 0;
  // Every way out selects the directory current on entry again.
  const ScopedDirectory kept;
  Context c;
  settings::kMultipleBody.get(c.multiple);
  settings::kTolerDirDeg.get(c.tolerance);
  // The codes are compared exactly, so the blanks that pad the action must go first or no code
  // would match.
  Dispatch(PaddedTrim(ACTION), c, STATUS);
}

}  // namespace korvel
