// The unit catalogue: generated names, entries, byte-order detection of
// results files, and a synthetic big-endian results file read back equal to
// its native twin.
#include <bit>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/text/chars.h"
#include "foundation/utility/endian.h"
#include "resfile/storage/cio.h"
#include "tests/resfile/storage/storage_fixture.h"

namespace korvel::storagetest {
namespace {

using CatalogueTest = StorageTest;

// Engine words of a file as bytes: native (little-endian) or as a
// big-endian machine writes them.
class FileImage {
 public:
  explicit FileImage(bool bigEndian) : big_(bigEndian) {}
  void Word(std::int64_t v) {
    const auto u = static_cast<std::uint64_t>(v);
    for (int i = 0; i < 8; ++i) Put(static_cast<unsigned char>(u >> (8 * (big_ ? 7 - i : i))));
  }
  void Single(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) Put(static_cast<unsigned char>(v >> (8 * (big_ ? 3 - i : i))));
  }
  void Text(std::string_view t) {
    for (char c : t) Put(static_cast<unsigned char>(c));
  }
  const std::vector<unsigned char>& bytes() const { return bytes_; }

 private:
  void Put(unsigned char c) { bytes_.push_back(c); }
  bool big_;
  std::vector<unsigned char> bytes_;
};

std::vector<unsigned char> ResultsHead(bool bigEndian) {
  FileImage image(bigEndian);
  image.Word(3);
  image.Text("GRAM    ");
  return image.bytes();
}

std::int64_t Catalogue(std::int64_t id, const std::string& name, std::int64_t& status, std::int64_t org = 2,
                       std::int64_t unit = 7) {
  std::int64_t maxLength = 0;
  return ICAT00(id, 1024, maxLength, unit, name, status, org);
}

TEST_F(CatalogueTest, GeneratedNamesAndEntry) {
  std::int64_t status = 3;
  ASSERT_EQ(Catalogue(1, "", status), 0);
  EXPECT_TRUE(fs::exists(Path("ZAV0007")));
  EXPECT_EQ(status, 4);  // created empty
  const std::vector<std::string> lines = Take();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0],
            " Direct file opened: ZAV0007 (IUINP,NWS,IUIDNT,MXPHYS,STATUS) :     7,    1024,       1,   "
            "137438952960,UNKNOWN");
  EXPECT_EQ(lines[1], " File is native");
  // Entry E1 .. E7: length, position, unit, sector, organisation, counter, handle.
  EXPECT_EQ(E().E(1, kE1), 0);
  EXPECT_EQ(E().E(1, kE2), 1);
  EXPECT_EQ(E().E(1, kE3), 7);
  EXPECT_EQ(E().E(1, kE4), 1024);
  EXPECT_EQ(E().E(1, kE5), 2);
  EXPECT_EQ(E().E(1, kE6), -1);
  EXPECT_GE(E().E(1, kE7), 0);

  // A scratch file is named SCR0007 and placed in the scratch directory.
  status = 5;
  ASSERT_EQ(Catalogue(20, " ", status), 0);
  EXPECT_EQ(status, 5);
  Chars<80> prefix;
  SCRNAM(prefix);
  std::string expected(prefix.trimmed());
  expected += "SCR0007";
  const std::string opened = Take()[0];
  EXPECT_EQ(opened.rfind(" Direct file opened: " + expected + " ", 0), 0u) << opened;

#ifndef _WIN32  // '*' is not allowed in Windows file names
  // Unit numbers beyond four digits do not fit.
  status = 3;
  ASSERT_EQ(Catalogue(39, "", status, 2, 12345), 0);
  EXPECT_TRUE(fs::exists(Path("ZAV****")));
#endif
}

TEST_F(CatalogueTest, ArgumentChecksTouchNoFile) {
  struct Case {
    std::int64_t id, status, org, unit, expected;
    const char* line;
  };
  const Case cases[] = {
      {0, 3, 2, 7, -1, "     INDU less equal 0          0"},
      {1, 4, 2, 7, -3, "     Illegal ISTAT :         4"},
      {1, 7, 2, 7, -3, "     Illegal ISTAT :         7"},
      {1, 3, 3, 7, -4, "     Illegal IORG :          3"},
      {1, 3, 2, -1, -5, "     Negative unit number :        -1"},
      {2000000, 3, 2, 7, -1, "     INDU beyond the work area    2000000"},
  };
  for (const Case& c : cases) {
    std::int64_t status = c.status;
    EXPECT_EQ(Catalogue(c.id, "touched.bin", status, c.org, c.unit), c.expected);
    EXPECT_EQ(Take(), (std::vector<std::string>{"  ** ERROR **, ICAT00 has detected an error ", c.line}));
  }
  std::int64_t maxLength = 0, status = 3;
  EXPECT_EQ(ICAT00(1, 0, maxLength, 7, "touched.bin", status, 2), -2);
  EXPECT_FALSE(fs::exists(Path("touched.bin")));
}

// A name longer than the 260 characters the engine holds is refused, in
// either organisation, rather than cut to the folder or another file it
// would then name; 260 characters and trailing blanks beyond them are taken.
TEST_F(CatalogueTest, ANameLongerThanTheEngineHoldsIsRefusedNotCut) {
  const std::string folder = Path("cut");
  fs::create_directories(folder);
  std::string name = folder + "/";
  name += std::string(261 - name.size(), 'x');
  for (const std::int64_t org : {1, 2}) {
    std::int64_t status = 3;
    EXPECT_EQ(Catalogue(1, name, status, org), -1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"  ** ERROR **, ICAT00 has detected an error ",
                                                "     File name longer than 260 characters:       261"}));
  }
  EXPECT_TRUE(fs::is_empty(folder));
  std::int64_t status = 3;
  EXPECT_EQ(Catalogue(1, name.substr(0, 260) + "     ", status), 0);
  EXPECT_TRUE(fs::exists(name.substr(0, 260)));
}

TEST_F(CatalogueTest, EmptyOldFileAndFailedOpen) {
  WriteBytes(Path("empty.bin"), {});
  std::int64_t status = 2;
  ASSERT_EQ(Catalogue(1, "empty.bin", status), 0);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(E().E(1, kE1), -1);
  Take();
  status = 2;
  EXPECT_EQ(Catalogue(20, "missing.bin", status), -1);
  const std::vector<std::string> lines = Take();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], " *** ERROR ***, ICAT00 has detected CIO I/O  error:");
  EXPECT_EQ(lines[1], "     Direct access CIO OPEN failed, IOSTAT =          2");
  EXPECT_EQ(lines[2].substr(0, 1), " ");
}

TEST_F(CatalogueTest, NativeAndSwappedResultsFilesAreToldApart) {
  WriteBytes(Path("PLATE.VKB"), ResultsHead(false));
  std::int64_t status = 2;
  ASSERT_EQ(Catalogue(1, "PLATE.VKB", status), 0);
  EXPECT_EQ(status, 3);
  EXPECT_EQ(Take().back(), " File is native");
  EXPECT_EQ(SWPM00(0, 1), -2);

  WriteBytes(Path("PLATE.vkb"), ResultsHead(true));
  status = 2;
  ASSERT_EQ(Catalogue(20, "PLATE.vkb", status), 0);
  EXPECT_EQ(status, 6);
  const std::vector<std::string> lines = Take();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1], " File is swapped, only read access is allowed.");
  EXPECT_EQ(lines[2], " File is swapped (autodetect)");
  EXPECT_EQ(SWPM00(0, 2), 2);
  const std::int64_t handle = E().E(20, kE7);
  EXPECT_EQ(CioSwapFlag(handle), 1);
  // The swapped file is open for reading only: a sector write fails and the
  // file keeps its bytes.
  const std::vector<std::int64_t> words(1024, 9);
  EXPECT_LT(IOUT00(20, 1024, words, 0, 0), 0);
  EXPECT_EQ(ReadBytes(Path("PLATE.vkb")), ResultsHead(true));

  // Opened READ: marked swapped, without the line or status 6. The detected
  // mode is re-armed and found again.
  status = 6;
  ASSERT_EQ(Catalogue(20, "PLATE.vkb", status), 0);
  EXPECT_EQ(status, 3);
  EXPECT_EQ(Take().back(), " File is swapped (autodetect)");
  EXPECT_EQ(SWPM00(0, 2), 2);

  // Other names are never tested, whatever they hold; nor is ".VKB" alone.
  for (const char* name : {"DATA.BIN", ".VKB"}) {
    WriteBytes(Path(name), ResultsHead(true));
    status = 2;
    ASSERT_EQ(Catalogue(39, name, status), 0);
    EXPECT_EQ(status, 3) << name;
    EXPECT_EQ(SWPM00(0, 3), -2) << name;
  }
}

TEST_F(CatalogueTest, ForcedModeStays) {
  WriteBytes(Path("FORCED.VKB"), ResultsHead(false));
  SWPM00(1, 1);
  std::int64_t status = 6;
  ASSERT_EQ(Catalogue(1, "FORCED.VKB", status), 0);
  EXPECT_EQ(Take().back(), " File is swapped (forced)");
  EXPECT_EQ(SWPM00(0, 1), 1);
}

// A results file as a big-endian machine writes it reads back equal to the
// same file written natively: 64-bit words, single words and texts.
TEST_F(CatalogueTest, BigEndianFileReadsBackEqualToNative) {
  const std::string title = "PLATE MODEL";
  const std::int64_t header = 4 + 256 * 11;  // NW 4 (header and three text words), NCHAR 11
  for (const bool big : {false, true}) {
    FileImage image(big);
    image.Word(3);
    image.Text("GRAM    ");
    image.Word(-123456789012);
    image.Single(17);
    image.Single(static_cast<std::uint32_t>(-5));
    image.Single(std::bit_cast<std::uint32_t>(1.5f));
    image.Single(std::bit_cast<std::uint32_t>(-2.25f));
    if (big) {
      // Text record of 8-byte words: the header, then four characters and
      // four blanks a word.
      image.Word(header);
      for (std::string_view four : {"PLAT", "E MO", "DEL "}) {
        image.Text(four);
        image.Text("    ");
      }
    } else {
      image.Single(static_cast<std::uint32_t>(header));
      image.Text("PLATE MODEL ");
    }
    WriteBytes(Path(big ? "SWAPPED.VKB" : "NATIVE.VKB"), image.bytes());
  }
  std::int64_t status = 6;
  ASSERT_EQ(Catalogue(1, "NATIVE.VKB", status), 0);
  status = 6;
  ASSERT_EQ(Catalogue(20, "SWAPPED.VKB", status), 0);
  ASSERT_EQ(SWPM00(0, 2), 2);

  std::vector<std::int64_t> native(9, 0), swapped(9, 0);
  std::int64_t err = 0, done = 0;
  CIOTRF(E().E(1, kE7), 2, 0, 9, native, err, done);
  ASSERT_EQ(done, 7);
  CIOTRF(E().E(20, kE7), 2, 0, 9, swapped, err, done);
  ASSERT_EQ(done, 9);

  EXPECT_EQ(native[0], 3);
  EXPECT_EQ(SwappedWordValue(swapped[0]), 3);
  EXPECT_EQ(SwappedWordValue(swapped[2]), native[2]);
  EXPECT_EQ(native[2], -123456789012);
  // Single words come back in place, in native order.
  EXPECT_EQ(swapped[3], native[3]);
  EXPECT_EQ(swapped[4], native[4]);
  std::int32_t singles[2];
  std::memcpy(singles, &native[3], 8);
  EXPECT_EQ(singles[0], 17);
  EXPECT_EQ(singles[1], -5);

  // Texts: the native record unpacks as it is; the swapped one after CNVW02.
  EXPECT_EQ(CNVW02(1, std::span(native).subspan(5, 2)), 0);
  EXPECT_EQ(CNVW02(2, std::span(swapped).subspan(5, 4)), 4);
  for (const auto& [words, count] :
       {std::pair{std::span(native).subspan(5, 2), 2}, std::pair{std::span(swapped).subspan(5, 4), 4}}) {
    std::vector<std::int32_t> textWords(static_cast<std::size_t>(2 * count), 0);
    TextWordsOf(words, textWords);
    Chars<20> text;
    std::int64_t nchar = 0, nw = 0;
    CNVT02(text, nchar, textWords, nw, 2);
    EXPECT_EQ(nchar, 11);
    EXPECT_EQ(nw, 4);
    EXPECT_EQ(text.view(), "PLATE MODEL         ");
  }
}

TEST_F(CatalogueTest, SequentialUnitRecords) {
  WriteBytes(Path("seq.dat"), {1, 2, 3});
  std::int64_t status = 1;
  ASSERT_EQ(Catalogue(1, "seq.dat", status, 1, 33), 0);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(ReadBytes(Path("seq.dat.bak")), (std::vector<unsigned char>{1, 2, 3}));  // kept as the backup
  EXPECT_EQ(Take(),
            (std::vector<std::string>{" Sequential file opened (CNAME,IU,NWS,STATUS) : seq.dat,   33,    1024,NEW",
                                      " File is native"}));
  EXPECT_EQ(E().E(1, kE1), 0);
  E().E(1, kE4) = 3;        // records of three words
  EXPECT_EQ(ITPB00(1), 0);  // a backspace right after the open stays at 1
  EXPECT_EQ(E().E(1, kE2), 1);
  const std::vector<std::int64_t> first{1, 2, 3}, second{4, 5, 6};
  EXPECT_EQ(ITPO00(1, first), 3);
  EXPECT_EQ(ITPO00(1, second), 3);
  EXPECT_EQ(E().E(1, kE2), 7);
  EXPECT_EQ(E().E(1, kE1), 6);
  EXPECT_EQ(ITPR00(1), 0);
  EXPECT_EQ(E().E(1, kE2), 1);
  std::vector<std::int64_t> in(3, 0);
  EXPECT_EQ(ITPI00(1, in), 3);
  EXPECT_EQ(ITPI00(1, in), 3);
  EXPECT_EQ(in, second);
  EXPECT_EQ(ITPB00(1), 0);
  EXPECT_EQ(E().E(1, kE2), 4);
  EXPECT_EQ(ITPI00(1, in), 3);
  EXPECT_EQ(in, second);
  EXPECT_EQ(ICLO00(1), 0);
  EXPECT_FALSE(UnitIsOpen(33));
}

}  // namespace
}  // namespace korvel::storagetest
