// The graph dialogs of the SET command: axes, line options, pie chart and
// histogram.
#include <array>
#include <cmath>
#include <string>

#include "foundation/callbyname/action.h"
#include "foundation/text/chars.h"
#include "foundation/text/padded.h"
#include "qb/src/store.h"
#include "session/setcmd.h"
#include "session/setcmd_internal.h"
#include "ui/xs.h"

namespace korvel {

using setcmd::IllegalAction;
using setcmd::State;
using setcmd::Then;

namespace {

constexpr std::array<std::string_view, 2> kLimits{"Free", "Fixed"};
constexpr std::array<std::string_view, 2> kSpacing{"Linear", "Logarithmic"};
constexpr std::array<std::string_view, 2> kTitleType{"Default", "Specified"};
constexpr std::array<std::string_view, 4> kFormat{"General", "Integer", "Fixed", "Exponential"};
constexpr std::array<std::string_view, 3> kFill{"Hollow", "Solid", "Hatched"};
constexpr std::array<std::string_view, 2> kExplode{"Off", "Segment Name"};
constexpr std::array<std::string_view, 2> kLabelShown{"Hide", "Show"};
constexpr std::array<std::string_view, 2> kLabelOrientation{"Horizontal", "Rotated"};
constexpr std::array<std::string_view, 2> kLabelValue{"Off", "On"};
constexpr std::array<std::string_view, 3> kLabelPosition{"Outside", "Automatic", "Inside"};
constexpr std::array<std::string_view, 7> kLineTypes{"Default", "Blank",  "Solid",   "End Point",
                                                     "Dotted",  "Dashed", "Dash Dot"};
constexpr std::array<std::string_view, 8> kMarkerTypes{"Default", "Delta",  "Nabla",   "Plus",
                                                       "Cross",   "Square", "Diamond", "Star"};
constexpr int kLines = 20;

int Ended(int s) { return s > 0 ? 1 : 0; }

// The key of an axis: "GRA X " followed by the rest.
std::string AxisKey(char axis, std::string_view rest) { return std::string("GRA ") + axis + " " + std::string(rest); }

// Stores a double item and its single-precision copy under the same key.
void StoreBoth(std::string_view ident, const std::string& key, int& s) {
  double value = 0;
  HBFDDC(ident, key, value, s);
  if (s == 0) HBCHRC(key, static_cast<float>(value));
}

void Axis(char axis, std::string_view routine, std::string_view ACTION, int& STATUS) {
  STATUS = 0;
  const std::string word = std::string("Set+Gra+") + axis + "ax+";
  const std::string xmin(1, axis), xmax(1, axis);
  const std::string minIdent = xmin + "min", maxIdent = xmax + "max";
  int s = 0;
  int ialt = 0;
  if (ActionIs(ACTION, word + "Upd")) {
    HBPALT("Limit", AxisKey(axis, "FIX/FR"), 1, 2, kLimits, s);
    Then(s, [&] { HBTDDC(minIdent, AxisKey(axis, "MIN"), s); });
    Then(s, [&] { HBTDDC(maxIdent, AxisKey(axis, "MAX"), s); });
    Then(s, [&] { HBPALT("Spac", AxisKey(axis, "LOGLIN"), 0, 2, kSpacing, s); });
    Then(s, [&] { HBPALT("TitTyp", AxisKey(axis, "TITLE"), 0, 2, kTitleType, s); });
    Then(s, [&] { HBTDTC("Title", AxisKey(axis, "TITLE"), s); });
    Then(s, [&] { HBPALT("Format", AxisKey(axis, "DEC-FO"), 1, 4, kFormat, s); });
  } else if (ActionIs(ACTION, word + "Acc")) {
    HBFDIC("Limit", AxisKey(axis, "FIX/FR"), 1, 2, kLimits, ialt, s);
    if (s == 0 && ialt == 2) {
      StoreBoth(minIdent, AxisKey(axis, "MIN"), s);
      Then(s, [&] { StoreBoth(maxIdent, AxisKey(axis, "MAX"), s); });
    }
    Then(s, [&] { HBFDIC("Spac", AxisKey(axis, "LOGLIN"), 0, 2, kSpacing, ialt, s); });
    int titleType = 0;
    Then(s, [&] { HBFDIC("TitTyp", AxisKey(axis, "TITLE"), 0, 2, kTitleType, titleType, s); });
    if (s == 0 && titleType == 2) {
      Chars<80> text;
      HBFDTC("Title", AxisKey(axis, "TITLE"), text.span(), s);
    }
    Then(s, [&] { HBFDIC("Format", AxisKey(axis, "DEC-FO"), 1, 4, kFormat, ialt, s); });
  } else {
    IllegalAction(routine, ACTION, STATUS);
    return;
  }
  STATUS = Ended(s);
}

// Stored codes of the line and marker types by position.
int32_t LineCode(int position) { return position - 2; }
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
                    const std::array<std::string_view, N>& types, int32_t (*code)(int), std::string_view key) {
  int xs = 0;
  if (XSTEST("IDENT", numberIdent) != 0) {
    int32_t value = 0;
    XSGINT(numberIdent, value, xs);
    if (xs != 0) return false;
    // A line number outside the 20 lines would write past the array (or
    // append to it): refused.
    if (value < 1 || value > kLines) return false;
    number = value;
  }
  if (XSTEST("IDENT", typeIdent) != 0) {
    Chars<20> text;
    XSGALT(typeIdent, text.span(), xs);
    if (xs != 0) return false;
    const int found = KEYMAT(PaddedTrim(text.view()), std::span<const std::string_view>(types), static_cast<int>(N));
    if (found < 1) return false;
    position = found;
    const int32_t one[1] = {code(found)};
    int ierr = 0;
    HBPUIA(key, 1, one, number, ierr);
  }
  return true;
}

}  // namespace

void HBCSGX(std::string_view ACTION, int& STATUS) { Axis('X', "HBCSGX", ACTION, STATUS); }
void HBCSGY(std::string_view ACTION, int& STATUS) { Axis('Y', "HBCSGY", ACTION, STATUS); }
void HBCSGZ(std::string_view ACTION, int& STATUS) { Axis('Z', "HBCSGZ", ACTION, STATUS); }

void HBCSGL(std::string_view ACTION, int& STATUS) {
  STATUS = 0;
  setcmd::SetCommandState& st = State();
  int s = 0;
  if (ActionIs(ACTION, "Set+Gra+LOp+Upd")) {
    HBTDLC("Marker", "GRA LIN MARK", s);
    Then(s, [&] { HBTDDC("MSiz", "GRA LIN M-SI", s); });
    if (s > 0) {
      STATUS = 1;
      return;
    }
    if (!ShowLineChoice("LLiNo", "LType", st.lineNumber, st.linePosition, kLineTypes) ||
        !ShowLineChoice("MLiNo", "MType", st.markerNumber, st.markerPosition, kMarkerTypes))
      STATUS = 1;
  } else if (ActionIs(ACTION, "Set+Gra+LOp+Acc")) {
    int32_t mark = 0;
    HBFDLC("Marker", "GRA LIN MARK", mark, s);
    Then(s, [&] {
      double size = 0;
      HBFDDC("MSiz", "GRA LIN M-SI", size, s);
      if (s == 0) HBCHRC("GRA LIN M-SI", static_cast<float>(size));
    });
    if (s > 0) {
      STATUS = 1;
      return;
    }
    if (!TakeLineChoice("LLiNo", "LType", st.lineNumber, st.linePosition, kLineTypes, &LineCode, "GRA LIN L-TY") ||
        !TakeLineChoice("MLiNo", "MType", st.markerNumber, st.markerPosition, kMarkerTypes, &MarkerCode,
                        "GRA LIN M-TY"))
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
    HBPALT("Fill", "GRA PIE FILL", 2, 3, kFill, s);
    Then(s, [&] { HBPALT("Expl", "GRA PIE EXPL", 0, 2, kExplode, s); });
    Then(s, [&] { HBTDTC("SegNam", "GRA PIE SEGM", s); });
    Then(s, [&] { HBTDNC("SegNum", "GRA PIE SEGM", s); });
    Then(s, [&] { HBPALT("LabVis", "GRA PIE LAB VIS", 0, 2, kLabelShown, s); });
    Then(s, [&] { HBPALT("LabOri", "GRA PIE LAB ORI", 0, 2, kLabelOrientation, s); });
    Then(s, [&] { HBPALT("LabVal", "GRA PIE LAB VAL", 0, 2, kLabelValue, s); });
    Then(s, [&] { HBPALT("LabPos", "GRA PIE LAB POS", 0, 3, kLabelPosition, s); });
  } else if (ActionIs(ACTION, "Set+Gra+Pie+Acc")) {
    HBFDIC("Fill", "GRA PIE FILL", 2, 3, kFill, ialt, s);
    int explode = 0;
    Then(s, [&] { HBFDIC("Expl", "GRA PIE EXPL", 0, 2, kExplode, explode, s); });
    if (s == 0 && explode == 2) {
      Chars<80> text;
      HBFDTC("SegNam", "GRA PIE SEGM", text.span(), s);
    }
    Then(s, [&] { HBFDIC("LabVis", "GRA PIE LAB VIS", 0, 2, kLabelShown, ialt, s); });
    Then(s, [&] { HBFDIC("LabOri", "GRA PIE LAB ORI", 0, 2, kLabelOrientation, ialt, s); });
    Then(s, [&] { HBFDIC("LabVal", "GRA PIE LAB VAL", 0, 2, kLabelValue, ialt, s); });
    Then(s, [&] { HBFDIC("LabPos", "GRA PIE LAB POS", 0, 3, kLabelPosition, ialt, s); });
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
    HBTDNC("Col", "GRA HIS COLU", s);
    Then(s, [&] { HBPALT("Fill", "GRA HIS FILL", 2, 3, kFill, s); });
  } else if (ActionIs(ACTION, "Set+Gra+His+Acc")) {
    HBFDNC("Col", "GRA HIS COLU", value, s);
    Then(s, [&] { HBFDIC("Fill", "GRA HIS FILL", 2, 3, kFill, ialt, s); });
  } else {
    IllegalAction("HBCSGH", ACTION, STATUS);
    return;
  }
  STATUS = Ended(s);
}

}  // namespace korvel
