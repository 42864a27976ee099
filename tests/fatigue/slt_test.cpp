// The long-term records of a checked element: which components are stored
// in which tables under which key, and what "GET" loads back.
#include "fatigue/slt.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fatigue/engine.h"
#include "fatigue/resultdirs.h"
#include "fatigue/resultrec.h"
#include "fatigue/runareas.h"
#include "fatigue/waveenv.h"
#include "fatigue/workarrays.h"
#include "qb/src/jcon.h"
#include "qb/src/keylookup.h"
#include "qb/src/records.h"
#include "modeldir/records.h"
#include "session/run_positions.h"
#include "tests/fatigue/fatigue_fixture.h"

namespace korvel::fatiguetest {
namespace {

// Drives KVDSLT against a small database and checks both directions of the long-term records. The
// fixture fills the work arrays with numbers that encode their own indices, "PUT" turns them into
// records, and the tests then look the records up by key or load them back with "GET" into the
// viewer arrays. Which components take part is steered through the shared run areas, so the tests
// change those between calls instead of passing arguments. The sizes and arrays must be set up
// before the values are written, and a "PUT" must come before a "GET" of the same element.
constexpr int kNseast = 3, kNwadir = 2, kNpt = 2;

class LongTermRecordTest : public FatigueTest {
 protected:
  void SetUp() override {
    FatigueTest::SetUp();
    // The work arrays and long-term state live outside the fixture object, so they are reset here
    // and again in TearDown; otherwise one test's values could reach the next.
    ResetLongTermRecordState();
    ResetFatigueWorkState();
    int st = 0;
    KVDSRS("NEW", 2, st);
    ASSERT_EQ(st, 0);
    KVDMXX("NEW", st);
    ASSERT_EQ(st, 0);
    WorkSizes& n = FatigueWork().sizes;
    n = WorkSizes{};
    n.NWFREQ = 2;
    n.NFWDIR = 2;
    n.NWADIR = kNwadir;
    n.NSEAST = kNseast;
    // Only kNpt = 2 points are filled and checked, so the arrays' point dimension differs from the
    // element's point count. Code that mixes up the two would show in the values.
    n.NPT = 4;  // room for more check points than the element has
    KVALL2(st);
    ASSERT_EQ(st, 0);
    KVALL5(2, st);
    ASSERT_EQ(st, 0);
    RunAreas& a = FatigueState().areas;
    a.I(runint::kRunRecord) = NewRun("R1");
    a.I(runint::kCheckedRecord) = 77;
    a.I(runint::kCheckedNumber) = 5;
    a.I(runint::kCheckPoints) = kNpt;
    a.SetText(runtxt::kRunKind, "ELEMENT");
    a.SetText(runtxt::kRunName, "      R1");
    a.L(runlog::kSaveResults) = true;
    // Components Sxx (number 3) then Sp1 (number 1).
    a.L(runlog::kLongTerm) = true;
    // The first word is the count, the component numbers follow. The position k in this list, not
    // the component number, is the last index of the work arrays and the last part of the record
    // key: Sxx is number 3 but k = 1.
    a.I(runint::kLongTermComponents) = 2;
    a.I(runint::kLongTermComponents + 1) = 3;
    a.I(runint::kLongTermComponents + 2) = 1;
    a.SetText(runtxt::kLongTermCodes, "Sxx");
    a.SetText(runtxt::kLongTermCodes + 1, "Sp1");
    FatigueWorkArrays& w = FatigueWork();
    for (int k = 1; k <= 2; ++k)
      for (int p = 1; p <= kNpt; ++p) {
        for (int s = 1; s <= kNseast; ++s) {
          w.CMPM0S(s, p, k) = Value(0, s, p, k);
          w.CMPM2S(s, p, k) = Value(2, s, p, k);
        }
        // The direction index runs one past kNwadir, so each point and component has three values
        // here.
        for (int d = 1; d <= kNwadir + 1; ++d) w.WSTSCM(d, p, k) = 10 * k + d;
        w.STACMP(p, k) = 100.0f * static_cast<float>(k) + static_cast<float>(p);
      }
    SelectDirectory(2);
  }
  void TearDown() override {
    ResetLongTermRecordState();
    ResetFatigueWorkState();
    ResetWaveEnvState();
    FatigueTest::TearDown();
  }
  // Every index has its own decimal digit, so a wrong value tells which index was mixed up:
  // Value(2, 3, 1, 2) = 2000 + 200 + 30 + 1 = 2231. The numbers are small whole ones, exact in a
  // float, which allows EXPECT_EQ.
  static float Value(int m, int s, int p, int k) { return static_cast<float>(1000 * k + 100 * m + 10 * s + p); }
  // Records of TABLE in directory DIR, and the one with key (R1, 77, 5, K).
  static int Records(int dir, const std::string& table) {
    int st = 0, n = 0;
    RSSELD(dir, st);
    const YxField f = FatigueField(dir, table + ".IDT");
    if (f.ok) QBNREC(f.tab, n);
    return n;
  }
  // Takes the run and element record from the run areas at the time of the call, so changing
  // kCheckedRecord changes what is looked up. The result is JNOADR when no record has the key.
  static int Keyed(int dir, const std::string& table, int k) {
    int st = 0, pos = 0, iarec = JNOADR;
    RSSELD(dir, st);
    const YxField f = FatigueField(dir, table + ".IDT");
    RunAreas& a = FatigueState().areas;
    const std::array<int32_t, 4> key{a.I(runint::kRunRecord), a.I(runint::kCheckedRecord), 5, k};
    QBKIA1(f.tab, f.fld, JNONE, key, 4, pos, iarec);
    return iarec;
  }
  static int Base() { return FatigueState().areas.I(runint::kDirComponentBase); }
};

TEST_F(LongTermRecordTest, ComponentsGoToTheirOwnTablesUnderTheirListPosition) {
  int st = -1;
  KVDSLT("PUT", 0, st);
  ASSERT_EQ(st, 0);
  // Sxx is component 3 (XX0, XX2), k = 1; Sp1 component 1 (P10, P12), k = 2.
  EXPECT_GT(Keyed(Base() + 5, "XX0", 1), 0);
  EXPECT_GT(Keyed(Base() + 6, "XX2", 1), 0);
  EXPECT_GT(Keyed(Base() + 1, "P10", 2), 0);
  EXPECT_GT(Keyed(Base() + 2, "P12", 2), 0);
  // Sp1 was stored under k = 2, so its table must hold nothing under k = 1.
  EXPECT_EQ(Keyed(Base() + 1, "P10", 1), JNOADR);
  EXPECT_EQ(Records(Base() + 3, "EQ0"), 0);
  EXPECT_EQ(Records(Base(), "STA"), 2);
  EXPECT_GT(Keyed(Base(), "STA", 1), 0);
  EXPECT_GT(Keyed(Base(), "STA", 2), 0);

  // The viewer file's component Sp1 loads the second component's data.
  RunAreas& a = FatigueState().areas;
  a.SetText(runtxt::kVtfCodes, "Sxx");
  a.SetText(runtxt::kVtfCodes + 1, "Sp1");
  // Count of the viewer's long-term codes that are valid; the next two lines fill them.
  a.I(runint::kLtVtfGroup) = 2;
  a.SetText(runtxt::kLtVtfCodes, "Sxx");
  a.SetText(runtxt::kLtVtfCodes + 1, "Sp1");
  FatigueWorkArrays& w = FatigueWork();
  KVDSLT("GET", 2, st);
  ASSERT_EQ(st, 0);
  for (int p = 1; p <= kNpt; ++p) {
    for (int s = 1; s <= kNseast; ++s) {
      EXPECT_EQ(w.CMPM0V(s, p), Value(0, s, p, 2)) << s << " " << p;
      EXPECT_EQ(w.CMPM2V(s, p), Value(2, s, p, 2)) << s << " " << p;
    }
    for (int d = 1; d <= kNwadir + 1; ++d) EXPECT_EQ(w.WSTCMP(d, p), 20 + d);
    EXPECT_EQ(w.STSCMP(p), 200.0f + static_cast<float>(p));
  }
  EXPECT_TRUE(KvViewerComponent().isLongTerm);
  EXPECT_EQ(KvViewerComponent().code.view(), "Sp1");
  KVDSLT("GET", 1, st);
  ASSERT_EQ(st, 0);
  EXPECT_EQ(w.CMPM0V(kNseast, kNpt), Value(0, kNseast, kNpt, 1));

  // A viewer component that is not in the viewer's long-term group is
  // refused by name, nothing read.
  a.I(runint::kLtVtfGroup) = 1;
  // A marker that no stored value equals: if it survives the call, nothing was loaded over it. The
  // status stays 0, as a skipped component is not an error.
  w.CMPM0V(1, 1) = -5.0f;
  envfattest::IssuedMessages().clear();
  KVDSLT("GET", 2, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(w.CMPM0V(1, 1), -5.0f);
  EXPECT_NE(Issued().find("Invalid name of stress component Sp1. Stress component is skipped."), std::string::npos)
      << Issued();

  // A component of another element is missing: -1 and the message.
  a.I(runint::kLtVtfGroup) = 2;
  // The "PUT" ran with record 77, so no key with 78 exists.
  a.I(runint::kCheckedRecord) = 78;
  KVDSLT("GET", 2, st);
  EXPECT_EQ(st, -1);
  EXPECT_NE(Issued().find("Could not get fatigue results data from database."), std::string::npos);
}

TEST_F(LongTermRecordTest, WhichRecordsARunWrites) {
  RunAreas& a = FatigueState().areas;
  const struct {
    const char* what;
    int N;
    bool save, vtf;
    int components, sta;
  } cases[] = {
      {"no long-term components: one STA record", 0, true, false, 0, 1},
      {"components without saving: nothing", 2, false, false, 0, 0},
      {"viewer during the run: its component only", 2, false, true, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    int st = 0;
    // Records pile up over the cases, so each case is judged by the increase from these counts.
    const int p10 = Records(Base() + 1, "P10"), xx0 = Records(Base() + 5, "XX0"), sta = Records(Base(), "STA");
    // A new element record gives each case keys that no earlier case has used.
    a.I(runint::kCheckedRecord) += 1;
    a.I(runint::kLongTermComponents) = c.N;
    a.L(runlog::kSaveResults) = c.save;
    a.L(runlog::kVtfDuringRun) = c.vtf;
    a.SetText(runtxt::kVtfCodes, "Sp1");
    KVDSLT("PUT", 0, st);
    EXPECT_EQ(st, 0);
    // With the next check this also proves that XX0 did not grow: sum and P10 increase must both
    // equal the expected count.
    EXPECT_EQ(Records(Base() + 1, "P10") - p10 + Records(Base() + 5, "XX0") - xx0, c.components);
    EXPECT_EQ(Records(Base() + 1, "P10") - p10, c.components);  // the viewer's Sp1, not Sxx
    EXPECT_EQ(Records(Base(), "STA") - sta, c.sta);
  }
}

}  // namespace
}  // namespace korvel::fatiguetest
