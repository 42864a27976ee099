/*
 * Computes a consistent set of hydrodynamic data for a floating box: mass, restoring, added mass
 * and damping from closed formulas, wave forces integrated over wetted panels, and the motions
 * they give. MakeBarge rounds the coefficients, forces and motions to the printed seven digits and
 * scales them back, so memory and files hold the same numbers. WriteBargeSet writes that result as
 * text files, AsHydroSpec wraps it in callbacks, and ResolveAgainstMotions, which needs the files
 * on disk, solves the motions again from them. Forces and motions lie in flat lists, by period and
 * then heading.
 */
#include "tools/wamitgen/wamit_generator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <numbers>
#include <sstream>

namespace korvel::wamitgen {

namespace {

using cd = std::complex<double>;
constexpr double kPi = std::numbers::pi;

// A value as a 7-digit E-format field prints it, and back.
std::string E(double v) {
  // The width leaves a blank even before a negative number with a two-digit exponent, so fields
  // can be joined without separators: 12.5 becomes two blanks and 1.250000E+01.
  char b[32];
  std::snprintf(b, sizeof b, "%14.6E", v);
  return b;
}
// Rounds through the text itself, so the result is the very double a reader parses from the file:
// 1.23456789 comes back as 1.234568.
double Printed(double v) { return std::strtod(E(v).c_str(), nullptr); }

// The frequency of a period as the reader forms it (single precision).
double Omega(double period) { return static_cast<double>(2.0f * 3.1415927f / static_cast<float>(period)); }

bool Trans(int i) { return i < 3; }  // 0-based mode

// Column-major storage: (1, 3) is element 1 + 18 = 19. Both indices must be 0 to 5.
double& At(Matrix6& m, int i, int j) { return m[static_cast<std::size_t>(i + 6 * j)]; }

// Corners run in order around the panel, so v[0]-v[2] and v[1]-v[3] are the diagonals. The
// direction of travel sets the sign of the normal.
struct Panel {
  std::array<std::array<double, 3>, 4> v;
};

// The wetted panels of the box, each with its normal out of the body.
std::vector<Panel> Panels(const BargeSet& s) {
  // Nothing covers the waterplane at z = 0. The count is nx * ny + 2 * nz * (nx + ny): 10 by 4 by
  // 3 gives 40 + 84 = 124.
  std::vector<Panel> out;
  const double L = s.length, B = s.beam, T = s.draught;
  const int nx = s.panelsX, ny = s.panelsY, nz = s.panelsZ;
  auto lin = [](double a, double b, int k, int n) { return a + (b - a) * k / n; };
  for (int i = 0; i < nx; ++i)
    for (int j = 0; j < ny; ++j) {
      const double x0 = lin(-L / 2, L / 2, i, nx), x1 = lin(-L / 2, L / 2, i + 1, nx);
      const double y0 = lin(-B / 2, B / 2, j, ny), y1 = lin(-B / 2, B / 2, j + 1, ny);
      out.push_back({{{{x0, y0, -T}, {x0, y1, -T}, {x1, y1, -T}, {x1, y0, -T}}}});  // normal -z
    }
  for (int i = 0; i < nx; ++i)
    for (int k = 0; k < nz; ++k) {
      const double x0 = lin(-L / 2, L / 2, i, nx), x1 = lin(-L / 2, L / 2, i + 1, nx);
      const double z0 = lin(-T, 0, k, nz), z1 = lin(-T, 0, k + 1, nz);
      out.push_back({{{{x0, B / 2, z0}, {x1, B / 2, z0}, {x1, B / 2, z1}, {x0, B / 2, z1}}}});      // +y
      out.push_back({{{{x0, -B / 2, z0}, {x0, -B / 2, z1}, {x1, -B / 2, z1}, {x1, -B / 2, z0}}}});  // -y
    }
  for (int j = 0; j < ny; ++j)
    for (int k = 0; k < nz; ++k) {
      const double y0 = lin(-B / 2, B / 2, j, ny), y1 = lin(-B / 2, B / 2, j + 1, ny);
      const double z0 = lin(-T, 0, k, nz), z1 = lin(-T, 0, k + 1, nz);
      out.push_back({{{{L / 2, y0, z0}, {L / 2, y0, z1}, {L / 2, y1, z1}, {L / 2, y1, z0}}}});      // +x
      out.push_back({{{{-L / 2, y0, z0}, {-L / 2, y1, z0}, {-L / 2, y1, z1}, {-L / 2, y0, z1}}}});  // -x
    }
  return out;
}

std::array<double, 3> Sub(const std::array<double, 3>& a, const std::array<double, 3>& b) {
  return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
std::array<double, 3> Cross(const std::array<double, 3>& a, const std::array<double, 3>& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// The incident-wave pressure (rho g A = 1) at a point.
cd Pressure(double k, double beta, const std::array<double, 3>& p) {
  // exp(kz) is the deep-water decay, with z = 0 at the still surface and negative below. The minus
  // sign in the phase goes with the time factor exp(i w t), which Motions also assumes in its +i w
  // b term; the two signs must change together.
  return std::exp(k * p[2]) * std::exp(cd(0.0, -k * (p[0] * std::cos(beta) + p[1] * std::sin(beta))));
}

// The Froude-Krylov force per rho g A: -integral of p n dS (n out of the body).
Vector6 FroudeKrylov(const std::vector<Panel>& panels, double k, double beta) {
  Vector6 f{};
  // Gauss points at plus and minus 0.577 with unit weights, two in each direction. Panels must
  // stay small against the wavelength for this to be accurate.
  const double g = 1.0 / std::sqrt(3.0);
  for (const Panel& pn : panels) {
    const auto& v = pn.v;
    // The unit normal and the area of the (plane) panel.
    const std::array<double, 3> c = Cross(Sub(v[2], v[0]), Sub(v[3], v[1]));
    // The cross product of the diagonals has twice the panel's area as its length: a 2 by 3
    // rectangle gives 12, so area 6. A panel of zero area would divide by zero below, so length,
    // beam and draught must be nonzero.
    const double twice = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
    const std::array<double, 3> n{c[0] / twice, c[1] / twice, c[2] / twice};
    const double area = twice / 2.0;
    for (double s : {-g, g})
      for (double t : {-g, g}) {
        const double a = (1 - s) * (1 - t) / 4, b = (1 + s) * (1 - t) / 4, cc = (1 + s) * (1 + t) / 4,
                     d = (1 - s) * (1 + t) / 4;
        std::array<double, 3> p{};
        for (int q = 0; q < 3; ++q) p[q] = a * v[0][q] + b * v[1][q] + cc * v[2][q] + d * v[3][q];
        // The map from the square of side 2 to a rectangular panel has the constant Jacobian area
        // / 4, so the four samples share the area equally.
        const cd pw = Pressure(k, beta, p) * (area / 4.0);
        // Moments are about the origin, amidships in the waterplane, the point the mass and
        // restoring matrices also refer to.
        const std::array<double, 3> r = Cross(p, n);
        for (int q = 0; q < 3; ++q) {
          f[static_cast<std::size_t>(q)] -= pw * n[q];
          f[static_cast<std::size_t>(q + 3)] -= pw * r[q];
        }
      }
  }
  return f;
}

// Dimensional added mass and damping of the box at W: smooth in W,
// symmetric, coupled 1-3-5 and 2-4-6.
void Hydro(const BargeSet& s, const Matrix6& mass, double w, Matrix6& a, Matrix6& b, double sOverride = -1.0) {
  Matrix6 mm = mass;
  const double m = mm[0], ixx = At(mm, 3, 3), iyy = At(mm, 4, 4), izz = At(mm, 5, 5);
  const double L = s.length, T = s.draught;
  // q is 1 at w = 0 and tends to 0 at high frequency. The override sets it directly, which gives
  // MakeBarge the infinite-frequency limit without an infinite w.
  const double q = sOverride >= 0.0 ? sOverride : 1.0 / (1.0 + w * w);
  // Damping is zero at w = 0, peaks at w = 1 (0.368) and fades at high frequency.
  const double e = w * std::exp(-w);
  a.fill(0.0);
  b.fill(0.0);
  auto sym = [](Matrix6& x, int i, int j, double v) { At(x, i, j) = At(x, j, i) = v; };
  // At w = 1, q is 0.5 and this term is 0.05 * 1.5 = 0.075 of the mass. Pairs not set here stay
  // exactly 0, which lets the .1 writer leave them out.
  sym(a, 0, 0, 0.05 * m * (1 + q));
  sym(a, 1, 1, 0.8 * m * (1 + 0.5 * q));
  sym(a, 2, 2, 1.0 * m * (1 + 0.3 * q));
  sym(a, 3, 3, 0.2 * ixx * (1 + q));
  sym(a, 4, 4, 0.9 * iyy * (1 + 0.4 * q));
  sym(a, 5, 5, 0.5 * izz * (1 + q));
  sym(a, 0, 2, 0.004 * m * q);
  sym(a, 0, 4, 0.02 * m * L * q);
  sym(a, 2, 4, 0.01 * m * L * q);
  sym(a, 1, 3, -0.05 * m * T * q);
  sym(a, 1, 5, 0.01 * m * L * q);
  sym(a, 3, 5, 0.002 * ixx * q);
  sym(b, 0, 0, 0.02 * m * e);
  sym(b, 1, 1, 0.3 * m * e);
  sym(b, 2, 2, 0.6 * m * e);
  sym(b, 3, 3, 0.05 * ixx * e);
  sym(b, 4, 4, 0.4 * iyy * e);
  sym(b, 5, 5, 0.2 * izz * e);
  sym(b, 0, 2, 0.002 * m * e);
  sym(b, 0, 4, 0.01 * m * L * e);
  sym(b, 2, 4, 0.005 * m * L * e);
  sym(b, 1, 3, -0.02 * m * T * e);
  sym(b, 1, 5, 0.004 * m * L * e);
  sym(b, 3, 5, 0.001 * ixx * e);
}

// The matrix factor of (i, j) (0-based) divided out of a dimensional value:
// L^3, L^4 or L^5 by the number of rotational modes.
double MatrixPower(const BargeSet& s, int i, int j) {
  // Surge-surge gives 3, surge-pitch 4 and pitch-pitch 5; with ulen 10 the surge-pitch divisor is
  // 10000.
  const int k = 3 + (Trans(i) ? 0 : 1) + (Trans(j) ? 0 : 1);
  return std::pow(s.ulen, k);
}

// Solves S x = f by Gaussian elimination with partial pivoting.
Vector6 Solve(std::array<cd, 36> a, Vector6 f) {
  auto at = [&](int i, int j) -> cd& { return a[static_cast<std::size_t>(i + 6 * j)]; };
  for (int k = 0; k < 6; ++k) {
    // The largest remaining entry of the column becomes the pivot. It is not tested for zero, so
    // the matrix must be nonsingular; that rules out w = 0, where surge has no restoring term to
    // hold it.
    int p = k;
    for (int i = k + 1; i < 6; ++i)
      if (std::abs(at(i, k)) > std::abs(at(p, k))) p = i;
    for (int j = 0; j < 6; ++j) std::swap(at(k, j), at(p, j));
    std::swap(f[static_cast<std::size_t>(k)], f[static_cast<std::size_t>(p)]);
    for (int i = k + 1; i < 6; ++i) {
      const cd m = at(i, k) / at(k, k);
      for (int j = k; j < 6; ++j) at(i, j) -= m * at(k, j);
      f[static_cast<std::size_t>(i)] -= m * f[static_cast<std::size_t>(k)];
    }
  }
  Vector6 x{};
  for (int i = 5; i >= 0; --i) {
    cd v = f[static_cast<std::size_t>(i)];
    for (int j = i + 1; j < 6; ++j) v -= at(i, j) * x[static_cast<std::size_t>(j)];
    x[static_cast<std::size_t>(i)] = v / at(i, i);
  }
  return x;
}

Vector6 Motions(const Matrix6& mass, const Matrix6& res, const Matrix6& a, const Matrix6& b, double w,
                const Vector6& f) {
  std::array<cd, 36> s{};
  // The equation of motion for exp(i w t). All inputs are dimensional, so printed values must be
  // scaled back before they come here.
  for (std::size_t t = 0; t < 36; ++t) s[t] = cd(-w * w * (mass[t] + a[t]) + res[t], w * b[t]);
  return Solve(s, f);
}

// Components far below the largest of their condition are written as 0:
// a symmetric body's cancelled terms carry no digits worth printing.
Vector6 Clean(Vector6 v) {
  // One threshold serves all six components, applied to real and imaginary parts separately: with
  // a largest magnitude of 5, a part below 5e-9 becomes 0.
  double big = 0.0;
  for (const cd& c : v) big = std::max(big, std::abs(c));
  for (cd& c : v) {
    if (std::abs(c.real()) < 1e-9 * big) c.real(0.0);
    if (std::abs(c.imag()) < 1e-9 * big) c.imag(0.0);
  }
  return v;
}

cd PrintedComplex(cd c) { return {Printed(c.real()), Printed(c.imag())}; }

std::string ComplexLine(double period, double heading, int mode, cd v) {
  // The test also catches a negative zero, which Printed can return and for which arg could give
  // 180 degrees.
  const double phase = (v == cd(0.0, 0.0)) ? 0.0 : std::arg(v) * 180.0 / kPi;
  char b[160];
  std::snprintf(b, sizeof b, "%s%s%6d%s%s%s%s", E(period).c_str(), E(heading).c_str(), mode, E(std::abs(v)).c_str(),
                E(phase).c_str(), E(v.real()).c_str(), E(v.imag()).c_str());
  return b;
}

}  // namespace

// Modes count from 1 here, unlike in Trans. Multiplying a printed force by this gives the
// dimensional force per unit wave amplitude.
double ForceFactor(const BargeSet& s, int mode) { return s.density * s.gravity * std::pow(s.ulen, mode <= 3 ? 2 : 3); }
// Rotations are printed multiplied by ulen, so scaling back divides by it: with ulen 10, a printed
// 0.2 is 0.02 rad per unit amplitude.
double MotionFactor(const BargeSet& s, int mode) { return mode <= 3 ? 1.0 : 1.0 / s.ulen; }

Barge MakeBarge(const BargeSet& s) {
  Barge out;
  const double L = s.length, B = s.beam, T = s.draught, rho = s.density, g = s.gravity;
  // Heights are taken from the waterline, while kg counts from the keel: kg 6 at draught 4 gives
  // zg = 2 and zb = -2.
  const double vol = L * B * T, m = rho * vol, zg = s.kg - T, zb = -T / 2;
  At(out.mass, 0, 0) = At(out.mass, 1, 1) = At(out.mass, 2, 2) = m;
  At(out.mass, 3, 3) = m * (0.35 * B) * (0.35 * B);
  At(out.mass, 4, 4) = m * (0.25 * L) * (0.25 * L);
  At(out.mass, 5, 5) = m * (0.26 * L) * (0.26 * L);
  // The mass centre lies zg off the origin, which couples surge with pitch and, with the opposite
  // sign, sway with roll.
  At(out.mass, 0, 4) = At(out.mass, 4, 0) = m * zg;
  At(out.mass, 1, 3) = At(out.mass, 3, 1) = -m * zg;
  At(out.restoring, 2, 2) = rho * g * L * B;
  // Waterplane inertia plus buoyancy moment less weight moment. It is positive only when the box
  // is stable in roll; a high kg can turn it negative.
  At(out.restoring, 3, 3) = rho * g * L * B * B * B / 12.0 + rho * g * vol * zb - m * g * zg;
  At(out.restoring, 4, 4) = rho * g * B * L * L * L / 12.0 + rho * g * vol * zb - m * g * zg;

  const std::vector<Panel> panels = Panels(s);
  // The added mass as printed and multiplied out again.
  auto printedMatrix = [&](const Matrix6& dim, double w, bool damping, Matrix6& printed, Matrix6& again) {
    for (int i = 0; i < 6; ++i)
      for (int j = 0; j < 6; ++j) {
        // Damping is also divided by w, so w must not be 0 in that case. Scaling back with the
        // same f leaves only the rounding between dim and again.
        const double f = rho * MatrixPower(s, i, j) * (damping ? w : 1.0);
        const double p = Printed(dim[static_cast<std::size_t>(i + 6 * j)] / f);
        At(printed, i, j) = p;
        At(again, i, j) = p * f;
      }
  };
  {
    Matrix6 a0{}, a1{}, b0{}, dummy{};
    // The limits hold added mass only: the damping result is dropped, and the override makes the w
    // passed here irrelevant to it.
    Hydro(s, out.mass, 0.0, a0, b0, 1.0);
    printedMatrix(a0, 1.0, false, out.addedZero, dummy);
    Hydro(s, out.mass, 0.0, a1, b0, 0.0);
    printedMatrix(a1, 1.0, false, out.addedInfinite, dummy);
  }
  for (double period : s.periods) {
    // Periods must be positive. In the .1 file, -1 and 0 stand for the zero and infinite frequency
    // limits.
    const double w = Omega(period);
    out.frequencies.push_back(w);
    Matrix6 a{}, b{}, ap{}, bp{}, ad{}, bd{};
    Hydro(s, out.mass, w, a, b);
    printedMatrix(a, w, false, ap, ad);
    printedMatrix(b, w, true, bp, bd);
    out.addedPrinted.push_back(ap);
    out.dampingPrinted.push_back(bp);
    out.added.push_back(ad);
    out.damping.push_back(bd);
    // Deep-water dispersion, to match the decay in Pressure: w = 0.7 with g = 9.81 gives k of
    // about 0.05.
    const double k = w * w / g;
    for (double h : s.headings) {
      const Vector6 fk = FroudeKrylov(panels, k, h * kPi / 180.0);
      Vector6 fp{}, fd{};
      for (int i = 0; i < 6; ++i) {
        const double factor = ForceFactor(s, i + 1);
        fp[static_cast<std::size_t>(i)] = fk[static_cast<std::size_t>(i)] * (rho * g) / factor;
      }
      // Cleaning comes before rounding and scaling back, so the same zeros reach the file and the
      // motion solve. Here forces and moments are both dimensionless and can share one threshold.
      fp = Clean(fp);
      for (int i = 0; i < 6; ++i) {
        fp[static_cast<std::size_t>(i)] = PrintedComplex(fp[static_cast<std::size_t>(i)]);
        fd[static_cast<std::size_t>(i)] = fp[static_cast<std::size_t>(i)] * ForceFactor(s, i + 1);
      }
      // The motions from the forces as printed.
      const Vector6 x = Motions(out.mass, out.restoring, ad, bd, w, fd);
      Vector6 xp{}, xd{};
      for (int i = 0; i < 6; ++i)
        xp[static_cast<std::size_t>(i)] = x[static_cast<std::size_t>(i)] / MotionFactor(s, i + 1);
      xp = Clean(xp);
      for (int i = 0; i < 6; ++i) {
        xp[static_cast<std::size_t>(i)] = PrintedComplex(xp[static_cast<std::size_t>(i)]);
        xd[static_cast<std::size_t>(i)] = xp[static_cast<std::size_t>(i)] * MotionFactor(s, i + 1);
      }
      // With 3 headings, period 2 and heading 1, both from 0, is entry 2 * 3 + 1 = 7. complexFile
      // and the force callback index by this order, so the loops must keep it.
      out.forcePrinted.push_back(fp);
      out.force.push_back(fd);
      out.motionPrinted.push_back(xp);
      out.motion.push_back(xd);
    }
  }
  return out;
}

bool WriteBargeSet(const BargeSet& s, const std::string& base, std::string* error) {
  const Barge b = MakeBarge(s);
  auto fail = [&](const std::string& file) {
    if (error != nullptr) *error = "cannot write " + file;
    return false;
  };
  auto write = [&](const std::string& ext, const std::string& text) {
    std::ofstream f(base + ext, std::ios::binary | std::ios::trunc);
    f << text;
    // Closing flushes the buffer, so a late write error shows in the state tested next. After a
    // failure the files already written stay on disk.
    f.close();
    return static_cast<bool>(f) || fail(base + ext);
  };
  const std::size_t nh = s.headings.size();
  if (s.gdf) {
    std::ostringstream o;
    const std::vector<Panel> panels = Panels(s);
    o << s.title << "\n";
    o << E(s.ulen) << E(s.gravity) << "   ULEN GRAV\n";
    o << "     0     0   ISX  ISY\n";
    o << panels.size() << "\n";
    for (const Panel& p : panels)
      for (const auto& v : p.v) o << E(v[0]) << E(v[1]) << E(v[2]) << "\n";
    if (!write(".gdf", o.str())) return false;
  }
  if (s.one) {
    std::ostringstream o;
    auto matrix = [&](double period, const Matrix6* a, const Matrix6* d) {
      for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 6; ++j) {
          const double av = (*a)[static_cast<std::size_t>(i + 6 * j)];
          const double dv = d != nullptr ? (*d)[static_cast<std::size_t>(i + 6 * j)] : 0.0;
          // A pair that is absent from the file means 0, which is how ResolveAgainstMotions reads
          // it.
          if (av == 0.0 && dv == 0.0) continue;
          char line[96];
          std::snprintf(line, sizeof line, "%s%6d%6d%s", E(period).c_str(), i + 1, j + 1, E(av).c_str());
          o << line;
          // Lines of the two limit matrices have no damping column, so they hold four numbers
          // instead of five.
          if (d != nullptr) o << E(dv);
          o << "\n";
        }
    };
    if (s.zeroAndInfinite) {
      matrix(-1.0, &b.addedZero, nullptr);
      matrix(0.0, &b.addedInfinite, nullptr);
    }
    for (std::size_t p = 0; p < s.periods.size(); ++p) matrix(s.periods[p], &b.addedPrinted[p], &b.dampingPrinted[p]);
    if (!write(".1", o.str())) return false;
  }
  auto complexFile = [&](const std::vector<Vector6>& v) {
    std::ostringstream o;
    for (std::size_t p = 0; p < s.periods.size(); ++p)
      for (std::size_t h = 0; h < nh; ++h)
        for (int i = 0; i < 6; ++i)
          o << ComplexLine(s.periods[p], s.headings[h], i + 1, v[p * nh + h][static_cast<std::size_t>(i)]) << "\n";
    return o.str();
  };
  if (s.two && !write(".2", complexFile(b.forcePrinted))) return false;
  if (s.three && !write(".3", complexFile(b.forcePrinted))) return false;
  if (s.four && !write(".4", complexFile(b.motionPrinted))) return false;
  if (s.fieldPoints + s.freeSurfacePoints > 0) {
    std::ostringstream o, c;
    std::vector<std::array<double, 3>> pts;
    // A row 2 outside the +y side, at the midpoints of equal steps, with depths cycling through 1,
    // 2 and 3: length 100 and 4 points start at x = -37.5.
    for (int k = 0; k < s.fieldPoints; ++k)
      pts.push_back({-s.length / 2 + s.length * (k + 0.5) / s.fieldPoints, s.beam / 2 + 2.0, -1.0 - k % 3});
    for (int k = 0; k < s.freeSurfacePoints; ++k) pts.push_back({s.length / 2 + 5.0 + 0.5 * k, 0.0, 0.0});
    // Only field points are listed with coordinates. Free-surface points follow them in pts, so
    // their numbers in the .6 file start at fieldPoints + 1.
    for (std::size_t k = 0; k < static_cast<std::size_t>(s.fieldPoints); ++k) {
      char line[96];
      std::snprintf(line, sizeof line, "%6d%s%s%s", static_cast<int>(k) + 1, E(pts[k][0]).c_str(), E(pts[k][1]).c_str(),
                    E(pts[k][2]).c_str());
      c << line << "\n";
    }
    for (std::size_t p = 0; p < s.periods.size(); ++p)
      for (std::size_t h = 0; h < nh; ++h)
        for (std::size_t k = 0; k < pts.size(); ++k) {
          const double w = Omega(s.periods[p]);
          const cd v = Pressure(w * w / s.gravity, s.headings[h] * kPi / 180.0, pts[k]);
          o << ComplexLine(s.periods[p], s.headings[h], static_cast<int>(k) + 1, v) << "\n";
        }
    if (!write(".6", o.str()) || !write(".fpt", c.str())) return false;
  }
  return true;
}

namespace {

// The lines of a written file as numbers.
bool ReadNumbers(const std::string& path, std::vector<std::vector<double>>& lines) {
  std::ifstream f(path);
  if (!f) return false;
  std::string line;
  while (std::getline(f, line)) {
    std::istringstream is(line);
    std::vector<double> v;
    // Reading stops at the first token that is not a number, so trailing words are ignored and a
    // line of plain text is dropped.
    double x = 0.0;
    while (is >> x) v.push_back(x);
    if (!v.empty()) lines.push_back(v);
  }
  return true;
}

}  // namespace

double ResolveAgainstMotions(const BargeSet& s, const std::string& base) {
  const Barge b = MakeBarge(s);
  std::vector<std::vector<double>> one, forces, motions;
  // The .1 and .4 files are required, with .3 or .2 for the forces. A real result is never
  // negative, so -1 marks a file that could not be opened.
  if (!ReadNumbers(base + ".1", one) || !ReadNumbers(base + (s.three ? ".3" : ".2"), forces) ||
      !ReadNumbers(base + ".4", motions))
    return -1.0;
  const double rho = s.density;
  double worst = 0.0;
  for (std::size_t p = 0; p < s.periods.size(); ++p) {
    const double w = Omega(s.periods[p]);
    Matrix6 a{}, d{};
    for (const auto& l : one) {
      // The size test drops the four-number limit lines. Periods, like headings below, are matched
      // by exact equality, so they must survive seven-digit printing, as 8.5 does.
      if (l.size() < 5 || l[0] != s.periods[p]) continue;
      const int i = static_cast<int>(l[1]) - 1, j = static_cast<int>(l[2]) - 1;
      At(a, i, j) = l[3] * rho * MatrixPower(s, i, j);
      At(d, i, j) = l[4] * rho * w * MatrixPower(s, i, j);
    }
    for (double h : s.headings) {
      Vector6 f{}, x4{};
      for (const auto& l : forces)
        if (l.size() >= 7 && l[0] == s.periods[p] && l[1] == h)
          f[static_cast<std::size_t>(l[2] - 1)] = cd(l[5], l[6]) * ForceFactor(s, static_cast<int>(l[2]));
      for (const auto& l : motions)
        if (l.size() >= 7 && l[0] == s.periods[p] && l[1] == h)
          x4[static_cast<std::size_t>(l[2] - 1)] = cd(l[5], l[6]) * MotionFactor(s, static_cast<int>(l[2]));
      const Vector6 x = Motions(b.mass, b.restoring, a, d, w, f);
      for (int kind = 0; kind < 2; ++kind) {
        // Translations and rotations differ in units, so each group is measured against its own
        // largest motion: a deviation of 0.001 against 2 counts as 0.0005.
        double big = 0.0, diff = 0.0;
        for (int i = 3 * kind; i < 3 * kind + 3; ++i) {
          big = std::max(big, std::abs(x4[static_cast<std::size_t>(i)]));
          diff = std::max(diff, std::abs(x[static_cast<std::size_t>(i)] - x4[static_cast<std::size_t>(i)]));
        }
        if (big > 0.0) worst = std::max(worst, diff / big);
      }
    }
  }
  return worst;
}

HydroSpec AsHydroSpec(const BargeSet& s) {
  const Barge b = MakeBarge(s);
  HydroSpec spec;
  spec.gravity = static_cast<float>(s.gravity);
  spec.density = static_cast<float>(s.density);
  for (double h : s.headings) spec.headingsDeg.push_back(static_cast<float>(h));
  for (double w : b.frequencies) spec.frequencies.push_back(static_cast<float>(w));
  HydroBody body;
  body.number = 1;
  body.cleng = static_cast<float>(s.ulen);
  body.mass = b.mass;
  body.restoring = b.restoring;
  body.writeAnchoring = false;
  body.writeViscous = false;
  const std::vector<double> freqs = b.frequencies;
  // Picks the nearest frequency, so a w that has been through single precision still finds its
  // entry. There must be at least one period; a tie goes to the earlier one.
  auto index = [freqs](double w) {
    std::size_t best = 0;
    for (std::size_t k = 1; k < freqs.size(); ++k)
      if (std::abs(freqs[k] - w) < std::abs(freqs[best] - w)) best = k;
    return best;
  };
  // The callbacks capture copies, so they stay usable after b and s are gone.
  body.added = [b, index](double w) { return b.added[index(w)]; };
  body.potential = [b, index](double w) { return b.damping[index(w)]; };
  const std::vector<double> heads = s.headings;
  body.force = [b, index, heads](double w, double beta) {
    std::size_t h = 0;
    // beta is in radians and the stored headings in degrees, hence the conversion and the
    // tolerance. A beta that matches none gets the first heading.
    for (std::size_t k = 0; k < heads.size(); ++k)
      if (std::abs(heads[k] * kPi / 180.0 - beta) < 1e-6) h = k;
    return b.force[index(w) * heads.size() + h];
  };
  spec.bodies.push_back(std::move(body));
  return spec;
}

}  // namespace korvel::wamitgen
