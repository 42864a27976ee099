#include "envfat/sncmd.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "envfat/display_points.h"
#include "envfat/sncurve.h"
#include "envfat/valuecheck.h"
#include "foundation/callbyname/callbyname.h"
#include "foundation/messages/msg.h"
#include "foundation/numerics/value_limits.h"
#include "foundation/state/module_state.h"
#include "foundation/text/chars.h"
#include "foundation/text/padded.h"
#include "foundation/text/str.h"
#include "qb/src/accessors.h"
#include "qb/src/fieldname.h"
#include "qb/src/jcon.h"
#include "qb/src/keylookup.h"
#include "qb/src/names.h"
#include "qb/src/records.h"
#include "ui/xs.h"

namespace korvel {
namespace {

constexpr float kTiny = 1.1754945e-38f;
constexpr std::array<std::string_view, 10> kParNames{"M0", "S0",    "logN0", "logA0", "M1",
                                                     "S1", "logN1", "logA1", "M2",    "logA2"};
// The positions of SNC.PAR shown in the dialogs (0-based).
constexpr std::array<int, 7> kShown{0, 1, 2, 3, 4, 6, 8};

struct WorkingCopy {
  Chars<16> name;
  Chars<72> text{"NONE"};
  Chars<72> type{"USER"};
  Chars<20> second{"Arbitrary tail"}, third{"Aligned with second"};
  std::array<float, 10> par{3, 0, 7, 0, 5, 0, 0, 0, 0, 0};
  std::array<float, 3> thi{};
  float sd = 0.0f;
  float meanLogK0 = 0.0f;
};

WorkingCopy& Copy() { return ModuleState<WorkingCopy, Lifetime::Model, ResetLayer::Environment>::Get(); }

struct Snc {
  int tab = 0, nam = 0, txt = 0, typ = 0, opt = 0, par = 0, thi = 0, slk = 0;
  bool hasSlk = false;
};

Snc Resolve() {
  Snc f;
  int kind = 0, ierr = 0;
  for (auto [name, id] : {std::pair{"SNC.NAM", &f.nam},
                          {"SNC.TXT", &f.txt},
                          {"SNC.TYP", &f.typ},
                          {"SNC.OPT", &f.opt},
                          {"SNC.PAR", &f.par},
                          {"SNC.THI", &f.thi}})
    QBGTID(name, f.tab, *id, kind, ierr);
  int slkTab = 0;
  QBGTID("SNC.SLK", slkTab, f.slk, kind, ierr);
  f.hasSlk = ierr == 0;
  return f;
}

int Find(const Snc& f, std::string_view name) {
  int pos = 0, iarec = JNOADR;
  QBKCH1(f.tab, f.nam, Chars<16>(name), pos, iarec);
  return iarec;
}

std::string Upper(std::string_view t) {
  std::string s(t);
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// "USER" -> "User".
std::string Capitalised(std::string_view t) {
  std::string s(PaddedTrim(t));
  for (size_t i = 1; i < s.size(); ++i) s[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(s[i])));
  return s;
}

bool Offered(const Snc& f) {
  int sw = 0;
  ZUSTSW("GET", sw);
  return sw == 1 && f.hasSlk;
}

std::string Prefix(std::string_view type) {
  const std::string_view t = PaddedTrim(type);
  return t == "LOGA" ? "A" : t == "STOCHASTIC" ? "S" : "";
}

bool Failed(int& STATUS) {
  if (STATUS == 0) return false;
  STATUS = 1;
  return true;
}

// The thicknesses of a correction lie above 0 and its exponent between 0
// and 1 (a standard T curve fixes the exponent); each value out of range
// adds its line to the message. False when one is out of range.
bool ThicknessInRange(const std::array<float, 3>& thi, bool standard) {
  bool ok = true;
  if (thi[0] <= 0.0f) {
    ZuPutOutOfRange("The reference thickness", thi[0], "it must be above 0");
    ok = false;
  }
  if (standard) return ok;
  if (thi[1] <= 0.0f) {
    ZuPutOutOfRange("The cut-off thickness", thi[1], "it must be above 0");
    ok = false;
  }
  if (thi[2] <= 0.0f || thi[2] >= 1.0f) {
    ZuPutOutOfRange("The thickness exponent", thi[2], "it must lie between 0 and 1");
    ok = false;
  }
  return ok;
}

void Illegal(std::string_view routine, std::string_view action) {
  MSGPUT("Callback to S/R " + std::string(routine) + " is illegal. Action code:");
  MSGPUT(action);
  MSGUSE(5);
}

void LoadRow(const Snc& f, int iarec) {
  WorkingCopy& w = Copy();
  int nch = 72;
  QBFC1(JGET, f.tab, iarec, f.txt, w.text.span(), nch);
  nch = 72;
  QBFC1(JGET, f.tab, iarec, f.typ, w.type.span(), nch);
  std::array<char, 40> opts;
  opts.fill(' ');
  int nval = 2;
  nch = 20;
  QBFCA1(JGET, f.tab, iarec, f.opt, opts, 2, nval, nch, 20);
  w.second = std::string_view(opts.data(), 20);
  w.third = std::string_view(opts.data() + 20, 20);
  nval = 10;
  QBFRA1(JGET, f.tab, iarec, f.par, w.par, 10, nval);
  nval = 3;
  QBFRA1(JGET, f.tab, iarec, f.thi, w.thi, 3, nval);
  w.sd = 0.0f;
  if (f.hasSlk) QBFR1(JGET, f.tab, iarec, f.slk, w.sd);
}

void PutValue(std::string_view ident, float v, int& STATUS) {
  if (v > kTiny) {
    XSPREA(ident, v, STATUS);
  } else {
    XSPUND(ident, STATUS);
  }
}

bool Held(std::string_view ident) { return XSTEST("IDENT", ident) != 0; }

void Refresh(std::string_view code, int& STATUS) {
  const Snc f = Resolve();
  const bool offered = Offered(f);
  WorkingCopy& w = Copy();
  bool none = false;
  if (code != "Cre+SNC+Upd") {
    Chars<16> name;
    XSGTXT("Name", name.span(), STATUS);
    if (STATUS == 1) {
      none = true;
      STATUS = 0;
    } else if (STATUS != 0) {
      STATUS = 1;
      return;
    } else {
      const int iarec = Find(f, name.view());
      if (iarec == JNOADR) {
        STATUS = 1;
        return;
      }
      w.name = name.view();
      LoadRow(f, iarec);
    }
  } else {
    w = WorkingCopy{};
    if (offered) w.type = "STOCHASTIC";
  }
  if (!none) w.meanLogK0 = w.par[3] + 2.0f * w.sd;
  for (std::string_view ident : {"Stochastic", "Uncertainty"}) {
    if (!Held(ident)) continue;
    XSPVAL(ident, offered ? -1 : 0, STATUS);
    if (Failed(STATUS)) return;
  }
  // The change dialog opening before a curve is chosen has nothing to
  // show yet; it opens all the same (a failed open would keep it shut in
  // line mode). A pick without a name is a failure.
  if (none) {
    STATUS = code == "Cha+SNC+Upd" ? 0 : 1;
    return;
  }
  XSPTXT("Descr", w.text.view(), STATUS);
  if (Held("ADescr") && STATUS == 0) XSPTXT("ADescr", w.text.view(), STATUS);
  if (offered && STATUS == 0) XSPTXT("SDescr", w.text.view(), STATUS);
  if (STATUS == 0) XSPALT("Curvtype", Capitalised(w.type.view()), STATUS);
  for (std::string_view p : {"", "A", "S"}) {
    if (p == "S" && !offered) continue;
    if (STATUS == 0) XSPALT(std::string(p) + "Dir2segm", w.second.view(), STATUS);
    if (STATUS == 0) XSPALT(std::string(p) + "Dir3segm", w.third.view(), STATUS);
  }
  if (Failed(STATUS)) return;
  for (int k : kShown) {
    const std::string name(kParNames[static_cast<size_t>(k)]);
    const float v = w.par[static_cast<size_t>(k)];
    for (const std::string& ident : {name, "A" + name}) {
      if (Held(ident)) PutValue(ident, v, STATUS);
      if (Failed(STATUS)) return;
    }
    if (!offered) continue;
    if (k == 1) {
      PutValue("SlogK0", w.meanLogK0, STATUS);
    } else {
      PutValue("S" + name, v, STATUS);
    }
    if (Failed(STATUS)) return;
  }
  PutValue("logN1h", w.par[6], STATUS);
  if (STATUS == 0) PutValue("AlogN1h", w.par[6], STATUS);
  if (offered && STATUS == 0) PutValue("SlogN1h", w.par[6], STATUS);
  if (offered && STATUS == 0) XSPREA("SSdlK0", w.sd, STATUS);
  if (offered && STATUS == 0) XSPREA("USdlK0", w.sd, STATUS);
  Failed(STATUS);
}

// A real of the dialog; 0 when its get fails.
float GetOrZero(std::string_view ident) {
  float v = 0.0f;
  int st = 0;
  XSGREA(ident, v, st);
  return st == 0 ? v : 0.0f;
}

void WriteRow(const Snc& f, int iarec, bool withName) {
  WorkingCopy& w = Copy();
  int nch = 16;
  if (withName) QBFC1(JPUT, f.tab, iarec, f.nam, w.name.span(), nch);
  nch = 72;
  QBFC1(JPUT, f.tab, iarec, f.txt, w.text.span(), nch);
  Chars<72> type(Upper(w.type.view()));
  nch = 72;
  QBFC1(JPUT, f.tab, iarec, f.typ, type.span(), nch);
  std::array<char, 40> opts{};
  std::copy_n(w.second.view().begin(), 20, opts.begin());
  std::copy_n(w.third.view().begin(), 20, opts.begin() + 20);
  int nval = 2;
  nch = 20;
  QBFCA1(JPUT, f.tab, iarec, f.opt, opts, 2, nval, nch, 20);
  nval = 10;
  QBFRA1(JPUT, f.tab, iarec, f.par, w.par, 10, nval);
  nval = 3;
  QBFRA1(JPUT, f.tab, iarec, f.thi, w.thi, 3, nval);
}

// The lists that name the model's curves are filled again after the
// callback, so that a dialog opened later offers a curve just made and no
// longer one just deleted.
void CurveListsChanged() {
  for (const char* ident : {"SNCurve", "SNCuser", "SNCrvAll"}) {
    int st = 0;
    XSPINT(ident, 1, st);
  }
}

void Confirm(std::string_view name, bool create) {
  CurveListsChanged();
  MSGPUT("SN-curve");
  MSGADD(1, PaddedTrim(name));
  MSGADD(1, create ? "created" : "modified");
  MSGUSE(0);
}

// The curve as the create or change dialog gives it.
struct DialogCurve {
  Chars<16> name;
  // The curve type, upper case and trimmed.
  std::string type;
  Chars<72> descr;
  Chars<20> second, third;
  std::array<float, 10> par{};
  float sd = 0.0f;
};

// The type of the stored curve at EXISTING, trimmed ("" without one).
std::string StoredType(const Snc& f, int existing) {
  if (existing == JNOADR) return {};
  Chars<72> t;
  int nch = 72;
  QBFC1(JGET, f.tab, existing, f.typ, t.span(), nch);
  return std::string(PaddedTrim(t.view()));
}

// A created curve needs a name no curve of the model has. True when the
// create is refused.
bool RefuseTakenName(bool create, const std::string& storedType, std::string_view name, int& STATUS) {
  if (!create || (storedType != "USER" && storedType != "LOGA" && storedType != "STOCHASTIC")) return false;
  MSGPUT("SN curve");
  MSGADD(1, PaddedTrim(name));
  MSGADD(1, "exists. Names must be unique.");
  MSGADD(1, "SN curve is NOT created.");
  MSGUSE(2);
  STATUS = 1;
  return true;
}

// Stochastic and uncertainty curves only while the stochastic switch is on.
// True when the curve is refused.
bool RefuseStochasticWhenOff(const std::string& type, int& STATUS) {
  int sw = 0;
  ZUSTSW("GET", sw);
  if ((type != "STOCHASTIC" && type != "UNCERTAINTY") || sw != 0) return false;
  MSGPUT("Stochastic curves are currently not allowed");
  MSGUSE(2);
  XSNTRY(1);
  STATUS = 1;
  return true;
}

// An uncertainty makes the stored curve stochastic with the standard
// deviation of the dialog; nothing else of the curve changes.
void AcceptUncertainty(const Snc& f, int existing, Chars<16>& name, bool create, int& STATUS) {
  float sd = 0.0f;
  XSGREA("USdlK0", sd, STATUS);
  if (Failed(STATUS)) return;
  if (existing == JNOADR) {
    STATUS = 1;
    return;
  }
  Chars<72> stochastic("STOCHASTIC");
  int nch = 72;
  QBFC1(JPUT, f.tab, existing, f.typ, stochastic.span(), nch);
  if (f.hasSlk) QBFR1(JPUT, f.tab, existing, f.slk, sd);
  Confirm(name.view(), create);
  if (!create) RTNCTX("SNMCSN", name.span());
}

// The description and the choices of the second and third segment, from
// the items of the curve's type. False when a choice cannot be read.
bool ReadDescriptionAndTails(DialogCurve& c, int& STATUS) {
  const bool stochastic = c.type == "STOCHASTIC";
  int st = 0;
  // Each curve type has a description item of its own in the dialog, so
  // that the items of the types not chosen cannot stand in for it; a LogA
  // description falls back on "Descr" in a dialog without "ADescr".
  const std::string_view descrIdent = stochastic ? "SDescr" : c.type == "LOGA" && Held("ADescr") ? "ADescr" : "Descr";
  XSGTXT(descrIdent, c.descr.span(), st);
  if (st != 0) c.descr = "";
  const std::string p = Prefix(c.type);
  XSGALT(p + "Dir2segm", c.second.span(), STATUS);
  if (Failed(STATUS)) return false;
  XSGALT(p + "Dir3segm", c.third.span(), STATUS);
  if (Failed(STATUS)) return false;
  // The third-segment choice belongs to an arbitrary second segment only;
  // with any other second segment the curve has no third segment of its
  // own, whatever the dialog kept from an earlier curve.
  if (PaddedTrim(c.second.view()) != "Arbitrary tail") c.third = "Aligned with second";
  return true;
}

// Library curves come with the program. True when the curve is refused.
bool RefuseLibraryType(const std::string& type, int& STATUS) {
  if (type.substr(0, std::min<size_t>(7, type.size())) != "LIBRARY") return false;
  MSGPUT("Library curves may not be created by the user");
  MSGUSE(2);
  XSNTRY(1);
  STATUS = 1;
  return true;
}

// The parameters the dialog shows for the curve's type, over those of the
// working copy; a horizontal third segment takes its logN1 from its item.
void ReadParameters(DialogCurve& c) {
  const bool stochastic = c.type == "STOCHASTIC";
  const std::string p = Prefix(c.type);
  c.par = Copy().par;
  for (int k : kShown) {
    const std::string ident = k == 1 && stochastic ? "SlogK0" : p + std::string(kParNames[static_cast<size_t>(k)]);
    if (Held(ident)) c.par[static_cast<size_t>(k)] = GetOrZero(ident);
  }
  if (PaddedTrim(c.third.view()) == "Horisontal tail") c.par[6] = GetOrZero(p + "logN1h");
  c.sd = stochastic ? GetOrZero("SSdlK0") : 0.0f;
}

// The slopes and logN1 that the tail choices fix.
void ApplyTailChoices(DialogCurve& c) {
  float& m0 = c.par[0];
  float& m1 = c.par[4];
  float& logN1 = c.par[6];
  float& m2 = c.par[8];
  const std::string_view sec = PaddedTrim(c.second.view());
  const std::string_view thr = PaddedTrim(c.third.view());
  if (sec == "Default tail") {
    m1 = 2.0f * m0 - 1.0f, logN1 = 0.0f, m2 = 0.0f;
  } else if (sec == "Aligned with first") {
    m1 = m0, logN1 = 0.0f, m2 = 0.0f;
  } else if (sec == "Horisontal tail") {
    m1 = 0.0f, logN1 = 0.0f, m2 = 0.0f;
  } else if (thr == "Aligned with second") {
    // The third segment continues the second: the curve has two segments,
    // stored as the library's curves store theirs. A slope M2 = M1 without
    // the stress where the segments meet would give a third segment that
    // meets the second nowhere, a curve no damage can be computed with.
    logN1 = 0.0f, m2 = 0.0f;
  } else if (thr == "Horisontal tail") {
    m2 = 0.0f;
  }
}

// Checks the parameters; every failed check adds its line to one message.
// A LogA curve gets its S0 from logA0 on the way, which the S0 check then
// tries. The number of failed checks.
int CountInconsistentParameters(DialogCurve& c, float logK0) {
  const bool stochastic = c.type == "STOCHASTIC";
  const float m0 = c.par[0];
  float& s0 = c.par[1];
  const float logN0 = c.par[2];
  const float logA0 = c.par[3];
  const float m1 = c.par[4];
  const float logN1 = c.par[6];
  const float m2 = c.par[8];
  int failed = 0;
  auto fail = [&](std::string_view line, std::string_view what, float value) {
    MSGPUT(line);
    if (!what.empty()) MSGCHR(what);
    MSGREA(value);
    ++failed;
  };
  // A value that is not a finite number (typed as NaN, or too large for
  // the curve's single precision, as 1e308) gives no curve at all: it is
  // named, and the checks below are left to the finite values.
  const std::array<std::pair<const char*, float>, 8> given{{{"m0", m0},
                                                            {"S0", s0},
                                                            {"logN0", logN0},
                                                            {"logA0", logA0},
                                                            {"M1", m1},
                                                            {"logN1", logN1},
                                                            {"M2", m2},
                                                            {"log(K0)", stochastic ? logK0 : 0.0f}}};
  for (const auto& [what, value] : given) {
    if (!std::isfinite(value)) {
      MSGPUT(std::string("The value of ") + what + " is not a finite number: it must be a number a curve can have");
      ++failed;
    }
  }
  if (failed > 0) return failed;
  // The slope of the first segment: below 1 no fatigue damage follows
  // from the curve (a negative slope would make small stresses the worst).
  if (m0 < 1.0f) {
    ZuPutOutOfRange("The slope m0", m0, "it must be 1 or more");
    ++failed;
  }
  if (stochastic && logK0 <= 0.0f) fail("Non-consistent value of  log(K0) = $$$$$$G$$$", "", logK0);
  if (c.type == "LOGA") {
    if (logA0 <= 0.0f) fail("Non-consistent value of $$$$$$$$ = $$$$$$G$$$", "logA0", logA0);
    if (logA0 > 0.0f && m0 > 0.0f) s0 = std::pow(10.0f, (logA0 - logN0) / m0);
  }
  if ((c.type == "USER" || c.type == "LOGA") && s0 <= 0.0f) {
    fail("Non-consistent value of $$$$$$$$ = $$$$$$G$$$", "S0", s0);
  }
  if (logN0 <= 0.0f) fail("Non-consistent value of $$$$$$$$ = $$$$$$G$$$", "logN0", logN0);
  // The later segments' values are 0 where a segment has none; below 0
  // they are no value a curve can have.
  if (logN1 < 0.0f) fail("Non-consistent value of $$$$$$$$ = $$$$$$G$$$ < 0", "logN1", logN1);
  if (m1 < 0.0f) fail("Non-consistent value of $$$$$$$$ = $$$$$$G$$$ < 0", "M1", m1);
  if (m2 < 0.0f) fail("Non-consistent value of $$$$$$$$ = $$$$$$G$$$ < 0", "M2", m2);
  if (logN1 > 0.0f && logN1 <= logN0) fail("Non-consistent value of $$$$$$$$ = $$$$$$G$$$ <= logN0", "logN1", logN1);
  if (m1 > 0.0f && m1 < m0) fail("Non-consistent value of $$$$$$$$ = $$$$$$G$$$ <= m0", "M1", m1);
  if (m2 > 0.0f && m2 < m1) fail("Non-consistent value of $$$$$$$$ = $$$$$$G$$$ <= m1", "M2", m2);
  // A third segment, sloped or horizontal, begins where the second ends, at
  // logN1: without it the segments would not meet.
  const std::string_view thr = PaddedTrim(c.third.view());
  if (PaddedTrim(c.second.view()) == "Arbitrary tail" && (thr == "Arbitrary tail" || thr == "Horisontal tail") &&
      logN1 <= 0.0f) {
    MSGPUT("The third segment does not meet the second: logN1");
    MSGADD(1, "= " + StrFromFloat(logN1) + " must lie above logN0 = " + StrFromFloat(logN0) + ",");
    MSGADD(1, "as the third segment begins at logN1.");
    ++failed;
  }
  return failed;
}

// The derived parameters and the corners of the curve as it is drawn (the
// stochastic mean curve with them) lie within what the damage sums and the
// graph can hold: log values of 300 give cycles of 1E+300, which neither
// can. Each value beyond adds its line to the message. False when one is.
bool CurveWithinLimits(const DialogCurve& c) {
  bool ok = true;
  for (std::size_t k = 0; k < c.par.size(); ++k) {
    if (IsUsableValue(c.par[k])) continue;
    PutUnusableValue(kParNames[k], c.par[k]);
    ok = false;
  }
  if (!ok) return false;
  std::vector<SnPoint> points = ZuSnCurvePoints(c.par);
  if (c.type == "STOCHASTIC" && c.sd > 0.0f) {
    const std::vector<SnPoint> mean = ZuSnMeanPoints(points, c.sd, c.par[0]);
    points.insert(points.end(), mean.begin(), mean.end());
  }
  for (const SnPoint& p : points) {
    if (IsUsableValue(p.stress) && IsUsableValue(p.cycles)) continue;
    PutUnusableValue(IsUsableValue(p.stress) ? "the number of cycles N of the curve" : "the stress S of the curve",
                     IsUsableValue(p.stress) ? p.cycles : p.stress);
    return false;
  }
  return true;
}

void RefuseInconsistent(std::string_view name, bool create, int& STATUS) {
  MSGPUT("SN-curve");
  MSGADD(1, PaddedTrim(name));
  MSGADD(1, create ? "is NOT created" : "is NOT modified");
  MSGUSE(2);
  STATUS = 1;
}

// logA0 (or S0 of a stochastic curve) and the parameters of the second and
// third segment that follow from the given ones.
void DeriveSegmentParameters(DialogCurve& c, float logK0) {
  std::array<float, 10>& par = c.par;
  const float m0 = par[0];
  float& s0 = par[1];
  const float logN0 = par[2];
  float& logA0 = par[3];
  const float m1 = par[4];
  const float logN1 = par[6];
  const float m2 = par[8];
  if (c.type == "STOCHASTIC") {
    logA0 = logK0 - 2.0f * c.sd;
    s0 = std::pow(10.0f, (logA0 - logN0) / m0);
  } else if (c.type != "LOGA") {
    logA0 = m0 * std::log10(s0) + logN0;
  }
  const float lgS0 = s0 > 0.0f ? std::log10(s0) : 0.0f;
  par[7] = m1 > 0.0f && s0 > 0.0f ? logA0 + (m1 - m0) * lgS0 : 0.0f;
  par[5] = logN1 > 0.0f && s0 > 0.0f && m1 > 0.0f ? std::pow(10.0f, lgS0 - (logN1 - logN0) / m1) : 0.0f;
  par[9] = m2 > 0.0f && par[5] > 0.0f ? par[7] + (m2 - m1) * std::log10(par[5]) : 0.0f;
}

// The accepted curve becomes the working copy.
void TakeIntoWorkingCopy(const DialogCurve& c, bool create, float logK0) {
  WorkingCopy& w = Copy();
  // A create starts from a fresh copy: a curve loaded in the change dialog
  // lends it neither its thickness correction nor its name.
  if (create) w.thi = {};
  w.name = c.name.view();
  w.text = c.descr.view();
  w.type = c.type;
  w.second = c.second.view();
  w.third = c.third.view();
  w.par = c.par;
  w.sd = c.sd;
  w.meanLogK0 = c.type == "STOCHASTIC" ? logK0 : w.meanLogK0;
}

// Writes the working copy into the curve at EXISTING, or into a new row for
// a create. False (with the message) when no row can be made.
bool StoreWorkingCopy(const Snc& f, bool create, int existing, std::string_view name, int& STATUS) {
  int iarec = existing;
  if (create) {
    int status = 0;
    QBRECN(f.tab, iarec, status);
    if (status != 0) {
      MSGPUT("Cannot establish SN-curve");
      MSGADD(1, PaddedTrim(name));
      MSGADD(1, "status");
      MSGADI(1, status);
      MSGUSE(2);
      STATUS = 1;
      return false;
    }
  }
  WriteRow(f, iarec, create);
  if (f.hasSlk) QBFR1(JPUT, f.tab, iarec, f.slk, Copy().sd);
  return true;
}

void Accept(bool create, int& STATUS) {
  const Snc f = Resolve();
  DialogCurve c;
  XSGTXT("Name", c.name.span(), STATUS);
  if (Failed(STATUS)) return;
  Chars<72> alternative;
  XSGALT("Curvtype", alternative.span(), STATUS);
  if (Failed(STATUS)) return;
  c.type = std::string(PaddedTrim(Upper(alternative.view())));
  const int existing = Find(f, c.name.view());
  if (RefuseTakenName(create, StoredType(f, existing), c.name.view(), STATUS)) return;
  if (RefuseStochasticWhenOff(c.type, STATUS)) return;
  if (c.type == "UNCERTAINTY") {
    AcceptUncertainty(f, existing, c.name, create, STATUS);
    return;
  }
  if (!ReadDescriptionAndTails(c, STATUS)) return;
  if (RefuseLibraryType(c.type, STATUS)) return;
  ReadParameters(c);
  ApplyTailChoices(c);
  // A stochastic curve's dialog gives log(K0) in the place of S0.
  const float logK0 = c.par[1];
  if (CountInconsistentParameters(c, logK0) > 0) {
    RefuseInconsistent(c.name.view(), create, STATUS);
    return;
  }
  DeriveSegmentParameters(c, logK0);
  if (!CurveWithinLimits(c)) {
    RefuseInconsistent(c.name.view(), create, STATUS);
    return;
  }
  // A name taken by a curve of another kind (a library curve) is refused
  // here, with the words of the taken-name refusal; a change needs a curve.
  if (create && existing != JNOADR) {
    RefuseTakenName(true, "USER", c.name.view(), STATUS);
    return;
  }
  if (!create && existing == JNOADR) {
    MSGPUT("SN curve");
    MSGADD(1, PaddedTrim(c.name.view()));
    MSGADD(1, "does not exist. SN curve is NOT modified.");
    MSGUSE(2);
    STATUS = 1;
    return;
  }
  TakeIntoWorkingCopy(c, create, logK0);
  if (!StoreWorkingCopy(f, create, existing, c.name.view(), STATUS)) return;
  Confirm(c.name.view(), create);
  if (!create) RTNCTX("SNMCSN", c.name.span());
}

std::string_view Classify(const std::array<float, 3>& thi) {
  if (std::fabs(thi[2]) < 0.001f) return "None";
  if (std::fabs(thi[2] - 0.25f) < 0.001f && std::fabs(thi[0] - thi[1]) < 0.001f * thi[0]) return "Standard T curve";
  return "Arbitrary";
}

}  // namespace

void ZUCSNC(std::string_view ACTION, int& STATUS) {
  STATUS = 0;
  const std::string_view code = PaddedTrim(ACTION);
  if (code == "Cre+SNC+Upd" || code == "Cha+SNC+Upd" || code == "Cha+SNC+Nam+Upd") {
    Refresh(code, STATUS);
  } else if (code == "Cre+SNC+Acc" || code == "Cha+SNC+Acc") {
    Accept(code == "Cre+SNC+Acc", STATUS);
  } else {
    Illegal("ZUCSNC", ACTION);
    STATUS = 1;
  }
}

void ZUDLSN(std::string_view ACTION, int& STATUS) {
  STATUS = 0;
  const std::string_view code = PaddedTrim(ACTION);
  if (code == "Del+SNC+Upd") {
    XSPUND("Name", STATUS);
    Failed(STATUS);
  } else if (code == "Del+SNC+Acc") {
    std::string names(1000 * 16, ' ');
    int32_t got = 0;
    XSGTVC("Name", names, 1000, got, STATUS, 16);
    if (STATUS == -3) STATUS = 0;
    if (Failed(STATUS)) return;
    const Snc f = Resolve();
    for (int i = 0; i < got; ++i) {
      Chars<16> name(std::string_view(names).substr(static_cast<size_t>(16 * i), 16));
      const int iarec = Find(f, name.view());
      if (iarec == JNOADR) continue;
      // The dialog lists the user curves only; a library curve named in a
      // command line is kept.
      Chars<72> t;
      int nch = 72;
      QBFC1(JGET, f.tab, iarec, f.typ, t.span(), nch);
      if (t.view().substr(0, 7) == "LIBRARY") continue;
      RTNCTX("SNMDSN", name.span());
      QBDELR(f.tab, iarec);
      CurveListsChanged();
      MSGPUT("SN-curve");
      MSGADD(1, PaddedTrim(name.view()));
      MSGADD(1, "deleted");
      MSGUSE(0);
    }
  } else {
    Illegal("ZUDLSN", ACTION);
    STATUS = 1;
  }
}

void ZUASNT(std::string_view ACTION, int& STATUS) {
  STATUS = 0;
  const std::string_view code = PaddedTrim(ACTION);
  if (code == "Ass+SNT+Upd") {
    Chars<16> name;
    XSGTXT("Name", name.span(), STATUS);
    if (STATUS < 0) {
      STATUS = 1;
      return;
    }
    std::array<float, 3> thi{};
    if (STATUS == 0) {
      ZUTSNC("GET", name.view(), thi, STATUS);
      if (Failed(STATUS)) return;
    }
    STATUS = 0;
    XSPALT("Tcorr", Classify(thi), STATUS);
    if (STATUS == 0) PutValue("ThickRef", thi[0], STATUS);
    if (STATUS == 0) PutValue("ThickCut", thi[1], STATUS);
    if (STATUS == 0) PutValue("Exponent", thi[2], STATUS);
    if (STATUS == 0) PutValue("ThickRefStdT", thi[0], STATUS);
    Failed(STATUS);
  } else if (code == "Ass+SNT+Acc") {
    Chars<16> name;
    Chars<20> choice;
    XSGTXT("Name", name.span(), STATUS);
    if (Failed(STATUS)) return;
    XSGALT("Tcorr", choice.span(), STATUS);
    if (Failed(STATUS)) return;
    const std::string_view c = PaddedTrim(choice.view());
    std::array<float, 3> thi{};
    if (c == "Standard T curve") {
      XSGREA("ThickRefStdT", thi[0], STATUS);
      thi[1] = thi[0];
      thi[2] = 0.25f;
    } else if (c != "None") {
      XSGREA("ThickRef", thi[0], STATUS);
      if (STATUS == 0) XSGREA("ThickCut", thi[1], STATUS);
      if (STATUS == 0) XSGREA("Exponent", thi[2], STATUS);
    }
    if (Failed(STATUS)) return;
    if (c != "None" && !ThicknessInRange(thi, c == "Standard T curve")) {
      MSGPUT("The thickness correction of SN-curve");
      MSGADD(1, PaddedTrim(name.view()));
      MSGADD(1, "is NOT assigned");
      MSGUSE(2);
      STATUS = 1;
      return;
    }
    ZUTSNC("PUT", name.view(), thi, STATUS);
    if (Failed(STATUS)) return;
    MSGPUT(c == "None" ? "No thickness correction" : "Thickness correction");
    MSGADD(1, "assigned to SN-curve");
    MSGADD(1, PaddedTrim(name.view()));
    MSGUSE(0);
  } else {
    Illegal("ZUASNT", ACTION);
    STATUS = 1;
  }
}

void ResetSnCommandState() { ModuleState<WorkingCopy, Lifetime::Model, ResetLayer::Environment>::Reset(); }

}  // namespace korvel
