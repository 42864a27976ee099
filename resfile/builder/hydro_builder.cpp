/*
 * Turns the description of a floating-body analysis into groups of result records and writes them
 * as a results file. HydroResultsSpec first numbers the conditions (one per body and speed) and
 * the result references (one per heading and frequency), and the group builders then append
 * records that point back to those numbers. The motions are solved from the same matrices and
 * forces that the other groups are made from, while sections, drift, fluid points, responses,
 * panels and second order get values computed from their own indices. BuildHydroFile hands the
 * groups to BuildResultsFile; WriteSequentialResultsFile sends them through the record toolkit and
 * resets the Results layer before and after. BoxBarge and DiagonalBody supply ready descriptions.
 */
#include "resfile/builder/hydro_builder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <utility>

#include "foundation/numerics/constants.h"
#include "foundation/state/reset.h"
#include "foundation/utility/kvstore.h"
#include "foundation/utility/units.h"
#include "resfile/records/records.h"
#include "resfile/records/toolkit.h"
#include "resfile/records/writer.h"
#include "resfile/storage/storage.h"

namespace korvel {

namespace {

using cd = std::complex<double>;

constexpr double kRadPerDeg = kDoublePi / 180.0;

float F(double v) { return static_cast<float>(v); }
// Record words are single precision, so a number or reference stored this way is exact only up to
// 16777216.
float I(int v) { return static_cast<float>(v); }

// Solves A x = b (n unknowns, A column-major with leading dimension n) by
// Gaussian elimination with partial pivoting.
std::vector<cd> Solve(std::vector<cd> a, std::vector<cd> b, int n) {
  // A and b came in by value, so the elimination overwrites copies and the caller's arrays stay as
  // they were.
  auto at = [&](int i, int j) -> cd& { return a[static_cast<std::size_t>(i + n * j)]; };
  for (int k = 0; k < n; ++k) {
    // The row with the largest modulus in column k becomes the pivot row. That keeps the
    // multipliers m at modulus 1 or below, which limits the growth of rounding errors. A must not
    // be singular, because the pivot is a divisor here and in the back substitution.
    int p = k;
    for (int i = k + 1; i < n; ++i)
      if (std::abs(at(i, k)) > std::abs(at(p, k))) p = i;
    if (p != k) {
      for (int j = 0; j < n; ++j) std::swap(at(k, j), at(p, j));
      std::swap(b[static_cast<std::size_t>(k)], b[static_cast<std::size_t>(p)]);
    }
    for (int i = k + 1; i < n; ++i) {
      const cd m = at(i, k) / at(k, k);
      for (int j = k; j < n; ++j) at(i, j) -= m * at(k, j);
      b[static_cast<std::size_t>(i)] -= m * b[static_cast<std::size_t>(k)];
    }
  }
  std::vector<cd> x(static_cast<std::size_t>(n));
  // Back substitution runs from the last unknown upwards, as row i needs all x[j] with j above i.
  for (int i = n - 1; i >= 0; --i) {
    cd s = b[static_cast<std::size_t>(i)];
    for (int j = i + 1; j < n; ++j) s -= at(i, j) * x[static_cast<std::size_t>(j)];
    x[static_cast<std::size_t>(i)] = s / at(i, i);
  }
  return x;
}

HydroMatrix Zero() { return HydroMatrix{}; }

// The text words of one text item (header word and characters).
std::vector<float> TextItem(std::string_view text) {
  // CNVT02 takes a writable span, hence the copy. The packed item, header word included, has to
  // fit in the 40 words of units.
  std::string t(text);
  std::int32_t units[40] = {};
  std::int64_t nchar = 0, nw = 0;
  CNVT02(std::span<char>(t), nchar, units, nw, 1);
  std::vector<float> words;
  // The packed characters are carried over bit for bit; a numeric conversion to float would change
  // them.
  for (std::int64_t k = 0; k < nw; ++k) words.push_back(std::bit_cast<float>(units[k]));
  return words;
}

// The 36 terms go out in storage order, which is column by column: term (i, j) sits at i + 6 j.
void Append(std::vector<float>& r, const HydroMatrix& m) {
  for (double v : m) r.push_back(F(v));
}

// Complex components: two words each, or the real part alone.
void Append(std::vector<float>& r, const std::vector<cd>& v, bool complex) {
  for (const cd& c : v) {
    r.push_back(F(c.real()));
    if (complex) r.push_back(F(c.imag()));
  }
}

// The member body is an index into spec.bodies, from 0, and not the body's own number, which may
// differ.
struct Condition {
  int number = 0;
  std::size_t body = 0;
  float speed = 0.0f;
};

// Numbers run from 1 across all bodies. With speeds {0, 5} for the first body and {0} for the
// second, the conditions are 1, 2 and 3. A body without speeds gets none and so has no force or
// motion records.
std::vector<Condition> Conditions(const HydroSpec& spec) {
  std::vector<Condition> out;
  int n = 0;
  for (std::size_t b = 0; b < spec.bodies.size(); ++b)
    for (float u : spec.bodies[b].speeds) out.push_back({++n, b, u});
  return out;
}

// Matrix and body records name a body by its lowest condition number, since they do not depend on
// speed. The result is 0 for a body without speeds.
int FirstCondition(const HydroSpec& spec, std::size_t body) {
  for (const Condition& c : Conditions(spec))
    if (c.body == body) return c.number;
  return 0;
}

}  // namespace

// Packs the indices into the digits, so a value shows where it belongs: family 1, item 2, h 3, f
// 4, c 5 gives 1234.5 - 6.04i. From f 10 upwards the digits of h and f run together; h 1, f 12 and
// h 2, f 2 both add 22 to the real part. Families 4 and 5 are the drift forces, which are written
// as real values.
std::complex<double> HydroExtraValue(int family, int item, int h, int f, int c) {
  const double re = 1000.0 * family + 100.0 * item + 10.0 * h + f + 0.1 * c;
  const double im = (family == 4 || family == 5) ? 0.0 : -(c + 1) - 0.01 * f;
  return {re, im};
}

// Solves (-w²(M + A) + iw(B + V) + C + K) x = f, with mass M, added mass A, potential damping B,
// viscous damping V, restoring C and anchoring K. All bodies stand in one system of 6 nb unknowns,
// so a coupling lets the force on one body move another. W is in radians per second and beta in
// radians.
std::vector<HydroVector> HydroMotions(const HydroSpec& spec, double w, double beta) {
  const int nb = static_cast<int>(spec.bodies.size()), n = 6 * nb;
  std::vector<cd> s(static_cast<std::size_t>(n * n)), rhs(static_cast<std::size_t>(n));
  // Adds one 6 by 6 matrix, times its factor, at block row bi and block column bj. Terms
  // accumulate, so several matrices can share a block. The storage is column-major with leading
  // dimension n, as Solve expects.
  auto block = [&](int bi, int bj, const HydroMatrix& m, cd factor) {
    for (int i = 0; i < 6; ++i)
      for (int j = 0; j < 6; ++j)
        s[static_cast<std::size_t>((6 * bi + i) + n * (6 * bj + j))] += factor * m[static_cast<std::size_t>(i + 6 * j)];
  };
  const cd iw(0.0, w);
  for (int b = 0; b < nb; ++b) {
    const HydroBody& body = spec.bodies[static_cast<std::size_t>(b)];
    block(b, b, body.mass, -w * w);
    if (body.added) block(b, b, body.added(w), -w * w);
    block(b, b, body.restoring, 1.0);
    block(b, b, body.anchoring, 1.0);
    block(b, b, body.viscous, iw);
    if (body.potential) block(b, b, body.potential(w), iw);
    // A body without a force function has a zero right-hand side but stays in the system, where
    // couplings can still move it.
    const HydroVector f = body.force ? body.force(w, beta) : HydroVector{};
    for (int k = 0; k < 6; ++k) rhs[static_cast<std::size_t>(6 * b + k)] = f[static_cast<std::size_t>(k)];
  }
  for (const HydroCoupling& c : spec.couplings) {
    // The kinds are the ones MatrixGroup writes: 11 and 12 are inertia, 21 and 22 damping, the
    // rest stiffness. A coupling fills only block (row, column); the opposite block needs an entry
    // of its own.
    const cd factor = c.kind == 11 || c.kind == 12 ? cd(-w * w) : c.kind == 21 || c.kind == 22 ? iw : cd(1.0);
    block(c.row, c.column, c.terms, factor);
  }
  const std::vector<cd> x = Solve(s, rhs, n);
  std::vector<HydroVector> out(static_cast<std::size_t>(nb));
  for (int b = 0; b < nb; ++b)
    for (int k = 0; k < 6; ++k)
      out[static_cast<std::size_t>(b)][static_cast<std::size_t>(k)] = x[static_cast<std::size_t>(6 * b + k)];
  return out;
}

namespace {

// The headings, frequencies and conditions that the groups of a
// hydrodynamic results file are made from.
struct HydroLayout {
  // The description is held by reference, so a layout must not outlive the HydroSpec it was made
  // from.
  const HydroSpec& spec;
  // With 3 headings and 12 frequencies, heading 2 and frequency 5 have reference (2 - 1) * 12 + 5
  // = 17, and the references run from 1 to 36. Headings and frequencies count from 1 here, while
  // the vectors behind them count from 0.
  int nh, nf;
  std::vector<Condition> conds;
  // The result reference of heading h and frequency f (both from 1).
  int ref(int h, int f) const { return (h - 1) * nf + f; }
  double rad(int h) const { return spec.headingsDeg[static_cast<std::size_t>(h - 1)] * kRadPerDeg; }
  double omega(int f) const { return static_cast<double>(spec.frequencies[static_cast<std::size_t>(f - 1)]); }
};

// Second order: a result reference and its two frequencies.
struct FrequencyPair {
  int ref, f1, f2;
};

// A new group at the end of the file's groups. The reference holds until
// the next group is added.
ResultsDataGroup& Group(ResultsFileSpec& out, std::string name, int cls) {
  out.groups.push_back(ResultsDataGroup{std::move(name), cls, {}});
  return out.groups.back();
}

// The global definitions and the conditions of the bodies.
void ConditionGroups(ResultsFileSpec& out, const HydroLayout& L) {
  const HydroSpec& spec = L.spec;
  if (spec.globals)
    Group(out, "WGLOBDEF", 0)
        .records.push_back({spec.gravity, spec.density, spec.depth != 0.0f ? 1.0f : 0.0f, spec.depth});
  // One record per condition, with the speed as its last word; this is where a condition number
  // used elsewhere gets its body and speed.
  ResultsDataGroup& bodcon = Group(out, "WBODCON", 1);
  for (const Condition& c : L.conds)
    bodcon.records.push_back({I(c.number), I(spec.bodies[c.body].number), 1, 1, 1, c.speed});
}

// The result references of every heading and frequency, of the extra
// headings and of the second order's frequency pairs: heading 1 with
// itself, the pairs of the first three frequencies.
std::vector<FrequencyPair> ReferenceGroup(ResultsFileSpec& out, const HydroLayout& L) {
  const HydroSpec& spec = L.spec;
  const int nh = L.nh, nf = L.nf;
  ResultsDataGroup& resref = Group(out, "WDRESREF", 1);
  for (int h = 1; h <= nh; ++h)
    for (int f = 1; f <= nf; ++f)
      resref.records.push_back({I(L.ref(h, f)), 1, 2, 1, I(h), F(L.rad(h)), 2, I(f), F(L.omega(f))});
  // References go on from nh * nf, first for the extra headings and then for the pairs, so they
  // never collide with those of L.ref.
  int next = nh * nf;
  for (int k = 1; k <= spec.extraHeadingNumbers; ++k)
    resref.records.push_back({I(++next), 1, 2, 1, I(nh + k), F(0.001 * k), 2, 1, F(L.omega(1))});
  std::vector<FrequencyPair> pairs;
  if (!spec.secondOrder.empty() && nh > 0) {
    // Pairs are drawn from at most three frequencies. Unless a count is given, each ordered pair
    // comes once, which makes 9 when there are three frequencies or more.
    const int m = std::min(3, nf);
    const int count = spec.secondOrderFrequencyPairs > 0 ? spec.secondOrderFrequencyPairs : m * m;
    for (int hp = 0; hp < spec.secondOrderHeadingPairs; ++hp) {
      // The first heading pair is heading 1 with itself; each further pair moves the second
      // heading by another half degree.
      const double second = L.rad(1) + 0.5 * hp * kRadPerDeg;
      for (int i = 0; i < count; ++i) {
        // With m = 3, i = 0 to 8 gives (1,1), (1,2), (1,3), (2,1) and so on to (3,3); a count
        // above 9 starts over at (1,1), each time under a new reference.
        const int f1 = 1 + (i / m) % m, f2 = 1 + i % m;
        pairs.push_back({++next, f1, f2});
        resref.records.push_back(
            {I(next), 2, 2, 1, 1, F(L.rad(1)), 1, F(second), 2, I(f1), F(L.omega(f1)), I(f2), F(L.omega(f2))});
      }
    }
  }
  return pairs;
}

// The names of the bodies (no group when none has one) and their body
// records.
void BodyGroups(ResultsFileSpec& out, const HydroLayout& L) {
  const HydroSpec& spec = L.spec;
  ResultsDataGroup& names = Group(out, "TDBODNAM", 41);
  for (const HydroBody& b : spec.bodies) {
    if (b.name.empty()) continue;
    // Each length is stored with 100 added, and 0 marks an absent text: the name "barge" gives 105
    // and a text of 24 characters gives 124.
    names.records.push_back({I(b.number), I(100 + static_cast<int>(b.name.size())),
                             b.text.empty() ? 0.0f : I(100 + static_cast<int>(b.text.size()))});
    // Entry r of texts belongs to record r, so each record needs exactly one entry, even when
    // there is a name but no text.
    names.texts.push_back(b.text.empty() ? std::vector<std::string>{b.name} : std::vector<std::string>{b.name, b.text});
  }
  // This must come before the next group is added, because pop_back removes whatever group is
  // last.
  if (names.records.empty()) out.groups.pop_back();

  ResultsDataGroup& wbody = Group(out, "WBODY", 1);
  for (std::size_t b = 0; b < spec.bodies.size(); ++b) {
    const HydroBody& body = spec.bodies[b];
    if (!body.writeBody) continue;
    std::vector<float> r{I(FirstCondition(spec, b)), body.cleng, F(body.mass[0])};
    // Twelve words from 0.4 to 1.5 fill positions 4 to 15, and a 4 by 4 unit matrix follows, which
    // makes 31 words in all.
    for (int k = 4; k <= 15; ++k) r.push_back(0.1f * I(k));
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) r.push_back(i == j ? 1.0f : 0.0f);
    wbody.records.push_back(std::move(r));
  }
}

// The exciting forces and the motions of every condition, heading and
// frequency.
void ForceAndMotionGroups(ResultsFileSpec& out, const HydroLayout& L) {
  const HydroSpec& spec = L.spec;
  const bool cpx = spec.complexForces;
  // Both groups are added before either reference is taken; adding the second one may move the
  // vector's storage and leave the first reference dangling.
  Group(out, "W1EXFORC", 2);
  Group(out, "W1MOTION", 2);
  ResultsDataGroup& forces = out.groups[out.groups.size() - 2];
  ResultsDataGroup& motions = out.groups.back();
  for (const Condition& c : L.conds) {
    const HydroBody& body = spec.bodies[c.body];
    for (int h = 1; h <= L.nh; ++h)
      for (int f = 1; f <= L.nf; ++f) {
        if (body.writeForces) {
          // The third word tells a reader whether 12 or 6 component words follow, so it has to
          // agree with the flag given to Append.
          std::vector<float> r{I(c.number), I(L.ref(h, f)), cpx ? 1.0f : 0.0f};
          const HydroVector v = body.force ? body.force(L.omega(f), L.rad(h)) : HydroVector{};
          Append(r, std::vector<cd>(v.begin(), v.end()), cpx);
          forces.records.push_back(std::move(r));
        }
        if (body.writeMotions) {
          std::vector<float> r{I(c.number), I(L.ref(h, f)), cpx ? 1.0f : 0.0f};
          // The whole coupled system is solved anew for each record and the part of this body
          // picked out. Speed does not enter, so the conditions of one body carry equal motions.
          const HydroVector v = HydroMotions(spec, L.omega(f), L.rad(h))[c.body];
          Append(r, std::vector<cd>(v.begin(), v.end()), cpx);
          motions.records.push_back(std::move(r));
        }
      }
  }
}

// The matrices of the bodies and of their couplings.
void MatrixGroup(ResultsFileSpec& out, const HydroLayout& L) {
  const HydroSpec& spec = L.spec;
  ResultsDataGroup& matrices = Group(out, "W1MATRIX", 1);
  // One counter numbers the body matrices and the couplings together, which keeps matrix numbers
  // unique within the group.
  int mat = 0;
  // RREF is 0 for a matrix that holds at every frequency, otherwise the reference of the frequency
  // it belongs to.
  auto matrix = [&](int row, int col, int rref, int kind, const HydroMatrix& m) {
    std::vector<float> r{I(++mat), I(row), I(col), I(rref), I(kind)};
    Append(r, m);
    matrices.records.push_back(std::move(r));
  };
  for (std::size_t b = 0; b < spec.bodies.size(); ++b) {
    const HydroBody& body = spec.bodies[b];
    const int c = FirstCondition(spec, b);
    if (body.writeMass) matrix(c, c, 0, 11, body.mass);
    if (body.writeRestoring) matrix(c, c, 0, 31, body.restoring);
    if (body.writeAnchoring) matrix(c, c, 0, 32, body.anchoring);
    if (body.writeViscous) matrix(c, c, 0, 22, body.viscous);
    // Added mass and potential damping do not depend on heading, so they are filed under the
    // references of heading 1. A body without the function gets no record of that kind.
    for (int f = 1; f <= L.nf; ++f) {
      if (body.added) matrix(c, c, L.ref(1, f), 12, body.added(L.omega(f)));
      if (body.potential) matrix(c, c, L.ref(1, f), 21, body.potential(L.omega(f)));
    }
  }
  for (const HydroCoupling& k : spec.couplings) {
    const int r = FirstCondition(spec, static_cast<std::size_t>(k.row));
    const int c = FirstCondition(spec, static_cast<std::size_t>(k.column));
    // Kinds 12 and 21 are the frequency-dependent ones, so the constant coupling terms are
    // repeated under each frequency as the body matrices are.
    if (k.kind == 12 || k.kind == 21) {
      for (int f = 1; f <= L.nf; ++f) matrix(r, c, L.ref(1, f), k.kind, k.terms);
    } else {
      matrix(r, c, 0, k.kind, k.terms);
    }
  }
}

// The sections of the first body and their forces in condition C1.
void SectionGroups(ResultsFileSpec& out, const HydroLayout& L, int c1, int bodyNo) {
  Group(out, "WSECTION", 2);
  Group(out, "W1SFORCE", 3);
  ResultsDataGroup& sec = out.groups[out.groups.size() - 2];
  ResultsDataGroup& sf = out.groups.back();
  for (int s = 1; s <= L.spec.sections; ++s) {
    sec.records.push_back({I(bodyNo), I(s)});
    for (int h = 1; h <= L.nh; ++h)
      for (int f = 1; f <= L.nf; ++f) {
        // The section number is the item of the value: section 2, heading 1, frequency 3 has 1213
        // - 1.03i as its first component.
        std::vector<float> r{I(c1), I(s), I(L.ref(h, f)), 1};
        std::vector<cd> v;
        for (int k = 0; k < 6; ++k) v.push_back(HydroExtraValue(1, s, h, f, k));
        Append(r, v, true);
        sf.records.push_back(std::move(r));
      }
  }
}

// The horizontal and the mean drift forces in condition C1.
void DriftGroups(ResultsFileSpec& out, const HydroLayout& L, int c1) {
  Group(out, "W2HDRIFT", 2);
  Group(out, "W2MDRIFT", 2);
  ResultsDataGroup& hd = out.groups[out.groups.size() - 2];
  ResultsDataGroup& md = out.groups.back();
  for (int h = 1; h <= L.nh; ++h)
    for (int f = 1; f <= L.nf; ++f) {
      // Drift records have no complex flag: three real words follow in the first group and six in
      // the second. Heading 2, frequency 3 gives 4023.1 as the second horizontal component.
      std::vector<float> a{I(c1), I(L.ref(h, f))}, b{I(c1), I(L.ref(h, f))};
      for (int k = 0; k < 3; ++k) a.push_back(F(HydroExtraValue(4, 0, h, f, k).real()));
      for (int k = 0; k < 6; ++k) b.push_back(F(HydroExtraValue(5, 0, h, f, k).real()));
      hd.records.push_back(std::move(a));
      md.records.push_back(std::move(b));
    }
}

// The fluid kinematics points and their kinematics.
void FluidGroups(ResultsFileSpec& out, const HydroLayout& L) {
  const HydroSpec& spec = L.spec;
  Group(out, "WFKPOINT", 1);
  Group(out, "WFLUIDKN", 2);
  ResultsDataGroup& pts = out.groups[out.groups.size() - 2];
  ResultsDataGroup& kin = out.groups.back();
  for (std::size_t p = 0; p < spec.fluidPoints.size(); ++p) {
    const auto& x = spec.fluidPoints[p];
    const int pn = static_cast<int>(p) + 1;
    pts.records.push_back({I(pn), x[0], x[1], x[2]});
    for (int h = 1; h <= L.nh; ++h)
      for (int f = 1; f <= L.nf; ++f) {
        // Kinematics are tied to a reference and a point but to no condition, which is why c1 is
        // not passed to this builder.
        std::vector<float> r{I(L.ref(h, f)), I(pn), 1};
        std::vector<cd> v;
        for (int k = 0; k < 4; ++k) v.push_back(HydroExtraValue(6, pn, h, f, k));
        Append(r, v, true);
        kin.records.push_back(std::move(r));
      }
  }
}

// The general responses in condition C1.
void ResponseGroup(ResultsFileSpec& out, const HydroLayout& L, int c1) {
  const HydroSpec& spec = L.spec;
  ResultsDataGroup& g = Group(out, "WGRESPON", 3);
  for (std::size_t k = 0; k < spec.responses.size(); ++k) {
    const HydroSpec::GeneralResponse& gr = spec.responses[k];
    const int rn = static_cast<int>(k) + 1;
    for (int h = 1; h <= L.nh; ++h)
      for (int f = 1; f <= L.nf; ++f) {
        const cd v = HydroExtraValue(7, rn, h, f, 0);
        g.records.push_back({I(c1), I(rn), I(L.ref(h, f)), 1, I(gr.node), I(gr.type), I(gr.component), I(gr.section),
                             F(v.real()), F(v.imag())});
      }
  }
}

// The panel pressures in condition C1.
void PanelGroup(ResultsFileSpec& out, const HydroLayout& L, int c1) {
  const HydroSpec& spec = L.spec;
  // The flag changes only the group name; the record layout is the same under both.
  ResultsDataGroup& g = Group(out, spec.panelsAsWpanpre ? "WPANPRE" : "W1PANPRE", 3);
  for (int h = 1; h <= L.nh; ++h)
    for (int f = 1; f <= L.nf; ++f)
      for (std::size_t k = 0; k < spec.panels.size(); ++k) {
        // Panels are counted from 1 again under every reference, in the order of spec.panels.
        const int counter = static_cast<int>(k) + 1;
        const cd v = HydroExtraValue(8, counter, h, f, 0);
        g.records.push_back({I(c1), I(L.ref(h, f)), I(counter), 0, 1, F(v.real()), F(v.imag()), I(spec.panels[k][0]),
                             I(spec.panels[k][1])});
      }
}

// One group of each second-order type, with the frequency pairs' values in
// condition C1.
void SecondOrderGroups(ResultsFileSpec& out, const HydroLayout& L, int c1, const std::vector<FrequencyPair>& pairs) {
  for (const std::string& type : L.spec.secondOrder) {
    ResultsDataGroup& g = Group(out, type, 2);
    for (const FrequencyPair& p : pairs) {
      std::vector<float> r{I(c1), I(p.ref), 1};
      std::vector<cd> v;
      // The two frequency numbers stand in for h and f. The heading pair does not enter, so equal
      // frequency pairs under different heading pairs carry equal values.
      for (int k = 0; k < 6; ++k) v.push_back(HydroExtraValue(9, 0, p.f1, p.f2, k));
      Append(r, v, true);
      g.records.push_back(std::move(r));
    }
  }
}

}  // namespace

ResultsFileSpec HydroResultsSpec(const HydroSpec& spec) {
  const HydroLayout L{spec, static_cast<int>(spec.headingsDeg.size()), static_cast<int>(spec.frequencies.size()),
                      Conditions(spec)};
  ResultsFileSpec out;
  ConditionGroups(out, L);
  // The pairs are kept because the second-order records at the end must use exactly the references
  // declared here.
  const std::vector<FrequencyPair> pairs = ReferenceGroup(out, L);
  BodyGroups(out, L);
  ForceAndMotionGroups(out, L);
  MatrixGroup(out, L);
  // What follows is written for the first condition and first body, so without either the file
  // ends with the matrices.
  if (spec.bodies.empty() || L.conds.empty()) return out;
  const int c1 = L.conds.front().number;
  const int bodyNo = spec.bodies.front().number;
  if (spec.sections > 0) SectionGroups(out, L, c1, bodyNo);
  if (spec.drift) DriftGroups(out, L, c1);
  if (!spec.fluidPoints.empty()) FluidGroups(out, L);
  if (!spec.responses.empty()) ResponseGroup(out, L, c1);
  if (!spec.panels.empty()) PanelGroup(out, L, c1);
  SecondOrderGroups(out, L, c1, pairs);
  return out;
}

bool BuildHydroFile(const HydroSpec& spec, const std::string& path) {
  return BuildResultsFile(HydroResultsSpec(spec), path);
}

bool WriteSequentialResultsFile(const ResultsFileSpec& spec, const std::string& path, bool formatted) {
  constexpr std::int32_t kUnit = 41;
  // The toolkit keeps its state in the Results layer. Clearing it here and again at the end keeps
  // this run apart from whatever used the layer before or uses it next.
  ResetLayerState(ResetLayer::Results);
  const std::array<int, 2> cdu{43, 44};
  const std::array<int, 1> md{45};
  // The toolkit starts a run of its own; "NOOPEN" keeps its message log out
  // of the current folder.
  std::string noLog = "NOOPEN";
  ENVVAL("PUT", "OUTNAME", noLog);
  int started = 0;
  VKTTOL(6, -1, 10, cdu, 1, md, started);
  // OUTNAME is replaced straight after the start, so that NOOPEN does not stay in force for later
  // users of the variable.
  std::string blank = " ";
  ENVVAL("PUT", "OUTNAME", blank);
  UnitOpenSpec unit;
  unit.status = UnitStatus::Replace;
  unit.form = formatted ? UnitForm::Formatted : UnitForm::Unformatted;
  // The file is opened, and so replaced, only when the toolkit has started.
  bool ok = started == 0 && UnitOpen(kUnit, path, unit) == 0;
  const std::string_view kind = formatted ? "FORMATTED" : "UNFORMATTED";
  std::int32_t in = 0, out = kUnit, ierr = 0;
  if (ok) {
    FDEF73(in, "DEFAULT", out, kind, 0, ierr);
    ok = ierr >= 0;
  }
  // The first failure ends the writing through ok, but control still reaches the release and reset
  // steps below.
  for (const ResultsDataGroup& g : spec.groups) {
    if (!ok) break;
    // The sequential form carries no text records of types the record
    // catalogue does not know: they are left out.
    if ((g.classCode % 100) / 10 == 4 && FindRecordType(g.name) == 0) continue;
    // The last digit of the class code is the number of references and the tens digit 4 marks a
    // text group: class 41 is a text group with one reference.
    const int nref = g.classCode % 10;
    // Every group is declared with the largest value of each reference (the
    // number of records for a group without references).
    std::vector<std::int32_t> extent(static_cast<std::size_t>(std::max(1, nref)), 0);
    if (nref == 0) extent[0] = static_cast<std::int32_t>(g.records.size());
    // The leading nref words of a record must be its references. For forces in one condition with
    // 3 headings and 12 frequencies, the extent becomes {1, 36}.
    for (const std::vector<float>& words : g.records)
      for (int k = 0; k < nref && static_cast<std::size_t>(k) < words.size(); ++k)
        extent[static_cast<std::size_t>(k)] =
            std::max(extent[static_cast<std::size_t>(k)],
                     static_cast<std::int32_t>(std::lround(words[static_cast<std::size_t>(k)])));
    // A group without references gets the growing table its first record
    // makes.
    if (nref > 0) {
      PTAB73(g.name, extent, g.classCode % 100, ierr);
      ok = ierr >= 0;
    }
    for (std::size_t r = 0; ok && r < g.records.size(); ++r) {
      // Word 0 is held free for the record length, which is known only after the text items have
      // been appended. The length counts word 0 as well.
      std::vector<float> words{0.0f};
      words.insert(words.end(), g.records[r].begin(), g.records[r].end());
      if (r < g.texts.size()) {
        for (const std::string& t : g.texts[r]) {
          const std::vector<float> tw = TextItem(t);
          words.insert(words.end(), tw.begin(), tw.end());
        }
      }
      words[0] = static_cast<float>(words.size());
      std::int32_t nw = static_cast<std::int32_t>(words.size()), lrec = nw;
      PRES73(g.name, nw, words, lrec, ierr);
      ok = ierr >= 0;
    }
  }
  // The closing record is just its length, 2, and a zero. It is written only when everything
  // before it succeeded.
  if (ok) {
    std::vector<float> end{2.0f, 0.0f};
    std::int32_t lrec = 2;
    PRES73("IEND", 2, end, lrec, ierr);
    ok = ierr >= 0;
  }
  // Runs after a failure too, and before the unit is closed. It has status variables of its own,
  // so the result in ok still tells whether the writing went well.
  std::int32_t none = 0, gone = -kUnit, released = 0;
  FDEF73(none, "DEFAULT", gone, kind, 0, released);
  UnitClose(kUnit);
  std::int32_t closed = 0;
  CLOS73(0, closed);
  ResetLayerState(ResetLayer::Results);
  return ok;
}

HydroSpec BoxBarge() {
  constexpr double L = 100, B = 20, T = 5, rho = 1025, g = 9.81;
  // The volume is 10000 m³ and the mass 1.025e7 kg, so the barge floats at its draught T. The
  // metacentric heights come out as 2.5 + 6.667 - 6 = 3.167 m in roll and 163.167 m in pitch; both
  // must stay positive for the restoring terms to right the barge.
  const double vol = L * B * T, m = rho * vol;
  const double kg = 6.0, kb = T / 2, bm = B * B / (12 * T), bml = L * L / (12 * T);
  const double gmt = kb + bm - kg, gml = kb + bml - kg;
  // Radii of gyration are 7 m in roll, 25 m in pitch and 26 m in yaw.
  const double ixx = m * 0.35 * B * 0.35 * B, iyy = m * 0.25 * L * 0.25 * L, izz = m * 0.26 * L * 0.26 * L;
  HydroSpec spec;
  spec.gravity = static_cast<float>(g);
  spec.density = static_cast<float>(rho);
  // The order matters: 90 degrees is heading 1, the one whose references the frequency-dependent
  // matrices use.
  spec.headingsDeg = {90.0f, 0.0f, 180.0f};
  for (int k = 0; k < 12; ++k) spec.frequencies.push_back(0.2f + 0.1f * static_cast<float>(k));
  HydroBody body;
  body.number = 1;
  body.name = "barge";
  body.text = "Box barge 100 x 20 x 5 m";
  body.cleng = static_cast<float>(L);
  auto d = [](HydroMatrix& a, int i, int j) -> double& { return a[static_cast<std::size_t>(i + 6 * j)]; };
  d(body.mass, 0, 0) = d(body.mass, 1, 1) = d(body.mass, 2, 2) = m;
  d(body.mass, 3, 3) = ixx;
  d(body.mass, 4, 4) = iyy;
  d(body.mass, 5, 5) = izz;
  // The origin lies in the waterline, so kg - T = 1 m is the height of the centre of gravity above
  // it. The off-diagonal terms are set in symmetric pairs, with opposite signs for sway-roll and
  // surge-pitch.
  d(body.mass, 1, 3) = d(body.mass, 3, 1) = -m * (kg - T);
  d(body.mass, 0, 4) = d(body.mass, 4, 0) = m * (kg - T);
  d(body.restoring, 2, 2) = rho * g * L * B;
  d(body.restoring, 3, 3) = rho * g * vol * gmt;
  d(body.restoring, 4, 4) = rho * g * vol * gml;
  // Restoring acts only in heave, roll and pitch. These springs supply the stiffness in surge,
  // sway and yaw.
  d(body.anchoring, 0, 0) = d(body.anchoring, 1, 1) = 2.0e5;
  d(body.anchoring, 5, 5) = 5.0e7;
  for (int k = 0; k < 6; ++k) d(body.viscous, k, k) = 0.01 * std::sqrt(std::max(1.0, d(body.mass, k, k) * 1e4));
  // Replaces the roll value the loop has just set, so it has to come after it. The factor 0.05 on
  // the root of stiffness times inertia is 2.5 percent of critical damping, added inertia not
  // counted.
  d(body.viscous, 3, 3) = 0.05 * std::sqrt(rho * g * vol * gmt * ixx);
  // The functions are called after BoxBarge has returned, so they capture by value; references to
  // these locals would dangle.
  body.added = [=](double w) {
    HydroMatrix a{};
    // The factor s falls from 1 at w = 0 towards 0, so surge added mass goes from 0.1 m down to
    // 0.05 m. Indices 0, 7, 14 to 35 are the diagonal of the column-major matrix.
    const double s = 1.0 / (1.0 + w * w);
    a[0] = 0.05 * m * (1 + s);
    a[7] = 0.8 * m * (1 + 0.5 * s);
    a[14] = 1.0 * m * (1 + 0.3 * s);
    a[21] = 0.2 * ixx * (1 + s);
    a[28] = 0.9 * iyy * (1 + 0.4 * s);
    a[35] = 0.5 * izz * (1 + s);
    a[0 + 6 * 4] = a[4 + 6 * 0] = 0.02 * m * L * s;   // surge-pitch
    a[1 + 6 * 3] = a[3 + 6 * 1] = -0.05 * m * T * s;  // sway-roll
    return a;
  };
  body.potential = [=](double w) {
    HydroMatrix b{};
    // Damping vanishes at w = 0 and peaks at w = 1, where e is about 0.368.
    const double e = w * std::exp(-w);
    b[0] = 0.02 * m * e;
    b[7] = 0.3 * m * e;
    b[14] = 0.6 * m * e;
    b[21] = 0.01 * ixx * e;
    b[28] = 0.4 * iyy * e;
    b[35] = 0.2 * izz * e;
    b[0 + 6 * 4] = b[4 + 6 * 0] = 0.01 * m * L * e;
    b[1 + 6 * 3] = b[3 + 6 * 1] = -0.02 * m * T * e;
    return b;
  };
  body.force = [=](double w, double beta) {
    // The deep-water wave number, with the wave's decay down to the keel: w = 1 gives k of about
    // 0.102 and a decay of about 0.60.
    const double k = w * w / g, decay = std::exp(-k * T);
    const double cb = std::cos(beta), sb = std::sin(beta);
    const cd phase = std::exp(cd(0.0, -0.25 * k * L * cb));
    HydroVector f{};
    // The heading factors make surge and pitch vanish in beam seas and sway and roll in head or
    // following seas, apart from rounding. Yaw goes with sin(2 beta) and vanishes in both.
    f[0] = phase * cd(0.0, rho * g * B * T * k * L * 0.1 * cb * decay);
    f[1] = phase * cd(0.0, rho * g * L * T * k * B * 0.1 * sb * decay);
    f[2] = phase * (rho * g * L * B * decay / (1.0 + 0.2 * k * L * std::abs(cb)));
    f[3] = phase * cd(0.0, rho * g * L * B * T * 0.3 * sb * decay);
    f[4] = phase * cd(0.0, -rho * g * B * L * L * 0.02 * cb * decay);
    f[5] = phase * (rho * g * B * L * L * 0.005 * std::sin(2 * beta) * decay);
    return f;
  };
  spec.bodies.push_back(std::move(body));
  return spec;
}

HydroSpec DiagonalBody(const std::array<double, 6>& m, const std::array<double, 6>& c) {
  HydroSpec spec;
  spec.headingsDeg = {0.0f, 90.0f};
  spec.frequencies = {0.3f, 0.5f, 0.7f, 0.9f};
  // The forces below are real, so leaving out the imaginary words loses nothing of them.
  spec.complexForces = false;
  HydroBody body;
  body.name = "DIAG";
  body.text = "Diagonal single body";
  body.cleng = 50.0f;
  for (int k = 0; k < 6; ++k) {
    // Only diagonal terms are set, index 7 k being (k, k). Where all other terms are zero, the
    // motion can be checked by hand as f / (c - w² m), provided no c equals w² m at a listed
    // frequency.
    body.mass[static_cast<std::size_t>(k * 7)] = m[static_cast<std::size_t>(k)];
    body.restoring[static_cast<std::size_t>(k * 7)] = c[static_cast<std::size_t>(k)];
  }
  // Zero matrices and not empty functions: MatrixGroup tests whether the function is there, so the
  // added-mass and damping records are still written for every frequency.
  body.added = [](double) { return Zero(); };
  body.potential = [](double) { return Zero(); };
  body.force = [](double w, double beta) {
    HydroVector f{};
    // At w = 0.5 the surge force is 1000 * 1.5 * 2 = 3000 for heading 0 and 1500 for 90 degrees;
    // component k is k + 1 times that.
    for (int k = 0; k < 6; ++k) f[static_cast<std::size_t>(k)] = 1000.0 * (k + 1) * (1.0 + w) * (1.0 + std::cos(beta));
    return f;
  };
  spec.bodies.push_back(std::move(body));
  return spec;
}

}  // namespace korvel
