// The selection lists, the ASSIGN of the wave environment, spreading
// functions, earthquake data, directional spectra and the S-N curve
// commands, driven as the interface drives them: the dialog's values are
// put into the data buffer, then the dispatcher gets the action code.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numeric>
#include <string>
#include <vector>

#include "envfat/dirspec.h"
#include "envfat/earthquake.h"
#include "envfat/funtab.h"
#include "envfat/names.h"
#include "envfat/nint.h"
#include "envfat/sncurve.h"
#include "envfat/snlib.h"
#include "envfat/wavedirs.h"
#include "qb/src/fieldname.h"
#include "qb/src/keylookup.h"
#include "qb/src/names.h"
#include "tests/envfat/wst_fixture.h"
#include "ui/xs.h"
#include "foundation/state/reset.h"

namespace korvel::envtest {
namespace {

// Each test fills the interface's data buffer, hands an action code to one of the command
// callbacks and checks the returned status, the values left in the buffer, the rows in the model
// file and the recorded messages. The buffer keeps its values between calls, so a test calls
// XSRSET where it needs an empty dialog and otherwise builds on what the previous command left.
// Accepting a dialog is a separate step: the helpers that open one stop short of it, so a test can
// still change single values before the accepting code is sent.
class EnvCommandTest : public WstTest {
 protected:
  // The status starts at 99, so a callback that never sets it cannot pass for success (0) or
  // refusal (1).
  static int Call(void (*callback)(std::string_view, int&), std::string_view code) {
    int st = 99;
    callback(code, st);
    return st;
  }
  static void Text(std::string_view ident, std::string_view text) {
    int s = 0;
    XSPTXT(ident, text, s);
  }
  static void Alt(std::string_view ident, std::string_view text) {
    int s = 0;
    XSPALT(ident, text, s);
  }
  static void Real(std::string_view ident, float v) {
    int s = 0;
    XSPREA(ident, v, s);
  }
  static void Reals(std::string_view ident, std::vector<float> v) {
    int s = 0, n = 0;
    XSPRVC(ident, v, static_cast<int>(v.size()), n, s);
  }
  // The list comes back as one blank-filled string of fields len characters wide, so len must be
  // the width the list was written with: at width 8 the third name starts at character 16. A
  // failed read and an empty list both give an empty vector.
  static std::vector<std::string> GotTexts(std::string_view ident, int len) {
    std::string all(static_cast<size_t>(1000 * len), ' ');
    int s = 0, n = 0;
    XSGTVC(ident, all, 1000, n, s, len);
    std::vector<std::string> v;
    for (int i = 0; s == 0 && i < n; ++i)
      v.emplace_back(PaddedTrim(std::string_view(all).substr(static_cast<size_t>(i * len), len)));
    return v;
  }
  // A value that cannot be read comes back as -999, which lets a test check that a dialog field is
  // still undefined.
  static float GotReal(std::string_view ident) {
    float v = -999.0f;
    int s = 0;
    XSGREA(ident, v, s);
    return s == 0 ? v : -999.0f;
  }
  static std::string GotAlt(std::string_view ident) {
    Chars<20> t;
    int s = 0;
    XSGALT(ident, t.span(), s);
    return s == 0 ? t.str() : "<none>";
  }
  // Returns the field number and, on request, the table number. The error code is dropped, so a
  // misspelt name does not stop the test here.
  static int Id(std::string_view name, int* idtab = nullptr) {
    int tab = 0, fld = 0, kind = 0, ierr = 0;
    QBGTID(name, tab, fld, kind, ierr);
    if (idtab != nullptr) *idtab = tab;
    return fld;
  }
  // npar goes in as the room in p and comes back as the number of parameters stored. A function
  // that cannot be fetched gives an empty vector, so index the result for a function known to
  // exist.
  static std::vector<float> Par(std::string_view fun) {
    std::array<float, 10> p{};
    Chars<16> typ;
    Chars<216> txt;
    std::array<int32_t, 2> scl{};
    int npar = 10, st = 0;
    ZUAFUN("GET", fun, typ.span(), txt.span(), scl, npar, p, st);
    return std::vector<float>(p.begin(), p.begin() + (st == 0 ? npar : 0));
  }
  // An FWD row at the angle, with its key as the scatter import writes it.
  static void AddFwd(float degrees) {
    int idtab = 0;
    const int dir = Id("FWD.DIR", &idtab);
    const std::array<int32_t, 2> sizes = {4, 4};
    const std::array<int32_t, 2> fields = {Id("FWD.OMG"), Id("FWD.RES")};
    int iarec = JNOADR, st = 0;
    QBNEWV(idtab, 2, sizes, fields, iarec, st);
    ASSERT_EQ(st, 0);
    // The key is made from degrees while FWD.ANG below holds radians, 90 degrees being stored as
    // about 1.5708. Lookups go by the key, so the two must be written from the same angle.
    int32_t key = ZuDirectionKey(degrees, 0.0f, 36000);
    QBFI1(JPUT, idtab, iarec, dir, key);
    float radians = degrees / 57.295776f;
    QBFR1(JPUT, idtab, iarec, Id("FWD.ANG"), radians);
    // Starting at zero lets a test tell an untouched row from one that has been assigned a
    // probability.
    float zero = 0.0f;
    QBFR1(JPUT, idtab, iarec, Id("FWD.PRB"), zero);
  }
  // The row is a position, counted from 1, in the index on FWD.DIR and not in order of creation.
  // With 0 and 90 degrees stored, row 2 is the 90-degree one. The -1 shows when nothing was read.
  static float Probability(int row) {
    int idtab = 0;
    const int prb = Id("FWD.PRB", &idtab);
    int iarec = JNOADR;
    QBADIX(idtab, Id("FWD.DIR"), JNONE, row, iarec);
    float p = -1.0f;
    QBFR1(JGET, idtab, iarec, prb, p);
    return p;
  }
  // Opens the shape dialog and fills it, leaving the accept to the caller. The values go in after
  // the Upd call so that it cannot overwrite them. A failing ASSERT leaves this helper but not the
  // calling test.
  static void Shape(std::string_view type, float gamma, float l = 5.0f) {
    XSRSET();
    ASSERT_EQ(Call(&ZUCASS, "Ass+WSS+Upd"), 0);
    Text("StaNam", "YTX-NA");
    Alt("SpcTyp", type);
    Real("Gamma", gamma);
    Real("LFac", l);
  }
  // The SN curve dialog with a user curve M0 = 3, S0 = 100, logN0 = 7.
  static void UserCurve(std::string_view name, std::string_view second, std::string_view third) {
    // Gives numbers to the first branch alone. A caller that chooses an arbitrary tail must put
    // M1, logN1 and M2 itself before accepting.
    XSRSET();
    ASSERT_EQ(Call(&ZUCCRE, "Cre+SNC+Upd"), 0);
    Text("Name", name);
    Alt("Curvtype", "User");
    Alt("Dir2segm", second);
    Alt("Dir3segm", third);
    Real("M0", 3.0f);
    Real("S0", 100.0f);
    Real("logN0", 7.0f);
  }
  // The array holds slope, stress, logN and log intercept for the first branch (0 to 3) and the
  // second (4 to 7), then slope and intercept of the third (8 and 9). The status is dropped and
  // the array starts at zero, so a zero alone does not prove that the curve was found.
  static std::array<float, 10> SnPar(std::string_view name) {
    Chars<72> typ, txt;
    std::array<char, 40> opt{};
    std::array<float, 10> par{};
    std::array<float, 3> thi{};
    int npar = 10, st = 0;
    ZUGSNC(name, typ.span(), txt.span(), opt, par, npar, thi, st);
    return par;
  }
};

TEST_F(EnvCommandTest, ListFillsAndIllegalCodes) {
  XSRSET();
  EXPECT_EQ(Call(&ZUCLST, "WaveSprN+Fil"), 0);
  // With no spreading function stored the list still has one entry, NONE.
  EXPECT_EQ(GotTexts("WaveSprN", 8), (std::vector<std::string>{"NONE"}));
  EXPECT_EQ(Call(&ZUCLST, "SNCurveNew+Fil"), 1);
  EXPECT_TRUE(Said("Callback to S/R ZUCLST is illegal. Action code:"));
  EXPECT_TRUE(Said("SNCurveNew+Fil"));
  // The 144 names expected below depend on these four library calls, so they must come before the
  // fills.
  int st = 0;
  ZULIBC(st);
  ZULIBS(st);
  ZULIBN(st);
  ZULIBR(st);
  EXPECT_EQ(Call(&ZUCLST, "SNCrvAll+Fil"), 0);
  EXPECT_EQ(GotTexts("SNCrvAll", 16).size(), 144u);
  EXPECT_EQ(Call(&ZUCLST, "SNCrvNS+Fil"), 0);
  const std::vector<std::string> ns = GotTexts("SNCrvNS", 16);
  // Without this check an empty list would pass the loop below untested.
  ASSERT_FALSE(ns.empty());
  for (const std::string& name : ns) {
    std::array<char, 16> type{};
    ZUNMTY("SNC", name, type, st);
    EXPECT_EQ(st, 0);
  }
  EXPECT_LT(ns.size(), 144u);
}

TEST_F(EnvCommandTest, GeneratedNamesAndTheirNumbers) {
  Chars<8> name("AB");
  int st = 0;
  // Option 0 keeps the letters already in the name and writes the number right-aligned in the last
  // four characters.
  RGENAM(0, 12, name.span(), st);
  EXPECT_EQ(name.view(), "AB    12");
  EXPECT_EQ(st, 0);
  // 10000 needs five digits and the field has four, so it is filled with stars and the status is
  // -1.
  RGENAM(0, 10000, name.span(), st);
  EXPECT_EQ(name.view(), "AB  ****");
  EXPECT_EQ(st, -1);
  // Option 5 replaces the letters with INRS, whatever the name held before. RGENUM then reads the
  // 15 back from the end of the name, and letters in that place give -1.
  RGENAM(5, 15, name.span(), st);
  EXPECT_EQ(name.view(), "INRS  15");
  int number = 0;
  RGENUM(name.view(), number, st);
  EXPECT_EQ(number, 15);
  RGENUM("INRSabcd", number, st);
  EXPECT_EQ(st, -1);
}

TEST_F(EnvCommandTest, DirectionIsFoundByItsKeyRoundedToAHundredth) {
  AddFwd(0.0f);
  AddFwd(90.0f);
  struct Case {
    float chosen;
    float stored;  // probability of the 90-degree row afterwards
  };
  // 90.006 rounds to 90.01 and finds no row, yet the command still returns 0; 90.004 rounds to
  // 90.00 and finds the row. The miss has to run first, because the hit leaves 0.25 behind.
  for (const Case c : {Case{90.006f, 0.0f}, Case{90.004f, 0.25f}}) {
    XSRSET();
    Real("WavDir", c.chosen);
    Real("Prob", 0.25f);
    EXPECT_EQ(Call(&ZUCASS, "Ass+WDP+Acc"), 0) << c.chosen;
    EXPECT_EQ(Probability(2), c.stored) << c.chosen;
    EXPECT_EQ(Probability(1), 0.0f);
  }
  XSRSET();
  Real("WavDir", 90.0f);
  EXPECT_EQ(Call(&ZUCASS, "Ass+WDP+Dir+Upd"), 0);
  EXPECT_EQ(GotReal("Prob"), 0.25f);
  // A direction without statistics leaves the name undefined.
  Text("StaNam", "OLD");
  EXPECT_EQ(Call(&ZUCASS, "Ass+WSt+Dir+Upd"), 0);
  EXPECT_NE(XSTEST("UND", "StaNam"), 0);
  Text("StaNam", "YTX-NA");
  EXPECT_EQ(Call(&ZUCASS, "Ass+WSt+Acc"), 0);
  int und = 0;
  // The name is made undefined in the buffer first, so the YTX-NA read afterwards must come from
  // the stored direction. WavDir still holds 90 from above.
  XSPUND("StaNam", und);
  EXPECT_EQ(Call(&ZUCASS, "Ass+WSt+Dir+Upd"), 0);
  Chars<8> sta;
  int s = 0;
  XSGTXT("StaNam", sta.span(), s);
  EXPECT_EQ(sta.str(), "YTX-NA");
}

TEST_F(EnvCommandTest, ShapeFunctionsAreSharedByTheirParameters) {
  int st = 0;
  ZULIBW(st);
  Shape("Jonswap", 3.3f);
  ASSERT_EQ(Call(&ZUCASS, "Ass+WSS+Acc"), 0);
  EXPECT_EQ(Par("PDJO1"), (std::vector<float>{1.0f, 3.3f, 0.07f, 0.09f}));
  EXPECT_EQ(Read("YTX-NA").spc, std::vector<std::string>(Read("YTX-NA").spc.size(), "PDJO1"));
  // The same gamma a second time must reuse PDJO1, so PDJO2 does not exist until a different
  // gamma, 2.0, is accepted.
  Shape("Jonswap", 3.3f);
  ASSERT_EQ(Call(&ZUCASS, "Ass+WSS+Acc"), 0);
  EXPECT_EQ(FunType("PDJO2"), "<none>");
  Shape("Jonswap", 2.0f);
  ASSERT_EQ(Call(&ZUCASS, "Ass+WSS+Acc"), 0);
  EXPECT_EQ(Par("PDJO2")[1], 2.0f);
  // General Gamma numbers follow the largest stored one.
  for (float k : {1.0f, 7.0f}) {
    // Stores numbers 1 and 7 with a gap between them. The next function becomes 7 + 1 = 8, which
    // shows that the gap is not filled and that functions are not merely counted.
    std::array<float, 3> par{k, k, 4.0f};
    Chars<16> typ("WAV-SHA-GAMMA");
    Chars<216> txt;
    std::array<int32_t, 2> scl{};
    int npar = 3;
    ZUAFUN("PUT", k == 1.0f ? "PDGM1" : "PDGM7", typ.span(), txt.span(), scl, npar, par, st);
  }
  Shape("General Gamma", 3.3f, 5.5f);
  ASSERT_EQ(Call(&ZUCASS, "Ass+WSS+Acc"), 0);
  EXPECT_EQ(Par("PDGM8"), (std::vector<float>{8.0f, 5.5f, 4.0f}));
  // An ISSC shape on a plain scatter is refused and changes nothing.
  Shape("ISSC", 3.3f);
  // Earlier messages are dropped so that the text looked for can only come from this refusal.
  qbtest::Messages().clear();
  EXPECT_EQ(Call(&ZUCASS, "Ass+WSS+Acc"), 1);
  EXPECT_TRUE(Said("is not of type ISSC-SCATTER. Assign wave"));
  EXPECT_EQ(Read("YTX-NA").spc[0], "PDGM8");
}

TEST_F(EnvCommandTest, PartChangesOnlyTheSeaStatesWithinTheBounds) {
  int st = 0;
  ZULIBW(st);
  // Taken before the assignment, so the comparison below finds the changed sea states without
  // knowing which shape they had.
  const Stored before = Read("YTX-NA");
  Shape("Jonswap", 3.3f);
  Alt("SeaSta", "Part");
  Real("LowHs", 2.0f);
  Real("UppHs", 4.0f);
  // Equal lower and upper bounds select the single period 6.5. Both ends count as inside: heights
  // 2 and 4 are changed along with 3.
  Real("LowTz", 6.5f);
  Real("UppTz", 6.5f);
  ASSERT_EQ(Call(&ZUCASS, "Ass+WSS+Acc"), 0);
  const Stored after = Read("YTX-NA");
  std::vector<std::pair<float, float>> changed;
  for (size_t i = 0; i < after.spc.size(); ++i) {
    if (after.spc[i] != before.spc[i]) changed.emplace_back(after.hs[i], after.tz[i]);
  }
  EXPECT_EQ(changed, (std::vector<std::pair<float, float>>{{2.0f, 6.5f}, {3.0f, 6.5f}, {4.0f, 6.5f}}));
  // Spreading of all sea states, "NONE" offered last.
  XSRSET();
  EXPECT_EQ(Call(&ZUCASS, "Ass+WSF+Spr+Fil"), 0);
  EXPECT_EQ(GotTexts("SprNam", 8), (std::vector<std::string>{"NONE"}));
  XSRSET();
  Text("StaNam", "YTX-NA");
  Text("SprNam", "COS2");
  Alt("SeaSta", "All");
  // COS2 is accepted although the list read just before offered nothing but NONE, so the
  // assignment does not depend on the function being in that list.
  EXPECT_EQ(Call(&ZUCASS, "Ass+WSF+Acc"), 0);
  EXPECT_EQ(Read("YTX-NA").spr, std::vector<std::string>(after.spr.size(), "COS2"));
  Text("StaNam", "GONE");
  EXPECT_EQ(Call(&ZUCASS, "Ass+WSF+Sta+Upd"), 1);
  EXPECT_TRUE(Said("It may have been deleted by another command"));
}

TEST_F(EnvCommandTest, UserSpreadingIsSortedByDirectionAndCosineWeightsSumToOne) {
  XSRSET();
  ASSERT_EQ(Call(&ZUCCRE, "Cre+WSF+Upd"), 0);
  Text("Name", "USR3");
  Alt("Type", "User Defined");
  // Given out of order on purpose. Sorting must move each weight with its direction: -30 has 2, 0
  // has 3 and 30 has 1, so the stored weights read 2, 3, 1.
  Reals("Dir", {30.0f, -30.0f, 0.0f});
  Reals("Weight", {1.0f, 2.0f, 3.0f});
  ASSERT_EQ(Call(&ZUCCRE, "Cre+WSF+Acc"), 0);
  std::vector<float> dir(201), w(201);
  int n = 0, st = 0;
  ZUGFUA("USR3", n, dir, w, st);
  ASSERT_EQ(n, 3);
  // Directions are entered in degrees and stored in radians, -30 becoming about -0.5236.
  EXPECT_NEAR(dir[0], -30.0f / 57.29578f, 1e-6f);
  EXPECT_EQ(dir[1], 0.0f);
  EXPECT_NEAR(dir[2], 30.0f / 57.29578f, 1e-6f);
  EXPECT_EQ(std::vector<float>(w.begin(), w.begin() + 3), (std::vector<float>{2.0f, 3.0f, 1.0f}));
  // For a user-defined function the one parameter is the number of directions, here 3.
  EXPECT_EQ(Par("USR3"), (std::vector<float>{3.0f}));
  // The change dialog shows the directions in degrees.
  XSRSET();
  Text("Name", "USR3");
  ASSERT_EQ(Call(&ZUCCRE, "Cha+WSF+Nam+Upd"), 0);
  EXPECT_EQ(GotAlt("Type"), "User Defined");
  // An unknown type stores nothing; a cosine power keeps only its power.
  XSRSET();
  Text("Name", "COS4");
  Alt("Type", "Spline");
  EXPECT_EQ(Call(&ZUCCRE, "Cre+WSF+Acc"), 1);
  EXPECT_EQ(FunType("COS4"), "<none>");
  // The buffer was not reset after the refusal, so the name COS4 still stands and a valid type is
  // enough to make the same dialog succeed.
  Alt("Type", "Cosine Power");
  int s = 0;
  XSPINT("Power", 4, s);
  ASSERT_EQ(Call(&ZUCCRE, "Cre+WSF+Acc"), 0);
  EXPECT_EQ(Par("COS4"), (std::vector<float>{4.0f}));
  // Its weights over the directions of a run add up to one.
  std::vector<float> angles{-1.2f, -0.6f, 0.0f, 0.6f, 1.2f, 3.1f}, weights(6);
  ZUMDIR(0, ZuNint(Par("COS4")[0]), {}, {}, 6, angles, 0.0f, 0.001f, weights, st);
  EXPECT_EQ(st, 0);
  EXPECT_NEAR(std::accumulate(weights.begin(), weights.end(), 0.0f), 1.0f, 1e-5f);
  // The fourth power of cos 3.1 is close to 1, so the zero cannot come from the cosine itself: a
  // direction more than a right angle away from 0 gets no weight, and the other five share the
  // total of 1.
  EXPECT_EQ(weights[5], 0.0f);
  // A change to an empty user table removes the function; the next fill
  // after the last deletion is quiet, the one after warns.
  XSRSET();
  // After the reset no Dir or Weight is in the buffer, which is what makes the user table empty.
  Text("Name", "USR3");
  Alt("Type", "User Defined");
  EXPECT_EQ(Call(&ZUCCRE, "Cha+WSF+Acc"), 1);
  EXPECT_EQ(FunType("USR3"), "<none>");
  XSRSET();
  int nput = 0;
  XSPTVC("Name", "COS4    ", 1, nput, s, 8);
  ASSERT_EQ(Call(&ZUCDEL, "Del+Spr+Acc"), 0);
  EXPECT_EQ(Call(&ZUCDEL, "Del+Spr+Nam+Fil"), 0);
  EXPECT_EQ(Call(&ZUCDEL, "Del+Spr+Nam+Fil"), 1);
  EXPECT_TRUE(Said("No wave spreading function exist, thus none can be deleted."));
}

TEST_F(EnvCommandTest, PairsSortAndEarthquakeDirections) {
  struct Case {
    int opt;
    std::vector<float> x;
    std::vector<float> sorted;
    std::vector<int32_t> perm;
  };
  // Option 1 sorts upwards and 0 downwards. The permutation holds original positions counted from
  // 1: sorting 3, 1, 2 upwards gives 2, 3, 1, as the smallest value stood second. Equal values
  // keep their order upwards and are reversed downwards.
  const Case cases[] = {{1, {3, 1, 2}, {1, 2, 3}, {2, 3, 1}},
                        {0, {3, 1, 2}, {3, 2, 1}, {1, 3, 2}},
                        {1, {2, 2}, {2, 2}, {1, 2}},
                        {0, {2, 2}, {2, 2}, {2, 1}}};
  // Taken by value because the sort overwrites x in place.
  for (Case c : cases) {
    std::vector<float> y(c.x.size());
    std::vector<int32_t> perm(c.x.size());
    ZUSRTF(c.opt, static_cast<int>(c.x.size()), c.x, y, perm);
    EXPECT_EQ(c.x, c.sorted);
    EXPECT_EQ(perm, c.perm);
  }
  // The list is cut into names two characters wide; the first match wins and positions count from
  // 1. An empty list gives -1.
  EXPECT_EQ(ZULIDX("B", "A B B ", 3, 2), 2);
  EXPECT_EQ(ZULIDX("B", "", 0, 2), -1);

  XSRSET();
  Text("GloDir", "Y");
  EXPECT_EQ(Call(&ZUCASS, "Ass+EqS+Nam+Upd"), 0);
  // No row has been written for direction Y yet, so the scale of 1 is the value offered for a new
  // assignment.
  EXPECT_EQ(GotReal("Scale"), 1.0f);
  Text("SpcNam", "EQ1");
  Real("Scale", 2.5f);
  ASSERT_EQ(Call(&ZUCASS, "Ass+EqS+Acc"), 0);
  // Spectrum and damping are accepted by separate commands but end up in the same EQD row. The
  // reads below check that the second command keeps what the first one stored.
  Text("DmpNam", "DMP1");
  ASSERT_EQ(Call(&ZUCASS, "Ass+EqD+Acc"), 0);
  int tab = 0;
  const int nam = Id("EQD.NAM", &tab);
  int pos = 0, iarec = JNOADR;
  QBKCH1(tab, nam, Chars<JMXCKY>("Y"), pos, iarec);
  ASSERT_NE(iarec, JNOADR);
  Chars<8> spc, dmp;
  int nch = 8;
  QBFC1(JGET, tab, iarec, Id("EQD.SPC"), spc.span(), nch);
  QBFC1(JGET, tab, iarec, Id("EQD.DMP"), dmp.span(), nch);
  float scale = 0.0f;
  QBFR1(JGET, tab, iarec, Id("EQD.SCL"), scale);
  EXPECT_EQ(spc.str(), "EQ1");
  EXPECT_EQ(dmp.str(), "DMP1");
  EXPECT_EQ(scale, 2.5f);
  // A spectrum under the name of an existing function of another kind.
  int st = 0;
  ZuEnsureShape("PDPM1", "WAV-SHA-PM");
  XSRSET();
  Text("Name", "PDPM1");
  Alt("Type", "Velocity");
  Reals("Freq", {2.0f, 1.0f});
  Reals("Value", {4.0f, 3.0f});
  EXPECT_EQ(Call(&ZUCCRE, "Cre+EqS+Nam+Acc"), 1);
  EXPECT_TRUE(Said("as function type: WAV-SHA-PM"));
  EXPECT_EQ(Call(&ZUCCRE, "Cre+EqS+Acc"), 1);
  // The new name is the one change to the buffer. Frequencies 2, 1 with values 4, 3 must be stored
  // in rising order as pairs, so the first pair is 1 with 3.
  Text("Name", "EQ1");
  ASSERT_EQ(Call(&ZUCCRE, "Cre+EqS+Acc"), 0);
  EXPECT_EQ(FunType("EQ1"), "EQU-SPC-VEL");
  std::vector<float> f(201), a(201);
  int n = 0;
  ZUGFUA("EQ1", n, f, a, st);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(f[0], 1.0f);
  EXPECT_EQ(a[0], 3.0f);
}

TEST_F(EnvCommandTest, DirectionalSpectrumReplacesWithinTheTolerance) {
  Chars<16> typ("WAV-SPC-US2D");
  Chars<216> txt;
  std::array<int32_t, 2> scl{1, 1};
  std::array<float, 3> par{3, 2, 8};
  int npar = 3, st = 0;
  ZUADWC("PUT", "D2", typ.span(), txt.span(), scl, npar, par, st);
  ASSERT_EQ(st, 0);
  // npar limits how many parameters are returned: room for 2 gives 2, while room for 5 gives the 3
  // that are stored.
  npar = 2;
  ZUADWC("GET", "D2", typ.span(), txt.span(), scl, npar, par, st);
  EXPECT_EQ(npar, 2);
  npar = 5;
  std::array<float, 5> more{};
  ZUADWC("GET", "D2", typ.span(), txt.span(), scl, npar, more, st);
  EXPECT_EQ(npar, 3);
  // The option must be in capitals; the lower-case form is refused with status 1.
  ZUADWC("put", "NEW", typ.span(), txt.span(), scl, npar, more, st);
  EXPECT_EQ(st, 1);
  const std::vector<float> f3{0.5f, 1.0f, 1.5f}, d3{1, 2, 3}, f2{0.7f, 0.9f}, d2{7, 9};
  // The second call replaces the first, as 90.003 counts as the same direction as 90, while 90.006
  // gets an entry of its own. Reading at 90 therefore gives the two-point table and reading at
  // 90.006 the three-point one.
  ZUPDWF("D2", 3, 90.0f, f3, d3, st);
  ZUPDWF("D2", 2, 90.003f, f2, d2, st);
  ZUPDWF("D2", 3, 90.006f, f3, d3, st);
  std::vector<float> f(201), d(201);
  int n = 0;
  ZUGDWF("D2", 90.0f, n, f, d, st);
  EXPECT_EQ(st, 0);
  ASSERT_EQ(n, 2);
  EXPECT_EQ(d[1], 9.0f);
  ZUGDWF("D2", 90.006f, n, f, d, st);
  EXPECT_EQ(n, 3);
  ZUGDWF("NONE", 90.0f, n, f, d, st);
  EXPECT_EQ(st, -1);
  EXPECT_TRUE(Said("No Directional wave spectrum data fetched"));
}

TEST_F(EnvCommandTest, SnCurveCreateDerivesTheSegments) {
  UserCurve("U1", "Default tail", "Aligned with second");
  ASSERT_EQ(Call(&ZUCCRE, "Cre+SNC+Acc"), 0);
  std::array<float, 10> p = SnPar("U1");
  // The intercept is logN0 + M0 log10(S0) = 7 + 3 x 2 = 13. The default tail has slope 5 and meets
  // the first branch at S0, giving 7 + 5 x 2 = 17. The zeros mean that the second branch has no
  // end and there is no third.
  EXPECT_FLOAT_EQ(p[3], 13.0f);
  EXPECT_EQ(p[4], 5.0f);
  EXPECT_FLOAT_EQ(p[7], 17.0f);
  EXPECT_EQ(p[5], 0.0f);
  EXPECT_EQ(p[9], 0.0f);
  UserCurve("U2", "Arbitrary tail", "Arbitrary tail");
  Real("M1", 5.0f);
  Real("logN1", 12.0f);
  Real("M2", 7.0f);
  ASSERT_EQ(Call(&ZUCCRE, "Cre+SNC+Acc"), 0);
  p = SnPar("U2");
  // The second branch ends where log S1 = (17 - 12) / 5 = 1, so S1 is 10. The third starts there
  // with slope 7, and its intercept is 12 + 7 x 1 = 19.
  EXPECT_FLOAT_EQ(p[7], 17.0f);
  EXPECT_NEAR(p[5], 10.0f, 1e-4f);
  EXPECT_NEAR(p[9], 19.0f, 1e-5f);
  // The name is refused once it is a user curve.
  UserCurve("U2", "Default tail", "Aligned with second");
  qbtest::Messages().clear();
  EXPECT_EQ(Call(&ZUCCRE, "Cre+SNC+Acc"), 1);
  EXPECT_TRUE(Said("SN curve U2 exists. Names must be unique. SN curve is NOT created."));
  // Two failed checks: one message of three lines, nothing stored.
  UserCurve("BAD", "Arbitrary tail", "Arbitrary tail");
  Real("logN0", 7.0f);
  // Both values break a rule at once: logN1 equals logN0, and M1 of 2.9 is below M0 of 3. The
  // second check must still run after the first has failed.
  Real("logN1", 7.0f);
  Real("M1", 2.9f);
  qbtest::Messages().clear();
  EXPECT_EQ(Call(&ZUCCRE, "Cre+SNC+Acc"), 1);
  ASSERT_EQ(qbtest::Messages().size(), 3u);
  EXPECT_TRUE(Said("<= logN0"));
  EXPECT_TRUE(Said("<= m0"));
  EXPECT_NE(qbtest::Messages()[2].find("SN-curve BAD is NOT created"), std::string::npos);
  int tab = 0;
  const int nam = Id("SNC.NAM", &tab);
  int pos = 0, iarec = JNOADR;
  QBKCH1(tab, nam, Chars<16>("BAD"), pos, iarec);
  EXPECT_EQ(iarec, JNOADR);
}

TEST_F(EnvCommandTest, StochasticCurveKeepsItsMeanAndThicknessSurvivesReopening) {
  XSRSET();
  ASSERT_EQ(Call(&ZUCCRE, "Cre+SNC+Upd"), 0);
  EXPECT_EQ(GotAlt("Curvtype"), "Stochastic");
  Text("Name", "ST1");
  Real("SM0", 3.0f);
  Real("SlogK0", 12.9f);
  Real("SlogN0", 7.0f);
  Real("SSdlK0", 0.2f);
  Alt("SDir2segm", "Default tail");
  ASSERT_EQ(Call(&ZUCCRE, "Cre+SNC+Acc"), 0);
  // The stored intercept lies two standard deviations below the mean: 12.9 - 2 x 0.2 = 12.5.
  // Opening the curve for change must show the mean 12.9 again and not the 12.5.
  EXPECT_NEAR(SnPar("ST1")[3], 12.5f, 1e-5f);
  XSRSET();
  Text("Name", "ST1");
  ASSERT_EQ(Call(&ZUCCRE, "Cha+SNC+Nam+Upd"), 0);
  EXPECT_NEAR(GotReal("SlogK0"), 12.9f, 1e-5f);
  // The change dialog opens before a curve is chosen and shows nothing yet;
  // a pick without a name fails.
  XSRSET();
  EXPECT_EQ(Call(&ZUCCRE, "Cha+SNC+Upd"), 0);
  EXPECT_EQ(GotReal("SlogK0"), -999.0f);
  EXPECT_EQ(Call(&ZUCCRE, "Cha+SNC+Nam+Upd"), 1);

  XSRSET();
  Text("Name", "ST1");
  Alt("Tcorr", "Standard T curve");
  Real("ThickRefStdT", 25.0f);
  ASSERT_EQ(Call(&ZUCASS, "Ass+SNT+Acc"), 0);
  EXPECT_TRUE(Said("Thickness correction assigned to SN-curve ST1"));
  // The model is closed, the layer and interface state are reset and the same file is opened as an
  // old one, so the values read next can only come from the file.
  Close();
  ResetLayerState(ResetLayer::Environment);
  korvel::testing::ResetInterface();
  BringModel(false);
  XSRSET();
  Text("Name", "ST1");
  ASSERT_EQ(Call(&ZUCASS, "Ass+SNT+Upd"), 0);
  EXPECT_EQ(GotAlt("Tcorr"), "Standard T curve");
  EXPECT_EQ(GotReal("ThickRefStdT"), 25.0f);
  std::array<float, 3> thi{};
  int st = 0;
  ZUTSNC("GET", "ST1", thi, st);
  // Only the reference thickness of 25 was entered; the other two values come with the choice of
  // the standard T curve.
  EXPECT_EQ(thi, (std::array<float, 3>{25.0f, 25.0f, 0.25f}));
  // Deleting three names of which one does not exist.
  UserCurve("U1", "Default tail", "Aligned with second");
  ASSERT_EQ(Call(&ZUCCRE, "Cre+SNC+Acc"), 0);
  XSRSET();
  int nput = 0;
  // Each name fills 16 characters, so the blanks matter. The missing GONE neither fails the
  // command nor stops the deletion of U1 after it.
  XSPTVC("Name", "ST1             GONE            U1              ", 3, nput, st, 16);
  qbtest::Messages().clear();
  ASSERT_EQ(Call(&ZUCDEL, "Del+SNC+Acc"), 0);
  EXPECT_EQ(qbtest::Messages().size(), 2u);
  EXPECT_TRUE(Said("SN-curve U1 deleted"));
}

}  // namespace
}  // namespace korvel::envtest
