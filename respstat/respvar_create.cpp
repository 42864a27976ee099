// CREATE RESPONSE-VARIABLE: the dialog's accept (CRERVA) and the makers of
// derivatives, linear combinations, user tables and motions at a point.
// Single precision throughout, as the stored transfer functions are.
#include "respstat/respvar_create.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstdint>
#include <string>
#include <vector>

#include "envfat/funtab.h"
#include "envfat/lists.h"
#include "envfat/wavenum.h"
#include "foundation/numerics/constants.h"
#include "foundation/numerics/value_limits.h"
#include "foundation/messages/msg.h"
#include "foundation/text/chars.h"
#include "foundation/text/padded.h"
#include "modeldir/records.h"
#include "qb/src/settings.h"
#include "qb/src/store.h"
#include "respstat/accessors.h"
#include "respstat/callbacks.h"
#include "respstat/fields.h"
#include "respstat/matrices.h"
#include "respstat/rows.h"
#include "ui/xs.h"

namespace korvel {
namespace {

using Cf = std::complex<float>;

// Pi/4 over 45, that is pi/180: degrees to radians in single precision.
constexpr float kRadPerDeg = 0.7853982f / 45.0f;
constexpr int kMaxUserValues = 21600;
constexpr int kMaxCombined = 10000;
constexpr int kMaxMotions = 6;

std::size_t U(int i) { return static_cast<std::size_t>(i); }

// The order is fixed by CRERVA, which switches on the 1-based position: 1 is the combined motion,
// 2 and 4 are the derivatives, 3 the general combination and 5 the user table. A moved entry would
// run another maker.
constexpr std::array<std::string_view, 5> kKinds = {"Combined Motion", "First Derivated", "General Combination",
                                                    "Second Derivated", "User Specified"};

// One transfer-function row.
struct Row {
  int n = 0;
  std::array<float, kRsMaxFrequencies> frq{}, re{}, im{};
};

bool Get(std::string_view name, float dir, float fn, Row& r) {
  int st = 0;
  GETTRD(name, dir, fn, r.n, r.frq, r.re, r.im, st);
  return st == 0;
}

bool Put(std::string_view name, float dir, float fn, Row& r) {
  // The count is handed over as a copy, so r.n stays as it was whatever the store does with its
  // argument.
  int st = 0, n = r.n;
  PUTTRD(name, dir, fn, n, r.frq, r.re, r.im, st);
  return st == 0;
}

// The distinct directions and Froude numbers of a variable.
struct Lists {
  int nd = 0, nf = 0;
  std::vector<float> dirs = std::vector<float>(U(kRsMaxRows)), fns = std::vector<float>(U(kRsMaxRows));
};

bool Find(std::string_view name, Lists& l) {
  // nd and nf go in as the capacity of the vectors and come back as the number found, so they must
  // be set again before each search.
  l.nd = kRsMaxRows;
  l.nf = kRsMaxRows;
  int st = 0;
  FNDTRC(name, l.nd, l.dirs, l.nf, l.fns, st);
  return st == 0;
}

struct Control {
  Chars<16> type;
  Chars<216> text;
  int32_t cpx = 0;
  float dep = 0.0f;
};

bool GetControl(std::string_view name, Control& c) {
  int st = 0;
  ACCTRC("GET", name, c.type, c.text, 72, c.cpx, c.dep, st);
  return st == 0;
}

// The text record is three fields of 72 characters: description, abscissa label and ordinate
// label, 216 in all. Each passes through its own Chars<72>, so that a short description still
// leaves the abscissa label at offset 72 and the ordinate label at 144.
bool PutControl(std::string_view name, std::string_view type, std::string_view descr, std::string_view abscissa,
                int32_t cpx, float dep) {
  Chars<16> t(type);
  Chars<216> text(std::string(Chars<72>(descr).view()) + std::string(Chars<72>(abscissa).view()) +
                  std::string(Chars<72>("Amplitude").view()));
  int st = 0;
  ACCTRC("PUT", name, t, text, 72, cpx, dep, st);
  return st == 0;
}

bool VariableExists(std::string_view name) {
  // A name longer than a key cannot name a variable.
  return PaddedTrim(name).size() <= 8 && ZUEXIS("TRC.NAM", "", Chars<8>(PaddedTrim(name)).view());
}

// The fill value belongs to the placeholder in the first line, so it is supplied right after that
// line and before the next one is put.
void Lines(std::initializer_list<std::string_view> lines, std::string_view fill, int severity) {
  bool first = true;
  for (std::string_view l : lines) {
    MSGPUT(l);
    if (first && !fill.empty()) MSGCHR(fill);
    first = false;
  }
  MSGUSE(severity);
}

// The derivative of order 1 or 2.
void Derivative(int order, std::string_view NAME, std::string_view DESCR, std::string_view SOURCE, int& STATUS) {
  STATUS = 0;
  const Chars<8> src(PaddedTrim(SOURCE));
  Control c;
  Lists l;
  if (!GetControl(src.view(), c) || !Find(src.view(), l)) {
    STATUS = 1;
    return;
  }
  if (!PutControl(NAME, order == 1 ? "RES-VAR-FIR-DER" : "RES-VAR-SEC-DER", DESCR,
                  order == 1 ? "Angular frequency (rad/s)" : "Angular Frequency (rad/s)", c.cpx, c.dep)) {
    STATUS = 1;
    return;
  }
  for (int f = 0; f < l.nf; ++f) {
    for (int d = 0; d < l.nd; ++d) {
      const float dir = l.dirs[U(d)], fn = l.fns[U(f)];
      Row r;
      // A pair the source lacks is reported by the reader and stored empty.
      if (Get(src.view(), dir, fn, r)) {
        // GETGCL changes the frequencies in place for the Froude number and heading, given in
        // radians. It works on a copy because the derivative is stored against the same
        // frequencies as the source, r.frq.
        std::array<float, kRsMaxFrequencies> we = r.frq;
        GETGCL(r.n, fn, dir * kRadPerDeg, we);
        for (int i = 0; i < r.n; ++i) {
          // a and b are saved before the parts are overwritten, since the first derivative needs
          // both crosswise. With w = 0.5 and 2 + 1i, order 1 gives -0.5 + 1i and order 2 gives
          // -0.5 - 0.25i, the same as order 1 applied twice.
          const float w = we[U(i)], a = r.re[U(i)], b = r.im[U(i)];
          if (order == 1) {
            r.re[U(i)] = -w * b;
            r.im[U(i)] = w * a;
          } else {
            r.re[U(i)] = -w * w * a;
            r.im[U(i)] = -w * w * b;
          }
        }
      } else {
        r.n = 0;
      }
      Put(NAME, dir, fn, r);
    }
  }
}

// Numbers the motions as RSPKIN expects them, 1 to 3 for translations and 4 to 6 for rotations.
// YAW has no test of its own: every name not listed gives 6.
int DegreeOfFreedom(std::string_view name) {
  const std::string_view n = PaddedTrim(name);
  if (n == "SURGE") return 1;
  if (n == "SWAY") return 2;
  if (n == "HEAVE") return 3;
  if (n == "ROLL") return 4;
  if (n == "PITCH") return 5;
  return 6;
}

// A dialog alternative looked up among KEYS: its index, or 0.
int Choose(std::string_view ident, std::initializer_list<std::string_view> keys, int& st) {
  Chars<20> alt;
  XSGALT(ident, alt, st);
  if (st != 0) return 0;
  const std::vector<std::string_view> list(keys);
  return std::max(0, KEYMAT(alt.trimmed(), std::span<const std::string_view>(list), static_cast<int>(list.size())));
}

}  // namespace

// Sorts KEY2 within each run of equal KEY1, ascending for MODE 1 and descending otherwise. KEY1
// must already be grouped and is not moved. ORDER receives the 1-based former positions, for
// reordering further columns: KEY1 {0, 0, 90} with KEY2 {0.8, 0.4, 0.6} gives KEY2 {0.4, 0.8, 0.6}
// and ORDER {2, 1, 3}.
void RSGSRT(int MODE, float TOL, int N, std::span<const float> KEY1, std::span<float> KEY2, std::span<int> ORDER) {
  N = std::min({N, static_cast<int>(KEY1.size()), static_cast<int>(KEY2.size()), static_cast<int>(ORDER.size())});
  // Filled before the early return, so that a single entry still gets a valid ORDER of {1}.
  for (int i = 0; i < N; ++i) ORDER[U(i)] = i + 1;
  if (N < 2) return;
  int start = 0;
  while (start < N) {
    // A run grows while neighbours differ by at most TOL, so its ends may lie further apart: with
    // TOL 0.01 the keys 10.000, 10.008 and 10.016 form one run.
    int end = start;
    while (end + 1 < N && std::fabs(KEY1[U(end + 1)] - KEY1[U(end)]) <= TOL) ++end;
    for (int i = start; i < end; ++i) {
      for (int j = i + 1; j <= end; ++j) {
        const bool swap = MODE == 1 ? KEY2[U(j)] < KEY2[U(i)] : KEY2[U(j)] > KEY2[U(i)];
        if (!swap) continue;
        std::swap(KEY2[U(i)], KEY2[U(j)]);
        std::swap(ORDER[U(i)], ORDER[U(j)]);
      }
    }
    start = end + 1;
  }
}

void RSDER1(std::string_view NAME, std::string_view DESCR, std::string_view SOURCE, int& STATUS) {
  Derivative(1, NAME, DESCR, SOURCE, STATUS);
}

void RSDER2(std::string_view NAME, std::string_view DESCR, std::string_view SOURCE, int& STATUS) {
  Derivative(2, NAME, DESCR, SOURCE, STATUS);
}

// The first variable, times its factor, is stored as the new variable; each further one is then
// added by reading the stored sum, adding to it and storing it again. The first variable therefore
// sets the directions, Froude numbers, frequencies, complex flag and depth of the result.
void RSGENC(std::string_view NAME, std::string_view DESCR, std::span<const std::string> NAMES,
            std::span<const float> FACTORS, int COUNT, int& STATUS) {
  STATUS = 0;
  // Only names that were given can be combined, and each needs its factor.
  const int m = std::min({COUNT, static_cast<int>(NAMES.size()), static_cast<int>(FACTORS.size())});
  if (m < 1) {
    STATUS = 1;
    return;
  }
  const Chars<8> first(PaddedTrim(NAMES[0]));
  Control c;
  Lists ref;
  if (!GetControl(first.view(), c) || !Find(first.view(), ref)) {
    STATUS = 1;
    return;
  }
  if (!PutControl(NAME, "RES-VAR-GENERAL", DESCR, "Angular Frequency (rad/s)", c.cpx, c.dep)) {
    STATUS = 1;
    return;
  }
  for (int f = 0; f < ref.nf; ++f) {
    for (int d = 0; d < ref.nd; ++d) {
      Row r;
      // A pair missing from the first variable is stored empty, so the new variable still has a
      // row for each pair in its lists.
      if (!Get(first.view(), ref.dirs[U(d)], ref.fns[U(f)], r)) r.n = 0;
      for (int i = 0; i < r.n; ++i) {
        r.re[U(i)] *= FACTORS[0];
        r.im[U(i)] *= FACTORS[0];
      }
      Put(NAME, ref.dirs[U(d)], ref.fns[U(f)], r);
    }
  }
  for (int k = 1; k < m; ++k) {
    const Chars<8> nk(PaddedTrim(NAMES[U(k)]));
    Lists l;
    if (!Find(nk.view(), l)) {
      STATUS = 1;
      return;
    }
    // A variable with another number of directions or Froude numbers is left out with a message,
    // and the combination goes on with the next. When both numbers differ, the message tells of
    // the directions.
    if (l.nd != ref.nd || l.nf != ref.nf) {
      const bool dirs = l.nd != ref.nd;
      MSGPUT(dirs ? "Number of wave direction: $$$ for variable $$$$$$$$"
                  : "Number of Froude numbers: $$$ for variable $$$$$$$$");
      MSGINT(dirs ? l.nd : l.nf);
      MSGCHR(nk.view());
      MSGPUT("is different from the rest of variables: $$$");
      MSGINT(dirs ? ref.nd : ref.nf);
      MSGPUT("The variable is not included in the combination");
      MSGUSE(1);
      continue;
    }
    for (int f = 0; f < l.nf; ++f) {
      for (int d = 0; d < l.nd; ++d) {
        const float dir = l.dirs[U(d)], fn = l.fns[U(f)];
        Row sum, add;
        if (!Get(NAME, dir, fn, sum) || !Get(nk.view(), dir, fn, add)) continue;
        // The entries are added index by index, so the counts must agree. A mismatch leaves the
        // variable out for this direction and Froude number only; its other rows are still added.
        if (sum.n != add.n) {
          MSGPUT("Number of Frequencies: $$$ for variable $$$$$$$$");
          MSGINT(add.n);
          MSGCHR(nk.view());
          MSGPUT("wave direction: $$$.$$ and Froude number: $$.$$$$$");
          MSGREA(dir);
          MSGREA(fn);
          MSGPUT("is different from the rest of variables: $$$");
          MSGINT(sum.n);
          MSGPUT("The variable is not included in the combination");
          MSGUSE(1);
          continue;
        }
        for (int i = 0; i < sum.n; ++i) {
          // FACTORS[0] is already in the stored sum. With factors 2 and -1 and values 3 and 4, the
          // base row holds 6 and the sum becomes 2.
          sum.re[U(i)] += FACTORS[U(k)] * add.re[U(i)];
          sum.im[U(i)] += FACTORS[U(k)] * add.im[U(i)];
        }
        Put(NAME, dir, fn, sum);
      }
    }
  }
}

// Reads the table column by column, cuts it to the entries that are complete, sorts it by Froude
// number, direction and frequency, and stores one row for each run of equal Froude number and
// direction. The sort has to come first, because the runs are found by comparing neighbours.
void RSUSRV(std::string_view NAME, std::string_view DESCR, float DEPTH, std::string_view SPEDOPT, int& STATUS) {
  STATUS = 0;
  const std::array<std::string_view, 2> options{"Zero-speed", "Speed-included"};
  const bool speed = KEYMAT(PaddedTrim(SPEDOPT), std::span<const std::string_view>(options), 2) == 2;
  std::vector<float> fn(U(kMaxUserValues)), dir(U(kMaxUserValues)), frq(U(kMaxUserValues)), re(U(kMaxUserValues)),
      im(U(kMaxUserValues));
  std::array<int32_t, 5> got{};
  // A column left empty in the dialog is not defined: it has no values.
  const auto read = [&](const char* ident, std::vector<float>& v, int32_t& n) {
    int st = 0;
    XSGRVC(ident, v, kMaxUserValues, n, st);
    if (st != 0) n = 0;
  };
  if (speed) {
    read("SFronu", fn, got[0]);
    read("SUDir", dir, got[1]);
    read("SUFreq", frq, got[2]);
    read("SReal", re, got[3]);
    read("SImag", im, got[4]);
  } else {
    read("UDir", dir, got[1]);
    read("UFreq", frq, got[2]);
    read("Real", re, got[3]);
    read("Imag", im, got[4]);
    // The zero-speed dialog has no Froude column. Its count borrows that of the imaginary part;
    // left at 0 it would make the minimum below 0 and every zero-speed table empty.
    got[0] = got[4];
  }
  // Each entry needs a value in every column: a shorter column ends the
  // table there.
  const int n = std::max(0, *std::min_element(got.begin(), got.end()));
  if (n > 0 && n < *std::max_element(got.begin(), got.end())) {
    MSGPUT("The columns of the user specified response variable differ in length:");
    MSGPUT("only the first $$$$$ entries, which have all values, are stored");
    MSGINT(n);
    MSGUSE(1);
  }
  if (n == 0) {
    Lines({"No values for a user specifed response", "variable given. The variable is not stored"}, "", 2);
    STATUS = 1;
    return;
  }
  const auto column = [&](const std::vector<float>& v) { return std::span<const float>(v.data(), U(n)); };
  // Checked after the cut to n and before the sort, so values beyond the common length cannot
  // refuse the table. Without speed the Froude column is passed as an empty span.
  if (!ValuesUsable({{"an entry of the table", column(dir)},
                     {"an entry of the table", column(frq)},
                     {"an entry of the table", column(re)},
                     {"an entry of the table", column(im)},
                     {"an entry of the table", speed ? column(fn) : std::span<const float>()}})) {
    Lines({"The variable is not stored"}, "", 2);
    STATUS = 1;
    return;
  }
  std::vector<int32_t> idx(U(n));
  // ORDER holds 1-based positions counted from first, not from the start of the column. The copy
  // is needed because the column is overwritten while it is read: {5, 6, 7} with order {2, 3, 1}
  // becomes {6, 7, 5}.
  const auto reorder = [&](std::vector<float>& v, std::span<const int32_t> order, int first, int count) {
    std::vector<float> copy(v.begin() + first, v.begin() + first + count);
    for (int i = 0; i < count; ++i) v[U(first + i)] = copy[U(order[U(i)] - 1)];
  };
  if (!speed) {
    // Direction, frequency and real part go through the sort itself; the imaginary part is not
    // passed and has to follow by idx, or it would stay with the wrong frequency.
    ZUMRGF(1, 0.01f, n, std::span<float>(dir.data(), U(n)), std::span<float>(frq.data(), U(n)),
           std::span<float>(re.data(), U(n)), std::span<int32_t>(idx));
    reorder(im, idx, 0, n);
  } else {
    // Here the Froude number and the direction take the first two places, so the real and
    // imaginary parts both follow by idx. The order of the frequencies within one direction is
    // settled afterwards by RSGSRT.
    ZUMRGF(1, 1e-4f, n, std::span<float>(fn.data(), U(n)), std::span<float>(dir.data(), U(n)),
           std::span<float>(frq.data(), U(n)), std::span<int32_t>(idx));
    reorder(re, idx, 0, n);
    reorder(im, idx, 0, n);
    int start = 0;
    while (start < n) {
      int end = start;
      while (end + 1 < n && std::fabs(fn[U(end + 1)] - fn[U(end)]) <= 1e-4f) ++end;
      const int m = end - start + 1;
      std::vector<int> order(U(m));
      // The order returned is relative to start, which is why reorder gets start as its first
      // position and m as its count.
      RSGSRT(1, 0.01f, m, std::span<const float>(dir.data() + start, U(m)), std::span<float>(frq.data() + start, U(m)),
             order);
      std::vector<int32_t> o(order.begin(), order.end());
      reorder(re, o, start, m);
      reorder(im, o, start, m);
      start = end + 1;
    }
  }
  if (!speed) std::fill_n(fn.begin(), n, 0.0f);

  PutControl(NAME, speed ? "RES-VAR-USER-FWS" : "RES-VAR-USER", DESCR, "Angular Frequency (rad/s)", 1, DEPTH);
  // Both start values lie far from ordinary table values, so the first entry opens a row: with a
  // Froude number of 0 the difference is 500.
  float fc = -500.0f, dc = -400.0f;
  int groups = 0;
  for (int i = 0; i < n; ++i) {
    if (std::fabs(fc - fn[U(i)]) > 0.01f) {
      fc = fn[U(i)];
      ++groups;
      if (std::fabs(dc - dir[U(i)]) > 0.01f) dc = dir[U(i)];
    } else if (std::fabs(dc - dir[U(i)]) > 0.01f) {
      dc = dir[U(i)];
    } else {
      // This entry belongs to the row opened by an earlier one and has been dealt with there. The
      // loop steps through all entries instead of jumping to the end of the row, so this branch
      // passes over the rest, also after a row that was too long.
      continue;
    }
    int end = i;
    while (end + 1 < n && std::fabs(fn[U(end + 1)] - fc) <= 0.01f && std::fabs(dir[U(end + 1)] - dc) <= 0.01f) ++end;
    const int m = end - i + 1;
    // A row that is too long is left out whole, not cut. The other rows are still stored, but
    // STATUS 1 tells the caller that the table is incomplete.
    if (m > kRsMaxFrequencies) {
      MSGPUT("Wave direction $$$.$$ and Froude number $$.$$$$ have $$$$$ frequencies;");
      MSGREA(dc);
      MSGREA(fc);
      MSGINT(m);
      MSGPUT("a row holds at most 201. The row is not stored");
      MSGUSE(2);
      STATUS = 1;
      continue;
    }
    int count = m;
    int ps = 0;
    PUTTRD(NAME, dc, fc, count, std::span<const float>(frq.data() + i, U(m)),
           std::span<const float>(re.data() + i, U(m)), std::span<const float>(im.data() + i, U(m)), ps);
    if (ps != 0) continue;
    Chars<72> blank;
    Chars<8> sta("NONE");
    float prb = 0.0f;
    int fs = 0;
    // The direction is entered in directory 1, for this block only, and just for rows whose store
    // succeeded.
    const ScopedDirectory common(1);
    ACCFWD("PUT", dc, blank.span(), prb, sta.span(), fs);
  }
  if (speed) {
    // groups counts the changes of Froude number in the sorted table: 0, 0, 0.1, 0.2 gives 3.
    const std::array<int32_t, 1> v{groups};
    int ierr = 0;
    settings::kForwardSpeed.put(1, v, std::max(respstat::CurrentDir(), 1), ierr);
  }
}

// Motion of a point on a rigid body from the six motions in X, in three steps: subtract the wave
// for a relative motion, differentiate for velocity or acceleration, then combine the motions with
// the lever arms of the point. X is changed in place, so the caller must fill it again for each
// call.
void RSPKIN(int N, std::span<const float> POINT, std::span<Cf> X, std::span<const float> FRQ, float G, float DEPTH,
            float DIR, float FROUDE, int MTYPE, int REF, int DIRN, std::span<Cf> R) {
  N = std::clamp(N, 0,
                 std::min({static_cast<int>(FRQ.size()), static_cast<int>(R.size()), static_cast<int>(X.size()) / 6}));
  const float beta = kSingleTwoPi * DIR / 360.0f;
  const float x = POINT[0], y = POINT[1], z = POINT[2];
  // X is six blocks of N values, one for each degree of freedom, and N is also the stride. With N
  // = 50, entry 4 of heave (3) is at 2*50 + 4 = 104. The caller must pack X with the same N that
  // it passes.
  const auto at = [&](int dof, int i) -> Cf& { return X[U((dof - 1) * N + i)]; };
  if (REF == 2) {
    for (int i = 0; i < N; ++i) {
      const float w = FRQ[U(i)];
      float k = 0.0f;
      // A depth of zero or less stands for deep water, where k = w*w/g: w = 1 and g = 9.81 give
      // about 0.102. For a finite depth the wave number is found by ZUWNUM.
      if (DEPTH <= 0.0f) {
        k = w * w / G;
      } else {
        int iter = 0;
        ZUWNUM(w, k, G, DEPTH, 1e-5f, iter);
      }
      const float theta = k * (x * std::cos(beta) + y * std::sin(beta));
      // The incident wave of unit amplitude at the point, exp(-i theta).
      at(3, i) -= Cf(std::cos(theta), -std::sin(theta));
    }
  }
  if (MTYPE == 1 || MTYPE == 3) {
    for (int i = 0; i < N; ++i) {
      std::array<float, 1> we{FRQ[U(i)]};
      GETGCL(1, FROUDE, beta, we);
      // MTYPE 3 is velocity, i*w; MTYPE 1 is acceleration, -w*w; a displacement skips the block.
      // The frequency is the one GETGCL gives for the Froude number and heading, while the wave
      // number above uses the frequency of the table.
      const Cf factor = MTYPE == 3 ? Cf(0.0f, we[0]) : Cf(-we[0] * we[0], 0.0f);
      for (int d = 1; d <= 6; ++d) at(d, i) *= factor;
    }
  }
  // The translation plus the rotations times the position of the point, for small angles: X is
  // surge + z*pitch - y*yaw, Y is sway + x*yaw - z*roll, Z is heave + y*roll - x*pitch. At x = 10,
  // y = 0, a heave of 1 and a pitch of 0.05 give 1 - 0.5 = 0.5.
  std::array<float, 6> c{};
  if (DIRN == 1) {
    c[0] = 1.0f, c[4] = z, c[5] = -y;
  } else if (DIRN == 2) {
    c[1] = 1.0f, c[5] = x, c[3] = -z;
  } else {
    c[2] = 1.0f, c[3] = y, c[4] = -x;
  }
  for (int i = 0; i < N; ++i) {
    float a = 0.0f, b = 0.0f;
    for (int d = 1; d <= 6; ++d) {
      a += c[U(d - 1)] * at(d, i).real();
      b += c[U(d - 1)] * at(d, i).imag();
    }
    R[U(i)] = Cf(a, b);
  }
}

// Builds the motion at a named point for each direction and Froude number of the first motion in
// NAMES, which also supplies the frequencies, complex flag and depth. Names beyond the sixth are
// not used. A failed read or store ends the work with STATUS -1.
void RSPNTM(std::string_view NAME, std::string_view DESCR, std::string_view POINT, std::span<const std::string> NAMES,
            int MTYPE, int REF, int DIRN, bool SHIFT, float& Z, int& STATUS) {
  STATUS = 0;
  const float g = respstat::RealSetting(settings::kGravity.key, 9.81f);
  const int count = std::min(static_cast<int>(NAMES.size()), kMaxMotions);
  if (count < 1) {
    STATUS = -1;
    return;
  }
  std::vector<Chars<8>> names;
  // Runs parallel to names: dof[k] tells which of the six rows names[k] fills.
  std::vector<int> dof;
  for (int k = 0; k < count; ++k) {
    names.emplace_back(PaddedTrim(NAMES[U(k)]));
    dof.push_back(DegreeOfFreedom(names.back().view()));
  }
  Control c;
  if (!GetControl(names[0].view(), c)) {
    STATUS = -1;
    return;
  }
  std::array<float, 3> p{};
  {
    const ScopedDirectory common(1);
    Chars<72> text;
    int ps = 0;
    GETSPP(Chars<8>(POINT).view(), text.span(), p, ps);
    if (ps != 0) {
      STATUS = -1;
      return;
    }
  }
  // With SHIFT the height of the point is handed back in Z and only its x position remains as a
  // lever arm. Otherwise Z is left untouched.
  if (SHIFT) {
    Z = p[2];
    p[1] = 0.0f;
    p[2] = 0.0f;
  }
  Lists l;
  if (!Find(names[0].view(), l)) {
    STATUS = -1;
    return;
  }
  const char* type = MTYPE == 1 ? "RES-VAR-ACCEL" : MTYPE == 2 ? "RES-VAR-DISP" : "RES-VAR-VELOCITY";
  if (!PutControl(NAME, type, DESCR, "Angular Frequency (rad/s)", c.cpx, c.dep)) {
    STATUS = -1;
    return;
  }
  for (int d = 0; d < l.nd; ++d) {
    for (int f = 0; f < l.nf; ++f) {
      const float dir = l.dirs[U(d)], fn = l.fns[U(f)];
      Row firstRow;
      std::vector<Cf> x(U(6 * kRsMaxFrequencies));
      int n = 0;
      std::vector<std::array<Cf, kRsMaxFrequencies>> rows(6);
      // Motions not selected stay zero and so add nothing to the result.
      for (auto& r : rows) r.fill(Cf());
      for (int m = 0; m < count; ++m) {
        Row r;
        if (!Get(names[U(m)].view(), dir, fn, r)) {
          STATUS = -1;
          return;
        }
        if (m == 0) {
          firstRow = r;
          n = r.n;
        } else if (r.n != n) {
          MSGPUT("Illegal combination detected for wave direction: $$$$G$$");
          MSGREA(dir);
          MSGPUT("No. of frequencies for variable $$$$$$$$ : $$$$$$");
          MSGCHR(names[0].view());
          MSGINT(n);
          MSGPUT("and for corresponding variable  $$$$$$$$ : $$$$$$");
          MSGCHR(names[U(m)].view());
          MSGINT(r.n);
          MSGPUT("does not correspond to variable: $$$$$$$$");
          MSGUSE(2);
          continue;
        }
        // The place follows from the name, not from its position in the list, so the motions may
        // be given in any order. Of two names with the same degree of freedom, the later one
        // counts.
        auto& row = rows[U(dof[U(m)] - 1)];
        for (int i = 0; i < r.n; ++i) row[U(i)] = Cf(r.re[U(i)], r.im[U(i)]);
      }
      for (int k = 0; k < 6; ++k) {
        // Packed with stride n, not with the full row length, to match the indexing in RSPKIN.
        for (int i = 0; i < n; ++i) x[U(k * n + i)] = rows[U(k)][U(i)];
      }
      std::vector<Cf> res(U(kRsMaxFrequencies));
      RSPKIN(n, p, x, firstRow.frq, g, c.dep, dir, fn, MTYPE, REF, DIRN, res);
      Row out;
      out.n = n;
      out.frq = firstRow.frq;
      for (int i = 0; i < n; ++i) {
        out.re[U(i)] = res[U(i)].real();
        out.im[U(i)] = res[U(i)].imag();
      }
      if (!Put(NAME, dir, fn, out)) {
        STATUS = -1;
        return;
      }
    }
  }
}

// Reads the dialog, checks what the chosen kind needs and calls its maker. The checks of names and
// selections come before the maker, which does the first store, so a refusal here creates nothing.
void CRERVA(int& STATUS) {
  STATUS = 0;
  Chars<8> name;
  int st = 0;
  XSGTXT("Name", name, st);
  if (st != 0) {
    STATUS = 1;
    return;
  }
  // The new name must be free. As the sources of a derivative or combination must exist, this also
  // keeps a variable from being its own source.
  if (VariableExists(name.view())) {
    Lines({"Response variable $$$$$$$$ already exist", "Combination terminated"}, name.view(), 2);
    STATUS = 1;
    return;
  }
  Chars<72> descr;
  Chars<20> rtype;
  XSGTXT("Descr", descr, st);
  if (st == 0) XSGALT("RType", rtype, st);
  if (st != 0) {
    STATUS = 1;
    return;
  }
  const int kind = KEYMAT(rtype.trimmed(), std::span<const std::string_view>(kKinds), 5);
  if (kind < 1 || kind > 5) {
    MSGPUT("Error in calling S/R CRERVA. Type of response");
    MSGPUT("varialble requested $$. No variable created");
    MSGINT(kind);
    MSGUSE(5);
    STATUS = 1;
    return;
  }
  int status = 0;
  switch (kind) {
    case 1: {
      Chars<8> point;
      XSGTXT("PoiNam", point, st);
      if (st != 0) {
        STATUS = 1;
        return;
      }
      bool exists = false;
      {
        // Specific points are looked up in directory 1, as RSPNTM does when it reads the
        // coordinates; the scope ends before the response variables are handled again.
        const ScopedDirectory common(1);
        exists = ZUEXIS("SPP.NAM", "", point.view());
      }
      if (!exists) {
        Lines({"Specific point $$$$$$$$ does not exist", "Please use the CREATE SPECIFIC-POINT command"}, point.view(),
              2);
        STATUS = 1;
        return;
      }
      std::vector<char> buf(U(kMaxMotions * 8), ' ');
      int32_t n = 0;
      // An empty list is not defined in the dialog: no motions.
      XSGTVC("ResNam", buf, kMaxMotions, n, st, 8);
      if (st != 0) n = 0;
      // An empty list has been turned into n = 0, so the status is cleared; left set, it would
      // make the later choices look failed.
      st = 0;
      if (n < 1) {
        Lines({"No rigid body response variables selected", "Combination terminated"}, "", 2);
        STATUS = 1;
        return;
      }
      std::vector<std::string> names;
      for (int i = 0; i < n; ++i) names.emplace_back(buf.data() + U(i) * 8, 8);
      // The position in the list is passed on as MTYPE, where 1, 2 and 3 have a fixed meaning in
      // RSPNTM and RSPKIN; the order must not be changed. The same holds for REF and DIRN below.
      const int mtype = Choose("MType", {"Acceleration", "Displacement", "Velocity"}, st);
      const int ref = st == 0 ? Choose("RelAbs", {"Absolute", "Relative"}, st) : 0;
      int dirn = 3;
      // The axis is asked for only for an absolute motion. A relative motion keeps 3, the
      // vertical, since the wave is subtracted from heave.
      if (st == 0 && ref == 1) dirn = Choose("AMode", {"X", "Y", "Z"}, st);
      if (st != 0 || mtype < 1 || ref < 1 || dirn < 1) {
        STATUS = 1;
        return;
      }
      float z = 0.0f;
      RSPNTM(name.view(), descr.view(), point.view(), names, mtype, ref, dirn, false, z, status);
      break;
    }
    case 2:
    case 4: {
      Chars<8> src;
      XSGTXT(kind == 2 ? "FirNam" : "SecNam", src, st);
      if (st != 0) {
        STATUS = 1;
        return;
      }
      if (!VariableExists(src.view())) {
        Lines({"Response variable $$$$$$$$ does not exist", "Derivation terminated"}, src.view(), 2);
        STATUS = 1;
        return;
      }
      if (kind == 2) {
        RSDER1(name.view(), descr.view(), src.view(), status);
      } else {
        RSDER2(name.view(), descr.view(), src.view(), status);
      }
      break;
    }
    case 3: {
      std::vector<char> buf(U(kMaxCombined) * 72, ' ');
      int32_t nn = 0;
      XSGTVC("GResp", buf, kMaxCombined, nn, st, 72);
      if (st != 0) nn = 0;
      st = 0;
      std::vector<std::string> names;
      for (int i = 0; i < nn; ++i) {
        std::span<char> one(buf.data() + U(i) * 72, 72);
        // Upper-cased in the buffer before the lookup, so the names checked here are the same ones
        // that RSGENC receives.
        STRMOD(one, "Upper");
        names.emplace_back(one.data(), 72);
        // Each name is checked, also those that have no factor and would not be used.
        if (!VariableExists(names.back())) {
          Lines({"Response variable $$$$$$$$ does not exist", "Combination terminated"}, PaddedTrim(names.back()), 2);
          STATUS = 1;
          return;
        }
      }
      std::vector<float> factors(U(kMaxCombined));
      int32_t nf = 0;
      XSGRVC("Fact", factors, kMaxCombined, nf, st);
      if (st != 0) nf = 0;
      st = 0;
      if (nf < 1 || nn < 1) {
        Lines({"No response variables selected", "Combination terminated"}, "", 2);
        STATUS = 1;
        return;
      }
      // Names beyond the factors are not used, and factors beyond the names
      // have no variable: the shorter list counts.
      const int count = std::min(nf, nn);
      if (!ValuesUsable({{"a factor", std::span<const float>(factors.data(), U(count))}})) {
        Lines({"Combination terminated"}, "", 2);
        STATUS = 1;
        return;
      }
      RSGENC(name.view(), descr.view(), names, std::span<const float>(factors.data(), U(nf)), count, status);
      break;
    }
    default: {
      Chars<20> opt;
      XSGALT("Spedopt", opt, st);
      float depth = 0.0f;
      // "Speed-included" is the alternative that starts with S, and its part of the dialog has a
      // depth field of its own.
      if (st == 0) XSGREA(opt.trimmed().starts_with("S") ? "SDepth" : "Depth", depth, st);
      if (st != 0) {
        STATUS = 1;
        return;
      }
      RSUSRV(name.view(), descr.view(), depth, opt.view(), status);
      break;
    }
  }
  // The makers report failure as 1 or -1; the dialog knows only 0 and 1.
  if (status != 0) STATUS = 1;
}

void RsInstallResponseVariables(RsComputations& c) { c.CRERVA = CRERVA; }

}  // namespace korvel
