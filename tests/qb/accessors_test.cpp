// Record-field accessors and the engine behind them: every field kind through
// the single and mixed accessors across a close and reopen, the checks at
// the top check level, lengths and packed texts, and key moves.
#include <array>
#include <bit>
#include <cstring>
#include <span>
#include <utility>

#include "qb/src/access.h"
#include "qb/src/accessors.h"
#include "qb/src/fieldname.h"
#include "tests/qb/records_fixture.h"

namespace korvel::qbtest {
namespace {

// Entry 52 takes five fields, and its slots are counted per class: positions 1 to 3 fill slots 1
// to 3, then position 4 starts a new class at slot 1 and position 5 takes slot 2. Position 6 lies
// past the end and gives 0.
static_assert(EntryFieldCount(1) == 1 && EntryFieldCount(48) == 6 && EntryFieldCount(52) == 5);
static_assert(PositionSlot(52, 1) == 1 && PositionSlot(52, 3) == 3 && PositionSlot(52, 4) == 1 &&
              PositionSlot(52, 5) == 2 && PositionSlot(52, 6) == 0);
// Here the class changes after the first position, so position 2 is slot 1 again and position 4 is
// slot 3. For a position past the last one, PositionSlot answers 0 but PositionClass answers
// JNONE.
static_assert(PositionSlot(53, 1) == 1 && PositionSlot(53, 2) == 1 && PositionSlot(53, 4) == 3);
static_assert(PositionClass(71, 4) == kClassC && PositionClass(71, 5) == JNONE);

// The members are 0 until Define has run, because QBTAB and QBFLD fill them through references.
// NewFixed, NewVariable and the accessor calls therefore need an opened model first.
struct Ids {
  int fix = 0, var = 0;
  int ivar = 0, iarf = 0, ikey = 0, iaky = 0, iak2 = 0, avar = 0, aarf = 0, akey = 0, aaky = 0, aak2 = 0;
  int rvar = 0, rarf = 0, dvar = 0, darf = 0, cvaf = 0, caff = 0, ckey = 0;
  int iarv = 0, aarv = 0, rarv = 0, darv = 0, cvav = 0, cavf = 0;
};

// A test opens the model through OpenFile (a file on unit 11) or straight through OpenModel (unit
// 0), which is handed Define, and then makes its records. The tests share no ids, since gtest
// builds a new fixture object for each of them.
class AccessorsTest : public RecordsTest {
 protected:
  void Define() {
    int none = JNONE;
    // A key passes 0 and 10 where a plain field passes JNONE twice. The variable kt is made anew
    // in each call, so no key definition sees what an earlier one left in it.
    auto key = [&](int& id, const char* name, int kind, int la, int ls) {
      int kt = 0;
      QBFLD(id, name, kind, kt, 10, la, ls, "");
    };
    // The variable none is passed as an argument by name and set again before each call, so a
    // definition starts from JNONE whatever the previous call left there.
    auto plain = [&](int& id, const char* name, int kind, int la, int ls) {
      none = JNONE;
      QBFLD(id, name, kind, none, JNONE, la, ls, "");
    };
    // The last two arguments are the array length and the text length. FIX.CAFF, for example, has
    // 4 elements of 12 characters, which is 48 characters or 12 words of four; FIX.CVAF has 8
    // characters in 2 words. The tests rely on these sizes.
    QBTAB(ids.fix, "FIX", JINIT, "");
    plain(ids.ivar, "FIX.IVAR", JIVAR, JNONE, JNONE);
    plain(ids.iarf, "FIX.IARF", JIARF, 3, JNONE);
    key(ids.ikey, "FIX.IKEY", JIKEY, JNONE, JNONE);
    key(ids.iaky, "FIX.IAKY", JIAKY, 2, JNONE);
    key(ids.iak2, "FIX.IAK2", JIAK2, 2, JNONE);
    plain(ids.avar, "FIX.AVAR", JAVAR, JNONE, JNONE);
    plain(ids.aarf, "FIX.AARF", JAARF, 2, JNONE);
    key(ids.akey, "FIX.AKEY", JAKEY, JNONE, JNONE);
    key(ids.aaky, "FIX.AAKY", JAAKY, 2, JNONE);
    key(ids.aak2, "FIX.AAK2", JAAK2, 2, JNONE);
    plain(ids.rvar, "FIX.RVAR", JRVAR, JNONE, JNONE);
    plain(ids.rarf, "FIX.RARF", JRARF, 10, JNONE);
    plain(ids.dvar, "FIX.DVAR", JDVAR, JNONE, JNONE);
    plain(ids.darf, "FIX.DARF", JDARF, 2, JNONE);
    plain(ids.cvaf, "FIX.CVAF", JCVAF, JNONE, 8);
    plain(ids.caff, "FIX.CAFF", JCAFF, 4, 12);
    key(ids.ckey, "FIX.CKEY", JCKEY, JNONE, 8);
    // The array fields of this table get no length here. NewVariable gives the lengths for each
    // record, and only CAVF fixes something now: elements of one character.
    QBTAB(ids.var, "VAR2", JINIT, "");
    plain(ids.iarv, "VAR2.IARV", JIARV, JNONE, JNONE);
    plain(ids.aarv, "VAR2.AARV", JAARV, JNONE, JNONE);
    plain(ids.rarv, "VAR2.RARV", JRARV, JNONE, JNONE);
    plain(ids.darv, "VAR2.DARV", JDARV, JNONE, JNONE);
    plain(ids.cvav, "VAR2.CVAV", JCVAV, JNONE, JNONE);
    plain(ids.cavf, "VAR2.CAVF", JCAVF, JNONE, 1);
  }
  // Unit 11 must be the same in QBDBFO, OpenModel and the later QBDBFS. JNEWRW makes the file; any
  // other status expects it to exist under the test's path.
  void OpenFile(int status) {
    int mxdir = 4;
    int ierr = 0;
    QBDBFO(11, status == JNEWRW ? JNEW : JOLD, Path("acc.MOD"), mxdir, ierr);
    ASSERT_EQ(ierr, 0);
    OpenModel(11, status, [this] { Define(); });
  }
  int NewFixed() {
    int r = 0;
    int st = 0;
    QBRECN(ids.fix, r, st);
    // EXPECT is used because the function returns a value: gtest's ASSERT macros contain a plain
    // return and compile only in functions returning void.
    EXPECT_EQ(st, 0);
    return r;
  }
  int NewVariable() {
    // The two lists run in parallel, so a length belongs to the field at the same index: 20 for
    // IARV, 3 for AARV, 10 for RARV and so on. The 6 passed below is their common size and must
    // change with them.
    const std::vector<int32_t> lengths{20, 3, 10, 4, 16, 3};
    const std::vector<int32_t> fields{ids.iarv, ids.aarv, ids.rarv, ids.darv, ids.cvav, ids.cavf};
    int r = 0;
    int st = 0;
    QBRECV(ids.var, 6, lengths, fields, r, st);
    EXPECT_EQ(st, 0);
    return r;
  }
  Ids ids;
};

// The fields are put in one grouping and read back in another after the reopen, so a wrong slot in
// a mixed entry cannot cancel itself out. The record numbers rf and rv are used again unchanged in
// the second session.
TEST_F(AccessorsTest, EveryKindSurvivesCloseAndReopenBitForBit) {
  OpenFile(JNEWRW);
  const int rf = NewFixed();
  const int rv = NewVariable();
  // Fixed record, written through single and mixed entries.
  int32_t ivar = -123456789, ikey = 77, avar = 4711, akey = 99;
  int32_t iarf[3] = {1, -2, 3}, iaky[2] = {5, 6}, iak2[2] = {7, 8}, aarf[2] = {11, 12}, aaky[2] = {13, 14},
          aak2[2] = {15, 16};
  // These values show lost bits: 0x7f7fffff is the largest finite float, and -0.0f differs from
  // 0.0f only in its sign bit. The elements of rarf without an initializer are zero.
  float rvar = std::bit_cast<float>(0x7f7fffff), rarf[10] = {0.1f, -0.0f, 3.5f, 1e-30f};
  // One third has no exact binary form, and the bit pattern 1 is the smallest positive double,
  // which a conversion through float would turn into zero.
  double dvar = 1.0 / 3.0, darf[2] = {-2.5e300, std::bit_cast<double>(int64_t{1})};
  Chars<8> cvaf("ABCDEFGH"), ckey("KEY1");
  Chars<48> caff("ONE         TWO         THREE       FOUR        ");
  // The lengths are variables, not literals, because the same argument takes the length in on JPUT
  // and gives it back on JGET.
  int n3 = 3, n2 = 2, n10 = 10, n8 = 8, n4 = 4, n12 = 12;
  QBFX49(JPUT, ids.fix, rf, ids.ivar, ivar, ids.ikey, ikey, ids.avar, avar, ids.iarf, iarf, 3, n3);
  QBFIA4(JPUT, ids.fix, rf, ids.iaky, iaky, 2, n2, ids.iak2, iak2, 2, n2, ids.aarf, aarf, 2, n2, ids.aaky, aaky, 2, n2);
  QBFX60(JPUT, ids.fix, rf, ids.akey, akey, ids.avar, avar, ids.aak2, aak2, 2, n2, ids.rarf, rarf, 10, n10);
  QBFR1(JPUT, ids.fix, rf, ids.rvar, rvar);
  QBFD1(JPUT, ids.fix, rf, ids.dvar, dvar);
  QBFDA1(JPUT, ids.fix, rf, ids.darf, darf, 2, n2);
  QBFC2(JPUT, ids.fix, rf, ids.cvaf, cvaf, n8, ids.ckey, ckey, n8);
  // The 4 is the room in the caller's array, n4 the elements to store, n12 the characters of each,
  // and the final 12 the distance between elements in the caller's text.
  QBFCA1(JPUT, ids.fix, rf, ids.caff, caff, 4, n4, n12, 12);
  // Variable record.
  int32_t iarv[5] = {9, 8, 7, 6, 5}, aarv[3] = {1, 2, 3};
  float rarv[7] = {1, 2, 3, 4, 5, 6, 7};
  double darv[4] = {0.5, 0.25, 0.125, 0.0625};
  Chars<16> cvav("VARIABLE TEXT");
  Chars<6> cavf("ABCDEF");
  int n5 = 5, n7 = 7, n13 = 13, n1 = 1;
  // Several fields are filled only in part, so that the length stored can be told from the room:
  // IARV gets 5 of 20, RARV 7 of 10, CVAV 13 of 16.
  QBFIA2(JPUT, ids.var, rv, ids.iarv, iarv, 5, n5, ids.aarv, aarv, 3, n3);
  QBFRA1(JPUT, ids.var, rv, ids.rarv, rarv, 7, n7);
  QBFDA1(JPUT, ids.var, rv, ids.darv, darv, 4, n4);
  QBFC1(JPUT, ids.var, rv, ids.cvav, cvav, n13);
  QBFCA1(JPUT, ids.var, rv, ids.cavf, cavf, 3, n3, n1, 2);  // three texts of 2, one character each
  int ierr = 0;
  QBDBFS(11, 1, ierr);
  ASSERT_EQ(ierr, 0);
  // Word 5 of the file, counted from 0, is kept here and compared at the end of the test: the
  // second session must raise it by exactly one.
  const int32_t opened = FileWords(Path("acc.MOD"))[5];

  OpenFile(JOLDRW);
  int32_t gi[6] = {};
  int32_t ga[6][3] = {};
  int na[6] = {};
  QBFI4(JGET, ids.fix, rf, ids.ivar, gi[0], ids.ikey, gi[1], ids.avar, gi[2], ids.akey, gi[3]);
  EXPECT_EQ(gi[0], ivar);
  EXPECT_EQ(gi[1], ikey);
  EXPECT_EQ(gi[2], avar);
  EXPECT_EQ(gi[3], akey);
  // All six rows have room for 3 values, so a returned length of 2 must come from the field and
  // not from the caller's array.
  QBFIA6(JGET, ids.fix, rf, ids.iarf, ga[0], 3, na[0], ids.iaky, ga[1], 3, na[1], ids.iak2, ga[2], 3, na[2], ids.aarf,
         ga[3], 3, na[3], ids.aaky, ga[4], 3, na[4], ids.aak2, ga[5], 3, na[5]);
  // The order must match the positions of the QBFIA6 call above, since index f picks both the row
  // read and the values expected.
  const int32_t* want[6] = {iarf, iaky, iak2, aarf, aaky, aak2};
  for (int f = 0; f < 6; ++f) {
    const int len = f == 0 ? 3 : 2;
    EXPECT_EQ(na[f], len) << f;
    for (int k = 0; k < len; ++k) EXPECT_EQ(ga[f][k], want[f][k]) << f << " " << k;
  }
  float gr = 0, gra[10] = {};
  int nr = 0;
  // The text lands in cvaf itself, over the source of the first put. The check on the text further
  // down therefore compares a separate read with a literal.
  QBFX68(JGET, ids.fix, rf, ids.rvar, gr, ids.rarf, gra, 10, nr, ids.cvaf, cvaf, n8);
  // Bits are compared because == on floats would accept 0.0f for -0.0f.
  EXPECT_EQ(std::bit_cast<int32_t>(gr), std::bit_cast<int32_t>(rvar));
  EXPECT_EQ(nr, 10);
  for (int k = 0; k < 10; ++k) EXPECT_EQ(std::bit_cast<int32_t>(gra[k]), std::bit_cast<int32_t>(rarf[k]));
  double gd[2] = {}, gda[2] = {};
  int nd = 0;
  QBFD2(JGET, ids.fix, rf, ids.dvar, gd[0], JNONE, gd[1]);
  QBFDA1(JGET, ids.fix, rf, ids.darf, gda, 2, nd);
  EXPECT_EQ(std::bit_cast<int64_t>(gd[0]), std::bit_cast<int64_t>(dvar));
  EXPECT_EQ(gd[1], 0.0);  // a JNONE position is not touched
  EXPECT_EQ(std::bit_cast<int64_t>(gda[0]), std::bit_cast<int64_t>(darf[0]));
  EXPECT_EQ(std::bit_cast<int64_t>(gda[1]), std::bit_cast<int64_t>(darf[1]));
  Chars<8> t1, t2;
  int c1 = 0, c2 = 0;
  QBFC2(JGET, ids.fix, rf, ids.cvaf, t1, c1, ids.ckey, t2, c2);
  EXPECT_EQ(t1.trimmed(), "ABCDEFGH");
  EXPECT_EQ(t2.trimmed(), "KEY1");
  EXPECT_EQ(c1, 8);
  Chars<48> tca;
  int nv = 0, nc = 0;
  QBFCA1(JGET, ids.fix, rf, ids.caff, tca, 4, nv, nc, 12);
  EXPECT_EQ(std::string(tca.trimmed()), std::string(caff.trimmed()));
  EXPECT_EQ(nv, 4);
  EXPECT_EQ(nc, 12);

  int32_t giv[20] = {}, gav[3] = {};
  int niv = 0, nav = 0;
  QBFIA2(JGET, ids.var, rv, ids.iarv, giv, 20, niv, ids.aarv, gav, 3, nav);
  EXPECT_EQ(niv, 5);
  EXPECT_EQ(nav, 3);
  EXPECT_EQ(giv[4], 5);
  EXPECT_EQ(giv[5], 0);  // only the current length is copied
  float grv[10] = {};
  int nrv = 0;
  QBFRA1(JGET, ids.var, rv, ids.rarv, grv, 10, nrv);
  EXPECT_EQ(nrv, 7);
  EXPECT_EQ(grv[6], 7.0f);
  double gdv[4] = {};
  int ndv = 0;
  QBFDA1(JGET, ids.var, rv, ids.darv, gdv, 4, ndv);
  EXPECT_EQ(ndv, 4);
  EXPECT_EQ(gdv[3], 0.0625);
  Chars<20> tv;
  int ncv = 0;
  QBFC1(JGET, ids.var, rv, ids.cvav, tv, ncv);
  EXPECT_EQ(tv.trimmed(), "VARIABLE TEXT");
  EXPECT_EQ(ncv, 13);
  Chars<4> tav;  // three elements of 1 character read into elements of 1
  int nva = 0, nvc = 0;
  QBFCA1(JGET, ids.var, rv, ids.cavf, tav, 3, nva, nvc, 1);
  EXPECT_EQ(std::string(tav.span().data(), 3), "ACE");
  EXPECT_EQ(nva, 3);
  EXPECT_EQ(nvc, 1);
  QBDBFS(11, 1, ierr);
  EXPECT_EQ(FileWords(Path("acc.MOD"))[5], opened + 1);
}

TEST_F(AccessorsTest, LengthsAndTextsFollowTheFieldRules) {
  OpenModel(0, JNEWRW, [this] { Define(); });
  const int rf = NewFixed();
  const int rv = NewVariable();
  // A short text over a longer one writes whole words only.
  Chars<8> full("ABCDEFGH"), two("XY");
  int n8 = 8, n2 = 2;
  QBFC1(JPUT, ids.fix, rf, ids.cvaf, full, n8);
  // Two characters fill one word as "XY" and two blanks, and the second word still holds EFGH. The
  // length read back is 8, the size of the fixed field, not the 2 last put.
  QBFC1(JPUT, ids.fix, rf, ids.cvaf, two, n2);
  Chars<8> got;
  int n = 0;
  QBFC1(JGET, ids.fix, rf, ids.cvaf, got, n);
  EXPECT_EQ(std::string(got.span().data(), 8), "XY  EFGH");
  EXPECT_EQ(n, 8);
  // A shorter and a longer text to read into.
  Chars<3> shortText;
  Chars<12> longText;
  // A reader's text that is too short gets the first characters, here 3 of 8, and one that is too
  // long is filled up with blanks after the eighth.
  QBFC1(JGET, ids.fix, rf, ids.cvaf, shortText, n);
  QBFC1(JGET, ids.fix, rf, ids.cvaf, longText, n);
  EXPECT_EQ(std::string(shortText.span().data(), 3), "XY ");
  EXPECT_EQ(std::string(longText.span().data(), 12), "XY  EFGH    ");
  // Seven bits per character.
  char high[1] = {static_cast<char>(0xC1)};
  int n1 = 1;
  // 0xC1 loses its top bit and becomes 0x41, the letter A.
  QBFC1(JPUT, ids.fix, rf, ids.cvaf, std::span<char>(high, 1), n1);
  QBFC1(JGET, ids.fix, rf, ids.cvaf, got, n);
  EXPECT_EQ(got.span()[0], 'A');
  // Whole words as well, in character order.
  char highWords[8] = {'\xC1', '\xC2', '\xC3', '\xC4', 'e', 'F', '\xE7', 'H'};
  // 0xC1 to 0xC4 become A to D, and 0xE7 becomes 0x67, the letter g. Mixing high and plain
  // characters in the second word shows that the plain ones are left alone.
  QBFC1(JPUT, ids.fix, rf, ids.cvaf, std::span<char>(highWords, 8), n8);
  QBFC1(JGET, ids.fix, rf, ids.cvaf, got, n);
  EXPECT_EQ(std::string(got.span().data(), 8), "ABCDeFgH");
  // Fixed real array: a partial write keeps the rest; a short read still
  // returns the field's length.
  float ten[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  float four[4] = {-1, -2, -3, -4};
  int n10 = 10, n4 = 4;
  QBFRA1(JPUT, ids.fix, rf, ids.rarf, ten, 10, n10);
  QBFRA1(JPUT, ids.fix, rf, ids.rarf, four, 10, n4);
  float three[3] = {};
  int nr = 0;
  // The returned length is 10 although only 3 values fit in the caller's array, so a caller must
  // limit its loop by its own room as well. The third value is -3 from the second put, while the
  // fifth, read below, is still 5 from the first.
  QBFRA1(JGET, ids.fix, rf, ids.rarf, three, 3, nr);
  EXPECT_EQ(nr, 10);
  EXPECT_EQ(three[2], -3.0f);
  float all[10] = {};
  QBFRA1(JGET, ids.fix, rf, ids.rarf, all, 10, nr);
  EXPECT_EQ(all[4], 5.0f);
  // Variable array: capacity before the first write; NDIM bounds the copy
  // but NVAL sets the length; the real header holds the length as a real.
  int32_t iv[20] = {};
  int ni = 0;
  // Before any put the length is the 20 that NewVariable gave this field.
  QBFIA1(JGET, ids.var, rv, ids.iarv, iv, 20, ni);
  EXPECT_EQ(ni, 20);
  int32_t two2[2] = {41, 42};
  int n5 = 5;
  // Two words are copied but the length becomes 5. Only the second value is checked afterwards, as
  // elements 3 to 5 were not supplied by this call.
  QBFIA1(JPUT, ids.var, rv, ids.iarv, two2, 2, n5);
  QBFIA1(JGET, ids.var, rv, ids.iarv, iv, 20, ni);
  EXPECT_EQ(ni, 5);
  EXPECT_EQ(iv[1], 42);
  float r7[7] = {};
  int n7 = 7;
  QBFRA1(JPUT, ids.var, rv, ids.rarv, r7, 7, n7);
  int64_t first = 0, last = 0;
  QBFLDA(ids.var, rv, ids.rarv, first, last);
  const int64_t r = qb::Locate(rv);
  // The header lies at the record's position plus the field's offset, and its word 1 holds the
  // length. As a real, 7 is stored as 0x40E00000, so reading that word as an integer would not
  // give 7.
  const int64_t header = r + qb::Fld(ids.rarv, qb::kFdIOFLD);
  EXPECT_EQ(std::bit_cast<float>(qb::W(header + 1)), 7.0f);
  // An empty variable text reads back blank with length 0.
  Chars<16> vt("SOMETHING");
  int n9 = 9, n0 = 0;
  QBFC1(JPUT, ids.var, rv, ids.cvav, vt, n9);
  QBFC1(JPUT, ids.var, rv, ids.cvav, vt, n0);
  // The Z's and the -1 make sure that a read which touches neither the text nor the length fails
  // the checks.
  Chars<16> back("ZZZZ");
  int nb = -1;
  QBFC1(JGET, ids.var, rv, ids.cvav, back, nb);
  EXPECT_EQ(nb, 0);
  EXPECT_EQ(back.trimmed(), "");
  // Character array: four characters written at the 3-word stride keep each
  // element's characters 5 to 12.
  Chars<48> caff("AAAAaaaa1111BBBBbbbb2222CCCCcccc3333DDDDdddd4444");
  Chars<16> starts("wxyzWXYZwxyzWXYZ");
  int nv4 = 4, nc12 = 12, nc4 = 4;
  QBFCA1(JPUT, ids.fix, rf, ids.caff, caff, 4, nv4, nc12, 12);
  // The texts in starts lie 4 apart, while the field keeps its own step of 12. The first element
  // turns from AAAAaaaa1111 into wxyzaaaa1111: one word replaced, two kept.
  QBFCA1(JPUT, ids.fix, rf, ids.caff, starts, 4, nv4, nc4, 4);
  Chars<48> cab;
  int nv = 0, nc = 0;
  QBFCA1(JGET, ids.fix, rf, ids.caff, cab, 4, nv, nc, 12);
  EXPECT_EQ(std::string(cab.span().data(), 48), "wxyzaaaa1111WXYZbbbb2222wxyzcccc3333WXYZdddd4444");
}

TEST_F(AccessorsTest, ChangedKeysMoveTheRecordInKeyOrder) {
  OpenModel(0, JNEWRW, [this] { Define(); });
  const char* keys[3] = {"B", "D", "F"};
  int rec[3] = {};
  for (int k = 0; k < 3; ++k) {
    rec[k] = NewFixed();
    Chars<8> key(keys[k]);
    int n1 = 1;
    QBFC1(JPUT, ids.fix, rec[k], ids.ckey, key, n1);
  }
  // QBADIX gives the record at place i of the key's index, counted from 1, so the list shows the
  // current sorted order without looking at the keys.
  auto order = [&] {
    std::vector<int> out;
    for (int i = 1; i <= 3; ++i) {
      int a = 0;
      QBADIX(ids.fix, ids.ckey, JNONE, i, a);
      out.push_back(a);
    }
    return out;
  };
  EXPECT_EQ(order(), (std::vector<int>{rec[0], rec[1], rec[2]}));
  Chars<8> z("Z");
  int n1 = 1;
  // The change from B to Z must take the record out of first place and put it last, leaving the
  // other two in their order.
  QBFC1(JPUT, ids.fix, rec[0], ids.ckey, z, n1);
  EXPECT_EQ(order(), (std::vector<int>{rec[1], rec[2], rec[0]}));
  Chars<8> back;
  int n = 0;
  QBFC1(JGET, ids.fix, rec[0], ids.ckey, back, n);
  EXPECT_EQ(std::string(back.span().data(), 8), "Z       ");
  // Integer key: the same rule with one word.
  int32_t v[3] = {30, 10, 20};
  // With 30, 10 and 20 the order becomes second, third, first record. The change in this key does
  // not depend on the text key set above.
  for (int k = 0; k < 3; ++k) QBFI1(JPUT, ids.fix, rec[k], ids.ikey, v[k]);
  std::vector<int> byInt;
  for (int i = 1; i <= 3; ++i) {
    int a = 0;
    QBADIX(ids.fix, ids.ikey, JNONE, i, a);
    byInt.push_back(a);
  }
  EXPECT_EQ(byInt, (std::vector<int>{rec[1], rec[2], rec[0]}));
  // The two-order array key reads its reverse index by JREVER.
  int32_t a1[2] = {1, 9}, a2[2] = {2, 1};
  int n2 = 2;
  QBFIA1(JPUT, ids.fix, rec[0], ids.iak2, a1, 2, n2);
  QBFIA1(JPUT, ids.fix, rec[1], ids.iak2, a2, 2, n2);
  int32_t a3[2] = {0, 5};
  QBFIA1(JPUT, ids.fix, rec[2], ids.iak2, a3, 2, n2);
  int fwd = 0, rev = 0;
  // Forward, the pairs sort by their first number: 0, 1, 2, so the third place is rec[1] with {2,
  // 1}. In reverse the second number leads: 1, 5, 9, so the third place is rec[0] with {1, 9}.
  QBADIX(ids.fix, ids.iak2, JFORWD, 3, fwd);
  QBADIX(ids.fix, ids.iak2, JREVER, 3, rev);
  EXPECT_EQ(fwd, rec[1]);
  EXPECT_EQ(rev, rec[0]);
}

// Words put into a record's fixed fields in one go leave the record, the
// table's access count and the page clock as the accessor calls of the
// fields leave them; what one of the calls would report, move or find
// elsewhere is refused with nothing done.
TEST_F(AccessorsTest, WordsPutInOneGoLeaveWhatTheFieldCallsLeave) {
  OpenModel(0, JNEWRW, [this] { Define(); });
  // One record is filled by accessor calls and the other by QbPutWords with the same values, and
  // then both the words and the counters are compared.
  const int byCalls = NewFixed(), inOneGo = NewFixed();
  const auto counted = [&] { return std::pair{qb::Rca(ids.fix, qb::kStNAREC), qb::W(qb::kTIMEC)}; };
  const auto delta = [](std::pair<int32_t, int32_t> a, std::pair<int32_t, int32_t> b) {
    return std::pair{b.first - a.first, b.second - a.second};
  };
  // The calls: two numbers in one call, an array, a real, part of a real
  // array, a text and two short elements of a text array.
  auto start = counted();
  int32_t ivar = 7, avar = 96;
  QBFI2(JPUT, ids.fix, byCalls, ids.ivar, ivar, ids.avar, avar);
  int32_t iarf[3] = {1, -2, 3};
  int n3 = 3;
  QBFIA1(JPUT, ids.fix, byCalls, ids.iarf, iarf, 3, n3);
  float rvar = 2.5f;
  QBFR1(JPUT, ids.fix, byCalls, ids.rvar, rvar);
  float rarf[4] = {0.5f, -1.0f, 3.25f, 8.0f};
  int n4 = 4;
  QBFRA1(JPUT, ids.fix, byCalls, ids.rarf, rarf, 10, n4);
  Chars<8> cvaf("ABCDEFGH");
  int n8 = 8;
  QBFC1(JPUT, ids.fix, byCalls, ids.cvaf, cvaf, n8);
  char caff[10] = {'O', 'N', 'E', ' ', ' ', 'T', 'W', 'O', '!', '?'};
  int n2 = 2, n5 = 5;
  // Five characters take two words of the three in an element, so the third word of both elements
  // must stay as it was.
  QBFCA1(JPUT, ids.fix, byCalls, ids.caff, caff, 2, n2, n5, 5);
  const auto calls = delta(start, counted());
  // The same in one go.
  start = counted();
  std::array<int32_t, 2> text{}, elements{}, second{};
  qb::PackText(text, "ABCDEFGH");
  qb::PackText(elements, "ONE  ");
  qb::PackText(second, "TWO!?");
  const std::array<int32_t, 4> words{elements[0], elements[1], second[0], second[1]};
  const std::array<int32_t, 1> one{ivar}, address{avar}, real{std::bit_cast<int32_t>(rvar)};
  std::array<int32_t, 4> reals{};
  std::memcpy(reals.data(), rarf, sizeof rarf);
  // The third member is the number of words per element, used for the text array only: 4 words at
  // 2 each make two elements. The true on avar goes with its sharing the QBFI2 call with ivar, so
  // these seven fields count as six accesses.
  const FieldWords all[] = {{ids.ivar, one, 0},  {ids.avar, address, 0, true}, {ids.iarf, iarf, 0},
                            {ids.rvar, real, 0}, {ids.rarf, reals, 0},         {ids.cvaf, text, 0},
                            {ids.caff, words, 2}};
  ASSERT_TRUE(QbPutWords(ids.fix, inOneGo, all));
  EXPECT_EQ(delta(start, counted()), calls);
  EXPECT_EQ(calls.first, 6);
  // For rarf and caff the whole field is compared, 10 and 12 words, though only 4 words of each
  // were put. This also catches a write outside the words given.
  for (const auto& [field, n] : {std::pair{ids.ivar, 1},
                                 {ids.avar, 1},
                                 {ids.iarf, 3},
                                 {ids.rvar, 1},
                                 {ids.rarf, 10},
                                 {ids.cvaf, 2},
                                 {ids.caff, 12}}) {
    EXPECT_EQ(GetWords(ids.fix, inOneGo, field, n), GetWords(ids.fix, byCalls, field, n)) << field;
  }
  // The page clock turns over within the six calls as each call turns it.
  qb::W(qb::kTIMEC) = qb::kMaxInt - 2;
  ASSERT_TRUE(QbPutWords(ids.fix, inOneGo, all));
  EXPECT_EQ(qb::W(qb::kTIMEC), 4);  // kMaxInt - 1, kMaxInt, then 1 to 4
  // Refused: a key whose index is kept sorted, more words than the field
  // holds, an element longer than the field's, a field of another table, a
  // kind outside the list, a record that is not one.
  const std::array<int32_t, 11> eleven{};
  // Four words are one too many for an element of caff, which has three. The other cases take only
  // the first one or two words, so that their length is not what gets them refused.
  const std::array<int32_t, 4> four{};
  struct Case {
    int table, record;
    FieldWords field;
  } refused[] = {
      {ids.fix, inOneGo, {ids.ckey, std::span(four).first(2), 0}},
      {ids.fix, inOneGo, {ids.rarf, eleven, 0}},
      {ids.fix, inOneGo, {ids.caff, four, 4}},
      {ids.fix, inOneGo, {ids.iarv, std::span(four).first(1), 0}},
      {ids.fix, inOneGo, {ids.dvar, std::span(four).first(2), 0}},
      {ids.fix, inOneGo + 8, {ids.ivar, std::span(four).first(1), 0}},
  };
  // The counters are read before the loop and compared after it, so a refusal may not count an
  // access or move the page clock even once.
  start = counted();
  for (const Case& c : refused) EXPECT_FALSE(QbPutWords(c.table, c.record, std::span(&c.field, 1))) << c.field.idfld;
  EXPECT_EQ(counted(), start);
  EXPECT_EQ(GetWords(ids.fix, inOneGo, ids.rarf, 10), GetWords(ids.fix, byCalls, ids.rarf, 10));
  // A list written before is asked again for what may change without a
  // definition: a key's sorting and the record.
  const std::array<int32_t, 2> name{0x4B455932, 0x20202020};
  const FieldWords key[] = {{ids.ckey, name, 0}};
  // With sorting off, a change of the key moves nothing in an index, so the same kind of put that
  // was refused above is accepted. Once sorting is on again, the identical list must be refused,
  // although it has just passed.
  QBSORT(ids.fix, ids.ckey, JNONE, JSTOFF);
  EXPECT_TRUE(QbPutWords(ids.fix, inOneGo, key));
  EXPECT_EQ(GetWords(ids.fix, inOneGo, ids.ckey, 2), (std::vector<int32_t>{name[0], name[1]}));
  QBSORT(ids.fix, ids.ckey, JNONE, JSTON);
  start = counted();
  EXPECT_FALSE(QbPutWords(ids.fix, inOneGo, key));
  EXPECT_FALSE(QbPutWords(ids.fix, inOneGo + 8, all));
  EXPECT_EQ(counted(), start);
  // After the refusals the long list must still work on a valid record, here one that did not
  // exist when the list was first used.
  const int another = NewFixed();
  ASSERT_TRUE(QbPutWords(ids.fix, another, all));
  for (const int field : {ids.ivar, ids.avar, ids.iarf, ids.rvar, ids.rarf, ids.cvaf, ids.caff}) {
    EXPECT_EQ(GetWords(ids.fix, another, field, 2), GetWords(ids.fix, inOneGo, field, 2)) << field;
  }
}

TEST_F(AccessorsTest, VersionTextsArePadded) {
  Chars<20> name, desc, version, s1, s2, date;
  VERSION_17(name, desc, version, s1, s2, date);
  // All 20 characters are compared to see the blanks after the six of the version; the other texts
  // are compared trimmed.
  EXPECT_EQ(std::string(version.span().data(), 20), "6.5-09              ");
  EXPECT_EQ(name.trimmed(), "QB");
  EXPECT_EQ(date.trimmed(), "13-APR-2011");
}

using AccessorsDeathTest = AccessorsTest;

TEST_F(AccessorsDeathTest, RefusalsAtTheTopCheckLevelEndTheRun) {
  // EXPECT_EXIT matches its pattern against the standard error of the child process, so the
  // messages must go there before the first case runs.
  QbSetMessageSink(&ToStderr);
  OpenModel(0, JNEWRW, [this] { Define(); });
  const int rf = NewFixed();
  int32_t i = 0;
  float x = 0;
  int32_t arr[10] = {};
  Chars<8> text;
  struct Case {
    const char* what;
    std::function<void()> call;
    const char* report;
  };
  // The reports are regular expressions. They use \s+ where a message may break its line, and keep
  // the exact blanks of the number columns elsewhere.
  const std::vector<Case> cases{
      {"append", [&] { QBFI1(JAPP, ids.fix, rf, ids.ivar, i); },
       "Entry point    1\\s+Illegal value of JXXX =        6"},
      {"insert on a single field", [&] { QBFI1(JINS, ids.fix, rf, ids.ivar, i); }, "Illegal value of JXXX =        3"},
      {"real through integer", [&] { QBFI1(JGET, ids.fix, rf, ids.rvar, i); },
       "Argument of entry point =    1 is of wrong kind\\s+IDFLD = .* cannot be accessed"},
      {"other table", [&] { QBFI1(JGET, ids.var, rf, ids.ivar, i); }, "does not belong to IDTAB"},
      {"field zero", [&] { QBFR1(JGET, ids.fix, rf, 0, x); }, "IDFLD =        0 is out of range 1 to"},
      {"array length",
       [&] {
         int n = 11;
         QBFRA1(JPUT, ids.fix, rf, ids.rarf, std::span<float>(reinterpret_cast<float*>(arr), 10), 10, n);
       },
       "Illegal array length\\s+Input length =       11 is out of range 1 to       10"},
      {"text length",
       [&] {
         int n = 9;
         QBFC1(JPUT, ids.fix, rf, ids.cvaf, text, n);
       },
       "Illegal character string length\\s+Input length =        9 is out of range 1 to        8"},
      {"deleted record",
       [&] {
         // The deletion happens in the child process of this case only, so rf still exists in the
         // parent and the place of this case in the list does not matter.
         QBRECD(ids.fix, rf);
         QBFI1(JGET, ids.fix, rf, ids.ivar, i);
       },
       "Attempt to access deleted RECORD"},
  };
  for (const Case& c : cases) {
    EXPECT_EXIT(c.call(), ::testing::ExitedWithCode(1), c.report) << c.what;
  }
}

TEST_F(AccessorsDeathTest, InsertionPassesForItsThreeEntriesOnly) {
  OpenModel(0, JNEWRW, [this] { Define(); });
  const int rf = NewFixed();
  int32_t a[3] = {4, 5, 6};
  int n3 = 3;
  QBFIA1(JPUT, ids.fix, rf, ids.iarf, a, 3, n3);
  int32_t b[4][3] = {};
  int nb[4] = {};
  // JINS ends the run in QBFI1, as the test above shows, but here it passes and reads like JGET:
  // the four positions name the same field, and the last row receives 4, 5, 6 with its own length
  // variable.
  QBFIA4(JINS, ids.fix, rf, ids.iarf, b[0], 3, nb[0], ids.iarf, b[1], 3, nb[1], ids.iarf, b[2], 3, nb[2], ids.iarf,
         b[3], 3, nb[3]);
  EXPECT_EQ(b[3][2], 6);
  EXPECT_EQ(nb[0], 3);
}

}  // namespace
}  // namespace korvel::qbtest
