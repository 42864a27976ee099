// The start steps: MD-file and save-file packets, the master file and
// CD-file with the CD-array entries, and the buffer area.
#include <string>
#include <vector>

#include "resfile/storage/pool.h"
#include "tests/resfile/storage/storage_fixture.h"

namespace korvel::storagetest {
namespace {

// The catalogue's open entry of an existing file: the block size it was
// written with, its maximum length and the result are set by the test.
struct FakeFile {
  // Tests fill the fields by position, so {1024, 0, -1} is a failed open, and reordering the
  // fields would change the cases without a compile error.
  std::int64_t block = 1024;
  std::int64_t maxLength = 5000000;
  std::int64_t result = 0;
  bool real = false;  // open a real scratch file and report `block` for it
};
// FakeOpen is installed as a plain function pointer and cannot carry state, so its script lives at
// namespace scope.
std::vector<FakeFile> fakes;
std::size_t fakeCalls = 0;

// Answers an open from the script. unit goes in as a unit number and comes back as the id of the
// catalogue entry; block and maxLength come back as the file's own values, and the return value is
// the open status.
std::int64_t FakeOpen(std::int64_t& unit, std::int64_t& block, std::int64_t& maxLength) {
  // Once the script runs out its last entry repeats, so one entry can serve both the master file
  // and the CD-file. The script must not be empty, or at() throws.
  const FakeFile f = fakes.at(std::min(fakeCalls++, fakes.size() - 1));
  if (f.real) {
    // The id is read before the open, and the entry's block word is overwritten afterwards so that
    // the catalogue agrees with the size reported to the caller.
    const std::int64_t id = EngineState().H(kHdNEXT);
    const std::int64_t result = ICAS00(unit, block, maxLength);
    EngineState().E(id, kE4) = f.block;
    block = f.block;
    return result;
  }
  unit = EngineState().H(kHdNEXT);
  block = f.block;
  maxLength = f.maxLength;
  return f.result;
}

class StartStepsTest : public StorageTest {
 protected:
  // Restarts the script at its first entry. The hook is part of the engine state, so tests that
  // reset the engine call this after the reset.
  void UseFakes(std::vector<FakeFile> files) {
    fakes = std::move(files);
    fakeCalls = 0;
    E().openEntry = &FakeOpen;
  }
  // MDOP00 for n files with the given units and block requests.
  void Md(std::vector<std::int64_t> units, std::vector<std::int64_t> mnws) {
    std::vector<std::int64_t> maxl(units.size(), 0);
    std::int64_t nwr = E().H(kHdNWR);
    MDOP00(static_cast<std::int64_t>(units.size()), nwr, mnws, units, maxl);
  }
  // OPEN00 with n reserved MD-files and nothing else.
  void StartReserved(std::int64_t nmdf) {
    std::int64_t ncda = 0, nsf = 0, nwr = 0;
    const std::vector<std::int64_t> mnws(static_cast<std::size_t>(nmdf), 1), units(mnws.size(), 0);
    OPEN00(ncda, nmdf, nsf, nwr, {}, mnws, {}, units, {});
    // Inside a helper ASSERT_EQ leaves only the helper; the calling test goes on after a failed
    // start.
    ASSERT_EQ(E().IERR(), 0);
  }
  // flag brings its own leading blank, as in " -5", because it follows the equals sign directly.
  // blank is false for CDOP00, whose report has no empty line between heading and flag.
  std::vector<std::string> ErrorReturn(std::string_view routine, std::string_view flag, bool blank = true) {
    std::vector<std::string> lines{"", "", "", " *** ERROR RETURN FROM " + std::string(routine) + " ***"};
    if (blank) lines.emplace_back("");
    lines.push_back("     ERROR FLAG =" + std::string(flag));
    return lines;
  }
};

TEST_F(StartStepsTest, ReservedPacketsOnly) {
  Md({0, 0, 0}, {1, 1, 1});
  EXPECT_EQ(E().IERR(), 0);
  // A packet takes 19 words. The printed index is its first word, while Pk() is given its last:
  // file 2 covers words 20 to 38 and is read at 38. NEXT is the word after the last packet, here
  // 58.
  EXPECT_EQ(E().H(kHdNEXT), 1 + 19 * 3);
  EXPECT_EQ(E().H(kHdNMDF), 3);
  for (std::int64_t f = 1; f <= 3; ++f) {
    EXPECT_EQ(E().Pk(19 * f, kPkState), -1);
    EXPECT_EQ(E().Pk(19 * f, kPkFormat), 1);
    EXPECT_EQ(E().Pk(19 * f, kPkPrevious), 19 * f);
    EXPECT_EQ(E().Pk(19 * f, kPkNext), 19 * f);
  }
  EXPECT_EQ(Take(), (std::vector<std::string>{"     MD-FILE    1 RESERVED IO PACKET WITH INDEX   1",
                                              "     MD-FILE    2 RESERVED IO PACKET WITH INDEX  20",
                                              "     MD-FILE    3 RESERVED IO PACKET WITH INDEX  39"}));
  // No MD-file at all: nothing laid out, NEXT 1, the buffer count still checked.
  Md({}, {});
  EXPECT_EQ(E().H(kHdNEXT), 1);
  // The quotient is 971: a buffer is 1029 words long, 1024 of data and 5 more.
  EXPECT_EQ(E().H(kHdNBUF), 1000000 / 1029);
}

TEST_F(StartStepsTest, OpenedMdFilePacket) {
  Md({7}, {1});
  ASSERT_EQ(E().IERR(), 0);
  const std::vector<std::string> lines = Take();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(),
            "     MD-FILE    1 OPENED ON UNIT   7 WITH INDEX   1 MAX LENGTH=137438952960 WORDS AND BLOCKSIZE=  1024");
  EXPECT_EQ(E().Pk(19, kPkState), 0);
  EXPECT_EQ(E().Pk(19, kPkFormat), 2001);
  EXPECT_EQ(E().Pk(19, kPkBlock), 1);
  // 2^37 - 512 = 137438952960, the same number as in the printed line.
  EXPECT_EQ(E().Pk(19, kPkLimit), (std::int64_t{1} << 37) - 512);
  EXPECT_EQ(E().Pk(19, kPkCatalogue), 1);
  EXPECT_EQ(E().E(1, kE3), 7);
  EXPECT_EQ(E().Pk(19, kPkHighWater), 0);
}

TEST_F(StartStepsTest, BlockSizeChangesOnceThenDiffers) {
  // The first file moves NWR from 1024 to 2048; the second then reports 1024 and gives -5. NWR
  // stays at 2048 after the refusal.
  UseFakes({{2048}, {1024}});
  Md({7, 8}, {1, 1});
  EXPECT_EQ(E().IERR(), -5);
  std::vector<std::string> expected{
      "     BLOCKSIZE CHANGED FROM   1024 TO   2048",
      "     MD-FILE    1 OPENED ON UNIT   7 WITH INDEX   1 MAX LENGTH=     5000000 WORDS AND BLOCKSIZE=  2048",
      "     **** ERROR **** BLOCKSIZE DIFFER FROM ONE MD-FILE TO ANOTHER"};
  for (const std::string& l : ErrorReturn("MDOP00", " -5")) expected.push_back(l);
  EXPECT_EQ(Take(), expected);
  EXPECT_EQ(E().H(kHdNWR), 2048);

  // A direct-transfer file keeps its own block size in word 4, negated.
  ResetStorageEngineState();
  E().P(kParIW) = kPrintUnit;
  UseFakes({{512}});
  // The negative block request marks direct transfer, so a file with blocks of 512 words leaves
  // NWR at 1024.
  Md({7}, {-512});
  EXPECT_EQ(E().IERR(), 0);
  EXPECT_EQ(E().Pk(19, kPkBlock), -512);
  EXPECT_EQ(E().H(kHdNWR), 1024);
}

TEST_F(StartStepsTest, MdFileErrors) {
  struct Case {
    FakeFile file;
    std::int64_t mnws;
    std::int64_t code;
    std::string message;
  };
  // The first row fails through the block request 0 with an ordinary file, the second through the
  // open status, the third through a maximum length of kTapeLength.
  const Case cases[] = {
      {{}, 0, -6, "     *** MNWS(I)=0 I=       1 ILLEGAL FOR STANDARD VERSION ***"},
      {{1024, 0, -1}, 1, -1, "     *** FILE NOT ESTABLISHED. STATUS:      -1 WORDS ***"},
      {{1024, kTapeLength}, 1, -3, "     *** ADDRESSABLE FILE ON MAGNETIC TAPE ILLEGAL FOR STANDARD VERSION ***"},
  };
  for (const Case& c : cases) {
    ResetStorageEngineState();
    E().P(kParIW) = kPrintUnit;
    UseFakes({c.file});
    std::int64_t quiet = -1;
    IDHS00("IPSWMD", quiet, 1);
    Take();
    Md({7}, {c.mnws});
    EXPECT_EQ(E().IERR(), c.code);
    std::vector<std::string> expected{c.message};
    const std::string flag = (c.code == -6 ? " -6" : c.code == -1 ? " -1" : " -3");
    for (const std::string& l : ErrorReturn("MDOP00", flag)) expected.push_back(l);
    EXPECT_EQ(Take(), expected) << c.code;
  }
  // Too small an area for three buffers.
  ResetStorageEngineState();
  E().P(kParIW) = kPrintUnit;
  // After one packet 3000 - 19 = 2981 words are left, less than the 3 * 1029 = 3087 that three
  // buffers need.
  std::int64_t small = 3000;
  IDHS00("LENGT", small, 1);
  Take();
  Md({0}, {1});
  EXPECT_EQ(E().IERR(), -2);
  EXPECT_EQ(Take()[1], "     *** BUFFER AREA    2981 WORDS TOO SMALL FOR BUFFER SIZE 1029 WORDS ***");
}

TEST_F(StartStepsTest, SaveFiles) {
  Md({0}, {1});
  Take();
  std::vector<std::int64_t> sizes{100, 200, 300};
  // The MD-file holds words 1 to 19, so the save files start at 20, 39 and 58, and their packets
  // are read at 38, 57 and 76.
  SAOP00(3, sizes, std::vector<std::int64_t>{0, -15, 16});
  ASSERT_EQ(E().IERR(), 0);
  EXPECT_EQ(E().H(kHdNSF), 3);
  const std::vector<std::string> lines = Take();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], "     SAVE-FILE  1 RESERVED IO PACKET WITH INDEX  20");
  // -MSFU: a negative unit is a direct file on disc, a positive one a
  // sequential unit (a magnetic tape for the start).
  EXPECT_EQ(E().Pk(19 * 3, kPkSequentialMark), 0);
  EXPECT_EQ(E().Pk(19 * 4, kPkSequentialMark), -1);
  EXPECT_EQ(E().Pk(19 * 2, kPkBlock), 100);
  EXPECT_EQ(E().Pk(19 * 3, kPkBlock), 200);
  // The stars are what a fixed field of ten columns shows when the number is wider.
  EXPECT_TRUE(
      PrintedPart("     SAVE-FILE  2 OPENED ON UNIT -15 WITH INDEX  39 MAX LENGTH=********** WORDS AND "
                  "BLOCKSIZE=   200 WORDS"));
  EXPECT_TRUE(
      PrintedPart("     SAVE-FILE  3 OPENED ON UNIT  16 WITH INDEX  58 ON MAGNETIC TAPE WITH BLOCKSIZE=   "
                  "300 WORDS"));
  // The catalogue id is the packet's first word, 39 for the second save file.
  EXPECT_EQ(E().E(39, kE6), 0);  // the transfer status is reset
}

TEST_F(StartStepsTest, CdFilesNotOpened) {
  Md({0, 0}, {1, 1});
  const std::int64_t before = E().H(kHdNEXT);
  std::int64_t ncda = 40, nwr = 1024;
  CDOP00(ncda, nwr, std::vector<std::int64_t>{0, 0});
  EXPECT_EQ(E().IERR(), 0);
  EXPECT_EQ(E().H(kHdNCDF), 0);
  // Both CD packets are laid out although no file is opened, followed by 4 words for each of the
  // 40 CD-arrays: 39 + 38 + 160 = 237.
  EXPECT_EQ(E().H(kHdNEXT), before + 2 * 19 + 160);
}

TEST_F(StartStepsTest, CdFileBlockSizeMustMatchTheMdFiles) {
  Md({0}, {1});
  Take();
  UseFakes({{2048}});
  std::int64_t ncda = 3, nwr = 1024;
  // The MD-file start has already settled the block size at 1024, so 2048 is refused here; without
  // MD-files CDOP00 would adopt it.
  CDOP00(ncda, nwr, std::vector<std::int64_t>{7, 8});
  EXPECT_EQ(E().IERR(), -5);
  std::vector<std::string> expected{
      "     **** ERROR **** BLOCKSIZE ON MD-FILES DO NOT CORRESPOND TO MASTER FILE AND CD-FILE BLOCKSIZE",
      "      OR MASTER FILE AND CD-FILE BLOCKSIZE DO NOT CORRESPOND"};
  for (const std::string& l : ErrorReturn("CDOP00", " -5", false)) expected.push_back(l);
  // The line about the opened units is still printed after the error report.
  expected.emplace_back(
      "     MASTER-FILE AND CD-FILE OPENED ON UNITS   7 AND   8 FOR    3 CD-ARRAYS WITH BLOCKSIZE   1024");
  EXPECT_EQ(Take(), expected);
}

TEST_F(StartStepsTest, CdFilesFirstSetTheBlockSize) {
  // With real set, the zero length and result are not used: ICAS00 supplies both, and only the
  // block size is replaced.
  UseFakes({{2048, 0, 0, true}});
  std::int64_t ncda = 3, nwr = 1024;
  CDOP00(ncda, nwr, std::vector<std::int64_t>{7, 8});
  ASSERT_EQ(E().IERR(), 0);
  EXPECT_EQ(nwr, 2048);
  EXPECT_EQ(E().H(kHdNWR), 2048);
  EXPECT_EQ(E().H(kHdNCDF), 2);
  EXPECT_EQ(E().masterIndex, 19);
  EXPECT_EQ(E().cdIndex, 38);
  // The master file holds one block for each CD-array, 3 * 2048 = 6144 words.
  EXPECT_EQ(E().Pk(19, kPkHighWater), 3 * 2048);
  EXPECT_EQ(E().E(1, kE1), 3 * 2048);  // the master file's first three blocks were written
  // The first entry is at 38 + 4 = 42, the index printed in the trace, and the others follow 4
  // words apart.
  EXPECT_EQ(E().W(38 + 4 + 6), E().Pk(38, kPkCatalogue));
  EXPECT_EQ(E().W(38 + 4 + 7), 42);
  EXPECT_EQ(E().H(kHdNEXT), 1 + 19 + 19 + 12);
  const std::vector<std::string> lines = Take();
  std::vector<std::string> traced;
  // Keeps the lines with the five-blank indent and drops those containing "Direct file", so that
  // the rest can be compared whole.
  for (const std::string& l : lines) {
    if (l.rfind("     ", 0) == 0 && l.find("Direct file") == std::string::npos) traced.push_back(l);
  }
  EXPECT_EQ(traced,
            (std::vector<std::string>{
                "     BLOCKSIZE CHANGED FROM   1024 TO  2048", "     CD-ARRAY INDX=      42",
                "     CD-ARRAY INDX=      46", "     CD-ARRAY INDX=      50",
                "     MASTER-FILE AND CD-FILE OPENED ON UNITS   7 AND   8 FOR    3 CD-ARRAYS WITH BLOCKSIZE   2048"}));
  EXPECT_EQ(lines.back(), "");
}

TEST_F(StartStepsTest, CdFileErrors) {
  // A master file shorter than NCDA blocks.
  UseFakes({{1024, 10 * 1024}});
  std::int64_t ncda = 11, nwr = 1024;
  // Eleven CD-arrays need 11 * 1024 = 11264 words on the master file, but the script offers 10240.
  CDOP00(ncda, nwr, std::vector<std::int64_t>{7, 8});
  EXPECT_EQ(E().IERR(), -3);
  // A magnetic tape.
  ResetStorageEngineState();
  E().P(kParIW) = kPrintUnit;
  UseFakes({{1024}, {1024, kTapeLength}});
  ncda = 2;
  CDOP00(ncda, nwr, std::vector<std::int64_t>{7, 8});
  EXPECT_EQ(E().IERR(), -4);
}

TEST_F(StartStepsTest, CdStorageInMemory) {
  std::int64_t ncda = -1, nwr = 1024;  // a restart: made positive
  // Unit -1 in the first place selects storage in memory instead of a file.
  CDOP00(ncda, nwr, std::vector<std::int64_t>{-1, 0});
  EXPECT_EQ(ncda, 1);
  ASSERT_EQ(E().IERR(), 0);
  const std::int64_t e = E().cdIndex + 4;
  EXPECT_EQ(E().W(e + 7), 1);
  EXPECT_EQ(E().W(e + 8), 1);
  EXPECT_EQ(E().cdEntries, 1);

  ResetStorageEngineState();
  E().P(kParIW) = kPrintUnit;
  ncda = 2;
  CDOP00(ncda, nwr, std::vector<std::int64_t>{-1, 0});
  // Two CD-arrays do not fit the single location. The flag ends at -7, although a line with -6 is
  // printed as well.
  EXPECT_EQ(E().IERR(), -7);
  EXPECT_TRUE(Printed("     ERROR FLAG = -6"));
  EXPECT_TRUE(Printed("     NOT SUFFICIENT SPACE FOR    2 CD-ARRAYS IN         1 LOCATIONS IN CDVMS."));
  EXPECT_TRUE(Printed("     ERROR FLAG = -7"));
}

TEST_F(StartStepsTest, BufferAreaOfTheUsualStart) {
  StartReserved(5);
  // Five packets end at word 95, so NEXT is 96 and the anchor lies 2 words further. From 98 on, 5
  // words and 2909 table entries put the first buffer at 3012, and (1000000 - 3012) / 1029 gives
  // 968.
  EXPECT_EQ(E().H(kHdICP), 98);
  EXPECT_EQ(E().W(98 + 10), 2909);
  EXPECT_EQ(E().W(98 + 9), 0);
  EXPECT_EQ(E().H(kHdNEXT), 3012);
  EXPECT_EQ(E().H(kHdNBUF), 968);
  EXPECT_TRUE(Printed("     HASHING TABLE WITH   2909 ENTRIES AT INDEX   98"));
  EXPECT_TRUE(Printed("     BUFFER AREA=  996988 BUFFER SIZE=  1024 NUMBER OF BUFFERS=  968"));
  // The set-up links no buffer yet: the chain is empty, its buffers wait.
  EXPECT_EQ(E().W(98 + 8), 98);
  EXPECT_EQ(E().W(98 + 7), 98);
  EXPECT_EQ(E().unlinkedMainLeft, 968);
  // Linked, every buffer is on the free chain, in ascending order, after the anchor.
  LinkAllFreeBuffers(E());
  std::int64_t count = 0;
  std::int64_t previous = 98;
  for (std::int64_t p = E().W(98 + 8); p != 98; p = E().W(p + 8)) {
    EXPECT_EQ(p, 3012 + count * 1029);
    EXPECT_EQ(E().W(p + 7), previous);
    EXPECT_EQ(E().W(p + 10), 0);  // owner: free
    previous = p;
    // The count is raised inside the assertion, which also ends the loop if the chain never
    // returns to the anchor.
    ASSERT_LE(++count, 968);
  }
  EXPECT_EQ(count, 968);
  EXPECT_EQ(E().W(98 + 7), previous);
}

TEST_F(StartStepsTest, ExtendedBufferArea) {
  SetInstallationSettings({"MSIZE 2000000"});
  StartReserved(5);
  // 2000000 bytes are 250000 words of 8 bytes. Three words go off, and 249997 / 1029 gives the 242
  // buffers.
  EXPECT_EQ(E().LENEXT, 250000);
  EXPECT_TRUE(Printed("     EXTENDED BUFFER AREA=      249997 BUFFER SIZE=  1024 NUMBER OF BUFFERS=  242"));
  // NBUF counts both areas, so the 242 extended buffers are taken off to get the main ones.
  const std::int64_t main = E().H(kHdNBUF) - 242;
  EXPECT_GT(main, 900);
  // The extended buffers follow the main ones on the free chain.
  LinkAllFreeBuffers(E());
  // The anchor's backward link gives the last buffer of the chain; +9 holds where the first
  // extended one begins, so the 242nd lies 241 lengths further.
  std::int64_t last = E().W(E().H(kHdICP) + 7);
  EXPECT_EQ(last, E().W(E().H(kHdICP) + 9) + 241 * 1029);

  // A second start asks for no memory and reuses the same buffers.
  const std::int64_t* block = E().extended.data();
  SetInstallationSettings({});
  Take();
  StartReserved(5);
  EXPECT_EQ(E().extended.data(), block);
  EXPECT_TRUE(PrintedPart("NUMBER OF BUFFERS=  242"));
}

TEST_F(StartStepsTest, BufferAreaTooSmall) {
  std::int64_t small = 3000;
  IDHS00("LENGT", small, 1);
  Take();
  // 96 is where NEXT stands after five packets. BUOP01 moves it to 99, and the remaining 3000 - 99
  // = 2901 words hold 2 buffers, which gives -5.
  E().H(kHdNEXT) = 96;
  BUOP01();
  EXPECT_EQ(E().IERR(), -5);
  EXPECT_EQ(E().H(kHdNEXT), 99);
  EXPECT_EQ(Take(), (std::vector<std::string>{"", "", "", " *** ERROR RETURN FROM BUOP01 *** ERROR FLAG = -5", "",
                                              "     Insufficient buffer area: LENGTH=  3000 NEXT=   99 LNGTBF= 1029",
                                              "     BUFFER AREA=    2901 BUFFER SIZE=  1024 NUMBER OF BUFFERS=    2",
                                              "", "     LEAVING BUOP01"}));
}

TEST_F(StartStepsTest, BufferAreaWithoutAnyPacketStartsAtWordOne) {
  std::int64_t ncda = 0, nmdf = 0, nsf = 0, nwr = 0;
  OPEN00(ncda, nmdf, nsf, nwr, {}, {}, {}, {}, {});
  ASSERT_EQ(E().IERR(), 0);
  // Without packets NEXT is 1, and the anchor again lies 2 words further.
  EXPECT_EQ(E().H(kHdICP), 3);
  EXPECT_EQ(E().H(kHdLCP), 19);  // the header is not overlaid
  EXPECT_EQ(E().H(kHdLENGT), 1000000);
}

}  // namespace
}  // namespace korvel::storagetest
