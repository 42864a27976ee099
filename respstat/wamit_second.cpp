// The second-order converters of the WAMIT import: sum- and difference-
// frequency forces and motions, the diagonal of the difference-frequency
// forces from the mean drift file, and second-order panel pressures, each
// record keyed by a second-order result reference.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/messages/msg.h"
#include "foundation/numerics/constants.h"
#include "foundation/utility/units.h"
#include "resfile/records/status.h"
#include "resfile/records/writer.h"
#include "respstat/wamit.h"

namespace korvel {

namespace {

constexpr int kMaxBodies = 15;
constexpr float kPi = kSinglePi;

void Aborted(std::initializer_list<std::string_view> lines, int& STATUS) {
  for (std::string_view l : lines) MSGPUT(l);
  MSGPUT("The operation has been aborted.");
  MSGUSE(2);
  STATUS = -1;
}

bool Translational(int mode) {
  const int r = mode % 6;
  return r == 1 || r == 2 || r == 3;
}

// A second-order record already on the file under the same keys: written
// before as the mirror of its exchanged pair, which the file holds too.
int PutSecond(std::string_view rec, std::vector<float>& r) {
  std::int32_t nw = static_cast<std::int32_t>(r.size()), lrec = nw, ierr = 0;
  PRES73(rec, nw, r, lrec, ierr);
  if (ierr == 0 || ierr == kRecReferenceOutsideTable || ierr == kRecAlreadyEstablished) return 0;
  return ierr < 0 ? ierr : -ierr;
}

// The factors of the quantity REC names: "E" third forces, else motions.
std::array<float, 3> Factors(std::string_view rec) {
  std::array<float, 3> f{0.0f, 0.0f, 0.0f};
  RWDIMF("WAMIT-TO-DIM", rec.size() > 2 && rec[2] == 'E' ? "FORCE2" : "MOTION2", 0.0f, f);
  return f;
}

bool IsDifference(std::string_view rec) {
  const std::string_view t = rec.substr(0, std::min<std::size_t>(rec.size(), 8));
  return t.size() >= 3 && t.substr(t.size() - 3) == "DIF";
}

// The staged values of one second-order record, twelve per body.
struct Staged {
  int ref = 0, nb = 1;
  bool staged = false;
  std::array<float, 12 * kMaxBodies> v{};
  void Clear() { v.fill(0.0f); }
  void Store(int m, float re, float im) {
    v[static_cast<std::size_t>(2 * (m - 1))] = re;
    v[static_cast<std::size_t>(2 * (m - 1) + 1)] = im;
  }
  bool Write(std::string_view rec) const {
    for (int k = 1; k <= nb; ++k) {
      std::vector<float> r{16.0f, static_cast<float>(k), static_cast<float>(ref), 1.0f};
      for (int j = 0; j < 12; ++j) r.push_back(v[static_cast<std::size_t>(12 * (k - 1) + j)]);
      int st = 0;
      WAM2WR(rec, r, st);
      if (st != 0) return false;
    }
    return true;
  }
};

}  // namespace

void WAM2WR(std::string_view REC, std::vector<float>& STAGED, int& STATUS) {
  STATUS = 0;
  // The tables are declared on the scratch file in hand when it lacks them:
  // every import writes a new scratch file.
  for (std::string_view type : {"W2EXFSUM", "W2EXFDIF", "W2MOTSUM", "W2MOTDIF"}) {
    std::int32_t idgr = 0, nref = 0, irec = 0, look = 0;
    PDGR73(type, idgr, nref, irec, look);
    if (look == 0 && idgr > 0) continue;
    const std::array<std::int32_t, 2> extents{1, 100};
    std::int32_t ierr = 0;
    PTAB73(type, extents, 2, ierr);
    if (ierr < 0) {
      STATUS = -1;
      return;
    }
  }
  if (STAGED.empty()) return;
  std::vector<float> r(STAGED.begin(),
                       STAGED.begin() + std::min<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(STAGED.size()),
                                                                 std::max<std::ptrdiff_t>(1, std::lround(STAGED[0]))));
  r[0] = static_cast<float>(r.size());
  if (PutSecond(REC, r) != 0) STATUS = -1;
}

void WAM2ND(std::int32_t CHAN, std::string_view REC, int& STATUS) {
  STATUS = 0;
  const std::array<float, 3> f = Factors(REC);
  const bool dif = IsDifference(REC);
  auto fail = [&] { Aborted({"Error detected when transferring", "2nd order quantities from WAMIT files."}, STATUS); };
  Staged a, b;
  bool started = false;
  std::vector<double> v;
  for (;;) {
    if (WamitReadLine(CHAN, v) != 0) break;
    if (v.size() < 9) {
      MSGPUT("A line of a WAMIT second-order file holds $$$ values where 9 are needed.");
      MSGINT(static_cast<int>(v.size()));
      MSGUSE(2);
      return fail();
    }
    const float w1 = WamitFrequency(v[0]), w2 = WamitFrequency(v[1]);
    const std::array<float, 2> h{static_cast<float>(v[2]), static_cast<float>(v[3])};
    const int m = static_cast<int>(std::lround(v[4]));
    if (m < 1 || m > 6 * kMaxBodies) {
      MSGPUT("WAMIT mode number $$$$$ lies outside modes 1 to 90 (15 bodies).");
      MSGINT(m);
      MSGUSE(2);
      return fail();
    }
    const float fm = Translational(m) ? f[0] : f[1];
    const float re = static_cast<float>(v[7]) * fm, im = static_cast<float>(v[8]) * fm;
    int ra = 0, st = 0;
    WAM2RF(h, {w1, w2}, ra, st);
    if (st != 0) return fail();
    if (!started || ra != a.ref) {
      if (started && !a.Write(REC)) return fail();
      // A new reference starts from cleared values: a mode the next
      // condition lacks must not carry the last condition's value.
      a.ref = ra;
      a.Clear();
      started = true;
    }
    a.nb = std::max(a.nb, (m + 5) / 6);
    a.Store(m, re, im);
    if (w1 != w2) {
      int rb = 0;
      WAM2RF(h, {w2, w1}, rb, st);
      if (st != 0) return fail();
      if (!b.staged || rb != b.ref) {
        if (b.staged && !b.Write(REC)) return fail();
        b.ref = rb;
        b.Clear();
        b.staged = true;
      }
      b.nb = std::max(b.nb, a.nb);
      b.Store(m, re, dif ? -im : im);
    }
  }
  if (started && !a.Write(REC)) return fail();
  if (b.staged && !b.Write(REC)) return fail();
}

void WAMDFD(std::int32_t CHAN, std::string_view REC, float TOLDIR, int& STATUS) {
  STATUS = 0;
  std::array<float, 3> f{0.0f, 0.0f, 0.0f};
  RWDIMF("WAMIT-TO-DIM", "FORCE2", 0.0f, f);
  auto fail = [&] {
    Aborted({"Error detected when transferring ", "diagonal terms of difference-frequency ",
             "excitation forces from WAMIT files."},
            STATUS);
  };
  std::vector<double> v;
  for (;;) {
    if (WamitReadLine(CHAN, v) != 0) return;
    if (v.size() < 8 || std::lround(v[3]) < 0) continue;
    const float w = WamitFrequency(v[0]);
    const float h1 = static_cast<float>(v[1]), h2 = static_cast<float>(v[2]);
    std::vector<float> r{16.0f, 1.0f, 0.0f, 1.0f};
    r.resize(16, 0.0f);
    auto store = [&](const std::vector<double>& line) {
      const int m = static_cast<int>(std::lround(line[3]));
      if (m < 1 || m > 6) return;
      const float fm = m <= 3 ? f[0] : f[1];
      r[static_cast<std::size_t>(2 + 2 * m)] = static_cast<float>(line[6]) * fm;
      r[static_cast<std::size_t>(3 + 2 * m)] = static_cast<float>(line[7]) * fm;
    };
    store(v);
    bool whole = true;
    for (int k = 0; k < 5 && whole; ++k) {
      whole = WamitReadLine(CHAN, v) == 0 && v.size() >= 8;
      if (whole) store(v);
    }
    if (!whole) return;  // an incomplete group at the end is not written
    int ref = 0, st = 0;
    WAM2RF({h1, h2}, {w, w}, ref, st);
    if (st != 0) return fail();
    r[2] = static_cast<float>(ref);
    WAM2WR(REC, r, st);
    if (st != 0) return fail();
    if (std::abs(h1 - h2) > TOLDIR * 180.0f / kPi) {
      WAM2RF({h2, h1}, {w, w}, ref, st);
      if (st != 0) return fail();
      r[2] = static_cast<float>(ref);
      for (std::size_t j = 5; j < 16; j += 2) r[j] = -r[j];
      WAM2WR(REC, r, st);
      if (st != 0) return fail();
    }
  }
}

void WAMDMD(std::int32_t CHAN, std::string_view REC, float TOLDIR, int& STATUS) {
  (void)CHAN;
  (void)TOLDIR;
  STATUS = 0;
  // The mean drift file holds forces: the mean second-order motions cannot
  // be made from it without the body's restoring. Records of zeros would
  // read as motions that are known to be nil; the diagonal lines the
  // second-order motion file itself holds are kept by WAM2ND.
  MSGPUT("The diagonal terms of the difference-frequency motions");
  MSGPUT("cannot be made from the mean drift forces of WAMIT file .9.");
  MSGPUT("No " + std::string(REC.substr(0, std::min<std::size_t>(REC.size(), 8))) + " records are made from it.");
  MSGUSE(1);
}

void WAMP2N(std::int32_t CHAN, std::string_view REC, int& STATUS) {
  STATUS = 0;
  const bool dif = IsDifference(REC);
  auto fail = [&] {
    Aborted({"Error detected when transferring", "2nd order panel pressures from WAMIT files."}, STATUS);
  };
  std::array<float, 3> f{0.0f, 0.0f, 0.0f};
  RWDIMF("WAMIT-TO-DIM", "PRESS2", 0.0f, f);
  // The pointer table grows as the records come; it is completed at the end.
  const std::array<std::int32_t, 2> extents{-1, -1};
  std::int32_t ierr = 0;
  PTAB73(REC, extents, 2, ierr);
  if (ierr < 0) return fail();
  std::vector<double> v;
  int n6 = 0;
  while (WamitReadLine(CHAN, v) == 0) {
    if (v.size() < 10) {
      MSGPUT("A line of a WAMIT second-order pressure file holds $$$ values where 10 are needed.");
      MSGINT(static_cast<int>(v.size()));
      MSGUSE(2);
      return fail();
    }
    n6 = std::max(n6, static_cast<int>(std::lround(v[5])));
  }
  UnitRewind(CHAN);
  while (WamitReadLine(CHAN, v) == 0) {
    const float w1 = WamitFrequency(v[0]), w2 = WamitFrequency(v[1]);
    const std::array<float, 2> h{static_cast<float>(v[2]), static_cast<float>(v[3])};
    const int part = static_cast<int>(std::lround(v[4])), panel = static_cast<int>(std::lround(v[5]));
    // The result number is the condition's second-order reference, so that
    // each record names its pair of headings and frequencies.
    int ref = 0, st = 0;
    WAM2RF(h, {w1, w2}, ref, st);
    if (st != 0) return fail();
    const float seq = static_cast<float>((part - 1) * n6 + panel);
    const float re = static_cast<float>(v[8]) * f[0], im = static_cast<float>(v[9]) * f[0];
    std::vector<float> r{
        10.0f, static_cast<float>(ref), seq, 1.0f, 1.0f, re, im, static_cast<float>(part), static_cast<float>(panel),
        0.0f};
    if (PutSecond(REC, r) != 0) return fail();
    if (w1 != w2) {
      WAM2RF(h, {w2, w1}, ref, st);
      if (st != 0) return fail();
      r[1] = static_cast<float>(ref);
      if (dif) r[6] = -r[6];
      if (PutSecond(REC, r) != 0) return fail();
    }
  }
  PTCL73(REC, ierr);
  if (ierr < 0) return fail();
}

}  // namespace korvel
