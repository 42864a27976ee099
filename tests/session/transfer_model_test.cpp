// The transfer of materials, joints, elements and named sets from a results
// file made by the results-file builder into a superelement directory
// defined as FILE TRANSFER defines it.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/text/chars.h"
#include "foundation/utility/units.h"
#include "frame/tables.h"
#include "qb/src/accessors.h"
#include "qb/src/keylookup.h"
#include "qb/src/objset.h"
#include "qb/src/records.h"
#include "qb/src/store.h"
#include "session/tables.h"
#include "session/transfer_model.h"
#include "tests/frame/frame_fixture.h"
#include "tests/session/transfer_directory.h"
#include "resfile/builder/results_builder.h"
#include "tests/support/results_open.h"
#include "tests/support/test_files.h"

namespace korvel::frametest {
namespace {

// ----------------------------------------------------------- record words

// A text record of object REF: name line NAME, and one text line TEXT when
// given.
std::vector<float> TextWords(int ref, std::string_view name, std::string_view text = {}) {
  // The words 100 + length stand for one line each, and a missing text gives 0. Node 5's "centre
  // a" (8 characters) and "Middle of the plate" (19) become {5, 108, 119}.
  return {static_cast<float>(ref), static_cast<float>(100 + name.size()),
          text.empty() ? 0.0f : static_cast<float>(100 + text.size())};
}
// Keeps g.records and g.texts parallel: entry k of each belongs to the same item. An item without
// a text gets a single string, to agree with the 0 that TextWords puts in its third word.
ResultsDataGroup Texts(std::string name, std::vector<std::tuple<int, std::string, std::string>> items) {
  ResultsDataGroup g{std::move(name), 41, {}};
  for (const auto& [ref, n, t] : items) {
    g.records.push_back(TextWords(ref, n, t));
    g.texts.push_back(t.empty() ? std::vector<std::string>{n} : std::vector<std::string>{n, t});
  }
  return g;
}

// An element: external and internal number, type, its nodes.
std::vector<float> Element(float ext, float internal, float type, std::vector<float> nodes, float addition = 0) {
  // The nodes start at the fifth word, so the record length varies with the element: Element(11,
  // 1, 24, {1, 2, 5, 4}) has eight words. The nodes are internal numbers.
  std::vector<float> r{ext, internal, type, addition};
  r.insert(r.end(), nodes.begin(), nodes.end());
  return r;
}

// Element geometry: material, the four options (geometry, fixation,
// eccentricity, transformation), then the node-wise lists.
std::vector<float> Reference(float internal, float material, std::array<float, 4> options,
                             std::vector<float> lists = {}) {
  // Twelve fixed words, with the options in words 9 to 12 and the lists directly after them. No
  // word tells the length of a list, so the lists must be given in option order with one value a
  // node.
  std::vector<float> r{internal, material, 0, 0, 0, 0, 0, 0, options[0], options[1], options[2], options[3]};
  r.insert(r.end(), lists.begin(), lists.end());
  return r;
}

// Result points of an element with the grid code 1·10000 + 2·100 + 2 (four
// entries), NSP points, and the nine cosines after them.
std::vector<float> Points(float internal, int nsp, float indicator, std::array<float, 9> cosines) {
  // All four grid entries carry their number, but only the first NSP carry three coordinates. The
  // cosines therefore have no fixed place: with four points the record is 8 + 16 + 9 = 33 words,
  // with two it is 8 + 8 + 2 + 9 = 27.
  std::vector<float> r{1, internal, 0, 24, static_cast<float>(nsp), 10202, indicator, 0};
  for (int k = 0; k < 4; ++k) {
    r.push_back(static_cast<float>(k + 1));
    if (k < nsp) r.insert(r.end(), {0.5f, 0.5f, 0.0f});
  }
  r.insert(r.end(), cosines.begin(), cosines.end());
  return r;
}

// The plate: nodes 1..9 (external 101..109) on a 3 x 3 grid in z = 2, node
// 5 named by a text record, node 2 fixed.
std::vector<ResultsDataGroup> Nodes(int count = 9) {
  // Node i lies at x = (i - 1) % 3, y = (i - 1) / 3, so node 5 is at (1, 1, 2). The order of the
  // four groups returned matters, since tests change a Plate() spec by index: GCOORD must stay at
  // 1, and the groups appended after these count on there being four.
  ResultsDataGroup gnode{"GNODE", 31, {}}, coord{"GCOORD", 21, {}};
  for (int i = 1; i <= count; ++i) {
    gnode.records.push_back({static_cast<float>(100 + i), static_cast<float>(i), 6, 0});
    coord.records.push_back(
        {static_cast<float>(i), static_cast<float>((i - 1) % 3), static_cast<float>((i - 1) / 3), 2.0f});
  }
  return {gnode,
          coord,
          {"BNBCD", 21, {{2, 6, 1, 1, 1, 0, 0, 0}}},
          Texts("TDNODE", {{5, "centre a", "Middle of the plate"}})};
}

// Two materials as the finite-element program writes them: E, Poisson's
// ratio, density, ... Material 1's record is the longer and comes first.
ResultsDataGroup Materials() {
  // The lengths differ on purpose: eleven words, then five. The short record following the long
  // one is what would show words left over from the previous read.
  return {"MISOSEL", 20, {{1, 2.1e11f, 0.3f, 7850, 0, 0, 0, 0, 11, 12, 13}, {2, 7.0e10f, 0.33f, 2700, 5}}};
}

// A quarter turn about z. The matrix is not symmetric, so cosines read in transposed order would
// not compare equal.
const std::array<float, 9> kCosines{0, 1, 0, -1, 0, 0, 0, 0, 1};

// Elements: 11 a four-node shell with a name and a description, 12 an
// eight-node shell, 13 a beam (not treated), 14 a four-node shell with
// node-wise eccentricities and a transformation, 15 a beam, 16 a shell one
// of whose nodes is no joint.
std::vector<ResultsDataGroup> Elements() {
  // The groups are tied together by internal numbers 1 to 6, which belong to the external numbers
  // 11 to 16. GELREF1 has its records in that order too, so removing its last one takes the
  // geometry from element 16. RDPOINTS has none for the two beams, and indicator 0 for element 14
  // alone.
  return {
      {"GELMNT1",
       31,
       {Element(11, 1, 24, {1, 2, 5, 4}), Element(12, 2, 28, {1, 2, 3, 6, 9, 8, 7, 4}, 1), Element(13, 3, 15, {1, 2}),
        Element(14, 4, 24, {2, 3, 6, 5}), Element(15, 5, 15, {5, 6}), Element(16, 6, 24, {4, 5, 8, 99})}},
      {"GELREF1",
       21,
       {Reference(1, 1, {0, 0, 0, 0}), Reference(2, 2, {1, 0, 3, 0}), Reference(3, 1, {0, 0, 0, 0}),
        // geometry list (1 a node), eccentricity list, transformation list
        Reference(4, 2, {-1, 0, -1, -1}, {1, 1, 1, 1, 21, 22, 23, 24, 7, 8, 8, 8}), Reference(5, 1, {0, 0, 0, 0}),
        Reference(6, 1, {0, 0, 0, 5})}},
      {"RDPOINTS",
       12,
       {Points(1, 4, 1, kCosines), Points(2, 2, 1, kCosines), Points(4, 4, 0, kCosines), Points(6, 3, 1, kCosines)}},
      {"GELTH", 21, {{1, 0.012f}, {2, 0.010f}}},
      Texts("TDELEMNT", {{1, "PLATE-a", "Deck plate"}}),
  };
}

// The resulting positions are relied on below: MISOSEL is group 4, GELMNT1 group 5 and GELREF1
// group 6. A new group belongs at the end, as WithSets adds its own, or those tests would alter
// the wrong records.
ResultsFileSpec Plate() {
  ResultsFileSpec spec;
  spec.groups = Nodes();
  spec.groups.push_back(Materials());
  for (ResultsDataGroup& g : Elements()) spec.groups.push_back(std::move(g));
  return spec;
}

// ---------------------------------------------------------------- fixture

class TransferModelTest : public FrameTest {
 protected:
  // The model state is global and its counts are compared with exact values, so it is reset both
  // before and after each test.
  void SetUp() override {
    FrameTest::SetUp();
    ResetKvModelState();
  }
  void TearDown() override {
    // The file was opened last and is closed first, while the engine state set up by the base
    // fixture still exists.
    file_.Close();
    ResetKvModelState();
    FrameTest::TearDown();
  }

  // Writes SPEC, starts the engine, opens the file and selects its
  // superelement as FILE OPEN leaves it; then the model file with its
  // superelement directory 2 current, the tables defined as FILE TRANSFER
  // defines them.
  void Open(const ResultsFileSpec& spec) {
    // The test's own name goes into the path, so that two tests do not write the same results
    // file.
    const std::string path =
        RunFolderText() + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_PLATE.VKB";
    file_.Open(spec, path, Path("engine.prt"));
    // A fatal assertion in a called function leaves only that function. Without this check the
    // set-up would carry on with a file that did not open.
    if (::testing::Test::HasFatalFailure()) return;

    CommonData();
    DefineSuperelementDirectory();
    if (::testing::Test::HasFatalFailure()) return;
    // Messages from opening the file and defining the directory are dropped here, which lets a
    // test compare the whole list with what the transfer alone issued.
    IssuedMessages().clear();
  }

  // The transfer as the model driver runs it, up to the named sets.
  void Model() {
    // No test expects -9, so a routine that leaves its status unset fails the check. The joints
    // have to be in place before a test calls KVCMEM, because member records hold the addresses of
    // joint records. KVCMEM itself is left to the tests, which examine its status.
    int status = -9;
    KVCMAT(status);
    ASSERT_EQ(status, 0);
    KVCJNT(status);
    ASSERT_EQ(status, 0);
    YXSPOS(status);
    ASSERT_EQ(status, 0);
  }

  // ---- reading the model back

  static int Find(std::string_view field, std::string_view name) {
    // Gives the record address, or JNOADR when no record has the name. Names made from numbers are
    // right-adjusted in eight characters, so material 1 must be asked for as "       1".
    const Field f = Id(field);
    int pos = 0, iarec = JNOADR;
    QBKCH1(f.tab, f.fld, Chars<8>(name).view(), pos, iarec);
    return iarec;
  }
  static int FindJoint(int internal) {
    // Looks up by internal number, which stays usable when a text record replaces the name: node 5
    // is called "CENTRE A", not "     105".
    const Field f = Id("JNT.INT");
    int pos = 0, iarec = JNOADR;
    QBKIN1(f.tab, f.fld, internal, pos, iarec);
    return iarec;
  }
  static std::string Text(std::string_view field, int iarec, int length) {
    const Field f = Id(field);
    // The '#' fill makes characters that the read did not write visible in a failed comparison.
    // Leading blanks survive the trim, so a joint name reads back as "     104".
    std::string t(static_cast<std::size_t>(length), '#');
    QBFC1(JGET, f.tab, iarec, f.fld, std::span<char>(t), length);
    return std::string(PaddedTrim(t));
  }
  static std::vector<std::string> TextArray(std::string_view field, int iarec) {
    const Field f = Id(field);
    // Room for ten entries of eight characters. The entries are cut out untrimmed, so expected
    // values need their leading blanks.
    std::string t(80, '#');
    int nval = 0, nchar = 8;
    QBFCA1(JGET, f.tab, iarec, f.fld, std::span<char>(t), 10, nval, nchar, 8);
    std::vector<std::string> out;
    for (int k = 0; k < nval; ++k) out.push_back(t.substr(static_cast<std::size_t>(8 * k), 8));
    return out;
  }
  static int32_t Int(std::string_view field, int iarec) {
    const Field f = Id(field);
    // The -99 differs from the -1 that the model uses for an empty entry, so a field that was not
    // read is not mistaken for an empty one.
    int32_t v = -99;
    QBFI1(JGET, f.tab, iarec, f.fld, v);
    return v;
  }
  static std::vector<float> Reals(std::string_view field, int iarec) {
    const Field f = Id(field);
    // Cut to the count the read reports. A negative count becomes zero, since converting it to
    // size_t would ask for an enormous vector.
    std::vector<float> v(40, -99.0f);
    int n = 0;
    QBFRA1(JGET, f.tab, iarec, f.fld, v, 40, n);
    v.resize(static_cast<std::size_t>(std::max(0, n)));
    return v;
  }
  static std::vector<int32_t> Ints(std::string_view field, int iarec, int room = 80) {
    const Field f = Id(field);
    // A fixed-length field comes back with its unused entries, as -1 or 0 depending on the field.
    // Tests either compare the full length or cut the result with First.
    std::vector<int32_t> v(static_cast<std::size_t>(room), -99);
    int n = 0;
    QBFIA1(JGET, f.tab, iarec, f.fld, v, room, n);
    v.resize(static_cast<std::size_t>(std::max(0, n)));
    return v;
  }
  static int Records(std::string_view field) {
    // Counts the records of the whole table; the field only serves to name the table.
    int n = 0;
    QBNREC(Id(field).tab, n);
    return n;
  }

  // The messages as (severity, lines).
  static std::vector<std::pair<int, std::vector<std::string>>> Issued() {
    // Copied into plain pairs so that a complete list, with its order and severities, can be
    // compared in one step.
    std::vector<std::pair<int, std::vector<std::string>>> out;
    for (const auto& m : IssuedMessages()) out.emplace_back(m.severity, m.lines);
    return out;
  }
  static bool Said(std::string_view line) {
    // Matches a complete line, in whichever message it stands; part of a line is not enough.
    for (const std::string& l : AllLines()) {
      if (l == line) return true;
    }
    return false;
  }

  // A member, so that TearDown closes it even when an assertion ends the test early.
  OpenResultsFile file_;
};

using Message = std::pair<int, std::vector<std::string>>;

// A line as the recorded message shows it, without its leading blanks.
std::string Shown(const std::string& line) { return line.substr(std::min(line.size(), line.find_first_not_of(' '))); }

// The first N values of a fixed-length array field.
std::vector<int32_t> First(const std::vector<int32_t>& values, std::size_t n) {
  // A list shorter than N is returned as it is. The comparison then fails, where an unchecked end
  // would read past the vector.
  return {values.begin(), values.begin() + static_cast<std::ptrdiff_t>(std::min(n, values.size()))};
}

// ------------------------------------------------------------- materials

TEST_F(TransferModelTest, MaterialsTakeTheirRecordWordsPaddedToEight) {
  Open(Plate());
  int status = -9;
  KVCMAT(status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(KvModel().materials, 2);
  // The values are the record words after the material number, except the sixth and seventh, which
  // are derived from E: 2.1e11 / 1050 = 2.0e8, and 1.5 times that, 3.0e8. The comparison is exact,
  // so the expected values are worked out in float too.
  const float e1 = 2.1e11f, e2 = 7.0e10f;
  struct Case {
    const char* name;
    std::vector<float> pro;
  };
  // Material 2's record has five words: its eighth value is zero, not the
  // word that material 1 left in the record buffer.
  const Case cases[] = {
      {"       1", {e1, 0.3f, 7850, 0, 0, e1 / 1050.0f, 1.5f * e1 / 1050.0f, 11, 12, 13}},
      {"       2", {e2, 0.33f, 2700, 5, 0, e2 / 1050.0f, 1.5f * e2 / 1050.0f, 0}},
  };
  for (const Case& c : cases) {
    const int iarec = Find("MAT.NAM", c.name);
    // Asserted, because the reads below need the address of an existing record.
    ASSERT_NE(iarec, JNOADR) << c.name;
    EXPECT_EQ(Reals("MAT.PRO", iarec), c.pro) << c.name;
    EXPECT_EQ(Int("MAT.IDX", iarec), 1);
    EXPECT_EQ(Text("MAT.TXT", iarec, 72), "NONE");
    EXPECT_EQ(Text("MAT.TYP", iarec, 72), "MISOSEL");
    EXPECT_EQ(Int("MAT.VIS", iarec), 0);
  }
  EXPECT_EQ(Issued(), (std::vector<Message>{{0, {"Transferring Materials............... : Please wait"}},
                                            {0, {"Number of Materials Transferred...... : 2", ""}}}));
}

TEST_F(TransferModelTest, NoMaterialsIsReportedButDoesNotStopTheTransfer) {
  ResultsFileSpec spec;
  spec.groups = Nodes();
  Open(spec);
  int status = -9;
  KVCMAT(status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(Records("MAT.NAM"), 0);
  // Asserted before the second message is indexed. That message has severity 2 although the status
  // stays 0, so the status alone does not tell that materials are absent.
  ASSERT_EQ(IssuedMessages().size(), 2u);
  EXPECT_EQ(Issued()[1], (Message{2, {"No materials found for this superelement.", ""}}));
}

// ----------------------------------------------------------------- joints

TEST_F(TransferModelTest, JointsGetNamesCoordinatesBoundaryCodesAndTheExtent) {
  Open(Plate());
  int status = -9;
  KVCJNT(status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(Records("JNT.NAM"), 9);
  EXPECT_EQ(KvModel().sessionIndex, 1);

  // Node 4 has neither a text nor a BNBCD record and shows the defaults, node 5 has the text, and
  // node 2 has the boundary codes.
  const int plain = FindJoint(4), named = FindJoint(5), fixed = FindJoint(2);
  ASSERT_NE(plain, JNOADR);
  ASSERT_NE(named, JNOADR);
  EXPECT_EQ(Text("JNT.NAM", plain, 8), "     104");
  EXPECT_EQ(Text("JNT.TXT", plain, 72), "NONE");
  EXPECT_EQ(Text("JNT.NAM", named, 8), "CENTRE A");  // upper-cased
  EXPECT_EQ(Text("JNT.TXT", named, 72), "Middle of the plate");
  // The key follows the stored, upper-cased name, not the spelling in the file.
  EXPECT_EQ(Find("JNT.NAM", "CENTRE A"), named);
  EXPECT_EQ(Reals("JNT.XYZ", named), (std::vector<float>{1, 1, 2}));
  // The BNBCD record is {2, 6, 1, 1, 1, 0, 0, 0}: the node, the number of codes, then the six
  // codes found here.
  EXPECT_EQ(Reals("JNT.BCO", fixed), (std::vector<float>{1, 1, 1, 0, 0, 0}));
  EXPECT_EQ(Reals("JNT.BCO", plain), (std::vector<float>(6, 0.0f)));  // never written
  EXPECT_EQ(Ints("JNT.CHO", plain), (std::vector<int32_t>{-1, -1}));
  EXPECT_EQ(Ints("JNT.CH2", plain), (std::vector<int32_t>{-1, -1}));
  // Eighty empty places, which KVCMEM later fills with the addresses of the elements at the joint.
  EXPECT_EQ(Ints("JNT.MEM", plain), std::vector<int32_t>(80, -1));
  EXPECT_EQ(Int("JNT.KEY", plain), 1);
  // Minimum and maximum in pairs for x, y and z. The plate is flat, so the z pair is 2, 2.
  EXPECT_EQ(KvModel().extent, (std::array<float, 6>{0, 2, 0, 2, 2, 2}));
  EXPECT_EQ(Issued().back(), (Message{0, {"Number of Joints Transferred......... : 9"}}));
}

TEST_F(TransferModelTest, ASuperelementWithoutNodesIsIgnored) {
  ResultsFileSpec spec;
  spec.groups = {Materials()};
  Open(spec);
  int status = -9;
  KVCJNT(status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(
      Issued().back(),
      (Message{0, {"Error......................No joints found", "Therefore..................Superelement ignored"}}));
}

TEST_F(TransferModelTest, ANodeWithoutCoordinatesIsAReportedReadFailure) {
  ResultsFileSpec spec = Plate();
  spec.groups[1].records.pop_back();  // node 9 has no GCOORD record
  Open(spec);
  int status = -9;
  KVCJNT(status);
  EXPECT_GT(status, 0);
  EXPECT_EQ(Issued().back().second[0], "An error occurred during the transfer of joints");
  // The first 41 characters end just before the status value, which the test leaves open.
  EXPECT_EQ(Issued().back().second[1].substr(0, 41), "Routine KVCJNT, Call to GRES73, Status = ");
}

// --------------------------------------------------------------- elements

TEST_F(TransferModelTest, ElementsOfTreatedTypesBecomeMembers) {
  Open(Plate());
  Model();
  // Drops the messages of the materials and joints, so that the full list at the end is KVCMEM's
  // alone.
  IssuedMessages().clear();
  int status = -9;
  KVCMEM(status);
  EXPECT_EQ(status, 0);
  // Six elements less the two beams, 13 and 15.
  EXPECT_EQ(Records("MEM.NAM"), 4);
  EXPECT_EQ(KvModel().thicknesses, 2);
  EXPECT_EQ(KvModel().types, (std::vector<int32_t>{24, 28}));
  EXPECT_EQ(KvModel().materialNumbers, (std::vector<int32_t>{1, 2}));
  EXPECT_TRUE(KvModel().planeStrain);

  const int named = Find("MEM.NAM", "PLATE-a"), next = Find("MEM.NAM", "      12");
  const int eccentric = Find("MEM.NAM", "      14"), openNode = Find("MEM.NAM", "      16");
  ASSERT_NE(named, JNOADR);
  ASSERT_NE(next, JNOADR);
  ASSERT_NE(eccentric, JNOADR);
  ASSERT_NE(openNode, JNOADR);
  EXPECT_EQ(Find("MEM.NAM", "      13"), JNOADR);  // a beam is not treated
  EXPECT_EQ(Text("MEM.TXT", named, 72), "Deck plate");
  EXPECT_EQ(Text("MEM.TXT", next, 72), "NONE");  // not the previous element's
  EXPECT_EQ(Int("MEM.TYP", next), 28);
  EXPECT_EQ(Int("MEM.KEY", next), 1);
  EXPECT_EQ(Ints("MEM.CON", eccentric), (std::vector<int32_t>{4, 4, 4}));
  // The name of material 2 and not its number, right-adjusted as in MAT.NAM.
  EXPECT_EQ(TextArray("MEM.MAT", eccentric), (std::vector<std::string>{"       2", "       2", "       2"}));

  // Joints of the element and the element at its joints.
  EXPECT_EQ(Ints("MEM.JNT", named, 20),
            (std::vector<int32_t>{FindJoint(1), FindJoint(2), FindJoint(5), FindJoint(4), -1, -1, -1, -1, -1, -1,
                                  -1,           -1,           -1,           -1,           -1, -1, -1, -1, -1, -1}));
  // Node 5 belongs to elements 11, 14, 15 and 16. The beam 15 is not treated and leaves no gap;
  // the others stand in file order.
  const std::vector<int32_t> atCentre = Ints("JNT.MEM", FindJoint(5));
  EXPECT_EQ(std::vector<int32_t>(atCentre.begin(), atCentre.begin() + 4),
            (std::vector<int32_t>{named, eccentric, openNode, -1}));
  // The unknown node 99 is left out and the element is kept with its three joints. The places
  // after them stay at -1.
  EXPECT_EQ(First(Ints("MEM.JNT", openNode, 20), 5),
            (std::vector<int32_t>{FindJoint(4), FindJoint(5), FindJoint(8), -1, -1}));

  // Eccentricity and transformation: a number, or the node-wise lists that
  // follow the geometry list.
  EXPECT_EQ(First(Ints("MEM.ECC", next, 20), 2), (std::vector<int32_t>{3, 0}));
  // The lists of element 14 are consumed in option order. Geometry -1 takes 1, 1, 1, 1; fixation 0
  // takes nothing; eccentricity -1 takes 21 to 24; transformation -1 takes 7, 8, 8, 8. Skipping
  // the geometry list would give 1, 1, 1, 1 here.
  EXPECT_EQ(First(Ints("MEM.ECC", eccentric, 20), 5), (std::vector<int32_t>{21, 22, 23, 24, 0}));
  // MEM.LOC holds one number, so of the list 7, 8, 8, 8 only the first is kept. Option 5 is stored
  // directly, and option 0 becomes -1.
  EXPECT_EQ(Int("MEM.LOC", eccentric), 7);
  EXPECT_EQ(Int("MEM.LOC", openNode), 5);
  EXPECT_EQ(Int("MEM.LOC", named), -1);

  // Result points and cosines from RDPOINTS; below indicator 1 from the
  // geometry, which a shell does not give.
  EXPECT_EQ(Int("MEM.NSP", named), 4);
  EXPECT_EQ(Int("MEM.NSP", next), 2);
  // The field has twelve places for nine cosines, and the last three are zero. Element 12 must
  // give the same values as element 11 although its cosines start six words earlier.
  std::vector<float> cos(kCosines.begin(), kCosines.end());
  cos.insert(cos.end(), {0, 0, 0});
  EXPECT_EQ(Reals("MEM.COS", named), cos);
  EXPECT_EQ(Reals("MEM.COS", next), cos);
  EXPECT_EQ(Reals("MEM.COS", eccentric), std::vector<float>(12, 0.0f));

  // The two check-position records.
  int pos1 = JNOADR, pos2 = JNOADR;
  // Starting from JNOADR gives the first record of the table, and starting from that one gives the
  // second. MEM.CHK must refer to the first, MEM.FCK to the second.
  QBADAD(Id("POS.VAL").tab, JALLNX, pos1);
  pos2 = pos1;
  QBADAD(Id("POS.VAL").tab, JALLNX, pos2);
  EXPECT_EQ(Int("MEM.CHK", named), pos1);
  EXPECT_EQ(Int("MEM.FCK", named), pos2);

  // The order counts as well as the text: the unknown node, the table of untreated elements, the
  // missing transformation of element 14, then the totals. In the table the blanks fill the unused
  // places of the row, and the last column is the number of untreated elements so far.
  EXPECT_EQ(
      Issued(),
      (std::vector<Message>{
          {0, {"Transferring Members................. : Please wait"}},
          {0, {"Node       99 is not Joint."}},
          {0,
           {"Elements not Treated by KORVEL....... :", "",
            "Elmnt Type Elmnt Type Elmnt Type Elmnt Type Elmnt Type Elmnt Type #EleAcc",
            "========== ========== ========== ========== ========== ========== =======",
            Shown("     13 15       15 15" + std::string(45, ' ') + "       2"), ""}},
          {2, {"Result transformation not defined for", "the member: 14", "Using element transformation failed.", ""}},
          {0,
           {"Number of Elements Transferred....... : 4", "Number of Non Korvel Elements........ : 2", "",
            "Note! The Model has PLANE STRAIN Elements", ""}},
      }));
}

TEST_F(TransferModelTest, UntreatedRowsHoldSixElementsAndTheLastRowComesAtTheEnd) {
  ResultsFileSpec spec;
  spec.groups = Nodes();
  spec.groups.push_back(Materials());
  ResultsDataGroup elements{"GELMNT1", 31, {}}, refs{"GELREF1", 21, {}};
  // Eight beams fill one row of six and start a second with two; the last column accumulates,
  // giving 6 and then 8. The beams get no GELREF1 record, so status 0 also shows that untreated
  // elements do not need one.
  for (int i = 1; i <= 8; ++i) {
    elements.records.push_back(Element(static_cast<float>(200 + i), static_cast<float>(i), 15, {1, 2}));
  }
  elements.records.push_back(Element(300, 9, 24, {1, 2, 5, 4}));
  refs.records.push_back(Reference(9, 1, {0, 0, 0, 0}));
  spec.groups.push_back(elements);
  spec.groups.push_back(refs);
  Open(spec);
  Model();
  IssuedMessages().clear();
  int status = -9;
  KVCMEM(status);
  EXPECT_EQ(status, 0);
  std::vector<std::string> rows;
  for (const auto& [severity, lines] : Issued()) {
    for (const std::string& l : lines) {
      // Only table rows begin with a digit once the leading blanks are gone; headings, rulers and
      // totals begin with other characters.
      if (!l.empty() && l[0] >= '0' && l[0] <= '9') rows.push_back(l);
    }
  }
  EXPECT_EQ(rows, (std::vector<std::string>{
                      Shown("    201 15      202 15      203 15      204 15      205 15      206 15        6"),
                      Shown("    207 15      208 15" + std::string(45, ' ') + "       8")}));
  // Without any RDPOINTS record the last element's mark stays and is
  // reported.
  EXPECT_TRUE(Said("KVCMEM: RDPOINTS missing on VKB-file."));
}

TEST_F(TransferModelTest, AJointKeepsItsFirstEightyElements) {
  ResultsFileSpec spec;
  spec.groups = Nodes();
  spec.groups.push_back(Materials());
  ResultsDataGroup elements{"GELMNT1", 31, {}}, refs{"GELREF1", 21, {}}, points{"RDPOINTS", 12, {}};
  // All 82 elements share the same four nodes, so each of those joints is offered two elements
  // more than its list can hold.
  for (int i = 1; i <= 82; ++i) {
    const float f = static_cast<float>(i);
    elements.records.push_back(Element(1000 + f, f, 24, {1, 2, 5, 4}));
    refs.records.push_back(Reference(f, 1, {0, 0, 0, 0}));
    points.records.push_back(Points(f, 4, 1, kCosines));
  }
  spec.groups.insert(spec.groups.end(), {elements, refs, points});
  Open(spec);
  Model();
  int status = -9;
  KVCMEM(status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(Records("MEM.NAM"), 82);
  const std::vector<int32_t> list = Ints("JNT.MEM", FindJoint(1));
  ASSERT_EQ(list.size(), 80u);
  EXPECT_EQ(list.front(), Find("MEM.NAM", "    1001"));
  // Elements 1081 and 1082 are missing from the list, without an error status. Beyond eighty
  // elements the two directions no longer agree: going from a joint to its elements does not find
  // them all, going from an element to its joints still does.
  EXPECT_EQ(list.back(), Find("MEM.NAM", "    1080"));
  // The 81st element still lists the joint.
  EXPECT_EQ(Ints("MEM.JNT", Find("MEM.NAM", "    1081"), 20)[0], FindJoint(1));
}

TEST_F(TransferModelTest, AnUnknownMaterialMakesTheElementTransferFail) {
  ResultsFileSpec spec = Plate();
  // Elements 12 and 14 refer to material 2, which gives the count of two in the final message. The
  // error does not remove them: all four members are stored and only the status becomes -1.
  spec.groups[4].records = {{1, 2.1e11f, 0.3f}};  // only material 1
  Open(spec);
  Model();
  IssuedMessages().clear();
  int status = -9;
  KVCMEM(status);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(Records("MEM.NAM"), 4);  // kept as transferred
  EXPECT_TRUE(Said("Material reference number 2 for element 12 is not found!!"));
  EXPECT_EQ(Issued().back(),
            (Message{2,
                     {"Erroneus material reference number for 2 elements read by Korvel.", "Note that Korvel",
                      "reads only the MISOSEL material", "records on the VKB file, i.e.", "linear elastic isotropic",
                      "materials. NO OTHER material types", "can be applied in Korvel."}}));
}

TEST_F(TransferModelTest, AFileWithoutTreatedElementsTransfersNone) {
  ResultsFileSpec spec;
  spec.groups = Nodes();
  spec.groups.push_back(Materials());
  // A single beam. Status 1 separates "nothing transferred" from the -1 of a failed transfer, and
  // the message has severity 0.
  spec.groups.push_back({"GELMNT1", 31, {Element(13, 1, 15, {1, 2})}});
  Open(spec);
  Model();
  int status = -9;
  KVCMEM(status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(Issued().back(), (Message{0, {"No Elements Transferred"}}));
}

TEST_F(TransferModelTest, AnElementWithoutGeometryEndsTheTransfer) {
  ResultsFileSpec spec = Plate();
  spec.groups[6].records.pop_back();  // element 6 has no GELREF1 record
  Open(spec);
  Model();
  IssuedMessages().clear();
  int status = -9;
  KVCMEM(status);
  EXPECT_EQ(status, -1);
  // The report goes out with the next message.
  MSGPUT("next");
  // Only the start of the report is compared, up to the colon; what follows is left open.
  MSGUSE(0);
  EXPECT_EQ(Issued().back().second[0].substr(0, 26), "KVCMEM Error from RADEZED:");
  EXPECT_FALSE(Said("Number of Elements Transferred....... : 4"));
}

// ------------------------------------------------------------------- sets

// Set records: set number, part index, set type, a spare word, members.
std::vector<float> SetPart(float number, float part, float kind, std::vector<float> members) {
  // Members start at the fifth word, so SetPart(1, 2, 2, {4}) is {1, 2, 2, 0, 4}. Kind 1 lists
  // joints and kind 2 elements, by internal number. Parts with the same set number make up one
  // set.
  std::vector<float> r{number, part, kind, 0};
  r.insert(r.end(), members.begin(), members.end());
  return r;
}

ResultsFileSpec WithSets(std::vector<std::vector<float>> parts) {
  ResultsFileSpec spec = Plate();
  // Appended after the groups of Plate(), whose positions stay as they were. Set 4 is left without
  // a name, and set 5 has one, so its absence from the results comes from its type.
  spec.groups.push_back({"GSETMEMB", 3, std::move(parts)});
  spec.groups.push_back(Texts("TDSETNAM", {{1, "deck", ""}, {2, "EDGE", ""}, {3, "BEAMS", ""}, {5, "MIXED", ""}}));
  return spec;
}

TEST_F(TransferModelTest, NamedSetsOfElementsAndJoints) {
  Open(WithSets({
      SetPart(1, 1, 2, {1, 3}),                      // element 11 and the beam 13
      SetPart(1, 2, 2, {4}),                         // second part of the same set
      SetPart(2, 1, 1, {1, 2, 3}),                   // joints
      SetPart(3, 1, 2, {3, 5}),                      // beams only
      SetPart(4, 1, 2, {1}),                         // no name
      SetPart(4, 2, 2, {2}), SetPart(5, 1, 7, {1}),  // another set type
  }));
  Model();
  int status = -9;
  KVCMEM(status);
  // Asserted, because the sets refer to member records that must exist by now.
  ASSERT_EQ(status, 0);
  IssuedMessages().clear();
  KVCSET(status);
  EXPECT_EQ(status, 0);

  struct Case {
    const char* name;
    const char* field;
    std::vector<int> members;
  };
  // Set names are upper-cased and right-adjusted: "deck" becomes "    DECK". Its two parts name
  // elements 1, 3 and 4; the beam 3 was not transferred, which leaves PLATE-a and 14.
  const Case cases[] = {
      {"    DECK", "MEM.NAM", {Find("MEM.NAM", "PLATE-a"), Find("MEM.NAM", "      14")}},
      {"    EDGE", "JNT.NAM", {FindJoint(1), FindJoint(2), FindJoint(3)}},
  };
  for (const Case& c : cases) {
    int set = JNOADR;
    bool found = false;
    DMFNAM(c.name, Id(c.field).tab, set, found);
    ASSERT_TRUE(found) << c.name;
    // Both start at values the test does not expect, so a call that leaves them alone is noticed.
    bool complement = true;
    int count = -1;
    DMGTYP(set, 2, 0, Id(c.field).tab, complement, count);
    EXPECT_FALSE(complement);
    EXPECT_EQ(count, static_cast<int>(c.members.size())) << c.name;
    std::vector<int> members;
    DMOPEN(set);
    DMFRST(set, Id(c.field).tab);
    for (;;) {
      // Reset on each pass, as obj == JNOADR is what ends the loop.
      int dir = 0, dir2 = 0, type = 0, obj = JNOADR;
      DMNEXT(set, dir, dir2, type, obj);
      if (obj == JNOADR) break;
      members.push_back(obj);
    }
    DMCLOS(set);
    // Sorted on both sides, since the order inside a set is not part of what is tested.
    std::sort(members.begin(), members.end());
    std::vector<int> want = c.members;
    std::sort(want.begin(), want.end());
    EXPECT_EQ(members, want) << c.name;
  }
  int set = JNOADR;
  // Starts as true, so the lookup has to clear it. A set with none of its elements transferred is
  // reported but not stored.
  bool found = true;
  DMFNAM("   BEAMS", Id("MEM.NAM").tab, set, found);
  EXPECT_FALSE(found);

  // The warning for set 4 comes twice, once for each of its parts. Set 5, of another type, leaves
  // neither a message nor a count.
  EXPECT_EQ(Issued(),
            (std::vector<Message>{
                {0, {"Transferring Named Sets.............. : Please wait"}},
                {0, {"Set     DECK has      3 elements. 2 elements are transferred"}},
                {0, {"Set     EDGE has      3 joints.   All joints   are transferred"}},
                {0, {"Set    BEAMS has      2 elements. No  elements are transferred"}},
                {1, {"Missing name for set number 4, set will not be stored.", ""}},
                {1, {"Missing name for set number 4, set will not be stored.", ""}},
                {0, {"Number of Member Sets Transferred.... : 1", "Number of Joint Sets Transferred..... : 1", ""}},
            }));
}

TEST_F(TransferModelTest, ASetMemberThatCannotBeReadIsReportedNotFatal) {
  // Internal number 40 belongs to no element of the plate, while element 1 in the same set does
  // exist.
  Open(WithSets({SetPart(1, 1, 2, {1, 40})}));
  Model();
  int status = -9;
  KVCMEM(status);
  IssuedMessages().clear();
  KVCSET(status);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(Issued().back().first, 2);
  EXPECT_EQ(Issued().back().second[0], "KVCSET: element       40 of set number        1 cannot be read.");
}

TEST_F(TransferModelTest, AFileWithoutSetsTransfersNone) {
  Open(Plate());
  Model();
  int status = -9;
  KVCMEM(status);
  IssuedMessages().clear();
  KVCSET(status);
  // Unlike KVCMEM, which returns 1 when it transfers nothing, KVCSET returns 0: a model without
  // sets is a normal one.
  EXPECT_EQ(status, 0);
  EXPECT_EQ(Issued(), (std::vector<Message>{{0, {"Transferring Named Sets.............. : Please wait"}},
                                            {0, {"No Sets Transferred", ""}}}));
}

}  // namespace
}  // namespace korvel::frametest
