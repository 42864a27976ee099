// Checking one point of a hot spot: the dialog's values read by point and
// input kind, the element and node checks against the results file, the
// search for the containing element and the messages that tell the user
// what was found.
#include "hscommands/hscheck.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "foundation/messages/msg.h"
#include "foundation/state/module_state.h"
#include "foundation/text/padded.h"
#include "frame/text.h"
#include "hotspot/search.h"
#include "qb/src/settings.h"
#include "qb/src/store.h"
#include "resfile/records/element_type.h"
#include "resfile/records/gres.h"
#include "resfile/records/status.h"
#include "session/fileopen.h"
#include "ui/xs.h"

namespace korvel {
namespace {

// The dialog's keys, titles and labels of each point.
struct PointTexts {
  // The id is not just a lookup key: CheckNatural compares it with literal texts to word its
  // messages, and KVHPNT tells the auxiliary point by it, so a changed id must be changed there
  // too. The labels only name the input in error reports.
  std::string_view id, title, nodeKey, elementOfNode, elementOfCoordinates, elementOfNatural;
  std::array<std::string_view, 3> xyz, quadri, triang, tetra;
  std::string_view elementLabel, nodeLabel;
};
// The auxiliary point has the same three keys in all coordinate tables, so its values are read
// from X-aux, Y-aux and Z-aux whatever the element kind.
constexpr std::array<PointTexts, 4> kPoints = {{
    {"Id-hot",
     "HOTSPOT",
     "Nodn-hot",
     "Elno-hot",
     "Elco-hot",
     "EleN-hot",
     {"X-hot", "Y-hot", "Z-hot"},
     {"Xi-hot", "Eta-hot", "Zeta-hot"},
     {"A1-hot", "A2-hot", "Zeta -hot"},
     {"V1-hot", "V2-hot", "V3-hot"},
     "Element-hot",
     "Node-hot"},
    {"Id-t/2",
     "INTERPOLATION POINT T/2",
     "Nodn-t/2",
     "Elno-t/2",
     "Elco-t/2",
     "EleN-t/2",
     {"X-t/2", "Y-t/2", "Z-t/2"},
     {"Xi-t/2", "Eta-t/2", "Zeta-t/2"},
     {"A1-t/2", "A2-t/2", "Zeta -t/2"},
     {"V1-t/2", "V2-t/2", "V3-t/2"},
     "Element-t/2",
     "Node-t/2"},
    {"Id-3t/2",
     "INTERPOLATION POINT 3T/2",
     "Nodn-3t/2",
     "Elno-3t/2",
     "Elco-3t/2",
     "EleN-3t/2",
     {"X-3t/2", "Y-3t/2", "Z-3t/2"},
     {"Xi-3t/2", "Eta-3t/2", "Zeta-3t/2"},
     {"A1-3t/2", "A2-3t/2", "Zeta -3t/2"},
     {"V1-3t/2", "V2-3t/2", "V3-3t/2"},
     "Element-3t/2",
     "Node-3t/2"},
    {"Id-aux",
     "AUXILIARY POINT",
     "Nodn-aux",
     "Elmn-aux",
     "Elmn-aux",
     "Elmn-aux",
     {"X-aux", "Y-aux", "Z-aux"},
     {"X-aux", "Y-aux", "Z-aux"},
     {"X-aux", "Y-aux", "Z-aux"},
     {"X-aux", "Y-aux", "Z-aux"},
     "Element-aux",
     "Node-aux"},
}};

// The single-precision tolerance of the checks.
const double kTolerance = static_cast<double>(0.001f);

// The family decides how the four natural values are laid out: Quadri uses three (Xi, Eta, Zeta),
// Triang L1, L2, L3 and Zeta, Tetra L1 to L4.
enum class Family { Quadri, Triang, Tetra };

// Prisms share the triangle layout. Any type not listed, 0 included, comes out as Quadri, which is
// why NotedFamily tests for 0 before it calls this.
Family FamilyOfType(int type) {
  switch (type) {
    case kThinShellTriangle3:
    case kThickShellTriangle6:
    case kSolidPrism15:
    case kSolidPrism6: return Family::Triang;
    case kSolidTetrahedron10:
    case kSolidTetrahedron4: return Family::Tetra;
    default: return Family::Quadri;
  }
}
// Only the start of the text counts, and a text with neither start is taken as Quadri.
Family FamilyOfKind(std::string_view kind) {
  if (kind.starts_with("Triang")) return Family::Triang;
  if (kind.starts_with("Tetra")) return Family::Tetra;
  return Family::Quadri;
}
// A triangular or tetrahedral type added here needs its case in FamilyOfType as well, or its
// coordinates are handled as Xi, Eta, Zeta.
bool SupportedType(int type) {
  static constexpr std::array<int, 10> kTypes = {
      kSolidBrick20,    kSolidBrick8,  kThinShellQuad4,     kThinShellTriangle3, kThickShellTriangle6,
      kThickShellQuad8, kSolidPrism15, kSolidTetrahedron10, kSolidPrism6,        kSolidTetrahedron4};
  return std::find(kTypes.begin(), kTypes.end(), type) != kTypes.end();
}

// Kept between calls, so that the matrices are fetched once: t takes a model point to the top
// level system for printing, tinv takes an entered point back to the model.
struct HotPointState {
  bool haveTransform = false;
  std::array<double, 16> t{}, tinv{};
};
HotPointState& State() { return ModuleState<HotPointState, Lifetime::Program, ResetLayer::Interface>::Get(); }

// A real as the messages print it: scientific, 11 decimals, 18 columns.
std::string Sci(double v) {
  // The full 18 characters are returned, leading blanks included, so values on successive lines
  // line up.
  std::array<char, 18> text{};
  int lout = 0;
  DTOCHR(v, "R", "(1PE18.11)", 0, text, 18, lout);
  return std::string(text.data(), text.size());
}

// A line of values is composed whole and issued as one line: the message
// module would wrap it at the width of a text line.
std::string Values3(std::string_view label, double a, double b, double c, int first = 1) {
  // FIRST is the number of blanks between the label and the first value; the other values are
  // always one blank apart.
  return std::string(label) + std::string(static_cast<std::size_t>(first), ' ') + Sci(a) + " " + Sci(b) + " " + Sci(c);
}
void Add3Line(std::string_view label, double a, double b, double c, int first = 1) {
  MSGPUT(Values3(label, a, b, c, first));
}
// A value on a line of its own, under the first value of the line above.
void Below(double v) { MSGPUT(std::string(17, ' ') + Sci(v)); }
void XyzLine(std::string_view label, std::span<const double, 3> p, int first = 1) {
  Add3Line(label, p[0], p[1], p[2], first);
}

// The natural-coordinate line of a family: PREFIX and its label, then the
// values in the family's order.
void NaturalLine(std::string_view prefix, Family family, std::span<const double, 4> x, bool capitals = false) {
  std::string label(prefix);
  switch (family) {
    case Family::Quadri: Add3Line(label + (capitals ? "XI,ETA,ZETA =" : "Xi,Eta,Zeta ="), x[0], x[1], x[2]); return;
    case Family::Triang:
      Add3Line(label + "L1,L2,L3,Ze =", x[0], x[1], x[3]);
      Below(x[2]);
      return;
    case Family::Tetra:
      Add3Line(label + "L1,L2,L3,L4 =", x[0], x[1], x[2]);
      Below(x[3]);
      return;
  }
}
std::string_view FamilyEnding(Family family, bool closing) {
  switch (family) {
    case Family::Triang: return closing ? ", Li=Ai/A):" : ", Li=Ai/A:";
    case Family::Tetra: return closing ? ", Li=Vi/V):" : ", Li=Vi/V:";
    default: return closing ? "):" : ":";
  }
}

// One record by one reference value; a cut record is usable.
int ReadRecord(std::string_view type, int ref, std::vector<float>& buf, int& words) {
  // Returns 0 also when the record was longer than buf. WORDS is limited to the size of buf, so
  // callers may index up to WORDS without a further check, but must compare it with the words they
  // need.
  std::int32_t got = 0, status = 0;
  const std::array<std::int32_t, 1> iref = {ref};
  GRES73(type, got, iref, 1, buf, static_cast<std::int32_t>(buf.size()), status);
  if (status == kRecLongerThanBuffer) status = 0;
  words = std::min<int>(got, static_cast<int>(buf.size()));
  return status;
}
// Only the first of the returned sizes is used, as the number of records. COUNT is set even on
// failure, so the status must be tested before it is used.
int RecordCount(std::string_view type, int& count) {
  std::int32_t n = 0, nref = 0, status = 0;
  std::array<std::int32_t, 3> sizes{};
  GNRC73(type, n, sizes, nref, status);
  count = sizes[0];
  return status;
}
// K counts from 1 as in the record descriptions: word 2 is buf[1]. Integers are stored as reals in
// the record, hence the rounding.
int Word(const std::vector<float>& buf, int k) {
  return static_cast<int>(std::lround(buf[static_cast<std::size_t>(k - 1)]));
}

// The whole check, on the data the entry set up.
struct Check {
  // KVHPNT fills the members down to status by position, so their order must match that call. The
  // references point straight at the caller's arguments: whatever a step assigns is seen by the
  // caller, also when a later step fails.
  const PointTexts& texts;
  std::string_view input, kind;
  int& node;
  int surface;
  Chars<12>& eltext;
  int& element;
  int& ielno;
  std::span<double, 3> xyz;
  std::span<double, 4> xn;
  int& status;

  bool aux = false, highest = false, current = false;
  // 1 checks the point against the element given, 0 looks for elements in the whole model.
  // CheckElement and NodeInput set it to 0 when the given element cannot be used.
  int mode = 1;
  int type = 0;  // noted by the element check
  // Laid out by family: Xi, Eta, Zeta, 0 for Quadri; L1, L2, L3, Zeta for Triang; L1 to L4 for
  // Tetra.
  std::array<double, 4> natural{};
  // XYZ exactly as typed, in the system chosen by the user; CoordinateInput converts it before it
  // reaches the caller.
  std::array<double, 3> entered{};

  bool IsNode() const { return input.starts_with("Node"); }
  bool IsNatural() const { return input.starts_with("Element Coordinates"); }
  // The type of the element found in the model goes before the kind chosen in the dialog; the kind
  // serves only while no element is accepted.
  Family NotedFamily() const { return type != 0 ? FamilyOfType(type) : FamilyOfKind(kind); }

  // The point in the reporting system.
  std::array<double, 3> Reported(std::span<const double, 3> p) const {
    // Only the top level system needs a conversion. The fourth coordinate 1.0 lets the 4 x 4
    // matrix apply its translation as well as its rotation.
    if (!highest) return {p[0], p[1], p[2]};
    const std::array<double, 4> x = {p[0], p[1], p[2], 1.0};
    std::array<double, 4> y{};
    KVMXVC(4, State().t.data(), x.data(), y.data());
    return {y[0], y[1], y[2]};
  }
  // The XYZ wording leaves its bracket open for FamilyEnding with closing set, while the other
  // wording ends the heading itself. For the 1. level system only the text differs, as Reported
  // leaves those coordinates alone.
  std::string_view SystemText(bool xyzWording) const {
    if (current) return xyzWording ? "(XYZ in 1. level system" : "(in 1. level system):";
    if (highest) return xyzWording ? "(XYZ in top level system" : "(in top level system):";
    return "";
  }

  // Always false, so a step can report, set the status and stop in a single return statement.
  bool Fail(std::string_view routine, std::string_view id, int st) {
    KVRERR(routine, "KVHPNT", id, st);
    status = st;
    return false;
  }

  bool ReadInput();
  void Echo();
  bool CheckElement();
  bool CheckNatural();
  bool NodeInput();
  bool CoordinateInput();
  void ClosestReport(const ClosestElement& close, std::span<const double, 3> ip);
};

bool Check::ReadInput() {
  int st = 0;
  if (!aux) {
    // The dialog key is stored before the read, so the caller still has it when the input is
    // rejected; KVHPNT overwrites it with the element number on success.
    eltext = IsNode() ? texts.elementOfNode : IsNatural() ? texts.elementOfNatural : texts.elementOfCoordinates;
    std::int32_t value = 0;
    XSGINT(eltext.trimmed(), value, st);
    if (st != 0) return Fail("XSGINT", texts.elementLabel, st);
    element = value;
  } else {
    // No element is read for the auxiliary point, so ELEMENT keeps the 0 that KVHPNT gave it.
    eltext = "Elmn-aux";
  }
  if (IsNode()) {
    std::int32_t value = 0;
    XSGINT(texts.nodeKey, value, st);
    if (st != 0) return Fail("XSGINT", texts.nodeLabel, st);
    node = value;
    return true;
  }
  const bool readNatural = IsNatural();
  const Family family = FamilyOfKind(kind);
  const std::array<std::string_view, 3>& keys = !readNatural               ? texts.xyz
                                                : family == Family::Triang ? texts.triang
                                                : family == Family::Tetra  ? texts.tetra
                                                                           : texts.quadri;
  std::array<double, 3> v{};
  for (std::size_t i = 0; i < 3; ++i) {
    XSGDBL(keys[i], v[i], st);
    if (st != 0) return Fail("XSGREA", keys[i], st);
  }
  if (!readNatural) {
    entered = v;
    return true;
  }
  // The dialog has three fields, so the dependent coordinate is computed. Triang input 0.2, 0.3,
  // -1 becomes 0.2, 0.3, 0.5, -1, with L3 = 1 - 0.2 - 0.3; Tetra input 0.1, 0.2, 0.3 gets L4 =
  // 0.4.
  natural = {v[0], v[1], v[2], 0.0};
  if (family == Family::Triang) {
    natural[3] = v[2];
    natural[2] = 1.0 - v[0] - v[1];
  } else if (family == Family::Tetra) {
    natural[3] = 1.0 - v[0] - v[1] - v[2];
  }
  return true;
}

// Runs before the element is checked, so the user sees the raw input above any complaint about it.
// The family can therefore only come from the dialog's kind here.
void Check::Echo() {
  if (IsNatural() && !aux) {
    const Family family = FamilyOfKind(kind);
    MSGPUT("Input point: Neutral Element coordinates");
    MSGADD(1, "(IP), element (IE)");
    MSGADD(0, FamilyEnding(family, false));
    NaturalLine("IP: ", family, natural);
    MSGPUT("IE: Element no. =");
    MSGADI(1, element);
  } else if (!IsNode() && !aux) {
    MSGPUT("Input point: Coordinates (IP), element (IE)");
    XyzLine("IP: X,Y,Z coord =", entered);
    MSGPUT("IE: Element no. =");
    MSGADI(2, element);
  } else if (!IsNode()) {
    MSGPUT("Input point: Coordinates (IP).");
    const std::array<double, 3> shown =
        IsNatural() ? std::array<double, 3>{natural[0], natural[1], natural[2]} : entered;
    XyzLine("IP: X,Y,Z coord =", shown);
  } else {
    MSGPUT("Node number =");
    MSGADI(1, node);
    if (!aux) {
      MSGADD(0, ", Element number =");
      MSGADI(1, element);
    }
  }
  MSGUSE(0);
}

// False only when the results file cannot be read. An element that is zero, absent or of an
// unsupported type sets status 1 and mode 0 but returns true, so that the following steps can
// still look for elements and name them to the user.
bool Check::CheckElement() {
  if (element == 0) {
    MSGPUT("!!! Zero is given as element number.");
    MSGADD(1, "Elements containing the point is");
    MSGPUT("    searched for by KORVEL.");
    MSGUSE(0);
    status = 1;
    mode = 0;
    return true;
  }
  int count = 0;
  int st = RecordCount("GELMNT1", count);
  if (st != 0) return Fail("GNRC73", "GELMNT1", st);
  std::vector<float> buf(50);
  bool found = false;
  // The user's element number is not a record reference, so the records are scanned for it: word 2
  // holds that number, word 3 the internal number and word 4 the type.
  for (int ref = 1; ref <= count; ++ref) {
    int words = 0;
    st = ReadRecord("GELMNT1", ref, buf, words);
    if (st != 0) return Fail("GRES73", "GELMNT1", st);
    if (words < 4 || Word(buf, 2) != element) continue;
    ielno = Word(buf, 3);
    // The first record with the number settles the matter: when its type is not supported the scan
    // still ends, and the element is reported as unusable.
    if (SupportedType(Word(buf, 4))) {
      type = Word(buf, 4);
      found = true;
    }
    break;
  }
  if (found) return true;
  MSGPUT("!!! Element");
  MSGADI(1, element);
  MSGADD(1, "is not in the model or is not a");
  MSGADD(1, "KORVEL element.");
  if (input.starts_with("Coordinates")) {
    MSGPUT("    Elements containing the point is");
    MSGADD(1, "searched for by KORVEL.");
  } else if (IsNode()) {
    MSGPUT("    Elements containing node");
    MSGADI(1, node);
    MSGADD(1, "is searched for by KORVEL.");
  }
  MSGUSE(0);
  status = 1;
  mode = 0;
  return true;
}

// False when the element coordinates are out of range (reported) or the
// point's coordinates could not be computed.
bool Check::CheckNatural() {
  const Family family = FamilyOfKind(kind);
  // Values may miss a limit by 0.001: for the range -1 to 1, 1.0005 passes and 1.002 does not.
  auto within = [](double v, double low, double high) { return v >= low - kTolerance && v <= high + kTolerance; };
  bool ok = true;
  switch (family) {
    case Family::Quadri:
      for (int i = 0; i < 3; ++i) ok = ok && within(natural[static_cast<std::size_t>(i)], -1, 1);
      break;
    case Family::Triang:
      // L3 is computed, so this also checks the sum of the entered values: L1 = 0.7 and L2 = 0.6
      // give L3 = -0.3, which is rejected although both entries are in range.
      for (int i = 0; i < 3; ++i) ok = ok && within(natural[static_cast<std::size_t>(i)], 0, 1);
      ok = ok && within(natural[3], -1, 1);
      break;
    case Family::Tetra:
      for (int i = 0; i < 4; ++i) ok = ok && within(natural[static_cast<std::size_t>(i)], 0, 1);
      break;
  }
  if (!ok) {
    if (texts.id == "Id-hot") {
      MSGPUT("!!! Input error for hotspot:");
    } else {
      MSGPUT(family == Family::Tetra && texts.id == "Id-t/2" ? "!! Input error for interpolation"
                                                             : "!!! Input error for interpolation");
      MSGADD(1, texts.id == "Id-t/2" ? "point t/2:" : "point 3t/2:");
    }
    switch (family) {
      case Family::Quadri:
        MSGPUT("    Element coordinates out of range.");
        MSGADD(1, "Xi, Eta, Zeta must be >= -1, <= 1.");
        Add3Line("    Input data:", natural[0], natural[1], natural[2], 2);
        break;
      case Family::Triang:
        MSGPUT("Element coordinates are out of range.");
        MSGADD(1, "L1, L2 must be >= 0, <= 1, and L1 +");
        MSGADD(1, "L2 must be <= 1. Zeta must be");
        MSGADD(1, ">= -1, <= 1.");
        Add3Line("Input values:", natural[0], natural[1], natural[2], 4);
        Below(natural[3]);
        break;
      case Family::Tetra:
        MSGPUT("    Element coordinates out of range.");
        MSGADD(1, "L1, L2, L3 must be >= 0, <= 1, and");
        MSGPUT("    L1 + L2 + L3 must be <= 1.");
        Add3Line("    Input data:", natural[0], natural[1], natural[2], 2);
        Below(natural[3]);
        break;
    }
    MSGUSE(0);
    status = 1;
    return false;
  }
  int st = 0;
  // Fills the caller's XYZ from the natural coordinates; CoordinateInput relies on this and does
  // not set XYZ again for natural input.
  KVHXYZ(ielno, natural, xyz, st);
  if (st != 0) status = st;
  std::copy(natural.begin(), natural.end(), xn.begin());
  if (surface == -1) {
    MSGPUT("    Calculated XYZ coordinates of point");
    if (!SystemText(false).empty()) MSGADD(1, SystemText(false));
    XyzLine("    X,Y,Z coord =", Reported(xyz));
    MSGUSE(0);
  }
  return true;
}

// list[0] is the number of elements found and the element numbers follow from list[1], so 99 fit.
// xit belongs to the point searched for, while xn belongs to ep, the point on or in the element.
struct Found {
  std::array<std::int32_t, 100> list{};
  std::array<double, 4> xn{}, xit{};
  std::array<double, 3> ep{};
  std::array<double, 8> w{};
  ClosestElement close{};
  bool outside = false, notconv = false;
  int status = 0;
};

Found Search(std::string_view id, std::span<const double, 3> p, int ielno, int& mode, int surface) {
  Found f;
  KVSMEL(id, kTolerance, p, ielno, mode, surface, f.list, f.xn, f.xit, f.ep, f.w, f.close, f.outside, f.notconv,
         f.status);
  return f;
}

void ElementList(const std::vector<int>& elements) {
  MSGPUT("    Element:");
  for (int e : elements) MSGADI(1, e);
}

// Turns the user's node number into the internal one, makes sure that an element goes with the
// node, then takes the node's coordinates and, for a surface above 0, moves them to that surface.
bool Check::NodeInput() {
  int count = 0;
  int st = RecordCount("GNODE", count);
  if (st != 0) return Fail("GNRC73", "GNODE", st);
  std::vector<float> buf(50);
  int inode = 0;
  // Internal number 0 stands for not found, and the loop ends at the first match.
  for (int ref = 1; ref <= count && inode == 0; ++ref) {
    int words = 0;
    st = ReadRecord("GNODE", ref, buf, words);
    if (st != 0) return Fail("GRES73", "GNODE", st);
    if (words >= 3 && Word(buf, 2) == node) inode = Word(buf, 3);
  }
  if (inode == 0) {
    MSGPUT("!!! Node");
    MSGADI(1, node);
    MSGADD(1, "is not contained in the model.");
    MSGUSE(0);
    status = 1;
    return false;
  }
  // Node numbers in an element record start at word 6 and are internal ones, so they are compared
  // with inode and not with the number the user typed.
  auto holds = [&](const std::vector<float>& rec, int words) {
    for (int k = 6; k <= words; ++k)
      if (Word(rec, k) == inode) return true;
    return false;
  };
  if (!aux && mode == 1) {
    int words = 0;
    // Here the internal element number serves directly as the record reference, so the scan of
    // CheckElement is not repeated.
    st = ReadRecord("GELMNT1", ielno, buf, words);
    if (st != 0) return Fail("GRES73", "GELNMT1", st);
    // Word 1 is the record's own length. Taking the smaller value keeps holds from matching words
    // past the end of the record, which matters as buf is reused for every read.
    words = std::min(words, Word(buf, 1));
    if (words < 6 || !holds(buf, words)) {
      MSGPUT("!!! Node");
      MSGADI(1, node);
      MSGADD(1, "is not a node of element");
      MSGADI(1, element);
      MSGADD(0, ".");
      MSGPUT("    Elements containing the node is searched");
      MSGADD(1, "for by KORVEL.");
      MSGUSE(0);
      status = 1;
      // Leads straight into the next block, which looks for the elements that do have the node;
      // the two blocks must stay in this order.
      mode = 0;
    }
  }
  // No element or several end the check here. Exactly one is adopted: status becomes 1 so that the
  // user confirms it, but the work goes on and the coordinates are still delivered.
  if (!aux && mode == 0) {
    int elements = 0;
    st = RecordCount("GELMNT1", elements);
    if (st != 0) return Fail("GNRC73", "GELNMT1", st);
    std::vector<int> list, internal;
    std::vector<int> types;
    for (int ref = 1; ref <= elements; ++ref) {
      int words = 0;
      st = ReadRecord("GELMNT1", ref, buf, words);
      if (st != 0) return Fail("GRES73", "GELNMT1", st);
      words = std::min(words, Word(buf, 1));
      // The length test comes first, since the type and node words mean nothing in a shorter
      // record.
      if (words < 6 || !SupportedType(Word(buf, 4)) || !holds(buf, words)) continue;
      list.push_back(Word(buf, 2));
      internal.push_back(Word(buf, 3));
      types.push_back(Word(buf, 4));
    }
    if (list.empty()) {
      MSGPUT("!!! No KORVEL elements are connected to");
      MSGADD(1, "node");
      MSGADI(1, node);
      MSGUSE(0);
      status = 1;
      return false;
    }
    if (list.size() > 1) {
      MSGPUT("!!!");
      MSGADI(1, static_cast<int>(list.size()));
      MSGADD(1, "KORVEL elements contain node");
      MSGADI(1, node);
      MSGADD(0, ".");
      MSGPUT("Select one of the elements below and");
      MSGADD(1, "re-enter input.");
      ElementList(list);
      MSGUSE(0);
      status = 1;
      return false;
    }
    element = list[0];
    ielno = internal[0];
    type = types[0];
    MSGPUT("!!! Element");
    MSGADI(1, element);
    MSGADD(1, "contains node");
    MSGADI(1, node);
    MSGADD(0, ". Enter element and re-enter input.");
    MSGUSE(0);
    status = 1;
  }
  int words = 0;
  st = ReadRecord("GCOORD", inode, buf, words);
  if (st != 0) return Fail("GRES73", "GCOORD", st);
  if (words < 5) return Fail("GRES73", "GCOORD", kRecEmpty);
  // Words 3 to 5 of the coordinate record are X, Y and Z, hence index 2 onwards and the test for
  // at least 5 words above.
  for (std::size_t i = 0; i < 3; ++i) xyz[i] = buf[2 + i];
  // Surface -1 only prints: XYZ stays at the node and the search supplies the natural coordinates.
  // The auxiliary point is not searched for, so it gets its coordinates printed without natural
  // ones.
  if (surface == -1) {
    Found f;
    if (!aux) f = Search(texts.id, xyz, ielno, mode, surface);
    MSGPUT("    Coordinates of node");
    if (!SystemText(true).empty()) MSGADD(1, SystemText(true));
    MSGADD(0, FamilyEnding(aux ? Family::Quadri : NotedFamily(), true));
    XyzLine("    X,Y,Z coord =", Reported(xyz));
    if (!aux) {
      MSGPUT("Neutral element coordinates calcutaed by");
      MSGADD(1, " iterations:");
      NaturalLine("    ", NotedFamily(), f.xit);
      std::copy(f.xn.begin(), f.xn.end(), xn.begin());
    }
    MSGUSE(0);
  } else if (surface > 0 && !aux) {
    const Found f = Search(texts.id, xyz, ielno, mode, surface);
    // From here on XYZ is the moved point and no longer the node, so the lines printed below show
    // the new position.
    std::copy(f.ep.begin(), f.ep.end(), xyz.begin());
    std::copy(f.xn.begin(), f.xn.end(), xn.begin());
    MSGPUT("");
    MSGPUT(texts.title);
    MSGADD(1, "is moved to surface");
    MSGADI(1, surface);
    MSGADD(1, "of element");
    // The element is named from the search result when there is one, otherwise from the input.
    MSGADI(1, f.list[0] > 0 ? f.list[1] : element);
    MSGPUT("XYZ and neutral element coordinates");
    MSGADD(1, "of the moved point, MP:");
    XyzLine("MP: X,Y,Z coord =", Reported(xyz));
    NaturalLine("MP: ", NotedFamily(), f.xn);
    MSGUSE(0);
  }
  return true;
}

// Unpacks CLOSE by position: 0 the element, 1 the distance, 2 to 4 the XYZ of EP, 5 to 8 its
// natural coordinates, 9 to 12 those of IP, 13 the element type. IP is expected in the model
// system, as Reported converts it for printing.
void Check::ClosestReport(const ClosestElement& close, std::span<const double, 3> ip) {
  MSGPUT("!!! No KORVEL elements contain the input");
  MSGADD(1, "point. Input must be corrected.");
  MSGPUT("    Below is printed 1) closest element");
  MSGADD(1, "(CE) to the point, 2) distance");
  MSGPUT("    (DP) to the point, 3) XYZ and neutral");
  MSGADD(1, "element coordinates of a) input");
  MSGPUT("    point IP and b) element point EP");
  MSGADD(1, "(closest to the input point).");
  MSGPUT("CE: Element no. =");
  MSGADI(1, static_cast<int>(std::lround(close[0])));
  std::string distance = Sci(close[1]);
  // Sci pads to 18 columns; the padding is removed because this value stands inside a sentence.
  distance.erase(0, distance.find_first_not_of(' '));
  MSGPUT("DP: Distance    = " + distance + " (point IP - point EP in global units).");
  XyzLine("IP: X,Y,Z coord =", Reported(ip));
  const std::array<double, 3> ep = {close[2], close[3], close[4]};
  XyzLine("EP: X,Y,Z coord =", Reported(ep));
  // The family comes from the closest element itself, which need not be of the kind the user chose
  // in the dialog.
  const Family family = FamilyOfType(static_cast<int>(std::lround(close[13])));
  NaturalLine("IP: ", family, std::array<double, 4>{close[9], close[10], close[11], close[12]});
  NaturalLine("EP: ", family, std::array<double, 4>{close[5], close[6], close[7], close[8]});
  MSGUSE(0);
}

bool Check::CoordinateInput() {
  if (!IsNatural()) {
    std::array<double, 3> p = entered;
    if (highest) {
      const std::array<double, 4> x = {p[0], p[1], p[2], 1.0};
      std::array<double, 4> y{};
      // The reverse of Reported: a point typed in the top level system is brought into the model
      // system, where the search works.
      KVMXVC(4, State().tinv.data(), x.data(), y.data());
      p = {y[0], y[1], y[2]};
    }
    std::copy(p.begin(), p.end(), xyz.begin());
  }
  // The auxiliary point needs no containing element, so its coordinates are all that is delivered.
  if (aux) return true;
  // A copy, because XYZ may be overwritten with the moved point below while the messages must
  // still show the input point.
  const std::array<double, 3> ip = {xyz[0], xyz[1], xyz[2]};
  const Found f = Search(texts.id, ip, ielno, mode, surface);
  if (f.status != 0) {
    status = f.status;
    return false;
  }
  const int count = f.list[0];
  const Family family = NotedFamily();
  // With a given element, a point that fails to converge or lies outside sets status 1 but still
  // returns true, so KVHPNT writes the element number to the element text all the same.
  if (mode == 1) {
    if (f.notconv) {
      MSGPUT("!!! Convergence is not obtained when");
      MSGADD(1, "iterating for normalized coordinates");
      MSGPUT("    of the point. The point may be too far");
      MSGADD(1, "outside the input element.");
      MSGPUT("    Input must be corrected");
      MSGUSE(0);
      status = 1;
    } else if (f.outside) {
      MSGPUT("!!! Input point is outside input element.");
      MSGADD(1, "Input must be corrected. Below");
      MSGPUT("    is printed XYZ and neutral element");
      MSGADD(1, "coordinates of input point (IP)");
      MSGPUT("    and the point at element surface (EP)");
      MSGADD(1, "closest to the input point.");
      XyzLine("IP: X,Y,Z coord =", Reported(ip));
      NaturalLine("IP: ", family, f.xit);
      XyzLine("EP: X,Y,Z coord =", Reported(f.ep));
      NaturalLine("EP: ", family, f.xn);
      MSGUSE(0);
      status = 1;
    } else if (count >= 1) {
      std::copy(f.xn.begin(), f.xn.end(), xn.begin());
      // Natural input has had its XYZ printed by CheckNatural, so only typed XYZ coordinates get
      // their iterated values here.
      if (surface == -1 && !IsNatural()) {
        MSGPUT("    Iterated values: Neutral element and");
        MSGADD(1, "XYZ coordinates");
        MSGADD(0, FamilyEnding(family, false));
        NaturalLine("    ", family, f.xit);
        XyzLine("    X,Y,Z coord =", Reported(f.ep));
        MSGUSE(0);
      } else if (surface > 0) {
        std::copy(f.ep.begin(), f.ep.end(), xyz.begin());
        MSGPUT("");
        MSGPUT("!!!");
        MSGADD(1, texts.title);
        MSGADD(1, "is moved to surface");
        MSGADI(1, surface);
        MSGADD(1, "of element");
        MSGADI(1, element);
        MSGPUT("    Iterated values of moved point:");
        MSGADD(1, "Neutral element and XYZ coordinates");
        NaturalLine("    ", family, f.xn, true);
        XyzLine("    X,Y,Z coord =", Reported(f.ep));
        MSGUSE(0);
      }
    }
    return true;
  }
  if (count == 0) {
    ClosestReport(f.close, ip);
    status = 1;
    return false;
  }
  // Set also when several elements contain the point; ELEMENT is then the first of them, and
  // status 1 tells the caller that the choice is still open.
  element = f.list[1];
  if (count == 1) {
    MSGPUT("!!! Element");
    MSGADI(1, element);
    MSGADD(1, "contains the point. Enter element and");
    MSGADD(1, "re-enter input.");
  } else {
    MSGPUT("!!!");
    MSGADI(1, count);
    MSGADD(1, "KORVEL elements contain the point.");
    MSGPUT("    Select one of the elements below and");
    MSGADD(1, "re-enter input.");
    std::vector<int> list;
    // The elements start at list[1], so a count of 3 reads entries 1 to 3. The second limit stops
    // at the end of the array when more elements were found than it can hold.
    for (int i = 1; i <= count && i < static_cast<int>(f.list.size()); ++i)
      list.push_back(f.list[static_cast<std::size_t>(i)]);
    ElementList(list);
  }
  MSGUSE(0);
  status = 1;
  // True for a single element, so that KVHPNT puts its number in the element text for the user to
  // confirm; with several the dialog key stays there.
  return count == 1;
}

}  // namespace

// Drops the stored matrices, so the next KVHPNT call fetches them again instead of using the old
// ones.
void ResetHotSpotPointState() { ModuleState<HotPointState, Lifetime::Program, ResetLayer::Interface>::Reset(); }

// Runs the steps in a fixed order: read the input, echo it, check the element, check natural
// coordinates, then treat the point as a node or as coordinates. STATUS is 1 when the user has
// been told to correct something, otherwise the code of the routine that failed. NODE stays -1
// unless a node was entered, and IELNO and XN keep the caller's values until a step sets them.
void KVHPNT(std::string_view POINT, std::string_view INPUT, int& NODE, int ISURF, std::string_view KIND,
            Chars<12>& ELTEXT, int& ELEMENT, int& IELNO, std::span<double, 3> XYZ, std::span<double, 4> XN,
            int& STATUS) {
  STATUS = 0;
  ELEMENT = 0;
  NODE = -1;
  std::fill(XYZ.begin(), XYZ.end(), 0.0);
  const PointTexts* texts = nullptr;
  for (const PointTexts& t : kPoints)
    if (Chars<12>(POINT).trimmed() == t.id) texts = &t;
  if (texts == nullptr) {
    MSGPUT("Unknown hot-spot point");
    MSGADD(1, POINT);
    MSGUSE(2);
    STATUS = 1;
    return;
  }
  // Both system names compared below are exactly 20 characters long, so they fill this buffer and
  // need no trimming; a shorter name would have to be compared without its padding.
  std::array<char, 20> system{};
  settings::kCoordRefSystem.get(system);
  const std::string_view sys(system.data(), system.size());
  HotPointState& state = State();
  if (!state.haveTransform) {
    int st = 0;
    KVCTRN(state.t, state.tinv, st);
    state.haveTransform = true;
  }

  Check c{*texts, INPUT, KIND, NODE, ISURF, ELTEXT, ELEMENT, IELNO, XYZ, XN, STATUS};
  c.aux = texts->id == "Id-aux";
  c.highest = sys == "HIGHEST-SUPERELEMENT";
  c.current = sys == "CURRENT-SUPERELEMENT";

  MSGPUT(" ");
  MSGPUT(texts->title);
  MSGUSE(0);
  if (!c.ReadInput()) return;
  if (ISURF == -1) c.Echo();
  // The element check comes before the natural and node checks because they use the internal
  // number, type and mode that it sets.
  if (!c.aux && !c.CheckElement()) return;
  bool go = true;
  if (c.IsNatural() && !c.aux) go = c.CheckNatural();
  if (go) go = c.IsNode() ? c.NodeInput() : c.CoordinateInput();
  // A point that ended on a message keeps the key in its element text.
  if (go && !c.aux) {
    // ELEMENT may have been replaced by the search, so the text shows the element adopted and not
    // necessarily the one typed.
    std::array<char, 8> text{};
    text.fill(' ');
    YXRADJ(ELEMENT, text, 8);
    ELTEXT = std::string_view(text.data(), text.size());
  }
}

}  // namespace korvel
