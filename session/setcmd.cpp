/*
 * Carries the program's stored settings to and from the dialogs of the SET command. Small field
 * routines each move one value between a dialog item and a key of the settings store; the
 * callbacks chain them, an update action filling the dialog and an accept action storing what the
 * user left in it. HBCSET is the entry that is registered, and it hands an action on to the
 * routine of its dialog by the parts of the action code. A step's status is 0 for done, -1 when
 * the dialog lacks the item, and positive for a failure; the callbacks shown here turn this into
 * STATUS 0 or 1. Accepting the print dialog goes further: it also defines, sizes and directs the
 * print devices and remembers the last file destination in the shared state.
 */
#include "session/setcmd.h"
#include "foundation/state/module_state.h"

#include <array>
#include <string>

#include "foundation/callbyname/action.h"
#include "foundation/messages/msg.h"
#include "foundation/print/print.h"
#include "foundation/text/chars.h"
#include "foundation/text/padded.h"
#include "qb/src/defaults.h"
#include "qb/src/settings.h"
#include "qb/src/store.h"
#include "session/setcmd_internal.h"
#include "ui/callbacks.h"
#include "ui/xs.h"

namespace korvel {

namespace setcmd {

SetCommandState& State() { return ModuleState<SetCommandState, Lifetime::Model, ResetLayer::Session>::Get(); }

// Reports the action and sets the status to 1. It does not end the caller, which must leave its
// own status alone afterwards.
void IllegalAction(std::string_view routine, std::string_view action, int& status) {
  MSGPUT("Callback to S/R " + std::string(routine) + " is illegal. Action code:");
  MSGPUT(ActionText(action));
  MSGUSE(5);
  status = 1;
}

}  // namespace setcmd

using setcmd::IllegalAction;
using setcmd::State;
using setcmd::Then;

void ResetSetCommandState() { ModuleState<setcmd::SetCommandState, Lifetime::Model, ResetLayer::Session>::Reset(); }

// ---- Dialog-field routines ---------------------------------------------------

namespace {

// Tests whether the dialog has the item. The field routines ask this first, so that one routine
// can serve dialogs that leave some items out.
bool Holds(std::string_view ident) { return XSTEST("IDENT", ident) != 0; }

// Status of a value routine as a field status.
int FieldStatus(int xs) { return xs == 0 ? 0 : xs == 1 ? 1 : 2; }

// Compares two padded texts without their trailing blanks and with a to z taken as A to Z, so
// "Report  " equals "REPORT". Other characters must match exactly. AcceptPrint uses it to decide
// whether the print file has changed.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
  a = PaddedTrim(a);
  b = PaddedTrim(b);
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto up = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
    if (up(a[i]) != up(b[i])) return false;
  }
  return true;
}

}  // namespace

// Shows a stored choice as its text. The list position, counted from 1, is the stored number plus
// SHIFT: with SHIFT 1 a stored 0 shows the first text, with SHIFT 0 a stored 2 shows the second.
// STATUS is -1 without the item, 3 when the position falls outside the list, else the field
// status. HBFDIC is the way back and must be given the same SHIFT and list.
void HBPALT(std::string_view IDENT, std::string_view KEY, int SHIFT, int NALT, std::span<const std::string_view> ALTS,
            int& STATUS) {
  if (!Holds(IDENT)) {
    STATUS = -1;
    return;
  }
  int32_t stored = 0;
  HBGEIC(KEY, stored);
  const int position = stored + SHIFT;
  // The position is held against both NALT and the real length of the list, because it indexes
  // ALTS below.
  if (position < 1 || position > NALT || position > static_cast<int>(ALTS.size())) {
    MSGPUT("Alternative index out of range in HBPALT");
    MSGPUT(" KEY:");
    MSGADD(1, PaddedTrim(KEY));
    MSGADD(1, "IALT:");
    MSGADI(1, position);
    MSGADD(1, "Stored index:");
    MSGADI(1, stored);
    MSGADD(1, "Shift:");
    MSGADI(1, SHIFT);
    MSGPUT("Alternatives:");
    MSGUSE(2);
    for (int i = 0; i < NALT && i < static_cast<int>(ALTS.size()); ++i) {
      MSGPUT("     " + std::string(PaddedTrim(ALTS[i])));
      MSGUSE(0);
    }
    STATUS = 3;
    return;
  }
  int xs = 0;
  XSPALT(IDENT, ALTS[position - 1], xs);
  STATUS = FieldStatus(xs);
}

namespace {

// A number from the keyed store into the dialog item IDENT (STATUS -1 when
// the dialog has no such item), and a dialog value back into the store.
template <typename T, void (*Get)(std::string_view, T&), void (*Put)(std::string_view, T, int&)>
void StoreToDialog(std::string_view IDENT, std::string_view KEY, int& STATUS) {
  if (!Holds(IDENT)) {
    STATUS = -1;
    return;
  }
  // The value starts at zero, so zero is what the dialog shows if the store leaves it untouched.
  T value = 0;
  Get(KEY, value);
  int xs = 0;
  Put(IDENT, value, xs);
  STATUS = FieldStatus(xs);
}

// VALUE is set to zero before anything else, so a missing item hands the caller 0 and not its
// former value; HBFDNC, by contrast, leaves the caller's value alone in that case. The store
// changes only after a read with status 0.
template <typename T, void (*Get)(std::string_view, T&, int&), void (*Change)(std::string_view, T)>
void DialogToStore(std::string_view IDENT, std::string_view KEY, T& VALUE, int& STATUS) {
  VALUE = 0;
  if (!Holds(IDENT)) {
    STATUS = -1;
    return;
  }
  int xs = 0;
  Get(IDENT, VALUE, xs);
  if (xs == 0) Change(KEY, VALUE);
  STATUS = FieldStatus(xs);
}

}  // namespace

// Stores the choice made in the dialog as a number, the reverse of HBPALT: the matched position
// less SHIFT. With SHIFT 1, "Software" in the list Hardware, Software is position 2 and is stored
// as 1. IALT receives the position, not the stored number, and keeps its former value when the
// item is missing, cannot be read or matches nothing; HBCSDR relies on that.
void HBFDIC(std::string_view IDENT, std::string_view KEY, int SHIFT, int NALT, std::span<const std::string_view> ALTS,
            int& IALT, int& STATUS) {
  if (!Holds(IDENT)) {
    STATUS = -1;
    return;
  }
  Chars<20> text;
  int xs = 0;
  XSGALT(IDENT, text.span(), xs);
  if (xs != 0) {
    STATUS = FieldStatus(xs);
    return;
  }
  // The smaller of the two lengths is used, so that taking the first n entries cannot run past the
  // list.
  const int n = std::min<int>(NALT, static_cast<int>(ALTS.size()));
  const int found = KEYMAT(PaddedTrim(text.view()), ALTS.first(static_cast<std::size_t>(n)), n);
  if (found < 1) {
    STATUS = 3;
    return;
  }
  IALT = found;
  HBCHIC(KEY, IALT - SHIFT);
  STATUS = 0;
}

// Shows a stored switch: 1 becomes the dialog's -1 (on), and any other stored number becomes 0
// (off).
void HBTDLC(std::string_view IDENT, std::string_view KEY, int& STATUS) {
  if (!Holds(IDENT)) {
    STATUS = -1;
    return;
  }
  int32_t value = 0;
  HBGEIC(KEY, value);
  int xs = 0;
  XSPLOG(IDENT, value == 1 ? -1 : 0, xs);
  STATUS = FieldStatus(xs);
}

// Stores a dialog switch as 1 or 0, any nonzero toggle counting as on, so the dialog's -1 never
// reaches the store. VALUE and the store stay as they were when the item is missing or unreadable.
void HBFDLC(std::string_view IDENT, std::string_view KEY, int32_t& VALUE, int& STATUS) {
  if (!Holds(IDENT)) {
    STATUS = -1;
    return;
  }
  int32_t toggle = 0;
  int xs = 0;
  XSGLOG(IDENT, toggle, xs);
  if (xs == 0) {
    VALUE = toggle != 0 ? 1 : 0;
    HBCHIC(KEY, VALUE);
  }
  STATUS = FieldStatus(xs);
}

void HBTDNC(std::string_view IDENT, std::string_view KEY, int& STATUS) {
  StoreToDialog<int32_t, HBGEIC, XSPINT>(IDENT, KEY, STATUS);
}

// Stores a whole number from the dialog. It reads into a local first, so VALUE keeps what the
// caller had unless the read succeeds.
void HBFDNC(std::string_view IDENT, std::string_view KEY, int32_t& VALUE, int& STATUS) {
  if (!Holds(IDENT)) {
    STATUS = -1;
    return;
  }
  int32_t value = 0;
  int xs = 0;
  XSGINT(IDENT, value, xs);
  if (xs == 0) {
    VALUE = value;
    HBCHIC(KEY, VALUE);
  }
  STATUS = FieldStatus(xs);
}

void HBTDRC(std::string_view IDENT, std::string_view KEY, int& STATUS) {
  StoreToDialog<float, HBGERC, XSPREA>(IDENT, KEY, STATUS);
}

void HBFDRC(std::string_view IDENT, std::string_view KEY, float& VALUE, int& STATUS) {
  DialogToStore<float, XSGREA, HBCHRC>(IDENT, KEY, VALUE, STATUS);
}

void HBTDDC(std::string_view IDENT, std::string_view KEY, int& STATUS) {
  StoreToDialog<double, HBGEDC, XSPDBL>(IDENT, KEY, STATUS);
}

void HBFDDC(std::string_view IDENT, std::string_view KEY, double& VALUE, int& STATUS) {
  DialogToStore<double, XSGDBL, HBCHDC>(IDENT, KEY, VALUE, STATUS);
}

void HBTDTC(std::string_view IDENT, std::string_view KEY, int& STATUS) {
  if (!Holds(IDENT)) {
    STATUS = -1;
    return;
  }
  Chars<80> value;
  HBGETC(KEY, value.span());
  int xs = 0;
  XSPTXT(IDENT, value.view(), xs);
  STATUS = FieldStatus(xs);
}

// TEXT is blanked before the item is looked for, so after STATUS -1 the caller holds blanks
// although the store still has the old text. A caller that needs the text in force must read the
// store again, as AcceptPrint does.
void HBFDTC(std::string_view IDENT, std::string_view KEY, std::span<char> TEXT, int& STATUS) {
  PadInto(TEXT, "");
  if (!Holds(IDENT)) {
    STATUS = -1;
    return;
  }
  int xs = 0;
  XSGTXT(IDENT, TEXT, xs);
  // A text longer than the caller's field comes back cut (-4): the cut
  // text is what is stored, as the item's field is no longer than that.
  if (xs == -4) xs = 0;
  if (xs == 0) HBCHTC(KEY, std::string_view(TEXT.data(), TEXT.size()));
  STATUS = FieldStatus(xs);
}

// ---- Registration and the SET callback -------------------------------------

void HBRCBK() { AIRGCB(1, RoutineAddress(Kind1Routine(&HBCSET)), "HBCSET"); }

namespace {

struct Mark {
  std::string_view ident;
  std::string_view key;
};
// Pairs each mark of the dialog with the setting that holds its value; PutMarks walks these
// tables.
constexpr std::array<Mark, 7> kSetMarks{{{"CmpNam", settings::kVldSetCmpnam.key},
                                         {"Disp", settings::kVldSetDisplay.key},
                                         {"Draw", settings::kVldSetDrawing.key},
                                         {"Graph", settings::kVldSetGraph.key},
                                         {"Plot", settings::kVldSetPlot.key},
                                         {"Print", settings::kVldSetPrint.key},
                                         {"Title", settings::kVldSetTitle.key}}};
constexpr std::array<Mark, 6> kGraphMarks{{{"Hist", settings::kVldSetGraHis.key},
                                           {"Line", settings::kVldSetGraLin.key},
                                           {"Pie", settings::kVldSetGraPie.key},
                                           {"XAxis", settings::kVldSetGraX.key},
                                           {"YAxis", settings::kVldSetGraY.key},
                                           {"ZAxis", settings::kVldSetGraZ.key}}};

// The environment holds a validation ident when it has the item or its mark.
bool HoldsMark(std::string_view ident) {
  return XSTEST("IDENT", ident) != 0 || XSTEST("IDENT", "WxValidate_" + std::string(ident)) != 0;
}

// Shows the stored marks. An ident the dialog does not have is passed over without touching the
// status, while the first mark that cannot be shown ends the walk with status 1 and leaves the
// later ones unset.
void PutMarks(std::span<const Mark> marks, int& status) {
  for (const Mark& m : marks) {
    if (!HoldsMark(m.ident)) continue;
    int32_t value = 0;
    HBGEIC(m.key, value);
    int xs = 0;
    XSPVAL(m.ident, value, xs);
    if (xs != 0) {
      status = 1;
      return;
    }
  }
}

}  // namespace

// The two mark updates are compared as whole actions; the rest is sorted by one part of the code.
// The routine called makes the exact test itself, so an action that names a known dialog but an
// unknown step, such as "Set+Dis+Xyz", is reported by HBCSDI and not here.
void HBCSET(std::string_view ACTION, int& STATUS) {
  STATUS = 0;
  if (ActionIs(ACTION, "Set+Upd")) {
    PutMarks(kSetMarks, STATUS);
  } else if (ActionIs(ACTION, "Set+Gra+Upd")) {
    PutMarks(kGraphMarks, STATUS);
  } else if (ActionHas(ACTION, "Dis", 4)) {
    HBCSDI(ACTION, STATUS);
  } else if (ActionHas(ACTION, "Dra", 4)) {
    HBCSDR(ACTION, STATUS);
  } else if (ActionHas(ACTION, "Gra+His", 4)) {
    HBCSGH(ACTION, STATUS);
  } else if (ActionHas(ACTION, "Gra+LOp", 4)) {
    HBCSGL(ACTION, STATUS);
  } else if (ActionHas(ACTION, "Gra+Pie", 4)) {
    HBCSGP(ACTION, STATUS);
  } else if (ActionHas(ACTION, "Gra+Xax", 4)) {
    HBCSGX(ACTION, STATUS);
  } else if (ActionHas(ACTION, "Gra+Yax", 4)) {
    HBCSGY(ACTION, STATUS);
  } else if (ActionHas(ACTION, "Gra+Zax", 4)) {
    HBCSGZ(ACTION, STATUS);
  } else if (ActionHas(ACTION, "Plo", 4)) {
    HBCSPL(ACTION, STATUS);
  } else if (ActionHas(ACTION, "Pri", 4)) {
    HBCSPR(ACTION, STATUS);
  } else if (ActionHas(ACTION, "Cmp", 4) || ActionHas(ACTION, "Tit", 4)) {
    HBCSTX(ACTION, STATUS);
  } else {
    IllegalAction("HBCSET", ACTION, STATUS);
  }
}

// ---- Company name and title -------------------------------------------------

void HBCSTX(std::string_view ACTION, int& STATUS) {
  STATUS = 0;
  int s = 0;
  Chars<80> text;
  static constexpr std::array<std::string_view, 4> lines{"Line1", "Line2", "Line3", "Line4"};
  static constexpr std::array<std::string_view, 4> keys{settings::kTitleUser1.key, settings::kTitleUser2.key,
                                                        settings::kTitleUser3.key, settings::kTitleUser4.key};
  if (ActionIs(ACTION, "Set+Cmp+Upd")) {
    HBTDTC("Name", settings::kCompanyName.key, s);
  } else if (ActionIs(ACTION, "Set+Cmp+Acc")) {
    HBFDTC("Name", settings::kCompanyName.key, text.span(), s);
  } else if (ActionIs(ACTION, "Set+Tit+Upd")) {
    // The loop goes on after -1, so a dialog without one of the lines still gets the others; a
    // positive status stops it and is kept for the result.
    for (std::size_t i = 0; i < lines.size() && s < 1; ++i) HBTDTC(lines[i], keys[i], s);
  } else if (ActionIs(ACTION, "Set+Tit+Acc")) {
    // The four lines share one buffer, which is possible because each text is stored before the
    // next is read. Lines stored before a failure stay stored.
    for (std::size_t i = 0; i < lines.size() && s < 1; ++i) HBFDTC(lines[i], keys[i], text.span(), s);
  } else {
    IllegalAction("HBCSTX", ACTION, STATUS);
    // Leaving here keeps the status 1 of the report; the assignment at the end would put it back
    // to 0, since s is still 0. The other callbacks that end on such an assignment return early
    // for the same reason.
    return;
  }
  STATUS = s > 0 ? 1 : 0;
}

// ---- Graphics devices of the display and plot dialogs -----------------------

namespace {

// The settings store positions in these lists, less the shift used with them, so moving an entry
// changes what existing settings mean. The order of kPrintDest must also agree with kDeviceNames
// and kDeviceTypes, and that of kOrientation with WidthOf.
constexpr std::array<std::string_view, 2> kDisplayDest{"Screen", "File"};
constexpr std::array<std::string_view, 2> kCharType{"Hardware", "Software"};
constexpr std::array<std::string_view, 5> kFonts{"Simple", "Grotesque", "Roman Normal", "Roman Italic", "Roman Bold"};
constexpr std::array<std::string_view, 2> kFontSize{"Absolute", "Relative"};
constexpr std::array<std::string_view, 5> kPageSize{"A1", "A2", "A3", "A4", "A5"};
constexpr std::array<std::string_view, 3> kPrintDest{"Screen", "File", "Csv File"};
constexpr std::array<std::string_view, 3> kOrientation{"Landscape", "Portrait", "WideAndLong"};

// Width of one name in the packed device lists. FetchDevices, Name and the list fill all count in
// it and must agree.
constexpr int kNameLength = 20;

// One kind of graphics device as a dialog item.
struct DeviceItem {
  std::string_view ident;
  std::string_view key;
  std::string_view listMode;
  std::string_view defaultMode;
  int maximum;
  int textLength;
  std::string_view availableLine;
  std::string_view transferredLine;
};
constexpr DeviceItem kDisplayDevice{"Devic",
                                    settings::kDispDevice.key,
                                    "DISPLAY-LIST",
                                    "DISPLAY-DEFAULT",
                                    50,
                                    20,
                                    "No. of screen devices available is  : $$",
                                    "No. of screen devices transferred is: $$"};
constexpr DeviceItem kPlotFormat{"Form",
                                 settings::kPlotDevice.key,
                                 "HARDCOPY-LIST",
                                 "HARDCOPY-DEFAULT",
                                 10,
                                 80,
                                 "No. of plot formats available is  : $$$$",
                                 "No. of plot formats transferred is: $$$$"};

// Device names packed one after another in fields of kNameLength characters, with the code of the
// name at index i in codes[i].
struct DeviceList {
  std::string names;
  std::vector<int32_t> codes;
  int count = 0;
  int status = 0;
  // Cuts out name i, counted from 0, without its padding: name 2 is characters 40 to 59. The
  // result points into names, so the list must outlive it.
  std::string_view Name(int i) const {
    return PaddedTrim(std::string_view(names).substr(static_cast<std::size_t>(i) * kNameLength, kNameLength));
  }
};

// Asks for the devices of one kind. Both buffers are made for the full maximum beforehand, 50
// names or 1000 characters for the display, because the call writes into them. The callers treat a
// negative status as failure.
DeviceList FetchDevices(const DeviceItem& d) {
  DeviceList list;
  list.names.assign(static_cast<std::size_t>(d.maximum) * kNameLength, ' ');
  list.codes.assign(static_cast<std::size_t>(d.maximum), 0);
  PLTDEV(d.listMode, list.names, list.codes, d.maximum, list.count, list.status);
  return list;
}

// The store holds the device's code, not its name, so the name is looked up before it is shown.
void ShowDevice(const DeviceItem& d, int& status) {
  if (!Holds(d.ident)) {
    status = -1;
    return;
  }
  int32_t code[1] = {0};
  HBGEIC(d.key, code[0]);
  Chars<kNameLength> name;
  int count = 0;
  int st = 0;
  PLTDEV("DEVICE-NAME", name.span(), code, 1, count, st);
  int xs = 0;
  XSPTXT(d.ident, name.view(), xs);
  status = xs != 0 ? 1 : 0;
}

void FillDevices(const DeviceItem& d, int& status) {
  DeviceList list = FetchDevices(d);
  if (list.status < 0) {
    status = 1;
    return;
  }
  int32_t nput = 0;
  int xs = 0;
  XSPTVC(d.ident, list.names, list.count, nput, xs, kNameLength);
  // -3 is reported with the number of devices available and the number transferred, but leaves the
  // status alone, so a list that was only partly taken over still counts as filled.
  if (xs == -3) {
    MSGPUT(d.availableLine);
    MSGINT(list.count);
    MSGPUT(d.transferredLine);
    MSGINT(nput);
    MSGUSE(2);
  } else if (xs != 0) {
    status = 1;
  }
}

// Stores the device whose name the user chose. The name is looked up in a freshly fetched list and
// the matching code is stored; a name that matches nothing gives status 1 and leaves the setting
// as it was.
void ChooseDevice(const DeviceItem& d, int& status) {
  if (!Holds(d.ident)) {
    status = -1;
    return;
  }
  std::string text(static_cast<std::size_t>(d.textLength), ' ');
  int xs = 0;
  XSGTXT(d.ident, text, xs);
  // A text that was cut (-4) is still good enough to be matched against the names.
  if (xs != 0 && xs != -4) {
    status = 1;
    return;
  }
  DeviceList list = FetchDevices(d);
  if (list.status < 0) {
    status = 1;
    return;
  }
  // These views point into list.names, so list has to stay alive and unchanged until the match is
  // done.
  std::vector<std::string_view> names;
  for (int i = 0; i < list.count; ++i) names.push_back(list.Name(i));
  const int found = KEYMAT(PaddedTrim(text), std::span<const std::string_view>(names), list.count);
  if (found < 1) {
    status = 1;
    return;
  }
  // KEYMAT counts from 1 and codes from 0: a match at 3 takes codes[2].
  int32_t code[1] = {list.codes[static_cast<std::size_t>(found - 1)]};
  HBCHIC(d.key, code[0]);
  Chars<kNameLength> name;
  int count = 0;
  int st = 0;
  // The chosen code is also handed to the plot module as the default for this kind of device, in
  // addition to being stored.
  PLTDEV(d.defaultMode, name.span(), code, 1, count, st);
  status = 0;
}

// Turns the status of a chain into a callback's: a positive one becomes 1, while 0 and -1 become
// 0, as an item the dialog lacks is no failure.
int Ended(int s) { return s > 0 ? 1 : 0; }

}  // namespace

// ---- Display ------------------------------------------------------------------

void HBCSDI(std::string_view ACTION, int& STATUS) {
  STATUS = 0;
  int s = 0;
  int32_t value = 0;
  int ialt = 0;
  if (ActionIs(ACTION, "Set+Dis+Upd")) {
    HBTDLC("Colour", settings::kDispColour.key, s);
    Then(s, [&] { HBPALT("Dest", settings::kDispDestina.key, 0, 2, kDisplayDest, s); });
    Then(s, [&] { ShowDevice(kDisplayDevice, s); });
    Then(s, [&] { HBTDNC("Left", settings::kDispWiLeft.key, s); });
    Then(s, [&] { HBTDNC("Right", settings::kDispWiRigh.key, s); });
    Then(s, [&] { HBTDNC("Bottom", settings::kDispWiBott.key, s); });
    Then(s, [&] { HBTDNC("Top", settings::kDispWiTop.key, s); });
  } else if (ActionIs(ACTION, "Set+Dis+Acc")) {
    // Each step stores its own value at once, so when a later item fails, the settings taken
    // before it remain changed. The value each step hands back is not used here.
    HBFDLC("Colour", settings::kDispColour.key, value, s);
    Then(s, [&] { HBFDIC("Dest", settings::kDispDestina.key, 0, 2, kDisplayDest, ialt, s); });
    Then(s, [&] { ChooseDevice(kDisplayDevice, s); });
    Then(s, [&] { HBFDNC("Left", settings::kDispWiLeft.key, value, s); });
    Then(s, [&] { HBFDNC("Right", settings::kDispWiRigh.key, value, s); });
    Then(s, [&] { HBFDNC("Bottom", settings::kDispWiBott.key, value, s); });
    Then(s, [&] { HBFDNC("Top", settings::kDispWiTop.key, value, s); });
  } else if (ActionIs(ACTION, "Set+Dis+Dev+Fil")) {
    FillDevices(kDisplayDevice, s);
  } else {
    IllegalAction("HBCSDI", ACTION, STATUS);
    return;
  }
  STATUS = Ended(s);
}

// ---- Drawing ------------------------------------------------------------------

void HBCSDR(std::string_view ACTION, int& STATUS) {
  STATUS = 0;
  int s = 0;
  int32_t value = 0;
  float size = 0;
  int ialt = 0;
  if (ActionIs(ACTION, "Set+Dra+Upd")) {
    HBTDLC("Grid", settings::kDrawGrid.key, s);
    Then(s, [&] { HBTDLC("Frame", settings::kDrawFrame.key, s); });
    // The character type and the font are stored counting from 0, hence the shift of 1; the size
    // choice below is stored counting from 1.
    Then(s, [&] { HBPALT("Char", settings::kDrawCharact.key, 1, 2, kCharType, s); });
    Then(s, [&] { HBPALT("Font", settings::kDrawFont.key, 1, 5, kFonts, s); });
    Then(s, [&] { HBPALT("Size", settings::kDrawFontSz.key, 0, 2, kFontSize, s); });
    Then(s, [&] { HBTDRC("Smm", settings::kDrawFontMm.key, s); });
    Then(s, [&] { HBTDRC("Sfa", settings::kDrawFontFa.key, s); });
  } else if (ActionIs(ACTION, "Set+Dra+Acc")) {
    HBFDLC("Grid", settings::kDrawGrid.key, value, s);
    Then(s, [&] { HBFDLC("Frame", settings::kDrawFrame.key, value, s); });
    Then(s, [&] { HBFDIC("Char", settings::kDrawCharact.key, 1, 2, kCharType, ialt, s); });
    Then(s, [&] { HBFDIC("Font", settings::kDrawFont.key, 1, 5, kFonts, ialt, s); });
    // Without a size item the stored choice decides which size is kept.
    settings::kDrawFontSz.get(ialt);
    Then(s, [&] { HBFDIC("Size", settings::kDrawFontSz.key, 0, 2, kFontSize, ialt, s); });
    // One of the two sizes is stored per accept, though the update shows both: position 1,
    // "Absolute", takes "Smm" and anything else takes "Sfa". Reloading ialt above matters because
    // the font step has left its own position there: with "Simple" chosen it would be 1, and a
    // dialog without "Size" would then take "Smm" whatever the stored choice is.
    if (ialt == 1) {
      Then(s, [&] { HBFDRC("Smm", settings::kDrawFontMm.key, size, s); });
    } else {
      Then(s, [&] { HBFDRC("Sfa", settings::kDrawFontFa.key, size, s); });
    }
  } else {
    IllegalAction("HBCSDR", ACTION, STATUS);
    return;
  }
  STATUS = Ended(s);
}

// ---- Plot ---------------------------------------------------------------------

void HBCSPL(std::string_view ACTION, int& STATUS) {
  STATUS = 0;
  int s = 0;
  int32_t value = 0;
  int ialt = 0;
  Chars<80> text;
  if (ActionIs(ACTION, "Set+Plo+Upd")) {
    HBTDLC("Colour", settings::kPlotColour.key, s);
    Then(s, [&] { ShowDevice(kPlotFormat, s); });
    Then(s, [&] { HBPALT("Page", settings::kPlotPageSi.key, 0, 5, kPageSize, s); });
    Then(s, [&] { HBTDTC("Prfx", settings::kFilPloPrfx.key, s); });
    Then(s, [&] { HBTDTC("Name", settings::kFilPloName.key, s); });
  } else if (ActionIs(ACTION, "Set+Plo+Acc")) {
    // A blank name would make a plot file of the extension alone (".PS"),
    // hidden on most systems: refused before any of the settings is taken.
    int got = 0;
    XSGTXT("Name", text.span(), got);
    // This is a trial read that stores nothing; the name is read again and stored as the last
    // step. A status other than 0 is not judged here and the accept goes on.
    if (got == 0 && text.trimmed().empty()) {
      MSGPUT("The plot file name is blank: give the name of the plot file.");
      MSGPUT("The plot settings are not changed.");
      MSGUSE(2);
      STATUS = 1;
      return;
    }
    HBFDLC("Colour", settings::kPlotColour.key, value, s);
    Then(s, [&] { ChooseDevice(kPlotFormat, s); });
    Then(s, [&] { HBFDIC("Page", settings::kPlotPageSi.key, 0, 5, kPageSize, ialt, s); });
    Then(s, [&] { HBFDTC("Prfx", settings::kFilPloPrfx.key, text.span(), s); });
    Then(s, [&] { HBFDTC("Name", settings::kFilPloName.key, text.span(), s); });
  } else if (ActionIs(ACTION, "Set+Plo+For+Fil")) {
    FillDevices(kPlotFormat, s);
  } else {
    IllegalAction("HBCSPL", ACTION, STATUS);
    return;
  }
  STATUS = Ended(s);
}

// ---- Print --------------------------------------------------------------------

namespace {

// Print device name and type for destinations 1 to 3, both indexed by destination less 1:
// destination 3, "Csv File", is device CSVFILE of type 2.
constexpr std::array<std::string_view, 3> kDeviceNames{"SCREEN", "FILE", "CSVFILE"};
constexpr std::array<int, 3> kDeviceTypes{1, 0, 2};

// Characters on a line for the stored orientation: 79 for Portrait (2), 1310 for WideAndLong (3),
// 131 for Landscape and any other number.
int WidthOf(int orientation) { return orientation == 2 ? 79 : orientation == 3 ? 1310 : 131; }

int32_t IntKey(const settings::IntSetting& key) {
  int32_t value = 0;
  key.get(value);
  return value;
}

// The number of a device, defining it when it is not there yet.
int DefineOrFind(std::string_view name, int unit, int type) {
  int device = 0;
  int st = 0;
  PTDDEV(name, unit, type, device, st);
  return st == 0 || st == 95 ? device : 0;
}

// Stores the accepted print settings and sets the print module up to match.
int AcceptPrint() {
  // The old destination must be read before the dialog is taken over, because the next step
  // overwrites it in the store.
  const int32_t oldDestination = IntKey(settings::kPrintDestin);
  int s = 0;
  int ialt = 0;
  int32_t value = 0;
  HBFDIC("Dest", settings::kPrintDestin.key, 0, 3, kPrintDest, ialt, s);
  Then(s, [&] { HBFDIC("Page", settings::kPrintOrient.key, 0, 3, kOrientation, ialt, s); });
  Then(s, [&] { HBFDNC("Nline", settings::kPrintScrHe.key, value, s); });
  Then(s, [&] { HBFDNC("Pline", settings::kPrintPagHe.key, value, s); });
  if (s > 0) return 1;

  // The destination is read back from the store and not taken from ialt, which the orientation
  // step has reused; this also covers a dialog without the item. The range test guards the two
  // table lookups below.
  const int32_t destination = IntKey(settings::kPrintDestin);
  if (destination < 1 || destination > 3) return 1;
  const int width = WidthOf(IntKey(settings::kPrintOrient));
  const int32_t screenLines = IntKey(settings::kPrintScrHe);
  const std::string_view deviceName = kDeviceNames[static_cast<std::size_t>(destination - 1)];
  const int deviceType = kDeviceTypes[static_cast<std::size_t>(destination - 1)];
  // Holds the file destination last set up, 2 or 3. If the stored destination was already this
  // one, it is brought in line first, so that keeping the destination does not by itself count as
  // a change of file.
  int& remembered = State().printFileDestination;
  if (destination >= 2 && destination == oldDestination) remembered = destination;
  // The file devices write on the print unit; one that is not there yet is
  // defined on it before it is directed to its file.
  if (destination >= 2) DefineOrFind(deviceName, IntKey(settings::kFilPrtUnit), deviceType);

  int st = 0;
  // The screen is sized at every accept, also when printing goes to a file, so that its new height
  // and width take effect at once.
  const int screen = DefineOrFind("SCREEN", 0, 1);
  PTDSIZ(screen, screenLines, width, st);

  Chars<80> oldPrefix, oldName, prefix, name;
  // The old prefix, and below it the old name, are saved before the dialog's values replace them
  // in the store; the test for a changed file needs both.
  settings::kFilPrtPrfx.get(oldPrefix.span());
  HBFDTC("Prfx", settings::kFilPrtPrfx.key, prefix.span(), s);
  // A prefix that could not be read ends the accept: the name step must not
  // turn the failure into success.
  Then(s, [&] {
    settings::kFilPrtName.get(oldName.span());
    HBFDTC("Name", settings::kFilPrtName.key, name.span(), s);
  });
  if (s > 0) return 1;
  // Both are read again from the store because HBFDTC leaves blanks for a missing item. Without
  // this, a dialog lacking the prefix would seem to have changed it to blank.
  settings::kFilPrtPrfx.get(prefix.span());
  settings::kFilPrtName.get(name.span());

  int device = 0;
  if (destination == 1) {
    PTSDEV("SCREEN", device, st);
    if (st != 0) return 1;
    settings::kPrintDestin.set(1);
  } else {
    // The stored status is the number of the print device whose file is in use, or 0 when there is
    // none.
    int32_t open = IntKey(settings::kFilPrtStat);
    // A new prefix, a new name or a switch between the file and the CSV file calls for another
    // print file. Going from file to screen and back with the same names does not: remembered is
    // still 2, so the file in use is carried on.
    const bool changed = !SameIgnoringCase(oldPrefix.view(), prefix.view()) ||
                         !SameIgnoringCase(oldName.view(), name.view()) || remembered != destination;
    // The file in use has to be closed before the device is directed to another one. The stored
    // status is cleared straight away, so that it stays right even if a later step fails.
    if (changed && open > 0) {
      PTCLOS(0, open, st);
      if (st != 0) return 1;
      open = 0;
      settings::kFilPrtStat.set(0);
    }
    // The file is named only when it is new or none is in use; otherwise the output continues in
    // the present one.
    if (changed || open == 0) {
      PTDFIL(deviceName, PaddedTrim(prefix.view()), PaddedTrim(name.view()), st);
      if (st != 0) return 1;
    }
    PTSDEV(deviceName, device, st);
    if (st != 0) return 1;
    settings::kFilPrtStat.set(device);
    settings::kPrintDestin.set(destination);
  }

  const int chosen = DefineOrFind(deviceName, 0, deviceType);
  // Lines on a page: a CSV file gets 100000, so that page breaks hardly come into it, a print file
  // the stored page height, and the screen its own height.
  const int32_t pageLines = destination == 3 ? 100000 : destination == 2 ? IntKey(settings::kPrintPagHe) : screenLines;
  PTDSIZ(chosen, pageLines, width, st);
  // The screen leaves the remembered file destination alone, which is what lets a later return to
  // the same file be recognised.
  if (destination >= 2) remembered = destination;
  return 0;
}

}  // namespace

// The update shows stored values only; the accept is left to AcceptPrint, which already returns 0
// or 1 and needs no conversion.
void HBCSPR(std::string_view ACTION, int& STATUS) {
  STATUS = 0;
  int s = 0;
  if (ActionIs(ACTION, "Set+Pri+Upd")) {
    HBPALT("Dest", settings::kPrintDestin.key, 0, 3, kPrintDest, s);
    Then(s, [&] { HBPALT("Page", settings::kPrintOrient.key, 0, 3, kOrientation, s); });
    Then(s, [&] { HBTDNC("Pline", settings::kPrintPagHe.key, s); });
    Then(s, [&] { HBTDNC("Nline", settings::kPrintScrHe.key, s); });
    Then(s, [&] { HBTDTC("Prfx", settings::kFilPrtPrfx.key, s); });
    Then(s, [&] { HBTDTC("Name", settings::kFilPrtName.key, s); });
    STATUS = Ended(s);
  } else if (ActionIs(ACTION, "Set+Pri+Acc")) {
    STATUS = AcceptPrint();
  } else {
    IllegalAction("HBCSPR", ACTION, STATUS);
  }
}

}  // namespace korvel
