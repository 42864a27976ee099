// Swept surfaces of beam and pipe elements.
#include "framedisplay/surfaces.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "foundation/messages/msg.h"
#include "foundation/numerics/constants.h"
#include "frame/shapes.h"
#include "drawing/members.h"
#include "drawing/primitives.h"
#include "framedisplay/memberdraw.h"
#include "drawing/drawing.h"

namespace korvel {
namespace {

using Vec = std::array<float, 3>;

// Limits of the stations along a piece and of the lines round a pipe. An outline's own line count
// is not limited by them.
constexpr int kMinStations = 8, kMaxStations = 200, kMinLines = 12, kMaxLines = 120;

Vec Cross(const Vec& a, const Vec& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
float Norm(const Vec& a) { return std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]); }
// Leaves the vector as it was and returns false when it has no length, which lets YXDBED choose
// another guide.
bool Normalised(Vec& a) {
  const float n = Norm(a);
  if (!(n > 0.0f)) return false;
  for (float& c : a) c /= n;
  return true;
}

int Nearest(float v) { return static_cast<int>(std::lround(v)); }

// The size of a beam's outline: the largest distance of a line's larger
// coordinates from the axis, signs kept.
float OutlineSize(int NL, std::span<const float> YL, std::span<const float> ZL) {
  float s = 0.0f;
  for (int k = 0; k < NL; ++k) {
    const auto i = static_cast<std::size_t>(2 * k);
    // Line ends are stored in pairs, line k at 2k and 2k + 1. Ends y -3 and 2, z 1 and 4 give y 2
    // and z 4, a distance of about 4.47.
    const float y = std::max(YL[i], YL[i + 1]), z = std::max(ZL[i], ZL[i + 1]);
    s = std::max(s, std::sqrt(y * y + z * z));
  }
  // Zero is left only when the larger y and larger z of every line are both zero: a line from (-3,
  // -4) to (0, 0) measures 0 above and 5 below.
  if (s > 0.0f) return s;
  // An outline with no positive coordinate has no size by that measure:
  // its extent from the axis is taken instead, so that the station count
  // stays finite.
  for (int k = 0; k < NL; ++k) {
    const auto i = static_cast<std::size_t>(2 * k);
    const float y = std::max(std::fabs(YL[i]), std::fabs(YL[i + 1]));
    const float z = std::max(std::fabs(ZL[i]), std::fabs(ZL[i + 1]));
    s = std::max(s, std::sqrt(y * y + z * z));
  }
  return s;
}

float WindowDiagonal() {
  std::array<float, 6> w{};
  SKWIND("GETtemp", w);
  return std::sqrt((w[1] - w[0]) * (w[1] - w[0]) + (w[3] - w[2]) * (w[3] - w[2]));
}

// The local displacement (three translations, the twist) at XI.
std::array<float, 6> LocalDisplacement(float xi, float lambda, std::string_view mode, std::span<const float> le) {
  // The shape functions at xi come first, then YXLDSP combines them with the local end
  // displacements le; le must already be in the piece's own axes.
  std::array<float, 2> n{};
  std::array<float, 4> d{}, h{};
  YXSHPF(xi, lambda, mode, n, d, h);
  std::array<float, 6> p{};
  YXLDSP(le, n, d, h, p);
  return p;
}

}  // namespace

// Chooses how finely YXDBED divides a piece. R1 above zero means a pipe, and R2 above zero as well
// a tapered one; otherwise the outline lines count. Outlines are judged by length against their
// size, pipes by their size against the window diagonal.
YxSweepLayout YxSweepCounts(float R1, float R2, int NL, std::span<const float> YL, std::span<const float> ZL, float L,
                            float RESOL) {
  YxSweepLayout out;
  // Counts grow with the root of the fineness: RESOL 4 doubles them. The floor keeps the root
  // defined for zero or negative input, which then ends at the lower limits.
  const float r = std::sqrt(std::max(RESOL, 1e-10f));
  if (!(R1 > 0.0f)) {
    out.size = OutlineSize(NL, YL, ZL);
    // An outline of no extent at all needs no more than the fewest stations.
    out.npx = out.size > 0.0f ? 2 * Nearest(r * L / out.size) : kMinStations;
    out.npx = std::clamp(out.npx, kMinStations, kMaxStations);
    out.nsphi = NL;
    return out;
  }
  out.size = R2 > 0.0f ? (R1 + R2) / 2.0f : R1;
  const float d = WindowDiagonal();
  // A window without extent shows no detail: the fewest stations and lines.
  if (!(d > 0.0f)) {
    out.npx = kMinStations;
    out.nsphi = kMinLines;
    return out;
  }
  // Fineness 1, length 10 and diagonal 20 give 50 stations. A radius of 0.1 then asks for 10
  // lines, raised to 12 below.
  out.npx = std::clamp(Nearest(r * 200.0f * 0.5f * L / d), kMinStations, kMaxStations);
  out.nsphi = R2 > 0.0f ? Nearest(r * 1000.0f * (R1 + R2) / d) : Nearest(r * 2000.0f * R1 / d);
  out.nsphi = std::clamp(out.nsphi, kMinLines, kMaxLines);
  return out;
}

// Returns NPX + 1 positions, the start first. SKWSCL is called with 0 to take the length and size,
// and only then with 1 to turn each fraction t into a position, so this order must stay.
std::vector<float> YxSweepStations(float L, float S, int NPX) {
  float size = S;
  SKWSCL(0, L, size);
  std::vector<float> x{0.0f};
  float t = 0.0f;
  for (int j = 1; j <= NPX; ++j) {
    t += 1.0f / static_cast<float>(NPX);
    float b = 0.0f;
    SKWSCL(1, t, b);
    x.push_back(b);
  }
  return x;
}

// Builds local axes, turns the end displacements into them, lays out profile and stations, then
// sweeps the profile from station to station, drawing one four-cornered strip for each profile
// line.
void YXDBED(int ID, std::span<const float, 2> X, std::span<const float, 2> Y, std::span<const float, 2> Z,
            std::span<const float, 3> G, float R1, float R2, int NL, std::span<const float> YL,
            std::span<const float> ZL, std::span<const float> /*TL*/, std::string_view MODE,
            std::span<const float, 2> XIR, std::span<const float, 12> ED, float RESOL, int& STATUS) {
  STATUS = 0;
  const bool pipe = R1 > 0.0f;
  if (!pipe &&
      (NL < 1 || YL.size() < 2 * static_cast<std::size_t>(NL) || ZL.size() < 2 * static_cast<std::size_t>(NL))) {
    MSGPUT("YXDBED called for a beam without outline lines.");
    MSGUSE(0);
    MSGSYS("YXDBED");
  }
  Vec ax{X[1] - X[0], Y[1] - Y[0], Z[1] - Z[0]};
  const float L = Norm(ax);
  // Has to come before the divisions by L and lambda further down; STATUS stays 0.
  if (!(L > 0.0f)) return;  // a piece of no length has no surface
  Normalised(ax);
  // The guide sets the local z direction: axis (1,0,0) and G (0,0,1) give ay (0,1,0) and az
  // (0,0,1). G need not be square to the axis, since only its part across it counts.
  Vec ay = Cross(Vec{G[0], G[1], G[2]}, ax);
  if (!Normalised(ay)) {
    // A guide along the axis orients nothing: any axis across it will do.
    ay = Cross(std::fabs(ax[2]) < 0.9f ? Vec{0, 0, 1} : Vec{1, 0, 0}, ax);
    Normalised(ay);
  }
  Vec az = Cross(ax, ay);
  Normalised(az);
  // The end displacements in local axes: R transposed times ED.
  std::array<float, 12> le{};
  for (std::size_t c = 0; c < 4; ++c) {
    // ED holds four vectors of three components, and each is projected on the three axes in turn.
    const float* e = &ED[3 * c];
    le[3 * c] = ax[0] * e[0] + ax[1] * e[1] + ax[2] * e[2];
    le[3 * c + 1] = ay[0] * e[0] + ay[1] * e[1] + ay[2] * e[2];
    le[3 * c + 2] = az[0] * e[0] + az[1] * e[1] + az[2] * e[2];
  }

  const YxSweepLayout layout = YxSweepCounts(R1, R2, NL, YL, ZL, L, RESOL);
  const int nsphi = layout.nsphi;
  std::vector<float> py(2 * static_cast<std::size_t>(nsphi)), pz(py.size());
  float taper = 0.0f;
  const bool tapered = pipe && R2 > 0.0f;
  if (pipe) {
    if (tapered) taper = (R1 - R2) / L;
    // A tapered pipe keeps a unit circle here, because its radius is applied station by station as
    // rho; a straight one takes R1 now and rho stays 1.
    const float scale = tapered ? 1.0f : R1;
    const float step = 2.0f * kSinglePi / static_cast<float>(nsphi);
    float phi = 0.0f;
    for (std::size_t k = 0; k < static_cast<std::size_t>(nsphi); ++k) {
      // Each line stores both its ends, like an outline. With 12 lines each spans 30 degrees, the
      // first starting on local z.
      py[2 * k] = scale * std::sin(phi), py[2 * k + 1] = scale * std::sin(phi + step);
      pz[2 * k] = scale * std::cos(phi), pz[2 * k + 1] = scale * std::cos(phi + step);
      phi += step;
    }
  } else {
    std::copy_n(YL.begin(), py.size(), py.begin());
    std::copy_n(ZL.begin(), pz.size(), pz.begin());
  }

  const std::vector<float> stations = YxSweepStations(L, layout.size, layout.npx);
  const float xi1 = XIR[0], xi2 = XIR[1];
  // A piece whose ends lie at one natural coordinate stays there.
  const bool same = xi2 == xi1;
  // lambda is the length that a natural range of 2 would have at this scale. A piece of length 3
  // from 0 to 1 gives 6, and x = 3 leads back to 0 + (3 / 6) * 2 = 1.
  const float lambda = same ? L : L / ((xi2 - xi1) * 0.5f);
  auto xiAt = [&](float x) { return same ? xi1 : xi1 + (x / lambda) * 2.0f; };
  std::array<float, 6> u = LocalDisplacement(xi1, lambda, MODE, le);
  float x = 0.0f;
  const Vec origin{X[0], Y[0], Z[0]};
  auto global = [&](float lx, float ly, float lz, float& gx, float& gy, float& gz) {
    gx = origin[0] + ax[0] * lx + ay[0] * ly + az[0] * lz;
    gy = origin[1] + ax[1] * lx + ay[1] * ly + az[1] * lz;
    gz = origin[2] + ax[2] * lx + ay[2] * ly + az[2] * lz;
  };
  for (int j = 1; j <= layout.npx; ++j) {
    const float x0 = x;
    // The section at the end of one step starts the next, so neighbouring strips share their
    // corners without a gap.
    const std::array<float, 6> u0 = u;
    x = stations[static_cast<std::size_t>(j)];
    u = LocalDisplacement(xiAt(x), lambda, MODE, le);
    const float c0 = std::cos(u0[3]), s0 = std::sin(u0[3]), c1 = std::cos(u[3]), s1 = std::sin(u[3]);
    for (std::size_t k = 0; k < static_cast<std::size_t>(nsphi); ++k) {
      float rho0 = 1.0f, rho1 = 1.0f, q = 0.0f;
      const float dy = std::fabs(py[2 * k + 1] - py[2 * k]), dz = std::fabs(pz[2 * k + 1] - pz[2 * k]);
      if (tapered) {
        // R1 0.3, R2 0.1 and length 4 give a taper of 0.05, so the radius halfway is 0.2.
        rho0 = R1 - taper * x0;
        rho1 = R1 - taper * x;
        const float m = std::min(rho0, rho1);
        q = std::sqrt((dy * m) * (dy * m) + (dz * m) * (dz * m));
      } else {
        q = std::sqrt(dy * dy + dz * dz);
      }
      // A profile line whose ends coincide would give a strip without area. For a taper the length
      // is judged at the narrower end.
      if (q == 0.0f) continue;
      // Corner (station, profile point): the point turned by the twist,
      // scaled, moved by the transverse displacements.
      auto corner = [&](float xs, const std::array<float, 6>& us, float c, float s, float rho, std::size_t p,
                        std::size_t n) {
        const float y = py[p], z = pz[p];
        float gx = 0, gy = 0, gz = 0;
        // A quarter turn takes profile point (1, 0) to (0, 1). The twist and radius act about the
        // undisplaced axis, so they must come before the displacements are added.
        global(xs + us[0], (y * c - z * s) * rho + us[1], (z * c + y * s) * rho + us[2], gx, gy, gz);
        return std::array<float, 4>{gx, gy, gz, static_cast<float>(n)};
      };
      const std::array<std::array<float, 4>, 4> corners = {
          corner(x0, u0, c0, s0, rho0, 2 * k, 0), corner(x0, u0, c0, s0, rho0, 2 * k + 1, 1),
          corner(x, u, c1, s1, rho1, 2 * k + 1, 2), corner(x, u, c1, s1, rho1, 2 * k, 3)};
      std::array<float, 4> gx{}, gy{}, gz{};
      for (std::size_t i = 0; i < 4; ++i) gx[i] = corners[i][0], gy[i] = corners[i][1], gz[i] = corners[i][2];
      int32_t st = 0;
      YxDrawingRoutines().polygon(ID, 0, {}, gx, gy, gz, 4, 1, st);
      // Strips already drawn stay in the display; only the rest of the piece is given up.
      if (st == -1) {
        STATUS = -1;
        return;
      }
    }
  }
}

}  // namespace korvel
