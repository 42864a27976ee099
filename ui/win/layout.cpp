// Layout arithmetic of the window layer (no window system here).
#include "ui/win/layout.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace korvel {

WiRect WiRectOf(int x, int y, int width, int height) { return {x, y, x + width, y + height}; }

void WiRectMoveTo(WiRect& rect, int x, int y) {
  const int w = rect.Width(), h = rect.Height();
  rect = WiRectOf(x, y, w, h);
}

void WiRectClampToDesktop(WiRect& rect, const WiRect& desktop) {
  const int w = rect.Width(), h = rect.Height();
  const int left = std::max(desktop.left, std::min(rect.left, desktop.right - w));
  const int top = std::max(desktop.top, std::min(rect.top, desktop.bottom - h));
  rect = WiRectOf(left, top, w, h);
}

void WiRectCentre(WiRect& rect, const WiRect& other) {
  const int w = rect.Width(), h = rect.Height();
  rect = WiRectOf(other.left + (other.Width() - w) / 2, other.top + (other.Height() - h) / 2, w, h);
}

WiRect WiMainWindowPlace(int screenWidth) {
  if (screenWidth >= 1024) return WiRectOf(204, 0, 600, 350);
  if (screenWidth >= 800) return WiRectOf(154, 0, 600, 350);
  return WiRectOf(104, 0, std::min(screenWidth - 104, 600), 300);
}

float WiLineFactor(int dialogHeight, int fixedHeight, int charHeight) {
  if (charHeight <= 0) return 0.6f;
  return static_cast<float>(std::max(dialogHeight, fixedHeight) + 2) / static_cast<float>(charHeight);
}

int WiCharWidthFallback(int averageWidth, int maximumWidth) {
  if (averageWidth == maximumWidth) return averageWidth;
  return static_cast<int>(std::lround(averageWidth * 1.1));
}

bool WiToolbarRow::Empty() const {
  return std::none_of(entries.begin(), entries.end(), [](const WiToolEntry& e) { return e.button != 0; });
}

WiToolbarRow WiToolbarRowOf(const WiToolbarInput& in) {
  WiToolbarRow row;
  auto add = [&](intptr_t button) {
    if (button != 0) row.entries.push_back({button});
    return button != 0;
  };
  auto gap = [&] { row.entries.push_back({0}); };
  auto hide = [&](intptr_t button) {
    if (button != 0) row.hidden.push_back(button);
  };
  if (add(in.status)) gap();
  if (!in.noLinemodeToolbar) {
    bool added = add(in.ttyinp);
    added = add(in.jnlo) || added;
    if (in.inputFileOpen) {
      added = add(in.jnlc) || added;
    } else {
      hide(in.jnlc);
    }
    if (added) gap();
  } else {
    hide(in.ttyinp);
    hide(in.jnlo);
    hide(in.jnlc);
  }
  if (!in.noClipboardToolbar) {
    add(in.cut);
    add(in.copy);
    add(in.paste);
    gap();
  } else {
    hide(in.cut);
    hide(in.copy);
    hide(in.paste);
  }
  for (const auto& toolbar : in.toolbars) {
    bool added = false;
    for (const auto& [button, wanted] : toolbar) {
      if (wanted) {
        added = add(button) || added;
      } else {
        hide(button);
      }
    }
    if (added) gap();
  }
  return row;
}

WiMainLayout WiLayoutMain(const WiMainLayoutInput& in) {
  WiMainLayout out;
  const int m = kWiMarginX, v = kWiMarginY;
  const int cw = in.cell.charWidth, ch = in.cell.charHeight;
  const bool withList = in.panelShown && in.listPresent;
  const bool withEdit = in.panelShown && in.editPresent;
  const bool toolbar = !in.toolbar.Empty();
  if (withList) {
    out.listWidth = kWiChoiceListChars * cw + 3;
    out.listHeight = in.clientHeight - v;
    out.commandWidth = 10 + 2 * cw;
    out.commandHeight = ch;
  }
  if (withEdit) {
    out.editHeight = static_cast<int>(6 + ch * in.cell.lineFactor + 3) + (in.oldWindows ? 1 : 0);
    out.promptHeight = static_cast<int>(ch * in.cell.lineFactor + 1);
  }
  const int panelWidth = withList ? 2 * out.commandWidth + 3 * m + out.listWidth : 0;
  const int toolbarHeight = toolbar ? in.buttonHeight + v : 0;
  const int lineHeight = withEdit ? out.promptHeight + out.editHeight : 0;
  int outWidth = 0, outHeight = 0, gWidth = 0, gHeight = 0;
  if (!in.graphicsDocked) {
    outWidth = in.clientWidth - 2 * m - panelWidth;
    outHeight = in.clientHeight - 2 * v - toolbarHeight - lineHeight;
  } else {
    const int available = in.clientWidth - 2 * m;
    outHeight = 3 * ch;
    gWidth = available - panelWidth;
    gHeight = in.clientHeight - 4 * v - outHeight - toolbarHeight - lineHeight;
    // The graphics window stays square.
    if (gHeight < gWidth) {
      if (in.panelShown) out.listWidth += gWidth - gHeight;
      gWidth = gHeight;
    } else if (gHeight > gWidth) {
      outHeight += gHeight - gWidth;
      gHeight = gWidth;
    }
    outWidth = available;
    if (withList) out.listHeight = gHeight;
  }
  int x = m, y = v;
  for (const WiToolEntry& e : in.toolbar.entries) {
    if (e.button == 0) {
      x += m;
      continue;
    }
    out.toolbar.push_back({e.button, WiRectOf(x, y, in.buttonWidth, in.buttonHeight), x + in.buttonWidth <= outWidth});
    x += in.buttonWidth;
  }
  if (toolbar) y += in.buttonHeight + v;
  if (in.graphicsDocked) {
    out.graphics = WiRectOf(m, y, gWidth, gHeight);
    y += gHeight + v;
  }
  out.output = WiRectOf(m, y, outWidth, outHeight);
  if (withEdit) {
    out.prompt = WiRectOf(m, out.output.bottom + v, outWidth, out.promptHeight);
    out.edit = WiRectOf(m, out.prompt.bottom, outWidth, out.editHeight);
  }
  if (withList) {
    const int bw = out.commandWidth, bh = out.commandHeight;
    const int first = (in.graphicsDocked ? gWidth : outWidth) + 2 * m;
    const int second = first + bw + m;
    for (int i = 0; i < kWiCommandButtons; ++i) {
      const int row = i / 2;
      out.commands[i] = WiRectOf(i % 2 == 0 ? first : second, v + row * (bh + m), bw, bh);
      // "@" and "@1" only while a command input file is being read.
      out.commandShown[i] = row < 3 || in.inputFileOpen;
    }
    out.list = WiRectOf(first + 2 * bw + 2 * m, v, out.listWidth, out.listHeight);
  }
  return out;
}

WiRect WiDockRect(const WiDockInput& in) {
  const int m = kWiMarginX, v = kWiMarginY;
  int extraWidth = 2 * m;
  if (in.panelShown) extraWidth += in.listWidth + 2 * in.commandWidth + m;
  int extraHeight = static_cast<int>(4.2 * in.cell.charHeight + 3 * v);
  if (in.panelShown) extraHeight += in.editHeight + in.promptHeight + v;
  const int sw = in.screen.Width(), sh = in.screen.Height();
  int g = std::min(sw - extraWidth, sh - extraHeight) - 20;
  g = std::min(g, static_cast<int>(0.7 * sw));
  g = std::min(g, static_cast<int>(0.7 * sh));
  const int width = std::max(extraWidth + g, in.clientWidth);
  const int height = extraHeight + g;
  const int x = std::min(in.screen.left + 10, in.screen.right - width - 10);
  const int y = std::min(in.screen.top + 10, in.screen.bottom - height - 10);
  return WiRectOf(x, y, width, height);
}

WiRect WiDialogFitRect(const WiRect& dialog, const WiRect& extent, const WiCell& cell, const WiRect& desktop) {
  WiRect fitted{dialog.left, dialog.top, extent.right + 3 + (cell.charWidth + 3),
                extent.bottom + (cell.charHeight + 3) + 3};
  WiRectClampToDesktop(fitted, desktop);
  return fitted;
}

WiRect WiExtentStart(const WiRect& dialog) { return {dialog.left, dialog.top, dialog.left, dialog.top}; }

void WiExtentAdd(WiRect& extent, const WiRect& control) {
  extent.right = std::max(extent.right, control.right);
  extent.bottom = std::max(extent.bottom, control.bottom);
}

WiRect WiDialogGrowRect(const WiRect& dialog, int x, int y, const WiCell& cell) {
  WiRect grown = dialog;
  if (dialog.Width() < x + cell.charWidth + 3) grown.right = dialog.left + x + cell.charWidth + 3;
  if (dialog.Height() < y + cell.charHeight + 3) grown.bottom = dialog.top + y + cell.charHeight + 3;
  return grown;
}

WiTextWinPlan WiTextWinLayout(int clientWidth, int clientHeight, int charWidth, int charHeight, int lineHeight,
                              const std::vector<std::string>& labels) {
  WiTextWinPlan plan;
  plan.edit = WiRectOf(0, 0, clientWidth, clientHeight);
  if (labels.empty()) return plan;
  const int h = charHeight + 8;
  const int space = clientHeight - 2 * 4 - h;
  if (lineHeight <= 0 || space <= 3 * lineHeight) return plan;
  plan.edit = WiRectOf(0, 0, clientWidth, space);
  int x = 4;
  for (const std::string& label : labels) {
    const int w = static_cast<int>(label.size()) * charWidth + 10;
    plan.buttons.push_back(WiRectOf(x, space + 4, w, h));
    x += w + 4;
  }
  return plan;
}

std::vector<WiRect> WiTextWinStack(const WiRect& desktop, const std::vector<std::pair<int, int>>& sizes) {
  std::vector<WiRect> places;
  int bottom = desktop.bottom;
  for (const auto& [w, h] : sizes) {
    places.push_back(WiRectOf(desktop.left, bottom - h, w, h));
    bottom -= h;
  }
  return places;
}

std::string WiTextToCrLf(const std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
    out += text[i];
  }
  return out;
}

WiAppendPlan WiEditAppendPlan(const std::string& old, std::size_t addedLength, int limit) {
  WiAppendPlan plan;
  if (old.empty() || (limit > 0 && static_cast<std::size_t>(limit) <= addedLength)) {
    plan.replaceAll = true;
    return plan;
  }
  if (limit >= 1 && old.size() + addedLength > static_cast<std::size_t>(limit)) {
    const std::size_t lf = old.find('\n', old.size() / 2);
    plan.cut = lf == std::string::npos ? old.size() : lf + 1;
  }
  return plan;
}

std::string WiEditAppendText(const std::string& old, const std::string& added, int limit) {
  const WiAppendPlan plan = WiEditAppendPlan(old, added.size(), limit);
  if (plan.replaceAll) return added;
  return old.substr(plan.cut) + added;
}

StrVec WiHardcopyLines(const std::string& text) {
  StrVec lines;
  std::size_t from = 0;
  while (from < text.size()) {
    const std::size_t cr = text.find('\r', from);
    if (cr == std::string::npos) {
      lines.push_back(text.substr(from));
      break;
    }
    lines.push_back(text.substr(from, cr - from));
    from = cr + 2;
  }
  return lines;
}

StrVec WiPanelChoices(const StrVec& alternatives) {
  StrVec choices = alternatives;
  auto isExit = [](const std::string& t) {
    if (t.size() < 4) return false;
    for (std::size_t i = 0; i < 4; ++i) {
      if (std::toupper(static_cast<unsigned char>(t[i])) != "EXIT"[i]) return false;
    }
    return true;
  };
  auto it = std::find_if(choices.begin(), choices.end(), isExit);
  if (it != choices.end()) {
    std::string exitText = *it;
    choices.erase(it);
    choices.push_back(kWiChoiceSeparator);
    choices.push_back(exitText);
  }
  return choices;
}

int WiPickCode(bool shift, bool control) { return shift ? 2 : control ? 3 : 1; }

bool WiIsPick(int downCode, int downX, int downY, int upCode, int upX, int upY) {
  return downCode == upCode && std::abs(upX - downX) < 3 && std::abs(upY - downY) < 3;
}

int WiDialogFontPoints(int desktopHeight) { return desktopHeight >= 1025 ? 9 : 8; }
int WiFixedFontPoints(int desktopHeight, bool largeFonts) { return desktopHeight >= 1025 && largeFonts ? 7 : 8; }
int WiFontPixelHeight(int points, int pixelsPerInch) { return -(points * pixelsPerInch / 72); }

std::size_t WiBoundedCopy(char* buffer, std::size_t size, const std::string& text) {
  if (buffer == nullptr || size == 0) return 0;
  const std::size_t n = std::min(text.size(), size - 1);
  std::copy_n(text.data(), n, buffer);
  buffer[n] = '\0';
  return n;
}

std::string WiFileDialogFilter(const std::string& filter) {
  std::string out = filter;
  std::replace(out.begin(), out.end(), '|', '\0');
  out.push_back('\0');
  return out;
}

WiBrowseFilter WiBrowseFilterOf(const std::vector<std::string>& typeList, bool upperCase) {
  WiBrowseFilter r;
  std::size_t i = 0;
  if (!typeList.empty()) {
    std::string first = typeList[0];
    std::transform(first.begin(), first.end(), first.begin(), [](unsigned char c) { return std::toupper(c); });
    if (first == "OLD") {
      r.mustExist = true;
      i = 1;
    }
  }
  bool firstPattern = true;
  for (; i < typeList.size(); i += 2) {
    std::string pattern = typeList[i];
    if (upperCase) {
      std::transform(pattern.begin(), pattern.end(), pattern.begin(), [](unsigned char c) { return std::toupper(c); });
    }
    const std::string description = i + 1 < typeList.size() ? typeList[i + 1] : pattern;
    r.filter += description + "|" + pattern + "|";
    if (firstPattern) {
      firstPattern = false;
      if (pattern.size() >= 3 && pattern.size() <= 5 && pattern.compare(0, 2, "*.") == 0 &&
          pattern.find('*', 2) == std::string::npos) {
        r.defaultExtension = pattern.substr(2);
      }
    }
  }
  return r;
}

std::string WiFolderResult(const std::string& path) {
  if (path.empty() || path.back() == '\\' || path.size() > 258) return path;
  return path + "\\";
}

std::vector<float> WiFinalButtonsX(float x0, const std::vector<int>& labelLengths) {
  std::vector<float> xs;
  float x = x0;
  for (int n : labelLengths) {
    xs.push_back(x);
    x += static_cast<float>(n + 6);
  }
  return xs;
}

float WiMatrixButtonY(float y0, int height, float lineFactor, int columns, bool labelled) {
  return y0 + static_cast<float>(height) * lineFactor + static_cast<float>(columns) + 0.5f +
         (labelled ? lineFactor : 0.0f);
}

int WiListCreateWidth(int widthChars, int charWidth, int scrollWidth) {
  return widthChars > 0 ? widthChars * charWidth + scrollWidth + 2 * 3 + 2 : 0;
}

int WiListFillWidth(int widthChars, int currentWidth, std::size_t longest, int added, int height, bool matrix,
                    int charWidth, int scrollWidth) {
  if (widthChars >= 1) return currentWidth;
  int w = static_cast<int>(longest) * charWidth + 2 * 3 + 2;
  if (added >= height || matrix) w += scrollWidth;
  return w;
}

int WiListTopRow(int count, int rows, int first) { return std::max(0, std::min(first, count - rows)); }

std::vector<std::optional<std::string>> WiTextEditLines(const std::string& text, int count) {
  std::vector<std::optional<std::string>> lines(static_cast<std::size_t>(std::max(0, count)));
  std::size_t from = 0, k = 0;
  while (k < lines.size() && from <= text.size()) {
    std::size_t nl = text.find('\n', from);
    const bool last = nl == std::string::npos;
    if (last) nl = text.size();
    std::string line = text.substr(from, nl - from);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) lines[k] = line;
    ++k;
    if (last) break;
    from = nl + 1;
  }
  return lines;
}

std::string WiTextEditText(const std::vector<std::optional<std::string>>& lines) {
  std::string out;
  for (const auto& l : lines) out += l.value_or(std::string()) + "\r\n";
  return out;
}

}  // namespace korvel
