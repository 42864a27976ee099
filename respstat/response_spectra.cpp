// Response spectra and co-spectra of transfer functions in wave spectra:
// one spectrum per Froude number, wave spectrum and main direction, over a
// single direction or, with spreading or a directional wave spectrum,
// weighted over every direction of the transfer function. Single precision
// throughout, as the moments of the environment library are.
#include "respstat/response_spectra.h"

#include <algorithm>
#include <memory>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "envfat/gengamma.h"
#include "envfat/dirspec.h"
#include "envfat/funtab.h"
#include "envfat/grids.h"
#include "envfat/moments.h"
#include "foundation/messages/msg.h"
#include "foundation/numerics/constants.h"
#include "foundation/state/module_state.h"
#include "foundation/text/chars.h"
#include "modeldir/records.h"
#include "qb/src/jcon.h"
#include "qb/src/kept.h"
#include "qb/src/names.h"
#include "qb/src/records.h"
#include "qb/src/settings.h"
#include "qb/src/store.h"
#include "respstat/accessors.h"
#include "respstat/callbacks.h"
#include "respstat/dirs.h"
#include "respstat/rows.h"
#include "respstat/shortterm.h"
#include "ui/xs.h"

namespace korvel {
namespace {

constexpr float kSmall = 1e-15f;
constexpr int kMaxList = 10000;
constexpr int kGrid = kStGrid;

std::size_t U(int i) { return static_cast<std::size_t>(i); }

float Root(float q) { return q > 0.0f && std::isfinite(q) ? std::sqrt(q) : 0.0f; }

// One transfer-function row.
struct Tf {
  int n = 0;
  std::array<float, kRsMaxFrequencies> frq{}, re{}, im{};
};

bool ReadTf(std::string_view name, float dir, float fn, Tf& t) {
  int st = 0;
  GETTRD(name, dir, fn, t.n, t.frq, t.re, t.im, st);
  // A row without frequencies (a pair its source lacked) has nothing to
  // integrate: it counts as missing.
  return st == 0 && t.n > 0;
}

// The wave spectrum of one direction on its grid.
struct Grid {
  int n = 0;
  std::array<float, kGrid> w{}, s{};
};

// Control data of a wave spectrum: a directional spectrum first, else a
// function.
struct Spectrum {
  bool found = false;
  Chars<16> type;
  std::array<float, 9> par{};
  bool gamma() const { return type == "WAV-SPC-GAMMA"; }
  bool directional() const { return type == "WAV-SPC-US2D"; }
};

// The control data of NAME, a directional spectrum first, else a function
// (FROMFUNCTION then tells so).
Spectrum ReadSpectrumRecords(std::string_view name, bool& fromFunction) {
  Spectrum s;
  Chars<216> text;
  std::array<int32_t, 2> scl{};
  int npar = 9, st = 0;
  fromFunction = false;
  if (ZUEXIS("DWC.NAM", "", name)) {
    ZUADWC("GET", name, s.type.span(), text.span(), scl, npar, s.par, st);
    s.found = st == 0;
  }
  if (!s.found && ZUEXIS("FUN.NAM", "", name)) {
    npar = 9;
    ZUAFUN("GET", name, s.type.span(), text.span(), scl, npar, s.par, st);
    s.found = st == 0;
    fromFunction = s.found;
  }
  return s;
}

// A function's tabulated values as ZUGFUA reads them.
struct Tabulated {
  int n = 0, st = 0;
  std::array<float, kGrid> f{}, a{};
};

// What was read of the wave spectra of the common directory that are
// functions (their control data and their tabulated values), kept from
// command to command, for each command of a command file reads the same
// sea again, while the function's record (its fields and arrays) is not
// written. A use counts the accesses of the reading it stands for, so the
// access counts are those of reading again.
struct KeptSea {
  struct Entry {
    bool spectrum = false, tabulated = false;
    Spectrum spc;
    Tabulated tab;
    QbKept::Counts spcCounts, tabCounts;
  };
  KeptSea() : reads(), entries() {}
  QbKeptReads reads;
  std::unordered_map<std::string, Entry> entries;  // by directory slot and name
};

// Forgets from ENTRIES what READS says was written since (all of it for
// an empty key).
template <typename Map>
void ForgetWritten(QbKeptReads& reads, Map& entries) {
  reads.Check([&entries](const std::string& key) {
    if (key.empty()) {
      entries.clear();
    } else {
      entries.erase(key);
    }
  });
}

// The kept spectra, those whose records were written since forgotten.
KeptSea& CheckedSea() {
  KeptSea& k = ModuleState<KeptSea, Lifetime::Model, ResetLayer::Database>::Get();
  ForgetWritten(k.reads, k.entries);
  return k;
}

std::string SeaKey(std::string_view name) {
  return std::string(1, static_cast<char>(QbCurrentSlot())) + std::string(name);
}

// The entry of NAME, now kept: it rests on the function's record (found
// without counting: the reading it stands for did not look for it). Null
// when the function has no record.
KeptSea::Entry* Keep(KeptSea& k, const std::string& key, std::string_view name) {
  int tab = 0, fld = 0, kind = 0, ierr = 0;
  QBGTID("FUN.NAM", tab, fld, kind, ierr);
  if (ierr != 0 || QbCurrentSlot() < 1) return nullptr;
  int record = JNOADR;
  {
    const QbKept::Uncounted lookUp(tab);
    record = ZuFunctionRecord(name);
  }
  if (record == JNOADR) return nullptr;
  k.reads.From(key, record);
  return &k.entries[key];
}

// Whether a directional spectrum NAME exists now (looked for without
// counting: a kept function's reading looked for it, and its use counts
// that).
bool DirectionalNamed(std::string_view name) {
  int tab = 0, fld = 0, kind = 0, ierr = 0;
  QBGTID("DWC.NAM", tab, fld, kind, ierr);
  if (ierr != 0) return false;
  const QbKept::Uncounted lookUp(tab);
  return ZUEXIS("DWC.NAM", "", name);
}

Spectrum ReadSpectrum(std::string_view name) {
  const RsKeptDirectory common(1);
  KeptSea& k = CheckedSea();
  const std::string key = SeaKey(name);
  if (const auto it = k.entries.find(key); it != k.entries.end() && it->second.spectrum && !DirectionalNamed(name)) {
    QbKeptReads::Use(it->second.spcCounts);
    return it->second.spc;
  }
  const QbKeptReads::Tally tally;
  bool fromFunction = false;
  const Spectrum s = ReadSpectrumRecords(name, fromFunction);
  const QbKept::Counts counts = tally.Counted();
  if (!fromFunction) return s;
  if (KeptSea::Entry* e = Keep(k, key, name)) {
    e->spectrum = true;
    e->spc = s;
    e->spcCounts = counts;
  }
  return s;
}

// The tabulated values of function NAME of the current directory (the
// common one).
Tabulated ReadTabulated(std::string_view name) {
  KeptSea& k = CheckedSea();
  const std::string key = SeaKey(name);
  if (const auto it = k.entries.find(key); it != k.entries.end() && it->second.tabulated) {
    QbKeptReads::Use(it->second.tabCounts);
    return it->second.tab;
  }
  const QbKeptReads::Tally tally;
  Tabulated t;
  ZUGFUA(name, t.n, t.f, t.a, t.st);
  const QbKept::Counts counts = tally.Counted();
  if (t.st != 0) return t;
  if (KeptSea::Entry* e = Keep(k, key, name)) {
    e->tabulated = true;
    e->tab = t;
    e->tabCounts = counts;
  }
  return t;
}

// The wave spectrum at direction DIR (degrees) on its grid; false when it
// cannot be read.
bool SpectrumGrid(std::string_view name, const Spectrum& spc, float dir, Grid& g) {
  const RsKeptDirectory common(1);
  int st = 0;
  if (spc.directional()) {
    ZUGDWF(name, dir, g.n, g.w, g.s, st);
    return st == 0 && g.n > 0;
  }
  const Tabulated t = ReadTabulated(name);
  const std::array<float, kGrid>& f = t.f;
  const std::array<float, kGrid>& a = t.a;
  int n = t.n;
  st = t.st;
  // A General Gamma sea is integrated in closed form: its grid only counts.
  if (spc.gamma()) {
    g.n = st == 0 ? std::min(n, kGrid) : 0;
    return true;
  }
  if (st != 0 || n < 1) return false;
  n = std::min(n, kGrid);
  if (spc.type == "WAV-SPC-USER") {
    g.n = kGrid;
    ZULINS(f[U(n - 1)], f[0], g.w, kGrid);
    ZUGRDT(n, kGrid, f, a, g.w, g.s);
    for (float& v : g.s) v = std::fabs(v);
  } else {
    g.n = n;
    g.w = f;
    g.s = a;
  }
  return true;
}

// Parameters of one direction and the spectral ordinates.
struct Result {
  std::array<float, 10> p{};
  std::array<float, kGrid> amp{};
};

float TrapezoidM0(int n, std::span<const float> w, std::span<const float> s) {
  float m0 = 0, m1 = 0, m2 = 0, m4 = 0, hs = 0, tz = 0, eps = 0;
  ZUGRDI(n, w, w, s, m0, m1, m2, m4, hs, tz, eps);
  return m0;
}

float GammaM0(const Tf& t, std::span<const float> values, const Spectrum& spc, float* m1 = nullptr,
              float* m2 = nullptr) {
  std::array<float, 3> mom{};
  int st = 0;
  ZUSMOM(t.n, t.frq, values, spc.par[1], spc.par[2], spc.par[4], spc.par[5], mom, st);
  if (m1 != nullptr) *m1 = mom[1];
  if (m2 != nullptr) *m2 = mom[2];
  return mom[0];
}

float Correlation(float c, float a, float b) {
  const float prod = a * b;
  return prod > kSmall ? c / std::sqrt(prod) : 0.0f;
}

// The auto spectrum of T1 (co-spectrum with T2) in the direction THETA
// (degrees) at Froude number FN.
void Compute(bool co, const Tf& t1, const Tf& t2, const Spectrum& spc, const Grid& g, float theta, float fn,
             float depth, Result& r) {
  r.p.fill(0.0f);
  r.amp.fill(0.0f);
  const int n = g.n;
  if (spc.gamma()) {
    std::array<float, kRsMaxFrequencies> a1{}, a2{}, c{};
    TFAMPL(t1.n, 0, 0, 0, 4, 1, t1.frq, {}, t1.re, t1.im, {}, {}, 0, a1, {});
    if (!co) {
      float m1 = 0, m2 = 0;
      const float m0 = GammaM0(t1, a1, spc, &m1, &m2);
      r.p = {static_cast<float>(n), m0, m1, m2, 0, 0, 0, 0, depth, fn};
      if (m0 >= kSmall || m2 >= kSmall) {
        r.p[5] = m0 < 0.0f ? 0.0f : 4.0f * std::sqrt(m0);
        r.p[6] = kSingleTwoPi * Root(m0 / m2);
        r.p[7] = Root(1.0f - m1 * m1 / (m0 * m2));
      }
      return;
    }
    TFAMPL(t2.n, 0, 0, 0, 4, 1, t2.frq, {}, t2.re, t2.im, {}, {}, 0, a2, {});
    const int m = std::min(t1.n, t2.n);
    for (int i = 0; i < m; ++i) c[U(i)] = t1.re[U(i)] * t2.re[U(i)] + t1.im[U(i)] * t2.im[U(i)];
    Tf tc = t1;
    tc.n = m;
    const float mc = GammaM0(tc, c, spc), m01 = GammaM0(t1, a1, spc), m02 = GammaM0(t2, a2, spc);
    r.p = {static_cast<float>(t1.n), mc, Correlation(mc, m01, m02), m01, m02, 0, 0, 0, depth, fn};
    return;
  }
  std::array<float, kRsMaxFrequencies> amp{};
  std::array<float, kGrid> s1{};
  TFAMPL(t1.n, n, 0, 0, 1, 1, t1.frq, g.w, t1.re, t1.im, {}, {}, 0, amp, {});
  ZUGRDS(t1.n, t1.frq, amp, n, g.w, g.s, s1);
  if (!co) {
    std::array<float, kGrid> we = g.w;
    GETGCL(n, fn, theta * kSingleRadiansPerDegree, we);
    float m0 = 0, m1 = 0, m2 = 0, m4 = 0, hs = 0, tz = 0, eps = 0;
    ZUGRDI(n, g.w, we, s1, m0, m1, m2, m4, hs, tz, eps);
    r.p = {static_cast<float>(n), m0, m1, m2, m4, hs, tz, eps, depth, fn};
    std::copy_n(s1.begin(), n, r.amp.begin());
    return;
  }
  // Each transfer function is interpolated at its own frequencies, which
  // for a pair of one body are the same.
  std::array<float, kGrid> s2{}, re1{}, im1{}, re2{}, im2{};
  TFAMPL(t2.n, n, 0, 0, 1, 1, t2.frq, g.w, t2.re, t2.im, {}, {}, 0, amp, {});
  ZUGRDS(t2.n, t2.frq, amp, n, g.w, g.s, s2);
  ZUGRDT(t1.n, n, t1.frq, t1.re, g.w, re1);
  ZUGRDT(t1.n, n, t1.frq, t1.im, g.w, im1);
  ZUGRDT(t2.n, n, t2.frq, t2.re, g.w, re2);
  ZUGRDT(t2.n, n, t2.frq, t2.im, g.w, im2);
  for (int i = 0; i < n; ++i) {
    r.amp[U(i)] = (re1[U(i)] * re2[U(i)] + im1[U(i)] * im2[U(i)]) * g.s[U(i)];
  }
  const float mc = TrapezoidM0(n, g.w, r.amp), m01 = TrapezoidM0(n, g.w, s1), m02 = TrapezoidM0(n, g.w, s2);
  r.p = {static_cast<float>(n), mc, Correlation(mc, m01, m02), m01, m02, 0, 0, 0, depth, fn};
}

// The type and depth of a response variable's control row, as ACCTRC
// gets them, kept while the row's record is not written: a command reads
// them twice (whether the variable is a drift force, then its depth), and
// each command of a command file again. A use counts the accesses of the
// reading it stands for.
struct Control {
  bool ok = false;
  Chars<16> type;
  float dep = 0.0f;
};

struct KeptControls {
  KeptControls() : reads(), controls() {}
  QbKeptReads reads;
  std::unordered_map<std::string, std::pair<Control, QbKept::Counts>> controls;  // by directory slot and name
};

Control ReadControl(std::string_view name) {
  Control c;
  Chars<216> text;
  int32_t cpx = 0;
  int st = 0;
  ACCTRC("GET", name, c.type, text, 72, cpx, c.dep, st);
  c.ok = st == 0;
  return c;
}

Control KeptControl(std::string_view name) {
  KeptControls& k = ModuleState<KeptControls, Lifetime::Model, ResetLayer::Database>::Get();
  ForgetWritten(k.reads, k.controls);
  const std::string key = SeaKey(name);
  if (const auto it = k.controls.find(key); it != k.controls.end()) {
    QbKeptReads::Use(it->second.second);
    return it->second.first;
  }
  const QbKeptReads::Tally tally;
  const Control c = ReadControl(name);
  const QbKept::Counts counts = tally.Counted();
  if (!c.ok || QbCurrentSlot() < 1) return c;
  // The row it rests on, found without counting: the reading looked for it.
  const auto f = respstat::Fields("RSCRSP", {"TRC.NAM"});
  if (f.empty()) return c;
  int record = JNOADR;
  {
    const QbKept::Uncounted lookUp(f[0].tab);
    record = respstat::FindKey(f[0], name, 8);
  }
  if (record == JNOADR) return c;
  k.reads.From(key, record);
  k.controls.emplace(key, std::pair{c, counts});
  return c;
}

bool IsDrift(std::string_view name, bool& ok) {
  const Control c = KeptControl(name);
  ok = c.ok;
  return ok && (c.type == "DRIFT-FORCE" || c.type == "MEAN-DRIFT-FORCE");
}

float Depth(std::string_view name) { return KeptControl(name).dep; }

void MissingSpectrum(std::string_view name) {
  MSGPUT("Cannot find wavespectrum:");
  MSGADD(1, name);
  MSGUSE(1);
}

// How the sum over the directions of one main direction ended.
enum class SumEnd { kDone, kFailed, kAbandoned };

// One run of RSCRSP: the response variables (a pair for a co-spectrum),
// their directions and Froude numbers, the spreading weights of the main
// direction and the counter of spectra stored.
struct SpectraRun {
  bool co = false;
  Chars<8> r1, r2;
  std::string_view SPREAD;
  bool spreading = false;
  float tolDir = 0.0f, tolFn = 0.0f;
  Chars<16> sprType;
  std::vector<float> dirs = std::vector<float>(U(kRsMaxRows)), fns = std::vector<float>(U(kRsMaxRows));
  int nd = kRsMaxRows, nf = kRsMaxRows;
  bool halfCircle = false;
  float depth = 0.0f;
  std::array<int32_t, 1> counter{0};
  bool reported = false;
  std::vector<int> match, opp;
  std::vector<float> w, weights;
  std::array<char, 16> wtype{};

  bool SpreadingType();
  bool SameRows() const;
  bool HalfCircleFits() const;
  bool Weights(float beta, const Spectrum& spc);
  SumEnd Sum(const std::string& name, const Spectrum& spc, float beta, float fn, bool directional, Tf& t1, Tf& t2,
             Result& sum, Grid& last);
  void Characteristics(const Spectrum& spc, const Tf& t1, const Grid& last, float fn, Result& sum) const;
  bool Store(const std::string& name, const Spectrum& spc, float beta, float fn, Result& sum, const Grid& last,
             int& STATUS);
  bool Direction(const std::string& name, float fn, float beta, int& STATUS);
};

// The type of the spreading function.
bool SpectraRun::SpreadingType() {
  const RsKeptDirectory common(1);
  Chars<216> text;
  std::array<int32_t, 2> scl{};
  std::array<float, 9> par{};
  int npar = 9, st = 0;
  ZUAFUN("GET", PaddedTrim(SPREAD), sprType.span(), text.span(), scl, npar, par, st);
  return st == 0;
}

// Whether the second response variable of a co-spectrum has the same
// directions and Froude numbers as the first; the message when not.
bool SpectraRun::SameRows() const {
  std::vector<float> d2(U(kRsMaxRows)), f2(U(kRsMaxRows));
  int nd2 = kRsMaxRows, nf2 = kRsMaxRows, st = 0;
  FNDTRC(r2.view(), nd2, d2, nf2, f2, st);
  bool same = st == 0 && nd2 == nd && nf2 == nf;
  for (int i = 0; same && i < nd; ++i) same = respstat::Near(dirs[U(i)], d2[U(i)], tolDir);
  for (int i = 0; same && i < nf; ++i) same = respstat::Near(fns[U(i)], f2[U(i)], tolFn);
  if (!same) {
    MSGPUT("Directions and Froude numbers must be");
    MSGADD(1, "identical for the two response variables.");
    MSGADD(1, "Cannot create response co-spectrum from");
    MSGADD(1, r1.trimmed());
    MSGADD(1, "and");
    MSGADD(1, r2.trimmed());
    MSGUSE(2);
  }
  return same;
}

// Whether the directions fit cosine spreading: the half circle is doubled
// with the opposite directions, which must fit the list of all directions.
bool SpectraRun::HalfCircleFits() const {
  if (spreading && halfCircle && sprType == "WAV-SPR-COS" && nd > kStMaxHalfCircle) {
    MSGPUT("Cannot create response spectrum of");
    MSGADD(1, r1.trimmed());
    MSGADD(1, "with cosine spreading: a transfer function over a half circle");
    MSGPUT("holds at most 180 wave directions; it has $$$");
    MSGINT(nd);
    MSGUSE(2);
    return false;
  }
  return true;
}

// The weight of each direction about the main direction beta: its share of
// the full circle for a directional wave spectrum, else the spreading's.
bool SpectraRun::Weights(float beta, const Spectrum& spc) {
  if (spc.directional()) {
    // The share of the full circle that each direction covers.
    for (int k = 0; k < nd; ++k) {
      const float prev = k == 0 ? dirs[U(nd - 1)] - 360.0f : dirs[U(k - 1)];
      const float next = k == nd - 1 ? dirs[0] + 360.0f : dirs[U(k + 1)];
      weights[U(k)] = nd == 1 ? 1.0f : (next - prev) / 2.0f / 360.0f;
    }
    return true;
  }
  int ws = 0;
  SPRWGT(beta, nd, dirs, SPREAD, wtype, match, opp, w, ws);
  if (ws != 0) return false;
  const bool full = PaddedTrim(std::string_view(wtype.data(), wtype.size())) != "WAV-SPR-COS" || !halfCircle;
  for (int k = 0; k < nd; ++k) {
    float wk = 0.0f;
    if (full) {
      wk = w[U(k)];
    } else {
      const int i = match[U(k)], j = match[U(nd + k)];
      if (i != 0) wk += w[U(i - 1)];
      if (opp[U(k)] == 1 && j != 0) wk += w[U(j - 1)];
    }
    weights[U(k)] = wk;
  }
  return true;
}

// The spectrum of main direction beta: of that direction alone, or summed
// over every direction with its weight; last is the grid of the last one.
SumEnd SpectraRun::Sum(const std::string& name, const Spectrum& spc, float beta, float fn, bool directional, Tf& t1,
                       Tf& t2, Result& sum, Grid& last) {
  // The spectrum of direction THETA into R on its grid G; false ends the
  // sum as END says.
  const auto one = [&](float theta, Grid& g, Result& r, SumEnd& end) {
    if (directional && (!ReadTf(r1.view(), theta, fn, t1) || (co && !ReadTf(r2.view(), theta, fn, t2)))) {
      end = SumEnd::kFailed;
      return false;
    }
    if (!SpectrumGrid(name, spc, theta, g)) {
      MissingSpectrum(name);
      end = SumEnd::kAbandoned;
      return false;
    }
    if (!spc.gamma() && t1.n > 0 &&
        (std::fabs(g.w[0] - t1.frq[0]) > 0.01f || std::fabs(g.w[U(g.n - 1)] - t1.frq[U(t1.n - 1)]) > 0.01f)) {
      MSGPUT("Frequency range of wavespectrum:");
      MSGADD(1, name);
      MSGADD(1, "is not consistent with frequency range");
      MSGADD(1, "of transfer function");
      MSGUSE(1);
    }
    Compute(co, t1, t2, spc, g, theta, fn, depth, r);
    return true;
  };
  SumEnd end = SumEnd::kDone;
  // The main direction alone: its grid and spectrum are the last grid and
  // the sum.
  if (!directional) {
    one(beta, last, sum, end);
    return end;
  }
  for (int k = 0; k < nd; ++k) {
    Grid g;
    Result r;
    if (!one(dirs[U(k)], g, r, end)) return end;
    last = g;
    const float wk = weights[U(k)];
    for (int j = 1; j <= 7; ++j) sum.p[U(j)] += wk * r.p[U(j)];
    if (co) sum.p[2] = Correlation(sum.p[1], sum.p[3], sum.p[4]);
    if (!spc.gamma()) {
      for (int i = 0; i < g.n; ++i) sum.amp[U(i)] += wk * r.amp[U(i)];
    }
  }
  return SumEnd::kDone;
}

// The significant height, mean period and bandwidth of a spectrum summed
// over the directions, with its grid size, depth and Froude number.
void SpectraRun::Characteristics(const Spectrum& spc, const Tf& t1, const Grid& last, float fn, Result& sum) const {
  float* a = sum.p.data();
  a[5] = a[6] = a[7] = 0.0f;
  if (a[1] >= kSmall || a[3] >= kSmall) {
    a[5] = a[1] < 0.0f ? 0.0f : 4.0f * std::sqrt(a[1]);
    a[6] = kSingleTwoPi * Root(a[1] / a[3]);
    a[7] = Root(1.0f - a[2] * a[2] / (a[1] * a[3]));
  }
  a[0] = static_cast<float>(spc.gamma() && co ? t1.n : last.n);
  a[8] = depth;
  a[9] = fn;
}

// VALUE (0 to 9999) right aligned in four places, as "%4d" writes it.
void FourPlaces(int value, char* out) {
  for (int i = 3; i >= 0; --i) {
    out[i] = i == 3 || value > 0 ? static_cast<char>('0' + value % 10) : ' ';
    value /= 10;
  }
}

// The spectrum stored under the next number (INRS or INRC), and its
// message; false ends the main directions of this wave spectrum.
bool SpectraRun::Store(const std::string& name, const Spectrum& spc, float beta, float fn, Result& sum,
                       const Grid& last, int& STATUS) {
  ++counter[0];
  char nm[16];
  const int place = static_cast<int>(counter[0] % 10000);
  if (place >= 0) {
    std::memcpy(nm, co ? "INRC" : "INRS", 4);
    FourPlaces(place, nm + 4);
    nm[8] = '\0';
  } else {
    std::snprintf(nm, sizeof nm, "%s%4d", co ? "INRC" : "INRS", place);
  }
  const std::string label = RSLABL(r1.view(), r2.view(), beta, name, "", SPREAD, fn);
  Chars<16> ftype(co ? "RES-SPC-CROSS" : "RES-SPC-AUTO");
  // The label, then the axes' texts, each in its line of 72.
  Chars<216> ftext;
  const std::span<char> lines = ftext.span();
  PadInto(lines.first(72), label);
  PadInto(lines.subspan(72, 72), "Angular Frequency (rad/s)");
  PadInto(lines.subspan(144, 72), "Energy density ((l**2)*s)");
  std::array<int32_t, 2> scl{1, 1};
  int npar = 10, ps = 0;
  ZUAFUN("PUT", nm, ftype.span(), ftext.span(), scl, npar, sum.p, ps);
  if (ps != 0) {
    STATUS = ps;
    return false;
  }
  if (!spc.gamma()) {
    ZUPFUA(nm, last.n, last.w, sum.amp, ps);
    if (ps != 0) {
      STATUS = ps;
      return true;
    }
  }
  if (!reported) MSGPUT(co ? "Created response co spectrum" : "Created response spectrum");
  reported = true;
  // The number written here as its four-place field writes it (right
  // aligned); a number too wide for the field is left to the field's stars.
  const int32_t number = counter[0];
  if (number >= 0 && number <= 9999) {
    char line[] = "  Number: 0000";
    FourPlaces(static_cast<int>(number), line + 10);
    MSGPUT(line);
  } else {
    MSGPUT("  Number: $$$$");
    MSGINT(number);
  }
  MSGADD(2, "using:");
  MSGADD(1, label);
  MSGUSE(0);
  return true;
}

// The spectrum of wave spectrum name at main direction beta and Froude
// number fn, when the transfer function has that direction; false ends the
// main directions of this wave spectrum.
bool SpectraRun::Direction(const std::string& name, float fn, float beta, int& STATUS) {
  if (!std::any_of(dirs.begin(), dirs.begin() + nd, [&](float d) { return respstat::Near(d, beta, tolDir); })) {
    return true;
  }
  const Spectrum spc = ReadSpectrum(name);
  if (!spc.found) {
    MissingSpectrum(name);
    return false;
  }
  if (spc.gamma() && !ZuGammaShapeUsable(spc.par[4], spc.par[5])) {
    // A spectrum of a model made before its range was checked.
    ZuPutUnusableGamma("General Gamma wave spectrum " + std::string(PaddedTrim(name)), spc.par[4], spc.par[5]);
    MSGPUT("Change its L and N (CHANGE CHANGE-WAVE-SPECTRUM) or choose another spectrum.");
    MSGUSE(2);
    STATUS = -1;
    return false;
  }
  const bool directional = spreading || spc.directional();
  if (directional && !Weights(beta, spc)) {
    STATUS = -1;
    return false;
  }
  Tf t1, t2;
  if (!ReadTf(r1.view(), beta, fn, t1) || (co && !ReadTf(r2.view(), beta, fn, t2))) return true;
  Result sum;
  Grid last;
  const SumEnd end = Sum(name, spc, beta, fn, directional, t1, t2, sum, last);
  if (end != SumEnd::kDone) return end == SumEnd::kFailed;
  if (directional) Characteristics(spc, t1, last, fn, sum);
  return Store(name, spc, beta, fn, sum, last, STATUS);
}

}  // namespace

void RSCRSP(int OPTION, std::string_view R1, std::string_view R2, std::span<const float> DIRS,
            std::span<const std::string> SPECTRA, std::string_view SPREAD, int& STATUS) {
  STATUS = 0;
  SpectraRun run;
  run.co = OPTION == 2;
  const bool co = run.co;
  const std::string_view key = co ? settings::kMaxCoSpec.key : settings::kMaxReSpec.key;
  run.r1 = PaddedTrim(R1);
  run.r2 = co ? PaddedTrim(R2) : std::string_view();
  run.SPREAD = SPREAD;
  run.spreading = PaddedTrim(SPREAD) != "NONE";
  const int dirNo = std::max(respstat::CurrentDir(), 1);
  const RsKeptDirectory kept;
  {
    int n = 1, ierr = 0;
    HBGEIA(key, 1, dirNo, n, run.counter, ierr);
    if (ierr < 0 || n < 1) run.counter[0] = 0;
  }
  run.tolDir = respstat::RealSetting(settings::kTolerDirDeg.key, 0.005f);
  run.tolFn = respstat::RealSetting(settings::kTolerFroude.key, 0.001f);
  if (run.spreading && !run.SpreadingType()) {
    STATUS = -1;
    return;
  }
  bool ok1 = false, ok2 = true;
  const bool drift = IsDrift(run.r1.view(), ok1) || (co && IsDrift(run.r2.view(), ok2));
  if (!ok1 || !ok2) {
    STATUS = -1;
    return;
  }
  if (drift) {
    MSGPUT("Cannot create response spectrum for drift forces");
    MSGUSE(0);
    return;
  }
  int st = 0;
  FNDTRC(run.r1.view(), run.nd, run.dirs, run.nf, run.fns, st);
  if (st != 0 || run.nd < 1) {
    STATUS = -1;
    return;
  }
  const int nd = run.nd;
  run.halfCircle = std::fabs(run.dirs[U(nd - 1)] - run.dirs[0]) <= run.tolDir + 180.0f;
  if ((co && !run.SameRows()) || !run.HalfCircleFits()) {
    STATUS = -1;
    return;
  }
  run.depth = Depth(run.r1.view());
  run.match.assign(2 * U(nd), 0);
  run.opp.assign(2 * U(nd), 0);
  run.w.assign(2 * U(nd), 0.0f);
  run.weights.assign(U(nd), 0.0f);
  for (int f = 0; f < run.nf; ++f) {
    const float fn = run.fns[U(f)];
    for (const std::string& spcName : SPECTRA) {
      const std::string name(PaddedTrim(spcName));
      for (const float beta : DIRS) {
        if (!run.Direction(name, fn, beta, STATUS)) break;
      }
      if (STATUS == -1) break;
    }
    if (STATUS == -1) break;
  }
  int ierr = 0;
  HBPUIA(key, 1, run.counter, dirNo, ierr);
  // A call that made no spectrum (no main direction or Froude number of the
  // transfer function met, each said above) did not do what was asked.
  if (STATUS == 0 && !run.reported) {
    MSGPUT(co ? "No response co spectrum of $$$$$$$$ was created." : "No response spectrum of $$$$$$$$ was created.");
    MSGCHR(run.r1.trimmed());
    MSGUSE(2);
    STATUS = -1;
  }
}

void CRERCS(std::string_view ACTION, int& STATUS) {
  STATUS = 0;
  // The tolerances, gravity and the like are read by every accessor the
  // spectra call and changed by none of them: each is read once.
  const HbHeldReals heldSettings;
  const auto refuse = [&](std::initializer_list<std::string_view> parts) {
    bool first = true;
    for (std::string_view p : parts) {
      if (first) {
        MSGPUT(p);
      } else {
        MSGADD(1, p);
      }
      first = false;
    }
    MSGUSE(2);
    STATUS = 1;
  };
  // The list's room is not cleared: the dialog's data writes every entry
  // it delivers, and only those are taken.
  const auto dirRoom = std::make_unique_for_overwrite<float[]>(U(kMaxList));
  int32_t ndir = 0;
  int st = 0;
  XSGRVC("WavDir", std::span<float>(dirRoom.get(), U(kMaxList)), kMaxList, ndir, st);
  if (st != 0 || ndir < 1) return refuse({"No wave directions selected."});
  const std::vector<float> dirs(dirRoom.get(), dirRoom.get() + std::min(ndir, kMaxList));
  // The lists' rooms are not cleared: the dialog's data writes every entry
  // it delivers, blanks included, and nothing past them is read.
  const auto buffer = std::make_unique_for_overwrite<char[]>(U(kMaxList) * 72);
  const std::span<char> buf(buffer.get(), U(kMaxList) * 72);
  int32_t nspc = 0;
  st = 0;
  XSGTVC("WavSpc", buf, kMaxList, nspc, st, 72);
  if (st != 0 || nspc < 1) return refuse({"No wave spectra selected."});
  std::vector<std::string> spectra;
  for (int i = 0; i < std::min(nspc, kMaxList); ++i) spectra.emplace_back(buf.data() + U(i) * 72, 72);
  Chars<8> spread;
  st = 0;
  XSGTXT("WavSpr", spread, st);
  if (st != 0 || spread.trimmed().empty()) spread = "NONE";
  if (spread.trimmed() != "NONE") {
    bool exists = false;
    {
      const RsKeptDirectory common(1);
      exists = ZUEXIS("FUN.NAM", "", spread.view());
    }
    if (!exists) return refuse({"Wave spreading function", spread.trimmed(), "does not exist."});
  }
  int last = 0;
  if (ACTION.find("RCS") != std::string_view::npos) {
    Chars<8> a, b;
    int s1 = 0, s2 = 0;
    XSGTXT("Resp1", a, s1);
    XSGTXT("Resp2", b, s2);
    if (s1 != 0 || s2 != 0 || a.trimmed().empty() || b.trimmed().empty()) {
      return refuse({"No response variable is selected."});
    }
    RSCRSP(2, a.view(), b.view(), dirs, spectra, spread.view(), last);
  } else {
    const auto room = std::make_unique_for_overwrite<char[]>(U(kMaxList) * 8);
    const std::span<char> names(room.get(), U(kMaxList) * 8);
    int32_t nres = 0;
    st = 0;
    XSGTVC("ResNam", names, kMaxList, nres, st, 8);
    if (st != 0 || nres < 1) return refuse({"No response variable is selected."});
    for (int i = 0; i < std::min(nres, kMaxList); ++i) {
      RSCRSP(1, std::string_view(names.data() + U(i) * 8, 8), "", dirs, spectra, spread.view(), last);
    }
  }
  STATUS = last == 0 ? 0 : 1;
}

void RsInstallResponseSpectra(RsComputations& c) { c.CRERCS = CRERCS; }

}  // namespace korvel
