// Member parts along its length, result positions on its elements and
// member forces of load cases and combinations.
#include <array>
#include <string>
#include <vector>

#include "frame/elementlengths.h"
#include "frame/memberforces.h"
#include "frame/shapeoptions.h"
#include "qb/src/dynarray.h"
#include "tests/frame/beam_fixture.h"

namespace korvel::frametest {
namespace {

// Elements 1 (external 12) and 2 (external 13), both of length 2 along x;
// result cases 1 and 3 with forces on element 1 only, at its two ends.
ResultsFileSpec MemberModel() {
  ResultsFileSpec spec;
  // Case 1 gives element 1 six forces of 1 at its first end and six of 3 at its second, so the
  // interpolated middle is 2. Case 3 gives 2 at both ends. The expected values below rest on these
  // numbers, and on element 2 having no RVFORCES record.
  spec.groups = {
      {"GELMNT1", 31, {{12, 1, 15, 0, 1, 2}, {13, 2, 15, 0, 2, 3}}},
      {"RDRESREF", 21, {{1, 0, 0, 0, 0}, {3, 0, 0, 0, 0}}},
      {"RDFORCES", 21, {{1, 6, 1, 2, 3, 10, 11, 12}}},
      {"RDIELCOR", 21, {{1, 0, -1, 1}}},
      {"RDPOINTS", 22, {{1, 1, 1, 0, 0, 2, 1, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1}}},
      {"RVFORCES",
       22,
       {{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 3, 3, 3, 3, 3, 3}, {3, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2}}},
  };
  return spec;
}

class MemberTest : public BeamFileTest {
 protected:
  // The three array fields must exist before a test builds a member: Member looks up MEM.CON and
  // MEM.COS by name, and the extremes test links check positions through MEM.CHK.
  void SetUp() override {
    BeamFileTest::SetUp();
    TwoDirectories();
    int idtab = 0, idfld = 0, none = JNONE;
    QBTAB(idtab, Chars<8>("MEM").view(), JINIT, Chars<72>("Member table name is MEM").view());
    QBFLD(idfld, Chars<16>("MEM.CON").view(), JIARV, none, JNONE, JNONE, JNONE, Chars<72>("elements").view());
    idfld = 0;
    QBFLD(idfld, Chars<16>("MEM.COS").view(), JRARV, none, JNONE, JNONE, JNONE, Chars<72>("cosines").view());
    idfld = 0;
    QBFLD(idfld, Chars<16>("MEM.CHK").view(), JAVAR, none, JNONE, JNONE, JNONE, Chars<72>("positions").view());
    int st = 0;
    DEDCID(st);
    ASSERT_EQ(st, 0);
  }

  // A member NAME of the elements CONS with the segment lengths LENS.
  static int Member(std::string_view name, std::vector<int32_t> cons, std::vector<float> lens) {
    const Field len = Id("MEM.LEN"), con = Id("MEM.CON"), cos = Id("MEM.COS"), nam = Id("MEM.NAM");
    // The sizes and the field numbers are parallel lists, so both must keep the order lengths,
    // elements, cosines. The 12 is the room for the cosines stored below: a unit 3 by 3 matrix and
    // three zeros.
    const std::vector<int32_t> sizes{static_cast<int32_t>(lens.size()), static_cast<int32_t>(cons.size()), 12};
    const std::vector<int32_t> fields{len.fld, con.fld, cos.fld};
    int iarec = JNOADR, ierr = 0;
    QBRECV(len.tab, 3, sizes, fields, iarec, ierr);
    EXPECT_EQ(ierr, 0);
    int n = static_cast<int>(lens.size());
    QBFRA1(JPUT, len.tab, iarec, len.fld, lens, n, n);
    n = static_cast<int>(cons.size());
    QBFIA1(JPUT, con.tab, iarec, con.fld, cons, n, n);
    std::vector<float> identity{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    n = 12;
    QBFRA1(JPUT, cos.tab, iarec, cos.fld, identity, n, n);
    // The key is stored at its full eight characters. Callers pass names already padded with
    // leading blanks, as in "      12".
    Chars<8> key(name);
    n = 8;
    QBFC1(JPUT, nam.tab, iarec, nam.fld, key, n);
    return iarec;
  }

  // The arrays are allocated at their maximum because the count is known only after GTELEN
  // returns. N parts have n + 1 boundaries, hence the extra entry in rpos. The accessors cut each
  // array to its used length, so they need a count that is not negative.
  struct Parts {
    int n = -1;
    std::vector<int> ids = std::vector<int>(kYxMaxSegments), idx = std::vector<int>(kYxMaxSegments);
    std::vector<float> lens = std::vector<float>(kYxMaxSegments), rpos = std::vector<float>(kYxMaxSegments + 1);
    std::vector<int> Ids() const { return {ids.begin(), ids.begin() + n}; }
    std::vector<int> Idx() const { return {idx.begin(), idx.begin() + n}; }
    std::vector<float> Lens() const { return {lens.begin(), lens.begin() + n}; }
    std::vector<float> Rpos() const { return {rpos.begin(), rpos.begin() + n + 1}; }
  };
  static Parts Get(int member, std::string_view mode) {
    Parts p;
    GTELEN(member, mode, p.n, p.ids, p.lens, p.rpos, p.idx);
    return p;
  }
};

TEST_F(MemberTest, SegmentsAndElementsAlongTheMember) {
  // The total length is 4. The segment of element 9 has length 0 and is dropped, yet the indices
  // still count it, giving 1, 2, 4. The boundaries are 0, 1/4, 3/4 and 1.
  const int m = Member("       A", {7, 7, 9, 8}, {1, 2, 0, 1});
  Parts p = Get(m, "BY-SEG");
  EXPECT_EQ(p.n, 3);
  EXPECT_EQ(p.Ids(), (std::vector<int>{7, 7, 8}));
  EXPECT_EQ(p.Idx(), (std::vector<int>{1, 2, 4}));
  EXPECT_EQ(p.Rpos(), (std::vector<float>{0, 0.25f, 0.75f, 1}));
  // Neighbouring segments of the same element merge: 1 + 2 gives length 3 for element 7, and its
  // index is that of its first segment.
  p = Get(m, "BY-ELE");
  EXPECT_EQ(p.n, 2);
  EXPECT_EQ(p.Ids(), (std::vector<int>{7, 8}));
  EXPECT_EQ(p.Lens(), (std::vector<float>{3, 1}));
  EXPECT_EQ(p.Idx(), (std::vector<int>{1, 4}));
  EXPECT_EQ(p.Rpos(), (std::vector<float>{0, 0.75f, 1}));
  // A later run of the same element is an element of its own.
  EXPECT_EQ(Get(Member("       B", {7, 8, 7}, {1, 1, 1}), "BY-ELE").Ids(), (std::vector<int>{7, 8, 7}));
  // Neither length is positive, so no part remains, and the closing boundary of 1 lands in entry
  // 0.
  p = Get(Member("       C", {7, 8}, {0, -1}), "BY-ELE");
  EXPECT_EQ(p.n, 0);
  EXPECT_EQ(p.rpos[0], 1.0f);
}

TEST_F(MemberTest, ElementsByTheirOwnMemberRecords) {
  Open(MemberModel());
  const int plain12 = Member("      12", {1}, {1});
  const int under12 = Member("     _12", {1}, {1});
  const int plain13 = Member("      13", {2}, {1});
  (void)plain12;
  // Element 1 is external 12, for which both "_12" and "12" exist, and the underscored record
  // wins. Element -2 is looked up without its sign as external 13, which has only the plain name.
  // Element 9 is not on the file and yields -1.
  const int m = Member("       M", {1, -2, 9}, {1, 1, 1});
  IssuedMessages().clear();
  const Parts p = Get(m, "BY-ADR");
  EXPECT_EQ(p.Ids(), (std::vector<int>{under12, plain13, -1}));
  int ext = 0, st = 0;
  GTEEXT(2, ext, st);
  EXPECT_EQ(ext, 13);
  EXPECT_EQ(st, 0);
  GTEEXT(9, ext, st);
  EXPECT_EQ(ext, -1);
  EXPECT_EQ(st, -1);
  ASSERT_FALSE(IssuedMessages().empty());
  EXPECT_NE(IssuedMessages().back().lines[0].find("GTEEXT: Error from RADEZED:"), std::string::npos);
}

TEST_F(MemberTest, PositionsMapToElementsAndCoordinates) {
  // Each element covers half the member, so 0.25 is the middle of element 7: 2 * 0.25 / 0.5 - 1 =
  // 0. The minus sign of -8 marks it as reversed; it is dropped from the returned number and flips
  // the coordinate, so the member's end gives -1 instead of +1.
  const int m = Member("       P", {7, -8}, {2, 2});
  const std::vector<float> rel{0, 0.25f, 0.5f, 0.75f, 1};
  std::vector<int> ielem(5, 0);
  std::vector<float> xi(5, 9);
  YXMPOS(m, 5, rel, ielem, xi);
  // The joint at 0.5 belongs to the first element, at +1; the reversed
  // element's coordinates are mirrored.
  EXPECT_EQ(ielem, (std::vector<int>{7, 7, 7, 8, 8}));
  EXPECT_EQ(xi, (std::vector<float>{-1, 0, 1, 0, -1}));
}

TEST_F(MemberTest, MemberForcesOfACombination) {
  SelectDirectory(1);
  int st = 0;
  DEDYDT(st);
  DEDCID(st);
  const int lc1 = AddResultCase("     LC1", 1, 1, 1, 0), lc3 = AddResultCase("     LC3", 1, 3, 1, 0);
  // DIFF is 1 * LC1 - 1 * LC3 without phase shifts, so element 1 should give 1 - 2, 2 - 2 and 3 -
  // 2 at its first end, middle and second end.
  const int diff = AddResultCase("    DIFF", 1, 0, 1, 0, {lc1, lc3}, {1.0f, -1.0f}, {0.0f, 0.0f});
  SelectDirectory(2);
  Open(MemberModel());
  const int m = Member("       F", {1, 2}, {2, 2});
  const std::vector<int> ielem{1, 1, 1, 2};
  const std::vector<float> xi{-1, 0, 1, 1};
  // Each position takes 6 real and 12 complex values. The prefilled 9 shows that the zeros
  // expected for element 2 are really written.
  std::vector<float> rf(6 * 4, 9.0f), cf(12 * 4, 9.0f);
  int cal = 0, cpx = 0, ierr = 9;
  Chars<8> name;
  YXMFRC(4, ielem, xi, m, diff, cal, cpx, name.span(), rf, cf, ierr);
  // Element 2 has no forces; the combination goes on and ends with 0.
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(name.view(), "    DIFF");
  for (int i = 0; i < 6; ++i) {
    EXPECT_NEAR(rf[i], 1 - 2, 1e-5f);
    EXPECT_NEAR(rf[6 + i], 2 - 2, 1e-5f);
    EXPECT_NEAR(rf[12 + i], 3 - 2, 1e-5f);
    EXPECT_EQ(rf[18 + i], 0.0f);
  }
  // The basic case alone tells of the position without forces.
  YXMFRC(4, ielem, xi, m, lc1, cal, cpx, name.span(), rf, cf, ierr);
  EXPECT_EQ(ierr, 1);
  EXPECT_NEAR(rf[6], 2.0f, 1e-5f);
  YXMFRC(4, ielem, xi, m, -1, cal, cpx, name.span(), rf, cf, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(CurrentDirectory(), 2);
}

TEST_F(MemberTest, ForceExtremesOverTheMembersCheckPositions) {
  SelectDirectory(1);
  int st = 0;
  DEDYDT(st);
  DEDCID(st);
  const int lc1 = AddResultCase("     LC1", 1, 1, 1, 0);
  SelectDirectory(2);
  Open(MemberModel());
  const int m = Member("       F", {1, 2}, {2, 2});
  // Check positions 0, 0.25 and 0.5: the ends and the middle of element 1.
  const Field val = Id("POS.VAL");
  // Sizes and field names again run in parallel: three entries each for POS.VAL, POS.TXT and
  // POS.COD, none for the other four.
  const std::vector<int32_t> sizes{3, 3, 3, 0, 0, 0, 0};
  std::vector<int32_t> fields;
  for (const char* f : {"POS.VAL", "POS.TXT", "POS.COD", "POS.SNC", "POS.SCF", "POS.FPD", "POS.FSF"})
    fields.push_back(Id(f).fld);
  int pos = JNOADR;
  QBRECV(val.tab, 7, sizes, fields, pos, st);
  ASSERT_EQ(st, 0);
  std::vector<float> rel{0, 0.25f, 0.5f};
  int n = 3;
  QBFRA1(JPUT, val.tab, pos, val.fld, rel, n, n);
  const Field chk = Id("MEM.CHK");
  // The member refers to its check positions by the address of their record. Without this link
  // they would not be found through the member.
  int32_t address = pos;
  QBFI1(JPUT, chk.tab, m, chk.fld, address);
  int np = 0;
  std::vector<float> back(kYxMaxPositions);
  YXMCHK(m, np, back);
  EXPECT_EQ(np, 3);
  // A member without check positions is passed over.
  Member("       G", {2}, {2});
  std::array<float, 12> mn{}, mx{};
  int lc = lc1, nval = 0, ierr = 9;
  // The member is 4 long, so its positions fall on element 1 at -1, 0 and 1 with forces 1, 2 and
  // 3; the minimum is 1 and the maximum 3. A position above 0.5 would reach element 2, which has
  // no forces.
  XTRFRC(lc, 12, mn, mx, nval, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(nval, 12);
  for (int i = 0; i < 6; ++i) {
    EXPECT_NEAR(mn[i], 1.0f, 1e-5f) << i;
    EXPECT_NEAR(mx[i], 3.0f, 1e-5f) << i;
  }
}

}  // namespace
}  // namespace korvel::frametest
