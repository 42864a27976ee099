// SELECT ELEMENTS and the current element selection.
#include "session/select.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/messages/msg.h"
#include "foundation/state/module_state.h"
#include "foundation/text/chars.h"
#include "foundation/text/str.h"
#include "frame/fields.h"
#include "frame/selection.h"
#include "frame/superelements.h"
#include "modeldir/records.h"
#include "qb/src/accessors.h"
#include "qb/src/checks.h"
#include "qb/src/jcon.h"
#include "qb/src/keylookup.h"
#include "qb/src/objset.h"
#include "qb/src/records.h"
#include "qb/src/settings.h"
#include "qb/src/store.h"
#include "resfile/records/gres.h"
#include "session/modelcheck.h"
#include "session/selcrit.h"
#include "session/transfer_model.h"
#include "ui/xs.h"

namespace korvel {
namespace {

constexpr int kNameLength = 8;
constexpr std::string_view kDefault = " DEFAULT";

struct SelectState {
  int edited = 0;                 // SET record last edited or named; 0 none yet
  Chars<kNameLength> editedName;  // its name
  Chars<20> option;
  Chars<12> operation;            // kept from call to call
  std::array<float, 6> bounds{};  // LX, HX, LY, HY, LZ, HZ last read
  int count = 0;                  // elements of the edited set
  std::string checkKind = "ELEMENT";
  int sortField = 0;  // name field handed to the set sort
};

SelectState& State() { return ModuleState<SelectState, Lifetime::Model, ResetLayer::Session>::Get(); }

bool Has(std::string_view action, std::string_view word) { return action.find(word) != std::string_view::npos; }

std::string_view LeftTrimmed(std::string_view text) {
  return PaddedTrim(text.substr(std::min(text.find_first_not_of(' '), text.size())));
}

// NAME right-adjusted in the 8 characters the model's names are stored in.
std::string RightAdjusted(std::string_view name) {
  std::string trimmed(LeftTrimmed(name));
  if (trimmed.size() >= kNameLength) return trimmed.substr(0, kNameLength);
  return std::string(kNameLength - trimmed.size(), ' ') + trimmed;
}

void Say(std::string_view line, int severity) {
  MSGPUT(line);
  MSGUSE(severity);
}

// LINE, NAME left-adjusted without trailing blanks, and AFTER on one line.
void SayName(std::string_view line, std::string_view name, std::string_view after = "") {
  MSGPUT(line);
  MSGADD(1, LeftTrimmed(name));
  if (!after.empty()) MSGADD(1, after);
  MSGUSE(1);
}

// What one call works with: the directory it was entered in (which keys
// the sets' element entries) and the fields it needs.
struct Context {
  int dir = 0;
  YxField setName, memName;
};

// The element set named NAME (right-adjusted), or -1.
int FindElementSet(const Context& c, std::string_view name) {
  if (!c.setName.ok || !c.memName.ok) return JNOADR;
  bool found = false;
  int set = JNOADR;
  DMFNAM(RightAdjusted(name), c.memName.tab, set, found);
  return found ? set : JNOADR;
}

std::string SetNameOf(const Context& c, int set) {
  Chars<kNameLength> name;
  int n = kNameLength;
  QBFC1(JGET, c.setName.tab, set, c.setName.fld, name.span(), n);
  return std::string(name.view());
}

// A text key, right-adjusted; FALLBACK when it cannot be read.
std::string ReadName(std::string_view key, std::string_view fallback) {
  Chars<kNameLength> text;
  int xs = 0;
  XSGTXT(key, text.span(), xs);
  if ((xs != 0 && xs != -4) || PaddedLength(text.view()) == 0) return std::string(fallback);
  return RightAdjusted(text.view());
}

// Number of element records of the results file; the model's element
// records when the file cannot be asked (a model reopened without it).
int ElementRecords(const Context& c) {
  std::int32_t count = 0, nref = 0, ierr = 0;
  std::array<std::int32_t, 3> used{};
  GNRC73("GELMNT1", count, used, nref, ierr);
  if (ierr == 0 && count > 0) return count;
  int n = 0;
  QBNREC(c.memName.tab, n);
  return n;
}

// The count step: the edited set's elements, told when SAY, stored under
// "ELEMENTS SO FAR".
void Count(const Context& c, bool say) {
  SelectState& s = State();
  if (s.edited < 1) {
    s.count = 0;
    return;
  }
  bool complement = false;
  int objects = 0;
  DMGTYP(s.edited, c.dir, 0, c.memName.tab, complement, objects);
  s.count = complement ? ElementRecords(c) - objects : objects;
  if (say) {
    const std::string_view name = LeftTrimmed(s.editedName.view());
    MSGPUT("Number of Elements in");
    MSGADD(1, name);
    MSGADD(1, "selection");
    const std::size_t dots = name.size() < kNameLength ? kNameLength - name.size() : 0;
    MSGADD(0, std::string(dots, '.') + ".............:");
    MSGADI(1, s.count);
    MSGUSE(0);
  }
  settings::kElementsSoFar.set(s.count);
}

void Edit(int set, std::string_view name) {
  State().edited = set;
  State().editedName = Chars<kNameLength>(name);
}

// ---- list fill, set name, prefill -----------------------------------------

void FillList(const Context& c, int& STATUS) {
  std::string texts;
  int32_t n = 0;
  if (c.setName.ok) {
    for (int set = JNOADR;;) {
      QBADAD(c.setName.tab, JALLNX, set);
      if (set == JNOADR) break;
      const std::string name = SetNameOf(c, set);
      if (name == kDefault || FindElementSet(c, name) != set) continue;
      texts += name;
      ++n;
    }
  }
  int32_t nput = 0;
  int xs = 0;
  XSPTVC("ElementSet", texts, n, nput, xs, kNameLength);
  if (xs != 0) {
    STATUS = xs;
    return;
  }
  Count(c, false);
}

void NameEntered(const Context& c) {
  if (!c.setName.ok) return;
  const std::string name = ReadName("SetNam", kDefault);
  const int set = FindElementSet(c, name);
  Edit(set, name);
  if (set == JNOADR) {
    State().count = 0;
    return;
  }
  if (YsMemberSlot().set < 1) YsMemberSlot().set = set;
  Count(c, false);
}

void Prefill(std::string_view ACTION, const Context& c) {
  SelectState& s = State();
  YsSlot& slot = YsMemberSlot();
  int xs = 0;
  XSPALT("MemOpt", s.edited < 1 ? "All" : "Current", xs);
  if (Has(ACTION, "+Set")) {
    std::string name(kDefault);
    if (slot.set >= 1 && c.setName.ok) {
      name = SetNameOf(c, slot.set);
    } else if (s.edited >= 1) {
      name = std::string(s.editedName.view());
    }
    XSPTXT("SetNam", LeftTrimmed(name), xs);
    const int set = FindElementSet(c, name);
    Edit(set, name);
    if (slot.set < 1) slot.set = set;
  }
  // The model's extent as the transfer found it; zeros in a run that has
  // not transferred a model.
  std::array<float, 6> extent = KvModel().extent;
  if (extent[0] > extent[1]) extent.fill(0.0f);
  constexpr std::array<std::string_view, 6> kBounds{"LX", "HX", "LY", "HY", "LZ", "HZ"};
  for (std::size_t k = 0; k < kBounds.size(); ++k) XSPREA(kBounds[k], extent[k], xs);
  Count(c, false);
}

// ---- accept ---------------------------------------------------------------

std::string_view OperationOf(std::string_view ACTION) {
  Chars<12>& op = State().operation;
  if (Has(ACTION, "+Sel+Acc")) {
    Chars<12> given;
    int xs = 0;
    XSGALT("MemInc", given.span(), xs);
    if (xs == 0 || xs == -4) op = given;
  } else if (Has(ACTION, "+Include+Acc")) {
    op = Chars<12>("Include");
  } else if (Has(ACTION, "+Exclude+Acc")) {
    op = Chars<12>("Exclude");
  } else if (Has(ACTION, "+Only+Acc")) {
    op = Chars<12>("Only");
  } else if (Has(ACTION, "+Intersect+Acc")) {
    op = Chars<12>("Intersection");
  }
  return op.trimmed();
}

// Joins (Include) or subtracts (Exclude) the element set OTHER from the
// edited set. Intersection never reaches here: Accept refuses it first.
void Combine(std::string_view op, const Context& c, int other) {
  const int set = State().edited;
  if (other == set) {
    // A set joined with itself stays; subtracted from itself it empties.
    if (op == "Exclude") DMCLRT(set, c.dir, 0, c.memName.tab);
    return;
  }
  if (op == "Include") DMUNIO(set, other);
  if (op == "Exclude") DMDIFF(set, other);
}

void Change(std::string_view op, const Context& c, int element) {
  if (op == "Include") DMADDO(State().edited, c.dir, 0, c.memName.tab, element);
  if (op == "Exclude") DMREMO(State().edited, c.dir, 0, c.memName.tab, element);
}

void ByElement(std::string_view op, const Context& c, int& STATUS) {
  const std::string name = ReadName("Element", "");
  int pos = 0, element = JNOADR;
  if (!name.empty()) QBKCH1(c.memName.tab, c.memName.fld, name, pos, element);
  if (element != JNOADR) {
    Change(op, c, element);
    return;
  }
  const int set = name.empty() ? JNOADR : FindElementSet(c, name);
  if (set == JNOADR) {
    SayName("Element", name, "does not exist.");
    STATUS = 1;
    return;
  }
  Combine(op, c, set);
}

void BySet(std::string_view op, const Context& c, int& STATUS) {
  const std::string name = ReadName("SelNam", "");
  if (name == std::string(State().editedName.view())) {
    SayName("Selection Name and Set Name are identical:", name);
    STATUS = 1;
    return;
  }
  const int set = name.empty() ? JNOADR : FindElementSet(c, name);
  if (set == JNOADR) {
    SayName("Set", name, "does not exist.");
    STATUS = 1;
    return;
  }
  Combine(op, c, set);
}

void ByGroup(std::string_view op, const Context& c) {
  int32_t first = 0, last = 0, step = 1;
  int xs = 0;
  XSGINT("FirstM", first, xs);
  XSGINT("LastM", last, xs);
  XSGINT("StepM", step, xs);
  // The dialog bounds the step to positive values; a command file may not.
  if (step < 1 || last < first) return;
  // The model's elements are walked and each is tested against the group,
  // so that the work grows with the model and not with the number range.
  for (int element = JNOADR;;) {
    QBADAD(c.memName.tab, JALLNX, element);
    if (element == JNOADR) break;
    Chars<kNameLength> name;
    int n = kNameLength;
    QBFC1(JGET, c.memName.tab, element, c.memName.fld, name.span(), n);
    // Names of numbered elements are their numbers, right-adjusted.
    int number = 0;
    if (!StrToInt(std::string(LeftTrimmed(name.view())), number)) continue;
    if (number < first || number > last || (static_cast<int64_t>(number) - first) % step != 0) continue;
    Change(op, c, element);
  }
}

void ByBox(std::string_view op, const Context& c) {
  std::array<float, 6>& b = State().bounds;
  constexpr std::array<std::string_view, 6> kBounds{"LX", "HX", "LY", "HY", "LZ", "HZ"};
  for (std::size_t k = 0; k < kBounds.size(); ++k) {
    int xs = 0;
    float v = b[k];
    XSGREA(kBounds[k], v, xs);
    if (xs == 0) b[k] = v;
  }
  KVSVOL(op, b, State().edited, c.dir, 0);
}

// An option this program does not offer: reported and refused.
void RefuseOption(std::string_view option, int& STATUS) {
  MSGPUT("KVSELE Option not implemented:");
  MSGADD(1, option);
  MSGUSE(1);
  STATUS = 1;
}

// Applies the option to the edited set; false for an option that is not
// served (reported), which ends the call.
bool ApplyOption(std::string_view option, std::string_view op, const Context& c, int& STATUS) {
  const int set = State().edited;
  if (option == "All") {
    if (op == "Include") {
      for (int element = JNOADR;;) {
        QBADAD(c.memName.tab, JALLNX, element);
        if (element == JNOADR) break;
        DMADDO(set, c.dir, 0, c.memName.tab, element);
      }
    } else if (op == "Exclude") {
      DMCLRT(set, c.dir, 0, c.memName.tab);
    }
  } else if (option == "Element") {
    ByElement(op, c, STATUS);
  } else if (option == "Current") {
    if (op == "Exclude") DMCLRT(set, c.dir, 0, c.memName.tab);
  } else if (option == "Set") {
    BySet(op, c, STATUS);
  } else if (option == "Group") {
    ByGroup(op, c);
  } else if (option == "Plane") {
    KVSPLN(op, set, c.dir, 0, STATUS);
  } else if (option == "Volume") {
    ByBox(op, c);
  } else if (option == "Connected to Node" || option == "Connected node") {
    YSMJNT(op, set, c.dir, 0, STATUS);
  } else if (option == "Element Type") {
    KVMTYP("Typ", op, set, c.dir, 0, STATUS);
  } else if (option == "With Material") {
    KVMTYP("Mat", op, set, c.dir, 0, STATUS);
  } else if (option == "With Thickness") {
    KVMTYP("Thc", op, set, c.dir, 0, STATUS);
  } else if (option == "With SN Curve") {
    KVMTYP("Snc", op, set, c.dir, 0, STATUS);
  } else if (option == "Line") {
    YSMJTL(op, set, c.dir, 0, STATUS);
  } else if (option == "With Section") {
    YSMSEC(op, set, c.dir, 0, STATUS);
  } else if (option == "Window") {
    YSMCON(op, set, c.dir, 0, STATUS);
  } else if (option == "Graphic Pick") {
    YSMPCK(op, set, c.dir, 0, STATUS);
  } else {
    // Accept refuses an option outside kServedOptions before it changes
    // anything; this keeps the refusal should the two lists part.
    RefuseOption(option, STATUS);
    return false;
  }
  return true;
}

// The options ApplyOption serves.
constexpr std::array<std::string_view, 17> kServedOptions{"All",
                                                          "Element",
                                                          "Current",
                                                          "Set",
                                                          "Group",
                                                          "Plane",
                                                          "Volume",
                                                          "Connected to Node",
                                                          "Connected node",
                                                          "Element Type",
                                                          "With Material",
                                                          "With Thickness",
                                                          "With SN Curve",
                                                          "Line",
                                                          "With Section",
                                                          "Window",
                                                          "Graphic Pick"};

// True, with the report and STATUS 1, when the request cannot be served: an
// option that is not offered, or an intersection, which the set module does
// not provide. Checked before the edited set is made or emptied, so that a
// refused request leaves the model as it was.
bool RefusedRequest(std::string_view option, std::string_view op, int& STATUS) {
  if (std::find(kServedOptions.begin(), kServedOptions.end(), option) == kServedOptions.end()) {
    RefuseOption(option, STATUS);
    return true;
  }
  // A selection on the display is refused before Only empties the set.
  if ((option == "Window" || option == "Graphic Pick") && !YsDisplayReady(option)) {
    STATUS = 1;
    return true;
  }
  if (op == "Intersection") {
    Say("Set intersection not implemented", 1);
    STATUS = 1;
    return true;
  }
  return false;
}

void Accept(std::string_view ACTION, const Context& c, int& STATUS) {
  SelectState& s = State();
  YsSlot& slot = YsMemberSlot();
  int32_t first = 0;
  int xs = 0;
  XSGLOG("FirstSelectn", first, xs);
  XSGALT("MemOpt", s.option.span(), xs);
  if (xs != 0 && xs != -4) s.option = Chars<20>("");
  const bool fromSelect = ACTION.substr(0, 3) == "Sel";
  std::string op(OperationOf(ACTION));
  // The first selection made from an Assign dialog replaces the set.
  if (op == "Include" && !fromSelect && (first & 1) != 0) {
    op = "Only";
    s.operation = Chars<12>(op);
  }
  const std::string name = Has(ACTION, "+Set") ? ReadName("SetNam", kDefault) : std::string(kDefault);
  const std::string_view option = s.option.trimmed();
  if (RefusedRequest(option, op, STATUS)) return;
  int set = FindElementSet(c, name);
  if (set == JNOADR) {
    DMNEWS(set);
    if (set == JNOADR) {
      Say("Error in creating a set of elements.", 2);
      STATUS = 2;
      return;
    }
    DMADDT(set, c.dir, 0, c.memName.tab);
    Chars<kNameLength> text(name);
    int n = kNameLength;
    QBFC1(JPUT, c.setName.tab, set, c.setName.fld, text.span(), n);
    Edit(set, name);
    slot.set = set;
  } else {
    Edit(set, name);
    slot.set = set;
    if (op == "Only") {
      if (option == "Current") {
        Count(c, fromSelect);
        return;
      }
      if (option == "Set" && ReadName("SelNam", "") == name) {
        SayName("Selection Name and Set Name are identical:", name);
        STATUS = 1;
        return;
      }
      DMCLRT(set, c.dir, 0, c.memName.tab);
    }
  }
  if (op == "Only") op = "Include";
  XSPINT("ElementSet", 1, xs);
  if (!ApplyOption(option, op, c, STATUS)) return;
  Count(c, fromSelect);
}

// ---- the current selection ------------------------------------------------

// Orders the set's elements by name and opens it at its first element.
void SortAndOpen(int set, int dir, const YxField& name) {
  State().sortField = name.fld;
  DMSORT(set, dir, 0, name.tab, 2, true, false, YsSortKey, &State().sortField);
  DMOPEN(set);
  DMFRST(set, name.tab);
}

}  // namespace

void KVSELE(std::string_view ACTION, int& STATUS) {
  STATUS = 0;
  Context c;
  RSCURD(c.dir);
  KvModelCheck(STATUS);
  if (STATUS != 0) return;
  c.setName = YxResolve("SET.NAM");
  c.memName = YxResolve("MEM.NAM");
  if (!c.memName.ok) {
    // Entered in a directory that holds no model (the common data).
    KvNoModelWarning();
    STATUS = 1;
    return;
  }
  if (Has(ACTION, "+Fil")) {
    FillList(c, STATUS);
  } else if (Has(ACTION, "+Nam")) {
    NameEntered(c);
  } else if (Has(ACTION, "+Upd")) {
    Prefill(ACTION, c);
  } else if (Has(ACTION, "+Acc")) {
    if (!c.setName.ok) {
      KvNoModelWarning();
      STATUS = 1;
      return;
    }
    Accept(ACTION, c, STATUS);
  } else {
    MSGPUT("KVSELE Action not implemented:");
    MSGADD(1, ACTION);
    MSGUSE(1);
    STATUS = 1;
  }
}

void KVESEL(std::string_view NAME, int& IEL) {
  IEL = 0;
  YsSlot& slot = YsMemberSlot();
  int dir = 0;
  RSCURD(dir);
  const YxField name = YxResolve("MEM.NAM");
  Context c;
  c.dir = dir;
  c.setName = YxResolve("SET.NAM");
  c.memName = name;
  const std::string key = RightAdjusted(NAME);
  if (PaddedLength(NAME) == 0 || key == " CURRENT" || key == " Current") {
    if (slot.set == 0) {
      const int set = FindElementSet(c, kDefault);
      if (set != JNOADR) slot.set = set;
    }
    if (slot.set > 0) {
      SortAndOpen(slot.set, dir, name);
      slot.mode = -1;
    } else if (slot.set == 0) {
      slot.mode = -1;
      slot.cursor = JNOADR;
    } else if (State().checkKind != "HOTSPOT") {
      Say("A Selection of Elements is not defined.", 1);
      IEL = -1;
    }
    return;
  }
  if (key == "     ALL" || key == "     All") {
    slot.set = 0;
    slot.cursor = JNOADR;
    slot.mode = -1;
    return;
  }
  int pos = 0, element = JNOADR;
  if (name.ok) QBKCH1(name.tab, name.fld, key, pos, element);
  if (element != JNOADR) {
    slot.cursor = element;
    slot.mode = 0;
    IEL = element;
    return;
  }
  const int set = FindElementSet(c, key);
  if (set != JNOADR) {
    slot.set = set;
    SortAndOpen(set, dir, name);
    slot.mode = -1;
    return;
  }
  SayName("Element", key, "does not exist.");
  slot.set = -1;
  IEL = -1;
}

void KvSetRunCheckKind(std::string_view kind) { State().checkKind = std::string(PaddedTrim(kind)); }

void ResetKvSelectState() { ModuleState<SelectState, Lifetime::Model, ResetLayer::Session>::Reset(); }

}  // namespace korvel
