// RSRIGM and KCRUNF: the rigid-body motion solver and its command.
#include "respstat/equation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "envfat/wavedirs.h"
#include "foundation/messages/msg.h"
#include "foundation/state/module_state.h"
#include "foundation/text/chars.h"
#include "foundation/text/padded.h"
#include "modeldir/records.h"
#include "qb/src/accessors.h"
#include "qb/src/jcon.h"
#include "qb/src/records.h"
#include "qb/src/settings.h"
#include "qb/src/store.h"
#include "respstat/accessors.h"
#include "respstat/callbacks_internal.h"
#include "respstat/complex_solve.h"
#include "respstat/dirs.h"
#include "respstat/fields.h"
#include "respstat/matrices.h"
#include "respstat/rows.h"
#include "respstat/startup.h"
#include "ui/xs.h"

namespace korvel {

namespace {

using cf = std::complex<float>;
constexpr int kMaxN = 6 * kRigidMaxBodies;
static_assert(kMaxN == respstat::kSolveMaxN);
// The motions are solved and stored at forward speed 0: the body matrices
// have no forward-speed dimension.
constexpr float kFroude = 0.0f;

const std::array<const char*, 6> kDof{"SURGE", "SWAY", "HEAVE", "ROLL", "PITCH", "YAW"};

struct Body {
  std::string name;
  int dir = 0;
};

// The bodies of the system: the current one, or the hydrodynamic bodies of
// the common data set in the order of their directories ("COMMON" left
// out wherever it stands).
std::vector<Body> Bodies() {
  int32_t multiple = 0;
  settings::kMultipleBody.get(multiple);
  if (multiple == 0) {
    Chars<16> name;
    settings::kBodyName.get(name.span());
    return {{std::string(name.trimmed()), respstat::CurrentDir()}};
  }
  std::vector<Body> out;
  const ScopedDirectory kept(1);
  const auto f = respstat::Fields("RSRIGM", {"SUP.NAM", "SUP.DDS"});
  if (f.empty()) return out;
  int rec = JNOADR;
  QBADAD(f[0].tab, JALLNX, rec);
  while (rec != JNOADR) {
    Chars<16> name;
    int len = 16;
    int32_t dds = 0;
    QBFC1(JGET, f[0].tab, rec, f[0].fld, name.span(), len);
    QBFI1(JGET, f[1].tab, rec, f[1].fld, dds);
    if (!respstat::SameText(name.view(), "COMMON") && dds >= 2) out.push_back({std::string(name.trimmed()), dds});
    QBADAD(f[0].tab, JALLNX, rec);
  }
  std::stable_sort(out.begin(), out.end(), [](const Body& a, const Body& b) { return a.dir < b.dir; });
  return out;
}

// The pair text of row body I and column body J (1-based).
std::string Pair(int i, int j) {
  char p[8];
  std::snprintf(p, sizeof p, "%2d.%2d", i % 100, j % 100);
  return p;
}

using Mat6 = std::array<float, 36>;

// A 6 x 6 matrix of a block at W; false (after a message naming it) when it
// is missing and REQUIRED. A missing optional matrix is zero. The matrices'
// control rows are read once a run (MATRICES), so that a look-up finds its
// frequency among them instead of reading every frequency again.
bool Fetch(MatrixIndex& matrices, MatrixIndex::Handle found, std::string_view pair, std::string_view kind, float w,
           bool required, Mat6& m, std::string_view who) {
  m.fill(0.0f);
  if (found == nullptr) {
    if (!required) return true;
    MSGPUT("The matrix " + std::string(kind) + " of " + std::string(who) + " does not exist.");
    MSGPUT("The equation solver is terminated");
    MSGUSE(2);
    return false;
  }
  int nr = 6, nc = 6, st = 0;
  matrices.Get(found, pair, kind, w, nr, nc, m, st);
  if (st == 0) return true;
  m.fill(0.0f);
  if (!required && st != -2) return true;
  MSGPUT("The matrix " + std::string(kind) + " of " + std::string(who) + " is missing");
  MSGADD(1, "at frequency");
  MSGADR(1, w, "Pretty", 6);
  MSGPUT("The equation solver is terminated");
  MSGUSE(2);
  return false;
}

bool Fetch(MatrixIndex& matrices, std::string_view pair, std::string_view kind, float w, bool required, Mat6& m,
           std::string_view who) {
  return Fetch(matrices, matrices.Find(pair, kind), pair, kind, w, required, m, who);
}

// A transfer function as read: only its first n values are ever read.
struct Row {
  int n = 0;
  std::array<float, kRigidMaxFrequencies> frq, re, im;
};

// The system of one direction.
struct System {
  explicit System(MatrixIndex& index) : matrices(index) {}
  std::vector<Body> bodies;
  MatrixIndex& matrices;  // the body matrices, kept from run to run
  int n = 0;
  std::array<float, kMaxN * kMaxN> m{}, kre{}, kim{};
  std::array<Row, kMaxN> force, motion;  // not cleared: a row holds n values
  // The added mass and potential damping of each block, as found, with
  // the block's pair text and its name for messages (made once a
  // direction, not at every frequency).
  struct Found {
    bool looked = false;
    MatrixIndex::Handle added = nullptr, damping = nullptr;
    std::string pair, who;
  };
  std::array<Found, kRigidMaxBodies * kRigidMaxBodies> found{};
  respstat::SolveMatrix s{};  // every entry it reads set for each frequency

  float& M(int i, int j) { return m[static_cast<std::size_t>(i + kMaxN * j)]; }

  std::string Who(int i, int j) const {
    return i == j
               ? "body " + bodies[static_cast<std::size_t>(i)].name
               : "bodies " + bodies[static_cast<std::size_t>(i)].name + "-" + bodies[static_cast<std::size_t>(j)].name;
  }
  std::string PairOf(int i, int j) const { return i == j ? std::string() : Pair(i + 1, j + 1); }

  // Directory of a block: body i's for a diagonal block. One body's blocks
  // are all in the current directory, which is then neither kept nor
  // selected again (each selection makes the database forget the pages it
  // found).
  bool Enter(int i, int j) const {
    if (i != j || bodies.size() == 1) return true;
    int st = 0;
    GETBDS(bodies[static_cast<std::size_t>(i)].name, st);
    if (st != 0) {
      MSGPUT("Cannot find a body named:");
      MSGADD(1, bodies[static_cast<std::size_t>(i)].name);
      MSGUSE(1);
      return false;
    }
    return true;
  }

  // Mass and the constant restoring and damping of every block.
  bool Constant() {
    m.fill(0.0f);
    kre.fill(0.0f);
    kim.fill(0.0f);
    const int nb = static_cast<int>(bodies.size());
    for (int i = 0; i < nb; ++i)
      for (int j = 0; j < nb; ++j) {
        std::optional<ScopedDirectory> kept;
        if (nb > 1) kept.emplace();
        if (!Enter(i, j)) return false;
        const bool own = i == j;
        Mat6 mass{}, res{}, anc{}, vis{};
        const std::string pair = PairOf(i, j), who = Who(i, j);
        if (!Fetch(matrices, pair, "BODYMASS", 0.0f, own, mass, who) ||
            !Fetch(matrices, pair, "RESTORIN", 0.0f, own, res, who) ||
            !Fetch(matrices, pair, "ANCHORIN", 0.0f, false, anc, who) ||
            !Fetch(matrices, pair, "VISCOUS", 0.0f, false, vis, who))
          return false;
        for (int r = 0; r < 6; ++r)
          for (int c = 0; c < 6; ++c) {
            const std::size_t t = static_cast<std::size_t>(r + 6 * c);
            const std::size_t at = static_cast<std::size_t>((6 * i + r) + kMaxN * (6 * j + c));
            m[at] = mass[t];
            kre[at] = res[t] + anc[t];
            kim[at] = vis[t];
          }
      }
    return true;
  }

  // The added mass and potential damping of every block at W.
  bool Hydro(float w, std::array<float, kMaxN * kMaxN>& a, std::array<float, kMaxN * kMaxN>& b) {
    // Every block is written below: nothing is cleared first.
    const int nb = static_cast<int>(bodies.size());
    for (int i = 0; i < nb; ++i)
      for (int j = 0; j < nb; ++j) {
        std::optional<ScopedDirectory> kept;
        if (nb > 1) kept.emplace();
        if (!Enter(i, j)) return false;
        const bool own = i == j;
        Mat6 am{}, bm{};
        // The block's two matrices are found once a direction.
        Found& f = found[static_cast<std::size_t>(i + kRigidMaxBodies * j)];
        if (!f.looked) {
          f.pair = PairOf(i, j);
          f.who = Who(i, j);
          f.added = matrices.Find(f.pair, "ADDMASS");
          f.damping = matrices.Find(f.pair, "POTENTIA");
          f.looked = true;
        }
        if (!Fetch(matrices, f.added, f.pair, "ADDMASS", w, own, am, f.who) ||
            !Fetch(matrices, f.damping, f.pair, "POTENTIA", w, own, bm, f.who))
          return false;
        for (int r = 0; r < 6; ++r)
          for (int c = 0; c < 6; ++c) {
            const std::size_t at = static_cast<std::size_t>((6 * i + r) + kMaxN * (6 * j + c));
            a[at] = am[static_cast<std::size_t>(r + 6 * c)];
            b[at] = bm[static_cast<std::size_t>(r + 6 * c)];
          }
      }
    return true;
  }

  // Solves S X = F at W with the added mass A and damping B; false after
  // the singular-matrix message.
  bool Solve(float w, const std::array<float, kMaxN * kMaxN>& a, const std::array<float, kMaxN * kMaxN>& b,
             std::array<cf, kMaxN>& x) {
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) {
        const std::size_t t = static_cast<std::size_t>(i + kMaxN * j);
        s[t] = cf(-w * w * (m[t] + a[t]) + kre[t], w * (b[t] + kim[t]));
      }
    if (!respstat::SolveChecked(n, s, x)) {
      MSGPUT("Singular system of equations");
      MSGADD(1, "for frequency $$$$G$$$");
      MSGREA(w);
      MSGUSE(1);
      return false;
    }
    return true;
  }
};

// The EXCITATION-FORCE names of the current directory; exactly six.
bool ForceNames(std::vector<std::string>& names) {
  std::vector<char> buf(static_cast<std::size_t>(8 * 7), ' ');
  int n = 0;
  LSTRVA("TRC.NAM", "EXCITATION-FORCE", 7, n, buf, 8);
  names.clear();
  for (int k = 0; k < std::min(n, 6); ++k) names.emplace_back(PaddedTrim(std::string_view(buf.data() + 8 * k, 8)));
  if (n == 6) return true;
  MSGPUT("Number of excitation forces is not 6");
  MSGPUT("The equation solver is terminated");
  MSGUSE(2);
  return false;
}

// Interval j (0-based) of W in the ascending list V of N values:
// V[j] <= W < V[j + 1], the last interval for W = V[N - 1].
int Interval(const float* v, int n, float w) {
  if (n < 2) return 0;
  int j = 0;
  while (j < n - 2 && w >= v[j + 1]) ++j;
  return j;
}

using Block = std::array<float, kMaxN * kMaxN>;
using Solutions = std::vector<std::array<cf, kMaxN>>;
// Per stored motion row: 1 where a specified frequency replaces its value.
using Replaced = std::array<std::vector<char>, kMaxN>;

// Body b made current when there are several (each has its own directory).
void SelectBody(const System& s, int b) {
  if (s.bodies.size() > 1) {
    int st = 0;
    GETBDS(s.bodies[static_cast<std::size_t>(b)].name, st);
  }
}

// The excitation forces and the stored motions of every body at wave
// direction dir; a missing row has no frequencies. Motions that are about
// to be replaced (REPLACED) are read, and counted, but not kept.
bool ReadRows(System& s, float dir, bool replaced) {
  const int nb = static_cast<int>(s.bodies.size());
  for (int b = 0; b < nb; ++b) {
    const ScopedDirectory kept;
    SelectBody(s, b);
    for (int k = 0; k < 6; ++k) {
      Row& r = s.motion[static_cast<std::size_t>(6 * b + k)];
      int st = 0;
      (replaced ? GetTrdOnce : GETTRD)(kDof[static_cast<std::size_t>(k)], dir, kFroude, r.n, r.frq, r.re, r.im, st);
      if (st != 0) r.n = 0;
    }
    std::vector<std::string> names;
    if (!ForceNames(names)) return false;
    for (int k = 0; k < 6; ++k) {
      Row& r = s.force[static_cast<std::size_t>(6 * b + k)];
      int st = 0;
      GETTRD(names[static_cast<std::size_t>(k)], dir, kFroude, r.n, r.frq, r.re, r.im, st);
      if (st != 0) r.n = 0;
    }
  }
  return true;
}

// The motions at every frequency f of the forces (m of them), stored in
// place of the motions held.
bool SolveAtForceFrequencies(System& s, float dir, const float* f, int m, Block& a, Block& bb) {
  Solutions results;
  std::vector<float> solved;
  for (int p = 0; p < m; ++p) {
    const float w = f[p];
    std::array<cf, kMaxN> x{};
    for (int k = 0; k < s.n; ++k) {
      const Row& r = s.force[static_cast<std::size_t>(k)];
      x[static_cast<std::size_t>(k)] = cf(r.re[static_cast<std::size_t>(p)], r.im[static_cast<std::size_t>(p)]);
    }
    if (!s.Hydro(w, a, bb) || !s.Solve(w, a, bb, x)) return false;
    results.push_back(x);
    solved.push_back(w);
  }
  const int nb = static_cast<int>(s.bodies.size());
  for (int b = 0; b < nb; ++b) {
    const ScopedDirectory kept;
    SelectBody(s, b);
    for (int k = 0; k < 6; ++k) {
      std::vector<float> re, im;
      for (const auto& x : results) {
        re.push_back(x[static_cast<std::size_t>(6 * b + k)].real());
        im.push_back(x[static_cast<std::size_t>(6 * b + k)].imag());
      }
      int cnt = m, st = 0;
      PUTTRD(kDof[static_cast<std::size_t>(k)], dir, kFroude, cnt, solved, re, im, st);
    }
  }
  return true;
}

// The motions at specified frequency q (FRQ[q] set to a force frequency
// within tol of it): the forces and hydrodynamic matrices taken at that
// frequency, or interpolated between the two about it. The stored motions
// within tol of it are marked replaced.
bool SolveAtSpecified(System& s, std::span<float> FRQ, int q, float tol, const float* f, int m, Block& a, Block& bb,
                      Replaced& flags, Solutions& results, std::vector<float>& solved) {
  float w = FRQ[static_cast<std::size_t>(q)];
  if (w < f[0] || w > f[m - 1]) {
    MSGPUT("Frequency $$$$G$$$ is outside the");
    MSGREA(w);
    MSGADD(1, "frequency range of the excitation forces");
    MSGUSE(2);
    return false;
  }
  const int j = Interval(f, m, w);
  for (int k = 0; k < s.n; ++k) {
    const Row& r = s.motion[static_cast<std::size_t>(k)];
    for (int t = 0; t < r.n; ++t)
      if (std::abs(w - r.frq[static_cast<std::size_t>(t)]) <= tol)
        flags[static_cast<std::size_t>(k)][static_cast<std::size_t>(t)] = 1;
  }
  int exact = -1;
  if (std::abs(w - f[j]) <= tol) {
    exact = j;
  } else if (std::abs(w - f[j + 1]) <= tol) {
    exact = j + 1;
  }
  std::array<cf, kMaxN> x{};
  if (exact >= 0) {
    w = f[exact];
    FRQ[static_cast<std::size_t>(q)] = w;
    for (int k = 0; k < s.n; ++k) {
      const Row& r = s.force[static_cast<std::size_t>(k)];
      x[static_cast<std::size_t>(k)] = cf(r.re[static_cast<std::size_t>(exact)], r.im[static_cast<std::size_t>(exact)]);
    }
    if (!s.Hydro(w, a, bb)) return false;
  } else {
    const float t = (w - f[j]) / (f[j + 1] - f[j]);
    for (int k = 0; k < s.n; ++k) {
      const Row& r = s.force[static_cast<std::size_t>(k)];
      const cf f0(r.re[static_cast<std::size_t>(j)], r.im[static_cast<std::size_t>(j)]);
      const cf f1(r.re[static_cast<std::size_t>(j + 1)], r.im[static_cast<std::size_t>(j + 1)]);
      x[static_cast<std::size_t>(k)] = f0 + (f1 - f0) * t;
    }
    std::array<float, kMaxN * kMaxN> a1{}, b1{};
    if (!s.Hydro(f[j], a, bb) || !s.Hydro(f[j + 1], a1, b1)) return false;
    for (std::size_t e = 0; e < a.size(); ++e) {
      a[e] += (a1[e] - a[e]) * t;
      bb[e] += (b1[e] - bb[e]) * t;
    }
  }
  if (!s.Solve(w, a, bb, x)) return false;
  results.push_back(x);
  solved.push_back(w);
  return true;
}

// Whether every merged list (NFRQ solved values and the stored ones not
// replaced) fits in a stored row; the message when one does not.
bool MergedFit(const System& s, int NFRQ, const Replaced& flags) {
  for (int k = 0; k < s.n; ++k) {
    const auto& fl = flags[static_cast<std::size_t>(k)];
    const int kept = static_cast<int>(std::count(fl.begin(), fl.end(), 0));
    if (NFRQ + kept > kRigidMaxFrequencies) {
      MSGPUT("The merged motion of $$$$$$$$ would hold $$$$ frequencies; at most $$$ are stored.");
      MSGCHR(kDof[static_cast<std::size_t>(k % 6)]);
      MSGINT(NFRQ + kept);
      MSGINT(kRigidMaxFrequencies);
      MSGPUT("The equation solver is terminated");
      MSGUSE(2);
      return false;
    }
  }
  return true;
}

// The motions stored: the solved values merged with the stored ones not
// replaced, ascending by frequency.
void StoreMerged(const System& s, float dir, int NFRQ, const Replaced& flags, const Solutions& results,
                 const std::vector<float>& solved) {
  const int nb = static_cast<int>(s.bodies.size());
  for (int b = 0; b < nb; ++b) {
    const ScopedDirectory kept;
    SelectBody(s, b);
    for (int d = 0; d < 6; ++d) {
      const int k = 6 * b + d;
      const Row& r = s.motion[static_cast<std::size_t>(k)];
      std::vector<std::pair<float, cf>> merged;
      for (int q = 0; q < NFRQ; ++q)
        merged.emplace_back(solved[static_cast<std::size_t>(q)],
                            results[static_cast<std::size_t>(q)][static_cast<std::size_t>(k)]);
      for (int t = 0; t < r.n; ++t)
        if (flags[static_cast<std::size_t>(k)][static_cast<std::size_t>(t)] == 0)
          merged.emplace_back(r.frq[static_cast<std::size_t>(t)],
                              cf(r.re[static_cast<std::size_t>(t)], r.im[static_cast<std::size_t>(t)]));
      std::stable_sort(merged.begin(), merged.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
      std::vector<float> fr, re, im;
      for (const auto& [w, v] : merged) {
        fr.push_back(w);
        re.push_back(v.real());
        im.push_back(v.imag());
      }
      int cnt = static_cast<int>(fr.size()), st = 0;
      PUTTRD(kDof[static_cast<std::size_t>(d)], dir, kFroude, cnt, fr, re, im, st);
    }
  }
}

// The body matrices read by the runs of a model: kept from direction to
// direction and from run to run while nothing they were read from changes.
struct EquationState {
  MatrixIndex matrices;
};
MatrixIndex& KeptMatrices() {
  return ModuleState<EquationState, Lifetime::Model, ResetLayer::Database>::Get().matrices;
}

bool OneDirection(int MODE, std::span<float> FRQ, int NFRQ, float dir, float tol, bool& skipped) {
  skipped = false;
  MatrixIndex& matrices = KeptMatrices();
  matrices.Renew();
  System s(matrices);
  s.bodies = Bodies();
  const int nb = static_cast<int>(s.bodies.size());
  if (nb == 0) {
    MSGPUT("There is no body to solve the equation of motion for.");
    MSGUSE(2);
    return false;
  }
  if (nb > kRigidMaxBodies) {
    MSGPUT("The equation of motion is solved for at most $ coupled bodies;");
    MSGINT(kRigidMaxBodies);
    MSGPUT("the model holds $$.");
    MSGINT(nb);
    MSGPUT("The equation solver is terminated");
    MSGUSE(2);
    return false;
  }
  s.n = 6 * nb;
  if (!s.Constant()) return false;

  // Forces and stored motions.
  if (!ReadRows(s, dir, MODE == 2)) return false;
  const Row& last = s.force[static_cast<std::size_t>(s.n - 1)];
  const int m = last.n;
  const float* f = last.frq.data();
  if (m == 0 || std::any_of(s.force.begin(), s.force.begin() + s.n, [&](const Row& r) { return r.n != m; })) {
    // Nothing to solve with: the stored motions stay as they are.
    MSGPUT("No excitation forces for wave direction $$$$G$$$; the direction is skipped.");
    MSGREA(dir);
    MSGUSE(1);
    skipped = true;
    return true;
  }
  Block a{}, bb{};
  if (MODE == 2) return SolveAtForceFrequencies(s, dir, f, m, a, bb);

  // Specified frequencies.
  if (m < 2 && NFRQ > 0) {
    MSGPUT("The excitation forces of wave direction $$$$G$$$ have fewer than two frequencies:");
    MSGREA(dir);
    MSGPUT("they cannot be interpolated. The equation solver is terminated");
    MSGUSE(2);
    return false;
  }
  Replaced flags;
  for (int k = 0; k < s.n; ++k)
    flags[static_cast<std::size_t>(k)].assign(static_cast<std::size_t>(s.motion[static_cast<std::size_t>(k)].n), 0);
  Solutions results;
  std::vector<float> solved;
  for (int q = 0; q < NFRQ; ++q) {
    if (!SolveAtSpecified(s, FRQ, q, tol, f, m, a, bb, flags, results, solved)) return false;
  }
  // The merged lists: every one must fit in a stored row.
  if (!MergedFit(s, NFRQ, flags)) return false;
  StoreMerged(s, dir, NFRQ, flags, results, solved);
  return true;
}

}  // namespace

void RSRIGM(int MODE, std::span<float> FRQ, int NFRQ, std::span<const float> DIRS, int NDIR, int& WORK, int& STATUS) {
  STATUS = 0;
  if (MODE != 1 && MODE != 2) return;
  const ScopedDirectory entry;
  // Nothing the run calls changes a setting: the tolerances that every
  // look-up reads are read once.
  const HbHeldReals heldSettings;
  const float tol = respstat::RealSetting(settings::kToleranceFr.key, 0.0001f);
  NFRQ = std::clamp(NFRQ, 0, static_cast<int>(FRQ.size()));
  NDIR = std::clamp(NDIR, 0, static_cast<int>(DIRS.size()));
  for (int d = 0; d < NDIR; ++d) {
    WORK = 0;
    bool skipped = false;
    if (!OneDirection(MODE, FRQ, NFRQ, DIRS[static_cast<std::size_t>(d)], tol, skipped)) {
      STATUS = 1;
      return;
    }
  }
}

void KCRUNF(std::string_view ACTION, int& STATUS) {
  STATUS = 0;
  const ScopedDirectory entry;
  const std::string_view code = PaddedTrim(ACTION);
  int st = 0;
  if (code == "Run+Equ+Upd") {
    rscb::Steps s;
    s.undef("WavDir").alt("AltFrq", "Specified Frequency").undef("Freq");
    if (!s.ok) STATUS = 1;
    return;
  }
  if (code == "Run+Equ+Dir+Fil") {
    RSSELD(1, st);
    // Only the N directions ZUGDIR writes are read: the room (on the stack,
    // not made at every command) is not cleared.
    std::array<float, 10000> room;
    const std::span<float> dirs(room);
    int n = 0;
    ZUGDIR(10000, n, dirs, st);
    int32_t nput = 0;
    XSPRVC("WavDir", dirs.first(static_cast<std::size_t>(std::clamp(n, 0, 10000))), n, nput, st);
    if (st != 0) STATUS = 1;
    return;
  }
  if (code != "Run+Equ+Acc") return rscb::Illegal("KCRUNF", ACTION, STATUS);
  // The lists read are used only as far as they were read: not cleared.
  std::array<float, 10000> work;
  const std::span<float> dirs(work.data(), 5000), frq(work.data() + 5000, 5000);
  int32_t ndir = 0, nfrq = 0;
  XSGRVC("WavDir", dirs, 5000, ndir, st);
  Chars<30> alt;
  if (st == 0) XSGALT("AltFrq", alt.span(), st);
  int mode = 2;
  if (st == 0 && PaddedTrim(alt.view()) == "Specified Frequency") {
    mode = 1;
    // An empty (or undefined) list solves nothing and stores the motions
    // back in frequency order.
    int32_t nval = 0, len = 0;
    int sv = 0;
    XSGNVL("Freq", nval, len, sv);
    if (sv == 0 && nval > 0) XSGRVC("Freq", frq, 5000, nfrq, st);
  }
  if (st != 0) {
    STATUS = 1;
    return;
  }
  int flag = 0, solved = 0;
  RSRIGM(mode, frq, nfrq, dirs, ndir, flag, solved);
  STATUS = solved == 0 ? 0 : 1;
}

}  // namespace korvel
