// GETBDS: a data set's directory by its name.
#include "respstat/dirs.h"

#include <string>
#include <utility>
#include <vector>

#include "foundation/messages/msg.h"
#include "foundation/text/chars.h"
#include "modeldir/records.h"
#include "qb/src/accessors.h"
#include "qb/src/directory.h"
#include "qb/src/dynarray.h"
#include "qb/src/names.h"
#include "qb/src/records.h"
#include "qb/src/settings.h"
#include "qb/src/store.h"
#include "qb/src/accessors.h"
#include "qb/src/jcon.h"
#include "respstat/fields.h"

namespace korvel {

// Both failure exits select the saved directory again, and STATUS is set apart from st because
// that last selection overwrites st.
void GETBDS(std::string_view NAME, int& STATUS) {
  STATUS = 0;
  int saved = 0, st = 0;
  RSCURD(saved);
  RSSELD(1, st);
  // If directory 1 cannot be selected the span stays empty, which leads to the same exit as an
  // unknown name.
  const auto f = st == 0 ? respstat::Fields("GETBDS", {"SUP.NAM", "SUP.DDS"}) : std::span<const respstat::Fld>{};
  const int iarec = f.empty() ? JNOADR : respstat::FindKey(f[0], NAME, 16);
  int32_t dds = 0;
  if (iarec != JNOADR) QBFI1(JGET, f[1].tab, iarec, f[1].fld, dds);
  // A record whose directory number is below 1 counts as not found.
  if (iarec == JNOADR || dds < 1) {
    STATUS = 1;
    RSSELD(saved, st);
    return;
  }
  RSSELD(dds, st);
  if (st != 0) {
    // The data set's directory is not open: the database has said so.
    STATUS = 1;
    RSSELD(saved, st);
  }
}

std::vector<RsDataSetRow> RsDataSetRows(std::string_view ROUTINE) {
  std::vector<RsDataSetRow> rows;
  const auto f = respstat::Fields(ROUTINE, {"SUP.NAM", "SUP.DDS", "SUP.TYP"});
  if (f.empty()) return rows;
  int rec = JNOADR;
  // Starting from JNOADR gives the first record; each later call moves rec to the next, until
  // JNOADR comes back.
  QBADAD(f[0].tab, JALLNX, rec);
  while (rec != JNOADR) {
    RsDataSetRow row;
    Chars<16> name;
    int len = 16;
    QBFC1(JGET, f[0].tab, rec, f[0].fld, name.span(), len);
    row.name = name.str();
    QBFI1(JGET, f[1].tab, rec, f[1].fld, row.directory);
    QBFI1(JGET, f[2].tab, rec, f[2].fld, row.type);
    rows.push_back(std::move(row));
    QBADAD(f[0].tab, JALLNX, rec);
  }
  return rows;
}

void RsReopenDataSets(int UNIT) {
  int st = 0;
  RSSELD(1, st);
  if (st != 0) return;
  // Gathered in full before any directory is opened, while the common directory is still current.
  std::vector<std::pair<std::string, int32_t>> sets;
  for (const RsDataSetRow& row : RsDataSetRows("RSOPEN")) {
    // The hydrodynamic bodies' data sets (type -1); a transferred
    // superelement's directory is the fatigue module's to open.
    if (row.directory > 1 && row.type == -1) sets.emplace_back(row.name, row.directory);
  }
  for (const auto& [name, dds] : sets) {
    Chars<80> text;
    int mxtab = 0, mxfld = 0, msdir = 0, ierr = 0;
    QBDIRO(UNIT, dds, JOLDRW, 0, JCOMON, text.span(), mxtab, mxfld, msdir, ierr);
    // Each step runs only if the one before succeeded, and a failure in any of the three gives the
    // message; the remaining data sets are still tried.
    if (ierr == 0) DEDIDT(ierr);
    if (ierr == 0) DEDYDT(ierr);
    if (ierr != 0) MsgSay({"The data set of body", name, "cannot be opened: its results are not available."}, 1);
  }
  // Makes the common directory the fallback: it stays current if the setting is absent, blank or
  // COMMON, and GETBDS returns to it when the body is not found.
  RSSELD(1, st);
  if (!settings::kBodyName.exists()) return;
  Chars<16> body;
  settings::kBodyName.get(body.span());
  if (body.trimmed().empty() || body.trimmed() == "COMMON") return;
  GETBDS(body.view(), st);
  if (st != 0) return;
  MSGPUT("Current body is now: $$$$$$$$$$$$$$$$");
  MSGCHR(body.view());
  MSGUSE(0);
}

}  // namespace korvel
