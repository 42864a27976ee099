// One session at a time on a model: a session holds the model file's lock
// between processes for as long as it has the model open, and a second
// session, OLD or NEW, is refused with a message that names the model and
// says it is in use, and leaves the file as it found it (no journal rolled
// back, no backup made, not a byte written).
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <thread>

#include "platform/process.h"
#include "platform/rawfile.h"
#include "tests/support/korvel_run.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace korvel::sessiontest {
namespace {

namespace fs = std::filesystem;

// Holds the lock of a file as a session does, from this process.
class HeldLock {
 public:
  explicit HeldLock(const std::string& path) {
    int err = 0;
    handle_ = platform::RawOpen(path, platform::kRawRead, err);
    if (handle_ != platform::kInvalidRawHandle) taken_ = platform::RawTryLock(handle_, err);
  }
  ~HeldLock() {
    int err = 0;
    if (handle_ != platform::kInvalidRawHandle) platform::RawClose(handle_, err);
  }
  HeldLock(const HeldLock&) = delete;
  HeldLock& operator=(const HeldLock&) = delete;
  bool Taken() const { return taken_; }

 private:
  int handle_ = platform::kInvalidRawHandle;
  bool taken_ = false;
};

class KorvelModelLock : public KorvelRun {
 protected:
  // A folder with the saved model T1.
  std::string ModelFolder(const std::string& name) {
    const std::string folder = Folder(name);
    const KorvelResult made = Run(folder, "T1", "NEW", "FILE EXIT\n");
    EXPECT_EQ(made.code, 0) << made.out << made.err;
    return folder;
  }
  // Every file of the folder but the runs' own output and command files,
  // with its contents.
  static std::map<std::string, std::string> Files(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
      const std::string name = entry.path().filename().string();
      if (name == "out.txt" || name == "err.txt" || name == "input.txt" || name == "cmd.jnl") continue;
      if (name == "KORVEL.MLG" || name == "KORVEL.MLG.bak") continue;  // the message log of every run
      files[name] = ReadFile(entry.path().string());
    }
    return files;
  }
  static void ExpectRefusedAsInUse(const KorvelResult& r, const char* action) {
    EXPECT_NE(r.code, 0) << r.out << r.err;
    EXPECT_NE(r.out.find(std::string("The model file T1.MOD cannot be ") + action), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("it is in use: another session of the program has it open."), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("session is terminated"), std::string::npos) << r.out;
  }
};

// The other session here is this test's own process, holding the lock as a
// session does: a second process, under Wine as natively.
TEST_F(KorvelModelLock, ModelInUseByAnotherProcessIsRefusedAndLeftAsItWas) {
  const std::string folder = ModelFolder("held");
  const std::map<std::string, std::string> before = Files(folder);
  {
    const HeldLock held(In(folder, "T1.MOD"));
    ASSERT_TRUE(held.Taken());
    // OLD with a command that writes to the model, and NEW, which would
    // replace it.
    ExpectRefusedAsInUse(Run(folder, "T1", "OLD", "FILE EXIT\n"), "opened");
    ExpectRefusedAsInUse(Run(folder, "T1", "NEW", "FILE EXIT\n"), "created");
    EXPECT_EQ(Files(folder), before);
  }
  // Once the lock is given back the model opens, and the session gives its
  // own lock back at its end.
  const KorvelResult again = Run(folder, "T1", "OLD", "FILE EXIT\n");
  EXPECT_EQ(again.code, 0) << again.out << again.err;
  const HeldLock after(In(folder, "T1.MOD"));
  EXPECT_TRUE(after.Taken());
}

#ifndef _WIN32
// Two sessions of the program: the first reads its commands from a pipe and
// keeps the model open until it is told to end; the second is refused
// meanwhile, and the first then ends and saves as if the second had never
// been.
TEST_F(KorvelModelLock, SecondSessionIsRefusedWhileTheFirstHasTheModelOpen) {
  const std::string folder = ModelFolder("two");
  const std::string fifo = In(folder, "commands.fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  platform::ProcessSpec spec;
  spec.program = "/bin/sh";
  spec.args = {"/bin/sh", "-c",
               "exec \"" + program_ +
                   "\" /INTERFACE=LINE /PREFIX=\" \" /NAME=T1 /STATUS=OLD"
                   " < commands.fifo > first.txt 2>&1"};
  spec.workingDirectory = folder;
  const std::optional<platform::ProcessHandle> first = platform::StartProcess(spec);
  ASSERT_TRUE(first.has_value());
  // Opening the pipe for writing waits for the first session's shell.
  const int pipe = ::open(fifo.c_str(), O_WRONLY);
  ASSERT_GE(pipe, 0);
  // The first session waits for its commands once it has told the graphics
  // device (a probe of the lock before would take it from the session).
  bool ready = false;
  for (int i = 0; i < 600 && !ready; ++i) {
    ready = ReadFile(In(folder, "first.txt")).find("Current Graphics Device") != std::string::npos;
    if (!ready) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ASSERT_TRUE(ready) << ReadFile(In(folder, "first.txt"));
  EXPECT_FALSE(HeldLock(In(folder, "T1.MOD")).Taken());
  ExpectRefusedAsInUse(Run(folder, "T1", "OLD", "FILE EXIT\n"), "opened");
  const std::string commands = "FILE EXIT\n";
  EXPECT_EQ(::write(pipe, commands.data(), commands.size()), static_cast<ssize_t>(commands.size()));
  ::close(pipe);
  EXPECT_EQ(platform::WaitProcess(*first), 0) << ReadFile(In(folder, "first.txt"));
  EXPECT_NE(ReadFile(In(folder, "first.txt")).find("session is terminated"), std::string::npos);
  const KorvelResult third = Run(folder, "T1", "OLD", "FILE EXIT\n");
  EXPECT_EQ(third.code, 0) << third.out << third.err;
  EXPECT_EQ(third.out.find("damaged"), std::string::npos) << third.out;
}

// The message log: a start refused while another session has the model
// open leaves every file of the folder as it was, the log among them; a
// second session accepted in the same folder writes its log beside the
// first one's, which keeps the whole log of its session.
TEST_F(KorvelModelLock, RefusedStartsLeaveTheLogAndNoSessionLosesItsLogToAnother) {
  const std::string folder = ModelFolder("logs");
  const auto everything = [&folder] {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
      const std::string name = entry.path().filename().string();
      if (name == "out.txt" || name == "err.txt" || name == "input.txt" || name == "cmd.jnl") continue;
      if (name == "first.txt" || name == "commands.fifo") continue;
      files[name] = ReadFile(entry.path().string());
    }
    return files;
  };
  const std::string fifo = In(folder, "commands.fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  platform::ProcessSpec spec;
  spec.program = "/bin/sh";
  spec.args = {"/bin/sh", "-c",
               "exec \"" + program_ +
                   "\" /INTERFACE=LINE /PREFIX=\" \" /NAME=T1 /STATUS=OLD"
                   " < commands.fifo > first.txt 2>&1"};
  spec.workingDirectory = folder;
  const std::optional<platform::ProcessHandle> first = platform::StartProcess(spec);
  ASSERT_TRUE(first.has_value());
  const int pipe = ::open(fifo.c_str(), O_WRONLY);
  ASSERT_GE(pipe, 0);
  bool ready = false;
  for (int i = 0; i < 600 && !ready; ++i) {
    ready = ReadFile(In(folder, "first.txt")).find("Current Graphics Device") != std::string::npos;
    if (!ready) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ASSERT_TRUE(ready) << ReadFile(In(folder, "first.txt"));
  const std::map<std::string, std::string> before = everything();
  ASSERT_EQ(before.count("KORVEL.MLG"), 1u);
  for (int i = 0; i < 2; ++i) ExpectRefusedAsInUse(Run(folder, "T1", "OLD", "FILE EXIT\n"), "opened");
  EXPECT_EQ(everything(), before);

  const KorvelResult other = Run(folder, "T2", "NEW", "SET COMPANY-NAME 'Beside'\nFILE EXIT\n");
  EXPECT_EQ(other.code, 0) << other.out << other.err;
  EXPECT_TRUE(InOrder(other.out, {"The message log KORVEL.MLG is held by another session running in this folder:",
                                  "this session writes its log to KORVEL.MLG.2."}))
      << other.out;
  EXPECT_TRUE(InOrder(ReadFile(In(folder, "KORVEL.MLG.2")), {"SET COMPANY-NAME", "session is terminated"}));

  const std::string commands = "SET COMPANY-NAME 'First'\nFILE EXIT\n";
  EXPECT_EQ(::write(pipe, commands.data(), commands.size()), static_cast<ssize_t>(commands.size()));
  ::close(pipe);
  EXPECT_EQ(platform::WaitProcess(*first), 0) << ReadFile(In(folder, "first.txt"));
  const std::string log = ReadFile(In(folder, "KORVEL.MLG"));
  EXPECT_TRUE(InOrder(log, {"K O R V E L", "Current Graphics Device", "Your KORVEL session is terminated"})) << log;
  EXPECT_EQ(log.find("in use"), std::string::npos) << log;
  EXPECT_EQ(log.find("Beside"), std::string::npos) << log;
}
#endif

}  // namespace
}  // namespace korvel::sessiontest
