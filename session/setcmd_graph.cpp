// The graph dialogs of the SET command: axes, line options, pie chart and
// histogram.
#include <array>
#include <cmath>
#include <string>

#include "foundation/callbyname/action.h"
#include "foundation/text/chars.h"
#include "foundation/text/padded.h"
#include "qb/src/settings.h"
#include "qb/src/store.h"
#include "session/setcmd.h"
#include "session/setcmd_internal.h"
#include "ui/xs.h"

namespace korvel {

using setcmd::IllegalAction;
using setcmd::State;
using setcmd::Then;

namespace {

// Each dialog works in two directions: an action ending in Upd fills the dialog items from the
// keyed store, and one ending in Acc reads the items back and stores them. Choices from a list
// travel as list positions, which the HB routines turn into stored numbers, so reordering a list
// changes what stored values mean. Line and marker types take another path: the dialog shows the
// number and type remembered in the shared command state, and accepting writes one element of a
// settings array.
constexpr std::array<std::string_view, 2> kLimits{"Free", "Fixed"};
constexpr std::array<std::string_view, 2> kSpacing{"Linear", "Logarithmic"};
constexpr std::array<std::string_view, 2> kTitleType{"Default", "Specified"};
constexpr std::array<std::string_view, 4> kFormat{"General", "Integer", "Fixed", "Exponential"};
// Used with SHIFT 2 by the pie chart and histogram, so Hollow is stored as -1, Solid as 0 and
// Hatched as 1.
constexpr std::array<std::string_view, 3> kFill{"Hollow", "Solid", "Hatched"};
constexpr std::array<std::string_view, 2> kExplode{"Off", "Segment Name"};
constexpr std::array<std::string_view, 2> kLabelShown{"Hide", "Show"};
constexpr std::array<std::string_view, 2> kLabelOrientation{"Horizontal", "Rotated"};
constexpr std::array<std::string_view, 2> kLabelValue{"Off", "On"};
constexpr std::array<std::string_view, 3> kLabelPosition{"Outside", "Automatic", "Inside"};
// The order is tied to LineCode, which computes the stored code from the position.
constexpr std::array<std::string_view, 7> kLineTypes{"Default", "Blank",  "Solid",   "End Point",
                                                     "Dotted",  "Dashed", "Dash Dot"};
// The order is tied to MarkerCode, which treats the first and the eighth entry specially.
constexpr std::array<std::string_view, 8> kMarkerTypes{"Default", "Delta",  "Nabla",   "Plus",
                                                       "Cross",   "Square", "Diamond", "Star"};
// Highest line number the line options accept; numbering starts at 1.
constexpr int kLines = 20;

// A negative status means the dialog lacks the item, which counts as a skipped step and not as a
// failure.
int Ended(int s) { return s > 0 ? 1 : 0; }

// Stores a double item and its single-precision copy under the same key.
void StoreBoth(std::string_view ident, const settings::DoubleSetting& key, const settings::RealSetting& copy, int& s) {
  double value = 0;
  HBFDDC(ident, key.key, value, s);
  // Only a value really taken from the dialog is copied. With the item absent (-1) value is still
  // the initial 0, and copying it would overwrite the single-precision setting.
  if (s == 0) copy.set(static_cast<float>(value));
}

// Shared body of the three axis dialogs. The axis letter picks the action words, the item names
// and the settings: 'X' gives "Set+Gra+Xax+Upd", "Xmin" and "Xmax". The routine name serves only
// to report an illegal action.
void Axis(char axis, std::string_view routine, std::string_view ACTION, int& STATUS) {
  STATUS = 0;
  const std::string word = std::string("Set+Gra+") + axis + "ax+";
  const std::string xmin(1, axis), xmax(1, axis);
  const std::string minIdent = xmin + "min", maxIdent = xmax + "max";
  const settings::AxisSettings& key = settings::GraphAxis(axis);
  int s = 0;
  int ialt = 0;
  if (ActionIs(ACTION, word + "Upd")) {
    // SHIFT 1 stores Free as 0 and Fixed as 1, while the SHIFT 0 lists below store the position
    // itself, so Linear is 1 and Logarithmic 2.
    HBPALT("Limit", key.fixedOrFree.key, 1, 2, kLimits, s);
    Then(s, [&] { HBTDDC(minIdent, key.minimum.key, s); });
    Then(s, [&] { HBTDDC(maxIdent, key.maximum.key, s); });
    Then(s, [&] { HBPALT("Spac", key.logLinear.key, 0, 2, kSpacing, s); });
    Then(s, [&] { HBPALT("TitTyp", key.titleType.key, 0, 2, kTitleType, s); });
    Then(s, [&] { HBTDTC("Title", key.title.key, s); });
    Then(s, [&] { HBPALT("Format", key.decimalFormat.key, 1, 4, kFormat, s); });
  } else if (ActionIs(ACTION, word + "Acc")) {
    HBFDIC("Limit", key.fixedOrFree.key, 1, 2, kLimits, ialt, s);
    // Position 2 is Fixed. Under Free the limits in the dialog are not read, so the stored ones
    // stay as they were. The test must come before the later calls, which reuse ialt.
    if (s == 0 && ialt == 2) {
      StoreBoth(minIdent, key.minimum, key.minimumReal, s);
      Then(s, [&] { StoreBoth(maxIdent, key.maximum, key.maximumReal, s); });
    }
    Then(s, [&] { HBFDIC("Spac", key.logLinear.key, 0, 2, kSpacing, ialt, s); });
    int titleType = 0;
    Then(s, [&] { HBFDIC("TitTyp", key.titleType.key, 0, 2, kTitleType, titleType, s); });
    // The title text is taken only for Specified, position 2; with Default the stored title is
    // left alone.
    if (s == 0 && titleType == 2) {
      Chars<80> text;
      HBFDTC("Title", key.title.key, text.span(), s);
    }
    Then(s, [&] { HBFDIC("Format", key.decimalFormat.key, 1, 4, kFormat, ialt, s); });
  } else {
    IllegalAction(routine, ACTION, STATUS);
    // Leaves at once, since the assignment below would replace the status of the illegal action
    // with 0.
    return;
  }
  STATUS = Ended(s);
}

// Stored codes of the line and marker types by position.
int32_t LineCode(int position) { return position - 2; }
// Default gives -1 and positions 2 to 7 give 1 to 6, so Delta is 1 and Diamond 6. Star, position
// 8, gives 8; the codes 0 and 7 are not produced.
int32_t MarkerCode(int position) { return position == 1 ? -1 : position == 8 ? 8 : position - 1; }

// Shows the remembered line number and type of one half of the dialog.
bool ShowLineChoice(std::string_view numberIdent, std::string_view typeIdent, int number, int position,
                    std::span<const std::string_view> types) {
  int xs = 0;
  if (XSTEST("IDENT", numberIdent) != 0) {
    XSPINT(numberIdent, number, xs);
    if (xs != 0) return false;
  }
  if (XSTEST("IDENT", typeIdent) != 0) {
    // A remembered position outside the list falls back to the first entry, Default, so the index
    // stays within types.
    const std::size_t at =
        position >= 1 && position <= static_cast<int>(types.size()) ? static_cast<std::size_t>(position - 1) : 0;
    XSPALT(typeIdent, types[at], xs);
    if (xs != 0) return false;
  }
  return true;
}

// Takes one half of the dialog: the line number, then the type chosen for
// it, stored at that line number of the array under key.
template <std::size_t N>
bool TakeLineChoice(std::string_view numberIdent, std::string_view typeIdent, int& number, int& position,
                    const std::array<std::string_view, N>& types, int32_t (*code)(int),
                    const settings::IntArraySetting& key) {
  int xs = 0;
  if (XSTEST("IDENT", numberIdent) != 0) {
    int32_t value = 0;
    XSGINT(numberIdent, value, xs);
    if (xs != 0) return false;
    // A line number outside the 20 lines would write past the array (or
    // append to it): refused.
    if (value < 1 || value > kLines) return false;
    // Remembered before the type is handled, so the new number stays even if the type is then
    // refused. When the dialog has no number item, the type goes to the number remembered earlier.
    number = value;
  }
  if (XSTEST("IDENT", typeIdent) != 0) {
    Chars<20> text;
    XSGALT(typeIdent, text.span(), xs);
    if (xs != 0) return false;
    const int found = KEYMAT(PaddedTrim(text.view()), std::span<const std::string_view>(types), static_cast<int>(N));
    // A result below 1 is no usable position; stopping here keeps the remembered position and the
    // array unchanged.
    if (found < 1) return false;
    position = found;
    const int32_t one[1] = {code(found)};
    int ierr = 0;
    key.put(1, one, number, ierr);
  }
  return true;
}

}  // namespace

void HBCSGX(std::string_view ACTION, int& STATUS) { Axis('X', "HBCSGX", ACTION, STATUS); }
void HBCSGY(std::string_view ACTION, int& STATUS) { Axis('Y', "HBCSGY", ACTION, STATUS); }
void HBCSGZ(std::string_view ACTION, int& STATUS) { Axis('Z', "HBCSGZ", ACTION, STATUS); }

void HBCSGL(std::string_view ACTION, int& STATUS) {
  STATUS = 0;
  // Held by reference, so numbers and positions accepted here are what the next Upd shows.
  setcmd::SetCommandState& st = State();
  int s = 0;
  if (ActionIs(ACTION, "Set+Gra+LOp+Upd")) {
    HBTDLC("Marker", settings::kGraLinMark.key, s);
    Then(s, [&] { HBTDDC("MSiz", settings::kGraLinMSiDouble.key, s); });
    // Only positive values are failures; a missing marker size item leaves -1 and the line choices
    // are still shown.
    if (s > 0) {
      STATUS = 1;
      return;
    }
    if (!ShowLineChoice("LLiNo", "LType", st.lineNumber, st.linePosition, kLineTypes) ||
        !ShowLineChoice("MLiNo", "MType", st.markerNumber, st.markerPosition, kMarkerTypes))
      STATUS = 1;
  } else if (ActionIs(ACTION, "Set+Gra+LOp+Acc")) {
    int32_t mark = 0;
    HBFDLC("Marker", settings::kGraLinMark.key, mark, s);
    Then(s, [&] {
      double size = 0;
      HBFDDC("MSiz", settings::kGraLinMSiDouble.key, size, s);
      // Keeps the single-precision marker size in step with the double one, and only when the
      // dialog supplied a value.
      if (s == 0) settings::kGraLinMSi.set(static_cast<float>(size));
    });
    if (s > 0) {
      STATUS = 1;
      return;
    }
    // The line half goes first, and its failure keeps the marker half from being read. If the
    // marker half fails, the line type already stored is not undone.
    if (!TakeLineChoice("LLiNo", "LType", st.lineNumber, st.linePosition, kLineTypes, &LineCode,
                        settings::kGraLinLTy) ||
        !TakeLineChoice("MLiNo", "MType", st.markerNumber, st.markerPosition, kMarkerTypes, &MarkerCode,
                        settings::kGraLinMTy))
      STATUS = 1;
  } else {
    IllegalAction("HBCSGL", ACTION, STATUS);
  }
}

void HBCSGP(std::string_view ACTION, int& STATUS) {
  STATUS = 0;
  int s = 0;
  int ialt = 0;
  if (ActionIs(ACTION, "Set+Gra+Pie+Upd")) {
    // SHIFT 2 must match the call under Acc, or a fill would come back as another one after
    // accepting.
    HBPALT("Fill", settings::kGraPieFill.key, 2, 3, kFill, s);
    Then(s, [&] { HBPALT("Expl", settings::kGraPieExpl.key, 0, 2, kExplode, s); });
    Then(s, [&] { HBTDTC("SegNam", settings::kGraPieSegm.key, s); });
    Then(s, [&] { HBTDNC("SegNum", settings::kGraPieSegm.key, s); });
    Then(s, [&] { HBPALT("LabVis", settings::kGraPieLabVis.key, 0, 2, kLabelShown, s); });
    Then(s, [&] { HBPALT("LabOri", settings::kGraPieLabOri.key, 0, 2, kLabelOrientation, s); });
    Then(s, [&] { HBPALT("LabVal", settings::kGraPieLabVal.key, 0, 2, kLabelValue, s); });
    Then(s, [&] { HBPALT("LabPos", settings::kGraPieLabPos.key, 0, 3, kLabelPosition, s); });
  } else if (ActionIs(ACTION, "Set+Gra+Pie+Acc")) {
    HBFDIC("Fill", settings::kGraPieFill.key, 2, 3, kFill, ialt, s);
    int explode = 0;
    Then(s, [&] { HBFDIC("Expl", settings::kGraPieExpl.key, 0, 2, kExplode, explode, s); });
    // Position 2 is "Segment Name". With Off the stored segment is kept, so it is there again when
    // the choice is switched back.
    if (s == 0 && explode == 2) {
      Chars<80> text;
      HBFDTC("SegNam", settings::kGraPieSegm.key, text.span(), s);
    }
    Then(s, [&] { HBFDIC("LabVis", settings::kGraPieLabVis.key, 0, 2, kLabelShown, ialt, s); });
    Then(s, [&] { HBFDIC("LabOri", settings::kGraPieLabOri.key, 0, 2, kLabelOrientation, ialt, s); });
    Then(s, [&] { HBFDIC("LabVal", settings::kGraPieLabVal.key, 0, 2, kLabelValue, ialt, s); });
    Then(s, [&] { HBFDIC("LabPos", settings::kGraPieLabPos.key, 0, 3, kLabelPosition, ialt, s); });
  } else {
    IllegalAction("HBCSGP", ACTION, STATUS);
    return;
  }
  STATUS = Ended(s);
}

void HBCSGH(std::string_view ACTION, int& STATUS) {
  STATUS = 0;
  int s = 0;
  int ialt = 0;
  int32_t value = 0;
  if (ActionIs(ACTION, "Set+Gra+His+Upd")) {
    HBTDNC("Col", settings::kGraHisColu.key, s);
    Then(s, [&] { HBPALT("Fill", settings::kGraHisFill.key, 2, 3, kFill, s); });
  } else if (ActionIs(ACTION, "Set+Gra+His+Acc")) {
    // The HB routine stores the column item under its key; value only receives the number and is
    // not used further.
    HBFDNC("Col", settings::kGraHisColu.key, value, s);
    Then(s, [&] { HBFDIC("Fill", settings::kGraHisFill.key, 2, 3, kFill, ialt, s); });
  } else {
    IllegalAction("HBCSGH", ACTION, STATUS);
    return;
  }
  STATUS = Ended(s);
}

}  // namespace korvel
