#include "display/stfcommand.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "display/stf.h"
#include "display/vtf.h"
#include "display/vtfseries.h"
#include "foundation/callbyname/action.h"
#include "foundation/callbyname/callbyname.h"
#include "foundation/messages/msg.h"
#include "foundation/numerics/constants.h"
#include "foundation/state/module_state.h"
#include "foundation/text/chars.h"
#include "foundation/text/padded.h"
#include "foundation/utility/units_iostat.h"
#include "fatigue/engine.h"
#include "frame/fields.h"
#include "frame/superelements.h"
#include "graphics/drivers/device_table.h"
#include "modeldir/records.h"
#include "qb/src/accessors.h"
#include "qb/src/jcon.h"
#include "qb/src/records.h"
#include "qb/src/settings.h"
#include "qb/src/store.h"
#include "resfile/records/element_type.h"
#include "session/program.h"
#include "session/define_internal.h"
#include "session/engine_hooks.h"
#include "session/modelcheck.h"
#include "session/listfill.h"
#include "drawing/destination.h"
#include "drawing/graph.h"
#include "drawing/drawing.h"
#include "ui/callbacks.h"
#include "ui/xs.h"

namespace korvel {

namespace {

constexpr int kMaxCurves = 10000;
constexpr std::string_view kTitle = "Display Stress Transfer Functions:";

constexpr std::string_view kGraphName = "KORVEL GRAPH";
// The graph holds at most 50 curves: one abscissa vector shared by all, one
// vector of values each.
constexpr int kMaxGraphCurves = 49;

// One curve of the program's own graph: its legend and its values.
struct GraphCurve {
  std::string legend;
  std::vector<float> values;
};

// The last graph of transfer functions, kept so that PLOT and REFRESH can
// draw it again.
struct StfGraph {
  std::string xtitle, title;
  std::vector<float> x;
  std::vector<GraphCurve> curves;
};

// What the command keeps for the model session: the origin, frame and
// current element, the file choice, the writer with its block count, the
// destination of the curves and the last graph drawn.
struct CommandState {
  int kind = 1, global = 0;
  int element = 0, internal = 0, type = 0, npts = 0, dimension = 0, category = 0;
  bool newFile = true;
  int blocks = 0;
  std::string filsta = "NEW";
  VtfWriter writer;
  // "Pelvor": the viewer file; "Korvel": the program's own graph.
  bool toGraph = false;
  bool graphMade = false;
  StfGraph graph;
  // While the command runs its own values are the current ones: the lists
  // it fills read them, not the run areas.
  bool inCommand = false;
};

CommandState& State() { return ModuleState<CommandState, Lifetime::Model, ResetLayer::Session>::Get(); }

int ComponentSet(const CommandState& s);

// The settings kept in the run areas, saved with each run and restored when
// a model is opened again: the origin, frame, current element and file
// choice. Areas that never held them (a model from before they were kept,
// a new model) leave the command's own values.
void LoadSettings() {
  CommandState& s = State();
  RunAreas& a = FatigueState().areas;
  const int origin = a.I(runint::kStfOrigin);
  if (origin < 1 || origin > 3) return;
  s.kind = origin - 1;
  s.global = a.I(runint::kStfGlobal) == 1 ? 1 : 0;
  if (s.element != a.I(runint::kStfElement)) {
    // Another element than the one checked in this session: its dimension
    // is found again by the next check.
    s.dimension = 0;
    s.category = 0;
  }
  s.element = a.I(runint::kStfElement);
  s.internal = a.I(runint::kStfInternal);
  s.type = a.I(runint::kStfType);
  s.npts = std::clamp(a.I(runint::kStfPoints), 0, 10);
  s.newFile = a.I(runint::kStfNewFile) != 0;
}

void StoreSettings() {
  const CommandState& s = State();
  RunAreas& a = FatigueState().areas;
  a.I(runint::kStfOrigin) = s.kind + 1;
  a.I(runint::kStfGlobal) = s.global;
  a.I(runint::kStfElement) = s.element;
  a.I(runint::kStfInternal) = s.internal;
  a.I(runint::kStfType) = s.type;
  a.I(runint::kStfPoints) = s.npts;
  a.I(runint::kStfComponentSet) = ComponentSet(s);
  a.I(runint::kStfNewFile) = s.newFile ? 1 : 0;
}

// Stores the settings into the run areas on every way out of the command.
struct SettingsKept {
  SettingsKept() {
    LoadSettings();
    State().inCommand = true;
  }
  ~SettingsKept() {
    State().inCommand = false;
    StoreSettings();
  }
  SettingsKept(const SettingsKept&) = delete;
  SettingsKept& operator=(const SettingsKept&) = delete;
};

std::string Trim(std::string_view s) {
  s = PaddedTrim(s);
  const std::size_t b = s.find_first_not_of(' ');
  return b == std::string_view::npos ? std::string() : std::string(s.substr(b));
}

std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

std::string Alternative(std::string_view key, int& xs) {
  Chars<72> t;
  XSGALT(key, t.span(), xs);
  return Trim(t.view());
}

void Titled(std::initializer_list<std::string_view> parts, int severity) {
  MSGPUT(kTitle);
  for (std::string_view p : parts) MSGADD(1, p);
  MSGUSE(severity);
}

int Position(std::string_view text) {
  static constexpr std::array<std::string_view, 5> kPositions = {"Result point", "Surface", "Corner", "Middle plane",
                                                                 "Membrane"};
  for (std::size_t k = 0; k < kPositions.size(); ++k)
    if (text == kPositions[k]) return static_cast<int>(k);
  return 0;
}

// The element of KEY checked and, when found, made the current one; false
// when the call ends (STATUS set as the element check says).
bool AcceptElement(std::string_view key, int ipos, bool halve, int& STATUS) {
  CommandState& s = State();
  int32_t number = 0;
  int xs = 0;
  XSGINT(key, number, xs);
  if (xs != 0) {
    int u = 0;
    XSPUND(key, u);
    STATUS = xs;
    return false;
  }
  int elnox = 0, ielno = 0, ityp = 0, icat = 0, nnod = 0, idim = 0, npts = 0, ierr = 0;
  KVELCH(number, elnox, ielno, ityp, icat, nnod, idim, npts, ierr);
  if (ierr < 0) return false;
  if (ierr == 7200 || ierr == 7210) {
    MSGPUT(kTitle);
    MSGADD(1, "Element");
    MSGADI(1, number);
    MSGADD(1, ierr == 7200 ? "is not a Korvel element." : "is not found in current model.");
    MSGUSE(2);
    STATUS = 1;
    return false;
  }
  if (ierr != 0) {
    Titled({"Error reading element data in subroutine", "KVDIST."}, 2);
    STATUS = 1;
    return false;
  }
  s.element = elnox;
  s.internal = ielno;
  s.type = ityp;
  s.category = icat;
  s.dimension = idim;
  s.npts = (halve && idim == 2 && (ipos == 3 || ipos == 4)) ? npts / 2 : npts;
  return true;
}

// The dialog state that offers "Middle plane" and "Membrane": set while the
// current element is two-dimensional.
void ShellState() {
  int xs = 0, n = 0;
  XSPTVC(State().dimension == 2 ? "SetAppState" : "ClrAppState", "VtfShell", 1, n, xs, 8);
}

// The directions of KEY (degrees), each checked against the model's; false
// when the selection ends (STATUS 1). ATONCE: an unknown direction ends it.
bool Directions(std::string_view key, const KvStfWaves& waves, std::vector<float>& out, bool atOnce, bool& valid,
                int& STATUS) {
  const int ndir = static_cast<int>(waves.angles.size());
  std::vector<float> given(static_cast<std::size_t>(std::max(ndir, 1)), 0.0f);
  int32_t n = 0;
  int xs = 0;
  XSGRVC(key, given, std::max(ndir, 1), n, xs);
  if (xs != 0 || n <= 0) {
    Titled({"No wave direction selected"}, 2);
    XSNTRY(1);
    STATUS = 1;
    return false;
  }
  out.assign(given.begin(), given.begin() + n);
  for (float d : out) {
    bool found = false;
    for (float a : waves.angles) found = found || std::fabs(d - a * kSingleDegreesPerRadian) < 0.1f;
    if (found) continue;
    MSGPUT(kTitle);
    MSGADD(1, "Wave direction");
    MSGADR(1, d, "Pretty", 4);
    MSGADD(1, "is undefined.");
    MSGPUT("Defined directions:");
    for (float a : waves.angles) MSGADR(1, a * kSingleDegreesPerRadian, "Pretty", 4);
    MSGUSE(2);
    if (atOnce) {
      STATUS = 1;
      return false;
    }
    valid = false;
    break;
  }
  return true;
}

// Components of KEY (at most 24), each in the set of CODE, made canonical.
void Components(std::string_view key, int code, std::vector<std::string>& out, bool& valid) {
  static constexpr std::array<std::string_view, 15> kSet1 = {"Sp1",    "Sp2",    "Sp3",    "Seq",    "SxxRe",
                                                             "SxxIm",  "SyyRe",  "SyyIm",  "SxyRe",  "SxyIm",
                                                             "PhaSp1", "PhaSeq", "PhaSxx", "PhaSyy", "PhaSxy"};
  static constexpr std::array<std::string_view, 21> kSet2 = {
      "Sp1",   "Sp2",   "Sp3",   "Seq",    "SxxRe",  "SxxIm",  "SyyRe",  "SyyIm",  "SxyRe",  "SxyIm", "SzxRe",
      "SzxIm", "SyzRe", "SyzIm", "PhaSp1", "PhaSeq", "PhaSxx", "PhaSyy", "PhaSxy", "PhaSzx", "PhaSyz"};
  std::vector<char> texts(24 * 8, ' ');
  int32_t n = 0;
  int xs = 0;
  XSGTVC(key, texts, 24, n, xs, 8);
  if (xs != 0 || n <= 0) {
    Titled({"No stress component selected"}, 2);
    valid = false;
    return;
  }
  for (int i = 0; i < n; ++i) {
    const std::string given = Trim(std::string_view(texts.data() + 8 * i, 8));
    std::string canonical;
    bool ok = KvStfComponent(given, canonical) > 0;
    if (ok && code == 1) ok = std::find(kSet1.begin(), kSet1.end(), canonical) != kSet1.end();
    if (ok && code == 2) ok = std::find(kSet2.begin(), kSet2.end(), canonical) != kSet2.end();
    if (!ok) {
      Titled({"Stress component", Upper(given), "is unknown"}, 2);
      valid = false;
      continue;
    }
    out.push_back(Upper(given));
  }
}

// The component-set code of the current element and frame.
int ComponentSet(const CommandState& s) {
  if (s.kind == 2 || s.global == 1) return 3;
  if (s.type == kThinShellQuad4 || s.type == kThinShellTriangle3) return 1;
  if (s.type == kThickShellTriangle6 || s.type == kThickShellQuad8) return 2;
  return 3;
}

// The count of curves: refused above the limit and below 1 (STATUS 1, so
// that a command file stops at a selection that made nothing).
bool Count(std::string_view title, long long ntf, int& STATUS) {
  MSGPUT(" ");
  MSGUSE(0);
  MSGPUT(title);
  MSGADD(1, "Function:");
  if (ntf > kMaxCurves) {
    MSGADI(1, static_cast<int>(ntf));
    MSGADD(1, "transfer functions selected.");
    MSGADD(1, "The number cannot exceed 10000.");
    MSGUSE(2);
    STATUS = 1;
    return false;
  }
  if (ntf < 1) {
    MSGADD(1, "No transfer functions selected.");
    MSGUSE(2);
    STATUS = 1;
    return false;
  }
  MSGADI(1, static_cast<int>(ntf));
  MSGADD(1, "transfer functions selected");
  MSGUSE(0);
  return true;
}

struct HotSpot {
  std::string name;
  int record = 0;
  std::array<int, 3> elements{};  // the hot spot's, its t/2 point's, its 3t/2 point's
};

struct Selection {
  int kind = 0, global = 0, ipos = 0;
  std::vector<int> points;
  std::vector<std::string> components, hotPoints;
  std::vector<float> directions;
  std::vector<HotSpot> hots;
};

// The hot spots of HotLst found in HOT; false when one is missing.
bool HotSpots(const std::vector<std::string>& names, std::vector<HotSpot>& out) {
  const ScopedDirectory in(2);
  const YxField nme = YxResolve("HOT.NME");
  const std::array<YxField, 3> els = {YxResolve("HOT.ELH"), YxResolve("HOT.ELI"), YxResolve("HOT.ELJ")};
  bool all = true;
  for (const std::string& name : names) {
    HotSpot h;
    h.name = name;
    for (int iarec = JNOADR; nme.ok;) {
      QBADAD(nme.tab, JALLNX, iarec);
      if (iarec == JNOADR) break;
      Chars<12> t;
      int n = 12;
      QBFC1(JGET, nme.tab, iarec, nme.fld, t.span(), n);
      if (Trim(t.view()) != name) continue;
      h.record = iarec;
      for (std::size_t k = 0; k < 3; ++k) {
        Chars<12> e;
        n = 12;
        if (els[k].ok) QBFC1(JGET, els[k].tab, iarec, els[k].fld, e.span(), n);
        int st = 0;
        h.elements[k] = CHRTOI(Trim(e.view()), st);
      }
      break;
    }
    if (h.record == 0) {
      Titled({"Input hotspot", name, "is not found"}, 2);
      all = false;
      continue;
    }
    out.push_back(h);
  }
  return all;
}

bool HotTableEmpty() {
  const ScopedDirectory in(2);
  const YxField nme = YxResolve("HOT.NME");
  int iarec = JNOADR;
  if (nme.ok) QBADAD(nme.tab, JALLNX, iarec);
  return iarec == JNOADR;
}

std::vector<std::string> Texts(std::string_view key, int maxn, int len, int& xs) {
  std::vector<char> t(static_cast<std::size_t>(maxn * len), ' ');
  int32_t n = 0;
  xs = 0;
  XSGTVC(key, t, maxn, n, xs, len);
  std::vector<std::string> out;
  for (int i = 0; i < n && xs == 0; ++i)
    out.push_back(Trim(std::string_view(t.data() + static_cast<std::size_t>(i * len), static_cast<std::size_t>(len))));
  return out;
}

// The checked selection of an accepted dialog; false when nothing is made.
bool Check(const KvStfWaves& waves, Selection& sel, int& STATUS) {
  CommandState& s = State();
  int xs = 0;
  const std::string origin = Alternative("SelEleHot", xs);
  if (origin == "VKB File") sel.kind = 0;
  else if (origin == "Element") sel.kind = 1;
  else if (origin == "Hotspot") sel.kind = 2;
  else {
    Titled({"Input option", origin, "is unknown."}, 2);
    return false;
  }
  s.kind = sel.kind;
  bool valid = true;
  if (sel.kind == 0 || sel.kind == 1) {
    std::string prefix = "Vkb";
    if (sel.kind == 1) {
      const std::string frame = Alternative("StrRef", xs);
      if (frame == "Local" || frame == "Global") sel.global = frame == "Global" ? 1 : 0;
      else Titled({"Input option", frame, "is unknown"}, 2), valid = false;
      const std::string pos = Alternative("StrPos", xs);
      sel.ipos = Position(pos);
      if (pos != "Result point" && pos != "Surface" && pos != "Corner" && pos != "Middle plane" && pos != "Membrane")
        Titled({"Input option", pos, "is unknown"}, 2), valid = false;
      s.global = sel.global;
      prefix = sel.global == 1 ? "Glo" : "Loc";
    }
    std::array<int32_t, 10> pts{};
    int32_t n = 0;
    XSGIVC(prefix + "StrPnt", pts, 10, n, xs);
    if (xs == 0 && n > 0 && sel.kind == 1) {
      if (!AcceptElement("DisEle", sel.ipos, false, STATUS)) return false;
      if (s.dimension != 2 && (sel.ipos == 3 || sel.ipos == 4)) {
        sel.ipos = 0;
        Titled({"'Middle plane' and 'Membrane'", "options applicable only for shell", "elements. 'Stress point' option",
                "applied."},
               1);
      }
      if (sel.ipos == 3 || sel.ipos == 4) s.npts /= 2;
    }
    for (int i = 0; xs == 0 && i < n; ++i) {
      const int p = pts[static_cast<std::size_t>(i)];
      if (p >= 1 && p <= s.npts) {
        sel.points.push_back(p);
      } else if (sel.kind == 0) {
        MSGPUT(kTitle);
        MSGADD(1, "Stress point");
        MSGADI(1, p);
        MSGADD(1, "is not relevant for element");
        MSGADI(1, s.element);
        MSGADD(1, "and is disregarded");
        MSGUSE(1);
      }
    }
    if (sel.points.empty()) Titled({"No element stress point selected"}, 2), valid = false;
    Components(prefix + "StrCmp", ComponentSet(s), sel.components, valid);
    if (!Directions(prefix + "WavDir", waves, sel.directions, true, valid, STATUS)) return false;
    if (!valid) {
      STATUS = 1;
      return false;
    }
    return Count(sel.kind == 0 ? "Display VKB File Stress Transfer:" : "Display Element Stress Transfer:",
                 static_cast<long long>(sel.points.size()) * static_cast<long long>(sel.components.size()) *
                     static_cast<long long>(sel.directions.size()),
                 STATUS);
  }
  // Hot spots.
  sel.global = 1;
  int nhot = 0, st = 0;
  KVLATT("Hot", nhot, st);
  if (nhot <= 0) {
    Titled({"Hotspot name list is empty"}, 2);
    STATUS = 1;
    return false;
  }
  for (const std::string& p : Texts("HotStrPnt", 3, 12, xs)) {
    if (p == "Hotspot" || p == "1t/2" || p == "3t/2") sel.hotPoints.push_back(p);
    else Titled({"Hotspot stress point", p, "is unknown"}, 2);
  }
  if (sel.hotPoints.empty()) Titled({"No hotspot stress point selected"}, 2);
  const std::vector<std::string> names = Texts("HotLst", 200, 12, xs);
  if (xs != 0 || names.empty()) {
    Titled({"No Hotspot point selected"}, 2);
    return false;
  }
  if (HotTableEmpty()) {
    MSGPUT("Display Stress Transfer Functions");
    MSGADD(1, "of hotspots: No hotspots exist");
    MSGUSE(1);
    STATUS = 1;
    return false;
  }
  if (!HotSpots(names, sel.hots)) valid = false;
  Components("HotStrCmp", 3, sel.components, valid);
  if (!Directions("HotWavDir", waves, sel.directions, false, valid, STATUS)) return false;
  if (!valid) {
    STATUS = 1;
    return false;
  }
  return Count("Display Hotspot Stress Transfer:",
               static_cast<long long>(sel.hots.size()) * static_cast<long long>(sel.hotPoints.size()) *
                   static_cast<long long>(sel.components.size()) * static_cast<long long>(sel.directions.size()),
               STATUS);
}

// VALUE left-adjusted in the "Pretty" form of 5 digits.
std::string PrettyText(float value) {
  Chars<16> t;
  int lout = 0;
  RTOCHR(value, "Left", "Pretty", 5, t.span(), 16, lout);
  return Trim(t.view());
}

template <std::size_t N>
struct Area {
  std::array<char, N> a{};
  explicit Area(std::string_view text) {
    a.fill(' ');
    std::copy_n(text.begin(), std::min(text.size(), N), a.begin());
  }
  std::span<char> span() { return a; }
};

// Draws the kept graph of transfer functions on the display device, or on
// the plot device when PLOT; STATUS 1 when the drawing module refused (said
// in a message).
void DrawGraph(bool plot, int& STATUS) {
  CommandState& s = State();
  const StfGraph& g = s.graph;
  int32_t st = 0;
  drawing::KeptDestination destination(plot);
  destination.ToPlotDevice();
  auto failed = [&](std::string_view routine) {
    Titled({"the graph could not be drawn:", routine, "refused it."}, 2);
    STATUS = 1;
  };
  bool began = false, displaying = false;
  SKKCUR(-1);
  SKKDAT(-1);
  if (!s.graphMade) {
    SKNDIS("GRAPH", kGraphName, st);
    if (st == 0 || st == 6) s.graphMade = true;
  }
  SKIDIS("GRAPH", kGraphName, st);
  if (st != 0) failed("SKIDIS");
  if (STATUS == 0) {
    SKGSET(st);
    if (st != 0) failed("SKGSET");
  }
  if (STATUS == 0) {
    SKBDRW(st);
    if (st != 0) failed("SKBDRW");
    else began = true;
  }
  if (STATUS == 0) {
    SKBDIS("GRAPH", kGraphName, st);
    if (st != 0) failed("SKBDIS");
    else displaying = true;
  }
  if (STATUS == 0) {
    Area<8> adjust("Adjust");
    SKOGAD("PUT", adjust.span());
    int32_t idx = -1;
    SKPDAT(idx, static_cast<int32_t>(g.x.size()), g.x, st);
    if (st != 0) failed("SKPDAT");
    for (std::size_t c = 0; STATUS == 0 && c < g.curves.size(); ++c) {
      int32_t idy = -1, icur = -1;
      SKPDAT(idy, static_cast<int32_t>(g.curves[c].values.size()), g.curves[c].values, st);
      if (st == 0) SKNCUR(idx, idy, -1, -1, g.curves[c].legend, icur, st);
      if (st == 0 && icur >= 0) SKOCUR("ADD", icur, "Points", st);
      if (st != 0 || icur < 0) failed("the graph store");
    }
  }
  if (STATUS == 0) {
    Area<60> xt(g.xtitle), yt("Stress transfer function"), t5("Stress Transfer Functions"), t6(g.title);
    SKOATI("PUT", "X", xt.span());
    SKOATI("PUT", "Y", yt.span());
    SKOTIT("PUT", 5, t5.span());
    SKOTIT("PUT", 6, t6.span());
    SKDGRA(st);
    if (st != 0) failed("SKDGRA");
  }
  if (displaying) {
    SKEDIS(st);
    if (st != 0 && STATUS == 0) failed("SKEDIS");
  }
  if (began) {
    SKEDRW(st);
    if (st != 0 && STATUS == 0) failed("SKEDRW");
  }
  if (plot) {
    destination.Restore();
    if (destination.saved() != 2) {
      int32_t device = GrScreenDevice();
      settings::kDispDevice.get(device);
      SKSDEV(device, st);
    }
  }
}

// The legend of a curve: for an element its component, element, point and
// direction ("SxxRe El 1043 Pnt2 WDir 90.0"), for a hot spot its name,
// point, component and direction.
std::string Legend(const Selection& sel, int element, std::string_view hot, std::string_view point,
                   std::string_view comp, int ipnt, float dir) {
  if (sel.kind == 2) return Trim(hot) + " " + std::string(point) + " " + Trim(comp) + " " + PrettyText(dir);
  return Trim(comp) + " El " + std::to_string(element) + " Pnt" + std::to_string(ipnt) + " WDir " + PrettyText(dir);
}

// The curves of a checked selection into the program's own graph.
void ProduceGraph(const KvStfWaves& waves, Selection& sel, const std::vector<float>& X, const std::string& xname,
                  int xkind, int& STATUS) {
  CommandState& s = State();
  // PLOT and REFRESH find the display's point list empty, as for any other
  // display of the program.
  settings::kDisplayIdElStrPnt.remove();
  int ierr = 0;
  settings::kDisplayIdElStrPnt.put(0, std::span<const int32_t>(), 1, ierr);
  StfGraph g;
  g.x = X;
  g.xtitle = xname + (xkind == 0 ? " (rad/s)" : xkind == 1 ? " (Hz)" : " (s)");
  g.title = sel.kind == 2 ? "Hot spots" : "Element " + std::to_string(s.element);
  const std::size_t nfreq = waves.omega.size();
  std::vector<float> TF(nfreq, 0.0f);
  long long wanted = 0;
  int err = 0;
  auto deliver = [&](std::string legend) {
    ++wanted;
    if (static_cast<int>(g.curves.size()) < kMaxGraphCurves) g.curves.push_back({std::move(legend), TF});
  };
  KvStfHoldWaves(true);
  for (std::string& comp : sel.components)
    for (float dir : sel.directions) {
      if (sel.kind == 2) {
        for (const HotSpot& h : sel.hots)
          for (int k : {2, 3, 1}) {
            std::fill(TF.begin(), TF.end(), 0.0f);
            KVDSTF(2, 1, 0, h.elements[static_cast<std::size_t>(k - 1)], h.record, k, comp, dir, TF, err);
            const std::string_view pname = k == 1 ? "Hotspot" : k == 2 ? "1t/2" : "3t/2";
            if (std::find(sel.hotPoints.begin(), sel.hotPoints.end(), pname) == sel.hotPoints.end()) continue;
            deliver(Legend(sel, 0, h.name, pname, comp, k, dir));
          }
        continue;
      }
      for (int p : sel.points) {
        if (static_cast<int>(g.curves.size()) >= kMaxGraphCurves) {
          ++wanted;
          continue;
        }
        std::fill(TF.begin(), TF.end(), 0.0f);
        KVDSTF(sel.kind, sel.global, sel.ipos, s.element, 0, p, comp, dir, TF, err);
        deliver(Legend(sel, s.element, "", "", comp, p, dir));
      }
    }
  KvStfHoldWaves(false);
  if (wanted > kMaxGraphCurves) {
    MSGPUT(kTitle);
    MSGADD(1, "the graph shows the first");
    MSGADI(1, kMaxGraphCurves);
    MSGADD(1, "of");
    MSGADI(1, static_cast<int32_t>(wanted));
    MSGADD(1, "transfer functions. Write them to a VTF file to see them all.");
    MSGUSE(1);
  }
  s.graph = std::move(g);
  DrawGraph(false, STATUS);
  // PLOT and REFRESH now repeat this graph, whichever module drew before.
  settings::kDisplayOrigin.set("KORVEL");
}

// The curves of a checked selection into the viewer file or the graph.
void Produce(const KvStfWaves& waves, Selection& sel, int& STATUS) {
  CommandState& s = State();
  int xs = 0;
  const std::string axis = Alternative("Xax", xs);
  const int xkind = axis == "Frequency" ? 1 : axis == "Period" ? 2 : 0;
  const std::string xname = xkind == 1 ? "Frequency" : xkind == 2 ? "Period" : "Angular Frequency";
  const std::size_t nfreq = waves.omega.size();
  std::vector<float> X(nfreq), TF(nfreq, 0.0f);
  for (std::size_t i = 0; i < nfreq; ++i) {
    const float w = waves.omega[i];
    X[i] = xkind == 0 ? w : xkind == 1 ? w / kSingleTwoPi : (w > 0.0f ? kSingleTwoPi / w : 10000.0f);
  }
  static constexpr std::array<std::string_view, 5> kKinds = {"STRS-PNT", "SURF-PNT", "CORN-PNT", "MID-PLAN",
                                                             "MEMBRANE"};
  const std::string_view pntknd = sel.kind == 2   ? "HOTSPOTS"
                                  : sel.kind == 1 ? kKinds[static_cast<std::size_t>(sel.ipos)]
                                                  : "STRS-PNT";
  KvStoreText(settings::kFatigueCheckPoints, pntknd);
  // Another answer than the two keeps the destination of the last request.
  const std::string destination = Alternative("DisId", xs);
  if (destination == "Pelvor") s.toGraph = false;
  else if (destination == "Korvel") s.toGraph = true;
  if (s.toGraph) return ProduceGraph(waves, sel, X, xname, xkind, STATUS);
  // A refresh after a file request has no graph to draw again.
  s.graph = StfGraph{};
  Chars<72> name;
  XSGTXT("VtfNam", name.span(), xs);
  if (xs != 0 || Trim(name.view()).empty()) {
    Titled({"Error reading name of Vtf file."}, 2);
    STATUS = 1;
    return;
  }
  const std::string file = Trim(name.view());
  KvStoreText(settings::kVtfFilPrfx, " ");
  KvStoreText(settings::kVtfFilName, file);
  KvStoreText(settings::kVtfFilNameStressTransfer, file);
  s.newFile = Alternative("DisStfVtfFil", xs) == "New";
  s.filsta = s.newFile ? "NEW" : "OLD";
  VtfWriter& w = s.writer;
  w.prefix.clear();
  w.name = file;
  Chars<11> ext;
  settings::kVtfFilExt.get(ext.span());
  w.extension = Trim(ext.view()).empty() ? std::string("vtf") : Trim(ext.view());
  w.def = VtfDefinition{};
  // The header names the program, its version and release as the fatigue
  // output's does.
  Chars<11> program, version, spare1, spare2, date;
  Chars<72> description;
  VERSION_0(program.span(), description.span(), version.span(), spare1.span(), spare2.span(), date.span());
  w.info.programName = std::string(program.trimmed());
  w.info.programVersion = std::string(version.trimmed());
  w.info.programDescription = std::string(description.trimmed());
  w.info.releaseDate = std::string(date.trimmed());
  int st = 0;
  w.Open(s.filsta, "CurvePlot", pntknd, "", st);
  if (st != 0 || !w.IsOpen()) {
    // Nothing is written to a file that did not open.
    MSGPUT(kTitle);
    MSGADD(1, "the VTF file");
    MSGADD(1, w.FullName());
    MSGADD(1, "could not be opened.");
    MSGUSE(2);
    STATUS = 1;
    return;
  }
  if (s.filsta == "NEW") {
    s.blocks = 0;
  } else {
    // An append continues the block and series numbers of the file.
    s.blocks = std::max(s.blocks, w.curveBlocks);
    KvVtfsContinueSeries(w.curveSeries);
  }
  int err = 0;
  KvStfHoldWaves(true);
  for (std::string& comp : sel.components)
    for (float dir : sel.directions) {
      if (sel.kind == 2) {
        for (const HotSpot& h : sel.hots)
          for (int k : {2, 3, 1}) {
            std::fill(TF.begin(), TF.end(), 0.0f);
            KVDSTF(2, 1, 0, h.elements[static_cast<std::size_t>(k - 1)], h.record, k, comp, dir, TF, err);
            const std::string_view pname = k == 1 ? "Hotspot" : k == 2 ? "1t/2" : "3t/2";
            if (std::find(sel.hotPoints.begin(), sel.hotPoints.end(), pname) == sel.hotPoints.end()) continue;
            KVVTFS(w, s.filsta, s.blocks, 2, h.elements[static_cast<std::size_t>(k - 1)], h.name, 1, "HOTSPOTS", k,
                   comp, dir, xname, static_cast<int>(nfreq), X, TF, st);
          }
        continue;
      }
      for (int p : sel.points) {
        std::fill(TF.begin(), TF.end(), 0.0f);
        KVDSTF(sel.kind, sel.global, sel.ipos, s.element, 0, p, comp, dir, TF, err);
        KVVTFS(w, s.filsta, s.blocks, sel.kind, s.element, "", sel.global, pntknd, p, comp, dir, xname,
               static_cast<int>(nfreq), X, TF, st);
      }
    }
  KvStfHoldWaves(false);
  w.Line(" ");
  w.Close();
  if (w.WriteStatus() != 0) {
    // A write the system refused: the file is not complete.
    MSGPUT(kTitle);
    MSGADD(1, "the VTF file");
    MSGADD(1, w.FullName());
    MSGADD(1, "could not be written:");
    MSGPUT(std::string(IoStatusMessage(w.WriteStatus())));
    MSGUSE(2);
    STATUS = 1;
    return;
  }
  MSGPUT("Stress transfer functions written to the VTF file");
  MSGADD(1, w.FullName());
  MSGUSE(0);
}

int StressPoints() {
  if (!State().inCommand) LoadSettings();
  return State().npts;
}

KvStressDisplay StressDisplay() {
  if (!State().inCommand) LoadSettings();
  const CommandState& s = State();
  return KvStressDisplay{s.kind == 2 ? 2 : 0, s.type, s.global == 1};
}

// Asks the interface to fill the dialog lists IDENTS again once the
// callback returns (the integer 1 under a list's Ident), so that the
// stress points, components and directions a command names are matched
// against the current element and model, in line mode as in the window.
void Refill(std::initializer_list<std::string_view> idents) {
  for (std::string_view ident : idents) {
    int xs = 0;
    XSPINT(ident, 1, xs);
  }
}

// The registration installed before this one, which runs first. The hook
// table keeps what was installed over every reset, and so does this link of
// its chain: its reset leaves it as installed.
struct ChainState {
  void (*before)() = nullptr;
};
void KeepChain() {}
ChainState& Chain() { return ModuleState<ChainState, Lifetime::Program, ResetLayer::Session, KeepChain>::Get(); }
void Register() {
  if (Chain().before != nullptr) Chain().before();
  AIRGCB(1, Kind1Routine(KVDIST), "KVDIST");
}

}  // namespace

void KvStfGraphRedraw(bool PLOT, int& STATUS) {
  STATUS = 0;
  if (State().graph.curves.empty()) return;
  DrawGraph(PLOT, STATUS);
}

void KVDIST(std::string_view ACTION, int& STATUS) {
  STATUS = 0;
  const SettingsKept kept;
  CommandState& s = State();
  const std::string_view code = ActionText(ACTION);
  // A model with its superelement directory.
  KvModelCheck(STATUS);
  if (STATUS != 0) return;
  int xs = 0;
  if (code.find("+Upd") != std::string_view::npos) {
    Chars<72> name;
    settings::kVtfFilNameStressTransfer.get(name.span());
    XSPTXT("VtfNam", Trim(name.view()), xs);
    XSPALT("DisStfVtfFil", s.newFile ? "New" : "Old", xs);
    if (code == "Dis+Str+Upd") {
      XSPALT("SelEleHot", s.kind == 1 ? "Element" : s.kind == 2 ? "Hotspot" : "VKB File", xs);
      if (s.element >= 1) {
        XSPINT("VkbEle", s.element, xs);
        XSPINT("DisEle", s.element, xs);
      }
      // Lists filled before (another element, no model yet) are made anew.
      Refill({"ElStrPnt", "ElStrCmp", "HotStrCmp", "HotLst", "WavDir"});
    } else if (code == "Dis+Str+Hot+Upd") {
      s.kind = 2;
      s.global = 1;
      Refill({"HotStrCmp", "HotLst"});
    } else if (code == "Dis+Str+Ele+Update+Upd" || code == "Dis+Str+Vkb+Update+Upd") {
      const bool ele = code == "Dis+Str+Ele+Update+Upd";
      const int ipos = ele ? Position(Alternative("StrPos", xs)) : 0;
      int st = 0;
      if (!AcceptElement(ele ? "DisEle" : "VkbEle", ipos, false, st)) return;
      ShellState();
      if (s.dimension != 2 && ipos >= 3) XSPALT("StrPos", "Result point", xs);
      // The fill that the request brings runs KVLSPT on the element now
      // current (a list written here would not reach the dialog).
      Refill({"ElStrPnt", "ElStrCmp"});
    }
    return;
  }
  if (code.find("+Acc") == std::string_view::npos) return;
  if (code == "Dis+Str+Vkb+Acc" || code == "Dis+Str+Vkb+Nam+Acc") {
    s.kind = 0;
    s.global = 0;
    if (AcceptElement("VkbEle", 0, false, STATUS)) Refill({"ElStrPnt", "ElStrCmp"});
    return;
  }
  if (code == "Dis+Str+Ele+Acc" || code == "Dis+Str+Ele+Nam+Acc" || code == "Dis+Str+Ele+Ref+Acc") {
    s.kind = 1;
    s.global = Alternative("StrRef", xs) == "Global" ? 1 : 0;
    if (AcceptElement("DisEle", Position(Alternative("StrPos", xs)), true, STATUS)) {
      ShellState();
      Refill({"ElStrPnt", "ElStrCmp"});
    }
    return;
  }
  if (code == "Dis+Str+Hot+Acc") {
    s.kind = 2;
    s.global = 1;
    int nhot = 0, st = 0;
    KVLATT("Hot", nhot, st);
    if (nhot <= 0) {
      Titled({"Hotspot name list is empty"}, 2);
      STATUS = 1;
      return;
    }
    const std::vector<std::string> names = Texts("HotLst", 200, 12, xs);
    if (xs != 0 || names.empty()) {
      Titled({"No Hotspot point selected"}, 2);
      XSNTRY(1);
      return;
    }
    if (HotTableEmpty()) {
      MSGPUT("Display Stress Transfer Functions of");
      MSGADD(1, "hotspots: Hotspots name list is empty");
      MSGUSE(1);
      STATUS = 1;
      return;
    }
    std::vector<HotSpot> found;
    if (!HotSpots(names, found)) STATUS = 1;
    // The components of hot spots are all 24, whatever element was current.
    Refill({"HotStrCmp"});
    return;
  }
  if (code.find("+Sel+Acc") == std::string_view::npos) return;
  const KvStfWaves waves = KvStfModelWaves();
  Selection sel;
  if (!Check(waves, sel, STATUS)) return;
  Produce(waves, sel, STATUS);
}

void KvInstallStressTransfer() {
  KvEngineHooks& h = KvEngine();
  if (h.registerCallbacks != Register) Chain().before = h.registerCallbacks;
  h.registerCallbacks = Register;
  KvListEngine().stressPoints = StressPoints;
  KvListEngine().stressDisplay = StressDisplay;
}

void ResetStfCommandState() { State() = CommandState{}; }

}  // namespace korvel
