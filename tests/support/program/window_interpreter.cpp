// Test interpreter of the window layer (ui/win), linked only into the
// programs that tests run (korvel_wintest and the window driver of the
// interface tests), never into the shipped program: it fills the window
// layer's empty hook table (WiTestHooks, ui/win/wi.h) when it starts.
// When the environment variable KORVEL_WINTEST names a script, the main
// loop runs its lines one at a time on a timer of the main window, driving
// the program through window messages as a user would (typing into the
// command-line panel, pressing its buttons, opening dialogs) and recording
// what the windows show:
//   panel                 presses the command-input toolbar button
//   type <text>           types the text and Return into the panel's edit field
//   open <dialog>         opens the registered dialog
//   close <dialog>        closes the dialog as its system menu does
//   shot <window> <file>  a PNG picture of "main", "print", "graphics" (the
//                         graphics window in the main window) or a dialog's name
//   colours <window> <file>  the window's pixels counted by colour
//   click <window> <x> <y>  a click of the left mouse button at x, y per cent
//                         of the window's client area from its top left
//   facts <file>          what the windows show, as "name=value" lines
//   wait                  one tick without action
// A step whose window or control is not there yet (a dialog still opening,
// the panel or the menu bar not yet made) waits for it, tick
// by tick, up to a generous limit, so that a loaded machine only makes the
// run slower; a step given up on is written to the log and skipped.
//   menu <pull-down>/<entry>  chooses the menu command as a user does
//   set <label>=<value>   (or "set <label> <word>") gives a control of the current dialog a value as
//                         typing or clicking would ("|" ends a text-edit line)
//   press <label>         clicks a push button of the current dialog
//   xsput <ident> <kind> <values>  writes a value through the XS routines
//                         (kind txt, alt, int, rea, dbl, log, tvc, rvc, ivc;
//                         vectors separated by ",") and shows it in the control
//   msgbox <file> <text> shows the text as a warning in a real message box,
//                         takes its picture and closes it
//   xsget <file>          takes the current dialog's controls into the data
//                         buffer and writes each Ident's value read through the
//                         XS routines as "xs.<ident>=<value>"
//   (a "<label>/field" is the input field of the prompted list <label>)
//   rows <label> <i,j,..> selects the rows (from 0; none when empty) of a list
//                         of the current dialog as clicking would
//   key <label> <key>     the key (return or f1) released in the control
//   focus <label>         puts the focus into the control, its text selected
//   clip <operation>      presses the toolbar's cut, copy or paste button
//   msgwin <text>         opens the message text window and appends the text
// A label that names no item of the dialog names a push button by its text
// (the row buttons of a matrix, the help button of a selection).
// The current dialog is the start-up dialog while it runs, else the dialog
// shown last; "startup" names it for "shot" and "dialog".
// Message boxes are written to <script>.log instead of being shown, so that
// nothing waits for a click. A script that has run out ends the program
// with exit code 97 after a while, so a run never hangs.
#include <windows.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>
#include <vector>

#include "foundation/utility/units.h"
#include "foundation/text/str.h"
#include "platform/files.h"
#include "ui/callbacks.h"
#include "ui/channel.h"
#include "ui/items.h"
#include "ui/items_pflist.h"
#include "ui/startup_dialog.h"
#include "ui/states.h"
#include "ui/xs.h"
#include "ui/linemode.h"
#include "ui/startup.h"
#include "ui/win/wi.h"

namespace korvel {
namespace {

HWND H(intptr_t w) { return reinterpret_cast<HWND>(w); }

// The window a step names ("main", "graphics", a dialog's name, ...).
HWND WindowNamed(const std::string& name);

constexpr UINT_PTR kTimer = 0x4B56;
constexpr UINT kTick = 150;
constexpr int kIdleTicks = 200;
// The most ticks a step waits for its window or control (90 s).
constexpr int kStepTicks = 600;

struct HookState {
  bool active = false;
  bool checked = false;
  std::vector<std::string> lines;
  std::size_t next = 0;
  std::string log;
  int idle = 0;
  int waited = 0;  // ticks the next step has waited for its target
  // A picture waits one tick after its window was raised.
  HWND shotWindow = nullptr;
  std::string shotFile;
  // A message box to be shown, pictured and closed.
  std::string boxFile;
  bool boxShot = false;
};

HookState& State() {
  static HookState state;
  return state;
}

void AppendLine(const std::string& path, const std::string& line) {
  const int32_t unit = UnitFindFree();
  UnitOpenSpec spec;
  spec.status = UnitStatus::Unknown;
  spec.access = UnitAccess::Append;
  if (UnitOpen(unit, path, spec) != 0) return;
  UnitWriteLine(unit, line);
  UnitClose(unit);
}

void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
  const int32_t unit = UnitFindFree();
  UnitOpenSpec spec;
  spec.status = UnitStatus::Replace;
  spec.access = UnitAccess::Direct;
  spec.form = UnitForm::Unformatted;
  spec.recordLength = static_cast<int64_t>(bytes.size());
  if (UnitOpen(unit, path, spec) != 0) return;
  UnitWriteDirect(unit, 1, std::as_bytes(std::span(bytes)));
  UnitClose(unit);
}

uint32_t Crc(const unsigned char* data, std::size_t n, uint32_t crc = 0xFFFFFFFFu) {
  static std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  for (std::size_t i = 0; i < n; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return crc;
}

void Be32(std::vector<unsigned char>& out, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<unsigned char>(v >> s));
}

void Chunk(std::vector<unsigned char>& png, const char* type, const std::vector<unsigned char>& data) {
  Be32(png, static_cast<uint32_t>(data.size()));
  const std::size_t start = png.size();
  png.insert(png.end(), type, type + 4);
  png.insert(png.end(), data.begin(), data.end());
  Be32(png, Crc(png.data() + start, png.size() - start) ^ 0xFFFFFFFFu);
}

// An RGB picture as PNG, its image data in stored (uncompressed) blocks.
std::vector<unsigned char> Png(int width, int height, const std::vector<unsigned char>& rgb) {
  std::vector<unsigned char> raw;
  raw.reserve(static_cast<std::size_t>(height) * (static_cast<std::size_t>(width) * 3 + 1));
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);
    const auto* row = rgb.data() + static_cast<std::size_t>(y) * width * 3;
    raw.insert(raw.end(), row, row + static_cast<std::size_t>(width) * 3);
  }
  std::vector<unsigned char> z{0x78, 0x01};
  uint32_t a = 1, b = 0;
  for (unsigned char c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  std::size_t from = 0;
  do {
    const std::size_t n = std::min<std::size_t>(65535, raw.size() - from);
    z.push_back(from + n == raw.size() ? 1 : 0);
    z.push_back(static_cast<unsigned char>(n & 0xFF));
    z.push_back(static_cast<unsigned char>(n >> 8));
    z.push_back(static_cast<unsigned char>(~n & 0xFF));
    z.push_back(static_cast<unsigned char>((~n >> 8) & 0xFF));
    z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(from),
             raw.begin() + static_cast<std::ptrdiff_t>(from + n));
    from += n;
  } while (from < raw.size());
  Be32(z, (b << 16) | a);
  std::vector<unsigned char> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<unsigned char> header;
  Be32(header, static_cast<uint32_t>(width));
  Be32(header, static_cast<uint32_t>(height));
  header.insert(header.end(), {8, 2, 0, 0, 0});
  Chunk(png, "IHDR", header);
  Chunk(png, "IDAT", z);
  Chunk(png, "IEND", {});
  return png;
}

// The window as the screen shows it.
// What the screen shows of the window, frame included: WIDTH x HEIGHT RGB
// pixels, rows downwards; false when the window has no area.
bool Capture(HWND window, int& w, int& h, std::vector<unsigned char>& rgb) {
  RECT r;
  if (window == nullptr || !GetWindowRect(window, &r)) return false;
  w = r.right - r.left;
  h = r.bottom - r.top;
  if (w <= 0 || h <= 0) return false;
  HDC screen = GetDC(nullptr);
  HDC mem = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, w, h);
  HGDIOBJ old = SelectObject(mem, bitmap);
  BitBlt(mem, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
  SelectObject(mem, old);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = w;
  info.bmiHeader.biHeight = -h;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  std::vector<unsigned char> bgra(static_cast<std::size_t>(w) * h * 4);
  GetDIBits(mem, bitmap, 0, static_cast<UINT>(h), bgra.data(), &info, DIB_RGB_COLORS);
  DeleteObject(bitmap);
  DeleteDC(mem);
  ReleaseDC(nullptr, screen);
  rgb.assign(static_cast<std::size_t>(w) * h * 3, 0);
  for (std::size_t i = 0, n = static_cast<std::size_t>(w) * h; i < n; ++i) {
    rgb[i * 3] = bgra[i * 4 + 2];
    rgb[i * 3 + 1] = bgra[i * 4 + 1];
    rgb[i * 3 + 2] = bgra[i * 4];
  }
  return true;
}

void Picture(HWND window, const std::string& file) {
  int w = 0, h = 0;
  std::vector<unsigned char> rgb;
  if (Capture(window, w, h, rgb)) WriteBytes(file, Png(w, h, rgb));
}

// The box (left, top, right, bottom) of the 8-connected parts of the
// pixels of class k that hold at least kLargePart pixels: a drawing's
// outlines and filled elements hang together in long runs of hundreds or
// thousands of pixels, a legend's letters in the same colour are small
// parts of their own (two or three letters that touch make up to 40).
constexpr std::size_t kLargePart = 150;
std::array<int, 4> LargePartsBox(const std::vector<unsigned char>& classes, int w, int h, unsigned char k) {
  std::vector<bool> seen(classes.size());
  std::array<int, 4> all{w, h, -1, -1};
  std::vector<int> stack;
  for (int start = 0; start < w * h; ++start) {
    if (classes[start] != k || seen[start]) continue;
    std::array<int, 4> box{w, h, -1, -1};
    std::size_t count = 0;
    stack.assign(1, start);
    seen[start] = true;
    while (!stack.empty()) {
      const int at = stack.back();
      stack.pop_back();
      ++count;
      const int x = at % w, y = at / w;
      box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x), std::max(box[3], y)};
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = x + dx, ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
          const int n = ny * w + nx;
          if (classes[n] == k && !seen[n]) {
            seen[n] = true;
            stack.push_back(n);
          }
        }
    }
    if (count >= kLargePart) {
      all = {std::min(all[0], box[0]), std::min(all[1], box[1]), std::max(all[2], box[2]), std::max(all[3], box[3])};
    }
  }
  if (all[2] < 0) return {-1, -1, -1, -1};
  return all;
}

// The window's pixels counted by colour, as "name=count" lines, with the
// box that holds them as "name.box=left,top,right,bottom" and the box of
// their large connected parts as "name.part=...": the saturated colours
// of the default colour table (red, yellow, green, blue, cyan, magenta),
// white, black and the rest.
void Colours(HWND window, const std::string& file) {
  int w = 0, h = 0;
  std::vector<unsigned char> rgb;
  if (!Capture(window, w, h, rgb)) return;
  const char* const names[] = {"red", "yellow", "green", "blue", "cyan", "magenta", "white", "black", "other"};
  std::array<long, 9> counts{};
  // Each colour's bounding box: left, top, right, bottom.
  std::array<std::array<int, 4>, 9> boxes;
  boxes.fill({w, h, -1, -1});
  std::vector<unsigned char> classes(rgb.size() / 3);
  for (std::size_t i = 0; i + 2 < rgb.size(); i += 3) {
    const bool r = rgb[i] > 200, g = rgb[i + 1] > 200, b = rgb[i + 2] > 200;
    const bool r0 = rgb[i] < 60, g0 = rgb[i + 1] < 60, b0 = rgb[i + 2] < 60;
    int k = 8;
    if (r && g0 && b0) k = 0;
    if (r && g && b0) k = 1;
    if (r0 && g && b0) k = 2;
    if (r0 && g0 && b) k = 3;
    if (r0 && g && b) k = 4;
    if (r && g0 && b) k = 5;
    if (r && g && b) k = 6;
    if (r0 && g0 && b0) k = 7;
    ++counts[static_cast<std::size_t>(k)];
    classes[i / 3] = static_cast<unsigned char>(k);
    const int x = static_cast<int>(i / 3 % static_cast<std::size_t>(w)), y = static_cast<int>(i / 3 / w);
    std::array<int, 4>& box = boxes[static_cast<std::size_t>(k)];
    box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x), std::max(box[3], y)};
  }
  AppendLine(file, "size=" + std::to_string(w) + "x" + std::to_string(h));
  for (std::size_t k = 0; k < counts.size(); ++k) {
    AppendLine(file, std::string(names[k]) + "=" + std::to_string(counts[k]));
    const std::array<int, 4>& box = boxes[k];
    if (counts[k] > 0) {
      AppendLine(file, std::string(names[k]) + ".box=" + std::to_string(box[0]) + "," + std::to_string(box[1]) + "," +
                           std::to_string(box[2]) + "," + std::to_string(box[3]));
      const std::array<int, 4> part = LargePartsBox(classes, w, h, static_cast<unsigned char>(k));
      AppendLine(file, std::string(names[k]) + ".part=" + std::to_string(part[0]) + "," + std::to_string(part[1]) +
                           "," + std::to_string(part[2]) + "," + std::to_string(part[3]));
    }
  }
}

// Line ends shown as "|" so that one fact stays on one line.
std::string OneLine(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\r') continue;
    out += c == '\n' ? '|' : c;
  }
  return out;
}

std::string MenuWords(HMENU menu) {
  std::string words;
  const int n = GetMenuItemCount(menu);
  for (int i = 0; i < n; ++i) {
    char text[256] = "";
    GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
    words += (i > 0 ? "|" : "") + std::string(text);
  }
  return words;
}

void Facts(const std::string& file) {
  std::vector<std::string> facts;
  HWND main = H(WiMainWindow());
  facts.push_back("title=" + WiWindowText(WiMainWindow()));
  facts.push_back(std::string("visible=") + (IsWindowVisible(main) ? "1" : "0"));
  HMENU bar = GetMenu(main);
  facts.push_back("menu=" + (bar != nullptr ? MenuWords(bar) : std::string()));
  if (bar != nullptr) {
    for (int i = 0; i < GetMenuItemCount(bar); ++i) {
      if (HMENU sub = GetSubMenu(bar, i)) facts.push_back("menu" + std::to_string(i) + "=" + MenuWords(sub));
    }
  }
  facts.push_back(std::string("panel=") + (WiPanelShown() ? "1" : "0"));
  facts.push_back("prompt=" + WiWindowText(WiPromptWindow()));
  std::string choices;
  if (HWND list = H(WiChoiceListWindow())) {
    const int n = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
      char text[512] = "";
      if (SendMessageA(list, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0) < 511) {
        SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
      }
      choices += (i > 0 ? "|" : "") + std::string(text);
    }
  }
  facts.push_back("choices=" + choices);
  facts.push_back("output=" + OneLine(WiWindowText(WiOutputArea())));
  if (HWND print = H(WiPrintWindow())) {
    facts.push_back("print.title=" + WiWindowText(WiPrintWindow()));
    facts.push_back(std::string("print.visible=") + (IsWindowVisible(print) ? "1" : "0"));
    HWND edit = GetDlgItem(print, 900);
    facts.push_back("print.text=" + OneLine(WiWindowText(reinterpret_cast<intptr_t>(edit))));
  }
  if (HWND message = H(WiMessageWindow())) {
    facts.push_back("msgwin.title=" + WiWindowText(WiMessageWindow()));
    HWND edit = GetDlgItem(message, 900);
    facts.push_back("msgwin.text=" + OneLine(WiWindowText(reinterpret_cast<intptr_t>(edit))));
  }
  // The graphics window's client size, or "none".
  RECT client{};
  HWND graphics = WindowNamed("graphics");
  facts.push_back("graphics=" + (graphics != nullptr && GetClientRect(graphics, &client)
                                     ? std::to_string(client.right) + "x" + std::to_string(client.bottom)
                                     : std::string("none")));
  const WiCell& cell = WiCellSize();
  facts.push_back("cell=" + std::to_string(cell.charWidth) + "x" + std::to_string(cell.charHeight));
  AppendLine(file, "");
  for (const std::string& f : facts) AppendLine(file, f);
}

void DialogFacts(WxMenuItem* dialog, const std::string& name, const std::string& file) {
  if (dialog == nullptr || dialog->window == 0) {
    AppendLine(file, "dialog." + name + "=none");
    return;
  }
  HWND w = H(dialog->window);
  RECT r;
  GetWindowRect(w, &r);
  AppendLine(file, "dialog." + name + ".title=" + WiWindowText(dialog->window));
  AppendLine(file, std::string("dialog.") + name + ".visible=" + (IsWindowVisible(w) ? "1" : "0"));
  AppendLine(file, "dialog." + name + ".rect=" + std::to_string(r.left) + "," + std::to_string(r.top) + "," +
                       std::to_string(r.right) + "," + std::to_string(r.bottom));
  // The lowest right and bottom edges of the shown controls.
  int right = r.left, bottom = r.top;
  for (HWND c = GetWindow(w, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT)) {
    if (!IsWindowVisible(c)) continue;
    RECT cr;
    GetWindowRect(c, &cr);
    right = std::max(right, static_cast<int>(cr.right));
    bottom = std::max(bottom, static_cast<int>(cr.bottom));
    char cls[32] = "";
    GetClassNameA(c, cls, sizeof cls);
    std::string text = WiWindowText(reinterpret_cast<intptr_t>(c));
    if (std::string(cls) == "ListBox" || std::string(cls) == "ComboBox") {
      const bool list = std::string(cls) == "ListBox";
      const int n = static_cast<int>(SendMessageA(c, list ? LB_GETCOUNT : CB_GETCOUNT, 0, 0));
      const int sel = static_cast<int>(SendMessageA(c, list ? LB_GETCURSEL : CB_GETCURSEL, 0, 0));
      for (int i = 0; i < n; ++i) {
        const int length =
            static_cast<int>(SendMessageA(c, list ? LB_GETTEXTLEN : CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0));
        std::string entry(static_cast<std::size_t>(std::max(length, 0)) + 1, '\0');
        SendMessageA(c, list ? LB_GETTEXT : CB_GETLBTEXT, static_cast<WPARAM>(i),
                     reinterpret_cast<LPARAM>(entry.data()));
        entry.resize(static_cast<std::size_t>(std::max(length, 0)));
        const bool on = list && (GetWindowLongA(c, GWL_STYLE) & (LBS_EXTENDEDSEL | LBS_MULTIPLESEL)) != 0
                            ? SendMessageA(c, LB_GETSEL, static_cast<WPARAM>(i), 0) > 0
                            : i == sel;
        if (i == 0) text.clear();
        text += (i > 0 ? "|" : "") + std::string(on ? "*" : "") + entry;
      }
    } else if (std::string(cls) == "Button" && (GetWindowLongA(c, GWL_STYLE) & 0xF) != BS_PUSHBUTTON &&
               (GetWindowLongA(c, GWL_STYLE) & 0xF) != BS_DEFPUSHBUTTON) {
      text += SendMessageA(c, BM_GETCHECK, 0, 0) == BST_CHECKED ? "=on" : "=off";
    }
    AppendLine(file, "dialog." + name + ".control=" + cls + ":" + OneLine(text));
  }
  AppendLine(file, "dialog." + name + ".extent=" + std::to_string(right) + "," + std::to_string(bottom));
}

void Raise(HWND window) {
  SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

WxMenuItem* CurrentDialog() {
  if (WiStartupRunning() && WxJnlDbsDialog() != nullptr) return WxJnlDbsDialog();
  return WiTopDialog();
}

HWND WindowNamed(const std::string& name) {
  if (name == "main") return H(WiMainWindow());
  if (name == "startup") return WxJnlDbsDialog() != nullptr ? H(WxJnlDbsDialog()->window) : nullptr;
  if (name == "current") return CurrentDialog() != nullptr ? H(CurrentDialog()->window) : nullptr;
  if (name == "print") return H(WiPrintWindow());
  if (name == "msgwin") return H(WiMessageWindow());
  // The graphics window: the screen driver's device window 1 inside the
  // main window.
  if (name == "graphics") return FindWindowExA(H(WiMainWindow()), nullptr, "vrax_windows01", nullptr);
  WxMenuItem* d = WxDialogLookup(name);
  return d != nullptr ? H(d->window) : nullptr;
}

// The item below the dialog (not inside other dialogs) with the label or Ident.
WxMenuItem* FindIn(WxMenuItem* dialog, const std::string& name, bool byIdent) {
  for (WxMenuItem* i = dialog != nullptr ? dialog->child : nullptr; i != nullptr; i = WxMenuItemWalkNext(i)) {
    const StrList& names = byIdent ? i->ident : i->labels;
    const std::string* first = WxFirst(names);
    if (first != nullptr && StrTrim(*first).value_or("") == name && i->type != kWxDialogBox) return i;
  }
  return nullptr;
}

// The item of the current dialog with the label; "<label>/field" names the
// input field of a prompted list.
WxMenuItem* ItemNamed(const std::string& label) {
  const std::string suffix = "/field";
  const bool field =
      label.size() > suffix.size() && label.compare(label.size() - suffix.size(), suffix.size(), suffix) == 0;
  WxMenuItem* item = FindIn(CurrentDialog(), field ? label.substr(0, label.size() - suffix.size()) : label, false);
  return field && item != nullptr ? PFListBoxField(item) : item;
}

BOOL CALLBACK FindButton(HWND window, LPARAM wanted) {
  auto* want = reinterpret_cast<std::pair<std::string, HWND>*>(wanted);
  char cls[16] = "";
  GetClassNameA(window, cls, sizeof cls);
  if (std::string(cls) == "Button" && IsWindowVisible(window) &&
      StrTrim(WiWindowText(reinterpret_cast<intptr_t>(window))).value_or("") == want->first) {
    want->second = window;
    return FALSE;
  }
  return TRUE;
}

// The control of the current dialog's item with the label, or else its
// push button with that text.
HWND ControlNamed(const std::string& label) {
  WxMenuItem* dialog = CurrentDialog();
  if (WxMenuItem* item = ItemNamed(label)) return H(item->window);
  if (dialog == nullptr || dialog->window == 0) return nullptr;
  std::pair<std::string, HWND> want{label, nullptr};
  EnumChildWindows(H(dialog->window), FindButton, reinterpret_cast<LPARAM>(&want));
  return want.second;
}

void Click(HWND control, WORD code) {
  if (control == nullptr) return;
  SendMessageA(GetParent(control), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), code),
               reinterpret_cast<LPARAM>(control));
}

void SetValue(const std::string& label, const std::string& value) {
  WxMenuItem* item = ItemNamed(label);
  if (item == nullptr) return;
  HWND w = H(item->window);
  switch (item->type) {
    case kWxInputField: SetWindowTextA(w, value.c_str()); break;
    case kWxTextEdit: {
      std::string text;
      for (char c : value) text += c == '|' ? std::string("\r\n") : std::string(1, c);
      SetWindowTextA(w, text.c_str());
      break;
    }
    case kWxRadioButton: Click(w, BN_CLICKED); break;
    case kWxToggleButton:
      SendMessageA(w, BM_SETCHECK, value == "ON" ? BST_CHECKED : BST_UNCHECKED, 0);
      Click(w, BN_CLICKED);
      break;
    case kWxListBox:
      SendMessageA(w, LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(value.c_str()));
      Click(w, LBN_SELCHANGE);
      break;
    case kWxOptionMenu:
      SendMessageA(w, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(value.c_str()));
      Click(w, CBN_SELENDOK);
      break;
    default: break;
  }
}

std::vector<std::string> Split(const std::string& text, char separator = ',') {
  std::vector<std::string> parts;
  std::size_t from = 0;
  while (from <= text.size()) {
    std::size_t comma = text.find(separator, from);
    if (comma == std::string::npos) comma = text.size();
    parts.push_back(text.substr(from, comma - from));
    from = comma + 1;
  }
  return parts;
}

void XsPut(const std::string& rest) {
  const std::size_t b1 = rest.find(' ');
  const std::size_t b2 = b1 == std::string::npos ? b1 : rest.find(' ', b1 + 1);
  if (b2 == std::string::npos) return;
  const std::string ident = rest.substr(0, b1), kind = rest.substr(b1 + 1, b2 - b1 - 1), value = rest.substr(b2 + 1);
  int st = 0;
  WxAiSelect();
  if (kind == "txt") XSPTXT(ident, value, st);
  if (kind == "alt") XSPALT(ident, value, st);
  if (kind == "int") XSPINT(ident, std::stoi(value), st);
  if (kind == "rea") XSPREA(ident, std::stof(value), st);
  if (kind == "dbl") XSPDBL(ident, std::stod(value), st);
  if (kind == "log") XSPLOG(ident, value == "ON" ? -1 : 0, st);
  const std::vector<std::string> parts = Split(value);
  int32_t put = 0;
  if (kind == "tvc") {
    std::size_t len = 1;
    for (const std::string& p : parts) len = std::max(len, p.size());
    std::string texts;
    for (const std::string& p : parts) texts += p + std::string(len - p.size(), ' ');
    XSPTVC(ident, texts, static_cast<int32_t>(parts.size()), put, st, static_cast<int32_t>(len));
  }
  if (kind == "rvc") {
    std::vector<float> v;
    for (const std::string& p : parts) v.push_back(std::stof(p));
    XSPRVC(ident, v, static_cast<int32_t>(v.size()), put, st);
  }
  if (kind == "ivc") {
    std::vector<int32_t> v;
    for (const std::string& p : parts) v.push_back(std::stoi(p));
    XSPIVC(ident, v, static_cast<int32_t>(v.size()), put, st);
  }
  AppendLine(State().log, "xsput " + ident + " status " + std::to_string(st));
  WxMenuItem* item = FindIn(CurrentDialog(), ident, true);
  if (item == nullptr) return;
  WxRunOp(item->ops.vecAiToItem != nullptr && (kind == "tvc" || kind == "rvc" || kind == "ivc") &&
                  item->type != kWxMListBox && item->type != kWxMatrix && item->type != kWxPFListBox
              ? item->ops.vecAiToItem
              : item->ops.aiToItem,
          item);
  if (item->ops.fillWin != nullptr && item->type != kWxListBox) WxRunOp(item->ops.fillWin, item);
  WxRunOp(item->ops.putToWin, item);
}

std::string Number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}

// An Ident's value as the XS routines give it, by its type in the buffer.
std::string XsValue(const std::string& ident) {
  const std::optional<std::string> type = WxAiGetType(ident);
  if (!type) return "(none)";
  int st = 0;
  int32_t n = 0, len = 0;
  XSGNVL(ident, n, len, st);
  const int32_t size = std::max<int32_t>(1, std::max(n, 1) * std::max(len, 1));
  std::string out;
  if (*type == "INT") {
    int32_t v = 0;
    XSGINT(ident, v, st);
    out = std::to_string(v);
  } else if (*type == "REA") {
    float v = 0;
    XSGREA(ident, v, st);
    out = Number(v);
  } else if (*type == "DBL") {
    double v = 0;
    XSGDBL(ident, v, st);
    out = Number(v);
  } else if (*type == "TXT") {
    std::vector<char> text(static_cast<std::size_t>(std::max(len, 1)), ' ');
    XSGTXT(ident, text, st);
    out.assign(text.begin(), text.end());
    out.erase(out.find_last_not_of(' ') + 1);
  } else if (*type == "TVC") {
    std::vector<char> texts(static_cast<std::size_t>(size), ' ');
    int32_t got = 0;
    XSGTVC(ident, texts, n, got, st, std::max(len, 1));
    for (int32_t i = 0; i < got; ++i) {
      std::string t(texts.data() + static_cast<std::ptrdiff_t>(i) * std::max(len, 1),
                    static_cast<std::size_t>(std::max(len, 1)));
      t.erase(t.find_last_not_of(' ') + 1);
      out += (i > 0 ? "," : "") + t;
    }
  } else if (*type == "RVC") {
    std::vector<float> v(static_cast<std::size_t>(std::max(n, 1)));
    int32_t got = 0;
    XSGRVC(ident, v, n, got, st);
    for (int32_t i = 0; i < got; ++i) out += (i > 0 ? "," : "") + Number(v[static_cast<std::size_t>(i)]);
  } else if (*type == "IVC") {
    std::vector<int32_t> v(static_cast<std::size_t>(std::max(n, 1)));
    int32_t got = 0;
    XSGIVC(ident, v, n, got, st);
    for (int32_t i = 0; i < got; ++i) out += (i > 0 ? "," : "") + std::to_string(v[static_cast<std::size_t>(i)]);
  } else {
    out = *type;
  }
  return st == 0 ? out : out + " (status " + std::to_string(st) + ")";
}

void XsGet(const std::string& file) {
  WxMenuItem* dialog = CurrentDialog();
  if (dialog == nullptr) return;
  WxAiSelect();
  WxCbkTransfer(0, dialog);
  WxCbkTransfer(1, dialog);
  for (WxMenuItem* i = dialog->child; i != nullptr; i = WxMenuItemWalkNext(i)) {
    const std::string* ident = WxFirst(i->ident);
    if (ident == nullptr || i->type == kWxDialogBox || i->type == kWxPushButton || i->type == kWxRadioButton ||
        i->type == kWxOptionButton || i->type == kWxFinalButtons || i->parent->type == kWxMatrix ||
        i->parent->type == kWxPFListBox) {
      continue;
    }
    // Every column of a matrix has an Ident of its own.
    for (const std::string& id : i->type == kWxMatrix ? i->ident : StrList{*ident}) {
      AppendLine(file, "xs." + id + "=" + XsValue(id));
    }
  }
}

void MenuCommand(const std::string& path) {
  const std::size_t slash = path.find('/');
  WxMenuItem* bar = WxMenuBarItem();
  if (bar == nullptr || slash == std::string::npos) return;
  WxMenuItem* pull = nullptr;
  for (WxMenuItem* c = bar->child; c != nullptr && pull == nullptr; c = c->next) {
    if (c->window != 0 && WxFirst(c->labels) != nullptr && *WxFirst(c->labels) == path.substr(0, slash)) pull = c;
  }
  if (pull == nullptr) return;
  SendMessageA(H(WiMainWindow()), WM_INITMENUPOPUP, static_cast<WPARAM>(pull->window), 0);
  for (WxMenuItem* c = pull->child; c != nullptr; c = c->next) {
    const std::optional<std::string> text = WxMenuItemLabelText(c);
    const std::string* label = WxFirst(c->labels);
    if (c->window == 0 || c->type == kWxDialogBox || c->type == kWxPullDown) continue;
    const std::string wanted = path.substr(slash + 1);
    if ((label != nullptr && *label == wanted) || (text && *text == wanted)) {
      SendMessageA(H(WiMainWindow()), WM_COMMAND, MAKEWPARAM(static_cast<WORD>(c->window), 0), 0);
      return;
    }
  }
}

void Step(const std::string& line) {
  HookState& s = State();
  const std::size_t blank = line.find(' ');
  const std::string word = line.substr(0, blank);
  const std::string rest = blank == std::string::npos ? "" : line.substr(blank + 1);
  if (word == "panel") {
    HWND button = GetDlgItem(H(WiMainWindow()), 979);
    SendMessageA(H(WiMainWindow()), WM_COMMAND, MAKEWPARAM(979, BN_CLICKED), reinterpret_cast<LPARAM>(button));
  } else if (word == "type") {
    HWND edit = H(WiCommandEdit());
    if (edit == nullptr) return;
    SetFocus(edit);
    const std::string typed = rest + "\r\n";
    const int end = GetWindowTextLengthA(edit);
    SendMessageA(edit, EM_SETSEL, static_cast<WPARAM>(end), end);
    SendMessageA(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(typed.c_str()));
  } else if (word == "open") {
    if (WxMenuItem* d = WxDialogLookup(rest)) WiDialogOpen(d);
  } else if (word == "close") {
    if (HWND w = WindowNamed(rest)) SendMessageA(w, WM_CLOSE, 0, 0);
  } else if (word == "shot") {
    const std::size_t b = rest.find(' ');
    HWND w = WindowNamed(rest.substr(0, b));
    if (w == nullptr || b == std::string::npos) return;
    Raise(w);
    s.shotWindow = w;
    s.shotFile = rest.substr(b + 1);
  } else if (word == "click") {
    // "<window> <x> <y>": the point in per cent of the client area's width
    // and height, from its top left corner.
    const std::vector<std::string> parts = Split(rest, ' ');
    HWND w = parts.size() == 3 ? WindowNamed(parts[0]) : nullptr;
    RECT client{};
    if (w == nullptr || !GetClientRect(w, &client)) return;
    const LPARAM at = MAKELPARAM(client.right * std::stoi(parts[1]) / 100, client.bottom * std::stoi(parts[2]) / 100);
    PostMessageA(w, WM_MOUSEMOVE, 0, at);
    PostMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageA(w, WM_LBUTTONUP, 0, at);
  } else if (word == "colours") {
    const std::size_t b = rest.find(' ');
    if (b != std::string::npos) Colours(WindowNamed(rest.substr(0, b)), rest.substr(b + 1));
  } else if (word == "menu") {
    MenuCommand(rest);
  } else if (word == "set") {
    // "<label>=<value>", or the last word as the value.
    const std::size_t eq = rest.find('=');
    const std::size_t b = eq != std::string::npos ? eq : rest.rfind(' ');
    if (b != std::string::npos) SetValue(rest.substr(0, b), rest.substr(b + 1));
  } else if (word == "press") {
    Click(ControlNamed(rest), BN_CLICKED);
  } else if (word == "rows") {
    const std::size_t b = rest.rfind(' ');
    HWND list = ControlNamed(b == std::string::npos ? rest : rest.substr(0, b));
    if (list == nullptr) return;
    const bool several = (GetWindowLongA(list, GWL_STYLE) & (LBS_EXTENDEDSEL | LBS_MULTIPLESEL)) != 0;
    if (several) SendMessageA(list, LB_SETSEL, FALSE, -1);
    if (b != std::string::npos) {
      for (const std::string& row : Split(rest.substr(b + 1))) {
        if (row.empty()) continue;
        if (several) {
          SendMessageA(list, LB_SETSEL, TRUE, std::stoi(row));
        } else {
          SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(std::stoi(row)), 0);
        }
      }
    }
    Click(list, LBN_SELCHANGE);
  } else if (word == "key") {
    const std::size_t b = rest.rfind(' ');
    HWND control = b == std::string::npos ? nullptr : ControlNamed(rest.substr(0, b));
    if (control == nullptr) return;
    SetFocus(control);
    SendMessageA(control, WM_KEYUP, rest.substr(b + 1) == "f1" ? VK_F1 : VK_RETURN, 0);
  } else if (word == "focus") {
    if (HWND control = ControlNamed(rest)) {
      SetFocus(control);
      SendMessageA(control, EM_SETSEL, 0, -1);
    }
  } else if (word == "clip") {
    const int id = rest == "cut" ? 993 : rest == "copy" ? 994 : 995;
    SendMessageA(H(WiMainWindow()), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(H(WiMainWindow()), id)));
  } else if (word == "msgwin") {
    WiMsgWinOpen(WiWindowText(WiMainWindow()), WiMainWindow());
    WiMsgWinText(&rest);
  } else if (word == "msgbox") {
    const std::size_t b = rest.find(' ');
    if (b == std::string::npos) return;
    s.boxFile = rest.substr(0, b);
    s.boxShot = false;
    WiMessageBox(kWxMsgWarning, WiMainWindow(), rest.substr(b + 1) + "\n");
    s.boxFile.clear();
  } else if (word == "xsput") {
    XsPut(rest);
  } else if (word == "xsget") {
    XsGet(rest);
  } else if (word == "facts") {
    Facts(rest);
  } else if (word == "dialog") {
    const std::size_t b = rest.find(' ');
    if (b == std::string::npos) return;
    const std::string name = rest.substr(0, b);
    WxMenuItem* d = name == "current" ? CurrentDialog() : name == "startup" ? WxJnlDbsDialog() : WxDialogLookup(name);
    DialogFacts(d, name, rest.substr(b + 1));
  }
}

bool Shown(HWND window) { return window != nullptr && IsWindowVisible(window) != FALSE; }

// Whether the window or control the step acts on is there.
bool TargetThere(const std::string& line) {
  const std::size_t blank = line.find(' ');
  const std::string word = line.substr(0, blank);
  const std::string rest = blank == std::string::npos ? "" : line.substr(blank + 1);
  HWND main = H(WiMainWindow());
  if (word == "panel") return Shown(main) && GetDlgItem(main, 979) != nullptr;
  if (word == "type") return Shown(H(WiCommandEdit()));
  if (word == "menu") return Shown(main) && WxMenuBarItem() != nullptr;
  if (word == "shot" || word == "colours" || word == "click") return Shown(WindowNamed(rest.substr(0, rest.find(' '))));
  if (word == "press" || word == "focus") return ControlNamed(rest) != nullptr;
  if (word == "set") {
    const std::size_t eq = rest.find('=');
    const std::size_t b = eq != std::string::npos ? eq : rest.rfind(' ');
    return b == std::string::npos || ItemNamed(rest.substr(0, b)) != nullptr;
  }
  if (word == "rows" || word == "key") {
    const std::size_t b = rest.rfind(' ');
    return b == std::string::npos || ControlNamed(rest.substr(0, b)) != nullptr;
  }
  if (word == "xsget" || (word == "dialog" && rest.rfind("current ", 0) == 0)) return CurrentDialog() != nullptr;
  return true;
}

BOOL CALLBACK FindBox(HWND window, LPARAM found) {
  char cls[16] = "";
  GetClassNameA(window, cls, sizeof cls);
  if (std::string(cls) == "#32770" && IsWindowVisible(window) &&
      WiDialogItemOfWindow(reinterpret_cast<intptr_t>(window)) == nullptr &&
      (WxJnlDbsDialog() == nullptr || H(WxJnlDbsDialog()->window) != window)) {
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
  }
  return TRUE;
}

void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
  HookState& s = State();
  if (!s.boxFile.empty()) {
    // Only the message box is served while it is shown.
    if (s.shotWindow != nullptr) {
      Picture(s.shotWindow, s.shotFile);
      PostMessageA(s.shotWindow, WM_COMMAND, IDOK, 0);
      s.shotWindow = nullptr;
      return;
    }
    HWND box = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindBox, reinterpret_cast<LPARAM>(&box));
    if (box != nullptr && !s.boxShot) {
      s.boxShot = true;
      Raise(box);
      s.shotWindow = box;
      s.shotFile = s.boxFile;
    }
    return;
  }
  if (s.shotWindow != nullptr) {
    Picture(s.shotWindow, s.shotFile);
    s.shotWindow = nullptr;
    return;
  }
  if (s.next < s.lines.size()) {
    // A step waits for its target: under load a window can come later than
    // the ticks of a "wait" allow for.
    const std::string line = s.lines[s.next];
    if (!TargetThere(line)) {
      if (++s.waited < kStepTicks) return;
      AppendLine(s.log, "gave up waiting for: " + line);
    }
    s.waited = 0;
    ++s.next;
    Step(line);
    return;
  }
  if (++s.idle > kIdleTicks) {
    AppendLine(s.log, "script ran out without an exit");
    WxExit(97);
  }
}

bool HookActive() {
  HookState& s = State();
  if (!s.checked) {
    s.checked = true;
    const std::optional<std::string> script = platform::GetEnvironment("KORVEL_WINTEST");
    if (script && !script->empty()) {
      s.active = true;
      s.log = *script + ".log";
    }
  }
  return s.active;
}

void HookStart() {
  HookState& s = State();
  if (!HookActive()) return;
  const std::optional<std::string> script = platform::GetEnvironment("KORVEL_WINTEST");
  const int32_t unit = UnitFindFree();
  UnitOpenSpec spec;
  spec.status = UnitStatus::Old;
  spec.readOnly = true;
  if (UnitOpen(unit, *script, spec) != 0) return;
  std::string line;
  while (UnitReadLine(unit, line) == 0) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) s.lines.push_back(line);
  }
  UnitClose(unit);
  SetTimer(H(WiMainWindow()), kTimer, kTick, Tick);
}

// Message boxes are logged while a script runs; false when the script asked
// for the box to be shown (its picture is then taken and the box closed).
bool HookBox(int kind, const std::string& text) {
  if (!HookActive()) return false;
  AppendLine(State().log, "box " + std::to_string(kind) + " " + OneLine(text));
  return State().boxFile.empty();
}

// Linking this file in is what turns the interpreter on.
[[maybe_unused]] const bool kHooksSet = [] {
  WiTestHookTable() = WiTestHooks{HookStart, HookBox};
  return true;
}();

}  // namespace

}  // namespace korvel
