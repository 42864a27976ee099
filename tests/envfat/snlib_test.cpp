#include "envfat/snlib.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "envfat/newmodel.h"
#include "envfat/snlib_data.h"
#include "envfat/tables.h"
#include "qb/src/accessors.h"
#include "qb/src/keylookup.h"
#include "qb/src/qbint.h"
#include "qb/src/qb.h"
#include "tests/envfat/env_fixture.h"

namespace korvel::envtest {
namespace {

// Half a unit in the last digit of a published value, recovered from the
// shortest text that gives back the same float; 0 for a whole number,
// which the tables give exactly (log N = 7, 8).
double HalfUnit(float v) {
  char buf[32];
  const auto end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific).ptr;
  const std::string s(buf, end);
  const size_t e = s.find('e');
  const std::string mant = s.substr(0, e);
  const int exp = std::stoi(s.substr(e + 1));
  const size_t dot = mant.find('.');
  if (dot == std::string::npos && exp == 0) return 0.0;
  const int decimals = dot == std::string::npos ? 0 : static_cast<int>(mant.size() - dot - 1);
  return 0.5 * std::pow(10.0, exp - decimals);
}

// Mismatch in log N of the two segments at the knee, and how much the
// published digits allow.
struct Knee {
  double mismatch;
  double allowed;
};

Knee SwitchKnee(float m1, float loga1, float m2, float loga2, float logn) {
  const double logs = (double{loga1} - logn) / m1;
  return {double{loga2} - m2 * logs - logn,
          HalfUnit(loga2) + m2 / m1 * HalfUnit(loga1) + (1.0 + double{m2} / m1) * HalfUnit(logn)};
}

Knee PointKnee(const SnPointCurve& c) {
  const double mismatch = double{c.logn2} + c.m2 * std::log10(double{c.s2} / c.ssw) - c.lognsw;
  const double allowed = HalfUnit(c.logn2) + HalfUnit(c.lognsw) +
                         c.m2 / std::log(10.0) * (HalfUnit(c.s2) / c.s2 + HalfUnit(c.ssw) / c.ssw);
  return {mismatch, allowed};
}

TEST(SnLibraryData, CountsNamesAndContinuityAtTheKnee) {
  ASSERT_EQ(SnLibraryC().size(), 6u);
  ASSERT_EQ(SnLibraryS().size(), 82u);
  ASSERT_EQ(SnLibraryN().size(), 3u);
  ASSERT_EQ(SnLibraryR().size(), 53u);

  std::set<std::string> names;
  std::map<std::string, double> broken;  // curve: mismatch in log N
  int twoSlope = 0;
  auto check = [&](std::string_view name, Knee k) {
    ++twoSlope;
    if (std::abs(k.mismatch) > k.allowed) broken[std::string(name)] = k.mismatch;
  };
  for (std::span<const SnSwitchCurve> lib : {SnLibraryC(), SnLibraryN()}) {
    for (const SnSwitchCurve& c : lib) {
      names.insert(std::string(c.name));
      if (c.tail == 2) check(c.name, SwitchKnee(c.m1, c.loga1, c.m2, c.loga2, 7.0f));
    }
  }
  for (const SnPointCurve& c : SnLibraryS()) {
    names.insert(std::string(c.name));
    EXPECT_LE(c.name.size(), 8u) << c.name;
    if (c.m2 > 0 && c.lognsw <= c.logn2) check(c.name, PointKnee(c));
  }
  for (const SnPracticeCurve& c : SnLibraryR()) {
    names.insert(std::string(c.name));
    if (c.m2 > 0 && (c.m2 != c.m1 || c.loga2 != c.loga1))
      check(c.name, SwitchKnee(c.m1, c.loga1, c.m2, c.loga2, c.lognsw));
  }
  EXPECT_EQ(names.size(), 144u);
  EXPECT_EQ(twoSlope, 4 + 53 + 34);

  // The curves whose published values do not meet at the knee to their own
  // digits; kept as published (DOE-F is published with its second segment
  // 0.36 below the first at the knee).
  const std::map<std::string, double> expected{
      {"HSE-E-CP", 0.0050},  {"HSE-F-CP", 0.0048}, {"HSE-F2CP", 0.0048}, {"HSE-G-CP", 0.0052}, {"HSE-W-CP", 0.0046},
      {"HSE-C-CP", 0.0046},  {"HSE-E-IA", 0.0160}, {"HSE-F-IA", 0.0161}, {"HSE-F2IA", 0.0156}, {"HSE-G-IA", 0.0163},
      {"HSE-W-IA", 0.0151},  {"HSE-C-IA", 0.0156}, {"DOE-F", -0.3625},   {"ABS-B-A", 0.0032},  {"ABS-B-CP", 0.0023},
      {"ABS-C-CP", -0.0030}, {"ABS-W-CP", 0.0049},
  };
  ASSERT_EQ(broken.size(), expected.size());
  for (const auto& [name, mismatch] : expected) {
    ASSERT_TRUE(broken.count(name)) << name;
    EXPECT_NEAR(broken[name], mismatch, 0.0001) << name;
  }
}

// One SNC row as read back from the model.
struct StoredCurve {
  std::string name, text, type, opt1, opt2;
  std::array<float, 10> par{};
  std::array<float, 3> thi{};
  float slk = -1;
};

class SnLibraryTest : public EnvTest {
 protected:
  static StoredCurve Read(int iarec, bool withSlk = true) {
    int idtab = 0, kind = 0, ierr = 0, nam = 0, txt = 0, typ = 0, opt = 0, par = 0, thi = 0, slk = 0;
    QBGTID("SNC.NAM", idtab, nam, kind, ierr);
    QBGTID("SNC.TXT", idtab, txt, kind, ierr);
    QBGTID("SNC.TYP", idtab, typ, kind, ierr);
    QBGTID("SNC.OPT", idtab, opt, kind, ierr);
    QBGTID("SNC.PAR", idtab, par, kind, ierr);
    QBGTID("SNC.THI", idtab, thi, kind, ierr);
    StoredCurve c;
    Chars<16> n;
    Chars<72> t, y;
    int nch = 0, nval = 0;
    QBFC1(JGET, idtab, iarec, nam, n.span(), nch);
    QBFC1(JGET, idtab, iarec, txt, t.span(), nch);
    QBFC1(JGET, idtab, iarec, typ, y.span(), nch);
    std::array<char, 40> o{};
    QBFCA1(JGET, idtab, iarec, opt, o, 2, nval, nch, 20);
    QBFRA1(JGET, idtab, iarec, par, c.par, 10, nval);
    QBFRA1(JGET, idtab, iarec, thi, c.thi, 3, nval);
    if (withSlk) {
      QBGTID("SNC.SLK", idtab, slk, kind, ierr);
      QBFR1(JGET, idtab, iarec, slk, c.slk);
    }
    c.name = n.str();
    c.text = std::string(t.view());
    c.type = y.str();
    c.opt1 = std::string(PaddedTrim(std::string_view(o.data(), 20)));
    c.opt2 = std::string(PaddedTrim(std::string_view(o.data() + 20, 20)));
    return c;
  }
  static std::vector<StoredCurve> ReadAll(bool withSlk = true) {
    std::vector<StoredCurve> out;
    for (int32_t r : Rows("SNC")) out.push_back(Read(r, withSlk));
    return out;
  }
  // The published figures of a worked row, to their printed digits.
  static void ExpectPar(const StoredCurve& c, std::array<double, 10> want) {
    for (size_t i = 0; i < 10; ++i) {
      EXPECT_NEAR(c.par[i], want[i], std::abs(want[i]) * 6e-5) << c.name << " PAR(" << i + 1 << ")";
    }
  }
  static const StoredCurve& Find(const std::vector<StoredCurve>& all, std::string_view name) {
    for (const StoredCurve& c : all) {
      if (c.name == name) return c;
    }
    static StoredCurve none;
    ADD_FAILURE() << "no curve " << name;
    return none;
  }
  static void PutUserCurve(std::string_view name, std::string_view type) {
    int idtab = 0, nam = 0, typ = 0, kind = 0, ierr = 0;
    QBGTID("SNC.NAM", idtab, nam, kind, ierr);
    QBGTID("SNC.TYP", idtab, typ, kind, ierr);
    int iarec = -1, st = 0;
    QBRECN(idtab, iarec, st);
    ASSERT_EQ(st, 0);
    Chars<16> n(name);
    Chars<72> t(type);
    int nch = 16;
    QBFC1(JPUT, idtab, iarec, nam, n.span(), nch);
    nch = 72;
    QBFC1(JPUT, idtab, iarec, typ, t.span(), nch);
  }
};

TEST_F(SnLibraryTest, NewModelHoldsTheWholeLibraryInOrderAfterReopening) {
  BringModel(true);
  int status = 99;
  ZuWriteModelData(status);
  EXPECT_EQ(status, 0);
  Close();
  BringModel(false);
  const std::vector<StoredCurve> all = ReadAll();
  ASSERT_EQ(all.size(), 144u);
  std::vector<std::string> expected;
  for (int i = 0; i < 6; ++i) expected.push_back(ZuLibraryRowC(i).name.str());
  for (int i = 0; i < 82; ++i) expected.push_back(ZuLibraryRowS(i).name.str());
  for (int i = 0; i < 3; ++i) expected.push_back(ZuLibraryRowN(i).name.str());
  for (int i = 0; i < 53; ++i) expected.push_back(ZuLibraryRowR(i).name.str());
  for (size_t i = 0; i < 144; ++i) EXPECT_EQ(all[i].name, expected[i]) << i;
  EXPECT_EQ(all[0].name, "YTXC-I");
  EXPECT_EQ(all[6].name, "YTX-X");
  EXPECT_EQ(all[88].name, "YTX2010_YTXC-I");
  EXPECT_EQ(all[143].name, "YTX2010_CN-SEAFC");

  // Worked rows.
  ExpectPar(all[0], {3, 7.6442E7, 7, 30.65, 5, 0, 46.42, 46.42, 0, 0});
  EXPECT_EQ(all[0].par[7], 46.42f);
  ExpectPar(Find(all, "YTX2010_YTXC-III"), {4, 1.0697E8, 7, 39.117, 5, 0, 47.146, 47.146, 0, 0});
  ExpectPar(Find(all, "YTXCIIIb"), {3, 1.0E8, 7, 31, 3, 0, 31, 31, 0, 0});
  ExpectPar(Find(all, "NS-B-SEA"), {4, 4.7437E7, 8.30103, 39.0055, 0, 0, 0, 0, 0, 0});
  EXPECT_EQ(Find(all, "NS-B-SEA").slk, 0.1821f);
  ExpectPar(Find(all, "NO-D-S"), {3, 8.341E7, 6, 29.7637, 5, 0, 0, 45.6063, 0, 0});
  const StoredCurve& fc = Find(all, "HSE-T-FC");
  ExpectPar(fc, {3, 2.154E7, 8, 29.9997, 3, 0, 0, 29.9997, 0, 0});
  EXPECT_EQ(fc.opt1, "Aligned with first");
  const StoredCurve& d = Find(all, "YTX2010_D-AIR");
  ExpectPar(d, {3, 5.2642E7, 7, 30.164, 5, 0, 0, 45.606, 0, 0});
  EXPECT_EQ(d.thi, (std::array<float, 3>{0.025f, 0.025f, 0.2f}));
  const StoredCurve& hs = Find(all, "YTX2010_HS-BMAIR");
  ExpectPar(hs, {4.7, 2.3511E8, 6.30103, 45.646, 0, 0, 0, 0, 0, 0});
  EXPECT_EQ(hs.opt1, "Horisontal tail");
  const StoredCurve& b1 = Find(all, "YTX2010_B1-SEAFC");
  ExpectPar(b1, {3, 6.4864E7, 7, 30.436, 3, 0, 0, 30.436, 0, 0});
  EXPECT_EQ(b1.opt1, "Arbitrary tail");

  // Descriptions laid out per library.
  EXPECT_EQ(all[0].text, std::string("YTXC I-curve welded joint air or CP").append(10, ' ') + "(Units: N/m^2)" +
                             std::string(13, ' '));
  EXPECT_EQ(Find(all, "YTX2010_YTXC-IV").text.substr(36, 25), " CN-61.4-2010    (N/m^2) ");
  EXPECT_EQ(d.text, std::string("D-curve air weld connection").append(10, ' ') + "YTX-RP-Q417-2010 (N/m^2)" +
                        std::string(11, ' '));
  EXPECT_EQ(Find(all, "ABS-F2CP").text.substr(0, 37), "ABS curve F2, sea Cathodic Protection");
  EXPECT_EQ(Find(all, "HSE-F2CP").text.substr(0, 27), "HSE curve F2 (1.52P) sea CP");

  // Properties every row shares, and the per-library rules.
  std::map<std::string, int> groups;
  int horizontal = 0, alignedFirst = 0;
  for (size_t i = 0; i < all.size(); ++i) {
    const StoredCurve& c = all[i];
    ++groups[c.type];
    EXPECT_EQ(c.par[5], 0.0f) << c.name;
    EXPECT_EQ(c.par[8], 0.0f) << c.name;
    EXPECT_EQ(c.par[9], 0.0f) << c.name;
    EXPECT_EQ(c.opt2, "Aligned with second") << c.name;
    const bool switchForm = i < 6 || (i >= 88 && i < 91);
    EXPECT_EQ(c.par[6], switchForm ? c.par[7] : 0.0f) << c.name;
    EXPECT_EQ(c.slk != 0.0f, i >= 6 && i < 17) << c.name;
    if (c.opt1 == "Horisontal tail") {
      ++horizontal;
      for (size_t k = 4; k < 10; ++k) EXPECT_EQ(c.par[k], 0.0f) << c.name;
    }
    if (c.opt1 == "Aligned with first") {
      ++alignedFirst;
      EXPECT_EQ(c.par[4], c.par[0]) << c.name;
      if (!switchForm) {
        EXPECT_EQ(c.par[7], c.par[3]) << c.name;
      }
    }
  }
  EXPECT_EQ(horizontal, 12 + 1);
  EXPECT_EQ(alignedFirst, 4 + 17 + 1);
  EXPECT_EQ(groups["LIBRARY-YTXOLD"], 7);
  EXPECT_EQ(groups["LIBRARY-NS"], 9);
  EXPECT_EQ(groups["LIBRARY-API"], 2);
  EXPECT_EQ(groups["LIBRARY-NORSOK"], 15);
  EXPECT_EQ(groups["LIBRARY-HSE"], 24);
  EXPECT_EQ(groups["LIBRARY-DOE"], 4);
  EXPECT_EQ(groups["LIBRARY-ABS"], 27);
  EXPECT_EQ(groups["LIBRARY-YTXCN61.4-2010"], 3);
  EXPECT_EQ(groups["LIBRARY-YTXRPQ417-2010"], 53);
  EXPECT_EQ(Find(all, "NO-F-S").thi, (std::array<float, 3>{0.025f, 0.0249f, 0.25f}));
  EXPECT_EQ(Find(all, "ABS-D-FC").thi, (std::array<float, 3>{0.022f, 0.0219f, 0.25f}));
  Close();
}

TEST_F(SnLibraryTest, ExistingCurveStopsItsLibraryWhileTheOthersAreWritten) {
  BringModel(true);
  PutUserCurve("YTXC-II", "USER");
  PutUserCurve("YTX2010_YTXC-III", "USER");
  int status = 99;
  ZuWriteModelData(status);
  EXPECT_EQ(status, 0);  // ZULIBR, the last, wrote its curves
  const std::vector<StoredCurve> all = ReadAll();
  // 2 user rows, YTXC-I and YTXC-Ib, 82, YTX2010_YTXC-I, 53.
  ASSERT_EQ(all.size(), 2u + 2 + 82 + 1 + 53);
  EXPECT_EQ(all[2].name, "YTXC-I");
  EXPECT_EQ(all[3].name, "YTXC-Ib");
  EXPECT_EQ(all[4].name, "YTX-X");
  EXPECT_TRUE(Said("SN-curve YTXC-II  already exists"));
  EXPECT_TRUE(Said("of type: USER"));
  EXPECT_TRUE(Said("SN-curve YTX2010_YTXC-III already exists of type: USER"));

  int one = 99;
  ZULIBC(one);
  EXPECT_EQ(one, -1);
  ZULIBS(one);
  EXPECT_EQ(one, -1);
  EXPECT_TRUE(Said("SN-curve YTX-X        already exists"));
  Close();
}

TEST_F(SnLibraryTest, TableWithoutTheDeviationFieldGetsEveryRowWithoutIt) {
  BringModel(true, [] {
    int idtab = 0;
    QBTAB(idtab, "SNC", JINIT, "S-N curve table name is SNC");
    for (const EnvFieldDef& f : EnvTableDefinition("SNC")->fields) {
      if (f.name == "SNC.SLK") continue;
      int idfld = 0;
      int iktab = f.kind == JCKEY ? 0 : JNONE;
      QBFLD(idfld, f.name, f.kind, iktab, f.kind == JCKEY ? 1000 : JNONE, f.count, f.chars, f.text);
    }
  });
  int status = 99;
  for (auto lib : {&ZULIBC, &ZULIBS, &ZULIBN, &ZULIBR}) {
    lib(status);
    EXPECT_EQ(status, 0);
  }
  EXPECT_EQ(ReadAll(false).size(), 144u);
  Close();
}

// The four libraries written into a new model's empty SNC as one batch
// leave the table as the four routines leave it one after the other: the
// same rows in the same order, each name found at the same place of the
// name index, and the same count of record accesses.
TEST_F(SnLibraryTest, OneBatchInAnEmptyTableLeavesWhatTheFourRoutinesLeave) {
  struct Written {
    std::vector<std::string> rows;
    std::vector<std::pair<int, int>> found;  // (index place, row) of each name
    int accesses = 0;
  };
  auto write = [&](bool batch) {
    BringModel(true);
    int status = 99;
    if (batch) {
      ZuWriteLibraries(status);
    } else {
      for (auto lib : {&ZULIBC, &ZULIBS, &ZULIBN, &ZULIBR}) lib(status);
    }
    EXPECT_EQ(status, 0);
    int idtab = 0, nam = 0, kind = 0, ierr = 0;
    QBGTID("SNC.NAM", idtab, nam, kind, ierr);
    Written w;
    w.accesses = qb::Rca(idtab, qb::kStNAREC);
    const std::vector<int32_t> rows = Rows("SNC");
    for (const StoredCurve& c : ReadAll()) w.rows.push_back(c.name);
    for (const std::string& name : w.rows) {
      int pos = 0, iarec = JNOADR;
      QBKCH1(idtab, nam, Chars<16>(name).view(), pos, iarec);
      w.found.emplace_back(pos, static_cast<int>(std::find(rows.begin(), rows.end(), iarec) - rows.begin()));
    }
    Close();
    return w;
  };
  const Written one = write(false);
  const Written batch = write(true);
  ASSERT_EQ(one.rows.size(), 144u);
  EXPECT_EQ(batch.rows, one.rows);
  EXPECT_EQ(batch.found, one.found);
  EXPECT_EQ(batch.accesses, one.accesses);
  for (size_t i = 0; i < one.found.size(); ++i) EXPECT_EQ(one.found[i].second, static_cast<int>(i));
}

}  // namespace
}  // namespace korvel::envtest
