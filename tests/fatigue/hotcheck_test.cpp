// Stepping over the points of the active hot spots.
#include "fatigue/hotcheck.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "fatigue/engine.h"
#include "fatigue/runareas.h"
#include "qb/src/dynarray.h"
#include "qb/src/jcon.h"
#include "qb/src/records.h"
#include "session/run_positions.h"
#include "tests/fatigue/fatigue_fixture.h"
#include "tests/fatigue/flat_text.h"

namespace korvel::fatiguetest {
namespace {

class HotSpotStepping : public FatigueTest {
 protected:
  void SetUp() override {
    FatigueTest::SetUp();
    ResetHotSpotCheckState();
    SelectDirectory(2);
  }
  void TearDown() override {
    ResetHotSpotCheckState();
    FatigueTest::TearDown();
  }
  // An element named NAME (right-adjusted in 8, as the transfer stores it).
  static int Element(const std::string& name) {
    const frametest::Field nam = Id("MEM.NAM");
    std::vector<int32_t> lengths, fields;
    for (const char* v : {"MEM.CON", "MEM.SEC", "MEM.LEN", "MEM.MAT", "MEM.COS"}) {
      lengths.push_back(1);
      fields.push_back(Id(v).fld);
    }
    int iarec = JNOADR, st = 0;
    QBNEWV(nam.tab, 5, lengths, fields, iarec, st);
    Chars<8> text(std::string(8 - name.size(), ' ') + name);
    int n = 8;
    QBFC1(JPUT, nam.tab, iarec, nam.fld, text.span(), n);
    return iarec;
  }
  static void Text(const char* field, int iarec, std::string_view value) {
    const frametest::Field f = Id(field);
    Chars<12> t(value);
    int n = 12;
    QBFC1(JPUT, f.tab, iarec, f.fld, t.span(), n);
  }
  static int HotSpot(const char* name, const char* status, const char* h, const char* i, const char* j) {
    const frametest::Field nme = Id("HOT.NME");
    int iarec = JNOADR, st = 0;
    QBRECN(nme.tab, iarec, st);
    EXPECT_EQ(st, 0);
    Text("HOT.NME", iarec, name);
    Text("HOT.STA", iarec, status);
    Text("HOT.ELH", iarec, h);
    Text("HOT.ELI", iarec, i);
    Text("HOT.ELJ", iarec, j);
    return iarec;
  }
  struct Step {
    int element, hot, point, count;
    std::string name;
    bool operator==(const Step&) const = default;
  };
  // Every point KVHACT delivers until the end.
  static std::vector<Step> Walk() {
    std::vector<Step> steps;
    int iarec = -1, iahot = -1, ncount = 0, st = 0;
    Chars<12> name;
    for (KVHACT(iarec, name, iahot, ncount, st); iarec != -1 && steps.size() < 20;
         KVHACT(iarec, name, iahot, ncount, st))
      steps.push_back(
          {iarec, iahot, FatigueState().areas.I(runint::kHotSpotPoint), ncount, std::string(name.trimmed())});
    return steps;
  }
};

TEST_F(HotSpotStepping, ActivePointsInOrderSkippingInactiveAndMissingElements) {
  const int e1 = Element("11"), e2 = Element("12"), e3 = Element("13");
  const int a = HotSpot("A", "ACTIVE", "11", "12", "13");
  HotSpot("OFF", "INACTIVE", "11", "11", "11");
  // Neither ACTIVE nor INACTIVE: stepped over like an active one.
  const int b = HotSpot("B", "NEW", "13", "11", "12");
  // Its 3t/2 point names no element: reported, the hot spot skipped.
  const int m = HotSpot("M", "ACTIVE", "11", "12", "99");
  const int c = HotSpot("C", "ACTIVE", "12", "13", "11");
  const std::vector<Step> expected{{e2, a, 2, 1, "A"},
                                   {e3, a, 3, 1, "A"},
                                   {e1, a, 1, 1, "A"},
                                   {e1, b, 2, 2, "B"},
                                   {e2, b, 3, 2, "B"},
                                   {e3, b, 1, 2, "B"},
                                   // M's t/2 point is delivered before its 3t/2 point is found missing.
                                   {e2, m, 2, 3, "M"},
                                   {e3, c, 2, 4, "C"},
                                   {e1, c, 3, 4, "C"},
                                   {e2, c, 1, 4, "C"}};
  EXPECT_EQ(Walk(), expected);
  EXPECT_NE(Flat(Issued()).find("Hot spot M is not checked: the element 99 of its point at 3t/2 is not in the model."),
            std::string::npos)
      << Issued();
}

TEST_F(HotSpotStepping, NoHotSpotsOrNoneActiveEndAtOnceWithTheirMessage) {
  int iarec = -1, iahot = -1, ncount = 0, st = 0;
  Chars<12> name;
  KVHACT(iarec, name, iahot, ncount, st);
  EXPECT_EQ(iarec, -1);
  EXPECT_EQ(st, -1);
  EXPECT_NE(Issued().find("NO Hotpots are present!!!"), std::string::npos);
  Element("11");
  HotSpot("OFF", "INACTIVE", "11", "11", "11");
  HotSpot("NEW", "NEW", "11", "11", "11");  // not active for the first call
  st = 0;
  KVHACT(iarec, name, iahot, ncount, st);
  EXPECT_EQ(iarec, -1);
  EXPECT_EQ(st, -1);
  EXPECT_NE(Issued().find("NO Hotpots are active!!!"), std::string::npos);
}

// A run keeps the addresses of the hot spots it checked, one for each
// point; after a hot spot is deleted its entries, and any address that is
// not a hot spot, are passed by.
TEST_F(HotSpotStepping, TheHotSpotsOfARunAreThoseThatAreStillHotSpots) {
  Element("11");
  const int a = HotSpot("A", "ACTIVE", "11", "11", "11");
  const int b = HotSpot("B", "ACTIVE", "11", "11", "11");
  const int c = HotSpot("C", "ACTIVE", "11", "11", "11");
  const int element = Element("12");
  const frametest::Field irs = Id("RUN.IRS"), list = Id("RUN.HOT");
  const std::array<int32_t, 1> lengths{451}, fields{irs.fld};
  int run = JNOADR, st = 0;
  QBNEWV(irs.tab, 1, lengths, fields, run, st);
  ASSERT_EQ(st, 0);
  EXPECT_TRUE(KvRunHotSpots(run).empty()) << "a run without a list";
  DEDYIF(list.tab, list.fld, run, JIARD);
  std::vector<int32_t> entries{a, a, a, b, b, b, c, c, c, element, -1, 0};
  int n = static_cast<int>(entries.size());
  DEDYIA(JAPP, list.tab, run, list.fld, 0, n, entries);
  QBDELR(Id("HOT.NME").tab, b);

  EXPECT_EQ(KvRunHotSpots(run), (std::vector<int32_t>{a, a, a, c, c, c}));
  for (int address : {b, element, -1, 0, JNOADR}) EXPECT_FALSE(KvIsHotSpotRecord(address)) << address;
  EXPECT_TRUE(KvIsHotSpotRecord(c));
}

}  // namespace
}  // namespace korvel::fatiguetest
