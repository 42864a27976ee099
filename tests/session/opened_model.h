// A model file the real program left, opened through the database library
// in this test process: its common directory selected, the dictionaries
// read and the "INSTALL" settings directory of the store picked. Closed,
// and written back, when the object goes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/messages/msg.h"
#include "foundation/text/chars.h"
#include "qb/src/accessors.h"
#include "qb/src/dbfile.h"
#include "qb/src/directory.h"
#include "qb/src/fieldname.h"
#include "qb/src/jcon.h"
#include "qb/src/pagearea.h"
#include "qb/src/qb.h"
#include "qb/src/records.h"
#include "qb/src/store.h"
#include "session/kvsession.h"
#include "tests/support/qb_reset.h"

namespace korvel::sessiontest {

class OpenedModel {
 public:
  explicit OpenedModel(const std::string& path) {
    QbResetForTests();
    HbResetStore();
    int stars = 5, highest = 2;
    TIDMEL(0, stars, highest);
    QBINIT(33, 4, 4, 8, 5, 6, 6, kKvPageArea);
    int mxdir = 0;
    QBDBFO(kUnit, JOLD, path, mxdir, status_);
    if (status_ != 0) return;
    Chars<80> text;
    int mxtab = 0, mxfld = 0, msdir = 0;
    QBDIRO(kUnit, 1, JOLDRW, 0, JCOMON, text.span(), mxtab, mxfld, msdir, status_);
    description_ = text.str();
    if (status_ != 0) return;
    int ierr = 0;
    DEDIDT(ierr);
    DEDYDT(ierr);
    int dir = 1;
    HBSDIR("INSTALL", dir);
  }
  ~OpenedModel() {
    int ierr = 0;
    if (status_ == 0) QBDBFS(kUnit, 1, ierr);
    HbResetStore();
    QbResetForTests();
  }
  OpenedModel(const OpenedModel&) = delete;
  OpenedModel& operator=(const OpenedModel&) = delete;

  int status() const { return status_; }
  // Opens directory DIR of the model (2: the first superelement's) for
  // reading and writing, current from now; the database's status.
  int OpenDirectory(int dir) {
    Chars<80> text;
    int mxtab = 0, mxfld = 0, msdir = 0, ierr = 0;
    QBDIRO(kUnit, dir, JOLDRW, 0, JCOMON, text.span(), mxtab, mxfld, msdir, ierr);
    return ierr;
  }
  // The database unit the model file is open on.
  static int Unit() { return kUnit; }
  const std::string& description() const { return description_; }

  // Settings of the store's selected directory, by key.
  static std::string Text(std::string_view key) {
    Chars<80> t;
    HBGETC(key, t.span());
    return t.str();
  }
  static float Real(std::string_view key) {
    float v = -999;
    HBGERC(key, v);
    return v;
  }
  static int32_t Int(std::string_view key) {
    int32_t v = -999;
    HBGEIC(key, v);
    return v;
  }

  // The exit dates of the administration records, in order.
  static std::vector<std::string> ExitDates() {
    std::vector<std::string> dates;
    int idtab = 0, dte = 0, kind = 0, ierr = 0;
    QBGTID("ADM.DTE", idtab, dte, kind, ierr);
    int iarec = JNOADR;
    for (QBADAD(idtab, JALLNX, iarec); iarec != JNOADR; QBADAD(idtab, JALLNX, iarec)) {
      Chars<24> date;
      int n = 0;
      QBFC1(JGET, idtab, iarec, dte, date, n);
      dates.push_back(date.str());
    }
    return dates;
  }

 private:
  static constexpr int kUnit = 11;
  int status_ = -999;
  std::string description_;
};

}  // namespace korvel::sessiontest
