// First-order transfer functions against frequency: amplitudes, phase and
// amplitude in two graphs one above the other, or real and imaginary parts.
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/messages/msg.h"
#include "foundation/numerics/machine.h"
#include "foundation/text/chars.h"
#include "foundation/text/padded.h"
#include "qb/src/settings.h"
#include "qb/src/store.h"
#include "respstat/accessors.h"
#include "rsdisplay/graphdisplay.h"
#include "rsdisplay/rsdisplay.h"
#include "drawing/graph.h"
#include "drawing/drawing.h"

namespace korvel {
namespace {

using rsdisplay::QuietLookups;
using rsdisplay::Tagged;

constexpr std::string_view kGraph = "KELMARIN GRAPH", kPhase = "PHASE";
constexpr int kAmplitude = 1, kPhaseAmplitude = 2, kRealImaginary = 3;
constexpr float kDegrees = 57.295776f;

int32_t Setting(std::string_view key, int32_t fallback) {
  int32_t v = fallback;
  HBGEIC(key, v);
  return v;
}

// A curve of X and Y made in the graph store; ADD puts it on the graph
// being drawn. The curve id, or -1 when the drawing module refused it.
int32_t MakeCurve(const std::vector<float>& x, const std::vector<float>& y, std::string_view label, bool add) {
  const auto n = static_cast<int32_t>(std::min(x.size(), y.size()));
  int32_t idx = 0, idy = 0, icur = 0, st = 0;
  SKPDAT(idx, n, x, st);
  if (st == 0) SKPDAT(idy, n, y, st);
  if (st == 0) SKNCUR(idx, idy, 0, 0, label.substr(0, std::min<std::size_t>(label.size(), 60)), icur, st);
  if (st == 0 && icur < 0) st = 1;
  if (st == 0 && add) SKOCUR("ADD", icur, "Points", st);
  return st == 0 ? icur : -1;
}

void PutTitle(int line, std::string_view text) {
  Chars<60> t(text.substr(0, std::min<std::size_t>(text.size(), 60)));
  SKOTIT("PUT", line, t.span());
}

// The Y axis from 0 to 1 for a function that is 0 (almost) everywhere,
// unless the user fixed the limits.
void UnitAxisUnlessFixed(std::string_view axis) {
  bool fixed = false;
  float lo = 0, hi = 0, step = 0;
  SKOALM("GET", axis, fixed, lo, hi, step);
  if (fixed) return;
  bool put = true;
  lo = 0.0f, hi = 1.0f, step = 0.25f;
  SKOALM("PUT", axis, put, lo, hi, step);
}

// One transfer function shown: its name, the prefix and name of its body,
// its kind, description and text, and the water depth it was computed at.
struct Shown {
  const std::string& name;
  const std::string& prefix;
  const std::string& body;
  bool general, rotation;
  const std::string& description;
  const Chars<138>& text;
  float depth;
};

// One DISRV1 display: the settings it follows, the title lines it makes and
// what it has drawn so far.
struct TransferDisplay {
  const std::vector<float>& froude;
  int32_t axis, values, units;
  std::string line5{}, line6{};
  std::array<Chars<60>, 4> userTitles{};
  float split = 0.6f;
  int made = 0, left = 0;
  int32_t phaseCurve = -1;
  double largest = 0.0;
  bool done = false;
  std::string xTitle{};
  float tiny = 0.0f;

  bool SplitPage();
  void Variable(const std::string& prefix, const std::string& name, const std::vector<float>& dirs,
                const std::vector<float>& speeds);
  void Pair(const Shown& v, float dir, float fro, int& st);
  bool Curves(const Shown& v, float dir, float fro, const std::vector<float>& x, const std::vector<float>& real,
              const std::vector<float>& imag, const std::vector<float>& amplitude, const std::vector<float>& phase);
  void Refused(const Shown& v, float dir, float fro);
  void NameTitles(const Shown& v, float dir, float fro);
  void RestoreTitles();
  void DrawPhaseAmplitude(Chars<60>& xt, int& status);
};

// Phase and amplitude: the amplitude graph takes the lower part of the
// page, below the room the user's title lines need; the phase graph the
// upper part, with every title line. False when the graph cannot be begun.
bool TransferDisplay::SplitPage() {
  int n = 0;
  for (int i = 0; i < 4; ++i) {
    SKOTIT("GET", i + 1, userTitles[static_cast<std::size_t>(i)].span());
    if (!userTitles[static_cast<std::size_t>(i)].trimmed().empty()) ++n;
  }
  split = 0.6f - 0.05f * static_cast<float>(n);
  int32_t st = 0;
  SKEDIS(st);
  if (st == 0) SKSVPT("GRAPH", kGraph, std::array<float, 4>{0.0f, 1.0f, 0.0f, split}, st);
  if (st == 0) SKBDIS("GRAPH", kGraph, st);
  if (st != 0) return false;
  for (int i = 1; i <= 4; ++i) PutTitle(i, "");
  return true;
}

// The curves of transfer function name (of the body of prefix) at every
// direction and Froude number it has.
void TransferDisplay::Variable(const std::string& prefix, const std::string& name, const std::vector<float>& dirs,
                               const std::vector<float>& speeds) {
  const std::string body = prefix.empty() ? std::string() : prefix.substr(0, prefix.size() - 3);
  Chars<16> type;
  Chars<138> text;
  int32_t cpx = 0;
  float depth = 0.0f;
  int st = 0;
  {
    const QuietLookups quiet;
    ACCTRC("GET", name, type.span(), text.span(), 46, cpx, depth, st);
  }
  if (st != 0) return;
  if (values != kAmplitude && cpx == 0) return;
  const bool general = type.trimmed() == "GENERAL-RESPONSE";
  const std::string description(PaddedTrim(text.view().substr(0, 46)));
  const bool rotation = name == "ROLL" || name == "PITCH" || name == "YAW";
  const Shown v{name, prefix, body, general, rotation, description, text, depth};
  for (const float dir : dirs) {
    for (const float fro : speeds) {
      if (done) return;
      Pair(v, dir, fro, st);
    }
  }
}

// The curves of one direction and Froude number: amplitudes (and phases) or
// real and imaginary parts, against the abscissa chosen.
void TransferDisplay::Pair(const Shown& v, float dir, float fro, int& st) {
  std::array<float, kRsMaxFrequencies> w{}, re{}, im{};
  int n = 0;
  {
    const QuietLookups quiet;
    GETTRD(v.name, dir, fro, n, w, re, im, st);
  }
  if (st != 0 || n < 1) return;
  std::vector<float> x(w.begin(), w.begin() + n), real(re.begin(), re.begin() + n), imag(im.begin(), im.begin() + n),
      amplitude(static_cast<std::size_t>(n)), phase(static_cast<std::size_t>(n));
  if (units == 2 && v.rotation) {
    for (int i = 0; i < n; ++i) {
      real[static_cast<std::size_t>(i)] *= kDegrees;
      imag[static_cast<std::size_t>(i)] *= kDegrees;
    }
  }
  for (std::size_t i = 0; i < x.size(); ++i) {
    const double a = std::sqrt(static_cast<double>(real[i]) * real[i] + static_cast<double>(imag[i]) * imag[i]);
    amplitude[i] = static_cast<float>(a);
    // The phase of a zero is no angle: 0, in degrees whatever the
    // ordinate units.
    phase[i] = a > tiny ? std::atan2(imag[i], real[i]) * kDegrees : 0.0f;
  }
  if (axis == 4) {
    GETGCL(n, fro, dir * 0.017453292f, x);
  } else {
    rsdisplay::ToAbscissae(axis, v.depth, x, {&amplitude, &phase, &real, &imag});
  }
  if (values != kRealImaginary)
    for (const float a : amplitude) largest = std::max(largest, static_cast<double>(a));
  if (!Curves(v, dir, fro, x, real, imag, amplitude, phase)) {
    Refused(v, dir, fro);
    ++left;
    return;
  }
  ++made;
  xTitle = PaddedTrim(v.text.view().substr(46, 46));
  if (values == kAmplitude) return;
  NameTitles(v, dir, fro);
  done = true;
}

// The curves of one pair made (those of the graph added to it); false when
// the drawing module refused one.
bool TransferDisplay::Curves(const Shown& v, float dir, float fro, const std::vector<float>& x,
                             const std::vector<float>& real, const std::vector<float>& imag,
                             const std::vector<float>& amplitude, const std::vector<float>& phase) {
  bool refused = false;
  if (values == kAmplitude) {
    std::string label = v.prefix.empty() ? (v.general ? v.description : v.name) : v.prefix + v.name;
    label += "  " + Tagged("Dir=", dir, 1, 6);
    if (!froude.empty()) label += "  " + Tagged("Fro=", fro, 2, 6);
    refused = MakeCurve(x, amplitude, label, true) < 0;
    if (!refused && made == 0) line5 = "Amplitude of Response Variable";
  } else if (values == kPhaseAmplitude) {
    refused = MakeCurve(x, amplitude, "", true) < 0;
    if (!refused) {
      phaseCurve = MakeCurve(x, phase, "", false);
      refused = phaseCurve < 0;
    }
  } else {
    refused = MakeCurve(x, real, "Real part", true) < 0 || MakeCurve(x, imag, "Imaginary part", true) < 0;
  }
  return !refused;
}

void TransferDisplay::Refused(const Shown& v, float dir, float fro) {
  std::vector<std::string> said{"Too many curves. Display of", v.name, Tagged("", dir, 1, 5)};
  if (!froude.empty()) said.push_back(Tagged("", fro, 2, 5));
  if (!v.body.empty()) said.push_back("in body " + v.body);
  said.push_back("ignored");
  MSGPUT(said.front());
  for (std::size_t i = 1; i < said.size(); ++i) MSGADD(1, said[i]);
  MSGUSE(1);
}

// Phase and amplitude, and real and imaginary parts, show the first pair
// that gave curves, named in the titles.
void TransferDisplay::NameTitles(const Shown& v, float dir, float fro) {
  const std::string_view what = values == kPhaseAmplitude ? "Phase and Amplitude of" : "Real and Imaginary part of";
  line5 = std::string(what) + (v.general ? " " + v.description : " Response Variable: " + v.name);
  line6 = "for Direction: " + rsdisplay::Pretty(dir);
  if (!froude.empty()) line6 += " and Froude number: " + Tagged("", fro, 2, 13);
  if (!v.body.empty()) line6 += " and Body: " + v.body;
}

// The user's title lines are theirs again on every way out.
void TransferDisplay::RestoreTitles() {
  if (values != kPhaseAmplitude) return;
  for (int i = 0; i < 4; ++i) SKOTIT("PUT", i + 1, userTitles[static_cast<std::size_t>(i)].span());
}

// The amplitude graph below, then the phase graph above it, with every
// title line.
void TransferDisplay::DrawPhaseAmplitude(Chars<60>& xt, int& status) {
  int32_t st = 0;
  PutTitle(5, "");
  PutTitle(6, "");
  SKDGRA(st);
  if (st == 0) SKEDIS(st);
  if (st == 0) SKIDIS("GRAPH", kPhase, st);
  if (st == 0) SKSVPT("GRAPH", kPhase, std::array<float, 4>{0.0f, 1.0f, split, 1.0f}, st);
  if (st == 0) SKSVPT("GRAPH", kGraph, std::array<float, 4>{0.0f, 1.0f, 0.0f, 1.0f}, st);
  if (st == 0) SKBDIS("GRAPH", kPhase, st);
  RestoreTitles();
  if (st != 0) {
    status = -1;
    return;
  }
  Chars<8> adjust("Adjust");
  SKOGAD("PUT", adjust.span());
  PutTitle(5, line5);
  PutTitle(6, line6);
  SKOCUR("ADD", phaseCurve, "Points", st);
  if (st != 0) {
    status = -1;
    return;
  }
  bool fixed = true;
  float lo = -180.0f, hi = 180.0f, step = 90.0f;
  SKOALM("PUT", "Y", fixed, lo, hi, step);
  Chars<60> phaseTitle("Phase");
  SKOATI("PUT", "X", xt.span());
  SKOATI("PUT", "Y", phaseTitle.span());
  SKDGRA(st);
  status = st != 0 ? -1 : left;
}

}  // namespace

void DISRV1(const std::vector<std::string>& bodies, const std::vector<std::string>& names,
            const std::vector<float>& dirs, const std::vector<float>& froude, int& status) {
  status = 0;
  TransferDisplay g{froude, Setting(settings::kAbscissaAxis.key, 1), Setting(settings::kOrdinateValues.key, kAmplitude),
                    Setting(settings::kOrdinateUnits.key, 1)};
  const int32_t values = g.values;
  if (values == kPhaseAmplitude && !g.SplitPage()) {
    status = -1;
    return;
  }
  const std::vector<float> speeds = froude.empty() ? std::vector<float>{0.0f} : froude;
  g.tiny = R1MACH(1);
  rsdisplay::ForEachBody(bodies, [&](const std::string& prefix) {
    for (const std::string& name : names) {
      if (g.done) return;
      g.Variable(prefix, name, dirs, speeds);
    }
  });
  if (g.made == 0) {
    g.RestoreTitles();
    MsgSay({"No Response variable is displayed"}, 2);
    status = -1;
    return;
  }
  if (values != kRealImaginary && g.largest <= 0.0001) UnitAxisUnlessFixed("Y");
  const std::string x =
      g.axis == 4 ? "Angular Frequency of Encounter (rad/s)" : rsdisplay::AbscissaTitle(g.axis, g.xTitle);
  Chars<60> xt(x.substr(0, std::min<std::size_t>(x.size(), 60)));
  Chars<60> yt(values == kRealImaginary ? "Real / Imaginary part" : "Amplitude");
  SKOATI("PUT", "X", xt.span());
  SKOATI("PUT", "Y", yt.span());
  if (values != kPhaseAmplitude) {
    int32_t st = 0;
    PutTitle(5, g.line5);
    PutTitle(6, g.line6);
    SKDGRA(st);
    status = st != 0 ? -1 : g.left;
    return;
  }
  g.DrawPhaseAmplitude(xt, status);
}

}  // namespace korvel
