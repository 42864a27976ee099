// PRILIM, PRISUP, PRISPP, PRIOVW and CNTTYP: the print of the module's
// limits, data sets, specific points and overviews.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "foundation/state/module_state.h"
#include "foundation/text/chars.h"
#include "foundation/text/padded.h"
#include "modeldir/records.h"
#include "qb/src/accessors.h"
#include "qb/src/jcon.h"
#include "qb/src/names.h"
#include "qb/src/records.h"
#include "qb/src/settings.h"
#include "respstat/fields.h"
#include "respstat/matrices.h"
#include "respstat/print.h"
#include "respstat/print_internal.h"

namespace korvel {

using namespace rsprint;  // NOLINT

namespace {

struct Limit {
  // Each label is exactly 50 characters, ending in ": ", because PRILIM writes the digits from
  // offset 50 of the same line. A longer label would have its end overwritten by the number, and a
  // shorter one would leave a gap.
  std::string_view label;
  int value;
};
constexpr Limit kLimits[] = {
    {"Maximum Number of Wave Directions               : ", 360},
    {"Maximum Number of Frequencies                   : ", 201},
    {"Maximum Number of Freq. comb. in 2nd order trf. : ", 2500},
    {"Maximum Number of Sections with Sectional Loads : ", 100},
    {"Maximum Number of General Responses             : ", 10000},
    {"Maximum Number of Zero Upcrossing Periods       : ", 25},
    {"Maximum Number of Siginficant Wave Heights      : ", 25},
    {"Maximum Number of Points forming a graph        : ", 500},
    {"Maximum Length of Variable Name                 : ", 8},
    {"Maximum Length of User given text strings       : ", 50},
};

// The tables a print keeps defined from its mode 1 to its mode 3.
struct Tables {
  // The table number from Begin in mode 1, kept here because PRISPP is called anew for every
  // point. It is 0 until the first mode 1 call, and mode 2 writes its rows into it.
  int points = 0;
};
Tables& PrintTables() { return ModuleState<Tables, Lifetime::Program, ResetLayer::Interface>::Get(); }

int32_t Orientation() {
  // Starts at 1, so a setting that writes nothing leaves orientation 1. PRISPP tests only for 2,
  // and any other value gives the wide layout.
  int32_t o = 1;
  settings::kPrintOrient.get(o);
  return o;
}

}  // namespace

void PRILIM() {
  Chars<11> version;
  settings::kVersionId.get(version.span());
  constexpr std::string_view kName = "POINTS";
  int t = Begin(kName, {"Limitations in version:", std::string(version.view()) + " of KELMARIN"});
  Field(t, 1, "Text1", "Dummy text 1", "A", 0, 0);
  Field(t, 2, "Text2", "Dummy text 2", "A", 0, 0);
  Activate(kName, t);
  int st = 0;
  PTSFLG(t, false, st);
  for (const Limit& l : kLimits) {
    Line(t, " ");
    Chars<72> line(l.label);
    std::array<char, 6> digits{};
    int used = 0;
    ITOCHR(l.value, "L", digits, 6, used);
    // Copies only the characters ITOCHR reports as used. The rest of the array holds zero bytes,
    // which would otherwise end up in the printed line. The clamp keeps the copy within the six
    // places: 360 with a used count of 3 fills offsets 50 to 52.
    std::copy(digits.begin(), digits.begin() + std::clamp(used, 0, 6), line.span().begin() + 50);
    Line(t, line.view());
    if (Stopped()) break;
  }
  // Reached after a stop as well, since the loop breaks instead of returning, so the table
  // definition does not outlive the call.
  Delete(kName);
}

void PRISUP(std::string_view KIND) {
  // Only "Dat" selects data sets; any other KIND prints super elements.
  const bool sets = PaddedTrim(KIND) == "Dat";
  constexpr std::string_view kName = "POINTS";
  int remembered = 0;
  // Asked before the scope below selects directory 1, because the later test against 1 is about
  // the directory current on entry.
  RSCURD(remembered);
  bool stopped = false;
  int t = 0;
  {
    const ScopedDirectory common(1);
    const auto f = respstat::Fields("PRISUP", {"SUP.NAM", "SUP.TYP", "SUP.IDX", "SUP.TXT"});
    t = Begin(kName, {sets ? "Data sets" : "Super elements"});
    Field(t, 1, "Name", sets ? "Name of the data set / body" : "Name of the super element", "A", 16, 0);
    if (!sets) {
      Field(t, 2, "Type", "Super element type", "I", 8, 0);
      Field(t, 3, "Index", "Super element index", "I", 8, 0);
    }
    // The text is column 2 for data sets and column 4 for super elements, after Type and Index.
    // The PTPCVA call that fills it repeats the same choice, so the two must change together.
    Field(t, sets ? 2 : 4, "Text", sets ? "Text for the data set / body" : "Text for the super element", "A", 50, 0);
    Activate(kName, t);
    Line(t, " ");
    Line(t, " ");
    PageControl(t);
    NoPageHeadings();
    stopped = Stopped();
    // JNOADR means "before the first record" when passed to QBADAD and "no more records" when it
    // comes back. If the fields are not found it keeps this value, the loop is skipped and the
    // table has headings but no rows.
    int rec = JNOADR;
    if (!f.empty()) QBADAD(f[0].tab, JALLNX, rec);
    while (!stopped && rec != JNOADR) {
      Chars<16> name;
      Chars<72> text;
      // Declared inside the loop so that every record is read with the full lengths 16 and 72,
      // whatever the previous reading left in them.
      int len = 16, tlen = 72, st = 0;
      int32_t type = 0, index = 0;
      QBFC1(JGET, f[0].tab, rec, f[0].fld, name.span(), len);
      // One record address serves all four readings, as the fields belong to the same SUP table.
      // Type and index are read for data sets too, but only the super element print has columns
      // for them.
      QBFI1(JGET, f[1].tab, rec, f[1].fld, type);
      QBFI1(JGET, f[2].tab, rec, f[2].fld, index);
      QBFC1(JGET, f[3].tab, rec, f[3].fld, text.span(), tlen);
      PTPCVA(t, 1, 1, name.view(), st);
      if (!sets) {
        PTPIVA(t, 1, 2, type, st);
        PTPIVA(t, 1, 3, index, st);
      }
      PTPCVA(t, 1, sets ? 2 : 4, text.view(), st);
      PTPEND(t, st);
      stopped = Stopped();
      QBADAD(f[0].tab, JALLNX, rec);
    }
  }
  if (!stopped) {
    Chars<16> body;
    settings::kBodyName.get(body.span());
    Line(t, " ");
    Line(t, " ");
    // A superelement transferred by the main program beside the bodies is
    // the current superelement; the body is the current data set.
    Chars<16> superelement;
    if (!sets && settings::kSuperelement.exists()) settings::kSuperelement.get(superelement.span());
    // Cannot be true for data sets, since the name is fetched only for super elements and stays
    // blank otherwise. "$NONE" counts as no name.
    const bool transferred = !superelement.trimmed().empty() && superelement.trimmed() != "$NONE";
    if (transferred) {
      Line(t, "Current super element is : " + superelement.str());
      const std::string_view b = body.trimmed();
      // The data set is named only when it adds something: a blank name, COMMON or the super
      // element's own name gives no second line.
      if (!b.empty() && b != "COMMON" && b != superelement.trimmed()) Line(t, "Current data set is : " + body.str());
    } else {
      Line(t, std::string(sets ? "Current data set is : " : "Current super element is : ") + body.str());
    }
    stopped = Stopped();
    // The texts of the body are printed only for the data set list, and only when the directory on
    // entry was not directory 1.
    if (!stopped && sets && remembered != 1) {
      const auto b = respstat::Fields("PRISUP BOD", {"BOD.NAM", "BOD.TEX", "BOD.DAT"});
      const int rec = b.empty() ? JNOADR : respstat::FindKey(b[0], body.view(), 16);
      if (rec != JNOADR) {
        // Index 0 of the field list is the key used to find the record, so the pass runs over 1
        // (BOD.TEX) and 2 (BOD.DAT). Reordering the list above would change what is searched and
        // printed.
        for (int which = 1; which <= 2 && !stopped; ++which) {
          // A fresh blank buffer for each pass, so text of the first array cannot show up in the
          // second.
          std::vector<char> lines(10 * 72, ' ');
          int nv = 10, nc = 72;
          QBFCA1(JGET, b[which].tab, rec, b[which].fld, std::span<char>(lines), 10, nv, nc, 72);
          Line(t, " ");
          if (which == 2) Line(t, " ");
          // The count comes back from the reading, and the clamp keeps the loop within the ten
          // lines the buffer holds. Line i starts at i * 72, so the fourth one covers characters
          // 216 to 287.
          for (int i = 0; i < std::clamp(nv, 0, 10) && !stopped; ++i) {
            const std::string_view l(lines.data() + static_cast<std::size_t>(i) * 72, 72);
            // The first blank line ends the block; text stored after it is not printed.
            if (PaddedTrim(l).empty()) break;
            Line(t, PaddedTrim(l));
            stopped = Stopped();
          }
        }
      }
    }
  }
  Delete(kName);
}

// Called in sequence: mode 1 defines the table, mode 2 adds one point per call, mode 3 deletes it.
// STATUS becomes -1 when the print was stopped or the mode is unknown. A stop leaves the table
// defined, so mode 3 is still the call that removes it.
void PRISPP(int MODE, std::string_view NAME, int& STATUS) {
  STATUS = 0;
  const int32_t orient = Orientation();
  constexpr std::string_view kName = "POINTS";
  if (MODE == 1) {
    int t = Begin(kName, {"Specific Points"});
    Field(t, 1, "Name", "Name of the specific point", "A", 8, 0);
    Field(t, 2, "X-coord", "X-coordinate of the point", "E", 10, 3);
    Field(t, 3, "Y-coord", "Y-coordinate of the point", "E", 10, 3);
    Field(t, 4, "Z-coord", "Z-coordinate of the point", "E", 10, 3);
    // The other columns take 8 + 3 * 10 = 38 characters, so the field widths add up to 68 with
    // orientation 2 and to 108 otherwise.
    Field(t, 5, "Description", "Description of the specific point", "A", orient == 2 ? 30 : 70, 0);
    Activate(kName, t);
    PrintTables().points = t;
    Line(t, " ");
    Line(t, " ");
    if (Stopped()) {
      STATUS = -1;
      return;
    }
    PageControl(t);
    if (Stopped()) STATUS = -1;
    return;
  }
  if (MODE == 2) {
    Chars<72> text;
    std::array<float, 3> xyz{};
    int st = 0;
    GETSPP(PaddedTrim(NAME.substr(0, std::min<std::size_t>(NAME.size(), 8))), text.span(), xyz, st);
    // A point that cannot be read gives no row and leaves STATUS at 0, so the caller goes on with
    // the next name.
    if (st != 0) return;
    const int t = PrintTables().points;
    PTPCVA(t, 1, 1, Chars<8>(NAME).view(), st);
    for (int k = 0; k < 3; ++k) PTPRVA(t, 1, 2 + k, xyz[static_cast<std::size_t>(k)], st);
    PTPCVA(t, 1, 5, text.view(), st);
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

namespace {

// An overview's entry: a name field and a type (blank: all records); a
// short name lists characters 5 to 8 only.
struct Entry {
  std::string_view field, type;
  bool shortName = false;
};
struct OverviewKind {
  std::string_view kind, title;
  // True when the records lie in directory 1, which PRIOVW then selects before resolving and
  // reading the entries.
  bool common;
  // Printed in this order into one table, with a blank line after each entry that produced rows.
  std::vector<Entry> entries;
};
const std::vector<OverviewKind>& OverviewKinds() {
  static const std::vector<OverviewKind> kinds = {
      {"LTR", "Overview of Long Term Responses", false, {{"LTC.NAM", ""}}},
      {"Mat", "Overview of Matrices", false, {{"MAC.NAM", ""}}},
      {"RCS", "Overview of Response Co Spectra", false, {{"FUN.NAM", "RES-SPC-CROSS", true}}},
      {"RSp", "Overview of Response Spectra", false, {{"FUN.NAM", "RES-SPC-AUTO", true}}},
      {"RVa",
       "Overview of Response Variables",
       false,
       {{"TRC.NAM", "EXCITATION-FORCE"},
        {"TRC.NAM", "RIGID-MOTION"},
        {"TRC.NAM", "DRIFT-FORCE"},
        {"TRC.NAM", "MEAN-DRIFT-FORCE"},
        {"TRC.NAM", "SECTIONAL-FORCE"},
        {"TRC.NAM", "GENERAL-RESPONSE"},
        {"TRC.NAM", "SEA-SURFACE-ELEV"},
        {"TRC.NAM", "RES-VAR"},
        {"2TC.NAM", ""},
        {"TRC.NAM", "PANEL-PRESSURE"}}},
      {"STR", "Overview of Short Term Responses", false, {{"FUN.NAM", "SHO-TRM-RES", true}}},
      {"SPP", "Overview of Specific Points", true, {{"SPP.NAM", ""}}},
      {"WSP", "Overview of Wave Spectra", true, {{"FUN.NAM", "WAV-SPC"}}},
      {"WSF", "Overview of Wave Spreading Functions", true, {{"FUN.NAM", "WAV-SPR"}}},
      {"WSt", "Overview of Wave Statistics Models", true, {{"WST.NAM", ""}}},
      {"Wor", "Overview of Workability Analysis", false, {{"WAC.NAM", ""}}},
  };
  return kinds;
}

struct GlobalRow {
  std::string_view label, field, type;
};
// The order is tied to row numbers in PRIOVW: rows 10 to 13, from the spreading functions to the
// wave statistics, are counted in directory 1 and the others in the directory current on entry.
// Adding or moving a row before row 14 means adjusting those numbers. Row 8 is blank and only
// separates.
constexpr GlobalRow kGlobalRows[] = {
    {"Wave Exciting Forces Read From File     =", "TRC.NAM", "EXCITATION-FORCE"},
    {"Rigid Body Motions Read From File       =", "TRC.NAM", "RIGID-MOTION"},
    {"Horisontal Drift Forces Read From File  =", "TRC.NAM", "DRIFT-FORCE"},
    {"Drift Forces Read From File  =", "TRC.NAM", "MEAN-DRIFT-FORCE"},
    {"Sectional Forces Read From File         =", "TRC.NAM", "SECTIONAL-FORCE"},
    {"General Responses Read From File        =", "TRC.NAM", "GENERAL-RESPONSE"},
    {"Sea Surface Elevations Read From File   =", "TRC.NAM", "SEA-SURFACE-ELEV"},
    {"Second Order Responses Read From File   =", "2TC.NAM", ""},
    {"", "", ""},
    {"First Order Response Variables Created  =", "TRC.NAM", "RES-VAR"},
    {"Wave Spreading Functions Created        =", "FUN.NAM", "WAV-SPR"},
    {"Wave Spectra Created                    =", "FUN.NAM", "WAV-SPC"},
    {"Specific Points Created                 =", "SPP.NAM", ""},
    {"Wave Statistics Created                 =", "WST.NAM", ""},
    {"Response Spectra Created                =", "FUN.NAM", "RES-SPC-AUTO"},
    {"Response Cross Spectra Created          =", "FUN.NAM", "RES-SPC-CROSS"},
    {"Short Term Responses Calculated         =", "FUN.NAM", "SHO-TRM-RES"},
    {"Long Term Responses Calculated          =", "LTC.NAM", ""},
    {"Workability Analysis Calculated         =", "WAC.NAM", ""},
    {"Panel Pressures Read From File          =", "TRC.NAM", "PANEL-PRESSURE"},
};

// The field of the same table as FIELD named by its first four characters
// and SUFFIX ("TRC.TYP").
std::string Sibling(std::string_view field, std::string_view suffix) {
  // The four characters include the point, so "2TC.NAM" with "TXT" gives "2TC.TXT".
  return std::string(field.substr(0, std::min<std::size_t>(field.size(), 4))) + std::string(suffix);
}

struct Resolved {
  int tab = 0, fld = 0;
  bool ok = false;
};
Resolved Resolve(std::string_view name) {
  Resolved r;
  int kind = 0, st = 0;
  QBGTID(Chars<16>(name).view(), r.tab, r.fld, kind, st);
  // A field counts as found only with a zero status and positive table and field numbers. Callers
  // test ok and skip what is absent, for instance a table without a type field.
  r.ok = st == 0 && r.tab > 0 && r.fld > 0;
  return r;
}

// The records of a table in stored order.
std::vector<int> Records(int tab) {
  std::vector<int> out;
  int rec = JNOADR;
  QBADAD(tab, JALLNX, rec);
  while (rec != JNOADR) {
    out.push_back(rec);
    QBADAD(tab, JALLNX, rec);
  }
  return out;
}

// Compares beginnings, so "WAV-SPC" accepts "WAV-SPC-GAMMA" and "WAV-SPC-USER" but not
// "WAV-SPR-COS". "DRIFT-FORCE" does not accept "MEAN-DRIFT-FORCE", which keeps those two rows
// apart. The stored type is read into 16 characters, so a longer wanted type would match nothing.
bool TypeBegins(const Resolved& typ, int rec, std::string_view type) {
  const std::string_view want = PaddedTrim(type);
  // Comes before the test of the type field, so a blank type accepts records even in a table
  // without one.
  if (want.empty()) return true;
  if (!typ.ok) return false;
  Chars<16> t;
  int len = 16;
  QBFC1(JGET, typ.tab, rec, typ.fld, t.span(), len);
  return t.view().substr(0, want.size()) == want;
}

}  // namespace

void CNTTYP(std::string_view FIELD, std::string_view TYPE, int& N) {
  N = 0;
  const Resolved name = Resolve(FIELD);
  if (!name.ok) return;
  const Resolved typ = Resolve(Sibling(FIELD, "TYP"));
  int n = 0;
  QBNREC(name.tab, n);
  // Without a type the record count of the table is the answer, and no record has to be read. An
  // unknown field has already returned with N at 0.
  if (PaddedTrim(TYPE).empty()) {
    N = n;
    return;
  }
  for (const int rec : Records(name.tab)) {
    if (TypeBegins(typ, rec, TYPE)) ++N;
  }
}

void PRIOVW(std::string_view KIND) {
  // Put back by its destructor on every way out, including the returns after a stop, so the
  // selections of directory 1 below do not reach the caller.
  const ScopedDirectory kept;
  int remembered = 0;
  RSCURD(remembered);
  int st = 0;
  const std::string_view kind = PaddedTrim(KIND);
  if (kind == "All") {
    constexpr std::string_view kName = "GLOBOV";
    int t = Begin(kName, {"Global overview"});
    Field(t, 1, "Description", "Type of variable or results", "A", 41, 0);
    Field(t, 2, "Number", "Number of variables", "I", 6, 0);
    Activate(kName, t);
    Line(t, " ");
    Line(t, " ");
    PageControl(t);
    if (Stopped()) return;
    for (std::size_t row = 0; row < std::size(kGlobalRows); ++row) {
      if (row == 10) RSSELD(1, st);
      if (row == 14) RSSELD(remembered, st);
      const GlobalRow& g = kGlobalRows[row];
      if (!g.label.empty()) {
        int n = 0;
        CNTTYP(g.field, g.type, n);
        PTPCVA(t, 1, 1, g.label, st);
        PTPIVA(t, 1, 2, n, st);
      }
      // Also ends the row with a blank label, for which no cell was set; that is how the empty
      // separating row is printed.
      PTPEND(t, st);
      if (Stopped()) return;
    }
    return;
  }
  const auto& kinds = OverviewKinds();
  const auto found = std::find_if(kinds.begin(), kinds.end(), [&](const OverviewKind& k) { return k.kind == kind; });
  // An unknown kind prints nothing, as no table has been started yet. The comparison is exact in
  // case: "WSt" is found, "WST" is not.
  if (found == kinds.end()) return;
  if (found->common) RSSELD(1, st);
  constexpr std::string_view kName = "NAMEOV";
  int t = Begin(kName, {found->title});
  Field(t, 1, "Name", "Variable name", "A", 8, 0);
  Field(t, 2, "Description", "Variable description", "A", 50, 0);
  Activate(kName, t);
  Line(t, " ");
  Line(t, " ");
  PageControl(t);
  if (Stopped()) return;
  for (const Entry& e : found->entries) {
    const Resolved name = Resolve(e.field);
    if (!name.ok) continue;
    const Resolved typ = Resolve(Sibling(e.field, "TYP"));
    const Resolved txt = Resolve(Sibling(e.field, "TXT"));
    // These tables hold the description as one text of 72 characters. The others hold an array of
    // three lines of 72, which fills the 216 characters of the buffer and needs the array reading.
    const bool single = e.field == "SPP.NAM" || e.field == "WAC.NAM" || e.field == "WST.NAM";
    int rows = 0;
    for (const int rec : Records(name.tab)) {
      if (!TypeBegins(typ, rec, e.type)) continue;
      Chars<8> n;
      int len = 8;
      QBFC1(JGET, name.tab, rec, name.fld, n.span(), len);
      // For the numbered results only the number is shown: RSCRSP stores spectrum 12 as "INRS
      // 12", which prints as "  12".
      PTPCVA(t, 1, 1, e.shortName ? n.view().substr(4, 4) : n.view(), st);
      Chars<216> text;
      if (txt.ok) {
        if (single) {
          int tlen = 72;
          QBFC1(JGET, txt.tab, rec, txt.fld, text.span(), tlen);
        } else {
          int nv = 3, nc = 72;
          QBFCA1(JGET, txt.tab, rec, txt.fld, text.span(), 3, nv, nc, 72);
        }
      }
      // Cut to the width of the description column, so only the start of the first text line is
      // printed even when three were read.
      const std::string_view d = text.view().substr(0, 50);
      if (!PaddedTrim(d).empty()) PTPCVA(t, 1, 2, d, st);
      PTPEND(t, st);
      ++rows;
      if (Stopped()) return;
    }
    // An entry without matching records leaves no gap, so blank lines do not pile up between the
    // groups.
    if (rows > 0) {
      Line(t, " ");
      if (Stopped()) return;
    }
  }
}

}  // namespace korvel
