// Heap blocks addressed as word or byte indexes relative to a caller's array.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "foundation/memory/memory.h"
#include "foundation/text/chars.h"

namespace korvel {
namespace {

constexpr std::int64_t kHuge = std::numeric_limits<std::int64_t>::max();

TEST(WordBlocks, AllocateUseAndFree) {
  std::int32_t base[4] = {};
  for (std::int64_t n : {0, 1, 1000}) {
    std::ptrdiff_t index = 0;
    DYNALW(n, base, index);
    ASSERT_NE(index, 0) << n;  // a request of 0 words succeeds too
    std::int32_t* words = DynWords(base, index);
    for (std::int64_t i = 0; i < n; ++i) words[i] = static_cast<std::int32_t>(i * 3);
    for (std::int64_t i = 0; i < n; ++i) ASSERT_EQ(words[i], i * 3);
    DYNFRW(base, index);
    EXPECT_EQ(index, 0);
  }
}

TEST(WordBlocks, IndexIsRelativeToTheBase) {
  std::int32_t first[8] = {};
  std::ptrdiff_t index = 0;
  DYNALW(10, first, index);
  ASSERT_NE(index, 0);
  // The same block seen from another word of the caller's array is a fixed
  // number of words further away.
  const std::int32_t* other = &first[5];
  const std::ptrdiff_t fromOther = index - 5;
  EXPECT_EQ(DynWords(other, fromOther), DynWords(first, index));
  DYNFRW(first, index);
}

TEST(WordBlocks, FailedRequestsGiveIndexZero) {
  std::int32_t base[1] = {};
  // kHuge words do not fit in the address space: refused before any allocation.
  for (std::int64_t n : {std::int64_t{-1}, kHuge}) {
    std::ptrdiff_t index = 123;
    DYNALW(n, base, index);
    EXPECT_EQ(index, 0) << n;
  }
}

TEST(WordBlocks, ResizeKeepsContentsAndMayMove) {
  std::int32_t base[1] = {};
  std::ptrdiff_t index = 0;
  int istat = -1;
  DYNREW(4, 0, base, index, istat);  // index 0: a new block
  ASSERT_EQ(istat, 0);
  ASSERT_NE(index, 0);
  for (int i = 0; i < 4; ++i) DynWords(base, index)[i] = 10 + i;

  DYNREW(100000, 4, base, index, istat);
  ASSERT_EQ(istat, 0);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(DynWords(base, index)[i], 10 + i);

  DYNREW(2, 100000, base, index, istat);
  ASSERT_EQ(istat, 0);
  EXPECT_EQ(DynWords(base, index)[1], 11);

  // Failure: status 9999, the old block is still there with its contents.
  const std::ptrdiff_t kept = index;
  DYNREW(kHuge, 2, base, index, istat);
  EXPECT_EQ(istat, 9999);
  EXPECT_EQ(index, kept);
  EXPECT_EQ(DynWords(base, index)[0], 10);

  // N of 0 frees.
  DYNREW(0, 2, base, index, istat);
  EXPECT_EQ(index, 0);
  EXPECT_EQ(istat, 0);
}

TEST(WordBlocks, FreedIndexAllocatesAfresh) {
  std::int32_t base[1] = {};
  std::ptrdiff_t index = 0;
  int istat = -1;
  DYNALW(3, base, index);
  DYNFRW(base, index);
  ASSERT_EQ(index, 0);
  DYNFRW(base, index);  // freeing no block is harmless
  DYNREW(3, 0, base, index, istat);
  EXPECT_EQ(istat, 0);
  EXPECT_NE(index, 0);
  DYNFRW(base, index);
}

TEST(ByteBlocks, IndexFromAnyByteBase) {
  char bytes[3] = {};
  // A byte base needs no alignment: indexes from neighbouring bytes differ by one.
  std::ptrdiff_t index = 0;
  DYNALB(5, bytes + 1, index);
  ASSERT_NE(index, 0);
  EXPECT_EQ(DynBytes(bytes, index + 1), DynBytes(bytes + 1, index));
  for (int i = 0; i < 5; ++i) DynBytes(bytes + 1, index)[i] = static_cast<unsigned char>(i);
  EXPECT_EQ(DynBytes(bytes + 1, index)[4], 4);
  DYNFRB(bytes + 1, index);
  EXPECT_EQ(index, 0);

  DYNALB(0, bytes, index);
  EXPECT_NE(index, 0);
  DYNFRB(bytes, index);
  DYNALB(-1, bytes, index);
  EXPECT_EQ(index, 0);
}

TEST(MemoryModule, VersionTexts) {
  Chars<20> p, v, i, d;
  Chars<255> s;
  Chars<100> r;
  VERSION_13(p, s, v, i, r, d);
  EXPECT_EQ(p.view(), Chars<20>("RUXLIB").view());
  EXPECT_EQ(v.str(), "2.1-04");
  EXPECT_EQ(d.str(), "13-APR-2011");
  EXPECT_EQ(s.str(), "");
  EXPECT_EQ(i.str(), "");
  EXPECT_EQ(r.str(), "");
}

}  // namespace
}  // namespace korvel
