// RUN EQUATION on bodies read by FILE READ from generator files whose
// motions are known: all frequencies, specified frequencies, and the
// failures that stop the command.
#include <array>
#include <cmath>
#include <complex>
#include <numbers>
#include <string>
#include <vector>

#include "respstat/dirs.h"
#include "respstat/equation.h"
#include "respstat/matrices.h"
#include "tests/respstat/hydro_fixture.h"

namespace korvel::rstest {
namespace {

// Bodies with known motions are written to a generator file, read into the model, and solved again
// by the equation command, and the stored motions are then compared with a closed formula or with
// HydroMotions. The command is reached in two ways: Run calls the solver routine directly, and
// Accept goes through the dialog's items and action code. Write and Read must come before either,
// since they supply the masses, restoring terms and forces. Reading also stores motions, so a test
// must clear or replace them, or a run that stored nothing could still pass.
class EquationTest : public HydroTest {
 protected:
  // Reads SPEC and overwrites the stored motions with zeros, so that a
  // solve that leaves them alone cannot pass.
  void ReadAndClear(const HydroSpec& spec) {
    Write(spec, "BODY");
    ASSERT_EQ(Read("BODY"), 0);
    for (const char* dof : {"SURGE", "SWAY", "HEAVE", "ROLL", "PITCH", "YAW"})
      for (float dir : spec.headingsDeg) {
        // The curve is fetched and put back with its own frequencies, so only the values change
        // and the solver still finds every point in place.
        Tf t = Get(dof, dir);
        ASSERT_EQ(t.status, 0);
        std::fill(t.re.begin(), t.re.end(), 0.0f);
        std::fill(t.im.begin(), t.im.end(), 0.0f);
        int st = 0;
        PUTTRD(dof, dir, 0.0f, t.n, t.frq, t.re, t.im, st);
      }
    // Messages from the reading are dropped, so later checks see only what the run issues.
    IssuedMessages().clear();
  }
  static int Run(int mode, std::vector<float> frq, std::vector<float> dirs) {
    int work = -1, st = -9;
    // An empty list is given one element so that the routine receives an array with storage; in
    // mode 2 the count passed is still 0.
    frq.resize(std::max<std::size_t>(frq.size(), 1));
    RSRIGM(mode, frq, mode == 1 ? static_cast<int>(frq.size()) : 0, dirs, static_cast<int>(dirs.size()), work, st);
    return st;
  }
  // Fills the dialog from an empty buffer. With no frequencies the "Freq" item is left out
  // altogether, which is how a test asks for the specified mode without specifying any.
  static int Accept(const std::vector<float>& dirs, const std::string& alt, const std::vector<float>& frq) {
    XSRSET();
    int st = 0;
    int32_t nput = 0;
    XSPRVC("WavDir", dirs, static_cast<int32_t>(dirs.size()), nput, st);
    XSPALT("AltFrq", alt, st);
    if (!frq.empty()) XSPRVC("Freq", frq, static_cast<int32_t>(frq.size()), nput, st);
    int status = -9;
    KCRUNF("Run+Equ+Acc", status);
    return status;
  }
};

// A name's place here is also its index in the force, mass and restoring arrays, so index 2 is
// heave throughout. Changing the order would compare one motion with another's expected value.
const char* const kDof[6] = {"SURGE", "SWAY", "HEAVE", "ROLL", "PITCH", "YAW"};

TEST_F(EquationTest, AllFrequenciesOnADiagonalBodyGiveForceOverRestoringLessFrequencySquaredMass) {
  // Surge is chosen close to resonance: at 0.3 its denominator is 950 - 0.09 x 10000 = 50, and at
  // 0.5 it is 950 - 2500 = -1550. An error in either term, or in the sign, shows there at once.
  const std::array<double, 6> m{1.0e4, 2.0e4, 3.0e4, 4.0e5, 5.0e5, 6.0e5}, c{9.5e2, 8.0e3, 7.0e4, 6.0e4, 5.0e5, 4.0e3};
  const HydroSpec spec = DiagonalBody(m, c);
  ReadAndClear(spec);
  EXPECT_EQ(Accept({0.0f, 90.0f}, "All Frequencies", {}), 0);
  for (float dir : spec.headingsDeg)
    for (int k = 0; k < 6; ++k) {
      const Tf x = Get(kDof[k], dir);
      ASSERT_EQ(x.n, 4) << kDof[k];
      for (int p = 0; p < 4; ++p) {
        const double w = spec.frequencies[static_cast<std::size_t>(p)];
        // The specification takes its heading in radians, while the stored motions are found by
        // degrees.
        const double f = spec.bodies[0].force(w, dir * std::numbers::pi / 180)[static_cast<std::size_t>(k)].real();
        const double expected = f / (c[static_cast<std::size_t>(k)] - w * w * m[static_cast<std::size_t>(k)]);
        EXPECT_NEAR(x.re[static_cast<std::size_t>(p)], expected, 1e-5 * std::abs(expected)) << kDof[k] << " " << w;
        EXPECT_EQ(x.im[static_cast<std::size_t>(p)], 0.0f);
      }
    }
}

TEST_F(EquationTest, AllFrequenciesOnTheBoxBargeReproduceTheGeneratorsMotions) {
  const HydroSpec spec = BoxBarge();
  ReadAndClear(spec);
  ASSERT_EQ(Run(2, {}, {0.0f, 90.0f, 180.0f}), 0);
  for (float dir : {0.0f, 90.0f, 180.0f})
    for (std::size_t p = 0; p < spec.frequencies.size(); ++p) {
      const std::vector<HydroVector> x = HydroMotions(spec, spec.frequencies[p], dir * std::numbers::pi / 180);
      // The largest motion sets a floor for the tolerance. If it is 2, a sway that should be zero
      // may still be off by 1e-4 x 1e-3 x 2 = 2e-7; a purely relative bound would allow nothing.
      double scale = 0.0;
      for (const auto& v : x[0]) scale = std::max(scale, std::abs(v));
      for (int k = 0; k < 6; ++k) {
        const Tf t = Get(kDof[k], dir);
        ASSERT_EQ(t.n, 12);
        const std::complex<double> got(t.re[p], t.im[p]), want = x[0][static_cast<std::size_t>(k)];
        // Relative to the motion, or to the largest of the six where a
        // motion vanishes by symmetry (sway in head seas).
        EXPECT_LE(std::abs(got - want), 1e-4 * std::max(std::abs(want), 1e-3 * scale))
            << kDof[k] << " dir " << dir << " w " << spec.frequencies[p];
      }
    }
}

TEST_F(EquationTest, SpecifiedFrequenciesSnapInterpolateMergeAndSort) {
  const std::array<double, 6> m{1, 1, 1, 1, 1, 1}, c{10, 10, 10, 10, 10, 10};
  const HydroSpec spec = DiagonalBody(m, c);  // frequencies 0.3, 0.5, 0.7, 0.9
  Write(spec, "BODY");
  ASSERT_EQ(Read("BODY"), 0);
  int st = 0;
  // The stored heave keeps 0.3, 0.7 and 0.9; 0.5 is to be replaced.
  std::vector<float> fr{0.3f, 0.5f, 0.7f, 0.9f}, re{-1, -2, -3, -4}, im{0, 0, 0, 0};
  int n = 4;
  PUTTRD("HEAVE", 0.0f, 0.0f, n, fr, re, im, st);
  // 0.50003 snaps to 0.5 (within "TOLERANCE FR"); 0.6 is interpolated.
  EXPECT_EQ(Accept({0.0f}, "Specified Frequency", {0.6f, 0.50003f}), 0);
  const Tf h = Get("HEAVE", 0.0f);
  // The stored 0.3, 0.5, 0.7 and 0.9 joined with the requested 0.5 and 0.6 make five points. The
  // request came in descending order, so the merged list has to be sorted.
  ASSERT_EQ(h.n, 5);
  const std::vector<float> want{0.3f, 0.5f, 0.6f, 0.7f, 0.9f};
  for (int p = 0; p < 5; ++p) EXPECT_FLOAT_EQ(h.frq[static_cast<std::size_t>(p)], want[static_cast<std::size_t>(p)]);
  EXPECT_FLOAT_EQ(h.re[0], -1.0f);
  EXPECT_FLOAT_EQ(h.re[3], -3.0f);
  EXPECT_FLOAT_EQ(h.re[4], -4.0f);
  auto f3 = [&](double w) { return spec.bodies[0].force(w, 0.0)[2].real(); };
  // The mark -2 at 0.5 must be gone: the value is now the force over 10 - 0.5 x 0.5 = 9.75.
  EXPECT_NEAR(h.re[1], f3(0.5) / (10 - 0.25), 1e-3);
  // At 0.6 the force is interpolated between 0.5 and 0.7.
  const double fi = 0.5 * (f3(0.5) + f3(0.7));
  // The force is interpolated before the solution, and the denominator uses 0.6 itself: 10 - 0.36
  // = 9.64.
  EXPECT_NEAR(h.re[2], fi / (10 - 0.36), 1e-2);
}

TEST_F(EquationTest, FailuresStopTheCommandWithTheirMessageAndStatusOne) {
  const std::array<double, 6> m{1, 1, 1, 1, 1, 1}, c{10, 10, 10, 10, 10, 10};
  struct Case {
    const char* what;
    HydroSpec spec;
    std::string alt;
    std::vector<float> frq;
    const char* message;
  };
  HydroSpec singular = DiagonalBody(m, c);
  // The singular frequency is third in the list, after two that can be solved, so the case also
  // shows that results already worked out are not stored when a later frequency fails.
  singular.frequencies = {0.3f, 0.5f, std::sqrt(10.0f), 3.5f};  // c - w^2 m = 0 at sqrt(10)
  HydroSpec noAdded = DiagonalBody(m, c);
  noAdded.bodies[0].added = nullptr;
  HydroSpec noMass = DiagonalBody(m, c);
  noMass.bodies[0].writeMass = false;
  std::vector<Case> cases;
  // The highest frequency with forces is 0.9, so 0.95 would need extrapolation, which the command
  // refuses.
  cases.push_back(
      {"above the excitation frequencies", DiagonalBody(m, c), "Specified Frequency", {0.95f}, "is outside the"});
  cases.push_back({"a singular system", singular, "All Frequencies", {}, "Singular system of equations"});
  cases.push_back({"no added mass", noAdded, "All Frequencies", {}, "ADDMASS"});
  cases.push_back({"no body mass", noMass, "All Frequencies", {}, "BODYMASS"});
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // Each case gets a new model by hand. Otherwise the added mass or body mass read for an
    // earlier case could still be there, and the cases that lack one would not fail.
    TearDown();
    SetUp();
    Write(k.spec, "BODY");
    ASSERT_EQ(Read("BODY"), 0);
    // Taken after the reading and before the run, this is the state that a failed command must
    // leave behind.
    const Tf before = Get("HEAVE", 0.0f);
    IssuedMessages().clear();
    EXPECT_EQ(Accept({0.0f}, k.alt, k.frq), 1);
    EXPECT_TRUE(Issued(k.message));
    // Nothing of the direction is stored.
    const Tf after = Get("HEAVE", 0.0f);
    ASSERT_EQ(after.n, before.n);
    for (int p = 0; p < after.n; ++p)
      EXPECT_EQ(after.re[static_cast<std::size_t>(p)], before.re[static_cast<std::size_t>(p)]);
  }
}

TEST_F(EquationTest, ADirectionWithoutForcesKeepsItsMotions) {
  const std::array<double, 6> m{1, 1, 1, 1, 1, 1}, c{10, 10, 10, 10, 10, 10};
  HydroSpec spec = DiagonalBody(m, c);
  Write(spec, "BODY");
  ASSERT_EQ(Read("BODY"), 0);
  int st = 0;
  std::vector<float> fr{0.4f}, re{5.0f}, im{0.0f};
  int n = 1;
  // The file has forces for other headings only, so 45 degrees has a motion and nothing to solve
  // from. The direction is skipped with a message, the run returns 0, and the 5 stays.
  PUTTRD("HEAVE", 45.0f, 0.0f, n, fr, re, im, st);
  EXPECT_EQ(Run(2, {}, {45.0f}), 0);
  EXPECT_TRUE(Issued("No excitation forces for wave direction", 1));
  const Tf h = Get("HEAVE", 45.0f);
  ASSERT_EQ(h.n, 1);
  EXPECT_EQ(h.re[0], 5.0f);
}

// Bodies of the diagonal kind, numbered 1, 2, ... and named NAMES.
HydroSpec Coupled(const std::vector<std::string>& names) {
  HydroSpec s = DiagonalBody({1.0e3, 1.0e3, 2.0e3, 1.0e4, 1.0e4, 1.0e4}, {50, 60, 4.0e3, 3.0e4, 3.0e4, 80});
  // Copied before the list is cleared, since clearing destroys the element it comes from.
  const HydroBody one = s.bodies[0];
  s.bodies.clear();
  for (std::size_t b = 0; b < names.size(); ++b) {
    HydroBody body = one;
    body.number = static_cast<int>(b) + 1;
    body.name = names[b];
    // Entry 14 is 2 + 6 x 2, heave on heave. The value grows with the body, 10, 20 and so on, so
    // the bodies are not identical and mixing them up changes the answer.
    body.viscous[14] = 10.0 * static_cast<double>(b + 1);
    s.bodies.push_back(body);
  }
  HydroMatrix added{}, spring{};
  added[2 + 6 * 2] = 300.0;  // heave on heave
  // Pitch on surge is left at zero, so the matrix is not symmetric and an exchange of rows and
  // columns would show.
  added[0 + 6 * 4] = 50.0;   // surge on pitch
  spring[2 + 6 * 2] = -500.0;
  // Only neighbours are coupled, each pair in both directions. The indices count from 0 although
  // the body numbers count from 1. With a single body the loop does not run.
  for (int i = 0; i + 1 < static_cast<int>(names.size()); ++i) {
    s.couplings.push_back({i, i + 1, 12, added});
    s.couplings.push_back({i + 1, i, 12, added});
    s.couplings.push_back({i, i + 1, 31, spring});
    s.couplings.push_back({i + 1, i, 31, spring});
  }
  return s;
}

TEST_F(EquationTest, TwoCoupledBodiesAreSolvedTogetherWithCommonAnywhereInTheBodyList) {
  // "BARGE" comes before "COMMON" by name: COMMON is still no body.
  const HydroSpec spec = Coupled({"ALPHA", "BARGE"});
  Write(spec, "TWO");
  ASSERT_EQ(Read("TWO"), 0);
  IssuedMessages().clear();
  ASSERT_EQ(Run(2, {}, {0.0f}), 0);
  EXPECT_FALSE(Issued("Cannot find a body named"));
  for (int b = 0; b < 2; ++b) {
    int st = 0;
    // Makes the body current, as Get reads the motions of the current data set; the single run
    // above must have stored results for both.
    GETBDS(spec.bodies[static_cast<std::size_t>(b)].name, st);
    ASSERT_EQ(st, 0);
    for (std::size_t p = 0; p < spec.frequencies.size(); ++p) {
      const HydroVector want = HydroMotions(spec, spec.frequencies[p], 0.0)[static_cast<std::size_t>(b)];
      for (int k = 0; k < 6; ++k) {
        const Tf t = Get(kDof[k], 0.0f);
        ASSERT_EQ(t.n, 4);
        const std::complex<double> got(t.re[p], t.im[p]), w = want[static_cast<std::size_t>(k)];
        // The small absolute term is for motions whose expected value is zero, where a relative
        // bound would demand an exact zero.
        EXPECT_LE(std::abs(got - w), 1e-4 * std::abs(w) + 1e-9) << b << " " << kDof[k] << " " << p;
      }
    }
  }
}

TEST_F(EquationTest, MoreThanThreeBodiesAreRefused) {
  Write(Coupled({"A", "B", "C", "D"}), "FOUR");
  // Reading four bodies succeeds; it is the solution that refuses them, with status 1.
  ASSERT_EQ(Read("FOUR"), 0);
  EXPECT_EQ(Run(2, {}, {0.0f}), 1);
  EXPECT_TRUE(Issued("at most 3 coupled bodies", 2));
}

TEST_F(EquationTest, SpecifiedModeWithoutFrequenciesStoresTheMotionsBackInFrequencyOrder) {
  const std::array<double, 6> m{1, 1, 1, 1, 1, 1}, c{10, 10, 10, 10, 10, 10};
  Write(DiagonalBody(m, c), "BODY");
  ASSERT_EQ(Read("BODY"), 0);
  int st = 0;
  // The values match their frequencies, 9 with 0.9 and 3 with 0.3, so the checks show that each
  // value moved with its frequency when the curve was put in order.
  std::vector<float> fr{0.9f, 0.3f, 0.5f}, re{9, 3, 5}, im{0, 0, 0};
  int n = 3;
  PUTTRD("ROLL", 90.0f, 0.0f, n, fr, re, im, st);
  EXPECT_EQ(Accept({90.0f}, "Specified Frequency", {}), 0);
  const Tf r = Get("ROLL", 90.0f);
  ASSERT_EQ(r.n, 3);
  EXPECT_EQ(r.frq[0], 0.3f);
  EXPECT_EQ(r.re[0], 3.0f);
  EXPECT_EQ(r.frq[2], 0.9f);
  EXPECT_EQ(r.re[2], 9.0f);
}

TEST_F(EquationTest, TheDialogIsSetUpAndItsDirectionsFilledAndOtherCodesRefused) {
  const std::array<double, 6> m{1, 1, 1, 1, 1, 1}, c{10, 10, 10, 10, 10, 10};
  Write(DiagonalBody(m, c), "BODY");
  ASSERT_EQ(Read("BODY"), 0);
  XSRSET();
  int st = -9;
  KCRUNF("Run+Equ+Upd", st);
  EXPECT_EQ(st, 0);
  Chars<30> alt;
  int s = 0;
  XSGALT("AltFrq", alt.span(), s);
  EXPECT_EQ(alt.trimmed(), "Specified Frequency");
  KCRUNF("Run+Equ+Dir+Fil", st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(CurrentDirectory(), 2);
  // There is room for ten directions, and the count must come back as the two headings of the
  // file.
  std::vector<float> dirs(10);
  int32_t n = 0;
  XSGRVC("WavDir", dirs, 10, n, s);
  EXPECT_EQ(n, 2);
  // The last word has to match in full: "Accept" is not taken for "Acc".
  KCRUNF("Run+Equ+Accept", st);
  EXPECT_EQ(st, 1);
  EXPECT_TRUE(Issued("Callback to S/R KCRUNF is illegal. Action code:"));
}

}  // namespace
}  // namespace korvel::rstest
