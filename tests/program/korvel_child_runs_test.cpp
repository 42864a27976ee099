// How the tests run the program: its standard streams go to the files of
// the run even while another handle holds one of them open for writing, and
// a run that does not end is ended and fails its test by name instead of
// stopping the whole test program at its time limit.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/support/korvel_run.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace korvel::sessiontest {
namespace {

class KorvelChildRuns : public KorvelRun {};

// A program of an earlier run that is not yet wholly gone can still hold
// the run's output file open: the run's output reaches it all the same.
TEST_F(KorvelChildRuns, AnOutputFileHeldOpenElsewhereStillTakesTheRunsOutput) {
  const std::string folder = Folder("held");
  std::ofstream holder(In(folder, "out.txt"));
  ASSERT_TRUE(holder.is_open());
  const KorvelResult r = Run(folder, "T1", "NEW", "FILE EXIT\n");
  holder.close();
  EXPECT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("FILE EXIT"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("Sharing violation"), std::string::npos) << r.out;
  EXPECT_TRUE(platform::PathExists(In(folder, "T1.MOD")));
}

// The program's standard input that never ends: a pipe whose writing end
// this process holds and never writes to.
class EndlessInput {
 public:
  explicit EndlessInput(const std::string& folder) {
#ifdef _WIN32
    path_ = "\\\\.\\pipe\\korvel-endless-" + std::to_string(::GetCurrentProcessId());
    pipe_ =
        ::CreateNamedPipeA(path_.c_str(), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE | PIPE_WAIT, 1, 4096, 4096, 0, nullptr);
    made_ = pipe_ != INVALID_HANDLE_VALUE;
#else
    path_ = folder + "/endless.fifo";
    // Held open for reading and writing, so that the program's opening of
    // it for reading does not wait and its reads find no end.
    made_ = ::mkfifo(path_.c_str(), 0600) == 0 && (fd_ = ::open(path_.c_str(), O_RDWR)) >= 0;
#endif
  }
  ~EndlessInput() {
#ifdef _WIN32
    if (made_) ::CloseHandle(pipe_);
#else
    if (fd_ >= 0) ::close(fd_);
#endif
  }
  EndlessInput(const EndlessInput&) = delete;
  EndlessInput& operator=(const EndlessInput&) = delete;
  bool Made() const { return made_; }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  bool made_ = false;
#ifdef _WIN32
  HANDLE pipe_ = INVALID_HANDLE_VALUE;
#else
  int fd_ = -1;
#endif
};

TEST_F(KorvelChildRuns, ARunThatDoesNotEndIsEndedAndFailsItsTest) {
  const std::string folder = Folder("endless");
  const EndlessInput input(folder);
  ASSERT_TRUE(input.Made());
  const std::string previous = std::filesystem::current_path().string();
  ASSERT_TRUE(platform::ChangeDirectory(folder));
  int code = 0;
  ::testing::TestPartResultArray failures;
  {
    const ::testing::ScopedFakeTestPartResultReporter reporter(
        ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
    // Without a command file the program reads its commands from the input.
    code = korvel::testing::RunRedirected(program_, "/INTERFACE=LINE /PREFIX=\" \" /NAME=T1 /STATUS=NEW",
                                          {input.Path(), "out.txt", "err.txt"}, 3.0);
  }
  platform::ChangeDirectory(previous);
  EXPECT_EQ(code, -1);
  ASSERT_EQ(failures.size(), 1);
  EXPECT_TRUE(failures.GetTestPartResult(0).nonfatally_failed());
  const std::string message = failures.GetTestPartResult(0).message();
  EXPECT_NE(message.find("had not ended after 3 s and was ended"), std::string::npos) << message;
  EXPECT_NE(message.find("/NAME=T1"), std::string::npos) << message;
}

}  // namespace
}  // namespace korvel::sessiontest
