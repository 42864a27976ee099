// Windows and viewports of the displays, and fitting a window to the aspect
// of its viewport.
#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "foundation/messages/msg.h"
#include "foundation/text/chars.h"
#include "foundation/text/padded.h"
#include "sketra/src/module.h"
#include "sketra/src/sketra.h"

namespace korvel {
namespace {

using sketra::Module;
using sketra::State;

// Looks the display up with ROUTINE's messages; false when it is not there.
bool Lookup(std::string_view routine, std::string_view type, std::string_view name, int32_t& code, int32_t& id,
            int32_t& status) {
  // SKWFND writes its status only when the lookup fails, so the local has to start at 0 for a hit
  // to be recognised. The caller's status is likewise touched only on failure: a successful SKSWIN
  // or SKSVPT leaves it at the value it came in with.
  int32_t st = 0;
  SKWFND(type, name, code, id, st);
  if (st == 4) {
    MSGPUT("ERROR: " + std::string(routine) + " called with illegal display type:");
    MSGADD(1, PaddedTrim(type));
    MSGUSE(2);
    status = 4;
    return false;
  }
  if (st == 2) {
    MSGPUT("There is no");
    MSGADD(1, PaddedTrim(type));
    MSGADD(1, "display with name:");
    MSGADD(1, PaddedTrim(name));
    MSGPUT("Please call SKNDIS before " + std::string(routine) + ".");
    MSGUSE(2);
    status = 2;
    return false;
  }
  return true;
}

// Sorts the limits of each axis, so 5, 1 comes out as 1, 5. A NaN limit gives two equal or two NaN
// values, which HasExtent then refuses.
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

// Limits may come in either order. Nothing is stored until lookup, selection and extent have all
// been checked, so a refused call leaves the display as it was.
void SKSWIN(std::string_view type, std::string_view name, std::span<const float, 6> window, int32_t& status) {
  Module& m = State();
  int32_t code = 0, id = 0;
  if (!Lookup("SKSWIN", type, name, code, id, status)) return;
  // Being selected is enough to refuse a new window, while SKSVPT refuses only during drawing.
  if (m.selectedType == code && m.selectedId == id) {
    MSGPUT("Illegal attempt to change the window of");
    MSGADD(1, PaddedTrim(type));
    MSGADD(1, "display with ID");
    MSGADI(1, id);
    MSGADD(0, ". The window cannot be changed while the");
    MSGPUT("display is selected or being drawn.");
    MSGUSE(2);
    status = 3;
    return;
  }
  const std::array<float, 6> w = Ordered(window);
  if (!HasExtent(w)) {
    ReportWindow("SKSWIN", w);
    status = 5;
    return;
  }
  sketra::Display& d = sketra::DisplayOf(code, id);
  // All three windows are replaced, so a frame or temporary window set earlier through SKWIND is
  // lost.
  d.world = d.frame = d.temp = w;
  d.centre = {(w[0] + w[1]) / 2, (w[2] + w[3]) / 2, (w[4] + w[5]) / 2};
  if (code != sketra::kGraph) d.viewPending = true;
}

// Unlike the window limits, reversed viewport limits are not swapped but refused with status 5.
void SKSVPT(std::string_view type, std::string_view name, std::span<const float, 4> vpt, int32_t& status) {
  Module& m = State();
  int32_t code = 0, id = 0;
  if (!Lookup("SKSVPT", type, name, code, id, status)) return;
  if (m.drawingType >= 1 && m.selectedType == code && m.selectedId == id) {
    MSGPUT("Illegal attempt to change the viewport of");
    MSGADD(1, PaddedTrim(type));
    MSGADD(1, "display with name:");
    MSGADD(1, PaddedTrim(name));
    MSGADD(0, ". The viewport cannot be changed while the");
    MSGPUT("display is being drawn.");
    MSGUSE(2);
    status = 3;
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
    status = 5;
    return;
  }
  sketra::Display& d = sketra::DisplayOf(code, id);
  std::copy(vpt.begin(), vpt.end(), d.viewport.begin());
}

// There is no status argument: a refusal shows only in the messages, and a refused GET leaves the
// caller's window unchanged.
void SKWIND(std::string_view action, std::span<float, 6> window) {
  const std::string_view a = PaddedTrim(action);
  const bool put = a.substr(0, std::min<std::size_t>(3, a.size())) == "PUT";
  if (put && SKWCHK("Drawing DIS", true, true, "SKWIND")) {
    MSGPUT("The window of a display cannot be changed while it");
    MSGADD(1, "is being drawn.");
    MSGUSE(2);
    return;
  }
  // The display is addressed below by the selected type and number, so one must be selected before
  // DisplayOf is called.
  if (SKWCHK("Selected DIS", false, true, "SKWIND")) return;
  static constexpr std::array<std::string_view, 4> kActions = {"PUTframe", "GETframe", "PUTtemp", "GETtemp"};
  const int k = KEYMAT(a, std::span<const std::string_view>(kActions), 4);
  Module& m = State();
  sketra::Display& d = sketra::DisplayOf(m.selectedType, m.selectedId);
  // PUTframe also resets the temporary window to the new frame, whereas PUTtemp leaves the frame
  // alone. Neither changes the world window.
  if (k == 1 || k == 3) {
    const std::array<float, 6> w = Ordered(window);
    if (!HasExtent(w)) {
      ReportWindow("SKWIND", w);
      return;
    }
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

// Widens the window about its centre along X or Y until both axes have the same scale (viewport
// length per window unit). X or Y is only ever enlarged, so what was visible stays visible.
bool SKWSWI(std::span<const float, 4> vpt, std::span<float, 6> window) {
  const float vpw = vpt[1] - vpt[0], vph = vpt[3] - vpt[2];
  const float ww = window[1] - window[0], wh = window[3] - window[2], wd = window[5] - window[4];
  // The negated comparisons also catch NaN, and they keep the divisions below away from zero. On
  // false the window is unchanged.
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
  const float rx = vpw / ww, ry = vph / wh;
  // Scales within 0.001 of each other count as equal, and then Z is left alone too.
  if (ry + 0.001f < rx) {
    // With viewport 0, 1, 0, 0.5 and a window of 0 to 1 on each axis, rx is 1 and ry 0.5, so dx
    // and dz are both 0.5: X and Z become -0.5 to 1.5 and both scales 0.5. Z takes the length 1/ry
    // whatever it had, so a deeper window gets shallower: from -5 to 5, dz is -4 and Z ends as -1
    // to 1.
    const float dx = (vpw / ry - ww) / 2, dz = (1 / ry - wd) / 2;
    window[0] -= dx;
    window[1] += dx;
    window[4] -= dz;
    window[5] += dz;
  } else if (rx + 0.001f < ry) {
    // The mirror case: viewport 0, 0.5, 0, 1 with the same window gives rx 0.5 and dy 0.5, so Y
    // becomes -0.5 to 1.5 and X keeps its limits.
    const float dy = (vph / rx - wh) / 2, dz = (1 / rx - wd) / 2;
    window[2] -= dy;
    window[3] += dy;
    window[4] -= dz;
    window[5] += dz;
  }
  return true;
}

}  // namespace korvel
