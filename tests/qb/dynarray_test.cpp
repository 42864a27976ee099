// Dynamic arrays: chunking, reads across chunks, overwrites, replace and
// append, the short and out-of-range reads, texts, and deletion.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <filesystem>
#include <functional>
#include <limits>
#include <numeric>
#include <span>
#include <string>
#include <vector>

#include "tests/qb/records_fixture.h"
#include "tests/support/test_files.h"

namespace korvel::qbtest {
namespace {

class DynArrayTest : public RecordsTest {
 protected:
  void SetUp() override {
    RecordsTest::SetUp();
    OpenModel(
        0, JNEWRW,
        [&] {
          QBTAB(tab, "OWN", JINIT, "owners");
          QBFLDY(ints, "OWN.INTS", JIARD, "");
          QBFLDY(reals, "OWN.REAS", JRARD, "");
          QBFLDY(texts, "OWN.TXTS", JCARD, "");
        },
        512 * 4096);
    int st = 0;
    QBNEWR(tab, rec, st);
    ASSERT_EQ(st, 0);
    int kind = 0;
    int f = 0;
    int ierr = 0;
    QBGTID("VAR.POINT", var, f, kind, ierr);
    ASSERT_EQ(ierr, 0);
  }
  std::vector<int32_t> Ints(int n, int from = 1) {
    std::vector<int32_t> v(static_cast<size_t>(n));
    std::iota(v.begin(), v.end(), from);
    return v;
  }
  int Chunks() {
    int n = 0;
    return QBNREC(var, n);
  }
  int tab = 0, ints = 0, reals = 0, texts = 0, rec = 0, var = 0;
};

TEST_F(DynArrayTest, ValuesAreChunkedByFiveThousandAndReadAcrossChunks) {
  std::vector<int32_t> v = Ints(12001);
  int n = 12001;
  DEDYIA(JAPP, tab, rec, ints, 1, n, v);
  EXPECT_EQ(Chunks(), 3);
  int count = 0;
  DEDYLA(tab, rec, ints, count);
  EXPECT_EQ(count, 12001);
  int vi = 0;
  int kind = 0;
  int ierr = 0;
  QBGTID("VAR.INT", var, vi, kind, ierr);
  std::vector<int> lengths;
  int na = 0, namax = 0, ns = 0, nsmax = 0;
  for (int r : ChainOrder(var)) {
    QBFLDL(var, r, vi, na, namax, ns, nsmax);
    lengths.push_back(na);
  }
  EXPECT_EQ(lengths, (std::vector<int>{5000, 5000, 2001}));
  struct Case {
    int ipos, n, expectedN, first;
  };
  const Case cases[] = {{4999, 3, 3, 4999}, {9999, 4, 4, 9999}, {0, 5, 12001, 1}, {12000, 0, 2, 12000}};
  for (const Case& c : cases) {
    std::vector<int32_t> out(12001, -1);
    int nn = c.n;
    DEDYIA(JGET, tab, rec, ints, c.ipos, nn, out);
    EXPECT_EQ(nn, c.expectedN) << c.ipos;
    for (int i = 0; i < nn; ++i) ASSERT_EQ(out[i], c.first + i) << c.ipos;
  }
  // Overwrite across the chunk boundary.
  std::vector<int32_t> w{-1, -2, -3, -4};
  n = 4;
  DEDYIA(JPUT, tab, rec, ints, 4998, n, w);
  std::vector<int32_t> out(6, 0);
  n = 6;
  DEDYIA(JGET, tab, rec, ints, 4997, n, out);
  EXPECT_EQ(out, (std::vector<int32_t>{4997, -1, -2, -3, -4, 5002}));
  EXPECT_TRUE(Messages().empty());
  QBDELR(tab, rec);
  EXPECT_EQ(Chunks(), 0);
}

// Reals travel as their bit patterns, read straight into the caller's array:
// a read fills what it delivers and leaves the rest as it was, a failed
// read leaves all of it.
TEST_F(DynArrayTest, RealsKeepTheirBitsAcrossChunksAndReadsTouchOnlyWhatTheyDeliver) {
  std::vector<float> v(12001);
  for (size_t i = 0; i < v.size(); ++i) v[i] = 0.5f * static_cast<float>(i) - 7.0f;
  v[4999] = -0.0f;
  v[5000] = std::bit_cast<float>(0x7FC01234);  // a NaN with a payload
  v[12000] = std::numeric_limits<float>::denorm_min();
  int n = 12001;
  DEDYAR(JAPP, tab, rec, reals, 1, n, v);
  EXPECT_EQ(Chunks(), 3);
  const float sentinel = std::bit_cast<float>(0x7FC0ABCD);
  struct Case {
    int ipos, n, expectedN;
    bool message;
  };
  const Case cases[] = {{4999, 3, 3, false}, {0, 0, 12001, false}, {11999, 9, 3, false}, {12002, 1, 0, true}};
  for (const Case& c : cases) {
    Messages().clear();
    std::vector<float> out(12003, sentinel);
    int nn = c.n;
    DEDYAR(JGET, tab, rec, reals, c.ipos, nn, out);
    EXPECT_EQ(nn, c.expectedN) << c.ipos;
    EXPECT_EQ(Messages().empty(), !c.message) << c.ipos;
    const int from = std::max(c.ipos, 1) - 1;
    for (int i = 0; i < static_cast<int>(out.size()); ++i) {
      const uint32_t want = std::bit_cast<uint32_t>(i < nn ? v[from + i] : sentinel);
      ASSERT_EQ(std::bit_cast<uint32_t>(out[i]), want) << c.ipos << " " << i;
    }
  }
  std::vector<float> w{1.5f, std::bit_cast<float>(0x7FC00042)};
  n = 2;
  DEDYAR(JPUT, tab, rec, reals, 5000, n, w);  // over the chunks' boundary
  std::vector<float> out(4, 0.0f);
  n = 4;
  DEDYAR(JGET, tab, rec, reals, 4999, n, out);
  EXPECT_EQ(std::bit_cast<uint32_t>(out[0]), std::bit_cast<uint32_t>(v[4998]));
  EXPECT_EQ(std::bit_cast<uint32_t>(out[1]), std::bit_cast<uint32_t>(1.5f));
  EXPECT_EQ(std::bit_cast<uint32_t>(out[2]), 0x7FC00042u);
  EXPECT_EQ(std::bit_cast<uint32_t>(out[3]), std::bit_cast<uint32_t>(v[5001]));
}

TEST_F(DynArrayTest, ShortAndMisplacedReadsAndWrites) {
  std::vector<int32_t> ten = Ints(10);
  int n = 10;
  DEDYIA(JAPP, tab, rec, ints, 1, n, ten);
  struct Case {
    int jop, ipos, n, expectedN;
    std::string message;  // empty: none
    int delivered;        // values expected from position ipos on
  };
  const Case cases[] = {
      {JGET, 3, 10, 8, "", 8},  // past the end: N is the number delivered
      {JGET, 1, 12, 10, "", 10},
      {JGET, 11, 1, 0, "ERROR: JGET, IPOS is outside the array", 0},
      {JGET, -1, 1, 0, "ERROR: JGET, IPOS is outside the array", 0},
      {JPUT, 0, 1, 1, "ERROR: JPUT, IPOS is outside the array", 0},
      {JPUT, 9, 3, 3, "ERROR: JPUT, Storing beyond the allocated area", 0},
  };
  for (const Case& c : cases) {
    Messages().clear();
    std::vector<int32_t> buf(12, 77);
    int nn = c.n;
    DEDYIA(c.jop, tab, rec, ints, c.ipos, nn, buf);
    EXPECT_EQ(nn, c.expectedN) << c.ipos;
    if (c.message.empty()) {
      EXPECT_TRUE(Messages().empty()) << c.ipos;
    } else {
      EXPECT_EQ(Messages(), std::vector<std::string>{c.message});
    }
    for (int i = 0; i < 12; ++i) {
      const int32_t want = i < c.delivered ? c.ipos + i : 77;
      if (c.jop == JGET) {
        ASSERT_EQ(buf[i], want) << c.ipos << " " << i;
      }
    }
  }
  std::vector<int32_t> all(10);
  n = 0;
  DEDYIA(JGET, tab, rec, ints, 0, n, all);
  EXPECT_EQ(all, ten);  // the failed writes changed nothing
}

TEST_F(DynArrayTest, PutAppendAndReplace) {
  std::vector<int32_t> three{7, 8, 9};
  int n = 3;
  DEDYIA(JPUT, tab, rec, ints, 2, n, three);
  EXPECT_EQ(Messages(), std::vector<std::string>{"ERROR: JPUT, Creating a new record with wrong IPOS"});
  EXPECT_EQ(Chunks(), 0);
  DEDYIA(JPUT, tab, rec, ints, 1, n, three);
  EXPECT_EQ(Chunks(), 1);
  DEDYIA(JAPP, tab, rec, ints, 1, n, three);
  EXPECT_EQ(Chunks(), 2);  // always a new chunk
  std::vector<int32_t> out(6);
  n = 0;
  DEDYIA(JGET, tab, rec, ints, 1, n, out);
  EXPECT_EQ(out, (std::vector<int32_t>{7, 8, 9, 7, 8, 9}));
  std::vector<int32_t> ten = Ints(10);
  n = 10;
  DEDYIA(5, tab, rec, ints, 1, n, ten);
  n = 3;
  DEDYIA(5, tab, rec, ints, 1, n, three);
  int count = 0;
  DEDYLA(tab, rec, ints, count);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(Chunks(), 1);
  // Reals travel unchanged; the wrong routine for a kind is refused.
  std::vector<float> rv{1.5f, -2.25f, 3.0e10f};
  n = 3;
  DEDYAR(JAPP, tab, rec, reals, 1, n, rv);
  std::vector<float> rout(3);
  n = 0;
  DEDYAR(JGET, tab, rec, reals, 1, n, rout);
  EXPECT_EQ(rout, rv);
  Messages().clear();
  n = 3;
  DEDYIA(JGET, tab, rec, reals, 1, n, out);
  EXPECT_EQ(Messages(), std::vector<std::string>{"ERROR: DEDYIA can only access integer fields"});
  int na = 0, namax = 0, ns = 0, nsmax = 0;
  DEDYNV(tab, rec, texts, na, namax, ns, nsmax);
  EXPECT_EQ(na, 0);
  EXPECT_EQ(namax, -1);
  DEDYNV(tab, rec, reals, na, namax, ns, nsmax);
  EXPECT_EQ(na, 3);
  EXPECT_EQ(namax, 3);
}

TEST_F(DynArrayTest, TextEntriesAreReadBlankPaddedAndCheckedForLength) {
  std::string in = "ONE  TWO  THREE";  // three elements of 5 characters
  int n = 3;
  DEDYAC(JAPP, tab, rec, texts, 1, n, in, 5);
  std::string shortIn = "AB";
  n = 1;
  DEDYAC(JAPP, tab, rec, texts, 1, n, shortIn, 2);
  std::string out(8 * 4, '#');
  n = 0;
  DEDYAC(JGET, tab, rec, texts, 1, n, out, 8);
  EXPECT_EQ(n, 4);
  EXPECT_EQ(out, "ONE     TWO     THREE   AB      ");
  std::string tiny(3 * 4, '#');
  Messages().clear();
  n = 4;
  DEDYAC(JGET, tab, rec, texts, 1, n, tiny, 3);
  EXPECT_EQ(Messages(), std::vector<std::string>{"ERROR: JGET, An entry in the array is too short"});
  // Overwriting with a longer element than an entry holds changes nothing.
  std::string two = "XXXXXYYYYY";
  Messages().clear();
  n = 2;
  DEDYAC(JPUT, tab, rec, texts, 3, n, two, 5);
  EXPECT_EQ(Messages(), std::vector<std::string>{"ERROR: JPUT, An entry in the array has wrong length"});
  n = 1;
  std::string z = "Z";
  DEDYAC(JPUT, tab, rec, texts, 2, n, z, 1);
  out.assign(8 * 4, '#');
  n = 10;
  DEDYAC(JGET, tab, rec, texts, 2, n, out, 8);
  EXPECT_EQ(n, 3);
  EXPECT_EQ(out.substr(0, 24), "Z       THREE   AB      ");
  n = 0;
  DEDYAC(JPUT, tab, rec, texts, 1, n, out, 8);
  EXPECT_EQ(Messages().back(), "ERROR: JPUT, N is ZERO");
  DEDYDL(tab, rec, texts);
  int count = -1;
  DEDYLA(tab, rec, texts, count);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(Chunks(), 0);
}

// Appending chunks links them in creation order, ends the chain at the
// last, leaves the descriptor naming the first and the last, and counts the
// accesses of the owner and of table "VAR" as one field write a link, an
// end mark and a descriptor update each would.
TEST_F(DynArrayTest, AppendedChunksAreLinkedInOrderAndCountedAsTheirWrites) {
  int point = 0;
  int kind = 0;
  int ierr = 0;
  QBGTID("VAR.POINT", var, point, kind, ierr);
  ASSERT_EQ(ierr, 0);
  struct Case {
    const char* what;
    bool text;
    int before;  // values (entries) there already
    int n;
    int chunks;  // chunks the append makes
  };
  const Case cases[] = {
      {"integers into an empty array", false, 0, 12001, 3},
      {"integers after a chunk", false, 10, 5001, 2},
      {"one text into an empty array", true, 0, 1, 1},
      {"texts after two", true, 2, 3, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int owner = 0;
    int st = 0;
    QBNEWR(tab, owner, st);
    ASSERT_EQ(st, 0);
    const int field = c.text ? texts : ints;
    std::string words;
    for (int i = 0; i < c.before + c.n; ++i) words += static_cast<char>('A' + i % 26);
    std::vector<int32_t> values = Ints(c.before + c.n);
    auto append = [&](int from, int n) {
      if (c.text) {
        std::string part = words.substr(static_cast<size_t>(from), static_cast<size_t>(n));
        DEDYAC(JAPP, tab, owner, field, 1, n, part, 1);
      } else {
        DEDYIA(JAPP, tab, owner, field, 1, n, std::span<int32_t>(values).subspan(static_cast<size_t>(from)));
      }
    };
    if (c.before > 0) append(0, c.before);
    const std::vector<int32_t> old = ChainOrder(var);
    const int32_t ownerCount = qb::Rca(tab, qb::kStNAREC);
    const int32_t varCount = qb::Rca(var, qb::kStNAREC);
    append(c.before, c.n);
    const int32_t ownerAccesses = qb::Rca(tab, qb::kStNAREC) - ownerCount;
    const int32_t varAccesses = qb::Rca(var, qb::kStNAREC) - varCount;
    EXPECT_TRUE(Messages().empty());
    const std::vector<int32_t> all = ChainOrder(var);
    ASSERT_EQ(all.size(), old.size() + c.chunks);
    const std::vector<int32_t> made(all.end() - c.chunks, all.end());
    const std::vector<int32_t> d = GetWords(tab, owner, field, 6);
    EXPECT_EQ(d[4], c.before + c.n);
    EXPECT_EQ(d[5], made.back());
    if (c.before == 0) {
      EXPECT_EQ(d[1], made.front());
    }
    // The chain from the first chunk runs through the new ones in order.
    std::vector<int32_t> chain;
    for (int32_t r = d[1]; r != JNOADR && chain.size() <= all.size(); r = GetInt(var, r, point)) chain.push_back(r);
    ASSERT_GE(chain.size(), made.size());
    EXPECT_EQ(std::vector<int32_t>(chain.end() - c.chunks, chain.end()), made);
    EXPECT_EQ(chain.back(), made.back());
    // The owner: the descriptor read at the start and one write a chunk.
    EXPECT_EQ(ownerAccesses, 1 + c.chunks);
    const int linked = c.chunks - (c.before == 0 ? 1 : 0);
    EXPECT_EQ(varAccesses, linked + c.chunks);
    if (c.text) {
      std::string out(static_cast<size_t>(c.before + c.n), '#');
      int n = 0;
      DEDYAC(JGET, tab, owner, field, 1, n, out, 1);
      EXPECT_EQ(out, words);
    } else {
      std::vector<int32_t> out(values.size(), 0);
      int n = 0;
      DEDYIA(JGET, tab, owner, field, 0, n, out);
      EXPECT_EQ(out, values);
    }
  }
}

// A directory that fills up while chunks are appended stops the append
// with the chunks made so far in the array, linked and counted.
TEST_F(DynArrayTest, AFullDirectoryKeepsTheChunksMadeBeforeIt) {
  std::string many(200000, 'Q');
  for (size_t i = 0; i < many.size(); ++i) many[i] = static_cast<char>('A' + i % 26);
  int n = static_cast<int>(many.size());
  DEDYAC(JAPP, tab, rec, texts, 1, n, many, 1);
  ASSERT_FALSE(Messages().empty());
  EXPECT_EQ(Messages().back(), "ERROR: from QBRECV");
  int count = 0;
  DEDYLA(tab, rec, texts, count);
  ASSERT_GT(count, 0);
  ASSERT_LT(count, n);
  EXPECT_EQ(count, Chunks());
  std::string out(static_cast<size_t>(count), '#');
  int got = 0;
  Messages().clear();
  DEDYAC(JGET, tab, rec, texts, 1, got, out, 1);
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(got, count);
  EXPECT_EQ(out, many.substr(0, static_cast<size_t>(count)));
  DEDYDL(tab, rec, texts);
  EXPECT_EQ(Chunks(), 0);
}

TEST_F(DynArrayTest, DamagedChainIsReportedAndLeftAlone) {
  std::vector<int32_t> v = Ints(6000);
  int n = 6000;
  DEDYIA(JAPP, tab, rec, ints, 1, n, v);
  std::vector<int32_t> d = GetWords(tab, rec, ints, 6);
  d[4] = 7000;  // a count the chain does not hold
  SetWords(tab, rec, ints, d);
  std::vector<int32_t> out(10, 5);
  n = 10;
  DEDYIA(JGET, tab, rec, ints, 1, n, out);
  EXPECT_EQ(Messages(), std::vector<std::string>{"ERROR: the dynamic array descriptor is damaged"});
  EXPECT_EQ(out, std::vector<int32_t>(10, 5));
  DEDYDL(tab, rec, ints);
  EXPECT_EQ(Chunks(), 2);
}

}  // namespace
}  // namespace korvel::qbtest

namespace korvel::qbtest {
namespace {

// Every word of a chunk record and of the descriptor damaged in turn, as a
// damaged model file holds them: reads, overwrites and appends report the
// array as damaged or work on what is there, and never reach outside the
// page area (which stops the run).
TEST_F(DynArrayTest, DamagedChunkAndDescriptorWordsStayInsideThePageArea) {
  std::vector<int32_t> v = Ints(3);
  int n = 3;
  DEDYIA(JAPP, tab, rec, ints, 1, n, v);
  const std::vector<int32_t> d = GetWords(tab, rec, ints, 6);
  const int64_t r = qb::LiveBlock(d[1], 0);
  ASSERT_NE(r, qb::kUndefined);
  const int32_t lw = qb::Blk(r, qb::kBkLW);
  const int32_t bad[] = {0, -1, 2, 7, 1 << 20, 2147483647, -2147483647, static_cast<int32_t>(qb::Area().size)};
  for (int32_t k = 0; k < lw; ++k) {
    for (const int32_t value : bad) {
      SCOPED_TRACE("word " + std::to_string(k) + " = " + std::to_string(value));
      const int32_t kept = qb::W(r + k);
      qb::W(r + k) = value;
      std::vector<int32_t> out(3, 0);
      n = 3;
      DEDYIA(JGET, tab, rec, ints, 1, n, out);
      n = 1;
      DEDYIA(JPUT, tab, rec, ints, 2, n, v);
      qb::W(r + k) = kept;
    }
  }
  for (int k = 0; k < 6; ++k) {
    for (const int32_t value : bad) {
      SCOPED_TRACE("descriptor word " + std::to_string(k) + " = " + std::to_string(value));
      std::vector<int32_t> damaged = d;
      damaged[static_cast<size_t>(k)] = value;
      SetWords(tab, rec, ints, damaged);
      std::vector<int32_t> out(3, 0);
      n = 3;
      DEDYIA(JGET, tab, rec, ints, 1, n, out);
      n = 1;
      DEDYIA(JAPP, tab, rec, ints, 1, n, v);
      SetWords(tab, rec, ints, d);
    }
  }
  // Chunk addresses at the last words of a page, whose block header would
  // run past the page's frame (past the area for the last frame), and
  // beyond every page of the directory.
  for (int64_t page = 0; page < 64; ++page) {
    for (const int64_t word : {qb::kPage - 1, qb::kPage - 2, qb::kPage - 4}) {
      const int64_t address = 8 * (page * qb::kPage + word);
      if (address > INT32_MAX) continue;
      SCOPED_TRACE("chunk address " + std::to_string(address));
      for (const int k : {1, 5}) {
        std::vector<int32_t> damaged = d;
        damaged[static_cast<size_t>(k)] = static_cast<int32_t>(address);
        SetWords(tab, rec, ints, damaged);
        std::vector<int32_t> out(3, 0);
        n = 3;
        DEDYIA(JGET, tab, rec, ints, 1, n, out);
        n = 1;
        DEDYIA(JAPP, tab, rec, ints, 1, n, v);
        SetWords(tab, rec, ints, d);
      }
    }
  }
  std::vector<int32_t> out(3, 0);
  n = 3;
  DEDYIA(JGET, tab, rec, ints, 1, n, out);
  EXPECT_EQ(n, 3);
  for (const std::string& line : Lines()) EXPECT_EQ(line.find("QBPAGE"), std::string::npos) << line;
}

}  // namespace
}  // namespace korvel::qbtest

namespace korvel::qbtest {
namespace {

// A model file whose dynamic-array descriptor names chunks outside what the
// file holds: at the last words of a page (whose block header would run
// into the next page, or past the area when the page is read into the last
// frame), beyond the directory's pages, and at every page of the file in
// turn. The page of the chunk is read from the file only by the array
// access itself. Each read reports the descriptor as damaged and never
// reaches outside the page area (which stopped the run, or failed the
// assertion of a checked build).
class DynArrayFileTest : public RecordsTest {
 protected:
  int64_t AreaWords() const override { return 8 * 4096; }

  void Open(int status) {
    int mxdir = 4;
    int ierr = 0;
    QBDBFO(11, status == JNEWRW ? JNEW : JOLD, model_, mxdir, ierr);
    ASSERT_EQ(ierr, 0);
    OpenModel(
        11, status,
        [&] {
          QBTAB(tab_, "OWN", JINIT, "owners");
          QBFLDY(ints_, "OWN.INTS", JIARD, "");
        },
        32 * 4096);
  }
  std::string model_;
  int tab_ = 0, ints_ = 0;
  // The damage reports write the library's dump file in the working
  // directory: the run folder, not where the tests were started.
  WorkInRunFolder here_;
};

TEST_F(DynArrayFileTest, ADescriptorPointingOutsideTheFileIsReportedAsDamaged) {
  model_ = Path("dyn.MOD");
  Open(JNEWRW);
  int rec = 0, st = 0;
  QBNEWR(tab_, rec, st);
  ASSERT_EQ(st, 0);
  std::vector<int32_t> v(3);
  std::iota(v.begin(), v.end(), 41);
  int n = 3;
  DEDYIA(JAPP, tab_, rec, ints_, 1, n, v);
  const std::vector<int32_t> d = GetWords(tab_, rec, ints_, 6);
  // A second owner with a long array: the file holds more pages than the
  // page area has frames, so a page named by the damaged descriptor is
  // read from the file.
  int other = 0;
  QBNEWR(tab_, other, st);
  std::vector<int32_t> many(30000, 7);
  n = 30000;
  DEDYIA(JAPP, tab_, other, ints_, 1, n, many);
  int ierr = 0;
  QBDBFS(11, 1, ierr);
  ASSERT_EQ(ierr, 0);
  // The descriptor's words in the file.
  const std::vector<int32_t> words = FileWords(model_);
  int64_t at = 0;
  for (int64_t w = 1; w + 5 < static_cast<int64_t>(words.size()) && at == 0; ++w) {
    if (std::equal(d.begin(), d.end(), words.begin() + w)) at = w;
  }
  ASSERT_GT(at, 0) << "descriptor not found in the file";
  const int64_t filePages = static_cast<int64_t>(words.size() - 1) / qb::kPage + 1;
  std::vector<int64_t> addresses;
  for (int64_t page = 0; page < filePages + 3; ++page) {
    for (const int word : {1, qb::kPage / 2, qb::kPage - 4, qb::kPage - 2, qb::kPage - 1}) {
      addresses.push_back(8 * (page * qb::kPage + word) + 1);
    }
  }
  addresses.push_back(INT32_MAX);
  for (const int frames : {4, 5}) {
    for (const int64_t address : addresses) {
      if (address > INT32_MAX || address == d[1]) continue;
      SCOPED_TRACE("chunk address " + std::to_string(address) + ", frames " + std::to_string(frames));
      const std::string file = Path("damaged.MOD");
      // The library drops the copy the last round opened first: Windows
      // removes no file that is open.
      QbResetForTests();
      std::filesystem::remove(file);  // the Windows build's copy_file does not replace a file
      std::filesystem::copy_file(model_, file);
      for (const int k : {1, 5}) PutFileWord(file, at + k, static_cast<int32_t>(address));
      // A page area of a few frames: the chunk's page is read from the
      // file into one of its last frames.
      QBINIT(33, 4, 4, 8, 5, 6, 6, int64_t{frames} * qb::kPage);
      QbSetMessageSink(&Capture);
      QbSetMessageBox(&BoxToStderr);
      Lines().clear();
      Messages().clear();
      const std::string kept = model_;
      model_ = file;
      Open(JOLDRW);
      model_ = kept;
      std::vector<int32_t> out(3, 0);
      n = 3;
      DEDYIA(JGET, tab_, rec, ints_, 1, n, out);
      for (const std::string& line : Lines()) EXPECT_EQ(line.find("QBPAGE"), std::string::npos) << line;
      EXPECT_EQ(Messages(), std::vector<std::string>{"ERROR: the dynamic array descriptor is damaged"});
      EXPECT_EQ(out, std::vector<int32_t>(3, 0));
    }
  }
}

// Every change of an array's values, in place or not, is noted as a write
// of the record that owns it, so that a reader that keeps the values need
// only watch the owner; a read notes nothing.
TEST_F(DynArrayTest, EveryChangeOfTheValuesNotesTheOwningRecord) {
  std::vector<int32_t> v = Ints(7000);
  std::vector<float> r(7000, 1.5f);
  std::string t = "ONE     TWO     ";
  int n = 7000;
  DEDYIA(JAPP, tab, rec, ints, 1, n, v);
  n = 7000;
  DEDYAR(JAPP, tab, rec, reals, 1, n, r);
  n = 2;
  DEDYAC(JAPP, tab, rec, texts, 1, n, t, 8);
  const auto notesOwner = [&](const std::function<void()>& change) {
    const uint64_t before = QbWriteCount();
    change();
    bool owner = false;
    EXPECT_TRUE(QbWrittenSince(before, [&](int, int address) { owner = owner || address == rec; }));
    return owner;
  };
  struct Case {
    const char* what;
    std::function<void()> change;
  };
  const std::vector<Case> cases{
      {"integers in place, in the second chunk",
       [&] {
         int k = 2;
         DEDYIA(JPUT, tab, rec, ints, 6000, k, v);
       }},
      {"reals in place",
       [&] {
         int k = 3;
         DEDYAR(JPUT, tab, rec, reals, 2, k, r);
       }},
      {"a text in place",
       [&] {
         int k = 1;
         DEDYAC(JPUT, tab, rec, texts, 2, k, t, 8);
       }},
      {"integers appended",
       [&] {
         int k = 1;
         DEDYIA(JAPP, tab, rec, ints, 1, k, v);
       }},
      {"reals replaced",
       [&] {
         int k = 10;
         DEDYAR(5, tab, rec, reals, 1, k, r);
       }},
      {"the texts deleted", [&] { DEDYDL(tab, rec, texts); }},
  };
  for (const Case& c : cases) EXPECT_TRUE(notesOwner(c.change)) << c.what;
  const uint64_t before = QbWriteCount();
  int k = 0;
  DEDYIA(JGET, tab, rec, ints, 1, k, v);
  EXPECT_EQ(k, 7000);  // as many as the room takes
  EXPECT_EQ(QbWriteCount(), before) << "a read";
}

// Replacing an array's values makes what deleting them and appending the
// new ones make: the same accesses of the owner's table and of "VAR", the
// same chunks and the same values read back; for each kind, from a longer
// or a shorter array and from one never filled.
TEST_F(DynArrayTest, AReplacementCountsAsADeletionAndAnAppend) {
  struct Effects {
    int32_t owner, chunkTable;
  };
  const auto effects = [&](const std::function<void()>& change) {
    const int32_t owner = qb::Rca(tab, qb::kStNAREC), chunkTable = qb::Rca(var, qb::kStNAREC);
    change();
    return Effects{qb::Rca(tab, qb::kStNAREC) - owner, qb::Rca(var, qb::kStNAREC) - chunkTable};
  };
  struct Case {
    const char* what;
    int field;
    int before, after;  // values (entries) before and after
  };
  const Case cases[] = {
      {"integers, three by ten", ints, 3, 10},
      {"reals, three chunks by forty", reals, 12001, 40},
      {"reals never filled", reals, 0, 40},
      {"texts, two by three", texts, 2, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<int32_t> iv = Ints(std::max(c.before, c.after));
    std::vector<float> rv(iv.begin(), iv.end());
    std::string tv(static_cast<size_t>(std::max(c.before, c.after)) * 4, 'T');
    const auto put = [&](int op, int owner, int n) {
      if (c.field == ints) DEDYIA(op, tab, owner, c.field, 1, n, iv);
      if (c.field == reals) DEDYAR(op, tab, owner, c.field, 1, n, rv);
      if (c.field == texts) DEDYAC(op, tab, owner, c.field, 1, n, tv, 4);
    };
    int replaced = 0, remade = 0, st = 0;
    QBNEWR(tab, replaced, st);
    QBNEWR(tab, remade, st);
    if (c.before > 0) {
      put(JAPP, replaced, c.before);
      put(JAPP, remade, c.before);
    }
    const Effects byReplacing = effects([&] { put(5, replaced, c.after); });
    const Effects byRemaking = effects([&] {
      DEDYDL(tab, remade, c.field);
      put(JAPP, remade, c.after);
    });
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(byReplacing.owner, byRemaking.owner);
    EXPECT_EQ(byReplacing.chunkTable, byRemaking.chunkTable);
    EXPECT_EQ(Chunks(), 2 * (c.field == texts ? c.after : (c.after + kDynChunk - 1) / kDynChunk));
    for (const int owner : {replaced, remade}) {
      int count = 0;
      DEDYLA(tab, owner, c.field, count);
      EXPECT_EQ(count, c.after);
    }
    if (c.field == reals) {
      std::vector<float> a(40), b(40);
      int n = 0, m = 0;
      DEDYAR(JGET, tab, replaced, reals, 1, n, a);
      DEDYAR(JGET, tab, remade, reals, 1, m, b);
      EXPECT_EQ(a, b);
      EXPECT_EQ(n, 40);
    }
    QBDELR(tab, replaced);
    QBDELR(tab, remade);
  }
}

// A descriptor read right after its write, where the write says the read
// would find it in the place written, is counted as the write says: one
// access of the owner's table and one touch of its page, the words as
// written.
TEST_F(DynArrayTest, AReadRightAfterAWriteIsCountedAsTheWriteTells) {
  const std::array<int32_t, 6> words{JIARD, JNOADR, var, ints, 0, JNOADR};
  struct Effects {
    int32_t accesses, clock;
    std::array<int32_t, 6> read;
  };
  const auto measure = [&](const std::function<void(std::array<int32_t, 6>&)>& read) {
    const int32_t accesses = qb::Rca(tab, qb::kStNAREC);
    std::array<int32_t, 6> out{};
    const int32_t clock = qb::W(qb::kTIMEC);
    read(out);
    return Effects{qb::Rca(tab, qb::kStNAREC) - accesses, qb::W(qb::kTIMEC) - clock, out};
  };
  ASSERT_TRUE(qb::WriteFieldWords(tab, rec, ints, words));
  const Effects readAgain = measure([&](auto& out) { ASSERT_TRUE(qb::ReadFieldWords(tab, rec, ints, out)); });
  int64_t reread = -7;
  ASSERT_TRUE(qb::WriteFieldWords(tab, rec, ints, words, reread));
  ASSERT_EQ(reread, 6);
  const Effects replayed = measure([&](auto& out) {
    qb::CountReread(tab, rec);
    std::copy_n(words.begin(), reread, out.begin());
  });
  EXPECT_EQ(replayed.accesses, readAgain.accesses);
  EXPECT_EQ(replayed.clock, readAgain.clock);
  EXPECT_EQ(replayed.read, readAgain.read);
  EXPECT_EQ(readAgain.read, words);
}

}  // namespace
}  // namespace korvel::qbtest
