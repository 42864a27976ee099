// The display of selected members and the view of the member selections.
#include "framedisplay/memberdisplay.h"

#include <span>
#include <string>

#include "foundation/messages/msg.h"
#include "foundation/state/module_state.h"
#include "foundation/text/chars.h"
#include "frame/frameview.h"
#include "framedisplay/memberdraw.h"
#include "graphics/kernel/picture.h"
#include "graphics/kernel/transform.h"
#include "session/selcrit.h"
#include "drawing/pick.h"
#include "drawing/drawing.h"

namespace korvel {
namespace {

using Colour = Chars<20>;

constexpr std::string_view kDisplay = "YCDISP";

struct DisplayState {
  // Starts with established false, against the default of the type, so YSMDIS draws nothing until
  // YsEstablishMemberDisplay has been called.
  YsMemberDisplaySettings settings{false};
  // Remains set from one member to the next, so the drawing session is begun once; displayOpen, in
  // contrast, is cleared again when a member has been drawn.
  bool sessionBegun = false;
  bool displayOpen = false;
  bool picking = false;
  // Kept between calls because a MODE that is neither a selection nor "Exclude" draws with
  // whatever the last call left here.
  std::array<Colour, 6> colours{};
  std::array<Colour, 2> savedObjects{};
  std::string routine;
};
using Store = ModuleState<DisplayState, Lifetime::Model, ResetLayer::Frame>;
DisplayState& State() { return Store::Get(); }

// Puts the failing routine and its own status in the message; the caller of YSMDIS sees just 1.
// Being void, it can be used in a return statement there.
void Failed(const std::string& routine, int status, int& STATUS) {
  MSGPUT("YSMDIS: Error returned from");
  MSGADD(1, routine);
  MSGADD(1, "= $$");
  MSGINT(status);
  MSGUSE(2);
  STATUS = 1;
}

// ---- the view of the member selections --------------------------------------

void ViewWindow(float XN, float YN, float& XW, float& YW) {
  float zw = 0.0f;
  NDCWIN(XN, YN, 0.0f, XW, YW, zw);
}
void ViewMatrix(std::span<float, 16> M) { SAVTRN(M); }
bool ViewEstablished() { return State().settings.established; }
// A 3D display of the drawing module is there to select on.
bool ViewShown() { return !SKWCHK("Selected 3D", false, false, ""); }
// The locator of the drawing session; none without a session.
bool ViewPick(float& X, float& Y) {
  // SKWCHK answers true when the thing asked for is missing. X and Y are then left as they were.
  if (SKWCHK("Drawing", false, false, "")) return false;
  std::array<float, 2> point{};
  int32_t status = 0;
  SKGPCK("None", point, status);
  X = point[0];
  Y = point[1];
  return true;
}

void ShowMember(std::string_view MODE, int IAREC, int& ISTAT) { YSMDIS(MODE, IAREC, ISTAT); }

}  // namespace

// Draws one member as a complete display of its own: session and display are begun as needed, the
// colours are set by MODE, DSPMEM draws, and the display is ended again.
void YSMDIS(std::string_view MODE, int IAREC, int& STATUS) {
  STATUS = 0;
  if (IAREC == -1) return;
  DisplayState& s = State();
  std::array<int32_t, 3> loadCaseLabels{};
  const std::array<std::string_view, 3> loadCaseTexts{"          ", "          ", "          "};
  if (!s.settings.established || s.settings.suppressed || s.settings.drawingKind == 2) return;
  int32_t st = 0;
  if (!s.sessionBegun) {
    s.routine = "SKBDRW";
    SKBDRW(st);
    if (st != 0) return Failed(s.routine, st, STATUS);
    // Set only after success, so after a failure the next member tries again.
    s.sessionBegun = true;
  }
  if (!s.displayOpen) {
    s.routine = "SKBDIS";
    SKBDIS("3D", kDisplay, st);
    if (st != 0) return Failed(s.routine, st, STATUS);
    s.displayOpen = true;
    int32_t pick = 0;
    SKBPCK("ON", pick);
    // Picking is optional: when it cannot be switched on the member is still drawn, and SKEPCK is
    // left out at the end.
    s.picking = pick == 0;
  } else {
    BGNPIC(1);
  }
  const bool include = MODE == "Include" || MODE == "Only";
  const bool exclude = MODE == "Exclude";
  if (include) {
    static constexpr std::array<std::string_view, 6> kSelected = {"GREEN", "ORANGE", "YELLOW", "RED", "BLUE", "CYAN"};
    for (std::size_t i = 0; i < 6; ++i) s.colours[i] = kSelected[i];
  } else if (exclude) {
    s.colours[0] = "BACKGROUND";
    // DSPMEM looks after the colours of edges, surfaces and lines but not of these two objects.
    // They are saved here, put to the background so that the removed member's marks vanish too,
    // and put back after the drawing.
    SKOCOL("GET", "ELEMENT-CENTROID", 0, s.savedObjects[0].span());
    SKOCOL("GET", "ELEMENT-NODE", 0, s.savedObjects[1].span());
    Colour background("BACKGROUND");
    SKOCOL("PUT", "ELEMENT-CENTROID", 0, background.span());
    SKOCOL("PUT", "ELEMENT-NODE", 0, background.span());
  }
  // The joint options' last two words are the load-case label switches.
  const std::array<int32_t, 5> joints{s.settings.jointOptions[0], s.settings.jointOptions[1],
                                      s.settings.jointOptions[2], loadCaseLabels[0], loadCaseLabels[1]};
  const std::array<std::string_view, 5> colours{s.colours[0].view(), s.colours[1].view(), s.colours[2].view(),
                                                s.colours[3].view(), s.colours[4].view()};
  // DSPMEM takes IRSMOD by reference and may change it, hence a variable. Its value 0, with the
  // empty spans, means that no result values are drawn.
  int irsmod = 0, istat = 0;
  DSPMEM(IAREC, s.settings.drawingKind, s.settings.memberLabels, joints, loadCaseLabels, loadCaseTexts, colours,
         s.settings.displayMode, s.settings.scale, 0.0f, irsmod, 0, {}, {}, 0, 0.0f, istat);
  if (exclude) {
    // Has to follow DSPMEM, which draws with the colours in force at that time.
    SKOCOL("PUT", "ELEMENT-CENTROID", 0, s.savedObjects[0].span());
    SKOCOL("PUT", "ELEMENT-NODE", 0, s.savedObjects[1].span());
  }
  if (s.displayOpen) {
    // The pick set-up is completed while the display is still being drawn:
    // its pick picture is then made with the display's own viewport, and
    // no picture is left open after the display ends.
    if (s.picking) SKEPCK();
    s.picking = false;
    SKEDIS(st);
    s.displayOpen = false;
  }
}

// Stores the settings for the later calls of YSMDIS and sees to the display. Taking the display
// down is just a matter of storing established false; nothing is asked of the drawing module then.
void YsEstablishMemberDisplay(const YsMemberDisplaySettings& settings,
                              const std::optional<std::array<float, 6>>& window, int& STATUS) {
  STATUS = 0;
  DisplayState& s = State();
  s.settings = settings;
  if (!settings.established) return;
  int32_t code = 0, id = 0, st = 0;
  SKWFND("3D", kDisplay, code, id, st);
  // Status 2 is the answer for a display that does not exist yet. An existing one is kept and gets
  // the new window, if there is one.
  if (st == 2) {
    SKNDIS("3D", kDisplay, st);
    if (st != 0) {
      // Without a display there is nothing to give the window to, so the drawing module's status
      // goes back at once.
      STATUS = st;
      return;
    }
  }
  if (window) {
    SKSWIN("3D", kDisplay, *window, st);
    if (st != 0) STATUS = st;
  }
}

bool YsMemberDisplayEstablished() { return State().settings.established; }

void KvInstallFrameDisplay() {
  // The functions are matched by position, so their order has to follow the members of the view
  // type.
  SetYsFrameView({ViewWindow, ViewMatrix, ViewEstablished, ViewPick, ViewShown});
  SetYsMemberShow(ShowMember);
}

void ResetMemberDisplayState() { Store::Reset(); }

}  // namespace korvel
