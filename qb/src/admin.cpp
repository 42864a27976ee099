// The administration table of a model file and the store's version texts.
#include "qb/src/admin.h"

#include <algorithm>
#include <string>

#include "foundation/text/chars.h"
#include "foundation/text/padded.h"
#include "foundation/utility/dates.h"
#include "foundation/utility/install.h"
#include "qb/src/accessors.h"
#include "qb/src/names.h"
#include "qb/src/records.h"
#include "qb/src/schema.h"

namespace korvel {
namespace {

// Defines the administration table and keeps its records, one added per INIT, CHANGE or ENTER.
// HBDADM must have defined the table before HBCADM can work, since HBCADM looks up the table and
// its fields by name on each call and holds the numbers in AdmFields for the helpers below. INIT
// starts the chain of records; the other actions begin from the last record, which they read, copy
// forward or stamp with an exit date. No state is kept here between calls.
struct AdmFields {
  int idtab = 0, inx = 0, apn = 0, dbv = 0, apv = 0, qbv = 0, usr = 0, dta = 0, dte = 0, ttl = 0;
};

// Writes a text with the count of its last non-blank character (at least 1).
void PutText(const AdmFields& f, int iarec, int idfld, std::string_view text, size_t length) {
  // A caller's text longer than the field is cut to it.
  const std::string_view cut = text.substr(0, std::min(text.size(), length));
  // An empty text becomes one blank, so there is a character to store for the minimum count of 1.
  std::string t = cut.empty() ? std::string(1, ' ') : std::string(cut);
  // For example, "AB" followed by 14 blanks gives 2, and an all-blank text gives 1.
  int n = std::max(LSTNBL(t), 1);
  QBFC1(JPUT, f.idtab, iarec, idfld, std::span<char>(t), n);
}

void GetText(const AdmFields& f, int iarec, int idfld, std::span<char> text) {
  int n = 0;
  QBFC1(JGET, f.idtab, iarec, idfld, text, n);
}

// Starting from JNOADR, one JALLPV step gives the last record. HBCADM calls this only after
// finding at least one record.
int LastRecord(const AdmFields& f) {
  int iarec = JNOADR;
  QBADAD(f.idtab, JALLPV, iarec);
  return iarec;
}

}  // namespace

void HBDADM(int& IERR) {
  IERR = 0;
  int idtab = 0;
  QBTAB(idtab, "ADM", JINIT, "Data Base Administration");
  auto plain = [](const char* name, int kind, int ls, const char* text) {
    int none = JNONE;
    int id = 0;
    QBFLD(id, name, kind, none, JNONE, JNONE, ls, text);
  };
  int id = 0;
  int iktab = 0;
  QBFLD(id, "ADM.INX", JIKEY, iktab, 100, JNONE, JNONE, "Session index");
  id = 0;
  // Reset so that the second key field does not start from what the first call left in the
  // variable.
  iktab = 0;
  QBFLD(id, "ADM.APN", JCKEY, iktab, 100, JNONE, 16, "Application name");
  plain("ADM.DBV", JIVAR, JNONE, "Application data structure version");
  plain("ADM.APV", JCVAF, 16, "Application version identification");
  plain("ADM.QBV", JCVAF, 16, "Version id of file handling system (QB)");
  plain("ADM.USR", JCVAF, 72, "User names");
  plain("ADM.DTA", JCVAF, 24, "Database access date");
  plain("ADM.DTE", JCVAF, 24, "Database exit date");
  plain("ADM.TTL", JCVAF, 72, "Database title");
}

void HBCADM(std::string_view ACTION, std::span<char> APN, std::span<char> APV, int32_t& DBV, std::span<char> TTL,
            int& IERR) {
  IERR = 0;
  Chars<72> user;
  Chars<24> access;
  // Each new record carries this text as its exit date until EXIT overwrites it, so a run that
  // never calls EXIT leaves it in place.
  Chars<24> exitDate("*** NOT CLOSED ***");
  AdmFields f;
  int kind = 0;
  int field = 0;
  int status = 0;
  QBGTID("ADM", f.idtab, field, kind, status);
  if (status != 0) {
    IERR = -1;
    return;
  }
  int t = 0;
  QBGTID("ADM.INX", t, f.inx, kind, status);
  QBGTID("ADM.APN", t, f.apn, kind, status);
  QBGTID("ADM.DBV", t, f.dbv, kind, status);
  QBGTID("ADM.APV", t, f.apv, kind, status);
  QBGTID("ADM.QBV", t, f.qbv, kind, status);
  QBGTID("ADM.USR", t, f.usr, kind, status);
  QBGTID("ADM.DTA", t, f.dta, kind, status);
  QBGTID("ADM.DTE", t, f.dte, kind, status);
  QBGTID("ADM.TTL", t, f.ttl, kind, status);
  int nrec = 0;
  QBNREC(f.idtab, nrec);
  USRNAM(user.span());
  // The date takes characters 1 to 12 and the time 13 to 20 of the 24. This stamp is the access
  // date of a new record, or the exit date under EXIT.
  DATTXT(access.span().first(12));
  TIMTXT(access.span().subspan(12, 8));

  // When no record can be made, IERR keeps the error from QBNEWR and no field is written.
  auto create = [&](int32_t inx, int32_t dbv, std::string_view apn, std::string_view apv, std::string_view ttl) {
    int iarec = JNOADR;
    QBNEWR(f.idtab, iarec, IERR);
    if (IERR != 0) return;
    QBFI1(JPUT, f.idtab, iarec, f.inx, inx);
    QBFI1(JPUT, f.idtab, iarec, f.dbv, dbv);
    PutText(f, iarec, f.apn, apn, 16);
    PutText(f, iarec, f.apv, apv, 16);
    PutText(f, iarec, f.usr, std::string_view(user.span().data(), 72), 72);
    PutText(f, iarec, f.dta, std::string_view(access.span().data(), 24), 24);
    PutText(f, iarec, f.dte, std::string_view(exitDate.span().data(), 24), 24);
    PutText(f, iarec, f.ttl, ttl, 72);
  };
  auto view = [](std::span<char> s) { return std::string_view(s.data(), s.size()); };
  const std::string_view action = PaddedTrim(ACTION);
  if (action == "INIT") {
    // Refusing a filled table keeps session index 1 for its first record.
    if (nrec > 0) {
      IERR = -2;
      return;
    }
    create(1, DBV, view(APN), view(APV), view(TTL));
  } else if (action == "CHANGE" || action == "ENTER" || action == "LAST" || action == "EXIT") {
    if (nrec <= 0) {
      IERR = -3;
      return;
    }
    // Found before anything is created, so it still means the previous session's record under
    // CHANGE and ENTER.
    const int last = LastRecord(f);
    int32_t inx = 0;
    QBFI1(JGET, f.idtab, last, f.inx, inx);
    if (action == "CHANGE") {
      // With a last index of 7, the new record gets 8.
      create(inx + 1, DBV, view(APN), view(APV), view(TTL));
    } else if (action == "ENTER" || action == "LAST") {
      // DBV is overwritten here, so the record ENTER makes below carries the stored version, not
      // the caller's.
      QBFI1(JGET, f.idtab, last, f.dbv, DBV);
      GetText(f, last, f.apn, APN);
      GetText(f, last, f.apv, APV);
      GetText(f, last, f.ttl, TTL);
      // LAST stops after reading; only ENTER adds a record. The caller's values are already set if
      // that creation fails.
      if (action == "ENTER") {
        // The stored values go on in full, whatever the caller's text lengths.
        Chars<16> apn;
        Chars<16> apv;
        Chars<72> ttl;
        GetText(f, last, f.apn, apn.span());
        GetText(f, last, f.apv, apv.span());
        GetText(f, last, f.ttl, ttl.span());
        create(inx + 1, DBV, view(apn.span()), view(apv.span()), view(ttl.span()));
      }
    } else {
      // Changes the last record in place; its index and access date stay as they were.
      PutText(f, last, f.dte, std::string_view(access.span().data(), 24), 24);
    }
  } else {
    IERR = -4;
  }
}

// Fills the caller's spans with fixed texts and reads no table, so it needs no open file.
void VERSION_6(std::span<char> name, std::span<char> description, std::span<char> version, std::span<char> spare1,
               std::span<char> spare2, std::span<char> date) {
  PadInto(name, "HOBLIB");
  PadInto(description, "QB Auxiliary library");
  PadInto(version, "1.5-05");
  PadInto(spare1, " ");
  PadInto(spare2, " ");
  PadInto(date, "13-APR-2011");
}

}  // namespace korvel
