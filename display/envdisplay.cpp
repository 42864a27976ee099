// The environment library's DISPLAY command, its graphs and its repeat on
// the plot device or the screen.
#include "display/envdisplay.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "envfat/dialog_lists.h"
#include "envfat/display_points.h"
#include "envfat/frame.h"
#include "envfat/funtab.h"
#include "envfat/names.h"
#include "envfat/nint.h"
#include "envfat/print_internal.h"
#include "envfat/sncurve.h"
#include "envfat/wavenum.h"
#include "envfat/wavedirs.h"
#include "foundation/callbyname/callbyname.h"
#include "foundation/messages/msg.h"
#include "foundation/state/module_state.h"
#include "foundation/text/chars.h"
#include "modeldir/records.h"
#include "qb/src/accessors.h"
#include "qb/src/jcon.h"
#include "qb/src/keylookup.h"
#include "qb/src/names.h"
#include "qb/src/settings.h"
#include "qb/src/store.h"
#include "session/engine_hooks.h"
#include "drawing/destination.h"
#include "drawing/graph.h"
#include "drawing/drawing.h"
#include "ui/callbacks.h"
#include "ui/xs.h"

namespace korvel {
namespace {

using namespace envprint;

// Draws S-N curves, wave and earthquake spectra and spreading functions as graphs, and remembers
// the last display so that it can be repeated. For an accept action ZUCDIS opens the graph through
// ZUDIGR, Dispatch reads the dialog and calls the drawing routine, and ZUCDIS then closes the
// drawing. The action, names and spacing go into settings; ZUCPLO puts them back into the dialog
// and calls ZUCDIS with the stored action. The graph must be open before a drawing routine runs,
// because the curves go to the current graph.
constexpr std::string_view kGraph = "ZUNLIB GRAPH";
constexpr std::string_view kPhase = "ZUNLIB PHASE";

// Lives as long as the program. The flag created lets ZUDIGR make its two graph displays once and
// reuse them afterwards.
struct DisplayState {
  bool created = false;
  // The last direction spacing read for a cos-power spreading function.
  float spacing = 30.0f;
};
using Store = ModuleState<DisplayState, Lifetime::Program, ResetLayer::Interface>;
DisplayState& State() { return Store::Get(); }

// Puts a title-like text through an area of its own (the graph options take
// a writable area for both directions).
template <std::size_t N>
struct Area {
  std::array<char, N> a{};
  // Text longer than N is cut and shorter text is filled with blanks, without a terminating zero:
  // "LOG" in an Area<8> is followed by five blanks.
  explicit Area(std::string_view text) {
    a.fill(' ');
    std::copy_n(text.begin(), std::min(text.size(), N), a.begin());
  }
  std::span<char> span() { return a; }
};

void PutTitle(int line, std::string_view text) {
  Area<60> t(text);
  SKOTIT("PUT", line, t.span());
}

void PutAxisTitle(std::string_view axis, std::string_view text) {
  Area<60> t(text);
  SKOATI("PUT", axis, t.span());
}

void PutLogAxes() {
  Area<8> x("LOG"), y("LOG");
  SKOASP("PUT", "X", x.span());
  SKOASP("PUT", "Y", y.span());
}

void PutStyle(std::string_view object, int icur, std::string_view type) {
  Area<16> t(type);
  SKOTYP("PUT", object, icur, t.span());
}

// A new curve of the two vectors X and Y, added to the graph as CTYPE.
// False when the store or the graph refused it.
bool AddCurve(std::span<const float> x, std::span<const float> y, std::string_view legend, std::string_view ctype,
              int32_t& icur) {
  // The steps depend on each other: SKPDAT gives the number of each stored vector, SKNCUR makes a
  // curve from the two numbers, and SKOCUR adds that curve to the graph. The first refusal ends
  // the chain.
  int32_t idx = -1, idy = -1, st = 0;
  SKPDAT(idx, static_cast<int32_t>(x.size()), x, st);
  if (st != 0) return false;
  SKPDAT(idy, static_cast<int32_t>(y.size()), y, st);
  if (st != 0) return false;
  SKNCUR(idx, idy, -1, -1, legend, icur, st);
  // A negative curve number counts as a refusal even when the status is zero.
  if (st != 0 || icur < 0) return false;
  SKOCUR("ADD", icur, ctype, st);
  return st == 0;
}

// One line of a parameter box: the label in columns LABELW, the value
// right-justified to column 20 in the "Pretty" form of NDIG digits.
std::string BoxLine(std::string_view label, std::size_t labelw, float value, int ndig) {
  // With a label width of 7 and a value of three characters, ten blanks go between them, which
  // makes 20 columns. A value longer than the 13 columns left follows the label directly and loses
  // its end to the cut at column 20.
  std::string line = Padded(label, labelw);
  const std::string v = Pretty(value, ndig);
  if (v.size() < 20 - labelw) line += std::string(20 - labelw - v.size(), ' ');
  line += v;
  return line.substr(0, 20);
}

void PutBox(const std::vector<std::string>& lines) {
  // The spans point into these areas, so the vector gets its full size here and must not grow
  // while the spans are in use.
  std::vector<std::array<char, 26>> areas(lines.size());
  std::vector<std::span<char>> spans;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    areas[i].fill(' ');
    std::copy_n(lines[i].begin(), std::min<std::size_t>(lines[i].size(), 26), areas[i].begin());
    spans.emplace_back(areas[i]);
  }
  int32_t n = static_cast<int32_t>(spans.size());
  SKOPTX("PUT", n, spans);
}

// The accepted displays.

void SnDisplay(std::string_view code, int& STATUS) {
  // The names come from the dialog list "MName", except for a group display, where SortedListKey
  // supplies the list's key. Society and group stay empty for a plain display.
  std::string key = "MName", society, group;
  if (code == "Dis+SNG+Acc") {
    if (!SortedListKey(key, STATUS)) {
      STATUS = 1;
      return;
    }
    Chars<20> soc, grp;
    settings::kSnCurveSociety.get(soc.span());
    settings::kSnCurveGroup.get(grp.span());
    society = Trimmed(soc.view());
    group = Trimmed(grp.view());
    // The society word of the dialog: the maker's groups are offered under
    // "YTX".
    if (society == "RP-Q417-2010" || society == "CN-61.4-2010") society = "YTX";
  }
  const std::vector<std::string> picked = Selected(key, 16);
  if (picked.empty()) return EmptySelection("No SN curves are selected", STATUS);
  // Names without a record are dropped without a message. When none is left, ZUDISN gets an empty
  // list, says that nothing is displayed and returns -1.
  std::vector<std::string> kept;
  for (const std::string& name : picked) {
    int iddir = 0, iarec = 0, st = 0;
    KVCADR("SNC", name, iddir, iarec, st);
    if (iarec > 0) kept.push_back(name);
  }
  int st = 0;
  ZUDISN(kept, st);
  // Only a negative status is a failure. A positive one counts curves left out, each with its own
  // message, and the rest still make a valid display.
  if (st < 0) {
    STATUS = 1;
    return;
  }
  STATUS = 0;
  // Keeps the names, list key and dialog choices that ZuRestoreSnDisplay needs when ZUCPLO repeats
  // the display.
  ZuKeepSnDisplay(kept, key, society, group, st);
  if (st != 0) STATUS = 1;
}

// The wave and earthquake spectra of the dialog's "MName", drawn as one
// graph; the names are kept for a later plot or refresh.
void SpectraDisplay(std::string_view code, int& STATUS) {
  const std::vector<std::string> picked = Selected("MName", 8);
  if (picked.empty()) return EmptySelection("No wave spectra are selected", STATUS);
  int st = 0;
  if (code == "Dis+EqS+Acc") ZUDIEQ(picked, st);
  else ZUDIWS(picked, st);
  if (st < 0) {
    STATUS = 1;
    return;
  }
  // Some spectra skipped (each said why): the others are the display.
  STATUS = 0;
  std::string all;
  // The names are laid end to end in fields of eight characters, so three names take 24
  // characters. ZUCPLO relies on this width when it hands count * 8 characters back to the dialog.
  for (const std::string& name : picked) all += Padded(name, 8);
  settings::kDisplayIdMname.remove();
  int ierr = 0;
  settings::kDisplayIdMname.put(static_cast<int>(picked.size()), all, 1, ierr, 8);
  if (ierr != 0) STATUS = 1;
}

void SpreadingDisplay(int& STATUS) {
  Chars<8> name;
  XSGTXT("Name", name.span(), STATUS);
  Chars<16> type;
  // Starts as a failure, so that a name that could not be read, for which ZUNMTY is not called,
  // ends in the same message as an unknown name.
  int st = 1;
  if (STATUS == 0) ZUNMTY("FUN", name.view(), type.span(), st);
  if (st != 0) {
    MSGPUT("There is no Wave Spreading Function called");
    MSGADD(1, name.trimmed());
    MSGPUT(" ");
    MSGUSE(2);
    XSNTRY(1);
    STATUS = 1;
    return;
  }
  const bool cosine = type.trimmed() == "WAV-SPR-COS";
  DisplayState& s = State();
  // Only the cos-power type has a spacing in the dialog. The other types are drawn with the value
  // last kept in the state.
  if (cosine) {
    float spacing = s.spacing;
    XSGREA("Space", spacing, st);
    if (st != 0) {
      STATUS = 1;
      return;
    }
    s.spacing = spacing;
  }
  ZUDIWF(name.view(), s.spacing, st);
  if (st != 0) {
    STATUS = 1;
    return;
  }
  STATUS = 0;
  // The settings change only after a successful drawing, so a failed display does not disturb what
  // a repeat would draw.
  settings::kDisplayIdName.set(name.view());
  if (cosine) settings::kDisplayIdSpace.set(s.spacing);
}

void SpreadingNameUpdate(int& STATUS) {
  Chars<8> name;
  XSGTXT("Name", name.span(), STATUS);
  Chars<16> type;
  int st = 1;
  if (STATUS == 0) ZUNMTY("FUN", name.view(), type.span(), st);
  if (st != 0) {
    MSGPUT("There is no Wave Spreading Function called");
    MSGADD(1, name.trimmed());
    MSGPUT(" ");
    MSGUSE(2);
    XSNTRY(1);
    STATUS = 1;
    return;
  }
  // Choosing a cos-power function sets the spacing to 30 again, whatever spacing was last used.
  // The other types get the same XSPVAL value as when the dialog is first filled.
  if (type.trimmed() == "WAV-SPR-COS") {
    XSPVAL("Space", -1, st);
    XSPREA("Space", 30.0f, st);
  } else {
    XSPVAL("Space", 0, st);
  }
  STATUS = st != 0 ? 1 : 0;
}

// Selects by the complete action word: the "Upd" actions prepare dialog fields, the "Fil" actions
// fill name lists and the "Acc" actions perform the display. ZUCDIS has already opened the graph
// when an "Acc" action arrives here. "Dis+SNG+Upd" has an empty branch because it needs no work
// but must not be reported as illegal.
void Dispatch(std::string_view code, int& STATUS) {
  int st = 0;
  if (code == "Dis+WSP+Upd" || code == "Dis+EqS+Upd" || code == "Dis+WST+Upd" || code == "Dis+SNC+Upd") {
    XSPUND("MName", st);
  } else if (code == "Dis+WSF+Upd") {
    XSPUND("MName", st);
    XSPVAL("Space", 0, st);
  } else if (code == "Dis+WSF+Nam+Upd") {
    SpreadingNameUpdate(STATUS);
  } else if (code == "Dis+SNG+Upd") {
  } else if (code == "Dis+WSP+MNm+Fil") {
    FillNames("MName", "FUN.NAM", "WAV-SPC", 8, STATUS);
  } else if (code == "Dis+EqS+MNm+Fil") {
    FillNames("MName", "FUN.NAM", "EQU-SPC", 8, STATUS);
  } else if (code == "Dis+WSF+Nam+Fil") {
    FillNames("Name", "FUN.NAM", "WAV-SPR", 8, STATUS);
  } else if (code == "Dis+WST+Nam+Fil") {
    FillNames("MName", "WST.NAM", " ", 8, STATUS);
  } else if (code == "Dis+SNC+MNm+Fil") {
    FillSnCurves("MName", STATUS);
  } else if (code == "Dis+WSP+Acc" || code == "Dis+EqS+Acc") {
    SpectraDisplay(code, STATUS);
  } else if (code == "Dis+WSF+Acc") {
    SpreadingDisplay(STATUS);
  } else if (code == "Dis+WST+Acc") {
    MSGPUT("Sorry, display of wave statistics not programmed");
    MSGUSE(0);
  } else if (code == "Dis+SNC+Acc" || code == "Dis+SNG+Acc") {
    SnDisplay(code, STATUS);
  } else {
    MSGPUT("Callback to S/R ZUCDIS is illegal. Action code:");
    MSGPUT(code);
    MSGUSE(5);
    STATUS = 1;
  }
}

}  // namespace

// Leaves a drawing open on the ZUNLIB GRAPH display when STATUS is 0. The caller must then end the
// display and the drawing, as ZUCDIS does. With STATUS 1 nothing is left for the caller to end.
void ZUDIGR(int& STATUS) {
  STATUS = 0;
  DisplayState& s = State();
  int32_t st = 0;
  if (!s.created) {
    for (std::string_view name : {kGraph, kPhase}) {
      SKNDIS("GRAPH", name, st);
      if (st != 0) {
        STATUS = 1;
        return;
      }
    }
    // Set only when both displays exist; if either could not be made, the next call tries again
    // from the start.
    s.created = true;
  }
  for (std::string_view name : {kGraph, kPhase}) {
    SKKCUR(-1);
    SKKDAT(-1);
    SKIDIS("GRAPH", name, st);
  }
  // The statuses of the loop above do not count. From here on each step must succeed.
  st = 0;
  SKGSET(st);
  if (st != 0) {
    STATUS = 1;
    return;
  }
  SKBDRW(st);
  if (st != 0) {
    STATUS = 1;
    return;
  }
  SKBDIS("GRAPH", kGraph, st);
  if (st != 0) {
    // The drawing has begun but its display has not, so the drawing is ended here. The result goes
    // into a separate variable because the call has failed already.
    int32_t ended = 0;
    SKEDRW(ended);
    STATUS = 1;
    return;
  }
  Area<8> adjust("Adjust");
  SKOGAD("PUT", adjust.span());
}

// STATUS comes back as 0 when all went well, as the number of curves left out when some were, or
// as -1 when no curve was drawn or the graph failed.
void ZUDISN(std::span<const std::string> NAMES, int& STATUS) {
  STATUS = 0;
  int flag = 0;
  ZUSTSW("GET", flag);
  const bool stochastic = flag != 0;
  PutLogAxes();
  const int ncurv = static_cast<int>(NAMES.size());
  int tab = 0, nam = 0, slk = 0, kind = 0, ierr = 0;
  QBGTID("SNC.NAM", tab, nam, kind, ierr);
  int slkTab = 0;
  QBGTID("SNC.SLK", slkTab, slk, kind, ierr);
  // The field SNC.SLK may be missing from the model file. Sigma then stays 0 and no mean curve is
  // drawn.
  const bool hasSlk = ierr == 0;
  int added = 0;
  std::array<float, 10> lastPar{};
  float lastSigma = 0.0f;
  for (const std::string& name : NAMES) {
    Chars<16> type;
    std::array<char, 72> text{};
    std::array<char, 40> opt{};
    std::array<float, 10> par{};
    std::array<float, 3> thi{};
    int npar = 10, st = 0;
    ZUGSNC(name, type.span(), text, opt, par, npar, thi, st);
    if (st != 0) {
      MSGPUT("SN curve $$$$$$$$ does not exist.");
      MSGCHR(Trimmed(name));
      MSGUSE(1);
      ++STATUS;
      continue;
    }
    float sigma = 0.0f;
    // The stochastic mean is drawn only when a single curve was asked for. With several names
    // sigma stays 0 and each name gives one curve.
    if (stochastic && ncurv == 1 && hasSlk) {
      int pos = 0, iarec = JNOADR;
      QBKCH1(tab, nam, Chars<16>(name).view(), pos, iarec);
      if (iarec > 0) QBFR1(JGET, tab, iarec, slk, sigma);
    }
    const std::vector<SnPoint> points = ZuSnCurvePoints(par);
    std::string legend = Trimmed(name);
    if (sigma > 0.0f) legend += ", Deterministic";
    // Splits the points into cycles for X and stress for Y and adds them as one curve. A refusal
    // gives a message and raises STATUS, but the loop goes on with the next name.
    auto add = [&](const std::vector<SnPoint>& p, const std::string& what) {
      std::vector<float> x, y;
      for (const SnPoint& q : p) {
        x.push_back(q.cycles);
        y.push_back(q.stress);
      }
      int32_t icur = -1;
      if (AddCurve(x, y, what, "Points", icur)) return true;
      MSGPUT("Too many curves. Display of");
      MSGADD(1, what);
      MSGADD(1, "ignored.");
      MSGUSE(1);
      ++STATUS;
      return false;
    };
    // When the curve itself is refused, its mean curve is not tried either.
    if (!add(points, legend)) continue;
    ++added;
    // Kept only for a curve that was really added, so the parameter box below never shows the
    // values of a skipped one.
    lastPar = par;
    lastSigma = sigma;
    if (sigma > 0.0f && add(ZuSnMeanPoints(points, sigma, par[0]), Trimmed(name) + ", Stochastic mean")) ++added;
  }
  if (added == 0) {
    MSGPUT("No SN curve is displayed");
    MSGUSE(2);
    STATUS = -1;
    return;
  }
  // The box describes one S-N curve, so it appears for one drawn curve, or for two when they are
  // the curve and the mean of a single name. Two curves from two names get no box.
  if (added == 1 || (added == 2 && ncurv == 1)) {
    static constexpr std::array<std::string_view, 10> kLabels{"M0", "S0",    "logN0", "logA0", "M1",
                                                              "S1", "logN1", "logA1", "M2",    "logA2"};
    std::vector<std::string> box{"Parameter values"};
    // The labels stand in the order of the parameter array. Zero or negative entries are left out,
    // so a curve with fewer slopes gives a shorter box.
    for (std::size_t i = 0; i < kLabels.size(); ++i)
      if (lastPar[i] > 0.0f) box.push_back(BoxLine(kLabels[i], 7, lastPar[i], 5));
    // The fourth parameter, labelled logA0, is raised by two sigma: 12.0 with a sigma of 0.2 is
    // shown as 12.4.
    if (stochastic && box.size() < 20) box.push_back(BoxLine("logK0", 7, lastPar[3] + 2.0f * lastSigma, 5));
    if (stochastic && box.size() < 20) box.push_back(BoxLine("S(lK0)", 7, lastSigma, 5));
    PutBox(box);
  }
  PutAxisTitle("X", "Number of cycles");
  PutAxisTitle("Y", "Stress");
  PutTitle(5, "SN curve");
  int32_t st = 0;
  SKDGRA(st);
  if (st != 0) STATUS = -1;
}

namespace {

// The stored points of spectrum NAME, or a message with the spectrum's kind
// (WHAT) and false when it is missing or has no points.
bool SpectrumPoints(std::string_view what, const std::string& name, std::vector<float>& x, std::vector<float>& y) {
  x.assign(201, 0.0f);
  y.assign(201, 0.0f);
  int n = 0, st = 0;
  ZUGFUA(name, n, x, y, st);
  if (st != 0 || n <= 0) {
    MSGPUT(std::string(what) + (st != 0 ? " $$$$$$$$ does not exist." : " $$$$$$$$ has not been calculated."));
    MSGCHR(Trimmed(name));
    MSGUSE(1);
    return false;
  }
  // The areas hold 201 points, so a larger count is cut to that before the vectors are shortened
  // to the points really read.
  n = std::min(n, 201);
  x.resize(static_cast<std::size_t>(n));
  y.resize(static_cast<std::size_t>(n));
  return true;
}

void TooManyCurves(const std::string& name) {
  MSGPUT("Too many curves. Display of $$$$$$$$ ignored.");
  MSGCHR(Trimmed(name));
  MSGUSE(1);
}

// A spectrum's control data: its type word, its three text lines and up to
// MAXPAR parameters (NPAR their number).
struct SpectrumData {
  std::string type;
  std::array<std::string, 3> text;
  std::array<float, 9> par{};
  int npar = 0;
};

SpectrumData ReadSpectrum(const std::string& name, int maxpar) {
  SpectrumData d;
  Chars<16> type;
  std::array<char, 3 * 72> text{};
  text.fill(' ');
  std::array<int32_t, 2> scl{};
  // Goes in as the number of places offered and comes back as the number of parameters. It must
  // not be above 9, the size of par.
  int npar = maxpar, st = 0;
  ZUAFUN("GET", name, type.span(), text, scl, npar, d.par, st);
  d.type = std::string(type.trimmed());
  // The three text lines share one area of 216 characters and start at 0, 72 and 144. ZUDIWS and
  // ZUDIEQ take axis titles from the second and third.
  for (std::size_t k = 0; k < 3; ++k) d.text[k] = Trimmed(std::string_view(text.data() + 72 * k, 72));
  // A failed read gives no parameters, so that nothing from it reaches the parameter box.
  d.npar = st == 0 ? std::clamp(npar, 0, maxpar) : 0;
  return d;
}

// The legend labels of parameters 2, 3, ... of a spectrum of TYPE.
std::span<const std::string_view> SpectrumLabels(std::string_view type) {
  static constexpr std::array<std::string_view, 5> kGamma{"Hs", "Tz", "Omega-P", "l", "n"};
  static constexpr std::array<std::string_view, 2> kTwoPeak{"Hs", "Omega-P"};
  static constexpr std::array<std::string_view, 6> kOchiHubble{"Hs swell", "Tp swell", "Sh swell",
                                                               "Hs wind",  "Tp wind",  "Sh wind"};
  static constexpr std::array<std::string_view, 3> kIssc{"Hs", "T1", "Omega-P"};
  static constexpr std::array<std::string_view, 7> kOther{"Hs",    "Tz",      "Omega-P", "Alpha",
                                                          "Gamma", "Sigma-A", "Sigma-B"};
  if (type == "WAV-SPC-GAMMA") return kGamma;
  if (type == "WAV-SPC-TH") return kTwoPeak;
  if (type == "WAV-SPC-OCHIHUBB") return kOchiHubble;
  if (type == "WAV-SPC-ISSC") return kIssc;
  return kOther;
}

// The parameters as the legend shows them: the two-peak spectrum its height
// and peak frequency, the Ochi-Hubble spectrum its two peaks' values.
void ArrangeParameters(SpectrumData& d) {
  if (d.type == "WAV-SPC-TH") {
    d.npar = std::min(d.npar, 3);
    // Place 2 belongs to the label "Omega-P", but this type holds that value in place 3. With
    // parameters {1, 4, 9, 0.6} the box shows 4 as Hs and 0.6 as Omega-P.
    d.par[2] = d.par[3];
  } else if (d.type == "WAV-SPC-OCHIHUBB") {
    // Moves places 3 to 8 down to 1 to 6. Going upwards reads each value before it is overwritten,
    // and the last read, place 8, is the end of the array.
    for (std::size_t k = 1; k < 7; ++k) d.par[k] = d.par[k + 2];
    d.npar = std::min(d.npar, 7);
  }
}

}  // namespace

// Draws the spectra in one graph and lists in a box the parameters they have in common. STATUS is
// the number of spectra left out, or -1 when none was drawn or the graph failed.
void ZUDIWS(std::span<const std::string> NAMES, int& STATUS) {
  STATUS = 0;
  // Stays 1 when the setting gives nothing else. The value 2 selects wave period and 3 wave
  // length, both for the points and for the axis title.
  int32_t axis = 1;
  settings::kAbscissaAxis.get(axis);
  int drawn = 0;
  SpectrumData first, last;
  bool firstGamma = false;
  std::array<bool, 9> same{};
  int count = 0;
  for (const std::string& name : NAMES) {
    std::vector<float> x, y;
    if (!SpectrumPoints("Wave spectrum", name, x, y)) {
      ++STATUS;
      continue;
    }
    // Changes the points in place for the chosen abscissa, so it must come before AddCurve hands
    // them to the store.
    ZUABSA(axis, 0.0f, static_cast<int>(x.size()), x, y);
    int32_t icur = -1;
    if (!AddCurve(x, y, Trimmed(name), "Points", icur)) {
      TooManyCurves(name);
      ++STATUS;
      continue;
    }
    ++drawn;
    SpectrumData d = ReadSpectrum(name, 9);
    ArrangeParameters(d);
    // The first spectrum drawn is the reference for the comparison. Each later one can only lower
    // the count and clear entries of same, so what remains at the end agrees in all of them.
    if (drawn == 1) {
      first = d;
      count = d.npar;
      same.fill(true);
      firstGamma = d.type == "WAV-SPC-GAMMA";
    } else {
      count = std::min(count, d.npar);
      for (int k = 0; k < count; ++k) {
        const std::size_t i = static_cast<std::size_t>(k);
        const float a = first.par[i], b = d.par[i];
        // Places 5 and 6 of a General Gamma spectrum are its exponents,
        // which mean something else in any other type.
        if (firstGamma && d.type != "WAV-SPC-GAMMA" && (k == 4 || k == 5)) same[i] = false;
        else if (std::fabs(a) > 1e-9f && std::fabs(b) > 1e-9f) {
          // Values away from zero are compared by their ratio: Hs 4.0 against 4.1 differs by about
          // 0.024 and is dropped. The test for 1e-9 keeps the division away from zero.
          if (std::fabs(a / b - 1.0f) > 1e-6f) same[i] = false;
        } else if (std::fabs(b - a) > 1e-6f) {
          // With at least one value practically zero a ratio says nothing, so the difference
          // itself is tested.
          same[i] = false;
        }
      }
    }
    last = d;
  }
  if (drawn == 0) {
    MSGPUT("No wave spectrum is displayed");
    MSGUSE(2);
    STATUS = -1;
    return;
  }
  const std::span<const std::string_view> labels = SpectrumLabels(last.type);
  std::vector<std::string> box{drawn == 1 ? "Parameter values" : "Identical parameters"};
  // Starts at 1 because place 0 has no label: label 0, such as "Hs", belongs to place 1. The loop
  // ends at the shorter of the common parameters and the labels.
  for (int k = 1; k < count && static_cast<std::size_t>(k - 1) < labels.size(); ++k)
    if (same[static_cast<std::size_t>(k)])
      box.push_back(BoxLine(labels[static_cast<std::size_t>(k - 1)], 8, last.par[static_cast<std::size_t>(k)], 5));
  // A box with nothing but its heading is not drawn.
  if (box.size() > 1) PutBox(box);
  PutAxisTitle("X", axis == 2 ? "Wave period (seconds)" : axis == 3 ? "Wave length (m)" : last.text[1]);
  PutAxisTitle("Y", last.text[2]);
  PutTitle(5, "Wave Spectrum");
  int32_t st = 0;
  SKDGRA(st);
  if (st != 0) STATUS = -1;
}

// Goes the way of ZUDIWS, with the same meaning of STATUS, but on logarithmic axes, without
// changing the abscissa and without a parameter box. The axis titles come from the last spectrum
// drawn.
void ZUDIEQ(std::span<const std::string> NAMES, int& STATUS) {
  STATUS = 0;
  PutLogAxes();
  int drawn = 0;
  SpectrumData last;
  for (const std::string& name : NAMES) {
    std::vector<float> x, y;
    if (!SpectrumPoints("Earthquake spectrum", name, x, y)) {
      ++STATUS;
      continue;
    }
    int32_t icur = -1;
    if (!AddCurve(x, y, Trimmed(name), "Points", icur)) {
      TooManyCurves(name);
      ++STATUS;
      continue;
    }
    ++drawn;
    last = ReadSpectrum(name, 8);
  }
  if (drawn == 0) {
    MSGPUT("No Earthquake spectrum is displayed");
    MSGUSE(2);
    STATUS = -1;
    return;
  }
  PutAxisTitle("X", last.text[1]);
  PutAxisTitle("Y", last.text[2]);
  PutTitle(5, "Earthquake Spectrum");
  int32_t st = 0;
  SKDGRA(st);
  if (st != 0) STATUS = -1;
}

void ZUDIWF(std::string_view NAME, float SPACING, int& STATUS) {
  STATUS = 0;
  Chars<16> type;
  std::array<char, 3 * 72> text{};
  std::array<int32_t, 2> scl{};
  std::array<float, 10> par{};
  // One parameter is enough here: the first is the exponent of a cos-power function.
  int npar = 1, st = 0;
  MSGLVL("OFF", 2);
  ZUAFUN("GET", NAME, type.span(), text, scl, npar, par, st);
  // Switched on again before the status is tested, because the failure branch puts out its own
  // message.
  MSGLVL("ON", 2);
  const std::string name = Trimmed(NAME);
  if (st != 0) {
    MSGPUT("Wave spreading function");
    MSGADD(1, name);
    MSGADD(1, "does not exist.");
    MSGUSE(2);
    STATUS = -1;
    return;
  }
  const bool cosine = type.trimmed() == "WAV-SPR-COS";
  std::vector<float> dirs, weights;
  int n = 0;
  if (type.trimmed() == "WAV-SPR-USER") {
    std::vector<float> frq(201), amp(201);
    int count = 0;
    ZUGFUA(NAME, count, frq, amp, st);
    count = std::clamp(count, 0, 201);
    if (st != 0 || count == 0) {
      MSGPUT("No points specified for wave spreading function");
      MSGADD(1, name);
      MSGUSE(2);
      STATUS = -1;
      return;
    }
    for (int i = 0; i < count; ++i) {
      // User points hold their directions in radians, and the graph shows degrees: 1.5708 becomes
      // 90. The spacing has no part in this case.
      dirs.push_back(frq[static_cast<std::size_t>(i)] * 57.29578f);
      weights.push_back(amp[static_cast<std::size_t>(i)]);
    }
  } else {
    ZuSpreadingPoints(NAME, par[0], SPACING, dirs, weights, st);
    if (st != 0) {
      STATUS = -1;
      return;
    }
    // The rounded exponent serves the weights and the title of a cos-power function; other types
    // do not use it.
    n = ZuNint(par[0]);
  }
  int32_t icur = -1;
  if (!AddCurve(dirs, weights, " ", "Points", icur)) {
    STATUS = -1;
    return;
  }
  PutStyle("CURVE-LINE", icur, "Solid");
  PutStyle("CURVE-MARKER", icur, "None");
  if (cosine) {
    std::vector<float> rel(dirs.size()), w(dirs.size());
    // ZUCOSW takes the directions in radians, so 30 degrees goes in as about 0.5236. After the
    // call the same vector is turned back into degrees, so that the histogram lies on the axis of
    // the smooth curve.
    for (std::size_t i = 0; i < dirs.size(); ++i) rel[i] = dirs[i] * 0.01745329f;
    float sum = 0.0f;
    ZUCOSW(n, rel, static_cast<int>(rel.size()), w, sum);
    for (std::size_t i = 0; i < dirs.size(); ++i) rel[i] *= 57.29578f;
    int32_t hist = -1;
    if (!AddCurve(rel, w, " ", "Histogram", hist)) {
      STATUS = -1;
      return;
    }
    PutStyle("CURVE-FILL", hist, "Hatched");
  }
  PutAxisTitle("X", "Relative wave direction (Deg)");
  PutAxisTitle("Y", "Weight");
  std::string title = "Wave Spreading function: " + name;
  if (cosine) title += ", Cos**" + std::to_string(n);
  PutTitle(5, title);
  PutTitle(6, Trimmed(std::string_view(text.data(), 72)));
  int32_t drawn = 0;
  SKDGRA(drawn);
  if (drawn != 0) STATUS = -1;
}

void ZUCDIS(std::string_view ACTION, int& STATUS) {
  STATUS = 0;
  int st = 0;
  // Every way out of this routine must undo this with ZUSDIR("RESET"), the early return after a
  // failed ZUDIGR included.
  ZUSDIR("ZU", st);
  const std::string_view code = PaddedTrim(ACTION);
  const bool accept = XSTEST("ACC", ACTION) != 0;
  bool begun = false;
  // Only an accept action draws. Updates and list fills must run without opening the graph.
  if (accept) {
    ZUDIGR(st);
    if (st != 0) {
      STATUS = 1;
      ZUSDIR("RESET", st);
      return;
    }
    begun = true;
  }
  Dispatch(code, STATUS);
  // Only a successful accept is recorded, so a failed display leaves the previous one to be
  // repeated. The origin tells the PLOT of other modules which library to call.
  if (STATUS == 0 && accept) {
    settings::kDisplayAction.set(code);
    settings::kDisplayOrigin.set("ZUNLIB");
    int32_t put = 0;
    // Two items of nine characters each: "AllowPlot", and "Plot" filled with five blanks. The
    // blanks are needed to keep the second item at its full width.
    XSPTVC("SetAppFlag", "AllowPlotPlot     ", 2, put, st, 9);
  }
  if (begun) {
    // Ending the drawing cannot turn a failed display into a success: its
    // status counts only when the display itself succeeded.
    int32_t ended = 0;
    SKEDIS(ended);
    SKEDRW(ended);
    if (STATUS == 0) STATUS = ended;
  }
  ZUSDIR("RESET", st);
}

// Repeats the last display by filling the dialog from the settings and running its accept action
// again, so plot, refresh and first display share one drawing path.
void ZUCPLO(std::string_view ACTION, int& STATUS) {
  const drawing::KeptDestination destination;
  STATUS = 0;
  const std::string_view code = PaddedTrim(ACTION);
  if (code != "Plo+Acc" && code != "Fil+Plo+Acc" && code != "Dis+Ref+Acc") {
    MSGPUT("Callback to S/R ZUCPLO is illegal. Action code:");
    MSGPUT(code);
    MSGUSE(5);
    STATUS = 1;
    return;
  }
  Chars<60> last;
  settings::kDisplayAction.get(last.span());
  if (last.trimmed().empty()) {
    MSGPUT("No display has been performed");
    MSGUSE(2);
    STATUS = 1;
    return;
  }
  // Matches both plot actions but not "Dis+Ref+Acc", which draws again on the destination already
  // in use.
  if (code.find("Plo+Acc") != std::string_view::npos) destination.ToPlotDevice();
  XSRSET();
  int st = 0, bad = 0;
  Chars<8> name;
  settings::kDisplayIdName.get(name.span());
  XSPTXT("Name", name.view(), st);
  // The statuses are gathered with OR because st is used again by each call. One failed restore is
  // enough to stop the repeat before anything is drawn.
  bad |= st;
  float spacing = State().spacing;
  settings::kDisplayIdSpace.get(spacing);
  XSPREA("Space", spacing, st);
  bad |= st;
  const std::string_view stored = last.trimmed();
  if (stored == "Dis+SNC+Acc" || stored == "Dis+SNG+Acc") {
    // The S-N displays keep their own names, list key and dialog choices.
    ZuRestoreSnDisplay(st);
    bad |= st;
  } else {
    std::string names(static_cast<std::size_t>(kMaxNames * 8), ' ');
    int count = kMaxNames, ierr = 0;
    // The count goes in as the room for names and comes back as the number found. When there are
    // none, or the read fails, the dialog list is set undefined rather than filled with blanks.
    settings::kDisplayIdMname.get(kMaxNames, 1, count, names, ierr, 8);
    int32_t put = 0;
    if (ierr >= 0 && count > 0)
      XSPTVC("MName", std::string_view(names).substr(0, static_cast<std::size_t>(count * 8)), count, put, st, 8);
    else XSPUND("MName", st);
    bad |= st;
  }
  if (bad != 0) {
    STATUS = 1;
    return;
  }
  ZUCDIS(last.view(), STATUS);
}

// Clears created and sets the spacing back to 30, so the next ZUDIGR makes its graph displays
// anew.
void ResetEnvironmentDisplayState() { State() = {}; }

namespace {
// The registration installed before this one, which runs first. The hook
// table keeps what was installed over every reset, and so does this link of
// its chain: its reset leaves it as installed.
struct ChainState {
  void (*before)() = nullptr;
};
void KeepChain() {}
ChainState& Chain() { return ModuleState<ChainState, Lifetime::Program, ResetLayer::Interface, KeepChain>::Get(); }
void RegisterEnvironmentDisplay() {
  if (Chain().before != nullptr) Chain().before();
  AIRGCB(1, RoutineAddress(Kind1Routine(&ZUCDIS)), "ZUCDIS");
  // The plot and refresh of these displays, reached by name from the other
  // modules' PLOT when "DISPLAY ORIGIN" names this library.
  AIRGCB(1, RoutineAddress(Kind1Routine(&ZUCPLO)), "ZUCPLO");
}
}  // namespace

void KvInstallEnvironmentDisplay() {
  KvEngineHooks& h = KvEngine();
  // Guards against a second installation. Without the test, before would point to
  // RegisterEnvironmentDisplay itself, which would then call itself without end.
  if (h.registerCallbacks != RegisterEnvironmentDisplay) Chain().before = h.registerCallbacks;
  h.registerCallbacks = RegisterEnvironmentDisplay;
}

}  // namespace korvel
