// Screen input: the request (a wait for a locator or a pick, with rubber
// bands and window events), get data and set data.
#include <algorithm>

#include "graphics/drivers/winscreen.h"
#include "graphics/kernel/kernel.h"

namespace korvel {
namespace {

// Turns the packed code into the decimal device number tested below: the high part counts
// hundreds, so 2 * 256 + 1 = 513 becomes 201 and a plain 3 stays 3.
int32_t DeviceCode(int32_t tool) { return (tool / 256) * 100 + tool % 256; }

int32_t Word(int i) { return Kernel().words[static_cast<std::size_t>(i)]; }

// Searches the first listCount entries only, because removals leave stale ids behind them; an
// empty list matches nothing.
bool InList(const ScreenInput& in, int32_t id) {
  return std::find(in.list.begin(), in.list.begin() + in.listCount, id) != in.list.begin() + in.listCount;
}

// Position in device-window units of window ID from client pixels.
void ToUnits(const DrawState& s, int32_t id, int32_t x, int32_t y, float& ux, float& uy) {
  // An id outside 1 to kGwWindows is read as window 1, which keeps the index inside the array.
  const int32_t c = id >= 1 && id <= kGwWindows ? id : 1;
  const DrawWindow& w = s.windows[static_cast<std::size_t>(c)];
  const float S = w.scale > 0 ? w.scale : 1.0f;
  ux = static_cast<float>(x) / S;
  // Client pixels count down from the top and units count up from the bottom, so y is flipped.
  // With height1 599 and S 600, y = 599 gives 0 and y = 0 gives about 0.998.
  uy = static_cast<float>(w.height1 - y) / S;
}

// While allWindows is set, the list is rebuilt as the current window alone before each request or
// poll, so it follows s.current. Otherwise the list chosen through device 802 stands.
void AllWindowsList(DrawState& s, ScreenInput& in) {
  if (!in.allWindows) return;
  in.list[0] = s.current;
  in.listCount = 1;
}

}  // namespace

void DRWREQ() {
  KernelState& k = Kernel();
  DrawState& s = ScreenState();
  ScreenInput& in = ScreenInputState();
  if (s.picture > 0) DrawFlush(s);
  AllWindowsList(s, in);
  // ToUnits works from the stored height1 and scale, so windows marked refresh have their size
  // read again before a position is converted.
  for (int32_t i = 0; i < in.listCount; ++i) {
    const int32_t id = in.list[static_cast<std::size_t>(i)];
    if (s.windows[static_cast<std::size_t>(id)].refresh) DrawReadSize(s, id);
  }
  const int32_t device = DeviceCode(k.words[1]);
  // params[3] carries the outcome: 0 when the request isn't served, -1 when it was broken off, 1
  // when an event is stored for DRWGET.
  k.params[3] = 0;
  if (device != 3 && device != 201 && device != 211) return;
  if (GwInputBusy()) {
    // A request from inside a callback that runs while another waits: it
    // cannot be served, and the waiting one goes on.
    k.params[3] = 0;
    return;
  }
  GwRequestFlags flags;
  int32_t echo = in.pickEcho;
  if (device != 3) {
    echo = in.locatorEcho;
    flags.reportMotion = in.reportMotion;
    flags.reportButtonDown = in.reportDown;
    flags.anchorGiven = in.anchorGiven;
    flags.anchorX = in.locX;
    flags.anchorY = in.locY;
  }
  int32_t x = 0, y = 0, x2 = 0, y2 = 0, position = 0;
  GwEvent event;
  GwRequestInput(echo, flags, in.list.data(), in.listCount, x, y, x2, y2, event, position);
  // The pen is put up even when the wait was broken off, so this comes before the test of
  // event.kind.
  s.penState = 2;
  if (event.kind == 0) {
    k.params[3] = -1;  // broken off: nothing came
    return;
  }
  in.eventWindow = event.window;
  if (event.kind >= 11) {
    // Window events: the position stays.
    (device == 3 ? in.pickEvent : in.locatorEvent) = event;
    // The pick or locator coordinates keep their last values here; only the event and its window
    // change.
    if (device == 3) in.fresh = true;
    k.params[3] = 1;
    return;
  }
  float ux = 0, uy = 0;
  ToUnits(s, event.window, x, y, ux, uy);
  if (device == 3) {
    in.pickX = ux;
    in.pickY = uy;
    in.pickEvent = event;
    in.fresh = true;
  } else {
    in.locX = ux;
    in.locY = uy;
    // The second point starts equal to the first and gets its own value only for echo 7 or 8 with
    // event kind 1, so DRWGET doesn't return one left from an earlier request.
    in.loc2X = ux;
    in.loc2Y = uy;
    if ((echo == 7 || echo == 8) && event.kind == 1) ToUnits(s, event.window, x2, y2, in.loc2X, in.loc2Y);
    in.locatorEvent = event;
  }
  k.params[3] = 1;
}

void DRWGET() {
  KernelState& k = Kernel();
  DrawState& s = ScreenState();
  ScreenInput& in = ScreenInputState();
  const int32_t d = DeviceCode(k.params[1]);
  // The limit leaves room for the window id, which goes into word n + 1 after the n integers asked
  // for.
  const int32_t n = std::clamp(k.params[2], 0, kCommandWords - 2);
  auto put = [&](int32_t i, int32_t v) {
    if (i >= 1 && i < kCommandWords) k.words[static_cast<std::size_t>(i)] = v;
  };
  auto real = [&](int32_t i, float v) {
    if (i >= 1 && i <= 40) k.reals[static_cast<std::size_t>(i)] = v;
  };
  const bool sample = in.sample;
  // Cleared before any check, so one sample request covers exactly one call, even a call that ends
  // with status 411.
  in.sample = false;
  int32_t pollResult = 0, pollWindow = 0;
  float px = 0, py = 0;
  if (sample) {
    int32_t x = 0, y = 0, window = 0, state = 0;
    // The last digit selects what is polled: 403 passes 3. Here word 1 is the state and word 2 the
    // window, whatever n is.
    if (d >= 401 && d <= 405) {
      GwPollInput(x, y, window, d - 400, state);
      put(1, state);
      put(2, window);
      return;
    }
    if (d != 3 && d != 201 && d != 211) {
      s.pending = 411;
      return;
    }
    // A fixed pick point replaces the polled position and counts as a hit without asking the
    // window system.
    if (d == 3 && in.fixedPick) {
      px = in.fixedX;
      py = in.fixedY;
      pollWindow = in.fixedWindow;
      pollResult = -1;
    } else {
      GwPollInput(x, y, window, 0, state);
      AllWindowsList(s, in);
      // A position in a window outside the input list counts as a miss: result, window and
      // coordinates all stay 0.
      if (window != 0 && InList(in, window)) {
        ToUnits(s, window, x, y, px, py);
        pollWindow = window;
        pollResult = -1;
      }
    }
  }
  if (d == 3) {
    if (!sample) {
      px = in.fixedPick ? in.fixedX : in.pickX;
      py = in.fixedPick ? in.fixedY : in.pickY;
      pollWindow = in.fixedPick ? in.fixedWindow : in.eventWindow;
    }
    const GwEvent& e = in.pickEvent;
    const int32_t block[4] = {e.key, e.kind, e.modifiers, e.down};
    // A fresh event fills words 1 to 4 and zeros the rest up to n; with n = 6 the window then
    // lands in word 7. A sampled get writes -1 (hit) or 0 (miss) into all n words, and a repeated
    // get without a new event writes zeros.
    for (int32_t i = 1; i <= n; ++i) put(i, in.fresh && !sample ? (i <= 4 ? block[i - 1] : 0) : pollResult);
    put(n + 1, pollWindow);
    in.fresh = false;
    real(1, px);
    real(2, py);
    if (pollWindow != 0) {
      if (in.pickCursor == 0) {
        const float unitMm = DrawUnitMm(s);
        // Without a set aperture the default is 3 mm converted to window units: at 0.25 mm a unit
        // that is 12.
        const float a = in.apertureSet ? in.apertureX : 3.0f / unitMm;
        const float b = in.apertureSet ? in.apertureY : 3.0f / unitMm;
        real(3, a);
        real(4, b);
      } else {
        // A pick cursor is reported as a negative number in place of the aperture, and real 4
        // isn't written: cursor 1 gives -10.5, cursor 3 gives -30.5.
        real(3, -(10.0f * static_cast<float>(in.pickCursor) + 0.5f));
      }
    }
    return;
  }
  if (d == 201 || d == 211) {
    const GwEvent& e = in.locatorEvent;
    int32_t key = e.key;
    if (d == 201) {
      // The key as a four-character text: the key and three blanks.
      key = static_cast<int32_t>((static_cast<uint32_t>(e.key & 255) << 24) | 0x00202020u);
    }
    const int32_t items[4] = {key, e.kind, e.modifiers, e.down};
    // Unlike the pick, words 5 to n keep their contents; the window still goes into word n + 1.
    for (int32_t i = 1; i <= std::min(n, 4); ++i) put(i, items[i - 1]);
    put(n + 1, sample ? pollWindow : in.eventWindow);
    real(1, sample ? px : in.locX);
    real(2, sample ? py : in.locY);
    real(3, in.loc2X);
    real(4, in.loc2Y);
    return;
  }
  if (d >= 401 && d <= 405) {
    put(1, 0);
    put(2, in.eventWindow);
    return;
  }
  if (d == 811 || d == 812) {
    // The window described is the one last chosen through device 801. A number outside 0 to
    // kGwWindows gives status 1051; window 0 or one that isn't open gives 1001.
    const int32_t id = in.described;
    if (id < 0 || id > kGwWindows) {
      s.pending = 1051;
      return;
    }
    const DrawWindow& w = s.windows[static_cast<std::size_t>(id)];
    if (id == 0 || w.kind == 0) {
      s.pending = 1001;
      return;
    }
    if (d == 811) {
      int32_t w1 = 0, h1 = 0;
      GwClientSize(1, id, false, w1, h1);
      put(1, static_cast<int32_t>(GwGetHwnd(id)));
      // Word 2 reports a size that differs from the stored one, but only for windows without
      // refresh, since DRWREQ rereads the others itself.
      put(2, !w.refresh && (w1 != w.width1 || h1 != w.height1) ? 1 : 0);
      return;
    }
    // ph1 is the extent of the surrounding area: the screen, the parent device window (kind 2) or
    // the host window (kind 3).
    int32_t ph1 = s.screenH1;
    if (w.kind == 2) {
      ph1 = s.windows[static_cast<std::size_t>(w.parent)].height1;
    } else if (w.kind == 3) {
      int32_t pw1 = 0;
      GwClientSize(3, w.host, false, pw1, ph1);
    }
    // The window is described as a rectangle at the top left of that area with y counted upward:
    // ph1 = 1079 and height1 = 599 give y from 480 to 1079.
    put(1, 0);
    put(2, w.width1);
    put(3, ph1 - w.height1);
    put(4, ph1);
    const float S = w.scale > 0 ? w.scale : 1.0f;
    real(1, static_cast<float>(w.width1) / S);
    real(2, static_cast<float>(w.height1) / S);
    real(3, 10000.0f);
    real(4, DrawUnitMm(s) / 1000.0f);
    return;
  }
  s.pending = 411;
}

namespace {

// The set-up request's integer and real operands.
struct SetRequest {
  int32_t ni = 0, nr = 0;
  int32_t i1 = 0, i2 = 0, i3 = 0;
  const KernelState* k = nullptr;
  // An operand beyond the count given reads as 0, so a real left from an earlier command isn't
  // picked up.
  float r(int i) const { return i <= nr ? k->reals[static_cast<std::size_t>(i)] : 0.0f; }
};

// The pick device (3): the pick figure, the aperture, a fixed pick point,
// the pick flag, or the start point and the echo.
void SetPick(ScreenInput& in, const SetRequest& q) {
  const int32_t i1 = q.i1, i2 = q.i2, i3 = q.i3, ni = q.ni, nr = q.nr;
  if (i1 == -3) {
    // Points come as pairs of packed reals from word 5 on. A negative count stores points without
    // changing figureCount, so a figure can be loaded in parts; first = 10 with count = 5 fills
    // points 10 to 14 and sets figureCount to 14.
    const int32_t first = std::max(ni >= 3 ? i3 : 1, 1), count = ni >= 4 ? Word(4) : 0;
    for (int32_t p = 0; p < std::abs(count) && first + p <= 99; ++p) {
      const auto at = static_cast<std::size_t>(2 * (first + p - 1));
      in.figure[at] = GetReal(Word(5 + 2 * p));
      in.figure[at + 1] = GetReal(Word(6 + 2 * p));
    }
    if (count > 0) in.figureCount = std::min(first + count - 1, 99);
  } else if (i1 == 5) {
    in.apertureSet = true;
    in.apertureX = q.r(1);
    in.apertureY = nr >= 2 ? q.r(2) : q.r(1);
    in.pickEcho = i2 == 1 ? -2 : -1;
    // With the cursor back at 0, DRWGET reports the aperture again.
    in.pickCursor = 0;
  } else if (i1 == 31) {
    in.fixedPick = i2 == 1;
    in.fixedX = q.r(1);
    in.fixedY = q.r(2);
    in.fixedWindow = std::min(i3, kGwWindows);
  } else if (i1 == 32) {
    in.pickFlag = i2 == 1 ? 1 : 0;
  } else {
    if (nr >= 2) {
      in.pickX = q.r(1);
      in.pickY = q.r(2);
    }
    if (i1 == 4) in.pickEcho = -1;
    if (i1 == 8 || i1 == 9 || i1 == 10) {
      if (i2 == 1) {
        // Echo -3 needs a loaded figure; without one the echo falls back to -2 and pickCursor
        // stays as it was. Codes 8, 9 and 10 select cursors 1, 2 and 3.
        in.pickEcho = in.figureCount > 0 ? -3 : -2;
        if (in.figureCount > 0) in.pickCursor = i1 - 7;
      } else {
        in.pickEcho = -1;
      }
    }
  }
}

// The locator devices (201, 211): the echo (a band from the start point or
// from an anchor), motion and button-down reports, the kernel's flag, and
// the start point.
void SetLocator(ScreenInput& in, const SetRequest& q) {
  const int32_t i1 = q.i1, i2 = q.i2;
  if (i1 == 7 || i1 == 8) {
    in.locatorEcho = i1;
    in.anchorGiven = false;
  } else if (i1 == 17 || i1 == 18) {
    // Codes 17 and 18 share echoes 7 and 8 and differ only in anchorGiven; DRWREQ passes locX and
    // locY as the anchor.
    in.locatorEcho = i1 - 10;
    in.anchorGiven = true;
  } else if (i1 == 31) {
    in.reportMotion = i2 == 1;
  } else if (i1 == 32) {
    in.kernelFlag = i2;
  } else if (i1 == 11) {
    in.reportDown = i2 == 1;
  } else {
    in.locatorEcho = 0;
  }
  if (q.nr >= 2 && i1 != 6 && i1 != 31) {
    in.locX = q.r(1);
    in.locY = q.r(2);
  }
}

// Device 802, the windows input is taken from: all of them (-1), none or
// every open one (0), or one window added (I2 = 1) or taken out.
void SetInputWindows(DrawState& s, ScreenInput& in, int32_t i1, int32_t i2) {
  if (i1 == -1) {
    in.allWindows = true;
  } else if (i1 == 0) {
    in.allWindows = false;
    in.listCount = 0;
    if (i2 != 0) {
      for (int32_t id = 1; id <= kGwWindows; ++id)
        if (s.windows[static_cast<std::size_t>(id)].kind != 0) in.list[static_cast<std::size_t>(in.listCount++)] = id;
    }
  } else if (i1 < 1 || i1 > kGwWindows) {
    s.pending = 1051;
  } else if (s.windows[static_cast<std::size_t>(i1)].kind == 0) {
    s.pending = 1001;
  } else {
    // Leaving the all-windows mode starts from an empty list, so the first window added is the
    // only one.
    if (in.allWindows) {
      in.allWindows = false;
      in.listCount = 0;
    }
    const bool listed = InList(in, i1);
    // Adding a window only once keeps listCount within kGwWindows, the size of the array.
    if (i2 == 1 && !listed) {
      in.list[static_cast<std::size_t>(in.listCount++)] = i1;
    } else if (i2 != 1 && listed) {
      // Compacts the list in place and keeps its order; m never passes i, so no entry is
      // overwritten before it is read.
      int32_t m = 0;
      for (int32_t i = 0; i < in.listCount; ++i)
        if (in.list[static_cast<std::size_t>(i)] != i1)
          in.list[static_cast<std::size_t>(m++)] = in.list[static_cast<std::size_t>(i)];
      in.listCount = m;
    }
  }
}

}  // namespace

void DRWSET() {
  KernelState& k = Kernel();
  DrawState& s = ScreenState();
  ScreenInput& in = ScreenInputState();
  const int32_t d = DeviceCode(k.params[1]);
  SetRequest q;
  q.k = &k;
  q.ni = k.params[2];
  q.nr = k.params[4];
  // Integers not given read as 0, so words of an earlier command can't act as operands.
  q.i1 = q.ni >= 1 ? Word(1) : 0;
  q.i2 = q.ni >= 2 ? Word(2) : 0;
  q.i3 = q.ni >= 3 ? Word(3) : 0;
  const int32_t i1 = q.i1, i2 = q.i2;
  const bool inputDevice = d == 3 || d == 201 || d == 211 || (d >= 401 && d <= 405);
  // A single integer -2 makes the next DRWGET poll. It is tested first, so SetPick and SetLocator
  // don't take it for one of their own codes.
  if (inputDevice && q.ni == 1 && i1 == -2) {
    in.sample = true;
  } else if (d == 3) {
    SetPick(in, q);
  } else if (d == 201 || d == 211) {
    SetLocator(in, q);
  } else if (d == 4) {
    GwBeep();
  } else if (d == 801) {
    in.described = i1;
  } else if (d == 802) {
    SetInputWindows(s, in, i1, i2);
  } else if (d == 901) {
    if (i1 >= 1 && i1 <= kGwWindows && s.windows[static_cast<std::size_t>(i1)].kind != 0) GwSetCursor(i1, i2);
  } else if (d == 902) {
    if (i1 >= 1 && i1 <= kGwWindows) s.windows[static_cast<std::size_t>(i1)].refresh = i2 != 1;
  } else if (!(d >= 401 && d <= 405)) {
    const int32_t status = GwControl(d, i1, i2);
    if (status != 0) s.pending = status;
  }
  if (s.picture > 0) DrawFlush(s);
}

}  // namespace korvel
