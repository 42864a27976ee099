// KVWLDC and KVWLDA: CREATE and ASSIGN of weld normal lines.
#include "hscommands/weldlines.h"

#include <algorithm>
#include <array>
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
#include "hotspot/search.h"
#include "qb/src/accessors.h"
#include "qb/src/jcon.h"
#include "qb/src/keylookup.h"
#include "qb/src/records.h"
#include "reports/printcb.h"
#include "resfile/records/gres.h"
#include "resfile/records/status.h"
#include "session/fileopen.h"
#include "session/listfill.h"
#include "ui/xs.h"

namespace korvel {
namespace {

using hscmd::BlankLine;

struct WeldLineState {
  Chars<132> description{"None"};
  bool created = false;     // a line was created in this session
  bool firstAssign = true;  // the assign dialog's element name not yet preset
};
WeldLineState& State() { return ModuleState<WeldLineState, Lifetime::Model, ResetLayer::Session>::Get(); }

// The line name as WNL.NME keeps it: upper case, left-adjusted.
Chars<12> LineKey(std::string_view name) { return hscmd::HotKey(name); }

int FindLine(std::string_view name) {
  const YxField nme = hscmd::Field("WNL.NME");
  if (!nme.ok) return JNOADR;
  int pos = 0, iarec = JNOADR;
  QBKCH1(nme.tab, nme.fld, LineKey(name).view(), pos, iarec);
  return iarec;
}

// A real in the form 1PE13.6, right-adjusted in 13 columns.
std::string E13(float v) {
  std::array<char, 13> t{};
  int lout = 0;
  RTOCHR(v, "Right", "(1PE13.6)", 0, t, 13, lout);
  return std::string(t.data(), t.size());
}
std::string Pretty(float v) {
  std::array<char, 24> t{};
  int lout = 0;
  RTOCHR(v, "Left", "Pretty", 7, t, 24, lout);
  return std::string(t.data(), static_cast<std::size_t>(std::max(lout, 0)));
}

// The stored data of a line, as "Include" of an inactive line shows them.
void PrintLine(int line) {
  const std::string text = hscmd::GetText(hscmd::Field("WNL.TXT"), line, 132);
  const std::string trimmed(PaddedTrim(text));
  MSGPUT("Text: " + text.substr(0, 67));
  if (trimmed.size() > 67) MSGPUT("      " + text.substr(67));
  MSGUSE(0);
  MSGPUT("Pnt    Node  X-coordinate  Y-coordinate  Z-coordinate CoordRef SectorAngl");
  MSGUSE(0);
  std::array<int32_t, 4> nod{};
  std::array<float, 6> crd{};
  float angle = 0;
  int n = 0;
  n = 4;
  if (const YxField f = hscmd::Field("WNL.NOD"); f.ok) QBFIA1(JGET, f.tab, line, f.fld, nod, 4, n);
  n = 6;
  if (const YxField f = hscmd::Field("WNL.CRD"); f.ok) QBFRA1(JGET, f.tab, line, f.fld, crd, 6, n);
  if (const YxField f = hscmd::Field("WNL.ANG"); f.ok) QBFR1(JGET, f.tab, line, f.fld, angle);
  const std::string ref = hscmd::GetText(hscmd::Field("WNL.REF"), line, 72).substr(0, 8);
  for (int p = 0; p < 2; ++p) {
    std::string node =
        nod[static_cast<std::size_t>(p)] == 0 ? std::string("--") : std::to_string(nod[static_cast<std::size_t>(p)]);
    node = std::string(node.size() < 8 ? 8 - node.size() : 0, ' ') + node;
    std::string row = " " + std::to_string(p + 1) + " " + node;
    for (int c = 0; c < 3; ++c) row += " " + E13(crd[static_cast<std::size_t>(3 * p + c)]);
    row += " " + ref + " " + Pretty(angle);
    MSGPUT(row);
    if (p == 1) MSGPUT(" ");
    MSGUSE(0);
  }
}

void Closing(int status) {
  if (status == 0) {
    MSGPUT("PROCESSING OF INPUT DATA COMPLETED");
    MSGPUT("STATUS: INPUT ACCEPTED AND SAVED");
    MSGPUT(" ");
  } else {
    MSGPUT("PROCESSING OF INPUT DATA COMPLETED");
    MSGPUT("STATUS: INPUT NOT ACCEPTED. SEE MESSAGES");
    MSGADD(1, "ABOVE");
  }
  MSGUSE(0);
}

void Refuse(std::initializer_list<std::string_view> texts, int& STATUS) {
  BlankLine();
  MsgSay(texts, 1);
  STATUS = 1;
}

// ---------------------------------------------------------------- create

void CreateUpdate() {
  WeldLineState& s = State();
  int st = 0;
  XSPREA("NodSecAng", 45.0f, st);
  XSPREA("CrdSecAng", 45.0f, st);
  XSPTXT("WnlTxt", s.description.trimmed(), st);
  if (hscmd::NewModel()) return;
  const YxField nme = hscmd::Field("WNL.NME");
  if (!nme.ok) return;
  bool newest = true, nodeDone = false, crdDone = false;
  for (int line = JNOADR;;) {
    QBADAD(nme.tab, JALLPV, line);
    if (line == JNOADR || (nodeDone && crdDone)) break;
    std::array<int32_t, 4> nod{};
    std::array<float, 6> crd{};
    float angle = 45;
    int n = 0;
    n = 4;
    if (const YxField f = hscmd::Field("WNL.NOD"); f.ok) QBFIA1(JGET, f.tab, line, f.fld, nod, 4, n);
    n = 6;
    if (const YxField f = hscmd::Field("WNL.CRD"); f.ok) QBFRA1(JGET, f.tab, line, f.fld, crd, 6, n);
    if (const YxField f = hscmd::Field("WNL.ANG"); f.ok) QBFR1(JGET, f.tab, line, f.fld, angle);
    const bool byNodes = nod[0] != 0 || nod[1] != 0;
    if (newest) {
      XSPTXT("WldNrmlNam", PaddedTrim(hscmd::GetText(nme, line, 12)), st);
      XSPTXT("WnlTxt", PaddedTrim(hscmd::GetText(hscmd::Field("WNL.TXT"), line, 132)), st);
      XSPALT("NrmlPnts", byNodes ? "Nodes" : "Coordinates", st);
      newest = false;
    }
    if (byNodes && !nodeDone) {
      XSPINT("NodeOne", nod[0], st);
      XSPINT("NodeTwo", nod[1], st);
      XSPREA("NodSecAng", angle, st);
      nodeDone = true;
    } else if (!byNodes && !crdDone) {
      static constexpr std::array<std::string_view, 6> kKeys = {"Pnt1-X", "Pnt1-Y", "Pnt1-Z",
                                                                "Pnt2-X", "Pnt2-Y", "Pnt2-Z"};
      for (std::size_t i = 0; i < 6; ++i) XSPREA(kKeys[i], crd[i], st);
      XSPREA("CrdSecAng", angle, st);
      const std::string ref(PaddedTrim(hscmd::GetText(hscmd::Field("WNL.REF"), line, 72)));
      XSPALT("Refsys",
             ref == "HiLevSup" ? "Top level superelement"
             : ref == "CurEle" ? "Current element"
                               : "Current superelement",
             st);
      crdDone = true;
    }
  }
}

// The geometry of a new line: nodes, points and reference. False after a
// refusal (STATUS 1) or a read failure (RETURNED true: no closing message).
struct LineGeometry {
  std::array<int32_t, 4> nod{};
  std::array<float, 6> crd{};
  std::string ref = "1.LevSup";
  std::string_view angleKey = "NodSecAng";
};

// The line given by two different nodes: their numbers, then their
// coordinates in the chosen system. False, with STATUS, when the input is
// refused or the nodes are not in the model, and with ABORT when the
// dialog cannot be read (nothing more is done then, not even the closing
// lines).
bool ByNodes(LineGeometry& g, int& STATUS, bool& abort) {
  int32_t n1 = 0, n2 = 0;
  int st1 = 0, st2 = 0;
  XSGINT("NodeOne", n1, st1);
  if (st1 < 0) {
    KVRERR("xsgint", "Kvwldc", "NodeOne", st1);
    abort = true;
    return false;
  }
  XSGINT("NodeTwo", n2, st2);
  if (st2 < 0) {
    KVRERR("xsgint", "Kvwldc", "NodeTwo", st2);
    abort = true;
    return false;
  }
  if (st1 == 1 || st2 == 1) {
    Refuse({"!! Enter values for the node", "numbers."}, STATUS);
    return false;
  }
  if (n1 == n2) {
    BlankLine();
    MSGPUT("!! The nodes");
    MSGADI(1, n1);
    MSGADD(0, ",");
    MSGADI(1, n2);
    MSGADD(1, "are equal.");
    MSGADD(1, "Enter different node numbers.");
    MSGUSE(1);
    STATUS = 1;
    return false;
  }
  std::int32_t count = 0, nref = 0, st = 0;
  std::array<std::int32_t, 3> sizes{};
  GNRC73("GNODE", count, sizes, nref, st);
  if (st != 0) {
    KVRERR("gnrc73", "Kvwldc", "GNODE", st);
    STATUS = st;
    return false;
  }
  int i1 = 0, i2 = 0;
  std::vector<float> rec(16);
  for (std::int32_t r = 1; r <= sizes[0] && (i1 == 0 || i2 == 0); ++r) {
    std::int32_t nw = 0;
    const std::array<std::int32_t, 1> iref = {r};
    GRES73("GNODE", nw, iref, 1, rec, static_cast<std::int32_t>(rec.size()), st);
    if (st == kRecLongerThanBuffer) st = 0;
    if (st != 0) {
      KVRERR("gres73", "Kvwldc", "GNODE", st);
      STATUS = st;
      return false;
    }
    if (nw < 3) continue;
    const int ext = static_cast<int>(std::lround(rec[1])), in = static_cast<int>(std::lround(rec[2]));
    if (ext == n1) i1 = in;
    else if (ext == n2) i2 = in;
  }
  if (i1 == 0 || i2 == 0) {
    BlankLine();
    if (i1 == 0 && i2 == 0) {
      MSGPUT("!! Nodes");
      MSGADI(1, n1);
      MSGADD(1, "and");
      MSGADI(1, n2);
      MSGADD(1, "are not found in the model.");
    } else {
      MSGPUT("!! Node");
      MSGADI(1, i1 == 0 ? n1 : n2);
      MSGADD(1, "is not found in the model.");
    }
    MSGADD(1, "Input ignored.");
    MSGUSE(1);
    STATUS = 1;
    return false;
  }
  for (int p = 0; p < 2; ++p) {
    std::int32_t nw = 0;
    const std::array<std::int32_t, 1> iref = {p == 0 ? i1 : i2};
    GRES73("GCOORD", nw, iref, 1, rec, static_cast<std::int32_t>(rec.size()), st);
    if (st == kRecLongerThanBuffer) st = 0;
    if (st != 0 || nw < 5) {
      KVRERR("gres73", "Kvwldc", "GCOORD", st != 0 ? st : kRecEmpty);
      STATUS = st != 0 ? st : 1;
      return false;
    }
    for (int c = 0; c < 3; ++c) g.crd[static_cast<std::size_t>(3 * p + c)] = rec[static_cast<std::size_t>(2 + c)];
  }
  g.nod = {n1, n2, i1, i2};
  g.ref = "1.LevSup";
  g.angleKey = "NodSecAng";
  return true;
}

// The line given by the coordinates of two points, which must differ;
// false, with STATUS or ABORT, as for a line given by nodes.
bool ByCoordinates(LineGeometry& g, int& STATUS, bool& abort) {
  static constexpr std::array<std::string_view, 6> kKeys = {"Pnt1-X", "Pnt1-Y", "Pnt1-Z", "Pnt2-X", "Pnt2-Y", "Pnt2-Z"};
  for (std::size_t i = 0; i < 6; ++i) {
    int st = 0;
    XSGREA(kKeys[i], g.crd[i], st);
    if (st == 1) {
      Refuse({"!! Enter coordinate values for", "the points defining the line."}, STATUS);
      return false;
    }
    if (st != 0) {
      KVRERR("xsgrea", "Kvwldc", kKeys[i], st);
      abort = true;
      return false;
    }
  }
  if (std::fabs(g.crd[3] - g.crd[0]) < 1.0e-5f && std::fabs(g.crd[4] - g.crd[1]) < 1.0e-5f &&
      std::fabs(g.crd[5] - g.crd[2]) < 1.0e-5f) {
    Refuse({"!! The points", "defining the line are equal.", "Enter coordinates of two.", "different points."}, STATUS);
    return false;
  }
  Chars<32> refsys;
  int st = 0;
  XSGALT("Refsys", refsys.span(), st);
  if (refsys == "Top level superelement") {
    g.ref = "HiLevSup";
    std::array<double, 16> t{}, tinv{};
    int tst = 0;
    KVCTRN(t, tinv, tst);
    for (int p = 0; p < 2; ++p) {
      const std::size_t o = static_cast<std::size_t>(3 * p);
      std::array<float, 3> out{};
      for (std::size_t r = 0; r < 3; ++r) {
        float v = static_cast<float>(t[12 + r]);
        for (std::size_t c = 0; c < 3; ++c) v += static_cast<float>(t[4 * c + r]) * g.crd[o + c];
        out[r] = v;
      }
      for (std::size_t r = 0; r < 3; ++r) g.crd[o + r] = out[r];
    }
  } else if (refsys == "Current element") {
    g.ref = "CurEle";
  } else {
    g.ref = "1.LevSup";
  }
  g.nod = {0, 0, 0, 0};
  g.angleKey = "CrdSecAng";
  return true;
}

// The name of the new line from the dialog, as its key; false, with
// STATUS 1, when it cannot be read or is blank.
bool NewLineName(Chars<12>& name, int& STATUS) {
  int st = 0;
  YGRTXT("WldNrmlNam", name.span(), st);
  if (st < 0) {
    MSGPUT("KVWLDC error from Wendix  STATUS: $$$$$$$$");
    MSGINT(st);
    MSGUSE(2);
    STATUS = 1;
    return false;
  }
  YXLADJ(name.span());
  if (st == 1 || name.trimmed().empty()) {
    BlankLine();
    MSGPUT("Command CREATE WELD-NORMAL-LINE:");
    MSGPUT("No name given to the WN line. Enter name.");
    MSGUSE(1);
    STATUS = 1;
    Closing(STATUS);
    return false;
  }
  name = LineKey(name.view());
  return true;
}

// What the action does to an existing line of the same name: Exclude
// makes it inactive, Only makes all others inactive, and Include makes an
// inactive line active again with its original data (an active one is a
// name taken, STATUS 1).
void ExistingLine(int line, const Chars<12>& name, bool exclude, bool only, bool include, const YxField& sta,
                  int& STATUS) {
  if (exclude) {
    hscmd::PutText(sta, line, "INACTIVE", 12);
    MsgSay({"!! WN line", name.trimmed(), "is made inactive.", "To delete line use DELETE command."}, 0);
    BlankLine();
  } else if (only) {
    for (int r : hscmd::Records(sta)) hscmd::PutText(sta, r, r == line ? "ACTIVE" : "INACTIVE", 12);
    MsgSay({"!! All WN lines except", name.trimmed(), "are made inactive.", "To delete lines use DELETE command."}, 0);
    BlankLine();
  } else if (include) {
    if (hscmd::Trimmed(hscmd::GetText(sta, line, 12)) == "ACTIVE") {
      MsgSay({"!! WN line", name.trimmed(), "exists. Change name!"}, 0);
      BlankLine();
      STATUS = 1;
    } else {
      hscmd::PutText(sta, line, "ACTIVE", 12);
      MsgSay({"!! WN line", name.trimmed(), "is made active again with original", "data:"}, 0);
      BlankLine();
      PrintLine(line);
    }
  }
}

// The stress sector angle of the line, kept within 0 to 90 degrees;
// false when it is not given (refused and closed, STATUS 1) or cannot be
// read (FAILED, left open).
bool SectorAngle(const LineGeometry& g, float& angle, int& STATUS, bool& failed) {
  int st = 0;
  XSGREA(g.angleKey, angle, st);
  if (st == 1) {
    Refuse({"!! Enter value of stress sector", "angle of WN line."}, STATUS);
    return false;
  }
  if (st < 0) {
    KVRERR("xsgrea", "Kvwldc", g.angleKey, st);
    failed = true;
    return false;
  }
  angle = std::min(90.0f, std::max(0.0f, angle));
  return true;
}

// Stores the line in a new WNL record: name, state, description, nodes,
// end coordinates, direction cosines, angle and reference system; STATUS
// 1 when there is no room for it.
void StoreLine(const Chars<12>& name, LineGeometry& g, std::array<float, 3>& cosines, float angle, const YxField& nme,
               const YxField& sta, int& STATUS) {
  WeldLineState& s = State();
  int iarec = JNOADR;
  int st = 0;
  if (nme.ok) QBRECN(nme.tab, iarec, st);
  if (!nme.ok || st != 0 || iarec < 1) {
    MsgSay({"!! The WN line could not be stored in the database.", "Nothing is saved."}, 2);
    STATUS = 1;
    return;
  }
  s.created = true;
  hscmd::PutText(nme, iarec, name.view(), 12);
  hscmd::PutText(sta, iarec, "ACTIVE", 12);
  hscmd::PutText(hscmd::Field("WNL.TXT"), iarec, s.description.view(), 132);
  int n = 0;
  n = 4;
  if (const YxField f = hscmd::Field("WNL.NOD"); f.ok) QBFIA1(JPUT, f.tab, iarec, f.fld, g.nod, 4, n);
  n = 6;
  if (const YxField f = hscmd::Field("WNL.CRD"); f.ok) QBFRA1(JPUT, f.tab, iarec, f.fld, g.crd, 6, n);
  n = 3;
  if (const YxField f = hscmd::Field("WNL.COS"); f.ok) QBFRA1(JPUT, f.tab, iarec, f.fld, cosines, 3, n);
  if (const YxField f = hscmd::Field("WNL.ANG"); f.ok) QBFR1(JPUT, f.tab, iarec, f.fld, angle);
  hscmd::PutText(hscmd::Field("WNL.REF"), iarec, g.ref, 72);
  XSPINT("AllWNLine", 1, st);
  XSPINT("WNLine", 1, st);
}

// The Accept of CREATE WELD-NORMAL-LINE: the line's name, what the action
// does to a line of that name, then for a new line its description, its
// geometry by nodes or coordinates, its sector angle, and its record.
void CreateAccept(std::string_view action, int& STATUS) {
  WeldLineState& s = State();
  Chars<12> name;
  if (!NewLineName(name, STATUS)) return;
  int st = 0;
  const YxField nme = hscmd::Field("WNL.NME"), sta = hscmd::Field("WNL.STA");
  int count = 0;
  if (nme.ok) QBNREC(nme.tab, count);
  const std::string heading = "PROCESSING INPUT DATA FOR WN LINE: " + name.str();
  MSGPUT(" ");
  MSGPUT(heading);
  MSGPUT(std::string(heading.size(), '-'));
  MSGUSE(0);
  const bool exclude = action.find("Exclude") != std::string_view::npos;
  const bool only = action.find("Only") != std::string_view::npos;
  const bool include = action.find("Include") != std::string_view::npos;
  const int line = FindLine(name.view());
  if (line > 0) {
    ExistingLine(line, name, exclude, only, include, sta, STATUS);
    Closing(STATUS);
    return;
  }
  if (exclude) {
    MSGPUT(" ");
    MSGPUT("!! No WN line exist. Action");
    MSGADD(1, "\"Exclude\" is ignored.");
    MSGUSE(0);
    STATUS = 1;
    Closing(STATUS);
    return;
  }
  if (!include && !only && action.find("+Acc") == std::string_view::npos) {
    Closing(STATUS);
    return;
  }
  Chars<132> text;
  XSGTXT("WnlTxt", text.span(), st);
  if (st == -4) {
    MsgSay({"Text too long. Text is truncated."}, 2);
  } else if (st != 0) {
    MsgSay({"Undefined or too long text.", "Text put to 'None'."}, 2);
    text = Chars<132>("None");
  }
  s.description = text;
  Chars<16> input;
  XSGALT("NrmlPnts", input.span(), st);
  LineGeometry g;
  bool abort = false;
  const bool ok = input == "Coordinates" ? ByCoordinates(g, STATUS, abort) : ByNodes(g, STATUS, abort);
  if (abort) return;
  if (!ok) {
    Closing(STATUS);
    return;
  }
  const std::array<float, 3> d = {g.crd[3] - g.crd[0], g.crd[4] - g.crd[1], g.crd[5] - g.crd[2]};
  const float len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  std::array<float, 3> cosines{};
  if (len > 1.0e-5f)
    for (std::size_t i = 0; i < 3; ++i) cosines[i] = d[i] / len;
  float angle = 0;
  bool failed = false;
  if (!SectorAngle(g, angle, STATUS, failed)) {
    if (!failed) Closing(STATUS);
    return;
  }
  // The input is sound: only now does "Only" make the other lines
  // inactive, so that a refused line changes nothing.
  if (only && count > 0) {
    for (int r : hscmd::Records(sta)) hscmd::PutText(sta, r, "INACTIVE", 12);
    MsgSay({"!! All WN lines except", name.trimmed(), "are made inactive.", "Delete lines by DELETE command."}, 0);
    BlankLine();
  }
  StoreLine(name, g, cosines, angle, nme, sta, STATUS);
  Closing(STATUS);
}

// ---------------------------------------------------------------- assign

// Assigns weld normal line LINE to every element of the current selection,
// in place of the elements it had, and turns the weld-normal switch on.
void AssignElements(int line, const Chars<12>& lineName, int& STATUS) {
  Chars<8> left;
  const std::vector<int> members = hscmd::SelectedMembers(left);
  if (members.empty()) {
    STATUS = 1;
    return;
  }
  hscmd::PutText(hscmd::Field("WNL.SET"), line, left.view(), 12);
  hscmd::ClearLinks("MEM.WNL", line);
  const YxField wnl = hscmd::Field("MEM.WNL");
  for (int m : members) hscmd::PutInt(wnl, m, line);
  hscmd::SetWeldNormalSwitch(true);
  if (members.size() == 1) {
    const std::string mem = hscmd::Trimmed(hscmd::GetText(hscmd::Field("MEM.NAM"), members[0], 8));
    MsgSay({"Assigment of", lineName.trimmed(), "to element", mem}, 0);
  } else {
    MsgSay({lineName.trimmed(), "line assigned to", hscmd::Int(static_cast<int>(members.size())),
            "elements in element set", left.trimmed()},
           0);
  }
}

// Assigns weld normal line LINE to each hot spot chosen in the list; a name
// that is not a hot spot is reported and skipped.
void AssignHotSpots(int line, const Chars<12>& lineName, int& STATUS) {
  const YxField hnme = hscmd::Field("HOT.NME"), hwnl = hscmd::Field("HOT.WNL");
  const std::vector<int> hots = hscmd::Records(hnme);
  hscmd::ClearLinks("HOT.WNL", line);
  if (hots.empty()) {
    BlankLine();
    MsgSay({"Assign Weld Normal Lines to hotspots:", "Hotspot table is empty. Input ignored"}, 1);
    return;
  }
  std::string names(hots.size() * 12, ' ');
  int32_t got = 0;
  int st = 0;
  XSGTVC("HotNam", std::span<char>(names.data(), names.size()), static_cast<int32_t>(hots.size()), got, st, 12);
  if (st < 0 && st != -3 && st != -5) {
    MsgSay({"Assignment of Weld Normal Line:", "No name selected or erroneous name."}, 2);
    STATUS = 1;
    return;
  }
  if (st == 1 || got <= 0) {
    BlankLine();
    MsgSay({"Assign Weld Normal Lines to hotspots:", "No hotspots have been selected.", "Input ignored."}, 1);
    return;
  }
  int assigned = 0;
  std::string last;
  for (int i = 0; i < got; ++i) {
    const std::string_view chosen = std::string_view(names).substr(static_cast<std::size_t>(12 * i), 12);
    // The whole 12-character name is compared, so that names sharing their
    // first 8 characters are not confused.
    const int hot = hscmd::FindHotSpot(chosen);
    if (hot < 1) {
      BlankLine();
      MsgSay({"Assign Weld Normal Lines to hotspots:", "Hotspot", hscmd::HotKey(chosen).trimmed(),
              "does not exists. Input name ignored"},
             1);
      continue;
    }
    hscmd::PutInt(hwnl, hot, line);
    hscmd::SetWeldNormalSwitch(true);
    ++assigned;
    last = hscmd::Trimmed(hscmd::GetText(hnme, hot, 12));
  }
  if (assigned == 1) MsgSay({"Weld Normal Line", lineName.trimmed(), "assigned to hotspot", last}, 0);
  else if (assigned > 1)
    MsgSay({"Weld Normal Line", lineName.trimmed(), "assigned to", hscmd::Int(assigned), "hotspots."}, 0);
}

// The Accept of ASSIGN WELD-NORMAL-LINE: the switch turns weld normals off,
// deletes every assignment, or (On) assigns the chosen line to elements or
// hot spots.
void AssignAccept(int& STATUS) {
  Chars<32> sw;
  int st = 0;
  XSGALT("WldnSwt", sw.span(), st);
  if (sw == "Off") {
    hscmd::SetWeldNormalSwitch(false);
    return;
  }
  if (sw == "Delete Assignments") {
    hscmd::SetWeldNormalSwitch(false);
    hscmd::ClearLinks("MEM.WNL", 0);
    hscmd::ClearLinks("HOT.WNL", 0);
    return;
  }
  if (sw != "On") return;
  int n = 0;
  KVLATT("Wnl", n, st);
  if (n == 0) {
    MsgSay({"Assign Weld Normal Line:", "Name list is empty"}, 2);
    STATUS = 1;
    return;
  }
  Chars<12> name;
  XSGTXT("WnlNam", name.span(), st);
  if (st != 0) {
    MsgSay({"Assignment of Weld Normal Line:", "No name selected or erroneous name."}, 2);
    STATUS = 1;
    return;
  }
  name = LineKey(name.view());
  const int line = FindLine(name.view());
  if (line < 1) {
    // Nothing may be written with an unknown line: the call stops here.
    BlankLine();
    MsgSay({"The weld normal line", name.trimmed(), "does not exits. Input ignored.", "Nothing is assigned."}, 1);
    STATUS = 1;
    return;
  }
  Chars<16> kind;
  XSGALT("EleHotSpc", kind.span(), st);
  if (kind == "Hotspot") AssignHotSpots(line, name, STATUS);
  else AssignElements(line, name, STATUS);
}

}  // namespace

void ResetWeldLineCommands() { ModuleState<WeldLineState, Lifetime::Model, ResetLayer::Session>::Reset(); }

// The callback of CREATE WELD-NORMAL-LINE: update, "Show" and Accept, in the
// model's directory; a description left from a refused line is dropped.
void KVWLDC(std::string_view ACTION, int& STATUS) {
  STATUS = 0;
  const hscmd::DirectoryKept kept;
  hscmd::EnterModel(STATUS);
  if (STATUS != 0) return;
  WeldLineState& s = State();
  if (!s.created) s.description = Chars<132>("None");
  const std::string action(ActionText(ACTION));
  if (action.find("+Wld+Nrml") == std::string::npos) return;
  if (action.find("+Wld+Nrml+Upd") != std::string::npos) {
    CreateUpdate();
    return;
  }
  if (action.find("+Sho") != std::string::npos) {
    KVPRIU(ACTION, STATUS);
    return;
  }
  CreateAccept(action, STATUS);
}

// The callback of ASSIGN WELD-NORMAL-LINE: the updates show the element
// selection (" Current" the first time) and the lists, the Accept assigns.
void KVWLDA(std::string_view ACTION, int& STATUS) {
  STATUS = 0;
  const hscmd::DirectoryKept kept;
  hscmd::EnterModel(STATUS);
  if (STATUS != 0) return;
  WeldLineState& s = State();
  const std::string action(ActionText(ACTION));
  if (action.find("Upd") != std::string::npos) {
    int st = 0;
    if (action.find("+Sho") != std::string::npos) {
      KVPRIU(ACTION, STATUS);
    } else if (action.find("Wld+Nrml+Upd") != std::string::npos ||
               action.find("Wld+Nrml+Mem+Upd") != std::string::npos) {
      Chars<8> name(" Current");
      if (!s.firstAssign) {
        YGRTXT("MemNam", name.span(), st);
        if (name.trimmed().empty()) name = Chars<8>(" Current");
      }
      s.firstAssign = false;
      XSPTXT("MemNam", name.view(), st);
      if (st != 0) {
        MsgSay({"KVWLDA Error from QB"}, 2);
        STATUS = 1;
      }
    } else if (action.find("Sel+Upd") != std::string::npos) {
      XSPTXT("MemNam", " DEFAULT", st);
      if (st != 0) {
        MsgSay({"KVWLDA Error from QB"}, 2);
        STATUS = 1;
      }
    }
    return;
  }
  if (action.find("Acc") != std::string::npos) {
    AssignAccept(STATUS);
    return;
  }
  MsgSay({"KVWLDA Action not implemented:", action}, 1);
  STATUS = 1;
}

}  // namespace korvel
