// Process start with fork and execv. A close-on-exec pipe tells the parent
// whether exec succeeded, so a program that cannot be started is reported as
// such instead of as a child that exits at once.
#include "platform/process.h"

#include <cerrno>
#include <csignal>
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
    if (!spec.workingDirectory.empty() && chdir(spec.workingDirectory.c_str()) != 0) {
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
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

void ReleaseProcess(ProcessHandle process) {
  // Collects the process if it has already ended; a process still running is
  // left alone (it is reaped by init once this program ends).
  int status;
  waitpid(static_cast<pid_t>(process), &status, WNOHANG);
}

}  // namespace korvel::platform
