// CHANGE of response variables: a new description and the transfer function
// at one direction and Froude number typed in the dialog (CHARVA), and the
// transfer functions of one side of the body mirrored onto the other
// (MIRRVA).
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/messages/msg.h"
#include "foundation/numerics/value_limits.h"
#include "foundation/text/chars.h"
#include "qb/src/settings.h"
#include "respstat/accessors.h"
#include "respstat/callbacks.h"
#include "respstat/matrices.h"
#include "respstat/rows.h"
#include "respstat/shortterm.h"
#include "ui/xs.h"

namespace korvel {
namespace {

std::size_t U(int i) { return static_cast<std::size_t>(i); }

// +1 symmetric, -1 antisymmetric, 0 not mirrored.
int Symmetry(std::string_view name) {
  const std::string_view n = PaddedTrim(name.substr(0, std::min<std::size_t>(20, name.size())));
  for (const char* s : {"SURGE", "HEAVE", "PITCH", "FORCE1", "FORCE3", "FORCE5"}) {
    if (n == s) return 1;
  }
  for (const char* s : {"SWAY", "ROLL", "YAW", "FORCE2", "FORCE4", "FORCE6"}) {
    if (n == s) return -1;
  }
  if (n.size() >= 4 && n.substr(0, 4) == "SECL") {
    const char last = n.back();
    return (last == '1' || last == '3' || last == '5') ? 1 : -1;
  }
  return 0;
}

}  // namespace

// The text record and the row at one direction and Froude number are rewritten together. The
// dialog fields are read in a chain on st, and the values are checked and sorted before the first
// store, so refused input leaves the stored variable as it was.
void CHARVA(std::string_view NAME, std::string_view DESCR, int& STATUS) {
  STATUS = 0;
  Chars<16> type;
  Chars<216> text;
  int32_t cpx = 0;
  float dep = 0.0f;
  int st = 0;
  ACCTRC("GET", NAME, type, text, 72, cpx, dep, st);
  if (st != 0) {
    STATUS = 1;
    return;
  }
  std::vector<float> dirs(kRsMaxRows), fns(kRsMaxRows);
  int nd = kRsMaxRows, nf = kRsMaxRows;
  FNDTRC(NAME, nd, dirs, nf, fns, st);
  // The Froude number is asked for only when the variable has two or more. With one, that value is
  // used, and with none, 0.
  float froude = nf >= 1 ? fns[0] : 0.0f;
  if (nf >= 2) XSGREA("Froud", froude, st);
  float dir = 0.0f;
  if (st == 0) XSGREA("WavDir", dir, st);
  std::array<float, kRsMaxFrequencies> frq{}, re{}, im{};
  int32_t n1 = 0, n2 = 0, n = 0;
  if (st == 0) XSGRVC("Freq", frq, kRsMaxFrequencies, n1, st);
  if (st == 0) XSGRVC("RPart", re, kRsMaxFrequencies, n2, st);
  if (st == 0) XSGRVC("IPart", im, kRsMaxFrequencies, n, st);
  if (st != 0) {
    STATUS = 1;
    return;
  }
  // Values without a frequency or a real part are not taken.
  n = std::min({n, n1, n2});
  if (!ValuesUsable({{"a Froude number", std::span<const float>(&froude, 1)},
                     {"a wave direction", std::span<const float>(&dir, 1)},
                     {"an entry of the table", std::span<const float>(frq.data(), U(std::max(n, 0)))},
                     {"an entry of the table", std::span<const float>(re.data(), U(std::max(n, 0)))},
                     {"an entry of the table", std::span<const float>(im.data(), U(std::max(n, 0)))}})) {
    MSGPUT("The reponse variable is not changed");
    MSGUSE(2);
    STATUS = 1;
    return;
  }
  if (n <= 0) {
    MSGPUT("All values of the response variable removed");
    MSGPUT("The reponse variable is not changed");
    MSGUSE(2);
    STATUS = 1;
    return;
  }
  // Exchange sort to ascending frequency; the real and imaginary parts move with their frequency.
  // {0.8, 0.4, 0.6} becomes {0.4, 0.8, 0.6} after i = 0 and {0.4, 0.6, 0.8} after i = 1. Equal
  // frequencies are both kept.
  for (int i = 0; i < n; ++i) {
    for (int j = i + 1; j < n; ++j) {
      if (frq[U(j)] < frq[U(i)]) {
        std::swap(frq[U(i)], frq[U(j)]);
        std::swap(re[U(i)], re[U(j)]);
        std::swap(im[U(i)], im[U(j)]);
      }
    }
  }
  const Chars<72> d(DESCR);
  // Only the first 72 of the 216 characters are replaced, so the rest of the text read by the GET
  // goes back unchanged. The description is padded to its full width, which wipes what a longer
  // old one left behind.
  std::copy_n(d.view().begin(), 72, text.span().begin());
  ACCTRC("PUT", NAME, type, text, 72, cpx, dep, st);
  int count = n;
  PUTTRD(NAME, dir, froude, count, frq, re, im, st);
  if (st != 0) STATUS = 1;
}

void MIRRVA(int N, std::span<const char> NAMES, int LEN, int& STATUS) {
  STATUS = 0;
  const float tol = respstat::RealSetting(settings::kTolerDirDeg.key, 0.005f);
  int last = 0;
  // NAMES is a packed table of N names, LEN characters each. The loop ends at the first name that
  // would run past the span: with LEN 8 and 20 characters, two names are read and the third, which
  // needs 24, is not.
  for (int k = 0; k < N && LEN > 0 && U(k + 1) * U(LEN) <= NAMES.size(); ++k) {
    const std::string_view name(NAMES.data() + U(k) * U(LEN), U(LEN));
    const int sym = Symmetry(name);
    if (sym == 0) continue;
    const Chars<8> nm(PaddedTrim(name));
    std::vector<float> dirs(kRsMaxRows), fns(kRsMaxRows);
    int nd = kRsMaxRows, nf = kRsMaxRows;
    // The directions are listed once, before any row is stored, so a heading added by the
    // mirroring is not itself mirrored in the same pass.
    FNDTRC(nm.view(), nd, dirs, nf, fns, last);
    if (last != 0) continue;
    for (int f = 0; f < nf; ++f) {
      for (int i = nd - 1; i >= 0; --i) {
        const float beta = dirs[U(i)];
        // Headings 0 and 180 lie on the symmetry axis and map onto themselves. Without the skip,
        // an antisymmetric variable would be written back there with its sign reversed.
        if (std::fabs(beta) < tol || std::fabs(beta - 180.0f) < tol) continue;
        std::array<float, kRsMaxFrequencies> frq{}, re{}, im{};
        int m = 0;
        GETTRD(nm.view(), beta, fns[U(f)], m, frq, re, im, last);
        if (last != 0) continue;
        // A heading of 30 degrees goes to 330, and one of 330 to 30.
        const float mirrored = 360.0f - beta;
        {
          Chars<72> blank;
          float prb = 0.0f;
          Chars<8> sta("NONE");
          int fst = 0;
          ACCFWD("PUT", mirrored, blank.span(), prb, sta.span(), fst);
        }
        // For an antisymmetric motion both parts change sign, which turns the phase by 180 degrees
        // and keeps the amplitude: 0.6 + 0.8i becomes -0.6 - 0.8i, still of amplitude 1.
        if (sym < 0) {
          for (int j = 0; j < m; ++j) re[U(j)] = -re[U(j)], im[U(j)] = -im[U(j)];
        }
        PUTTRD(nm.view(), mirrored, fns[U(f)], m, frq, re, im, last);
        if (last != 0) continue;
        MSGPUT("Response variable");
        MSGADD(1, nm.trimmed());
        MSGPUT("for Froude number: $.$$$");
        MSGREA(fns[U(f)]);
        MSGPUT("and direction: $$$.$$");
        MSGREA(beta);
        MSGPUT("is mirrored onto direction $$$.$$");
        MSGREA(mirrored);
        MSGUSE(0);
      }
    }
  }
  STATUS = last == 0 ? 0 : -1;
}

void RsInstallVariableChanges(RsComputations& c) {
  c.CHARVA = CHARVA;
  c.MIRRVA = MIRRVA;
}

}  // namespace korvel
