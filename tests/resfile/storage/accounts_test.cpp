// CD-arrays, allocation accounts, area allocation and release, the constant
// fill and the close, on an engine started with its master and CD files.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "foundation/text/chars.h"
#include "resfile/storage/lines.h"
#include "tests/resfile/storage/storage_fixture.h"

namespace korvel::storagetest {
namespace {

class AccountTest : public StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    Boot();
  }
  void Boot() {
    std::int64_t ncda = 10, nsf = 0, nwr = 0;
    const std::vector<std::int64_t> mnws(3, 1), units(3, 0), cd{81, 82};
    OPEN00(ncda, 3, nsf, nwr, {}, mnws, cd, units, {});
    ASSERT_EQ(E().IERR(), 0);
  }
  void Restart() {
    ResetStorageEngineState();
    E().P(kParIW) = kPrintUnit;
    Boot();
  }
  std::string Open(std::int64_t file, const std::string& name, const std::string& status, std::int64_t nws = 1,
                   std::int64_t unit = 7) {
    // The fixture works in the test's own folder: the name goes relative, so
    // that a long TMPDIR cannot overflow the 64 characters of the field.
    Chars<64> fname(name);
    Chars<8> st(status);
    MAOP02(file, nws, unit + file, fname.span(), st.span());
    return std::string(st.trimmed());
  }
  static std::int64_t Acc(std::int64_t file, std::int64_t k) { return ICDR00(10, 10 * file + k); }
  static void SetAcc(std::int64_t file, std::int64_t k, std::int64_t v) {
    std::int64_t ip = 10 * file + k;
    const std::vector<std::int64_t> w{v};
    NCDW01(10, ip, 1, w);
  }
  std::vector<std::int32_t> Singles(const std::string& name) {
    const std::vector<unsigned char> bytes = ReadBytes(Path(name));
    std::vector<std::int32_t> w(bytes.size() / 4);
    if (!w.empty()) std::memcpy(w.data(), bytes.data(), w.size() * 4);
    return w;
  }
  static std::int32_t Four(const char* c) {
    std::int32_t w = 0;
    std::memcpy(&w, c, 4);
    return w;
  }
};

TEST_F(AccountTest, SingleAndDoubleAreasFromAFreshFile) {
  ASSERT_EQ(Open(1, "a.vkb", "NEW"), "EMPTY");
  ASSERT_EQ(E().IERR(), 0);
  EXPECT_EQ(Acc(1, 1), 2);
  std::int64_t f = 1;
  EXPECT_EQ(IAMS03(f, 1), 2049);
  EXPECT_EQ(Acc(1, 5), 1026);
  EXPECT_EQ(IAMS03(f, 3), 2051);
  EXPECT_EQ(Acc(1, 5), 1028);
  ASSERT_EQ(Open(2, "b.vkb", "NEW"), "EMPTY");
  f = 2;
  EXPECT_EQ(IAMD03(f, 1), 1025);
  // The area at the top given back: the same address next time.
  f = 1;
  const std::int64_t top = IAMD03(f, 100);
  REMD03(1, top, 100);
  EXPECT_EQ(E().IERR(), 0);
  EXPECT_EQ(IAMD03(f, 100), top);
  // Released twice: a warning, the account unchanged.
  const std::int64_t mid = IAMS03(f, 10);
  IAMS03(f, 10);
  REMS03(1, mid, 10);
  EXPECT_EQ(E().IERR(), 0);
  EXPECT_EQ(Acc(1, 3), (mid - 1) / 2 + 1);
  REMS03(1, mid, 10);
  EXPECT_EQ(E().IERR(), 1);
  EXPECT_TRUE(Printed("     Attempt to release area that was not allocated."));
  // Served again from the current area.
  E().IERR() = 0;
  EXPECT_EQ(IAMS03(f, 10), mid);
  // Errors: bad arguments, protected file, no room.
  f = 1;
  EXPECT_EQ(IAMS03(f, 0), 0);
  EXPECT_EQ(E().IERR(), -2);
  E().IERR() = 0;
  f = 3;
  EXPECT_EQ(IAMS03(f, 1), 0);
  EXPECT_EQ(E().IERR(), -2);  // not open
  E().IERR() = 0;
  f = 1;
  EXPECT_EQ(IAMD03(f, Acc(1, 6)), 0);
  EXPECT_EQ(E().IERR(), -3);
  EXPECT_TRUE(Printed("     Allocation not possible or space not available in file    1"));
  // A negative flag on entry: nothing changes.
  E().IERR() = 0;
  const std::int64_t before = Acc(1, 5);
  E().IERR() = -3;
  f = -1;
  EXPECT_EQ(IAMS03(f, 1), 0);
  EXPECT_EQ(f, -1);
  E().IERR() = 0;
  EXPECT_EQ(Acc(1, 5), before);
}

TEST_F(AccountTest, NegativeFileSpillsAndWarnsOnce) {
  ASSERT_EQ(Open(1, "a.vkb", "NEW"), "EMPTY");
  SetAcc(1, 6, 1001);
  SetAcc(1, 7, 1);  // no reserved words, to use the low limit fully
  SetAcc(1, 5, 790);
  std::int64_t f = -1;
  // Eight tenths of the limit: an area may end at word 799, not beyond.
  EXPECT_EQ(IAMD03(f, 9), 790);
  EXPECT_EQ(f, 1);
  f = -1;
  EXPECT_EQ(IAMD03(f, 1), 799);
  f = -1;
  EXPECT_EQ(E().IERR(), 0);
  EXPECT_FALSE(Printed("   * WARNING from IAMD03 * "));
  // No following compatible file: taken at the full limit, with the warning.
  EXPECT_EQ(IAMD03(f, 1), 800);
  EXPECT_EQ(E().IERR(), 3);
  EXPECT_EQ(f, 1);
  EXPECT_TRUE(Printed("   * WARNING from IAMD03 * "));
  EXPECT_TRUE(Printed("     Remaining space in MD-file   -1 is small."));
  f = -1;
  EXPECT_EQ(IAMD03(f, 1), 801);
  EXPECT_EQ(E().IERR(), 3);
  int warnings = 0;
  for (const std::string& l : Lines()) warnings += l == "   * WARNING from IAMD03 * " ? 1 : 0;
  EXPECT_EQ(warnings, 1);
  // With a compatible following file the area comes from it.
  ASSERT_EQ(Open(2, "b.vkb", "NEW"), "EMPTY");
  f = -1;
  EXPECT_EQ(IAMD03(f, 1), 1025);
  EXPECT_EQ(f, 2);
  EXPECT_EQ(E().IERR(), 0);
}

}  // namespace
}  // namespace korvel::storagetest

namespace korvel::storagetest {
namespace {

TEST_F(AccountTest, IntegerAreasInBlocks) {
  ASSERT_EQ(Open(1, "a.vkb", "NEW", 1024), "EMPTY");
  ASSERT_EQ(E().IERR(), 0);
  ASSERT_EQ(NWSI02(1), 1024);
  std::int64_t f = 1;
  EXPECT_EQ(IAMI03(f, 1), 1025);
  EXPECT_EQ(Acc(1, 5), 1025 + 1024);
  EXPECT_EQ(IAMI03(f, 2049), 2049);
  EXPECT_EQ(Acc(1, 5), 2049 + 3072);
  // An internal range [2049, 8193) below IPLU 4097: taken from its high end.
  SetAcc(1, 3, 2049);
  SetAcc(1, 4, 8193);
  SetAcc(1, 7, 4097);
  EXPECT_EQ(IAMI03(f, 1), 7169);
  EXPECT_EQ(Acc(1, 4), 7169);
  // IPL1 5121 under IPLU 9217: the gap becomes the internal range, the old
  // one goes to the table.
  SetAcc(1, 5, 5121);
  SetAcc(1, 7, 9217);
  SetAcc(1, 3, 2049);
  SetAcc(1, 4, 3073);
  EXPECT_EQ(IAMI03(f, 1), 9217);
  EXPECT_EQ(Acc(1, 3), 5121);
  EXPECT_EQ(Acc(1, 4), 9217);
  EXPECT_EQ(Acc(1, 5), 9217 + 1024);
  const std::int64_t block = Acc(1, 8);
  EXPECT_EQ(ICDR00(10, block + 1), 1);
  EXPECT_EQ(ICDR00(10, block + 2), 2049);
  EXPECT_EQ(ICDR00(10, block + 3), 3073);
  // An address off a granule boundary is refused.
  REMI03(1, 2050, 1);
  EXPECT_EQ(E().IERR(), -2);
  EXPECT_TRUE(Printed("     DUMP OF ALLOCATION ACCOUNT OF FILE    1 IS ATTEMPTED"));
}

// The accounts of a fresh engine are written as one transfer each run; with
// the CD-array trace on they go in the engine's chunks of ten words, so the
// trace prints what it always printed, and the words are the same.
TEST_F(AccountTest, AccountsOpenedWithTheTraceOnHoldTheSameWordsAndPrintChunksOfTen) {
  const auto words = [] {
    std::vector<std::int64_t> w(1000);
    std::int64_t ip = 1;
    NCDR01(10, ip, static_cast<std::int64_t>(w.size()), w);
    return w;
  };
  const std::vector<std::int64_t> quiet = words();
  ASSERT_EQ(E().IERR(), 0);
  ResetStorageEngineState();
  E().P(kParIW) = kPrintUnit;
  E().P(kParIPSWCD) = 2;
  Take();
  Boot();
  std::size_t chunks = 0, longest = 0;
  for (const std::string& l : Take()) {
    if (l.rfind("     ENTERING NCDW01 : IA=  10", 0) != 0) continue;
    ++chunks;
    longest = std::max<std::size_t>(longest, std::stoul(l.substr(l.size() - 8)));
  }
  E().P(kParIPSWCD) = 0;
  EXPECT_GT(chunks, 100u);
  EXPECT_EQ(longest, 10u);
  EXPECT_EQ(words(), quiet);
}

TEST_F(AccountTest, CdArraysGrowInRecordsOf1021) {
  const std::int64_t a = 1021;
  std::vector<std::int64_t> v(2000);
  for (std::size_t k = 0; k < v.size(); ++k) v[k] = static_cast<std::int64_t>(k) * 7 + 1;
  std::int64_t ip = 1;
  NCDW01(3, ip, 2000, v);
  ASSERT_EQ(E().IERR(), 0);
  EXPECT_EQ(ip, 2001);
  const std::int64_t indi = E().cdIndex + 4 * 3;
  EXPECT_EQ(IWRB01(3, 1022, indi), 0);
  EXPECT_EQ(IWRB01(3, 1021, indi), 1020);
  std::vector<std::int64_t> back(2000);
  ip = 1;
  NCDR01(3, ip, 2000, back);
  EXPECT_EQ(back, v);
  EXPECT_EQ(ICDR00(3, 1500), v[1499]);
  ip = 2001;
  NCDR01(3, ip, 1, back);
  EXPECT_EQ(E().IERR(), -3);
  E().IERR() = 0;

  // Blocks 1 to 3 appear, linked, for JJ = 3a + 1.
  const std::int64_t before = E().cdBlocks;
  const std::int64_t ind4 = E().cdIndex + 4 * 4;
  EXPECT_EQ(IWRB01(4, 1, ind4), 0);
  EXPECT_EQ(IWRB01(4, 3 * a + 1, ind4), 0);
  EXPECT_EQ(E().cdBlocks, before + 4);
  const std::int64_t first = before * 1024 + 1;
  for (std::int64_t k = 1; k <= 3; ++k) {
    std::vector<std::int64_t> head(3);
    std::int64_t at = first + k * 1024;
    ASSERT_EQ(IBRD02(E().cdIndex, 3, head, at), 3);
    EXPECT_EQ(head,
              (std::vector<std::int64_t>{k * a + 1, first + (k - 1) * 1024, k == 3 ? 0 : first + (k + 1) * 1024}));
  }
  // A second directory block for JJ = a^2 + 1.
  const std::int64_t masters = E().masterBlocks;
  EXPECT_EQ(IWRB01(4, a * a + 1, ind4), 0);
  EXPECT_EQ(E().masterBlocks, masters + 1);
  std::vector<std::int64_t> dir(2);
  std::int64_t at = masters * 1024 + 1;
  ASSERT_EQ(IBRD02(E().masterIndex, 2, dir, at), 2);
  EXPECT_EQ(dir[1], 3 * 1024 + 1);

  // CDAC01 in runs of 300, 300 and 50.
  E().P(kParIPSWCD) = 2;
  ip = 1;
  Take();
  CDAC01(5, ip, 650, -4);
  E().P(kParIPSWCD) = 0;
  std::vector<std::string> runs;
  for (const std::string& l : Take()) {
    if (l.rfind("     ENTERING NCDW01", 0) == 0) runs.push_back(l.substr(l.size() - 8));
  }
  EXPECT_EQ(runs, (std::vector<std::string>{"     300", "     300", "      50"}));
  EXPECT_EQ(ICDR00(5, 650), -4);
  // Allocation within a CD-array.
  EXPECT_EQ(IACD03(6, 0), 1);
  EXPECT_EQ(IACD03(6, 10), 1);
  EXPECT_EQ(IACD03(6, 5), 11);
  RECD03(6, 1, 10);  // not the last area: nothing changes
  EXPECT_EQ(IACD03(6, 0), 16);
  RECD03(6, 11, 5);
  EXPECT_EQ(IACD03(6, 0), 11);
}

}  // namespace
}  // namespace korvel::storagetest

namespace korvel::storagetest {
namespace {

// A run of allocations, releases and writes of integer words on MD-file 1,
// mirrored in a model of the areas in use and their words.
struct Workload {
  std::map<std::int64_t, std::vector<std::int64_t>> live;  // address -> words
  std::int64_t top = 0;

  // False when the engine reported an error (the run stops there).
  bool Run(std::uint32_t seed, int steps) {
    std::mt19937 rng(seed);
    for (int s = 0; s < steps; ++s) {
      const int op = static_cast<int>(rng() % 10);
      if (op < 4 || live.empty()) {
        const std::int64_t n = 1 + static_cast<std::int64_t>(rng() % (rng() % 4 == 0 ? 5000 : 300));
        std::int64_t f = 1;
        const std::int64_t at = IAMD03(f, n);
        if (EngineState().IERR() < 0) return false;
        for (const auto& [a, w] : live) {
          if (at < a + static_cast<std::int64_t>(w.size()) && a < at + n) ADD_FAILURE() << "overlap at " << at;
        }
        std::vector<std::int64_t> words(static_cast<std::size_t>(n));
        for (auto& w : words) w = static_cast<std::int64_t>(rng()) * 977 - 5;
        std::int64_t ip = at;
        MAWI02(1, ip, n, words);
        if (EngineState().IERR() < 0) return false;
        live[at] = std::move(words);
      } else if (op < 6) {
        auto it = std::next(live.begin(), static_cast<std::ptrdiff_t>(rng() % live.size()));
        REMD03(1, it->first, static_cast<std::int64_t>(it->second.size()));
        if (EngineState().IERR() != 0) return false;
        live.erase(it);
      } else {
        auto it = std::next(live.begin(), static_cast<std::ptrdiff_t>(rng() % live.size()));
        std::vector<std::int64_t>& w = it->second;
        const std::size_t from = rng() % w.size();
        const std::size_t count = 1 + rng() % (w.size() - from);
        for (std::size_t k = from; k < from + count; ++k) w[k] = static_cast<std::int64_t>(rng());
        std::int64_t ip = it->first + static_cast<std::int64_t>(from);
        MAWI02(1, ip, static_cast<std::int64_t>(count), std::span<const std::int64_t>(w).subspan(from, count));
        if (EngineState().IERR() < 0) return false;
      }
    }
    return true;
  }
  // True when the file holds every live area's words.
  bool Holds() const {
    for (const auto& [a, w] : live) {
      std::vector<std::int64_t> back(w.size());
      std::int64_t ip = a;
      MARI02(1, ip, static_cast<std::int64_t>(w.size()), back);
      if (EngineState().IERR() != 0 || back != w) return false;
    }
    return true;
  }
};

TEST_F(AccountTest, WriteCloseReopenKeepsDataAndAccount) {
  ASSERT_EQ(Open(1, "r.vkb", "NEW"), "EMPTY");
  Workload w;
  ASSERT_TRUE(w.Run(20261215u, 400));
  const std::int64_t ipl1 = Acc(1, 5);
  const std::int64_t hw = E().Pk(19, kPkHighWater);
  MACL02(std::int64_t{1} << 32);
  ASSERT_EQ(E().IERR(), 0);
  Take();
  HCHK02();
  const std::int64_t nh = E().W(E().H(kHdICP) + 10);
  EXPECT_TRUE(Printed(EngineLine("     Unused entries    ").I(nh, 6).str()));
  EXPECT_TRUE(Printed(EngineLine("     Free Buffers      ").I(E().H(kHdNBUF), 6).str()));
  Restart();
  ASSERT_EQ(Open(1, "r.vkb", "OLD"), "OLD");
  ASSERT_EQ(E().IERR(), 0);
  EXPECT_EQ(E().Pk(19, kPkHighWater), hw);
  EXPECT_EQ(Acc(1, 1), 2);
  EXPECT_EQ(Acc(1, 5), ipl1);
  EXPECT_TRUE(w.Holds());
  // Allocation goes on above what is in use.
  ASSERT_TRUE(w.Run(7u, 100));
  EXPECT_TRUE(w.Holds());
  // Closing twice: the second close warns.
  MACL02(1);
  EXPECT_EQ(E().IERR(), 0);
  MACL02(1);
  EXPECT_EQ(E().IERR(), 209);
  EXPECT_TRUE(PrintedPart(" IS NOT OPEN."));
  MACL02(-1);
  EXPECT_EQ(E().IERR(), -201);
}

TEST_F(AccountTest, EarlierErrorStillFlushesAndIsReported) {
  ASSERT_EQ(Open(1, "e.vkb", "NEW"), "EMPTY");
  Workload w;
  ASSERT_TRUE(w.Run(99u, 60));
  E().IERR() = -5;  // left by some earlier, unrelated call
  MACL02(0);
  EXPECT_EQ(E().IERR(), -5);
  Restart();
  ASSERT_EQ(Open(1, "e.vkb", "OLD"), "OLD");
  EXPECT_TRUE(w.Holds());
}

TEST_F(AccountTest, FailedWriteAtEveryPositionIsReported) {
  // Writes of the print file count too; a fault there loses a line, not
  // data. Every run that reports success must have the data on the file.
  int reported = 0, succeeded = 0;
  for (int n = 1; n <= 200; ++n) {
    Restart();
    platform::RawFailNthWrite(n, 5);
    Workload w;
    std::int64_t nws = 1;
    Chars<64> fname("f.vkb");
    Chars<8> st("NEW");
    MAOP02(1, nws, 8, fname.span(), st.span());
    const bool ran = E().IERR() >= 0 && w.Run(4242u, 40);
    MACL02(0);
    const std::int64_t flag = E().IERR();
    platform::RawFaultsReset();
    if (flag < 0) {
      ++reported;
      continue;
    }
    ++succeeded;
    ASSERT_TRUE(ran) << "write " << n;
    Restart();
    ASSERT_EQ(Open(1, "f.vkb", "OLD"), "OLD") << "write " << n;
    ASSERT_TRUE(w.Holds()) << "write " << n;
  }
  EXPECT_GT(reported, 5);
  EXPECT_GT(succeeded, 0);
}

}  // namespace
}  // namespace korvel::storagetest

namespace korvel::storagetest {
namespace {

// A file of 32-bit integers (format 1001) with a kept account, by hand.
std::vector<unsigned char> OldNarrowFile() {
  auto four = [](const char* c) {
    std::int32_t w = 0;
    std::memcpy(&w, c, 4);
    return w;
  };
  std::vector<std::int32_t> w{2051,
                              four("GRAM"),
                              four("EK  "),
                              5,
                              4000,
                              1,
                              1,
                              0,
                              2051,
                              four("ALLO"),
                              four("CATE"),
                              11,
                              2,
                              13,
                              3,
                              9,
                              2049,
                              4001,
                              2049,
                              0,
                              0,
                              0,
                              2051,
                              four("IEND"),
                              four("    "),
                              5,
                              0,
                              0,
                              0,
                              0};
  w.resize(2048, 0);
  std::vector<unsigned char> bytes(w.size() * 4);
  std::memcpy(bytes.data(), w.data(), bytes.size());
  return bytes;
}

TEST_F(AccountTest, OldNarrowAccountIsConverted) {
  WriteBytes(Path("n.vkb"), OldNarrowFile());
  ASSERT_EQ(Open(1, "n.vkb", "OLD"), "OLD");
  ASSERT_EQ(E().IERR(), 0);
  EXPECT_EQ(E().Pk(19, kPkFormat), 1001);
  EXPECT_EQ(Acc(1, 1), 2);
  EXPECT_EQ(Acc(1, 3), 2);
  EXPECT_EQ(Acc(1, 4), 5);
  EXPECT_EQ(Acc(1, 5), 1025);
  EXPECT_EQ(Acc(1, 7), 1025);
  EXPECT_EQ(Acc(1, 6), 2001);
  EXPECT_GT(Acc(1, 8), 0);
  EXPECT_EQ(E().Pk(19, kPkLimit), 2000);
  MACL02(1);
  ASSERT_EQ(E().IERR(), 0);

  ASSERT_EQ(Open(1, "n.vkb", "READ"), "READ");
  ASSERT_EQ(E().IERR(), 0);
  EXPECT_EQ(Acc(1, 1), 3);
  EXPECT_EQ(Acc(1, 3), 3);
  EXPECT_EQ(Acc(1, 6), 4001);
  EXPECT_EQ(Acc(1, 8), 0);
  EXPECT_EQ(E().Pk(19, kPkLimit), -4000);
  std::int64_t f = 1;
  EXPECT_EQ(IAMS03(f, 1), 0);
  EXPECT_EQ(E().IERR(), -319);
  EXPECT_TRUE(Printed("     File is protected against writing. IFILE=    1"));
}

// A file open for reading only refuses every area and every release with
// the write-protection codes, account or no account, and its account (when
// it has one) stays as it was.
TEST_F(AccountTest, ReadOnlyFilesTakeNoAreaAndGiveNoneBack) {
  ASSERT_EQ(Open(1, "acc.vkb", "NEW"), "EMPTY");
  ASSERT_EQ(Open(2, "bare.vkb", "NEW", 1, -20), "EMPTY");  // no unit for an account
  MACL02(0);
  ASSERT_EQ(E().IERR(), 0);
  Restart();
  ASSERT_EQ(Open(1, "acc.vkb", "READ"), "READ");
  ASSERT_EQ(Open(2, "bare.vkb", "READ"), "READ");
  ASSERT_EQ(E().IERR(), 0);
  ASSERT_EQ(Acc(1, 1), 3);
  ASSERT_EQ(Acc(2, 1), 0);
  for (std::int64_t file : {1, 2}) {
    SCOPED_TRACE(file);
    const std::int64_t top = Acc(file, 5);
    for (auto allocate : {&IAMS03, &IAMD03, &IAMI03}) {
      std::int64_t f = file;
      EXPECT_EQ(allocate(f, 10), 0);
      EXPECT_EQ(E().IERR(), -319);
      E().IERR() = 0;
    }
    for (auto release : {&REMS03, &REMD03, &REMI03}) {
      release(file, 1025, 10);
      EXPECT_EQ(E().IERR(), -219);
      E().IERR() = 0;
    }
    std::int64_t ip = 1025;
    MDCI02(file, ip, 5000, 0);
    EXPECT_EQ(E().IERR(), -219);
    E().IERR() = 0;
    EXPECT_EQ(Acc(file, 5), top);
  }
  EXPECT_TRUE(Printed("     File is protected against writing. IFILE=    2"));
}

TEST_F(AccountTest, NewFileHeaderHoldsTheAccount) {
  ASSERT_EQ(Open(1, "h.vkb", "NEW"), "EMPTY");
  std::int64_t f = 1;
  const std::int64_t at = IAMD03(f, 3000);
  const std::vector<std::int64_t> words(3000, 11);
  std::int64_t ip = at;
  MAWI02(1, ip, 3000, words);
  MACL02(0);
  ASSERT_EQ(E().IERR(), 0);
  const std::vector<std::int32_t> w = Singles("h.vkb");
  // GRAMEK (10), FILENAME key (3) + L and name, then ALLOCATE.
  ASSERT_GT(w.size(), 13u);
  std::size_t k = 13 + static_cast<std::size_t>(w[13]);
  ASSERT_LT(k + 30, w.size());
  EXPECT_EQ(w[k], 2051);
  EXPECT_EQ(w[k + 1], Four("ALLO"));
  EXPECT_EQ(w[k + 2], Four("CATE"));
  EXPECT_EQ(w[k + 3], 21);
  EXPECT_EQ(w[k + 4], 2);                                 // kind
  EXPECT_EQ(w[k + 6], static_cast<std::int32_t>(k + 5));  // ISAV: the first account word
  EXPECT_EQ(w[k + 12], 1025 + 3000);                      // IPL1 as the close left it
  EXPECT_EQ(w[k + 16], 1025);                             // IPLU
  EXPECT_EQ(w[k + 24], 2051);
  EXPECT_EQ(w[k + 25], Four("IEND"));
  // The length: the 64-bit high-water word of the GRAMEK packet.
  EXPECT_EQ(w[7], 1024 + 3000);
}

TEST_F(AccountTest, FillWithAConstant) {
  ASSERT_EQ(Open(1, "c.vkb", "NEW"), "EMPTY");
  std::int64_t f = 1;
  const std::int64_t at = IAMI03(f, 2500);
  std::int64_t ip = at;
  MDCI02(1, ip, 2500, -3);
  ASSERT_EQ(E().IERR(), 0);
  EXPECT_EQ(ip, at + 2500);
  std::vector<std::int64_t> back(2500);
  ip = at;
  MARI02(1, ip, 2500, back);
  EXPECT_EQ(back, std::vector<std::int64_t>(2500, -3));
  ip = at;
  MDCI02(1, ip, 0, 5);
  EXPECT_EQ(ip, at);
  // A run longer than ten work areas goes through the work area, whose
  // contents are kept.
  std::int64_t nwork = 1000;
  IDHS00("NWORK", nwork, 1);
  std::span<std::int64_t> work = EngineRealWorkArea();
  ASSERT_EQ(work.size(), 1000u);
  for (std::size_t k = 0; k < work.size(); ++k) work[k] = static_cast<std::int64_t>(k) * 3 + 1;
  const std::vector<std::int64_t> saved(work.begin(), work.end());
  const std::int64_t at2 = IAMI03(f, 10001);
  ip = at2;
  MDCI02(1, ip, 10001, 9);
  ASSERT_EQ(E().IERR(), 0);
  EXPECT_EQ(ip, at2 + 10001);
  EXPECT_EQ(std::vector<std::int64_t>(work.begin(), work.end()), saved);
  std::vector<std::int64_t> long_back(10001);
  ip = at2;
  MARI02(1, ip, 10001, long_back);
  EXPECT_EQ(long_back, std::vector<std::int64_t>(10001, 9));
  ip = 1;
  MDCI02(7, ip, 10, 0);
  EXPECT_EQ(E().IERR(), -1);
  EXPECT_TRUE(Printed(" *** ERROR RETURN FROM MDCI02 ***"));
}

}  // namespace
}  // namespace korvel::storagetest
