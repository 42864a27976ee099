// Long-term responses against probability level and against wave direction.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "foundation/text/chars.h"
#include "respstat/accessors.h"
#include "rsdisplay/graphdisplay.h"
#include "rsdisplay/rsdisplay.h"

namespace korvel {
namespace {

using rsdisplay::Curves;
using rsdisplay::QuietLookups;
using rsdisplay::Tagged;

// Turns stored long-term responses into curves: one routine plots the response over probability
// level for given directions, the other over direction at one fixed level. Both walk body, name
// and Froude number, ask Stored for the directions on file, fetch values with messages silenced,
// and hand the points to a local Curves object, whose Finish draws the graph and sets the status.
// Names without stored data are passed over and do not enter that status.
constexpr int kMaxDirs = 360, kMaxFroude = 10;

// The stored directions and Froude numbers of the long-term response NAME;
// false when it has no control row.
bool Stored(std::string_view name, std::vector<float>& dirs) {
  const QuietLookups quiet;
  Chars<16> type;
  Chars<216> text;
  int st = 0;
  ACCLTC("GET", name, type.span(), text.span(), 72, st);
  if (st != 0) return false;
  std::array<float, kMaxDirs> d{};
  std::array<float, kMaxFroude> f{};
  // The counts go in as the array capacities; nd comes back as the number of directions found and
  // bounds the copy below. Only the directions are handed back.
  int nd = kMaxDirs, nf = kMaxFroude;
  FNDLTC(name, nd, d, nf, f, st);
  if (st != 0) return false;
  dirs.assign(d.begin(), d.begin() + nd);
  return true;
}

// Rounding absorbs float noise: 360.6 and 361.4 both count as the all-directions code 361, 360
// does not.
bool AllDirections(float dir) { return std::lround(dir) == 361; }

std::string_view Legend(bool slamming) { return slamming ? "Specific Point" : "Response Variable"; }
std::string_view Line5(bool slamming) { return slamming ? "Long Term Slamming Response" : "Long Term Response"; }

}  // namespace

void DISLTP(bool slamming, const std::vector<std::string>& bodies, const std::vector<std::string>& names,
            const std::vector<float>& dirs, const std::vector<float>& froude, int& status) {
  status = 0;
  // One zero entry makes the Froude loop run once when no numbers are given; the labels test
  // froude itself, so this zero is not shown.
  const std::vector<float> speeds = froude.empty() ? std::vector<float>{0.0f} : froude;
  Curves curves;
  rsdisplay::ForEachBody(bodies, [&](const std::string& prefix) {
    for (const std::string& name : names) {
      std::vector<float> stored;
      if (!Stored(name, stored)) continue;
      // The response of all directions together is shown always.
      std::vector<float> wanted = dirs;
      // The all-directions entry is looked for only in the last stored place. It is added even to
      // an empty dirs, so such a response still yields a curve.
      if (!stored.empty() && AllDirections(stored.back())) wanted.push_back(stored.back());
      for (const float fro : speeds) {
        for (const float dir : wanted) {
          std::array<float, 10> q{}, x{};
          std::array<float, 9> par{};
          int nq = 0, npar = 9, st = 0;
          {
            // The inner scope ends the silence before Add, so a refused curve is still reported.
            const QuietLookups quiet;
            GETLTD(name, dir, fro, nq, q, x, npar, par, st);
          }
          if (st != 0 || nq < 1) continue;
          // Without a Weibull fit the levels after the fifth are return
          // periods, which do not belong on the probability axis, and with
          // fewer than five levels the slots after the last one are empty
          // (a level is an exponent of at least 1).
          if (npar >= 5 && par[4] == 0.0f) {
            // Counts the leading positive levels among at most five: q = 1, 2, 3, 0, 0 gives 3,
            // and the curve is cut to its first three points.
            int levels = 0;
            while (levels < std::min(nq, 5) && q[static_cast<std::size_t>(levels)] > 0.0f) ++levels;
            nq = levels;
            if (nq < 1) continue;
          }
          std::string label =
              prefix + name + "  " + (AllDirections(dir) ? std::string("All Inc.") : Tagged("Dir=", dir, 1));
          if (!froude.empty()) label += "  " + Tagged("Fro=", fro, 2);
          curves.Add(std::vector<float>(q.begin(), q.begin() + nq), std::vector<float>(x.begin(), x.begin() + nq),
                     label);
        }
      }
    }
  });
  curves.Finish(
      {"-Log10(Prob)", "Response", Legend(slamming), Line5(slamming), "", "No long term response is displayed"},
      status);
}

void DISLTD(bool slamming, const std::vector<std::string>& bodies, const std::vector<std::string>& names, float prob,
            const std::vector<float>& froude, int& status) {
  status = 0;
  const std::vector<float> speeds = froude.empty() ? std::vector<float>{0.0f} : froude;
  Curves curves;
  rsdisplay::ForEachBody(bodies, [&](const std::string& prefix) {
    for (const std::string& name : names) {
      std::vector<float> stored;
      if (!Stored(name, stored)) continue;
      for (const float fro : speeds) {
        std::vector<float> x, y;
        for (const float dir : stored) {
          // The all-directions value has no place on a direction axis, where it would plot at 361.
          if (AllDirections(dir)) continue;
          float value = 0.0f;
          int st = 0;
          {
            const QuietLookups quiet;
            GETLTQ(name, dir, fro, prob, value, st);
          }
          // A direction without a value is dropped from x and y together, so both keep the same
          // length.
          if (st != 0) continue;
          x.push_back(dir);
          y.push_back(value);
        }
        if (x.empty()) continue;
        std::string label = prefix + name;
        if (!froude.empty()) label += "  " + Tagged("Fro=", fro, 2);
        curves.Add(x, y, label);
      }
    }
  });
  curves.Finish({"Wave Direction", "Response", Legend(slamming), Line5(slamming),
                 "Probability level: " + Tagged("", prob, 4), "No long term response is displayed"},
                status);
}

}  // namespace korvel
