// The fatigue-check results print: driver, heading lines and element rows.
#include "reports/results.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <string>
#include <vector>

#include "fatigue/checkinputs.h"
#include "fatigue/engine.h"
#include "fatigue/hotcheck.h"
#include "fatigue/resultrec.h"
#include "fatigue/runareas.h"
#include "fatigue/userec.h"
#include "fatigue/waveenv.h"
#include "foundation/messages/msg.h"
#include "foundation/numerics/constants.h"
#include "foundation/print/print.h"
#include "foundation/state/module_state.h"
#include "foundation/text/padded.h"
#include "hotspot/ckstress.h"
#include "hotspot/search.h"
#include "qb/src/accessors.h"
#include "qb/src/fieldname.h"
#include "qb/src/jcon.h"
#include "qb/src/keylookup.h"
#include "qb/src/keysort.h"
#include "qb/src/records.h"
#include "qb/src/settings.h"
#include "qb/src/store.h"
#include "reports/fields.h"
#include "reports/report_common.h"
#include "resfile/records/element_type.h"
#include "resfile/records/eltypes.h"
#include "session/run_positions.h"

namespace korvel {
namespace {

constexpr std::string_view kTable = "FATIGUE ";

struct ResultsPrintState {
  std::vector<int32_t> records;  // USE record addresses of the element rows
  int memCount = -1;             // MEM records the list was sized for
};
ResultsPrintState& State() { return ModuleState<ResultsPrintState, Lifetime::Model, ResetLayer::Session>::Get(); }

bool Same(std::string_view a, std::string_view b) { return PaddedTrim(a) == PaddedTrim(b); }
using reports::F;
using reports::GetInt;
using reports::GetReal;
using reports::GetText;
using reports::Trimmed;
std::array<float, 3> GetReals3(const YxField& f, int iarec) { return reports::GetReals<3>(f, iarec); }
std::array<double, 3> GetDoubles3(const YxField& f, int iarec) { return reports::GetDoubles<3>(f, iarec); }

// A line to the table's device and, unless NOMSG, as an information
// message of its own that starts with one blank.
void Say(int tab, std::string_view line, bool message = true) {
  int st = 0;
  PTWLIN(tab, line.empty() ? " " : line, st);
  if (!message) return;
  MSGPUT(" " + std::string(line));
  MSGUSE(0);
}
void Advance(int tab) {
  int st = 0;
  PTNLIN(tab, 1, 1, st);
}

// A number text without its trailing zeros, keeping one digit after the
// decimal point.
std::string TrimNumber(std::string s) {
  s = Trimmed(s);
  const std::size_t dot = s.find('.');
  if (dot == std::string::npos || s.find_first_of("Ee") != std::string::npos) return s;
  while (s.size() > dot + 2 && s.back() == '0') s.pop_back();
  return s;
}
std::string Fixed(float v, std::string_view form) {
  Chars<24> t;
  int lout = 0;
  RTOCHR(v, "Left", form, 0, t.span(), 24, lout);
  return TrimNumber(std::string(t.view()));
}
std::string Int(int32_t v) { return reports::IntText(v); }
std::string Cut(std::string s, std::size_t n) {
  if (s.size() > n) s.resize(n);
  return s;
}

// The lines and messages of a print that finds no results of run RUN,
// naming the overview command that shows its elements or (HOT) hot spots.
void NoResults(int tab, std::string_view run, bool hot) {
  Advance(tab);
  MSGPUT(" ");
  MSGUSE(0);
  int st = 0;
  PTWLIN(tab, " ", st);
  const std::string name(PaddedTrim(run));
  if (hot) {
    Say(tab, "** Run " + name + ": No results exist since no hotspots are available.");
    Say(tab, "   Command PRINT RUN-OVERVIEW RUNS prints overview of executed runs.");
    Say(tab, "   Command PRINT RUN-OVERVIEW HOTSPOTS prints overview of the hotspots.");
  } else {
    Say(tab, "** Run " + name + ": No results exist since no elements are available.");
    Say(tab, "   Command PRINT RUN-OVERVIEW RUNS prints overview of executed runs.");
    Say(tab, "  Command PRINT RUN-OVERVIEW ELEMENTS prints overview of selected elements.");
  }
}

// The note that the run checked the other kind of results than the print
// asked for (HOTPASS: a hot-spot run), whose results are printed instead.
void Mismatch(int tab, std::string_view run, bool hotPass) {
  Advance(tab);
  MSGPUT(" ");
  MSGUSE(0);
  int st = 0;
  PTWLIN(tab, " ", st);
  const std::string name(PaddedTrim(run));
  if (hotPass) {
    Say(tab, "* Run " + name + ": Element results are selected for print, but the run");
    Say(tab, "  performs hotspot check. Hotspot results are printed!");
  } else {
    Say(tab, "* Run " + name + ": Hotspot results are selected for print, but the run");
    Say(tab, "  performs element check. Element results are printed!");
  }
  Say(tab, "  Command PRINT RUN-OVERVIEW RUNS prints overview of executed runs.");
}

std::string_view PlaceText(std::string_view fcp, bool portrait) {
  struct P {
    std::string_view kind, portrait, other;
  };
  static constexpr P kPlaces[] = {{"STRS-PNT", "StrsPt", "StrsPnt"},
                                  {"CORN-PNT", "CornPt", "CornPnt"},
                                  {"SURF-PNT", "SurfPt", "SurfPnt"},
                                  {"MID-PLAN", "MidPln", "MidPlane"},
                                  {"MEMBRANE", "Membrn", "Membrane"}};
  for (const P& p : kPlaces)
    if (Same(fcp, p.kind)) return portrait ? p.portrait : p.other;
  return "";
}

std::string_view TypeText(int type) {
  switch (type) {
    case kSolidBrick20: return "IHEX20";
    case kSolidBrick8: return "LHEX21";
    case kThinShellQuad4: return "FQUS24";
    case kThinShellTriangle3: return "FTRS25";
    case kThickShellTriangle6: return "SCTS26";
    case kThickShellQuad8: return "SCQS28";
    case kSolidPrism15: return "IPRI30";
    case kSolidTetrahedron10: return "ITET31";
    case kSolidPrism6: return "TPRI32";
    case kSolidTetrahedron4: return "TETR33";
    default: return "";
  }
}

std::string SpectrumText(std::string_view code) {
  const std::string_view c = PaddedTrim(code).substr(0, std::min<std::size_t>(4, PaddedTrim(code).size()));
  if (c == "PDPM") return "PM";
  if (c == "PDJO") return "Jonswap";
  if (c == "PDGM") return "GenGamma";
  if (c == "PDIS") return "ISSC";
  if (c == "PDOH") return "OchiHubb";
  return std::string(PaddedTrim(code));
}

// The values of one USE record and its element.
struct Row {
  std::string name, status, position, place, type, node, side, thickness, sn, snPortrait;
  float usage = 0, life = 0, cycles = 0;
  std::array<float, 3> xyz{};
  std::array<std::string, 3> kfac;
  std::array<float, 3> weibull{};
  std::string seaState, direction, height, period, statistics, spectrum, spreading;
};

// The values of the worst sea state SS of a row.
void SeaStateValues(Row& row, int ss, bool landscape, bool wide) {
  const WaveEnvironment& env = WaveEnv();
  row.seaState = Int(ss);
  const auto u = static_cast<std::size_t>(ss - 1);
  if (ss >= 1 && u < env.HSS.size() && u < env.KTZ.size() && u < env.KDI.size() && u < env.KMW.size()) {
    const auto c = static_cast<std::size_t>(env.KTZ[u] - 1), p = static_cast<std::size_t>(env.KDI[u] - 1),
               d = static_cast<std::size_t>(env.KMW[u] - 1);
    if (p < env.ANG.size())
      row.direction = Cut(Fixed(env.ANG[p] * kSingleDegreesPerRadian, "(F10.4)"), landscape ? 5 : 6);
    row.height = Cut(Fixed(env.HSS[u], "(F10.3)"), 6);
    if (c < env.TZC.size()) row.period = Cut(Fixed(env.TZC[c], "(F10.3)"), 6);
    if (d < env.WDS.size()) row.statistics = std::string(env.WDS[d].trimmed());
    if (c < env.SPC.size()) row.spectrum = SpectrumText(env.SPC[c].view());
    if (p < env.SPR.size()) row.spreading = std::string(env.SPR[p].trimmed());
  }
  if (!wide) {
    row.statistics = " " + row.statistics;
    row.spectrum = " " + row.spectrum;
    row.spreading = " " + row.spreading;
  }
}

// The K-factor texts of a row: the record's factors, or the default shell
// factors when it has none.
void KFactorTexts(Row& row, std::array<float, 3> k, const std::array<float, 3>& shellScf, bool wide) {
  if (k[0] <= 0 && k[1] <= 0 && k[2] <= 0) k = shellScf;
  for (int c = 0; c < 3; ++c) {
    const std::string t = Fixed(k[static_cast<std::size_t>(c)], "(F9.5)");
    row.kfac[static_cast<std::size_t>(c)] = wide ? Cut(t, 8) : Cut(" " + t, 9);
  }
}

// The usage-factor filter of the print: bounds pass.
bool InRange(const ResultsPrintRequest& R, float value) {
  if (R.range == "ABOVE") return value >= R.ufrang[0];
  if (R.range == "BELOW") return value <= R.ufrang[0];
  if (R.range == "BETWEEN") return R.ufrang[0] <= value && value <= R.ufrang[1];
  return true;
}

// What element and hot-spot rows take alike from the USE records, and the
// defaults they fall back on.
struct UseRowSources {
  YxField ucyc, ussc, usnc, uscf, uwbu, ussm;
  std::array<float, 3> shellScf{};
  Chars<16> defaultCurve;
};
UseRowSources RowSources() {
  UseRowSources s{F("USE.CYC"), F("USE.SSC"), F("USE.SNC"), F("USE.SCF"), F("USE.WBU"), F("USE.SSM"), {}, {}};
  int n = 0, ierr = 0;
  settings::kShellScf.get(3, 1, n, s.shellScf, ierr);
  settings::kDefaultSnCurve.get(s.defaultCurve.span());
  return s;
}

// The values of ROW that element and hot-spot rows take alike from USE
// record REC: the life from the row's usage factor, the cycles, the S-N
// curve, the K-factors, the Weibull parameters and, for WSS, the worst sea
// state.
void UseRowValues(Row& row, const UseRowSources& s, const ResultsPrintRequest& R, int rec, bool wss, bool landscape,
                  bool wide) {
  row.life = R.deslif / (std::fabs(row.usage) <= 0.001f ? 0.001f : row.usage);
  row.cycles = wss ? GetReal(s.ussc, rec) : GetReal(s.ucyc, rec);
  const Chars<16> curve = s.usnc.ok ? GetText<16>(s.usnc, rec) : s.defaultCurve;
  row.sn = std::string(curve.trimmed());
  row.snPortrait = " " + row.sn;
  KFactorTexts(row, GetReals3(s.uscf, rec), s.shellScf, wide);
  row.weibull = GetReals3(s.uwbu, rec);
  if (wss) SeaStateValues(row, GetInt(s.ussm, rec), landscape, wide);
}

// The element of a USE record: its MEM record (JNOADR when the name is not
// in the model), positions, type, category and internal element numbers.
struct UseElement {
  int mrec = JNOADR, npos = 0, type = 0, category = 0;
  std::array<int32_t, 27> icon{};
};
UseElement ElementOf(const YxField& mnam, const Chars<8>& element) {
  UseElement e;
  int mpos = 0, ierr = 0;
  if (mnam.ok) QBKCH1(mnam.tab, mnam.fld, element.view(), mpos, e.mrec);
  if (e.mrec > 0) KVMEMG(e.mrec, e.npos, e.type, e.icon);
  ELCATG(e.type, e.category, ierr);
  return e;
}

// The cells of a wide row that follow its name: status, usage factor, life
// and cycles, or for WSS the worst sea state with its values before them.
void WideUsageCells(int ITAB, const Row& row, bool wss, int& seq, int& st) {
  auto text = [&](std::string_view t) { PTPCVA(ITAB, 1, ++seq, t.empty() ? " " : t, st); };
  auto real = [&](float v) { PTPRVA(ITAB, 1, ++seq, v, st); };
  if (!wss) {
    text(row.status);
    real(row.usage);
    real(row.life);
    real(row.cycles);
  } else {
    text(Cut(row.seaState, 5));
    text(row.direction);
    text(row.height);
    text(row.period);
    real(row.usage);
    real(row.life);
    real(row.cycles);
    text(Cut(row.statistics, 9));
    text(Cut(row.spectrum, 9));
    text(Cut(row.spreading, 9));
  }
}

// The lines on how the fatigue was calculated, when every direction has
// the same wave statistics: labels padded to WIDTH with their colon, at
// most MOST wave spectra.
void CalculationLines(int ITAB, const ResultsPrintRequest& R, std::size_t width, std::size_t most, int& st) {
  const WaveEnvironment& env = WaveEnv();
  const bool sameStatistics =
      std::all_of(env.WDS.begin(), env.WDS.end(), [&](const Chars<8>& w) { return w == env.WDS.front().view(); });
  if (!sameStatistics) return;
  auto label = [&](std::string l) {
    l.resize(width - 2, ' ');
    return l + ": ";
  };
  PTWLIN(ITAB,
         label("Fatigue calculation based on") + std::string(R.calmth.view().substr(0, 17)) +
             "of maximum principal stresses",
         st);
  if (!(R.calmth == "Spectral moments")) return;
  std::size_t n = 0;
  for (const Chars<20>& w : R.wavspc) {
    if (w.trimmed().empty() || n == most) continue;
    PTWLIN(ITAB, (n++ == 0 ? label("Wave spectrum") : std::string(width, ' ')) + std::string(w.trimmed()), st);
  }
}

// Ends the row in the table; false when the print was stopped.
bool EndRow(int ITAB, int& st) {
  PTNLIN(ITAB, 1, 1, st);
  if (PTABRT()) return false;
  PTPEND(ITAB, st);
  return !PTABRT();
}

// The line of stars under the counts, as wide as the orientation's records.
void StarLine(int ITAB, bool portrait, bool wide, int& st) {
  const ReportWidths& w = ReportRecordWidths();
  const int width = portrait ? std::min(w.LRECPT, 79) : wide ? std::min(w.LRECWL, 1024) : std::min(w.LRECLS, 131);
  PTWLIN(ITAB, std::string(static_cast<std::size_t>(std::max(width, 1)), '*'), st);
}

// The table of one pass of the print: its heading lines, and the layout of
// the print's orientation (3 wide, 2 portrait, else landscape) for the
// element or hot-spot rows of check points CHKKND.
void DefineTable(int tab, int32_t orient, int icateg, ResultsPrintRequest& R, bool elm, const Chars<8>& chkknd,
                 SlotDescription& slots, int& st) {
  std::array<Chars<44>, 5> head;
  int nl = 0;
  KVPRHD(R, !elm, 5, nl, head);
  for (int l = 0; l < nl; ++l) PTTHDR(tab, head[static_cast<std::size_t>(l)].view(), st);
  if (orient == 3) KVPRFU(tab, icateg, R.prior.view(), R.format.span(), chkknd.view(), kMaxSlots, R.uflim, slots);
  else if (orient == 2) KVPRSU(tab, icateg, R.prior.view(), R.format.view(), chkknd.view(), kMaxSlots, R.uflim, slots);
  else KVPRWS(tab, icateg, R.prior.view(), R.format.view(), chkknd.view(), kMaxSlots, R.uflim, slots);
  PTEREC(tab, st);
  PTETAB(tab, st);
}

}  // namespace

void ResetResultsPrint() { ModuleState<ResultsPrintState, Lifetime::Model, ResetLayer::Session>::Reset(); }

// ---------------------------------------------------------------- KVPRHD

void KVPRHD(const ResultsPrintRequest& R, bool HOTRES, int NLMAX, int& NL, std::span<Chars<44>> HEADLN) {
  for (int i = 0; i < NLMAX && i < static_cast<int>(HEADLN.size()); ++i) HEADLN[static_cast<std::size_t>(i)] = "";
  Chars<16> superelement;
  settings::kSuperelement.get(superelement.span());
  Chars<8> run(Trimmed(R.runName.view()));
  std::vector<std::string> lines;
  lines.push_back(std::string(R.chkmth.view().substr(0, 12)) +
                  (HOTRES ? "   HOTSPOT fatigue check results" : "   ELEMENT fatigue check results"));
  lines.push_back("Run: " + std::string(run.view()) + "  Superelement " + std::string(superelement.view()));
  if (R.prior == "MWL")
    lines.push_back(HOTRES ? "Priority.....: Worst Hotspot Usage Factor" : "Priority.....: Worst Usage Factor");
  else if (R.prior == "WSS") lines.push_back("Priority.....: Worst Sea State");
  else if (R.prior == "FEL")
    lines.push_back(HOTRES ? "Priority.....: Selected Hotspots" : "Priority.....: Selected Elements");
  auto number = [](float v) {
    Chars<6> t;
    int lout = 0;
    RTOCHR(v, "R", "(F6.2)", 0, t.span(), 6, lout);
    return std::string(t.view());
  };
  if (R.range == "ABOVE" || R.range == "BELOW") {
    std::string l = R.range == "ABOVE" ? "Usage factor : Above" : "Usage factor : Below";
    l.resize(20, ' ');
    lines.push_back(l + number(R.ufrang[0]));
  } else if (R.range == "BETWEEN") {
    std::string l = "Usage factor : Between        and";
    l.resize(22, ' ');
    l += number(R.ufrang[0]);
    l.resize(33, ' ');
    lines.push_back(l + number(R.ufrang[1]));
  }
  {
    Chars<6> t;
    int lout = 0;
    RTOCHR(R.deslif, "Left", "(F6.1)", 0, t.span(), 6, lout);
    std::string l = "Design Fatigue Life: " + Trimmed(t.view());
    l.resize(28, ' ');
    lines.push_back(l + "Years");
  }
  NL = 0;
  for (const std::string& l : lines) {
    if (NL >= NLMAX || NL >= static_cast<int>(HEADLN.size())) break;
    HEADLN[static_cast<std::size_t>(NL++)] = Chars<44>(l);
  }
}

// ---------------------------------------------------------------- KVPRTB

void KVPRTB(ResultsPrintRequest& R, int& ISTAT) {
  ISTAT = 0;
  std::array<std::string, 2> kinds{"HOT", "ELM"};
  bool hotres = false, elmres = false;
  Chars<8> hotfcp, elmfcp, lastFcp;
  int icateg = 2;
  int tab = 0;
  int st = 0;
  const YxField umem = F("USE.MEM"), ufcp = F("USE.FCP"), uint = F("USE.INT"), urun = F("USE.RUN"), uhot = F("USE.HOT"),
                mnam = F("MEM.NAM"), mtyp = F("MEM.TYP"), hsta = F("HOT.STA"), hnme = F("HOT.NME");
  R.runName = Chars<8>(Trimmed(R.runName.view()));
  auto noResults = [&](bool hot) {
    NoResults(tab, R.runName.view(), hot);
    PTDTAB(kTable, st);
  };
  int nuse = 0;
  if (uint.ok) QBNREC(uint.tab, nuse);
  if (nuse == 0) return noResults(false);
  int nhot = 0;
  if (hnme.ok) QBNREC(hnme.tab, nhot);
  const int run = FatigueState().areas.I(runint::kRunRecord);
  const bool stored = Same(R.prior.view(), "FEL");
  if (stored) QBSORT(uint.tab, uint.fld, JNONE, JSTOFF);
  else QBSORT(uint.tab, uint.fld, JNONE, JSTON);
  int iarec = JNOADR;
  bool any = false;
  for (int i = 1; i <= nuse; ++i) {
    if (stored) QBADAD(uint.tab, JALLNX, iarec);
    else QBADIX(uint.tab, uint.fld, JNONE, nuse + 1 - i, iarec);
    if (iarec < 1) {
      QBSORT(uint.tab, uint.fld, JNONE, JSTOFF);
      return noResults(Same(lastFcp.view(), "HOTSPOTS"));
    }
    if (GetInt(urun, iarec) != run) continue;
    any = true;
    lastFcp = GetText<8>(ufcp, iarec);
    const Chars<8> element = GetText<8>(umem, iarec);
    int pos = 0, mrec = JNOADR;
    if (mnam.ok) QBKCH1(mnam.tab, mnam.fld, element.view(), pos, mrec);
    if (mrec > 0) {
      int ierr = 0;
      ELCATG(GetInt(mtyp, mrec), icateg, ierr);
    } else {
      icateg = 2;
    }
    if (!Same(lastFcp.view(), "HOTSPOTS")) {
      elmfcp = lastFcp;
      elmres = true;
    } else {
      if (nhot == 0) {
        QBSORT(uint.tab, uint.fld, JNONE, JSTOFF);
        return noResults(true);
      }
      const int hrec = GetInt(uhot, iarec);
      if (KvIsHotSpotRecord(hrec) && hsta.ok && GetText<12>(hsta, hrec) == "ACTIVE") {
        hotres = true;
        hotfcp = "HOTSPOTS";
      }
    }
    if (hotres && elmres) break;
  }
  QBSORT(uint.tab, uint.fld, JNONE, JSTOFF);
  if (!any || (!hotres && !elmres)) return noResults(Same(lastFcp.view(), "HOTSPOTS"));
  int passes = 1;
  if (hotres && elmres) passes = 2;
  else if (elmres) kinds[0] = "ELM";
  int32_t orient = 2;
  settings::kPrintOrient.get(orient);
  for (int k = 0; k < passes; ++k) {
    tab = ReportFreshTable(kTable, st);
    const bool elm = kinds[static_cast<std::size_t>(k)] == "ELM";
    const Chars<8> chkknd = elm ? elmfcp : hotfcp;
    SlotDescription slots;
    DefineTable(tab, orient, icateg, R, elm, chkknd, slots, st);
    PTATAB(kTable, tab, st);
    MSGPUT(elm ? "Element fatigue results printed for run" : "Hotspot fatigue results printed for run");
    MSGADD(1, R.runName.trimmed());
    MSGUSE(0);
    PTNOME(tab, st);
    if (PTABRT()) {
      ISTAT = -1;
      PTDTAB(kTable, st);
      return;
    }
    if (kinds[static_cast<std::size_t>(k)] != R.objkind.trimmed()) Mismatch(tab, R.runName.view(), !elm);
    if (elm) {
      KVPREL(tab, R, slots, ISTAT);
    } else {
      KVPRHT(tab, R, slots, ISTAT);
    }
    PTDTAB(kTable, st);
  }
  PTDTAB(kTable, st);
}

// ---------------------------------------------------------------- rows of elements and hot spots

namespace {

// What the element rows and the hot-spot rows of one print share: the
// table, the request, the orientation and format of the print, the failure
// limit as the information lines write it, and the table's running status
// that every cell updates.
struct RowPrint {
  RowPrint(int tab, const ResultsPrintRequest& request);

  // A text cell (a blank for an empty text) and a real cell of the row.
  void text(int line, int seq, std::string_view t) { PTPCVA(ITAB, line, seq, t.empty() ? " " : t, st); }
  void real(int line, int seq, float v) { PTPRVA(ITAB, line, seq, v, st); }
  void NoRows(std::string_view what, std::string_view overview);

  const int ITAB;
  const ResultsPrintRequest& R;
  int st = 0, lout = 0, nprint = 0;
  Chars<6> limit;
  bool portrait = false, wide = false, landscape = false, wss = false, full = false;
};

RowPrint::RowPrint(int tab, const ResultsPrintRequest& request) : ITAB(tab), R(request) {
  RTOCHR(R.uflim, "Left", "Pretty", 3, limit.span(), 6, lout);
  int32_t orient = 2;
  settings::kPrintOrient.get(orient);
  portrait = orient == 2, wide = orient == 3, landscape = !portrait && !wide;
  wss = R.prior == "WSS", full = R.format == "FULL";
}

// The steps of a row print, the same for elements and hot spots: the check
// that the tables hold records and the listing of the run's records (either
// failing ends the print), the "no results" lines when NOTHINGLISTED says
// the list is empty, else the information lines, the rows and, when every
// row went out, ISTAT from the print and the counts under the rows.
template <class Rows, class NothingListed>
void PrintRowSteps(Rows& rows, NothingListed nothingListed, std::string_view what, std::string_view overview,
                   int& ISTAT) {
  ISTAT = 0;
  if (!rows.TablesHoldRecords() || !rows.ListRecords(ISTAT)) return;
  if (nothingListed()) {
    rows.NoRows(what, overview);
    return;
  }
  rows.InformationLines();
  if (!rows.PrintRows()) return;
  ISTAT = rows.st;
  rows.Counts();
}

// The lines and messages that the run has no rows because it has no WHAT,
// ending with the OVERVIEW command line that lists them.
void RowPrint::NoRows(std::string_view what, std::string_view overview) {
  Advance(ITAB);
  MSGPUT(" ");
  MSGUSE(0);
  PTWLIN(ITAB, " ", st);
  const std::string name = Trimmed(R.runName.view());
  Say(ITAB, "** Run " + name + ": No results exist since no " + std::string(what) + " are available.");
  Say(ITAB, "   Command PRINT RUN-OVERVIEW RUNS prints overview of executed runs");
  Say(ITAB, overview);
}

// The messages of a row list that could not be sized in ROUTINE.
void AllocationFailed(std::string_view routine) {
  MSGPUT(" ");
  MSGUSE(0);
  MSGPUT("Error in dynamic allocation of arrays. Subroutine");
  MSGADD(1, routine);
  MSGUSE(2);
}

// Visits the first NUSE records of the USE table in the order of the
// print's priority: as stored when STORED, else by the ORDER field from its
// highest value down. The table is left unsorted.
template <class Visit>
void InPriorityOrder(const YxField& order, bool stored, int nuse, Visit visit) {
  QBSORT(order.tab, order.fld, JNONE, stored ? JSTOFF : JSTON);
  int iarec = JNOADR;
  for (int i = 1; i <= nuse; ++i) {
    if (stored) QBADAD(order.tab, JALLNX, iarec);
    else QBADIX(order.tab, order.fld, JNONE, nuse + 1 - i, iarec);
    if (iarec < 1) break;
    visit(iarec);
  }
  QBSORT(order.tab, order.fld, JNONE, JSTOFF);
}

// The element rows of one print, in the steps KVPREL takes: the check that
// the tables hold records, the run's USE records in the order of the
// priority, the information lines, one row per record in the range, and the
// counts under them.
struct ElementRows : RowPrint {
  ElementRows(int tab, const ResultsPrintRequest& request, const SlotDescription& slots)
      : RowPrint(tab, request), SLOTS(slots) {}
  bool TablesHoldRecords();
  bool ListRecords(int& ISTAT);
  void InformationLines();
  bool PrintRows();
  void Counts();

 private:
  // A row's values, and whether its point is a corner and its element a shell.
  struct ElementRow : Row {
    bool corner = false, shell = false;
  };
  ElementRow RowOf(int rec, float value, const UseRowSources& sources);
  void WideRow(const ElementRow& row);
  void FixedFields(const ElementRow& row);
  void ValueSlots(const ElementRow& row);

  const SlotDescription& SLOTS;
  const YxField umem = F("USE.MEM"), ufcp = F("USE.FCP"), uint = F("USE.INT"), ussi = F("USE.SSI"), urun = F("USE.RUN"),
                urea = F("USE.REA"), ussu = F("USE.SSU"), upos = F("USE.POS"), usrf = F("USE.SRF"), mnam = F("MEM.NAM");
  int nuse = 0, nmem = 0, nfail = 0, run = 0, iweipr = 0;
};

// False, with the line that says so, when the USE or the MEMBER table holds
// no records.
bool ElementRows::TablesHoldRecords() {
  if (uint.ok) QBNREC(uint.tab, nuse);
  if (nuse == 0) {
    Advance(ITAB);
    Say(ITAB, "The USE table contains no records", false);
    return false;
  }
  if (mnam.ok) QBNREC(mnam.tab, nmem);
  if (nmem == 0) {
    Advance(ITAB);
    Say(ITAB, "The MEMBER table contains no records", false);
    return false;
  }
  return true;
}

// Lists the run's USE records whose element is in the model, in the order
// of the priority, at most one per MEMBER record; false, with ISTAT -6, when
// the list cannot be sized.
bool ElementRows::ListRecords(int& ISTAT) {
  ResultsPrintState& s = State();
  if (s.memCount != nmem) {
    s.records.clear();
    try {
      s.records.reserve(static_cast<std::size_t>(nmem));
    } catch (const std::bad_alloc&) {
      ISTAT = -6;
      AllocationFailed("Kvprel");
      return false;
    }
    s.memCount = nmem;
  }
  s.records.clear();
  run = FatigueState().areas.I(runint::kRunRecord);
  const YxField order = wss ? ussi : uint;
  const bool stored = R.prior == "FEL";
  InPriorityOrder(order, stored, nuse, [&](int iarec) {
    if (GetInt(urun, iarec) != run) return;
    int pos = 0, mrec = JNOADR;
    QBKCH1(mnam.tab, mnam.fld, GetText<8>(umem, iarec).view(), pos, mrec);
    if (mrec > 0 && s.records.size() < static_cast<std::size_t>(nmem)) s.records.push_back(iarec);
  });
  // Equal usage factors by element number.
  if (!stored) KvUsageTiesInOrder(s.records, wss ? "SSI" : "INT", false);
  return true;
}

// The lines above the rows: the coordinate system, the failure limit, the
// design life, how the fatigue was calculated and the probability levels,
// then a new page for the rows.
void ElementRows::InformationLines() {
  PTWLIN(ITAB, " ", st);
  PTWLIN(ITAB,
         Same(R.crdsys.view(), "HIGHEST-SUPERELEMENT") ? "Coordinate reference system    : Highest superelement"
                                                       : "Coordinate reference system    : Current superelement",
         st);
  PTWLIN(ITAB, "Status on failure              : *FAIL when UsageFactor > " + std::string(limit.view()), st);
  {
    Chars<10> t;
    RTOCHR(R.deslif, "Left", "Pretty", 3, t.span(), 10, lout);
    PTWLIN(ITAB, "Design fatigue life            : " + std::string(t.trimmed()) + " years", st);
  }
  CalculationLines(ITAB, R, 33, R.wavspc.size(), st);
  RunAreas& areas = FatigueState().areas;
  iweipr = areas.I(runint::kWeibullPrint);
  if (iweipr == 2 && areas.I(runint::kProbabilityCount) > 0) {
    std::string l = "Stress range probability levels: Exponents";
    const int n = std::min(areas.I(runint::kProbabilityCount), 10);
    for (int k = 0; k < n; ++k) l += " " + Int(areas.I(runint::kProbabilityExponents + k));
    PTWLIN(ITAB, l, st);
  }
  PTWLIN(ITAB, " ", st);
  int mode = 1;
  PTNPAG(ITAB, mode, st);
}

// One row per listed record of the run whose usage factor is in the print's
// range, counting the rows printed and failed; false when the print was
// stopped.
bool ElementRows::PrintRows() {
  const UseRowSources sources = RowSources();
  for (const int rec : State().records) {
    if (rec < 1) break;
    if (GetInt(urun, rec) != run) continue;
    const float value = wss ? GetReal(ussu, rec) : GetReal(urea, rec);
    if (!InRange(R, value)) continue;
    ++nprint;
    if (value > R.uflim) ++nfail;
    const ElementRow row = RowOf(rec, value, sources);
    if (wide) {
      WideRow(row);
    } else {
      FixedFields(row);
      ValueSlots(row);
    }
    if (!EndRow(ITAB, st)) return false;
  }
  return true;
}

// The values of the row of USE record REC with usage factor VALUE: the
// element, its point, the point's coordinates and corner node, and for
// shells the side and the thickness.
ElementRows::ElementRow ElementRows::RowOf(int rec, float value, const UseRowSources& sources) {
  ElementRow row;
  row.usage = value;
  row.status = value <= R.uflim ? " PASS" : "*FAIL";
  row.name = Trimmed(GetText<8>(umem, rec).view());
  const int32_t position = GetInt(upos, rec);
  row.position = Int(position);
  const Chars<8> fcp = GetText<8>(ufcp, rec);
  row.place = PlaceText(fcp.view(), portrait);
  // The element.
  const UseElement e = ElementOf(mnam, GetText<8>(umem, rec));
  const int npos = e.npos, category = e.category;
  const std::array<int32_t, 27>& icon = e.icon;
  row.type = TypeText(e.type);
  std::array<float, 81> xyz{};
  std::array<int32_t, 27> nodes{};
  std::array<int32_t, 10> list{};
  int count = 0, cst = 0;
  KVCPOS(icon[0], fcp.view(), GetInt(usrf, rec),
         Same(R.crdsys.view(), "HIGHEST-SUPERELEMENT") ? "HIGHEST-SUPERELEMENT" : "CURRENT-SUPERELEMENT", xyz, nodes,
         list, count, cst);
  if (cst == 0 && position >= 1 && position <= count && position <= 27) {
    for (int c = 0; c < 3; ++c)
      row.xyz[static_cast<std::size_t>(c)] = xyz[static_cast<std::size_t>(3 * (position - 1) + c)];
    if (Same(fcp.view(), "CORN-PNT")) row.node = Int(nodes[static_cast<std::size_t>(position - 1)]);
  }
  if (category == 2) {
    if (Same(fcp.view(), "MID-PLAN") || Same(fcp.view(), "MEMBRANE")) row.side = "MidPlane";
    else row.side = position <= npos / 2 ? "-zSide" : "+zSide";
    float thick = 0;
    int tst = 0;
    KVELTH(icon[0], thick, tst);
    if (tst == 0) {
      std::string t = Fixed(thick, "(F11.5)");
      if (landscape && thick < 1.0f && !t.empty() && t[0] == '0') t.erase(0, 1);
      row.thickness = Cut(t, landscape ? 7 : 8);
    }
  }
  UseRowValues(row, sources, R, rec, wss, landscape, wide);
  if (row.sn.size() > 11 && !(row.sn.size() >= 8 && row.sn[7] == '_')) row.snPortrait = " " + row.sn.substr(0, 11);
  row.corner = Same(fcp.view(), "CORN-PNT");
  row.shell = category == 2;
  return row;
}

// A wide row: every value in one line, in the order of the wide layout.
void ElementRows::WideRow(const ElementRow& row) {
  int seq = 0;
  text(1, ++seq, row.name);
  WideUsageCells(ITAB, row, wss, seq, st);
  text(1, ++seq, row.type);
  text(1, ++seq, Cut(row.position, 7));
  text(1, ++seq, row.place);
  if (row.corner) text(1, ++seq, row.node);
  text(1, ++seq, row.side);
  text(1, ++seq, row.thickness);
  text(1, ++seq, row.sn);
  for (float c : row.xyz) real(1, ++seq, c);
  for (const std::string& c : row.kfac) text(1, ++seq, c);
  if (iweipr % 2 == 1)
    for (float w : row.weibull) real(1, ++seq, w);
}

// The fixed fields of a portrait or landscape row: name, status or sea
// state, usage factor, position and place, and with the FULL format the
// lines under them.
void ElementRows::FixedFields(const ElementRow& row) {
  const bool corner = row.corner, shell = row.shell;
  if (portrait) {
    text(1, 1, row.name);
    if (wss) {
      text(1, 2, Cut(row.seaState, 4));
      real(1, 3, row.usage);
    } else {
      text(1, 2, row.status);
      real(1, 3, row.usage);
    }
    text(1, 4, row.position);
    text(1, 5, row.place);
    if (full) {
      if (corner) text(2, 4, row.node);
      else if (shell) text(2, 4, row.side);
      if (corner && shell) text(3, 4, row.side);
      text(2, 5, row.type);
      if (shell) text(3, 5, row.thickness);
      if (wss) {
        text(2, 2, row.direction);
        text(3, 2, row.height);
        text(4, 2, row.period);
      }
    }
  } else {
    text(1, 1, row.name);
    const int o = wss ? 1 : 0;
    if (wss) {
      text(1, 2, Cut(row.seaState, 4));
      text(1, 3, row.height);
      real(1, 4, row.usage);
    } else {
      text(1, 2, row.status);
      real(1, 3, row.usage);
    }
    text(1, 4 + o, row.position);
    text(1, 5 + o, row.place);
    text(1, 6 + o, row.sn);
    if (full) {
      if (wss) {
        text(2, 2, row.direction);
        text(2, 3, row.period);
      }
      if (corner) text(2, 4 + o, row.node);
      text(2, 5 + o, row.type);
      if (shell) text(2, 6 + o, row.thickness);
    }
  }
}

// The value slots of a portrait or landscape row: each slot number of the
// orientation gets its value (a real, or an index into the texts), and the
// layout's slot table says where and as what kind each slot is printed.
void ElementRows::ValueSlots(const ElementRow& row) {
  std::array<float, kMaxSlots + 1> val{};
  std::array<std::string, kMaxSlots + 1> txt;
  for (int k2 = 1; k2 <= kMaxSlots; ++k2) val[static_cast<std::size_t>(k2)] = static_cast<float>(k2);
  auto putReal = [&](int k2, float v) { val[static_cast<std::size_t>(k2)] = v; };
  auto putText = [&](int k2, std::string t) { txt[static_cast<std::size_t>(k2)] = std::move(t); };
  const bool weib = iweipr == 1;
  if (portrait) {
    putReal(1, row.life);
    putReal(2, row.cycles);
    putText(3, row.snPortrait);
    for (int c = 0; c < 3; ++c) putReal(4 + c, row.xyz[static_cast<std::size_t>(c)]);
    for (int c = 0; c < 3; ++c) putText(7 + c, row.kfac[static_cast<std::size_t>(c)]);
    const int w0 = wss ? 13 : 10;
    if (wss) {
      putText(10, row.statistics);
      putText(11, row.spectrum);
      putText(12, row.spreading);
    }
    if (weib)
      for (int c = 0; c < 3; ++c) putReal(w0 + c, row.weibull[static_cast<std::size_t>(c)]);
  } else if (!wss) {
    putReal(1, row.life);
    putReal(2, row.cycles);
    for (int c = 0; c < 3; ++c) putReal(3 + c, row.xyz[static_cast<std::size_t>(c)]);
    if (!weib && iweipr == 0) {
      for (int c = 0; c < 3; ++c) putText(7 + c, row.kfac[static_cast<std::size_t>(c)]);
    } else {
      if (weib) putReal(6, row.weibull[2]);
      for (int c = 0; c < 3; ++c) putText(8 + c, row.kfac[static_cast<std::size_t>(c)]);
      if (weib) {
        putReal(11, row.weibull[0]);
        putReal(12, row.weibull[1]);
      }
    }
  } else {
    putReal(1, row.life);
    putReal(2, row.cycles);
    putText(3, row.statistics);
    putText(4, row.spectrum);
    putText(5, row.spreading);
    if (weib) putReal(6, row.weibull[2]);
    for (int c = 0; c < 3; ++c) putReal(7 + c, row.xyz[static_cast<std::size_t>(c)]);
    for (int c = 0; c < 3; ++c) putText(10 + c, row.kfac[static_cast<std::size_t>(c)]);
    if (weib) {
      putReal(17, row.weibull[0]);
      putReal(18, row.weibull[1]);
    }
  }
  for (int k2 = 1; k2 <= SLOTS.nslot && k2 <= kMaxSlots; ++k2) {
    const auto& fld = SLOTS.field[static_cast<std::size_t>(k2)];
    if (fld[1] == 0) continue;
    const char kind = SLOTS.kind[static_cast<std::size_t>(k2)];
    const float v = val[static_cast<std::size_t>(k2)];
    if (kind == 'C') {
      const long j = std::lround(v);
      if (j >= 1 && j <= kMaxSlots) text(fld[0], fld[1], Cut(txt[static_cast<std::size_t>(j)], 17));
    } else if (kind == 'I') {
      PTPIVA(ITAB, fld[0], fld[1], static_cast<int32_t>(std::lround(v)), st);
    } else {
      real(fld[0], fld[1], v);
    }
  }
}

// The counts of rows printed and failed under a line of stars, or the line
// that no element is in the range.
void ElementRows::Counts() {
  if (nprint == 0) {
    Advance(ITAB);
    Say(ITAB, "No elements have usage factor within defined range for print-out", false);
    return;
  }
  auto countLine = [&](std::string l, int n) {
    l.resize(29, ' ');
    PTWLIN(ITAB, l + Int(n), st);
  };
  countLine("Number of elements printed : ", nprint);
  countLine("Number of elements failed  : ", nfail);
  StarLine(ITAB, portrait, wide, st);
}

}  // namespace

// ---------------------------------------------------------------- KVPREL

void KVPREL(int ITAB, const ResultsPrintRequest& R, const SlotDescription& SLOTS, int& ISTAT) {
  ElementRows rows(ITAB, R, SLOTS);
  PrintRowSteps(
      rows, [] { return State().records.empty(); }, "elements",
      "   Command PRINT RUN-OVERVIEW ELEMENTS prints overview of selected elements", ISTAT);
}

// ---------------------------------------------------------------- KVPRHT

namespace {

struct HotRowsState {
  std::vector<int32_t> codes, records;  // listed hot-spot codes and the USE record that listed them
  int hotCount = -1;                    // HOT records the lists were sized for
};
HotRowsState& HotState() { return ModuleState<HotRowsState, Lifetime::Model, ResetLayer::Session>::Get(); }

// The hot-spot rows of one print, in the steps KVPRHT takes: the check that
// the tables hold hot-spot records, the run's hot-spot USE records in the
// order of the priority with the hot spots they list, the information
// lines, a row per point of each listed hot spot, and the counts.
struct HotRows : RowPrint {
  HotRows(int tab, const ResultsPrintRequest& request, const SlotDescription& slots)
      : RowPrint(tab, request), SLOTS(slots) {}
  bool TablesHoldRecords();
  bool ListRecords(int& ISTAT);
  void InformationLines();
  bool PrintRows();
  void Counts();

 private:
  // A point's row: the row's values, the hot spot's name, which of its three
  // points it is, the point's distance from the hot spot and its system.
  struct HotRow : Row {
    std::string hotName, pointText, refsys;
    double distance = 0;
  };
  std::array<int32_t, 3> PointRecords(int32_t n) const;
  bool AnyPointInRange(const std::array<int32_t, 3>& recs, const std::array<float, 3>& usage) const;
  HotRow RowOf(int rec, int hrec, std::size_t p, float usage, bool highest, const std::array<double, 3>& p0,
               const UseRowSources& sources);
  void WideRow(const HotRow& row);
  void FixedFields(const HotRow& row);
  void ValueSlots(const HotRow& row);

  const SlotDescription& SLOTS;
  const YxField umem = F("USE.MEM"), ufcp = F("USE.FCP"), uint = F("USE.INT"), ussi = F("USE.SSI"), urun = F("USE.RUN"),
                urea = F("USE.REA"), ussu = F("USE.SSU"), uhot = F("USE.HOT"), uhtp = F("USE.HTP"), mnam = F("MEM.NAM"),
                hnme = F("HOT.NME"), htxt = F("HOT.TXT"), href = F("HOT.REF");
  const std::array<YxField, 3> hel = {F("HOT.ELH"), F("HOT.ELI"), F("HOT.ELJ")},
                               hco = {F("HOT.COH"), F("HOT.COI"), F("HOT.COJ")},
                               hsu = {F("HOT.SUH"), F("HOT.SUI"), F("HOT.SUJ")},
                               hnd = {F("HOT.NDH"), F("HOT.NDI"), F("HOT.NDJ")};
  std::vector<int32_t> ordered;  // the run's hot-spot USE records in the order of the priority
  int nuse = 0, nhot = 0, nfailh = 0, nfaili = 0, iweipr = 0;
};

// False, with the line that says so, when the USE table holds no records,
// none of them of hot spots, or the HOTSPOT table none.
bool HotRows::TablesHoldRecords() {
  if (uint.ok) QBNREC(uint.tab, nuse);
  if (nuse == 0) {
    Advance(ITAB);
    Say(ITAB, "The USE table contains no records", false);
    return false;
  }
  if (hnme.ok) QBNREC(hnme.tab, nhot);
  bool anyHot = false;
  QBSORT(uint.tab, uint.fld, JNONE, JSTON);
  for (int k = nuse; k >= 1 && !anyHot; --k) {
    int rec = JNOADR;
    QBADIX(uint.tab, uint.fld, JNONE, k, rec);
    if (rec > 0 && Same(GetText<8>(ufcp, rec).view(), "HOTSPOTS")) anyHot = true;
  }
  QBSORT(uint.tab, uint.fld, JNONE, JSTOFF);
  if (!anyHot || nhot == 0) {
    Advance(ITAB);
    Say(ITAB, "The HOTSPOT table contains no records");
    return false;
  }
  return true;
}

// Lists the run's hot-spot USE records in the order of the priority, and
// the hot spots to print with the record that lists each: every hot spot
// once when sorted by hot spot (SORTHS 2), else the record of each hot
// spot's own point; false, with ISTAT -6, when the lists cannot be sized.
bool HotRows::ListRecords(int& ISTAT) {
  HotRowsState& s = HotState();
  if (s.hotCount != nhot) {
    s.codes.clear();
    s.records.clear();
    try {
      s.codes.reserve(static_cast<std::size_t>(nhot));
      s.records.reserve(static_cast<std::size_t>(nhot));
    } catch (const std::bad_alloc&) {
      ISTAT = -6;
      AllocationFailed("Kvprht");
      return false;
    }
    s.hotCount = nhot;
  }
  s.codes.clear();
  s.records.clear();

  const int run = FatigueState().areas.I(runint::kRunRecord);
  const YxField order = wss ? ussi : uint;
  const bool stored = R.prior == "FEL";
  InPriorityOrder(order, stored, nuse, [&](int iarec) {
    if (GetInt(urun, iarec) != run || !Same(GetText<8>(ufcp, iarec).view(), "HOTSPOTS")) return;
    if (KvIsHotSpotRecord(GetInt(uhot, iarec))) ordered.push_back(iarec);
  });
  // Equal usage factors by hot-spot number, and a hot spot's own points by
  // their kind (the hot spot, t/2, 3t/2).
  if (!stored) KvUsageTiesInOrder(ordered, wss ? "SSI" : "INT", true);
  for (const int32_t iarec : ordered) {
    const int32_t htp = GetInt(uhtp, iarec);
    if (R.sorths == 2) {
      const int32_t code = 10000 + htp % 10000;
      if (std::find(s.codes.begin(), s.codes.end(), code) != s.codes.end()) continue;
      if (s.codes.size() >= static_cast<std::size_t>(nhot)) continue;
      s.codes.push_back(code);
      s.records.push_back(iarec);
    } else if (htp / 10000 == 1 && s.codes.size() < static_cast<std::size_t>(nhot)) {
      s.codes.push_back(htp);
      s.records.push_back(iarec);
    }
  }
  return true;
}

// The lines above the rows: name, description and coordinate system of
// each listed hot spot, the failure limit, the design life and how the
// fatigue was calculated, then a new page for the rows.
void HotRows::InformationLines() {
  Chars<10> life;
  RTOCHR(R.deslif, "Left", "Pretty", 3, life.span(), 10, lout);
  PTWLIN(ITAB, " ", st);
  for (const int32_t rec : HotState().records) {
    const int hrec = GetInt(uhot, rec);
    PTWLIN(ITAB, "Hotspot name                 : " + Trimmed(GetText<12>(hnme, hrec).view()), st);
    PTWLIN(ITAB,
           "Description of hotspot       : " + std::string(PaddedTrim(GetText<72>(htxt, hrec).view().substr(0, 48))),
           st);
    PTWLIN(ITAB,
           Same(GetText<72>(href, hrec).view(), "HIGHEST-SUPERELEMENT")
               ? "Coordinate reference system  : Highest superelement"
               : "Coordinate reference system  : Current superelement",
           st);
  }
  PTWLIN(ITAB, " ", st);
  PTWLIN(ITAB, "Status on failure            : *FAIL* when UsageFactor > " + std::string(limit.view()), st);
  PTWLIN(ITAB, "Design fatigue life          : " + std::string(life.trimmed()) + " years", st);
  CalculationLines(ITAB, R, 31, 4, st);
  PTWLIN(ITAB, " ", st);
  int mode = 1;
  PTNPAG(ITAB, mode, st);
}

// The first record of each of the three points of hot spot N (the hot spot
// and its two interpolation points) in the order of the priority; 0 for a
// point without one.
std::array<int32_t, 3> HotRows::PointRecords(int32_t n) const {
  std::array<int32_t, 3> recs{0, 0, 0};
  for (const int32_t rec : ordered) {
    const int32_t htp = GetInt(uhtp, rec);
    if (htp % 10000 != n) continue;
    const int32_t p = htp / 10000;
    if (p >= 1 && p <= 3 && recs[static_cast<std::size_t>(p - 1)] == 0) recs[static_cast<std::size_t>(p - 1)] = rec;
  }
  return recs;
}

// Whether the usage factor of any point of a hot spot is in the print's
// range; when sorted by hot spot, that prints all its points.
bool HotRows::AnyPointInRange(const std::array<int32_t, 3>& recs, const std::array<float, 3>& usage) const {
  bool hotPasses = false;
  for (std::size_t p = 0; p < 3; ++p) {
    if (recs[p] == 0) continue;
    const float f = usage[p];
    if (R.range == "ABOVE") hotPasses |= f >= R.ufrang[0];
    else if (R.range == "BELOW") hotPasses |= f < R.ufrang[0];
    else if (R.range == "BETWEEN") hotPasses |= R.ufrang[0] <= f && f <= R.ufrang[1];
    else hotPasses = true;
  }
  return hotPasses;
}

// For each listed hot spot, a row per point that passes the range,
// counting the hot spots printed, the hot spots failed and the
// interpolation points failed; false when the print was stopped.
bool HotRows::PrintRows() {
  const UseRowSources sources = RowSources();
  iweipr = FatigueState().areas.I(runint::kWeibullPrint);
  for (const int32_t listed : HotState().codes) {
    const std::array<int32_t, 3> recs = PointRecords(listed % 10000);
    if (recs[0] == 0) break;
    std::array<float, 3> usage{};
    for (std::size_t p = 0; p < 3; ++p)
      if (recs[p] > 0) usage[p] = wss ? GetReal(ussu, recs[p]) : GetReal(urea, recs[p]);
    const bool hotPasses = AnyPointInRange(recs, usage);
    const int hrec = GetInt(uhot, recs[0]);
    const Chars<72> crdsys = GetText<72>(href, hrec);
    const bool highest = Same(crdsys.view(), "HIGHEST-SUPERELEMENT");
    const std::array<double, 3> p0 = GetDoubles3(hco[0], hrec);
    for (std::size_t p = 0; p < 3; ++p) {
      const int rec = recs[p];
      if (rec == 0) continue;
      const bool passes = R.sorths == 2 ? hotPasses : InRange(R, usage[p]);
      if (!passes) continue;
      if (p == 0) ++nprint;
      if (usage[p] > R.uflim) ++(p == 0 ? nfailh : nfaili);
      const HotRow row = RowOf(rec, hrec, p, usage[p], highest, p0, sources);
      if (wide) {
        WideRow(row);
      } else {
        FixedFields(row);
        ValueSlots(row);
      }
      if (!EndRow(ITAB, st)) return false;
    }
  }
  return true;
}

// The values of the row of point P of hot spot HREC from its USE record
// REC: the point's element, node, coordinates (into the highest
// superelement when HIGHEST) and distance from the hot spot at P0, its
// side or surface and the shell thickness.
HotRows::HotRow HotRows::RowOf(int rec, int hrec, std::size_t p, float usage, bool highest,
                               const std::array<double, 3>& p0, const UseRowSources& sources) {
  HotRow row;
  row.usage = usage;
  row.status = row.usage > R.uflim ? "*FAIL" : " PASS";
  row.hotName = Trimmed(GetText<12>(hnme, hrec).view());
  row.pointText = p == 0 ? "HotS" : p == 1 ? "t1/2" : "t3/2";
  row.name = Cut(Trimmed(GetText<12>(hel[p], hrec).view()), 8);
  std::array<double, 3> xyz = GetDoubles3(hco[p], hrec);
  row.distance = std::sqrt((xyz[0] - p0[0]) * (xyz[0] - p0[0]) + (xyz[1] - p0[1]) * (xyz[1] - p0[1]) +
                           (xyz[2] - p0[2]) * (xyz[2] - p0[2]));
  if (highest) xyz = reports::IntoHighest(xyz);
  for (std::size_t c = 0; c < 3; ++c) row.xyz[c] = static_cast<float>(xyz[c]);
  const int32_t node = GetInt(hnd[p], hrec), surface = GetInt(hsu[p], hrec);
  if (node > 0) row.node = Int(node);
  // The element of the point's record.
  const UseElement e = ElementOf(mnam, GetText<8>(umem, rec));
  const int category = e.category, mrec = e.mrec;
  const std::array<int32_t, 27>& icon = e.icon;
  row.type = TypeText(e.type);
  if (surface >= 0) {
    if (category == 2) row.side = surface == 0 ? "MidPlane" : surface == 1 ? "-zSide" : surface == 2 ? "+zSide" : "";
    else if (surface != 0) row.side = Cut(Int(surface), 3);
  }
  if (category == 2 && mrec > 0) {
    float thick = 0;
    int tst = 0;
    KVELTH(icon[0], thick, tst);
    if (tst == 0) row.thickness = Cut(Fixed(thick, "(F11.5)"), portrait ? 8 : 11);
  }
  UseRowValues(row, sources, R, rec, wss, landscape, wide);
  row.refsys = highest ? " TopLevSup" : " CurrSupEl";
  return row;
}

// A wide row: every value in one line, in the order of the wide layout.
void HotRows::WideRow(const HotRow& row) {
  int seq = 0;
  text(1, ++seq, Cut(row.hotName, 8));
  text(1, ++seq, row.pointText);
  WideUsageCells(ITAB, row, wss, seq, st);
  text(1, ++seq, row.name);
  text(1, ++seq, row.node);
  text(1, ++seq, row.side);
  text(1, ++seq, row.type);
  text(1, ++seq, Cut(row.thickness, 8));
  text(1, ++seq, row.sn);
  for (float c : row.xyz) real(1, ++seq, c);
  real(1, ++seq, static_cast<float>(row.distance));
  text(1, ++seq, Cut(row.refsys, 9));
  for (const std::string& c : row.kfac) text(1, ++seq, c);
  if (iweipr % 2 == 1)
    for (float w : row.weibull) real(1, ++seq, w);
}

// The fixed fields of a portrait or landscape row: hot spot, point, status
// or sea state, usage factor and element, and with the FULL format the
// lines under them.
void HotRows::FixedFields(const HotRow& row) {
  text(1, 1, Cut(row.hotName, 8));
  text(1, 2, row.pointText);
  if (portrait) {
    if (wss) text(1, 3, Cut(row.seaState, 6));
    else text(1, 3, row.status);
    real(1, 4, row.usage);
    text(1, 5, row.name);
    if (full) {
      text(2, 2, row.node);
      text(2, 5, row.type);
      text(3, 5, row.side);
      if (wss) {
        text(2, 3, row.direction);
        text(3, 3, row.height);
        text(4, 3, row.period);
      }
    }
  } else {
    if (wss) {
      text(1, 3, Cut(row.seaState, 5));
      text(1, 4, row.height);
      real(1, 5, row.usage);
      text(1, 6, row.name);
    } else {
      text(1, 3, row.status);
      real(1, 4, row.usage);
      text(1, 5, row.name);
    }
    if (full) {
      text(2, 2, row.node);
      if (wss) {
        text(2, 3, row.direction);
        text(2, 4, row.period);
        text(2, 6, row.type);
      } else {
        text(2, 5, row.type);
      }
    }
  }
}

// The value slots of a portrait or landscape row, in the order of the
// layout's slot table for the orientation.
void HotRows::ValueSlots(const HotRow& row) {
  enum V { Life, Cycles, Sn, X, Y, Z, Ax, Be, Sh, Thick, Ref, Dist, Stat, Spec, Spread, Scale, Shape, Range, None };
  std::vector<V> slots;
  const bool weib = iweipr == 1;
  if (portrait) {
    slots = {Life, Cycles, Sn, X, Y, Z, Ax, Be, Sh, Thick, Ref, Dist};
    if (wss) slots.insert(slots.end(), {Stat, Spec, Spread});
    if (weib) slots.insert(slots.end(), {Scale, Shape, Range});
  } else if (!wss) {
    slots = {Sn, Life, Cycles, X, Y, Z, Dist, Thick, Ax, Be, Sh};
    if (weib) slots.insert(slots.end(), {Scale, Shape, Range});
  } else {
    slots = {Sn, Life, Cycles, Stat, Spec, Spread, Dist, Thick, X, Y, Z, Ax, Be, Sh};
    if (weib) slots.insert(slots.end(), {None, None, None, None, Scale, Shape, Range});
  }
  for (int k = 1; k <= SLOTS.nslot && k <= kMaxSlots && k <= static_cast<int>(slots.size()); ++k) {
    const auto& fld = SLOTS.field[static_cast<std::size_t>(k)];
    if (fld[1] == 0) continue;
    const V v = slots[static_cast<std::size_t>(k - 1)];
    switch (v) {
      case Life: real(fld[0], fld[1], row.life); break;
      case Cycles: real(fld[0], fld[1], row.cycles); break;
      case Sn: text(fld[0], fld[1], Cut(portrait ? row.snPortrait : row.sn, 17)); break;
      case X:
      case Y:
      case Z: real(fld[0], fld[1], row.xyz[static_cast<std::size_t>(v - X)]); break;
      case Ax:
      case Be:
      case Sh: text(fld[0], fld[1], row.kfac[static_cast<std::size_t>(v - Ax)]); break;
      case Thick: text(fld[0], fld[1], " " + row.thickness); break;
      case Ref: text(fld[0], fld[1], row.refsys); break;
      case Dist: real(fld[0], fld[1], static_cast<float>(row.distance)); break;
      case Stat: text(fld[0], fld[1], row.statistics); break;
      case Spec: text(fld[0], fld[1], row.spectrum); break;
      case Spread: text(fld[0], fld[1], row.spreading); break;
      case Scale: real(fld[0], fld[1], row.weibull[0]); break;
      case Shape: real(fld[0], fld[1], row.weibull[1]); break;
      case Range: real(fld[0], fld[1], row.weibull[2]); break;
      case None: break;
    }
  }
}

// The counts of hot spots printed and failed and of interpolation points
// failed under a line of stars, or the line that no hot spot is in the
// range.
void HotRows::Counts() {
  if (nprint == 0) {
    Advance(ITAB);
    Say(ITAB, "No hotspots have usage factor within defined range for print-out", false);
    return;
  }
  auto countLine = [&](std::string l, int n) {
    l.resize(39, ' ');
    PTWLIN(ITAB, l + Cut(Int(n), 6), st);
  };
  countLine("Number of hotspots printed           : ", nprint);
  countLine("Number of hotspots failed            : ", nfailh);
  countLine("Number of interpolation points failed: ", nfaili);
  StarLine(ITAB, portrait, wide, st);
}

}  // namespace

void ResetHotRows() { ModuleState<HotRowsState, Lifetime::Model, ResetLayer::Session>::Reset(); }

void KVPRHT(int ITAB, const ResultsPrintRequest& R, const SlotDescription& SLOTS, int& ISTAT) {
  HotRows rows(ITAB, R, SLOTS);
  PrintRowSteps(
      rows, [] { return HotState().codes.empty(); }, "hotspots",
      "   Command PRINT RUN-OVERVIEW HOTSPOTS prints overview of thehotspots", ISTAT);
}

}  // namespace korvel
