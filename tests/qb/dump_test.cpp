// The dump: its layout with no directory, on a small database, and the
// block checks of the address-space and free-list walks.
#include "qb_fixture.h"

#include "foundation/utility/units.h"

namespace korvel::qbtest {
namespace {

using qb::W;

bool Has(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

size_t IndexOf(const std::vector<std::string>& lines, const std::string& line) {
  return static_cast<size_t>(std::find(lines.begin(), lines.end(), line) - lines.begin());
}

using Dump = QbTest;

TEST_F(Dump, LibraryOnlyWithoutDirectories) {
  const std::vector<std::string> lines = QbDumpLines(0);
  ASSERT_GT(lines.size(), 40u);
  for (const std::string& line : lines) EXPECT_EQ(line[0], ' ');
  EXPECT_EQ(lines[2].size(), 48u);  // title and stamp
  EXPECT_EQ(lines[3], " " + std::string(47, '#'));
  const char* expected[] = {
      " FORTRAN PARAMETERS",
      " ******************",
      " JMXINT=                        2147483647",
      " JNBYIN=          4     JNBYRE=          4     JNBYDP=          8",
      " JCODEW=     -13579     JQBVNO=     941101",
      " MTDIR =         80     WDBCT =         28     WDBDR =         23",
      " WWHED =          5     WWTAL =          1",
      " COMMON BLOCK CONTROL TABLE",
      " SIZIA=      262144",
      " MXPAG=          64     NOPAG=           1     RBPAG=           1",
      " MCDIR=          33     NODIR=           0     CCDIR=           0",
      " OFDCT= -2147483647     OFTAB= -2147483647     OFFLD= -2147483647",
      " DIRECTORIES IN COMMON BLOCK",
      " ICDIR UNDIR IDDIR   CMDIR  DBDIR SZDDT SZPAV   MSDIR  TXDIR",
      " PAGES IN COMMON BLOCK",
      " IDPAG  ALPAG                   CDPAG        FXPAG  TMPAG      ",
      "     0    -34 ADM. COMMON   34      1 CLEAN      0             1",
      "    63      0 FREE           0      0 FREE       0             0",
  };
  for (const char* line : expected) EXPECT_TRUE(Has(lines, line)) << '"' << line << '"';
  // No directory rows: the underline is followed by the next section.
  const size_t heading = IndexOf(lines, " ICDIR UNDIR IDDIR   CMDIR  DBDIR SZDDT SZPAV   MSDIR  TXDIR");
  EXPECT_EQ(lines[heading + 2], " ");
  // Only the control frame and the last frame are listed.
  const size_t frames = IndexOf(lines, " IDPAG  ALPAG                   CDPAG        FXPAG  TMPAG      ");
  EXPECT_EQ(lines.size(), frames + 4);
  EXPECT_FALSE(Has(lines, " DIRECTORY"));
}

TEST_F(Dump, SmallDatabase) {
  const std::string file = Path("small.MOD");
  MakeModel(file);
  int mxdir = 0;
  int ierr = 0;
  QBDBFO(11, JOLD, file, mxdir, ierr);
  OpenDirectory(11, JOLDRW);
  QBIDMP(8, 0);
  std::ifstream in(Path("qbdump.dmp"));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_FALSE(lines.empty());
  const char* order[] = {
      " FORTRAN PARAMETERS", " DIRECTORIES IN COMMON BLOCK", " DIRECTORY",          " TABLES TABLE",
      " FIELDS TABLE",       " RECORD ACCESS TABLE",         " VIRTUAL DATA ARRAY", " NAME and DESCRIPTION"};
  size_t at = 0;
  for (const char* section : order) {
    const size_t i = IndexOf(lines, section);
    EXPECT_LT(i, lines.size()) << section;
    EXPECT_GE(i, at) << section;
    at = i;
  }
  EXPECT_FALSE(Has(lines, " DELETED AREA LIST"));  // not part of the full dump
  const std::string rows[] = {
      "     1    11     1     8193     2   838     8    32768 Directory 1 for Common D",
      " ICDIR=           1     UNDIR=          11     IDDIR=           1",
      " DOSTA=          56     XXUNI=           0     PMDIR=          51",
      " TXDIR= Directory 1 for Common Data" + std::string(53, ' '),
      "     1 ABC             21    22    24     1     0     0     0",
      "     1 ABC.INT        101     5     0     0     1    -2    -2    -2    -2",
      "     1  ABC                0        -1        -1         0         0         0",
      " ABC              first table" + std::string(61, ' '),
      "     ABC.INT      an integer" + std::string(62, ' '),
  };
  for (const std::string& row : rows) EXPECT_TRUE(Has(lines, row)) << '"' << row << '"';
  // The frame table shows the directory's control frame.
  EXPECT_TRUE(Has(lines, "     2     -1 ADM. ICDIR=    1      1 CLEAN      0             1"));
}

// Blocks laid out by hand on a resident page of a directory.
class Walks : public QbTest {
 protected:
  void SetUp() override {
    QbTest::SetUp();
    int mxdir = 2;
    int ierr = 0;
    QBDBFO(11, JNEW, Path("walk.MOD"), mxdir, ierr);
    OpenDirectory(11, JNEWRW);
    int first = 0;
    QBIFAP(11, 8, 1, first, ierr);
    for (int p = 0; p < 8; ++p) W(W(qb::kOFDBA) + p) = first + p;
    // The pages lie below the high-water mark, as pages of records do.
    qb::Dir(qb::kDcSZDIR) = 8 * 4096;
    int idtab = 0;
    QBTAB(idtab, "BLK", JINIT, "");
    int address = 1;
    base_ = QBIPAD(address, 1, 0);
    ASSERT_GE(base_, 1);
  }

  // A block at word address a: own address, links, table, length, and its
  // own address again in its last word.
  void Block(int a, int length, int table, int prev, int next, bool freed = false) {
    const int64_t p = base_ + a;
    const int32_t self = (8 * a + 1) * (freed ? -1 : 1);
    W(p) = self;
    W(p + 1) = prev;
    W(p + 2) = next;
    W(p + 3) = table;
    W(p + 4) = length;
    if (length >= 6) W(p + length - 1) = self;
  }

  int64_t base_ = 0;
};

// The dump file gets a unit of its own: a file the caller has on the unit
// named for dumps (the console unit 6 in the session) stays connected.
TEST_F(Dump, KeepsTheGivenUnitAsItWas) {
  const std::string file = Path("keep.MOD");
  MakeModel(file);
  int mxdir = 0;
  int ierr = 0;
  QBDBFO(11, JOLD, file, mxdir, ierr);
  OpenDirectory(11, JOLDRW);
  const std::string own = Path("own.txt");
  UnitOpenSpec spec;
  spec.status = UnitStatus::Replace;
  ASSERT_EQ(UnitOpen(8, own, spec), 0);
  ASSERT_EQ(UnitWriteLine(8, "before the dump"), 0);
  QBIDMP(8, 0);
  EXPECT_TRUE(UnitIsOpen(8));
  EXPECT_EQ(UnitWriteLine(8, "after the dump"), 0);
  UnitClose(8);
  std::ifstream in(own);
  std::string first, second;
  std::getline(in, first);
  std::getline(in, second);
  EXPECT_EQ(first, "before the dump");
  EXPECT_EQ(second, "after the dump");
  std::ifstream dump(Path("qbdump.dmp"));
  EXPECT_TRUE(dump.good());
}

TEST_F(Walks, AddressSpace) {
  Block(0, 8, 1, -1, -1);
  Block(8, 6, 1, 1, -1);
  W(base_ + 8 + 5) = 999;      // its tail does not repeat its address
  Block(14, 4, 1, 65, -1);     // too short: the walk ends here
  W(base_ + 26) = 8 * 26 + 1;  // a block the walk never reaches
  W(base_ + 30) = 8;
  qb::Dir(qb::kDcSZDIR) = 40;
  const std::vector<std::string> lines = QbDumpLines(6);
  const std::string p = std::to_string(base_);
  auto row = [&](int a, int head, int len, const char* table, int prev, int next, const char* error) {
    std::string r(" ");
    auto I = [](int w, int64_t v) {
      std::string s = std::to_string(v);
      return std::string(static_cast<size_t>(w) - s.size(), ' ') + s;
    };
    r += I(8, a) + I(10, base_ + a) + I(10, head) + I(2, head % 8) + I(10, len) + "  " + table + I(10, prev) +
         I(10, next) + "  " + error;
    return r;
  };
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[lines.size() - 3], row(0, 1, 8, "BLK   ", -1, -1, "        "));
  EXPECT_EQ(lines[lines.size() - 2], row(8, 65, 6, "BLK   ", 1, -1, "TAIL-ADR"));
  EXPECT_EQ(lines[lines.size() - 1], row(14, 113, 4, "BLK   ", 65, -1, "ALLO-LEN"));
}

TEST_F(Walks, FreeList) {
  std::vector<std::string> lines = QbDumpLines(7);
  EXPECT_EQ(lines.back(), " " + std::string(69, '-'));  // headings only
  EXPECT_TRUE(Has(lines, " IADEL=          -1     SDDIR=           0     NDDIR=           0     MXDEL=           0"));
  // Two free blocks in a ring; the second has a wrong tail.
  Block(0, 8, 0, -(8 * 10 + 1), -(8 * 10 + 1), true);
  Block(10, 6, 0, -1, -1, true);
  W(base_ + 10 + 5) = 7;
  qb::Dir(qb::kDcIADEL) = 1;
  qb::Dir(qb::kDcNDDIR) = 2;
  lines = QbDumpLines(7);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], "       -1       -81       -81  ######               8        -1          ");
  EXPECT_EQ(lines[lines.size() - 1], "      -81        -1        -1  ######               6         7  TAIL-ADR");
}

}  // namespace
}  // namespace korvel::qbtest
