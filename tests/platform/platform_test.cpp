// The platform layer: processes and exit codes, working directory, access
// tests, environment and profile strings, on the system the tests run on.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <optional>
#include <string>
#include <cstdint>
#include <cstring>
#include <new>
#include <utility>
#include <vector>
#include <filesystem>
#include <fstream>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

#include "platform/bigarray.h"
#include "platform/bigmem.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "platform/process.h"
#include "platform/profile.h"
#include "tests/support/test_files.h"

namespace korvel::platform {
namespace {

namespace fs = std::filesystem;

fs::path Scratch(const std::string& name) {
  fs::path dir = RunFolder() / ("korvel_platform_" + name);
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// A process spec that runs the command through the system's interpreter.
ProcessSpec ShellSpec(const std::string& command) {
  ProcessSpec spec;
  if (IsWindows()) {
    spec.program = SystemDirectory().value_or("C:\\windows\\system32") + "\\cmd.exe";
    spec.args = {spec.program, "/C", command};
    spec.commandLine = spec.program + " /C " + command;
  } else {
    spec.program = "/bin/sh";
    spec.args = {spec.program, "-c", command};
  }
  return spec;
}

TEST(PlatformProcess, ExitCodesComeBack) {
  for (int code : {0, 1, 7, 200}) {
    auto process = StartProcess(ShellSpec("exit " + std::to_string(code)));
    ASSERT_TRUE(process.has_value()) << code;
    EXPECT_EQ(WaitProcess(*process), code);
  }
}

TEST(PlatformProcess, MissingProgramIsNotStarted) {
  ProcessSpec spec;
  spec.program = (RunFolder() / "korvel_no_such_program.exe").string();
  spec.args = {spec.program};
  EXPECT_FALSE(StartProcess(spec).has_value());
  EXPECT_FALSE(StartProcess(ProcessSpec{}).has_value());
}

TEST(PlatformProcess, RunsInTheGivenWorkingDirectory) {
  const fs::path dir = Scratch("cwd");
  ProcessSpec spec = ShellSpec("echo here> made.txt");
  spec.workingDirectory = dir.string();
  auto process = StartProcess(spec);
  ASSERT_TRUE(process.has_value());
  EXPECT_EQ(WaitProcess(*process), 0);
  EXPECT_TRUE(fs::exists(dir / "made.txt"));
}

// A child's standard streams go to the named files, also while another
// handle of this process holds the output file open for writing (which the
// Windows command processor's redirection refuses as a sharing violation).
TEST(PlatformProcess, StandardStreamsGoToTheNamedFiles) {
  const fs::path dir = Scratch("streams");
  { std::ofstream(dir / "in.txt") << "from the input file\n"; }
  std::ofstream holder(dir / "out.txt");
  ASSERT_TRUE(holder.is_open());
  ProcessSpec spec = ShellSpec(IsWindows() ? "echo to the output& echo to the error 1>&2"
                                           : "cat; echo to the output; echo to the error 1>&2");
  spec.standardInput = (dir / "in.txt").string();
  spec.standardOutput = (dir / "out.txt").string();
  spec.standardError = (dir / "err.txt").string();
  auto process = StartProcess(spec);
  ASSERT_TRUE(process.has_value());
  EXPECT_EQ(WaitProcessFor(*process, 60.0), std::optional<int>(0));
  holder.close();
  const auto text = [&](const char* name) {
    std::ifstream in(dir / name);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  EXPECT_NE(text("out.txt").find("to the output"), std::string::npos) << text("out.txt");
  if (!IsWindows()) {
    EXPECT_NE(text("out.txt").find("from the input file"), std::string::npos) << text("out.txt");
  }
  EXPECT_NE(text("err.txt").find("to the error"), std::string::npos) << text("err.txt");
  // An input file that does not exist starts nothing.
  spec.standardInput = (dir / "missing.txt").string();
  EXPECT_FALSE(StartProcess(spec).has_value());
}

#ifndef _WIN32
// A wait with a limit comes back without a code while the child runs, and
// the child can then be ended.
TEST(PlatformProcess, ALimitedWaitLeavesARunningChildToBeEnded) {
  auto process = StartProcess(ShellSpec("sleep 30"));
  ASSERT_TRUE(process.has_value());
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(WaitProcessFor(*process, 0.2).has_value());
  EndProcess(*process);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
}
#endif

// Pieces of the shared blocks: zeroed, 64-byte aligned, none overlapping
// another, consecutive ones in one block until it is full; a request larger
// than a block gets a block of its own.
TEST(PlatformBigMemory, PiecesShareZeroedBlocks) {
  using korvel::platform::BigPieceTake;
  using korvel::platform::kBigPieceBlock;
  EXPECT_EQ(BigPieceTake(0), nullptr);
  std::vector<std::pair<char*, std::size_t>> pieces;
  for (const std::size_t bytes : {std::size_t{1}, std::size_t{64}, std::size_t{100}, std::size_t{65536},
                                  std::size_t{262144}, kBigPieceBlock / 2, kBigPieceBlock - 64, std::size_t{200}}) {
    auto* piece = static_cast<char*>(BigPieceTake(bytes));
    ASSERT_NE(piece, nullptr) << bytes;
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(piece) % 64, 0U) << bytes;
    EXPECT_TRUE(std::all_of(piece, piece + bytes, [](char c) { return c == 0; })) << bytes;
    std::memset(piece, 0x5a, bytes);  // a later piece must not start in this one
    pieces.emplace_back(piece, bytes);
  }
  for (std::size_t i = 0; i < pieces.size(); ++i)
    for (std::size_t j = i + 1; j < pieces.size(); ++j) {
      const auto [a, na] = pieces[i];
      const auto [b, nb] = pieces[j];
      EXPECT_TRUE(a + na <= b || b + nb <= a) << i << " overlaps " << j;
    }
  // 1 and 64 bytes take one 64-byte step each, 100 two: one block so far.
  EXPECT_EQ(pieces[1].first, pieces[0].first + 64);
  EXPECT_EQ(pieces[2].first, pieces[1].first + 64);
  EXPECT_EQ(pieces[3].first, pieces[2].first + 128);
  auto* big = static_cast<char*>(BigPieceTake(kBigPieceBlock + 1));
  ASSERT_NE(big, nullptr);
  big[kBigPieceBlock] = 1;
  EXPECT_EQ(big[0], 0);
}

// A vector on the large-page allocator keeps its values as it grows from
// heap room through the size where its room comes in large pages, and as it
// shrinks back to heap room.
TEST(PlatformBigMemory, AnArrayKeepsItsValuesAcrossTheLargePageSize) {
  using Allocator = korvel::platform::BigArrayAllocator<std::int64_t>;
  std::vector<std::int64_t, Allocator> v;
  const std::size_t past = 3 * korvel::platform::kBigPieceBlock / sizeof(std::int64_t);
  for (std::size_t k = 0; k < past; ++k) v.push_back(static_cast<std::int64_t>(k * 7 - 3));
  for (std::size_t k = 0; k < past; k += 4099) ASSERT_EQ(v[k], static_cast<std::int64_t>(k * 7 - 3)) << k;
  EXPECT_EQ(v.back(), static_cast<std::int64_t>((past - 1) * 7 - 3));
  // Grown in one step to an odd size, and given back to heap room.
  v.resize(past + 12345, 5);
  EXPECT_EQ(v[past + 12344], 5);
  EXPECT_EQ(v[past - 1], static_cast<std::int64_t>((past - 1) * 7 - 3));
  v.resize(100);
  v.shrink_to_fit();
  EXPECT_EQ(v[99], 99 * 7 - 3);
  EXPECT_THROW(Allocator().allocate(static_cast<std::size_t>(-1) / 4), std::bad_array_new_length);
}

// A block asked zeroed is zero on either side of the large-page size, keeps
// what is written through a move, and holds nothing when it cannot be had.
TEST(PlatformBigMemory, ABlockIsZeroWhereAskedAndHoldsNoneWhenRefused) {
  using korvel::platform::BigBlock;
  // Past the size that comes in large pages (outside the address sanitizer,
  // which takes every block from the heap).
  const std::size_t large = korvel::platform::kBigPieceBlock / 4 / sizeof(std::int32_t) + 7;
  for (const std::size_t n : {std::size_t{1}, std::size_t{1000}, large}) {
    BigBlock<std::int32_t> b;
    ASSERT_TRUE(b.Make(n, true)) << n;
    ASSERT_EQ(b.size(), n);
    EXPECT_TRUE(std::all_of(b.data(), b.data() + n, [](std::int32_t w) { return w == 0; })) << n;
    b.data()[n - 1] = 42;
    BigBlock<std::int32_t> moved = std::move(b);
    EXPECT_EQ(moved.data()[n - 1], 42);
    EXPECT_EQ(b.size(), 0u);
    // Made again in place, the words are zero again.
    ASSERT_TRUE(moved.Make(n, true));
    EXPECT_EQ(moved.data()[n - 1], 0);
  }
  BigBlock<std::int32_t> refused;
  ASSERT_TRUE(refused.Make(10, false));
  EXPECT_FALSE(refused.Make(0, true));
  EXPECT_FALSE(refused.Make(static_cast<std::size_t>(-1) / 2, true));
  EXPECT_EQ(refused.size(), 0u);
  EXPECT_EQ(refused.data(), nullptr);
}

TEST(PlatformFiles, CurrentDirectoryNeedsRoom) {
  const fs::path dir = Scratch("chdir");
  const fs::path before = fs::current_path();
  ASSERT_TRUE(ChangeDirectory(dir.string()));
  char buffer[4096];
  ASSERT_TRUE(CurrentDirectoryInto(buffer));
  EXPECT_EQ(fs::path(buffer), fs::current_path());
  char tiny[2];
  EXPECT_FALSE(CurrentDirectoryInto(tiny));
  EXPECT_FALSE(ChangeDirectory((dir / "absent").string()));
  fs::current_path(before);
}

TEST(PlatformFiles, AccessTests) {
  const fs::path dir = Scratch("access");
  const fs::path file = dir / "plain.txt";
  const fs::path locked = dir / "locked.txt";
  WriteFile(file, "x");
  WriteFile(locked, "x");
  fs::permissions(locked, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  struct Case {
    fs::path path;
    bool exists, directory, readable, writable;
  } cases[] = {
      {file, true, false, true, true},
      {locked, true, false, true, false},
      {dir, true, true, true, true},
      {dir / "absent.txt", false, false, false, false},
      {fs::path(), false, false, false, false},
  };
  for (const Case& c : cases) {
    const std::string p = c.path.string();
    EXPECT_EQ(PathExists(p), c.exists) << p;
    EXPECT_EQ(IsDirectory(p), c.directory) << p;
    EXPECT_EQ(IsReadable(p), c.readable) << p;
    EXPECT_EQ(IsWritable(p), c.writable) << p;
  }
  fs::permissions(locked, fs::perms::owner_write, fs::perm_options::add);
  EXPECT_TRUE(RemoveFile(locked.string()));
  EXPECT_FALSE(RemoveFile(locked.string()));
}

TEST(PlatformFiles, ExecutablePathIsThisProgram) {
  auto self = ExecutablePath();
  ASSERT_TRUE(self.has_value());
  EXPECT_TRUE(PathExists(*self));
  EXPECT_NE(fs::path(*self).filename().string().find("korvel_platform_tests"), std::string::npos);
}

TEST(PlatformFiles, EnvironmentSetGetRemove) {
  const std::string name = "KORVEL_PLATFORM_TEST_VAR";
  ASSERT_TRUE(SetEnvironment(name, std::string("a value")));
  EXPECT_EQ(GetEnvironment(name), std::optional<std::string>("a value"));
  ASSERT_TRUE(SetEnvironment(name, std::nullopt));
  EXPECT_EQ(GetEnvironment(name), std::nullopt);
  EXPECT_FALSE(SetEnvironment("", std::string("x")));
}

TEST(PlatformFiles, SystemFoldersOnlyOnWindows) {
  EXPECT_EQ(SystemDirectory().has_value(), IsWindows());
  EXPECT_EQ(WindowsDirectory().has_value(), IsWindows());
  EXPECT_EQ(RawArguments().has_value(), IsWindows());
}

TEST(PlatformProfile, PrivateProfileStrings) {
  const fs::path dir = Scratch("profile");
  const fs::path ini = dir / "test.ini";
  WriteFile(ini,
            "; installation\n"
            "[Other]\n"
            "HOME=wrong\n"
            "[Vanto]\n"
            "VANTO_HOME = /opt/vanto  \n"
            "Quoted=\"a b\"\n"
            "Long=abcdefghij\n");
  struct Case {
    const char* section;
    const char* key;
    std::size_t maxLength;
    const char* expected;
  } cases[] = {
      {"Vanto", "VANTO_HOME", 255, "/opt/vanto"},
      {"VANTO", "vanto_home", 255, "/opt/vanto"},  // letter case ignored
      {"Vanto", "Quoted", 255, "a b"},             // enclosing quotes removed
      {"Vanto", "HOME", 255, "notfound"},          // key of another section
      {"Missing", "VANTO_HOME", 255, "notfound"},
      {"Vanto", "Long", 6, "abcdef"},  // cut at the length asked for
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PrivateProfileString(c.section, c.key, "notfound", ini.string(), c.maxLength), c.expected)
        << c.section << "." << c.key;
  }
  EXPECT_EQ(PrivateProfileString("Vanto", "VANTO_HOME", "dflt", (dir / "none.ini").string(), 255), "dflt");
}

TEST(PlatformProfile, BareNameFollowsTheSearchPath) {
  if (IsWindows()) GTEST_SKIP() << "Windows looks bare names up in its own folder";
  const fs::path first = Scratch("search1");
  const fs::path second = Scratch("search2");
  WriteFile(second / "search.ini", "[S]\nK=second\n");
  const auto saved = GetEnvironment("VANTO_INI_PATH");
  SetEnvironment("VANTO_INI_PATH", first.string() + ":" + second.string());
  EXPECT_EQ(PrivateProfileString("S", "K", "none", "search.ini", 255), "second");
  WriteFile(first / "search.ini", "[S]\nK=first\n");
  EXPECT_EQ(PrivateProfileString("S", "K", "none", "search.ini", 255), "first");
  EXPECT_EQ(ProfileFileLocation("search.ini"), (first / "search.ini").string());
  EXPECT_EQ(PrivateProfileString("S", "K", "none", "absent-korvel.ini", 255), "none");
  SetEnvironment("VANTO_INI_PATH", saved);
}

#ifndef _WIN32
// With standard error closed, a file opened later would become descriptor 2
// and receive every error message; after EnsureStandardStreams it cannot.
TEST(PlatformStreamsDeathTest, ClosedStandardErrorIsReconnected) {
  auto run = [] {
    close(2);
    EnsureStandardStreams();
    const int fd = open("/dev/null", O_RDONLY);
    std::exit(fd > 2 && fcntl(2, F_GETFD) != -1 ? 0 : 3);
  };
  EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), "");
}
#endif

}  // namespace
}  // namespace korvel::platform
