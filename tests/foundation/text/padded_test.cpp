#include "foundation/text/padded.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korvel {
namespace {

TEST(Padded, SignificantPositions) {
  const std::string nuls("\0\0\0", 3);
  EXPECT_EQ(LSTNBL("   "), 0);
  EXPECT_EQ(LSTNBL(nuls), 0);
  EXPECT_EQ(BEGNBL("   "), 4);
  EXPECT_EQ(BEGNBL(nuls), 4);
  EXPECT_EQ(LSTNBL(" AB \0 "), 3);
  EXPECT_EQ(BEGNBL(std::string_view("\0 AB", 4)), 3);
  EXPECT_EQ(LSTNBL(""), 0);
  EXPECT_EQ(BEGNBL(""), 1);
}

TEST(Padded, StrmodModes) {
  struct Case {
    const char* text;
    const char* mode;
    const char* result;
  } cases[] = {
      {"Hello, wOrld", "Upper", "HELLO, WORLD"},
      {"Hello, wOrld", "u", "HELLO, WORLD"},
      {"Hello, WORLD", "LOWER", "hello, world"},
      {"Hello, WORLD", "L", "Hello, WORLD"},  // neither LO nor LE
      {"HELLO WORLD", "Initial", "Hello World"},
      {"Hello WORLD", "Initial", "Hello WORLD"},
      {"  AB C  ", "Left", "AB C    "},
      {"  AB C  ", "Right", "    AB C"},
      {"ABC       ", "Center", "   ABC    "},
      {"ABC       ", "CenterL", "    ABC   "},
      {"ABC      ", "CenterL", "   ABC   "},  // even spare: no extra blank
      {"      ", "Right", "      "},
      {" A B  C ", "+H", " A-B--C "},
      {" A-B--C-", "-H", " A B  C-"},
      {"A\tB\t", "-T", "A B\t"},
      {"A-B-C ", "X:-", "ABC   "},
      {"A B C ", "X: ", "ABC   "},
      {"A-B-C ", "Q", "A-B-C "},
  };
  for (const Case& c : cases) {
    std::string t = c.text;
    STRMOD(t, c.mode);
    EXPECT_EQ(t, c.result) << c.text << " / " << c.mode;
  }
}

TEST(Padded, KeymatExactAbbreviatedAmbiguousAndHyphens) {
  const std::vector<std::string_view> yesno = {"YES ", "NO  ", "NONE"};
  EXPECT_EQ(KEYMAT("no", yesno, 3), 2);
  EXPECT_EQ(KEYMAT("NON", yesno, 3), -2);  // runs on beyond NO, begins NONE
  EXPECT_EQ(KEYMAT("NONE", yesno, 3), 3);
  EXPECT_EQ(KEYMAT("Y", yesno, 3), 1);
  EXPECT_EQ(KEYMAT("N", yesno, 3), -2);
  EXPECT_EQ(KEYMAT("MAYBE", yesno, 3), 0);
  EXPECT_EQ(KEYMAT("NO", yesno, 2), 2);  // only the first N items count
  const std::vector<std::string_view> cmds = {"SORT-CURVE  ", "SORT-LIST   ", "SET-CURVE   ",
                                              "NODE        ", "NODESET     ", "S-X         "};
  EXPECT_EQ(KEYMAT("SO-CU", cmds, 6), 1);
  EXPECT_EQ(KEYMAT("so-l", cmds, 6), 2);
  EXPECT_EQ(KEYMAT("S-C", cmds, 6), -2);  // SORT-CURVE and SET-CURVE
  EXPECT_EQ(KEYMAT("S", cmds, 6), -4);
  EXPECT_EQ(KEYMAT("NODES", cmds, 6), -2);  // runs on beyond NODE, begins NODESET
  EXPECT_EQ(KEYMAT("NODE", cmds, 6), 4);
  EXPECT_EQ(KEYMAT("SORT-CURVES", cmds, 6), 1);
  EXPECT_EQ(KEYMAT("S-X", cmds, 6), 6);
  // Fixed-length lists work as they are.
  const Chars<8> list[] = {"PRINT", "PLOT", "PAUSE"};
  EXPECT_EQ(KEYMAT("PL", std::span<const Chars<8>>(list), 3), 2);
  EXPECT_EQ(KEYMAT("P", std::span<const Chars<8>>(list), 3), -3);
}

TEST(Padded, RtochrPrettyAndFormatForms) {
  struct Case {
    double x;
    bool single;
    const char* just;
    const char* form;
    int ndig, size, ltext;
    const char* text;
    int lout;
  } cases[] = {
      {3.14159, true, "Left", "Pretty", 0, 30, 30, "3.14159", 7},
      {2.5, true, "Left", "Pretty", 0, 30, 30, "2.5", 3},
      {100, true, "Left", "Pretty", 0, 30, 30, "100.0", 5},
      {0, true, "Left", "Pretty", 0, 30, 30, "0.0", 3},
      {0.000015, true, "Left", "Pretty", 0, 30, 30, "1.5E-05", 7},
      {1234567.0, true, "Left", "Pretty", 0, 10, 10, "1.2346E+06", 10},
      {-1234567.0, true, "Left", "Pretty", 0, 11, 11, "-1.2346E+06", 11},
      {-1234567.0, true, "Left", "Pretty", 0, 12, 12, "-1.23457E+06", 12},
      {1.0 / 3.0, false, "Left", "Pretty", 0, 30, 30, "0.33333333333", 13},
      {1.0 / 3.0, false, "Left", "Pretty", 3, 30, 30, "0.333", 5},
      {1e-100, false, "Left", "Pretty", 0, 30, 30, "1.0-100", 7},  // three-digit exponent
      {-2.5e-200, false, "Left", "Pretty", 0, 30, 30, "-2.5-200", 8},
      {12.0, true, "Center", "Pretty", 0, 10, 10, "   12.0   ", 10},
      {12.0, true, "Right", "P", 0, 10, 8, "    12.0  ", 8},
      {-1.5, true, "Right", "(F4.1)", 0, 6, 6, "  -1.5", 6},
      {-1.5, true, "right", "(F4.1)", 0, 6, 6, "-1.5  ", 4},
      {-1.5, true, "center", "(F4.1)", 0, 6, 6, "-1.5  ", 4},
      {12345.0, true, "Left", "(F4.1)", 0, 4, 4, "****", 4},
      {1.0, true, "Left", "(F30.1)", 0, 6, 4, "****  ", 4},  // wider than the area
      {1.0, true, "Left", "(F10", 0, 6, 6, "******", 6},     // malformed format
      {1.0, true, "Left", "(F5.1/F5.1)", 0, 6, 6, "******", 6},
      {2.0, false, "Left", "(1PE12.4)", 0, 12, 12, "2.0000E+00  ", 10},
      {7.0, true, "Left", "Other", 0, 5, 5, "     ", 0},
  };
  for (const Case& c : cases) {
    std::string text(static_cast<std::size_t>(c.size), '?');
    if (c.form[0] == '(' && std::string(c.text).find('*') != std::string::npos) {
      text = std::string(static_cast<std::size_t>(c.size), ' ');
    }
    int lout = -1;
    if (c.single) {
      RTOCHR(static_cast<float>(c.x), c.just, c.form, c.ndig, text, c.ltext, lout);
    } else {
      DTOCHR(c.x, c.just, c.form, c.ndig, text, c.ltext, lout);
    }
    const std::string want = c.text + std::string(static_cast<std::size_t>(c.size) - std::string(c.text).size(), ' ');
    EXPECT_EQ(text, want) << c.x << " " << c.form;
    EXPECT_EQ(lout, c.lout) << c.x << " " << c.form;
  }
}

TEST(Padded, ItochrJustifications) {
  struct Case {
    int value;
    const char* just;
    int size, ltext;
    const char* text;
    int lout;
  } cases[] = {
      {-42, "Z", 6, 6, "-00042", 6},    {42, "Zero", 6, 5, "00042 ", 5},
      {-42, "Left", 6, 6, "-42   ", 3}, {42, "R", 6, 6, "    42", 6},
      {42, "C", 7, 7, "  42   ", 7},    {42, "r", 6, 6, "42    ", 2},
      {123456, "R", 4, 4, "****", 4},   {-2147483647 - 1, "L", 11, 11, "-2147483648", 11},
      {123, "Left", 2, 2, "**", 2},
  };
  for (const Case& c : cases) {
    std::string text(static_cast<std::size_t>(c.size), '?');
    int lout = -1;
    ITOCHR(c.value, c.just, text, c.ltext, lout);
    EXPECT_EQ(text, c.text) << c.value << " " << c.just;
    EXPECT_EQ(lout, c.lout) << c.value << " " << c.just;
  }
}

TEST(Padded, TextToNumberStatuses) {
  struct Case {
    const char* text;
    int value, istat;
  } ints[] = {
      {"3.7", 3, -2},           {"-3.7", -3, -2},
      {"1E10", 2147483647, -1}, {"-1e10", -2147483647, -1},
      {"ABC", 0, -3},           {"", 0, 0},
      {"     ", 0, 0},          {"  4 2  ", 42, 0},
      {"12abc", 0, 64},         {"2147483647", 2147483647, 0},
      {"1.5D1", 15, 0},         {"-0.5", 0, -2},
  };
  for (const Case& c : ints) {
    int istat = 99;
    EXPECT_EQ(CHRTOI(c.text, istat), c.value) << c.text;
    EXPECT_EQ(istat, c.istat) << c.text;
  }
  int istat = 99;
  EXPECT_EQ(CHRTOR(" 0.1 ", istat), 0.1f);
  EXPECT_EQ(istat, 0);
  EXPECT_EQ(CHRTOD(" 0.1 ", istat), 0.1);
  EXPECT_EQ(CHRTOD("1.5.2", istat), 0.0);
  EXPECT_EQ(istat, 64);
  EXPECT_EQ(CHRTOR("-", istat), 0.0f);
  EXPECT_EQ(istat, -3);
}

TEST(Padded, AppendPutAndItems) {
  std::string t = "AB        ";
  int lneed = 0;
  CHRAPP(t, "Append", 2, "CDE  ", 10, lneed);
  EXPECT_EQ(t, "AB  CDE   ");
  EXPECT_EQ(lneed, 7);
  CHRAPP(t, "Append", 1, "FGH", 10, lneed);
  EXPECT_EQ(lneed, 11);
  EXPECT_EQ(t, "AB  CDE   ");  // does not fit: unchanged
  CHRAPP(t, "append", 0, "X", 10, lneed);
  EXPECT_EQ(t, "AB  CDE   ");  // other modes are ignored

  std::string p = "XXXXXXXXXX";
  int ipos = 2;
  CHRPUT(p, ipos, 1, "ABCD", 3);
  EXPECT_EQ(p, "XX ABC    ");
  EXPECT_EQ(ipos, 6);
  CHRPUT(p, ipos, 2, "LONGTEXT", 8);  // cut at the end of TEXT
  EXPECT_EQ(p, "XX ABC  LO");
  EXPECT_EQ(ipos, 16);

  std::string a = "N=      ";
  CHRAIN(a, 1, -42);
  EXPECT_EQ(a, "N= -42  ");
  CHRATX(a, 0, "XYZ");
  EXPECT_EQ(a, "N= -42XY");
  CHRATX(a, 0, "Q");  // no room left: nothing happens
  EXPECT_EQ(a, "N= -42XY");

  struct Item {
    const char* text;
    int n;
    const char* delim;
    const char* item;
    int istat;
  } items[] = {
      {"A,,B,C", 2, ",", "B   ", 0},   {"A,,B,C", 3, ",", "C   ", 0}, {"A,,B,C", 4, ",", "    ", -1},
      {",,A", 1, ",", "A   ", 0},      {"A B   ", 2, " ", "B   ", 0}, {"A B   ", 3, " ", "    ", -1},
      {"A::B::C", 2, "::", "B   ", 0}, {"A, B  ", 2, ",", " B  ", 0}, {"A,B", 0, ",", "    ", -1},
  };
  for (const Item& c : items) {
    char item[4];
    int istat = 99;
    CHRITM(c.text, c.n, c.delim, item, istat);
    EXPECT_EQ(std::string(item, 4), c.item) << c.text << " " << c.n;
    EXPECT_EQ(istat, c.istat) << c.text << " " << c.n;
  }
}

TEST(Padded, WildcardMatching) {
  struct Case {
    const char* text;
    const char* pattern;
    bool match;
  } cases[] = {
      {"NODESET   ", "NODE*     ", true},
      {"NODE      ", "NODE*", true},
      {"NODE", "N&DE", true},
      {"NDE", "N&DE", false},
      {"node", "NODE", false},
      {"ABCABD", "*AB&", true},
      {"ABCABD", "*ABC", false},
      {"", "*", true},
      {"X", "", false},
      {"A.B.C", "*.*.*", true},
      {"AB", "A**B", true},
      {"AB  ", "AB", true},
      {"    ", "&", true},
      {"AXB", "*&B*", true},
  };
  for (const Case& c : cases) {
    const std::string_view t(c.text), p(c.pattern);
    EXPECT_EQ(CHRWLD(t, static_cast<int>(t.size()), p, static_cast<int>(p.size())), c.match)
        << c.text << " ~ " << c.pattern;
  }
  EXPECT_TRUE(CHRWLD("ABCDEF", 3, "ABC*X", 3));  // only the given lengths count
}

TEST(Padded, Identification) {
  Chars<8> name, ver, t4, t5;
  Chars<30> title;
  Chars<11> date;
  VERSION_16(name, title, ver, t4, t5, date);
  EXPECT_EQ(name.trimmed(), "TOWLIB");
  EXPECT_EQ(title.trimmed(), "Text handling routines");
  EXPECT_EQ(ver.trimmed(), "2.5-02");
  EXPECT_EQ(t4.view(), "        ");
  EXPECT_EQ(date.view(), "13-APR-2011");
}

}  // namespace
}  // namespace korvel
