// The run areas: the position map, and their save into a RUN record and
// restore from it over a close and reopening of the model file.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "fatigue/engine.h"
#include "fatigue/runareas.h"
#include "session/run_positions.h"
#include "tests/fatigue/fatigue_fixture.h"

namespace korvel::fatiguetest {
namespace {

// Every position of the four arrays lies in exactly one range, the ranges
// end where the size words say, and the two selections that once shared a
// slot have one each.
TEST(RunAreaLayout, CoversEachPositionOnceUpToTheSizeWords) {
  const std::array<std::pair<RunArray, int>, 4> arrays{{{RunArray::Ints, kRunIntsUsed},
                                                        {RunArray::Reals, kRunRealsUsed},
                                                        {RunArray::Logicals, kRunLogicalsUsed},
                                                        {RunArray::Texts, kRunTextsUsed}}};
  for (const auto& [array, used] : arrays) {
    std::vector<int> hits(static_cast<std::size_t>(used + 2), 0);
    for (const RunAreaRange& r : RunAreaLayout()) {
      if (r.array != array) continue;
      ASSERT_LE(r.first, r.last);
      ASSERT_LE(r.last, used) << r.content;
      for (int p = r.first; p <= r.last; ++p) ++hits[static_cast<std::size_t>(p)];
    }
    for (int p = 1; p <= used; ++p) EXPECT_EQ(hits[static_cast<std::size_t>(p)], 1) << int(array) << " " << p;
  }
  EXPECT_EQ(kRunIntsUsed, 439);
  EXPECT_EQ(kRunRealsUsed, 44);
  EXPECT_EQ(kRunLogicalsUsed, 97);
  EXPECT_EQ(kRunTextsUsed, 90);
  EXPECT_NE(RunAreaRangeOf(RunArray::Logicals, runlog::kLtPrint20),
            RunAreaRangeOf(RunArray::Logicals, runlog::kDumpSelection1));
  EXPECT_EQ(RunAreaRangeOf(RunArray::Texts, runtxt::kRunName)->width, 8);
  EXPECT_EQ(RunAreaRangeOf(RunArray::Texts, 69)->width, 3);
  EXPECT_EQ(RunAreaRangeOf(RunArray::Ints, 22)->use, RunSlotUse::SavedOnly);
  EXPECT_EQ(RunAreaRangeOf(RunArray::Ints, 440), nullptr);
}

// Every named position lies in a range of the stored map, inside the
// positions the size words count: a name never points into a hole that a
// save skips.
TEST(RunAreaLayout, EveryNamedPositionIsInTheStoredMap) {
  const auto used = [](RunArray a) {
    switch (a) {
      case RunArray::Ints: return kRunIntsUsed;
      case RunArray::Reals: return kRunRealsUsed;
      case RunArray::Logicals: return kRunLogicalsUsed;
      case RunArray::Texts: return kRunTextsUsed;
    }
    return 0;
  };
  for (const RunPositionRow& r : kRunPositions) {
    EXPECT_LE(r.position + r.count - 1, used(r.area)) << r.name;
    for (int p = r.position; p < r.position + r.count; ++p)
      EXPECT_NE(RunAreaRangeOf(r.area, p), nullptr) << r.name << " " << p;
  }
}

// Distinct values in every position.
void Fill(RunAreas& a) {
  for (int p = 1; p <= kRunInts; ++p) a.I(p) = p * 7 + 3;
  for (int p = 1; p <= kRunReals; ++p) a.R(p) = static_cast<float>(p) + 0.25f;
  for (int p = 1; p <= kRunLogicals; ++p) a.L(p) = p % 3 == 0;
  for (int p = 1; p <= kRunTextsUsed; ++p) a.SetText(p, "T" + std::to_string(p) + "XXXXXXXXXXXXXXXXXXXXXXXXXX");
}

class RunAreasTest : public FatigueTest {
 protected:
  static std::array<int32_t, 4> SizeWords(int iarec) {
    SelectDirectory(2);
    const frametest::Field irz = Id("RUN.IRZ");
    std::array<int32_t, 4> sizes{};
    int n = 0;
    QBFIA1(JGET, irz.tab, iarec, irz.fld, sizes, 4, n);
    return sizes;
  }
};

TEST_F(RunAreasTest, SaveExitReopenRestoreGivesBackEverySetting) {
  const int iarec = NewRun("R1");
  RunAreas& a = FatigueState().areas;
  Fill(a);
  int st = 0;
  HBDFRC("FATIGUE LIFE", 20.0f, "KEEP", st);
  HBCHRC("FATIGUE LIFE", 33.0f);
  KVRESV("PUT", iarec);
  EXPECT_EQ(SizeWords(iarec), (std::array<int32_t, 4>{439, 44, 97, 90}));
  const RunAreas before = a;

  Reopen();
  SelectDirectory(1);
  KVRESV("GET", iarec);
  // The caller's directory is current again.
  EXPECT_EQ(frametest::CurrentDirectory(), 1);
  const RunAreas& b = FatigueState().areas;
  for (int p = 1; p <= kRunIntsUsed; ++p) {
    const bool restored = p >= 11 && p != 22 && p != runint::kRunCount;
    if (restored) {
      EXPECT_EQ(b.ints[p], before.ints[p]) << "integer " << p;
    }
    if (p <= 10 || p == 22) {
      EXPECT_EQ(b.ints[p], 0) << "integer " << p;
    }
  }
  EXPECT_EQ(b.ints[runint::kRunCount], 1);
  for (int p = 1; p <= kRunRealsUsed; ++p) {
    if (p != runreal::kDesignLife) {
      EXPECT_EQ(b.reals[p], before.reals[p]) << "real " << p;
    }
  }
  // The design life is the key's value at the save.
  EXPECT_EQ(b.reals[runreal::kDesignLife], 33.0f);
  for (int p = 1; p <= kRunLogicalsUsed; ++p) EXPECT_EQ(b.logicals[p], before.logicals[p]) << "logical " << p;
  for (int p = 1; p <= kRunTextsUsed; ++p) EXPECT_EQ(b.texts[p], before.texts[p]) << "text " << p;
  EXPECT_EQ(b.texts[runtxt::kRunName], "T31XXXXX");
  EXPECT_EQ(b.texts[69], "T69");
}

// The save's summary positions, as readers of the stored array find them.
TEST_F(RunAreasTest, SummaryPositionsOfTheSavedArray) {
  const int iarec = NewRun("H1", "HOTSPOT");
  RunAreas& a = FatigueState().areas;
  a.I(runint::kWeibullPrint) = 1;
  a.I(runint::kElementsInRun) = 12;
  a.I(runint::kLtVtfGroup) = 4;
  a.L(runlog::kLtDialogSwitch) = true;
  a.I(runint::kRunRecord) = iarec;
  a.SetText(runtxt::kRunKind, "HOTSPOT ");
  SelectDirectory(2);
  const frametest::Field hot = Id("RUN.HOT"), irs = Id("RUN.IRS");
  std::array<int32_t, 3> spots{5, 6, 7};
  int n = 3;
  DEDYIA(JAPP, hot.tab, iarec, hot.fld, 0, n, spots);
  KVRESV("Put", iarec);
  std::array<int32_t, kRunInts> stored{};
  QBFIA1(JGET, irs.tab, iarec, irs.fld, stored, kRunInts, n);
  EXPECT_EQ(n, kRunInts);
  EXPECT_EQ((std::array<int32_t, 6>{stored[0], stored[1], stored[2], stored[3], stored[4], stored[5]}),
            (std::array<int32_t, 6>{1, 3, 4, 418, 0, 0}));
  EXPECT_EQ(a.I(runint::kHotSpotsInRun), 3);
  EXPECT_EQ(stored[439], 0);
}

// The twentieth long-term print selection and the first dump print
// selection come back each as it was saved.
TEST_F(RunAreasTest, TheTwoSelectionsOnceSharingASlotAreRestoredIndependently) {
  const int iarec = NewRun("R1");
  RunAreas& a = FatigueState().areas;
  for (const auto& [lt, dump] : {std::pair{true, false}, std::pair{false, true}, std::pair{true, true}}) {
    a.L(runlog::kLtPrint20) = lt;
    a.L(runlog::kDumpSelection1) = dump;
    KVRESV("PUT", iarec);
    a.L(runlog::kLtPrint20) = !lt;
    a.L(runlog::kDumpSelection1) = !dump;
    KVRESV("GET", iarec);
    EXPECT_EQ(a.L(runlog::kLtPrint20), lt) << lt << dump;
    EXPECT_EQ(a.L(runlog::kDumpSelection1), dump) << lt << dump;
  }
}

// Other mode words, a record that is not a run's, and an empty RUN table
// change nothing.
TEST_F(RunAreasTest, OtherModesAndNoRunChangeNothing) {
  RunAreas& a = FatigueState().areas;
  a.I(100) = 5;
  KVRESV("PUT", 1);  // no RUN record at all
  const int iarec = NewRun("R1");
  for (const char* mode : {"put", "get", "SAVE", ""}) {
    KVRESV(mode, iarec);
    EXPECT_EQ(SizeWords(iarec), (std::array<int32_t, 4>{0, 0, 0, 0})) << mode;
  }
  KVRESV("PUT", iarec + 100000);
  KVRESV("PUT", -1);
  EXPECT_EQ(SizeWords(iarec), (std::array<int32_t, 4>{0, 0, 0, 0}));
  KVRESV("PUT", iarec);
  a.I(100) = 9;
  KVRESV("GET", iarec);
  EXPECT_EQ(a.I(100), 5);
}

}  // namespace
}  // namespace korvel::fatiguetest
