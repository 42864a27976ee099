// PRIRCS, PRIWOR and PRIRVA: the print of response-spectrum statistics,
// workability analyses and second-order transfer functions.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "envfat/funtab.h"
#include "envfat/names.h"
#include "envfat/wavenum.h"
#include "foundation/numerics/constants.h"
#include "foundation/state/module_state.h"
#include "foundation/text/chars.h"
#include "foundation/text/padded.h"
#include "modeldir/records.h"
#include "qb/src/settings.h"
#include "respstat/accessors.h"
#include "respstat/matrices.h"
#include "respstat/print.h"
#include "respstat/print_internal.h"
#include "respstat/startup.h"

namespace korvel {

using namespace rsprint;  // NOLINT

namespace {

// Builds three kinds of report by driving the print module: define the fields, activate the table,
// write free lines, fill one row at a time, delete the definition. PRIRCS and PRIRVA spread this
// over calls, MODE 1, then MODE 2 for each object, then MODE 3, and the table number lives in
// shared program-lifetime state between them. PRIWOR does it all in one call with two tables, the
// second defined anew for each block of direction columns. Column numbers are fixed when a table
// is defined, so the row code must count them in the same way and under the same print
// orientation.
struct Tables {
  // Table numbers set by MODE 1 of PRIRCS and of PRIRVA; a MODE 2 call writes to whatever number
  // is held here, so MODE 1 has to come first.
  int spectra = 0, resvar = 0;
};
Tables& PrintTables() { return ModuleState<Tables, Lifetime::Program, ResetLayer::Interface>::Get(); }

// The variable handed to the setting starts as the fallback, which is returned if the read leaves
// it alone.
int32_t IntKey(const settings::IntSetting& key, int32_t fallback) {
  int32_t v = fallback;
  key.get(v);
  return v;
}

// "Current body: " and the body's name when the model holds several bodies.
void CurrentBody(int t) {
  // With a single body nothing is written, not even the blank line.
  if (IntKey(settings::kMultipleBody, 0) <= 0) return;
  Chars<8> body;
  settings::kBodyName.get(body.span());
  Line(t, "Current body: " + std::string(body.view()));
  Line(t, " ");
}

// A real written with FORMAT right-justified in WIDTH characters.
std::string Edited(float value, std::string_view format, int width) {
  // The buffer starts as blanks and is returned whole, so the result has exactly WIDTH characters
  // whatever length the conversion reports, and pieces joined on one line stay aligned.
  std::vector<char> text(static_cast<std::size_t>(width), ' ');
  int used = 0;
  RTOCHR(value, "R", format, 0, text, width, used);
  return std::string(text.data(), text.size());
}

}  // namespace

// Any KIND other than 1 is handled as cross spectra. KIND and the orientation must be the same in
// MODE 1 and MODE 2, since both decide which columns exist.
void PRIRCS(int MODE, int KIND, int NUMBER, int& STATUS) {
  const int32_t orient = IntKey(settings::kPrintOrient, 1);
  constexpr std::string_view kName = "RSPFUN";
  int st = 0;
  if (MODE == 1) {
    int t = Begin(kName, {KIND == 1 ? "Response Spectra" : "Response Cross Spectra"});
    if (KIND == 1) {
      Field(t, 1, "Number", "Response spectrum number", "I", 6, 0);
      Field(t, 2, "Response", "Significant response", "E", 10, 3);
      Field(t, 3, "RespTz", "Zero upcrossing period for the response spectrum", "F", 7, 3);
      Field(t, 4, "Moment0", "Zero spectrum moment", "E", 10, 3);
      Field(t, 5, "Moment1", "First spectrum moment", "E", 10, 3);
      Field(t, 6, "Moment2", "Second spectrum moment", "E", 10, 3);
      Field(t, 7, "Moment4", "Fourth spectrum moment", "E", 10, 3);
      // The description column exists in orientation 1 only; MODE 2 tests the same condition
      // before it fills it.
      if (orient == 1) Field(t, 8, "Description", "Description of the response spectrum", "A", 50, 0);
    } else {
      Field(t, 1, "Number", "Response Cross spectrum number", "I", 6, 0);
      Field(t, 2, "CoVariance", "Covariance of the response variables", "E", 10, 3);
      Field(t, 3, "CorCoeff", "Correlation coeffient", "E", 10, 3);
      Field(t, 4, "Moment01", "Zero spectrum moment for the first variable", "E", 10, 3);
      Field(t, 5, "Moment02", "Zero spectrum moment for the second variable", "E", 10, 3);
      if (orient == 1) Field(t, 6, "Description", "Description of the cross spectrum", "A", 50, 0);
    }
    Activate(kName, t);
    // Stored after Activate, which takes the number by reference and passes it on to the print
    // module.
    PrintTables().spectra = t;
    PTNOME(t, st);
    Line(t, " ");
    Line(t, " ");
    CurrentBody(t);
    PageControl(t);
    if (Stopped()) STATUS = -1;
    return;
  }
  if (MODE == 2) {
    const int t = PrintTables().spectra;
    NoPageHeadings();
    Chars<8> name;
    // The number is turned into the name the function is stored under, with code 5 for response
    // spectra and 4 for cross spectra. If this or the read below fails, the row is skipped and
    // STATUS stays as the caller set it.
    RGENAM(KIND == 1 ? 5 : 4, NUMBER, name.span(), st);
    if (st != 0) return;
    Chars<16> type;
    Chars<216> text;
    std::array<int32_t, 2> scl{};
    std::array<float, 9> p{};
    int npar = 9;
    ZUAFUN("GET", name.view(), type.span(), text.span(), scl, npar, p, st);
    if (st != 0) return;
    PTPIVA(t, 1, 1, NUMBER, st);
    int seq = 2;
    if (KIND == 1) {
      // The significant response is four times the root of the zero moment p[1]: a moment of 2.25
      // prints 6.0. Moments that are negative or practically zero print 0 and never reach the
      // root.
      PTPRVA(t, 1, seq++, p[1] > 1.0e-30f ? 4.0f * std::sqrt(p[1]) : 0.0f, st);
      PTPRVA(t, 1, seq++, p[6], st);
    }
    // The same four parameters serve both kinds: moments 0, 1, 2 and 4 in columns 4 to 7 for a
    // spectrum; covariance, correlation coefficient and the two zero moments in columns 2 to 5 for
    // a cross spectrum. Afterwards seq is 8 or 6, the column of the description.
    for (int k = 1; k <= 4; ++k) PTPRVA(t, 1, seq++, p[static_cast<std::size_t>(k)], st);
    if (orient == 1) PTPCVA(t, 1, seq, text.view().substr(0, 72), st);
    PTPEND(t, st);
    if (Stopped()) STATUS = -1;
    return;
  }
  if (MODE == 3) {
    Delete(kName);
    return;
  }
  STATUS = -1;
}

// An analysis that cannot be read is not reported through STATUS: the direction count becomes 0,
// the first table appears without rows and the second is not printed. STATUS is -1 only after a
// user stop.
void PRIWOR(std::string_view NAME, int& STATUS) {
  STATUS = 0;
  const int32_t orient = IntKey(settings::kPrintOrient, 1);
  Chars<72> text;
  int nd = kRsMaxRows, st = 0;
  std::vector<float> dirs(kRsMaxRows), occ(kRsMaxRows);
  std::vector<char> sca(static_cast<std::size_t>(kRsMaxRows) * 8, ' ');
  ACCWAC("GET", NAME, text.span(), nd, dirs, sca, occ, st);
  if (st != 0) nd = 0;
  nd = std::clamp(nd, 0, kRsMaxRows);
  // Direction columns per block: all of them in orientation 3, nine in orientation 1, otherwise
  // six. Fourteen directions give blocks of 9 and 5, or of 6, 6 and 2. The minimum of 1 keeps the
  // step of the block loop positive.
  const int columns = orient == 3 ? std::max(nd, 1) : orient == 1 ? 9 : 6;
  const std::string_view description = PaddedTrim(text.view());

  constexpr std::string_view kFirst = "WAATB1";
  int t = Begin(kFirst, {"Workability Analysis", description.substr(0, std::min<std::size_t>(description.size(), 40))});
  Field(t, 1, "WaveDir", "Wave direction in degrees", "F", 8, 3);
  Field(t, 2, "ScatterDiagram", "Name of scatter diagram assigned to wave direction", "A", 14, 0);
  Field(t, 3, "Occurence", "Total number of occurencies in scatter diagram", "I", 9, 0);
  Field(t, 4, "Probability", "Total probability in scatter diagram", "E", 11, 4);
  Activate(kFirst, t);
  PTNOME(t, st);
  const std::string name(PaddedTrim(NAME.substr(0, std::min<std::size_t>(NAME.size(), 8))));
  Line(t, " ");
  Line(t, " ");
  CurrentBody(t);
  Line(t, "Workability Analysis " + name);
  Line(t, " ");
  PageControl(t);
  NoPageHeadings();
  if (Stopped()) {
    STATUS = -1;
    return;
  }
  for (int i = 0; i < nd; ++i) {
    PTPRVA(t, 1, 1, dirs[static_cast<std::size_t>(i)], st);
    PTPCVA(t, 1, 2, std::string_view(sca.data() + static_cast<std::size_t>(i) * 8, 8), st);
    const float total = occ[static_cast<std::size_t>(i)];
    // One stored number serves two columns: above 1 it is a count of occurrences, otherwise a
    // probability. 1250 goes rounded to column 3, 0.085 to column 4, and exactly 1 counts as a
    // probability; the other column is not filled.
    if (total > 1.0f) {
      PTPIVA(t, 1, 3, static_cast<int32_t>(std::lround(total)), st);
    } else {
      PTPRVA(t, 1, 4, total, st);
    }
    PTPEND(t, st);
    if (Stopped()) {
      STATUS = -1;
      return;
    }
  }
  Line(t, " ");
  Line(t, " ");
  // A user stop returns before this point and leaves the definition behind; Begin deletes such a
  // leftover when the table is next defined.
  Delete(kFirst);

  int nv = kRsMaxNames;
  std::vector<char> rva(static_cast<std::size_t>(nv) * 8, ' ');
  GETWRV(NAME, nv, rva, st);
  if (st != 0) nv = 0;
  nv = std::clamp(nv, 0, kRsMaxNames);
  constexpr std::string_view kSecond = "WAATB2";
  // Each block is a table of its own with the same response variables as rows, so the values of
  // every variable are read again for each block.
  for (int first = 0; first < nd; first += columns) {
    const int count = std::min(columns, nd - first);
    t = Begin(kSecond, {"Workability Analysis"});
    Field(t, 1, "RespVar", "Name of response variable included", "A", 8, 0);
    Field(t, 2, "RMSallow", "Allowable response level", "E", 10, 3);
    for (int c = 0; c < count; ++c) {
      const std::string head = Edited(dirs[static_cast<std::size_t>(first + c)], "(F8.3)", 8);
      Field(t, 3 + c, head, "Wave direction: " + head, "F", 8, 2);
    }
    PTSHMO(3);
    Activate(kSecond, t);
    Line(t, "Workability measurement as percentage of occurencies:");
    Line(t, "=====================================================");
    Line(t, " ");
    PageControl(t);
    NoPageHeadings();
    if (Stopped()) {
      STATUS = -1;
      return;
    }
    for (int v = 0; v < nv; ++v) {
      const std::string_view var(rva.data() + static_cast<std::size_t>(v) * 8, 8);
      float rms = 0.0f;
      int n = kRsMaxRows;
      std::vector<float> wam(kRsMaxRows);
      GETWAD(NAME, var, rms, n, wam, st);
      if (st != 0) n = 0;
      // With two or more variables the last one is taken as the combined result: a dashed row is
      // set before it and its stored name is replaced. Of three names, the first two print as
      // stored and the third as "Combined".
      const bool last = v == nv - 1 && nv >= 2;
      if (last) {
        int mode = 2;
        PTPFTX(t, 1, 1, std::string(72, '-'), mode, st);
        PTPEND(t, st);
        if (Stopped()) {
          STATUS = -1;
          return;
        }
      }
      PTPCVA(t, 1, 1, last ? std::string_view("Combined") : var, st);
      if (v != nv - 1) PTPRVA(t, 1, 2, rms, st);
      // Values are indexed by direction over the whole analysis, columns within the block: with
      // first = 9 and c = 2, wam[11] goes to column 5. A variable with fewer values than
      // directions leaves its remaining cells unfilled.
      for (int c = 0; c < count && first + c < n; ++c)
        PTPRVA(t, 1, 3 + c, wam[static_cast<std::size_t>(first + c)], st);
      PTPEND(t, st);
      if (Stopped()) {
        STATUS = -1;
        return;
      }
    }
    Line(t, " ");
    Delete(kSecond);
  }
}

namespace {

// The field names and texts of the three abscissa kinds, first and second
// direction.
struct Abscissa {
  std::string_view name1, name2, text1, text2;
};
// The order must match AxisKind and the rows of x in PRIRVA, as one index selects from all of
// them.
constexpr Abscissa kAbscissae[] = {
    {"Freq 1", "Freq 2", "Angular frequency along first direction, in radians",
     "Angular frequency along second direction, in radians"},
    {"Period 1", "Period 2", "Wave period along first direction, in seconds",
     "Wave period along second direction, in seconds"},
    {"WavLen 1", "WavLen 2", "Wave length along first direction", "Wave length along second direction"},
};

// 0 frequency, 1 period, 2 wave length.
int AxisKind(int32_t axis) { return axis == 1 ? 0 : axis == 2 ? 1 : 2; }

}  // namespace

// STATUS is only ever set to -1 here, so the caller has to clear it beforehand. A transfer
// function that cannot be read returns without printing and without changing it.
void PRIRVA(int MODE, std::string_view NAME, float DIR1, float DIR2, float FROUDE, int& STATUS) {
  const int axis = AxisKind(IntKey(settings::kAbscissaAxis, 1));
  const int32_t orient = IntKey(settings::kPrintOrient, 1);
  int dir = 0, st = 0;
  RSCURD(dir);
  // At least dir entries, so that the element dir - 1 tested before the Froude line lies within
  // the vector.
  std::vector<int32_t> speeds(static_cast<std::size_t>(std::max(dir, 10)));
  int nspeed = 0;
  settings::kForwardSpeed.get(static_cast<int>(speeds.size()), 1, nspeed, speeds, st);
  constexpr std::string_view kName = "RESVAR";
  if (MODE == 1) {
    int t = Begin(kName, {"Response Variable"});
    const Abscissa& a = kAbscissae[axis];
    Field(t, 1, a.name1, a.text1, "F", 8, 3);
    Field(t, 2, a.name2, a.text2, "F", 8, 3);
    Field(t, 3, "Sum/Diff", "Sum or Difference frequency, in radians", "F", 8, 3);
    Field(t, 4, "RealVal", "Real value of the response variable", "E", 10, 3);
    Field(t, 5, "ImagVal", "Imaginary value of the response variable", "E", 10, 3);
    Field(t, 6, "Amplitude", "Absolute amplitude of the response variable", "E", 10, 3);
    Field(t, 7, "Phase", "Phase angle in degrees", "F", 8, 3);
    if (orient == 1) {
      int seq = 8;
      // The two abscissa kinds not chosen as axis follow in columns 8 to 11. With periods as axis,
      // 8 and 9 hold frequencies, 10 and 11 wave lengths. The row loop in MODE 2 skips the same
      // kind to stay in step.
      for (int k = 0; k < 3; ++k) {
        if (k == axis) continue;
        Field(t, seq++, kAbscissae[k].name1, kAbscissae[k].text1, "F", 8, 3);
        Field(t, seq++, kAbscissae[k].name2, kAbscissae[k].text2, "F", 8, 3);
      }
    }
    Activate(kName, t);
    PrintTables().resvar = t;
    PTNOME(t, st);
    Line(t, " ");
    if (Stopped()) STATUS = -1;
    return;
  }
  if (MODE == 3) {
    Delete(kName);
    return;
  }
  if (MODE != 2) {
    STATUS = -1;
    return;
  }
  const int t = PrintTables().resvar;
  Chars<16> type;
  Chars<216> text;
  int32_t cpx = 0;
  float depth = 0.0f;
  ACC2TC("GET", NAME, type.span(), text.span(), 72, cpx, depth, st);
  if (st != 0) return;
  const std::string name(PaddedTrim(NAME.substr(0, std::min<std::size_t>(NAME.size(), 8))));
  Line(t, " ");
  Line(t, " ");
  PTNLIN(t, 9, 0, st);
  Line(t, "Response variable: " + name);
  const std::string_view first = PaddedTrim(text.view().substr(0, 72));
  if (!first.empty()) Line(t, "Response variable: " + std::string(first));
  Line(t, "Directions       : " + Edited(DIR1, "(F6.1)", 6) + Edited(DIR2, "(F6.1)", 6));
  // The Froude number is shown only when the forward-speed setting has a positive entry for the
  // current dir.
  if (dir >= 1 && dir <= nspeed && speeds[static_cast<std::size_t>(dir - 1)] > 0) {
    Line(t, "Froude number  : " + Edited(FROUDE, "(F6.1)", 6));
  }
  Line(t, " ");
  PageControl(t);
  if (Stopped()) {
    STATUS = -1;
    return;
  }
  int n = kRsMax2ndValues;
  std::vector<float> f1(kRsMax2ndValues), f2(kRsMax2ndValues), re(kRsMax2ndValues), im(kRsMax2ndValues);
  GET2TD(NAME, DIR1, DIR2, FROUDE, n, f1, f2, re, im, st);
  // After a failed read the heading lines above still stand, with no rows beneath them.
  if (st != 0) n = 0;
  // The name alone decides between sum and difference: "SUM" in capitals anywhere in its first
  // eight characters. Frequencies 0.8 and 0.5 then print 1.3, otherwise 0.3; a difference keeps
  // its sign.
  const bool sum = name.find("SUM") != std::string::npos;
  for (int i = 0; i < std::clamp(n, 0, kRsMax2ndValues); ++i) {
    const auto at = static_cast<std::size_t>(i);
    // Stored abscissae are frequencies; periods and wave lengths are derived from them and the
    // depth that ACC2TC returned. The conversion codes 2 and 3 fill rows 1 and 2.
    const std::array<std::array<float, 2>, 3> x{{{f1[at], f2[at]},
                                                 {ZUABSC(2, f1[at], depth), ZUABSC(2, f2[at], depth)},
                                                 {ZUABSC(3, f1[at], depth), ZUABSC(3, f2[at], depth)}}};
    const float s = re[at] * re[at] + im[at] * im[at];
    // The limit applies to the squared amplitude, so amplitudes below about 3.2e-8 print as 0 with
    // phase 0, while the real and imaginary parts print as read. A real part of 0 with an
    // imaginary part of 2 gives amplitude 2 and phase 90.
    const float amplitude = s >= 1.0e-15f ? std::sqrt(s) : 0.0f;
    const float phase = s >= 1.0e-15f ? std::atan2(im[at], re[at]) * 180.0f / kSinglePi : 0.0f;
    PTPRVA(t, 1, 1, x[static_cast<std::size_t>(axis)][0], st);
    PTPRVA(t, 1, 2, x[static_cast<std::size_t>(axis)][1], st);
    // Formed from the frequencies whichever abscissa is printed, since periods or wave lengths
    // cannot be added this way.
    PTPRVA(t, 1, 3, sum ? f1[at] + f2[at] : f1[at] - f2[at], st);
    PTPRVA(t, 1, 4, re[at], st);
    PTPRVA(t, 1, 5, im[at], st);
    PTPRVA(t, 1, 6, amplitude, st);
    PTPRVA(t, 1, 7, phase, st);
    if (orient == 1) {
      int seq = 8;
      for (int k = 0; k < 3; ++k) {
        if (k == axis) continue;
        PTPRVA(t, 1, seq++, x[static_cast<std::size_t>(k)][0], st);
        PTPRVA(t, 1, seq++, x[static_cast<std::size_t>(k)][1], st);
      }
    }
    PTPEND(t, st);
    if (Stopped()) {
      STATUS = -1;
      return;
    }
  }
  Line(t, " ");
  Line(t, " ");
  if (Stopped()) STATUS = -1;
}

}  // namespace korvel
