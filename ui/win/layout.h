// Layout arithmetic of the window layer: the main window's place, the
// toolbar row, output area, command-line panel and docked graphics window,
// dialog fitting, text-window button rows, the trimming of appended text and
// the choices of the command-line panel. Pure functions without any window
// system, so that they are tested natively.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "foundation/text/str.h"

namespace korvel {

struct WiRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool operator==(const WiRect&) const = default;
};

WiRect WiRectOf(int x, int y, int width, int height);
// Moves a rectangle so that its top-left corner is at (x, y), keeping its size.
void WiRectMoveTo(WiRect& rect, int x, int y);
// Moves a rectangle onto the desktop, keeping its size.
void WiRectClampToDesktop(WiRect& rect, const WiRect& desktop);
// Centres a rectangle on another, keeping its size.
void WiRectCentre(WiRect& rect, const WiRect& other);

// The main window's first place and size by the screen's width.
WiRect WiMainWindowPlace(int screenWidth);

// Character-cell measures of the main window.
struct WiCell {
  int charWidth = 8;
  int charHeight = 16;
  float lineFactor = 0.6f;
};
// The line factor from the dialog font's and the fixed font's text heights.
float WiLineFactor(int dialogHeight, int fixedHeight, int charHeight);
// Average character width when the text extent cannot be measured.
int WiCharWidthFallback(int averageWidth, int maximumWidth);

// Fixed spacing of the main window.
inline constexpr int kWiMarginX = 7;
inline constexpr int kWiMarginY = 7;
inline constexpr int kWiChoiceListChars = 12;

// One place of the toolbar row: a button window or a gap.
struct WiToolEntry {
  intptr_t button = 0;  // 0 for a gap
};

// The built-in and application toolbar buttons that exist and are wanted.
struct WiToolbarInput {
  intptr_t status = 0;
  intptr_t ttyinp = 0, jnlo = 0, jnlc = 0;
  intptr_t cut = 0, copy = 0, paste = 0;
  bool noLinemodeToolbar = false;
  bool noClipboardToolbar = false;
  bool inputFileOpen = false;
  // Per ToolBar item: its children, each with whether it is shown and
  // sensitive.
  std::vector<std::vector<std::pair<intptr_t, bool>>> toolbars;
};
struct WiToolbarRow {
  std::vector<WiToolEntry> entries;
  std::vector<intptr_t> hidden;  // buttons of suppressed groups and unwanted children
  bool Empty() const;
};
WiToolbarRow WiToolbarRowOf(const WiToolbarInput& input);

// What the main window's layout needs to know.
struct WiMainLayoutInput {
  int clientWidth = 0, clientHeight = 0;
  WiCell cell;
  bool oldWindows = false;
  int buttonWidth = 0, buttonHeight = 0;  // toolbar buttons
  WiToolbarRow toolbar;
  bool panelShown = false;
  bool listPresent = false;
  bool editPresent = false;
  bool graphicsDocked = false;
  bool inputFileOpen = false;
};

struct WiPlaced {
  intptr_t window = 0;
  WiRect rect;
  bool shown = false;
};

// The eight command buttons of the panel, in the order of their identifiers
// 983 to 990.
inline constexpr int kWiCommandButtons = 8;

struct WiMainLayout {
  std::vector<WiPlaced> toolbar;  // buttons only, gaps left out
  WiRect graphics;
  WiRect output;
  WiRect prompt, edit;
  WiRect list;
  WiRect commands[kWiCommandButtons];
  bool commandShown[kWiCommandButtons] = {};
  int listWidth = 0, listHeight = 0;
  int commandWidth = 0, commandHeight = 0;
  int editHeight = 0, promptHeight = 0;
};
WiMainLayout WiLayoutMain(const WiMainLayoutInput& in);

// The main window's new rectangle when a graphics window is docked.
struct WiDockInput {
  WiRect screen;
  WiCell cell;
  bool panelShown = false;
  int listWidth = 0, commandWidth = 0;
  int editHeight = 0, promptHeight = 0;
  int clientWidth = 0;
};
WiRect WiDockRect(const WiDockInput& in);

// A dialog's rectangle fitted to the extent of its shown controls (screen
// coordinates); the top-left corner stays, then the whole is kept on the
// desktop.
WiRect WiDialogFitRect(const WiRect& dialog, const WiRect& extent, const WiCell& cell, const WiRect& desktop);
// The extent before the first control is shown: the dialog's top-left corner.
WiRect WiExtentStart(const WiRect& dialog);
void WiExtentAdd(WiRect& extent, const WiRect& control);
// A dialog widened or lengthened so that a point (relative to its top-left
// corner) fits with one character cell to spare.
WiRect WiDialogGrowRect(const WiRect& dialog, int x, int y, const WiCell& cell);

// Text windows: the edit control and the button row of a client area.
struct WiTextWinPlan {
  WiRect edit;
  std::vector<WiRect> buttons;  // empty when no row is shown
};
WiTextWinPlan WiTextWinLayout(int clientWidth, int clientHeight, int charWidth, int charHeight, int lineHeight,
                              const std::vector<std::string>& labels);
// Places of stacked text windows: from the bottom of the desktop upward,
// all at its left edge.
std::vector<WiRect> WiTextWinStack(const WiRect& desktop, const std::vector<std::pair<int, int>>& sizes);

// A copy with a carriage return before every line feed that has none.
std::string WiTextToCrLf(const std::string& text);
// How text is appended to an edit control holding old: either the new text
// replaces everything, or the first cut characters are deleted first (0
// for none) and the text goes at the end.
struct WiAppendPlan {
  bool replaceAll = false;
  std::size_t cut = 0;
};
WiAppendPlan WiEditAppendPlan(const std::string& old, std::size_t addedLength, int limit);
// The whole result of appending, by the plan (for the headless tests and
// for controls whose text is kept by the caller).
std::string WiEditAppendText(const std::string& old, const std::string& added, int limit);

// The lines of a hardcopy: the text split at each carriage return, the next
// line starting two characters later.
StrVec WiHardcopyLines(const std::string& text);

// The separator of the command-line panel's choices.
inline constexpr const char* kWiChoiceSeparator = "- - - - - -";
// The panel's choices: the first alternative beginning with "EXIT" moved to
// the end behind the separator.
StrVec WiPanelChoices(const StrVec& alternatives);

// Graphics picks: the button code of a press (2 Shift, 3 Control, 1 else)
// and whether a release is a pick.
int WiPickCode(bool shift, bool control);
bool WiIsPick(int downCode, int downX, int downY, int upCode, int upX, int upY);

// Point sizes of the shared fonts by the desktop's height.
int WiDialogFontPoints(int desktopHeight);
int WiFixedFontPoints(int desktopHeight, bool largeFonts);
int WiFontPixelHeight(int points, int pixelsPerInch);

// ---- Controls of the dialog items ----

// Copies text into a fixed buffer of size bytes: a longer text is cut to
// size - 1 characters; the copy always ends with a NUL. Returns the number
// of characters copied.
std::size_t WiBoundedCopy(char* buffer, std::size_t size, const std::string& text);

// The filter of the open-file dialog from one text of description and
// pattern pairs, each followed by "|": every "|" becomes a NUL and a second
// NUL ends the whole.
std::string WiFileDialogFilter(const std::string& filter);

// What a file field's browse button offers, from its Type list read as
// pairs of pattern and description: a first "OLD" asks for an existing file;
// a last pattern without description serves as both; the default extension
// is the part after "*." of a first pattern of 3 to 5 characters without a
// further "*".
struct WiBrowseFilter {
  std::string filter;
  bool mustExist = false;
  std::string defaultExtension;
};
WiBrowseFilter WiBrowseFilterOf(const std::vector<std::string>& typeList, bool upperCase);

// The folder browser's answer: a trailing backslash added unless the path
// is empty, already ends with one or is longer than 258 characters.
std::string WiFolderResult(const std::string& path);

// The x positions of a FinalButtons row of push buttons from x0, by the
// lengths of their first labels (each advances by its length + 6).
std::vector<float> WiFinalButtonsX(float x0, const std::vector<int>& labelLengths);

// The y of the first matrix button row below a matrix at y0 with a list of
// height rows, n columns and a shown list label.
float WiMatrixButtonY(float y0, int height, float lineFactor, int columns, bool labelled);

// List box widths in pixels: at creation (0 until the first fill when the
// Width is 0 or less) and after a fill by the longest added value.
int WiListCreateWidth(int widthChars, int charWidth, int scrollWidth);
int WiListFillWidth(int widthChars, int currentWidth, std::size_t longest, int added, int height, bool matrix,
                    int charWidth, int scrollWidth);
// The top row when n rows from row first are to be seen in a list of count
// entries.
int WiListTopRow(int count, int rows, int first);

// The lines of a multi-line edit's text: count entries, filled in order
// with the text's lines (ending at CR LF or LF); an empty line is absent.
std::vector<std::optional<std::string>> WiTextEditLines(const std::string& text, int count);
// The text of the lines, each followed by CR LF (an absent line empty).
std::string WiTextEditText(const std::vector<std::optional<std::string>>& lines);

}  // namespace korvel
