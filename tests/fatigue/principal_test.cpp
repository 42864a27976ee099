// Principal stresses against an independent Jacobi eigensolver, the special
// tensors whose answers are known by hand, stress components over the phase
// and the largest principal stress over the phase against dense sampling.
#include "fatigue/principal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <random>
#include <vector>

namespace korvel {
namespace {

// Eigenvalues of a symmetric 3x3 matrix by cyclic Jacobi rotations, sorted
// descending.
std::array<double, 3> JacobiEigenvalues(Matrix3 a) {
  for (int sweep = 0; sweep < 100; ++sweep) {
    const double off = a[0][1] * a[0][1] + a[0][2] * a[0][2] + a[1][2] * a[1][2];
    if (off < 1e-300) break;
    for (int p = 0; p < 2; ++p) {
      for (int q = p + 1; q < 3; ++q) {
        if (a[p][q] == 0.0) continue;
        const double theta = (a[q][q] - a[p][p]) / (2.0 * a[p][q]);
        const double t = (theta >= 0 ? 1.0 : -1.0) / (std::fabs(theta) + std::sqrt(theta * theta + 1.0));
        const double c = 1.0 / std::sqrt(t * t + 1.0), s = t * c;
        for (int k = 0; k < 3; ++k) {  // A := A * J
          const double akp = a[k][p], akq = a[k][q];
          a[k][p] = c * akp - s * akq;
          a[k][q] = s * akp + c * akq;
        }
        for (int k = 0; k < 3; ++k) {  // A := J^T * A
          const double apk = a[p][k], aqk = a[q][k];
          a[p][k] = c * apk - s * aqk;
          a[q][k] = s * apk + c * aqk;
        }
      }
    }
  }
  std::array<double, 3> ev{a[0][0], a[1][1], a[2][2]};
  std::sort(ev.begin(), ev.end(), std::greater<>());
  return ev;
}

Matrix3 TensorMatrix(const std::array<double, 6>& s) {
  return {{{s[0], s[3], s[4]}, {s[3], s[1], s[5]}, {s[4], s[5], s[2]}}};
}

double Dot(const std::array<double, 3>& a, const std::array<double, 3>& b) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// Checks rows orthonormal, right-handed, and T*A*T^T = diag(SP), all
// relative to the size of the tensor.
void ExpectPrincipalFrame(const std::array<double, 6>& s, const double (&sp)[3], const Matrix3& t, double tol) {
  double size = 0.0;
  for (double v : s) size = std::max(size, std::fabs(v));
  if (size == 0.0) size = 1.0;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(Dot(t[i], t[j]), i == j ? 1.0 : 0.0, 1e-9) << "rows " << i << " " << j;
  const double det = t[0][0] * (t[1][1] * t[2][2] - t[1][2] * t[2][1]) -
                     t[0][1] * (t[1][0] * t[2][2] - t[1][2] * t[2][0]) +
                     t[0][2] * (t[1][0] * t[2][1] - t[1][1] * t[2][0]);
  EXPECT_NEAR(det, 1.0, 1e-9);
  const Matrix3 a = TensorMatrix(s);
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      double v = 0.0;
      for (int k = 0; k < 3; ++k)
        for (int l = 0; l < 3; ++l) v += t[i][k] * a[k][l] * t[j][l];
      EXPECT_NEAR(v, i == j ? sp[i] : 0.0, tol * size) << "T A T' at " << i << " " << j;
    }
  }
}

TEST(Principal, AgreesWithJacobiOnRandomTensors) {
  std::mt19937 gen(20261216);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  std::uniform_int_distribution<int> decade(-6, 9);
  for (int n = 0; n < 10000; ++n) {
    const double mag = std::pow(10.0, decade(gen));
    std::array<double, 6> s{};
    for (double& v : s) v = u(gen) * mag;
    double sp[3];
    Matrix3 t{};
    KVPRIN(s, sp, t);
    const auto ref = JacobiEigenvalues(TensorMatrix(s));
    const double size = std::max(std::fabs(ref[0]), std::fabs(ref[2]));
    for (int i = 0; i < 3; ++i) ASSERT_NEAR(sp[i], ref[i], 1e-5 * size) << "tensor " << n << " value " << i;
    ASSERT_GE(sp[0], sp[1]);
    ASSERT_GE(sp[1], sp[2]);
    ExpectPrincipalFrame(s, sp, t, 1e-5);
    if (HasFailure()) FAIL() << "tensor " << n;
  }
}

// Plane tensors (no Szz, Szx, Syz) take the roots of their 2x2 part and
// zero: the zero root must fall in its place in the descending order
// (above, between or below the other two), repeated roots must still give
// a right-handed frame, and the values agree with the eigensolver.
TEST(Principal, PlaneTensorsAgreeWithJacobi) {
  std::vector<std::array<double, 6>> tensors = {
      {5, 5, 0, 0, 0, 0},    // repeated top root, zero below
      {-5, -5, 0, 0, 0, 0},  // zero above a repeated root
      {3, -3, 0, 4, 0, 0},   // zero between
      {-2e7, -1e7, 0, 3e6, 0, 0}, {1e-3, 2e-3, 0, -1e-3, 0, 0}, {0, 0, 0, 1, 0, 0},
  };
  std::mt19937 gen(20261217);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  for (int n = 0; n < 2000; ++n) tensors.push_back({u(gen) * 1e7, u(gen) * 1e7, 0, u(gen) * 1e7, 0, 0});
  for (size_t n = 0; n < tensors.size(); ++n) {
    const std::array<double, 6>& s = tensors[n];
    double sp[3];
    Matrix3 t{};
    KVPRIN(s, sp, t);
    const auto ref = JacobiEigenvalues(TensorMatrix(s));
    const double size = std::max(std::fabs(ref[0]), std::fabs(ref[2]));
    for (int i = 0; i < 3; ++i) ASSERT_NEAR(sp[i], ref[i], 1e-12 * size) << "tensor " << n << " value " << i;
    ExpectPrincipalFrame(s, sp, t, 1e-9);
    if (HasFailure()) FAIL() << "tensor " << n;
  }
}

TEST(Principal, KnownTensors) {
  const struct {
    const char* name;
    std::array<double, 6> s;
    std::array<double, 3> sp;
  } cases[] = {
      {"uniaxial", {100, 0, 0, 0, 0, 0}, {100, 0, 0}},
      {"uniaxial z compression", {0, 0, -40, 0, 0, 0}, {0, 0, -40}},
      {"pure shear xy", {0, 0, 0, 50, 0, 0}, {50, 0, -50}},
      {"pure shear yz", {0, 0, 0, 0, 0, -7.5}, {7.5, 0, -7.5}},
      {"hydrostatic", {-3e6, -3e6, -3e6, 0, 0, 0}, {-3e6, -3e6, -3e6}},
      {"plane biaxial", {20, -10, 0, 0, 0, 0}, {20, 0, -10}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    double sp[3];
    Matrix3 t{};
    KVPRIN(c.s, sp, t);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(sp[i], c.sp[i], 1e-9 * 1e6) << i;
    ExpectPrincipalFrame(c.s, sp, t, 1e-9);
  }
  // Uniaxial along x: principal direction 1 is the x axis.
  double sp[3];
  Matrix3 t{};
  KVPRIN(std::array<double, 6>{100, 0, 0, 0, 0, 0}, sp, t);
  EXPECT_NEAR(std::fabs(t[0][0]), 1.0, 1e-12);
}

TEST(Principal, ZeroAndNegligibleComponents) {
  // All zero: scale 1, values 0 and the identity matrix.
  double sp[3];
  Matrix3 t{};
  KVPRIN(std::array<double, 6>{}, sp, t);
  const Matrix3 identity{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
  EXPECT_EQ(sp[0], 0.0);
  EXPECT_EQ(sp[1], 0.0);
  EXPECT_EQ(sp[2], 0.0);
  EXPECT_EQ(t, identity);
  // A shear below 1e-8 of the largest component counts as 0: the values and
  // the axes are exactly those of the uniaxial stress.
  KVPRIN(std::array<double, 6>{2.0, 0, 0, 1.0e-8, 0, 0}, sp, t);
  EXPECT_EQ(sp[0], 2.0);
  EXPECT_NEAR(sp[1], 0.0, 1e-15);
  EXPECT_NEAR(sp[2], 0.0, 1e-15);
  EXPECT_EQ(std::fabs(t[0][0]), 1.0);
  EXPECT_EQ(t[0][1], 0.0);
  // Just above the threshold the shear is kept.
  KVPRIN(std::array<double, 6>{2.0, 0, 0, 4.0e-8, 0, 0}, sp, t);
  EXPECT_NE(t[0][1], 0.0);
}

TEST(Principal, CrossProductRowFollowsARepeatedTopRoot) {
  // SP1 = SP2: the second direction comes from the cross product.
  Matrix3 a{{{1, 0, 0}, {0, 1, 0}, {0, 0, -1}}};
  const double sp[3] = {1, 1, -1};
  Matrix3 v{};
  EXPECT_EQ(KVEIGV(a, sp, v), 2);
  EXPECT_NEAR(std::fabs(v[2][2]), 1.0, 1e-12);
  Matrix3 b{{{3, 0, 0}, {0, 2, 0}, {0, 0, 1}}};
  const double sp2[3] = {3, 2, 1};
  EXPECT_EQ(KVEIGV(b, sp2, v), 3);
}

// --- stress components ---------------------------------------------------------

TEST(StressComponent, RealStressByCode) {
  const PhaseSearchLevels l = StandardPhaseSearch();
  const std::array<float, 6> s{10, -20, 30, 4, 5, 6};
  const std::array<float, 6> st{1, 2, 3, 7, 8, 9};
  const float seq = std::sqrt((900.0f + 2500.0f + 400.0f + 6.0f * (16 + 25 + 36)) * 0.5f);
  const struct {
    const char* code;
    float value, stat;
  } cases[] = {{"Seq", seq, EquivalentStress(st)},
               {"Sxx", 10, 1},
               {"Syy", -20, 2},
               {"Szz", 30, 3},
               {"Sxy", 4, 7},
               {"Szx", 5, 8},
               {"Syz", 6, 9},
               {"SyzXX", 6, 9},
               {"Sp1", 0, 0},
               {"sxx", 0, 0},
               {"Sx", 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    float v = -1, ph = -1, sv = -1;
    int status = -1;
    KVSCMP(1, 1, c.code, 0, l.NLEV, l.counts, true, l.steps, s, st, v, ph, sv, status);
    EXPECT_FLOAT_EQ(v, c.value);
    EXPECT_EQ(ph, 0.0f);
    EXPECT_FLOAT_EQ(sv, c.stat);
    EXPECT_EQ(status, 0);
    // The static value is given only at the first direction and frequency,
    // and only with the static-stress switch on.
    KVSCMP(2, 1, c.code, 0, l.NLEV, l.counts, true, l.steps, s, st, v, ph, sv, status);
    EXPECT_EQ(sv, 0.0f);
    KVSCMP(1, 1, c.code, 0, l.NLEV, l.counts, false, l.steps, s, st, v, ph, sv, status);
    EXPECT_EQ(sv, 0.0f);
  }
}

TEST(StressComponent, ComplexAmplitudeOverThePhase) {
  const PhaseSearchLevels l = StandardPhaseSearch();
  const std::array<float, 6> st{};
  std::mt19937 gen(7);
  std::uniform_real_distribution<float> u(-100.0f, 100.0f);
  for (int n = 0; n < 200; ++n) {
    std::array<float, 12> c{};
    for (float& x : c) x = u(gen);
    float v, ph, sv;
    int status;
    KVSCMP(1, 1, "Szx", 1, l.NLEV, l.counts, true, l.steps, c, st, v, ph, sv, status);
    const double amp = std::hypot(double(c[8]), double(c[9]));
    // The search resolves the peak to half a degree.
    EXPECT_LE(v, amp * (1 + 1e-6));
    EXPECT_GE(v, amp * std::cos(0.5 * 3.14159265358979 / 180.0) * (1 - 1e-6));
    EXPECT_EQ(sv, 0.0f);
    // The phase found gives that value.
    EXPECT_NEAR(std::fabs(c[8] * std::cos(double(ph)) - c[9] * std::sin(double(ph))), v, 1e-4 * amp);
  }
  // A purely real component peaks at phase 0, the first of the equal maxima.
  std::array<float, 12> real{};
  real[0] = -50.0f;
  float v, ph, sv;
  int status;
  KVSCMP(1, 1, "Sxx", 1, l.NLEV, l.counts, false, l.steps, real, st, v, ph, sv, status);
  EXPECT_EQ(v, 50.0f);
  EXPECT_EQ(ph, 0.0f);
  // Unknown kind: zeros.
  KVSCMP(1, 1, "Sxx", 2, l.NLEV, l.counts, false, l.steps, real, st, v, ph, sv, status);
  EXPECT_EQ(v, 0.0f);
}

TEST(StressComponent, ZeroCountEndsTheSearch) {
  PhaseSearchLevels l = StandardPhaseSearch();
  l.counts[1] = 0;
  // A component peaking at 60 degrees: level 1 finds it best at 72 degrees.
  const double peak = 60.0 * 3.14159265358979 / 180.0;
  std::array<float, 12> c{};
  c[0] = static_cast<float>(std::cos(peak));
  c[1] = static_cast<float>(-std::sin(peak));
  const std::array<float, 6> st{};
  float v, ph, sv;
  int status;
  KVSCMP(1, 1, "Sxx", 1, l.NLEV, l.counts, false, l.steps, c, st, v, ph, sv, status);
  EXPECT_EQ(ph, l.steps[0]);
  EXPECT_NEAR(v, std::cos(72.0 * 3.14159265358979 / 180.0 - peak), 1e-6);
}

// --- principal stress over the phase ---------------------------------------------

double LargestPrincipalAt(const std::array<float, 12>& c, double phi) {
  std::array<double, 6> s{};
  for (int i = 0; i < 6; ++i) s[i] = double(c[2 * i]) * std::cos(phi) - double(c[2 * i + 1]) * std::sin(phi);
  const auto ev = JacobiEigenvalues(TensorMatrix(s));
  return std::fabs(ev[0]);
}

// Runs KVPHAS on C and compares with 3600 phases sampled densely: over the
// whole cycle when GLOBAL, else over the samples within 10 degrees of the
// phase found (the search refines the best of its 72-degree start grid, so
// a stress whose largest lobe falls between those points ends on a lower
// local peak).
void ExpectDenseMaximum(const std::array<float, 12>& c, bool global) {
  const PhaseSearchLevels l = StandardPhaseSearch();
  const std::array<float, 3> normal{};
  float smax = 0.0f, phase = 0.0f;
  float sp[3];
  Matrix3 t{};
  int index = 0, status = -1;
  KVPHAS(0, 1, l.NLEV, l.counts, l.steps, 0.0f, normal, c, smax, sp, t, phase, index, status);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(status, 0);
  EXPECT_FLOAT_EQ(sp[0], smax);
  const double window = 10.0 * std::numbers::pi / 180.0;
  double dense = 0.0;
  for (int i = 0; i < 3600; ++i) {
    const double phi = i * 2.0 * std::numbers::pi / 3600.0;
    const double gap = std::remainder(phi - double(phase), 2.0 * std::numbers::pi);
    if (global || std::fabs(gap) <= window) dense = std::max(dense, LargestPrincipalAt(c, phi));
  }
  EXPECT_NEAR(smax, dense, 5e-5 * dense);
  EXPECT_NEAR(LargestPrincipalAt(c, phase), smax, 1e-5 * dense);
}

TEST(PrincipalOverPhase, AgreesWithDenseSampling) {
  std::mt19937 gen(44);
  std::uniform_real_distribution<float> u(-1000.0f, 1000.0f);
  std::uniform_real_distribution<float> angle(0.0f, 6.2831853f);
  std::uniform_real_distribution<float> spread(-0.25f, 0.25f);
  // Arbitrary phases per component: the peak of the lobe the search is in.
  for (int n = 0; n < 60 && !HasFailure(); ++n) {
    std::array<float, 12> c{};
    for (float& x : c) x = u(gen);
    SCOPED_TRACE(n);
    ExpectDenseMaximum(c, false);
  }
  // A tension-dominated stress (a positive semi-definite amplitude tensor
  // B*B') with component phases within +-15 degrees: one lobe per cycle, so
  // the peak over the whole cycle.
  for (int n = 0; n < 60 && !HasFailure(); ++n) {
    const float theta = angle(gen);
    double b[3][3];
    for (auto& row : b)
      for (double& x : row) x = u(gen) / 1000.0;
    const int rows[6] = {0, 1, 2, 0, 2, 1}, cols[6] = {0, 1, 2, 1, 0, 2};
    std::array<float, 12> c{};
    for (int i = 0; i < 6; ++i) {
      double amp = 0.0;
      for (int k = 0; k < 3; ++k) amp += 500.0 * b[rows[i]][k] * b[cols[i]][k];
      const float ph = theta + spread(gen);
      c[2 * i] = static_cast<float>(amp) * std::cos(ph);
      c[2 * i + 1] = static_cast<float>(amp) * std::sin(ph);
    }
    SCOPED_TRACE(n);
    ExpectDenseMaximum(c, true);
  }
}

// A plane stress (no Szz, Szx, Syz) is searched by the roots of its 2x2
// part; the instant kept must still be the full solution's: SP and the
// directions those of the tensor at PHASE, principal stress 1 never below
// the zero root.
TEST(PrincipalOverPhase, PlaneStressKeepsTheFullSolutionOfItsInstant) {
  std::mt19937 gen(45);
  std::uniform_real_distribution<float> u(-1000.0f, 1000.0f);
  std::vector<std::array<float, 12>> cases = {
      {100, 0, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0},       // equal biaxial in phase: repeated roots
      {0, 0, 0, 0, 0, 0, 80, 30, 0, 0, 0, 0},         // pure shear
      {-300, 40, -200, 10, 0, 0, 20, 0, 0, 0, 0, 0},  // compressive in phase
      {100, 0, 0, 100, 0, 0, 0, 0, 0, 0, 0, 0},       // a rotating uniaxial stress
  };
  for (int n = 0; n < 40; ++n) {
    std::array<float, 12> c{};
    for (int i : {0, 1, 2, 3, 6, 7}) c[static_cast<size_t>(i)] = u(gen);
    cases.push_back(c);
  }
  const PhaseSearchLevels l = StandardPhaseSearch();
  for (size_t n = 0; n < cases.size() && !HasFailure(); ++n) {
    SCOPED_TRACE(n);
    const std::array<float, 12>& c = cases[n];
    ExpectDenseMaximum(c, false);
    float smax = 0.0f, phase = 0.0f, sp[3];
    Matrix3 t{};
    int index = 0, status = -1;
    KVPHAS(0, 1, l.NLEV, l.counts, l.steps, 0.0f, std::array<float, 3>{}, c, smax, sp, t, phase, index, status);
    std::array<double, 6> at{};
    for (int i = 0; i < 6; ++i)
      at[i] = double(c[2 * i]) * std::cos(double(phase)) - double(c[2 * i + 1]) * std::sin(double(phase));
    double ref[3];
    Matrix3 tref{};
    KVPRIN(at, ref, tref);
    const double scale = std::max(std::fabs(ref[0]), std::fabs(ref[2]));
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(sp[i], ref[i], 1e-5 * scale) << i;
    EXPECT_GE(sp[0], 0.0f);
    // The directions of the distinct roots agree up to sign.
    if (ref[0] - ref[1] > 1e-3 * scale && ref[1] - ref[2] > 1e-3 * scale) {
      for (int r = 0; r < 3; ++r) {
        double dot = 0.0;
        for (int k = 0; k < 3; ++k) dot += t[r][k] * tref[r][k];
        EXPECT_NEAR(std::fabs(dot), 1.0, 1e-6) << r;
      }
    }
  }
}

TEST(PrincipalOverPhase, WeldNormalPicksTheStressAlongIt) {
  const PhaseSearchLevels l = StandardPhaseSearch();
  // Uniaxial harmonic Sxx starting in compression.
  std::array<float, 12> c{};
  c[0] = -100.0f;
  const std::array<float, 3> xAxis{1, 0, 0};
  float smax, phase, sp[3];
  Matrix3 t{};
  int index, status;
  // Along the weld normal the compression peak at phase 0 is found first.
  KVPHAS(1, 1, l.NLEV, l.counts, l.steps, 30.0f, xAxis, c, smax, sp, t, phase, index, status);
  EXPECT_FLOAT_EQ(smax, 100.0f);
  EXPECT_EQ(index, 3);
  EXPECT_EQ(phase, 0.0f);
  // Without a weld normal only principal stress 1 counts: the tension peak.
  KVPHAS(0, 1, l.NLEV, l.counts, l.steps, 30.0f, xAxis, c, smax, sp, t, phase, index, status);
  EXPECT_NEAR(smax, 100.0f, 1e-3f);
  EXPECT_EQ(index, 1);
  EXPECT_NEAR(phase, 3.14159265f, 1e-4f);
  // A real stress whose largest principal direction is across the normal.
  const std::array<float, 6> real{-60, 80, 0, 0, 0, 0};
  KVPHAS(1, 0, l.NLEV, l.counts, l.steps, 30.0f, xAxis, real, smax, sp, t, phase, index, status);
  EXPECT_EQ(index, 3);
  EXPECT_FLOAT_EQ(smax, 60.0f);
  EXPECT_FLOAT_EQ(sp[0], 80.0f);
  // A zero weld normal gives the result without one.
  const std::array<float, 3> none{};
  KVPHAS(1, 0, l.NLEV, l.counts, l.steps, 30.0f, none, real, smax, sp, t, phase, index, status);
  EXPECT_EQ(index, 1);
  EXPECT_FLOAT_EQ(smax, 80.0f);
}

TEST(PrincipalOverPhase, ZeroStressKeepsTheCallersOutputs) {
  const PhaseSearchLevels l = StandardPhaseSearch();
  const std::array<float, 12> zero{};
  const std::array<float, 3> normal{0, 0, 1};
  float smax = 5.0f, phase = 0.25f, sp[3] = {7, 8, 9};
  Matrix3 t{{{2, 2, 2}, {2, 2, 2}, {2, 2, 2}}};
  const Matrix3 before = t;
  int index = 9, status = 4;
  KVPHAS(0, 1, l.NLEV, l.counts, l.steps, 30.0f, normal, zero, smax, sp, t, phase, index, status);
  EXPECT_EQ(smax, 0.0f);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(phase, 0.25f);
  EXPECT_EQ(sp[2], 9.0f);
  EXPECT_EQ(t, before);
  EXPECT_EQ(index, 9);
}

TEST(WeldNormalSector, ChoosesByDirection) {
  const Matrix3f identity{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
  const float d = std::sqrt(0.5f);
  const Matrix3f rotated{{{d, d, 0}, {-d, d, 0}, {0, 0, 1}}};
  const Matrix3f zeroRow{{{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}};
  const struct {
    const char* name;
    Matrix3f t;
    std::array<float, 3> n;
    float angle;
    int index;
  } cases[] = {
      {"zero normal", identity, {0, 0, 0}, 30, 1},
      {"along 2", identity, {0, 1, 0}, 30, 2},
      {"along 3", identity, {0, 0, 1}, 10, 3},
      {"none in sector: nearest", rotated, {-0.2f, 1, 0}, 10, 2},
      {"two in sector: the first", rotated, {0, 1, 0}, 45.5f, 1},
      {"90 degrees takes 1", identity, {0.001f, 1, 0}, 90, 1},
      {"90 degrees perpendicular", identity, {0, 1, 0}, 90, 2},
      {"zero row counts as 0", zeroRow, {1, 0, 0}, 20, 3},
  };
  for (const auto& c : cases) {
    int index = -1;
    KVWNPS(c.t, c.n, c.angle, index);
    EXPECT_EQ(index, c.index) << c.name;
  }
}

// The search without the direction matrix gives KVPHAS's amplitude,
// principal stresses and phase bit for bit, and the chosen instant whose
// KVPRIN is KVPHAS's direction matrix; a search gives the same bits
// whatever searches ran before it (the phases of the further levels are
// kept between calls by their start), with levels too long to keep and
// after the levels change.
TEST(PrincipalOverPhase, SearchWithoutAxesMatchesKvphasBitForBit) {
  std::mt19937 gen(7);
  std::uniform_real_distribution<float> u(-500.0f, 500.0f);
  std::vector<std::array<float, 12>> cases = {
      {},                                             // zero: nothing found
      {100, 0, 0, 100, 0, 0, 0, 0, 0, 0, 0, 0},       // rotating uniaxial
      {-300, 40, -200, 10, 0, 0, 20, 0, 0, 0, 0, 0},  // compressive in phase
      {50, 10, -20, 5, 30, -7, 15, 2, -12, 4, 9, 3},  // three-dimensional
      {0, 0, 0, 0, 0, 0, 1e-30f, 0, 0, 0, 0, 0},      // below every threshold but not 0
  };
  for (int n = 0; n < 30; ++n) {
    std::array<float, 12> c{};
    for (int i : {0, 1, 2, 3, 6, 7}) c[static_cast<size_t>(i)] = u(gen);
    if (n % 3 == 0)
      for (int i : {4, 5, 8, 9, 10, 11}) c[static_cast<size_t>(i)] = 0.1f * u(gen);
    cases.push_back(c);
  }
  PhaseSearchLevels fine = StandardPhaseSearch();
  fine.counts = {7, 12, 3, 4, 1};  // a second level of 13 phases, longer than those kept
  for (int k = 1; k < 5; ++k) fine.steps[k] = fine.steps[k - 1] / static_cast<float>(std::max(fine.counts[k], 1));
  struct Outcome {
    float smax, phase;
    std::array<float, 3> sp;
    Matrix3 t;
    bool operator==(const Outcome& o) const { return std::memcmp(this, &o, sizeof(Outcome)) == 0; }
  };
  for (const PhaseSearchLevels& l : {StandardPhaseSearch(), fine}) {
    std::vector<Outcome> first;
    for (int pass = 0; pass < 2; ++pass) {
      // The second pass runs the cases in the reverse order.
      for (size_t m = 0; m < cases.size(); ++m) {
        const size_t n = pass == 0 ? m : cases.size() - 1 - m;
        SCOPED_TRACE(testing::Message() << "case " << n << " pass " << pass << " counts[1] " << l.counts[1]);
        const std::array<float, 12>& c = cases[n];
        Outcome ref{};
        std::memset(&ref, 0, sizeof ref);
        int index = 0, status = -1;
        KVPHAS(0, 1, l.NLEV, l.counts, l.steps, 0.0f, std::array<float, 3>{}, c, ref.smax, ref.sp, ref.t, ref.phase,
               index, status);
        Outcome got{};
        std::memset(&got, 0, sizeof got);
        std::array<double, 6> instant{};
        const bool found =
            KvLargestPrincipalPhase(1, l.NLEV, l.counts, l.steps, c, got.smax, got.sp, got.phase, instant);
        EXPECT_EQ(found, ref.smax > 0.0f);
        if (found) {
          double values[3];
          KVPRIN(instant, values, got.t);
        }
        EXPECT_TRUE(got == ref) << got.smax << " " << ref.smax << " " << got.phase << " " << ref.phase;
        if (pass == 0) {
          first.push_back(ref);
        } else {
          EXPECT_TRUE(ref == first[n]);
        }
      }
    }
  }
  // Real stresses (KIND 0) and a stress too short for its kind.
  const std::array<float, 6> real{120, -40, 0, 30, 0, 0};
  float smax = -1, phase = 3, sp[3] = {9, 9, 9};
  std::array<double, 6> instant{};
  const PhaseSearchLevels l = StandardPhaseSearch();
  ASSERT_TRUE(KvLargestPrincipalPhase(0, l.NLEV, l.counts, l.steps, real, smax, sp, phase, instant));
  EXPECT_EQ(phase, 0.0f);
  EXPECT_FLOAT_EQ(smax, 40.0f + std::sqrt(80.0f * 80.0f + 30.0f * 30.0f));
  EXPECT_EQ(instant[0], 120.0);
  smax = -1;
  sp[0] = 9.0f;
  EXPECT_FALSE(KvLargestPrincipalPhase(1, l.NLEV, l.counts, l.steps, real, smax, sp, phase, instant));
  EXPECT_EQ(smax, 0.0f);
  EXPECT_EQ(sp[0], 9.0f);
}

// A plane stress's phases are evaluated together; a stress with
// out-of-plane parts far below the threshold of 1e-8 takes the phases one at
// a time through the general solution's plane branch. Both must give the
// same amplitude, principal stresses and phase, bit for bit, whatever the
// number of phases of a level (odd or even) and wherever components cancel
// or fall below the threshold.
TEST(PrincipalOverPhase, PlaneSearchMatchesTheGeneralSearchBitForBit) {
  std::mt19937 gen(11);
  std::uniform_real_distribution<float> u(-500.0f, 500.0f);
  std::vector<std::array<float, 12>> cases = {
      {100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},              // uniaxial in phase: equal values at +-phi
      {100, 0, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0},            // equal biaxial
      {-300, 40, -200, 10, 0, 0, 20, 0, 0, 0, 0, 0},       // compressive: zero magnitudes at some phases
      {200, 0, -200, 0, 0, 0, 0, 0, 0, 0, 0, 0},           // pure shear
      {150, -80, 60, 90, 0, 0, 1e-7f, 2e-7f, 0, 0, 0, 0},  // shear below the threshold
  };
  for (int n = 0; n < 60; ++n) {
    std::array<float, 12> c{};
    for (int i : {0, 1, 2, 3, 6, 7}) c[static_cast<size_t>(i)] = u(gen);
    if (n % 4 == 1) c[6] *= 1e-9f, c[7] *= 1e-9f;  // Sxy near the threshold
    if (n % 4 == 2) c[2] = c[0], c[3] = c[1];      // Syy = Sxx
    cases.push_back(c);
  }
  PhaseSearchLevels odd = StandardPhaseSearch();
  odd.counts = {7, 12, 2, 4, 1};  // levels of 7, 13, 3, 5 and 2 phases
  for (int k = 1; k < 5; ++k) odd.steps[k] = odd.steps[k - 1] / static_cast<float>(std::max(odd.counts[k], 1));
  for (const PhaseSearchLevels& l : {StandardPhaseSearch(), odd}) {
    for (size_t n = 0; n < cases.size(); ++n) {
      SCOPED_TRACE(testing::Message() << "case " << n << " counts[0] " << l.counts[0]);
      const std::array<float, 12>& plane = cases[n];
      float largest = 0.0f;
      for (float v : plane) largest = std::max(largest, std::fabs(v));
      std::array<float, 12> general = plane;
      for (int i : {4, 5, 8, 9, 10, 11}) general[static_cast<size_t>(i)] = 1e-13f * largest;
      float smaxP = -1, phaseP = 0, smaxG = -1, phaseG = 0;
      std::array<float, 3> spP{}, spG{};
      std::array<double, 6> instantP{}, instantG{};
      const bool foundP = KvLargestPrincipalPhase(1, l.NLEV, l.counts, l.steps, plane, smaxP, spP, phaseP, instantP);
      const bool foundG = KvLargestPrincipalPhase(1, l.NLEV, l.counts, l.steps, general, smaxG, spG, phaseG, instantG);
      EXPECT_EQ(foundP, foundG);
      EXPECT_EQ(std::memcmp(&smaxP, &smaxG, sizeof smaxP), 0) << smaxP << " " << smaxG;
      EXPECT_EQ(std::memcmp(&phaseP, &phaseG, sizeof phaseP), 0) << phaseP << " " << phaseG;
      EXPECT_EQ(std::memcmp(spP.data(), spG.data(), sizeof spP), 0);
      for (int i : {0, 1, 3}) EXPECT_EQ(instantP[static_cast<size_t>(i)], instantG[static_cast<size_t>(i)]);
    }
  }
}

// The position's phase step over a series of load cases: every amplitude
// as KVPHAS gives it, bit for bit, and at the end the largest of them with
// the axes KVPHAS gave for the first load case that reached it, whatever the
// order of the cases; a zero stress and a repeated largest leave the kept
// axes alone.
TEST(PrincipalOverPhase, PositionStepKeepsTheAxesOfTheLargestAmplitude) {
  std::mt19937 gen(5);
  std::uniform_real_distribution<float> u(-400.0f, 400.0f);
  std::vector<std::array<float, 12>> cases(40);
  for (size_t n = 0; n < cases.size(); ++n) {
    for (float& x : cases[n]) x = u(gen);
    if (n % 3 == 0)
      for (int i : {4, 5, 8, 9, 10, 11}) cases[n][static_cast<size_t>(i)] = 0.0f;  // plane
  }
  cases[7] = {};          // no stress: nothing found
  cases[20] = cases[11];  // the same amplitude again: the first one's axes stay
  const PhaseSearchLevels l = StandardPhaseSearch();
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(testing::Message() << "pass " << pass);
    float largest = 0.0f, refLargest = 0.0f;
    std::array<double, 9> axes{1, 0, 0, 0, 1, 0, 0, 0, 1};
    Matrix3 refAxes{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    for (size_t m = 0; m < cases.size(); ++m) {
      const size_t n = pass == 0 ? m : cases.size() - 1 - m;
      float ref = -1, phase = 0;
      std::array<float, 3> sp{};
      Matrix3 t{};
      int index = 1, status = -1;
      KVPHAS(0, 1, l.NLEV, l.counts, l.steps, 0.0f, std::array<float, 3>{}, cases[n], ref, sp, t, phase, index, status);
      const bool newLargest = ref > refLargest;
      if (newLargest) refLargest = ref, refAxes = t;
      float amp = -1;
      EXPECT_EQ(KvPositionPrincipalPhase(1, l, cases[n], amp, largest, axes), newLargest) << n;
      EXPECT_EQ(std::memcmp(&amp, &ref, sizeof amp), 0) << n << " " << amp << " " << ref;
    }
    EXPECT_EQ(largest, refLargest);
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c)
        EXPECT_EQ(axes[static_cast<size_t>(3 * r + c)], refAxes[static_cast<size_t>(r)][static_cast<size_t>(c)]);
  }
  // Real stresses: the principal axes of the stress itself.
  const std::array<float, 6> real{120, -40, 0, 0, 0, 0};
  float largest = 0.0f, amp = 0.0f;
  std::array<double, 9> axes{};
  ASSERT_TRUE(KvPositionPrincipalPhase(0, l, real, amp, largest, axes));
  EXPECT_EQ(amp, 120.0f);
  EXPECT_EQ(largest, 120.0f);
  EXPECT_EQ(std::fabs(axes[0]), 1.0);
  // A smaller one after it leaves the largest and its axes.
  const std::array<float, 6> smaller{0, 50, 0, 0, 0, 0};
  const std::array<double, 9> kept = axes;
  EXPECT_FALSE(KvPositionPrincipalPhase(0, l, smaller, amp, largest, axes));
  EXPECT_EQ(amp, 50.0f);
  EXPECT_EQ(largest, 120.0f);
  EXPECT_EQ(axes, kept);
}

// The phase step of many positions at once gives, bit for bit, what one
// call per position gives: amplitudes, the replaced flags, each position's
// largest amplitude and axes over several load cases, for plane, general,
// zero, signed-zero and tiny stresses, with more positions than are
// searched side by side, for the standard search and for one whose levels
// are too long to be kept, and for real stresses.
TEST(PrincipalOverPhase, PositionStepsAtOnceAreThoseOfOneAtATime) {
  std::mt19937 gen(11);
  std::uniform_real_distribution<float> u(-400.0f, 400.0f);
  constexpr size_t kPositions = 37, kLoadCases = 6;
  PhaseSearchLevels longLevels = StandardPhaseSearch();
  longLevels.counts = {40, 12, 3, 0, 1};
  for (const PhaseSearchLevels& l : {StandardPhaseSearch(), longLevels}) {
    for (int kind : {1, 0}) {
      SCOPED_TRACE(testing::Message() << "kind " << kind << " first count " << l.counts[0]);
      std::vector<float> largestOne(kPositions), largestAll(kPositions);
      std::vector<std::array<double, 9>> axesOne(kPositions, {1, 0, 0, 0, 1, 0, 0, 0, 1}), axesAll = axesOne;
      for (size_t lc = 0; lc < kLoadCases; ++lc) {
        std::vector<std::array<float, 12>> stresses(kPositions);
        for (size_t n = 0; n < kPositions; ++n) {
          std::array<float, 12>& v = stresses[n];
          for (float& x : v) x = u(gen);
          if (n % 4 != 3)
            for (int i : {4, 5, 8, 9, 10, 11}) v[static_cast<size_t>(i)] = 0.0f;  // plane
          if (n % 5 == 1) v[4] = -0.0f, v[9] = -0.0f;                             // plane, signed zeros
          if (n % 7 == 2) v = {};                                                 // no stress
          if (n % 7 == 4) v = {-0.0f, 0.0f, 0.0f, -0.0f};                         // none, signed zeros
          if (n % 9 == 5) v[1] *= 1e-12f;                                         // a part below the floor
          if (n % 11 == 6) v[4] = 1e-6f;                                          // barely not plane
          if (n % 6 == 2 && n % 7 != 2) {
            // Pure shear turning with the phase: the same largest value at
            // many phases, the first of them kept, whose axes differ.
            const float a = n % 12 == 2 ? 1.0f : 3.0f;
            v = {a, 0, -a, 0, 0, 0, 0, -a, 0, 0, 0, 0};
          }
        }
        std::vector<float> ampOne(kPositions, -1.0f), ampAll(kPositions, -2.0f);
        std::vector<uint8_t> replacedOne(kPositions), replacedAll(kPositions, 7);
        for (size_t n = 0; n < kPositions; ++n)
          replacedOne[n] = KvPositionPrincipalPhase(kind, l, stresses[n], ampOne[n], largestOne[n], axesOne[n]);
        KvPositionPrincipalPhases(kind, l, stresses, ampAll, largestAll, axesAll, replacedAll);
        for (size_t n = 0; n < kPositions; ++n) {
          EXPECT_EQ(std::memcmp(&ampOne[n], &ampAll[n], sizeof(float)), 0) << lc << " " << n;
          EXPECT_EQ(replacedOne[n], replacedAll[n]) << lc << " " << n;
          EXPECT_EQ(std::memcmp(&largestOne[n], &largestAll[n], sizeof(float)), 0) << lc << " " << n;
          EXPECT_EQ(std::memcmp(axesOne[n].data(), axesAll[n].data(), sizeof(axesOne[n])), 0) << lc << " " << n;
        }
      }
    }
  }
}

}  // namespace
}  // namespace korvel
