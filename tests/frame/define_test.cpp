// The DEFINE callback of the frame-structure module driven through the
// interface's data buffer: update fills the items from the settings store,
// accept writes them back after its checks.
#include <cmath>
#include <string>
#include <variant>
#include <vector>

#include "frame/define.h"
#include "frame/rundefs.h"
#include "tests/frame/frame_fixture.h"
#include "ui/xs.h"

namespace korvel::frametest {
namespace {

// Checks the conversions between the settings store and the dialog items in both directions:
// integer codes to texts, radians to degrees, and control words to their displayed form. The usual
// path defines a setting, clears the item buffer, calls the update, changes one item and calls the
// accept, then reads the setting again. The update comes first because an accept reads the
// dialog's other items too and may fail when they are missing. YCSDEF also keeps state between
// calls, which the fixture resets around each test.
constexpr float kPi = 3.1415927f;

class DefineTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    // The callback remembers things such as the count of phase angles from one call to the next;
    // without this reset a test would start from what an earlier one left.
    ResetYcsdefState();
    YxSavedTimeSeries() = YxTimeSeries{};
    CommonData();
    XSRSET();
  }
  void TearDown() override {
    ResetYcsdefState();
    FrameTest::TearDown();
  }
  static int Call(std::string_view action) {
    int status = -9;
    YCSDEF(action, status);
    return status;
  }
  static void DefInt(std::string_view key, int32_t v) {
    int ierr = 0;
    HBDFIC(key, v, "RESET", ierr);
    // A failed assertion ends this helper but not the calling test, so the key is printed to show
    // which definition failed.
    ASSERT_EQ(ierr, 0) << key;
  }
  static void DefReal(std::string_view key, float v) {
    int ierr = 0;
    HBDFRC(key, v, "RESET", ierr);
    ASSERT_EQ(ierr, 0) << key;
  }
  static void DefText(std::string_view key, std::string_view v) {
    int ierr = 0;
    HBDFTC(key, v, "RESET", ierr);
    ASSERT_EQ(ierr, 0) << key;
  }
  static int32_t Int(std::string_view key) {
    // -999 is expected by no test, so a key that cannot be read does not pass for a stored 0.
    int32_t v = -999;
    HBGEIC(key, v);
    return v;
  }
  static float Real(std::string_view key) {
    float v = -999.0f;
    HBGERC(key, v);
    return v;
  }
  static std::string Text(std::string_view key) {
    Chars<80> v;
    HBGETC(key, v.span());
    return v.str();
  }
  static std::vector<float> Array(std::string_view key) {
    std::vector<float> v(60, 0.0f);
    int n = 60, ierr = 0;
    HBGERA(key, 60, 1, n, v, ierr);
    // n goes in as the room for 60 values and comes back as the number held. Clamping it at 0
    // matters because a negative count cast to size_t would ask for an enormous vector.
    v.resize(static_cast<std::size_t>(std::max(n, 0)));
    return v;
  }
  static std::string Item(std::string_view item) {
    Chars<80> v;
    int st = 0;
    XSGTXT(item, v.span(), st);
    return v.str();
  }
  static float ItemReal(std::string_view item) {
    float v = -999.0f;
    int st = 0;
    XSGREA(item, v, st);
    return v;
  }
  static void Put(std::string_view item, std::string_view text) {
    int st = 0;
    XSPTXT(item, text, st);
  }
  static void PutReal(std::string_view item, float v) {
    int st = 0;
    XSPREA(item, v, st);
  }
  static void PutInt(std::string_view item, int32_t v) {
    int st = 0;
    XSPINT(item, v, st);
  }
  // An empty vector is a valid argument: it puts a list of no values, which is how the refused
  // phase list is produced.
  static void PutReals(std::string_view item, std::vector<float> v) {
    int st = 0, n = 0;
    XSPRVC(item, v, static_cast<int>(v.size()), n, st);
  }
  static std::vector<std::string> AllLines() { return FrameTest::AllLines(); }
};

// One setting of each dialog: the stored integer, the text the update
// shows, the text the user chooses and the integer the accept stores.
struct ChoiceCase {
  const char* dialog;
  const char* key;
  const char* item;
  int32_t stored;
  const char* shown;
  const char* chosen;
  int32_t accepted;
};

TEST_F(DefineTest, EveryChoiceIsShownAndStoredByItsTable) {
  // Some rows use values outside the dialog's table on purpose. A stored 5 for ElClass still shows
  // "ON" and a stored 9 for CvMise shows "ONLY"; a text that is no regular choice, such as
  // "CANXYZ", still stores a code, here 1.
  const ChoiceCase cases[] = {
      {"Def+MPm", "ELAST CAPA ONLY", "ElClass", 5, "ON", "ON", 1},
      {"Def+MPm", "INCL VMIS CHECK", "CvMise", 9, "ONLY", "OFF", 1},
      {"Def+MPm", "SECT CAPA CHECK", "SectCC", 2, "SHEAR", "Combined", 3},
      {"Def+MPm", "CALC HYDRO METHOD", "CalcM", 0, "A", "B", 1},
      {"Def+MPm", "STABIL CAP CHECK", "StabCC", 7, "AUTO", "ON", 0},
      {"Def+BSp", "BEAM SPLIT STUCT", "BspStru", 1, "CAN REINFORCED", "CANXYZ", 1},
      {"Def+BSp", "BEAM SPLIT SECTION", "BspSct", 0, "ALL", "PIPE ONLY", 1},
      {"Def+LYC", "LRFD USE FC", "CmpStre", 1, "CRITICAL", "YIELD", 0},
      {"Def+LYC", "LRFD SCT H2", "SectH2", 0, "EXCLUDE", "INCLUDE", 1},
      {"Def+HEOL", "EXTREME FIBRE", "ExtrLoc", 2, "OFF", "ON", 1},
      {"Def+PSl", "SCF INFLUENCE METHOD", "IFMethod", 1, "B", "A", 2},
      {"Def+PSl", "RING STIFF EFF", "RNGLim", 4, "Neglect", "Limits", 1},
      {"Def+FaPa", "SN THICKNESS EFFECT", "ThkEffe", 0, "Default", "Optional", 1},
      {"Def+LNC", "LOAD NAME CONV", "NamCon", 2, "Result Case Name", "External Result Id", 3},
      {"Def+RNS", "NAMED SET READ", "RNamSet", 7, "ALL", "JOINTS ONLY", 1},
      {"Def+Pre+Str", "STRESS TABLE COM", "Comp", 3, "MaxTension", "MaxCompression", 4},
      {"Def+Pre+Prt", "PUNCH CHK DATA", "PunDat", 1, "BRIEF", "FULL", 0},
      {"Def+Pre+Prt", "PRINT ALTERNATIVE", "PrtSimp", 1, "On", "Off", 1},  // accept compares "OFF"
      {"Def+Pre+Res", "SUPPORT REACTION PRINT", "SupRea", 1, "Jointwise", "Loadxyz", 0},
      {"Def+Pre+Res", "RESULT DISPL PRES", "DisPre", 1, "Maxcomp", "Total", 2},
      {"Def+MRe+Opt", "MEMBER RED RESTORE", "AssSec", 0, "On", "Off", 1},
      {"Def+MRe+Opt", "MEMBER REDESIGN", "RedMod", 1, "On", "Off", 0},
      {"Def+Pre+For", "RESULT FORCE SEARCH", "SeaOpt", 4, "Max and Min", "Envelop", 5},
      {"Def+Pre+For", "RESULT FORCE COMP", "ForCom", 3, "QZ", "MY", 5},
      {"Def+Pre+Rea", "REACTION FORCE COMP", "RForCom", 6, "MZ", "FY", 2},
      {"Def+Pre+Rea", "REACTION FORCE SEARCH", "RSeaOpt", 0, "Maximum", "Minimum", 2},
      {"Def+Pre+CCP", "LOADCASE NAME", "Lc_Nam", 1, "On", "ON", 1},
      {"Def+Pre+CCP", "COLCOD LEGEND", "Legend", 2, "LOWER LEFT", "UPPER LEFT", 1},
  };
  for (const ChoiceCase& c : cases) {
    SCOPED_TRACE(std::string(c.dialog) + " " + c.key);
    // The code is defined before the update so that the shown text comes from it. For most rows
    // the accepted code differs from the stored one, so an accept that wrote nothing would be
    // noticed.
    DefInt(c.key, c.stored);
    XSRSET();
    Call(std::string(c.dialog) + "+Upd");
    EXPECT_EQ(Item(c.item), c.shown);
    // Only this item is replaced; the accept finds the dialog's other items as the update left
    // them.
    Put(c.item, c.chosen);
    Call(std::string(c.dialog) + "+Acc");
    EXPECT_EQ(Int(c.key), c.accepted);
  }
}

// Every other dialog served by patterns alone: the update puts every item,
// so an accept straight after it reads them all and returns STATUS 0.
TEST_F(DefineTest, AnUpdateThenAnAcceptOfEachDialogSucceedsAndStores) {
  DefReal("CONE FAB TOLER", 0.005f);
  DefInt("SECTION OVERWRITE", 0);
  DefInt("ECCENTRICITY USED", 1);
  DefInt("DAMAGE FACTORS OPTION", 3);
  DefReal("MEMBER RED TARGET", 0.8f);
  DefInt("DIAGRAM SPLIT", 4);
  for (const char* code :
       {"Def+CPm",     "Def+MPm",     "Def+BSp",     "Def+LYC",     "Def+HEOL",    "Def+PSl",     "Def+FaPa",
        "Def+LNC",     "Def+RNS",     "Def+Sov",     "Def+GVR",     "Def+JTV",     "Def+RCO",     "Def+PBS",
        "Def+Ecc",     "Def+FSF",     "Def+RFL",     "Def+Pre+Str", "Def+Pre+Prt", "Def+Pre+Res", "Def+MRe+Opt",
        "Def+Pre+For", "Def+Pre+Rea", "Def+Pre+CCP", "Def+JPm",     "Def+Def"}) {
    SCOPED_TRACE(code);
    // Clearing the buffer for each dialog means that the accept can succeed only on items that
    // this dialog's own update has put.
    XSRSET();
    EXPECT_EQ(Call(std::string(code) + "+Upd"), 0);
    // This dialog refuses an empty list of phase angles and none has been stored in this test, so
    // one angle is typed in.
    if (std::string(code) == "Def+Def") PutReals("Phi", {0.0f});
    EXPECT_EQ(Call(std::string(code) + "+Acc"), 0);
  }
  EXPECT_FLOAT_EQ(Real("CONE FAB TOLER"), 0.005f);
  EXPECT_EQ(Int("ECCENTRICITY USED"), 1);
  // The setting began as 3, is shown as a switch that is on, and comes back as 1, so a round trip
  // does not keep the original number.
  EXPECT_EQ(Int("DAMAGE FACTORS OPTION"), 1) << "a switch stores 1 for any true";
  EXPECT_FLOAT_EQ(Real("MEMBER RED TARGET"), 0.8f);
  EXPECT_EQ(Int("DIAGRAM SPLIT"), 4);
  // A switch set in the dialog.
  XSRSET();
  PutInt("SOve", 1);
  EXPECT_EQ(Call("Def+Sov+Acc"), 0);
  EXPECT_EQ(Int("SECTION OVERWRITE"), 1);
}

TEST_F(DefineTest, IllegalCodesAreRefusedWithTheirMessage) {
  // The codes cover a missing last part, a wrong letter case, a trailing plus sign, a dialog that
  // is served for accept but not for update, and plain nonsense.
  for (const char* code : {"Def+Def", "def+Def+Upd", "Def+Def+Upd+", "Def+Pri+Upd", "Nonsense"}) {
    IssuedMessages().clear();
    EXPECT_EQ(Call(code), 1) << code;
    // Exactly one message is required, and the fatal check also protects the indexing by 0 that
    // follows.
    ASSERT_EQ(IssuedMessages().size(), 1u) << code;
    EXPECT_EQ(AllLines()[0], std::string("Callback to S/R YCSDEF is illegal. Action code : ") + code);
    EXPECT_EQ(IssuedMessages()[0].severity, 2) << "issued as an error";
  }
  // Codes handed on by their first seven characters do nothing else.
  IssuedMessages().clear();
  EXPECT_EQ(Call("Def+THD+Hlp"), 0);
  EXPECT_EQ(Call("Def+FETxx"), 0);
  EXPECT_TRUE(IssuedMessages().empty());
}

TEST_F(DefineTest, PhaseAnglesAreSortedThinnedAndStoredInRadians) {
  struct Case {
    std::vector<float> typed, stored;
  };
  // 15.005 lies 0.005 degrees from 15 and is dropped, whereas angles 0.02 degrees apart are kept.
  // The first list also arrives unsorted, with 30 before 15.
  const Case cases[] = {
      {{30.0f, 15.0f, 15.005f, 45.0f}, {15.0f, 30.0f, 45.0f}},
      {{10.0f, 10.02f, 10.04f}, {10.0f, 10.02f, 10.04f}},
      {{90.0f}, {90.0f}},
  };
  std::vector<float> defaults;
  // The defaults lie 15 degrees apart in radians: k = 1 gives 2 pi / 24 = 0.2618, and k = 23 gives
  // 345 degrees.
  for (int k = 0; k < 24; ++k) defaults.push_back(static_cast<float>(k) * 2.0f * kPi / 24.0f);
  for (const Case& c : cases) {
    // A fresh program run each time (kept count 0) over the 24 defaults:
    // the old list goes whatever the count, no stale angle stays.
    ResetYcsdefState();
    HBKYRA("PHASE ANGLES");
    int ierr = 0;
    HBPURA("PHASE ANGLES", 24, defaults, 1, ierr);
    XSRSET();
    PutReals("Phi", c.typed);
    Call("Def+Def+Acc");
    const std::vector<float> got = Array("PHASE ANGLES");
    // The size must match before the loop indexes the expected values. It also shows that the list
    // has shrunk from 24 angles to the 3 or 1 that are expected.
    ASSERT_EQ(got.size(), c.stored.size());
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.stored[i] * kPi / 180.0f, 1e-6f);
  }
  // The update shows them in degrees.
  XSRSET();
  EXPECT_EQ(Call("Def+Def+Upd"), 0);
  std::vector<float> shown(50);
  int n = 0, st = 0;
  XSGRVC("Phi", shown, 50, n, st);
  // One angle remains because the last case of the loop stored 90 degrees alone.
  ASSERT_EQ(n, 1);
  EXPECT_NEAR(shown[0], 90.0f, 1e-4f);
}

TEST_F(DefineTest, AnEmptyPhaseListIsRefusedAndKeepsTheAngles) {
  int ierr = 0;
  const std::vector<float> two{0.0f, 1.0f};
  HBPURA("PHASE ANGLES", 2, two, 1, ierr);
  XSRSET();
  Call("Def+Def+Upd");
  // The update has filled the dialog, so replacing the two shown angles with an empty list leaves
  // that list as the reason for the refusal.
  PutReals("Phi", {});
  IssuedMessages().clear();
  EXPECT_EQ(Call("Def+Def+Acc"), 1);
  EXPECT_EQ(Array("PHASE ANGLES"), two);
  ASSERT_FALSE(AllLines().empty());
  EXPECT_EQ(AllLines().back(), "No phase angles given. The phase angles are not changed.");
}

TEST_F(DefineTest, BraceToleranceAndGapControlAreConverted) {
  // 0.2617994 radians are 15 degrees, the value the item must show.
  DefReal("BRACE TOLERANCE", 0.2617994f);
  DefText("MIN. GAP CONTROL", "NONE");
  XSRSET();
  Call("Def+Def+Upd");
  EXPECT_NEAR(ItemReal("Ang"), 15.0f, 1e-4f);
  PutReal("Ang", 30.0f);
  // Without an angle the accept would refuse the phase list, and this test has stored none.
  PutReals("Phi", {0.0f});
  Call("Def+Def+Acc");
  EXPECT_NEAR(Real("BRACE TOLERANCE"), 30.0f * kPi / 180.0f, 1e-6f);

  Call("Def+JPm+Upd");
  EXPECT_EQ(Item("GMROpt"), "None");
  Put("GMROpt", "auto");
  EXPECT_EQ(Call("Def+JPm+Acc"), 0);
  // The word changes form on each way: "NONE" is shown as "None", and a typed "auto" is stored as
  // "AUTO".
  EXPECT_EQ(Text("MIN. GAP CONTROL"), "AUTO");
  // Without the item the control word is kept and the accept fails.
  XSRSET();
  EXPECT_EQ(Call("Def+JPm+Acc"), 1);
  EXPECT_EQ(Text("MIN. GAP CONTROL"), "AUTO");
}

TEST_F(DefineTest, AnUpdateOfAMissingKeyShowsZero) {
  // No key of the stress concentration dialog exists: every item shows 0
  // or the text of 0, never a value left over from another dialog.
  DefReal("CONE FAB TOLER", 7.5f);
  XSRSET();
  // This update reads the 7.5 first, so a value carried over from one read to the next would
  // appear in the items of the second dialog.
  Call("Def+CPm+Upd");
  Call("Def+PSl+Upd");
  EXPECT_EQ(ItemReal("ActBF"), 0.0f);
  EXPECT_EQ(ItemReal("CBSBOS"), 0.0f);
  EXPECT_EQ(Item("SCFLim"), "Actual");
}

TEST_F(DefineTest, TheUnitsAreShownAndSaidToBeNotImplemented) {
  XSRSET();
  Put("Length", "m");
  Put("Force", "kN");
  Put("Temp", "C");
  IssuedMessages().clear();
  // The status is 0 even though the last message says the action is not implemented, so a caller
  // cannot tell from the status alone.
  EXPECT_EQ(Call("Def+Uni+Acc"), 0);
  EXPECT_EQ(AllLines(),
            (std::vector<std::string>{"Length unit      :  m", "Force unit       :  kN", "Temperature unit :  C",
                                      "Callback to S/R YCSDEF is not implemented. Action code : Def+Uni+Acc"}));
  XSRSET();
  PutReal("Min", 1.0f);
  // The status reflects the last item read: with Min alone it is 0, with Max alone it is 1.
  EXPECT_EQ(Call("Def+Pri+Acc"), 0) << "its last get succeeds";
  XSRSET();
  PutReal("Max", 1.0f);
  EXPECT_EQ(Call("Def+Pri+Acc"), 1) << "its last get fails";
}

TEST_F(DefineTest, TheTimeHistoryFileTakesItsFirstNameFromTheResultsFile) {
  static bool toFile = false;
  YxBindRunSwitches([](std::string_view item) -> bool* { return item == "THToFile" ? &toFile : nullptr; });
  // The store makes these keys itself; a test sets them.
  auto text = [](std::string_view key, std::string_view value) {
    int ierr = 0;
    // Changing needs an existing key and defining a new one, so the helper asks first and works
    // whether or not the store already has the key.
    if (HBEXKY("TC", key)) {
      HBCHTC(key, value);
    } else {
      HBDFTC(key, value, "RESET", ierr);
    }
  };
  if (HBEXKY("IC", "FIL THD FRST")) {
    // With 0 here the update fills in the blank file name itself, and it leaves 1 behind, as
    // checked below.
    HBCHIC("FIL THD FRST", 0);
  } else {
    DefInt("FIL THD FRST", 0);
  }
  text("FIL RIF PRFX", "/data/");
  text("FIL RIF NAME", "R1JACKET");
  text("FIL THD PRFX", " ");
  text("FIL THD NAME", " ");
  text("FIL THD EXT1", "VKB Direct Access");
  text("FIL THD EXT2", "XML Formatted");
  XSRSET();
  EXPECT_EQ(Call("Def+THD+Upd"), 0);
  EXPECT_EQ(Item("THToFile"), "Off");
  // The first letter of the results name is exchanged, R1JACKET to F1JACKET, and the prefix is
  // copied unchanged.
  EXPECT_EQ(Item("Name"), "F1JACKET");
  EXPECT_EQ(Item("Prefix"), "/data/");
  EXPECT_EQ(Item("Format2"), "XML Formatted");
  EXPECT_EQ(Int("FIL THD FRST"), 1);
  // Accepted with the file switched on; a missing second format is forgiven.
  XSRSET();
  Put("THToFile", "On");
  Put("Prefix", "/out/");
  Put("Name", "TH");
  Put("Format1", "XML Formatted");
  EXPECT_EQ(Call("Def+THD+Acc"), 0);
  EXPECT_TRUE(toFile);
  EXPECT_EQ(Text("FIL THD NAME"), "TH");
  // Format2 was not put after the buffer was cleared, so the earlier "XML Formatted" is replaced
  // by a blank text while the status stays 0.
  EXPECT_EQ(Text("FIL THD EXT2"), "");
  // The buffer is not cleared here, so the second accept reads the same prefix, name and format
  // and differs only in the switch.
  Put("THToFile", "Off");
  EXPECT_EQ(Call("Def+THD+Acc"), 0);
  EXPECT_FALSE(toFile);
  // The binding is removed so that later tests do not act on this test's switch.
  YxBindRunSwitches(nullptr);
}

}  // namespace
}  // namespace korvel::frametest
