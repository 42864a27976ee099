// The named positions of the run areas: the list passes its own check, and
// the check finds each kind of fault in small hand-made lists.
#include <gtest/gtest.h>

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "session/run_positions.h"

namespace korvel {
namespace {

using enum RunArray;
using enum RunPositionFault;

std::string Describe(std::span<const RunPositionRow> rows, const RunPositionCheck& c) {
  auto name = [&](int i) { return i < 0 ? std::string("-") : std::string(rows[static_cast<std::size_t>(i)].name); };
  return "fault " + std::to_string(static_cast<int>(c.fault)) + " at " + name(c.row) + " with " + name(c.other);
}

// The whole list: inside its arrays, no position named twice but through an
// alias row, and every alias inside the range it names.
TEST(RunPositions, TheListPassesItsCheck) {
  const RunPositionCheck c = CheckRunPositions(kRunPositions);
  EXPECT_EQ(c.fault, None) << Describe(kRunPositions, c);
}

// Positions that once had two meanings under one name, or one meaning under
// several names: each is pinned, as model files keep them.
TEST(RunPositions, OnceAmbiguousPositionsKeepTheirStoredPlace) {
  const struct {
    int constant, stored;
  } kPins[] = {
      {runlog::kLongTermStress, 82},       {runlog::kLongTerm, 85},      {runtxt::kLongTermCodes, 49},
      {runtxt::kStressComponentCodes, 79}, {runlog::kSaveResults, 10},   {runint::kLongTermComponents, 405},
      {runlog::kStaticStress, 41},         {runlog::kIncludeStatic, 90}, {runreal::kCompressionWeight, 41},
  };
  for (const auto& p : kPins) EXPECT_EQ(p.constant, p.stored);
}

// A small list and the fault its check must report.
struct FaultCase {
  std::string_view what;
  std::array<RunPositionRow, 3> rows;
  std::size_t size;
  RunPositionFault fault;
  int row, other;
};

constexpr RunPositionRow Pos(RunArray a, std::string_view name, int position, int count) {
  return {a, name, position, count, {}, "test"};
}
constexpr RunPositionRow Alias(RunArray a, std::string_view name, std::string_view canonical, int position, int count) {
  return {a, name, position, count, canonical, "test"};
}

constexpr FaultCase kCases[] = {
    {"ranges side by side", {Pos(Ints, "kA", 28, 5), Pos(Ints, "kB", 33, 1)}, 2, None, -1, -1},
    {"one number in two arrays", {Pos(Ints, "kA", 10, 1), Pos(Logicals, "kB", 10, 1)}, 2, None, -1, -1},
    {"alias inside its entry", {Pos(Reals, "kA", 14, 24), Alias(Reals, "kB", "kA", 37, 1)}, 2, None, -1, -1},
    {"position 0", {Pos(Ints, "kA", 0, 1)}, 1, OutsideArea, 0, -1},
    {"range past the array's end", {Pos(Ints, "kA", 5, 1), Pos(Logicals, "kB", 99, 3)}, 2, OutsideArea, 1, -1},
    {"text past the array's end", {Pos(Texts, "kA", kRunTexts + 1, 1)}, 1, OutsideArea, 0, -1},
    {"empty range", {Pos(Reals, "kA", 5, 0)}, 1, OutsideArea, 0, -1},
    {"one position, two names", {Pos(Logicals, "kA", 82, 1), Pos(Logicals, "kB", 82, 1)}, 2, SharedPosition, 0, 1},
    {"a range over a later name", {Pos(Ints, "kA", 28, 5), Pos(Ints, "kB", 32, 1)}, 2, SharedPosition, 0, 1},
    {"alias over a third name",
     {Pos(Reals, "kA", 14, 3), Alias(Reals, "kB", "kA", 14, 1), Pos(Reals, "kC", 14, 1)},
     3,
     SharedPosition,
     0,
     2},
    {"two aliases on one position",
     {Pos(Reals, "kA", 14, 3), Alias(Reals, "kB", "kA", 15, 1), Alias(Reals, "kC", "kA", 15, 1)},
     3,
     SharedPosition,
     1,
     2},
    {"alias of no entry", {Pos(Texts, "kA", 49, 10), Alias(Texts, "kB", "kZ", 50, 1)}, 2, UnknownCanonical, 1, -1},
    {"alias of an entry of another array",
     {Pos(Ints, "kA", 49, 10), Alias(Texts, "kB", "kA", 50, 1)},
     2,
     UnknownCanonical,
     1,
     -1},
    {"alias of an alias",
     {Pos(Ints, "kA", 1, 5), Alias(Ints, "kB", "kA", 2, 2), Alias(Ints, "kC", "kB", 2, 1)},
     3,
     UnknownCanonical,
     2,
     -1},
    {"alias past its entry's end",
     {Pos(Reals, "kA", 14, 3), Alias(Reals, "kB", "kA", 16, 2)},
     2,
     AliasOutsideCanonical,
     1,
     0},
    {"alias before its entry",
     {Alias(Reals, "kB", "kA", 13, 1), Pos(Reals, "kA", 14, 3)},
     2,
     AliasOutsideCanonical,
     0,
     1},
};

constexpr bool Found(const FaultCase& c) {
  const RunPositionCheck r = CheckRunPositions(std::span<const RunPositionRow>(c.rows.data(), c.size));
  return r.fault == c.fault && r.row == c.row && r.other == c.other;
}
// The check runs at compile time, as the one over the real list does.
static_assert(Found(kCases[7]) && Found(kCases[12]) && Found(kCases[14]));

TEST(RunPositions, TheCheckFindsEachFaultOfASmallList) {
  for (const FaultCase& c : kCases) {
    const std::span<const RunPositionRow> rows(c.rows.data(), c.size);
    const RunPositionCheck r = CheckRunPositions(rows);
    EXPECT_TRUE(Found(c)) << c.what << ": " << Describe(rows, r);
  }
}

}  // namespace
}  // namespace korvel
