// The bundled demonstration (examples/demo.jnl: a NEW model, FILE OPEN and
// FILE TRANSFER of the stiffened panel, the spectral fatigue check of its
// 200 plate elements) run by the program, and in the same run, alternately,
// by a former build of it named by the environment variable
// KORVEL_FORMER_PROGRAM (for instance the program built from an earlier
// commit in a scratch work tree). Three runs of each in fresh folders;
// printed: the smallest and the median elapsed and processor seconds, the
// peak memory of each program, the ratio former / now, and whether the two
// printed the same results (their outputs compared with the lines that
// carry clock times left out). The demonstration's RUN FATIGUE-CHECK and its
// FILE OPEN are also measured alone.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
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

#if defined(__unix__) && defined(KORVEL_PROGRAM) && defined(KORVEL_SOURCE_DIR) && defined(KORVEL_EXAMPLE_DIR)

struct Run {
  double wall = 0.0, cpu = 0.0, peakMB = 0.0;
  int code = -1;
  std::string out;
};

// Runs PROGRAM in FOLDER on the command file COMMANDS (a name in FOLDER)
// with the model status MODEL ("NEW" or "OLD").
Run Program(const std::string& program, const fs::path& folder, const char* commands, const char* model) {
  const std::string argfile = std::string("/ARGFILE=") + KORVEL_SOURCE_DIR + "/examples/korvel.arg";
  const std::string statusArg = std::string("/STATUS=") + model;
  const std::string commandArg = std::string("/COMMAND-FILE=") + commands;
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
    execl(program.c_str(), program.c_str(), "/INTERFACE=LINE", argfile.c_str(), "/PREFIX= ", statusArg.c_str(),
          commandArg.c_str(), static_cast<char*>(nullptr));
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
  std::ifstream text(folder / "out.txt");
  std::ostringstream all;
  for (std::string line; std::getline(text, line);) {
    // Clock times: the access time of the header and the progress lines.
    if (line.find("Access time") != std::string::npos || line.find("%)") != std::string::npos) continue;
    all << line << '\n';
  }
  r.out = all.str();
  return r;
}

// Runs PROGRAM on the demonstration in FOLDER (made afresh).
Run Demo(const std::string& program, const fs::path& folder) {
  fs::remove_all(folder);
  fs::create_directories(folder);
  fs::copy_file(fs::path(KORVEL_SOURCE_DIR) / "examples" / "demo.jnl", folder / "demo.jnl");
  fs::copy_file(fs::path(KORVEL_EXAMPLE_DIR) / "PANEL.VKU", folder / "PANEL.VKU");
  return Program(program, folder, "demo.jnl", "NEW");
}

// The demonstration's RUN FATIGUE-CHECK alone: its other commands make the
// model once in FOLDER (PREPARED false when they failed); then the run, and
// a program run that opens and closes the model only, each on a fresh copy
// of that model. The run's cost is the first less the second.
struct RunAlone {
  Run run, openClose;
};

// The rows "| element | usage factor | ..." of a run's printed table of the
// highest usage factors, sorted, so that two runs that list equal usage
// factors in another order compare as the same.
std::vector<std::string> UsageRows(const std::string& out) {
  std::vector<std::string> rows;
  std::istringstream text(out);
  for (std::string line; std::getline(text, line);) {
    std::vector<std::string> cells;
    std::istringstream fields(line);
    for (std::string cell; std::getline(fields, cell, '|');) {
      const size_t from = cell.find_first_not_of(' '), to = cell.find_last_not_of(' ');
      cells.push_back(from == std::string::npos ? "" : cell.substr(from, to - from + 1));
    }
    if (cells.size() < 3 || cells[1].empty() || cells[2].empty()) continue;
    if (cells[1].find_first_not_of("0123456789") != std::string::npos) continue;
    if (cells[2].find_first_not_of("0123456789.+-Ee") != std::string::npos) continue;
    rows.push_back(cells[1] + " " + cells[2]);
  }
  std::sort(rows.begin(), rows.end());
  return rows;
}

bool Prepare(const std::string& program, const fs::path& folder) {
  fs::remove_all(folder);
  fs::create_directories(folder);
  std::ifstream demo(fs::path(KORVEL_SOURCE_DIR) / "examples" / "demo.jnl");
  std::ofstream prep(folder / "prep.jnl"), run(folder / "run.jnl"), exit(folder / "exit.jnl");
  for (std::string line; std::getline(demo, line);) {
    if (line.rfind("RUN FATIGUE-CHECK", 0) == 0) {
      run << line << "\nFILE EXIT\n";
    } else if (line.rfind("FILE EXIT", 0) != 0) {
      prep << line << '\n';
    }
  }
  prep << "FILE EXIT\n";
  exit << "FILE EXIT\n";
  prep.close();
  run.close();
  exit.close();
  fs::copy_file(fs::path(KORVEL_EXAMPLE_DIR) / "PANEL.VKU", folder / "PANEL.VKU");
  if (Program(program, folder, "prep.jnl", "NEW").code != 0) return false;
  fs::rename(folder / "DEMO.MOD", folder / "PREPARED.MOD");
  return true;
}

RunAlone RunOnce(const std::string& program, const fs::path& folder) {
  RunAlone r;
  for (const char* commands : {"run.jnl", "exit.jnl"}) {
    fs::copy_file(folder / "PREPARED.MOD", folder / "DEMO.MOD", fs::copy_options::overwrite_existing);
    (commands[0] == 'r' ? r.run : r.openClose) = Program(program, folder, commands, "OLD");
  }
  return r;
}

struct Figures {
  double minWall = 0.0, medWall = 0.0, minCpu = 0.0, medCpu = 0.0, peakMB = 0.0;
};

Figures Of(std::vector<Run> runs) {
  Figures f;
  const auto med = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  std::vector<double> wall, cpu;
  for (const Run& r : runs) {
    wall.push_back(r.wall);
    cpu.push_back(r.cpu);
    f.peakMB = std::max(f.peakMB, r.peakMB);
  }
  f.minWall = *std::min_element(wall.begin(), wall.end());
  f.minCpu = *std::min_element(cpu.begin(), cpu.end());
  f.medWall = med(wall);
  f.medCpu = med(cpu);
  return f;
}

void BM_Demo(benchmark::State& state) {
  const char* tmp = std::getenv("TMPDIR");
  const fs::path base =
      fs::path(tmp != nullptr && *tmp != '\0' ? tmp : fs::temp_directory_path()) / "korvel_demo_bench";
  const char* former = std::getenv("KORVEL_FORMER_PROGRAM");
  std::vector<Run> now, old;
  for (auto _ : state) {
    for (int i = 0; i < 3; ++i) {
      now.push_back(Demo(KORVEL_PROGRAM, base / "now"));
      if (former != nullptr && *former != '\0') old.push_back(Demo(former, base / "former"));
    }
  }
  for (const Run& r : now)
    if (r.code != 0) state.SkipWithError("the program failed on the demonstration");
  const Figures n = Of(now);
  std::printf(
      "\ndemonstration (NEW model, FILE OPEN and FILE TRANSFER of the panel, RUN FATIGUE-CHECK of 200 plate "
      "elements), 3 runs:\n");
  std::printf(
      "  now     : elapsed %.3f s smallest, %.3f s median; processor %.3f s smallest, %.3f s median; peak "
      "%.1f MB\n",
      n.minWall, n.medWall, n.minCpu, n.medCpu, n.peakMB);
  state.counters["s_cpu"] = n.minCpu;
  if (old.empty()) {
    std::printf("  no former program: set KORVEL_FORMER_PROGRAM to compare\n");
    return;
  }
  const Figures o = Of(old);
  std::printf(
      "  former  : elapsed %.3f s smallest, %.3f s median; processor %.3f s smallest, %.3f s median; peak "
      "%.1f MB\n",
      o.minWall, o.medWall, o.minCpu, o.medCpu, o.peakMB);
  std::printf("  former / now: %.2f processor (smallest), %.2f elapsed (smallest); the printed results %s\n",
              o.minCpu / n.minCpu, o.minWall / n.minWall,
              old.front().out == now.front().out ? "are the same" : "DIFFER");
  state.counters["ratio_former_over_now"] = o.minCpu / n.minCpu;
  fs::remove_all(base);
}

BENCHMARK(BM_Demo)->Iterations(1)->Unit(benchmark::kSecond);

// RUN FATIGUE-CHECK of the demonstration's plate alone, the program and the
// former one alternately, three times each: processor seconds of the run
// less those of opening and closing the model, the least of the three, and
// whether the two printed the same usage factors.
void BM_DemoFatigueRun(benchmark::State& state) {
  const char* tmp = std::getenv("TMPDIR");
  const fs::path base =
      fs::path(tmp != nullptr && *tmp != '\0' ? tmp : fs::temp_directory_path()) / "korvel_demo_bench_run";
  const char* formerEnv = std::getenv("KORVEL_FORMER_PROGRAM");
  const std::string former = formerEnv != nullptr ? formerEnv : "";
  std::vector<RunAlone> now, old;
  for (auto _ : state) {
    if (!Prepare(KORVEL_PROGRAM, base / "now") || (!former.empty() && !Prepare(former, base / "former"))) {
      state.SkipWithError("the demonstration's model could not be made");
      return;
    }
    for (int i = 0; i < 3; ++i) {
      now.push_back(RunOnce(KORVEL_PROGRAM, base / "now"));
      if (!former.empty()) old.push_back(RunOnce(former, base / "former"));
    }
  }
  const auto cost = [](const std::vector<RunAlone>& runs, double& least, double& peak) {
    least = 1e30;
    peak = 0.0;
    double open = 1e30, run = 1e30;
    for (const RunAlone& r : runs) {
      run = std::min(run, r.run.cpu);
      open = std::min(open, r.openClose.cpu);
      peak = std::max(peak, r.run.peakMB);
    }
    least = run - open;
    return open;
  };
  for (const RunAlone& r : now)
    if (r.run.code != 0 || r.run.out.find("Run PLATE completed.") == std::string::npos) {
      state.SkipWithError("the program's fatigue run failed");
      return;
    }
  double n = 0.0, nPeak = 0.0;
  const double nOpen = cost(now, n, nPeak);
  std::printf("\nRUN FATIGUE-CHECK of the demonstration's 200 plate elements alone, 3 runs each:\n");
  std::printf("  now     : %.3f processor s (open and close %.3f s less), peak %.1f MB\n", n, nOpen, nPeak);
  state.counters["run_s_cpu"] = n;
  if (old.empty()) {
    std::printf("  no former program: set KORVEL_FORMER_PROGRAM to compare\n");
    return;
  }
  double o = 0.0, oPeak = 0.0;
  const double oOpen = cost(old, o, oPeak);
  std::printf("  former  : %.3f processor s (open and close %.3f s less), peak %.1f MB\n", o, oOpen, oPeak);
  // The order of equal usage factors in the table may differ between
  // builds (ties are listed by element number now); the factors may not.
  const std::vector<std::string> nowRows = UsageRows(now.front().run.out), oldRows = UsageRows(old.front().run.out);
  const char* verdict = old.front().run.out == now.front().run.out ? "are the same"
                        : !nowRows.empty() && nowRows == oldRows
                            ? "list the same usage factors (equal ones in another order)"
                            : "DIFFER";
  std::printf("  former / now: %.2f; the printed results %s (%zu usage factors)\n", o / n, verdict, nowRows.size());
  state.counters["ratio_former_over_now"] = o / n;
  fs::remove_all(base);
}

BENCHMARK(BM_DemoFatigueRun)->Iterations(1)->Unit(benchmark::kSecond);

// FILE OPEN of the demonstration's panel (PANEL.VKU, which the open converts
// record by record into a direct-access file) alone: a NEW model, the open
// and FILE EXIT, less a NEW model and FILE EXIT, the program and the former
// one alternately, five runs each in fresh folders; processor seconds, the
// least of the five.
void BM_DemoFileOpen(benchmark::State& state) {
  const char* tmp = std::getenv("TMPDIR");
  const fs::path base =
      fs::path(tmp != nullptr && *tmp != '\0' ? tmp : fs::temp_directory_path()) / "korvel_demo_bench_open";
  const char* formerEnv = std::getenv("KORVEL_FORMER_PROGRAM");
  const std::string former = formerEnv != nullptr ? formerEnv : "";
  struct Pair {
    Run open, exit;
  };
  const auto once = [&](const std::string& program, const fs::path& folder) {
    Pair p;
    for (const char* commands : {"open.jnl", "exit.jnl"}) {
      fs::remove_all(folder);
      fs::create_directories(folder);
      fs::copy_file(fs::path(KORVEL_EXAMPLE_DIR) / "PANEL.VKU", folder / "PANEL.VKU");
      std::ofstream(folder / "open.jnl") << "FILE OPEN ' ' 'PANEL' VKU\nFILE EXIT\n";
      std::ofstream(folder / "exit.jnl") << "FILE EXIT\n";
      (commands[0] == 'o' ? p.open : p.exit) = Program(program, folder, commands, "NEW");
    }
    return p;
  };
  std::vector<Pair> now, old;
  for (auto _ : state) {
    for (int i = 0; i < 5; ++i) {
      now.push_back(once(KORVEL_PROGRAM, base / "now"));
      if (!former.empty()) old.push_back(once(former, base / "former"));
    }
  }
  for (const Pair& p : now)
    if (p.open.code != 0 || p.open.out.find("ONE superelement") == std::string::npos) {
      state.SkipWithError("the program's FILE OPEN failed");
      return;
    }
  const auto cost = [](const std::vector<Pair>& runs, double& start, double& peak) {
    double open = 1e30;
    start = 1e30;
    peak = 0.0;
    for (const Pair& p : runs) {
      open = std::min(open, p.open.cpu);
      start = std::min(start, p.exit.cpu);
      peak = std::max(peak, p.open.peakMB);
    }
    return open - start;
  };
  double nStart = 0.0, nPeak = 0.0;
  const double n = cost(now, nStart, nPeak);
  std::printf("\nFILE OPEN of the panel (24.8 MB, 89,134 records converted) alone, 5 runs each:\n");
  std::printf("  now     : %.3f processor s (NEW and FILE EXIT %.3f s less), peak %.1f MB\n", n, nStart, nPeak);
  state.counters["open_s_cpu"] = n;
  if (old.empty()) {
    std::printf("  no former program: set KORVEL_FORMER_PROGRAM to compare\n");
    return;
  }
  double oStart = 0.0, oPeak = 0.0;
  const double o = cost(old, oStart, oPeak);
  std::printf("  former  : %.3f processor s (NEW and FILE EXIT %.3f s less), peak %.1f MB\n", o, oStart, oPeak);
  std::printf("  former / now: %.2f; the printed results %s\n", o / n,
              old.front().open.out == now.front().open.out ? "are the same" : "DIFFER");
  state.counters["ratio_former_over_now"] = o / n;
  fs::remove_all(base);
}

BENCHMARK(BM_DemoFileOpen)->Iterations(1)->Unit(benchmark::kSecond);

#endif

}  // namespace
