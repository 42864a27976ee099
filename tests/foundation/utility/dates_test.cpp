/*
 * Checks the date and time routines against a replaced clock and tables of known results. The
 * clock texts are read while SetLocalClock supplies a fixed moment, so exact strings can be
 * expected. Conversions and day arithmetic run row by row through CVTDAT and CALDAT, with outputs
 * prefilled to tell an untouched result from a blank one. The processor and elapsed times depend
 * on the machine, so they are only held to bounds.
 */
#include "foundation/utility/dates.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/text/chars.h"

namespace korvel {
namespace {

// Month, day, hour, minute and second are all single digits, so a missing leading zero would show
// in every text made from them.
platform::LocalDateTime FixedClock() { return {2026, 3, 5, 7, 8, 9}; }
platform::LocalDateTime NewYearClock() { return {2000, 1, 1, 23, 59, 59}; }

class DatesTest : public ::testing::Test {
 protected:
  // TearDown also runs when a test stops at a failed assertion, so the reset is not skipped then.
  void TearDown() override { ResetDatesState(); }
};

TEST_F(DatesTest, CurrentDateAndTimeTexts) {
  SetLocalClock(FixedClock);
  // The long form takes 11 characters; the twelfth X must come back as a blank, which shows that
  // the rest of the text is padded.
  Chars<12> date("XXXXXXXXXXXX");
  DATTXT(date);
  EXPECT_EQ(date.view(), "05-MAR-2026 ");
  Chars<10> shortDate("XXXXXXXXXX");
  DATTXT(shortDate);  // too short for the long form: blank
  EXPECT_EQ(shortDate.view(), "          ");
  Chars<8> time;
  TIMTXT(time);
  EXPECT_EQ(time.view(), "07:08:09");
  Chars<8> compact;
  NOWDAT(compact);
  EXPECT_EQ(compact.view(), "20260305");
  // The variables still hold the first clock's texts, so the checks below pass only if the clock
  // is read again.
  SetLocalClock(NewYearClock);
  TODAY8(compact);
  EXPECT_EQ(compact.view(), "20000101");
  TIMTXT(time);
  EXPECT_EQ(time.view(), "23:59:59");
}

TEST_F(DatesTest, ConvertsBetweenDateForms) {
  struct Case {
    std::string_view input;
    std::size_t outputLength;
    std::string_view expected;  // "~" for an output left unchanged
  };
  // The input's form and the output's length together pick the result: 01-MAR-1999 gives 19990301
  // in 8 characters, the same with four blanks in 12, and nothing in 6.
  const std::vector<Case> cases{
      {"19990301", 11, "01-MAR-1999"},
      {"01-MAR-1999", 8, "19990301"},
      {"01-MAR-1999", 6, "~"},  // output too short: nothing
      {"01-MAR-1999", 12, "19990301    "},
      {"990301", 9, "01-MAR-99"},
      {"01-MAR-99", 6, "990301"},
      {" 1-DEC-2010", 8, "20101201"},   // blank first day digit
      {"20101301", 11, "01-   -2010"},  // month 13 has no letters
      {"1-MAR-1999", 11, "~"},          // 10 characters: no form
      {"19990301 EXTRA", 11, "01-MAR-1999"},
      {"", 11, "~"},
  };
  for (const auto& c : cases) {
    std::string output(c.outputLength, '~');
    CVTDAT(c.input, output);
    const std::string expected = c.expected == "~" ? std::string(c.outputLength, '~') : std::string(c.expected);
    EXPECT_EQ(output, expected) << '"' << c.input << "\" into " << c.outputLength;
  }
}

TEST_F(DatesTest, DayArithmeticAndFormConversionWithCaldat) {
  struct Case {
    std::string_view operation, date1, date2;
    int result;
  };
  // DIF is the first date minus the second: from 28 February to 1 March it is 2 days in 2000, a
  // leap year, and 1 in 2001.
  const std::vector<Case> cases{
      {"JULIAN", "01-JAN-2000", "", 2451545},   {"JULIAN", "20000101", "", 2451545},
      {"julian", "01-jan-2000", "", 2451545},   {"JULIAN", "31-DEC-1999", "", 2451544},
      {"JULIAN", "01-MAR-2000", "", 2451605},   {"DIF", "01-MAR-2000", "28-FEB-2000", 2},
      {"DIF", "01-MAR-2001", "28-FEB-2001", 1}, {"DIF", "20000101", "01-JAN-1999", 365},
      {"DIF", "01-JAN-2000", "BAD", -1},        {"FORMAT", "20000101", "", 1},
      {"FORMAT", "01-JAN-2000", "", 2},         {"FORMAT", "01-JAN-2000 AND MORE", "", 2},
      {"JULIAN", "1-JAN-2000", "", -1},  // 10 characters
      {"JULIAN", "32-JAN-2000", "", -1},        {"JULIAN", "20001301", "", -1},
      {"JULIAN", "01-XYZ-2000", "", -1},        {"JULIAN", "2000O101", "", -1},  // a letter among the digits
      {"WEEKDAY", "01-JAN-2000", "", -1},
  };
  for (const auto& c : cases) {
    // LONG and SHORT write their answer into the second date, so CALDAT gets a writable copy here,
    // blank-padded to 11 characters.
    std::string date2(c.date2);
    date2.resize(11, ' ');
    int result = 12345;
    CALDAT(c.operation, c.date1, date2, result);
    EXPECT_EQ(result, c.result) << c.operation << " " << c.date1 << " " << c.date2;
  }

  Chars<11> longForm;
  int result = 12345;
  CALDAT("LONG", "19990301", longForm, result);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(longForm.view(), "01-MAR-1999");
  Chars<8> shortForm;
  CALDAT("SHORT", "01-mar-1999", shortForm, result);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(shortForm.view(), "19990301");
  Chars<10> tooShort("unchanged!");
  CALDAT("LONG", "19990301", tooShort, result);
  EXPECT_EQ(result, -1);
  EXPECT_EQ(tooShort.view(), "unchanged!");
}

TEST_F(DatesTest, ProcessorAndElapsedTimesAreDifferencesFromTheValuePassedIn) {
  std::int32_t start = 0;
  CPUTIM(start);
  EXPECT_GE(start, 0);
  // volatile keeps the compiler from dropping the loop, whose only purpose is to use processor
  // time.
  volatile double sink = 0;
  for (int i = 0; i < 20000000; ++i) sink = sink + i * 0.5;
  std::int32_t used = start;
  CPUTIM(used);
  EXPECT_GE(used, 0);
  std::int32_t total = 0;
  CPUTIM(total);
  // used is the second reading minus start, so start + used is that reading again, and the third
  // cannot be lower.
  EXPECT_GE(total, start + used);

  std::int32_t origin = 0;
  ELPTIM(origin);  // the first call fixes the origin
  EXPECT_EQ(origin, 0);
  std::int32_t later = 0;
  ELPTIM(later);
  EXPECT_EQ(later % 100, 0);  // whole seconds
  EXPECT_GE(later, 0);
  std::int32_t diff = later;
  ELPTIM(diff);
  EXPECT_GE(diff, 0);
}

}  // namespace
}  // namespace korvel
