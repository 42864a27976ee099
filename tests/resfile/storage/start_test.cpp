// The engine start, its refusals and the parameters by name.
#include <string>
#include <vector>

#include "foundation/callbyname/callbyname.h"
#include "foundation/text/chars.h"
#include "tests/resfile/storage/storage_fixture.h"

namespace korvel::storagetest {
namespace {

// Drives OPEN00 through accepted and refused argument combinations, and checks the parameters,
// printed lines, version text and counters around it. Start() builds arrays that fit the given
// counts and returns the engine's error flag, while Param() reads a parameter back by name. Engine
// state and print file are shared within a test, so a parameter set through IDHS00 holds for later
// starts, and Take() has to drain earlier lines before an exact comparison.
class StartTest : public StorageTest {
 protected:
  // OPEN00 with every MD-file and save file reserved (no unit) and both CD
  // units 0, so nothing is opened on disc.
  std::int64_t Start(std::int64_t ncda, std::int64_t nmdf, std::int64_t nsf, std::int64_t& nwr,
                     std::vector<std::int64_t> saveSizes = {}, std::vector<std::int64_t> mmdfu = {}) {
    // Missing save sizes are filled with 1 and surplus ones cut off, so the array has one entry
    // per save file even when nsf is negative for a restart.
    std::vector<std::int64_t> mnwsr = saveSizes;
    mnwsr.resize(static_cast<std::size_t>(nsf < 0 ? -nsf : nsf), 1);
    const std::vector<std::int64_t> mnws(static_cast<std::size_t>(nmdf > 0 ? nmdf : 0), 1);
    const std::vector<std::int64_t> mcdfu{0, 0};
    mmdfu.resize(mnws.size(), 0);
    const std::vector<std::int64_t> msfu(mnwsr.size(), 0);
    std::int64_t cd = ncda;
    // OPEN00 may change the count it is given, as when it turns -3 into 3, so the count lives in a
    // member the test can read after the call.
    nsf_ = nsf;
    OPEN00(cd, nmdf, nsf_, nwr, mnwsr, mnws, mcdfu, mmdfu, msfu);
    return E().IERR();
  }
  std::int64_t Param(std::string_view name) {
    // This value survives a failed get, because IDHS00 then leaves the variable alone; an unknown
    // name therefore shows up as -12345.
    std::int64_t v = -12345;
    IDHS00(name, v, 2);
    return v;
  }
  std::int64_t nsf_ = 0;
};

TEST_F(StartTest, RefusalTable) {
  struct Case {
    std::int64_t ncda, nmdf, nsf;
    std::int64_t expected;
  };
  // The rows sit around each limit: 200 CD-arrays pass and 201 give -2, 99 MD-files pass and 100
  // give -3, 25 save files pass and 26 give -4.
  const Case cases[] = {
      {200, 0, 0, 0}, {201, 0, 0, -2}, {-1, 0, 0, -2}, {0, 99, 0, 0}, {0, 100, 0, -3}, {0, 0, 26, -4}, {0, 0, 25, 0},
  };
  for (const Case& c : cases) {
    ResetStorageEngineState();
    E().P(kParIW) = kPrintUnit;
    std::int64_t nwr = 0;
    EXPECT_EQ(Start(c.ncda, c.nmdf, c.nsf, nwr), c.expected) << c.ncda << " " << c.nmdf << " " << c.nsf;
  }
}

TEST_F(StartTest, SaveSizeBoundAndBufferSize) {
  // 2 s + 111 = NIWORK passes, one more word is refused.
  std::int64_t nwr = 0;
  // Integer division gives s = 499944, so the limit becomes 2 * 499944 + 111 = 999999. For s + 1
  // the need is 1000001 and the start returns -6; a save size of 0 gets the same code.
  const std::int64_t s = (1000000 - 111) / 2;  // NIWORK 1000000 is odd-free: 2s + 111 = 999999
  std::int64_t niwork = 2 * s + 111;
  IDHS00("NIWORK", niwork, 1);
  EXPECT_EQ(Start(0, 0, 1, nwr, {s}), 0);
  EXPECT_EQ(Start(0, 0, 1, nwr, {s + 1}), -6);
  EXPECT_EQ(Start(0, 0, 1, nwr, {0}), -6);

  // NWR 0 or 1 takes the parameter and hands it back.
  for (std::int64_t given : {0, 1}) {
    nwr = given;
    EXPECT_EQ(Start(0, 0, 0, nwr), 0);
    EXPECT_EQ(nwr, 1024);
  }
  // A buffer size not below LENGT is refused when CD-arrays need buffers.
  nwr = 1000000;
  EXPECT_EQ(Start(1, 0, 0, nwr), -5);
  // An allocation account needs at least 10 CD-arrays.
  nwr = 1024;
  // The code is the one also used for an NCDA out of range. NWR goes back to 1024 first, because
  // the 1000000 of the previous call would otherwise be passed again.
  EXPECT_EQ(Start(9, 1, 0, nwr, {}, {1}), -2);
}

TEST_F(StartTest, RestartSaveCountIsMadePositive) {
  std::int64_t nwr = 0;
  EXPECT_EQ(Start(0, 0, -3, nwr), 0);
  EXPECT_EQ(nsf_, 3);
  EXPECT_EQ(Param("NSF"), 3);
}

TEST_F(StartTest, BannerAndSpacingLines) {
  std::int64_t nwr = 0;
  ASSERT_EQ(Start(0, 0, 0, nwr), 0);
  const std::vector<std::string> lines = Take();
  // Stops the test when too few lines came, as the indexing below would run past the end.
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(lines[0], "1    CONTROL INFORMATION FROM GRAMEK DATA HANDLING SYSTEM.");
  EXPECT_EQ(lines[1], "     " + std::string(53, '*'));
  EXPECT_EQ(lines[2], "");
  EXPECT_EQ(lines[3], "     Subroutine library version : GRAMEK 8.4-02 /13-APR-2011/DP ");
  EXPECT_EQ(lines[4], "     ");

  // With IPSWAL negative a successful start prints nothing at all; the
  // MD-file lines follow their own switch.
  std::int64_t quiet = -1;
  IDHS00("IPSWAL", quiet, 1);
  ASSERT_EQ(Start(0, 0, 0, nwr), 0);
  // The earlier Take() emptied the record, so this covers the IDHS00 call that set the switch as
  // well as the start.
  EXPECT_TRUE(Take().empty());
  ASSERT_EQ(Start(0, 2, 0, nwr), 0);
  EXPECT_EQ(Take(), (std::vector<std::string>{"     MD-FILE    1 RESERVED IO PACKET WITH INDEX   1",
                                              "     MD-FILE    2 RESERVED IO PACKET WITH INDEX  20"}));
  IDHS00("IPSWMD", quiet, 1);
  ASSERT_EQ(Start(0, 2, 0, nwr), 0);
  EXPECT_TRUE(Take().empty());
}

TEST_F(StartTest, RefusedStartPrintsTheErrorReturnAndTheArguments) {
  std::int64_t quiet = -1;
  IDHS00("IPSWAL", quiet, 1);
  std::int64_t nwr = 0;
  // The report appears although IPSWAL is negative. NWR shows 1024 where 0 was passed, so the
  // parameter is substituted before the arguments are printed.
  ASSERT_EQ(Start(0, 100, 0, nwr), -3);
  const std::vector<std::string> lines = Take();
  const std::vector<std::string> head(lines.begin(), lines.begin() + 8);
  EXPECT_EQ(head, (std::vector<std::string>{"", "", "", " *** ERROR RETURN FROM OPEN00 ***", "", "     ERROR FLAG = -3",
                                            "", "     ENTERING OPEN00 : NCDA=   0 NMDF= 100 NSF=   0 NWR= 1024"}));
  EXPECT_EQ(lines[8], "");
  EXPECT_EQ(lines[9], "      MNWS=");
  // The MNWS values, all 1, print 20 to a line in fields of 6. The first line carries an extra
  // indent of five blanks that the second lacks, hence the blanks added to lines[11].
  EXPECT_EQ(
      lines[10], "     " + [] {
        std::string s;
        for (int i = 0; i < 20; ++i) s += "     1";
        return s;
      }());
  EXPECT_EQ("     " + lines[11], lines[10]);
}

TEST_F(StartTest, ParametersByName) {
  std::int64_t nwr = 0;
  ASSERT_EQ(Start(0, 4, 0, nwr), 0);
  Take();
  // Counts cannot be set but can be read.
  std::int64_t v = 7;
  IDHS00("NMDF", v, 1);
  EXPECT_EQ(Take(), (std::vector<std::string>{"", "     Not allowed to change parameter: NMDF", "", "",
                                              " *** ERROR return from IDHS00 ***"}));
  EXPECT_EQ(Param("NMDF"), 4);

  // Logicals take 0 or 1 only; LZERO starts true.
  EXPECT_EQ(Param("LZERO"), 1);
  v = 2;
  // An out-of-range logical is dropped without a message, unlike the refused count above.
  IDHS00("LZERO", v, 1);
  EXPECT_TRUE(Take().empty());
  EXPECT_EQ(Param("LZERO"), 1);
  v = 0;
  IDHS00("LZERO", v, 1);
  EXPECT_EQ(Take(), (std::vector<std::string>{"     Files Not cleared: LZERO  =       0"}));
  EXPECT_EQ(Param("LZERO"), 0);

  // Set lines, names padded with blanks, case counts.
  v = 2048;
  IDHS00("NWR     ", v, 1);
  EXPECT_EQ(Take(), (std::vector<std::string>{"     Buffer size:       NWR    =  2048"}));
  EXPECT_EQ(Param("NWR"), 2048);
  v = 250000;
  // 250000 words of 8 bytes are 0.002 GB, which two decimals show as 0.00.
  IDHS00("LENEXT", v, 1);
  EXPECT_EQ(Take(), (std::vector<std::string>{"     Extended buffer:   LENEXT =      250000 Numbers    0.00 GB"}));
  v = 5;
  // A lower-case name draws two different messages: setting it reports a parameter that may not be
  // changed, reading it a name that is not recognized.
  IDHS00("nwr", v, 1);
  EXPECT_EQ(Take()[1], "     Not allowed to change parameter: nwr");
  v = -3;
  IDHS00("nwr", v, 2);
  EXPECT_EQ(v, -3);  // a failed get leaves the value
  EXPECT_EQ(Take()[1], "     Parameter name not recognized :nwr");

  v = 0;
  IDHS00("NWR", v, 3);
  EXPECT_EQ(Take(), (std::vector<std::string>{"", "     Option value not recognized :         3"}));

  for (const auto& [name, value] : std::vector<std::pair<std::string, std::int64_t>>{{"IW", kPrintUnit},
                                                                                     {"MAXSUB", 36},
                                                                                     {"NWORK", 1000000},
                                                                                     {"LENGT", 1000000},
                                                                                     {"NWS", 64},
                                                                                     {"DIRTRA", 16000},
                                                                                     {"NBYIN", 8},
                                                                                     {"NSPI", 2},
                                                                                     {"NIPRL", 1},
                                                                                     {"LMASY", 0},
                                                                                     {"IPSW05", 0}}) {
    EXPECT_EQ(Param(name), value) << name;
  }
}

TEST_F(StartTest, TraceOfTheParameterRoutine) {
  std::int64_t v = 3;
  IDHS00("IPSWAL", v, 1);
  // Drops anything the switch call itself printed, so that only the NWS call is compared.
  Take();
  v = 64;
  IDHS00("NWS", v, 1);
  EXPECT_EQ(Take(), (std::vector<std::string>{"", "     Entering IDHS00: CPAR=NWS IPAR=        64 IOP=   1",
                                              "     Leaving IDHS00: CPAR=NWS IPAR=        64 IOP=   1"}));
}

TEST_F(StartTest, VersionTextAndRoutine) {
  // The expected text is 30 characters long with its trailing blank, so it fills the buffer
  // exactly.
  Chars<30> text;
  VRSN00(text);
  EXPECT_EQ(text.view(), "GRAMEK 8.4-02 /13-APR-2011/DP ");
  EXPECT_EQ(RtnGetVersionText("VERSION_4", "PROGRAM").value_or(""), "GRAMEK");
  EXPECT_EQ(RtnGetVersionText("VERSION_4", "DATE").value_or(""), "13-APR-2011");
  EXPECT_EQ(RtnGetVersionText("VERSION_4", "S").value_or(""), "General Finite Element Library");
  EXPECT_EQ(RtnGetVersionText("VERSION_4", "I").value_or("").size(), 9u);  // the build tag
}

TEST_F(StartTest, CounterAndFlag) {
  EXPECT_EQ(GINI00(), 0);
  INIC00();
  INIC00();
  EXPECT_EQ(GINI00(), 2);
  SREI00(-1);
  EXPECT_EQ(GREI00(), -1);
  // The reset clears both the counter that INIC00 raises by one per call and the flag that SREI00
  // stores.
  ResetStorageEngineState();
  EXPECT_EQ(GINI00(), 0);
  EXPECT_EQ(GREI00(), 0);
}

}  // namespace
}  // namespace korvel::storagetest
