// Helpers shared by the PRINT dialog callbacks.
#include "reports/report_common.h"

#include <span>

#include "fatigue/engine.h"
#include "foundation/messages/msg.h"
#include "foundation/print/print.h"
#include "foundation/text/padded.h"
#include "frame/superelements.h"
#include "qb/src/accessors.h"
#include "qb/src/jcon.h"
#include "qb/src/keylookup.h"
#include "qb/src/records.h"
#include "qb/src/settings.h"
#include "modeldir/records.h"
#include "session/modelcheck.h"

namespace korvel {

void ReportSay(std::initializer_list<std::string_view> texts, int severity, std::string_view tail,
               std::string_view newLine) {
  // Stays true until some text has started the line, so a tail given without texts begins the line
  // itself instead of being added to one that does not exist.
  bool first = true;
  for (std::string_view t : texts) {
    if (first) MSGPUT(t);
    else MSGADD(1, t);
    first = false;
  }
  if (!tail.empty()) {
    if (first) MSGPUT(tail);
    else MSGADD(0, tail);
    first = false;
  }
  // With no texts, tail or new line, a blank line is put, so MSGUSE still has a message to issue.
  if (!newLine.empty()) MSGPUT(newLine);
  else if (first) MSGPUT(" ");
  MSGUSE(severity);
}

std::string LeftTrimmed(std::string_view text) {
  text = PaddedTrim(text);
  const std::size_t f = text.find_first_not_of(' ');
  return f == std::string_view::npos ? std::string() : std::string(text.substr(f));
}

// Selecting directory 2 is not undone here; a caller that needs its old directory back must hold a
// ScopedDirectory.
bool ReportModelReady(int& STATUS) {
  int st = 0;
  // Asked first: without a transferred model the plain warning is given,
  // not the database's report of a directory that is not open.
  if (!KvModelDirectoryOpen()) st = 1;
  else RSSELD(2, st);
  if (st != 0) {
    ReportSay({"WARNING - The database containing the VKB file", "data has not been opened. Use commands",
               "FILE OPEN and FILE TRANSFER to read .VKB file."},
              2);
    STATUS = 1;
    return false;
  }
  YXNSUP(STATUS);
  return STATUS == 0;
}

int ReportFindRun(const Chars<8>& name) {
  const YxField nam = FatigueField(2, "RUN.NAM");
  // The record starts as JNOADR, which is what callers get when the field cannot be found and no
  // search is made.
  int pos = 0, iarec = JNOADR;
  if (nam.ok) QBKCH1(nam.tab, nam.fld, name.view(), pos, iarec);
  return iarec;
}

int ReportLastRun() {
  const YxField nam = FatigueField(2, "RUN.NAM");
  int iarec = JNOADR;
  if (nam.ok) QBADAD(nam.tab, JALLPV, iarec);
  return iarec;
}

int ReportFreshTable(std::string_view NAME, int& STATUS) {
  PTBEGN();
  int table = 0;
  bool exists = false;
  PTBTAB(NAME, 3, table, exists, STATUS);
  // PTBTAB reports in its exists flag that the name was already taken. The old table is then
  // deleted and the name tried again, until the table begun is a new one; its number is the one
  // returned.
  while (exists) {
    PTDTAB(NAME, STATUS);
    PTBTAB(NAME, 3, table, exists, STATUS);
  }
  return table;
}

void ReportSayPrintFile(int& STATUS) { PrintSayWhere(STATUS); }

}  // namespace korvel
