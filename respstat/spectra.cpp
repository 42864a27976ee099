// Creation of wave spectra in the common data set. The parametric shapes
// share one frame: the 201-point grid of the current body's frequency range,
// the name and description, then one spectrum per period of the range, of
// the scatter diagram or the single one given; each shape differs only in
// its dialog items, its words and its density kernel.
#include "respstat/spectra.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>
#include <cmath>

#include "envfat/funtab.h"
#include "envfat/gengamma.h"
#include "foundation/numerics/constants.h"
#include "foundation/numerics/value_limits.h"
#include "envfat/grids.h"
#include "envfat/dirspec.h"
#include "envfat/lists.h"
#include "envfat/spectra.h"
#include "envfat/earthquake.h"
#include "envfat/wavestat.h"
#include "foundation/messages/msg.h"
#include "foundation/text/chars.h"
#include "foundation/text/padded.h"
#include "modeldir/records.h"
#include "qb/src/settings.h"
#include "qb/src/store.h"
#include "respstat/callbacks.h"
#include "respstat/rows.h"
#include "ui/xs.h"

namespace korvel {
namespace {

constexpr int kGrid = 201;
constexpr int kMaxSeaStates = 25;

std::size_t U(int i) { return static_cast<std::size_t>(i); }

// The element of a per-data-set real array for directory DIR.
float DataSetReal(std::string_view key, int dir, float fallback) {
  std::array<float, 1> v{fallback};
  int n = 1, ierr = 0;
  HBGERA(key, 1, std::max(dir, 1), n, v, ierr);
  return (ierr < 0 || n < 1) ? fallback : v[0];
}

// A real of the dialog; false, reported, when it cannot be read or is not
// a value the spectra can be computed and drawn with.
bool ReadReal(std::string_view ident, float& value) {
  int st = 0;
  XSGREA(ident, value, st);
  if (st != 0) return false;
  if (IsUsableValue(value)) return true;
  PutUnusableValue(ident, value);
  MSGPUT("No wave spectra are made");
  MSGUSE(2);
  return false;
}

std::string Pretty(float x, int digits) {
  std::array<char, 16> text{};
  text.fill(' ');
  int lout = 0;
  RTOCHR(x, "Left", "Pretty", digits, text, 16, lout);
  return std::string(PaddedTrim(std::string_view(text.data(), text.size())));
}

void Taken(std::string_view name) {
  MSGPUT("Cannot create wave spectrum $$$$$$$$");
  MSGCHR(PaddedTrim(name));
  MSGADD(2, "The name has already been used.");
  MSGUSE(2);
}

bool Exists(std::string_view name) { return ZUEXIS("FUN.NAM", "", name); }

void Store(std::string_view name, std::string_view type, std::string_view text1, int npar, std::span<float> par, int n,
           std::span<const float> frq, std::span<const float> dens) {
  Chars<16> t(type);
  const std::string all = std::string(Chars<72>(text1).view()) +
                          std::string(Chars<72>("Angular Frequency (rad/s)").view()) +
                          std::string(Chars<72>("Energy density ((l**2)*s)").view());
  Chars<216> text(all);
  std::array<int32_t, 2> scl{1, 1};
  int st = 0;
  ZUAFUN("PUT", name, t.span(), text.span(), scl, npar, par, st);
  ZUPFUA(name, n, frq, dens, st);
}

// Hs and Tz of N tabulated (frequency, density) pairs, ascending: the
// densities interpolated linearly onto 201 equal steps from the first to the
// last frequency, integrated by the trapezoidal rule.
void TableHeightAndPeriod(int n, std::span<const float> frq, std::span<const float> dens, float& hs, float& tz) {
  std::array<float, kGrid> grid{}, on{};
  ZULINS(frq[U(n - 1)], frq[0], grid, kGrid);
  ZUGRDT(n, kGrid, frq, dens, grid, on);
  float m0 = 0, m1 = 0, m2 = 0, m4 = 0, eps = 0;
  ZUGRDI(kGrid, grid, grid, on, m0, m1, m2, m4, hs, tz, eps);
}

// What one parametric shape reads and how it fills its densities.
struct Kernel {
  float hs = 1.0f, t = 0.0f;           // in: height and period parameter
  float a = 0.0f, b = 0.0f, c = 0.0f;  // in: L, N or gamma, sigma A, sigma B
  float g = 9.81f;                     // gravity
  std::array<float, 9> par{};          // out
  int npar = 0;                        // out
  float v1 = 0.0f, v2 = 0.0f;          // out: the values the single message shows
};

struct Shape {
  const char* title;      // in the messages
  const char* type;       // FUN.TYP
  const char* textWord;   // ": Tz = "
  const char* blankWord;  // "Tz ="
  const char* rangeWord;  // "(Tz ="
  const char* rangeCheck1;
  const char* rangeCheck2;
  const char* single1;  // "with Hs ="
  const char* single2;  // "and Tz ="
  // Dialog items: range (min, max, increment), scatter diagram, single (Hs,
  // T) and up to three extras per mode.
  std::array<const char*, 3> range;
  const char* diagram;
  std::array<const char*, 2> one;
  std::array<std::array<const char*, 3>, 3> extras;  // per mode 1..3
  bool hsIsAlpha = false;                            // JONSWAP alpha omegaP: the "height" is alpha
  void (*fill)(Kernel& k, std::span<const float> grid, std::span<float> spec);
};

void FillPm(Kernel& k, std::span<const float> grid, std::span<float> spec) {
  float hs = k.hs, tz = k.t, alpha = 0.0f, wp = 0.0f;
  int st = 0;
  ZUSPEV(1, kGrid, grid, spec, hs, tz, alpha, wp, 0.0f, 1.0f, 0.07f, 0.09f, k.g, st);
  k.par = {static_cast<float>(kGrid), k.hs, k.t, wp};
  k.npar = 4;
  k.v1 = k.hs;
  k.v2 = k.t;
}
void FillIssc(Kernel& k, std::span<const float> grid, std::span<float> spec) {
  float hs = k.hs, t1 = k.t, alpha = 0.0f, wp = 0.0f;
  int st = 0;
  ZUSPEV(4, kGrid, grid, spec, hs, t1, alpha, wp, 0.0f, 1.0f, 0.07f, 0.09f, k.g, st);
  k.par = {static_cast<float>(kGrid), k.hs, k.t, wp};
  k.npar = 4;
  k.v1 = k.hs;
  k.v2 = k.t;
}
void FillTorsethaugen(Kernel& k, std::span<const float> grid, std::span<float> spec) {
  float hs = k.hs, period = k.t, alpha = 0.0f, wp = kSingleTwoPi / k.t;
  int st = 0;
  ZUSPEV(3, kGrid, grid, spec, hs, period, alpha, wp, 0.0f, 1.0f, 0.07f, 0.09f, k.g, st);
  k.par = {static_cast<float>(kGrid), k.hs, period, kSingleTwoPi / k.t, k.t};
  k.npar = 5;
  k.v1 = k.hs;
  k.v2 = period;
}
void FillGamma(Kernel& k, std::span<const float> grid, std::span<float> spec) {
  int st = 0;
  ZUGGSP(kGrid, grid, k.hs, k.t, k.a, k.b, spec, st);
  k.par = {0.0f, k.hs, k.t, 0.0f, k.a, k.b};
  k.npar = 6;
  k.v1 = k.hs;
  k.v2 = k.t;
}
// JONSWAP given Hs and Tz (also from a scatter diagram).
void FillJonswapHsTz(Kernel& k, std::span<const float> grid, std::span<float> spec) {
  float hs = k.hs, tz = k.t, alpha = 0.0f, wp = 0.0f;
  int st = 0;
  ZUSPEV(2, kGrid, grid, spec, hs, tz, alpha, wp, 0.0f, k.a, k.b, k.c, k.g, st);
  k.par = {static_cast<float>(kGrid), k.hs, k.t, wp, alpha, k.a, k.b, k.c, 1.0f};
  k.npar = 9;
  k.v1 = k.hs;
  k.v2 = k.t;
}
// JONSWAP given alpha (in hs) and the peak frequency (in t).
void FillJonswapAlpha(Kernel& k, std::span<const float> grid, std::span<float> spec) {
  float hs = 0.0f, tz = 0.0f, alpha = k.hs, wp = k.t;
  int st = 0;
  ZUSPEV(12, kGrid, grid, spec, hs, tz, alpha, wp, 0.0f, k.a, k.b, k.c, k.g, st);
  k.par = {static_cast<float>(kGrid), hs, tz, k.t, k.hs, k.a, k.b, k.c, 2.0f};
  k.npar = 9;
  k.v1 = k.hs;
  k.v2 = k.t;
}

constexpr const char* kTzCheck1 = "Maximum Tz value must be greater or";
constexpr const char* kTzCheck2 = "equal to minimum Tz value specified";

const Shape kPm{"Pierson Moskowitz",
                "WAV-SPC-PM",
                ": Tz = ",
                "Tz =",
                "(Tz =",
                kTzCheck1,
                kTzCheck2,
                "with Hs =",
                "and Tz =",
                {"PTzMin", "PTzMax", "PInc"},
                "PSDNam",
                {"PHs", "PTz"},
                {},
                false,
                FillPm};
const Shape kIssc{"ISSC",
                  "WAV-SPC-ISSC",
                  ": T1 = ",
                  "T1 =",
                  "(T1 =",
                  "Maximum T1 value must be greater or",
                  "equal to minimum T1 value specified",
                  "with Hs =",
                  "and T1 =",
                  {"IT1Min", "IT1Max", "IInc"},
                  "ISDNam",
                  {"IHs", "IT1"},
                  {},
                  false,
                  FillIssc};
const Shape kTorsethaugen{"Torsethaugen",
                          "WAV-SPC-TH",
                          ": Tp = ",
                          "Tp =",
                          "(Tp =",
                          "Maximum Tp value must be greater or",
                          "equal to minimum Tp value specified",
                          "with Hs =",
                          "and Tz =",
                          {"TTpMin", "TTpMax", "TInc"},
                          "PSDNam",
                          {"THs", "TTp"},
                          {},
                          false,
                          FillTorsethaugen};
const Shape kGamma{"General Gamma",
                   "WAV-SPC-GAMMA",
                   ": Tz = ",
                   "Tz =",
                   "(Tz =",
                   kTzCheck1,
                   kTzCheck2,
                   "with Hs =",
                   "and Tz =",
                   {"GTzMin", "GTzMax", "GInc"},
                   "GSDNam",
                   {"GHs", "GTz"},
                   {{{"GFL", "GFN", nullptr}, {"GSDL", "GSDN", nullptr}, {"GSL", "GSN", nullptr}}},
                   false,
                   FillGamma};
const Shape kJonswapHsTz{
    "Jonswap",
    "WAV-SPC-JONSWAP",
    ": Tz = ",
    "Tz =",
    "(Tz =",
    kTzCheck1,
    kTzCheck2,
    "with Hs =",
    "and Tz =",
    {"JTzMin", "JTzMax", "JTInc"},
    "JSDNam",
    {"JHs", "JTz"},
    {{{"JFHGam", "JFHSiA", "JFHSiB"}, {"JSDGam", "JSDSiA", "JSDSiB"}, {"JSHGam", "JSHSiA", "JSHSiB"}}},
    false,
    FillJonswapHsTz};
const Shape kJonswapAlpha{
    "Jonswap",
    "WAV-SPC-JONSWAP",
    ": Omega P = ",
    "Omega P = ",
    "(OmegaP =",
    "Maximum peak frequency must be greater or",
    "equal to minimum peak frequency specified",
    "with Alpha =",
    "and OmegaP =",
    {"JOmPMin", "JOmPMax", "JAInc"},
    "JSDNam",
    {"JAlp", "JOmP"},
    {{{"JFAGam", "JFASiA", "JFASiB"}, {"JSDGam", "JSDSiA", "JSDSiB"}, {"JSAGam", "JSASiA", "JSASiB"}}},
    true,
    FillJonswapAlpha};

// The texts of a creation: the name (or prefix), the scatter diagram and
// the description.
struct CreateTexts {
  Chars<8> name, diagram;
  Chars<72> descr;
};

// The periods of the spectra to make, with the range they span and the
// height of a single spectrum.
struct SeaPeriods {
  std::array<float, kMaxSeaStates> periods{};
  int count = 0;
  float tmin = 0.0f, tmax = 0.0f, inc = 0.0f, hs = 1.0f;
};

// The name, diagram and description of the frame and the shape's extra
// parameters of the mode; false when one cannot be read.
bool ReadCreateFields(const Shape& s, int MODE, CreateTexts& tx, Kernel& k) {
  int st = 0;
  XSGTXT("Name", tx.name.span(), st);
  if (st != 0) return false;
  if (MODE == 2) {
    XSGTXT(s.diagram, tx.diagram.span(), st);
    if (st != 0) return false;
  }
  XSGTXT("Descr", tx.descr.span(), st);
  if (st != 0) return false;
  for (int e = 0; e < 3; ++e) {
    const char* ident = s.extras[U(MODE - 1)][U(e)];
    if (ident == nullptr) continue;
    float& target = e == 0 ? k.a : (e == 1 ? k.b : k.c);
    if (!ReadReal(ident, target)) return false;
  }
  return true;
}

// The periods of a range: from its minimum by its increment up to the
// first that reaches its maximum; false, reported, for a bad range.
bool RangePeriods(const Shape& s, SeaPeriods& p) {
  if (!ReadReal(s.range[0], p.tmin) || !ReadReal(s.range[1], p.tmax) || !ReadReal(s.range[2], p.inc)) return false;
  if (p.tmax < p.tmin) {
    MSGPUT(s.rangeCheck1);
    MSGPUT(s.rangeCheck2);
    MSGUSE(2);
    return false;
  }
  if (!(p.inc > 0.0f)) {
    MSGPUT("The increment must be greater than 0");
    MSGUSE(2);
    return false;
  }
  // T_k = min(Tmin + (k - 1) dT, Tmax) up to the first that reaches Tmax;
  // a range holds at most as many spectra as a scatter diagram has sea
  // states (PRINT LIMITATIONS states it), counted before any is made.
  for (p.count = 1;; ++p.count) {
    const float t = std::min(p.tmin + static_cast<float>(p.count - 1) * p.inc, p.tmax);
    if (!(t < p.tmax)) break;
    if (p.count > kMaxSeaStates) {
      MSGPUT("A range makes at most");
      MSGADI(1, kMaxSeaStates);
      MSGADD(1, "spectra: use a larger increment.");
      MSGPUT("No wave spectra are made");
      MSGUSE(2);
      return false;
    }
  }
  return true;
}

// The distinct periods of a scatter diagram; false, reported, when it has
// none or too many.
bool ScatterPeriods(const Chars<8>& diagram, float tolHs, float tolTz, SeaPeriods& p) {
  int nhs = 0, ntz = 0, st = 0;
  std::array<float, kMaxSeaStates * 25> hsList{}, prb{};
  std::array<float, 625> tzList{};
  ZUGWST(diagram.view(), 25, tolHs, tolTz, nhs, hsList, ntz, tzList, prb, st);
  if (st != 0 || ntz < 1) {
    MSGPUT("Wave scatter diagram");
    MSGADD(1, diagram.trimmed());
    MSGADD(1, "has no sea states. No wave spectra are made");
    MSGUSE(2);
    return false;
  }
  if (ntz > kMaxSeaStates || nhs > kMaxSeaStates) {
    MSGPUT("Wave scatter diagram");
    MSGADD(1, diagram.trimmed());
    MSGADD(1, "has more than 25 distinct Hs or Tz values. No wave spectra are made");
    MSGUSE(2);
    return false;
  }
  p.count = ntz;
  std::copy_n(tzList.begin(), ntz, p.periods.begin());
  p.tmin = p.periods[0];
  p.tmax = p.periods[U(ntz - 1)];
  return true;
}

// The message of a full range (modes 1 and 2); false, reported, when the
// running numbers do not fit after the prefix of plen characters.
bool AnnounceRange(const Shape& s, int MODE, bool jonswap, const CreateTexts& tx, const std::string& prefix, int plen,
                   const SeaPeriods& p) {
  // The running number must fit after the prefix.
  const int room = 8 - plen;
  int digits = 1;
  for (int v = p.count; v >= 10; v /= 10) ++digits;
  if (digits > room || plen == 0) {
    MSGPUT("Cannot create wave spectra: the name");
    MSGADD(1, tx.name.trimmed());
    MSGADD(1, plen == 0 ? "is blank" : "leaves no room for the number of spectra");
    MSGADI(1, p.count);
    MSGUSE(2);
    return false;
  }
  const std::string prefix4 = std::string(Chars<4>(prefix).view());
  MSGPUT(std::string("Creating full range of ") + s.title + " spectra");
  if (MODE == 1) {
    MSGADD(1, jonswap ? "named from" : "named");
    MSGPUT(jonswap ? prefix4 : "from");
    if (!jonswap) MSGADD(1, prefix4);
  } else {
    MSGADD(1, "using the scatter diagram");
    MSGADD(1, tx.diagram.trimmed());
    MSGADD(0, ". The spectra are named from");
    MSGADD(1, prefix4);
  }
  MSGADD(0, "1");
  MSGADD(1, s.rangeWord);
  MSGADD(1, Pretty(p.tmin, 6));
  MSGADD(0, ") to");
  MSGADD(1, prefix4);
  MSGADI(0, p.count);
  MSGADD(1, s.rangeWord);
  MSGADD(1, Pretty(p.tmax, 6));
  MSGADD(0, ")");
  MSGUSE(0);
  return true;
}

// The spectra made and stored, one for each period, skipping names taken;
// the name of the last one made.
std::string MakeSpectra(const Shape& s, int MODE, bool jonswap, const CreateTexts& tx, const std::string& prefix,
                        const SeaPeriods& p, Kernel& k, const std::array<float, kGrid>& grid,
                        std::array<float, kGrid>& spec) {
  std::string made;
  for (int i = 1; i <= p.count; ++i) {
    float t = p.tmin;
    if (MODE == 1) t = std::min(p.tmin + static_cast<float>(i - 1) * p.inc, p.tmax);
    if (MODE == 2) t = p.periods[U(i - 1)];
    std::string nm, text1;
    if (MODE == 3) {
      nm = std::string(tx.name.view());
      text1 = std::string(tx.descr.view());
    } else {
      nm = prefix + std::to_string(i);
      const std::string_view d = tx.descr.trimmed();
      text1 = d.empty() ? std::string(s.blankWord)
                        : std::string(tx.descr.view().substr(0, std::min<std::size_t>(25, d.size()))) + s.textWord;
      text1 = std::string(PaddedTrim(text1)) + " " + Pretty(t, 3);
    }
    if (Exists(nm)) {
      Taken(nm);
      continue;
    }
    k.hs = MODE == 3 ? p.hs : 1.0f;
    k.t = t;
    spec.fill(0.0f);
    s.fill(k, grid, spec);
    if (jonswap && MODE == 2) k.par[8] = 0.0f;
    Store(nm, s.type, text1, k.npar, k.par, kGrid, grid, spec);
    made = nm;
  }
  return made;
}

// The creation frame of the parametric shapes. JONSWAP marks its messages
// and its scatter parameterisation through JONSWAP.
void Create(const Shape& s, int MODE, bool jonswap, int& STATUS) {
  STATUS = 0;
  if (MODE < 1 || MODE > 3) {
    STATUS = 1;
    return;
  }
  ScopedDirectory kept;
  int current = 0;
  RSCURD(current);
  {
    int st = 0;
    RSSELD(1, st);
  }
  const float low = DataSetReal(settings::kLowerFreq.key, current, 0.1f);
  const float high = DataSetReal(settings::kUpperFreq.key, current, 1.0f);
  Kernel k;
  k.g = respstat::RealSetting(settings::kGravity.key, 9.81f);
  const float tolHs = respstat::RealSetting(settings::kToleranceHs.key, 0.01f);
  const float tolTz = respstat::RealSetting(settings::kToleranceTz.key, 0.01f);
  std::array<float, kGrid> grid{}, spec{};
  ZULINS(high, low, grid, kGrid);

  CreateTexts tx;
  if (!ReadCreateFields(s, MODE, tx, k)) {
    STATUS = 1;
    return;
  }
  // L and N of a General Gamma shape: only within their range have its
  // spectra the moments a response spectrum is computed from.
  if (s.fill == FillGamma && !ZuGammaShapeUsable(k.a, k.b)) {
    MSGPUT("General Gamma spectra with L =");
    MSGADD(1, Pretty(k.a, 6));
    MSGADD(1, "and N =");
    MSGADD(1, Pretty(k.b, 6));
    MSGADD(0, ":");
    ZuPutGammaShapeRange(k.b);
    MSGPUT("No wave spectra are made");
    MSGUSE(2);
    STATUS = 1;
    return;
  }
  const int plen = std::min<int>(4, static_cast<int>(tx.name.trimmed().size()));
  const std::string prefix(tx.name.view().substr(0, U(plen)));

  SeaPeriods p;
  bool ok = true;
  if (MODE == 1) {
    ok = RangePeriods(s, p);
  } else if (MODE == 2) {
    ok = ScatterPeriods(tx.diagram, tolHs, tolTz, p);
  } else {
    ok = ReadReal(s.one[0], p.hs) && ReadReal(s.one[1], p.tmin);
    p.count = 1;
  }
  if (!ok || (MODE != 3 && !AnnounceRange(s, MODE, jonswap, tx, prefix, plen, p))) {
    STATUS = 1;
    return;
  }

  const std::string made = MakeSpectra(s, MODE, jonswap, tx, prefix, p, k, grid, spec);
  if (MODE == 3 && !made.empty()) {
    MSGPUT(std::string("Created ") + s.title + " spectrum");
    MSGADD(1, PaddedTrim(made));
    MSGADD(1, s.single1);
    MSGADD(1, Pretty(k.v1, 6));
    MSGADD(1, s.single2);
    MSGADD(1, Pretty(k.v2, 6));
    MSGUSE(0);
  }
}

}  // namespace

void CREGAM(int MODE, int& STATUS) { Create(kGamma, MODE, false, STATUS); }
void CREPMS(int MODE, int& STATUS) { Create(kPm, MODE, false, STATUS); }
void CRETOR(int MODE, int& STATUS) {
  if (MODE == 2) {
    // No period of a sea state gives a peak period of this shape.
    MSGPUT("Torsethaugen spectra cannot be made from a scatter diagram");
    MSGUSE(2);
    STATUS = 1;
    return;
  }
  Create(kTorsethaugen, MODE, false, STATUS);
}
void CREISS(int MODE, int& STATUS) { Create(kIssc, MODE, false, STATUS); }
void CREJON(int MODE, int PARAM, int& STATUS) {
  Create(MODE != 2 && PARAM == 2 ? kJonswapAlpha : kJonswapHsTz, MODE, true, STATUS);
}

void CREUSR(int& STATUS) {
  STATUS = 0;
  ScopedDirectory common(1);
  Chars<8> name;
  int st = 0;
  XSGTXT("Name", name.span(), st);
  if (st != 0) {
    STATUS = 1;
    return;
  }
  if (Exists(name.view())) {
    Taken(name.view());
    STATUS = 1;
    return;
  }
  Chars<72> descr;
  XSGTXT("Descr", descr.span(), st);
  if (st != 0) {
    STATUS = 1;
    return;
  }
  std::array<float, kGrid> frq{}, dens{};
  int32_t nf = 0, nd = 0;
  XSGRVC("Freq", frq, kGrid, nf, st);
  if (st != 0) {
    STATUS = 1;
    return;
  }
  XSGRVC("Dens", dens, kGrid, nd, st);
  if (st != 0) {
    STATUS = 1;
    return;
  }
  // A density without its frequency has no place: the pairs given count.
  const int n = std::min(nf, nd);
  if (n <= 0) {
    MSGPUT("No wave frequencies specified");
    MSGPUT("The wave spectrum is not stored");
    MSGUSE(2);
    STATUS = 1;
    return;
  }
  if (!ValuesUsable({{"a frequency", std::span<const float>(frq.data(), U(n))},
                     {"a density", std::span<const float>(dens.data(), U(n))}})) {
    MSGPUT("The wave spectrum is not stored");
    MSGUSE(2);
    STATUS = 1;
    return;
  }
  std::array<int32_t, kGrid> perm{};
  ZUSRTF(1, n, frq, dens, perm);
  float hs = 0, tz = 0;
  TableHeightAndPeriod(n, frq, dens, hs, tz);
  std::array<float, 9> par{static_cast<float>(n), hs, tz};
  Store(name.view(), "WAV-SPC-USER", descr.view(), 3, par, n, frq, dens);
  MSGPUT("Created user defined wave spectrum:");
  MSGADD(1, name.trimmed());
  MSGUSE(0);
}

void CREOCH(int MODE, int& STATUS) {
  STATUS = 0;
  if (MODE != 3) {
    // Only a single spectrum has parameters of its two peaks.
    MSGPUT("Ochi-Hubble spectra are made one at a time (Single)");
    MSGUSE(2);
    STATUS = 1;
    return;
  }
  ScopedDirectory kept;
  int current = 0;
  RSCURD(current);
  {
    int st = 0;
    RSSELD(1, st);
  }
  std::array<float, kGrid> grid{}, spec{};
  ZULINS(DataSetReal(settings::kUpperFreq.key, current, 1.0f), DataSetReal(settings::kLowerFreq.key, current, 0.1f),
         grid, kGrid);
  Chars<8> name;
  Chars<72> descr;
  int st = 0;
  XSGTXT("Name", name.span(), st);
  if (st == 0) XSGTXT("Descr", descr.span(), st);
  std::array<float, 6> v{};
  constexpr std::array<const char*, 6> kIdents{"OHHss", "OHTps", "OHShs", "OHHsw", "OHTpw", "OHShw"};
  for (std::size_t i = 0; i < v.size() && st == 0; ++i) {
    if (!ReadReal(kIdents[i], v[i])) st = 1;
  }
  if (st != 0) {
    STATUS = 1;
    return;
  }
  if (Exists(name.view())) {
    Taken(name.view());
    return;
  }
  float hs = 0.0f, tz = 0.0f;
  ZUOHSP(kGrid, grid, v[0], v[1], v[2], v[3], v[4], v[5], hs, tz, spec, st);
  std::array<float, 9> par{static_cast<float>(kGrid), hs, tz, v[0], v[1], v[2], v[3], v[4], v[5]};
  Store(name.view(), "WAV-SPC-OCHIHUBB", descr.view(), 9, par, kGrid, grid, spec);
  MSGPUT("Created Ochi-Hubble spectrum");
  MSGADD(1, name.trimmed());
  MSGADD(1, "with Hs swell =");
  MSGADD(1, Pretty(v[0], 6));
  MSGADD(1, ", Tp swell =");
  MSGADD(1, Pretty(v[1], 6));
  MSGADD(1, ", Hs wind =");
  MSGADD(1, Pretty(v[3], 6));
  MSGADD(1, "and Tp wind =");
  MSGADD(1, Pretty(v[4], 6));
  MSGUSE(0);
}

void CREU2D(int& STATUS) {
  STATUS = 0;
  ScopedDirectory common(1);
  Chars<8> name;
  int st = 0;
  XSGTXT("Name", name.span(), st);
  if (st != 0) {
    STATUS = 1;
    return;
  }
  if (Exists(name.view())) {
    Taken(name.view());
    STATUS = 1;
    return;
  }
  Chars<72> descr;
  XSGTXT("Descr", descr.span(), st);
  if (st != 0) {
    STATUS = 1;
    return;
  }
  constexpr int kMax = 72360;
  std::vector<float> head(kMax), frq(kMax), dens(kMax);
  int32_t nh = 0, nf = 0, nd = 0;
  XSGRVC("Head", head, kMax, nh, st);
  if (st == 0) XSGRVC("Freq-2D", frq, kMax, nf, st);
  if (st == 0) XSGRVC("Dens-2D", dens, kMax, nd, st);
  if (st != 0) {
    STATUS = 1;
    return;
  }
  // Only complete triples count.
  const int n = std::min({nh, nf, nd});
  if (n <= 0) {
    MSGPUT("Density not given for any headings                  or frequencies");
    MSGPUT("The wave spectrum is not stored");
    MSGUSE(2);
    STATUS = 1;
    return;
  }
  const float tol = respstat::RealSetting(settings::kTolerDirDeg.key, 0.005f);
  std::vector<int32_t> idx(U(n));
  ZUMRGF(1, tol, n, std::span<float>(head.data(), U(n)), std::span<float>(frq.data(), U(n)),
         std::span<float>(dens.data(), U(n)), std::span<int32_t>(idx));
  Chars<16> type("WAV-SPC-US2D");
  const std::string all = std::string(descr.view()) + std::string(Chars<72>("Angular Frequency (rad/s)").view()) +
                          std::string(Chars<72>("Energy density ((l**2)*s)").view());
  Chars<216> text(all);
  std::array<int32_t, 2> scl{1, 1};
  // The heading groups: an entry more than the tolerance away from the
  // heading of the group before starts a new one.
  struct Group {
    int first, count;
    float heading;
  };
  std::vector<Group> groups;
  float h = -400.0f;
  for (int i = 0; i < n;) {
    if (!(std::fabs(h - head[U(i)]) > tol)) {
      ++i;  // within the heading of the group already made
      continue;
    }
    h = head[U(i)];
    int m = 0;
    while (i + m < n && std::fabs(head[U(i + m)] - h) <= tol) ++m;
    if (m > kGrid) {
      // More points than a tabulated function of one heading holds: refused
      // before anything is stored.
      MSGPUT("Cannot create wave spectrum $$$$$$$$");
      MSGCHR(name.trimmed());
      MSGPUT("A heading has more than 201 frequencies:");
      MSGADR(1, h, "Pretty", 6);
      MSGUSE(2);
      STATUS = 1;
      return;
    }
    groups.push_back({i, m, h});
    i += m;
  }
  for (const Group& g : groups) {
    const int stored = g.count;
    std::span<const float> gf(frq.data() + g.first, U(stored)), gd(dens.data() + g.first, U(stored));
    float hs = 0.0f, tz = 0.0f;
    TableHeightAndPeriod(stored, gf, gd, hs, tz);
    std::array<float, 9> par{static_cast<float>(stored), hs, tz};
    int npar = 3;
    ZUADWC("PUT", name.view(), type.span(), text.span(), scl, npar, par, st);
    ZUPDWF(name.view(), stored, g.heading, gf, gd, st);
  }
  MSGPUT("Created user defined 2D wave spectrum:");
  MSGADD(1, name.trimmed());
  MSGUSE(0);
}

void RsInstallWaveSpectra(RsComputations& c) {
  c.CREGAM = CREGAM;
  c.CREPMS = CREPMS;
  c.CRETOR = CRETOR;
  c.CREISS = CREISS;
  c.CREJON = CREJON;
  c.CREUSR = CREUSR;
  c.CREOCH = CREOCH;
  c.CREU2D = CREU2D;
}

}  // namespace korvel
