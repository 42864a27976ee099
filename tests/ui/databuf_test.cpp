#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "foundation/text/chars.h"
#include "foundation/utility/dates.h"
#include "tests/ui/ui_test_env.h"
#include "ui/databuf.h"

namespace korvel {
namespace {

using testing::BuildPath;
using testing::DataPath;
using testing::ReadFile;

class DataBufTest : public testing::RecordingUiTest {
 protected:
  // The status the last operation left, then cleared with its message.
  static int TakeStatus() {
    const int code = MsgStatusCode();
    MsgStatusUse(-1);
    return code;
  }
};

TEST_F(DataBufTest, FirstPutCreatesDefaultAndKeysIgnoreCaseUntilCaseFlagIsSet) {
  BfPutInt("Count", 1);
  ASSERT_NE(BfCurrentBuffer(), nullptr);
  EXPECT_EQ(BfCurrentBuffer()->name, "DEFAULT");
  EXPECT_EQ(BfGetInt("COUNT"), 1);
  EXPECT_EQ(TakeStatus(), 0);
  BfSetCaseSensitive(1);
  EXPECT_EQ(BfGetInt("COUNT"), 0);
  EXPECT_EQ(TakeStatus(), -1);
  // Buffer names always ignore case.
  BfSelectBuffer("Other");
  EXPECT_EQ(BfSelectBuffer("OTHER"), BfFindBuffer("other"));
}

// A buffer found once for a constant name is given again: the first of its
// name, also when a later buffer has the name too, and nothing stale after
// the buffers are reset.
TEST_F(DataBufTest, AConstantNameFindsTheFirstBufferOfItsNameAlsoAfterAReset) {
  static const char* const kName = "Probe";
  EXPECT_EQ(BfFindConstantBuffer(kName), nullptr);
  BfBuffer* first = BfSelectBuffer("PROBE");
  EXPECT_EQ(BfFindConstantBuffer(kName), first);
  BfAppendBuffer("probe");
  EXPECT_EQ(BfFindConstantBuffer(kName), first);
  ResetDataBufState();
  EXPECT_EQ(BfFindConstantBuffer(kName), nullptr);
  BfBuffer* again = BfSelectBuffer(kName);
  EXPECT_EQ(BfFindConstantBuffer(kName), again);
  EXPECT_EQ(again->name, "Probe");
}

// An entry made after others were deleted or the buffer emptied (which
// takes their room again) holds its own key, type and values only, in its
// place at the end; keys of the same length and first letter are told apart.
TEST_F(DataBufTest, EntriesMadeAfterDeletesAndEmptyingHoldNothingOfTheOld) {
  BfSelectBuffer("Reuse");
  BfSetCaseSensitive(1);
  BfPutTvc("Names", StrVec{"a", "b"});
  BfPutRvc("Nodes", std::vector<float>{1.0f, 2.0f, 3.0f});
  BfPutTxt("Title", "old");
  BfDeleteKey("Names");
  BfPutInt("Other", 4);
  EXPECT_EQ(BfGetTypeName("Other"), "INT");
  EXPECT_EQ(BfGetNval("Other"), 1);
  EXPECT_EQ(BfGetNval("Names"), 0);
  EXPECT_EQ(BfGetNval("Nodes"), 3);
  BfEmptyBuffer();
  int32_t type = 0;
  EXPECT_EQ(BfFirstEntry(type), nullptr);
  BfPutTxt("Nodes", "new");
  BfPutIvc("Title", std::vector<int32_t>{7});
  EXPECT_EQ(BfGetTxt("Nodes"), "new");
  std::vector<int32_t> ints;
  EXPECT_EQ(BfGetIvc("Title", 0, 0, ints), 1);
  EXPECT_EQ(ints, std::vector<int32_t>{7});
  std::vector<float> reals;
  EXPECT_EQ(BfGetRvc("Nodes", 0, 0, reals), 0);
  EXPECT_EQ(TakeStatus(), -2);
  const std::string* first = BfFirstEntry(type);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(*first, "Nodes");
  EXPECT_EQ(type, kBfTxt);
  const std::string* second = BfNextEntry(type);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(*second, "Title");
  EXPECT_EQ(BfNextEntry(type), nullptr);
}

// Deleting keys and their marks in one look leaves the entries that
// deleting them one by one leaves: the first entry of each key goes, a
// second of the same key stays, in either kind of buffer.
TEST_F(DataBufTest, KeysAndMarksDeletedTogetherLeaveWhatDeletingEachLeaves) {
  const std::vector<std::string> keys = {"A",   "M_A", "B",   "M_B", "A",   "M_A", "M_M_A", "M_",
                                         "M_C", "C",   "m_c", "D",   "M_D", "",    "Other"};
  const std::vector<const char*> deleted = {"A", "M_A", "C", "", nullptr, "E", "D", "D"};
  const auto remaining = [&](int caseFlag, bool together) {
    BfSelectBuffer(caseFlag == 1 ? (together ? "Exact1" : "Exact2") : (together ? "Loose1" : "Loose2"));
    BfSetCaseSensitive(caseFlag);
    for (const std::string& k : keys) BfAppendEntry(k, kBfInt);
    if (together) {
      BfDeleteKeysAndMarks(deleted, "M_");
    } else {
      for (const char* k : deleted) {
        if (k == nullptr) continue;
        BfDeleteKey(k);
        BfDeleteKey("M_" + std::string(k));
      }
    }
    std::vector<std::string> left;
    int32_t type = 0;
    for (const std::string* k = BfFirstEntry(type); k != nullptr; k = BfNextEntry(type)) left.push_back(*k);
    return left;
  };
  for (int caseFlag : {1, 0}) {
    const std::vector<std::string> oneByOne = remaining(caseFlag, false);
    EXPECT_EQ(remaining(caseFlag, true), oneByOne) << caseFlag;
    EXPECT_LT(oneByOne.size(), keys.size());
  }
}

TEST_F(DataBufTest, StatusesAndMessagesOfFailedOperations) {
  BfPutInt("N", 7);
  BfPutTxt("T", "abcdef");
  BfPutIvc("V", std::vector<int32_t>{1, 2, 3});
  struct Case {
    const char* what;
    void (*run)();
    int code;
    const char* message;
  };
  const Case cases[] = {
      {"text put on an INT", [] { BfPutTxt("N", "x"); }, -2, "Key: N contains INT data, not TXT data\n"},
      {"get of a missing key", [] { BfGetDbl("missing"); }, -1, "Cannot find any data with key:\nmissing\n"},
      {"vector get of a TXT",
       [] {
         std::vector<double> v;
         BfGetDvc("T", 0, 0, v);
       },
       -2, "Key: T contains TXT data, not DVC or DBL data\n"},
      {"index beyond a TXT", [] { BfGetTv1("T", 1); }, -3, "Illegal index: 1 for TXT Key: T\n"},
      {"text cut into 4 characters",
       [] {
         Chars<4> f;
         BFGTXT("T  ", f);
       },
       -4, "T: \"abcdef\" truncated to 4 characters\n"},
  };
  for (const Case& c : cases) {
    testing::Shown().clear();
    c.run();
    EXPECT_EQ(MsgStatusCode(), c.code) << c.what;
    EXPECT_EQ(MsgStatusSeverity(), 2) << c.what;
    MsgStatusUse(9);
    ASSERT_EQ(testing::Shown().size(), 1u) << c.what;
    EXPECT_EQ(testing::Shown()[0].text, c.message) << c.what;
  }
  // Failed puts leave the entries as they were.
  EXPECT_EQ(BfGetInt("N"), 7);
  EXPECT_EQ(BfGetTxt("T"), "abcdef");
}

TEST_F(DataBufTest, VectorGetsTakeRangesAndScalarPartners) {
  BfPutRvc("R", std::vector<float>{1, 2, 3, 4, 5});
  BfPutInt("I", 9);
  std::vector<float> r;
  EXPECT_EQ(BfGetRvc("R", 2, 1, r), 2);
  EXPECT_EQ(r, (std::vector<float>{2, 3}));
  EXPECT_EQ(BfGetRvc("R", 0, 1, r), 4);
  EXPECT_EQ(r, (std::vector<float>{2, 3, 4, 5}));
  std::vector<int32_t> i;
  EXPECT_EQ(BfGetIvc("I", 0, 0, i), 1);
  EXPECT_EQ(i, std::vector<int32_t>{9});
  EXPECT_EQ(BfGetIvc("I", 0, 1, i), 0);
  EXPECT_EQ(TakeStatus(), 0);
  // An empty put makes no entry for a missing key and empties an existing one.
  BfPutIvc("none", std::span<const int32_t>());
  EXPECT_EQ(BfFindEntry("none"), nullptr);
  BfPutIvc("V", std::vector<int32_t>{4});
  BfPutIvc("V", std::span<const int32_t>());
  EXPECT_EQ(BfGetNval("V"), 0);
  EXPECT_EQ(BfGetIvc("V", 0, 0, i), 0);
  EXPECT_EQ(TakeStatus(), 0);
}

TEST_F(DataBufTest, ComputationalEntriesTrimBlankPaddedKeysAndTexts) {
  BFPTXT("NAME    ", "value   ");
  EXPECT_EQ(BfGetTxt("NAME"), "value");
  BFPINT("    ", 3);
  EXPECT_EQ(BfGetInt(" "), 3);
  Chars<12> texts;  // three texts of four characters
  texts = "ab  cd  efgh";
  BFPTVC("TV", 3, texts.view(), 4);
  StrVec got;
  EXPECT_EQ(BfGetTvc("TV", 0, 0, got), 3);
  EXPECT_EQ(got, (StrVec{"ab", "cd", "efgh"}));
  Chars<6> into;
  int32_t n = 0;
  BFGTVC("TV", 0, 2, n, into.span(), 3);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(std::string(into.view()), "cd efg");
  EXPECT_EQ(MsgStatusCode(), -5);
}

platform::LocalDateTime FixedClock() { return {2026, 3, 4, 5, 6, 7}; }

TEST_F(DataBufTest, TextFileOfEveryTypeMatchesGoldenFile) {
  SetLocalClock(FixedClock);
  BfSelectBuffer("Golden");
  BfPutInt("count", -12);
  BfPutRea("factor", 0.1);
  BfPutDbl("limit", 1.0 / 3.0);
  BfPutTxt("title", "two words");
  BfPutTxt("empty", "");
  BfPutTxt("absent", nullptr);
  BfPutTxt("key with blank", "\"quoted already\"");
  BfPutIvc("ints", std::vector<int32_t>{1, -2});
  BfPutRvc("reals", std::vector<float>{1.5f, 2.25e-3f});
  BfPutDvc("doubles", std::vector<double>{1e300, -0.5});
  BfPutTvc("texts", StrVec{"a b", "", "c"});
  BfPutIvc("cleared", std::vector<int32_t>{1});
  BfPutIvc("cleared", std::span<const int32_t>());
  const std::string path = BuildPath("databuf_write.txt");
  BfBufWrite(path);
  SetLocalClock(nullptr);
  std::string expected = ReadFile(DataPath("databuf_write.txt"));
  const std::string marker = "@PATH@";
  expected.replace(expected.find(marker), marker.size(), path);
  EXPECT_EQ(ReadFile(path), expected);
}

TEST_F(DataBufTest, TextFileOfAnEmptyBufferHasHeaderAndEnd) {
  BfSelectBuffer("Empty");
  const std::string path = BuildPath("databuf_empty.txt");
  BfBufWrite(path);
  const std::string text = ReadFile(path);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 8);
  EXPECT_TRUE(text.ends_with("%\n% End of data\n"));
}

TEST_F(DataBufTest, ListingToAFileThatCannotBeOpenedReportsMinus11) {
  BfBufDump(BuildPath("no-such-folder/x.txt"), 0);
  EXPECT_EQ(MsgStatusCode(), -11);
}

}  // namespace
}  // namespace korvel
