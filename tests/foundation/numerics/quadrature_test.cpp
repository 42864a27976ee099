// Gauss, Gauss-Radau and Gauss-Lobatto rules: exactness on polynomials up to
// each rule's degree, the measure, ordered nodes and the fixed end nodes.
#include "foundation/numerics/quadrature.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace korvel {
namespace {

constexpr double kPi = 3.14159265358979323846;

struct Rule {
  std::vector<double> nodes, weights;
};

Rule Make(int kind, int n, double alpha, double beta, int kpts, std::vector<double> endpts = {0, 0}) {
  Rule r{std::vector<double>(static_cast<std::size_t>(n)), std::vector<double>(static_cast<std::size_t>(n))};
  std::vector<double> scratch(static_cast<std::size_t>(n));
  GAUSSQ(kind, n, alpha, beta, kpts, endpts, scratch, r.nodes, r.weights);
  return r;
}

// Binomial coefficient C(k, k/2) / 2**k, the mean of cos(t)**k.
double CentralBinomialOver2k(int k) {
  double v = 1;
  for (int j = 1; j <= k / 2; ++j) v *= static_cast<double>(k / 2 + j) / j / 4.0;
  return v;
}

// The test polynomial of degree k for a weight function, and its integral
// against that weight (the references use the library's tgamma, not the
// code under test). Jacobi rules take (1 + x)**k, whose integral is a beta
// function; the others take x**k.
double TestPolynomial(int kind, int k, double x) { return kind == 5 ? std::pow(1 + x, k) : std::pow(x, k); }

double Moment(int kind, int k, double alpha, double beta) {
  const bool odd = k % 2 == 1;
  switch (kind) {
    case 1: return odd ? 0 : 2.0 / (k + 1);
    case 2: return odd ? 0 : kPi * CentralBinomialOver2k(k);
    case 3: return odd ? 0 : kPi * CentralBinomialOver2k(k) / (k + 2);
    case 4: return odd ? 0 : std::tgamma((k + 1) / 2.0);
    case 5:
      return std::pow(2.0, alpha + beta + k + 1) * std::tgamma(alpha + 1) * std::tgamma(beta + k + 1) /
             std::tgamma(alpha + beta + k + 2);
    case 6: return std::tgamma(alpha + k + 1);
  }
  return NAN;
}

struct Family {
  int kind;
  double alpha, beta;
  int kpts;
  std::vector<double> endpts;
  const char* name;
};

const Family kFamilies[] = {
    {1, 0, 0, 0, {0, 0}, "Legendre"},
    {2, 0, 0, 0, {0, 0}, "Chebyshev 1"},
    {3, 0, 0, 0, {0, 0}, "Chebyshev 2"},
    {4, 0, 0, 0, {0, 0}, "Hermite"},
    {5, 0.5, -0.3, 0, {0, 0}, "Jacobi"},
    {5, -0.5, 2.0, 0, {0, 0}, "Jacobi 2"},
    {6, 0, 0, 0, {0, 0}, "Laguerre"},
    {6, 1.5, 0, 0, {0, 0}, "Laguerre 1.5"},
    {1, 0, 0, 1, {-1, 0}, "Legendre Radau -1"},
    {1, 0, 0, 1, {1, 0}, "Legendre Radau +1"},
    {2, 0, 0, 1, {-1, 0}, "Chebyshev 1 Radau"},
    {5, 0.5, -0.3, 1, {1, 0}, "Jacobi Radau"},
    {6, 0.7, 0, 1, {0, 0}, "Laguerre Radau 0"},
    {1, 0, 0, 2, {-1, 1}, "Legendre Lobatto"},
    {2, 0, 0, 2, {-1, 1}, "Chebyshev 1 Lobatto"},
    {3, 0, 0, 2, {-1, 1}, "Chebyshev 2 Lobatto"},
    {5, 1.5, 0.25, 2, {-1, 1}, "Jacobi Lobatto"},
};

TEST(GaussQuadrature, ExactUpToTheDegreeOfEachRule) {
  for (const Family& f : kFamilies) {
    for (int n : {1, 2, 3, 5, 10, 20}) {
      if (f.kpts > 0 && n < 2) continue;
      const Rule r = Make(f.kind, n, f.alpha, f.beta, f.kpts, f.endpts);
      const int degree = 2 * n - 1 - f.kpts;
      for (int k = 0; k <= degree; ++k) {
        double sum = 0, scale = 0;
        for (int i = 0; i < n; ++i) {
          const double term =
              r.weights[static_cast<std::size_t>(i)] * TestPolynomial(f.kind, k, r.nodes[static_cast<std::size_t>(i)]);
          sum += term;
          scale += std::fabs(term);
        }
        const double exact = Moment(f.kind, k, f.alpha, f.beta);
        // A node error of a few units moves x**k by k times as much.
        EXPECT_LE(std::fabs(sum - exact), (2e-14 + k * 2e-15) * scale + 1e-300)
            << f.name << ", n = " << n << ", degree " << k << ": " << sum << " vs " << exact;
      }
    }
  }
}

TEST(GaussQuadrature, NodesAscendingInsideTheIntervalAndEndNodesFixed) {
  for (const Family& f : kFamilies) {
    const int n = 12;
    const Rule r = Make(f.kind, n, f.alpha, f.beta, f.kpts, f.endpts);
    const bool finite = f.kind <= 3 || f.kind == 5;
    // Eigenvalues carry an absolute error of a few units of the largest one.
    const double slack = 1e-14 * std::fmax(1.0, std::fabs(r.nodes.back()));
    for (int i = 0; i < n; ++i) {
      const double x = r.nodes[static_cast<std::size_t>(i)];
      if (i > 0) {
        EXPECT_LT(r.nodes[static_cast<std::size_t>(i - 1)], x) << f.name;
      }
      if (finite) {
        EXPECT_TRUE(x >= -1 - slack && x <= 1 + slack) << f.name << " node " << x;
      }
      if (f.kind == 6) {
        EXPECT_GE(x, -slack) << f.name;
      }
      EXPECT_GT(r.weights[static_cast<std::size_t>(i)], 0) << f.name << " weight " << i;
    }
    if (f.kpts == 1) {
      const double fixed = f.endpts[0];
      const double end =
          std::fabs(r.nodes.front() - fixed) < std::fabs(r.nodes.back() - fixed) ? r.nodes.front() : r.nodes.back();
      EXPECT_NEAR(end, fixed, slack) << f.name;
    }
    if (f.kpts == 2) {
      EXPECT_NEAR(r.nodes.front(), f.endpts[0], slack) << f.name;
      EXPECT_NEAR(r.nodes.back(), f.endpts[1], slack) << f.name;
    }
  }
}

TEST(GaussQuadrature, KnownRules) {
  struct Case {
    const char* name;
    int kind, n, kpts;
    std::vector<double> endpts, nodes, weights;
  };
  const double s3 = 1 / std::sqrt(3.0);
  const Case cases[] = {
      {"Legendre 2", 1, 2, 0, {0, 0}, {-s3, s3}, {1, 1}},
      {"Hermite 1", 4, 1, 0, {0, 0}, {0}, {std::sqrt(kPi)}},
      {"Lobatto 3", 1, 3, 2, {-1, 1}, {-1, 0, 1}, {1.0 / 3, 4.0 / 3, 1.0 / 3}},
      {"Chebyshev 1 of 3", 2, 3, 0, {0, 0}, {-std::sqrt(0.75), 0, std::sqrt(0.75)}, {kPi / 3, kPi / 3, kPi / 3}},
      {"Radau 2 at -1", 1, 2, 1, {-1, 0}, {-1, 1.0 / 3}, {0.5, 1.5}},
      {"Laguerre 2",
       6,
       2,
       0,
       {0, 0},
       {2 - std::sqrt(2.0), 2 + std::sqrt(2.0)},
       {(2 + std::sqrt(2.0)) / 4, (2 - std::sqrt(2.0)) / 4}},
  };
  for (const Case& c : cases) {
    const Rule r = Make(c.kind, c.n, 0, 0, c.kpts, c.endpts);
    for (int i = 0; i < c.n; ++i) {
      EXPECT_NEAR(r.nodes[static_cast<std::size_t>(i)], c.nodes[static_cast<std::size_t>(i)], 1e-15)
          << c.name << " node " << i;
      EXPECT_NEAR(r.weights[static_cast<std::size_t>(i)], c.weights[static_cast<std::size_t>(i)], 2e-15)
          << c.name << " weight " << i;
    }
  }
}

// The rule of the wave-spectrum integration.
TEST(GaussQuadrature, SixtyPointLegendreIsSymmetricAndSumsToTwo) {
  const Rule r = Make(1, 60, 0, 0, 0);
  double sum = 0;
  for (int i = 0; i < 60; ++i) {
    const auto j = static_cast<std::size_t>(59 - i);
    EXPECT_NEAR(r.nodes[static_cast<std::size_t>(i)], -r.nodes[j], 1e-15) << i;
    // Weights come from squared eigenvector components rotated through many
    // sweeps: a few units of the measure in absolute terms.
    EXPECT_NEAR(r.weights[static_cast<std::size_t>(i)], r.weights[j], 4e-15) << i;
    EXPECT_GT(r.weights[static_cast<std::size_t>(i)], 0) << i;
    sum += r.weights[static_cast<std::size_t>(i)];
  }
  EXPECT_NEAR(sum, 2.0, 1e-14);
  for (int k = 0; k <= 119; k += 2) {
    double q = 0;
    for (int i = 0; i < 60; ++i)
      q += r.weights[static_cast<std::size_t>(i)] * std::pow(r.nodes[static_cast<std::size_t>(i)], k);
    EXPECT_NEAR(q, 2.0 / (k + 1), 1e-14) << "degree " << k;
  }
}

TEST(GaussQuadrature, SingleNodeRules) {
  // One-node Jacobi rule: the node is the mean (BETA - ALPHA) / (ALPHA + BETA + 2)
  // of the weight, also when ALPHA = -BETA.
  struct Case {
    double alpha, beta, node, weight;
  };
  const Case cases[] = {{0, 0, 0, 2}, {0.5, -0.5, -0.5, kPi}, {1, 0, -1.0 / 3, 2}, {-0.5, -0.5, 0, kPi}};
  for (const Case& c : cases) {
    const Rule r = Make(5, 1, c.alpha, c.beta, 0);
    EXPECT_NEAR(r.nodes[0], c.node, 1e-15) << c.alpha << "," << c.beta;
    EXPECT_NEAR(r.weights[0], c.weight, 1e-14) << c.alpha << "," << c.beta;
  }
  // A one-node Radau rule is its fixed node with the whole measure; a
  // one-node Lobatto rule does not exist.
  const Rule radau = Make(1, 1, 0, 0, 1, {-1, 0});
  EXPECT_EQ(radau.nodes[0], -1);
  EXPECT_EQ(radau.weights[0], 2);
  const Rule lobatto = Make(1, 1, 0, 0, 2, {-1, 1});
  EXPECT_TRUE(std::isnan(lobatto.nodes[0]));
  EXPECT_TRUE(std::isnan(lobatto.weights[0]));
}

TEST(GaussQuadrature, TridiagonalEigenvaluesAreSorted) {
  // Diagonal (3, 1, 2) with zero coupling: eigenvalues in ascending order,
  // the first components follow their eigenvalues.
  std::vector<double> d = {3, 1, 2}, e = {0, 0, 0}, z = {1, 0, 0};
  int ierr = -1;
  GAUSQ2(3, d, e, z, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(d, (std::vector<double>{1, 2, 3}));
  EXPECT_EQ(z, (std::vector<double>{0, 0, 1}));
}

}  // namespace
}  // namespace korvel
