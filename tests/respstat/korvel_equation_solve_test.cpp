// RUN EQUATION's motions against an independent solve: the box barge's
// WAMIT files read, its mass and restoring entered by CHANGE, every
// frequency solved by the program and, in this test, from the printed
// .1 and .3 and the values the CHANGE lines carry, by plain Gaussian
// elimination in double precision.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <complex>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "respstat/accessors.h"
#include "respstat/dirs.h"
#include "tests/session/opened_model.h"
#include "tests/support/barge_changes.h"
#include "tests/support/korvel_run.h"
#include "tools/wamitgen/wamit_generator.h"

namespace korvel {
namespace {

using sessiontest::KorvelResult;
using sessiontest::ReadFile;
using cd = std::complex<double>;
using Mat = std::array<cd, 36>;  // (i, j) at i + 6 j
constexpr double kPi = 3.14159265358979323846;

// The lines of a text file as numbers.
std::vector<std::vector<double>> Numbers(const std::string& text) {
  std::vector<std::vector<double>> out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::vector<double> v;
    double x = 0.0;
    while (words >> x) v.push_back(x);
    if (!v.empty()) out.push_back(v);
  }
  return out;
}

// The frequencies, added mass and damping (dimensional) and exciting forces
// of one heading read from the printed files, with the mass and restoring
// read from the CHANGE lines.
struct Printed {
  std::vector<double> omega;
  std::vector<std::array<double, 36>> added, damping;
  std::vector<std::array<cd, 6>> force;
  std::array<double, 36> mass{}, restoring{};
};

// The power of the length in a WAMIT scale: k = 3, 4, 5 for the added mass
// and damping of two translations, one, or none.
int Power(int i, int j) { return 3 + (i >= 3 ? 1 : 0) + (j >= 3 ? 1 : 0); }

Printed ReadPrinted(const std::string& one, const std::string& three, const std::string& changes,
                    const wamitgen::BargeSet& set, double heading) {
  Printed p;
  const double rho = set.density, g = set.gravity, L = set.ulen;
  std::map<double, std::size_t> at;  // period -> position
  for (const auto& v : Numbers(one)) {
    if (v[0] <= 0.0 || v.size() < 5) continue;  // the zero- and infinite-frequency lines
    auto [it, made] = at.emplace(v[0], p.omega.size());
    if (made) {
      p.omega.push_back(2.0 * kPi / v[0]);
      p.added.emplace_back();
      p.added.back().fill(0.0);
      p.damping.emplace_back();
      p.damping.back().fill(0.0);
      p.force.emplace_back();
      p.force.back().fill(0.0);
    }
    const int i = static_cast<int>(v[1]) - 1, j = static_cast<int>(v[2]) - 1;
    const double w = p.omega[it->second], scale = rho * std::pow(L, Power(i, j));
    p.added[it->second][static_cast<std::size_t>(i + 6 * j)] = v[3] * scale;
    p.damping[it->second][static_cast<std::size_t>(i + 6 * j)] = v[4] * scale * w;
  }
  for (const auto& v : Numbers(three)) {
    if (v.size() < 7 || v[1] != heading) continue;
    const int m = static_cast<int>(v[2]) - 1;
    const double scale = rho * g * std::pow(L, m >= 3 ? 3 : 2);
    p.force[at.at(v[0])][static_cast<std::size_t>(m)] = cd(v[5], v[6]) * scale;
  }
  std::istringstream in(changes);
  std::string word, body, matrix;
  int ij = 0;
  double value = 0.0;
  while (in >> word >> word >> body >> matrix >> ij >> value) {
    const std::size_t k = static_cast<std::size_t>(ij / 10 - 1 + 6 * (ij % 10 - 1));
    (matrix == "RESTORING" ? p.restoring : p.mass)[k] = value;
  }
  return p;
}

// A x = b by Gaussian elimination with partial pivoting.
std::array<cd, 6> Solve(Mat a, std::array<cd, 6> b) {
  for (int k = 0; k < 6; ++k) {
    int p = k;
    for (int i = k + 1; i < 6; ++i)
      if (std::abs(a[static_cast<std::size_t>(i + 6 * k)]) > std::abs(a[static_cast<std::size_t>(p + 6 * k)])) p = i;
    for (int j = 0; j < 6; ++j)
      std::swap(a[static_cast<std::size_t>(k + 6 * j)], a[static_cast<std::size_t>(p + 6 * j)]);
    std::swap(b[static_cast<std::size_t>(k)], b[static_cast<std::size_t>(p)]);
    for (int i = k + 1; i < 6; ++i) {
      const cd m = a[static_cast<std::size_t>(i + 6 * k)] / a[static_cast<std::size_t>(k + 6 * k)];
      for (int j = k; j < 6; ++j) a[static_cast<std::size_t>(i + 6 * j)] -= m * a[static_cast<std::size_t>(k + 6 * j)];
      b[static_cast<std::size_t>(i)] -= m * b[static_cast<std::size_t>(k)];
    }
  }
  std::array<cd, 6> x{};
  for (int i = 5; i >= 0; --i) {
    cd s = b[static_cast<std::size_t>(i)];
    for (int j = i + 1; j < 6; ++j) s -= a[static_cast<std::size_t>(i + 6 * j)] * x[static_cast<std::size_t>(j)];
    x[static_cast<std::size_t>(i)] = s / a[static_cast<std::size_t>(i + 6 * i)];
  }
  return x;
}

// The motions of every frequency of P solved from its printed values.
std::vector<std::array<cd, 6>> SolvedFromFiles(const Printed& p) {
  std::vector<std::array<cd, 6>> out;
  for (std::size_t f = 0; f < p.omega.size(); ++f) {
    const double w = p.omega[f];
    Mat s{};
    for (std::size_t e = 0; e < 36; ++e)
      s[e] = cd(-w * w * (p.mass[e] + p.added[f][e]) + p.restoring[e], w * p.damping[f][e]);
    out.push_back(Solve(s, p.force[f]));
  }
  return out;
}

const std::array<const char*, 6> kDof{"SURGE", "SWAY", "HEAVE", "ROLL", "PITCH", "YAW"};

class KorvelEquationSolve : public sessiontest::KorvelRun {
 protected:
  // The barge at N frequencies evenly spaced from 2 pi / 25 to 2 pi / 3
  // and HEADINGS headings evenly spread from 0, read, and solved at every
  // frequency of each heading of SOLVED.
  KorvelResult Solved(const std::string& name, int n, int headings, const std::vector<double>& solved) {
    set_.periods.clear();
    const double w0 = 2.0 * kPi / 25.0, w1 = 2.0 * kPi / 3.0;
    for (int i = 0; i < n; ++i) set_.periods.push_back(2.0 * kPi / (w0 + (w1 - w0) * i / (n - 1)));
    set_.headings.clear();
    for (int h = 0; h < headings; ++h) set_.headings.push_back(360.0 * h / headings);
    folder_ = Folder(name);
    std::filesystem::copy_file(std::filesystem::path(KORVEL_PROGRAM).parent_path() / "respstat.mnu",
                               In(folder_, "respstat.mnu"));
    EXPECT_TRUE(wamitgen::WriteBargeSet(set_, In(folder_, "barge")));
    changes_ = sessiontest::BargeMatrixChanges(wamitgen::MakeBarge(set_));
    std::string runs;
    for (double h : solved) {
      char line[64];
      std::snprintf(line, sizeof line, "RUN EQUATION %.1f ALL-FREQUENCIES\n", h);
      runs += line;
    }
    return KorvelRun::Run(folder_, "M", "NEW", "FILE READ ' ' 'barge' WAMIT-OUTPUT\n" + changes_ + runs + "FILE EXIT\n",
                          "/FORCED-EXIT=ON /MENUFILE=respstat.mnu");
  }

  Printed Files(double heading) const {
    return ReadPrinted(ReadFile(In(folder_, "barge.1")), ReadFile(In(folder_, "barge.3")), changes_, set_, heading);
  }

  wamitgen::BargeSet set_;
  std::string folder_, changes_;
};

// The stored motions of a heading: per degree of freedom, frequency ->
// value.
using Stored = std::array<std::map<float, cd>, 6>;

Stored StoredMotions(const std::string& model, double heading) {
  Stored out;
  sessiontest::OpenedModel m(model);
  EXPECT_EQ(m.status(), 0);
  RsReopenDataSets(sessiontest::OpenedModel::Unit());
  int st = 0;
  GETBDS("BODY1", st);
  EXPECT_EQ(st, 0);
  for (std::size_t k = 0; k < 6; ++k) {
    std::array<float, 201> frq{}, re{}, im{};
    int n = 0;
    GETTRD(kDof[k], static_cast<float>(heading), 0.0f, n, frq, re, im, st);
    EXPECT_EQ(st, 0) << kDof[k];
    for (int i = 0; i < n; ++i)
      out[k][frq[static_cast<std::size_t>(i)]] = cd(re[static_cast<std::size_t>(i)], im[static_cast<std::size_t>(i)]);
  }
  return out;
}

// Every motion the program stored against the independent solve at the
// same frequency, the difference relative to the largest motion of its
// degree of freedom.
void ExpectAgreement(const Printed& p, const Stored& stored, double tolerance, const std::string& where) {
  const std::vector<std::array<cd, 6>> mine = SolvedFromFiles(p);
  for (std::size_t k = 0; k < 6; ++k) {
    double largest = 0.0;
    for (const auto& x : mine) largest = std::max(largest, std::abs(x[k]));
    if (largest < 1e-9) continue;  // a motion the heading does not excite
    EXPECT_EQ(stored[k].size(), p.omega.size()) << where << " " << kDof[k];
    for (std::size_t f = 0; f < p.omega.size(); ++f) {
      const float w = static_cast<float>(p.omega[f]);
      // The program's frequency of this period, within single precision.
      auto it = stored[k].lower_bound(w * (1.0f - 1e-6f));
      ASSERT_NE(it, stored[k].end()) << where << " " << kDof[k] << " at " << w;
      ASSERT_NEAR(it->first, w, 1e-5 * w) << where << " " << kDof[k];
      const double d = std::abs(it->second - mine[f][k]) / largest;
      EXPECT_LE(d, tolerance) << where << " " << kDof[k] << " at " << w << " rad/s: program " << std::abs(it->second)
                              << ", from the files " << std::abs(mine[f][k]);
    }
  }
}

// Heave resonates near 0.95 rad/s: there the heave-pitch row outweighs the
// heave row and the solver exchanges rows after its first step, which it
// did not do at the other frequencies. Twenty frequencies of one heading,
// and fifty of twelve with two of them solved.
TEST_F(KorvelEquationSolve, EveryFrequencyAgreesWithASolveFromTheFiles) {
  struct Case {
    int frequencies, headings;
    std::vector<double> solved;
  };
  for (const Case& c : {Case{20, 1, {0.0}}, Case{50, 12, {0.0, 30.0}}}) {
    const std::string name = std::to_string(c.frequencies) + "x" + std::to_string(c.headings);
    const KorvelResult r = Solved(name, c.frequencies, c.headings, c.solved);
    ASSERT_EQ(r.code, 0) << r.out << r.err;
    for (double h : c.solved)
      ExpectAgreement(Files(h), StoredMotions(In(folder_, "M.MOD"), h), 5e-5, name + " heading " + std::to_string(h));
  }
}

}  // namespace
}  // namespace korvel
