// KVPRRN: the run blocks of PRINT RUN, written as free lines under the
// headings of the table "PRIRUN".
#include "reports/runprint.h"

#include <initializer_list>
#include <string>

#include "fatigue/runareas.h"
#include "foundation/messages/msg.h"
#include "foundation/print/print.h"
#include "frame/superelements.h"
#include "frame/text.h"
#include "qb/src/fieldname.h"
#include "qb/src/keysort.h"
#include "qb/src/records.h"
#include "qb/src/settings.h"
#include "qb/src/store.h"
#include "reports/fields.h"
#include "reports/report_common.h"
#include "modeldir/records.h"
#include "session/run_positions.h"
#include "session/modelcheck.h"

namespace korvel {
namespace {

using reports::F;

constexpr std::string_view kTable = "PRIRUN";
// Most saved logicals read from a run record.
constexpr int kMaxLogicals = kRunLogicals;

// A free line of at most 72 characters; true when the user stopped the
// output.
bool Put(int tab, std::string_view line) {
  int st = 0;
  if (line.size() > 72) line = line.substr(0, 72);
  PTWLIN(tab, line.empty() ? " " : line, st);
  return PTABRT();
}

// The label with VALUE left-adjusted in columns 55 to 62.
std::string Counted(std::string_view label, int32_t value) {
  reports::Line l(62);
  l.At(1, label).At(55, reports::IntText(value), 8);
  return l.Text();
}

// The check-point kind of the run at IAREC: from its worst USE record,
// else the current setting.
Chars<8> CheckPoints(int iarec) {
  const YxField uint = F("USE.INT"), urun = F("USE.RUN"), ufcp = F("USE.FCP");
  const int nuse = reports::Count(uint);
  if (nuse > 0) {
    QBSORT(uint.tab, uint.fld, JNONE, JSTON);
    for (int k = nuse; k >= 1; --k) {
      int rec = JNOADR;
      QBADIX(uint.tab, uint.fld, JNONE, k, rec);
      if (rec < 1 || reports::GetInt(urun, rec) != iarec) continue;
      return reports::GetText<8>(ufcp, rec);
    }
  }
  Chars<8> points;
  settings::kFatigueCheckPoints.get(points.span());
  return points;
}

}  // namespace

void KVPRRN(int& STATUS) {
  STATUS = 0;
  int saved = 0, st = 0;
  RSCURD(saved);
  // Asked first: without a transferred model the plain warning is given,
  // not the database's report of a directory that is not open.
  if (!KvModelDirectoryOpen()) st = 1;
  else RSSELD(2, st);
  if (st != 0) {
    MsgSay({"WARNING - The database containing the VKB file", "data has not been opened. Use commands",
            "FILE OPEN and FILE TRANSFER to read .VKB file."},
           2);
    if (saved > 0) RSSELD(saved, st);
    STATUS = 1;
    return;
  }
  YXNSUP(STATUS);
  if (saved > 0) RSSELD(saved, st);
  if (STATUS != 0) return;

  int tab = ReportFreshTable(kTable, st);
  PTTHDR(tab, "Print of runs", st);
  PTBREC(tab, st);
  PTDFLD(tab, 1, 1, "Name", "Run name", "A", st);
  PTFWID(tab, 1, 1, 8, 0, st);
  PTDFLD(tab, 1, 2, "Text", "Run text", "A", st);
  PTFWID(tab, 1, 2, 20, 0, st);
  PTEREC(tab, st);
  PTETAB(tab, st);
  PTATAB(kTable, tab, st);
  PTSFLG(tab, false, st);
  if (Put(tab, " ") || Put(tab, " ")) return;

  // The run records live in directory 2 whatever directory is current.
  const YxField nam = F("RUN.NAM"), txt = F("RUN.TXT"), nfl = F("RUN.NFL"), rws = F("RUN.RWS"), lrs = F("RUN.LRS");
  const int nrun = reports::Count(nam);
  if (nrun == 0) {
    Put(tab, "* No runs are executed or all runs are deleted.");
    MSGPUT(" ");
    MSGUSE(0);
    MsgSay({"No Runs exist. To perform a fatigue check,", "use command: RUN FATIGUE-CHECK and then select",
            "the type of check to be executed."},
           1);
    return;
  }
  if (Put(tab, "Current selection of executed Runs") || Put(tab, "**********************************") || Put(tab, " "))
    return;
  QBSORT(nam.tab, nam.fld, JNONE, JSTON);
  for (int index = 1; index <= nrun; ++index) {
    PTNLIN(tab, 7, 0, st);
    if (PTABRT()) return;
    int iarec = JNOADR;
    QBSORT(nam.tab, nam.fld, JNONE, JSTON);
    QBADIX(nam.tab, nam.fld, JNONE, index, iarec);
    if (iarec < 1) continue;
    const bool hot = CheckPoints(iarec) == "HOTSPOTS";
    Chars<8> name = reports::GetText<8>(nam, iarec);
    YXLADJ(name.span());
    const Chars<72> text = reports::GetText<72>(txt, iarec);
    const int32_t failed = reports::GetInt(nfl, iarec);
    // The saved logicals: at most as many as a run record holds.
    int nlog = 0;
    const std::array<int32_t, kMaxLogicals> logicals = reports::GetInts<kMaxLogicals>(lrs, iarec, nlog);
    const bool partSaved = !(nlog >= runlog::kSaveResults && logicals[runlog::kSaveResults - 1] == 1);
    int checked = 0;
    if (rws.ok) KVNREC(rws.tab, iarec, rws.fld, checked);
    const std::string type = hot ? "HOTSPOT FATIGUE CHECK    " : "ELEMENT FATIGUE CHECK    ";
    if (Put(tab, "Run Name : " + std::string(name.view())) ||
        Put(tab, "Run Text : " + std::string(text.view().substr(0, 61))) || Put(tab, "Run Type : " + type) ||
        Put(tab, std::string("Part results saved : ") + (partSaved ? "YES" : "NO ")) || Put(tab, " ") ||
        Put(tab, Counted(hot ? "Number of hotspots and interpolation points checked :"
                             : "Number of elements checked ........................ :",
                         checked)) ||
        Put(tab, Counted(hot ? "Number of hotspots and interpolation points failed  :"
                             : "Number of elements failed ......................... :",
                         failed)) ||
        Put(tab, std::string(53, '-')) || Put(tab, " "))
      return;
  }
  PTDTAB(kTable, st);
}

}  // namespace korvel
