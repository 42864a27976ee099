// Text windows (the print window among them) and the small window services
// the whole layer shares: fonts, character sizes, the desktop, tool tips,
// edit-control text and the hardcopy on the default printer.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "platform/profile.h"
#include "ui/win/wi.h"

namespace korvel {
namespace {

HWND H(intptr_t w) { return reinterpret_cast<HWND>(w); }
intptr_t I(HWND w) { return reinterpret_cast<intptr_t>(w); }

constexpr int kEditId = 900;
constexpr int kFirstButtonId = 1000;
constexpr int kMaxButtons = 10;
constexpr int kMaxTextWindows = 10;

struct WiTextWin;
using WiTextHandler = void (*)(WiTextWin* record);

// One record per text window. It outlives the window: closing clears the handles but keeps title,
// buttons and rectangle, so witextw can build the window again in the same place. labels, tips,
// handlers and buttons run in parallel, with one index per button.
struct WiTextWin {
  std::string name, title;
  std::optional<std::string> icon;
  HWND owner = nullptr, window = nullptr, edit = nullptr, tip = nullptr;
  std::array<HWND, kMaxButtons> buttons{};
  std::vector<std::string> labels;
  std::vector<std::optional<std::string>> tips;
  std::vector<WiTextHandler> handlers;
  int textLimit = 10000;
  int16_t rows = 24, columns = 80;
  bool noTrim = false, trim = false, shown = false;
  RECT rect{10, 10, 10, 10};
};

struct PendingButton {
  std::string label;
  std::optional<std::string> tip;
  WiTextHandler handler;
};

struct TextWinState {
  HINSTANCE instance = nullptr;
  // The records are held by pointer so that print, message and the pointers returned by
  // WiTextWinCreate stay valid when the vector grows.
  std::vector<std::unique_ptr<WiTextWin>> windows;
  std::vector<PendingButton> pending;
  bool classRegistered = false;
  HFONT dialogFont = nullptr, fixedFont = nullptr;
  WiTextWin* print = nullptr;
  WiTextWin* message = nullptr;
  // stop holds until WiPrintWinEnd, restore allows one restore of the window per print run, and
  // printed is reported and cleared through WiPrintedText.
  bool stop = false, restore = true, printed = false;
};

TextWinState& State() {
  static TextWinState state;
  return state;
}

// Gives nullptr for messages sent while CreateWindowExA is still running, because the handle is
// not in the record yet. The window procedure therefore tests the result before using it.
WiTextWin* WiTextWinFind(HWND window) {
  for (auto& w : State().windows) {
    if (w->window == window) return w.get();
  }
  return nullptr;
}

// Fits the edit control and the buttons to the client area. The character sizes come from the
// controls' fonts, so those must be set before this runs. When the plan comes back without
// buttons, they are hidden until a later plan has them again.
void Layout(WiTextWin* w) {
  if (w->window == nullptr || w->edit == nullptr) return;
  RECT client;
  GetClientRect(w->window, &client);
  int cw = 8, ch = 16, lw = 8, lh = 16;
  if (w->buttons[0] != nullptr) WiCharSize(I(w->buttons[0]), cw, ch);
  WiCharSize(I(w->edit), lw, lh);
  const WiTextWinPlan plan = WiTextWinLayout(client.right, client.bottom, cw, ch, lh, w->labels);
  MoveWindow(w->edit, plan.edit.left, plan.edit.top, plan.edit.Width(), plan.edit.Height(), TRUE);
  for (std::size_t i = 0; i < w->labels.size() && i < kMaxButtons; ++i) {
    if (w->buttons[i] == nullptr) continue;
    if (plan.buttons.empty()) {
      ShowWindow(w->buttons[i], SW_HIDE);
    } else {
      const WiRect& r = plan.buttons[i];
      MoveWindow(w->buttons[i], r.left, r.top, r.Width(), r.Height(), TRUE);
      ShowWindow(w->buttons[i], SW_SHOW);
    }
  }
}

LRESULT CALLBACK WiTextWinProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  WiTextWin* w = WiTextWinFind(window);
  switch (message) {
    case WM_COMMAND:
      if (w != nullptr) {
        const HWND control = GetDlgItem(window, LOWORD(wParam));
        for (std::size_t i = 0; i < w->handlers.size(); ++i) {
          // A button that does not exist is null in the record, and GetDlgItem gives null for an
          // unknown id; the test keeps those two from matching.
          if (control != nullptr && w->buttons[i] == control) {
            w->handlers[i](w);
            return 0;
          }
        }
      }
      break;
    case WM_DESTROY:
      if (w != nullptr) {
        // The rectangle is read while the window still exists. With window null and shown false,
        // the next WiTextWinShow builds a new window here and displays it; the text is lost with
        // the edit control.
        GetWindowRect(window, &w->rect);
        w->window = w->edit = nullptr;
        w->shown = false;
        w->buttons.fill(nullptr);
      }
      return 0;
    case WM_SIZE:
      if (w != nullptr) Layout(w);
      return 0;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: return static_cast<LRESULT>(WiControlColours(static_cast<intptr_t>(wParam)));
    case WM_INITDIALOG: return 0;
    default: break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

HICON IconOf(const WiTextWin* w) {
  HICON icon = nullptr;
  if (w->icon) icon = LoadIconA(State().instance, w->icon->c_str());
  return icon != nullptr ? icon : LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_APPLICATION));
}

// Builds the window and its controls but leaves it hidden; WiTextWinShow displays it. An existing
// window is left alone, so this can be called before each use. On failure window stays null and
// the next call tries again.
void witextw(WiTextWin* w) {
  TextWinState& s = State();
  if (w->window != nullptr) return;
  if (!s.classRegistered) {
    WNDCLASSA wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW | CS_CLASSDC;
    wc.lpfnWndProc = WiTextWinProc;
    wc.hInstance = s.instance;
    // The class is registered once, with the icon of whichever window comes first; WM_SETICON
    // below gives each window its own.
    wc.hIcon = IconOf(w);
    wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
    wc.lpszClassName = "TextWClass";
    if (RegisterClassA(&wc) == 0) {
      MessageBoxA(nullptr, "witextw:Could not register window!", "", MB_OK);
      return;
    }
    s.classRegistered = true;
  }
  RECT r = w->rect;
  // For 80 columns and 24 rows the estimate is 640 by 336 pixels, plus scroll bar, caption and
  // frame.
  if (r.right - r.left <= 0 || r.bottom - r.top <= 0) {
    // Never shown yet: the size the rows and columns ask for.
    r.right = r.left + w->columns * 8 + GetSystemMetrics(SM_CXVSCROLL) + 2 * GetSystemMetrics(SM_CXSIZEFRAME);
    r.bottom = r.top + w->rows * 14 + GetSystemMetrics(SM_CYCAPTION) + 2 * GetSystemMetrics(SM_CYSIZEFRAME);
  }
  w->window = CreateWindowExA(
      0, "TextWClass", w->title.c_str(),
      WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_CLIPSIBLINGS, r.left,
      r.top, r.right - r.left, r.bottom - r.top, nullptr, nullptr, s.instance, nullptr);
  if (w->window == nullptr) return;
  SendMessageA(w->window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(IconOf(w)));
  // The controls start at 10 by 10 pixels and get their real places from Layout at the end. The
  // WM_SIZE sent during creation can't do this, as the record has no handle at that point.
  w->edit = CreateWindowExA(0, "edit", "",
                            WS_CHILD | WS_VISIBLE | WS_BORDER | WS_HSCROLL | WS_VSCROLL | ES_MULTILINE |
                                ES_AUTOHSCROLL | ES_AUTOVSCROLL | ES_READONLY | ES_WANTRETURN,
                            0, 0, 10, 10, w->window, reinterpret_cast<HMENU>(static_cast<intptr_t>(kEditId)),
                            s.instance, nullptr);
  SendMessageA(w->edit, EM_LIMITTEXT, static_cast<WPARAM>(w->textLimit), 0);
  WiFixedFont(I(w->edit), "C");
  w->tip = H(WiTooltipNew(reinterpret_cast<intptr_t>(s.instance), I(w->window), 1, 0));
  for (std::size_t i = 0; i < w->labels.size() && i < kMaxButtons; ++i) {
    w->buttons[i] = CreateWindowExA(
        0, "button", w->labels[i].c_str(), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 0, 10, 10, w->window,
        reinterpret_cast<HMENU>(static_cast<intptr_t>(kFirstButtonId + static_cast<int>(i))), s.instance, nullptr);
    WiDialogFont(I(w->buttons[i]), "V");
    if (w->tips[i]) WiTooltipAdd(I(w->tip), I(w->window), I(w->buttons[i]), *w->tips[i], false);
  }
  Layout(w);
}

void WiTextWinShow(WiTextWin* w) {
  witextw(w);
  if (w->window != nullptr && !w->shown) {
    ShowWindow(w->window, SW_SHOWNORMAL);
    w->shown = true;
  }
}

// Queues a button for the next window that WiTextWinCreate makes. Empty labels, null handlers and
// anything past ten are dropped without a report; the cap keeps the indexes inside the buttons
// array.
void WiTextWinAddButton(const std::string& label, const char* tip, WiTextHandler handler) {
  TextWinState& s = State();
  if (label.empty() || handler == nullptr || s.pending.size() >= kMaxButtons) return;
  s.pending.push_back({label, tip != nullptr ? std::optional<std::string>(tip) : std::nullopt, handler});
}

// An eleventh text window is refused: the table holds ten.
WiTextWin* WiTextWinCreate(HWND owner, const std::string& name, const std::string& title, const char* icon, int columns,
                           int rows, int textLimit) {
  TextWinState& s = State();
  if (s.windows.size() >= kMaxTextWindows) {
    // The queue is emptied on refusal too, or these buttons would turn up with the next request.
    s.pending.clear();
    return nullptr;
  }
  auto w = std::make_unique<WiTextWin>();
  w->owner = owner;
  w->name = name;
  w->title = title;
  if (icon != nullptr) w->icon = icon;
  if (columns > 0) w->columns = static_cast<int16_t>(columns);
  if (rows > 0) w->rows = static_cast<int16_t>(rows);
  if (textLimit > 0) w->textLimit = textLimit;
  for (const PendingButton& b : s.pending) {
    w->labels.push_back(b.label);
    w->tips.push_back(b.tip);
    w->handlers.push_back(b.handler);
  }
  s.pending.clear();
  s.windows.push_back(std::move(w));
  WiTextWin* made = s.windows.back().get();
  // The record is returned even if the window could not be built; a later append tries again.
  witextw(made);
  return made;
}

void WiTextWinAppend(WiTextWin* w, const std::string& text) {
  WiTextWinShow(w);
  if (w->edit == nullptr) return;
  // The limit is passed on only while trim is set and noTrim is not; otherwise 0 goes in its
  // place.
  WiEditAppend(I(w->edit), text, w->trim && !w->noTrim ? w->textLimit : 0);
}

void WiTextWinRestore(WiTextWin* w) {
  if (w->window != nullptr && (IsIconic(w->window) || IsZoomed(w->window))) ShowWindow(w->window, SW_RESTORE);
}

// Takes apart the entry name,driver,port. In "Laser,winspool,LPT1:" the commas are at 5 and 14, so
// the driver is the 8 characters from index 6. The default ",,," has an empty name and gives
// nullptr, as does an entry with fewer than two commas. The caller must delete the DC.
HDC WiDefaultPrinterDC() {
  const std::string device = platform::ProfileString("windows", "device", ",,,", 255);
  const std::size_t a = device.find(','), b = a == std::string::npos ? a : device.find(',', a + 1);
  if (a == std::string::npos || b == std::string::npos) return nullptr;
  const std::string name = device.substr(0, a), driver = device.substr(a + 1, b - a - 1), port = device.substr(b + 1);
  if (name.empty() || driver.empty() || port.empty()) return nullptr;
  return CreateDCA(driver.c_str(), name.c_str(), port.c_str(), nullptr);
}

void WiHardcopy(WiTextWin* w, const std::string& text) {
  HDC dc = WiDefaultPrinterDC();
  if (dc == nullptr) return;
  DOCINFOA doc{};
  doc.cbSize = sizeof doc;
  doc.lpszDocName = w != nullptr && !w->name.empty() ? w->name.c_str() : "Hardcopy";
  if (StartDocA(dc, &doc) <= 0) {
    DeleteDC(dc);
    return;
  }
  TEXTMETRICA tm{};
  GetTextMetricsA(dc, &tm);
  const int lineHeight = std::max(1, static_cast<int>(tm.tmHeight + tm.tmExternalLeading));
  // With 3000 pixels of page height and lines of 50, a page takes 60 lines. Both values are held
  // at 1 or more, so the division can't be by zero and a page has room for at least one line.
  const int perPage = std::max(1, GetDeviceCaps(dc, VERTRES) / lineHeight);
  int onPage = 0;
  bool pageOpen = false;
  for (const std::string& line : WiHardcopyLines(text)) {
    // A page is opened only when a line needs it, so text that exactly fills the last page is not
    // followed by a blank one.
    if (!pageOpen) {
      if (StartPage(dc) <= 0) {
        DeleteDC(dc);
        return;
      }
      pageOpen = true;
    }
    TextOutA(dc, 0, onPage * lineHeight, line.c_str(), static_cast<int>(line.size()));
    if (++onPage == perPage) {
      if (EndPage(dc) <= 0) {
        DeleteDC(dc);
        return;
      }
      pageOpen = false;
      onPage = 0;
    }
  }
  if (pageOpen) EndPage(dc);
  EndDoc(dc);
  DeleteDC(dc);
}

// EM_GETSEL gives the first selected position and the one after the last: 3 and 7 mean four
// characters from index 3. An empty selection gives an empty string, and the end is cut to the
// text length.
std::string WiEditSelection(HWND edit) {
  DWORD from = 0, to = 0;
  SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
  const std::string all = WiWindowText(I(edit));
  if (to <= from || from >= all.size()) return {};
  return all.substr(from, std::min<std::size_t>(to, all.size()) - from);
}

void ClearHandler(WiTextWin* w) {
  if (w->edit != nullptr) SetWindowTextA(w->edit, "");
}
void StopHandler(WiTextWin* w) {
  if (w == State().print) State().stop = true;
}
void PrintAllHandler(WiTextWin* w) {
  if (w->edit == nullptr) return;
  const std::string text = WiWindowText(I(w->edit));
  if (!text.empty()) WiHardcopy(w, text);
}
void PrintSelectedHandler(WiTextWin* w) {
  if (w->edit == nullptr) return;
  const std::string text = WiEditSelection(w->edit);
  if (!text.empty()) WiHardcopy(w, text);
}

// StopHandler runs only once the click is dispatched. To notice it earlier, this looks for a mouse
// press still waiting in the queue for the " Stop " button. The label must match the one in
// WiPrintWinOpen, blanks included. Once set, the flag lasts until WiPrintWinEnd.
bool StopPressed() {
  TextWinState& s = State();
  if (s.print == nullptr || s.print->window == nullptr) return s.stop;
  for (std::size_t i = 0; i < s.print->labels.size(); ++i) {
    if (s.print->labels[i] == " Stop " && s.print->buttons[i] != nullptr && WiPeekMessages(I(s.print->buttons[i]))) {
      s.stop = true;
    }
  }
  return s.stop;
}

// The caller owns the font. WiDialogFont and WiFixedFont keep theirs in the shared state, because
// windows go on using a font after WM_SETFONT.
HFONT MakeFont(const char* face, int points, bool fixed) {
  HDC dc = GetDC(nullptr);
  const int height = WiFontPixelHeight(points, GetDeviceCaps(dc, LOGPIXELSY));
  ReleaseDC(nullptr, dc);
  return CreateFontA(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                     CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, (fixed ? FIXED_PITCH : VARIABLE_PITCH) | FF_DONTCARE, face);
}

}  // namespace

void WiSetInstance(intptr_t instance) { State().instance = reinterpret_cast<HINSTANCE>(instance); }

// "V", also taken for null, is the shared dialog font, made at first use with a size that depends
// on the desktop height. "S" is the system font, and other kinds give the stock ANSI font.
void WiDialogFont(intptr_t window, const char* kind) {
  TextWinState& s = State();
  HFONT font = nullptr;
  const std::string k = kind != nullptr ? kind : "V";
  if (k == "V") {
    if (s.dialogFont == nullptr)
      s.dialogFont = MakeFont("MS Sans Serif", WiDialogFontPoints(WiDesktopRect().Height()), false);
    font = s.dialogFont;
  } else if (k == "S") {
    font = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
  } else {
    font = static_cast<HFONT>(GetStockObject(ANSI_VAR_FONT));
  }
  if (window != 0 && font != nullptr) SendMessageA(H(window), WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

// Follows the scheme of WiDialogFont for fixed pitch. The font is made once, so the window of the
// first "C" call decides between large and normal size for the later ones too.
void WiFixedFont(intptr_t window, const char* kind) {
  TextWinState& s = State();
  HFONT font = nullptr;
  const std::string k = kind != nullptr ? kind : "C";
  if (k == "C") {
    if (s.fixedFont == nullptr) {
      s.fixedFont =
          MakeFont("Courier New", WiFixedFontPoints(WiDesktopRect().Height(), WiLargeFonts(window) == 1), true);
    }
    font = s.fixedFont;
  } else if (k == "S") {
    font = static_cast<HFONT>(GetStockObject(SYSTEM_FIXED_FONT));
  } else {
    font = static_cast<HFONT>(GetStockObject(ANSI_FIXED_FONT));
  }
  if (window != 0 && font != nullptr) SendMessageA(H(window), WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

// A DC does not take over the window's font by itself, so the font is selected first and the old
// one put back before the release. The width is the mean over 16 letters, rounded down: an extent
// of 128 gives 8, and so does 135.
void WiCharSize(intptr_t window, int& width, int& height) {
  HDC dc = GetDC(H(window));
  HFONT font = reinterpret_cast<HFONT>(SendMessageA(H(window), WM_GETFONT, 0, 0));
  HGDIOBJ old = font != nullptr ? SelectObject(dc, font) : nullptr;
  SIZE size{};
  if (GetTextExtentPoint32A(dc, "abcdefghIJKLMNOP", 16, &size) && size.cx > 0) {
    width = size.cx / 16;
    height = size.cy;
  } else {
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    width = WiCharWidthFallback(tm.tmAveCharWidth, tm.tmMaxCharWidth);
    height = tm.tmHeight + tm.tmExternalLeading;
  }
  if (old != nullptr) SelectObject(dc, old);
  ReleaseDC(H(window), dc);
}

int WiTextWidth(intptr_t window, const std::string& text) {
  if (text.empty()) return 0;
  HDC dc = GetDC(H(window));
  HFONT font = window != 0 ? reinterpret_cast<HFONT>(SendMessageA(H(window), WM_GETFONT, 0, 0)) : nullptr;
  HGDIOBJ old = font != nullptr ? SelectObject(dc, font) : nullptr;
  SIZE size{};
  GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
  if (old != nullptr) SelectObject(dc, old);
  ReleaseDC(H(window), dc);
  return size.cx;
}

// Gives 1 only at exactly 120 dots per inch in both directions, which is 125 percent scaling; a
// higher setting such as 144 gives 0.
int WiLargeFonts(intptr_t window) {
  HDC dc = GetDC(H(window));
  const bool large = GetDeviceCaps(dc, LOGPIXELSX) == 120 && GetDeviceCaps(dc, LOGPIXELSY) == 120;
  ReleaseDC(H(window), dc);
  return large ? 1 : 0;
}

// Reports a waiting left-button press without taking it out of the queue, so the click still
// reaches the button later.
bool WiPeekMessages(intptr_t window) {
  if (window == 0) return false;
  MSG msg;
  return PeekMessageA(&msg, H(window), WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_NOREMOVE) != 0;
}

WiRect WiDesktopRect() {
  RECT r;
  if (!GetWindowRect(GetDesktopWindow(), &r)) return {0, 0, 1024, 768};
  return {r.left, r.top, r.right, r.bottom};
}

// A nonzero a shows tips even while the parent window is inactive. With b zero, an ampersand in a
// tip appears as written.
intptr_t WiTooltipNew(intptr_t instance, intptr_t parent, int a, int b) {
  DWORD style = 0;
  if (b == 0) {
    style = TTS_NOPREFIX | (a != 0 ? TTS_ALWAYSTIP : 0);
  } else {
    style = a != 0 ? TTS_ALWAYSTIP : 0;
  }
  HWND tip = CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, WS_POPUP | style, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                             CW_USEDEFAULT, H(parent), nullptr, reinterpret_cast<HINSTANCE>(instance), nullptr);
  return I(tip);
}

void WiTooltipAdd(intptr_t tip, intptr_t parent, intptr_t tool, const std::string& text, bool centred) {
  if (tip == 0 || tool == 0) return;
  TOOLINFOA ti{};
  ti.cbSize = sizeof ti;
  // TTF_IDISHWND makes uId the window handle of the tool, and TTF_SUBCLASS lets the tooltip catch
  // the mouse messages itself, so no message loop has to relay them.
  ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS | (centred ? TTF_CENTERTIP : 0);
  ti.hwnd = H(parent);
  ti.uId = static_cast<UINT_PTR>(tool);
  std::string copy = text;
  ti.lpszText = copy.data();
  SendMessageA(H(tip), TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&ti));
}

std::string WiWindowText(intptr_t window) {
  const int n = GetWindowTextLengthA(H(window));
  if (n <= 0) return {};
  std::string text(static_cast<std::size_t>(n) + 1, '\0');
  const int got = GetWindowTextA(H(window), text.data(), n + 1);
  // The reported length can be larger than the real one, so the string is cut to what was copied,
  // which also drops the room for the terminator.
  text.resize(static_cast<std::size_t>(std::max(0, got)));
  return text;
}

// Line ends are converted first, because the plan has to count the characters that will really be
// added. The plan then either replaces the whole text or cuts some from the start before the new
// text goes in at the end.
void WiEditAppend(intptr_t edit, const std::string& text, int limit) {
  HWND e = H(edit);
  if (e == nullptr) return;
  const std::string added = WiTextToCrLf(text);
  const std::string old = WiWindowText(edit);
  const WiAppendPlan plan = WiEditAppendPlan(old, added.size(), limit);
  if (plan.replaceAll) {
    SetWindowTextA(e, added.c_str());
  } else {
    if (plan.cut > 0) {
      SendMessageA(e, EM_SETSEL, 0, static_cast<LPARAM>(plan.cut));
      SendMessageA(e, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(""));
    }
    // The length is read again because the cut may have moved the end.
    const int end = GetWindowTextLengthA(e);
    SendMessageA(e, EM_SETSEL, static_cast<WPARAM>(end), end);
    SendMessageA(e, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(added.c_str()));
  }
  HWND top = GetAncestor(e, GA_ROOT);
  if (top != nullptr && !IsWindowVisible(top)) ShowWindow(top, SW_SHOWNORMAL);
  // Keep the last line at the bottom.
  const int lines = static_cast<int>(SendMessageA(e, EM_GETLINECOUNT, 0, 0));
  int cw = 8, ch = 16;
  WiCharSize(edit, cw, ch);
  RECT r;
  GetClientRect(e, &r);
  const int visible = ch > 0 ? r.bottom / ch : lines;
  if (lines > visible) {
    const int first = static_cast<int>(SendMessageA(e, EM_GETFIRSTVISIBLELINE, 0, 0));
    SendMessageA(e, EM_LINESCROLL, 0, lines - visible - first);
  }
}

namespace {

// A text window that exists takes the new caption; false when there is none.
bool Retitled(WiTextWin* w, const std::string& caption) {
  if (w == nullptr) return false;
  // The title is kept even while the window is closed, so a rebuilt window carries it.
  w->title = caption;
  if (w->window != nullptr) SetWindowTextA(w->window, caption.c_str());
  return true;
}

}  // namespace

// Returns 1 in every case, also when nothing was created. The first call with an owner makes the
// window; later ones change the caption. The buttons are queued only right before the creation, so
// none are left over for another window.
int WiPrintWinOpen(const std::string& title, intptr_t owner) {
  TextWinState& s = State();
  const std::string caption = title + "    Print";
  if (Retitled(s.print, caption)) return 1;
  if (owner == 0) return 1;
  WiTextWinAddButton(" Clear ", "Remove all text from window", ClearHandler);
  WiTextWinAddButton(" Stop ", "Stop adding text to window", StopHandler);
  WiTextWinAddButton(" Print All ", "Hardcopy of all text", PrintAllHandler);
  WiTextWinAddButton(" Print Selected ", "Hardcopy of selected text", PrintSelectedHandler);
  s.print = WiTextWinCreate(H(owner), "Print", caption, "PRINTWIN", 80, 24, 30000);
  return 1;
}

// Returns 1 for text taken, 2 after Stop and 0 without a print window. Null is tested first, so it
// gives 1 even after Stop.
int WiPrintWinText(const std::string* text) {
  TextWinState& s = State();
  if (text == nullptr) return 1;
  if (StopPressed()) return 2;
  if (s.print == nullptr) return 0;
  s.printed = true;
  std::string line = *text;
  if (line.empty() || line.back() != '\n') line += '\n';
  WiTextWinAppend(s.print, line);
  // Only the first text of a run brings a minimised or maximised window back to normal size; after
  // that the user's choice stands until WiPrintWinEnd.
  if (s.restore) WiTextWinRestore(s.print);
  s.restore = false;
  return 1;
}

int WiPrintWinStatus() {
  if (StopPressed()) return 2;
  return State().print != nullptr ? 1 : 0;
}

// Ends a print run: clears Stop and allows one restore again. Trimming is switched on here and
// stays on, so the limit does not apply to the first run but does to later ones.
int WiPrintWinEnd() {
  TextWinState& s = State();
  if (s.print != nullptr && s.print->window != nullptr) s.print->trim = true;
  s.stop = false;
  s.restore = true;
  return 1;
}

// The message text window: opened once with a parent window, retitled by
// later calls; it keeps its text within its limit from the start.
int WiMsgWinOpen(const std::string& title, intptr_t parent) {
  TextWinState& s = State();
  const std::string caption = title + "    Message";
  if (Retitled(s.message, caption)) return 1;
  if (parent == 0) return 1;
  s.message = WiTextWinCreate(H(parent), "Message", caption, "MSGWIN", 80, 8, 30000);
  if (s.message != nullptr) {
    s.message->noTrim = false;
    s.message->trim = true;
  }
  return 1;
}

// Works like WiPrintWinText, but has no stop check and does not restore a minimised window.
int WiMsgWinText(const std::string* text) {
  TextWinState& s = State();
  if (text == nullptr) return 1;
  if (s.message == nullptr) return 0;
  std::string line = *text;
  if (line.empty() || line.back() != '\n') line += '\n';
  WiTextWinAppend(s.message, line);
  return 1;
}

// The result is 0 also while the record exists but its window is closed.
intptr_t WiMessageWindow() { return State().message != nullptr ? I(State().message->window) : 0; }

bool WiPrintedText(bool clear) {
  const bool printed = State().printed;
  if (clear) State().printed = false;
  return printed;
}

intptr_t WiPrintWindow() { return State().print != nullptr ? I(State().print->window) : 0; }

void WiTextWinArrange() {
  TextWinState& s = State();
  // sizes and order are filled together, so place i belongs to window i.
  std::vector<std::pair<int, int>> sizes;
  std::vector<WiTextWin*> order;
  for (auto& w : s.windows) {
    if (w->window == nullptr) break;
    int cw = 8, ch = 16;
    if (w->edit != nullptr) WiCharSize(I(w->edit), cw, ch);
    RECT r{0, 0, w->columns * cw + GetSystemMetrics(SM_CXVSCROLL), w->rows * ch + GetSystemMetrics(SM_CXHSCROLL)};
    // Turns the client size into the outer size with caption and frame, because MoveWindow works
    // with outer sizes.
    AdjustWindowRectEx(&r, static_cast<DWORD>(GetWindowLongA(w->window, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongA(w->window, GWL_EXSTYLE)));
    sizes.emplace_back(r.right - r.left, r.bottom - r.top);
    order.push_back(w.get());
  }
  const std::vector<WiRect> places = WiTextWinStack(WiDesktopRect(), sizes);
  for (std::size_t i = 0; i < order.size(); ++i) {
    const WiRect& p = places[i];
    MoveWindow(order[i]->window, p.left, p.top, p.Width(), p.Height(), TRUE);
    // The owner is repainted, as the move may have uncovered parts of it.
    if (order[i]->owner != nullptr) InvalidateRect(order[i]->owner, nullptr, TRUE);
  }
}

}  // namespace korvel
