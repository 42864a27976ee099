// Set-up shared by the environment library's tests: the message module as
// the program starts it, with issued messages recorded, and the log unit
// (the program's output unit) sent to a file of the test's own.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/messages/hooks.h"
#include "foundation/messages/msg.h"
#include "foundation/utility/run.h"
#include "foundation/utility/units.h"

namespace korvel::envfattest {

// One issued message: its lines without the star columns, and its
// severity (the number of stars in front of its first line).
struct Issued {
  std::vector<std::string> lines;
  int severity = -1;
};

inline std::vector<Issued>& IssuedMessages() {
  static std::vector<Issued> messages;
  return messages;
}

inline void RecordMessage(int kind, int, std::string_view text) {
  static std::vector<std::string> pending;
  static int severity = -1;
  if (kind == -1) {
    const std::size_t start = text.find_first_not_of("* ");
    if (pending.empty()) {
      const std::string_view prefix = text.substr(0, start == std::string_view::npos ? text.size() : start);
      severity = static_cast<int>(std::count(prefix.begin(), prefix.end(), '*'));
    }
    std::string_view line = start == std::string_view::npos ? std::string_view{} : text.substr(start);
    while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
    pending.emplace_back(line);
    return;
  }
  if (kind < 0) return;
  IssuedMessages().push_back({pending, severity});
  pending.clear();
}

class EnvfatTest : public ::testing::Test {
 protected:
  static constexpr int kLogUnit = 78;

  void SetUp() override {
    ResetRunState();
    ResetMessagesState();
    ResetHooksState();
    IssuedMessages().clear();
    Hooks().messageSink = RecordMessage;
    int nstars = 5;
    int mstaru = 2;
    TIDMEL(0, nstars, mstaru);
    MSGDSU(2);
    folder_ = std::filesystem::path(::testing::TempDir()) /
              ("korvel_envfat_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    log_path_ = folder_ / "log.txt";
    UnitOpenSpec spec;
    spec.status = UnitStatus::Replace;
    ASSERT_EQ(UnitOpen(kLogUnit, log_path_.string(), spec), 0);
    int in = 5;
    int out = kLogUnit;
    IOUNIT(1, in, out);
  }

  // The message module stays set up, as the program keeps it.
  void TearDown() override {
    ResetRunState();
    ResetHooksState();
    ResetMessagesState();
    int nstars = 5;
    int mstaru = 2;
    TIDMEL(0, nstars, mstaru);
    std::filesystem::remove_all(folder_);
  }

  // The records written to the log unit so far (the unit is closed).
  std::vector<std::string> LogLines() {
    UnitClose(kLogUnit);
    std::vector<std::string> lines;
    std::ifstream in(log_path_);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  std::filesystem::path folder_;
  std::filesystem::path log_path_;
};

}  // namespace korvel::envfattest
