// Checks the edit-descriptor engine against the strings gfortran writes and
// the values it reads for a table of cases (made at build time by
// tests/foundation/fortran/format_cases.f90).
#include "foundation/text/format.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace korvel {
namespace {

std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (true) {
    std::size_t tab = line.find('\t', start);
    out.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos) break;
    start = tab + 1;
  }
  return out;
}

std::string RightTrim(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

std::uint64_t Hex(const std::string& s) { return std::stoull(s, nullptr, 16); }

// A written value from its tag: i:<decimal>, r:<hex bits>, d:<hex bits>, a:<text>.
struct Value {
  char kind;
  std::int32_t i = 0;
  float f = 0;
  double d = 0;
  std::string text;
  FormatValue value() const {
    switch (kind) {
      case 'i': return FormatValue(i);
      case 'r': return FormatValue(f);
      case 'd': return FormatValue(d);
      default: return FormatValue(std::string_view(text));
    }
  }
};

Value ParseValue(const std::string& tag) {
  Value v;
  v.kind = tag[0];
  const std::string body = tag.substr(2);
  switch (v.kind) {
    case 'i': v.i = static_cast<std::int32_t>(std::stol(RightTrim(body))); break;
    case 'r': v.f = std::bit_cast<float>(static_cast<std::uint32_t>(Hex(body))); break;
    case 'd': v.d = std::bit_cast<double>(Hex(body)); break;
    default: v.text = body; break;
  }
  return v;
}

std::vector<std::string> LoadCases() {
  std::vector<std::string> lines;
#ifdef KORVEL_FORMAT_CASES
  std::ifstream in(KORVEL_FORMAT_CASES);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) lines.push_back(line);
  }
#endif
  return lines;
}

const std::vector<std::string>& Cases() {
  static const std::vector<std::string> cases = LoadCases();
  return cases;
}

// Without gfortran on the build machine there is no cases file; when the
// build made one, it must be readable.
#ifdef KORVEL_FORMAT_CASES
#define KORVEL_NEED_CASES() ASSERT_FALSE(Cases().empty()) << "cannot read " << KORVEL_FORMAT_CASES
#else
#define KORVEL_NEED_CASES() GTEST_SKIP() << "no gfortran cases file"
#endif

TEST(FormatCases, WritesAsGfortranDoes) {
  KORVEL_NEED_CASES();
  int checked = 0;
  for (const std::string& line : Cases()) {
    if (line[0] != 'W') continue;
    const std::vector<std::string> f = SplitTabs(line);
    ASSERT_GE(f.size(), 4u) << line;
    int status = -1;
    const Format format = Format::Compile(f[1], status);
    ASSERT_EQ(status, kFormatOk) << f[1];
    std::vector<Value> held;
    for (std::size_t k = 2; k + 1 < f.size(); ++k) held.push_back(ParseValue(f[k]));
    std::vector<FormatValue> values;
    for (const Value& v : held) values.push_back(v.value());
    char buf[2048];
    std::size_t length = 0;
    ASSERT_EQ(FormatWrite(format, buf, values, length), kFormatOk) << line;
    // Records joined by '~', earlier records without trailing blanks.
    std::string got, rec;
    for (std::size_t k = 0; k < length; ++k) {
      if (buf[k] == '\n') {
        got += RightTrim(rec) + "~";
        rec.clear();
      } else {
        rec += buf[k];
      }
    }
    got += rec;
    EXPECT_EQ(got, f.back()) << "format " << f[1] << " value " << f[2];
    ++checked;
  }
  EXPECT_GT(checked, 150);
}

TEST(FormatCases, ReadsAsGfortranDoes) {
  KORVEL_NEED_CASES();
  for (const std::string& line : Cases()) {
    if (line[0] != 'R') continue;
    const std::vector<std::string> f = SplitTabs(line);
    ASSERT_EQ(f.size(), 5u) << line;
    const Format format = Format::Compile(f[1]);
    ASSERT_TRUE(format.ok()) << f[1];
    const std::string& expect = f[4];
    const std::string where = "format " + f[1] + " input [" + f[3] + "]";
    if (f[2] == "i") {
      std::int32_t v = -7;
      const FormatTarget t[] = {&v};
      const int st = FormatRead(format, f[3], t);
      if (expect == "ERR") {
        EXPECT_EQ(st, kFormatInputError) << where;
      } else {
        EXPECT_EQ(st, kFormatOk) << where;
        EXPECT_EQ("i:" + std::to_string(v), expect) << where;
      }
    } else if (f[2] == "r") {
      float v = -7;
      const FormatTarget t[] = {&v};
      const int st = FormatRead(format, f[3], t);
      if (expect == "ERR") {
        EXPECT_EQ(st, kFormatInputError) << where;
      } else {
        EXPECT_EQ(st, kFormatOk) << where;
        EXPECT_EQ(std::bit_cast<std::uint32_t>(v), Hex(expect.substr(2))) << where << " got " << v;
      }
    } else {
      double v = -7;
      const FormatTarget t[] = {&v};
      const int st = FormatRead(format, f[3], t);
      if (expect == "ERR") {
        EXPECT_EQ(st, kFormatInputError) << where;
      } else {
        EXPECT_EQ(st, kFormatOk) << where;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(v), Hex(expect.substr(2))) << where << " got " << v;
      }
    }
  }
}

}  // namespace
}  // namespace korvel
