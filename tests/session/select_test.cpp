// SELECT ELEMENTS and the current selection on a model transferred from the
// strip fixture (99 shells numbered 1..99 along x, the solid 100, the set
// FIRST5): the options and operations, the count and its message, named
// sets, the refused intersection, complement sets, and the resolution of
// the current or a named selection for iteration.
#include "session/select.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/state/reset.h"
#include "frame/selection.h"
#include "qb/src/objset.h"
#include "qb/src/store.h"
#include "session/tables.h"
#include "session/transfer_model.h"
#include "tests/frame/frame_fixture.h"
#include "tests/session/strip_fixture.h"
#include "tests/session/transfer_directory.h"
#include "tests/support/results_open.h"
#include "tests/support/test_files.h"
#include "ui/xs.h"

namespace korvel::frametest {
namespace {

using Names = std::vector<std::string>;

void Text(std::string_view key, std::string_view value) {
  int s = 0;
  XSPTXT(key, value, s);
}
void Int(std::string_view key, int32_t value) {
  int s = 0;
  XSPINT(key, value, s);
}
void Real(std::string_view key, float value) {
  int s = 0;
  XSPREA(key, value, s);
}

std::string Left(const std::string& name) { return name.substr(std::min(name.find_first_not_of(' '), name.size())); }

class SelectTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    ResetKvModelState();
    ResetKvSelectState();
    XSRSET();
    OpenStripModel("");
  }
  // A new model over a results file of the strip fixture, transferred;
  // SUFFIX tells the results files of two models of one test apart.
  void OpenStripModel(const std::string& suffix) {
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name() + suffix;
    file_.Open(selecttest::StripFixture(), RunFolderText() + name + ".VKB", RunFolderText() + name + ".prt");
    CommonData();
    int ierr = 0;
    HBDFIC("ELEMENTS SO FAR", 0, "RESET", ierr);
    DefineSuperelementDirectory();
    if (::testing::Test::HasFatalFailure()) return;
    int status = 0;
    for (void (*step)(int&) : {KVCMAT, KVCJNT, YXSPOS, KVCMEM, KVCSET}) {
      step(status);
      ASSERT_EQ(status, 0);
    }
    IssuedMessages().clear();
  }
  void TearDown() override {
    file_.Close();
    ResetKvSelectState();
    ResetKvModelState();
    XSRSET();
    FrameTest::TearDown();
  }

  // An accept of the Select dialog (ACTION as the interface builds it)
  // with OPTION; the other dialog values are put before.
  static int Accept(std::string_view option, std::string_view action = "Sel+Sel+Sel+Include+Acc") {
    Text("MemOpt", option);
    int status = -9;
    KVSELE(action, status);
    return status;
  }
  static int Group(int first, int last, int step, std::string_view action = "Sel+Sel+Sel+Include+Acc") {
    Int("FirstM", first);
    Int("LastM", last);
    Int("StepM", step);
    return Accept("Group", action);
  }

  // The elements KVESEL delivers for NAME, by name (left-adjusted), in the
  // order delivered; IEL is checked against EXPECTED.
  static Names Delivered(std::string_view name = " ", int expected = 0) {
    int iel = -9;
    KVESEL(name, iel);
    EXPECT_TRUE(iel == expected || (expected > 0 && iel > 0)) << name << " gave " << iel;
    Names out;
    if (iel < 0) return out;
    const Field nam = Id("MEM.NAM");
    for (int k = 0; k < 1000; ++k) {
      int iadr = JNOADR;
      YSMKEY(iadr);
      if (iadr == JNOADR) break;
      Chars<8> text;
      int n = 8;
      QBFC1(JGET, nam.tab, iadr, nam.fld, text.span(), n);
      out.push_back(Left(std::string(text.view())));
    }
    YSMREL();
    return out;
  }
  static Names Numbers(std::initializer_list<int> numbers) {
    Names out;
    for (int n : numbers) out.push_back(std::to_string(n));
    return out;
  }
  static int SoFar() {
    int32_t v = -1;
    HBGEIC("ELEMENTS SO FAR", v);
    return v;
  }
  static std::vector<std::string> AllLinesOf(int severity) {
    std::vector<std::string> out;
    for (const auto& m : IssuedMessages()) {
      if (m.severity == severity) out.insert(out.end(), m.lines.begin(), m.lines.end());
    }
    return out;
  }

  OpenResultsFile file_;
};

TEST_F(SelectTest, GroupIsCountedAndReportedForTheDefaultSelection) {
  struct Case {
    int first, last, step, count;
  } cases[] = {
      {1, 4, 1, 4},    {1, 9, 4, 3},  // 1, 5, 9
      {10, 1, 1, 0},                  // no candidate
      {95, 120, 1, 6},                // 95..100; missing numbers are skipped
      {1, 100, 0, 0},                 // a step below 1 selects nothing (and does not loop)
  };
  for (const Case& c : cases) {
    IssuedMessages().clear();
    EXPECT_EQ(Group(c.first, c.last, c.step, "Sel+Sel+Sel+Only+Acc"), 0);
    const std::string dots(14, '.');
    EXPECT_EQ(AllLines(), (Names{"Number of Elements in DEFAULT selection" + dots + ": " + std::to_string(c.count)}))
        << c.first << ".." << c.last;
    EXPECT_EQ(SoFar(), c.count);
  }
  Group(1, 4, 1, "Sel+Sel+Sel+Only+Acc");
  // The accepted set is the current selection, delivered in name order.
  EXPECT_EQ(Delivered(), Numbers({1, 2, 3, 4}));
  // Right-adjusted names sort as numbers.
  Group(8, 11, 1, "Sel+Sel+Sel+Only+Acc");
  EXPECT_EQ(Delivered(), Numbers({8, 9, 10, 11}));
}

TEST_F(SelectTest, OperationsOnTheEditedSet) {
  Group(1, 4, 1, "Sel+Sel+Sel+Only+Acc");
  Text("Element", "7");
  EXPECT_EQ(Accept("Element", "Sel+Sel+Sel+Include+Acc"), 0);
  Text("Element", "2");
  EXPECT_EQ(Accept("Element", "Sel+Sel+Sel+Exclude+Acc"), 0);
  EXPECT_EQ(Delivered(), Numbers({1, 3, 4, 7}));
  // A code without an operation keeps the last one (Exclude).
  Text("Element", "3");
  EXPECT_EQ(Accept("Element", "Sel+Sel+Sel+Acc"), 0);
  EXPECT_EQ(Delivered(), Numbers({1, 4, 7}));

  // Only with Current recounts without change; Exclude with Current empties.
  IssuedMessages().clear();
  EXPECT_EQ(Accept("Current", "Sel+Sel+Sel+Only+Acc"), 0);
  EXPECT_EQ(AllLines().back(), "Number of Elements in DEFAULT selection..............: 3");
  EXPECT_EQ(Accept("Current", "Sel+Sel+Sel+Exclude+Acc"), 0);
  EXPECT_EQ(SoFar(), 0);
  EXPECT_TRUE(Delivered().empty());

  // All takes every element; Only with another option empties first.
  EXPECT_EQ(Accept("All", "Sel+Sel+Sel+Include+Acc"), 0);
  EXPECT_EQ(SoFar(), 100);
  Text("Element", "100");
  EXPECT_EQ(Accept("Element", "Sel+Sel+Sel+Only+Acc"), 0);
  EXPECT_EQ(Delivered(), Numbers({100}));

  // An unknown element is refused; what was selected stays.
  IssuedMessages().clear();
  Text("Element", "4711");
  EXPECT_EQ(Accept("Element", "Sel+Sel+Sel+Include+Acc"), 1);
  EXPECT_EQ(AllLinesOf(1), (Names{"Element 4711 does not exist."}));
  EXPECT_EQ(Delivered(), Numbers({100}));
}

TEST_F(SelectTest, FirstIncludeFromAnAssignDialogReplacesTheSet) {
  Group(1, 4, 1, "Sel+Sel+Sel+Only+Acc");
  Text("Element", "9");
  Int("FirstSelectn", 1);
  EXPECT_EQ(Accept("Element", "Ass+Fat+Sel+Include+Acc"), 0);
  EXPECT_EQ(Delivered(), Numbers({9}));
  Text("Element", "8");
  Int("FirstSelectn", 0);
  EXPECT_EQ(Accept("Element", "Ass+Fat+Sel+Include+Acc"), 0);
  EXPECT_EQ(Delivered(), Numbers({8, 9}));
  // From the Select menu the first Include adds, and nothing is said.
  IssuedMessages().clear();
  Text("Element", "7");
  Int("FirstSelectn", 1);
  EXPECT_EQ(Accept("Element", "Sel+Sel+Sel+Include+Acc"), 0);
  EXPECT_EQ(Delivered(), Numbers({7, 8, 9}));
  Text("Element", "6");
  EXPECT_EQ(Accept("Element", "Ass+Fat+Sel+Exclude+Acc"), 0);
  EXPECT_TRUE(AllLinesOf(0).size() == 1u) << "only the Select menu's accept reports the count";
}

TEST_F(SelectTest, NamedSetsAreJoinedSubtractedAndListedWithoutDefault) {
  Text("SetNam", "MYSET");
  Text("SelNam", "FIRST5");
  EXPECT_EQ(Accept("Set", "Sel+Set+Sel+Include+Acc"), 0);
  EXPECT_EQ(Delivered(), Numbers({1, 2, 3, 4, 5}));
  Group(4, 6, 1, "Sel+Set+Sel+Include+Acc");
  EXPECT_EQ(Delivered(), Numbers({1, 2, 3, 4, 5, 6}));
  Text("Element", "FIRST5");
  EXPECT_EQ(Accept("Element", "Sel+Set+Sel+Exclude+Acc"), 0);
  EXPECT_EQ(Delivered(), Numbers({6}));
  EXPECT_EQ(Delivered("MYSET"), Numbers({6}));
  // A DEFAULT set exists too, but is never listed.
  Group(1, 1, 1);
  XSRSET();  // the interface hands the fill a buffer of its own
  int status = -9;
  KVSELE("Mem+Fil", status);
  EXPECT_EQ(status, 0);
  std::string listed(24, ' ');
  int32_t n = 0;
  int xs = 0;
  XSGTVC("ElementSet", listed, 3, n, xs, 8);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(listed.substr(0, 16), "  FIRST5   MYSET");

  struct Refusal {
    std::string option, setName, selName, line;
  } refusals[] = {
      {"Set", "MYSET", "MYSET", "Selection Name and Set Name are identical: MYSET"},
      {"Set", "MYSET", "NOSET", "Set NOSET does not exist."},
      {"Element", "MYSET", "", "Element NOSET does not exist."},
  };
  for (const Refusal& r : refusals) {
    IssuedMessages().clear();
    Text("SetNam", r.setName);
    Text("SelNam", r.selName);
    Text("Element", "NOSET");
    EXPECT_EQ(Accept(r.option, "Sel+Set+Sel+Include+Acc"), 1) << r.line;
    EXPECT_EQ(AllLinesOf(1), (Names{r.line}));
    EXPECT_EQ(Delivered("MYSET"), Numbers({6}));
  }
  // Only of a set with itself is refused before the set is emptied.
  Text("SelNam", "MYSET");
  EXPECT_EQ(Accept("Set", "Sel+Set+Sel+Only+Acc"), 1);
  EXPECT_EQ(Delivered("MYSET"), Numbers({6}));
}

// The intersection is refused as user input, whatever the option: the
// program goes on and the set is unchanged.
TEST_F(SelectTest, IntersectionIsRefusedWithoutStoppingTheProgram) {
  Group(3, 8, 1, "Sel+Sel+Sel+Only+Acc");
  for (const char* option : {"Set", "Element"}) {
    IssuedMessages().clear();
    Text("SelNam", "FIRST5");
    Text("Element", "FIRST5");
    EXPECT_EQ(Accept(option, "Sel+Sel+Sel+Intersect+Acc"), 1) << option;
    EXPECT_EQ(AllLinesOf(1), (Names{"Set intersection not implemented"}));
    EXPECT_EQ(IssuedMessages().front().severity, 1);
    EXPECT_EQ(Delivered(), Numbers({3, 4, 5, 6, 7, 8}));
  }
  EXPECT_EQ(Group(1, 100, 1, "Sel+Sel+Sel+Intersect+Acc"), 1);
  EXPECT_EQ(Delivered(), Numbers({3, 4, 5, 6, 7, 8}));
  // Refused before a new set is made: the name stays unknown.
  Text("SetNam", "NEWSET");
  Text("SelNam", "FIRST5");
  EXPECT_EQ(Accept("Set", "Sel+Set+Sel+Intersect+Acc"), 1);
  EXPECT_EQ(Delivered("NEWSET", -1), Names{});
}

// The program opens another model: the selection made in the first is not
// carried into the second, where its set would name a record of the first.
TEST_F(SelectTest, AnotherModelStartsWithNothingOfTheFirst) {
  ASSERT_EQ(Group(3, 8, 1, "Sel+Sel+Sel+Only+Acc"), 0);
  ASSERT_EQ(Delivered(), Numbers({3, 4, 5, 6, 7, 8}));
  file_.Close();
  Close();
  ResetModelState();
  OpenStripModel("B");
  // No selection in the new model: every element, not the first model's set.
  EXPECT_EQ(Delivered().size(), 100u);
  EXPECT_EQ(Group(1, 2, 1, "Sel+Sel+Sel+Include+Acc"), 0);
  EXPECT_EQ(Delivered(), Numbers({1, 2}));
}

// A set kept as the complement of its objects counts the results file's
// element records less its objects.
TEST_F(SelectTest, ComplementSetCountsTheElementRecordsLessItsObjects) {
  const int set = AddSet("    MOST", "MEM.NAM", {});
  const Field nam = Id("MEM.NAM");
  DMSALL(set, CurrentDirectory(), 0, nam.tab);
  for (int e = 1; e <= 5; ++e) {
    int pos = 0, iarec = JNOADR;
    QBKCH1(nam.tab, nam.fld, std::string(7, ' ') + std::to_string(e), pos, iarec);
    DMREMO(set, CurrentDirectory(), 0, nam.tab, iarec);
  }
  bool complement = false;
  int objects = 0;
  DMGTYP(set, CurrentDirectory(), 0, nam.tab, complement, objects);
  ASSERT_TRUE(complement);
  ASSERT_EQ(objects, 5);
  Text("SetNam", "MOST");
  EXPECT_EQ(Accept("Current", "Sel+Set+Sel+Only+Acc"), 0);
  EXPECT_EQ(AllLines(), (Names{"Number of Elements in MOST selection" + std::string(4 + 13, '.') + ": 95"}));
  EXPECT_EQ(SoFar(), 95);
  const Names delivered = Delivered();
  ASSERT_EQ(delivered.size(), 95u);
  EXPECT_EQ(delivered.front(), "6");
}

TEST_F(SelectTest, CriteriaThroughTheDialog) {
  // Box bounds are inclusive: x 0..3 holds shells 1 to 3 exactly.
  const std::array<float, 6> box{0, 3, 0, 1, 0, 0};
  const char* keys[] = {"LX", "HX", "LY", "HY", "LZ", "HZ"};
  for (int k = 0; k < 6; ++k) Real(keys[k], box[static_cast<std::size_t>(k)]);
  EXPECT_EQ(Accept("Volume", "Sel+Sel+Sel+Only+Acc"), 0);
  EXPECT_EQ(Delivered(), Numbers({1, 2, 3}));
  Real("HX", 2.999f);
  Accept("Volume", "Sel+Sel+Sel+Only+Acc");
  EXPECT_EQ(Delivered(), Numbers({1, 2}));

  // Three nodes on one line define no plane.
  IssuedMessages().clear();
  Text("Pnt1", "1");
  Text("Pnt2", "2");
  Text("Pnt3", "3");
  Real("PntTol", 0.01f);
  EXPECT_EQ(Accept("Plane", "Sel+Sel+Sel+Only+Acc"), 1);
  EXPECT_EQ(AllLinesOf(1), (Names{"Nodes does Not define a Plane."}));
  // The count step still runs: Only emptied the set first.
  EXPECT_EQ(SoFar(), 0);
  Text("Pnt3", "101");
  EXPECT_EQ(Accept("Plane", "Sel+Sel+Sel+Only+Acc"), 0);
  EXPECT_EQ(SoFar(), 99);  // every shell, not the solid

  // Type names are exact.
  IssuedMessages().clear();
  Text("Typ", "fqus24");
  EXPECT_EQ(Accept("Element Type", "Sel+Sel+Sel+Only+Acc"), 1);
  EXPECT_EQ(AllLinesOf(1), (Names{"Element type fqus24 is not a Korvel element."}));
  Text("Typ", "TETR33");
  EXPECT_EQ(Accept("Element Type", "Sel+Sel+Sel+Only+Acc"), 0);
  EXPECT_EQ(Delivered(), Numbers({100}));

  // The thickness never takes the solid, whose geometry names the same
  // thickness record.
  Real("Thc", 0.02f);
  EXPECT_EQ(Accept("With Thickness", "Sel+Sel+Sel+Only+Acc"), 0);
  EXPECT_EQ(SoFar(), 99);
  EXPECT_EQ(Delivered().back(), "99");

  Text("JntCon", "200");  // top corner of the last shell and of the solid
  EXPECT_EQ(Accept("Connected to Node", "Sel+Sel+Sel+Only+Acc"), 0);
  EXPECT_EQ(Delivered(), Numbers({99, 100}));  // name order: "      99" before "     100"

  // An option that is not offered, and a selection on a display that is
  // not there, are refused before Only empties the set.
  IssuedMessages().clear();
  EXPECT_EQ(Accept("Circle", "Sel+Sel+Sel+Only+Acc"), 1);
  EXPECT_EQ(AllLinesOf(1), (Names{"KVSELE Option not implemented: Circle"}));
  EXPECT_EQ(Delivered(), Numbers({99, 100}));
  for (const char* option : {"Window", "Graphic Pick"}) {
    IssuedMessages().clear();
    EXPECT_EQ(Accept(option, "Sel+Sel+Sel+Only+Acc"), 1) << option;
    EXPECT_EQ(AllLinesOf(1), (Names{"Graphic display must be established."})) << option;
    EXPECT_EQ(Delivered(), Numbers({99, 100})) << option;
  }
  int status = -9;
  KVSELE("Sel+Sel+Sel+Xyz", status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(AllLinesOf(1).back(), "KVSELE Action not implemented: Sel+Sel+Sel+Xyz");
}

TEST_F(SelectTest, CurrentAndNamedSelectionsForIteration) {
  // No set yet: all elements.
  EXPECT_EQ(Delivered().size(), 100u);
  EXPECT_EQ(Delivered("ALL").size(), 100u);
  // One element by name: delivered once.
  EXPECT_EQ(Delivered("42", 1), Numbers({42}));
  EXPECT_EQ(Delivered("FIRST5"), Numbers({1, 2, 3, 4, 5}));
  // The named set stays the current selection.
  EXPECT_EQ(Delivered(" CURRENT"), Numbers({1, 2, 3, 4, 5}));

  IssuedMessages().clear();
  int iel = 0;
  KVESEL("NOSUCH", iel);
  EXPECT_EQ(iel, -1);
  EXPECT_EQ(AllLines(), (Names{"Element NOSUCH does not exist."}));
  IssuedMessages().clear();
  KVESEL(" ", iel);
  EXPECT_EQ(iel, -1);
  EXPECT_EQ(AllLines(), (Names{"A Selection of Elements is not defined."}));
  // A hot-spot run needs no element selection.
  IssuedMessages().clear();
  KvSetRunCheckKind("HOTSPOT");
  KVESEL(" ", iel);
  EXPECT_EQ(iel, 0);
  EXPECT_TRUE(IssuedMessages().empty());
  KvSetRunCheckKind("ELEMENT");

  // A DEFAULT set, once made, is the current selection.
  Group(10, 12, 1);
  YsMemberSlot().set = 0;
  EXPECT_EQ(Delivered(), Numbers({10, 11, 12}));
}

// Opening the Element Set Selection dialog before any set exists leaves the
// selection undefined until a selection is accepted.
TEST_F(SelectTest, PrefillOfTheSetDialogBeforeAnySetLeavesTheSelectionUndefined) {
  int status = -9;
  KVSELE("Sel+Set+Upd", status);
  EXPECT_EQ(status, 0);
  Chars<20> option;
  int xs = 0;
  XSGALT("MemOpt", option.span(), xs);
  EXPECT_EQ(option.trimmed(), "All");
  Chars<8> name;
  XSGTXT("SetNam", name.span(), xs);
  EXPECT_EQ(name.trimmed(), "DEFAULT");
  // The model's extent as the transfer found it.
  float hx = 0, hy = 0, hz = 0;
  XSGREA("HX", hx, xs);
  XSGREA("HY", hy, xs);
  XSGREA("HZ", hz, xs);
  EXPECT_EQ(hx, 99.0f);
  EXPECT_EQ(hy, 1.0f);
  EXPECT_EQ(hz, 1.0f);
  int iel = 0;
  IssuedMessages().clear();
  KVESEL(" ", iel);
  EXPECT_EQ(iel, -1);
  EXPECT_EQ(AllLines(), (Names{"A Selection of Elements is not defined."}));
  // A name entered for an existing set makes it current.
  Text("SetNam", "FIRST5");
  KVSELE("Sel+Set+Nam+Upd", status);
  EXPECT_EQ(SoFar(), 5);
  EXPECT_EQ(Delivered(), Numbers({1, 2, 3, 4, 5}));
}

// Without the model's directory the callback only warns.
class SelectWithoutModelTest : public FrameTest {};

TEST_F(SelectWithoutModelTest, WarnsAndRefuses) {
  CommonData();
  int status = -9;
  KVSELE("Sel+Sel+Sel+Include+Acc", status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(AllLines(),
            (Names{"WARNING - The database containing the VKB file", "data has not been opened. Use commands",
                   "FILE OPEN and FILE TRANSFER to read .VKB file."}));
  EXPECT_EQ(IssuedMessages().front().severity, 2);
}

}  // namespace
}  // namespace korvel::frametest
