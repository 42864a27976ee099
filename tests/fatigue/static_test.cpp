// Component slots of result records and weld normal directions per check
// point.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "fatigue/static.h"
#include "fatigue/stresscs.h"

namespace korvel {
namespace {

TEST(ComponentSlots, TensorCodesKeepTheirSlots) {
  const std::vector<int> codes = {1, 2, 7, 4};
  std::vector<int> slots(4, 99);
  int count = -1, status = 9;
  IXLOW7(codes, 4, count, slots, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(slots, (std::vector<int>{1, 2, -1, 4}));
  IXLOW7(codes, 0, count, slots, status);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(status, 0);
}

TEST(ComponentSlots, CopyIntoClearedSlots) {
  // Complex pairs swapped into the first two of six slots.
  const std::vector<float> source = {1, 2, 3, 4};
  const std::vector<int> slots = {2, 1};
  std::vector<float> target(12, 7.0f);
  int status = 9;
  ZERWRK(source, 2, 2, slots, 1, 6, target, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(target, (std::vector<float>{3, 4, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0}));

  // Real values; a negative slot is skipped.
  const std::vector<float> real = {5, 6, 8};
  const std::vector<int> rslots = {3, -1, 1};
  std::vector<float> rt(4, 7.0f);
  ZERWRK(real, 3, 3, rslots, 0, 3, rt, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(rt, (std::vector<float>{8, 0, 5, 7}));  // only three values cleared

  // Empty sizes touch nothing; a slot beyond the target stops the copy.
  std::vector<float> t2(6, 7.0f);
  ZERWRK(real, 0, 3, rslots, 0, 3, t2, status);
  EXPECT_EQ(status, -1);
  ZERWRK(real, 3, 3, rslots, 0, 0, t2, status);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(t2, std::vector<float>(6, 7.0f));
  const std::vector<int> far = {1, 5, 2};
  ZERWRK(real, 3, 3, far, 0, 3, t2, status);
  EXPECT_EQ(status, -3);
  EXPECT_EQ(t2[0], 5.0f);
  EXPECT_EQ(t2[1], 0.0f);  // the copy stopped before the third item
}

// Two check points: the first with the identity, the second turned 90
// degrees about z (local x = global y, local y = -global x).
const std::array<float, 18> kPoints = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 0, -1, 0, 0, 0, 0, 1};
// A superelement transformation: 90 degrees about x with a translation.
const std::array<float, 16> kSuper = {1, 0, 0, 100, 0, 0, -1, 200, 0, 1, 0, 300, 0, 0, 0, 1};

struct Result {
  int flag = -1;
  float angle = -1.0f;
  std::vector<float> dirs = std::vector<float>(30, 9.0f);
};

Result Apply(std::string_view kind, const KvWeldNormalLine& line) {
  Result r;
  KvWeldNormalDirections(2, kind, line, kSuper, kPoints, r.flag, r.angle, r.dirs);
  return r;
}

std::vector<float> First6(const Result& r) { return {r.dirs.begin(), r.dirs.begin() + 6}; }

TEST(WeldNormal, ReferenceSystemsPerCheckKind) {
  // Element check, line in the element's own system: unchanged.
  Result r = Apply("ELEMENT     ", {"ACTIVE", {0, 2, 0}, 30.0f, "CurEle"});
  EXPECT_EQ(r.flag, 1);
  EXPECT_EQ(r.angle, 30.0f);
  EXPECT_EQ(First6(r), (std::vector<float>{0, 1, 0, 0, 1, 0}));  // normalised
  EXPECT_EQ(std::vector<float>(r.dirs.begin() + 6, r.dirs.end()), std::vector<float>(24, 0.0f));

  // Element check, superelement direction: M_p d at each point.
  r = Apply("ELEMENT", {"ACTIVE", {1, 0, 0}, 30.0f, "1.LevSup"});
  EXPECT_EQ(First6(r), (std::vector<float>{1, 0, 0, 0, -1, 0}));

  // Hot-spot check: "1.LevSup" unchanged, "CurEle" turned back by M_p**t d.
  r = Apply("HOTSPOTS", {"ACTIVE", {1, 0, 0}, 45.0f, "1.LevSup"});
  EXPECT_EQ(First6(r), (std::vector<float>{1, 0, 0, 1, 0, 0}));
  r = Apply("HOTSPOTS", {"ACTIVE", {1, 0, 0}, 45.0f, "CurEle"});
  EXPECT_EQ(First6(r), (std::vector<float>{1, 0, 0, 0, 1, 0}));

  // Highest level: the rotation turns the direction, the translation does not
  // move it (y becomes z).
  r = Apply("HOTSPOTS", {"ACTIVE", {0, 3, 0}, 45.0f, "HiLevSup"});
  EXPECT_EQ(First6(r), (std::vector<float>{0, 0, 1, 0, 0, 1}));

  EXPECT_EQ(KvStressSystem("HOTSPOTS    "), "1.LevelSuperElementSystem");
  EXPECT_EQ(KvStressSystem("ELEMENT"), "LocalElementSystem");
}

TEST(WeldNormal, LinesThatDoNotApply) {
  for (const KvWeldNormalLine& line : {KvWeldNormalLine{"INACTIVE", {1, 0, 0}, 30.0f, "CurEle"},
                                       KvWeldNormalLine{"ACTIVE", {0, 0, 1.0e-7f}, 30.0f, "CurEle"}}) {
    const Result r = Apply("ELEMENT", line);
    EXPECT_EQ(r.flag, 0) << line.status;
    EXPECT_EQ(r.dirs, std::vector<float>(30, 0.0f));
  }
}

}  // namespace
}  // namespace korvel
