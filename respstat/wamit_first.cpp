// The first-order converters of the WAMIT import: each reads one WAMIT
// output file (or a pair), scales its non-dimensional values to dimensional
// ones, attaches the result reference of each line's wave condition and
// writes the records of one hydrodynamic record type.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "foundation/numerics/value_limits.h"
#include "foundation/messages/msg.h"
#include "foundation/utility/units.h"
#include "resfile/records/status.h"
#include "resfile/records/writer.h"
#include "respstat/fileread.h"
#include "respstat/wamit.h"

namespace korvel {

namespace {

// Converts WAMIT text lines into records in two ways. The body quantities (forces, motions,
// matrices, six-component drift) are staged per result reference and written when the reference
// changes or the input ends, so the lines of one wave condition must stand together. The drift
// groups and the pressure tables are written as they are read, the pressure tables after a first
// pass that counts points or panels and a rewind. WAMVEL depends on earlier output: it reads back
// the pressure records that WAMPRS or WAMPRU wrote and fills in their velocity words. A failure is
// reported through Aborted, which sets STATUS to -1 and leaves the records already written in
// place.
constexpr int kMaxBodies = 15;
// 90 modes, numbered through the bodies six at a time. This bound sizes the staging arrays, so a
// mode number has to be checked against it before it is used as an index.
constexpr int kMaxModes = 6 * kMaxBodies;

// The converter's own message: its first line, its second and the end.
void Aborted(std::string_view second, int& STATUS, std::string_view first = "Error detected when transferring") {
  MSGPUT(first);
  MSGPUT(second);
  MSGPUT("The operation has been aborted.");
  MSGUSE(2);
  STATUS = -1;
}

// A line with fewer values than its file's layout, or a mode outside the
// bodies the import can hold: said, and the conversion stops.
void BadLine(std::string_view what, std::size_t got, std::size_t need) {
  // The $$$ fields are filled in the order of the MSGINT calls, the count found before the count
  // needed. This function and BadMode only print; the caller must still call Aborted to set
  // STATUS.
  MSGPUT("A line of the WAMIT " + std::string(what) + " file holds $$$ values where $$$ are needed.");
  MSGINT(static_cast<int>(got));
  MSGINT(static_cast<int>(need));
  MSGUSE(2);
}
void BadMode(int mode) {
  MSGPUT("WAMIT mode number $$$$$ lies outside modes 1 to $$$ (15 bodies).");
  MSGINT(mode);
  MSGINT(kMaxModes);
  MSGUSE(2);
}

// The largest panel counter of a pressure table: the reference values of
// its records are 32-bit integers, stored in single precision words exactly
// up to 2**24.
constexpr std::int32_t kMaxPanelCounter = 16777216;

// Whether an index read from a pressure line is a whole number from 1 to
// MAX; said when it is not.
bool PanelIndexInRange(std::string_view what, double value, std::int32_t max) {
  // The bounds are those of rounding with lround: 0.5 already gives 1, while max + 0.5 would give
  // max + 1 and is refused. For a limit of 4, 4.4 passes as 4 and 4.5 is refused. Testing the
  // double first keeps a huge value out of the later cast to int.
  if (value >= 0.5 && value < static_cast<double>(max) + 0.5) return true;
  MSGPUT("A line of the WAMIT panel pressure file gives the " + std::string(what));
  char whole[32];
  std::snprintf(whole, sizeof whole, "%.0f", value);
  // Digits are shown only below 1e15, which fit the 32-character buffer; a larger value may have
  // been cut short by snprintf and is described by UnusableValueText instead.
  MSGADD(1, (std::fabs(value) < 1e15 ? std::string(whole) : UnusableValueText(value)) + ", where 1 to");
  MSGADI(1, max);
  MSGADD(1, "is allowed.");
  MSGUSE(2);
  WamitNoteRefusedValue();
  return false;
}

// The first three modes of each body: mode 8 leaves remainder 2 and is translational, mode 10
// leaves 4 and mode 12 leaves 0, so both are rotational. The answer selects between the scaling
// factors of a quantity.
bool Translational(int mode) {
  const int r = mode % 6;
  return r == 1 || r == 2 || r == 3;
}

// The body that a mode belongs to, by integer division: mode 6 gives 11 / 6 = 1, mode 7 gives 12 /
// 6 = 2. The largest result over the lines read is the number of bodies to write.
int Bodies(int mode) { return (mode + 5) / 6; }

// The array starts at zero because RWDIMF leaves elements that a quantity does not set unchanged.
// The frequency matters only to quantities whose factor depends on it; their callers pass it line
// by line.
std::array<float, 3> Factors(std::string_view quantity, float w = 0.0f) {
  std::array<float, 3> f{0.0f, 0.0f, 0.0f};
  RWDIMF("WAMIT-TO-DIM", quantity, w, f);
  return f;
}

// Headings are compared in radians, in single precision, because TOLDIR and the reference table
// are in radians while the files give degrees.
float Heading(double deg) { return WAMANG("D2R", static_cast<float>(deg)); }

// The staged complex values of one result reference, 12 per body.
struct Staged {
  // nb starts at 1 and only grows during a conversion. Once a second body has appeared, each later
  // reference also gets a record for it, with zeros if it had no lines.
  int iref = 0, nb = 1;
  std::array<float, 12 * kMaxBodies> v{};

  void Clear() { v.fill(0.0f); }
  void Store(int mode, float re, float im) {
    // Real and imaginary parts lie side by side: mode 8 goes to elements 14 and 15, which are the
    // second pair of body 2, whose block starts at element 12.
    v[static_cast<std::size_t>(2 * (mode - 1))] = re;
    v[static_cast<std::size_t>(2 * (mode - 1) + 1)] = im;
  }
  // The 16-word records of bodies 1 to NB; false when a write failed.
  bool Write(std::string_view rec) const {
    for (int k = 1; k <= nb; ++k) {
      // Four leading words (length, body, reference and a constant 1) and twelve values make the
      // 16 words announced in word 0.
      std::vector<float> r{16.0f, static_cast<float>(k), static_cast<float>(iref), 1.0f};
      for (int j = 0; j < 12; ++j) r.push_back(v[static_cast<std::size_t>(12 * (k - 1) + j)]);
      if (WamitPut(rec, r) != 0) return false;
    }
    return true;
  }
};

// One converter of the common scheme: complex values of modes collected per
// reference, with an optional current-derivative partner file.
void Common(std::int32_t CHAN, std::int32_t CHANU, std::string_view REC, std::string_view quantity,
            std::string_view what, const WamitReferences& REFS, float G, float CURRENT, int& STATUS) {
  STATUS = 0;
  const std::array<float, 3> f = Factors(quantity);
  Staged s;
  bool started = false;
  std::vector<double> v, u;
  for (;;) {
    // Any nonzero status ends the loop, whether end of file or a refused line. A refused line is
    // remembered separately behind WamitRefusedValue, so STATUS alone does not tell the two apart.
    if (WamitReadLine(CHAN, v) != 0) break;
    if (v.size() < 7) {
      BadLine(what, v.size(), 7);
      return Aborted(std::string(what) + " from WAMIT files.", STATUS);
    }
    // Columns used: period, heading in degrees, mode, and the real and imaginary parts in elements
    // 5 and 6. Elements 3 and 4 are not read.
    const float h = Heading(v[1]), w = WamitFrequency(v[0]);
    const int m = static_cast<int>(std::lround(v[2]));
    if (m < 1 || m > kMaxModes) {
      BadMode(m);
      return Aborted(std::string(what) + " from WAMIT files.", STATUS);
    }
    double re = v[5], im = v[6];
    if (CHANU > 0) {
      // The current-derivative line of the same mode and condition.
      bool found = false;
      // The partner file is only read forward, so its lines must follow the order of the main
      // file. Extra or short lines in between are passed over; a main line with no match uses up
      // the rest of the partner file.
      while (!found) {
        if (WamitReadLine(CHANU, u) != 0) break;
        if (u.size() < 7) continue;
        found = static_cast<int>(std::lround(u[2])) == m && std::abs(Heading(u[1]) - h) <= REFS.TOLDIR &&
                std::abs(WamitFrequency(u[0]) - w) <= REFS.TOLFR;
      }
      // Running out of partner lines ends the conversion without a message: the current line is
      // dropped, and what was staged before it is still written below.
      if (!found) break;
      // The correction is added to the non-dimensional value, before scaling. With a current of 1
      // m/s, w = 0.981 rad/s and G = 9.81, tau is 0.1, so a tenth of the derivative is added.
      const double tau = static_cast<double>(CURRENT) * w / G;
      re += tau * u[5];
      im += tau * u[6];
    }
    int iref = 0, st = 0;
    WAMMCH(0, h, w, REFS, iref, st);
    if (st != 0) return Aborted(std::string(what) + " from WAMIT files.", STATUS);
    if (!started) {
      started = true;
      s.iref = iref;
      s.Clear();
    } else if (iref != s.iref) {
      // A change of reference closes the previous one. Clearing afterwards keeps a mode that is
      // absent from the new condition at zero instead of carrying over the old value.
      if (!s.Write(REC)) return Aborted(std::string(what) + " from WAMIT files.", STATUS);
      s.iref = iref;
      s.Clear();
    }
    s.nb = std::max(s.nb, Bodies(m));
    // f[0] scales the translational modes and f[1] the rotational ones.
    const float fm = Translational(m) ? f[0] : f[1];
    s.Store(m, static_cast<float>(re) * fm, static_cast<float>(im) * fm);
  }
  // The last reference has no change after it to trigger its write. An input without usable lines
  // leaves started false, so nothing is written and STATUS stays 0.
  if (started && !s.Write(REC)) return Aborted(std::string(what) + " from WAMIT files.", STATUS);
}

}  // namespace

void WAMEXF(std::int32_t CHAN, std::string_view REC, const WamitReferences& REFS, int& STATUS) {
  // Channel 0 turns the partner file off, so the gravity and current passed here are not used.
  Common(CHAN, 0, REC, "FORCE", "excitation forces", REFS, 1.0f, 0.0f, STATUS);
}

void WAMMOT(std::int32_t CHAN, std::string_view REC, const WamitReferences& REFS, int& STATUS) {
  Common(CHAN, 0, REC, "MOTION", "motions", REFS, 1.0f, 0.0f, STATUS);
}

void WAMMOU(std::int32_t CHAN, std::int32_t CHANU, std::string_view REC, const WamitReferences& REFS, float G,
            float CURRENT, int& STATUS) {
  // CHANU must be a positive channel for the current correction to take effect; G then divides and
  // must not be zero.
  Common(CHAN, CHANU, REC, "MOTION", "motions", REFS, G, CURRENT, STATUS);
}

// Collects added mass and damping in two full 90 by 90 matrices per frequency, then cuts them into
// 6 by 6 blocks, one pair of records for each pair of bodies. Entries that the file leaves out
// stay zero.
void WAMMAT(std::int32_t CHAN, std::string_view REC, const WamitReferences& REFS, int& STATUS) {
  STATUS = 0;
  const std::array<float, 3> fa = Factors("ADDED-MASS");
  std::vector<float> added(static_cast<std::size_t>(kMaxModes * kMaxModes)), damping(added.size());
  int iref = 0, nb = 1, counter = 0;
  bool started = false;
  // Column by column storage with 1-based modes: row 2, column 3 is element 1 + 90 * 2 = 181.
  auto at = [](int i, int j) { return static_cast<std::size_t>((i - 1) + kMaxModes * (j - 1)); };
  auto write = [&]() {
    // Two bodies give 2 * 2 * 2 = 8 records per reference. The counter in word 1 runs on through
    // the whole file, so with two bodies throughout the second reference starts at 9. Kind 12
    // marks added mass and 21 damping.
    for (int k = 1; k <= nb; ++k)
      for (int l = 1; l <= nb; ++l)
        for (int kind : {12, 21}) {
          const std::vector<float>& m = kind == 12 ? added : damping;
          // The row body before the column body, as FILE READ reads them.
          std::vector<float> r{42.0f,
                               static_cast<float>(++counter),
                               static_cast<float>(k),
                               static_cast<float>(l),
                               static_cast<float>(iref),
                               static_cast<float>(kind)};
          // The row index runs fastest, so the 36 values after the six leading words are in column
          // order.
          for (int c = 1; c <= 6; ++c)
            for (int rr = 1; rr <= 6; ++rr) r.push_back(m[at(6 * (k - 1) + rr, 6 * (l - 1) + c)]);
          if (WamitPut(REC, r) != 0) return false;
        }
    return true;
  };
  std::vector<double> v;
  for (;;) {
    if (WamitReadLine(CHAN, v) != 0) break;
    // Only four values are demanded at first, because the lines passed over below have no damping.
    // The full five are required once the period is known to be positive.
    if (v.size() < 4) {
      BadLine("added mass and damping", v.size(), 5);
      return Aborted("matrix data from WAMIT files.", STATUS);
    }
    // The zero- and infinite-frequency lines (period -1 and 0) carry the
    // added mass alone: they belong to no wave condition and are passed
    // over, without taking the next line.
    if (v[0] <= 0.0) continue;
    if (v.size() < 5) {
      BadLine("added mass and damping", v.size(), 5);
      return Aborted("matrix data from WAMIT files.", STATUS);
    }
    const int i = static_cast<int>(std::lround(v[1])), j = static_cast<int>(std::lround(v[2]));
    if (i < 1 || i > kMaxModes || j < 1 || j > kMaxModes) {
      BadMode(std::max(i, j) > kMaxModes ? std::max(i, j) : std::min(i, j));
      return Aborted("matrix data from WAMIT files.", STATUS);
    }
    const float w = WamitFrequency(v[0]);
    // The damping factor depends on the frequency and is fetched for each line, while the added
    // mass factor was fetched once before the loop.
    const std::array<float, 3> fb = Factors("ADDED-DAMP", w);
    // Selects the factor by the kinds of both modes: 0 for two translations, 1 for a mixed pair
    // such as modes 1 and 5, 2 for two rotations such as modes 4 and 5.
    const int c = Translational(i) && Translational(j) ? 0 : (Translational(i) || Translational(j) ? 1 : 2);
    int ref = 0, st = 0;
    // Matrices do not depend on heading, so only the frequency is matched. They are stored once,
    // under the lowest reference with that frequency, not under each heading.
    WAMMCH(2, 0.0f, w, REFS, ref, st);
    if (st != 0) return Aborted("matrix data from WAMIT files.", STATUS);
    if (!started) {
      started = true;
      iref = ref;
    } else if (ref != iref) {
      if (!write()) return Aborted("matrix data from WAMIT files.", STATUS);
      std::fill(added.begin(), added.end(), 0.0f);
      std::fill(damping.begin(), damping.end(), 0.0f);
      iref = ref;
    }
    added[at(i, j)] = static_cast<float>(v[3]) * fa[static_cast<std::size_t>(c)];
    damping[at(i, j)] = static_cast<float>(v[4]) * fb[static_cast<std::size_t>(c)];
    nb = std::max(nb, Bodies(i));
  }
  if (started && !write()) return Aborted("matrix data from WAMIT files.", STATUS);
}

// Works on groups of three consecutive lines. The first gives the wave condition, the next two
// only add their values, so the group must be unbroken in the file. The first two values take the
// force factor f[0], the third the moment factor f[1].
void WAMHDR(std::int32_t CHAN, std::string_view REC, const WamitReferences& REFS, int& STATUS) {
  STATUS = 0;
  const std::array<float, 3> f = Factors("DRIFT");
  std::vector<double> v;
  for (;;) {
    if (WamitReadLine(CHAN, v) != 0) return;
    if (v.size() < 7) {
      BadLine("horizontal drift", v.size(), 7);
      return Aborted("horisontal drift from WAMIT files.", STATUS);
    }
    // Only lines whose two headings agree within the tolerance can start a group; others are
    // passed over one by one.
    if (std::abs(Heading(v[1]) - Heading(v[2])) > REFS.TOLDIR) continue;
    int iref = 0, st = 0;
    WAMMCH(0, Heading(v[1]), WamitFrequency(v[0]), REFS, iref, st);
    if (st != 0) return Aborted("horisontal drift from WAMIT files.", STATUS);
    std::vector<float> r{6.0f, 1.0f, static_cast<float>(iref), static_cast<float>(v[6]) * f[0]};
    for (int k = 0; k < 2; ++k) {
      if (WamitReadLine(CHAN, v) != 0 || v.size() < 7) return;  // an incomplete group is not written
      r.push_back(static_cast<float>(v[6]) * (k == 0 ? f[0] : f[1]));
    }
    if (WamitPut(REC, r) != 0) return Aborted("horisontal drift from WAMIT files.", STATUS);
  }
}

// Stages six drift values per body, one real value per mode, and writes them when the reference
// changes, as the complex quantities are. Each record has three leading words and six values.
void WAMMDR(std::int32_t CHAN, std::string_view REC, const WamitReferences& REFS, int& STATUS) {
  STATUS = 0;
  const std::array<float, 3> f = Factors("DRIFT");
  int iref = 0, nb = 1;
  bool started = false;
  std::array<float, 6 * kMaxBodies> vals{};
  auto write = [&] {
    for (int k = 1; k <= nb; ++k) {
      std::vector<float> r{9.0f, static_cast<float>(k), static_cast<float>(iref)};
      for (int j = 0; j < 6; ++j) r.push_back(vals[static_cast<std::size_t>(6 * (k - 1) + j)]);
      if (WamitPut(REC, r) != 0) return false;
    }
    return true;
  };
  std::vector<double> v;
  for (;;) {
    if (WamitReadLine(CHAN, v) != 0) break;
    if (v.size() < 7) {
      BadLine("mean drift", v.size(), 7);
      return Aborted("6 d.o.f drift from WAMIT files.", STATUS);
    }
    const int m = static_cast<int>(std::lround(v[3]));
    // Negative modes and pairs of different headings are passed over before the range check, so
    // they raise no message; mode 0 with equal headings does reach BadMode.
    if (m < 0 || std::abs(Heading(v[1]) - Heading(v[2])) > REFS.TOLDIR) continue;
    if (m < 1 || m > kMaxModes) {
      BadMode(m);
      return Aborted("6 d.o.f drift from WAMIT files.", STATUS);
    }
    int ref = 0, st = 0;
    WAMMCH(0, Heading(v[1]), WamitFrequency(v[0]), REFS, ref, st);
    if (st != 0) return Aborted("6 d.o.f drift from WAMIT files.", STATUS);
    if (!started) {
      started = true;
      iref = ref;
    } else if (ref != iref) {
      if (!write()) return Aborted("6 d.o.f drift from WAMIT files.", STATUS);
      vals.fill(0.0f);
      iref = ref;
    }
    nb = std::max(nb, Bodies(m));
    vals[static_cast<std::size_t>(m - 1)] = static_cast<float>(v[6]) * (Translational(m) ? f[0] : f[1]);
  }
  if (started && !write()) return Aborted("6 d.o.f drift from WAMIT files.", STATUS);
}

// Works on groups of nine consecutive lines, with the wave condition taken from the first. Values
// 1 to 6 are scaled by f[0] and values 7 to 9 by f[1]; with three leading words they make a
// 12-word record in file order.
void WAMWDD(std::int32_t CHAN, std::string_view REC, const WamitReferences& REFS, int& STATUS) {
  STATUS = 0;
  const std::array<float, 3> f = Factors("DRIFT");
  std::vector<double> v;
  for (;;) {
    if (WamitReadLine(CHAN, v) != 0) return;
    if (v.size() < 8) {
      BadLine("wave drift damping", v.size(), 8);
      return Aborted("wave drift damping from WAMIT files.", STATUS);
    }
    if (std::abs(Heading(v[1]) - Heading(v[2])) > REFS.TOLDIR) continue;
    int iref = 0, st = 0;
    WAMMCH(0, Heading(v[1]), WamitFrequency(v[0]), REFS, iref, st);
    if (st != 0) return Aborted("wave drift damping from WAMIT files.", STATUS);
    std::vector<float> r{12.0f, 1.0f, static_cast<float>(iref), static_cast<float>(v[7]) * f[0]};
    for (int k = 2; k <= 9; ++k) {
      if (WamitReadLine(CHAN, v) != 0 || v.size() < 8) return;  // an incomplete group is not written
      r.push_back(static_cast<float>(v[7]) * (k <= 6 ? f[0] : f[1]));
    }
    if (WamitPut(REC, r) != 0) return Aborted("wave drift damping from WAMIT files.", STATUS);
  }
}

namespace {

// Declares the pointer table of TYPE with the extents given; false after
// the converter's message.
bool Declare(std::string_view type, std::vector<std::int32_t> extents, std::int32_t code) {
  std::int32_t ierr = 0;
  PTAB73(type, extents, code, ierr);
  return ierr >= 0;
}

bool Complete(std::string_view type) {
  std::int32_t ierr = 0;
  PTCL73(type, ierr);
  // A table type for which no pointer table exists counts as completed; other negative statuses
  // are failures.
  return ierr >= 0 || ierr == -kRecNoPointerTable;
}

// The field-point pressures of WAMPRS and WAMPRU.
void Pressures(std::int32_t CHAN, std::int32_t CHANU, std::int32_t CHANFPT, std::string_view REC,
               const WamitReferences& REFS, float G, float CURRENT, int NSURF, int& NFIELD, int& STATUS,
               std::string_view second) {
  STATUS = 0;
  NFIELD = 0;
  auto fail = [&] { Aborted(second, STATUS); };
  std::vector<double> v, u;
  // The first pass only validates line lengths and finds the point numbers, since the table
  // extents must be known before the first record is written.
  int nlast = 0, nmax = 0;
  while (WamitReadLine(CHAN, v) == 0) {
    if (v.size() < 7) {
      BadLine("field-point pressure", v.size(), 7);
      return fail();
    }
    nlast = static_cast<int>(std::lround(v[2]));
    nmax = std::max(nmax, nlast);
  }
  UnitRewind(CHAN);
  // Without a partner file the count is taken from the last line, so that line must carry the
  // highest point number.
  const int npoints = CHANU > 0 ? nmax : nlast;
  // The last NSURF points are free-surface points. With 100 points and NSURF 20, points 1 to 80
  // give pressure records and 81 to 100 surface elevations.
  const int nfld = npoints - NSURF;
  NFIELD = npoints;
  if (!Declare("WFLUIDKN", {std::max(REFS.NREF, 1), std::max(nfld, 1)}, 2) || !Declare("WSURFACE", {-1, 1}, 2))
    return fail();
  const float fp = Factors("PRESSURE")[0];
  const float fa = Factors("MOTION")[0];
  std::vector<float> triples;
  int sequence = 1, surfRef = 0;
  // Writes the collected triples as one record of a numbered chain. Only the first record of a
  // reference carries NSURF; the length in word 0 is set once the triples are appended. After the
  // last record the sequence returns to 1 for the next reference.
  auto surface = [&](int iref, bool last) {
    std::vector<float> r{0.0f,
                         static_cast<float>(iref),
                         static_cast<float>(sequence),
                         sequence == 1 ? static_cast<float>(NSURF) : 0.0f,
                         1.0f,
                         0.0f,
                         0.0f,
                         1.0f};
    r.insert(r.end(), triples.begin(), triples.end());
    r[0] = static_cast<float>(r.size());
    triples.clear();
    sequence = last ? 1 : sequence + 1;
    return WamitPut("WSURFACE", r) == 0;
  };
  while (WamitReadLine(CHAN, v) == 0) {
    const int p = static_cast<int>(std::lround(v[2]));
    const float h = Heading(v[1]), w = WamitFrequency(v[0]);
    double re = v[5], im = v[6];
    if (CHANU > 0) {
      bool found = false;
      while (!found) {
        if (WamitReadLine(CHANU, u) != 0) break;
        if (u.size() < 7) continue;
        found = static_cast<int>(std::lround(u[2])) == p && std::abs(Heading(u[1]) - h) <= REFS.TOLDIR &&
                std::abs(WamitFrequency(u[0]) - w) <= REFS.TOLFR;
      }
      if (!found) break;
      const double tau = static_cast<double>(CURRENT) * w / G;
      // The current term applies to pressures only; surface points are staged from the unchanged
      // file values further down, though they too need a matching partner line.
      if (p <= nfld) {
        re += tau * u[5];
        im += tau * u[6];
      }
    }
    int iref = 0, st = 0;
    WAMMCH(0, h, w, REFS, iref, st);
    if (st != 0) return fail();
    if (p <= nfld) {
      // The last six words are left zero for the three complex velocity components that WAMVEL
      // fills in later.
      std::vector<float> r{12.0f,
                           static_cast<float>(iref),
                           static_cast<float>(p),
                           1.0f,
                           static_cast<float>(re) * fp,
                           static_cast<float>(im) * fp,
                           0.0f,
                           0.0f,
                           0.0f,
                           0.0f,
                           0.0f,
                           0.0f};
      if (WamitPut(REC, r) != 0) return fail();
      continue;
    }
    if (!triples.empty() && iref != surfRef) {
      // A reference whose points stopped short of the last: its rest.
      if (!surface(surfRef, true)) return fail();
    }
    surfRef = iref;
    // Surface points are renumbered from 1: with 80 pressure points, point 81 becomes 1.
    // Elevations take the translational motion factor, not the pressure factor.
    triples.insert(triples.end(),
                   {static_cast<float>(p - nfld), static_cast<float>(v[5]) * fa, static_cast<float>(v[6]) * fa});
    // 338 triples and the eight leading words make 1022 words, the largest record written here.
    // For 400 surface points, sequence 1 holds 338 and sequence 2 the remaining 62, closed by the
    // last point number.
    if (triples.size() == 3 * 338 || p == npoints) {
      if (!surface(iref, p == npoints)) return fail();
    }
  }
  // Writes the triples left when the input ends before the last point of a reference.
  if (!triples.empty() && !surface(surfRef, true)) return fail();
  if (!Complete("WFLUIDKN") || !Complete("WSURFACE")) return fail();
  // The coordinates of the field points; without a coordinate file the
  // points are written with their number and zero coordinates.
  if (!Declare("WFKPOINT", {std::max(nfld, 1)}, 1)) return fail();
  for (int k = 1; k <= nfld; ++k) {
    std::vector<float> r{5.0f, static_cast<float>(k), 0.0f, 0.0f, 0.0f};
    if (CHANFPT > 0) {
      // The point number is taken from the coordinate line itself, not from k. If the file ends
      // early, the remaining points get no record.
      if (WamitReadLine(CHANFPT, v) != 0) break;
      if (v.size() < 4) {
        BadLine("field-point coordinate", v.size(), 4);
        return fail();
      }
      r = {5.0f, static_cast<float>(std::lround(v[0])), static_cast<float>(v[1]), static_cast<float>(v[2]),
           static_cast<float>(v[3])};
    }
    if (WamitPut("WFKPOINT", r) != 0) return fail();
  }
}

}  // namespace

void WAMPRS(std::int32_t CHAN, std::int32_t CHANFPT, std::string_view REC, const WamitReferences& REFS, int NSURF,
            int& NFIELD, int& STATUS) {
  Pressures(CHAN, 0, CHANFPT, REC, REFS, 1.0f, 0.0f, NSURF, NFIELD, STATUS, "fluid pressures from WAMIT files.");
}

void WAMPRU(std::int32_t CHAN, std::int32_t CHANU, std::int32_t CHANFPT, std::string_view REC,
            const WamitReferences& REFS, float G, float CURRENT, int NSURF, int& NFIELD, int& STATUS) {
  Pressures(CHAN, CHANU, CHANFPT, REC, REFS, G, CURRENT, NSURF, NFIELD, STATUS,
            "fluid pressures with current from WAMIT files.");
}

void WAMVEL(std::int32_t CHANX, std::int32_t CHANY, std::int32_t CHANZ, std::string_view REC,
            const WamitReferences& REFS, int NSURF, int& NFIELD, int& STATUS) {
  STATUS = 0;
  NFIELD = 0;
  auto fail = [&] { Aborted("fluid velocities from WAMIT files.", STATUS); };
  std::vector<double> x, y, z;
  int nmax = 0;
  // Counts the points from the X file alone. Lines too short to hold a point number are ignored
  // here and refused in the second pass.
  while (WamitReadLine(CHANX, x) == 0)
    if (x.size() >= 3) nmax = std::max(nmax, static_cast<int>(std::lround(x[2])));
  UnitRewind(CHANX);
  const int nfld = nmax - NSURF;
  std::vector<float> rec;
  for (;;) {
    // The three files advance together, and period, heading and point are taken from the X file
    // only, so all three must list the same points in the same order. The end of any one of them
    // ends the conversion with STATUS 0.
    if (WamitReadLine(CHANX, x) != 0 || WamitReadLine(CHANY, y) != 0 || WamitReadLine(CHANZ, z) != 0) return;
    if (x.size() < 7 || y.size() < 7 || z.size() < 7) {
      BadLine("field-point velocity", std::min({x.size(), y.size(), z.size()}), 7);
      return fail();
    }
    const int p = static_cast<int>(std::lround(x[2]));
    NFIELD = std::max(NFIELD, p);
    const float w = WamitFrequency(x[0]);
    int iref = 0, st = 0;
    WAMMCH(0, Heading(x[1]), w, REFS, iref, st);
    if (st != 0) return fail();
    // Surface points have no pressure record to extend, but they still count in NFIELD and their
    // wave condition must still match a reference.
    if (p > nfld) continue;
    const float fv = Factors("VELOCITY", w)[0];
    // The pressure record for this reference and point must already be on the scratch file under
    // the same REC, so the pressures have to be converted before the velocities.
    if (!respstat::ReadHydroRecord(REC, {iref, p}, rec) || rec.size() < 12) {
      // A point without a pressure record has nowhere to take its velocity.
      MSGPUT("Field point $$$$$$ has no pressure record for its velocity.");
      MSGINT(p);
      MSGUSE(2);
      return fail();
    }
    const std::array<const std::vector<double>*, 3> xyz{&x, &y, &z};
    for (std::size_t c = 0; c < 3; ++c) {
      // Stores (-Im, Re), which is the file value multiplied by i: Re 0.3 and Im 0.4 become -0.4
      // and 0.3, times the factor. X goes to words 6 and 7, Y to 8 and 9, Z to 10 and 11; words 0
      // to 5 keep what was read.
      rec[6 + 2 * c] = -static_cast<float>((*xyz[c])[6]) * fv;
      rec[7 + 2 * c] = static_cast<float>((*xyz[c])[5]) * fv;
    }
    const std::array<std::int32_t, 2> refs{iref, p};
    std::int32_t nrec = 12, ierr = 0;
    PREM73(REC, 12, refs, 2, 1, rec, nrec, ierr);
    if (ierr < 0) return fail();
  }
}

void WAMPAN(std::int32_t CHAN, std::string_view REC, const WamitReferences& REFS, int& NSYM, int& STATUS) {
  // A radiation count of 0 makes WAMRAD read the second column as a heading instead of a mode.
  WAMRAD(CHAN, REC, REFS, 0, NSYM, STATUS);
}

void WAMRAD(std::int32_t CHAN, std::string_view REC, const WamitReferences& REFS, int NRAD, int& NSYM, int& STATUS) {
  STATUS = 0;
  NSYM = 0;
  const bool radiation = NRAD > 0;
  auto fail = [&] {
    if (radiation) {
      Aborted("radiation pressures from WAMIT files.", STATUS, "Error detected when transferring panel");
    } else {
      Aborted("panel pressures from WAMIT files.", STATUS);
    }
  };
  std::vector<double> v;
  int npanel = 0;
  // All indices are checked in this pass, before the table is declared or a record written. The
  // second pass rounds the same values without testing them again.
  while (WamitReadLine(CHAN, v) == 0) {
    if (v.size() < 8) {
      BadLine("panel pressure", v.size(), 8);
      return fail();
    }
    // The symmetry part (1 to 4, the quadrants of two planes), the panel
    // (from 1) and the radiation mode checked before they are counted with.
    if (!PanelIndexInRange("symmetry part", v[2], 4) || !PanelIndexInRange("panel number", v[3], kMaxPanelCounter) ||
        (radiation && !PanelIndexInRange("radiation mode", v[1], NRAD))) {
      return fail();
    }
    NSYM = std::max(NSYM, static_cast<int>(std::lround(v[2])));
    npanel = std::max(npanel, static_cast<int>(std::lround(v[3])));
  }
  UnitRewind(CHAN);
  // A refused line ends the first pass just as the end of the file does, so the counts would cover
  // only the lines before it; the flag tells the two cases apart.
  if (WamitRefusedValue()) return fail();
  const float fp = Factors("PRESSURE")[0];
  // The records in the layout FILE READ reads: body condition, result
  // reference and a panel counter per reference as the reference values,
  // the pressure, the panel number and the symmetry part. The counter's
  // largest value must be an index of the table.
  const std::int64_t counters = std::int64_t{std::max(NSYM, 1)} * npanel * std::max(1, NRAD);
  // The product is formed in 64 bits because its factors can exceed 32 bits together: 4 parts of
  // 16777216 panels with 90 modes are about 6.0E+09. For the same reason the message takes it as
  // text.
  if (counters > kMaxPanelCounter) {
    MSGPUT("The WAMIT panel pressures give $$$$$$$$$$$$$$$$$$$$ panel values per wave condition:");
    MSGCHR(std::to_string(counters));
    MSGPUT("at most $$$$$$$$$$ can be stored.");
    MSGINT(kMaxPanelCounter);
    MSGUSE(2);
    WamitNoteRefusedValue();
    return fail();
  }
  const std::int32_t npan = std::max<std::int32_t>(1, static_cast<std::int32_t>(counters));
  if (!Declare(REC, {1, std::max(REFS.NREF, 1), npan}, 3)) return fail();
  while (WamitReadLine(CHAN, v) == 0) {
    const int part = static_cast<int>(std::lround(v[2])), panel = static_cast<int>(std::lround(v[3]));
    const float w = WamitFrequency(v[0]);
    int iref = 0, st = 0;
    const int mode = radiation ? static_cast<int>(std::lround(v[1])) : 0;
    if (radiation) {
      // Radiation pressures belong to a frequency and a mode, not to a heading, so they are filed
      // under the lowest reference with that frequency.
      WAMMCH(2, 0.0f, w, REFS, iref, st);
    } else {
      WAMMCH(0, Heading(v[1]), w, REFS, iref, st);
    }
    if (st != 0) return fail();
    // Panels run fastest, then symmetry parts, then modes, so each combination has its own number
    // from 1 up to the declared extent. With NSYM 2 and 100 panels, mode 3, part 2, panel 5 gives
    // ((2 * 2) + 2 - 1) * 100 + 5 = 505.
    const int counter = ((radiation ? mode - 1 : 0) * NSYM + part - 1) * npanel + panel;
    std::vector<float> r{10.0f,
                         1.0f,
                         static_cast<float>(iref),
                         static_cast<float>(counter),
                         radiation ? static_cast<float>(mode) : 0.0f,
                         1.0f,
                         static_cast<float>(v[6]) * fp,
                         static_cast<float>(v[7]) * fp,
                         static_cast<float>(panel),
                         static_cast<float>(part)};
    if (WamitPut(REC, r) != 0) return fail();
  }
  if (!Complete(REC)) return fail();
}

}  // namespace korvel
