// The edit-descriptor engine's interface: compiling, statuses, buffers,
// reading several values and records, and the single-field helpers. The
// character-exact output is checked against gfortran in format_cases_test.
#include "foundation/text/format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace korvel {
namespace {

TEST(FormatCompile, RejectsMalformedFormats) {
  const char* bad[] = {"",      "I5",    "(I5",      "(F10)",       "(F.3)", "(E10)", "(Q5)",
                       "(0I5)", "((I5)", "('abc)",   "(1X,Z3)",     "(P)",   "(-I5)", "(E10.3E0)",
                       "(A0)",  "(T0)",  "(I99999)", "(1PE10.3,-)", "(BQ)"};
  for (const char* text : bad) {
    int status = 0;
    const Format f = Format::Compile(text, status);
    EXPECT_EQ(status, kFormatSyntax) << text;
    EXPECT_FALSE(f.ok()) << text;
    std::size_t length = 9;
    char buf[8];
    EXPECT_EQ(FormatWriteValues(f, buf, length, 1), kFormatSyntax) << text;
    EXPECT_EQ(length, 0u);
  }
  const char* good[] = {"(I5)",
                        "( i5 , f10.3 )",
                        "(1PE10.3)",
                        "(1P,E10.3)",
                        "(2(I3,1X))",
                        "(A)",
                        "('it''s')",
                        "(\"a\"\"b\")",
                        "(I3/)",
                        "(I3,:,'x')",
                        "(1P2E10.3)",
                        "(I5) trailing text",
                        "(T5,A,TL2,TR1,A)",
                        "(SP,BN,BZ,S,SS,I3)"};
  for (const char* text : good) {
    int status = 1;
    EXPECT_TRUE(Format::Compile(text, status).ok()) << text;
    EXPECT_EQ(status, kFormatOk) << text;
  }
}

TEST(FormatWrite, ReportsTypeMismatchLoopAndFullBuffer) {
  struct Case {
    const char* format;
    FormatValue value;
    int status;
  } cases[] = {
      {"(I5)", FormatValue(1.5f), kFormatTypeMismatch},     {"(F5.1)", FormatValue(3), kFormatTypeMismatch},
      {"(A)", FormatValue(2.0), kFormatTypeMismatch},       {"(E10.3)", FormatValue("text"), kFormatTypeMismatch},
      {"('no data')", FormatValue(1), kFormatLoop},         {"(I3,(1X))", FormatValue(1), kFormatOk},
      {"(5PE10.3)", FormatValue(1.0), kFormatOutputError},  // scale beyond d + 1
      {"(-3PE10.3)", FormatValue(1.0), kFormatOutputError},
  };
  for (const Case& c : cases) {
    char buf[64];
    std::size_t length = 0;
    const FormatValue values[] = {c.value};
    EXPECT_EQ(FormatWrite(Format::Compile(c.format), buf, values, length), c.status) << c.format;
  }
  // Two values through "(I3,(1X))": the second pass has no data descriptor.
  char buf[64];
  std::size_t length = 0;
  EXPECT_EQ(FormatWriteValues(Format::Compile("(I3,(1X))"), buf, length, 1, 2), kFormatLoop);

  // A buffer too small for the record.
  char small[6];
  EXPECT_EQ(FormatWriteValues(Format::Compile("(2I4)"), small, length, 1, 2), kFormatRecordOverflow);
  EXPECT_EQ(FormatWriteValues(Format::Compile("(I6)"), small, length, 1), kFormatOk);
  EXPECT_EQ(std::string(small, length), "     1");
  EXPECT_EQ(FormatWriteValues(Format::Compile("(I6/)"), small, length, 1), kFormatRecordOverflow);
}

TEST(FormatWrite, RecordsPositioningAndReuse) {
  const Format f = Format::Compile("(I2,T8,A,TL3,'X',5X)");
  auto line = FormatToLine<40>(f, 7, "ABCDE");
  EXPECT_EQ(line.status, kFormatOk);
  EXPECT_EQ(line.view(), " 7     ABXDE");  // trailing 5X adds nothing
  // One compiled format, many writes, with reversion onto a new record.
  const Format g = Format::Compile("('N=',I0,' X=',F0.2)");
  for (int i = 0; i < 3; ++i) {
    auto l = FormatToLine(g, i, 0.5 * i);
    EXPECT_EQ(l.view(), "N=" + std::to_string(i) + " X=" + (i == 0 ? ".00" : i == 1 ? ".50" : "1.00"));
  }
  auto two = FormatToLine(Format::Compile("(I2)"), 1, 2, 3);
  EXPECT_EQ(two.view(), " 1\n 2\n 3");
}

TEST(FormatRead, ReadsValuesAcrossRecords) {
  std::int32_t n = 0;
  float r = 0;
  double d = 0;
  char name[6];
  const FormatTarget targets[] = {&n, &r, std::span<char>(name), &d};
  const std::string input = "  12 3.5 ABCDEFGH\r\n1 2 5D-1\n";
  EXPECT_EQ(FormatRead(Format::Compile("(I4,F4.0,1X,A8/D8.0)"), input, targets), kFormatOk);
  EXPECT_EQ(n, 12);
  EXPECT_EQ(r, 3.5f);
  EXPECT_EQ(std::string(name, 6), "CDEFGH");  // A8 into 6 characters keeps the right part
  EXPECT_EQ(d, 12.5);
  // A short record reads as blanks; A wider than the field pads.
  char word[4];
  const FormatTarget t2[] = {&n, std::span<char>(word)};
  EXPECT_EQ(FormatRead(Format::Compile("(I3,A2)"), "  9X", t2), kFormatOk);
  EXPECT_EQ(n, 9);
  EXPECT_EQ(std::string(word, 4), "X   ");
  // Errors: a bad number, a literal in an input format, a minimal width.
  EXPECT_EQ(FormatRead(Format::Compile("(I4)"), "12x4", std::span<const FormatTarget>(t2, 1)), kFormatInputError);
  EXPECT_EQ(FormatRead(Format::Compile("('a',I4)"), "1234", std::span<const FormatTarget>(t2, 1)), kFormatSyntax);
  EXPECT_EQ(FormatRead(Format::Compile("(I0)"), "1234", std::span<const FormatTarget>(t2, 1)), kFormatSyntax);
  const FormatTarget wrong[] = {&r};
  EXPECT_EQ(FormatRead(Format::Compile("(I4)"), "1234", wrong), kFormatTypeMismatch);
}

TEST(FormatFields, IntegerAndRealHelpers) {
  struct IntCase {
    std::int32_t value;
    int width, m;
    const char* text;
    int status;
  } ints[] = {
      {42, 5, -1, "   42", kFieldWritten}, {-42, 3, -1, "-42", kFieldWritten},
      {-420, 3, -1, "***", kFieldStars},   {7, 5, 3, "  007", kFieldWritten},
      {0, 3, 0, "   ", kFieldWritten},     {-2147483647 - 1, 11, -1, "-2147483648", kFieldWritten},
  };
  for (const IntCase& c : ints) {
    std::string field(static_cast<std::size_t>(c.width), '?');
    EXPECT_EQ(WriteIntField(field, c.value, c.m), c.status) << c.value;
    EXPECT_EQ(field, c.text) << c.value;
  }
  struct RealCase {
    double value;
    RealEdit edit;
    int width;
    const char* text;
    int status;
  } reals[] = {
      {3.14159, {'F', 2}, 6, "  3.14", kFieldWritten},     {-0.0, {'F', 1}, 5, " -0.0", kFieldWritten},
      {12345.0, {'F', 1}, 4, "****", kFieldStars},         {1234567.0, {'E', 4, 0, 1}, 10, "1.2346E+06", kFieldWritten},
      {1e-101, {'E', 3}, 10, " 0.100-100", kFieldWritten}, {1e-101, {'E', 3}, 9, "0.100-100", kFieldWritten},
      {1e-100, {'E', 3}, 9, "0.100E-99", kFieldWritten},   {0.5, {'G', 3}, 10, " 0.500    ", kFieldWritten},
      {2.5e7, {'D', 2}, 9, " 0.25D+08", kFieldWritten},    {1.0, {'E', 3, 0, 7}, 10, "", kFormatOutputError},
      {1.0, {'Q', 3}, 10, "", kFormatOutputError},
  };
  for (const RealCase& c : reals) {
    std::string field(static_cast<std::size_t>(c.width), '?');
    EXPECT_EQ(WriteRealField(field, c.value, c.edit), c.status) << c.value;
    if (c.status != kFormatOutputError) {
      EXPECT_EQ(field, c.text) << c.value << " " << c.edit.letter;
    }
  }
  // A REAL is written as the float it is.
  std::string field(20, ' ');
  WriteRealField(field, 0.1f, {'F', 15});
  EXPECT_EQ(field, "   0.100000001490116");
  WriteRealField(field, 0.1, {'F', 15});
  EXPECT_EQ(field, "   0.100000000000000");
}

TEST(FormatFields, ReadHelpers) {
  struct Case {
    const char* text;
    int d;
    double value;
    int status;
  } cases[] = {
      {" 1 2 3 ", 0, 123, kFormatOk},   {"1.5e3", 0, 1500, kFormatOk},   {"1.5D-3", 0, 0.0015, kFormatOk},
      {"-.25", 0, -0.25, kFormatOk},    {"314", 2, 3.14, kFormatOk},     {"3.14", 5, 3.14, kFormatOk},
      {"2+3", 0, 2000, kFormatOk},      {"", 0, 0, kFormatOk},           {"1.2.3", 0, 0, kFormatInputError},
      {"12a", 0, 0, kFormatInputError}, {"1e", 0, 0, kFormatInputError}, {"1e5x", 0, 0, kFormatInputError},
  };
  for (const Case& c : cases) {
    double v = -1;
    EXPECT_EQ(ReadRealField(c.text, v, c.d), c.status) << c.text;
    EXPECT_DOUBLE_EQ(v, c.value) << c.text;
  }
  // A REAL is rounded once from the decimal text, not through a double.
  float f = 0;
  EXPECT_EQ(ReadRealField("1.00000005960464477539062500000001", f), kFormatOk);
  EXPECT_EQ(f, 1.00000011920928955078125f);
  // Digits beyond the kept ones still decide the rounding.
  std::string longText = "1." + std::string(900, '0') + "1";
  double d = 0;
  EXPECT_EQ(ReadRealField(longText, d), kFormatOk);
  EXPECT_EQ(d, 1.0);
  std::int32_t n = 5;
  EXPECT_EQ(ReadIntField(" - 4 2", n), kFormatOk);
  EXPECT_EQ(n, -42);
  EXPECT_EQ(ReadIntField("4.2", n), kFormatInputError);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(ReadIntField("99999999999", n), kFormatInputError);
}

}  // namespace
}  // namespace korvel
