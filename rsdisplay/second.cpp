// Second-order transfer functions: the amplitude over the plane of the two
// frequencies as a surface or a contour for one pair of directions, and
// curves along a line of the plane (one frequency, their difference or
// their sum held fixed) for lists of direction pairs.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/messages/msg.h"
#include "foundation/numerics/interp.h"
#include "foundation/text/chars.h"
#include "foundation/text/padded.h"
#include "modeldir/records.h"
#include "qb/src/settings.h"
#include "qb/src/store.h"
#include "respstat/accessors.h"
#include "respstat/dirs.h"
#include "rsdisplay/graphdisplay.h"
#include "rsdisplay/rsdisplay.h"
#include "drawing/graph.h"

namespace korvel {
namespace {

using rsdisplay::QuietLookups;
using rsdisplay::Tagged;

constexpr int kMaxCurves = 7;
constexpr std::string_view kLine5 = "Amplitude of Second order Response Variable";

// The stored values of one direction pair.
struct Entries {
  std::vector<float> f1, f2, amplitude;
  double largest = 0.0;
};

// False when the values cannot be read (ERROR: the accessor said so) or
// there are none.
bool Read(std::string_view name, float dir1, float dir2, Entries& e, bool* error = nullptr) {
  std::vector<float> f1(kRsMax2ndValues), f2(kRsMax2ndValues), re(kRsMax2ndValues), im(kRsMax2ndValues);
  int n = kRsMax2ndValues, st = 0;
  GET2TD(name, dir1, dir2, 0.0f, n, f1, f2, re, im, st);
  if (error != nullptr) *error = st != 0;
  if (st != 0 || n < 1) return false;
  const auto count = static_cast<std::size_t>(n);
  e.f1.assign(f1.begin(), f1.begin() + n);
  e.f2.assign(f2.begin(), f2.begin() + n);
  e.amplitude.resize(count);
  e.largest = 0.0;
  for (std::size_t i = 0; i < count; ++i) {
    e.amplitude[i] = std::sqrt(re[i] * re[i] + im[i] * im[i]);
    e.largest = std::max(e.largest, static_cast<double>(e.amplitude[i]));
  }
  return true;
}

void AxisFromZeroToOneUnlessFixed(std::string_view axis) {
  bool fixed = false;
  float lo = 0, hi = 0, step = 0;
  SKOALM("GET", axis, fixed, lo, hi, step);
  if (fixed) return;
  bool put = true;
  lo = 0.0f, hi = 1.0f, step = 0.25f;
  SKOALM("PUT", axis, put, lo, hi, step);
}

void Title(std::string_view axis, std::string_view text) {
  Chars<60> t(text.substr(0, std::min<std::size_t>(text.size(), 60)));
  SKOATI("PUT", axis, t.span());
}
void Line(int line, std::string_view text) {
  Chars<60> t(text.substr(0, std::min<std::size_t>(text.size(), 60)));
  SKOTIT("PUT", line, t.span());
}

std::string Pair(float dir1, float dir2) {
  return "  " + Tagged("Dir1=", dir1, 1, 6) + "  " + Tagged("Dir2=", dir2, 1, 6);
}

// Value at X of the table XS, YS: linear between the points, the end values
// outside them.
float Interpolated(const std::vector<float>& xs, const std::vector<float>& ys, float x) {
  if (xs.size() == 1) return ys[0];
  float y = ys.front();
  int flag = 0;
  TABINT("CONST", "CONST", static_cast<int>(xs.size()), xs.data(), ys.data(), x, y, flag);
  return y;
}

}  // namespace

bool RsSecondOrderGrid(const std::vector<float>& f1, const std::vector<float>& f2, float tolerance,
                       std::vector<float>& g1, std::vector<float>& g2) {
  g1.clear();
  g2.clear();
  if (f1.empty() || f1.size() != f2.size()) return false;
  g1.push_back(f1[0]);
  for (std::size_t i = 1; i < f1.size() && std::fabs(f1[i] - f1[0]) > tolerance; ++i) g1.push_back(f1[i]);
  const std::size_t nf1 = g1.size(), nf2 = f1.size() / nf1;
  if (nf1 * nf2 != f1.size()) return false;
  for (std::size_t j = 0; j < nf2; ++j) {
    const float second = f2[j * nf1];
    for (std::size_t i = 0; i < nf1; ++i) {
      const std::size_t k = j * nf1 + i;
      if (std::fabs(f2[k] - second) > tolerance || std::fabs(f1[k] - g1[i]) > tolerance) return false;
    }
    g2.push_back(second);
  }
  return true;
}

void DISR2S(std::string_view type, std::string_view body, std::string_view name, float dir1, float dir2, float low,
            float high, float step, int& status) {
  status = 0;
  const ScopedDirectory kept;
  int32_t axis = 1;
  settings::kAbscissaAxis.get(axis);
  const std::string bodyName(PaddedTrim(body));
  if (!bodyName.empty()) {
    int st = 0;
    GETBDS(bodyName, st);
    if (st != 0) {
      MsgSay({"Cannot find a body named:", bodyName}, 1);
      status = -1;
      return;
    }
  }
  Chars<16> ctype;
  Chars<216> text;
  int32_t cpx = 0;
  float depth = 0.0f;
  int st = 0;
  ACC2TC("GET", name, ctype.span(), text.span(), 72, cpx, depth, st);
  Entries e;
  bool error = st != 0;
  if (error || !Read(name, dir1, dir2, e, &error)) {
    if (!error)
      MsgSay({"No Second order response variable is displayed:", name, "has no values for", Pair(dir1, dir2)}, 2);
    status = -1;
    return;
  }
  const bool surface = !type.empty() && (type[0] == 'S' || type[0] == 's');
  const bool contour = !surface;
  // Amplitudes of a million and more are shown in thousands on a surface.
  const float factor = surface && e.largest >= 1e6 ? 0.001f : 1.0f;
  for (float& a : e.amplitude) a *= factor;
  if (contour && !((high - low) * step > 0.0f)) {
    MsgLine({"Contour levels are unusable:"});
    MSGPUT("Min: " + rsdisplay::Pretty(low) + " Max: " + rsdisplay::Pretty(high) + " Step: " + rsdisplay::Pretty(step));
    MSGUSE(2);
    status = -1;
    return;
  }
  if (axis != 1) {
    for (float& f : e.f1) f = rsdisplay::Abscissa(axis, f, depth);
    for (float& f : e.f2) f = rsdisplay::Abscissa(axis, f, depth);
  }
  const auto n = static_cast<int32_t>(e.f1.size());
  int32_t idx = 0, idy = 0, idz = 0, icur = 0, s = 0;
  SKPDAT(idx, n, e.f1, s);
  if (s == 0) SKPDAT(idy, n, e.f2, s);
  if (s == 0) SKPDAT(idz, n, e.amplitude, s);
  if (s == 0) SKNCUR(idx, idy, idz, 0, " ", icur, s);
  if (s == 0 && icur < 0) s = 1;
  if (s == 0) SKOCUR("ADD", icur, surface ? "Surface" : "Contour", s);
  if (s != 0) {
    MsgSay({"Too many curves. Display of", name, "ignored"}, 1);
    status = -1;
    return;
  }
  if (contour) {
    float lo = low * factor, hi = high * factor, st3 = step * factor;
    SKOCON("PUT", lo, hi, st3);
  }
  if (e.largest <= 0.0001) AxisFromZeroToOneUnlessFixed("Z");
  const std::string xy = rsdisplay::AbscissaTitle(axis, PaddedTrim(text.view().substr(72, 72)));
  Title("X", xy);
  Title("Y", xy);
  Title("Z", factor != 1.0f ? "Amplitude / 1000" : "Amplitude");
  Line(5, kLine5);
  Line(6, (bodyName.empty() ? std::string() : bodyName + ":  ") + std::string(PaddedTrim(name)) + Pair(dir1, dir2));
  int32_t drawn = 0;
  SKDGRA(drawn);
  if (drawn != 0) status = -1;
}

namespace {

// The line through the frequency plane: which frequency is held (IFIX) and
// what the abscissa is (IABSC); false, said, for an illegal choice.
bool LegalLine(int ifix, int iabsc) {
  const bool legal = ifix == 1 || ifix == 2 || (ifix == 3 && (iabsc == 1 || iabsc == 2 || iabsc == 4)) ||
                     (ifix == 4 && (iabsc == 1 || iabsc == 2 || iabsc == 3));
  if (!legal) {
    MSGPUT("DISRV2 called with illegal value of IFIX:");
    MSGADI(1, ifix);
    MSGADD(1, "and/or IABSC:");
    MSGADI(1, iabsc);
    MSGUSE(2);
  }
  return legal;
}

// The words that end the X axis title: what the abscissa is.
std::string_view LineSuffix(bool alongSecond, int ifix, int iabsc) {
  return alongSecond               ? " for second direction"
         : ifix == 2 || iabsc == 1 ? " for first direction"
         : iabsc == 4              ? " for sum"
                                   : " for difference";
}

// The amplitudes E along the line, on the grid G1 by G2 of its
// frequencies: X the abscissae, Y the amplitudes.
void LineValues(const Entries& e, const std::vector<float>& g1, const std::vector<float>& g2, bool alongSecond,
                int ifix, int iabsc, float fixval, std::vector<float>& x, std::vector<float>& y) {
  const std::size_t nf1 = g1.size(), nf2 = g2.size();
  const auto amplitude = [&](std::size_t i, std::size_t j) { return e.amplitude[j * nf1 + i]; };
  if (alongSecond) {
    // A(., j) over the first frequencies, at FIXVAL, FIXVAL + F2(j)
    // or FIXVAL - F2(j).
    for (std::size_t j = 0; j < nf2; ++j) {
      std::vector<float> column(nf1);
      for (std::size_t i = 0; i < nf1; ++i) column[i] = amplitude(i, j);
      const float at = ifix == 1 ? fixval : ifix == 3 ? fixval + g2[j] : fixval - g2[j];
      x.push_back(g2[j]);
      y.push_back(Interpolated(g1, column, at));
    }
  } else {
    // A(i, .) over the second frequencies, at FIXVAL, F1(i) - FIXVAL
    // or FIXVAL - F1(i); the abscissa the first frequency, or the
    // sum or difference 2 F1(i) - FIXVAL.
    for (std::size_t i = 0; i < nf1; ++i) {
      std::vector<float> row(nf2);
      for (std::size_t j = 0; j < nf2; ++j) row[j] = amplitude(i, j);
      const float at = ifix == 2 ? fixval : ifix == 3 ? g1[i] - fixval : fixval - g1[i];
      const bool combined = (ifix == 3 && iabsc == 4) || (ifix == 4 && iabsc == 3);
      x.push_back(combined ? 2.0f * g1[i] - fixval : g1[i]);
      y.push_back(Interpolated(g2, row, at));
    }
  }
}

// The curve of X and Y added to the graph; its id, or -1 when the drawing
// module refused it.
int32_t AddCurve(const std::vector<float>& x, const std::vector<float>& y, const std::string& label) {
  int32_t icur = -1;
  const auto n = static_cast<int32_t>(x.size());
  int32_t idx = 0, idy = 0, s = 0;
  SKPDAT(idx, n, x, s);
  if (s == 0) SKPDAT(idy, n, y, s);
  if (s == 0) SKNCUR(idx, idy, 0, 0, label.substr(0, std::min<std::size_t>(label.size(), 60)), icur, s);
  if (s == 0 && icur >= 0) SKOCUR("ADD", icur, "Points", s);
  if (s != 0) icur = -1;
  return icur;
}

void TooManyCurves(const std::string& name, float dir1, float dir2, const std::string& body) {
  std::vector<std::string> said{"Too many curves. Display of", name,
                                Tagged("", dir1, 1, 5) + " " + Tagged("", dir2, 1, 5)};
  if (!body.empty()) said.push_back("in body " + body);
  said.push_back("ignored");
  MSGPUT(said.front());
  for (std::size_t i = 1; i < said.size(); ++i) MSGADD(1, said[i]);
  MSGUSE(1);
}

}  // namespace

void DISRV2(const std::vector<std::string>& bodies, const std::vector<std::string>& names,
            const std::vector<float>& dirs1, const std::vector<float>& dirs2, int ifix, float fixval, int iabsc,
            int& status) {
  status = 0;
  // The line through the frequency plane: which frequency runs along it
  // and what the abscissa is. Checked before anything is read, so that an
  // illegal choice is said whatever the data.
  if (!LegalLine(ifix, iabsc)) {
    status = -1;
    return;
  }
  const bool alongSecond = ifix == 1 || ((ifix == 3 || ifix == 4) && iabsc == 2);
  const std::string_view suffix = LineSuffix(alongSecond, ifix, iabsc);
  float tolerance = 0.0f;
  settings::kToleranceFr.get(tolerance);
  int32_t axis = 1;
  settings::kAbscissaAxis.get(axis);
  int made = 0, left = 0;
  double lastLargest = 0.0;
  std::string xTitle;
  rsdisplay::ForEachBody(bodies, [&](const std::string& prefix) {
    const std::string body = prefix.empty() ? std::string() : prefix.substr(0, prefix.size() - 3);
    for (const std::string& name : names) {
      Chars<16> ctype;
      Chars<216> text;
      int32_t cpx = 0;
      float depth = 0.0f;
      int st = 0;
      {
        const QuietLookups quiet;
        ACC2TC("GET", name, ctype.span(), text.span(), 72, cpx, depth, st);
      }
      if (st != 0) continue;
      if (cpx != 1) {
        MsgSay({name, "does not contain complex data.", "Graph display ignored."}, 1);
        continue;
      }
      for (const float dir1 : dirs1) {
        for (const float dir2 : dirs2) {
          Entries e;
          bool found = false;
          {
            const QuietLookups quiet;
            found = Read(name, dir1, dir2, e);
          }
          if (!found) continue;
          lastLargest = e.largest;
          std::vector<float> g1, g2;
          if (!RsSecondOrderGrid(e.f1, e.f2, tolerance, g1, g2)) {
            MsgSay({name, "does not contain all frequency combinations", "at Dir1 = " + Tagged("", dir1, 1, 6),
                    " and Dir2 = " + Tagged("", dir2, 1, 6) + ". Graph display ignored."},
                   1);
            continue;
          }
          std::vector<float> x, y;
          LineValues(e, g1, g2, alongSecond, ifix, iabsc, fixval, x, y);
          rsdisplay::ToAbscissae(axis, depth, x, {&y});
          const std::string label = prefix + name + Pair(dir1, dir2);
          const int32_t icur = made < kMaxCurves ? AddCurve(x, y, label) : -1;
          if (icur < 0) {
            TooManyCurves(name, dir1, dir2, body);
            ++left;
            continue;
          }
          ++made;
          xTitle = rsdisplay::AbscissaTitle(axis, PaddedTrim(text.view().substr(72, 72))) + std::string(suffix);
        }
      }
    }
  });
  if (made == 0) {
    MsgSay({"No Second order response variable is displayed"}, 2);
    status = -1;
    return;
  }
  if (lastLargest <= 0.0001) AxisFromZeroToOneUnlessFixed("Y");
  Title("X", xTitle);
  Title("Y", "Amplitude");
  Line(5, kLine5);
  constexpr std::array<std::string_view, 4> kFixed{"(First direction)", "(Second direction)", "(Difference)", "(Sum)"};
  Line(6,
       "Fixed frequency: " + rsdisplay::Pretty(fixval) + " " + std::string(kFixed[static_cast<std::size_t>(ifix - 1)]));
  int32_t drawn = 0;
  SKDGRA(drawn);
  status = drawn != 0 ? -1 : left;
}

}  // namespace korvel
