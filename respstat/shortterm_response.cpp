// CREATE of short-term responses: for each response variable, main
// direction and Froude number a curve of the significant response (the
// expected value for drift forces) over a family of sea states named by a
// prefix and a range of numbers, stored as a function of the current data
// set.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "envfat/funtab.h"
#include "foundation/messages/msg.h"
#include "foundation/text/chars.h"
#include "foundation/text/printf.h"
#include "modeldir/records.h"
#include "qb/src/settings.h"
#include "qb/src/store.h"
#include "respstat/accessors.h"
#include "respstat/callbacks.h"
#include "respstat/rows.h"
#include "respstat/shortterm.h"
#include "ui/xs.h"

namespace korvel {
namespace {

// Turns a dialog request into stored curves of response against wave period. CRESTR reads and
// checks the dialog's directions, sea state range, spreading and response names, then calls RSSHTR
// once for each response. RSSHTR gets the spreading weights for a direction, calls SIGRSP for
// every sea state, and stores one curve for each direction and Froude number, titled by RSLABL.
// The curves share one running counter, read at the start of RSSHTR and written back at its end,
// which makes their names.
constexpr int kMaxSeaStates = 25;
constexpr int kMaxMainDirections = 10000;

std::size_t U(int i) { return static_cast<std::size_t>(i); }

// Reads element 1 of the integer setting for directory DIR, with DIR raised to at least 1. A
// failed or empty read gives 0, so RSLABL then treats the data set as having no forward speed.
int DataSetInt(std::string_view key, int dir) {
  std::array<int32_t, 1> v{0};
  int n = 1, ierr = 0;
  HBGEIA(key, 1, std::max(dir, 1), n, v, ierr);
  return (ierr < 0 || n < 1) ? 0 : v[0];
}

// X with DECIMALS decimals, left-justified: "%6.*f" without its leading
// blanks.
std::string Fixed(float x, int decimals) { return StrFixed(x, decimals); }

}  // namespace

// The parts are joined in a fixed order and cut at 46 characters, so the spreading and the sea
// state names at the end are lost first. HEAVE at 45 degrees over PM1 to PM5, without forward
// speed or spreading, gives "HEAVE  Dir=45.0  PM1-PM5".
std::string RSLABL(std::string_view R1, std::string_view R2, float DIR, std::string_view W1, std::string_view W2,
                   std::string_view SPREAD, float FROUDE) {
  std::string l(PaddedTrim(R1));
  if (!PaddedTrim(R2).empty()) l += "-" + std::string(PaddedTrim(R2));
  l += "  Dir=" + Fixed(DIR, 1);
  if (DataSetInt(settings::kForwardSpeed.key, respstat::CurrentDir()) > 0) l += "  Fro=" + Fixed(FROUDE, 2);
  l += "  " + std::string(PaddedTrim(W1));
  // A range of one sea state has the same first and last name, which is then written once.
  if (!PaddedTrim(W2).empty() && PaddedTrim(W2) != PaddedTrim(W1)) l += "-" + std::string(PaddedTrim(W2));
  if (PaddedTrim(SPREAD) != "NONE") l += "  " + std::string(PaddedTrim(SPREAD));
  if (l.size() > 46) l.resize(46);
  return l;
}

void RSSHTR(std::string_view NAME, int NDIR, int NSEA, std::span<const float> DIRS, std::span<const std::string> SEAS,
            std::string_view SPREAD, int& STATUS) {
  STATUS = 0;
  const int dirNo = respstat::CurrentDir();
  std::array<int32_t, 1> counter{0};
  {
    int n = 1, ierr = 0;
    settings::kMaxStResp.get(1, std::max(dirNo, 1), n, counter, ierr);
  }
  const float tolDir = respstat::RealSetting(settings::kTolerDirDeg.key, 0.005f);
  Chars<16> type;
  Chars<216> text;
  int32_t cpx = 0;
  float dep = 0.0f;
  int st = 0;
  // Besides proving that NAME can be read, this fetches the type that decides between drift and
  // ordinary response below. The counter is still unchanged here, so the early returns need no
  // write-back.
  ACCTRC("GET", NAME, type, text, 72, cpx, dep, st);
  if (st != 0) {
    STATUS = -1;
    return;
  }
  // A General Gamma sea whose moments cannot be computed stops the
  // response before anything is stored.
  if (!GammaSpectraUsable(SEAS.first(static_cast<std::size_t>(std::clamp(NSEA, 0, static_cast<int>(SEAS.size())))))) {
    STATUS = -1;
    return;
  }
  const bool drift = type == "DRIFT-FORCE" || type == "MEAN-DRIFT-FORCE";
  // The two counts go in as the room of the lists and are used afterwards as the number of
  // directions and Froude numbers found.
  std::vector<float> tdirs(kRsMaxRows), fns(kRsMaxRows);
  int ntd = kRsMaxRows, nfn = kRsMaxRows;
  FNDTRC(NAME, ntd, tdirs, nfn, fns, st);
  // The counter is raised in memory for each curve and stored once, on the exits after this point.
  // A new exit that skips this call would let later curves reuse numbers already given out.
  const auto writeBack = [&] {
    int ierr = 0;
    settings::kMaxStResp.put(1, counter, std::max(dirNo, 1), ierr);
  };
  if (st != 0 || NDIR < 1) {
    writeBack();
    return;
  }
  std::array<char, 16> sprType{};
  std::vector<int> match(2 * U(std::max(ntd, 1))), opp(2 * U(std::max(ntd, 1)));
  std::vector<float> w(2 * U(std::max(ntd, 1)));
  bool first = true;
  for (int d = 0; d < NDIR; ++d) {
    const float beta = DIRS[U(d)];
    // A requested direction that matches none of the transfer function's own directions within the
    // tolerance is passed over without a message.
    const bool present =
        std::any_of(tdirs.begin(), tdirs.begin() + ntd, [&](float t) { return respstat::Near(t, beta, tolDir); });
    if (!present) continue;
    // The weights depend on the main direction but not on the Froude number, so they are computed
    // once here and shared by the curves of the inner loop.
    if (PaddedTrim(SPREAD) != "NONE") {
      SPRWGT(beta, ntd, tdirs, SPREAD, sprType, match, opp, w, st);
      if (st != 0) {
        STATUS = st;
        continue;
      }
    }
    for (int f = 0; f < nfn && STATUS == 0; ++f) {
      std::vector<float> t(U(NSEA)), r(U(NSEA));
      for (int k = 0; k < NSEA; ++k) {
        float p = 0, tr = 0, rr = 0;
        int s2 = 0;
        SIGRSP(NAME, beta, fns[U(f)], ntd, tdirs, Chars<16>(SEAS[U(k)]).view(), SPREAD,
               std::string_view(sprType.data(), sprType.size()), w, match, opp, drift ? 1 : 0, p, tr, rr, s2);
        // The wave spectrum's period becomes the abscissa and the response the ordinate. The
        // response's own zero up-crossing period, tr, is not stored.
        t[U(k)] = p;
        r[U(k)] = rr;
      }
      const std::string label = RSLABL(NAME, "", beta, SEAS.front(), SEAS[U(NSEA - 1)], SPREAD, fns[U(f)]);
      // Raised before use: a stored counter of 6 names the next curve "ISTR   7", the number
      // right-justified in four places.
      ++counter[0];
      char nm[16];
      std::snprintf(nm, sizeof nm, "ISTR%4d", static_cast<int>(counter[0]));
      // Three fields of 72 characters fill the 216-character text: the curve's label, then the
      // words for the abscissa and the ordinate. Each must keep its full width or the next one
      // shifts.
      const std::string all =
          std::string(Chars<72>(label).view()) + std::string(Chars<72>("Zero upcrossing period (s)").view()) +
          std::string(
              Chars<72>(drift ? "Expected value (unit per HS*HS)" : "Significant response (unit per HS)").view());
      Chars<16> ftype("SHO-TRM-RESP");
      Chars<216> ftext(all);
      std::array<int32_t, 2> scl{1, 1};
      std::array<float, 1> par{static_cast<float>(NSEA)};
      int npar = 1;
      ZUAFUN("PUT", nm, ftype.span(), ftext.span(), scl, npar, par, st);
      ZUPFUA(nm, NSEA, t, r, st);
      if (STATUS == 0) {
        if (first) MSGPUT("Created short term response");
        first = false;
        MSGPUT("  Number: $$$$");
        MSGINT(counter[0]);
        MSGADD(2, "using:");
        MSGADD(1, label);
        MSGUSE(0);
      }
    }
  }
  writeBack();
}

// Everything is read and checked before the first response is computed, so a refusal leaves
// nothing stored.
void CRESTR(std::string_view ACTION, int& STATUS) {
  STATUS = 0;
  std::vector<float> dirs(kMaxMainDirections);
  int32_t ndir = 0;
  int st = 0;
  XSGRVC("WavDir", dirs, kMaxMainDirections, ndir, st);
  if (st != 0 || ndir < 1) {
    MSGPUT("No wave directions selected.");
    MSGUSE(2);
    STATUS = 1;
    return;
  }
  Chars<4> prefix;
  int32_t lo = 0, hi = 0;
  XSGTXT("Prefix", prefix.span(), st);
  if (st == 0) XSGINT("MinS", lo, st);
  if (st == 0) XSGINT("MaxS", hi, st);
  if (st != 0) {
    STATUS = 1;
    return;
  }
  // Both ends count: 1 to 25 is accepted, 1 to 26 is refused. Testing hi < lo as well ensures that
  // the list built below is never empty, which RSSHTR relies on when it takes the first and last
  // names.
  if (hi < lo || hi - lo + 1 > kMaxSeaStates) {
    // A curve holds the sea states of one family of at most 25.
    MSGPUT("The range of sea states must hold from 1 to 25 numbers.");
    MSGUSE(2);
    STATUS = 1;
    return;
  }
  std::vector<std::string> seas;
  // Prefix "PM" with 1 to 3 gives PM1, PM2 and PM3, the same prefix-and-number pattern that
  // MakeSpectra uses for a range of spectra.
  for (int i = lo; i <= hi; ++i) seas.push_back(std::string(prefix.trimmed()) + std::to_string(i));
  Chars<8> spread;
  XSGTXT("WavSpr", spread.span(), st);
  if (st != 0) {
    STATUS = 1;
    return;
  }
  if (spread.trimmed() != "NONE") {
    bool exists = false;
    {
      // Spreading functions are kept in directory 1. The inner block ends the switch before RSSHTR
      // runs, since that reads the transfer functions and the counter in the caller's directory.
      ScopedDirectory common(1);
      exists = ZUEXIS("FUN.NAM", "", spread.view());
    }
    if (!exists) {
      MSGPUT("Wave spreading function");
      MSGADD(1, spread.trimmed());
      MSGADD(1, "does not exist.");
      MSGUSE(2);
      STATUS = 1;
      return;
    }
  }
  // One flat buffer of 8-character names without separators: name i starts at position 8 * i.
  std::vector<char> names(U(kRsMaxRows) * 8, ' ');
  int32_t nres = 0;
  XSGTVC("ResNam", names, kRsMaxRows, nres, st, 8);
  if (st != 0 || nres < 1) {
    MSGPUT("No response variable is selected.");
    MSGUSE(2);
    STATUS = 1;
    return;
  }
  int last = 0;
  for (int i = 0; i < nres; ++i) {
    // A response that fails does not stop the ones after it.
    RSSHTR(std::string_view(names.data() + U(i) * 8, 8), ndir, static_cast<int>(seas.size()), dirs, seas, spread.view(),
           last);
  }
  STATUS = last == 0 ? 0 : 1;
}

}  // namespace korvel
