// CHANGE of wave spectra: the dialog filled from the stored spectrum that
// the user picks, and the spectrum recomputed from the edited values under
// its name and type, its points replaced, or its headings turned.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "envfat/dirspec.h"
#include "envfat/earthquake.h"
#include "envfat/funtab.h"
#include "envfat/gengamma.h"
#include "envfat/grids.h"
#include "envfat/nint.h"
#include "envfat/spectra.h"
#include "foundation/messages/msg.h"
#include "foundation/numerics/constants.h"
#include "foundation/numerics/value_limits.h"
#include "foundation/text/chars.h"
#include "modeldir/records.h"
#include "qb/src/settings.h"
#include "qb/src/store.h"
#include "respstat/callbacks.h"
#include "respstat/fields.h"
#include "respstat/rows.h"
#include "respstat/spectra.h"
#include "ui/xs.h"

namespace korvel {
namespace {

// Point count of the frequency grid on which densities are computed, and also the largest number
// of points a user-specified spectrum may have. Buffers that take stored points back into the
// dialog have this size too, so a longer stored spectrum needs the constant raised here first.
constexpr int kGrid = 201;

std::size_t U(int i) { return static_cast<std::size_t>(i); }

// Reads one real from the data set of directory dir, with dir raised to at least 1. The fallback
// comes back both when the read fails and when it succeeds but finds no value.
float DataSetReal(std::string_view key, int dir, float fallback) {
  std::array<float, 1> v{fallback};
  int n = 1, ierr = 0;
  HBGERA(key, 1, std::max(dir, 1), n, v, ierr);
  return (ierr < 0 || n < 1) ? fallback : v[0];
}

// The shapes in the order of the change dialog, with their states.
struct ShapeRow {
  // Compared with the type of the stored spectrum to find its row.
  const char* type;
  // Choice put into the dialog's "SpcTyp" list.
  const char* text;
  // Dialog state that is set for the shape being changed and cleared for the others.
  const char* state;
};
// The row position plus one is the shape number that CHAWSP switches on, so JONSWAP is 2 and ISSC
// is 8. Moving or inserting a row means renumbering those cases.
constexpr std::array<ShapeRow, 8> kShapes{{{"WAV-SPC-GAMMA", "General Gamma", "SpcGamma"},
                                           {"WAV-SPC-JONSWAP", "JONSWAP", "SpcJonswap"},
                                           {"WAV-SPC-PM", "Pierson Moskowitz", "SpcPM"},
                                           {"WAV-SPC-USER", "User Specified", "SpcUser"},
                                           {"WAV-SPC-US2D", "2D User Specified", "SpcUS2D"},
                                           {"WAV-SPC-TH", "Torsethaugen", "SpcTh"},
                                           {"WAV-SPC-OCHIHUBB", "Ochi Hubble", "SpcOcciHubb"},
                                           {"WAV-SPC-ISSC", "ISSC", "SpcISSC"}}};

// The state name goes out padded to 18 characters, matching the length passed last. CHAWSP uses
// both "SetAppState" and "ClrAppState" as the key.
bool State(std::string_view key, std::string_view state) {
  int st = 0, nput = 0;
  const std::string padded(Chars<18>(state).view());
  XSPTVC(key, padded, 1, nput, st, 18);
  return st == 0;
}

// The stored row of a parametric spectrum being changed.
struct Stored {
  Chars<16> type;
  // Three texts of 72 characters each; the first is the description that the dialog can edit.
  Chars<216> text;
  std::array<int32_t, 2> scl{};
  // The meaning of the entries depends on the type. What a change routine writes at an index must
  // be what CHAWSP puts back into the field of that shape.
  std::array<float, 9> par{};
  // Room in par on the way into a read, which is why it starts at 9.
  int npar = 9;
};

// Reads the name, the stored row and the description; false (STATUS 1,
// after the message) when the spectrum does not exist.
bool Begin(Chars<8>& name, Stored& s, int& STATUS) {
  // The stored row is fetched before the dialog's description is laid over it, so type, scl and
  // the rest of the text go back unchanged when the caller writes the row.
  int st = 0;
  XSGTXT("Name", name.span(), st);
  if (st != 0) {
    STATUS = 1;
    return false;
  }
  ZUAFUN("GET", name.view(), s.type.span(), s.text.span(), s.scl, s.npar, s.par, st);
  if (st != 0) {
    MSGPUT("Wave spectrum $$$$$$$$ does not exist");
    MSGCHR(name.trimmed());
    MSGUSE(2);
    STATUS = 1;
    return false;
  }
  Chars<72> descr;
  XSGTXT("Descr", descr.span(), st);
  if (st != 0) {
    STATUS = 1;
    return false;
  }
  // Only the first 72 of the 216 characters are replaced; the two texts after them keep their
  // stored content.
  std::copy_n(descr.view().begin(), 72, s.text.span().begin());
  return true;
}

// Values land in out in the order of idents, and entries past the list keep their zero. A field
// that cannot be read ends the loop without a message here, while an unusable value is reported
// under its field name.
bool Reals(std::initializer_list<const char*> idents, std::span<float> out) {
  std::size_t i = 0;
  for (const char* id : idents) {
    int st = 0;
    XSGREA(id, out[i], st);
    if (st != 0) return false;
    if (!ValuesUsable({{id, out.subspan(i, 1)}})) {
      MSGPUT("The wave spectrum is not changed");
      MSGUSE(2);
      return false;
    }
    ++i;
  }
  return true;
}

// Recomputes a parametric spectrum on the grid of the current body's range.
// FILL gets the values read and the grid and gives the densities and the
// parameters.
template <typename Fill>
void ChangeParametric(std::initializer_list<const char*> idents, Fill fill, int& STATUS) {
  // Nothing is stored until the name, the old row and all the fields have been read, so a failure
  // before that leaves the spectrum as it was.
  STATUS = 0;
  int current = 0;
  // The current directory has to be asked for before the next line switches to directory 1.
  // Afterwards the frequency limits of the body in use could no longer be found.
  RSCURD(current);
  ScopedDirectory common(1);
  const float low = DataSetReal(settings::kLowerFreq.key, current, 0.1f),
              high = DataSetReal(settings::kUpperFreq.key, current, 1.0f);
  const float g = respstat::RealSetting(settings::kGravity.key, 9.81f);
  Chars<8> name;
  Stored s;
  if (!Begin(name, s, STATUS)) return;
  std::array<float, kGrid> grid{}, spec{};
  ZULINS(high, low, grid, kGrid);
  // Six entries are enough for the longest field list, that of CHAOCH. A shape with more fields
  // needs a larger array, since Reals writes one entry per name.
  std::array<float, 6> v{};
  if (!Reals(idents, v)) {
    STATUS = 1;
    return;
  }
  std::array<float, 9> par{};
  int npar = 0;
  fill(v, g, grid, spec, s, par, npar);
  int st = 0;
  // The parameter row and the points are stored separately under the same name, and both must come
  // from the same fill for the dialog and the curve to agree.
  ZUAFUN("PUT", name.view(), s.type.span(), s.text.span(), s.scl, npar, par, st);
  ZUPFUA(name.view(), kGrid, grid, spec, st);
}

}  // namespace

void CHAPMS(int& STATUS) {
  ChangeParametric(
      {"PHs", "PTz"},
      [](auto& v, float g, auto& grid, auto& spec, Stored&, std::array<float, 9>& par, int& npar) {
        // Hs and Tz are passed as copies, so the row below stores exactly what the user typed. The
        // peak frequency wp starts at 0 and is filled by the call.
        float hs = v[0], tz = v[1], alpha = 0, wp = 0;
        int st = 0;
        ZUSPEV(1, kGrid, grid, spec, hs, tz, alpha, wp, 0.0f, 1.0f, 0.07f, 0.09f, g, st);
        par = {static_cast<float>(kGrid), v[0], v[1], wp};
        npar = 4;
      },
      STATUS);
}

void CHAISS(int& STATUS) {
  ChangeParametric(
      {"IHs", "IT1"},
      [](auto& v, float g, auto& grid, auto& spec, Stored&, std::array<float, 9>& par, int& npar) {
        float hs = v[0], t1 = v[1], alpha = 0, wp = 0;
        int st = 0;
        // Same row layout as in CHAPMS, but with shape code 4 and the second field holding T1
        // instead of Tz.
        ZUSPEV(4, kGrid, grid, spec, hs, t1, alpha, wp, 0.0f, 1.0f, 0.07f, 0.09f, g, st);
        par = {static_cast<float>(kGrid), v[0], v[1], wp};
        npar = 4;
      },
      STATUS);
}

void CHATOR(int& STATUS) {
  ChangeParametric(
      {"THs", "TTp"},
      [](auto& v, float g, auto& grid, auto& spec, Stored&, std::array<float, 9>& par, int& npar) {
        // The peak frequency is worked out from the period typed: 10 s gives 6.2832 / 10 = 0.628
        // rad/s.
        float hs = v[0], period = v[1], alpha = 0, wp = kSingleTwoPi / v[1];
        int st = 0;
        ZUSPEV(3, kGrid, grid, spec, hs, period, alpha, wp, 0.0f, 1.0f, 0.07f, 0.09f, g, st);
        // The typed period is kept in entry 4, because CHAWSP fills "TTp" from there. Entry 3
        // holds the matching peak frequency, as for the other shapes computed by ZUSPEV.
        par = {static_cast<float>(kGrid), v[0], period, kSingleTwoPi / v[1], v[1]};
        npar = 5;
      },
      STATUS);
}

void CHAGAM(int& STATUS) {
  // Only within the range of L and N have the spectra the moments a
  // response spectrum is computed from.
  float l = 0.0f, n = 0.0f;
  int sl = 0, sn = 0;
  XSGREA("GSL", l, sl);
  XSGREA("GSN", n, sn);
  // The range is judged only when both fields could be read. Otherwise control falls through to
  // ChangeParametric, whose own reading of the same fields sets STATUS 1.
  if (sl == 0 && sn == 0 && !ZuGammaShapeUsable(l, n)) {
    MSGPUT("General Gamma spectra with L = " + UnusableValueText(l) + " and N = " + UnusableValueText(n) + ":");
    ZuPutGammaShapeRange(n);
    MSGPUT("The wave spectrum is not changed");
    MSGUSE(2);
    STATUS = 1;
    return;
  }
  ChangeParametric(
      {"GHs", "GTz", "GSL", "GSN"},
      [](auto& v, float, auto& grid, auto& spec, Stored&, std::array<float, 9>& par, int& npar) {
        int st = 0;
        ZUGGSP(kGrid, grid, v[0], v[1], v[2], v[3], spec, st);
        // L and N belong in entries 4 and 5, where CHAWSP looks for them; entries 0 and 3 are
        // stored as zero for this shape.
        par = {0.0f, v[0], v[1], 0.0f, v[2], v[3]};
        npar = 6;
      },
      STATUS);
}

void CHAOCH(int& STATUS) {
  ChangeParametric(
      {"OHHss", "OHTps", "OHShs", "OHHsw", "OHTpw", "OHShw"},
      [](auto& v, float, auto& grid, auto& spec, Stored&, std::array<float, 9>& par, int& npar) {
        float hs = 0, tz = 0;
        int st = 0;
        ZUOHSP(kGrid, grid, v[0], v[1], v[2], v[3], v[4], v[5], hs, tz, spec, st);
        // The overall Hs and Tz come out of ZUOHSP and take entries 1 and 2. The six typed values
        // follow from entry 3 in the order of the fields, which fills the row completely.
        par = {static_cast<float>(kGrid), hs, tz, v[0], v[1], v[2], v[3], v[4], v[5]};
        npar = 9;
      },
      STATUS);
}

void CHAJON(int& STATUS) {
  // The stored parameterisation chooses the fields; from a scatter diagram
  // (0) the alpha and peak-frequency fields.
  float stored = 0.0f;
  {
    // This block must close before ChangeParametric is called. That routine asks for the current
    // directory to find the frequency limits, and would get directory 1 if this switch were still
    // in force.
    ScopedDirectory common(1);
    Chars<8> name;
    Stored s;
    int st = 0;
    XSGTXT("Name", name.span(), st);
    if (st == 0) ZUAFUN("GET", name.view(), s.type.span(), s.text.span(), s.scl, s.npar, s.par, st);
    // When the name or the row cannot be read, stored stays 0 and the second branch runs. Its call
    // to Begin then ends the change, with the message if the spectrum is absent.
    if (st == 0) stored = s.par[8];
  }
  if (ZuNint(stored) == 1) {
    ChangeParametric(
        {"JHs", "JTz", "JSHGam", "JSHSiA", "JSHSiB"},
        [](auto& v, float g, auto& grid, auto& spec, Stored& s, std::array<float, 9>& par, int& npar) {
          float hs = v[0], tz = v[1], alpha = 0, wp = 0;
          int st = 0;
          ZUSPEV(2, kGrid, grid, spec, hs, tz, alpha, wp, 0.0f, v[2], v[3], v[4], g, st);
          // Entry 8 is carried over from the old row, so the next change picks the same set of
          // fields again.
          par = {static_cast<float>(kGrid), v[0], v[1], wp, alpha, v[2], v[3], v[4], s.par[8]};
          npar = 9;
        },
        STATUS);
  } else {
    ChangeParametric(
        {"JAlp", "JOmP", "JSAGam", "JSASiA", "JSASiB"},
        [](auto& v, float g, auto& grid, auto& spec, Stored& s, std::array<float, 9>& par, int& npar) {
          float hs = 0, tz = 0, alpha = v[0], wp = v[1];
          int st = 0;
          ZUSPEV(12, kGrid, grid, spec, hs, tz, alpha, wp, 0.0f, v[2], v[3], v[4], g, st);
          // The typed order is alpha, then peak frequency, but the row holds the frequency in
          // entry 3 and alpha in entry 4. Both branches share this layout, so readers of the row
          // need not know which one wrote it.
          par = {static_cast<float>(kGrid), hs, tz, v[1], v[0], v[2], v[3], v[4], s.par[8]};
          npar = 9;
        },
        STATUS);
  }
}

void CHAUSR(int& STATUS) {
  STATUS = 0;
  ScopedDirectory common(1);
  Chars<8> name;
  Stored s;
  if (!Begin(name, s, STATUS)) return;
  // One more than the room tells a list that is too long.
  std::array<float, kGrid + 1> frq{}, dens{};
  int32_t nf = 0, nd = 0;
  int st = 0;
  XSGRVC("Freq", frq, kGrid + 1, nf, st);
  // Tested ahead of st so that a list that is too long gets its own message, whatever status the
  // read gave. With room for 202 values, a count of 202 is enough to show it.
  if (nf > kGrid) {
    MSGPUT("Maximum number of frequencies is: $$$");
    MSGINT(kGrid);
    MSGPUT("This number has been exceeded. Change of");
    MSGPUT("wave spectrum $$$$$$$$ is terminated");
    MSGCHR(name.trimmed());
    MSGUSE(2);
    STATUS = 1;
    return;
  }
  if (st != 0) {
    STATUS = 1;
    return;
  }
  XSGRVC("Dens", dens, kGrid + 1, nd, st);
  if (st != 0 || nd > kGrid) {
    STATUS = 1;
    return;
  }
  // A point needs both a frequency and a density, so 10 frequencies with 8 densities leave 8
  // points and the last two frequencies are dropped.
  const int n = std::min(nf, nd);
  if (n <= 0) {
    MSGPUT("All wave frequencies removed");
    MSGPUT("The wave spectrum is not changed");
    MSGUSE(2);
    STATUS = 1;
    return;
  }
  if (!ValuesUsable({{"a frequency", std::span<const float>(frq.data(), U(n))},
                     {"a density", std::span<const float>(dens.data(), U(n))}})) {
    MSGPUT("The wave spectrum is not changed");
    MSGUSE(2);
    STATUS = 1;
    return;
  }
  std::array<int32_t, kGrid + 1> perm{};
  // Densities move together with their frequencies. The sort has to come before the grid is laid,
  // because the grid ends are taken from the first and last sorted entries.
  ZUSRTF(1, n, frq, dens, perm);
  std::array<float, kGrid> grid{}, on{};
  ZULINS(frq[U(n - 1)], frq[0], grid, kGrid);
  // The interpolated grid serves only to integrate the moments that give Hs and Tz. What is stored
  // at the end are the user's own n points, not the 201 grid values.
  ZUGRDT(n, kGrid, frq, dens, grid, on);
  float m0 = 0, m1 = 0, m2 = 0, m4 = 0, hs = 0, tz = 0, eps = 0;
  ZUGRDI(kGrid, grid, grid, on, m0, m1, m2, m4, hs, tz, eps);
  // Entry 0 is the number of user points here, and CHAWSP fetches the points only when it is at
  // least 1.
  std::array<float, 9> par{static_cast<float>(n), hs, tz};
  int npar = 3;
  ZUAFUN("PUT", name.view(), s.type.span(), s.text.span(), s.scl, npar, par, st);
  ZUPFUA(name.view(), n, frq, dens, st);
}

void CHAU2D(int& STATUS) {
  STATUS = 0;
  ScopedDirectory common(1);
  Chars<8> name;
  float rot = 0.0f;
  int st = 0;
  XSGTXT("Name", name.span(), st);
  if (st == 0) XSGREA("Rot", rot, st);
  if (st != 0) {
    STATUS = 1;
    return;
  }
  const std::span<const respstat::Fld> f = respstat::Fields("CHAU2D", {"DWC.NAM", "DWC.DIR", "DWC.WFD"});
  // An empty field list counts as a missing spectrum, which also keeps f[0] from being used when
  // there is none.
  const int rec = f.empty() ? -1 : respstat::FindKey(f[0], name.view(), 8);
  if (rec < 0) {
    MSGPUT("Directional wave spectrum named $$$$$$$$ does not exist");
    MSGCHR(name.trimmed());
    MSGPUT("No Directional wave spectrum data fetched");
    MSGUSE(2);
    STATUS = -1;
    return;
  }
  if (respstat::Count(f[2], rec) < 1) return;
  std::vector<float> dir = respstat::Reals(f[1], rec, 360);
  for (float& d : dir) {
    // Turned headings are kept in [0, 360) degrees, whichever way they turn.
    float deg = d * 57.295776f - rot;
    deg = std::fmod(deg, 360.0f);
    if (deg < 0.0f) deg += 360.0f;
    // Needed for rounding: a tiny negative angle such as -0.000001 plus 360 becomes exactly 360 in
    // single precision, and this line brings it to 0.
    if (deg >= 360.0f) deg -= 360.0f;
    d = deg * 0.017453292f;
  }
  respstat::WriteReals(f[1], rec, dir, true);
}

void CHAWSP(std::string_view ACTION, int& STATUS) {
  STATUS = 0;
  // Besides the codes XSTEST accepts, an action whose last three characters are "Upd" goes
  // through. The max keeps the start position at 0 for actions shorter than three characters.
  if (XSTEST("UPD", ACTION) == 0 &&
      PaddedTrim(ACTION).substr(std::max<std::size_t>(PaddedTrim(ACTION).size(), 3) - 3) != "Upd") {
    return;
  }
  ScopedDirectory common(1);
  Chars<8> name;
  int st = 0;
  XSGTXT("Name", name.span(), st);
  if (st != 0) {
    STATUS = 1;
    return;
  }
  Stored s;
  // The directional spectra are searched first, and the ordinary ones only if the name is not
  // found there.
  ZUADWC("GET", name.view(), s.type.span(), s.text.span(), s.scl, s.npar, s.par, st);
  if (st != 0) {
    // The failed search may have changed npar, so the room is set back before the second read.
    s.npar = 9;
    ZUAFUN("GET", name.view(), s.type.span(), s.text.span(), s.scl, s.npar, s.par, st);
  }
  if (st != 0) {
    MSGPUT("Change wave spectrum: Wave spectrum");
    MSGADD(1, name.trimmed());
    MSGADD(1, "does not exists or is not supported by the");
    MSGADD(1, "command.");
    MSGUSE(2);
    XSNTRY(1);
    STATUS = 1;
    return;
  }
  int shape = 0;
  for (int i = 0; i < 8; ++i) {
    if (s.type == kShapes[U(i)].type) shape = i + 1;
  }
  if (shape == 0) {
    STATUS = 1;
    return;
  }
  const std::array<float, 9>& p = s.par;
  const bool hsTz = shape == 2 && p[8] == 1.0f;
  bool ok = true;
  for (int i = 0; i < 8; ++i) {
    // Once one call has failed, ok short-circuits the remaining ones, and the same holds for the
    // steps below. STATUS is set from ok at the very end.
    ok = ok && State(i + 1 == shape ? "SetAppState" : "ClrAppState", kShapes[U(i)].state);
  }
  if (shape == 2) {
    ok = ok && State("SetAppState", hsTz ? "JonHsTz" : "JonOmega") &&
         State("ClrAppState", hsTz ? "JonOmega" : "JonHsTz");
  } else {
    // Both JONSWAP groups are switched on when another shape is shown.
    ok = ok && State("SetAppState", "JonHsTz") && State("SetAppState", "JonOmega");
  }
  const auto put = [&](std::string_view key, float v) {
    if (!ok) return;
    int e = 0;
    XSPREA(key, v, e);
    ok = e == 0;
  };
  if (ok) {
    XSPTXT("Descr", PaddedTrim(s.text.view().substr(0, 72)), st);
    ok = st == 0;
  }
  if (ok) {
    XSPALT("SpcTyp", kShapes[U(shape - 1)].text, st);
    ok = st == 0;
  }
  switch (shape) {
    case 1: put("GHs", p[1]), put("GTz", p[2]), put("GSL", p[4]), put("GSN", p[5]); break;
    case 2:
      if (ok) {
        XSPALT("SHsAl", hsTz ? "Hs Tz" : "Alpha OmegaP", st);
        ok = st == 0;
      }
      if (hsTz) {
        put("JHs", p[1]), put("JTz", p[2]), put("JSHGam", p[5]), put("JSHSiA", p[6]), put("JSHSiB", p[7]);
      } else {
        put("JAlp", p[4]), put("JOmP", p[3]), put("JSAGam", p[5]), put("JSASiA", p[6]), put("JSASiB", p[7]);
      }
      break;
    case 3: put("PHs", p[1]), put("PTz", p[2]); break;
    case 4:
      // No points are fetched for a row that says it has none; the two lists in the dialog are
      // then left alone.
      if (ok && p[0] >= 1.0f) {
        std::array<float, kGrid> frq{}, dens{};
        int n = 0;
        ZUGFUA(name.view(), n, frq, dens, st);
        int32_t nput = 0;
        if (st == 0) XSPRVC("Freq", frq, n, nput, st);
        if (st == 0) XSPRVC("Dens", dens, n, nput, st);
        ok = st == 0;
      }
      break;
    // The turn is relative to the headings as stored, so the field starts from zero. Leaving an
    // earlier angle there would turn them again on the next change.
    case 5: put("Rot", 0.0f); break;
    case 6: put("THs", p[1]), put("TTp", p[4]); break;
    case 7:
      put("OHHss", p[3]), put("OHTps", p[4]), put("OHShs", p[5]), put("OHHsw", p[6]), put("OHTpw", p[7]),
          put("OHShw", p[8]);
      break;
    // Only shape 8, ISSC, gets here, since 0 has already returned.
    default: put("IHs", p[1]), put("IT1", p[2]); break;
  }
  if (!ok) STATUS = 1;
}

void RsInstallWaveSpectrumChanges(RsComputations& c) {
  c.CHAWSP = CHAWSP;
  c.CHAGAM = CHAGAM;
  c.CHAJON = CHAJON;
  c.CHAPMS = CHAPMS;
  c.CHATOR = CHATOR;
  c.CHAOCH = CHAOCH;
  c.CHAUSR = CHAUSR;
  c.CHAU2D = CHAU2D;
  c.CHAISS = CHAISS;
}

}  // namespace korvel
