// Path pieces, access tests, home directory from the ini file, helper
// programs, message-box contents and the small blank-padded text helpers.
#include <gtest/gtest.h>

#include <filesystem>
#include <chrono>
#include <fstream>
#include <thread>
#include <vector>

#include "foundation/callbyname/callbyname.h"
#include "foundation/text/chars.h"
#include "foundation/utility/paths.h"
#include "foundation/utility/paths_text.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "tests/support/test_files.h"

namespace korvel {
namespace {

namespace fs = std::filesystem;

// Empties the folder before creating it, so files left by an earlier run cannot change a result.
// Two calls with the same name share one folder and the second wipes what the first wrote, so
// every test needs a name of its own.
fs::path Scratch(const std::string& name) {
  fs::path dir = RunFolder() / ("korvel_paths_" + name);
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

TEST(PathPieces, BothSeparators) {
  struct Case {
    const char* path;
    // Zero-based index of the last separator of either kind, or -1 without one. In "C:\a.b\file"
    // the backslash after "a.b" is at 6.
    int lastSep;
    // The search for the dot starts after the last separator. In "/home/u/run.d/model.MOD" the dot
    // at 11 belongs to the folder and is passed over, so the result is 19.
    int extPos;
    // The folder keeps its closing separator, so a name can be appended directly. Without a
    // separator there is no value, which differs from an empty text.
    std::optional<std::string> dir;
    // An empty name part gives an empty text, but a name that begins with its dot gives no value
    // at all.
    std::optional<std::string> base;
  } cases[] = {
      {"C:\\a.b\\file", 6, -1, "C:\\a.b\\", "file"},  // dot only in the folder
      {"C:\\dir\\x.tar.gz", 6, 8, "C:\\dir\\", "x"},  // first dot of the name
      {"/home/u/run.d/model.MOD", 13, 19, "/home/u/run.d/", "model"},
      {"C:\\work/mixed\\name.lis", 13, 18, "C:\\work/mixed\\", "name"},
      {"C:\\dir\\.profile", 6, 7, "C:\\dir\\", std::nullopt},  // hidden name: no base
      {"report.lis", -1, 6, std::nullopt, "report"},
      {"C:\\dir\\", 6, -1, "C:\\dir\\", ""},  // empty name part
      {"", -1, -1, std::nullopt, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PathLastSep(c.path), c.lastSep) << c.path;
    EXPECT_EQ(PathExtPos(c.path), c.extPos) << c.path;
    EXPECT_EQ(PathDirPart(c.path), c.dir) << c.path;
    EXPECT_EQ(PathBaseName(c.path), c.base) << c.path;
  }
  // A null path gives -1 like a path with nothing to find, but its base name is nullopt, where the
  // empty path above gives "".
  EXPECT_EQ(PathLastSep(nullptr), -1);
  EXPECT_EQ(PathExtPos(nullptr), -1);
  EXPECT_EQ(PathDirPart(nullptr), std::nullopt);
  EXPECT_EQ(PathBaseName(nullptr), std::nullopt);
}

TEST(PathAccess, ModeLetters) {
  const fs::path dir = Scratch("access");
  const fs::path locked = dir / "locked.lis";
  WriteFile(locked, "x");
  // All three write bits are cleared, so the file is not left writable through its group or
  // through others.
  fs::permissions(locked, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  const std::string path = locked.string();
  const std::string absent = (dir / "absent.lis").string();
  struct Case {
    // A reference to one of the two local strings, which therefore must outlive the table.
    const std::string& path;
    const char* mode;
    // 1 means access is granted. One refused letter is enough for 0, as "RW" shows on the locked
    // file, while an unknown letter such as "Q" does not refuse. With an absent file even the
    // empty mode gives 0, so existence is part of the test.
    int expected;
  } cases[] = {
      {path, "W", 0},  {path, "w", 0}, {path, "R", 1},  {path, "x", 1},   {path, "", 1},
      {path, "RW", 0}, {path, "Q", 1}, {absent, "", 0}, {absent, "R", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(PathAccess(c.path.c_str(), c.mode), c.expected) << c.mode;
  EXPECT_EQ(PathAccess(path.c_str(), nullptr), 1);
  EXPECT_EQ(PathAccess(nullptr, "R"), 0);
  // Gives back the write permission, because the next run's Scratch has to delete this file and
  // some platforms refuse to delete a read-only one.
  fs::permissions(locked, fs::perms::owner_write, fs::perm_options::add);
}

TEST(PathCwd, IsTheCurrentDirectory) {
  const auto cwd = PathCwd();
  // Stops the test here on failure, since the next line dereferences the value.
  ASSERT_TRUE(cwd.has_value());
  EXPECT_EQ(fs::path(*cwd), fs::current_path());
}

TEST(IniFile, ValuesAndNotFound) {
  const fs::path dir = Scratch("ini");
  const std::string ini = (dir / "family.ini").string();
  WriteFile(dir / "family.ini", "[Vanto]\nVANTO_HOME=C:\\Vanto\n");
  EXPECT_EQ(IniGetString("Vanto", "VANTO_HOME", ini.c_str()), std::optional<std::string>("C:\\Vanto"));
  // A missing key gives no value rather than an empty text, and so does a null file name below.
  EXPECT_EQ(IniGetString("Vanto", "OTHER", ini.c_str()), std::nullopt);
  EXPECT_EQ(IniGetString("Vanto", "VANTO_HOME", nullptr), std::nullopt);
}

// Points the ini lookup at a folder holding vanto.ini for one test (POSIX).
class HomeDirectory : public ::testing::Test {
 protected:
  void SetUp() override {
    if (platform::IsWindows()) GTEST_SKIP() << "vanto.ini lives in the Windows folder there";
    // Per test: ctest runs the tests in parallel processes.
    dir_ = Scratch(std::string("home_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Read before it is overwritten. The optional keeps an unset variable apart from one that is
    // set but empty.
    saved_ = platform::GetEnvironment("VANTO_INI_PATH");
    platform::SetEnvironment("VANTO_INI_PATH", dir_.string());
  }
  void TearDown() override {
    // TearDown runs even when SetUp skipped the test, and then saved_ was never filled. Without
    // this check the variable would be overwritten with that empty optional.
    if (!platform::IsWindows()) platform::SetEnvironment("VANTO_INI_PATH", saved_);
  }
  // Replaces the whole ini file. Tests call it repeatedly without any reset and expect the next
  // lookup to see the new value.
  void SetHome(const std::string& home) { WriteFile(dir_ / "vanto.ini", "[Vanto]\nVANTO_HOME=" + home + "\n"); }
  fs::path dir_;
  std::optional<std::string> saved_;
};

TEST_F(HomeDirectory, BinFolderFollowsTheSeparatorInUse) {
  struct Case {
    const char* home;
    // The added separators follow the style of the home folder, and one already at its end is not
    // doubled: "/opt/vanto" and "/opt/vanto/" both give "/opt/vanto/bin/".
    const char* bin;
  } cases[] = {
      {"/opt/vanto", "/opt/vanto/bin/"},
      {"/opt/vanto/", "/opt/vanto/bin/"},
      {"C:\\Vanto", "C:\\Vanto\\bin\\"},
  };
  for (const Case& c : cases) {
    SetHome(c.home);
    // The home folder comes back exactly as written, with or without its closing separator.
    EXPECT_EQ(HomeDirFromIni(), std::optional<std::string>(c.home));
    EXPECT_EQ(HomeBinDir(), std::optional<std::string>(c.bin)) << c.home;
  }
  // With the ini file gone both lookups must fail, which also shows that the last home folder is
  // not remembered.
  fs::remove(dir_ / "vanto.ini");
  EXPECT_EQ(HomeDirFromIni(), std::nullopt);
  EXPECT_EQ(HomeBinDir(), std::nullopt);
}

TEST_F(HomeDirectory, ProgramPathLooksInTheHomeBinFolder) {
  const fs::path bin = dir_ / "install" / "bin";
  fs::create_directories(bin);
  WriteFile(bin / "korvel_helper", "#!/bin/sh\nexit 0\n");
  fs::permissions(bin / "korvel_helper", fs::perms::owner_exec, fs::perm_options::add);
  SetHome((dir_ / "install").string());
  // The name is asked for in upper case and found as a lower-case file, so the lookup lowers the
  // name before it joins it to the bin folder.
  EXPECT_EQ(ProgramPath("KORVEL_HELPER"), std::optional<std::string>((bin / "korvel_helper").string()));
  EXPECT_EQ(ProgramPath("korvel_absent_helper"), std::nullopt);
  EXPECT_EQ(ProgramPath(nullptr), std::nullopt);
}

// Version routine for the status list test, filling its six spans with blank-padded text. The
// first and third supply the program name and the version that the helper must receive.
void MainVersionForTest(std::span<char> p, std::span<char> s, std::span<char> v, std::span<char> i, std::span<char> r,
                        std::span<char> d) {
  PadInto(p, "KORVEL");
  PadInto(s, " ");
  PadInto(v, "V5.3-01 19-MAY-2010");
  PadInto(i, " ");
  PadInto(r, " ");
  PadInto(d, "19-MAY-2010");
}

TEST_F(HomeDirectory, StatusListGetsProgramAndVersion) {
  ResetCallByNameState();
  // StatusListLaunch is handed only a status, so it gets program and version through this
  // registered name. The state is reset before and after, so that the registration does not reach
  // other tests.
  ASSERT_EQ(RtnRegister(RoutineAddress(&MainVersionForTest), "VERSION_0", 1), 0);
  // Neither of the two results expected below, so a launch that left the status untouched would be
  // noticed.
  int status = -1;
  SetHome((dir_ / "install").string());
  StatusListLaunch(status);
  EXPECT_EQ(status, 1);  // no helper program installed

  const fs::path bin = dir_ / "install" / "bin";
  const fs::path seen = dir_ / "arguments.txt";
  fs::create_directories(bin);
  // The script writes to a ".part" file and then renames it. The awaited name thus appears only
  // when its content is complete, and the loop below cannot read a half-written line.
  WriteFile(bin / "status", "#!/bin/sh\necho \"$1\" > \"" + seen.string() + ".part\"\nmv \"" + seen.string() +
                                ".part\" \"" + seen.string() + "\"\n");
  fs::permissions(bin / "status", fs::perms::owner_exec, fs::perm_options::add);
  StatusListLaunch(status);
  EXPECT_EQ(status, 0);
  // Started without waiting: give the helper time to write what it got.
  for (int i = 0; i < 500 && !fs::exists(seen); ++i) {
    // 500 rounds of 10 ms allow about five seconds. If the file never comes, the line read below
    // stays empty and the comparison fails.
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::ifstream in(seen);
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "/program=KORVEL/version=5.3-01");
  ResetCallByNameState();
}

TEST(SpawnProgram, ExitCodesAndFailures) {
  std::string path;
  std::string ok, fail;
  if (platform::IsWindows()) {
    path = platform::SystemDirectory().value_or("C:\\windows\\system32") + "\\cmd.exe";
    ok = "/C exit 0";
    fail = "/C exit 3";
    // The exit code of the program is passed through unchanged, here 3.
    EXPECT_EQ(SpawnProgram(path.c_str(), fail.c_str(), 0), 3);
  } else {
    EXPECT_EQ(SpawnProgram("/bin/false", nullptr, 0), 1);
    path = "/bin/true";
  }
  // On POSIX the argument text is empty and is passed as a null pointer, meaning no arguments.
  EXPECT_EQ(SpawnProgram(path.c_str(), ok.empty() ? nullptr : ok.c_str(), 0), 0);
  EXPECT_EQ(LaunchProgram("Title", path.c_str(), ok.empty() ? nullptr : ok.c_str(), 0, 0), 0);
  const std::string absent = (RunFolder() / "korvel_absent.exe").string();
  // A program that cannot be started gives -1, which is distinct from the exit codes 0, 1 and 3
  // seen above. A null path gives the same.
  EXPECT_EQ(SpawnProgram(absent.c_str(), nullptr, 0), -1);
  EXPECT_EQ(SpawnProgram(nullptr, nullptr, 1), -1);
}

TEST(StatusList, Arguments) {
  struct Case {
    const char* program;
    const char* version;
    // The leading V is dropped and the text is cut at the first blank, so "V5.3-01 19-MAY-2010"
    // becomes "5.3-01". If no digit follows the optional V, the version part is left out. The
    // program "vanto pilotan" empties the whole text.
    const char* expected;
  } cases[] = {
      {"KORVEL", "V5.3-01 19-MAY-2010", "/program=KORVEL/version=5.3-01"},
      {"KORVEL", "5.3", "/program=KORVEL/version=5.3"},
      {"vanto pilotan", "V1.0", ""},
      {"KORVEL", "VD1.0", "/program=KORVEL"},  // development versions are not passed
      {"KORVEL", "M2", "/program=KORVEL"},
      {"KORVEL", "V", "/program=KORVEL"},
      {"KORVEL", "", "/program=KORVEL"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StatusListArguments(c.program, c.version), c.expected) << c.version;
  }
}

TEST(MessageBox, TitleIconAndText) {
  struct Case {
    int kind;
    const char* title;
    MessageBoxIcon icon;
    // Only the error box beeps. The unknown kind 7 borrows the error icon but stays silent and has
    // an empty title.
    bool beep;
  } cases[] = {
      {kBoxInformation, "Information", MessageBoxIcon::kInformation, false},
      {kBoxWarning, "Warning", MessageBoxIcon::kWarning, false},
      {kBoxError, "Error", MessageBoxIcon::kError, true},
      {kBoxHelp, "Help", MessageBoxIcon::kQuestion, false},
      {7, "", MessageBoxIcon::kError, false},
  };
  const char text[] = "Cannot open the log \t\n\0\0";
  for (const Case& c : cases) {
    // The size less one drops the terminator added by the compiler but still counts the two
    // written NULs, so 24 characters go in. Trailing blanks, tabs, line ends and NULs are removed
    // before a single CR LF is added.
    const MessageBoxContent box = MessageBoxFor(c.kind, text, sizeof text - 1);
    EXPECT_EQ(box.title, c.title);
    EXPECT_EQ(box.icon, c.icon);
    EXPECT_EQ(box.beep, c.beep);
    EXPECT_EQ(box.text, "Cannot open the log\r\n");
  }
  // The length sets the end of the text, not a terminator. With a null text the length is ignored
  // and only the line end remains.
  EXPECT_EQ(MessageBoxFor(kBoxError, "abcdef", 3).text, "abc\r\n");
  EXPECT_EQ(MessageBoxFor(kBoxError, nullptr, 3).text, "\r\n");
}

TEST(MessageBox, GoesToStandardErrorWithoutWindows) {
  if (platform::IsWindows()) GTEST_SKIP() << "a real box would wait for a click";
  ::testing::internal::CaptureStderr();
  // The length 18 is 16 characters of text and two blanks, which must not appear in the output.
  ShowMessageBox(kBoxWarning, "Disk nearly full  ", 18);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Warning\nDisk nearly full\n");
}

TEST(PaddedTextHelpers, UpcaseConcatLengthsPositions) {
  Chars<8> text("mOd-1.x");
  UPCASE(text);
  EXPECT_EQ(text.str(), "MOD-1.X");

  struct Concat {
    const char* a;
    const char* b;
    const char* c;
    const char* expected;  // into 12 characters
  } concats[] = {
      {"C:\\WORK\\  ", "MODEL   ", ".MLG", "C:\\WORK\\MODE"},
      {"A  ", "   ", "B ", "AB"},
      {"", "X", "", "X"},
      {"ABCDEFGHIJKLMN", "Z", "", "ABCDEFGHIJKL"},
  };
  for (const Concat& c : concats) {
    // Filled to all 12 characters beforehand, so that a result that is not padded with blanks
    // shows leftovers.
    Chars<12> result("garbage here");
    // Each piece loses its trailing blanks before joining. "C:\WORK\" has 8 characters and "MODEL"
    // 5, so the 13 are cut to 12 and ".MLG" no longer fits.
    CONCA3(c.a, c.b, c.c, result);
    EXPECT_EQ(result.view(), Chars<12>(c.expected).view()) << c.expected;
  }

  using namespace std::string_literals;
  struct Measure {
    // Built with the s suffix, because a conversion from a plain literal would stop at the first
    // NUL.
    std::string text;
    int length;
    // Counted from 1, with -1 when nothing is found. NUL counts as blank, so "\0 Q" gives 3.
    int firstNonBlank;
  } measures[] = {
      {"AB \0\0  "s, 2, 1}, {"   X"s, 4, 4}, {"    "s, 0, -1}, {""s, 0, -1}, {"\0 Q"s, 3, 3},
  };
  for (const Measure& m : measures) {
    EXPECT_EQ(LENTRM(m.text), m.length);
    EXPECT_EQ(POSNBL(m.text), m.firstNonBlank);
  }
}

TEST(PaddedTextHelpers, InsertionSortIsStableAndCarriesCompanion) {
  struct Case {
    std::vector<std::int32_t> values;
    bool ascending;
    bool carry;
    std::vector<std::int32_t> sorted;
    // Shows where each value came from. Sorting 3, 1, 3, 2 downwards gives 1, 3, 4, 2: the two
    // equal values keep their order. Without carry it stays 1, 2 although the values were swapped.
    std::vector<std::int32_t> companion;  // starting as 1, 2, 3, ...
  } cases[] = {
      {{3, 1, 3, 2}, false, true, {3, 3, 2, 1}, {1, 3, 4, 2}},
      {{3, 1, 3, 2}, true, true, {1, 2, 3, 3}, {2, 4, 1, 3}},
      {{5, 4}, true, false, {4, 5}, {1, 2}},
      {{9}, true, true, {9}, {1}},
  };
  for (Case& c : cases) {
    std::vector<std::int32_t> companion;
    for (std::size_t i = 0; i < c.values.size(); ++i) companion.push_back(static_cast<int>(i) + 1);
    ISORTI(c.values, companion, static_cast<std::int32_t>(c.values.size()), c.ascending, c.carry);
    EXPECT_EQ(c.values, c.sorted);
    EXPECT_EQ(companion, c.companion);
  }
  std::vector<std::int32_t> untouched = {2, 1};
  // The count decides, not the size of the vector, and an empty companion is accepted when nothing
  // is carried.
  ISORTI(untouched, {}, 1, true, false);  // a count below 2 does nothing
  EXPECT_EQ(untouched, (std::vector<std::int32_t>{2, 1}));
}

}  // namespace
}  // namespace korvel
