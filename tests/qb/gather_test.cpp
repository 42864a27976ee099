// The gather in place: every record of a table larger than the page area,
// read where its page lies (in the area, changed or not, or only in the
// file), gives what the accessors give, and counts nothing.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "foundation/text/chars.h"
#include "qb/src/accessors.h"
#include "qb/src/gather.h"
#include "qb/src/qbint.h"
#include "qb/src/records.h"
#include "tests/qb/records_fixture.h"

namespace korvel::qbtest {
namespace {

constexpr int kRecords = 3000;

// A page area of 16 frames under a table of about 70 pages.
class GatherTest : public RecordsTest {
 protected:
  int64_t AreaWords() const override { return 16 * 4096; }

  void SetUp() override {
    RecordsTest::SetUp();
    int mxdir = 2, ierr = 0;
    QBDBFO(11, JNEW, Path("gather.MOD"), mxdir, ierr);
    ASSERT_EQ(ierr, 0);
    OpenModel(
        11, JNEWRW,
        [&] {
          QBTAB(tab, "ROW", JINIT, "rows");
          int iktab = JNONE;
          QBFLD(number, "ROW.NUM", JIVAR, iktab, JNONE, JNONE, JNONE, "a number");
          QBFLD(list, "ROW.LST", JIARV, iktab, JNONE, JNONE, JNONE, "a list");
          QBFLD(text, "ROW.TXT", JCVAF, iktab, JNONE, JNONE, 8, "a text");
          QBFLD(names, "ROW.NMS", JCAVF, iktab, JNONE, JNONE, 16, "names");
          QBFLD(filler, "ROW.FIL", JRARF, iktab, JNONE, 80, JNONE, "room");
        },
        2048 * 4096, 16, 40);
    for (int k = 0; k < kRecords; ++k) {
      int iarec = 0, st = 0;
      const std::array<int32_t, 2> sizes{4, 3}, fields{list, names};
      QBRECV(tab, 2, sizes, fields, iarec, st);
      ASSERT_EQ(st, 0);
      int32_t v = k % 2 == 0 ? k : -k;
      QBFI1(JPUT, tab, iarec, number, v);
      // Lists of 0 to 3 values, name lists of 0 to 2 names.
      std::array<int32_t, 4> values{k + 1, k + 2, k + 3, k + 4};
      int n = k % 4;
      QBFIA1(JPUT, tab, iarec, list, values, 4, n);
      Chars<8> t("T" + std::to_string(k % 97));
      int nt = 8;
      QBFC1(JPUT, tab, iarec, text, t.span(), nt);
      std::string all = "N" + std::to_string(k % 13);
      all.resize(16, ' ');
      all += "SECOND";
      all.resize(32, ' ');
      int nval = k % 3, nch = 16;
      QBFCA1(JPUT, tab, iarec, names, std::span<char>(all), 2, nval, nch, 16);
      records.push_back(iarec);
    }
    int unit = 11, iddir = 1;
    QBDIRS(unit, iddir, 2, ierr);  // saved, left open
    ASSERT_EQ(ierr, 0);
    // Changed again after the save: some of these pages stay changed in the
    // area, others go back to the file.
    for (int k = 0; k < kRecords; k += 7) {
      int32_t v = 7000 + k;
      QBFI1(JPUT, tab, records[static_cast<std::size_t>(k)], number, v);
    }
  }

  int tab = 0, number = 0, list = 0, text = 0, names = 0, filler = 0;
  std::vector<int32_t> records;
};

TEST_F(GatherTest, ReadsWhatTheAccessorsReadWhereverThePagesLieAndCountsNothing) {
  int outside = 0;
  for (const int32_t r : records)
    if (qb::W(qb::W(qb::kOFCMA) + r / 8 / qb::kPage) < 1) ++outside;
  ASSERT_GT(outside, 0);  // the table does not fit the area
  const int32_t accesses = qb::Rca(tab, qb::kStNAREC);
  const std::array<QbWordsColumn, 4> columns{{{number, 1}, {list, 2}, {text, 2}, {names, 4}}};
  std::vector<int32_t> seen, lengths, words;
  ASSERT_TRUE(QbGatherFirstWords(tab, columns, [&](std::span<const int32_t> r, const int32_t* l, const int32_t* w) {
    seen.insert(seen.end(), r.begin(), r.end());
    lengths.insert(lengths.end(), l, l + 4 * r.size());
    words.insert(words.end(), w, w + 9 * r.size());
  }));
  EXPECT_EQ(qb::Rca(tab, qb::kStNAREC), accesses);
  ASSERT_EQ(seen, records);
  for (std::size_t i = 0; i < records.size(); ++i) {
    SCOPED_TRACE(i);
    const int32_t r = records[i];
    const int32_t* l = lengths.data() + 4 * i;
    const int32_t* w = words.data() + 9 * i;
    int32_t v = 0;
    QBFI1(JGET, tab, r, number, v);
    EXPECT_EQ(l[0], 1);
    EXPECT_EQ(w[0], v);
    std::array<int32_t, 4> values{};
    int n = 0;
    QBFIA1(JGET, tab, r, list, values, 4, n);
    EXPECT_EQ(l[1], n);
    EXPECT_EQ(w[1], n >= 1 ? values[0] : 0);
    EXPECT_EQ(w[2], 0);  // past the first entry, one word: zero
    Chars<8> t;
    int nt = 8;
    QBFC1(JGET, tab, r, text, t.span(), nt);
    EXPECT_EQ(l[2], 8);
    EXPECT_EQ(qb::UnpackString(std::span<const int32_t>(w + 3, 2), 8), std::string(t.view()));
    std::string all(32, ' ');
    int nval = 0, nch = 0;
    QBFCA1(JGET, tab, r, names, std::span<char>(all), 2, nval, nch, 16);
    EXPECT_EQ(l[3], nval);
    // The first name's words; blanks where the list is empty.
    EXPECT_EQ(qb::UnpackString(std::span<const int32_t>(w + 5, 4), 16),
              nval >= 1 ? all.substr(0, 16) : std::string(16, ' '));
  }
}

// The columns in another order, one field twice and a single word asked
// for two words: each column keeps its place among a record's lengths and
// words, the word past what a field holds zero or blanks.
TEST_F(GatherTest, EachColumnKeepsItsPlaceWhateverTheOrderOfTheFields) {
  const std::array<QbWordsColumn, 5> columns{{{names, 4}, {number, 1}, {list, 1}, {number, 2}, {text, 3}}};
  constexpr std::size_t kStride = 4 + 1 + 1 + 2 + 3;
  std::vector<int32_t> seen, lengths, words;
  ASSERT_TRUE(QbGatherFirstWords(tab, columns, [&](std::span<const int32_t> r, const int32_t* l, const int32_t* w) {
    seen.insert(seen.end(), r.begin(), r.end());
    lengths.insert(lengths.end(), l, l + columns.size() * r.size());
    words.insert(words.end(), w, w + kStride * r.size());
  }));
  ASSERT_EQ(seen, records);
  const int32_t blanks = 0x20202020;
  for (std::size_t i = 0; i < records.size(); ++i) {
    SCOPED_TRACE(i);
    const int32_t r = records[i];
    const int32_t* l = lengths.data() + columns.size() * i;
    const int32_t* w = words.data() + kStride * i;
    std::string all(32, ' ');
    int nval = 0, nch = 0;
    QBFCA1(JGET, tab, r, names, std::span<char>(all), 2, nval, nch, 16);
    EXPECT_EQ(l[0], nval);
    EXPECT_EQ(qb::UnpackString(std::span<const int32_t>(w, 4), 16),
              nval >= 1 ? all.substr(0, 16) : std::string(16, ' '));
    int32_t v = 0;
    QBFI1(JGET, tab, r, number, v);
    EXPECT_EQ(l[1], 1);
    EXPECT_EQ(w[4], v);
    std::array<int32_t, 4> values{};
    int n = 0;
    QBFIA1(JGET, tab, r, list, values, 4, n);
    EXPECT_EQ(l[2], n);
    EXPECT_EQ(w[5], n >= 1 ? values[0] : 0);
    EXPECT_EQ(l[3], 1);
    EXPECT_EQ(w[6], v);
    EXPECT_EQ(w[7], 0);
    Chars<8> t;
    int nt = 8;
    QBFC1(JGET, tab, r, text, t.span(), nt);
    EXPECT_EQ(l[4], 8);
    EXPECT_EQ(qb::UnpackString(std::span<const int32_t>(w + 8, 2), 8), std::string(t.view()));
    EXPECT_EQ(w[10], blanks);
  }
}

// Chosen records read one at a time in an order of their own (every third
// from the last back) give what the accessors give wherever their pages
// lie, and count nothing.
TEST_F(GatherTest, TheReaderReadsChosenRecordsAsTheAccessorsRead) {
  const int32_t accesses = qb::Rca(tab, qb::kStNAREC);
  std::vector<int32_t> chosen, lengths, words;
  {
    QbFirstWordsReader reader(tab, {names, 4});
    ASSERT_TRUE(reader.Usable());
    for (std::size_t k = records.size(); k >= 3; k -= 3) {
      const int32_t r = records[k - 1];
      int32_t length = -1;
      std::array<int32_t, 4> first{};
      ASSERT_TRUE(reader.Read(r, length, first.data())) << r;
      chosen.push_back(r);
      lengths.push_back(length);
      words.insert(words.end(), first.begin(), first.end());
    }
  }
  EXPECT_EQ(qb::Rca(tab, qb::kStNAREC), accesses);
  for (std::size_t i = 0; i < chosen.size(); ++i) {
    SCOPED_TRACE(chosen[i]);
    std::string all(32, ' ');
    int nval = 0, nch = 0;
    QBFCA1(JGET, tab, chosen[i], names, std::span<char>(all), 2, nval, nch, 16);
    EXPECT_EQ(lengths[i], nval);
    EXPECT_EQ(qb::UnpackString(std::span<const int32_t>(words.data() + 4 * i, 4), 16),
              nval >= 1 ? all.substr(0, 16) : std::string(16, ' '));
  }
  // A field of a kind it cannot read in place reads nothing.
  QbFirstWordsReader real(tab, {filler, 1});
  EXPECT_FALSE(real.Usable());
  int32_t length = 0;
  std::array<int32_t, 1> first{};
  EXPECT_FALSE(real.Read(records.front(), length, first.data()));
}

TEST_F(GatherTest, AFieldItCannotReadInPlaceLeavesTheReadingToTheAccessors) {
  const std::array<QbWordsColumn, 2> columns{{{number, 1}, {filler, 1}}};  // a real array
  int visits = 0;
  EXPECT_FALSE(
      QbGatherFirstWords(tab, columns, [&](std::span<const int32_t>, const int32_t*, const int32_t*) { ++visits; }));
  EXPECT_EQ(visits, 0);
}

}  // namespace
}  // namespace korvel::qbtest
