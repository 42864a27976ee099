// KVHOTS, KVHLIN and KVHSUR: CREATE of element check points and hot spots.
#include "hscommands/hotspots.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "foundation/callbyname/action.h"
#include "foundation/messages/msg.h"
#include "foundation/state/module_state.h"
#include "foundation/text/padded.h"
#include "frame/selection.h"
#include "frame/text.h"
#include "hscommands/common.h"
#include "hscommands/hscheck.h"
#include "hotspot/hspoint.h"
#include "hotspot/search.h"
#include "qb/src/accessors.h"
#include "qb/src/jcon.h"
#include "qb/src/keylookup.h"
#include "qb/src/records.h"
#include "qb/src/settings.h"
#include "qb/src/store.h"
#include "reports/printcb.h"
#include "resfile/records/element_type.h"
#include "resfile/records/eltypes.h"
#include "resfile/records/gres.h"
#include "resfile/records/status.h"
#include "ui/xs.h"
#include "ui/xsput.h"

namespace korvel {
namespace {

// What the callback keeps from call to call: the last located points (H,
// I, J and the auxiliary point), their element coordinate kinds, the
// application states of the last element-type look-up and the hot spot
// last read or entered.
struct LocatedPoint {
  int node = -1, element = 0, ielno = 0, surface = -1, status = 0;
  Chars<12> eltext;
  std::array<double, 3> xyz{};
  std::array<double, 4> xn{};
  int alternative = 0;
};
struct HotSpotCommandState {
  bool firstOpening = true;
  std::array<LocatedPoint, 4> points;
  std::array<Chars<8>, 3> kinds;
  std::array<HotState, 6> states;
  Chars<12> name;
  Chars<72> text, reference;
  int common = 1;
  std::array<double, 16> t{}, tinv{};
};
HotSpotCommandState& State() { return ModuleState<HotSpotCommandState, Lifetime::Model, ResetLayer::Session>::Get(); }

struct PointKeys {
  std::string_view id, elNode, elCoord, elNatural, node, x, y, z, givEle, givCrd, eleCode, upCode;
  std::array<std::string_view, 3> quadri;
  std::array<std::string_view, 4> triang, tetra;
};
constexpr std::array<PointKeys, 3> kKeys = {{
    {"Id-hot",
     "Elno-hot",
     "Elco-hot",
     "EleN-hot",
     "Nodn-hot",
     "X-hot",
     "Y-hot",
     "Z-hot",
     "GivEleHot",
     "GivCrdHot",
     "Cre+Hot+Ele+Hot+Acc",
     "Cre+Hot+Ele+Hot+Upd",
     {"Xi-hot", "Eta-hot", "Zeta-hot"},
     {"A1-hot", "A2-hot", "A3-hot", "Zeta -hot"},
     {"V1-hot", "V2-hot", "V3-hot", "V4-hot"}},
    {"Id-t/2",
     "Elno-t/2",
     "Elco-t/2",
     "EleN-t/2",
     "Nodn-t/2",
     "X-t/2",
     "Y-t/2",
     "Z-t/2",
     "GivEle1t/2",
     "GivCrd1t/2",
     "Cre+Hot+Ele+1t2+Acc",
     "Cre+Hot+Ele+1t2+Upd",
     {"Xi-t/2", "Eta-t/2", "Zeta-t/2"},
     {"A1-t/2", "A2-t/2", "A3-t/2", "Zeta -t/2"},
     {"V1-t/2", "V2-t/2", "V3-t/2", "V4-t/2"}},
    {"Id-3t/2",
     "Elno-3t/2",
     "Elco-3t/2",
     "EleN-3t/2",
     "Nodn-3t/2",
     "X-3t/2",
     "Y-3t/2",
     "Z-3t/2",
     "GivEle3t/2",
     "GivCrd3t/2",
     "Cre+Hot+Ele+3t2+Acc",
     "Cre+Hot+Ele+3t2+Upd",
     {"Xi-3t/2", "Eta-3t/2", "Zeta-3t/2"},
     {"A1-3t/2", "A2-3t/2", "A3-3t/2", "Zeta -3t/2"},
     {"V1-3t/2", "V2-3t/2", "V3-3t/2", "V4-3t/2"}},
}};

// The HOT fields of one of H, I, J.
struct HotPointFields {
  std::string_view nd, el, co, su, xi;
};
constexpr std::array<HotPointFields, 3> kHotFields = {{{"HOT.NDH", "HOT.ELH", "HOT.COH", "HOT.SUH", "HOT.XIH"},
                                                       {"HOT.NDI", "HOT.ELI", "HOT.COI", "HOT.SUI", "HOT.XII"},
                                                       {"HOT.NDJ", "HOT.ELJ", "HOT.COJ", "HOT.SUJ", "HOT.XIJ"}}};

bool SameWords(std::string_view a, std::string_view b) {
  a = PaddedTrim(a);
  b = PaddedTrim(b);
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

std::string Alternative(std::string_view key, int& status) {
  Chars<32> value;
  XSGALT(key, value.span(), status);
  return value.str();
}
using xsput::PutAlt;
using xsput::PutDouble;
using xsput::PutInt;
using xsput::PutText;

// A double right-adjusted in 18 columns in the form 1PE18.11.
std::string Sci(double v) {
  std::array<char, 18> text{};
  int lout = 0;
  DTOCHR(v, "Right", "(1PE18.11)", 0, text, 18, lout);
  return std::string(text.data(), text.size());
}

// Coordinate-kind code of an element type: 6 "Quadri", 5 "Triang", 4
// "Tetra", 0 none.
int KindCode(int type) {
  switch (type) {
    case kSolidBrick20:
    case kSolidBrick8:
    case kThinShellQuad4:
    case kThickShellQuad8: return 6;
    case kThinShellTriangle3:
    case kThickShellTriangle6:
    case kSolidPrism15:
    case kSolidPrism6: return 5;
    case kSolidTetrahedron10:
    case kSolidTetrahedron4: return 4;
    default: return 0;
  }
}

// ---------------------------------------------------------------- element check

// The update of the element-check dialog: it shows the check points, side
// and coordinate system of the last element run (hot-spot runs skipped),
// so that a new run starts from what the user chose before.
void ElementUpdate() {
  if (hscmd::NewModel()) return;
  const YxField fcp = hscmd::Field("RUN.FCP"), fcs = hscmd::Field("RUN.FCS"), crs = hscmd::Field("RUN.CRS");
  if (!fcp.ok) return;
  int run = JNOADR;
  for (;;) {
    QBADAD(fcp.tab, JALLPV, run);
    if (run == JNOADR) return;
    if (PaddedTrim(hscmd::GetText(fcp, run, 8)) != "HOTSPOTS") break;
  }
  const std::string kind(PaddedTrim(hscmd::GetText(fcp, run, 8)));
  const std::string fside = hscmd::Trimmed(hscmd::GetText(fcs, run, 8));
  const std::string_view side = fside == "TOP" ? "+z side" : fside == "BOTTOM" ? "-z side" : "Both sides";
  if (kind == "CORN-PNT") {
    PutAlt("CornElSide", side);
    PutAlt("Elpos", "Element corners");
  } else if (kind == "SURF-PNT") {
    PutAlt("SurfElSide", side);
    PutAlt("Elpos", "Element surfaces");
  } else if (kind == "MID-PLAN") {
    PutAlt("Elpos", "Element middle plane");
  } else if (kind == "MEMBRANE") {
    PutAlt("Elpos", "Element membrane");
  } else {
    PutAlt("StrsElSide", side);
    PutAlt("Elpos", "Element stress points");
  }
  const bool highest = hscmd::Trimmed(hscmd::GetText(crs, run, 72)) == "HIGHEST-SUPERELEMENT";
  PutAlt("Refsys", highest ? "Top level superelement" : "Current superelement");
}

// The Accept of the element-check dialog: the kind of check point and the
// shell side chosen, and the coordinate system, into the settings that the
// next element run reads.
void ElementAccept() {
  int st = 0;
  const std::string elpos = Alternative("Elpos", st);
  std::string_view kind = "STRS-PNT", sideKey = "StrsElSide";
  if (elpos == "Element corners") kind = "CORN-PNT", sideKey = "CornElSide";
  else if (elpos == "Element surfaces") kind = "SURF-PNT", sideKey = "SurfElSide";
  else if (elpos == "Element middle plane") kind = "MID-PLAN", sideKey = "";
  else if (elpos == "Element membrane") kind = "MEMBRANE", sideKey = "";
  if (sideKey.empty()) {
    hscmd::SetCheckSide("", false);
  } else {
    const std::string side = Alternative(sideKey, st);
    if (side == "+z side") hscmd::SetCheckSide("TOP", false);
    else if (side == "-z side") hscmd::SetCheckSide("BOTTOM", false);
    else hscmd::SetCheckSide("BOTH", true);
  }
  settings::kFatigueCheckPoints.set(kind);
  settings::kElementCheckPosition.set(kind);
  const bool highest = SameWords(Alternative("Refsys", st), "Top level superelement");
  settings::kCoordRefSystem.set(highest ? "HIGHEST-SUPERELEMENT" : "CURRENT-SUPERELEMENT");
}

// ---------------------------------------------------------------- hotspot dialog update

void ResetPointItems() {
  for (const PointKeys& k : kKeys) {
    PutInt(k.elNode, 0);
    PutInt(k.elCoord, 0);
    PutInt(k.node, 0);
    PutInt(k.elNatural, 1);
    for (std::string_view q : k.quadri) PutDouble(q, 0.0);
    PutDouble(k.triang[0], 0.33);
    PutDouble(k.triang[1], 0.33);
    for (int i = 0; i < 3; ++i) PutDouble(k.tetra[static_cast<std::size_t>(i)], 0.25);
  }
}

// The hot spot the dialog shows: the last one stored, or JNOADR when the
// dialog was set up otherwise (the first opening for a new model, no hot
// spots yet, or none to find).
int HotSpotToShow(HotSpotCommandState& s, const YxField& nme) {
  if (hscmd::NewModel() && s.firstOpening) {
    for (const PointKeys& k : kKeys) {
      PutInt(k.elNode, 0);
      PutInt(k.elCoord, 0);
      PutInt(k.elNatural, 1);
    }
    s.firstOpening = false;
    return JNOADR;
  }
  int count = 0;
  if (nme.ok) QBNREC(nme.tab, count);
  if (count == 0) {
    for (std::size_t p = 0; p < kKeys.size(); ++p) {
      const int e = std::max(s.points[p].element, 0);
      PutInt(kKeys[p].elNode, e);
      PutInt(kKeys[p].elCoord, e);
      PutInt(kKeys[p].elNatural, std::max(e, 1));
    }
    s.firstOpening = false;
    return JNOADR;
  }
  int hot = JNOADR;
  QBADAD(nme.tab, JALLPV, hot);
  if (hot == JNOADR) {
    ResetPointItems();
    return JNOADR;
  }
  return hot;
}

// The stored hot spot HOT into the working state: its name, text, system,
// the alternatives and states of its items, and its three points and the
// auxiliary point. Returns the element kind code of each point.
std::array<int, 3> ReadStoredHotSpot(HotSpotCommandState& s, const YxField& nme, int hot) {
  s.name = Chars<12>(hscmd::GetText(nme, hot, 12));
  s.text = Chars<72>(hscmd::GetText(hscmd::Field("HOT.TXT"), hot, 72));
  s.reference = Chars<72>(hscmd::GetText(hscmd::Field("HOT.REF"), hot, 72));
  s.common = hscmd::GetInt(hscmd::Field("HOT.TRN"), hot);
  std::array<int32_t, 4> alt{};
  int n = 0;
  n = 4;
  if (const YxField f = hscmd::Field("HOT.ALT"); f.ok) QBFIA1(JGET, f.tab, hot, f.fld, alt, 4, n);
  if (const YxField f = hscmd::Field("HOT.IAS"); f.ok) {
    std::string names(6 * 18, ' ');
    int nch = 18;
    n = 6;
    QBFCA1(JGET, f.tab, hot, f.fld, names, 6, n, nch, 18);
    for (std::size_t i = 0; i < 6; ++i) s.states[i] = HotState(std::string_view(names).substr(18 * i, 18));
  }
  const YxField mnam = hscmd::Field("MEM.NAM"), mtyp = hscmd::Field("MEM.TYP");
  std::array<int, 3> codes{};
  for (std::size_t p = 0; p < 3; ++p) {
    LocatedPoint& pt = s.points[p];
    const HotPointFields& f = kHotFields[p];
    pt.node = hscmd::GetInt(hscmd::Field(f.nd), hot);
    pt.eltext = Chars<12>(hscmd::GetText(hscmd::Field(f.el), hot, 12));
    n = 3;
    if (const YxField c = hscmd::Field(f.co); c.ok) QBFDA1(JGET, c.tab, hot, c.fld, pt.xyz, 3, n);
    n = 4;
    if (const YxField c = hscmd::Field(f.xi); c.ok) QBFDA1(JGET, c.tab, hot, c.fld, pt.xn, 4, n);
    pt.alternative = alt[p];
    Chars<12> left = pt.eltext;
    YXLADJ(left.span());
    Chars<8> key(left.view().substr(0, 8));
    STRMOD(key.span(), "RIGHT");
    const int mem = mnam.ok ? YxFindKey(mnam, key.view(), 8) : JNOADR;
    if (mem > 0) codes[p] = KindCode(hscmd::GetInt(mtyp, mem));
    int ist = 0;
    pt.element = CHRTOI(left.view(), ist);
  }
  LocatedPoint& aux = s.points[3];
  aux.node = hscmd::GetInt(hscmd::Field("HOT.NDA"), hot);
  n = 3;
  if (const YxField c = hscmd::Field("HOT.COA"); c.ok) QBFDA1(JGET, c.tab, hot, c.fld, aux.xyz, 3, n);
  aux.alternative = alt[3];
  return codes;
}

// The name, text and system of the hot spot, and how each point is given
// (node, coordinates or element coordinates), into the dialog.
void ShowAlternatives(HotSpotCommandState& s) {
  const LocatedPoint& aux = s.points[3];
  PutText("HotNam", s.name.trimmed());
  PutText("HotTxt", s.text.trimmed());
  PutAlt("Refsys", s.reference == "HIGHEST-SUPERELEMENT" ? "Top level superelement" : "Current superelement");
  for (std::size_t p = 0; p < 3; ++p) {
    const PointKeys& k = kKeys[p];
    LocatedPoint& pt = s.points[p];
    if (pt.alternative == 2) {
      PutAlt(k.id, "Coordinates");
    } else if (pt.alternative == 3) {
      int st = 0;
      KVHNCO(k.upCode, "Upd", pt.element, s.states, s.kinds, st);
      PutAlt(k.givEle, "Element");
      PutAlt(k.givCrd, "Coordinates");
      PutAlt(k.id, "Element Coordinates");
    } else {
      PutAlt(k.id, "Node");
    }
  }
  if (aux.alternative == 1 || aux.alternative == 2) {
    PutAlt("Sel-aux", "Enter");
    PutAlt("Id-aux", aux.alternative == 1 ? "Node" : "Coordinates");
  } else {
    PutAlt("Sel-aux", "Skip");
  }
}

// The element, node, coordinates and natural coordinates of each point,
// by the kind CODES of its element, and the auxiliary point into the
// dialog.
void ShowPointValues(const HotSpotCommandState& s, const std::array<int, 3>& codes) {
  const LocatedPoint& aux = s.points[3];
  for (std::size_t p = 0; p < 3; ++p) {
    const PointKeys& k = kKeys[p];
    const LocatedPoint& pt = s.points[p];
    PutInt(k.elNode, pt.element);
    PutInt(k.elCoord, pt.element);
    PutInt(k.elNatural, pt.element);
    PutInt(k.node, pt.node);
    PutDouble(k.x, pt.xyz[0]);
    PutDouble(k.y, pt.xyz[1]);
    PutDouble(k.z, pt.xyz[2]);
    if (codes[p] == 6) {
      for (std::size_t i = 0; i < 3; ++i) PutDouble(k.quadri[i], pt.xn[i]);
    } else if (codes[p] == 5) {
      // Stored L1, L2, ZETA, L3; the items are L1, L2, L3 and ZETA.
      PutDouble(k.triang[0], pt.xn[0]);
      PutDouble(k.triang[1], pt.xn[1]);
      PutDouble(k.triang[2], pt.xn[3]);
      PutDouble(k.triang[3], pt.xn[2]);
    } else if (codes[p] == 4) {
      for (std::size_t i = 0; i < 4; ++i) PutDouble(k.tetra[i], pt.xn[i]);
    }
  }
  PutInt("Nodn-aux", aux.node);
  PutDouble("X-aux", aux.xyz[0]);
  PutDouble("Y-aux", aux.xyz[1]);
  PutDouble("Z-aux", aux.xyz[2]);
}

// The update of the hot-spot dialog: the last stored hot spot is shown in
// it, or its items are set up for a new one.
void HotUpdate() {
  HotSpotCommandState& s = State();
  const YxField nme = hscmd::Field("HOT.NME");
  const int hot = HotSpotToShow(s, nme);
  if (hot == JNOADR) return;
  const std::array<int, 3> codes = ReadStoredHotSpot(s, nme, hot);
  ShowAlternatives(s);
  ShowPointValues(s, codes);
}

// ---------------------------------------------------------------- hotspot accept

void FinalReport(int status, std::string_view name) {
  MSGPUT(" ");
  if (status != 0) {
    MSGPUT("PROCESSING OF INPUT DATA COMPLETED FOR");
    MSGADD(1, "HOTSPOT:");
    MSGADD(1, hscmd::Trimmed(name));
    MSGPUT("STATUS: INPUT NOT ACCEPTED. SEE MESSAGES");
    MSGADD(1, "ABOVE");
  } else {
    MSGPUT("PROCESSING OF INPUT DATA COMPLETED FOR");
    MSGADD(1, " HOTSPOT:");
    MSGADD(1, hscmd::Trimmed(name));
    MSGPUT("STATUS: INPUT ACCEPTED AND SAVED");
    MSGPUT(" ");
  }
  MSGUSE(0);
}

int AlternativeCode(std::string_view input) {
  if (input == "Node") return 1;
  if (input == "Coordinates") return 2;
  if (input == "Element Coordinates") return 3;
  return 0;
}

// The current element selection opened for one search of a point (the
// search steps through it to its end) and released afterwards.
class SelectionOpen {
 public:
  SelectionOpen() {
    int ierr = 0;
    YSMLST(" CURRENT", ierr);
  }
  ~SelectionOpen() { YSMREL(); }
  SelectionOpen(const SelectionOpen&) = delete;
  SelectionOpen& operator=(const SelectionOpen&) = delete;
};

// Locates one of H, I, J with SURFACE; for element coordinates without a
// known element kind the element's kind is looked up first.
int LocateOne(std::size_t p, int surface, int& readStatus) {
  HotSpotCommandState& s = State();
  LocatedPoint& pt = s.points[p];
  const std::string input = Alternative(kKeys[p].id, readStatus);
  pt.alternative = AlternativeCode(input);
  if (pt.alternative == 3 && s.kinds[p].trimmed().empty()) {
    int st = 0;
    KVHNCO(kKeys[p].eleCode, "Acc", pt.element, s.states, s.kinds, st);
  }
  pt.node = -1;
  pt.surface = surface;
  const std::string_view kind = s.kinds[p].trimmed().empty() ? std::string_view("Quadri") : s.kinds[p].trimmed();
  const SelectionOpen open;
  KVHPNT(kKeys[p].id, input, pt.node, surface, kind, pt.eltext, pt.element, pt.ielno, pt.xyz, pt.xn, pt.status);
  return pt.status;
}

double Distance(const std::array<double, 3>& a, const std::array<double, 3>& b) {
  return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

void Warn(std::initializer_list<std::string_view> parts) {
  MSGPUT(" ");
  bool first = true;
  for (std::string_view t : parts) {
    if (first) MSGPUT(t);
    else MSGADD(1, t);
    first = false;
  }
  MSGUSE(0);
}

// Warns, without refusing the hot spot, when its three points coincide,
// when 3t/2 is closer to the hot spot than t/2, or when t/2 is off the line
// from the hot spot to 3t/2 (the extrapolation assumes a straight line);
// the sketch and the nearest point PP on the line make the warning
// readable, PP in the highest superelement's system when HIGHEST.
void GeometryCheck(bool highest) {
  HotSpotCommandState& s = State();
  const auto& h = s.points[0].xyz;
  const auto& i = s.points[1].xyz;
  const auto& j = s.points[2].xyz;
  constexpr double kTol = 1e-5;
  const double dhi = Distance(h, i), dhj = Distance(h, j), dij = Distance(i, j);
  if (dij < kTol) {
    if (dhi < kTol) Warn({"!!! All points are at the same position."});
    else Warn({"!!! The interpolation points are at the", "same position."});
  } else if (dhi < kTol) {
    Warn({"!!! Hotspot and interpolation point t/2", "are at the same position."});
  } else if (dhj < kTol) {
    Warn({"!!! Hotspot and interpolation point 3t/2", "are at the same position."});
  }
  if (dhi > dhj) Warn({"!!! Interpolation point 3t/2 is closest", "to the hotspot."});
  if (dij < kTol || dhi < kTol || dhj < kTol) return;
  std::array<double, 3> pp{};
  double dp = 0, rd = 0;
  KVHLIN(i, h, j, 3, pp, dp, rd);
  if (dp <= kTol) return;
  MSGPUT(" ");
  MSGPUT("!!! The hotspot and the interpolation");
  MSGADD(1, "points are not on a straight line.");
  static constexpr std::array<std::string_view, 7> kPicture = {
      "                    T/2",
      "                     *",
      "                +    .        +",
      "            +        . DP              +",
      "        +      RD    .                          +",
      "     *---------------|----------------------------------*",
      "   Hotspot           PP                                3T/2"};
  for (std::string_view line : kPicture) MSGPUT(line);
  MSGPUT(" ");
  MSGPUT("PP: Point at Hotspot-3T/2 line");
  MSGADD(1, "with shortest distance to T/2");
  MSGPUT("DP: Distance PP - T/2");
  MSGPUT("RD: Relative distance of PP from Hotspot");
  MSGPUT("    (RD = 0: PP at Hotspot, RD = 1: PP");
  MSGADD(1, "at 3T/2)");
  MSGPUT("    DP, RD      =" + Sci(dp) + " " + Sci(rd));
  std::array<double, 3> shown = pp;
  if (highest) {
    const std::array<double, 4> v = {pp[0], pp[1], pp[2], 1.0};
    std::array<double, 4> out{};
    KVMXVC(4, s.tinv.data(), v.data(), out.data());
    shown = {out[0], out[1], out[2]};
  }
  MSGPUT("    PP: X,Y,Z   =" + Sci(shown[0]) + " " + Sci(shown[1]) + " " + Sci(shown[2]));
  MSGUSE(0);
}

// Steps of locating H, I, J and the auxiliary point and checking their
// geometry; false (with STATUS 1) when a point is not accepted.
bool LocateAll(int& STATUS, bool highest) {
  HotSpotCommandState& s = State();
  int readStatus = 0;
  for (std::size_t p = 0; p < 3; ++p) LocateOne(p, -1, readStatus);
  LocatedPoint& aux = s.points[3];
  const std::string sel = Alternative("Sel-aux", readStatus);
  const bool enter = sel == "Enter";
  if (!enter) {
    aux.node = -1;
    for (std::size_t p = 0; p < 3; ++p) s.points[p].surface = 0;
    aux.alternative = 0;
  } else {
    const std::string input = Alternative("Id-aux", readStatus);
    aux.alternative = input == "Node" ? 1 : input == "Coordinates" ? 2 : 0;
    aux.node = -1;
    const std::string_view kind = s.kinds[0].trimmed().empty() ? std::string_view("Quadri") : s.kinds[0].trimmed();
    const SelectionOpen open;
    KVHPNT("Id-aux", input, aux.node, -1, kind, aux.eltext, aux.element, aux.ielno, aux.xyz, aux.xn, aux.status);
  }
  bool bad = readStatus == 1;
  for (const LocatedPoint& pt : s.points)
    if (pt.status != 0) bad = true;
  if (bad) {
    STATUS = 1;
    return false;
  }
  if (s.points[1].element == s.points[2].element) {
    MSGPUT(" ");
    MSGPUT("!!! The integration points are located in");
    MSGADD(1, "the same element.");
    MSGPUT("    Hotspot element  :");
    MSGADD(1, s.points[0].eltext.trimmed());
    MSGPUT("    Point t/2 element:");
    MSGADD(1, s.points[1].eltext.trimmed());
    MSGADD(0, ", Point 3t/2 element:");
    MSGADD(1, s.points[2].eltext.trimmed());
    MSGUSE(0);
  }
  if (enter) {
    for (std::size_t p = 0; p < 3; ++p) {
      LocatedPoint& pt = s.points[p];
      int surface = -1, st = 0;
      KVHSUR(pt.element, pt.ielno, aux.xyz, surface, st);
      pt.surface = surface;
      if (st == 0) {
        LocateOne(p, surface, readStatus);
        pt.surface = surface;
        if (pt.status != 0) {
          STATUS = 1;
          return false;
        }
      }
    }
  }
  GeometryCheck(highest);
  return true;
}

// The description of a new hot spot; false (STATUS 1, reported) when the
// interface cannot give it. Read before anything is stored, so that a
// failed read leaves no empty record behind.
bool ReadDescription(int& STATUS) {
  Chars<72> text;
  int st = 0;
  XSGTXT("HotTxt", text.span(), st);
  if (st < 0 && st != -4) {
    hscmd::WendixError("YCPRIU", st);
    STATUS = 1;
    return false;
  }
  if (st == 1) text = Chars<72>("");
  State().text = text;
  return true;
}

// Writes the new hot spot into a new HOT record; false after a refusal.
bool StoreHotSpot(int& STATUS) {
  HotSpotCommandState& s = State();
  int st = 0;
  const YxField nme = hscmd::Field("HOT.NME");
  int hot = JNOADR;
  if (nme.ok) QBRECN(nme.tab, hot, st);
  if (!nme.ok || st != 0 || hot < 1) {
    MsgSay({"!!! The hotspot could not be stored in the database.", "Nothing is saved."}, 2);
    STATUS = 1;
    return false;
  }
  hscmd::PutText(nme, hot, s.name.view(), 12);
  hscmd::PutText(hscmd::Field("HOT.STA"), hot, "ACTIVE", 12);
  hscmd::PutText(hscmd::Field("HOT.TXT"), hot, s.text.view(), 72);
  hscmd::PutText(hscmd::Field("HOT.REF"), hot, s.reference.view(), 72);
  hscmd::PutInt(hscmd::Field("HOT.TRN"), hot, s.common);
  hscmd::PutInt(hscmd::Field("HOT.WNL"), hot, -1);
  for (std::size_t p = 0; p < 3; ++p) {
    const LocatedPoint& pt = s.points[p];
    const HotPointFields& f = kHotFields[p];
    hscmd::PutInt(hscmd::Field(f.nd), hot, pt.node);
    hscmd::PutText(hscmd::Field(f.el), hot, pt.eltext.view(), 12);
    int n = 0;
    std::array<double, 3> xyz = pt.xyz;
    std::array<double, 4> xn = pt.xn;
    n = 3;
    if (const YxField c = hscmd::Field(f.co); c.ok) QBFDA1(JPUT, c.tab, hot, c.fld, xyz, 3, n);
    n = 4;
    if (const YxField c = hscmd::Field(f.xi); c.ok) QBFDA1(JPUT, c.tab, hot, c.fld, xn, 4, n);
    hscmd::PutInt(hscmd::Field(f.su), hot, pt.surface);
  }
  const LocatedPoint& aux = s.points[3];
  hscmd::PutInt(hscmd::Field("HOT.NDA"), hot, aux.alternative == 0 ? -1 : aux.node);
  std::array<double, 3> axyz = aux.alternative == 0 ? std::array<double, 3>{} : aux.xyz;
  int n = 0;
  n = 3;
  if (const YxField c = hscmd::Field("HOT.COA"); c.ok) QBFDA1(JPUT, c.tab, hot, c.fld, axyz, 3, n);
  std::array<int32_t, 4> alt = {s.points[0].alternative, s.points[1].alternative, s.points[2].alternative,
                                aux.alternative};
  n = 4;
  if (const YxField c = hscmd::Field("HOT.ALT"); c.ok) QBFIA1(JPUT, c.tab, hot, c.fld, alt, 4, n);
  if (const YxField c = hscmd::Field("HOT.IAS"); c.ok) {
    std::string names;
    for (const HotState& h : s.states) names += std::string(h.view());
    int nch = 18;
    n = 6;
    QBFCA1(JPUT, c.tab, hot, c.fld, names, 6, n, nch, 18);
  }
  PutInt("AllHot", 1);
  PutInt("HotLst", 1);
  return true;
}

// Every hot spot INACTIVE, except KEEP (a record address, or JNOADR).
void ActivateOnly(int keep) {
  const YxField sta = hscmd::Field("HOT.STA");
  if (!sta.ok) return;
  for (int r = JNOADR;;) {
    QBADAD(sta.tab, JALLNX, r);
    if (r == JNOADR) break;
    hscmd::PutText(sta, r, r == keep ? "ACTIVE" : "INACTIVE", 12);
  }
}

// The Accept of the hot-spot dialog with WORD Only, Include or Exclude: an
// existing hot spot of the name is made active or inactive; a new one is
// read, located point by point, checked and stored, and "Only" then makes
// every other hot spot inactive.
void HotAccept(std::string_view word, int& STATUS) {
  HotSpotCommandState& s = State();
  settings::kFatigueCheckPoints.set("HOTSPOTS");
  hscmd::SetBothSides(false);
  Chars<12> name;
  int st = 0;
  YGRTXT("HotNam", name.span(), st);
  if (st < 0) {
    hscmd::WendixError("YCPRIU", st);
    STATUS = 1;
    return;
  }
  if (st == 1 || name.trimmed().empty()) {
    MsgSay({"!!! No Hotspot name. Enter name."}, 0);
    STATUS = 1;
    FinalReport(STATUS, "");
    return;
  }
  name = hscmd::HotKey(name.view());
  s.name = name;
  s.common = 1;
  const std::string trans = Alternative("Trans", st);
  if (trans == "No") s.common = 0;
  settings::kCommonRefSystem.set(s.common);
  const bool highest = SameWords(Alternative("Refsys", st), "Top level superelement");
  s.reference = Chars<72>(highest ? "HIGHEST-SUPERELEMENT" : "CURRENT-SUPERELEMENT");
  if (highest) {
    int tst = 0;
    KVCTRN(s.t, s.tinv, tst);
  }
  settings::kCoordRefSystem.set(s.reference.trimmed());

  MSGPUT("  ");
  MSGPUT("PROCESSING INPUT DATA FOR HOTSPOT:");
  MSGADD(1, name.trimmed());
  MSGPUT("-------------------------------------------");
  MSGUSE(0);

  const int hot = hscmd::FindHotSpot(name.view());
  const YxField sta = hscmd::Field("HOT.STA"), nme = hscmd::Field("HOT.NME");
  int count = 0;
  if (nme.ok) QBNREC(nme.tab, count);
  if (hot > 0) {
    if (word == "Exclude") {
      hscmd::PutText(sta, hot, "INACTIVE", 12);
      MsgSay({"Hotspot", name.trimmed(), "is made inactive"}, 0);
    } else if (word == "Only") {
      ActivateOnly(hot);
      MsgSay({"All hotspots except hotspot", name.trimmed(), "are made inactive"}, 0);
    } else if (hscmd::Trimmed(hscmd::GetText(sta, hot, 12)) != "ACTIVE") {
      hscmd::PutText(sta, hot, "ACTIVE", 12);
      MsgSay({"Hotspot", name.trimmed(), "is inactive but is made active again", "with the same data."}, 0);
    } else {
      MsgSay({"!!! Hotspot", name.trimmed(), "exists and is active. Change hotspot", "name!"}, 0);
      STATUS = 1;
    }
    FinalReport(STATUS, name.view());
    return;
  }
  if (word == "Exclude") {
    MsgSay({"!!! No Hotspots exist. Action \"Exclude\"", "is ignored."}, 0);
    STATUS = 1;
    FinalReport(STATUS, name.view());
    return;
  }
  if (!ReadDescription(STATUS)) return;
  // A new hot spot: its points are checked before "Only" changes any other
  // hot spot, so that a refused input leaves the others as they were.
  if (!LocateAll(STATUS, highest)) {
    FinalReport(STATUS, name.view());
    return;
  }
  if (word == "Only" && count > 0) {
    ActivateOnly(JNOADR);
    MsgSay({"All hotspots except hotspot", name.trimmed(), "are made inactive"}, 0);
  }
  StoreHotSpot(STATUS);
  FinalReport(STATUS, name.view());
}

}  // namespace

void ResetHotSpotCommands() { ModuleState<HotSpotCommandState, Lifetime::Model, ResetLayer::Session>::Reset(); }

// The callback of the hot-spot and element-check dialogs: updates, accepts,
// "Show", and the element-coordinate steps of each point, in the model's
// directory. The located points of an earlier call are cleared first, so
// that no input leaks from one hot spot into the next.
void KVHOTS(std::string_view ACTION, int& STATUS) {
  STATUS = 0;
  HotSpotCommandState& s = State();
  for (LocatedPoint& p : s.points) {
    p.xyz = {};
    p.xn = {};
    p.alternative = 0;
  }
  s.points[3].status = 0;
  const hscmd::DirectoryKept kept;
  hscmd::EnterModel(STATUS);
  if (STATUS != 0) return;
  const std::string action(ActionText(ACTION));
  if (action == "Cre+Elm+Upd") {
    ElementUpdate();
    return;
  }
  if (action == "Cre+Elm+Acc") {
    ElementAccept();
    return;
  }
  if (action.size() < 7 || action.substr(3, 4) != "+Hot") return;
  if (action.size() >= 11 && action.substr(7, 4) == "+Upd") {
    HotUpdate();
    return;
  }
  if (action.find("+Sho") != std::string::npos) {
    KVPRIU(ACTION, STATUS);
    return;
  }
  for (std::size_t p = 0; p < kKeys.size(); ++p) {
    static constexpr std::array<std::string_view, 3> kEle = {"Ele+Hot", "Ele+1t2", "Ele+3t2"};
    if (action.find(kEle[p]) != std::string::npos) {
      KVHNCO(ACTION, "Acc", s.points[p].element, s.states, s.kinds, STATUS);
      return;
    }
  }
  for (std::string_view word : {"Only", "Include", "Exclude"}) {
    if (action.size() > 8 && action.substr(8) == std::string(word) + "+Acc") {
      HotAccept(word, STATUS);
      return;
    }
  }
}

void KVHLIN(std::span<const double> P, std::span<const double> A, std::span<const double> B, int N,
            std::span<double> PP, double& DP, double& RD) {
  RD = 0;
  DP = 0;
  if (N < 1) return;
  const auto n = static_cast<std::size_t>(N);
  double sp = 0, d = 0;
  for (std::size_t k = 0; k < n; ++k) {
    sp += (B[k] - A[k]) * (P[k] - A[k]);
    d += (B[k] - A[k]) * (B[k] - A[k]);
  }
  RD = d > 0 ? sp / d : 0.0;
  double sum = 0;
  for (std::size_t k = 0; k < n; ++k) {
    PP[k] = RD * B[k] + (1.0 - RD) * A[k];
    sum += (PP[k] - P[k]) * (PP[k] - P[k]);
  }
  DP = std::sqrt(sum);
}

void KVHSUR(int ELEMENT, int IELNO, std::span<const double, 3> XYZ, int& SURFACE, int& STATUS) {
  STATUS = 0;
  std::vector<float> rec(1100);
  std::int32_t nwg = 0, st = 0;
  const std::array<std::int32_t, 1> iref = {IELNO};
  GRES73("GELMNT1", nwg, iref, 1, rec, 1100, st);
  if (st == kRecLongerThanBuffer) st = 0;
  if (st != 0 || nwg < 4) {
    MSGPUT("ERROR: Could not find element definition");
    MSGPUT("       Element no.:");
    MSGADI(1, ELEMENT);
    MSGADD(1, "Status:");
    MSGADI(1, st);
    MSGUSE(2);
    STATUS = -1;
    return;
  }
  const int type = static_cast<int>(std::lround(rec[3]));
  int cls = 0, ierr = 0;
  ELCATG(type, cls, ierr);
  const double t = static_cast<double>(1e-4f);
  SURFACE = -2;
  std::array<std::int32_t, 10> list{};
  std::array<double, 4> xn{}, xit{};
  std::array<double, 3> ep{};
  std::array<double, 8> w{};
  ClosestElement close{};
  bool outside = false, notconv = false;
  int mode = 1;
  KVSMEL("Id-aux", t, XYZ, IELNO, mode, -2, list, xn, xit, ep, w, close, outside, notconv, STATUS);
  const double c1 = xn[0], c2 = xn[1], c3 = xn[2], c4 = xn[3];
  if (cls == 2) {
    SURFACE = std::fabs(c3) < t ? 0 : c3 > 0 ? 2 : 1;
    return;
  }
  if (cls != 5) return;
  if (type == kSolidBrick20 || type == kSolidBrick8) {
    std::size_t axis = 2;
    const std::array<double, 3> c = {c1, c2, c3};
    if (std::fabs(c[1]) > std::fabs(c[axis])) axis = 1;
    if (std::fabs(c[0]) > std::fabs(c[axis])) axis = 0;
    static constexpr std::array<std::array<int, 6>, 2> kFaces = {{{1, 2, 3, 4, 5, 6}, {3, 5, 4, 2, 6, 1}}};
    SURFACE = kFaces[type == kSolidBrick20 ? 0 : 1][2 * axis + (c[axis] > 0 ? 1 : 0)];
  } else if (type == kSolidPrism15 || type == kSolidPrism6) {
    const double l1 = c1, l2 = c2, l3 = c4, zeta = c3;
    if (!outside) {
      SURFACE = zeta < -t ? 4 : 5;
    } else if (l1 > -t && l2 > -t && l3 > -t) {
      if (zeta < -t) SURFACE = 4;
      else if (zeta > t) SURFACE = 5;
      else if (l1 == l2 && l2 == l3) SURFACE = 0;
      else SURFACE = (l1 <= l2 && l1 <= l3) ? 1 : (l2 <= l3 ? 2 : 3);
    } else if (l1 <= -t && l2 > t && l3 > t) {
      SURFACE = zeta > 0 ? 51 : 41;
    } else if (l2 <= -t && l1 > t && l3 > t) {
      SURFACE = zeta > 0 ? 52 : 42;
    } else if (l3 <= -t && l1 > t && l2 > t) {
      SURFACE = zeta > 0 ? 53 : 43;
    } else {
      SURFACE = 0;
    }
  } else if (type == kSolidTetrahedron10 || type == kSolidTetrahedron4) {
    SURFACE = 0;
  }
}

}  // namespace korvel
