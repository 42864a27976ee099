// The transfer of one body: its body data, per-data-set settings, wave
// directions, first-order transfer functions of every family and the
// second-order transfer functions of each of its conditions.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "envfat/lists.h"
#include "foundation/messages/msg.h"
#include "foundation/numerics/constants.h"
#include "foundation/text/chars.h"
#include "foundation/text/padded.h"
#include "modeldir/records.h"
#include "qb/src/accessors.h"
#include "qb/src/jcon.h"
#include "qb/src/records.h"
#include "qb/src/settings.h"
#include "qb/src/store.h"
#include "resfile/records/compnames.h"
#include "resfile/records/gtxt.h"
#include "respstat/accessors.h"
#include "respstat/fields.h"
#include "respstat/fileread.h"
#include "respstat/matrices.h"
#include "respstat/rows.h"

namespace korvel {

namespace {

using respstat::ReadHydroRecord;

int Nint(float v) { return static_cast<int>(std::lround(v)); }

std::string Num(int v) {
  std::string s = std::to_string(v);
  return s.size() > 8 ? std::string(8, '*') : s;
}

// One heading: its number and value (radians), and its first-order result
// references with their frequencies, ascending by frequency.
struct Heading {
  int number = 0;
  float value = 0.0f;
  std::vector<std::pair<int, float>> refs;  // (result reference, frequency)
};

// The headings of the first-order result references, ascending by value.
// STATUS 1 when there are more than kHydroMaxHeadings distinct ones.
std::vector<Heading> Headings(int& STATUS) {
  STATUS = 0;
  std::vector<Heading> out;
  std::map<int, std::size_t> at;
  const int n = respstat::HydroRecordCount("WDRESREF");
  std::vector<float> buf;
  for (int r = 1; r <= n; ++r) {
    if (!ReadHydroRecord("WDRESREF", {r}, buf) || buf.size() < 7) continue;
    const int ng = Nint(buf[3]);
    // The first group of code 1: its number and value.
    int number = -1;
    float value = 0.0f;
    const int width = Nint(buf[2]) == 2 ? 5 : 3;
    for (int g = 0; g < ng && 4 + width * g + 2 < static_cast<int>(buf.size()); ++g) {
      const std::size_t w = static_cast<std::size_t>(4 + width * g);
      if (Nint(buf[w]) == 1) {
        number = Nint(buf[w + 1]);
        value = buf[w + 2];
        break;
      }
    }
    if (number < 0) continue;
    if (!at.contains(number)) {
      if (static_cast<int>(out.size()) >= kHydroMaxHeadings) {
        STATUS = 1;
        return out;
      }
      at[number] = out.size();
      out.push_back({number, value, {}});
    }
    // A first-order reference of one heading and one frequency.
    if (Nint(buf[2]) == 1 && ng == 2 && buf.size() >= 10) {
      if (Nint(buf[4]) == 1 && Nint(buf[7]) == 2) out[at[number]].refs.emplace_back(r, buf[9]);
    }
  }
  std::stable_sort(out.begin(), out.end(), [](const Heading& a, const Heading& b) { return a.value < b.value; });
  for (Heading& h : out) {
    std::stable_sort(h.refs.begin(), h.refs.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    if (h.refs.size() > static_cast<std::size_t>(kRsMaxFrequencies)) h.refs.resize(kRsMaxFrequencies);
  }
  return out;
}

// The values of one component of one item at one heading.
struct Curve {
  std::vector<float> frq, re, im;
};

// A transfer function's control row (made when absent) and its row of one
// direction and Froude number.
void Store(std::string_view name, std::string_view type, std::string_view descr, std::string_view unit, int cpx,
           float depth, float dirDeg, float froude, const Curve& c) {
  const auto f = respstat::Fields("TRABOD", {"TRC.NAM"});
  if (f.empty()) return;
  if (respstat::FindKey(f[0], name, 8) < 0) {
    Chars<16> t(type);
    Chars<216> text(std::string(Chars<72>(descr).view()) + std::string(Chars<72>("Angular Frequency (rad/s)").view()) +
                    std::string(unit));
    int32_t flag = cpx;
    float dep = depth;
    int st = 0;
    ACCTRC("PUT", name, t.span(), text.span(), 72, flag, dep, st);
    if (st != 0) return;
  }
  int n = static_cast<int>(c.frq.size()), st = 0;
  PUTTRD(name, dirDeg, froude, n, c.frq, c.re, c.im, st);
}

// A specific point "FKPT" + P of directory 1, made when it is missing.
void FluidPoint(int p, float x, float y, float z) {
  const ScopedDirectory kept(1);
  const auto f = respstat::Fields("TRABOD:SPP", {"SPP.NAM", "SPP.TXT", "SPP.PAR"});
  if (f.empty()) return;
  const std::string name = "FKPT" + Num(p);
  if (respstat::FindKey(f[0], name, 8) >= 0) return;
  const int rec = respstat::NewRecord(f[0]);
  if (rec < 0) return;
  Chars<8> key(name);
  Chars<72> text("Fluid kinematics reference point");
  int len = 8;
  QBFC1(JPUT, f[0].tab, rec, f[0].fld, key.span(), len);
  len = 72;
  QBFC1(JPUT, f[1].tab, rec, f[1].fld, text.span(), len);
  std::array<float, 3> xyz{x, y, z};
  int n = 3, nv = 3;
  QBFRA1(JPUT, f[2].tab, rec, f[2].fld, xyz, n, nv);
}

// The name, type, description and unit of component C (0-based) of a
// family's item.
struct Named {
  std::string name, descr, unit;
};

// One family of first-order records.
struct Family {
  std::string_view record;  // record type
  std::string_view type;    // transfer-function type word
  int components = 6;
  int flagWord = 3, firstWord = 4;  // flag word (0: none, real values) and first component word
  // The record of an item at a result reference; false when missing.
  std::function<bool(int cond, int item, int ref, std::vector<float>& buf)> read;
  // The item's names; false ends the items (its record is missing).
  std::function<bool(int cond, int item, int firstRef, std::vector<Named>& names)> item;
  bool hasItems = false;
};

const std::array<const char*, 6> kForceDescr{
    "First order excitation force in x-direction", "First order excitation force in y-direction",
    "First order excitation force in z-direction", "First order excitation moment about x-axis",
    "First order excitation moment about y-axis",  "First order excitation moment about z-axis"};
const std::array<const char*, 6> kMotionDescr{"Rigid body motion in x-direction", "Rigid body motion in y-direction",
                                              "Rigid body motion in z-direction", "Rigid body motion about x-axis",
                                              "Rigid body motion about y-axis",   "Rigid body motion about z-axis"};
const std::array<const char*, 6> kMotionNames{"SURGE", "SWAY", "HEAVE", "ROLL", "PITCH", "YAW"};
const std::array<const char*, 6> kDriftDescr{
    "Second order mean drift force in x-direction", "Second order mean drift force in y-direction",
    "Second order mean drift force in z-direction", "Second order mean drift moment about x-axis",
    "Second order mean drift moment about y-axis",  "Second order mean drift moment about z-axis"};
const std::array<const char*, 3> kHDriftDescr{"Second order horisontal mean drift force in x-direction",
                                              "Second order horisontal mean drift force in y-direction",
                                              "Second order horisontal mean drift moment about z-axis"};
const std::array<const char*, 6> kForceUnits{"Force", "Force", "Force", "Moment", "Moment", "Moment"};

std::string Padded(std::string_view s, std::size_t n) {
  std::string t(s.substr(0, std::min(s.size(), n)));
  t.resize(n, ' ');
  return t;
}

}  // namespace

// The description of a general response of result type T, component K,
// node or element N and section or strain point S.
std::string GRSNAM(int T, int K, int N, int S) {
  if (T < 1 || T > 7) return "General response variable";
  std::array<int, 1> comp{K};
  Chars<8> cmp;
  int ierr = 0;
  CMPNAM(T, 1, comp, cmp.span(), ierr, 8);
  const bool found = ierr == 0 && !cmp.trimmed().empty();
  const std::string c(cmp.trimmed());
  static constexpr std::array<const char*, 7> kPre{"Dis_", "Vel_", "Acc_", "", "", "", ""};
  static constexpr std::array<const char*, 7> kNone{"Disp_",   "Disp_",  "Disp_", "Stress_",
                                                    "Strain_", "Force_", "Force_"};
  std::string out = found ? std::string(kPre[static_cast<std::size_t>(T - 1)]) + c + "_"
                          : std::string(kNone[static_cast<std::size_t>(T - 1)]);
  if (T <= 3 || T == 7) return out + "Node_" + Num(N);
  if (T == 6) return out + "Element_" + Num(N) + "_Section_" + Num(S);
  return out + "Element_" + Num(N) + "_StrPt_" + Num(S);
}

namespace {

float Degrees(float rad) { return rad * 45.0f / 0.7853982f; }

// The body data of the first condition (WBODY), after the body number and
// a characteristic length of 1.
std::array<float, 31> BodyParameters(const HydroBodyEntry& BODY, std::vector<float>& buf) {
  std::array<float, 31> par{};
  par[0] = static_cast<float>(BODY.body);
  par[1] = 1.0f;
  const int first = BODY.conditions.empty() ? 0 : BODY.conditions.front();
  if (ReadHydroRecord("WBODY", {first}, buf)) {
    for (std::size_t k = 2; k <= 31; ++k) par[k - 1] = k < buf.size() ? buf[k] : 0.0f;
  }
  return par;
}

// The BOD record of the body: its name, text, the results file's date and
// text lines, and the body data with their names.
void StoreBodyRecord(std::string_view NAME, std::string_view TEXT, std::array<float, 31>& par) {
  static constexpr std::array<const char*, 31> kParNames{
      "BODY NUM", "CLENG", "BMASS", "WSAREA", "WPAREA", "VOL", "XCG", "YCG", "ZCG", "XCB", "YCB",
      "ZCB",      "XRB",   "YRB",   "ZRB",    "T11",    "T21", "T31", "T41", "T12", "T22", "T32",
      "T42",      "T13",   "T23",   "T33",    "T43",    "T14", "T24", "T34", "T44"};
  const auto f = respstat::Fields("TRABOD:BOD", {"BOD.NAM", "BOD.TXT", "BOD.DAT", "BOD.TEX", "BOD.PNM", "BOD.PAR"});
  if (f.empty()) return;
  const int rec = respstat::NewRecord(f[0]);
  if (rec < 0) return;
  Chars<16> key(NAME);
  Chars<72> text(TEXT);
  int len = 16;
  QBFC1(JPUT, f[0].tab, rec, f[0].fld, key.span(), len);
  len = 72;
  QBFC1(JPUT, f[1].tab, rec, f[1].fld, text.span(), len);
  auto lines = [&](std::string_view type, int maxlin, int keep, const respstat::Fld& fld) {
    std::vector<char> t(static_cast<std::size_t>(maxlin) * 72, ' ');
    Chars<72> nm;
    std::int32_t nname = 0, nline = 0, e = 0;
    GTXT73(type, std::array<std::int32_t, 1>{1}, 1, nm.span(), nname, maxlin, t, 72, nline, e);
    if (e != 0 || nline <= 0) return;
    int nv = std::min<int>(nline, keep), nch = 72;
    QBFCA1(JPUT, fld.tab, rec, fld.fld, std::span<char>(t.data(), static_cast<std::size_t>(72 * nv)), nv, nv, nch, 72);
  };
  lines("DATE", 4, 4, f[2]);
  lines("TEXT", 15, 4, f[3]);
  std::string names;
  for (const char* n : kParNames) names += Padded(n, 72);
  int nv = 31, nch = 72;
  QBFCA1(JPUT, f[4].tab, rec, f[4].fld, std::span<char>(names.data(), names.size()), 31, nv, nch, 72);
  int np = 31, npv = 31;
  QBFRA1(JPUT, f[5].tab, rec, f[5].fld, par, np, npv);
}

// One wave direction (degrees) for each heading, without spreading.
void StoreWaveDirections(const std::vector<Heading>& heads) {
  for (const Heading& h : heads) {
    Chars<72> text;
    Chars<8> sta("NONE");
    float prb = 0.0f;
    int st = 0;
    ACCFWD("PUT", Degrees(h.value), text.span(), prb, sta.span(), st);
  }
}

// The families of the body's own records: sectional forces, excitation
// forces, rigid motions and the two mean drift forces.
void AddBodyFamilies(int bodyNo, std::vector<Family>& families) {
  // 1 sectional forces
  families.push_back(
      {"W1SFORCE", "SECTIONAL-FORCE", 6, 4, 5,
       [](int cond, int s, int ref, std::vector<float>& b) {
         return ReadHydroRecord("W1SFORCE", {cond, s, ref}, b);
       },
       [bodyNo](int, int s, int, std::vector<Named>& names) {
         std::vector<float> b;
         if (!ReadHydroRecord("WSECTION", {bodyNo, s}, b)) return false;
         names.clear();
         for (int c = 1; c <= 6; ++c)
           names.push_back({"SECL" + Num(s) + std::to_string(c),
                            Padded(c <= 3 ? "Sectional force in section" : "Sectional moment in section", 28) + Num(s),
                            kForceUnits[static_cast<std::size_t>(c - 1)]});
         return true;
       },
       true});
  auto fixedNames = [](auto names, auto descr, auto units) {
    return [=](int, int, int, std::vector<Named>& out) {
      out.clear();
      for (std::size_t c = 0; c < names.size(); ++c) out.push_back({names[c], descr[c], units[c]});
      return true;
    };
  };
  families.push_back({"W1EXFORC", "EXCITATION-FORCE", 6, 3, 4,
                      [](int cond, int, int ref, std::vector<float>& b) {
                        return ReadHydroRecord("W1EXFORC", {cond, ref}, b);
                      },
                      fixedNames(std::vector<std::string>{"FORCE1", "FORCE2", "FORCE3", "FORCE4", "FORCE5", "FORCE6"},
                                 kForceDescr, kForceUnits),
                      false});
  families.push_back({"W1MOTION", "RIGID-MOTION", 6, 3, 4,
                      [](int cond, int, int ref, std::vector<float>& b) {
                        return ReadHydroRecord("W1MOTION", {cond, ref}, b);
                      },
                      fixedNames(kMotionNames, kMotionDescr,
                                 std::array<const char*, 6>{"Displacement", "Displacement", "Displacement",
                                                            "Angle (rad)", "Angle (rad)", "Angle (rad)"}),
                      false});
  families.push_back({"W2HDRIFT", "DRIFT-FORCE", 3, 0, 3,
                      [](int cond, int, int ref, std::vector<float>& b) {
                        return ReadHydroRecord("W2HDRIFT", {cond, ref}, b);
                      },
                      fixedNames(std::array<const char*, 3>{"HDRFT1", "HDRFT2", "HDRFT6"}, kHDriftDescr,
                                 std::array<const char*, 3>{"Force", "Force", "Moment"}),
                      false});
  families.push_back({"W2MDRIFT", "MEAN-DRIFT-FORCE", 6, 0, 3,
                      [](int cond, int, int ref, std::vector<float>& b) {
                        return ReadHydroRecord("W2MDRIFT", {cond, ref}, b);
                      },
                      fixedNames(std::vector<std::string>{"DRIFT1", "DRIFT2", "DRIFT3", "DRIFT4", "DRIFT5", "DRIFT6"},
                                 kDriftDescr, kForceUnits),
                      false});
}

// The families of points and panels: fluid kinematics (the point's
// coordinates kept in point), general responses and panel pressures.
void AddPointFamilies(std::array<float, 3>& point, std::vector<Family>& families) {
  families.push_back({"WFLUIDKN", "SEA-SURFACE-ELEV", 4, 3, 4,
                      [](int, int p, int ref, std::vector<float>& b) {
                        return ReadHydroRecord("WFLUIDKN", {ref, p}, b);
                      },
                      [&point](int, int p, int, std::vector<Named>& names) {
                        std::vector<float> b;
                        if (!ReadHydroRecord("WFKPOINT", {p}, b) || b.size() < 5) return false;
                        point = {b[2], b[3], b[4]};
                        FluidPoint(p, b[2], b[3], b[4]);
                        const std::string fk = "FKPT" + Num(p);
                        names.clear();
                        names.push_back({"PRES" + Num(p), Padded("Pressure calculated in point", 31) + fk, "Pressure"});
                        for (int c = 1; c <= 3; ++c)
                          names.push_back({"PVEL" + Num(p) + std::to_string(c),
                                           Padded("Particle velocity in point", 31) + fk, "Velocity"});
                        return true;
                      },
                      true});
  families.push_back({"WGRESPON", "GENERAL-RESPONSE", 1, 4, 9,
                      [](int cond, int r, int ref, std::vector<float>& b) {
                        return ReadHydroRecord("WGRESPON", {cond, r, ref}, b);
                      },
                      [](int cond, int r, int ref, std::vector<Named>& names) {
                        std::vector<float> b;
                        if (!ReadHydroRecord("WGRESPON", {cond, r, ref}, b) || b.size() < 9) return false;
                        names = {{"GRES" + Num(r), GRSNAM(Nint(b[6]), Nint(b[7]), Nint(b[5]), Nint(b[8])), " "}};
                        return true;
                      },
                      true});
  auto panel = [](int cond, int ref, int counter, std::vector<float>& b) {
    return ReadHydroRecord("W1PANPRE", {cond, ref, counter}, b) || ReadHydroRecord("WPANPRE", {cond, ref, counter}, b);
  };
  families.push_back(
      {"W1PANPRE", "PANEL-PRESSURE", 1, 5, 6,
       [=](int cond, int counter, int ref, std::vector<float>& b) { return panel(cond, ref, counter, b); },
       [=](int cond, int counter, int ref, std::vector<Named>& names) {
         std::vector<float> b;
         if (!panel(cond, ref, counter, b) || b.size() < 10) return false;
         const int pn = Nint(b[8]), part = Nint(b[9]);
         const std::string nm = pn < 1000 ? "PS" + Num(part).substr(0, 2) + "P" + Num(pn).substr(0, 3)
                                          : "P" + Num(part).substr(0, 1) + "P" + Num(pn).substr(0, 4);
         names = {{nm, "Pressure on panel " + Num(pn) + " on symmetry part " + Num(part), "Pressure"}};
         return true;
       },
       true});
}

// Whether the results file holds records of the family.
bool FamilyPresent(const Family& fam) {
  bool present = respstat::HydroRecordCount(fam.record) > 0;
  if (fam.record == "W1SFORCE") present = respstat::HydroRecordCount("WSECTION") > 0;
  if (fam.record == "WGRESPON") present = true;
  if (fam.record == "W1PANPRE") present = present || respstat::HydroRecordCount("WPANPRE") > 0;
  return present;
}

// The curves of every component of one item at one heading, frequency by
// frequency, widening the frequency range met; the complex flag of the last
// record read.
int ReadCurves(const Family& fam, int cond, int item, const Heading& h, std::vector<float>& buf, float& lower,
               float& upper, std::vector<Curve>& curves) {
  int cpx = 0;
  for (const auto& [ref, w] : h.refs) {
    if (!fam.read(cond, item, ref, buf)) continue;
    lower = std::min(lower, w);
    upper = std::max(upper, w);
    cpx = fam.flagWord > 0 && static_cast<std::size_t>(fam.flagWord) < buf.size()
              ? Nint(buf[static_cast<std::size_t>(fam.flagWord)])
              : 0;
    for (int c = 0; c < fam.components; ++c) {
      const std::size_t wr = static_cast<std::size_t>(cpx == 0 ? fam.firstWord + c : fam.firstWord + 2 * c);
      Curve& cv = curves[static_cast<std::size_t>(c)];
      cv.frq.push_back(w);
      cv.re.push_back(wr < buf.size() ? buf[wr] : 0.0f);
      cv.im.push_back(cpx != 0 && wr + 1 < buf.size() ? buf[wr + 1] : 0.0f);
    }
  }
  return cpx;
}

// The fixed settings of one body's transfer: the results file's constants
// and the condition and heading stored with each curve.
struct TransferAt {
  float G, RHO, DEPTH;
  float froude, dir;
};

// The transfer functions of one item's components; fluid kinematics above
// the sea bottom add the sea surface elevation from the pressure.
void StoreCurves(const Family& fam, const TransferAt& at, int item, const std::vector<Named>& names,
                 const std::array<float, 3>& point, int cpx, const std::vector<Curve>& curves) {
  for (int c = 0; c < fam.components && static_cast<std::size_t>(c) < names.size(); ++c) {
    const Named& n = names[static_cast<std::size_t>(c)];
    Store(n.name, fam.type, n.descr, n.unit, cpx, at.DEPTH, at.dir, at.froude, curves[static_cast<std::size_t>(c)]);
  }
  if (fam.record == "WFLUIDKN" && point[2] >= 0.0f) {
    Curve e = curves.front();
    for (float& v : e.re) v /= at.RHO * at.G;
    for (float& v : e.im) v /= at.RHO * at.G;
    Store("ELEV" + Num(item), "SEA-SURFACE-ELEV", Padded("Sea surface elevation in point ", 31) + "FKPT" + Num(item),
          "Elevation", cpx, at.DEPTH, at.dir, at.froude, e);
  }
}

// The transfer functions of one family at every condition and heading of
// the body, item by item.
void TransferFamily(const Family& fam, const HydroBodyEntry& BODY, const std::vector<Heading>& heads, float G,
                    float RHO, float DEPTH, float cleng, const std::array<float, 3>& point, std::vector<float>& buf,
                    float& lower, float& upper) {
  for (std::size_t j = 0; j < BODY.conditions.size(); ++j) {
    const int cond = BODY.conditions[j];
    const float froude = BODY.speeds[j] / std::sqrt(G * cleng);
    for (const Heading& h : heads) {
      if (h.refs.empty()) continue;
      const TransferAt at{G, RHO, DEPTH, froude, Degrees(h.value)};
      // Item numbers take at most three digits in the names.
      for (int item = 1; item <= 999; ++item) {
        std::vector<Named> names;
        if (fam.hasItems) {
          if (!fam.item(cond, item, h.refs.front().first, names)) break;
        } else {
          fam.item(cond, 0, 0, names);
        }
        std::vector<Curve> curves(static_cast<std::size_t>(fam.components));
        const int cpx = ReadCurves(fam, cond, item, h, buf, lower, upper, curves);
        if (!curves.front().frq.empty()) StoreCurves(fam, at, item, names, point, cpx, curves);
        if (!fam.hasItems) break;
      }
    }
  }
}

}  // namespace

void TRABOD(std::string_view NAME, std::string_view TEXT, const HydroBodyEntry& BODY, float G, float RHO, float DEPTH,
            int& STATUS) {
  STATUS = 0;
  const int d = respstat::CurrentDir();
  std::vector<float> buf;

  // Body data.
  std::array<float, 31> par = BodyParameters(BODY, buf);
  const float cleng = par[1];
  int ierr = 0;
  settings::kCharLengths.put(1, std::array<float, 1>{cleng}, d, ierr);
  const int nc = static_cast<int>(BODY.conditions.size());
  const int32_t fws = (nc == 1 && BODY.speeds.front() == 0.0f) ? -1 : nc;
  settings::kForwardSpeed.put(1, std::array<int32_t, 1>{fws}, d, ierr);
  StoreBodyRecord(NAME, TEXT, par);

  // Wave directions.
  int hst = 0;
  const std::vector<Heading> heads = Headings(hst);
  if (hst != 0) {
    MSGPUT("The results file holds more than $$$ wave headings.");
    MSGINT(kHydroMaxHeadings);
    MSGPUT("Body $$$$$$$$$$$$$$$$ is not transferred.");
    MSGCHR(NAME);
    MSGUSE(2);
    STATUS = hst;
    return;
  }
  StoreWaveDirections(heads);

  float lower = 1.0e8f, upper = 0.0f;

  // The families, in their processing order.
  std::vector<Family> families;
  std::array<float, 3> point{};
  AddBodyFamilies(BODY.body, families);
  AddPointFamilies(point, families);
  for (const Family& fam : families) {
    if (!FamilyPresent(fam)) continue;
    TransferFamily(fam, BODY, heads, G, RHO, DEPTH, cleng, point, buf, lower, upper);
  }

  for (std::size_t j = 0; j < BODY.conditions.size(); ++j) {
    const float froude = BODY.speeds[j] / std::sqrt(G * cleng);
    int st = 0;
    TRA2ND(froude, BODY.conditions[j], DEPTH, lower, upper, st);
    // Data of the file that the database did not take fail the body: its
    // transfer is not reported complete with data lost.
    if (st == kRs2ndNotStored) {
      STATUS = -1;
      return;
    }
  }
  settings::kLowerFreq.put(1, std::array<float, 1>{lower}, d, ierr);
  settings::kUpperFreq.put(1, std::array<float, 1>{upper}, d, ierr);
  STATUS = ierr < 0 ? ierr : 0;
}

namespace {

// One record of a second-order type of a body condition: its two
// directions and frequencies, and the real and imaginary parts of the six
// components.
struct SecondOrderEntry {
  float d1, d2, f1, f2;
  std::array<float, 12> v;
};

// The entries of the records of type RECORD of body condition COND, with
// the complex flag of the first (-1 when there is none); the frequencies
// widen LOWER and UPPER. False after its message on a fault of the file.
bool CollectEntries(const char* record, int COND, std::vector<SecondOrderEntry>& entries, int& cpx, float& LOWER,
                    float& UPPER, bool say = true) {
  constexpr float kDeg = 180.0f / kSinglePi;
  std::vector<float> rec, ref;
  const int n = respstat::HydroRecordCount(record);
  // The records are keyed by condition and second-order reference: walk
  // the references of the type's table.
  const int nref = respstat::HydroRecordCount("WDRESREF");
  for (int r = 1; n > 0 && r <= nref; ++r) {
    if (!ReadHydroRecord(record, {COND, r}, rec) || rec.size() < 4) continue;
    if (!ReadHydroRecord("WDRESREF", {r}, ref) || ref.size() < 4) return false;
    if (Nint(ref[2]) != 2) {
      if (!say) return false;
      MSGPUT("VKB file error: First order WDRESREF card");
      MSGPUT("referenced from second order response");
      MSGPUT("variable card:");
      MSGADD(1, record);
      MSGUSE(2);
      return false;
    }
    if (cpx == -1) cpx = Nint(rec[3]);
    SecondOrderEntry e{};
    const int ng = Nint(ref[3]);
    for (int g = 0; g < ng && 4 + 5 * g + 4 < static_cast<int>(ref.size()); ++g) {
      const std::size_t w = static_cast<std::size_t>(4 + 5 * g);
      if (Nint(ref[w]) == 1) {
        e.d1 = ref[w + 2] * kDeg;
        e.d2 = ref[w + 4] * kDeg;
      } else if (Nint(ref[w]) == 2) {
        e.f1 = ref[w + 2];
        e.f2 = ref[w + 4];
      }
    }
    LOWER = std::min({LOWER, e.f1, e.f2});
    UPPER = std::max({UPPER, e.f1, e.f2});
    const bool complex = Nint(rec[3]) == 1;
    for (std::size_t c = 0; c < 6; ++c) {
      const std::size_t wr = 4 + 2 * c;
      e.v[2 * c] = wr < rec.size() ? rec[wr] : 0.0f;
      e.v[2 * c + 1] = complex && wr + 1 < rec.size() ? rec[wr + 1] : 0.0f;
    }
    entries.push_back(e);
  }
  return true;
}

// The pairs of directions of ENTRIES in the order first met, two pairs
// being one when both directions agree within TOL, and each pair's entries;
// at most kRsMaxRows pairs (SKIPPED tells whether more were met).
struct DirectionPair {
  float d1, d2;
  std::vector<const SecondOrderEntry*> in;
};
std::vector<DirectionPair> GroupPairs(const std::vector<SecondOrderEntry>& entries, float tol, bool& skipped) {
  std::vector<DirectionPair> pairs;
  skipped = false;
  for (const SecondOrderEntry& e : entries) {
    auto it = std::find_if(pairs.begin(), pairs.end(), [&](const DirectionPair& p) {
      return std::abs(p.d1 - e.d1) <= tol && std::abs(p.d2 - e.d2) <= tol;
    });
    if (it == pairs.end()) {
      if (static_cast<int>(pairs.size()) >= kRsMaxRows) {
        skipped = true;
        continue;
      }
      pairs.push_back({e.d1, e.d2, {}});
    }
  }
  // Each entry joins the first pair it matches, as the table reads them.
  for (DirectionPair& p : pairs) {
    for (const SecondOrderEntry& e : entries) {
      if (std::abs(e.d1 - p.d1) <= tol && std::abs(e.d2 - p.d2) <= tol) p.in.push_back(&e);
    }
  }
  return pairs;
}

// The entries of one type, grouped by pair of directions (two pairs are
// one when both directions agree within TOL), stored for each of the six
// functions PREFIX1 to PREFIX6 at FROUDE.
// False when the database did not take them (after its messages).
bool StorePairs(const char* prefix, const std::vector<SecondOrderEntry>& entries, float tol, float FROUDE) {
  // The pairs of directions, in the order first met; those beyond the
  // table's capacity are skipped with a warning.
  bool pairsSkipped = false;
  std::vector<DirectionPair> pairs = GroupPairs(entries, tol, pairsSkipped);
  if (pairsSkipped) {
    MSGPUT("Internal buffer to small to contain all");
    MSGPUT("direction combinations for second order");
    MSGPUT("response variable");
    MSGADD(1, prefix);
    MSGADD(0, ". Some directions have been skipped.");
    MSGUSE(1);
  }
  for (DirectionPair& p : pairs) {
    if (static_cast<int>(p.in.size()) > kRsMax2ndValues) {
      p.in.resize(static_cast<std::size_t>(kRsMax2ndValues));
      MSGPUT("Internal buffer to small to contain all");
      MSGPUT("data for second order response variable");
      MSGADD(1, prefix);
      MSGPUT("for wave directions $$$$G$$$ $$$$G$$$");
      MSGREA(p.d1);
      MSGREA(p.d2);
      MSGADD(0, ". Some data has been skipped.");
      MSGUSE(1);
    }
    for (std::size_t c = 0; c < 6; ++c) {
      std::vector<float> f1, f2, re, im;
      for (const SecondOrderEntry* e : p.in) {
        f1.push_back(e->f1);
        f2.push_back(e->f2);
        re.push_back(e->v[2 * c]);
        im.push_back(e->v[2 * c + 1]);
      }
      int cnt = static_cast<int>(f1.size()), st = 0;
      PUT2TD(std::string(prefix) + std::to_string(c + 1), p.d1, p.d2, FROUDE, cnt, f1, f2, re, im, st);
      if (st != 0) return false;
    }
  }
  return true;
}

}  // namespace

void TRA2ND(float FROUDE, int COND, float DEPTH, float& LOWER, float& UPPER, int& STATUS) {
  STATUS = 0;
  struct Type {
    const char *record, *prefix, *type;
    std::array<const char*, 6> descr;
  };
  static const std::array<Type, 4> kTypes{{
      {"W2EXFDIF",
       "FRCDIF",
       "EXCIT-FOR-DIF",
       {"2nd order excit. force at diff. freq. in x-direc.", "2nd order excit. force at diff. freq. in y-direc.",
        "2nd order excit. force at diff. freq. in z-direc.", "2nd order excit. moment at diff.freq. about x-axis",
        "2nd order excit. moment at diff.freq. about y-axis", "2nd order excit. moment at diff.freq. about z-axis"}},
      {"W2EXFSUM",
       "FRCSUM",
       "EXCIT-FOR-SUM",
       {"2nd order excit. force at sum freq. in x-direc.", "2nd order excit. force at sum freq. in y-direc.",
        "2nd order excit. force at sum freq. in z-direc.", "2nd order excit. moment at sum freq. about x-axis",
        "2nd order excit. moment at sum freq. about y-axis", "2nd order excit. moment at sum freq. about z-axis"}},
      {"W2MOTDIF",
       "MOTDIF",
       "MOTION-DIF",
       {"2nd order motion at diff. freq. in x-direc.", "2nd order motion at diff. freq. in y-direc.",
        "2nd order motion at diff. freq. in z-direc.", "2nd order ang. motion at diff.freq. about x-axis",
        "2nd order ang. motion at diff.freq. about y-axis", "2nd order ang. motion at diff.freq. about z-axis"}},
      {"W2MOTSUM",
       "MOTSUM",
       "MOTION-SUM",
       {"2nd order motion at sum freq. in x-direc.", "2nd order motion at sum freq. in y-direc.",
        "2nd order motion at sum freq. in z-direc.", "2nd order ang. motion at sum freq. about x-axis",
        "2nd order ang. motion at sum freq. about y-axis", "2nd order ang. motion at sum freq. about z-axis"}},
  }};
  const float tol = respstat::RealSetting(settings::kTolerDirDeg.key, 0.005f);
  for (const Type& t : kTypes) {
    // One entry of the type's records of this condition.
    std::vector<SecondOrderEntry> entries;
    int cpx = -1;
    const bool failed = !CollectEntries(t.record, COND, entries, cpx, LOWER, UPPER);
    if (failed) {
      STATUS = -1;
      return;
    }
    // The control rows, also for a type without records.
    for (int c = 0; c < 6; ++c) {
      const std::string name = std::string(t.prefix) + std::to_string(c + 1);
      Chars<16> type(t.type);
      Chars<216> text(std::string(Chars<72>(t.descr[static_cast<std::size_t>(c)]).view()) +
                      std::string(Chars<72>("Angular Frequency (rad/s)").view()) + "Amplitude");
      int32_t flag = cpx;
      float dep = DEPTH;
      int st = 0;
      ACC2TC("PUT", name, type.span(), text.span(), 72, flag, dep, st);
      if (st != 0) {
        STATUS = kRs2ndNotStored;
        return;
      }
    }
    if (!StorePairs(t.prefix, entries, tol, FROUDE)) {
      STATUS = kRs2ndNotStored;
      return;
    }
  }
}

int64_t RsSecondOrderWords(int COND) {
  int64_t words = 0;
  for (const char* record : {"W2EXFDIF", "W2EXFSUM", "W2MOTDIF", "W2MOTSUM"}) {
    std::vector<SecondOrderEntry> entries;
    int cpx = -1;
    float lower = 0.0f, upper = 0.0f;
    // A fault of the file is TRA2ND's to report; nothing is counted for it.
    if (!CollectEntries(record, COND, entries, cpx, lower, upper, false)) break;
    if (entries.empty()) continue;
    const float tol = respstat::RealSetting(settings::kTolerDirDeg.key, 0.005f);
    bool skipped = false;
    for (const DirectionPair& p : GroupPairs(entries, tol, skipped)) {
      words += kRs2ndWordsPerPair +
               kRs2ndWordsPerValue * std::min<int64_t>(static_cast<int64_t>(p.in.size()), kRsMax2ndValues);
    }
  }
  return words;
}

}  // namespace korvel
