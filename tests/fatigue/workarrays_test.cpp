// The work arrays: made from the run's counts, rebuilt only when a size
// they depend on changes, and nothing half-built after a failed
// allocation.
#include <gtest/gtest.h>

#include <string>

#include "fatigue/workarrays.h"
#include "tests/fatigue/fatigue_fixture.h"

namespace korvel::fatiguetest {
namespace {

int& Allocations() {
  static int n = 0;
  return n;
}
int& FailAt() {
  static int n = -1;
  return n;
}
bool Counting(std::size_t) {
  ++Allocations();
  return Allocations() != FailAt();
}

class WorkArraysTest : public FatigueTest {
 protected:
  void SetUp() override {
    FatigueTest::SetUp();
    ResetFatigueWorkState();
    Allocations() = 0;
    FailAt() = -1;
    SetWorkAllocationHook(Counting);
    int st = 0;
    HBDFTC("FATIGUE CHECK POINTS", "STRS-PNT", "KEEP", st);
    WorkSizes& n = FatigueWork().sizes;
    n.NWFREQ = 20;
    n.NWADIR = 3;
    n.NFWDIR = 4;
    n.NSEAST = 30;
    n.NSPGRD = 201;
    n.NSPCMB = 5;
  }
  void TearDown() override {
    SetWorkAllocationHook(nullptr);
    ResetFatigueWorkState();
    FatigueTest::TearDown();
  }
  // Allocations made by one call of KVALL2 and KVALL4 for NPT check
  // points.
  static int PerElement(int npt) {
    FatigueWork().sizes.NPT = npt;
    const int before = Allocations();
    int s2 = -9, s4 = -9;
    KVALL2(s2);
    KVALL4(s4);
    EXPECT_EQ(s2, 0);
    EXPECT_EQ(s4, 0);
    return Allocations() - before;
  }
};

TEST_F(WorkArraysTest, GroupsAreRebuiltOnlyWhenTheirSizesChange) {
  // KVALL2 has 9 + 6 arrays, KVALL4 6; all depend on NPT.
  EXPECT_EQ(PerElement(8), 21);
  EXPECT_EQ(PerElement(4), 21);
  EXPECT_EQ(PerElement(4), 0);
  FatigueWorkArrays& w = FatigueWork();
  EXPECT_EQ(w.TFAMP.size(), 20u * 4u * 4u);
  EXPECT_EQ(w.WSTSEA.size(), 4u * 4u);
  EXPECT_EQ(w.MOMM0.size(), 30u * 4u);
  // The sea-state index arrays are set to 1 on every call.
  w.WSTSEA(2, 3) = 7;
  PerElement(4);
  EXPECT_EQ(w.WSTSEA(2, 3), 1);
  // A changed sea-state count rebuilds only the groups that use it.
  FatigueWork().sizes.NSEAST = 31;
  EXPECT_EQ(PerElement(4), 6 + 6);
}

TEST_F(WorkArraysTest, ExtentsAndLowerBounds) {
  int st = -9;
  KVALL1(10, st);
  ASSERT_EQ(st, 0);
  FatigueWorkArrays& w = FatigueWork();
  EXPECT_EQ(w.EXCLEV.size(), 11u);
  EXPECT_EQ(w.EXCLEV.lower[0], 0);
  EXPECT_EQ(w.EXCDIR.size(), 11u * 3u);
  EXPECT_EQ(w.SPCMOM.size(), 5u * 5u * 4u);
  EXPECT_EQ(w.INTCOF.size(), 4u * 22u);
  EXPECT_EQ(w.VTFTRF.extent[2], 1);
  HBCHTC("FATIGUE CHECK POINTS", "HOTSPOTS");
  KVALL1(10, st);
  EXPECT_EQ(w.VTFTRF.extent[2], 2);
  // Index 0 of a 0-based array is its first value.
  w.EXCDIR(0, 1) = 5;
  EXPECT_EQ(w.EXCDIR.values[0], 5);
  w.EXCDIR(10, 3) = 6;
  EXPECT_EQ(w.EXCDIR.values.back(), 6);
  KVALL5(1, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(w.TFCMP.extent[3], 1);
}

// A failed allocation gives -6 with its message and leaves no array of
// the call half-built; the next call with the same sizes makes them all.
TEST_F(WorkArraysTest, AFailedAllocationLeavesNothingAndTheNextCallWorks) {
  FatigueWork().sizes.NPT = 8;
  FailAt() = 12;  // in the second group of KVALL2
  envfattest::IssuedMessages().clear();
  int st = 0;
  KVALL2(st);
  EXPECT_EQ(st, -6);
  EXPECT_NE(Issued().find("/KVALL2/ ERROR IN MEMORY ALLOCATION"), std::string::npos) << Issued();
  FatigueWorkArrays& w = FatigueWork();
  for (const auto* a : {&w.TFAMP, &w.WEIBPT, &w.MOMM0, &w.MOMM2}) {
    EXPECT_FALSE(a->allocated);
    EXPECT_EQ(a->size(), 0u);
  }
  EXPECT_FALSE(w.WSTSEA.allocated);
  FailAt() = -1;
  Allocations() = 0;
  KVALL2(st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(Allocations(), 15);
  EXPECT_EQ(w.MOMM0.size(), 30u * 8u);
}

}  // namespace
}  // namespace korvel::fatiguetest
