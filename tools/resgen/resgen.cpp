// korvel_resgen: writes a results interface file through the record layer's
// writing road (FDEF73, PTAB73, PRES73, CLOS73), formatted (.VKT) or
// unformatted (.VKU) by the name's extension; FILE OPEN brings either into a
// direct-access file through the conversion road.
//
//   korvel_resgen PANEL.VKT            the bundled example (below); PANEL.VKB
//                                      writes it as a direct-access file
//                                      through the results-file builder
//   korvel_resgen --bench BENCH.VKU    the benchmark model: 10^5 shell
//                                      elements and nodes, 240 load cases,
//                                      no stress records
//   korvel_resgen --grid NX NY B.VKB   the benchmark model with NX x NY
//                                      shells
//   korvel_resgen --panel NX NY P.VKB  the example's panel with NX x NY
//                                      plate shells (a results file
//                                      larger than the buffer pool)
//
// The example is a stiffened bottom panel of a ship's midship region: a
// plate of 4.0 m x 2.4 m (20 x 10 four-node shells of type 24, 14 mm,
// material 1, mild steel) with four longitudinal flat-bar stiffeners 0.48 m
// apart (webs 300 mm high, 2 x 20 shells each, 12 mm, material 2,
// high-tensile steel): 360 shells and 399 nodes. Named sets: "PLATE" and
// "WEBS". Load cases: 240 wave cases (12 headings 0, 30, ..., 330 degrees x
// 20 angular frequencies 0.20, 0.26, ..., 1.34 rad/s, unit wave amplitude,
// complex stresses), one static case (still water, real stresses) and one
// combination (still water + the head-sea case of 0.56 rad/s).
//
// Every stress of the file can be recomputed by hand from what follows.
// Stresses are in N/m^2 per metre of wave amplitude; a complex value
// c = re + i im stands for re cos(omega t) - im sin(omega t).
//
// Constants: rho = 1025 kg/m^3, g = 9.81 m/s^2, Poisson's ratio nu = 0.3.
// Hull: length L = 120 m, breadth B = 20 m, draught T = 7 m, depth D = 11 m,
// block coefficient Cb = 0.70; h = L/2, b = B/2. Ship axes: X forward from
// midship, Y to port from the centre line, z up from the keel.
// Panel axes: x = 0 .. 4 m along the stiffeners (the floors, the stiffeners'
// supports, at x = 0 and 4 m), y = 0 .. 2.4 m across, z up from the plate's
// mid-plane (the keel); X = 8 + x, Y = 2.8 + y (the panel's centre 10 m
// forward of midship and 4 m off the centre line). Stiffeners (webs) stand at
// y = 0.48, 0.96, 1.44, 1.92 m; the panel's edges y = 0 and 2.4 m are
// stiffener lines of the neighbouring panels.
//
// Section of the hull girder, from the classification societies' common
// minimum longitudinal strength standard (IACS Unified Requirement S7, the
// minimum midship section modulus W = 0.9 Cw L^2 B (Cb + 0.7) cm^3 with the
// wave coefficient Cw = 10.75 - ((300 - L)/100)^1.5 of Unified Requirement
// S11): Cw = 8.3350, W = 3.0246 m^3 at the bottom, neutral axis at
// z_na = 0.45 D = 4.95 m, moment of inertia I = W z_na = 14.972 m^4.
//
// Wave: heading beta (0 = following sea, the waves running along +X, 90 =
// from starboard, running along +Y), wave number k = omega^2 / g,
// kx = k cos beta, ky = k sin beta, depth decay E = exp(-k T), elevation
// exp(-i (kx X + ky Y)) at (X, Y). S(u) = sin(u)/u (1 at 0) and
// J(u) = (sin u - u cos u)/u^2 (0 at 0).
//
// 1. Wave bending moment at midship (sagging positive), the quasi-static
//    balance of a box-shaped hull on the wave with the pressure taken at the
//    draught (the Smith correction E) and scaled by the block coefficient,
//    as the rule wave bending moment of Unified Requirement S11 is:
//      M = Cb rho g B h^2 E S(ky b) G(|kx| h),
//      G(u) = sin(u)/(2u) + (cos(u) - 1)/u^2   (0 at u = 0; -0.2026 at pi, -0.2082 at its extreme u = 3.505),
//    real; it vanishes in long waves (the hull rides them) and in beam seas
//    and is largest, hogging, near a wave as long as the ship.
// 2. Net bottom pressure at (X, Y): the incident pressure at the draught
//    less the hydrostatic change of the hull's quasi-static heave, pitch and
//    roll (the least-squares plane of the wave over the water plane):
//      p = rho g (E exp(-i (kx X + ky Y)) - zeta - theta X - phi Y),
//      zeta = E S(kx h) S(ky b),
//      theta = -3 i E J(kx h) S(ky b) / h,  phi = -3 i E S(kx h) J(ky b) / b.
//    p (positive pressing the bottom inward, upwards) is taken at each
//    result point's own position.
// 3. Hull-girder stress at height z: sigma_h(z) = M (z_na - z) / I.
// 4. Stiffener bending, the stiffener with one spacing of plate (s = 0.48 m,
//    14 mm) and its web (300 mm x 12 mm) a beam clamped at the floors
//    (span l = 4 m) under the line load p s: xi = x / l,
//      M_s = p s l^2 / 12 (6 xi - 6 xi^2 - 1)   (-1/12 at the floors, 1/24 at mid span),
//      neutral axis z_s = A_w (h_w / 2) / (A_p + A_w) = 0.052326 m,
//      A_p = s t_p = 6.72e-3 m^2, A_w = h_w t_w = 3.6e-3 m^2,
//      I_s = A_p z_s^2 + s t_p^3 / 12 + t_w h_w^3 / 12 + A_w (h_w/2 - z_s)^2 = 7.9854e-5 m^4,
//      sigma_s(z) = M_s (z - z_s) / I_s.
// 5. Plate bending between stiffeners, a strip of span s clamped at the
//    stiffeners: eta = (y mod s) / s, m_p = p s^2 / 12 (6 eta - 6 eta^2 - 1),
//    sigma_b = 6 m_p / t_p^2 on the top (inner) surface, -sigma_b on the
//    bottom (outer, wetted) surface.
// Stresses in the element's axes at a result point (x, y, z):
//   plate (z = 0; f = -1 bottom surface, +1 top):
//     sigma-x = sigma_h(0) + sigma_s(0) + nu f sigma_b,  sigma-y = f sigma_b,  tau-xy = 0;
//   web (x along the panel, y up the web; z the point's height; the two
//   surfaces alike, the web being loaded in its plane):
//     sigma-x = sigma_h(z) + sigma_s(z),  sigma-y = 0,
//     tau-xy = p s l (1/2 - xi) / (h_w t_w)   (the stiffener's shear force dM_s/dx over the web).
//   Membrane part: sigma_h and sigma_s (and the web's shear); bending part:
//   the plate's f sigma_b terms.
// The static case: the hogging still-water moment M = -1.5e8 N m and the
// hydrostatic pressure p = rho g T on the bottom in the same formulas.
//
// Result points: ten per shell, as the fatigue check of type 24 reads them:
// on the bottom surface (the -normal side) corner node 1, corner node 2, the
// centre, corner node 4, corner node 3 (natural coordinates (-1,-1), (1,-1),
// (0,0), (-1,1), (1,1)), then the same five on the top surface; the centres
// (points 3 and 8) are never check points.
//
// Records written: IDENT; MISOSEL (two materials); GELTH (two
// thicknesses); GNODE, GCOORD per node; RDIELCOR (reference 1: the grid's
// natural coordinates, K -1 1, J -1 0 1, I -1 0 1); RDSTRESS (reference 1:
// the components 1, 2, 4 = sigma-x, sigma-y, tau-xy); per element GELMNT1,
// GELREF1 and RDPOINTS (alternative 1: type 24, ten points on a 2 x 3 x 3
// grid, 20303, K outer, I inner, the centre of each layer's middle row and
// the corners filled, each point with its global position, the surface
// t/2 off the mid-plane; one transformation, the element's direction
// cosines by rows); GSETMEMB and TDSETNAM per set; RDRESREF (words 2 the
// internal result case, 4 its reference number, 5 the load-case type, 0 for
// the static case) and TDRESREF per load case; RDRESCMB for the combination; RVSTRESS per load case and
// element: words 2 result case, 3 internal element number, 4 stress point
// alternative (1), 5 stress component definition (1), then per point 1..10
// per component sigma-x, sigma-y, tau-xy its real and imaginary part (the
// static case: its real value only).
#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <string_view>
#include <vector>

#include "foundation/numerics/constants.h"
#include "foundation/text/chars.h"
#include "foundation/utility/units.h"
#include "resfile/records/records.h"
#include "resfile/records/scratch.h"
#include "resfile/records/writer.h"
#include "resfile/storage/engine_state.h"
#include "resfile/storage/storage.h"
#include "resfile/builder/results_builder.h"

namespace {

using korvel::PRES73;
using korvel::PTAB73;

constexpr std::int32_t kPrintUnit = 41;
constexpr std::int32_t kOutputUnit = 42;
constexpr double kG = 9.81, kRho = 1025.0;

// The writer: one record at a time, word 1 (the length) added. On the
// writing road the records go out as they come; for a direct-access file
// (.VKB) they are gathered by type and laid down by the results-file
// builder, which writes the control sections a reader selects by.
class Writer {
 public:
  explicit Writer(bool direct) : direct_(direct) {}
  bool ok = true;
  korvel::ResultsFileSpec spec;

  void Put(std::string_view type, std::vector<float> words, std::vector<std::string> texts = {}) {
    if (direct_) {
      korvel::ResultsDataGroup& g = Group(type);
      if (!texts.empty()) {
        g.texts.resize(g.records.size());
        g.texts.push_back(std::move(texts));
      }
      g.records.push_back(std::move(words));
      return;
    }
    words.insert(words.begin(), static_cast<float>(words.size() + 1));
    std::int32_t nw = static_cast<std::int32_t>(words.size()), lrec = nw, ierr = 0;
    PRES73(type, nw, words, lrec, ierr);
    if (ierr < 0) Fail(type, ierr);
  }
  // A text record: reference, then the name line and one text line.
  void Text(std::string_view type, int ref, std::string_view name, std::string_view text) {
    const auto code = [](std::string_view t) {
      return 100.0f + static_cast<float>(std::min<std::size_t>(t.size(), 64));
    };
    std::vector<float> words{static_cast<float>(ref), code(name), code(text)};
    if (direct_) return Put(type, words, {std::string(name), std::string(text)});
    // Text items follow the words, each coded as the storage engine keeps
    // texts (a header word, then the characters four to a word).
    auto item = [&](std::string_view t) {
      std::string chars(t.substr(0, std::min<std::size_t>(t.size(), 64)));
      std::int32_t units[21] = {};
      std::int64_t nchar = 0, nw = 0;
      korvel::CNVT02(std::span<char>(chars), nchar, units, nw, 1);
      for (std::int64_t k = 0; k < nw; ++k) words.push_back(std::bit_cast<float>(units[k]));
    };
    item(name);
    item(text);
    Put(type, words);
  }
  // Declares a type the catalogue does not know, with its class.
  void Table(std::string_view type, std::vector<std::int32_t> extents, std::int32_t code) {
    classes_.push_back({std::string(type), code});
    if (direct_) return;
    std::int32_t ierr = 0;
    PTAB73(type, extents, code, ierr);
    if (ierr < 0) Fail(type, ierr);
  }

 private:
  korvel::ResultsDataGroup& Group(std::string_view type) {
    for (korvel::ResultsDataGroup& g : spec.groups)
      if (g.name == type) return g;
    std::int32_t code = 0;
    const std::int32_t position = korvel::FindRecordType(type);
    if (position > 0) code = korvel::RecordTypeClass(position);
    for (const auto& [name, c] : classes_)
      if (name == type) code = c;
    spec.groups.push_back({std::string(type), code, {}});
    return spec.groups.back();
  }
  void Fail(std::string_view type, std::int32_t ierr) {
    if (ok)
      std::fprintf(stderr, "korvel_resgen: writing %.*s failed, status %d\n", static_cast<int>(type.size()),
                   type.data(), ierr);
    ok = false;
  }
  bool direct_;
  std::vector<std::pair<std::string, std::int32_t>> classes_;
};

struct Model {
  struct Node {
    double x, y, z;
  };
  struct Element {
    int nodes[4];
    int material, thickness;  // material and GELTH numbers
    int set;                  // 1 plate, 2 stiffeners
    double xc, yc, zc;        // centroid
    int stiffener = -1;
  };
  std::vector<Node> nodes;
  std::vector<Element> elements;
};

// The stiffened panel: plate in z = 0, stiffener webs in planes y = const.
Model Panel(int nx, int ny, int stiffeners, int webRows) {
  Model m;
  const double lx = 4.0, ly = 2.4, web = 0.3;
  auto node = [&](double x, double y, double z) {
    m.nodes.push_back({x, y, z});
    return static_cast<int>(m.nodes.size());
  };
  std::vector<int> grid((nx + 1) * (ny + 1));
  for (int j = 0; j <= ny; ++j)
    for (int i = 0; i <= nx; ++i) grid[j * (nx + 1) + i] = node(lx * i / nx, ly * j / ny, 0.0);
  for (int j = 0; j < ny; ++j)
    for (int i = 0; i < nx; ++i) {
      const int a = grid[j * (nx + 1) + i];
      const int b = a + 1, c = grid[(j + 1) * (nx + 1) + i + 1], d = c - 1;
      m.elements.push_back({{a, b, c, d}, 1, 1, 1, lx * (i + 0.5) / nx, ly * (j + 0.5) / ny, 0.0});
    }
  // Webs stand on grid lines of the plate (every ny / (stiffeners + 1) rows).
  for (int s = 1; s <= stiffeners; ++s) {
    const int j = s * ny / (stiffeners + 1);
    std::vector<int> below(nx + 1);
    for (int i = 0; i <= nx; ++i) below[i] = grid[j * (nx + 1) + i];
    for (int r = 1; r <= webRows; ++r) {
      std::vector<int> row(nx + 1);
      for (int i = 0; i <= nx; ++i) row[i] = node(lx * i / nx, ly * j / ny, web * r / webRows);
      for (int i = 0; i < nx; ++i) {
        Model::Element e{{below[i], below[i + 1], row[i + 1], row[i]},
                         2,
                         2,
                         2,
                         lx * (i + 0.5) / nx,
                         ly * j / ny,
                         web * (r - 0.5) / webRows};
        e.stiffener = s;
        m.elements.push_back(e);
      }
      below = row;
    }
  }
  return m;
}

// A plain grid of NX x NY shells for the benchmark (no stiffeners).
Model Grid(int nx, int ny) {
  Model m;
  for (int j = 0; j <= ny; ++j)
    for (int i = 0; i <= nx; ++i) m.nodes.push_back({0.1 * i, 0.1 * j, 0.0});
  for (int j = 0; j < ny; ++j)
    for (int i = 0; i < nx; ++i) {
      const int a = j * (nx + 1) + i + 1;
      const int c = (j + 1) * (nx + 1) + i + 2;
      m.elements.push_back(
          {{a, a + 1, c, c - 1}, 1 + (i + j) % 2, 1, 1 + (i % 2), 0.1 * (i + 0.5), 0.1 * (j + 0.5), 0});
    }
  return m;
}

// Hull, panel and stiffener particulars of the transfer functions (the
// header of this file states every one of them and every formula).
constexpr double kL = 120.0, kB = 20.0, kT = 7.0, kD = 11.0, kCb = 0.70;
constexpr double kX0 = 10.0, kY0 = 4.0;         // panel centre, from midship and the centre line
constexpr double kPanelX = 4.0, kPanelY = 2.4;  // panel size
constexpr double kSpacing = 0.48, kSpan = 4.0;  // stiffener spacing, span between floors
constexpr double kPlateT = 0.014, kWebT = 0.012, kWebH = 0.3;
constexpr double kPoisson = 0.3;
constexpr double kStillWaterMoment = -1.5e8;  // N m, hogging
constexpr int kPoints = 10;                   // result points of a four-node shell

// Wave coefficient and the section modulus of the bottom (m^3), the neutral
// axis height and the moment of inertia of the midship section.
double WaveCoefficient() { return 10.75 - std::pow((300.0 - kL) / 100.0, 1.5); }
double BottomModulus() { return 0.9 * WaveCoefficient() * kL * kL * kB * (kCb + 0.7) * 1e-6; }
constexpr double kZna = 0.45 * kD;
double Inertia() { return BottomModulus() * kZna; }

// The stiffener with its plate flange of one spacing: neutral axis height
// above the plate's mid-plane and moment of inertia.
struct StiffenerSection {
  double zs, inertia;
};
StiffenerSection Stiffener() {
  const double ap = kSpacing * kPlateT, aw = kWebH * kWebT;
  const double zs = aw * 0.5 * kWebH / (ap + aw);
  const double inertia = ap * zs * zs + kSpacing * kPlateT * kPlateT * kPlateT / 12.0 +
                         kWebT * kWebH * kWebH * kWebH / 12.0 + aw * (0.5 * kWebH - zs) * (0.5 * kWebH - zs);
  return {zs, inertia};
}

// sin(u)/u and (sin u - u cos u)/u^2, with their limits at u = 0.
double Sinc(double u) { return std::fabs(u) < 1e-8 ? 1.0 : std::sin(u) / u; }
double J1(double u) { return std::fabs(u) < 1e-4 ? u / 3.0 : (std::sin(u) - u * std::cos(u)) / (u * u); }

// Vertical bending moment at midship per metre of wave amplitude (sagging
// positive): the net load of the box, the incident wave less what the
// hull's heave takes, taken about midship over the forward half.
double Moment(double omega, double beta) {
  const double k = omega * omega / kG, h = 0.5 * kL;
  const double u = std::fabs(k * std::cos(beta)) * h;
  const double shape = u < 1e-4 ? -u * u / 24.0 : std::sin(u) / (2.0 * u) + (std::cos(u) - 1.0) / (u * u);
  return kCb * kRho * kG * kB * h * h * std::exp(-k * kT) * Sinc(k * std::sin(beta) * 0.5 * kB) * shape;
}

// Net wave pressure on the bottom at ship coordinates (X, Y) per metre of
// wave amplitude: the incident pressure at the draught less the change of
// hydrostatic pressure of the hull's heave, pitch and roll.
std::complex<double> Pressure(double omega, double beta, double X, double Y) {
  const std::complex<double> i(0.0, 1.0);
  const double k = omega * omega / kG, h = 0.5 * kL, b = 0.5 * kB;
  const double kx = k * std::cos(beta), ky = k * std::sin(beta), decay = std::exp(-k * kT);
  const double heave = decay * Sinc(kx * h) * Sinc(ky * b);
  const std::complex<double> pitch = -3.0 * i * decay * J1(kx * h) * Sinc(ky * b) / h;
  const std::complex<double> roll = -3.0 * i * decay * Sinc(kx * h) * J1(ky * b) / b;
  return kRho * kG * (decay * std::exp(-i * (kx * X + ky * Y)) - heave - pitch * X - roll * Y);
}

// A result point: panel coordinates (x along the stiffeners, y across, z
// up from the plate's mid-plane) and its surface (-1 the bottom of the
// shell, +1 the top).
struct Point {
  double x, y, z;
  int surface;
};

// sigma-x, sigma-y, tau-xy at point P of a plate (PLATE) or web shell under
// the midship moment M and the net bottom pressure Pr at the point.
template <typename V>
std::array<V, 3> PointStress(bool plate, const Point& P, V M, V Pr) {
  const StiffenerSection st = Stiffener();
  const double xi = P.x / kSpan;
  const double spanShape = 6.0 * xi - 6.0 * xi * xi - 1.0;  // -1 at the floors, 0.5 at mid span
  const V hull = M * (kZna - P.z) / Inertia();
  const V stiffMoment = Pr * kSpacing * kSpan * kSpan / 12.0 * spanShape;
  const V stiff = stiffMoment * (P.z - st.zs) / st.inertia;
  if (plate) {
    const double eta = std::fmod(P.y, kSpacing) / kSpacing;
    const V plateMoment = Pr * kSpacing * kSpacing / 12.0 * (6.0 * eta - 6.0 * eta * eta - 1.0);
    const V bending = 6.0 * plateMoment / (kPlateT * kPlateT) * static_cast<double>(P.surface);
    return {hull + stiff + kPoisson * bending, bending, V(0.0)};
  }
  const V shear = Pr * kSpacing * kSpan * (0.5 - xi) / (kWebH * kWebT);
  return {hull + stiff, V(0.0), shear};
}

// The ten result points of shell E: on the bottom surface, then on the top,
// corner node 1, corner node 2, the centre, corner node 4, corner node 3
// (natural coordinates (-1,-1), (1,-1), (0,0), (-1,1), (1,1)); global
// positions, and the panel coordinates the stresses are evaluated at.
struct ResultPoints {
  std::array<std::array<double, 3>, kPoints> xyz;
  std::array<Point, kPoints> panel;
};
ResultPoints PointsOf(const Model& m, const Model::Element& e) {
  const bool plate = e.stiffener < 0;
  const double t = plate ? kPlateT : kWebT;
  // The shell's normal: +z for the plate, -y for a web (x along the
  // panel, y up the web).
  const std::array<double, 3> normal = plate ? std::array<double, 3>{0, 0, 1} : std::array<double, 3>{0, -1, 0};
  std::array<std::array<double, 3>, 5> mid{};
  const std::array<int, 5> corner = {0, 1, -1, 3, 2};
  for (int q = 0; q < 5; ++q) {
    if (corner[static_cast<std::size_t>(q)] < 0) {
      mid[static_cast<std::size_t>(q)] = {e.xc, e.yc, e.zc};
    } else {
      const Model::Node& n = m.nodes[static_cast<std::size_t>(e.nodes[corner[static_cast<std::size_t>(q)]] - 1)];
      mid[static_cast<std::size_t>(q)] = {n.x, n.y, n.z};
    }
  }
  ResultPoints r{};
  for (int p = 0; p < kPoints; ++p) {
    const int surface = p < 5 ? -1 : 1;
    const auto& c = mid[static_cast<std::size_t>(p % 5)];
    for (int a = 0; a < 3; ++a)
      r.xyz[static_cast<std::size_t>(p)][static_cast<std::size_t>(a)] =
          c[static_cast<std::size_t>(a)] + 0.5 * t * surface * normal[static_cast<std::size_t>(a)];
    r.panel[static_cast<std::size_t>(p)] = {c[0], c[1], c[2], surface};
  }
  return r;
}

// Complex stresses (sigma-x, sigma-y, tau-xy at each result point) of
// element E per metre of wave amplitude.
std::array<std::array<std::complex<double>, 3>, kPoints> WaveStress(const Model& m, const Model::Element& e,
                                                                    double omega, double beta) {
  const ResultPoints r = PointsOf(m, e);
  const std::complex<double> M = Moment(omega, beta);
  std::array<std::array<std::complex<double>, 3>, kPoints> s{};
  for (int p = 0; p < kPoints; ++p) {
    const Point& P = r.panel[static_cast<std::size_t>(p)];
    const std::complex<double> pr = Pressure(omega, beta, kX0 - 0.5 * kPanelX + P.x, kY0 - 0.5 * kPanelY + P.y);
    s[static_cast<std::size_t>(p)] = PointStress(e.stiffener < 0, P, M, pr);
  }
  return s;
}

struct Options {
  bool bench = false;
  int nx = 20, ny = 10;          // the panel's plate elements along and across
  int gridX = 400, gridY = 250;  // the benchmark model's shells along and across
  std::string path;
};

bool Write(const Options& o, Writer& w) {
  const Model m = o.bench ? Grid(o.gridX, o.gridY) : Panel(o.nx, o.ny, 4, 2);
  const int nn = static_cast<int>(m.nodes.size()), ne = static_cast<int>(m.elements.size());
  const int ndir = 12, nfreq = 20, nwave = ndir * nfreq;
  const int staticCase = nwave + 1, combination = nwave + 2, ncases = nwave + 2;

  w.Put("IDENT", {1, 1, 3});
  w.Put("MISOSEL", {1, 2.1e11f, 0.3f, 7850, 0, 1.2e-5f, 0, 0, 235e6f});
  w.Put("MISOSEL", {2, 2.06e11f, 0.3f, 7850, 0, 1.2e-5f, 0, 0, 355e6f});
  w.Put("GELTH", {1, static_cast<float>(kPlateT), 5});
  w.Put("GELTH", {2, static_cast<float>(kWebT), 5});
  for (int n = 1; n <= nn; ++n) {
    const Model::Node& p = m.nodes[n - 1];
    w.Put("GNODE", {static_cast<float>(1000 + n), static_cast<float>(n), 6, 0});
    w.Put("GCOORD", {static_cast<float>(n), static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)});
  }
  // The natural coordinates of the result-point grid, shared by every
  // shell: through the thickness (K) -1 and 1, in the plane (J and I) -1,
  // 0 and 1; and the one stress component list (sigma-x, sigma-y, tau-xy).
  w.Table("RDIELCOR", {1}, 1);
  w.Put("RDIELCOR", {1, 0, -1, 1, -1, 0, 1, -1, 0, 1});
  w.Table("RDSTRESS", {1}, 1);
  w.Put("RDSTRESS", {1, 3, 1, 2, 4});
  w.Table("RDPOINTS", {1, ne}, 2);
  for (int e = 1; e <= ne; ++e) {
    const Model::Element& el = m.elements[e - 1];
    // Ten result points on a 2 x 3 x 3 grid (K outer, I inner; -1 an empty
    // position): the corners and the centre of the bottom surface, then of
    // the top, each with its global position; then the one transformation
    // into the element's axes (x along the panel, y across it or up the
    // web, z the normal), row by row.
    std::vector<float> points{1, static_cast<float>(e), 1, 24, kPoints, 20303, 1, 0};
    const ResultPoints rp = PointsOf(m, el);
    const std::array<int, 9> layer = {1, -1, 2, -1, 3, -1, 4, -1, 5};
    for (int k = 0; k < 2; ++k)
      for (int n : layer) {
        if (n < 0) {
          points.push_back(-1);
          continue;
        }
        const int p = k * 5 + n;
        points.push_back(static_cast<float>(p));
        for (double c : rp.xyz[static_cast<std::size_t>(p - 1)]) points.push_back(static_cast<float>(c));
      }
    const std::array<float, 9> plate{1, 0, 0, 0, 1, 0, 0, 0, 1}, web{1, 0, 0, 0, 0, 1, 0, -1, 0};
    const auto& cosines = el.stiffener < 0 ? plate : web;
    points.insert(points.end(), cosines.begin(), cosines.end());
    w.Put("RDPOINTS", points);
    std::vector<float> words{static_cast<float>(5000 + e), static_cast<float>(e), 24, 0};
    for (int k : el.nodes) words.push_back(static_cast<float>(k));
    w.Put("GELMNT1", words);
    w.Put("GELREF1", {static_cast<float>(e), static_cast<float>(el.material), 0, 0, 0, 0, 0, 0,
                      static_cast<float>(el.thickness), 0, 0, 0});
    if (!w.ok) return false;
  }
  for (int set = 1; set <= 2; ++set) {
    std::vector<float> words{static_cast<float>(set), 1, 2, 0};
    for (int e = 1; e <= ne; ++e)
      if (m.elements[e - 1].set == set) words.push_back(static_cast<float>(e));
    // A record holds at most 1100 words: long sets continue in further parts.
    for (std::size_t first = 4, part = 1; first < words.size(); first += 1000, ++part) {
      std::vector<float> piece{static_cast<float>(set), static_cast<float>(part), 2, 0};
      piece.insert(piece.end(), words.begin() + static_cast<std::ptrdiff_t>(first),
                   words.begin() + static_cast<std::ptrdiff_t>(std::min(words.size(), first + 1000)));
      w.Put("GSETMEMB", piece);
    }
    w.Text("TDSETNAM", set, set == 1 ? "PLATE" : "WEBS", set == 1 ? "Bottom plating" : "Webs of the longitudinals");
  }

  // Load cases.
  w.Table("RDRESREF", {ncases}, 1);
  w.Table("RDRESCMB", {ncases}, 1);
  if (!o.bench) w.Table("RVSTRESS", {ncases, ne}, 2);
  auto omegaOf = [](int f) { return 0.2 + 0.06 * f; };
  for (int d = 0; d < ndir; ++d) {
    const double beta = d * 30.0 * korvel::kDoublePi / 180.0;
    for (int f = 0; f < nfreq; ++f) {
      const int irs = d * nfreq + f + 1;
      const double omega = omegaOf(f);
      w.Put("RDRESREF", {static_cast<float>(irs), static_cast<float>(irs), static_cast<float>(irs), 2, 1, 3, 5, 1,
                         static_cast<float>(beta), 6, 0, 1.0f, 7, 0, static_cast<float>(omega)});
      char name[16], text[80];
      std::snprintf(name, sizeof name, "D%03dW%02d", d * 30, f + 1);
      std::snprintf(text, sizeof text, "Wave heading %d deg, omega %.2f rad/s", d * 30, omega);
      w.Text("TDRESREF", irs, name, text);
      if (o.bench) continue;
      for (int e = 1; e <= ne; ++e) {
        const auto s = WaveStress(m, m.elements[e - 1], omega, beta);
        std::vector<float> words{static_cast<float>(irs), static_cast<float>(e), 1, 1};
        for (const auto& point : s)
          for (const auto& c : point)
            words.insert(words.end(), {static_cast<float>(c.real()), static_cast<float>(c.imag())});
        w.Put("RVSTRESS", words);
      }
      if (!w.ok) return false;
    }
  }
  w.Put("RDRESREF",
        {static_cast<float>(staticCase), static_cast<float>(staticCase), static_cast<float>(staticCase), 0, 0, 0});
  w.Text("TDRESREF", staticCase, "STILLWAT", "Still-water bending and hydrostatic pressure");
  if (!o.bench) {
    // A real load case: one value per component.
    const double pStill = kRho * kG * kT;
    for (int e = 1; e <= ne; ++e) {
      const Model::Element& el = m.elements[e - 1];
      const ResultPoints rp = PointsOf(m, el);
      std::vector<float> words{static_cast<float>(staticCase), static_cast<float>(e), 1, 1};
      for (const Point& P : rp.panel)
        for (double c : PointStress(el.stiffener < 0, P, kStillWaterMoment, pStill))
          words.push_back(static_cast<float>(c));
      w.Put("RVSTRESS", words);
    }
  }
  // The combination: still water and the head-sea case of the seventh
  // frequency (180 degrees, near the moment's peak).
  const int headSea = 6 * nfreq + 7;
  w.Put("RDRESREF",
        {static_cast<float>(combination), static_cast<float>(combination), static_cast<float>(combination), 100, 1, 0});
  w.Text("TDRESREF", combination, "COMB1", "Still water plus head sea, omega 0.56 rad/s");
  w.Put("RDRESCMB", {static_cast<float>(combination), 0, 2, static_cast<float>(staticCase), 1.0f, 0.0f,
                     static_cast<float>(headSea), 1.0f, 0.0f});

  return w.ok;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a == "--bench") {
      o.bench = true;
    } else if (a == "--grid" && i + 2 < argc) {
      // The benchmark model at another size: NX x NY shells (each at least
      // 1 and at most 1000).
      o.bench = true;
      o.gridX = std::clamp(std::atoi(argv[i + 1]), 1, 1000);
      o.gridY = std::clamp(std::atoi(argv[i + 2]), 1, 1000);
      i += 2;
    } else if (a == "--panel" && i + 2 < argc) {
      // A larger panel for the benchmarks: NX x NY plate elements (each at
      // least 1 and at most 1000), the webs on it as on the example's.
      o.nx = std::clamp(std::atoi(argv[i + 1]), 1, 1000);
      o.ny = std::clamp(std::atoi(argv[i + 2]), 1, 1000);
      i += 2;
    } else {
      o.path = a;
    }
  }
  if (o.path.size() < 5) {
    std::fprintf(stderr, "usage: korvel_resgen [--bench | --grid NX NY | --panel NX NY] FILE.VKB|FILE.VKT|FILE.VKU\n");
    return 2;
  }
  std::string ext = o.path.substr(o.path.size() - 4);
  for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const bool unformatted = ext == ".VKU", direct = ext == ".VKB";
  if (!unformatted && !direct && ext != ".VKT") {
    std::fprintf(stderr, "korvel_resgen: the file must end in .VKB, .VKT or .VKU\n");
    return 2;
  }
  if (direct) {
    Writer w(true);
    w.spec.superelement = 1;
    if (!Write(o, w) || !korvel::BuildResultsFile(w.spec, o.path)) {
      std::fprintf(stderr, "korvel_resgen: %s was not written whole\n", o.path.c_str());
      return 1;
    }
    return 0;
  }

  korvel::ResetStorageEngineState();
  korvel::ResetRecordLayerState();
  korvel::ResetRecordWritersState();
  korvel::ResetScratchState();
  korvel::UnitOpenSpec print;
  print.status = korvel::UnitStatus::Replace;
  if (korvel::UnitOpen(kPrintUnit, o.path + ".prt", print) != 0) return 1;
  korvel::EngineState().P(korvel::kParIW) = kPrintUnit;
  std::int64_t ncda = 20, nmdf = 1, nsf = 0, nwr = 0;
  const std::vector<std::int64_t> mnws(1, 1), units(1, 0), cd{81, 82};
  korvel::OPEN00(ncda, nmdf, nsf, nwr, {}, mnws, cd, units, {});
  korvel::ScratchSlotsStart(static_cast<int>(korvel::EngineState().cdArrays));

  korvel::UnitOpenSpec spec;
  spec.status = korvel::UnitStatus::Replace;
  if (unformatted) spec.form = korvel::UnitForm::Unformatted;
  if (korvel::UnitOpen(kOutputUnit, o.path, spec) != 0) {
    std::fprintf(stderr, "korvel_resgen: cannot create %s\n", o.path.c_str());
    return 1;
  }
  std::int32_t in = 0, out = kOutputUnit, ierr = 0;
  korvel::FDEF73(in, "DEFAULT", out, unformatted ? "UNFORMATTED" : "FORMATTED", 0, ierr);
  Writer w(false);
  bool ok = ierr >= 0 && Write(o, w);
  if (ok) {
    std::vector<float> iend{4, 0, 0, 0};
    std::int32_t lrec = 4;
    PRES73("IEND", 4, iend, lrec, ierr);
    ok = ierr >= 0;
  }
  std::int32_t closed = 0;
  korvel::CLOS73(0, closed);
  korvel::UnitClose(kOutputUnit);
  korvel::UnitClose(kPrintUnit, true);
  if (!ok) {
    std::fprintf(stderr, "korvel_resgen: %s was not written whole\n", o.path.c_str());
    return 1;
  }
  return 0;
}
