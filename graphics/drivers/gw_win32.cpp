// The graphics layer on Win32 GDI: device windows with back buffers, the
// palette and colour references, fonts, pens and brushes, the window
// procedure that records input events, the input wait with its rubber bands,
// and the printer page on the default printer.
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "foundation/numerics/constants.h"
#include "foundation/state/module_state.h"
#include "graphics/drivers/gw.h"
#include "graphics/drivers/gw_png.h"
#include "graphics/drivers/gw_raster.h"
#include "graphics/drivers/paper.h"

namespace korvel {

// The window procedure of the device windows.
LRESULT CALLBACK GwWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

namespace {

// The first two are WM_USER plus 98 and 99, the numbers that their messages also carry in wp.
// GwWndProc copies that wp into the last event as its kind, and GwRequestInput switches on 98 and
// 99, so the posted values and the switch have to agree.
constexpr UINT kCloseRequested = 0x462, kDestroyed = 0x463, kTestCallback = 0x464;

// One slot of the window table. A slot counts as empty while hwnd is null, which is what Window()
// tests. An adopted window was made by someone else and is never destroyed by GwWindowOp. The
// bitmap handles mean something only while memDC is set.
struct WinWindow {
  HWND hwnd = nullptr;
  bool adopted = false;
  HDC memDC = nullptr;
  HBITMAP bitmap = nullptr, oldBitmap = nullptr;
  // Size of the back buffer, not of the client area. ResizeWindow only lets the buffer grow, so
  // after the window shrinks these stay larger than what is visible.
  int32_t bmW = 0, bmH = 0;
  int32_t background = 0;
  // Highest client coordinates, that is the size minus one: a client area 400 high gives h1 = 399.
  // Drawing counts y upwards from h1. A resize does not touch the two; they change at creation and
  // when GwClientSize is called with store set.
  int32_t w1 = 0, h1 = 0;
  // -1 means that no cursor was chosen. Only then may the input wait put its own cursor on the
  // window; a chosen code is left alone.
  int32_t cursor = -1;
  // What the window still has to report: 0 nothing, 1 resized, 2 needs a redraw, plus 10 once a
  // close was asked for. So 11 is a resized window with a close request, 12 one that needs a
  // redraw.
  int32_t pending = 0;
};

struct Event {
  int32_t kind = 0;  // 3 down, 4 up, 5 motion, 7 character, 9 function key, 10 cursor key, 98, 99
  int32_t window = 0;
  int32_t x = 0, y = 0;
  int32_t key = 0;
  bool left = false, right = false;
};

// Where a drawing routine puts its output. A window or back buffer fills in only dc and height1
// and keeps orientation 0; the printer page also sets the offsets, the page size and a quarter
// turn of 1 or -1.
struct Surface {
  HDC dc = nullptr;
  int32_t height1 = 0;
  int32_t offsetX = 0, offsetY = 0;
  int32_t orientation = 0;
  int32_t pageW = 0, pageH = 0;
};

struct WinState {
  HWND host = nullptr;
  HINSTANCE instance = nullptr;
  bool registered[kGwWindows + 1] = {};
  int32_t displayColours = 256;
  HPALETTE palette = nullptr;
  COLORREF refs[257] = {};
  // Shades for the negative colour numbers: -1 black, -2 white, anything lower light grey. Windows
  // and printer share the set, and both GwInitDisplay and GwPrnOpen write it with these same three
  // shades.
  COLORREF fixed[3] = {};
  bool dark = true;
  std::array<WinWindow, kGwWindows + 1> windows{};
  int32_t current = 0;
  // A value of 0 or more replaces every window colour that ColourOf looks up, so the same drawing
  // calls wipe a figure out again. -1 switches this off, and the printer ignores it.
  int32_t erase = -1;
  HFONT font = nullptr;
  // The request that the font handle was made for. GwText builds a new font when one of these
  // differs, so whoever replaces or deletes the handle has to keep them in step.
  int32_t fontIndex = -1, fontHeight = -1, fontSlant = -1, fontEscapement = -1;
  Event last;
  bool reportWindowEvents = false;
  int32_t lastHotKey = 0;
  bool busy = false;
  // printer
  HDC printer = nullptr;
  int32_t prnOrientation = 0, prnMarginX = 0, prnMarginY = 0, prnW = 0, prnH = 0;
  int32_t penFactor = 1;
  bool prnOutput = false;
  int32_t documents = 0;
  int32_t dpi = 0;
  std::string outputFile;
  HPALETTE prnPalette = nullptr;
  COLORREF prnRefs[257] = {};
  HFONT prnFont = nullptr;
  int32_t prnFontIndex = -1, prnFontHeight = -1, prnFontEscapement = -1;
};

using Store = ModuleState<WinState, Lifetime::Program, ResetLayer::Interface>;
WinState& W() { return Store::Get(); }

// The gate for window numbers from outside: it gives null for a number out of range and for an
// empty slot, so callers test one pointer. Slots run from 1; number 0 stands for no window.
WinWindow* Window(int32_t id) {
  if (id < 1 || id > kGwWindows) return nullptr;
  WinWindow& w = W().windows[static_cast<std::size_t>(id)];
  return w.hwnd != nullptr ? &w : nullptr;
}

// Gives 0 for a handle that is not in the table, which is also the case while CreateWindowExA is
// still running, because the slot gets its handle only afterwards. The null test keeps empty slots
// from matching.
int32_t IdOf(HWND hwnd) {
  for (int32_t id = 1; id <= kGwWindows; ++id)
    if (W().windows[static_cast<std::size_t>(id)].hwnd == hwnd && hwnd != nullptr) return id;
  return 0;
}

// Numbers above 256 are cut to 256, so 300 reads entry 256. The erase colour is applied before the
// sign is looked at and therefore also replaces -1, -2 and the background.
COLORREF ColourOf(int32_t c, bool printer = false) {
  WinState& s = W();
  if (s.erase >= 0 && !printer) c = s.erase;
  if (c == -1) return s.fixed[0];
  if (c == -2) return s.fixed[1];
  if (c < 0) return s.fixed[2];
  return printer ? s.prnRefs[std::min(c, 256)] : s.refs[std::min(c, 256)];
}

void Realise(HDC dc, HPALETTE palette) {
  if (dc == nullptr || palette == nullptr) return;
  SelectPalette(dc, palette, FALSE);
  RealizePalette(dc);
}

// A font number packs three choices. The remainder by 4 picks the face, by 8 the weight and by 16
// the slope: 13 leaves 1, 5 and 13, which is Arial, bold and italic. The double remainder keeps a
// negative number inside the table.
const char* Face(int32_t index) {
  static const char* const faces[4] = {"Courier New", "Arial", "Times New Roman", "Times New Roman"};
  return faces[(index % 4 + 4) % 4];
}
int32_t Weight(int32_t index) { return (index % 8) >= 4 ? FW_BOLD : FW_NORMAL; }

// The surfaces of the current window: the window itself and its back buffer.
template <typename F>
void OnSurfaces(F&& draw) {
  // The callback runs once for the window and once more for the back buffer, if there is one, so
  // it must be repeatable and must not count or consume anything. Without a current window it does
  // not run at all; GwText relies on that to notice that nothing was measured.
  WinState& s = W();
  WinWindow* w = Window(s.current);
  if (w == nullptr) return;
  HDC dc = GetDC(w->hwnd);
  if (dc != nullptr) {
    // GetDC hands out a context with default settings here, so the palette has to be selected
    // again on every call before PALETTERGB colours can match its entries.
    Realise(dc, s.palette);
    draw(Surface{dc, w->h1});
    ReleaseDC(w->hwnd, dc);
  }
  if (w->memDC != nullptr) draw(Surface{w->memDC, w->h1});
}

// Turns layer coordinates, with y growing upwards, into device pixels with y growing downwards. In
// a window with h1 = 399, y = 0 lands on row 399 and y = 399 on row 0. A turned printer page goes
// through GwPageMap instead.
POINT ToDevice(const Surface& f, int32_t x, int32_t y) {
  if (f.orientation == 0) return {x + f.offsetX, f.height1 - y - f.offsetY};
  int32_t column = 0, row = 0;
  GwPageMap(f.orientation, x, y, f.offsetX, f.offsetY, f.pageW, f.pageH, column, row);
  return {column, row};
}

void FillBackground(HDC dc, int32_t w, int32_t h, COLORREF colour) {
  HBRUSH brush = CreateSolidBrush(colour);
  RECT r{0, 0, w, h};
  FillRect(dc, &r, brush);
  DeleteObject(brush);
}

// Draws the points as one connected line, or as separate dots for style 2, and leaves the pen
// position on the last point. Style 0 draws nothing and only moves there. Pen and background mode
// are set here, so the caller needs no preparation.
void DrawPolyline(const Surface& f, const int32_t* x, const int32_t* y, int32_t n, COLORREF colour, int32_t style,
                  int32_t width) {
  if (style == 0 || n <= 0) {
    if (n > 0) {
      const POINT p = ToDevice(f, x[n - 1], y[n - 1]);
      MoveToEx(f.dc, p.x, p.y, nullptr);
    }
    return;
  }
  int pen = PS_SOLID;
  if (style == 3) pen = PS_DOT;
  if (style == 4) pen = PS_DASH;
  if (style == 5) pen = PS_DASHDOT;
  // Styled pens are one pixel wide in GDI.
  HPEN h = CreatePen(pen, pen == PS_SOLID ? width : 1, colour);
  HGDIOBJ old = SelectObject(f.dc, h);
  // With an opaque background, GDI would fill the gaps of dotted and dashed pens with the
  // background colour.
  SetBkMode(f.dc, TRANSPARENT);
  if (style == 2) {
    // End-point style: a dot on every vertex.
    for (int32_t i = 0; i < n; ++i) {
      const POINT p = ToDevice(f, x[i], y[i]);
      MoveToEx(f.dc, p.x, p.y, nullptr);
      LineTo(f.dc, p.x + 1, p.y);
    }
  } else {
    std::vector<POINT> pts(static_cast<std::size_t>(n));
    for (int32_t i = 0; i < n; ++i) pts[static_cast<std::size_t>(i)] = ToDevice(f, x[i], y[i]);
    // Polyline needs at least two points, so a single point is drawn as a line one step to the
    // right, which sets just that pixel because LineTo leaves out its end.
    if (n == 1) {
      MoveToEx(f.dc, pts[0].x, pts[0].y, nullptr);
      LineTo(f.dc, pts[0].x + 1, pts[0].y);
    } else {
      Polyline(f.dc, pts.data(), n);
      // GDI leaves the last pixel out: set it as well.
      MoveToEx(f.dc, pts.back().x, pts.back().y, nullptr);
      LineTo(f.dc, pts.back().x + 1, pts.back().y);
    }
    MoveToEx(f.dc, pts.back().x, pts.back().y, nullptr);
  }
  // A pen must not be deleted while a device context still has it selected, so the old one goes
  // back first. FillPoly and FreeBackBuffer keep the same order for their objects.
  SelectObject(f.dc, old);
  DeleteObject(h);
}

// GDI closes the outline from the last point to the first by itself. With ALTERNATE, an area that
// the outline encloses twice stays unfilled, as in the middle of a five-pointed star.
void FillPoly(const Surface& f, const int32_t* x, const int32_t* y, int32_t n, COLORREF fill, COLORREF edge) {
  std::vector<POINT> pts(static_cast<std::size_t>(n));
  for (int32_t i = 0; i < n; ++i) pts[static_cast<std::size_t>(i)] = ToDevice(f, x[i], y[i]);
  HBRUSH brush = CreateSolidBrush(fill);
  HPEN pen = CreatePen(PS_SOLID, 1, edge);
  HGDIOBJ ob = SelectObject(f.dc, brush), op = SelectObject(f.dc, pen);
  SetPolyFillMode(f.dc, ALTERNATE);
  Polygon(f.dc, pts.data(), n);
  SelectObject(f.dc, ob);
  SelectObject(f.dc, op);
  DeleteObject(brush);
  DeleteObject(pen);
}

// Measures the text and, if draw is set, also puts it out; the result is the width along the
// baseline in device pixels either way. The font must already be made for the full rotation, while
// escapement is passed without the page's quarter turn, which is added below.
int32_t TextOn(const Surface& f, HFONT font, const std::string& text, int32_t x, int32_t y, COLORREF colour,
               int32_t just, int32_t escapement, bool draw) {
  HGDIOBJ old = SelectObject(f.dc, font);
  TEXTMETRICA tm{};
  GetTextMetricsA(f.dc, &tm);
  SIZE size{};
  GetTextExtentPoint32A(f.dc, text.data(), static_cast<int>(text.size()), &size);
  const int32_t w = size.cx;
  if (draw) {
    POINT p = ToDevice(f, x, y);
    // The angle is in tenths of a degree, and a turned page adds 900 per quarter turn. Example
    // with escapement 900, width 40, ascent 12 and just 500: shift is 20, so y grows by 20 to
    // centre the text along its upward run, and x falls by 12 to reach the top of the cells.
    const double a = (escapement + 900.0 * f.orientation) / 10.0 * kDoublePi14 / 180.0;
    // The start point is the baseline: move to the cell's top, along the
    // rotated up direction, and back by the justification.
    const int32_t shift = static_cast<int32_t>(static_cast<double>(w) * just / 1000.0);
    p.x -= static_cast<LONG>(std::lround(shift * std::cos(a)));
    p.y += static_cast<LONG>(std::lround(shift * std::sin(a)));
    p.x -= static_cast<LONG>(std::lround(tm.tmAscent * std::sin(a)));
    p.y -= static_cast<LONG>(std::lround(tm.tmAscent * std::cos(a)));
    SetBkMode(f.dc, TRANSPARENT);
    SetTextColor(f.dc, colour);
    TextOutA(f.dc, p.x, p.y, text.data(), static_cast<int>(text.size()));
  }
  SelectObject(f.dc, old);
  return w;
}

// A positive height asks GDI for the cell height, not the character height. The orientation
// argument stays 0 because in GDI's default graphics mode the escapement turns the characters
// along with the line.
HFONT MakeFont(int32_t index, int32_t height, int32_t escapement) {
  return CreateFontA(height, 0, escapement, 0, Weight(index), (index % 16) >= 8 ? TRUE : FALSE, FALSE, FALSE,
                     DEFAULT_CHARSET, OUT_TT_PRECIS, CLIP_CHARACTER_PRECIS, PROOF_QUALITY, VARIABLE_PITCH, Face(index));
}

// Each window number has a class of its own, because SetWindowCursor changes the cursor of the
// class: with a shared class, one window's cursor would show in all of them. GwCreateWindow builds
// the same name again, so the two formats must match.
void RegisterClassOf(int32_t id) {
  WinState& s = W();
  if (s.registered[id]) return;
  char name[32];
  wsprintfA(name, "vrax_windows%02d", id);
  WNDCLASSA c{};
  c.style = 0x43;
  c.lpfnWndProc = GwWndProc;
  c.hInstance = GetModuleHandleA(nullptr);
  c.hIcon = LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_APPLICATION));
  c.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
  // The hollow brush makes the system's background erase paint nothing. The pixels come from
  // PaintWindow instead, which avoids a flash of blank colour before the back buffer is copied.
  c.hbrBackground = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
  c.lpszClassName = name;
  RegisterClassA(&c);
  s.registered[id] = true;
}

// Can be called for a window without a buffer and then changes nothing of substance. The original
// bitmap is selected back first, since the buffer's bitmap cannot be deleted while memDC holds it.
void FreeBackBuffer(WinWindow& w) {
  if (w.memDC != nullptr) {
    SelectObject(w.memDC, w.oldBitmap);
    DeleteObject(w.bitmap);
    DeleteDC(w.memDC);
  }
  w.memDC = nullptr;
  w.bitmap = nullptr;
}

// Overwrites the buffer fields without freeing what they held, so a caller with an existing buffer
// must first free it or keep the old handles, as ResizeWindow does. The new buffer starts out
// filled with the window's background.
void MakeBackBuffer(WinWindow& w, int32_t width, int32_t height) {
  HDC dc = GetDC(w.hwnd);
  w.memDC = CreateCompatibleDC(dc);
  // The bitmap is made from the window's context, not from memDC: a fresh memory context holds a
  // one-pixel monochrome bitmap, and a bitmap compatible with that would have no colours.
  w.bitmap = CreateCompatibleBitmap(dc, width, height);
  w.oldBitmap = static_cast<HBITMAP>(SelectObject(w.memDC, w.bitmap));
  w.bmW = width;
  w.bmH = height;
  ReleaseDC(w.hwnd, dc);
  Realise(w.memDC, W().palette);
  FillBackground(w.memDC, width, height, ColourOf(w.background));
}

LPCSTR CursorId(int32_t code) {
  switch (code) {
    case 1:
    case 2:
    case 4:
    case 9: return IDC_CROSS;
    case 3: return IDC_UPARROW;
    case 5: return IDC_WAIT;
    case 6: return IDC_NO;
    case 7:
    case 12: return IDC_SIZENESW;
    case 8: return IDC_IBEAM;
    case 10: return IDC_HELP;
    case 11: return IDC_APPSTARTING;
    case 13: return IDC_SIZENWSE;
    case 14: return IDC_SIZEALL;
    case 15: return IDC_SIZENS;
    case 16: return IDC_SIZEWE;
    default: return IDC_ARROW;
  }
}

void SetWindowCursor(HWND hwnd, LPCSTR id) {
  HCURSOR c = LoadCursorA(nullptr, id);
  // The class cursor is what the system shows whenever the mouse moves over the window. SetCursor
  // below only makes the change visible at once, and only if this window or its top-level window
  // is active.
  SetClassLongPtrA(hwnd, GCLP_HCURSOR, reinterpret_cast<LONG_PTR>(c));
  if (GetActiveWindow() == hwnd || GetActiveWindow() == GetAncestor(hwnd, GA_ROOT)) SetCursor(c);
}

// The mouse messages: the last event's kind, window, position and buttons.
void MouseMessage(WinState& s, int32_t id, UINT msg, WPARAM wp, LPARAM lp) {
  auto mouse = [&](int32_t kind) {
    s.last.kind = kind;
    s.last.window = id;
    // The coordinates are signed 16-bit values. While the mouse is captured it can be left of or
    // above the window, and the word 65531 then has to become -5, not a point far to the right.
    s.last.x = static_cast<int16_t>(LOWORD(lp));
    s.last.y = static_cast<int16_t>(HIWORD(lp));
  };
  switch (msg) {
    case WM_MOUSEMOVE:
      mouse(5);
      // A motion message carries the state of both buttons, so it also corrects a press or release
      // that this window never saw. The press and release cases change only their own button.
      s.last.left = (wp & MK_LBUTTON) != 0;
      s.last.right = (wp & MK_RBUTTON) != 0;
      return;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
      mouse(3);
      s.last.key = msg == WM_LBUTTONDOWN ? 1 : 2;
      (msg == WM_LBUTTONDOWN ? s.last.left : s.last.right) = true;
      return;
    default:  // WM_LBUTTONUP, WM_RBUTTONUP
      mouse(4);
      s.last.key = msg == WM_LBUTTONUP ? 1 : 2;
      (msg == WM_LBUTTONUP ? s.last.left : s.last.right) = false;
      return;
  }
}

// Paints from the back buffer; a window without one is cleared and asks
// for a redraw.
void PaintWindow(HWND hwnd, int32_t id) {
  PAINTSTRUCT ps;
  // BeginPaint and EndPaint run even for a window that is not in the table, because they mark the
  // area as painted; without them the system would send WM_PAINT again and again.
  HDC dc = BeginPaint(hwnd, &ps);
  WinWindow* w = Window(id);
  if (w != nullptr && w->memDC != nullptr) {
    BitBlt(dc, 0, 0, w->bmW, w->bmH, w->memDC, 0, 0, SRCCOPY);
  } else if (w != nullptr) {
    FillBackground(dc, ps.rcPaint.right, ps.rcPaint.bottom, ColourOf(w->background));
    // Only a window with nothing to report is marked for a redraw. A resize (1 or 11) stays as it
    // is, so the later paint message does not hide it.
    if (w->pending == 0) w->pending = 2;
    if (w->pending == 10) w->pending = 12;
  }
  EndPaint(hwnd, &ps);
}

// A new client size marks the window resized and grows the back buffer,
// keeping its picture; false leaves the message to the default handling.
bool ResizeWindow(int32_t id, WPARAM wp, LPARAM lp) {
  WinWindow* w = Window(id);
  if (w == nullptr || (wp != SIZE_RESTORED && wp != SIZE_MAXIMIZED)) return false;
  // Minimising never gets this far, so the zero size of an iconic window neither marks it resized
  // nor reaches the buffer.
  const int32_t nw = LOWORD(lp), nh = HIWORD(lp);
  if (w->memDC == nullptr || nw != w->bmW || nh != w->bmH) w->pending = w->pending >= 10 ? 11 : 1;
  if (w->memDC != nullptr && (nw > w->bmW || nh > w->bmH)) {
    // The old handles are set aside before MakeBackBuffer replaces them, and the picture is copied
    // over before they are freed. Each direction keeps the larger size: a buffer of 800 by 600 and
    // a new client area of 400 by 700 give 800 by 700.
    HDC oldDC = w->memDC;
    HBITMAP oldBm = w->bitmap, oldSel = w->oldBitmap;
    const int32_t ow = w->bmW, oh = w->bmH;
    w->memDC = nullptr;
    MakeBackBuffer(*w, std::max(nw, ow), std::max(nh, oh));
    BitBlt(w->memDC, 0, 0, ow, oh, oldDC, 0, 0, SRCCOPY);
    SelectObject(oldDC, oldSel);
    DeleteObject(oldBm);
    DeleteDC(oldDC);
  }
  return true;
}

// A close request is reported once, as a posted message.
void CloseWindowAsked(HWND hwnd, int32_t id) {
  WinWindow* w = Window(id);
  if (w != nullptr && w->pending < 10) {
    // The added 10 keeps a resize or redraw mark readable and blocks a second report. The window
    // itself stays open: the window procedure returns 0 for WM_CLOSE, so the default handling,
    // which would destroy it, never runs.
    w->pending += 10;
    PostMessageA(hwnd, kCloseRequested, 98, id);
  }
}

// A destroyed window is reported and its back buffer freed; the palette
// goes with the last window.
void WindowDestroyed(WinState& s, int32_t id) {
  if (id != 0) {
    // Posted to the thread and not to the window, since messages for a destroyed window are thrown
    // away. DispatchMessage has no window procedure for such a message, so GwRequestInput picks it
    // out of the queue itself.
    PostMessageA(nullptr, kDestroyed, 99, id);
    s.windows[static_cast<std::size_t>(id)].hwnd = nullptr;
    FreeBackBuffer(s.windows[static_cast<std::size_t>(id)]);
  }
  if (std::none_of(s.windows.begin(), s.windows.end(), [](const WinWindow& w) { return w.hwnd != nullptr; }) &&
      s.palette != nullptr) {
    DeleteObject(s.palette);
    s.palette = nullptr;
  }
}

// The function keys and the cursor keys; false for any other key.
bool KeyPressed(WinState& s, int32_t id, WPARAM wp) {
  // Function keys are numbered from 1, so VK_F1 gives 1 and VK_F16 gives 16. The group below keeps
  // the raw key code. Other keys go to the default handling, and those that produce a character
  // arrive as WM_CHAR.
  if (wp >= VK_F1 && wp <= VK_F16) {
    s.last.kind = 9;
    s.last.window = id;
    s.last.key = static_cast<int32_t>(wp - VK_F1 + 1);
    return true;
  }
  if (wp >= 0x21 && wp <= 0x2F) {
    s.last.kind = 10;
    s.last.window = id;
    s.last.key = static_cast<int32_t>(wp);
    return true;
  }
  return false;
}

// A typed character; Ctrl+V types the clipboard's text.
void CharacterTyped(WinState& s, HWND hwnd, int32_t id, WPARAM wp) {
  if (wp == 22) {
    if (OpenClipboard(hwnd)) {
      if (HANDLE h = GetClipboardData(CF_TEXT); h != nullptr) {
        if (const char* text = static_cast<const char*>(GlobalLock(h)); text != nullptr) {
          // Every character is posted as a separate WM_CHAR, so pasted text reaches the input wait
          // as if it had been typed. The unsigned cast keeps a character such as 0xE4 at 228 and
          // not at a negative number.
          for (const char* c = text; *c != '\0'; ++c) PostMessageA(hwnd, WM_CHAR, static_cast<unsigned char>(*c), 0);
          GlobalUnlock(h);
        }
      }
      CloseClipboard();
    }
    return;
  }
  s.last.kind = 7;
  s.last.window = id;
  s.last.key = static_cast<int32_t>(wp);
}

// The palette realised again in the window and its back buffer.
void RealiseWindowPalette(WinState& s, HWND hwnd, int32_t id) {
  HDC dc = GetDC(hwnd);
  Realise(dc, s.palette);
  ReleaseDC(hwnd, dc);
  if (WinWindow* w = Window(id); w != nullptr) Realise(w->memDC, s.palette);
}

}  // namespace

// Runs inside DispatchMessage and inside calls such as MoveWindow or ShowWindow. It returns
// nothing to the waiting code directly, but leaves its findings in the last event or in the
// window's pending mark, which GwRequestInput reads afterwards.
LRESULT CALLBACK GwWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  WinState& s = W();
  const int32_t id = IdOf(hwnd);
  switch (msg) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP: MouseMessage(s, id, msg, wp, lp); return 0;
    case WM_PAINT: PaintWindow(hwnd, id); return 0;
    case WM_SIZE:
      if (!ResizeWindow(id, wp, lp)) break;
      return 0;
    case WM_CLOSE: CloseWindowAsked(hwnd, id); return 0;
    case WM_DESTROY: WindowDestroyed(s, id); return 0;
    case WM_KEYDOWN:
      if (KeyPressed(s, id, wp)) return 0;
      break;
    case WM_CHAR: CharacterTyped(s, hwnd, id, wp); return 0;
    case WM_PALETTECHANGED:
    case WM_QUERYNEWPALETTE:
      // The window that realised its palette gets this message too. Answering it by realising
      // again would send the next one and never end.
      if (msg == WM_PALETTECHANGED && reinterpret_cast<HWND>(wp) == hwnd) return 0;
      RealiseWindowPalette(s, hwnd, id);
      return TRUE;
    case WM_HOTKEY: s.lastHotKey = static_cast<int32_t>(wp); return 0;
    case kCloseRequested:
    case kDestroyed:
      s.last.kind = static_cast<int32_t>(wp);
      s.last.key = static_cast<int32_t>(lp);
      s.last.window = static_cast<int32_t>(lp);
      return 0;
    case kTestCallback:
      if (auto* run = reinterpret_cast<void (*)()>(lp); run != nullptr) run();
      return 0;
    case WM_CREATE: return 0;
    default: break;
  }
  return DefWindowProcA(hwnd, msg, wp, lp);
}

// ---- display and windows ----

void GwSetHandles(intptr_t host, intptr_t instance) {
  WinState& s = W();
  s.host = reinterpret_cast<HWND>(host);
  s.instance = reinterpret_cast<HINSTANCE>(instance);
  s.erase = -1;
}

// Picks the colour mode of the display and resets palette, colour table and current window. If
// there is no device context, status becomes 1 and nothing else changes. Colours set earlier are
// lost, so GwSetColours has to follow this call.
void GwInitDisplay(int32_t paletteChoice, int32_t backgroundChoice, GwDisplayInfo& info, int32_t& status) {
  WinState& s = W();
  HDC dc = GetDC(s.host);
  if (dc == nullptr) {
    status = 1;
    return;
  }
  // Cut to 8 bits, a 24-bit display counts as 256 colours, while a one-bit display gives 2 and
  // takes the branch without a palette.
  const int32_t bits = std::min(GetDeviceCaps(dc, BITSPIXEL) * GetDeviceCaps(dc, PLANES), 8);
  info.width = GetDeviceCaps(dc, HORZRES);
  info.height = GetDeviceCaps(dc, VERTRES);
  info.widthMm = GetDeviceCaps(dc, HORZSIZE);
  ReleaseDC(s.host, dc);
  s.displayColours = 1 << std::max(bits, 1);
  s.dark = true;
  // Choices 1 and 2 ask for a light background on a colour display, choices 0 and 3 on one with
  // two colours. Dark makes colour 0 black and colour 1 white, light the reverse.
  if (s.displayColours >= 3 && (backgroundChoice == 1 || backgroundChoice == 2)) s.dark = false;
  if (s.displayColours < 3 && (backgroundChoice == 0 || backgroundChoice == 3)) s.dark = false;
  const COLORREF black = RGB(0, 0, 0), white = RGB(255, 255, 255);
  if (s.palette != nullptr) DeleteObject(s.palette);
  s.palette = nullptr;
  for (COLORREF& r : s.refs) r = black;
  if (s.displayColours < 3 || paletteChoice < 0) {
    s.refs[0] = s.dark ? black : white;
    s.refs[1] = s.dark ? white : black;
    s.fixed[0] = black;
    s.fixed[1] = white;
    s.fixed[2] = RGB(192, 192, 192);
  } else {
    // LOGPALETTE ends in an array of a single entry, so it is laid into a byte block with room for
    // all 256. The zeroed block leaves entries 2 to 255 black until GwSetColours fills them.
    std::vector<char> block(sizeof(LOGPALETTE) + 256 * sizeof(PALETTEENTRY), 0);
    auto* lp = reinterpret_cast<LOGPALETTE*>(block.data());
    lp->palVersion = 0x300;
    lp->palNumEntries = 256;
    const BYTE first = s.dark ? 0 : 255;
    lp->palPalEntry[0] = {first, first, first, 0};
    lp->palPalEntry[1] = {static_cast<BYTE>(255 - first), static_cast<BYTE>(255 - first),
                          static_cast<BYTE>(255 - first), 0};
    s.palette = CreatePalette(lp);
    s.refs[0] = s.dark ? PALETTERGB(0, 0, 0) : PALETTERGB(255, 255, 255);
    s.refs[1] = s.dark ? PALETTERGB(255, 255, 255) : PALETTERGB(0, 0, 0);
    for (int i = 2; i < 257; ++i) s.refs[i] = PALETTERGB(0, 0, 0);
    s.fixed[0] = PALETTERGB(0, 0, 0);
    s.fixed[1] = PALETTERGB(255, 255, 255);
    s.fixed[2] = PALETTERGB(192, 192, 192);
  }
  for (WinWindow& w : s.windows) w.cursor = -1;
  s.current = 0;
  info.colours1 = s.displayColours - 1;
  info.extra = 235;
  status = 0;
}

// Fills the slot for the number, creating a window or, for kind 4, taking over the handle given as
// parent. A number out of range or a failed creation returns without a word; callers find out
// through GwGetHwnd, which then gives 0.
void GwCreateWindow(int32_t id, int32_t kind, intptr_t parent, const GwWindowOptions& o, std::string_view title,
                    std::string_view second) {
  (void)second;
  if (id < 1 || id > kGwWindows) return;
  WinState& s = W();
  WinWindow& w = s.windows[static_cast<std::size_t>(id)];
  w = WinWindow{};
  // Keeps the number in the range that ColourOf can tell apart: the three fixed shades from -1 to
  // -3 and the table entries up to 256.
  w.background = std::clamp(o.background, -3, 256);
  if (kind == 4) {
    w.hwnd = reinterpret_cast<HWND>(parent);
    w.adopted = true;
  } else {
    RegisterClassOf(id);
    char name[32];
    wsprintfA(name, "vrax_windows%02d", id);
    DWORD style = 0;
    HWND parentHwnd = nullptr;
    if (kind == 1) {
      style = 0x80CF0000u | WS_CLIPCHILDREN;
    } else {
      style = 0x44000000u | WS_CLIPCHILDREN;
      parentHwnd = reinterpret_cast<HWND>(parent);
    }
    if (o.border != 0) style |= WS_BORDER;
    RECT r{0, 0, std::max(o.width, 1), std::max(o.height, 1)};
    // The requested size is meant for the client area, so frame and caption are added around it.
    // Without this the drawing area would come out smaller than asked for.
    AdjustWindowRect(&r, style, FALSE);
    const std::string t(title);
    w.hwnd = CreateWindowExA(0, name, t.c_str(), style, o.left, o.top, r.right - r.left, r.bottom - r.top, parentHwnd,
                             nullptr, GetModuleHandleA(nullptr), nullptr);
    if (w.hwnd == nullptr) return;
  }
  RECT c{};
  GetClientRect(w.hwnd, &c);
  w.w1 = c.right - 1;
  w.h1 = c.bottom - 1;
  // A negative option means no back buffer, and such a window asks for a redraw when it is
  // uncovered. The lower limit of 1 avoids a bitmap without any pixels.
  if (o.backBuffer >= 0) MakeBackBuffer(w, std::max<int32_t>(c.right, 1), std::max<int32_t>(c.bottom, 1));
  if (kind == 1) {
    s.current = id;
    RegisterHotKey(w.hwnd, 27, MOD_SHIFT, VK_ESCAPE);
  }
  if (kind != 4) {
    HWND to = kind == 2 ? reinterpret_cast<HWND>(parent) : s.host;
    if (to != nullptr) SendMessageA(to, WM_USER, reinterpret_cast<WPARAM>(w.hwnd), 0);
    if (o.hidden == 0) {
      ShowWindow(w.hwnd, SW_SHOWNORMAL);
      UpdateWindow(w.hwnd);
    } else {
      ShowWindow(w.hwnd, SW_HIDE);
    }
  }
  // Showing and updating the window run the window procedure, which may mark it resized or due for
  // a redraw. Clearing the mark last keeps the program from getting its own creation reported as
  // an event.
  w.pending = 0;
}

void GwSelectWindow(int32_t id) {
  WinWindow* w = Window(id);
  if (w == nullptr) return;
  W().current = id;
  BringWindowToTop(w->hwnd);
}

void GwWindowOp(int32_t op, int32_t id, int32_t a, int32_t b) {
  WinWindow* w = Window(id);
  if (w == nullptr) return;
  switch (op) {
    case 1: {
      // The slot is emptied before DestroyWindow, so the WM_DESTROY that arrives meanwhile finds
      // number 0 and posts no event 99. A window closed by the program is therefore not reported
      // back to it, and its buffer is not freed twice.
      FreeBackBuffer(*w);
      HWND h = w->hwnd;
      const bool adopted = w->adopted;
      *w = WinWindow{};
      if (a != 0 && !adopted && IsWindow(h)) DestroyWindow(h);
      if (W().current == id) W().current = 0;
      return;
    }
    case 4: ShowWindow(w->hwnd, a != 0 ? SW_SHOW : (b == 1 ? SW_MINIMIZE : SW_HIDE)); break;
    case 6:
      if (a != 0) BringWindowToTop(w->hwnd);
      return;
    case 7: {
      RECT r{};
      GetWindowRect(w->hwnd, &r);
      MoveWindow(w->hwnd, a, b, r.right - r.left, r.bottom - r.top, TRUE);
      break;
    }
    // Sets a new client size of a by b and keeps the upper left corner. GetWindowRect gives screen
    // coordinates but MoveWindow expects those of the parent for a child window, hence the
    // conversion; without it the child would jump.
    case 8: {
      RECT r{0, 0, a, b};
      AdjustWindowRect(&r, static_cast<DWORD>(GetWindowLongA(w->hwnd, GWL_STYLE)), FALSE);
      RECT now{};
      GetWindowRect(w->hwnd, &now);
      POINT p{now.left, now.top};
      if (HWND parent = GetParent(w->hwnd); parent != nullptr) ScreenToClient(parent, &p);
      MoveWindow(w->hwnd, p.x, p.y, r.right - r.left, r.bottom - r.top, TRUE);
      break;
    }
    default: return;
  }
  // MoveWindow delivers WM_SIZE before it returns, so the mark may now stand for the program's own
  // change. That part is dropped, while a close request survives: 11 becomes 10, 1 becomes 0.
  w->pending = w->pending >= 10 ? 10 : 0;
}

// Gives the highest coordinates, not the sizes. With mode 3 the id is a window handle, otherwise a
// window number. Passing store for a numbered window also moves the origin of later drawing,
// because ToDevice counts from the stored h1.
void GwClientSize(int32_t mode, intptr_t id, bool store, int32_t& width1, int32_t& height1) {
  HWND h = mode == 3 ? reinterpret_cast<HWND>(id) : nullptr;
  WinWindow* w = mode == 3 ? nullptr : Window(static_cast<int32_t>(id));
  if (w != nullptr) h = w->hwnd;
  RECT r{};
  if (h == nullptr || !GetClientRect(h, &r)) {
    if (mode == 3) {
      // No host window: the display.
      width1 = GetSystemMetrics(SM_CXSCREEN) - 1;
      height1 = GetSystemMetrics(SM_CYSCREEN) - 1;
      return;
    }
    width1 = 0;
    height1 = 0;
    return;
  }
  width1 = r.right - 1;
  height1 = r.bottom - 1;
  if (store && w != nullptr) {
    w->w1 = width1;
    w->h1 = height1;
  }
}

intptr_t GwGetHwnd(int32_t id) {
  WinWindow* w = Window(id);
  return w != nullptr ? reinterpret_cast<intptr_t>(w->hwnd) : 0;
}

void GwSetupFonts() {
  WinState& s = W();
  if (s.font != nullptr) DeleteObject(s.font);
  s.font = MakeFont(0, 15, 0);
  s.fontIndex = 0;
  s.fontHeight = 15;
  s.fontSlant = 0;
  s.fontEscapement = 0;
}

void GwDeleteFont() {
  WinState& s = W();
  if (s.font != nullptr) DeleteObject(s.font);
  s.font = nullptr;
  s.fontIndex = -1;
}

void GwClearWindow(int32_t id) {
  WinWindow* w = Window(id);
  if (w == nullptr) return;
  // A paint message still waiting is handled first. Coming later, it would find the window already
  // cleared and ask for a redraw; now the clearing itself answers that request, and the marks 2
  // and 12 lose their redraw part below.
  UpdateWindow(w->hwnd);
  HDC dc = GetDC(w->hwnd);
  RECT r{};
  GetClientRect(w->hwnd, &r);
  FillBackground(dc, r.right, r.bottom, ColourOf(w->background));
  ReleaseDC(w->hwnd, dc);
  if (w->memDC != nullptr) FillBackground(w->memDC, w->bmW, w->bmH, ColourOf(w->background));
  if (w->pending == 2) w->pending = 0;
  if (w->pending == 12) w->pending = 10;
}

void GwSetEraseColour(int32_t mode, int32_t colour) { W().erase = mode == 2 ? std::max(colour, 0) : -1; }

// ---- drawing ----

void GwPolyline(const int32_t* x, const int32_t* y, int32_t n, int32_t colour, int32_t style, int32_t width) {
  const COLORREF c = ColourOf(colour);
  const int32_t pen = std::max(width, 1) * 1;
  OnSurfaces([&](const Surface& f) { DrawPolyline(f, x, y, n, c, style, pen); });
}

void GwPolygon(const int32_t* x, const int32_t* y, int32_t n, int32_t colour, int32_t fillMode) {
  if (n <= 0) return;
  // Fill mode 1 draws the outline in the fill colour, so it cannot be told from the area. Any
  // other mode outlines the polygon in colour 0.
  const COLORREF fill = ColourOf(colour), edge = fillMode == 1 ? fill : ColourOf(0);
  OnSurfaces([&](const Surface& f) { FillPoly(f, x, y, n, fill, edge); });
}

void GwPixelRow(int32_t x, int32_t y, const int32_t* colours, int32_t n) {
  OnSurfaces([&](const Surface& f) {
    // At most 200 pixels are drawn per call, so longer rows have to be split by the caller. The
    // pixels run to the right from x on the one row y.
    for (int32_t i = 0; i < std::min(n, 200); ++i) {
      const POINT p = ToDevice(f, x + i, y);
      SetPixelV(f.dc, p.x, p.y, ColourOf(colours[i]));
    }
  });
}

// The colours come as triples of red, green and blue; each part is clamped to 0 to 255 and indexes
// outside the table are skipped. With a palette the entry and its reference change together.
// Without one the reference is the nearest colour the display can show.
void GwSetColours(int32_t first, const int32_t* rgb, int32_t count) {
  WinState& s = W();
  for (int32_t i = 0; i < count; ++i) {
    const int32_t index = first + i;
    if (index < 0 || index > 255) continue;
    const auto r = static_cast<BYTE>(std::clamp(rgb[3 * i], 0, 255));
    const auto g = static_cast<BYTE>(std::clamp(rgb[3 * i + 1], 0, 255));
    const auto b = static_cast<BYTE>(std::clamp(rgb[3 * i + 2], 0, 255));
    if (s.palette != nullptr) {
      PALETTEENTRY e{r, g, b, 0};
      SetPaletteEntries(s.palette, static_cast<UINT>(index), 1, &e);
      s.refs[index] = PALETTERGB(r, g, b);
    } else {
      HDC dc = GetDC(s.host);
      s.refs[index] = GetNearestColor(dc, RGB(r, g, b));
      ReleaseDC(s.host, dc);
    }
  }
  if (s.palette != nullptr) {
    if (WinWindow* w = Window(s.current); w != nullptr) {
      HDC dc = GetDC(w->hwnd);
      Realise(dc, s.palette);
      ReleaseDC(w->hwnd, dc);
      Realise(w->memDC, s.palette);
    }
  }
}

int32_t GwText(std::string_view text, int32_t x, int32_t y, int32_t colour, int32_t font, int32_t height, int32_t slant,
               int32_t justification1000, int32_t escapement, bool draw) {
  WinState& s = W();
  // The font is kept between calls and made anew only when a parameter differs. The height doubles
  // before it is compared and stored, so a height of 10 asks for cells of 20 pixels. The old font
  // can be deleted because TextOn always selects the previous one back.
  if (s.font == nullptr || font != s.fontIndex || 2 * height != s.fontHeight || slant != s.fontSlant ||
      escapement != s.fontEscapement) {
    if (s.font != nullptr) DeleteObject(s.font);
    s.font = MakeFont(font, 2 * height, escapement);
    s.fontIndex = font;
    s.fontHeight = 2 * height;
    s.fontSlant = slant;
    s.fontEscapement = escapement;
  }
  const std::string t(text);
  int32_t width = 0;
  bool measured = false;
  const COLORREF c = ColourOf(colour);
  OnSurfaces([&](const Surface& f) {
    width = TextOn(f, s.font, t, x, y, c, justification1000, escapement, draw);
    measured = true;
  });
  // Without a current window the screen's context stands in, so that a text can be measured before
  // any window exists. It is only measured there, never drawn, whatever the caller asked for.
  if (!measured) {
    HDC dc = GetDC(nullptr);
    width = TextOn(Surface{dc, 0}, s.font, t, x, y, c, justification1000, escapement, false);
    ReleaseDC(nullptr, dc);
  }
  return width;
}

// ---- input ----

void GwSetCursor(int32_t id, int32_t code) {
  WinWindow* w = Window(id);
  if (w == nullptr || code == w->cursor) return;
  const int32_t before = w->cursor;
  w->cursor = code;
  // Code -1 gives the cursor back to the input wait, whose CursorsOn changes only windows in that
  // state. The arrow is restored unless the previous code was 0, which already showed it.
  if (code == -1) {
    if (before != 0) SetWindowCursor(w->hwnd, IDC_ARROW);
    return;
  }
  SetWindowCursor(w->hwnd, CursorId(code));
}

namespace {

// The position counts from 1 and is left untouched when the window is not in the list, so callers
// set it to 0 beforehand.
bool Listed(const int32_t* list, int32_t count, int32_t id, int32_t& position) {
  for (int32_t i = 0; i < count; ++i)
    if (list[i] == id) {
      position = i + 1;
      return true;
    }
  return false;
}

// One bit each for Shift (1), Caps Lock (2), Ctrl (4) and Alt (8), so Ctrl with Shift gives 5. A
// negative key state means held down; for Caps Lock the lowest bit counts, which tells whether it
// is switched on.
int32_t Modifiers() {
  int32_t m = 0;
  if (GetKeyState(VK_SHIFT) < 0) m |= 1;
  if ((GetKeyState(VK_CAPITAL) & 1) != 0) m |= 2;
  if (GetKeyState(VK_CONTROL) < 0) m |= 4;
  if (GetKeyState(VK_MENU) < 0) m |= 8;
  return m;
}

struct Band {
  bool active = false;
  int32_t window = 0;
  int32_t echo = 0;
  POINT start{}, end{};
  // Both shapes invert the pixels beneath, so drawing the same band twice removes it. Every change
  // of start or end therefore needs a Draw before it and one after it. The 1 added to the
  // rectangle is there because right and bottom lie outside a RECT.
  void Draw() const {
    WinWindow* w = Window(window);
    if (w == nullptr) return;
    HDC dc = GetDC(w->hwnd);
    if (echo == 7) {
      const int old = SetROP2(dc, R2_NOT);
      MoveToEx(dc, start.x, start.y, nullptr);
      LineTo(dc, end.x, end.y);
      SetROP2(dc, old);
    } else {
      RECT r{std::min(start.x, end.x), std::min(start.y, end.y), std::max(start.x, end.x) + 1,
             std::max(start.y, end.y) + 1};
      DrawFocusRect(dc, &r);
    }
    ReleaseDC(w->hwnd, dc);
  }
};

void CursorsOn(const int32_t* list, int32_t count, LPCSTR id) {
  for (int32_t i = 0; i < count; ++i) {
    WinWindow* w = Window(list[i]);
    if (w != nullptr && w->cursor == -1) SetWindowCursor(w->hwnd, id);
  }
}

}  // namespace

// Blocks until one event ends the request, working through the message queue in order. Clicks,
// keys and motion come from the last event that the window procedure recorded; resizes and redraws
// come from the pending marks once the queue is empty. x2 and y2 change only when a rubber band
// ends.
void GwRequestInput(int32_t echo, const GwRequestFlags& flags, const int32_t* list, int32_t count, int32_t& x,
                    int32_t& y, int32_t& x2, int32_t& y2, GwEvent& event, int32_t& position) {
  WinState& s = W();
  event = GwEvent{};
  position = 0;
  s.busy = true;
  CursorsOn(list, count, echo == 0 ? IDC_UPARROW : echo < 0 ? IDC_SIZEALL : IDC_CROSS);
  Band band;
  band.echo = echo;
  // Every way out of the wait goes through here, which keeps the busy flag and the cursors right.
  // The point comes from the last event, not from the arguments, so a corrected position must be
  // stored there first. From kind 11 on, the position holds the window number and not a place in
  // the list.
  auto finish = [&](int32_t window, int32_t kind, int32_t key, int32_t down) {
    event.window = window;
    event.kind = kind;
    event.key = key;
    event.down = down;
    event.modifiers = Modifiers();
    x = s.last.x;
    y = s.last.y;
    if (kind < 11) {
      Listed(list, count, window, position);
    } else {
      position = key;
    }
    CursorsOn(list, count, IDC_ARROW);
    s.busy = false;
  };
  // Input comes only from the listed windows (and window events when they
  // are reported): with none of them there, nothing could end the wait, so
  // it is broken off at once, as the raster layer's is when nothing is
  // queued.
  bool listed = false;
  for (int32_t i = 0; i < count && !listed; ++i) listed = Window(list[i]) != nullptr;
  if (!listed && !s.reportWindowEvents) {
    finish(0, 0, 0, 0);
    return;
  }
  for (;;) {
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
      // Many messages record nothing. Clearing the kind first makes sure that such a message is
      // not taken for a repeat of the previous event.
      s.last.kind = 0;
      if (m.hwnd == nullptr && m.message == kDestroyed) {
        s.last.kind = 99;
        s.last.key = static_cast<int32_t>(m.lParam);
        s.last.window = static_cast<int32_t>(m.lParam);
      } else {
        TranslateMessage(&m);
        DispatchMessageA(&m);
      }
      const Event e = s.last;
      if (e.kind == 0) continue;
      int32_t unused = 0;
      // Events of windows outside the list are passed over, except for close and destroy. During a
      // rubber band nothing is filtered, because its release has to be seen wherever the mouse is.
      if (!band.active && !Listed(list, count, e.window, unused) && e.kind != 98 && e.kind != 99) continue;
      switch (e.kind) {
        case 4:
          if (echo <= 0) {
            finish(e.window, 1, e.key, 0);
            return;
          }
          if (band.active) {
            // Takes the band off the screen by drawing it a second time. The captured mouse may
            // have been released outside the window, so the point is then clamped to the client
            // area and put into the last event for finish to pick up.
            band.Draw();
            ReleaseCapture();
            WinWindow* bw = Window(band.window);
            if (bw != nullptr) {
              s.last.x = std::clamp<int32_t>(e.x, 0, bw->w1);
              s.last.y = std::clamp<int32_t>(e.y, 0, bw->h1);
            }
            x2 = band.start.x;
            y2 = band.start.y;
            finish(band.window, 1, e.key, 0);
            return;
          }
          break;
        case 3:
          if (echo == 0 && flags.reportButtonDown) {
            finish(e.window, 1, e.key, 1);
            return;
          }
          if ((echo == 7 || echo == 8) && !band.active) {
            WinWindow* w = Window(e.window);
            if (w == nullptr) break;
            band.active = true;
            band.window = e.window;
            if (flags.anchorGiven) {
              // The anchor is given as a fraction of the shorter side, with y upwards. In a window
              // with w1 = 639 and h1 = 479, an anchor of 0.5 and 0.5 gives 239 for both, after the
              // cut from 239.5.
              const double scale = std::min(w->w1, w->h1);
              band.start = {static_cast<LONG>(scale * flags.anchorX), static_cast<LONG>(w->h1 - scale * flags.anchorY)};
            } else {
              band.start = {e.x, e.y};
            }
            band.end = {e.x, e.y};
            // The capture sends motion and release to this window even when the mouse leaves it.
            // Without it a release outside would be missed and the band could not end.
            SetCapture(w->hwnd);
            band.Draw();
          }
          break;
        case 5:
          if (band.active) {
            band.Draw();
            WinWindow* bw = Window(band.window);
            if (bw != nullptr) band.end = {std::clamp<LONG>(e.x, 0, bw->w1), std::clamp<LONG>(e.y, 0, bw->h1)};
            band.Draw();
          } else if (flags.reportMotion) {
            finish(e.window, 5, 0, 0);
            return;
          }
          break;
        case 7:
          if (!band.active) {
            finish(e.window, 2, e.key, 0);
            return;
          }
          break;
        case 9:
          if (!band.active) {
            finish(e.window, 3, e.key, 0);
            return;
          }
          break;
        case 10:
          if (!band.active) {
            // For a cursor key the key value holds the mouse buttons held down, 1 for left plus 2
            // for right, and the key code travels in the last argument.
            finish(e.window, 4, (e.left ? 1 : 0) + (e.right ? 2 : 0), e.key);
            return;
          }
          break;
        case 98:
        case 99:
          if (s.reportWindowEvents) {
            finish(e.key, 13, e.key, 0);
            return;
          }
          break;
        default: break;
      }
    }
    if (s.reportWindowEvents) {
      // A resize or redraw is reported as 11 or 12 and then forgotten. A close request gives 13
      // and is not cleared, so later waits report it again until the window's slot is emptied. If
      // several windows have something to report, the lowest number goes first.
      for (int32_t id = 1; id <= kGwWindows; ++id) {
        WinWindow* w = Window(id);
        if (w == nullptr || w->pending == 0) continue;
        const int32_t e = w->pending;
        if (e < 10) w->pending = 0;
        finish(id, e < 10 ? e + 10 : 13, id, 0);
        return;
      }
    }
    // Sleeps until something new arrives, so the wait takes no processor time. The loop above has
    // to empty the queue first, since WaitMessage does not return for messages that were already
    // looked at and left there.
    WaitMessage();
  }
}

// Never waits: it works off what is queued and then gives the last known mouse position and
// window. The state is 1 while the asked button (1 left, 2 right) is down, and 0 for any other
// button number.
void GwPollInput(int32_t& x, int32_t& y, int32_t& window, int32_t button, int32_t& state) {
  WinState& s = W();
  MSG m;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&m);
    DispatchMessageA(&m);
  }
  x = s.last.x;
  y = s.last.y;
  window = s.last.window;
  state = button == 1 ? (s.last.left ? 1 : 0) : button == 2 ? (s.last.right ? 1 : 0) : 0;
}

// Code 911 switches the reports of window events on or off, and code 912 scrolls window i1 by i2
// pixels, downwards if positive. Any other code gives 411; a window that does not exist gives 0
// without an effect.
int32_t GwControl(int32_t code, int32_t i1, int32_t i2) {
  if (code == 911) {
    W().reportWindowEvents = i1 != 0;
    return 0;
  }
  if (code == 912) {
    WinWindow* w = Window(i1);
    if (w == nullptr) return 0;
    ScrollWindow(w->hwnd, 0, i2, nullptr, nullptr);
    UpdateWindow(w->hwnd);
    w->pending = w->pending >= 10 ? 10 : 0;
    // Only the window's pixels were scrolled, so the back buffer is filled again from the window.
    // Otherwise the next repaint would bring back the picture from before the scroll.
    if (w->memDC != nullptr) {
      HDC dc = GetDC(w->hwnd);
      BitBlt(w->memDC, 0, 0, w->bmW, w->bmH, dc, 0, 0, SRCCOPY);
      ReleaseDC(w->hwnd, dc);
    }
    return 0;
  }
  return 411;
}

void GwBeep() { MessageBeep(MB_OK); }

bool GwInputBusy() { return W().busy; }

// ---- pictures ----

namespace {

// The client area of window ID read back through a BitBlt from the
// window's own device context (FROM_BUFFER: from its back buffer).
bool Read(int32_t id, bool fromBuffer, int32_t& width, int32_t& height, std::vector<uint32_t>& pixels) {
  WinWindow* w = Window(id);
  if (w == nullptr) return false;
  RECT r{};
  GetClientRect(w->hwnd, &r);
  width = r.right;
  height = r.bottom;
  if (width <= 0 || height <= 0) return false;
  HDC dc = fromBuffer && w->memDC != nullptr ? w->memDC : GetDC(w->hwnd);
  HDC mem = CreateCompatibleDC(dc);
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = width;
  // A negative height makes the bitmap run from the top row down. At 32 bits per pixel its rows
  // have no padding either, so the copy below can go through it with a single index.
  bi.bmiHeader.biHeight = -height;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(mem, dib);
  BitBlt(mem, 0, 0, width, height, dc, 0, 0, SRCCOPY);
  // GDI may still hold drawing calls in a batch, so it is flushed before the program reads the
  // bitmap's memory directly.
  GdiFlush();
  pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  const auto* p = static_cast<const uint32_t*>(bits);
  // The fourth byte of each pixel is unused by GDI and can hold anything, so it is masked off;
  // what remains is red, green and blue as 0xRRGGBB.
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = p[i] & 0xFFFFFFu;
  SelectObject(mem, old);
  DeleteObject(dib);
  DeleteDC(mem);
  // Repeats the condition under which the context was fetched: only one that came from GetDC may
  // be released, while memDC stays with its window.
  if (!(fromBuffer && w->memDC != nullptr)) ReleaseDC(w->hwnd, dc);
  return true;
}

}  // namespace

bool GwCapture(int32_t id, const std::string& path) {
  int32_t width = 0, height = 0;
  std::vector<uint32_t> pixels;
  // Let the window system paint what waits first.
  MSG m;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&m);
    DispatchMessageA(&m);
  }
  // Handling the queue above may have closed the window, so it is looked up only now, inside Read.
  // It reads the window itself and not the back buffer, so the picture shows what is really on
  // display.
  if (!Read(id, false, width, height, pixels)) return false;
  return GwWritePng(path, width, height, pixels);
}

// x and y count in device pixels from the upper left corner, unlike the drawing calls. The result
// is 0xRRGGBB, the reverse of a COLORREF: pure red gives 16711680, not 255. -1 means no such
// window or a point outside its area.
int32_t GwPixel(int32_t id, int32_t x, int32_t y) {
  WinWindow* w = Window(id);
  if (w == nullptr) return -1;
  HDC dc = w->memDC != nullptr ? w->memDC : GetDC(w->hwnd);
  const COLORREF c = GetPixel(dc, x, y);
  if (w->memDC == nullptr) ReleaseDC(w->hwnd, dc);
  if (c == CLR_INVALID) return -1;
  return static_cast<int32_t>((GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c));
}

std::string GwTitle(int32_t id) {
  WinWindow* w = Window(id);
  if (w == nullptr) return {};
  char text[256] = {};
  GetWindowTextA(w->hwnd, text, sizeof text);
  return text;
}

// ---- test events: posted to the windows as the window system would ----

void GwRasterPush(const GwScriptEvent& e) {
  WinWindow* w = Window(e.window);
  if (w == nullptr) return;
  const LPARAM at = MAKELPARAM(e.x, e.y);
  using T = GwScriptEvent::Type;
  switch (e.type) {
    case T::Move: PostMessageA(w->hwnd, WM_MOUSEMOVE, W().last.left ? MK_LBUTTON : 0, at); break;
    case T::Down: PostMessageA(w->hwnd, e.code == 2 ? WM_RBUTTONDOWN : WM_LBUTTONDOWN, 0, at); break;
    case T::Up: PostMessageA(w->hwnd, e.code == 2 ? WM_RBUTTONUP : WM_LBUTTONUP, 0, at); break;
    case T::Char: PostMessageA(w->hwnd, WM_CHAR, static_cast<WPARAM>(e.code), 0); break;
    case T::FunctionKey: PostMessageA(w->hwnd, WM_KEYDOWN, static_cast<WPARAM>(VK_F1 + e.code - 1), 0); break;
    case T::CursorKey: PostMessageA(w->hwnd, WM_KEYDOWN, static_cast<WPARAM>(e.code), 0); break;
    case T::Close: PostMessageA(w->hwnd, WM_SYSCOMMAND, SC_CLOSE, 0); break;
    case T::Callback: PostMessageA(w->hwnd, kTestCallback, 0, reinterpret_cast<LPARAM>(e.callback)); break;
    case T::Resize: {
      // As the user drags the frame: the window system resizes it.
      RECT r{0, 0, e.code, e.code2};
      AdjustWindowRect(&r, static_cast<DWORD>(GetWindowLongA(w->hwnd, GWL_STYLE)), FALSE);
      // This call is not queued: WM_SIZE reaches the window procedure before it returns, and so
      // ahead of events posted earlier.
      SetWindowPos(w->hwnd, nullptr, 0, 0, r.right - r.left, r.bottom - r.top, SWP_NOMOVE | SWP_NOZORDER);
      break;
    }
  }
}

// ---- the printer ----

namespace {

// Builds the page from the stored settings on each call, so a new page or orientation needs no
// update elsewhere. On an unturned page 3000 rows high with a margin of 12, y = 0 lands on row
// 2988.
Surface PrinterSurface() {
  WinState& s = W();
  Surface f;
  f.dc = s.printer;
  f.orientation = s.prnOrientation;
  f.offsetX = s.prnMarginX;
  f.offsetY = s.prnMarginY;
  f.pageW = s.prnW;
  f.pageH = s.prnH;
  f.height1 = s.prnH;  // mode 0: row = H - y - margin
  return f;
}

// Opens a document and its first page on the printer context, which must exist by then. The output
// name is taken here, so a change of it takes effect with the next document only.
void StartDocument() {
  WinState& s = W();
  DOCINFOA doc{};
  doc.cbSize = sizeof doc;
  doc.lpszDocName = "VRAX Printer";
  // Redirected to a file, each document goes to a file of its own: NAME-N.EXT.
  std::string file;
  if (!s.outputFile.empty()) {
    const std::size_t dot = s.outputFile.find_last_of('.');
    // The count rises only after the document has started, hence the plus 1. An output name of
    // plot.prn gives plot-1.prn, then plot-2.prn; a name without a dot gets the number at its end.
    const std::string number = "-" + std::to_string(s.documents + 1);
    file = dot == std::string::npos ? s.outputFile + number
                                    : s.outputFile.substr(0, dot) + number + s.outputFile.substr(dot);
    doc.lpszOutput = file.c_str();
    // The print file is written over in place, not cut: an older, longer
    // file would leave its tail behind the new document.
    DeleteFileA(file.c_str());
  }
  StartDocA(s.printer, &doc);
  StartPage(s.printer);
  ++s.documents;
  s.prnOutput = false;
}

}  // namespace

void GwPrnSetHandles(intptr_t, intptr_t) {}

// Finds the default printer, starts the first document and works out the page. Status is set to 1
// at the start and to 0 only on the last line, so every early return reports a failure.
void GwPrnOpen(int32_t colourChoice, int32_t orientationChoice, GwDisplayInfo& info, int32_t& status) {
  WinState& s = W();
  status = 1;
  char device[121] = {};
  GetProfileStringA("windows", "device", ",,,", device, sizeof device);
  // Printer name, driver and port, at commas (driver and port also at blanks).
  std::string entry(device);
  const std::size_t c1 = entry.find(',');
  const std::size_t c2 = c1 == std::string::npos ? std::string::npos : entry.find(',', c1 + 1);
  if (c1 == std::string::npos || c2 == std::string::npos) return;
  const std::string name = entry.substr(0, c1);
  auto cut = [](std::string t) {
    const std::size_t b = t.find(' ');
    return b == std::string::npos ? t : t.substr(0, b);
  };
  const std::string driver = cut(entry.substr(c1 + 1, c2 - c1 - 1));
  const std::string port = cut(entry.substr(c2 + 1));
  if (name.empty() || driver.empty() || port.empty()) return;
  s.printer = CreateDCA(driver.c_str(), name.c_str(), port.c_str(), nullptr);
  if (s.printer == nullptr) return;
  s.documents = 0;
  StartDocument();
  int32_t pxW = GetDeviceCaps(s.printer, HORZRES), pxH = GetDeviceCaps(s.printer, VERTRES);
  int32_t mmW = GetDeviceCaps(s.printer, HORZSIZE), mmH = GetDeviceCaps(s.printer, VERTSIZE);
  s.dpi = GetDeviceCaps(s.printer, LOGPIXELSX);
  const double perMm = mmW > 0 ? static_cast<double>(pxW) / mmW : 1.0;
  s.penFactor = GwPenFactor(perMm);
  s.prnOrientation = 0;
  // Choice 1 wants a page higher than wide and choice 2 one wider than high. The page is turned
  // only if the paper lies the other way, and width and height are then swapped, so all later
  // values describe the page as the caller sees it.
  if (orientationChoice == 1 && pxW > pxH) s.prnOrientation = 1;
  if (orientationChoice == 2 && pxH > pxW) s.prnOrientation = -1;
  if (s.prnOrientation != 0) {
    std::swap(pxW, pxH);
    std::swap(mmW, mmH);
  }
  // Whole pixels per millimetre, so the margin is about one millimetre. With 2400 pixels over 203
  // mm it is 11, and the usable width becomes 2400 - 22 = 2378, reported as 201 mm.
  s.prnMarginX = mmW > 0 ? pxW / mmW : 0;
  s.prnMarginY = mmH > 0 ? pxH / mmH : 0;
  s.prnW = pxW;
  s.prnH = pxH;
  int32_t colours = 2;
  // A positive choice gives the number of colours minus one, 0 asks the device, and a negative one
  // stays at black and white. A device that can copy bitmaps counts as having 256 colours,
  // whatever its depth.
  if (colourChoice > 0) {
    colours = colourChoice + 1;
  } else if (colourChoice == 0) {
    colours = 1 << std::min(GetDeviceCaps(s.printer, BITSPIXEL) * GetDeviceCaps(s.printer, PLANES), 8);
    if ((GetDeviceCaps(s.printer, RASTERCAPS) & RC_BITBLT) != 0) colours = 256;
  }
  for (COLORREF& r : s.prnRefs) r = RGB(0, 0, 0);
  s.prnRefs[0] = RGB(255, 255, 255);
  s.prnRefs[1] = RGB(0, 0, 0);
  s.fixed[0] = RGB(0, 0, 0);
  s.fixed[1] = RGB(255, 255, 255);
  s.fixed[2] = RGB(192, 192, 192);
  info.width = pxW - 2 * s.prnMarginX;
  info.height = pxH - 2 * s.prnMarginY;
  info.widthMm = mmW - 2;
  info.colours1 = colours - 1;
  info.extra = colours - 1;
  status = 0;
}

void GwPrnSetupFonts() {
  WinState& s = W();
  if (s.prnFont != nullptr) DeleteObject(s.prnFont);
  s.prnFont = MakeFont(0, 15, 900 * s.prnOrientation);
  s.prnFontIndex = 0;
  s.prnFontHeight = 15;
  s.prnFontEscapement = 0;
}

// The page has to end before the document and the document before the context is deleted, or the
// print job would not be completed. A second call finds null handles and does nothing.
void GwPrnClose() {
  WinState& s = W();
  if (s.prnFont != nullptr) DeleteObject(s.prnFont);
  s.prnFont = nullptr;
  if (s.printer == nullptr) return;
  EndPage(s.printer);
  EndDoc(s.printer);
  DeleteDC(s.printer);
  s.printer = nullptr;
}

// Each page is a document of its own, so with output to a file every page ends up in a separate,
// numbered file.
void GwPrnNewPage() {
  WinState& s = W();
  if (s.printer == nullptr) return;
  EndPage(s.printer);
  EndDoc(s.printer);
  StartDocument();
}

void GwPrnPolyline(const int32_t* x, const int32_t* y, int32_t n, int32_t colour, int32_t style, int32_t width) {
  WinState& s = W();
  if (s.printer == nullptr) return;
  // Printer pixels are much finer than those of a screen, so the width is multiplied by the factor
  // found at opening. This affects solid lines only, as DrawPolyline keeps the dotted and dashed
  // pens at one pixel.
  DrawPolyline(PrinterSurface(), x, y, n, ColourOf(colour, true), style, std::max(width, 1) * s.penFactor);
  s.prnOutput = true;
}

void GwPrnPolygon(const int32_t* x, const int32_t* y, int32_t n, int32_t colour, int32_t fillMode) {
  WinState& s = W();
  if (s.printer == nullptr || n <= 0) return;
  const COLORREF fill = ColourOf(colour, true), edge = fillMode == 1 ? fill : ColourOf(0, true);
  FillPoly(PrinterSurface(), x, y, n, fill, edge);
  s.prnOutput = true;
}

void GwPrnPixelRow(int32_t x, int32_t y, const int32_t* colours, int32_t n) {
  WinState& s = W();
  if (s.printer == nullptr) return;
  const Surface f = PrinterSurface();
  for (int32_t i = 0; i < std::min(n, 200); ++i) {
    const POINT p = ToDevice(f, x + i, y);
    SetPixelV(s.printer, p.x, p.y, ColourOf(colours[i], true));
  }
  s.prnOutput = true;
}

void GwPrnSetColours(int32_t first, const int32_t* rgb, int32_t count) {
  WinState& s = W();
  for (int32_t i = 0; i < count; ++i) {
    const int32_t index = first + i;
    if (index < 0 || index > 255) continue;
    // The printer's page is white: colours take their paper shade.
    const std::array<int32_t, 3> c = PaperShadeOf(index, rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]);
    s.prnRefs[index] = RGB(c[0], c[1], c[2]);
  }
}

int32_t GwPrnText(std::string_view text, int32_t x, int32_t y, int32_t colour, int32_t font, int32_t height,
                  int32_t slant, int32_t justification1000, int32_t escapement, bool draw) {
  (void)slant;
  WinState& s = W();
  if (s.printer == nullptr) return 0;
  // The font has to be made with the page's quarter turn included, but TextOn below gets the plain
  // escapement, because it adds the turn from the surface itself. Passing the sum would turn the
  // start point twice.
  const int32_t esc = escapement + 900 * s.prnOrientation;
  if (s.prnFont == nullptr || font != s.prnFontIndex || 2 * height != s.prnFontHeight || esc != s.prnFontEscapement) {
    if (s.prnFont != nullptr) DeleteObject(s.prnFont);
    s.prnFont = MakeFont(font, 2 * height, esc);
    s.prnFontIndex = font;
    s.prnFontHeight = 2 * height;
    s.prnFontEscapement = esc;
  }
  const int32_t w = TextOn(PrinterSurface(), s.prnFont, std::string(text), x, y, ColourOf(colour, true),
                           justification1000, escapement, draw);
  if (draw) s.prnOutput = true;
  return w;
}

GwPrinterFacts GwPrnFacts() {
  const WinState& s = W();
  return {s.penFactor, s.prnOrientation, s.documents, s.dpi};
}

void GwPrnSetOutput(const std::string& path) { W().outputFile = path; }

}  // namespace korvel
