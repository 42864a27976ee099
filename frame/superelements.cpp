// Superelements: list print, store, directory and presence check.
#include "frame/superelements.h"

#include <algorithm>

#include "foundation/messages/msg.h"
#include "foundation/text/chars.h"
#include "foundation/utility/paths_text.h"
#include "frame/text.h"
#include "qb/src/accessors.h"
#include "qb/src/directory.h"
#include "qb/src/jcon.h"
#include "qb/src/keylookup.h"
#include "qb/src/names.h"
#include "qb/src/records.h"
#include "qb/src/store.h"
#include "resfile/records/records.h"
#include "session/base/records.h"

namespace korvel {
namespace {

struct Handle {
  int tab = 0, fld = 0;
  bool ok = false;
};

Handle Resolve(std::string_view name) {
  Handle h;
  int kind = 0, ierr = 0;
  QBGTID(name, h.tab, h.fld, kind, ierr);
  h.ok = ierr == 0 && h.tab > 0 && h.fld > 0;
  return h;
}

void Line(std::string_view text) {
  MSGPUT(text);
  MSGUSE(0);
}

std::string_view Entry(std::span<const char> texts, int k, int len) {
  const std::size_t at = static_cast<std::size_t>(k) * static_cast<std::size_t>(len);
  if (len <= 0 || at >= texts.size()) return {};
  return std::string_view(texts.data() + at, std::min<std::size_t>(static_cast<std::size_t>(len), texts.size() - at));
}

int FindSup(std::string_view NAME) {
  const Handle nam = Resolve("SUP.NAM");
  if (!nam.ok) return JNOADR;
  const Chars<16> key(NAME);
  int pos = 0, iarec = JNOADR;
  QBKCH1(nam.tab, nam.fld, key.view(), pos, iarec);
  return iarec;
}

}  // namespace

void SUPPRI(int NSUP, std::span<const int32_t> TYPES, std::span<const int32_t> INDICES,
            std::span<const int32_t> HIE, std::span<const char> TEXTS, std::span<char> FILES, int LTEXT, int LFILE) {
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
  const int n = std::min({NSUP, static_cast<int>(TYPES.size()), static_cast<int>(INDICES.size()),
                          static_cast<int>(HIE.size())});
  for (int k = 0; k < n; ++k) {
    const std::size_t at = static_cast<std::size_t>(k) * static_cast<std::size_t>(std::max(LFILE, 0));
    if (LFILE > 0 && at < FILES.size()) {
      PadInto(FILES.subspan(at, std::min<std::size_t>(static_cast<std::size_t>(LFILE), FILES.size() - at)),
              "Unknown");
    }
    Chars<3> index("N/A");
    if (INDICES[k] != 0) YXRADJ(INDICES[k], index, 3);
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

void SUPPUT(std::string_view NAME, int TYP, int IDX, std::string_view TEXT, int HIE, int DDS,
            std::string_view DATE, int RIF, int& STATUS) {
  STATUS = 0;
  const Handle nam = Resolve("SUP.NAM"), typ = Resolve("SUP.TYP"), idx = Resolve("SUP.IDX"),
               txt = Resolve("SUP.TXT"), hie = Resolve("SUP.HIE"), dds = Resolve("SUP.DDS"),
               dat = Resolve("SUP.DAT"), rif = Resolve("SUP.RIF");
  if (!nam.ok) {
    STATUS = -1;
    return;
  }
  int iarec = JNOADR;
  QBRECN(nam.tab, iarec, STATUS);
  if (STATUS != 0 || iarec == JNOADR) {
    if (STATUS == 0) STATUS = -1;
    return;
  }
  auto putText = [&](const Handle& h, std::string_view value) {
    if (!h.ok) return;
    Chars<72> text(value);
    // A blank text is stored as one blank: the database refuses a length 0.
    int len = std::clamp(LENTRM(value), 1, 72);
    QBFC1(JPUT, h.tab, iarec, h.fld, text, len);
  };
  auto putInt = [&](const Handle& h, int value) {
    if (!h.ok) return;
    int32_t v = value;
    QBFI1(JPUT, h.tab, iarec, h.fld, v);
  };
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
  const Handle dds = Resolve("SUP.DDS");
  int32_t dir = 0;
  if (dds.ok) QBFI1(JGET, dds.tab, iarec, dds.fld, dir);
  DDS = dir;
  const std::string_view action = ACTION.substr(0, std::min<std::size_t>(ACTION.size(), 3));
  if (action == "SET") {
    HBCHTC("SUPERELEMENT", NAME);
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
  if (PaddedLength(NAME) == 0) HBGETC("SUPERELEMENT", name);
  const int iarec = FindSup(name.view().substr(0, 16));
  if (iarec == JNOADR) {
    STATUS = 1;
  } else {
    const Handle hie = Resolve("SUP.HIE");
    int32_t ref = 0;
    if (hie.ok) QBFI1(JGET, hie.tab, iarec, hie.fld, ref);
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
