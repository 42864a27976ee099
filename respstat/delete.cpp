// KCDELF, the DELETE callback of the response-statistics module, RSDELF,
// which removes an object with its control row and data rows, KCLSTF, the
// fill of the shared list "FroudeList", and VERSION_5, the module's version.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "envfat/lists.h"
#include "envfat/names.h"
#include "foundation/messages/msg.h"
#include "foundation/state/module_state.h"
#include "foundation/text/chars.h"
#include "foundation/text/padded.h"
#include "modeldir/records.h"
#include "qb/src/jcon.h"
#include "qb/src/records.h"
#include "qb/src/settings.h"
#include "qb/src/store.h"
#include "respstat/accessors.h"
#include "respstat/callbacks.h"
#include "respstat/callbacks_internal.h"
#include "respstat/fields.h"
#include "respstat/rows.h"
#include "respstat/startup.h"
#include "ui/xs.h"

namespace korvel {
namespace {

using respstat::Fld;

// ---- RSDELF ---------------------------------------------------------------

struct DeleteKind {
  // With prefix set this has to be exactly seven characters long, since the caller's type is cut
  // to seven before the two are compared.
  std::string_view type;                             // the delete type, or the first seven characters
  bool prefix;                                       // matched by its first seven characters
  std::string_view nameField, listField, dataField;  // blank: no data rows
};
// RESPONSE and SLAMMING share the same three fields, so RSDELF removes both in the same way; the
// distinction matters only to callers. A prefix row also takes longer types: "RES-VAR-2" is cut to
// "RES-VAR" and matches the last row, while "FAT-CALC-2" matches nothing.
constexpr DeleteKind kDeleteKinds[] = {
    {"RESPONSE", false, "LTC.NAM", "LTC.LTD", "LTD.PAR"},
    {"SLAMMING", false, "LTC.NAM", "LTC.LTD", "LTD.PAR"},
    {"RES-SPC-CROSS", false, "FUN.NAM", "", ""},
    {"RES-SPC-AUTO", false, "FUN.NAM", "", ""},
    {"SHO-TRM-RESP", false, "FUN.NAM", "", ""},
    {"SPEC-POINT", false, "SPP.NAM", "", ""},
    {"WORK-ANALY", false, "WAC.NAM", "WAC.WAD", "WAD.WAM"},
    {"FAT-CALC", false, "FAC.NAM", "FAC.FAD", "FAD.PDM"},
    {"WAV-SPC", true, "FUN.NAM", "", ""},
    {"RES-VAR", true, "TRC.NAM", "TRC.TFD", "TRD.FRQ"},
};

// Blanks around the type do not count. The pointer returned is into the constant table, so it
// stays valid and must not be freed; nullptr means that no row matches.
const DeleteKind* FindDeleteKind(std::string_view type) {
  const std::string_view t = PaddedTrim(type);
  for (const DeleteKind& k : kDeleteKinds) {
    if (k.prefix ? t.substr(0, std::min<std::size_t>(t.size(), 7)) == k.type : t == k.type) return &k;
  }
  return nullptr;
}

}  // namespace

// Works in the directory current on entry, which the caller must have selected. STATUS is 0 when
// the object was found and its deletion carried out, 1 when the fields or the name are not found,
// and -1 for an unknown type. Only the last gives a message here; KCDELF words its own from
// STATUS.
void RSDELF(std::string_view NAME, std::string_view TYPE, int& STATUS) {
  STATUS = 0;
  const DeleteKind* kind = FindDeleteKind(TYPE);
  if (kind == nullptr) {
    MSGPUT("RSDELF called with illegal type: " + std::string(PaddedTrim(TYPE)));
    MSGUSE(5);
    STATUS = -1;
    return;
  }
  // The handles of each kind are kept per directory under a name of their own.
  const std::string routine = "RSDELF " + std::string(kind->nameField);
  // Only kinds with a list field get three handles. For the others f holds f[0] alone, so f[1] and
  // f[2] may be touched only under the listField test further down.
  const std::span<const Fld> f = kind->listField.empty()
                                     ? respstat::Fields(routine, {kind->nameField})
                                     : respstat::Fields(routine, {kind->nameField, kind->listField, kind->dataField});
  if (f.empty()) {
    STATUS = 1;
    return;
  }
  const std::string_view name = NAME.substr(0, std::min<std::size_t>(NAME.size(), 8));
  const int rec = respstat::FindKey(f[0], name, 8);
  if (rec < 0) {
    STATUS = 1;
    return;
  }
  // The data rows go first because their addresses are held in the control row: once that is
  // deleted, nothing here could find them any more.
  if (!kind->listField.empty()) {
    const int n = respstat::Count(f[1], rec);
    for (const int32_t address : respstat::Ints(f[1], rec, n)) {
      // Entries of zero or below are skipped as holding no data row: a list of 12, 0, 15 deletes
      // rows 12 and 15.
      if (address > 0) QBDELR(f[2].tab, address);
    }
  }
  QBDELR(f[0].tab, rec);
}

namespace {

// ---- KCDELF ---------------------------------------------------------------

struct ObjectKind {
  // Looked for anywhere inside the action code, case and all, so a word may not also occur by
  // chance in another kind's actions.
  std::string_view word;
  std::string_view field;
  std::string_view listType;
  std::string_view title;
  // Passed to RSDELF, so it must match a row of kDeleteKinds; otherwise every deletion of this
  // kind ends in "Cannot delete".
  std::string_view deleteType;
  // KCDELF selects directory 1 before it lists or deletes such objects.
  bool common;
  int nameOption;  // RGENAM option of numbered objects, 0 none
};
// The first word found wins, so the order matters: an action with "LTR+RVa" also contains "RVa",
// and would be taken for an ordinary response variable if that row stood above the L-T-R one.
constexpr ObjectKind kObjectKinds[] = {
    {"LTR+RVa", "LTC.NAM", "RESPONSE", "L-T-R Response Variable", "RESPONSE", false, 0},
    {"LTR+Sla", "LTC.NAM", "SLAMMING", "L-T-R Slamming", "SLAMMING", false, 0},
    {"RCS", "FUN.NAM", "RES-SPC-CROSS", "Response Co Spectrum", "RES-SPC-CROSS", false, 4},
    {"RSp", "FUN.NAM", "RES-SPC-AUTO", "Response Spectrum", "RES-SPC-AUTO", false, 5},
    {"RVa", "TRC.NAM", "RES-VAR", "Response Variable", "RES-VAR", false, 0},
    {"STR", "FUN.NAM", "SHO-TRM-RESP", "Short Term Response", "SHO-TRM-RESP", false, 6},
    {"SPP", "SPP.NAM", "", "Specific Point", "SPEC-POINT", true, 0},
    {"WSP", "FUN.NAM", "WAV-SPC", "Wave Spectrum", "WAV-SPC", true, 0},
    {"Wor", "WAC.NAM", "", "Workability Analysis", "WORK-ANALY", false, 0},
    {"LTF", "FAC.NAM", "", "Long Term Fatigue", "FAT-CALC", false, 0},
};

// Sizes the buffer for chosen names in Accept and is the limit given to XSGTVC; the two must stay
// equal.
constexpr int kMaxChosenNames = 72;

struct DeleteState {
  // Set when Accept has gone through its deletions. The next Fill that finds an empty list clears
  // it and returns quietly with STATUS 0, so that deleting the last object is not followed by a
  // message that none exist.
  bool justDeleted = false;
};
DeleteState& State() { return ModuleState<DeleteState, Lifetime::Model, ResetLayer::Session>::Get(); }

void Fill(const ObjectKind& kind, std::string_view ident, int& STATUS) {
  // One flat buffer of fixed-width names: name i starts at i * kRsNameLength, with no terminator
  // between them.
  std::vector<char> names(static_cast<std::size_t>(kRsMaxNames) * kRsNameLength, ' ');
  int n = 0;
  LSTRVA(kind.field, kind.listType, kRsMaxNames, n, names, kRsNameLength);
  int st = 0;
  if (n == 0) {
    XSPUND(ident, st);
    if (State().justDeleted) {
      State().justDeleted = false;
      return;
    }
    MSGPUT("No " + std::string(kind.title) + " exist, thus none can be deleted.");
    MSGUSE(1);
    STATUS = 1;
    return;
  }
  int32_t nput = 0;
  if (ident == "Name") {
    XSPTVC(ident, std::string_view(names.data(), static_cast<std::size_t>(n) * kRsNameLength), n, nput, st,
           kRsNameLength);
  } else {
    std::vector<int32_t> numbers;
    for (int i = 0; i < n; ++i) {
      int number = 0, rs = 0;
      RGENUM(std::string_view(names.data() + static_cast<std::size_t>(i) * kRsNameLength, kRsNameLength), number, rs);
      // A name that RGENUM cannot turn into a number is left out, so the list shown may be shorter
      // than n.
      if (rs == 0) numbers.push_back(number);
    }
    XSPIVC(ident, numbers, static_cast<int32_t>(numbers.size()), nput, st);
  }
  if (st != 0) STATUS = 1;
}

// Gathers the choice as names first, whichever way the user picked, and then deletes one by one. A
// failed deletion is told in its message and the loop goes on; STATUS is set only when the choice
// itself cannot be read, converted or is empty.
void Accept(const ObjectKind& kind, std::string_view ident, int& STATUS) {
  std::vector<std::string> chosen;
  std::vector<int32_t> numbers;
  int st = 0;
  int32_t n = 0;
  // A list with nothing chosen holds no value.
  const bool none = XSTEST("UND", ident) != 0;
  if (ident == "Name" && !none) {
    std::vector<char> buf(static_cast<std::size_t>(kMaxChosenNames) * kRsNameLength, ' ');
    XSGTVC(ident, buf, kMaxChosenNames, n, st, kRsNameLength);
    if (st != 0) {
      STATUS = 1;
      return;
    }
    for (int i = 0; i < n; ++i) {
      chosen.emplace_back(std::string_view(buf.data() + static_cast<std::size_t>(i) * kRsNameLength, kRsNameLength));
    }
  } else if (ident != "Name") {
    // Without an option for RGENAM a number cannot be turned back into a name, so such kinds can
    // be deleted by name only.
    if (kind.nameOption == 0) {
      MSGPUT("PROGRAMMING ERROR: KCDELF does not know which");
      MSGPUT("integer OPT value to pass to RGENAM when");
      MSGPUT("deleting:");
      MSGADD(1, kind.title);
      MSGUSE(5);
      STATUS = 1;
      return;
    }
    // Sized to the full room for the read and cut back to the n values received. With nothing
    // chosen n is still 0, the list becomes empty and the "has been selected" message below
    // answers.
    numbers.resize(static_cast<std::size_t>(kRsMaxNames));
    if (!none) XSGIVC(ident, numbers, kRsMaxNames, n, st);
    if (st != 0) {
      STATUS = 1;
      return;
    }
    numbers.resize(static_cast<std::size_t>(n));
    // All numbers are converted before the first deletion, so one that fails leaves every object
    // in place. It also keeps chosen[i] and numbers[i] in step, which the messages below rely on.
    for (const int32_t number : numbers) {
      Chars<8> name;
      int rs = 0;
      RGENAM(kind.nameOption, number, name.span(), rs);
      if (rs != 0) {
        STATUS = 1;
        return;
      }
      chosen.emplace_back(name.view());
    }
  }
  if (chosen.empty()) {
    MSGPUT("No " + std::string(kind.title) + " has been selected");
    MSGPUT("");
    MSGUSE(2);
    XSNTRY(1);
    STATUS = 1;
    return;
  }
  for (std::size_t i = 0; i < chosen.size(); ++i) {
    int rs = 0;
    RSDELF(chosen[i], kind.deleteType, rs);
    std::string field;
    if (ident == "Name") {
      field = std::string(Chars<8>(PaddedTrim(chosen[i])).view());
    } else {
      std::array<char, 8> digits{};
      int used = 0;
      ITOCHR(numbers[i], "R", digits, 8, used);
      field.assign(digits.data(), digits.size());
    }
    MSGPUT(std::string(rs == 0 ? "Deleted" : "Cannot delete") + " " + std::string(kind.title) + ": " + field);
    MSGUSE(0);
  }
  State().justDeleted = true;
}

}  // namespace

// The action carries a step (UPD, FIL or ACC) and, for the last two, the word of an object kind.
// The directory selected on entry comes back on every return through the scoped object.
void KCDELF(std::string_view ACTION, int& STATUS) {
  STATUS = 0;
  const ScopedDirectory kept;
  const std::string_view code = rscb::ActionTrimmed(ACTION);
  const std::string_view ident = XSTEST("IDENT", "Name") != 0 ? "Name" : "Numb";
  // Handled before the kind is looked up, so an update action needs no kind word.
  if (XSTEST("UPD", code) != 0) {
    int st = 0;
    XSPUND(ident, st);
    if (st != 0) STATUS = 1;
    return;
  }
  const ObjectKind* kind = nullptr;
  for (const ObjectKind& k : kObjectKinds) {
    if (code.find(k.word) != std::string_view::npos) {
      kind = &k;
      break;
    }
  }
  // An unknown kind is only reported: STATUS stays 0.
  if (kind == nullptr) {
    MSGPUT("The delete action: " + std::string(code) + " is not implemented.");
    MSGUSE(1);
    return;
  }
  if (kind->common) {
    int st = 0;
    RSSELD(1, st);
  }
  if (XSTEST("FIL", code) != 0) return Fill(*kind, ident, STATUS);
  if (XSTEST("ACC", code) == 0) return rscb::Illegal("KCDELF", ACTION, STATUS);
  Accept(*kind, ident, STATUS);
}

// ---- KCLSTF ---------------------------------------------------------------

void KCLSTF(std::string_view ACTION, int& STATUS) {
  STATUS = 0;
  if (rscb::ActionTrimmed(ACTION) != "Froude+Fil") return rscb::Illegal("KCLSTF", ACTION, STATUS);
  const ScopedDirectory kept;
  float tolerance = 0.0005f;
  settings::kTolerFroude.get(tolerance);
  std::vector<char> names(static_cast<std::size_t>(kRsMaxNames) * kRsNameLength, ' ');
  int n = 0;
  LSTRVA("TRC.NAM", "", kRsMaxNames, n, names, kRsNameLength);
  // The list is as long as the distinct numbers found; a dialog shows every
  // one of them.
  std::vector<float> list;
  // Room shared by all the transfer functions; FNDTRC is given its size in ndir and nfws, and only
  // the first nfws speeds are read afterwards.
  std::vector<float> dirs(kRsMaxRows), speeds(kRsMaxRows);
  for (int i = 0; i < n; ++i) {
    const std::string_view name(names.data() + static_cast<std::size_t>(i) * kRsNameLength, 8);
    int ndir = kRsMaxRows, nfws = kRsMaxRows, st = 0;
    FNDTRC(name, ndir, dirs, nfws, speeds, st);
    if (st != 0) continue;
    // A function known only at zero speed adds nothing: speeds {0} are passed over, while {0, 0.2}
    // offers both values to the list.
    if (nfws == 1 && std::abs(speeds[0]) < tolerance) continue;
    for (int j = 0; j < nfws; ++j) {
      const float fr = speeds[static_cast<std::size_t>(j)];
      if (ZUFTOL(fr, list, static_cast<int>(list.size()), tolerance) < 1) list.push_back(fr);
    }
  }
  std::vector<int32_t> order(list.size());
  // The order array is just room that ZUSORT needs; the list itself goes to the dialog.
  ZUSORT(1, static_cast<int>(list.size()), list, order);
  int32_t nput = 0;
  int st = 0;
  XSPRVC("FroudeList", list, static_cast<int32_t>(list.size()), nput, st);
  if (st != 0) STATUS = 1;
}

// ---- VERSION_5 ------------------------------------------------------------

void VERSION_5(std::span<char> name, std::span<char> description, std::span<char> version, std::span<char> text1,
               std::span<char> text2, std::span<char> date) {
  PadInto(name, "KELMARIN");
  PadInto(description, "Postprocessor for General Response Statistics");
  PadInto(version, "6.2-05");
  PadInto(text1, " ");
  PadInto(text2, " ");
  PadInto(date, "12-APR-2011");
}

}  // namespace korvel
