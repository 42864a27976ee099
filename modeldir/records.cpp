// The record finder by group and name and the directory save/reselect.
#include "modeldir/records.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <system_error>

#include "foundation/messages/msg.h"
#include "foundation/text/chars.h"
#include "qb/src/accessors.h"
#include "qb/src/directory.h"
#include "qb/src/errors.h"
#include "qb/src/jcon.h"
#include "qb/src/keylookup.h"
#include "qb/src/names.h"
#include "qb/src/qbint.h"
#include "qb/src/records.h"

namespace korvel {
namespace {

// Looks NAME up by the character key field of the current directory; IAREC
// -1 when the field is not defined or holds no such name.
void LookUp(std::string_view field, std::string_view NAME, int& IAREC) {
  IAREC = JNOADR;
  if (field.empty()) return;
  int idtab = 0, idfld = 0, kind = 0, ierr = 0;
  QBGTID(field, idtab, idfld, kind, ierr);
  if (ierr != 0 || idtab < 1 || idfld < 1) return;
  // The name as long as the longest key, so that it covers the field's.
  const Chars<80> key(NAME);
  int pos = 0;
  QBKCH1(idtab, idfld, key.view(), pos, IAREC);
}

// The first MEM record (in record order) whose integer MEM.TYP is the
// element type written in NAME; IAREC -1 when NAME is no number, MEM.TYP is
// not defined here or no element has that type.
void FirstOfType(std::string_view NAME, int& IAREC) {
  IAREC = JNOADR;
  std::string_view t = PaddedTrim(NAME);
  t.remove_prefix(std::min(t.size(), t.find_first_not_of(' ')));
  int type = 0;
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), type);
  if (t.empty() || ec != std::errc() || end != t.data() + t.size()) return;
  int idtab = 0, idfld = 0, kind = 0, ierr = 0;
  QBGTID("MEM.TYP", idtab, idfld, kind, ierr);
  if (ierr != 0 || idtab < 1 || idfld < 1) return;
  int iarec = JNOADR;
  for (QBADAD(idtab, JALLNX, iarec); iarec != JNOADR; QBADAD(idtab, JALLNX, iarec)) {
    int32_t value = 0;
    QBFI1(JGET, idtab, iarec, idfld, value);
    if (value == type) {
      IAREC = iarec;
      return;
    }
  }
}

[[noreturn]] void ProgrammingError(std::string_view GROUP) {
  MSGPUT("Programming error. Sorry!");
  MSGPUT("Routine YGCADR with a $$$ argument.");
  MSGCHR(GROUP);
  MSGPUT("Program deliberately crashed for traceback");
  MSGPUT("Please contact your VANTO representative");
  MSGUSE(0);
  MSGSYS("KVCADR");
}

// The database's number for a directory that is not open.
constexpr int kDirectoryNotOpen = -67;

bool DirectoryOpen(int unit, int dir) {
  if (dir == 0 || !qb::Initialised()) return false;
  for (int d = 1; d <= qb::Slots(); ++d) {
    if (qb::SlotWord(qb::Slot::kIDDIR, d) == dir && qb::SlotWord(qb::Slot::kUNDIR, d) == unit) return true;
  }
  return false;
}

}  // namespace

void KVCADR(std::string_view GROUP, std::string_view NAME, int& IDDIR, int& IAREC, int& STATUS) {
  struct Group {
    std::string_view group, field;
    bool common;  // searched in directory 1 when not found here
    std::string_view commonField;
  };
  // A material not found in the superelement's own directory is not
  // searched among the common data: the commands that look materials up
  // expect those of the superelement. An element type is an integer of
  // MEM, not a key: it is found by a scan (FirstOfType).
  static constexpr std::array<Group, 6> kGroups{{
      {"MEM", "MEM.NAM", false, ""},
      {"SEC", "SEC.NAM", true, "SEC.NAM"},
      {"JNT", "JNT.NAM", false, ""},
      {"MAT", "MAT.NAM", false, ""},
      {"TYP", "", false, ""},
      {"SNC", "", true, "SNC.NAM"},
  }};
  const std::string_view group = GROUP.substr(0, std::min<std::size_t>(GROUP.size(), 3));
  const Group* g = nullptr;
  for (const Group& candidate : kGroups) {
    if (candidate.group == group) g = &candidate;
  }
  if (g == nullptr) ProgrammingError(GROUP);
  int unit = 0, saved = 0;
  QBCURD(unit, saved);
  IDDIR = saved;
  STATUS = 0;
  IAREC = JNOADR;
  if (group == "TYP") {
    FirstOfType(NAME, IAREC);
  } else {
    LookUp(g->field, NAME, IAREC);
  }
  bool moved = false;
  if (IAREC == JNOADR) {
    if (!g->common || unit == 0) {
      STATUS = -2;
      return;
    }
    int ierr = 0;
    QBDIRC(unit, 1, ierr);
    moved = true;
    if (ierr == 0) LookUp(g->commonField, NAME, IAREC);
    if (ierr != 0 || IAREC == JNOADR) {
      STATUS = -2;
      QBDIRC(unit, saved, ierr);
      return;
    }
    IDDIR = 1;
  }
  if (group == "SEC" || group == "MAT") {
    int idtab = 0, idfld = 0, kind = 0, ierr = 0;
    QBGTID(group == "SEC" ? "SEC.VIS" : "MAT.VIS", idtab, idfld, kind, ierr);
    if (ierr == 0 && idtab > 0 && idfld > 0) {
      int32_t vis = 0;
      QBFI1(JGET, idtab, IAREC, idfld, vis);
      if (vis == 1) STATUS = -1;
    }
  }
  if (moved) {
    int ierr = 0;
    QBDIRC(unit, saved, ierr);
  }
}

void RSCURD(int& IDDIR) {
  int unit = 0;
  QBCURD(unit, IDDIR);
}

void RSSELD(int IDDIR, int& ISTAT) {
  ISTAT = 0;
  int unit = 0, current = 0;
  QBCURD(unit, current);
  if (unit == 0 && IDDIR == 0) return;
  // The database treats the selection of a directory that is not open as a
  // programming error and ends the program; here it is an error the caller
  // hears of, in the database's words, and the current directory stays.
  if (!DirectoryOpen(unit, IDDIR)) {
    ISTAT = kDirectoryNotOpen;
    const std::array<int32_t, 2> params{unit, IDDIR};
    const QbErrorReport report = QbComposeError(ISTAT, "RSSELD", params, "");
    for (std::size_t i = 1; i < report.lines.size(); ++i) qb::IssueLine(report.lines[i], 3);
    return;
  }
  QBDIRC(unit, IDDIR, ISTAT);
}

}  // namespace korvel
