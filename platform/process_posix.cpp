// Process start with fork and execv. A close-on-exec pipe tells the parent
// whether exec succeeded, so a program that cannot be started is reported as
// such instead of as a child that exits at once.
#include "platform/process.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <thread>
#include <fcntl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace korvel::platform {

namespace {

// Writes all of the bytes, retrying after interrupts; used in the child only.
void WriteAll(int fd, const void* data, size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    p += n;
    size -= static_cast<size_t>(n);
  }
}

// Opens PATH as descriptor TARGET of the child; used in the child only
// (open, dup2 and close are async-signal-safe). False with errno set.
bool Redirect(const char* path, int flags, int target) {
  const int fd = open(path, flags, 0666);
  if (fd < 0) return false;
  if (fd == target) return true;
  const bool ok = dup2(fd, target) >= 0;
  close(fd);
  return ok;
}

int ExitCodeOf(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

}  // namespace

std::optional<ProcessHandle> StartProcess(const ProcessSpec& spec) {
  if (spec.program.empty()) return std::nullopt;
  // Everything the child needs is prepared before fork: after it, only
  // async-signal-safe calls are made.
  std::vector<char*> argv;
  argv.reserve(spec.args.size() + 2);
  std::string arg0 = spec.args.empty() ? spec.program : spec.args.front();
  argv.push_back(arg0.data());
  std::vector<std::string> rest(spec.args.size() > 1 ? spec.args.begin() + 1 : spec.args.end(), spec.args.end());
  for (std::string& a : rest) argv.push_back(a.data());
  argv.push_back(nullptr);

  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return std::nullopt;
  const pid_t pid = fork();
  if (pid < 0) {
    close(report[0]);
    close(report[1]);
    return std::nullopt;
  }
  if (pid == 0) {
    close(report[0]);
    int failure = 0;
    constexpr int kWrite = O_WRONLY | O_CREAT | O_TRUNC;
    if (!spec.workingDirectory.empty() && chdir(spec.workingDirectory.c_str()) != 0) {
      failure = errno;
    } else if ((!spec.standardInput.empty() && !Redirect(spec.standardInput.c_str(), O_RDONLY, 0)) ||
               (!spec.standardOutput.empty() && !Redirect(spec.standardOutput.c_str(), kWrite, 1)) ||
               (!spec.standardError.empty() && !Redirect(spec.standardError.c_str(), kWrite, 2))) {
      failure = errno;
    } else {
      execv(spec.program.c_str(), argv.data());
      failure = errno;
    }
    WriteAll(report[1], &failure, sizeof failure);
    _exit(127);
  }
  close(report[1]);
  int failure = 0;
  ssize_t got;
  do {
    got = read(report[0], &failure, sizeof failure);
  } while (got < 0 && errno == EINTR);
  close(report[0]);
  if (got > 0) {
    // exec failed: collect the child so no zombie is left.
    int status;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return std::nullopt;
  }
  return static_cast<ProcessHandle>(pid);
}

int WaitProcess(ProcessHandle process) {
  int status = 0;
  pid_t r;
  do {
    r = waitpid(static_cast<pid_t>(process), &status, 0);
  } while (r < 0 && errno == EINTR);
  if (r < 0) return -1;
  return ExitCodeOf(status);
}

std::optional<int> WaitProcessFor(ProcessHandle process, double seconds) {
  // Polled: waitpid has no time limit of its own. The pause grows to 50 ms,
  // so that a short program is collected soon after its end.
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  auto pause = std::chrono::milliseconds(1);
  for (;;) {
    int status = 0;
    const pid_t r = waitpid(static_cast<pid_t>(process), &status, WNOHANG);
    if (r == static_cast<pid_t>(process)) return ExitCodeOf(status);
    if (r < 0 && errno != EINTR) return -1;
    if (std::chrono::steady_clock::now() >= until) return std::nullopt;
    std::this_thread::sleep_for(pause);
    pause = std::min(pause * 2, std::chrono::milliseconds(50));
  }
}

void EndProcess(ProcessHandle process) {
  kill(static_cast<pid_t>(process), SIGKILL);
  WaitProcess(process);
}

void ReleaseProcess(ProcessHandle process) {
  // Collects the process if it has already ended; a process still running is
  // left alone (it is reaped by init once this program ends).
  int status;
  waitpid(static_cast<pid_t>(process), &status, WNOHANG);
}

}  // namespace korvel::platform
