#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/text/str.h"

namespace korvel {
namespace {

TEST(StrVecs, FixedWidthFieldsRoundTrip) {
  const int widths[] = {4, 2, 5};
  const StrVec texts = {"AB", "toolong", ""};
  const std::optional<std::string> row = StrVecToFixed(texts, widths, 3);
  ASSERT_TRUE(row);
  EXPECT_EQ(*row, "AB     to        ");  // 4 + 3 + 2 + 3 + 5 characters
  const StrVec back = StrVecFromFixed(*row, widths, 3);
  EXPECT_EQ(back, (StrVec{"AB  ", "to", "     "}));

  // Fewer texts than fields leave blanks; a short text is padded before cutting.
  EXPECT_EQ(StrVecToFixed(StrVec{"X"}, widths, 1), std::optional<std::string>("X            "));
  EXPECT_EQ(StrVecFromFixed("ABCDEF", widths, 1), (StrVec{"ABCD", "F ", "     "}));
  EXPECT_EQ(StrVecToFixed(texts, {}, 3), std::nullopt);
  EXPECT_TRUE(StrVecFromFixed(nullptr, widths, 3).empty());
}

TEST(StrVecs, FindsMatchesAndAbbreviations) {
  const StrVec vec = {"LIST", "LISTEN", "Load", "load-case"};
  EXPECT_EQ(StrVecFind("Load", vec), 2);
  EXPECT_EQ(StrVecFind("LOAD", vec), -1);
  EXPECT_EQ(StrVecFindNoCase("LOAD", vec), 2);
  EXPECT_EQ(StrVecMaxLen(vec), 9u);

  struct Case {
    const char* input;
    int expected;
  };
  const Case cases[] = {{"list", 0}, {"liste", 1}, {"lis", -1}, {"lo", -1}, {"load-", 3}, {"x", -2}, {"", -2}};
  for (const Case& c : cases) EXPECT_EQ(StrVecAbbrevFind(vec, c.input), c.expected) << c.input;
  EXPECT_EQ(StrVecAbbrevFind(StrVec{"A", "a"}, "A"), -1);  // two exact matches

  std::vector<int> flags(vec.size(), 0);
  flags[1] = 7;  // flags of elements that do not match are left alone
  EXPECT_EQ(StrVecWildMatch("l*", vec, flags, false), 4);
  EXPECT_EQ(flags, (std::vector<int>{1, 1, 1, 1}));
  std::fill(flags.begin(), flags.end(), 0);
  EXPECT_EQ(StrVecWildMatch("L*", vec, flags, true), 3);
  EXPECT_EQ(flags, (std::vector<int>{1, 1, 1, 0}));
}

TEST(StrVecs, NumberMatchesCompareValues) {
  const StrVec vec = {"1.5", "15D-1", "0.15e1", "2", "abc", "1.50000001"};
  std::vector<int> flags(vec.size(), 0);
  EXPECT_EQ(StrVecDoubleMatch("1.5", vec, flags), 3);
  EXPECT_EQ(flags, (std::vector<int>{1, 1, 1, 0, 0, 0}));
  std::fill(flags.begin(), flags.end(), 0);
  EXPECT_EQ(StrVecFloatMatch("1.5", vec, flags), 4);  // equal in single precision
  EXPECT_EQ(flags[5], 1);
  EXPECT_EQ(StrVecFloatMatch("abc", vec, flags), 0);
}

TEST(StrVecs, NaturalSortOrdersNumbersByValue) {
  StrVec vec = {"item11", "ITEM2", "ITEM10", "ABCD", "ABC", "ITEM1", "b", "A"};
  StrVecSortNatural(vec);
  EXPECT_EQ(vec, (StrVec{"A", "ABC", "ABCD", "b", "ITEM1", "ITEM2", "ITEM10", "item11"}));
  StrVec one = {"x"};
  StrVecSortNatural(one);
  EXPECT_EQ(one, StrVec{"x"});
  // A larger input with every length of trailing number, shuffled.
  StrVec many;
  for (int i = 0; i < 40; ++i) many.push_back("N" + std::to_string((i * 17) % 40));
  StrVecSortNatural(many);
  for (int i = 0; i < 40; ++i) EXPECT_EQ(many[static_cast<std::size_t>(i)], "N" + std::to_string(i));
  EXPECT_EQ(PtrVecNew(3), StrVec(3));
  EXPECT_TRUE(PtrVecNew(0).empty());
}

TEST(StrLists, NavigatesFindsAndEdits) {
  StrList list = StrListNodeNewText("alpha");
  StrListNode beta = StrListInsertAfter(list, StrListFirst(list), "Beta");
  StrListInsertAfter(list, beta, "gamma");
  StrListInsertBefore(list, StrListFirst(list), "zero");
  EXPECT_EQ(StrListToVec(list, list.begin()), (StrVec{"zero", "alpha", "Beta", "gamma"}));
  EXPECT_EQ(*StrListLast(list), "gamma");

  EXPECT_EQ(StrListFind(list, "beta", true), list.end());
  EXPECT_EQ(StrListFind(list, "beta", false), beta);
  EXPECT_EQ(StrListFind(list, std::next(beta), "beta", false), list.end());  // only from the node on
  int offset = 0;
  EXPECT_EQ(StrListFindSub(list, list.begin(), "MM", false, offset), std::prev(list.end()));
  EXPECT_EQ(offset, 2);
  EXPECT_EQ(StrListFindSub(list, list.begin(), "MM", true, offset), list.end());
  EXPECT_EQ(offset, -1);

  EXPECT_EQ(StrListGetText(list, beta, 1), &list.back());
  EXPECT_EQ(*StrListGetText(list, beta, -2), "zero");
  EXPECT_EQ(StrListGetText(list, beta, 2), nullptr);
  EXPECT_EQ(StrListGetText(list, beta, -3), nullptr);
  EXPECT_EQ(StrListCount(list, beta), 2);

  EXPECT_FALSE(StrListAddUnique(list, "ALPHA", false));
  EXPECT_TRUE(StrListAddUnique(list, "ALPHA", true));
  EXPECT_EQ(list.back(), "ALPHA");
  EXPECT_TRUE(StrListRemove(list, "alpha", true));
  EXPECT_FALSE(StrListRemove(list, "missing", false));
  EXPECT_EQ(StrListAbbrevFind(list, "ga"), 2);
  std::vector<int> flags(list.size(), 0);
  EXPECT_EQ(StrListWildMatch("*a", list, flags, true), 2);
  EXPECT_EQ(flags, (std::vector<int>{0, 1, 1, 0}));

  StrList copy = StrListCopy(list, std::next(list.begin()));
  EXPECT_EQ(StrListToVec(copy, copy.begin()), (StrVec{"Beta", "gamma", "ALPHA"}));
  EXPECT_EQ(*StrListNodeDelete(list, beta), "gamma");
  StrListFree(list, std::next(list.begin()));
  EXPECT_EQ(StrListToVec(list, list.begin()), StrVec{"zero"});

  StrList empty;
  EXPECT_EQ(StrListLast(empty), empty.end());
  StrListInsertBefore(empty, empty.end(), "only");
  EXPECT_EQ(StrListToVec(empty, empty.begin()), StrVec{"only"});
  EXPECT_EQ(StrListNodeNew(), StrList{""});
}

// Nodes are cut from shared blocks and given back for reuse: lists built in
// turn across several blocks, partly freed, rebuilt, spliced and copied keep
// every text they were given.
TEST(StrLists, NodesGivenBackAndTakenAgainKeepTheirTexts) {
  auto text = [](int list, int i) {
    std::string t = std::to_string(list) + ":" + std::to_string(i);
    if (i % 3 == 0) t += " and a text too long to be kept in the string itself";
    return t;
  };
  auto expected = [&](int list, int from, int to) {
    StrVec texts;
    for (int i = from; i < to; ++i) texts.push_back(text(list, i));
    return texts;
  };
  constexpr int kLists = 3;
  constexpr int kTexts = 2000;  // more nodes than one block holds
  std::vector<StrList> lists(kLists);
  for (int i = 0; i < kTexts; ++i)
    for (int l = 0; l < kLists; ++l) lists[static_cast<std::size_t>(l)].push_back(text(l, i));

  lists[1].clear();  // its nodes go back, to be taken by the lists below
  StrList first(lists[0].begin(), std::next(lists[0].begin(), kTexts / 2));
  for (int i = 0; i < kTexts; ++i) lists[1].push_back(text(1, i));
  for (int l = 0; l < kLists; ++l)
    EXPECT_EQ(StrListToVec(lists[static_cast<std::size_t>(l)], lists[static_cast<std::size_t>(l)].begin()),
              expected(l, 0, kTexts));
  EXPECT_EQ(StrListToVec(first, first.begin()), expected(0, 0, kTexts / 2));

  // Spliced nodes move between lists; the rest stays where it was.
  lists[2].splice(lists[2].begin(), lists[0], std::next(lists[0].begin(), kTexts / 2), lists[0].end());
  EXPECT_EQ(StrListToVec(lists[0], lists[0].begin()), expected(0, 0, kTexts / 2));
  EXPECT_EQ(lists[2].size(), std::size_t{kTexts + kTexts / 2});
  EXPECT_EQ(lists[2].front(), text(0, kTexts / 2));
  EXPECT_EQ(*std::next(lists[2].begin(), kTexts / 2), text(2, 0));
  lists.clear();
  EXPECT_EQ(StrListToVec(first, first.begin()), expected(0, 0, kTexts / 2));
}

}  // namespace
}  // namespace korvel
