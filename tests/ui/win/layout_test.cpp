// Layout arithmetic of the window layer: the main window's place, the
// toolbar row, output area, command-line panel and docked graphics window,
// dialog fitting, text-window button rows, trimming of appended text,
// hardcopy lines and the panel's choices.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "ui/win/layout.h"

namespace korvel {
namespace {

TEST(WinLayoutTest, MainWindowPlaceByScreenWidth) {
  const struct {
    int screen;
    WiRect place;
  } cases[] = {
      {1280, WiRectOf(204, 0, 600, 350)}, {1024, WiRectOf(204, 0, 600, 350)}, {1023, WiRectOf(154, 0, 600, 350)},
      {800, WiRectOf(154, 0, 600, 350)},  {799, WiRectOf(104, 0, 600, 300)},  {640, WiRectOf(104, 0, 536, 300)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.screen);
    EXPECT_EQ(WiMainWindowPlace(c.screen), c.place);
  }
}

TEST(WinLayoutTest, RectanglesMoveOntoTheDesktopKeepingTheirSize) {
  const WiRect desktop{0, 0, 1024, 768};
  const struct {
    WiRect in, out;
  } cases[] = {
      {WiRectOf(900, 700, 200, 100), WiRectOf(824, 668, 200, 100)},
      {WiRectOf(-50, -10, 200, 100), WiRectOf(0, 0, 200, 100)},
      {WiRectOf(100, 100, 200, 100), WiRectOf(100, 100, 200, 100)},
      // Larger than the desktop: the top-left corner stays on it.
      {WiRectOf(300, 300, 2000, 1000), WiRectOf(0, 0, 2000, 1000)},
  };
  for (const auto& c : cases) {
    WiRect r = c.in;
    WiRectClampToDesktop(r, desktop);
    EXPECT_EQ(r, c.out);
  }
  WiRect r = WiRectOf(5, 5, 100, 50);
  WiRectCentre(r, WiRectOf(0, 0, 300, 150));
  EXPECT_EQ(r, WiRectOf(100, 50, 100, 50));
  WiRectMoveTo(r, 7, 9);
  EXPECT_EQ(r, WiRectOf(7, 9, 100, 50));
}

WiToolbarInput AllButtons() {
  WiToolbarInput in;
  in.status = 1;
  in.ttyinp = 2;
  in.jnlo = 3;
  in.jnlc = 4;
  in.cut = 5;
  in.copy = 6;
  in.paste = 7;
  return in;
}

std::string Row(const WiToolbarRow& row) {
  std::string text;
  for (const WiToolEntry& e : row.entries) text += e.button == 0 ? "_" : std::to_string(e.button);
  text += " hidden ";
  for (intptr_t h : row.hidden) text += std::to_string(h);
  return text;
}

TEST(WinLayoutTest, ToolbarRowGroupsWithGapsAndSuppressedGroupsHidden) {
  WiToolbarInput in = AllButtons();
  EXPECT_EQ(Row(WiToolbarRowOf(in)), "1_23_567_ hidden 4");
  in.inputFileOpen = true;
  EXPECT_EQ(Row(WiToolbarRowOf(in)), "1_234_567_ hidden ");
  in.noLinemodeToolbar = true;
  in.noClipboardToolbar = true;
  EXPECT_EQ(Row(WiToolbarRowOf(in)), "1_ hidden 234567");
  // Application toolbars: only shown and sensitive children, a gap after a
  // toolbar that added one.
  in = AllButtons();
  in.status = 0;
  in.toolbars = {{{11, true}, {12, false}}, {{13, false}}, {{14, true}}};
  EXPECT_EQ(Row(WiToolbarRowOf(in)), "23_567_11_14_ hidden 41213");
  EXPECT_TRUE(WiToolbarRowOf(WiToolbarInput{}).Empty());
}

WiMainLayoutInput Client(int w, int h) {
  WiMainLayoutInput in;
  in.clientWidth = w;
  in.clientHeight = h;
  in.cell = {8, 16, 0.75f};
  in.buttonWidth = 30;
  in.buttonHeight = 22;
  in.toolbar = WiToolbarRowOf(AllButtons());
  return in;
}

TEST(WinLayoutTest, OutputAreaFillsWhatTheToolbarRowLeaves) {
  const WiMainLayout out = WiLayoutMain(Client(600, 350));
  EXPECT_EQ(out.output, WiRectOf(7, 7 + 22 + 7, 600 - 14, 350 - 14 - 29));
  ASSERT_EQ(out.toolbar.size(), 6u);
  // STATUS, gap, TTYINP, JNLO, gap, CUT...
  EXPECT_EQ(out.toolbar[0].rect, WiRectOf(7, 7, 30, 22));
  EXPECT_EQ(out.toolbar[1].rect.left, 7 + 30 + 7);
  EXPECT_EQ(out.toolbar[3].rect.left, 7 + 30 + 7 + 60 + 7);
  for (const WiPlaced& p : out.toolbar) EXPECT_TRUE(p.shown);
  // Buttons that pass the output width are hidden, not wrapped.
  const WiMainLayout narrow = WiLayoutMain(Client(200, 350));
  int shown = 0;
  for (const WiPlaced& p : narrow.toolbar) {
    EXPECT_EQ(p.rect.top, 7);
    shown += p.shown ? 1 : 0;
    if (p.shown) {
      EXPECT_LE(p.rect.right, narrow.output.Width());
    }
  }
  EXPECT_EQ(shown, 5);
}

TEST(WinLayoutTest, PanelTakesPromptEditButtonsAndChoiceList) {
  WiMainLayoutInput in = Client(600, 350);
  in.panelShown = in.listPresent = in.editPresent = true;
  const WiMainLayout out = WiLayoutMain(in);
  EXPECT_EQ(out.listWidth, 12 * 8 + 3);
  EXPECT_EQ(out.commandWidth, 10 + 16);
  EXPECT_EQ(out.editHeight, static_cast<int>(6 + 16 * 0.75f + 3));
  EXPECT_EQ(out.promptHeight, static_cast<int>(16 * 0.75f + 1));
  EXPECT_EQ(out.output.Width(), 600 - 14 - (2 * 26 + 21 + 99));
  EXPECT_EQ(out.output.bottom, 350 - 7 - out.promptHeight - out.editHeight);
  EXPECT_EQ(out.prompt, WiRectOf(7, out.output.bottom + 7, out.output.Width(), out.promptHeight));
  EXPECT_EQ(out.edit.top, out.prompt.bottom);
  // Two columns of buttons right of the output area, the list at the right edge.
  EXPECT_EQ(out.commands[0].left, out.output.Width() + 14);
  EXPECT_EQ(out.commands[1].left, out.commands[0].right + 7);
  EXPECT_EQ(out.commands[2].top, 7 + 16 + 7);
  EXPECT_EQ(out.list.right, 600 - 7);
  EXPECT_EQ(out.list, WiRectOf(out.commands[1].right + 7, 7, 99, 350 - 7));
  // "@" and "@1" only while a command input file is read.
  EXPECT_TRUE(out.commandShown[5]);
  EXPECT_FALSE(out.commandShown[6]);
  EXPECT_FALSE(out.commandShown[7]);
  in.inputFileOpen = true;
  EXPECT_TRUE(WiLayoutMain(in).commandShown[7]);
}

TEST(WinLayoutTest, DockedGraphicsWindowStaysSquare) {
  WiMainLayoutInput in = Client(800, 600);
  in.graphicsDocked = true;
  in.toolbar = {};
  // Wider than high without the panel: the output area keeps its height.
  WiMainLayout out = WiLayoutMain(in);
  EXPECT_EQ(out.graphics.Width(), out.graphics.Height());
  EXPECT_EQ(out.graphics.Height(), 600 - 28 - 48);
  EXPECT_EQ(out.output, WiRectOf(7, out.graphics.bottom + 7, 800 - 14, 48));
  // With the panel the surplus width widens the choice list.
  in.panelShown = in.listPresent = in.editPresent = true;
  out = WiLayoutMain(in);
  EXPECT_EQ(out.graphics.Width(), out.graphics.Height());
  EXPECT_EQ(out.list.right, 800 - 7);
  EXPECT_EQ(out.listHeight, out.graphics.Height());
  // Higher than wide: the surplus height goes to the output area.
  in = Client(300, 800);
  in.graphicsDocked = true;
  in.toolbar = {};
  out = WiLayoutMain(in);
  EXPECT_EQ(out.graphics.Width(), 300 - 14);
  EXPECT_EQ(out.graphics.Height(), out.graphics.Width());
  EXPECT_EQ(out.output.Height(), 800 - 28 - out.graphics.Height());
}

TEST(WinLayoutTest, DockingSizesTheMainWindowForASquareGraphicsArea) {
  WiDockInput in;
  in.screen = {0, 0, 1280, 1024};
  in.cell = {8, 16, 0.75f};
  in.clientWidth = 600;
  const int extraW = 14, extraH = static_cast<int>(4.2 * 16 + 21);
  const int g = std::min({std::min(1280 - extraW, 1024 - extraH) - 20, 896, 716});
  EXPECT_EQ(WiDockRect(in), WiRectOf(10, 10, extraW + g, extraH + g));
  // A wide client keeps its width; near the screen's end the window moves in.
  in.clientWidth = 1270;
  in.screen = {0, 0, 1280, 1024};
  const WiRect r = WiDockRect(in);
  EXPECT_EQ(r.Width(), 1270);
  EXPECT_EQ(r.left, 0);
}

TEST(WinLayoutTest, DialogFitsItsShownControlsWithOneCellToSpare) {
  const WiCell cell{8, 16, 0.6f};
  const WiRect desktop{0, 0, 1024, 768};
  const WiRect dialog = WiRectOf(100, 100, 300, 200);
  WiRect extent = WiExtentStart(dialog);
  WiExtentAdd(extent, {120, 130, 250, 150});
  WiExtentAdd(extent, {120, 160, 200, 180});
  EXPECT_EQ(WiDialogFitRect(dialog, extent, cell, desktop), (WiRect{100, 100, 250 + 3 + 11, 180 + 19 + 3}));
  // No shown control: one cell and the allowances beyond the corner.
  EXPECT_EQ(WiDialogFitRect(dialog, WiExtentStart(dialog), cell, desktop), (WiRect{100, 100, 114, 122}));
  // A fitted dialog that would pass the desktop moves back onto it.
  const WiRect low = WiRectOf(900, 700, 50, 50);
  WiRect far = WiExtentStart(low);
  WiExtentAdd(far, {900, 700, 1000, 760});
  const WiRect fitted = WiDialogFitRect(low, far, cell, desktop);
  EXPECT_EQ(fitted.right, 1000 + 14);
  EXPECT_EQ(fitted.bottom, 768);
  EXPECT_EQ(fitted.Height(), 760 + 22 - 700);
  // Growing for a widened list: only when the point does not fit.
  EXPECT_EQ(WiDialogGrowRect(dialog, 400, 50, cell), (WiRect{100, 100, 100 + 411, 300}));
  EXPECT_EQ(WiDialogGrowRect(dialog, 10, 10, cell), dialog);
}

TEST(WinLayoutTest, TextWindowButtonRowOnlyWhenMoreThanThreeLinesFitAbove) {
  const std::vector<std::string> labels{" Clear ", " Stop ", " Print All "};
  WiTextWinPlan plan = WiTextWinLayout(500, 300, 6, 13, 14, labels);
  ASSERT_EQ(plan.buttons.size(), 3u);
  const int space = 300 - 8 - 21;
  EXPECT_EQ(plan.edit, WiRectOf(0, 0, 500, space));
  EXPECT_EQ(plan.buttons[0], WiRectOf(4, space + 4, 7 * 6 + 10, 21));
  EXPECT_EQ(plan.buttons[1].left, plan.buttons[0].right + 4);
  // Three lines of space or less: no row, the edit control fills the window.
  plan = WiTextWinLayout(500, 29 + 42, 6, 13, 14, labels);
  EXPECT_TRUE(plan.buttons.empty());
  EXPECT_EQ(plan.edit, WiRectOf(0, 0, 500, 71));
  EXPECT_TRUE(WiTextWinLayout(500, 300, 6, 13, 14, {}).buttons.empty());
}

TEST(WinLayoutTest, TextWindowsStackUpFromTheDesktopBottom) {
  const std::vector<WiRect> places = WiTextWinStack({0, 0, 1024, 768}, {{500, 300}, {400, 200}});
  ASSERT_EQ(places.size(), 2u);
  EXPECT_EQ(places[0], WiRectOf(0, 468, 500, 300));
  EXPECT_EQ(places[1], WiRectOf(0, 268, 400, 200));
}

TEST(WinLayoutTest, LineFeedsGetCarriageReturns) {
  EXPECT_EQ(WiTextToCrLf("a\nb\r\nc\n"), "a\r\nb\r\nc\r\n");
  EXPECT_EQ(WiTextToCrLf("\n\n"), "\r\n\r\n");
  EXPECT_EQ(WiTextToCrLf(""), "");
}

std::string Lines(int count, int length) {
  std::string text;
  for (int i = 0; i < count; ++i) text += std::string(static_cast<std::size_t>(length - 1), 'x') + "\n";
  return text;
}

TEST(WinLayoutTest, AppendingBeyondTheLimitDropsTheOlderHalfAtALineEnd) {
  // 15000 characters in lines of 100, then 20000 more with a limit of 30000.
  const std::string old = Lines(150, 100);
  const WiAppendPlan plan = WiEditAppendPlan(old, 20000, 30000);
  EXPECT_FALSE(plan.replaceAll);
  EXPECT_EQ(plan.cut, 7600u);
  EXPECT_EQ(old[plan.cut - 1], '\n');
  // No limit of its own before the first output run ends.
  EXPECT_EQ(WiEditAppendPlan(old, 20000, 0).cut, 0u);
  // A text as long as the limit, or an empty control, replaces everything.
  EXPECT_TRUE(WiEditAppendPlan(old, 30000, 30000).replaceAll);
  EXPECT_TRUE(WiEditAppendPlan("", 5, 30000).replaceAll);
  // Old text without a line end after its middle goes whole.
  EXPECT_EQ(WiEditAppendText(std::string(20, 'a'), "new", 21), "new");
  EXPECT_EQ(WiEditAppendText("ab\ncd\nef", "X", 8), "efX");
  EXPECT_EQ(WiEditAppendText("ab\n", "X", 10), "ab\nX");
}

TEST(WinLayoutTest, HardcopyLinesEndAtEachCarriageReturn) {
  EXPECT_EQ(WiHardcopyLines("AB\r\nC\r\nDE\r\n"), (StrVec{"AB", "C", "DE"}));
  EXPECT_EQ(WiHardcopyLines("AB\r\nlast"), (StrVec{"AB", "last"}));
  EXPECT_TRUE(WiHardcopyLines("").empty());
}

TEST(WinLayoutTest, PanelChoicesPutExitLastBehindTheSeparator) {
  EXPECT_EQ(WiPanelChoices({"EXIT", "DEFINE", "PRINT"}), (StrVec{"DEFINE", "PRINT", "- - - - - -", "EXIT"}));
  EXPECT_EQ(WiPanelChoices({"FILE", "exit-all", "EXIT"}), (StrVec{"FILE", "EXIT", "- - - - - -", "exit-all"}));
  EXPECT_EQ(WiPanelChoices({"EXI", "RUN"}), (StrVec{"EXI", "RUN"}));
  EXPECT_TRUE(WiPanelChoices({}).empty());
}

TEST(WinLayoutTest, PicksAreClicksThatStayWithinThreePixels) {
  EXPECT_EQ(WiPickCode(false, false), 1);
  EXPECT_EQ(WiPickCode(true, false), 2);
  EXPECT_EQ(WiPickCode(false, true), 3);
  EXPECT_EQ(WiPickCode(true, true), 2);
  EXPECT_TRUE(WiIsPick(1, 10, 10, 1, 12, 8));
  EXPECT_FALSE(WiIsPick(1, 10, 10, 1, 13, 10));
  EXPECT_FALSE(WiIsPick(1, 10, 10, 1, 10, 7));
  EXPECT_FALSE(WiIsPick(2, 10, 10, 1, 10, 10));
}

TEST(WinLayoutTest, FontSizesAndCellMeasures) {
  EXPECT_EQ(WiDialogFontPoints(1024), 8);
  EXPECT_EQ(WiDialogFontPoints(1025), 9);
  EXPECT_EQ(WiFixedFontPoints(1200, true), 7);
  EXPECT_EQ(WiFixedFontPoints(1200, false), 8);
  EXPECT_EQ(WiFixedFontPoints(768, true), 8);
  EXPECT_EQ(WiFontPixelHeight(8, 96), -10);
  EXPECT_EQ(WiFontPixelHeight(9, 120), -15);
  EXPECT_FLOAT_EQ(WiLineFactor(13, 14, 20), 0.8f);
  EXPECT_EQ(WiCharWidthFallback(7, 7), 7);
  EXPECT_EQ(WiCharWidthFallback(7, 14), 8);
}

TEST(WinLayoutTest, BoundedCopyCutsALongerTextAndAlwaysEndsTheBuffer) {
  char buffer[8];
  std::fill(std::begin(buffer), std::end(buffer), 'x');
  EXPECT_EQ(WiBoundedCopy(buffer, sizeof buffer, "short"), 5u);
  EXPECT_STREQ(buffer, "short");
  EXPECT_EQ(WiBoundedCopy(buffer, sizeof buffer, "a text far longer than eight"), 7u);
  EXPECT_STREQ(buffer, "a text ");
  // A path as long as the file dialog's buffer of 260 is cut to 259.
  std::string path(300, 'p');
  char name[260];
  EXPECT_EQ(WiBoundedCopy(name, sizeof name, path), 259u);
  EXPECT_EQ(std::string(name).size(), 259u);
  EXPECT_EQ(WiBoundedCopy(nullptr, 0, "x"), 0u);
}

TEST(WinLayoutTest, FileDialogFilterHasNulsForBarsAndADoubleNulAtTheEnd) {
  const std::string f = WiFileDialogFilter("Journal file (*.JNL)|*.jnl|All files (*.*)|*.*|");
  const std::string expected("Journal file (*.JNL)\0*.jnl\0All files (*.*)\0*.*\0\0", 48);
  EXPECT_EQ(f, expected);
}

TEST(WinLayoutTest, BrowseFilterFromTheTypeList) {
  const struct {
    std::vector<std::string> types;
    bool upper;
    const char* filter;
    bool mustExist;
    const char* extension;
  } cases[] = {
      {{"OLD", "*.lis", "Listing files (*.lis)"}, false, "Listing files (*.lis)|*.lis|", true, "lis"},
      {{"*.jnl", "Journal", "*.*"}, false, "Journal|*.jnl|*.*|*.*|", false, "jnl"},
      {{"*.dat", "Data"}, true, "Data|*.DAT|", false, "DAT"},
      // A first pattern that is not "*." plus one to three letters gives no extension.
      {{"*.html", "Pages"}, false, "Pages|*.html|", false, ""},
      {{"a*.*", "Any"}, false, "Any|a*.*|", false, ""},
      {{}, false, "", false, ""},
  };
  for (const auto& c : cases) {
    const WiBrowseFilter f = WiBrowseFilterOf(c.types, c.upper);
    EXPECT_EQ(f.filter, c.filter);
    EXPECT_EQ(f.mustExist, c.mustExist) << c.filter;
    EXPECT_EQ(f.defaultExtension, c.extension) << c.filter;
  }
}

TEST(WinLayoutTest, FolderResultGetsOneTrailingBackslash) {
  EXPECT_EQ(WiFolderResult("C:\\"), "C:\\");
  EXPECT_EQ(WiFolderResult("C:\\work"), "C:\\work\\");
  EXPECT_EQ(WiFolderResult(""), "");
  const std::string longPath(259, 'a');
  EXPECT_EQ(WiFolderResult(longPath), longPath);
}

TEST(WinLayoutTest, ButtonRowsOfFinalButtonsAndMatrix) {
  // Labels of 2 and 6 characters from the default x 1.
  EXPECT_EQ(WiFinalButtonsX(1.0f, {2, 6}), (std::vector<float>{1.0f, 9.0f}));
  // Three columns, height 6, at y 1 with a labelled list.
  const float f = 0.6f;
  EXPECT_FLOAT_EQ(WiMatrixButtonY(1.0f, 6, f, 3, true), 1.0f + 6 * f + 3.5f + f);
  EXPECT_FLOAT_EQ(WiMatrixButtonY(1.0f, 6, f, 3, false), 1.0f + 6 * f + 3.5f);
}

TEST(WinLayoutTest, ListWidthsAndTheTopRowShown) {
  // Width 0 and three values of at most 10 characters: no scroll bar below
  // the height of 6, with the scroll bar from 6 values on or in a matrix.
  EXPECT_EQ(WiListCreateWidth(0, 8, 17), 0);
  EXPECT_EQ(WiListCreateWidth(20, 8, 17), 20 * 8 + 17 + 8);
  EXPECT_EQ(WiListFillWidth(0, 0, 10, 3, 6, false, 8, 17), 10 * 8 + 8);
  EXPECT_EQ(WiListFillWidth(0, 0, 10, 6, 6, false, 8, 17), 10 * 8 + 8 + 17);
  EXPECT_EQ(WiListFillWidth(0, 0, 10, 3, 6, true, 8, 17), 10 * 8 + 8 + 17);
  EXPECT_EQ(WiListFillWidth(12, 123, 40, 3, 6, false, 8, 17), 123);
  EXPECT_EQ(WiListTopRow(10, 4, 8), 6);
  EXPECT_EQ(WiListTopRow(10, 4, 2), 2);
  EXPECT_EQ(WiListTopRow(3, 6, 2), 0);
}

TEST(WinLayoutTest, TextEditLinesWithAnEmptyMiddleLine) {
  const auto lines = WiTextEditLines("first\r\n\r\nthird", 3);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "first");
  EXPECT_FALSE(lines[1].has_value());
  EXPECT_EQ(lines[2], "third");
  // Plain line feeds end lines too; more lines counted than the text holds stay absent.
  const auto more = WiTextEditLines("a\nb\n", 4);
  EXPECT_EQ(more[0], "a");
  EXPECT_EQ(more[1], "b");
  EXPECT_FALSE(more[2].has_value());
  EXPECT_FALSE(more[3].has_value());
  EXPECT_EQ(WiTextEditText({std::string("a"), std::nullopt, std::string("c")}), "a\r\n\r\nc\r\n");
}

}  // namespace
}  // namespace korvel
