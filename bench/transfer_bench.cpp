// FILE OPEN and FILE TRANSFER of a large model through the real program:
// the benchmark model of korvel_resgen (10^5 four-node shells, 100,651
// nodes, two materials, two named sets of 50,000 elements, 242 load cases:
// 12 directions x 20 frequencies, a static case and a combination) written
// once as a direct-access file, then transferred into a new model file per
// iteration. Reports the seconds of each run and the peak memory of the
// program (its largest resident set).
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::filesystem::path Folder() { return std::filesystem::temp_directory_path() / "korvel_bench_transfer"; }

// Runs ARGS in the bench folder with standard output and error to OUT;
// false when it did not end with code 0. PEAK receives the child's largest
// resident set in kilobytes.
bool Run(std::vector<std::string> args, const std::string& out, long& peak) {
  const pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    if (chdir(Folder().c_str()) != 0) _exit(127);
    if (std::freopen(out.c_str(), "w", stdout) == nullptr || std::freopen(out.c_str(), "a", stderr) == nullptr ||
        std::freopen("/dev/null", "r", stdin) == nullptr)
      _exit(127);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return false;
  peak = usage.ru_maxrss;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool MakeModel() {
  static const bool made = [] {
    std::filesystem::remove_all(Folder());
    std::filesystem::create_directories(Folder());
    long peak = 0;
    return Run({KORVEL_RESGEN, "--bench", "BENCH.VKB"}, "resgen.txt", peak);
  }();
  return made;
}

void BM_FileTransfer(benchmark::State& state) {
  if (!MakeModel()) {
    state.SkipWithError("the benchmark model could not be written");
    return;
  }
  {
    std::ofstream cmd(Folder() / "cmd.jnl");
    cmd << "FILE OPEN ' ' 'BENCH' VKB\nFILE TRANSFER 1 'BENCH' 'LOADS' 'Benchmark loads'\nFILE EXIT\n";
  }
  long peak = 0;
  int run = 0;
  for (auto _ : state) {
    const std::string name = "BM" + std::to_string(++run);
    const auto start = std::chrono::steady_clock::now();
    long runPeak = 0;
    const bool ok = Run({KORVEL_PROGRAM, "/INTERFACE=LINE", "/PREFIX= ", "/NAME=" + name, "/STATUS=NEW",
                         "/COMMAND-FILE=cmd.jnl", "/FORCED-EXIT=ON"},
                        name + ".txt", runPeak);
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(seconds.count());
    if (!ok) {
      state.SkipWithError("the program failed; see its output in the bench folder");
      return;
    }
    std::error_code ec;
    std::filesystem::remove(Folder() / (name + ".MOD"), ec);
    peak = std::max(peak, runPeak);
  }
  state.counters["peak_MB"] = static_cast<double>(peak) / 1024.0;
}
BENCHMARK(BM_FileTransfer)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(3);

}  // namespace
