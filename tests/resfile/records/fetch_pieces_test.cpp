// The record fetch pieces against an MD-file written through the storage
// engine: entry addresses, records cut to the caller's array, reference
// words checked only where delivered, double words converted in pieces.
#include <gtest/gtest.h>

#include <vector>

#include "foundation/text/chars.h"
#include "captured_fixture.h"
#include "resfile/records/gres_core.h"

namespace korvel::records2test {
namespace {

class GresCore : public Records2Test {
 protected:
  void SetUp() override {
    Records2Test::SetUp();
    std::int64_t ncda = 0, nmdf = 1, nsf = 0, nwr = 0;
    const std::vector<std::int64_t> mnws(1, 1), units(1, 0);
    OPEN00(ncda, nmdf, nsf, nwr, {}, mnws, {}, units, {});
    ASSERT_EQ(EngineState().IERR(), 0);
    Chars<64> fname("set.vkb");  // relative: the fixture works in its own folder
    Chars<8> st("NEW");
    std::int64_t nws = 1;
    MAOP02(1, nws, -7, fname.span(), st.span());
    ASSERT_EQ(EngineState().IERR(), 0);
    g_.IFTAB = 1;
    g_.IPTAB = 1000;  // integer words
    g_.NRTAB = 12;
  }
  void Entry(std::int64_t address, std::int64_t value) {
    std::int64_t ipt = address;
    MAWI02(1, ipt, 1, std::vector<std::int64_t>{value});
    ASSERT_EQ(EngineState().IERR(), 0);
  }
  void Singles(std::int64_t address, const std::vector<float>& words) {
    std::int64_t ipt = address;
    MAWS02(1, ipt, static_cast<std::int64_t>(words.size()), words);
    ASSERT_EQ(EngineState().IERR(), 0);
  }
  GroupView g_;
};

TEST_F(GresCore, EntryAddressesAndTheirBounds) {
  g_.NWTAB = 5;
  std::int64_t a = 0;
  EXPECT_EQ(EntryAddress(g_, 1, std::vector<int>{5}, a), 0);
  EXPECT_EQ(a, 1005);
  for (int bad : {0, -1, 6}) EXPECT_EQ(EntryAddress(g_, 1, std::vector<int>{bad}, a), 7305) << bad;
  g_.NWALL = 4;
  g_.NWALL2 = 3;
  g_.NWALL3 = 2;
  EXPECT_EQ(EntryAddress(g_, 2, std::vector<int>{2, 3}, a), 0);
  EXPECT_EQ(a, 1000 + 3 + 3);
  EXPECT_EQ(EntryAddress(g_, 3, std::vector<int>{2, 3, 2}, a), 0);
  EXPECT_EQ(a, 1000 + (3 + 2) * 2 + 2);
  EXPECT_EQ(EntryAddress(g_, 2, std::vector<int>{2, 4}, a), 7305);
  g_.NWALL = -1;  // a table still being built
  EXPECT_EQ(EntryAddress(g_, 2, std::vector<int>{1, 1}, a), 7305);
}

TEST_F(GresCore, RecordCutToTheArrayKeepsItsLengthWord) {
  std::vector<float> rec(12);
  for (int i = 0; i < 12; ++i) rec[static_cast<std::size_t>(i)] = static_cast<float>(100 + i);
  rec[0] = 12;
  rec[1] = 7;  // the reference value
  Singles(5001, rec);
  std::vector<float> out(10, 0);
  int nwg = 0;
  EXPECT_EQ(ReadRecordAt(g_, 5001, out, 10, nwg), 7304);
  EXPECT_EQ(nwg, 10);
  EXPECT_EQ(out[0], 12.0f);
  EXPECT_EQ(out[9], 109.0f);
  std::vector<float> whole(20, 0);
  EXPECT_EQ(ReadRecordAt(g_, 5001, whole, 20, nwg), 0);
  EXPECT_EQ(nwg, 12);
  EXPECT_TRUE(ReferencesMatch(1, 1, whole, nwg, std::vector<int>{7}));
  EXPECT_FALSE(ReferencesMatch(1, 1, whole, nwg, std::vector<int>{8}));
  EXPECT_FALSE(ReferencesMatch(1, 3, whole, nwg, std::vector<int>{7}));  // word 3 holds 102
  // Only the words delivered are compared: words 2 to 4 of a three-key
  // record cut to one word are not looked at.
  std::vector<float> one(1, 0);
  EXPECT_EQ(ReadRecordAt(g_, 5001, one, 1, nwg), 7304);
  EXPECT_TRUE(ReferencesMatch(3, 1, one, nwg, std::vector<int>{1, 2, 3}));
}

TEST_F(GresCore, EmptyRecordGivesItsLengthWithoutReading) {
  Singles(6001, {0.0f, 5.0f});
  std::vector<float> out(4, -1.0f);
  int nwg = 9;
  EXPECT_EQ(ReadRecordAt(g_, 6001, out, 4, nwg), 0);
  EXPECT_EQ(nwg, 0);
}

TEST_F(GresCore, EntriesAndChainLinks) {
  Entry(1003, 5001);
  std::int64_t entry = 0;
  EXPECT_EQ(ReadEntry(g_, 1003, entry), 0);
  EXPECT_EQ(entry, 5001);
  // The link lies in the integer word just before the record.
  const std::int64_t nspi = MDIP02(1);
  ASSERT_GE(nspi, 1);
  Entry(3000, 777);
  const std::int64_t record = 3000 * nspi + 1;
  std::int64_t link = 0;
  EXPECT_EQ(ReadChainLink(g_, record, link), 0);
  EXPECT_EQ(link, 777);
  GroupView onCd = g_;
  onCd.IATAB = 7;
  EXPECT_EQ(ReadEntry(onCd, 1003, entry), -7324);
}

TEST_F(GresCore, DoubleWordsArriveRoundedInPiecesOfAnyLength) {
  // 1500 double words: more than one conversion buffer.
  std::vector<double> rec(1500);
  rec[0] = 1500;
  for (std::size_t i = 1; i < rec.size(); ++i) rec[i] = 0.1 * static_cast<double>(i);
  std::int64_t ipt = 4001;
  MAWT02(1, ipt, static_cast<std::int64_t>(rec.size()), std::span<const double>(rec));
  ASSERT_EQ(EngineState().IERR(), 0);
  GroupView d = g_;
  d.NRTAB = 212;
  std::vector<float> out(2000, 0);
  int nwg = 0;
  EXPECT_EQ(ReadRecordAt(d, 4001, out, 2000, nwg), 0);
  EXPECT_EQ(nwg, 1500);
  EXPECT_EQ(out[1], static_cast<float>(0.1));
  EXPECT_EQ(out[1200], static_cast<float>(120.0));
  EXPECT_EQ(out[1499], static_cast<float>(0.1 * 1499));
  EXPECT_EQ(out[1500], 0.0f);
}

TEST_F(GresCore, ReadPastTheWrittenDataFails) {
  std::vector<float> out(4, 0);
  EXPECT_EQ(ReadWordsAt(g_, 900000, 1, out, 4), -7325);
  EXPECT_EQ(EngineState().IERR(), 0);
}

}  // namespace
}  // namespace korvel::records2test
