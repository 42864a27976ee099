// The printed tables of wave statistics: the three kinds of scatter
// diagram, one row per sea state, and the Nordenstrom model as a report of
// four sections.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "envfat/frame.h"
#include "envfat/funtab.h"
#include "envfat/nint.h"
#include "envfat/print_internal.h"
#include "envfat/print_tables.h"
#include "envfat/wavestat.h"
#include "foundation/messages/msg.h"
#include "foundation/text/chars.h"
#include "qb/src/accessors.h"
#include "qb/src/checks.h"
#include "qb/src/directory.h"
#include "qb/src/dynarray.h"
#include "qb/src/jcon.h"
#include "qb/src/settings.h"
#include "qb/src/store.h"

namespace korvel {
namespace {

using namespace envprint;

// Selects the table name, the columns and the shape parameters shown by Scatter.
enum class Kind { Scatter, Issc, AllParameter };

// A statistics record in memory. Once the cells are read, hs, tz and prb have one element per sea
// state, and prb decides how many there are.
struct Record {
  std::string text, input;
  std::vector<float> par, hs, tz, prb;
  std::vector<char> spc, spr;  // 8 characters per sea state
  // Sea state k, counted from 0, owns characters 8k to 8k + 7, so k = 2 reads 16 to 23. Padding
  // blanks stay in the name; k must be below the number of sea states.
  std::string Shape(std::size_t k) const { return std::string(spc.data() + 8 * k, 8); }
  std::string Spreading(std::size_t k) const { return std::string(spr.data() + 8 * k, 8); }
};

// The values of a dynamic real array, at most MAXN; the count read from the
// record is bounded before it sizes anything.
std::vector<float> Reals(int tab, int iarec, int fld, int maxn) {
  int n = 0;
  DEDYLA(tab, iarec, fld, n);
  n = std::clamp(n, 0, maxn);
  std::vector<float> v(static_cast<std::size_t>(n));
  // An empty array is not read at all, and the result is an empty vector.
  if (n > 0) DEDYAR(JGET, tab, iarec, fld, 1, n, v);
  // The count is bounded once more after the read, so the result is no longer than maxn.
  v.resize(static_cast<std::size_t>(std::clamp(n, 0, maxn)));
  return v;
}

std::vector<char> Names(int tab, int iarec, int fld, std::size_t count) {
  // Filled with blanks first, so the block has 8 characters for each sea state and a name that is
  // not delivered reads as blank.
  std::vector<char> all(8 * count, ' ');
  int n = static_cast<int>(count);
  if (n > 0) DEDYAC(JGET, tab, iarec, fld, 1, n, all, 8);
  return all;
}

// Returns false when NAME has no record. With cells false it stops after the texts and parameters,
// which is what the Nordenstrom report needs; the scatter tables ask for the sea states as well.
bool ReadRecord(std::string_view NAME, Record& r, bool cells) {
  const int iarec = ZuFindWst(NAME);
  if (iarec == JNOADR) return false;
  const WstFields f = ZuWstFields();
  Chars<72> text;
  int nch = 72;
  QBFC1(JGET, f.tab, iarec, f.txt, text.span(), nch);
  r.text = Trimmed(text.view());
  Chars<20> input;
  // The length is set again because the same variable served the 72-character read above.
  nch = 20;
  QBFC1(JGET, f.tab, iarec, f.inp, input.span(), nch);
  r.input = Trimmed(input.view());
  int na = 0, namax = 0, ns = 0, nsmax = 0;
  QBFLDL(f.tab, iarec, f.par, na, namax, ns, nsmax);
  // The stored count is bounded before it sizes the buffer and limits the read.
  na = std::clamp(na, 0, kNordenstromPars);
  // At least 16 zeroed elements, so fixed places such as the total in par[2] can be read even from
  // a record that stores fewer.
  r.par.assign(static_cast<std::size_t>(std::max(na, 16)), 0.0f);
  int nval = na;
  if (na > 0) QBFRA1(JGET, f.tab, iarec, f.par, r.par, na, nval);
  if (!cells) return true;
  r.prb = Reals(f.tab, iarec, f.prb, kMaxSeaStates);
  r.hs = Reals(f.tab, iarec, f.hsi, kMaxSeaStates);
  r.tz = Reals(f.tab, iarec, f.tzi, kMaxSeaStates);
  // Heights and periods are cut or filled with zeros to the number of probabilities. With 5
  // probabilities and 3 heights the last two heights become 0, and the row loop can use one index
  // for the three arrays.
  r.hs.resize(r.prb.size(), 0.0f);
  r.tz.resize(r.prb.size(), 0.0f);
  r.spc = Names(f.tab, iarec, f.spc, r.prb.size());
  r.spr = Names(f.tab, iarec, f.spr, r.prb.size());
  return true;
}

struct Shape {
  Chars<16> type;
  std::array<float, 8> par{};
  bool found = false;
};

// Reads a shape function by its 8-character name. The count of 8 equals the size of par; found
// tells whether the values may be used.
Shape ReadShape(std::string_view name) {
  Shape s;
  std::array<char, 3 * 72> text{};
  std::array<int32_t, 2> scl{};
  int npar = 8, st = 0;
  ZUAFUN("GET", name, s.type.span(), text, scl, npar, s.par, st);
  s.found = st == 0;
  return s;
}

// The exit for a user stop: sets the caller's STATUS to -1 and deletes the table. It returns
// nothing, so a void function can write "return abort()".
struct Aborted {
  int& status;
  int table;
  std::string_view name;
  void operator()() const {
    int st = 0;
    status = -1;
    PTDTAB(name, st);
  }
};

// Reads the record, defines the columns for the kind, writes one row per sea state and closes with
// totals. The table is deleted on each way out, by name, even where it has not been started. A
// missing record leaves STATUS at 0.
void Scatter(Kind kind, std::string_view NAME, int DEST, int& STATUS) {
  STATUS = 0;
  const std::string_view tname = kind == Kind::Scatter ? "PRISCA" : kind == Kind::Issc ? "PRISSC" : "PRIAPS";
  int st = 0;
  Record r;
  if (!ReadRecord(NAME, r, true)) {
    PTDTAB(tname, st);
    return;
  }
  if (kind == Kind::AllParameter) {
    // The all-parameter table has columns for Ochi-Hubble shapes, so the first sea state decides
    // before anything is printed. An empty diagram is refused in the same way.
    const Shape first = r.prb.empty() ? Shape{} : ReadShape(r.Shape(0));
    if (!first.found || first.type.trimmed() != "WAV-SHA-OCHIHUBB") {
      STATUS = -1;
      PTDTAB(tname, st);
      return;
    }
  }
  // Occurrences or probabilities as the statistics was entered (its input
  // kind, else a total above 10), the rule its CHANGE dialog follows.
  const bool counts = ZuOccurrenceInput(r.input, r.par[2]);
  const float total = r.par[2];
  int table = FreshTable(tname, st);
  PTTHDR(table, "Print of scatter diagram: " + Trimmed(NAME), st);
  if (!r.text.empty()) PTTHDR(table, r.text.substr(0, 44), st);
  PTBREC(table, st);
  int occurSeq = 3;
  // Defines the occurrence or probability column and remembers its place. It is field 3 in two
  // kinds and field 7 in the all-parameter table, and the row loop finds it through occurSeq.
  auto occur = [&](int seq, int probWidth) {
    if (counts) Field(table, seq, "Occur", "Number of occurences", "I", 8, 0, st);
    else Field(table, seq, "Prob", "Probability of occurence", "E", probWidth, 3, st);
    occurSeq = seq;
  };
  if (kind == Kind::Scatter) {
    Field(table, 1, "Hs", "Significant wave height", "E", 9, 3, st);
    Field(table, 2, "Tz", "Zero upcrossing period", "F", 7, 3, st);
    occur(3, 9);
    Field(table, 4, "Typ", "Type of wave spectrum shape", "A", 3, 0, st);
    Field(table, 5, "L-param", "L-parameter in the General Gamma spectrum", "F", 6, 3, st);
    Field(table, 6, "N-param", "N-parameter in the General Gamma spectrum", "F", 6, 3, st);
    Field(table, 7, "Gamma", "Enhancement factor in the JONSWAP spectrum", "F", 7, 3, st);
    Field(table, 8, "SigmaA", "Left width of the JONSWAP spectrum", "F", 6, 3, st);
    Field(table, 9, "SigmaB", "Right width of the JONSWAP spectrum", "F", 6, 3, st);
    Field(table, 10, "WaveSpr", "Name of the spreading function if short crested", "A", 8, 0, st);
  } else if (kind == Kind::Issc) {
    Field(table, 1, "Hs", "Significant wave height", "E", 9, 3, st);
    Field(table, 2, "T1", "Mean period", "F", 8, 4, st);
    occur(3, 10);
    Field(table, 4, "Type", "Type of wave spectrum shape", "A", 4, 0, st);
    Field(table, 5, "WaveSpr", "Name of the spreading function if short crested", "A", 8, 0, st);
  } else {
    Field(table, 1, "Hs swell", "Significant wave height, swell", "E", 9, 3, st);
    Field(table, 2, "Tp swell", "Wave height period, swell", "F", 7, 3, st);
    Field(table, 3, "Sh swell", "Shape factor, swell", "F", 7, 3, st);
    Field(table, 4, "Hs wind", "Significant wave height, wind", "E", 9, 3, st);
    Field(table, 5, "Tp wind", "Wave height period, wind", "F", 7, 3, st);
    Field(table, 6, "Sh wind", "Shape factor, wind", "F", 7, 3, st);
    occur(7, 9);
    Field(table, 8, "Typ", "Type of wave spectrum", "A", 3, 0, st);
  }
  Activate(tname, table, st);
  // Made after Activate, which takes the table number by reference, so that the number copied here
  // is the final one.
  const Aborted abort{STATUS, table, tname};
  if (kind == Kind::AllParameter) {
    PTNOME(table, st);
    if (PTABRT() || Line(table, " ")) return abort();
  }
  if (DEST == 1) {
    if (Line(table, " ") || Line(table, "Name:       " + Trimmed(NAME))) return abort();
    if (!r.text.empty() && Line(table, ("Decription: " + r.text).substr(0, 72))) return abort();
  }
  if (Line(table, " ") || Line(table, " ") || PageControl(table)) return abort();
  // Start values meant to differ from stored names, so the first row shows its shape and spreading
  // function.
  std::string prevShape = "$$$$$$$$", prevSpread = "$$$$$$$$";
  float sum = 0.0f;
  for (std::size_t k = 0; k < r.prb.size(); ++k) {
    const std::string shape = r.Shape(k), spread = r.Spreading(k);
    // Fields 1 and 2 take height and period in the three kinds; in the all-parameter table they
    // are the swell values.
    PTPRVA(table, 1, 1, r.hs[k], st);
    PTPRVA(table, 1, 2, r.tz[k], st);
    if (counts) {
      // Cells are stored as fractions of the total, so a count is recovered by multiplying and
      // rounding: 0.025 of 2000 is 50.
      PTPIVA(table, 1, occurSeq, ZuNint(r.prb[k] * total), st);
    } else {
      PTPRVA(table, 1, occurSeq, r.prb[k], st);
      sum += r.prb[k];
    }
    // Shape data is written when the name differs from the row above, so a run of equal shapes
    // shows it once. The all-parameter table needs it on each row, because shape factors and wind
    // values come from the shape function itself.
    if (shape != prevShape || kind == Kind::AllParameter) {
      const Shape s = ReadShape(shape);
      // A shape function that is not found ends the print here with STATUS still 0, since abort is
      // reserved for user stops.
      if (!s.found) {
        PTDTAB(tname, st);
        return;
      }
      const std::string_view type = s.type.trimmed();
      // A type that the kind does not list leaves the type column and the parameters unset.
      if (kind == Kind::Scatter) {
        if (type == "WAV-SHA-GAMMA") {
          PTPCVA(table, 1, 4, "Gam", st);
          PTPRVA(table, 1, 5, s.par[1], st);
          PTPRVA(table, 1, 6, s.par[2], st);
        } else if (type == "WAV-SHA-PM") {
          PTPCVA(table, 1, 4, "P-M", st);
        } else if (type == "WAV-SHA-JONSWAP") {
          PTPCVA(table, 1, 4, "JON", st);
          PTPRVA(table, 1, 7, s.par[1], st);
          PTPRVA(table, 1, 8, s.par[2], st);
          PTPRVA(table, 1, 9, s.par[3], st);
        }
      } else if (kind == Kind::Issc) {
        if (type == "WAV-SHA-ISSC") PTPCVA(table, 1, 4, "ISSC", st);
      } else if (type == "WAV-SHA-OCHIHUBB") {
        // Parameters 2 to 5 of the shape fill fields 3 to 6: swell shape, then height, period and
        // shape of the wind part.
        PTPRVA(table, 1, 3, s.par[1], st);
        PTPRVA(table, 1, 4, s.par[2], st);
        PTPRVA(table, 1, 5, s.par[3], st);
        PTPRVA(table, 1, 6, s.par[4], st);
        PTPCVA(table, 1, 8, "O-H", st);
      }
    }
    // The spreading function follows the same rule of showing changes. It is field 10 or field 5
    // according to the kind, and the all-parameter table has no such column.
    if (kind != Kind::AllParameter && spread != prevSpread) {
      PTPCVA(table, 1, kind == Kind::Scatter ? 10 : 5, spread, st);
    }
    // Compared with the previous row alone, so the sequence A, B, A shows three names.
    prevShape = shape;
    prevSpread = spread;
    if (Row(table)) return abort();
  }
  if (Row(table)) return abort();
  std::string summary;
  // For counts the stored total is printed, which can differ from the sum of the rounded rows. For
  // probabilities it is the sum of the values printed above.
  if (counts) {
    summary = "Total number of occurences: ";
    PutAt(summary, 29, std::to_string(ZuNint(total)));
  } else {
    summary = "Total probability: ";
    PutAt(summary, 20, Pretty(sum, 3));
  }
  if (Line(table, summary)) return abort();
  if (kind != Kind::AllParameter) {
    std::string points = "Number of statistics points: ";
    // Column 30 follows directly on the 29 characters of the label.
    PutAt(points, 30, std::to_string(r.prb.size()));
    if (Line(table, points)) return abort();
  }
  if (Line(table, " ")) return abort();
  PTDTAB(tname, st);
}

// Text centred in columns FIRST to LAST of LINE.
void Centred(std::string& line, std::size_t first, std::size_t last, const std::string& text) {
  const std::size_t width = last - first + 1;
  // With an uneven remainder the extra blank falls on the right: two characters in columns 1 to 9
  // start in column 4. A text wider than the span starts at FIRST and runs past LAST.
  const std::size_t pad = text.size() < width ? (width - text.size()) / 2 : 0;
  PutAt(line, first + pad, text);
}

// Fixed width and right-justified, so numbers placed at the same column line up.
std::string F73(float v) { return Formatted(v, "(F7.3)", 7); }

}  // namespace

void ZUPRSC(std::string_view NAME, int DEST, float, int& STATUS) { Scatter(Kind::Scatter, NAME, DEST, STATUS); }
void ZUPRIS(std::string_view NAME, int DEST, float, int& STATUS) { Scatter(Kind::Issc, NAME, DEST, STATUS); }
void ZUPROH(std::string_view NAME, int DEST, float, int& STATUS) { Scatter(Kind::AllParameter, NAME, DEST, STATUS); }

// Writes the report as free lines in four sections: visual wave heights, period relationship,
// significant heights, and the computed periods with their height limits. A missing record gives
// STATUS 0 and no output, a user stop gives -1. The table stays defined on return, and FreshTable
// deletes it at the next print.
void ZUPRNO(std::string_view NAME, float GRAVITY, int& STATUS) {
  STATUS = 0;
  int st = 0;
  // The characteristic length belongs to the data set outside the
  // library's own directory: its entry of the per-data-set "CHAR LENGTH"
  // array at the directory's number, as the response statistics read it.
  ZUSDIR("RESET", st);
  int unit = 0, dir = 1;
  QBCURD(unit, dir);
  std::array<float, 1> length{1.0f};
  int n = 1, ierr = 0;
  settings::kCharLengths.get(1, std::max(dir, 1), n, length, ierr);
  // A failed read gives length 0, which the test before the last section refuses; that section is
  // then replaced by a message.
  if (ierr < 0 || n < 1) length[0] = 0.0f;
  // Must come before ReadRecord, because the statistics are looked up in the library's own
  // directory. It also stands before the first return, so the directory is not left switched.
  ZUSDIR("ZU", st);
  const float L = length[0];
  Record r;
  if (!ReadRecord(NAME, r, false)) return;
  // Positions count from 1. One beyond the stored parameters reads as 0, so a row count larger
  // than the data gives zero rows and no read outside the vector.
  const auto P = [&](int position) {
    const std::size_t i = static_cast<std::size_t>(position - 1);
    return i < r.par.size() ? r.par[i] : 0.0f;
  };
  // The number of rows is bounded because it sizes tv and drives the loop over visual periods.
  const int ntv = std::clamp(static_cast<int>(ZuNint(P(4))), 0, kMaxNordenstromRows);
  const int nhs = ZuNint(P(5)), ntz = ZuNint(P(6)), flag = ZuNint(P(7)), nsd = ZuNint(P(8));
  const float hsMax = P(9), ah = P(10), bh = P(11), steep = P(12), at = P(13), bt = P(14), cv = P(15);
  int table = FreshTable("NORMOD", st);
  PTTHDR(table, "Wave statistic using", st);
  PTTHDR(table, "Nordenstroems model", st);
  PTBREC(table, st);
  // Name and description serve as the names of the two fields. No record is written to this table.
  Field(table, 1, Trimmed(NAME) + " :", " ", "A", 10, 0, st);
  Field(table, 2, r.text.empty() ? std::string(" ") : r.text, " ", "A",
        std::max<int>(1, static_cast<int>(r.text.size())), 0, st);
  Activate("NORMOD", table, st);
  auto stop = [&] { STATUS = -1; };
  // Writes the lines in order and gives true at the first user stop, leaving the rest unwritten.
  auto lines = [&](std::initializer_list<std::string_view> texts) {
    for (std::string_view t : texts)
      if (Line(table, t)) return true;
    return false;
  };
  if (lines({" ", " "}) || PageControl(table) || lines({" ", " "})) return stop();
  PTNLIN(table, 5, 1, st);
  if (lines({"Parameters of Distributions of Visual Wave Heigths (Hv):",
             "========================================================",
             " Period Tv    Prob(Tv)      H0       HC-H0      Gamma",
             "-----------  ----------  --------  ---------  ---------"}))
    return stop();
  std::vector<float> tv(static_cast<std::size_t>(std::max(ntv, 1)), 0.0f);
  for (int i = 1; i <= ntv; ++i) {
    // Each visual period owns five parameters from position 11 + 5i on: positions 16 to 20 for the
    // first, 21 to 25 for the second. They are period, probability, H0, HC-H0 and Gamma.
    tv[static_cast<std::size_t>(i - 1)] = P(11 + 5 * i);
    std::string line;
    PutAt(line, 3, F73(P(11 + 5 * i)));
    const float prob = P(12 + 5 * i);
    // Small probabilities go out in exponent form, since 0.0004 would show as 0.000 with three
    // decimals. That form is 10 characters wide and starts one column earlier.
    if (prob > 0.001f) PutAt(line, 15, F73(prob));
    else PutAt(line, 14, Formatted(prob, "(1PE10.3)", 10));
    PutAt(line, 26, F73(P(13 + 5 * i)));
    PutAt(line, 37, F73(P(14 + 5 * i)));
    PutAt(line, 48, F73(P(15 + 5 * i)));
    if (Line(table, line)) return stop();
  }
  PTNLIN(table, 11, 1, st);
  if (lines({" ", " ", "Relationship, Zero Upcrossing Period (Tz) & Visual Period (Tv):",
             "===============================================================", " "}))
    return stop();
  // A nonzero flag means the log-normal law and zero the normal one; the check before the last
  // section uses the same distinction.
  if (flag != 0 ? lines({"     Probability Distribution of Tz: Log-Normal",
                         "     Standard Formula Used         : Tz = AT * Tv**BT"})
                : lines({"     Probability Distribution of Tz is Normal"}))
    return stop();
  if (lines({" ", "NumbOf Tz  NumbOf SD  Cond Coeff     AT        BT",
             "---------  ---------  ----------  --------  --------"}))
    return stop();
  std::string values;
  // The columns given here and below match the dashes under the headings.
  Centred(values, 1, 9, std::to_string(ntz));
  Centred(values, 12, 20, std::to_string(nsd));
  PutAt(values, 24, F73(cv));
  PutAt(values, 35, F73(at));
  PutAt(values, 45, F73(bt));
  if (Line(table, values)) return stop();
  PTNLIN(table, 10, 1, st);
  if (lines({" ", " ", "Significant Wave Heights (Hs) and Wave Height Limitation:",
             "=========================================================", " ",
             "     Standard Formula Used: Hs = AH * Hv**BH", " ", "NumbOf Hs  Max Value  Steepness     AH        BH",
             "---------  ---------  ---------  --------  --------"}))
    return stop();
  values.clear();
  Centred(values, 1, 9, std::to_string(nhs));
  PutAt(values, 13, F73(hsMax));
  PutAt(values, 24, F73(steep));
  PutAt(values, 34, F73(ah));
  PutAt(values, 44, F73(bh));
  if (Line(table, values)) return stop();
  // The period grid needs at least two classes (its step divides by the
  // count less one) and, for the normal law, a lowest class above zero.
  if (ntz < 2 || ntz > kMaxSeaStates || ntv < 1 || (flag == 0 && static_cast<float>(nsd) * cv >= 1.0f) || L <= 0.0f ||
      GRAVITY <= 0.0f) {
    // For the normal law 4 deviations with a coefficient of 0.25 give exactly 1 and are refused.
    // The three sections above are already printed by now, and STATUS stays 0.
    MSGPUT("Zero upcrossing periods of wave statistics");
    MSGADD(1, PaddedTrim(NAME));
    MSGADD(1, "cannot be computed:");
    MSGPUT("2 to 625 periods, for the normal law NumbOf SD * Cond Coeff below 1, and a positive length are needed");
    MSGUSE(2);
    return;
  }
  float d = 0.0f;
  // The test above must come first: it keeps a negative or oversized ntz from becoming a vector
  // length.
  std::vector<float> tzs(static_cast<std::size_t>(ntz)), hsl(static_cast<std::size_t>(ntz));
  ZUNORD(ntz, ntv, flag, nsd, L, cv, steep, GRAVITY, at, bt, tv, d, tzs, hsl);
  // Seven heading lines plus one line per period.
  int count = ntz + 7;
  PTNLIN(table, count, 1, st);
  if (lines({" ", " ", "Zero Upcrossing Periods and Limiting Sign. Wave Heigths Used:",
             "=============================================================", " ", "Period Tz    Limit Of Hs",
             "---------    -----------"}))
    return stop();
  for (int j = 0; j < ntz; ++j) {
    std::string line;
    // ZUNORD's periods are scaled by the square root of L / GRAVITY and its heights by L. With L =
    // 39.24 and GRAVITY = 9.81 the period factor is 2, so 3.0 prints as 6.000, and a height of 0.1
    // prints as 3.924.
    PutAt(line, 2, F73(std::sqrt(L / GRAVITY) * tzs[static_cast<std::size_t>(j)]));
    PutAt(line, 16, F73(L * hsl[static_cast<std::size_t>(j)]));
    if (Line(table, line)) return stop();
  }
}

}  // namespace korvel
