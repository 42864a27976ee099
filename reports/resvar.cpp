// KVPRVA: the print of first-order response variables.
#include "reports/resvar.h"

#include <cfloat>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "envfat/wavenum.h"
#include "foundation/messages/msg.h"
#include "foundation/numerics/constants.h"
#include "foundation/print/print.h"
#include "foundation/state/module_state.h"
#include "foundation/text/chars.h"
#include "qb/src/settings.h"
#include "qb/src/store.h"
#include "respstat/accessors.h"

namespace korvel {

// A function-local static, so the source exists from its first use on. Its pointers stay null
// until KvInstallTransferSource assigns them, and Rows tests them for that reason.
TransferSource& KvTransferSource() {
  static TransferSource s;
  return s;
}

namespace {

// A nonzero status returns before OUT is touched. TEXT has room for 216 characters, but 72 are
// asked for and only those are trimmed and kept.
bool TableControl(std::string_view name, TransferControl& out) {
  Chars<16> type;
  Chars<216> text;
  int32_t cpx = 0;
  float dep = 0.0f;
  int st = 0;
  ACCTRC("GET", name, type, text, 72, cpx, dep, st);
  if (st != 0) return false;
  out.type = std::string(type.view());
  out.description = std::string(PaddedTrim(text.view().substr(0, 72)));
  out.complexFlag = cpx;
  out.waterDepth = dep;
  return true;
}

bool TableRow(std::string_view name, float direction, float froude, TransferRow& out) {
  // GETTRD fills buffers that the caller has sized, so the three vectors start at full capacity
  // and are cut to the N frequencies delivered. OUT is assigned only after success.
  std::vector<float> frq(kRsMaxFrequencies), re(kRsMaxFrequencies), im(kRsMaxFrequencies);
  int n = 0, st = 0;
  GETTRD(name, direction, froude, n, frq, re, im, st);
  if (st != 0) return false;
  frq.resize(static_cast<std::size_t>(n));
  re.resize(static_cast<std::size_t>(n));
  im.resize(static_cast<std::size_t>(n));
  out = {std::move(frq), std::move(re), std::move(im)};
  return true;
}

// The heading is given in degrees.
float TableEncounter(float omega, float froude, float direction) {
  std::array<float, 1> w{omega};
  GETGCL(1, froude, direction * 0.0174533f, w);
  return w[0];
}

}  // namespace

void KvInstallTransferSource() { KvTransferSource() = {TableControl, TableRow, TableEncounter}; }

namespace {

constexpr std::string_view kTable = "RESVAR";
constexpr int kMaxFrequencies = 201;

// The table handle outlives a call of KVPRVA: action 1 stores it and action 2 writes its rows
// through it, so action 1 has to come first.
struct ResvarState {
  int table = 0;
  int sequence = 0;
};
ResvarState& State() { return ModuleState<ResvarState, Lifetime::Program, ResetLayer::Interface>::Get(); }

struct FieldDef {
  const char* name;
  const char* text;
  const char* code;
  int width, decimals;
};
constexpr FieldDef kFrequency{"Frequency", "Angular frequency, in radians", "F", 8, 3};
constexpr FieldDef kEncounter{"Frequency", "Angular frequency of encounter, in radians", "F", 8, 3};
constexpr FieldDef kPeriod{"Period", "Wave period, in seconds", "F", 8, 3};
constexpr FieldDef kLength{"WaveLen", "Wave length", "F", 8, 3};

void Define(int seq, const FieldDef& f) {
  ResvarState& s = State();
  int st = 0;
  PTDFLD(s.table, 1, seq, f.name, f.text, f.code, st);
  PTFWID(s.table, 1, seq, f.width, f.decimals, st);
}

// The codes as this print reads them: 1 frequency, 2 period, 4 frequency of encounter, anything
// else wave length.
int Axis() {
  int32_t axis = 3;
  settings::kAbscissaAxis.get(axis);
  return axis;
}
int Orientation() {
  int32_t o = 2;
  settings::kPrintOrient.get(o);
  return o;
}

void DefineTable(int axis, int orient, int& ISTAT) {
  ResvarState& s = State();
  int st = 0;
  PTBEGN();
  bool exists = false;
  PTBTAB(kTable, 3, s.table, exists, st);
  // A table left from an earlier print is deleted and begun again until the name is reported as
  // new; otherwise the definitions below would meet the old fields.
  while (exists) {
    PTDTAB(kTable, st);
    PTBTAB(kTable, 3, s.table, exists, st);
  }
  PTTHDR(s.table, "Response Variable", st);
  PTBREC(s.table, st);
  Define(1, {"Name", "Name of the response variable", "A", 8, 0});
  Define(2, {"WaveDir", "Global wave direction, in degrees", "F", 7, 2});
  Define(3, {"Froude", "Froude number", "F", 7, 3});
  // Rows picks the abscissa by the same axis code, but KVPRVA reads the setting again on each
  // call. It must not change between actions 1 and 2, or the values land under the wrong heading.
  Define(4, axis == 4 ? kEncounter : axis == 1 ? kFrequency : axis == 2 ? kPeriod : kLength);
  Define(5, {"RealVal", "Real value of the response variable", "E", 10, 3});
  Define(6, {"ImagVal", "Imaginary value of the response variable", "E", 10, 3});
  Define(7, {"Amplitude", "Absolute amplitude of the response variable", "E", 10, 3});
  Define(8, {"Phase", "Phase angle in degrees", "F", 8, 3});
  s.sequence = 8;
  // The two abscissas not chosen for field 4 follow in fields 9 and 10. Their order must agree
  // with extra1 and extra2 in Rows: for axis 2 that is length, then frequency.
  if (orient == 1) {
    if (axis == 1 || axis == 4) {
      Define(9, kPeriod);
      Define(10, kLength);
    } else if (axis == 2) {
      Define(9, kLength);
      Define(10, kFrequency);
    } else {
      Define(9, kFrequency);
      Define(10, kPeriod);
    }
    Define(11, {"Description", "Descriptive text of the variable (first 35 characters)", "A", 35, 0});
    s.sequence = 11;
  }
  PTEREC(s.table, st);
  PTETAB(s.table, st);
  PTATAB(kTable, s.table, st);
  PTNOME(s.table, st);
  if (PTABRT()) {
    ISTAT = -1;
    return;
  }
  for (int k = 0; k < 2; ++k) PTWLIN(s.table, " ", st);
  if (PTABRT()) {
    ISTAT = -1;
    return;
  }
  int32_t multiple = 0;
  settings::kMultipleBody.get(multiple);
  if (multiple > 0) {
    Chars<8> body;
    settings::kBodyName.get(body.span());
    PTWLIN(s.table, "Current body: " + std::string(body.view()), st);
    PTWLIN(s.table, " ", st);
    if (PTABRT()) {
      ISTAT = -1;
      return;
    }
  }
  int mode = 2;
  PTNPAG(s.table, mode, st);
  if (PTABRT()) ISTAT = -1;
}

void Rows(std::string_view NAME, float WDIR, float FROUDE, int axis, int orient, int& ISTAT) {
  const TransferSource& src = KvTransferSource();
  if (src.control == nullptr || src.row == nullptr) {
    MSGPUT("Print of response variables: the transfer functions of the response-statistics");
    MSGADD(1, "module are not available in this program.");
    MSGUSE(2);
    ISTAT = 1;
    return;
  }
  TransferControl c;
  // The source has already given its message when it returns false, so the variable is skipped
  // with ISTAT unchanged and the caller can go on with the next one.
  if (!src.control(NAME, c)) return;
  TransferRow r;
  if (!src.row(NAME, WDIR, FROUDE, r)) return;
  const ResvarState& s = State();
  const int t = s.table;
  int st = 0;
  const std::string name(NAME.substr(0, std::min<std::size_t>(8, NAME.size())));
  // Name, direction and Froude number are put once, ahead of the frequency loop, and are not
  // repeated for the later rows.
  PTPCVA(t, 1, 1, name, st);
  PTPRVA(t, 1, 2, WDIR, st);
  PTPRVA(t, 1, 3, FROUDE, st);
  // The shorter of omega and re limits the rows, with 201 as the ceiling. A short im is no limit:
  // its absent values count as zero.
  const std::size_t n = std::min({r.omega.size(), r.re.size(), static_cast<std::size_t>(kMaxFrequencies)});
  // A general response takes omega as its abscissa whatever the axis code, and fields 9 and 10 are
  // left out.
  const bool general = c.type.substr(0, 16).find("GENERAL-RESPONSE") == 0;
  for (std::size_t i = 0; i < n; ++i) {
    float omega = r.omega[i];
    const float re = r.re[i], im = i < r.im.size() ? r.im[i] : 0.0f;
    // A variable without imaginary parts keeps its sign here, so its amplitude may be negative.
    // For a complex one, re 3 and im 4 give amplitude 5 and phase 53.13 degrees; an amplitude no
    // larger than FLT_MIN gets phase 0, as its angle would mean nothing.
    float amp = re, phase = 0.0f;
    if (c.complexFlag == 1) {
      amp = std::sqrt(re * re + im * im);
      phase = amp > FLT_MIN ? std::atan2(im, re) * 180.0f / kSinglePi : 0.0f;
    }
    // Period and length must be taken before omega is replaced by the frequency of encounter,
    // since they belong to the wave itself and not to the moving body.
    const float period = ZUABSC(2, omega, c.waterDepth), length = ZUABSC(3, omega, c.waterDepth);
    if (axis == 4 && src.encounter != nullptr) omega = src.encounter(omega, FROUDE, WDIR);
    float abscissa = omega, extra1 = 0.0f, extra2 = 0.0f;
    if (!general) {
      if (axis == 1 || axis == 4) {
        extra1 = period;
        extra2 = length;
      } else if (axis == 2) {
        abscissa = period;
        extra1 = length;
        extra2 = omega;
      } else {
        abscissa = length;
        extra1 = omega;
        extra2 = period;
      }
    }
    PTPRVA(t, 1, 4, abscissa, st);
    if (c.complexFlag == 1) {
      PTPRVA(t, 1, 5, re, st);
      PTPRVA(t, 1, 6, im, st);
      PTPRVA(t, 1, 7, amp, st);
      PTPRVA(t, 1, 8, phase, st);
    } else {
      PTPRVA(t, 1, 7, amp, st);
    }
    if (orient == 1) {
      if (!general) {
        PTPRVA(t, 1, 9, extra1, st);
        PTPRVA(t, 1, 10, extra2, st);
      }
      if (i == 0) PTPCVA(t, 1, 11, c.description.empty() ? " " : c.description.substr(0, 72), st);
    }
    PTPEND(t, st);
    // The stop is tested after each row, so a long variable ends at the row where the user stopped
    // it.
    if (PTABRT()) {
      ISTAT = -1;
      return;
    }
  }
  PTWLIN(t, " ", st);
  if (PTABRT()) ISTAT = -1;
}

}  // namespace

void ResetResponseVariablePrint() { ModuleState<ResvarState, Lifetime::Program, ResetLayer::Interface>::Reset(); }

void KVPRVA(int IACT, std::string_view NAME, float WDIR, float FROUDE, int& ISTAT) {
  const int axis = Axis(), orient = Orientation();
  int st = 0;
  switch (IACT) {
    case 1: DefineTable(axis, orient, ISTAT); return;
    case 2: Rows(NAME, WDIR, FROUDE, axis, orient, ISTAT); return;
    case 3: PTDTAB(kTable, st); return;
    default: ISTAT = -1;
  }
}

}  // namespace korvel
