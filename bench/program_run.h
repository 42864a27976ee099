// Running the real program (or its peer) from a benchmark: the benchmark's
// folder under TMPDIR, and a shell line run in a folder with the processor
// time it took (the children's user and system time, as the peers are
// timed) and its exit code.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace korvel::bench {

// The folder NAME under TMPDIR (or the system's temporary folder).
inline std::filesystem::path BenchRoot(const char* name) {
  const char* tmp = std::getenv("TMPDIR");
  return std::filesystem::path(tmp != nullptr && *tmp != '\0' ? tmp : std::filesystem::temp_directory_path()) / name;
}

inline std::string Quoted(const std::string& s) { return "'" + s + "'"; }

struct ProgramRun {
  double cpu = 0.0;  // processor seconds
  int code = -1;     // the exit code; -1 when the line did not exit normally
};

// LINE run by the shell in FOLDER.
inline ProgramRun RunShell(const std::filesystem::path& folder, const std::string& line) {
  rusage before{}, after{};
  getrusage(RUSAGE_CHILDREN, &before);
  const int raw = std::system(("cd " + Quoted(folder.string()) + " && " + line).c_str());
  getrusage(RUSAGE_CHILDREN, &after);
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + 1e-6 * t.tv_usec; };
  ProgramRun r;
  r.cpu = seconds(after.ru_utime) - seconds(before.ru_utime) + seconds(after.ru_stime) - seconds(before.ru_stime);
  r.code = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return r;
}

// The processor seconds of LINE run in FOLDER; negative when it failed.
inline double ShellSeconds(const std::filesystem::path& folder, const std::string& line) {
  const ProgramRun r = RunShell(folder, line);
  return r.code == 0 ? r.cpu : -1.0;
}

// PROGRAM run in line mode in FOLDER on the model NAME with STATUS (NEW or
// OLD) and the command file cmd.jnl holding COMMANDS, with OPTIONS after
// the usual ones; its output goes to out.txt and err.txt, its input is an
// empty input.txt.
inline ProgramRun RunKorvel(const std::string& program, const std::filesystem::path& folder, const char* name,
                            const char* status, const std::string& commands, const std::string& options = "") {
  std::ofstream(folder / "cmd.jnl") << commands;
  std::ofstream(folder / "input.txt").flush();
  return RunShell(folder, Quoted(program) + " /INTERFACE=LINE /PREFIX=\" \" /NAME=" + name + " /STATUS=" + status +
                              " /COMMAND-FILE=cmd.jnl /FORCED-EXIT=ON" + options + " > out.txt 2> err.txt < input.txt");
}

// The whole of file P; empty when it cannot be read.
inline std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace korvel::bench
