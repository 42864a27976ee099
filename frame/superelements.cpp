// Superelements: list print, store, directory and presence check.
#include "frame/superelements.h"

#include <algorithm>
#include <array>
#include <vector>

#include "foundation/messages/msg.h"
#include "foundation/text/chars.h"
#include "foundation/utility/paths_text.h"
#include "frame/fields.h"
#include "frame/resrecord.h"
#include "frame/text.h"
#include "qb/src/accessors.h"
#include "qb/src/directory.h"
#include "qb/src/jcon.h"
#include "qb/src/keylookup.h"
#include "qb/src/names.h"
#include "qb/src/records.h"
#include "qb/src/settings.h"
#include "qb/src/store.h"
#include "resfile/records/records.h"
#include "resfile/records/toolkit_read.h"
#include "modeldir/records.h"

namespace korvel {
namespace {

// Lists a results file's superelements, prints that list, stores one superelement as a record of
// SUP and looks such records up by name. SUPLST fills parallel arrays of the form SUPPRI prints,
// with fixed-length texts packed end to end in one character span. SUPPUT writes to whichever
// directory is current, while SUPDIR and SUPHIE note the current directory and switch to directory
// 1 before they search SUP. SUPHIE then goes back to the noted directory; SUPDIR does so for "GET"
// or an unknown name, whereas "SET" moves on to the superelement's own directory.
void Line(std::string_view text) {
  MSGPUT(text);
  MSGUSE(0);
}

// Entry k starts at k * len, so with len 40 entry 2 starts at offset 80. An entry that would begin
// past the end comes back empty and one that runs over the end is shortened, so a short span costs
// text but causes no read outside it.
std::string_view Entry(std::span<const char> texts, int k, int len) {
  const std::size_t at = static_cast<std::size_t>(k) * static_cast<std::size_t>(len);
  if (len <= 0 || at >= texts.size()) return {};
  return std::string_view(texts.data() + at, std::min<std::size_t>(static_cast<std::size_t>(len), texts.size() - at));
}

// The callers select directory 1 first, because SUP.NAM is resolved again on each call. They take
// JNOADR to mean that the name is not stored.
int FindSup(std::string_view NAME) { return YxFindKey(YxResolve("SUP.NAM"), NAME, 16); }

}  // namespace

void SUPLST(int& NSUP, std::span<const int32_t> HREFS, std::span<int32_t> KEYS, std::span<int32_t> TYPES,
            std::span<int32_t> INDICES, std::span<int32_t> HIE, std::span<char> TEXTS, int& STATUS, int LTEXT) {
  STATUS = 0;
  // Names the call in progress for the message in failed(). The loop sets it again on each pass
  // because the route step leaves it at "GRROUT".
  std::string_view step = "GRES73";
  std::vector<float> record(2000);
  int nw = 0;
  // Captures by reference, so the message shows step and STATUS as they stand at the moment of
  // failure. STATUS itself is not changed and reaches the caller.
  auto failed = [&] {
    MSGPUT("An error occured during the reading of Results File");
    MSGPUT("Routine SUPLST, Call to $$$$$$, Status = $$$$$");
    MSGPUT("Please contact your local VANTO representative");
    MSGCHR(step);
    MSGINT(STATUS);
    MSGUSE(0);
  };
  auto text = [&](int k) -> std::span<char> {
    const std::size_t at = static_cast<std::size_t>(k) * static_cast<std::size_t>(std::max(LTEXT, 0));
    if (LTEXT <= 0 || at >= TEXTS.size()) return {};
    return TEXTS.subspan(at, std::min<std::size_t>(static_cast<std::size_t>(LTEXT), TEXTS.size() - at));
  };
  // The shortest of the four arrays limits the indexed writes. TEXTS is left out because text()
  // checks its own bounds and gives an empty span when there is no room.
  const std::size_t room = std::min({KEYS.size(), TYPES.size(), INDICES.size(), HIE.size()});
  if (NSUP == 0) {
    // A file without a superelement hierarchy holds one superelement.
    STATUS = YxReadRecord("IDENT", 1, record, nw);
    if (!YxRecordDelivered(STATUS)) return failed();
    // A record can count as delivered under a status other than 0, so STATUS is cleared to keep 0
    // as the one sign of success.
    STATUS = 0;
    if (room < 1) return;
    KEYS[0] = 1;
    TYPES[0] = YxWordInt(record, nw, 3);
    INDICES[0] = 0;
    HIE[0] = 0;
    PadInto(text(0), "First level superelement");
    NSUP = 1;
    return;
  }
  // With NSUP 5, three references and room for four entries, n is 3. A negative NSUP gives 0 and
  // the loop does not run.
  const int n = static_cast<int>(std::min({static_cast<std::size_t>(std::max(NSUP, 0)), HREFS.size(), room}));
  int32_t defaultRef = 0;
  for (int k = 0; k < n; ++k) {
    HIE[k] = HREFS[k];
    step = "GRES73";
    STATUS = YxReadRecord("HIERARCH", HIE[k], record, nw);
    if (!YxRecordDelivered(STATUS)) return failed();
    STATUS = 0;
    TYPES[k] = YxWordInt(record, nw, 3);
    INDICES[k] = YxWordInt(record, nw, 4);
    const int parent = YxWordInt(record, nw, 7);
    KEYS[k] = k + 1;
    // The route: the position of each level among its parent's
    // subsuperelements, three characters a level, under the selection mark.
    Chars<150> line;
    step = "GRROUT";
    std::array<int32_t, 50> route{};
    int32_t levels = 0, ist = 0;
    VKTHRC(HIE[k], parent, 0, route, levels, ist);
    STATUS = ist;
    if (STATUS != 0) return failed();
    // Level l takes columns 3l to 3l + 2, so 50 levels fill the 150 characters exactly. Positions
    // 1, 2 and 12 give "  1  2 12", which the mark turns into "+ 1  2 12". The mark has to be
    // written after the route, since the first level's number covers column 0.
    for (int l = 0; l < std::min<int>(levels, 50); ++l) {
      YXRADJ(route[static_cast<std::size_t>(l)], line.span().subspan(static_cast<std::size_t>(3 * l), 3), 3);
    }
    line.data()[0] = '+';
    // The trial selection works on a copy, so HIE[k] keeps its value whatever the call does with
    // its argument. A refusal is a result here and not an error: it changes the mark and the loop
    // goes on.
    int32_t sel = HIE[k], flag = 0;
    CSEL73(sel, flag);
    if (flag != 0) {
      line.data()[0] = '-';
      STATUS = 0;
    }
    // The default superelement is selected again after every try.
    CSEL73(defaultRef, flag);
    PadInto(text(k), line.view());
  }
}

void SUPPRI(int NSUP, std::span<const int32_t> TYPES, std::span<const int32_t> INDICES, std::span<const int32_t> HIE,
            std::span<const char> TEXTS, std::span<char> FILES, int LTEXT, int LFILE) {
  Line(" ");
  for (std::string_view l : {"---------------------------------------------------------------",
                             "|         THE CONTENTS OF YOUR RESULTS FILE IS AS FOLLOWS     |",
                             "--------------------------------------------------------------|"}) {
    Line(l);
  }
  for (std::string_view l : {"|    S U P E R E L E M E N T                       | F I L E  |",
                             "|-------------------------------------------------------------|",
                             "|  Key   Type  Index  Text/Route                   |  Ref-Id  |",
                             "|-------------------------------------------------------------|"}) {
    Line(l);
  }
  const int n =
      std::min({NSUP, static_cast<int>(TYPES.size()), static_cast<int>(INDICES.size()), static_cast<int>(HIE.size())});
  for (int k = 0; k < n; ++k) {
    const std::size_t at = static_cast<std::size_t>(k) * static_cast<std::size_t>(std::max(LFILE, 0));
    if (LFILE > 0 && at < FILES.size()) {
      PadInto(FILES.subspan(at, std::min<std::size_t>(static_cast<std::size_t>(LFILE), FILES.size() - at)), "Unknown");
    }
    Chars<3> index("N/A");
    if (INDICES[k] != 0) YXRADJ(INDICES[k], index, 3);
    // The calls below fill the $ fields from left to right, so their order has to match the
    // columns: key, type, index, text, reference.
    MSGPUT("|  $$$   $$$$   $$$   $$$$$$$$$$$$$$$$$$$$$$$$$$$$ |  $$$$    |");
    MSGINT(k + 1);
    MSGINT(TYPES[k]);
    MSGCHR(index.view());
    MSGCHR(Entry(TEXTS, k, LTEXT));
    MSGINT(HIE[k]);
    MSGUSE(0);
  }
  Line("---------------------------------------------------------------");
  Line(" ");
}

void SUPPUT(std::string_view NAME, int TYP, int IDX, std::string_view TEXT, int HIE, int DDS, std::string_view DATE,
            int RIF, int& STATUS) {
  STATUS = 0;
  const YxField nam = YxResolve("SUP.NAM"), typ = YxResolve("SUP.TYP"), idx = YxResolve("SUP.IDX"),
                txt = YxResolve("SUP.TXT"), hie = YxResolve("SUP.HIE"), dds = YxResolve("SUP.DDS"),
                dat = YxResolve("SUP.DAT"), rif = YxResolve("SUP.RIF");
  // SUP.NAM alone decides whether the table exists. Another text field that does not resolve is
  // passed over by putText, and the rest of the record is still stored.
  if (!nam.ok) {
    STATUS = -1;
    return;
  }
  int iarec = JNOADR;
  QBRECN(nam.tab, iarec, STATUS);
  // A creation that reports 0 but yields no address is turned into -1, so 0 is not returned when
  // there is no record.
  if (STATUS != 0 || iarec == JNOADR) {
    if (STATUS == 0) STATUS = -1;
    return;
  }
  auto putText = [&](const YxField& h, std::string_view value) {
    if (!h.ok) return;
    Chars<72> text(value);
    // A blank text is stored as one blank: the database refuses a length 0.
    int len = std::clamp(LENTRM(value), 1, 72);
    QBFC1(JPUT, h.tab, iarec, h.fld, text, len);
  };
  auto putInt = [&](const YxField& h, int value) { YxPutInt(h, iarec, value); };
  putText(nam, NAME.substr(0, std::min<std::size_t>(NAME.size(), 16)));
  putText(txt, TEXT);
  putText(dat, DATE);
  putInt(typ, TYP);
  putInt(idx, IDX);
  putInt(hie, HIE);
  putInt(dds, DDS);
  putInt(rif, RIF);
}

void SUPDIR(std::string_view ACTION, std::string_view NAME, int& DDS, int& STATUS) {
  STATUS = 0;
  int saved = 0, ierr = 0;
  RSCURD(saved);
  RSSELD(1, ierr);
  const int iarec = FindSup(NAME);
  if (iarec == JNOADR) {
    MSGPUT("I Cannot Find Superelement $$$$$$$$$$$$$$$$");
    MSGCHR(NAME);
    MSGPUT("Please try again!. If in doubt to the superelements");
    MSGPUT("stored in your database, use : PRINT SUPERELEMENTS");
    MSGUSE(1);
    RSSELD(saved, ierr);
    STATUS = 1;
    return;
  }
  // Has to be read while directory 1 is still current, because iarec is an address in that
  // directory's SUP.
  DDS = YxGetInt(YxResolve("SUP.DDS"), iarec);
  // Only the first three characters count, and case matters: "SETUP" acts as "SET", while "set"
  // falls through to the programming error.
  const std::string_view action = ACTION.substr(0, std::min<std::size_t>(ACTION.size(), 3));
  if (action == "SET") {
    settings::kSuperelement.set(NAME);
    RSSELD(DDS, ierr);
    return;
  }
  if (action == "GET") {
    RSSELD(saved, ierr);
    return;
  }
  MSGPUT("Programming error. Sorry!");
  MSGPUT("Routine SUPDIR with a $$$ argument.");
  MSGCHR(ACTION);
  MSGPUT("Program deliberetly crashed for traceback");
  MSGPUT("Please contact your VANTO representative");
  MSGUSE(2);
  MSGSYS("SUPDIR");
}

void SUPHIE(std::string_view NAME, int& HIE, int& STATUS) {
  STATUS = 0;
  int saved = 0, ierr = 0;
  RSCURD(saved);
  RSSELD(1, ierr);
  Chars<80> name(NAME);
  // The setting is consulted only for a blank NAME. The lookup below then uses the first 16 of the
  // 80 characters.
  if (PaddedLength(NAME) == 0) settings::kSuperelement.get(name);
  const int iarec = FindSup(name.view().substr(0, 16));
  if (iarec == JNOADR) {
    STATUS = 1;
  } else {
    int32_t ref = YxGetInt(YxResolve("SUP.HIE"), iarec);
    // HIE is handed back before the selection is tried, so it is also set when the file refuses
    // the reference and STATUS becomes 1. It stays untouched only when the name is not stored.
    HIE = ref;
    int32_t flag = 0;
    CSEL73(ref, flag);
    if (flag != 0) STATUS = 1;
  }
  RSSELD(saved, ierr);
}

void YXNSUP(int& STATUS) {
  int unit = 0, dir = 0;
  QBCURD(unit, dir);
  STATUS = 0;
  if (dir != 1) return;
  STATUS = 1;
  MSGPUT(" ");
  MSGPUT("WARNING - This database does not contain any superelements.");
  MSGPUT("Use commands FILE OPEN and FILE TRANSFER to read .VKB file.");
  MSGPUT(" ");
  MSGUSE(2);
}

}  // namespace korvel
