// The buffer-chain check and the transfer trace on a pool laid out by the
// usual start (five reserved MD-files: 968 buffers, 2909 hash slots).
#include <string>
#include <vector>

#include "tests/resfile/storage/storage_fixture.h"

namespace korvel::storagetest {
namespace {

class TraceTest : public StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    std::int64_t ncda = 0, nmdf = 5, nsf = 0, nwr = 0;
    const std::vector<std::int64_t> mnws(5, 1), units(5, 0);
    OPEN00(ncda, nmdf, nsf, nwr, {}, mnws, {}, units, {});
    ASSERT_EQ(E().IERR(), 0);
    h_ = E().H(kHdICP);
    nh_ = E().A(h_ + 1);
    first_ = E().H(kHdNEXT);
    Take();
  }
  std::int64_t& Slot(std::int64_t s) { return E().A(h_ + 3 + s); }
  // Takes buffer p off the free chain and puts it at the head of the chain of
  // the file at m, holding the block at `address` unchanged.
  void Hold(std::int64_t p, std::int64_t m, std::int64_t address) {
    StorageEngine& e = E();
    e.A(e.A(p - 2) - 1) = e.A(p - 1);
    e.A(e.A(p - 1) - 2) = e.A(p - 2);
    const std::int64_t oldFirst = e.A(m - 1);
    e.A(p - 1) = oldFirst;
    e.A(p - 2) = m;
    e.A(oldFirst - 2) = p;
    e.A(m - 1) = p;
    e.A(p) = address;
    e.A(p + 1) = -m;
  }
  // Makes MD-file 1 look open so the check walks its chain.
  void OpenFileOne() { E().Pk(19, kPkLimit) = 1000; }
  std::int64_t SlotOf(std::int64_t address, std::int64_t m) const { return (address + m) % nh_; }

  std::int64_t h_ = 0, nh_ = 0, first_ = 0;
};

std::string Stat(const char* name, std::int64_t value) {
  std::string v = std::to_string(value);
  return std::string("     ") + name + std::string(6 - v.size(), ' ') + v;
}

TEST_F(TraceTest, FreshPool) {
  HCHK02();
  EXPECT_EQ(E().IERR(), 0);
  EXPECT_EQ(Take(), (std::vector<std::string>{Stat("Hashing table size", 2909), Stat("Active entries    ", 0),
                                              Stat("Previous collision", 0), Stat("Collision entries ", 0),
                                              Stat("Unused entries    ", 2909), Stat("Free Buffers      ", 968)}));
}

TEST_F(TraceTest, LastBufferOfASlotBecomesDirect) {
  OpenFileOne();
  const std::int64_t p = first_;
  Hold(p, 19, 2048);
  Slot(SlotOf(2048, 19)) = -1;
  HCHK02();
  EXPECT_EQ(E().IERR(), 0);
  EXPECT_EQ(Slot(SlotOf(2048, 19)), p);
  const std::vector<std::string> lines = Take();
  EXPECT_EQ(lines[2], Stat("Previous collision", 1));
  EXPECT_EQ(lines[5], Stat("Free Buffers      ", 967));
  // Checked again, the pool is consistent and the slot active.
  HCHK02();
  EXPECT_EQ(Take()[1], Stat("Active entries    ", 1));
}

TEST_F(TraceTest, WrongSlotIsReportedButNotAnError) {
  const std::int64_t p = first_;
  E().A(p) = 5;
  E().A(p + 1) = -19;
  Slot(7) = p;  // belongs in slot 24
  HCHK02();
  EXPECT_EQ(E().IERR(), 0);
  const std::vector<std::string> lines = Take();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], " ERROR  HCHK02 Hash table entry is wrong.");
  EXPECT_EQ(lines[1], "        IC =    24 is not equal to  IH =     7");
  EXPECT_EQ(lines[2], "        LAD=    3012 NRBUF=     -19 IBUF=           5");
}

TEST_F(TraceTest, ChainInALoopStops) {
  OpenFileOne();
  const std::int64_t p1 = first_, p2 = first_ + 1029;
  Hold(p2, 19, 0);
  Hold(p1, 19, 1024);
  Slot(SlotOf(0, 19)) = p2;
  Slot(SlotOf(1024, 19)) = p1;
  E().A(p2 - 1) = p1;  // the last buffer links back to the first, not to the descriptor
  HCHK02();
  EXPECT_EQ(E().IERR(), -204);
  const std::vector<std::string> lines = Take();
  const std::vector<std::string> tail(lines.end() - 7, lines.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"     CHAIN OF BUFFERS IS LINKED IN LOOP. N:     969", "", "", "",
                                            " *** ERROR RETURN FROM HCHK02 ***", "", "     ERROR FLAG = -204"}));
}

TEST_F(TraceTest, BufferUnreachableThroughItsSlot) {
  OpenFileOne();
  Hold(first_, 19, 1024);  // its slot stays 0
  HCHK02();
  EXPECT_EQ(E().IERR(), -255);
  EXPECT_TRUE(Printed(" HCHK02 Undetected error in hashing table."));
  EXPECT_TRUE(Printed("        Hash value            1043"));
  EXPECT_TRUE(Printed("        Buffer index   LAD    3012"));
  EXPECT_TRUE(Printed("        Record Address        1024"));
  EXPECT_TRUE(Printed("     Hashing table"));
  EXPECT_TRUE(Printed("     ERROR FLAG = -255"));
  // The error trace printed the line of the buffer whatever the switches.
  EXPECT_TRUE(PrintedPart(" IERR  9"));
}

TEST_F(TraceTest, TransferPacketSlotsStayAboveTheBuffers) {
  E().Pk(19, kPkFormat) = 2001;
  const std::int64_t s = TPKT02(19);
  EXPECT_EQ(s, 1000000);
  EXPECT_EQ(E().W(s + 3), 2001);  // a copy of the file's packet
  EXPECT_EQ(E().W(s + 7), 19);
  const std::int64_t next = TPKT02(19);
  EXPECT_EQ(next, 1000000 - 19);
  // Every slot lies above the last main buffer's words, until they are all
  // taken; then the last buffer leaves the pool for more.
  std::int64_t count = 2;
  const std::int64_t lastWord = first_ + 968 * 1029 + 6;
  std::int64_t more = 0;
  while ((more = TPKT02(19)) - 9 > lastWord) ++count;
  EXPECT_EQ(count, (1000000 - 9 - (lastWord + 1)) / 19 + 1);
  EXPECT_EQ(E().H(kHdNBUF), 967);
  EXPECT_GE(more - 9, lastWord + 1 - 1029);
  HCHK02();
  EXPECT_EQ(E().IERR(), 0);
}

TEST_F(TraceTest, TraceSwitchesAndLines) {
  const std::string header =
      " TEXT OP UNIT INDX    N      IP   IA    LAD     IST       MRC     L       IRD    ISKR    IBUF NBUF   IACCL "
      "LADASY";
  StorageEngine& e = E();
  e.trINDX = 19;
  e.trN = 4;
  e.trIP = 100;
  e.trIST = 4;
  e.traceKind = 5;
  std::int64_t v = 2;
  IDHS00("IPSWMD", v, 1);
  IOTR02(1);
  EXPECT_TRUE(Take().empty());
  v = -3;  // the magnitude counts
  IDHS00("IPSWMD", v, 1);
  IOTR02(1);
  const std::string line =
      " MARD  1    0   19    4     100    0      0       4         0              19      19            0";
  EXPECT_EQ(Take(), (std::vector<std::string>{header, line}));
  for (int i = 0; i < 25; ++i) IOTR02(1);
  const std::vector<std::string> more = Take();
  ASSERT_EQ(more.size(), 26u);
  EXPECT_EQ(more[24], header);  // before the 26th line
  EXPECT_EQ(more[25], line);

  // An error trace prints with both switches 0, with the buffer listing.
  v = 0;
  IDHS00("IPSWMD", v, 1);
  e.traceKind = 3;
  e.trLAD = first_ + 967 * 1029;  // the last buffer of the free chain
  IOTR02(9);
  const std::vector<std::string> error = Take();
  ASSERT_EQ(error.size(), 2u);
  EXPECT_EQ(error[0].substr(0, 8), " IERR  9");
  EXPECT_EQ(error[1], std::string(61, ' ') + "  998055  997026      98       0    0       0");
}

}  // namespace
}  // namespace korvel::storagetest
