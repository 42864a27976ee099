// The MD-file open: the control information of a new file, byte for byte,
// and what an existing file's control information gives.
#include <cstring>
#include <string>
#include <vector>

#include "foundation/text/chars.h"
#include "resfile/storage/pool.h"
#include "tests/resfile/storage_fixture.h"

namespace korvel::storagetest {
namespace {

// Each test starts with an engine that has room for two files and none open. Restart plays the end
// of one program run and the start of the next, so that a file can be opened again from its bytes
// on disk.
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
    // Closing comes before the reset, since the reset drops the pool and with it whatever had not
    // reached the disk.
    MACL02(0);
    ASSERT_GE(E().IERR(), 0);
    ResfileStorageReset();
    // The reset also clears the print unit, so it is set again before the engine is started.
    E().P(kParIW) = kPrintUnit;
    Boot();
  }
  // The status goes both ways: it asks for "NEW", "OLD" or "READ" and comes back as what was
  // found, such as "EMPTY" or "RESULTS".
  std::string Open(const std::string& name, const std::string& status, std::int64_t nws = 1) {
    Chars<64> fname(Path(name));
    Chars<8> st(status);
    MAOP02(1, nws, -7, fname.span(), st.span());
    return std::string(st.trimmed());
  }
  // Gives the file as 32-bit words in the machine's byte order; bytes at the end that do not fill
  // a word are dropped.
  std::vector<std::uint32_t> Singles(const std::string& name) {
    const std::vector<unsigned char> bytes = ReadBytes(Path(name));
    std::vector<std::uint32_t> w(bytes.size() / 4);
    if (!w.empty()) std::memcpy(w.data(), bytes.data(), w.size() * 4);
    return w;
  }
  // Needs at least four characters. They are copied in memory order, just as Singles copies the
  // file, so the comparison holds for either byte order.
  static std::uint32_t Four(const char* c) {
    std::uint32_t w = 0;
    std::memcpy(&w, c, 4);
    return w;
  }
  // Reaches the descriptor of file 1 only; file 2 has its own at 38 in place of 19.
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
  // The path must fit in 64 characters, because the difference is unsigned and would wrap round
  // for a longer one.
  const std::string name = Path("plate.vkb") + std::string(64 - Path("plate.vkb").size(), ' ');
  // Each packet is 2051, a name of eight characters in two words, and a length L that counts
  // itself: L = 7 is followed by six words, and the 5 of IEND by four.
  std::vector<std::uint32_t> expected{2051, Four("GRAM"), Four("EK  "), 7, 0, 1, 2, 0, 0, 0,
                                      2051, Four("FILE"), Four("NAME")};
  // FILENAME: L = NWF + 1, then the name's text record (64 characters: 17 words).
  expected.push_back(18);
  // The text header holds the word count in the low eight bits and the character count above them.
  // The 17 words are this header and 64 / 4 = 16 words of text.
  expected.push_back(17 + 256 * 64);
  for (std::size_t i = 0; i < 64; i += 4) expected.push_back(Four(name.c_str() + i));
  for (std::uint32_t v : {2051u, Four("IEND"), Four("    "), 5u, 0u, 0u, 0u, 0u}) expected.push_back(v);
  // Checked first because the range below would otherwise run past the end of a short file. Only
  // the head is compared; the file may be longer.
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
  Chars<64> fname(Path("plate.vkb"));
  Chars<8> st("OLD");
  // A value other than 0 is put in descriptor word 19 by hand, so that the next opening of file 1
  // meets a file in use.
  D(19) = 5;
  MAOP02(1, nws, -7, fname.span(), st.span());
  EXPECT_EQ(E().IERR(), -208);
}

TEST_F(MdFileTest, ReadOnlyFilesRefuseWrites) {
  ASSERT_EQ(Open("plate.vkb", "NEW"), "EMPTY");
  Restart();
  Open("plate.vkb", "READ");
  ASSERT_EQ(E().IERR(), 0);
  // A negative word 15 marks the file as read-only.
  EXPECT_LT(D(15), 0);
  std::int64_t ipt = 1;
  MAWS02(1, ipt, 1, std::vector<float>{1.0f});
  EXPECT_EQ(E().IERR(), -219);
  // Cleared so that the -4 below is the integer write's own answer and not the -219 left from the
  // real one.
  E().IERR() = 0;
  MAWI02(1, ipt, 1, std::vector<std::int64_t>{1});
  EXPECT_EQ(E().IERR(), -4);
}

TEST_F(MdFileTest, ResultsPacketMarksAResultsFile) {
  // GRAMEK, a RESULTS packet of L = 2, then IEND.
  std::vector<std::uint32_t> w{2051, Four("GRAM"), Four("EK  "), 7, 0, 1, 2, 2000, 0, 0,
                               2051, Four("RESU"), Four("LTS "), 2, 0,
                               2051, Four("IEND"), Four("    "), 5, 0, 0, 0, 0};
  // The packets fill 23 words, or 92 bytes; the rest of the 16384 bytes stays zero.
  std::vector<unsigned char> bytes(8 * 1024 * 2, 0);
  std::memcpy(bytes.data(), w.data(), w.size() * 4);
  WriteBytes(Path("deck.vkb"), bytes);
  EXPECT_EQ(Open("deck.vkb", "OLD"), "RESULTS");
  EXPECT_EQ(E().IERR(), 0);
  // The 2000 comes from the eighth word of the GRAMEK packet, which is 0 in a newly made file.
  EXPECT_EQ(D(19), 2000);
  EXPECT_EQ(D(13), 2001);
}

TEST_F(MdFileTest, RawAndAnyFiles) {
  // A negative length asks for a raw file: it is kept as given in word 14, and nothing is written
  // on opening.
  std::int64_t nws = -1024;
  Chars<64> fname(Path("raw.bin"));
  Chars<8> st("UNKNOWN");
  MAOP02(1, nws, -7, fname.span(), st.span());
  ASSERT_EQ(E().IERR(), 0);
  EXPECT_EQ(nws, -1024);
  EXPECT_EQ(D(14), -1024);
  EXPECT_EQ(fs::file_size(Path("raw.bin")), 0u);  // no control information

  nws = 1;
  Chars<64> other(Path("any.bin"));
  Chars<8> any("ANY");
  MAOP02(2, nws, -8, other.span(), any.span());
  ASSERT_EQ(E().IERR(), 0);
  EXPECT_EQ(E().Pk(38, DescriptorOffset(19)), 0);

  Chars<8> bad("OLD");
  // A length of 0 is neither a raw nor a structured file and is refused with -202.
  nws = 0;
  MAOP02(3, nws, -9, other.span(), bad.span());
  EXPECT_EQ(E().IERR(), -202);
}

}  // namespace
}  // namespace korvel::storagetest
