// ASSIGN of K-factors and S-N curves, and the default check positions.
#include "session/assign.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/callbyname/action.h"
#include "foundation/callbyname/callbyname.h"
#include "foundation/messages/msg.h"
#include "foundation/state/module_state.h"
#include "foundation/text/chars.h"
#include "frame/fields.h"
#include "frame/resrecord.h"
#include "frame/selection.h"
#include "frame/text.h"
#include "modeldir/records.h"
#include "qb/src/accessors.h"
#include "qb/src/checks.h"
#include "qb/src/jcon.h"
#include "qb/src/names.h"
#include "qb/src/records.h"
#include "qb/src/settings.h"
#include "qb/src/store.h"
#include "resfile/records/element_type.h"
#include "resfile/records/eltypes.h"
#include "resfile/records/gres.h"
#include "session/modelcheck.h"
#include "session/select.h"
#include "ui/xs.h"

namespace korvel {
namespace {

constexpr int kNameLength = 8;     // element and set names
constexpr int kCurveLength = 16;   // S-N curve names
constexpr int kTextLength = 16;    // position names
constexpr int kCodeLength = 4;     // position codes
constexpr int kLabelLength = 24;   // texts of the position list
constexpr int kMaxPositions = 10;  // check positions of one record
constexpr int kShellCategory = 2;

// Element types whose elements get the default check positions.
constexpr std::array<int, 10> kHandledTypes{
    kSolidBrick20,    kSolidBrick8,  kThinShellQuad4,     kThinShellTriangle3, kThickShellTriangle6,
    kThickShellQuad8, kSolidPrism15, kSolidTetrahedron10, kSolidPrism6,        kSolidTetrahedron4};

struct AssignState {
  // K-factor dialogs: true until their items have been filled from the
  // stored defaults once.
  bool firstFactors = true, firstStressType = true;
  Chars<kNameLength> factorElement;  // the element name of the K-factor dialogs
  // S-N curve dialogs.
  Chars<kNameLength> curveElement;
  Chars<kCurveLength> curveShown;
  std::vector<Chars<kLabelLength>> positions;  // texts of the list "SNarray"
  bool oneElement = false;                     // the last scan met exactly one element
  // The assignment made by the accept of the curve item itself, which the
  // dialog's accept follows at once in line mode: the same curve for the
  // same elements is not made and reported a second time.
  struct Done {
    bool made = false;
    Chars<kCurveLength> curve;
    Chars<kNameLength> element;
    int firstElement = JNOADR;  // the first element given the curve
    int copy = JNOADR;          // the record it was given
  } itemAccept;
};

AssignState& State() { return ModuleState<AssignState, Lifetime::Model, ResetLayer::Session>::Get(); }

void Say(std::string_view line, int severity) {
  MSGPUT(line);
  MSGUSE(severity);
}

void SayStatus(std::string_view line, int status) {
  MSGPUT(line);
  MSGADD(1, std::to_string(status));
  MSGUSE(2);
}

// An action code the callback does not know: reported and refused, so that
// a command file stops here.
void NotImplemented(std::string_view routine, std::string_view ACTION, int& STATUS) {
  MSGPUT(std::string(routine) + " Action not implemented:");
  MSGADD(1, PaddedTrim(ACTION));
  MSGUSE(1);
  STATUS = 1;
}

// NAME without leading and trailing blanks.
std::string_view Stripped(std::string_view name) {
  name = PaddedTrim(name);
  name.remove_prefix(std::min(name.size(), name.find_first_not_of(' ')));
  return name;
}

// "MemNam" right-adjusted; blank when the item holds nothing.
Chars<kNameLength> ElementName() {
  Chars<kNameLength> name;
  int xs = 0;
  YGRTXT("MemNam", name.span(), xs);
  if (xs != 0 && xs != -4) name = "";
  return name;
}

// NAME under "MemNam"; false, with the report, when the buffer refuses it.
bool PutElementName(std::string_view routine, std::string_view name, int& STATUS) {
  int xs = 0;
  XSPTXT("MemNam", name, xs);
  if (xs == 0) return true;
  Say(std::string(routine) + " Error from QB", 2);
  STATUS = 1;
  return false;
}

// The stored name of element IAREC.
Chars<kNameLength> StoredName(const YxField& nam, int iarec) {
  Chars<kNameLength> name;
  if (!nam.ok) return name;
  int n = kNameLength;
  QBFC1(JGET, nam.tab, iarec, nam.fld, name.span(), n);
  return name;
}

// Starts the element selection of NAME: the first element's record, or -1
// when nothing is selected (the selection is then released again).
int FirstElement(std::string_view name, bool& reported) {
  // The session's own list opener: it names an element or set that does
  // not exist itself, in the words of this program.
  int iel = 0;
  KVESEL(name, iel);
  reported = iel < 0;
  if (reported) return JNOADR;
  int iadr = JNOADR;
  YSMKEY(iadr);
  if (iadr == JNOADR) YSMREL();
  return iadr;
}

// The element list NAME gave no element: says so, unless the list opener
// has said what was missing already (REPORTED).
void NoElement(std::string_view name, bool reported) {
  if (reported) return;
  const std::string_view given = Stripped(name);
  if (given.empty() || given == "Current" || given == "CURRENT") {
    MSGPUT("The current selection of elements is empty: select elements with");
    MSGPUT("SELECT ELEMENTS first, or give an element or set name.");
  } else {
    MSGPUT("Set $$$$$$$$ holds no elements: include elements in it with SELECT ELEMENTS");
    MSGCHR(given);
    MSGPUT("first, or give another element or set name.");
  }
  MSGUSE(1);
}

// ---------------------------------------------------------------- K-factors

constexpr std::array<std::string_view, 5> kFactorItems{"Kgf", "Kwf", "Kef", "Kmf", "Klf"};
constexpr std::array<std::string_view, 3> kStressTypes{"Axi", "Bnd", "Shr"};

// Fills the K-factor items of a dialog from "SHELL SCF" the first time.
void FillFactors(bool stressType, int& STATUS) {
  bool& first = stressType ? State().firstStressType : State().firstFactors;
  if (!first) return;
  std::array<float, 24> scf{};
  int n = 0, ierr = 0;
  settings::kShellScf.get(24, 1, n, scf, ierr);
  // Each group of six is the product followed by the five factors: the
  // first group serves the K-factors dialog, the next three the axial,
  // bending and shear items.
  const int groups = stressType ? 3 : 1;
  for (int g = 0; g < groups; ++g) {
    const std::size_t base = stressType ? static_cast<std::size_t>(6 * (g + 1)) : 0;
    for (std::size_t k = 0; k < kFactorItems.size(); ++k) {
      const std::string item =
          std::string(stressType ? kStressTypes[static_cast<std::size_t>(g)] : "") + std::string(kFactorItems[k]);
      int xs = 0;
      XSPREA(item, scf[base + 1 + k], xs);
      if (xs != 0) {
        SayStatus("KVMSCF Error from Wendix  ISTAT:", xs);
        STATUS = 1;
        return;
      }
    }
  }
  first = false;
}

// The product of the five factors of one group of items (PREFIX "" for the
// K-factors dialog); false, with the report, when an item cannot be read.
bool Product(std::string_view prefix, float& product, int& STATUS) {
  product = 1.0f;
  for (std::string_view item : kFactorItems) {
    float v = 0.0f;
    int xs = 0;
    XSGREA(std::string(prefix) + std::string(item), v, xs);
    if (xs != 0) {
      SayStatus("KVMSCF Error from Wendix  ISTAT:", xs);
      STATUS = 1;
      return false;
    }
    product *= v;
  }
  return true;
}

void AssignFactors(bool stressType, int& STATUS) {
  std::array<float, 3> k{};
  if (stressType) {
    for (std::size_t t = 0; t < kStressTypes.size(); ++t) {
      if (!Product(kStressTypes[t], k[t], STATUS)) return;
    }
  } else {
    if (!Product("", k[0], STATUS)) return;
    k[1] = k[2] = k[0];
  }
  const Chars<kNameLength> name = ElementName();
  State().factorElement = name.view();
  bool reported = false;
  int iadr = FirstElement(name.view(), reported);
  if (iadr == JNOADR) {
    NoElement(name.view(), reported);
    STATUS = 1;
    return;
  }
  const YxField nam = YxResolve("MEM.NAM"), typ = YxResolve("MEM.TYP"), kfc = YxResolve("MEM.KFC");
  int count = 0;
  Chars<kNameLength> last;
  for (; iadr != JNOADR; YSMKEY(iadr)) {
    int category = 0, ierr = 0;
    ELCATG(YxGetInt(typ, iadr, 0), category, ierr);
    // A shell carries axial, bending and shear stress; any other element
    // takes the axial factor for all three.
    std::array<float, 3> values = category == kShellCategory ? k : std::array<float, 3>{k[0], k[0], k[0]};
    if (kfc.ok) {
      int n = 3;
      QBFRA1(JPUT, kfc.tab, iadr, kfc.fld, values, n, n);
    }
    ++count;
    last = StoredName(nam, iadr).view();
  }
  YSMREL();
  MSGPUT("K-factors assigned to");
  if (count == 1) {
    MSGADD(1, "element");
    MSGADD(1, Stripped(last.view()));
  } else {
    MSGADI(1, count);
    MSGADD(1, "elements.");
  }
  MSGUSE(0);
}

// Prints the K-factors through the result reports, which answer the same
// action code.
void ShowFactors(std::string_view ACTION, int& STATUS) {
  std::string code(PaddedTrim(ACTION));
  int status = 0;
  RTNCTA("KVPRIU", code, status);
  int called = 0;
  RTNSTA(1, called);
  if (called != 0) {
    Say("KVMSCF The print of K-factors is not available.", 1);
    STATUS = 1;
    return;
  }
  STATUS = status;
}

// ---------------------------------------------------------------- S-N curves

struct PosFields {
  std::array<YxField, 7> f;
  bool ok = true;
  int ierr = 0;  // the failed resolution's status
  PosFields() {
    static constexpr std::array<std::string_view, 7> kNames{"POS.VAL", "POS.TXT", "POS.COD", "POS.SNC",
                                                            "POS.SCF", "POS.FPD", "POS.FSF"};
    for (std::size_t i = 0; i < kNames.size(); ++i) {
      int kind = 0, e = 0;
      QBGTID(kNames[i], f[i].tab, f[i].fld, kind, e);
      f[i].ok = e == 0 && f[i].tab > 0 && f[i].fld > 0;
      if (!f[i].ok && ok) {
        ok = false;
        ierr = e != 0 ? e : -1;
      }
    }
  }
  const YxField& val() const { return f[0]; }
  const YxField& txt() const { return f[1]; }
  const YxField& cod() const { return f[2]; }
  const YxField& snc() const { return f[3]; }
  const YxField& scf() const { return f[4]; }
  const YxField& fpd() const { return f[5]; }
  const YxField& fsf() const { return f[6]; }
  int tab() const { return f[0].tab; }
};

// One check-position record in memory.
struct Positions {
  int n = 0;
  std::vector<float> val, fsf;
  std::string txt, cod, snc;
  std::vector<int32_t> scf, fpd;

  void Size(int count) {
    n = count;
    const std::size_t un = static_cast<std::size_t>(count);
    val.assign(un, 0.0f);
    fsf.assign(un, 0.0f);
    txt.assign(un * kTextLength, ' ');
    cod.assign(un * kCodeLength, ' ');
    snc.assign(un * kCurveLength, ' ');
    scf.assign(un, JNOADR);
    fpd.assign(un, JNOADR);
  }
  std::string_view Curve(int k) const {
    return std::string_view(snc).substr(static_cast<std::size_t>(k * kCurveLength), kCurveLength);
  }
  std::string_view Text(int k) const {
    return std::string_view(txt).substr(static_cast<std::size_t>(k * kTextLength), kTextLength);
  }
};

void Texts(int mode, const YxField& f, int iarec, std::string& texts, int n, int width) {
  if (!f.ok || n < 1) return;
  int nv = n, nc = width;
  QBFCA1(mode, f.tab, iarec, f.fld, std::span<char>(texts), nv, nv, nc, width);
}
void Reals(int mode, const YxField& f, int iarec, std::vector<float>& values) {
  if (!f.ok || values.empty()) return;
  int n = static_cast<int>(values.size());
  QBFRA1(mode, f.tab, iarec, f.fld, std::span<float>(values), n, n);
}
void Ints(int mode, const YxField& f, int iarec, std::vector<int32_t>& values) {
  if (!f.ok || values.empty()) return;
  int n = static_cast<int>(values.size());
  QBFIA1(mode, f.tab, iarec, f.fld, std::span<int32_t>(values), n, n);
}

// The check-position record IAREC: its number of positions is the room of
// its values, at most ten.
// Reads (HOW JGET) or writes (JPUT) the seven fields of record IAREC.
void MoveFields(int how, const PosFields& p, int iarec, Positions& r) {
  Reals(how, p.val(), iarec, r.val);
  Texts(how, p.txt(), iarec, r.txt, r.n, kTextLength);
  Texts(how, p.cod(), iarec, r.cod, r.n, kCodeLength);
  Texts(how, p.snc(), iarec, r.snc, r.n, kCurveLength);
  Ints(how, p.scf(), iarec, r.scf);
  Ints(how, p.fpd(), iarec, r.fpd);
  Reals(how, p.fsf(), iarec, r.fsf);
}

Positions ReadPositions(const PosFields& p, int iarec) {
  Positions r;
  if (!p.val().ok || iarec < 1) return r;
  int na = 0, namax = 0, ns = 0, nsmax = 0;
  QBFLDL(p.tab(), iarec, p.val().fld, na, namax, ns, nsmax);
  r.Size(std::clamp(na, 0, kMaxPositions));
  if (r.n == 0) return r;
  MoveFields(JGET, p, iarec, r);
  return r;
}

// A new record holding R; -1 after a failed creation (STATUS its status).
int WritePositions(const PosFields& p, Positions& r, int& STATUS) {
  std::array<int32_t, 7> sizes{}, fields{};
  for (std::size_t i = 0; i < 7; ++i) {
    sizes[i] = r.n;
    fields[i] = p.f[i].fld;
  }
  int iarec = JNOADR;
  STATUS = 0;
  QBRECV(p.tab(), 7, sizes, fields, iarec, STATUS);
  if (STATUS != 0 || iarec == JNOADR) {
    if (STATUS == 0) STATUS = -1;
    return JNOADR;
  }
  MoveFields(JPUT, p, iarec, r);
  return iarec;
}

void FillPositions(int& STATUS) {
  const AssignState& s = State();
  std::string texts;
  for (const Chars<kLabelLength>& t : s.positions) texts += std::string(t.view());
  int32_t nput = 0;
  int xs = 0;
  XSPTVC("SNarray", texts, static_cast<int32_t>(s.positions.size()), nput, xs, kLabelLength);
  if (xs != 0) {
    SayStatus("KVMSNC Error from Wendix  ISTAT:", xs);
    STATUS = 1;
  }
}

// Prefill of the S-N curve dialogs.
void PrefillCurves(std::string_view code, int& STATUS) {
  AssignState& s = State();
  const bool opened = code == "Ass+Fat+Mem+Upd";
  if (opened) {
    if (PaddedLength(s.curveElement.view()) == 0 || s.oneElement) s.curveElement = " Current";
    if (!PutElementName("KVMSNC", s.curveElement.view(), STATUS)) return;
  } else {
    s.curveElement = ElementName().view();
  }
  if (code != "Ass+Fat+Mem+SNG+Upd") {
    bool reported = false;
    int iadr = FirstElement(s.curveElement.view(), reported);
    // The refresh shows nothing for an empty list: the accept says it.
    if (iadr == JNOADR) return;
    const YxField fck = YxResolve("MEM.FCK");
    const PosFields p;
    const Positions r = ReadPositions(p, YxGetInt(fck, iadr, JNOADR));
    s.curveShown = "";
    s.positions.clear();
    for (int k = 0; k < r.n; ++k) {
      if (PaddedLength(s.curveShown.view()) == 0) s.curveShown = r.Curve(k);
      Chars<kLabelLength> label;
      YXFNUM(r.Text(k), r.val[static_cast<std::size_t>(k)], label.span());
      s.positions.push_back(label);
    }
    int met = 0;
    for (; iadr != JNOADR; YSMKEY(iadr)) ++met;
    YSMREL();
    s.oneElement = met == 1;
  }
  if (opened) {
    if (PaddedLength(s.curveShown.view()) == 0) settings::kDefaultSnCurve.get(s.curveShown.span());
    int xs = 0;
    XSPTXT("SNcurve", s.curveShown.view(), xs);
    if (xs != 0) {
      SayStatus("KVMSNC Error from Wendix  ISTAT:", xs);
      STATUS = 1;
    }
  }
}

// The Ident of the curve name: "Name", or in the sorted dialog "Name" and
// the group word (for the YTX group its edition, unless "Older").
bool CurveKey(std::string_view code, std::string& key, int& STATUS) {
  key = "Name";
  if (code != "Ass+Fat+Mem+SNG+Acc") return true;
  Chars<16> group;
  int xs = 0;
  XSGALT("SNSoc", group.span(), xs);
  if (xs == 0 && group.trimmed() == "YTX") {
    Chars<16> edition;
    XSGALT("SNGrpYTX", edition.span(), xs);
    if (xs == 0 && (edition.trimmed() == "RP-Q417-2010" || edition.trimmed() == "CN-61.4-2010")) group = edition;
  }
  if (xs != 0) {
    SayStatus("KVMSNC Error from Wendix  ISTAT:", xs);
    STATUS = 1;
    return false;
  }
  key += group.str();
  return true;
}

void AssignCurve(std::string_view code, int& STATUS) {
  std::string key;
  if (!CurveKey(code, key, STATUS)) return;
  Chars<kCurveLength> curve;
  int xs = 0;
  XSGTV1(key, 1, curve.span(), xs);
  if (xs != 0 || PaddedLength(curve.view()) == 0) {
    SayStatus("KVMSNC Error from Wendix  ISTAT:", xs);
    STATUS = 1;
    return;
  }
  int iddir = 0, iarec = JNOADR, found = 0;
  KVCADR("SNC", curve.view(), iddir, iarec, found);
  if (found != 0) {
    Chars<8> shown(Stripped(curve.view()));
    MSGPUT("SN curve");
    MSGADD(1, shown.trimmed());
    MSGADD(1, found == -1 ? "has been deleted." : "does not exist.");
    MSGUSE(1);
    STATUS = 1;
    return;
  }
  AssignState& s = State();
  const AssignState::Done done = s.itemAccept;
  s.itemAccept = {};
  s.curveElement = ElementName().view();
  bool reported = false;
  int iadr = FirstElement(s.curveElement.view(), reported);
  if (iadr == JNOADR) {
    NoElement(s.curveElement.view(), reported);
    STATUS = 1;
    return;
  }
  const YxField nam = YxResolve("MEM.NAM"), fck = YxResolve("MEM.FCK");
  // The dialog's accept right after the curve item's own, for the same
  // curve and elements, whose first element still holds the record that
  // accept made: the assignment stands and has been reported.
  if (code == "Ass+Fat+Mem+Acc" && done.made && done.curve.view() == curve.view() &&
      done.element.view() == s.curveElement.view() && done.firstElement == iadr &&
      YxGetInt(fck, iadr, JNOADR) == done.copy) {
    YSMREL();
    return;
  }
  const bool itemAccept = code == "Ass+Fat+Mem+SNc+Acc";
  const int firstElement = iadr;
  const PosFields p;
  int copiedFrom = JNOADR, copy = JNOADR, copied = 0;
  int elements = 0, positions = 0;
  Chars<kNameLength> last;
  for (; iadr != JNOADR; YSMKEY(iadr)) {
    const int source = YxGetInt(fck, iadr, JNOADR);
    // An element without check positions has nothing to give a curve.
    if (source < 1 || !p.ok) continue;
    if (source != copiedFrom) {
      // A record that elements point to is never changed: the selected
      // elements get a copy with the new curve, the others keep it.
      Positions r = ReadPositions(p, source);
      if (r.n == 0) continue;
      for (int k = 0; k < r.n; ++k) {
        std::copy_n(curve.data(), kCurveLength, r.snc.begin() + static_cast<std::ptrdiff_t>(k * kCurveLength));
      }
      int st = 0;
      const int made = WritePositions(p, r, st);
      if (made == JNOADR) {
        YSMREL();
        Say("KVMSNC Error from QB", 2);
        STATUS = 1;
        return;
      }
      copiedFrom = source;
      copy = made;
      copied = r.n;
    }
    positions += copied;
    YxPutInt(fck, iadr, copy);
    ++elements;
    last = StoredName(nam, iadr).view();
  }
  YSMREL();
  if (itemAccept && elements > 0) {
    s.itemAccept.made = true;
    s.itemAccept.curve = curve.view();
    s.itemAccept.element = s.curveElement.view();
    s.itemAccept.firstElement = firstElement;
    s.itemAccept.copy = YxGetInt(fck, firstElement, JNOADR);
  }
  if (elements == 1) {
    MSGPUT("SN curve");
    MSGADD(1, curve.trimmed());
    MSGADD(1, "assigned to element.");
    MSGADD(1, Stripped(last.view()));
    MSGADD(0, ".");
    MSGUSE(0);
  } else if (positions > 1) {
    MSGPUT("SN curve");
    MSGADD(1, curve.trimmed());
    MSGADD(1, "assigned to");
    MSGADI(1, elements);
    MSGADD(1, "elements.");
    MSGUSE(0);
  } else {
    MSGPUT("The Element");
    MSGADD(1,
           PaddedLength(s.curveElement.view()) == 0 ? std::string_view("selected") : Stripped(s.curveElement.view()));
    MSGADD(1, "has no Fatigue check positions.");
    MSGUSE(1);
    STATUS = 1;
  }
}

bool IsAny(std::string_view code, std::initializer_list<std::string_view> codes) {
  return std::find(codes.begin(), codes.end(), code) != codes.end();
}

}  // namespace

void ResetAssignState() { ModuleState<AssignState, Lifetime::Model, ResetLayer::Session>::Reset(); }

void KVMSCF(std::string_view ACTION, int& STATUS) {
  STATUS = 0;
  KvModelCheck(STATUS);
  if (STATUS != 0) return;
  if (ActionContains(ACTION, "+Sho")) {
    ShowFactors(ACTION, STATUS);
    return;
  }
  const std::string_view code = ActionText(ACTION);
  AssignState& s = State();
  if (IsAny(code, {"Ass+Fat+Mem+Upd", "Ass+Fat+Mem+STy+Upd"})) {
    if (s.firstFactors || s.firstStressType || PaddedLength(s.factorElement.view()) == 0) s.factorElement = " Current";
    if (!PutElementName("KVMSCF", s.factorElement.view(), STATUS)) return;
    FillFactors(code == "Ass+Fat+Mem+STy+Upd", STATUS);
  } else if (IsAny(code, {"Ass+Fat+Mem+Nam+Upd", "Ass+Fat+Mem+STy+Nam+Upd"})) {
    s.factorElement = ElementName().view();
    FillFactors(code == "Ass+Fat+Mem+STy+Nam+Upd", STATUS);
  } else if (IsAny(code, {"Ass+Fat+Mem+Sel+Upd", "Ass+Fat+Mem+STy+Sel+Upd"})) {
    PutElementName("KVMSCF", " DEFAULT", STATUS);
  } else if (code == "Ass+Fat+Mem+Acc") {
    AssignFactors(false, STATUS);
  } else if (code == "Ass+Fat+Mem+STy+Acc") {
    AssignFactors(true, STATUS);
  } else {
    NotImplemented("KVMSCF", ACTION, STATUS);
  }
}

void KVMSNC(std::string_view ACTION, int& STATUS) {
  STATUS = 0;
  KvModelCheck(STATUS);
  if (STATUS != 0) return;
  const std::string_view code = ActionText(ACTION);
  if (!IsAny(code, {"Ass+Fat+Mem+Acc", "Ass+Fat+Mem+SNc+Acc"})) State().itemAccept = {};
  if (IsAny(code, {"Ass+Fat+Mem+Upd", "Ass+Fat+Mem+Nam+Upd", "Ass+Fat+Mem+SNc+Upd", "Ass+Fat+Mem+SNG+Upd",
                   "Ass+Fat+Mem+Sho+Upd", "Ass+Fat+Mem+SNc+Sho+Upd", "Ass+Fat+Mem+SNG+Sho+Upd"})) {
    PrefillCurves(code, STATUS);
    // No item asks for the position list's fill: the prefill writes it in
    // place of the chosen position the interface left there, so that line
    // mode offers the positions it found.
    if (STATUS == 0) {
      int xs = 0;
      XSPUND("SNarray", xs);
      FillPositions(STATUS);
    }
  } else if (code == "Ass+Fat+Mem+Sel+Upd") {
    PutElementName("KVMSNC", " DEFAULT", STATUS);
  } else if (IsAny(code, {"Ass+Fat+Mem+Fil", "Ass+Fat+Mem+Nam+Fil", "Ass+Fat+Mem+SNc+Fil", "Ass+Fat+Mem+SNG+Fil",
                          "Ass+Fat+Mem+Sho+Fil", "Ass+Fat+Mem+SNc+Sho+Fil", "Ass+Fat+Mem+SNG+Sho+Fil"})) {
    FillPositions(STATUS);
  } else if (IsAny(code, {"Ass+Fat+Mem+Acc", "Ass+Fat+Mem+SNc+Acc", "Ass+Fat+Mem+SNG+Acc"})) {
    AssignCurve(code, STATUS);
  } else {
    NotImplemented("KVMSNC", ACTION, STATUS);
  }
}

void KVPOSA(int& STATUS) {
  STATUS = 0;
  const PosFields p;
  if (!p.ok) {
    STATUS = p.ierr;
    return;
  }
  const YxField nam = YxResolve("MEM.NAM"), fck = YxResolve("MEM.FCK");
  if (!nam.ok || !fck.ok) {
    STATUS = -1;
    return;
  }
  Positions r;
  r.Size(4);
  r.val = {0.0f, 0.0f, 1.0f, 1.0f};
  r.txt = "CHORD-SIDE      BRACE-SIDE      BRACE-SIDE      CHORD-SIDE      ";
  r.cod = "C1  B1  B2  C2  ";
  Chars<kCurveLength> curve;
  settings::kDefaultSnCurve.get(curve.span());
  for (int k = 0; k < 4; ++k) {
    std::copy_n(curve.data(), kCurveLength, r.snc.begin() + static_cast<std::ptrdiff_t>(k * kCurveLength));
  }
  float sf = 1.0f;
  settings::kDefaultFatigueSf.get(sf);
  r.fsf.assign(4, sf);
  const int record = WritePositions(p, r, STATUS);
  if (record == JNOADR) return;

  std::int32_t count = 0, nref = 0, ierr = 0;
  std::array<std::int32_t, 3> used{};
  GNRC73("GELMNT1", count, used, nref, ierr);
  if (ierr != 0) {
    STATUS = ierr;
    return;
  }
  std::vector<float> element(1100);
  for (int i = 1; i <= count; ++i) {
    int nw = 0;
    if (!YxRecordDelivered(YxReadRecord("GELMNT1", i, element, nw))) continue;
    const int type = YxWordInt(element, nw, 4);
    if (std::find(kHandledTypes.begin(), kHandledTypes.end(), type) == kHandledTypes.end()) continue;
    Chars<kNameLength> name;
    YXRADJ(YxWordInt(element, nw, 2), name.span(), kNameLength);
    const int memrec = YxFindKey(nam, name.view(), kNameLength);
    if (memrec != JNOADR) YxPutInt(fck, memrec, record);
  }
}

}  // namespace korvel
