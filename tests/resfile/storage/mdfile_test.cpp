// The MD-file open: the control information of a new file, byte for byte,
// and what an existing file's control information gives.
#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "foundation/text/chars.h"
#include "resfile/storage/pool.h"
#include "tests/resfile/storage/storage_fixture.h"

namespace korvel::storagetest {
namespace {

class MdFileTest : public StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    Boot();
  }
  void Boot() {
    std::int64_t ncda = 0, nmdf = 2, nsf = 0, nwr = 0;
    const std::vector<std::int64_t> mnws(2, 1), units(2, 0);
    OPEN00(ncda, nmdf, nsf, nwr, {}, mnws, {}, units, {});
    ASSERT_EQ(E().IERR(), 0);
  }
  // A fresh program run: the pool written back, everything closed.
  void Restart() {
    MACL02(0);
    ASSERT_GE(E().IERR(), 0);
    ResetStorageEngineState();
    E().P(kParIW) = kPrintUnit;
    Boot();
  }
  std::string Open(const std::string& name, const std::string& status, std::int64_t nws = 1) {
    // The fixture works in the test's own folder: the name goes relative, so
    // that a long TMPDIR cannot overflow the 64 characters of the field.
    Chars<64> fname(name);
    Chars<8> st(status);
    MAOP02(1, nws, -7, fname.span(), st.span());
    return std::string(st.trimmed());
  }
  std::vector<std::uint32_t> Singles(const std::string& name) {
    const std::vector<unsigned char> bytes = ReadBytes(Path(name));
    std::vector<std::uint32_t> w(bytes.size() / 4);
    if (!w.empty()) std::memcpy(w.data(), bytes.data(), w.size() * 4);
    return w;
  }
  static std::uint32_t Four(const char* c) {
    std::uint32_t w = 0;
    std::memcpy(&w, c, 4);
    return w;
  }
  std::int64_t& D(std::int64_t d) { return E().Pk(19, DescriptorOffset(d)); }
};

TEST_F(MdFileTest, NewFileControlInformation) {
  EXPECT_EQ(Open("plate.vkb", "NEW"), "EMPTY");
  ASSERT_EQ(E().IERR(), 0);
  EXPECT_EQ(D(13), 2001);
  EXPECT_EQ(D(14), 1);
  EXPECT_EQ(D(16), 1);
  ASSERT_GE(WriteBackModifiedBuffers(19), 0);  // the bytes as written, before the close records the length
  const std::vector<std::uint32_t> w = Singles("plate.vkb");
  const std::string name = std::string("plate.vkb") + std::string(64 - 9, ' ');
  std::vector<std::uint32_t> expected{2051, Four("GRAM"), Four("EK  "), 7,           0, 1, 2, 0, 0,
                                      0,    2051,         Four("FILE"), Four("NAME")};
  // FILENAME: L = NWF + 1, then the name's text record (64 characters: 17 words).
  expected.push_back(18);
  expected.push_back(17 + 256 * 64);
  for (std::size_t i = 0; i < 64; i += 4) expected.push_back(Four(name.c_str() + i));
  for (std::uint32_t v : {2051u, Four("IEND"), Four("    "), 5u, 0u, 0u, 0u, 0u}) expected.push_back(v);
  ASSERT_GE(w.size(), expected.size());
  EXPECT_EQ(std::vector<std::uint32_t>(w.begin(), w.begin() + static_cast<std::ptrdiff_t>(expected.size())), expected);
}

TEST_F(MdFileTest, ReopenedOldIsEmptyAndNewKeepsABackup) {
  ASSERT_EQ(Open("plate.vkb", "NEW"), "EMPTY");
  Restart();
  EXPECT_EQ(Open("plate.vkb", "OLD"), "EMPTY");
  EXPECT_EQ(E().IERR(), 0);
  Restart();
  EXPECT_EQ(Open("plate.vkb", "NEW"), "EMPTY");
  EXPECT_TRUE(fs::exists(Path("plate.vkb.bak")));
  // A file already open is refused.
  std::int64_t nws = 1;
  Chars<64> fname("plate.vkb");
  Chars<8> st("OLD");
  D(19) = 5;
  MAOP02(1, nws, -7, fname.span(), st.span());
  EXPECT_EQ(E().IERR(), -208);
}

TEST_F(MdFileTest, ReadOnlyFilesRefuseWrites) {
  ASSERT_EQ(Open("plate.vkb", "NEW"), "EMPTY");
  Restart();
  Open("plate.vkb", "READ");
  ASSERT_EQ(E().IERR(), 0);
  EXPECT_LT(D(15), 0);
  std::int64_t ipt = 1;
  MAWS02(1, ipt, 1, std::vector<float>{1.0f});
  EXPECT_EQ(E().IERR(), -219);
  E().IERR() = 0;
  MAWI02(1, ipt, 1, std::vector<std::int64_t>{1});
  EXPECT_EQ(E().IERR(), -219);
}

TEST_F(MdFileTest, ResultsPacketMarksAResultsFile) {
  // GRAMEK, a RESULTS packet of L = 2, then IEND.
  std::vector<std::uint32_t> w{
      2051, Four("GRAM"), Four("EK  "), 7, 0, 1, 2, 2000, 0, 0, 2051, Four("RESU"), Four("LTS "), 2, 0,
      2051, Four("IEND"), Four("    "), 5, 0, 0, 0, 0};
  std::vector<unsigned char> bytes(8 * 1024 * 2, 0);
  std::memcpy(bytes.data(), w.data(), w.size() * 4);
  WriteBytes(Path("deck.vkb"), bytes);
  EXPECT_EQ(Open("deck.vkb", "OLD"), "RESULTS");
  EXPECT_EQ(E().IERR(), 0);
  EXPECT_EQ(D(19), 2000);
  EXPECT_EQ(D(13), 2001);
}

TEST_F(MdFileTest, RawAndAnyFiles) {
  std::int64_t nws = -1024;
  Chars<64> fname("raw.bin");
  Chars<8> st("UNKNOWN");
  MAOP02(1, nws, -7, fname.span(), st.span());
  ASSERT_EQ(E().IERR(), 0);
  EXPECT_EQ(nws, -1024);
  EXPECT_EQ(D(14), -1024);
  EXPECT_EQ(fs::file_size(Path("raw.bin")), 0u);  // no control information

  nws = 1;
  Chars<64> other("any.bin");
  Chars<8> any("ANY");
  MAOP02(2, nws, -8, other.span(), any.span());
  ASSERT_EQ(E().IERR(), 0);
  EXPECT_EQ(E().Pk(38, DescriptorOffset(19)), 0);

  Chars<8> bad("OLD");
  nws = 0;
  MAOP02(3, nws, -9, other.span(), bad.span());
  EXPECT_EQ(E().IERR(), -202);
}

// A file whose control information ends in an "EXTEND" packet: its words
// go up to 2000, the chain continues in "ext.vkb" after that file's first
// block. Engine word A of the chain holds the value A.
class ExtendTest : public MdFileTest {
 protected:
  static constexpr std::int64_t kLimit = 2000;

  void SetUp() override {
    MdFileTest::SetUp();
    std::vector<std::uint32_t> base{2051,
                                    Four("GRAM"),
                                    Four("EK  "),
                                    7,
                                    0,
                                    1,
                                    2,
                                    kLimit,
                                    0,
                                    0,
                                    2051,
                                    Four("EXTE"),
                                    Four("ND  "),
                                    8,
                                    kLimit,
                                    0,
                                    0,
                                    0,
                                    3 + 256 * 7,
                                    Four("ext."),
                                    Four("vkb "),
                                    2051,
                                    Four("IEND"),
                                    Four("    "),
                                    5,
                                    0,
                                    0,
                                    0,
                                    0};
    WriteFile("deck.vkb", base, 1025, kLimit);
    std::vector<std::uint32_t> extension{2051, Four("GRAM"), Four("EK  "), 7, 0, 1, 2, 1524, 0, 0,
                                         2051, Four("IEND"), Four("    "), 5, 0, 0, 0, 0};
    WriteFile("ext.vkb", extension, kLimit + 1, kLimit + 500);
  }
  // Control information, then from engine word 1025 on the values first to last.
  void WriteFile(const std::string& name, const std::vector<std::uint32_t>& control, std::int64_t first,
                 std::int64_t last) {
    std::vector<std::int64_t> words(static_cast<std::size_t>(1024 + last - first + 1), 0);
    std::memcpy(words.data(), control.data(), control.size() * 4);
    for (std::int64_t v = first; v <= last; ++v) words[static_cast<std::size_t>(1024 + v - first)] = v;
    std::vector<unsigned char> bytes(words.size() * 8);
    std::memcpy(bytes.data(), words.data(), bytes.size());
    WriteBytes(Path(name), bytes);
  }
  // MAOP02 of deck.vkb as MD-file 1; the status and the name it gives back.
  std::pair<std::string, std::string> OpenDeck(const std::string& status) {
    std::int64_t nws = 1;
    Chars<80> fname("deck.vkb");
    Chars<8> st(status);
    MAOP02(1, nws, -7, fname.span(), st.span());
    return {std::string(st.trimmed()), std::string(fname.trimmed())};
  }
  std::int64_t& D2(std::int64_t d) { return E().Pk(38, DescriptorOffset(d)); }
};

TEST_F(ExtendTest, ReadsOnInTheExtensionFile) {
  ASSERT_EQ(ReserveExtensionFile(1, 2, -8), 0);
  EXPECT_EQ(D(9), -38);
  EXPECT_EQ(OpenDeck("OLD"), (std::pair<std::string, std::string>{"EXTEND", "ext.vkb"}));
  ASSERT_EQ(E().IERR(), 0);
  EXPECT_EQ(D(9), 38);  // the extension is open
  EXPECT_EQ(D(15), kLimit);
  EXPECT_EQ(D(19), kLimit);
  EXPECT_EQ(D2(16), 20);
  EXPECT_EQ(D2(19), 1524);
  EXPECT_GT(D2(15), 0);
  // A run across the end of the first file goes on after the extension's first block.
  std::vector<std::int64_t> ints(4);
  std::int64_t ipt = kLimit - 1;
  MARI02(1, ipt, 4, ints);
  ASSERT_EQ(E().IERR(), 0);
  EXPECT_EQ(ints, (std::vector<std::int64_t>{1999, 2000, 2001, 2002}));
  // Beyond what the extension holds there is nothing to read.
  ipt = kLimit + 500;
  MARI02(1, ipt, 2, ints);
  EXPECT_EQ(E().IERR(), -3);
  E().IERR() = 0;
  // The close closes the chain and keeps the reservation for the next open.
  MACL02(1);
  EXPECT_GE(E().IERR(), 0);
  EXPECT_EQ(D(9), -38);
  EXPECT_EQ(D2(15), 0);
}

// The reads that leave their words where the engine reads them give what
// the copying reads give: the same words, address after, flag and lines,
// traced or not, within the file, across into the extension, from the
// second single of an engine word, one word, and past the written data.
TEST_F(ExtendTest, ReadsInPlaceGiveWhatTheCopyingReadsGive) {
  ASSERT_EQ(ReserveExtensionFile(1, 2, -8), 0);
  ASSERT_EQ(OpenDeck("OLD").first, "EXTEND");
  ASSERT_EQ(E().IERR(), 0);
  struct Case {
    std::int64_t ipt, nw;
  };
  const std::vector<Case> integers{{1100, 7}, {kLimit - 1, 4}, {1500, 1}, {kLimit + 500, 2}};
  const std::vector<Case> singles{{2 * 1100 - 1, 9}, {2 * 1100, 9}, {2 * kLimit - 3, 8}, {2 * (kLimit + 500), 3}};
  for (const std::int64_t trace : {0, 1}) {
    E().P(kParIPSWMD) = trace;
    for (const Case& c : integers) {
      SCOPED_TRACE("integers from " + std::to_string(c.ipt) + ", trace " + std::to_string(trace));
      std::vector<std::int64_t> copied(static_cast<std::size_t>(c.nw), -1), direct(copied);
      Take();
      // The trace heads every 25th line: both reads start at the same count.
      const auto traced = E().traceLines;
      std::int64_t ipt = c.ipt;
      MARI02(1, ipt, c.nw, copied);
      const std::int64_t flag = E().IERR(), after = ipt;
      const std::vector<std::string> lines = Take();
      E().IERR() = 0;
      E().traceLines = traced;
      ipt = c.ipt;
      MARI02Direct(1, ipt, c.nw, direct);
      EXPECT_EQ(E().IERR(), flag);
      EXPECT_EQ(ipt, after);
      EXPECT_EQ(Take(), lines);
      if (flag == 0) {
        EXPECT_EQ(direct, copied);
      }
      E().IERR() = 0;
    }
    HeldSingles held;
    for (const Case& c : singles) {
      SCOPED_TRACE("singles from " + std::to_string(c.ipt) + ", trace " + std::to_string(trace));
      std::vector<std::int32_t> copied(static_cast<std::size_t>(c.nw), -1);
      Take();
      // The trace heads every 25th line: both reads start at the same count.
      const auto traced = E().traceLines;
      std::int64_t ipt = c.ipt;
      MARS02(1, ipt, c.nw, std::span<std::int32_t>(copied));
      const std::int64_t flag = E().IERR(), after = ipt;
      const std::vector<std::string> lines = Take();
      E().IERR() = 0;
      E().traceLines = traced;
      ipt = c.ipt;
      const std::span<const float> words = MARS02Held(1, ipt, c.nw, held);
      EXPECT_EQ(E().IERR(), flag);
      EXPECT_EQ(ipt, after);
      EXPECT_EQ(Take(), lines);
      EXPECT_EQ(words.size(), flag == 0 ? copied.size() : 0u);
      for (std::size_t k = 0; k < words.size() && k < copied.size(); ++k)
        EXPECT_EQ(std::bit_cast<std::int32_t>(words[k]), copied[k]) << "single " << k;
      E().IERR() = 0;
    }
  }
  E().P(kParIPSWMD) = 0;
  MACL02(1);
  EXPECT_GE(E().IERR(), 0);
}

TEST_F(ExtendTest, AReadOnlyFileHasAReadOnlyExtension) {
  ASSERT_EQ(ReserveExtensionFile(1, 2, -8), 0);
  EXPECT_EQ(OpenDeck("READ").first, "EXTEND");
  ASSERT_EQ(E().IERR(), 0);
  EXPECT_EQ(D(15), -kLimit);
  EXPECT_LT(D2(15), 0);
  std::vector<double> values(1);
  std::int64_t ipt = kLimit + 3;
  MARD02(1, ipt, 1, values);
  ASSERT_EQ(E().IERR(), 0);
  std::int64_t word = 0;
  std::memcpy(&word, values.data(), 8);
  EXPECT_EQ(word, kLimit + 3);
}

TEST_F(ExtendTest, WithoutAReservedDescriptorTheOpenFails) {
  const auto [status, name] = OpenDeck("OLD");
  EXPECT_EQ(E().IERR(), -7);
  EXPECT_EQ(name, "ext.vkb");
  EXPECT_TRUE(Printed("     Extension file control packet not defined."));
  EXPECT_TRUE(Printed("     Unable to open Extension file:ext.vkb"));
  EXPECT_TRUE(Printed(" *** ERROR RETURN FROM MAOP02 ***"));
  // A reservation names another, closed MD-file.
  E().IERR() = 0;
  EXPECT_EQ(ReserveExtensionFile(1, 1, 8), -202);
  EXPECT_EQ(ReserveExtensionFile(1, 3, 8), -202);
  D2(15) = 5;
  EXPECT_EQ(ReserveExtensionFile(1, 2, 8), -208);
}

}  // namespace
}  // namespace korvel::storagetest
