// The check of the results files of a reopened model file.
#include "frame/loadsets.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "foundation/messages/msg.h"
#include "foundation/text/chars.h"
#include "foundation/text/padded.h"
#include "foundation/utility/units.h"
#include "frame/fields.h"
#include "frame/superelements.h"
#include "qb/src/accessors.h"
#include "qb/src/dynarray.h"
#include "qb/src/jcon.h"
#include "qb/src/keylookup.h"
#include "qb/src/names.h"
#include "qb/src/records.h"
#include "resfile/records/records.h"
#include "modeldir/records.h"
#include "platform/files.h"
#include "platform/rawfile.h"

namespace korvel {
namespace {

int FindLoadSet(const YxField& nam, std::string_view name) { return YxFindKey(nam, name, 16); }

std::string_view Text(const Chars<80>& t) { return t.view(); }

}  // namespace

// Works in two stages. First it opens each results file listed in the RIF table and records in
// LST.USE whether its load set can be used; then it selects the file of the wanted LOADSET, found
// through that load set's first load case. STATUS stays 0 also when no file is selected; LOADSET
// then comes back as ** None **, or blank if it came in blank.
void YCSELR(std::span<char> LOADSET, int& STATUS) {
  STATUS = 0;
  int saved = 0, ierr = 0;
  RSCURD(saved);
  RSSELD(1, ierr);
  const YxField lstNam = YxResolve("LST.NAM"), lstRec = YxResolve("LST.REC"), lstUse = YxResolve("LST.USE"),
                resRif = YxResolve("RES.RIF"), rifIdx = YxResolve("RIF.IDX"), rifPrf = YxResolve("RIF.PRF"),
                rifNam = YxResolve("RIF.NAM"), rifLsn = YxResolve("RIF.LSN"), rifDat = YxResolve("RIF.DAT");
  int iarec = JNOADR;
  for (;;) {
    // Without the RIF table there is nothing to check, and the selection below still runs.
    if (!rifIdx.ok) break;
    // Starting from JNOADR walks through the records; JNOADR coming back ends the walk.
    QBADAD(rifIdx.tab, JALLNX, iarec);
    if (iarec == JNOADR) break;
    int32_t index = 0;
    Chars<80> prefix, name;
    Chars<16> loadSet;
    Chars<72> date;
    int len = 0;
    QBFI1(JGET, rifIdx.tab, iarec, rifIdx.fld, index);
    if (rifPrf.ok) QBFC1(JGET, rifPrf.tab, iarec, rifPrf.fld, prefix, len);
    if (rifNam.ok) QBFC1(JGET, rifNam.tab, iarec, rifNam.fld, name, len);
    if (rifLsn.ok) QBFC1(JGET, rifLsn.tab, iarec, rifLsn.fld, loadSet, len);
    if (rifDat.ok) QBFC1(JGET, rifDat.tab, iarec, rifDat.fld, date, len);
    const int lst = FindLoadSet(lstNam, loadSet.view());
    Chars<20> status("READ");
    // Must come before the open: only then does the failed write asked for afterwards belong to
    // this file and not to an earlier one in the loop.
    platform::RawForgetFailedWrite();
    // status carries the mode in and the outcome out: RESULTS, ERROR, or another word, which is
    // handled as a file without results.
    OPEN73(index, Text(prefix), Text(name), ".VKB", status);
    const bool results = status.trimmed() == "RESULTS";
    std::string failedFile;
    const int failedWrite = platform::RawLastFailedWrite(failedFile);
    const std::string file = std::string(PaddedTrim(Text(prefix))) + std::string(PaddedTrim(Text(name))) + ".VKB";
    // Tested before the plain ERROR case, which would report the file as not found. All three
    // conditions are needed: without a failed write, or without the file on disc, the scratch
    // folder does not explain the error.
    if (status.trimmed() == "ERROR" && failedWrite != 0 && FileExists(file)) {
      // The file is there: what failed is a write of the library's scratch
      // files (a full disc under the scratch folder), no loss of the file.
      MSGPUT("The results file " + file + " of load set " + std::string(PaddedTrim(loadSet.view())) +
             " cannot be opened:");
      MSGPUT("its scratch file " + failedFile + " cannot be written: " + platform::WriteProblemText(failedWrite) + ".");
      const std::optional<std::string> tmpdir = platform::ScratchFolderSetting();
      MSGPUT(tmpdir ? "The scratch folder is TMPDIR = " + *tmpdir +
                          ": free space there, or set TMPDIR to a folder on another disc,"
                    : std::string("Free space in the scratch folder, or set TMPDIR to a folder on another disc,"));
      MSGPUT("and open the model again. The results file and the model are as they were.");
      MSGUSE(2);
      MSGPUT(" ");
      MSGPUT("IMPORTANT : You cannot use Loadset $$$$$$$$$$$$$$$$ in this session");
      MSGPUT(" ");
      MSGCHR(loadSet.view());
      MSGUSE(0);
    } else if (status.trimmed() == "ERROR") {
      MSGPUT("I Cannot Find Results File associated with Loadset $$$$$$$$$$$$$$$$");
      MSGPUT("The Results File details are as follows:");
      MSGPUT("Prefix  : $$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$");
      MSGPUT("Name    : $$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$");
      MSGPUT("Created : $$$$$$$$$$$$$$ ");
      MSGCHR(loadSet.view());
      MSGCHR(Text(prefix));
      MSGCHR(Text(name));
      MSGCHR(date.view());
      MSGUSE(2);
      MSGPUT(" ");
      MSGPUT("IMPORTANT : You cannot use Loadset $$$$$$$$$$$$$$$$");
      MSGPUT(" ");
      MSGCHR(loadSet.view());
      MSGUSE(0);
    } else if (!results) {
      MSGPUT("Results file associated with Loadset $$$$$$$$$$$$$$$$contains no Results");
      MSGPUT("Someone might have tampered with the original Results File ");
      MSGPUT("The Original Results File details are as follows:");
      MSGPUT("Prefix  : $$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$");
      MSGPUT("Name    : $$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$");
      MSGCHR(loadSet.view());
      MSGCHR(Text(prefix));
      MSGCHR(Text(name));
      MSGUSE(2);
      MSGPUT("Created : $$$$$$$$$$$$$$ ");
      MSGPUT(" ");
      MSGPUT("IMPORTANT : You cannot use Loadset $$$$$$$$$$$$$$$$");
      MSGCHR(date.view());
      MSGCHR(loadSet.view());
      MSGUSE(0);
    }
    if (lst != JNOADR && lstUse.ok) {
      // 0 means usable, 1 not. It is written for good files too, so a load set barred at an
      // earlier check becomes usable again once its file opens with results.
      int32_t use = results ? 0 : 1;
      QBFI1(JPUT, lstUse.tab, lst, lstUse.fld, use);
    }
  }
  const std::string_view wanted(LOADSET.data(), LOADSET.size());
  // A blank name asks only for the check; STATUS stays 0.
  if (PaddedLength(wanted) == 0) {
    RSSELD(saved, ierr);
    return;
  }
  const int lst = FindLoadSet(lstNam, wanted);
  if (lst == JNOADR) {
    MSGPUT("I cannot Find Loadset $$$$$$$$$$$$$$$$");
    MSGCHR(wanted);
    MSGPUT("Your database is corrupted. You are advised to re-create");
    MSGPUT("your database just to be on the safe side");
    MSGUSE(1);
    PadInto(LOADSET, "** None **");
    RSSELD(saved, ierr);
    return;
  }
  // Stays 0, usable, when the LST.USE field does not resolve.
  int32_t use = 0;
  if (lstUse.ok) QBFI1(JGET, lstUse.tab, lst, lstUse.fld, use);
  std::vector<int32_t> recs;
  // The count comes first because it sizes the array; an unusable load set leaves recs empty
  // without a read.
  if (use == 0 && lstRec.ok) {
    int n = 0;
    DEDYLA(lstRec.tab, lst, lstRec.fld, n);
    recs.resize(static_cast<std::size_t>(std::max(n, 0)));
    if (n > 0) DEDYIA(JGET, lstRec.tab, lst, lstRec.fld, 0, n, recs);
  }
  // An unusable load set, or one without load cases, has no file to select.
  if (use != 0 || recs.empty() || !resRif.ok) {
    PadInto(LOADSET, "** None **");
    RSSELD(saved, ierr);
    return;
  }
  int32_t file = 0;
  // recs holds record addresses in the RES table; the first alone decides the file, so all load
  // cases of a load set are taken to lie in the same file.
  QBFI1(JGET, resRif.tab, recs[0], resRif.fld, file);
  int32_t in = file, out = file, flag = 0;
  const char* step = "SRES73";
  FDEF73(in, "GRAMEK", out, "GRAMEK", 0, flag);
  STATUS = flag;
  // SUPHIE runs only once the file is selected, and its status then replaces that of the
  // selection.
  if (STATUS == 0) {
    int hie = 0;
    SUPHIE("                ", hie, STATUS);
  }
  if (STATUS == 0) {
    RSSELD(saved, ierr);
    return;
  }
  MSGPUT("An error occured during The Loadset setting");
  MSGPUT("Routine YCSELR, Call to $$$$$$, Status = $$$$$");
  MSGPUT("Please contact your VANTO representative");
  MSGCHR(step);
  MSGINT(STATUS);
  MSGUSE(0);
  // The caller gets 1 for any failure here; the real status appears only in the message above.
  STATUS = 1;
}

}  // namespace korvel
