// Windows and viewports of the displays, and fitting a window to the aspect
// of its viewport.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "foundation/messages/msg.h"
#include "foundation/numerics/constants.h"
#include "foundation/text/chars.h"
#include "foundation/text/padded.h"
#include "graphics/kernel/attributes.h"
#include "graphics/kernel/picture.h"
#include "graphics/kernel/transform.h"
#include "graphics/kernel/vrax.h"
#include "drawing/state.h"
#include "drawing/drawing.h"

namespace korvel {
namespace {

using drawing::Module;
using drawing::State;

// Limits given in reverse are swapped, so 10, 0 becomes 0, 10. A NaN limit yields either two NaNs
// or two equal limits, and HasExtent refuses both.
std::array<float, 6> Ordered(std::span<const float, 6> w) {
  std::array<float, 6> o{};
  for (std::size_t a = 0; a < 3; ++a) {
    o[2 * a] = std::min(w[2 * a], w[2 * a + 1]);
    o[2 * a + 1] = std::max(w[2 * a], w[2 * a + 1]);
  }
  return o;
}

// An axis without extent (or not a number) would later stop the program in
// the window fitting; such a window is refused where it comes in.
bool HasExtent(const std::array<float, 6>& w) {
  // The negated comparison also catches NaN, for which w[hi] <= w[lo] would be false and let the
  // axis pass.
  for (std::size_t a = 0; a < 3; ++a)
    if (!(w[2 * a + 1] > w[2 * a])) return false;
  return true;
}

void ReportWindow(std::string_view routine, const std::array<float, 6>& w) {
  MSGPUT(std::string(routine) + " called with a window that has no extent on an axis:");
  for (std::size_t a = 0; a < 3; ++a) {
    MSGPUT(std::string(1, static_cast<char>('X' + a)) + "   ");
    MSGADR(1, w[2 * a], "Pretty", 6);
    MSGADR(1, w[2 * a + 1], "Pretty", 6);
  }
  MSGUSE(2);
}

}  // namespace

// Sets the window of a display that is not selected; SKWIND is the way for the selected one. The
// checks run before the record is touched, so a refused call leaves the display as it was. STATUS
// is not set on success, so the caller gives it its starting value.
void SKSWIN(std::string_view type, std::string_view name, std::span<const float, 6> window, int32_t& status) {
  Module& m = State();
  int32_t code = 0, id = 0;
  if (!drawing::FindDisplay("SKSWIN", type, name, code, id, status)) return;
  if (m.selectedType == code && m.selectedId == id) {
    MSGPUT("Illegal attempt to change the window of");
    MSGADD(1, PaddedTrim(type));
    MSGADD(1, "display with ID");
    MSGADI(1, id);
    MSGADD(0, ". The window cannot be changed while the");
    MSGPUT("display is selected or being drawn.");
    MSGUSE(2);
    status = drawing::kDisplayBusy;
    return;
  }
  const std::array<float, 6> w = Ordered(window);
  if (!HasExtent(w)) {
    ReportWindow("SKSWIN", w);
    status = drawing::kNoExtent;
    return;
  }
  drawing::Display& d = drawing::DisplayOf(code, id);
  // World, frame and temporary window start out equal; SKWIND, panning and zooming later move
  // frame and temp away from world.
  d.world = d.frame = d.temp = w;
  // The centre is the pivot of Rotate, so it has to follow the new window.
  d.centre = {(w[0] + w[1]) / 2, (w[2] + w[3]) / 2, (w[4] + w[5]) / 2};
  if (code != drawing::kGraph) d.viewPending = true;
}

// Unlike SKSWIN, this is refused only while the display is being drawn: a display that is merely
// selected may get a new viewport. The limits are not put in order; a reversed pair is refused.
void SKSVPT(std::string_view type, std::string_view name, std::span<const float, 4> vpt, int32_t& status) {
  Module& m = State();
  int32_t code = 0, id = 0;
  if (!drawing::FindDisplay("SKSVPT", type, name, code, id, status)) return;
  if (m.drawingType >= 1 && m.selectedType == code && m.selectedId == id) {
    MSGPUT("Illegal attempt to change the viewport of");
    MSGADD(1, PaddedTrim(type));
    MSGADD(1, "display with name:");
    MSGADD(1, PaddedTrim(name));
    MSGADD(0, ". The viewport cannot be changed while the");
    MSGPUT("display is being drawn.");
    MSGUSE(2);
    status = drawing::kDisplayBusy;
    return;
  }
  // A viewport without height would stop the program when the display is
  // fitted to it, so equal y values are refused like equal x values.
  if (!(vpt[0] < vpt[1]) || !(vpt[2] < vpt[3])) {
    MSGPUT("Attempt to set viewport with illegal");
    MSGADD(1, "coordinates:");
    static constexpr std::array<std::string_view, 4> kRows = {
        "   VPT(1) = Xlo =", "   VPT(2) = Xhi =", "   VPT(3) = Ylo =", "   VPT(4) = Yhi ="};
    for (std::size_t i = 0; i < 4; ++i) {
      MSGPUT(kRows[i]);
      MSGADR(1, vpt[i], "Pretty", 6);
    }
    MSGUSE(2);
    status = drawing::kNoExtent;
    return;
  }
  drawing::Display& d = drawing::DisplayOf(code, id);
  std::copy(vpt.begin(), vpt.end(), d.viewport.begin());
}

// The PUT actions are refused while a display is being drawn, but the GET actions still work then.
// Both kinds need a selected display, because the record is looked up by the selected type and id.
void SKWIND(std::string_view action, std::span<float, 6> window) {
  const std::string_view a = PaddedTrim(action);
  const bool put = a.substr(0, std::min<std::size_t>(3, a.size())) == "PUT";
  if (put && SKWCHK("Drawing DIS", true, true, "SKWIND")) {
    MSGPUT("The window of a display cannot be changed while it");
    MSGADD(1, "is being drawn.");
    MSGUSE(2);
    return;
  }
  if (SKWCHK("Selected DIS", false, true, "SKWIND")) return;
  static constexpr std::array<std::string_view, 4> kActions = {"PUTframe", "GETframe", "PUTtemp", "GETtemp"};
  const int k = KEYMAT(a, std::span<const std::string_view>(kActions), 4);
  Module& m = State();
  drawing::Display& d = drawing::DisplayOf(m.selectedType, m.selectedId);
  if (k == 1 || k == 3) {
    const std::array<float, 6> w = Ordered(window);
    if (!HasExtent(w)) {
      ReportWindow("SKWIND", w);
      return;
    }
    // A new frame also becomes the temporary window, whereas PUTtemp leaves the frame alone, so
    // that SKWFRA can return to it.
    if (k == 1) d.frame = w;
    d.temp = w;
  } else if (k == 2) {
    std::copy(d.frame.begin(), d.frame.end(), window.begin());
  } else if (k == 4) {
    std::copy(d.temp.begin(), d.temp.end(), window.begin());
  } else {
    MSGPUT("Programming error detected in SKWIND.");
    MSGPUT("Action code unknown : $$$$$$$$$$$$$$");
    MSGCHR(a);
    MSGUSE(2);
  }
}

// Widens WINDOW about its middle, in x or in y, until its aspect matches that of VPT. On illegal
// input it returns false and leaves WINDOW unchanged. All three axes need an extent, since the
// scales below divide by the width and the height.
bool SKWSWI(std::span<const float, 4> vpt, std::span<float, 6> window) {
  const float vpw = vpt[1] - vpt[0], vph = vpt[3] - vpt[2];
  const float ww = window[1] - window[0], wh = window[3] - window[2], wd = window[5] - window[4];
  if (!(vpw > 0) || !(vph > 0) || !(ww > 0) || !(wh > 0) || !(wd > 0)) {
    MSGPUT("SKWSWI called with illegal window or viewport");
    MSGPUT("         Window       Viewport");
    static constexpr std::array<std::string_view, 6> kRows = {" Xlo", " Xup", " Ylo", " Yup", " Zlo", " Zup"};
    for (std::size_t i = 0; i < 6; ++i) {
      MSGPUT(kRows[i]);
      MSGADR(3, window[i], "Pretty", 6);
      if (i < 4) MSGADR(2, vpt[i], "Pretty", 6);
    }
    MSGUSE(2);
    return false;
  }
  // Scales in viewport units per window unit; the smaller one decides, so nothing visible is cut
  // off. For a viewport 1 by 0.5 and a window 0 to 10 on each axis, rx is 0.1 and ry 0.05. Then dx
  // = (1 / 0.05 - 10) / 2 = 5 and dz is 5 as well: x and z become -5 to 15, y stays 0 to 10.
  const float rx = vpw / ww, ry = vph / wh;
  if (ry + 0.001f < rx) {
    const float dx = (vpw / ry - ww) / 2, dz = (1 / ry - wd) / 2;
    window[0] -= dx;
    window[1] += dx;
    window[4] -= dz;
    window[5] += dz;
  } else if (rx + 0.001f < ry) {
    // The depth is set to 1 / rx whatever it was before, so z can shrink as well as grow, unlike x
    // and y.
    const float dy = (vph / rx - wh) / 2, dz = (1 / rx - wd) / 2;
    window[2] -= dy;
    window[3] += dy;
    window[4] -= dz;
    window[5] += dz;
  }
  return true;
}

}  // namespace korvel

namespace korvel {
namespace {

using drawing::Display;
using drawing::ExtentTracker;

// Valid only with a display selected: with none, the selected id is 0 and there is no record to
// refer to. Callers therefore ask SKWCHK or test the selected type first.
Display& Selected() {
  const Module& m = State();
  return drawing::DisplayOf(m.selectedType, m.selectedId);
}

// True (and reported) when a view command may not run now: while a display
// is drawn or with none selected.
bool ViewRefused(std::string_view routine) {
  // The second check is skipped when the first one refuses, so a refused command gets one message
  // from here.
  return SKWCHK("Drawing DIS", true, true, routine) || SKWCHK("Selected DIS", false, true, routine);
}

// Sets the window in the kernel only. State().window is not updated, so a command that uses this
// for its conversions finishes with SetWindow2.
void SetWindow3(const std::array<float, 6>& w) { WINDW3(w[0], w[1], w[2], w[3], w[4], w[5]); }

// Records the window in the module state before handing it to the kernel. The extent tracker
// compares points with this record, so the two must agree when drawing starts.
void SetWindow2(const std::array<float, 6>& w) {
  State().window = w;
  WINDW(w[0], w[1], w[2], w[3]);
}

// A position on the device has no depth of its own, so 0.5 is passed for it. The result depends on
// the window set in the kernel at the time of the call.
std::array<float, 3> ToWindow(float x, float y) {
  std::array<float, 3> w{};
  NDCWIN(x, y, 0.5f, w[0], w[1], w[2]);
  return w;
}

std::array<float, 3> UserToWindow(const std::array<float, 3>& u) {
  std::array<float, 3> w{};
  USRWIN(u[0], u[1], u[2], w[0], w[1], w[2]);
  return w;
}

// The way back from UserToWindow, through the transformation in force at the call; a point
// converted before a rotation or shift has to be converted again after it.
std::array<float, 3> WindowToUser(float x, float y, float z) {
  std::array<float, 3> u{};
  WINUSR(1, x, y, z, u[0], u[1], u[2]);
  return u;
}

// The rotation itself, for the view commands and for the plan view a
// display is given when it is reset.
void Rotate(int32_t mode, float ax, float ay, float az) {
  // Mode 1 turns about the window's axes, mode 2 drops all turns and shifts, and other modes turn
  // about the user axes through the centre. Each branch leaves MODTRN at 0, which the next command
  // relies on.
  Display& d = Selected();
  // The conversions below read the kernel's window, so the display's own window has to be in place
  // first.
  SetWindow3(d.temp);
  const std::array<float, 3> c = d.centre;
  if (mode == 1) {
    // W keeps the window position of the centre from before the turn, and P is the user point now
    // at the window origin. The shift by P - C brings the centre to the origin, so that it is the
    // pivot.
    const std::array<float, 3> w = UserToWindow(c);
    const std::array<float, 3> p = WindowToUser(0, 0, 0);
    XLAT3(p[0] - c[0], p[1] - c[1], p[2] - c[2]);
    MODTRN(1);
    ROTAD(-ax, 1);
    ROTAD(-ay, 2);
    ROTAD(-az, 3);
    MODTRN(0);
    // After the turn, Q is the user point that lies where the centre used to be; shifting by Q - C
    // puts the centre back at W, so the picture turns on the spot.
    const std::array<float, 3> q = WindowToUser(w[0], w[1], w[2]);
    XLAT3(q[0] - c[0], q[1] - c[1], q[2] - c[2]);
  } else if (mode == 2) {
    IDEN();
    MODTRN(0);
  } else {
    MODTRN(0);
    // The two shifts enclose the turns so that the centre stays fixed; without them the picture
    // would swing about the user origin.
    XLAT3(c[0], c[1], c[2]);
    ROTAD(ax, 1);
    ROTAD(ay, 2);
    ROTAD(az, 3);
    XLAT3(-c[0], -c[1], -c[2]);
  }
  SetWindow2(d.temp);
}

constexpr float kDegrees = 180.0f / kSinglePi;

// Both options drop the old view first, so the result does not depend on earlier rotations. Option
// 1 takes three angles in degrees, option 2 the direction of the eye, whose length does not
// matter. A display must be selected.
void Position(int32_t option, std::span<const float, 3> v) {
  if (option == 1) {
    Rotate(2, 0, 0, 0);
    Rotate(1, v[0], v[1], v[2]);
  } else if (option == 2) {
    const float ex = v[0], ey = v[1], ez = v[2];
    // Azimuth in degrees, brought to 0 to 360. The default eye (0.6, -1.0, 0.5) gives about -59,
    // which becomes 301, and an elevation of about 23 below.
    float a = (ex == 0 && ey == 0) ? 0.0f : std::atan2(ey, ex) * kDegrees;
    if (a < 0) a += 360.0f;
    // Looking straight down the azimuth is free; taking it from the front
    // (270) gives the plan view with x to the right and y up, where 0 would
    // turn the picture by a quarter (a graph's texts would run down the
    // page). The null vector keeps 0.
    if (ex == 0 && ey == 0 && ez != 0) a = 270.0f;
    const float e = (ex == 0 && ey == 0 && ez == 0) ? 0.0f : std::atan2(ez, std::sqrt(ex * ex + ey * ey)) * kDegrees;
    // The order matters, as each turn is about the window's axes after the one before. For an eye
    // at (0, 0, 1), a is 270 and e is 90: the turns are 90 about x, 360 about y and -90 about x,
    // which cancel and leave the plan view.
    Rotate(2, 0, 0, 0);
    Rotate(1, 90, 0, 0);
    Rotate(1, 0, a + 90, 0);
    Rotate(1, -e, 0, 0);
  } else {
    MSGPUT("Error detected in SKSPOS.");
    MSGPUT("Unrecognized position option : $$$ ");
    MSGINT(option);
    MSGUSE(2);
  }
}

// Written out axis by axis: the drawing extends the boxes at every vertex
// of every polygon.
inline void Extend(std::array<float, 6>& box, float x, float y, float z, bool first) {
  // The first point replaces whatever the box held, so the box needs no starting value. Later
  // points only widen it; a NaN coordinate fails the comparisons and leaves its axis unchanged.
  if (first) {
    box = {x, x, y, y, z, z};
    return;
  }
  box[0] = std::min(box[0], x);
  box[1] = std::max(box[1], x);
  box[2] = std::min(box[2], y);
  box[3] = std::max(box[3], y);
  box[4] = std::min(box[4], z);
  box[5] = std::max(box[5], z);
}

// Adds user point (X, Y, Z), whose window point is (WX, WY), to the
// extents of all points and, when it lies inside WINDOW, of the seen ones.
void AddExtentPoint(ExtentTracker& t, const std::array<float, 6>& window, float x, float y, float z, float wx,
                    float wy) {
  // The count is tested before it is raised, so a count of 0 makes this point start the box. The
  // seen box has its own count, because its first point may come much later.
  Extend(t.all, x, y, z, t.added == 0);
  ++t.added;
  // Only x and y decide whether a point is seen; depth is not tested, and a point exactly on an
  // edge counts as inside.
  if (wx >= window[0] && wx <= window[1] && wy >= window[2] && wy <= window[3]) {
    Extend(t.seen, x, y, z, t.visible == 0);
    ++t.visible;
  }
}

// A box (xmin, xmax, ymin, ymax, zmin, zmax) as its low and high corners,
// lanes x, y, z and a spare one, grown four lanes at a time: each lane as
// Extend grows its axis.
using Lanes = std::array<float, 4>;
// Four lanes rather than three let Grow treat a corner as one block; the spare lane stays 0 and
// BoxOf drops it.
struct Corners {
  Lanes lo, hi;
};
// The box (0, 10, 2, 5, -1, 1) becomes lo (0, 2, -1, 0) and hi (10, 5, 1, 0).
Corners CornersOf(const std::array<float, 6>& b) { return {{b[0], b[2], b[4], 0.0f}, {b[1], b[3], b[5], 0.0f}}; }
std::array<float, 6> BoxOf(const Corners& c) { return {c.lo[0], c.hi[0], c.lo[1], c.hi[1], c.lo[2], c.hi[2]}; }
// The order of the operands matters: with it a NaN coordinate keeps the old limit, as in Extend,
// so both routes give the same boxes.
[[gnu::always_inline]] inline void Grow(Corners& c, const Lanes& p, bool first) {
  if (first) {
    c.lo = c.hi = p;
    return;
  }
  for (std::size_t k = 0; k < 4; ++k) {
    c.lo[k] = p[k] < c.lo[k] ? p[k] : c.lo[k];  // std::min(lo, p)
    c.hi[k] = c.hi[k] < p[k] ? p[k] : c.hi[k];  // std::max(hi, p)
  }
}

// Callers carry on without a return after this call, relying on MSGSYS not coming back.
[[noreturn]] void TrackerMisuse(std::string_view line1, std::string_view line2) {
  MSGPUT(line1);
  if (!line2.empty()) MSGADD(1, line2);
  MSGSYS("SKWCTR");
}

}  // namespace

void drawing::AddExtentPoints(std::size_t n, std::span<const float> x, std::span<const float> y,
                              std::span<const float> z, std::span<const float> wx, std::span<const float> wy) {
  Module& m = State();
  ExtentTracker& t = m.tracker;
  // Tested before the check for SET or RESET, so with tracking off the points are ignored even if
  // neither was ever called.
  if (!t.enabled) return;
  if (t.added < 0) TrackerMisuse("SKWCTR must be called with the SET or RESET", "before ADD.");
  // The shortest span limits the loop, so an N larger than the arrays does not read past them.
  const std::size_t count = std::min({n, x.size(), y.size(), z.size(), wx.size(), wy.size()});
  // The boxes are grown in locals: the points cannot then be taken to alias
  // them, point after point.
  ExtentTracker grown = t;
  const std::array<float, 6> window = m.window;
  for (std::size_t i = 0; i < count; ++i) AddExtentPoint(grown, window, x[i], y[i], z[i], wx[i], wy[i]);
  t = grown;
}

bool drawing::AddExtentPointsOutside(std::size_t n, std::span<const float> x, std::span<const float> y,
                                     std::span<const float> z, std::span<const float> wx, std::span<const float> wy) {
  // Has to leave the same boxes and counts as AddExtentPoints for the same points. With tracking
  // off it still answers the question about the sides, and then needs no SET or RESET.
  Module& m = State();
  ExtentTracker& t = m.tracker;
  const std::size_t count =
      std::min(std::min(std::min(n, x.size()), std::min(y.size(), z.size())), std::min(wx.size(), wy.size()));
  const std::array<float, 6> w = m.window;
  // One pass over the window points for the extents and the four sides.
  bool left = count > 0, right = count > 0, below = count > 0, above = count > 0;
  if (t.enabled) {
    if (t.added < 0) TrackerMisuse("SKWCTR must be called with the SET or RESET", "before ADD.");
    Corners all = CornersOf(t.all), seen = CornersOf(t.seen);
    // The counts in locals too: stored once, after the loop.
    int32_t added = t.added, visible = t.visible;
    for (std::size_t i = 0; i < count; ++i) {
      const float px = wx[i], py = wy[i];
      const Lanes p{x[i], y[i], z[i], 0.0f};
      Grow(all, p, added == 0);
      ++added;
      if (px >= w[0] && px <= w[1] && py >= w[2] && py <= w[3]) {
        Grow(seen, p, visible == 0);
        ++visible;
      }
      // A flag once false stays false, so each survives only if all points lie beyond that one
      // side.
      left = left && px < w[0];
      right = right && px > w[1];
      below = below && py < w[2];
      above = above && py > w[3];
    }
    t.added = added;
    t.visible = visible;
    t.all = BoxOf(all);
    t.seen = BoxOf(seen);
  } else {
    for (std::size_t i = 0; i < count; ++i) {
      left = left && wx[i] < w[0];
      right = right && wx[i] > w[1];
      below = below && wy[i] < w[2];
      above = above && wy[i] > w[3];
    }
  }
  // The points must share a side: one point to the left and another above give false, since the
  // line between them may cross the window. Points on an edge are not outside, and no points at
  // all give false.
  return left || right || below || above;
}

bool drawing::TrackingExtents() { return State().tracker.enabled; }

// N, X, Y and Z are input for SET and ADD and output for CENTER and FRAME, which store 1 and 2 in
// N. CENTER reads the box of seen points, FRAME the box of all points.
void SKWCTR(std::string_view option, int32_t& n, std::span<float> x, std::span<float> y, std::span<float> z) {
  Module& m = State();
  ExtentTracker& t = m.tracker;
  const std::string_view o = PaddedTrim(option);
  if (o == "SET") {
    // At least one point is read, even for N of 0 or less. The count stored below is then 0, so
    // the next point added starts the boxes afresh.
    const std::size_t count = std::min({static_cast<std::size_t>(std::max(n, 1)), x.size(), y.size(), z.size()});
    for (std::size_t i = 0; i < count; ++i) Extend(t.all, x[i], y[i], z[i], i == 0);
    // Points given to SET count as seen without being compared with the window.
    t.seen = t.all;
    t.added = t.visible = std::max(n, 0);
  } else if (o == "RESET") {
    // The limits are stored reversed, so that the box is empty. For a window from 0 to 10 it holds
    // 10 and 0, and CENTER without any points still gives the window's middle, 5.
    for (std::size_t a = 0; a < 3; ++a) {
      t.all[2 * a] = t.seen[2 * a] = m.window[2 * a + 1];
      t.all[2 * a + 1] = t.seen[2 * a + 1] = m.window[2 * a];
    }
    t.added = t.visible = 0;
  } else if (o == "ADD") {
    if (!t.enabled) return;
    if (t.added < 0) TrackerMisuse("SKWCTR must be called with the SET or RESET", "before ADD.");
    const std::size_t count = std::min({static_cast<std::size_t>(std::max(n, 0)), x.size(), y.size(), z.size()});
    for (std::size_t i = 0; i < count; ++i) {
      // The points come in user coordinates only, so each is converted here; AddExtentPoints is
      // given the converted ones.
      const std::array<float, 3> w = UserToWindow({x[i], y[i], z[i]});
      AddExtentPoint(t, m.window, x[i], y[i], z[i], w[0], w[1]);
    }
  } else if (o == "CENTER") {
    if (t.visible < 0) TrackerMisuse("SKWCTR must be called with the SET or RESET", "before CENTER.");
    n = 1;
    if (x.empty() || y.empty() || z.empty()) return;
    x[0] = (t.seen[0] + t.seen[1]) / 2;
    y[0] = (t.seen[2] + t.seen[3]) / 2;
    z[0] = (t.seen[4] + t.seen[5]) / 2;
  } else if (o == "FRAME") {
    std::array<float, 4> vp{0, 1, 0, 1};
    if (m.selectedType >= 1) vp = Selected().viewport;
    const float dx = t.all[1] - t.all[0], dy = t.all[3] - t.all[2], dz = t.all[5] - t.all[4];
    // The window becomes a cube with the box's diagonal as its side, so the box fits in it however
    // it is turned. A box 0 to 3, 0 to 4 and flat at z = 0 has diagonal 5 and gives x -1 to 4, y
    // -0.5 to 4.5 and z -2.5 to 2.5 before the fit to the viewport.
    const float diag = std::sqrt(dx * dx + dy * dy + dz * dz);
    std::array<float, 6> w = m.window;
    // With fewer than three points, or all in one place, the current window is returned as it is.
    // A negative count ends up here too, so FRAME does not insist on SET or RESET.
    if (t.added >= 3 && diag > 0) {
      for (std::size_t a = 0; a < 3; ++a) {
        const float mid = (t.all[2 * a] + t.all[2 * a + 1]) / 2;
        w[2 * a] = mid - diag / 2;
        w[2 * a + 1] = mid + diag / 2;
      }
      SKWSWI(vp, w);
    }
    n = 2;
    if (x.size() < 2 || y.size() < 2 || z.size() < 2) return;
    x[0] = w[0];
    x[1] = w[1];
    y[0] = w[2];
    y[1] = w[3];
    z[0] = w[4];
    z[1] = w[5];
  } else if (o == "DISABLE") {
    // Boxes and counts are kept, so after ENABLE the tracking goes on from where it stopped.
    t.enabled = false;
  } else if (o == "ENABLE") {
    t.enabled = true;
  } else {
    MSGPUT("SKWCTR called with illegal OPTION:");
    MSGADD(1, o);
    MSGSYS("SKWCTR");
  }
}

void SKSPOS(int32_t option, std::span<const float, 3> vector) {
  // Only a selected display is required. Position calls Rotate directly and not SKWROT, so the
  // view can also be set while the display is being drawn.
  if (SKWCHK("Selected DIS", false, true, "SKSPOS")) return;
  Position(option, vector);
}

void SKROPT(int32_t option, float angle) {
  struct Step {
    int32_t mode;
    std::array<float, 3> sign;
  };
  // Options 1 to 3 turn about the user axes, 4 to 8 about the window's axes with a sign. Option 4
  // with 30 calls SKWROT(1, -30, 0, 0), and Rotate negates it again to a turn of +30 about x.
  static constexpr std::array<Step, 8> kSteps = {{{0, {1, 0, 0}},
                                                  {0, {0, 1, 0}},
                                                  {0, {0, 0, 1}},
                                                  {1, {-1, 0, 0}},
                                                  {1, {1, 0, 0}},
                                                  {1, {0, -1, 0}},
                                                  {1, {0, 1, 0}},
                                                  {1, {0, 0, -1}}}};
  if (option < 1 || option > 8) {
    MSGPUT("Error detected in SKSPOS.");
    MSGPUT("Unrecognized rotation option : $$$ ");
    MSGINT(option);
    MSGUSE(2);
    return;
  }
  const Step& s = kSteps[static_cast<std::size_t>(option - 1)];
  SKWROT(s.mode, s.sign[0] * angle, s.sign[1] * angle, s.sign[2] * angle);
}

void SKWROT(int32_t mode, float ax, float ay, float az) {
  if (ViewRefused("SKWROT")) return;
  Rotate(mode, ax, ay, az);
}

void SKWPAN(std::span<const float, 2> p1, std::span<const float, 2> p2) {
  if (ViewRefused("SKWPAN")) return;
  std::array<float, 6> w = Selected().temp;
  const std::array<float, 3> a = ToWindow(p1[0], p1[1]);
  const std::array<float, 3> b = ToWindow(p2[0], p2[1]);
  // The window moves against the drag, so that what was at P1 appears at P2. Dragging from window
  // x 2 to 5 turns a window of 0 to 10 into -3 to 7, where the old x of 2 lies 5 from the left
  // edge. Depth and frame are unchanged.
  w[0] -= b[0] - a[0];
  w[1] -= b[0] - a[0];
  w[2] -= b[1] - a[1];
  w[3] -= b[1] - a[1];
  SKWIND("PUTtemp", w);
}

void SKWFRA() {
  if (ViewRefused("SKWFRA")) return;
  const Module& m = State();
  Display& d = Selected();
  const std::array<float, 4> v = ScaledViewport(m.selectedType, m.selectedId);
  d.temp = d.frame;
  // The frame has to be the kernel's window before the two conversions below, or the shift would
  // be measured in the zoomed window.
  SetWindow3(d.temp);
  const std::array<float, 3> a = ToWindow((v[0] + v[1]) / 2, (v[2] + v[3]) / 2);
  const std::array<float, 3> b =
      UserToWindow({(d.frame[0] + d.frame[1]) / 2, (d.frame[2] + d.frame[3]) / 2, (d.frame[4] + d.frame[5]) / 2});
  MODTRN(1);
  // Moves the picture so that the middle of the frame falls on the middle of the viewport; the
  // turns made so far are kept.
  XLAT3(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
  MODTRN(0);
  SetWindow2(d.temp);
}

// Option 1 enlarges the rectangle between P1 and P2 to fill the viewport; option 2 shrinks the
// present window to fit into that rectangle. The corners may be given in either order.
void SKWZOM(int32_t option, std::span<const float, 2> p1, std::span<const float, 2> p2) {
  if (option < 1 || option > 2) {
    MSGPUT("Error detected in SKWZOM.");
    MSGPUT("Unrecognized zoom option :");
    MSGADI(1, option);
    MSGUSE(2);
    return;
  }
  if (ViewRefused("SKWZOM")) return;
  const Module& m = State();
  Display& d = Selected();
  std::array<float, 6> w = d.temp;
  SetWindow3(w);
  const std::array<float, 4> v = ScaledViewport(m.selectedType, m.selectedId);
  const float vw = v[1] - v[0], vh = v[3] - v[2];
  const std::array<float, 2> mid{(p1[0] + p2[0]) / 2, (p1[1] + p2[1]) / 2};
  const std::array<float, 2> lo{std::min(p1[0], p2[0]), std::min(p1[1], p2[1])};
  const std::array<float, 2> hi{std::max(p1[0], p2[0]), std::max(p1[1], p2[1])};
  const std::array<float, 3> wm = ToWindow(mid[0], mid[1]);
  const std::array<float, 3> wlo = ToWindow(lo[0], lo[1]);
  const std::array<float, 3> whi = ToWindow(hi[0], hi[1]);
  const float fx = (hi[0] - lo[0]) / vw, fy = (hi[1] - lo[1]) / vh;
  // Refused when the rectangle is under a thousandth of the viewport in either direction. This
  // also keeps the divisions by fx and fy below away from zero, and the display's temporary window
  // has not been changed yet.
  if (fx < 0.001f || fy < 0.001f) {
    MSGPUT("Zoom points are too close to each other.");
    MSGUSE(102);
    return;
  }
  float sx = whi[0] - wlo[0], sy = whi[1] - wlo[1];
  const std::array<float, 3> c{(w[0] + w[1]) / 2, (w[2] + w[3]) / 2, (w[4] + w[5]) / 2};
  if (option == 2) {
    // A rectangle covering half the viewport's width makes fx 0.5 and the new window twice as
    // wide.
    sx = (w[1] - w[0]) / fx;
    sy = (w[3] - w[2]) / fy;
  }
  // The larger size is used for both directions, so the whole rectangle stays visible; SKWSWI then
  // corrects the aspect.
  const float s = std::max(sx, sy);
  // Places the window so that WM stays under the middle of the rectangle. With a viewport from 0
  // to 1, mid at 0.25, WM at 2.5 and s of 5, x runs from 2.5 - 1.25 = 1.25 to 2.5 + 3.75 = 6.25.
  w[0] = wm[0] - (mid[0] - v[0]) * s / vw;
  w[1] = wm[0] + (v[1] - mid[0]) * s / vw;
  w[2] = wm[1] - (mid[1] - v[2]) * s / vh;
  w[3] = wm[1] + (v[3] - mid[1]) * s / vh;
  SKWSWI(v, w);
  d.temp = w;
  // The shifts below are measured in the new window, so it is set before ToWindow is called again.
  SetWindow3(w);
  MODTRN(1);
  if (option == 1) {
    // Zooming in brings the middle of the rectangle to the centre of the viewport.
    const std::array<float, 3> a = ToWindow((v[0] + v[1]) / 2, (v[2] + v[3]) / 2);
    XLAT3(a[0] - wm[0], a[1] - wm[1], a[2] - wm[2]);
  } else {
    const std::array<float, 3> a = ToWindow(mid[0], mid[1]);
    const std::array<float, 3> b = UserToWindow(c);
    XLAT3(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
  }
  MODTRN(0);
  SetWindow2(w);
}

void SKGPCK(std::string_view objtype, std::span<float, 2> point, int32_t& status) {
  status = 0;
  // The position is requested before the object type is looked at, so POINT is set even when the
  // type is refused.
  REQLOC(201, point[0], point[1]);
  const std::string_view t = PaddedTrim(objtype);
  if (t != "None") {
    MSGPUT("Error in SKGPCK : ");
    if (t.empty()) {
      MSGADD(1, "OBJECT type not specified.");
    } else {
      MSGADD(1, "Pick of");
      MSGADD(1, t);
      MSGADD(1, "not implemented.");
    }
    MSGUSE(2);
    return;
  }
  // A cross marks the position, in normalised device units under an
  // identity view.
  constexpr float h = 0.01f;
  BGNPIC(1);
  BGNTRN();
  IDEN();
  // LINE3 is given user coordinates, so each device position goes through the window back to user
  // space.
  const auto to = [](float x, float y, int32_t type) {
    const std::array<float, 3> w = ToWindow(x, y);
    const std::array<float, 3> u = WindowToUser(w[0], w[1], w[2]);
    LINE3(u[0], u[1], u[2], type);
  };
  // Type 0 goes with the start of a stroke and 1 with its end. Around (0.5, 0.5) the strokes run
  // from (0.49, 0.49) to (0.51, 0.51) and from (0.49, 0.51) to (0.51, 0.49).
  to(point[0] - h, point[1] - h, 0);
  to(point[0] + h, point[1] + h, 1);
  to(point[0] - h, point[1] + h, 0);
  to(point[0] + h, point[1] - h, 1);
  ENDTRN();
  ENDPIC();
}

}  // namespace korvel
