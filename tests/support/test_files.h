// File helpers shared by the tests: reading a file whole or by lines, writing
// one, and the per-run scratch folder every test writes under.
//
// The scratch folder is made once per test process under the system's
// temporary folder with a name unique to the process, and removed when the
// process ends, so two checkouts (or two ctest jobs) testing on one machine
// never share a file. A death test's child inherits the folder: a forked
// child keeps the parent's (and does not remove it), and a child started
// again as a new process (as under Wine) finds it in KORVEL_TEST_RUN_FOLDER.
#pragma once

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

namespace korvel {

// The whole file as bytes; empty when it cannot be read.
inline std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The file's lines without their LF (a CR before it is kept).
inline std::vector<std::string> ReadLines(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Writes TEXT as the whole file, byte for byte.
inline void WriteFile(const std::filesystem::path& path, std::string_view text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// Copies FROM to TO, replacing TO if it is there. The Windows build's
// copy_file refuses an existing target even when told to overwrite it, so the
// target is removed first. Throws std::filesystem::filesystem_error when the
// copy fails.
inline void CopyOver(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::error_code ec;
  std::filesystem::remove(to, ec);
  std::filesystem::copy_file(from, to);
}

namespace test_files_detail {

inline long ProcessId() {
#ifdef _WIN32
  return static_cast<long>(_getpid());
#else
  return static_cast<long>(getpid());
#endif
}

inline void SetVariable(const char* name, const std::string& value) {
#ifdef _WIN32
  _putenv_s(name, value.c_str());
#else
  setenv(name, value.c_str(), 1);
#endif
}

struct RunFolderOwner {
  std::filesystem::path path;
  long owner = 0;  // the process that made the folder and removes it
  RunFolderOwner() {
    const char* inherited = std::getenv("KORVEL_TEST_RUN_FOLDER");
    if (inherited != nullptr && *inherited != '\0') {
      path = inherited;
    } else {
      std::random_device random;
      std::ostringstream name;
      name << "korvel_tests_" << ProcessId() << '_' << std::hex << random();
      path = std::filesystem::temp_directory_path() / name.str();
      owner = ProcessId();
      SetVariable("KORVEL_TEST_RUN_FOLDER", path.string());
    }
    std::filesystem::create_directories(path);
  }
  ~RunFolderOwner() {
    if (owner == 0 || owner != ProcessId()) return;
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  RunFolderOwner(const RunFolderOwner&) = delete;
  RunFolderOwner& operator=(const RunFolderOwner&) = delete;
};

}  // namespace test_files_detail

// This process's scratch folder (made on first use, removed at exit).
inline const std::filesystem::path& RunFolder() {
  static test_files_detail::RunFolderOwner folder;
  return folder.path;
}

// RunFolder() as text ending in a separator, for tests that join names to it.
inline std::string RunFolderText() {
  std::string d = RunFolder().string();
  if (!d.empty() && d.back() != '/' && d.back() != '\\') d += '/';
  return d;
}

// Made at start-up, before any death test forks, so that parent and child
// agree on the folder.
inline const bool kRunFolderMadeAtStart = (RunFolder(), true);

// A folder name for the test NAME: its first 24 characters ('/' made '_')
// and a hash of the whole name. Paths under it stay short under a long
// TMPDIR, and their length is the same in every run, so a limit of the
// platform (a Windows command's working folder, a name field of the
// results-file engine) is met always or never, not by the luck of a stamp.
inline std::string ShortFolderName(std::string name) {
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  char hash[9];
  std::snprintf(hash, sizeof hash, "%08x", static_cast<unsigned>(std::hash<std::string>{}(name)&0xffffffffu));
  return name.substr(0, 24) + "-" + hash;
}

// A stamp of fixed width that another run of the same test, now or later,
// does not take: the clock's ticks and a random number.
inline std::string FixedWidthStamp() {
  std::random_device random;
  const auto tick = std::chrono::steady_clock::now().time_since_epoch().count();
  char stamp[20];
  std::snprintf(stamp, sizeof stamp, "%010lld-%05u", static_cast<long long>(tick % 1000000007),
                static_cast<unsigned>(random() % 100000));
  return stamp;
}

// Makes the run folder the working directory while it lives and puts the
// old one back after, so that a test can hand the program file names
// relative to the run folder: a long TMPDIR then cannot overflow a name
// field of limited length.
class WorkInRunFolder {
 public:
  WorkInRunFolder() : old_(std::filesystem::current_path()) { std::filesystem::current_path(RunFolder()); }
  ~WorkInRunFolder() {
    std::error_code ignored;
    std::filesystem::current_path(old_, ignored);
  }
  WorkInRunFolder(const WorkInRunFolder&) = delete;
  WorkInRunFolder& operator=(const WorkInRunFolder&) = delete;

 private:
  std::filesystem::path old_;
};

}  // namespace korvel
