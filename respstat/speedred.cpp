// Speed-reduction curves and the attainable forward speed of a sea state.
#include "respstat/speedred.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "envfat/funtab.h"
#include "foundation/numerics/value_limits.h"
#include "foundation/messages/msg.h"
#include "foundation/text/chars.h"
#include "modeldir/records.h"
#include "qb/src/accessors.h"
#include "qb/src/jcon.h"
#include "qb/src/settings.h"
#include "respstat/callbacks.h"
#include "respstat/matrices.h"
#include "respstat/rows.h"
#include "ui/xs.h"

namespace korvel {
namespace {

// Most points a speed-reduction curve can have; further values in the dialog lists are not asked
// for.
constexpr int kMaxPoints = 10;
// Sets the size of the name list in FNDSPR, 8 characters each, so 80000 bytes are taken per call.
constexpr int kMaxCurves = 10000;
constexpr int kMaxCurveDirections = 360;

std::size_t U(int i) { return static_cast<std::size_t>(i); }

}  // namespace

void CRESPD(std::string_view NAME, std::string_view DESCR, int& STATUS) {
  STATUS = 0;
  // Three texts of 72 characters in a row: the description, then the labels of the two axes.
  // FNDSPR reads them back into a text of the same 216 characters.
  std::string text = std::string(Chars<72>(DESCR).view()) + std::string(Chars<72>("Significant wave height").view()) +
                     std::string(Chars<72>("Froude number").view());
  std::array<float, kMaxPoints> hs{}, fro{};
  int32_t nhs = 0, nfro = 0;
  int st = 0, st2 = 0;
  XSGRVC("UHs", hs, kMaxPoints, nhs, st);
  XSGRVC("UFro", fro, kMaxPoints, nfro, st2);
  // A list that could not be read counts as empty, so the test on n below refuses the curve.
  if (st != 0) nhs = 0;
  if (st2 != 0) nfro = 0;
  // A point has a height and a Froude number: heights never read are not
  // stored.
  int n = std::min(nhs, nfro);
  if (n < 1) {
    MSGPUT("No values for a user specifed Speed-reduction");
    MSGPUT("curve given. The curve is not stored");
    MSGUSE(2);
    STATUS = 1;
    return;
  }
  if (!ValuesUsable({{"a wave height", std::span<const float>(hs.data(), U(n))},
                     {"a Froude number", std::span<const float>(fro.data(), U(n))}})) {
    MSGPUT("The curve is not stored");
    MSGUSE(2);
    STATUS = 1;
    return;
  }
  // Unequal lists are only a warning: 5 heights and 3 Froude numbers are stored as 3 points.
  if (nhs != nfro) {
    MSGPUT("$$ wave heights and $$ Froude numbers given: the curve is stored with $$ points");
    MSGINT(nhs);
    MSGINT(nfro);
    MSGINT(n);
    MSGUSE(1);
  }
  ACCSPD("PUT", NAME, std::span<char>(text), 72, n, hs, fro, st);
}

void CRESPW(std::string_view NAME, int& STATUS) {
  STATUS = 0;
  const ScopedDirectory kept(1);
  const std::string name(PaddedTrim(Chars<8>(NAME).view()));
  // The curve has to exist first, because ACCSPC would otherwise make a directions record for a
  // name without a curve.
  if (!ZUEXIS("SPD.NAM", "", NAME)) {
    MSGPUT("Speed-reduction curve named $$$$$$$$ does not exist");
    MSGCHR(name);
    MSGPUT("Create it with CREATE SPEED-REDUCTION-CURVE first");
    MSGUSE(2);
    STATUS = 1;
    return;
  }
  std::array<float, kMaxCurveDirections> dirs{};
  int32_t n = 0;
  int st = 0;
  XSGRVC("UDirs", dirs, kMaxCurveDirections, n, st);
  if (st != 0 || n < 1) {
    MSGPUT("No wave directions given for speed-reduction curve");
    MSGADD(1, name);
    MSGUSE(2);
    STATUS = 1;
    return;
  }
  int count = n;
  ACCSPC("PUT", NAME, count, dirs, st);
  if (st != 0) {
    MSGPUT("The wave directions of speed-reduction curve");
    MSGADD(1, name);
    MSGADD(1, "could not be stored");
    MSGUSE(2);
    STATUS = 1;
    return;
  }
  MSGPUT("Speed-reduction curve");
  MSGADD(1, name);
  MSGADD(1, count == 1 ? "applies to 1 wave direction" : "applies to");
  if (count != 1) {
    MSGADI(1, count);
    MSGADD(1, "wave directions");
  }
  MSGUSE(0);
}

void ACCSPC(std::string_view OPER, std::string_view NAME, int& N, std::span<float> DIRS, int& STATUS) {
  STATUS = 0;
  const ScopedDirectory kept(1);
  const auto f = respstat::Fields("ACCSPC", {"SPC.NAM", "SPC.DIR"});
  // Without the fields the record counts as not found, so "GET" returns before it touches f[1].
  int rec = f.empty() ? JNOADR : respstat::FindKey(f[0], NAME, 8);
  // N is limited to the size of DIRS, and a negative N becomes 0, so neither branch goes past the
  // caller's array.
  const int room = std::clamp(N, 0, static_cast<int>(DIRS.size()));
  if (respstat::SameText(OPER, "GET")) {
    if (rec == JNOADR) {
      N = 0;
      STATUS = -1;
      return;
    }
    const std::vector<float> d = respstat::Reals(f[1], rec, room);
    std::copy(d.begin(), d.end(), DIRS.begin());
    N = static_cast<int>(d.size());
    return;
  }
  if (f.empty()) {
    STATUS = -1;
    return;
  }
  if (rec == JNOADR) {
    // The first "PUT" for a curve makes its record and writes the name as key; later ones find
    // that record and replace its directions.
    rec = respstat::NewRecord(f[0]);
    if (rec == JNOADR) {
      STATUS = -1;
      return;
    }
    Chars<8> key(NAME);
    int len = 8;
    QBFC1(JPUT, f[0].tab, rec, f[0].fld, key.span(), len);
  }
  // The last argument tells whether the record already holds directions.
  respstat::WriteReals(f[1], rec, DIRS.first(U(room)), respstat::Count(f[1], rec) > 0);
  N = room;
}

void FNDSPR(float THETA, float HS, std::span<const float> SPEEDS, int N, float& F1, float& F2, float& W, int& FLAG,
            int& STATUS) {
  STATUS = 0;
  const float tol = respstat::RealSetting(settings::kTolerDirDeg.key, 0.005f);
  const ScopedDirectory kept(1);
  const float first = N >= 1 && !SPEEDS.empty() ? SPEEDS[0] : 0.0f;
  // The answer for no applicable curve is set up front, so the early returns below leave all
  // outputs defined. Without any speeds, F1 and F2 are 0.
  F1 = F2 = first;
  W = 0.0f;
  FLAG = -1;
  std::vector<char> names(U(kMaxCurves) * 8, ' ');
  int nc = 0;
  ZUFLNA("SPD.NAM", "", kMaxCurves, nc, names, 8);
  bool found = false;
  float fr = 0.0f;
  // The first curve that applies to THETA and reaches up to HS decides. One that applies but ends
  // below HS is passed over, and the search goes on with the next name.
  for (int c = 0; c < nc && !found; ++c) {
    const std::string_view name(names.data() + U(c) * 8, 8);
    std::array<float, kMaxCurveDirections> dirs{};
    int nd = kMaxCurveDirections, st = 0;
    ACCSPC("GET", name, nd, dirs, st);
    if (st != 0 || nd < 1) continue;
    const bool applies =
        std::any_of(dirs.begin(), dirs.begin() + nd, [&](float d) { return respstat::Near(d, THETA, tol); });
    if (!applies) continue;
    std::array<float, kMaxPoints> hs{}, fro{};
    Chars<216> text;
    int np = kMaxPoints;
    ACCSPD("GET", name, text.span(), 72, np, hs, fro, STATUS);
    if (STATUS != 0) continue;
    for (int k = 1; k <= np; ++k) {
      if (HS <= hs[U(k - 1)]) {
        // Linear between the two points around HS: with (2, 0.20) and (4, 0.10), a height of 3
        // gives 0.20 + 1 * (-0.10) / 2 = 0.15. Below the first height its Froude number is used.
        // The divisor cannot be zero, since HS is above the earlier height and not above the later
        // one.
        fr = k == 1 ? fro[0]
                    : fro[U(k - 2)] +
                          (HS - hs[U(k - 2)]) * (fro[U(k - 1)] - fro[U(k - 2)]) / (hs[U(k - 1)] - hs[U(k - 2)]);
        found = true;
        break;
      }
    }
  }
  if (!found) return;
  // Set before the speeds are looked at, so FLAG 0 says a curve was found even when SPEEDS is
  // empty.
  FLAG = 0;
  const int n = std::min(N, static_cast<int>(SPEEDS.size()));
  if (n < 1) return;
  int m = 0;
  for (int i = 1; i <= n; ++i) {
    if (fr <= SPEEDS[U(i - 1)]) {
      m = i;
      break;
    }
  }
  if (m == 0) {
    // Faster than the fastest transfer function: that speed.
    F1 = F2 = SPEEDS[U(n - 1)];
    return;
  }
  // At or below the smallest speed, F1 and F2 keep that speed and W stays 0.
  if (n == 1 || m == 1) return;
  F1 = SPEEDS[U(m - 2)];
  F2 = SPEEDS[U(m - 1)];
  // With speeds 0, 0.1 and 0.2 and an attainable 0.15, m is 3, F1 is 0.1, F2 is 0.2 and W is 0.5.
  // F2 is larger than F1 here, because fr lies above the one and not above the other.
  W = (fr - F1) / (F2 - F1);
}

void RsInstallSpeedReduction(RsComputations& c) {
  c.CRESPD = CRESPD;
  c.CRESPW = CRESPW;
}

}  // namespace korvel
