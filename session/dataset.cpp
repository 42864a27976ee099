// The current data set or body.
#include "session/dataset.h"

#include <string>
#include <vector>

#include "foundation/messages/msg.h"
#include "foundation/text/chars.h"
#include "foundation/text/str_ascii.h"
#include "frame/fields.h"
#include "qb/src/accessors.h"
#include "qb/src/fieldname.h"
#include "qb/src/jcon.h"
#include "qb/src/keylookup.h"
#include "qb/src/records.h"
#include "qb/src/settings.h"
#include "qb/src/store.h"
#include "resfile/records/records.h"
#include "modeldir/records.h"
#include "ui/xs.h"

namespace korvel {
namespace {

constexpr int kNameLength = 16;
constexpr int kMaxDataSets = 2000;
constexpr std::string_view kCommon = "COMMON";

void Select(int dir) {
  int status = 0;
  RSSELD(dir, status);
}

std::string NameOf(const YxField& name, int iarec) {
  Chars<kNameLength> text;
  int n = kNameLength;
  QBFC1(JGET, name.tab, iarec, name.fld, text.span(), n);
  return text.str();
}

// The name of directory DIR's data set or body; DIR 1 is "COMMON". Leaves
// directory DIR current.
std::string CurrentName(int dir) {
  if (dir <= 1) return std::string(kCommon);
  Select(1);
  std::string name;
  const YxField nam = YxResolve("SUP.NAM");
  const YxField dds = YxResolve("SUP.DDS");
  if (nam.ok) {
    // The superelement whose record names this directory. Taking the
    // (DIR - 1)-th name in name order instead would name another one
    // whenever superelements were not transferred in name order.
    int iarec = JNOADR;
    for (;;) {
      QBADAD(nam.tab, JALLNX, iarec);
      if (iarec == JNOADR || YxGetInt(dds, iarec, 0) == dir) break;
    }
    if (iarec == JNOADR) QBADIX(nam.tab, nam.fld, JNONE, dir - 1, iarec);
    if (iarec != JNOADR) name = NameOf(nam, iarec);
  }
  Select(dir);
  return name;
}

void StoreBodyName(std::string_view name) {
  if (settings::kBodyName.exists()) {
    settings::kBodyName.set(name);
  } else {
    int ierr = 0;
    settings::kBodyName.define(name, "     ", ierr);
  }
}

void Fill(int dir, int& STATUS) {
  Select(1);
  std::vector<std::string> names;
  const YxField nam = YxResolve("SUP.NAM");
  if (nam.ok) {
    for (int iarec = JNOADR;;) {
      QBADAD(nam.tab, JALLNX, iarec);
      if (iarec == JNOADR || names.size() == kMaxDataSets) break;
      names.push_back(NameOf(nam, iarec));
    }
  }
  Select(dir);
  if (names.empty()) {
    MSGPUT("System error occured in S/R KVSELF");
    MSGPUT("No data sets or bodies exists");
    MSGPUT("Program execution terminated");
    MSGSYS("KVSELF");
  }
  std::string texts;
  for (const std::string& n : names) texts += std::string(Chars<kNameLength>(n).view());
  int32_t nput = 0;
  int xs = 0;
  XSPTVC("Name", texts, static_cast<int32_t>(names.size()), nput, xs, kNameLength);
  if (xs != 0) STATUS = 1;
}

void Accept(int dir, const std::string& oldName, int& STATUS) {
  Select(1);
  Chars<kNameLength> typed;
  int xs = 0;
  XSGTXT("Name", typed.span(), xs);
  if (xs != 0) {
    STATUS = 1;
    Select(dir);
    return;
  }
  const std::string name = UpperAscii(typed.view());
  const YxField nam = YxResolve("SUP.NAM");
  int pos = 0, iarec = JNOADR;
  if (nam.ok) QBKCH1(nam.tab, nam.fld, name, pos, iarec);
  if (iarec == JNOADR) {
    // The dialog's list offers only existing names, but a command file or
    // a typed name may hold any: answer it instead of using no record.
    MSGPUT("No data set or body with the name:");
    MSGADD(1, PaddedTrim(name));
    MSGUSE(1);
    STATUS = 1;
    Select(dir);
    return;
  }
  const int32_t target = YxGetInt(YxResolve("SUP.DDS"), iarec, 0);
  int32_t hierarchy = YxGetInt(YxResolve("SUP.HIE"), iarec, 0);
  int status = 0;
  RSSELD(target, status);
  if (status != 0) {
    STATUS = 1;
    Select(dir);
    return;
  }
  StoreBodyName(name);
  int32_t ierr = 0;
  CSEL73(hierarchy, ierr);
  MSGPUT("Current data set or body changed from");
  MSGPUT("$$$$$$$$$$$$$$$$  to  $$$$$$$$$$$$$$$$");
  MSGCHR(oldName);
  MSGCHR(name);
  MSGUSE(0);
  if (ierr != 0) {
    // The directory is changed; the results file did not follow. Say so
    // rather than report a complete change.
    MSGPUT("Superelement $$$$$$$$$$ is not selected on the results file. Status: $$$$$");
    MSGINT(hierarchy);
    MSGINT(ierr);
    MSGUSE(1);
    STATUS = 1;
  }
}

}  // namespace

void KVSELF(std::string_view ACTION, int& STATUS) {
  STATUS = 0;
  int dir = 0;
  RSCURD(dir);
  const std::string current = CurrentName(dir);
  if (XSTEST("UPD", ACTION) != 0) {
    int xs = 0;
    XSPTXT("Name", current, xs);
    if (xs != 0) STATUS = 1;
  } else if (XSTEST("FIL", ACTION) != 0) {
    Fill(dir, STATUS);
  } else if (XSTEST("ACC", ACTION) != 0) {
    Accept(dir, current, STATUS);
  } else {
    MSGPUT("Callback to S/R KVSELF is illegal. Action code:");
    MSGPUT(ACTION);
    MSGUSE(5);
    STATUS = 1;
  }
}

}  // namespace korvel
