// The element selection criteria on a small plate model: four shells in
// the plane z = 0 and one bent out of it, a solid, a frame member (a type
// the program does not handle) and a deleted shell, two materials and the
// nodes' connection lists; for the box and the thickness, the same model
// on a results file.
#include "session/selcrit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "qb/src/store.h"
#include "resfile/records/eltypes.h"
#include "frame/frameview.h"
#include "session/tables.h"
#include "tests/frame/frame_fixture.h"
#include "tests/session/transfer_directory.h"
#include "tests/support/results_open.h"
#include "tests/support/test_files.h"
#include "ui/xs.h"

namespace korvel::frametest {
namespace {

struct Node {
  const char* name;
  float x, y, z;
};

class SelectionCriteriaTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    XSRSET();
    CommonData();
    DefineSuperelementDirectory();
    if (::testing::Test::HasFatalFailure()) return;

    struct Element {
      const char* name;
      int type;
      std::vector<std::string> nodes, mats;
      int key;
    };
    // Named by their external numbers on the results file; the internal
    // number of element 10k is k.
    const std::vector<Element> elements{
        {"101", 24, {"N1", "N2", "N5", "N4"}, {"STEEL", "STEEL", "STEEL"}, 1},
        {"102", 25, {"N2", "N3", "N5"}, {"ALUM"}, 1},
        {"103", 24, {"N2", "N3", "N6", "N5"}, {"STEEL", "STEEL", "STEEL"}, 1},   // N6 is 2 above the plane
        {"104", 15, {"N3", "N7"}, {"STEEL"}, 1},                                 // a frame member
        {"105", 24, {"N1", "N2", "N5", "N4"}, {"STEEL", "STEEL", "STEEL"}, -1},  // deleted
        {"106", 33, {"N1", "N2", "N4", "N6"}, {"STEEL", "STEEL", "STEEL"}, 1},   // a solid
    };
    std::map<std::string, int> uses;
    for (const Element& e : elements) {
      for (const std::string& n : e.nodes) ++uses[n];
    }
    for (const Node& n : {Node{"N1", 0, 0, 0}, Node{"N2", 1, 0, 0}, Node{"N3", 2, 0, 0}, Node{"N4", 0, 1, 0},
                          Node{"N5", 1, 1, 0}, Node{"N6", 2, 1, 2}, Node{"N7", 3, 0, 0}}) {
      joints_[n.name] = AddJointAt(n.name, n.x, n.y, n.z, uses[n.name]);
    }
    AddNamed("MAT.NAM", "   STEEL", {"MAT.PRO"});
    AddNamed("MAT.NAM", "    ALUM", {"MAT.PRO"});
    for (const Element& e : elements) AddElement(e.name, e.type, e.nodes, e.mats, e.key);
    for (auto& [node, list] : connected_) SetConnected(joints_[node], list);
    set_ = AddSet("EDIT", "MEM.NAM", {});
  }
  void TearDown() override {
    XSRSET();
    FrameTest::TearDown();
  }

  // A joint at (X, Y, Z) with room for USES connected elements.
  static int AddJointAt(std::string_view name, float x, float y, float z, int uses) {
    const Field nam = Id("JNT.NAM");
    const std::vector<int32_t> sizes{uses, 0}, fields{Id("JNT.MEM").fld, Id("JNT.ME2").fld};
    int iarec = JNOADR, ierr = 0;
    QBNEWV(nam.tab, 2, sizes, fields, iarec, ierr);
    EXPECT_EQ(ierr, 0);
    Chars<8> text(std::string(8 - name.size(), ' ') + std::string(name));
    int nc = 8;
    QBFC1(JPUT, nam.tab, iarec, nam.fld, text, nc);
    const Field xyz = Id("JNT.XYZ");
    std::array<float, 3> v{x, y, z};
    int n = 3;
    QBFRA1(JPUT, xyz.tab, iarec, xyz.fld, v, 3, n);
    return iarec;
  }

  void AddElement(std::string_view name, int type, std::vector<std::string> nodes, std::vector<std::string> mats,
                  int key = 1) {
    int nnod = 0, ierr = 0;
    ELNNOD(type, nnod, ierr);
    ASSERT_EQ(nnod, static_cast<int>(nodes.size())) << name;
    const std::vector<const char*> variable{"MEM.CON", "MEM.SEC", "MEM.LEN", "MEM.MAT", "MEM.COS"};
    std::vector<int32_t> sizes{1, 1, 1, static_cast<int32_t>(mats.size()), 1}, fields;
    for (const char* v : variable) fields.push_back(Id(v).fld);
    const Field nam = Id("MEM.NAM");
    int iarec = JNOADR;
    QBNEWV(nam.tab, static_cast<int>(fields.size()), sizes, fields, iarec, ierr);
    ASSERT_EQ(ierr, 0);
    Chars<8> text(std::string(8 - name.size(), ' ') + std::string(name));
    int nc = 8;
    QBFC1(JPUT, nam.tab, iarec, nam.fld, text, nc);
    const Field typ = Id("MEM.TYP"), k = Id("MEM.KEY"), jnt = Id("MEM.JNT"), mat = Id("MEM.MAT"), con = Id("MEM.CON");
    std::array<int32_t, 1> internal{static_cast<int32_t>(elements_.size()) + 1};
    int one = 1;
    QBFIA1(JPUT, con.tab, iarec, con.fld, internal, 1, one);
    int32_t t = type, kv = key;
    QBFI1(JPUT, typ.tab, iarec, typ.fld, t);
    QBFI1(JPUT, k.tab, iarec, k.fld, kv);
    std::vector<int32_t> addresses;
    for (const std::string& n : nodes) {
      addresses.push_back(joints_[n]);
      connected_[n].push_back(iarec);
    }
    int na = static_cast<int>(addresses.size());
    QBFIA1(JPUT, jnt.tab, iarec, jnt.fld, addresses, na, na);
    std::string texts;
    for (const std::string& m : mats) texts += std::string(8 - m.size(), ' ') + m;
    int nm = static_cast<int>(mats.size()), nch = 8;
    QBFCA1(JPUT, mat.tab, iarec, mat.fld, std::span<char>(texts), nm, nm, nch, 8);
    elements_[iarec] = std::string(name);
  }

  static void SetConnected(int joint, std::vector<int32_t> elements) {
    const Field mem = Id("JNT.MEM");
    int n = static_cast<int>(elements.size());
    QBFIA1(JPUT, mem.tab, joint, mem.fld, elements, n, n);
  }

  // The names of the elements in the edited set, sorted.
  std::vector<std::string> Selected() const {
    std::vector<std::string> out;
    DMOPEN(set_);
    DMFRST(set_, Id("MEM.NAM").tab);
    for (;;) {
      int dir = 0, dir2 = 0, type = 0, obj = JNOADR;
      DMNEXT(set_, dir, dir2, type, obj);
      if (obj == JNOADR) break;
      out.push_back(elements_.at(obj));
    }
    DMCLOS(set_);
    std::sort(out.begin(), out.end());
    return out;
  }

  static void Text(std::string_view key, std::string_view value) {
    int s = 0;
    XSPTXT(key, value, s);
  }
  static void Real(std::string_view key, float value) {
    int s = 0;
    XSPREA(key, value, s);
  }

  int set_ = JNOADR;
  std::map<std::string, int> joints_;
  std::map<std::string, std::vector<int32_t>> connected_;
  std::map<int, std::string> elements_;
};

using Names = std::vector<std::string>;

TEST_F(SelectionCriteriaTest, PlaneTakesHandledElementsWithEveryNodeWithinTheTolerance) {
  Text("Pnt1", "N1");
  Text("Pnt2", "N3");
  Text("Pnt3", "N4");
  Real("PntTol", 0.5f);
  int status = 9;
  KVSPLN("Include", set_, 2, 0, status);
  EXPECT_EQ(status, 0);
  // Not 103 or the solid (a node 2 above), not the frame member, not the
  // deleted shell.
  EXPECT_EQ(Selected(), (Names{"101", "102"}));
  // A tolerance of 2 takes 103 and the solid as well; Exclude takes the
  // others out again.
  Real("PntTol", 2.0f);
  KVSPLN("Include", set_, 2, 0, status);
  EXPECT_EQ(Selected(), (Names{"101", "102", "103", "106"}));
  Real("PntTol", 0.5f);
  KVSPLN("Exclude", set_, 2, 0, status);
  EXPECT_EQ(Selected(), (Names{"103", "106"}));
}

TEST_F(SelectionCriteriaTest, PlaneRefusesNodesThatDefineNoPlaneOrDoNotExist) {
  struct Case {
    const char *p1, *p2, *p3;
    float tol;
    std::string line;
  } cases[] = {
      {"N1", "N2", "N3", 0.1f, "Nodes does Not define a Plane."},  // on one line
      {"N1", "N2", "N4", 1.5f, "Nodes does Not define a Plane."},  // two edges shorter than the tolerance
      {"N1", "NX", "N4", 0.1f, "No node with this name: NX"},
  };
  for (const Case& c : cases) {
    IssuedMessages().clear();
    Text("Pnt1", c.p1);
    Text("Pnt2", c.p2);
    Text("Pnt3", c.p3);
    Real("PntTol", c.tol);
    int status = 0;
    KVSPLN("Include", set_, 2, 0, status);
    EXPECT_EQ(status, 1) << c.line;
    EXPECT_EQ(AllLines(), (Names{c.line}));
    EXPECT_TRUE(Selected().empty());
  }
}

TEST_F(SelectionCriteriaTest, TypeNamesAreExactAndOnlyHandledLiveElementsPass) {
  Text("Typ", "FQUS24");
  int status = 9;
  KVMTYP("Typ", "Include", set_, 2, 0, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(Selected(), (Names{"101", "103"}));

  IssuedMessages().clear();
  Text("Typ", "fqus24");
  KVMTYP("Typ", "Include", set_, 2, 0, status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(AllLines(), (Names{"Element type fqus24 is not a Korvel element."}));
}

TEST_F(SelectionCriteriaTest, MaterialSelectsEveryElementCarryingItAndAnUnknownOneIsRefused) {
  Text("Mat", "ALUM");
  int status = 9;
  KVMTYP("Mat", "Only", set_, 2, 0, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(Selected(), (Names{"102"}));
  Text("Mat", "STEEL");
  KVMTYP("Mat", "Include", set_, 2, 0, status);
  // The material criterion takes every element type, the frame member too.
  EXPECT_EQ(Selected(), (Names{"101", "102", "103", "104", "106"}));

  IssuedMessages().clear();
  Text("Mat", "WOOD");
  KVMTYP("Mat", "Exclude", set_, 2, 0, status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(AllLines(), (Names{"Material WOOD does not exist."}));
  EXPECT_EQ(Selected().size(), 5u);
}

TEST_F(SelectionCriteriaTest, NodeSelectsTheElementsConnectedToIt) {
  Text("JntCon", "N5");
  int status = 9;
  YSMJNT("Include", set_, 2, 0, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(Selected(), (Names{"101", "102", "103"}));  // not the deleted 105
  Text("JntCon", "N99");
  YSMJNT("Include", set_, 2, 0, status);
  EXPECT_EQ(status, 1);
}

// What the member display was handed: "mode name" per element, and the
// status it answers with.
struct ShownMembers {
  static inline std::vector<std::string> shown;
  static inline std::map<int, std::string>* names = nullptr;
  static inline int answer = 0;
  static void Show(std::string_view mode, int iarec, int& istat) {
    shown.push_back(std::string(mode) + " " + names->at(iarec));
    istat = answer;
  }
};

class ShownCriteriaTest : public SelectionCriteriaTest {
 protected:
  void SetUp() override {
    SelectionCriteriaTest::SetUp();
    ShownMembers::shown.clear();
    ShownMembers::names = &elements_;
    ShownMembers::answer = 0;
    SetYsMemberShow(ShownMembers::Show);
  }
  void TearDown() override {
    SetYsMemberShow(nullptr);
    SelectionCriteriaTest::TearDown();
  }
};

// Every element a criterion adds or removes is handed to the member
// display with the operation, in the order of the scan; an operation that
// changes nothing shows nothing.
TEST_F(ShownCriteriaTest, EachElementAddedOrRemovedIsShownWithTheOperation) {
  struct Case {
    const char* what;  // KVMTYP's criterion, or "Pln" and "Jnt"
    std::vector<std::pair<const char*, const char*>> keys;
    Names shown;  // element names, in storage order
  } cases[] = {
      {"Pln", {{"Pnt1", "N1"}, {"Pnt2", "N3"}, {"Pnt3", "N4"}}, {"101", "102"}},
      {"Jnt", {{"JntCon", "N5"}}, {"101", "102", "103"}},
      {"Typ", {{"Typ", "FQUS24"}}, {"101", "103"}},
      {"Mat", {{"Mat", "ALUM"}}, {"102"}},
  };
  for (const Case& c : cases) {
    for (const auto& [key, value] : c.keys) Text(key, value);
    Real("PntTol", 0.5f);
    for (const char* op : {"Include", "Exclude", "Intersection"}) {
      ShownMembers::shown.clear();
      int status = 9;
      if (std::string_view(c.what) == "Pln") {
        KVSPLN(op, set_, 2, 0, status);
      } else if (std::string_view(c.what) == "Jnt") {
        YSMJNT(op, set_, 2, 0, status);
      } else {
        KVMTYP(c.what, op, set_, 2, 0, status);
      }
      EXPECT_EQ(status, 0) << c.what << " " << op;
      Names expected;
      if (std::string_view(op) != "Intersection")
        for (const std::string& name : c.shown) expected.push_back(std::string(op) + " " + name);
      EXPECT_EQ(ShownMembers::shown, expected) << c.what << " " << op;
      EXPECT_EQ(Selected(), std::string_view(op) == "Include" ? c.shown : Names{}) << c.what << " " << op;
    }
  }
}

// A display that fails is asked once: the selection is completed without
// it and ends with status 1; a refused selection shows nothing.
TEST_F(ShownCriteriaTest, AFailingDisplayIsAskedOnceAndTheSelectionCompletes) {
  ShownMembers::answer = 1;
  Text("Mat", "STEEL");
  int status = 0;
  KVMTYP("Mat", "Include", set_, 2, 0, status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(ShownMembers::shown, (Names{"Include 101"}));
  EXPECT_EQ(Selected(), (Names{"101", "103", "104", "106"}));
  ShownMembers::shown.clear();
  Text("Mat", "WOOD");
  KVMTYP("Mat", "Exclude", set_, 2, 0, status);
  EXPECT_EQ(status, 1);
  EXPECT_TRUE(ShownMembers::shown.empty());
  EXPECT_EQ(Selected().size(), 4u);
}

// The same model as the results file gives it: elements with their
// internal node numbers, the nodes, and the thicknesses 0.02 (geometry 1)
// and 0.03 (geometry 2).
class ResultsCriteriaTest : public SelectionCriteriaTest {
 protected:
  void SetUp() override {
    SelectionCriteriaTest::SetUp();
    ResultsFileSpec spec;
    spec.superelement = 1;
    auto ref = [](float element, float geometry) { return std::vector<float>{element, 0, 0, 0, 0, 0, 0, 0, geometry}; };
    spec.groups = {
        {"GELMNT1",
         31,
         {{101, 1, 24, 0, 1, 2, 5, 4},
          {102, 2, 25, 0, 2, 3, 5},
          {103, 3, 24, 0, 2, 3, 6, 5},
          {104, 4, 15, 0, 3, 7},
          {105, 5, 24, 0, 1, 2, 5, 4},
          {106, 6, 33, 0, 1, 2, 4, 6}}},
        {"GCOORD",
         21,
         {{1, 0, 0, 0}, {2, 1, 0, 0}, {3, 2, 0, 0}, {4, 0, 1, 0}, {5, 1, 1, 0}, {6, 2, 1, 2}, {7, 3, 0, 0}}},
        {"GELREF1", 21, {ref(1, 1), ref(2, 1), ref(3, 2), ref(4, 1), ref(5, 1), ref(6, 1)}},
        {"GELTH", 21, {{1, 0.02f}, {2, 0.03f}}},
    };
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    file_.Open(spec, RunFolderText() + name + ".VKB", RunFolderText() + name + ".prt");
  }
  void TearDown() override {
    file_.Close();
    SelectionCriteriaTest::TearDown();
  }
  OpenResultsFile file_;
};

TEST_F(ResultsCriteriaTest, BoxBoundsAreInclusiveAndTakeEveryLiveElement) {
  struct Case {
    std::array<float, 6> bounds;
    Names selected;
  } cases[] = {
      {{0, 1, 0, 1, 0, 0}, {"101"}},                              // nodes on the bounds are inside
      {{0, 2, 0, 1, 0, 0}, {"101", "102"}},                       // 103 and the solid reach z = 2
      {{0, 3, 0, 1, 0, 2}, {"101", "102", "103", "104", "106"}},  // the frame member too
      {{0.5f, 3, 0, 1, 0, 2}, {"102", "103", "104"}},             // the others have a node at x = 0
  };
  for (const Case& c : cases) {
    KVSVOL("Only", c.bounds, set_, 2, 0);
    // "Only" has emptied the set before the call in SELECT ELEMENTS.
    EXPECT_EQ(Selected(), c.selected) << c.bounds[0] << " " << c.bounds[1];
    KVSVOL("Exclude", c.bounds, set_, 2, 0);
    EXPECT_TRUE(Selected().empty());
  }
}

// The box selection keeps the coordinates it has read: a selection after
// another results file is opened must use the new file's, and one after a
// second selection of the same file the same ones.
TEST_F(ResultsCriteriaTest, ABoxSelectionReadsTheCoordinatesOfTheFileOpenNow) {
  const std::array<float, 6> box{0, 2, 0, 1, 0, 0};
  for (int pass = 0; pass < 2; ++pass) {
    KVSVOL("Only", box, set_, 2, 0);
    EXPECT_EQ(Selected(), (Names{"101", "102"})) << "pass " << pass;
    KVSVOL("Exclude", box, set_, 2, 0);
  }
  // The same elements, node 6 now at z = 0: element 103 lies in the box.
  file_.Close();
  ResultsFileSpec spec;
  spec.superelement = 1;
  spec.groups = {
      {"GELMNT1", 31, {{101, 1, 24, 0, 1, 2, 5, 4}, {102, 2, 25, 0, 2, 3, 5}, {103, 3, 24, 0, 2, 3, 6, 5}}},
      {"GCOORD", 21, {{1, 0, 0, 0}, {2, 1, 0, 0}, {3, 2, 0, 0}, {4, 0, 1, 0}, {5, 1, 1, 0}, {6, 2, 1, 0}}},
  };
  file_.Open(spec, RunFolderText() + "moved.VKB", RunFolderText() + "moved.prt");
  KVSVOL("Only", box, set_, 2, 0);
  EXPECT_EQ(Selected(), (Names{"101", "102", "103"}));
}

// An element whose node has no coordinates stops the selection at it, with
// the elements before it chosen, on every selection: the nodes kept from
// the first do not let a later one pass over it.
TEST_F(ResultsCriteriaTest, AnElementWithANodeWithoutCoordinatesStopsEverySelectionAtIt) {
  file_.Close();
  ResultsFileSpec spec;
  spec.superelement = 1;
  spec.groups = {
      {"GELMNT1", 31, {{101, 1, 24, 0, 1, 2, 5, 4}, {102, 2, 25, 0, 2, 3, 5}, {103, 3, 24, 0, 2, 3, 6, 5}}},
      {"GCOORD", 21, {{1, 0, 0, 0}, {2, 1, 0, 0}, {3, 2, 0, 0}, {4, 0, 1, 0}, {5, 1, 1, 0}}},
  };
  file_.Open(spec, RunFolderText() + "unplaced.VKB", RunFolderText() + "unplaced.prt");
  const std::array<float, 6> box{0, 3, 0, 1, 0, 2};
  for (int pass = 0; pass < 2; ++pass) {
    IssuedMessages().clear();
    KVSVOL("Only", box, set_, 2, 0);
    EXPECT_EQ(Selected(), (Names{"101", "102"})) << "pass " << pass;
    EXPECT_EQ(AllLines(), (Names{"Error in KVSVOL", "Element        3"})) << "pass " << pass;
    KVSVOL("Exclude", std::array<float, 6>{0, 1, 0, 1, 0, 0}, set_, 2, 0);
    EXPECT_EQ(Selected(), (Names{"102"})) << "pass " << pass;
    KVSVOL("Exclude", box, set_, 2, 0);
  }
}

TEST_F(ResultsCriteriaTest, ThicknessSelectsShellsOfExactlyThatThicknessOnly) {
  int status = 9;
  Real("Thc", 0.02f);
  KVMTYP("Thc", "Include", set_, 2, 0, status);
  EXPECT_EQ(status, 0);
  // Not the frame member, the solid or the deleted shell of the same geometry.
  EXPECT_EQ(Selected(), (Names{"101", "102"}));
  Real("Thc", 0.03f);
  KVMTYP("Thc", "Include", set_, 2, 0, status);
  EXPECT_EQ(Selected(), (Names{"101", "102", "103"}));
  Real("Thc", 0.025f);
  KVMTYP("Thc", "Exclude", set_, 2, 0, status);
  EXPECT_EQ(Selected().size(), 3u);
}

// The thickness criterion shows what it adds or removes; the box shows
// nothing.
TEST_F(ResultsCriteriaTest, ThicknessShowsItsElementsAndTheBoxNone) {
  ShownMembers::shown.clear();
  ShownMembers::names = &elements_;
  ShownMembers::answer = 0;
  SetYsMemberShow(ShownMembers::Show);
  int status = 9;
  Real("Thc", 0.02f);
  KVMTYP("Thc", "Include", set_, 2, 0, status);
  EXPECT_EQ(status, 0);
  KVMTYP("Thc", "Exclude", set_, 2, 0, status);
  EXPECT_EQ(ShownMembers::shown, (Names{"Include 101", "Include 102", "Exclude 101", "Exclude 102"}));
  ShownMembers::shown.clear();
  KVSVOL("Include", std::array<float, 6>{0, 3, 0, 1, 0, 2}, set_, 2, 0);
  EXPECT_EQ(Selected().size(), 5u);
  EXPECT_TRUE(ShownMembers::shown.empty());
  SetYsMemberShow(nullptr);
}

// A display for the window and pick selections: window coordinates are
// (5 + 2 xn, -1 + yn * height), the transformation a known 4 x 4 matrix
// that is not symmetric, so that reading it by rows fails, and the picks
// come from a script.
struct FakeDisplay {
  static inline float height = 1.0f;
  static inline std::vector<std::array<float, 2>> picks;
  static inline std::size_t next = 0;
  static void Window(float xn, float yn, float& xw, float& yw) {
    xw = 5.0f + 2.0f * xn;
    yw = -1.0f + yn * height;
  }
  // Q1 = 2x + 0.5y + 1, Q2 = 3y + z - 1: value i + 4(j - 1) is row i,
  // column j.
  static void Matrix(std::span<float, 16> m) {
    std::fill(m.begin(), m.end(), 0.0f);
    m[0] = 2.0f;
    m[4] = 0.5f;
    m[12] = 1.0f;
    m[5] = 3.0f;
    m[9] = 1.0f;
    m[13] = -1.0f;
    m[15] = 1.0f;
  }
  static bool Established() { return true; }
  static bool Pick(float& x, float& y) {
    if (next >= picks.size()) return false;
    x = picks[next][0];
    y = picks[next][1];
    ++next;
    return true;
  }
};

class FrameViewTest : public SelectionCriteriaTest {
 protected:
  void TearDown() override {
    SetYsFrameView({});
    SelectionCriteriaTest::TearDown();
  }
};

TEST_F(FrameViewTest, WindowTakesTwoJointMembersInsideItWithTheEdgesInside) {
  // The frame member 104 runs from N3 to N7: window points (5, -1) and
  // (7, -1), on the window's lower, left and right edges.
  SetYsFrameView({FakeDisplay::Window, FakeDisplay::Matrix, nullptr, nullptr});
  struct Case {
    float height;
    Names selected;
  };
  for (const Case& c : {Case{1.0f, {"104"}}, Case{-0.001f, {}}}) {
    DMCLRT(set_, 2, 0, Id("MEM.NAM").tab);
    FakeDisplay::height = c.height;
    int status = 0;
    YSMCON("Include", set_, 2, 0, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(Selected(), c.selected) << c.height;
  }
  FakeDisplay::height = 1.0f;
  int status = 0;
  YSMCON("Exclude", set_, 2, 0, status);
  EXPECT_TRUE(Selected().empty());
}

TEST_F(FrameViewTest, PickTakesTheMemberUnderEachPointUntilAPickRepeats) {
  // Without a display, and with one whose member display is not
  // established.
  for (const YsFrameView& view : {YsFrameView{}, YsFrameView{FakeDisplay::Window, FakeDisplay::Matrix,
                                                             [] { return false; }, FakeDisplay::Pick}}) {
    SetYsFrameView(view);
    IssuedMessages().clear();
    int status = 0;
    YSMPCK("Include", set_, 2, 0, status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(AllLines(), (Names{"Graphic display must be established."}));
  }
  SetYsFrameView({FakeDisplay::Window, FakeDisplay::Matrix, FakeDisplay::Established, FakeDisplay::Pick});
  FakeDisplay::height = 1.0f;
  FakeDisplay::next = 0;
  // On 104 at window (6, -1); beside every member; the same point again
  // acts as the closing double click, so the last pick is not asked for.
  FakeDisplay::picks = {{0.5f, 0.0f}, {0.1f, 0.5f}, {0.102f, 0.5f}, {0.9f, 0.9f}};
  Real("PckTol", 0.005f);
  IssuedMessages().clear();
  int status = 0;
  YSMPCK("Include", set_, 2, 0, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(Selected(), (Names{"104"}));
  const std::string all = [] {
    std::string t;
    for (const std::string& l : AllLines()) t += l + "\n";
    return t;
  }();
  EXPECT_NE(all.find("Member 104  selected."), std::string::npos) << all;
  EXPECT_NE(all.find("No Members located."), std::string::npos) << all;
  EXPECT_EQ(FakeDisplay::next, 3u);
  // A pick above the corrected upper edge ends at once.
  FakeDisplay::next = 0;
  FakeDisplay::picks = {{0.5f, 0.98f}, {0.5f, 0.0f}};
  YSMPCK("Exclude", set_, 2, 0, status);
  EXPECT_EQ(FakeDisplay::next, 1u);
  EXPECT_EQ(Selected(), (Names{"104"}));
}

}  // namespace
}  // namespace korvel::frametest
