/*
 * Tests the SET command from its menu actions down to the field routines that move one dialog item
 * to one stored key. Most tests put items, send an action to HBCSET through Run, and check the
 * store, the items, the messages or the print devices. An accept works through its items in a
 * fixed order and stops at the first failure, so several tests check both what was stored before
 * that point and what was left alone after it. The display tests replace the device list with a
 * stub, and the print tests also look into the shared print state.
 */
#include <gtest/gtest.h>

#include <array>

#include "foundation/callbyname/callbyname.h"
#include "foundation/print/print_state.h"
#include "foundation/utility/units.h"
#include "tests/session/setcmd_fixture.h"

namespace korvel::settest {
namespace {

using qbtest::Messages;

// A mark of -1 offers a menu entry and 0 withholds it. Because the marks all start at -1, a 0
// afterwards proves that the update wrote it. "Plot" keeps -1 because its key was set to -1.
TEST_F(SetTest, PullDownUpdatesPutTheMarksOfTheValidityKeys) {
  HBCHIC("VLD SET PLOT", -1);
  HBCHIC("VLD SET GRA LIN", -1);
  // Marks as the interface leaves them before the update: all offered.
  for (std::string_view ident : {"CmpNam", "Disp", "Draw", "Graph", "Plot", "Print", "Title", "Line", "XAxis"})
    WxAiPutValidate(ident, -1);
  ASSERT_EQ(Run("Set+Upd"), 0);
  const struct {
    const char* ident;
    int32_t mark;
  } set[] = {{"CmpNam", 0}, {"Disp", 0}, {"Draw", 0}, {"Graph", 0}, {"Plot", -1}, {"Print", 0}, {"Title", 0}};
  for (const auto& c : set) EXPECT_EQ(WxAiGetValidate(c.ident), c.mark) << c.ident;
  // The graph marks are left to the graph pull-down.
  EXPECT_EQ(WxAiGetValidate("XAxis"), -1);

  // The graph pull-down has its own update: now "XAxis" drops to 0, while "Line" stays at -1 from
  // its key.
  ASSERT_EQ(Run("Set+Gra+Upd"), 0);
  EXPECT_EQ(WxAiGetValidate("Line"), -1);
  EXPECT_EQ(WxAiGetValidate("XAxis"), 0);
  // Idents the environment does not hold get no mark.
  EXPECT_EQ(XSTEST("IDENT", "WxValidate_YAxis"), 0);
}

// The routine named in the message shows how far the action was passed down. "Set+Dis+Hlp" reaches
// the display routine, which does not know "Hlp", so HBCSDI is named; "Set+Gra+Bar+Upd" finds no
// dialog for "Bar" and is reported by HBCSET itself. "Set+Gra+Pie" gets to its dialog and fails
// there for lack of a final action.
TEST_F(SetTest, UnknownActionsGiveTheIllegalActionMessageOfTheirRoutine) {
  const struct {
    const char* action;
    const char* routine;
  } cases[] = {
      {"Set+Xyz+Acc", "HBCSET"},     {"Del+Upd", "HBCSET"},         {"Set+Dis+Hlp", "HBCSDI"},
      {"Set+Dra+Fil", "HBCSDR"},     {"Set+Plo+Dev+Fil", "HBCSPL"}, {"Set+Pri+Pck", "HBCSPR"},
      {"Set+Tit+Fil", "HBCSTX"},     {"Set+Gra+Xax+Fil", "HBCSGX"}, {"Set+Gra+Zax+Pck", "HBCSGZ"},
      {"Set+Gra+LOp+Fil", "HBCSGL"}, {"Set+Gra+Pie", "HBCSGP"},     {"Set+Gra+Bar+Upd", "HBCSET"},
  };
  for (const auto& c : cases) {
    // Cleared per row so that the first two messages belong to this action; the size check below
    // guards the indexing.
    Messages().clear();
    EXPECT_EQ(Run(c.action), 1) << c.action;
    const std::string head = std::string("Callback to S/R ") + c.routine + " is illegal. Action code:";
    ASSERT_GE(Messages().size(), 2u) << c.action;
    EXPECT_NE(Messages()[0].find(head), std::string::npos) << c.action << ": " << Messages()[0];
    EXPECT_NE(Messages()[1].find(c.action), std::string::npos) << c.action;
  }
}

// The size type decides which number is stored, and the other keeps its old value. With 2.0 and
// 1.0 in the store, "Absolute" gives 3.5 and 1.0, while "Relative" gives 2.0 and 0.75. Both
// numbers are reset per row, since the previous row changed one of them.
TEST_F(SetTest, DrawingStoresExactlyOneFontSize) {
  const struct {
    const char* size;
    int32_t stored;
    float mm, factor;
  } cases[] = {{"Absolute", 1, 3.5f, 1.0f}, {"Relative", 2, 2.0f, 0.75f}, {"Rel", 2, 2.0f, 0.75f}};
  for (const auto& c : cases) {
    HBCHRC("DRAW FONT MM", 2.0f);
    HBCHRC("DRAW FONT FA", 1.0f);
    Log("Grid", true);
    Log("Frame", false);
    Alt("Char", "Software");
    Alt("Font", "Roman Italic");
    Alt("Size", c.size);
    Real("Smm", 3.5f);
    Real("Sfa", 0.75f);
    ASSERT_EQ(Run("Set+Dra+Acc"), 0) << c.size;
    EXPECT_EQ(IKey("DRAW FONT SZ"), c.stored) << c.size;
    EXPECT_EQ(RKey("DRAW FONT MM"), c.mm) << c.size;
    EXPECT_EQ(RKey("DRAW FONT FA"), c.factor) << c.size;
    // The toggle item holds -1 for on, but the key gets 1.
    EXPECT_EQ(IKey("DRAW GRID"), 1);
    EXPECT_EQ(IKey("DRAW FRAME"), 0);
    EXPECT_EQ(IKey("DRAW CHARACT"), 1);
    EXPECT_EQ(IKey("DRAW FONT"), 3);
  }
}

// Fonts are stored from 0 while the list counts from 1, hence the shift of 1 in the message:
// stored 3 shows the fourth font, "Roman Italic", and stored 7 becomes position 8, beyond the five
// fonts.
TEST_F(SetTest, DrawingShowsTheStoredAlternativesAndRefusesOutOfRangeOnes) {
  HBCHIC("DRAW FONT", 3);
  HBCHIC("DRAW CHARACT", 0);
  HBCHIC("DRAW GRID", 1);
  for (std::string_view ident : {"Char", "Font", "Size"}) Alt(ident, "x");
  Log("Grid", false);
  ASSERT_EQ(Run("Set+Dra+Upd"), 0);
  EXPECT_EQ(GetAlt("Font"), "Roman Italic");
  EXPECT_EQ(GetAlt("Char"), "Hardware");
  EXPECT_EQ(GetAlt("Size"), "Relative");
  int32_t grid = 0, s = 0;
  XSGLOG("Grid", grid, s);
  // The stored 1 comes back as -1, the interface's value for on.
  EXPECT_EQ(grid, -1);

  // The items get valid texts first, so a later look tells whether the failing update touched
  // them. Size comes after the font in the update and therefore keeps "Absolute".
  HBCHIC("DRAW FONT", 7);
  Alt("Font", "Simple");
  Alt("Size", "Absolute");
  Messages().clear();
  EXPECT_EQ(Run("Set+Dra+Upd"), 1);
  EXPECT_EQ(GetAlt("Font"), "Simple");    // left as it was
  EXPECT_EQ(GetAlt("Size"), "Absolute");  // later steps do not run
  ASSERT_GE(Messages().size(), 7u);
  EXPECT_NE(Messages()[0].find("Alternative index out of range in HBPALT"), std::string::npos);
  const std::string& detail = Messages()[1];
  for (std::string_view part : {"KEY:", "DRAW FONT", "IALT:", "8", "Stored index:", "7", "Shift:", "1"})
    EXPECT_NE(detail.find(part), std::string::npos) << part << " in " << detail;
  std::string rest;
  for (const std::string& m : Messages()) rest += m + "|";
  for (std::string_view font : {"Alternatives:", "Simple", "Grotesque", "Roman Normal", "Roman Italic", "Roman Bold"})
    EXPECT_NE(rest.find(font), std::string::npos) << font;

  // A chosen alternative that is not in the list ends the accept; earlier
  // steps keep what they stored.
  Log("Grid", false);
  Alt("Char", "Software");
  Alt("Font", "Gothic");
  EXPECT_EQ(Run("Set+Dra+Acc"), 1);
  EXPECT_EQ(IKey("DRAW GRID"), 0);
  EXPECT_EQ(IKey("DRAW CHARACT"), 1);
  // The refused font leaves even the out-of-range 7 in place; an accept does not repair the stored
  // value.
  EXPECT_EQ(IKey("DRAW FONT"), 7);
}

// A dialog need not hold every item its routine knows. With "Grid" alone the accept still
// succeeds, and an update over no items at all returns 0 without creating "Dest".
TEST_F(SetTest, AbsentItemsAreSkipped) {
  Log("Grid", true);
  ASSERT_EQ(Run("Set+Dra+Acc"), 0);
  EXPECT_EQ(IKey("DRAW GRID"), 1);
  ASSERT_EQ(Run("Set+Dis+Upd"), 0);
  ASSERT_EQ(Run("Set+Pri+Upd"), 0);
  EXPECT_EQ(XSTEST("IDENT", "Dest"), 0);
}

// The status tells why nothing was stored: -1 for an absent item, 2 for one of another kind, 3 for
// a text not in the list. On 0 the key is changed: "fi" matches "File" without regard to letter
// case or length and stores 2, its position in the list counted from 1.
TEST_F(SetTest, StoringFieldRoutinesReportTheirItemsStatus) {
  // Static, so that the lambdas below can use it without a capture; with a capture they would not
  // convert to the plain function pointers of the table.
  static constexpr std::array<std::string_view, 2> kAlts{"Screen", "File"};
  // Each storing routine on its own item: absent, of another kind, right.
  const struct {
    const char* what;
    void (*put)();            // the item as the dialog holds it
    int (*store)();           // the routine, giving its status
    std::string (*stored)();  // the key afterwards
    int status;
    std::string expected;
  } cases[] = {
      {"alternative absent", [] {},
       [] {
         int ialt = 0, s = 0;
         HBFDIC("Dest", "DISP DESTINA", 0, 2, kAlts, ialt, s);
         return s;
       },
       [] { return std::to_string(IKey("DISP DESTINA")); }, -1, "1"},
      {"alternative as a number", [] { Int("Dest", 2); },
       [] {
         int ialt = 0, s = 0;
         HBFDIC("Dest", "DISP DESTINA", 0, 2, kAlts, ialt, s);
         return s;
       },
       [] { return std::to_string(IKey("DISP DESTINA")); }, 2, "1"},
      {"alternative not listed", [] { Alt("Dest", "Printer"); },
       [] {
         int ialt = 0, s = 0;
         HBFDIC("Dest", "DISP DESTINA", 0, 2, kAlts, ialt, s);
         return s;
       },
       [] { return std::to_string(IKey("DISP DESTINA")); }, 3, "1"},
      {"alternative", [] { Alt("Dest", "fi"); },
       [] {
         int ialt = 0, s = 0;
         HBFDIC("Dest", "DISP DESTINA", 0, 2, kAlts, ialt, s);
         return s;
       },
       [] { return std::to_string(IKey("DISP DESTINA")); }, 0, "2"},
      {"toggle as a text", [] { Txt("Grid", "yes"); },
       [] {
         int32_t v = 0;
         int s = 0;
         HBFDLC("Grid", "DRAW GRID", v, s);
         return s;
       },
       [] { return std::to_string(IKey("DRAW GRID")); }, 2, "0"},
      {"integer as a text", [] { Txt("Col", "many"); },
       [] {
         int32_t v = 0;
         int s = 0;
         HBFDNC("Col", "GRA HIS COLU", v, s);
         return s;
       },
       [] { return std::to_string(IKey("GRA HIS COLU")); }, 2, "10"},
      {"real absent", [] {},
       [] {
         // Starts at 9 because an absent real must come back as 0; otherwise the row gives 99,
         // which does not match the expected -1.
         float v = 9;
         int s = 0;
         HBFDRC("Smm", "DRAW FONT MM", v, s);
         return v == 0 ? s : 99;
       },
       [] { return std::to_string(RKey("DRAW FONT MM")); }, -1, "2.000000"},
      {"double as a text", [] { Txt("MSiz", "big"); },
       [] {
         double v = 0;
         int s = 0;
         HBFDDC("MSiz", "GRA LIN M-SI", v, s);
         return s;
       },
       [] { return std::to_string(DKey("GRA LIN M-SI")); }, 2, "1.000000"},
      {"text absent", [] {},
       [] {
         // The caller's text comes back blank.
         Chars<8> t("old");
         int s = 0;
         HBFDTC("Name", "COMPANY NAME", t.span(), s);
         return PaddedLength(t.view()) == 0 ? s : 99;
       },
       [] { return TKey("COMPANY NAME"); }, -1, "ACME"},
      {"text as a number", [] { Int("Name", 4); },
       [] {
         Chars<80> t;
         int s = 0;
         HBFDTC("Name", "COMPANY NAME", t.span(), s);
         return s;
       },
       [] { return TKey("COMPANY NAME"); }, 2, "ACME"},
  };
  // Every key is set again for each row, so a row that stores nothing must find exactly the
  // prepared value, whatever the rows before it did.
  for (const auto& c : cases) {
    HBCHIC("DISP DESTINA", 1);
    HBCHIC("DRAW GRID", 0);
    HBCHIC("GRA HIS COLU", 10);
    HBCHRC("DRAW FONT MM", 2.0f);
    HBCHDC("GRA LIN M-SI", 1.0);
    HBCHTC("COMPANY NAME", "ACME");
    XSRSET();
    c.put();
    EXPECT_EQ(c.store(), c.status) << c.what;
    EXPECT_EQ(c.stored(), c.expected) << c.what;
  }
}

// "Line2" is left out and both accepts still succeed. The update then has to replace the text in
// "Line3" with the one changed in the store, while "Line1" still matches its key.
TEST_F(SetTest, CompanyNameAndTitleLinesRoundTrip) {
  Txt("Name", "North Yard");
  Txt("Line1", "Hull 12");
  Txt("Line3", "Fatigue");
  ASSERT_EQ(Run("Set+Cmp+Acc"), 0);
  ASSERT_EQ(Run("Set+Tit+Acc"), 0);
  EXPECT_EQ(TKey("COMPANY NAME"), "North Yard");
  EXPECT_EQ(TKey("TITLE USER 1"), "Hull 12");
  EXPECT_EQ(TKey("TITLE USER 3"), "Fatigue");
  HBCHTC("TITLE USER 3", "Spectral");
  ASSERT_EQ(Run("Set+Tit+Upd"), 0);
  EXPECT_EQ(GetTxt("Line3"), "Spectral");
  EXPECT_EQ(GetTxt("Line1"), "Hull 12");
}

// Runs with the device list in place by default. Names are matched without regard to letter case
// and may be shortened as long as one device fits: "win" finds "WINDOWS" and stores 72. The update
// turns the code back into the full name.
TEST_F(SetTest, DisplayAndPlotDevicesByName) {
  ASSERT_EQ(Run("Set+Dis+Dev+Fil"), 0);
  ASSERT_EQ(Run("Set+Plo+For+Fil"), 0);
  Chars<20> first;
  int s = 0;
  // Reads the first entry of the list that the fill action gave to "Form"; it must not be blank.
  XSGTV1("Form", 1, first.span(), s);
  EXPECT_EQ(s, 0);
  EXPECT_GT(PaddedLength(first.view()), 0u);

  const struct {
    const char* ident;
    const char* typed;
    const char* key;
    int32_t code;
    const char* shown;
  } cases[] = {{"Devic", "win", "DISP DEVICE", 72, "WINDOWS"},
               {"Form", "CGM", "PLOT DEVICE", 35, "CGM"},
               {"Form", "HPGL-2", "PLOT DEVICE", 93, "HPGL-2"}};
  for (const auto& c : cases) {
    XSRSET();
    Txt(c.ident, c.typed);
    // Comparing with a std::string compares the characters; two const char pointers would compare
    // addresses.
    ASSERT_EQ(Run(c.ident == std::string("Devic") ? "Set+Dis+Acc" : "Set+Plo+Acc"), 0) << c.typed;
    EXPECT_EQ(IKey(c.key), c.code) << c.typed;
    XSRSET();
    Txt(c.ident, "");
    ASSERT_EQ(Run(c.ident == std::string("Devic") ? "Set+Dis+Upd" : "Set+Plo+Upd"), 0);
    EXPECT_EQ(GetTxt(c.ident), c.shown);
  }
  XSRSET();
  // "HPGL" matches two formats: refused, the stored one stays.
  Txt("Form", "HPGL");
  EXPECT_EQ(Run("Set+Plo+Acc"), 1);
  // 93 was stored by the last row, "HPGL-2", which is matched by its full name.
  EXPECT_EQ(IKey("PLOT DEVICE"), 93);
}

// A screen device list of two devices that can be made to fail as a list
// that does not fit reports it; it remembers the default it was given.
struct StubScreens {
  // Set by the test for each row; it is reported by the list mode alone, so the other modes keep
  // answering normally.
  static inline int listStatus = 0;
  // Stays 0 until the default mode is called with a positive code.
  static inline int32_t madeDefault = 0;
  // Answers three modes. The list mode fills names and codes up to MAX and then reports
  // listStatus, so even a failing call has delivered its entries. The default mode remembers the
  // code it is given and returns "WINDOWS". The name mode turns a code into a name with status 1,
  // or gives "UNKNOWN" with -3. Any other mode gives -99.
  static void List(std::string_view MODE, std::span<char> NAMES, std::span<int32_t> CODES, int MAX, int& COUNT,
                   int& STATUS) {
    const std::string_view mode = PaddedTrim(MODE);
    static constexpr std::array<std::string_view, 2> names{"WINDOWS", "VGA"};
    static constexpr std::array<int32_t, 2> codes{72, 18};
    COUNT = 0;
    STATUS = 0;
    if (mode == "DISPLAY-LIST") {
      for (int i = 0; i < 2 && i < MAX; ++i) {
        // Names lie end to end in slots of 20 characters: the second one, "VGA", starts at offset
        // 20.
        PadInto(NAMES.subspan(static_cast<std::size_t>(i) * 20, 20), names[static_cast<std::size_t>(i)]);
        CODES[static_cast<std::size_t>(i)] = codes[static_cast<std::size_t>(i)];
      }
      COUNT = std::min(2, MAX);
      STATUS = listStatus;
    } else if (mode == "DISPLAY-DEFAULT") {
      if (CODES[0] > 0) madeDefault = CODES[0];
      PadInto(NAMES.first(20), "WINDOWS");
    } else if (mode == "DEVICE-NAME") {
      PadInto(NAMES.first(20), CODES[0] == 18 ? "VGA" : CODES[0] == 72 ? "WINDOWS" : "UNKNOWN");
      STATUS = CODES[0] == 18 || CODES[0] == 72 ? 1 : -3;
    } else {
      STATUS = -99;
    }
  }
};

// The accept stores colour and destination, then the device, then the window numbers. When the
// list works, "vga" stores 18, makes it the default and lets "Left" become 7. When the list
// reports -1, the accept ends with 1: the device stays 72, "Left" stays 60 and no default is made.
TEST_F(SetTest, DisplayDialogStoresItsItemsAndStopsAtAFailingDeviceList) {
  HbSetDeviceList(&StubScreens::List);
  const struct {
    int listStatus;
    int status;
    int32_t device, left, madeDefault;
  } cases[] = {{0, 0, 18, 7, 18}, {-1, 1, 72, 60, 0}};
  for (const auto& c : cases) {
    StubScreens::listStatus = c.listStatus;
    // Static members outlive a row, so this is cleared; otherwise the 18 from the first row would
    // still be there in the second.
    StubScreens::madeDefault = 0;
    HBCHIC("DISP DEVICE", 72);
    HBCHIC("DISP WI LEFT", 60);
    HBCHIC("DISP COLOUR", 1);
    HBCHIC("DISP DESTINA", 1);
    XSRSET();
    EXPECT_EQ(Run("Set+Dis+Dev+Fil"), c.status) << c.listStatus;
    XSRSET();
    Log("Colour", false);
    Alt("Dest", "File");
    Txt("Devic", "vga");
    Int("Left", 7);
    EXPECT_EQ(Run("Set+Dis+Acc"), c.status) << c.listStatus;
    // The steps before the device are stored whatever the list does.
    EXPECT_EQ(IKey("DISP COLOUR"), 0) << c.listStatus;
    EXPECT_EQ(IKey("DISP DESTINA"), 2) << c.listStatus;
    EXPECT_EQ(IKey("DISP DEVICE"), c.device) << c.listStatus;
    EXPECT_EQ(IKey("DISP WI LEFT"), c.left) << c.listStatus;
    EXPECT_EQ(StubScreens::madeDefault, c.madeDefault) << c.listStatus;
  }
  // Shown back: the stored device by its name, the stored numbers.
  StubScreens::listStatus = 0;
  // The failing row left 72 in the store, so 18 is set here to have a name other than the stub's
  // default shown. Colour and destination are still as that row stored them.
  HBCHIC("DISP DEVICE", 18);
  HBCHIC("DISP WI TOP", 90);
  XSRSET();
  Txt("Devic", "");
  Alt("Dest", "x");
  Int("Top", 0);
  Log("Colour", true);
  ASSERT_EQ(Run("Set+Dis+Upd"), 0);
  EXPECT_EQ(GetTxt("Devic"), "VGA");
  EXPECT_EQ(GetAlt("Dest"), "File");
  EXPECT_EQ(GetInt("Top"), 90);
  // Preset to -5, so the 0 must come from the item, which the update switched from on to off.
  int32_t colour = -5, s = 0;
  XSGLOG("Colour", colour, s);
  EXPECT_EQ(colour, 0);
}

// Page sizes are stored by their number, "A3" as 3 and "A5" as 5. The page comes before the file
// items in the accept, so the unlisted "B4" keeps the new prefix from being stored.
TEST_F(SetTest, PlotDialogStoresAndShowsItsSettings) {
  Log("Colour", true);
  Txt("Form", "CGM");
  Alt("Page", "A3");
  Txt("Prfx", "/work/plots/");
  Txt("Name", "DECK");
  ASSERT_EQ(Run("Set+Plo+Acc"), 0);
  EXPECT_EQ(IKey("PLOT COLOUR"), 1);
  EXPECT_EQ(IKey("PLOT DEVICE"), 35);
  EXPECT_EQ(IKey("PLOT PAGE-SI"), 3);
  EXPECT_EQ(TKey("FIL PLO PRFX"), "/work/plots/");
  EXPECT_EQ(TKey("FIL PLO NAME"), "DECK");

  // A page size that is not listed ends the accept: the file items stay.
  XSRSET();
  Alt("Page", "B4");
  Txt("Prfx", "/elsewhere/");
  EXPECT_EQ(Run("Set+Plo+Acc"), 1);
  EXPECT_EQ(IKey("PLOT PAGE-SI"), 3);
  EXPECT_EQ(TKey("FIL PLO PRFX"), "/work/plots/");

  // A size other than the last accepted one, so that the "A5" shown can only come from the store.
  HBCHIC("PLOT PAGE-SI", 5);
  XSRSET();
  Alt("Page", "x");
  Txt("Form", "");
  Txt("Name", "");
  ASSERT_EQ(Run("Set+Plo+Upd"), 0);
  EXPECT_EQ(GetAlt("Page"), "A5");
  EXPECT_EQ(GetTxt("Form"), "CGM");
  EXPECT_EQ(GetTxt("Name"), "DECK");
}

// ---- Print ------------------------------------------------------------------

class PrintSetTest : public SetTest {
 protected:
  // Fills the whole print dialog. "Pline" is the page length for the file and "Nline" the one for
  // the screen; 55 and 30 differ from each other and from the defaults 60 and 24, so a mix-up
  // shows.
  void Dialog(std::string_view dest, std::string_view page, std::string_view prefix, std::string_view name) {
    Alt("Dest", dest);
    Alt("Page", page);
    Int("Pline", 55);
    Int("Nline", 30);
    Txt("Prfx", prefix);
    Txt("Name", name);
  }
  // Gives a reference into the shared print state, so a test can also change a device through it,
  // as with the open flag. An unknown name marks the test as failed and gives a blank device, so
  // the caller still has a valid object.
  static print::Device& Named(std::string_view name) {
    for (int k = 1; k <= print::S().ndevices; ++k)
      if (PaddedTrim(print::DeviceAt(k).name.view()) == name) return print::DeviceAt(k);
    static print::Device none;
    ADD_FAILURE() << "no device " << name;
    return none;
  }
  // Devices are numbered from 1, which leaves 0 free to mean that no device has the name.
  static int NumberOf(std::string_view name) {
    for (int k = 1; k <= print::S().ndevices; ++k)
      if (PaddedTrim(print::DeviceAt(k).name.view()) == name) return k;
    return 0;
  }
};

// Choosing "Csv File" after "File" must close the unit the old file was using, select the other
// device and record its number, prefix and name. The csv device does not take the 55 lines of the
// dialog; its page length is 100000.
TEST_F(PrintSetTest, CsvFileWithANewPrefixMovesThePrintFile) {
  Dialog("File", "Landscape", "/tmp/a/", "HULL");
  ASSERT_EQ(Run("Set+Pri+Acc"), 0);
  const int file = NumberOf("FILE");
  ASSERT_GT(file, 0);
  EXPECT_EQ(IKey("FIL PRT STAT"), file);
  EXPECT_EQ(IKey("PRINT DESTIN"), 2);
  EXPECT_EQ(Named("FILE").pageLength, 55);
  EXPECT_EQ(PaddedTrim(Named("FILE").prefix.view()), "/tmp/a/");
  // A print-out has opened the file on the print unit.
  const int32_t unit = Named("FILE").unit;
  ASSERT_EQ(UnitOpen(unit, Path("HULL.LIS"), UnitOpenSpec{}), 0);
  Named("FILE").open = 1;

  Dialog("Csv File", "Landscape", "/tmp/b/", "HULL");
  ASSERT_EQ(Run("Set+Pri+Acc"), 0);
  EXPECT_FALSE(UnitIsOpen(unit));
  const int csv = NumberOf("CSVFILE");
  ASSERT_GT(csv, 0);
  EXPECT_EQ(IKey("FIL PRT STAT"), csv);
  EXPECT_EQ(IKey("PRINT DESTIN"), 3);
  EXPECT_EQ(TKey("FIL PRT PRFX"), "/tmp/b/");
  EXPECT_EQ(print::S().selected, csv);
  EXPECT_EQ(Named("CSVFILE").pageLength, 100000);
  EXPECT_EQ(Named("CSVFILE").unit, IKey("FIL PRT UNIT"));
  EXPECT_EQ(PaddedTrim(Named("CSVFILE").prefix.view()), "/tmp/b/");
  EXPECT_EQ(PaddedTrim(Named("CSVFILE").file.view()), "HULL");
  EXPECT_EQ(PaddedTrim(Named("CSVFILE").extension.view()), ".csv");
}

// The open flag, set by hand, serves as a trace: directing the device again resets it to 0. It
// survives an accept with the same prefix and name in other letter case, and falls to 0 once the
// name changes to "DECK".
TEST_F(PrintSetTest, TheSameFileTwiceIsDirectedOnce) {
  Dialog("File", "Portrait", "/tmp/a/", "HULL");
  ASSERT_EQ(Run("Set+Pri+Acc"), 0);
  // The print file is opened by the first print-out on the device.
  Named("FILE").open = 1;
  Dialog("File", "Portrait", "/TMP/A/", "hull");  // letter case does not count
  ASSERT_EQ(Run("Set+Pri+Acc"), 0);
  EXPECT_EQ(Named("FILE").open, 1);
  EXPECT_EQ(print::S().selected, NumberOf("FILE"));
  // A new name directs it again.
  Dialog("File", "Portrait", "/tmp/a/", "DECK");
  ASSERT_EQ(Run("Set+Pri+Acc"), 0);
  EXPECT_EQ(Named("FILE").open, 0);
  EXPECT_EQ(PaddedTrim(Named("FILE").file.view()), "DECK");
}

// Portrait is 79 wide, landscape 131 and "WideAndLong" 1310. The screen device gets the width and
// its own 30 lines even when the file is chosen; the file device gets the same width but 55 lines.
TEST_F(PrintSetTest, WidthFollowsTheOrientation) {
  const struct {
    const char* dest;
    const char* page;
    const char* device;
    int width;
    int lines;
  } cases[] = {{"Screen", "Portrait", "SCREEN", 79, 30},
               {"Screen", "WideAndLong", "SCREEN", 1310, 30},
               {"File", "Landscape", "FILE", 131, 55},
               {"File", "WideAndLong", "FILE", 1310, 55}};
  for (const auto& c : cases) {
    Dialog(c.dest, c.page, "/tmp/a/", "HULL");
    ASSERT_EQ(Run("Set+Pri+Acc"), 0) << c.dest << " " << c.page;
    EXPECT_EQ(Named("SCREEN").width, c.width) << c.page;
    EXPECT_EQ(Named("SCREEN").pageLength, 30);
    EXPECT_EQ(Named(c.device).width, c.width) << c.page;
    EXPECT_EQ(Named(c.device).pageLength, c.lines) << c.dest;
    EXPECT_EQ(print::S().selected, NumberOf(c.device));
  }
}

// The accept stores destination and page length before it reaches the prefix, and the name after
// it. The number in "Prfx" gives an error there, so "DECK" is never stored and the recorded print
// device stays the same.
TEST_F(PrintSetTest, AnUnreadablePrefixEndsTheAcceptBeforeTheName) {
  // The prefix item holds a number where a text is expected.
  Alt("Dest", "File");
  Alt("Page", "Landscape");
  Int("Pline", 55);
  Int("Nline", 30);
  Int("Prfx", 5);
  Txt("Name", "DECK");
  // Name and device are read before the run, so the test does not depend on what the defaults are.
  const std::string name = TKey("FIL PRT NAME");
  const int32_t open = IKey("FIL PRT STAT");
  EXPECT_EQ(Run("Set+Pri+Acc"), 1);
  EXPECT_EQ(TKey("FIL PRT NAME"), name);
  EXPECT_EQ(IKey("FIL PRT STAT"), open);
  // The steps before it keep what they stored.
  EXPECT_EQ(IKey("PRINT DESTIN"), 2);
  EXPECT_EQ(IKey("PRINT PAG-HE"), 55);
}

// The dialog is filled with other values first, 55 and 30 lines among them, so each item must be
// overwritten. Destination 3 shows as "Csv File" and orientation 3 as "WideAndLong"; 60 and 24 are
// the default line counts.
TEST_F(PrintSetTest, ShowsTheStoredPrintSettings) {
  HBCHIC("PRINT DESTIN", 3);
  HBCHIC("PRINT ORIENT", 3);
  Dialog("Screen", "Portrait", "", "");
  ASSERT_EQ(Run("Set+Pri+Upd"), 0);
  EXPECT_EQ(GetAlt("Dest"), "Csv File");
  EXPECT_EQ(GetAlt("Page"), "WideAndLong");
  EXPECT_EQ(GetInt("Pline"), 60);
  EXPECT_EQ(GetInt("Nline"), 24);
  EXPECT_EQ(GetTxt("Name"), TKey("FIL PRT NAME"));
}

}  // namespace
}  // namespace korvel::settest

namespace korvel::settest {
namespace {

// HBRCBK registers the callback under its name. The address found must be of kind 1, the form
// called with an action text and a pointer to the status. The mark starts at 0 while its key says
// -1, so the -1 at the end proves that the call by name really ran the update.
TEST_F(SetTest, RegisteredAndCalledByName) {
  ResetCallByNameState();
  HBRCBK();
  const RoutineAddress routine = RtnGetAddress("HBCSET");
  ASSERT_TRUE(std::holds_alternative<Kind1Routine>(routine));
  EXPECT_EQ(RtnGetKind(routine), 1);
  HBCHIC("VLD SET TITLE", -1);
  WxAiPutValidate("Title", 0);
  int status = 99;
  RtnCallByName("HBCSET", "Set+Upd", &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(WxAiGetValidate("Title"), -1);
  // Empties the registry again so that the names registered here do not reach other tests.
  ResetCallByNameState();
}

}  // namespace
}  // namespace korvel::settest
