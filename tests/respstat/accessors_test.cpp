// Transfer functions, second-order functions, long-term responses and
// long-term fatigue: stored and found by name, direction and speed.
#include <array>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "qb/src/accessors.h"
#include "qb/src/dynarray.h"
#include "qb/src/keylookup.h"
#include "qb/src/names.h"
#include "qb/src/store.h"
#include "respstat/accessors.h"
#include "tests/respstat/access_counts.h"
#include "tests/respstat/respstat_fixture.h"

namespace korvel::rstest {
namespace {

// These tests store transfer functions, second-order functions, long-term responses and fatigue
// results in a new model and read them back by name, direction and speed. For each kind an ACC
// routine first makes the named control row; the PUT routines then hang data rows on it, and the
// GET routines look for them there. Data stored under a name without a control row is refused. A
// status of 0 means done, -1 that the control row or the data row was not found or the store was
// refused, and -2 that the row exists but not the value asked for at one frequency or probability
// level.
class AccessorTest : public RsTest {
 protected:
  void SetUp() override {
    RsTest::SetUp();
    NewModel();
  }
  // Makes the control row alone, without data rows, so Put can follow. The assertion leaves this
  // helper but not the calling test, which goes on after a failure here.
  static void MakeTransfer(std::string_view name, std::string_view type = "RIGID-MOTION") {
    Chars<16> t(type);
    Chars<216> text("Heave motion");
    int32_t cpx = 1;
    float dep = 0.0f;
    int st = -9;
    ACCTRC("PUT", name, t, text, 72, cpx, dep, st);
    ASSERT_EQ(st, 0);
  }
  // The vectors come by value, so whatever PUTTRD does to its arrays stays in this copy. The count
  // is taken from frq, and re and im must be at least as long.
  static void Put(std::string_view name, float dir, float fn, std::vector<float> frq, std::vector<float> re,
                  std::vector<float> im) {
    int n = static_cast<int>(frq.size()), st = -9;
    PUTTRD(name, dir, fn, n, frq, re, im, st);
    ASSERT_EQ(st, 0);
  }
  // The data rows of NAME's control row.
  static int Rows(std::string_view name) {
    // Looks up the record whose TRC.NAM is the name padded to eight characters, then asks for the
    // length of its dynamic array TRC.TFD, which has one element for each data row. No status is
    // checked, so the name must exist: rec would otherwise stay -1.
    int tab = 0, fld = 0, kind = 0, ierr = 0, pos = 0, rec = -1;
    QBGTID("TRC.NAM", tab, fld, kind, ierr);
    QBKCH1(tab, fld, Chars<8>(name).view(), pos, rec);
    int tfd = 0;
    QBGTID("TRC.TFD", tab, tfd, kind, ierr);
    int n = 0;
    DEDYLA(tab, rec, tfd, n);
    return n;
  }
};

TEST_F(AccessorTest, ControlRowIsCreatedByPutAndReadBackOrReportedMissing) {
  MakeTransfer("RAO1");
  Chars<16> type;
  Chars<216> text;
  int32_t cpx = 0;
  float dep = -1.0f;
  int st = -9;
  // The arguments hold values that a successful GET must overwrite, so a call that set only its
  // status would fail the checks below.
  ACCTRC("GET", "RAO1", type, text, 72, cpx, dep, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(type.trimmed(), "RIGID-MOTION");
  EXPECT_EQ(PaddedTrim(text.view().substr(0, 72)), "Heave motion");
  EXPECT_EQ(cpx, 1);
  EXPECT_EQ(dep, 0.0f);
  ACCTRC("GET", "NONE", type, text, 72, cpx, dep, st);
  EXPECT_EQ(st, -1);
  ASSERT_EQ(IssuedMessages().size(), 1u);
  EXPECT_EQ(IssuedMessages()[0].severity, 2);
  // The name is printed in its full eight characters: NONE, four blanks of padding, then the blank
  // before the next word.
  EXPECT_EQ(IssuedMessages()[0].lines, (std::vector<std::string>{"Transfer function named NONE     does not exist",
                                                                 "No transfer function control data returned"}));
}

TEST_F(AccessorTest, RowsMatchWithinTheToleranceAndAStoreWithinItReplacesTheRow) {
  // Half a degree either way counts as the same direction. From the row stored at 90.0, a request
  // for 90.4 is 0.4 off and finds it, while 90.6 is 0.6 off and does not.
  HBCHRC("TOLER DIR DEG", 0.5f);
  MakeTransfer("RAO1");
  Put("RAO1", 90.0f, 0.0f, {0.5f, 1.0f, 1.5f}, {1, 2, 3}, {4, 5, 6});
  std::array<float, 201> frq{}, re{}, im{};
  int n = -1, st = -9;
  GETTRD("RAO1", 90.4f, 0.0f, n, frq, re, im, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(n, 3);
  EXPECT_EQ(re[2], 3.0f);
  // Not within the tolerance: nothing read, the count 0, the arrays as given.
  frq.fill(-7.0f);
  GETTRD("RAO1", 90.6f, 0.0f, n, frq, re, im, st);
  EXPECT_EQ(st, -1);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(frq[0], -7.0f);
  ASSERT_FALSE(IssuedMessages().empty());
  EXPECT_EQ(IssuedMessages().back().lines.size(), 3u);
  EXPECT_NE(IssuedMessages().back().lines[0].find("Transfer function RAO1    , for wave direction"), std::string::npos);
  // A second store within the tolerance replaces the row, fewer values too.
  Put("RAO1", 90.3f, 0.0f, {0.7f, 1.1f}, {8, 9}, {0, 0});
  // The row at 90.3 took the place of the one at 90.0. Had it been added beside it, there would be
  // two rows within the tolerance of a request for 90.0, and which one was read would depend on
  // their order.
  EXPECT_EQ(Rows("RAO1"), 1);
  GETTRD("RAO1", 90.0f, 0.0f, n, frq, re, im, st);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(frq[0], 0.7f);
  EXPECT_EQ(re[1], 9.0f);
  // One value at a frequency; a frequency not stored is -2 without a message.
  float r = 0.0f, i = 0.0f;
  // The message count is kept so that the -2 below can be shown to be silent. This differs from
  // GETTRD's -1 for a missing row, which issues a message of severity 2.
  const std::size_t said = IssuedMessages().size();
  GETTRS("RAO1", 90.0f, 0.0f, 1.1f, r, i, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(r, 9.0f);
  GETTRS("RAO1", 90.0f, 0.0f, 1.3f, r, i, st);
  EXPECT_EQ(st, -2);
  EXPECT_EQ(IssuedMessages().size(), said);
}

// A row read once, as RUN EQUATION reads the motions it replaces, gives
// GETTRD's values and counts the accesses of GETTRD's reading, whether the
// row was kept before or not; being read once keeps nothing, so that a
// GETTRD after it reads the row in full, and counts as such.
TEST_F(AccessorTest, ARowReadOnceGivesAndCountsWhatGettrdGivesAndCounts) {
  MakeTransfer("RAO1");
  Put("RAO1", 90.0f, 0.0f, {0.5f, 1.0f, 1.5f}, {1, 2, 3}, {4, 5, 6});
  // Gives only the tables whose count changed, with the rise of each. A table that is in the dump
  // now but was not in `before` makes at() throw, so both dumps must list the same tables.
  const auto since = [](const std::map<std::string, long>& before) {
    std::map<std::string, long> rise;
    for (const auto& [table, n] : respstat::AccessCounts())
      if (n != before.at(table)) rise[table] = n - before.at(table);
    return rise;
  };
  struct Read {
    std::array<float, 201> frq{}, re{}, im{};
    int n = -1, st = -9;
  };
  std::vector<Read> reads(3);
  std::vector<std::map<std::string, long>> rises;
  // The counts are taken directly before and after the one read, so each entry of rises belongs to
  // the read of the same index.
  const auto read = [&](bool once, Read& r) {
    const auto before = respstat::AccessCounts();
    (once ? GetTrdOnce : GETTRD)("RAO1", 90.0f, 0.0f, r.n, r.frq, r.re, r.im, r.st);
    rises.push_back(since(before));
  };
  read(true, reads[0]);   // nothing kept: read in full, not kept
  read(false, reads[1]);  // read in full again, and kept
  read(true, reads[2]);   // the kept row, its reading's accesses counted
  // Three empty maps would compare equal and prove nothing, so at least one table must have been
  // accessed.
  ASSERT_FALSE(rises[0].empty());
  for (std::size_t k = 0; k < reads.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(reads[k].st, 0);
    EXPECT_EQ(reads[k].n, 3);
    // The arrays are compared over all 201 elements, not just the three stored, so the two
    // routines must also agree on what they leave beyond the count. Read 1, the GETTRD call, is
    // the yardstick.
    EXPECT_EQ(reads[k].frq, reads[1].frq);
    EXPECT_EQ(reads[k].re, reads[1].re);
    EXPECT_EQ(reads[k].im, reads[1].im);
    EXPECT_EQ(rises[k], rises[1]);
  }
  // Ties the yardstick to the stored data: the three reads could agree with each other and still
  // all be wrong.
  EXPECT_EQ(reads[1].im[2], 6.0f);
}

TEST_F(AccessorTest, DistinctDirectionsAndSpeedsKeepTheirFirstOrder) {
  MakeTransfer("RAO1");
  for (float fn : {0.0f, 0.1f}) {
    // Six rows are stored, and each carries its own key: the real part is the direction and the
    // imaginary part the speed. A row found for the wrong combination therefore shows at once.
    for (float dir : {0.0f, 45.0f, 90.0f}) Put("RAO1", dir, fn, {1.0f}, {dir}, {fn});
  }
  std::array<float, 360> dirs{};
  std::array<float, 10> speeds{};
  int nd = -1, ns = -1, st = -9;
  FNDTRC("RAO1", nd, dirs, ns, speeds, st);
  EXPECT_EQ(st, 0);
  // Three directions under two speeds must be listed as three and two, not six of each, in the
  // order in which they were first stored.
  ASSERT_EQ(nd, 3);
  ASSERT_EQ(ns, 2);
  EXPECT_NEAR(dirs[1], 45.0f, 1e-4);
  EXPECT_NEAR(dirs[2], 90.0f, 1e-4);
  EXPECT_EQ(speeds[1], 0.1f);
  // The row of each combination is its own.
  std::array<float, 201> frq{}, re{}, im{};
  int n = 0;
  GETTRD("RAO1", 45.0f, 0.1f, n, frq, re, im, st);
  EXPECT_EQ(re[0], 45.0f);
  EXPECT_EQ(im[0], 0.1f);
}

TEST_F(AccessorTest, AStoreToAMissingControlRowOrBeyondTheMostRowsIsRefused) {
  std::vector<float> one{1.0f};
  int n = 1, st = -9;
  PUTTRD("NONE", 0.0f, 0.0f, n, one, one, one, st);
  EXPECT_EQ(st, -1);
  // A refused store sets the caller's count to 0, which is why n is set to 1 again before the next
  // PUTTRD.
  EXPECT_EQ(n, 0);
  EXPECT_TRUE(Issued("No transfer function data stored", 2));
  MakeTransfer("MANY");
  // The directions are one degree apart, so the default tolerance must be narrower than that. If
  // neighbours matched, a store would replace a row instead of adding one, and the count would
  // fall short of kRsMaxRows.
  for (int k = 0; k < kRsMaxRows; ++k) Put("MANY", static_cast<float>(k), 0.0f, {1.0f}, {1.0f}, {0.0f});
  EXPECT_EQ(Rows("MANY"), kRsMaxRows);
  n = 1;
  PUTTRD("MANY", 400.0f, 0.0f, n, one, one, one, st);
  // Direction 400 matches no stored row, so the store would need a new one beyond the limit. It is
  // refused and the existing rows stay as they are.
  EXPECT_EQ(st, -1);
  EXPECT_EQ(Rows("MANY"), kRsMaxRows);
  // The last row is found: every row stored can be read back.
  std::array<float, 201> frq{}, re{}, im{};
  GETTRD("MANY", 359.0f, 0.0f, n, frq, re, im, st);
  EXPECT_EQ(st, 0);
}

TEST_F(AccessorTest, SecondOrderValuesAreSortedByTheSecondThenTheFirstFrequency) {
  Chars<16> type("DRIFT-FORCE");
  Chars<216> text;
  int32_t cpx = 1;
  float dep = 0.0f;
  int st = -9;
  ACC2TC("PUT", "QTF1", type, text, 72, cpx, dep, st);
  // The triples belong together by index: (5, 2) has 50, (3, 1) has 30 and (4, 2) has 40. Sorted
  // by the second frequency and then the first they become (3, 1), (4, 2), (5, 2), and the values
  // must move along to 30, 40, 50.
  std::vector<float> fr1{5, 3, 4}, fr2{2, 1, 2}, re{50, 30, 40}, im{-5, -3, -4};
  int n = 3;
  PUT2TD("QTF1", 0.0f, 30.0f, 0.0f, n, fr1, fr2, re, im, st);
  EXPECT_EQ(st, 0);
  // PUT2TD sorts the caller's own arrays, so the order is already visible here, before anything is
  // read back.
  EXPECT_EQ(fr2, (std::vector<float>{1, 2, 2}));
  EXPECT_EQ(fr1, (std::vector<float>{3, 4, 5}));
  EXPECT_EQ(re, (std::vector<float>{30, 40, 50}));
  std::array<float, 2500> a{}, b{}, c{}, d{};
  GET2TD("QTF1", 0.0f, 30.0f, 0.0f, n, a, b, c, d, st);
  EXPECT_EQ(st, 0);
  ASSERT_EQ(n, 3);
  EXPECT_EQ(a[0], 3.0f);
  EXPECT_EQ(b[2], 2.0f);
  EXPECT_EQ(d[2], -5.0f);
  // The second direction takes part in the match.
  GET2TD("QTF1", 0.0f, 0.0f, 0.0f, n, a, b, c, d, st);
  EXPECT_EQ(st, -1);
  EXPECT_EQ(n, 0);
}

TEST_F(AccessorTest, LongTermValuesAreFoundByTheirProbabilityLevel) {
  Chars<16> type("RESPONSE");
  Chars<216> text;
  int st = -9;
  ACCLTC("PUT", "LTR1", type, text, 72, st);
  std::vector<float> q{1e-2f, 1e-4f}, x{2.0f, 3.5f}, par{0.9f, 1.1f, 0.0f};
  int nq = 2;
  PUTLTD("LTR1", 180.0f, 0.0f, nq, q, x, 3, par, st);
  EXPECT_EQ(st, 0);
  float v = 0.0f;
  // The level must be one that was stored. 1e-3 lies between 1e-2 and 1e-4, yet it gives -2 and no
  // interpolated value.
  GETLTQ("LTR1", 180.0f, 0.0f, 1e-4f, v, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(v, 3.5f);
  GETLTQ("LTR1", 180.0f, 0.0f, 1e-3f, v, st);
  EXPECT_EQ(st, -2);
  std::array<float, 10> qq{}, xx{};
  std::array<float, 2> pp{};
  // Going in, npar is the room in pp; coming out, it is the number of values given. Three
  // parameters are stored but only two fit, so two are returned. It must be set again before each
  // call, because the last one may have lowered it.
  int npar = 2;
  GETLTD("LTR1", 180.0f, 0.0f, nq, qq, xx, npar, pp, st);
  EXPECT_EQ(nq, 2);
  EXPECT_EQ(npar, 2);
  EXPECT_EQ(pp[1], 1.1f);
  // Stored again with fewer parameters and levels: only the new ones.
  std::vector<float> q2{1e-2f}, x2{2.5f}, par2{0.7f};
  nq = 1;
  PUTLTD("LTR1", 180.0f, 0.0f, nq, q2, x2, 1, par2, st);
  npar = 2;
  GETLTD("LTR1", 180.0f, 0.0f, nq, qq, xx, npar, pp, st);
  EXPECT_EQ(nq, 1);
  // There was room for two but only one was stored this time, so the 1.1 of the first store is
  // gone.
  EXPECT_EQ(npar, 1);
  EXPECT_EQ(xx[0], 2.5f);
}

TEST_F(AccessorTest, FatigueRowStoredAgainHasOnlyItsNewCellsAndDirectionData) {
  int n = 0, st = -9;
  ACCFAC("TDM", "FAT1", "Deck longitudinal", "DNV-C", n, {}, st);
  EXPECT_EQ(st, 0);
  ACCFAC("GET", "FAT1", "", "", n, {}, st);
  EXPECT_EQ(st, 0);
  std::vector<float> two{1.0f, 2.0f}, three{1.0f, 2.0f, 3.0f}, one{9.0f};
  // The three stores have the same direction and speed but 2, 3 and 1 cells, so the one row has to
  // grow and then shrink.
  PUTFAD("FAT1", 0.0f, 0.0f, "SCAT1", 0.5f, 0.01f, 2, two, two, two, two, st);
  EXPECT_EQ(st, 0);
  // More cells than before, then fewer: each time exactly the new ones.
  PUTFAD("FAT1", 0.0f, 0.0f, "SCAT2", 0.25f, 0.02f, 3, three, three, three, three, st);
  EXPECT_EQ(st, 0);
  PUTFAD("FAT1", 0.0f, 0.0f, "SCAT3", 0.125f, 0.04f, 1, one, one, one, one, st);
  EXPECT_EQ(st, 0);
  EXPECT_FALSE(Issued("ERROR"));
  // Turns a TABLE.FIELD name into the table and field numbers that the lookups below need. The
  // status is dropped, so the name must be right.
  const auto id = [](std::string_view name) {
    int tab = 0, fld = 0, kind = 0, ierr = 0;
    QBGTID(name, tab, fld, kind, ierr);
    return std::array<int, 2>{tab, fld};
  };
  int pos = 0, ctl = -1;
  QBKCH1(id("FAC.NAM")[0], id("FAC.NAM")[1], Chars<8>("FAT1").view(), pos, ctl);
  ASSERT_NE(ctl, -1);
  std::array<int32_t, 4> adr{};
  // The count goes in as the room, 4, and comes back as the number of elements. One means that the
  // repeated stores kept to a single FAD row, whose address is then in adr[0].
  int k = 4;
  DEDYIA(JGET, id("FAC.FAD")[0], ctl, id("FAC.FAD")[1], 1, k, adr);
  ASSERT_EQ(k, 1);
  std::array<float, 4> cells{};
  int m = 4;
  DEDYAR(JGET, id("FAD.PDM")[0], adr[0], id("FAD.PDM")[1], 1, m, cells);
  // The second store left three cells, so a 1 here shows that the old ones were removed and not
  // just overwritten at the front.
  EXPECT_EQ(m, 1);
  EXPECT_EQ(cells[0], 9.0f);
  std::array<float, 2> pro{}, sdm{};
  int np = 2;
  DEDYAR(JGET, id("FAC.PRO")[0], ctl, id("FAC.PRO")[1], 1, np, pro);
  DEDYAR(JGET, id("FAC.SDM")[0], ctl, id("FAC.SDM")[1], 1, np, sdm);
  EXPECT_EQ(np, 1);
  // The probability and the damage sum in the control row are those of the third store, and so is
  // the scatter name below: all three change together with the cells.
  EXPECT_EQ(pro[0], 0.125f);
  EXPECT_EQ(sdm[0], 0.04f);
  std::string sca(8, ' ');
  int ns = 1;
  DEDYAC(JGET, id("FAC.SCA")[0], ctl, id("FAC.SCA")[1], 1, ns, sca, 8);
  EXPECT_EQ(sca, "SCAT3   ");
  // The total damages.
  std::vector<float> tdm{0.3f, 0.4f};
  n = 2;
  ACCFAC("PUT", "FAT1", "", "", n, tdm, st);
  EXPECT_EQ(n, 2);
  ACCFAC("GET", "NONE", "", "", n, tdm, st);
  EXPECT_EQ(st, -1);
  EXPECT_TRUE(Issued("Long term fatigue named NONE     does not exist", 2));
}

TEST_F(AccessorTest, EncounterFrequenciesFollowTheBodysCharacteristicLength) {
  std::array<float, 10> lengths{};
  // All ten lengths are 100, so the result does not depend on which of them is used.
  lengths.fill(100.0f);
  int ierr = 0;
  HBPURA("CHAR LENGTH", 10, lengths, 1, ierr);
  std::array<float, 2> w{1.0f, 2.0f};
  GETGCL(2, 0.1f, 0.0f, w);
  // U = 0.1 sqrt(9.81 * 100) = 3.1321; omega + U/g omega^2.
  EXPECT_NEAR(w[0], 1.31928f, 1e-5);
  EXPECT_NEAR(w[1], 2.0f + 4.0f * 0.319278f, 1e-4);
  std::array<float, 1> still{1.5f};
  GETGCL(1, 0.0f, 0.0f, still);
  EXPECT_EQ(still[0], 1.5f);
  // The direction is in radians. At a right angle to the course the speed has no component along
  // the waves, so the frequency stays at 1.5, as it does at zero speed.
  GETGCL(1, 0.1f, 3.14159265f / 2.0f, still);
  EXPECT_NEAR(still[0], 1.5f, 1e-6);
}

}  // namespace
}  // namespace korvel::rstest
