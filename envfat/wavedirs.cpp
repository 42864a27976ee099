// Wave-direction services and the ASSIGN of individual waves.
//
// The direction weights are plain single-precision numerics. The ASSIGN
// reads and writes the DWD rows of the current directory, whose field
// identifiers are resolved at each call (a model without DWD has no rows
// to work on), and exchanges the dialog's values through the data buffer.
#include "envfat/wavedirs.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "envfat/lists.h"
#include "foundation/callbyname/action.h"
#include "foundation/messages/msg.h"
#include "foundation/numerics/constants.h"
#include "foundation/state/module_state.h"
#include "foundation/text/chars.h"
#include "foundation/text/padded.h"
#include "qb/src/accessors.h"
#include "qb/src/checks.h"
#include "qb/src/fieldname.h"
#include "qb/src/jcon.h"
#include "qb/src/kept.h"
#include "qb/src/keylookup.h"
#include "qb/src/names.h"
#include "qb/src/records.h"
#include "ui/xs.h"

namespace korvel {
namespace {

// Hundredths of a degree per radian (18000 / pi).
constexpr float kHundredthsPerRadian = 5729.5776f;

// At most this many heights and occurrences of a direction take part.
constexpr int kMaxWaves = 10;

// An angle in degrees with magnitudes below 0.001 shown as exactly 0.
float ZeroSmall(float degrees) { return std::fabs(degrees) < 0.001f ? 0.0f : degrees; }

// The key of a deterministic direction: 36000 added after the rounding.
int32_t DirectionKey(float degrees) { return ZuDirectionKey(degrees, 0.0f, 36000); }

// The integral of cos^m from 0 to theta, by the recurrence
// I_j = cos^(j-1) sin / j + (j - 1)/j I_(j-2) from I_1 = sin or I_0 = theta.
float CosinePowerIntegral(int m, float theta) {
  const float c = std::cos(theta);
  const float s = std::sin(theta);
  const bool odd = m % 2 != 0;
  float integral = odd ? s : theta;
  for (int j = odd ? 3 : 2; j <= m; j += 2) {
    const float jf = static_cast<float>(j);
    integral = std::pow(c, static_cast<float>(j - 1)) * s / jf + (jf - 1.0f) / jf * integral;
  }
  return integral;
}

void CorrespondenceError(int matches, int npt, float main) {
  MSGPUT("Error in correspondence relative and main wave directions");
  MSGPUT("Only $$$$ of $$$$ matches for main direction $$$$$F$$$");
  MSGINT(matches);
  MSGINT(npt);
  MSGREA(main * kSingleDegreesPerRadian);
  MSGUSE(2);
}

// ---- DWD rows ----------------------------------------------------------------

struct DwdFields {
  int idtab = 0;
  int dir = 0, ang = 0, dis = 0, hgt = 0, occ = 0;
  bool resolved = false;
};

DwdFields ResolveDwd() {
  DwdFields f;
  int kind = 0;
  int bad = 0;
  for (auto [name, id] : {std::pair{"DWD.DIR", &f.dir},
                          {"DWD.ANG", &f.ang},
                          {"DWD.DIS", &f.dis},
                          {"DWD.HGT", &f.hgt},
                          {"DWD.OCC", &f.occ}}) {
    int ierr = 0;
    QBGTID(name, f.idtab, *id, kind, ierr);
    bad += ierr != 0 ? 1 : 0;
  }
  f.resolved = bad == 0;
  return f;
}

int RowCount(const DwdFields& f) {
  if (!f.resolved) return 0;
  int n = 0;
  QBNREC(f.idtab, n);
  return n;
}

// Up to kMaxWaves reals of a real-array field; the count read.
int ReadWaves(const DwdFields& f, int iarec, int idfld, std::array<float, kMaxWaves>& values) {
  values.fill(0.0f);
  int nval = 0;
  QBFRA1(JGET, f.idtab, iarec, idfld, values, kMaxWaves, nval);
  return std::clamp(nval, 0, kMaxWaves);
}

void NoDirections() {
  MSGPUT("No deterministic wave directions exist");
  MSGUSE(2);
}

void IllegalCode(std::string_view action) {
  MSGPUT("Callback to S/R ZUAINW is illegal. Action code:");
  MSGPUT(ActionText(action));
  MSGUSE(5);
}

// The row of the direction chosen in "WavDir"; JNOADR after a message (or a
// buffer failure, without one).
struct Chosen {
  int iarec = JNOADR;
  float angle = 0.0f;
};

Chosen ChosenDirection(const DwdFields& f) {
  Chosen c;
  int st = 0;
  XSGREA("WavDir", c.angle, st);
  if (st != 0) return c;
  int pos = 0;
  QBKIN1(f.idtab, f.dir, DirectionKey(c.angle), pos, c.iarec);
  if (c.iarec == JNOADR) {
    MSGPUT("Wave direction $$$$$$$F$$$ does not exist");
    MSGREA(c.angle);
    MSGUSE(2);
  }
  return c;
}

int FillDirections(const DwdFields& f, int rows) {
  std::vector<float> angles;
  angles.reserve(static_cast<std::size_t>(rows));
  for (int k = 1; k <= rows; ++k) {
    int iarec = JNOADR;
    QBADIX(f.idtab, f.dir, JNONE, k, iarec);
    float radians = 0.0f;
    QBFR1(JGET, f.idtab, iarec, f.ang, radians);
    const int32_t key = DirectionKey(radians * kSingleDegreesPerRadian);
    angles.push_back(ZeroSmall(static_cast<float>(key) / 100.0f - 360.0f));
  }
  int nput = 0;
  int st = 0;
  XSPRVC("WavDir", angles, static_cast<int32_t>(angles.size()), nput, st);
  return st == 0 ? 0 : 1;
}

int ShowDistribution(const DwdFields& f, int iarec) {
  int st = 0;
  XSPVAL("OccVec", -1, st);
  if (st != 0) return 1;
  Chars<72> dis;
  int nch = 72;
  QBFC1(JGET, f.idtab, iarec, f.dis, dis.span(), nch);
  XSPALT("Distr", dis.view(), st);
  if (st != 0) return 1;
  std::array<float, kMaxWaves> occ{};
  const int n = ReadWaves(f, iarec, f.occ, occ);
  if (n >= 1 && occ[0] > 0.0f) {
    XSPREA("Total", occ[0], st);
    if (st != 0) return 1;
    int nput = 0;
    XSPRVC("OccVec", occ, n, nput, st);
    return st == 0 ? 0 : 1;
  }
  XSPUND("Total", st);
  if (st != 0) return 1;
  XSPUND("OccVec", st);
  return st == 0 ? 0 : 1;
}

int FillHeightLabels(const DwdFields& f, int iarec) {
  std::array<float, kMaxWaves> hgt{};
  const int n = ReadWaves(f, iarec, f.hgt, hgt);
  constexpr int kLabel = 36;
  std::string labels;
  for (int i = 0; i < n; ++i) {
    Chars<10> height;
    int used = 0;
    RTOCHR(hgt[static_cast<std::size_t>(i)], "Left", "Pretty", 3, height.span(), 10, used);
    std::string label = "Number of waves with H <= " + std::string(height.view());
    label.resize(kLabel, ' ');
    labels += label;
  }
  int nput = 0;
  int st = 0;
  XSPTVC("OccVec", labels, n, nput, st, kLabel);
  return st == 0 ? 0 : 1;
}

// Pairs of entered occurrences that do not descend, each reported.
bool ReportNotDescending(const std::array<float, kMaxWaves>& hgt, const std::array<float, kMaxWaves>& occ, int n) {
  bool found = false;
  for (int i = 1; i < n; ++i) {
    if (occ[i] < occ[i - 1]) continue;
    MSGPUT("N (H <= $$$$$$$G$$$ ) = $$$$$$$G$$$ is greater than");
    MSGPUT("N (H <= $$$$$$$G$$$ ) = $$$$$$$G$$$");
    MSGREA(hgt[i]);
    MSGREA(occ[i]);
    MSGREA(hgt[i - 1]);
    MSGREA(occ[i - 1]);
    MSGUSE(2);
    found = true;
  }
  return found;
}

int StoreDistribution(const DwdFields& f, const Chosen& c) {
  std::array<float, kMaxWaves> hgt{};
  int n = ReadWaves(f, c.iarec, f.hgt, hgt);
  Chars<72> dis;
  int st = 0;
  XSGALT("Distr", dis.span(), st);
  if (st != 0) return 1;
  STRMOD(dis.span(), "Upper");
  const std::string_view kind = PaddedTrim(dis.view());

  std::array<float, kMaxWaves> occ{};
  if (kind == "LINEAR") {
    float total = 0.0f;
    XSGREA("Total", total, st);
    if (st != 0) return 1;
    // The number of waves above H falls log-linearly from the total at H = 0
    // to one wave at H(1): OCC(i) = N - N^(1 - H(i)/H(1)) waves up to H(i).
    if (total >= 1.0f && n >= 1) {
      occ[0] = total;
      const float log_total = std::log10(total);
      for (int i = 1; i < n; ++i) occ[i] = total - std::pow(10.0f, (1.0f - hgt[i] / hgt[0]) * log_total);
    }
  } else if (kind == "PIECEWISE") {
    int32_t got = 0;
    XSGRVC("OccVec", occ, kMaxWaves, got, st);
    if (st != 0) return 1;
    n = std::clamp(got, 0, kMaxWaves);
    if (ReportNotDescending(hgt, occ, n)) {
      MSGPUT("Wave direction $$$$$F$$ is NOT updated since occurrences not descending.");
      MSGPUT("Cumulative distribution must be specified.");
      MSGREA(c.angle);
      MSGUSE(1);
      return 1;
    }
  } else {
    // The dialog offers only the two; anything else would be stored without
    // occurrences of its own.
    MSGPUT("Wave direction $$$$$F$$ is NOT updated: unknown distribution");
    MSGREA(c.angle);
    MSGADD(1, kind);
    MSGUSE(2);
    return 1;
  }

  // The row was made with room for a number of occurrences (QBFLDL gives a
  // variable field's room in its first count); more would be written over
  // the fields behind them.
  int room = 0, length = 0, ns = 0, nsmax = 0;
  QBFLDL(f.idtab, c.iarec, f.occ, room, length, ns, nsmax);
  if (room >= 0 && n > room) {
    MSGPUT("Wave direction $$$$$F$$ is NOT updated: room for $$$$ occurrences only.");
    MSGREA(c.angle);
    MSGINT(room);
    MSGUSE(2);
    return 1;
  }
  Chars<72> stored(kind);
  int nch = 72;
  QBFC1(JPUT, f.idtab, c.iarec, f.dis, stored.span(), nch);
  int nval = n;
  QBFRA1(JPUT, f.idtab, c.iarec, f.occ, occ, kMaxWaves, nval);
  MSGPUT("Wave direction $$$$$$$F$$ updated");
  MSGREA(c.angle);
  MSGUSE(0);
  return 0;
}

// The directions ZUGDIR last read, in key order, kept while the database's
// notes of what it wrote name no row of their table: the dialog of the
// equation solver lists them at every command, and the solver writes the
// motions between. A use of them counts the accesses their reading counted,
// so that the access counts the model file keeps are those of reading
// every time.
struct KeptDirections {
  KeptDirections() : kept(), degrees() {}
  QbKept kept;  // what they rest on: the rows read and their table
  int slot = 0, idtab = 0, dir = 0, ang = 0, rows = 0;
  std::vector<float> degrees;

  bool Holds(int s, int t, int d, int a, int r, int n) {
    return slot == s && idtab == t && dir == d && ang == a && rows == r &&
           degrees.size() == static_cast<std::size_t>(n) && kept.Holds();
  }
};

KeptDirections& Kept() { return ModuleState<KeptDirections, Lifetime::Program, ResetLayer::Database>::Get(); }

}  // namespace

int32_t ZuDirectionKey(float DEGREES, float BEFORE, int32_t AFTER) {
  const float hundredths = (BEFORE + DEGREES) * 100.0f;
  return static_cast<int32_t>(std::lround(hundredths)) + AFTER;
}

void ZUCOSW(int M, std::span<float> REL, int N, std::span<float> W, float& SUM) {
  SUM = 0.0f;
  if (N <= 0) return;
  const auto n = static_cast<std::size_t>(N);
  for (std::size_t k = 0; k < n; ++k) REL[k] = std::clamp(REL[k], -kSingleHalfPi, kSingleHalfPi);
  float lower = -kSingleHalfPi;
  for (std::size_t k = 0; k < n; ++k) {
    const float upper = k + 1 == n ? kSingleHalfPi : REL[k] + (REL[k + 1] - REL[k]) / 2.0f;
    W[k] = std::fabs(CosinePowerIntegral(M, upper) - CosinePowerIntegral(M, lower));
    SUM += W[k];
    lower = upper;
  }
  // Sectors that cover [-pi/2, pi/2] always have a positive sum.
  if (SUM > 0.0f)
    for (std::size_t k = 0; k < n; ++k) W[k] /= SUM;
}

int ZUMDIR(int NPT, int M, std::span<const float> A, std::span<const float> B, int N, std::span<const float> ANG,
           float MAIN, float TOL, std::span<float> W, int& STATUS) {
  STATUS = 0;
  if (N < 1) return N;
  const auto n = static_cast<std::size_t>(N);
  std::vector<float> rel(n);
  int front = 0;
  for (std::size_t k = 0; k < n; ++k) {
    float r = ANG[k] - MAIN;
    if (r > 3.0f * kSingleHalfPi - TOL) r -= kSingleTwoPi;
    else if (r < -kSingleHalfPi - TOL) r += kSingleTwoPi;
    rel[k] = r;
    if (r < kSingleHalfPi + TOL) ++front;
  }

  if (NPT == 1) {
    int matches = 0;
    for (std::size_t k = 0; k < n; ++k) {
      const bool match = std::fabs(rel[k]) < TOL;
      W[k] = match ? 1.0f : 0.0f;
      matches += match ? 1 : 0;
    }
    if (matches != 1) {
      CorrespondenceError(matches, NPT, MAIN);
      STATUS = -1;
    }
    return N;
  }

  std::vector<int32_t> order(n);
  ZUSORT(1, N, rel, order);
  std::vector<float> sorted_weights(n, 0.0f);
  if (NPT >= 2) {
    int matches = 0;
    for (std::size_t k = 0; k < n; ++k) {
      for (std::size_t j = 0; j < static_cast<std::size_t>(NPT); ++j) {
        if (std::fabs(rel[k] - A[j]) >= TOL) continue;
        sorted_weights[k] = B[j];
        ++matches;
      }
    }
    if (matches != NPT) {
      CorrespondenceError(matches, NPT, MAIN);
      STATUS = -1;
    }
  } else {
    // The directions in front are the first of the sorted list.
    float sum = 0.0f;
    ZUCOSW(M, rel, front, sorted_weights, sum);
  }
  for (std::size_t k = 0; k < n; ++k) W[static_cast<std::size_t>(order[k] - 1)] = sorted_weights[k];
  return N;
}

float ZuListedDegrees(float RADIANS) {
  const auto hundredths = static_cast<float>(std::lround(RADIANS * kHundredthsPerRadian));
  return ZeroSmall(hundredths / 100.0f);
}

void ZUGDIR(int NMAX, int& N, std::span<float> ANG, int& STATUS) {
  STATUS = 0;
  N = 0;
  int idtab = 0, dir = 0, ang = 0, kind = 0, ierr = 0;
  QBGTID("FWD.DIR", idtab, dir, kind, ierr);
  if (ierr != 0) return;
  QBGTID("FWD.ANG", idtab, ang, kind, ierr);
  if (ierr != 0) return;
  int rows = 0;
  QBNREC(idtab, rows);
  N = std::clamp(NMAX, 0, rows);
  KeptDirections& k = Kept();
  const int slot = QbCurrentSlot();
  if (slot >= 1 && k.Holds(slot, idtab, dir, ang, rows, N)) {
    std::copy(k.degrees.begin(), k.degrees.end(), ANG.begin());
    k.kept.Use();
  } else {
    k.degrees.clear();
    // Reading may write the index's leaves, which changes no record: the
    // directions stand unless a row of the table was written.
    const QbKept::Reading reading(k.kept);
    k.kept.OnTable(idtab);
    bool found = true;
    for (int i = 1; i <= N; ++i) {
      int iarec = JNOADR;
      QBADIX(idtab, dir, JNONE, i, iarec);
      found = found && iarec > 0;
      float radians = 0.0f;
      QBFR1(JGET, idtab, iarec, ang, radians);
      ANG[static_cast<std::size_t>(i - 1)] = ZuListedDegrees(radians);
      k.kept.From(iarec);
      k.degrees.push_back(ANG[static_cast<std::size_t>(i - 1)]);
    }
    k.slot = slot;
    k.idtab = idtab;
    k.dir = dir;
    k.ang = ang;
    k.rows = rows;
    // A row not found was said so: it is read (and said) again next time.
    if (!found) k.degrees.clear();
  }
  if (NMAX < rows) STATUS = rows - std::max(NMAX, 0);
}

void ZUAINW(std::string_view ACTION, int& STATUS) {
  STATUS = 0;
  if (ActionIs(ACTION, "Ass+IWa+Upd")) {
    int st = 0;
    XSPVAL("OccVec", 0, st);
    if (st != 0) STATUS = 1;
    return;
  }
  const bool fill = ActionIs(ACTION, "Ass+IWa+Dir+Fil");
  const bool show = ActionIs(ACTION, "Ass+IWa+Dir+Upd");
  const bool labels = ActionIs(ACTION, "Ass+IWa+Occ+Fil");
  const bool accept = ActionIs(ACTION, "Ass+IWa+Acc");
  if (!fill && !show && !labels && !accept) {
    IllegalCode(ACTION);
    STATUS = 1;
    return;
  }
  const DwdFields f = ResolveDwd();
  const int rows = RowCount(f);
  if (rows < 1) {
    NoDirections();
    STATUS = 1;
    return;
  }
  if (fill) {
    STATUS = FillDirections(f, rows);
    return;
  }
  const Chosen c = ChosenDirection(f);
  if (c.iarec == JNOADR) {
    STATUS = 1;
    return;
  }
  if (show) STATUS = ShowDistribution(f, c.iarec);
  else if (labels) STATUS = FillHeightLabels(f, c.iarec);
  else STATUS = StoreDistribution(f, c);
}

}  // namespace korvel
