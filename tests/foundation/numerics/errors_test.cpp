// Error package of the numerical module: the error state, the printed
// records of a report and the stop that ends every report.
#include "foundation/numerics/errors.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/messages/hooks.h"
#include "foundation/utility/units.h"
#include "tests/foundation/numerics/errors_capture.h"

namespace korvel {
namespace {

// Builds the full 87-character message record: a plus sign, 14 blanks and a 72-character text
// field. Longer text is cut and shorter text padded with blanks, because the tests compare whole
// records, trailing blanks included.
std::string MessageRecord(const std::string& message) {
  std::string padded = message.substr(0, 72);
  padded.resize(72, ' ');
  return "+" + std::string(14, ' ') + padded;
}

// Clamps n to the records present, so a run that printed too little fails the comparison instead
// of reading past the end.
std::vector<std::string> Prefix(const std::vector<std::string>& records, std::size_t n) {
  return {records.begin(), records.begin() + static_cast<std::ptrdiff_t>(std::min(n, records.size()))};
}

// The error number and recovery switch outlive a single call, so they are reset on both sides of
// each test; an error left pending would otherwise change what the next report does.
class NumericalErrors : public ::testing::Test {
 protected:
  void SetUp() override { ResetErrorPackageState(); }
  void TearDown() override { ResetErrorPackageState(); }
};

using NumericalErrorsDeathTest = NumericalErrors;

// The third argument of I8SAVE chooses between storing and reading. Storing 7 returns the old 0,
// and the following read returns 7 although it passes 9. Selector 3 returns 0 even when asked to
// store 5.
TEST_F(NumericalErrors, StateStartsClearAndI8SAVEReturnsBeforeStoring) {
  EXPECT_EQ(I8SAVE(1, 0, false), 0);  // nothing pending
  EXPECT_EQ(I8SAVE(2, 0, false), 2);  // recovery off
  EXPECT_EQ(I8SAVE(1, 7, true), 0);
  EXPECT_EQ(I8SAVE(1, 9, false), 7);
  ERROFF();
  EXPECT_EQ(I8SAVE(1, 0, false), 0);
  EXPECT_EQ(I8SAVE(3, 5, true), 0);
}

TEST_F(NumericalErrors, SavedMessagePrintsOnlyWhileAnErrorIsPending) {
  struct Case {
    std::string message;
    int number;
    std::vector<std::string> records;
  };
  const std::string longText(80, 'L');
  // The number is right-aligned in four columns: 2 gets three blanks before it, -42 gets one, and
  // 123456 does not fit and prints as four asterisks. The 80-character text keeps its first 72.
  const Case cases[] = {
      {"DGAMMA  X SO SMALL GAMMA UNDERFLOWS",
       2,
       {" ERROR    2 IN ", MessageRecord("DGAMMA  X SO SMALL GAMMA UNDERFLOWS")}},
      {longText, 12, {" ERROR   12 IN ", "+" + std::string(14, ' ') + std::string(72, 'L')}},
      {"WIDE", 123456, {" ERROR **** IN ", MessageRecord("WIDE")}},
      {"NEGATIVE", -42, {" ERROR  -42 IN ", MessageRecord("NEGATIVE")}},
  };
  for (const Case& c : cases) {
    E9RINT(c.message, 1, c.number, true);
    // Clears the pending number but not the saved text: once I8SAVE sets a number again below,
    // EPRINT prints this same message without another E9RINT.
    ERROFF();
    ::testing::internal::CaptureStdout();
    EPRINT();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "") << c.message;

    I8SAVE(1, c.number, true);
    ::testing::internal::CaptureStdout();
    EPRINT();
    std::string expected;
    for (const std::string& r : c.records) expected += r + "\n";
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), expected) << c.message;
  }
}

TEST_F(NumericalErrors, RecoverableReportReturnsWhenRecoveryIsOn) {
  // Value 1 under selector 2 turns recovery on; the reset state is 2, with which even a
  // recoverable report ends the process.
  I8SAVE(2, 1, true);
  ::testing::internal::CaptureStdout();
  SETERR("DCSEVL  X OUTSIDE (-1,+1)", 25, 1, 1);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(I8SAVE(1, 0, false), 1);  // stays pending
}

// Every report ends the run with exit code 1 after the wind-up; the records
// before the walkback are exact.
TEST_F(NumericalErrorsDeathTest, ReportsPrintTheirRecordsAndStopWithCode1) {
  const std::string first = "DGAMMA  X SO SMALL GAMMA UNDERFLOWS";
  const std::string second = "DGAMMA  X IS 0";
  struct Case {
    const char* name;
    // A plain function pointer accepts only lambdas without captures, so the calls repeat the
    // message literals instead of using first and second.
    void (*call)();
    std::vector<std::string> records;
  };
  const std::vector<std::string> blank3 = {"", "", ""};
  auto join = [](std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const Case cases[] = {
      {"recoverable",
       [] { SETERR("DGAMMA  X SO SMALL GAMMA UNDERFLOWS", 35, 2, 1); },
       {" ERROR    2 IN ", MessageRecord(first)}},
      {"fatal", [] { SETERR("DGAMMA  X IS 0", 14, 4, 2); }, {" ERROR    4 IN ", MessageRecord(second)}},
      {"length", [] { SETERR("DGAMMA  X IS 0", 0, 4, 2); }, {"ERROR    1 IN SETERR - MESSAGE LENGTH NOT POSITIVE."}},
      {"nerr0", [] { SETERR("DGAMMA  X IS 0", 14, 0, 2); },
       join({"ERROR    2 IN SETERR - CANNOT HAVE NERR=0", "", " THE CURRENT ERROR MESSAGE FOLLOWS"},
            join(blank3, {" ERROR    0 IN ", MessageRecord(second)}))},
      {"iopt", [] { SETERR("DGAMMA  X IS 0", 14, 9, 3); },
       join({"ERROR    4 IN SETERR - BAD VALUE FOR IOPT", "", " THE CURRENT ERROR MESSAGE FOLLOWS"},
            join(blank3, {" ERROR    9 IN ", MessageRecord(second)}))},
      {"second",
       [] {
         // Recovery must be on for the first SETERR to return with error 2 pending. Otherwise the
         // process would end there and the second call, which reports both messages, would never
         // run.
         I8SAVE(2, 1, true);
         SETERR("DGAMMA  X SO SMALL GAMMA UNDERFLOWS", 35, 2, 1);
         SETERR("DGAMMA  X IS 0", 14, 4, 2);
       },
       join({"ERROR    3 IN SETERR - AN UNRECOVERED ERROR FOLLOWED BY ANOTHER ERROR.", "",
             " THE PREVIOUS AND CURRENT ERROR MESSAGES FOLLOW."},
            join(blank3, {" ERROR    2 IN ", MessageRecord(first), " ERROR    4 IN ", MessageRecord(second)}))},
  };
  for (const Case& c : cases) {
    const std::string path = testing::RecordFile(std::string("seterr_") + c.name);
    // The call runs in a child process, so the pending errors it leaves do not reach the next
    // case; the file is how its records get back to the parent.
    KORVEL_EXPECT_STOP(c.call(), 1, path);
    const auto records = testing::ReadRecords(path);
    EXPECT_EQ(Prefix(records, c.records.size()), c.records) << c.name;
    // Nothing else of the package follows: the next record, if any, is not a
    // further error record.
    if (records.size() > c.records.size()) {
      EXPECT_EQ(records[c.records.size()].find("ERROR"), std::string::npos) << c.name;
    }
  }
}

// A numerical error used to end the process with exit code 0 and without the
// wind-up, so the model file stayed unsaved and the run looked successful.
TEST_F(NumericalErrorsDeathTest, ReportRunsTheWindUpThenTheWalkback) {
  const std::string path = testing::RecordFile("seterr_windup");
  // The hook is set inside the statement, so only the child process sees it. Its line marks where
  // the wind-up falls: after the error records and before the walkback.
  KORVEL_EXPECT_STOP(
      {
        Hooks().windup = [] { UnitWriteLine(kStandardOutputUnit, "TEST WIND-UP"); };
        SETERR("DGAMMA  X SO BIG GAMMA OVERFLOWS", 32, 3, 2);
      },
      1, path);
  const auto records = testing::ReadRecords(path);
  const std::vector<std::string> expected = {" ERROR    3 IN ", MessageRecord("DGAMMA  X SO BIG GAMMA OVERFLOWS"),
                                             "TEST WIND-UP", "        ", " %PROGRAM WALKBACK BY ORNLIB:WALK:"};
  EXPECT_EQ(Prefix(records, expected.size()), expected);
}

TEST_F(NumericalErrorsDeathTest, StopAloneEndsWithCode1) {
  const std::string path = testing::RecordFile("erstop");
  KORVEL_EXPECT_STOP(ERSTOP(), 1, path);
}

}  // namespace
}  // namespace korvel
