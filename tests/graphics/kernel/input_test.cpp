// Graphic input: the locator request and the sample-mode pick with the
// driver's own answers.
#include <vector>

#include "tests/graphics/kernel/kernel_fixture.h"
#include "tests/graphics/kernel/screen_fake.h"

namespace korvel::graphicstest {
namespace {

using InputTest = KernelTest;

TEST_F(InputTest, ReqlocReturnsTheDeliveredOrAfterATimeOutThePreviousPosition) {
  OpenFakeScreen();
  float x = -1.0f, y = -1.0f;
  // An answer of -1 is a time-out. With nothing delivered yet the previous position is (0, 0), and
  // starting x and y at -1 shows that the call really writes them.
  Screen().waitAnswer = -1;
  REQLOC(201, x, y);
  EXPECT_EQ(x, 0.0f);
  EXPECT_EQ(y, 0.0f);
  Screen().waitAnswer = 1;
  Screen().locator = {0.25f, 0.75f};
  REQLOC(201, x, y);
  EXPECT_EQ(x, 0.25f);
  EXPECT_EQ(y, 0.75f);
  Screen().waitAnswer = -1;
  // The driver's locator moves while the wait times out, so 0.25 and 0.75 can only come from the
  // position kept at the last delivery.
  Screen().locator = {0.5f, 0.5f};
  REQLOC(201, x, y);
  EXPECT_EQ(x, 0.25f);
  EXPECT_EQ(y, 0.75f);
  // The tool reaches the driver as its tool code.
  bool asked = false;
  // Tool 201 goes out as 2 * 256 + 1 = 513, the hundreds in the high byte.
  for (const RecordedCall& c : Screen().inquiries)
    if (c.inquiry % 256 == 72) asked = asked || c.params[1] == 2 * 256 + 1;
  EXPECT_TRUE(asked);
}

TEST_F(InputTest, SmphitCopiesTheDriversReportUpToTheCount) {
  OpenFakeScreen();
  Screen().hit = {101, 5, 6, 7, 0, 0, 0, 0, 0, 0};
  // The -7 marks elements the call must not write: with a count of 2 the third one keeps it.
  std::vector<int32_t> names(3, -7);
  int32_t count = 0;
  SMPHIT(3, 2, names, count);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(names, (std::vector<int32_t>{101, 5, -7}));
  Screen().hit = {};
  SMPHIT(3, 3, names, count);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(names, (std::vector<int32_t>{101, 5, -7})) << "no hit leaves the names alone";
}

TEST_F(InputTest, WrongToolsAndCountsAreRefused) {
  OpenFakeScreen();
  std::vector<int32_t> names(10, 0);
  int32_t count = 0;
  float x = 0, y = 0;
  // Each exit happens in a child process, so the kernel opened here stays usable for the next
  // call; the report file is what the parent can still read.
  EXPECT_EXIT(SMPHIT(2, 1, names, count), ::testing::ExitedWithCode(1), "");
  EXPECT_EXIT(SMPHIT(4, 1, names, count), ::testing::ExitedWithCode(1), "");
  EXPECT_EXIT(SMPHIT(3, 11, names, count), ::testing::ExitedWithCode(1), "");
  EXPECT_EXIT(REQLOC(200, x, y), ::testing::ExitedWithCode(1), "");
  EXPECT_EXIT(REQLOC(300, x, y), ::testing::ExitedWithCode(1), "");
  const std::vector<std::string> report = Report();
  ASSERT_FALSE(report.empty());
  EXPECT_EQ(report[0], ReportLines(11, 3, 0, 0, 0, 0)[0]);
}

TEST_F(InputTest, AWaitThatNoToolCanServeIsFatal) {
  OpenFakeScreen();
  // 0 is neither a delivery (1) nor a time-out (-1), and unlike a time-out it ends the program.
  Screen().waitAnswer = 0;
  float x = 0, y = 0;
  EXPECT_EXIT(REQLOC(201, x, y), ::testing::ExitedWithCode(1), "");
  const std::vector<std::string> report = Report();
  ASSERT_FALSE(report.empty());
  EXPECT_EQ(report[0], ReportLines(40, 3, 0, 0, 0, 0)[0]);
}

}  // namespace
}  // namespace korvel::graphicstest
