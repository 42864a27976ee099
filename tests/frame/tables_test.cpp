// The module's tables in a scratch model, the load-set store and the two
// shared check-position records.
#include <array>

#include "frame/tables.h"
#include "qb/src/dynarray.h"
#include "tests/frame/frame_fixture.h"

namespace korvel::frametest {
namespace {

class TablesTest : public FrameTest {};

// Every field resolves in its table with its dynamic kind, in the order
// listed; the table itself resolves too.
void ExpectResolves(const YxTableDef& table) {
  int idtab = 0, idfld = 0, kind = 0, ierr = 0;
  QBGTID(table.name, idtab, idfld, kind, ierr);
  ASSERT_EQ(ierr, 0) << table.name;
  // Starting from 0 requires the first field number to be positive, and each later one to be
  // greater than the one before.
  int previous = 0;
  for (const YxFieldDef& f : table.fields) {
    int tab = 0, fld = 0, k = 0, e = -9;
    QBGTID(f.name, tab, fld, k, e);
    ASSERT_EQ(e, 0) << f.name;
    EXPECT_EQ(tab, idtab) << f.name;
    EXPECT_GT(fld, previous) << f.name;
    previous = fld;
    // QBGTID is expected to give a kind for the two dynamic array kinds only; a field of another
    // kind answers -1.
    const bool dynamic = f.kind == JIARD || f.kind == JRARD;
    EXPECT_EQ(k, dynamic ? f.kind : -1) << f.name;
  }
}

TEST_F(TablesTest, ScratchModelGetsEveryTableAndEveryNameResolves) {
  TwoDirectories();
  // Directory 2 is current after the set-up, which is where the material, joint and position
  // tables are looked for.
  for (const YxTableDef* t : {&YxTableMat(), &YxTableJnt(), &YxTablePos()}) ExpectResolves(*t);
  // The common tables live in directory 1 only.
  int tab = 0, fld = 0, kind = 0, ierr = 0;
  QBGTID("RIF.IDX", tab, fld, kind, ierr);
  EXPECT_EQ(ierr, -1);
  SelectDirectory(1);
  for (const YxTableDef* t : {&YxTableRif(), &YxTableLst(), &YxTableRes(), &YxTableSup()}) ExpectResolves(*t);
  // The reverse check: a table of directory 2 must not resolve while directory 1 is selected.
  QBGTID("MAT.NAM", tab, fld, kind, ierr);
  EXPECT_EQ(ierr, -1);
  // The field counts fix the layout of the tables, so adding or removing a field means changing
  // the number here as well.
  EXPECT_EQ(YxTableSup().fields.size(), 8u);
  EXPECT_EQ(YxTableRif().fields.size(), 5u);
  EXPECT_EQ(YxTableLst().fields.size(), 7u);
  EXPECT_EQ(YxTableRes().fields.size(), 16u);
  EXPECT_EQ(YxTableMat().fields.size(), 8u);
  EXPECT_EQ(YxTableJnt().fields.size(), 12u);
  EXPECT_EQ(YxTablePos().fields.size(), 7u);
  EXPECT_STREQ(YxTableRes().fields[3].text, "VANTO Internal loadcase number (JIKEY)");
  EXPECT_STREQ(YxTablePos().fields[4].text, "Stress Concentration Factor record adresses. (JAARV)");
}

TEST_F(TablesTest, LoadSetIsStoredUsableWithItsLoadCases) {
  CommonData();
  // The elements of a braced list are evaluated from left to right, so the load cases are added in
  // the order LC1, LC2, LC3.
  const std::array<int32_t, 3> recs{AddLoadCase("LC1"), AddLoadCase("LC2"), AddLoadCase("LC3")};
  int status = -9;
  // The first 3 and the 1 come back as LST.TYP and LST.CMP; the second 3 is the number of records
  // in the list.
  YXPLST("WAVES", "Wave load cases", 3, 1, 3, recs, status);
  EXPECT_EQ(status, 0);
  const Field nam = Id("LST.NAM");
  int pos = 0, iarec = JNOADR;
  QBKCH1(nam.tab, nam.fld, Chars<16>("WAVES").view(), pos, iarec);
  ASSERT_NE(iarec, JNOADR);
  // The usable value of LST.USE and LST.UTS is 0, so these two start at -9 to prove that they were
  // read.
  int32_t typ = 0, cmp = 0, use = -9, uts = -9;
  QBFI4(JGET, nam.tab, iarec, Id("LST.TYP").fld, typ, Id("LST.CMP").fld, cmp, Id("LST.USE").fld, use, Id("LST.UTS").fld,
        uts);
  EXPECT_EQ(typ, 3);
  EXPECT_EQ(cmp, 1);
  EXPECT_EQ(use, 0);
  EXPECT_EQ(uts, 0);
  Chars<72> text;
  int len = 0;
  QBFC1(JGET, nam.tab, iarec, Id("LST.TXT").fld, text, len);
  EXPECT_EQ(text.trimmed(), "Wave load cases");
  std::array<int32_t, 8> got{};
  int n = 0;
  // The load-case records form a dynamic array, read through DEDYIA, which also delivers their
  // number.
  DEDYIA(JGET, nam.tab, iarec, Id("LST.REC").fld, 0, n, got);
  ASSERT_EQ(n, 3);
  EXPECT_EQ(got[0], recs[0]);
  EXPECT_EQ(got[2], recs[2]);
}

// The entries of a text array field of record IAREC, each LEN characters.
std::vector<std::string> Texts(const Field& f, int iarec, int len, int& n) {
  // The entries lie end to end without separators, so entry k starts at k * len. There is room for
  // eight; the records read here hold at most four.
  std::vector<char> area(static_cast<std::size_t>(len) * 8, ' ');
  int nc = 0;
  QBFCA1(JGET, f.tab, iarec, f.fld, area, 8, n, nc, len);
  std::vector<std::string> out;
  // Trailing blanks are removed, which lets the callers compare with plain words. With n equal to
  // 0 the result is empty.
  for (int k = 0; k < n; ++k) out.emplace_back(PaddedTrim(std::string_view(area.data() + k * len, len)));
  return out;
}

TEST_F(TablesTest, SharedCheckPositionRecords) {
  TwoDirectories();
  int status = -9, r1 = 0, r2 = 0;
  YxSposRecords(status, r1, r2);
  EXPECT_EQ(status, 0);
  ASSERT_NE(r1, JNOADR);
  ASSERT_NE(r2, JNOADR);
  const Field val = Id("POS.VAL"), txt = Id("POS.TXT"), cod = Id("POS.COD"), snc = Id("POS.SNC"), scf = Id("POS.SCF"),
              fpd = Id("POS.FPD"), fsf = Id("POS.FSF");
  std::array<float, 8> v{};
  std::array<int32_t, 8> a{};
  int n = 0;
  // Record 1: three code-check positions and no fatigue data.
  QBFRA1(JGET, val.tab, r1, val.fld, v, 8, n);
  EXPECT_EQ(n, 3);
  EXPECT_EQ((std::array<float, 3>{v[0], v[1], v[2]}), (std::array<float, 3>{0.0f, 0.5f, 1.0f}));
  EXPECT_EQ(Texts(txt, r1, 16, n), (std::vector<std::string>{"End 1", "Midpoint", "End 2"}));
  EXPECT_EQ(Texts(cod, r1, 4, n), (std::vector<std::string>{"E1", "PO", "E2"}));
  // Only the count is of interest here, so the returned texts are dropped.
  Texts(snc, r1, 16, n);
  EXPECT_EQ(n, 0);
  QBFIA1(JGET, scf.tab, r1, scf.fld, a, 8, n);
  EXPECT_EQ(n, 0);
  QBFIA1(JGET, fpd.tab, r1, fpd.fld, a, 8, n);
  EXPECT_EQ(n, 0);
  QBFRA1(JGET, fsf.tab, r1, fsf.fld, v, 8, n);
  EXPECT_EQ(n, 0);
  // Record 2: chord and brace side at each end, sharing the end's value.
  QBFRA1(JGET, val.tab, r2, val.fld, v, 8, n);
  EXPECT_EQ(n, 4);
  EXPECT_EQ((std::array<float, 4>{v[0], v[1], v[2], v[3]}), (std::array<float, 4>{0.0f, 0.0f, 1.0f, 1.0f}));
  EXPECT_EQ(Texts(txt, r2, 16, n), (std::vector<std::string>{"CHORD-SIDE", "BRACE-SIDE", "BRACE-SIDE", "CHORD-SIDE"}));
  // The order is mirrored between the ends: chord then brace at end 1, brace then chord at end 2.
  // The values, texts and codes have to keep the same order because they belong together by index.
  EXPECT_EQ(Texts(cod, r2, 4, n), (std::vector<std::string>{"C1", "B1", "B2", "C2"}));
  EXPECT_EQ(Texts(snc, r2, 16, n), (std::vector<std::string>(4, "YTXC-I")));
  for (const Field* f : {&scf, &fpd}) {
    QBFIA1(JGET, f->tab, r2, f->fld, a, 8, n);
    EXPECT_EQ(n, 4);
    // The stress concentration and FPD entries exist for each of the four positions, but all of
    // them hold -1.
    EXPECT_EQ((std::array<int32_t, 4>{a[0], a[1], a[2], a[3]}), (std::array<int32_t, 4>{-1, -1, -1, -1}));
  }
  QBFRA1(JGET, fsf.tab, r2, fsf.fld, v, 8, n);
  EXPECT_EQ(n, 4);
  EXPECT_EQ(v[3], 1.0f);
  // The records are the table's two, in this order.
  int iarec = JNOADR;
  // The walk starts from JNOADR, which gives the first record; passing that address back in gives
  // the next.
  QBADAD(val.tab, JALLNX, iarec);
  EXPECT_EQ(iarec, r1);
  QBADAD(val.tab, JALLNX, iarec);
  EXPECT_EQ(iarec, r2);
}

TEST_F(TablesTest, CheckPositionsTakeTheDefaultsInForceWhenWritten) {
  TwoDirectories();
  // Both settings are changed before the records are written. The curve replaces the YTXC-I and
  // the factor the 1.0 that the test above finds in record 2.
  HBCHTC("DEFAULT SN CURVE", "T-CURVE");
  HBCHRC("DEFAULT FATIGUE SF", 2.5f);
  int status = 0, r1 = 0, r2 = 0;
  YxSposRecords(status, r1, r2);
  int n = 0;
  EXPECT_EQ(Texts(Id("POS.SNC"), r2, 16, n), (std::vector<std::string>(4, "T-CURVE")));
  std::array<float, 4> v{};
  const Field fsf = Id("POS.FSF");
  QBFRA1(JGET, fsf.tab, r2, fsf.fld, v, 4, n);
  EXPECT_EQ(v, (std::array<float, 4>{2.5f, 2.5f, 2.5f, 2.5f}));
}

TEST_F(TablesTest, CheckPositionsOfTheOlderLayoutHoldValuesOnly) {
  CommonData();
  int idtab = 0, idfld = 0, none = JNONE, ierr = 0;
  // The table is defined by hand with POS.VAL as its only field, where the current layout has
  // seven.
  QBTAB(idtab, "POS", JINIT, "Position table name is POS");
  QBFLD(idfld, "POS.VAL", JRARV, none, JNONE, JNONE, JNONE, "Position values (JRARV)");
  DEDCID(ierr);
  int status = -9, r1 = 0, r2 = 0;
  YxSposRecords(status, r1, r2);
  // The missing fields are not an error: both records are still written, with their three and four
  // values.
  EXPECT_EQ(status, 0);
  const Field val = Id("POS.VAL");
  std::array<float, 8> v{};
  int n = 0;
  QBFRA1(JGET, val.tab, r1, val.fld, v, 8, n);
  EXPECT_EQ(n, 3);
  QBFRA1(JGET, val.tab, r2, val.fld, v, 8, n);
  EXPECT_EQ(n, 4);
  EXPECT_EQ(v[2], 1.0f);
}

}  // namespace
}  // namespace korvel::frametest
