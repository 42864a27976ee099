// The records of one type read in a run and handed out by reference,
// against GRES73 record by record: the same status, length and words for a
// record present, missing, beyond the table, too long for the run or cut to
// the caller's buffer, and the reading cursor left where the one-by-one
// reads leave it; and the whole number a record word holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <limits>
#include <span>
#include <vector>

#include "display/recordrun.h"
#include "resfile/records/grec.h"
#include "resfile/records/gres.h"
#include "tests/fatigue/fatigue_fixture.h"
#include "tests/support/results_open.h"

namespace korvel {
namespace {

using fatiguetest::FatigueTest;

// Elements 1, 2, 4 and 6 (none at 3 and 5), element 4 of 17 words; nodes
// 1 to 5.
ResultsFileSpec Plate() {
  ResultsFileSpec spec;
  std::vector<std::vector<float>> gnode, gcoord;
  for (int k = 1; k <= 5; ++k) {
    const auto f = static_cast<float>(k);
    gnode.push_back({f, 100 + f, 6, 0});
    gcoord.push_back({f, f, 0.5f * f, -f, 0});
  }
  std::vector<std::vector<float>> gelmnt{{1, 1, 24, 0, 1, 2, 3, 4},
                                         {2, 2, 24, 0, 2, 3, 4, 5},
                                         {4, 4, 24, 0, 1, 2, 3, 4, 5, 5, 5, 5, 5, 5, 5, 5},
                                         {6, 6, 25, 0, 3, 4, 5}};
  spec.groups = {{"IDENT", 20, {{1, 1, 3}}}, {"GNODE", 31, gnode}, {"GCOORD", 21, gcoord}, {"GELMNT1", 31, gelmnt}};
  return spec;
}

struct Delivered {
  int status = 0;
  std::int32_t nwg = 0;
  std::vector<float> words;
  bool operator==(const Delivered&) const = default;
};

std::string Show(const Delivered& d) {
  std::string s = "status " + std::to_string(d.status) + ", " + std::to_string(d.nwg) + " words:";
  for (const float w : d.words) s += " " + std::to_string(w);
  return s;
}

// The words a read delivered into its buffer (its first NWG, at most the
// buffer's).
Delivered Kept(int status, std::int32_t nwg, const std::vector<float>& rec) {
  const auto n = static_cast<std::size_t>(std::clamp<std::int32_t>(nwg, 0, static_cast<std::int32_t>(rec.size())));
  return {status, nwg, std::vector<float>(rec.begin(), rec.begin() + static_cast<std::ptrdiff_t>(n))};
}

Delivered OneByOne(const char* type, int ref, std::size_t room) {
  std::vector<float> rec(room, -1.0f);
  const std::array<std::int32_t, 1> iref = {ref};
  std::int32_t nwg = 0, st = 0;
  GRES73(type, nwg, iref, 1, rec, static_cast<std::int32_t>(rec.size()), st);
  if (st == kRecLongerThanBuffer) st = 0;
  return Kept(st, nwg, rec);
}

Delivered FromRun(RecordRun& run, int ref, std::size_t room) {
  std::vector<float> rec(room, -1.0f);
  std::int32_t nwg = 0;
  const int st = run.Read(ref, rec, nwg);
  return Kept(st, nwg, rec);
}

// The same read without the copy: the words the view shows.
Delivered FromView(RecordRun& run, int ref, std::size_t room) {
  std::vector<float> scratch;
  std::span<const float> words;
  std::int32_t nwg = 0;
  const int st = run.View(ref, room, scratch, words, nwg);
  const auto n = static_cast<std::size_t>(std::clamp<std::int32_t>(nwg, 0, static_cast<std::int32_t>(room)));
  EXPECT_GE(words.size(), n);
  return {st, nwg,
          std::vector<float>(words.begin(), words.begin() + static_cast<std::ptrdiff_t>(std::min(n, words.size())))};
}

// The record GREC73 delivers next.
Delivered Next(const char* type) {
  std::vector<float> rec(40, -1.0f);
  std::int32_t nwg = 0, st = 0;
  GREC73(type, nwg, rec, static_cast<std::int32_t>(rec.size()), st);
  return Kept(st, nwg, rec);
}

class RecordRunTest : public FatigueTest {
 protected:
  void TearDown() override {
    file_.Close();
    FatigueTest::TearDown();
  }
  OpenResultsFile file_;
};

// A record word's whole number is the library's nearest: halves away from
// zero, either side of a half and of the float's exact range, and beyond it.
// Half away from zero, exactly: the float next below a half rounds down.
// The check against the library takes each float as a double, whose
// rounding is exact for every float here on every platform; the float
// rounding of the Windows runtime rounds 0.49999997 up.
TEST(RecordWordToInt, RoundsEachFloatHalfAwayFromZero) {
  const struct {
    float v;
    int whole;
  } cases[] = {{0.0f, 0},
               {-0.0f, 0},
               {0.5f, 1},
               {-0.5f, -1},
               {1.5f, 2},
               {-1.5f, -2},
               {2.5f, 3},
               {-2.5f, -3},
               {0.49999997f, 0},
               {-0.49999997f, 0},
               {24.0f, 24},
               {101.4f, 101},
               {-7.6f, -8},
               {8388607.5f, 8388608},
               {-8388607.5f, -8388608},
               {8388608.0f, 8388608},
               {16777217.0f, 16777216},
               {-1.0e9f, -1000000000}};
  for (const auto& c : cases) EXPECT_EQ(RecordWordToInt(c.v), c.whole) << c.v;
  // Each whole number and half up to beyond the exact range, and the floats
  // next to them.
  for (const float base :
       {0.0f, 0.5f, 1.0f, 2.5f, 3.5f, 1000.5f, 4194303.5f, 8388607.0f, 8388607.5f, 8388608.0f, 33554432.0f, 1.0e9f}) {
    for (const float sign : {1.0f, -1.0f}) {
      const float v = sign * base;
      for (const float w : {std::nextafter(v, -std::numeric_limits<float>::infinity()), v,
                            std::nextafter(v, std::numeric_limits<float>::infinity())})
        EXPECT_EQ(RecordWordToInt(w), static_cast<int>(std::lround(static_cast<double>(w)))) << w;
    }
  }
}

TEST_F(RecordRunTest, HandsOutWhatGresDeliversForEveryReference) {
  file_.Open(Plate(), Path("plate.rf"), Path("plate.prt"));
  // A run of 12 words passes element 4 over; a buffer of 12 words cuts it.
  for (const std::int32_t runRoom : {12, 40}) {
    for (const std::size_t buffer : {std::size_t{12}, std::size_t{40}}) {
      for (const char* type : {"GELMNT1", "GNODE", "GCOORD"}) {
        SCOPED_TRACE(std::string(type) + ", run of " + std::to_string(runRoom) + ", buffer of " +
                     std::to_string(buffer));
        RecordRun run(type, runRoom);
        for (int ref = 0; ref <= 8; ++ref) {
          const Delivered want = OneByOne(type, ref, buffer), got = FromRun(run, ref, buffer);
          EXPECT_EQ(got, want) << "reference " << ref << ": " << Show(got) << " against " << Show(want);
          const Delivered seen = FromView(run, ref, buffer);
          EXPECT_EQ(seen, want) << "viewed, reference " << ref << ": " << Show(seen) << " against " << Show(want);
        }
      }
    }
  }
}

TEST_F(RecordRunTest, LeavesTheReadingCursorWhereTheOneByOneReadsLeaveIt) {
  file_.Open(Plate(), Path("cursor.rf"), Path("cursor.prt"));
  // Sequences ending on a record of the run, on one it passed over and on
  // one the file does not hold.
  const std::vector<std::vector<int>> sequences = {{1, 2, 6}, {6, 1}, {2, 4}, {4, 2}, {6, 3}, {1}};
  for (const std::vector<int>& refs : sequences) {
    std::string name;
    for (const int r : refs) name += " " + std::to_string(r);
    SCOPED_TRACE("elements" + name);
    for (const bool viewed : {false, true}) {
      for (const int r : refs) OneByOne("GELMNT1", r, 40);
      const Delivered want = Next("GELMNT1");
      {
        RecordRun run("GELMNT1", 12);
        for (const int r : refs) viewed ? FromView(run, r, 40) : FromRun(run, r, 40);
        run.Settle();
      }
      const Delivered got = Next("GELMNT1");
      EXPECT_EQ(got, want) << (viewed ? "viewed: " : "") << Show(got) << " against " << Show(want);
    }
  }
}

}  // namespace
}  // namespace korvel
