// FILE READ in the model of the bundled example after its FILE TRANSFER:
// the body's data set gets a directory that the superelement and its
// fatigue results do not use, and both modules' commands work in the model
// when it is opened again; a superelement transferred after the FILE READ
// works as well.
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/korvel_run.h"
#include "tools/wamitgen/wamit_generator.h"

namespace korvel {
namespace {

using sessiontest::InOrder;
using sessiontest::KorvelResult;
using sessiontest::ReadFile;

#ifdef KORVEL_EXAMPLE_DIR

class KorvelReadBesideSuperelement : public sessiontest::KorvelRun {
 protected:
  std::string folder_;
  void Start(const std::string& name) {
    const std::filesystem::path menu = std::filesystem::path(KORVEL_PROGRAM).parent_path() / "respstat.mnu";
    folder_ = Folder(name);
    std::filesystem::copy_file(menu, In(folder_, "respstat.mnu"));
    ASSERT_TRUE(wamitgen::WriteBargeSet(wamitgen::BargeSet{}, In(folder_, "barge")));
  }
  KorvelResult Main(const std::string& status, const std::string& commands) {
    return Run(folder_, "M", status, commands + "FILE EXIT\n");
  }
  KorvelResult Module(const std::string& status, const std::string& commands) {
    return Run(folder_, "M", status, commands + "FILE EXIT\n", "/FORCED-EXIT=ON /MENUFILE=respstat.mnu");
  }
};

TEST_F(KorvelReadBesideSuperelement, BothModulesWorkInOneModelAndAfterItIsOpenedAgain) {
  Start("after");
  KorvelResult r = Main("NEW", sessiontest::ExampleModelCommands());
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  r = Module("OLD",
             "FILE READ ' ' 'barge' WAMIT-OUTPUT\n"
             "CREATE WAVE-SPECTRUM PM4 'Hs 4 m, Tz 8 s' PIERSON-MOSKOWITZ SINGLE 4 8\n"
             "CREATE RESPONSE-SPECTRUM HEAVE 0 PM4 NONE\n"
             "PRINT SUPERELEMENTS\n");
  std::string out = r.out + r.err;
  ASSERT_EQ(r.code, 0) << out;
  EXPECT_TRUE(
      InOrder(out, {"Transfer of body data completed", "Current body is now: BODY2", "Number:    1  using: HEAVE",
                    "PANEL", "BODY2", "Current super element is : PANEL", "Current data set is : BODY2"}));
  EXPECT_EQ(out.find("already in use"), std::string::npos) << out;
  // The frequency range of the body's transfer functions is its own: the
  // spectrum's range is found consistent with it.
  EXPECT_EQ(out.find("is not consistent"), std::string::npos) << out;

  // The fatigue module in the model opened again, the body beside it.
  r = Main("OLD", "RUN FATIGUE-CHECK 'R1' 'Beside the barge' ELEMENT-FATIGUE-CHECK NO\n");
  out = r.out + r.err;
  ASSERT_EQ(r.code, 0) << out;
  EXPECT_TRUE(InOrder(out, {"Current Superelement is..... PANEL", "Current body is now: BODY2", "Run R1 completed."}));

  // And the module's commands on the body's data set.
  r = Module("OLD",
             "CREATE RESPONSE-SPECTRUM PITCH 0 PM4 NONE\n"
             "DISPLAY RESPONSE-SPECTRUM ( 1 2 )\n"
             "PRINT SUPERELEMENTS\n");
  out = r.out + r.err;
  ASSERT_EQ(r.code, 0) << out;
  EXPECT_TRUE(InOrder(out, {"Current body is now: BODY2", "Number:    2  using: PITCH",
                            "Current super element is : PANEL", "Current data set is : BODY2"}));
}

// The fatigue module's commands in a model that holds a body beside the
// superelement, in either order of FILE TRANSFER and FILE READ, and with a
// body whose headings are not the superelement's: element and hot-spot runs,
// their prints and display, and the prints again in the model opened once
// more, give the figures of the same commands in a model of the
// superelement alone.
enum class Order {
  kTransferThenRead,    // FILE TRANSFER, then FILE READ in the next session
  kReadThenTransfer,    // FILE READ, then FILE TRANSFER in the next session
  kReadAndTransferOne,  // both in one session of the module's menu
};

struct BesideCase {
  const char* name;
  Order order;
  std::vector<double> headings;  // the body's, in degrees
};

void PrintTo(const BesideCase& c, std::ostream* os) { *os << c.name; }

class KorvelFatigueBesideBody : public sessiontest::KorvelRun, public ::testing::WithParamInterface<BesideCase> {
 protected:
  std::string folder_;
  void Start(const std::string& name, const std::vector<double>& headings) {
    const std::filesystem::path menu = std::filesystem::path(KORVEL_PROGRAM).parent_path() / "respstat.mnu";
    folder_ = Folder(name);
    std::filesystem::copy_file(menu, In(folder_, "respstat.mnu"));
    wamitgen::BargeSet set;
    set.headings = headings;
    ASSERT_TRUE(wamitgen::WriteBargeSet(set, In(folder_, "barge")));
  }
  KorvelResult Main(const std::string& status, const std::string& commands) {
    return Run(folder_, "M", status, commands + "FILE EXIT\n");
  }
  KorvelResult Module(const std::string& status, const std::string& commands) {
    return Run(folder_, "M", status, commands + "FILE EXIT\n", "/FORCED-EXIT=ON /MENUFILE=respstat.mnu");
  }
};

// The transfer of the example's panel, and its wave environment (headings
// 0 and 90 equally likely).
std::string TransferOnly() {
  return std::string("FILE OPEN '") + KORVEL_EXAMPLE_DIR +
         "/' 'PANEL' VKB\n"
         "FILE TRANSFER 1 'PANEL' 'LOADS' 'Example'\n";
}
const char kEnvironment[] =
    "ASSIGN WAVE-DIRECTION-PROBABILITY 0 0.5\n"
    "ASSIGN WAVE-DIRECTION-PROBABILITY 90 0.5\n"
    "ASSIGN WAVE-STATISTICS 0 YTX-WW\n"
    "ASSIGN WAVE-STATISTICS 90 YTX-WW\n";
std::string Transfer() { return TransferOnly() + kEnvironment; }

// A response spectrum of the body's heave in a sea named SPECTRUM.
std::string HeaveSpectrum(const std::string& spectrum) {
  return "CREATE WAVE-SPECTRUM " + spectrum + " 'Hs 4 m, Tz 8 s' PIERSON-MOSKOWITZ SINGLE 4 8\n" +
         "CREATE RESPONSE-SPECTRUM HEAVE 0 " + spectrum + " NONE\n";
}

const char kRuns[] =
    "SELECT ELEMENTS DEFAULT ONLY SET WEBS\n"
    "RUN FATIGUE-CHECK 'E1' 'Webs' ELEMENT-FATIGUE-CHECK NO\n"
    "CREATE FATIGUE-CHECK-POINTS HOTSPOT-CHECK 'First spot' CURRENT-SUPERELEMENT NODE 1001 5001 NODE 1002 5001 "
    "NODE 1003 5002 ENTER COORDINATES 0.1 0.12 0.005 INCLUDE HS1\n"
    "RUN FATIGUE-CHECK 'H1' 'Hot spot' HOTSPOT-FATIGUE-CHECK YES\n";

// The prints of both runs to OUT.LIS and the display of the element run
// plotted to E1.PS.
const char kPrints[] =
    "SET PRINT FILE WIDEANDLONG 60 24 './' 'OUT'\n"
    "PRINT FATIGUE-CHECK-RESULTS 'E1' FULL ELEMENT WORST-USAGE-FACTOR ALL\n"
    "PRINT FATIGUE-CHECK-RESULTS 'H1' FULL HOTSPOT WORST-USAGE-FACTOR HOTSPOTS-AND-INTERPOLATION-POINTS ALL\n"
    "SET PRINT SCREEN WIDEANDLONG 60 24 './' 'KORVEL'\n"
    "SET PLOT ON POSTSCRIPT A4 './' 'E1'\n"
    "DISPLAY FATIGUE-CHECK-RESULTS 'E1' MAX-USAGE-FACTOR ABOVE 0.0\n"
    "PLOT\n";

// The lines of a print or plot file but those that carry the date or time.
std::string Figures(const std::string& text) {
  static const std::regex stamp("[0-9]{2}-[A-Z]{3}-[0-9]{4}|[0-9]{2}:[0-9]{2}:[0-9]{2}|CreationDate");
  std::istringstream in(text);
  std::string line, kept;
  while (std::getline(in, line)) {
    if (!std::regex_search(line, stamp)) kept += line + "\n";
  }
  return kept;
}

// The run's printed figures and plot of the model of the superelement alone.
struct Reference {
  std::string print, plot;
};

TEST_P(KorvelFatigueBesideBody, RunsPrintsAndDisplayGiveTheFiguresOfTheSuperelementAlone) {
  const BesideCase& c = GetParam();
  Reference alone;
  {
    Start(std::string(c.name) + "-alone", c.headings);
    KorvelResult r = Main("NEW", Transfer() + kRuns);
    ASSERT_EQ(r.code, 0) << r.out << r.err;
    ASSERT_TRUE(InOrder(r.out, {"Run E1 completed.", "Run H1 completed."})) << r.out;
    r = Main("OLD", kPrints);
    ASSERT_EQ(r.code, 0) << r.out << r.err;
    alone.print = Figures(ReadFile(In(folder_, "OUT.LIS")));
    alone.plot = Figures(ReadFile(In(folder_, "E1.PS")));
    ASSERT_NE(alone.print.find("HS1"), std::string::npos) << alone.print;
  }

  Start(c.name, c.headings);
  const std::string read = "FILE READ ' ' 'barge' WAMIT-OUTPUT\n";
  KorvelResult r;
  std::string out;
  switch (c.order) {
    case Order::kTransferThenRead:
      r = Main("NEW", Transfer());
      ASSERT_EQ(r.code, 0) << r.out << r.err;
      r = Module("OLD", read);
      break;
    case Order::kReadThenTransfer:
      r = Module("NEW", read);
      ASSERT_EQ(r.code, 0) << r.out << r.err;
      r = Main("OLD", Transfer());
      break;
    case Order::kReadAndTransferOne:
      // The body stays current for the module's commands after the transfer.
      r = Module("NEW", read + TransferOnly() + HeaveSpectrum("PM4"));
      out = r.out + r.err;
      ASSERT_EQ(r.code, 0) << out;
      EXPECT_TRUE(InOrder(out, {"Transfer of body data completed", "Transfer of Superelement Geometry Completed",
                                "Number:    1  using: HEAVE  Dir=0.0  PM4"}))
          << out;
      r = Main("OLD", kEnvironment);
      break;
  }
  out = r.out + r.err;
  ASSERT_EQ(r.code, 0) << out;
  if (c.order == Order::kTransferThenRead) {
    EXPECT_NE(out.find("Transfer of body data completed"), std::string::npos) << out;
  }
  if (c.order == Order::kReadThenTransfer) {
    EXPECT_NE(out.find("Transfer of Superelement Geometry Completed"), std::string::npos) << out;
  }

  r = Main("OLD", kRuns);
  out = r.out + r.err;
  ASSERT_EQ(r.code, 0) << out;
  EXPECT_TRUE(InOrder(
      out, {"Current Superelement is..... PANEL", "Current body is now:", "Run E1 completed.", "Run H1 completed."}))
      << out;
  EXPECT_EQ(out.find("WARNING"), std::string::npos) << out;

  // Printed and displayed in one session, printed again in the next.
  r = Main("OLD", kPrints);
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_EQ(Figures(ReadFile(In(folder_, "OUT.LIS"))), alone.print);
  EXPECT_EQ(Figures(ReadFile(In(folder_, "E1.PS"))), alone.plot);
  std::filesystem::remove(In(folder_, "OUT.LIS"));
  r = Main("OLD", kPrints);
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_EQ(Figures(ReadFile(In(folder_, "OUT.LIS"))), alone.print);

  // The module's commands still work on the body's data set.
  r = Module("OLD", HeaveSpectrum("PM5"));
  out = r.out + r.err;
  ASSERT_EQ(r.code, 0) << out;
  EXPECT_NE(out.find("using: HEAVE  Dir=0.0  PM5"), std::string::npos) << out;
}

INSTANTIATE_TEST_SUITE_P(
    BothOrders, KorvelFatigueBesideBody,
    ::testing::Values(BesideCase{"transfer-read", Order::kTransferThenRead, {0.0, 90.0}},
                      BesideCase{"read-transfer", Order::kReadThenTransfer, {0.0, 90.0}},
                      BesideCase{"read-transfer-one-session", Order::kReadAndTransferOne, {0.0, 90.0}},
                      BesideCase{"transfer-read-headings", Order::kTransferThenRead, {0.0, 45.0, 90.0, 180.0}},
                      BesideCase{"read-transfer-headings", Order::kReadThenTransfer, {0.0, 45.0, 90.0, 180.0}}),
    [](const ::testing::TestParamInfo<BesideCase>& param) {
      std::string n = param.param.name;
      for (char& ch : n)
        if (ch == '-') ch = '_';
      return n;
    });

// A direction that only the body has gets into a fatigue run only when the
// user gives it a probability; the run then says why it cannot take it.
TEST_F(KorvelReadBesideSuperelement, ABodysOwnDirectionEntersARunOnlyWhenGivenAProbability) {
  Start("own-direction");
  wamitgen::BargeSet set;
  set.headings = {0.0, 45.0, 90.0, 180.0};
  ASSERT_TRUE(wamitgen::WriteBargeSet(set, In(folder_, "barge")));
  KorvelResult r = Main("NEW", sessiontest::ExampleModelCommands());
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  r = Module("OLD", "FILE READ ' ' 'barge' WAMIT-OUTPUT\n");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  r = Main("OLD",
           "ASSIGN WAVE-DIRECTION-PROBABILITY 45 0.2\n"
           "ASSIGN WAVE-STATISTICS 45 YTX-WW\n"
           "RUN FATIGUE-CHECK 'R1' 'With 45' ELEMENT-FATIGUE-CHECK NO\n");
  const std::string out = r.out + r.err;
  EXPECT_NE(r.code, 0) << out;
  EXPECT_EQ(out.find("Run R1 completed."), std::string::npos) << out;
  EXPECT_TRUE(InOrder(
      out, {"Wave direction 45.00 degrees has a probability but", "no wave load cases of the superelement (a heading",
            "of a body read with FILE READ): give it probability 0."}))
      << out;
}

#endif

}  // namespace
}  // namespace korvel
