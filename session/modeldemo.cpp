// Model file round trip: create with defaults, close, reopen, show.
#include "session/modeldemo.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include "foundation/text/chars.h"
#include "qb/src/accessors.h"
#include "qb/src/admin.h"
#include "qb/src/defaults.h"
#include "qb/src/qb.h"
#include "qb/src/store.h"

namespace korvel {
namespace {

// Creates a model file, closes it, opens it again and prints settings and administration records
// read back through the qb calls. RunModelDemo calls Bring once per pass, and Bring calls
// OpenCommon; the fresh flag chooses creation or reuse in both. QBINIT comes before the first
// pass, and the close between the passes frees unit 20 for the second.
constexpr int kUnit = 20;
constexpr const char* kProgram = "KORVEL";
constexpr const char* kVersion = "1.0";
constexpr const char* kVersionDate = "15-DEC-2026";

// Opens (or creates) the common-data directory with its tables.
bool OpenCommon(bool fresh) {
  Chars<80> text("Directory 1 for Common Data");
  int mxtab = 0, mxfld = 0, msdir = 0, ierr = 0;
  QBDIRO(kUnit, 1, fresh ? JNEWRW : JOLDRW, 0, JCOMON, text.span(), mxtab, mxfld, msdir, ierr);
  if (ierr != 0) return false;
  DEDIDT(ierr);
  DEDYDT(ierr);
  HBDADM(ierr);
  HBDCTB(ierr);
  QBDIRU(kUnit, 1, 0, 0, ierr);
  if (ierr != 0) return false;
  // Reached only when QBDIRU has given status 0; the status set here decides the result.
  DEDCID(ierr);
  return ierr == 0;
}

bool Bring(const std::string& path, bool fresh) {
  int mxdir = 8, ierr = 0;
  QBDBFO(kUnit, fresh ? JNEW : JOLD, path, mxdir, ierr);
  if (ierr != 0 || !OpenCommon(fresh)) return false;
  Chars<11> apn(kProgram), apv(kVersion);
  Chars<72> ttl("NONE");
  int32_t dbv = 1;
  HBCADM(fresh ? "INIT" : "ENTER", apn, apv, dbv, ttl, ierr);
  // A nonzero status stops creation only; on reopening, control goes on to install the directory.
  if (fresh && ierr != 0) return false;
  int dir = 1;
  HBSDIR("INSTALL", dir);
  if (fresh) {
    const std::filesystem::path p(path);
    // Joining an empty name leaves a trailing separator: on Linux, folder out gives the prefix
    // out/ and, with the extension dropped, the name DEMO.
    Chars<32> prefix((p.parent_path() / "").string()), name(p.stem().string());
    HBINCD(prefix, name, Chars<11>(kProgram), Chars<11>(kVersion), Chars<11>(kVersionDate), 0, kUnit, ierr);
    if (ierr != 0) return false;
  }
  return true;
}

void ShowSettings() {
  for (const char* key : {"DISP DEVICE", "PLOT DEVICE", "PRINT PAG-HE", "FIL DBS UNIT"}) {
    int32_t v = 0;
    HBGEIC(key, v);
    std::printf("  %-16s %d\n", key, v);
  }
  float eye = 0;
  HBGERC("DRAW EYE X", eye);
  std::printf("  %-16s %.1f\n", "DRAW EYE X", eye);
  double width = 0;
  HBGEDC("GRA BAR WIDT", width);
  std::printf("  %-16s %.1f\n", "GRA BAR WIDT", width);
  for (const char* key : {"FIL PRT NAME", "FIL RIF NAME", "PROGRAM NAME", "SYSTEM NAME"}) {
    Chars<80> t;
    HBGETC(key, t);
    // The trimmed view need not end in a null, so its length is passed as the precision, which
    // printf takes as an int.
    std::printf("  %-16s \"%.*s\"\n", key, static_cast<int>(t.trimmed().size()), t.trimmed().data());
  }
}

void ShowAdministration() {
  int idtab = 0, f = 0, kind = 0, ierr = 0;
  QBGTID("ADM", idtab, f, kind, ierr);
  int inx = 0, apn = 0, apv = 0, usr = 0, dta = 0, dte = 0;
  QBGTID("ADM.INX", idtab, inx, kind, ierr);
  QBGTID("ADM.APN", idtab, apn, kind, ierr);
  QBGTID("ADM.APV", idtab, apv, kind, ierr);
  QBGTID("ADM.USR", idtab, usr, kind, ierr);
  QBGTID("ADM.DTA", idtab, dta, kind, ierr);
  QBGTID("ADM.DTE", idtab, dte, kind, ierr);
  // JNOADR both starts the scan and marks its end, so an empty table prints nothing.
  int iarec = JNOADR;
  QBADAD(idtab, JALLNX, iarec);
  while (iarec != JNOADR) {
    int32_t index = 0;
    Chars<16> name, version;
    Chars<72> user;
    Chars<24> access, exitDate;
    int n = 0;
    QBFI1(JGET, idtab, iarec, inx, index);
    // The lengths returned in n are not used, since the texts are trimmed before printing.
    QBFC2(JGET, idtab, iarec, apn, name, n, apv, version, n);
    QBFC1(JGET, idtab, iarec, usr, user, n);
    QBFC2(JGET, idtab, iarec, dta, access, n, dte, exitDate, n);
    // The %s format needs null-ended text; each string copy lives until the printf call is over.
    auto s = [](auto& c) { return std::string(c.trimmed()); };
    std::printf("  run %d: %s %s, user \"%s\", opened %s, closed %s\n", index, s(name).c_str(), s(version).c_str(),
                s(user).c_str(), s(access).c_str(), s(exitDate).c_str());
    // Steps to the next record; without it the loop would stay on this one.
    QBADAD(idtab, JALLNX, iarec);
  }
}

}  // namespace

int RunModelDemo(const std::string& folder) {
  const std::string path = (std::filesystem::path(folder) / "DEMO.MOD").string();
  QBINIT(33, 4, 4, 8, 5, 6, 6, 0);
  std::printf("Model file %s\n", path.c_str());
  if (!Bring(path, true)) {
    std::printf("The model file could not be created.\n");
    return 1;
  }
  int ierr = 0;
  QBDBFS(kUnit, 1, ierr);
  std::printf("Created with its default settings and closed (status %d).\n", ierr);
  HbResetStore();
  if (!Bring(path, false)) {
    std::printf("The model file could not be opened again.\n");
    return 1;
  }
  std::printf("Opened again. Settings:\n");
  ShowSettings();
  std::printf("Administration records:\n");
  ShowAdministration();
  QBDBFS(kUnit, 1, ierr);
  std::printf("Closed (status %d).\n", ierr);
  return ierr == 0 ? 0 : 1;
}

}  // namespace korvel
