/*
 * Runs the dialogs that create, change and delete wave spreading functions, one dialog step per
 * action code. Filling steps put defaults or stored values into the fields; the accept step reads
 * the fields back, checks them and then writes the function row. STATUS passes through each step,
 * and ZuFailed is asked after the dialog calls so that a failure ends the step. The one thing
 * remembered between calls is a flag that an accepted delete leaves for the name list refilled
 * after it.
 */
#include "envfat/spreading.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "envfat/earthquake.h"
#include "envfat/funcmd.h"
#include "envfat/funtab.h"
#include "envfat/nint.h"
#include "envfat/wavestat.h"
#include "foundation/messages/msg.h"
#include "foundation/numerics/value_limits.h"
#include "foundation/numerics/constants.h"
#include "foundation/state/module_state.h"
#include "foundation/text/chars.h"
#include "foundation/text/padded.h"
#include "qb/src/accessors.h"
#include "qb/src/fieldname.h"
#include "qb/src/jcon.h"
#include "qb/src/names.h"
#include "qb/src/records.h"
#include "ui/xs.h"

namespace korvel {
namespace {

constexpr int kMaxNames = 1000;
constexpr int kMaxDirections = 360;
constexpr int kMaxRead = 201;
// The order matters: KEYMAT's 1-based result is used directly as the type number in Accept, 1 for
// the cosine power and 2 for the table.
constexpr std::array<std::string_view, 2> kTypes{"Cosine Power", "User Defined"};

// Whether the last command deleted the spreading function.
struct SpreadingState {
  // Set at the end of an accepted delete; cleared by the next name fill that finds no spreading
  // function left, or by ResetSpreadingState.
  bool justDeleted = false;
};
bool& JustDeleted() { return ModuleState<SpreadingState, Lifetime::Model, ResetLayer::Environment>::Get().justDeleted; }

using Fun = ZuFunIds;

// Reads one value of FUN.PAR into a variable that starts at 0; the count read is not examined.
float Parameter(const Fun& f, int iarec) {
  std::array<float, 1> p{0.0f};
  int nval = 0;
  QBFRA1(JGET, f.tab, iarec, f.par, p, 1, nval);
  return p[0];
}

// The names lie end to end in slots of 8 characters, so 3 names use the first 24 characters. With
// no names, the caller chooses between an undefined field and an empty list.
void PutSpreadingNames(int& STATUS, bool undefinedWhenNone) {
  std::string names(kMaxNames * 8, ' ');
  int n = 0;
  ZUFLNA("FUN.NAM", "WAV-SPR", kMaxNames, n, names, 8);
  int nput = 0;
  if (n == 0 && undefinedWhenNone) {
    XSPUND("Name", STATUS);
  } else {
    XSPTVC("Name", std::string_view(names).substr(0, static_cast<size_t>(8 * n)), n, nput, STATUS, 8);
  }
  ZuFailed(STATUS);
}

// Each put runs only while STATUS is still 0, so the first failure is the one ZuFailed sees at the
// end.
void Defaults(int& STATUS) {
  XSPALT("Type", "Cosine Power", STATUS);
  if (STATUS == 0) XSPINT("Power", 2, STATUS);
  for (std::string_view ident : {"Descr", "Dir", "Weight"}) {
    if (STATUS == 0) XSPUND(ident, STATUS);
  }
  ZuFailed(STATUS);
}

// Fills the change dialog from the stored row. The fields that do not belong to the stored type
// are set undefined, so values of a function shown earlier do not stay behind.
void Load(int& STATUS) {
  Chars<8> name;
  XSGTXT("Name", name.span(), STATUS);
  if (ZuFailed(STATUS)) return;
  const Fun f = ZuResolveFunIds();
  const int iarec = ZuFindFun(name.view());
  if (iarec == JNOADR) {
    MSGPUT("Wave spreading function $$$$$$$$ does not exist");
    MSGCHR(name.view());
    MSGUSE(2);
    STATUS = 1;
    return;
  }
  const std::string type = ZuFunTypeOf(f, iarec);
  // The power for a cosine function, the number of directions for a table.
  const float par = Parameter(f, iarec);
  const std::string_view t = PaddedTrim(type);
  if (t == "WAV-SPR-COS") {
    XSPALT("Type", "Cosine Power", STATUS);
    if (STATUS == 0) XSPINT("Power", ZuNint(par), STATUS);
    if (STATUS == 0) XSPUND("Dir", STATUS);
    if (STATUS == 0) XSPUND("Weight", STATUS);
  } else if (t == "WAV-SPR-USER") {
    XSPALT("Type", "User Defined", STATUS);
    if (STATUS == 0) XSPUND("Power", STATUS);
    std::vector<float> dir(kMaxRead), weight(kMaxRead);
    int got = 0, st = 0;
    ZUGFUA(name.view(), got, dir, weight, st);
    // The stored count is limited to the values actually read: a count of 12 with 10 values read
    // shows 10.
    const int n = std::clamp(ZuNint(par), 0, got);
    // Stored directions are in radians and the dialog shows degrees; Accept converts the other
    // way.
    for (int k = 0; k < n; ++k) dir[static_cast<size_t>(k)] *= 180.0f / kSinglePi;
    int nput = 0;
    if (STATUS == 0) XSPRVC("Dir", dir, n, nput, STATUS);
    if (STATUS == 0) XSPRVC("Weight", weight, n, nput, STATUS);
  } else {
    ZuReportFunctionExists(name.view(), type);
    STATUS = 1;
    return;
  }
  if (ZuFailed(STATUS)) return;
  // The text is three lines of 72 characters; the dialog has room for the first.
  std::string txt(216, ' ');
  int nval = 3, nch = 72;
  QBFCA1(JGET, f.tab, iarec, f.txt, std::span<char>(txt), 3, nval, nch, 72);
  XSPTXT("Descr", txt.substr(0, 72), STATUS);
  ZuFailed(STATUS);
}

// Refuses a name as soon as it is entered if a function of whatever type already has it, since the
// lookup goes by name alone. A free name leaves STATUS at 0.
void NameCheck(int& STATUS) {
  Chars<8> name;
  XSGTXT("Name", name.span(), STATUS);
  if (ZuFailed(STATUS)) return;
  const int iarec = ZuFindFun(name.view());
  if (iarec == JNOADR) return;
  ZuReportFunctionExists(name.view(), ZuFunTypeOf(ZuResolveFunIds(), iarec));
  STATUS = 1;
}

// Stores the dialog for both create and change. The order is get, check, find or make the row,
// write; keep new checks ahead of ZuNewFunctionRow, or a refused create leaves a row behind.
void Accept(bool create, int& STATUS) {
  Chars<8> name;
  Chars<72> descr;
  Chars<20> choice;
  XSGTXT("Name", name.span(), STATUS);
  if (ZuFailed(STATUS)) return;
  XSGTXT("Descr", descr.span(), STATUS);
  // A description left undefined is a blank one.
  if (STATUS == 1) STATUS = 0;
  if (ZuFailed(STATUS)) return;
  XSGALT("Type", choice.span(), STATUS);
  if (ZuFailed(STATUS)) return;
  const int type = KEYMAT(choice.view(), kTypes, 2);
  if (type < 1) {
    STATUS = 1;
    return;
  }
  // The values are got before anything is written: a failed get leaves the
  // function as it was.
  int32_t power = 0;
  std::vector<float> dir(kMaxDirections), weight(kMaxDirections);
  int32_t ndir = 0, n = 0;
  if (type == 1) {
    XSGINT("Power", power, STATUS);
    if (ZuFailed(STATUS)) return;
  } else {
    XSGRVC("Dir", dir, kMaxDirections, ndir, STATUS);
    // An undefined field counts as an empty list. Status -3 is cleared and the values that were
    // got are used.
    if (STATUS == 1) STATUS = 0, ndir = 0;
    if (STATUS == -3) STATUS = 0;
    if (ZuFailed(STATUS)) return;
    XSGRVC("Weight", weight, kMaxDirections, n, STATUS);
    if (STATUS == 1) STATUS = 0, n = 0;
    if (STATUS == -3) STATUS = 0;
    if (ZuFailed(STATUS)) return;
    // The number of weights decides the number of pairs. With 5 directions and 3 weights, the last
    // 2 directions are dropped.
    n = std::clamp(n, 0, kMaxDirections);
    // Directions missing behind the weights count as 0 degrees.
    for (int k = std::max(ndir, 0); k < n; ++k) dir[static_cast<size_t>(k)] = 0.0f;
    const auto first = [n](const std::vector<float>& v) {
      return std::span<const float>(v.data(), static_cast<size_t>(n));
    };
    // Looks at the n pairs that will be stored, not at the unused rest of the lists.
    if (!ValuesUsable({{"a direction", first(dir)}, {"a weight", first(weight)}})) {
      MSGPUT("The wave spreading function is not stored");
      MSGUSE(2);
      STATUS = 1;
      return;
    }
  }
  const Fun f = ZuResolveFunIds();
  int iarec = ZuFindFun(name.view());
  if (create && iarec != JNOADR) {
    STATUS = 1;
    return;
  }
  // A change of a name that has no function has nothing to write over.
  if (!create && iarec == JNOADR) {
    MSGPUT("Wave spreading function $$$$$$$$ does not exist");
    MSGCHR(name.view());
    MSGUSE(2);
    STATUS = 1;
    return;
  }
  // An empty table is refused. On a change the existing function is deleted as well; on a create
  // no row has been made yet.
  if (type == 2 && n == 0) {
    MSGPUT("No wave directions specified");
    MSGPUT("The wave spreading function is not stored");
    MSGUSE(2);
    if (!create) QBDELR(f.tab, iarec);
    STATUS = 1;
    return;
  }
  if (create) {
    iarec = ZuNewFunctionRow(f, name.view());
    if (iarec == JNOADR) {
      STATUS = 1;
      return;
    }
  }
  ZuWriteFunTexts(f, iarec, descr.view(), "Wave direction");
  float par = static_cast<float>(power);
  std::string_view word = "WAV-SPR-COS";
  if (type == 2) {
    std::vector<int32_t> perm(static_cast<size_t>(n));
    // Sorts the pairs by direction, moving each weight with its direction, because the stored
    // table must ascend. Converting to radians afterwards keeps that order.
    ZUSRTF(1, n, dir, weight, perm);
    for (int k = 0; k < n; ++k) dir[static_cast<size_t>(k)] *= kSinglePi / 180.0f;
    int st = 0;
    ZUPFUA(name.view(), n, dir, weight, st);
    word = "WAV-SPR-USER";
    // The count goes into FUN.PAR, where Load reads it back to know how many pairs to show.
    par = static_cast<float>(n);
  }
  ZuWriteFunTypeAndPar(f, iarec, word, par);
}

}  // namespace

void ZUCWSF(std::string_view ACTION, int& STATUS) {
  STATUS = 0;
  const std::string_view code = PaddedTrim(ACTION);
  if (code == "Cre+WSF+Upd" || code == "Cha+WSF+Upd") {
    Defaults(STATUS);
  } else if (code == "Cha+WSF+Nam+Fil") {
    // With no functions stored, the change dialog gets an empty name list, while the delete dialog
    // sets the field undefined.
    PutSpreadingNames(STATUS, false);
  } else if (code == "Cha+WSF+Nam+Upd") {
    Load(STATUS);
  } else if (code == "Cre+WSF+Nam+Acc") {
    NameCheck(STATUS);
  } else if (code == "Cre+WSF+Acc" || code == "Cha+WSF+Acc") {
    // The first three letters separate the two codes accepted here, so "Cre" selects create and
    // "Cha" change.
    Accept(code.substr(0, 3) == "Cre", STATUS);
  } else {
    ZuIllegalAction("ZUCWSF", ACTION);
    STATUS = 1;
  }
}

void ZUDLSP(std::string_view ACTION, int& STATUS) {
  STATUS = 0;
  const std::string_view code = PaddedTrim(ACTION);
  if (code == "Del+Spr+Upd") {
    XSPUND("Name", STATUS);
    ZuFailed(STATUS);
  } else if (code == "Del+Spr+Nam+Fil") {
    if (ZUEXIS("FUN.NAM", "WAV-SPR", " ")) {
      PutSpreadingNames(STATUS, true);
      return;
    }
    XSPUND("Name", STATUS);
    // After the last function has been deleted, the refill finds nothing to list. The flag
    // suppresses the message for that one refill; the next one reports it.
    if (JustDeleted()) {
      JustDeleted() = false;
      STATUS = 0;
      return;
    }
    MSGPUT("No wave spreading function");
    MSGADD(1, "exist, thus none can be deleted.");
    MSGUSE(1);
    STATUS = 1;
  } else if (code == "Del+Spr+Acc") {
    std::string names(kMaxNames * 8, ' ');
    int32_t got = 0;
    XSGTVC("Name", names, kMaxNames, got, STATUS, 8);
    if (STATUS == 1) STATUS = 0, got = 0;
    if (STATUS == -3) STATUS = 0;
    if (ZuFailed(STATUS)) return;
    const Fun f = ZuResolveFunIds();
    for (int i = 0; i < got; ++i) {
      // Name i starts at character 8 * i, so the third name takes characters 16 to 23. The
      // trailing blanks of a short name stay in the lookup.
      const std::string name = names.substr(static_cast<size_t>(8 * i), 8);
      const int iarec = ZuFindFun(name);
      // Only spreading functions: another function's name typed into the
      // dialog is left alone.
      if (iarec == JNOADR || ZuFunTypeOf(f, iarec).substr(0, 7) != "WAV-SPR") continue;
      QBDELR(f.tab, iarec);
    }
    JustDeleted() = true;
  } else {
    ZuIllegalAction("ZUDLSP", ACTION);
    STATUS = 1;
  }
}

void ResetSpreadingState() { ModuleState<SpreadingState, Lifetime::Model, ResetLayer::Environment>::Reset(); }

}  // namespace korvel
