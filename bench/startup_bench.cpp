// Start-up: the program making a NEW model and leaving it at once (FILE
// EXIT), and in the same run, alternately, its peer the SQLite shell
// (/usr/bin/sqlite3) making a database and one table in a fresh folder.
// Thirty runs of each (a run takes a few milliseconds, and the disc's
// flushes vary from run to run); printed: the smallest and the median elapsed seconds of
// each, their processor seconds (user and system: the disc's flushes are
// not in them), the ratios program / peer, and the program's peak memory. A former build of the program named by
// KORVEL_FORMER_PROGRAM runs alternately with them, for the ratio former / now. The shell is a separate package:
// without it only the program's figures are printed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#if defined(__unix__)
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;

#if defined(__unix__) && defined(KORVEL_PROGRAM) && defined(KORVEL_SOURCE_DIR)

struct Run {
  double wall = 0.0, cpu = 0.0, peakMB = 0.0;
  int code = -1;
};

// Runs ARGS (the program first) in FOLDER (made afresh), input from
// /dev/null, output to out.txt.
Run Spawn(const std::vector<std::string>& args, const fs::path& folder) {
  fs::remove_all(folder);
  fs::create_directories(folder);
  std::ofstream(folder / "exit.jnl") << "FILE EXIT\n";
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  Run r;
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(folder.c_str()) != 0) _exit(127);
    const int in = open("/dev/null", O_RDONLY), out = open("out.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0) _exit(127);
    dup2(in, 0);
    dup2(out, 1);
    dup2(out, 2);
    execv(argv[0], argv.data());
    _exit(127);
  }
  if (pid < 0) return r;
  int status = 0;
  rusage use{};
  if (wait4(pid, &status, 0, &use) != pid) return r;
  r.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + 1e-6 * t.tv_usec; };
  r.cpu = seconds(use.ru_utime) + seconds(use.ru_stime);
  r.peakMB = static_cast<double>(use.ru_maxrss) / 1024.0;
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

constexpr int kRuns = 30;

double Smallest(std::vector<double> v) { return *std::min_element(v.begin(), v.end()); }
double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void BM_StartUp(benchmark::State& state) {
  const char* tmp = std::getenv("TMPDIR");
  const fs::path base =
      fs::path(tmp != nullptr && *tmp != '\0' ? tmp : fs::temp_directory_path()) / "korvel_startup_bench";
  const std::string argfile = std::string("/ARGFILE=") + KORVEL_SOURCE_DIR + "/examples/korvel.arg";
  const std::vector<std::string> program{KORVEL_PROGRAM, "/INTERFACE=LINE", argfile,
                                         "/PREFIX= ",    "/STATUS=NEW",     "/COMMAND-FILE=exit.jnl"};
  const std::string shell = "/usr/bin/sqlite3";
  const bool peer = fs::exists(shell);
  const std::vector<std::string> sqlite{shell, "start.db", "CREATE TABLE elements(name TEXT, number INTEGER);"};
  const char* formerEnv = std::getenv("KORVEL_FORMER_PROGRAM");
  std::vector<std::string> former = program;
  former[0] = formerEnv != nullptr ? formerEnv : "";
  std::vector<double> now, other, old, nowCpu, otherCpu, oldCpu;
  double peak = 0.0, oldPeak = 0.0;
  for (auto _ : state) {
    for (int i = 0; i < kRuns; ++i) {
      const Run r = Spawn(program, base / "korvel");
      if (r.code != 0) {
        state.SkipWithError("the program failed to start and stop");
        return;
      }
      now.push_back(r.wall);
      nowCpu.push_back(r.cpu);
      peak = std::max(peak, r.peakMB);
      if (peer) {
        const Run s = Spawn(sqlite, base / "sqlite");
        if (s.code == 0) {
          other.push_back(s.wall);
          otherCpu.push_back(s.cpu);
        }
      }
      if (!former[0].empty()) {
        const Run f = Spawn(former, base / "former");
        if (f.code == 0) {
          old.push_back(f.wall);
          oldCpu.push_back(f.cpu);
        }
        oldPeak = std::max(oldPeak, f.peakMB);
      }
    }
  }
  std::printf(
      "\nstart-up (a NEW model and FILE EXIT), %d runs: elapsed %.4f s smallest, %.4f s median; processor %.4f s "
      "smallest, %.4f s median; peak %.1f MB\n",
      kRuns, Smallest(now), Median(now), Smallest(nowCpu), Median(nowCpu), peak);
  state.counters["cpu_s_median"] = Median(nowCpu);
  state.counters["s_smallest"] = Smallest(now);
  state.counters["peak_MB"] = peak;
  if (!old.empty())
    std::printf(
        "  former program: elapsed %.4f s smallest, %.4f s median, processor %.4f s median, peak %.1f MB; former / "
        "now %.2f (smallest elapsed), %.2f (median processor)\n",
        Smallest(old), Median(old), Median(oldCpu), oldPeak, Smallest(old) / Smallest(now),
        Median(oldCpu) / Median(nowCpu));
  if (other.empty()) {
    std::printf("  the SQLite shell (%s) did not run: no comparison\n", shell.c_str());
    return;
  }
  std::printf(
      "  SQLite shell making a database and a table: elapsed %.4f s smallest, %.4f s median; processor %.4f s "
      "smallest, %.4f s median\n",
      Smallest(other), Median(other), Smallest(otherCpu), Median(otherCpu));
  std::printf("  program / shell: elapsed %.2f (smallest), %.2f (median); processor %.2f (smallest), %.2f (median)\n",
              Smallest(now) / Smallest(other), Median(now) / Median(other), Smallest(nowCpu) / Smallest(otherCpu),
              Median(nowCpu) / Median(otherCpu));
  state.counters["ratio_cpu_program_over_shell"] = Median(nowCpu) / Median(otherCpu);
  state.counters["ratio_program_over_shell"] = Smallest(now) / Smallest(other);
  fs::remove_all(base);
}
BENCHMARK(BM_StartUp)->Iterations(1)->Unit(benchmark::kMillisecond);

#endif

}  // namespace
