// Death-test helper for the numerical module: runs a statement that ends the
// process, with standard output (unit 6) sent to a file, and reads back the
// records written before the end.
#pragma once

#include "tests/support/test_files.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace korvel::testing {

inline std::string RecordFile(const std::string& name) {
  return (korvel::RunFolder() / ("korvel_numerics_" + name + ".out")).string();
}

inline std::vector<std::string> ReadRecords(const std::string& path) {
  std::vector<std::string> records;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    records.push_back(line);
  }
  return records;
}

}  // namespace korvel::testing

// Expects `statement` to end the process with exit code `code`; its records
// on standard output are then in korvel::testing::ReadRecords(path).
#define KORVEL_EXPECT_STOP(statement, code, path)                                 \
  do {                                                                            \
    std::remove((path).c_str());                                                  \
    EXPECT_EXIT(                                                                  \
        {                                                                         \
          if (std::freopen((path).c_str(), "w", stdout) == nullptr) std::abort(); \
          statement;                                                              \
        },                                                                        \
        ::testing::ExitedWithCode(code), "");                                     \
  } while (0)
