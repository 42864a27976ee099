// The main window: its creation and character cell, the message loop the
// program lives in, its window procedure, the layout of toolbar row, docked
// graphics window, output area and command-line panel, message boxes by
// kind, graphics picks, cursors and the clipboard commands; the toolbar
// buttons and the command-line panel, a front end to line mode.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "foundation/text/str.h"
#include "foundation/utility/options.h"
#include "ui/callbacks.h"
#include "ui/channel.h"
#include "ui/cmdfile.h"
#include "ui/dialogue.h"
#include "ui/help.h"
#include "ui/interp.h"
#include "ui/items.h"
#include "ui/journal.h"
#include "ui/linemode.h"
#include "ui/picks.h"
#include "ui/printout.h"
#include "ui/startup.h"
#include "ui/startup_dialog.h"
#include "ui/states.h"
#include "ui/win/layer.h"
#include "ui/win/wi.h"

namespace korvel {
namespace {

HWND H(intptr_t w) { return reinterpret_cast<HWND>(w); }
intptr_t I(HWND w) { return reinterpret_cast<intptr_t>(w); }
HMENU Id(int id) { return reinterpret_cast<HMENU>(static_cast<intptr_t>(id)); }

constexpr const char* kSeparator = kWiChoiceSeparator;

enum ButtonId : int {
  kTtyinp = 979,
  kStatus = 980,
  kJnlo = 981,
  kJnlc = 982,
  kAbort = 983,
  kInsert = 984,
  kDefault = 985,
  kDefaults = 986,
  kHelp = 987,
  kHelpMore = 988,
  kRead = 989,
  kReadOne = 990,
  kPrompt = 991,
  kEdit = 992,
  kCut = 993,
  kCopy = 994,
  kPaste = 995,
};

struct ToolButton {
  int id;
  const char* base;
  HWND window = nullptr;
  HBITMAP up = nullptr, down = nullptr;
};

struct CommandButton {
  int id;
  const char* label;
  const char* tip;
  const char* line;
  bool refresh;
};

constexpr std::array<CommandButton, kWiCommandButtons> kCommands{{
    {kAbort, "..", "Abort current command", "..", true},
    {kInsert, "#", "Insert new command", "#", true},
    {kDefault, "//", "Select current default", ":", true},
    {kDefaults, ";", "Select default repeatedly", ";", true},
    {kHelp, "?", "Simple help", "?", false},
    {kHelpMore, "??", "Extended help", "??", false},
    {kRead, "@", "Read current command input file", "@", true},
    {kReadOne, "@1", "Read one line from file", "@ 1", true},
}};

struct PickEntry {
  HWND window;
  WNDPROC previous;
  HWND tip;
};

struct MainState {
  HINSTANCE instance = nullptr;
  HWND main = nullptr;
  WxMenuItem* root = nullptr;
  WxMenuItem* mainItem = nullptr;
  std::string programName;
  WiCell cell;
  int nextId = 10000;
  HWND measure = nullptr;
  HWND output = nullptr;
  HWND graphics = nullptr;
  bool oldWindows = false;
  bool panelShown = false;
  bool inputFileOpen = false;  // the state the last layout used
  bool contentsBuilt = false;
  int boxesEnabled = 0;
  std::string msgTitle;
  void (*echo)(const std::string&) = nullptr;
  std::vector<ToolButton> tools;
  int toolWidth = 0, toolHeight = 0;
  HWND tooltip = nullptr;
  // Panel.
  HWND prompt = nullptr, edit = nullptr, list = nullptr;
  std::array<HWND, kWiCommandButtons> commands{};
  StrVec choices;
  int defaultIndex = -1;
  std::string lastDirectory;
  // Picks.
  std::vector<PickEntry> picks;
  POINT lastMove{}, down{};
  int downCode = 0;
  HWND clipboardTarget = nullptr;
  HCURSOR wait = nullptr, arrow = nullptr;
  HBRUSH grey = nullptr;
  int lastJnlcShown = -1;
};

MainState& State() {
  static MainState state;
  return state;
}

// Installed once by the program when it starts; a window test has none.
WiMainWindowHook& MainWindowHook() {
  static WiMainWindowHook hook = nullptr;
  return hook;
}

std::string ProgramTitle() {
  const std::string& t = WxVersion().title;
  return t.empty() ? State().programName : t;
}

ToolButton* Tool(int id) {
  for (ToolButton& t : State().tools) {
    if (t.id == id) return &t;
  }
  return nullptr;
}

// The toolbar bitmaps are drawn here: a raised (up) or sunken (down) tile
// with a short word.
HBITMAP MakeToolBitmap(const char* word, bool down) {
  constexpr int kW = 30, kH = 22;
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, kW, kH);
  ReleaseDC(nullptr, screen);
  if (bitmap == nullptr) {
    DeleteDC(dc);
    return nullptr;
  }
  HGDIOBJ old = SelectObject(dc, bitmap);
  RECT r{0, 0, kW, kH};
  FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
  DrawEdge(dc, &r, down ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 128));
  HGDIOBJ font = SelectObject(dc, GetStockObject(ANSI_VAR_FONT));
  RECT t{down ? 2 : 1, down ? 2 : 1, kW, kH};
  DrawTextA(dc, word, -1, &t, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  SelectObject(dc, font);
  SelectObject(dc, old);
  DeleteDC(dc);
  return bitmap;
}

const char* ToolWord(const char* base) {
  if (std::strcmp(base, "TTYINP") == 0) return ">_";
  if (std::strcmp(base, "STATUS") == 0) return "Sta";
  if (std::strcmp(base, "JNLO") == 0) return "@";
  if (std::strcmp(base, "JNLC") == 0) return "@..";
  if (std::strcmp(base, "CUT") == 0) return "Cut";
  if (std::strcmp(base, "COPY") == 0) return "Cpy";
  return "Pst";
}

void WiMainTooltip(HWND control, const std::string& text) {
  MainState& s = State();
  if (s.tooltip == nullptr) s.tooltip = H(WiTooltipNew(reinterpret_cast<intptr_t>(s.instance), I(s.main), 1, 0));
  WiTooltipAdd(I(s.tooltip), I(s.main), I(control), text, false);
}

void CreateTool(int id, const char* base, const std::string& tip, bool visible) {
  MainState& s = State();
  ToolButton t{id, base};
  t.up = MakeToolBitmap(ToolWord(base), false);
  t.down = MakeToolBitmap(ToolWord(base), true);
  t.window = CreateWindowExA(0, "button", "", WS_CHILD | WS_TABSTOP | BS_OWNERDRAW | (visible ? WS_VISIBLE : 0), 0, 0,
                             0, 0, s.main, Id(id), s.instance, nullptr);
  if (s.toolWidth == 0 && (t.up != nullptr || t.down != nullptr)) {
    BITMAP bm{};
    GetObjectA(t.up != nullptr ? t.up : t.down, sizeof bm, &bm);
    s.toolWidth = bm.bmWidth;
    s.toolHeight = bm.bmHeight;
  }
  WiMainTooltip(t.window, tip);
  s.tools.push_back(t);
}

int DrawTool(const DRAWITEMSTRUCT* d) {
  ToolButton* t = Tool(static_cast<int>(d->CtlID));
  if (t == nullptr) return 0;
  return WiPaintOwnerButton(d, reinterpret_cast<intptr_t>(t->up), reinterpret_cast<intptr_t>(t->down));
}

void WiCmdPanelCreateEdit() {
  MainState& s = State();
  if (s.prompt != nullptr) return;
  s.prompt = CreateWindowExA(0, "static", "#", WS_CHILD, 0, 0, 0, 0, s.main, Id(kPrompt), s.instance, nullptr);
  WiFixedFont(I(s.prompt), "C");
  s.edit = CreateWindowExA(0, "edit", "", WS_CHILD | WS_BORDER | ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL, 0, 0,
                           0, 0, s.main, Id(kEdit), s.instance, nullptr);
  WiFixedFont(I(s.edit), "C");
}

void WiCmdPanelCreateButtons() {
  MainState& s = State();
  if (s.list != nullptr) return;
  s.list = CreateWindowExA(0, "listbox", "Wendix ListBox", WS_CHILD | WS_BORDER | WS_VSCROLL | WS_HSCROLL | LBS_NOTIFY,
                           0, 0, 0, 0, s.main, nullptr, s.instance, nullptr);
  WiFixedFont(I(s.list), "C");
  for (std::size_t i = 0; i < kCommands.size(); ++i) {
    s.commands[i] = CreateWindowExA(0, "button", kCommands[i].label, WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON, 0, 0, 0, 0,
                                    s.main, Id(kCommands[i].id), s.instance, nullptr);
    WiDialogFont(I(s.commands[i]), "V");
    WiMainTooltip(s.commands[i], kCommands[i].tip);
  }
}

std::string DefaultPrompt() {
  std::string p = WxTtyShowDefault();
  return p.empty() ? " " : p;
}

bool InCommand() {
  WxMenuItem* cur = WxTtyCurInput();
  return cur != nullptr && cur != WxTtyBase();
}

void Echo(const std::string& line) { WiOutputAppend(line); }

bool ClickInside(HWND window, POINT p) {
  if (window == nullptr) return false;
  RECT r;
  GetWindowRect(window, &r);
  MapWindowPoints(nullptr, State().main, reinterpret_cast<POINT*>(&r), 2);
  return p.x > r.left && p.x < r.right && p.y > r.top && p.y < r.bottom;
}

LRESULT CALLBACK WiPickWinProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  MainState& s = State();
  auto it = std::find_if(s.picks.begin(), s.picks.end(), [&](const PickEntry& e) { return e.window == window; });
  if (it == s.picks.end()) return 0;
  const LRESULT result = CallWindowProcA(it->previous, window, message, wParam, lParam);
  const POINT p{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
  const int code = WiPickCode((wParam & MK_SHIFT) != 0, (wParam & MK_CONTROL) != 0);
  if (message == WM_MOUSEMOVE) {
    s.lastMove = p;
  } else if (message == WM_LBUTTONDOWN) {
    s.down = p;
    s.downCode = code;
  } else if (message == WM_LBUTTONUP && WiIsPick(s.downCode, s.down.x, s.down.y, code, p.x, p.y)) {
    RECT c;
    GetClientRect(window, &c);
    WxGraPointPicked(I(window), p.x, c.bottom - p.y, 1, code);
  }
  return result;
}

void WiPickWinAttach(HWND window) {
  MainState& s = State();
  PickEntry e{window, nullptr, nullptr};
  e.previous =
      reinterpret_cast<WNDPROC>(SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(WiPickWinProc)));
  e.tip = H(WiTooltipNew(reinterpret_cast<intptr_t>(s.instance), I(window), 1, 0));
  TOOLINFOA ti{};
  ti.cbSize = sizeof ti;
  ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  ti.hwnd = window;
  ti.uId = reinterpret_cast<UINT_PTR>(window);
  ti.lpszText = LPSTR_TEXTCALLBACKA;
  SendMessageA(e.tip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&ti));
  s.picks.push_back(e);
}

void Dock(HWND graphics) {
  MainState& s = State();
  s.graphics = graphics;
  RECT client;
  GetClientRect(s.main, &client);
  WiDockInput in;
  in.screen = WiDesktopRect();
  in.cell = s.cell;
  in.panelShown = s.panelShown;
  WiMainLayoutInput probe;
  probe.cell = s.cell;
  probe.clientHeight = client.bottom;
  probe.panelShown = s.panelShown;
  probe.listPresent = s.list != nullptr;
  probe.editPresent = s.edit != nullptr;
  const WiMainLayout sizes = WiLayoutMain(probe);
  in.listWidth = sizes.listWidth;
  in.commandWidth = sizes.commandWidth;
  in.editHeight = sizes.editHeight;
  in.promptHeight = sizes.promptHeight;
  in.clientWidth = client.right;
  const WiRect r = WiDockRect(in);
  MoveWindow(s.main, r.left, r.top, r.Width(), r.Height(), TRUE);
  WiPickWinAttach(graphics);
}

void SubmitFromEdit() {
  MainState& s = State();
  std::string text = WiWindowText(I(s.edit));
  if (text.empty() || text.back() != '\n') return;
  WiOutputAppend(text);
  WiCmdLineSubmit(1, text);
}

void TogglePanel() {
  MainState& s = State();
  if (s.panelShown) {
    s.panelShown = false;
    if (InCommand()) {
      Echo("..\r\n");
      WiCmdLineSubmit(0, "..\r\n");
    }
  } else {
    s.panelShown = true;
  }
  WiCmdPanelCreateEdit();
  WiCmdPanelCreateButtons();
  WiCmdPanelRefresh(DefaultPrompt());
  WiLayoutMainWin();
  UpdateWindow(s.main);
}

void ReadCommandFile() {
  MainState& s = State();
  if (s.lastDirectory.empty() && WxJnlDbsDialog() != nullptr) {
    const std::string file = WxJnlDbsFilename(WxRootItem());
    const std::size_t slash = file.find_last_of("/\\");
    if (slash != std::string::npos) s.lastDirectory = file.substr(0, slash);
  }
  char path[MAX_PATH] = "";
  OPENFILENAMEA ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = s.main;
  ofn.lpstrFilter = "Journal file (*.JNL)\0*.jnl\0All files (*.*)\0*.*\0";
  ofn.lpstrFile = path;
  ofn.nMaxFile = MAX_PATH;
  ofn.lpstrInitialDir = s.lastDirectory.empty() ? nullptr : s.lastDirectory.c_str();
  ofn.lpstrTitle = "Command Input File";
  ofn.lpstrDefExt = "jnl";
  ofn.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;
  if (!GetOpenFileNameA(&ofn)) return;
  const std::string chosen = path;
  WiCmdLineSubmit(1, "@" + chosen + "\r\n");
  const std::size_t slash = chosen.find_last_of("/\\");
  if (slash != std::string::npos) s.lastDirectory = chosen.substr(0, slash);
}

}  // namespace

void WiClipboardCommand(int operation) {
  HWND t = State().clipboardTarget;
  if (t == nullptr || !IsWindowVisible(t) || !IsWindowEnabled(t)) return;
  if (operation == 1) SendMessageA(t, WM_CUT, 0, 0);
  if (operation == 2) SendMessageA(t, WM_COPY, 0, 0);
  if (operation == 3 && IsClipboardFormatAvailable(CF_TEXT)) SendMessageA(t, WM_PASTE, 0, 0);
}

void WiSetClipboardTarget(intptr_t control, WxMenuItem*) { State().clipboardTarget = H(control); }

namespace {

// Toolbar and panel commands; true when the command was one of them.
bool PanelCommand(WPARAM wParam, LPARAM lParam) {
  MainState& s = State();
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  const HWND from = reinterpret_cast<HWND>(lParam);
  if (s.panelShown && from != nullptr && from == s.edit && code == EN_CHANGE) {
    SubmitFromEdit();
    return true;
  }
  if (from == nullptr) return false;
  if (ToolButton* t = Tool(id); t != nullptr && t->window == from) {
    if (code != BN_CLICKED) return true;
    switch (id) {
      case kTtyinp: TogglePanel(); break;
      case kStatus: {
        int status = 0;
        WxHelpStatusCbk("+Sta+Run+Acc", &status);
        break;
      }
      case kCut: WiClipboardCommand(1); break;
      case kCopy: WiClipboardCommand(2); break;
      case kPaste: WiClipboardCommand(3); break;
      case kJnlo: ReadCommandFile(); break;
      case kJnlc:
        Echo("@..\r\n");
        WiCmdLineSubmit(1, "@..\r\n");
        break;
      default: break;
    }
    return true;
  }
  if (!s.panelShown || s.list == nullptr) return false;
  for (std::size_t i = 0; i < kCommands.size(); ++i) {
    if (from == s.commands[i] && id == kCommands[i].id) {
      const std::string line = std::string(kCommands[i].line) + "\r\n";
      Echo(line);
      WiCmdLineSubmit(kCommands[i].refresh ? 1 : 0, line);
      return true;
    }
  }
  if (from == s.list && code == LBN_SELCHANGE) {
    const int sel = static_cast<int>(SendMessageA(s.list, LB_GETCURSEL, 0, 0));
    if (sel >= 0 && static_cast<std::size_t>(sel) < s.choices.size()) {
      if (s.choices[static_cast<std::size_t>(sel)] == kSeparator) {
        SendMessageA(s.list, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        SetFocus(s.edit);
      } else {
        const std::string line = s.choices[static_cast<std::size_t>(sel)] + "\r\n";
        Echo(line);
        WiCmdLineSubmit(1, line);
      }
    }
    return true;
  }
  return false;
}

LRESULT CALLBACK WiMainWinProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  MainState& s = State();
  if (WiDispatchControlEvent(I(window), message, wParam, lParam) != 0) return 1;
  switch (message) {
    case WM_CREATE: s.grey = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)); return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    case WM_SIZE:
      if (wParam == SIZE_RESTORED || wParam == SIZE_MAXIMIZED) WiLayoutMainWin();
      return 0;
    case WM_SETFOCUS:
      if (s.edit != nullptr) SetFocus(s.edit);
      return 0;
    case WM_CLOSE: WxQuit(0);
    case WM_DRAWITEM:
      if (DrawTool(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)) != 0) return 1;
      break;
    case WM_COMMAND:
      if (PanelCommand(wParam, lParam)) return 0;
      if (lParam == 0 && WiMenuCommand(LOWORD(wParam)) != 0) return 0;
      break;
    case WM_INITMENUPOPUP:
      if (HIWORD(lParam) == 0) WiMenuPopup(static_cast<intptr_t>(wParam));
      break;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: return static_cast<LRESULT>(WiControlColours(static_cast<intptr_t>(wParam)));
    case WM_PARENTNOTIFY:
      if (LOWORD(wParam) == WM_LBUTTONDOWN) {
        const POINT p{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        if (ClickInside(s.edit, p)) {
          s.clipboardTarget = s.edit;
          SetFocus(s.edit);
        } else if (ClickInside(s.output, p)) {
          s.clipboardTarget = s.output;
        }
      }
      if (s.edit != nullptr) SetFocus(s.edit);
      return 0;
    case WM_USER:
      if (s.graphics == nullptr && wParam != 0) Dock(reinterpret_cast<HWND>(wParam));
      return 0;
    default: break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

void WiMeasureFonts() {
  MainState& s = State();
  s.measure = CreateWindowExA(0, "combobox", "", WS_CHILD | CBS_DROPDOWNLIST, 0, 0, 1, 1, s.main, Id(WiNextControlId()),
                              s.instance, nullptr);
  WiDialogFont(I(s.measure), "V");
  int wD = 8, hD = 16, wF = 8, hF = 16;
  WiCharSize(I(s.measure), wD, hD);
  RECT c{};
  GetClientRect(s.measure, &c);
  int charHeight = c.bottom + 1;
  if (charHeight <= 1) charHeight = hD + 2;
  WiFixedFont(I(s.measure), "C");
  WiCharSize(I(s.measure), wF, hF);
  s.cell.charWidth = std::max(wD, wF);
  s.cell.charHeight = charHeight;
  s.cell.lineFactor = WiLineFactor(hD, hF, charHeight);
  WxSetCharacterCell(s.cell.charWidth, s.cell.charHeight);
}

void WiMainWinContents(WxMenuItem* root) {
  MainState& s = State();
  if (s.contentsBuilt) return;
  s.contentsBuilt = true;
  OSVERSIONINFOA v{};
  v.dwOSVersionInfoSize = sizeof v;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  if (GetVersionExA(&v)) s.oldWindows = v.dwPlatformId != VER_PLATFORM_WIN32_NT && v.dwMajorVersion < 4;
#pragma GCC diagnostic pop
  s.mainItem = root != nullptr ? root->child : nullptr;
  if (!s.oldWindows) {
    if (WxMenuItem* bar = WxMenuBarItem()) {
      WxRunOp(bar->ops.create, bar);
      if (bar->window != 0) SetMenu(s.main, reinterpret_cast<HMENU>(bar->window));
    }
    CreateTool(kTtyinp, "TTYINP", "Toggle command input mode", true);
  }
  const std::optional<std::string>& module = WxVersion().module;
  if (!module || !StrEqualNoCase(*module, "STATUS")) {
    const std::string tip =
        !module || module->empty() || *module == "VANTO PILOTAN" ? "VANTO Status Lists" : "Status List for " + *module;
    CreateTool(kStatus, "STATUS", tip, true);
  }
  CreateTool(kJnlo, "JNLO", "Read command input file", true);
  CreateTool(kJnlc, "JNLC", "Close command input file", false);
  CreateTool(kCut, "CUT", "Cut selected text to clipboard", true);
  CreateTool(kCopy, "COPY", "Copy selected text to clipboard", true);
  CreateTool(kPaste, "PASTE", "Paste text from clipboard", true);
  if (s.mainItem != nullptr) {
    for (WxMenuItem* c = s.mainItem->child; c != nullptr; c = c->next) {
      if (c->type != kWxToolBar) continue;
      c->window = I(s.main);
      WxRunOp(c->ops.create, c);
      c->window = 0;
    }
  }
  s.output = CreateWindowExA(0, "edit", "",
                             WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE |
                                 ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_READONLY | ES_WANTRETURN,
                             0, 0, 0, 0, s.main, nullptr, s.instance, nullptr);
  WiFixedFont(I(s.output), "C");
  if (s.oldWindows) {
    WiCmdPanelCreateEdit();
    WiCmdPanelCreateButtons();
    s.panelShown = true;
    WiCmdPanelRefresh(DefaultPrompt());
  }
  WiLayoutMainWin();
}

void WiRunStartupCommands() {
  int status = 0;
  const std::optional<std::string> file = ClGetStr("COMMAND-FILE", status);
  if (WxStartApplication() != 0) WxExit(1);
  for (const std::string& name : WxListFlagNames()) WxFillListOnce(WxFindDefineList(name));
  WxListApplyFlags();
  if (status == 0 && file) WiCmdLineSubmit(0, "@" + *file + "\r\n");
  int fs = 0;
  if (const std::optional<std::string> forced = ClGetStr("FORCED-EXIT", fs);
      fs == 0 && forced && StrEqualNoCase(*forced, "ON")) {
    WxQuit(0);
  }
}

// The start-up database and journal: the answers of the command line are
// taken as line mode takes them; without them the start-up dialog asks.
void StartupDatabase() {
  if (WxJnlDbsDialog() != nullptr && !WxJnlDbsValuesGiven()) {
    WxCreateJnlDbs();
    return;
  }
  if (WxMenuItem* startup = WxJnlDbsDialog()) {
    if (WxTtyStartupArgs(startup) == 0) WxExit(WxJnlDbsValuesGiven() ? 3 : 0);
    if (WxJnlOpen(startup->parent) == 0) WxExit(1);
  }
}

}  // namespace

intptr_t WiInstance() { return reinterpret_cast<intptr_t>(State().instance); }

void WiSetMainWindowHook(WiMainWindowHook hook) { MainWindowHook() = hook; }
intptr_t WiMainWindow() { return I(State().main); }
WxMenuItem* WiRootItem() { return State().root; }
const WiCell& WiCellSize() { return State().cell; }
int WiNextControlId() { return ++State().nextId; }
intptr_t WiLightGreyBrush() { return reinterpret_cast<intptr_t>(GetStockObject(LTGRAY_BRUSH)); }
intptr_t WiControlColours(intptr_t dc) {
  SetBkColor(reinterpret_cast<HDC>(dc), RGB(192, 192, 192));
  SetTextColor(reinterpret_cast<HDC>(dc), GetSysColor(COLOR_WINDOWTEXT));
  return WiLightGreyBrush();
}
intptr_t WiCommandEdit() { return I(State().edit); }
intptr_t WiOutputArea() { return I(State().output); }
intptr_t WiPromptWindow() { return I(State().prompt); }
intptr_t WiChoiceListWindow() { return I(State().list); }
bool WiPanelShown() { return State().panelShown; }

int WiStart(intptr_t instance, const std::string& programName) {
  MainState& s = State();
  s.instance = reinterpret_cast<HINSTANCE>(instance);
  s.programName = programName;
  s.root = WxRootItem();
  WiSetInstance(instance);
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES};
  InitCommonControlsEx(&icc);
  WiArrowCursor();
  WNDCLASSA wc{};
  wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
  wc.lpfnWndProc = WiMainWinProc;
  wc.hInstance = s.instance;
  const char* iconName = StrEqualNoCase(programName, "PILOTAN") ? "AAAPILOTAN" : programName.c_str();
  wc.hIcon = LoadIconA(s.instance, iconName);
  if (wc.hIcon == nullptr) wc.hIcon = LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_APPLICATION));
  wc.hCursor = s.arrow;
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
  wc.lpszClassName = "WxMainWinClass";
  if (RegisterClassA(&wc) == 0) MessageBoxA(nullptr, "WiStart:Could not register main window!", "", MB_OK);
  RECT screen{0, 0, 1024, 768};
  GetWindowRect(GetDesktopWindow(), &screen);
  const WiRect place = WiMainWindowPlace(screen.right - screen.left);
  s.main = CreateWindowExA(0, "WxMainWinClass", "Wendix Application", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, place.left,
                           place.top, place.Width(), place.Height(), nullptr, nullptr, s.instance, nullptr);
  WiMeasureFonts();
  if (s.root != nullptr) s.root->window = I(s.main);
  if (s.root != nullptr && s.root->child != nullptr) s.root->child->window = I(s.main);
  ClPutInt("HWND", static_cast<int32_t>(I(s.main)));
  ClPutInt("HINST", static_cast<int32_t>(instance));
  if (MainWindowHook() != nullptr) MainWindowHook()(I(s.main), static_cast<intptr_t>(instance));
  WxMsgInit(ProgramTitle(), 1);
  s.echo = WiOutputAppend;
  WxSetLayoutHook(WiLayoutMainWin);
  WxPrintStart(ProgramTitle(), I(s.main));
  return 1;
}

WiTestHooks& WiTestHookTable() {
  static WiTestHooks hooks;
  return hooks;
}

int WiMainLoop() {
  MainState& s = State();
  WiMainWinContents(s.root);
  SetWindowTextA(s.main, ProgramTitle().c_str());
  WiTextWinArrange();
  ShowWindow(s.main, SW_SHOWNORMAL);
  UpdateWindow(s.main);
  if (WiTestHookTable().start != nullptr) WiTestHookTable().start();
  WxJnlDbsSetInProgress(true);
  StartupDatabase();
  WxJnlDbsSetInProgress(false);
  WiRunStartupCommands();
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    if (WiIsDialogMessage(&msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return 0;
}

void WiMsgWinTitle(const std::string& title, int mode) {
  MainState& s = State();
  if (mode == 1) {
    s.boxesEnabled = 1;
    s.msgTitle = title;
  }
  // Another mode names the parent of the message text window.
  if (mode != 1) WiMsgWinOpen(title, static_cast<intptr_t>(mode));
}

int WiMessageBox(int kind, intptr_t owner, const std::string& text) {
  MainState& s = State();
  if (s.boxesEnabled == 0) return 0;
  if (s.echo != nullptr) s.echo(text);
  UINT style = 0;
  switch (kind) {
    case kWxMsgInfo: style = MB_ICONINFORMATION; break;
    case kWxMsgWarning: style = MB_ICONWARNING | (owner == 1 ? MB_TASKMODAL : 0); break;
    case kWxMsgError: style = MB_ICONERROR | (owner == 1 ? MB_TASKMODAL : 0); break;
    case kWxMsgQuestion: style = MB_ICONQUESTION; break;
    default: return 1;
  }
  if (owner == 0) return 1;
  if (kind == kWxMsgError) WiShowMainWindow();
  if (WiTestHookTable().box != nullptr && WiTestHookTable().box(kind, text)) return 1;
  MessageBoxA(owner == 1 ? nullptr : H(owner), text.c_str(), "", style);
  return 1;
}

void WiOutputAppend(const std::string& text) {
  MainState& s = State();
  if (s.output == nullptr) return;
  std::string t = text;
  if (t.empty() || t.back() != '\n') t += "\r\n";
  WiEditAppend(I(s.output), t, 10000);
}

void WiSetMainTitle(const std::string& text) {
  MainState& s = State();
  if (s.main == nullptr) return;
  const bool blank = text.find_first_not_of(' ') == std::string::npos;
  const std::string title = blank ? ProgramTitle() : ProgramTitle() + "  " + text;
  SetWindowTextA(s.main, title.c_str());
}

void WiShowMainWindow() {
  if (State().main != nullptr) ShowWindow(State().main, SW_SHOWNORMAL);
}

void WiWaitCursor() {
  MainState& s = State();
  if (s.wait == nullptr || s.arrow == nullptr) {
    s.wait = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_WAIT));
    s.arrow = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
  }
  SetCursor(s.wait);
}

void WiArrowCursor() {
  MainState& s = State();
  if (s.wait == nullptr || s.arrow == nullptr) {
    s.wait = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_WAIT));
    s.arrow = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
  }
  SetCursor(s.arrow);
}

void WiLayoutMainWin() {
  MainState& s = State();
  if (s.main == nullptr) return;
  RECT client;
  GetClientRect(s.main, &client);
  WiToolbarInput tb;
  auto handle = [](int id) {
    ToolButton* t = Tool(id);
    return t != nullptr ? I(t->window) : intptr_t{0};
  };
  tb.status = handle(kStatus);
  tb.ttyinp = handle(kTtyinp);
  tb.jnlo = handle(kJnlo);
  tb.jnlc = handle(kJnlc);
  tb.cut = handle(kCut);
  tb.copy = handle(kCopy);
  tb.paste = handle(kPaste);
  auto hasState = [](const char* name) {
    for (const std::string& st : WxAppStates()) {
      if (StrEqualNoCase(st, name)) return true;
    }
    return false;
  };
  tb.noLinemodeToolbar = hasState("NoLinemodeToolbar");
  tb.noClipboardToolbar = hasState("NoClipboardToolbar");
  s.inputFileOpen = WxCmdFileOpen();
  tb.inputFileOpen = s.inputFileOpen;
  if (s.mainItem != nullptr) {
    for (WxMenuItem* bar = s.mainItem->child; bar != nullptr; bar = bar->next) {
      if (bar->type != kWxToolBar) continue;
      std::vector<std::pair<intptr_t, bool>> children;
      for (WxMenuItem* c = bar->child; c != nullptr; c = c->next) {
        if (c->window != 0) children.emplace_back(c->window, WxMenuItemIsShown(c) && WxMenuItemIsSensitive(c));
      }
      tb.toolbars.push_back(std::move(children));
    }
  }
  WiMainLayoutInput in;
  in.clientWidth = client.right;
  in.clientHeight = client.bottom;
  in.cell = s.cell;
  in.oldWindows = s.oldWindows;
  in.buttonWidth = s.toolWidth;
  in.buttonHeight = s.toolHeight;
  in.toolbar = WiToolbarRowOf(tb);
  in.panelShown = s.panelShown;
  in.listPresent = s.list != nullptr;
  in.editPresent = s.edit != nullptr;
  in.graphicsDocked = s.graphics != nullptr;
  in.inputFileOpen = s.inputFileOpen;
  const WiMainLayout out = WiLayoutMain(in);
  for (intptr_t hidden : in.toolbar.hidden) ShowWindow(H(hidden), SW_HIDE);
  for (const WiPlaced& p : out.toolbar) {
    MoveWindow(H(p.window), p.rect.left, p.rect.top, p.rect.Width(), p.rect.Height(), TRUE);
    ShowWindow(H(p.window), p.shown ? SW_SHOW : SW_HIDE);
  }
  if (ToolButton* j = Tool(kJnlc)) s.lastJnlcShown = IsWindowVisible(j->window) ? 1 : 0;
  if (s.graphics != nullptr) {
    MoveWindow(s.graphics, out.graphics.left, out.graphics.top, out.graphics.Width(), out.graphics.Height(), TRUE);
  }
  if (s.output != nullptr) {
    MoveWindow(s.output, out.output.left, out.output.top, out.output.Width(), out.output.Height(), TRUE);
  }
  const bool shown = s.panelShown;
  if (s.prompt != nullptr) {
    MoveWindow(s.prompt, out.prompt.left, out.prompt.top, out.prompt.Width(), out.prompt.Height(), TRUE);
    MoveWindow(s.edit, out.edit.left, out.edit.top, out.edit.Width(), out.edit.Height(), TRUE);
    ShowWindow(s.prompt, shown ? SW_SHOW : SW_HIDE);
    ShowWindow(s.edit, shown ? SW_SHOW : SW_HIDE);
  }
  if (s.list != nullptr) {
    MoveWindow(s.list, out.list.left, out.list.top, out.list.Width(), out.list.Height(), TRUE);
    ShowWindow(s.list, shown ? SW_SHOW : SW_HIDE);
    for (int i = 0; i < kWiCommandButtons; ++i) {
      const WiRect& r = out.commands[i];
      MoveWindow(s.commands[static_cast<std::size_t>(i)], r.left, r.top, r.Width(), r.Height(), TRUE);
      ShowWindow(s.commands[static_cast<std::size_t>(i)], shown && out.commandShown[i] ? SW_SHOW : SW_HIDE);
    }
  }
}

void WiCmdPanelRefresh(const std::string& prompt) {
  MainState& s = State();
  if (s.prompt != nullptr) SetWindowTextA(s.prompt, prompt.c_str());
  if (s.list == nullptr) return;
  s.choices.clear();
  SendMessageA(s.list, LB_RESETCONTENT, 0, 0);
  int count = 0, index = -1;
  const StrVec alternatives = WxTtyChoiceList(count, index);
  if (count > 0) {
    s.choices = WiPanelChoices(alternatives);
    for (const std::string& c : s.choices) SendMessageA(s.list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(c.c_str()));
    s.defaultIndex = index;
    if (index >= 0) SendMessageA(s.list, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
  }
  if (WxCmdFileOpen() != s.inputFileOpen) {
    WiLayoutMainWin();
    UpdateWindow(s.main);
  }
}

void WiCmdLineSubmit(int refresh, const std::string& line) {
  MainState& s = State();
  std::string text = line;
  if (WxInterruptCheck()) {
    text = "..";
    WxInterruptClear();
  }
  std::string prompt = WxTtyDoLine(text);
  if (prompt.empty()) prompt = " ";
  WxInterruptClear();
  const bool open = WxCmdFileOpen();
  if (ToolButton* j = Tool(kJnlc); j != nullptr && (IsWindowVisible(j->window) != FALSE) != open) WiLayoutMainWin();
  if (refresh != 0) {
    if (!s.panelShown && InCommand()) {
      s.panelShown = true;
      WiCmdPanelCreateEdit();
      WiCmdPanelCreateButtons();
      WiCmdPanelRefresh(prompt);
      WiLayoutMainWin();
    } else if (s.panelShown) {
      WiCmdPanelRefresh(prompt);
    }
  }
  if (s.edit != nullptr) {
    SetWindowTextA(s.edit, "");
    if (!WiPrintedText(false)) SetFocus(s.edit);
  }
  WiPrintedText(true);
}

}  // namespace korvel
