/*
 * Writes one transfer-function curve per call as plain text lines through a VtfWriter. KVVTFS
 * brings the component to its canonical name, judges stress or phase angle from that name, opens a
 * new plot block when needed, and then writes the series name, the comment lines and the data
 * pairs. The helpers above it only build text. A program-wide state carries the series number, the
 * last kind and the last block count from call to call, so the order of calls decides where blocks
 * begin. KvVtfsContinueSeries has to come before the first appended curve to have an effect on its
 * number.
 */
#include "display/vtfseries.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "foundation/state/module_state.h"
#include "foundation/text/padded.h"

namespace korvel {

namespace {

// KvStfComponent compares upper and alias with an upper-cased name, so both must be kept in
// capitals.
struct Component {
  std::string_view canonical, upper, alias;
};

// The position in this table plus one is the row number KvStfComponent returns, so entries may not
// be reordered. The canonical spelling matters too: a leading P marks a phase angle, and the
// endings Re and Im choose the comment text.
constexpr std::array<Component, 24> kComponents{{
    {"Sp1", "SP1", "SIGP1"},          {"Sp2", "SP2", "SIGP2"},          {"Sp3", "SP3", "SIGP3"},
    {"Seq", "SEQ", "SIGEQ"},          {"SxxRe", "SXXRE", "SIGRXX"},     {"SxxIm", "SXXIM", "SIGCXX"},
    {"SyyRe", "SYYRE", "SIGRYY"},     {"SyyIm", "SYYIM", "SIGCYY"},     {"SzzRe", "SZZRE", "SIGRZZ"},
    {"SzzIm", "SZZIM", "SIGCZZ"},     {"SxyRe", "SXYRE", "SIGRXY"},     {"SxyIm", "SXYIM", "SIGCXY"},
    {"SzxRe", "SZXRE", "SIGRXZ"},     {"SzxIm", "SZXIM", "SIGCXZ"},     {"SyzRe", "SYZRE", "SIGRYZ"},
    {"SyzIm", "SYZIM", "SIGCYZ"},     {"PhaSp1", "PHASP1", "PHASE"},    {"PhaSeq", "PHASEQ", "PHASE-EQ"},
    {"PhaSxx", "PHASXX", "PHASE-XX"}, {"PhaSyy", "PHASYY", "PHASE-YY"}, {"PhaSzz", "PHASZZ", "PHASE-ZZ"},
    {"PhaSxy", "PHASXY", "PHASE-XY"}, {"PhaSzx", "PHASZX", "PHASE-XZ"}, {"PhaSyz", "PHASYZ", "PHASE-YZ"},
}};

// Lives for the whole program, because a later curve of the same block needs the block text and
// counts that an earlier call left.
struct SeriesState {
  int series = 0;          // the last series number written
  bool explained = false;  // the explanation lines are written
  int previousKind = 0;    // 1 phase, 2 stress; 0 none yet
  int previousBlocks = 0;  // the caller's block count after the last call
  std::string blockText;   // the block number with leading zeros
};

SeriesState& State() { return ModuleState<SeriesState, Lifetime::Program, ResetLayer::Interface>::Get(); }

// Gives an empty string for an all-blank field, where substr with npos would throw.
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

constexpr std::array<std::string_view, 15> kExplanation{"# Explanation of SERIES_NAME description",
                                                        "# Spn   : Principal stress component n",
                                                        "# SxxRe : Real part of stress component Sxx",
                                                        "# SxxIm  : Imaginary part of stress component Sxx",
                                                        "# PhaSxx : Phase angle in complex plane of stress Sxx",
                                                        "# Elnn-m : Element stresses of point m in element nn",
                                                        "# Loc\\Glo: Stresses refered to local element\\global system",
                                                        "# VktData: Vkt file stresses",
                                                        "# Hots   : Hotspot point",
                                                        "# 1t/2   : Interpolation point t/2 of hotspot",
                                                        "# 3t/2   : Interpolation point 3t/2 of hotspot",
                                                        "# Elnn   : Element hotspot/interpolation point islocated in",
                                                        "# WavDnn : Wave direction nn",
                                                        "# StrP\\Surf\\Corn\\MidP: Stress location in element",
                                                        "#"};

// The tag and description of the curve's position.
void Position(int KIND, std::string_view PNTKND, int IPNT, std::string& tag, std::string& description) {
  // For hot spots IPNT alone decides and PNTKND is not looked at; a point number other than 2 or 3
  // counts as the hot spot itself.
  if (KIND == 2) {
    if (IPNT == 2) tag = "1t/2", description = "Integration point t/2";
    else if (IPNT == 3) tag = "3t/2", description = "Integration point 3t/2";
    else tag = "HotS", description = "Hotspot point";
    return;
  }
  const std::string k = Upper(Trim(PNTKND));
  if (k == "SURF-PNT") tag = "Surf", description = "element surface";
  else if (k == "CORN-PNT") tag = "Corn", description = "element corner";
  else if (k == "MID-PLAN") tag = "MidP", description = "element middle plane";
  else if (k == "MEMBRANE") tag = "Memb", description = "element membrane";
  else tag = "StrP", description = "element stress point";
}

// The component comment line.
std::string ComponentLine(int KIND, const std::string& comp, std::string_view frame, const std::string& hot) {
  const bool principal = comp == "Sp1" || comp == "Sp2" || comp == "Sp3";
  // The first three letters name the tensor component: SxxRe gives Sxx. It is used only for names
  // ending in Re or Im.
  const std::string tensor = comp.substr(0, 3);
  if (KIND == 2) {
    const std::string tail = ". Hotspot " + hot;
    if (principal) return "# Principal stress " + comp + " of global hotspot stresses" + tail;
    if (comp == "Seq") return "# Equivalent stress Seq of global hotspot stresses" + tail;
    if (comp.ends_with("Re")) return "# Real part of hotspot stress component " + tensor + tail;
    if (comp.ends_with("Im")) return "# Imaginary part of hotspot stress component " + tensor + tail;
    // Reached by the names left over after the tests above; dropping the first three letters turns
    // PhaSxx into Sxx and PhaSp1 into Sp1.
    return "# Phase angle in complex plane of hotspot stress " + comp.substr(3) + tail;
  }
  if (KIND == 0) {
    if (comp == "Sp1") return "# Principal stress Sp1 of Vkt file stresses";
    if (comp == "Sp2") return "# Principal stress SP2 of Vkt file stresses";
    if (comp == "Sp3") return "# Principal stress SP3 of Vkt file stresses";
    if (comp == "Seq") return "# Equivalent stress Seq of Vkt file stresses";
    if (comp.ends_with("Re")) return "# Real part of stress component " + tensor + " of Vkt file stresses";
    if (comp.ends_with("Im")) return "# Imaginary part of stress component " + tensor + " of Vkt file stresses";
    return "# Phase angle in complex plane of Vkt file stresses";
  }
  const std::string of = " of " + std::string(frame) + " element stresses";
  if (principal) return "# Principal stress " + comp + of;
  if (comp == "Seq") return "# Equivalent stress Seq" + of;
  if (comp.ends_with("Re")) return "# Real part of stress component " + tensor + of;
  if (comp.ends_with("Im")) return "# Imaginary part of stress component " + tensor + of;
  return "# Phase angle in complex plane" + of;
}

// Gives a field of asterisks when the number is wider than the field or not finite. The finite
// test is needed because "inf" and "nan" would fit the width. KvVtfsAbscissa relies on the leading
// asterisk to see the failure.
std::string Fixed(double v, int width, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%*.*f", width, decimals, v);
  std::string s(buf);
  if (static_cast<int>(s.size()) > width || !std::isfinite(v)) return std::string(static_cast<std::size_t>(width), '*');
  return s;
}

}  // namespace

// The row is 1-based so that 0 can mean not found, and then CANONICAL is left untouched. "sigp1"
// becomes SIGP1, matches the alias of the first entry and gives row 1 with "Sp1".
int KvStfComponent(std::string_view NAME, std::string& CANONICAL) {
  const std::string u = Upper(Trim(NAME));
  for (std::size_t r = 0; r < kComponents.size(); ++r) {
    if (u == kComponents[r].upper || u == kComponents[r].alias) {
      CANONICAL = std::string(kComponents[r].canonical);
      return static_cast<int>(r + 1);
    }
  }
  return 0;
}

std::string KvVtfsAbscissa(float x) {
  const double v = static_cast<double>(x);
  // Ten columns with seven decimals leave two places before the point, shared with a minus sign:
  // 99.5 fits, while 100 and -12.5 do not.
  std::string s = Fixed(v, 10, 7);
  if (s[0] != '*') return s;
  // The general form: seven significant digits, fixed while the integer
  // part fits, else in exponent form.
  const double a = std::fabs(v);
  if (std::isfinite(v) && a >= 1.0 && a < 1e7) {
    // The digits before the point set how many decimals remain: 100 has three, so four decimals
    // give 100.0000, and 10000 has five, so two give 10000.00. With seven digits one decimal is
    // still kept.
    const int digits = static_cast<int>(std::floor(std::log10(a))) + 1;
    s = Fixed(v, 10, std::max(7 - digits, 1));
    if (s[0] != '*') return s;
  }
  // Values of ten million and more, and those that are not finite, end here.
  return VtfExp(v, 14, 6);
}

std::string KvVtfsDirection(float degrees) {
  std::string text(24, ' ');
  int lout = 0;
  RTOCHR(degrees, "Left", "Pretty", 5, std::span<char>(text.data(), text.size()), 15, lout);
  std::string t = Trim(text);
  // A number in exponent form is returned before the zeros are trimmed, since trimming would eat
  // into the exponent and turn E10 into E1.
  if (t.find('E') != std::string::npos || t.find('e') != std::string::npos) return t;
  // The point must be there before trailing zeros are dropped, or 90 would shrink to 9. So 90
  // becomes 90.0, and 22.50 becomes 22.5; one digit after the point is kept.
  if (t.find('.') == std::string::npos) t += ".0";
  while (t.size() > 2 && t.back() == '0' && t[t.size() - 2] != '.') t.pop_back();
  if (t.back() == '.') t += '0';
  // The leading zero is supplied where the conversion left it out: .5 becomes 0.5 and, in the next
  // step, -.5 becomes -0.5.
  if (t[0] == '.') t = "0" + t;
  if (t.rfind("-.", 0) == 0) t = "-0" + t.substr(1);
  return t;
}

// Can only raise the counter, so series numbers already given out in this run are not used again.
void KvVtfsContinueSeries(int highest) { State().series = std::max(State().series, highest); }

void ResetVtfSeriesState() { State() = SeriesState{}; }

void KVVTFS(VtfWriter& W, std::string& FILSTA, int& NBLK, int KIND, int IELEM, std::string_view HSNAM, int IGLOB,
            std::string_view PNTKND, int IPNT, std::string& COMP, float WDIR, std::string_view XNAME, int N,
            std::span<const float> X, std::span<const float> Y, int& STATUS) {
  STATUS = 0;
  SeriesState& s = State();
  const bool fresh = Upper(Trim(FILSTA)) == "NEW";
  // Numbering restarts at 1 and the explanation is written again only for a new file without
  // blocks. With a block count above 0 the series numbers carry on even when FILSTA is NEW.
  if (fresh && NBLK == 0) {
    s.series = 0;
    s.explained = false;
    s.previousKind = 0;
  }
  std::string comp = Trim(COMP);
  std::string canonical;
  // A name that is not in the table is kept as given, only trimmed, and is then judged by its
  // first letter like the others.
  if (KvStfComponent(comp, canonical) > 0) comp = canonical;
  COMP = comp;
  const int kind = !comp.empty() && (comp[0] == 'P' || comp[0] == 'p') ? 1 : 2;

  const std::string element = "El" + std::to_string(IELEM);
  std::string tag, description;
  Position(KIND, PNTKND, IPNT, tag, description);
  const std::string hot = Trim(HSNAM);
  const bool hotObject = Upper(Trim(PNTKND)) == "HOTSPOTS";
  const std::string object = hotObject ? "Hot" : "Ele";
  const std::string direction = KvVtfsDirection(WDIR);
  const std::string frameTag = IGLOB == 1 ? "Glo" : "Loc";
  const std::string frameWord = IGLOB == 1 ? "global" : "local";

  // The stored kind starts at 0, which matches neither 1 nor 2, so the first curve always opens a
  // block. Later a phase curve after a stress curve, or an NBLK the caller changed in between,
  // opens the next one: a change of kind at block 3 gives block 4.
  if (fresh || NBLK != s.previousBlocks || kind != s.previousKind) {
    ++NBLK;
    // Without this the next call would count as fresh again and put its curve in a block of its
    // own.
    FILSTA = "OLD";
    char buf[16];
    // At least three digits, so block 7 is 007 in the names, while the *2DPLOTSERIES line has the
    // plain number; 1000 and above are written in full.
    std::snprintf(buf, sizeof buf, "%03d", NBLK);
    s.blockText = buf;
    if (!s.explained) {
      for (std::string_view l : kExplanation) W.Line(l);
      s.explained = true;
    }
    W.Line("*2DPLOTSERIES " + std::to_string(NBLK));
    W.Line("%NAME \"Korvel\\TransferFunctions" + s.blockText + "\\" + object +
           (kind == 2 ? "Stresses" : "PhaseAngles") + "\"");
    W.Line("%XAXIS_NAME \"" + Trim(XNAME) + "\"");
    W.Line(std::string("%YAXIS_NAME \"") + (kind == 2 ? "stress" : "Angle (degree)") + "\"");
  }

  // Series numbers run on across blocks and do not restart with each one.
  ++s.series;
  W.Line("%SERIES " + std::to_string(s.series));
  // The backslashes separate the levels of the name. Point 3 of element 12 at the surface, in
  // global axes with direction 90, gives Blk001\Ele\Sp1\El12-3\Surf\Glo\WavD90.0.
  std::string name = "Blk" + s.blockText + "\\" + object + "\\" + comp + "\\";
  // Hot spot names carry Glo whatever IGLOB says.
  if (KIND == 2) name += hot + "\\" + tag + "\\" + element + "\\Glo\\";
  else if (KIND == 0) name += element + "-" + std::to_string(IPNT) + "\\VktData\\";
  else name += element + "-" + std::to_string(IPNT) + "\\" + tag + "\\" + frameTag + "\\";
  name += "WavD" + direction;
  W.Line("%SERIES_NAME \"" + name + "\"");
  W.Line("#");
  W.Line(ComponentLine(KIND, comp, frameWord, hot));
  if (KIND == 2)
    W.Line("# " + description + " in element " + std::to_string(IELEM) + ". Wave direction " + direction + " degrees");
  else if (KIND == 0)
    W.Line("# Element " + std::to_string(IELEM) + " stress point " + std::to_string(IPNT) + ". Wave direction " +
           direction + " degrees");
  else
    W.Line("# Element " + std::to_string(IELEM) + " point " + std::to_string(IPNT) + " at " + description +
           ". Wave direction " + direction + " degrees");
  W.Line("#");
  if (Trim(XNAME) == "Frequency") W.Line(kind == 2 ? "# Frequency    Stress" : "# Frequency    Phase angle");
  else W.Line("#");
  // N is cut to the shorter of X and Y, and a negative N becomes 0, which writes the series
  // heading without data.
  const int n = std::clamp(N, 0, static_cast<int>(std::min(X.size(), Y.size())));
  for (int i = 0; i < n; ++i) {
    const float y = Y[static_cast<std::size_t>(i)];
    const std::string value = kind == 2 ? VtfExp(y, 14, 6) : Fixed(static_cast<double>(y), 9, 3);
    W.Line(" " + KvVtfsAbscissa(X[static_cast<std::size_t>(i)]) + "  " + value);
  }
  // Stored after NBLK may have been raised, so that an unchanged count in the next call means the
  // same block goes on.
  s.previousBlocks = NBLK;
  s.previousKind = kind;
}

}  // namespace korvel
