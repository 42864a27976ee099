// The stresses and check-point positions of the bundled example's shells,
// read through the record layer from its results file, against the
// example generator's stated formulas evaluated here on their own; the
// check-point stresses of every element and load case through the stress
// path the fatigue check uses; and a narrow-band fatigue estimate of the
// plate from the file's transfer functions.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstdio>
#include <string>
#include <vector>

#include "envfat/scatter_data.h"
#include "foundation/text/chars.h"
#include "hotspot/ckstress.h"
#include "hotspot/hsstress.h"
#include "resfile/records/gres.h"
#include "resfile/records/records.h"
#include "resfile/records/scratch.h"
#include "resfile/records/writer.h"
#include "resfile/storage/engine_state.h"
#include "resfile/storage/storage.h"
#include "foundation/utility/units.h"
#include "tests/hotspot/ckstress_fixture.h"

namespace korvel {
namespace {

#ifdef KORVEL_EXAMPLE_DIR

using cplx = std::complex<double>;

constexpr double kPi = 3.14159265358979323846;
constexpr double kGrav = 9.81, kDensity = 1025.0;
constexpr int kPlates = 200, kShells = 360, kPoints = 10, kHeadings = 12, kFrequencies = 20;
constexpr int kStillWater = 241;
constexpr int kRecordWords = 5 + kPoints * 3 * 2;

double Omega(int f) { return 0.2 + 0.06 * f; }
double Heading(int d) { return d * 30.0 * kPi / 180.0; }

// The panel's shells: 20 x 10 plates of 0.2 m x 0.24 m, then four webs of
// 2 x 20 shells 0.15 m high standing on every second plate row line.
struct Shell {
  int web = 0;               // 0 plate, 1..4 the web
  std::array<int, 4> nodes;  // internal node numbers
  // Mid-plane positions of corner nodes 1, 2, 3, 4 in the panel's axes.
  std::array<std::array<double, 3>, 4> corners;
};

Shell ShellOf(int e) {
  Shell s{};
  if (e <= kPlates) {
    const int i = (e - 1) % 20, j = (e - 1) / 20;
    const int a = j * 21 + i + 1;
    s.nodes = {a, a + 1, a + 22, a + 21};
    s.corners = {{{0.2 * i, 0.24 * j, 0},
                  {0.2 * (i + 1), 0.24 * j, 0},
                  {0.2 * (i + 1), 0.24 * (j + 1), 0},
                  {0.2 * i, 0.24 * (j + 1), 0}}};
    return s;
  }
  const int w = e - kPlates - 1, web = w / 40 + 1, row = (w % 40) / 20 + 1, i = w % 20;
  s.web = web;
  const int rowStart = 231 + ((web - 1) * 2 + (row - 1)) * 21 + 1;
  const int below = row == 1 ? 2 * web * 21 + 1 : rowStart - 21;
  s.nodes = {below + i, below + i + 1, rowStart + i + 1, rowStart + i};
  const double y = 0.48 * web, z0 = 0.15 * (row - 1), z1 = 0.15 * row;
  s.corners = {{{0.2 * i, y, z0}, {0.2 * (i + 1), y, z0}, {0.2 * (i + 1), y, z1}, {0.2 * i, y, z1}}};
  return s;
}

// Result point p (1..10) of a shell: its mid-plane position and surface
// (-1 the first five points, +1 the last five): corners 1, 2, the centre,
// corners 4, 3.
struct ResultPoint {
  std::array<double, 3> at;
  int surface;
};
ResultPoint PointOf(const Shell& s, int p) {
  const int q = (p - 1) % 5;
  ResultPoint r{};
  r.surface = p <= 5 ? -1 : 1;
  if (q == 2) {
    for (int a = 0; a < 3; ++a) {
      const auto k = static_cast<std::size_t>(a);
      r.at[k] = 0.25 * (s.corners[0][k] + s.corners[1][k] + s.corners[2][k] + s.corners[3][k]);
    }
    return r;
  }
  const std::array<int, 5> corner = {0, 1, -1, 3, 2};
  r.at = s.corners[static_cast<std::size_t>(corner[static_cast<std::size_t>(q)])];
  return r;
}

// The hull, its section and the stiffener section as the file's header
// states them.
struct Hull {
  double length = 120, breadth = 20, draught = 7, depth = 11, block = 0.7;
  double modulus, zna, inertia;
  double spacing = 0.48, span = 4.0, plate = 0.014, webT = 0.012, webH = 0.3;
  double zs, stiffInertia;
  Hull() {
    const double cw = 10.75 - std::pow(1.8, 1.5);
    modulus = 0.9 * cw * length * length * breadth * (block + 0.7) * 1e-6;
    zna = 0.45 * depth;
    inertia = modulus * zna;
    const double flange = spacing * plate, web = webH * webT;
    zs = web * webH / 2 / (flange + web);
    stiffInertia = flange * zs * zs + spacing * std::pow(plate, 3) / 12 + webT * std::pow(webH, 3) / 12 +
                   web * std::pow(webH / 2 - zs, 2);
  }
};

double SinOver(double u) { return u == 0 ? 1.0 : std::sin(u) / u; }
double SphericalJ1(double u) { return u == 0 ? 0.0 : (std::sin(u) - u * std::cos(u)) / (u * u); }

// Net bottom pressure at ship position (X, Y) per metre of wave amplitude.
cplx NetPressure(const Hull& h, double omega, double heading, double X, double Y) {
  const cplx i(0, 1);
  const double k = omega * omega / kGrav, half = h.length / 2, b = h.breadth / 2;
  const double kx = k * std::cos(heading), ky = k * std::sin(heading), decay = std::exp(-k * h.draught);
  const cplx incident = decay * std::exp(-i * (kx * X + ky * Y));
  const double heave = decay * SinOver(kx * half) * SinOver(ky * b);
  const cplx pitch = -3.0 * i * decay * SphericalJ1(kx * half) * SinOver(ky * b) / half;
  const cplx roll = -3.0 * i * decay * SinOver(kx * half) * SphericalJ1(ky * b) / b;
  return kDensity * kGrav * (incident - heave - pitch * X - roll * Y);
}

// The midship bending moment, here not from its closed form but as the
// moment of the net pressure on the forward half of the box about midship
// (Simpson's rule), times the block coefficient: the two agree only if the
// header's moment is the balance of the header's pressure.
cplx MidshipMoment(const Hull& h, double omega, double heading) {
  const int nx = 400, ny = 200;
  const double half = h.length / 2, b = h.breadth / 2;
  cplx sum = 0;
  for (int ix = 0; ix <= nx; ++ix) {
    const double X = half * ix / nx, wx = (ix == 0 || ix == nx) ? 1 : (ix % 2 ? 4 : 2);
    for (int iy = 0; iy <= ny; ++iy) {
      const double Y = -b + 2 * b * iy / ny, wy = (iy == 0 || iy == ny) ? 1 : (iy % 2 ? 4 : 2);
      sum += wx * wy * NetPressure(h, omega, heading, X, Y) * X;
    }
  }
  return h.block * sum * (half / nx / 3) * (2 * b / ny / 3);
}

// sigma-x, sigma-y, tau-xy at result point P of shell S under the moment M
// and pressure PR (complex or real alike).
std::array<cplx, 3> Expected(const Hull& h, const Shell& s, const ResultPoint& P, cplx M, cplx pr) {
  const double x = P.at[0], y = P.at[1], z = P.at[2];
  const double xi = x / h.span;
  const cplx girder = M * (h.zna - z) / h.inertia;
  const cplx stiffener =
      pr * h.spacing * h.span * h.span / 12.0 * (6 * xi - 6 * xi * xi - 1) * (z - h.zs) / h.stiffInertia;
  if (s.web == 0) {
    double eta = y / h.spacing - std::floor(y / h.spacing + 1e-9);
    if (eta < 0) eta = 0;
    const cplx bending = 6.0 * pr * h.spacing * h.spacing / 12.0 * (6 * eta - 6 * eta * eta - 1) / (h.plate * h.plate) *
                         static_cast<double>(P.surface);
    return {girder + stiffener + 0.3 * bending, bending, 0.0};
  }
  return {girder + stiffener, 0.0, pr * h.spacing * h.span * (0.5 - xi) / (h.webH * h.webT)};
}

std::array<cplx, 3> ExpectedWave(const Hull& h, const Shell& s, int p, double omega, double heading, cplx M) {
  const ResultPoint P = PointOf(s, p);
  return Expected(h, s, P, M, NetPressure(h, omega, heading, 8.0 + P.at[0], 2.8 + P.at[1]));
}

class ExampleStresses : public hotspottest::ResultsFileTest {
 protected:
  void SetUp() override {
    ResultsFileTest::SetUp();
    file_.Boot(RunFolderText() + "example.prt");
    Chars<20> status("READ");
    OPEN73(1, "", std::string(KORVEL_EXAMPLE_DIR) + "/PANEL.VKB", "", status.span());
    ASSERT_EQ(status.trimmed(), "RESULTS");
    std::int32_t isel = 0, ierr = 0;
    CSEL73(isel, ierr);
    ASSERT_EQ(ierr, 0);
  }
  // The stress record of load case IRS and element E.
  static std::vector<float> Record(int irs, int e, std::int32_t& nwg, std::int32_t& ierr) {
    std::vector<float> record(210, 0.0f);
    GRES73("RVSTRESS", nwg, std::array<std::int32_t, 2>{irs, e}, 2, record, 210, ierr);
    return record;
  }
};

// A handful of shells: plate elements at a floor and a stiffener, at mid
// bay, at the panel's edge; web elements low and high, at a floor and at
// mid span.
const std::vector<int> kSample = {1, 10, 45, 111, 200, 201, 210, 230, 300, 360};

TEST_F(ExampleStresses, RecordsAgreeWithTheHeadersFormulas) {
  const Hull h;
  for (int d : {0, 2, 3, 6, 10}) {
    for (int f : {0, 6, 13, 19}) {
      const int irs = d * kFrequencies + f + 1;
      const double omega = Omega(f), heading = Heading(d);
      const cplx M = MidshipMoment(h, omega, heading);
      // The moment is real: the wave's odd part about midship does not bend it.
      EXPECT_LT(std::abs(M.imag()), 1e-6 * std::abs(M) + 1e-3) << irs;
      for (int e : kSample) {
        std::int32_t nwg = 0, ierr = 0;
        const std::vector<float> r = Record(irs, e, nwg, ierr);
        ASSERT_EQ(ierr, 0) << irs << " " << e;
        ASSERT_EQ(nwg, kRecordWords);
        EXPECT_EQ(std::lround(r[3]), 1);  // stress point alternative
        EXPECT_EQ(std::lround(r[4]), 1);  // stress component definition
        const Shell s = ShellOf(e);
        std::vector<cplx> want;
        double largest = 0;
        for (int p = 1; p <= kPoints; ++p)
          for (const cplx& c : ExpectedWave(h, s, p, omega, heading, M)) {
            want.push_back(c);
            largest = std::max(largest, std::abs(c));
          }
        const double tol = 1e-6 * largest + 1e-3;
        for (std::size_t v = 0; v < want.size(); ++v) {
          EXPECT_NEAR(r[5 + 2 * v], want[v].real(), tol) << "case " << irs << " element " << e << " value " << v;
          EXPECT_NEAR(r[6 + 2 * v], want[v].imag(), tol) << "case " << irs << " element " << e << " value " << v;
        }
      }
    }
  }
  // The still-water case is real: one value per component.
  for (int e : kSample) {
    std::int32_t nwg = 0, ierr = 0;
    const std::vector<float> r = Record(kStillWater, e, nwg, ierr);
    ASSERT_EQ(ierr, 0) << e;
    ASSERT_EQ(nwg, 5 + kPoints * 3);
    const Shell s = ShellOf(e);
    for (int p = 1; p <= kPoints; ++p) {
      const auto c = Expected(h, s, PointOf(s, p), -1.5e8, kDensity * kGrav * h.draught);
      for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(r[static_cast<std::size_t>(5 + (p - 1) * 3 + k)], c[static_cast<std::size_t>(k)].real(),
                    2e-6 * 1.5e8 / h.modulus)
            << "element " << e << " point " << p;
    }
  }
}

// The magnitudes a naval architect checks: the bottom's hull-girder stress
// peaks near a wave as long as the ship at about 25 MPa per metre of wave
// amplitude; the web's top, at a floor, carries the largest local stress.
TEST_F(ExampleStresses, PeakStressesPerMetreOfWaveAmplitude) {
  double plate = 0, web = 0, girder = 0;
  int at = 0;
  for (int irs = 1; irs <= kHeadings * kFrequencies; ++irs)
    for (int e = 1; e <= kShells; ++e) {
      std::int32_t nwg = 0, ierr = 0;
      const std::vector<float> r = Record(irs, e, nwg, ierr);
      ASSERT_EQ(ierr, 0);
      for (int v = 0; v < kPoints * 3; ++v) {
        const double a = std::hypot(r[static_cast<std::size_t>(5 + 2 * v)], r[static_cast<std::size_t>(6 + 2 * v)]);
        (e <= kPlates ? plate : web) = std::max(e <= kPlates ? plate : web, a);
      }
      if (e == 1 && std::abs(r[5]) > girder) {
        girder = std::abs(r[5]);
        at = irs;
      }
    }
  std::printf("peak stress amplitude per metre of wave amplitude: plate %.2f MPa, web %.2f MPa\n", plate / 1e6,
              web / 1e6);
  EXPECT_GT(plate, 20e6);
  EXPECT_LT(plate, 40e6);
  EXPECT_GT(web, 20e6);
  EXPECT_LT(web, 45e6);
  // Element 1 lies at a floor and a stiffener line; its largest sigma-x is
  // at head or following sea.
  const int d = (at - 1) / kFrequencies;
  EXPECT_TRUE(d == 0 || d == 6) << at;
}

// The stress path of the fatigue check reads every element's stresses at
// all ten result points for every load case of the open results file: no
// record, point or definition is missing, and as the result points lie on
// the surfaces at the corners, the corner values are the file's values.
void CheckEveryElementsCornerStresses() {
  const std::vector<std::int32_t> map = {1, 2, 4};
  const int nfield = 5 + 6 * 2 * kPoints;
  std::vector<float> sext(nfield), sscf(nfield), slt(nfield), t(9 * kPoints), out(nfield), hout(12);
  const std::array<int, 8> checkPoints = {1, 2, 4, 5, 6, 7, 9, 10};
  int read = 0;
  for (int e = 1; e <= kShells; ++e) {
    for (int irs = 1; irs <= kHeadings * kFrequencies; ++irs) {
      std::vector<float> r(210, 0.0f);
      std::int32_t nwg = 0, ierr = 0;
      GRES73("RVSTRESS", nwg, std::array<std::int32_t, 2>{irs, e}, 2, r, 210, ierr);
      ASSERT_EQ(ierr, 0) << irs << " " << e;
      ASSERT_EQ(nwg, kRecordWords);
      int type = 0;
      const int first = irs == 1 ? 1 : 2;
      KVGLB(false, type, first, 1, 3, 1, map, 210, nfield, "CORN-PNT", 1, 0, std::array<float, 3>{1, 1, 1}, r, sext,
            sscf, slt, t);
      if (irs == 1) {
        ASSERT_EQ(type, 24) << e;
      }
      int face = 0, status = -9;
      KVEXTR(first, 1, 12, 1, "CORN-PNT", 0, face, 1, nfield, sext, out, hout, status);
      ASSERT_EQ(status, 0) << irs << " " << e;
      for (int p : checkPoints)
        for (int c = 0; c < 3; ++c)
          for (int v = 0; v < 2; ++v) {
            const float file = r[static_cast<std::size_t>(5 + ((p - 1) * 3 + c) * 2 + v)];
            const float got =
                out[static_cast<std::size_t>((p - 1) * 12 + (map[static_cast<std::size_t>(c)] - 1) * 2 + v)];
            ASSERT_NEAR(got, file, 1e-6f * std::abs(file) + 1e-3f)
                << "element " << e << " case " << irs << " point " << p << " component " << c;
          }
      ++read;
    }
  }
  EXPECT_EQ(read, kShells * kHeadings * kFrequencies);
  EXPECT_TRUE(hotspottest::Captured().empty()) << hotspottest::Captured().front();
}

TEST_F(ExampleStresses, EveryElementHasItsCheckPointStressesInEveryLoadCase) { CheckEveryElementsCornerStresses(); }

// The demo opens the unformatted file, which FILE OPEN converts: the
// converted file gives the same.
class ConvertedExample : public hotspottest::ResultsFileTest {
 protected:
  void SetUp() override {
    ResultsFileTest::SetUp();
    // The engine started with control-data arrays, which the conversion's
    // scratch tables need.
    UnitOpenSpec print;
    print.status = UnitStatus::Replace;
    ASSERT_EQ(UnitOpen(OpenResultsFile::kEnginePrintUnit, RunFolderText() + "converted.prt", print), 0);
    EngineState().P(kParIW) = OpenResultsFile::kEnginePrintUnit;
    std::int64_t ncda = 20, nmdf = 1, nsf = 0, nwr = 0;
    const std::vector<std::int64_t> mnws(1, 1), units(1, 0), cd{81, 82};
    OPEN00(ncda, nmdf, nsf, nwr, {}, mnws, cd, units, {});
    ASSERT_EQ(EngineState().IERR(), 0);
    EngineState().P(kParIW) = OpenResultsFile::kEnginePrintUnit;
    ScratchSlotsStart(static_cast<int>(EngineState().cdArrays));
    RecordsState().mdFileCount = nmdf;
    RecordsState().mdFileUnits[1] = -11;
    unit_ = UnitFindFree();
    ASSERT_GT(unit_, 0);
    UnitOpenSpec spec;
    spec.status = UnitStatus::Old;
    spec.form = UnitForm::Unformatted;
    spec.readOnly = true;
    ASSERT_EQ(UnitOpen(unit_, std::string(KORVEL_EXAMPLE_DIR) + "/PANEL.VKU", spec), 0);
    Chars<64> name(RunFolderText() + "PANEL.SCR");
    Chars<8> fresh("NEW");
    std::int64_t nws = 1;
    MAOP02(1, nws, 8, name.span(), fresh.span());
    ASSERT_EQ(EngineState().IERR(), 0);
    ResultsConversion conversion;
    conversion.inputUnit = unit_;
    conversion.formatted = false;
    conversion.scratchFile = 1;
    const ConversionOutcome outcome = ConvertResultsFile(conversion);
    ASSERT_EQ(outcome.status, 0) << outcome.message;
    // The scratch file is the input now, its tables complete: no
    // superelement to select.
  }
  void TearDown() override {
    std::int32_t ierr = 0;
    CLOS73(0, ierr);
    if (unit_ > 0) UnitClose(unit_);
    ResetScratchState();
    ResetRecordWritersState();
    ResultsFileTest::TearDown();
    UnitClose(OpenResultsFile::kEnginePrintUnit);
  }
  std::int32_t unit_ = 0;
};

TEST_F(ConvertedExample, EveryElementHasItsCheckPointStressesInEveryLoadCase) { CheckEveryElementsCornerStresses(); }

// The K-factors act on the membrane and bending parts of the two surfaces:
// axial 2 on the mean of a point pair, bending 1 on their half difference,
// shear 1.5; the long-term stresses in the superelement's axes turn a web's
// y axis into global z.
TEST_F(ExampleStresses, MembraneAndBendingPartsTakeTheirFactors) {
  CheckStressRunSettings().longTermGlobal = true;
  const Hull h;
  const std::vector<std::int32_t> map = {1, 2, 4};
  const int nfield = 5 + 6 * 2 * kPoints;
  std::vector<float> sext(nfield), sscf(nfield), slt(nfield), t(9 * kPoints);
  const int d = 6, f = 8, irs = d * kFrequencies + f + 1;
  const cplx M = MidshipMoment(h, Omega(f), Heading(d));
  for (int e : kSample) {
    std::int32_t nwg = 0, ierr = 0;
    const std::vector<float> r = Record(irs, e, nwg, ierr);
    ASSERT_EQ(ierr, 0);
    int type = 0;
    KVGLB(true, type, 1, 1, 3, 1, map, 210, nfield, "STRS-PNT", 1, 0, std::array<float, 3>{2.0f, 1.0f, 1.5f}, r, sext,
          sscf, slt, t);
    ASSERT_EQ(type, 24);
    const Shell s = ShellOf(e);
    for (int p = 1; p <= 5; ++p) {
      const auto bottom = ExpectedWave(h, s, p, Omega(f), Heading(d), M);
      const auto top = ExpectedWave(h, s, p + 5, Omega(f), Heading(d), M);
      for (int c = 0; c < 3; ++c) {
        const cplx mean = (bottom[static_cast<std::size_t>(c)] + top[static_cast<std::size_t>(c)]) / 2.0;
        const cplx half = (top[static_cast<std::size_t>(c)] - bottom[static_cast<std::size_t>(c)]) / 2.0;
        // Sxx and Syy: membrane doubled, bending kept; Sxy: times 1.5.
        const cplx wantBottom = c < 2 ? 2.0 * mean - half : 1.5 * bottom[static_cast<std::size_t>(c)];
        const cplx wantTop = c < 2 ? 2.0 * mean + half : 1.5 * top[static_cast<std::size_t>(c)];
        const int k = map[static_cast<std::size_t>(c)] - 1;
        const double tol = 2e-6 * std::abs(M) / h.modulus * 4 + 1e-2;
        EXPECT_NEAR(sscf[static_cast<std::size_t>(5 + (p - 1) * 12 + 2 * k)], wantBottom.real(), tol) << e << " " << p;
        EXPECT_NEAR(sscf[static_cast<std::size_t>(5 + (p - 1) * 12 + 2 * k + 1)], wantBottom.imag(), tol) << e;
        EXPECT_NEAR(sscf[static_cast<std::size_t>(5 + (p + 4) * 12 + 2 * k)], wantTop.real(), tol) << e << " " << p;
        EXPECT_NEAR(sscf[static_cast<std::size_t>(5 + (p + 4) * 12 + 2 * k + 1)], wantTop.imag(), tol) << e;
      }
      // Long-term stresses, without the factors: a web's sigma-y axis is
      // global z and its tau-xy becomes tau-zx.
      const int at = 5 + (p - 1) * 12;
      if (s.web == 0) {
        EXPECT_NEAR(slt[static_cast<std::size_t>(at)], bottom[0].real(), 2e-6 * std::abs(bottom[0]) + 1e-2);
        EXPECT_NEAR(slt[static_cast<std::size_t>(at + 2)], bottom[1].real(), 2e-6 * std::abs(bottom[1]) + 1e-2);
      } else {
        EXPECT_NEAR(slt[static_cast<std::size_t>(at)], bottom[0].real(), 2e-6 * std::abs(bottom[0]) + 1e-2);
        EXPECT_NEAR(slt[static_cast<std::size_t>(at + 2)], 0.0, 1e-2);
        EXPECT_NEAR(std::abs(slt[static_cast<std::size_t>(at + 8)]), std::abs(bottom[2].real()),
                    2e-6 * std::abs(bottom[2]) + 1e-2);
      }
    }
  }
}

TEST_F(ExampleStresses, CheckPointPositionsAreTheCornersOnBothSurfaces) {
  std::vector<float> xyz(81);
  std::vector<std::int32_t> nodes(10);
  std::array<std::int32_t, 10> list{};
  const std::array<int, 10> table = {1, 2, 1, 4, 3, 1, 2, 1, 4, 3};
  for (int e = 1; e <= kShells; ++e) {
    int count = 0, status = -9;
    KVCPOS(e, "CORN-PNT", 0, "HIGHEST-SUPERELEMENT", xyz, nodes, list, count, status);
    ASSERT_EQ(status, 0) << e;
    ASSERT_EQ(count, kPoints) << e;
    const Shell s = ShellOf(e);
    // The bottom surface lies half a thickness against the normal: -z for
    // the plate, +y for a web (whose normal is -y).
    const std::array<double, 3> down =
        s.web == 0 ? std::array<double, 3>{0, 0, -0.007} : std::array<double, 3>{0, 0.006, 0};
    for (int p = 1; p <= kPoints; ++p) {
      const ResultPoint P = PointOf(s, p);
      for (int a = 0; a < 3; ++a)
        EXPECT_NEAR(xyz[static_cast<std::size_t>(3 * (p - 1) + a)],
                    P.at[static_cast<std::size_t>(a)] - P.surface * down[static_cast<std::size_t>(a)], 1e-6)
            << "element " << e << " point " << p;
    }
    for (int p = 0; p < 10; ++p) {
      EXPECT_EQ(list[static_cast<std::size_t>(p)], table[static_cast<std::size_t>(p)]);
      EXPECT_EQ(nodes[static_cast<std::size_t>(p)],
                1000 + s.nodes[static_cast<std::size_t>(table[static_cast<std::size_t>(p)] - 1)])
          << "element " << e << " position " << p + 1;
    }
  }
}

// A narrow-band spectral fatigue estimate of the plate, on its own: the
// largest principal stress over the phase at each corner check point, a
// Pierson-Moskowitz spectrum of every cell of the North Atlantic scatter
// diagram YTX-NA, cos^2 spreading over the file's 12 headings (weights
// 1/12, 1/4, 1/3, 1/4, 1/12 at -60 .. 60 degrees), the 12 main headings
// equally likely, one-slope S-N curve m = 3, log a = 12.164 (MPa), 20 years
// at sea. The highest usage factor must be one an engineer believes, and
// the elements must differ.
TEST_F(ExampleStresses, NarrowBandUsageFactorsOfThePlateAreBelievable) {
  const double m = 3.0, loga = 12.164, life = 20 * 3.1536e7;
  const std::array<double, 5> spread = {1.0 / 12, 0.25, 1.0 / 3, 0.25, 1.0 / 12};
  const BuiltinScatter* na = nullptr;
  for (const BuiltinScatter& s : BuiltinScatterDiagrams())
    if (s.name == "YTX-NA") na = &s;
  ASSERT_NE(na, nullptr);
  double total = 0;
  for (int c = 0; c < na->hsRows * 14; ++c) total += na->counts[c];

  // Transfer-function amplitudes (MPa) of the plate's corner points.
  const std::array<int, 8> checkPoints = {1, 2, 4, 5, 6, 7, 9, 10};
  std::vector<double> amp(static_cast<std::size_t>(kPlates * 8 * kHeadings * kFrequencies));
  auto at = [](int e, int q, int d, int f) {
    return static_cast<std::size_t>((((e - 1) * 8 + q) * kHeadings + d) * kFrequencies + f);
  };
  std::array<double, 360> co{}, si{};
  for (int k = 0; k < 360; ++k) {
    co[static_cast<std::size_t>(k)] = std::cos(k * kPi / 180);
    si[static_cast<std::size_t>(k)] = std::sin(k * kPi / 180);
  }
  for (int d = 0; d < kHeadings; ++d)
    for (int f = 0; f < kFrequencies; ++f)
      for (int e = 1; e <= kPlates; ++e) {
        std::int32_t nwg = 0, ierr = 0;
        const std::vector<float> r = Record(d * kFrequencies + f + 1, e, nwg, ierr);
        ASSERT_EQ(ierr, 0);
        for (int q = 0; q < 8; ++q) {
          const std::size_t b = static_cast<std::size_t>(5 + (checkPoints[static_cast<std::size_t>(q)] - 1) * 6);
          double best = 0;
          for (std::size_t k = 0; k < 360; ++k) {
            const double sx = r[b] * co[k] - r[b + 1] * si[k], sy = r[b + 2] * co[k] - r[b + 3] * si[k];
            const double txy = r[b + 4] * co[k] - r[b + 5] * si[k];
            const double centre = (sx + sy) / 2, radius = std::hypot((sx - sy) / 2, txy);
            best = std::max({best, std::abs(centre + radius), std::abs(centre - radius)});
          }
          amp[at(e, q, d, f)] = best / 1e6;
        }
      }

  // Wave spectra of the cells with their probabilities, trapezoid weights
  // over the file's frequencies.
  struct Cell {
    double probability;
    std::array<double, kFrequencies> spectrum;
  };
  std::vector<Cell> cells;
  for (int row = 0; row < na->hsRows; ++row)
    for (int col = 0; col < 14; ++col) {
      const double count = na->counts[row * 14 + col];
      if (count <= 0) continue;
      const double hs = row + 1, tz = na->tz[static_cast<std::size_t>(col)];
      Cell c{count / total, {}};
      for (int f = 0; f < kFrequencies; ++f) {
        const double w = Omega(f), weight = (f == 0 || f == kFrequencies - 1) ? 0.03 : 0.06;
        c.spectrum[static_cast<std::size_t>(f)] = weight * 4 * std::pow(kPi, 3) * hs * hs /
                                                  (std::pow(tz, 4) * std::pow(w, 5)) *
                                                  std::exp(-16 * std::pow(kPi, 3) / (std::pow(tz, 4) * std::pow(w, 4)));
      }
      cells.push_back(c);
    }

  std::vector<double> usage(kPlates + 1, 0.0);
  for (int e = 1; e <= kPlates; ++e)
    for (int q = 0; q < 8; ++q) {
      double damage = 0;
      for (int main = 0; main < kHeadings; ++main) {
        std::array<double, kFrequencies> h2{};
        for (int f = 0; f < kFrequencies; ++f)
          for (int j = -2; j <= 2; ++j) {
            const double tf = amp[at(e, q, (main + j + kHeadings) % kHeadings, f)];
            h2[static_cast<std::size_t>(f)] += spread[static_cast<std::size_t>(j + 2)] * tf * tf;
          }
        for (const Cell& c : cells) {
          double m0 = 0, m2 = 0;
          for (int f = 0; f < kFrequencies; ++f) {
            const double s = h2[static_cast<std::size_t>(f)] * c.spectrum[static_cast<std::size_t>(f)];
            m0 += s;
            m2 += Omega(f) * Omega(f) * s;
          }
          if (m0 <= 0) continue;
          const double nu0 = std::sqrt(m2 / m0) / (2 * kPi);
          damage += c.probability / kHeadings * nu0 * life * std::pow(2 * std::sqrt(2 * m0), m) *
                    std::tgamma(1 + m / 2) / std::pow(10.0, loga);
        }
      }
      usage[static_cast<std::size_t>(e)] = std::max(usage[static_cast<std::size_t>(e)], damage);
    }
  const auto [lo, hi] = std::minmax_element(usage.begin() + 1, usage.end());
  std::vector<double> distinct(usage.begin() + 1, usage.end());
  std::sort(distinct.begin(), distinct.end());
  distinct.erase(std::unique(distinct.begin(), distinct.end(),
                             [](double a, double b) { return std::abs(a - b) <= 1e-4 * std::abs(b); }),
                 distinct.end());
  std::printf("plate usage factors: highest %.4f (element %d), lowest %.4f (element %d), %d distinct\n", *hi,
              static_cast<int>(hi - usage.begin()), *lo, static_cast<int>(lo - usage.begin()),
              static_cast<int>(distinct.size()));
  EXPECT_GT(*hi, 0.05);
  EXPECT_LT(*hi, 5.0);
  EXPECT_GT(*hi, 1.2 * *lo);
  EXPECT_GE(distinct.size(), 20u);
}

#endif  // KORVEL_EXAMPLE_DIR

}  // namespace
}  // namespace korvel
