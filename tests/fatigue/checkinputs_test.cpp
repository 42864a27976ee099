// The inputs of an element check: check points by element type, kind and
// surface; materials per position; the S-N curve of a position with the
// library rescale and the refusal of unusable slopes; the plate thickness
// read from a results file.
#include "fatigue/checkinputs.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "envfat/newmodel.h"
#include "session/tables.h"
#include "tests/frame/frame_fixture.h"
#include "tests/support/results_open.h"

namespace korvel {
namespace {

using frametest::CurrentDirectory;
using frametest::Id;
using frametest::SelectDirectory;

// --- check points ---------------------------------------------------------------

TEST(CheckPoints, ByTypeKindAndSurface) {
  // Expected order per row: surface code, results per element, point count, point list. For type
  // 24 with ten results a top point is the bottom point plus 5 (1, 2, 4, 5 become 6, 7, 9, 10);
  // for type 25 with eight it is plus 4. Trailing blanks in the surface name are ignored, but
  // lower case "top" is not taken as "TOP" and selects both surfaces. MID-PLAN and MEMBRANE give
  // the same points for either surface.
  const struct {
    int type;
    const char* kind;
    const char* surface;
    int isurf, nres, npt;
    std::vector<int32_t> points;
  } cases[] = {
      {24, "STRS-PNT", "TOP", 2, 10, 4, {6, 7, 9, 10}},
      {24, "STRS-PNT", "TOP     ", 2, 10, 4, {6, 7, 9, 10}},
      {24, "MID-PLAN", "TOP", 2, 10, 4, {1, 2, 4, 5}},
      {24, "MEMBRANE", "BOTTOM", 2, 10, 4, {1, 2, 4, 5}},
      {24, "SURF-PNT", "BOTTOM", 1, 10, 4, {1, 2, 4, 5}},
      {24, "SURF-PNT", "BOTH", 2, 10, 8, {1, 2, 4, 5, 6, 7, 9, 10}},
      {24, "SURF-PNT", "top", 2, 10, 8, {1, 2, 4, 5, 6, 7, 9, 10}},
      {25, "STRS-PNT", "TOP", 2, 8, 3, {5, 6, 8}},
      {25, "CORN-PNT", "BOTTOM", 1, 8, 3, {1, 2, 4}},
      {26, "CORN-PNT", "BOTH", 2, 6, 6, {1, 2, 3, 4, 5, 6}},
      {28, "STRS-PNT", "TOP", 2, 8, 4, {5, 6, 7, 8}},
      {20, "MID-PLAN", "BOTTOM", 6, 8, 8, {1, 2, 3, 4, 5, 6, 7, 8}},
      {21, "STRS-PNT", "TOP", 1, 8, 8, {1, 2, 3, 4, 5, 6, 7, 8}},
      {30, "STRS-PNT", "BOTTOM", 5, 8, 6, {1, 2, 4, 5, 6, 8}},
      {32, "STRS-PNT", "BOTH", 5, 8, 6, {1, 2, 4, 5, 6, 8}},
      {31, "STRS-PNT", "BOTTOM", 2, 4, 4, {1, 2, 3, 4}},
      {33, "MEMBRANE", "TOP", 2, 4, 4, {1, 2, 3, 4}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + " " + c.kind + " '" + c.surface + "'");
    int isurf = -1, nres = -1, npt = -1;
    std::array<int32_t, kMaxCheckPoints> ipnt{};
    // No valid point is -1, so entries the call leaves alone can be recognised afterwards.
    ipnt.fill(-1);
    KVFPNT(c.kind, c.type, isurf, c.surface, nres, npt, ipnt);
    EXPECT_EQ(isurf, c.isurf);
    EXPECT_EQ(nres, c.nres);
    // Fatal, because npt is the end of the range copied on the next line; a wrong count could run
    // past the array.
    ASSERT_EQ(npt, c.npt);
    EXPECT_EQ(std::vector<int32_t>(ipnt.begin(), ipnt.begin() + npt), c.points);
    for (size_t i = static_cast<size_t>(npt); i < ipnt.size(); ++i) EXPECT_EQ(ipnt[i], -1) << "past the list";
  }
  // A type not in the table changes the surface code only.
  int isurf = 7, nres = 11, npt = 12;
  std::array<int32_t, kMaxCheckPoints> ipnt{};
  ipnt.fill(-1);
  // The start values 7, 11 and 12 differ from what any table row would give, so an output that is
  // kept can be told from one that is written.
  KVFPNT("STRS-PNT", 15, isurf, "TOP", nres, npt, ipnt);
  EXPECT_EQ(isurf, 2);
  EXPECT_EQ(nres, 11);
  EXPECT_EQ(npt, 12);
  EXPECT_EQ(ipnt[0], -1);
}

// --- model inputs ---------------------------------------------------------------

class CheckInputsTest : public frametest::FrameTest {
 protected:
  void SetUp() override {
    frametest::FrameTest::SetUp();
    // The module under test keeps state between calls, such as the switch that
    // SnLibraryCurveSwitch reads back, so it is reset before and after each test. The base fixture
    // is set up first and torn down last.
    ResetCheckInputsState();
  }
  void TearDown() override {
    ResetCheckInputsState();
    frametest::FrameTest::TearDown();
  }

  // Directory 1 with the S-N curve table and the key "DEFAULT SN CURVE";
  // the superelement directory 2 with MAT, MEM and POS, left current.
  void Model(bool withFck = true) {
    // The order matters: the curve table and the default key go into directory 1 while it is
    // current, and only then is directory 2 opened to receive the member, material and position
    // tables. In both directories DEDCID runs after the tables have been defined.
    Bring(true);
    int st = 0, ierr = 0;
    ZuDefineModelTables(st);
    ASSERT_EQ(st, 0);
    DEDCID(ierr);
    ASSERT_EQ(ierr, 0);
    // This is the name KVSNCV falls back on for an element whose MEM.FCK is 0.
    HBDFTC("DEFAULT SN CURVE", "DEF-CURVE", "RESET", ierr);
    Chars<80> text("Superelement directory");
    int mxtab = 96, mxfld = 288, msdir = 64 * 4096;
    QBDIRO(11, 2, JNEWRW, 0, JCOMON, text.span(), mxtab, mxfld, msdir, ierr);
    ASSERT_EQ(ierr, 0);
    DEDIDT(ierr);
    DEDYDT(ierr);
    YXDMAT(st);
    if (withFck) {
      KVTMEM(st);
    } else {
      // A member table of a model without check-position records.
      int idtab = 0, idfld = 0, iktab = 0, none = JNONE;
      QBTAB(idtab, "MEM", JINIT, "Member table name is MEM");
      QBFLD(idfld, "MEM.NAM", JCKEY, iktab, 1000, JNONE, 8, "name");
      for (const char* f : {"MEM.LEN", "MEM.MAT", "MEM.SNC"}) {
        // Cleared for each field, so that the identifier of the field defined before is not passed
        // in again.
        idfld = 0;
        // The character after "MEM." tells the fields apart: L for the real lengths, M for
        // material names of 8 characters, S for curve names of 16. The widths must match those
        // Element hands to PutTexts.
        const bool names = f[4] != 'L';
        QBFLD(idfld, f, names ? JCAVF : JRARV, none, JNONE, JNONE, names ? (f[4] == 'S' ? 16 : 8) : JNONE, f);
      }
    }
    YXDPOS(st);
    DEDCID(ierr);
    ASSERT_EQ(ierr, 0);
  }

  static void PutTexts(int tab, int iarec, int fld, const std::vector<std::string>& names, int len) {
    std::string texts;
    // Each name is padded with blanks and cut to exactly len characters, so the names lie end to
    // end in cells of equal width: {"STEEL", "ALU"} with len 8 gives 16 characters, "ALU" starting
    // at offset 8.
    for (const std::string& n : names) texts += (n + std::string(static_cast<size_t>(len), ' ')).substr(0, len);
    int n = static_cast<int>(names.size()), nval = n, nch = len;
    QBFCA1(JPUT, tab, iarec, fld, std::span<char>(texts), n, nval, nch, len);
  }

  // An S-N curve in directory 1; the superelement directory stays current.
  static void Curve(std::string_view name, std::string_view type, std::array<float, 10> par, std::array<float, 3> thi) {
    // The switch comes first because the SNC field numbers and the new record belong to directory
    // 1.
    SelectDirectory(1);
    const frametest::Field nam = Id("SNC.NAM");
    int iarec = JNOADR, ierr = 0;
    QBRECN(nam.tab, iarec, ierr);
    ASSERT_EQ(ierr, 0);
    Chars<16> key(name);
    int n = 16;
    QBFC1(JPUT, nam.tab, iarec, nam.fld, key.span(), n);
    Chars<72> typ(type);
    n = 72;
    QBFC1(JPUT, nam.tab, iarec, Id("SNC.TYP").fld, typ.span(), n);
    int np = 10;
    QBFRA1(JPUT, nam.tab, iarec, Id("SNC.PAR").fld, par, np, np);
    // The count is passed by reference and was 10 for the parameters, so it is set again for the
    // thickness triple.
    np = 3;
    QBFRA1(JPUT, nam.tab, iarec, Id("SNC.THI").fld, thi, np, np);
    // Material, Positions and Element work on the tables of directory 2 and expect it to be
    // current.
    SelectDirectory(2);
  }

  static void Material(std::string_view name, std::vector<float> props) {
    const frametest::Field pro = Id("MAT.PRO");
    // MAT.PRO gets room for just the values given, so materials may differ in their number of
    // properties; the segment test relies on this with three values for one and two for the other.
    const std::vector<int32_t> sizes{static_cast<int32_t>(props.size())}, fields{pro.fld};
    int iarec = JNOADR, ierr = 0;
    QBRECV(pro.tab, 1, sizes, fields, iarec, ierr);
    ASSERT_EQ(ierr, 0);
    int n = static_cast<int>(props.size());
    QBFRA1(JPUT, pro.tab, iarec, pro.fld, props, n, n);
    Chars<8> key(name);
    int nc = 8;
    QBFC1(JPUT, pro.tab, iarec, Id("MAT.NAM").fld, key.span(), nc);
  }

  // A check-position record holding the S-N curve names CURVES.
  static int Positions(const std::vector<std::string>& curves) {
    std::vector<int32_t> sizes, fields;
    // A size is handed over for each of the seven listed fields; only POS.SNC gets room, one cell
    // per curve name, and the others stay empty.
    for (const char* f : {"POS.VAL", "POS.TXT", "POS.COD", "POS.SNC", "POS.SCF", "POS.FPD", "POS.FSF"}) {
      fields.push_back(Id(f).fld);
      sizes.push_back(f == std::string_view("POS.SNC") ? static_cast<int32_t>(curves.size()) : 0);
    }
    const frametest::Field snc = Id("POS.SNC");
    int iarec = JNOADR, ierr = 0;
    QBRECV(snc.tab, static_cast<int>(fields.size()), sizes, fields, iarec, ierr);
    // EXPECT rather than ASSERT, since a fatal assertion can only stand in a function returning
    // void. The record number returned below is what Element stores as MEM.FCK.
    EXPECT_EQ(ierr, 0);
    PutTexts(snc.tab, iarec, snc.fld, curves, 16);
    return iarec;
  }

  // An element of segments LENS of the materials MATS; FCK its MEM.FCK.
  static int Element(std::string_view name, std::vector<float> lens, const std::vector<std::string>& mats,
                     int32_t fck = 0, const std::vector<std::string>& curves = {}) {
    // MEM.FCK exists only after Model(true) and decides which variable fields the record is made
    // with. MEM.SNC is given room only in the other table, so curves may be passed only after
    // Model(false).
    const bool full = Exists("MEM.FCK");
    std::vector<int32_t> sizes, fields;
    const std::vector<const char*> variable =
        full ? std::vector<const char*>{"MEM.CON", "MEM.SEC", "MEM.LEN", "MEM.MAT", "MEM.COS"}
             : std::vector<const char*>{"MEM.LEN", "MEM.MAT", "MEM.SNC"};
    for (const char* f : variable) {
      fields.push_back(Id(f).fld);
      const std::string_view v(f);
      // Fields that the tests do not fill are created with length 0.
      sizes.push_back(v == "MEM.LEN"   ? static_cast<int32_t>(lens.size())
                      : v == "MEM.MAT" ? static_cast<int32_t>(mats.size())
                      : v == "MEM.SNC" ? static_cast<int32_t>(curves.size())
                                       : 0);
    }
    const frametest::Field len = Id("MEM.LEN");
    int iarec = JNOADR, ierr = 0;
    QBRECV(len.tab, static_cast<int>(fields.size()), sizes, fields, iarec, ierr);
    EXPECT_EQ(ierr, 0);
    int n = static_cast<int>(lens.size());
    QBFRA1(JPUT, len.tab, iarec, len.fld, lens, n, n);
    PutTexts(len.tab, iarec, Id("MEM.MAT").fld, mats, 8);
    if (!curves.empty()) PutTexts(len.tab, iarec, Id("MEM.SNC").fld, curves, 16);
    Chars<8> key(name);
    int nc = 8;
    QBFC1(JPUT, len.tab, iarec, Id("MEM.NAM").fld, key.span(), nc);
    // The link from the element to its check-position record; 0 means that it has none.
    if (full) QBFI1(JPUT, len.tab, iarec, Id("MEM.FCK").fld, fck);
    return iarec;
  }

  // Judges by the error code of the lookup, so an absent field is an answer here and not a test
  // failure.
  static bool Exists(std::string_view field) {
    int tab = 0, fld = 0, kind = 0, ierr = 0;
    QBGTID(field, tab, fld, kind, ierr);
    return ierr == 0;
  }

  // Joins the lines of all messages issued so far. A find in the result does not tell which
  // message matched, which is why the tests also check the number of messages.
  static std::string Lines() {
    std::string out;
    for (const auto& m : frametest::IssuedMessages())
      for (const std::string& l : m.lines) out += l + "\n";
    return out;
  }

  struct Curves {
    std::vector<Chars<16>> names;
    std::vector<float> par, thi;
    // Neither 0 nor 1, the values the tests expect, so a status that was not set shows up.
    int status = -9;
  };
  // KVSNCV for NPOS positions of ELEMENT whose Young's moduli are E.
  static Curves Sn(int element, const std::vector<float>& e, float thiSentinel = -1.0f) {
    Curves c;
    const size_t npos = e.size();
    std::vector<float> props(npos * kMaterialValues, 0.0f);
    // One row of kMaterialValues per position with Young's modulus in the first column; the other
    // properties stay 0.
    for (size_t p = 0; p < npos; ++p) props[p * kMaterialValues] = e[p];
    c.names.resize(npos);
    // Filled with -1 so that zeros written for a missing curve differ from values never written.
    // The thickness triple has a sentinel of the caller's choice for the same purpose.
    c.par.assign(npos * kSnParameters, -1.0f);
    c.thi.assign(npos * kThicknessTriple, thiSentinel);
    KVSNCV(element, static_cast<int>(npos), props, kSnParameters, c.names, c.par, c.thi, c.status);
    return c;
  }
};

TEST_F(CheckInputsTest, MaterialOfEachPositionBySegment) {
  Model();
  Material("STEEL", {2.1e11f, 0.3f, 7850.0f});
  Material("ALU", {7.0e10f, 0.33f});
  const int e1 = Element("E1", {1.0f, 3.0f}, {"STEEL", "ALU"});
  // Positions are fractions of the element length. The segments of 1 and 3 meet at 1 / 4 = 0.25,
  // so 0.0 and 0.2 fall in STEEL and 0.5 in ALU. The last one lies slightly beyond the end and
  // must still find the last segment.
  const std::vector<float> at{0.0f, 0.2f, 0.5f, 1.00005f};
  std::vector<float> props(4 * kMaterialValues, -1.0f);
  int nout = kMaterialValues, status = -9;
  KVTMRM("MAT", e1, "E1", 4, at, nout, props, status);
  EXPECT_EQ(status, 0) << Lines();
  // On entry nout is the room per position; on return it is 2, the number of values of ALU,
  // although the STEEL rows have three columns filled.
  EXPECT_EQ(nout, 2);
  const float expected[4] = {2.1e11f, 2.1e11f, 7.0e10f, 7.0e10f};
  for (int p = 0; p < 4; ++p) EXPECT_EQ(props[static_cast<size_t>(p * kMaterialValues)], expected[p]) << p;
  EXPECT_EQ(props[2], 7850.0f);
  EXPECT_EQ(props[kMaterialValues + 2], 7850.0f);    // same segment, same column
  EXPECT_EQ(props[2 * kMaterialValues + 2], -1.0f);  // ALU has two values
  EXPECT_EQ(CurrentDirectory(), 2);
}

TEST_F(CheckInputsTest, MissingMaterialStopsWithTheTwoLineMessage) {
  Model();
  Material("STEEL", {2.1e11f});
  // The absent material is on the second segment, so the position at 0.0 is served before the one
  // at 1.0 fails.
  const int e1 = Element("PLATE-7", {1.0f, 1.0f}, {"STEEL", "MISSING"});
  const std::vector<float> at{0.0f, 1.0f};
  std::vector<float> props(2 * kMaterialValues, -1.0f);
  int nout = kMaterialValues, status = -9;
  KVTMRM("MAT", e1, "PLATE-7", 2, at, nout, props, status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(props[0], 2.1e11f);  // the position done keeps its values
  EXPECT_EQ(props[kMaterialValues], -1.0f);
  // Issued as one message (severity 3, shown with the star columns of the
  // highest severity the module displays).
  ASSERT_EQ(frametest::IssuedMessages().size(), 1u);
  EXPECT_GE(frametest::IssuedMessages()[0].severity, 2);
  const std::string lines = Lines();
  EXPECT_NE(lines.find("Material reference number MISSING for element PLATE-7 is not found!!"), std::string::npos)
      << lines;
  EXPECT_NE(lines.find("Note that Korvel reads only the MISOSEL material"), std::string::npos) << lines;
  EXPECT_NE(lines.find("can be applied in Korvel."), std::string::npos) << lines;
  EXPECT_EQ(CurrentDirectory(), 2);
}

TEST_F(CheckInputsTest, UnservedRequestCodeStopsTheProgram) {
  Model();
  // No material STEEL is created. That alone would end with status 1, as in the test above, so an
  // exit shows that the request code was refused.
  const int e1 = Element("E1", {1.0f}, {"STEEL"});
  const std::vector<float> at{0.0f};
  std::vector<float> props(kMaterialValues, 0.0f);
  int nout = kMaterialValues, status = 0;
  // The call runs in a child process, so the exit ends neither this test nor changes its
  // variables.
  EXPECT_EXIT(KVTMRM("SEC", e1, "E1", 1, at, nout, props, status), ::testing::ExitedWithCode(1), "");
  // Room for fewer columns than positions is the same kind of fault.
  const std::vector<float> two{0.0f, 1.0f};
  // props was sized for one position, and two are asked for.
  EXPECT_EXIT(KVTMRM("MAT", e1, "E1", 2, two, nout, props, status), ::testing::ExitedWithCode(1), "");
}

TEST_F(CheckInputsTest, CurveNameFromThePositionRecordOrTheDefault) {
  Model();
  // The parameters are consistent: the intercept is m1 * log10(S1) + log N1, here 3 * 2 + 7 = 13.
  // The other two curves follow the same rule with 4 * 2 + 7 = 15 and 5 * 2 + 7 = 17, so slope and
  // intercept both identify the curve.
  Curve("CURVE-A", "USER", {3, 100, 7, 13, 0, 0, 0, 0, 0, 0}, {0.025f, 0.025f, 0.25f});
  Curve("CURVE-B", "USER", {4, 100, 7, 15, 0, 0, 0, 0, 0, 0}, {0.0f, 0.0f, 0.0f});
  Curve("DEF-CURVE", "USER", {5, 100, 7, 17, 0, 0, 0, 0, 0, 0}, {0.032f, 0.016f, 0.3f});
  const int pos = Positions({"CURVE-A", "CURVE-B"});
  const int withPos = Element("E1", {1}, {"STEEL"}, pos);
  const int without = Element("E2", {1}, {"STEEL"}, 0);

  // Three positions against two names in the record: all three get the first name.
  Curves c = Sn(withPos, {2.1e11f, 2.1e11f, 2.1e11f});
  EXPECT_EQ(c.status, 0);
  for (int p = 0; p < 3; ++p) {
    EXPECT_EQ(c.names[static_cast<size_t>(p)], "CURVE-A") << p;
    EXPECT_EQ(c.par[static_cast<size_t>(p * kSnParameters)], 3.0f);
    EXPECT_EQ(c.par[static_cast<size_t>(p * kSnParameters + 3)], 13.0f);
    EXPECT_EQ(c.thi[static_cast<size_t>(p * 3 + 2)], 0.25f);
  }
  EXPECT_FALSE(SnLibraryCurveSwitch());
  EXPECT_EQ(CurrentDirectory(), 2);

  c = Sn(without, {2.1e11f});
  EXPECT_EQ(c.names[0], "DEF-CURVE");
  EXPECT_EQ(c.par[0], 5.0f);
  EXPECT_EQ(c.thi[1], 0.016f);
  // Falling back on the default curve is not reported.
  EXPECT_TRUE(frametest::IssuedMessages().empty()) << Lines();
}

TEST_F(CheckInputsTest, ElementCurveListWhereTheModelHasNoCheckPositions) {
  Model(false);
  Curve("MEM-CURVE", "USER", {3, 100, 7, 13, 0, 0, 0, 0, 0, 0}, {0, 0, 0});
  // The table has no MEM.FCK, so the name must come from the element's own list, whose first entry
  // serves the first position.
  const int e = Element("E1", {1}, {"STEEL"}, 0, {"MEM-CURVE", "OTHER"});
  const Curves c = Sn(e, {2.1e11f});
  EXPECT_EQ(c.names[0], "MEM-CURVE");
  EXPECT_EQ(c.par[0], 3.0f);
}

TEST_F(CheckInputsTest, MissingCurveGivesZerosThatTheSlopeCheckRefuses) {
  Model();
  // A curve exists, so the search fails on the name and not on an empty table.
  Curve("GOOD", "USER", {3, 100, 7, 13, 0, 0, 0, 0, 0, 0}, {0, 0, 0});
  const int e = Element("E1", {1}, {"STEEL"}, Positions({"ABSENT"}));
  const Curves c = Sn(e, {2.1e11f, 2.1e11f}, 0.5f);
  // KVSNCV returns 0 even when the curve is absent. The caller learns of it from the zero slopes,
  // through KvSnSlopeCheck below.
  EXPECT_EQ(c.status, 0);
  for (float v : c.par) EXPECT_EQ(v, 0.0f);
  for (float v : c.thi) EXPECT_EQ(v, 0.5f);  // the triple is left as it was
  // Two positions with the same absent name give two messages.
  ASSERT_EQ(frametest::IssuedMessages().size(), 2u);
  EXPECT_EQ(frametest::IssuedMessages()[0].severity, 2);
  EXPECT_NE(Lines().find("Cannot find SN curve ABSENT"), std::string::npos) << Lines();

  frametest::IssuedMessages().clear();
  int status = -9;
  KvSnSlopeCheck("E1", 2, c.names, c.par, kSnParameters, status);
  EXPECT_EQ(status, 1);
  // Both positions have a zero slope, yet one message is issued for the element.
  ASSERT_EQ(frametest::IssuedMessages().size(), 1u);
  EXPECT_NE(Lines().find("S-N curve ABSENT of element E1 has no usable slope"), std::string::npos) << Lines();
  EXPECT_NE(Lines().find("The element is not checked."), std::string::npos);

  // The threshold: a slope at 1e-10 is refused, one above it is kept; the
  // first position that fails is named.
  const struct {
    float m1a, m1b;
    int status;
  } slopes[] = {{3.0f, 5.0f, 0}, {3.0f, 1.0e-10f, 1}, {2.0e-10f, 3.0f, 0}, {-3.0f, 3.0f, 1}};
  for (const auto& s : slopes) {
    // Everything but the first slope of each position is 0, so the status depends on those slopes
    // alone. The row with -3 shows that the sign counts, not the magnitude.
    std::vector<float> par(2 * kSnParameters, 0.0f);
    par[0] = s.m1a;
    par[kSnParameters] = s.m1b;
    KvSnSlopeCheck("E1", 2, c.names, par, kSnParameters, status);
    EXPECT_EQ(status, s.status) << s.m1a << " " << s.m1b;
  }
}

TEST_F(CheckInputsTest, LibraryCurveRescaledForTheMaterial) {
  Model();
  // m1 3 to S1 90 at 1e7 cycles, m2 5 to S2 60, m3 7.
  const std::array<float, 10> stored{3, 90, 7, 12.862728f, 5, 60, 8, 16.771969f, 7, 20.328f};
  // Both curves store the same numbers, so any difference in the results comes from the type text.
  Curve("LIB-CURVE", "LIBRARY NO-X", stored, {0.025f, 0.025f, 0.25f});
  Curve("USER-CURVE", "USER", stored, {0, 0, 0});
  const int lib = Element("E1", {1}, {"ALU"}, Positions({"LIB-CURVE"}));
  const int user = Element("E2", {1}, {"ALU"}, Positions({"USER-CURVE"}));

  // The factor on the stress ranges is E / 2.1e11. The moduli are passed in directly, giving the
  // factors 1/3 and 1 and, for the last position, no rescale at all.
  const Curves c = Sn(lib, {7.0e10f, 2.1e11f, 0.0f});
  EXPECT_TRUE(SnLibraryCurveSwitch());
  // E = 7e10: the stress ranges shrink to a third; worked by hand,
  // log10(30) = 1.4771213, log10(20) = 1.3010300.
  const float* a = &c.par[0];
  EXPECT_FLOAT_EQ(a[0], 3.0f);
  EXPECT_FLOAT_EQ(a[1], 30.0f);
  EXPECT_FLOAT_EQ(a[2], 7.0f);
  // Segment 1 is fixed by its slope and the point (S1, N1): log A1 = m1 * log10(S1) + log N1.
  EXPECT_NEAR(a[3], 3 * 1.4771213f + 7, 1e-5f);  // 11.431364
  EXPECT_FLOAT_EQ(a[5], 20.0f);
  EXPECT_EQ(a[6], 8.0f);                                  // log N2 is kept
  // Continuity at S1 gives log A2 = log A1 + (m2 - m1) * log10(S1), with 5 - 3 = 2. The third
  // intercept follows from the second in the same way at S2, with 7 - 5 = 2, so log N2 plays no
  // part.
  EXPECT_NEAR(a[7], 11.431364f + 2 * 1.4771213f, 1e-5f);  // 14.385606
  EXPECT_NEAR(a[9], 14.385606f + 2 * 1.3010300f, 1e-5f);  // 16.987666
  // Segment 1 passes through (S1, N1) and the segments meet at S1 and S2.
  const float l1 = std::log10(a[1]), l2 = std::log10(a[5]);
  // On a segment log N = log A - m * log10(S), so equal values of two segments at the same S mean
  // that they meet there.
  EXPECT_NEAR(a[3] - a[0] * l1, a[2], 1e-5f);
  EXPECT_NEAR(a[3] - a[0] * l1, a[7] - a[4] * l1, 1e-5f);
  EXPECT_NEAR(a[7] - a[4] * l2, a[9] - a[8] * l2, 1e-5f);
  // E = 2.1e11 keeps the ranges and recomputes the intercepts from S1,
  // log N1 and the slopes; E = 0 keeps the stored values.
  const float* s = &c.par[kSnParameters];
  EXPECT_EQ(s[1], 90.0f);
  EXPECT_EQ(s[5], 60.0f);
  EXPECT_NEAR(s[3], 3 * std::log10(90.0f) + 7, 1e-5f);
  const float* z = &c.par[2 * kSnParameters];
  // Exact equality shows a plain copy: a recomputed second intercept would be 12.862728 + 2 *
  // log10(90) = 16.771213, not the stored 16.771969.
  for (int i = 0; i < kSnParameters; ++i) EXPECT_EQ(z[i], stored[static_cast<size_t>(i)]) << i;
  // The thickness triple of the rescaled position is passed on unscaled.
  EXPECT_EQ(c.thi[2], 0.25f);

  // Any other curve clears the switch and is not rescaled.
  const Curves u = Sn(user, {7.0e10f});
  EXPECT_FALSE(SnLibraryCurveSwitch());
  EXPECT_EQ(u.par[1], 90.0f);
}

// --- plate thickness ---------------------------------------------------------------

class ThicknessTest : public frametest::FrameTest {
 protected:
  void OpenFile() {
    ResultsFileSpec spec;
    // Words 2 to 10 of GELREF1: the element number, seven zeros, the
    // geometry number.
    auto ref = [](float el, float geo) { return std::vector<float>{el, 0, 0, 0, 0, 0, 0, 0, geo}; };
    // Elements 1, 2 and 3 refer to geometries 3.5, 2.4 and 9. The GELTH records pair a geometry
    // number with a thickness and exist for 2 and 4 only, so element 3 fails at the second read
    // and an element without a reference record at the first.
    spec.groups = {{"GELREF1", 21, {ref(1, 3.5f), ref(2, 2.4f), ref(3, 9.0f)}},
                   {"GELTH", 21, {{2, 0.010f}, {4, 0.025f}}}};
    file_.Open(spec, Path("PLATE.VKB"), Path("engine.prt"));
  }
  static std::string Lines() {
    std::string out;
    for (const auto& m : frametest::IssuedMessages())
      for (const std::string& l : m.lines) out += l + "\n";
    return out;
  }
  // Owned by the fixture, so the results file outlives OpenFile and stays available to the KVELTH
  // calls of the test.
  OpenResultsFile file_;
};

TEST_F(ThicknessTest, GeometryNumberRoundsAndFailuresClearTheThickness) {
  OpenFile();
  float t = -1.0f;
  int status = -9;
  KVELTH(1, t, status);  // geometry 3.5 selects 4
  EXPECT_EQ(status, 0) << Lines();
  // Cutting off the fraction would select geometry 3, which has no record; rounding up throughout
  // would do the same to 2.4 below. Only rounding to nearest serves both.
  EXPECT_EQ(t, 0.025f);
  KVELTH(2, t, status);  // 2.4 selects 2
  EXPECT_EQ(status, 0);
  EXPECT_EQ(t, 0.010f);
  EXPECT_TRUE(frametest::IssuedMessages().empty()) << Lines();

  // No GELTH record for geometry 9: the thickness of element 2 must not
  // stay in use.
  KVELTH(3, t, status);
  EXPECT_LT(status, 0);
  EXPECT_EQ(t, 0.0f);
  ASSERT_EQ(frametest::IssuedMessages().size(), 1u);
  EXPECT_EQ(frametest::IssuedMessages()[0].severity, 2);
  std::string lines = Lines();
  EXPECT_NE(lines.find("ERROR IN S/R KVELTH WHEN READING GELTH CARD"), std::string::npos) << lines;
  // The number is right-justified in six columns after one blank.
  EXPECT_NE(lines.find("INTERNAL ELEMENT NO :      3"), std::string::npos) << lines;
  EXPECT_NE(lines.find("GEOMETRY TYPE NO    :      9"), std::string::npos) << lines;

  // No GELREF1 record at all.
  frametest::IssuedMessages().clear();
  // Loads a non-zero thickness first; otherwise the 0 expected after the next call could be left
  // over from element 3.
  KVELTH(1, t, status);
  ASSERT_EQ(t, 0.025f);
  KVELTH(8, t, status);
  EXPECT_LT(status, 0);
  EXPECT_EQ(t, 0.0f);
  lines = Lines();
  EXPECT_NE(lines.find("ERROR IN S/R KVELTH WHEN READING GELREF CARD"), std::string::npos) << lines;
  // The test fixes only the sign of the status, so the expected text is built from the value
  // returned, padded to six columns: -1 would read as four blanks and "-1".
  EXPECT_NE(
      lines.find("ERROR STATUS        : " + std::to_string(status).insert(0, 6 - std::to_string(status).size(), ' ')),
      std::string::npos)
      << lines;
}

}  // namespace
}  // namespace korvel
