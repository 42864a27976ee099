#include "foundation/text/str.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace korvel {
namespace {

using Text = std::optional<std::string>;

TEST(StrTexts, AbsentInputsGiveTheStatedNothingResults) {
  EXPECT_EQ(StrLen(nullptr), 0u);
  EXPECT_EQ(StrDup(nullptr), std::nullopt);
  EXPECT_EQ(StrCat(nullptr, nullptr), std::nullopt);
  EXPECT_EQ(StrCat(nullptr, "b"), Text("b"));
  EXPECT_EQ(StrCat("a", nullptr), Text("a"));
  EXPECT_TRUE(StrIsEmpty(nullptr));
  EXPECT_TRUE(StrIsEmpty(""));
  EXPECT_FALSE(StrIsBlank(nullptr));
  EXPECT_TRUE(StrIsBlank(""));
  EXPECT_TRUE(StrIsBlank(" \t\r\n"));
  EXPECT_FALSE(StrIsBlank(" x "));
  EXPECT_FALSE(StrEqual(nullptr, nullptr));
  EXPECT_FALSE(StrEqualNoCase(nullptr, "a"));
  EXPECT_EQ(StrIndex(nullptr, "abc"), -1);
  EXPECT_EQ(StrUpperDup(nullptr), std::nullopt);
}

TEST(StrTexts, CopiesAppendsTrimsAndChangesCase) {
  EXPECT_EQ(StrNDup("abcdef", 3), Text("abc"));
  EXPECT_EQ(StrNDup("ab", 5), Text("ab"));
  EXPECT_EQ(StrNDup("ab", -1), Text(""));

  Text p;
  StrAppend(p, nullptr);
  EXPECT_EQ(p, std::nullopt);
  StrAppend(p, "ab");
  StrAppend(p, "cd");
  EXPECT_EQ(p, Text("abcd"));
  StrCase(p, 'u');
  EXPECT_EQ(p, Text("ABCD"));
  StrCase(p, 'x');
  EXPECT_EQ(p, Text("ABCD"));
  StrCase(p, 'L');
  EXPECT_EQ(p, Text("abcd"));
  StrReplace(p, "new");
  EXPECT_EQ(p, Text("new"));
  StrFree(p);
  EXPECT_EQ(p, std::nullopt);

  EXPECT_EQ(StrTrim("  a b \t"), Text("a b"));
  EXPECT_EQ(StrTrim("    "), std::nullopt);
  EXPECT_EQ(StrTrim(""), std::nullopt);
  EXPECT_EQ(StrLowerDup("MiXeD-1"), Text("mixed-1"));
}

TEST(StrTexts, QuotesAndUnquotes) {
  struct Case {
    const char* text;
    char q;
    Text quoted;
  };
  const Case cases[] = {
      {"it's", '\'', "'it''s'"},   {"", '"', "\" \""},        {"'already'", '\'', "'already'"},
      {"plain", '"', "\"plain\""}, {"x", '\0', std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(StrQuote(c.text, c.q), c.quoted) << c.text;
  EXPECT_EQ(StrQuote(nullptr, '\''), std::nullopt);

  EXPECT_EQ(StrQuoteIfBlank("two words", '"'), Text("\"two words\""));
  EXPECT_EQ(StrQuoteIfBlank("", '"'), Text("\" \""));
  EXPECT_EQ(StrQuoteIfBlank("one", '"'), Text("one"));

  int pos = 0;
  EXPECT_EQ(StrUnquote("'it''s'", '\'', pos), Text("it's"));
  EXPECT_EQ(pos, 7);
  pos = 4;
  EXPECT_EQ(StrUnquote("KEY ''rest", '\'', pos), Text(" "));
  EXPECT_EQ(pos, 6);
  pos = 0;
  EXPECT_EQ(StrUnquote("'open", '\'', pos), std::nullopt);
  EXPECT_EQ(pos, 0);
  EXPECT_EQ(StrUnquote("abc", '\'', pos), std::nullopt);
  pos = 9;
  EXPECT_EQ(StrUnquote("'a'", '\'', pos), std::nullopt);
}

TEST(StrCompare, EqualityPrefixesAndIndexes) {
  EXPECT_TRUE(StrEqual("abc", std::string("abc")));
  EXPECT_FALSE(StrEqual("abc", "ABC"));
  EXPECT_TRUE(StrEqualNoCase("abc", "ABC"));
  EXPECT_FALSE(StrEqualNoCase("abc", "ABCD"));

  struct Case {
    const char* a;
    const char* b;
    int n;
    bool exact, noCase;
  };
  const Case cases[] = {
      {"abcX", "abcY", 3, true, true}, {"abcX", "abcY", 4, false, false}, {"ab", "ab", 5, true, true},
      {"ab", "abc", 5, false, false},  {"AB", "ab", 2, false, true},      {"x", "y", 0, true, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StrNEqual(c.a, c.b, c.n), c.exact) << c.a << " " << c.b << " " << c.n;
    EXPECT_EQ(StrNEqualNoCase(c.a, c.b, c.n), c.noCase) << c.a << " " << c.b << " " << c.n;
  }
  EXPECT_FALSE(StrNEqual(nullptr, "a", 0));
  EXPECT_TRUE(StrNEqualNoCase(nullptr, "a", 0));

  EXPECT_EQ(StrIndex("lo", "hello lo"), 3);
  EXPECT_EQ(StrIndex("LO", "hello"), -1);
  EXPECT_EQ(StrIndexNoCase("LO", "hello"), 3);
  EXPECT_EQ(StrIndex("", "abc"), 0);
  EXPECT_EQ(StrIndex("abcd", "abc"), -1);
}

TEST(StrCompare, NaturalOrderAlignsTrailingNumbers) {
  struct Case {
    const char* a;
    const char* b;
    int expected;
  };
  const Case cases[] = {
      {"ITEM2", "ITEM10", -1}, {"ITEM10", "item11", -1}, {"ITEM9", "ITEM10", -1}, {"ITEM10", "ITEM9", 1},
      {"ABC", "ABCD", -1},     {"abc", "ABC", 0},        {"B", "a", 1},           {"A10", "B2", -1},
      {nullptr, nullptr, 0},   {nullptr, "", -1},        {"", nullptr, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(StrCompareNatural(c.a, c.b), c.expected) << (c.a ? c.a : "(null)") << " vs " << (c.b ? c.b : "(null)");
}

TEST(StrMatching, WildcardsMatchAnyRunAndOneCharacter) {
  struct Case {
    const char* pattern;
    const char* text;
    bool exactCase;
    bool expected;
  };
  const Case cases[] = {
      {"*.LIS", "run1.lis", false, true},
      {"*.LIS", "run1.lis", true, false},
      {"A&C", "ABC", true, true},
      {"A&C", "AC", true, false},
      {"*", "", true, true},
      {"", "", true, true},
      {"", "x", true, false},
      {"A*", "A", true, true},
      {"*A*B", "xxAyyAzzB", true, true},
      {"*A*B", "xxAyyAzzBq", true, false},
      {"&", "", true, false},
      {"*&", "ABC", true, true},  // at least one character
      {"*&", "", true, false},
      {"A**B", "AxyzB", true, true},
      {"S*T&P", "SxxTyP", true, true},
      {"S*T&P", "SxxTP", true, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(StrWildMatch(c.pattern, c.text, c.exactCase), c.expected) << c.pattern << " / " << c.text;
  EXPECT_FALSE(StrWildMatch(nullptr, "x", true));
  EXPECT_FALSE(StrWildMatch("*", nullptr, true));
  EXPECT_TRUE(StrHasWildcard("A&"));
  EXPECT_TRUE(StrHasWildcard("*"));
  EXPECT_FALSE(StrHasWildcard("plain"));
  EXPECT_FALSE(StrHasWildcard(nullptr));
}

TEST(StrMatching, AbbreviationsAndHyphenatedWords) {
  struct Case {
    const char* keyword;
    const char* input;
    int expected;
  };
  const Case cases[] = {
      {"OUTPUT-FILE", "OUT-FI", 11},
      {"OUTPUT-FILE", "out", 11},
      {"OUTPUT-FILE", "output-file", -1},
      {"OUTPUT-FILE", "OUT-X", 0},
      {"OUTPUT FILE", "OUT-FI", 0},  // keyword with a blank: no hyphen skip
      {"OUTPUT-FILE", "-FILE", 0},   // hyphen first: no skip
      {"EXIT", "ex", 0},
      {"EXIT", "exit", -1},
      {"LIST", "LISTEN", 0},
      {"LIST", "", 0},
      {"A-BB-C", "A-B-C", 6},
      {"A-BB-C", "A-C", 0},
      {"Output-File", "OUT-fi", 11},  // the keyword's letters are compared upper-cased too
      {"exit", "EX", 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(StrAbbrevMatch(c.keyword, c.input), c.expected) << c.keyword << " / " << c.input;
  EXPECT_EQ(StrAbbrevMatch(nullptr, "x"), 0);

  EXPECT_TRUE(StrMatch("OUTPUT-FILE", "out"));
  EXPECT_TRUE(StrMatch("OUTPUT-FILE", "out*"));
  EXPECT_TRUE(StrMatch("output-file", "OUT&UT*"));
  EXPECT_FALSE(StrMatch("OUTPUT-FILE", "x*"));
  EXPECT_FALSE(StrMatch("EXIT", "ex"));
}

}  // namespace
}  // namespace korvel
