// KVPROW: the frame of the selections overview and its sections.
#include "reports/overview.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "fatigue/checkinputs.h"
#include "fatigue/hotcheck.h"
#include "fatigue/runareas.h"
#include "fatigue/waveenv.h"
#include "foundation/callbyname/action.h"
#include "foundation/messages/msg.h"
#include "foundation/print/print.h"
#include "frame/selection.h"
#include "frame/text.h"
#include "hotspot/search.h"
#include "qb/src/fieldname.h"
#include "qb/src/keysort.h"
#include "qb/src/objset.h"
#include "qb/src/records.h"
#include "qb/src/settings.h"
#include "qb/src/store.h"
#include "reports/fields.h"
#include "reports/report_common.h"
#include "modeldir/records.h"
#include "session/run_positions.h"
#include "session/select.h"

namespace korvel {
namespace {

using reports::F;
using reports::GetInt;
using reports::GetReal;
using reports::GetText;
using reports::Line;
using reports::Trimmed;

// The name that ties the report table together: Begin obtains the table under it through
// ReportFreshTable and attaches it with PTATAB, and KVPROW hands the same name to PTDTAB at its
// end. The three calls must keep using one name.
constexpr std::string_view kTable = "FATIGUE ";
// Most saved logicals read from a run record, whatever its size words say.
constexpr int kMaxLogicals = kRunLogicals;

// What every section reads of the frame.
struct Overview {
  // Set by Begin, so it is 0 until then. Put passes it to PTWLIN, which is why no section may
  // write before Begin has returned.
  int tab = 0;
  int orient = 2;  // 1 landscape, 2 portrait, 3 wide and long
  // In show mode KVPROW overwrites this and the orientation with 1 and 2 before any section runs.
  // The sections therefore follow these fields, not the print settings.
  int dest = 1;    // 1 screen, 2 print file, 3 CSV file
  bool show = false;
  // Selects the sort direction of the usage table in RestoreUsageOrder; it comes unchanged from
  // the PRIOR argument of KVPROW.
  Chars<32> prior;
  int nrun = 0, nmem = 0, nuse = 0, nhot = 0, nwnl = 0, nset = 0;
  int32_t elements = 0;  // "ELEMENTS SO FAR"
  // The database directory that was current on entry. WaveDirectionsSection leaves it for
  // directory 1 and must come back to it, since the later sections read their fields in this one.
  int savedDir = 0;
  bool portrait() const { return orient == 2; }
  bool csv() const { return dest == 3; }
  std::string_view sep() const { return csv() ? ";" : " "; }
};

// Output of all sections goes through here, one call per line. An empty text is replaced by one
// blank, so PTWLIN is never given a zero-length line. The status is local and not passed on.
void Put(const Overview& o, std::string_view line) {
  int st = 0;
  PTWLIN(o.tab, line.empty() ? " " : line, st);
}
// The rule below the title is built from the title's own length, so a reworded title keeps a
// fitting underline. BLANKS empty lines come first.
void Title(const Overview& o, std::string_view title, char under, int blanks = 1) {
  for (int k = 0; k < blanks; ++k) Put(o, " ");
  Put(o, title);
  Put(o, std::string(title.size(), under));
}
// A count after its label, left-adjusted in 8 characters.
std::string Counted(std::string_view label, int n) { return std::string(label) + reports::IntText(n); }

// TEXT cut to N characters or padded to them.
std::string Field(std::string_view text, std::size_t n) {
  std::string s(text.substr(0, std::min(n, text.size())));
  s.resize(n, ' ');
  return s;
}

// Records of the table of F in stored order, at most LIMIT.
template <typename Fn>
void EachRecord(const YxField& f, int limit, Fn&& fn) {
  // An unresolved field means no records, so callers may pass the result of F unchecked as long as
  // this is the field they walk.
  if (!f.ok) return;
  // Starting from JNOADR asks QBADAD for the first record; after that each call moves on from the
  // address it returned last. FN receives the address by value or reference as it declares it, so
  // it must not change it.
  int iarec = JNOADR;
  for (int k = 0; k < limit; ++k) {
    QBADAD(f.tab, JALLNX, iarec);
    // An address below 1 marks the end of the table. LIMIT, usually the record count taken at the
    // start of KVPROW, ends the walk in any case. FN has no way to stop it early, so callers that
    // want only the first match keep a flag of their own.
    if (iarec < 1) return;
    fn(iarec);
  }
}

// The grid of names: WIDTH the name field's width, ELEMENTSECTION the
// element selection's landscape rule (131 columns instead of 132).
void Grid(const Overview& o, const std::vector<std::string>& names, std::size_t width, bool elementSection) {
  // The column width is the longest trimmed name, not the stored width. WIDTH serves only when the
  // list is empty or all its names are blank.
  std::size_t l = 0;
  for (const std::string& n : names) l = std::max(l, Trimmed(n).size());
  if (l == 0) l = width;
  // Names per line, each taking l + 1 columns for itself and its separator. With a longest name of
  // 8, portrait gives 73 / 9 = 8 names. With 11 it matters which landscape rule applies: 131 / 12
  // = 10 names, 132 / 12 = 11.
  std::size_t per = 0;
  if (o.orient == 2) per = 73 / (l + 1);
  else if (o.orient == 3) per = o.dest == 1 ? 132 / (l + 1) : 100;
  else per = (elementSection ? 131 : 132) / (l + 1);
  // A name wider than the line would divide to 0, and the count k, which is raised before it is
  // compared, would then never match: the whole list would run into one line.
  per = std::max<std::size_t>(per, 1);
  std::string line;
  std::size_t k = 0;
  for (const std::string& n : names) {
    std::string t = Trimmed(n);
    if (t.size() > l) t = t.substr(t.size() - l);
    // Right-adjusted to the common width, so the names of successive lines stand below each other.
    line += std::string(l - t.size(), ' ') + t + std::string(o.sep());
    if (++k == per) {
      Put(o, line);
      line.clear();
      k = 0;
    }
  }
  // The last line is written only if it holds names; a list that fills its lines exactly, or an
  // empty one, adds nothing.
  if (!line.empty()) Put(o, line);
}

// The names of the current element selection; false when there is none.
std::vector<std::string> SelectedElements(std::vector<int>* records = nullptr) {
  // No selection is reported as an empty vector. When RECORDS is given it grows together with the
  // names, so the same index gives an element's name in one and its record address in the other;
  // MaterialSection and KFactorsSection rely on this.
  std::vector<std::string> names;
  YSMREL();
  int iel = 0;
  // The result has three cases: a positive value is the record of a single element, 0 means that
  // the elements must be fetched one by one with YSMKEY, and a negative value leaves the list
  // empty.
  KVESEL("", iel);
  const YxField nam = F("MEM.NAM");
  auto add = [&](int iadr) {
    names.emplace_back(GetText<8>(nam, iadr).view());
    if (records != nullptr) records->push_back(iadr);
  };
  if (iel > 0) add(iel);
  else if (iel == 0)
    for (int iadr = 0;;) {
      // YSMKEY takes the previous address and replaces it with the next one, starting from 0 and
      // ending with a value below 1. The loop has no other bound.
      YSMKEY(iadr);
      if (iadr < 1) break;
      add(iadr);
    }
  YSMREL();
  return names;
}

// The usage table left in the order the last result print used.
void RestoreUsageOrder(const Overview& o) {
  // The sort is skipped when there are no usage records or the field is not resolved. Only a PRIOR
  // of "FEL" gives JSTOFF, the same order as StoredUsageOrder; any other text gives JSTON.
  const YxField uint = F("USE.INT");
  if (o.nuse > 0 && uint.ok) QBSORT(uint.tab, uint.fld, JNONE, o.prior == "FEL" ? JSTOFF : JSTON);
}
void StoredUsageOrder(const Overview& o) {
  const YxField uint = F("USE.INT");
  if (o.nuse > 0 && uint.ok) QBSORT(uint.tab, uint.fld, JNONE, JSTOFF);
}

// The saved logicals of a run, at most COUNT and never more than the
// buffer holds; each 0 for true and 1 for false.
std::array<int32_t, kMaxLogicals> SavedLogicals(int iarec, int count, int& n) {
  return reports::GetInts<kMaxLogicals>(F("RUN.LRS"), iarec, n, std::min(count, kMaxLogicals));
}
// POSITION counts from 1, so position 1 is v[0]. A logical beyond the N values read counts as
// false. A run with no saved logicals thus has every switch off.
bool SavedTrue(const std::array<int32_t, kMaxLogicals>& v, int n, int position) {
  return position <= n && v[static_cast<std::size_t>(position - 1)] == 0;
}

// ------------------------------------------------------------- executed runs

void RunsSection(const Overview& o) {
  Title(o, "Current selection of executed Runs", '*');
  if (o.nrun == 0) {
    Put(o, "* No runs are executed or all runs are deleted.");
    return;
  }
  if (o.csv()) {
    Put(o, "        ;         ; Part   ; ");
    Put(o, "        ;         ; results; ");
    Put(o, "Run name; Check of; saved  ;Run text");
  } else {
    Put(o, "                    Part");
    Put(o, "                    results");
    Put(o, "Run name  Check of  saved   Run text");
  }
  Put(o, std::string(36, '-'));
  // The usage records are walked below and the first one of a run decides its "Check of" column,
  // so their order must be settled before the loop over the runs.
  StoredUsageOrder(o);
  const YxField nam = F("RUN.NAM"), txt = F("RUN.TXT"), urun = F("USE.RUN"), ufcp = F("USE.FCP");
  int without = 0;
  EachRecord(nam, o.nrun, [&](int iarec) {
    Chars<8> name = GetText<8>(nam, iarec);
    YXLADJ(name.span());
    const Chars<72> text = GetText<72>(txt, iarec);
    int n = 0;
    const auto logicals = SavedLogicals(iarec, kMaxLogicals, n);
    // "No" needs a stored value of 1. A run whose record is too short to hold this logical is
    // shown as "Yes".
    const std::string saved = runlog::kSaveResults <= n && logicals[runlog::kSaveResults - 1] == 1 ? "No" : "Yes";
    // This stays "NONE" when no usage record points to the run; such runs are counted and bring up
    // the note below the table.
    std::string check = "NONE";
    bool found = false;
    EachRecord(urun, o.nuse, [&](int u) {
      // USE.RUN holds the address of a run record, so it is compared with the run's address and
      // not with its name. FOUND keeps the first match, as the walk itself goes on to the end.
      if (found || GetInt(urun, u) != iarec) return;
      found = true;
      check = GetText<8>(ufcp, u) == "HOTSPOTS" ? "HOTSPOTS" : "ELEMENTS";
    });
    if (!found) ++without;
    const std::string_view s1 = o.csv() ? "; " : "  ";
    std::string row = std::string(name.view()) + std::string(s1) + Field(check, 8) + std::string(s1) + Field(saved, 8) +
                      (o.csv() ? ";" : "");
    // The columns before the text take 8 + 2 + 8 + 2 + 8 = 28 places, so 50 characters of text end
    // at column 78, inside the 79-column field that Begin defines. The other orientations print
    // the full text.
    row += o.portrait() ? std::string(text.view().substr(0, 50)) : std::string(text.view());
    Put(o, PaddedTrim(row));
  });
  if (without > 0) {
    Put(o, " ");
    Put(o, "** Check of = NONE --> No fatigue analysis performed since no elements or ");
    Put(o, "                       hotspots are available!!!");
    return;
  }
  RestoreUsageOrder(o);
}

// Up to five positive exponents from column COL on, one blank after each.
void Exponents(Line& l, std::size_t col, const std::array<int32_t, 5>& e, int n) {
  // The list ends at the first value that is zero or negative, even if positive ones follow: 3, 5,
  // 0, 7 prints "3 5". A value above 999 does not fit the three characters and is shown as "***".
  std::string t;
  for (int k = 0; k < n && k < 5; ++k) {
    const int32_t v = e[static_cast<std::size_t>(k)];
    if (v <= 0) break;
    Chars<3> c;
    int lout = 0;
    ITOCHR(v, "R", c.span(), 3, lout);
    if (v > 999) c = "***";
    t += Trimmed(c.view()) + " ";
  }
  l.At(col, t);
}

// Two parts: the switches saved with each executed run, read from the run records, and then the
// settings now in force, read from the fatigue areas. The second part is printed even when there
// are no runs.
void LongTermSection(const Overview& o) {
  Title(o, "Long Term Probability Data of Executed Runs:", '*');
  if (o.nrun == 0) {
    Put(o, "* No runs are executed or all runs are deleted.");
  } else {
    Put(o, "             Status  Curve fit  Probability    Print of Weibull parameters");
    Put(o, "RunName      On/Off  method     exponents      in fatigue results table");
    Put(o, std::string(74, '-'));
    const YxField nam = F("RUN.NAM"), chk = F("RUN.CHK"), irz = F("RUN.IRZ"), spe = F("RUN.SPE");
    EachRecord(nam, o.nrun, [&](int iarec) {
      // Runs whose RUN.CHK is "HOTSPOT" have no row in this table.
      if (GetText<8>(chk, iarec) == "HOTSPOT") return;
      // The logicals are read into a buffer of this routine, never more
      // than it holds, whatever the size words of the record say.
      int nz = 0;
      const auto sizes = reports::GetInts<4>(irz, iarec, nz);
      int n = 0;
      // The third size word is the number of logicals the run saved. With fewer than three size
      // words the count is 0, every switch then reads as false and the run is listed as "Off".
      const auto logicals = SavedLogicals(iarec, nz >= 3 ? sizes[2] : 0, n);
      Chars<8> name = GetText<8>(nam, iarec);
      YXLADJ(name.span());
      Line l;
      l.At(1, name.view());
      if (SavedTrue(logicals, n, runlog::kLongTermStress)) {
        l.At(14, "On");
        if (SavedTrue(logicals, n, runlog::kWeibullFit)) l.At(22, "Weibull").At(48, "Yes");
        else l.At(22, "Numerical").At(48, "No");
        int ne = 0;
        const auto e = reports::GetInts<5>(spe, iarec, ne);
        Exponents(l, 33, e, ne);
      } else {
        l.At(14, "Off").At(48, "No");
      }
      Put(o, l.Text());
    });
  }
  Title(o, "Current settings:", '-');
  RunAreas& a = FatigueState().areas;
  // With the long-term status off, the method and the exponents are not printed, so the section
  // ends here.
  if (!a.L(runlog::kLongTermStress)) {
    Put(o, "Status On/Off     : Off");
    return;
  }
  const bool weibull = a.L(runlog::kWeibullFit);
  Put(o, "Status On/Off        : On");
  Put(o, weibull ? "Curve fit method     : Weibull" : "Curve fit method     : Numerical");
  std::array<int32_t, 5> e{};
  // The five exponents lie one after the other in the integer area, starting at
  // kProbabilityExponents.
  for (int k = 0; k < 5; ++k) e[static_cast<std::size_t>(k)] = a.I(runint::kProbabilityExponents + k);
  Line l;
  l.At(1, "Probability exponents:");
  Exponents(l, 24, e, 5);
  Put(o, l.Text());
  Put(o, weibull ? "Weibull parameters   : Will be printed in the fatigue results table"
                 : "Weibull parameters   : Will not be printed in the fatigue results table");
}

// ------------------------------------------------------------- hot spots

void HotSpotsSection(const Overview& o) {
  Title(o, "Current selection of Hotspots", '*');
  if (o.nhot == 0) {
    Put(o, "* No hotspots have been created");
    return;
  }
  const YxField nme = F("HOT.NME"), sta = F("HOT.STA"), txt = F("HOT.TXT"), ref = F("HOT.REF");
  // Three points per hotspot, in the order of the rows below: the hotspot itself, then the points
  // printed as "t1/2" and "t3/2". Elements and coordinates use the same index.
  const std::array<YxField, 3> el = {F("HOT.ELH"), F("HOT.ELI"), F("HOT.ELJ")};
  const std::array<YxField, 3> co = {F("HOT.COH"), F("HOT.COI"), F("HOT.COJ")};
  Put(o, o.csv() ? "Name        ; Status  ; Description" : "Name          Status    Description");
  const std::string_view s1 = o.csv() ? "; " : "  ";
  EachRecord(nme, o.nhot, [&](int h) {
    const Chars<72> text = GetText<72>(txt, h);
    Chars<12> name = GetText<12>(nme, h);
    YXLADJ(name.span());
    // Name, status and separators take 12 + 2 + 8 + 2 = 24 columns, so 55 characters of text bring
    // a portrait line to exactly 79.
    const std::string row = std::string(name.view()) + std::string(s1) + Field(GetText<12>(sta, h).view(), 8) +
                            std::string(s1) + std::string(text.view().substr(0, o.portrait() ? 55 : 72));
    Put(o, PaddedTrim(row));
  });
  Title(o, "Positions of the hotspots", '*');
  bool first = true;
  EachRecord(nme, o.nhot, [&](int h) {
    Chars<12> name = GetText<12>(nme, h);
    YXLADJ(name.span());
    // The reference text decides two things together: the frame name in the last column and
    // whether the coordinates are transformed before printing. They must stay in step, or the
    // numbers would be labelled with the wrong frame.
    const bool highest = GetText<72>(ref, h) == "HIGHEST-SUPERELEMENT";
    const std::string frame = highest ? "HiLevSup" : "1.LevSup";
    if (!first) Put(o, " ");
    first = false;
    Line title;
    title.At(1, "Hotspot: " + Field(name.view(), 8)).At(63, "(" + Field(GetText<12>(sta, h).view(), 8) + ")");
    Put(o, title.Text());
    Put(o, std::string(title.Text().size(), '-'));
    Line head;
    head.At(1, "Pnt").At(7, "X-coord.").At(20, "Y-coord.").At(33, "Z-coord.").At(45, "DistToHotS");
    head.At(56, "Element").At(65, "CoordRef");
    if (o.csv())
      for (std::size_t c : {5, 18, 31, 44, 55, 64}) head.At(c, ";");
    Put(o, head.Text());
    std::array<double, 3> p0{};
    for (std::size_t p = 0; p < 3; ++p) {
      Chars<12> element = GetText<12>(el[p], h);
      YXLADJ(element.span());
      const std::array<double, 3> stored = reports::GetDoubles<3>(co[p], h);
      // The first pass stores the hotspot's coordinates, against which the other two points are
      // measured. It needs p to start at 0.
      if (p == 0) p0 = stored;
      // The distance is taken between stored coordinates, before IntoHighest is applied to the
      // printed ones. For a hotspot at (0, 0, 0) and a point at (3, 4, 0) it is 5.
      const double d = std::sqrt((stored[0] - p0[0]) * (stored[0] - p0[0]) + (stored[1] - p0[1]) * (stored[1] - p0[1]) +
                                 (stored[2] - p0[2]) * (stored[2] - p0[2]));
      const std::array<double, 3> xyz = highest ? reports::IntoHighest(stored) : stored;
      Line row;
      row.At(1, p == 0 ? "HotS" : p == 1 ? "t1/2" : "t3/2");
      // The coordinates start at columns 6, 19 and 32 and are 12 wide, which is just enough for a
      // signed value such as -1.23456E+00, and they end before the separators at 18, 31 and 44.
      for (std::size_t c = 0; c < 3; ++c) row.At(6 + 13 * c, reports::DoubleRight(xyz[c], "(1PE12.5)", 12));
      if (p > 0) row.At(44, reports::DoubleRight(d, "(1PE11.4)", 11));
      row.At(56, element.view(), 8).At(65, frame);
      // The separators go in last. The one at column 44 shares the first place of the distance
      // field, which is blank there: a distance is not negative and 1.2345E+00 needs only 10 of
      // the 11 columns.
      if (o.csv())
        for (std::size_t c : {5, 18, 31, 44, 55, 64}) row.At(c, ";");
      Put(o, row.Text());
    }
  });
}

// ------------------------------------------------------------- elements

void ElementsSection(const Overview& o) {
  // The names are collected before the test on o.elements, which is the stored count read in
  // KVPROW; the total printed at the end is the length of the collected list.
  const std::vector<std::string> names = SelectedElements();
  Title(o, "Current selection of elements", '*', 2);
  if (o.elements == 0) {
    Put(o, "* No elements have been selected");
    return;
  }
  Grid(o, names, 8, true);
  Put(o, Counted("Number of elements in selection = ", static_cast<int>(names.size())));
}

// Prints each named set that its own name leads back to, with its elements sorted. Sets may be
// present and still none qualify, for instance when only the current and the all set exist; LISTED
// detects that and brings up the closing message.
void SetsSection(const Overview& o) {
  Title(o, "Current selection of named element sets", '*', 2);
  if (o.nset == 0) {
    Put(o, "* No named sets are present");
    return;
  }
  const YxField snam = F("SET.NAM");
  int listed = 0;
  EachRecord(snam, o.nset, [&](int s) {
    const Chars<8> name = GetText<8>(snam, s);
    const std::string_view v = name.view();
    // The blank name and the names of the current and the all set are passed over. The comparison
    // is on all eight characters, so the leading blanks belong to the test.
    if (v == "        " || v == " CURRENT" || v == " Current" || v == "     ALL" || v == "     All") return;
    // Only a set that its name finds, and that is this very record.
    const YxField mnam = F("MEM.NAM");
    // DMFNAM looks the name up from scratch. When two records carry the same name it can return
    // only one of them, and the other fails the address test, so the name is not printed twice.
    int set = 0;
    bool found = false;
    if (mnam.ok) DMFNAM(v, mnam.tab, set, found);
    if (!found || set != s) return;
    // The set's elements, in the order of their upper-cased names.
    std::vector<std::string> names;
    DMOPEN(set);
    DMFRST(set, mnam.tab);
    // DMNEXT reports the end with an object below 1. The guard allows o.nmem + 1 rounds, enough
    // for each element of the model once and the call that finds the end, and it stops the loop if
    // that end never comes.
    for (int guard = 0; guard <= o.nmem; ++guard) {
      int dir = 0, dir2 = 0, type = 0, obj = -1;
      DMNEXT(set, dir, dir2, type, obj);
      if (obj < 1) break;
      names.emplace_back(GetText<8>(mnam, obj).view());
    }
    // The set is closed before anything is printed; from here on only the copied names are used.
    DMCLOS(set);
    auto upper = [](std::string t) {
      for (char& c : t)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      return t;
    };
    // Only the comparison uses upper case, for the letters a to z; the names are printed as
    // stored. The stable sort keeps names that differ only in case in the order the set gave them.
    std::stable_sort(names.begin(), names.end(),
                     [&](const std::string& a, const std::string& b) { return upper(a) < upper(b); });
    const std::string title = "Elements of set " + Trimmed(v) + ":";
    Put(o, " ");
    Put(o, title);
    Put(o, std::string(title.size(), '-'));
    if (names.empty()) {
      Put(o, "No elements in set");
    } else {
      Grid(o, names, 8, false);
      Put(o, Counted("Number of elements in set = ", static_cast<int>(names.size())));
    }
    ++listed;
  });
  if (listed == 0) {
    Put(o, " ");
    Put(o, "* Print overview Named Element Sets: No named element sets are present");
  }
  YSMREL();
}

// Asks KVTMRM for the material values of each selected element and prints one row for the whole
// element or one per position.
void MaterialSection(const Overview& o) {
  std::vector<int> records;
  const std::vector<std::string> names = SelectedElements(&records);
  Title(o, "Material Data of current selection of elements", '*', 2);
  if (o.elements == 0) {
    Put(o, "* No elements have been selected");
    return;
  }
  Put(o, " ");
  Put(o, " Element Pos      E-Modulus        Density   PoissonRatio    TermalCoeff");
  Put(o, std::string(72, '-'));
  const YxField nsp = F("MEM.NSP");
  constexpr int kValues = 20;
  int counted = 0;
  for (std::size_t k = 0; k < records.size(); ++k) {
    const int iarec = records[k];
    const int32_t npos = GetInt(nsp, iarec);
    // An element that reports no positions still needs room for one set of values, so the buffers
    // are sized for at least one position. With npos 0 the call gets n = 1 and the single row is
    // labelled "All".
    const int n = std::max(npos, 1);
    std::vector<float> along(static_cast<std::size_t>(n), 0.0f), props(static_cast<std::size_t>(n * kValues), 0.0f);
    // NOUT goes in as 20, the number of values reserved per position in PROPS. It must agree with
    // kValues, because the rows below step through the buffer with that stride.
    int nout = kValues, st = 0;
    Chars<12> name12(Trimmed(names[k]));
    KVTMRM("MAT", iarec, name12.view(), n, along, nout, props, st);
    // An element for which KVTMRM returns a status is left out of both the table and the count, so
    // the total can be lower than the number of selected elements.
    if (st != 0) continue;
    ++counted;
    auto row = [&](std::string_view pos, int p) {
      const auto v = [&](int i) { return props[static_cast<std::size_t>(p * kValues + i - 1)]; };
      Line l;
      l.Right(1, 8, Trimmed(names[k])).Right(10, 12, pos);
      // The values are not printed in buffer order: the columns E-modulus, density, Poisson ratio
      // and thermal coefficient take values 1, 3, 2 and 5.
      l.At(15, reports::RealRight(v(1), "(1PE13.6)", 13)).At(30, reports::RealRight(v(3), "(1PE13.6)", 13));
      l.At(45, reports::RealRight(v(2), "(1PE13.6)", 13)).At(60, reports::RealRight(v(5), "(1PE13.6)", 13));
      Put(o, l.Text());
    };
    bool same = true;
    // The loop starts at the second position, so an element with just one position keeps SAME true
    // and gets the row "All" instead of a position number.
    for (int p = 1; p < npos; ++p)
      if (props[static_cast<std::size_t>(p * kValues)] != props[0]) same = false;
    if (npos < 1 || same) {
      row("All", 0);
    } else {
      for (int p = 0; p < npos; ++p) row(reports::IntText(p + 1), p);
    }
  }
  if (counted > 0) Put(o, Counted("Number of elements in selection = ", counted));
}

// ------------------------------------------------------------- weld normal lines

void WeldLinesSection(const Overview& o) {
  Title(o, "Current selection of Weld Normal (WN) lines:", '*');
  if (o.nwnl == 0) {
    Put(o, "* No lines have been created");
    return;
  }
  const YxField nme = F("WNL.NME"), sta = F("WNL.STA"), txt = F("WNL.TXT"), nod = F("WNL.NOD"), crd = F("WNL.CRD"),
                ang = F("WNL.ANG"), ref = F("WNL.REF"), set = F("WNL.SET");
  Put(o, o.csv() ? "Name        ; Status  ; Description" : "Name          Status    Description");
  const std::string_view s1 = o.csv() ? "; " : "  ";
  // Writes a further piece of a long description below the first, starting at column 25, where the
  // description column begins. In a CSV file the two separators are repeated, so the piece stays
  // in the third column.
  auto continuation = [&](std::string_view part) {
    Line l;
    if (o.csv()) l.At(13, ";").At(23, ";");
    l.At(25, part);
    Put(o, l.Text());
  };
  EachRecord(nme, o.nwnl, [&](int w) {
    Chars<132> text = GetText<132>(txt, w);
    YXLADJ(text.span());
    const std::string d(text.trimmed());
    // The description has up to 132 characters and is split without loss: portrait lines take 48 +
    // 48 + 36, the wider ones 106 + 26. The offsets of the continuation calls must change together
    // with this value.
    const std::size_t first = o.portrait() ? 48 : 106;
    const std::string row = std::string(GetText<12>(nme, w).view()) + std::string(s1) +
                            Field(GetText<12>(sta, w).view(), 8) + std::string(s1) + d.substr(0, first);
    Put(o, PaddedTrim(row));
    if (o.portrait()) {
      if (d.size() > 48) continuation(d.substr(48, 48));
      if (d.size() > 96) continuation(d.substr(96, 36));
    } else if (d.size() > 106) {
      continuation(d.substr(106, 26));
    }
  });
  Title(o, "Data of WN lines and angles of related stress sectors:", '*');
  auto csvCols = [&](Line& l) {
    if (o.csv())
      for (std::size_t c : {13, 23, 38, 53, 63}) l.At(c, ";");
  };
  Line h1, h2;
  h1.At(15, "NodePnt1").At(65, "Sector");
  h2.At(1, "Name")
      .At(15, "NodePnt2")
      .At(25, "XYZ-CoordPnt1")
      .At(40, "XYZ-CoordPnt2")
      .At(55, "CoordRef")
      .At(65, "Angle");
  csvCols(h1);
  csvCols(h2);
  Put(o, h1.Text());
  Put(o, h2.Text());
  EachRecord(nme, o.nwnl, [&](int w) {
    int nn = 0;
    const auto nodes = reports::GetInts<4>(nod, w, nn);
    const auto xyz = reports::GetReals<6>(crd, w);
    Chars<12> name = GetText<12>(nme, w);
    YXLADJ(name.span());
    // One line takes four rows: the name and the two node numbers stand in rows 1 and 2, the x, y
    // and z coordinates of both points in rows 1 to 3. Row 4 is left without data and separates
    // the line from the next.
    std::array<Line, 4> rows;
    auto node = [](int32_t v, std::string_view none) {
      // A node number of zero or less prints as dashes, padded on the left to 8 characters so that
      // they align with the right-adjusted numbers.
      if (v <= 0) return std::string(8 - none.size(), ' ') + std::string(none);
      Chars<8> t;
      int lout = 0;
      ITOCHR(v, "R", t.span(), 8, lout);
      return std::string(t.view());
    };
    rows[0].At(1, name.view()).At(15, node(nodes[0], "---"));
    rows[1].At(15, node(nodes[1], "--"));
    for (std::size_t c = 0; c < 3; ++c) {
      // The six stored reals are the three coordinates of point 1 followed by those of point 2, so
      // row 2 (c = 1) shows xyz[1] and xyz[4].
      rows[c].At(25, reports::RealRight(xyz[c], "(1PE13.6)", 13));
      rows[c].At(40, reports::RealRight(xyz[3 + c], "(1PE13.6)", 13));
    }
    rows[0].At(55, GetText<72>(ref, w).view(), 8).At(65, reports::Pretty(GetReal(ang, w), 7));
    for (Line& l : rows) {
      csvCols(l);
      Put(o, l.Text());
    }
  });
  Title(o, "Current assigments of WN lines to elements and hotspots:", '*');
  const YxField mwnl = F("MEM.WNL"), mnam = F("MEM.NAM"), hwnl = F("HOT.WNL"), hnme = F("HOT.NME");
  int index = 0;
  EachRecord(nme, o.nwnl, [&](int w) {
    Chars<12> name = GetText<12>(nme, w);
    YXLADJ(name.span());
    if (++index > 1) Put(o, " ");
    const std::string title = "Assigments of WN line " + Trimmed(name.view()) + ":";
    Put(o, title);
    Put(o, std::string(title.size(), '-'));
    // The set name is used for the heading only. The elements listed under it are found from their
    // own side, as the element records whose MEM.WNL holds the address of this line; hotspots are
    // found the same way through HOT.WNL.
    const Chars<12> setName = GetText<12>(set, w);
    std::vector<std::string> elements, hotspots;
    EachRecord(mwnl, o.nmem, [&](int m) {
      if (GetInt(mwnl, m) == w) elements.emplace_back(GetText<8>(mnam, m).view());
    });
    EachRecord(hwnl, o.nhot, [&](int h) {
      if (GetInt(hwnl, h) == w) hotspots.emplace_back(GetText<12>(hnme, h).view());
    });
    Put(o, "Assigned elements of set " + Trimmed(setName.view()) + ":");
    if (elements.empty()) {
      Put(o, "!! No assignments.");
    } else {
      Grid(o, elements, 8, false);
      Put(o, Counted("Number of elements in set = ", static_cast<int>(elements.size())));
    }
    Put(o, " ");
    Put(o, "Hotspots:");
    if (hotspots.empty()) {
      Put(o, "!! No assignments.");
    } else {
      Grid(o, hotspots, 12, false);
      Put(o, Counted("Number of hotspots = ", static_cast<int>(hotspots.size())));
    }
  });
}

// ------------------------------------------------------------- K-factors

std::string Factor(float v) {
  // Ten columns are exactly what a positive factor needs in this form, as in 1.5000E+00.
  Chars<12> t;
  int lout = 0;
  RTOCHR(v, "Left", "(1PE10.4)", 10, t.span(), 10, lout);
  return Trimmed(t.view());
}

// Shared by the default values, the run records and the current selection, so the columns match in
// all three. The factors start at 24, 37 and 50 and the separators stand between them. HOT adds
// the hotspot column and, in a CSV file, its closing separator.
void KFactorRow(const Overview& o, std::string_view first, std::string_view element, const std::array<float, 3>& k,
                std::string_view point, bool hot) {
  Line l;
  l.At(1, first, 12).At(14, Trimmed(element), 8);
  for (std::size_t c = 0; c < 3; ++c) l.At(24 + 13 * c, Factor(k[c]), 12);
  if (hot) l.At(63, point, 12);
  if (o.csv()) {
    for (std::size_t c : {13, 23, 36, 49, 62}) l.At(c, ";");
    if (hot) l.At(75, ";");
  }
  Put(o, l.Text());
}

void KFactorHeading(const Overview& o, bool defaults, int kind /* 0 element or current, 1 hot spot */) {
  Line l;
  if (!defaults) l.At(1, "Run").At(14, "Element");
  if (o.csv()) l.At(13, ";").At(23, ";");
  if (defaults) l.At(24, o.csv() ? "Axial       ;Bending     ;Shear      ;" : "Axial        Bending      Shear");
  else if (kind == 0) l.At(24, o.csv() ? "Axial       ;Bending     ;Shear       ;" : "Axial        Bending      Shear");
  else
    l.At(24, o.csv() ? "Axial       ;Bending     ;Shear       ;Hotspot     ;"
                     : "Axial        Bending      Shear        Hotspot      ");
  Put(o, l.Text());
}

// K-factors count as assigned only if all three are above zero. A record with 1.5, 1.5 and 0 is
// treated as having none and gets no row.
bool Positive(const std::array<float, 3>& k) { return k[0] > 0 && k[1] > 0 && k[2] > 0; }

void KFactorsSection(const Overview& o) {
  Title(o, "K-factors (SCFs) of the elements", '*', 2);
  std::array<float, 24> scf{};
  int n = 0, ierr = 0;
  settings::kShellScf.get(24, 1, n, scf, ierr);
  // The defaults are the 7th, 13th and 19th of the 24 values, in the order axial, bending, shear
  // that KFactorRow prints.
  const std::array<float, 3> defaults{scf[6], scf[12], scf[18]};
  Put(o, "Default values applies for elements which have no assigned K-factors.");
  Put(o, "Only SHELL elements may have stress type dependent K-factors.");
  Put(o, " ");
  Put(o, "Current default values of K-factors:");
  KFactorHeading(o, true, 0);
  KFactorRow(o, "", "", defaults, "", false);
  Put(o, " ");
  if (o.show) {
    Put(o, "Assigned K-factors of current element selection:");
    Put(o, std::string(48, '-'));
  } else {
    Put(o, "K-factors of executed runs and assignments to elements of current selection:");
    Put(o, std::string(75, '-'));
  }
  StoredUsageOrder(o);
  // Show mode leaves out the executed runs and goes straight to the current element selection; the
  // heading chosen above already says so.
  if (!o.show && o.nuse > 0 && o.nrun > 0) {
    const YxField nam = F("RUN.NAM"), urun = F("USE.RUN"), umem = F("USE.MEM"), uscf = F("USE.SCF"),
                  ufcp = F("USE.FCP"), uhot = F("USE.HOT"), uhtp = F("USE.HTP"), hnme = F("HOT.NME");
    EachRecord(nam, o.nrun, [&](int r) {
      Chars<8> name = GetText<8>(nam, r);
      YXLADJ(name.span());
      bool first = true;
      EachRecord(urun, o.nuse, [&](int u) {
        if (GetInt(urun, u) != r) return;
        const Chars<8> element = GetText<8>(umem, u);
        const std::array<float, 3> k = reports::GetReals<3>(uscf, u);
        const bool hot = GetText<8>(ufcp, u) == "HOTSPOTS";
        // The heading is written when the first usage record of the run turns up, because only
        // that record tells whether the run checked elements or hotspots. A run without usage
        // records gets no heading.
        if (first) {
          Put(o, " ");
          if (!hot) {
            Put(o, "Element fatigue check:");
          } else {
            Put(o, "Hotspot fatigue check: K-factors of elements related to ");
            Put(o, "                       Hotspots and Interpolation points");
          }
          KFactorHeading(o, false, hot ? 1 : 0);
          first = false;
        }
        std::string point;
        if (hot) {
          const int32_t code = GetInt(uhtp, u);
          // The code chooses the text of the hotspot column: up to 20000 it is the name of the
          // hotspot, from 20001 to 30000 the point 1t/2, above that the point 3t/2. The hotspot
          // address is tested before its name is read, and the column stays blank if the test
          // fails.
          if (code <= 20000) {
            const int h = GetInt(uhot, u);
            if (KvIsHotSpotRecord(h) && hnme.ok) point = Trimmed(GetText<12>(hnme, h).view());
          } else {
            point = code <= 30000 ? "IntpPnt 1t/2" : "IntpPnt 3t/2";
          }
        }
        if (Positive(k)) KFactorRow(o, name.view(), element.view(), k, point, hot);
      });
    });
  }
  std::vector<int> records;
  const std::vector<std::string> names = SelectedElements(&records);
  if (o.elements == 0) {
    Put(o, " ");
    Put(o, "* No elements in current element selection");
    return;
  }
  const YxField kfc = F("MEM.KFC");
  bool any = false;
  for (std::size_t i = 0; i < records.size(); ++i) {
    const std::array<float, 3> k = reports::GetReals<3>(kfc, records[i]);
    if (!Positive(k)) continue;
    // The heading waits for the first element with assigned factors, so a selection without any
    // shows only the message that the defaults apply.
    if (!any) {
      Put(o, " ");
      KFactorHeading(o, false, 0);
    }
    any = true;
    KFactorRow(o, "Current", names[i], k, "", false);
  }
  if (!any) {
    Put(o, " ");
    Put(o, "* No assigned K-factors to elements of current selection. Default values apply.");
  }
  RestoreUsageOrder(o);
}

// ------------------------------------------------------------- wave directions

// The first and last sea state of the direction at ANGLE (radians); 0 and
// 0 when it has none.
std::pair<int, int> SeaStates(const WaveEnvironment& e, float angle) {
  int lo = 0, hi = 0;
  // NSSTAB limits the sea states used, but never beyond the entries KDI really has; a negative
  // count becomes 0 before it is converted to an unsigned type.
  const std::size_t n = std::min({e.KDI.size(), static_cast<std::size_t>(std::max(e.NSSTAB, 0))});
  for (std::size_t u = 0; u < n; ++u) {
    // KDI holds 1-based positions in ANG. An entry of 0 turns into a huge unsigned number and is
    // passed over by the size test that follows.
    const auto p = static_cast<std::size_t>(e.KDI[u] - 1);
    if (p >= e.ANG.size() || std::fabs(e.ANG[p] - angle) > kEnvDirectionTolerance) continue;
    // LO is set once and HI at every match, both counted from 1. With KDI = 1, 1, 2, 2, 2 and an
    // angle that matches only the second entry of ANG, the result is 3 and 5.
    if (lo == 0) lo = static_cast<int>(u) + 1;
    hi = static_cast<int>(u) + 1;
  }
  return {lo, hi};
}

// The first entry of ANG that equals the angle supplies the text. ANG and SPR are walked together
// and the shorter one ends the search. "NONE" means that no entry matched.
std::string SpreadingOf(const WaveEnvironment& e, float angle) {
  for (std::size_t p = 0; p < e.ANG.size() && p < e.SPR.size(); ++p)
    if (e.ANG[p] == angle) return std::string(e.SPR[p].trimmed());
  return "NONE";
}

// A real in the "Pretty" form with 7 significant digits, left-adjusted in
// WIDTH columns; a value whose form is longer (a small probability with its
// exponent) is written with fewer digits rather than cut.
std::string Fitted(float v, std::size_t width) {
  std::string t = reports::Pretty(v, 7);
  if (t.size() <= width) return t;
  // For width 8 this builds "(1PE8.2)", so 0.00001234567 becomes 1.23E-05. Leading digit, point
  // and exponent take 6 columns, and a positive value fills the width exactly; WIDTH must
  // therefore be greater than 6.
  const std::string form = "(1PE" + std::to_string(width) + "." + std::to_string(width - 6) + ")";
  return Trimmed(reports::RealRight(v, form, static_cast<int>(width)));
}

// ANGLE arrives in radians and is printed in degrees, while the lookups below still need it in
// radians.
void DirectionRow(const Overview& o, std::string_view first, int number, float angle, float probability,
                  std::string_view statistics, const WaveEnvironment& e, bool all) {
  Line l;
  l.At(1, first, 8).At(10, reports::IntText(number), 2);
  l.At(14, Fitted(angle * kSingleDegreesPerRadian, 8), 8).At(23, Fitted(probability, 8), 8);
  // Without ALL, a direction of zero probability shows only its number, angle and probability;
  // statistics, spreading and sea states are left blank.
  if (probability > 0 || all) {
    l.At(35, statistics, 8).At(47, SpreadingOf(e, angle), 8);
    const auto [lo, hi] = SeaStates(e, angle);
    // A direction without sea states returns 0 for both numbers, and the range is then left out
    // instead of printing "0 - 0".
    if (lo > 0) l.Right(57, 60, reports::IntText(lo)).At(62, "-").At(64, reports::IntText(hi));
  }
  if (o.csv())
    for (std::size_t c : {9, 13, 22, 34, 45, 56, 68}) l.At(c, ";");
  Put(o, l.Text());
}

void WaveDirectionsSection(const Overview& o) {
  Title(o, "Current setting of wave direction data", '*');
  int st = 0;
  // The wave direction table is read in directory 1. Resolving the field, counting and reading the
  // records must all happen before the switch back to the saved directory below.
  RSSELD(1, st);
  const YxField prb = YxResolve("FWD.PRB");
  int nfwd = 0;
  if (prb.ok) QBNREC(prb.tab, nfwd);
  bool positive = false;
  if (nfwd > 0) {
    int iarec = JNOADR;
    // One direction with a probability above zero is enough, so the scan ends at the first.
    for (int k = 0; k < nfwd && !positive; ++k) {
      QBADAD(prb.tab, JALLNX, iarec);
      if (iarec < 1) break;
      float p = 0;
      QBFR1(JGET, prb.tab, iarec, prb.fld, p);
      positive = p > 0;
    }
  }
  // The return to the caller's directory stands before the early exits that follow, so that they
  // too leave it current.
  if (o.savedDir > 0) RSSELD(o.savedDir, st);
  if (nfwd == 0) {
    Put(o, " ");
    Put(o, "* No environmental data present");
    return;
  }
  if (!positive) {
    Put(o, " ");
    Put(o, "* No wave directions with assigned probability");
    return;
  }
  WaveEnvRun current;
  current.runName = Chars<8>(FatigueState().areas.T(runtxt::kRunName));
  // KVGENV leaves its result in WaveEnv(), and the calls for the executed runs further down do the
  // same. All rows of the current settings are therefore written before that loop begins.
  KVGENV("NON", false, current, st);
  const WaveEnvironment& e = WaveEnv();
  if (st != 0 || (e.NFWDIR == 0 && e.NWFREQ == 0 && e.NSEAST == 0)) {
    Put(o, " ");
    Put(o, "* No wave directions with assigned wave statistics");
    return;
  }
  Put(o, o.csv() ? "        ;Dir;Angle   ;Probability;Statistics; WaveSpread;SeaStates;"
                 : "Name     Dir Angle    Probability Statistics  WaveSpread SeaStates");
  // NFWDIR and the vector size both bound the loop, and the parallel vectors are tested one by
  // one: a missing probability prints as 0 and a missing statistics name as blank.
  for (int i = 0; i < e.NFWDIR && static_cast<std::size_t>(i) < e.DIRRAD.size(); ++i) {
    const auto u = static_cast<std::size_t>(i);
    DirectionRow(o, i == 0 ? "Current" : "", i + 1, e.DIRRAD[u], u < e.PRD.size() ? e.PRD[u] : 0.0f,
                 u < e.WDS.size() ? e.WDS[u].view() : "", e, false);
  }
  if (o.nrun == 0) return;
  Title(o, "Wave direction data of executed Runs:", '*');
  Put(o, o.csv() ? "RunName ;Dir;Angle   ;Probability;Statistics; Spreading;SeaStates;"
                 : "RunName  Dir Angle    Probability Statistics  WaveSpread SeaStates");
  const YxField nam = F("RUN.NAM");
  int index = 0;
  EachRecord(nam, o.nrun, [&](int r) {
    WaveEnvRun run;
    run.runName = GetText<8>(nam, r);
    Chars<8> left = run.runName;
    YXLADJ(left.span());
    int gst = 0;
    KVGENV("GET", false, run, gst);
    const WaveEnvironment& w = WaveEnv();
    if (++index > 1) Put(o, " ");
    int number = 0;
    for (int k = 0; k < w.NWADIR && static_cast<std::size_t>(k) < w.PDIRAN.size(); ++k) {
      const auto u = static_cast<std::size_t>(k);
      const float p = u < w.PDIRPR.size() ? w.PDIRPR[u] : 0.0f;
      // Directions without probability are skipped before NUMBER is raised, so the printed numbers
      // run without gaps and need not equal the position in PDIRAN. The run name stands only on
      // the row numbered 1.
      if (p <= 0) continue;
      // PDIRIX is a 1-based index into WDS: 3 selects w.WDS[2]. A missing or zero index becomes -1
      // and then the largest unsigned value, which fails the size test in the call below and
      // leaves the statistics blank.
      const auto ix = static_cast<std::size_t>(u < w.PDIRIX.size() ? w.PDIRIX[u] - 1 : -1);
      ++number;
      DirectionRow(o, number == 1 ? left.view() : "", number, w.PDIRAN[u], p, ix < w.WDS.size() ? w.WDS[ix].view() : "",
                   w, true);
    }
  });
}

// ------------------------------------------------------------- the frame

void Begin(const Overview& o, const std::array<int, 11>& flags, int& tab) {
  int st = 0;
  tab = ReportFreshTable(kTable, st);
  std::vector<std::string_view> head;
  // Only the lowest bit of a flag counts, here and in KVPROW. The heading for everything takes
  // precedence over the single ones.
  if (flags[ovflag::kAll - 1] & 1) {
    head = {"Overview of current selections of:",     "-  Executed Runs",
            "-  Hotspots, Elements and Element Sets", "-  Weld Normal Lines and K-factors of Elements",
            "-  Long Term Probability Data",          "----------------------------------------------"};
  } else {
    struct H {
      int entry;
      std::string_view line;
    };
    static constexpr H kHeads[] = {{1, "-  Executed Runs"},
                                   {2, "-  Hotspots"},
                                   {3, "-  Elements"},
                                   {4, "-  Named Element Sets"},
                                   {5, "-  Weld Normal Lines"},
                                   {6, "-  K-factors of Elements"},
                                   {7, "-  Wave direction data"},
                                   {8, "-  Long term probability data"},
                                   {11, "-  Element material data"}};
    // The first flagged entry in the order of the list gives the heading, even when several flags
    // are set. If none of the listed entries is flagged, HEAD stays empty and the table gets no
    // header lines.
    for (const H& h : kHeads)
      if (flags[static_cast<std::size_t>(h.entry - 1)] & 1) {
        head = {"Overview of current selection of:", h.line, "----------------------------------"};
        break;
      }
  }
  for (std::string_view h : head) PTTHDR(tab, h, st);
  // The table has a single record type with one text field of 79 columns. The sections lay out
  // their own columns inside that text, which is why they count positions by hand.
  PTBREC(tab, st);
  PTRLIN(tab, 1, st);
  PTDFLD(tab, 1, 1, " ", " ", "A", st);
  PTFWID(tab, 1, 1, 79, 0, st);
  PTEREC(tab, st);
  PTETAB(tab, st);
  PTATAB(kTable, tab, st);
  (void)o;
}

// An unknown destination code gives an empty name, and KVPROW then skips both the unit check and
// the switch back to the device.
std::string_view DeviceName(int dest) {
  switch (dest) {
    case 1: return "SCREEN";
    case 2: return "FILE";
    case 3: return "CSVFILE";
    default: return "";
  }
}

}  // namespace

// Counts the records, checks the print device, opens the table through Begin and runs the flagged
// sections in a fixed order. The closing steps, which clear the flags, select the saved directory
// and end the table, also run when the device check failed.
void KVPROW(std::string_view ACTION, std::string_view PRIOR, std::array<int, 11>& OVFLAG) {
  Overview o;
  o.prior = Chars<32>(PRIOR);
  o.show = ActionContains(ACTION, "Sho");
  // Taken first, before any section can select another directory, because the value is needed for
  // the way back.
  RSCURD(o.savedDir);
  // The counts are taken once and serve the sections as the limits of their record loops and as
  // the tests for "nothing present".
  o.nrun = reports::Count(F("RUN.NAM"));
  o.nmem = reports::Count(F("MEM.NAM"));
  o.nuse = reports::Count(F("USE.INT"));
  o.nhot = reports::Count(F("HOT.NME"));
  o.nwnl = reports::Count(F("WNL.NME"));
  o.nset = reports::Count(F("SET.NAM"));
  YSMREL();
  int iel = 0;
  // The element count is read from its setting right after this call and before the next YSMREL;
  // the record address returned in IEL is not used here.
  KVESEL("", iel);
  settings::kElementsSoFar.get(o.elements);
  YSMREL();
  int32_t orient = 2, dest = 1;
  settings::kPrintOrient.get(orient);
  settings::kPrintDestin.get(dest);
  o.orient = orient;
  o.dest = dest;
  const std::string_view device = DeviceName(dest);
  int st = 0;
  bool ok = true;
  if (!device.empty()) {
    int unit = 0;
    // A device that gives no unit number ends the printing before a table is built: OK turns
    // false, the reason goes out as a message and no section runs.
    PTGOUN(device, unit, st);
    if (st != 0) {
      ok = false;
      Chars<60> why;
      PTMTXT(st, why.span());
      MSGPUT(" ");
      MSGUSE(0);
      MSGPUT("Error return from subroutine PTGOUN called in ");
      MSGADD(1, "KVPROW.");
      MSGPUT("Failed to get print device unit number. Input");
      MSGADD(1, "device name =");
      MSGADD(1, device);
      MSGPUT("Error message:");
      MSGADD(1, Trimmed(why.view()));
      MSGADD(0, ".");
      MSGPUT(" ");
      MSGUSE(1);
    }
  }
  if (ok) {
    if (o.show) {
      // Only the copies in the frame change. The local DEST keeps the user's device, which is
      // needed after the sections to set it again.
      o.dest = 1;
      o.orient = 2;
      int number = 0;
      PTDDEV("SCREEN", 0, 0, number, st);
      PTSDEV("SCREEN", number, st);
    }
    Begin(o, OVFLAG, o.tab);
    // A section runs if its own flag or the one for everything is set.
    auto on = [&](int entry) {
      return (OVFLAG[static_cast<std::size_t>(entry - 1)] & 1) != 0 || (OVFLAG[ovflag::kAll - 1] & 1) != 0;
    };
    if (on(ovflag::kRuns)) RunsSection(o);
    if (on(ovflag::kHotSpots)) HotSpotsSection(o);
    if (on(ovflag::kElements)) ElementsSection(o);
    if (on(ovflag::kSets)) SetsSection(o);
    if (on(ovflag::kWeldLines)) WeldLinesSection(o);
    if (on(ovflag::kKFactors)) KFactorsSection(o);
    if (on(ovflag::kWaveDirections)) WaveDirectionsSection(o);
    if (on(ovflag::kLongTerm)) LongTermSection(o);
    if (on(ovflag::kMaterials)) MaterialSection(o);
  }
  if (!o.show) {
    struct Done {
      int entry;
      std::string_view text;
    };
    static constexpr Done kDone[] = {{10, "All finished"},
                                     {1, "Runs finished"},
                                     {2, "Hotspots finished"},
                                     {3, "Elements finished"},
                                     {4, "Named Element Sets finished"},
                                     {5, "Weld Normal Lines finished"},
                                     {6, "Assigned K-factors finished"},
                                     {11, "Element Material Data finished"}};
    MSGPUT("Print Run Overview");
    // One text at most is added, and the entry for everything stands first so that it wins over
    // the single ones. Entries 7 and 8 have no text here, so for them alone the message is just
    // its first part.
    for (const Done& d : kDone)
      if (OVFLAG[static_cast<std::size_t>(d.entry - 1)] & 1) {
        MSGADD(1, d.text);
        break;
      }
    MSGUSE(0);
  }
  // The flags are the caller's array, and clearing them means that the next call prints only what
  // is chosen anew. This has to follow the message above, which still reads them.
  OVFLAG.fill(0);
  YSMREL();
  if (o.show && ok) {
    int number = 0;
    // Undoes the switch to the screen made for show mode, using the destination read from the
    // settings and not the changed copy in the frame.
    const std::string_view back = DeviceName(dest);
    if (!back.empty()) {
      PTDDEV(back, 0, 0, number, st);
      PTSDEV(back, number, st);
    }
  }
  if (o.savedDir > 0) RSSELD(o.savedDir, st);
  PTDTAB(kTable, st);
}

}  // namespace korvel
