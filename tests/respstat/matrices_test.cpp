// Body matrices, workability analyses, speed-reduction curves, specific
// points and wave directions.
#include <array>
#include <string>
#include <vector>

#include "qb/src/accessors.h"
#include "qb/src/keylookup.h"
#include "qb/src/names.h"
#include "qb/src/records.h"
#include "qb/src/settings.h"
#include "qb/src/store.h"
#include "respstat/matrices.h"
#include "respstat/startup.h"
#include "tests/respstat/respstat_fixture.h"

namespace korvel::rstest {
namespace {

// Writes body matrices, workability analyses, speed-reduction curves, wave directions and specific
// points into a fresh model and checks what the read calls give back. A test usually stores
// through a PUT call, reads through its GET counterpart, then compares values, status and issued
// messages. Counts and dimensions are passed by reference: they carry the room or size asked for
// on the way in and may be changed, so the tests set them again between calls. The current
// directory is shared state, and several tests check that a call working in directory 1 leaves it
// as it was.
class MatrixTest : public RsTest {
 protected:
  void SetUp() override {
    RsTest::SetUp();
    NewModel();
  }
  // Creates the matrix record that PUTMAD later adds frequencies to, so it has to run first. The
  // assertion ends this helper alone; a failure is recorded, but the calling test goes on.
  static void MakeMatrix(std::string_view pair, std::string_view kind) {
    Chars<144> text("Body mass and inertia matrix");
    std::array<float, 8> par{};
    int npar = 0, st = -9;
    ACCMAC("PUT", pair, kind, text, 72, npar, par, st);
    ASSERT_EQ(st, 0);
  }
};

TEST_F(MatrixTest, AMatrixRoundTripsColumnByColumnAndIsStoredAgainWithItsNewDimensions) {
  MakeMatrix("", "BODYMASS");
  const std::vector<float> m23{11, 21, 12, 22, 13, 23};  // (i, j) at i + (j - 1) 2
  int st = -9;
  PUTMAD("", "BODYMASS", 0.5f, 2, 3, m23, st);
  EXPECT_EQ(st, 0);
  // Asking for 0.5004 must find the matrix stored at 0.5, since frequencies match within a
  // tolerance. Storage runs down the columns, so element (1, 3) of the 2 x 3 matrix sits at 0 + 2
  // * 2 = 4.
  std::array<float, 6> got{};
  int nr = 2, nc = 3;
  GETMAD("", "BODYMASS", 0.5004f, nr, nc, got, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(got[0 + 2 * 2], 13.0f);  // (1, 3)
  EXPECT_EQ(got[1 + 0 * 2], 21.0f);  // (2, 1)
  // Asked with other dimensions: -3 and the caller's matrix untouched.
  std::array<float, 36> six{};
  // The -1 fill makes a partial copy visible: any element written despite the refused dimensions
  // would differ from it.
  six.fill(-1.0f);
  nr = nc = 6;
  GETMAD("", "BODYMASS", 0.5f, nr, nc, six, st);
  EXPECT_EQ(st, -3);
  EXPECT_EQ(six[0], -1.0f);
  EXPECT_TRUE(Issued("has the dimension", 2));
  // The same frequency stored again as 3 x 1: read back as 3 x 1.
  PUTMAD("", "BODYMASS", 0.5f, 3, 1, std::vector<float>{7, 8, 9}, st);
  EXPECT_EQ(st, 0);
  std::array<float, 3> col{};
  nr = 3;
  nc = 1;
  GETMAD("", "BODYMASS", 0.5f, nr, nc, col, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(col, (std::array<float, 3>{7, 8, 9}));
}

TEST_F(MatrixTest, EveryFrequencyThatCanBeStoredCanBeReadBack) {
  MakeMatrix("", "ADDMASS");
  int st = -9;
  // Each matrix holds its own k as its value, so a read shows which frequency was found. The
  // figures used below need a limit of at least 300, for the read at 3.0, and under 900, because k
  // = 900 would already have stored 9.0.
  for (int k = 1; k <= kRsMaxMatrixFrequencies; ++k) {
    PUTMAD("", "ADDMASS", 0.01f * static_cast<float>(k), 1, 1, std::vector<float>{static_cast<float>(k)}, st);
    ASSERT_EQ(st, 0) << k;
  }
  std::array<float, 1> m{};
  int nr = 1, nc = 1;
  GETMAD("", "ADDMASS", 0.01f * 300.0f, nr, nc, m, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(m[0], 300.0f);
  // One more frequency is refused with a message.
  PUTMAD("", "ADDMASS", 9.0f, 1, 1, std::vector<float>{1.0f}, st);
  EXPECT_EQ(st, -1);
  EXPECT_TRUE(Issued("holds the most frequencies", 2));
}

TEST_F(MatrixTest, AMissingFrequencyIsWarnedOfOnlyForDampingAndAddedMass) {
  struct Case {
    const char* kind;
    bool warned;
  };
  for (const Case& c : {Case{"POTENTIA", true}, Case{"DAMPING", true}, Case{"ADDMASS", true}, Case{"BODYMASS", false},
                        Case{"RESTORIN", false}}) {
    // The matrix exists but has no frequencies, so the read fails with -2 (frequency missing) and
    // not with -1 (matrix missing). Messages are cleared after this call so that the count covers
    // GETMAD alone.
    MakeMatrix("", c.kind);
    IssuedMessages().clear();
    std::array<float, 1> m{};
    int nr = 1, nc = 1, st = -9;
    GETMAD("", c.kind, 2.0f, nr, nc, m, st);
    EXPECT_EQ(st, -2) << c.kind;
    EXPECT_EQ(IssuedMessages().size(), c.warned ? 1u : 0u) << c.kind;
    if (c.warned) {
      EXPECT_EQ(IssuedMessages()[0].severity, 1) << c.kind;
    }
  }
}

TEST_F(MatrixTest, ACouplingMatrixIsFoundInDirectoryOneFromABodyDirectory) {
  AddBody(3, "A");
  AddBody(4, "B");
  Select(4);
  MakeMatrix(" 1. 2", "BODYMASS");
  int st = -9;
  PUTMAD(" 1. 2", "BODYMASS", 0.0f, 1, 1, std::vector<float>{42.0f}, st);
  EXPECT_EQ(st, 0);
  // The write goes to directory 1, yet the caller must still be in directory 4 afterwards.
  EXPECT_EQ(CurrentDirectory(), 4);
  // Stored in directory 1 under "BOD" and the pair code.
  Select(1);
  int tab = 0, fld = 0, kind = 0, ierr = 0, pos = 0, rec = -1;
  QBGTID("MAC.NAM", tab, fld, kind, ierr);
  // The record number starts at -1 and stays there if the key is not found, which is what the next
  // check relies on.
  QBKCH1(tab, fld, "BOD 1. 2", pos, rec);
  EXPECT_NE(rec, -1);
  Select(3);
  std::array<float, 1> m{};
  int nr = 1, nc = 1;
  GETMAD(" 1. 2", "BODYMASS", 0.0f, nr, nc, m, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(m[0], 42.0f);
  EXPECT_EQ(CurrentDirectory(), 3);
  // Not in the body's own directory.
  GETMAD("", "BODYMASS", 0.0f, nr, nc, m, st);
  EXPECT_EQ(st, -1);
  EXPECT_TRUE(Issued("Body mass matrix does not exist", 2));
  // CHKMAT finds it by the pair key from any directory as well.
  std::array<float, 4> frq{};
  // Goes in as the room in frq, 4, and comes out as the number of frequencies found, 1.
  int nf = 4;
  CHKMAT(" 1. 2", "BODYMASS", nf, frq, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(nf, 1);
  EXPECT_EQ(CurrentDirectory(), 3);
  CHKMAT(" 1. 2", "ADDMASS ", nf, frq, st);
  EXPECT_EQ(st, -1);
  EXPECT_EQ(nf, 1);
  EXPECT_TRUE(Issued("Added mass matrix does not exist", 2));
}

TEST_F(MatrixTest, WorkabilityAnalysisKeepsDirectionsInDegreesAndTheLatestLevel) {
  Chars<72> text("Crane operation");
  std::vector<float> dirs{0.0f, 45.0f};
  std::string sca = "SCAT1   SCAT2   ";
  std::vector<float> occ{100.0f, 200.0f};
  int nd = 2, st = -9;
  ACCWAC("PUT", "WOR1", text, nd, dirs, sca, occ, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(nd, 2);
  // The array is writable for ACCWAC, so the caller's own directions must still be in degrees
  // after the PUT.
  EXPECT_NEAR(dirs[1], 45.0f, 1e-4);
  std::vector<float> d2(4), o2(4);
  // Names are packed in fields of 8 characters, so 32 characters give room for four. The second
  // name therefore starts at offset 8.
  std::string s2(32, '#');
  Chars<72> t2;
  nd = 4;
  ACCWAC("GET", "WOR1", t2, nd, d2, s2, o2, st);
  EXPECT_EQ(nd, 2);
  EXPECT_NEAR(d2[1], 45.0f, 1e-4);
  EXPECT_EQ(s2.substr(8, 8), "SCAT2   ");
  EXPECT_EQ(t2.trimmed(), "Crane operation");
  std::vector<float> wam{0.9f, 0.8f};
  int n = 2;
  PUTWAD("WOR1", "ROLL", 5.0f, n, wam, st);
  n = 2;
  // A second level for the same variable replaces the first: the read returns 3.0, not 5.0, and
  // GETWRV still lists one variable.
  PUTWAD("WOR1", "ROLL", 3.0f, n, wam, st);
  float rms = 0.0f;
  std::array<float, 4> got{};
  n = 4;
  GETWAD("WOR1", "ROLL", rms, n, got, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(rms, 3.0f);
  std::string names(16, ' ');
  n = 2;
  GETWRV("WOR1", n, names, st);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(names.substr(0, 8), "ROLL    ");
  n = 4;
  GETWAD("WOR1", "PITCH", rms, n, got, st);
  EXPECT_EQ(st, -1);
  EXPECT_EQ(n, 0);
}

TEST_F(MatrixTest, SpeedReductionReadsNoMorePointsThanTheRoomGiven) {
  AddBody(3, "A");
  Select(3);
  Chars<216> text("Reduction in head seas");
  std::vector<float> hs{1, 2, 3, 4, 5}, fro{0.3f, 0.25f, 0.2f, 0.1f, 0.05f};
  int n = 5, st = -9;
  ACCSPD("PUT", "SPD1", text, 72, n, hs, fro, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(CurrentDirectory(), 3);
  std::vector<float> h(3, -1.0f), f(3, -1.0f);
  // There is room for three of the five stored points. The call must succeed, report 3 and stop at
  // the third value, 0.2.
  n = 3;
  ACCSPD("GET", "SPD1", text, 72, n, h, f, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(n, 3);
  EXPECT_EQ(f[2], 0.2f);
  // Stored in directory 1.
  Select(1);
  ACCSPD("GET", "SPD1", text, 72, n, h, f, st);
  EXPECT_EQ(st, 0);
  ACCSPD("GET", "NONE", text, 72, n, h, f, st);
  EXPECT_EQ(st, -1);
  EXPECT_TRUE(Issued("No speed reduction data returned", 2));
}

TEST_F(MatrixTest, WaveDirectionsAreOneRowPerHundredthOfADegreeAndKeepWhatWasAssigned) {
  struct Case {
    float angle;
    int32_t key;
  };
  // The key is the angle plus 360, in hundredths of a degree: -90 gives 270 * 100 = 27000 and 45.5
  // gives 40550. Both 45.001 and 45.002 fall on 40500, so they share a row.
  for (const Case& c : {Case{0.0f, 36000}, Case{90.0f, 45000}, Case{-90.0f, 27000}, Case{45.001f, 40500},
                        Case{45.002f, 40500}, Case{45.5f, 40550}}) {
    EXPECT_EQ(FwdKey(c.angle), c.key) << c.angle;
  }
  Chars<72> text("Head seas");
  Chars<8> sta("NSEA");
  float prb = 0.25f;
  int st = -9;
  ACCFWD("PUT", 45.001f, text, prb, sta, st);
  EXPECT_EQ(st, 0);
  // A second write of the same direction does not reset it.
  Chars<72> other("NONE");
  Chars<8> none("$NONE");
  float zero = 0.0f;
  ACCFWD("PUT", 45.002f, other, zero, none, st);
  EXPECT_EQ(st, 0);
  Chars<72> t;
  Chars<8> s;
  float p = -1.0f;
  // Asking for 45.0 reaches the row written as 45.001, and it must hold the first write's values,
  // not those of the second.
  ACCFWD("GET", 45.0f, t, p, s, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(p, 0.25f);
  EXPECT_EQ(t.trimmed(), "Head seas");
  EXPECT_EQ(s.trimmed(), "NSEA");
  ACCFWD("GET", 46.0f, t, p, s, st);
  EXPECT_EQ(st, -1);
  // A direction that is not there is reported by status -1 alone, without a message.
  EXPECT_TRUE(IssuedMessages().empty());
}

TEST_F(MatrixTest, SpecificPointIsReadWithItsTextAndCoordinates) {
  int tab = 0, nam = 0, txt = 0, par = 0, kind = 0, ierr = 0, rec = -1;
  QBGTID("SPP.NAM", tab, nam, kind, ierr);
  QBGTID("SPP.TXT", tab, txt, kind, ierr);
  QBGTID("SPP.PAR", tab, par, kind, ierr);
  // The record is built field by field with the low-level calls, so the test of GETSPP does not
  // depend on the routine that creates specific points.
  QBNEWR(tab, rec, ierr);
  Chars<8> name("BRIDGE");
  Chars<72> text("Bridge wing");
  int len = 8;
  QBFC1(JPUT, tab, rec, nam, name.span(), len);
  len = 72;
  QBFC1(JPUT, tab, rec, txt, text.span(), len);
  std::array<float, 3> xyz{10.0f, -4.0f, 25.0f};
  int n = 3;
  QBFRA1(JPUT, tab, rec, par, xyz, 3, n);
  Chars<40> t;
  std::array<float, 3> got{};
  int st = -9;
  GETSPP("BRIDGE", t, got, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(t.trimmed(), "Bridge wing");
  EXPECT_EQ(got, xyz);
  GETSPP("STERN", t, got, st);
  EXPECT_EQ(st, -1);
  EXPECT_TRUE(Issued("Specific point: STERN    does not exist", 2));
}

// The run's index answers as GETMAD over frequencies stored out of order,
// two of them within the tolerance of one asked for (the first stored is
// taken), frequencies between and beside them, and a matrix asked for again
// in other words.
TEST_F(MatrixTest, TheIndexOfARunFindsTheFrequencyGetmadFinds) {
  MakeMatrix("", "ADDMASS");
  int st = -9;
  // The tolerance is made tiny while storing. At 0.001 the frequencies 1.0004 and 1.0 would count
  // as the same one, and the second would replace the first.
  settings::kToleranceFr.set(1e-6f);
  const std::vector<float> stored{2.0f, 0.5f, 1.0004f, 1.0f, 3.0f, 0.25f};
  for (std::size_t k = 0; k < stored.size(); ++k) {
    // The stored value is the storage order counted from 1, so 1.0004 holds 3 and 1.0 holds 4.
    PUTMAD("", "ADDMASS", stored[k], 1, 1, std::vector<float>{static_cast<float>(k + 1)}, st);
    ASSERT_EQ(st, 0);
  }
  // Widened again before reading, so that 1.0002 lies within reach of both 1.0004 and 1.0. The
  // list also probes the edges: 0.5009 is inside the range of 0.5, while 0.4989 is 0.0011 away and
  // outside.
  settings::kToleranceFr.set(0.001f);
  MatrixIndex index;
  for (const float w : {1.0002f, 1.0f, 1.0004f, 1.0011f, 0.999f, 0.5f, 0.5009f, 0.4989f, 3.0f, 0.0f, 4.0f, -1.0f}) {
    // The trailing blank must make no difference: both spellings name the same matrix, and the one
    // index object serves both.
    for (const char* kind : {"ADDMASS", "ADDMASS "}) {
      // Both results start at -1, so a lookup that fails and writes nothing in either call still
      // compares equal.
      std::array<float, 1> want{-1.0f}, got{-1.0f};
      int nr = 1, nc = 1, stWant = -9, stGot = -9;
      GETMAD("", kind, w, nr, nc, want, stWant);
      nr = nc = 1;
      index.Get("", kind, w, nr, nc, got, stGot);
      EXPECT_EQ(stGot, stWant) << w;
      EXPECT_EQ(got[0], want[0]) << w;
    }
  }
  std::array<float, 1> m{};
  int nr = 1, nc = 1;
  index.Get("", "ADDMASS", 1.0002f, nr, nc, m, st);
  EXPECT_EQ(m[0], 3.0f);  // 1.0004, stored before 1.0, though above it
}

}  // namespace
}  // namespace korvel::rstest
