// The buffer pool and the buffered word read and write, against a plain
// in-memory model of the file.
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "resfile/storage/pool.h"
#include "tests/resfile/storage/storage_fixture.h"

namespace korvel::storagetest {
namespace {

class PoolTest : public StorageTest {
 protected:
  // An engine of `files` MD-files on named files "md<k>.bin", blocks of NWR
  // words, a work area of LENGT words and the direct-transfer threshold.
  void Start(std::int64_t nwr, std::int64_t lengt, std::int64_t dirtra, int files = 1) {
    IDHS00("LENGT", lengt, 1);
    IDHS00("DIRTRA", dirtra, 1);
    std::int64_t ncda = 0, nsf = 0;
    const std::int64_t nmdf = files;
    const std::vector<std::int64_t> mnws(static_cast<std::size_t>(files), 1), units(mnws.size(), 0);
    OPEN00(ncda, nmdf, nsf, nwr, {}, mnws, {}, units, {});
    ASSERT_EQ(E().IERR(), 0);
    for (int f = 1; f <= files; ++f) {
      const std::int64_t indx = 19 * f, id = indx - 18;
      std::int64_t maxLength = 0, status = 1;
      ASSERT_EQ(ICAT00(id, nwr, maxLength, 7 + f, "md" + std::to_string(f) + ".bin", status, 2), 0);
      E().Pk(indx, kPkState) = 0;
      E().Pk(indx, kPkFormat) = 2001;
      E().Pk(indx, kPkLimit) = maxLength;
      E().Pk(indx, kPkCatalogue) = id;
    }
    Take();
  }
  std::int64_t Write(std::int64_t indx, std::int64_t address, const std::vector<std::int64_t>& words) {
    std::int64_t ip = address + 1;
    const std::int64_t result = IBWT02(indx, static_cast<std::int64_t>(words.size()), words, ip);
    if (result >= 0) {
      EXPECT_EQ(ip, address + 1 + static_cast<std::int64_t>(words.size()));
    }
    return result;
  }
  std::vector<std::int64_t> Read(std::int64_t indx, std::int64_t address, std::int64_t n,
                                 std::int64_t* result = nullptr) {
    std::vector<std::int64_t> words(static_cast<std::size_t>(n), -77);
    std::int64_t ip = address + 1;
    const std::int64_t r = IBRD02(indx, n, words, ip);
    if (result != nullptr) *result = r;
    return words;
  }
  std::vector<std::int64_t> FileWords(int f) {
    const std::vector<unsigned char> bytes = ReadBytes(Path("md" + std::to_string(f) + ".bin"));
    std::vector<std::int64_t> words(bytes.size() / 8);
    if (!words.empty()) std::memcpy(words.data(), bytes.data(), words.size() * 8);
    return words;
  }
  // Buffers held by file INDX.
  std::int64_t Held(std::int64_t indx) {
    std::int64_t n = 0;
    for (std::int64_t p = E().W(indx + 8); p > indx; p = E().W(p + 8)) ++n;
    return n;
  }
};

std::vector<std::int64_t> Words(std::int64_t n, std::int64_t first) {
  std::vector<std::int64_t> w(static_cast<std::size_t>(n));
  for (std::int64_t i = 0; i < n; ++i) w[static_cast<std::size_t>(i)] = first + i;
  return w;
}

// Mixed sizes (1 to 40,000 words), alignments, reads and writes on a work
// area of 13 buffers, so blocks are stolen all the time; the file equals the
// model when the pool is written back.
class RandomisedPoolTest : public PoolTest, public ::testing::WithParamInterface<bool> {};

TEST_P(RandomisedPoolTest, AgainstAModel) {
  Start(64, 1200, 640);
  std::int64_t lasy = GetParam() ? 1 : 0;  // with write-behind of the least recently used block
  IDHS00("LASY", lasy, 1);
  ASSERT_LE(E().H(kHdNBUF), 16);
  std::mt19937_64 random(20261215);
  std::vector<std::int64_t> model(120000, 0);
  std::int64_t hw = 0;
  auto length = [&](std::int64_t most) {
    const std::int64_t kind = static_cast<std::int64_t>(random() % 20);
    std::int64_t n = kind < 12   ? 1 + static_cast<std::int64_t>(random() % 100)
                     : kind < 17 ? 100 + static_cast<std::int64_t>(random() % 1900)
                                 : 2000 + static_cast<std::int64_t>(random() % 38001);
    return std::max<std::int64_t>(1, std::min(n, most));
  };
  for (int op = 0; op < 600; ++op) {
    const bool write = hw == 0 || random() % 2 == 0;
    if (write) {
      std::int64_t address = static_cast<std::int64_t>(random() % 70000);
      if (random() % 3 == 0) address -= address % 64;  // block aligned
      const std::int64_t n = length(static_cast<std::int64_t>(model.size()) - address);
      std::vector<std::int64_t> words(static_cast<std::size_t>(n));
      for (auto& w : words) w = static_cast<std::int64_t>(random());
      ASSERT_EQ(Write(19, address, words), n) << "op " << op;
      std::copy(words.begin(), words.end(), model.begin() + address);
      hw = std::max(hw, address + n);
      ASSERT_EQ(E().Pk(19, kPkHighWater), hw);
    } else {
      std::int64_t address = static_cast<std::int64_t>(random() % static_cast<std::uint64_t>(hw));
      if (random() % 3 == 0) address -= address % 64;
      const std::int64_t n = length(hw - address + 1);
      std::int64_t result = 0;
      const std::vector<std::int64_t> words = Read(19, address, n, &result);
      ASSERT_EQ(result, n) << "op " << op;
      ASSERT_TRUE(std::equal(words.begin(), words.end(), model.begin() + address)) << "op " << op;
    }
  }
  MACL02(0);
  ASSERT_GE(E().IERR(), 0);
  const std::vector<std::int64_t> file = FileWords(1);
  ASSERT_GE(static_cast<std::int64_t>(file.size()), hw);
  EXPECT_TRUE(std::equal(file.begin(), file.begin() + hw, model.begin()));
  for (std::size_t i = static_cast<std::size_t>(hw); i < file.size(); ++i) ASSERT_EQ(file[i], 0) << i;
  EXPECT_TRUE(Take().empty());  // no error line anywhere
}

INSTANTIATE_TEST_SUITE_P(WriteBehind, RandomisedPoolTest, ::testing::Bool());

TEST_F(PoolTest, HighWaterBoundOfReads) {
  Start(64, 20000, 16000);
  ASSERT_EQ(Write(19, 0, Words(100, 1)), 100);
  std::int64_t result = 0;
  Read(19, 0, 101, &result);  // last address 100 = HW: accepted
  EXPECT_EQ(result, 101);
  Read(19, 0, 102, &result);
  EXPECT_EQ(result, -20);
  EXPECT_EQ(Take(),
            (std::vector<std::string>{"", "", "", " *** ERROR RETURN FROM IBRD02 ***", "", "     ERROR FLAG =-20", "",
                                      "     INPUT ARGUMENTS : INDX=  19 NW=  102 IP=              1"}));
  // No words: nothing moves.
  std::int64_t ip = 5;
  std::vector<std::int64_t> none;
  EXPECT_EQ(IBRD02(19, 0, none, ip), 0);
  EXPECT_EQ(ip, 5);
  EXPECT_EQ(IBWT02(19, 0, none, ip), 0);
  EXPECT_EQ(ip, 5);
}

TEST_F(PoolTest, GapBlocksAreWrittenAsZeros) {
  Start(64, 20000, 16000);
  std::int64_t izero = 9;
  IDHS00("IZERO", izero, 1);
  ASSERT_EQ(Write(19, 0, Words(10, 1)), 10);
  ASSERT_EQ(Write(19, 5 * 64, {42}), 1);
  EXPECT_EQ(E().Pk(19, kPkHighWater), 5 * 64 + 1);
  // Blocks 1 to 4 went to the file at once as IZERO blocks.
  const std::vector<std::int64_t> file = FileWords(1);
  ASSERT_EQ(file.size(), 5u * 64);
  for (std::size_t i = 64; i < file.size(); ++i) ASSERT_EQ(file[i], 9) << i;
  // The new block's other words are IZERO too.
  EXPECT_EQ(Read(19, 5 * 64, 2), (std::vector<std::int64_t>{42, 9}));

  // Without LZERO only the new block is started from IZERO.
  ResetStorageEngineState();
  E().P(kParIW) = kPrintUnit;
  fs::remove(Path("md1.bin"));
  Start(64, 20000, 16000);
  std::int64_t off = 0;
  IDHS00("LZERO", off, 1);
  ASSERT_EQ(Write(19, 0, Words(10, 1)), 10);
  ASSERT_EQ(Write(19, 5 * 64, {42}), 1);
  EXPECT_TRUE(FileWords(1).empty());
}

TEST_F(PoolTest, DirectReadSeesModifiedPooledBlocks) {
  Start(1024, 1000000, 16000);
  const std::vector<std::int64_t> first = Words(40960, 1);
  ASSERT_EQ(Write(19, 0, first), 40960);  // direct: straight to the file
  EXPECT_EQ(Held(19), 0);
  ASSERT_EQ(Write(19, 3 * 1024 + 5, {-1, -2, -3}), 3);  // reads block 3 once, modifies it in the pool
  EXPECT_EQ(Held(19), 1);
  std::int64_t result = 0;
  const std::vector<std::int64_t> words = Read(19, 0, 20000, &result);
  ASSERT_EQ(result, 20000);
  std::vector<std::int64_t> expected(first.begin(), first.begin() + 20000);
  expected[3 * 1024 + 5] = -1;
  expected[3 * 1024 + 6] = -2;
  expected[3 * 1024 + 7] = -3;
  EXPECT_EQ(words, expected);
  // 19 whole blocks came directly, the rest through one buffer.
  EXPECT_EQ(Held(19), 2);

  // A direct write over the range drops the modified copy.
  const std::vector<std::int64_t> second = Words(20480, 1000000);
  ASSERT_EQ(Write(19, 0, second), 20480);
  EXPECT_EQ(Read(19, 3 * 1024 + 5, 1), (std::vector<std::int64_t>{1000000 + 3 * 1024 + 5}));
  MACL02(0);
  ASSERT_GE(E().IERR(), 0);
  EXPECT_EQ(FileWords(1)[3 * 1024 + 5], 1000000 + 3 * 1024 + 5);
}

TEST_F(PoolTest, StealingTakesTheOldestAndSparesExcludedFiles) {
  Start(64, 1200, 16000, 2);
  const std::int64_t nbuf = E().H(kHdNBUF);
  E().Pk(38, kPkBlock) = -64;  // file 2 never loses a buffer
  ASSERT_EQ(Write(38, 0, Words(64, 7)), 64);
  ASSERT_EQ(Write(38, 64, Words(64, 7)), 64);
  ASSERT_EQ(Held(38), 2);
  // File 1 fills the rest of the pool and then steals from itself only.
  for (std::int64_t b = 0; b < 3 * nbuf; ++b) ASSERT_EQ(Write(19, b * 64, Words(64, b * 64)), 64);
  EXPECT_EQ(Held(38), 2);
  EXPECT_EQ(Held(19), nbuf - 2);
  // The stolen modified blocks were written back before their buffers were reused.
  const std::vector<std::int64_t> file = FileWords(1);
  ASSERT_GE(file.size(), 64u * (2 * nbuf));
  for (std::int64_t i = 0; i < 64 * (2 * nbuf); ++i) ASSERT_EQ(file[static_cast<std::size_t>(i)], i);
  // Two reads of the same block read the file once: the second one hits.
  ASSERT_EQ(Read(19, 0, 3), (std::vector<std::int64_t>{0, 1, 2}));
  const std::int64_t b = E().W(19 + 8);  // now the most recently used
  EXPECT_EQ(E().W(b + 9), 0);
  std::int64_t n = 3;
  EXPECT_EQ(IBTS02(19, 1, 0, n), b);
  EXPECT_EQ(n, 0);
  HCHK02();
  EXPECT_EQ(E().IERR(), 0);
}

// The set-up links the free buffers as they are first taken: they still come
// in address order, and a buffer dropped meanwhile waits behind all of them.
TEST_F(PoolTest, FreeBuffersComeInAddressOrderAndADroppedOneLast) {
  Start(64, 20000, 16000);
  const std::int64_t nbuf = E().H(kHdNBUF);
  const std::int64_t first = E().H(kHdNEXT);
  ASSERT_GT(nbuf, 4);
  auto holder = [&](std::int64_t block) {
    std::int64_t n = 1;
    return IBTS02(19, block * 64 + 1, 0, n);
  };
  ASSERT_EQ(Write(19, 0, Words(64, 0)), 64);
  ASSERT_EQ(Write(19, 64, Words(64, 64)), 64);
  EXPECT_EQ(holder(0), first);
  EXPECT_EQ(holder(1), first + 69);
  ASSERT_TRUE(DropBuffer(19, first + 69));
  EXPECT_LE(holder(1), 0);
  for (std::int64_t b = 2; b < nbuf; ++b) {
    ASSERT_EQ(Write(19, b * 64, Words(64, b * 64)), 64);
    ASSERT_EQ(holder(b), first + b * 69) << b;
  }
  ASSERT_EQ(Write(19, nbuf * 64, Words(64, 1)), 64);
  EXPECT_EQ(holder(nbuf), first + 69);
  HCHK02();
  EXPECT_EQ(E().IERR(), 0);
}

// Blocks P blocks apart share a slot of the hashing table of P slots: each
// is still found in its own buffer, a block that is not held is a miss, a
// range names the nearest held block after it, and the slot left to one
// buffer points at it again once that buffer is found.
TEST_F(PoolTest, BlocksSharingASlotAreFoundInTheirOwnBuffers) {
  Start(64, 20000, 16000);
  const std::int64_t icp = E().H(kHdICP), p = E().Cp(icp, kCpTableSize);
  ASSERT_GT(E().H(kHdNBUF), 4);
  const std::int64_t far = 3 * p;  // held by no buffer; its slot is shared too
  for (std::int64_t block : {std::int64_t{0}, p, 2 * p}) ASSERT_EQ(Write(19, block * 64, Words(64, 1000 * block)), 64);
  std::int64_t& slot = E().HashSlot(icp, 19 % p);
  EXPECT_EQ(slot, -3);
  for (std::int64_t block : {std::int64_t{0}, p, 2 * p}) {
    std::int64_t n = 2;
    const std::int64_t b = IBTS02(19, block * 64 + 5, 0, n);
    ASSERT_GT(b, 0) << block;
    EXPECT_EQ(E().Buf(b, kBfAddress), block * 64);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(Read(19, block * 64 + 5, 2), (std::vector<std::int64_t>{1000 * block + 5, 1000 * block + 6}));
  }
  std::int64_t n = 3;
  EXPECT_EQ(IBTS02(19, far * 64 + 1, 0, n), 0);
  EXPECT_EQ(n, 3);
  // From the block before 2P over three blocks: 2P is the first held.
  n = 3 * 64;
  const std::int64_t later = IBTS02(19, (2 * p - 1) * 64 + 10, 0, n);
  ASSERT_LT(later, 0);
  EXPECT_EQ(E().Buf(-later, kBfAddress), 2 * p * 64);
  EXPECT_EQ(n, 64 - 10);
  // Two of the three buffers dropped: the slot counts one, and finding it
  // makes the slot that buffer's.
  std::int64_t one = 3, two = 3;
  const std::int64_t b0 = IBTS02(19, 1, 0, one), bp = IBTS02(19, p * 64 + 1, 0, two);
  ASSERT_TRUE(DropBuffer(19, b0));
  ASSERT_TRUE(DropBuffer(19, bp));
  EXPECT_EQ(slot, -1);
  n = 1;
  const std::int64_t b2 = IBTS02(19, 2 * p * 64 + 1, 0, n);
  ASSERT_GT(b2, 0);
  EXPECT_EQ(slot, b2);
  n = 1;
  EXPECT_EQ(IBTS02(19, 1, 0, n), 0);  // the dropped block is a miss
  EXPECT_EQ(Read(19, 2 * p * 64, 1)[0], 2000 * p);
  HCHK02();
  EXPECT_EQ(E().IERR(), 0);
}

TEST_F(PoolTest, SearchOverARangeNamesTheLaterBlock) {
  Start(64, 20000, 16000);
  ASSERT_EQ(Write(19, 64, Words(64, 1)), 64);  // block 1 only
  std::int64_t n = 3 * 64 - 10;
  const std::int64_t b = IBTS02(19, 10, 0, n);
  EXPECT_LT(b, 0);
  EXPECT_EQ(n, 64 - 10);
  n = 20;
  EXPECT_EQ(IBTS02(19, 10, 0, n), 0);  // inside block 0 only
  EXPECT_EQ(n, 20);
}

// With LASY, a transfer that ends with two buffers or more on the file's
// chain starts writing its least recently used buffer when that one is
// modified; the next transfer that needs it, or a miss, finishes it.
TEST_F(PoolTest, WriteBehindOfTheLeastRecentlyUsedBlock) {
  Start(64, 20000, 16000);
  std::int64_t on = 1;
  IDHS00("LASY", on, 1);
  ASSERT_EQ(Write(19, 0, Words(64, 100)), 64);
  EXPECT_EQ(E().Pk(19, kPkPending), 0);  // one buffer only
  const std::int64_t b0 = E().W(19 + 8);
  ASSERT_EQ(Write(19, 64, Words(64, 200)), 64);
  const std::int64_t b1 = E().W(19 + 8);
  // Block 0 is in transit: off the chain, already on the file.
  EXPECT_EQ(E().Pk(19, kPkPending), -b0);
  EXPECT_EQ(E().W(b0 + 7), -19);
  EXPECT_EQ(E().W(b0 + 8), -19);
  EXPECT_EQ(E().W(b0 + 10), 19);
  EXPECT_EQ(Held(19), 1);
  std::vector<std::int64_t> file = FileWords(1);
  ASSERT_EQ(file.size(), 64u);
  EXPECT_EQ(file, Words(64, 100));
  // A read of block 0 finds it through its slot and finishes the transfer.
  EXPECT_EQ(Read(19, 3, 2), (std::vector<std::int64_t>{103, 104}));
  EXPECT_EQ(E().W(b0 + 10), -19);
  EXPECT_EQ(E().W(19 + 8), b0);
  // Block 1, now the least recently used and modified, follows.
  EXPECT_EQ(E().Pk(19, kPkPending), -b1);
  // A miss finishes it before its block is looked for again.
  ASSERT_EQ(Write(19, 128, {7}), 1);
  EXPECT_EQ(E().W(b1 + 10), -19);
  EXPECT_EQ(Held(19), 3);
  HCHK02();
  EXPECT_EQ(E().IERR(), 0);
  MACL02(0);
  ASSERT_GE(E().IERR(), 0);
  file = FileWords(1);
  ASSERT_GE(file.size(), 129u);
  EXPECT_EQ(std::vector<std::int64_t>(file.begin() + 64, file.begin() + 128), Words(64, 200));
  EXPECT_EQ(file[128], 7);
}

TEST_F(PoolTest, AWriteBehindThatCannotStartKeepsTheBlock) {
  Start(64, 20000, 16000);
  std::int64_t on = 1;
  IDHS00("LASY", on, 1);
  ASSERT_EQ(Write(19, 0, Words(64, 100)), 64);
  const std::int64_t b0 = E().W(19 + 8);
  platform::RawFailNthWrite(1, 28);  // no space left on the device
  std::int64_t ip = 65;
  const std::vector<std::int64_t> words = Words(64, 200);
  EXPECT_EQ(IBWT02(19, 64, words, ip), -12);
  EXPECT_EQ(ip, 65);
  EXPECT_EQ(E().IERR(), -7);
  EXPECT_TRUE(Listed(" *** Error writing to file 1 at pointer"));
  EXPECT_TRUE(Printed("     ERROR FLAG =-12"));
  // Still modified, at the least recently used end, nothing in transit.
  EXPECT_EQ(E().Pk(19, kPkPending), 0);
  EXPECT_EQ(E().W(b0 + 10), 19);
  EXPECT_EQ(E().W(19 + 7), b0);
  E().IERR() = 0;
  MACL02(0);
  ASSERT_GE(E().IERR(), 0);
  const std::vector<std::int64_t> file = FileWords(1);
  ASSERT_GE(file.size(), 128u);
  EXPECT_EQ(std::vector<std::int64_t>(file.begin(), file.begin() + 64), Words(64, 100));
  EXPECT_EQ(std::vector<std::int64_t>(file.begin() + 64, file.begin() + 128), Words(64, 200));
}

// When the slots above the buffers are all taken, the topmost main buffer
// leaves the pool for more: its modified block reaches the file first.
TEST_F(PoolTest, TransferPacketSlotsTakeTheTopBuffer) {
  Start(64, 20000, 16000);
  const std::int64_t nbuf = E().H(kHdNBUF);
  const std::int64_t top = E().H(kHdNEXT) + (nbuf - 1) * 69;
  for (std::int64_t b = 0; b < nbuf; ++b) ASSERT_EQ(Write(19, b * 64, Words(64, 1000 * b)), 64);
  ASSERT_GT(E().W(top + 10), 0);  // holds a modified block
  const std::int64_t lad = E().W(top + 9);
  std::int64_t s = 0, slots = 0;
  while ((s = TPKT02(19)) > 0 && s - 9 > top + 6 + 69) ++slots;
  EXPECT_EQ(slots, (20000 - 9 - (top + 6 + 69 + 1)) / 19 + 1);
  // This slot lies in the former buffer's words.
  EXPECT_GE(s - 9, top + 7);
  EXPECT_EQ(E().H(kHdNBUF), nbuf - 1);
  EXPECT_EQ(Held(19), nbuf - 1);
  std::int64_t n = 1;
  EXPECT_LE(IBTS02(19, lad, 0, n), 0);
  const std::vector<std::int64_t> file = FileWords(1);
  ASSERT_GE(static_cast<std::int64_t>(file.size()), lad + 64);
  EXPECT_EQ(std::vector<std::int64_t>(file.begin() + lad, file.begin() + lad + 64), Words(64, 1000 * (lad / 64)));
  HCHK02();
  EXPECT_EQ(E().IERR(), 0);
  // The pool goes on with one buffer less.
  for (std::int64_t b = 0; b < nbuf; ++b) ASSERT_EQ(Read(19, b * 64, 1)[0], 1000 * b);
  // A buffer of a file excluded from stealing stays: the slots end.
  ASSERT_EQ(std::abs(E().W(top - 69 + 10)), 19);
  E().Pk(19, kPkBlock) = -64;
  while ((s = TPKT02(19)) > 0) ASSERT_GE(s - 9, top + 7);
  EXPECT_EQ(E().H(kHdNBUF), nbuf - 1);
  E().Pk(19, kPkBlock) = 1;
  MACL02(0);
  EXPECT_GE(E().IERR(), 0);
}

// ---- typed word reads ----

class WordReadTest : public PoolTest {
 protected:
  void SetUp() override {
    PoolTest::SetUp();
    Start(1024, 1000000, 16000, 2);
  }
  std::int64_t& D(std::int64_t ifile, std::int64_t d) { return E().Pk(19 * ifile, DescriptorOffset(d)); }
  static std::int64_t Pair(float a, float b) {
    std::int64_t w = 0;
    std::memcpy(&w, &a, 4);
    std::int64_t high = 0;
    std::memcpy(&high, &b, 4);
    w = (w & 0xFFFFFFFF) | (high << 32);
    return w;
  }
};

TEST_F(WordReadTest, HalfWordsOfSingles) {
  ASSERT_EQ(Write(19, 0, {Pair(1.0f, 2.0f), Pair(3.0f, 4.0f), Pair(5.0f, 6.0f)}), 3);
  struct Case {
    std::int64_t ipt, nw;
    std::vector<float> expected;
  };
  for (const Case& c : {Case{2, 1, {2.0f}}, Case{3, 2, {3.0f, 4.0f}}, Case{2, 2, {2.0f, 3.0f}},
                        Case{1, 6, {1, 2, 3, 4, 5, 6}}, Case{2, 4, {2, 3, 4, 5}}}) {
    std::vector<float> out(static_cast<std::size_t>(c.nw), -1.0f);
    std::int64_t ipt = c.ipt;
    MARS02(1, ipt, c.nw, out);
    EXPECT_EQ(out, c.expected) << c.ipt << " " << c.nw;
    EXPECT_EQ(ipt, c.ipt + c.nw);
  }
  EXPECT_EQ(E().IERR(), 0);
  // No words: nothing happens, even at IPT 0.
  std::int64_t ipt = 0;
  std::vector<float> none;
  MARS02(1, ipt, 0, none);
  EXPECT_EQ(ipt, 0);
  EXPECT_EQ(E().IERR(), 0);
}

TEST_F(WordReadTest, WrittenDataBoundAndArguments) {
  ASSERT_EQ(Write(19, 0, Words(10, 1)), 10);
  std::vector<double> out(11);
  std::int64_t ipt = 1;
  MARD02(1, ipt, 10, out);  // ends exactly at MRC
  EXPECT_EQ(E().IERR(), 0);
  ipt = 1;
  std::vector<std::int64_t> tooShort(3);
  MARI02(1, ipt, 11, tooShort);
  EXPECT_EQ(E().IERR(), -2);  // a buffer shorter than NW
  E().IERR() = 0;
  std::vector<std::int64_t> ints(11);
  ipt = 1;
  Take();
  MARI02(1, ipt, 11, ints);
  EXPECT_EQ(E().IERR(), -3);
  EXPECT_EQ(ipt, 1);
  EXPECT_EQ(Take(), (std::vector<std::string>{"", "     Attempt to read outside written data.", "", "", "",
                                              " *** ERROR RETURN FROM MARI02 ***", "", "     ERROR FLAG = -3",
                                              "     ENTERING MARI02 : IFILE=   1 IPT=              1 NW=      11"}));
  // Nothing happens while the flag is negative.
  ipt = 1;
  MARI02(1, ipt, 2, ints);
  EXPECT_TRUE(Take().empty());
  E().IERR() = 0;
  for (const std::int64_t ifile : {0, 3}) {
    ipt = 1;
    std::vector<float> singles(2);
    MARS02(ifile, ipt, 2, singles);
    EXPECT_EQ(E().IERR(), -2);
    const std::vector<std::string> lines = Take();
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[1], "     Error in input argument.");
    EXPECT_EQ(lines[5], " *** ERROR RETURN FROM MARS02 ***");
    E().IERR() = 0;
  }
  // Addresses from a damaged file: words that would end past the address
  // range, also through a damaged precision word (R engine words a value),
  // are an argument error, not an overflowing address.
  const std::int64_t saved = D(1, 13);
  for (const auto& [r, at] : {std::pair<std::int64_t, std::int64_t>{1, INT64_MAX},
                              {729, INT64_MAX / 729},
                              {729, std::int64_t{432345565301309439}}}) {
    SCOPED_TRACE(at);
    D(1, 13) = r;
    ipt = at;
    MARI02(1, ipt, 2, ints);
    EXPECT_EQ(E().IERR(), -2);
    EXPECT_TRUE(Printed("     Error in input argument."));
    E().IERR() = 0;
  }
  D(1, 13) = saved;
  ipt = INT64_MAX;
  std::vector<float> singles(2);
  MARS02(1, ipt, 2, singles);
  EXPECT_EQ(E().IERR(), -2);
  E().IERR() = 0;
  // One word at the top of the address range (a damaged file's pointer)
  // lies past the written data, whatever its kind.
  std::vector<double> one(1);
  const auto reads = std::to_array<std::function<void(std::int64_t&)>>({
      [&](std::int64_t& at) { MARI02(1, at, 1, ints); },
      [&](std::int64_t& at) { MARS02(1, at, 1, singles); },
      [&](std::int64_t& at) { MARD02(1, at, 1, one); },
  });
  for (std::size_t k = 0; k < reads.size(); ++k) {
    SCOPED_TRACE(k);
    ipt = INT64_MAX;
    reads[k](ipt);
    EXPECT_EQ(E().IERR(), -3);
    EXPECT_EQ(ipt, INT64_MAX);
    E().IERR() = 0;
  }
}

TEST_F(WordReadTest, DirectModeMovesWholeSectors) {
  ASSERT_EQ(Write(19, 0, Words(4096, 1)), 4096);
  ASSERT_GE(WriteBackModifiedBuffers(19), 0);  // the bytes as written, before the close records the length
  D(1, 14) = -1024;
  std::vector<double> doubles(10);
  std::int64_t ipt = 1;
  MARD02(1, ipt, 10, doubles);
  EXPECT_EQ(E().IERR(), 0);
  EXPECT_EQ(ipt, 1025);
  std::int64_t first = 0;
  std::memcpy(&first, &doubles[0], 8);
  EXPECT_EQ(first, 1);
  std::vector<float> singles(20);
  ipt = 1;
  MARS02(1, ipt, 20, singles);
  EXPECT_EQ(ipt, 2049);
  ipt = 3;  // engine address 2: not a sector start
  MARS02(1, ipt, 2, singles);
  EXPECT_EQ(E().IERR(), -5);
  EXPECT_TRUE(Printed("     Pointer is not a sector boundary on direct transfer."));
}

TEST_F(WordReadTest, FourByteIntegersAreWidened) {
  std::int64_t w = 0;
  const std::int32_t narrow[4] = {-7, 12, -2147483647 - 1, 3};
  std::memcpy(&w, narrow, 8);
  std::int64_t w2 = 0;
  std::memcpy(&w2, narrow + 2, 8);
  ASSERT_EQ(Write(19, 0, {w, w2}), 2);
  D(1, 13) = 1001;
  EXPECT_EQ(MDIP02(1), 1);
  std::vector<std::int64_t> ints(4, 0);
  std::int64_t ipt = 1;
  MARI02(1, ipt, 3, ints);
  EXPECT_EQ(E().IERR(), 0);
  EXPECT_EQ(ints, (std::vector<std::int64_t>{-7, 12, -2147483648LL, 0}));
  EXPECT_EQ(ipt, 4);
  std::vector<std::int64_t> many(1025);
  ipt = 1;
  MARI02(1, ipt, 1025, many);
  EXPECT_EQ(E().IERR(), -9);
  EXPECT_TRUE(Printed("     Unable to convert integer data."));
  E().IERR() = 0;
  EXPECT_EQ(MDIP02(3), 0);
  EXPECT_EQ(E().IERR(), -1);
}

TEST_F(WordReadTest, ExtensionChainAndMemoryResidentFiles) {
  // File 1 holds addresses up to KMAX 100; file 2 continues it after its first block.
  ASSERT_EQ(Write(19, 0, Words(100, 1)), 100);
  ASSERT_EQ(Write(38, 0, Words(1030, 5000)), 1030);
  D(1, 15) = 100;
  D(1, 9) = 38;
  EXPECT_EQ(D(1, 19), 100);
  std::vector<std::int64_t> ints(4);
  std::int64_t ipt = 99;
  MARI02(1, ipt, 4, ints);
  EXPECT_EQ(E().IERR(), 0);
  EXPECT_EQ(ints, (std::vector<std::int64_t>{99, 100, 5000 + 1024, 5000 + 1025}));
  EXPECT_EQ(ipt, 103);

  D(2, 14) = 0;  // memory-resident: word J at place word 17 + J
  D(2, 17) = 2;
  D(2, 19) = 3;
  E().memoryArea = {0, 0, 11, 22, 33};
  std::vector<double> out(3);
  ipt = 1;
  MARD02(2, ipt, 3, out);
  EXPECT_EQ(E().IERR(), 0);
  std::int64_t third = 0;
  std::memcpy(&third, &out[2], 8);
  EXPECT_EQ(third, 33);
  ipt = 2;
  MARD02(2, ipt, 3, out);
  EXPECT_EQ(E().IERR(), -3);
}

TEST(PoolCopy, CopiesNothingForNoWords) {
  std::vector<std::int64_t> from{1, 2, 3}, to{7, 7, 7};
  CPYW02(from, to, 0);
  CPYW02(from, to, -2);
  EXPECT_EQ(to, (std::vector<std::int64_t>{7, 7, 7}));
  CPYW02(from, to, 2);
  EXPECT_EQ(to, (std::vector<std::int64_t>{1, 2, 7}));
}

}  // namespace
}  // namespace korvel::storagetest

namespace korvel::storagetest {
namespace {

// ---- typed word writes ----

class WordWriteTest : public PoolTest {
 protected:
  void SetUp() override {
    PoolTest::SetUp();
    Start(64, 100000, 16000, 2);
  }
  std::int64_t& D(std::int64_t ifile, std::int64_t d) { return E().Pk(19 * ifile, DescriptorOffset(d)); }
  std::int64_t EngineWord(std::int64_t ifile, std::int64_t address) {
    std::vector<std::int64_t> w(1);
    std::int64_t ip = address;
    EXPECT_EQ(IBRD02(19 * ifile, 1, w, ip), 1);
    return w[0];
  }
};

TEST_F(WordWriteTest, SinglesKeepTheOtherHalf) {
  std::int64_t ipt = 2;
  MAWS02(1, ipt, 1, std::vector<std::int32_t>{77});
  ASSERT_EQ(E().IERR(), 0);
  EXPECT_EQ(ipt, 3);
  EXPECT_EQ(D(1, 19), 1);
  EXPECT_EQ(EngineWord(1, 1), std::int64_t{77} << 32);  // first half 0, second half A(1)
  ipt = 1;
  MAWS02(1, ipt, 1, std::vector<std::int32_t>{5});
  EXPECT_EQ(EngineWord(1, 1), (std::int64_t{77} << 32) | 5);
  // A run over three engine words starting and ending on halves.
  ipt = 4;
  MAWS02(1, ipt, 3, std::vector<float>{1.0f, 2.0f, 3.0f});
  std::vector<float> back(6);
  ipt = 1;
  std::vector<std::int32_t> ints(2);
  MARS02(1, ipt, 2, ints);
  EXPECT_EQ(ints, (std::vector<std::int32_t>{5, 77}));
  ipt = 4;
  MARS02(1, ipt, 3, std::span<float>(back).first(3));
  EXPECT_EQ(std::vector<float>(back.begin(), back.begin() + 3), (std::vector<float>{1.0f, 2.0f, 3.0f}));
  // No words: IPT stays.
  ipt = 9;
  MAWS02(1, ipt, 0, std::vector<float>{});
  EXPECT_EQ(ipt, 9);
}

// One integer written or read with the trace off goes straight to the pool;
// with the trace on the whole typed transfer runs. Both give the same words,
// pointers and statuses, also for the reads and writes that fail.
TEST_F(WordWriteTest, OneIntegerTakesTheSameCourseWithTheTraceOffAndOn) {
  struct Outcome {
    std::int64_t value, ipt, status;
    bool operator==(const Outcome&) const = default;
  };
  auto run = [&](std::int64_t ifile, std::int64_t trace) {
    E().P(kParIPSWMD) = trace;
    D(ifile, 15) = 200;
    std::vector<Outcome> seen;
    auto write = [&](std::int64_t at, std::int64_t value) {
      std::int64_t ipt = at;
      MAWI02(ifile, ipt, 1, std::vector<std::int64_t>{value});
      seen.push_back({value, ipt, E().IERR()});
      E().IERR() = 0;
    };
    auto read = [&](std::int64_t at) {
      std::int64_t ipt = at;
      std::vector<std::int64_t> w{-5};
      MARI02(ifile, ipt, 1, w);
      seen.push_back({w[0], ipt, E().IERR()});
      E().IERR() = 0;
    };
    write(5, 42);
    read(5);
    write(200, -7);  // the last word inside the limit
    read(200);
    read(5);
    read(201);      // past the written data
    write(201, 1);  // past the limit
    read(0);        // no address
    E().P(kParIPSWMD) = 0;
    return seen;
  };
  const std::vector<Outcome> off = run(1, 0);
  EXPECT_EQ(off[1], (Outcome{42, 6, 0}));
  EXPECT_EQ(off[3], (Outcome{-7, 201, 0}));
  EXPECT_EQ(off[5].status, -3);
  EXPECT_EQ(off[6].status, -4);
  EXPECT_EQ(off[7].status, -2);
  EXPECT_EQ(run(2, 1), off);
  EXPECT_EQ(D(1, 19), D(2, 19));
}

// Taking an empty integer does what its read and, for an empty word, its
// write do: the same words, high-water mark and use stamps; where it cannot
// (past the written data, the trace on) it does nothing.
TEST_F(WordWriteTest, TakingAnEmptyIntegerIsItsReadAndWriteInOne) {
  for (std::int64_t f = 1; f <= 2; ++f) {
    D(f, 15) = 200;
    std::int64_t ipt = 3;
    MAWI02(f, ipt, 2, std::vector<std::int64_t>{9, 0});
    ASSERT_EQ(E().IERR(), 0);
  }
  const std::int64_t before = E().useCounter;
  std::int64_t old = -1;
  ASSERT_TRUE(TakeEmptyInteger(1, 3, 55, old));
  EXPECT_EQ(old, 9);
  ASSERT_TRUE(TakeEmptyInteger(1, 4, 55, old));
  EXPECT_EQ(old, 0);
  const std::int64_t taken = E().useCounter - before;
  for (std::int64_t at : {3, 4}) {
    std::int64_t ipt = at;
    std::vector<std::int64_t> w(1);
    MARI02(2, ipt, 1, w);
    ipt = at;
    if (w[0] <= 0) MAWI02(2, ipt, 1, std::vector<std::int64_t>{55});
  }
  EXPECT_EQ(E().useCounter - before - taken, taken);
  EXPECT_EQ(taken, 3);
  for (std::int64_t f = 1; f <= 2; ++f) {
    std::int64_t ipt = 3;
    std::vector<std::int64_t> w(2);
    MARI02(f, ipt, 2, w);
    EXPECT_EQ(w, (std::vector<std::int64_t>{9, 55})) << f;
  }
  EXPECT_EQ(D(1, 19), D(2, 19));
  const std::int64_t stamps = E().useCounter;
  EXPECT_FALSE(TakeEmptyInteger(1, D(1, 19) + 1, 55, old));  // past the written data
  E().P(kParIPSWMD) = 1;
  EXPECT_FALSE(TakeEmptyInteger(1, 4, 55, old));
  E().P(kParIPSWMD) = 0;
  EXPECT_EQ(E().useCounter, stamps);
}

TEST_F(WordWriteTest, ProtectedAndClosedFiles) {
  D(1, 15) = -1000;
  std::int64_t ipt = 1;
  MAWS02(1, ipt, 1, std::vector<float>{1.0f});
  EXPECT_EQ(E().IERR(), -219);
  EXPECT_TRUE(Printed("     File is protected against writing. IFILE=   1"));
  E().IERR() = 0;
  MAWT02(1, ipt, 1, std::vector<std::int64_t>{1});
  EXPECT_EQ(E().IERR(), -219);
  E().IERR() = 0;
  // The integer write refuses a protected file as such too, not as a write
  // beyond the limit.
  MAWI02(1, ipt, 1, std::vector<std::int64_t>{1});
  EXPECT_EQ(E().IERR(), -219);
  E().IERR() = 0;
  D(1, 15) = 0;
  MAWT02(1, ipt, 1, std::vector<std::int64_t>{1});
  EXPECT_EQ(E().IERR(), -218);
  EXPECT_TRUE(Printed("     File is not open. IFILE   1"));
  EXPECT_EQ(D(1, 19), 0);  // nothing was written
}

TEST_F(WordWriteTest, ChainedSinglesAndTheIntegerLimit) {
  D(1, 15) = 100;
  D(1, 9) = 38;
  // Singles of engine words 99 to 102: two in file 1, two at 65 and 66 of file 2.
  std::int64_t ipt = 2 * 98 + 1;
  MAWS02(1, ipt, 8, std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 7, 8});
  ASSERT_EQ(E().IERR(), 0);
  EXPECT_EQ(D(1, 19), 100);
  EXPECT_EQ(D(2, 19), 66);
  EXPECT_EQ(EngineWord(2, 65), (std::int64_t{6} << 32) | 5);
  ipt = 99;
  MAWI02(1, ipt, 4, std::vector<std::int64_t>{1, 2, 3, 4});
  EXPECT_EQ(E().IERR(), -4);
  EXPECT_EQ(D(2, 19), 66);
}

TEST_F(WordWriteTest, NarrowingRefusesValuesOutsideFourBytes) {
  D(1, 13) = 1001;
  std::vector<std::int64_t> values(1024);
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = -static_cast<std::int64_t>(i) * 1000;
  std::int64_t ipt = 1;
  MAWI02(1, ipt, 1024, values);
  ASSERT_EQ(E().IERR(), 0);
  EXPECT_EQ(ipt, 1025);
  EXPECT_EQ(D(1, 19), 512);  // 1024 singles, two to an engine word
  std::vector<std::int64_t> back(1024);
  ipt = 1;
  MARI02(1, ipt, 1024, back);
  EXPECT_EQ(back, values);
  values.push_back(0);
  ipt = 1;
  MAWI02(1, ipt, 1025, values);
  EXPECT_EQ(E().IERR(), -9);
  E().IERR() = 0;
  ipt = 1025;
  MAWI02(1, ipt, 2, std::vector<std::int64_t>{1, std::int64_t{1} << 31});
  EXPECT_EQ(E().IERR(), -9);
  EXPECT_TRUE(Printed("     Unable to convert integer data."));
  EXPECT_EQ(D(1, 19), 512);  // nothing written
  EXPECT_EQ(ipt, 1025);
}

TEST_F(WordWriteTest, LargeTransferNoteAndDirectSectors) {
  std::int64_t one = 1;
  IDHS00("IPSWMD", one, 1);
  Take();
  std::vector<std::int64_t> many(10000, 3);
  std::int64_t ipt = 1;
  MAWI02(1, ipt, 10000, many);
  ASSERT_EQ(E().IERR(), 0);
  const std::vector<std::string> lines = Take();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "     Large MD transfer:  IFILE=   1  IPT=           1  NW=     10000");
  for (const std::string& l : lines) EXPECT_EQ(l.find("ENTERING MAWI02"), std::string::npos);
  std::int64_t zero = 0;
  IDHS00("IPSWMD", zero, 1);

  D(2, 14) = -64;  // direct, sectors of 64 words
  ipt = 65;
  MAWT02(2, ipt, 10, std::vector<double>(10, 2.5));
  ASSERT_EQ(E().IERR(), 0);
  EXPECT_GE(D(2, 19), 74);
  EXPECT_EQ(ipt, 129);
  std::vector<double> back(10);
  ipt = 65;
  MARD02(2, ipt, 10, back);
  EXPECT_EQ(back, std::vector<double>(10, 2.5));
}

}  // namespace
}  // namespace korvel::storagetest
