// The format checker of viewer files (a python script written from the
// published format) run over files of the display tests.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/test_files.h"

namespace korvel {

// The format checker is a python script, run where there is a python3. The
// Windows build's tests run under Wine, which has no python: there, as on a
// machine without python3, the checks of a file's format are left out (the
// native run of the same tests makes them) and the checker's own test is
// skipped.
inline bool CheckerRuns() {
#ifdef _WIN32
  return false;
#else
  static const bool runs = std::system("python3 -c \"import sys\" > /dev/null 2>&1") == 0;
  return runs;
#endif
}
#define EXPECT_VTF_VALID(files)            \
  do {                                     \
    if (CheckerRuns()) {                   \
      EXPECT_EQ(CheckerFaults(files), ""); \
    }                                      \
  } while (false)

// The format checker's faults for FILE (empty when it passes).
inline std::string CheckerFaults(const std::vector<std::filesystem::path>& files) {
  if (files.empty()) return {};
  const std::filesystem::path out = RunFolder() / ("vtf_check_" + files.front().filename().string() + ".txt");
  std::string cmd = "python3 \"" KORVEL_VTF_CHECKER "\"";
  for (const std::filesystem::path& f : files) cmd += " \"" + f.string() + "\"";
  cmd += " > \"" + out.string() + "\" 2>&1";
  const int rc = std::system(cmd.c_str());
  std::string text = ReadAll(out);
  if (rc != 0 && text.empty()) text = "checker failed to run";
  return text;
}
inline std::string CheckerFaults(const std::filesystem::path& file) {
  return CheckerFaults(std::vector<std::filesystem::path>{file});
}

}  // namespace korvel
