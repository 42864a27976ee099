// Drawing sessions: opening the device and its plot file, drawing displays
// one after another into their part of the device area, the frame and the
// label band of the reserved display, the character size, and the release of
// devices and plot files at exit.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/messages/msg.h"
#include "foundation/text/chars.h"
#include "foundation/utility/dates.h"
#include "foundation/utility/options.h"
#include "graphics/drivers/device_table.h"
#include "graphics/kernel/attributes.h"
#include "graphics/kernel/kernel.h"
#include "graphics/kernel/picture.h"
#include "graphics/kernel/text.h"
#include "graphics/kernel/transform.h"
#include "graphics/kernel/vrax.h"
#include "drawing/elements.h"
#include "drawing/items.h"
#include "drawing/logo.h"
#include "drawing/state.h"
#include "drawing/primitives.h"
#include "drawing/drawing.h"

namespace korvel {
namespace {

using drawing::Display;
using drawing::Module;
using drawing::State;

constexpr std::string_view kReserved = "SKETRA RESERVED";

bool Has(std::string_view words, std::string_view word) { return words.find(word) != std::string_view::npos; }

// One line of text of the reserved display at (X, Y).
void BandText(float x, float y, std::string_view text) {
  int32_t st = 0;
  const std::array<std::string_view, 1> lines = {text};
  SK3TXT(0, std::array<float, 3>{x, y, 0.0f}, lines, 1, st);
}

void BandLine(float x1, float y1, float x2, float y2) {
  int32_t st = 0;
  SKDLIN(0, std::array<float, 2>{x1, x2}, std::array<float, 2>{y1, y2}, std::array<float, 2>{0.0f, 0.0f}, -1, st);
}

struct Remembered {
  int32_t type = 0;
  std::string name;
};

Remembered RememberSelection() {
  const Module& m = State();
  if (m.selectedType < 1) return {};
  return {m.selectedType, drawing::DisplayOf(m.selectedType, m.selectedId).name};
}

void Reselect(const Remembered& r) {
  if (r.type < 1) return;
  int32_t st = 0;
  SKSDIS(drawing::TypeWord(r.type), r.name, st);
}

// Where a text of N characters (trailing blanks not counted) ends.
std::size_t LastNonBlank(const std::string& text) {
  const std::size_t n = text.find_last_not_of(' ');
  return n == std::string::npos ? 0 : n + 1;
}

void PutAt(std::string& text, std::size_t position, std::string_view what) {
  if (position >= text.size()) return;
  text.replace(position, std::min(what.size(), text.size() - position), what.substr(0, text.size() - position));
}

// The axis triad of a 2D or 3D display at normalised device point (px, py)
// with length D in normalised device units.
void SKWTRI(int32_t type, float px, float py, float d) {
  std::array<float, 3> w{}, o{}, q{};
  NDCWIN(px, py, 0.5f, w[0], w[1], w[2]);
  WINUSR(1, w[0], w[1], w[2], o[0], o[1], o[2]);
  NDCWIN(px + d, py, 0.5f, w[0], w[1], w[2]);
  WINUSR(0, w[0], w[1], w[2], q[0], q[1], q[2]);
  const float len =
      std::sqrt((q[0] - o[0]) * (q[0] - o[0]) + (q[1] - o[1]) * (q[1] - o[1]) + (q[2] - o[2]) * (q[2] - o[2]));
  const int axes = type == drawing::k3D ? 3 : 2;
  static constexpr std::array<std::string_view, 3> kNames = {"X", "Y", "Z"};
  // Each axis's name stands centred beyond the end of its line, on the
  // line's continuation on the screen, so that the names of two axes seen
  // close together (x and y in an oblique view) do not run into each other
  // nor into the lines.
  const Module& m = State();
  const float cw = std::fabs(m.charWidth), ch = std::fabs(m.charHeight);
  const float savedH = Kernel().justH, savedV = Kernel().justV;
  std::array<float, 3> wo{};
  USRWIN(o[0], o[1], o[2], wo[0], wo[1], wo[2]);
  for (int a = 0; a < axes; ++a) {
    std::array<float, 3> end = o;
    end[static_cast<std::size_t>(a)] += len;
    LINE3(o[0], o[1], o[2], 0);
    LINE3(end[0], end[1], end[2], 1);
    std::array<float, 3> we{}, at = end;
    USRWIN(end[0], end[1], end[2], we[0], we[1], we[2]);
    const float dx = we[0] - wo[0], dy = we[1] - wo[1], n = std::hypot(dx, dy);
    if (n > 0.0f && cw > 0.0f && ch > 0.0f) {
      // Out from the end until the name's box (half a width by half a
      // height about its centre) clears it, and a little more.
      const float ux = dx / n, uy = dy / n;
      const float reach =
          std::min(0.5f * cw / std::max(std::fabs(ux), 1e-6f), 0.5f * ch / std::max(std::fabs(uy), 1e-6f));
      const float out = reach + 0.3f * ch;
      WINUSR(0, we[0] + ux * out, we[1] + uy * out, we[2], at[0], at[1], at[2]);
      LINE3(at[0], at[1], at[2], 0);
      CJUST(0.5f, 0.5f);
    }
    SK2TXT(kNames[static_cast<std::size_t>(a)]);
    CJUST(savedH, savedV);
  }
}

}  // namespace

void SKWSCO(int32_t object, int32_t colour) { COTIND(SKWGCO(object, colour)); }

void SKBDRW(int32_t& status) {
  status = 0;
  if (SKWCHK("Initialized", false, true, "SKBDRW") || SKWCHK("Drawing", true, true, "SKBDRW")) {
    status = drawing::kSessionRefused;
    return;
  }
  Module& m = State();
  int32_t st = 0;
  // Opening a device whose driver is not there would stop the program in
  // the kernel (the start-up device 21 is such a stand-in): refuse it.
  if (m.device < 0 || m.device > 9999 || (INQDRV(m.device % 100, st), st != 1)) {
    MSGPUT("Sketra error: Cannot begin drawing, graphics device $$$$$ is not available.");
    MSGINT(m.device);
    MSGPUT("Choose a display or plot device first.");
    MSGUSE(2);
    status = drawing::kSessionRefused;
    return;
  }
  SKOFIL("O", st);
  if (st < 0) {
    status = drawing::kSessionRefused;
    return;
  }
  const int32_t dev = m.device;
  bool initialised = false;
  SKWDEV("GETini", initialised);
  if (!initialised) {
    std::array<int32_t, 50> options{};
    int32_t n = 0;
    SKWDVO(dev, 50, options, n);
    if (n > 0) NITOPT(options, n);
    if (GrIsScreenDevice(dev)) {
      const std::string both = (m.program + " " + m.version).substr(0, 20);
      const std::string alone = m.program.substr(0, 20);
      const std::array<std::string_view, 2> texts = {both, alone};
      DEVOPT({}, 0, {}, 0, texts, 2);
      int32_t handle = 0, ist = 0;
      CLOINT("HWND", handle, ist);
      DEVOPT(std::array<int32_t, 1>{handle}, -14, {}, 0, {}, 0);
      handle = 0;
      CLOINT("HINST", handle, ist);
      DEVOPT(std::array<int32_t, 1>{handle}, -15, {}, 0, {}, 0);
      DEVOPT(std::array<int32_t, 1>{1}, -16, {}, 0, {}, 0);
    }
    NITDEV(dev);
    SELDEV(dev % 100);
    SKWCTB();
    bool on = true;
    SKWDEV("PUTini", on);
  } else {
    SELDEV(dev % 100);
    CLRDEV(dev % 100, 0);
  }
  m.colourMode = m.plotMode ? m.plotColour == 1 : m.screenColour == 1;
  SKWDAR(dev, m.deviceArea);
  m.displayViewport = m.deviceArea;
  VPORT(m.deviceArea[0], m.deviceArea[1], m.deviceArea[2], m.deviceArea[3]);
  m.drawingType = 0;
  SOFCHA(m.charMode);
  if (m.company.empty() && m.labelWords.empty()) {
    m.vFactor = 1.0f;
  } else {
    // Ordinary displays leave the top 1.5 character heights of the device
    // area to the label band.
    const Remembered r = RememberSelection();
    SKBDIS("GRAPH", kReserved, st);
    const float height = m.window[3] - m.window[2];
    m.vFactor = 1.0f - 1.5f * m.charHeight / height;
    SKEDIS(st);
    Reselect(r);
  }
  // Items deferred by an earlier session are not drawn in this one.
  const drawing::ItemStore& items = drawing::Items();
  if (!items.keys.empty() || !items.pointers.empty()) SKWFRE();
}

void SKBDIS(std::string_view type, std::string_view name, int32_t& status) {
  status = drawing::kDisplayBusy;
  if (SKWCHK("Drawing", false, true, "SKBDIS") || SKWCHK("Drawing DIS", true, true, "SKBDIS")) return;
  Module& m = State();
  int32_t code = 0, id = 0, st = 0;
  if (!drawing::FindDisplay("SKBDIS", type, name, code, id, status)) return;
  SkForgetPlacedLabels();
  SKSDIS(type, name, st);
  if (st != 0) {
    status = st;
    return;
  }
  status = 0;
  m.drawingType = code;
  const bool reserved = code == drawing::kGraph && id == 1;
  if (!reserved) {
    SKWCDF("Default", 0, {}, {});
    SKWCTB();
  }
  const Display& d = drawing::DisplayOf(code, id);
  const std::array<float, 4>& a = m.deviceArea;
  const float fx = reserved ? 1.0f : m.hFactor, fy = reserved ? 1.0f : m.vFactor;
  m.displayViewport = {a[0] + d.viewport[0] * (a[1] - a[0]) * fx, a[0] + d.viewport[1] * (a[1] - a[0]) * fx,
                       a[2] + d.viewport[2] * (a[3] - a[2]) * fy, a[2] + d.viewport[3] * (a[3] - a[2]) * fy};
  const std::array<float, 4>& v = m.displayViewport;
  VPORT(v[0], v[1], v[2], v[3]);
  BGNPIC(1);
  int32_t none = 0;
  SKWCTR("RESET", none, {}, {}, {});
  SKWSCO(0, m.colours.foreground);
  SKSCHS("ABSOLUTE", d.charFactor);
}

void SKEDIS(int32_t& status) {
  status = 1;
  if (SKWCHK("Drawing DIS", false, true, "SKEDIS")) return;
  status = 0;
  Module& m = State();
  Display& d = drawing::DisplayOf(m.selectedType, m.selectedId);
  const std::array<float, 4>& v = m.displayViewport;
  if (m.drawingType == drawing::k2D || m.drawingType == drawing::k3D)
    SKWTRI(m.drawingType, v[0] + 0.05f * (v[1] - v[0]), v[2] + 0.05f * (v[3] - v[2]), 0.03f * (v[1] - v[0]));
  std::array<float, 2> x{}, y{}, z{};
  int32_t n = 0;
  SKWCTR("CENTER", n, x, y, z);
  d.centre = {x[0], y[0], z[0]};
  SKWCTR("FRAME", n, x, y, z);
  d.frame = {x[0], x[1], y[0], y[1], z[0], z[1]};
  SAVTRN(d.transform);
  ENDPIC();
  m.displayViewport = m.deviceArea;
  VPORT(m.deviceArea[0], m.deviceArea[1], m.deviceArea[2], m.deviceArea[3]);
  m.drawingType = 0;
}

void SKDFRM() {
  if (SKWCHK("Drawing", false, true, "SKDFRM")) return;
  const Module& m = State();
  SKWSCO(0, m.colours.foreground);
  const std::array<float, 6>& w = m.window;
  const float z = (w[4] + w[5]) / 2;
  // The frame lies on the window's edges, where the rounding of the view
  // would let clipping take whole sides away.
  CLICTL(0);
  LINE3(w[0], w[2], z, 0);
  LINE3(w[1], w[2], z, 1);
  LINE3(w[1], w[3], z, 1);
  LINE3(w[0], w[3], z, 1);
  LINE3(w[0], w[2], z, 1);
  CLICTL(1);
}

void SKEDRW(int32_t& status) {
  if (SKWCHK("Drawing DIS", true, true, "SKEDRW")) {
    status = drawing::kSessionRefused;
    return;
  }
  if (SKWCHK("Drawing", false, true, "SKEDRW")) {
    status = -1;
    return;
  }
  status = 0;
  Module& m = State();
  const Remembered r = RememberSelection();
  int32_t st = 0;
  SKBDIS("GRAPH", kReserved, st);
  SKDFRM();
  const std::string& words = m.labelWords;
  std::string label(80, ' ');
  std::size_t at = 0;
  if (Has(words, "VANTO")) {
    PutAt(label, 0, "VANTO");
    at = 6;
  }
  if (Has(words, "PROG")) {
    PutAt(label, at, m.program);
    at = LastNonBlank(label) + 1;
  }
  if (Has(words, "VERS")) PutAt(label, at, m.version);
  std::string date(40, ' ');
  if (Has(words, "DATE") || Has(words, "TIME")) {
    Chars<11> today;
    DATTXT(today.span());
    PutAt(date, 0, PaddedTrim(today.view()));
    std::replace(date.begin(), date.end(), '-', ' ');
  }
  if (Has(words, "TIME")) {
    Chars<8> now;
    TIMTXT(now.span());
    const std::size_t end = LastNonBlank(date);
    const std::size_t pos = end == 0 ? 0 : end + 1;
    PutAt(date, pos, now.view());
    const std::size_t second = date.find(':', date.find(':', pos) + 1);
    if (second != std::string::npos) std::fill(date.begin() + static_cast<long>(second), date.end(), ' ');
  }
  const float cw = m.charWidth, ch = m.charHeight;
  float x = cw;
  const float y = 1.0f - 1.1f * ch;
  if (Has(words, "YTX")) {
    float xlo = 0, xhi = 0, ylo = 0, yhi = 0;
    SKDYTX("UL", cw, 1.0f - 0.1f * ch, "H", 1.3f * ch, xlo, xhi, ylo, yhi, st);
    x = xhi + cw;
  }
  SKWSCO(0, m.colours.foreground);
  if (LastNonBlank(label) > 0) BandText(x, y, label.substr(0, LastNonBlank(label)));
  if (const std::size_t n = LastNonBlank(date); n > 0)
    BandText(1.0f - static_cast<float>(n + 1) * cw, y, date.substr(0, n));
  if (!m.company.empty()) BandText((1.0f - static_cast<float>(m.company.size()) * cw) / 2, y, m.company);
  if (!words.empty() || !m.company.empty()) BandLine(0.0f, 1.0f - 1.5f * ch, 1.0f, 1.0f - 1.5f * ch);
  SKEDIS(st);
  Reselect(r);
  m.drawingType = -1;
}

void SKSCHS(std::string_view option, float factor) {
  if (SKWCHK("Drawing DIS", false, true, "SKSCHS")) return;
  Module& m = State();
  const std::string_view t = PaddedTrim(option);
  const char c = t.empty() ? ' ' : t.front();
  if (c == 'A' || c == 'a') {
    drawing::DisplayOf(m.selectedType, m.selectedId).charFactor = factor;
    const std::array<float, 4>& a = m.deviceArea;
    std::array<std::array<float, 3>, 3> p{};
    const std::array<std::array<float, 2>, 3> corners = {{{a[0], a[2]}, {a[1], a[2]}, {a[1], a[3]}}};
    BGNTRN();
    IDEN();
    for (std::size_t i = 0; i < 3; ++i) {
      std::array<float, 3> w{};
      NDCWIN(corners[i][0], corners[i][1], 0.5f, w[0], w[1], w[2]);
      WINUSR(1, w[0], w[1], w[2], p[i][0], p[i][1], p[i][2]);
    }
    ENDTRN();
    const auto dist = [](const std::array<float, 3>& u, const std::array<float, 3>& v) {
      return std::sqrt((u[0] - v[0]) * (u[0] - v[0]) + (u[1] - v[1]) * (u[1] - v[1]) + (u[2] - v[2]) * (u[2] - v[2]));
    };
    if (m.charSizeMode == 1) {
      std::array<int32_t, 1> none{};
      std::array<float, 4> data{};
      DATDEV(none, 0, data, 4);
      // The size in metres over the page's short side in metres (the table
      // holds millimetres): a size of 3.5 mm is 3.5 mm on the page.
      const float per =
          m.plotMode ? static_cast<float>(drawing::kPageSizes[static_cast<std::size_t>(m.plotScale)][1]) / 1000.0f
                     : (data[3] > 0 ? data[3] : 1.0f);
      m.charWidth = (p[1][0] - p[0][0]) * m.charSizeMm * 0.001f / per;
      m.charHeight = 2.0f * m.charWidth;
    } else {
      m.charWidth = dist(p[1], p[0]) * m.charSizeFactor * 0.8f / 80.0f;
      m.charHeight = dist(p[2], p[1]) * m.charSizeFactor * 0.8f / 40.0f;
    }
  } else if (c != 'R' && c != 'r') {
    MSGPUT("SKSCHS called with illegal OPTION:");
    MSGADD(1, t);
    MSGADD(1, "and factor:");
    MSGADR(1, factor, "Pretty", 6);
    MSGUSE(5);
    return;
  }
  m.charWidth *= factor;
  m.charHeight *= factor;
  CSIZES(m.charWidth, m.charHeight);
}

namespace {

// The lines of a text block from AT down: the lines of the text colour in
// one text, then each coloured line by itself, below as many empty lines
// as come before it, so that it keeps its place in the block.
void BlockTexts(Display& d, const std::array<float, 3>& at, std::span<const std::string_view> texts,
                std::span<const std::string_view> colours) {
  const auto colourOf = [&](std::size_t i) {
    if (i >= colours.size() || PaddedTrim(colours[i]).empty()) return int32_t{-1};
    return drawing::ColourOfName(colours[i]);
  };
  std::vector<std::string_view> plain(texts.begin(), texts.end());
  bool coloured = false;
  for (std::size_t i = 0; i < plain.size(); ++i) {
    if (colourOf(i) >= 0) {
      plain[i] = "";
      coloured = true;
    }
  }
  int32_t st = 0;
  SK3TXT(0, at, plain, static_cast<int32_t>(plain.size()), st);
  if (!coloured) return;
  const int32_t colour = d.colours[7], source = d.colourSource[7];
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const int32_t c = colourOf(i);
    if (c < 0) continue;
    std::vector<std::string_view> one(i + 1, "");
    one[i] = texts[i];
    d.colours[7] = c;
    d.colourSource[7] = -1;
    SK3TXT(0, at, one, static_cast<int32_t>(one.size()), st);
  }
  d.colours[7] = colour;
  d.colourSource[7] = source;
}

}  // namespace

void SKDMON(float x, float y, int32_t n, std::span<const std::string_view> texts, int32_t& status) {
  SKDMOC(x, y, n, texts, {}, status);
}

void SKDMOC(float x, float y, int32_t n, std::span<const std::string_view> texts,
            std::span<const std::string_view> colours, int32_t& status) {
  status = -1;
  if (SKWCHK("Drawing DIS", false, true, "SKDMON")) return;
  status = 0;
  Module& m = State();
  const int32_t count = std::clamp<int32_t>(n, 0, static_cast<int32_t>(texts.size()));
  std::size_t longest = 0;
  for (int32_t i = 0; i < count; ++i)
    longest = std::max(longest, PaddedTrim(texts[static_cast<std::size_t>(i)]).size());
  if (longest == 0 || count == 0) return;
  const std::array<float, 4>& v = m.displayViewport;
  float sx = v[0] + std::clamp(x, 0.01f, 0.99f) * (v[1] - v[0]);
  float sy = v[2] + std::clamp(y, 0.01f, 0.99f) * (v[3] - v[2]);
  const float cw = m.charWidth, ch = m.charHeight;
  const float lines = static_cast<float>(count), width = static_cast<float>(longest);
  const std::array<float, 6>& w = m.window;
  std::array<float, 3> start{};
  // Moves the block inside the window: left of its right edge, above its
  // bottom edge.
  for (int pass = 0; pass < 5; ++pass) {
    NDCWIN(sx, sy, 0.5f, start[0], start[1], start[2]);
    bool fits = true;
    if (start[0] + (width + 2) * cw > w[1]) {
      start[0] = w[1] - (width + 2.5f) * cw;
      fits = false;
    }
    if (start[1] - (lines + 1) * ch < w[2]) {
      start[1] = w[2] + (lines + 1.5f) * ch;
      fits = false;
    }
    if (fits) break;
    float z = 0;
    WINNDC(start[0], start[1], start[2], sx, sy, z);
  }
  const auto user = [](float wx, float wy, float wz) {
    std::array<float, 3> u{};
    WINUSR(1, wx, wy, wz, u[0], u[1], u[2]);
    return u;
  };
  const float right = start[0] + (width + 2) * cw, bottom = start[1] - (lines + 0.5f) * ch;
  const std::array<std::array<float, 3>, 4> corners = {user(start[0], start[1], start[2]),
                                                       user(right, start[1], start[2]), user(right, bottom, start[2]),
                                                       user(start[0], bottom, start[2])};
  const std::array<float, 3> at = user(start[0] + cw, start[1] - ch, start[2]);
  std::array<float, 4> bx{}, by{}, bz{};
  for (std::size_t i = 0; i < 4; ++i) {
    bx[i] = corners[i][0];
    by[i] = corners[i][1];
    bz[i] = corners[i][2];
  }
  int32_t none = 0;
  SKWCTR("DISABLE", none, {}, {}, {});
  // The box is filled in the background colour, so that the texts stand
  // on their own over what was drawn below.
  Display& d = drawing::DisplayOf(m.selectedType, m.selectedId);
  const int32_t colour = d.colours[2], source = d.colourSource[2];
  d.colours[2] = m.colours.background;
  d.colourSource[2] = -1;
  int32_t st = 0;
  SKDPOL(0, 0, {}, bx, by, bz, 4, 1, st);
  d.colours[2] = colour;
  d.colourSource[2] = source;
  BlockTexts(d, at, texts.first(static_cast<std::size_t>(count)), colours);
  SKWCTR("ENABLE", none, {}, {}, {});
}

void SKEXIT(int32_t& status) {
  status = 0;
  if (SKWCHK("Initialized", false, true, "SKEXIT")) {
    status = -1;
    return;
  }
  Module& m = State();
  // A session left open (the fatal wind-up) is ended first, so the devices
  // can change and every plot file is finished.
  if (m.drawingType >= 1) ENDPIC();
  m.drawingType = -1;
  for (std::size_t i = 0; i < m.devices.size(); ++i) {
    const int32_t number = m.devices[i].number;
    int32_t st = 0;
    SKSDEV(number, st);
    if (!m.devices[i].initialised) continue;
    SKOFIL("C", st);
    if (st == 1) {
      SELDEV(number % 100);
      CLRDEV(number % 100, 0);
      RLSDEV(number % 100);
      m.devices[i].initialised = false;
    } else if (st < 0) {
      status = st;
    }
  }
  // A plot file whose device never reached the kernel is closed as well.
  if (!m.plotFile.name.empty()) {
    int32_t st = 0;
    SKSDEV(m.plotFile.device, st);
    SKOFIL("C", st);
    if (st < 0) status = st;
  }
}

}  // namespace korvel
