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
//
// The example is a stiffened bottom panel of a ship's midship section: a
// plate of 4.0 m x 2.4 m (20 x 10 four-node shells of type 24, 14 mm,
// material 1, mild steel) with four longitudinal flat-bar stiffeners 0.48 m
// apart (webs 300 mm high, 2 x 20 shells each, 12 mm, material 2,
// high-tensile steel): 360 shells and 399 nodes. Named sets: "PLATE" and "WEBS". Load
// cases: 240 wave cases (12 headings 0, 30, ..., 330 degrees x 20 angular
// frequencies 0.2 .. 1.34 rad/s, unit wave amplitude, complex stresses),
// one static case (still water) and one combination (static + the head-sea
// case nearest the peak).
//
// Transfer functions. The panel lies in the bottom of a box-like hull of
// length L = 120 m, breadth B = 20 m, draught T = 7 m, depth D = 11 m, with
// the panel's centre at x0 = 10 m forward of midship, y0 = 4 m off the
// centre line. With deep-water wave number k = omega^2 / g and heading beta
// (0 = following sea along +x):
//   - hull-girder vertical bending moment per unit wave amplitude
//       M(omega, beta) = 0.1 rho g B L^2 sqrt(|cos beta| + 0.05) f(x),
//       f(x) = j1(x) / 0.436, j1(x) = (sin x - x cos x) / x^2 (the
//       spherical Bessel function of order one, largest 0.436 at x = 2.08),
//       x = k L |cos beta| / 2 + k B |sin beta| / 2,
//     which vanishes for long waves (the hull rides them) and for short
//     ones (the pressure cancels along the length), peaking where the wave
//     length is near the ship length; its phase is that of the wave at
//     midship plus 90 degrees;
//   - the longitudinal stress of a point at height z above the keel is
//     M (z_na - z) / I, with the neutral axis at z_na = 0.45 D and the
//     section's moment of inertia I = 0.3 B D^2 t_eq (t_eq = 0.02 m);
//   - the local dynamic pressure on the bottom, p = rho g exp(-k T) with the
//     wave's phase at the element centre, exp(-i k (x cos beta + y sin
//     beta)), bends the plate between stiffeners (transverse stress
//     +-p s^2 / (2 t^2), s the stiffener spacing, the sign of the outer
//     surface) and the stiffeners between floors (longitudinal stress
//     p s l^2 / (12 W) at the floors and half of it, of opposite sign, at
//     mid span, l = 4.0 m, W the stiffener's section modulus with plate).
// The static case is the still-water bending moment (hogging, 0.6 of the
// largest wave moment) with the hydrostatic pressure rho g T; real stresses.
//
// Records written: IDENT; MISOSEL (two materials); GELTH (two
// thicknesses); GNODE, GCOORD per node; GELMNT1, GELREF1, RDPOINTS (the
// centroid as result point with the element's direction cosines) per element;
// GSETMEMB and TDSETNAM per set; RDRESREF and TDRESREF per load case;
// RDRESCMB for the combination; RVSTRESS per load case and element:
// words 2 result case, 3 internal element number, 4 number of points (1,
// the centroid), 5 number of components (3: sigma-x, sigma-y, tau-xy in the
// element's axes, x along the panel), then per component its real and
// imaginary part (N/m^2 per metre of wave amplitude).
#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <string_view>
#include <vector>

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
constexpr double kPi = 3.14159265358979323846;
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

// Hull and panel particulars of the transfer functions.
constexpr double kL = 120.0, kB = 20.0, kT = 7.0, kD = 11.0;
constexpr double kX0 = 10.0, kY0 = 4.0;
constexpr double kZna = 0.45 * kD, kInertia = 0.3 * kB * kD * kD * 0.02;
constexpr double kSpacing = 2.4 / 5.0, kSpan = 4.0, kPlateT = 0.014;
constexpr double kWebT = 0.012, kWebH = 0.3;
// Section modulus of a flat bar with its plate flange, roughly.
constexpr double kStiffW = kWebT * kWebH * kWebH / 6.0 * 1.8;

// Normalised bending-moment shape: zero for long and short waves, 1 at its
// peak (x near 2.08).
double MomentShape(double x) {
  if (x < 1e-6) return 0.0;
  const double j1 = (std::sin(x) - x * std::cos(x)) / (x * x);
  return j1 / 0.436;
}

double Moment(double omega, double beta) {
  const double k = omega * omega / kG;
  const double x = 0.5 * k * (kL * std::fabs(std::cos(beta)) + kB * std::fabs(std::sin(beta)));
  return 0.1 * kRho * kG * kB * kL * kL * std::sqrt(std::fabs(std::cos(beta)) + 0.05) * MomentShape(x);
}

// Complex stresses (sigma-x, sigma-y, tau-xy) of element E per metre of wave
// amplitude.
std::array<std::complex<double>, 3> WaveStress(const Model::Element& e, double omega, double beta) {
  const double k = omega * omega / kG;
  const std::complex<double> i(0.0, 1.0);
  const double x = kX0 + e.xc - 2.0, y = kY0 + e.yc - 1.2, z = e.zc;
  const std::complex<double> hull = Moment(omega, beta) * (kZna - z) / kInertia * std::exp(i * (kPi / 2));
  const double p = kRho * kG * std::exp(-k * kT);
  const std::complex<double> phase = std::exp(-i * k * (x * std::cos(beta) + y * std::sin(beta)));
  // Position along the span between floors: 0 at a floor, 0.5 at mid span.
  const double u = std::fmod(e.xc, kSpan) / kSpan;
  const double spanShape = 1.0 - 6.0 * u * (1.0 - u);  // 1 at the floors, -0.5 at mid span
  std::array<std::complex<double>, 3> s{};
  if (e.stiffener < 0) {
    const double local = p * kSpacing * kSpacing / (2.0 * kPlateT * kPlateT);
    s[0] = hull + 0.3 * local * phase;
    s[1] = local * phase;
    s[2] = 0.05 * local * phase * std::sin(2.0 * beta);
  } else {
    const double local = p * kSpacing * kSpan * kSpan / (12.0 * kStiffW) * spanShape * (1.0 - z / kWebH);
    s[0] = hull + local * phase;
    s[1] = 0.1 * local * phase;
    s[2] = 0.02 * hull;
  }
  return s;
}

struct Options {
  bool bench = false;
  std::string path;
};

bool Write(const Options& o, Writer& w) {
  const Model m = o.bench ? Grid(400, 250) : Panel(20, 10, 4, 2);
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
  w.Table("RDPOINTS", {1, ne}, 2);
  for (int e = 1; e <= ne; ++e) {
    const Model::Element& el = m.elements[e - 1];
    // One result point, the centroid, in the element's axes: x along the
    // panel, y across it (plate) or up the web, z the normal. The
    // definition names its element type and numbers its one point 1, as
    // the stress records count their points from 1.
    std::vector<float> points{1,
                              static_cast<float>(e),
                              0,
                              24,
                              1,
                              10101,
                              1,
                              0,
                              1,
                              static_cast<float>(el.xc),
                              static_cast<float>(el.yc),
                              static_cast<float>(el.zc)};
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
    const double beta = d * 30.0 * kPi / 180.0;
    for (int f = 0; f < nfreq; ++f) {
      const int irs = d * nfreq + f + 1;
      const double omega = omegaOf(f);
      w.Put("RDRESREF", {static_cast<float>(irs), static_cast<float>(irs), 0, 2, 1, 3, 5, 1, static_cast<float>(beta),
                         6, 0, 1.0f, 7, 0, static_cast<float>(omega)});
      char name[16], text[80];
      std::snprintf(name, sizeof name, "D%03dW%02d", d * 30, f + 1);
      std::snprintf(text, sizeof text, "Wave heading %d deg, omega %.2f rad/s", d * 30, omega);
      w.Text("TDRESREF", irs, name, text);
      if (o.bench) continue;
      for (int e = 1; e <= ne; ++e) {
        const auto s = WaveStress(m.elements[e - 1], omega, beta);
        std::vector<float> words{static_cast<float>(irs), static_cast<float>(e), 1, 3};
        for (const auto& c : s) words.insert(words.end(), {static_cast<float>(c.real()), static_cast<float>(c.imag())});
        w.Put("RVSTRESS", words);
      }
      if (!w.ok) return false;
    }
  }
  w.Put("RDRESREF", {static_cast<float>(staticCase), static_cast<float>(staticCase), 0, 0, 0, 0});
  w.Text("TDRESREF", staticCase, "STILLWAT", "Still-water bending and hydrostatic pressure");
  if (!o.bench) {
    const double mStill = -0.6 * Moment(omegaOf(6), kPi);
    const double p = kRho * kG * kT;
    for (int e = 1; e <= ne; ++e) {
      const Model::Element& el = m.elements[e - 1];
      const double hull = mStill * (kZna - el.zc) / kInertia;
      const double local = el.stiffener < 0 ? p * kSpacing * kSpacing / (2 * kPlateT * kPlateT)
                                            : p * kSpacing * kSpan * kSpan / (12 * kStiffW);
      w.Put("RVSTRESS", {static_cast<float>(staticCase), static_cast<float>(e), 1, 3,
                         static_cast<float>(hull + 0.3 * local), 0, static_cast<float>(local), 0, 0, 0});
    }
  }
  // The combination: still water and the head-sea case of the seventh
  // frequency (180 degrees, near the moment's peak).
  const int headSea = 6 * nfreq + 7;
  w.Put("RDRESREF", {static_cast<float>(combination), static_cast<float>(combination), 0, 100, 1, 0});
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
    } else {
      o.path = a;
    }
  }
  if (o.path.size() < 5) {
    std::fprintf(stderr, "usage: korvel_resgen [--bench] FILE.VKB|FILE.VKT|FILE.VKU\n");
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
