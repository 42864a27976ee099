// Machine-constant tables: exact stored bit patterns, the integer table, the
// out-of-range stop of I1MACH and the module's version texts.
#include "foundation/numerics/machine.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <type_traits>

#include "foundation/callbyname/callbyname.h"
#include "foundation/text/chars.h"
#include "tests/foundation/numerics/errors_capture.h"

namespace korvel {
namespace {

TEST(MachineConstants, SinglePrecisionBitPatterns) {
  struct Case {
    int i;
    uint32_t bits;
  };
  const Case cases[] = {{1, 0x00800001u}, {2, 0x7F000000u}, {3, 0x33800000u}, {4, 0x34000000u}, {5, 0x3E9A2099u}};
  for (const Case& c : cases) {
    EXPECT_EQ(std::bit_cast<uint32_t>(R1MACH(c.i)), c.bits) << "R1MACH(" << c.i << ")";
  }
  // The tolerance tests of callers rely on exact powers of two, not on the
  // IEEE extremes.
  EXPECT_EQ(R1MACH(4), std::ldexp(1.0f, -23));
  EXPECT_EQ(R1MACH(2), std::ldexp(1.0f, 127));
  const float x = 1.0f;
  EXPECT_NE(x + R1MACH(4), x);
  EXPECT_EQ(x + R1MACH(3), x);  // half a unit: ties to even
}

TEST(MachineConstants, DoublePrecisionBitPatterns) {
  struct Case {
    int i;
    uint64_t bits;
  };
  const Case cases[] = {{1, 0x00100000000F383CULL},
                        {2, 0x7FEFFFFFFFBE12CAULL},
                        {3, 0x3CA0000000000002ULL},
                        {4, 0x3CB0000000000002ULL},
                        {5, 0x3FD34413509F79FFULL}};
  for (const Case& c : cases) {
    EXPECT_EQ(std::bit_cast<uint64_t>(D1MACH(c.i)), c.bits) << "D1MACH(" << c.i << ")";
  }
  EXPECT_GT(D1MACH(4), std::ldexp(1.0, -52));
  EXPECT_LT(D1MACH(2), 1.7976931348623157e308);
}

TEST(MachineConstants, IndexOutsideTableGivesNaN) {
  for (int i : {0, 6, -1}) {
    EXPECT_TRUE(std::isnan(R1MACH(i))) << i;
    EXPECT_TRUE(std::isnan(D1MACH(i))) << i;
  }
}

TEST(MachineConstants, IntegerTable) {
  const int32_t expected[16] = {5, 6, 7, 6, 32, 4, 2, 31, 2147483647, 2, 24, -127, 127, 56, -127, 127};
  for (int i = 1; i <= 16; ++i) EXPECT_EQ(I1MACH(i), expected[i - 1]) << "I1MACH(" << i << ")";
}

TEST(MachineConstantsDeathTest, IntegerIndexOutOfBoundsStopsWithCode1) {
  for (int i : {0, 17}) {
    const std::string path = testing::RecordFile("i1mach" + std::to_string(i));
    KORVEL_EXPECT_STOP(I1MACH(i), 1, path);
    const auto records = testing::ReadRecords(path);
    // No ASSERT in a loop of death tests: where a death test runs in a new
    // process, that process replays the earlier iterations.
    EXPECT_EQ(records.empty() ? "" : records.front(), "1ERROR    1 IN I1MACH - I OUT OF BOUNDS") << i;
  }
}

// The version routine is registered by name with the other modules' ones.
static_assert(std::is_convertible_v<decltype(&VERSION_11), VersionRoutine>);

TEST(MachineConstants, VersionTexts) {
  Chars<20> name, description, version, update, notes, date;
  name = "x";
  VERSION_11(name, description, version, update, notes, date);
  EXPECT_EQ(name.str(), "VOMLIB");
  EXPECT_EQ(description.str(), "");
  EXPECT_EQ(version.str(), "5.4-06");
  EXPECT_EQ(update.str(), "");
  EXPECT_EQ(notes.str(), "");
  EXPECT_EQ(date.str(), "13-APR-2011");
  EXPECT_EQ(date.view(), "13-APR-2011         ");
}

}  // namespace
}  // namespace korvel
