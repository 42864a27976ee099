// GETBDS: a data set's directory by its name.
#include "respstat/dirs.h"

#include "modeldir/records.h"
#include "qb/src/accessors.h"
#include "qb/src/jcon.h"
#include "respstat/fields.h"

namespace korvel {

void GETBDS(std::string_view NAME, int& STATUS) {
  STATUS = 0;
  int saved = 0, st = 0;
  RSCURD(saved);
  RSSELD(1, st);
  const auto f = st == 0 ? respstat::Fields("GETBDS", {"SUP.NAM", "SUP.DDS"}) : std::span<const respstat::Fld>{};
  const int iarec = f.empty() ? JNOADR : respstat::FindKey(f[0], NAME, 16);
  int32_t dds = 0;
  if (iarec != JNOADR) QBFI1(JGET, f[1].tab, iarec, f[1].fld, dds);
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

}  // namespace korvel
