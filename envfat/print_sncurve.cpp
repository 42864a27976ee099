// The printed table of S-N curves: one record per branch of a curve, the
// curve's name and description on a free line above them and its thickness
// correction below.
#include <array>
#include <cmath>
#include <string>

#include "envfat/print_internal.h"
#include "envfat/print_tables.h"
#include "envfat/sncurve.h"
#include "foundation/state/module_state.h"
#include "foundation/text/chars.h"
#include "qb/src/accessors.h"
#include "qb/src/jcon.h"
#include "qb/src/keylookup.h"
#include "qb/src/names.h"

namespace korvel {
namespace {

using namespace envprint;

constexpr std::string_view kTable = "SNCURV";

// Set by Open and read by Print, so MODE 1 must come before MODE 2.
struct SnPrintState {
  int table = 0;
  int tab = 0, nam = 0, slk = 0;
  // Whether the field SNC.SLK was found. Without it the standard deviation stays 0 and prints as
  // "None".
  bool hasSlk = false;
  bool stochastic = false;  // the log(K0) columns are in the table
};
SnPrintState& State() { return ModuleState<SnPrintState, Lifetime::Model, ResetLayer::Environment>::Get(); }

// Any print module error makes the result 1; a user stop -1 unless an
// error was seen.
struct Outcome {
  // Refers to the caller's STATUS, so Stop writes straight through to it.
  int& status;
  bool error = false;
  // An error once noted stays noted, whatever later calls return.
  void Note(int st) {
    if (st != 0) error = true;
  }
  void Stop() { status = error ? 1 : -1; }
};

void Open(int& STATUS) {
  SnPrintState& s = State();
  int kind = 0, ierr = 0;
  QBGTID("SNC.NAM", s.tab, s.nam, kind, ierr);
  int slkTab = 0;
  QBGTID("SNC.SLK", slkTab, s.slk, kind, ierr);
  // ierr now belongs to the second lookup, so this tells about SNC.SLK and not about SNC.NAM.
  s.hasSlk = ierr == 0;
  int flag = 0;
  ZUSTSW("GET", flag);
  // The switch is read once, here. Print goes by the stored flag, so the fields it fills match the
  // ones defined below even if the switch changes in between.
  s.stochastic = flag != 0;
  int st = 0;
  bool bad = false;
  s.table = FreshTable(kTable, st);
  PTTHDR(s.table, "SN Curve", st);
  bad |= st != 0;
  PTBREC(s.table, st);
  Field(s.table, 1, "Name", "Name of the SN curve", "A", 16, 0, st);
  Field(s.table, 2, "Branch", "Current branch of the curve", "A", 8, 0, st);
  Field(s.table, 3, "m", "Inverse slope of the current branch of the curve", "F", 7, 3, st);
  Field(s.table, 4, "S", "Stress range at intersection with next branch (N/m2)", "E", 10, 3, st);
  Field(s.table, 5, " LogN", "Logarithm of number of cycles at branch intersection", "F", 7, 3, st);
  Field(s.table, 6, "LogA", "Logarithm of number of cycles for stress range = 1.0", "F", 7, 3, st);
  if (s.stochastic) {
    Field(s.table, 7, "logK", "Mean of log capacity (log(K0))", "F", 7, 3, st);
    Field(s.table, 8, " Std(lK)", "Stdv of log capacity (log(K0))", "F", 7, 4, st);
    Field(s.table, 9, " ", " ", "A", 1, 3, st);
  }
  Activate(kTable, s.table, st);
  bad |= st != 0;
  PTNOME(s.table, st);
  Outcome out{STATUS};
  // Errors are noted before the lines that the user can stop, so a stop after an error gives 1 and
  // not -1.
  out.Note(bad ? 1 : 0);
  if (PTABRT() || Line(s.table, " ") || Line(s.table, " ") || PageControl(s.table)) {
    out.Stop();
    return;
  }
  if (out.error) STATUS = 1;
}

// The thickness correction lines; true on a user stop.
bool Thickness(int t, const std::array<float, 3>& thi) {
  // thi holds the reference thickness, the cut-off thickness and the exponent, in that order. The
  // choice below depends on the exponent first.
  const std::string label = std::string(17, ' ') + "Thickness correction:";
  auto valueLine = [](std::string head, float v) {
    // Values start in column 66, which lines them up whatever the length of the label.
    PutAt(head, 66, Pretty(v, 4));
    return head;
  };
  // An exponent below 0.001, negative ones included, counts as no correction.
  if (thi[2] < 0.001f) return Line(t, label + " None");
  // The standard case needs an exponent within 0.001 of 0.25 and a cut-off within 0.1 percent of
  // the reference. With reference 25, a cut-off of 25.02 passes, since 0.02 is below 0.025, and
  // 25.1 does not.
  if (std::fabs(thi[2] - 0.25f) < 0.001f && std::fabs(thi[0] - thi[1]) < 0.001f * thi[0])
    return Line(t, valueLine(label + " Standard T curve ThickRef", thi[0]));
  // The 54 blanks on the next two lines put ThickCut and Exponent in columns 55 to 62, right under
  // ThickRef.
  return Line(t, valueLine(label + " Arbitrary      ThickRef", thi[0])) ||
         Line(t, valueLine(std::string(54, ' ') + "ThickCut", thi[1])) ||
         Line(t, valueLine(std::string(54, ' ') + "Exponent", thi[2]));
}

// Prints one curve into the table Open made. A curve that cannot be read is skipped and STATUS
// stays 0. In par, places 0 to 3 are slope, stress, LogN and LogA of the first branch, 4 to 7 the
// same for the second, and 8 and 9 slope and LogA of the third.
void Print(std::string_view NAME, int& STATUS) {
  SnPrintState& s = State();
  const int t = s.table;
  Chars<16> type;
  std::array<char, 72> text{};
  std::array<char, 40> opt{};
  std::array<float, 10> par{};
  std::array<float, 3> thi{};
  int npar = 10, st = 0;
  ZUGSNC(NAME, type.span(), text, opt, par, npar, thi, st);
  if (st != 0) return;
  float sigma = 0.0f;
  // The standard deviation is read from the curve's record when the table has the columns for it
  // and the field exists.
  if (s.stochastic && s.hasSlk) {
    int pos = 0, iarec = JNOADR;
    QBKCH1(s.tab, s.nam, Chars<16>(NAME).view(), pos, iarec);
    if (iarec > 0) QBFR1(JGET, s.tab, iarec, s.slk, sigma);
  }
  // The curve's LogA is taken as two standard deviations below the mean: LogA 12.0 with a
  // deviation of 0.2 gives 12.4.
  const float meanLogK = par[3] + 2.0f * sigma;
  Outcome out{STATUS};
  int lines = 5;
  PTNLIN(t, lines, 1, st);
  if (PTABRT()) return out.Stop();
  const std::string name = Padded(PaddedTrim(NAME), 16);
  if (Line(t, name + " " + Trimmed(std::string_view(text.data(), text.size())))) return out.Stop();
  if (Row(t)) return out.Stop();

  PTPCVA(t, 1, 2, "First", st);
  PTPRVA(t, 1, 3, par[0], st);
  PTPRVA(t, 1, 4, par[1], st);
  PTPRVA(t, 1, 5, par[2], st);
  PTPRVA(t, 1, 6, par[3], st);
  if (s.stochastic) {
    PTPRVA(t, 1, 7, meanLogK, st);
    if (sigma > 0.0f) PTPRVA(t, 1, 8, sigma, st);
    else {
      int mode = 1;
      // A zero deviation is shown as a word, put as text into a numeric field.
      PTPFTX(t, 1, 8, " None", mode, st);
    }
    PTPCVA(t, 1, 9, " ", st);
  }
  out.Note(st);
  if (Row(t)) return out.Stop();

  // opt holds two choices of 20 characters, for the second and the third branch.
  const std::string second = Trimmed(std::string_view(opt.data(), 20));
  const std::string third = Trimmed(std::string_view(opt.data() + 20, 20));
  // Compares the first three characters; an empty choice matches none of the words.
  auto starts = [](const std::string& choice, std::string_view word) { return choice.compare(0, 3, word) == 0; };
  auto choiceInM = [&](const std::string& choice) {
    int mode = 2;
    PTPFTX(t, 1, 3, "  " + choice, mode, st);
  };
  PTPCVA(t, 1, 2, "Second", st);
  // When the third choice starts with "Ali" there is no third row, and the second branch has no
  // intersection to show, so S and LogN stay unset. A horizontal second branch then has the word
  // in place of its slope.
  if (starts(second, "Hor") && starts(third, "Ali")) {
    choiceInM(second);
  } else if (starts(third, "Ali")) {
    PTPRVA(t, 1, 3, par[4], st);
    PTPRVA(t, 1, 6, par[7], st);
  } else {
    PTPRVA(t, 1, 3, par[4], st);
    PTPRVA(t, 1, 4, par[5], st);
    PTPRVA(t, 1, 5, par[6], st);
    PTPRVA(t, 1, 6, par[7], st);
  }
  out.Note(st);
  if (Row(t)) return out.Stop();
  // A third row appears for "Hor", with the word in the slope column, or for "Arb", with its own
  // slope and LogA. Other choices give none.
  if (starts(third, "Hor")) {
    PTPCVA(t, 1, 2, "Third", st);
    choiceInM(third);
    if (Row(t)) return out.Stop();
  } else if (starts(third, "Arb")) {
    PTPCVA(t, 1, 2, "Third", st);
    PTPRVA(t, 1, 3, par[8], st);
    PTPRVA(t, 1, 6, par[9], st);
    if (Row(t)) return out.Stop();
  }
  out.Note(st);
  if (Row(t)) return out.Stop();
  if (Thickness(t, thi)) return out.Stop();
  if (Row(t)) return out.Stop();
  if (out.error) STATUS = 1;
}

}  // namespace

// STATUS is cleared here, so Open and Print change it only on an error or a stop. An error from
// deleting the table is not passed on.
void ZUPRSN(int MODE, std::string_view NAME, int& STATUS) {
  STATUS = 0;
  int st = 0;
  switch (MODE) {
    case 1: Open(STATUS); return;
    case 2: Print(NAME, STATUS); return;
    case 3: PTDTAB(kTable, st); return;
    default: STATUS = -1;
  }
}

}  // namespace korvel
