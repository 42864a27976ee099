// The stresses and check-point positions of the bundled example's shells,
// read through the record layer from its results file, against the example
// generator's formulas evaluated here on their own. The example has one
// result point per shell (its centroid), in the element's axes, with the
// direction cosines of the element as its transformation.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "foundation/text/chars.h"
#include "hotspot/ckstress.h"
#include "resfile/records/gres.h"
#include "resfile/records/records.h"
#include "tests/hotspot/ckstress_fixture.h"

namespace korvel {
namespace {

#ifdef KORVEL_EXAMPLE_DIR

constexpr double kPi = 3.14159265358979323846;
constexpr double kGrav = 9.81, kDensity = 1025.0;
constexpr double kLength = 120.0, kBreadth = 20.0, kDraught = 7.0, kDepth = 11.0;
constexpr int kPlates = 200, kShells = 360;

// The panel's shells: 20 x 10 plates of 0.2 m x 0.24 m, then four webs of
// 2 x 20 shells 0.15 m high standing on every second plate row line.
struct Shell {
  double x, y, z;
  int web;                   // 0 plate, 1..4 the web
  std::array<int, 4> nodes;  // internal node numbers
};

Shell ShellOf(int e) {
  Shell s{};
  if (e <= kPlates) {
    const int i = (e - 1) % 20, j = (e - 1) / 20;
    s.x = 0.2 * (i + 0.5);
    s.y = 0.24 * (j + 0.5);
    const int a = j * 21 + i + 1;
    s.nodes = {a, a + 1, a + 22, a + 21};
    return s;
  }
  const int w = e - kPlates - 1, web = w / 40 + 1, row = (w % 40) / 20 + 1, i = w % 20;
  s.web = web;
  s.x = 0.2 * (i + 0.5);
  s.y = 0.24 * 2 * web;
  s.z = 0.15 * (row - 0.5);
  const int rowStart = 231 + ((web - 1) * 2 + (row - 1)) * 21 + 1;
  const int below = row == 1 ? 2 * web * 21 + 1 : rowStart - 21;
  s.nodes = {below + i, below + i + 1, rowStart + i + 1, rowStart + i};
  return s;
}

// Hull-girder bending moment of unit wave amplitude.
double GirderMoment(double omega, double heading) {
  const double k = omega * omega / kGrav;
  const double arg = 0.5 * k * (kLength * std::fabs(std::cos(heading)) + kBreadth * std::fabs(std::sin(heading)));
  const double shape = arg < 1e-6 ? 0.0 : (std::sin(arg) - arg * std::cos(arg)) / (arg * arg) / 0.436;
  return 0.1 * kDensity * kGrav * kBreadth * kLength * kLength * std::sqrt(std::fabs(std::cos(heading)) + 0.05) * shape;
}

// sigma-x, sigma-y, tau-xy of a shell per metre of wave amplitude.
std::array<std::complex<double>, 3> ExpectedStress(const Shell& s, double omega, double heading) {
  const std::complex<double> im(0.0, 1.0);
  const double k = omega * omega / kGrav;
  const double px = 10.0 + s.x - 2.0, py = 4.0 + s.y - 1.2;
  const double inertia = 0.3 * kBreadth * kDepth * kDepth * 0.02;
  const std::complex<double> girder = GirderMoment(omega, heading) * (0.45 * kDepth - s.z) / inertia * im;
  const double pressure = kDensity * kGrav * std::exp(-k * kDraught);
  const std::complex<double> wave = std::exp(-im * k * (px * std::cos(heading) + py * std::sin(heading)));
  const double spacing = 0.48, span = 4.0;
  if (s.web == 0) {
    const double bending = pressure * spacing * spacing / (2.0 * 0.014 * 0.014);
    return {girder + 0.3 * bending * wave, bending * wave, 0.05 * bending * wave * std::sin(2.0 * heading)};
  }
  const double u = std::fmod(s.x, span) / span;
  const double modulus = 0.012 * 0.3 * 0.3 / 6.0 * 1.8;
  const double local =
      pressure * spacing * span * span / (12.0 * modulus) * (1.0 - 6.0 * u * (1.0 - u)) * (1.0 - s.z / 0.3);
  return {girder + local * wave, 0.1 * local * wave, 0.02 * girder};
}

float Close(double expected) { return static_cast<float>(2e-6 * std::fabs(expected) + 1e-3); }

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
};

TEST_F(ExampleStresses, StressPointStressesAgreeWithTheGeneratorsFormulas) {
  CheckStressRunSettings().longTermGlobal = true;
  const std::vector<std::int32_t> map = {1, 2, 4};  // sigma-x, sigma-y, tau-xy
  const int nfield = 5 + 12;
  std::vector<float> sext(nfield), sscf(nfield), slt(nfield), t(9);
  int checked = 0;
  for (int d : {0, 4, 6, 9}) {
    for (int f : {0, 6, 13, 19}) {
      const int irs = d * 20 + f + 1;
      const double heading = d * 30.0 * kPi / 180.0, omega = 0.2 + 0.06 * f;
      for (int e = 1; e <= kShells; ++e) {
        std::vector<float> record(210, 0.0f);
        std::int32_t nwg = 0, ierr = 0;
        GRES73("RVSTRESS", nwg, std::array<std::int32_t, 2>{irs, e}, 2, record, 210, ierr);
        ASSERT_EQ(ierr, 0) << irs << " " << e;
        int type = 0;
        KVGLB(true, type, 1, 1, 3, 1, map, 210, nfield, "STRS-PNT", 1, 0, std::array<float, 3>{2.0f, 1.0f, 1.5f},
              record, sext, sscf, slt, t);
        ASSERT_EQ(type, 24);
        const Shell s = ShellOf(e);
        const auto expected = ExpectedStress(s, omega, heading);
        // Six components: Szz, Szx and Syz are not in the file.
        std::array<std::complex<double>, 6> six = {expected[0], expected[1], 0.0, expected[2], 0.0, 0.0};
        for (int c = 0; c < 6; ++c) {
          const std::complex<double> x = six[static_cast<std::size_t>(c)];
          // The one point of a shell is a membrane point: the axial factor.
          EXPECT_NEAR(sscf[static_cast<std::size_t>(5 + 2 * c)], 2.0 * x.real(), Close(2.0 * x.real())) << e;
          EXPECT_NEAR(sscf[static_cast<std::size_t>(6 + 2 * c)], 2.0 * x.imag(), Close(2.0 * x.imag())) << e;
          EXPECT_EQ(sext[static_cast<std::size_t>(5 + 2 * c)], sscf[static_cast<std::size_t>(5 + 2 * c)]);
        }
        // Long-term stresses in the superelement's axes: a web's y axis runs
        // up the web (global z), its normal along -y.
        const std::array<std::array<double, 3>, 3> axes =
            s.web == 0 ? std::array<std::array<double, 3>, 3>{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}
                       : std::array<std::array<double, 3>, 3>{{{1, 0, 0}, {0, 0, 1}, {0, -1, 0}}};
        for (int part = 0; part < 2; ++part) {
          auto v = [&](int c) {
            return part == 0 ? six[static_cast<std::size_t>(c)].real() : six[static_cast<std::size_t>(c)].imag();
          };
          const double local[3][3] = {{v(0), v(3), 0}, {v(3), v(1), 0}, {0, 0, 0}};
          double global[3][3] = {};
          // axes rows are the matrix T by rows; S' = T^T S T.
          for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
              for (int k = 0; k < 3; ++k)
                for (int l = 0; l < 3; ++l)
                  global[i][j] += axes[static_cast<std::size_t>(k)][static_cast<std::size_t>(i)] * local[k][l] *
                                  axes[static_cast<std::size_t>(l)][static_cast<std::size_t>(j)];
          const std::array<double, 6> g = {global[0][0], global[1][1], global[2][2],
                                           global[0][1], global[0][2], global[1][2]};
          for (int c = 0; c < 6; ++c)
            EXPECT_NEAR(slt[static_cast<std::size_t>(5 + 2 * c + part)], g[static_cast<std::size_t>(c)],
                        Close(g[static_cast<std::size_t>(c)]))
                << "element " << e << " component " << c + 1;
        }
        ++checked;
      }
    }
  }
  EXPECT_EQ(checked, 16 * kShells);
}

TEST_F(ExampleStresses, CheckPointPositionsAreTheCentroidsAndCornerNodes) {
  std::vector<float> xyz(81);
  std::vector<std::int32_t> nodes(10);
  std::array<std::int32_t, 10> list{};
  const std::array<int, 10> table = {1, 2, 1, 4, 3, 1, 2, 1, 4, 3};
  for (int e = 1; e <= kShells; ++e) {
    int count = 0, status = -9;
    KVCPOS(e, "CORN-PNT", 0, "HIGHEST-SUPERELEMENT", xyz, nodes, list, count, status);
    ASSERT_EQ(status, 0) << e;
    ASSERT_EQ(count, 1) << e;
    const Shell s = ShellOf(e);
    EXPECT_NEAR(xyz[0], s.x, 1e-6) << e;
    EXPECT_NEAR(xyz[1], s.y, 1e-6) << e;
    EXPECT_NEAR(xyz[2], s.z, 1e-6) << e;
    for (int p = 0; p < 10; ++p) {
      EXPECT_EQ(list[static_cast<std::size_t>(p)], table[static_cast<std::size_t>(p)]);
      EXPECT_EQ(nodes[static_cast<std::size_t>(p)],
                1000 + s.nodes[static_cast<std::size_t>(table[static_cast<std::size_t>(p)] - 1)])
          << "element " << e << " position " << p + 1;
    }
  }
}

#endif  // KORVEL_EXAMPLE_DIR

}  // namespace
}  // namespace korvel
