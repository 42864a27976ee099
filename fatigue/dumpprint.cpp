// The dump print of a fatigue run: the dump file of the stress transfer
// functions, response moments and damages of every check position, and the
// probability-of-exceedance file of its long-term stress-range distribution,
// written element by element (or hot-spot point by point) while the run
// goes. Both files go through the numbered units of the file layer.
#include "fatigue/dumpprint.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <new>
#include <string>
#include <vector>

#include "fatigue/checkinputs.h"
#include "fatigue/damage.h"
#include "fatigue/elemcheck.h"
#include "fatigue/engine.h"
#include "fatigue/longterm.h"
#include "fatigue/resultrec.h"
#include "fatigue/runareas.h"
#include "fatigue/runrecord.h"
#include "fatigue/runsettings.h"
#include "fatigue/waveenv.h"
#include "fatigue/workarrays.h"
#include "foundation/messages/msg.h"
#include "foundation/numerics/constants.h"
#include "foundation/state/module_state.h"
#include "foundation/text/chars.h"
#include "foundation/text/format.h"
#include "foundation/text/padded.h"
#include "foundation/utility/dates.h"
#include "foundation/utility/files.h"
#include "foundation/utility/units.h"
#include "frame/selection.h"
#include "frame/text.h"
#include "modeldir/records.h"
#include "qb/src/accessors.h"
#include "qb/src/dynarray.h"
#include "qb/src/jcon.h"
#include "qb/src/records.h"
#include "qb/src/settings.h"
#include "qb/src/store.h"
#include "session/run_positions.h"
#include "session/select.h"
#include "session/transfer_loads.h"
#include "ui/xs.h"

namespace korvel {
namespace {

struct DumpPrintState {
  std::string lastRun;  // the run the open files are headed for
  bool headed = false;
};

DumpPrintState& State() { return ModuleState<DumpPrintState, Lifetime::Program, ResetLayer::Interface>::Get(); }

// ---- fields of the line layouts -------------------------------------------

std::string Blanks(int n) { return std::string(static_cast<std::size_t>(std::max(n, 0)), ' '); }
std::string Rule(char c, int n) { return std::string(static_cast<std::size_t>(std::max(n, 0)), c); }

std::string I(long long v, int w) {
  std::string f(static_cast<std::size_t>(w), ' ');
  WriteIntField(f, static_cast<int32_t>(v));
  return f;
}
std::string Real(float v, int w, char letter, int d, int scale) {
  std::string f(static_cast<std::size_t>(w), ' ');
  RealEdit e;
  e.letter = letter;
  e.d = d;
  e.scale = scale;
  WriteRealField(f, v, e);
  return f;
}
std::string F(float v, int w, int d) { return Real(v, w, 'F', d, 0); }
std::string E(float v, int w, int d) { return Real(v, w, 'E', d, 0); }
std::string PE(float v, int w, int d) { return Real(v, w, 'E', d, 1); }
// Aw: the text left-adjusted in w columns, cut to w.
std::string A(std::string_view t, int w) {
  std::string s(t.substr(0, std::min<std::size_t>(t.size(), static_cast<std::size_t>(w))));
  s.resize(static_cast<std::size_t>(w), ' ');
  return s;
}

// One output unit of the print.
class Out {
 public:
  explicit Out(int unit) : unit_(unit) {}
  void Line(std::string_view text) { UnitWriteLine(unit_, text); }
  void Empty() { Line(""); }
  // A free line of a file header: one blank and the text padded to 72.
  void Free(std::string_view text) { Line(" " + A(text, 72)); }

 private:
  int unit_;
};

// ---- the run's data -------------------------------------------------------

struct Options {
  bool proExc = false, hstf = false, mrs = false, damSea = false, damHot = false, damDir = false, srd = false,
       strRan = false, any = false, newFile = true;
  bool pex() const { return proExc || strRan; }
};

Options ReadOptions(RunAreas& a) {
  Options o;
  o.proExc = a.L(runlog::kDumpProExc);
  o.hstf = a.L(runlog::kDumpHstf);
  o.mrs = a.L(runlog::kDumpMrs);
  o.damSea = a.L(runlog::kDumpDamSea);
  o.damHot = a.L(runlog::kDumpDamHot);
  o.damDir = a.L(runlog::kDumpDamDir);
  o.srd = a.L(runlog::kDumpSrd);
  o.strRan = a.L(runlog::kDumpStrRan);
  o.any = a.L(runlog::kDumpAny);
  o.newFile = a.L(runlog::kDumpNewFile);
  return o;
}

std::string LeftTrim(std::string_view t) {
  t = PaddedTrim(t);
  const std::size_t f = t.find_first_not_of(' ');
  return f == std::string_view::npos ? std::string() : std::string(t.substr(f));
}

// The full file name of KEY ("DMP" or "PEX") in three parts.
void FileName(std::string_view key, std::string_view defaultName, Chars<72>& prefix, Chars<72>& name, Chars<11>& ext) {
  KvRunSetting(settings::DumpFile(key).prefix, prefix.span());
  KvRunSetting(settings::DumpFile(key).name, name.span());
  KvRunSetting(settings::DumpFile(key).ext, ext.span());
  if (name.trimmed().empty()) name = defaultName;
  if (ext.trimmed().empty()) ext = "lis";
}

// Opens the file of KEY on UNIT as the "File status" asks; false after a
// failure (ISTAT set).
bool OpenFile(int unit, std::string_view key, std::string_view defaultName, bool newFile, int& ISTAT) {
  Chars<72> prefix, name;
  Chars<11> ext;
  FileName(key, defaultName, prefix, name, ext);
  const std::string extension = "." + std::string(ext.trimmed());
  if (newFile) {
    CLSUNI(unit, ISTAT);
    if (ISTAT != 0) return false;
    OPNPRT(unit, prefix.trimmed(), name.trimmed(), extension, "NEW", ISTAT);
  } else {
    OPNPRT(unit, prefix.trimmed(), name.trimmed(), extension, "APPEND", ISTAT);
  }
  if (ISTAT != 0) OPNPRT(unit, prefix.trimmed(), name.trimmed(), extension, "NEW", ISTAT);
  return ISTAT == 0;
}

std::string DateTime() {
  Chars<8> date, time;
  NOWDAT(date.span());
  TIMTXT(time.span());
  const std::string d(date.view()), t(time.view());
  return d.substr(0, 4) + "-" + d.substr(4, 2) + "-" + d.substr(6, 2) + " " + t.substr(0, 8);
}

void FileHeader(Out& out, bool dumpFile, const Options& o, std::string_view kind, bool hot, const std::string& run,
                const std::string& when) {
  out.Empty();
  out.Line(" " + Rule('*', 63));
  out.Line(" **" + Blanks(59) + "**");
  out.Line(" **" + Blanks(24) + "K O R V E L" + Blanks(24) + "**");
  out.Line(" **" + Blanks(59) + "**");
  out.Line(" **" + Blanks(10) + "F A T I G U E  C H E C K  R E S U L T S" + Blanks(10) + "**");
  out.Line(" **" + Blanks(28) + "O F" + Blanks(28) + "**");
  out.Line(" **" + Blanks(22) + (hot ? "H O T S P O T S" : "E L E M E N T S") + Blanks(22) + "**");
  out.Line(" **" + Blanks(59) + "**");
  out.Line(" **" + Blanks(10) + "RUN      : " + A(run, 8) + Blanks(30) + "**");
  out.Line(" **" + Blanks(10) + "DATE/TIME: " + A(when, 19) + Blanks(19) + "**");
  out.Line(" **" + Blanks(59) + "**");
  out.Line(" " + Rule('*', 63));
  out.Empty();
  out.Free("PRINT OF:");
  if (dumpFile) {
    if (o.hstf) out.Free("- STRESS TRANSFER FUNCTIONS");
    if (o.mrs) out.Free("- MOMENTS OF RESPONSE SPECTRUM");
    if (o.damSea || o.damHot || o.damDir) out.Free("- DAMAGES");
  } else {
    if (o.strRan) out.Free("- STRESS RANGES");
    if (o.proExc) out.Free("- PROBABILITIES OF EXCEEDENCES");
  }
  const std::string k(PaddedTrim(kind));
  out.Free(k == "STRS-PNT"   ? "STRESSES OF ELEMENT STRESS POINTS ARE USED"
           : k == "SURF-PNT" ? "STRESSES OF ELEMENT SURFACE POINTS ARE USED"
           : k == "CORN-PNT" ? "STRESSES OF ELEMENT CORNER POINTS ARE USED"
           : k == "MID-PLAN" ? "SHELL ELEMENT MIDDLE PLANE STRESSES ARE USED"
           : k == "MEMBRANE" ? "SHELL ELEMENT MEMBRANE STRESSES ARE USED"
                             : "HOTSPOT STRESSES ARE USED");
  out.Free("SPECTRAL MOMENTS APPLIED IN FATIGUE DAMAGE CALCULATION ARE USED");
  out.Line(" " + Rule('*', 63));
}

// Everything one call prints about its element or hot-spot point.
struct Item {
  bool hot = false;
  std::string name;     // 12 characters
  int element = 0;      // element number
  std::string posName;  // hot spots: "Hot ", "t/2 ", "3t/2"
  int npt = 0;
  std::vector<int32_t> points;  // result-point number per position
  float T = 0.0f;
  int L = 0;
  // The print of stored results (the dump print command and the end of a
  // run with saved results): damage tables guarded at 1e-20, exceedance
  // rows from level 0, the refit of the first level.
  bool stored = false;
};

// The direction column of TFAMP for the j-th direction with probability:
// the check fills the columns by the count of processed directions, which
// is every FWD record when the spreading couples the directions.
int AmplitudeColumn(const WaveEnvironment& e, int j) {
  bool spread = false;
  for (int i = 1; i <= e.NFWDIR && !spread; ++i) {
    for (int k = 1; k <= e.NSPRPR; ++k) {
      if (i != k && static_cast<std::size_t>(i - 1 + e.NFWDIR * (k - 1)) < e.SPRWGT.size() &&
          e.SPRWGT[static_cast<std::size_t>(i - 1 + e.NFWDIR * (k - 1))] != 0.0f) {
        spread = true;
        break;
      }
    }
  }
  if (spread && j >= 1 && j <= static_cast<int>(e.PDIRIX.size())) return e.PDIRIX[static_cast<std::size_t>(j - 1)];
  return j;
}

float WaveFrequency(const WaveEnvironment& e, int i) {
  return i >= 1 && i <= static_cast<int>(e.OMEGA.size()) ? e.OMEGA[static_cast<std::size_t>(i - 1)] : 0.0f;
}
float EncounterFrequency(const WaveEnvironment& e, int i, int row) {
  const KvWaveTables& t = KvWaveRunArea();
  const int nd = t.directions;
  const std::size_t cell = static_cast<std::size_t>(i - 1) * static_cast<std::size_t>(nd) + (row - 1);
  if (nd > 0 && row >= 1 && row <= nd && cell < t.secondOmega.size()) return t.secondOmega[cell];
  return WaveFrequency(e, i);
}

void IdentificationLine(Out& out, const Item& it, int p) {
  if (it.hot) {
    out.Line(" Hotspot: " + A(it.name, 12) + "  Position: " + A(it.posName, 4) + "  Element:" + I(it.element, 7));
  } else {
    out.Line(" Element:" + I(it.element, 8) + " Position: " + I(it.points[static_cast<std::size_t>(p - 1)], 2));
  }
  out.Empty();
}

// Values in lines of PERLINE after FIRST (the first line) and CONT (the
// lines after it).
void ValueLines(Out& out, const std::string& first, const std::string& cont, const std::vector<std::string>& values,
                int perLine) {
  std::string line = first;
  int n = 0;
  for (const std::string& v : values) {
    if (n == perLine) {
      out.Line(line);
      line = cont;
      n = 0;
    }
    line += v;
    ++n;
  }
  out.Line(line);
}

void B0(Out& out, const WaveEnvironment& e) {
  out.Empty();
  out.Empty();
  out.Line(" Angular Frequencies");
  out.Line(" " + Rule('-', 19));
  out.Line(" Omega   Wave Direction");
  std::vector<std::string> angles;
  for (int j = 1; j <= e.NWADIR; ++j)
    angles.push_back(F(e.PDIRAN[static_cast<std::size_t>(j - 1)] * kSingleDegreesPerRadian, 8, 2));
  ValueLines(out, Blanks(7), Blanks(7), angles, 12);
  out.Line(" Wave    Encounter Frequency");
  for (int i = 1; i <= e.NWFREQ; ++i) {
    std::vector<std::string> v;
    for (int j = 1; j <= e.NWADIR; ++j)
      v.push_back(F(EncounterFrequency(e, i, e.PDIRIX[static_cast<std::size_t>(j - 1)]), 8, 4));
    ValueLines(out, " " + F(WaveFrequency(e, i), 6, 4), Blanks(6), v, 12);
  }
}

void B1(Out& out, const WaveEnvironment& e, FatigueWorkArrays& w, const Item& it, int p) {
  if (!it.hot && p == 1) {
    out.Empty();
    out.Empty();
    out.Line(" " + Rule('*', 23) + " Element" + I(it.element, 8) + " " + Rule('*', 23));
  }
  out.Empty();
  out.Empty();
  out.Line(" Stress Transfer Function (Maximum Principal Stress)");
  out.Line(" " + Rule('-', 51));
  if (it.hot) {
    out.Empty();
    out.Empty();
    out.Line(" " + Rule('*', 15) + " HOTSPOT: " + A(it.name, 12) + " POSITION: " + A(it.posName, 4) + " " +
             Rule('*', 16));
    out.Empty();
  }
  IdentificationLine(out, it, p);
  out.Line(" Omega   Wave Direction");
  std::vector<std::string> angles;
  for (int j = 1; j <= e.NWADIR; ++j)
    angles.push_back(F(e.PDIRAN[static_cast<std::size_t>(j - 1)] * kSingleDegreesPerRadian, 11, 3));
  ValueLines(out, Blanks(7), Blanks(7), angles, 6);
  for (int i = 1; i <= e.NWFREQ; ++i) {
    std::vector<std::string> v;
    for (int j = 1; j <= e.NWADIR; ++j) v.push_back(PE(w.TFAMP(i, AmplitudeColumn(e, j), p), 11, 3));
    ValueLines(out, " " + F(WaveFrequency(e, i), 6, 4), Blanks(6), v, 6);
  }
}

// The exceedance set-up of position p: levels from the worst sea state.
// ZEROWORST tells that the worst sea state has no probability, which leaves
// every level at 0.
void ExceedanceLevels(FatigueWorkArrays& w, const WaveEnvironment& e, const Item& it, int p, float& NTOT,
                      bool* zeroWorst = nullptr) {
  const int L = it.L;
  for (int j = 0; j <= L; ++j) {
    w.EXCSEA(j) = 0.0f;
    w.EXCSUM(j) = 0.0f;
    for (int d = 1; d <= e.NWADIR; ++d) w.EXCDIR(j, d) = 0.0f;
  }
  NTOT = 0.0f;
  const int k = w.WSTSEA(e.NWADIR + 1, p);
  float smax = 0.0f;
  if (k >= 1 && k <= e.NSEAST && e.PRS[static_cast<std::size_t>(k - 1)] > 0.0f) {
    float n = 0.0f;
    KVRAYL("STRESS", w.MOMM0(k, p), w.MOMM2(k, p), e.PRS[static_cast<std::size_t>(k - 1)], it.T, L + 1, w.EXCLEV.values,
           w.EXCSEA.values, n);
    // A worst sea state without a largest stress gives levels of 0, never
    // those of the position printed before.
    smax = w.EXCSEA(0);
  } else if (zeroWorst != nullptr) {
    *zeroWorst = true;
  }
  const int NL = L - 1;
  for (int j = 1; j <= NL; ++j) w.EXCLEV(j) = static_cast<float>(NL - j + 1) * smax / static_cast<float>(NL);
  w.EXCLEV(0) = NL >= 1 ? w.EXCLEV(1) : 0.0f;
  w.EXCLEV(L) = 0.0f;
}

// B2 and the sea-state pass of the exceedance counts.
void B2(Out* out, const WaveEnvironment& e, FatigueWorkArrays& w, const Item& it, int p, bool counts, float& NTOT) {
  if (out != nullptr) {
    out->Empty();
    out->Line(" - Moments of response spectrum m0, m1, m2");
    out->Line(" - Mean zero up-crossing period, resTz = 2*pi*sqrt(m0/m2)");
    out->Line(" - Mean zero up-crossing period / mean wave period, resTz/T1 = m1/sqrt(m0*m2)");
    out->Line(" - Spectral band width, resEps = sqrt(1-m2*m2/m0*m4)");
    out->Line(" " + Rule('-', 76));
    IdentificationLine(*out, it, p);
    out->Line(std::string(" ") + "Sea" + " Dir" + "        m0" + "        m1" + "        m2" + "        m4" +
              "     resTz" + "  resTz/T1" + "    resEps");
  }
  std::vector<float> R(static_cast<std::size_t>(it.L + 1), 0.0f);
  const float tiny = it.stored ? 1.0e-20f : kSingleEpsilon;
  for (int s = 1; s <= e.NSEAST; ++s) {
    const int row = e.KMW[static_cast<std::size_t>(s - 1)];
    if (row < 1 || row > e.NFWDIR || e.PRD[static_cast<std::size_t>(row - 1)] < tiny) continue;
    const float m0 = w.MOMM0(s, p), m1 = w.MOMM1(s, p), m2 = w.MOMM2(s, p), m4 = w.MOMM4(s, p);
    if (out != nullptr) {
      const float tz = m2 > tiny ? kSingleTwoPi * std::sqrt(m0 / m2) : 0.0f;
      const float ratio = m0 * m2 > tiny ? m1 / std::sqrt(m0 * m2) : 0.0f;
      float eps = 0.0f;
      if (m0 * m4 > tiny) {
        const float radicand = 1.0f - m2 * m2 / (m0 * m4);
        if (radicand >= 0.0f) eps = std::sqrt(radicand);
      }
      out->Line(I(s, 4) + I(row, 4) + PE(m0, 10, 3) + PE(m1, 10, 3) + PE(m2, 10, 3) + PE(m4, 10, 3) + PE(tz, 10, 3) +
                PE(ratio, 10, 3) + PE(eps, 10, 3));
    }
    const float P = e.PRS[static_cast<std::size_t>(s - 1)];
    if (!counts || !(P > 0.0f) || !(m0 > 1.0e-30f)) continue;
    float n = 0.0f;
    std::fill(R.begin(), R.end(), 0.0f);
    KVRAYL("PROBEX", m0, m2, P, it.T, it.L + 1, w.EXCLEV.values, R, n);
    NTOT += n;
    const int d = e.DIRPOS[static_cast<std::size_t>(row - 1)];
    for (int j = 1; j <= it.L; ++j) {
      w.EXCSEA(j) = R[static_cast<std::size_t>(j)];
      w.EXCSUM(j) += R[static_cast<std::size_t>(j)];
      if (d >= 1 && d <= e.NWADIR) w.EXCDIR(j, d) += R[static_cast<std::size_t>(j)];
    }
  }
}

void B3(Out& out, const WaveEnvironment& e, FatigueWorkArrays& w, const Item& it, int p) {
  out.Empty();
  out.Line(" Damage per seastate");
  out.Line(" " + Rule('-', 19));
  IdentificationLine(out, it, p);
  const float D = w.DMGTOT(p);
  if (it.stored && !(D > 1.0e-20f)) {
    out.Line(" Damage is less than 1.E-12 for this position");
    out.Empty();
    return;
  }
  if (!(D > kSingleEpsilon)) {
    out.Line(" Damage is zero for this position");
    out.Empty();
    return;
  }
  if (e.SAMSTA) {
    int c = 0;
    for (int r = 1; r <= e.NFWDIR; ++r) c += e.PRD[static_cast<std::size_t>(r - 1)] > 0.0f ? 1 : 0;
    const int M = c > 0 ? e.NSEAST / c : 0;
    out.Line(std::string(" ") + " Sea" + "        Hs" + "         Tz" + "       Prob" + "     Damage" + "   Fraction" +
             "     Cycles");
    for (int j = 1; j <= M; ++j) {
      float prob = 0.0f, dmg = 0.0f, cyc = 0.0f;
      for (int q = 0; q < c; ++q) {
        const int s = j + q * M;
        prob += e.PRS[static_cast<std::size_t>(s - 1)];
        dmg += w.DMGSEA(s, p);
        cyc += w.CYCSEA(s, p);
      }
      const int ktz = e.KTZ[static_cast<std::size_t>(j - 1)];
      out.Line(" " + I(j, 4) + PE(e.HSS[static_cast<std::size_t>(j - 1)], 10, 3) +
               PE(e.TZC[static_cast<std::size_t>(ktz - 1)], 11, 3) + E(prob, 11, 3) + PE(dmg, 11, 3) +
               PE(dmg / D, 11, 3) + PE(cyc, 11, 3));
    }
    return;
  }
  out.Line(std::string(" ") + " Sea" + " Dir " + "        Hs" + "        Tz" + "    Angle" + "      Prob" +
           "    Damage" + "  Fraction" + "    Cycles");
  for (int s = 1; s <= e.NSEAST; ++s) {
    const int row = e.KMW[static_cast<std::size_t>(s - 1)];
    if (e.PRD[static_cast<std::size_t>(row - 1)] == 0.0f) continue;
    const int d = e.DIRPOS[static_cast<std::size_t>(row - 1)];
    const int ktz = e.KTZ[static_cast<std::size_t>(s - 1)];
    out.Line(" " + I(s, 4) + I(row, 4) + PE(e.HSS[static_cast<std::size_t>(s - 1)], 10, 3) +
             PE(e.TZC[static_cast<std::size_t>(ktz - 1)], 10, 3) +
             F(e.PDIRAN[static_cast<std::size_t>(d - 1)] * kSingleDegreesPerRadian, 10, 2) +
             E(e.PRS[static_cast<std::size_t>(s - 1)], 10, 3) + PE(w.DMGSEA(s, p), 10, 3) +
             PE(w.DMGSEA(s, p) / D, 10, 3) + PE(w.CYCSEA(s, p), 10, 3));
  }
}

void B4(Out& out, const WaveEnvironment& e, FatigueWorkArrays& w, const Item& it, int p) {
  out.Empty();
  out.Line(" Damage per direction");
  out.Line(" " + Rule('-', 20));
  IdentificationLine(out, it, p);
  const float D = w.DMGTOT(p);
  if (it.stored && !(D > 1.0e-20f)) {
    out.Line(" Damage is less than 1.E-12 for this position");
    out.Empty();
    return;
  }
  if (!(D > kSingleEpsilon)) {
    out.Line(" Damage is zero for this position");
    out.Empty();
    return;
  }
  out.Line(std::string(" ") + "  Dir       Angle        Prob      Damage  " + "  Fraction      Cycles");
  for (int d = 1; d <= e.NWADIR; ++d) {
    out.Line(" " + I(d, 5) + F(e.PDIRAN[static_cast<std::size_t>(d - 1)] * kSingleDegreesPerRadian, 12, 3) +
             E(e.PDIRPR[static_cast<std::size_t>(d - 1)], 12, 3) + PE(w.DMGDIR(d, p), 12, 3) +
             PE(w.DMGDIR(d, p) / D, 12, 3) + PE(w.CYCDIR(d, p), 12, 3));
  }
}

// The start of an exceedance row: name and position.
std::string RowHead(const Item& it, int p) {
  if (it.hot) return " " + A(it.name, 12) + " " + A(it.posName, 4);
  return " " + A(it.name, 12) + I(it.points[static_cast<std::size_t>(p - 1)], 4);
}

// The "All" rows of B6 and B7, LAST the values of the last column.
void AllRows(Out& out, const Item& it, FatigueWorkArrays& w, int p, const std::vector<float>& last) {
  for (int j = it.stored ? 0 : 1; j <= it.L; ++j) {
    out.Line(RowHead(it, p) + (it.hot ? Blanks(2) : Blanks(3)) + "   All" + I(j, 6) + PE(2.0f * w.EXCLEV(j), 17, 8) +
             PE(last[static_cast<std::size_t>(j)], 17, 8));
  }
}

void B6(Out& out, const WaveEnvironment& e, FatigueWorkArrays& w, const Item& it, int p) {
  out.Empty();
  out.Line(std::string(" ") + (it.hot ? "Hotspot " : "Element ") + Blanks(4) + " Pos" + Blanks(2) + "WaveDir Level  " +
           Blanks(3) + "Stress range       Exceedence");
  int last = 0;
  for (int s = 1; s <= e.NSEAST; ++s) {
    const int row = e.KMW[static_cast<std::size_t>(s - 1)];
    const int d = e.DIRPOS[static_cast<std::size_t>(row - 1)];
    if (d < 1 || d > e.NWADIR || d == last) continue;
    last = d;
    const float angle = e.PDIRAN[static_cast<std::size_t>(d - 1)] * kSingleDegreesPerRadian;
    for (int j = it.stored ? 0 : 1; j <= it.L; ++j) {
      out.Line(RowHead(it, p) + (it.hot ? F(angle, 8, 2) : F(angle, 9, 2)) + I(j, 6) + PE(2.0f * w.EXCLEV(j), 17, 8) +
               PE(w.EXCDIR(j, d), 17, 8));
    }
  }
  out.Line(Blanks(55) + "Accumulated");
  out.Line(Blanks(37) + "Stress range" + Blanks(7) + "exceedence");
  std::vector<float> sums(static_cast<std::size_t>(it.L + 1), 0.0f);
  for (int j = it.stored ? 0 : 1; j <= it.L; ++j) sums[static_cast<std::size_t>(j)] = w.EXCSUM(j);
  AllRows(out, it, w, p, sums);
}

void B7(Out& out, FatigueWorkArrays& w, const Item& it, int p, float NTOT) {
  const float Y = it.T < 1.0e-6f ? 0.0f : NTOT / it.T;
  out.Line(Blanks(56) + "Exceedence");
  out.Line(" " + Blanks(6) + Blanks(2) + Blanks(2) + Blanks(26) + "Stress range" + Blanks(6) + "probability");
  std::vector<float> q(static_cast<std::size_t>(it.L + 1), 0.0f);
  for (int j = it.stored ? 0 : 1; j <= it.L; ++j) {
    w.EXCSEA(j) = NTOT < 1.0e-6f ? 0.0f : w.EXCSUM(j) / NTOT;
    q[static_cast<std::size_t>(j)] = w.EXCSEA(j);
  }
  AllRows(out, it, w, p, q);
  out.Line(Blanks(22) + "Exceedence" + Blanks(23) + "Accumulated");
  out.Line(Blanks(21) + "probability" + Blanks(5) + "Stress range" + Blanks(6) + "exceedences");
  for (int e = -8; e <= -1; ++e) {
    const float P = std::pow(10.0f, static_cast<float>(e));
    int K = 0, J = 0;
    float range = 0.0f, nexc = 0.0f;
    KVSRNG(it.L, P, NTOT, K, J, range, nexc);
    const std::string head = it.hot ? " " + A(it.name, 12) + A(it.posName, 4) : RowHead(it, p);
    out.Line(head + PE(P, 15, 6) + PE(range, 17, 8) + PE(nexc, 17, 8));
  }
  out.Line(Blanks(43) + "Damage" + Blanks(6) + "Cycles/year");
  if (it.hot) {
    out.Line(RowHead(it, p) + Blanks(14) + E(w.DMGTOT(p), 17, 8) + E(Y, 17, 8));
    out.Empty();
  } else {
    out.Line(RowHead(it, p) + Blanks(15) + PE(w.DMGTOT(p), 17, 8) + PE(Y, 17, 8));
  }
}

void B8(Out& out, FatigueWorkArrays& w, RunAreas& a, const Item& it, int p, float NTOT) {
  if (a.I(runint::kWeibullPrint) > 0) {
    out.Line(" Weibull parameters. Least square fit of range levels. WavDir=All:");
    out.Line(Blanks(44) + "Scale" + Blanks(12) + "Shape");
    out.Line(Blanks(32) + PE(w.WEIBPT(1, p), 17, 8) + F(w.WEIBPT(2, p), 17, 8));
  }
  out.Line(" Weibull parameters. Fitting two and two range levels. WavDir=All:");
  out.Line(Blanks(20) + "Fit levels" + Blanks(14) + "Scale" + Blanks(12) + "Shape");
  for (int i = 1; i <= it.L - 2; ++i) {
    float Aw = 0.0f, Bw = 0.0f;
    KVEXLV(i, i + 1, NTOT, Aw, Bw);
    out.Line(Blanks(19) + I(i, 5) + " - " + A(std::to_string(i + 1), 4) + " " + PE(Aw, 17, 8) + F(Bw, 17, 8));
  }
}

void B5(Out& out, FatigueWorkArrays& w, const Item& it, int p) {
  out.Empty();
  out.Line(" Damage per position");
  out.Line(" " + Rule('-', 19));
  if (it.hot) {
    out.Line(" Hotspot: " + A(it.name, 8) + Blanks(2) + "Position: " + A(it.posName, 4) + Blanks(2) +
             "Element: " + I(it.element, 6));
  } else {
    out.Line(" Element: " + I(it.element, 8) + "  Position: " + I(it.points[static_cast<std::size_t>(p - 1)], 2));
  }
  out.Empty();
  out.Line(Blanks(7) + "Damage" + "       Cycles");
  out.Line(PE(w.DMGTOT(p), 13, 5) + PE(w.CYCTOT(p), 13, 5));
}

}  // namespace

void ResetDumpPrintState() { ModuleState<DumpPrintState, Lifetime::Program, ResetLayer::Interface>::Reset(); }

void KVEXLV(int K, int J, float NTOT, float& A, float& B) {
  A = 0.0f;
  B = 0.0f;
  FatigueWorkArrays& w = FatigueWork();
  const int top = static_cast<int>(w.EXCLEV.size()) - 1;
  if (K < 0 || J < 0 || K > top || J > top || !(NTOT > 0.0f)) return;
  const float xK = 2.0f * w.EXCLEV(K), xJ = 2.0f * w.EXCLEV(J);
  const float QK = w.EXCSUM(K) / NTOT, QJ = w.EXCSUM(J) / NTOT;
  // No distribution (A = B = 0) where the two points give no Weibull line,
  // among them Q = 1/e and equal probabilities (r = 1).
  KvWeibullThroughTwoPoints(xK, QK, xJ, QJ, A, B);
}

void KVSRNG(int N, float P, float NTOT, int& K, int& J, float& SRANGE, float& NEXC) {
  K = J = 0;
  SRANGE = NEXC = 0.0f;
  FatigueWorkArrays& w = FatigueWork();
  if (!(P > 0.0f) || P > 1.0f || N < 3 || N > static_cast<int>(w.EXCLEV.size()) - 1) return;
  int j = 1;
  for (; j <= N - 1; ++j) {
    const float q = w.EXCSEA(j);
    if (q == P) {
      SRANGE = 2.0f * w.EXCLEV(j);
      NEXC = w.EXCSUM(j);
      K = j == N - 1 ? N - 2 : j;
      J = j == N - 1 ? N - 1 : j + 1;
      return;
    }
    if (P < q) break;
  }
  J = j <= N - 1 ? j : N - 1;
  if (J == 1) {
    K = 1;
    J = 2;
  } else {
    K = J - 1;
  }
  NEXC = P * NTOT;
  const float cJ = w.EXCSUM(J), cK = w.EXCSUM(K);
  // The interpolation against the logarithm of the counts needs two
  // different positive counts.
  if (!(cJ > 0.0f && cK > 0.0f && NEXC > 0.0f) || cJ == cK) return;
  SRANGE = 2.0f * (w.EXCLEV(J) +
                   (w.EXCLEV(K) - w.EXCLEV(J)) * (std::log(cJ) - std::log(NEXC)) / (std::log(cJ) - std::log(cK)));
}

void KvCloseDumpFiles(int& STATUS) {
  STATUS = 0;
  RunAreas& a = FatigueState().areas;
  const Options o = ReadOptions(a);
  int st = 0;
  if (o.any && UnitIsOpen(a.I(runint::kDumpUnit))) {
    CLSFIL(a.I(runint::kDumpUnit), st);
    if (STATUS == 0) STATUS = st;
  }
  if (o.pex() && UnitIsOpen(a.I(runint::kStressRangeDumpUnit))) {
    CLSFIL(a.I(runint::kStressRangeDumpUnit), st);
    if (STATUS == 0) STATUS = st;
  }
  // The next check opens and heads the files again, whatever its name.
  State().lastRun.clear();
  State().headed = false;
}

namespace {

// Opens the dump files the options ask for and writes their headers, for
// the run's first element or point and again for a file the driver closed
// since; false, with ISTAT, when a file cannot be opened.
bool OpenDumpFiles(DumpPrintState& s, const Options& o, std::string_view CHKPT, bool hot, const std::string& run,
                   const std::string& when, int dumpUnit, int pexUnit, int& ISTAT) {
  if (o.any) {
    if (!OpenFile(dumpUnit, "DMP", "KorvelDmp", o.newFile, ISTAT)) return false;
    Out out(dumpUnit);
    FileHeader(out, true, o, CHKPT, hot, run, when);
  }
  if (o.pex()) {
    if (!OpenFile(pexUnit, "PEX", "KorvelPex", o.newFile, ISTAT)) return false;
    Out out(pexUnit);
    FileHeader(out, false, o, CHKPT, hot, run, when);
  }
  s.lastRun = run;
  s.headed = true;
  return true;
}

// The element or hot-spot point being checked as a dump item: its name,
// element number, and check points (a hot-spot point has one position, its
// point name).
void CheckedItem(RunAreas& a, std::string_view CHKPT, int ITYP, Item& it) {
  it.name = A(a.T(runtxt::kCheckedName), 12);
  if (it.hot) {
    const int point = std::clamp(a.I(runint::kHotSpotPoint), 1, 3);
    static constexpr std::array<const char*, 3> kFields{"HOT.ELH", "HOT.ELI", "HOT.ELJ"};
    static constexpr std::array<const char*, 3> kNames{"Hot ", "t/2 ", "3t/2"};
    const YxField f = FatigueField(2, kFields[static_cast<std::size_t>(point - 1)]);
    const int record = a.I(runint::kCheckedRecord);
    if (f.ok && record > 0 && QBRECX(record, f.tab)) {
      Chars<8> text;
      int n = 8;
      QBFC1(JGET, f.tab, record, f.fld, text.span(), n);
      int32_t number = 0;
      ReadIntField(text.trimmed(), number);
      it.element = number;
    }
    it.posName = kNames[static_cast<std::size_t>(point - 1)];
    it.npt = std::max(a.I(runint::kCheckPoints), 0);
    it.points.assign(static_cast<std::size_t>(it.npt), 1);
  } else {
    it.element = a.I(runint::kCheckedNumber);
    int surface = 0, nres = 0, npt = 0;
    std::vector<int32_t> points(64, 0);
    KVFPNT(CHKPT, ITYP, surface, a.T(runtxt::kShellSide), nres, npt, points);
    npt = std::clamp(npt, 0, static_cast<int>(points.size()));
    a.I(runint::kCheckPoints) = npt;
    a.I(runint::kCheckPoints2) = npt;
    it.npt = npt;
    it.points.assign(points.begin(), points.begin() + npt);
  }
}

}  // namespace

void KVDMPR(std::string_view CHKPT, int ITYP, int& ISTAT) {
  ISTAT = 0;
  FatigueEngineState& fs = FatigueState();
  RunAreas& a = fs.areas;
  DumpPrintState& s = State();
  int saved = 0, st = 0;
  RSCURD(saved);
  RSSELD(2, st);
  auto restore = [&] {
    int x = 0;
    if (saved > 0) RSSELD(saved, x);
  };
  Item it;
  KvRunSetting(settings::kFatigueLife, it.T);
  const Options o = ReadOptions(a);
  const std::string run = LeftTrim(a.T(runtxt::kRunName));
  if (!o.proExc && !o.strRan && !o.any) {
    MSGPUT(" ");
    MSGUSE(0);
    MSGPUT("Dump Print of Fatigue Results for run");
    MSGADD(1, run + ":");
    MSGPUT("No print options turned on. Use command");
    MSGADD(1, "DEFINE FATIGUE-RESULTS-DUMP");
    MSGUSE(1);
    restore();
    return;
  }
  int& levels = a.I(runint::kDumpExceedanceLevels);
  if (levels == 0) KvRunSetting(settings::kExceedenceLevels, levels);
  it.L = std::max(levels, 0);
  const std::string when = DateTime();
  it.hot = PaddedTrim(CHKPT) == "HOTSPOTS";
  const int dumpUnit = a.I(runint::kDumpUnit), pexUnit = a.I(runint::kStressRangeDumpUnit);

  // A file the driver has closed since is opened again, even for a run of
  // the same name.
  const bool closed = (o.any && !UnitIsOpen(dumpUnit)) || (o.pex() && !UnitIsOpen(pexUnit));
  if (run != s.lastRun || !s.headed || closed) {
    if (!OpenDumpFiles(s, o, CHKPT, it.hot, run, when, dumpUnit, pexUnit, ISTAT)) return restore();
  }

  CheckedItem(a, CHKPT, ITYP, it);

  FatigueWorkArrays& w = FatigueWork();
  const WaveEnvironment& e = WaveEnv();
  // Levels 0 to L must fit the exceedance arrays.
  it.L = std::min(it.L, static_cast<int>(w.EXCLEV.size()) - 1);
  if (o.pex()) {
    Out out(pexUnit);
    out.Empty();
    out.Line(" Element      Positions    Exceedence levels   Design fatigue life");
    out.Line(" " + A(it.name, 12) + (it.hot ? Blanks(9) + "3" : Blanks(4) + I(it.npt, 6)) + Blanks(17) + I(it.L, 4) +
             Blanks(10) + F(it.T, 6, 2) + " Years");
    out.Line(" " + Rule('-', 65));
  }
  const KvWaveTables& loads = KvWaveRunArea();
  // B0 is written when the directions have frequencies of their own.
  const bool ownFrequencies = !loads.omega.empty() && (loads.frequencyDiffers || !loads.sameFrequencies);
  for (int p = 1; p <= it.npt; ++p) {
    Out dump(dumpUnit), pex(pexUnit);
    if (o.hstf && p == 1 && ownFrequencies) B0(dump, e);
    if (o.hstf) B1(dump, e, w, it, p);
    float NTOT = 0.0f;
    if (o.pex()) ExceedanceLevels(w, e, it, p, NTOT);
    B2(o.mrs ? &dump : nullptr, e, w, it, p, o.pex(), NTOT);
    if (o.damSea) B3(dump, e, w, it, p);
    if (o.damDir) B4(dump, e, w, it, p);
    if (o.strRan) B6(pex, e, w, it, p);
    if (o.proExc) B7(pex, w, it, p, NTOT);
    if (o.proExc && o.srd) B8(pex, w, a, it, p, NTOT);
    if (o.damHot) B5(dump, w, it, p);
  }
  restore();
}

// ---- the dump print of stored results ----------------------------------------

namespace {}  // namespace

// Moves the first level up to the amplitude expected to be exceeded once
// in the life when more than one exceedance of it is expected. The two-point
// construction needs ln(ln N) away from 0 and below the count: N above e
// and P(1) below N, and a shape from the fit of levels 1 and 2.
bool KvRefitFirstLevel(int NLEV, float NTOT) {
  FatigueWorkArrays& w = FatigueWork();
  if (NLEV < 2 || static_cast<int>(w.EXCLEV.size()) < 3 || !(w.EXCSUM(1) > 1.0f)) return false;
  const double N = NTOT, P1 = w.EXCSUM(1);
  if (!(N > 2.718281828459045) || !(P1 < N)) return false;
  float Afit = 0.0f, k = 0.0f;
  KVEXLV(1, 2, NTOT, Afit, k);
  if (!(k > 0.0f)) return false;
  const double h = std::log(N) / std::log(N / P1);
  const double sa = 2.0 * w.EXCLEV(1), Qa = P1 / N;
  const double sb = sa * std::pow(h, 1.0 / k);
  const double q = std::log(-std::log(Qa)) / std::log(std::log(N));
  if (!(sa > 0.0) || q == 1.0) return false;
  const double A = std::exp((q * std::log(sb) - std::log(sa)) / (q - 1.0));
  const double B = std::log(-std::log(Qa)) / (std::log(sa) - std::log(A));
  if (!std::isfinite(A) || !std::isfinite(B) || B == 0.0) return false;
  const double moved = w.EXCLEV(1) * std::pow(h, 1.0 / B);
  if (!std::isfinite(moved)) return false;
  w.EXCLEV(1) = static_cast<float>(moved);
  w.EXCSUM(1) = 1.0f;
  return true;
}

namespace {

// The head of one entry in the exceedance file.
void EntryHead(Out& out, const Item& it) {
  out.Empty();
  out.Empty();
  out.Line(std::string(" ") + (it.hot ? "Hotspot      Positions    " : "Element      Positions    ") +
           "Exceedence levels   Design fatigue life");
  out.Line(" " + A(it.name, 12) + (it.hot ? Blanks(9) + "3" : Blanks(4) + I(it.npt, 6)) + Blanks(17) + I(it.L, 4) +
           Blanks(10) + F(it.T, 6, 2) + " Years");
  out.Line(" " + Rule('-', 65));
}

// The files of one dump print: open from their head on and closed on every
// way out of the print, so that no later print or run finds them open.
class PrintFiles {
 public:
  PrintFiles(const Options& o, int dumpUnit, int pexUnit) : o_(o), dump_(dumpUnit), pex_(pexUnit) {}
  ~PrintFiles() {
    int st = 0;
    Close(st);
  }
  bool Open(std::string_view kind, bool hot, const std::string& run, const std::string& when, int& ISTAT) {
    if (o_.any) {
      if (!OpenFile(dump_, "DMP", "KorvelDmp", o_.newFile, ISTAT)) return false;
      dumpOpen_ = true;
      Out out(dump_);
      out.Empty();
      FileHeader(out, true, o_, kind, hot, run, when);
    }
    if (o_.pex()) {
      if (!OpenFile(pex_, "PEX", "KorvelPex", o_.newFile, ISTAT)) return false;
      pexOpen_ = true;
      Out out(pex_);
      out.Empty();
      FileHeader(out, false, o_, kind, hot, run, when);
    }
    return true;
  }
  void Close(int& status) {
    status = 0;
    int st = 0;
    if (pexOpen_) {
      CLSFIL(pex_, st);
      if (status == 0) status = st;
    }
    if (dumpOpen_) {
      CLSFIL(dump_, st);
      if (status == 0) status = st;
    }
    pexOpen_ = dumpOpen_ = false;
  }
  bool dumpOpen() const { return dumpOpen_; }
  bool pexOpen() const { return pexOpen_; }

 private:
  Options o_;
  int dump_, pex_;
  bool dumpOpen_ = false, pexOpen_ = false;
};

void Blank() {
  MSGPUT(" ");
  MSGUSE(0);
}

void AllocationError(int& ISTAT) {
  Blank();
  MSGPUT("Error in dynamic allocation of arraysin KVPDMP.");
  MSGUSE(2);
  ISTAT = 1;
}

int IntOf(std::string_view name, int iarec) {
  const YxField f = FatigueField(2, name);
  int v = 0;
  if (f.ok && iarec > 0) QBFI1(JGET, f.tab, iarec, f.fld, v);
  return v;
}
int NumberOf(std::string_view text) {
  int st = 0;
  const int32_t n = CHRTOI(LeftTrim(text), st);
  return st == 0 ? n : 0;
}

// The record addresses of the run's list field LIST (RUN.MEM or RUN.HOT),
// at most COUNT; false when the list cannot be had.
bool EntryList(std::string_view list, int runRecord, int count, std::vector<int32_t>& out) {
  const YxField f = FatigueField(2, list);
  int stored = 0;
  if (f.ok && runRecord > 0) DEDYLA(f.tab, runRecord, f.fld, stored);
  const int n = std::clamp(std::min(count, stored), 0, std::max(stored, 0));
  try {
    out.assign(static_cast<std::size_t>(n), 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  if (n > 0) {
    int got = n;
    DEDYIA(JGET, f.tab, runRecord, f.fld, 1, got, out);
  }
  return true;
}

// The work arrays for the entry's sizes, allocated again when their product
// changed; false after a failing allocation (ISTAT set).
bool SizeWork(int npt, long long& lastProduct, int& ISTAT) {
  const WaveEnvironment& e = WaveEnv();
  const long long product = static_cast<long long>(e.NWADIR) * e.NSEAST * e.NWFREQ * npt;
  if (product == lastProduct) return true;
  KvWorkSizesFromEnvironment(npt);
  int st = 0;
  KVALL2(st);
  if (st == 0) KVALL4(st);
  if (st != 0) {
    ISTAT = st;
    return false;
  }
  lastProduct = product;
  return true;
}

// The sections of every position of entry IT.
void PrintEntry(PrintFiles& files, const Options& o, RunAreas& a, const Item& it) {
  FatigueWorkArrays& w = FatigueWork();
  const WaveEnvironment& e = WaveEnv();
  Item cut = it;
  cut.L = std::min(it.L, static_cast<int>(w.EXCLEV.size()) - 1);
  const int dumpUnit = a.I(runint::kDumpUnit), pexUnit = a.I(runint::kStressRangeDumpUnit);
  Out dump(dumpUnit), pex(pexUnit);
  if (files.pexOpen()) EntryHead(pex, cut);
  const KvWaveTables& loads = KvWaveRunArea();
  const bool ownFrequencies = !loads.omega.empty() && (loads.frequencyDiffers || !loads.sameFrequencies);
  for (int p = 1; p <= cut.npt; ++p) {
    if (o.hstf && p == 1 && ownFrequencies) B0(dump, e);
    if (o.hstf) B1(dump, e, w, cut, p);
    float NTOT = 0.0f;
    bool zeroWorst = false;
    if (o.pex()) ExceedanceLevels(w, e, cut, p, NTOT, &zeroWorst);
    B2(o.mrs ? &dump : nullptr, e, w, cut, p, o.pex(), NTOT);
    if (o.pex()) KvRefitFirstLevel(cut.L, NTOT);
    if (o.damSea) B3(dump, e, w, cut, p);
    if (o.damDir) B4(dump, e, w, cut, p);
    if (o.pex() && zeroWorst) {
      pex.Empty();
      pex.Line(" The worst sea state of this position has probability 0: Smax = 0, all stress ranges are 0");
    }
    if (o.strRan) B6(pex, e, w, cut, p);
    if (o.proExc) B7(pex, w, cut, p, NTOT);
    if (o.proExc && o.srd) B8(pex, w, a, cut, p, NTOT);
    if (o.damHot) B5(dump, w, cut, p);
  }
}

void NotAnalysed(PrintFiles& files, RunAreas& a, const std::string& run, bool hot, const std::string& name) {
  Blank();
  MSGPUT("Dump Print of Fatigue Results for run");
  MSGADD(1, run + ":");
  if (hot) MSGPUT("Input hotspot");
  else MSGADD(1, "Input element");
  MSGADD(1, name);
  MSGADD(1, hot ? "is not among hotspots analysed in" : "is not among elements analysed in");
  MSGADD(1, "requested run. No dump print for this");
  MSGADD(1, hot ? "hotspot." : "element.");
  MSGUSE(0);
  const std::string line =
      A(std::string(hot ? " Hotspot " : " Element ") + name + " is not analysed in run " + run, 72);
  if (files.pexOpen()) UnitWriteLine(a.I(runint::kStressRangeDumpUnit), line);
  if (files.dumpOpen()) UnitWriteLine(a.I(runint::kDumpUnit), line);
}

// What the dump of every item takes of the run: its name, check-point kind
// and kind of run, its record and count of entries, the exceedance levels
// and the design life.
struct DumpRun {
  std::string run, chkpos;
  bool hotRun = false;
  int runRecord = 0, count = 0;
  const int& levels;  // the run area's, which the entries' reads may set
  float life = 0.0f;
};

// The elements of the selection named in the dialog, as their records;
// false, with the message and ISTAT 1, when the selection is unknown or
// empty.
bool SelectedElements(std::vector<int32_t>& items, int& ISTAT) {
  int st = 0;
  Chars<8> name;
  int gst = 0;
  YGRTXT("MemNam", name.span(), gst);
  int iel = 0;
  YSMREL();
  KVESEL(name.view(), iel);
  if (iel < 0) {
    Blank();
    const std::string n(PaddedTrim(name.view()));
    const std::string trimmed = LeftTrim(n);
    if (trimmed.empty()) MSGPUT("Element selected does not exists.");
    else if (trimmed == "DEFAULT") MSGPUT("Current element selection is empty.");
    else {
      MSGPUT("Element");
      MSGADD(1, trimmed);
      MSGADD(1, "does not exists.");
    }
    MSGUSE(1);
    ISTAT = 1;
    return false;
  }
  for (int iadr = 0;;) {
    YSMKEY(iadr);
    if (iadr <= 0) break;
    items.push_back(iadr);
  }
  YSMREL();
  RSSELD(2, st);
  return true;
}

// The hot spots to print: every hot spot of the tables when the run dumps
// as it goes, else those named in the dialog; names not among them go to
// HOTNAMES. False, with the message and ISTAT 1, when there are none.
bool SelectedHotSpots(RunAreas& a, const std::string& run, std::vector<int32_t>& items,
                      std::vector<std::string>& hotNames, int& ISTAT) {
  const YxField nme = FatigueField(2, "HOT.NME");
  for (int iarec = JNOADR; nme.ok;) {
    QBADAD(nme.tab, JALLNX, iarec);
    if (iarec == JNOADR) break;
    items.push_back(iarec);
  }
  if (items.empty()) {
    MSGPUT("Dump print of fatigue results for run");
    MSGADD(1, run);
    MSGADD(0, ": No hotspots in hotspot tables,");
    MSGADD(1, "results can not be printed");
    MSGUSE(1);
    ISTAT = 1;
    return false;
  }
  std::vector<int32_t> wanted;
  if (a.L(runlog::kDumpRequested)) {
    wanted = items;
  } else if (a.L(runlog::kDumpOutside)) {
    std::vector<char> buf(items.size() * 12, ' ');
    int n = 0, gst = 0;
    XSGTVC("PriDmpHotNam", buf, static_cast<int32_t>(items.size()), n, gst, 12);
    if (gst < 0 && gst != -3) n = 0;
    if (n < 1) {
      MSGPUT("No hotspots have been selected.");
      MSGADD(1, "Input ignored.");
      MSGUSE(1);
      ISTAT = 1;
      return false;
    }
    for (int k = 0; k < n; ++k) {
      const std::string want = LeftTrim(std::string_view(buf.data() + 12 * k, 12));
      bool known = false;
      for (int32_t r : items) {
        if (LeftTrim(FatigueFieldText("HOT.NME", r, 12)) == want) {
          wanted.push_back(r);
          known = true;
          break;
        }
      }
      if (!known) hotNames.push_back(want);
    }
  }
  items = wanted;
  return true;
}

// The dump of one item: each entry of the run that is the item is printed
// with its stored results, or the item is reported as not analysed.
// False, with ISTAT, when the work arrays cannot be sized.
bool PrintItem(PrintFiles& files, const Options& o, RunAreas& a, const DumpRun& d, int32_t item, long long& lastProduct,
               int& ISTAT) {
  const std::string& run = d.run;
  const std::string& chkpos = d.chkpos;
  const bool hotRun = d.hotRun;
  const int runRecord = d.runRecord, count = d.count;
  const int& levels = d.levels;
  const float life = d.life;
  int st = 0;
  std::vector<int32_t> entries;
  if (!EntryList(hotRun ? "RUN.HOT" : "RUN.MEM", runRecord, count, entries)) {
    AllocationError(ISTAT);
    return false;
  }
  Item it;
  it.stored = true;
  it.hot = hotRun;
  it.T = life;
  it.L = std::max(levels, 0);
  const std::string label = hotRun ? std::string(PaddedTrim(FatigueFieldText("HOT.NME", item, 12)))
                                   : LeftTrim(FatigueFieldText("MEM.NAM", item, 8));
  int point = 0;
  bool found = false;
  for (int32_t entry : entries) {
    if (entry != item) continue;
    found = true;
    if (hotRun) {
      point = point % 3 + 1;
      static constexpr std::array<const char*, 3> kFields{"HOT.ELH", "HOT.ELI", "HOT.ELJ"};
      static constexpr std::array<const char*, 3> kLabels{"Hot ", "t/2 ", "3t/2"};
      it.name = A(FatigueFieldText("HOT.NME", item, 12), 12);
      it.element = NumberOf(FatigueFieldText(kFields[static_cast<std::size_t>(point - 1)], item, 8));
      it.posName = kLabels[static_cast<std::size_t>(point - 1)];
      it.npt = 1;
      it.points.assign(1, 1);
      a.I(runint::kHotSpotPoint) = point;
      a.I(runint::kCheckedNumber) = point;
    } else {
      it.name = A(LeftTrim(FatigueFieldText("MEM.NAM", item, 8)), 12);
      it.element = NumberOf(it.name);
      int surface = 0, nres = 0, npt = 0;
      std::vector<int32_t> points(64, 0);
      KVFPNT(chkpos, IntOf("MEM.TYP", item), surface, a.T(runtxt::kShellSide), nres, npt, points);
      npt = std::clamp(npt, 0, static_cast<int>(points.size()));
      it.npt = npt;
      it.points.assign(points.begin(), points.begin() + npt);
      a.I(runint::kCheckedNumber) = it.element;
    }
    a.I(runint::kCheckedRecord) = item;
    a.SetText(runtxt::kCheckedName, it.name);
    a.I(runint::kCheckPoints) = it.npt;
    a.I(runint::kCheckPoints2) = it.npt;
    if (!SizeWork(it.npt, lastProduct, ISTAT)) return false;
    if (a.L(runlog::kSaveResults) || a.L(runlog::kDumpOutside)) {
      int gst = 0;
      KVDSPG("GET", gst);
      RSSELD(2, st);
      if (gst != 0) continue;
    }
    PrintEntry(files, o, a, it);
  }
  if (!found) NotAnalysed(files, a, run, hotRun, label);
  return true;
}

}  // namespace

void KVPDMP(int& ISTAT) {
  ISTAT = 0;
  RunAreas& a = FatigueState().areas;
  int st = 0;
  RSSELD(2, st);
  const std::string run = LeftTrim(a.T(runtxt::kRunName));
  const Options o = ReadOptions(a);
  if (!o.proExc && !o.strRan && !o.any) {
    Blank();
    MSGPUT("Dump Print of Fatigue Results for run");
    MSGADD(1, run + ":");
    MSGPUT("No print options turned on. Use command");
    MSGADD(1, "DEFINE FATIGUE-RESULTS-DUMP");
    MSGUSE(1);
    return;
  }

  // The run: its wave environment, record and entry list.
  WaveEnvRun env;
  env.runName = Chars<8>(a.T(runtxt::kRunName).substr(0, 8));
  STRMOD(env.runName.span(), "Right");
  KVGENV("GET", false, env, st);
  if (st != 0) {
    ISTAT = st;
    return;
  }
  RSSELD(2, st);
  RunIdentification rid;
  rid.name = env.runName;
  KVRREC("GET", rid);
  RSSELD(2, st);
  const bool hotRun = PaddedTrim(a.T(runtxt::kRunKind)) == "HOTSPOT";
  const std::string chkpos(PaddedTrim(rid.chkpos.view().substr(0, 8)));
  int& levels = a.I(runint::kDumpExceedanceLevels);
  if (levels == 0) KvRunSetting(settings::kExceedenceLevels, levels);
  const int runRecord = a.I(runint::kRunRecord);
  const int count = hotRun ? a.I(runint::kHotSpotsInRun) : a.I(runint::kElementsInRun);
  if (count < 1) {
    MSGPUT("Dump print of fatigue results for run");
    MSGADD(1, run);
    MSGADD(0, hotRun || chkpos == "HOTSPOTS" ? ": The run has no hotspots, results can not be"
                                             : ": The run has no elements, results can not be");
    MSGADD(1, "printed");
    MSGUSE(1);
    ISTAT = -1;
    return;
  }
  const std::string when = DateTime();

  // The files.
  PrintFiles files(o, a.I(runint::kDumpUnit), a.I(runint::kStressRangeDumpUnit));
  if (!files.Open(chkpos, chkpos == "HOTSPOTS", run, when, ISTAT)) {
    MSGPUT("Dump print of fatigue results for run");
    MSGADD(1, run);
    MSGADD(0, ": the dump files cannot be opened. IOSTAT =");
    MSGADI(1, ISTAT);
    MSGUSE(2);
    if (ISTAT == 0) ISTAT = 1;
    return;
  }

  // The requested items: elements of the named selection, or hot spots.
  std::vector<int32_t> items;
  std::vector<std::string> hotNames;
  if (!hotRun) {
    if (!SelectedElements(items, ISTAT)) return;
  } else if (!SelectedHotSpots(a, run, items, hotNames, ISTAT)) {
    return;
  }

  // The level arrays, per direction of the run's environment.
  KvWorkSizesFromEnvironment(FatigueWork().sizes.NPT);
  KVALL3(levels, st);
  if (st != 0) {
    ISTAT = st;
    return;
  }

  // Every item, each entry of the run that is the item.
  float life = rid.dlife;
  if (!(life > 0.0f)) KvRunSetting(settings::kFatigueLife, life);
  long long lastProduct = -1;
  const DumpRun d{run, chkpos, hotRun, runRecord, count, levels, life};
  for (int32_t item : items)
    if (!PrintItem(files, o, a, d, item, lastProduct, ISTAT)) return;
  for (const std::string& n : hotNames) NotAnalysed(files, a, run, true, n);

  // Close the files and report.
  files.Close(st);
  if (st != 0 && ISTAT == 0) ISTAT = st;
  Blank();
  MSGPUT("Dump print of fatigue results for run");
  MSGADD(1, run);
  MSGADD(1, "completed");
  MSGUSE(0);
}

}  // namespace korvel
