// The dump print of a run: the dump file and the probability-of-exceedance
// file of one element against golden files (date masked), the headers once
// per run, the files reopened after the driver closed them, the columns of
// a run with a zero-probability direction, and the two helpers of the
// exceedance print against hand values.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "fatigue/dumpprint.h"
#include "fatigue/engine.h"
#include "fatigue/waveenv.h"
#include "fatigue/workarrays.h"
#include "foundation/utility/units.h"
#include "session/run_positions.h"
#include "session/transfer_loads.h"
#include "tests/fatigue/fatigue_fixture.h"
#include "tests/support/golden.h"
#include "tests/support/test_files.h"

namespace korvel::fatiguetest {
namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The text with the 19 characters after each "DATE/TIME: " masked.
std::string MaskDate(std::string text) {
  const std::string key = "DATE/TIME: ";
  for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 1)) {
    text.replace(at + key.size(), 19, "YYYY-MM-DD hh:mm:ss");
  }
  return text;
}

int Occurrences(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

class DumpPrintTest : public FatigueTest {
 protected:
  static constexpr int kLevels = 5;
  void SetUp() override {
    FatigueTest::SetUp();
    ResetDumpPrintState();
    // A folder of the test's own under the temporary folder, named by the
    // test and a stamp no other run takes: the tests run as processes side
    // by side, and the fixture's address (which named it before) is the
    // same in each of them under the address sanitizer.
    folder_ = std::filesystem::temp_directory_path() /
              ("kvdump-" + korvel::ShortFolderName(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
               "-" + korvel::FixedWidthStamp());
    std::filesystem::create_directories(folder_);
    // The prefix is relative to the folder, which the test works in: the
    // folder's full path may be longer than the 72 characters of a prefix.
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_);
    const std::string prefix = "./";
    int st = 0;
    HBDFRC("FATIGUE LIFE", 20.0f, "RESET", st);
    HBDFIC("EXCEEDENCE LEVELS", kLevels, "RESET", st);
    HBDFTC("FATIGUE CHECK POINTS", "CORN-PNT", "RESET", st);
    HBDFTC("DMP FIL PRFX", prefix, "RESET", st);
    HBDFTC("DMP FIL NAME", "KorvelDmp", "RESET", st);
    HBDFTC("DMP FIL EXT", "lis", "RESET", st);
    HBDFTC("PEX FIL PRFX", prefix, "RESET", st);
    HBDFTC("PEX FIL NAME", "KorvelPex", "RESET", st);
    HBDFTC("PEX FIL EXT", "lis", "RESET", st);
    Environment();
    WorkArrays();
    RunAreas& a = FatigueState().areas;
    a.SetText(runtxt::kRunName, "      R1");
    a.SetText(runtxt::kRunKind, "ELEMENT");
    a.SetText(runtxt::kCheckedName, "101");
    a.SetText(runtxt::kShellSide, "BOTTOM");
    a.I(runint::kCheckedNumber) = 101;
    a.I(runint::kDumpUnit) = 89;
    a.I(runint::kStressRangeDumpUnit) = 31;
    a.I(runint::kDumpExceedanceLevels) = 0;
    a.I(runint::kWeibullPrint) = 1;
    for (int l : {runlog::kDumpProExc, runlog::kDumpHstf, runlog::kDumpMrs, runlog::kDumpDamSea, runlog::kDumpDamHot,
                  runlog::kDumpDamDir, runlog::kDumpSrd, runlog::kDumpStrRan, runlog::kDumpAny, runlog::kDumpNewFile}) {
      a.L(l) = true;
    }
  }
  void TearDown() override {
    int st = 0;
    KvCloseDumpFiles(st);
    ResetDumpPrintState();
    ResetWaveEnvState();
    ResetKvTransferLoadsState();
    ResetFatigueWorkState();
    std::error_code ec;
    if (!previous_.empty()) std::filesystem::current_path(previous_, ec);
    std::filesystem::remove_all(folder_, ec);
    FatigueTest::TearDown();
  }
  std::filesystem::path folder_, previous_;
  // Three FWD rows at 0, 45 and 90 degrees; the middle one has no
  // probability. Two sea states per direction with probability, three wave
  // frequencies of their own per direction.
  static void Environment() {
    WaveEnvironment& e = WaveEnv();
    e.NFWDIR = 3;
    e.NWADIR = 2;
    e.NWFREQ = 3;
    e.NSEAST = 4;
    e.NSPCMB = 2;
    e.SAMSTA = false;
    e.PRD = {0.5f, 0.0f, 0.5f};
    e.DIRPOS = {1, 0, 2};
    e.PDIRIX = {1, 3};
    e.PDIRAN = {0.0f, 1.5707964f};
    e.PDIRPR = {0.5f, 0.5f};
    e.OMEGA = {0.3f, 0.6f, 0.9f};
    e.KMW = {1, 1, 3, 3};
    e.PRS = {0.3f, 0.2f, 0.3f, 0.2f};
    e.HSS = {2.0f, 4.0f, 2.0f, 4.0f};
    e.KTZ = {1, 2, 1, 2};
    e.TZC = {6.0f, 8.0f};
    KvWaveTables& t = KvWaveRunArea();
    t.directions = 3;
    t.rows = 3;
    t.omega = e.OMEGA;
    t.sameFrequencies = false;
    t.secondOmega.assign(9, 0.0f);
    for (int i = 1; i <= 3; ++i) {
      for (int r = 1; r <= 3; ++r) t.secondOmega[static_cast<std::size_t>((i - 1) * 3 + r - 1)] = 0.3f * i + 0.01f * r;
    }
  }
  // The results of the element's three positions; position 2 has no damage.
  static void WorkArrays() {
    WorkSizes& n = FatigueWork().sizes;
    n.NWFREQ = 3;
    n.NWADIR = 2;
    n.NFWDIR = 3;
    n.NSEAST = 4;
    n.NPT = 3;
    int st = 0;
    KVALL1(kLevels, st);
    ASSERT_EQ(st, 0);
    KVALL2(st);
    ASSERT_EQ(st, 0);
    KVALL4(st);
    ASSERT_EQ(st, 0);
    FatigueWorkArrays& w = FatigueWork();
    for (int p = 1; p <= 3; ++p) {
      for (int i = 1; i <= 3; ++i) {
        // Columns by the count of processed directions; the third column
        // would belong to a third processed direction and must not show.
        w.TFAMP(i, 1, p) = 10.0f * p + 1.0f + 0.1f * i;
        w.TFAMP(i, 2, p) = 10.0f * p + 2.0f + 0.1f * i;
        w.TFAMP(i, 3, p) = 999.0f;
      }
      for (int s = 1; s <= 4; ++s) {
        w.MOMM0(s, p) = 100.0f * (s + p);
        w.MOMM1(s, p) = 40.0f * (s + p);
        w.MOMM2(s, p) = 20.0f * (s + p);
        w.MOMM4(s, p) = 10.0f * (s + p);
        w.DMGSEA(s, p) = p == 2 ? 0.0f : 0.01f * p * s;
        w.CYCSEA(s, p) = 1.0e6f * s;
      }
      for (int d = 1; d <= 2; ++d) {
        w.DMGDIR(d, p) = p == 2 ? 0.0f : 0.03f * p * d;
        w.CYCDIR(d, p) = 3.0e6f * d;
      }
      w.WSTSEA(3, p) = 4;
      w.DMGTOT(p) = p == 2 ? 0.0f : 0.1f * p;
      w.CYCTOT(p) = 1.0e7f;
      w.WEIBPT(1, p) = 20.0f + p;
      w.WEIBPT(2, p) = 1.1f;
    }
  }
  std::string DumpFile() { return ReadAll((folder_ / "KorvelDmp.lis").string()); }
  std::string PexFile() { return ReadAll((folder_ / "KorvelPex.lis").string()); }
  void Flush() {
    UnitFlush(89);
    UnitFlush(31);
  }
  // Compares TEXT with the golden file NAME of the dump print.
  static void Golden(const std::string& text, const std::string& name) {
    korvel::testing::ExpectGolden(text, std::string(KORVEL_FATIGUE_GOLDEN) + "/" + name);
  }
};

TEST_F(DumpPrintTest, OneElementMatchesTheGoldenFiles) {
  int st = -1;
  KVDMPR("CORN-PNT", 25, st);
  ASSERT_EQ(st, 0);
  KvCloseDumpFiles(st);
  ASSERT_EQ(st, 0);
  const std::string dump = MaskDate(DumpFile()), pex = MaskDate(PexFile());

  Golden(dump, "dump_one_element.lis");
  Golden(pex, "pex_one_element.lis");
  // The zero-probability direction takes no column: the values of the
  // second direction with probability are printed, never those of a third.
  EXPECT_EQ(dump.find("9.990E+02"), std::string::npos);
  EXPECT_NE(dump.find(" 0.9000  1.130E+01  1.230E+01\n"), std::string::npos) << dump;
  EXPECT_EQ(Occurrences(dump, "Damage is zero for this position"), 2);
}

TEST_F(DumpPrintTest, HeadersComeOncePerRunAndAgainAfterTheDriverClosedTheFiles) {
  int st = -1;
  KVDMPR("CORN-PNT", 25, st);
  FatigueState().areas.SetText(runtxt::kCheckedName, "102");
  FatigueState().areas.I(runint::kCheckedNumber) = 102;
  KVDMPR("CORN-PNT", 25, st);
  Flush();
  EXPECT_EQ(Occurrences(DumpFile(), "K O R V E L"), 1);
  EXPECT_EQ(Occurrences(DumpFile(), "Element     102"), 1);
  EXPECT_EQ(Occurrences(PexFile(), "Exceedence levels   Design fatigue life"), 2);

  // The driver closes the files at the end of the check; a second check of
  // the same run name opens and heads them again.
  KvCloseDumpFiles(st);
  EXPECT_FALSE(UnitIsOpen(89));
  KVDMPR("CORN-PNT", 25, st);
  EXPECT_EQ(st, 0);
  EXPECT_TRUE(UnitIsOpen(89));
  Flush();
  EXPECT_EQ(Occurrences(DumpFile(), "K O R V E L"), 1);
  EXPECT_EQ(Occurrences(DumpFile(), "Element     102"), 1);

  // With the file status "Old" a new run is appended below.
  FatigueState().areas.L(runlog::kDumpNewFile) = false;
  FatigueState().areas.SetText(runtxt::kRunName, "      R2");
  KVDMPR("CORN-PNT", 25, st);
  Flush();
  EXPECT_EQ(Occurrences(DumpFile(), "K O R V E L"), 2);
  EXPECT_EQ(Occurrences(DumpFile(), "RUN      : R2"), 1);
}

TEST_F(DumpPrintTest, AHotSpotPointPrintsItsPositionNameAndAShortName) {
  RunAreas& a = FatigueState().areas;
  a.SetText(runtxt::kCheckedName, "HOTSPOTNAME1");
  a.I(runint::kHotSpotPoint) = 2;
  a.I(runint::kCheckPoints) = 1;
  int st = -1;
  KVDMPR("HOTSPOTS", 0, st);
  EXPECT_EQ(st, 0);
  Flush();
  const std::string dump = DumpFile(), pex = PexFile();
  EXPECT_NE(dump.find("H O T S P O T S"), std::string::npos);
  EXPECT_NE(dump.find("HOTSPOT STRESSES ARE USED"), std::string::npos);
  EXPECT_NE(dump.find(" *************** HOTSPOT: HOTSPOTNAME1 POSITION: t/2  ****************\n"), std::string::npos)
      << dump;
  EXPECT_NE(dump.find(" Hotspot: HOTSPOTN  Position: t/2   Element: "), std::string::npos) << dump;
  EXPECT_NE(pex.find(" HOTSPOTNAME1         3                    5"), std::string::npos) << pex;
  EXPECT_NE(pex.find(" HOTSPOTNAME1 t/2     0.00     1"), std::string::npos) << pex;
}

TEST_F(DumpPrintTest, NoOptionOnWarnsAndWritesNothing) {
  RunAreas& a = FatigueState().areas;
  for (int l : {runlog::kDumpProExc, runlog::kDumpStrRan, runlog::kDumpAny}) a.L(l) = false;
  envfattest::IssuedMessages().clear();
  int st = -1;
  KVDMPR("CORN-PNT", 25, st);
  EXPECT_EQ(st, 0);
  EXPECT_NE(Flat(Issued()).find("Dump Print of Fatigue Results for run R1: No print options turned on. Use command "
                                "DEFINE FATIGUE-RESULTS-DUMP"),
            std::string::npos)
      << Issued();
  EXPECT_FALSE(UnitIsOpen(89));
  EXPECT_FALSE(UnitIsOpen(31));
}

// The moments row of a sea state: resTz = 2 pi sqrt(m0/m2), resTz/T1 =
// m1/sqrt(m0 m2), resEps = sqrt(1 - m2^2/(m0 m4)), each 0 where its
// denominator vanishes.
TEST_F(DumpPrintTest, MomentsRowsGiveTheirPeriodsAndBandWidth) {
  FatigueWorkArrays& w = FatigueWork();
  w.MOMM0(1, 1) = 1.0f;
  w.MOMM1(1, 1) = 0.5f;
  w.MOMM2(1, 1) = 1.0f;
  w.MOMM4(1, 1) = 2.0f;
  w.MOMM0(2, 1) = 1.0f;
  w.MOMM1(2, 1) = 0.5f;
  w.MOMM2(2, 1) = 0.0f;
  w.MOMM4(2, 1) = 0.0f;
  int st = -1;
  KVDMPR("CORN-PNT", 25, st);
  ASSERT_EQ(st, 0);
  Flush();
  const std::string dump = DumpFile();
  EXPECT_NE(dump.find("   1   1 1.000E+00 5.000E-01 1.000E+00 2.000E+00 6.283E+00 5.000E-01 7.071E-01\n"),
            std::string::npos)
      << dump;
  EXPECT_NE(dump.find("   2   1 1.000E+00 5.000E-01 0.000E+00 0.000E+00 0.000E+00 0.000E+00 0.000E+00\n"),
            std::string::npos)
      << dump;
}

// ---- the exceedance helpers -----------------------------------------------

// Levels 10, 8, 6, 4, 2, 0 with counts of the Weibull distribution of
// ranges A = 20, B = 1.5 over a million cycles, probabilities in EXCSEA.
class ExceedanceHelpers : public DumpPrintTest {
 protected:
  static constexpr float kA = 20.0f, kB = 1.5f, kNtot = 1.0e6f;
  void SetUp() override {
    DumpPrintTest::SetUp();
    FatigueWorkArrays& w = FatigueWork();
    for (int j = 0; j <= kLevels; ++j) {
      w.EXCLEV(j) = j == 0 ? 10.0f : 2.0f * static_cast<float>(kLevels - j);
      w.EXCSUM(j) = kNtot * std::exp(-std::pow(2.0f * w.EXCLEV(j) / kA, kB));
      w.EXCSEA(j) = w.EXCSUM(j) / kNtot;
    }
  }
};

TEST_F(ExceedanceHelpers, TwoLevelsGiveTheirWeibullDistributionUnlessTheyCannot) {
  float A = 0, B = 0;
  KVEXLV(1, 2, kNtot, A, B);
  EXPECT_NEAR(A, kA, 1e-3f * kA);
  EXPECT_NEAR(B, kB, 1e-3f);
  KVEXLV(2, 3, kNtot, A, B);
  EXPECT_NEAR(A, kA, 1e-3f * kA);
  // Level 5 is 0: no logarithm, no distribution.
  KVEXLV(4, 5, kNtot, A, B);
  EXPECT_EQ(A, 0.0f);
  FatigueWorkArrays& w = FatigueWork();
  // A probability of 1/e and two equal probabilities (r = 1) give no line.
  w.EXCSUM(2) = kNtot * std::exp(-1.0f);
  KVEXLV(1, 2, kNtot, A, B);
  EXPECT_EQ(A, 0.0f);
  EXPECT_EQ(B, 0.0f);
  w.EXCSUM(2) = w.EXCSUM(1);
  KVEXLV(1, 2, kNtot, A, B);
  EXPECT_EQ(A, 0.0f);
  EXPECT_TRUE(std::isfinite(B));
  KVEXLV(1, 2, 0.0f, A, B);
  EXPECT_EQ(A, 0.0f);
}

// The first level moves up to one expected exceedance only where the
// two-point construction has a meaning.
TEST_F(ExceedanceHelpers, FirstLevelRefitIsGuarded) {
  FatigueWorkArrays& w = FatigueWork();
  const float level = w.EXCLEV(1), count = w.EXCSUM(1);
  ASSERT_GT(count, 1.0f);
  struct Case {
    const char* name;
    float ntot, p1;
    bool moves;
  };
  for (const Case& c :
       {Case{"more than one exceedance", kNtot, count, true}, Case{"at most one exceedance", kNtot, 1.0f, false},
        Case{"cycles not above e", 2.7f, 2.0f, false}, Case{"every cycle exceeds", 50.0f, 50.0f, false}}) {
    SCOPED_TRACE(c.name);
    w.EXCLEV(1) = level;
    w.EXCSUM(1) = c.p1;
    EXPECT_EQ(KvRefitFirstLevel(kLevels, c.ntot), c.moves);
    EXPECT_TRUE(std::isfinite(w.EXCLEV(1)));
    if (c.moves) {
      EXPECT_GT(w.EXCLEV(1), level);
      EXPECT_EQ(w.EXCSUM(1), 1.0f);
    } else {
      EXPECT_EQ(w.EXCLEV(1), level);
      EXPECT_EQ(w.EXCSUM(1), c.p1);
    }
  }
}

TEST_F(ExceedanceHelpers, StressRangeAtAProbabilityMatchesHandValues) {
  FatigueWorkArrays& w = FatigueWork();
  auto interpolated = [&](int K, int J, float P) {
    const float n = P * kNtot;
    return 2.0f * (w.EXCLEV(J) + (w.EXCLEV(K) - w.EXCLEV(J)) * (std::log(w.EXCSUM(J)) - std::log(n)) /
                                     (std::log(w.EXCSUM(J)) - std::log(w.EXCSUM(K))));
  };
  const struct {
    float P;
    int K, J;
  } cases[] = {
      {w.EXCSEA(2), 2, 3},  // an exact level: its range and count
      {w.EXCSEA(4), 3, 4},  // the exact last level uses N-2, N-1
      {1.0e-12f, 1, 2},     // below every probability: extrapolated from 1, 2
      {0.999f, 3, 4},       // above every probability: from N-2, N-1
      {0.05f, 1, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.P);
    int K = 0, J = 0;
    float range = 0, nexc = 0;
    KVSRNG(kLevels, c.P, kNtot, K, J, range, nexc);
    EXPECT_EQ(K, c.K);
    EXPECT_EQ(J, c.J);
    if (c.P == w.EXCSEA(2)) {
      EXPECT_EQ(range, 2.0f * w.EXCLEV(2));
      EXPECT_EQ(nexc, w.EXCSUM(2));
    } else if (c.P != w.EXCSEA(4)) {
      EXPECT_NEAR(range, interpolated(K, J, c.P), 1e-3f * std::fabs(range) + 1e-4f);
      EXPECT_FLOAT_EQ(nexc, c.P * kNtot);
    }
  }
  for (float bad : {0.0f, -1.0f, 1.5f}) {
    int K = 9, J = 9;
    float range = 9, nexc = 9;
    KVSRNG(kLevels, bad, kNtot, K, J, range, nexc);
    EXPECT_EQ(K, 0);
    EXPECT_EQ(range, 0.0f);
    EXPECT_EQ(nexc, 0.0f);
  }
}

}  // namespace
}  // namespace korvel::fatiguetest
