// KVDRUN and KVDELR: deleting a run's records.
#include "fatigue/deleterun.h"

#include <array>
#include <string>
#include <vector>

#include "fatigue/engine.h"
#include "fatigue/resultdirs.h"
#include "fatigue/runareas.h"
#include "foundation/text/chars.h"
#include "frame/superelements.h"
#include "qb/src/accessors.h"
#include "qb/src/jcon.h"
#include "qb/src/keylookup.h"
#include "qb/src/keysort.h"
#include "qb/src/records.h"
#include "modeldir/records.h"
#include "session/listfill.h"
#include "session/run_positions.h"

namespace korvel {
namespace {

// The records of the table of field F (current directory) that MATCH
// selects, collected in one walk and then deleted. A record leaves every
// key index of its table, which the database can do only while the index is
// kept sorted: a print or a run may have switched the sorting of KEY off,
// so it is switched on first (which sorts the index again).
template <typename Match>
void DeleteWhere(const YxField& f, const YxField& key, Match match) {
  if (key.ok) QBSORT(key.tab, key.fld, JNONE, JSTON);
  std::vector<int> doomed;
  for (int iarec = JNOADR;;) {
    QBADAD(f.tab, JALLNX, iarec);
    if (iarec == JNOADR) break;
    if (match(iarec)) doomed.push_back(iarec);
  }
  for (int iarec : doomed) QBDELR(f.tab, iarec);
}

// The 29 result tables: directory position in the run areas (or the
// component offset) and name.
struct ResultTable {
  int dir;
  std::string name;
};
std::vector<ResultTable> ResultTables() {
  const RunAreas& a = FatigueState().areas;
  RunAreas& m = const_cast<RunAreas&>(a);
  std::vector<ResultTable> t{
      {m.I(runint::kDirFs1), "FS1"}, {m.I(runint::kDirFs2), "FS2"}, {m.I(runint::kDirPcs), "PCS"},
      {m.I(runint::kDirPds), "PDS"}, {m.I(runint::kDirMm0), "MM0"}, {m.I(runint::kDirMm1), "MM1"},
      {m.I(runint::kDirMm2), "MM2"}, {m.I(runint::kDirMm4), "MM4"}, {m.I(runint::kDirLongTerm), "STA"}};
  const int base = m.I(runint::kDirComponentBase);
  for (int c = 1; c <= 10; ++c) {
    t.push_back({base + 2 * c - 1, kComponentM0Tables[static_cast<std::size_t>(c - 1)]});
    t.push_back({base + 2 * c, kComponentM2Tables[static_cast<std::size_t>(c - 1)]});
  }
  return t;
}

}  // namespace

void KVDELR(int RUNREC, int& STATUS) {
  STATUS = 0;
  int saved = 0;
  RSCURD(saved);
  for (const ResultTable& t : ResultTables()) {
    if (t.dir < 1) continue;
    const YxField idt = FatigueField(t.dir, t.name + ".IDT");
    if (!idt.ok) continue;
    RSSELD(t.dir, STATUS);
    if (STATUS != 0) break;
    DeleteWhere(idt, idt, [&](int iarec) {
      std::array<int32_t, 4> key{};
      int n = 0;
      QBFIA1(JGET, idt.tab, iarec, idt.fld, key, 4, n);
      return n > 0 && key[0] == RUNREC;
    });
  }
  int st = 0;
  if (saved > 0) RSSELD(saved, st);
}

void KVDRUN(std::string_view NAME, int& STATUS) {
  STATUS = 0;
  int saved = 0, st = 0;
  RSCURD(saved);
  RSSELD(2, st);
  auto back = [&] {
    int s = 0;
    if (saved > 0) RSSELD(saved, s);
  };
  if (st != 0) {
    back();
    return;
  }
  YXNSUP(STATUS);
  if (STATUS != 0) {
    STATUS = 1;
    back();
    return;
  }
  const YxField nam = FatigueField(2, "RUN.NAM"), typ = FatigueField(2, "RUN.TYP"), lrs = FatigueField(2, "RUN.LRS");
  if (!nam.ok || !typ.ok || !lrs.ok) {
    back();
    return;
  }
  const Chars<8> name(NAME);
  int pos = 0, run = JNOADR;
  QBKCH1(nam.tab, nam.fld, name.view(), pos, run);
  Chars<16> type;
  int n = 16;
  if (run > 0) QBFC1(JGET, typ.tab, run, typ.fld, type.span(), n);
  if (run < 1 || type != "FATIGUE") {
    back();
    return;
  }
  if (const YxField use = FatigueField(2, "USE.RUN"); use.ok) {
    DeleteWhere(use, FatigueField(2, "USE.INT"), [&](int iarec) {
      int32_t owner = 0;
      QBFI1(JGET, use.tab, iarec, use.fld, owner);
      return owner == run;
    });
  }
  std::array<int32_t, kRunLogicals> logicals{};
  logicals.fill(1);
  n = 0;
  QBFIA1(JGET, lrs.tab, run, lrs.fld, logicals, kRunLogicals, n);
  if (logicals[runlog::kSaveResults - 1] == 0) {
    KVDELR(run, STATUS);
    RSSELD(2, st);
  }
  if (const YxField set = FatigueField(2, "SET.NAM"); set.ok) {
    for (int iarec = JNOADR;;) {
      QBADAD(set.tab, JALLNX, iarec);
      if (iarec == JNOADR) break;
      Chars<8> setName;
      n = 8;
      QBFC1(JGET, set.tab, iarec, set.fld, setName.span(), n);
      if (setName.view() == name.view()) {
        QBDELR(set.tab, iarec);
        break;
      }
    }
  }
  // The run's wave environment (common data) goes with it.
  if (const YxField env = FatigueField(1, "ENV.NAM"); env.ok) {
    RSSELD(1, st);
    int epos = 0, erec = JNOADR;
    if (st == 0) QBKCH1(env.tab, env.fld, name.view(), epos, erec);
    if (erec > 0) QBDELR(env.tab, erec);
    RSSELD(2, st);
  }
  QBDELR(nam.tab, run);
  KvRunListsChanged();
  RunAreas& a = FatigueState().areas;
  int left = 0;
  QBNREC(nam.tab, left);
  if (left == 0) {
    // No run is current any more: the address would name a deleted record.
    a.SetText(runtxt::kRunName, "        ");
    a.I(runint::kRunRecord) = JNOADR;
  } else if (std::string_view(a.T(runtxt::kRunName)) == name.view()) {
    int last = JNOADR;
    QBADAD(nam.tab, JALLPV, last);
    Chars<8> lastName;
    n = 8;
    if (last > 0) QBFC1(JGET, nam.tab, last, nam.fld, lastName.span(), n);
    a.SetText(runtxt::kRunName, lastName.view());
    a.I(runint::kRunRecord) = last;
  }
  back();
}

}  // namespace korvel
