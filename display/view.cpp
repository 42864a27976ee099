/*
 * Turns an action code into one change of the model display's view, followed by a redraw. KVVIEW
 * splits the code into the dialog, the action word and the phase: "+Upd" copies the remembered
 * values into the dialog's fields, and other codes read those fields, ask for the points to mark
 * and call the drawing module. The row an action has in kTable ties the parts together, as it also
 * indexes the remembered values and chooses the drawing call. Refusals are settled before the
 * first point is asked for, and the view changes after the last one.
 */
#include "display/view.h"

#include <array>
#include <string>

#include "display/modeldisplay.h"
#include "foundation/messages/msg.h"
#include "foundation/state/module_state.h"
#include "frame/superelements.h"
#include "modeldir/records.h"
#include "session/engine_hooks.h"
#include "drawing/drawing.h"
#include "ui/callbacks.h"
#include "ui/xs.h"

namespace korvel {

namespace {

constexpr int kActions = 14;

// One view action: its word, its parameters' Idents in the command line's
// and the graphics window's dialogs ("*pick" a point to pick).
struct ViewAction {
  std::string_view word;
  int count;
  std::array<std::string_view, 3> line, global;
};

// The row number is used as a key elsewhere: ViewState::values has its rows in this order, and the
// switch in KVVIEW and its kOption list count on it. A row put in the middle shifts them all, so a
// new action needs the same insertion there and a larger kActions.
constexpr std::array<ViewAction, kActions> kTable = {{
    {"Zom+In", 2, {"*pick", "*pick", ""}, {"*pick", "*pick", ""}},
    {"Zom+Out", 2, {"*pick", "*pick", ""}, {"*pick", "*pick", ""}},
    {"Fra", 0, {}, {}},
    {"Pan", 2, {"*pick", "*pick", ""}, {"*pick", "*pick", ""}},
    {"Rot+Up", 1, {"AngleU", "", ""}, {"AngleUD", "", ""}},
    {"Rot+Dwn", 1, {"AngleD", "", ""}, {"AngleUD", "", ""}},
    {"Rot+Lft", 1, {"AngleL", "", ""}, {"AngleLR", "", ""}},
    {"Rot+Rgt", 1, {"AngleR", "", ""}, {"AngleLR", "", ""}},
    {"Rot+Clk", 1, {"AngleC", "", ""}, {"AngleC", "", ""}},
    {"Rot+Xax", 1, {"AngleX", "", ""}, {"AngleX", "", ""}},
    {"Rot+Yax", 1, {"AngleY", "", ""}, {"AngleY", "", ""}},
    {"Rot+Zax", 1, {"AngleZ", "", ""}, {"AngleZ", "", ""}},
    {"Rot+To", 3, {"AngleTX", "AngleTY", "AngleTZ"}, {"AngleTX", "AngleTY", "AngleTZ"}},
    {"Pos", 3, {"Xpos", "Ypos", "Zpos"}, {"Xpos", "Ypos", "Zpos"}},
}};

// The remembered values, shared by both dialogs for the program run.
struct ViewState {
  // One row for each row of kTable. The rows of actions without typed parameters (zoom, frame,
  // pan) hold zeros that are not read; rotations start at 10 for a single angle.
  std::array<std::array<float, 3>, kActions> values = {{{0, 0, 0},
                                                        {0, 0, 0},
                                                        {0, 0, 0},
                                                        {0, 0, 0},
                                                        {10, 0, 0},
                                                        {10, 0, 0},
                                                        {10, 0, 0},
                                                        {10, 0, 0},
                                                        {10, 0, 0},
                                                        {10, 0, 0},
                                                        {10, 0, 0},
                                                        {10, 0, 0},
                                                        {-20, -20, 0},
                                                        {1, 1, 1}}};
};

ViewState& State() { return ModuleState<ViewState, Lifetime::Program, ResetLayer::Session>::Get(); }

void NotRecognised(std::string_view action) {
  MSGPUT("Error detected in KVVIEW");
  MSGPUT("Action code not recognized:");
  MSGADD(1, action);
  MSGUSE(2);
}

// A view action that cannot be done: without a display there is no view
// to change (the drawing module would stop the program on the pick), and
// the command line's dialog outside window mode has no graphics window to
// mark points in (the graphics window's own dialog always has one).
bool Refused(const ViewAction& v, bool global) {
  // A true result from SKWCHK is taken as "no display selected". This test comes first, so the
  // advice about line mode is given when there is a display to work on.
  if (SKWCHK("Selected DIS", false, false, "KVVIEW")) {
    MSGPUT("No display is currently selected.");
    MSGPUT("VIEW changes the view of the model display: use DISPLAY first.");
    MSGUSE(2);
    return true;
  }
  // Looking at the first parameter is enough, because a row of kTable has either points alone or
  // typed values alone.
  const bool picks = v.count > 0 && (global ? v.global : v.line)[0] == "*pick";
  if (picks && !global && !WxWindowMode()) {
    MSGPUT("Points cannot be marked in line mode: there is no graphics window.");
    MSGPUT("ZOOM-IN, ZOOM-OUT and PAN take two points marked in the graphics window.");
    MSGUSE(2);
    return true;
  }
  return false;
}

}  // namespace

void KVVIEW(std::string_view ACTION, int& STATUS) {
  STATUS = 0;
  {
    // The directory is changed for the YXNSUP call alone; the block ends before the action is
    // looked at. A failure there is handed on in STATUS without a message from here.
    const ScopedDirectory in(2);
    YXNSUP(STATUS);
  }
  if (STATUS != 0) return;
  const std::string_view dialog = ACTION.substr(0, 3);
  if (dialog != "ViG" && dialog != "ViL") {
    NotRecognised(ACTION);
    STATUS = 1;
    return;
  }
  const bool global = dialog == "ViG";
  ViewState& s = State();
  int xs = 0;
  // An update fills the fields of all the actions at once, whatever word the code carries, and
  // returns before anything is drawn. Points have no field and are passed over.
  if (ACTION.find("+Upd") != std::string_view::npos) {
    for (std::size_t a = 0; a < kTable.size(); ++a) {
      const ViewAction& v = kTable[a];
      for (int p = 0; p < v.count; ++p) {
        const std::string_view id = (global ? v.global : v.line)[static_cast<std::size_t>(p)];
        if (id != "*pick") XSPREA(id, s.values[a][static_cast<std::size_t>(p)], xs);
      }
    }
    return;
  }
  const std::size_t end = ACTION.find("+Acc");
  // With "ViG+Rot+Up+Acc" the word starts at 4 and "+Acc" is found at 10, which leaves the 6
  // characters "Rot+Up". Without "+Acc" the word runs to the end of the code.
  const std::string_view word = ACTION.size() > 4
                                    ? ACTION.substr(4, end == std::string_view::npos ? std::string_view::npos : end - 4)
                                    : std::string_view();
  int index = -1;
  for (std::size_t a = 0; a < kTable.size() && index < 0; ++a)
    if (word == kTable[a].word) index = static_cast<int>(a);
  // When no word matches exactly, one that merely begins with a table word is accepted, so "Fra+X"
  // still means "Fra".
  for (std::size_t a = 0; a < kTable.size() && index < 0; ++a)
    if (word.substr(0, kTable[a].word.size()) == kTable[a].word) index = static_cast<int>(a);
  if (index < 0) {
    NotRecognised(ACTION);
    STATUS = 1;
    return;
  }
  const ViewAction& v = kTable[static_cast<std::size_t>(index)];
  std::array<float, 3> value{};
  int picks = 0;
  for (int p = 0; p < v.count; ++p) {
    const std::string_view id = (global ? v.global : v.line)[static_cast<std::size_t>(p)];
    if (id == "*pick") {
      ++picks;
      continue;
    }
    // A value the command line was not given is the remembered one: in line
    // mode an angle left out is not in the dialog, and a rotation by 0
    // would do nothing.
    float r = s.values[static_cast<std::size_t>(index)][static_cast<std::size_t>(p)];
    XSGREA(id, r, xs);
    // The value is remembered here, before the refusal test, so what was typed is kept for the
    // next dialog even when there is no display.
    if (xs == 0) s.values[static_cast<std::size_t>(index)][static_cast<std::size_t>(p)] = r;
    value[static_cast<std::size_t>(p)] = s.values[static_cast<std::size_t>(index)][static_cast<std::size_t>(p)];
  }
  if (Refused(v, global)) {
    STATUS = 1;
    return;
  }
  std::array<std::array<float, 2>, 2> points{};
  for (int p = 0; p < picks; ++p) {
    MSGPUT("Mark point");
    MSGADI(1, p + 1);
    MSGADD(1, "of");
    MSGADI(1, picks);
    MSGADD(1, "within graphics display.");
    MSGUSE(0);
    int32_t st = 0;
    SKGPCK("None", points[static_cast<std::size_t>(p)], st);
    if (st == -1) {
      MSGPUT("Command cancelled within pick sequence.");
      MSGPUT("Action code =");
      MSGADD(1, ACTION);
      MSGUSE(1);
      // The drawing call comes after the whole pick loop, so a cancel at the second point leaves
      // the view as it was.
      STATUS = 1;
      return;
    }
  }
  switch (index) {
    case 0:
    // Zoom in is passed as 1 and zoom out as 2.
    case 1: SKWZOM(index + 1, points[0], points[1]); break;
    case 2: SKWFRA(); break;
    case 3: SKWPAN(points[0], points[1]); break;
    case 12: SKSPOS(1, value); break;
    case 13: SKSPOS(2, value); break;
    default: {
      // Indexed by the row less 4, for rows 4 to 11: "Rot+Up" gives 4 and "Rot+Xax", row 9, gives
      // 1.
      static constexpr std::array<int32_t, 8> kOption = {4, 5, 6, 7, 8, 1, 2, 3};
      SKROPT(kOption[static_cast<std::size_t>(index - 4)], value[0]);
    }
  }
  // The redraw has a status of its own, so STATUS stays 0 once the view has been changed.
  int st = 0;
  KVDISP("Refresh", st);
}

void KvRegisterViewCallbacks() { AIRGCB(1, Kind1Routine(KVVIEW), "KVVIEW"); }

void ResetViewState() { State() = ViewState{}; }

}  // namespace korvel
