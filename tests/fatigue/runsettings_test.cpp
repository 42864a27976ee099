// The run's copy of its settings: taken once when the run starts, read by
// the steps of the run whatever the store says meanwhile, the source of
// the design life the run record and the run areas keep; outside a run the
// same reads go to the store.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fatigue/engine.h"
#include "fatigue/runcmd.h"
#include "fatigue/runrecord.h"
#include "fatigue/runsettings.h"
#include "qb/src/keysort.h"
#include "qb/src/settings.h"
#include "tests/fatigue/fatigue_fixture.h"

namespace korvel::fatiguetest {
namespace {

// What the check step of the run saw.
struct Seen {
  float life = -1, storedLife = -1;
  Chars<12> points;
  int32_t elements = -1, familyTotal = -1;
};
Seen& Observed() {
  static Seen s;
  return s;
}

// The check step of the run: changes the store under the run, then reads
// the settings as the engine's steps read them.
int CheckThatChangesTheStore() {
  settings::kFatigueLife.set(99.0f);
  settings::kFatigueCheckPoints.set("CORN-PNT");
  Seen& s = Observed();
  KvRunSetting(settings::kFatigueLife, s.life);
  settings::kFatigueLife.get(s.storedLife);
  KvRunSetting(settings::kFatigueCheckPoints, s.points.span());
  KvRunSetting(settings::kElementsSoFar, s.elements);
  RunAreas& a = FatigueState().areas;
  s.familyTotal = 0;
  for (int f = 0; f < a.I(runint::kFamilyCount); ++f) s.familyTotal += a.I(runint::kFamilyCounts + f);
  return 0;
}

class RunSettingsTest : public FatigueTest {
 protected:
  void SetUp() override {
    FatigueTest::SetUp();
    Observed() = Seen{};
    AddShells(3);
    int st = 0;
    settings::kFatigueCheck.define("STOCHASTIC", "KEEP", st);
    settings::kCheckType.define("FATIGUE", "KEEP", st);
    settings::kRunName.define("      R4", "KEEP", st);
    settings::kRunText.define("X", "KEEP", st);
    settings::kCoordRefSystem.define("X", "KEEP", st);
    settings::kFatigueCheckPoints.define("STRS-PNT", "KEEP", st);
    settings::kThreshold.define(0.0f, "KEEP", st);
    settings::kFatigueLife.define(20.0f, "KEEP", st);
    settings::kDamageFailureCriterion.define(1.0f, "KEEP", st);
    // More than the selection holds: the run corrects it.
    settings::kElementsSoFar.define(5, "KEEP", st);
    settings::kRainflowOption.define(0, "KEEP", st);
    ASSERT_EQ(st, 0);
    FatigueState().testSteps.waveEnvironment = [] { return 0; };
    FatigueState().testSteps.capacity = [] { return 0; };
    FatigueState().testSteps.elementCheck = CheckThatChangesTheStore;
  }
  // COUNT thin shells in MEM.
  static void AddShells(int count) {
    SelectDirectory(2);
    const frametest::Field nam = Id("MEM.NAM"), typ = Id("MEM.TYP");
    QBSORT(nam.tab, nam.fld, JNONE, JSTOFF);
    std::vector<int32_t> lengths, fields;
    for (const char* v : {"MEM.CON", "MEM.SEC", "MEM.LEN", "MEM.MAT", "MEM.COS"}) {
      lengths.push_back(1);
      fields.push_back(Id(v).fld);
    }
    for (int i = 1; i <= count; ++i) {
      int iarec = JNOADR, st = 0;
      QBNEWV(nam.tab, 5, lengths, fields, iarec, st);
      Chars<8> name(std::to_string(i));
      int n = 8;
      QBFC1(JPUT, nam.tab, iarec, nam.fld, name.span(), n);
      int32_t t = 24;
      QBFI1(JPUT, typ.tab, iarec, typ.fld, t);
    }
    QBSORT(nam.tab, nam.fld, JNONE, JSTON);
  }
};

TEST_F(RunSettingsTest, AStoreChangeDuringARunDoesNotReachThatRun) {
  int status = -1;
  KVRUNF(status);
  const Seen& seen = Observed();
  // The step read the copy taken at the start, while the store had moved.
  EXPECT_EQ(seen.storedLife, 99.0f);
  EXPECT_EQ(seen.life, 20.0f);
  EXPECT_EQ(seen.points.trimmed(), "STRS-PNT");
  // The run's own correction of the element count reached its copy.
  EXPECT_EQ(seen.familyTotal, 3);
  EXPECT_EQ(seen.elements, 3);

  // The run areas and the run record keep the design life of the copy.
  RunAreas& a = FatigueState().areas;
  EXPECT_EQ(a.R(runreal::kDesignLife), 20.0f);
  a = RunAreas{};
  RunIdentification got;
  got.name = "      R4";
  KVRREC("GET", got);
  EXPECT_GT(a.I(runint::kRunRecord), 0);
  EXPECT_EQ(got.dlife, 20.0f);

  // Once the run is over the reads go to the store again.
  EXPECT_FALSE(KvRunSettingsActive());
  float life = 0;
  KvRunSetting(settings::kFatigueLife, life);
  EXPECT_EQ(life, 99.0f);
}

// A run that is refused ends the copy as well: the next read outside a run
// sees the store.
TEST_F(RunSettingsTest, ARefusedRunLeavesTheReadsOnTheStore) {
  settings::kFatigueCheck.set("DETERMINISTIC");
  int status = 0;
  KVRUNF(status);
  EXPECT_EQ(status, 1);
  EXPECT_FALSE(KvRunSettingsActive());
  settings::kFatigueLife.set(42.0f);
  float life = 0;
  KvRunSetting(settings::kFatigueLife, life);
  EXPECT_EQ(life, 42.0f);
}

}  // namespace
}  // namespace korvel::fatiguetest
