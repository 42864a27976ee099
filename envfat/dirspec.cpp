// Field identifiers are resolved at each call: the services are called in
// the common-data directory and in the body directories of the response
// statistics, and a fresh lookup never applies one directory's identifiers
// to another.
#include "envfat/dirspec.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "foundation/messages/msg.h"
#include "foundation/numerics/constants.h"
#include "foundation/text/chars.h"
#include "qb/src/accessors.h"
#include "qb/src/checks.h"
#include "qb/src/dynarray.h"
#include "qb/src/fieldname.h"
#include "qb/src/jcon.h"
#include "qb/src/keylookup.h"
#include "qb/src/names.h"
#include "qb/src/records.h"
#include "qb/src/settings.h"
#include "qb/src/store.h"

namespace korvel {
namespace {

// DataRow compares at most this many of the stored directions.
constexpr int kMaxDirections = 360;

// A failed lookup adds to bad instead of stopping, so a caller can resolve a batch of names and
// test once. Since tab is overwritten call by call, the names resolved into one tab must belong to
// one table.
int Field(std::string_view name, int& tab, int& bad) {
  int fld = 0, kind = 0, ierr = 0;
  QBGTID(name, tab, fld, kind, ierr);
  bad += ierr != 0 ? 1 : 0;
  return fld;
}

// Only the first eight characters of the name take part, so names that differ later find the same
// row. JNOADR comes back when no row matches.
int FindControl(int tab, int nam, std::string_view name) {
  int pos = 0, iarec = JNOADR;
  QBKCH1(tab, nam, Chars<JMXCKY>(name.substr(0, std::min<size_t>(name.size(), 8))), pos, iarec);
  return iarec;
}

// ctab goes with nam, dir and wfd; ftab goes with frq and dns. The identifiers may be used only
// when ok is true.
struct Directions {
  int ctab = 0, nam = 0, dir = 0, wfd = 0, ftab = 0, frq = 0, dns = 0;
  bool ok = false;
};

Directions ResolveDirections() {
  Directions d;
  int bad = 0;
  d.nam = Field("DWC.NAM", d.ctab, bad);
  d.dir = Field("DWC.DIR", d.ctab, bad);
  d.wfd = Field("DWC.WFD", d.ctab, bad);
  d.frq = Field("DWF.FRQ", d.ftab, bad);
  d.dns = Field("DWF.DNS", d.ftab, bad);
  d.ok = bad == 0;
  return d;
}

// The control row of NAME, with a message when there is none.
int Control(const Directions& d, std::string_view name, std::string_view second) {
  // Unresolved identifiers are treated like an unknown name: the search is skipped and the same
  // message is given.
  const int iarec = d.ok ? FindControl(d.ctab, d.nam, name) : JNOADR;
  if (iarec != JNOADR) return iarec;
  MSGPUT("Directional wave spectrum named $$$$$$$$ does not exist");
  MSGCHR(name);
  MSGPUT(second);
  MSGUSE(2);
  return JNOADR;
}

// The DWF row of the first stored direction within TOL of DIRDEG; JNOADR
// when none.
int DataRow(const Directions& d, int iarec, float dirdeg, float tol) {
  int k = 0;
  // The dir and wfd lists run in parallel: entry i of one is the angle, entry i of the other the
  // address of its data row. The length of wfd serves as the direction count for both.
  DEDYLA(d.ctab, iarec, d.wfd, k);
  if (k < 1) return JNOADR;
  std::vector<int32_t> rows(static_cast<size_t>(k));
  DEDYIA(JGET, d.ctab, iarec, d.wfd, 1, k, rows);
  int n = std::min(k, kMaxDirections);
  std::vector<float> dirs(static_cast<size_t>(n));
  DEDYAR(JGET, d.ctab, iarec, d.dir, 1, n, dirs);
  for (int i = 0; i < n; ++i) {
    // Angles are stored in radians and compared in degrees as a plain difference, with no wrap at
    // 360. With a tolerance of 0.005, 30.004 matches a stored 30 and 30.01 does not.
    if (std::fabs(dirdeg - dirs[static_cast<size_t>(i)] * kSingleDegreesPerRadian) <= tol)
      return rows[static_cast<size_t>(i)];
  }
  return JNOADR;
}

float Tolerance() {
  // This value stays in force if the settings lookup leaves tol alone.
  float tol = 0.005f;
  settings::kTolerDirDeg.get(tol);
  return tol;
}

}  // namespace

void ZUADWC(std::string_view OPER, std::string_view NAME, std::span<char> TYP, std::span<char> TXT,
            std::span<int32_t> SCL, int& NPAR, std::span<float> PAR, int& STATUS) {
  STATUS = 0;
  // Trailing blanks after PUT are accepted, so a blank-padded argument also stores; "put" or
  // "PUTX" reads.
  const bool put = OPER == "PUT" || (OPER.size() > 3 && OPER.substr(0, 3) == "PUT" &&
                                     OPER.find_first_not_of(' ', 3) == std::string_view::npos);
  int bad = 0, tab = 0;
  const int nam = Field("DWC.NAM", tab, bad);
  const int typ = Field("DWC.TYP", tab, bad);
  const int txt = Field("DWC.TXT", tab, bad);
  const int scl = Field("DWC.SCL", tab, bad);
  const int par = Field("DWC.PAR", tab, bad);
  if (bad != 0) {
    STATUS = 1;
    NPAR = 0;
    return;
  }
  int iarec = FindControl(tab, nam, NAME);
  if (iarec == JNOADR && !put) {
    STATUS = 1;
    return;
  }
  // The parameter field gets its size here, from the NPAR of the first PUT, and the name is
  // written only on this path. Later PUTs reuse the row as it was sized.
  if (iarec == JNOADR) {
    const std::array<int32_t, 1> sizes{std::max(NPAR, 0)};
    const std::array<int32_t, 1> fields{par};
    QBNEWV(tab, 1, sizes, fields, iarec, STATUS);
    if (STATUS != 0) return;
    Chars<8> name(NAME);
    int nch = 8;
    QBFC1(JPUT, tab, iarec, nam, name.span(), nch);
  }
  const int op = put ? JPUT : JGET;
  int nch = std::min<int>(16, static_cast<int>(TYP.size()));
  QBFC1(op, tab, iarec, typ, TYP, nch);
  int nval = 3;
  // TXT is divided into three equal lines. With 240 characters, line is 80 and nch is 72; with
  // 150, both are 50.
  const int line = static_cast<int>(TXT.size() / 3);
  nch = std::min(72, line);
  QBFCA1(op, tab, iarec, txt, TXT, 3, nval, nch, line);
  nval = 2;
  QBFIA1(op, tab, iarec, scl, SCL, 2, nval);
  int na = 0, namax = 0, ns = 0, nsmax = 0;
  QBFLDL(tab, iarec, par, na, namax, ns, nsmax);
  // The count is bounded by the request, the caller's array and the row itself: NPAR 6, room for
  // 10 and a row of 4 give 4. A negative NPAR counts as zero and moves no parameters.
  const int n = std::min({std::max(NPAR, 0), static_cast<int>(PAR.size()), std::max(na, 0)});
  nval = n;
  if (n > 0) QBFRA1(op, tab, iarec, par, PAR, n, nval);
  NPAR = n;
}

void ZUPDWF(std::string_view NAME, int NFRQ, float DIRDEG, std::span<const float> FRQ, std::span<const float> DNS,
            int& STATUS) {
  STATUS = 0;
  const float tol = Tolerance();
  const Directions d = ResolveDirections();
  const int iarec = Control(d, NAME, "No Directional wave spectrum data stored");
  if (iarec == JNOADR) {
    STATUS = -1;
    return;
  }
  int row = DataRow(d, iarec, DIRDEG, tol);
  if (row == JNOADR) {
    // The data row is created before the control row is touched, because its address is what gets
    // appended. Angle and address must be appended as a pair, or the parallel lists that DataRow
    // reads would fall out of step.
    QBNEWR(d.ftab, row, STATUS);
    if (STATUS != 0) return;
    std::array<float, 1> angle{DIRDEG * kSingleRadiansPerDegree};
    std::array<int32_t, 1> address{row};
    int one = 1;
    DEDYAR(JAPP, d.ctab, iarec, d.dir, 1, one, angle);
    one = 1;
    DEDYIA(JAPP, d.ctab, iarec, d.wfd, 1, one, address);
  }
  int held = 0;
  DEDYLA(d.ftab, row, d.frq, held);
  const int n = std::clamp(NFRQ, 0, static_cast<int>(std::min(FRQ.size(), DNS.size())));
  // DEDYAR also fills its array on JGET, so the constant input is copied into writable buffers.
  std::vector<float> frq(FRQ.begin(), FRQ.begin() + n), dns(DNS.begin(), DNS.begin() + n);
  // With no values both lists go through DEDYDL, while the direction and its row address stay in
  // the control row.
  if (n == 0) {
    DEDYDL(d.ftab, row, d.frq);
    DEDYDL(d.ftab, row, d.dns);
    return;
  }
  // The operation depends on whether the list already holds values. The density list is tested
  // separately below, so the two need not be in the same state.
  const int op = held == 0 ? JPUT : 5;
  int m = n;
  DEDYAR(op, d.ftab, row, d.frq, 1, m, frq);
  int held2 = 0;
  DEDYLA(d.ftab, row, d.dns, held2);
  m = n;
  DEDYAR(held2 == 0 ? JPUT : 5, d.ftab, row, d.dns, 1, m, dns);
}

void ZUGDWF(std::string_view NAME, float DIRDEG, int& NFRQ, std::span<float> FRQ, std::span<float> DNS, int& STATUS) {
  STATUS = 0;
  // Cleared first, so both error returns leave a count of zero.
  NFRQ = 0;
  const float tol = Tolerance();
  const Directions d = ResolveDirections();
  const int iarec = Control(d, NAME, "No Directional wave spectrum data fetched");
  if (iarec == JNOADR) {
    STATUS = -1;
    return;
  }
  const int row = DataRow(d, iarec, DIRDEG, tol);
  if (row == JNOADR) {
    MSGPUT("Directional wave spectrum $$$$$$$$ has no direction $$$$$$F$$$");
    MSGCHR(NAME);
    MSGREA(DIRDEG);
    MSGPUT("No Directional wave spectrum data fetched");
    MSGUSE(2);
    STATUS = -2;
    return;
  }
  int n = 0;
  DEDYLA(d.ftab, row, d.frq, n);
  // The length of the frequency list governs both reads, cut to the smaller of the caller's
  // arrays: 50 stored with room for 40 and 30 gives 30, without a message.
  n = std::clamp(n, 0, static_cast<int>(std::min(FRQ.size(), DNS.size())));
  if (n > 0) {
    int m = n;
    DEDYAR(JGET, d.ftab, row, d.frq, 1, m, FRQ);
    m = n;
    DEDYAR(JGET, d.ftab, row, d.dns, 1, m, DNS);
  }
  NFRQ = n;
}

}  // namespace korvel
