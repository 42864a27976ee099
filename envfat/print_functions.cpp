// The printed tables of functions of the function table: wave spectra of
// one type, a wave spreading function, a constant earthquake damping and
// the tabulated values of a function.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "envfat/funtab.h"
#include "envfat/names.h"
#include "envfat/nint.h"
#include "envfat/print_internal.h"
#include "envfat/print_tables.h"
#include "envfat/wavedirs.h"
#include "foundation/messages/msg.h"
#include "foundation/numerics/constants.h"
#include "foundation/state/module_state.h"
#include "foundation/text/chars.h"

namespace korvel {
namespace {

using namespace envprint;

// What ZUAFUN gives of a function.
struct Function {
  Chars<16> type;
  std::array<char, 3 * 72> text{};
  std::array<int32_t, 2> scales{};
  std::array<float, 10> par{};
  int npar = 0;
  bool found = false;
  // The text block holds three lines of 72 characters; this takes the first and trims it. It is
  // empty when that line is blank.
  std::string Line1() const { return Trimmed(std::string_view(text.data(), 72)); }
};

// Fetches a function with the "GET" action. The buffer par has ten elements, so npar must not
// exceed 10. Callers test found before they use the parameters.
Function Read(std::string_view NAME, int npar) {
  Function f;
  f.npar = npar;
  int st = 0;
  ZUAFUN("GET", NAME, f.type.span(), f.text, f.scales, f.npar, f.par, st);
  f.found = st == 0;
  return f;
}

// One column beyond the three common ones. seq is the field number in the table and parameter the
// place in the function's parameter list, and the two can differ. Fields 1 to 3 hold name, height
// and period, so seq starts at 4 in the layouts.
struct SpectrumField {
  int seq;
  std::string_view name, format;
  int width, decimals;
  std::string_view text;
  int parameter;  // 1-based
};

struct SpectrumLayout {
  std::string_view type, heading;
  std::vector<SpectrumField> fields;
};

const std::vector<SpectrumLayout>& Layouts() {
  // Built once at the first call and constant afterwards, so pointers into it stay valid between
  // calls. In the general gamma layout field 4 shows parameter 5 and field 5 shows parameter 6;
  // elsewhere the two numbers agree. The user-specified type has no extra columns.
  static const std::vector<SpectrumLayout> layouts = {
      {"WAV-SPC-OCHIHUBB",
       "Ochi-Hubble Wave Spectra",
       {{4, "HsS", "F", 6, 3, "Significant wave height of swell-part", 4},
        {5, "TpS", "F", 6, 3, "Peak period of swell-part", 5},
        {6, "GammS", "E", 9, 3, "Shape parameter of swell-part", 6},
        {7, "HsW", "F", 6, 3, "Significant wave height of wind-part", 7},
        {8, "TpW", "F", 6, 3, "Peak period of wind-part", 8},
        {9, "GammW", "E", 9, 3, "Shape parameter of wind-part", 9}}},
      {"WAV-SPC-JONSWAP",
       "Jonswap Wave Spectra",
       {{4, "OmgP", "F", 6, 3, "Angular peak frequency", 4},
        {5, "Alhpa", "E", 9, 3, "Slope parameter", 5},
        {6, "Gamma", "F", 7, 3, "Peak enhancement factor", 6},
        {7, "SigmaA", "F", 7, 3, "Left width", 7},
        {8, "SigmaB", "F", 7, 3, "Right width", 8}}},
      {"WAV-SPC-PM", "Pierson-Moskowitz Wave Spectra", {{4, "OmgP", "F", 6, 3, "Angular peak frequency", 4}}},
      {"WAV-SPC-ISSC", "ISSC Wave Spectra", {{4, "OmgP", "F", 6, 3, "Angular peak frequency", 4}}},
      {"WAV-SPC-GAMMA",
       "General Gamma Wave Spectra",
       {{4, "L-para", "F", 6, 3, "L-parameter", 5}, {5, "N-para", "F", 6, 3, "N-parameter", 6}}},
      {"WAV-SPC-TH",
       "Thorsethaugen Wave Spectra",
       {{4, "OmgP", "F", 6, 3, "Angular peak frequency", 4}, {5, "Tp", "F", 6, 3, "Peak period", 5}}},
      {"WAV-SPC-USER", "User-Specified Wave Spectra", {}},
  };
  return layouts;
}

// The type must match in full once its padding is trimmed. An unknown type gives a null pointer,
// which callers treat as a table with neither heading nor extra columns.
const SpectrumLayout* LayoutOf(std::string_view type) {
  for (const SpectrumLayout& l : Layouts())
    if (l.type == PaddedTrim(type)) return &l;
  return nullptr;
}

// Carries the open table from the MODE 1 call of ZUPRWS to its MODE 2 calls.
struct WsPrintState {
  int table = 0;
  const SpectrumLayout* layout = nullptr;
};
WsPrintState& WsState() { return ModuleState<WsPrintState, Lifetime::Model, ResetLayer::Environment>::Get(); }

}  // namespace

// Call with MODE 1 first, then MODE 2 once per spectrum, then MODE 3. The layout is chosen from
// the type of the spectrum given to MODE 1, and MODE 2 does not look at the type again, so the
// spectra printed in one table must share that type.
void ZUPRWS(int MODE, std::string_view NAME, int& STATUS) {
  STATUS = 0;
  WsPrintState& s = WsState();
  int st = 0;
  // Removal comes before the function is read, so NAME plays no part in MODE 3.
  if (MODE == 3) {
    PTDTAB("WSPFUN", st);
    s.layout = nullptr;
    return;
  }
  if (MODE != 1 && MODE != 2) {
    STATUS = -1;
    return;
  }
  // Nine parameters cover the highest number used in the layouts, GammW of Ochi-Hubble.
  const Function f = Read(NAME, 9);
  if (!f.found) return;
  if (MODE == 1) {
    s.layout = LayoutOf(f.type.view());
    s.table = FreshTable("WSPFUN", st);
    if (s.layout != nullptr) PTTHDR(s.table, s.layout->heading, st);
    PTBREC(s.table, st);
    // ISSC differs in the heading and text of field 3; the value printed there is the third
    // parameter for either kind.
    const bool issc = f.type.trimmed() == "WAV-SPC-ISSC";
    Field(s.table, 1, "Name", "Name of the wave spectrum", "A", 8, 0, st);
    Field(s.table, 2, "Hs", "Significant wave height", "E", 9, 3, st);
    Field(s.table, 3, issc ? "T1" : "Tz", issc ? "Mean period" : "Zero upcrossing period", "F", 7, 3, st);
    if (s.layout != nullptr)
      for (const SpectrumField& fd : s.layout->fields)
        Field(s.table, fd.seq, fd.name, fd.text, fd.format, fd.width, fd.decimals, st);
    Activate("WSPFUN", s.table, st);
    PTNOME(s.table, st);
    // The calls are chained with ||, so nothing more is written after a user stop. The table is
    // left for MODE 3 to delete.
    if (PTABRT() || Line(s.table, " ") || Line(s.table, " ")) {
      STATUS = -1;
      return;
    }
    if (PageControl(s.table)) STATUS = -1;
    return;
  }
  // The name is cut or padded to 8 characters, the width given to field 1.
  PTPCVA(s.table, 1, 1, Padded(PaddedTrim(NAME), 8), st);
  PTPRVA(s.table, 1, 2, f.par[1], st);
  PTPRVA(s.table, 1, 3, f.par[2], st);
  if (s.layout != nullptr)
    for (const SpectrumField& fd : s.layout->fields)
      PTPRVA(s.table, 1, fd.seq, f.par[static_cast<std::size_t>(fd.parameter - 1)], st);
  if (Row(s.table)) STATUS = -1;
}

// A cos-power function gets its directions computed from SPACING; other types are read as
// tabulated values and SPACING is not used. The result is also 1 when NAME is not found or its
// values cannot be fetched, and 0 after a user stop. The table stays defined on return; FreshTable
// deletes it at the next print.
int ZUPRSF(std::string_view NAME, int ORIENT, float SPACING) {
  const Function f = Read(NAME, 3);
  if (!f.found) return 1;
  const bool cos = f.type.trimmed() == "WAV-SPR-COS";
  // Below the limit the count is capped while the last direction stays at
  // +90 degrees, so the last sector would take the weight of many: refused,
  // as the graph of the function refuses it.
  if (cos && !(SPACING > kSpreadingSpacingLimit)) {
    MSGPUT("Spacing too small. Max value is:");
    MSGADD(1, Pretty(kSpreadingSpacingLimit, 7));
    MSGPUT("Cannot print wave spreading function:");
    MSGADD(1, PaddedTrim(NAME));
    MSGUSE(2);
    return 1;
  }
  std::vector<float> dir, weight;
  if (cos) {
    const int n = ZuNint(f.par[0]);
    // Both ends count, hence the added 1: a spacing of 10 degrees gives 18 + 1 = 19 directions. A
    // spacing above 360 degrees still gives one, so dir[0] and dir.back() exist.
    const int count = std::min(ZuNint(180.0f / SPACING) + 1, 360);
    dir.resize(static_cast<std::size_t>(count));
    weight.resize(dir.size());
    const float step = SPACING * kSinglePi / 180.0f;
    dir[0] = -kSinglePi / 2.0f;
    for (std::size_t i = 1; i < dir.size(); ++i) dir[i] = dir[i - 1] + step;
    // The last direction is set to +90 degrees whatever the steps add up to. With 50 degrees, 3.6
    // rounds to 4 and the five directions are -90, -40, 10, 60 and 90, where plain stepping would
    // end at 110.
    dir.back() = kSinglePi / 2.0f;
    float sum = 0.0f;
    ZUCOSW(n, dir, count, weight, sum);
  } else {
    dir.resize(201);
    weight.resize(201);
    int n = 0, st = 0;
    ZUGFUA(NAME, n, dir, weight, st);
    if (st != 0) return 1;
    // The buffers hold 201 points, so the returned count is bounded before it sets their length.
    // Both arrays keep the same length because the row loop indexes them together.
    dir.resize(static_cast<std::size_t>(std::clamp(n, 0, 201)));
    weight.resize(dir.size());
  }
  int st = 0;
  int table = FreshTable("WSFUNC", st);
  PTTHDR(table, "Wave Spreading Functions", st);
  PTBREC(table, st);
  const int width = ORIENT == 1 ? 70 : 40;
  Field(table, 1, "Name", "Name of the wave spreading function", "A", 8, 0, st);
  Field(table, 2, "Direction", "Relative wave direction", "F", 9, 3, st);
  Field(table, 3, "Weight", "Weight of the wave direction", "E", 10, 3, st);
  Field(table, 4, "Description", "Description of the wave spreading function", "A", width, 0, st);
  Activate("WSFUNC", table, st);
  PTNOME(table, st);
  if (PTABRT() || Line(table, " ") || Line(table, " ") || PageControl(table)) return 0;
  for (std::size_t i = 0; i < dir.size(); ++i) {
    // Name and description go on the first row alone; later rows carry just direction and weight.
    if (i == 0) {
      PTPCVA(table, 1, 1, Padded(PaddedTrim(NAME), 8), st);
      PTPCVA(table, 1, 4, Padded(f.Line1(), static_cast<std::size_t>(width)), st);
    }
    // Directions are held in radians and printed in degrees.
    PTPRVA(table, 1, 2, dir[i] * 180.0f / kSinglePi, st);
    PTPRVA(table, 1, 3, weight[i], st);
    if (Row(table)) break;
  }
  return 0;
}

// Writes its text as free lines and deletes the table on the way out, also after a user stop,
// which is not reported in STATUS.
void ZUPRDM(int DEST, std::string_view NAME, std::string_view TEXT, std::span<const float> PAR, int& STATUS) {
  STATUS = 0;
  int st = 0;
  int table = FreshTable("EQUDAM", st);
  PTTHDR(table, "Print of constant damping: " + Padded(PaddedTrim(NAME), 8), st);
  // TEXT may be shorter than one full line, so the length is bounded before the cut.
  const std::string line1 = Trimmed(TEXT.substr(0, std::min<std::size_t>(TEXT.size(), 72)));
  if (!line1.empty()) PTTHDR(table, line1.substr(0, 44), st);
  PTBREC(table, st);
  // No value is put in this field; the damping goes out as a free line below.
  Field(table, 1, "Freq", "Dummy text string", "E", 10, 3, st);
  Activate("EQUDAM", table, st);
  bool stop = false;
  if (DEST == 1) {
    // On the screen the titles are repeated as free lines. stop records a user stop and holds back
    // the rest.
    stop = Line(table, " ") || Line(table, "Print of constant damping function: " + std::string(PaddedTrim(NAME))) ||
           (!line1.empty() && Line(table, line1));
  }
  if (!stop && !Line(table, " ") && !Line(table, " ")) {
    std::string line = "Damping as fraction of critical damping: ";
    // The label is 41 characters long, so the value starts after two blanks, in column 43. An
    // empty PAR prints as zero.
    PutAt(line, 43, Pretty(PAR.empty() ? 0.0f : PAR[0], 3));
    if (!Line(table, line)) Line(table, " ");
  }
  PTDTAB("EQUDAM", st);
}

// Checks come first: a numbered MODE needs a number in NAME, and an unknown function returns with
// STATUS 0 before a table is made. From there on exits go through finish, and a user stop leaves
// STATUS at 0.
void ZUPRSP(int MODE, int DEST, std::string_view NAME, int& STATUS) {
  STATUS = 0;
  const int np = DEST == 1 ? 3 : 1;
  int number = 0;
  if (MODE >= 4) {
    RGENUM(NAME, number, STATUS);
    if (STATUS != 0) return;
  }
  const Function f = Read(NAME, 10);
  if (!f.found) return;
  // These titles remain for a MODE that no branch below handles.
  std::string_view fileTitle = "Print of response spectrum: ", screenTitle = "   Print of response spectrum: ";
  if (MODE == 1) {
    fileTitle = "Print of wave spectrum: ";
    screenTitle = "   Print of wave spectrum: ";
  } else if (MODE == 0 || MODE == 2 || MODE == 3) {
    fileTitle = "Print of response spectrum/function: ";
    screenTitle = "    Print of response spectrum/function: ";
  } else if (MODE == 4) {
    fileTitle = "Print of cross response spectrum: ";
    screenTitle = "   Print of cross response spectrum: ";
  } else if (MODE == 5) {
    fileTitle = "Print of auto response spectrum: ";
    screenTitle = "   Print of auto response spectrum: ";
  }
  const std::string shown = MODE >= 4 ? std::to_string(number) : Trimmed(NAME);
  const std::string line1 = f.Line1();
  int st = 0;
  int table = FreshTable("DMPSPC", st);
  if (DEST != 1) {
    PTTHDR(table, std::string(fileTitle) + shown, st);
    if (!line1.empty()) PTTHDR(table, line1.substr(0, 44), st);
  }
  PTBREC(table, st);
  for (int p = 1; p <= np; ++p) {
    // Pair p takes fields 2p - 1 and 2p, so the third pair on the screen is fields 5 and 6.
    Field(table, 2 * p - 1, "Freq", "Angular frequency", "E", 10, 3, st);
    Field(table, 2 * p, "Ordinate", "Spectrum/function ordinate", "E", 10, 3, st);
  }
  Activate("DMPSPC", table, st);
  auto finish = [&] { PTDTAB("DMPSPC", st); };
  if (DEST == 1) {
    // Three blanks plus 69 characters keep the description within 72 columns.
    if (Line(table, " ") || Line(table, " ") || Line(table, std::string(screenTitle) + shown) ||
        (!line1.empty() && Line(table, "   " + line1.substr(0, 69))))
      return finish();
  }
  if (Line(table, " ") || PageControl(table)) return finish();
  std::vector<float> x(201), y(201);
  int n = 0;
  ZUGFUA(NAME, n, x, y, st);
  if (st != 0) return finish();
  // The stored point count, bounded by what was read.
  const int npt = std::clamp(static_cast<int>(ZuNint(f.par[0])), 0, std::clamp(n, 0, 201));
  if (f.type.trimmed() == "WAV-SPC-GAMMA") {
    if (!Line(table, "No spectrum ordinates exist for a general gamma spectrum")) Line(table, " ");
    return finish();
  }
  // Seven points on the screen give rows of 3, 3 and 1; the inner test on npt leaves the unused
  // pairs of the last row unset.
  for (int i = 0; i < npt; i += np) {
    for (int p = 0; p < np && i + p < npt; ++p) {
      PTPRVA(table, 1, 2 * p + 1, x[static_cast<std::size_t>(i + p)], st);
      PTPRVA(table, 1, 2 * p + 2, y[static_cast<std::size_t>(i + p)], st);
    }
    if (Row(table)) return finish();
  }
  Line(table, " ");
  finish();
}

}  // namespace korvel
