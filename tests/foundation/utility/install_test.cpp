/*
 * Checks how installation settings are found, cut into values and used for memory sizes, letter
 * case and the installation text, and how user, host and account facts are fetched. Most tests
 * hand the setting lines over directly; one writes a file and names it in the environment. The
 * settings and fetched facts are state shared by the whole process, so the fixture resets them
 * around each test. The program name lives in a separate store, which the test that fills it must
 * clear itself.
 */
#include "foundation/utility/install.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/text/chars.h"
#include "foundation/utility/dates.h"
#include "foundation/utility/kvstore.h"
#include "tests/support/test_files.h"

namespace korvel {
namespace {

class InstallTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetInstallState(); }
  void TearDown() override {
    ResetInstallState();
    ResetDatesState();
  }
};

// The first `count` values of a blank-padded value array, trimmed.
std::vector<std::string> Values(const std::vector<char>& values, std::size_t length, int count) {
  // Value i starts at i * length, so with a length of 16 the third begins at 32. The array must
  // hold at least count * length characters. The strings are copies and do not depend on the array
  // afterwards.
  std::vector<std::string> out;
  for (int i = 0; i < count; ++i) {
    out.emplace_back(PaddedTrim(std::string_view(values.data() + i * length, length)));
  }
  return out;
}

TEST_F(InstallTest, SettingQueriesFollowNamesContinuationsAndTails) {
  // A line that begins with a blank continues the one before it, so the first INSTALLATION entry
  // has the three words NORTH, YARD and EAST.
  SetInstallationSettings({
      "INSTALLATION NORTH YARD",
      " EAST",
      "INSTALLATION-X IGNORED",
      "LOCAL-ADDRESSES 1 HARBOUR ROAD",
      "  PORT TOWN",
      "MSIZE 200",
      "PRINTER:LPT1 COPIES",
      "SPOOL: QUEUE A",
      "INSTALLATION SECOND LINE IS NOT READ",
  });
  struct Case {
    std::string_view operation, name;
    int maxCount;
    std::vector<std::string> expected;
  };
  // GET needs a blank after the name and returns the words behind it, GET-TAIL needs a colon
  // there, and IDENTS returns the first word of the lines that begin with the name. INSTALLATION-X
  // is therefore listed by IDENTS but not read by GET.
  const std::vector<Case> cases{
      {"GET", "INSTALLATION", 10, {"NORTH", "YARD", "EAST"}},
      {"GET", "INSTALLATION", 2, {"NORTH", "YARD"}},
      {"GET", "LOCAL-ADDRESSES", 10, {"1", "HARBOUR", "ROAD", "PORT", "TOWN"}},
      {"GET", "MSIZE", 10, {"200"}},
      {"GET", "MISSING", 10, {}},
      {"GET", "INSTALL", 10, {}},  // a name must be followed by a blank
      {"GET-TAIL", "PRINTER", 10, {"LPT1"}},
      {"GET-TAIL", "SPOOL", 10, {" QUEUE A"}},
      {"GET-TAIL", "INSTALLATION", 10, {}},
      {"IDENTS", "INSTALLATION", 10, {"INSTALLATION", "INSTALLATION-X", "INSTALLATION"}},
      {"IDENTS", "INSTALLATION", 1, {"INSTALLATION"}},
      {"UNKNOWN-OP", "MSIZE", 10, {}},
  };
  constexpr std::size_t kLength = 16;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.operation) + " " + std::string(c.name));
    // The # fill and the count of -1 cannot be mistaken for an answer: INSGET must set the count
    // and blank the unused slots even when nothing matches.
    std::vector<char> values(kLength * 10, '#');
    std::int32_t count = -1;
    INSGET(c.operation, c.name, values, kLength, c.maxCount, count);
    EXPECT_EQ(count, static_cast<std::int32_t>(c.expected.size()));
    EXPECT_EQ(Values(values, kLength, count), c.expected);
    EXPECT_EQ(std::string_view(values.data() + count * kLength, values.size() - count * kLength).find_first_not_of(' '),
              std::string_view::npos);  // the rest is blanked
  }
}

TEST_F(InstallTest, SettingsAreReadFromTheFileNamedInTheEnvironment) {
  const auto file = RunFolder() / "korvel_install_settings.txt";
  {
    // The inner block closes the stream, so the whole file is on disk before it is read. Binary
    // mode keeps the line ends as written on Windows too.
    std::ofstream out(file, std::ios::binary);
    // The tab must separate words like a blank, and the carriage return must not stick to DOCK or
    // UPPER.
    out << "INSTALLATION\tSOUTH DOCK\r\n"
        << "LETTER-CASE UPPER\r\n"
        << std::string(80, 'M') << "\n";
  }
#ifdef _WIN32
  _putenv_s("KORVEL_INSTALLATION", file.string().c_str());
#else
  setenv("KORVEL_INSTALLATION", file.string().c_str(), 1);
#endif
  ResetInstallState();  // the file is read on the first query after this
  EXPECT_TRUE(LETCAS());
  std::vector<char> values(2 * 20, ' ');
  std::int32_t count = 0;
  INSGET("GET", "INSTALLATION", values, 20, 2, count);
  EXPECT_EQ(Values(values, 20, count), (std::vector<std::string>{"SOUTH", "DOCK"}));
  // Slots of 80 characters could hold the whole line of Ms, so a result of 70 comes from the cut
  // made in reading, not from the slot.
  std::vector<char> wide(80, ' ');
  INSGET("IDENTS", "MMM", wide, 80, 1, count);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(Values(wide, 80, 1).front(), std::string(70, 'M'));  // lines are cut at 70

  // A load that fails returns false, and the UPPER read from the earlier file no longer applies.
  EXPECT_FALSE(LoadInstallationSettings((RunFolder() / "no_such.txt").string()));
  EXPECT_FALSE(LETCAS());
#ifdef _WIN32
  // An empty value removes the variable on Windows. It must go before the file does, or a later
  // query in this process would look for a deleted file.
  _putenv_s("KORVEL_INSTALLATION", "");
#else
  unsetenv("KORVEL_INSTALLATION");
#endif
  std::filesystem::remove(file);
}

TEST_F(InstallTest, MemorySizesPreferTheHostThenTheProgramAndModule) {
  struct Case {
    std::vector<std::string> lines;
    std::string_view program, host, module;
    std::int32_t expected;
  };
  // The most specific line wins, and within a line the host's figure beats the general one. A 0
  // counts as no answer: HOSTB finds 0 on the MSIZE-KORVEL-DHS line and goes on to 400 from
  // MSIZE-KORVEL, while HOSTA takes 700 at once.
  const std::vector<Case> cases{
      {{"MSIZE 200 HOSTA=300"}, "KORVEL", "HOSTA", "", 300},
      {{"MSIZE 200 HOSTA=300"}, "KORVEL", "HOSTB", "", 200},
      {{"MSIZE 200 hosta=300"}, "KORVEL", "HOSTA", "", 300},
      {{}, "KORVEL", "HOSTA", "DHS", 0},
      {{"MSIZE 200", "MSIZE-KORVEL 400 HOSTB=450"}, "KORVEL", "HOSTA", "", 400},
      {{"MSIZE 200", "MSIZE-KORVEL 400 HOSTB=450"}, "KORVEL", "HOSTB", "", 450},
      {{"MSIZE 200", "MSIZE-KORVEL 400", "MSIZE-KORVEL-DHS 0 HOSTA=700"}, "KORVEL", "HOSTA", "DHS", 700},
      {{"MSIZE 200", "MSIZE-KORVEL 400", "MSIZE-KORVEL-DHS 0 HOSTA=700"}, "KORVEL", "HOSTB", "DHS", 400},
      {{"MSIZE 200", "MSIZE-KORVEL-DHS 900"}, "KORVEL", "HOSTB", "", 200},  // no module: skipped
      {{"MSIZE LOTS HOSTA=x"}, "KORVEL", "HOSTA", "", 0},                   // not integers
      {{"MSIZE 0 HOSTA=55"}, "OTHER", "HOSTA", "DHS", 55},
  };
  for (const auto& c : cases) {
    SetInstallationSettings(c.lines);
    EXPECT_EQ(MemorySizeFor(c.program, c.host, c.module), c.expected) << c.program << " " << c.host << " " << c.module;
  }

  // GETMSZ takes the program name from the run's program-name slot.
  SetInstallationSettings({"MSIZE 10", "MSIZE-KORVEL-DHS 123"});
  // No program name has been put yet, so the MSIZE-KORVEL-DHS line does not apply and the general
  // 10 is returned.
  std::int32_t size = -1;
  GETMSZ("DHS", size);
  EXPECT_EQ(size, 10);
  Chars<20> program("KORVEL");
  PRGNAM("PUT", program);
  GETMSZ("DHS", size);
  EXPECT_EQ(size, 123);
  GETMSZ("", size);
  EXPECT_EQ(size, 10);
  // The fixture does not reset this store, so without this call KORVEL would stay the program name
  // for later tests.
  ResetUtilityStoreState();
}

TEST_F(InstallTest, LetterCaseAndInstallationTextAreTakenFromTheSettings) {
  SetInstallationSettings({"LETTER-CASE UPPER", "INSTALLATION NORTH YARD"});
  EXPECT_TRUE(LETCAS());
  Chars<80> installation, processor, system;
  std::int32_t host = -1;
  bool upper = false;
  GETINS(installation, processor, system, host, upper);
  Chars<80> computer;
  GETHST(computer);
  // Only the first word of the installation setting is used; the computer's name follows it, and
  // the whole is cut at 50 characters.
  EXPECT_EQ(installation.trimmed(), ("NORTH " + computer.str()).substr(0, 50));
  EXPECT_TRUE(upper);
  EXPECT_GT(host, 0);
  EXPECT_FALSE(processor.trimmed().empty());
  EXPECT_EQ(processor.str().find_first_not_of("0123456789"), std::string::npos);

  // Computed once: later settings do not change the answer.
  SetInstallationSettings({"LETTER-CASE lower"});
  // LETCAS follows the settings just given: it was true with UPPER above and is false now.
  EXPECT_FALSE(LETCAS());

  ResetInstallState();
  SetInstallationSettings({});
  GETINS(installation, processor, system, host, upper);
  EXPECT_EQ(installation.view().substr(0, 1), " ");  // no installation word
  EXPECT_FALSE(upper);
}

TEST_F(InstallTest, UserAndHostFactsAreFetchedOnceAndTheAccountComesFromTheHook) {
  Chars<20> first, second;
  USRNAM(first);
  USRNAM(second);
  EXPECT_EQ(first.view(), second.view());

  std::int32_t a = 0, b = 0;
  HOSTNO(a);
  HOSTNO(b);
  EXPECT_EQ(a, b);
  EXPECT_GE(a, 0);

  Chars<80> account("X");
  ACCTXT(account);
  EXPECT_EQ(account.trimmed(), "");  // nothing supplied by default

  // The account has already been fetched as blank above, so the state is reset before the hook is
  // set.
  ResetInstallState();
  SetAccountTextHook([](std::span<char> text) { PadInto(text, "PROJECT-7"); });
  Chars<20> user, acc;
  // The result is false although both texts are filled, so callers cannot take it to mean that
  // nothing was found.
  EXPECT_FALSE(USRACC(user, acc));
  EXPECT_EQ(acc.trimmed(), "PROJECT-7");
  EXPECT_EQ(user.view(), first.view());

  Chars<80> os;
  GETOSV(os);
  EXPECT_FALSE(os.trimmed().empty());
}

}  // namespace
}  // namespace korvel
